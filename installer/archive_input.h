// The bytes of a ZIP archive, read at any offset: a range of memory (the installer's own
// resource) or an open file.
#pragma once

#include <windows.h>

#include <cstdint>

class ArchiveInput
{
public:
    static ArchiveInput InMemory(const void *bytes, uint32_t length)
    {
        return ArchiveInput(static_cast<const uint8_t *>(bytes), INVALID_HANDLE_VALUE, length);
    }
    // The file stays open while the input lives; the caller closes it.
    static ArchiveInput InFile(HANDLE file, uint32_t length)
    {
        return ArchiveInput(nullptr, file, length);
    }

    uint32_t length() const { return length_; }
    // Reads count bytes from offset; false (and nothing read) unless all of them lie
    // inside the archive.
    bool Read(uint64_t offset, void *out, uint32_t count) const;

private:
    ArchiveInput(const uint8_t *bytes, HANDLE file, uint32_t length)
        : bytes_(bytes), file_(file), length_(length)
    {
    }

    const uint8_t *bytes_;
    HANDLE file_;
    uint32_t length_;
};
