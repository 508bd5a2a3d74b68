#include "installation.h"

#include "file_placement.h"
#include "folders.h"
#include "host_detection.h"
#include "install_log.h"
#include "install_record.h"
#include "licence_text.h"
#include "new_file.h"
#include "profile_items.h"
#include "uninstall_entry.h"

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
const char kNoHostsMessage[] =
    "No applications have been found to support the plugin you have attempted to install.\n\n"
    "You must have installed Animora Professional or Framolt prior to installing this plugin.";
const char kDamagedInstallerMessage[] =
    "There has been an internal error: this installer has been damaged or tampered with. "
    "Please download a new copy of the installer from";
const char kNoInstallFolderMessage[] =
    "There has been an internal error: the installer could not find the folder of the "
    "application you chose.\n\nThis may be caused by an incomplete installation of that "
    "application, or by its settings naming no complete folder. Please reinstall the "
    "application or contact your system administrator to resolve this and run this "
    "installer again.";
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
const char kNotRecordedMessage[] =
    "There has been an internal error: the installer could not record this installation for "
    "its removal.\n\nThe plugin itself has been installed. Please check that your application "
    "data folder can be written and run this installer again, so that the plugin can be "
    "removed through the list of installed programs.";

namespace
{

// Whether the first file was last written later than the second.
bool WrittenLater(const std::string &first, const std::string &second)
{
    WIN32_FILE_ATTRIBUTE_DATA a, b;
    return GetFileAttributesExA(first.c_str(), GetFileExInfoStandard, &a) &&
           GetFileAttributesExA(second.c_str(), GetFileExInfoStandard, &b) &&
           CompareFileTime(&a.ftLastWriteTime, &b.ftLastWriteTime) > 0;
}

std::string ProgramFile(HMODULE program)
{
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(program, path, sizeof path);
    return length > 0 && length < sizeof path ? std::string(path) : std::string();
}

// Removes the folder this run unpacked into, with the files still in it; after the moves
// those are the ones no entry of the move list took, which are listed.
void RemoveUnpacked(const std::string &folder, ProgressSink &progress, bool afterMoves)
{
    WIN32_FIND_DATAA found;
    const HANDLE finding = FindFirstFileA((folder + "*").c_str(), &found);
    if (finding != INVALID_HANDLE_VALUE) {
        do {
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                continue;
            if (afterMoves)
                AddProgressLine(progress, "Not placed: %s", found.cFileName);
            DeleteFileA((folder + found.cFileName).c_str());
        } while (FindNextFileA(finding, &found));
        FindClose(finding);
    }
    RemoveDirectoryA(folder.c_str());
}

// Puts a copy of this program beside the record, to remove the installation once the
// installer itself is gone; its path, or empty when it could not be made.
std::string KeepUninstaller(const Installer &installer, const std::string &recordFolder)
{
    const std::string program = ProgramFile(installer.program);
    const std::string kept = KeptUninstaller(installer.context);
    if (program.empty() || _stricmp(program.c_str(), kept.c_str()) == 0)
        return program; // this run is the kept copy
    std::string copy;
    if (!CopyToNewName(program, recordFolder, "zxp", &copy))
        return std::string();
    if (!MoveFileExA(copy.c_str(), kept.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileA(copy.c_str());
        return std::string();
    }
    return kept;
}

// Adds what this run placed and made to the install record and registers the installation
// for removal; false when it could not be recorded.
bool RecordInstallation(Installer &installer, InstallRecord &record,
                        const std::vector<PlacedFile> &placed, ProgressSink &progress)
{
    const std::string folder = RecordFolder(installer.context);
    if (!folder.empty())
        MakeFolderPath(folder.c_str(), &installer.madeFolders);
    InstallRecord added = {placed, installer.madeFolders};
    for (const PlacedFile &file : placed)
        if (!file.replaced.empty() && FindPlaced(record, file.path))
            AddProgressLine(progress,
                            "%s had been changed since it was installed: that copy is "
                            "kept as %s",
                            file.path.c_str(), file.replaced.c_str());
    AddInstallation(record, added);
    const std::string uninstaller = folder.empty() ? folder : KeepUninstaller(installer, folder);
    if (uninstaller.empty() || !WriteInstallRecord(folder + kInstallRecordName, record) ||
        !RegisterUninstall(installer.uninstallKey, uninstaller)) {
        AddProgressLine(progress, "The installation could not be recorded in %s", folder.c_str());
        return false;
    }
    AddProgressLine(progress, "The installation has been recorded in %s%s", folder.c_str(),
                    kInstallRecordName);
    return true;
}

// Unpacks the archive into a new folder of this run's own inside the install folder: only
// its files are moved on, so the host's files beside them are never matched, replaced or
// deleted. False when that failed (and was told); unpacked names the folder once made.
bool Unpack(const Installer &installer, const std::string &folder, std::string *unpacked,
            ProgressSink &progress)
{
    if (!CreateNewFolder(folder, "zxs", unpacked)) {
        AddProgressLine(progress, "Can't create a folder to unpack into in %s: %s", folder.c_str(),
                        LastErrorText().c_str());
        progress.Tell(kNotInstalledMessage);
        return false;
    }
    return InstallPayload(installer.program, kPayloadResource, installer.seal, unpacked->c_str(),
                          progress);
}

// Moves the unpacked files to their places, with the record of earlier installations
// deciding which files already there are the plug-in's own.
bool PlaceFiles(const Installer &installer, const std::string &unpacked, InstallRecord *record,
                std::vector<PlacedFile> *placed, ProgressSink &progress)
{
    const std::string recordPath = RecordFolder(installer.context) + kInstallRecordName;
    if (!ReadInstallRecord(recordPath, record))
        AddProgressLine(progress, "The install record %s cannot be read: a new one is made",
                        recordPath.c_str());
    PlacementSources sources;
    sources.unpacked = unpacked;
    sources.keepFolder = RecordFolder(installer.context);
    // A file an earlier installation placed, and nobody changed since, is replaced outright;
    // a copy of any other is kept, to be put back by the uninstallation.
    sources.ownFile = [record](const std::string &path) {
        const PlacedFile *earlier = FindPlaced(*record, path);
        FileDigest digest;
        return earlier && DigestFile(path, &digest) && digest == earlier->digest;
    };
    return MoveFiles(installer.context, kMoveList, sources, placed, progress);
}

} // namespace

Installer SystemInstaller(HMODULE program, const PayloadSeal &seal)
{
    return Installer{{ShellFolders(), HostChoice::None}, program, seal, kUninstallKey, {}};
}

StartResult StartInstaller(Installer &installer, bool (&found)[2], std::string *licence,
                           ProgressSink &progress)
{
    PrepareSettingsFolders(installer);
    for (int i = 0; i < 2; i++)
        found[i] = HostQualifies(installer.context, kHostProfiles[i]);
    if (!found[0] && !found[1]) {
        progress.Show(kNoHostsMessage);
        return StartResult::NoHost;
    }
    *licence = LicenceText(installer.program);
    if (licence->empty()) {
        progress.Show((std::string(kDamagedInstallerMessage) + " " + kMakerAddress + " .").c_str());
        return StartResult::Damaged;
    }
    return StartResult::Ready;
}

HostChoice PreselectedHost(const bool (&found)[2])
{
    return found[0]   ? kHostProfiles[0].choice
           : found[1] ? kHostProfiles[1].choice
                      : HostChoice::None;
}

void PrepareSettingsFolders(Installer &installer)
{
    const MacroContext &context = installer.context;
    const std::string config = Expanded(context, "%%CONFIGFOLDER%%");
    if (config.empty())
        return;
    MakeFolderPath(config.c_str(), &installer.madeFolders);
    MakeFolderPath((config + "Zentrix 1").c_str(), &installer.madeFolders);
    const std::string older = Expanded(context, "%%WINDOWSFOLDER%%zxfxplg1.ini");
    const std::string current = Expanded(context, kSettingsFile);
    if (!Expanded(context, "%%WINDOWSFOLDER%%").empty() && IsFile(older.c_str()) &&
        (!IsFile(current.c_str()) || WrittenLater(older, current)))
        CopyFileA(older.c_str(), current.c_str(), FALSE);
}

std::string InstallFolder(const MacroContext &context)
{
    return WithBackslash(Expanded(context, "%%INSTALLPATH%%"));
}

std::string RecordFolder(const MacroContext &context)
{
    const std::string config = Expanded(context, "%%CONFIGFOLDER%%");
    return config.empty() ? config : config + "Zentrix 1\\";
}

std::string KeptUninstaller(const MacroContext &context)
{
    const std::string folder = RecordFolder(context);
    return folder.empty() ? folder : folder + "install.exe";
}

bool RunInstallation(Installer &installer, ProgressSink &progress)
{
    const MacroContext &context = installer.context;
    const std::string folder = InstallFolder(context);
    AddProgressLine(progress, "Installation of %s", kProductName);
    AddProgressLine(progress, "Beginning at %24.24s", LocalTimeStamp().c_str());
    AddProgressLine(progress, "Install path: %s", folder.c_str());
    AddProgressLine(progress, "Windows version: %s",
                    Expanded(context, "%%WINDOWSVERSION%%").c_str());
    // A folder that is empty or relative would be completed by the current folder, whatever
    // it is: nothing is unpacked or made there.
    if (!IsAbsolutePath(folder.c_str())) {
        progress.Tell(kNoInstallFolderMessage);
        return false;
    }
    // A failed installation takes away what it made: the host's folder is left as it was.
    std::vector<std::string> &made = installer.madeFolders;
    const size_t madeBefore = made.size();
    std::string unpacked;
    const auto undo = [&] {
        if (!unpacked.empty())
            RemoveUnpacked(unpacked, progress, false);
        RemoveEmptyFolders(std::vector<std::string>(made.begin() + madeBefore, made.end()));
        made.resize(madeBefore);
    };
    MakeFolderPath(folder.c_str(), &made);
    if (!Unpack(installer, folder, &unpacked, progress)) {
        undo();
        return false;
    }
    ForEachListEntry(kFolderList, [&](const char *entry) {
        const std::string path = Expanded(context, entry);
        if (CreateDirectoryA(path.c_str(), nullptr))
            made.push_back(path);
    });
    InstallRecord record;
    std::vector<PlacedFile> placed;
    if (!PlaceFiles(installer, unpacked, &record, &placed, progress)) {
        undo();
        progress.Tell(kMoveFailedMessage);
        return false;
    }
    RemoveUnpacked(unpacked, progress, true);

    // The plug-in is in place and works without the samples' paths: a settings file that
    // cannot take them is told, and the installation goes on; so does one that cannot be
    // recorded.
    if (WriteProfileItems(context, kSettingsFile, kSettingsSection, kProfileItems, progress)) {
        progress.AddLine("The profile items have been added.");
    } else {
        progress.Tell(kProfileFailedMessage);
        progress.AddLine("The profile items have not all been added.");
    }
    if (!RecordInstallation(installer, record, placed, progress))
        progress.Tell(kNotRecordedMessage);
    AddProgressLine(progress, "Ending at %24.24s", LocalTimeStamp().c_str());
    return true;
}

void AddClosingLines(ProgressSink &progress)
{
    AddProgressLine(progress, "Final installation options beginning at %24.24s",
                    LocalTimeStamp().c_str());
    AddProgressLine(progress, "Ending at %24.24s", LocalTimeStamp().c_str());
}
