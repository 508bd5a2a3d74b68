// The host's command line: a contract that scripts and tests rely on.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

enum class PressButton { None, Build, Test, Cancel };

// The service operations a run can be told to refuse.
enum class FailOperation { NewTask, AddImage, ShowHelp, ChooseColour, ChooseFile, LoadImage };
constexpr int kFailOperations = 6;

// Refuse the call numbered `call` (from 0) of that operation, or every call when it is -1.
struct FailRule {
    FailOperation operation;
    int call;
};

struct HostOptions {
    std::string plugin; // empty: zxfxplg1.dll beside the host
    bool info = false;
    int flags = 3;
    bool fresh = false;
    std::vector<std::pair<std::string, std::string>> settings; // --set and --effect I, in order
    std::string effect; // --effect NAME: chosen from the dialog's own effect list
    int effectIndex = -1; // --effect I: checked against the dialog's list before any press
    PressButton press = PressButton::None;
    bool interactive = false;
    int soak = 0; // --soak N: Test pressed N times before Build, what the process holds counted
    long monkey = 0;         // --monkey N: N seeded random user events in the dialog
    unsigned long seed = 1;  // --seed S: the monkey's sequence
    std::string out;
    bool optimise = true; // --no-optimise: every frame written whole, as handed over
    bool bestPalette = false; // --palette best: built in true colour, reduced by the host
    bool dither = false;      // --dither: the best palette with error diffusion
    std::string ffmpeg;       // --ffmpeg PATH for a video --out; empty: found on the PATH
    std::string log;
    std::string screenshot;
    bool hasColour = false;
    COLORREF colour = 0;
    bool hasFile = false;
    std::string file;
    std::vector<FailRule> failures;
    bool noCallback = false;
    bool help = false;
    bool quiet = false;        // no status lines, progress or closing line
    bool listEffects = false;  // print the dialog's effects and whether each previews
    bool listSettings = false; // print the settings file's keys, or one effect page's controls
    std::string listEffect;    // --list-settings EFFECT: a name or number from the effect list
    // --sound, --text-file, --picture: every settings key ending in "Sound", "TextFile" or
    // "ImageFile" is set to the file (the pages' sound, text and picture inputs).
    std::vector<std::pair<std::string, std::string>> fileSettings;
};

// Fills options from argv[1..]; on a bad option returns false with the reason in error.
bool ParseCommandLine(int argc, char **argv, HostOptions &options, std::string &error);
const char *UsageText();
// A colour as decimal or 0x-prefixed hexadecimal (0x00BBGGRR); false when not one.
bool ParseColour(const std::string &text, COLORREF &colour);

// A path as Windows sees it: under Wine a Unix path ("/tmp/a.gif") names drive Z:.
std::string ToWindowsPath(const std::string &path);
// True when path ends with extension (".gif"), compared without case.
bool HasExtension(const std::string &path, const char *extension);
