/*
 * Makes missing folders along a path one level at a time, noting those it created so that
 * RemoveEmptyFolders can take them away again, last made first.
 */
#include "folders.h"

#include "bounded_text.h"

#include <windows.h>

bool MakeFolderPath(const char *path, std::vector<std::string> *made)
{
    char folder[MAX_PATH];
    if (!CopyText(folder, sizeof folder, path))
        return false;
    const auto make = [&] {
        // Only folders this call created are noted: CreateDirectoryA fails on one already there.
        if (CreateDirectoryA(folder, nullptr) && made)
            made->push_back(folder);
    };
    // Each separator after the first character ends a level: "C:\", then "C:\A", "C:\A\B".
    for (char *at = folder + 1; *at; at++) {
        if (*at != '\\' && *at != '/')
            continue;
        const char separator = *at;
        *at = '\0';
        if (at[-1] != ':')
            make();
        *at = separator;
    }
    // Makes the last level, which has no separator after it unless the path ends with one.
    make();
    const DWORD attributes = GetFileAttributesA(folder);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFile(const char *path)
{
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsAbsolutePath(const char *path)
{
    return (path[0] && path[1] == ':' && path[2] == '\\') || (path[0] == '\\' && path[1] == '\\');
}

std::vector<std::string> RemoveEmptyFolders(const std::vector<std::string> &folders)
{
    std::vector<std::string> kept;
    // Walks backwards, so inner folders go before the folders holding them; a folder already gone
    // is not kept.
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder)
        if (!RemoveDirectoryA(folder->c_str()) &&
            GetFileAttributesA(folder->c_str()) != INVALID_FILE_ATTRIBUTES)
            kept.insert(kept.begin(), *folder);
    return kept;
}
