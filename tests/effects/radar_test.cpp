#include "effects/radar.h"

#include "config/settings.h"
#include "foundation/frame_list.h"
#include "foundation/gdi_guards.h"
#include "foundation/global_block.h"
#include "foundation/plugin_instance.h"
#include "imaging/artwork.h"
#include "imaging/colour_helpers.h"
#include "imaging/render_surface.h"
#include "imaging/resize_image.h"
#include "imaging/rotation.h"
#include "resources/page_ids.h"
#include "resources/resource_ids.h"
#include "diagnostics/process_census.h"
#include "support/recording_host.h"
#include "ui/page_dialog.h"

#include "effects/same_bytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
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

// The screen as its rules draw it, step by step, for markers without labels: the panel and
// the screen's disc; on the mask n = trunc(T / 360 × 1419.9998794225864) lines from the
// centre to the sweep radius (354 at 90 degrees, 709 at 180), line i at q = i / n turned to
// (a - T) + T q in grey trunc(q 255) for a clockwise sweep, or to a + T q in grey
// 255 - trunc(q 255) against the clock, then the blanked centre; the trace laid through the
// mask's red, the scale through the graticule's black; each square in the marker colour, or
// blended towards the scale colour by the mask's red under it when pinged.
int TrailLines(int traceAngle)
{
    return static_cast<int>(traceAngle / 360.0 * 1419.9998794225864);
}

HGLOBAL PlainRadarFrame(const RadarLook &look, const PackedImage *graticule,
                        const std::vector<RadarMarker> &markers, int increment, int a)
{
    const int g = 526 / look.size, p = look.padding * g, W = 526 + 2 * p, c = W / 2;
    ScopedRenderSurface picture(W, W), mask(W, W);
    auto disc = [c](HDC dc, int radius, int colour) {
        GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
        SelectGuard fill(dc, brush.get());
        SelectGuard noOutline(dc, GetStockObject(NULL_PEN));
        Ellipse(dc, c - radius, c - radius, c + radius, c + radius);
    };
    auto fill = [W](HDC dc, int colour) {
        GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
        const RECT all = {0, 0, W, W};
        FillRect(dc, &all, brush.get());
    };
    fill(picture.dc(), look.panel);
    disc(picture.dc(), 258, look.screen);
    fill(mask.dc(), 0);
    const int T = look.traceAngle, n = TrailLines(T);
    for (int i = 0; i < n; i++) {
        const double q = static_cast<double>(i) / n;
        const bool clockwise = increment >= 1;
        const double angle = clockwise ? (a - T) + T * q : a + T * q;
        const int grey = clockwise ? static_cast<int>(q * 255) : 255 - static_cast<int>(q * 255);
        int x = c, y = c - 226;
        RotatePoint(&x, &y, c, c, angle);
        GdiObject<HPEN> pen(CreatePen(PS_SOLID, 2 * g, RGB(grey, grey, grey)));
        SelectGuard selected(mask.dc(), pen.get());
        MoveToEx(mask.dc(), c, c, nullptr);
        LineTo(mask.dc(), x, y);
    }
    disc(mask.dc(), 55, 0);
    picture.CopySectionToImage();
    mask.CopySectionToImage();
    PackedImage *image = picture.pixels();
    auto lay = [](int colour, int weight, int below) {
        int out = 0;
        for (int shift : {0, 8, 16})
            out |= (((colour >> shift) & 0xFF) * weight / 255 +
                    ((below >> shift) & 0xFF) * (255 - weight) / 255)
                   << shift;
        return out;
    };
    for (int y = 0; y < W; y++)
        for (int x = 0; x < W; x++)
            SetImagePixel(image, x, y,
                          lay(look.trace, GetImagePixel(mask.pixels(), x, y) & 0xFF,
                              GetImagePixel(image, x, y)));
    for (int y = 0; y < graticule->biHeight; y++)
        for (int x = 0; x < graticule->biWidth; x++) {
            const int v = GetImagePixel(graticule, x, y);
            SetImagePixel(image, p + x, p + y, lay(look.scale, 255 - v, GetImagePixel(image, p + x, p + y)));
        }
    picture.CopyImageToSection();
    for (const RadarMarker &marker : markers) {
        int x = c, y = c - static_cast<int>(marker.offset * 0.01 * 226);
        RotatePoint(&x, &y, c, c, marker.rotation);
        int colour = look.markers;
        if (look.pingMarkers && x >= 0 && y >= 0 && x < W && y < W)
            colour = BlendColours(look.scale, look.markers, GetImagePixel(mask.pixels(), x, y) & 0xFF);
        GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
        const RECT square = {x - 6, y - 6, x + 6, y + 6};
        FillRect(picture.dc(), &square, brush.get());
    }
    GlobalBlock full(picture.TakeImage());
    return g == 1 ? full.release() : ResizeImage(full.get(), 100 / g, 100 / g);
}

