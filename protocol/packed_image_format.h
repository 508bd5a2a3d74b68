// The packed-image format a host and a plug-in exchange, read and written on the host's side.
// A packed image is one movable global block: a BITMAPINFOHEADER, the colour table (RGBQUAD
// entries: 2^bits of them at 1, 4 and 8 bits, whatever biClrUsed says; none at 24 and 32
// bits), then the pixel rows, the bottom row first, each padded to 4 bytes.
// Coordinates are top-down. A pixel of a 1-, 4- or 8-bit image is a colour-table index (1 bit:
// most significant bit leftmost; 4 bits: high nibble leftmost); a 24-bit pixel is the bytes
// blue, green, red, read as the colour 0x00BBGGRR (32 bits: a fourth byte in bits 24-31).
//
// This is the host's own code, written from the format's rules: the plug-in keeps its own,
// so that a fault on either side shows as a disagreement between them.
#pragma once

#include "protocol/global_memory.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace protocol
{

constexpr int kPaletteBytes = 768; // 256 entries of red, green, blue

// A packed image locked for reading, checked against the size of its block: a block that is
// not a well-formed image is refused with the reason, and nothing past its end is ever read.
class PackedImageReader
{
public:
    explicit PackedImageReader(HGLOBAL image);
    PackedImageReader(const PackedImageReader &) = delete;
    PackedImageReader &operator=(const PackedImageReader &) = delete;

    // A well-formed image; else Error() says what is wrong.
    bool Valid() const { return error_.empty(); }
    const std::string &Error() const { return error_; }

    // The block holds a whole header: Width(), Height() and Bits() are what it claims, even
    // when the image is refused.
    bool HasHeader() const { return header_ != nullptr; }
    int Width() const { return header_ ? header_->biWidth : 0; }
    int Height() const { return header_ ? header_->biHeight : 0; }
    int Bits() const { return header_ ? header_->biBitCount : 0; }

    // The colour (24 and 32 bits) or table index (1, 4 and 8 bits) at (x, y); -1 outside the
    // image or when the image was refused.
    int Pixel(int x, int y) const;
    // Fills the 768-byte palette (red, green, blue) from the colour table after zeroing it;
    // returns the table's entry count (0 at 24 and 32 bits or when the image was refused).
    int Palette(uint8_t *palette) const;
    // A new block of the same size holding the same bytes; null when the image was refused or
    // memory fails. The caller owns it.
    HGLOBAL Copy() const;

private:
    bool Refuse(const char *reason);

    LockedBlock block_;
    const BITMAPINFOHEADER *header_ = nullptr;
    std::string error_;
    const RGBQUAD *table_ = nullptr;
    int tableEntries_ = 0;
    const uint8_t *pixels_ = nullptr;
    size_t stride_ = 0;
};

// Bytes in one stored row of an image of this width and depth: padded to 4 bytes.
size_t PackedRowBytes(int width, int bits);

// A 24-bit packed image made from top-down rows of blue, green, red, alpha bytes (width × 4
// bytes a row; alpha is dropped). Null when the size is not positive or memory fails. The
// caller owns the block.
HGLOBAL PackTrueColourImage(int width, int height, const uint8_t *bgraRows);
// An 8-bit packed image made from top-down rows of colour-table indices (width bytes a row)
// and a 768-byte palette (red, green, blue) as its 256-entry table. Null when the size is not
// positive or memory fails. The caller owns the block.
HGLOBAL PackIndexedImage(int width, int height, const uint8_t *indexRows, const uint8_t *palette);

} // namespace protocol
