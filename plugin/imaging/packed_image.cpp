/*
 * Lays out and reads packed images. Depth rounding, 4-byte row strides and the colour-table size
 * fix the pixel offset, and ImageRow maps a top-down y to the stored bottom-up row. GetImagePixel
 * and SetImagePixel decode and encode that row for each depth. CreatePackedImage writes the header
 * and colour table of a new block, and ConvertToTrueColour reads any image through the same pixel
 * rules into a new 24-bit one.
 */
#include "imaging/packed_image.h"

#include "foundation/global_block.h"

#include <cstring>

int RoundImageDepth(int bits)
{
    if (bits == 1)
        return 1;
    if (bits >= 2 && bits <= 4)
        return 4;
    if (bits >= 5 && bits <= 8)
        return 8;
    if (bits >= 9 && bits <= 24)
        return 24;
    // Every other value becomes 32, including 0, negatives and anything above 24; for example, 16
    // becomes 24 and 3 becomes 4.
    return 32;
}

int ImageStride(int width, int bits)
{
    // Rows are padded to whole 32-bit words: width 10 at 4 bits is 40 bits, (40 + 31) / 32 = 2
    // words, so 8 bytes.
    return static_cast<int>(((static_cast<int64_t>(width) * bits + 31) / 32) * 4);
}

int ColourTableEntries(int bits)
{
    return bits <= 8 ? 1 << bits : 0;
}

int ImagePixelOffset(int bits)
{
    // The colour table follows the 40-byte header at 4 bytes an entry, so an 8-bit image's pixels
    // start at 40 + 1024 = 1064.
    return sizeof(BITMAPINFOHEADER) + 4 * ColourTableEntries(bits);
}

uint8_t *ImagePixels(PackedImage *image)
{
    return reinterpret_cast<uint8_t *>(image) + ImagePixelOffset(image->biBitCount);
}

const uint8_t *ImagePixels(const PackedImage *image)
{
    return reinterpret_cast<const uint8_t *>(image) + ImagePixelOffset(image->biBitCount);
}

uint8_t *ImageRow(PackedImage *image, int y)
{
    // Rows are stored bottom-up, so with height 3 picture row 0 is stored row 2.
    return ImagePixels(image) +
           (image->biHeight - 1 - y) * ImageStride(image->biWidth, image->biBitCount);
}

const uint8_t *ImageRow(const PackedImage *image, int y)
{
    return ImagePixels(image) +
           (image->biHeight - 1 - y) * ImageStride(image->biWidth, image->biBitCount);
}

HGLOBAL CreatePackedImage(int width, int height, const uint8_t *palette, int bits)
{
    bits = RoundImageDepth(bits);
    // Sizes are worked out in 64 bits: a picture whose rows would not fit one block must be
    // refused, not wrapped round to a small block its pixel writes then run past.
    const int64_t stride = (static_cast<int64_t>(width) * bits + 31) / 32 * 4;
    const int64_t bytes = ImagePixelOffset(bits) + stride * height;
    // Refusing negative sizes here keeps a negative product from slipping under the size limit.
    if (width < 0 || height < 0 || bytes > kLargestImageBytes)
        return nullptr;
    GlobalBlock block(AllocateSharedBlock(static_cast<SIZE_T>(bytes)));
    if (!block)
        return nullptr;
    GlobalLockGuard<PackedImage> image(block.get());
    if (!image)
        return nullptr;

    image->biSize = sizeof(BITMAPINFOHEADER);
    image->biWidth = width;
    image->biHeight = height;
    image->biPlanes = 1;
    image->biBitCount = static_cast<WORD>(bits);
    image->biCompression = BI_RGB;
    image->biSizeImage = static_cast<DWORD>(stride * height);
    image->biClrUsed = ColourTableEntries(bits);
    image->biClrImportant = image->biClrUsed;

    if (palette) {
        RGBQUAD *table = reinterpret_cast<RGBQUAD *>(image.get() + 1);
        for (int i = 0; i < ColourTableEntries(bits); i++)
            table[i] = RGBQUAD{palette[3 * i + 2], palette[3 * i + 1], palette[3 * i], 0};
    }
    return block.release();
}

namespace
{

bool Inside(const PackedImage *image, int x, int y)
{
    return x >= 0 && y >= 0 && x < image->biWidth && y < image->biHeight;
}

} // namespace