TEST(RadarTrail, OneLineForEachPixelOfItsArc)
{
    EXPECT_EQ(354, TrailLines(90));
    EXPECT_EQ(709, TrailLines(180));
}

// Frames drawn as the rules above draw them, byte for byte: at the artwork's own size (Size
// 526, no reduction, which the page never offers but shows every pixel) and at Size 256,
// halved; both ways round; markers pinged under the trail, outside it and in the blanked
// centre.
TEST_F(Radar, FramesAreWhatTheScreensRulesDraw)
{
    ASSERT_TRUE(graticule_);
    const std::vector<RadarMarker> markers = {{"", 40, 70}, {"", 300, 90}, {"", 10, 15}};
    const struct {
        int size, padding, trace, increment, angle;
        bool ping;
    } cases[] = {
        {526, 2, 90, 6, 45, true},
        {526, 5, 180, -45, -90, true},
        {256, 3, 180, 1, 300, false},
        {256, 2, 30, -1, -200, true},
    };
    for (const auto &c : cases) {
        RadarLook look = Look(c.trace, c.ping);
        look.scale = RGB(230, 240, 250);
        look.size = c.size;
        look.padding = c.padding;
        const GlobalBlock expected(
            PlainRadarFrame(look, graticule_.get(), markers, c.increment, c.angle));
        const GlobalBlock frame = Render(look, markers, c.increment, c.angle);
        ASSERT_TRUE(expected && frame);
        EXPECT_TRUE(SameBytes(expected.get(), frame.get()))
            << "size " << c.size << ", increment " << c.increment << ", angle " << c.angle;
    }
}

