/*
 * Builds the table of system folders and expands %%NAME%% macros against it. ShellFolders fills
 * the folders once. ExpandMacros scans text for macro pairs and hands each name to ExpandName,
 * which looks first at the folder table and then at INSTALLPATH and WINDOWSVERSION, and it appends
 * the results within a fixed bound.
 */
#include "path_macros.h"

#include "bounded_text.h"
#include "host_detection.h"

#include <shlobj.h>

#include <cstdio>
#include <cstring>

namespace
{

// The longest macro name looked at; a longer one names nothing.
constexpr size_t kMacroNameLimit = 260;

// Empties out on any failure, so a folder is either complete with its subfolder or missing.
void ShellFolder(int csidl, const char *subfolder, char (&out)[MAX_PATH])
{
    out[0] = '\0';
    char path[MAX_PATH];
    if (FAILED(SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)) ||
        !CopyText(out, sizeof out, path) || !EndWithBackslash(out, sizeof out) ||
        !AppendText(out, sizeof out, subfolder))
        out[0] = '\0';
}

// A folder the system reports through a GetWindowsDirectory-style call.
void SystemFolder(UINT (WINAPI *query)(LPSTR, UINT), char (&out)[MAX_PATH])
{
    // When the buffer is too small the call returns the size it needs, counting the terminator, so
    // a length of sizeof out or more means the path did not fit.
    const UINT length = query(out, sizeof out);
    if (length == 0 || length >= sizeof out || !EndWithBackslash(out, sizeof out))
        out[0] = '\0';
}

void WindowsVersion(char (&out)[MAX_PATH])
{
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    if (!GetVersionExA(&version)) {
        out[0] = '\0';
        return;
    }
    std::snprintf(out, sizeof out, "%d.%d BUILD:%d PLATFORM:%d %s",
                  static_cast<int>(version.dwMajorVersion),
                  static_cast<int>(version.dwMinorVersion),
                  static_cast<int>(version.dwBuildNumber),
                  static_cast<int>(version.dwPlatformId), version.szCSDVersion);
}

// The expansion of one macro name (empty for a name not in the table).
void ExpandName(const MacroContext &context, const char *name, char (&out)[MAX_PATH])
{
    const InstallerFolders &folders = context.folders;
    const struct
    {
        const char *name;
        const char *folder;
    } folderMacros[] = {
        {"PROGRAMFILES", folders.programFiles}, {"WINDOWSFOLDER", folders.windows},
        {"SYSTEMFOLDER", folders.system},       {"CONFIGFOLDER", folders.config},
        {"DOCUMENTFOLDER", folders.documents},
    };
    out[0] = '\0';
    // Names match without regard to case, so %%programfiles%% works too.
    for (const auto &macro : folderMacros)
        if (_stricmp(name, macro.name) == 0) {
            CopyText(out, sizeof out, macro.folder);
            return;
        }
    if (_stricmp(name, "INSTALLPATH") == 0) {
        // When ChosenHostFolder fails the name expands to nothing, like an unknown one.
        if (!ChosenHostFolder(context, out))
            out[0] = '\0';
    } else if (_stricmp(name, "WINDOWSVERSION") == 0) {
        WindowsVersion(out);
    }
}

} // namespace

InstallerFolders ShellFolders()
{
    InstallerFolders folders;
    ShellFolder(CSIDL_PROGRAM_FILES, "", folders.programFiles);
    if (folders.programFiles[0] == '\0')
        CopyText(folders.programFiles, sizeof folders.programFiles, "C:\\Program Files\\");
    SystemFolder(GetWindowsDirectoryA, folders.windows);
    SystemFolder(GetSystemDirectoryA, folders.system);
    ShellFolder(CSIDL_APPDATA, "Quintrel\\", folders.config);
    ShellFolder(CSIDL_PERSONAL, "", folders.documents);
    return folders;
}

bool ExpandMacros(const MacroContext &context, const char *text, char *out, size_t size)
{
    // The output never exceeds kExpansionLimit characters, whatever size the caller offers; a zero
    // size is refused outright.
    const size_t limit = size < kExpansionLimit + 1 ? size : kExpansionLimit + 1;
    if (limit == 0)
        return false;
    out[0] = '\0';
    const char *at = text;
    while (*at) {
        const char *open = std::strstr(at, "%%");
        if (!open)
            break;
        // Text before the macro is copied unchanged; any overflow empties out and refuses the
        // whole expansion.
        if (!AppendText(out, limit, at, open - at)) {
            out[0] = '\0';
            return false;
        }
        const char *close = std::strstr(open + 2, "%%");
        if (!close) {
            at = open + 2; // an unclosed "%%" is dropped, the rest copied as it stands
            continue;
        }
        char name[kMacroNameLimit + 1] = "";
        char expansion[MAX_PATH] = "";
        const size_t nameLength = close - (open + 2);
        // An overlong name is skipped but still consumed, so it expands to nothing like an unknown
        // one. For example "a%%PROGRAMFILES%%b" becomes "a", then the program files folder, then
        // "b".
        if (nameLength <= kMacroNameLimit) {
            std::memcpy(name, open + 2, nameLength);
            name[nameLength] = '\0';
            ExpandName(context, name, expansion);
        }
        if (!AppendText(out, limit, expansion)) {
            out[0] = '\0';
            return false;
        }
        // Scanning resumes after the closing pair, so "%%%%" is an empty name that expands to
        // nothing.
        at = close + 2;
    }
    // Appends the text after the last macro.
    if (!AppendText(out, limit, at)) {
        out[0] = '\0';
        return false;
    }
    return true;
}

std::string Expanded(const MacroContext &context, const char *text)
{
    char out[kExpansionLimit + 1];
    return ExpandMacros(context, text, out, sizeof out) ? std::string(out) : std::string();
}
