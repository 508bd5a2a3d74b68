// A system in a scratch tree for the tests of the installation and its removal: the folders
// the macros stand for, hosts installed on demand, this test program as the installer (its
// resources hold stand-ins of the installer's archive and licence), and an uninstall entry
// under a registry key of the test's own.
#pragma once

#include "crc32.h"
#include "host_detection.h"
#include "installation.h"

#include "installer/scratch_tree.h"

#include <cstring>
#include <string>

class FakeMachine
{
public:
    static constexpr const char *kTestKeys = "Software\\Zentrix installer tests";

    FakeMachine()
    {
        Set(installer.context.folders.programFiles, tree.Folder("Program Files"));
        Set(installer.context.folders.windows, tree.Folder("Windows"));
        Set(installer.context.folders.system, tree.Folder("Windows\\system32"));
        Set(installer.context.folders.config, tree.Folder("AppData\\Quintrel"));
        Set(installer.context.folders.documents, tree.Folder("Documents"));
        installer.context.host = HostChoice::None;
        installer.program = GetModuleHandleA(nullptr);
        const uint8_t *bytes = nullptr;
        uint32_t length = 0;
        LockPayload(installer.program, kPayloadResource, &bytes, &length);
        installer.seal = {length, Crc32Update(0, bytes, length)};
        static int made = 0;
        installer.uninstallKey = std::string(kTestKeys) + "\\" +
                                 std::to_string(GetCurrentProcessId()) + "-" +
                                 std::to_string(++made);
    }
    ~FakeMachine()
    {
        RegDeleteKeyA(HKEY_CURRENT_USER, installer.uninstallKey.c_str());
        RegDeleteKeyA(HKEY_CURRENT_USER, kTestKeys); // once no other test's key is left
    }
    FakeMachine(const FakeMachine &) = delete;
    FakeMachine &operator=(const FakeMachine &) = delete;

    // A host's program folder, ending with a backslash.
    std::string HostFolder(const HostProfile &host) const
    {
        return tree.path() + "Program Files\\" + host.section + "\\";
    }
    std::string Config() const { return installer.context.folders.config; }
    std::string Documents() const { return installer.context.folders.documents; }

    // Installs a host: its program, its html folder unless told otherwise, and its INI file
    // in the configuration folder.
    std::string InstallHost(const HostProfile &host, bool withHtml = true)
    {
        const std::string folder = tree.Folder(std::string("Program Files\\") + host.section);
        if (withHtml)
            tree.Folder(std::string("Program Files\\") + host.section + "\\html");
        WriteBytes(folder + host.programFile, "MZ");
        WriteBytes(Config() + (std::strrchr(host.iniFiles[0], '%') + 1),
                   std::string("[") + host.section + "]\r\nApplicationPath=" + folder +
                       "\r\nVersionNumber=" + std::to_string(host.versionNumber) +
                       "\r\nPatchLevel=" + std::to_string(host.minimumPatchLevel) + "\r\n");
        return folder;
    }

    ScratchTree tree;
    Installer installer;

private:
    static void Set(char (&field)[MAX_PATH], const std::string &value)
    {
        std::strcpy(field, value.c_str());
    }
};
