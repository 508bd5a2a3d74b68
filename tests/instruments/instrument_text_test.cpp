/*
 * Tests the instrument text helpers against GDI: one test reads back the LOGFONT of each font made
 * by CreateInstrumentFont and compares its face, height, weight, escapement and orientation with
 * the settings and arguments. The other test draws a line of text at an escapement and measures
 * its slope from where the ink falls. The FontSettings fixture copies the global Advanced font
 * settings in SetUp and writes them back in TearDown, so the font test can overwrite them without
 * changing what later tests see. InkMiddle supplies the measurement for the slope test.
 */
#include "config/settings.h"
#include "imaging/render_surface.h"
#include "instruments/instrument_text.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

// Restores the Advanced font settings a test changes.
class FontSettings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bold_ = settings::AdvancedInstrumentFontBold;
        // sizeof name_ is kSettingTextSize, so the whole setting buffer is copied rather than just
        // the string, and TearDown can restore it byte for byte.
        std::memcpy(name_, settings::AdvancedInstrumentFontName, sizeof name_);
    }
    // gtest runs TearDown after a failed ASSERT in the body too, so the settings are restored
    // however the test ends.
    void TearDown() override
    {
        settings::AdvancedInstrumentFontBold = bold_;
        std::memcpy(settings::AdvancedInstrumentFontName, name_, sizeof name_);
    }

private:
    int32_t bold_ = 0;
    char name_[kSettingTextSize] = {};
};

TEST_F(FontSettings, FontIsTheAdvancedFaceAtTheAskedHeightWeightAndEscapement)
{
    // The face is set once for all cases; only the bold flag changes from case to case.
    std::strcpy(settings::AdvancedInstrumentFontName, "Times New Roman");
    struct Case {
        int bold;
        bool ownWeight; // bold whatever the setting, as the readings of the gauges are
        int height, escapement, expectedWeight;
    } cases[] = {
        {1, false, 24, 0, FW_BOLD},
        {0, false, 13, -70, FW_NORMAL},
        {0, true, 40, 70, FW_BOLD},
    };
    for (const Case &c : cases) {
        settings::AdvancedInstrumentFontBold = c.bold;
        // With ownWeight the setting is bypassed, which is why the third case expects FW_BOLD
        // while bold is 0; otherwise InstrumentFontWeight maps the setting, 1 to FW_BOLD and 0 to
        // FW_NORMAL, as the first two cases expect.
        const int weight = c.ownWeight ? FW_BOLD : InstrumentFontWeight();
        GdiObject<HFONT> font = CreateInstrumentFont(c.height, weight, c.escapement);
        ASSERT_TRUE(font);
        LOGFONTA logFont = {};
        // Reading the LOGFONT back shows exactly what was asked of GDI; GetObjectA returns 0 on
        // failure.
        ASSERT_NE(0, GetObjectA(font.get(), sizeof logFont, &logFont));
        EXPECT_STREQ("Times New Roman", logFont.lfFaceName);
        EXPECT_EQ(c.height, logFont.lfHeight);
        EXPECT_EQ(c.expectedWeight, logFont.lfWeight) << "bold " << c.bold;
        EXPECT_EQ(c.escapement, logFont.lfEscapement);
        // Escapement is in tenths of a degree, so 70 and -70 are 7 degrees; the orientation is
        // expected to equal it.
        EXPECT_EQ(c.escapement, logFont.lfOrientation);
    }
}

// The brightness-weighted middle of the ink in columns x0 .. x1 - 1.
POINT InkMiddle(const PackedImage *image, int x0, int x1)
{
    // x and y accumulate ink times coordinate and weight the total ink, so dividing gives the
    // weighted centre.
    double x = 0, y = 0, weight = 0;
    for (int row = 0; row < image->biHeight; row++)
        for (int column = x0; column < x1; column++) {
            // Only the low byte of the pixel value is used as brightness; white text has the same
            // value in every channel.
            const int ink = GetImagePixel(image, column, row) & 0xFF;
            x += static_cast<double>(ink) * column;
            y += static_cast<double>(ink) * row;
            weight += ink;
        }
    // Dividing truncates toward zero; columns with no ink give (-1, -1), which the test's
    // ASSERT_GT on x rejects.
    return weight ? POINT{static_cast<LONG>(x / weight), static_cast<LONG>(y / weight)}
                  : POINT{-1, -1};
}

// A line of text rises to the right by tan(escapement): measured between the middles of the
// ink of its left and right halves.
TEST(InstrumentText, EscapementTurnsTheLineCounterClockwise)
{
    const struct {
        int escapement;
        double slope; // tan 7 degrees = 0.1228
    } cases[] = {{0, 0}, {70, 0.1228}, {-70, -0.1228}};
    for (const auto &c : cases) {
        // Each case gets a fresh black surface, so no ink carries over from the previous
        // escapement.
        ScopedRenderSurface surface(600, 300);
        ASSERT_TRUE(surface);
        GdiObject<HFONT> font = CreateInstrumentFont(40, FW_BOLD, c.escapement);
        // With a transparent background and white text, the ink is the only thing that is not
        // zero.
        SetBkMode(surface.dc(), TRANSPARENT);
        SetTextColor(surface.dc(), RGB(255, 255, 255));
        // Twelve Hs in a 580-pixel-wide rectangle are meant to spread across both halves of the
        // surface.
        DrawInstrumentText(surface.dc(), font.get(), "HHHHHHHHHHHH", {10, 20, 590, 280}, DT_LEFT);
        surface.CopySectionToImage();
        const POINT left = InkMiddle(surface.pixels(), 0, 300);
        const POINT right = InkMiddle(surface.pixels(), 300, 600);
        ASSERT_GT(left.x, 0) << c.escapement;
        ASSERT_GT(right.x, 300) << "the line reaches past the middle";
        // y grows downward, so left.y - right.y is positive when the right half sits higher: for
        // example, middles at (150, 150) and (450, 113) give 37 / 300 = 0.123, the 7-degree slope.
        const double slope = static_cast<double>(left.y - right.y) / (right.x - left.x);
        EXPECT_NEAR(c.slope, slope, 0.03) << c.escapement;
    }
}

} // namespace
