/*
 * Checks ParseCommandLine, ParseColour and ToWindowsPath against argument lists written as a user
 * would type them. Each rejected list must fail with its exact message. Each accepted list must
 * fill HostOptions as expected: settings pairs in order, the button pressed, failure injections,
 * and Unix-style paths rewritten onto drive Z. Parse supplies the program name itself, so each
 * case lists only the options.
 */
#include "host/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Takes the list by value, so putting the program name in front as argv[0] leaves the caller's
// list alone; the cast only matches a main-style argv signature for string literals.
bool Parse(std::vector<const char *> args, HostOptions &options, std::string &error)
{
    args.insert(args.begin(), "zxhost.exe");
    return ParseCommandLine(static_cast<int>(args.size()), const_cast<char **>(args.data()),
                            options, error);
}

// One message serves five rejected forms: a decimal one past 16777215, hex wider than six digits,
// "0x" with no digits, a non-hex digit, and a negative number.
const char kBadColour[] = "--choose-colour needs a colour 0x00BBGGRR (0x0000FF is red) or a "
                         "decimal number up to 16777215";

TEST(CommandLine, RejectsBadOptionsWithTheReason)
{
    // Some of these lists are valid option by option and fail only in combination, such as
    // --dither without --palette best, --press with --interactive, or --soak with --press.
    const struct {
        std::vector<const char *> args;
        const char *error;
    } cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"extra"}, "unknown option extra"},
        {{"--out"}, "--out needs a value"},
        {{"--out", "a.bmp"}, "--out needs a .gif, .png, .mp4, .webm or .mkv file"},
        {{"--palette", "octree"}, "--palette needs best"},
        {{"--palette", "best", "--out", "a.png"}, "--palette best is for a .gif --out"},
        {{"--palette", "best", "--out", "a.mp4"}, "--palette best is for a .gif --out"},
        {{"--dither", "--out", "a.gif"}, "--dither goes with --palette best"},
        {{"--flags", "256"}, "--flags needs a number from 0 to 255"},
        {{"--flags", "3x"}, "--flags needs a number from 0 to 255"},
        {{"--set", "=1"}, "--set needs KEY=VALUE"},
        {{"--press", "ok"}, "--press needs build, test or cancel"},
        {{"--press", "test", "--interactive"}, "--press and --interactive exclude each other"},
        {{"--choose-colour", "16777216"}, kBadColour},
        {{"--choose-colour", "0x1000000"}, kBadColour},
        {{"--choose-colour", "0x"}, kBadColour},
        {{"--choose-colour", "0xFG"}, kBadColour},
        {{"--choose-colour", "-1"}, kBadColour},
        {{"--sound", ""}, "--sound needs a path shorter than 260 characters"},
        {{"--fail", "add-image@x"},
         "--fail needs new-task, add-image[@N], show-help, "
         "choose-colour, choose-file or load-image"},
        {{"--screenshot", "a.jpg"}, "--screenshot needs a .png or .bmp file"},
        {{"--effect", " "}, "--effect needs a number or a name from the effect list"},
        {{"--soak", "0"}, "--soak needs a number of tests from 1 to 10000"},
        {{"--soak", "3", "--press", "test"},
         "--soak presses the buttons itself: leave out --press and --interactive"},
    };
    // Each case starts from fresh options and an empty error; the expected message is printed on
    // failure, so it names the case that broke.
    for (const auto &c : cases) {
        HostOptions options;
        std::string error;
        EXPECT_FALSE(Parse(c.args, options, error)) << c.error;
        EXPECT_EQ(c.error, error);
    }
}

// A number is stored for the dialog to start with; a name waits for the dialog's own list.
TEST(CommandLine, EffectByNameOrNumber)
{
    HostOptions options;
    std::string error;
    // A number becomes a MainEffect setting and an effectIndex, and leaves the effect name empty.
    ASSERT_TRUE(Parse({"--effect", "7"}, options, error)) << error;
    EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{{"MainEffect", "7"}}),
              options.settings);
    EXPECT_EQ("", options.effect);
    EXPECT_EQ(7, options.effectIndex) << "checked against the dialog's list";

    // "-1" is kept as a name like the others, and each name replaces the earlier "--effect 3".
    for (const char *name : {"digital vu meter (vertical)", "Radar dish", "-1"}) {
        HostOptions named;
        ASSERT_TRUE(Parse({"--effect", "3", "--effect", name}, named, error)) << error;
        EXPECT_EQ(name, named.effect);
    }
    // In the opposite order the number wins: the name is cleared and the last MainEffect pair
    // holds "2".
    HostOptions last;
    ASSERT_TRUE(Parse({"--effect", "Radar", "--effect", "2"}, last, error)) << error;
    EXPECT_EQ("", last.effect) << "the last --effect counts";
    EXPECT_EQ("2", last.settings.back().second);
}

