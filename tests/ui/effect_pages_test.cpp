/*
 * Builds a PageDialog under a settings snapshot and checks the pages both ways, from settings into
 * controls and from controls back into settings. All 570 page windows start hidden, and each spin
 * box has id plus 10000, with its field as buddy. ShowPage must show exactly the ids in the chosen
 * effect's list. ReadValues must write back unchanged what was shown and clamp what was edited. A
 * colour swatch asks the host service in g_hostRecord for a colour and keeps only the low 24 bits
 * of an accepted answer.
 */
#include "config/settings.h"
#include "driver/effect_registry.h"
#include "resources/page_ids.h"
#include "ui/colour_swatch.h"
#include "ui/effect_pages.h"
#include "ui/page_values.h"

#include "config/settings_snapshot.h"
#include "ui/page_dialog.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{

// Spin boxes have their field's id plus 10000, so they are mapped back before the range test and
// count as page controls.
std::set<int> VisiblePageControls(HWND dialog)
{
    std::set<int> visible;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const int id = GetDlgCtrlID(child);
        const int pageId = id >= 10000 ? id - 10000 : id;
        if (pageId >= 100 && pageId <= 670 && IsWindowVisible(child))
            visible.insert(id);
    }
    return visible;
}

// Text longer than 299 characters comes back cut short.
std::string Text(HWND control)
{
    char text[300] = "";
    GetWindowTextA(control, text, sizeof(text));
    return text;
}

// Members are built in declaration order, so the snapshot exists before the dialog reads the
// settings and outlives it.
class EffectPages : public ::testing::Test
{
protected:
    SettingsSnapshot snapshot_;
    PageDialog dialog_;
};

TEST_F(EffectPages, CreatesEveryControlHiddenWithItsSpinBoxAttached)
{
    int windows = 0;
    for (HWND child = GetWindow(dialog_.get(), GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT)) {
        const int id = GetDlgCtrlID(child);
        const int pageId = id >= 10000 ? id - 10000 : id;
        if (pageId >= 100 && pageId <= 670) {
            windows++;
            EXPECT_FALSE(IsWindowVisible(child)) << id;
        }
    }
    // 471 page rows plus 99 spin boxes.
    EXPECT_EQ(570, windows);
    HWND spin = dialog_.Control(kOverflightSize + 10000);
    EXPECT_EQ(dialog_.Control(kOverflightSize),
              reinterpret_cast<HWND>(SendMessageA(spin, UDM_GETBUDDY, 0, 0)));
    // A spin box's own window text is its spin specification, not the field's value.
    EXPECT_EQ("64,32760,128", Text(spin));
}

TEST_F(EffectPages, ShowsExactlyTheSelectedEffectsControls)
{
    ShowWindow(dialog_.get(), SW_SHOW);
    // Effect 9 comes twice, so switching back must also hide everything the pages in between
    // showed.
    for (int effect : {9, 5, 0, 16, 9, 19}) {
        ShowPage(dialog_.get(), kEffects[effect].pageControls);
        const std::set<int> expected(
            kEffects[effect].pageControls, kEffects[effect].pageControls + [&] {
                int n = 0;
                while (kEffects[effect].pageControls[n])
                    n++;
                return n;
            }());
        EXPECT_EQ(expected, VisiblePageControls(dialog_.get())) << kEffects[effect].name;
    }
    ShowPage(dialog_.get(), kEffects[ClampEffectIndex(25)].pageControls); // beyond the list: the last
    EXPECT_TRUE(IsWindowVisible(dialog_.Control(kStopwatchBackgroundColour)));
}

