// The install and uninstall logs: the progress list saved as a text file.
#pragma once

#include "progress_list.h"

#include <string>

// The local time as the C library's 24-character stamp: "Wed Jun 30 21:49:08 1993".
std::string LocalTimeStamp();

// Writes "InstallLog.txt" into the folder (a backslash added if missing; the current folder
// when it is empty): a heading naming the product, an empty line, then every line of the
// list. False when it cannot be written.
bool WriteInstallLog(const char *folder, const char *product, const ProgressList &progress);

// The same for an uninstallation: "UninstallLog.txt", headed "Uninstallation log for ...".
bool WriteUninstallLog(const char *folder, const char *product, const ProgressList &progress);
