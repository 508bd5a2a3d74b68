/*
 * Checks how a host is judged to be installed and where its folder is. Each case builds a fresh
 * scratch tree of system folders, writes the host's INI file into the application-data or Windows
 * folder, optionally adds its program, and then queries HostQualifies, HostFolder, HostInstalled,
 * ChosenHostFolder or ExpandMacros. A host qualifies only with its exact version number, a patch
 * level at or above its minimum, its keys in its own section and a folder that holds its program.
 * The application-data file is preferred when both files name a folder, and folders too long for a
 * path are refused.
 */
#include "host_detection.h"

#include "installer/scratch_tree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace
{

// A fake system in a scratch tree: application data, Windows folder, program files and
// documents, each host's program folder holding its program. Each case gets a new tree:
// the system's profile reader may keep a file it read before.
class FakeHosts : public ::testing::Test
{
protected:
    void SetUp() override { NewTree(); }

    // The old tree is destroyed before the new one is made, so no file from an earlier case
    // survives. Every folder field of the context is then pointed into the new tree, with no host
    // chosen.
    void NewTree()
    {
        tree_.reset();
        tree_ = std::make_unique<ScratchTree>();
        Set(context_.folders.programFiles, tree_->Folder("Program Files"));
        Set(context_.folders.windows, tree_->Folder("Windows"));
        Set(context_.folders.system, tree_->Folder("Windows\\system32"));
        Set(context_.folders.config, tree_->Folder("AppData\\Quintrel"));
        Set(context_.folders.documents, tree_->Folder("Documents"));
        context_.host = HostChoice::None;
    }

    // The host's program folder (without a final backslash), with its program file unless
    // told otherwise.
    std::string InstallProgram(const HostProfile &host, bool withProgram = true)
    {
        // Folder returns the path with a final backslash: the program file name is appended to it,
        // and the return value drops it.
        const std::string folder = tree_->Folder(std::string("Program Files\\") + host.section);
        if (withProgram)
            WriteBytes(folder + host.programFile, "MZ");
        return folder.substr(0, folder.size() - 1);
    }

    // Writes the host's INI file into the application-data folder (config) or the Windows
    // folder; "$APP" in the text stands for the host's program folder.
    void WriteIni(const HostProfile &host, bool config, std::string text)
    {
        // Called without the program, this only creates the folder and learns its path, so $APP
        // can be replaced even in cases that leave the program out.
        const std::string app = InstallProgram(host, false);
        // Every occurrence is replaced, four characters at a time, because a text may name the
        // folder more than once.
        for (size_t at; (at = text.find("$APP")) != std::string::npos;)
            text.replace(at, 4, app);
        // The file name is taken after the last '%' of the profile's first INI entry, which drops
        // its folder macro. The same name is used whichever folder the file goes into.
        const char *file = std::strrchr(host.iniFiles[0], '%') + 1;
        WriteBytes(std::string(config ? context_.folders.config : context_.folders.windows) + file,
                   text);
    }

    static void Set(char (&field)[MAX_PATH], const std::string &value)
    {
        std::strcpy(field, value.c_str());
    }

    std::unique_ptr<ScratchTree> tree_;
    MacroContext context_;
};

const HostProfile &HostA = kHostProfiles[0];
const HostProfile &HostB = kHostProfiles[1];

// The host's section follows a decoy section whose VersionNumber is 96, so a reader that ignored
// section names would wrongly accept it. A null argument leaves that key out.
std::string Ini(const char *section, const char *path, const char *version, const char *patch)
{
    std::string text = std::string("[OtherSection]\r\nVersionNumber=96\r\n[") + section + "]\r\n";
    if (path)
        text += std::string("ApplicationPath=") + path + "\r\n";
    if (version)
        text += std::string("VersionNumber=") + version + "\r\n";
    if (patch)
        text += std::string("PatchLevel=") + patch + "\r\n";
    return text;
}

TEST_F(FakeHosts, VersionPatchLevelAndProgramDecideWhetherAHostQualifies)
{
    // From these cases, host A needs version 96 with a patch level of at least 1, and host B needs
    // version 64 with at least 8. Only the leading integer of a version is read, and a qualifying
    // file in either folder is enough.
    const struct
    {
        const char *label;
        const HostProfile &host;
        std::string configIni, windowsIni; // empty: no such file
        bool program;
        bool qualifies;
    } cases[] = {
        {"A at the minimum patch level", HostA, Ini("Animora", "$APP", "96", "1"), "", true, true},
        {"A just below the minimum patch level", HostA, Ini("Animora", "$APP", "96", "0"), "",
         true, false},
        {"A with a later version", HostA, Ini("Animora", "$APP", "97", "9"), "", true, false},
        {"A with an earlier version", HostA, Ini("Animora", "$APP", "95", "9"), "", true, false},
        {"A with a version's leading integer", HostA, Ini("Animora", "$APP", "96 (final)", "3"),
         "", true, true},
        {"A with its folder ending in a backslash", HostA, Ini("Animora", "$APP\\", "96", "1"),
         "", true, true},
        {"A without its program", HostA, Ini("Animora", "$APP", "96", "1"), "", false, false},
        {"A without a patch level", HostA, Ini("Animora", "$APP", "96", nullptr), "", true,
         false},
        {"A with a folder of two characters", HostA, Ini("Animora", "C:", "96", "1"), "", true,
         false},
        {"A's keys in B's section", HostA, Ini("Framolt", "$APP", "96", "1"), "", true, false},
        {"A in the Windows folder only", HostA, "", Ini("Animora", "$APP", "96", "1"), true,
         true},
        {"A too old in application data, current in Windows", HostA,
         Ini("Animora", "$APP", "95", "1"), Ini("Animora", "$APP", "96", "1"), true, true},
        {"B just below the minimum patch level", HostB, Ini("Framolt", "$APP", "64", "7"), "",
         true, false},
        {"B at the minimum patch level", HostB, Ini("Framolt", "$APP", "64", "8"), "", true,
         true},
        {"B above the minimum patch level", HostB, "", Ini("Framolt", "$APP", "64", "12"), true,
         true},
        {"B with A's version", HostB, Ini("Framolt", "$APP", "96", "8"), "", true, false},
        {"B without any INI file", HostB, "", "", true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        NewTree();
        if (!c.configIni.empty())
            WriteIni(c.host, true, c.configIni);
        if (!c.windowsIni.empty())
            WriteIni(c.host, false, c.windowsIni);
        if (c.program)
            InstallProgram(c.host);
        EXPECT_EQ(c.qualifies, HostQualifies(context_, c.host));
        // The other host stays absent.
        EXPECT_FALSE(HostQualifies(context_, &c.host == &HostA ? HostB : HostA));
    }
}

TEST_F(FakeHosts, InstallPathIsTheChosenHostsFolderWhateverItsVersion)
{
    // Version 63 at patch level 0 is below host B's requirements, yet %%INSTALLPATH%% still
    // expands to its folder. With the other host chosen and no INI file for it, the macro expands
    // to nothing and leaves just "plugin".
    const std::string app = InstallProgram(HostB);
    WriteIni(HostB, false, Ini("Framolt", "$APP", "63", "0"));
    char text[kExpansionLimit + 1];
    context_.host = HostChoice::Framolt;
    ASSERT_TRUE(ExpandMacros(context_, "%%INSTALLPATH%%plugin", text, sizeof text));
    EXPECT_EQ(app + "\\plugin", text);
    context_.host = HostChoice::AnimoraPro3;
    ASSERT_TRUE(ExpandMacros(context_, "%%INSTALLPATH%%plugin", text, sizeof text));
    EXPECT_STREQ("plugin", text);
}

TEST_F(FakeHosts, TheSecondIniFileNamesTheFolderWhenTheFirstCannot)
{
    const std::string app = InstallProgram(HostA);
    // The application-data file names only the drive "C:", which is refused, so the folder comes
    // from the Windows folder's file, with a final backslash added.
    WriteIni(HostA, true, Ini("Animora", "C:", "96", "1"));
    WriteIni(HostA, false, Ini("Animora", "$APP", "96", "1"));
    context_.host = HostChoice::AnimoraPro3;
    char folder[MAX_PATH];
    ASSERT_TRUE(ChosenHostFolder(context_, folder));
    EXPECT_EQ(app + "\\", folder);
}

TEST_F(FakeHosts, WhenBothIniFilesNameAFolderTheConfigurationFoldersIsTaken)
{
    const std::string configApp = InstallProgram(HostB);
    // A second copy of host B's program sits in another folder, which the Windows folder's file
    // names, so both files point at a valid installation.
    const std::string windowsApp = tree_->Folder("Other\\Framolt") + HostB.programFile;
    WriteBytes(windowsApp, "MZ");
    WriteIni(HostB, true, Ini("Framolt", "$APP", "64", "8"));
    WriteBytes(std::string(context_.folders.windows) + "MTVPRO.INI",
               Ini("Framolt", windowsApp.substr(0, windowsApp.rfind('\\')).c_str(), "64", "8"));
    ASSERT_TRUE(HostInstalled(context_, HostB.iniFiles[1], HostB.section, HostB.programFile, 64, 8))
        << "the Windows folder's file qualifies on its own";
    context_.host = HostChoice::Framolt;
    char text[kExpansionLimit + 1];
    // The expansion still takes the application-data file's folder, although the Windows folder's
    // file also qualifies.
    ASSERT_TRUE(ExpandMacros(context_, "%%INSTALLPATH%%", text, sizeof text));
    EXPECT_EQ(configApp + "\\", text);
}

TEST_F(FakeHosts, AFolderTooLongForAPathIsRefusedNotCut)
{
    // "C:\" plus MAX_PATH - 4 characters is 259 characters. The first case keeps 258, which with
    // the added backslash is 259 and fits a MAX_PATH buffer with its terminator. The second keeps
    // 259, whose backslash would need 261 bytes, and the third is longer still.
    const std::string longFolder = "C:\\" + std::string(MAX_PATH - 4, 'x');
    const struct
    {
        std::string folder;
        bool found;
    } cases[] = {
        {longFolder.substr(0, MAX_PATH - 2), true}, // with its backslash, 259 characters
        {longFolder.substr(0, MAX_PATH - 1), false},
        {longFolder + "yyyy", false},
    };
    for (const auto &c : cases) {
        NewTree();
        WriteIni(HostA, true, Ini("Animora", c.folder.c_str(), "96", "1"));
        // The buffer starts as a terminated string; its contents are checked only when a folder is
        // found.
        char folder[MAX_PATH] = "untouched";
        EXPECT_EQ(c.found, HostFolder(context_, HostA.iniFiles[0], HostA.section, folder))
            << c.folder.size();
        if (c.found) {
            EXPECT_EQ(c.folder + "\\", folder);
        }
    }
}

TEST_F(FakeHosts, AnIniFileWhoseFolderIsUnknownIsNotLookedForElsewhere)
{
    // With no application-data folder the INI name would be bare, and the profile reader
    // would take it from the Windows folder.
    WriteIni(HostA, false, Ini("Animora", "$APP", "96", "1"));
    InstallProgram(HostA);
    // The file exists only in the Windows folder: the first INI entry must fail instead of
    // reaching it, while the second entry finds it.
    context_.folders.config[0] = '\0';
    char folder[MAX_PATH];
    EXPECT_FALSE(HostFolder(context_, HostA.iniFiles[0], HostA.section, folder));
    EXPECT_TRUE(HostFolder(context_, HostA.iniFiles[1], HostA.section, folder));
}

} // namespace
