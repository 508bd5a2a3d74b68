/*
 * Turns argv into HostOptions. Each word is tried in turn as a bare switch, then as
 * --list-settings with its optional effect, then as an option that takes the next word, which
 * ApplyValue checks and stores. Once every word is read, ParseCommandLine rejects options that
 * exclude or need each other, then sets the defaults that depend on several options together.
 * Paths given as values pass through ToWindowsPath, so Unix paths under Wine name drive Z:. Small
 * tables map the words accepted by --fail and --press to their enums.
 */
#include "host/command_line.h"

#include "host/video_writer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace
{

// Nothing links this text to the parsing: an option works only through kValueOptions with
// ApplyValue, or through ApplySwitch, whatever is written here.
const char kUsage[] =
    "usage: zxhost.exe [options]\n"
    "Render an effect:   zxhost.exe --effect NAME|I --out FILE.gif|.png|.mp4 [--set KEY=VALUE]\n"
    "Work the dialog:    zxhost.exe --interactive [--out FILE]\n"
    "Discover:           zxhost.exe --list-effects | --list-settings [EFFECT]\n"
    "\n"
    "  --plugin PATH          plug-in DLL (default: zxfxplg1.dll beside zxhost.exe)\n"
    "  --info                 print the plug-in's PluginInfo name and exit\n"
    "  --list-effects         print every effect's number and name, and whether it renders\n"
    "  --list-settings [EFFECT]\n"
    "                         print the settings file's keys and values; with EFFECT, that\n"
    "                         effect's page: each control's label, value and range\n"
    "  --flags N              HostRecord flags byte (default 3: GIF-type host, accepts true "
    "colour)\n"
    "  --fresh                delete the plug-in's configuration file first (built-in "
    "defaults)\n"
    "  --set KEY=VALUE        write KEY into the plug-in's configuration file before the run\n"
    "                         (other keys keep their lines); repeatable; --list-settings\n"
    "                         shows the keys\n"
    "  --sound FILE           the WAV file of every sound page (the keys ending in Sound)\n"
    "  --text-file FILE       the data pad's text file (the keys ending in TextFile)\n"
    "  --picture FILE         the bar graph's picture (the keys ending in ImageFile)\n"
    "  --effect I|NAME        the effect's number in the effect list (from 0) or its name\n"
    "                         (case ignored), chosen in the dialog before any press\n"
    "  --press build|test|cancel\n"
    "                         once the dialog has built its pages, press that button\n"
    "                         (default build when --out is given; none with --interactive)\n"
    "  --interactive          show the dialog and let the user work; write --out after Build\n"
    "  --soak N               press Test N times, then Build, in one load of the plug-in; the\n"
    "                         process's GDI objects and heap blocks are counted after the\n"
    "                         first test, after the last and once the dialog has closed\n"
    "  --monkey N [--seed S]  send the dialog N seeded random user events (clicks, typing,\n"
    "                         drags, menus, boxes, choosers, Test), then press Cancel or\n"
    "                         Build as the seed says; exit 5 names the event of a crash or\n"
    "                         hang (--monkey K --seed S replays up to it), 4 growth, 6 a\n"
    "                         setting written outside its control's range (seed default 1)\n"
    "  --out FILE             write the received document: .gif (palette documents), .png\n"
    "                         (animated PNG, any document), or a video through ffmpeg:\n"
    "                         .mp4 (H.264, AAC), .webm (VP9, Opus), .mkv (H.264, AAC), each\n"
    "                         frame shown for its delay, with the sound the effect read\n"
    "  --ffmpeg PATH          the ffmpeg a video is made with (default: ffmpeg on the PATH;\n"
    "                         under Wine the Unix one)\n"
    "  --palette best         for a .gif: build in true colour for this run (the settings\n"
    "                         file keeps its choice) and reduce the frames in the host to one\n"
    "                         palette of up to 256 colours, a frame's own where it serves\n"
    "                         better\n"
    "  --dither               with --palette best: Floyd-Steinberg error diffusion\n"
    "  --no-optimise          write every frame of --out whole, as the plug-in handed it over\n"
    "                         (default: each frame after the first holds only the rectangle\n"
    "                         that changes, shown the same)\n"
    "  --quiet                print nothing but errors\n"
    "  --log FILE             JSON Lines, one object per host service call and per message "
    "box\n"
    "  --screenshot FILE      save a picture of the dialog (.png or .bmp) once its pages are "
    "built\n"
    "  --choose-colour C      answer HOST_CHOOSE_COLOUR with colour C: 0x00BBGGRR in hex, or\n"
    "                         decimal\n"
    "  --choose-file PATH     answer HOST_CHOOSE_FILE with PATH\n"
    "  --fail OP[@N]          make service OP fail: new-task, add-image@N (the N-th add, from "
    "0),\n"
    "                         show-help, choose-colour, choose-file, load-image; repeatable\n"
    "  --no-callback          pass a HostRecord without service callback\n"
    "Paths may be Unix paths under Wine: /home/a.gif is Z:\\home\\a.gif.\n"
    "exit: 0 the asked action completed (document committed, or test/cancel pressed);\n"
    "      1 the build failed or was abandoned; 2 a bad request, refused before anything is\n"
    "      built; 3 the plug-in could not be loaded; 4 a soak ended with more GDI objects\n"
    "      or heap blocks than after its first test (whatever the build's outcome)\n";

struct FailName {
    const char *name;
    FailOperation operation;
};

// ParseFail matches these names exactly, case included, so "Add-Image" is refused.
const FailName kFailNames[] = {
    {"new-task", FailOperation::NewTask},       {"add-image", FailOperation::AddImage},
    {"show-help", FailOperation::ShowHelp},     {"choose-colour", FailOperation::ChooseColour},
    {"choose-file", FailOperation::ChooseFile}, {"load-image", FailOperation::LoadImage},
};

struct PressName {
    const char *name;
    PressButton button;
};

// ParsePress matches these words exactly; any other word after --press is refused.
const PressName kPressNames[] = {
    {"build", PressButton::Build},
    {"test", PressButton::Test},
    {"cancel", PressButton::Cancel},
};

// Sets error and returns false, so a caller can refuse and return in one statement.
bool Reject(std::string &error, const std::string &reason)
{
    error = reason;
    return false;
}

// A whole decimal number in [low, high].
bool ParseNumber(const std::string &text, long long low, long long high, long long &value)
{
    // strtoll reads nothing from an empty string and leaves end at its '\0', so without this check
    // "" would pass as 0.
    if (text.empty())
        return false;
    char *end = nullptr;
    // Cleared so that an ERANGE seen below can only come from this call.
    errno = 0;
    value = std::strtoll(text.c_str(), &end, 10);
    // The '\0' test refuses trailing text such as "12x", and overflow shows up as ERANGE. strtoll
    // still accepts leading spaces and a sign, so " 5" and "+5" pass, while "-1" fails against a
    // low of 0.
    return errno == 0 && *end == '\0' && value >= low && value <= high;
}

bool ParseFail(const std::string &text, FailRule &rule)
{
    // With no '@', find gives npos and substr keeps the whole text as the name.
    const size_t at = text.find('@');
    const std::string name = text.substr(0, at);
    // -1 means every call of the operation fails, unless an @N follows.
    rule.call = -1;
    if (at != std::string::npos) {
        long long call;
        // The number may be 0 to INT_MAX, so "add-image@" with nothing after it is refused. Any
        // name, not only add-image, takes an @N.
        if (!ParseNumber(text.substr(at + 1), 0, 0x7FFFFFFF, call))
            return false;
        rule.call = static_cast<int>(call);
    }
    for (const FailName &row : kFailNames) {
        if (name == row.name) {
            rule.operation = row.operation;
            return true;
        }
    }
    return false;
}

// Each of these words takes the next argument as its value, even when that argument starts with
// "--". ApplyValue's last branch takes every name listed here that no earlier branch matched, so a
// new name needs its own branch there.
const char *const kValueOptions[] = {
    "--plugin", "--flags",      "--set",           "--effect",      "--press", "--out",
    "--log",    "--screenshot", "--choose-colour", "--choose-file", "--fail", "--sound",
    "--text-file", "--picture", "--soak", "--ffmpeg", "--palette", "--monkey", "--seed",
};

bool IsValueOption(const std::string &name)
{
    for (const char *option : kValueOptions)
        if (name == option)
            return true;
    return false;
}

bool ParsePress(const std::string &text, PressButton &button)
{
    for (const PressName &row : kPressNames) {
        if (text == row.name) {
            button = row.button;
            return true;
        }
    }
    return false;
}

// Applies one option that takes a value; false with error set when the value is bad.
bool ApplyValue(const std::string &name, const std::string &value, HostOptions &options,
                std::string &error)
{
    // Shared by every numeric branch below.
    long long number;
    if (name == "--plugin") {
        options.plugin = ToWindowsPath(value);
    } else if (name == "--flags") {
        if (!ParseNumber(value, 0, 255, number))
            return Reject(error, "--flags needs a number from 0 to 255");
        options.flags = static_cast<int>(number);
    } else if (name == "--set") {
        // The split is at the first '=': "A=b=c" sets key A to "b=c", and "KEY=" writes an empty
        // value.
        const size_t equals = value.find('=');
        // equals == 0 refuses "=x", which has no key.
        if (equals == 0 || equals == std::string::npos)
            return Reject(error, "--set needs KEY=VALUE");
        options.settings.emplace_back(value.substr(0, equals), value.substr(equals + 1));
    } else if (name == "--effect") {
        // A number is stored for the dialog to start with; a name is looked up in the
        // dialog's own list once it is shown, and chosen there as a user would.
        if (ParseNumber(value, 0, 0x7FFFFFFF, number)) {
            // It joins the --set pairs in command-line order, so whichever of this and a later
            // --set MainEffect comes last takes effect in the file.
            options.settings.emplace_back("MainEffect", value);
            options.effectIndex = static_cast<int>(number);
            // Clearing the name makes the last --effect win whether it gives a number or a name.
            options.effect.clear();
        } else if (value.find_first_not_of(' ') == std::string::npos) {
            return Reject(error, "--effect needs a number or a name from the effect list");
        } else {
            options.effect = value;
            options.effectIndex = -1;
        }
    } else if (name == "--press") {
        if (!ParsePress(value, options.press))
            return Reject(error, "--press needs build, test or cancel");
    } else if (name == "--soak") {
        if (!ParseNumber(value, 1, 10000, number))
            return Reject(error, "--soak needs a number of tests from 1 to 10000");
        options.soak = static_cast<int>(number);
    } else if (name == "--monkey") {
        if (!ParseNumber(value, 1, 100000000, number))
            return Reject(error, "--monkey needs a number of events from 1 to 100000000");
        options.monkey = static_cast<long>(number);
    } else if (name == "--seed") {
        // This range lets any 32-bit unsigned seed through; the cast to unsigned long cannot lose
        // bits.
        if (!ParseNumber(value, 0, 0xFFFFFFFFLL, number))
            return Reject(error, "--seed needs a number from 0 to 4294967295");
        options.seed = static_cast<unsigned long>(number);
    } else if (name == "--out") {
        VideoFormat video;
        // The extension is tested on the value as given, before conversion. .gif and .png are
        // named here, and the video extensions are left to VideoFormatOf.
        if (!HasExtension(value, ".gif") && !HasExtension(value, ".png") && !VideoFormatOf(value, video))
            return Reject(error, "--out needs a .gif, .png, .mp4, .webm or .mkv file");
        options.out = ToWindowsPath(value);
    } else if (name == "--ffmpeg") {
        options.ffmpeg = ToWindowsPath(value);
    } else if (name == "--palette") {
        if (value != "best")
            return Reject(error, "--palette needs best");
        options.bestPalette = true;
    } else if (name == "--log") {
        options.log = ToWindowsPath(value);
    } else if (name == "--screenshot") {
        if (!HasExtension(value, ".bmp") && !HasExtension(value, ".png"))
            return Reject(error, "--screenshot needs a .png or .bmp file");
        options.screenshot = ToWindowsPath(value);
    } else if (name == "--choose-colour") {
        if (!ParseColour(value, options.colour))
            return Reject(error, "--choose-colour needs a colour 0x00BBGGRR (0x0000FF is red) "
                                 "or a decimal number up to 16777215");
        options.hasColour = true;
    } else if (name == "--choose-file") {
        // The length is measured after conversion, because a Unix path gains "Z:" there. A
        // 258-character "/..." therefore becomes 260 characters and is refused (MAX_PATH is 260).
        if (value.empty() || ToWindowsPath(value).size() >= MAX_PATH)
            return Reject(error, "--choose-file needs a path shorter than 260 characters");
        options.hasFile = true;
        // Set only once the colour and file checks pass, so hasFile and file never disagree.
        options.file = ToWindowsPath(value);
    } else if (name == "--fail") {
        FailRule rule;
        if (!ParseFail(value, rule))
            return Reject(error, "--fail needs new-task, add-image[@N], show-help, choose-colour, "
                                 "choose-file or load-image");
        options.failures.push_back(rule);
    } else {
        // --sound, --text-file, --picture: the plug-in reads the path as Windows gives it.
        static const char *const kSuffixes[][2] = {
            {"--sound", "Sound"}, {"--text-file", "TextFile"}, {"--picture", "ImageFile"}};
        // The same length rule as --choose-file, applied to the converted path.
        if (value.empty() || ToWindowsPath(value).size() >= MAX_PATH)
            return Reject(error, name + " needs a path shorter than 260 characters");
        // Each option adds one pair of key suffix and path, so repeating --sound adds another
        // pair.
        for (const auto &row : kSuffixes)
            if (name == row[0])
                options.fileSettings.emplace_back(row[1], ToWindowsPath(value));
    }
    return true;
}

// Returns false for any word that is not a bare switch, so ParseCommandLine goes on to try it as
// --list-settings or a value option.
bool ApplySwitch(const std::string &name, HostOptions &options)
{
    if (name == "--info")
        options.info = true;
    else if (name == "--fresh")
        options.fresh = true;
    else if (name == "--interactive")
        options.interactive = true;
    else if (name == "--no-optimise")
        options.optimise = false;
    else if (name == "--dither")
        options.dither = true;
    else if (name == "--no-callback")
        options.noCallback = true;
    else if (name == "--help")
        options.help = true;
    else if (name == "--quiet")
        options.quiet = true;
    else if (name == "--list-effects")
        options.listEffects = true;
    else
        return false;
    return true;
}

} // namespace

