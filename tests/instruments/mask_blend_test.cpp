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

} // namespace
