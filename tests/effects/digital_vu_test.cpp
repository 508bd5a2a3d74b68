#include "effects/digital_vu.h"

#include "config/settings.h"
#include "effects/led_frame.h"
#include "effects/same_bytes.h"
#include "foundation/plugin_instance.h"
#include "imaging/resize_image.h"
#include "resources/resource_ids.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

// Just the LEDs: one bar, no frame, scale or letters.
LedLook BareMonoral()
{
    LedLook look = DefaultLook();
    look.channels = kMonoral;
    look.etched = look.scale = look.labels = false;
    return look;
}

// A bare bar's LED N (no bevel, scale or letters, 44 LEDs 7 × 3): left at P 4, top at
// P 4 + IV 1 + (43 − N)·(LD 3 + IV 1).
constexpr int kBareX = 4;
constexpr int BareTop(int led)
{
    return 5 + 4 * (43 - led);
}

TEST(DigitalVU, LedsLightAboveTheirThresholdsInTheirZonesColours)
{
    struct Case {
        int level, led;
        bool dark;
        int colour;
    } cases[] = {
        {0, 0, false, kPanelGrey},  {0, 43, false, kPanelGrey},   // level 0 lights none
        {255, 0, false, kGreen},    {255, 27, false, kGreen},     // 27: 156.5
        {255, 28, false, kYellow},  {255, 37, false, kYellow},    // 28: 162.3
        {255, 38, false, kRed},     {255, 43, false, kRed},       // 38: 220.2
        {256, 43, false, kRed},     {162, 28, false, kPanelGrey}, // not above 162.3
        {163, 28, false, kYellow},  {0, 0, true, kDarkGreen},     //
        {0, 28, true, kDarkYellow}, {0, 38, true, kDarkRed},      // unlit, dark LEDs on
    };
    for (const Case &c : cases) {
        LedLook look = BareMonoral();
        look.dark = c.dark;
        const DigitalMeter meter(look, MeterOrientation::kVertical);
        ASSERT_TRUE(meter);
        const LedFrame frame(meter.Render(0, 0, c.level));
        ASSERT_TRUE(frame);
        EXPECT_TRUE(DrawnAt(frame, {kBareX, BareTop(c.led), 7, 3, c.colour, c.colour, c.colour},
                            kPanelGrey))
            << c.level << " LED " << c.led;
    }
}

TEST(DigitalVU, StereoBarsShowTheirOwnChannelsAndMonoralTheCombinedLevel)
{
    struct Case {
        int channels;
        int width;  // 2·LW 14 + IH 2 + 2·P 8 for two bars, LW 7 + 2·P 8 for one
        int lit[2]; // LED 20 of each bar, from left 100, right 200, combined 150
    } cases[] = {{kStereo, 24, {0, 1}},
                 {kMonoral, 15, {1, -1}},
                 {kLeftOnly, 15, {0, -1}},
                 {kRightOnly, 15, {1, -1}}};
    for (const Case &c : cases) {
        LedLook look = BareMonoral();
        look.channels = c.channels;
        look.dark = false;
        const DigitalMeter meter(look, MeterOrientation::kVertical);
        const LedFrame frame(meter.Render(100, 200, 150)); // LED 20 is at 115.9
        ASSERT_TRUE(frame);
        ASSERT_EQ(c.width, frame->biWidth) << c.channels;
        for (int bar = 0; bar < 2 && c.lit[bar] >= 0; bar++) {
            const int colour = c.lit[bar] ? kGreen : kPanelGrey;
            const int x = kBareX + bar * 9; // the right bar LW 7 + IH 2 further
            EXPECT_TRUE(DrawnAt(frame, {x, BareTop(20), 7, 3, colour, colour, colour}, kPanelGrey))
                << c.channels << " bar " << bar;
        }
    }
}

