/*
 * Drives the plug-in's main dialog through ScriptedDialog against a RecordingHost. Steps run once
 * the pages are built, and the test then checks the settings globals, the stored configuration
 * file and the message boxes that were recorded. The MainDialog fixture gives each test a settings
 * snapshot, a scratch configuration folder and a message-box recorder. Store writes a change to
 * the file and then restores the in-memory values, so the change reaches the dialog only through
 * the file. The Help tests skip the dialog and install a bare service function through
 * g_hostRecord.
 */
#include "config/config_file.h"
#include "config/settings.h"
#include "driver/effect_registry.h"
#include "resources/resource_ids.h"
#include "ui/about_box.h"
#include "ui/help.h"

#include "config/scratch_folder.h"
#include "config/settings_snapshot.h"
#include "support/message_box_recorder.h"
#include "support/recording_host.h"
#include "ui/scripted_dialog.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using Strings = std::vector<std::string>;

// Each test starts from the built-in settings in a scratch configuration folder, with the
// given values stored in the file as a user's earlier run would have left them.
class MainDialog : public ::testing::Test
{
protected:
    // The order matters. Restoring before writing would store the built-in values, and not
    // restoring would leave the change in memory, where the dialog would see it without reading
    // the file.
    void Store(void (*change)())
    {
        change();
        WriteSettings();
        snapshot_.Restore();
    }
    std::string StoredFile() const { return ReadTextFile(folder_.File("ZXFXPLG1.INI")); }

    SettingsSnapshot snapshot_;
    ScratchConfigurationFolder folder_;
    MessageBoxRecorder messages_;
};

bool Contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

std::string Text(HWND dialog, int id)
{
    char text[256] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

bool Enabled(HWND dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog, id));
}

// The global delay of 12 and effect 9 show that Build reads the page values back even though the
// build itself fails.
TEST_F(MainDialog, BuildStoresThePageValuesAndCloses)
{
    RecordingHost host;
    bool stayedOpen = false;
    const INT_PTR result =
        ScriptedDialog::Run(&host.record, {ScriptedDialog::PagesBuilt, [&](HWND dialog) {
                                               SetDlgItemTextA(dialog, IDC_DELAY, "12");
                                               ScriptedDialog::Choose(dialog, IDC_EFFECT_LIST, 9);
                                               stayedOpen = IsWindowVisible(
                                                   GetDlgItem(dialog, kEffects[9].pageControls[0]));
                                               // A sound file that cannot be read makes the meter's
                                               // build fail.
                                               SetDlgItemTextA(dialog, kVerticalVuSound,
                                                               "C:\\missing.wav");
                                               ScriptedDialog::Press(dialog, IDC_BUILD);
                                               return true;
                                           }});
    // Build closes the dialog with 1 even though the build failed.
    EXPECT_EQ(1, result);
    EXPECT_TRUE(stayedOpen) << "choosing an effect shows its page";
    EXPECT_EQ(12, settings::MainDelay);
    EXPECT_EQ(9, settings::MainEffect);
    // The meter's sound cannot be read: the build says so and stops before the host gets a
    // document.
    EXPECT_EQ(Strings{"This sound cannot be read."}, messages_.Texts());
    EXPECT_FALSE(host.taskCreated);
    EXPECT_TRUE(Contains(StoredFile(), "MainDelay = 12"));
}

TEST_F(MainDialog, TestAndCancelKeepThePageValuesButNotTheChoices)
{
    // Custom palette is stored on before the dialog opens.
    Store([] { settings::MainCustompalette = 1; });
    RecordingHost host;
    bool paletteListStartedDisabled = false, paletteListFollowsTheBox = false;
    bool stayedOpen = false;
    const INT_PTR result = ScriptedDialog::Run(
        &host.record, {ScriptedDialog::PagesBuilt, [&](HWND dialog) {
                           // Checked before and after the box is clicked: the palette list's
                           // enabled state follows the custom palette box.
                           paletteListStartedDisabled = !Enabled(dialog, IDC_PALETTE_LIST);
                           SendDlgItemMessageA(dialog, IDC_CUSTOM_PALETTE, BM_CLICK, 0, 0);
                           paletteListFollowsTheBox = Enabled(dialog, IDC_PALETTE_LIST);
                           SetDlgItemTextA(dialog, IDC_DELAY, "33");
                           ScriptedDialog::Choose(dialog, IDC_PALETTE_LIST, 2);
                           ScriptedDialog::Choose(dialog, IDC_EFFECT_LIST, 5);
                           // Test builds and leaves the dialog open; Cancel then closes it with 0.
                           ScriptedDialog::Press(dialog, IDC_TEST);
                           stayedOpen = IsWindow(dialog) && IsWindowVisible(dialog);
                           ScriptedDialog::Press(dialog, IDC_CANCEL);
                           return true;
                       }});
    EXPECT_EQ(0, result);
    EXPECT_TRUE(paletteListStartedDisabled);
    EXPECT_TRUE(paletteListFollowsTheBox);
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(messages_.Texts().empty());
    EXPECT_TRUE(host.taskCreated) << "the test build of the bar graph hands over its document";
    const std::string stored = StoredFile();
    // The typed delay of 33 is not stored, while the palette and effect choices made in the lists
    // are.
    EXPECT_TRUE(Contains(stored, "MainDelay = 1\r\n")) << stored;
    EXPECT_TRUE(Contains(stored, "MainCustompalette = 1"));
    EXPECT_TRUE(Contains(stored, "MainPalette = 2"));
    EXPECT_TRUE(Contains(stored, "MainEffect = 5"));
}

