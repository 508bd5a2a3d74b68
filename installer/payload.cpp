/*
 * Finds the archive resource, copies it into a vector, checks the copy's length and CRC-32 against
 * the seal and unzips that same copy into the destination. Each failure (a missing or
 * unallocatable archive, a mismatched seal, an incomplete unzip) is told through the progress sink
 * with its own message, and the wait cursor is shown for the whole run.
 */
#include "payload.h"

#include "crc32.h"
#include "zip_archive.h"

#include <new>
#include <string>
#include <vector>

const char kMakerAddress[] = "https://www.quintrel.example/";
const char kNotInstalledMessage[] =
    "There has been an internal error: one or more files could not be installed.\n\n"
    "This is usually caused by an earlier version of the software you're trying to install "
    "which is already running, security applications running on your system preventing the "
    "installation or insufficient space on your destination drive.\n\n"
    "Please check these issues and run this installer again.";

namespace
{

const char kNoMemory[] =
    "There has been an internal error: the installer could not allocate sufficient memory. "
    "Please terminate all other applications running on this system and run this "
    "installation again.";
const char kTampered[] =
    "There has been an internal error: this archive in installer has been damaged or "
    "tampered with. Please download a new copy of the installer from";

// The archive is unpacked from a copy of its own: the bytes checked are the bytes unpacked,
// whatever happens to the program's file or image afterwards.
bool CopyArchive(const uint8_t *bytes, uint32_t length, std::vector<uint8_t> *archive)
{
    // A failed allocation is reported as false instead of escaping as an exception.
    try {
        archive->assign(bytes, bytes + length);
        return true;
    } catch (const std::bad_alloc &) {
        return false;
    }
}

} // namespace

bool LockPayload(HMODULE module, int resource, const uint8_t **bytes, uint32_t *length)
{
    const HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(resource), RT_RCDATA);
    // Each step runs only when the one before succeeded, so any missing piece gives false.
    const HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void *locked = loaded ? LockResource(loaded) : nullptr;
    if (!locked)
        return false;
    *bytes = static_cast<const uint8_t *>(locked);
    *length = SizeofResource(module, found);
    return true;
}

bool InstallPayload(HMODULE module, int resource, const PayloadSeal &seal, const char *destination,
                    ProgressSink &progress, const std::function<void()> &afterCheck)
{
    const HCURSOR cursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    const uint8_t *bytes;
    uint32_t length;
    std::vector<uint8_t> archive;
    bool installed = false;
    // A missing resource is told with the same memory message as a failed copy.
    if (!LockPayload(module, resource, &bytes, &length) || !CopyArchive(bytes, length, &archive)) {
        progress.Tell(kNoMemory);
    } else if (length != seal.length || Crc32Update(0, archive.data(), length) != seal.crc32) {
        progress.Tell((std::string(kTampered) + " " + kMakerAddress + " .").c_str());
    } else {
        if (afterCheck)
            afterCheck();
        // Only a kUnzipOk result counts as installed; any other result adds the not-installed
        // message.
        installed = Unzip(ArchiveInput::InMemory(archive.data(), length), destination, progress) ==
                    kUnzipOk;
        if (!installed)
            progress.Tell(kNotInstalledMessage);
    }
    SetCursor(cursor);
    return installed;
}
