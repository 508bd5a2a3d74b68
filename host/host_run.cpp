/*
 * Runs one host session: refuse bad requests before the plug-in is touched, load the plug-in,
 * snapshot and edit its settings file, run its dialog, then turn what it committed into an exit
 * code and an output file. RunHost checks the request, points the service callback at a
 * HostSession with ServeSession, and applies --set and file settings through EditConfigFile.
 * RunDialog attaches a DialogDriver to the host window for the length of the plug-in's DoBuild.
 * Outcome reads the session's document state, and WriteDocument picks a video, GIF or APNG writer.
 * Listing runs and refused file settings put the settings file back from the snapshot.
 */
#include "host/host_run.h"

#include "host/best_palette.h"
#include "host/config_file.h"
#include "host/console_display.h"
#include "host/dialog_driver.h"
#include "host/gif_writer.h"
#include "host/host_services.h"
#include "host/host_window.h"
#include "host/monkey.h"
#include "host/output_file.h"
#include "host/plugin_library.h"
#include "host/png_writer.h"
#include "host/video_writer.h"

#include <objbase.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace
{

// Prints the message on standard error with the zxhost prefix and returns code, so a caller can
// refuse in one statement.
int Fail(int code, const std::string &message)
{
    std::fprintf(stderr, "zxhost: %s\n", message.c_str());
    return code;
}

// Keeps COM initialised on this thread for the imaging component.
class ComApartment
{
public:
    // Remembers whether CoInitializeEx succeeded, so the destructor calls CoUninitialize only to
    // balance a successful call; S_FALSE counts as success and is balanced too.
    ComApartment() : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComApartment()
    {
        if (initialised_)
            CoUninitialize();
    }
    // Copying is deleted so two objects can never uninitialise COM for one initialisation.
    ComApartment(const ComApartment &) = delete;
    ComApartment &operator=(const ComApartment &) = delete;

private:
    bool initialised_;
};

// How --out is written: a video needs the ffmpeg found before the run.
struct OutputPlan {
    // Set in RunHost from the --out name; when false, WriteDocument picks GIF or APNG by
    // extension.
    bool video = false;
    VideoFormat format = VideoFormat::Mp4;
    // Found by FindFfmpeg before the plug-in runs, so a missing ffmpeg is a usage error rather
    // than a build that cannot be saved.
    ExternalProgram ffmpeg;
};

// For example, 1 gives "1 frame" and 3 gives "3 frames".
std::string FramesText(size_t frames)
{
    return std::to_string(frames) + (frames == 1 ? " frame" : " frames");
}

// A GIF of the document: with --palette best a true-colour document is reduced by the host.
bool WriteGifDocument(const HostOptions &options, const Document &document, bool milliseconds,
                      FrameStorage storage, std::vector<std::string> &notes, std::string &error)
{
    // The host reduces colours only when --palette best was asked and the frames are true colour;
    // a palette document is written with its own palette, plus a note when best was asked.
    if (!options.bestPalette || !document.HasTrueColourFrames()) {
        if (options.bestPalette)
            notes.push_back("the plug-in handed over palette frames (\"True color\" was off in "
                            "the dialog): written with its own palette");
        return WriteGif(document, milliseconds, storage, options.out, error);
    }
    // ReduceToBestPalette fills reduced and summary; on failure its error is passed on and nothing
    // is written.
    Document reduced;
    BestPaletteSummary summary;
    if (!ReduceToBestPalette(document, options.dither, reduced, summary, error))
        return false;
    // Gives, for example, "best palette: 200 colours shared by the frames, 2 of 10 frames with a
    // table of their own, dithered".
    notes.push_back("best palette: " + std::to_string(summary.colours) +
                    " colours shared by the frames, " + std::to_string(summary.ownTables) +
                    " of " + FramesText(reduced.frames.size()) + " with a table of their own" +
                    (options.dither ? ", dithered" : ""));
    return WriteGif(reduced, milliseconds, storage, options.out, error);
}

bool WriteDocument(const HostOptions &options, const OutputPlan &plan, const Document &document,
                   std::vector<std::string> &notes, std::string &error)
{
    // Refused before any writer runs, so no writer sees an empty document.
    if (document.frames.empty()) {
        error = "the document has no frames to write";
        return false;
    }
    // Without the GIF-type flag the plug-in was told it is not a GIF-type host, so its delays are
    // milliseconds.
    const bool milliseconds = !(options.flags & kHostFlagGifType);
    // --optimise stores only the changed rectangles after the first frame; otherwise every frame
    // is stored whole.
    const FrameStorage storage = options.optimise ? FrameStorage::Changes : FrameStorage::Whole;
    if (plan.video) {
        std::string notice;
        // The rate is unitsPerSecond divided by period: 100 units a second with a period of 4
        // prints "video at 25 frames a second".
        const FrameTiming timing = TimeFrames(document, milliseconds);
        char rate[64];
        std::snprintf(rate, sizeof(rate), "video at %.4g frames a second, ",
                      static_cast<double>(timing.unitsPerSecond) / timing.period);
        // The rate note is pushed before WriteVideo runs, so Outcome prints it even when the video
        // fails.
        notes.push_back(rate + (document.sound.empty() ? std::string("no sound")
                                                       : "with the sound " + document.sound));
        if (!WriteVideo(document, plan.ffmpeg, plan.format, milliseconds, options.out, notice,
                        error))
            return false;
        if (!notice.empty())
            notes.push_back(notice);
        return true;
    }
    // Anything that is neither a video format nor a .gif name goes to the APNG writer.
    if (HasExtension(options.out, ".gif"))
        return WriteGifDocument(options, document, milliseconds, storage, notes, error);
    return WriteApng(document, milliseconds, storage, options.out, error);
}

// The message boxes of the run, for the closing line: the plug-in's own words say why.
std::string Said(const std::vector<std::string> &messages)
{
    // Only the last message box is quoted: messages "A" then "B" give ` (it said "B")`, and none
    // gives an empty string.
    return messages.empty() ? std::string() : " (it said \"" + messages.back() + "\")";
}

// The exit code from what the plug-in did with its document, and the run's closing line.
int Outcome(const HostOptions &options, const OutputPlan &plan, const HostSession &session,
            const std::vector<std::string> &messages)
{
    const Document &document = session.document;
    switch (document.state) {
    // Open means the plug-in never ended its task.
    case DocumentState::Open:
        return Fail(kExitBuildFailed, "the plug-in left its document unfinished" + Said(messages));
    case DocumentState::Abandoned:
        return Fail(kExitBuildFailed, "the plug-in abandoned its document" + Said(messages));
    case DocumentState::Committed: {
        std::string error;
        std::vector<std::string> notes;
        // With no --out a committed document is a success, and the short-circuit skips
        // WriteDocument altogether.
        const bool written =
            options.out.empty() || WriteDocument(options, plan, document, notes, error);
        // Notes are printed even when writing failed, ahead of the error, unless --quiet.
        for (const std::string &note : notes)
            if (!options.quiet)
                std::fprintf(stderr, "zxhost: %s\n", note.c_str());
        if (!written)
            return Fail(kExitBuildFailed, error);
        // The size given is the task record's width and height, not that of each frame's image.
        if (!options.out.empty() && !options.quiet)
            std::fprintf(stderr, "zxhost: wrote %s: %u frame%s, %d x %d\n", options.out.c_str(),
                         static_cast<unsigned>(document.frames.size()),
                         document.frames.size() == 1 ? "" : "s", document.task.width,
                         document.task.height);
        return kExitDone;
    }
    // No document at all falls through to the checks below.
    case DocumentState::None:
        break;
    }
    // NewTask leaves refusedTask true after any refusal, including one forced by --fail.
    if (session.refusedTask)
        return Fail(kExitBuildFailed, "the new document was refused" + Said(messages));
    // Only a run that pressed Build expects a document; a cancelled or undriven run without one
    // still ends with kExitDone.
    if (options.press == PressButton::Build)
        return Fail(kExitBuildFailed, "the plug-in committed no document" + Said(messages));
    return kExitDone;
}

// What the driver is to do besides pressing, and what it found.
struct DialogRun {
    // survey defaults to None, so a plain DialogRun only presses its button.
    DialogRun(PressButton press, Survey survey = Survey::None) : press(press), survey(survey) {}
    PressButton press;
    Survey survey;
    std::string surveyEffect;
    std::string screenshotError;
    std::string effectError;
    std::vector<std::string> messages;
    std::vector<SurveyedEffect> effects;
    std::vector<SurveyedControl> controls;
    SoakCounts soak;
    // Null except in the monkey's runs, where RunHost's lambda sets it.
    DialogHandler *handler = nullptr; // the monkey, which works the dialog itself
};

// Runs the plug-in's dialog, driven unless the user is to work it.
void RunDialog(const PluginLibrary &plugin, HostWindow &window, const HostSession &session,
               DialogRun &run)
{
    const HostOptions &options = session.options;
    // While surveying, the effect, screenshot, effect index (-1) and soak are cleared, so a survey
    // run neither applies nor tests them.
    const bool surveying = run.survey != Survey::None;
    DialogDriver driver(window.get(), run.press, surveying ? "" : options.effect,
                        surveying ? "" : options.screenshot, !session.interactive, session.log);
    driver.SetEffectIndex(surveying ? -1 : options.effectIndex);
    // Message boxes are echoed only on unattended runs that are not the monkey's.
    driver.SetEchoMessages(!session.interactive && !options.monkey);
    driver.SetHandler(run.handler);
    driver.SetSurvey(run.survey, run.surveyEffect);
    driver.SetSoak(surveying ? 0 : options.soak);
    // The driver is attached only for the length of DoBuild, and detached before it goes out of
    // scope at the end of this function.
    window.Attach(&driver);
    HostRecord record{};
    record.size = sizeof(record);
    record.version = kRecordVersion;
    // With --noCallback the plug-in gets a null service pointer and so reaches none of the host
    // services.
    record.service = options.noCallback ? nullptr : HostServiceCallback;
    // Only the low eight bits of --flags fit the record's field.
    record.flags = static_cast<uint8_t>(options.flags);
    plugin.DoBuild(window.get(), &record);
    ShowProgress(0, 0); // a bar the plug-in left behind
    window.Attach(nullptr);
    // Results are copied out before the driver is destroyed on return.
    run.screenshotError = driver.Error();
    run.effectError = driver.EffectError();
    run.messages = driver.Messages();
    run.effects = driver.Effects();
    run.controls = driver.Controls();
    run.soak = driver.Soak();
}

// Whether a file can be made in the folder of path; otherwise why not.
bool CanWriteBeside(const std::string &path, std::string &error)
{
    // The folder must exist and be a directory; writability is then tested by making a temporary
    // file in it, with an empty path taken as failure.
    const std::string folder = FolderOf(path);
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error = "the folder " + folder + " of " + path + " does not exist";
        return false;
    }
    if (TemporaryFile(folder).Path().empty()) {
        error = "the folder " + folder + " of " + path + " cannot be written";
        return false;
    }
    return true;
}

