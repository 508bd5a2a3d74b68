// A fresh, empty folder under the temporary folder, made the configuration folder for its
// lifetime, so that a user's own settings are never touched and no other test's files reach
// it; removed with everything in it after. Folders nest: when one ends, the folder that was
// the configuration folder before it is again.
#pragma once

#include "config/config_folders.h"

#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>

class ScratchConfigurationFolder
{
public:
    ScratchConfigurationFolder();
    ~ScratchConfigurationFolder();
    ScratchConfigurationFolder(const ScratchConfigurationFolder &) = delete;
    ScratchConfigurationFolder &operator=(const ScratchConfigurationFolder &) = delete;

    const std::string &path() const { return path_; }
    std::string File(const char *name) const { return path_ + name; }

    // The configuration folder the tests have set now; empty: the user's own.
    static std::string &Current()
    {
        static std::string current;
        return current;
    }

private:
    static void Remove(const std::string &folder);

    std::string path_;
    std::string previous_;
};

// The user's own configuration folder, as the plug-in finds it in a host, for the guard's
// lifetime.
class UsersConfigurationFolder
{
public:
    UsersConfigurationFolder() : previous_(ScratchConfigurationFolder::Current())
    {
        Use(std::string());
    }
    ~UsersConfigurationFolder() { Use(previous_); }
    UsersConfigurationFolder(const UsersConfigurationFolder &) = delete;
    UsersConfigurationFolder &operator=(const UsersConfigurationFolder &) = delete;

    static void Use(const std::string &folder)
    {
        ScratchConfigurationFolder::Current() = folder;
        OverrideConfigurationFolder(folder);
    }

private:
    std::string previous_;
};

// A name no folder has yet: the process id alone is not enough, since Wine hands a finished
// process's id to the next one, and a folder some earlier process failed to remove must not
// be taken over with its files.
inline ScratchConfigurationFolder::ScratchConfigurationFolder()
    : previous_(Current())
{
    char temp[MAX_PATH];
    GetTempPathA(sizeof(temp), temp);
    static unsigned made = 0;
    const std::string stem = std::string(temp) + "zxconfig" + std::to_string(GetCurrentProcessId()) +
                             "-" + std::to_string(GetTickCount()) + "-";
    do
        path_ = stem + std::to_string(made++) + "\\";
    while (!CreateDirectoryA(path_.c_str(), nullptr) && GetLastError() == ERROR_ALREADY_EXISTS);
    UsersConfigurationFolder::Use(path_);
}

inline ScratchConfigurationFolder::~ScratchConfigurationFolder()
{
    UsersConfigurationFolder::Use(previous_);
    Remove(path_);
}

inline void ScratchConfigurationFolder::Remove(const std::string &folder)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = folder + found.cFileName;
            if (!lstrcmpA(found.cFileName, ".") || !lstrcmpA(found.cFileName, ".."))
                continue;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                Remove(name + "\\");
            else
                DeleteFileA(name.c_str());
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}

// Writes text into a file as it stands (binary, so the test decides every byte).
inline void WriteTextFile(const std::string &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadTextFile(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}
