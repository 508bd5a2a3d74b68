// What the installer wrote into a file, as the install record keeps it: enough to tell later
// whether the file is still the one placed.
#pragma once

#include <cstdint>
#include <string>

struct FileDigest
{
    uint64_t size = 0;
    uint32_t crc32 = 0;

    bool operator==(const FileDigest &other) const
    {
        return size == other.size && crc32 == other.crc32;
    }
    bool operator!=(const FileDigest &other) const { return !(*this == other); }
};

// The digest of a file's bytes; false when it cannot be read whole.
bool DigestFile(const std::string &path, FileDigest *digest);
