// Whether an archive entry's name may become a file in the install folder: the archive's
// entries all lie at its top level, so a name is one plain file name.
#pragma once

#include <cstddef>

// The longest entry name kept, in characters.
constexpr size_t kEntryNameLimit = 259;

// False for an empty name, "." or "..", a name holding a folder separator ("\" or "/"),
// a drive (":"), a control character, a name ending in a dot or a space (the file system
// would drop them), and a device name such as "CON" or "LPT1.txt", which opens a device
// rather than a file in the folder.
bool IsPlainFileName(const char *name);
