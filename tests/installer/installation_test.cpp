/*
 * Runs the installation and uninstallation on a FakeMachine, which gives a scratch tree with host
 * installations, an installer seal read from this program's resources, and an uninstall key of the
 * test's own. The tests then compare file snapshots, file names, registry values and the messages
 * a RecordingProgress collects. Installing sets the chosen host on the installer's context and
 * calls RunInstallation. Uninstallation works from what the installations recorded, so each
 * uninstall test installs first in the same FakeMachine.
 */
#include "install_record.h"
#include "installation.h"
#include "uninstall_entry.h"
#include "uninstallation.h"

#include "installer/fake_machine.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{

using Tree = std::map<std::string, std::string>;

const HostProfile &HostA = kHostProfiles[0];
const HostProfile &HostB = kHostProfiles[1];

// The expected names are given in the order Names lists them: help pages go in the host's html
// folder, plug-in files in its plugin folder, and samples in the documents' sample folder.
const std::vector<std::string> kHelpFiles = {"license.htm", "zxfxplg1-00.gif", "zxfxplg1.html"};
const std::vector<std::string> kPluginFiles = {"zxfxplg1.dll", "zxfxplg1.txt"};
const std::vector<std::string> kSamples = {"default.jpg", "default.txt", "default.wav"};

class Installation : public ::testing::Test
{
protected:
    // Each call sets the host on the shared installer context first, so one FakeMachine can
    // install into both hosts in turn.
    bool Install(const HostProfile &host, RecordingProgress &progress)
    {
        machine_.installer.context.host = host.choice;
        return RunInstallation(machine_.installer, progress);
    }

    FakeMachine machine_;
};

// The archive's patterns apply to the files it brought alone: the host's own files of the
// same kinds, and one sharing a sample's name, stay as they were, on success and on failure.
TEST(Placement, TheHostsOwnFilesStayAsTheyWereWhetherItSucceedsOrFails)
{
    for (const bool html : {true, false}) {
        SCOPED_TRACE(html ? "with an html folder" : "without an html folder");
        // A new FakeMachine for each pass gives it a fresh tree and a fresh registry key.
        FakeMachine machine;
        // Without the html folder the installation fails. The checks below expect
        // kMoveFailedMessage as the only message, with no change to the host folder and no sample
        // folder.
        const std::string folder = machine.InstallHost(HostA, html);
        WriteBytes(folder + "readme.htm", "the host's readme");
        WriteBytes(folder + "manual.html", "the host's manual");
        // This file shares a sample's name, and the two files before it share the help pages'
        // extensions.
        WriteBytes(folder + "default.txt", "the host's default text");
        const Tree before = Snapshot(folder);
        machine.installer.context.host = HostA.choice;
        RecordingProgress progress;
        const bool installed = RunInstallation(machine.installer, progress);
        EXPECT_EQ(html, installed) << progress.All();
        const Tree after = Snapshot(folder);
        for (const char *own : {"readme.htm", "manual.html", "default.txt", "anmpro.exe"})
            EXPECT_EQ(before.at(own), ReadBytes(folder + own)) << own;
        if (html) {
            EXPECT_TRUE(progress.told.empty()) << progress.All();
            // The host folder gains only the plugin folder, since html was already there.
            EXPECT_EQ((std::vector<std::string>{"anmpro.exe", "default.txt", "html", "manual.html",
                                                "plugin", "readme.htm"}),
                      Names(folder));
            EXPECT_EQ(kHelpFiles, Names(folder + "html\\"));
            EXPECT_EQ(kPluginFiles, Names(folder + "plugin\\"));
            EXPECT_EQ(kSamples, Names(machine.Documents() + "My Zentrix\\"));
            EXPECT_EQ("The plug-in of the installer tests.\n",
                      ReadBytes(folder + "plugin\\zxfxplg1.dll"));
        } else {
            EXPECT_EQ(std::vector<std::string>{kMoveFailedMessage}, progress.told);
            EXPECT_EQ(std::vector<std::string>{}, Changes(before, after));
            EXPECT_TRUE(Names(machine.Documents()).empty()) << "no sample folder is left";
        }
    }
}

