// Drives the real installer through its wizard, the way a user does, on fake host
// installations in a Wine prefix of the test's own, and checks what it placed, seeded and
// logged. The installer program is named by ZX_INSTALLER, a copy with one byte of its archive
// changed by ZX_TAMPERED_INSTALLER; with ZX_SCREENSHOTS set, each page is saved as a picture
// there.
#include "host/window_picture.h"
#include "installer/scratch_tree.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

const char kNoHosts[] =
    "No applications have been found to support the plugin you have attempted to install.\n\n"
    "You must have installed Animora Professional or Framolt prior to installing this plugin.";
const char kTampered[] =
    "There has been an internal error: this archive in installer has been damaged or tampered "
    "with. Please download a new copy of the installer from https://www.quintrel.example/ .";
const char kMoveFailed[] =
    "There has been an internal error: the installer could not move files.\n\nThis may be "
    "caused by an invalid install path, or by attempting to install software when you do not "
    "have a sufficient permission level to do so. Please contact your system administrator to "
    "resolve this and run this installer again.";
const char kProfileFailedStart[] =
    "There has been an internal error: the installer could not add the sample files";

const char *const kSampleKeys[] = {
    "MainVUDigVertSound",     "MainVUDigHorzSound", "MainVUAnalogSquareSound",
    "MainVUAnalogRoundSound", "MainMagicEyeSound",  "MainSonicSound",
    "MainVoiceSound",         "MainSpectrumSound",  "MainDatapadTextFile",
    "MainBarGraphImageFile"};

// The control that only page k shows.
const int kPageMarkers[] = {100, 125, 152, 107, 129, 133, 134, 135};
constexpr int kNext = 21, kPrevious = 22, kQuit = 23;

std::string Environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

std::string ShellFolder(int csidl)
{
    char path[MAX_PATH] = "";
    SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    return std::string(path) + "\\";
}

std::string WindowsFolder()
{
    char path[MAX_PATH] = "";
    GetWindowsDirectoryA(path, sizeof path);
    return std::string(path) + "\\";
}

