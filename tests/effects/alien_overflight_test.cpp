// The alien overflight: its terrain, colours and path, and its builds through the real page.
#include "effects/alien_overflight.h"
#include "foundation/global_block.h"
#include "imaging/packed_image.h"
#include "imaging/rotation.h"
#include "resources/page_ids.h"
#include "resources/resource_ids.h"
#include "diagnostics/process_census.h"
#include "support/recording_host.h"
#include "ui/page_dialog.h"
#include "ui/shift_held.h"

#include "effects/same_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

class AlienOverflight : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { dialog_ = std::make_unique<PageDialog>(); }
    static void TearDownTestSuite() { dialog_.reset(); }

    OverflightLook Look() const { return ReadOverflightLook(dialog_->get()); }
    void Set(UINT id, int value) const { dialog_->SetText(id, std::to_string(value).c_str()); }

    int Build(RecordingHost *host, FrameList *list) const
    {
        EffectContext context = {};
        context.dialog = dialog_->get();
        context.frames = list;
        context.host = &host->record;
        return OverflightBuild(&context);
    }

    static std::unique_ptr<PageDialog> dialog_;
};
std::unique_ptr<PageDialog> AlienOverflight::dialog_;

int Width(HGLOBAL image)
{
    int width = 0;
    GetImageInfo(image, &width, nullptr, nullptr, nullptr);
    return width;
}

TEST_F(AlienOverflight, TheInitialPageFliesAViewOf164OverAMapOf656)
{
    OverflightLook look = Look();
    EXPECT_EQ(0, look.red);
    EXPECT_EQ(0, look.intensity);
    TerrainFlight flight;
    ASSERT_EQ(1, BuildTerrainFlight(look, &flight));
    EXPECT_EQ(164, flight.viewWidth);
    EXPECT_EQ(656, flight.mapWidth);
    EXPECT_EQ(656, flight.mapHeight);
    EXPECT_EQ(656, Width(flight.map.get()));
    ASSERT_EQ(128u, flight.path.size());
    EXPECT_EQ(246, flight.path[0].x) << "the figure eight starts in the middle";
    EXPECT_EQ(246, flight.path[0].y);

    // Every map pixel is written: no height has a black colour.
    GlobalLockGuard<PackedImage> map(flight.map.get());
    for (int y = 0; y < 656; y++)
        for (int x = 0; x < 656; x++)
            ASSERT_NE(0, GetImagePixel(map.get(), x, y)) << x << "," << y;

    GlobalBlock frame(RenderOverflightFrame(look, flight, 0));
    EXPECT_EQ(196, Width(frame.get()));

    // The preview is frame 0 of the same flight.
    EffectContext context = {};
    context.dialog = dialog_->get();
    ASSERT_EQ(1, OverflightPreview(&context));
    GlobalBlock preview(context.resultImage);
    EXPECT_TRUE(SameBytes(frame.get(), preview.get()));
}

// A preview grows only the view of frame 0, passing over the draws of the rest of the map:
// the view comes out as the whole map's, pixel for pixel, at sizes that split cells at
// fractions of a pixel too, the map beyond the view's edge pixels stays black, and the
// preview is frame 0 of a build's flight.
TEST_F(AlienOverflight, APreviewGrowsOnlyTheFirstViewAndShowsTheSameFrame)
{
    struct Case {
        int size, terrain, seed;
        bool bezel, circular;
        int red, intensity;
    } cases[] = {
        {70, 3, 10632, false, false, 0, 0},  // a map of 210: cells of fractional size
        {97, 5, 1000, true, true, 40, -20},  // a circle starts at the left middle
        {64, 32, 32760, true, false, 0, 128}, // a view of 32 on a map of 1024
    };
    for (const Case &c : cases) {
        OverflightLook look = Look();
        look.size = c.size, look.terrain = c.terrain, look.seed = c.seed;
        look.useBezel = c.bezel, look.circular = c.circular;
        look.red = c.red, look.intensity = c.intensity;
        TerrainFlight whole, first;
        ASSERT_EQ(1, BuildTerrainFlight(look, &whole, TerrainExtent::kWholeMap));
        ASSERT_EQ(1, BuildTerrainFlight(look, &first, TerrainExtent::kFirstView));
        ASSERT_EQ(whole.mapWidth, first.mapWidth);
        const POINT corner = whole.path[0];
        const RECT view = {corner.x, corner.y, corner.x + whole.viewWidth,
                           corner.y + whole.viewHeight};
        // A cell that reaches into the view from outside may write one pixel beside it.
        RECT edge = view;
        InflateRect(&edge, 1, 1);
        {
            GlobalLockGuard<PackedImage> all(whole.map.get()), part(first.map.get());
            for (int y = 0; y < whole.mapHeight; y++)
                for (int x = 0; x < whole.mapWidth; x++) {
                    const POINT at = {x, y};
                    const int expected = PtInRect(&view, at)    ? GetImagePixel(all.get(), x, y)
                                         : !PtInRect(&edge, at) ? 0
                                                                : GetImagePixel(part.get(), x, y);
                    ASSERT_EQ(expected, GetImagePixel(part.get(), x, y))
                        << c.size << "/" << c.terrain << " at " << x << "," << y;
                }
        }
        GlobalBlock frame(RenderOverflightFrame(look, whole, 0));
        GlobalBlock preview(RenderOverflightFrame(look, first, 0));
        EXPECT_TRUE(SameBytes(frame.get(), preview.get())) << c.size << "/" << c.terrain;
    }
}