// The page's meters, Scale and Labels on, at left 100, right 200 and combined 150. Measures
// as drawn (no Antialias): P 4, e 2, IV 1, IH 2, EPV 2, EPH 3; the vertical meter's LEDs
// are 7 × 3, the horizontal meter's 4 × 9, 44 of them. D and E are a scale box's width and
// height: twice the width of "4" in the 12-pixel scale font (4·LD vertical, 3·LW
// horizontal), and that font's height; M is the width of "M" in the horizontal meter's
// 9-pixel letter font.
//   vertical LED N: top P + e + IV + (43 − N)·(LD + IV) = 7 + 4·(43 − N)
//   horizontal LED N: left x0 + N·(LW + IH), x0 = P + EPH + e + 2·IH + M = 13 + M
//   thresholds N·255/44: 17 98.5, 18 104.3, 25 144.9, 26 150.7, 28 162.3, 38 220.2, 43 249.2
// The horizontal LEDs are large enough for their own bevel: the panel × 0.66 at the top
// and left, × 2.66 at the bottom and right.
TEST(DigitalVU, LedsStandWhereTheLayoutRulesPutThem)
{
    const SIZE box = ScaleBox();
    const int D = box.cx, E = box.cy, M = ArialBold(9, "M").cx;
    // Frame sizes:
    //   vertical, two bars: 2·LW 14 + IH 2 + 2·P 8 + 4·EPH 12 + 2·D + 2·e 4 = 40 + 2·D wide
    //   vertical, one bar: LW 7 + 2·P 8 + EPH 3 + D + 2·e 4 = 22 + D wide
    //   vertical: 43·IV + 44·LD 132 + 2·P 8 + EPV 2 + 2·e 4, + 2·IV 2 + E = 191 + E high
    //   horizontal: 43·IH 86 + 44·LW 176 + 2·P 8 + 2·EPH 6 + 2·e 4 + 2·IH 4 + M = 284 + M
    //   horizontal, two rows: 2·LD 18 + IV 1 + 2·P 8 + 4·EPV 8 + 2·E + 2·e 4 = 39 + 2·E high
    //   horizontal, one row: LD 9 + 2·P 8 + EPV 2 + E + 2·e 4 = 23 + E high
    struct Meter {
        const char *what;
        MeterOrientation orientation;
        int channels, width, height;
    };
    struct Led {
        const char *what;
        int x, y, colour;
    };
    const MeterOrientation vertical = MeterOrientation::kVertical,
                           horizontal = MeterOrientation::kHorizontal;
    const struct Case {
        Meter meter;
        std::vector<Led> leds;
    } cases[] = {
        {{"vertical stereo", vertical, kStereo, 40 + 2 * D, 191 + E},
         {
             {"left 0", 12 + D, 179, kGreen},      // x P 4 + 2·EPH 6 + D + e 2; 7 + 4·43
             {"left 17", 12 + D, 111, kGreen},     // 7 + 4·26; 100 > 98.5
             {"left 18", 12 + D, 107, kDarkGreen}, // 7 + 4·25; 100 < 104.3
             {"left 43", 12 + D, 7, kDarkRed},     // 7 + 4·0
             {"right 28", 21 + D, 67, kYellow},    // x left + LW 7 + IH 2; 7 + 4·15; 200
             {"right 38", 21 + D, 27, kDarkRed},   // 7 + 4·5; 200 < 220.2
         }},
        {{"vertical right", vertical, kRightOnly, 22 + D, 191 + E},
         {
             {"0", 6, 179, kGreen},   // x P 4 + e 2: the scale on the right
             {"28", 6, 67, kYellow},  // 200 > 162.3
             {"38", 6, 27, kDarkRed}, // 200 < 220.2
             {"43", 6, 7, kDarkRed},  //
         }},
        {{"vertical left", vertical, kLeftOnly, 22 + D, 191 + E},
         {
             {"17", 9 + D, 111, kGreen},     // x P 4 + EPH 3 + D + e 2; 100 > 98.5
             {"18", 9 + D, 107, kDarkGreen}, // 100 < 104.3
         }},
        {{"vertical monoral", vertical, kMonoral, 22 + D, 191 + E},
         {
             {"0", 9 + D, 179, kGreen},     // x as left
             {"25", 9 + D, 79, kGreen},     // 7 + 4·18; 150 > 144.9
             {"26", 9 + D, 75, kDarkGreen}, // 7 + 4·17; 150 < 150.7
             {"43", 9 + D, 7, kDarkRed},    //
         }},
        {{"horizontal stereo", horizontal, kStereo, 284 + M, 39 + 2 * E},
         {
             {"left 0", 13 + M, 10 + E, kGreen},       // top P 4 + E + 2·EPV 4 + e 2
             {"left 17", 115 + M, 10 + E, kGreen},     // 13 + M + 17·6
             {"left 18", 121 + M, 10 + E, kDarkGreen}, // 13 + M + 18·6
             {"right 28", 181 + M, 20 + E, kYellow},   // 13 + M + 28·6; top + LD 9 + IV 1
             {"right 43", 271 + M, 20 + E, kDarkRed},  // 13 + M + 43·6
         }},
        {{"horizontal right", horizontal, kRightOnly, 284 + M, 23 + E},
         {
             {"0", 13 + M, 6, kGreen},     // top P 4 + e 2: the scale below
             {"28", 181 + M, 6, kYellow},  //
             {"38", 241 + M, 6, kDarkRed}, // 13 + M + 38·6
         }},
        {{"horizontal left", horizontal, kLeftOnly, 284 + M, 23 + E},
         {
             {"17", 115 + M, 8 + E, kGreen},     // top P 4 + E + EPV 2 + e 2
             {"18", 121 + M, 8 + E, kDarkGreen}, //
         }},
        {{"horizontal monoral", horizontal, kMonoral, 284 + M, 23 + E},
         {
             {"25", 163 + M, 8 + E, kGreen},     // 13 + M + 25·6; 150 > 144.9
             {"26", 169 + M, 8 + E, kDarkGreen}, // 150 < 150.7
         }},
    };
    for (const Case &c : cases) {
        const Meter &m = c.meter;
        LedLook look = DefaultLook();
        look.channels = m.channels;
        const bool upright = m.orientation == vertical;
        if (!upright)
            look.ledWidth = 4, look.ledDepth = 9;
        const DigitalMeter meter(look, m.orientation);
        const LedFrame frame(meter.Render(100, 200, 150));
        ASSERT_TRUE(frame) << m.what;
        EXPECT_EQ(m.width, frame->biWidth) << m.what;
        EXPECT_EQ(m.height, frame->biHeight) << m.what;
        for (const Led &led : c.leds) {
            const LedBox box = {led.x,
                                led.y,
                                look.ledWidth,
                                look.ledDepth,
                                led.colour,
                                upright ? led.colour : kGreyShadow,
                                upright ? led.colour : kGreyHighlight};
            EXPECT_TRUE(DrawnAt(frame, box, kPanelGrey)) << m.what << ", LED " << led.what;
        }
    }
}

