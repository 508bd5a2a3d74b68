// The bubble chamber: the bubble set the seed places, the frames drawn from it held to the
// plain per-pixel rules, the sway, the loop, the bevel and corners, and builds on the page.
#include "effects/bubble_chamber.h"

#include "foundation/global_block.h"
#include "imaging/colour_helpers.h"
#include "imaging/resize_image.h"
#include "resources/page_ids.h"
#include "resources/resource_ids.h"
#include "diagnostics/process_census.h"
#include "ui/page_dialog.h"

#include "effects/handler_run.h"
#include "effects/same_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{

const int kGlass = RGB(45, 69, 83), kWhite = RGB(219, 227, 234), kPanel = RGB(128, 128, 128);

// The page's defaults: 60 × 140, 128 frames, density 18, size 12, drift 25.
BubbleLook DefaultLook()
{
    return {kGlass, kWhite, kPanel, 60, 140, 128, 18, 12, 25, 10632, 224, true, true};
}

BubbleSet BuiltSet(const BubbleLook &look)
{
    BubbleSet set;
    EXPECT_TRUE(BuildBubbleSet(look, &set));
    return set;
}

// Large bubbles first, then medium, then small: half, three quarters and all of the density.
TEST(BubbleChamber, DensityGivesEachClassItsCountSizeSpeedAndIntensity)
{
    struct Case {
        int density, counts[3];
    } cases[] = {{8, {4, 6, 8}}, {18, {9, 13, 18}}};
    for (const Case &c : cases) {
        BubbleLook look = DefaultLook();
        look.density = c.density;
        const BubbleSet set = BuiltSet(look);
        EXPECT_EQ(120, set.W);
        EXPECT_EQ(280, set.H);
        ASSERT_EQ(static_cast<size_t>(c.counts[0] + c.counts[1] + c.counts[2]), set.bubbles.size());
        const struct {
            int diameter, spread, speed, intensity;
        } classes[3] = {{24, 2, 1, 255}, {18, 2, 2, 160}, {12, 1, 4, 128}};
        size_t i = 0;
        for (int k = 0; k < 3; k++)
            for (int n = 0; n < c.counts[k]; n++, i++) {
                const Bubble &b = set.bubbles[i];
                const int S = classes[k].diameter;
                EXPECT_GT(b.diameter, S - classes[k].spread) << i;
                EXPECT_LE(b.diameter, S) << i;
                EXPECT_EQ(classes[k].speed, b.speed) << i;
                EXPECT_EQ(classes[k].intensity, b.intensity) << i;
                EXPECT_GE(b.x, S / 2) << i;
                EXPECT_LT(b.x, S / 2 + 120 - S) << i;
                EXPECT_GE(b.y, 0) << i;
                EXPECT_LT(b.y, 280) << i;
                EXPECT_EQ(std::floor(b.phase), b.phase) << i;
                EXPECT_LT(b.phase, 360) << i;
            }
    }
}