TEST_F(AlienOverflight, FramesShowTheViewOfTheMapPixelForPixelInsideTheBezel)
{
    OverflightLook look = Look();
    look.size = 70;
    TerrainFlight flight;
    ASSERT_EQ(1, BuildTerrainFlight(look, &flight));
    GlobalLockGuard<PackedImage> map(flight.map.get());
    for (bool bezel : {true, false}) {
        look.useBezel = bezel;
        const int b = bezel ? look.bezelSize : 0;
        for (int q : {5, 40}) {
            GlobalBlock frame(RenderOverflightFrame(look, flight, q));
            GlobalLockGuard<PackedImage> image(frame.get());
            ASSERT_TRUE(image);
            const POINT corner = flight.path[q];
            for (int y = 0; y < flight.viewHeight; y++)
                for (int x = 0; x < flight.viewWidth; x++)
                    ASSERT_EQ(GetImagePixel(map.get(), corner.x + x, corner.y + y),
                              GetImagePixel(image.get(), b + x, b + y))
                        << "frame " << q << " at " << x << "," << y;
        }
    }
}

TEST_F(AlienOverflight, PathsLoopAsAFigureEightOrAClockwiseCircle)
{
    const int hx = 246;
    struct Case {
        bool circular;
        int q;
        POINT expected;
    } cases[] = {
        {false, 0, {hx, hx}},
        {false, 8, {2 * hx, hx}}, // a quarter turn: the right extreme, back in the middle
        {false, 24, {0, hx}},
        {true, 0, {0, hx}}, // the left middle
    };
    for (const Case &c : cases) {
        const POINT p = FlightPathPoint(c.circular, 656, 656, 164, 164, c.q, 32);
        EXPECT_EQ(c.expected.x, p.x) << c.circular << " " << c.q;
        EXPECT_EQ(c.expected.y, p.y) << c.circular << " " << c.q;
    }
    // The circle turns clockwise on the screen: up from the left first.
    const POINT top = FlightPathPoint(true, 656, 656, 164, 164, 8, 32);
    EXPECT_NEAR(hx, top.x, 1);
    EXPECT_NEAR(0, top.y, 1);
    for (int q = 0; q < 32; q++) {
        const POINT p = FlightPathPoint(true, 656, 656, 164, 164, q, 32);
        EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x + 164 <= 656 && p.y + 164 <= 656) << q;
    }
}

TEST_F(AlienOverflight, SlidersShiftTheRampAndFullIntensityLiftsEveryChannel)
{
    OverflightLook look = Look();
    look.size = 80;
    TerrainFlight plain;
    ASSERT_EQ(1, BuildTerrainFlight(look, &plain));
    struct Case {
        int red, green, blue, intensity;
    } cases[] = {{50, 0, -60, 0}, {0, 0, 0, 128}, {-127, 20, 0, 30}};
    GlobalLockGuard<PackedImage> base(plain.map.get());
    for (const Case &c : cases) {
        look.red = c.red, look.green = c.green, look.blue = c.blue, look.intensity = c.intensity;
        TerrainFlight shifted;
        ASSERT_EQ(1, BuildTerrainFlight(look, &shifted));
        GlobalLockGuard<PackedImage> map(shifted.map.get());
        for (int y = 0; y < plain.mapHeight; y++)
            for (int x = 0; x < plain.mapWidth; x++) {
                const int was = GetImagePixel(base.get(), x, y), is = GetImagePixel(map.get(), x, y);
                auto expect = [&](int channel, int shift) { return std::clamp(channel + shift + c.intensity, 0, 255); };
                ASSERT_EQ(RGB(expect(GetRValue(was), c.red), expect(GetGValue(was), c.green),
                              expect(GetBValue(was), c.blue)),
                          is)
                    << x << "," << y;
                if (c.intensity == 128) {
                    ASSERT_TRUE(GetRValue(is) >= 128 && GetGValue(is) >= 128 && GetBValue(is) >= 128);
                }
            }
    }
}

