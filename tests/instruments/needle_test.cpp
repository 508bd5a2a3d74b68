#include "imaging/render_surface.h"
#include "instruments/needle.h"

#include <gtest/gtest.h>

namespace
{

// Expectations by hand from the rotation rule: the angle factor is 3.14159 / 180, so at 90
// degrees sin is just below 1 and cos just above 0, and at 180 degrees sin is just above 0
// and cos just above -1; each product is truncated towards zero before the pivot is added.
TEST(Needle, TurnsClockwiseFromUpWithTruncatedEnds)
{
    const Needle needle = UprightNeedle({100, 100}, 50, 20, 1);
    struct Case {
        double degrees;
        POINT tip, tail;
    } cases[] = {
        {0, {100, 50}, {100, 120}},
        // tip: x = trunc(50 × 0.99999…) = 49, y = trunc(-50 × 0.0000013) = 0
        {90, {149, 100}, {81, 100}},
        // tip: x = trunc(50 × 0.0000027) = 0, y = trunc(-50 × -0.99999…) = 49
        {180, {100, 149}, {100, 81}},
        {270, {51, 100}, {119, 100}},
    };
    for (const Case &c : cases) {
        const NeedleEnds ends = TurnNeedle(needle, c.degrees);
        EXPECT_EQ(c.tip.x, ends.tip.x) << c.degrees;
        EXPECT_EQ(c.tip.y, ends.tip.y) << c.degrees;
        EXPECT_EQ(c.tail.x, ends.tail.x) << c.degrees;
        EXPECT_EQ(c.tail.y, ends.tail.y) << c.degrees;
    }
}

// A needle at rest on any point, as the gauges' needles rest on their zero marks.
TEST(Needle, TurnsItsRestingTipAboutThePivot)
{
    const Needle needle = {{10, 10}, {20, 10}, {10, 10}, 1};
    const NeedleEnds ends = TurnNeedle(needle, 90);
    EXPECT_EQ(10, ends.tip.x); // trunc(10 × cos) = 0
    EXPECT_EQ(19, ends.tip.y); // trunc(10 × sin) = 9
    EXPECT_EQ(10, ends.tail.x);
    EXPECT_EQ(10, ends.tail.y);
}

TEST(Needle, IsDrawnFromThePivotToTipAndTailInItsWidth)
{
    ScopedRenderSurface surface(60, 60);
    ASSERT_TRUE(surface);
    const int red = RGB(255, 0, 0);
    DrawNeedle(surface.dc(), UprightNeedle({30, 30}, 20, 10, 3), 90, red);
    surface.CopySectionToImage();
    const PackedImage *image = surface.pixels();
    // Turned to the right: the tip lies at (49, 30), the tail at (21, 30).
    for (int x : {22, 30, 40, 48})
        for (int y : {29, 30, 31})
            EXPECT_EQ(red, GetImagePixel(image, x, y)) << x << "," << y;
    for (POINT off : {POINT{30, 15}, POINT{30, 45}, POINT{30, 27}, POINT{53, 30}, POINT{16, 30}})
        EXPECT_EQ(0, GetImagePixel(image, off.x, off.y)) << off.x << "," << off.y;
}

TEST(Needle, PolygonPointsTurnByWholeDegrees)
{
    // A blade drawn upright over the pivot (10, 10), turned a quarter to the right.
    const std::vector<POINT> turned = TurnPolygon({{10, 0}, {12, 10}, {8, 10}}, {10, 10}, 90);
    const POINT expected[] = {{19, 10}, {10, 11}, {10, 9}};
    ASSERT_EQ(3u, turned.size());
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(expected[i].x, turned[i].x) << i;
        EXPECT_EQ(expected[i].y, turned[i].y) << i;
    }
}

} // namespace
