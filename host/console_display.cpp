/*
 * Writes statuses and progress to stderr in the mode set by SetConsoleMode; a bar on screen is
 * wiped before any status line, and each new status restarts the tenth count so every phase
 * reports its own tenths.
 */
#include "host/console_display.h"

#include <io.h>

#include <cstdio>

namespace
{

constexpr int kBarWidth = 40;
ConsoleMode g_mode = ConsoleMode::Lines;
bool g_barShown = false;
std::string g_lastStatus;
int g_lastTenth = 0; // the last tenth of the current phase reported as a line

void ClearBar()
{
    // Overwrites the bar and its counts, up to kBarWidth + 24 columns, with spaces and returns the
    // cursor to the line's start.
    if (g_barShown)
        std::fprintf(stderr, "\r%*s\r", kBarWidth + 24, "");
    g_barShown = false;
}

} // namespace

void SetConsoleMode(ConsoleMode mode)
{
    g_mode = mode;
}

ConsoleMode DefaultConsoleMode()
{
    return _isatty(_fileno(stderr)) ? ConsoleMode::Terminal : ConsoleMode::Lines;
}

void ShowStatus(const std::string &text)
{
    if (g_mode == ConsoleMode::Quiet || text == g_lastStatus)
        return;
    g_lastStatus = text;
    g_lastTenth = 0;
    ClearBar();
    std::fprintf(stderr, "%s\n", text.c_str());
}

void ShowProgress(int position, int total)
{
    if (g_mode == ConsoleMode::Quiet)
        return;
    if (total <= 0) {
        ClearBar();
        g_lastTenth = 0;
        return;
    }
    // The bar and tenths use the position clamped into 0..total, but the bar prints the raw
    // position.
    const int clamped = position < 0 ? 0 : position > total ? total : position;
    if (g_mode == ConsoleMode::Lines) {
        // A log that captures the stream gets a line at each tenth, not every redraw.
        const int tenth = static_cast<int>(static_cast<long long>(clamped) * 10 / total);
        if (tenth > g_lastTenth) {
            g_lastTenth = tenth;
            std::fprintf(stderr, "%d%% (%d/%d)\n", tenth * 10, clamped, total);
        }
        return;
    }
    // 37 of 120 fills 12 of the 40 cells.
    const int filled = static_cast<int>(static_cast<long long>(clamped) * kBarWidth / total);
    std::fprintf(stderr, "\r[%s%*s] %d/%d", std::string(filled, '#').c_str(), kBarWidth - filled,
                 "", position, total);
    std::fflush(stderr);
    g_barShown = true;
}