// Bubble sets of density 2 (one large, one medium, two small bubbles) placed from seed 1,
// worked out by hand: each bubble draws x, y, its diameter and its phase from Random31 in
// that order, x within |W - S| of S / 2, the diameter up to S / 9 - 1 below the class's.
TEST(BubbleChamber, SeedOnePlacesTheseBubbles)
{
    struct Case {
        int width, depth, size;
        std::vector<Bubble> bubbles;
    } cases[] = {
        // W 120, H 280; classes of 60, 45 and 30 (spreads 6, 5 and 3).
        {60, 140, 30,
         {{50, 100, 60, 1, 255, 296.0}, {85, 112, 43, 2, 160, 252.0},
          {48, 240, 28, 4, 128, 159.0}, {65, 94, 30, 4, 128, 217.0}}},
        // W 80 is narrower than the large class's 128: x within |80 - 128| = 48 of 64.
        {40, 40, 64,
         {{84, 60, 120, 1, 255, 296.0}, {60, 72, 94, 2, 160, 252.0},
          {33, 0, 61, 4, 128, 159.0}, {34, 54, 59, 4, 128, 217.0}}},
    };
    for (const Case &c : cases) {
        BubbleLook look = DefaultLook();
        look.seed = 1;
        look.density = 2;
        look.width = c.width;
        look.depth = c.depth;
        look.size = c.size;
        const BubbleSet set = BuiltSet(look);
        ASSERT_EQ(c.bubbles.size(), set.bubbles.size()) << c.size;
        for (size_t i = 0; i < c.bubbles.size(); i++) {
            const Bubble &want = c.bubbles[i], &got = set.bubbles[i];
            EXPECT_EQ(want.x, got.x) << c.size << " bubble " << i;
            EXPECT_EQ(want.y, got.y) << c.size << " bubble " << i;
            EXPECT_EQ(want.diameter, got.diameter) << c.size << " bubble " << i;
            EXPECT_EQ(want.speed, got.speed) << c.size << " bubble " << i;
            EXPECT_EQ(want.intensity, got.intensity) << c.size << " bubble " << i;
            EXPECT_EQ(want.phase, got.phase) << c.size << " bubble " << i;
        }
    }
}

// A bubble's mask, worked out by hand: discs inset by r = 0 .. d / 2 - 1, each filled in grey
// 255 - trunc(r / (d / 2) × k) over the one before, so that along the middle row the rings
// step from white at the rim towards the middle, the innermost disc (a pixel or so) holds the
// darkest grey, and the corners outside the circle stay black. d 8 (half 4): 255, 192, 128,
// 64 at k 255; 255, 215, 175, 135 at k 160. d 9 (half 4) the same; d 24 at k 128 (half 12):
// 255, 245, 234, 223 ... 138.
TEST(BubbleChamber, MaskRingsDarkenByTheIntensityTowardsTheMiddle)
{
    const struct {
        int diameter, intensity;
        std::vector<int> rings; // the middle row from the left edge to the middle
    } cases[] = {
        {8, 255, {255, 192, 128, 64}},
        {8, 160, {255, 215, 175, 135}},
        {9, 255, {255, 192, 128, 64}},
        {24, 128, {255, 245, 234, 223, 213, 202, 191, 181, 170, 159, 149, 138}},
    };
    for (const auto &c : cases) {
        const GlobalBlock mask(MakeBubbleMask(c.diameter, c.intensity));
        GlobalLockGuard<PackedImage> image(mask.get());
        ASSERT_TRUE(image);
        ASSERT_EQ(c.diameter, image->biWidth);
        const int middle = c.diameter / 2;
        for (size_t r = 0; r + 1 < c.rings.size(); r++) {
            const int grey = c.rings[r];
            EXPECT_EQ(RGB(grey, grey, grey), GetImagePixel(image.get(), static_cast<int>(r), middle))
                << c.diameter << "/" << c.intensity << " ring " << r;
        }
        int darkest = 255;
        for (int y = 0; y < c.diameter; y++)
            for (int x = 0; x < c.diameter; x++)
                if (const int grey = GetImagePixel(image.get(), x, y) & 0xFF)
                    darkest = std::min(darkest, grey);
        EXPECT_EQ(c.rings.back(), darkest) << c.diameter << "/" << c.intensity;
        EXPECT_EQ(0, GetImagePixel(image.get(), 0, 0)) << c.diameter;
        EXPECT_EQ(0, GetImagePixel(image.get(), c.diameter - 1, c.diameter - 1)) << c.diameter;
    }
}

