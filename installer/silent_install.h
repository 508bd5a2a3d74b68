// The installer's silent face, "install /S": the wizard's installation without a window.
// The host is the one the wizard would preselect, or the one the command line names; the
// licence is taken as accepted; every message the wizard would show becomes a line of the
// same install log.
#pragma once

#include "command_line.h"
#include "installation.h"

// Runs the installation and returns its exit code: kExitDone, kExitFailed (everything put
// back as it was), or kExitNoHost (no application, or not the one named, is installed).
int SilentInstall(Installer &installer, HostChoice named);

// A command line that was not understood: told in a message box, or with /S written to the
// install log of the current folder. Returns kExitBadCommandLine.
int RefuseCommandLine(const CommandLine &command, const char *text);
