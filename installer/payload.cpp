#include "payload.h"

#include "crc32.h"
#include "zip_archive.h"

#include <string>

const char kMakerAddress[] = "https://www.quintrel.example/";

namespace
{

const char kNoMemory[] =
    "There has been an internal error: the installer could not allocate sufficient memory. "
    "Please terminate all other applications running on this system and run this "
    "installation again.";
const char kTampered[] =
    "There has been an internal error: this archive in installer has been damaged or "
    "tampered with. Please download a new copy of the installer from";
const char kNoSpace[] =
    "There has been an internal error: there is insuffcient space on your primary hard drive "
    "or temporary partition. Please perform a Windows Disk Cleanup operation and run this "
    "installer again.";
const char kNotInstalled[] =
    "There has been an internal error: one or more files could not be installed.\n\n"
    "This is usually caused by an earlier version of the software you're trying to install "
    "which is already running, security applications running on your system preventing the "
    "installation or insufficient space on your destination drive.\n\n"
    "Please check these issues and run this installer again.";

// Writes the archive to a new file in the temporary folder; false, with no file left, when
// it could not be written whole.
bool WriteTemporaryArchive(const uint8_t *bytes, uint32_t length, char (&path)[MAX_PATH])
{
    char folder[MAX_PATH];
    const DWORD folderLength = GetTempPathA(sizeof folder, folder);
    if (folderLength == 0 || folderLength >= sizeof folder ||
        !GetTempFileNameA(folder, "QUIN", 0, path))
        return false;
    const HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_TEMPORARY, nullptr);
    DWORD written = 0;
    bool whole = file != INVALID_HANDLE_VALUE &&
                 WriteFile(file, bytes, length, &written, nullptr) && written == length;
    if (file != INVALID_HANDLE_VALUE)
        whole = CloseHandle(file) && whole;
    if (!whole)
        DeleteFileA(path);
    return whole;
}

} // namespace

bool LockPayload(HMODULE module, int resource, const uint8_t **bytes, uint32_t *length)
{
    const HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(resource), RT_RCDATA);
    const HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void *locked = loaded ? LockResource(loaded) : nullptr;
    if (!locked)
        return false;
    *bytes = static_cast<const uint8_t *>(locked);
    *length = SizeofResource(module, found);
    return true;
}

bool InstallPayload(HMODULE module, int resource, const PayloadSeal &seal,
                    const char *destination, ProgressSink &progress)
{
    const HCURSOR cursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    const uint8_t *bytes;
    uint32_t length;
    bool installed = false;
    char archive[MAX_PATH];
    if (!LockPayload(module, resource, &bytes, &length)) {
        progress.Tell(kNoMemory);
    } else if (length != seal.length || Crc32Update(0, bytes, length) != seal.crc32) {
        progress.Tell((std::string(kTampered) + " " + kMakerAddress + " .").c_str());
    } else if (!WriteTemporaryArchive(bytes, length, archive)) {
        progress.Tell(kNoSpace);
    } else {
        const int result = UnzipFile(archive, destination, progress);
        DeleteFileA(archive);
        installed = result == kUnzipOk;
        if (!installed)
            progress.Tell(kNotInstalled);
    }
    SetCursor(cursor);
    return installed;
}
