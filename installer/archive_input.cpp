/*
 * Reads a range of archive bytes after one bounds check, by copying from memory or by seeking the
 * file and reading.
 */
#include "archive_input.h"

#include <cstring>

bool ArchiveInput::Read(uint64_t offset, void *out, uint32_t count) const
{
    // Written as count > length - offset so that the sum cannot overflow.
    if (offset > length_ || count > length_ - offset)
        return false;
    if (bytes_) {
        std::memcpy(out, bytes_ + offset, count);
        return true;
    }
    LARGE_INTEGER position;
    position.QuadPart = static_cast<LONGLONG>(offset);
    DWORD got = 0;
    return SetFilePointerEx(file_, position, nullptr, FILE_BEGIN) &&
           ReadFile(file_, out, count, &got, nullptr) && got == count;
}
