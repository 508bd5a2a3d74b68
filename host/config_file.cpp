/*
 * Finds and edits the plug-in's INI file in the user's application-data folder, always in its
 * PlugIn section. EditConfigFile applies --fresh and the settings before a run. ConfigSnapshot
 * keeps the file's bytes so that Restore can write them back afterwards, or delete the file if it
 * did not exist before. ReadConfigSection and ReadConfigValue read the section through the profile
 * API. The profile API caches what it writes, so that cache is flushed before the file is read or
 * replaced by other means.
 */
#include "host/config_file.h"

#include <windows.h>

#include <shlobj.h>

std::string ConfigFilePath()
{
    char folder[MAX_PATH];
    // CSIDL_FLAG_CREATE creates the application-data folder if it is missing. An empty result
    // tells the caller that no path could be had.
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr,
                                SHGFP_TYPE_CURRENT, folder)))
        return std::string();
    const std::string quintrel = std::string(folder) + "\\Quintrel";
    if (!CreateDirectoryA(quintrel.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        return std::string();
    return quintrel + "\\ZXFXPLG1.INI";
}

bool EditConfigFile(bool fresh, const std::vector<std::pair<std::string, std::string>> &settings,
                    std::string &error)
{
    // With nothing to do, the folder is neither looked up nor created.
    if (!fresh && settings.empty())
        return true;
    const std::string path = ConfigFilePath();
    if (path.empty()) {
        error = "cannot find or create the configuration folder";
        return false;
    }
    // A file that is already missing counts as deleted.
    if (fresh && !DeleteFileA(path.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) {
        error = "cannot delete " + path;
        return false;
    }
    for (const auto &setting : settings) {
        // Keys are written in order, so a repeated key ends with its last value.
        if (!WritePrivateProfileStringA("PlugIn", setting.first.c_str(), setting.second.c_str(),
                                        path.c_str())) {
            error = "cannot write " + setting.first + " into " + path;
            return false;
        }
    }
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str()); // flush the cache
    return true;
}

ConfigSnapshot::ConfigSnapshot(const std::string &path) : path_(path)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    // existed_ is set only when the file opens for reading; Restore deletes the file when it was
    // not.
    existed_ = true;
    char buffer[4096];
    DWORD read = 0;
    // ReadFile succeeds with 0 bytes read at the end of the file, which ends the loop.
    while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0)
        bytes_.append(buffer, read);
    CloseHandle(file);
}

void ConfigSnapshot::Restore() const
{
    if (path_.empty())
        return;
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, path_.c_str()); // drop the cache
    if (!existed_) {
        DeleteFileA(path_.c_str());
        return;
    }
    // CREATE_ALWAYS truncates whatever the run wrote before the saved bytes go back.
    HANDLE file = CreateFileA(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, bytes_.data(), static_cast<DWORD>(bytes_.size()), &written, nullptr);
    CloseHandle(file);
}

std::vector<std::pair<std::string, std::string>> ReadConfigSection(const std::string &path)
{
    std::vector<std::pair<std::string, std::string>> entries;
    std::string buffer(65536, '\0');
    // The section comes back as "key=value" strings, each ending in '\0'. A section longer than 64
    // KiB comes back cut short.
    const DWORD length = GetPrivateProfileSectionA("PlugIn", &buffer[0],
                                                   static_cast<DWORD>(buffer.size()), path.c_str());
    for (size_t at = 0; at < length;) {
        const std::string line = buffer.c_str() + at;
        at += line.size() + 1;
        const size_t equals = line.find('=');
        // Skips comment lines and lines without '='.
        if (line.empty() || equals == std::string::npos || line[0] == ';')
            continue;
        entries.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }
    return entries;
}

std::string ReadConfigValue(const std::string &path, const std::string &key,
                            const std::string &fallback)
{
    char value[1024];
    // Values are read up to 1023 characters; a missing key gives fallback.
    GetPrivateProfileStringA("PlugIn", key.c_str(), fallback.c_str(), value, sizeof(value),
                             path.c_str());
    return value;
}
