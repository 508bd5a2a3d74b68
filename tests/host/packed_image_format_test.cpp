#include "protocol/packed_image_format.h"

#include "host/hand_packed_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using protocol::PackedImageReader;

// Frees the block at the end of the test.
struct Block {
    explicit Block(HGLOBAL handle) : handle(handle) {}
    ~Block() { GlobalFree(handle); }
    HGLOBAL handle;
};

// Every pixel of the image, top row first, as the reader gives them.
std::vector<std::vector<int>> Pixels(const PackedImageReader &image)
{
    std::vector<std::vector<int>> rows(image.Height());
    for (int y = 0; y < image.Height(); y++)
        for (int x = 0; x < image.Width(); x++)
            rows[y].push_back(image.Pixel(x, y));
    return rows;
}

// 1 bit: the most significant bit is the leftmost pixel; a 10-pixel row takes 4 bytes; the
// bottom row is stored first.
TEST(PackedImageReader, OneBitPixelsMostSignificantBitFirst)
{
    const Block block(
        HandBlock(HandHeader(10, 2, 1, 0), {0, 0, 0, 0, 255, 255, 255, 0, // black, white
                                            0x01, 0x80, 0x00, 0x00,       // bottom row: x 7 and 8
                                            0xA0, 0x40, 0x00, 0x00}));    // top row: x 0, 2 and 9
    const PackedImageReader image(block.handle);
    ASSERT_TRUE(image.Valid()) << image.Error();
    const std::vector<std::vector<int>> expected = {{1, 0, 1, 0, 0, 0, 0, 0, 0, 1},
                                                    {0, 0, 0, 0, 0, 0, 0, 1, 1, 0}};
    EXPECT_EQ(expected, Pixels(image));
}

// 4 bits: the high nibble is the left pixel; with biClrUsed 0 the table holds 16 entries.
TEST(PackedImageReader, FourBitPixelsHighNibbleFirst)
{
    std::vector<uint8_t> after(16 * 4, 0);
    after.insert(after.end(), {0xA5, 0x30, 0x00, 0x00});
    const Block block(HandBlock(HandHeader(3, 1, 4, 0), after));
    const PackedImageReader image(block.handle);
    ASSERT_TRUE(image.Valid()) << image.Error();
    EXPECT_EQ((std::vector<std::vector<int>>{{10, 5, 3}}), Pixels(image));
}

// 8 bits whose header counts three colours (biClrUsed 3): the table still holds 256 entries
// and the rows follow all of them; the palette is red, green, blue from each entry's blue,
// green, red bytes.
TEST(PackedImageReader, EightBitPixelsAfterTheWholeColourTable)
{
    std::vector<uint8_t> bytes = {0x10, 0x20, 0x30, 0, 0x40, 0x50, 0x60, 0, 0x70, 0x80, 0x90, 0};
    bytes.resize(256 * 4);
    bytes.insert(bytes.end(), {2, 1, 0xEE, 0xEE,  // bottom row, then padding
                               0, 2, 0xEE, 0xEE}); // top row
    const Block block(HandBlock(HandHeader(2, 2, 8, 3), bytes));
    const PackedImageReader image(block.handle);
    ASSERT_TRUE(image.Valid()) << image.Error();
    EXPECT_EQ((std::vector<std::vector<int>>{{0, 2}, {2, 1}}), Pixels(image));

    uint8_t palette[protocol::kPaletteBytes];
    std::memset(palette, 0xCC, sizeof(palette));
    EXPECT_EQ(256, image.Palette(palette));
    const std::vector<uint8_t> first(palette, palette + 12);
    EXPECT_EQ((std::vector<uint8_t>{0x30, 0x20, 0x10, 0x60, 0x50, 0x40, 0x90, 0x80, 0x70, 0, 0, 0}),
              first);
    EXPECT_EQ(std::vector<uint8_t>(protocol::kPaletteBytes - 9, 0),
              std::vector<uint8_t>(palette + 9, palette + protocol::kPaletteBytes));
}

// 24 bits: blue, green, red bytes read as 0x00BBGGRR; rows padded to 4 bytes; no table even
// when biClrUsed counts colours, as the plug-in's artwork does.
TEST(PackedImageReader, TrueColourPixelsAreBlueGreenRedBytes)
{
    const Block block(HandBlock(HandHeader(2, 1, 24, 16777216),
                                {0x01, 0x02, 0x03, 0xFF, 0x00, 0x80, 0x00, 0x00}));
    const PackedImageReader image(block.handle);
    ASSERT_TRUE(image.Valid()) << image.Error();
    EXPECT_EQ((std::vector<std::vector<int>>{{0x010203, 0xFF0080}}), Pixels(image));
    uint8_t palette[protocol::kPaletteBytes];
    EXPECT_EQ(0, image.Palette(palette));

    const Block wide(HandBlock(HandHeader(1, 1, 32, 0), {0x01, 0x02, 0x03, 0x04}));
    const PackedImageReader bgra(wide.handle);
    ASSERT_TRUE(bgra.Valid()) << bgra.Error();
    EXPECT_EQ(0x04010203, bgra.Pixel(0, 0));
}

TEST(PackedImageReader, NoPixelOutsideTheImage)
{
    const Block block(HandBlock(HandHeader(2, 1, 24, 0), std::vector<uint8_t>(8, 0x55)));
    const PackedImageReader image(block.handle);
    ASSERT_TRUE(image.Valid()) << image.Error();
    EXPECT_EQ(0x555555, image.Pixel(1, 0));
    for (auto [x, y] : {std::pair{-1, 0}, {2, 0}, {0, -1}, {0, 1}})
        EXPECT_EQ(-1, image.Pixel(x, y)) << x << "," << y;
}

