/*
 * Builds and reads packed images. NewPackedImage allocates a zeroed shared block and writes a
 * bottom-up, uncompressed header sized with PackedRowBytes; the two Pack functions fill that
 * block's table and rows from top-down input, turning the rows over. PackedImageReader keeps the
 * block locked for its own lifetime and checks the header, depth, compression and that header,
 * table and rows fit the size the memory manager reports. Only then does it cache the table and
 * row pointers that Pixel, Palette and Copy use, and each of those first checks Valid(). Every new
 * block passes through an OwnedBlock, so an early return frees it and only success hands it to the
 * caller.
 */
#include "protocol/packed_image_format.h"

#include <cstring>

namespace protocol
{

namespace
{

// The depths that carry a colour table; 24 and 32 bits have none.
bool PaletteDepth(int bits)
{
    return bits == 1 || bits == 4 || bits == 8;
}

// A zeroed block holding a bottom-up image's header and the room for its table and rows;
// null when the size is not positive or memory fails.
HGLOBAL NewPackedImage(int width, int height, int bits)
{
    // The bound keeps sizes within 32 bits: at 24 bits, 98304 row bytes × 32768 rows =
    // 3,221,225,472, so the DWORD cast below loses nothing.
    if (width <= 0 || height <= 0 || width > 32768 || height > 32768)
        return nullptr;
    // For example, 8 bits gives 256 entries (1024 bytes) and 24 bits gives none.
    const size_t entries = PaletteDepth(bits) ? size_t{1} << bits : 0;
    const size_t pixelBytes = PackedRowBytes(width, bits) * height;
    // GMEM_ZEROINIT leaves the table, the row padding and any unfilled pixels at zero.
    OwnedBlock block(AllocateSharedBlock(sizeof(BITMAPINFOHEADER) + 4 * entries + pixelBytes));
    // A null handle gives a false guard, so a failed allocation returns null here.
    LockedBlock image(block.get());
    if (!image)
        return nullptr;
    // Zero-initialised, so the resolution and colour-count fields are 0.
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bits);
    header.biCompression = BI_RGB;
    // The padded size: width 5 at 24 bits gives 16-byte rows, not 15.
    header.biSizeImage = static_cast<DWORD>(pixelBytes);
    std::memcpy(image.get(), &header, sizeof(header));
    // The lock guard is destroyed first and unlocks the block; the owner then holds null and frees
    // nothing.
    return block.release();
}

} // namespace

// Width 5 at 24 bits: 120 + 31 = 151, / 32 = 4 words, 16 bytes. The 64-bit product keeps width ×
// bits from overflowing an int.
size_t PackedRowBytes(int width, int bits)
{
    // Whole 32-bit words: (width × bits + 31) / 32 of them.
    return static_cast<size_t>((static_cast<uint64_t>(width) * bits + 31) / 32 * 4);
}

PackedImageReader::PackedImageReader(HGLOBAL image) : block_(image)
{
    if (!image) {
        Refuse("no image");
        return;
    }
    // The guard is false when GlobalLock fails on a non-null handle.
    if (!block_) {
        Refuse("the image cannot be locked");
        return;
    }
    // Every later bound is checked against this reported size, which can exceed the size that was
    // asked for.
    const uint64_t size = block_.size();
    if (size < sizeof(BITMAPINFOHEADER)) {
        Refuse("the image block is smaller than a bitmap header");
        return;
    }
    header_ = reinterpret_cast<const BITMAPINFOHEADER *>(block_.get());
    const BITMAPINFOHEADER &header = *header_;
    // The table begins at biSize, so a header claiming more than the block would move everything
    // past its end.
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biSize > size) {
        Refuse("the image's header size is wrong");
        return;
    }
    if (header.biWidth <= 0 || header.biHeight <= 0) {
        Refuse("the image's width or height is not positive");
        return;
    }
    const int bits = header.biBitCount;
    if (!PaletteDepth(bits) && bits != 24 && bits != 32) {
        Refuse("the image has an unknown depth");
        return;
    }
    if (header.biCompression != BI_RGB) {
        Refuse("the image is compressed");
        return;
    }
    // The table follows the header: 2^bits entries at the palette depths, none above, from
    // the bit count alone. biClrUsed never moves the rows (the plug-in's artwork carries
    // 24-bit images that count their colours there).
    const uint64_t entries = PaletteDepth(bits) ? 1u << bits : 0;
    // A 40-byte header at 8 bits puts the rows at 40 + 1024 = 1064.
    const uint64_t pixelOffset = header.biSize + 4 * entries;
    const uint64_t stride = PackedRowBytes(header.biWidth, bits);
    // 64-bit arithmetic, so a huge stride × height cannot wrap past the check.
    if (pixelOffset + stride * static_cast<uint64_t>(header.biHeight) > size) {
        Refuse("the image is larger than its block");
        return;
    }
    table_ = reinterpret_cast<const RGBQUAD *>(block_.get() + header.biSize);
    tableEntries_ = static_cast<int>(entries);
    pixels_ = block_.get() + pixelOffset;
    stride_ = static_cast<size_t>(stride);
}

