// The installation itself: the settings folders, unpacking the archive into the host's
// program folder, moving each file where it belongs, seeding the plug-in's settings with the
// samples' paths, every step a line of the progress list.
#pragma once

#include "path_macros.h"
#include "payload.h"
#include "progress_list.h"

extern const char kProductName[];     // "Zentrix 1 Plugin", as the progress list names it
extern const char kFolderList[];      // made after unpacking
extern const char kMoveList[];        // where each unpacked file goes
extern const char kSettingsFile[];    // the plug-in's settings file (with macros)
extern const char kSettingsSection[];
extern const char kProfileItems[];    // the samples' paths seeded into it
extern const char kMoveFailedMessage[];
extern const char kProfileFailedMessage[];

// Makes the plug-in's settings folder and its list folder, and brings a settings file over
// from the Windows folder when it is newer than the per-user one (or there is none).
void PrepareSettingsFolders(const MacroContext &context);

// The install folder (INSTALLPATH with a final backslash); empty when no host is chosen.
std::string InstallFolder(const MacroContext &context);

// Runs the installation into the chosen host's folder: true when the files are in place.
// A failure has been told to the user (and added to the list) when it returns false.
bool RunInstallation(const MacroContext &context, HMODULE module, const PayloadSeal &seal,
                     ProgressSink &progress);

// The two lines "Close" adds at the end.
void AddClosingLines(ProgressSink &progress);
