// The magic eye: its rings drawn where its size puts them, its wedge, its shimmer per
// channel, and its frames through the real page.
#include "effects/magic_eye.h"

#include "effects/effect_frames.h"
#include "effects/led_meter.h"
#include "foundation/gdi_guards.h"
#include "foundation/global_block.h"
#include "imaging/blur.h"
#include "imaging/colour_helpers.h"
#include "imaging/render_surface.h"
#include "imaging/resize_image.h"
#include "imaging/rotation.h"
#include "instruments/random_source.h"
#include "resources/page_ids.h"
#include "diagnostics/process_census.h"
#include "ui/page_dialog.h"

#include "effects/handler_run.h"
#include "effects/same_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace
{

const int kGlow = RGB(54, 253, 87), kBackground = RGB(76, 76, 76);
const int kDim = ScaleColour(kGlow, 0.35), kCentre = RGB(32, 32, 32);

int Green(int colour)
{
    return (colour >> 8) & 0xFF;
}

// One eye, neither blurred nor reduced, filling a surface of its own diameter.
class DrawnEye
{
public:
    DrawnEye(int diameter, int level, int arcDirection = AD_COUNTERCLOCKWISE)
        : surface_(diameter, diameter)
    {
        FillSurface(surface_, kBackground);
        SetArcDirection(surface_.dc(), arcDirection);
        DrawMagicEye(surface_.dc(), 0, 0, diameter, level, kLeftEyeSeed, kGlow);
        surface_.CopySectionToImage();
    }
    int At(int x, int y) const { return GetImagePixel(surface_.pixels(), x, y); }
    HDC dc() const { return surface_.dc(); }
    HGLOBAL image() const { return surface_.image(); }

private:
    ScopedRenderSurface surface_;
};

// Down the eye's middle column from the top: the rim rings (the outermost one pixel of its
// pen inside the box, every other two), the lit rings two pixels each, then the dark centre.
TEST(MagicEye, RingsLieWhereTheSizePutsThem)
{
    struct Case {
        int size, rim, lit, centreInset;
    } cases[] = {{64, 5, 16, 42}, {96, 8, 23, 62}, {144, 12, 35, 94}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        const int e = 2 * c.size;
        const MagicEyeRings rings = EyeRings(e);
        EXPECT_EQ(c.rim, rings.rim);
        EXPECT_EQ(c.lit, rings.lit);
        EXPECT_EQ(c.centreInset, rings.centreInset);

        const DrawnEye eye(e, 255);
        std::set<int> rimColours;
        for (int i = 0; i < c.rim; i++)
            rimColours.insert(BlendColours(kDim, kCentre, static_cast<int>(i * (255.0 / c.rim))));
        std::set<int> rimSeen;
        for (int y = 0; y < 2 * c.rim - 1; y++) {
            EXPECT_EQ(1u, rimColours.count(eye.At(e / 2, y))) << "row " << y;
            rimSeen.insert(eye.At(e / 2, y));
        }
        EXPECT_EQ(rimColours, rimSeen) << "every rim ring shows";
        for (int y = 2 * c.rim - 1; y < 2 * (c.rim + c.lit) - 1; y++)
            EXPECT_GT(Green(eye.At(e / 2, y)), Green(kDim) + 60) << "row " << y;
        for (int y = c.centreInset; y < c.centreInset + 4; y++)
            EXPECT_EQ(kCentre, eye.At(e / 2, y)) << "row " << y;
        EXPECT_EQ(kDim, eye.At(e / 2, c.centreInset + 4)) << "the centre ring";
    }
}

// Full level closes the ring: its bottom is as lit as its top. At silence the wedge is the
// whole lower half; a level of 256 from an 8-bit sound shows closed, as 255 does.
TEST(MagicEye, TheWedgeShrinksFromTheLowerHalfAtSilenceToNothingAtFullLevel)
{
    const int e = 192, lowestLitRow = e - 2 * 8 - 2; // the outermost lit ring's bottom
    const DrawnEye closed(e, 255), silent(e, 0), over(e, 256);
    EXPECT_GT(Green(closed.At(e / 2, lowestLitRow)), Green(kDim) + 60);
    EXPECT_EQ(kDim, silent.At(e / 2, lowestLitRow));
    EXPECT_EQ(kDim, silent.At(e / 4, e - e / 4)) << "lower left";
    EXPECT_GT(Green(silent.At(e / 2, 16)), Green(kDim) + 60) << "the top stays lit";
    EXPECT_TRUE(SameBytes(closed.image(), over.image()));

    // Half way the wedge is (255 - 128) × 90 / 255 ≈ 45 degrees either side of straight down.
    const DrawnEye half(e, 128);
    const int c = e / 2, band = 40; // a point in the lit band, at 30 and at 60 degrees
    EXPECT_EQ(kDim, half.At(c + band / 2, c + band * 87 / 100)) << "inside the wedge";
    EXPECT_GT(Green(half.At(c + band * 87 / 100, c + band / 2)), Green(kDim) + 60);
}

// Arcs go counter-clockwise on the screen whatever direction the context was left in, and
// the context keeps its own direction afterwards.
TEST(MagicEye, TheRingRunsTheSameWayWhateverTheContextsArcDirection)
{
    for (int level : {0, 128, 200}) {
        const DrawnEye usual(192, level), clockwise(192, level, AD_CLOCKWISE);
        EXPECT_TRUE(SameBytes(usual.image(), clockwise.image())) << level;
        EXPECT_EQ(AD_CLOCKWISE, GetArcDirection(clockwise.dc()));
    }
}

MagicEyeLook Look(int channels, bool usePadding = true)
{
    return {kGlow, kBackground, channels, 96, 10, usePadding};
}

// The columns of a 24-bit image from x on, as bytes row by row.
std::string Columns(HGLOBAL image, int x, int width)
{
    GlobalLockGuard<PackedImage> pixels(image);
    std::string bytes;
    for (int y = 0; y < pixels->biHeight; y++)
        bytes.append(reinterpret_cast<const char *>(ImageRow(pixels.get(), y) + 3 * x), 3 * width);
    return bytes;
}

// The Stereo frame's left eye is the Left frame's eye and its right eye the Right frame's,
// in every frame whatever the generator drew in between; the two channels' shimmers differ.
TEST(MagicEye, EyesOfOneChannelShimmerAlike)
{
    const int eye = 96 + 10; // an eye and half the blur's reach, in frame pixels
    const int apart = 106;   // the Stereo frame's right eye lies (e 192 + gap 20) / 2 further on
    const GlobalBlock stereo(RenderMagicEyeFrame(Look(kStereo), 100, 100, 0));
    SeedRandom(77);
    Random31();
    const GlobalBlock left(RenderMagicEyeFrame(Look(kLeftOnly), 100, 0, 0));
    const GlobalBlock right(RenderMagicEyeFrame(Look(kRightOnly), 0, 100, 0));
    ASSERT_TRUE(stereo && left && right);
    EXPECT_TRUE(Columns(left.get(), 0, eye) == Columns(stereo.get(), 0, eye));
    EXPECT_TRUE(Columns(right.get(), 6, eye) == Columns(stereo.get(), apart + 6, eye));
    EXPECT_FALSE(Columns(stereo.get(), 6, eye) == Columns(stereo.get(), apart + 6, eye));
    const GlobalBlock again(RenderMagicEyeFrame(Look(kLeftOnly), 100, 0, 0));
    EXPECT_TRUE(SameBytes(left.get(), again.get()));
}

// One eye drawn the plain way, step by step as the eye is described, with levels 0..255:
// the dim disc, the lit rings with their shimmer from the seed, the side wedges, the rim,
// the centre disc and the centre ring.
void PlainEye(HDC dc, int x, int y, int e, int L, uint32_t seed, int glow)
{
    const int w = 2, u = e / w;
    const int q = std::max(static_cast<int>(u * 0.5 * 0.18), 1);
    const int f = std::max(static_cast<int>(u * 0.5 * 0.66), 1);
    const int r = f - q, cx = x + e / 2, cy = y + e / 2;
    const double theta = (255 - L) * 90.0 / 255;
    const int dim = ScaleColour(glow, 0.35), centre = RGB(32, 32, 32);
    auto fill = [dc](int inset, int x0, int y0, int e0, int colour) {
        GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
        SelectGuard b(dc, brush.get()), p(dc, GetStockObject(NULL_PEN));
        Ellipse(dc, x0 + inset, y0 + inset, x0 + e0 - inset, y0 + e0 - inset);
    };
    fill(0, x, y, e, dim);

    SeedRandom(seed);
    SetArcDirection(dc, AD_COUNTERCLOCKWISE);
    const int m = w * q;
    double b = 1.0;
    for (int i = 0; i < r; i++) {
        const int first = Random31() % 8;
        const int second = Random31() % 2;
        const int colour = ScaleColour(glow, b + (first - 4) * 0.01);
        const int j = L > 244 ? 0 : second - 1;
        int sx = cx, sy = y + e - m - w * i, ex = sx, ey = sy;
        RotatePoint(&sx, &sy, cx, cy, -theta + j);
        RotatePoint(&ex, &ey, cx, cy, theta + j);
        const int inset = m + w * i;
        ScopedPen pen(dc, colour, w);
        Arc(dc, x + inset, y + inset, x + e - inset, y + e - inset, sx, sy, ex, ey);
        b -= 0.3 / r;
    }

    {
        const int h = (e * w / 42) / 2, k = w * (q + r);
        GdiObject<HBRUSH> brush(CreateSolidBrush(dim));
        SelectGuard fillWith(dc, brush.get()), noPen(dc, GetStockObject(NULL_PEN));
        const POINT left[3] = {{x + k, cy - h}, {x, cy}, {x + k, cy + h}};
        const POINT right[3] = {{x + e - k, cy - h}, {x + e, cy}, {x + e - k, cy + h}};
        Polygon(dc, left, 3);
        Polygon(dc, right, 3);
    }
    SelectGuard hollow(dc, GetStockObject(NULL_BRUSH));
    for (int i = 0; i < q; i++) {
        ScopedPen pen(dc, BlendColours(dim, centre, static_cast<int>(i * (255.0 / q))), w);
        Ellipse(dc, x + w * i, y + w * i, x + e - w * i, y + e - w * i);
    }
    fill(w * (q + r), x, y, e, centre);
    const int ring = w * (q + r + 2);
    ScopedPen pen(dc, dim, 2 * w, PS_INSIDEFRAME);
    Ellipse(dc, x + ring, y + ring, x + e - ring, y + e - ring);
}

// A frame the plain way: the eyes at twice the size, left to right, each seeded by its
// channel, blurred over ten pixels with sigma 1.5 and halved.
HGLOBAL PlainFrame(const MagicEyeLook &look, int left, int right, int combined)
{
    struct Eye {
        int level;
        uint32_t seed;
    };
    std::vector<Eye> eyes;
    switch (look.channels) {
    case kStereo:
        eyes = {{left, 198462992}, {right, 632949239}};
        break;
    case kMonoral:
        eyes = {{combined, 895739030}};
        break;
    case kLeftOnly:
        eyes = {{left, 198462992}};
        break;
    default:
        eyes = {{right, 632949239}};
    }
    const int e = 2 * look.size, pad = look.usePadding ? 2 * look.padding : 0;
    const int gap = 2 * look.padding, count = static_cast<int>(eyes.size());
    ScopedRenderSurface surface(count * e + (count - 1) * gap + 2 * pad, e + 2 * pad);
    if (!surface)
        return nullptr;
    FillSurface(surface, look.background);
    for (int i = 0; i < count; i++)
        PlainEye(surface.dc(), pad + i * (e + gap), pad, e, eyes[i].level, eyes[i].seed,
                 look.glow);
    const GlobalBlock drawn(surface.TakeImage());
    const GlobalBlock blurred(BlurImage(drawn.get(), 100, 15));
    return blurred ? ResizeImage(blurred.get(), 50, 50) : nullptr;
}

// Every frame is the plain one: each channel's eye with its own seed in its place, the
// shimmer drawn ring by ring and fading by 0.3 / r, steady above level 244, the wedges, the
// rim and the centre, blurred and halved.
TEST(MagicEye, FramesAreTheEyesDrawnPlainlyBlurredAndHalved)
{
    struct Case {
        int channels, size;
        bool usePadding;
        int left, right, combined;
    } cases[] = {
        {kStereo, 96, true, 128, 192, 160},  {kStereo, 64, false, 244, 245, 0},
        {kMonoral, 96, true, 0, 255, 255},   {kMonoral, 48, true, 255, 0, 37},
        {kLeftOnly, 96, false, 60, 250, 0},  {kRightOnly, 144, true, 0, 200, 9},
    };
    for (const Case &c : cases) {
        MagicEyeLook look = Look(c.channels, c.usePadding);
        look.size = c.size;
        const GlobalBlock frame(RenderMagicEyeFrame(look, c.left, c.right, c.combined));
        const GlobalBlock plain(PlainFrame(look, c.left, c.right, c.combined));
        ASSERT_TRUE(frame && plain);
        EXPECT_TRUE(SameBytes(frame.get(), plain.get()))
            << "channels " << c.channels << ", size " << c.size << ", levels " << c.left << " "
            << c.right << " " << c.combined;
    }
}

class MagicEyePage : public ::testing::Test
{
protected:
    void Set(UINT id, int value) const { dialog_.SetText(id, std::to_string(value).c_str()); }
    GlobalBlock Preview() const { return HandlerPreview(MagicEyePreview, dialog_.get()); }

    PageDialog dialog_;
};

// Stereo is two eyes the padding apart, padded or not; one channel is one eye.
TEST_F(MagicEyePage, FrameSizesFollowChannelsAndPadding)
{
    struct Case {
        int channel;
        bool usePadding;
        SIZE size;
    } cases[] = {{kStereo, true, {222, 116}},
                 {kStereo, false, {202, 96}},
                 {kMonoral, true, {116, 116}},
                 {kLeftOnly, false, {96, 96}},
                 {kRightOnly, true, {116, 116}}};
    for (const Case &c : cases) {
        SendDlgItemMessageA(dialog_.get(), kMagicEyeChannels, CB_SETCURSEL, c.channel, 0);
        CheckDlgButton(dialog_.get(), kMagicEyeUsePaddingCheck,
                       c.usePadding ? BST_CHECKED : BST_UNCHECKED);
        const GlobalBlock image = Preview();
        ASSERT_TRUE(image);
        EXPECT_EQ(c.size.cx, ImageSize(image.get()).cx) << c.channel << c.usePadding;
        EXPECT_EQ(c.size.cy, ImageSize(image.get()).cy) << c.channel << c.usePadding;
        GlobalLockGuard<PackedImage> pixels(image.get());
        EXPECT_EQ(kBackground, GetImagePixel(pixels.get(), 0, 0));
    }
}

// The preview's right eye (level 192) is nearer closed than its left (128): more of its
// lower half glows.
TEST_F(MagicEyePage, PreviewsRightEyeIsNearerClosedThanItsLeft)
{
    const GlobalBlock image = Preview();
    GlobalLockGuard<PackedImage> pixels(image.get());
    ASSERT_TRUE(pixels);
    // Both eyes' lower rings at 35 degrees either side of straight down: inside the left
    // eye's wedge (45 degrees), outside the right eye's (22 degrees).
    const int y = 10 + 48 + 28 * 82 / 100, dx = 28 * 57 / 100;
    for (int side : {-1, 1}) {
        EXPECT_LT(Green(GetImagePixel(pixels.get(), 10 + 48 + side * dx, y)), 140);
        EXPECT_GT(Green(GetImagePixel(pixels.get(), 116 + 48 + side * dx, y)), 180);
    }
}

// The page's largest eyes, two of them at the widest padding, make a frame and give back
// everything they took.
TEST_F(MagicEyePage, LargestSizeRendersAndLeavesNothingBehind)
{
    Set(kMagicEyeSize, 144);
    Set(kMagicEyePadding, 256);
    const MagicEyeLook look = ReadMagicEyeLook(dialog_.get());
    GlobalBlock(RenderMagicEyeFrame(look, 0, 0, 0)); // warms up what GDI keeps
    HeapCensus census;
    {
        const GlobalBlock image(RenderMagicEyeFrame(look, 10, 250, 130));
        ASSERT_TRUE(image);
        EXPECT_EQ(2 * 144 + 256 + 2 * 256, ImageSize(image.get()).cx);
        EXPECT_EQ(144 + 2 * 256, ImageSize(image.get()).cy);
    }
    EXPECT_EQ(0, census.Leaked());
}

} // namespace