// A folder that is empty or relative would be completed by the current folder: nothing is
// unpacked or made anywhere.
TEST(InstallFolder, AnEmptyOrRelativeOneIsRefusedBeforeAnythingIsUnpacked)
{
    // The current folder is saved here and restored inside the loop, because each case points it
    // at a scratch folder that its FakeMachine deletes.
    char previous[MAX_PATH];
    GetCurrentDirectoryA(sizeof previous, previous);
    const struct {
        const char *label;
        HostChoice host;
        const char *applicationPath;
    } cases[] = {
        {"no host chosen", HostChoice::None, nullptr},
        {"a relative program folder", HostChoice::AnimoraPro3, "Hosts\\Animora"},
        {"a folder of the current drive's current folder", HostChoice::AnimoraPro3, "C:Animora"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        FakeMachine machine;
        const std::string current = machine.tree.Folder("current");
        // Any path completed by the current folder would land in this folder, which must stay
        // empty.
        SetCurrentDirectoryA(current.c_str());
        // The third case's path has a drive letter but no backslash after the colon, so it is
        // relative to that drive's current folder.
        if (c.applicationPath)
            WriteBytes(machine.Config() + "ANMPRO30.INI",
                       std::string("[Animora]\r\nApplicationPath=") + c.applicationPath +
                           "\r\nVersionNumber=96\r\nPatchLevel=1\r\n");
        machine.installer.context.host = c.host;
        RecordingProgress progress;
        EXPECT_FALSE(RunInstallation(machine.installer, progress));
        // The current folder is restored before the checks and before the machine is destroyed, so
        // its tree can be removed.
        SetCurrentDirectoryA(previous);
        EXPECT_EQ(std::vector<std::string>{kNoInstallFolderMessage}, progress.told);
        EXPECT_TRUE(Names(current).empty());
        EXPECT_TRUE(Names(machine.Documents()).empty());
    }
}

// Every temporary or staged file is made under a name nobody holds: links to another file
// planted in advance under the names the installation would try first are never written
// through, and stay as they were.
TEST_F(Installation, NamesPlantedInAdvanceAreNeverWrittenThrough)
{
    const std::string folder = machine_.InstallHost(HostA);
    const std::string victim = machine_.tree.path() + "victim.txt";
    WriteBytes(victim, "a file of another's");
    WriteBytes(folder + "html\\license.htm", "the host's own licence page");
    // These are the five folders the installation writes into. Folder creates the plugin, sample
    // and configuration folders ahead of time so that names can be planted in them.
    const std::vector<std::string> folders = {
        folder, folder + "html\\", machine_.tree.Folder("Program Files\\Animora\\plugin"),
        machine_.tree.Folder("Documents\\My Zentrix"),
        machine_.tree.Folder("AppData\\Quintrel\\Zentrix 1")};
    std::vector<std::string> planted;
    for (const std::string &in : folders)
        for (const char *prefix : {"zx", "zxi", "zxk", "zxo", "zxp", "zxr", "zxs", "zxu"})
            for (UINT number = 1; number <= 3; number++) {
                char name[MAX_PATH];
                // With a nonzero number, GetTempFileNameA only forms the name (the prefix's first
                // three letters, then the number in hex, then .TMP) and does not create the file.
                GetTempFileNameA(in.c_str(), prefix, number, name);
                // Each name becomes a hard link to the victim, so writing through any of them
                // would change the victim's text.
                if (CreateHardLinkA(name, victim.c_str(), nullptr))
                    planted.push_back(name);
            }
    // 5 folders times 8 prefixes times 3 numbers gives 120 links; every one must exist for the
    // check to cover all the names.
    ASSERT_EQ(folders.size() * 8 * 3, planted.size());

    RecordingProgress progress;
    EXPECT_TRUE(Install(HostA, progress)) << progress.All();
    EXPECT_EQ("a file of another's", ReadBytes(victim));
    for (const std::string &name : planted)
        EXPECT_EQ("a file of another's", ReadBytes(name)) << name;
    // The host's own licence page was already present, yet every help file must exist after
    // installing.
    for (const std::string &help : kHelpFiles)
        EXPECT_NE("<missing>", ReadBytes(folder + "html\\" + help)) << help;
    EXPECT_EQ("The plug-in of the installer tests.\n", ReadBytes(folder + "plugin\\zxfxplg1.dll"));
}

// The settings file of older versions, in the Windows folder, is brought over when there is
// none per user or when it was written later than the per-user one.
TEST(SettingsFolders, AnOlderSettingsFileIsBroughtOverWhenItIsNewer)
{
    const struct {
        const char *label;
        bool windowsFile;
        int perUserAge; // days older than the Windows folder's file; -1: no per-user file
        const char *expected;
    } cases[] = {
        {"only in the Windows folder", true, -1, "windows"},
        {"the Windows folder's written later", true, 2, "windows"},
        {"the per-user one written later", true, -2, "per user"},
        {"none in the Windows folder", false, 2, "per user"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        FakeMachine machine;
        const std::string windows = machine.tree.path() + "Windows\\zxfxplg1.ini";
        const std::string perUser = machine.Config() + "zxfxplg1.ini";
        FILETIME now;
        GetSystemTimeAsFileTime(&now);
        if (c.windowsFile) {
            WriteBytes(windows, "windows");
        }
        // The per-user file is also written when there is no Windows file, so that the last case
        // has one to keep.
        if (c.perUserAge != -1 || !c.windowsFile) {
            WriteBytes(perUser, "per user");
            ULARGE_INTEGER time = {{now.dwLowDateTime, now.dwHighDateTime}};
            // 864000000000 is one day in FILETIME's 100-nanosecond units (86400 s × 10^7). An age
            // of 2 sets the per-user write time two days before now and -2 sets it two days after,
            // while the Windows file keeps the time at which it was just written.
            time.QuadPart -= static_cast<LONGLONG>(c.perUserAge) * 864000000000LL;
            const FILETIME written = {time.LowPart, time.HighPart};
            // The file is opened for attribute writes only, to change its last-write time without
            // touching its contents.
            const HANDLE file = CreateFileA(perUser.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                            OPEN_EXISTING, 0, nullptr);
            SetFileTime(file, nullptr, nullptr, &written);
            CloseHandle(file);
        }
        PrepareSettingsFolders(machine.installer);
        EXPECT_EQ(c.expected, ReadBytes(perUser));
        // In every case the configuration folder ends up holding only the product's subfolder and
        // the per-user file.
        EXPECT_EQ((std::vector<std::string>{"Zentrix 1", "zxfxplg1.ini"}), Names(machine.Config()));
    }
}

// The uninstallation takes away what the installations brought and made, puts back what
// they replaced, and keeps the settings and the files the user changed.
TEST_F(Installation, UninstallingLeavesTheMachineAsItWasButForSettingsAndChangedFiles)
{
    const std::string folderA = machine_.InstallHost(HostA);
    const std::string folderB = machine_.InstallHost(HostB);
    WriteBytes(folderA + "html\\license.htm", "the host's own licence page");
    const Tree before = Snapshot(machine_.tree.path());
    bool found[2];
    std::string licence;
    RecordingProgress progress;
    // StartInstaller must report Ready before installing; the hosts found and the licence text are
    // not checked here.
    ASSERT_EQ(StartResult::Ready, StartInstaller(machine_.installer, found, &licence, progress));
    ASSERT_TRUE(Install(HostA, progress)) << progress.All();
    ASSERT_TRUE(Install(HostB, progress)) << progress.All();
    EXPECT_TRUE(progress.told.empty()) << progress.All();

    const std::string key = machine_.installer.uninstallKey;
    // The uninstaller is a copy of the running test program, placed in the configuration folder's
    // subfolder; the registry commands quote its path.
    const std::string uninstaller = machine_.Config() + "Zentrix 1\\install.exe";
    EXPECT_EQ("Zentrix 1 Plugin", RegistryText(key, "DisplayName"));
    EXPECT_EQ("Quintrel", RegistryText(key, "Publisher"));
    EXPECT_EQ("2.0a", RegistryText(key, "DisplayVersion"));
    EXPECT_EQ("\"" + uninstaller + "\" /UNINSTALL", RegistryText(key, "UninstallString"));
    EXPECT_EQ("\"" + uninstaller + "\" /UNINSTALL /S", RegistryText(key, "QuietUninstallString"));
    char program[MAX_PATH];
    GetModuleFileNameA(nullptr, program, sizeof program);
    EXPECT_TRUE(ReadBytes(program) == ReadBytes(uninstaller)) << "the installer's copy";

    const std::string changed = machine_.Documents() + "My Zentrix\\default.txt";
    // Changing a sample after installation makes the uninstallation keep it and say why.
    WriteBytes(changed, "the user's own text");
    RecordingProgress removal;
    EXPECT_TRUE(RunUninstallation(machine_.installer, removal)) << removal.All();
    EXPECT_TRUE(removal.Has("Kept " + changed + ": it has been changed since it was installed"))
        << removal.All();
    EXPECT_FALSE(UninstallRegistered(key));
    const Tree after = Snapshot(machine_.tree.path());
    // Apart from the settings file and the changed sample with its folder, the tree matches its
    // state before installing, including the host's licence page that the installation replaced.
    EXPECT_EQ((std::vector<std::string>{"added AppData\\Quintrel\\zxfxplg1.ini",
                                        "added Documents\\My Zentrix\\",
                                        "added Documents\\My Zentrix\\default.txt"}),
              Changes(before, after));

    // A second run finds nothing recorded, reports so, succeeds, and leaves the tree exactly as
    // the first run did.
    RecordingProgress again;
    EXPECT_TRUE(RunUninstallation(machine_.installer, again)) << again.All();
    EXPECT_TRUE(again.Has("No installation is recorded: there is nothing to remove."))
        << again.All();
    EXPECT_EQ(after, Snapshot(machine_.tree.path()));
}

// A file that cannot be removed stays recorded, with the entry, for a later uninstallation.
TEST_F(Installation, WhatCannotBeRemovedStaysRecordedForTheNextUninstallation)
{
    const std::string folder = machine_.InstallHost(HostA);
    RecordingProgress progress;
    ASSERT_TRUE(Install(HostA, progress)) << progress.All();
    const std::string plugin = folder + "plugin\\zxfxplg1.dll";
    // The handle shares reading only, without delete sharing, so removing the plug-in fails while
    // it is open.
    const HANDLE inUse = CreateFileA(plugin.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING, 0, nullptr);
    RecordingProgress first;
    // The run reports failure and keeps the entry. Only the locked file is left in the plugin
    // folder, because the text file beside it was removed.
    EXPECT_FALSE(RunUninstallation(machine_.installer, first));
    CloseHandle(inUse);
    EXPECT_NE(std::string::npos, first.All().find("Can't remove " + plugin)) << first.All();
    EXPECT_TRUE(UninstallRegistered(machine_.installer.uninstallKey));
    EXPECT_EQ(std::vector<std::string>{"zxfxplg1.dll"}, Names(folder + "plugin\\"));

    RecordingProgress second;
    // With the handle closed, the same recorded entry lets a second run remove the file and drop
    // the registry entry. The host folder is left with only its program and its html folder.
    EXPECT_TRUE(RunUninstallation(machine_.installer, second)) << second.All();
    EXPECT_TRUE(second.Has("Removed " + plugin)) << second.All();
    EXPECT_FALSE(UninstallRegistered(machine_.installer.uninstallKey));
    EXPECT_EQ((std::vector<std::string>{"anmpro.exe", "html"}), Names(folder));
}

} // namespace
