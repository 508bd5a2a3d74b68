#include "host/monkey.h"

#include "host/dialog_driver.h"
#include "host/monkey_events.h"
#include "host/monkey_files.h"
#include "host/monkey_guard.h"
#include "host/monkey_idle.h"
#include "host/monkey_input.h"
#include "host/monkey_readback.h"
#include "host/host_run.h"

#include <cstdio>
#include <memory>
#include <set>
#include <vector>

namespace
{

constexpr long kCheckpointEvery = 500;
// Events sent between two waits for the dialog to paint: a fast user does not wait for each
// repaint, and the preview is drawn with what the events left.
constexpr long kPaintEvery = 16;
constexpr int kBuildButton = 1, kCancelButton = 2, kEffectList = 30;
// Effects tried for one whose page has a frame count, before a Build is pressed as it is.
constexpr int kEffectsToTry = 20;
constexpr int kMostPresses = 3;
// Idle points in a row that offered no event: a dialog with nothing a user could do.
constexpr int kMostIdleWithoutEvent = 100;

// The marker list's file beside the settings: a fresh run starts without it too, and a run
// that ends leaves none behind for the next program that opens the dialog.
const char kMarkerListFile[] = "ZXFXLST1_345.TXT";

class MarkerListFile
{
public:
    explicit MarkerListFile(std::string path) : path_(std::move(path)) { DeleteFileA(path_.c_str()); }
    ~MarkerListFile() { DeleteFileA(path_.c_str()); }
    MarkerListFile(const MarkerListFile &) = delete;
    MarkerListFile &operator=(const MarkerListFile &) = delete;

private:
    std::string path_;
};

struct Census {
    bool taken = false;
    long atEvent = 0;
    ProcessCount count;
    LRESULT effect = CB_ERR; // the page shown: what the dialog holds depends on it
};

std::string CensusText(const Census &census)
{
    if (!census.taken)
        return "none";
    char text[96];
    std::snprintf(text, sizeof text, "%ld GDI objects, %ld heap blocks", census.count.gdiObjects,
                  census.count.heapBlocks);
    return text;
}

// The events, then the way back to the main dialog, then the last press.
enum class Phase { Events, Closing, ShortBuild, Pressed };

class Storm : public DialogHandler
{
public:
    Storm(const HostOptions &options, HostSession &session, MonkeyFiles &files)
        : options_(options), session_(session), files_(files), final_(options.seed, 3)
    {
        // The last press comes from a sequence of its own: a replay of fewer events presses
        // the same button.
        build_ = final_.Chance(50);
    }

    void Start(HWND dialog) override
    {
        main_ = dialog;
        events_.reset(new MonkeyEvents(options_.seed, dialog, files_));
        idle_.reset(new IdlePoints([this] { OnIdle(); }));
        PlanTour();
        idle_->Next();
    }

    long Sent() const { return sent_; }
    bool Build() const { return build_; }
    bool Finished() const { return phase_ == Phase::Pressed; }
    const Census &First() const { return first_; }
    const Census &End() const { return end_; }

private:
    void OnIdle();
    void Run(MonkeyEvent event);
    LRESULT ShownEffect() const { return SendDlgItemMessageA(main_, kEffectList, CB_GETCURSEL, 0, 0); }
    void PlanTour();
    void NoteFirstUse(const Scene &scene);
    void Checkpoint(const Scene &scene);
    void NextEvent(const Scene &scene);
    void Finish(const Scene &scene);

