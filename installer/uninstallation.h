// Removing an installation: exactly the files the install record lists whose content is
// still what was placed, the files they replaced put back, the folders the installations
// made when nothing else is in them, the installer's copy and its entry in the list of
// installed programs. The user's settings and every file the user changed are kept.
#pragma once

#include "installation.h"

extern const char kUninstallQuestion[];

// Runs the uninstallation; true when nothing recorded is left (or nothing was recorded).
// A file that could not be removed or put back stays in the record, and the entry with it,
// so that a later uninstallation can finish; progress lines name each.
bool RunUninstallation(Installer &installer, ProgressSink &progress);

// The uninstallation as "install /UNINSTALL" runs it: after one question unless silent, with
// its log in the configuration folder. The exit code: 0 when everything is removed (or the
// user said no), 1 when something could not be.
int UninstallCommand(Installer &installer, bool silent);