// What the host's flags leave of the output options.
TEST_F(MainDialog, HostFlagsDecideTheOptionsAndTheDelayUnit)
{
    // For each flag combination, gives the expected enabled state of the GIF-only and true-colour
    // options and the delay spin box's upper limit.
    struct Case {
        uint8_t flags;
        bool gifType, trueColour;
        int maximumDelay;
    } cases[] = {{0, false, false, 5000},
                 {kHostFlagGifType | kHostFlagTrueColour, true, true, 500}};
    for (const Case &c : cases) {
        // True colour is stored on every time, so the flag-0 case shows the dialog leaving it
        // unchecked.
        Store([] { settings::Truecolour = 1; }); // a host without true colour stores it off
        RecordingHost host(c.flags);
        // Each flag starts opposite to its expected value, so a step that never ran fails the
        // checks.
        bool transparent = !c.gifType, supercompress = !c.gifType, trueColour = !c.trueColour;
        bool trueColourChecked = !c.trueColour;
        int minimum = 0, maximum = 0;
        ScriptedDialog::Run(&host.record,
                            {ScriptedDialog::PagesBuilt, [&](HWND dialog) {
                                 transparent = Enabled(dialog, IDC_TRANSPARENT);
                                 supercompress = Enabled(dialog, IDC_SUPERCOMPRESS);
                                 trueColour = Enabled(dialog, IDC_TRUE_COLOUR);
                                 trueColourChecked = IsDlgButtonChecked(dialog, IDC_TRUE_COLOUR);
                                 // UDM_GETRANGE32 fills minimum and maximum through the two
                                 // pointers.
                                 SendDlgItemMessageA(dialog, IDC_DELAY_SPIN, UDM_GETRANGE32,
                                                     reinterpret_cast<WPARAM>(&minimum),
                                                     reinterpret_cast<LPARAM>(&maximum));
                                 ScriptedDialog::Press(dialog, IDC_CANCEL);
                                 return true;
                             }});
        EXPECT_EQ(c.gifType, transparent) << int(c.flags);
        EXPECT_EQ(c.gifType, supercompress);
        EXPECT_EQ(c.trueColour, trueColour);
        EXPECT_EQ(c.trueColour, trueColourChecked);
        EXPECT_EQ(1, minimum);
        EXPECT_EQ(c.maximumDelay, maximum);
    }
}

TEST_F(MainDialog, StoredEffectOutsideTheRegistryShowsTheFirstPageAndTheLogoRuns)
{
    // 25 is outside the effect list, so the selection is CB_ERR and the first effect's page is
    // shown.
    Store([] { settings::MainEffect = 25; });
    RecordingHost host;
    LRESULT selection = 0;
    bool firstPage = false;
    RECT logo = {};
    LONG_PTR logoState = 0;
    std::string frameSize = "?";
    ScriptedDialog::Run(
        &host.record,
        {ScriptedDialog::PagesBuilt, [&](HWND dialog) {
             selection = SendDlgItemMessageA(dialog, IDC_EFFECT_LIST, CB_GETCURSEL, 0, 0);
             firstPage = IsWindowVisible(GetDlgItem(dialog, kEffects[0].pageControls[0]));
             GetClientRect(GetDlgItem(dialog, IDC_LOGO), &logo);
             // The logo control's GWLP_USERDATA packs its state, and the fields are unpacked in
             // the checks below.
             logoState = GetWindowLongPtrA(GetDlgItem(dialog, IDC_LOGO), GWLP_USERDATA);
             UpdateWindow(dialog);
             frameSize = Text(dialog, IDC_FRAME_SIZE);
             ScriptedDialog::Press(dialog, IDC_CANCEL);
             return true;
         }});
    EXPECT_EQ(CB_ERR, selection);
    EXPECT_TRUE(firstPage);
    EXPECT_EQ(54, logo.right); // the 50 × 49 pictures and a 2-pixel edge
    EXPECT_EQ(53, logo.bottom);
    EXPECT_EQ(99, logoState & 0xFF);         // timer 99
    EXPECT_EQ(24, (logoState >> 16) & 0xFF); // a true-colour screen
    EXPECT_NE(0, logoState & (1 << 24));     // animating
    EXPECT_EQ("196 x 196", frameSize) << "the first page's preview";
}

