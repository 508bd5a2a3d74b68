#include "effects/band_meter.h"

#include "effects/led_frame.h"
#include "effects/same_bytes.h"
#include "resources/page_ids.h"
#include "ui/page_dialog.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

constexpr int kSpectrumGrey = RGB(51, 51, 51);

// The spectrum's page as it first shows: the vertical meter's with a darker panel and 48
// LEDs.
LedLook SpectrumLook(int channels)
{
    LedLook look = DefaultLook();
    look.background = kSpectrumGrey;
    look.leds = 48;
    look.channels = channels;
    return look;
}

// The preview's band levels, lowest band first.
int gLeft[kSoundBands] = {10, 40, 60, 135, 244, 250, 234, 125, 50, 40};
int gRight[kSoundBands] = {5, 46, 57, 102, 218, 227, 209, 98, 50, 35};
int gCombined[kSoundBands] = {7, 43, 58, 118, 231, 238, 221, 111, 50, 37}; // (l + r) / 2

SoundAnalysis PreviewBands()
{
    SoundAnalysis analysis = {};
    analysis.frames = 1;
    for (int b = 0; b < kSoundBands; b++) {
        analysis.bandLeft[b] = &gLeft[b];
        analysis.bandRight[b] = &gRight[b];
        analysis.bandCombined[b] = &gCombined[b];
    }
    return analysis;
}

TEST(BandMeter, DefaultPageIsTwoGroupsOfTenColumnsBesideTheScale)
{
    const BandMeter meter(SpectrumLook(kStereo));
    ASSERT_TRUE(meter);
    const LedLayout &layout = meter.panel().layout();
    EXPECT_EQ(206 + 2 * ScaleBox().cx, layout.width); // 206 + 2·D
    EXPECT_EQ(20u, layout.columns.size());
    ASSERT_EQ(2u, layout.labels.size());
    EXPECT_EQ("LEFT", layout.labels[0].text);
    EXPECT_EQ("RIGHT", layout.labels[1].text);
}

// The spectrum's page at the preview's levels. Measures as drawn: LW 7, LD 3, 48 LEDs, P 4,
// e 2, IV 1, IH 2, EPH 3, ICH 6; a group of ten columns is G = 10·LW + 9·IH = 88 wide,
// column b standing at group x + 9·b. D and E are a scale box's width and height (twice
// the "4" of the 12-pixel scale font, and its height).
//   LED N: top P + e + IV + (47 − N)·(LD + IV) = 7 + 4·(47 − N)
//   thresholds N·255/48: 0 0, 22 116.9, 25 132.8, 42 223.1, 47 249.7
TEST(BandMeter, ColumnsStandWhereTheLayoutRulesPutThem)
{
    const SIZE box = ScaleBox();
    const int D = box.cx, E = box.cy;
    // Frame sizes: 2·G 176 + ICH 6 + 2·P 8 + 4·EPH 12 + 2·D + 2·e 4 = 206 + 2·D wide for two
    // groups, G 88 + 2·P 8 + EPH 3 + D + 2·e 4 = 103 + D for one; 47·IV + 48·LD 144 + 2·P 8
    // + EPV 2 + 2·e 4, + 2·IV 2 + E = 207 + E high.
    struct Meter {
        const char *what;
        int channels, width, height;
    };
    struct Led {
        const char *what;
        int x, y, colour;
    };
    const struct Case {
        Meter meter;
        std::vector<Led> leds;
    } cases[] = {
        {{"stereo", kStereo, 206 + 2 * D, 207 + E},
         {
             {"left band 0, LED 0", 12 + D, 195, kGreen},   // P 4 + 2·EPH 6 + D + e 2; 7 + 4·47
             {"left band 3, LED 25", 39 + D, 95, kGreen},   // + 9·3; 7 + 4·22; 135 > 132.8
             {"left band 3, LED 42", 39 + D, 27, kDarkRed}, // 7 + 4·5; 135
             {"left band 4, LED 42", 48 + D, 27, kRed},     // + 9·4; 244 > 223.1
             // the right group at 12 + D + G 88 + ICH 6 = 106 + D
             {"right band 3, LED 25", 133 + D, 95, kDarkGreen}, // + 9·3; 102 < 132.8
             {"right band 4, LED 42", 142 + D, 27, kDarkRed},   // + 9·4; 218 < 223.1
             {"right band 9, LED 47", 187 + D, 7, kDarkRed},    // + 9·9; 7 + 4·0; 35
         }},
        {{"right", kRightOnly, 103 + D, 207 + E},
         {
             {"band 0, LED 0", 6, 195, kGreen},    // P 4 + e 2: the scale on the right; 5 > 0
             {"band 4, LED 42", 42, 27, kDarkRed}, // 6 + 9·4; 218 < 223.1
             {"band 5, LED 42", 51, 27, kRed},     // 6 + 9·5; 227 > 223.1
             {"band 9, LED 47", 87, 7, kDarkRed},  // 6 + 9·9
         }},
        {{"monoral", kMonoral, 103 + D, 207 + E},
         {
             {"band 3, LED 22", 36 + D, 107, kGreen},    // P 4 + EPH 3 + D + e 2 + 9·3;
                                                         // 7 + 4·25; 118 > 116.9
             {"band 3, LED 25", 36 + D, 95, kDarkGreen}, // 118 < 132.8
             {"band 4, LED 42", 45 + D, 27, kRed},       // 231 > 223.1
         }},
        {{"left", kLeftOnly, 103 + D, 207 + E},
         {
             {"band 3, LED 25", 36 + D, 95, kGreen}, // as monoral; 135 > 132.8
             {"band 4, LED 42", 45 + D, 27, kRed},   // 244
         }},
    };
    const SoundAnalysis analysis = PreviewBands();
    for (const Case &c : cases) {
        const Meter &m = c.meter;
        const BandMeter meter(SpectrumLook(m.channels));
        const LedFrame frame(meter.Render(analysis, 0));
        ASSERT_TRUE(frame) << m.what;
        EXPECT_EQ(m.width, frame->biWidth) << m.what;
        EXPECT_EQ(m.height, frame->biHeight) << m.what;
        for (const Led &led : c.leds)
            EXPECT_TRUE(DrawnAt(frame, {led.x, led.y, 7, 3, led.colour, led.colour, led.colour},
                                kSpectrumGrey))
                << m.what << ", " << led.what;
    }
}

