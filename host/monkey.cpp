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

namespace
{

constexpr long kCheckpointEvery = 500;
// Events sent between two waits for the dialog to paint: a fast user does not wait for each
// repaint, and the preview is drawn with what the events left.
constexpr long kPaintEvery = 16;
constexpr int kBuildButton = 1, kCancelButton = 2, kEffectList = 30;
// Idle points a message box may stay up, answered by the host as it opened, before the
// monkey presses Enter in it itself.
constexpr int kMessageBoxPatience = 20;
// Effects tried for one whose page has a frame count, before a Build is pressed as it is.
constexpr int kEffectsToTry = 20;
constexpr int kMostPresses = 3;
// Idle points in a row that offered no event: a dialog with nothing a user could do.
constexpr int kMostIdleWithoutEvent = 100;

// The marker list's file beside the settings: a fresh run starts without it too.
const char kMarkerListFile[] = "ZXFXLST1_345.TXT";

struct Census {
    bool taken = false;
    long atEvent = 0;
    ProcessCount count;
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
    int messageBoxWaits_ = 0;
    int effectsTried_ = 0;
    int presses_ = 0;
    int withoutEvent_ = 0;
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
    if (scene.kind == SceneKind::MessageBox) {
        if (++messageBoxWaits_ > kMessageBoxPatience)
            PostKey(scene.window, VK_RETURN);
        idle_->Wait();
        return;
    }
    messageBoxWaits_ = 0;
    if (phase_ == Phase::Events)
        NextEvent(scene);
    else
        Finish(scene);
    idle_->Next(paint || phase_ != Phase::Events || sent_ % kPaintEvery == 0);
}

// Counted where every event leaves the same windows: the main dialog alone, nothing held.
void Storm::Checkpoint(const Scene &scene)
{
    if (sent_ < nextCheckpoint_ || scene.kind != SceneKind::Dialog || scene.window != main_ ||
        GetCapture())
        return;
    PaintWaitingWindows();
    const Census census = {true, sent_, CountProcess()};
    monkey_guard::Trace(("census at event " + std::to_string(sent_) + ": " +
                         CensusText(census)).c_str());
    if (!first_.taken)
        first_ = census;
    nextCheckpoint_ = (sent_ / kCheckpointEvery + 1) * kCheckpointEvery;
}

void Storm::NextEvent(const Scene &scene)
{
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
        PaintWaitingWindows();
        end_ = {true, sent_, CountProcess()};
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
    DeleteFileA((FolderOf(configPath) + kMarkerListFile).c_str());
    MonkeyFiles files(options.seed);
    if (!files.Ready()) {
        std::fprintf(stderr, "zxhost: monkey: cannot write its files in the temporary folder\n");
        return kExitBuildFailed;
    }
    session.answers = &files;
    RedirectShellCalls(plugin, &files);
    monkey_guard::Start(options.seed, plugin);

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
                 "zxhost: monkey: %ld events, seed %lu, then %s; census at event %ld: %s; at "
                 "the end: %s%s; %s\n",
                 storm.Sent(), options.seed, storm.Build() ? "Build" : "Cancel", first.atEvent,
                 CensusText(first).c_str(), CensusText(end).c_str(),
                 grew ? " (grew)" : "", settings.c_str());
    if (grew)
        return kExitSoakGrew;
    return problems.empty() ? kExitDone : kExitSettingOutOfRange;
}
