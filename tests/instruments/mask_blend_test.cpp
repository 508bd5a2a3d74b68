#include "foundation/global_block.h"
#include "instruments/mask_blend.h"

#include <gtest/gtest.h>

namespace
{

// Per byte below × (255 - w) / 255 + over × w / 255, both terms truncated; below is
// (blue, green, red) = (50, 100, 200), over (30, 20, 10).
TEST(MaskBlend, PixelTakesTheColourByItsWeight)
{
    const uint8_t over[3] = {30, 20, 10};
    struct Case {
        int weight;
        uint8_t expected[3];
    } cases[] = {
        {0, {50, 100, 200}},
        {255, {30, 20, 10}},
        // 50 × 127 / 255 = 24 (24.9) + 30 × 128 / 255 = 15 (15.06): 39;
        // 100 × 127 / 255 = 49 (49.8) + 20 × 128 / 255 = 10 (10.04): 59;
        // 200 × 127 / 255 = 99 (99.6) + 10 × 128 / 255 = 5 (5.02): 104
        {128, {39, 59, 104}},
        // 200 × 1 / 255 = 0 + 10 × 254 / 255 = 9 (9.96): the red truncates to 9, not 10
        {254, {29, 19, 9}},
    };
    for (const Case &c : cases) {
        uint8_t pixel[3] = {50, 100, 200};
        BlendPixel(pixel, over, c.weight);
        for (int i = 0; i < 3; i++)
            EXPECT_EQ(c.expected[i], pixel[i]) << "weight " << c.weight << " byte " << i;
    }
}

// A map of three greys over a picture of one colour, laid one pixel in: 24-bit maps weigh by
// their red, 8-bit maps by their index, and either end of the grey scale can lay the colour.
TEST(MaskBlend, MapLaysTheColourWhereItsSenseSays)
{
    const int below = RGB(200, 100, 50), panel = RGB(10, 20, 30);
    // Hand-computed from the pixel cases above, red, green, blue per weight.
    const int weight0 = below, weight255 = panel, weight128 = RGB(104, 59, 39);
    const int greys[3] = {0, 128, 255};
    struct Case {
        int bits;
        MapSense sense;
        int expected[3]; // under greys 0, 128, 255
    } cases[] = {
        {24, MapSense::kWhiteTakesColour, {weight0, weight128, weight255}},
        {8, MapSense::kWhiteTakesColour, {weight0, weight128, weight255}},
        // grey 128 weighs 255 - 128 = 127, which happens to give the same bytes: red
        // 200 × 128 / 255 = 100 + 10 × 127 / 255 = 4, green 50 + 9, blue 25 + 14
        {8, MapSense::kBlackTakesColour, {weight255, weight128, weight0}},
    };
    for (const Case &c : cases) {
        GlobalBlock pictureBlock(CreatePackedImage(5, 3, nullptr, 24));
        GlobalBlock mapBlock(CreatePackedImage(3, 1, nullptr, c.bits));
        GlobalLockGuard<PackedImage> picture(pictureBlock.get()), map(mapBlock.get());
        ASSERT_TRUE(picture && map);
        for (int y = 0; y < 3; y++)
            for (int x = 0; x < 5; x++)
                SetImagePixel(picture.get(), x, y, below);
        for (int x = 0; x < 3; x++)
            SetImagePixel(map.get(), x, 0, c.bits == 8 ? greys[x] : RGB(greys[x], 7, 7));
        BlendThroughMap(picture.get(), 1, map.get(), c.sense, panel);
        for (int x = 0; x < 3; x++)
            EXPECT_EQ(c.expected[x], GetImagePixel(picture.get(), 1 + x, 1))
                << c.bits << " bits, grey " << greys[x];
        for (POINT outside : {POINT{0, 1}, POINT{4, 1}, POINT{1, 0}, POINT{1, 2}})
            EXPECT_EQ(below, GetImagePixel(picture.get(), outside.x, outside.y));
    }
}

// Stopped at the picture's edge: a map laid near the corner changes only what lies inside.
TEST(MaskBlend, MapPastThePictureIsLeftOut)
{
    GlobalBlock pictureBlock(CreatePackedImage(3, 3, nullptr, 24));
    GlobalBlock mapBlock(CreatePackedImage(4, 4, nullptr, 8));
    GlobalLockGuard<PackedImage> picture(pictureBlock.get()), map(mapBlock.get());
    ASSERT_TRUE(picture && map);
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 4; x++)
            SetImagePixel(map.get(), x, y, 255);
    BlendThroughMap(picture.get(), 2, map.get(), MapSense::kWhiteTakesColour, RGB(1, 2, 3));
    EXPECT_EQ(RGB(1, 2, 3), GetImagePixel(picture.get(), 2, 2));
    EXPECT_EQ(0, GetImagePixel(picture.get(), 1, 2));
    EXPECT_EQ(0, GetImagePixel(picture.get(), 2, 1));
}

