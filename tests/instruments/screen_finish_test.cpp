// The finish of the trace screens and the overflight: the grid's cells, the bezel kept to its
// band, and the halving.
#include "foundation/global_block.h"
#include "imaging/render_surface.h"
#include "instruments/screen_finish.h"

#include <gtest/gtest.h>

namespace
{

// The expected layouts are consistent with this trace, shown for the first case: 205 minus twice
// the inset 25 is 155, half of that is 77, and 77 / 4 = 19 per cell; 155 / 19 gives 8 cells each
// way, which use 152 pixels, and the 3 pixels left over place the grid one pixel further in, at
// 26.
TEST(MeasuringGrid, SquareCellsFourToTheShorterHalfCentredInTheRectangle)
{
    struct Case {
        int width, height, inset;
        GridLayout expected;
    } cases[] = {
        {205, 205, 25, {26, 26, 19, 8, 8}},   // the Lissajous screen's defaults: 155 square
        {300, 180, 30, {30, 30, 15, 16, 8}},  // the sound map's: 240 x 120
        {100, 41, 0, {0, 0, 5, 20, 8}},       // 41 / 2 / 4 = 5; 41 - 40 leaves no offset
        {20, 20, 7, {}},                      // 6 pixels square: no cell fits
        {40, 40, 25, {}},                     // inset past the middle
    };
    for (const Case &c : cases) {
        const GridLayout g = MeasuringGrid(c.width, c.height, c.inset);
        EXPECT_EQ(c.expected.cell, g.cell) << c.width << "x" << c.height;
        // A zero cell means there is no grid, so the `{}` expectations pin only the cell, and the
        // other fields are left unchecked.
        if (g.cell == 0)
            continue;
        EXPECT_EQ(c.expected.left, g.left) << c.width << "x" << c.height;
        EXPECT_EQ(c.expected.top, g.top) << c.width << "x" << c.height;
        EXPECT_EQ(c.expected.columns, g.columns) << c.width << "x" << c.height;
        EXPECT_EQ(c.expected.rows, g.rows) << c.width << "x" << c.height;
    }
}

TEST(MeasuringGrid, LinesIncludeBothEndsAndATooSmallRectangleGetsNone)
{
    const int scale = RGB(1, 2, 3);
    // 100 x 41 with inset 0 is the third layout case: cells of 5, 20 columns and 8 rows starting
    // at (0, 0).
    GlobalBlock image(CreatePackedImage(100, 41, nullptr, 24));
    GlobalLockGuard<PackedImage> pixels(image.get());
    ASSERT_TRUE(pixels);
    // The new image is all zero, so only pixels the grid draws can equal the scale colour.
    DrawMeasuringGrid(pixels.get(), 0, scale);
    int lit = 0;
    for (int y = 0; y < 41; y++)
        for (int x = 0; x < 100; x++)
            lit += GetImagePixel(pixels.get(), x, y) == scale;
    // 21 vertical lines of 41 pixels and 9 horizontal lines of 101 pixels meet in 189 points;
    // the last column of lines lies at x = 100, outside the image.
    EXPECT_EQ(20 * 41 + 9 * 100 - 20 * 9, lit);
    // The bottom line lies at y = 8 × 5 = 40, which is the image's last row, so that row must be
    // drawn.
    EXPECT_EQ(scale, GetImagePixel(pixels.get(), 95, 40)) << "the bottom line's end";

    // 7 / 2 / 4 truncates to a cell of 0, so nothing may be drawn at all.
    GlobalBlock tiny(CreatePackedImage(7, 7, nullptr, 24));
    GlobalLockGuard<PackedImage> small(tiny.get());
    DrawMeasuringGrid(small.get(), 0, scale);
    for (int y = 0; y < 7; y++)
        for (int x = 0; x < 7; x++)
            EXPECT_EQ(0, GetImagePixel(small.get(), x, y));
}

TEST(RoundedBezel, StaysInItsBandWithPanelCornersAndShadedEdges)
{
    const int W = 120, H = 90, B = 32, inside = RGB(10, 200, 10);
    const int bezel = RGB(217, 217, 204), panel = RGB(32, 32, 32);
    ScopedRenderSurface surface(W, H);
    ASSERT_TRUE(surface);
    {
        HBRUSH brush = CreateSolidBrush(inside);
        const RECT all = {0, 0, W, H};
        FillRect(surface.dc(), &all, brush);
        DeleteObject(brush);
    }
    // B is the band width: the bezel must paint every pixel within B of an edge, and nothing
    // further in.
    DrawRoundedBezel(surface.dc(), W, H, B, bezel, panel);
    surface.CopySectionToImage();
    const PackedImage *image = surface.pixels();
    // The interior must stay exactly as it was filled.
    for (int y = B; y < H - B; y++)
        for (int x = B; x < W - B; x++)
            ASSERT_EQ(inside, GetImagePixel(image, x, y)) << x << "," << y;
    EXPECT_EQ(panel, GetImagePixel(image, 0, 0)) << "outside the rounding";
    EXPECT_EQ(panel, GetImagePixel(image, W - 1, H - 1));
    // Across the band's inner half: the left edge in shadow, the right one lit.
    const int left = GetImagePixel(image, B - 4, H / 2), right = GetImagePixel(image, W - B + 4, H / 2);
    // Only the red channel is compared: the shadowed left edge must be darker than the lit right
    // edge.
    EXPECT_LT(GetRValue(left), GetRValue(right));
    // Every band pixel, including the rounded corners, must have been painted over.
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++)
            if (x < B || y < B || x >= W - B || y >= H - B) {
                ASSERT_NE(inside, GetImagePixel(image, x, y)) << "unpainted at " << x << "," << y;
            }
}

TEST(FinishScreen, HalvesTheDrawingAndLaysTheGridOverTheHalvedPicture)
{
    ScopedRenderSurface surface(80, 60);
    ASSERT_TRUE(surface);
    const ScreenFinish finish = {4, 0, 0, 0, true, 2, RGB(255, 0, 0)};
    // FinishScreen turns the 80 x 60 surface into a new image block; the test expects it halved to
    // 40 x 30 and the surface released afterwards.
    GlobalBlock frame(FinishScreen(surface, finish));
    ASSERT_TRUE(frame);
    int width = 0, height = 0;
    // GetImageInfo returns 1 on success; the two null arguments skip the values that are not
    // needed.
    ASSERT_EQ(1, GetImageInfo(frame.get(), &width, &height, nullptr, nullptr));
    EXPECT_EQ(40, width);
    EXPECT_EQ(30, height);
    GlobalLockGuard<PackedImage> image(frame.get());
    // The grid is recomputed at the halved size, so the check shows it was laid after the halving,
    // not before.
    const GridLayout g = MeasuringGrid(40, 30, 2);
    EXPECT_EQ(RGB(255, 0, 0), GetImagePixel(image.get(), g.left, g.top));
    // Nothing was drawn on the surface, so a pixel inside the first cell stays black.
    EXPECT_EQ(0, GetImagePixel(image.get(), g.left + 1, g.top + 1));
    EXPECT_FALSE(surface) << "the surface is released";
}

} // namespace
