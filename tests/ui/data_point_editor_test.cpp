#include "ui/data_point_editor.h"

#include "config/data_point_list.h"
#include "config/settings.h"
#include "effects/tachometer.h"
#include "resources/page_ids.h"
#include "resources/resource_ids.h"
#include "ui/control_row.h"
#include "ui/data_point_box.h"
#include "ui/effect_pages.h"

#include "config/scratch_folder.h"
#include "config/settings_snapshot.h"
#include "support/message_box_recorder.h"
#include "support/recording_host.h"
#include "ui/page_dialog.h"
#include "ui/scripted_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

namespace
{

using Strings = std::vector<std::string>;

std::string TextOf(HWND window)
{
    char text[400] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// The editors' client area is 190 × 88 inside their border; the plot lies 6 pixels in, 178
// wide and 76 high.
constexpr int kPlotLeft = 6, kPlotTop = 6, kPlotWidth = 178, kPlotHeight = 76;

LPARAM At(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

// Where the point of a curve text (position in per cent, reading in thousandths) is drawn.
LPARAM PointAt(int position, int reading)
{
    return At(kPlotLeft + static_cast<int>(position * 0.01 * kPlotWidth),
              kPlotTop + kPlotHeight - static_cast<int>(reading * 0.001 * kPlotHeight));
}

void Load(HWND editor, const char *text)
{
    SetWindowTextA(editor, text);
    SendMessageA(editor, WM_CONTROL_REFRESH, 0, 0);
}

std::string Drag(HWND editor, LPARAM from, LPARAM over, LPARAM to)
{
    SendMessageA(editor, WM_LBUTTONDOWN, MK_LBUTTON, from);
    SendMessageA(editor, WM_MOUSEMOVE, MK_LBUTTON, over);
    SendMessageA(editor, WM_LBUTTONUP, 0, to);
    return TextOf(editor);
}

// The curves start from the settings and go back to them unchanged, even those no editor
// could have written; the editors rewrite nothing until the user changes something.
TEST(DataPointEditor, ListsSurviveABuildUnchanged)
{
    SettingsSnapshot snapshot;
    const std::string absurd = "0,5000000000;-20,7;x;100,-99999999999";
    {
        const PageDialog dialog;
        EXPECT_EQ("0,140;14,200;20,680;39,870;44,220;67,310;80,570;92,680;100,140",
                  TextOf(dialog.Control(kTachometerRpmPoints)));
        Load(dialog.Control(kAltimeterAltitudePoints), absurd.c_str());
        ReadValues(dialog.get(), kControlTable, kControlRowCount);
    }
    EXPECT_STREQ("0,140;14,200;20,680;39,870;44,220;67,310;80,570;92,680;100,140",
                 settings::MainTachDataPointList);
    EXPECT_EQ(absurd, settings::MainAltimeterDataPointList);
}

// A point follows the cursor up and down only; wherever the button is released, above or
// below the control, the reading is the cursor's, held to the plot.
TEST(DataPointEditor, DraggingSetsTheReadingFromTheCursor)
{
    const PageDialog dialog;
    HWND editor = dialog.Control(kTachometerRpmPoints);
    const struct {
        LPARAM over, to;
        const char *text;
    } cases[] = {
        {At(30, 44), At(30, -40), "0,140;14,1000;43,500;100,140"},   // above the plot
        {At(30, 44), At(-50, 300), "0,140;14,0;43,500;100,140"},      // below, to the left
        {At(30, -40), At(900, 44), "0,140;14,500;43,500;100,140"},    // half way, far right
        {At(30, 44), At(30, 63), "0,140;14,250;43,500;100,140"},      // 19 of 76 pixels up
    };
    for (const auto &c : cases) {
        Load(editor, "0,140;14,200;43,500;100,140");
        EXPECT_EQ(c.text, Drag(editor, PointAt(14, 200), c.over, c.to));
        EXPECT_EQ(nullptr, GetCapture());
        EXPECT_EQ(editor, GetFocus());
    }
    // Away from every point the button takes nothing.
    Load(editor, "0,140;14,200;43,500;100,140");
    SendMessageA(editor, WM_LBUTTONDOWN, MK_LBUTTON, At(60, 20));
    EXPECT_EQ(nullptr, GetCapture());
    EXPECT_EQ("0,140;14,200;43,500;100,140", Drag(editor, At(60, 20), At(60, 5), At(60, 5)));
}

// Escape during a drag puts the point back and keeps the dialog's Cancel out of it; losing
// the capture to another window keeps the point where it was dragged, text and all.
TEST(DataPointEditor, EscapeCancelsADragAndALostCaptureEndsIt)
{
    const PageDialog dialog;
    HWND editor = dialog.Control(kAltimeterAltitudePoints);
    Load(editor, "0,640;50,600;100,640");
    SendMessageA(editor, WM_LBUTTONDOWN, MK_LBUTTON, PointAt(50, 600));
    SendMessageA(editor, WM_MOUSEMOVE, MK_LBUTTON, At(95, 6));
    EXPECT_EQ(DLGC_WANTALLKEYS, SendMessageA(editor, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS);
    SendMessageA(editor, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(nullptr, GetCapture());
    EXPECT_EQ("0,640;50,600;100,640", TextOf(editor));
    SendMessageA(editor, WM_LBUTTONUP, 0, At(95, 6));
    EXPECT_EQ("0,640;50,600;100,640", TextOf(editor));

    SendMessageA(editor, WM_LBUTTONDOWN, MK_LBUTTON, PointAt(50, 600));
    SendMessageA(editor, WM_MOUSEMOVE, MK_LBUTTON, At(95, 6));
    SetCapture(dialog.get());
    ReleaseCapture();
    EXPECT_EQ("0,640;50,1000;100,640", TextOf(editor));
}

// Hand-edited lists: at most 24 points are read, numbers are held to the ranges the editor
// can show, and a position read from a whole number is written back as that number.
TEST(DataPointEditor, RewrittenTextStaysWithinTheSetting)
{
    const PageDialog dialog;
    HWND editor = dialog.Control(kTachometerRpmPoints);
    std::string many; // 30 items in 259 characters
    for (int i = 0; i < 30; i++)
        many += (i ? ";" : "") + std::to_string(i) + ",99999";
    std::string expected = "0,1000";
    for (int i = 1; i < 24; i++)
        expected += ";" + std::to_string(i) + ",1000";
    const struct {
        std::string text;
        int firstReading; // where the first point is shown
        std::string after;
    } cases[] = {
        {many, 1000, expected},
        {"-5,-5;29,580;58,290;100,999999999999", 0, "0,0;29,580;58,290;100,1000"},
    };
    for (const auto &c : cases) {
        Load(editor, c.text.c_str());
        // The first point dragged where it stands: a change that rewrites the text.
        const LPARAM first = PointAt(0, c.firstReading);
        const std::string text = Drag(editor, first, first, first);
        EXPECT_LE(text.size(), 260u);
        EXPECT_EQ(c.after, text) << c.text;
    }
}

// A control too small for a plot draws no curve and takes no clicks.
TEST(DataPointEditor, PlotOfNoSizeIgnoresTheMouse)
{
    const PageDialog dialog;
    HWND editor = dialog.Control(kTachometerRpmPoints);
    SetWindowPos(editor, nullptr, 0, 0, 12, 12, SWP_NOMOVE | SWP_NOZORDER);
    ShowWindow(editor, SW_SHOW);
    UpdateWindow(editor);
    const std::string before = TextOf(editor);
    EXPECT_EQ(before, Drag(editor, At(3, 3), At(3, -50), At(3, -50)));
    EXPECT_EQ(nullptr, GetCapture());
    SendMessageA(editor, WM_RBUTTONDOWN, MK_RBUTTON, At(3, 3));
    SendMessageA(editor, WM_COMMAND, kPointAddCommand, 0);
    EXPECT_EQ(before, TextOf(editor));
}

// The real dialog, its context menus and point boxes.
class PointEditing : public ::testing::Test
{
protected:
    static HWND PointBox() { return FindWindowA("#32770", "Edit"); }
    static HWND Popup()
    {
        HWND popup = FindWindowA("#32768", nullptr);
        return popup && IsWindowVisible(popup) ? popup : nullptr;
    }
    static Strings MenuItems(HWND popup)
    {
        Strings items;
        HMENU shown = reinterpret_cast<HMENU>(SendMessageA(popup, MN_GETHMENU, 0, 0));
        for (int i = 0; i < GetMenuItemCount(shown); i++) {
            char text[32] = "";
            GetMenuStringA(shown, i, text, sizeof text, MF_BYPOSITION);
            items.push_back(text);
        }
        return items;
    }
    static std::string Field(HWND box, int id)
    {
        char text[32] = "";
        GetDlgItemTextA(box, id, text, sizeof text);
        return text;
    }
    // Right-clicks the editor, reads the menu it shows and closes it; then sends the
    // editor the command, if any.
    std::vector<ScriptedDialog::Step> MenuSteps(UINT id, const char *text, LPARAM where,
                                                Strings *menu, WPARAM command)
    {
        return {[=](HWND dialog) {
                    Load(GetDlgItem(dialog, id), text);
                    PostMessageA(GetDlgItem(dialog, id), WM_RBUTTONDOWN, MK_RBUTTON, where);
                    return true;
                },
                // The posted click has been handled before the next tick: the menu is open
                // now, or there is none to show.
                [=](HWND) {
                    if (HWND popup = Popup()) {
                        *menu = MenuItems(popup);
                        EndMenu();
                    }
                    return true;
                },
                [=](HWND dialog) {
                    if (Popup())
                        return false;
                    if (command)
                        PostMessageA(GetDlgItem(dialog, id), WM_COMMAND, command, 0);
                    return true;
                }};
    }

    SettingsSnapshot snapshot_;
    ScratchConfigurationFolder folder_;
    MessageBoxRecorder messages_;
    RecordingHost host_;
};

TEST_F(PointEditing, ContextMenuOffersWhatThePointAllows)
{
    std::string full = "0,100";
    for (int i = 1; i < 22; i++)
        full += ";" + std::to_string(4 * i) + ",500";
    full += ";100,900"; // 23 points
    const char *curve = "0,100;50,500;100,900";
    const struct {
        UINT id;
        std::string text;
        LPARAM where;
        Strings menu;
        WPARAM command;
        std::string after;
    } cases[] = {
        {kTachometerRpmPoints, curve, PointAt(0, 100), {"&Edit", "Match &last"},
         kPointMatchLastCommand, "0,900;50,500;100,900"},
        {kAltimeterAltitudePoints, curve, PointAt(100, 900), {"&Edit", "Match &first"},
         kPointMatchFirstCommand, "0,100;50,500;100,100"},
        {kTachometerRpmPoints, curve, PointAt(50, 500), {"&Edit", "", "&Delete"},
         kPointDeleteCommand, "0,100;100,900"},
        // Anywhere within 9 pixels of a point's column, at any height, nothing is added.
        {kTachometerRpmPoints, curve, At(kPlotLeft + 89 + 8, 2), {}, 0, curve},
        {kTachometerRpmPoints, curve, At(kPlotLeft + 89 + 9, kPlotTop + 38), {"&Add"},
         kPointAddCommand, "0,100;50,500;55,500;100,900"},
        // 23 points are as many as the menu adds.
        {kAltimeterAltitudePoints, full, PointAt(44, 500), {"&Edit", "", "&Delete"},
         kPointAddCommand, full},
    };
    std::vector<ScriptedDialog::Step> steps = {ScriptedDialog::PagesBuilt};
    std::vector<Strings> menus(std::size(cases));
    std::vector<std::string> texts(std::size(cases));
    for (size_t i = 0; i < std::size(cases); i++) {
        const auto &c = cases[i];
        for (auto &step : MenuSteps(c.id, c.text.c_str(), c.where, &menus[i], c.command))
            steps.push_back(step);
        steps.push_back([&texts, i, id = c.id](HWND dialog) {
            texts[i] = TextOf(GetDlgItem(dialog, id));
            return true;
        });
    }
    steps.push_back([](HWND dialog) {
        ScriptedDialog::Press(dialog, IDC_CANCEL);
        return true;
    });
    ScriptedDialog::Run(&host_.record, steps);
    for (size_t i = 0; i < std::size(cases); i++) {
        EXPECT_EQ(cases[i].menu, menus[i]) << i;
        EXPECT_EQ(cases[i].after, texts[i]) << i;
    }
}

// The point box: a position next to another point's is refused with the message and the box
// stays open; a legal one is taken, and the curve sorted. The ends keep their positions, and
// readings come back as they were shown.
TEST_F(PointEditing, PointBoxRefusesPositionsTooClose)
{
    Strings shown, endShown;
    bool positionEnabled = true, focusOnOk = false, openAfterRefusal = false;
    std::string afterEdit, afterEnd;
    Strings menu;
    std::vector<ScriptedDialog::Step> steps = {ScriptedDialog::PagesBuilt};
    for (auto &step : MenuSteps(kTachometerRpmPoints, "0,140;43,500;60,300;100,140",
                                PointAt(60, 300), &menu, kPointEditCommand))
        steps.push_back(step);
    steps.push_back([&](HWND) {
        HWND box = PointBox();
        if (!box)
            return false;
        shown = {Field(box, IDC_POINT_POSITION), Field(box, IDC_POINT_READING)};
        focusOnOk = GetFocus() == GetDlgItem(box, IDOK);
        ScriptedDialog::Press(box, IDC_HELP_BUTTON);
        SetDlgItemTextA(box, IDC_POINT_POSITION, "42");
        SetDlgItemTextA(box, IDC_POINT_READING, "4000");
        ScriptedDialog::Press(box, IDOK);
        openAfterRefusal = PointBox() != nullptr;
        SetDlgItemTextA(box, IDC_POINT_POSITION, "45");
        ScriptedDialog::Press(box, IDOK);
        return true;
    });
    steps.push_back([&](HWND dialog) {
        if (PointBox())
            return false;
        afterEdit = TextOf(GetDlgItem(dialog, kTachometerRpmPoints));
        return true;
    });
    for (auto &step : MenuSteps(kAltimeterAltitudePoints, "0,73;50,500;100,640", PointAt(0, 73),
                                &menu, kPointEditCommand))
        steps.push_back(step);
    steps.push_back([&](HWND) {
        HWND box = PointBox();
        if (!box)
            return false;
        endShown = {Field(box, IDC_POINT_POSITION), Field(box, IDC_POINT_READING)};
        positionEnabled = IsWindowEnabled(GetDlgItem(box, IDC_POINT_POSITION));
        ScriptedDialog::Press(box, IDC_HELP_BUTTON);
        ScriptedDialog::Press(box, IDOK);
        return true;
    });
    steps.push_back([&](HWND dialog) {
        if (PointBox())
            return false;
        afterEnd = TextOf(GetDlgItem(dialog, kAltimeterAltitudePoints));
        ScriptedDialog::Press(dialog, IDC_CANCEL);
        return true;
    });
    ScriptedDialog::Run(&host_.record, steps);
    EXPECT_EQ((Strings{"60", "2400"}), shown);
    EXPECT_TRUE(focusOnOk);
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(Strings{kTooCloseMessage}, messages_.Texts());
    EXPECT_EQ("0,140;43,500;45,500;100,140", afterEdit);
    EXPECT_EQ((Strings{"0", "1825"}), endShown);
    EXPECT_FALSE(positionEnabled);
    EXPECT_EQ("0,73;50,500;100,640", afterEnd);
    // Each gauge's point box asks for its own topic of the help document.
    Strings helpAsked;
    for (const std::string &call : host_.calls)
        if (call.compare(0, 5, "help:") == 0)
            helpAsked.push_back(call);
    EXPECT_EQ((Strings{"help:ZXFXPLG1.HTML#TACHOMETER", "help:ZXFXPLG1.HTML#ALTIMETER"}),
              helpAsked);
}

// The needle of a built frame: the reddest direction a few pixels out from the pivot.
int NeedleAngle(const ReceivedFrame &frame, double pivotX, double pivotY, double radius)
{
    constexpr double kPi = 3.14159265358979323846;
    // The needle at rest points from the pivot (272, 272) to (74, 386) of the dial.
    const double rest = std::atan2(114.0, -198.0);
    int best = -1, bestRed = -1000;
    for (int angle = 0; angle <= 250; angle++) {
        const double a = rest + angle * kPi / 180;
        const int x = static_cast<int>(std::lround(pivotX + radius * std::cos(a)));
        const int y = static_cast<int>(std::lround(pivotY + radius * std::sin(a)));
        int colour = frame.pixels[y * frame.width + x];
        if (frame.bits <= 8) {
            const uint8_t *entry = &frame.palette[3 * colour];
            colour = RGB(entry[0], entry[1], entry[2]);
        }
        const int red = GetRValue(colour) - GetGValue(colour);
        if (red > bestRed)
            bestRed = red, best = angle;
    }
    return best;
}

// A point dragged in the editor changes the curve the next build follows: the built needles
// stand where the new curve puts them, and not where the old one did.
TEST_F(PointEditing, BuildFollowsTheEditedCurve)
{
    std::string edited;
    ScriptedDialog::Run(&host_.record,
                        {ScriptedDialog::PagesBuilt,
                         [&](HWND dialog) {
                             ScriptedDialog::Choose(dialog, IDC_EFFECT_LIST, 16);
                             SetDlgItemTextA(dialog, kTachometerSize, "256");
                             SetDlgItemTextA(dialog, kTachometerFrames, "32");
                             HWND editor = GetDlgItem(dialog, kTachometerRpmPoints);
                             // 39,870 down to the bottom of the plot.
                             edited = Drag(editor, PointAt(39, 870), At(70, 40), At(70, 200));
                             ScriptedDialog::Press(dialog, IDC_BUILD);
                             return true;
                         }});
    ASSERT_EQ("0,140;14,200;20,680;39,0;44,220;67,310;80,570;92,680;100,140", edited);
    EXPECT_STREQ(edited.c_str(), settings::MainTachDataPointList);
    std::vector<double> readings, before;
    ASSERT_TRUE(InterpolateDataPoints(ParseDataPointList(edited.c_str()), 32, &readings));
    ASSERT_TRUE(InterpolateDataPoints(
        ParseDataPointList("0,140;14,200;20,680;39,870;44,220;67,310;80,570;92,680;100,140"), 32,
        &before));
    ASSERT_EQ(32u, host_.frames.size());
    int moved = 0;
    for (size_t i = 0; i < host_.frames.size(); i++) {
        // Size 256: half size with 20 pixels of padding; the pivot at (272 + 20) / 2.
        const int angle = NeedleAngle(host_.frames[i], 146, 146, 80);
        EXPECT_NEAR(TachometerNeedleAngle(readings[i]), angle, 2) << "frame " << i;
        moved += std::abs(TachometerNeedleAngle(before[i]) - angle) > 10;
    }
    EXPECT_GE(moved, 3);
}

} // namespace