// Below 100 percent the map's grey is scaled first, grey × percent / 100 truncated. White
// laid over black shows the weight itself (255 × w / 255 = w); one mixed pixel shows both
// terms of the blend at the scaled weight.
TEST(MaskBlend, APercentBelowAHundredScalesTheWeightFirst)
{
    struct Case {
        int grey, percent, below, colour, expected;
    } cases[] = {
        {255, 30, RGB(0, 0, 0), RGB(255, 255, 255), RGB(76, 76, 76)}, // 76.5: not rounded up
        {99, 50, RGB(0, 0, 0), RGB(255, 255, 255), RGB(49, 49, 49)},
        {128, 0, RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0)},
        {255, 100, RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 255, 255)},
        // weight 200 × 40 / 100 = 80: red 200 × 175 / 255 = 137 + 10 × 80 / 255 = 3,
        // green 100 × 175 / 255 = 68 + 20 × 80 / 255 = 6, blue 34 + 9
        {200, 40, RGB(200, 100, 50), RGB(10, 20, 30), RGB(140, 74, 43)},
    };
    for (const Case &c : cases) {
        GlobalBlock pictureBlock(CreatePackedImage(1, 1, nullptr, 24));
        GlobalBlock mapBlock(CreatePackedImage(1, 1, nullptr, 24));
        GlobalLockGuard<PackedImage> picture(pictureBlock.get()), map(mapBlock.get());
        ASSERT_TRUE(picture && map);
        SetImagePixel(picture.get(), 0, 0, c.below);
        SetImagePixel(map.get(), 0, 0, RGB(c.grey, 3, 250)); // a 24-bit map weighs by its red
        BlendThroughMap(picture.get(), 0, map.get(), MapSense::kWhiteTakesColour, c.colour,
                        c.percent);
        EXPECT_EQ(c.expected, GetImagePixel(picture.get(), 0, 0))
            << "grey " << c.grey << " at " << c.percent << "%";
    }
}

// A picture of one colour under a 3 × 2 overlay laid at (1, 2), its weights 0, 128 and 255
// along the top row and 255, 0, 128 along the bottom one: weight 0 keeps the picture, 255
// gives the overlay's own pixel at the same place, 128 blends the two.
TEST(MaskBlend, OverlayTakesItsOwnPixelsByTheMapsWeight)
{
    const int below = RGB(200, 100, 50);
    const int greys[2][3] = {{0, 128, 255}, {255, 0, 128}};
    auto overlayAt = [](int x, int y) { return RGB(10 + 100 * y, 20 + 40 * x, 30); };
    GlobalBlock pictureBlock(CreatePackedImage(5, 5, nullptr, 24));
    GlobalBlock overlayBlock(CreatePackedImage(3, 2, nullptr, 24));
    GlobalBlock mapBlock(CreatePackedImage(3, 2, nullptr, 8));
    GlobalLockGuard<PackedImage> picture(pictureBlock.get()), overlay(overlayBlock.get()),
        map(mapBlock.get());
    ASSERT_TRUE(picture && overlay && map);
    for (int y = 0; y < 5; y++)
        for (int x = 0; x < 5; x++)
            SetImagePixel(picture.get(), x, y, below);
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 3; x++) {
            SetImagePixel(overlay.get(), x, y, overlayAt(x, y));
            SetImagePixel(map.get(), x, y, greys[y][x]);
        }
    OverlayThroughMap(picture.get(), POINT{1, 2}, overlay.get(), map.get());
    // Weight 128 over (200, 100, 50): red 200 × 127 / 255 = 99 + r × 128 / 255, and so on.
    // Top row, x 1: overlay (10, 60, 30): red 99 + 5, green 49 + 30, blue 24 + 15.
    // Bottom row, x 2: overlay (110, 100, 30): red 99 + 55, green 49 + 50, blue 24 + 15.
    const int expected[2][3] = {{below, RGB(104, 79, 39), overlayAt(2, 0)},
                                {overlayAt(0, 1), below, RGB(154, 99, 39)}};
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 3; x++)
            EXPECT_EQ(expected[y][x], GetImagePixel(picture.get(), 1 + x, 2 + y))
                << "overlay pixel " << x << "," << y;
    for (POINT outside : {POINT{0, 2}, POINT{4, 3}, POINT{1, 1}, POINT{3, 4}})
        EXPECT_EQ(below, GetImagePixel(picture.get(), outside.x, outside.y));
}

// Shading keeps each byte × the map's red / 255, truncated: 255 keeps the picture, 0 makes
// it black; the map's green and blue play no part.
TEST(MaskBlend, ShadeDarkensByTheMapsRed)
{
    const int below = RGB(200, 100, 50);
    const int map[3] = {RGB(255, 0, 0), RGB(128, 250, 3), RGB(77, 9, 255)};
    // 128: red 200 × 128 / 255 = 100 (100.4), green 50 (50.2), blue 25 (25.1);
    // 77: red 60 (60.4), green 30 (30.2), blue 15 (15.1)
    const int expected[3] = {below, RGB(100, 50, 25), RGB(60, 30, 15)};
    GlobalBlock pictureBlock(CreatePackedImage(5, 3, nullptr, 24));
    GlobalBlock mapBlock(CreatePackedImage(3, 1, nullptr, 24));
    GlobalLockGuard<PackedImage> picture(pictureBlock.get()), shading(mapBlock.get());
    ASSERT_TRUE(picture && shading);
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 5; x++)
            SetImagePixel(picture.get(), x, y, below);
    for (int x = 0; x < 3; x++)
        SetImagePixel(shading.get(), x, 0, map[x]);
    ShadeThroughMap(picture.get(), POINT{2, 1}, shading.get());
    for (int x = 0; x < 3; x++)
        EXPECT_EQ(expected[x], GetImagePixel(picture.get(), 2 + x, 1)) << "map pixel " << x;
    EXPECT_EQ(below, GetImagePixel(picture.get(), 1, 1));
    EXPECT_EQ(below, GetImagePixel(picture.get(), 2, 0));
}

} // namespace