bool ParseCommandLine(int argc, char **argv, HostOptions &options, std::string &error)
{
    // Tracked apart from options.press, because the default press is also None and the checks
    // after the loop must know whether --press was written.
    bool pressGiven = false;
    for (int i = 1; i < argc; i++) {
        const std::string name = argv[i];
        if (ApplySwitch(name, options))
            continue;
        if (name == "--list-settings") {
            // The effect is optional: a following word that is no option names it.
            options.listSettings = true;
            // The next word is taken as the effect unless it begins "--". "--list-settings Plasma
            // --quiet" takes Plasma, while "--list-settings --quiet" takes none; "-1" counts as an
            // effect.
            if (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0)
                options.listEffect = argv[++i];
            continue;
        }
        if (!IsValueOption(name))
            return Reject(error, "unknown option " + name);
        // A value option given as the last word has nothing to read.
        if (i + 1 >= argc)
            return Reject(error, name + " needs a value");
        pressGiven |= name == "--press";
        // ++i consumes the value, so it is never read as an option itself.
        if (!ApplyValue(name, argv[++i], options, error))
            return false;
    }
    // These checks run after the loop, so the order of options on the line does not change the
    // result.
    if (pressGiven && options.interactive)
        return Reject(error, "--press and --interactive exclude each other");
    if (options.soak && (pressGiven || options.interactive))
        return Reject(error, "--soak presses the buttons itself: leave out --press and --interactive");
    // HasExtension needs a name longer than ".gif", so --palette best with no --out is refused
    // here as well.
    if (options.bestPalette && !HasExtension(options.out, ".gif"))
        return Reject(error, "--palette best is for a .gif --out");
    if (options.dither && !options.bestPalette)
        return Reject(error, "--dither goes with --palette best");
    if (options.monkey && (pressGiven || options.interactive || options.soak ||
                           !options.out.empty() || !options.screenshot.empty() ||
                           options.hasFile || options.hasColour))
        return Reject(error, "--monkey works the dialog itself: leave out --press, --interactive, "
                             "--soak, --out, --screenshot and the chooser answers");
    // The same seed must meet the same dialog: the run starts from the built-in settings.
    if (options.monkey)
        options.fresh = true;
    // With --out or --soak but no --press or --interactive, Build is pressed. --monkey forbids
    // --out and --soak, so a monkey run keeps None.
    if (!pressGiven && !options.interactive && (!options.out.empty() || options.soak))
        options.press = PressButton::Build;
    return true;
}

