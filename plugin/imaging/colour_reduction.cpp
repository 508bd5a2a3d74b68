#include "imaging/colour_reduction.h"

#include "foundation/global_block.h"
#include "imaging/packed_image.h"
#include "imaging/palette_search.h"

#include <algorithm>
#include <vector>

namespace
{

struct Rgb {
    int red, green, blue;
};

// The colour of colour-table entry i of a palette image.
Rgb TableColour(const PackedImage *image, int i)
{
    const RGBQUAD entry = reinterpret_cast<const RGBQUAD *>(image + 1)[i];
    return {entry.rgbRed, entry.rgbGreen, entry.rgbBlue};
}

// The colour of pixel (x, y) whatever the depth: palette images through their table.
Rgb PixelColour(const PackedImage *image, int x, int y)
{
    const int value = GetImagePixel(image, x, y);
    if (image->biBitCount <= 8)
        return TableColour(image, value);
    return {value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF};
}

int PixelLuminance(const PackedImage *image, int x, int y)
{
    const Rgb c = PixelColour(image, x, y);
    return Luminance(c.red, c.green, c.blue);
}

// The black and white indices a 1-bit source maps to.
void BlackAndWhiteIndices(const ColourMatcher &matcher, const uint8_t *palette, int count,
                          bool fastRemap, int *white, int *black)
{
    if (fastRemap) {
        *white = matcher.Exact(255, 255, 255);
        if (*white < 0)
            *white = matcher.Cell(255, 255, 255);
        *black = matcher.Exact(0, 0, 0);
        if (*black < 0)
            *black = matcher.Cell(0, 0, 0);
    } else {
        *white = FindNearestColour(255, 255, 255, palette, count);
        *black = FindNearestColour(0, 0, 0, palette, count);
    }
}

// True-colour frames to 8-bit indices, the build's own case, straight from the rows: a run
// of one colour, of which frames are mostly made, is matched once.
void RemapRows(const PackedImage *source, PackedImage *target, const ColourMatcher &matcher)
{
    for (int y = 0; y < source->biHeight; y++) {
        const uint8_t *in = ImageRow(source, y);
        uint8_t *out = ImageRow(target, y);
        int last = -1, index = 0;
        for (int x = 0; x < source->biWidth; x++, in += 3) {
            const int colour = in[0] << 16 | in[1] << 8 | in[2];
            if (colour != last)
                index = matcher.Match(in[2], in[1], in[0]);
            last = colour;
            out[x] = static_cast<uint8_t>(index);
        }
    }
}

} // namespace

HGLOBAL RemapImage(HGLOBAL handle, const uint8_t *palette, int bits, int count, bool fastRemap)
{
    return RemapImage(handle, ColourMatcher(palette, count, fastRemap), bits);
}

HGLOBAL RemapImage(HGLOBAL handle, const ColourMatcher &matcher, int bits)
{
    const uint8_t *palette = matcher.Palette();
    const int count = matcher.Count();
    const bool fastRemap = matcher.FastRemap();
    GlobalLockGuard<PackedImage> source(handle);
    if (!source)
        return nullptr;
    const int width = source->biWidth;
    const int height = source->biHeight;
    const int sourceBits = source->biBitCount;
    const int targetBits = RoundImageDepth(bits);

    // Palette sources: each table entry maps to the nearest of the target's own entries.
    int tableMap[256] = {};
    if (sourceBits <= 8)
        for (int i = 0; i < ColourTableEntries(sourceBits); i++) {
            const Rgb c = TableColour(source.get(), i);
            tableMap[i] = FindNearestColour(c.red, c.green, c.blue, palette, 1 << targetBits);
        }

    int white, black;
    BlackAndWhiteIndices(matcher, palette, count, fastRemap, &white, &black);

    GlobalBlock result(CreatePackedImage(width, height, palette, targetBits));
    if (!result)
        return nullptr;
    GlobalLockGuard<PackedImage> target(result.get());
    if (!target)
        return nullptr;

    if (sourceBits == 24 && targetBits == 8) {
        RemapRows(source.get(), target.get(), matcher);
        return result.release();
    }
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            const int value = GetImagePixel(source.get(), x, y);
            int index;
            if (sourceBits == 1)
                index = targetBits == 1 ? value : (value ? white : black);
            else if (targetBits == 1)
                index = PixelLuminance(source.get(), x, y) > 128 ? 1 : 0;
            else if (sourceBits <= 8)
                index = tableMap[value];
            else
                index = matcher.Match(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
            SetImagePixel(target.get(), x, y, index);
        }
    return result.release();
}

