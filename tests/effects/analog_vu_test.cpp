#include "effects/analog_vu.h"

#include "effects/led_meter.h"
#include "effects/same_bytes.h"
#include "foundation/global_block.h"
#include "imaging/artwork.h"
#include "resources/resource_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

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

// Whether (x, y) lies within `reach` pixels of the needle from the pivot to the tip.
bool NearNeedle(int x, int y, POINT pivot, POINT tip, double reach)
{
    const double dx = tip.x - pivot.x, dy = tip.y - pivot.y;
    const double t = std::clamp(((x - pivot.x) * dx + (y - pivot.y) * dy) / (dx * dx + dy * dy),
                                0.0, 1.0);
    return std::hypot(x - (pivot.x + t * dx), y - (pivot.y + t * dy)) <= reach;
}

// Per channel (a × wa) / 255 + (b × wb) / 255, each term truncated.
int Mix(int a, int wa, int b, int wb)
{
    int mixed = 0;
    for (int shift = 0; shift < 24; shift += 8)
        mixed |= ((a >> shift & 0xFF) * wa / 255 + (b >> shift & 0xFF) * wb / 255) << shift;
    return mixed;
}

// Drawn 1:1 (Size 576 gives q = 1, no reduction) with the needle at rest: every pixel of the
// round meter's box away from the needle is the face shaded by the shading map's red, then
// blended towards the background by the weight map's red; the padding is the background.
TEST_F(AnalogVu, RoundMeterShadesTheFaceThenBlendsTheBackgroundIn)
{
    ASSERT_TRUE(roundFace_ && roundShading_ && roundWeights_);
    const int pad = 3;
    VuMeterLook look = Look(kMonoral, 576, true);
    look.padding = pad;
    GlobalBlock frame(Render(VuMeterKind::kRound, look, 0, 0, 0));
    GlobalLockGuard<PackedImage> image(frame.get());
    ASSERT_TRUE(image);
    ASSERT_EQ(576 + 2 * pad, image->biWidth);
    const POINT pivot = {pad + 280, pad + 406}, tip = {pad + 88, pad + 208};
    int checked = 0;
    for (int y = 0; y < 576; y++)
        for (int x = 0; x < 576; x++) {
            if (NearNeedle(pad + x, pad + y, pivot, tip, 3))
                continue;
            const int s = GetImagePixel(roundShading_.get(), x, y) & 0xFF;
            const int b = GetImagePixel(roundWeights_.get(), x, y) & 0xFF;
            const int shaded = Mix(GetImagePixel(roundFace_.get(), x, y), s, 0, 0);
            ASSERT_EQ(Mix(kBackground, b, shaded, 255 - b),
                      GetImagePixel(image.get(), pad + x, pad + y))
                << x << "," << y;
            checked++;
        }
    EXPECT_GT(checked, 576 * 570);
    EXPECT_EQ(kBackground, GetImagePixel(image.get(), 1, 300)) << "padding";
}

// Drawn 1:1 (Size 400 gives q = 1): away from the needle every pixel of the rectangular meter
// is its face, from row 32 on, with the glass and frame laid over it by the weight map.
TEST_F(AnalogVu, RectangularMeterLaysItsGlassAndFrameOverTheFace)
{
    ASSERT_TRUE(face_ && overlay_ && overlayWeights_);
    GlobalBlock frame(Render(VuMeterKind::kRectangular, Look(kMonoral, 400, false), 0, 0, 0));
    GlobalLockGuard<PackedImage> image(frame.get());
    ASSERT_TRUE(image);
    ASSERT_EQ(512, image->biWidth);
    ASSERT_EQ(400, image->biHeight);
    int overlaid = 0;
    for (int y = 0; y < 400; y++)
        for (int x = 0; x < 512; x++) {
            if (NearNeedle(x, y, {256, 334}, {64, 138}, 3))
                continue;
            const int w = GetImagePixel(overlayWeights_.get(), x, y);
            const int face = GetImagePixel(face_.get(), x, 32 + y);
            ASSERT_EQ(Mix(GetImagePixel(overlay_.get(), x, y), w, face, 255 - w),
                      GetImagePixel(image.get(), x, y))
                << x << "," << y;
            overlaid += w > 0 && GetImagePixel(overlay_.get(), x, y) != face;
        }
    EXPECT_GT(overlaid, 1000) << "the overlay changes what it covers";
}

// Each meter shows its channel's level: left 0, right 255 and combined 128 turn the needle
// 0, 90 and 45 degrees. Drawn 1:1 at Size 256; the Stereo pair's right meter lies 512 + 10
// pixels on. Points four fifths of the way from the pivot to each turned tip.
TEST_F(AnalogVu, EachMeterShowsItsChannelsLevel)
{
    ASSERT_TRUE(face_ && overlay_ && overlayWeights_);
    const POINT atLevel0 = {102, 177}, atLevel255 = {412, 180}, atLevel128 = {257, 114};
    const struct {
        int channels;
        int meterX;
        POINT shown;
        std::vector<POINT> notShown;
    } cases[] = {
        {kLeftOnly, 0, atLevel0, {atLevel255}},
        {kRightOnly, 0, atLevel255, {atLevel0}},
        {kMonoral, 0, atLevel128, {atLevel0, atLevel255}},
        {kStereo, 0, atLevel0, {atLevel255}},
        {kStereo, 522, atLevel255, {atLevel0}},
    };
    for (const auto &c : cases) {
        GlobalBlock frame(Render(VuMeterKind::kRectangular, Look(c.channels, 256, false), 0, 255,
                                 128));
        GlobalLockGuard<PackedImage> image(frame.get());
        ASSERT_TRUE(image);
        EXPECT_LT(Darkest(image.get(), c.meterX + c.shown.x, c.shown.y), 40)
            << "channels " << c.channels << ", meter at " << c.meterX;
        for (POINT p : c.notShown)
            EXPECT_GT(Darkest(image.get(), c.meterX + p.x, p.y), 120)
                << "channels " << c.channels << ", meter at " << c.meterX;
    }
}

// The faces lie on one surface for the whole build: every frame restores them, so a frame
// holds no needle of the frames before it.
TEST_F(AnalogVu, EveryFrameOfABuildIsTheFrameMadeAlone)
{
    ASSERT_TRUE(face_ && overlay_ && overlayWeights_ && roundFace_ && roundShading_ &&
                roundWeights_);
    const std::vector<std::vector<int>> levels = {{0, 255, 60}, {255, 0, 200}, {128, 90, 10}};
    for (VuMeterKind kind : {VuMeterKind::kRectangular, VuMeterKind::kRound}) {
        SCOPED_TRACE(kind == VuMeterKind::kRound ? "round" : "rectangular");
        const bool round = kind == VuMeterKind::kRound;
        const VuMeterArtwork artwork =
            round ? VuMeterArtwork{roundFace_.get(), roundShading_.get(), roundWeights_.get()}
                  : VuMeterArtwork{face_.get(), overlay_.get(), overlayWeights_.get()};
        ExpectFramesAsIfAlone(
            [&] { return std::make_unique<VuMeterFrames>(kind, Look(kStereo, 96, true), artwork); },
            [](VuMeterFrames &frames, const std::vector<int> &l) {
                return frames.Render(l[0], l[1], l[2]);
            },
            levels);
    }
}

} // namespace
