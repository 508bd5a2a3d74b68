/*
 * Runs the installation without windows, and every message becomes a line of a SilentProgress.
 * Finish writes that list to the install log on each return path. StartInstaller first reports
 * which hosts are installed and the state of the payload. The host is then chosen, checked against
 * what was found and stored in the context before the installation runs. A command line that is
 * not understood is reported either in a log or in a message box.
 */
#include "silent_install.h"

#include "host_detection.h"
#include "install_log.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// InstallFolder is evaluated at the moment of return, so only the exits after the host is stored
// in the context see that host.
int Finish(const Installer &installer, const SilentProgress &progress, int code)
{
    WriteInstallLog(InstallFolder(installer.context).c_str(), kProductName, progress);
    return code;
}

} // namespace

int SilentInstall(Installer &installer, HostChoice named)
{
    SilentProgress progress;
    bool found[2];
    std::string licence;
    const StartResult start = StartInstaller(installer, found, &licence, progress);
    if (start == StartResult::NoHost)
        return Finish(installer, progress, kExitNoHost);
    // HostChoice::None means the command line named no host; the host the wizard would preselect
    // from found is then taken.
    const HostChoice host = named == HostChoice::None ? PreselectedHost(found) : named;
    // The profile matching the chosen host must have been found; otherwise a line names it and the
    // run ends with kExitNoHost.
    for (int i = 0; i < 2; i++)
        if (kHostProfiles[i].choice == host && !found[i]) {
            AddProgressLine(progress, "%s, named on the command line, has not been found.",
                            kHostProfiles[i].title);
            return Finish(installer, progress, kExitNoHost);
        }
    installer.context.host = host;
    // The host is stored before this check, so the log of a damaged start is written with the host
    // already in the context.
    if (start == StartResult::Damaged)
        return Finish(installer, progress, kExitFailed);
    if (!RunInstallation(installer, progress))
        return Finish(installer, progress, kExitFailed);
    AddClosingLines(progress);
    return Finish(installer, progress, kExitDone);
}

int RefuseCommandLine(const CommandLine &command, const char *text)
{
    // Sized for the format and the refused text together, plus the terminator; snprintf cuts
    // anything that still does not fit.
    std::vector<char> message(std::strlen(kBadCommandLineMessage) + std::strlen(text) + 1);
    std::snprintf(message.data(), message.size(), kBadCommandLineMessage, text);
    if (command.silent) {
        SilentProgress progress;
        progress.AddLine(message.data());
        WriteInstallLog("", kProductName, progress);
    } else {
        MessageBoxA(nullptr, message.data(), "Message", MB_OK | MB_ICONINFORMATION);
    }
    return kExitBadCommandLine;
}
