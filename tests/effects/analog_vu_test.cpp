#include "effects/analog_vu.h"

#include "effects/led_meter.h"
#include "foundation/global_block.h"
#include "imaging/artwork.h"
#include "resources/resource_ids.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

constexpr int kBackground = RGB(96, 96, 96);

class AnalogVu : public ::testing::Test
{
protected:
    // A frame of the meter at the levels, or null.
    HGLOBAL Render(VuMeterKind kind, VuMeterLook look, int left, int right, int combined)
    {
        const bool round = kind == VuMeterKind::kRound;
        const VuMeterArtwork artwork = round
                                           ? VuMeterArtwork{roundFace_.get(), roundShading_.get(),
                                                            roundWeights_.get()}
                                           : VuMeterArtwork{face_.get(), overlay_.get(),
                                                            overlayWeights_.get()};
        VuMeterFrames frames(kind, look, artwork);
        return frames.Render(left, right, combined);
    }
    static VuMeterLook Look(int channels, int size, bool usePadding)
    {
        return {kBackground, channels, size, 10, true, usePadding};
    }

    HMODULE module_ = GetModuleHandleA(nullptr);
    LockedArtwork face_{module_, IDR_VU_RECTANGULAR_FACE};
    LockedArtwork overlay_{module_, IDR_VU_RECTANGULAR_OVERLAY};
    LockedArtwork overlayWeights_{module_, IDR_VU_RECTANGULAR_OVERLAY_WEIGHT};
    LockedArtwork roundFace_{module_, IDR_VU_ROUND_FACE};
    LockedArtwork roundShading_{module_, IDR_VU_ROUND_SHADING};
    LockedArtwork roundWeights_{module_, IDR_VU_ROUND_BACKGROUND_WEIGHT};
};

// The darkest luminance in the 3 × 3 pixels round (x, y).
int Darkest(const PackedImage *image, int x, int y)
{
    int darkest = 255;
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++) {
            const int c = GetImagePixel(image, x + dx, y + dy);
            darkest = std::min(darkest, ((c & 0xFF) * 30 + (c >> 8 & 0xFF) * 59 +
                                         (c >> 16 & 0xFF) * 11) / 100);
        }
    return darkest;
}

TEST(AnalogVuNeedle, TurnsByWholeDegreesOverAQuarterTurnOrSixtyDegrees)
{
    const struct {
        int level;
        bool fullScale;
        int degrees;
    } cases[] = {
        {0, true, 0},     {128, true, 45},  {128, false, 30}, {192, true, 67},  {192, false, 45},
        {160, true, 56},  {160, false, 37}, {255, true, 90},  {256, true, 90},  {256, false, 60},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.degrees, VuNeedleAngle(c.level, c.fullScale))
            << c.level << (c.fullScale ? " full scale" : "");
}

TEST_F(AnalogVu, FrameSizeFollowsSizePaddingAndChannels)
{
    const struct {
        VuMeterKind kind;
        int channels, size;
        bool usePadding;
        int width, height;
    } cases[] = {
        {VuMeterKind::kRectangular, kMonoral, 96, true, 148, 120},  // q 4, 25 %
        {VuMeterKind::kRectangular, kStereo, 96, true, 286, 120},   // two boxes and a gap
        {VuMeterKind::kRectangular, kStereo, 96, false, 266, 100},  // the gap stays
        {VuMeterKind::kRectangular, kLeftOnly, 256, false, 512, 400}, // q 1, not reduced
        {VuMeterKind::kRectangular, kRightOnly, 48, true, 80, 67},  // q 8, 12 %
        {VuMeterKind::kRound, kMonoral, 97, true, 135, 135},        // q 5, 20 %
        {VuMeterKind::kRound, kStereo, 97, true, 260, 135},
    };
    ASSERT_TRUE(face_ && overlay_ && overlayWeights_ && roundFace_ && roundShading_ &&
                roundWeights_);
    for (const auto &c : cases) {
        GlobalBlock frame(Render(c.kind, Look(c.channels, c.size, c.usePadding), 0, 0, 0));
        GlobalLockGuard<PackedImage> image(frame.get());
        ASSERT_TRUE(image);
        EXPECT_EQ(c.width, image->biWidth) << c.size << " channels " << c.channels;
        EXPECT_EQ(c.height, image->biHeight) << c.size << " channels " << c.channels;
        if (c.usePadding) {
            EXPECT_EQ(kBackground, GetImagePixel(image.get(), 0, 0)) << "padding";
        }
    }
}

TEST_F(AnalogVu, StereoGapKeepsTheExactBackgroundWithoutPadding)
{
    ASSERT_TRUE(face_ && overlay_ && overlayWeights_);
    GlobalBlock frame(Render(VuMeterKind::kRectangular, Look(kStereo, 96, false), 0, 0, 0));
    GlobalLockGuard<PackedImage> image(frame.get());
    ASSERT_TRUE(image);
    for (int x = 129; x <= 136; x++) // the gap: 40 pixels from 512, at a quarter
        EXPECT_EQ(kBackground, GetImagePixel(image.get(), x, 50)) << x;
    EXPECT_NE(kBackground, GetImagePixel(image.get(), 126, 50)) << "left meter's frame";
}

TEST_F(AnalogVu, NeedleRestsOnItsTipAndTurnsAQuarterAtFullLevel)
{
    ASSERT_TRUE(face_ && overlay_ && overlayWeights_);
    // At Size 256 the meter is drawn 1:1: pivot (256, 334), rest tip (64, 138).
    const struct {
        int level;
        int x, y; // four fifths of the way from the pivot to the turned tip
    } cases[] = {{0, 102, 177}, {255, 412, 180}};
    for (const auto &c : cases) {
        GlobalBlock frame(Render(VuMeterKind::kRectangular, Look(kMonoral, 256, false), 0, 0,
                                 c.level));
        GlobalLockGuard<PackedImage> image(frame.get());
        ASSERT_TRUE(image);
        EXPECT_LT(Darkest(image.get(), c.x, c.y), 40) << "needle at level " << c.level;
        const int other = c.level ? 102 : 412, otherY = c.level ? 177 : 180;
        EXPECT_GT(Darkest(image.get(), other, otherY), 120) << "no needle at level " << c.level;
    }
}

} // namespace
