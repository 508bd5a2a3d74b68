/*
 * Drives the Advanced box through scripted runs of the main dialog. The tests check how its OK,
 * Cancel and Help buttons reach the settings, the configuration file and the host, and that a font
 * chosen there changes the radar's preview and build. The fixture snapshots the settings, gives
 * each test a scratch configuration folder, records and answers message boxes, and supplies a
 * RecordingHost whose record the dialog runs on. Script steps that wait for the box return false
 * while it is absent and true once they have acted.
 */
#include "ui/advanced_box.h"

#include "config/settings.h"
#include "driver/effect_registry.h"
#include "foundation/global_block.h"
#include "resources/resource_ids.h"

#include "config/scratch_folder.h"
#include "config/settings_snapshot.h"
#include "support/message_box_recorder.h"
#include "support/recording_host.h"
#include "ui/scripted_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// The box opened from the main dialog's "Advanced" button; the script's steps work in it.
class AdvancedBox : public ::testing::Test
{
protected:
    // Finds a top-level dialog-class window captioned "Advanced", or null.
    static HWND Box() { return FindWindowA("#32770", "Advanced"); }
    // Reads at most 299 characters from a control.
    static std::string Text(HWND box, int id)
    {
        char text[300] = "";
        GetDlgItemTextA(box, id, text, sizeof text);
        return text;
    }
    // Gives "(none)" when the font list has no current selection, which CB_GETCURSEL reports as a
    // negative value.
    static std::string Selection(HWND box)
    {
        HWND fonts = GetDlgItem(box, IDC_ADVANCED_FONT);
        const LRESULT selection = SendMessageA(fonts, CB_GETCURSEL, 0, 0);
        if (selection < 0)
            return "(none)";
        char name[300] = "";
        SendMessageA(fonts, CB_GETLBTEXT, selection, reinterpret_cast<LPARAM>(name));
        return name;
    }
    // Opens the box, runs the step in it once it is there, then closes the main dialog.
    void RunInBox(const std::function<void(HWND box)> &inBox)
    {
        // Four steps: wait for the pages, press Advanced with PressLater, and run inBox once the
        // box exists. Once the box has gone, the last step closes the main dialog with its cancel
        // button.
        ScriptedDialog::Run(&host_.record, {ScriptedDialog::PagesBuilt,
                                            [](HWND dialog) {
                                                ScriptedDialog::PressLater(dialog, IDC_ADVANCED);
                                                return true;
                                            },
                                            [&](HWND) {
                                                HWND box = Box();
                                                if (!box)
                                                    return false;
                                                inBox(box);
                                                return true;
                                            },
                                            [](HWND dialog) {
                                                if (Box())
                                                    return false;
                                                ScriptedDialog::Press(dialog, IDC_CANCEL);
                                                return true;
                                            }});
    }

    // Members are built in this order and destroyed in reverse, so the host and the message
    // recorder go before the folder and the settings snapshot.
    SettingsSnapshot snapshot_;
    ScratchConfigurationFolder folder_;
    MessageBoxRecorder messages_;
    RecordingHost host_;
};

// "OK" holds numbers to their spin bounds and keeps a font that is not installed here; the
// names kept for the font list are freed with the box; the file gets the values when the
// main dialog closes, though it closes with "Cancel".
TEST_F(AdvancedBox, OkClampsNumbersAndKeepsAnUnknownFont)
{
    // A name that matches no installed family, so the test can show OK keeps it anyway.
    std::strcpy(settings::AdvancedInstrumentFontName, "No Such Font Family");
    std::string pressure, left, selection;
    bool bold = false;
    std::vector<HGLOBAL> names;
    RunInBox([&](HWND box) {
        pressure = Text(box, IDC_ADVANCED_ALTIMETER_PRESSURE);
        left = Text(box, IDC_ADVANCED_LABEL_LEFT);
        bold = IsDlgButtonChecked(box, IDC_ADVANCED_FONT_BOLD) == BST_CHECKED;
        selection = Selection(box);
        HWND fonts = GetDlgItem(box, IDC_ADVANCED_FONT);
        // Each entry's item data is a global handle. They are gathered while the box is open so
        // the test can check, after it closes, that every one has been freed.
        for (LRESULT i = 0, n = SendMessageA(fonts, CB_GETCOUNT, 0, 0); i < n; i++)
            names.push_back(reinterpret_cast<HGLOBAL>(SendMessageA(fonts, CB_GETITEMDATA, i, 0)));
        // Out-of-range values: the pressure of 500 must come back as 400 and the font size of 2 as
        // 4.
        SetDlgItemTextA(box, IDC_ADVANCED_ALTIMETER_PRESSURE, "500");
        SetDlgItemTextA(box, IDC_ADVANCED_RADAR_FONT_SIZE, "2");
        SetDlgItemTextA(box, IDC_ADVANCED_LABEL_LEFT, "L");
        CheckDlgButton(box, IDC_ADVANCED_FONT_BOLD, BST_UNCHECKED);
        ScriptedDialog::Press(box, IDOK);
    });
    // Values the box showed before the edits: a pressure of 299, the left label, a ticked bold box
    // and no selection for the unknown font.
    EXPECT_EQ("299", pressure);
    EXPECT_EQ("LEFT", left);
    EXPECT_TRUE(bold);
    EXPECT_EQ("(none)", selection);
    ASSERT_FALSE(names.empty()) << "the screen's font families";
    // GlobalFlags giving GMEM_INVALID_HANDLE shows each handle was freed with the box.
    for (HGLOBAL name : names)
        EXPECT_EQ(static_cast<UINT>(GMEM_INVALID_HANDLE), GlobalFlags(name));

    EXPECT_EQ(400, settings::AdvancedAltimeterBarometricPressure);
    EXPECT_EQ(4, settings::AdvancedRadarMarkerFontSize);
    EXPECT_STREQ("L", settings::AdvancedLabelLeft);
    EXPECT_EQ(0, settings::AdvancedInstrumentFontBold);
    EXPECT_STREQ("No Such Font Family", settings::AdvancedInstrumentFontName);
    // The file is written when the main dialog closes, here through Cancel, yet it holds the
    // values OK accepted.
    const std::string stored = ReadTextFile(folder_.File("ZXFXPLG1.INI"));
    EXPECT_NE(std::string::npos, stored.find("AdvancedAltimeterBarometricPressure = 400"));
    // No message box was shown for the clamped values.
    EXPECT_TRUE(messages_.Texts().empty());
}

