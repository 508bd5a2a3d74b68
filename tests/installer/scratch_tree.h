// A fresh folder tree under the temporary folder for one test, removed with everything in
// it afterwards, ways to look at files and registry values, and a progress list that
// records what would be told to the user.
#pragma once

#include "progress_list.h"

#include <windows.h>

#include <shlobj.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

class ScratchTree
{
public:
    ScratchTree()
    {
        static int made = 0;
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        path_ = std::string(temp) + "zxinst" + std::to_string(GetCurrentProcessId()) + "-" +
                std::to_string(++made) + "\\";
        CreateDirectoryA(path_.c_str(), nullptr);
    }
    ~ScratchTree() { Remove(path_); }
    ScratchTree(const ScratchTree &) = delete;
    ScratchTree &operator=(const ScratchTree &) = delete;

    // The tree's root, ending with a backslash.
    const std::string &path() const { return path_; }

    // A folder of the tree (made with its parents), ending with a backslash.
    std::string Folder(const std::string &relative) const
    {
        const std::string folder = path_ + relative + "\\";
        SHCreateDirectoryExA(nullptr, folder.c_str(), nullptr);
        return folder;
    }

    // Removes a folder with everything in it.
    static void Remove(const std::string &folder)
    {
        WIN32_FIND_DATAA found;
        const HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::string name = found.cFileName;
                if (name == "." || name == "..")
                    continue;
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    Remove(folder + name + "\\");
                else
                    DeleteFileA((folder + name).c_str());
            } while (FindNextFileA(search, &found));
            FindClose(search);
        }
        RemoveDirectoryA(folder.c_str());
    }

private:
    std::string path_;
};

inline void WriteBytes(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The file's bytes; "<missing>" when it cannot be read.
inline std::string ReadBytes(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return "<missing>";
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// A text file as lines end in it after the C library's text mode: without carriage returns.
inline std::string ReadText(const std::string &path)
{
    std::string text = ReadBytes(path);
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

// The names of the files and folders in a folder, sorted.
inline std::vector<std::string> Names(const std::string &folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            if (name != "." && name != "..")
                names.push_back(name);
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Every file (with its bytes) and folder ("<folder>") under a folder, by relative path.
inline std::map<std::string, std::string> Snapshot(const std::string &folder)
{
    std::map<std::string, std::string> found;
    for (const std::string &name : Names(folder)) {
        const std::string path = folder + name;
        if (GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY) {
            found[name + "\\"] = "<folder>";
            for (const auto &inner : Snapshot(path + "\\"))
                found[name + "\\" + inner.first] = inner.second;
        } else {
            found[name] = ReadBytes(path);
        }
    }
    return found;
}

// The differences between two snapshots: each path added, removed or changed.
inline std::vector<std::string> Changes(const std::map<std::string, std::string> &before,
                                        const std::map<std::string, std::string> &after)
{
    std::vector<std::string> changes;
    for (const auto &entry : before) {
        const auto now = after.find(entry.first);
        if (now == after.end())
            changes.push_back("removed " + entry.first);
        else if (now->second != entry.second)
            changes.push_back("changed " + entry.first);
    }
    for (const auto &entry : after)
        if (!before.count(entry.first))
            changes.push_back("added " + entry.first);
    return changes;
}

// A text value of a key under HKEY_CURRENT_USER; "<none>" when there is none.
inline std::string RegistryText(const std::string &key, const char *name)
{
    char value[1024] = "";
    DWORD size = sizeof value;
    if (RegGetValueA(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &size) !=
        ERROR_SUCCESS)
        return "<none>";
    return value;
}

class RecordingProgress : public ProgressList
{
public:
    void Tell(const char *text) override
    {
        told.emplace_back(text);
        AddLine(text);
    }
    void Show(const char *text) override { told.emplace_back(text); }
    bool Has(const std::string &line) const
    {
        return std::find(lines().begin(), lines().end(), line) != lines().end();
    }
    std::string All() const
    {
        std::string all;
        for (const std::string &line : lines())
            all += line + "|";
        return all;
    }
    std::vector<std::string> told;
};
