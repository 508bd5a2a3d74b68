#include "effects/radar.h"

#include "config/settings.h"
#include "foundation/frame_list.h"
#include "foundation/global_block.h"
#include "foundation/plugin_instance.h"
#include "imaging/artwork.h"
#include "imaging/rotation.h"
#include "resources/resource_ids.h"
#include "diagnostics/process_census.h"
#include "support/recording_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace
{

constexpr int kTrace = RGB(0, 244, 0), kScreen = RGB(16, 16, 16), kPanel = RGB(96, 96, 96);
constexpr int kScale = RGB(255, 255, 255), kMarkers = RGB(255, 255, 0);

class Radar : public ::testing::Test
{
protected:
    // Size 256 halves the artwork; padding 2 puts the screen's centre at (267, 267) before
    // the reduction. The scale takes the screen's colour unless a test wants the graticule.
    RadarLook Look(int traceAngle = 90, bool ping = true) const
    {
        return {kTrace, kScreen, kScreen, kPanel, kMarkers, 256, 2, traceAngle, true, ping};
    }
    GlobalBlock Render(const RadarLook &look, const std::vector<RadarMarker> &markers,
                       int increment, int angle) const
    {
        return GlobalBlock(RenderRadarFrame(look, {graticule_.get()}, markers, increment, angle));
    }

    LockedArtwork graticule_{GetModuleHandleA(nullptr), IDR_RADAR_GRATICULE};
};

constexpr int kCentre = 267;

// The reduced frame's pixel at a bearing and a distance from the centre, in artwork pixels.
int AtBearing(const PackedImage *image, double bearing, double distance)
{
    const double radians = bearing * 3.14159265358979 / 180;
    const double x = kCentre + distance * std::sin(radians);
    const double y = kCentre - distance * std::cos(radians);
    return GetImagePixel(image, static_cast<int>(x / 2), static_cast<int>(y / 2));
}

int Green(int colour)
{
    return colour >> 8 & 0xFF;
}

TEST(RadarSweep, IncrementsGiveOneRevolution)
{
    const struct {
        int increment;
        size_t frames;
        int last;
    } cases[] = {{6, 60, 354}, {-45, 8, -315}, {1, 360, 359}, {-1, 360, -359}, {60, 6, 300}};
    for (const auto &c : cases) {
        const std::vector<int> angles = RadarSweepAngles(c.increment);
        ASSERT_EQ(c.frames, angles.size()) << c.increment;
        EXPECT_EQ(0, angles.front());
        EXPECT_EQ(c.last, angles.back()) << c.increment;
    }
}

// The trail fades behind the sweep: on its counter-clockwise side while it turns clockwise,
// on its clockwise side while it turns the other way; nothing lies ahead of it.
TEST_F(Radar, TrailLiesOnTheSweepsTrailingSide)
{
    ASSERT_TRUE(graticule_);
    const struct {
        int increment, angle, behind, ahead;
    } cases[] = {{6, 90, 50, 130}, {-45, -90, -50, -130}}; // clear of the graticule's lines
    for (const auto &c : cases) {
        GlobalBlock frame = Render(Look(90), {}, c.increment, c.angle);
        ASSERT_TRUE(frame);
        GlobalLockGuard<PackedImage> image(frame.get());
        EXPECT_EQ(267, image->biWidth);
        const int atSweep = AtBearing(image.get(), c.angle + (c.increment > 0 ? -2 : 2), 150);
        const int behind = AtBearing(image.get(), c.behind, 150);
        const int ahead = AtBearing(image.get(), c.ahead, 150);
        EXPECT_GT(Green(atSweep), 220) << c.increment;
        EXPECT_GT(Green(behind), 60) << c.increment;
        EXPECT_LT(Green(behind), Green(atSweep)) << c.increment;
        EXPECT_EQ(kScreen, ahead) << c.increment;
        EXPECT_EQ(kScreen, AtBearing(image.get(), c.behind, 35)) << "the blanked centre";
        EXPECT_EQ(kPanel, GetImagePixel(image.get(), 0, 0));
    }
}

// A marker's square at its bearing and distance, its label beside it towards the centre; an
// item without a name draws only its square.
TEST_F(Radar, MarkerSquareAtItsPlaceAndLabelOnlyWithAName)
{
    ASSERT_TRUE(graticule_);
    const RadarLook look = Look(90, false);
    GlobalBlock none = Render(look, {}, 6, 180);
    GlobalBlock named = Render(look, {{"XJS912", 330, 80}}, 6, 180);
    GlobalBlock unnamed = Render(look, {{"", 330, 80}}, 6, 180);
    ASSERT_TRUE(none && named && unnamed);
    GlobalLockGuard<PackedImage> plain(none.get()), withName(named.get()),
        withoutName(unnamed.get());
    // (267, 267 - 180) turned by 330 degrees, as the renderer turns it.
    int x = kCentre, y = kCentre - 180;
    RotatePoint(&x, &y, kCentre, kCentre, 330);
    EXPECT_EQ(kMarkers, GetImagePixel(withName.get(), x / 2, y / 2));
    EXPECT_EQ(kMarkers, GetImagePixel(withoutName.get(), x / 2, y / 2));
    int labelPixels = 0;
    for (int py = 0; py < 267; py++)
        for (int px = 0; px < 267; px++) {
            const bool inSquare = std::abs(2 * px - x) <= 8 && std::abs(2 * py - y) <= 8;
            const int before = GetImagePixel(plain.get(), px, py);
            if (!inSquare) {
                EXPECT_EQ(before, GetImagePixel(withoutName.get(), px, py)) << px << "," << py;
            }
            // Up left of the centre: the label stands right of the square and below its top.
            if (GetImagePixel(withName.get(), px, py) != before) {
                EXPECT_GE(2 * px, x - 8);
                EXPECT_GE(2 * py, y - 8);
                labelPixels += !inSquare;
            }
        }
    EXPECT_GT(labelPixels, 40);
}

// Under the bright end of the trail a square takes the scale colour; in the blanked centre it
// never does.
TEST_F(Radar, PingedMarkersLightUpOutsideTheCentre)
{
    ASSERT_TRUE(graticule_);
    RadarLook look = Look(90, true);
    look.scale = kScale;
    GlobalBlock frame = Render(look, {{"", 89, 60}, {"", 89, 10}, {"", 200, 60}}, 6, 90);
    ASSERT_TRUE(frame);
    GlobalLockGuard<PackedImage> image(frame.get());
    EXPECT_GT(AtBearing(image.get(), 89, 0.6 * 226) & 0xFF, 240) << "lit: white";
    EXPECT_EQ(kMarkers, AtBearing(image.get(), 89, 22));
    EXPECT_EQ(kMarkers, AtBearing(image.get(), 200, 0.6 * 226));
}

// A build hands over one frame per step with the page's delay, and reports the sweep's angle
// out of 360.
TEST_F(Radar, BuildReportsTheSweepAngleAsProgress)
{
    ASSERT_TRUE(graticule_);
    RadarLook look = Look();
    look.size = 48; // a tenth of the artwork
    for (const auto &c : {std::make_pair(-45, 315), std::make_pair(60, 300)}) {
        RecordingHost host;
        FrameList frames = {};
        EffectContext context = {};
        context.frames = &frames;
        context.host = &host.record;
        ASSERT_EQ(1, BuildRadarFrames(&context, look, {graticule_.get()}, {}, c.first, 7));
        const int count = 360 / std::abs(c.first);
        EXPECT_EQ(count, frames.count);
        ASSERT_EQ(static_cast<size_t>(count), host.progress.size());
        EXPECT_EQ(std::make_pair(0, 360), host.progress.front());
        EXPECT_EQ(std::make_pair(c.second, 360), host.progress.back());
        FreeFrameList(&frames);
    }
}

// The largest screen the page allows (the smallest size and the most padding) is ten times
// the artwork's side and more before it is reduced: it renders, or fails without a trace.
TEST_F(Radar, LargestScreenRendersOrFailsCleanly)
{
    ASSERT_TRUE(graticule_);
    RadarLook look = Look(180);
    look.size = 48;
    look.padding = 128;
    GlobalBlock frame = Render(look, {{"AMC981", 48, 48}}, 1, 0);
    if (frame) {
        GlobalLockGuard<PackedImage> image(frame.get());
        EXPECT_EQ(308, image->biWidth); // 526 + 2 × 1280 pixels at 10 percent
    }
}

// A hand-edited list and configuration file may hold anything: the frame still renders.
TEST_F(Radar, AbsurdMarkerAndFontValuesStillRender)
{
    ASSERT_TRUE(graticule_);
    const int savedFont = settings::AdvancedRadarMarkerFontSize;
    for (int fontSize : {-5, 0, 2000000000}) {
        settings::AdvancedRadarMarkerFontSize = fontSize;
        GlobalBlock frame =
            Render(Look(), {{"FAR", 2000000000, 2000000000}, {"NEAR", -7, -90}}, 6, 0);
        EXPECT_TRUE(frame) << fontSize;
    }
    settings::AdvancedRadarMarkerFontSize = savedFont;
}

TEST(RadarFailures, MissingArtworkFailsPreviewAndBuildLeavingNothing)
{
    const HINSTANCE saved = g_module;
    g_module = GetModuleHandleA("kernel32.dll");
    for (auto handler : {RadarPreview, RadarBuild}) {
        FrameList frames = {};
        EffectContext context = {};
        context.frames = &frames;
        HeapCensus census;
        EXPECT_EQ(0, handler(&context));
        EXPECT_EQ(nullptr, context.resultImage);
        EXPECT_EQ(0, frames.count);
        EXPECT_EQ(0, census.Leaked());
    }
    g_module = saved;
}

} // namespace