namespace
{

// Error diffusion to a palette of two or more bits, row by row in storage order. True-colour
// rows are read and 8-bit rows written straight from their bytes, the build's own case.
void DitherColour(const PackedImage *source, PackedImage *target, const uint8_t *palette,
                  const ColourMatcher &matcher)
{
    const int width = source->biWidth;
    const int height = source->biHeight;
    // Per channel and pixel, 16-bit like the error rows they model, with a spare pixel at
    // either end: the shares the rule drops past the row's ends land there, and nothing
    // reads them. Shares for the row after the last land in a row nothing reads either.
    const size_t slots = 3 * (static_cast<size_t>(width) + 2);
    std::vector<int16_t> currentRow(slots), nextRow(slots);
    int16_t *current = currentRow.data() + 3, *next = nextRow.data() + 3;

    for (int stored = 0; stored < height; stored++) {
        const int y = height - 1 - stored; // picture row of this stored row
        if (source->biBitCount == 24) {
            const uint8_t *in = ImageRow(source, y);
            for (int x = 0; x < width; x++, in += 3) {
                current[3 * x] = static_cast<int16_t>(current[3 * x] + in[2]);
                current[3 * x + 1] = static_cast<int16_t>(current[3 * x + 1] + in[1]);
                current[3 * x + 2] = static_cast<int16_t>(current[3 * x + 2] + in[0]);
            }
        } else {
            for (int x = 0; x < width; x++) {
                const Rgb c = PixelColour(source, x, y);
                current[3 * x] = static_cast<int16_t>(current[3 * x] + c.red);
                current[3 * x + 1] = static_cast<int16_t>(current[3 * x + 1] + c.green);
                current[3 * x + 2] = static_cast<int16_t>(current[3 * x + 2] + c.blue);
            }
        }
        uint8_t *bytes = target->biBitCount == 8 ? ImageRow(target, y) : nullptr;

        for (int x = 0; x < width; x++) {
            int16_t *here = current + 3 * x, *below = next + 3 * x;
            const int red = std::clamp<int>(here[0], 0, 255);
            const int green = std::clamp<int>(here[1], 0, 255);
            const int blue = std::clamp<int>(here[2], 0, 255);
            const int index = matcher.Match(red, green, blue);
            if (bytes)
                bytes[x] = static_cast<uint8_t>(index);
            else
                SetImagePixel(target, x, y, index);
            const uint8_t *entry = palette + 3 * index;
            const int error[3] = {red - entry[0], green - entry[1], blue - entry[2]};
            // The four shares go to four different places, and 16-bit sums wrap the same in
            // any order.
            for (int c = 0; c < 3; c++) {
                const int e = error[c];
                here[3 + c] = static_cast<int16_t>(here[3 + c] + ((e * 7) >> 4));
                below[c - 3] = static_cast<int16_t>(below[c - 3] + ((e * 3) >> 4));
                below[3 + c] = static_cast<int16_t>(below[3 + c] + (e >> 4));
                below[c] = static_cast<int16_t>(below[c] + ((e * 5) >> 4));
            }
        }
        std::swap(current, next);
        std::fill(next - 3, next - 3 + slots, 0);
    }
}

// Error diffusion of luminance to a two-entry palette, with the grey mapping that keeps pure
// black and white from locking up.
void DitherBlackAndWhite(const PackedImage *source, PackedImage *target)
{
    constexpr int kBase = 20, kMargin = 20;
    uint8_t grey[256];
    double v = kBase - kMargin;
    for (int t = 0; t < 256; t++, v += 256.0 / (256 - 2 * kMargin))
        grey[t] = static_cast<uint8_t>(v > 254 ? 254 : v < 1 ? 1 : static_cast<int>(v));

    const int width = source->biWidth;
    const int height = source->biHeight;
    // Working luminances in storage order: row s is picture row height - 1 - s.
    std::vector<uint8_t> working(static_cast<size_t>(width) * height);
    int low = 255, high = 0;
    for (int s = 0; s < height; s++)
        for (int x = 0; x < width; x++) {
            const int l = PixelLuminance(source, x, height - 1 - s);
            working[static_cast<size_t>(s) * width + x] = static_cast<uint8_t>(l);
            low = std::min(low, l);
            high = std::max(high, l);
        }
    const int threshold = (high + low) >> 1;

    auto add = [&](int s, int x, int amount) {
        uint8_t &p = working[static_cast<size_t>(s) * width + x];
        p = static_cast<uint8_t>(std::clamp(p + amount, 0, 255));
    };
    for (int s = 0; s < height; s++) {
        const bool hasNext = s + 1 < height;
        for (int x = 0; x < width; x++) {
            const int o = grey[working[static_cast<size_t>(s) * width + x]];
            const bool on = o > threshold;
            SetImagePixel(target, x, height - 1 - s, on ? 1 : 0);
            const int q = (on ? o - high : o - low) >> 4;
            if (x + 1 < width && hasNext)
                add(s + 1, x + 1, q);
            if (x >= 1 && hasNext)
                add(s + 1, x - 1, 3 * q);
            if (hasNext)
                add(s + 1, x, 5 * q);
            if (x + 1 < width)
                add(s, x + 1, 7 * q);
        }
    }
}

} // namespace

