// The installer's command line: nothing for the wizard; "/S" to install without it (with
// "/HOST=Animora" or "/HOST=Framolt" to name the application); "/UNINSTALL" to remove the
// installation, with "/S" without asking. Words are compared without regard to case.
#pragma once

#include "path_macros.h"

struct CommandLine
{
    bool understood = true;
    bool silent = false;
    bool uninstall = false;
    HostChoice host = HostChoice::None; // named by /HOST=
};

CommandLine ParseCommandLine(const char *text);

// The exit codes of the runs without the wizard.
enum ExitCode
{
    kExitDone = 0,   // installed, or removed
    kExitFailed = 1, // the installation failed (and was put back), or something
                     // could not be removed
    kExitBadCommandLine = 2,
    kExitNoHost = 3, // no application found, or not the one named
};

// What a command line that was not understood is told (the text given in place of %s).
extern const char kBadCommandLineMessage[];
