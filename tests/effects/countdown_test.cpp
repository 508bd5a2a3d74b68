/*
 * Tests stepping a countdown time, building its frames into a list through a recording host, and
 * rendering single frames. The fixture locks both digit strips from the test executable, and Plain
 * gives a baseline look that each test then varies. Frame sizes and probe coordinates follow the
 * full-size layout reduced by 100 / (267 / size) percent.
 */
#include "effects/countdown.h"

#include "foundation/global_block.h"
#include "imaging/artwork.h"
#include "resources/resource_ids.h"
#include "support/recording_host.h"

#include <gtest/gtest.h>

namespace
{

// These are, in CountdownLook order, the digit, background and bezel colours.
constexpr int kGreen = RGB(0, 244, 0), kDarkGreen = RGB(10, 106, 0), kGrey = RGB(127, 127, 127);

class Countdown : public ::testing::Test
{
protected:
    // The page as it first shows, with padding and bezel off and no tenths.
    CountdownLook Plain(int size) const
    {
        // The fields after the size are padding 10, bezel size 10, tenths, use padding, use bezel
        // and antialias, so the 10s only matter once a test turns their switches on.
        return {kGreen, kDarkGreen, kGrey, size, 10, 10, false, false, false, true};
    }

    // Members are built in declaration order, so both strips exist before artwork_ takes their
    // pointers.
    LockedArtwork large_{GetModuleHandleA(nullptr), IDR_DIGIT_STRIP_LARGE};
    LockedArtwork small_{GetModuleHandleA(nullptr), IDR_DIGIT_STRIP_SMALL};
    CountdownArtwork artwork_{large_.get(), small_.get()};
};

TEST_F(Countdown, CountsDownThroughEveryUnitToZero)
{
    struct Case {
        CountdownTime start;
        bool tenths;
        CountdownTime second; // after one step
        // The count includes the first step, so 0:01:00 without tenths takes 1 + 59 = 60 steps.
        int steps;            // to reach all zeros
    } cases[] = {
        {{0, 1, 0, 0}, false, {0, 0, 59, 0}, 60},
        {{0, 1, 0, 0}, true, {0, 0, 59, 9}, 600},
        {{1, 0, 0, 0}, false, {0, 59, 59, 0}, 3600},
        {{0, 0, 1, 3}, true, {0, 0, 1, 2}, 13},
    };
    for (const Case &c : cases) {
        CountdownTime time = c.start;
        CountDown(&time, c.tenths);
        EXPECT_EQ(c.second.hours, time.hours);
        EXPECT_EQ(c.second.minutes, time.minutes);
        EXPECT_EQ(c.second.seconds, time.seconds);
        EXPECT_EQ(c.second.tenths, time.tenths);
        int steps = 1;
        // Tenths are left out of the condition when they are off, because then they never change.
        while (time.hours || time.minutes || time.seconds || (c.tenths && time.tenths)) {
            CountDown(&time, c.tenths);
            steps++;
        }
        EXPECT_EQ(c.steps, steps) << c.start.hours << ":" << c.start.minutes;
        EXPECT_EQ(0, time.tenths);
    }
}

// Delays are 100 a second or 10 a tenth with the GIF flag, and 1000 or 100 without it; starting at
// 2 seconds gives the frames 2, 1 and 0.
TEST_F(Countdown, BuildAddsOneFramePerUnitDownToZeroWithTheHostsDelays)
{
    ASSERT_TRUE(large_ && small_);
    struct Case {
        CountdownTime start;
        bool tenths;
        uint8_t hostFlags;
        int frames, delay;
    } cases[] = {
        {{0, 0, 0, 0}, false, kHostFlagGifType, 1, 100},
        {{0, 0, 0, 0}, true, kHostFlagGifType, 1, 10},
        {{0, 0, 2, 0}, false, 0, 3, 1000},
        {{0, 0, 0, 0}, true, 0, 1, 100},
    };
    for (const Case &c : cases) {
        RecordingHost host(c.hostFlags);
        FrameList frames = {};
        EffectContext context = {};
        context.frames = &frames;
        context.host = &host.record;
        CountdownLook look = Plain(128);
        look.tenths = c.tenths;
        ASSERT_EQ(1, BuildCountdownFrames(&context, look, artwork_, c.start));
        EXPECT_EQ(c.frames, frames.count);
        EXPECT_EQ(c.frames, host.progressCalls);
        FrameRecord last = {};
        // The frame at count − 1 is the last one, whose delay is checked.
        ASSERT_EQ(1, GetFrame(&last, &frames, frames.count - 1));
        EXPECT_EQ(c.delay, last.delay);
        FreeFrameList(&frames);
    }
}

// Worked example for size 24: 267 / 24 = 11, and 100 / 11 = 9 percent, so 1323 × 267 becomes 119 ×
// 24. Adding 110 a side gives 1763 × 707, which becomes 158 × 63.
TEST_F(Countdown, FrameSizeFollowsSizePaddingBezelAndAntialias)
{
    ASSERT_TRUE(large_ && small_);
    struct Case {
        bool tenths, padding, bezel, antialias;
        int width, height;
    } cases[] = {
        {false, false, false, true, 119, 24}, // 1323 × 267 at 9 percent
        {true, false, false, true, 131, 24},  // the tenths cell runs past the edge
        {false, true, true, true, 158, 63},   // 110 pixels of padding and of bezel a side
        {false, true, true, false, 122, 27},  // 10 pixels of each
    };
    for (const Case &c : cases) {
        CountdownLook look = Plain(24);
        look.tenths = c.tenths, look.usePadding = c.padding, look.useBezel = c.bezel;
        look.antialias = c.antialias;
        GlobalBlock frame(RenderCountdownFrame(look, artwork_, {12, 34, 56, 7}));
        ASSERT_TRUE(frame);
        GlobalLockGuard<PackedImage> image(frame.get());
        EXPECT_EQ(c.width, image->biWidth);
        EXPECT_EQ(c.height, image->biHeight);
        EXPECT_EQ(24, image->biBitCount);
    }
}

TEST_F(Countdown, GlyphsTakeTheDigitsColourAndTheBezelFramesThem)
{
    ASSERT_TRUE(large_ && small_);
    // 267 / 128 = 2, so the frame is rendered at 50 percent.
    CountdownLook look = Plain(128); // halved
    GlobalBlock digits(RenderCountdownFrame(look, artwork_, {8, 0, 0, 0}));
    ASSERT_TRUE(digits);
    {
        GlobalLockGuard<PackedImage> image(digits.get());
        // The second cell starts at 193 and is 172 wide, so (193 + 86) / 2 is its middle after
        // halving.
        EXPECT_EQ(kGreen, GetImagePixel(image.get(), (193 + 86) / 2, 66)) << "middle bar of 8";
        EXPECT_EQ(kDarkGreen, GetImagePixel(image.get(), 86 / 2, 66)) << "inside the 0";
    }
    look.useBezel = true; // 20 pixels of rings, 10 after halving
    GlobalBlock framed(RenderCountdownFrame(look, artwork_, {0, 0, 0, 0}));
    ASSERT_TRUE(framed);
    GlobalLockGuard<PackedImage> image(framed.get());
    EXPECT_NE(kDarkGreen, GetImagePixel(image.get(), 5, 40));
    EXPECT_NE(kDarkGreen, GetImagePixel(image.get(), image->biWidth - 5, 40));
    // Column 12 lies just past the 10 columns of halved bezel, where the background shows again.
    EXPECT_EQ(kDarkGreen, GetImagePixel(image.get(), 12, 40));
}

} // namespace
