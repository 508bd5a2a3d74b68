/*
 * Makes files and folders, and moves or copies files, under the first free name of the
 * GetTempFileName pattern. FirstFreeName hands each numbered name to a callback whose own create,
 * move or copy refuses an existing name, so whether a name is free is decided by that call and not
 * by a separate check.
 */
#include "new_file.h"

#include <functional>

namespace
{

// The most names tried: the system's pattern holds a 16-bit number.
constexpr UINT kLastNumber = 0xFFFF;

bool NameTaken(const char *path)
{
    // Read before GetFileAttributesA, which may overwrite the last error.
    const DWORD error = GetLastError();
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ||
           (error == ERROR_ACCESS_DENIED && GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES);
}

// Tries make(name) on each name of the pattern in turn until it succeeds, or fails for
// another reason than a taken name.
bool FirstFreeName(const std::string &folder, const char *prefix, std::string *path,
                   const std::function<bool(const char *)> &make)
{
    path->clear();
    if (folder.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    for (UINT number = 1; number <= kLastNumber; number++) {
        char name[MAX_PATH];
        // With a nonzero number GetTempFileNameA only builds the name, with the number in hex, and
        // creates nothing.
        if (!GetTempFileNameA(folder.c_str(), prefix, number, name))
            return false;
        if (make(name)) {
            *path = name;
            return true;
        }
        if (!NameTaken(name))
            return false;
    }
    return false;
}

} // namespace

std::string WithBackslash(std::string folder)
{
    if (!folder.empty() && folder.back() != '\\')
        folder += '\\';
    return folder;
}

HANDLE CreateNewFile(const std::string &folder, const char *prefix, std::string *path, DWORD share)
{
    HANDLE file = INVALID_HANDLE_VALUE;
    // The lambda keeps the handle it opened, since FirstFreeName reports only success.
    FirstFreeName(folder, prefix, path, [&](const char *name) {
        file = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, share, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        return file != INVALID_HANDLE_VALUE;
    });
    return file;
}

bool CreateNewFolder(const std::string &parent, const char *prefix, std::string *path)
{
    if (!FirstFreeName(parent, prefix, path,
                       [](const char *name) { return CreateDirectoryA(name, nullptr) != 0; }))
        return false;
    *path = WithBackslash(*path);
    return true;
}

bool MoveToNewName(const std::string &file, const std::string &folder, const char *prefix,
                   std::string *path, DWORD flags)
{
    return FirstFreeName(folder, prefix, path, [&](const char *name) {
        // The replace flag is cleared so that an occupied name fails as taken instead of being
        // overwritten.
        return MoveFileExA(file.c_str(), name, flags & ~MOVEFILE_REPLACE_EXISTING) != 0;
    });
}

bool CopyToNewName(const std::string &file, const std::string &folder, const char *prefix,
                   std::string *path)
{
    return FirstFreeName(folder, prefix, path, [&](const char *name) {
        return CopyFileA(file.c_str(), name, TRUE) != 0;
    });
}
