// Status texts and the progress of each phase, shown on the console's error stream so that
// the output of a scripted run stays clean: on a terminal one bar redrawn in place, else a
// line at each tenth of the work, nothing at all when quiet.
#pragma once

#include <string>

enum class ConsoleMode { Terminal, Lines, Quiet };

// Chosen once, before the plug-in runs; the default looks at the error stream.
void SetConsoleMode(ConsoleMode mode);
ConsoleMode DefaultConsoleMode();

// A status equal to the one shown last is not repeated.
void ShowStatus(const std::string &text);
// (0, 0) clears the bar.
void ShowProgress(int position, int total);
