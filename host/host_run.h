// One run of the host: load the plug-in, prepare its configuration, run its dialog with
// every host service, and write the document it commits. Returns the exit code.
#pragma once

#include "host/command_line.h"

enum ExitCode {
    kExitDone = 0,
    kExitBuildFailed = 1,
    kExitUsage = 2,
    kExitNoPlugin = 3,
    kExitSoakGrew = 4,
    kExitMonkeyFailed = 5,     // a crash or a hang while the monkey worked the dialog
    kExitSettingOutOfRange = 6 // the monkey's settings file holds a value its control refuses
};

int RunHost(const HostOptions &options);
