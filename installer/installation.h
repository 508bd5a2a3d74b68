// The installation itself, the one sequence behind both faces of the installer (the wizard
// and the silent run): the settings folders, the hosts and the licence at the start; then
// unpacking the archive into a folder of the run's own, moving each file where it belongs,
// seeding the plug-in's settings with the samples' paths, and recording what was placed for
// the uninstallation, every step a line of the progress list.
#pragma once

#include "path_macros.h"
#include "payload.h"
#include "progress_list.h"

#include <string>
#include <vector>

extern const char kProductName[];     // "Zentrix 1 Plugin", as the progress list names it
extern const char kFolderList[];      // made after unpacking
extern const char kMoveList[];        // where each unpacked file goes
extern const char kSettingsFile[];    // the plug-in's settings file (with macros)
extern const char kSettingsSection[];
extern const char kProfileItems[];    // the samples' paths seeded into it
extern const char kNoHostsMessage[];
extern const char kDamagedInstallerMessage[];
extern const char kNoInstallFolderMessage[];
extern const char kMoveFailedMessage[];
extern const char kProfileFailedMessage[];
extern const char kNotRecordedMessage[];

// What the installer works on: the system's folders and the chosen host, the program that
// carries the archive and the licence, the key its uninstall entry goes under, and the
// folders this run has made so far.
struct Installer
{
    MacroContext context;
    HMODULE program;
    PayloadSeal seal;
    std::string uninstallKey;
    std::vector<std::string> madeFolders;
};

// The installer of this system: the shell's folders, no host chosen yet, the current user's
// entry.
Installer SystemInstaller(HMODULE program, const PayloadSeal &seal);

// The start of every run, in order: the settings folders are prepared, the hosts detected
// (found[i] for kHostProfiles[i]) and the licence loaded. NoHost and Damaged have been shown
// (a silent run lists them).
enum class StartResult { Ready, NoHost, Damaged };
StartResult StartInstaller(Installer &installer, bool (&found)[2], std::string *licence,
                           ProgressSink &progress);

// The host chosen when the user (or the command line) names none: the first one found.
HostChoice PreselectedHost(const bool (&found)[2]);

// Makes the plug-in's settings folder and its "Zentrix 1" folder, and brings a settings file
// over from the Windows folder when it is newer than the per-user one (or there is none).
void PrepareSettingsFolders(Installer &installer);

// The install folder (INSTALLPATH with a final backslash); empty when no host is chosen.
std::string InstallFolder(const MacroContext &context);

// The configuration folder's "Zentrix 1" folder, where the install record and the copy of
// the installer that removes the installation are kept; empty when it is unknown.
std::string RecordFolder(const MacroContext &context);

// The copy of the installer kept in the record folder, which the uninstall entry runs.
std::string KeptUninstaller(const MacroContext &context);

// Runs the installation into the chosen host's folder: true when the files are in place.
// Nothing of the host's own is moved, replaced or deleted, and a failure leaves the host's
// folder as it was; it has been told to the user (and added to the list) when it returns
// false.
bool RunInstallation(Installer &installer, ProgressSink &progress);

// The two lines "Close" adds at the end.
void AddClosingLines(ProgressSink &progress);