int GetImagePixel(const PackedImage *image, int x, int y)
{
    if (!Inside(image, x, y))
        return -1;
    const uint8_t *row = ImageRow(image, y);
    switch (image->biBitCount) {
    case 1:
        // Bits run from the most significant: x = 10 is byte 1, bit 7 - 2 = 5; at 4 bits an even x
        // is the high nibble.
        return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4:
        return x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F;
    case 8:
        return row[x];
    case 24: {
        const uint8_t *p = row + 3 * x;
        // Stored blue, green, red bytes become 0x00BBGGRR, and at 32 bits the fourth byte lands on
        // top.
        return p[2] | (p[1] << 8) | (p[0] << 16);
    }
    case 32: {
        const uint8_t *p = row + 4 * x;
        return p[2] | (p[1] << 8) | (p[0] << 16) | (p[3] << 24);
    }
    default:
        // Depths with no rule here, such as 16 bits, read as -1.
        return -1;
    }
}

void SetImagePixel(PackedImage *image, int x, int y, int value)
{
    // A value of -1, the no-pixel result of GetImagePixel, writes nothing.
    if (value == -1 || !Inside(image, x, y))
        return;
    uint8_t *row = ImageRow(image, y);
    switch (image->biBitCount) {
    case 1: {
        const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
        if (value)
            row[x / 8] |= bit;
        else
            row[x / 8] &= ~bit;
        break;
    }
    case 4: {
        uint8_t &byte = row[x / 2];
        // Only the low four bits of value are stored; an even x keeps the low nibble and replaces
        // the high one.
        if (x % 2 == 0)
            byte = static_cast<uint8_t>((byte & 0x0F) | ((value & 0x0F) << 4));
        else
            byte = static_cast<uint8_t>((byte & 0xF0) | (value & 0x0F));
        break;
    }
    case 8:
        row[x] = static_cast<uint8_t>(value);
        break;
    case 24:
    case 32: {
        // Mirrors GetImagePixel: the value's low byte goes to stored byte 2, and at 32 bits its
        // top byte goes to byte 3.
        uint8_t *p = row + (image->biBitCount / 8) * x;
        p[0] = static_cast<uint8_t>(value >> 16);
        p[1] = static_cast<uint8_t>(value >> 8);
        p[2] = static_cast<uint8_t>(value);
        if (image->biBitCount == 32)
            p[3] = static_cast<uint8_t>(value >> 24);
        break;
    }
    default:
        break;
    }
}

int GetImagePalette(const PackedImage *image, uint8_t *palette)
{
    std::memset(palette, 0, kPaletteBytes);
    const int entries = ColourTableEntries(image->biBitCount);
    const RGBQUAD *table = reinterpret_cast<const RGBQUAD *>(image + 1);
    for (int i = 0; i < entries; i++) {
        palette[3 * i] = table[i].rgbRed;
        palette[3 * i + 1] = table[i].rgbGreen;
        palette[3 * i + 2] = table[i].rgbBlue;
    }
    return entries;
}

int GetImageInfo(HGLOBAL handle, int *width, int *height, int *bits, uint8_t *palette)
{
    GlobalLockGuard<PackedImage> image(handle);
    if (!image)
        return 0;
    if (width)
        *width = image->biWidth;
    if (height)
        *height = image->biHeight;
    if (bits)
        *bits = image->biBitCount;
    if (palette)
        GetImagePalette(image.get(), palette);
    return 1;
}

HGLOBAL DuplicateImage(HGLOBAL handle)
{
    return DuplicateBlock(handle);
}

HGLOBAL ConvertToTrueColour(HGLOBAL handle)
{
    GlobalLockGuard<PackedImage> source(handle);
    if (!source)
        return nullptr;
    const int width = source->biWidth;
    const int height = source->biHeight;
    GlobalBlock result(CreatePackedImage(width, height, nullptr, 24));
    if (!result)
        return nullptr;
    GlobalLockGuard<PackedImage> target(result.get());
    if (!target)
        return nullptr;

    const int bits = source->biBitCount;
    const RGBQUAD *table = reinterpret_cast<const RGBQUAD *>(source.get() + 1);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            const int value = GetImagePixel(source.get(), x, y);
            if (value == -1)
                continue; // a depth without pixel rules stays black
            if (bits <= 8) {
                // Palette indices are looked up in the source's colour table and written as
                // 0x00BBGGRR.
                const RGBQUAD entry = table[value];
                SetImagePixel(target.get(), x, y,
                              entry.rgbRed | (entry.rgbGreen << 8) | (entry.rgbBlue << 16));
            } else {
                // Masking with 0xFFFFFF drops a 32-bit pixel's top byte.
                SetImagePixel(target.get(), x, y, value & 0xFFFFFF);
            }
        }
    }
    return result.release();
}
