// The installer program from the command line, as a script runs it: "install /S" and
// "install /UNINSTALL" on fake host installations in the Wine prefix of the tests' own, with
// the exit codes, logs and uninstall entry they leave.
#include "installer/installer_run.h"

#include <string>
#include <vector>

namespace
{

const char kUninstallQuestion[] =
    "Do you want to remove the Zentrix 1 Plugin, its help and its sample files?\n\n"
    "Your settings, and any of its files you have changed, are kept.";

class CommandLine : public FakeSystem
{
protected:
    // Runs a program with the arguments in the tests' folder and returns its exit code.
    int Run(const std::string &program, const std::string &arguments)
    {
        InstallerRun run(program, runFolder_.path(), arguments);
        return run.Ended(120000);
    }

    // What the installer may touch: the hosts, the configuration folder and the samples'
    // folder in the documents.
    std::map<std::string, std::string> Machine() const
    {
        std::map<std::string, std::string> machine;
        for (const std::string &folder :
             {std::string("C:\\Hosts\\"), config_, documents_ + "My Zentrix\\"})
            for (const auto &entry : Snapshot(folder))
                machine[folder + entry.first] = entry.second;
        return machine;
    }
};

// Installed without the wizard, then removed by the commands of its entry: what the user
// changed and the settings stay, with the logs; everything else is as it was.
TEST_F(CommandLine, ASilentInstallationIsRemovedByItsEntrysCommands)
{
    const std::string folderA = InstallHost(kAnimora);
    const std::string folderB = InstallHost(kFramolt);
    const auto before = Machine();
    ASSERT_EQ(0, Run(Environment("ZX_INSTALLER"), "/S"));
    EXPECT_TRUE(Exists(folderA + "plugin\\zxfxplg1.dll")) << "the first host found";
    EXPECT_FALSE(Exists(folderB + "plugin"));
    const std::string uninstaller = config_ + "Zentrix 1\\install.exe";
    EXPECT_EQ("Zentrix 1 Plugin", RegistryText(kUninstallKey, "DisplayName"));
    EXPECT_EQ("\"" + uninstaller + "\" /UNINSTALL", RegistryText(kUninstallKey, "UninstallString"));
    EXPECT_EQ("\"" + uninstaller + "\" /UNINSTALL /S",
              RegistryText(kUninstallKey, "QuietUninstallString"));
    const std::string sample = documents_ + "My Zentrix\\default.txt";
    WriteBytes(sample, "the user's own text");

    for (const int answer : {IDNO, IDYES}) {
        InstallerRun run(uninstaller, runFolder_.path(), "/UNINSTALL");
        EXPECT_EQ(kUninstallQuestion, run.AnswerMessage(answer));
        EXPECT_EQ(0, run.Ended(120000));
        EXPECT_EQ(answer == IDNO, Exists(folderA + "plugin\\zxfxplg1.dll"));
    }
    EXPECT_EQ("<none>", RegistryText(kUninstallKey, "DisplayName"));
    EXPECT_EQ((std::vector<std::string>{"added " + folderA + "InstallLog.txt",
                                        "added " + config_ + "UninstallLog.txt",
                                        "added " + settings_, "added " + sample}),
              Changes(before, Machine()));
    const std::string log = ReadText(config_ + "UninstallLog.txt");
    for (const std::string &line :
         {std::string(
              "Uninstallation log for Zentrix 1 Plugin\n\nUninstallation of Zentrix 1 Plugin\n"),
          "\nRemoved " + folderA + "plugin\\zxfxplg1.dll\n",
          "\nKept " + sample + ": it has been changed since it was installed\n",
          "\nKept " + settings_ + ": the plugin's settings\n",
          std::string("\nThe running uninstaller has been moved to "),
          std::string("\nThe installation has been removed.\n")})
        EXPECT_NE(std::string::npos, log.find(line)) << line << "\n" << log;

    EXPECT_EQ(0, Run(Environment("ZX_INSTALLER"), "/UNINSTALL /S")) << "nothing left to remove";
    EXPECT_NE(std::string::npos, ReadText(config_ + "UninstallLog.txt")
                                     .find("\nNo installation is recorded: there is nothing to "
                                           "remove.\n"));
}

TEST_F(CommandLine, FailuresGiveTheirExitCodesAndLogs)
{
    const struct {
        const char *label;
        const char *arguments;
        bool html;
        int code;
        bool logInHost; // else in the folder the program ran in
        std::string logged;
    } cases[] = {
        {"an unknown switch", "/S /VERYSILENT", true, 2, false,
         "The command line \"/S /VERYSILENT\" was not understood."},
        {"a host that is not installed", "/S /HOST=Framolt", true, 3, false,
         "Framolt, named on the command line, has not been found."},
        {"a placement that fails", "/s", false, 1, true, kMoveFailed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        const std::string folder = InstallHost(kAnimora, c.html);
        const auto before = Snapshot(folder);
        EXPECT_EQ(c.code, Run(Environment("ZX_INSTALLER"), c.arguments));
        const std::string log =
            ReadText((c.logInHost ? folder : runFolder_.path()) + "InstallLog.txt");
        EXPECT_NE(std::string::npos, log.find(c.logged)) << log;
        const auto after = Snapshot(folder);
        EXPECT_EQ(c.logInHost ? std::vector<std::string>{"added InstallLog.txt"}
                              : std::vector<std::string>{},
                  Changes(before, after));
        EXPECT_EQ("<none>", RegistryText(kUninstallKey, "DisplayName"));
    }
}

} // namespace
