/*
 * Checks that ParseCommandLine turns an argument text into the understood, silent and uninstall
 * flags and a chosen host. Switches and host names match in any letter case, and quotes and tabs
 * around words are accepted. The flags and host are still filled in when the line as a whole is
 * refused.
 */
#include "command_line.h"

#include <gtest/gtest.h>

namespace
{

TEST(CommandLine, TheWizardSilentInstallationAndUninstallation)
{
    const struct {
        const char *text;
        bool understood, silent, uninstall;
        HostChoice host;
    } cases[] = {
        {"", true, false, false, HostChoice::None},
        {"  ", true, false, false, HostChoice::None},
        {"/S", true, true, false, HostChoice::None},
        {"/s /host=framolt", true, true, false, HostChoice::Framolt},
        {"/HOST=Animora /S", true, true, false, HostChoice::AnimoraPro3},
        {"\"/HOST=Animora\"\t/S", true, true, false, HostChoice::AnimoraPro3},
        {"/UNINSTALL", true, false, true, HostChoice::None},
        {"/uninstall /S", true, true, true, HostChoice::None},
        // Refused: unknown words and hosts, a host without /S or with /UNINSTALL, two hosts.
        {"/SILENT", false, false, false, HostChoice::None},
        {"/S extra", false, true, false, HostChoice::None},
        {"/S /HOST=Other", false, true, false, HostChoice::None},
        {"/S /HOST=", false, true, false, HostChoice::None},
        {"/HOST=Framolt", false, false, false, HostChoice::Framolt},
        {"/UNINSTALL /S /HOST=Framolt", false, true, true, HostChoice::Framolt},
        {"/S /HOST=Framolt /HOST=Animora", false, true, false, HostChoice::Framolt},
    };
    // With two host switches the first one is kept. A host given alone or together with /UNINSTALL
    // is still recorded, while understood comes back false.
    for (const auto &c : cases) {
        const CommandLine command = ParseCommandLine(c.text);
        EXPECT_EQ(c.understood, command.understood) << c.text;
        EXPECT_EQ(c.silent, command.silent) << c.text;
        EXPECT_EQ(c.uninstall, command.uninstall) << c.text;
        EXPECT_EQ(c.host, command.host) << c.text;
    }
}

} // namespace