// The value a setting will have in the run: the last --set of it, else the file's.
std::string EffectiveSetting(const HostOptions &options, const std::string &path,
                             const std::string &key, const std::string &fallback)
{
    // --fresh ignores the file and starts from fallback; the loop does not stop at a match, so the
    // last --set wins, compared case-insensitively: "truecolour=1" then "Truecolour=0" gives "0".
    std::string value = options.fresh ? fallback : ReadConfigValue(path, key, fallback);
    for (const auto &setting : options.settings)
        if (_stricmp(setting.first.c_str(), key.c_str()) == 0)
            value = setting.second;
    return value;
}

bool EndsWith(const std::string &text, const std::string &suffix)
{
    // Case-insensitive, and the text must be longer than the suffix, so a key equal to the suffix
    // does not match.
    return text.size() > suffix.size() &&
           _stricmp(text.c_str() + text.size() - suffix.size(), suffix.c_str()) == 0;
}

// The keys of the file that --sound, --text-file and --picture stand for.
std::vector<std::pair<std::string, std::string>>
FileSettings(const HostOptions &options, const std::vector<std::pair<std::string, std::string>> &keys)
{
    // Every key ending in an option's suffix is paired with that option's value, so one option can
    // give several settings or none; RunHost compares the count with the number of options.
    std::vector<std::pair<std::string, std::string>> settings;
    for (const auto &file : options.fileSettings)
        for (const auto &entry : keys)
            if (EndsWith(entry.first, file.first))
                settings.emplace_back(entry.first, file.second);
    return settings;
}

