/*
 * Writes the progress list to a log file in a given folder under a heading line, and gives the
 * time stamp the progress lines carry.
 */
#include "install_log.h"

#include "bounded_text.h"

#include <cstdio>
#include <ctime>

namespace
{

bool WriteLog(const char *folder, const char *name, const char *heading, const char *product,
              const ProgressList &progress)
{
    char path[MAX_PATH];
    // The path is built in a MAX_PATH buffer; a folder and name that do not fit give false before
    // any file is opened.
    if (!CopyText(path, sizeof path, folder) || !EndWithBackslash(path, sizeof path) ||
        !AppendText(path, sizeof path, name))
        return false;
    FILE *log = std::fopen(path, "w");
    if (!log)
        return false;
    std::fprintf(log, "%s %s\n\n", heading, product);
    for (const std::string &line : progress.lines())
        std::fprintf(log, "%s\n", line.c_str());
    // fclose reports a write that failed while flushing, so its result is the answer.
    return std::fclose(log) == 0;
}

} // namespace

std::string LocalTimeStamp()
{
    const std::time_t now = std::time(nullptr);
    const char *stamp = std::ctime(&now);
    // ctime's text has a newline after its 24 characters, which is cut off; without a stamp, 24
    // spaces keep the width.
    return stamp ? std::string(stamp, 24) : std::string(24, ' ');
}

bool WriteInstallLog(const char *folder, const char *product, const ProgressList &progress)
{
    return WriteLog(folder, "InstallLog.txt", "Installation log for", product, progress);
}

bool WriteUninstallLog(const char *folder, const char *product, const ProgressList &progress)
{
    return WriteLog(folder, "UninstallLog.txt", "Uninstallation log for", product, progress);
}