std::string Text(HWND window)
{
    char text[4096] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

bool Exists(const std::string &path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A text file as lines end in it after the C library's text mode: without carriage returns.
std::string ReadText(const std::string &path)
{
    std::string text = ReadBytes(path);
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

std::string Profile(const std::string &file, const char *key)
{
    char value[1024] = "";
    GetPrivateProfileStringA("PlugIn", key, "<none>", value, sizeof value, file.c_str());
    return value;
}

// One run of the installer program, watched from outside.
class InstallerRun
{
public:
    InstallerRun(const std::string &program, const std::string &folder)
    {
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        std::string command = "\"" + program + "\"";
        started_ = CreateProcessA(program.c_str(), &command[0], nullptr, nullptr, FALSE, 0,
                                  nullptr, folder.c_str(), &startup, &process_);
    }
    ~InstallerRun()
    {
        if (started_ && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(process_.hProcess, 99);
        if (started_) {
            CloseHandle(process_.hProcess);
            CloseHandle(process_.hThread);
        }
    }
    bool started() const { return started_; }

    // The wizard, or a message box (a dialog with the message text control), once shown.
    HWND Wizard(DWORD wait = 20000) { return Find(false, wait); }
    HWND MessageBoxWindow(DWORD wait = 60000) { return Find(true, wait); }

    // The message box's text, after which it is answered with OK; returns once the box has
    // gone, so that what is looked for next is never this box still closing.
    std::string AnswerMessage()
    {
        const HWND box = MessageBoxWindow();
        if (!box)
            return "<no message>";
        const std::string text = Text(GetDlgItem(box, 0xFFFF));
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        for (DWORD waited = 0; IsWindow(box) && IsWindowVisible(box) && waited < 20000;
             waited += 20)
            Sleep(20);
        return text;
    }

    // The page the wizard shows (-1 when none is), waiting for it to settle on `expected`.
    int Page(int expected = -1, DWORD wait = 60000)
    {
        int page = -1;
        for (DWORD waited = 0;; waited += 50) {
            page = -1;
            const HWND wizard = Wizard(0);
            for (int k = 0; wizard && k < 8; k++)
                if (IsWindowVisible(GetDlgItem(wizard, kPageMarkers[k])))
                    page = k;
            if (page == expected || expected < 0 || waited >= wait) {
                // The wizard shows a page, then sets its buttons in the same message: a message
                // sent to it returns once it has finished.
                if (wizard)
                    SendMessageTimeoutA(wizard, WM_NULL, 0, 0, SMTO_NORMAL, 5000, nullptr);
                return page;
            }
            if (const HWND box = Find(true, 0)) {
                std::printf("unexpected message: %s\n", Text(GetDlgItem(box, 0xFFFF)).c_str());
                return -2;
            }
            Sleep(50);
        }
    }

    bool Enabled(int id) { return IsWindowEnabled(GetDlgItem(Wizard(), id)); }

    // Clicks a button the way the mouse would; a disabled one cannot be clicked.
    void Click(int id)
    {
        const HWND button = GetDlgItem(Wizard(), id);
        ASSERT_TRUE(IsWindowEnabled(button)) << "button " << id << " is disabled";
        PostMessageA(button, BM_CLICK, 0, 0);
    }

    // Clicks a check box and returns once the wizard has handled the click: the box's
    // notification is sent to the wizard within the click.
    void Toggle(int id)
    {
        SendMessageTimeoutA(GetDlgItem(Wizard(), id), BM_CLICK, 0, 0, SMTO_NORMAL, 5000, nullptr);
    }

    // The exit code once the program has ended, or -1.
    int Ended(DWORD wait = 20000)
    {
        DWORD code = 0;
        if (!started_ || WaitForSingleObject(process_.hProcess, wait) != WAIT_OBJECT_0 ||
            !GetExitCodeProcess(process_.hProcess, &code))
            return -1;
        return static_cast<int>(code);
    }

    // A picture of the wizard, or of another of its windows.
    void Screenshot(const std::string &name, HWND window = nullptr)
    {
        const std::string folder = Environment("ZX_SCREENSHOTS");
        if (folder.empty())
            return;
        Sleep(300); // let the page paint
        std::string error;
        SaveWindowPicture(window ? window : Wizard(), folder + "\\" + name + ".png", error);
    }

private:
    struct Search
    {
        DWORD process;
        bool messageBox;
        HWND found;
    };

    static BOOL CALLBACK Look(HWND window, LPARAM data)
    {
        Search &s = *reinterpret_cast<Search *>(data);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        char name[16] = "";
        GetClassNameA(window, name, sizeof name);
        if (process != s.process || lstrcmpA(name, "#32770") != 0 || !IsWindowVisible(window))
            return TRUE;
        const bool isMessageBox = GetDlgItem(window, 0xFFFF) != nullptr;
        const bool isWizard = GetDlgItem(window, kNext) != nullptr;
        if ((s.messageBox && isMessageBox) || (!s.messageBox && isWizard)) {
            s.found = window;
            return FALSE;
        }
        return TRUE;
    }

    HWND Find(bool messageBox, DWORD wait)
    {
        for (DWORD waited = 0;; waited += 50) {
            Search search = {process_.dwProcessId, messageBox, nullptr};
            EnumWindows(Look, reinterpret_cast<LPARAM>(&search));
            if (search.found || waited >= wait)
                return search.found;
            Sleep(50);
        }
    }

    PROCESS_INFORMATION process_ = {};
    bool started_ = false;
};

// A system with fake host installations: each host's INI file, program and html folder.
class Wizard : public ::testing::Test
{
protected:
    struct Host
    {
        const char *section;
        const char *iniFile;
        const char *program;
        const char *version;
        const char *patch;
        bool iniInWindowsFolder;
    };
    static constexpr Host kAnimora = {"Animora", "ANMPRO30.INI", "anmpro.exe", "96", "1", false};
    static constexpr Host kFramolt = {"Framolt", "MTVPRO.INI", "mtvpro.exe", "64", "8", true};

    void SetUp() override
    {
        ASSERT_FALSE(Environment("ZX_INSTALLER").empty());
        config_ = ShellFolder(CSIDL_APPDATA) + "Quintrel\\";
        documents_ = ShellFolder(CSIDL_PERSONAL);
        settings_ = config_ + "zxfxplg1.ini";
        // What an earlier case left.
        for (const Host &host : {kAnimora, kFramolt}) {
            DeleteFileA((config_ + host.iniFile).c_str());
            DeleteFileA((WindowsFolder() + host.iniFile).c_str());
            ScratchTree::Remove(Folder(host));
        }
        ScratchTree::Remove(documents_ + "My Zentrix\\");
        DeleteFileA(settings_.c_str());
        RemoveDirectoryA(settings_.c_str());
        ASSERT_FALSE(Exists(settings_)) << GetLastError();
        DeleteFileA((runFolder_.path() + "InstallLog.txt").c_str());
    }

    static std::string Folder(const Host &host)
    {
        return std::string("C:\\Hosts\\") + host.section + "\\";
    }

    // Installs a fake host: its program, its html folder unless told otherwise, its INI file.
    std::string InstallHost(const Host &host, bool withHtml = true)
    {
        const std::string folder = Folder(host);
        SHCreateDirectoryExA(nullptr, folder.c_str(), nullptr);
        if (withHtml)
            CreateDirectoryA((folder + "html").c_str(), nullptr);
        WriteBytes(folder + host.program, "MZ");
        const std::string ini = (host.iniInWindowsFolder ? WindowsFolder() : config_) + host.iniFile;
        SHCreateDirectoryExA(nullptr, config_.c_str(), nullptr);
        WriteBytes(ini, std::string("[") + host.section + "]\r\nApplicationPath=" +
                            folder.substr(0, folder.size() - 1) + "\r\nVersionNumber=" +
                            host.version + "\r\nPatchLevel=" + host.patch + "\r\n");
        return folder;
    }

    // From the welcome page to the progress page, checking each page's buttons; the
    // installation then runs.
    void WalkToInstallation(InstallerRun &run, const char *screenshots = nullptr)
    {
        ASSERT_TRUE(run.Wizard()) << "no wizard";
        const auto shot = [&](const char *page) {
            if (screenshots)
                run.Screenshot(std::string(screenshots) + "-" + page);
        };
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
        EXPECT_FALSE(run.Enabled(kNext)) << "the licence is not accepted yet";
        run.Toggle(107);
        EXPECT_TRUE(run.Enabled(kNext));
        run.Toggle(107);
        EXPECT_FALSE(run.Enabled(kNext)) << "unchecking the agreement";
        run.Toggle(107);
        shot("3-licence");
        run.Click(kNext);
        ASSERT_EQ(4, run.Page(4));
        shot("4-summary");
        run.Click(kNext);
    }

    std::string config_, documents_, settings_;
    ScratchTree runFolder_;
};

TEST_F(Wizard, WithNoHostItSaysSoAndLogsInItsFolder)
{
    InstallerRun run(Environment("ZX_INSTALLER"), runFolder_.path());
    ASSERT_TRUE(run.started());
    EXPECT_EQ(kNoHosts, run.AnswerMessage());
    EXPECT_EQ(0, run.Ended());
    EXPECT_EQ("Installation log for Zentrix 1 Plugin\n\n",
              ReadText(runFolder_.path() + "InstallLog.txt"));
    EXPECT_FALSE(Exists(settings_));
}

TEST_F(Wizard, TheHostPageOffersTheInstalledHostsAndQuitThereLogsWithoutInstalling)
{
    const std::string folder = InstallHost(kFramolt);
    InstallerRun run(Environment("ZX_INSTALLER"), runFolder_.path());
    ASSERT_TRUE(run.Wizard());
    run.Click(kNext);
    run.Click(kNext);
    ASSERT_EQ(2, run.Page(2));
    const HWND wizard = run.Wizard();
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(wizard, 153)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(wizard, 155)));
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(wizard, 155));
    EXPECT_EQ(nullptr, GetDlgItem(wizard, 154)) << "the third host's button is gone";
    run.Click(kQuit);
    EXPECT_EQ(0, run.Ended());
    EXPECT_EQ((std::vector<std::string>{"InstallLog.txt", "html", "mtvpro.exe"}), Names(folder));
    EXPECT_FALSE(Exists(settings_));
}

TEST_F(Wizard, ATamperedArchiveIsRefusedBeforeAnythingIsWritten)
{
    const std::string folder = InstallHost(kAnimora);
    InstallerRun run(Environment("ZX_TAMPERED_INSTALLER"), runFolder_.path());
    WalkToInstallation(run);
    // The message is pictured on its own, then moved off the page, which is pictured whole.
    const HWND box = run.MessageBoxWindow();
    run.Screenshot("tampered-5-message", box);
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

// A placement that cannot be completed puts nothing in place: the files already there stay
// as they were, the unpacked files are removed, and the log says which file failed.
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
        SetUp();
        const std::string folder = InstallHost(kAnimora, c.html);
        const std::string oldPlugin = folder + "plugin\\zxfxplg1.dll";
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
        EXPECT_EQ(kMoveFailed, run.AnswerMessage());
        EXPECT_EQ(0, run.Ended());
        if (inUse != INVALID_HANDLE_VALUE)
            CloseHandle(inUse);
        SetFileAttributesA(oldPlugin.c_str(), FILE_ATTRIBUTE_NORMAL);

        std::vector<std::string> expected = {"InstallLog.txt", "anmpro.exe"};
        if (c.html)
            expected.push_back("html");
        if (c.oldPluginAttributes) {
            expected.push_back("plugin");
            EXPECT_TRUE(ReadBytes(oldPlugin) == "the plug-in of before") << "the old plug-in changed";
            EXPECT_EQ(std::vector<std::string>{"zxfxplg1.dll"}, Names(folder + "plugin\\"));
        } else {
            expected.push_back("plugin"); // the folder list made it, empty
            EXPECT_TRUE(Names(folder + "plugin\\").empty());
        }
        EXPECT_EQ(expected, Names(folder));
        if (c.html) {
            EXPECT_TRUE(Names(folder + "html\\").empty());
        }
        EXPECT_TRUE(Names(documents_ + "My Zentrix\\").empty());
        EXPECT_EQ("<none>", Profile(settings_, "MainVUDigVertSound"));
        const std::string log = ReadText(folder + "InstallLog.txt");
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
    EXPECT_EQ(0u, run.AnswerMessage().find(kProfileFailedStart));
    ASSERT_EQ(6, run.Page(6));
    run.Click(kNext);
    ASSERT_EQ(7, run.Page(7));
    run.Click(kQuit);
    EXPECT_EQ(0, run.Ended());
    EXPECT_TRUE(Exists(folder + "plugin\\zxfxplg1.dll"));
    const std::string log = ReadText(folder + "InstallLog.txt");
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
        SetUp();
        const std::string folder = InstallHost(host);
        SHCreateDirectoryExA(nullptr, config_.c_str(), nullptr);
        WriteBytes(settings_, ";kept comment\r\n[PlugIn]\r\nMainEffect = 7\r\n"
                              "MainVUDigVertSound = old.wav\r\n[Other]\r\nKey=1\r\n");
        InstallerRun run(Environment("ZX_INSTALLER"), runFolder_.path());
        WalkToInstallation(run, host.section);
        ASSERT_EQ(6, run.Page(6)) << "the installation moves on by itself";
        EXPECT_TRUE(run.Enabled(kNext));
        EXPECT_FALSE(run.Enabled(kPrevious));
        EXPECT_FALSE(run.Enabled(kQuit));
        run.Screenshot(std::string(host.section) + "-6-unpacked");
        run.Click(kNext);
        ASSERT_EQ(7, run.Page(7));
        EXPECT_EQ("Close", Text(GetDlgItem(run.Wizard(), kQuit)));
        EXPECT_FALSE(run.Enabled(kNext));
        EXPECT_FALSE(run.Enabled(kPrevious));
        run.Screenshot(std::string(host.section) + "-7-finished");
        run.Click(kQuit);
        EXPECT_EQ(0, run.Ended());

        std::vector<std::string> placed = {"InstallLog.txt", "html", host.program, "plugin"};
        std::sort(placed.begin(), placed.end());
        EXPECT_EQ(placed, Names(folder));
        EXPECT_EQ((std::vector<std::string>{"zxfxplg1.dll", "zxfxplg1.txt"}),
                  Names(folder + "plugin\\"));
        const std::vector<std::string> help = Names(folder + "html\\");
        EXPECT_EQ("license.htm", help.front());
        EXPECT_EQ("zxfxplg1.html", help.back());
        for (size_t i = 1; i + 1 < help.size(); i++)
            EXPECT_EQ(0u, help[i].find("zxfxplg1-")) << help[i];
        EXPECT_EQ((std::vector<std::string>{"default.jpg", "default.txt", "default.wav"}),
                  Names(documents_ + "My Zentrix\\"));

        for (const char *key : kSampleKeys) {
            const std::string value = Profile(settings_, key);
            EXPECT_EQ(documents_ + "My Zentrix\\default." +
                          value.substr(value.size() - 3),
                      value)
                << key;
        }
        EXPECT_EQ(documents_ + "My Zentrix\\default.wav", Profile(settings_, "MainSonicSound"));
        EXPECT_EQ(documents_ + "My Zentrix\\default.txt", Profile(settings_, "MainDatapadTextFile"));
        EXPECT_EQ(documents_ + "My Zentrix\\default.jpg",
                  Profile(settings_, "MainBarGraphImageFile"));
        EXPECT_EQ("7", Profile(settings_, "MainEffect"));
        char other[16] = "";
        GetPrivateProfileStringA("Other", "Key", "", other, sizeof other, settings_.c_str());
        EXPECT_STREQ("1", other);

        const std::string log = ReadText(folder + "InstallLog.txt");
        for (const std::string &line :
             {std::string("Installation log for Zentrix 1 Plugin\n\nInstallation of Zentrix 1 "
                          "Plugin\nBeginning at "),
              "\nInstall path: " + folder + "\n", std::string("\nWindows version: "),
              std::string("\nThe profile items have been added.\nEnding at "),
              std::string("\nFinal installation options beginning at ")})
            EXPECT_NE(std::string::npos, log.find(line)) << line << "\n" << log;
    }
}

} // namespace
