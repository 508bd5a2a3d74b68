/*
 * Runs the silent installation on a fake machine for five setups of fake hosts, then checks the
 * exit code, which host folder received the plug-in DLL, and the install log. Each case builds a
 * new FakeMachine and installs none, one or both of the first two host profiles, with or without
 * their html folder. It then points the process's current directory at the machine's "current"
 * folder for the call only. With no host to install into, the log is read from that current
 * folder.
 */
#include "silent_install.h"

#include "installer/fake_machine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// "install /S": the wizard's host and installation without a window, its messages in the
// install log, and its outcome in the exit code.
TEST(SilentInstall, ChoosesTheHostInstallsAndExitsWithItsOutcome)
{
    // a and b are the first two host profiles; each case names its expected target by pointing at
    // one of them, or uses null for none.
    const HostProfile &a = kHostProfiles[0], &b = kHostProfiles[1];
    const struct {
        const char *label;
        bool hostA, hostB, html;
        HostChoice named;
        int code;
        const HostProfile *installedIn; // null: nowhere
        const char *logged;             // in the install folder, or the current one
    } cases[] = {
        {"no host", false, false, true, HostChoice::None, kExitNoHost, nullptr, kNoHostsMessage},
        {"the named host missing", false, true, true, HostChoice::AnimoraPro3, kExitNoHost, nullptr,
         "Animora Professional 3, named on the command line, has not been found."},
        {"two hosts, none named", true, true, true, HostChoice::None, kExitDone, &a,
         "The profile items have been added."},
        {"two hosts, the second named", true, true, true, HostChoice::Framolt, kExitDone, &b,
         "The profile items have been added."},
        {"a host without its html folder", true, false, false, HostChoice::None, kExitFailed,
         nullptr, kMoveFailedMessage},
    };
    // The starting directory is saved so it can be restored after each call, and later cases and
    // tests don't run from a case's folder.
    char previous[MAX_PATH];
    GetCurrentDirectoryA(sizeof previous, previous);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        FakeMachine machine;
        const std::string current = machine.tree.Folder("current");
        if (c.hostA)
            machine.InstallHost(a, c.html);
        if (c.hostB)
            machine.InstallHost(b, c.html);
        // Only the SilentInstall call runs with the case's folder as current.
        SetCurrentDirectoryA(current.c_str());
        const int code = SilentInstall(machine.installer, c.named);
        SetCurrentDirectoryA(previous);
        EXPECT_EQ(c.code, code);
        // Exactly the expected host, or neither when installedIn is null, must hold the DLL;
        // ReadBytes giving "<missing>" is what marks its absence here.
        for (const HostProfile *host : {&a, &b})
            EXPECT_EQ(host == c.installedIn,
                      ReadBytes(machine.HostFolder(*host) + "plugin\\zxfxplg1.dll") != "<missing>")
                << host->section;
        // In the html case installedIn is null, yet the code is kExitFailed, not kExitNoHost, so
        // the log is read from host a's folder, the only host installed in that case.
        const std::string logFolder = c.code == kExitNoHost
                                          ? current
                                          : machine.HostFolder(c.installedIn ? *c.installedIn : a);
        const std::string log = ReadText(logFolder + "InstallLog.txt");
        // A find result of 0 means the header opens the log rather than appearing somewhere in it.
        EXPECT_EQ(0u, log.find("Installation log for Zentrix 1 Plugin\n\n")) << log;
        EXPECT_NE(std::string::npos, log.find(c.logged)) << log;
        // The final-options section must appear when the exit code is kExitDone, and be absent for
        // both failure codes.
        EXPECT_EQ(c.code == kExitDone,
                  log.find("Final installation options beginning at ") != std::string::npos)
            << log;
    }
}

} // namespace