TEST_F(EffectPages, ShowsTheSettingsInTheirControls)
{
    EXPECT_EQ("196", Text(dialog_.Control(kOverflightSize)));
    EXPECT_EQ("3355443", Text(dialog_.Control(kOverflightScaleColour)));
    EXPECT_EQ("33292328", Text(dialog_.Control(kOverflightRedSlider)));
    EXPECT_EQ("default.wav", Text(dialog_.Control(kSpectrumSound)));
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dialog_.get(), kOverflightUseBezelCheck));
    EXPECT_EQ(19, SendMessageA(dialog_.Control(kLissajousIncrement), CB_GETCURSEL, 0, 0));
    EXPECT_EQ(34, SendMessageA(dialog_.Control(kLissajousIncrement), CB_GETCOUNT, 0, 0));
    EXPECT_EQ(7, SendMessageA(dialog_.Control(kRadarMarkerList), LB_GETCOUNT, 0, 0));
    EXPECT_EQ(20, SendMessageA(dialog_.Control(IDC_EFFECT_LIST), CB_GETCOUNT, 0, 0));
    EXPECT_EQ(4, SendMessageA(dialog_.Control(IDC_EFFECT_LIST), CB_GETCURSEL, 0, 0));
    EXPECT_EQ(6, SendMessageA(dialog_.Control(IDC_PALETTE_LIST), CB_GETCURSEL, 0, 0));
    char palette[64] = "";
    SendMessageA(dialog_.Control(IDC_PALETTE_LIST), CB_GETLBTEXT, 6,
                 reinterpret_cast<LPARAM>(palette));
    EXPECT_STREQ("256-color orthogonal", palette);
    // The spin box takes its range from its spin specification; the field shows the setting.
    int min = 0, max = 0;
    // UDM_GETRANGE32 writes the range through the two pointers it is given.
    SendMessageA(dialog_.Control(SpinBoxId(kOverflightSize)), UDM_GETRANGE32,
                 reinterpret_cast<WPARAM>(&min), reinterpret_cast<LPARAM>(&max));
    EXPECT_EQ(64, min);
    EXPECT_EQ(32760, max);
}

TEST_F(EffectPages, ReadsBackEveryValueItWrote)
{
    // A raw copy of every setting: kSettingTextSize bytes for text settings, 4 bytes otherwise.
    std::vector<std::vector<char>> before;
    for (size_t i = 0; i < kSettingsCount; i++) {
        const char *value = static_cast<const char *>(kSettingsTable[i].value);
        before.emplace_back(value, value + (kSettingsTable[i].kind == SettingKind::Text
                                                ? kSettingTextSize
                                                : sizeof(int32_t)));
    }
    ReadValues(dialog_.get(), kControlTable, kControlRowCount);
    // The whole buffer is compared, bytes after a text's terminator included, so any rewrite by
    // ReadValues shows up.
    for (size_t i = 0; i < kSettingsCount; i++)
        EXPECT_EQ(0, std::memcmp(before[i].data(), kSettingsTable[i].value, before[i].size()))
            << kSettingsTable[i].key;
}

TEST_F(EffectPages, BuildCopiesEditedControlsIntoTheSettingsWithinTheirBounds)
{
    // The overflight controls are bound to the MainPlasma variables, as the checks below show;
    // 99999 must be clamped to the spin maximum of 32760.
    dialog_.SetText(kOverflightSize, "99999"); // above its maximum
    dialog_.SetText(kOverflightFrames, "");    // not a number
    dialog_.SetText(kOverflightScaleColour, "255");
    // 400 characters, which must come back cut to 260.
    dialog_.SetText(kSpectrumSound, std::string(400, 'w').c_str());
    CheckDlgButton(dialog_.get(), kOverflightUseScaleCheck, BST_CHECKED);
    SendMessageA(dialog_.Control(kSpectrumChannels), CB_SETCURSEL, 3, 0);

    ReadValues(dialog_.get(), kControlTable, kControlRowCount);

    EXPECT_EQ(32760, settings::MainPlasmaSize);
    EXPECT_EQ(32, settings::MainPlasmaFrames);
    EXPECT_EQ(255, settings::MainPlasmaScaleColor);
    EXPECT_EQ(std::string(260, 'w'), settings::MainSpectrumSound);
    EXPECT_EQ(1, settings::MainPlasmaUseScale);
    EXPECT_EQ(3, settings::MainSpectrumChannels);
}

// "Full scale" has a variable of its own: unchecking it leaves "Match Time" as it was.
TEST_F(EffectPages, FullScaleAndMatchTimeKeepTheirOwnStates)
{
    CheckDlgButton(dialog_.get(), kRectangularVuFullScaleCheck, BST_UNCHECKED);
    ReadValues(dialog_.get(), kControlTable, kControlRowCount);
    EXPECT_EQ(1, settings::MainVUAnalogSquareMatchTime);
    EXPECT_EQ(0, settings::MainVUAnalogSquareFullScale);
    settings::MainVUAnalogSquareFullScale = 1;
}

// The fake service records the last request and its palette, and answers with answer and result.
struct ChooserCall {
    int calls = 0;
    ColourRequest request = {};
    uint8_t palette[768] = {};
    COLORREF answer = 0;
    int result = 0;
} g_chooser;

