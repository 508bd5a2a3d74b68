/*
 * Tests the tachometer needle's angle for readings interpolated from a data point list, and the
 * rendered frame's square size and panel-coloured edges. It also checks that the red needle points
 * at zero and at full scale, that frames of one build match frames made alone, and that
 * TachometerBuild builds 64 frames from the page.
 */
#include "effects/tachometer.h"

#include "config/data_point_list.h"
#include "foundation/global_block.h"
#include "imaging/artwork.h"
#include "resources/page_ids.h"
#include "resources/resource_ids.h"
#include "effects/handler_run.h"
#include "effects/same_bytes.h"
#include "ui/page_dialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

constexpr int kPanel = RGB(127, 127, 127);

TEST(TachometerNeedle, FollowsTheDefaultCurveAndTheSampleReading)
{
    std::vector<double> readings;
    // The list is parsed into points and interpolated to 64 readings, one per frame. The first
    // four readings must step the needle by 2 degrees.
    ASSERT_TRUE(InterpolateDataPoints(
        ParseDataPointList("0,140;14,200;20,680;39,870;44,220;67,310;80,570;92,680;100,140"), 64,
        &readings));
    const int first[4] = {33, 35, 37, 39};
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(first[i], TachometerNeedleAngle(readings[i])) << "frame " << i;
    EXPECT_EQ(144, TachometerNeedleAngle(0.6)) << "preview";
    EXPECT_EQ(241, TachometerNeedleAngle(1.0));
}

class Tachometer : public ::testing::Test
{
protected:
    LockedArtwork dial_{GetModuleHandleA(nullptr), IDR_TACHOMETER_DIAL};
    LockedArtwork mask_{GetModuleHandleA(nullptr), IDR_TACHOMETER_MASK};
};

TEST_F(Tachometer, FrameSizeFollowsSizeWithPaddingAlwaysApplied)
{
    ASSERT_TRUE(dial_ && mask_);
    const struct {
        int size, width;
    } cases[] = {{256, 292}, {96, 129}, {48, 68}}; // g 2, 5, 11; padding 10 g a side
    for (const auto &c : cases) {
        TachometerFrames frames({kPanel, c.size, 10}, {dial_.get(), mask_.get()});
        GlobalBlock frame(frames.Render(0.5));
        GlobalLockGuard<PackedImage> image(frame.get());
        ASSERT_TRUE(image);
        EXPECT_EQ(c.width, image->biWidth) << c.size;
        EXPECT_EQ(c.width, image->biHeight) << c.size;
        EXPECT_EQ(kPanel, GetImagePixel(image.get(), 0, 0)) << c.size;
        EXPECT_EQ(kPanel, GetImagePixel(image.get(), c.width / 2, c.width - 1)) << c.size;
    }
}

TEST_F(Tachometer, RedNeedlePointsAtZeroAndFullScale)
{
    ASSERT_TRUE(dial_ && mask_);
    // Size 256: half size, 20 pixels of padding; pivot (272, 272), zero tip (74, 386).
    TachometerFrames frames({kPanel, 256, 10}, {dial_.get(), mask_.get()});
    const struct {
        double reading;
        // Coordinates add the 20 pixels of padding to the artwork position, then halve the result
        // for the reduction.
        int x, y; // 160 pixels from the pivot along the needle, halved
    } cases[] = {{0.0, (20 + 272 - 139) / 2, (20 + 272 + 80) / 2},
                 {1.0, (20 + 272 + 137) / 2, (20 + 272 + 83) / 2}};
    for (const auto &c : cases) {
        GlobalBlock frame(frames.Render(c.reading));
        GlobalLockGuard<PackedImage> image(frame.get());
        ASSERT_TRUE(image);
        const int pixel = GetImagePixel(image.get(), c.x, c.y);
        // A needle pixel must be clearly red, with red exceeding green by more than 100.
        EXPECT_GT((pixel & 0xFF) - (pixel >> 8 & 0xFF), 100) << c.reading;
    }
}

// The dial lies on one surface for the whole build: every frame restores it, so a frame
// holds no needle of the frames before it.
TEST_F(Tachometer, EveryFrameOfABuildIsTheFrameMadeAlone)
{
    ASSERT_TRUE(dial_ && mask_);
    const TachometerArtwork artwork = {dial_.get(), mask_.get()};
    // The readings go up, down and up again. If the dial were not restored, a smaller reading
    // would still show the needle of a larger one drawn earlier.
    ExpectFramesAsIfAlone(
        [&] { return std::make_unique<TachometerFrames>(TachometerLook{kPanel, 96, 10}, artwork); },
        [](TachometerFrames &frames, double reading) { return frames.Render(reading); },
        std::vector<double>{0.0, 0.9, 0.3, 0.6});
}

TEST(TachometerBuild, BuildsTheDefaultsAndAnEmptyListAtRest)
{
    const PageDialog dialog;
    const struct {
        const char *points;
        bool flat;
    } cases[] = {{nullptr, false}, {"", true}, {"37,500", true}};
    for (const auto &c : cases) {
        if (c.points)
            dialog.SetText(kTachometerRpmPoints, c.points);
        dialog.SetText(IDC_DELAY, "9");
        const HandlerBuild build(TachometerBuild, dialog.get());
        ASSERT_EQ(1, build.result) << (c.points ? c.points : "defaults");
        // The frame count stays 64 whatever the point list holds.
        EXPECT_EQ(64, build.list.count);
        EXPECT_EQ(64, build.host.progressCalls);
        const FrameRecord first = build.Frame(0), later = build.Frame(20);
        ASSERT_TRUE(first.image && later.image);
        EXPECT_EQ(9, first.delay);
        const SIZE_T bytes = GlobalSize(first.image);
        GlobalLockGuard<uint8_t> a(first.image), b(later.image);
        // Frames 0 and 20 must be byte-identical exactly when the list is empty or has a single
        // point. Under the default curve they must differ.
        EXPECT_EQ(c.flat, bytes == GlobalSize(later.image) && memcmp(a.get(), b.get(), bytes) == 0)
            << (c.points ? c.points : "defaults");
    }
}

} // namespace
