/*
 * Keeps the installation's entry among the installed programs, under the current user's registry.
 * RegisterUninstall writes the display values and the removal commands through a RegistryKey,
 * which closes its handle when it leaves scope. UninstallRegistered tests whether the key exists,
 * and UnregisterUninstall deletes it.
 */
#include "uninstall_entry.h"

#include "payload.h"

#include <windows.h>

const char kUninstallKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zentrix 1 Plugin";
const char kProductVersion[] = "2.0a";

namespace
{

// An open registry key, closed when it goes out of scope.
class RegistryKey
{
public:
    explicit RegistryKey(const std::string &key)
    {
        // Creates the key, or opens it when it exists, with only the right to set values. On
        // failure key_ is null, and every Set then returns false without calling the registry.
        if (RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                            &key_, nullptr) != ERROR_SUCCESS)
            key_ = nullptr;
    }
    ~RegistryKey()
    {
        if (key_)
            RegCloseKey(key_);
    }
    RegistryKey(const RegistryKey &) = delete;
    RegistryKey &operator=(const RegistryKey &) = delete;

    bool Set(const char *name, const std::string &text)
    {
        // The size counts the terminating zero, which a REG_SZ value stores with its text; for
        // kProductVersion's four characters it is 5 bytes.
        return key_ &&
               RegSetValueExA(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE *>(text.c_str()),
                              static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
    }
    bool Set(const char *name, DWORD number)
    {
        return key_ &&
               RegSetValueExA(key_, name, 0, REG_DWORD, reinterpret_cast<const BYTE *>(&number),
                              sizeof number) == ERROR_SUCCESS;
    }

private:
    HKEY key_ = nullptr;
};

} // namespace

bool RegisterUninstall(const std::string &key, const std::string &uninstaller)
{
    RegistryKey entry(key);
    // The quotes keep a path with spaces as one program name: C:\My Files\setup.exe gives "C:\My
    // Files\setup.exe" /UNINSTALL, and the quiet command adds " /S" after that.
    const std::string command = "\"" + uninstaller + "\" /UNINSTALL";
    // The && chain stops at the first value that fails. The values after it are not written, and
    // the result is false.
    return entry.Set("DisplayName", "Zentrix 1 Plugin") && entry.Set("Publisher", "Quintrel") &&
           entry.Set("DisplayVersion", kProductVersion) &&
           entry.Set("URLInfoAbout", kMakerAddress) && entry.Set("DisplayIcon", uninstaller) &&
           entry.Set("UninstallString", command) &&
           entry.Set("QuietUninstallString", command + " /S") && entry.Set("NoModify", 1) &&
           entry.Set("NoRepair", 1);
}

bool UninstallRegistered(const std::string &key)
{
    HKEY entry;
    // The key is opened for reading only to learn whether it exists, and the handle is closed at
    // once.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &entry) != ERROR_SUCCESS)
        return false;
    RegCloseKey(entry);
    return true;
}

bool UnregisterUninstall(const std::string &key)
{
    const LONG result = RegDeleteKeyA(HKEY_CURRENT_USER, key.c_str());
    // A key that is already absent counts as removed, so repeating the removal still returns true.
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
}