// Any operation other than HOST_CHOOSE_COLOUR returns 0 and is not counted.
int __cdecl ChooseColourService(void *, int operation, int, void *data)
{
    if (operation != HOST_CHOOSE_COLOUR)
        return 0;
    ColourRequest *request = static_cast<ColourRequest *>(data);
    g_chooser.calls++;
    g_chooser.request = *request;
    // 768 bytes, three per palette entry for 256 entries.
    std::memcpy(g_chooser.palette, request->palette, sizeof(g_chooser.palette));
    request->colour = g_chooser.answer;
    return g_chooser.result;
}

// A host record whose service answers colour requests as g_chooser says.
HostRecord ColourChoosingHost()
{
    // Zeroed, so every field but size, version and service is empty.
    HostRecord host = {};
    host.size = sizeof(host);
    host.version = kRecordVersion;
    host.service = ChooseColourService;
    return host;
}

TEST_F(EffectPages, SwatchAsksTheHostForAColourAndKeepsItsOwnWhenRefused)
{
    HostRecord host = ColourChoosingHost();
    // The global points at a local record, so it is cleared before the test returns.
    g_hostRecord = &host;
    HWND swatch = dialog_.Control(kOverflightScaleColour);

    g_chooser.answer = 0x123456;
    g_chooser.result = 1;
    SendMessageA(swatch, WM_COMMAND, kSwatchChooseCommand, 0);
    EXPECT_EQ(1, g_chooser.calls);
    // The request must carry size 28, version 513, 24 in constant24, the swatch's current colour
    // and the swatch's window.
    EXPECT_EQ(28, g_chooser.request.size);
    EXPECT_EQ(513, g_chooser.request.version);
    EXPECT_EQ(24, g_chooser.request.constant24);
    EXPECT_EQ(3355443u, g_chooser.request.colour);
    EXPECT_EQ(swatch, g_chooser.request.control);
    const uint8_t entry37[] = {36, 36, 85}; // r 1, g 1, b 1 of the orthogonal levels
    EXPECT_EQ(0, std::memcmp(entry37, g_chooser.palette + 37 * 3, 3));
    // Byte 255 * 3 + 2 is the third byte of the last palette entry.
    EXPECT_EQ(255, g_chooser.palette[255 * 3 + 2]);
    EXPECT_EQ(0x123456, ReadSwatchColour(dialog_.get(), kOverflightScaleColour));

    // The page hears of the click, so its preview is repainted.
    MSG message;
    // PM_REMOVE takes the notification off the queue; its low word of wParam names the swatch's
    // control id.
    EXPECT_TRUE(PeekMessageA(&message, dialog_.get(), WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(kOverflightScaleColour, LOWORD(message.wParam));

    g_chooser.answer = 0xFF;
    // With result 0 the answer 0xFF is ignored and the swatch keeps 0x123456.
    g_chooser.result = 0;
    SendMessageA(swatch, WM_COMMAND, kSwatchChooseCommand, 0);
    EXPECT_EQ(0x123456, ReadSwatchColour(dialog_.get(), kOverflightScaleColour));
    g_hostRecord = nullptr;
}

// A colour is 0x00BBGGRR: whatever a host leaves in the top byte of its answer, the swatch
// keeps the colour alone.
TEST_F(EffectPages, SwatchKeepsOnlyTheColourOfAHostsAnswer)
{
    HostRecord host = ColourChoosingHost();
    g_hostRecord = &host;
    HWND swatch = dialog_.Control(kOverflightScaleColour);
    const struct {
        COLORREF answer;
        int kept;
    } cases[] = {{0x01123456, 0x123456}, {0xF5A0B0C0, 0xA0B0C0}, {0xFFFFFFFF, 0xFFFFFF}};
    for (const auto &c : cases) {
        g_chooser.answer = c.answer;
        g_chooser.result = 1;
        SendMessageA(swatch, WM_COMMAND, kSwatchChooseCommand, 0);
        EXPECT_EQ(c.kept, ReadSwatchColour(dialog_.get(), kOverflightScaleColour)) << c.answer;
    }
    MSG message;
    // Drains the notifications the three choices posted, so none is left in the dialog's queue.
    while (PeekMessageA(&message, dialog_.get(), WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
    }
    g_hostRecord = nullptr;
}

} // namespace