// The frame as the rules put it, pixel by pixel: a fresh mask for every bubble, each pixel
// read and written on its own, the bevel column by column and row by row.
HGLOBAL PlainFrame(const BubbleLook &look, BubbleSet *set, int a)
{
    const int W = set->W, H = set->H, F = set->F;
    GlobalBlock image(CreatePackedImage(W, H, nullptr, 24));
    GlobalLockGuard<PackedImage> picture(image.get());
    PackedImage *p = picture.get();
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++)
            SetImagePixel(p, x, y, look.glass);
    for (Bubble &b : set->bubbles) {
        const int A = static_cast<int>(look.drift * 0.01 * W);
        const int sway = static_cast<int>(std::sin(b.phase * 3.14159265358979323846 / 180) * A);
        const int rise = static_cast<int>(static_cast<double>(a) / F * H) * b.speed;
        const int cx = b.x + sway, cy = b.y - rise, r = b.diameter / 2;
        GlobalBlock maskImage(MakeBubbleMask(b.diameter, b.intensity));
        GlobalLockGuard<PackedImage> mask(maskImage.get());
        for (int i = 0; i < b.diameter; i++) {
            int ty = cy + i - r;
            while (ty < 0)
                ty += H;
            for (int j = 0; j < b.diameter; j++) {
                const int tx = cx + j - r;
                const int pixel = GetImagePixel(p, tx, ty);
                if (pixel < 0)
                    continue;
                const int m = GetImagePixel(mask.get(), j, i) & 0xFF;
                int blended = 0;
                for (int shift : {0, 8, 16}) {
                    const int below = (pixel >> shift) & 0xFF,
                              over = (look.bubbles >> shift) & 0xFF;
                    blended |= (below * (255 - m) / 255 + over * m / 255) << shift;
                }
                SetImagePixel(p, tx, ty, blended);
            }
        }
        b.phase = b.phase + 360.0 / F;
    }
    if (look.bevel) {
        const int B = std::min(W, H) / 4, b = look.bevelDepth;
        auto darken = [p, b](int x, int y, int s, int width) {
            const int f = (255 - b) + static_cast<int>(std::sin(static_cast<double>(s) / width *
                                                                90 * 3.14159265358979323846 / 180) *
                                                       b);
            const int pixel = GetImagePixel(p, x, y);
            int darker = 0;
            for (int shift : {0, 8, 16})
                darker |= (((pixel >> shift) & 0xFF) * f / 255) << shift;
            SetImagePixel(p, x, y, darker);
        };
        for (int s = 0; s < B; s++)
            for (int y = 0; y < H; y++) {
                darken(s, y, s, B);
                darken(W - s - 1, y, s, B);
            }
        for (int s = 0; s < B / 4; s++)
            for (int x = 0; x < W; x++) {
                darken(x, s, s, B / 4);
                darken(x, H - s - 1, s, B / 4);
            }
    }
    return ResizeImage(image.get(), 50, 50);
}

// The renderer keeps one mask per diameter and intensity, and blends and bevels straight
// along the rows: its frames are, byte for byte, what the plain rules give.
TEST(BubbleChamber, FramesAreWhatThePlainPerPixelRulesGive)
{
    for (bool bevel : {false, true}) {
        BubbleLook look = DefaultLook();
        look.roundCorners = false;
        look.bevel = bevel;
        look.density = 40;
        look.size = 30; // wide bubbles cross the sides
        BubbleSet fast = BuiltSet(look), plain = fast;
        BubbleMasks masks;
        for (int a = 0; a < 40; a++) {
            const GlobalBlock expected(PlainFrame(look, &plain, a));
            const GlobalBlock frame(RenderBubbleFrame(look, &fast, &masks, a));
            ASSERT_TRUE(frame);
            EXPECT_TRUE(SameBytes(expected.get(), frame.get())) << "frame " << a << bevel;
        }
    }
}

// One bubble on black glass, and the columns and rows its pixels cover in a frame.
struct Extent {
    int left = 1 << 30, right = -1, top = 1 << 30;
};
Extent BubbleExtent(HGLOBAL frame)
{
    GlobalLockGuard<PackedImage> p(frame);
    Extent extent;
    for (int y = 0; y < p->biHeight; y++)
        for (int x = 0; x < p->biWidth; x++)
            if (GetImagePixel(p.get(), x, y) != 0) {
                extent.left = std::min(extent.left, x);
                extent.right = std::max(extent.right, x);
                extent.top = std::min(extent.top, y);
            }
    return extent;
}

