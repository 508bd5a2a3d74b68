#include "host_detection.h"

#include "bounded_text.h"
#include "folders.h"

#include <cstring>

const HostProfile kHostProfiles[2] = {
    {HostChoice::AnimoraPro3, 153, "Animora Professional 3",
     {"%%CONFIGFOLDER%%ANMPRO30.INI", "%%WINDOWSFOLDER%%ANMPRO30.INI"}, "Animora", "anmpro.exe",
     96, 1},
    {HostChoice::Framolt, 155, "Framolt",
     {"%%CONFIGFOLDER%%MTVPRO.INI", "%%WINDOWSFOLDER%%MTVPRO.INI"}, "Framolt", "mtvpro.exe", 64,
     8},
};

namespace
{

// The INI file's full path. A folder macro that expanded to nothing leaves a bare file name,
// which the profile functions would look for in the Windows folder whatever the macro
// said: such a name is refused.
bool IniPath(const MacroContext &context, const char *iniFile, char (&out)[MAX_PATH])
{
    if (!ExpandMacros(context, iniFile, out, sizeof out))
        return false;
    return IsAbsolutePath(out) && IsFile(out);
}

bool FolderFromIni(const char *iniPath, const char *section, char (&out)[MAX_PATH])
{
    // One character more than a folder may hold, to tell a folder that fits from one the
    // profile reader cut short.
    char folder[MAX_PATH + 1];
    const DWORD length =
        GetPrivateProfileStringA(section, "ApplicationPath", "", folder, sizeof folder, iniPath);
    return length >= 3 && length < MAX_PATH && CopyText(out, sizeof out, folder) &&
           EndWithBackslash(out, sizeof out);
}

} // namespace

bool HostFolder(const MacroContext &context, const char *iniFile, const char *section,
                char (&out)[MAX_PATH])
{
    char iniPath[MAX_PATH];
    return IniPath(context, iniFile, iniPath) && FolderFromIni(iniPath, section, out);
}

bool HostInstalled(const MacroContext &context, const char *iniFile, const char *section,
                   const char *programFile, int versionNumber, int minimumPatchLevel)
{
    char iniPath[MAX_PATH], program[MAX_PATH];
    if (!IniPath(context, iniFile, iniPath) || !FolderFromIni(iniPath, section, program) ||
        !AppendText(program, sizeof program, programFile) || !IsFile(program))
        return false;
    const int version =
        static_cast<int>(GetPrivateProfileIntA(section, "VersionNumber", -1, iniPath));
    const int patch = static_cast<int>(GetPrivateProfileIntA(section, "PatchLevel", -1, iniPath));
    return version == versionNumber && patch >= minimumPatchLevel;
}

bool HostQualifies(const MacroContext &context, const HostProfile &host)
{
    for (const char *iniFile : host.iniFiles)
        if (HostInstalled(context, iniFile, host.section, host.programFile, host.versionNumber,
                          host.minimumPatchLevel))
            return true;
    return false;
}

bool ChosenHostFolder(const MacroContext &context, char (&out)[MAX_PATH])
{
    for (const HostProfile &host : kHostProfiles)
        if (host.choice == context.host)
            for (const char *iniFile : host.iniFiles)
                if (HostFolder(context, iniFile, host.section, out))
                    return true;
    out[0] = '\0';
    return false;
}