// Blocks a faulty plug-in could hand over: each is refused with its reason, and no pixel or
// copy comes out of it.
TEST(PackedImageReader, RefusesMalformedBlocks)
{
    const std::vector<uint8_t> rows8(2 * 4 + 256 * 4, 0); // a 4 x 2 8-bit image's table and rows
    auto with = [](BITMAPINFOHEADER header, auto change) {
        change(header);
        return header;
    };
    const BITMAPINFOHEADER good = HandHeader(4, 2, 8, 0);
    const struct {
        const char *what;
        BITMAPINFOHEADER header;
        size_t size;
        const char *error;
        bool hasHeader;
    } cases[] = {
        {"one byte short", good, 40 + 256 * 4 + 8 - 1, "the image is larger than its block", true},
        {"no room for the table", good, 40 + 16, "the image is larger than its block", true},
        {"half a header", good, 20, "the image block is smaller than a bitmap header", false},
        {"2 bits", with(good, [](auto &h) { h.biBitCount = 2; }), 0,
         "the image has an unknown depth", true},
        {"0 bits", with(good, [](auto &h) { h.biBitCount = 0; }), 0,
         "the image has an unknown depth", true},
        {"header past the block", with(good, [](auto &h) { h.biSize = 5000; }), 0,
         "the image's header size is wrong", true},
        {"header of 12 bytes", with(good, [](auto &h) { h.biSize = 12; }), 0,
         "the image's header size is wrong", true},
        {"run-length coded", with(good, [](auto &h) { h.biCompression = BI_RLE8; }), 0,
         "the image is compressed", true},
        {"top-down rows", with(good, [](auto &h) { h.biHeight = -2; }), 0,
         "the image's width or height is not positive", true},
        {"no width", with(good, [](auto &h) { h.biWidth = 0; }), 0,
         "the image's width or height is not positive", true},
        {"rows beyond 4 GB", with(good, [](auto &h) { h.biWidth = h.biHeight = 0x10000000; }), 0,
         "the image is larger than its block", true},
    };
    for (const auto &c : cases) {
        const Block block(HandBlock(c.header, rows8, c.size));
        ASSERT_EQ(c.size ? c.size : 40 + rows8.size(), GlobalSize(block.handle)) << c.what;
        const PackedImageReader image(block.handle);
        EXPECT_FALSE(image.Valid()) << c.what;
        EXPECT_EQ(c.error, image.Error()) << c.what;
        EXPECT_EQ(c.hasHeader, image.HasHeader()) << c.what;
        EXPECT_EQ(-1, image.Pixel(0, 0)) << c.what;
        EXPECT_EQ(nullptr, image.Copy()) << c.what;
    }
    EXPECT_EQ("no image", PackedImageReader(nullptr).Error());
}

TEST(PackedImageReader, CopiesTheWholeBlock)
{
    const Block block(HandBlock(HandHeader(2, 1, 24, 0), {1, 2, 3, 4, 5, 6, 7, 8}));
    const Block copy(PackedImageReader(block.handle).Copy());
    ASSERT_NE(nullptr, copy.handle);
    ASSERT_EQ(48u, GlobalSize(copy.handle));
    EXPECT_EQ(0, std::memcmp(GlobalLock(block.handle), GlobalLock(copy.handle), 48));
    GlobalUnlock(block.handle);
    GlobalUnlock(copy.handle);
}

// HOST_LOAD_IMAGE's image: a 40-byte header, no table, rows bottom-up as blue, green, red,
// each padded to 4 bytes; the source's alpha is dropped.
TEST(PackTrueColourImage, PacksTopDownBgraRowsBottomUp)
{
    const uint8_t bgra[] = {1,  2,  3,  99, 4,  5,  6,  99, 7,  8,  9,  99,  // top row
                            10, 11, 12, 99, 13, 14, 15, 99, 16, 17, 18, 99}; // bottom row
    const Block block(protocol::PackTrueColourImage(3, 2, bgra));
    ASSERT_NE(nullptr, block.handle);
    ASSERT_EQ(40u + 2 * 12, GlobalSize(block.handle));
    const uint8_t *bytes = static_cast<const uint8_t *>(GlobalLock(block.handle));
    BITMAPINFOHEADER header;
    std::memcpy(&header, bytes, sizeof(header));
    EXPECT_EQ(40u, header.biSize);
    EXPECT_EQ(3, header.biWidth);
    EXPECT_EQ(2, header.biHeight);
    EXPECT_EQ(1, header.biPlanes);
    EXPECT_EQ(24, header.biBitCount);
    EXPECT_EQ(static_cast<DWORD>(BI_RGB), header.biCompression);
    EXPECT_EQ(24u, header.biSizeImage);
    EXPECT_EQ(0u, header.biClrUsed);
    EXPECT_EQ((std::vector<uint8_t>{10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0, 0, //
                                    1,  2,  3,  4,  5,  6,  7,  8,  9,  0, 0, 0}),
              std::vector<uint8_t>(bytes + 40, bytes + 64));
    GlobalUnlock(block.handle);

    EXPECT_EQ(nullptr, protocol::PackTrueColourImage(0, 2, bgra));
}

} // namespace
