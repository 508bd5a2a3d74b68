/*
 * Bounded copying and appending for C strings: CopyText and EndWithBackslash both go through
 * AppendText, which holds the one size check.
 */
#include "bounded_text.h"

#include <cstring>

bool CopyText(char *out, size_t size, const char *text)
{
    if (size == 0)
        return false;
    out[0] = '\0';
    return AppendText(out, size, text);
}

bool AppendText(char *out, size_t size, const char *text, size_t count)
{
    const size_t used = std::strlen(out);
    const size_t added = count == static_cast<size_t>(-1) ? std::strlen(text) : count;
    // Room is kept for the terminator: 5 characters used plus 3 added in a size of 8 is refused.
    if (used + added >= size)
        return false;
    std::memcpy(out + used, text, added);
    out[used + added] = '\0';
    return true;
}

bool EndWithBackslash(char *out, size_t size)
{
    const size_t used = std::strlen(out);
    if (used == 0 || out[used - 1] == '\\')
        return true;
    return AppendText(out, size, "\\");
}