    const HostOptions &options_;
    HostSession &session_;
    MonkeyFiles &files_;
    MonkeyRandom final_;
    bool build_ = false;
    HWND main_ = nullptr;
    std::unique_ptr<MonkeyEvents> events_;
    std::unique_ptr<IdlePoints> idle_;
    MonkeyEvent pending_;
    size_t nextStep_ = 0;
    Phase phase_ = Phase::Events;
    long sent_ = 0;
    long nextCheckpoint_ = kCheckpointEvery;
    int effectsTried_ = 0;
    int stepsBack_ = 0;
    int presses_ = 0;
    int withoutEvent_ = 0;
    std::vector<UINT> tour_; // keys to the effect list, before the first event
    std::set<std::string> used_;
    bool usedSinceCensus_ = false;
    Census first_, end_;
};

void Storm::Run(MonkeyEvent event)
{
    pending_ = std::move(event);
    nextStep_ = 0;
    if (!pending_.steps.empty())
        pending_.steps[nextStep_++]();
}

void Storm::OnIdle()
{
    // The host keeps no test document between events: what it holds stays the same.
    if (session_.document.state != DocumentState::Open)
        session_.document = Document();
    const bool paint = phase_ != Phase::Events || sent_ % kPaintEvery == 0;
    if (nextStep_ < pending_.steps.size()) {
        pending_.steps[nextStep_++]();
        idle_->Next(paint);
        return;
    }
    const Scene scene = LookAtScene();
    if (scene.kind == SceneKind::None && !IsWindowVisible(main_))
        return; // the dialog has ended: its loop will not call again
    if (scene.kind == SceneKind::None) {
        idle_->Wait(); // a box on its way: shown once its loop finds nothing to do
        return;
    }
    NoteFirstUse(scene);
    if (scene.kind == SceneKind::MessageBox) {
        AnswerMessageBox(scene.window);
        idle_->Wait();
        return;
    }
    if (phase_ == Phase::Events)
        NextEvent(scene);
    else
        Finish(scene);
    idle_->Next(paint || phase_ != Phase::Events || sent_ % kPaintEvery == 0);
}

// The first time a page shows, or a box, a chooser, a menu, a list or a message box opens, the
// system keeps things for the next time (its file chooser's icons and folder views, the
// look of controls it had not drawn yet), and the page may keep what it built.
void Storm::NoteFirstUse(const Scene &scene)
{
    std::string use;
    if (scene.kind == SceneKind::Dialog)
        use = scene.window == main_ ? "page " + TextOf(GetDlgItem(main_, kEffectList))
                                    : "box " + TextOf(scene.window);
    else if (scene.kind == SceneKind::FileDialog)
        use = "chooser " + TextOf(GetDlgItem(scene.window, kChooserTypes));
    else
        use = "scene " + std::to_string(static_cast<int>(scene.kind));
    if (used_.insert(use).second)
        usedSinceCensus_ = true;
}

// Counted where every event leaves the same windows: the main dialog alone, nothing held.
// Growth is counted from the census after the warm-up: the last one that follows a first use.
void Storm::Checkpoint(const Scene &scene)
{
    if (sent_ < nextCheckpoint_ || scene.kind != SceneKind::Dialog || scene.window != main_ ||
        GetCapture())
        return;
    PaintWaitingWindows();
    const Census census = {true, sent_, CountProcess(), ShownEffect()};
    monkey_guard::Trace(("census at event " + std::to_string(sent_) + ": " +
                         CensusText(census) + (usedSinceCensus_ ? " (warming up)" : "")).c_str());
    if (!first_.taken || usedSinceCensus_)
        first_ = census;
    usedSinceCensus_ = false;
    nextCheckpoint_ = (sent_ / kCheckpointEvery + 1) * kCheckpointEvery;
}

// Every page shown once before the events, from the one shown round to it again: the first
// time a page shows, its controls keep what the system builds to draw them.
void Storm::PlanTour()
{
    const LRESULT count = SendDlgItemMessageA(main_, kEffectList, CB_GETCOUNT, 0, 0);
    const LRESULT shown = ShownEffect();
    if (count <= 0 || shown < 0)
        return;
    tour_.assign(count - 1 - shown, VK_DOWN);
    tour_.push_back(VK_HOME);
    tour_.insert(tour_.end(), shown, VK_DOWN);
}

void Storm::NextEvent(const Scene &scene)
{
    if (!tour_.empty() && scene.kind == SceneKind::Dialog && scene.window == main_) {
        HWND list = GetDlgItem(main_, kEffectList);
        const UINT key = tour_.front();
        tour_.erase(tour_.begin());
        MonkeyEvent step;
        step.what = "every page shown once";
        step.steps.push_back([list, key] { PostKey(list, key); });
        monkey_guard::BeginEvent(0, step.what.c_str());
        Run(std::move(step));
        return;
    }
    Checkpoint(scene);
    if (sent_ >= options_.monkey) {
        phase_ = Phase::Closing;
        Finish(scene);
        return;
    }
    MonkeyEvent event;
    if (!events_->Choose(scene, event)) {
        if (++withoutEvent_ > kMostIdleWithoutEvent)
            phase_ = Phase::Closing;
        return;
    }
    withoutEvent_ = 0;
    sent_++;
    monkey_guard::BeginEvent(sent_, event.what.c_str());
    Run(std::move(event));
}

// Every box closed, the end's census, then the press: a Build makes a short document, from
// the first page after the current one that has a frame count.
void Storm::Finish(const Scene &scene)
{
    MonkeyEvent event;
    if (phase_ == Phase::Closing) {
        if (events_->CloseOne(scene, event)) {
            monkey_guard::BeginEvent(sent_, ("after the last event: " + event.what).c_str());
            Run(std::move(event));
            return;
        }
        // The end's census on the page of the first, so that the two count the same windows.
        const LRESULT shown = ShownEffect();
        if (first_.taken && shown != first_.effect && ++stepsBack_ <= 2 * kEffectsToTry) {
            HWND list = GetDlgItem(main_, kEffectList);
            const UINT key = shown < first_.effect ? VK_DOWN : VK_UP;
            event.what = "back to the effect of the census after the warm-up";
            event.steps.push_back([list, key] { PostKey(list, key); });
            monkey_guard::BeginEvent(sent_, ("after the last event: " + event.what).c_str());
            Run(std::move(event));
            return;
        }
        PaintWaitingWindows();
        end_ = {true, sent_, CountProcess(), shown};
        phase_ = build_ ? Phase::ShortBuild : Phase::Pressed;
        if (!build_)
            events_->Press(kCancelButton, event);
    } else if (phase_ == Phase::ShortBuild) {
        if (events_->ShortenBuild(event) || ++effectsTried_ > kEffectsToTry) {
            events_->Press(kBuildButton, event);
            phase_ = Phase::Pressed;
        } else {
            HWND list = GetDlgItem(main_, kEffectList);
            event.what = "next effect in the list";
            event.steps.push_back([list] { PostKey(list, VK_DOWN); });
        }
    } else if (scene.kind == SceneKind::Dialog && scene.window == main_ &&
               ++presses_ < kMostPresses) {
        events_->Press(build_ ? kBuildButton : kCancelButton, event);
    }
    if (!event.steps.empty()) {
        monkey_guard::BeginEvent(sent_, ("after the last event: " + event.what).c_str());
        Run(std::move(event));
    }
}

std::string FolderOf(const std::string &path)
{
    return path.substr(0, path.find_last_of('\\') + 1);
}

} // namespace

