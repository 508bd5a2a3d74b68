// Folders the installer makes: every level of a path that is missing, an existing folder
// being no error; and what it makes, it can take away again when nothing else is in it.
#pragma once

#include <string>
#include <vector>

// Makes every missing folder along the path (with or without a final backslash), one level
// at a time, adding each folder it made to made (when given) in the order made. True when
// the whole path is a folder afterwards.
bool MakeFolderPath(const char *path, std::vector<std::string> *made = nullptr);

// Whether the path names a file (not a folder).
bool IsFile(const char *path);

// Whether a path names a place on its own: a drive and its root ("C:\...") or a network
// share ("\\server\share..."), not a path the current folder would complete.
bool IsAbsolutePath(const char *path);

// Removes each folder of the list that is empty, the last made first; the folders that could
// not be removed are returned.
std::vector<std::string> RemoveEmptyFolders(const std::vector<std::string> &folders);