// Labels point towards the centre. At Size 526 (one frame pixel a graticule pixel, the frame
// 530 wide with its centre at 265), a marker 50 % out (113 pixels) at bearing 135 stands at
// (344, 344), right of and below the centre: its label box ends 12 left of it (its frame's
// last column 13 left) and 1 above it (the last row 2 above). Left of the centre the box
// starts 10 right of the marker; above it, 1 above the marker.
TEST_F(Radar, LabelsStandOnTheCentresSideOfTheirMarker)
{
    ASSERT_TRUE(graticule_);
    RadarLook look = Look(90, false);
    look.size = 526;
    const struct {
        int bearing, x, y;
    } cases[] = {{135, 344, 344}, {45, 344, 186}, {225, 186, 344}, {315, 186, 186}};
    for (const auto &c : cases) {
        const GlobalBlock plain = Render(look, {{"", c.bearing, 50}}, 6, 0);
        const GlobalBlock named = Render(look, {{"MAX004", c.bearing, 50}}, 6, 0);
        ASSERT_TRUE(plain && named);
        GlobalLockGuard<PackedImage> without(plain.get()), with(named.get());
        ASSERT_EQ(kMarkers, GetImagePixel(with.get(), c.x, c.y)) << c.bearing;
        const bool right = c.x > 265, below = c.y > 265;
        const int column = right ? c.x - 13 : c.x + 10, row = below ? c.y - 2 : c.y - 1;
        const int out = right ? 1 : -1, down = below ? 1 : -1;
        EXPECT_EQ(kMarkers, GetImagePixel(with.get(), column, row)) << c.bearing;
        EXPECT_EQ(GetImagePixel(without.get(), column + out, row),
                  GetImagePixel(with.get(), column + out, row))
            << c.bearing;
        EXPECT_EQ(GetImagePixel(without.get(), column, row + down),
                  GetImagePixel(with.get(), column, row + down))
            << c.bearing;
        // The frame runs on from that corner away from the marker.
        EXPECT_EQ(kMarkers, GetImagePixel(with.get(), column - 3 * out, row)) << c.bearing;
        EXPECT_EQ(kMarkers, GetImagePixel(with.get(), column, row - 3 * down)) << c.bearing;
    }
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
// the artwork's side and more before it is reduced (3086 pixels square): it renders, and
// gives back all it took.
TEST_F(Radar, LargestScreenRendersAndLeavesNothingBehind)
{
    ASSERT_TRUE(graticule_);
    RadarLook look = Look(180);
    look.size = 48;
    look.padding = 128;
    HeapCensus census;
    {
        GlobalBlock frame = Render(look, {{"AMC981", 48, 48}}, 1, 0);
        ASSERT_TRUE(frame);
        GlobalLockGuard<PackedImage> image(frame.get());
        EXPECT_EQ(308, image->biWidth); // 526 + 2 × 1280 pixels at 10 percent
    }
    EXPECT_EQ(0, census.Leaked());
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

// The increment as the page gives it: a list entry, or nothing chosen (read as 1). Text the
// list never holds, set in a plain field of the same id, is held to -60..60, 0 read as 1.
TEST(RadarIncrement, ZeroReadsAsOneAndTheRestIsHeldToSixty)
{
    const PageDialog page;
    HWND list = page.Control(kRadarIncrement);
    auto choose = [list](const char *entry) {
        return SendMessageA(list, CB_SETCURSEL,
                            SendMessageA(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(entry)),
                            0);
    };
    choose("-45");
    EXPECT_EQ(-45, ReadRadarIncrement(page.get()));
    choose("60");
    EXPECT_EQ(60, ReadRadarIncrement(page.get()));
    SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(1, ReadRadarIncrement(page.get()));

    HWND parent = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HWND field = CreateWindowA("EDIT", "", WS_CHILD, 0, 0, 10, 10, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(kRadarIncrement)),
                               nullptr, nullptr);
    ASSERT_TRUE(field);
    const struct {
        const char *text;
        int increment;
    } cases[] = {{"0", 1}, {"-61", -60}, {"75", 60}, {"-1", -1}, {"7", 7}};
    for (const auto &c : cases) {
        SetWindowTextA(field, c.text);
        EXPECT_EQ(c.increment, ReadRadarIncrement(parent)) << c.text;
    }
    DestroyWindow(parent);
}

// The preview sweeps to 45 degrees for a clockwise increment and to -45 against the clock.
TEST_F(Radar, PreviewShowsTheSweepAtFortyFiveDegreesItsWayRound)
{
    ASSERT_TRUE(graticule_);
    const PageDialog page;
    HWND list = page.Control(kRadarIncrement);
    for (const char *entry : {"6", "-45"}) {
        SendMessageA(list, CB_SETCURSEL,
                     SendMessageA(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>(entry)),
                     0);
        EffectContext context = {};
        context.dialog = page.get();
        ASSERT_EQ(1, RadarPreview(&context));
        const GlobalBlock preview(context.resultImage);
        const int increment = std::atoi(entry), angle = increment > 0 ? 45 : -45;
        const GlobalBlock expected(RenderRadarFrame(ReadRadarLook(page.get()), {graticule_.get()},
                                                    ReadRadarMarkers(page.get()), increment, angle));
        EXPECT_TRUE(SameBytes(expected.get(), preview.get())) << entry;
    }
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