void PrintEffects(const std::vector<SurveyedEffect> &effects)
{
    // The temporary string behind c_str lives until the end of the full expression, so printf
    // reads valid text.
    for (size_t i = 0; i < effects.size(); i++)
        std::printf("%2u  %-32s %s\n", static_cast<unsigned>(i), effects[i].name.c_str(),
                    effects[i].frameSize.empty() ? "no preview"
                                                 : ("renders, preview " + effects[i].frameSize)
                                                       .c_str());
}

void PrintControls(const std::vector<SurveyedControl> &controls)
{
    for (const SurveyedControl &control : controls) {
        std::string label = control.label;
        // Trailing colons and spaces go, then every '&': "&Speed: " prints as "Speed".
        while (!label.empty() && (label.back() == ':' || label.back() == ' '))
            label.pop_back();
        label.erase(std::remove(label.begin(), label.end(), '&'), label.end());
        std::printf("%-28s %-7s %s%s\n", label.c_str(), control.kind.c_str(),
                    control.value.c_str(),
                    control.range.empty() ? "" : ("  [" + control.range + "]").c_str());
    }
}

// The soak's counts, with those taken once the dialog has closed; true when the process held
// more at either point than after the first test.
bool SoakGrew(const SoakCounts &soak, const ProcessCount &closed)
{
    std::printf("soak: %d tests, then Build: GDI objects %ld after the first test, %ld after the "
                "last, %ld once the dialog closed; heap blocks %ld, %ld, %ld\n",
                soak.tests, soak.first.gdiObjects, soak.last.gdiObjects, closed.gdiObjects,
                soak.first.heapBlocks, soak.last.heapBlocks, closed.heapBlocks);
    // Any count above the first test's, at the last test or after closing, counts as growth: GDI
    // 40 after the first, 40 after the last and 41 once closed gives true.
    return soak.last.gdiObjects > soak.first.gdiObjects ||
           soak.last.heapBlocks > soak.first.heapBlocks ||
           closed.gdiObjects > soak.first.gdiObjects || closed.heapBlocks > soak.first.heapBlocks;
}

} // namespace

