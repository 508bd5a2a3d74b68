#include "ui/level_slider.h"

#include "config/settings.h"
#include "config/settings_snapshot.h"
#include "driver/effect_registry.h"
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
    // The window text: position × 262144 + 40, the red 160 / 4 kept in bits 0-5.
    const struct {
        int moveX, upX, level;
        unsigned long value;
    } cases[] = {
        {95, 95, 0, 33292328},      // the middle of the inside: 95 / 190 of 255 is 127
        {120, 900, 128, 66846760},  // released far to the right: 255
        {60, -300, -127, 40},       // and far to the left: 0
        {190, 190, 128, 66846760},
    };
    for (const auto &c : cases) {
        SendMessageA(slider, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 8));
        EXPECT_EQ(slider, GetCapture());
        EXPECT_EQ(slider, GetFocus());
        SendMessageA(slider, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(c.moveX, 40));
        SendMessageA(slider, WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(c.upX), 40));
        EXPECT_EQ(nullptr, GetCapture());
        EXPECT_EQ(c.level, ReadSliderValue(dialog.get(), kOverflightRedSlider)) << c.upX;
        EXPECT_EQ(c.value, ReadControlUnsigned(dialog.get(), kOverflightRedSlider));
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

// The value's bits: red / 4 in bits 0-5, green / 4 in 6-11, blue / 4 in 12-17, the position
// in 18-25. 33292328 is 127 × 262144 + 40 (red 160); 33421279 is 127 × 262144 + 31 + 31 × 64
// + 31 × 4096 (grey 124).
TEST(LevelSlider, ValuePacking)
{
    const SliderValue red = UnpackSliderValue(33292328);
    EXPECT_EQ(RGB(160, 0, 0), red.colour);
    EXPECT_EQ(127, red.position);
    const SliderValue grey = UnpackSliderValue(33421279);
    EXPECT_EQ(RGB(124, 124, 124), grey.colour);
    EXPECT_EQ(127, grey.position);
    EXPECT_EQ(128991ul, WithSliderPosition(33421279, 0));
    EXPECT_EQ(128991ul + 255ul * 262144, WithSliderPosition(33421279, 255));
    // Bits above the position are not carried over.
    EXPECT_EQ(262143ul + 262144, WithSliderPosition(0xFFFFFFFF, 1));
}

// The thumb, 26 pixels wide, stands trunc(q / 255 × (190 - 24)) pixels in: 130 at position
// 200. Its face, one pixel in, is the value's colour (160, 80, 40), lit on its left and top
// edges (× 1.96: 255, 156, 78) and shaded on its right and bottom ones (× 0.25: 40, 20, 10).
TEST(LevelSlider, ThumbStandsByItsPositionInItsColour)
{
    const PageDialog dialog;
    HWND slider = dialog.Control(kOverflightRedSlider);
    SetWindowPos(dialog.get(), HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    ShowWindow(dialog.get(), SW_SHOWNOACTIVATE);
    ShowPage(dialog.get(), kEffects[0].pageControls);
    SetWindowTextA(slider, "52471080"); // 200 × 262144 + 10 × 4096 + 20 × 64 + 40
    RedrawWindow(slider, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    RECT client;
    GetClientRect(slider, &client);
    ASSERT_EQ(192, client.right);
    const int H = client.bottom, y = H / 2;
    HDC dc = GetDC(slider);
    auto at = [dc](int px, int py) { return static_cast<int>(GetPixel(dc, px, py)); };
    const int inside = static_cast<int>(GetSysColor(COLOR_3DHILIGHT));
    const int face = RGB(160, 80, 40), light = RGB(255, 156, 78), shade = RGB(40, 20, 10);
    EXPECT_EQ(inside, at(129, y));
    EXPECT_EQ(inside, at(130, y)) << "the thumb's outer pixel is left unpainted";
    EXPECT_EQ(light, at(131, y));
    EXPECT_EQ(face, at(140, y));
    EXPECT_EQ(shade, at(154, y));
    EXPECT_EQ(inside, at(155, y));
    EXPECT_EQ(light, at(140, 1));
    EXPECT_EQ(shade, at(140, H - 2));
    EXPECT_EQ(RGB(0, 0, 0), at(0, y)) << "the frame";
    ReleaseDC(slider, dc);
    ShowWindow(dialog.get(), SW_HIDE);
}

} // namespace