// The scale's top number beside the groups: its box P 4 + e 2 = 6 from the top; nothing
// else between the bevel and the groups.
TEST(BandMeter, TheScaleStandsBesideTheGroups)
{
    const int D = ScaleBox().cx;
    const TopNumber cases[] = {
        {"stereo, left", kStereo, 9, 2, 12 + D}, // P 4 + EPH 3 + e 2; to the left group
        {"stereo, right", kStereo, 197 + D, 194 + D,
         204 + 2 * D},                          // right group 106 + D + G 88 + EPH 3
        {"monoral", kMonoral, 6, 2, 9 + D},     // P 4 + e 2
        {"right", kRightOnly, 97, 94, 101 + D}, // P 4 + G 88 + EPH 3 + e 2
    };
    const SoundAnalysis analysis = PreviewBands();
    for (const TopNumber &c : cases) {
        const BandMeter meter(SpectrumLook(c.channels));
        const LedFrame frame(meter.Render(analysis, 0));
        ASSERT_TRUE(frame) << c.what;
        EXPECT_TRUE(CentredInItsBox(frame, c, kSpectrumGrey)) << c.what;
    }
}

TEST(BandMeter, PreviewShowsItsBandsLowestFirstEachGroupItsChannel)
{
    const PageDialog dialog;
    EffectContext context = {};
    context.dialog = dialog.get();
    ASSERT_EQ(1, BandMeterPreview(&context));
    const LedFrame frame(context.resultImage);
    ASSERT_TRUE(frame);
    EXPECT_EQ(48, ReadLedLook(dialog.get(), kSpectrumLowVolumeColour).leds);
    const int D = ScaleBox().cx;
    EXPECT_EQ(206 + 2 * D, frame->biWidth); // the page's 48 LEDs, Stereo, Scale, as above
    // Left group at 12 + D, right group at 106 + D, column b 9·b further; LED 42 of 48 stands
    // at 223.1: band 4 is 244 on the left and 218 on the right, band 3 is 135 and 102.
    struct Led {
        int x, y, colour;
    } leds[] = {
        {48 + D, 27, kRed},        // left band 4, LED 42: top 7 + 4·5
        {142 + D, 27, kDarkRed},   // right band 4
        {39 + D, 27, kDarkRed},    // left band 3
        {39 + D, 95, kGreen},      // left band 3, LED 25 (132.8): top 7 + 4·22
        {133 + D, 95, kDarkGreen}, // right band 3
    };
    for (const Led &led : leds)
        EXPECT_TRUE(DrawnAt(frame, {led.x, led.y, 7, 3, led.colour, led.colour, led.colour},
                            kSpectrumGrey));
}

// The preview's one frame, drawn LED by LED, is the frame a build puts together from its
// unlit and lit panels.
TEST(BandMeter, APreviewsOneFrameIsTheBuildsFrameByteForByte)
{
    for (bool antialias : {false, true}) {
        LedLook look = SpectrumLook(kStereo);
        look.antialias = antialias;
        const SoundAnalysis analysis = PreviewBands();
        GlobalBlock built(BandMeter(look, PanelUse::kFrames).Render(analysis, 0));
        GlobalBlock shown(BandMeter(look, PanelUse::kOneFrame).Render(analysis, 0));
        EXPECT_TRUE(built && SameBytes(built.get(), shown.get())) << antialias;
    }
}

} // namespace