// The stored name picks the first family it begins, whatever its case; "OK" stores the
// family's own name.
TEST_F(AdvancedBox, StoredNameSelectsTheFamilyItBegins)
{
    // A lower-case prefix, which matches only where Tahoma is installed.
    std::strcpy(settings::AdvancedInstrumentFontName, "taho");
    std::string selection;
    RunInBox([&](HWND box) {
        selection = Selection(box);
        ScriptedDialog::Press(box, IDOK);
    });
    EXPECT_EQ("Tahoma", selection);
    EXPECT_STREQ("Tahoma", settings::AdvancedInstrumentFontName);
}

// Every setting's bytes, in table order.
std::vector<std::string> AllSettings()
{
    // Each setting's raw bytes, kSettingTextSize for text and four for numbers, so the comparison
    // also catches changes past a text's terminator.
    std::vector<std::string> values;
    for (size_t i = 0; i < kSettingsCount; i++) {
        const SettingEntry &entry = kSettingsTable[i];
        values.emplace_back(static_cast<const char *>(entry.value),
                            entry.kind == SettingKind::Text ? kSettingTextSize : sizeof(int32_t));
    }
    return values;
}

// "Cancel" stores nothing; "Help" asks for the box's topic.
TEST_F(AdvancedBox, CancelChangesNothingAndHelpAsksForItsTopic)
{
    const std::vector<std::string> before = AllSettings();
    RunInBox([&](HWND box) {
        // Help is pressed before any edit; the host logs the request with the box's topic.
        ScriptedDialog::Press(box, IDC_HELP_BUTTON);
        SetDlgItemTextA(box, IDC_ADVANCED_VU_RED_RANGE, "12");
        SetDlgItemTextA(box, IDC_ADVANCED_LABEL_MONO, "M");
        SendDlgItemMessageA(box, IDC_ADVANCED_FONT, CB_SETCURSEL, 0, 0);
        CheckDlgButton(box, IDC_ADVANCED_FONT_BOLD, BST_UNCHECKED);
        ScriptedDialog::Press(box, IDCANCEL);
    });
    // Every setting must match, byte for byte, what it held before the box opened.
    EXPECT_EQ(before, AllSettings());
    EXPECT_NE(host_.calls.end(),
              std::find(host_.calls.begin(), host_.calls.end(), "help:ZXFXPLG1.HTML#ADVANCED"));
}

// The radar's preview as the dialog's pages stand, as packed image bytes.
std::string RadarPreview(HWND dialog)
{
    // Asks effect 15's preview for the dialog's current pages. An empty string means the preview
    // failed; GlobalBlock frees the result image.
    EffectContext context = {};
    context.dialog = dialog;
    if (!kEffects[15].preview(&context))
        return std::string();
    GlobalBlock image(context.resultImage);
    GlobalLockGuard<const char> bytes(image.get());
    // Copies the whole block, so the test compares every byte of the packed image.
    return std::string(bytes.get(), GlobalSize(image.get()));
}

// A font chosen in the box shows in the next preview and build of the radar's labels.
TEST_F(AdvancedBox, TheRadarDrawsItsLabelsInTheChosenFont)
{
    std::string before, after;
    int frames = 0;
    ScriptedDialog::Run(&host_.record,
                        {ScriptedDialog::PagesBuilt,
                         [&](HWND dialog) {
                             // Selects entry 15 in the effect list, the same effect RadarPreview
                             // asks of kEffects.
                             ScriptedDialog::Choose(dialog, IDC_EFFECT_LIST, 15);
                             before = RadarPreview(dialog);
                             ScriptedDialog::PressLater(dialog, IDC_ADVANCED);
                             return true;
                         },
                         [](HWND) {
                             HWND box = Box();
                             if (!box)
                                 return false;
                             // A size of 40 and Tahoma, confirmed with OK.
                             SetDlgItemTextA(box, IDC_ADVANCED_RADAR_FONT_SIZE, "40");
                             SendDlgItemMessageA(box, IDC_ADVANCED_FONT, CB_SELECTSTRING,
                                                 static_cast<WPARAM>(-1),
                                                 reinterpret_cast<LPARAM>("Tahoma"));
                             ScriptedDialog::Press(box, IDOK);
                             return true;
                         },
                         [&](HWND dialog) {
                             if (Box())
                                 return false;
                             // Taken once the box is gone, after OK has stored the font.
                             after = RadarPreview(dialog);
                             ScriptedDialog::Press(dialog, IDC_BUILD);
                             frames = static_cast<int>(host_.frames.size());
                             return true;
                         }});
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before.size(), after.size());
    // Same image size but different bytes; the build must also have handed the host 60 frames.
    EXPECT_NE(before, after);
    EXPECT_STREQ("Tahoma", settings::AdvancedInstrumentFontName);
    EXPECT_EQ(60, frames);
}

} // namespace
