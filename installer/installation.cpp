#include "installation.h"

#include "file_placement.h"
#include "folders.h"
#include "install_log.h"
#include "profile_items.h"

#include <string>

const char kProductName[] = "Zentrix 1 Plugin";
const char kFolderList[] = "%%INSTALLPATH%%plugin;%%DOCUMENTFOLDER%%My Zentrix";
const char kMoveList[] =
    "%%INSTALLPATH%%*.HTML\t%%INSTALLPATH%%html\\;"
    "%%INSTALLPATH%%*.HTM\t%%INSTALLPATH%%html\\;"
    "%%INSTALLPATH%%DEFAULT*.WAV\t%%DOCUMENTFOLDER%%\\My Zentrix\\;"
    "%%INSTALLPATH%%DEFAULT*.TXT\t%%DOCUMENTFOLDER%%\\My Zentrix\\;"
    "%%INSTALLPATH%%DEFAULT*.JPG\t%%DOCUMENTFOLDER%%\\My Zentrix\\;"
    "%%INSTALLPATH%%ZXFXPLG1*.GIF\t%%INSTALLPATH%%html\\;"
    "%%INSTALLPATH%%ZXFXPLG1*.PNG\t%%INSTALLPATH%%html\\;"
    "%%INSTALLPATH%%ZXFXPLG1*.DLL\t%%INSTALLPATH%%plugin\\;"
    "%%INSTALLPATH%%ZXFXPLG1*.TXT\t%%INSTALLPATH%%plugin\\";
const char kSettingsFile[] = "%%CONFIGFOLDER%%zxfxplg1.ini";
const char kSettingsSection[] = "PlugIn";
const char kProfileItems[] =
    "MainVUDigVertSound=%%DOCUMENTFOLDER%%My Zentrix\\default.wav;"
    "MainVUDigHorzSound=%%DOCUMENTFOLDER%%My Zentrix\\default.wav;"
    "MainVUAnalogSquareSound=%%DOCUMENTFOLDER%%My Zentrix\\default.wav;"
    "MainVUAnalogRoundSound=%%DOCUMENTFOLDER%%My Zentrix\\default.wav;"
    "MainMagicEyeSound=%%DOCUMENTFOLDER%%My Zentrix\\default.wav;"
    "MainSonicSound=%%DOCUMENTFOLDER%%My Zentrix\\default.wav;"
    "MainVoiceSound=%%DOCUMENTFOLDER%%My Zentrix\\default.wav;"
    "MainSpectrumSound=%%DOCUMENTFOLDER%%My Zentrix\\default.wav;"
    "MainDatapadTextFile=%%DOCUMENTFOLDER%%My Zentrix\\default.txt;"
    "MainBarGraphImageFile=%%DOCUMENTFOLDER%%My Zentrix\\default.jpg";
const char kMoveFailedMessage[] =
    "There has been an internal error: the installer could not move files.\n\n"
    "This may be caused by an invalid install path, or by attempting to install software when "
    "you do not have a sufficient permission level to do so. Please contact your system "
    "administrator to resolve this and run this installer again.";
const char kProfileFailedMessage[] =
    "There has been an internal error: the installer could not add the sample files to the "
    "plugin's settings.\n\nThe plugin itself has been installed. Please check that its "
    "settings file can be written and run this installer again, or choose the sample files "
    "in the plugin yourself.";

namespace
{

std::string Expanded(const MacroContext &context, const char *text)
{
    char out[kExpansionLimit + 1];
    return ExpandMacros(context, text, out, sizeof out) ? std::string(out) : std::string();
}

bool IsFile(const std::string &path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Whether the first file was last written later than the second.
bool WrittenLater(const std::string &first, const std::string &second)
{
    WIN32_FILE_ATTRIBUTE_DATA a, b;
    return GetFileAttributesExA(first.c_str(), GetFileExInfoStandard, &a) &&
           GetFileAttributesExA(second.c_str(), GetFileExInfoStandard, &b) &&
           CompareFileTime(&a.ftLastWriteTime, &b.ftLastWriteTime) > 0;
}

} // namespace

void PrepareSettingsFolders(const MacroContext &context)
{
    const std::string config = Expanded(context, "%%CONFIGFOLDER%%");
    if (config.empty())
        return;
    MakeFolderPath(config.c_str());
    MakeFolderPath((config + "Zentrix 1").c_str());
    const std::string older = Expanded(context, "%%WINDOWSFOLDER%%zxfxplg1.ini");
    const std::string current = Expanded(context, kSettingsFile);
    if (!Expanded(context, "%%WINDOWSFOLDER%%").empty() && IsFile(older) &&
        (!IsFile(current) || WrittenLater(older, current)))
        CopyFileA(older.c_str(), current.c_str(), FALSE);
}

std::string InstallFolder(const MacroContext &context)
{
    std::string folder = Expanded(context, "%%INSTALLPATH%%");
    if (!folder.empty() && folder.back() != '\\')
        folder += '\\';
    return folder;
}

bool RunInstallation(const MacroContext &context, HMODULE module, const PayloadSeal &seal,
                     ProgressSink &progress)
{
    const std::string folder = InstallFolder(context);
    MakeFolderPath(folder.c_str());
    AddProgressLine(progress, "Installation of %s", kProductName);
    AddProgressLine(progress, "Beginning at %24.24s", LocalTimeStamp().c_str());
    AddProgressLine(progress, "Install path: %s", folder.c_str());
    AddProgressLine(progress, "Windows version: %s",
                    Expanded(context, "%%WINDOWSVERSION%%").c_str());

    if (!InstallPayload(module, kPayloadResource, seal, folder.c_str(), progress))
        return false;
    ForEachListEntry(kFolderList, [&](const char *entry) {
        CreateDirectoryA(Expanded(context, entry).c_str(), nullptr);
    });
    if (!MoveFiles(context, kMoveList, progress)) {
        progress.Tell(kMoveFailedMessage);
        return false;
    }
    // The plug-in is in place and works without the samples' paths: a settings file that
    // cannot take them is told, and the installation goes on.
    if (WriteProfileItems(context, kSettingsFile, kSettingsSection, kProfileItems, progress)) {
        progress.AddLine("The profile items have been added.");
    } else {
        progress.Tell(kProfileFailedMessage);
        progress.AddLine("The profile items have not all been added.");
    }
    AddProgressLine(progress, "Ending at %24.24s", LocalTimeStamp().c_str());
    return true;
}

void AddClosingLines(ProgressSink &progress)
{
    AddProgressLine(progress, "Final installation options beginning at %24.24s",
                    LocalTimeStamp().c_str());
    AddProgressLine(progress, "Ending at %24.24s", LocalTimeStamp().c_str());
}
