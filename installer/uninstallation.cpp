/*
 * Undoes an installation from its install record. RunUninstallation removes each placed file
 * through RemovePlaced. Only when none is left does it delete the record, the kept uninstaller and
 * the registry entry, in that order, and then the empty folders. Whatever could not be done is
 * written back into the record, so a later run can continue from there. UninstallCommand asks
 * first unless silent, runs the removal with a SilentProgress and writes its lines to the
 * uninstall log in the configuration folder.
 */
#include "uninstallation.h"

#include "folders.h"
#include "install_log.h"
#include "install_record.h"
#include "new_file.h"
#include "uninstall_entry.h"

#include <string>

const char kUninstallQuestion[] =
    "Do you want to remove the Zentrix 1 Plugin, its help and its sample files?\n\n"
    "Your settings, and any of its files you have changed, are kept.";

namespace
{

bool Exists(const std::string &path)
{
    // Any path whose attributes can be read counts, so a folder of that name exists too.
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Removes one recorded file if it is still the one placed, then puts back the file it
// replaced; false when something could not be done and must stay recorded.
bool RemovePlaced(const PlacedFile &file, ProgressSink &progress)
{
    FileDigest digest;
    if (Exists(file.path)) {
        // A file whose digest cannot be computed is treated like a changed one and kept.
        if (!DigestFile(file.path, &digest) || digest != file.digest) {
            AddProgressLine(progress, "Kept %s: it has been changed since it was installed",
                            file.path.c_str());
            if (!file.replaced.empty())
                AddProgressLine(progress, "The file it replaced is kept as %s",
                                file.replaced.c_str());
            // A kept file counts as done. It leaves the record, and a later uninstallation does
            // not look at it again.
            return true;
        }
        if (!DeleteFileA(file.path.c_str())) {
            AddProgressLine(progress, "Can't remove %s: %s", file.path.c_str(),
                            LastErrorText().c_str());
            return false;
        }
        AddProgressLine(progress, "Removed %s", file.path.c_str());
    } else {
        // A file that is already gone still has the file it replaced put back below.
        AddProgressLine(progress, "Already removed: %s", file.path.c_str());
    }
    if (file.replaced.empty())
        return true;
    // Without MOVEFILE_REPLACE_EXISTING the move fails if something is at the path again.
    // MOVEFILE_COPY_ALLOWED lets the saved file return from another volume by a copy and delete.
    if (!MoveFileExA(file.replaced.c_str(), file.path.c_str(), MOVEFILE_COPY_ALLOWED)) {
        AddProgressLine(progress, "Can't put back %s from %s: %s", file.path.c_str(),
                        file.replaced.c_str(), LastErrorText().c_str());
        return false;
    }
    AddProgressLine(progress, "Put back %s", file.path.c_str());
    return true;
}

// Removes the kept copy of the installer. Windows keeps a running program's file from being
// deleted, but lets it be renamed: the copy running this uninstallation leaves its folder for
// the temporary folder, the one place it may stay.
bool RemoveUninstaller(const Installer &installer, const std::string &copy, ProgressSink &progress)
{
    // Nothing more is needed when the copy is missing or can simply be deleted.
    if (!Exists(copy) || DeleteFileA(copy.c_str()))
        return true;
    char running[MAX_PATH] = "", temporary[MAX_PATH] = "";
    std::string moved;
    // The move is tried only when the running program is the copy itself, with paths compared
    // without case; otherwise the failed deletion is reported below.
    if (GetModuleFileNameA(installer.program, running, sizeof running) &&
        _stricmp(running, copy.c_str()) == 0 && GetTempPathA(sizeof temporary, temporary) &&
        MoveToNewName(copy, temporary, "zxu", &moved)) {
        // Where the user's rights allow it, Windows is asked to delete it at its next start.
        const bool later = MoveFileExA(moved.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
        AddProgressLine(progress, "The running uninstaller has been moved to %s%s", moved.c_str(),
                        later ? ", to be deleted when Windows next starts" : "");
        return true;
    }
    AddProgressLine(progress, "Can't remove %s: %s", copy.c_str(), LastErrorText().c_str());
    return false;
}

} // namespace

bool RunUninstallation(Installer &installer, ProgressSink &progress)
{
    AddProgressLine(progress, "Uninstallation of %s", kProductName);
    // %24.24s prints exactly 24 characters of the stamp: a shorter one is padded and a longer one
    // is cut.
    AddProgressLine(progress, "Beginning at %24.24s", LocalTimeStamp().c_str());
    const std::string folder = RecordFolder(installer.context);
    const std::string recordPath = folder + kInstallRecordName;
    InstallRecord record;
    // An empty record folder or an unreadable record stops the uninstallation before any file is
    // touched.
    if (folder.empty() || !ReadInstallRecord(recordPath, &record)) {
        AddProgressLine(progress, "Can't read the install record %s", recordPath.c_str());
        return false;
    }
    // Whether the record file itself exists decides whether the record file and the settings are
    // dealt with; the listed files are processed either way.
    const bool recorded = Exists(recordPath);
    if (!recorded)
        progress.AddLine("No installation is recorded: there is nothing to remove.");

    InstallRecord left;
    // Only files whose removal or restore failed are kept; changed files and files already gone
    // are dropped from the record.
    for (const PlacedFile &file : record.files)
        if (!RemovePlaced(file, progress))
            left.files.push_back(file);
    const std::string settings = Expanded(installer.context, kSettingsFile);
    if (recorded && Exists(settings))
        AddProgressLine(progress, "Kept %s: the plugin's settings", settings.c_str());

    bool removed = left.files.empty();
    if (removed) {
        // The steps stop at the first failure: the record file, then the kept uninstaller, then
        // the registry entry. Deleting the record file is skipped when there was none.
        removed = (!recorded || DeleteFileA(recordPath.c_str())) &&
                  RemoveUninstaller(installer, KeptUninstaller(installer.context), progress) &&
                  UnregisterUninstall(installer.uninstallKey);
        if (!removed)
            left.folders = record.folders;
        else
            RemoveEmptyFolders(record.folders);
    } else {
        left.folders = record.folders;
    }
    if (!removed && !WriteInstallRecord(recordPath, left))
        AddProgressLine(progress, "Can't write the install record %s", recordPath.c_str());
    progress.AddLine(removed ? "The installation has been removed."
                             : "The installation could not be removed whole: run the "
                               "uninstallation again once the files named above are free.");
    AddProgressLine(progress, "Ending at %24.24s", LocalTimeStamp().c_str());
    return removed;
}

int UninstallCommand(Installer &installer, bool silent)
{
    // Any answer but Yes returns 0 without touching anything.
    if (!silent &&
        MessageBoxA(nullptr, kUninstallQuestion, "Message", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return 0;
    // A SilentProgress is used even after the question was asked, so the uninstallation's messages
    // only become lines of the log.
    SilentProgress progress;
    const bool removed = RunUninstallation(installer, progress);
    const std::string config = Expanded(installer.context, "%%CONFIGFOLDER%%");
    // The configuration folder is created if it is missing. When it expands to nothing or cannot
    // be created, no log is written.
    if (!config.empty() && MakeFolderPath(config.c_str()))
        WriteUninstallLog(config.c_str(), kProductName, progress);
    return removed ? 0 : 1;
}
