// Which host applications are installed, and where: each host keeps an INI file, in the
// user's application data or in the Windows folder, naming its program folder and version.
#pragma once

#include "path_macros.h"

struct HostProfile
{
    HostChoice choice;
    int button;               // its radio button on the wizard's host page
    const char *title;        // that button's text
    const char *iniFiles[2];  // tried in this order (with macros)
    const char *section;
    const char *programFile;
    int versionNumber;        // VersionNumber must be exactly this
    int minimumPatchLevel;    // PatchLevel at least this
};

extern const HostProfile kHostProfiles[2];

// The program folder an INI file names: the file must exist and its ApplicationPath be at
// least 3 characters long; out receives it ending with a backslash. False when the file,
// the key or room for the folder in out is missing.
bool HostFolder(const MacroContext &context, const char *iniFile, const char *section,
                char (&out)[MAX_PATH]);

// Whether an INI file shows a qualifying installation: its program folder holds the program
// file, VersionNumber is the required version and PatchLevel at least the minimum.
bool HostInstalled(const MacroContext &context, const char *iniFile, const char *section,
                   const char *programFile, int versionNumber, int minimumPatchLevel);

// Whether either of the host's INI files shows a qualifying installation.
bool HostQualifies(const MacroContext &context, const HostProfile &host);

// The program folder of the chosen host from its first INI file, failing that its second
// (the version is not tested again). False when no host is chosen or neither file names one.
bool ChosenHostFolder(const MacroContext &context, char (&out)[MAX_PATH]);
