// Drives the real installer through its wizard, the way a user does, on fake host
// installations in a Wine prefix of the test's own, and checks what it placed, seeded and
// logged. The installer program is named by ZX_INSTALLER, a copy with one byte of its archive
// changed by ZX_TAMPERED_INSTALLER; with ZX_SCREENSHOTS set, each page is saved as a picture
// there.
#include "installer/installer_run.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{

// The full text expected both in the answered message box and in the host's log when the changed
// copy is run.
const char kTampered[] =
    "There has been an internal error: this archive in installer has been damaged or tampered "
    "with. Please download a new copy of the installer from https://www.quintrel.example/ .";
// Only the opening of the settings-failure message is fixed; the test requires the answered
// message to begin with it.
const char kProfileFailedStart[] =
    "There has been an internal error: the installer could not add the sample files";

// Every key the installation must point at a sample file; the last test checks that each value
// ends in the extension of the default file it names.
const char *const kSampleKeys[] = {
    "MainVUDigVertSound",     "MainVUDigHorzSound", "MainVUAnalogSquareSound",
    "MainVUAnalogRoundSound", "MainMagicEyeSound",  "MainSonicSound",
    "MainVoiceSound",         "MainSpectrumSound",  "MainDatapadTextFile",
    "MainBarGraphImageFile"};

// The wizard on a system with fake host installations.
class Wizard : public FakeSystem
{
protected:
    // From the welcome page to the progress page, checking each page's buttons; the
    // installation then runs.
    void WalkToInstallation(InstallerRun &run, const char *screenshots = nullptr)
    {
        // An ASSERT inside this void helper returns only from the helper, so a caller goes on to
        // its own checks, and those then fail as well.
        ASSERT_TRUE(run.Wizard()) << "no wizard";
        // Pictures are taken only when a name prefix is given, each named prefix, a hyphen, then
        // the page, e.g. "prefix-0-welcome".
        const auto shot = [&](const char *page) {
            if (screenshots)
                run.Screenshot(std::string(screenshots) + "-" + page);
        };
        // Each page check is an ASSERT, so a wizard on the wrong page ends the walk before
        // anything more is clicked.
        ASSERT_EQ(0, run.Page(0));
        EXPECT_FALSE(run.Enabled(kPrevious));
        shot("0-welcome");
        run.Click(kNext);
        ASSERT_EQ(1, run.Page(1));
        shot("1-notice");
        run.Click(kNext);
        ASSERT_EQ(2, run.Page(2));
        shot("2-hosts");
        run.Click(kNext);
        ASSERT_EQ(3, run.Page(3));
        // Next stays disabled on the licence page until control 107 is checked; toggling it on,
        // off and on checks both directions.
        EXPECT_FALSE(run.Enabled(kNext)) << "the licence is not accepted yet";
        run.Toggle(107);
        EXPECT_TRUE(run.Enabled(kNext));
        run.Toggle(107);
        EXPECT_FALSE(run.Enabled(kNext)) << "unchecking the agreement";
        // The third toggle leaves the agreement checked, which the Next click below needs.
        run.Toggle(107);
        shot("3-licence");
        run.Click(kNext);
        ASSERT_EQ(4, run.Page(4));
        shot("4-summary");
        // Next on the summary page starts the installation; the walk ends here, and each caller
        // handles what follows.
        run.Click(kNext);
    }
};

TEST_F(Wizard, WithNoHostItSaysSoAndLogsInItsFolder)
{
    // With no host installed, no wizard is expected: the no-hosts message is answered directly,
    // and the log lands in the folder the installer ran from.
    InstallerRun run(Environment("ZX_INSTALLER"), runFolder_.path());
    ASSERT_TRUE(run.started());
    EXPECT_EQ(kNoHosts, run.AnswerMessage());
    EXPECT_EQ(0, run.Ended());
    // The log holds only its header, so no installation step was logged.
    EXPECT_EQ("Installation log for Zentrix 1 Plugin\n\n",
              ReadText(runFolder_.path() + "InstallLog.txt"));
    EXPECT_FALSE(Exists(settings_));
}

