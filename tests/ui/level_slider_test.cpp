#include "ui/level_slider.h"

#include "config/settings.h"
#include "config/settings_snapshot.h"
#include "resources/page_ids.h"
#include "ui/effect_pages.h"
#include "ui/page_dialog.h"
#include "ui/page_values.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

std::string TextOf(HWND window)
{
    char text[300] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// Whether the slider told the page it changed, since the last look.
bool PageNotified(HWND dialog, UINT id)
{
    MSG message;
    bool notified = false;
    while (PeekMessageA(&message, dialog, WM_COMMAND, WM_COMMAND, PM_REMOVE))
        notified |= LOWORD(message.wParam) == id;
    return notified;
}

// The overflight's sliders start in their middle, and a build takes their values back as
// they were.
TEST(LevelSlider, DefaultsReadZeroAndSurviveABuild)
{
    SettingsSnapshot snapshot;
    const PageDialog dialog;
    for (UINT id : {kOverflightRedSlider, kOverflightGreenSlider, kOverflightBlueSlider,
                    kOverflightIntensitySlider})
        EXPECT_EQ(0, ReadSliderValue(dialog.get(), id)) << id;
    const int32_t before[4] = {settings::MainPlasmaRed, settings::MainPlasmaGreen,
                               settings::MainPlasmaBlue, settings::MainPlasmaIntensity};
    ReadValues(dialog.get(), kControlTable, kControlRowCount);
    const int32_t after[4] = {settings::MainPlasmaRed, settings::MainPlasmaGreen,
                              settings::MainPlasmaBlue, settings::MainPlasmaIntensity};
    EXPECT_EQ(std::vector<int32_t>(before, before + 4), std::vector<int32_t>(after, after + 4));
    EXPECT_EQ(33292328, settings::MainPlasmaRed);
}

// Dragging moves only the position bits; a drag that ends far outside the control leaves
// the thumb at that end, and the page hears of the change when the drag ends.
TEST(LevelSlider, DragMovesThePositionAndKeepsTheColour)
{
    const PageDialog dialog;
    HWND slider = dialog.Control(kOverflightRedSlider);
    const struct {
        int moveX, upX, level;
    } cases[] = {
        {95, 95, 0},      // the middle of the inside: 95 / 190 of 255 is 127
        {120, 900, 128},  // released far to the right
        {60, -300, -127}, // and far to the left
        {190, 190, 128},
    };
    for (const auto &c : cases) {
        SendMessageA(slider, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 8));
        EXPECT_EQ(slider, GetCapture());
        EXPECT_EQ(slider, GetFocus());
        SendMessageA(slider, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(c.moveX, 40));
        SendMessageA(slider, WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(c.upX), 40));
        EXPECT_EQ(nullptr, GetCapture());
        EXPECT_EQ(c.level, ReadSliderValue(dialog.get(), kOverflightRedSlider)) << c.upX;
        EXPECT_EQ(40u, ReadControlUnsigned(dialog.get(), kOverflightRedSlider) & 0x3FFFF);
        EXPECT_TRUE(PageNotified(dialog.get(), kOverflightRedSlider));
    }
    // Without the button held the cursor passes over.
    SendMessageA(slider, WM_MOUSEMOVE, 0, MAKELPARAM(10, 8));
    EXPECT_EQ(128, ReadSliderValue(dialog.get(), kOverflightRedSlider));
}

TEST(LevelSlider, KeysStepLikeATrackbar)
{
    const PageDialog dialog;
    HWND slider = dialog.Control(kOverflightBlueSlider);
    const struct {
        WPARAM key;
        int level;
    } steps[] = {{VK_RIGHT, 1},   {VK_DOWN, 2},   {VK_LEFT, 1},  {VK_NEXT, 17},
                 {VK_PRIOR, 1},   {VK_END, 128},  {VK_RIGHT, 128}, {VK_HOME, -127},
                 {VK_UP, -127}};
    for (const auto &step : steps) {
        SendMessageA(slider, WM_KEYDOWN, step.key, 0);
        EXPECT_EQ(step.level, ReadSliderValue(dialog.get(), kOverflightBlueSlider)) << step.key;
    }
    EXPECT_EQ("163840", TextOf(slider)); // blue 160 kept, position 0
    EXPECT_NE(0, SendMessageA(slider, WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS);
}

TEST(LevelSlider, ValuePacking)
{
    const SliderValue red = UnpackSliderValue(33292328);
    EXPECT_EQ(RGB(160, 0, 0), red.colour);
    EXPECT_EQ(127, red.position);
    EXPECT_EQ(33421279ul & 0x3FFFF, WithSliderPosition(33421279, 0));
    EXPECT_EQ((33421279ul & 0x3FFFF) | 255ul << 18, WithSliderPosition(0xFFFFFFFF & 33421279, 255));
    // Bits above the position are not carried over.
    EXPECT_EQ(0x3FFFFul | 1ul << 18, WithSliderPosition(0xFFFFFFFF, 1));
}

} // namespace
