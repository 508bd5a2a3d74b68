/*
 * Rejects archive entry names that could not become one file in the install folder, checking the
 * length, each character, the last character and then the reserved device names.
 */
#include "entry_name.h"

#include <cstring>
#include <string.h>

namespace
{

bool IsDeviceName(const char *name)
{
    // The part before the first dot, without trailing spaces, names the device.
    size_t base = std::strcspn(name, ".");
    // Spaces before the dot are dropped, so "CON .txt" also counts as CON.
    while (base > 0 && name[base - 1] == ' ')
        base--;
    static const char *const devices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char *device : devices)
        if (base == std::strlen(device) && _strnicmp(name, device, base) == 0)
            return true;
    // COM and LPT need exactly one digit from 1 to 9: COM1.log is a device, while COM0 and COM10
    // are not.
    return base == 4 &&
           (_strnicmp(name, "COM", 3) == 0 || _strnicmp(name, "LPT", 3) == 0) &&
           name[3] >= '1' && name[3] <= '9';
}

} // namespace

bool IsPlainFileName(const char *name)
{
    const size_t length = std::strlen(name);
    if (length == 0 || length > kEntryNameLimit)
        return false;
    for (const char *at = name; *at; at++)
        if (*at == '\\' || *at == '/' || *at == ':' || static_cast<unsigned char>(*at) < 0x20)
            return false;
    // "." and ".." end in a dot too.
    if (name[length - 1] == '.' || name[length - 1] == ' ')
        return false;
    return !IsDeviceName(name);
}