// Every check that can refuse the request comes before the log is opened, the plug-in loaded or
// the settings file edited.
int RunHost(const HostOptions &options)
{
    // A monkey's builds and boxes would fill the console: it prints its own closing line.
    SetConsoleMode(options.quiet || options.monkey ? ConsoleMode::Quiet : DefaultConsoleMode());
    // A listing run never presses a button and is never interactive.
    const bool listing = options.listEffects || options.listSettings;
    const PressButton press = listing ? PressButton::None : options.press;
    // Without a button to press, the user works the dialog.
    const bool interactive =
        !listing && !options.monkey && (options.interactive || press == PressButton::None);
    // Bad requests are refused before the plug-in does anything, the settings file untouched.
    std::string error;
    if (!listing && !options.out.empty() && !CanWriteBeside(options.out, error))
        return Fail(kExitUsage, error);
    OutputPlan plan;
    // VideoFormatOf decides from the --out name; a listing run writes nothing, so it is never a
    // video.
    plan.video = !listing && VideoFormatOf(options.out, plan.format);
    if (plan.video && !FindFfmpeg(options.ffmpeg, plan.format, plan.ffmpeg, error))
        return Fail(kExitUsage, error);
    // Best palette needs the true-colour host flag, since the host reduces true-colour frames
    // itself.
    if (!listing && options.bestPalette && !(options.flags & kHostFlagTrueColour))
        return Fail(kExitUsage, "--palette best builds in true colour: give --flags a host that "
                                "accepts it (bit 1, value 2)");
    if (interactive && !options.info && std::getenv("ZX_PRIVATE_DISPLAY"))
        return Fail(kExitUsage, "no display to show the dialog on (DISPLAY is not set): give "
                                "--out or --press to have the dialog driven, or set DISPLAY");

    ServiceLog log;
    if (!options.log.empty() && !log.Open(options.log))
        return Fail(kExitUsage, "cannot write the log " + options.log);
    PluginLibrary plugin;
    if (!plugin.Load(options.plugin.empty() ? DefaultPluginPath() : options.plugin, error))
        return Fail(kExitNoPlugin, error);
    // --info prints the plug-in's name and ends before any settings or dialog.
    if (options.info) {
        std::printf("%s\n", plugin.Name().c_str());
        return kExitDone;
    }
    const std::string configPath = ConfigFilePath();
    // Taken before any edit, so Restore can put the file back after a listing or a refused file
    // setting.
    const ConfigSnapshot snapshot(configPath);
    // A GIF is refused when the host accepts true colour, is not reducing it, and the effective
    // Truecolour is any string but exactly "0".
    if (!listing && !options.bestPalette && HasExtension(options.out, ".gif") &&
        (options.flags & kHostFlagTrueColour) &&
        EffectiveSetting(options, configPath, "Truecolour", "0") != "0")
        return Fail(kExitUsage, "a true-colour build (Truecolour=1) cannot be written as GIF: "
                                "give --out a .png file, or --set Truecolour=0");

    // COM stays initialised until RunHost returns, covering the dialog and the writers.
    ComApartment com;
    HostWindow window;
    if (!window.get())
        return Fail(kExitBuildFailed, "cannot create the host window");
    HostSession session(options, log);
    session.interactive = interactive;
    session.window = window.get();
    session.pluginFolder = plugin.Folder();
    // The callback now serves this session; it is cleared with nullptr after the dialog, so later
    // calls return 0.
    ServeSession(&session);

    // A copy, so the added settings apply to this run's edit only.
    auto settings = options.settings;
    // The best palette needs true-colour frames: asked for in this run only, the user's own
    // choice written back once the plug-in has rewritten the file.
    const std::string trueColour = EffectiveSetting(options, configPath, "Truecolour", "0");
    if (options.bestPalette && !listing)
        settings.emplace_back("Truecolour", "1");
    if (!options.fileSettings.empty()) {
        // The file names its keys once the plug-in has written it in full, as it does when
        // its dialog closes: a fresh or partial file is completed by a dialog cancelled first.
        if (!EditConfigFile(options.fresh, {}, error))
            return Fail(kExitBuildFailed, error);
        auto keys = ReadConfigSection(configPath);
        // When some option matches no key, a dialog run cancelled on the Page survey lets the
        // plug-in write its file in full, and the keys are read again.
        if (FileSettings(options, keys).size() < options.fileSettings.size()) {
            DialogRun complete(PressButton::Cancel, Survey::Page);
            RunDialog(plugin, window, session, complete);
            keys = ReadConfigSection(configPath);
        }
        const auto files = FileSettings(options, keys);
        settings.insert(settings.end(), files.begin(), files.end());
        // Still unmatched after that run: the snapshot is restored and the first option's suffix
        // is named.
        if (files.size() < options.fileSettings.size()) {
            snapshot.Restore();
            return Fail(kExitUsage, "the settings file has no key ending in " +
                                        options.fileSettings.front().first);
        }
    }
    // When file settings were given, the fresh start was already applied above; repeating it would
    // discard the keys the completing run wrote.
    if (!EditConfigFile(options.fresh && options.fileSettings.empty(), settings, error))
        return Fail(kExitBuildFailed, error);

    if (options.monkey) {
        // The monkey runs the dialog itself through the lambda, each run unpressed with its
        // handler, and its code is returned unchanged.
        const int code = RunMonkey(options, session, plugin.Module(), configPath,
                                   [&](DialogHandler *handler) {
                                       DialogRun run(PressButton::None);
                                       run.handler = handler;
                                       RunDialog(plugin, window, session, run);
                                   });
        ServeSession(nullptr);
        return code;
    }
    DialogRun run(press);
    // The effects list takes precedence over the settings page.
    if (options.listEffects)
        run.survey = Survey::Effects;
    else if (options.listSettings)
        run.survey = Survey::Page;
    run.surveyEffect = options.listEffect;
    RunDialog(plugin, window, session, run);
    ServeSession(nullptr);
    // Writes the user's Truecolour back after the plug-in rewrote the file; a failure only warns
    // and does not change the exit code.
    if (options.bestPalette && !listing &&
        !EditConfigFile(false, {{"Truecolour", trueColour}}, error))
        std::fprintf(stderr, "zxhost: %s: the settings file keeps Truecolour=1\n", error.c_str());
    // An effect the driver could not select is a usage error, and the settings file is put back.
    if (!run.effectError.empty()) {
        snapshot.Restore();
        return Fail(kExitUsage, run.effectError);
    }
    if (listing) {
        // The plug-in has just written every setting: the keys and values it uses.
        if (options.listEffects)
            PrintEffects(run.effects);
        else if (!options.listEffect.empty())
            PrintControls(run.controls);
        else
            for (const auto &entry : ReadConfigSection(configPath))
                std::printf("%s=%s\n", entry.first.c_str(), entry.second.c_str());
        // A listing run leaves the settings file as it found it.
        snapshot.Restore();
        return kExitDone;
    }
    // Counted once the dialog has closed and before any output is written, for the soak
    // comparison.
    const ProcessCount closed = CountProcess();
    // Outcome writes the file first; a screenshot error or soak growth then replaces its code.
    const int code = Outcome(options, plan, session, run.messages);
    if (!run.screenshotError.empty())
        return Fail(kExitBuildFailed, run.screenshotError);
    if (options.soak && SoakGrew(run.soak, closed))
        return Fail(kExitSoakGrew, "the process held more after the soak than after its first test");
    return code;
}
