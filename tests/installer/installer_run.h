// What the end-to-end tests of the installer program share: a system of fake host
// installations in the Wine prefix of the tests' own, and one run of the program watched
// from outside, its windows waited on by their state. The installer program is named by
// ZX_INSTALLER.
#pragma once

#include "host/window_picture.h"
#include "installer/scratch_tree.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <string>

const char kNoHosts[] =
    "No applications have been found to support the plugin you have attempted to install.\n\n"
    "You must have installed Animora Professional or Framolt prior to installing this plugin.";
const char kMoveFailed[] =
    "There has been an internal error: the installer could not move files.\n\nThis may be "
    "caused by an invalid install path, or by attempting to install software when you do not "
    "have a sufficient permission level to do so. Please contact your system administrator to "
    "resolve this and run this installer again.";
// The uninstall entry the installer registers under the current user's key.
const char kUninstallKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zentrix 1 Plugin";

// The control that only page k shows, and the wizard's buttons.
const int kPageMarkers[] = {100, 125, 152, 107, 129, 133, 134, 135};
constexpr int kNext = 21, kPrevious = 22, kQuit = 23;

inline std::string Environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

inline std::string ShellFolder(int csidl)
{
    char path[MAX_PATH] = "";
    SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    return std::string(path) + "\\";
}

inline std::string WindowsFolder()
{
    char path[MAX_PATH] = "";
    GetWindowsDirectoryA(path, sizeof path);
    return std::string(path) + "\\";
}

inline std::string Text(HWND window)
{
    char text[4096] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

inline bool Exists(const std::string &path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

inline std::string Profile(const std::string &file, const char *key)
{
    char value[1024] = "";
    GetPrivateProfileStringA("PlugIn", key, "<none>", value, sizeof value, file.c_str());
    return value;
}

// One run of the installer program, watched from outside.
class InstallerRun
{
public:
    InstallerRun(const std::string &program, const std::string &folder,
                 const std::string &arguments = "")
    {
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        std::string command = "\"" + program + "\"" + (arguments.empty() ? "" : " " + arguments);
        started_ = CreateProcessA(program.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr,
                                  folder.c_str(), &startup, &process_);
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

    // The message box's text, after which it is answered (with OK unless told otherwise);
    // returns once the box has gone, so that what is looked for next is never this box still
    // closing.
    std::string AnswerMessage(int answer = IDOK)
    {
        const HWND box = MessageBoxWindow();
        if (!box)
            return "<no message>";
        const std::string text = Text(GetDlgItem(box, 0xFFFF));
        PostMessageA(box, WM_COMMAND, answer, 0);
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
    struct Search {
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
class FakeSystem : public ::testing::Test
{
protected:
    struct Host {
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
        ScratchTree::Remove(config_ + "Zentrix 1\\");
        RegDeleteKeyA(HKEY_CURRENT_USER, kUninstallKey);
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
        const std::string ini =
            (host.iniInWindowsFolder ? WindowsFolder() : config_) + host.iniFile;
        SHCreateDirectoryExA(nullptr, config_.c_str(), nullptr);
        WriteBytes(ini, std::string("[") + host.section +
                            "]\r\nApplicationPath=" + folder.substr(0, folder.size() - 1) +
                            "\r\nVersionNumber=" + host.version + "\r\nPatchLevel=" + host.patch +
                            "\r\n");
        return folder;
    }

    std::string config_, documents_, settings_;
    ScratchTree runFolder_;
};