// The scale's top number beside the bars: its box P 4 + e 2 = 6 from the top; nothing else
// between the bevel and the bars.
TEST(DigitalVU, TheScaleStandsBesideTheBars)
{
    const int D = ScaleBox().cx;
    const TopNumber cases[] = {
        {"stereo, left", kStereo, 9, 2, 12 + D},                // P 4 + EPH 3 + e 2; to the bar
        {"stereo, right", kStereo, 31 + D, 28 + D, 38 + 2 * D}, // right bar 21 + D + LW 7 + EPH 3
        {"left", kLeftOnly, 6, 2, 9 + D},                       // P 4 + e 2
        {"monoral", kMonoral, 6, 2, 9 + D},                     //
        {"right", kRightOnly, 16, 13, 20 + D},                  // P 4 + LW 7 + EPH 3 + e 2
    };
    for (const TopNumber &c : cases) {
        LedLook look = DefaultLook();
        look.channels = c.channels;
        const DigitalMeter meter(look, MeterOrientation::kVertical);
        const LedFrame frame(meter.Render(100, 200, 150));
        ASSERT_TRUE(frame) << c.what;
        EXPECT_TRUE(CentredInItsBox(frame, c, kPanelGrey)) << c.what;
    }
}

TEST(DigitalVU, FrameSizeFollowsTheLayoutRules)
{
    struct Case {
        const char *what;
        MeterOrientation orientation;
        int leds, width, depth;
        bool scale, labels, antialias;
        int expectedWidth, expectedHeight; // -1: checked against the next case
    } cases[] = {
        // 2·7 + 2 + 2·4 + 2·2 wide; 43 + 44·3 + 8 + 2 + 4 high, either way
        {"stereo, bare", MeterOrientation::kVertical, 44, 7, 3, false, false, false, 28, 189},
        {"stereo, bare, antialiased", MeterOrientation::kVertical, 44, 7, 3, false, false, true, 28,
         189},
        // (n − 1)·2 + n·4 + 8 + 6 + 4 wide; 2·9 + 1 + 8 + 4 high
        {"horizontal, bare", MeterOrientation::kHorizontal, 44, 4, 9, false, false, false, 280, 31},
    };
    for (const Case &c : cases) {
        LedLook look = DefaultLook();
        look.leds = c.leds, look.ledWidth = c.width, look.ledDepth = c.depth;
        look.scale = c.scale, look.labels = c.labels, look.antialias = c.antialias;
        const DigitalMeter meter(look, c.orientation);
        const LedFrame frame(meter.Render(255, 255, 255));
        ASSERT_TRUE(frame) << c.what;
        EXPECT_EQ(c.expectedWidth, frame->biWidth) << c.what;
        EXPECT_EQ(c.expectedHeight, frame->biHeight) << c.what;
    }
}