bool PackedImageReader::Refuse(const char *reason)
{
    error_ = reason;
    return false;
}

int PackedImageReader::Pixel(int x, int y) const
{
    if (!Valid() || x < 0 || y < 0 || x >= header_->biWidth || y >= header_->biHeight)
        return -1;
    // Rows are stored bottom-up.
    const uint8_t *row = pixels_ + static_cast<size_t>(header_->biHeight - 1 - y) * stride_;
    switch (header_->biBitCount) {
    case 1:
        // x = 10 reads byte 1, shifted right by 5.
        return row[x / 8] >> (7 - x % 8) & 1;
    case 4:
        return x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F;
    case 8:
        return row[x];
    case 24: {
        const uint8_t *bgr = row + 3 * x;
        // The bytes 0x10, 0x20, 0x30 give 0x102030.
        return bgr[2] | bgr[1] << 8 | bgr[0] << 16;
    }
    default: { // 32
        const uint8_t *bgra = row + 4 * x;
        // Alpha is widened to unsigned before the 24-bit shift, so a high alpha does not shift
        // into the sign bit of an int.
        return static_cast<int>(bgra[2] | bgra[1] << 8 | bgra[0] << 16 |
                                static_cast<uint32_t>(bgra[3]) << 24);
    }
    }
}

int PackedImageReader::Palette(uint8_t *palette) const
{
    // The caller's buffer must hold 768 bytes; entries past the table, all of them at 24 and 32
    // bits, stay zero.
    std::memset(palette, 0, kPaletteBytes);
    for (int i = 0; i < tableEntries_; i++) {
        palette[3 * i] = table_[i].rgbRed;
        palette[3 * i + 1] = table_[i].rgbGreen;
        palette[3 * i + 2] = table_[i].rgbBlue;
    }
    return tableEntries_;
}

HGLOBAL PackedImageReader::Copy() const
{
    if (!Valid())
        return nullptr;
    OwnedBlock copy(AllocateSharedBlock(block_.size()));
    LockedBlock target(copy.get());
    // A new block may report more bytes than requested; fewer means the copy would not fit.
    if (!target || target.size() < block_.size())
        return nullptr;
    std::memcpy(target.get(), block_.get(), block_.size());
    return copy.release();
}

HGLOBAL PackTrueColourImage(int width, int height, const uint8_t *bgraRows)
{
    OwnedBlock block(NewPackedImage(width, height, 24));
    LockedBlock image(block.get());
    if (!image)
        return nullptr;
    const size_t stride = PackedRowBytes(width, 24);
    uint8_t *pixels = image.get() + sizeof(BITMAPINFOHEADER); // no colour table at 24 bits
    for (int y = 0; y < height; y++) {
        // Input rows are width × 4 bytes with no padding; row y goes to stored row height − 1 − y.
        const uint8_t *source = bgraRows + static_cast<size_t>(y) * width * 4;
        uint8_t *target = pixels + static_cast<size_t>(height - 1 - y) * stride;
        for (int x = 0; x < width; x++) {
            target[3 * x] = source[4 * x];         // blue
            target[3 * x + 1] = source[4 * x + 1]; // green
            target[3 * x + 2] = source[4 * x + 2]; // red
        }
    }
    return block.release();
}

HGLOBAL PackIndexedImage(int width, int height, const uint8_t *indexRows, const uint8_t *palette)
{
    OwnedBlock block(NewPackedImage(width, height, 8));
    LockedBlock image(block.get());
    if (!image)
        return nullptr;
    RGBQUAD *table = reinterpret_cast<RGBQUAD *>(image.get() + sizeof(BITMAPINFOHEADER));
    for (int i = 0; i < 256; i++)
        table[i] = RGBQUAD{palette[3 * i + 2], palette[3 * i + 1], palette[3 * i], 0};
    const size_t stride = PackedRowBytes(width, 8);
    // The rows follow the full 256-entry table, as NewPackedImage laid them out at 8 bits; each
    // row's padding stays zero.
    uint8_t *pixels = reinterpret_cast<uint8_t *>(table + 256);
    for (int y = 0; y < height; y++)
        std::memcpy(pixels + static_cast<size_t>(height - 1 - y) * stride,
                    indexRows + static_cast<size_t>(y) * width, width);
    return block.release();
}

} // namespace protocol