TEST(BubbleChamber, WithoutDriftBubblesRiseStraightUpAndWithItTheySway)
{
    BubbleLook look = DefaultLook();
    look.glass = 0;
    look.bevel = look.roundCorners = false;
    for (int drift : {0, 25}) {
        look.drift = drift;
        BubbleSet set = {{{60, 200, 24, 1, 255, 90.0}}, 120, 280, 24, 18, 12, 64};
        BubbleMasks masks;
        std::vector<Extent> extents;
        for (int a = 0; a <= 16; a++) {
            const GlobalBlock frame(RenderBubbleFrame(look, &set, &masks, a));
            extents.push_back(BubbleExtent(frame.get()));
        }
        for (int a = 1; a <= 16; a++)
            EXPECT_LT(extents[a].top, extents[a - 1].top) << "rising, frame " << a;
        // Drift 25 sways a quarter of the doubled width: 30 drawing units, 15 pixels, at
        // phase 90; a quarter of the cycle on, at phase 180, the bubble is back in the middle.
        const int sway = drift ? 15 : 0;
        EXPECT_EQ(24 + sway, extents[0].left) << drift;
        EXPECT_EQ(35 + sway, extents[0].right) << drift;
        EXPECT_EQ(24, extents[16].left) << drift;
        EXPECT_EQ(35, extents[16].right) << drift;
        for (const Extent &extent : extents)
            if (!drift) {
                EXPECT_EQ(24, extent.left);
            }
    }
}

// After a whole cycle every bubble has risen whole panel heights and swayed a full turn:
// the frame after the last is the first again. Bubbles starting partly below the bottom are
// left out: the part of them cut off there shows at the top after the cycle.
TEST(BubbleChamber, TheLastFrameLeadsIntoTheFirst)
{
    for (int frames : {64, 128}) {
        BubbleLook look = DefaultLook();
        look.frames = frames;
        BubbleSet set = BuiltSet(look);
        const size_t all = set.bubbles.size();
        set.bubbles.erase(std::remove_if(set.bubbles.begin(), set.bubbles.end(),
                                         [&set](const Bubble &b) {
                                             return b.y - b.diameter / 2 + b.diameter - 1 >= set.H;
                                         }),
                          set.bubbles.end());
        EXPECT_GT(set.bubbles.size(), all - 5) << "most bubbles are whole";
        BubbleMasks masks;
        const GlobalBlock first(RenderBubbleFrame(look, &set, &masks, 0));
        for (int a = 1; a < frames; a++)
            GlobalBlock(RenderBubbleFrame(look, &set, &masks, a));
        const GlobalBlock next(RenderBubbleFrame(look, &set, &masks, frames));
        EXPECT_TRUE(SameBytes(first.get(), next.get())) << frames;
    }
}

// The glass alone: the bevel darkens it towards the sides (black at depth 255), less towards
// the top and bottom; round corners show the panel colour.
TEST(BubbleChamber, BevelDarkensTheEdgesAndRoundCornersShowThePanel)
{
    struct Case {
        bool bevel, corners;
        int depth;
        int corner, side, top; // pixels (0, 0), (0, 70), (30, 0)
    } cases[] = {
        {false, false, 224, kGlass, kGlass, kGlass},
        {false, true, 224, kPanel, kGlass, kGlass},
        {true, false, 255, RGB(0, 0, 0), RGB(1, 1, 2), RGB(4, 7, 9)},
        {true, false, 1, RGB(43, 67, 81), RGB(44, 68, 82), RGB(44, 68, 82)},
    };
    for (const Case &c : cases) {
        BubbleLook look = DefaultLook();
        look.bevel = c.bevel;
        look.roundCorners = c.corners;
        look.bevelDepth = c.depth;
        BubbleSet set = {{}, 120, 280, 24, 18, 12, 128};
        BubbleMasks masks;
        const GlobalBlock frame(RenderBubbleFrame(look, &set, &masks, 0));
        GlobalLockGuard<PackedImage> p(frame.get());
        ASSERT_TRUE(p);
        EXPECT_EQ(60, p->biWidth);
        EXPECT_EQ(140, p->biHeight);
        EXPECT_EQ(c.corner, GetImagePixel(p.get(), 0, 0)) << c.bevel << c.corners << c.depth;
        EXPECT_EQ(c.side, GetImagePixel(p.get(), 0, 70)) << c.bevel << c.corners << c.depth;
        EXPECT_EQ(c.top, GetImagePixel(p.get(), 30, 0)) << c.bevel << c.corners << c.depth;
        EXPECT_EQ(kGlass, GetImagePixel(p.get(), 30, 70)) << c.bevel << c.corners << c.depth;
    }
}