TEST(DigitalVU, TheScaleNeedsSixteenLedsAndTakesNoRoomWithoutThem)
{
    for (MeterOrientation orientation :
         {MeterOrientation::kVertical, MeterOrientation::kHorizontal})
        for (int leds : {15, 16}) {
            LedLook look = DefaultLook();
            look.leds = leds;
            const DigitalMeter withScale(look, orientation);
            look.scale = false;
            const DigitalMeter without(look, orientation);
            const LedLayout &scaled = withScale.panel().layout(), &plain = without.panel().layout();
            const int gain = (scaled.width - plain.width) + (scaled.height - plain.height);
            EXPECT_EQ(leds >= 16 ? 10u : 0u, scaled.scale.size()) << leds;
            EXPECT_EQ(leds >= 16, gain > 0) << leds;
        }
}

TEST(DigitalVU, LettersNeedRoomForThemOrAnLedSixPixelsDeep)
{
    struct Case {
        MeterOrientation orientation;
        int width, depth;
        bool letters;
    } cases[] = {
        {MeterOrientation::kHorizontal, 4, 5, false},
        {MeterOrientation::kHorizontal, 4, 6, true},
        {MeterOrientation::kVertical, 2, 3, false}, // "4" of a 12-pixel font is wider than 2
        {MeterOrientation::kVertical, 7, 3, true},
    };
    for (const Case &c : cases) {
        LedLook look = DefaultLook();
        look.ledWidth = c.width, look.ledDepth = c.depth;
        const DigitalMeter meter(look, c.orientation);
        look.labels = false;
        const DigitalMeter none(look, c.orientation);
        const LedLayout &layout = meter.panel().layout();
        ASSERT_EQ(c.letters ? 2u : 0u, layout.labels.size()) << c.width << "x" << c.depth;
        if (!c.letters) {
            EXPECT_EQ(none.panel().layout().width, layout.width);
            EXPECT_EQ(none.panel().layout().height, layout.height);
            continue;
        }
        EXPECT_EQ("L", layout.labels[0].text);
        EXPECT_EQ("R", layout.labels[1].text);
        if (c.orientation == MeterOrientation::kHorizontal) { // 2·IH + M more, M 6 pixels high
            EXPECT_EQ(none.panel().layout().width + 4 + ArialBold(c.depth, "M").cx, layout.width);
        }
    }
}