TEST(CommandLine, ReadsEveryOptionOfADrivenRun)
{
    HostOptions options;
    std::string error;
    // --set comes before --effect here, so MainDelay is the first settings pair and MainEffect the
    // second; add-image@2 gives call 2, while show-help without @N gives call -1.
    ASSERT_TRUE(Parse({"--plugin",  "/opt/zx/p.dll",   "--flags",     "0",
                       "--fresh",   "--set",           "MainDelay=8", "--effect",
                       "12",        "--out",           "/tmp/a.GIF",  "--log",
                       "l.jsonl",   "--choose-colour", "255",         "--choose-file",
                       "C:\\a.wav", "--fail",          "add-image@2", "--fail",
                       "show-help", "--no-callback"},
                      options, error))
        << error;
    // Unix-style paths for --plugin, --out and --ffmpeg are rewritten, but --log stays as typed
    // and the Windows path of --choose-file is kept.
    EXPECT_EQ("Z:\\opt\\zx\\p.dll", options.plugin);
    EXPECT_EQ(0, options.flags);
    EXPECT_TRUE(options.fresh);
    ASSERT_EQ(2u, options.settings.size());
    EXPECT_EQ("MainDelay", options.settings[0].first);
    EXPECT_EQ("8", options.settings[0].second);
    EXPECT_EQ("MainEffect", options.settings[1].first);
    EXPECT_EQ("12", options.settings[1].second);
    EXPECT_EQ(PressButton::Build, options.press); // --out alone presses Build
    EXPECT_EQ("Z:\\tmp\\a.GIF", options.out);
    EXPECT_EQ("l.jsonl", options.log);
    EXPECT_EQ(255u, options.colour);
    EXPECT_EQ("C:\\a.wav", options.file);
    ASSERT_EQ(2u, options.failures.size());
    EXPECT_EQ(FailOperation::AddImage, options.failures[0].operation);
    EXPECT_EQ(2, options.failures[0].call);
    EXPECT_EQ(FailOperation::ShowHelp, options.failures[1].operation);
    EXPECT_EQ(-1, options.failures[1].call);
    EXPECT_TRUE(options.noCallback);
}

TEST(CommandLine, ColoursInDecimalOrHexadecimal)
{
    // Decimal, hex with a lower or upper X, and mixed-case digits; the colour starts at 1, so the
    // "0" case proves the parser wrote it.
    const struct {
        const char *text;
        COLORREF colour;
    } cases[] = {{"255", 0xFF}, {"0x0000FF", 0xFF}, {"0XffEe01", 0xFFEE01}, {"0", 0},
                 {"16777215", 0xFFFFFF}};
    for (const auto &c : cases) {
        COLORREF colour = 1;
        EXPECT_TRUE(ParseColour(c.text, colour)) << c.text;
        EXPECT_EQ(c.colour, colour) << c.text;
    }
}

// The inputs' files go to every key of their kind; a listing takes an optional effect.
TEST(CommandLine, InputFilesAndListings)
{
    HostOptions options;
    std::string error;
    // --sound feeds the Sound key and --picture the ImageFile key, in command-line order and with
    // paths rewritten; the word after --list-settings becomes the effect to list.
    ASSERT_TRUE(Parse({"--sound", "/tmp/drums.wav", "--picture", "C:\\bars.png", "--list-settings",
                       "Radar", "--quiet"},
                      options, error))
        << error;
    EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{
                  {"Sound", "Z:\\tmp\\drums.wav"}, {"ImageFile", "C:\\bars.png"}}),
              options.fileSettings);
    EXPECT_TRUE(options.listSettings);
    EXPECT_EQ("Radar", options.listEffect);
    EXPECT_TRUE(options.quiet);

    HostOptions all;
    // When an option follows --list-settings, it is read as an option, not as an effect name, so
    // listEffect stays empty.
    ASSERT_TRUE(Parse({"--list-settings", "--fresh"}, all, error)) << error;
    EXPECT_TRUE(all.listSettings);
    EXPECT_EQ("", all.listEffect);
    EXPECT_TRUE(all.fresh);
}

TEST(CommandLine, PressesNothingUnlessAsked)
{
    // No options at all, and --interactive with --out; in the second list --interactive keeps
    // --out from pressing Build.
    for (const std::vector<const char *> &args :
         {std::vector<const char *>{}, {"--interactive", "--out", "a.png"}}) {
        HostOptions options;
        std::string error;
        ASSERT_TRUE(Parse(args, options, error)) << error;
        EXPECT_EQ(PressButton::None, options.press);
    }
}

// A soak ends with Build, with or without a file to write.
TEST(CommandLine, ASoakPressesBuild)
{
    HostOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"--soak", "50"}, options, error)) << error;
    EXPECT_EQ(50, options.soak);
    EXPECT_EQ(PressButton::Build, options.press);
}

// A video by its extension, made with the ffmpeg named or found; a GIF with the host's palette.
TEST(CommandLine, VideosAndTheBestPalette)
{
    HostOptions video;
    std::string error;
    // The extension is matched without regard to case (.WebM), and the name keeps its case in the
    // rewritten path.
    ASSERT_TRUE(Parse({"--out", "/tmp/a.WebM", "--ffmpeg", "/usr/bin/ffmpeg"}, video, error))
        << error;
    EXPECT_EQ("Z:\\tmp\\a.WebM", video.out);
    EXPECT_EQ("Z:\\usr\\bin\\ffmpeg", video.ffmpeg);
    EXPECT_EQ(PressButton::Build, video.press);

    HostOptions gif;
    // Here --dither comes before the --palette best and .gif --out that it needs, yet it passes,
    // unlike the rejected "--dither --out a.gif".
    ASSERT_TRUE(Parse({"--dither", "--palette", "best", "--out", "a.gif"}, gif, error)) << error;
    EXPECT_TRUE(gif.bestPalette);
    EXPECT_TRUE(gif.dither);
}

TEST(CommandLine, UnixPathsNameDriveZ)
{
    // Only a path starting with one slash is mapped onto Z: with backslashes, and spaces are kept;
    // drive paths, relative names and "//" share names come back unchanged.
    EXPECT_EQ("Z:\\tmp\\out dir\\a.gif", ToWindowsPath("/tmp/out dir/a.gif"));
    EXPECT_EQ("C:\\a.gif", ToWindowsPath("C:\\a.gif"));
    EXPECT_EQ("a.gif", ToWindowsPath("a.gif"));
    EXPECT_EQ("//server/share/a.gif", ToWindowsPath("//server/share/a.gif"));
}

} // namespace
