/*
 * Tests the artwork loader. Each round-trip case packs a patterned image, compresses it with zlib,
 * wraps it in a resource header, and expects InflateArtwork to return a global block holding the
 * same bytes. Each damaged resource must instead give null and leave the process heap as
 * HeapCensus found it. The later tests load the artwork linked into this test program by resource
 * id and check its sizes, depths and chosen pixels. Those pixels are read through GetImagePixel,
 * which gives a palette index at 8 bits and an RGB() value at 24.
 */
#include "imaging/artwork.h"

#include "diagnostics/process_census.h"
#include "foundation/global_block.h"
#include "imaging/packed_image.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;

// Writes the four bytes lowest first, so 0x01020304 is stored as 04 03 02 01, matching the order
// Container's fields are laid out in.
void PutLittleEndian(uint8_t *at, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// The bytes of a packed image with a patterned body, as the artwork stores it.
Bytes ImageBytes(int width, int height, int bits)
{
    // The block from CreatePackedImage supplies a valid header. Every byte after the header is
    // then overwritten, the colour table included, so a wrong or shifted byte in the inflated copy
    // shows up.
    GlobalBlock block(CreatePackedImage(width, height, nullptr, bits));
    GlobalLockGuard<uint8_t> image(block.get());
    const size_t size = GlobalSize(block.get());
    Bytes bytes(image.get(), image.get() + size);
    for (size_t i = sizeof(PackedImage); i < size; i++)
        bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return bytes;
}

Bytes Compress(const Bytes &data)
{
    // compressBound gives the worst-case size. compress2 then lowers size to what level 9 actually
    // used, and the vector is trimmed to it.
    uLongf size = compressBound(data.size());
    Bytes stream(size);
    EXPECT_EQ(Z_OK, compress2(stream.data(), &size, data.data(), data.size(), 9));
    stream.resize(size);
    return stream;
}

// A CPX resource: tag, inflated size, stream size, 1, 32 zero bytes, stream.
Bytes Container(const Bytes &stream, uint32_t inflatedBytes)
{
    // The vector starts zeroed, so every header byte past the three fields written below stays 0.
    Bytes resource(kArtworkHeaderBytes + stream.size());
    std::memcpy(resource.data(), "CPX_HEAD", 8);
    PutLittleEndian(&resource[8], inflatedBytes);
    PutLittleEndian(&resource[12], static_cast<uint32_t>(stream.size()));
    // The fourth field is always 1 in the resources built here.
    PutLittleEndian(&resource[16], 1);
    std::copy(stream.begin(), stream.end(), resource.begin() + kArtworkHeaderBytes);
    return resource;
}

Bytes Inflated(HGLOBAL handle)
{
    GlobalLockGuard<uint8_t> bytes(handle);
    return Bytes(bytes.get(), bytes.get() + GlobalSize(handle));
}

TEST(Artwork, InflatesWholeImagesAcrossSeveralPasses)
{
    struct Case {
        int width, height, bits, rowBytes;
    } cases[] = {
        {537, 9, 24, 1612}, // a wide colour strip: rows padded to four bytes, > 8192 bytes
        {51, 40, 8, 52},    // a grey mask: header, 1024-byte colour table, rows
        {3, 1, 24, 12},     // smaller than one pass
    };
    // Worked case: 537 pixels at 24 bits take 1611 bytes, padded to 1612. Nine rows plus the
    // 40-byte header make 14548 bytes, so the inflater must loop.
    for (const Case &c : cases) {
        const Bytes image = ImageBytes(c.width, c.height, c.bits);
        const size_t table = c.bits == 8 ? 1024 : 0;
        // The 1024 bytes are 256 table entries of 4 bytes, present only at 8 bits.
        ASSERT_EQ(40 + table + c.height * c.rowBytes, image.size());
        const Bytes resource = Container(Compress(image), static_cast<uint32_t>(image.size()));
        GlobalBlock loaded(InflateArtwork(resource.data(), resource.size()));
        // The assertion stops this case before Inflated would lock a null handle.
        ASSERT_TRUE(loaded) << c.width << " x " << c.height;
        EXPECT_EQ(image, Inflated(loaded.get()));
    }
}

TEST(Artwork, DamagedResourcesAreRefusedAndLeaveNothingBehind)
{
    const Bytes image = ImageBytes(537, 9, 24);
    const uint32_t size = static_cast<uint32_t>(image.size());
    const Bytes stream = Compress(image);
    std::vector<std::pair<const char *, Bytes>> cases;
    for (int i = 0; i < 8; i++) {
        Bytes tagged = Container(stream, size);
        // XOR with 0x20 toggles a letter's case, so even a tag that differs only in case must be
        // refused.
        tagged[i] ^= 0x20;
        cases.emplace_back("tag differs in one byte", tagged);
    }
    const Bytes whole = Container(stream, size);
    // The Container layout gives a 52-byte header, so 51 bytes leave its last byte missing.
    cases.emplace_back("shorter than its header", Bytes(whole.begin(), whole.begin() + 51));
    // The header's stream size matches the shortened stream, so only the inflater can notice the
    // missing end.
    Bytes cut = Container(Bytes(stream.begin(), stream.end() - 40), size);
    cases.emplace_back("stream cut short", cut);
    Bytes overlong = Container(stream, size);
    PutLittleEndian(&overlong[12], static_cast<uint32_t>(stream.size() + 1));
    cases.emplace_back("stream size past the resource", overlong);
    Bytes corrupt = Container(stream, size);
    // Flipping a byte in the middle of the stream corrupts the compressed data.
    corrupt[kArtworkHeaderBytes + stream.size() / 2] ^= 0xFF;
    cases.emplace_back("corrupt stream", corrupt);
    Bytes badHeader = Container(stream, size);
    // The first zlib byte holds the compression method, and this flip turns 8 into 9, which zlib
    // rejects.
    badHeader[kArtworkHeaderBytes] ^= 0x01;
    cases.emplace_back("bad zlib header", badHeader);
    // The stream itself is intact; only the declared inflated size is one short, one over, or
    // zero.
    cases.emplace_back("inflates past its size", Container(stream, size - 1));
    cases.emplace_back("inflates short of its size", Container(stream, size + 1));
    cases.emplace_back("no inflated size", Container(stream, 0));
    Bytes lying = image;
    // Offset 8 of the header is the height field. The bytes themselves are unchanged, so the block
    // ends one 1612-byte row early.
    PutLittleEndian(&lying[8], 10); // ten rows where the block holds nine
    cases.emplace_back("header promises more rows", Container(Compress(lying), size));

    for (const auto &c : cases) {
        // A fresh census is taken for each case, and Leaked is read before any GlobalFree. A block
        // wrongly returned therefore shows up as both non-null and leaked.
        HeapCensus census;
        HGLOBAL loaded = InflateArtwork(c.second.data(), c.second.size());
        const long leaked = census.Leaked();
        EXPECT_EQ(nullptr, loaded) << c.first;
        EXPECT_EQ(0, leaked) << c.first;
        // Freeing a wrongly returned block keeps it out of the later cases' counts.
        if (loaded)
            GlobalFree(loaded);
    }
}

TEST(Artwork, MissingResourceLoadsNothing)
{
    // No resource with this id is linked in, so the loader must report absence as null.
    EXPECT_EQ(nullptr, LoadArtwork(GetModuleHandleA(nullptr), 7299));
}

// The glyph strips linked into this program: a pixel's palette index is its grey level. The
// artwork tests spell out the resource ids, which the artwork's inventory fixes.
TEST(Artwork, GlyphStripsHoldTheirCellsInPlace)
{
    struct Case {
        int id, width, height, cell, colon;
    } cases[] = {{7208, 1774, 267, 172, 1720}, {7209, 887, 133, 86, 860}};
    for (const Case &c : cases) {
        GlobalBlock block(LoadArtwork(GetModuleHandleA(nullptr), c.id));
        ASSERT_TRUE(block) << c.id;
        GlobalLockGuard<PackedImage> strip(block.get());
        ASSERT_EQ(c.width, strip->biWidth);
        ASSERT_EQ(c.height, strip->biHeight);
        ASSERT_EQ(8, strip->biBitCount);
        uint8_t palette[kPaletteBytes];
        // Entry 200's green being 200 confirms the palette is a grey ramp, so a pixel's index is
        // its grey level.
        ASSERT_EQ(256, GetImagePalette(strip.get(), palette));
        EXPECT_EQ(200, palette[3 * 200 + 1]);
        // The middle bar is inked in 8 and not in 0; cell edges stay white; both colon dots
        // are ink.
        const int middle = c.height / 2;
        const int centre = c.cell / 2;
        EXPECT_EQ(0, GetImagePixel(strip.get(), 8 * c.cell + centre, middle)) << c.id;
        EXPECT_EQ(255, GetImagePixel(strip.get(), 0 * c.cell + centre, middle)) << c.id;
        // Coordinates are fixed for the 172-pixel cell and 267-pixel height and scaled to each
        // strip, so on the half-size strip x is 86 + 86 × 145 / 172 = 158.
        EXPECT_EQ(0, GetImagePixel(strip.get(), c.cell + c.cell * 145 / 172, c.height * 70 / 267))
            << "the upper right stroke of 1 in " << c.id;
        for (int digit = 0; digit < 10; digit++) {
            // The probes sit one pixel inside each cell's left edge and two inside its right edge,
            // near the top.
            EXPECT_EQ(255, GetImagePixel(strip.get(), digit * c.cell + 1, middle)) << c.id;
            EXPECT_EQ(255, GetImagePixel(strip.get(), digit * c.cell + c.cell - 2, 1)) << c.id;
        }
        // The colon is the region after the ten digit cells, so dotX is its centre: 1720 + 54 / 2
        // = 1747 on the larger strip.
        const int dotX = c.colon + (c.width - c.colon) / 2;
        EXPECT_EQ(0, GetImagePixel(strip.get(), dotX, c.height * 85 / 267)) << c.id;
        EXPECT_EQ(0, GetImagePixel(strip.get(), dotX, c.height * 182 / 267)) << c.id;
        EXPECT_EQ(255, GetImagePixel(strip.get(), dotX, middle)) << c.id;
        // Anti-aliased edges: greys between ink and paper occur.
        int greys = 0;
        for (int x = 0; x < c.width; x++)
            greys += GetImagePixel(strip.get(), x, middle) % 255 != 0;
        EXPECT_GT(greys, 10) << c.id;
    }
}

// Every piece of artwork linked in, with the size and depth its inventory gives, and the
// pieces with a rule on their values holding to it.
TEST(Artwork, EveryPieceHasItsInventorySizeAndDepth)
{
    enum Rule { kAny, kOnlyBlackAndWhite, kHoldsWhite, kHoldsKeyGrey };
    struct Piece {
        int id, width, height, bits;
        Rule rule;
    } pieces[] = {
        {7202, 512, 512, 24, kAny},
        {7203, 512, 400, 24, kAny},
        {7204, 512, 400, 8, kOnlyBlackAndWhite},
        {7205, 576, 576, 24, kAny},
        {7206, 576, 576, 24, kAny},
        {7207, 576, 576, 24, kAny},
        {7208, 1774, 267, 8, kAny},
        {7209, 887, 133, 8, kAny},
        {7210, 526, 526, 8, kAny},
        {7211, 545, 545, 24, kAny},
        {7212, 545, 545, 8, kAny},
        {7213, 558, 761, 24, kAny},
        {7214, 558, 761, 24, kAny},
        {7215, 762, 762, 8, kHoldsWhite},
        {7216, 760, 760, 24, kAny},
        {7217, 5369, 36, 24, kAny},
        {7218, 762, 762, 8, kHoldsWhite},
        {7219, 762, 762, 24, kOnlyBlackAndWhite},
        {7220, 768, 768, 24, kHoldsKeyGrey},
        {7221, 768, 768, 24, kAny},
        {7222, 188, 86, 24, kAny},
    };
    for (const Piece &piece : pieces) {
        GlobalBlock block(LoadArtwork(GetModuleHandleA(nullptr), piece.id));
        GlobalLockGuard<PackedImage> image(block.get());
        // The lock guard tests false when the block is null, so an unloaded piece stops before its
        // header is read.
        ASSERT_TRUE(image) << piece.id;
        EXPECT_EQ(piece.width, image->biWidth) << piece.id;
        EXPECT_EQ(piece.height, image->biHeight) << piece.id;
        EXPECT_EQ(piece.bits, image->biBitCount) << piece.id;
        // In an 8-bit piece a pixel's palette index is its grey level.
        const int white = piece.bits == 8 ? 255 : 0xFFFFFF;
        const int keyGrey = RGB(127, 127, 127);
        int others = 0, whites = 0, keys = 0;
        for (int y = 0; y < image->biHeight; y++)
            for (int x = 0; x < image->biWidth; x++) {
                const int pixel = GetImagePixel(image.get(), x, y);
                whites += pixel == white;
                keys += pixel == keyGrey;
                // Pixels that are neither white nor 0 are counted, which is what the
                // black-and-white rule forbids.
                others += pixel != white && pixel != 0;
            }
        switch (piece.rule) {
        case kOnlyBlackAndWhite:
            EXPECT_EQ(0, others) << piece.id;
            break;
        case kHoldsWhite:
            EXPECT_GT(whites, 0) << piece.id << ": the screen";
            break;
        case kHoldsKeyGrey:
            EXPECT_GT(keys, 0) << piece.id << ": the pressure window";
            break;
        case kAny:
            break;
        }
    }
}

TEST(Artwork, StopwatchDialsSitOnTheHandPivots)
{
    GlobalBlock dialBlock(LoadArtwork(GetModuleHandleA(nullptr), 7213));
    GlobalBlock maskBlock(LoadArtwork(GetModuleHandleA(nullptr), 7214));
    GlobalLockGuard<PackedImage> dial(dialBlock.get()), mask(maskBlock.get());
    ASSERT_TRUE(dial && mask);
    for (const PackedImage *image : {dial.get(), mask.get()}) {
        EXPECT_EQ(558, image->biWidth);
        EXPECT_EQ(761, image->biHeight);
        EXPECT_EQ(24, image->biBitCount);
    }
    const int white = RGB(255, 255, 255);
    // Pivot caps on both centres; the face around them is light.
    EXPECT_EQ(RGB(30, 30, 30), GetImagePixel(dial.get(), 277, 481));
    EXPECT_EQ(RGB(30, 30, 30), GetImagePixel(dial.get(), 277, 381));
    // & 0xFF takes the red byte of an RGB() value, so a point 120 pixels right of the lower pivot
    // must be light in red.
    EXPECT_GT(GetImagePixel(dial.get(), 277 + 120, 481) & 0xFF, 200);
    // The silhouette: the case and crown black, the corners and the ring's hole white.
    EXPECT_EQ(0, GetImagePixel(mask.get(), 277, 481));
    EXPECT_EQ(0, GetImagePixel(mask.get(), 277, 150));
    EXPECT_EQ(0, GetImagePixel(mask.get(), 277 + 260, 481));
    // Both opposite corners and a point on column 277, 403 rows above the lower pivot, must be
    // white in the mask.
    EXPECT_EQ(white, GetImagePixel(mask.get(), 0, 0));
    EXPECT_EQ(white, GetImagePixel(mask.get(), 557, 760));
    EXPECT_EQ(white, GetImagePixel(mask.get(), 277, 78));
}

} // namespace