TEST(DigitalVU, BevelsShowEvenOnABlackPanel)
{
    LedLook look = DefaultLook();
    look.background = 0;
    const DigitalMeter meter(look, MeterOrientation::kVertical);
    const LedFrame frame(meter.Render(0, 0, 0));
    ASSERT_TRUE(frame);
    EXPECT_EQ(RGB(85, 85, 85), frame.Pixel(0, 0)); // 32 × 2.66
    EXPECT_EQ(RGB(85, 85, 85), frame.Pixel(1, 5));
    EXPECT_EQ(RGB(21, 21, 21), frame.Pixel(frame->biWidth - 1, frame->biHeight - 1)); // × 0.66
    EXPECT_EQ(RGB(21, 21, 21), frame.Pixel(frame->biWidth - 2, 5));
    EXPECT_EQ(0, frame.Pixel(2, 2)) << "inside the bevel: the panel itself";
}

TEST(DigitalVU, IncandescentLedsGlowOnlyWhenLargeEnough)
{
    struct Case {
        int width, depth;
        bool glows;
    } cases[] = {{7, 3, false}, {5, 16, false}, {6, 6, true}, {16, 16, true}};
    for (const Case &c : cases) {
        LedLook look = BareMonoral();
        look.incandescent = true;
        look.ledWidth = c.width, look.ledDepth = c.depth;
        const DigitalMeter meter(look, MeterOrientation::kVertical);
        const LedFrame frame(meter.Render(0, 0, 255));
        ASSERT_TRUE(frame);
        const int centre = frame.Led(kBareX, 5 + 43 * (c.depth + 1), c.width, c.depth); // LED 0
        if (c.glows)
            EXPECT_GT(centre >> 8 & 0xFF, 63 + 40) << c.width << "x" << c.depth;
        else
            EXPECT_EQ(kPanelGrey, centre) << c.width << "x" << c.depth;
    }
}

TEST(DigitalVU, RetroPanelsAreTheTextureHalfWayToThePanelColourTiledEvery256Pixels)
{
    g_module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(g_module, MAKEINTRESOURCEA(IDB_PANEL_TEXTURE), RT_BITMAP);
    ASSERT_NE(nullptr, found);
    const auto *texture =
        static_cast<const PackedImage *>(LockResource(LoadResource(g_module, found)));
    ASSERT_EQ(256, texture->biWidth);
    ASSERT_EQ(24, texture->biBitCount);

    LedLook look = BareMonoral();
    look.retro = true;
    look.leds = 60, look.ledWidth = 4; // 370 pixels wide
    look.background = RGB(200, 100, 0);
    const DigitalMeter meter(look, MeterOrientation::kHorizontal);
    const LedFrame frame(meter.Render(0, 0, 0));
    ASSERT_TRUE(frame);
    ASSERT_GT(frame->biWidth, 260);
    for (int x : {1, 3}) {
        const int source = GetImagePixel(texture, x, 1);
        int expected = 0;
        for (int shift : {0, 8, 16})
            expected |= (((source >> shift & 0xFF) + (look.background >> shift & 0xFF)) >> 1)
                        << shift;
        EXPECT_EQ(expected, frame.Pixel(x, 1)) << x;
        EXPECT_EQ(expected, frame.Pixel(x + 256, 1)) << x;
    }
}