HGLOBAL DitherImage(HGLOBAL handle, const uint8_t *palette, int bits, int count, bool fastRemap)
{
    return DitherImage(handle, ColourMatcher(palette, count, fastRemap), bits);
}

HGLOBAL DitherImage(HGLOBAL handle, const ColourMatcher &matcher, int bits)
{
    const uint8_t *palette = matcher.Palette();
    GlobalLockGuard<PackedImage> source(handle);
    if (!source || source->biBitCount == 1)
        return nullptr;
    const int targetBits = RoundImageDepth(bits);
    GlobalBlock result(CreatePackedImage(source->biWidth, source->biHeight, palette, targetBits));
    if (!result)
        return nullptr;
    GlobalLockGuard<PackedImage> target(result.get());
    if (!target)
        return nullptr;
    if (targetBits == 1)
        DitherBlackAndWhite(source.get(), target.get());
    else
        DitherColour(source.get(), target.get(), palette, matcher);
    return result.release();
}

HGLOBAL ReplaceMatchingPixels(HGLOBAL handle, HGLOBAL reference, int colour, int index)
{
    GlobalBlock copy(DuplicateImage(handle));
    if (!copy)
        return nullptr;
    GlobalLockGuard<PackedImage> image(copy.get());
    GlobalLockGuard<PackedImage> original(reference);
    if (!image || !original)
        return nullptr;
    const int height = std::min<int>(image->biHeight, original->biHeight);
    const int width = std::min<int>(image->biWidth, original->biWidth);
    if (original->biBitCount == 24 && image->biBitCount == 8 && index != -1) {
        // The build's case, straight from the rows.
        const uint8_t match[3] = {static_cast<uint8_t>(colour >> 16),
                                  static_cast<uint8_t>(colour >> 8), static_cast<uint8_t>(colour)};
        for (int y = 0; y < height; y++) {
            const uint8_t *in = ImageRow(original.get(), y);
            uint8_t *out = ImageRow(image.get(), y);
            for (int x = 0; x < width; x++, in += 3)
                if (in[0] == match[0] && in[1] == match[1] && in[2] == match[2])
                    out[x] = static_cast<uint8_t>(index);
        }
        return copy.release();
    }
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            if ((GetImagePixel(original.get(), x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                SetImagePixel(image.get(), x, y, index);
    return copy.release();
}
