/*
 * These tests check the altimeter effect at several levels: the hand angles and the pressure-drum
 * texts worked out from a setting, the size and pixels of rendered frames, and a whole build run
 * through the page's dialog. Frames are rendered from the face and silhouette artwork in the test
 * module's resources. A frame is read back by locking its global block as a packed image.
 */
#include "effects/altimeter.h"

#include "effects/handler_run.h"
#include "effects/same_bytes.h"
#include "foundation/global_block.h"
#include "imaging/artwork.h"
#include "resources/page_ids.h"
#include "resources/resource_ids.h"
#include "ui/page_dialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

constexpr int kPanel = RGB(204, 204, 204), kBlue = RGB(0, 0, 255);

// The expected angles match feet × 360 / 100000, / 10000 and / 1000 degrees, truncated and taken
// mod 360. For 21400: 77.04 → 77, 770.4 → 50, 7704 → 144.
TEST(AltimeterHands, AnglesFollowTheAltitude)
{
    const struct {
        int feet;
        AltimeterHandAngles angles;
    } cases[] = {
        {21400, {77, 50, 144}}, {0, {0, 0, 0}}, {999, {3, 35, 359}}, {25000, {90, 180, 0}}};
    for (const auto &c : cases) {
        const AltimeterHandAngles angles = AltimeterAngles(c.feet);
        EXPECT_EQ(c.angles.tenThousands, angles.tenThousands) << c.feet;
        EXPECT_EQ(c.angles.thousands, angles.thousands) << c.feet;
        EXPECT_EQ(c.angles.hundreds, angles.hundreds) << c.feet;
    }
    // Feet come from a fraction of 25000: 0.64 × 25000 = 16000.
    EXPECT_EQ(16000, AltimeterFeet(0.64));
    EXPECT_EQ(25000, AltimeterFeet(1.0));
}

// The tenths value is shown in the centre, one tenth less above and one tenth more below. So 299
// shows 29.9 between 29.8 and 30.0.
TEST(AltimeterPressure, DrumShowsTheSettingBetweenItsNeighbours)
{
    const struct {
        int tenths;
        const char *centre, *above, *below;
    } cases[] = {{299, "  29.9", " 29.8", " 30.0"}, {200, "  20.0", " 19.9", " 20.1"}};
    for (const auto &c : cases) {
        const PressureTexts texts = AltimeterPressureTexts(c.tenths);
        EXPECT_EQ(c.centre, texts.centre);
        EXPECT_EQ(c.above, texts.above);
        EXPECT_EQ(c.below, texts.below);
    }
}

// The artwork is locked once per test and shared by every frame set the test builds.
class Altimeter : public ::testing::Test
{
protected:
    AltimeterLook Look(int size, bool usePadding) const
    {
        return {kPanel, kBlue, RGB(255, 255, 255), RGB(255, 102, 0), size, 10, usePadding, 299};
    }
    LockedArtwork face_{GetModuleHandleA(nullptr), IDR_ALTIMETER_FACE};
    LockedArtwork silhouette_{GetModuleHandleA(nullptr), IDR_ALTIMETER_SILHOUETTE};
};

TEST_F(Altimeter, FrameSizeFollowsSizeAndPadding)
{
    ASSERT_TRUE(face_ && silhouette_);
    const struct {
        int size;
        bool usePadding;
        int width;
    } cases[] = {{128, true, 142}, {64, false, 61}, {256, true, 273}}; // g 6, 12, 3
    for (const auto &c : cases) {
        AltimeterFrames frames(Look(c.size, c.usePadding), {face_.get(), silhouette_.get()});
        GlobalBlock frame(frames.Render(21400));
        GlobalLockGuard<PackedImage> image(frame.get());
        ASSERT_TRUE(image);
        EXPECT_EQ(c.width, image->biWidth) << c.size;
        EXPECT_EQ(c.width, image->biHeight) << c.size;
        // The top-left pixel is the panel colour in each case, the unpadded size-64 frame
        // included.
        EXPECT_EQ(kPanel, GetImagePixel(image.get(), 0, 0)) << c.size;
    }
}

TEST_F(Altimeter, HundredsHandAndPressureWindowShow)
{
    ASSERT_TRUE(face_ && silhouette_);
    AltimeterFrames frames(Look(256, false), {face_.get(), silhouette_.get()});
    GlobalBlock frame(frames.Render(21400)); // 100-feet hand at 144 degrees
    GlobalLockGuard<PackedImage> image(frame.get());
    ASSERT_TRUE(image);
    // 200 pixels from the centre along the hand, at a third of the size.
    const int hand = GetImagePixel(image.get(), (384 + 118) / 3, (384 + 162) / 3);
    // Pixel values follow RGB's layout, red in the low byte and blue at bit 16, so this measures
    // blue over red.
    EXPECT_GT((hand >> 16 & 0xFF) - (hand & 0xFF), 120) << "blue blade";
    int white = 0; // the drum's digits in the window's left part
    // This counts pixels whose red exceeds 200 inside the window region, scaled by a third like
    // the hand point.
    for (int y = 320 / 3; y < 440 / 3; y++)
        for (int x = 575 / 3; x < 680 / 3; x++)
            white += (GetImagePixel(image.get(), x, y) & 0xFF) > 200;
    EXPECT_GT(white, 40);
}

// The face and the pressure window lie on one surface for the whole build: every frame
// restores them, so a frame holds no hand of the frames before it.
TEST_F(Altimeter, EveryFrameOfABuildIsTheFrameMadeAlone)
{
    ASSERT_TRUE(face_ && silhouette_);
    const AltimeterArtwork artwork = {face_.get(), silhouette_.get()};
    ExpectFramesAsIfAlone(
        [&] { return std::make_unique<AltimeterFrames>(Look(128, true), artwork); },
        [](AltimeterFrames &frames, int feet) { return frames.Render(feet); },
        std::vector<int>{0, 21400, 4750, 13333});
}

TEST(AltimeterBuild, BuildsTheDefaultCurve)
{
    const PageDialog dialog;
    // With eight frames asked for, the build must add eight frames and report progress once per
    // frame.
    dialog.SetText(kAltimeterFrames, "8");
    const HandlerBuild build(AltimeterBuild, dialog.get());
    ASSERT_EQ(1, build.result);
    EXPECT_EQ(8, build.list.count);
    EXPECT_EQ(8, build.host.progressCalls);
}

} // namespace