// Antialias draws every measure twice as large and halves the frame; the meter puts its
// frames together from panels halved once where it can. Either way a frame must equal the
// same meter drawn at double measures and halved.
TEST(DigitalVU, AntialiasedFramesAreTheDoubledMeterHalved)
{
    g_module = GetModuleHandleA(nullptr);
    int32_t *gaps[] = {&settings::AdvancedDigitalVUInterledVertical,
                       &settings::AdvancedDigitalVUInterledHorizontal,
                       &settings::AdvancedDigitalVUEdgePadVertical,
                       &settings::AdvancedDigitalVUEdgePadHorizontal};
    for (MeterOrientation orientation :
         {MeterOrientation::kVertical, MeterOrientation::kHorizontal}) {
        LedLook look = DefaultLook();
        look.retro = true;
        look.etched = false; // an LED's bevel is as thick as the factor, not doubled with it
        if (orientation == MeterOrientation::kHorizontal)
            look.ledWidth = 4, look.ledDepth = 9;
        look.antialias = true;
        const DigitalMeter antialiased(look, orientation);
        const LedFrame frame(antialiased.Render(100, 230, 0));

        look.antialias = false;
        look.ledWidth *= 2, look.ledDepth *= 2, look.etchSize *= 2, look.padSize *= 2;
        for (int32_t *gap : gaps)
            *gap *= 2;
        const DigitalMeter doubled(look, orientation);
        for (int32_t *gap : gaps)
            *gap /= 2;
        const LedFrame halved(ResizeImage(GlobalBlock(doubled.Render(100, 230, 0)).get(), 50, 50));

        ASSERT_TRUE(frame && halved);
        ASSERT_EQ(halved->biWidth, frame->biWidth);
        ASSERT_EQ(halved->biHeight, frame->biHeight);
        int differing = 0;
        for (int y = 0; y < frame->biHeight; y++)
            for (int x = 0; x < frame->biWidth; x++)
                differing += frame.Pixel(x, y) != halved.Pixel(x, y);
        EXPECT_EQ(0, differing) << (orientation == MeterOrientation::kVertical ? "vertical"
                                                                               : "horizontal");
    }
}

// The lit and unlit panels are drawn once for the whole build and every frame starts from
// the unlit one, so a frame holds no LED lit in the frames before it, halved or not.
TEST(DigitalVU, EveryFrameOfABuildIsTheFrameMadeAlone)
{
    const std::vector<std::vector<int>> levels = {{255, 200, 256}, {0, 30, 0}, {120, 255, 90}};
    for (MeterOrientation orientation : {MeterOrientation::kVertical, MeterOrientation::kHorizontal})
        for (bool antialias : {false, true}) {
            SCOPED_TRACE(antialias ? "antialiased" : "not antialiased");
            LedLook look = DefaultLook();
            look.antialias = antialias;
            ExpectFramesAsIfAlone(
                [&] { return std::make_unique<DigitalMeter>(look, orientation); },
                [](const DigitalMeter &meter, const std::vector<int> &l) {
                    return meter.Render(l[0], l[1], l[2]);
                },
                levels);
        }
}

// A preview draws its one frame LED by LED instead of from the unlit and lit panels a build
// puts its frames together from: the same bytes, whether the frames would be put together
// halved (Antialias on even spans), halved after (Antialias with a scale whose boxes need not
// be even) or at full size, with every way of drawing an LED.
TEST(DigitalVU, APreviewsOneFrameIsTheBuildsFrameByteForByte)
{
    g_module = GetModuleHandleA(nullptr);
    struct Case {
        MeterOrientation orientation;
        bool antialias, scale, incandescent, retro, etched;
        int channels;
    } cases[] = {
        {MeterOrientation::kVertical, true, false, false, false, true, kStereo},
        {MeterOrientation::kVertical, true, true, false, true, true, kStereo},
        {MeterOrientation::kVertical, false, true, true, false, false, kMonoral},
        {MeterOrientation::kHorizontal, true, true, true, false, true, kStereo},
        {MeterOrientation::kHorizontal, false, false, false, true, true, kRightOnly},
    };
    for (const Case &c : cases) {
        LedLook look = DefaultLook();
        look.antialias = c.antialias, look.scale = c.scale, look.incandescent = c.incandescent;
        look.retro = c.retro, look.etched = c.etched, look.channels = c.channels;
        look.ledWidth = 9, look.ledDepth = 8;
        const DigitalMeter frames(look, c.orientation, PanelUse::kFrames);
        const DigitalMeter preview(look, c.orientation, PanelUse::kOneFrame);
        const int levelSets[][3] = {{128, 192, 160}, {0, 256, 0}};
        for (const int *levels : levelSets) {
            GlobalBlock built(frames.Render(levels[0], levels[1], levels[2]));
            GlobalBlock shown(preview.Render(levels[0], levels[1], levels[2]));
            EXPECT_TRUE(built && SameBytes(built.get(), shown.get()))
                << static_cast<int>(c.orientation) << " antialias " << c.antialias << " scale "
                << c.scale << " levels " << levels[0] << "," << levels[1];
        }
    }
}

} // namespace
