/*
 * Checks RenderStopwatchFrame by sampling pixels of the reduced frame along where each hand should
 * lie, and checks that the frame's size follows the size and padding settings.
 * BuildStopwatchFrames is run on a recording host to count frames, progress reports and the delay
 * it stores.
 */
#include "effects/stopwatch.h"

#include "foundation/global_block.h"
#include "imaging/artwork.h"
#include "resources/resource_ids.h"
#include "support/recording_host.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// RGB puts red in the low byte and blue in the third, so Channel at shift 0 reads red and at shift
// 16 reads blue.
constexpr int kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kGrey = RGB(127, 127, 127);

class Stopwatch : public ::testing::Test
{
protected:
    // Grey background, red seconds hand and blue minutes hand, with padding 10 used only when
    // asked for.
    StopwatchLook Look(int size, bool padding) const
    {
        return {kGrey, kRed, kBlue, size, 10, padding};
    }

    // The two artwork members are declared before artwork_, so they are loaded before artwork_
    // takes their pointers.
    LockedArtwork dial_{GetModuleHandleA(nullptr), IDR_STOPWATCH_DIAL};
    LockedArtwork mask_{GetModuleHandleA(nullptr), IDR_STOPWATCH_SILHOUETTE};
    StopwatchArtwork artwork_{dial_.get(), mask_.get()};
};

int Channel(int colour, int shift)
{
    return colour >> shift & 0xFF;
}

// The reduced frame's pixel at a distance along a hand turned by the angle, in artwork
// pixels from the pivot, at half size.
int AlongHand(const PackedImage *image, int pivotY, double angle, double distance)
{
    // Angles run clockwise from upright, and y is subtracted because image rows grow downward.
    // Halving matches size 256 without padding, where g = 2 reduces the frame to 50 percent. A
    // negative distance samples the hand's tail below the pivot.
    const double radians = angle * 3.14159265358979 / 180;
    const double x = 277 + distance * std::sin(radians), y = pivotY - distance * std::cos(radians);
    return GetImagePixel(image, static_cast<int>(x / 2), static_cast<int>(y / 2));
}

TEST_F(Stopwatch, AfterSixtyOneSecondsBothHandsStandAtSixDegrees)
{
    ASSERT_TRUE(dial_ && mask_);
    GlobalBlock frame(RenderStopwatchFrame(Look(256, false), artwork_, 61));
    ASSERT_TRUE(frame);
    GlobalLockGuard<PackedImage> image(frame.get());
    for (double distance : {60.0, 120.0, 180.0, -40.0}) {
        // At 61 seconds, 61 % 60 = 1 and 61 / 60 = 1, so both hands stand at 6 degrees.
        const int on = AlongHand(image.get(), 481, 6, distance);
        EXPECT_GT(Channel(on, 0) - Channel(on, 8), 60) << "seconds hand at " << distance;
        const int upright = AlongHand(image.get(), 481, 0, distance);
        // At 180 pixels out, the 6-degree hand is about 180·sin 6° ≈ 19 artwork pixels from
        // upright, so the upright sample falls off the red line.
        EXPECT_LT(Channel(upright, 0) - Channel(upright, 8), 30) << distance;
    }
    for (double distance : {25.0, 50.0}) {
        const int on = AlongHand(image.get(), 381, 6, distance);
        EXPECT_GT(Channel(on, 16) - Channel(on, 8), 60) << "minutes hand at " << distance;
    }
    EXPECT_EQ(kGrey, GetImagePixel(image.get(), 0, 0)) << "outside the silhouette";
}

TEST_F(Stopwatch, FrameSizeFollowsSizeAndPadding)
{
    ASSERT_TRUE(dial_ && mask_);
    struct Case {
        int size;
        bool padding;
        int width, height;
    } cases[] = {
        {160, true, 159, 210}, // 40 pixels of padding a side, a quarter of the size
        {64, false, 50, 68},   // 9 percent
    };
    for (const Case &c : cases) {
        GlobalBlock frame(RenderStopwatchFrame(Look(c.size, c.padding), artwork_, 18));
        ASSERT_TRUE(frame);
        GlobalLockGuard<PackedImage> image(frame.get());
        EXPECT_EQ(c.width, image->biWidth);
        EXPECT_EQ(c.height, image->biHeight);
        // The far corner lies outside the silhouette, so it must be exactly the background colour.
        EXPECT_EQ(kGrey, GetImagePixel(image.get(), c.width - 1, c.height - 1));
    }
}

TEST_F(Stopwatch, BuildAddsOneFramePerSecondWithTheGivenDelay)
{
    ASSERT_TRUE(dial_ && mask_);
    RecordingHost host;
    FrameList frames = {};
    EffectContext context = {};
    context.frames = &frames;
    context.host = &host.record;
    // The context carries no dialog, since all settings are passed in directly. Three frames must
    // give three progress reports, and the last frame must hold the delay of 8.
    ASSERT_EQ(1, BuildStopwatchFrames(&context, Look(64, true), artwork_, 3, 8));
    EXPECT_EQ(3, frames.count);
    EXPECT_EQ(3, host.progressCalls);
    FrameRecord last = {};
    ASSERT_EQ(1, GetFrame(&last, &frames, 2));
    EXPECT_EQ(8, last.delay);
    FreeFrameList(&frames);
}

} // namespace
