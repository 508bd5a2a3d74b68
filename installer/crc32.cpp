#include "crc32.h"

#include <zlib.h>

uint32_t Crc32Update(uint32_t crc, const void *bytes, size_t count)
{
    const Bytef *at = static_cast<const Bytef *>(bytes);
    // zlib takes its lengths as unsigned int; feed it in pieces that fit.
    while (count > 0) {
        const uInt piece = count > 0x40000000u ? 0x40000000u : static_cast<uInt>(count);
        crc = static_cast<uint32_t>(crc32(crc, at, piece));
        at += piece;
        count -= piece;
    }
    return crc;
}