bool ParseColour(const std::string &text, COLORREF &colour)
{
    // "0x" alone is not hexadecimal here; it then fails the decimal digit test.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits = hex ? text.substr(2) : text;
    // Only digits are allowed through, because strtoull would also take spaces and a sign, and
    // "-1" would wrap to a huge value.
    if (digits.empty() || digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") !=
                              std::string::npos)
        return false;
    char *end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(digits.c_str(), &end, hex ? 16 : 10);
    // The top byte must be zero: 0xFFFFFF (16777215) passes, and 0x1000000 is refused.
    if (errno != 0 || *end != '\0' || value > 0xFFFFFF)
        return false;
    colour = static_cast<COLORREF>(value);
    return true;
}

const char *UsageText()
{
    return kUsage;
}

std::string ToWindowsPath(const std::string &path)
{
    // Only a path with exactly one leading '/' is converted. "//host/share", relative paths and
    // Windows paths come back unchanged.
    if (path.empty() || path[0] != '/' || (path.size() > 1 && path[1] == '/'))
        return path;
    std::string result = "Z:" + path;
    // "/tmp/a.gif" becomes "Z:/tmp/a.gif" and then "Z:\tmp\a.gif".
    for (char &c : result)
        if (c == '/')
            c = '\\';
    return result;
}

bool HasExtension(const std::string &path, const char *extension)
{
    const size_t length = std::strlen(extension);
    // The name must be longer than the extension, so ".gif" alone does not count. _stricmp ignores
    // case, so "A.GIF" matches.
    return path.size() > length && _stricmp(path.c_str() + path.size() - length, extension) == 0;
}