TEST_F(MainDialog, WithoutAServiceCallbackNothingCanBeBuilt)
{
    // A record with flags but no service function; the empty script means no step runs.
    HostRecord record = {};
    record.flags = kHostFlagGifType | kHostFlagTrueColour;
    const INT_PTR result = ScriptedDialog::Run(&record, {});
    EXPECT_EQ(0, result);
    EXPECT_EQ(Strings{"Internal error"}, messages_.Texts());
}

TEST_F(MainDialog, HelpRefusedKeepsTheDialogAndAboutShowsTheVersion)
{
    RecordingHost host;
    // The host refuses help, but only one failure message results even though help is asked for
    // twice below.
    host.Refuse(HOST_SHOW_HELP, 0);
    bool stayedOpen = false;
    std::string heading, text;
    LOGFONTA font = {};
    const INT_PTR result = ScriptedDialog::Run(
        &host.record, {ScriptedDialog::PagesBuilt,
                       [&](HWND dialog) {
                           ScriptedDialog::Press(dialog, IDC_HELP_BUTTON);
                           stayedOpen = IsWindowVisible(dialog);
                           // The About button is pressed for later, and the next step polls for
                           // the About window.
                           ScriptedDialog::PressLater(dialog, IDC_ABOUT);
                           return true;
                       },
                       [&](HWND) {
                           // "#32770" is the system dialog class; the step returns false until the
                           // box appears.
                           HWND about = FindWindowA("#32770", "About");
                           if (!about)
                               return false;
                           heading = Text(about, IDC_ABOUT_HEADING);
                           text = Text(about, IDC_ABOUT_TEXT);
                           GetObjectA(reinterpret_cast<HFONT>(SendDlgItemMessageA(
                                          about, IDC_ABOUT_HEADING, WM_GETFONT, 0, 0)),
                                      sizeof font, &font);
                           // The About box's own help asks for the ABOUT topic.
                           ScriptedDialog::Press(about, IDC_HELP_BUTTON);
                           ScriptedDialog::Press(about, IDOK);
                           return true;
                       },
                       [&](HWND dialog) {
                           // Waits until the About box has closed before cancelling the main
                           // dialog.
                           if (FindWindowA("#32770", "About"))
                               return false;
                           ScriptedDialog::Press(dialog, IDC_CANCEL);
                           return true;
                       }});
    EXPECT_EQ(0, result);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(Strings{kHelpFailedMessage}, messages_.Texts());
    // The main dialog's help and the About box's, each at its topic of the help document.
    Strings helpAsked;
    // The recording host logs each help request as "help:" followed by the path it was given.
    for (const std::string &call : host.calls)
        if (call.compare(0, 5, "help:") == 0)
            helpAsked.push_back(call);
    // The topic follows the document name after a '#'.
    EXPECT_EQ((Strings{"help:ZXFXPLG1.HTML#TEXT", "help:ZXFXPLG1.HTML#ABOUT"}), helpAsked);
    EXPECT_EQ("Zentrix #1 Plugin", heading);
    EXPECT_EQ(0u, text.find("Version 2.0a (patch 15)\r\n")) << text;
    EXPECT_STREQ("Times New Roman", font.lfFaceName);
    EXPECT_EQ(28, font.lfHeight);
    EXPECT_EQ(700, font.lfWeight);
}

// Help asks the host for the document at the topic; a host that cannot show it, or no host,
// gets the message.
std::string g_helpAsked;
// Records the string of every help request. It succeeds (returns 1) for any help request except
// the bare document name, and returns 0 for every other operation.
int __cdecl HelpService(void *, int operation, int, void *data)
{
    if (operation == HOST_SHOW_HELP)
        g_helpAsked = static_cast<const char *>(data);
    return operation == HOST_SHOW_HELP && g_helpAsked != "ZXFXPLG1.HTML";
}

TEST(Help, AsksTheHostForTheDocumentAtTheTopic)
{
    MessageBoxRecorder messages;
    HostRecord record = {};
    record.service = HelpService;
    g_hostRecord = &record;
    // ShowHelp returns 1 in every case here, including those that end in the failure message.
    EXPECT_EQ(1, ShowHelp(nullptr, "ADVANCED"));
    EXPECT_EQ("ZXFXPLG1.HTML#ADVANCED", g_helpAsked);
    EXPECT_TRUE(messages.Texts().empty());
    // With no topic the bare document name is asked for, which this service refuses, giving the
    // first message.
    EXPECT_EQ(1, ShowHelp(nullptr, nullptr)); // this host refuses the bare document
    EXPECT_EQ("ZXFXPLG1.HTML", g_helpAsked);
    // With no service function and then with no host record, each call shows the message again:
    // three in all.
    record.service = nullptr;
    EXPECT_EQ(1, ShowHelp(nullptr, "TEXT"));
    g_hostRecord = nullptr;
    EXPECT_EQ(1, ShowHelp(nullptr, "TEXT"));
    EXPECT_EQ(Strings(3, kHelpFailedMessage), messages.Texts());
}

} // namespace
