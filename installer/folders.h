// Folders the installer makes: every level of a path that is missing, an existing folder
// being no error.
#pragma once

// Makes every missing folder along the path (with or without a final backslash), one level
// at a time. True when the whole path is a folder afterwards.
bool MakeFolderPath(const char *path);
