/*
 * Reports the installer's steps to a ProgressSink. Tell shows a message box owned by Owner() and
 * then keeps the same text as a line. AddProgressLine formats a line, and LastErrorText turns the
 * thread's last error into words.
 */
#include "progress_list.h"

#include <cstdarg>
#include <cstdio>

void ProgressSink::Tell(const char *text)
{
    Show(text);
    AddLine(text);
}

void ProgressSink::Show(const char *text)
{
    MessageBoxA(Owner(), text, "Message", MB_OK | MB_ICONINFORMATION);
}

void AddProgressLine(ProgressSink &sink, const char *format, ...)
{
    char line[2048];
    va_list arguments;
    va_start(arguments, format);
    // vsnprintf always ends the buffer with a terminator, so a longer line is cut at 2047
    // characters instead of running past the buffer.
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    sink.AddLine(line);
}

std::string LastErrorText()
{
    // Read before anything else runs, since any later system call may replace the thread's last
    // error.
    const DWORD error = GetLastError();
    char text[512] = "";
    if (!FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                        0, text, sizeof text, nullptr))
        return "error " + std::to_string(error);
    std::string words = text;
    // FormatMessageA ends its text with a line break, which is trimmed here along with any spaces
    // before it.
    while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == ' '))
        words.pop_back();
    return words;
}
