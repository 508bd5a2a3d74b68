#include "folders.h"

#include "bounded_text.h"

#include <windows.h>

#include <cstring>

bool MakeFolderPath(const char *path)
{
    char folder[MAX_PATH];
    if (!CopyText(folder, sizeof folder, path))
        return false;
    // Each separator after the first character ends a level: "C:\", then "C:\A", "C:\A\B".
    for (char *at = folder + 1; *at; at++) {
        if (*at != '\\' && *at != '/')
            continue;
        const char separator = *at;
        *at = '\0';
        if (at[-1] != ':')
            CreateDirectoryA(folder, nullptr);
        *at = separator;
    }
    CreateDirectoryA(folder, nullptr);
    const DWORD attributes = GetFileAttributesA(folder);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}
