/*
 * Checks ExpandMacros, which replaces each %%NAME%% in a text with a folder from a MacroContext,
 * against one fixed set of folders so every result can be spelled out. The cases show that names
 * match in any letter case, that an unknown or empty name expands to nothing, and that a lone %%
 * loses only its percent signs. Results longer than the limit or the buffer are refused whole. The
 * last two tests read the running system instead, through %%WINDOWSVERSION%% and ShellFolders.
 */
#include "path_macros.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace
{

MacroContext FakeFolders()
{
    // The folders are given in the order programFiles, windows, system, config, documents, each
    // ending with a backslash; HostChoice::None is why %%INSTALLPATH%% expands to nothing.
    MacroContext context = {{"C:\\PF\\", "C:\\WIN\\", "C:\\WIN\\SYS\\", "C:\\AD\\Quintrel\\",
                             "C:\\Docs\\"},
                            HostChoice::None};
    return context;
}

std::string Expand(const MacroContext &context, const std::string &text)
{
    // One byte more than the limit, so the limit refuses a result before the buffer would;
    // "<refused>" stands for a false return.
    char out[kExpansionLimit + 1];
    if (!ExpandMacros(context, text.c_str(), out, sizeof out))
        return "<refused>";
    return out;
}

TEST(PathMacros, ExpandFoldersAndDropWhatTheyDoNotKnow)
{
    const struct
    {
        std::string text;
        const char *expected;
    } cases[] = {
        {"%%PROGRAMFILES%%Tools", "C:\\PF\\Tools"},
        {"%%WINDOWSFOLDER%%ANMPRO30.INI", "C:\\WIN\\ANMPRO30.INI"},
        {"%%SystemFolder%%x.dll", "C:\\WIN\\SYS\\x.dll"},
        {"%%configfolder%%zxfxplg1.ini", "C:\\AD\\Quintrel\\zxfxplg1.ini"},
        {"%%DOCUMENTFOLDER%%\\My Zentrix\\", "C:\\Docs\\\\My Zentrix\\"},
        {"%%CONFIGFOLDER%%;%%DOCUMENTFOLDER%%", "C:\\AD\\Quintrel\\;C:\\Docs\\"},
        // An opening pair without a closing one loses its percent signs only.
        {"100%% sure", "100 sure"},
        {"a%%PROGRAMFILES", "aPROGRAMFILES"},
        {"50% off", "50% off"},
        // A name not in the table, or an empty one, expands to nothing.
        {"%%NOSUCHFOLDER%%rest", "rest"},
        {"%%%%rest", "rest"},
        {"%%" + std::string(300, 'P') + "%%tail", "tail"},
        // With no host chosen the install folder is empty.
        {"%%INSTALLPATH%%plugin", "plugin"},
    };
    const MacroContext context = FakeFolders();
    for (const auto &c : cases)
        EXPECT_EQ(c.expected, Expand(context, c.text)) << c.text;
}

TEST(PathMacros, AFolderTheSystemCannotReportExpandsToNothing)
{
    MacroContext context = FakeFolders();
    // An empty folder is what a folder the system cannot report looks like to the expander.
    context.folders.documents[0] = '\0';
    EXPECT_EQ("My Zentrix\\default.wav", Expand(context, "%%DOCUMENTFOLDER%%My Zentrix\\default.wav"));
}

TEST(PathMacros, AResultLongerThanTheLimitOrTheBufferIsRefusedWhole)
{
    const MacroContext context = FakeFolders();
    // 1024 characters are accepted and 1025 refused.
    EXPECT_EQ(std::string(1024, 'a'), Expand(context, std::string(1024, 'a')));
    EXPECT_EQ("<refused>", Expand(context, std::string(1025, 'a')));
    // "C:\WIN\" is 7 characters.
    EXPECT_EQ(1024u, Expand(context, "%%WINDOWSFOLDER%%" + std::string(1017, 'a')).size());
    EXPECT_EQ("<refused>", Expand(context, "%%WINDOWSFOLDER%%" + std::string(1018, 'a')));
    // Here the text before the macro already takes 1017 characters, and 1017 + 7 + 1 = 1025 is
    // refused.
    EXPECT_EQ("<refused>", Expand(context, std::string(1017, 'a') + "%%WINDOWSFOLDER%%b"));

    // Twelve bytes hold 11 characters and the terminator: "C:\PF\" (6) plus "abcde" (5) is 11 and
    // fits, while "abcdef" makes 12.
    char small[12] = "untouched";
    EXPECT_TRUE(ExpandMacros(context, "%%PROGRAMFILES%%abcde", small, sizeof small));
    EXPECT_STREQ("C:\\PF\\abcde", small);
    EXPECT_FALSE(ExpandMacros(context, "%%PROGRAMFILES%%abcdef", small, sizeof small));
    // A refusal leaves the buffer empty, not partly written and not untouched.
    EXPECT_STREQ("", small);
}

TEST(PathMacros, WindowsVersionIsVersionBuildAndPlatform)
{
    const std::string version = Expand(FakeFolders(), "%%WINDOWSVERSION%%");
    int major = -1, minor = -1, build = -1, platform = -1;
    ASSERT_EQ(4, std::sscanf(version.c_str(), "%d.%d BUILD:%d PLATFORM:%d", &major, &minor,
                             &build, &platform))
        << version;
    EXPECT_GE(major, 4);
    EXPECT_EQ(VER_PLATFORM_WIN32_NT, platform);
}

TEST(PathMacros, ShellFoldersEndWithABackslash)
{
    const InstallerFolders folders = ShellFolders();
    for (const char *folder : {folders.programFiles, folders.windows, folders.system,
                               folders.config, folders.documents}) {
        ASSERT_GT(std::strlen(folder), 3u) << folder;
        EXPECT_EQ('\\', folder[std::strlen(folder) - 1]) << folder;
    }
    const std::string config = folders.config;
    // "\Quintrel\" is 10 characters, so the config folder is asserted to end in that subfolder.
    EXPECT_EQ("\\Quintrel\\", config.substr(config.size() - 10));
}

} // namespace
