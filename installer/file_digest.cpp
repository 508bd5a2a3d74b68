/*
 * Computes a file's CRC-32 and size by reading it in 64 KiB blocks, and fills digest only when
 * every read succeeds.
 */
#include "file_digest.h"

#include "crc32.h"
#include "file_handle.h"

bool DigestFile(const std::string &path, FileDigest *digest)
{
    const FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        return false;
    FileDigest read;
    uint8_t buffer[65536];
    DWORD got = 0;
    bool whole;
    // A read of zero bytes marks the end of the file; a failed ReadFile leaves *digest untouched.
    while ((whole = ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr)) && got > 0) {
        read.crc32 = Crc32Update(read.crc32, buffer, got);
        read.size += got;
    }
    if (whole)
        *digest = read;
    return whole;
}