int RunMonkey(const HostOptions &options, HostSession &session, HMODULE plugin,
              const std::string &configPath, const DialogRunner &runDialog)
{
    const MarkerListFile markers(FolderOf(configPath) + kMarkerListFile);
    MonkeyFiles files(options.seed);
    if (!files.Ready()) {
        std::fprintf(stderr, "zxhost: monkey: cannot write its files in the temporary folder\n");
        return kExitBuildFailed;
    }
    session.answers = &files;
    RedirectShellCalls(plugin, &files);
    monkey_guard::Start(options.seed, plugin);

    const DisabledInputFilter filter;
    Storm storm(options, session, files);
    monkey_guard::Arm();
    runDialog(&storm);
    monkey_guard::Disarm();
    if (!storm.Finished()) {
        std::fprintf(stderr, "zxhost: monkey: the dialog closed at event %ld of seed %lu before "
                             "the monkey pressed its last button; replay: --monkey %ld --seed %lu\n",
                     storm.Sent(), options.seed, storm.Sent(), options.seed);
        return kExitMonkeyFailed;
    }

    ReadBack readBack;
    monkey_guard::BeginEvent(storm.Sent(), "reading the settings back");
    monkey_guard::Arm();
    runDialog(&readBack);
    monkey_guard::Disarm();

    const Census &first = storm.First(), &end = storm.End();
    const bool grew = first.taken && (end.count.gdiObjects > first.count.gdiObjects ||
                                      end.count.heapBlocks > first.count.heapBlocks);
    const std::vector<std::string> &problems = readBack.Problems();
    std::string settings = "settings read back within range";
    if (!problems.empty())
        settings = std::to_string(problems.size()) + " setting" + (problems.size() > 1 ? "s" : "") +
                   " out of range, the first: " + problems.front();
    std::fprintf(stderr,
                 "zxhost: monkey: %ld events, seed %lu, then %s; census after the warm-up, at event "
                 "%ld: %s; at "
                 "the end: %s%s; %s\n",
                 storm.Sent(), options.seed, storm.Build() ? "Build" : "Cancel", first.atEvent,
                 CensusText(first).c_str(), CensusText(end).c_str(),
                 grew ? " (grew)" : "", settings.c_str());
    if (grew)
        return kExitSoakGrew;
    return problems.empty() ? kExitDone : kExitSettingOutOfRange;
}