TEST_F(Wizard, TheHostPageOffersTheInstalledHostsAndQuitThereLogsWithoutInstalling)
{
    // Only this one host is installed, which decides which host buttons the page shows.
    const std::string folder = InstallHost(kFramolt);
    InstallerRun run(Environment("ZX_INSTALLER"), runFolder_.path());
    ASSERT_TRUE(run.Wizard());
    run.Click(kNext);
    run.Click(kNext);
    ASSERT_EQ(2, run.Page(2));
    // With a single host installed, button 155 must be enabled and already checked, 153 disabled,
    // and 154 must not exist at all.
    const HWND wizard = run.Wizard();
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(wizard, 153)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(wizard, 155)));
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(wizard, 155));
    EXPECT_EQ(nullptr, GetDlgItem(wizard, 154)) << "the third host's button is gone";
    // Quitting on the host page must end with code 0 and add nothing to the host folder but the
    // log.
    run.Click(kQuit);
    EXPECT_EQ(0, run.Ended());
    // The expected names are in byte order, in which the uppercase InstallLog.txt sorts before
    // html.
    EXPECT_EQ((std::vector<std::string>{"InstallLog.txt", "html", "mtvpro.exe"}), Names(folder));
    EXPECT_FALSE(Exists(settings_));
}

TEST_F(Wizard, ATamperedArchiveIsRefusedBeforeAnythingIsWritten)
{
    const std::string folder = InstallHost(kAnimora);
    // The changed copy must pass through the whole wizard; its message comes only once the
    // installation runs.
    InstallerRun run(Environment("ZX_TAMPERED_INSTALLER"), runFolder_.path());
    WalkToInstallation(run);
    // The message is pictured on its own, then moved off the page, which is pictured whole.
    const HWND box = run.MessageBoxWindow();
    run.Screenshot("tampered-5-message", box);
    // Moving the box to the screen's corner and redrawing the wizard with all its children lets
    // the next picture show the progress page without the box over it.
    SetWindowPos(box, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RedrawWindow(run.Wizard(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    run.Screenshot("tampered-5-progress");
    EXPECT_EQ(kTampered, run.AnswerMessage());
    EXPECT_EQ(0, run.Ended());
    EXPECT_EQ((std::vector<std::string>{"InstallLog.txt", "anmpro.exe", "html"}), Names(folder));
    EXPECT_TRUE(Names(folder + "html\\").empty());
    EXPECT_FALSE(Exists(documents_ + "My Zentrix\\default.wav"));
    EXPECT_EQ("<none>", Profile(settings_, "MainVUDigVertSound"));
    EXPECT_NE(std::string::npos, ReadText(folder + "InstallLog.txt").find(kTampered));
}

// A placement that cannot be completed puts nothing in place: the host's folder is as it was
// but for the log, which says which file failed.
TEST_F(Wizard, APlacementThatFailsLeavesNothingHalfPlaced)
{
    const struct
    {
        const char *label;
        bool html;
        DWORD oldPluginAttributes; // 0: no plug-in there before
        bool oldPluginInUse;
        const char *logged;
    } cases[] = {
        {"no html folder", false, 0, false, "html\\zxfxplg1.html"},
        {"a read-only plug-in", true, FILE_ATTRIBUTE_READONLY, false, "plugin\\zxfxplg1.dll"},
        {"a plug-in in use", true, FILE_ATTRIBUTE_NORMAL, true, "plugin\\zxfxplg1.dll"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // The fixture's SetUp runs once per test by itself, so it is called again to give each
        // case a new fake system.
        SetUp();
        const std::string folder = InstallHost(kAnimora, c.html);
        const std::string oldPlugin = folder + "plugin\\zxfxplg1.dll";
        // The old DLL is opened with only FILE_SHARE_READ, so while this handle is open, opens
        // that ask for write or delete access fail.
        HANDLE inUse = INVALID_HANDLE_VALUE;
        if (c.oldPluginAttributes) {
            CreateDirectoryA((folder + "plugin").c_str(), nullptr);
            WriteBytes(oldPlugin, "the plug-in of before");
            SetFileAttributesA(oldPlugin.c_str(), c.oldPluginAttributes);
            if (c.oldPluginInUse)
                inUse = CreateFileA(oldPlugin.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
        }
        InstallerRun run(Environment("ZX_INSTALLER"), runFolder_.path());
        WalkToInstallation(run);
        // Each way of failing gives the same move-failed message; only the log says which file
        // failed.
        EXPECT_EQ(kMoveFailed, run.AnswerMessage());
        EXPECT_EQ(0, run.Ended());
        // The handle and the read-only attribute are released only after the installer has ended,
        // so the failure holds for the whole run.
        if (inUse != INVALID_HANDLE_VALUE)
            CloseHandle(inUse);
        SetFileAttributesA(oldPlugin.c_str(), FILE_ATTRIBUTE_NORMAL);

        // Names must match exactly, so any half-placed or extra file left behind fails the case.
        std::vector<std::string> expected = {"InstallLog.txt", "anmpro.exe"};
        if (c.html)
            expected.push_back("html");
        if (c.oldPluginAttributes) {
            expected.push_back("plugin");
            // The old plug-in must keep its bytes and be the only file in plugin, so nothing new
            // was placed next to it.
            EXPECT_TRUE(ReadBytes(oldPlugin) == "the plug-in of before") << "the old plug-in changed";
            EXPECT_EQ(std::vector<std::string>{"zxfxplg1.dll"}, Names(folder + "plugin\\"));
        }
        EXPECT_EQ(expected, Names(folder));
        if (c.html) {
            EXPECT_TRUE(Names(folder + "html\\").empty());
        }
        EXPECT_TRUE(Names(documents_ + "My Zentrix\\").empty());
        EXPECT_EQ("<none>", Profile(settings_, "MainVUDigVertSound"));
        const std::string log = ReadText(folder + "InstallLog.txt");
        // The log names the failing file by its full path under the host folder.
        EXPECT_NE(std::string::npos, log.find(folder + c.logged)) << log;
        EXPECT_NE(std::string::npos, log.find(kMoveFailed)) << log;
    }
}

TEST_F(Wizard, ASettingsFileThatCannotBeWrittenIsToldAndTheInstallationGoesOn)
{
    const std::string folder = InstallHost(kAnimora);
    // A folder where the settings file should be: no file can be written there.
    SHCreateDirectoryExA(nullptr, settings_.c_str(), nullptr);
    InstallerRun run(Environment("ZX_INSTALLER"), runFolder_.path());
    WalkToInstallation(run);
    // A find result of 0 means the message begins with the fixed opening; the wizard must then go
    // on to page 6 rather than stop.
    EXPECT_EQ(0u, run.AnswerMessage().find(kProfileFailedStart));
    ASSERT_EQ(6, run.Page(6));
    run.Click(kNext);
    ASSERT_EQ(7, run.Page(7));
    run.Click(kQuit);
    EXPECT_EQ(0, run.Ended());
    // The plug-in is placed even though the settings file could not be written.
    EXPECT_TRUE(Exists(folder + "plugin\\zxfxplg1.dll"));
    const std::string log = ReadText(folder + "InstallLog.txt");
    // The log must name the first sample key and the settings path, and must lack the success
    // line.
    EXPECT_NE(std::string::npos,
              log.find("The profile item MainVUDigVertSound could not be written to " + settings_))
        << log;
    EXPECT_EQ(std::string::npos, log.find("The profile items have been added.")) << log;
}

// Last, so that the installation for host B stays for the host run that follows.
TEST_F(Wizard, InstallsForEitherHostEverythingWhereItBelongs)
{
    for (const Host &host : {kAnimora, kFramolt}) {
        SCOPED_TRACE(host.section);
        // SetUp resets the fixture for each host.
        SetUp();
        const std::string folder = InstallHost(host);
        SHCreateDirectoryExA(nullptr, config_.c_str(), nullptr);
        // The settings file written beforehand has a comment, an unrelated PlugIn key, an old
        // sample value and another section; later checks require the unrelated values to survive
        // and the sample key to be replaced.
        WriteBytes(settings_, ";kept comment\r\n[PlugIn]\r\nMainEffect = 7\r\n"
                              "MainVUDigVertSound = old.wav\r\n[Other]\r\nKey=1\r\n");
        InstallerRun run(Environment("ZX_INSTALLER"), runFolder_.path());
        WalkToInstallation(run, host.section);
        // The progress page must reach page 6 with no click, with only Next enabled.
        ASSERT_EQ(6, run.Page(6)) << "the installation moves on by itself";
        EXPECT_TRUE(run.Enabled(kNext));
        EXPECT_FALSE(run.Enabled(kPrevious));
        EXPECT_FALSE(run.Enabled(kQuit));
        run.Screenshot(std::string(host.section) + "-6-unpacked");
        run.Click(kNext);
        ASSERT_EQ(7, run.Page(7));
        // On the final page the Quit button reads Close, and Next and Previous are both disabled.
        EXPECT_EQ("Close", Text(GetDlgItem(run.Wizard(), kQuit)));
        EXPECT_FALSE(run.Enabled(kNext));
        EXPECT_FALSE(run.Enabled(kPrevious));
        run.Screenshot(std::string(host.section) + "-7-finished");
        run.Click(kQuit);
        EXPECT_EQ(0, run.Ended());

        // host.program differs per host, so the expected list is sorted to match the byte order
        // that Names gives.
        std::vector<std::string> placed = {"InstallLog.txt", "html", host.program, "plugin"};
        std::sort(placed.begin(), placed.end());
        EXPECT_EQ(placed, Names(folder));
        EXPECT_EQ((std::vector<std::string>{"zxfxplg1.dll", "zxfxplg1.txt"}),
                  Names(folder + "plugin\\"));
        const std::vector<std::string> help = Names(folder + "html\\");
        // The help folder must hold license.htm first and zxfxplg1.html last, with only names
        // starting "zxfxplg1-" in between.
        EXPECT_EQ("license.htm", help.front());
        EXPECT_EQ("zxfxplg1.html", help.back());
        // Starting at 1 and stopping before the last element skips the two fixed names.
        for (size_t i = 1; i + 1 < help.size(); i++)
            EXPECT_EQ(0u, help[i].find("zxfxplg1-")) << help[i];
        EXPECT_EQ((std::vector<std::string>{"default.jpg", "default.txt", "default.wav"}),
                  Names(documents_ + "My Zentrix\\"));

        // Each value is checked against its own last three characters, e.g. a value ending in
        // "wav" must equal the samples folder path plus default.wav.
        for (const char *key : kSampleKeys) {
            const std::string value = Profile(settings_, key);
            EXPECT_EQ(documents_ + "My Zentrix\\default." +
                          value.substr(value.size() - 3),
                      value)
                << key;
        }
        // The suffix check alone would accept any of the default files, so three keys are pinned
        // to their exact files.
        EXPECT_EQ(documents_ + "My Zentrix\\default.wav", Profile(settings_, "MainSonicSound"));
        EXPECT_EQ(documents_ + "My Zentrix\\default.txt", Profile(settings_, "MainDatapadTextFile"));
        EXPECT_EQ(documents_ + "My Zentrix\\default.jpg",
                  Profile(settings_, "MainBarGraphImageFile"));
        // MainEffect must keep its earlier value, and the Other section's Key is read directly
        // with GetPrivateProfileStringA.
        EXPECT_EQ("7", Profile(settings_, "MainEffect"));
        char other[16] = "";
        GetPrivateProfileStringA("Other", "Key", "", other, sizeof other, settings_.c_str());
        EXPECT_STREQ("1", other);

        const std::string log = ReadText(folder + "InstallLog.txt");
        // Each fragment must appear in the log; the fourth also requires the profile line, the
        // record line and the end time to follow one another directly.
        for (const std::string &line :
             {std::string("Installation log for Zentrix 1 Plugin\n\nInstallation of Zentrix 1 "
                          "Plugin\nBeginning at "),
              "\nInstall path: " + folder + "\n", std::string("\nWindows version: "),
              "\nThe profile items have been added.\nThe installation has been recorded in " +
                  config_ + "Zentrix 1\\InstallRecord.txt\nEnding at ",
              std::string("\nFinal installation options beginning at ")})
            EXPECT_NE(std::string::npos, log.find(line)) << line << "\n" << log;
    }
}

} // namespace