class BubbleChamberPage : public ::testing::Test
{
protected:
    void Set(UINT id, int value) const { dialog_.SetText(id, std::to_string(value).c_str()); }

    PageDialog dialog_;
};

// One frame per frame of the cycle with the main delay and its progress; the seed decides
// every frame, and the preview is the first of them.
TEST_F(BubbleChamberPage, TheSeedDecidesEveryFrame)
{
    Set(kBubbleChamberFrames, 64);
    Set(IDC_DELAY, 6);
    HandlerBuild first(BubbleChamberBuild, dialog_.get());
    ASSERT_EQ(1, first.result);
    ASSERT_EQ(64, first.list.count);
    ASSERT_EQ(64u, first.host.progress.size());
    for (int i = 0; i < 64; i++) {
        EXPECT_EQ(6, first.Frame(i).delay);
        EXPECT_EQ(std::make_pair(i, 64), first.host.progress[i]);
    }
    const HandlerBuild again(BubbleChamberBuild, dialog_.get());
    Set(kBubbleChamberRandomSeed, 1234);
    const HandlerBuild other(BubbleChamberBuild, dialog_.get());
    ASSERT_EQ(64, again.list.count);
    ASSERT_EQ(64, other.list.count);
    for (int i = 0; i < 64; i++) {
        EXPECT_TRUE(SameBytes(first.Frame(i).image, again.Frame(i).image)) << i;
        EXPECT_FALSE(SameBytes(first.Frame(i).image, other.Frame(i).image)) << i;
    }
    Set(kBubbleChamberRandomSeed, 10632);
    const GlobalBlock preview = HandlerPreview(BubbleChamberPreview, dialog_.get());
    EXPECT_TRUE(SameBytes(preview.get(), first.Frame(0).image));
}

// The page's largest panel, crowded with its largest bubbles, renders and gives back all it
// took, masks included.
TEST_F(BubbleChamberPage, LargestPanelAndBubblesRenderAndLeaveNothingBehind)
{
    Set(kBubbleChamberWidth, 400);
    Set(kBubbleChamberDepth, 400);
    Set(kBubbleChamberSize, 64);
    Set(kBubbleChamberDensity, 256);
    const BubbleLook look = ReadBubbleLook(dialog_.get());
    {
        BubbleSet set = BuiltSet(look);
        BubbleMasks masks;
        GlobalBlock(RenderBubbleFrame(look, &set, &masks, 0)); // warms up what GDI keeps
    }
    HeapCensus census;
    {
        BubbleSet set = BuiltSet(look);
        EXPECT_EQ(128u + 192u + 256u, set.bubbles.size());
        BubbleMasks masks;
        const GlobalBlock frame(RenderBubbleFrame(look, &set, &masks, 7));
        ASSERT_TRUE(frame);
        GlobalLockGuard<PackedImage> p(frame.get());
        EXPECT_EQ(400, p->biWidth);
        EXPECT_EQ(400, p->biHeight);
    }
    EXPECT_EQ(0, census.Leaked());
}

} // namespace