TEST_F(AlienOverflight, TheRampRunsFromBlueLowlandsThroughGreenToPurpleHeights)
{
    struct Case {
        double height;
        int colour;
    } cases[] = {
        // Channels are truncated: (0.3 - 0.2) x 2 x 255 comes to 50.99...
        {0.0, RGB(0, 153, 255)},  {0.2, RGB(102, 50, 153)},  {0.3, RGB(153, 0, 102)},
        {0.5, RGB(255, 102, 0)},  {0.8, RGB(101, 255, 153)}, {1.0, RGB(0, 153, 255)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.colour, TerrainColour(c.height)) << c.height;
}

// Maps of 2 × 2 and 3 × 3 grown from seed 1, worked out by hand. The corner heights are the
// first four Random15 draws over 32767 (346, 130, 10982 and 1090: 0.0106, 0.0040, 0.3352,
// 0.0333, top left, top right, bottom right, bottom left); the first cell's centre is their
// mean 0.0957 moved by (11656 / 32767 - 0.5) × 1.5 = -0.2164 and held at 0. The 3 × 3 map
// halves its cells to 1.5 and 0.75 pixels, so pixels 0 and 1 are each written twice and keep
// the later quarter's colour.
TEST_F(AlienOverflight, SeedOneGrowsTheseSmallMaps)
{
    struct Case {
        int side;
        std::vector<int> pixels; // row by row from the top
    } cases[] = {
        {2, {RGB(5, 147, 249), RGB(23, 129, 231),
             RGB(30, 122, 224), RGB(87, 65, 167)}},
        {3, {RGB(6, 146, 248), RGB(24, 128, 230), RGB(56, 96, 198),
             RGB(59, 93, 195), RGB(22, 130, 232), RGB(64, 88, 190),
             RGB(67, 85, 187), RGB(68, 84, 186), RGB(108, 44, 146)}},
    };
    for (const Case &c : cases) {
        OverflightLook look = Look();
        look.seed = 1;
        look.size = c.side;
        look.terrain = 1;
        look.useBezel = false;
        look.frames = 1;
        TerrainFlight flight;
        ASSERT_EQ(1, BuildTerrainFlight(look, &flight));
        ASSERT_EQ(c.side, flight.mapWidth);
        GlobalLockGuard<PackedImage> map(flight.map.get());
        for (int y = 0; y < c.side; y++)
            for (int x = 0; x < c.side; x++)
                EXPECT_EQ(c.pixels[y * c.side + x], GetImagePixel(map.get(), x, y))
                    << c.side << " x " << c.side << " at " << x << "," << y;
    }
}

// Frames of Size 70 with the initial bezel of 16: the bezel is drawn over a band of 32 drawing
// units, 16 pixels, round the view; its outline and the shading inside it keep their own
// bands. The grid keeps 2 + 16 pixels in from every edge: a square of 34 with cells of
// min(17, 17) / 4 = 4, 8 of them, centred one pixel further in, so lines at 19, 23 ... 51.
// Without the bezel it keeps 2 in: a square of 66, cells of 8, lines at 3, 11 ... 67.
TEST_F(AlienOverflight, BezelAndGridFinishTheRealFrames)
{
    OverflightLook look = Look();
    look.size = 70;
    look.scale = RGB(1, 2, 3); // a colour the terrain and the bezel never take
    const int bezel = RGB(217, 217, 204);
    EXPECT_EQ(bezel, look.bezel);
    for (bool useBezel : {true, false}) {
        look.useBezel = useBezel;
        TerrainFlight flight;
        ASSERT_EQ(1, BuildTerrainFlight(look, &flight));
        look.useScale = false;
        const GlobalBlock plain(RenderOverflightFrame(look, flight, 0));
        look.useScale = true;
        const GlobalBlock gridded(RenderOverflightFrame(look, flight, 0));
        GlobalLockGuard<PackedImage> before(plain.get()), after(gridded.get());
        ASSERT_TRUE(before && after);
        const int first = useBezel ? 19 : 3, cell = useBezel ? 4 : 8, last = first + 8 * cell;
        auto onLine = [&](int v) { return v >= first && v <= last && (v - first) % cell == 0; };
        auto within = [&](int v) { return v >= first && v <= last; };
        for (int y = 0; y < 70; y++)
            for (int x = 0; x < 70; x++) {
                const bool grid = (onLine(x) && within(y)) || (onLine(y) && within(x));
                ASSERT_NE(look.scale, GetImagePixel(before.get(), x, y)) << x << "," << y;
                ASSERT_EQ(grid ? look.scale : GetImagePixel(before.get(), x, y),
                          GetImagePixel(after.get(), x, y))
                    << "bezel " << useBezel << " at " << x << "," << y;
            }
        if (!useBezel)
            continue;
        // Across the middle of each side: the final outline (2 units, bezel × 0.66), the wide
        // outline (16 units, the bezel colour), then the side's shading lines over the next
        // 16 units: the top and bottom × 0.66, the left × 0.33, the right × 0.9.
        const struct {
            int x, y, colour;
        } points[] = {
            {0, 0, look.panel},          {35, 0, RGB(143, 143, 134)},
            {35, 4, bezel},              {35, 12, RGB(143, 143, 134)},
            {35, 65, bezel},             {35, 57, RGB(143, 143, 134)},
            {4, 35, bezel},              {12, 35, RGB(71, 71, 67)},
            {65, 35, bezel},             {58, 35, RGB(195, 195, 183)},
        };
        for (const auto &point : points)
            EXPECT_EQ(point.colour, GetImagePixel(before.get(), point.x, point.y))
                << point.x << "," << point.y;
    }
}

TEST_F(AlienOverflight, TheSameSeedFliesTheSameFramesAndAnotherSeedOthers)
{
    Set(kOverflightFrames, 32);
    Set(kOverflightSize, 80);
    GlobalBlock firstRun[2];
    for (int seed : {10632, 10632, 2000}) {
        Set(kOverflightRandomSeed, seed);
        RecordingHost host;
        FrameList list = {};
        ASSERT_EQ(1, Build(&host, &list));
        ASSERT_EQ(32, list.count);
        EXPECT_EQ(32, host.progressCalls);
        FrameRecord first = {}, later = {};
        GetFrame(&first, &list, 0);
        GetFrame(&later, &list, 13);
        if (!firstRun[0]) {
            firstRun[0].reset(DuplicateImage(first.image));
            firstRun[1].reset(DuplicateImage(later.image));
        } else {
            const bool same = SameBytes(firstRun[0].get(), first.image) &&
                              SameBytes(firstRun[1].get(), later.image);
            EXPECT_EQ(seed == 10632, same) << seed;
        }
        FreeFrameList(&list);
    }
    Set(kOverflightRandomSeed, 10632);
    Set(kOverflightFrames, 128);
    Set(kOverflightSize, 196);
}

TEST_F(AlienOverflight, ShiftAndAltAtTheStartBuildTheWholeMapAsOneFrame)
{
    Set(IDC_DELAY, 9);
    RecordingHost host;
    FrameList list = {};
    {
        ShiftHeld held({VK_SHIFT, VK_MENU});
        ASSERT_EQ(1, Build(&host, &list));
    }
    ASSERT_EQ(1, list.count);
    EXPECT_EQ(0, host.progressCalls);
    FrameRecord frame = {};
    GetFrame(&frame, &list, 0);
    EXPECT_EQ(9, frame.delay);
    int width = 0, height = 0;
    GetImageInfo(frame.image, &width, &height, nullptr, nullptr);
    EXPECT_EQ(656, width);
    EXPECT_EQ(656, height);
    FreeFrameList(&list);
}

TEST_F(AlienOverflight, ExtremeSizesBuildOrFailCleanly)
{
    struct Case {
        int size, terrain, bezel, frames;
        bool scale;
        int result, side;
    } cases[] = {
        {64, 4, 32, 32, true, 1, 64},      // no view left inside the bezel: one map pixel
        {32760, 32, 16, 32, false, 0, 0},  // the page's largest: no map could hold it
        {32760, 4, 16, 32, false, 0, 0},
        {4000, 32, 16, 32, true, 0, 0},
    };
    for (const Case &c : cases) {
        Set(kOverflightSize, c.size);
        Set(kOverflightTerrain, c.terrain);
        Set(kOverflightBezelSize, c.bezel);
        Set(kOverflightFrames, c.frames);
        CheckDlgButton(dialog_->get(), kOverflightUseScaleCheck, c.scale ? BST_CHECKED : BST_UNCHECKED);
        RecordingHost host;
        FrameList list = {};
        HeapCensus census;
        EXPECT_EQ(c.result, Build(&host, &list)) << c.size;
        if (c.result) {
            ASSERT_EQ(c.frames, list.count);
            FrameRecord frame = {};
            GetFrame(&frame, &list, c.frames - 1);
            EXPECT_EQ(c.side, Width(frame.image));
        } else {
            EXPECT_EQ(0, list.count);
        }
        FreeFrameList(&list);
        EXPECT_EQ(0, census.Leaked()) << c.size;
    }
    Set(kOverflightSize, 196);
    Set(kOverflightTerrain, 4);
    Set(kOverflightBezelSize, 16);
    Set(kOverflightFrames, 128);
    CheckDlgButton(dialog_->get(), kOverflightUseScaleCheck, BST_UNCHECKED);
}

} // namespace
