// Files and folders the installer makes under names of its own choosing (staged copies,
// unpacked entries, the folder an archive is unpacked into): each is made only where its name
// is free, so that nothing another program placed there first, a file or a link to one, is
// ever opened and written through.
#pragma once

#include <windows.h>

#include <string>

// The folder with a final backslash added if missing.
std::string WithBackslash(std::string folder);

// Creates a new, empty file in the folder for writing, under the first free name of the
// system's temporary-name pattern (prefix, a number from 1, ".tmp"); share is the sharing
// the handle allows. INVALID_HANDLE_VALUE, and path emptied, when no file could be made;
// otherwise path names the file, which the caller closes and, if it keeps nothing, deletes.
HANDLE CreateNewFile(const std::string &folder, const char *prefix, std::string *path,
                     DWORD share = 0);

// Makes a new folder in the parent under the first free name of the same pattern; false,
// with path emptied, when none could be made. path ends with a backslash.
bool CreateNewFolder(const std::string &parent, const char *prefix, std::string *path);

// Renames a file to the first free name of the pattern in the folder (a move to another
// drive when flags hold MOVEFILE_COPY_ALLOWED); no file there is ever replaced. False, with
// path emptied, when it could not be moved.
bool MoveToNewName(const std::string &file, const std::string &folder, const char *prefix,
                   std::string *path, DWORD flags = 0);

// Copies a file (its bytes, attributes and times) to the first free name of the pattern in
// the folder; false, with path emptied, when it could not be copied.
bool CopyToNewName(const std::string &file, const std::string &folder, const char *prefix,
                   std::string *path);
