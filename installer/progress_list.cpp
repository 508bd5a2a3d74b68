#include "progress_list.h"

#include <cstdarg>
#include <cstdio>

void ProgressSink::Tell(const char *text)
{
    MessageBoxA(Owner(), text, "Message", MB_OK | MB_ICONINFORMATION);
    AddLine(text);
}

void AddProgressLine(ProgressSink &sink, const char *format, ...)
{
    char line[2048];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    sink.AddLine(line);
}
