// Text kept in fixed buffers: every copy and append either fits whole or is refused, so a
// path is never cut short into another one.
#pragma once

#include <cstddef>

// Copies text into out (size characters including the terminator). False, with out
// emptied, when it does not fit.
bool CopyText(char *out, size_t size, const char *text);

// Appends count characters of text (all of it when count is -1) to the text already in out.
// False, with out left as it was, when the result would not fit.
bool AppendText(char *out, size_t size, const char *text, size_t count = static_cast<size_t>(-1));

// Appends a backslash unless the text is empty or already ends with one.
bool EndWithBackslash(char *out, size_t size);
