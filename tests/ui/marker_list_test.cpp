/*
 * Tests the radar page's marker list: how one text line becomes a marker item's name and numbers,
 * and how the page loads the list file, lets the user add, edit and delete items, and writes the
 * list back. The fixture gives each test a settings snapshot, a scratch configuration folder
 * holding the list file, a message box recorder and a host record. Tests write the file with
 * StoreList, run the real dialog through ScriptedDialog, collect list contents inside steps, and
 * check the stored file after the dialog has closed. Steps that open a modal box or menu post
 * their messages, so the step can return and the next step can work in the box or menu.
 */
#include "ui/marker_list.h"

#include "resources/page_ids.h"
#include "resources/resource_ids.h"

#include "config/scratch_folder.h"
#include "config/settings_snapshot.h"
#include "support/message_box_recorder.h"
#include "support/recording_host.h"
#include "ui/scripted_dialog.h"
#include "ui/shift_held.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using Strings = std::vector<std::string>;

TEST(MarkerItem, FieldsAreReadWithinTheirBounds)
{
    // Longer than the name field holds: the expected name keeps its first 260 characters, and the
    // numbers after the comma are still read.
    const std::string longName(300, 'A');
    // Each case gives the line, then the expected name, rotation, offset and count of numbers
    // read; a missing number reads as 0. "AB,x,5" reads none: a field that is not a number stops
    // the reading, so the 5 after it is not taken either.
    const struct {
        std::string text, name;
        int rotation, offset, numbers;
    } cases[] = {
        {"XJS912,330,80,220,52", "XJS912", 330, 80, 2}, // fields after the offset are ignored
        {",45,60", "", 45, 60, 2},                      // a marker without a label
        {longName + ",45,60", std::string(260, 'A'), 45, 60, 2},
        {"AB,7", "AB", 7, 0, 1},
        {"AB,x,5", "AB", 0, 0, 0},
        {"NOCOMMA", "NOCOMMA", 0, 0, 0},
    };
    for (const auto &c : cases) {
        const MarkerItem item = ParseMarkerItem(c.text.c_str());
        // The line is streamed after each check, so a failure names its case.
        EXPECT_EQ(c.name, item.name) << c.text;
        EXPECT_EQ(c.rotation, item.rotation) << c.text;
        EXPECT_EQ(c.offset, item.offset) << c.text;
        EXPECT_EQ(c.numbers, item.numbers) << c.text;
    }
}

// The radar page of the real dialog, with the marker list file in a scratch configuration
// folder.
class MarkerList : public ::testing::Test
{
protected:
    std::string StoredList() const
    {
        // Every carriage return is dropped, so expectations can use plain newlines whatever line
        // ends the file was written with.
        std::string text = ReadTextFile(folder_.File(kMarkerListFileName));
        text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
        return text;
    }
    void StoreList(const std::string &text) const
    {
        WriteTextFile(folder_.File(kMarkerListFileName), text);
    }

    static HWND List(HWND dialog) { return GetDlgItem(dialog, kRadarMarkerList); }
    // Reads each item in list order through MarkerListItem, taking the count once before the loop.
    static Strings Items(HWND dialog)
    {
        Strings items;
        for (int i = 0, n = static_cast<int>(SendMessageA(List(dialog), LB_GETCOUNT, 0, 0)); i < n;
             i++)
            items.push_back(MarkerListItem(List(dialog), i));
        return items;
    }
    static int IndexOf(HWND dialog, const char *item)
    {
        // A start index of -1 makes LB_FINDSTRINGEXACT search the whole list from the top; the
        // match ignores case.
        return static_cast<int>(SendMessageA(List(dialog), LB_FINDSTRINGEXACT,
                                             static_cast<WPARAM>(-1),
                                             reinterpret_cast<LPARAM>(item)));
    }
    // The middle of an item in the list's client area.
    static LPARAM PointOn(HWND dialog, int index)
    {
        RECT item = {};
        SendMessageA(List(dialog), LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item));
        // The click goes to the item's centre so it lands on the item whatever its height; an item
        // spanning x 0..100 and y 16..32 gives (50, 24).
        return MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    }
    // Found by dialog class and caption, so it is seen only while open; steps poll this to wait
    // for the box to open or to close.
    static HWND ItemBox() { return FindWindowA("#32770", "Edit Marker List Item"); }
    static std::string Text(HWND window, int id)
    {
        char text[300] = "";
        GetDlgItemTextA(window, id, text, sizeof text);
        return text;
    }
    static bool ShowRadar(HWND dialog)
    {
        // Chooses entry 15 of the effect list as a user would, so that page is shown. Returning
        // true lets the script move on at once.
        ScriptedDialog::Choose(dialog, IDC_EFFECT_LIST, 15);
        return true;
    }

    // Members are built in declaration order before each test and destroyed in reverse, so the
    // snapshot outlives the others.
    SettingsSnapshot snapshot_;
    ScratchConfigurationFolder folder_;
    // Records message boxes so a test can require that none was shown.
    MessageBoxRecorder messages_;
    // Its record is handed to the dialog as the host, and its calls list shows what the dialog
    // asked of the host, such as a help topic.
    RecordingHost host_;
};

// Items come from the file, sorted; the user adds, edits through the item box (name cut to
// six characters without commas, numbers held to their ranges) and deletes through the
// context menu; the list is written back when the dialog closes.
TEST_F(MarkerList, EditsRoundTripThroughTheFile)
{
    // A leading space, a CRLF ending and a blank line: three items still load, and the list shows
    // them sorted.
    StoreList(" BBB111,10,20\r\n\nAAA000,350,99,1,2\nccc,5\n");
    Strings loaded, boxFields, menu, afterEdit;
    bool focusOnOk = false;
    int selectedByRightButton = -1;
    ScriptedDialog::Run(
        &host_.record,
        {ScriptedDialog::PagesBuilt, ShowRadar,
         [&](HWND dialog) {
             loaded = Items(dialog);
             // Two adds give two identical NEW000,0,90 items; the duplicate is kept.
             SendMessageA(List(dialog), WM_COMMAND, kMarkerAddCommand, 0);
             SendMessageA(List(dialog), WM_COMMAND, kMarkerAddCommand, 0);
             // Posted, not sent: the double-click opens the modal item box, and a sent message
             // would not return until the box closed, so this step would never finish.
             PostMessageA(List(dialog), WM_LBUTTONDBLCLK, 0,
                          PointOn(dialog, IndexOf(dialog, "AAA000,350,99,1,2")));
             return true;
         },
         [&](HWND) {
             HWND box = ItemBox();
             // Returning false makes the script try this step again on the next tick, until the
             // box is open.
             if (!box)
                 return false;
             boxFields = {Text(box, IDC_MARKER_NAME), Text(box, IDC_MARKER_ROTATION),
                          Text(box, IDC_MARKER_OFFSET)};
             focusOnOk = GetFocus() == GetDlgItem(box, IDOK);
             // Six characters are taken first and commas dropped after, so "ZZ,Z99" becomes
             // "ZZZ99" rather than "ZZZ99L"; the rotation 400 is held to 359.
             SetDlgItemTextA(box, IDC_MARKER_NAME, "ZZ,Z99LONGER");
             SetDlgItemTextA(box, IDC_MARKER_ROTATION, "400");
             ScriptedDialog::Press(box, IDOK);
             return true;
         },
         [&](HWND dialog) {
             if (ItemBox())
                 return false;
             afterEdit = Items(dialog);
             // Right button down and up on ccc,5 select it and open the context menu, as the
             // selection read in the next step shows.
             const LPARAM point = PointOn(dialog, IndexOf(dialog, "ccc,5"));
             PostMessageA(List(dialog), WM_RBUTTONDOWN, MK_RBUTTON, point);
             PostMessageA(List(dialog), WM_RBUTTONUP, 0, point);
             return true;
         },
         [&](HWND dialog) {
             // #32768 is the class of a shown menu window; the step waits until one is visible.
             HWND popup = FindWindowA("#32768", nullptr);
             if (!popup || !IsWindowVisible(popup))
                 return false;
             HMENU shown = reinterpret_cast<HMENU>(SendMessageA(popup, MN_GETHMENU, 0, 0));
             for (int i = 0; i < GetMenuItemCount(shown); i++) {
                 char text[32] = "";
                 GetMenuStringA(shown, i, text, sizeof text, MF_BYPOSITION);
                 menu.push_back(text);
             }
             // Read while the menu is open: the right button has already made ccc,5, index 1 in
             // afterEdit, the selection.
             selectedByRightButton =
                 static_cast<int>(SendMessageA(List(dialog), LB_GETCURSEL, 0, 0));
             // Closes the menu without choosing, so the deletion below comes from the command
             // alone.
             EndMenu();
             return true;
         },
         [&](HWND dialog) {
             // Waits until no menu window is visible before deleting.
             if (FindWindowA("#32768", nullptr) && IsWindowVisible(FindWindowA("#32768", nullptr)))
                 return false;
             // Deletes the selected item, ccc,5.
             SendMessageA(List(dialog), WM_COMMAND, kMarkerDeleteCommand, 0);
             // Cancel still writes the list back, as the stored file below shows.
             ScriptedDialog::Press(dialog, IDC_CANCEL);
             return true;
         }});
    EXPECT_EQ((Strings{"AAA000,350,99,1,2", "BBB111,10,20", "ccc,5"}), loaded);
    EXPECT_EQ((Strings{"AAA000", "350", "99"}), boxFields);
    EXPECT_TRUE(focusOnOk);
    // Sorting ignores case: ccc,5 sits between BBB111 and NEW000, though lowercase letters come
    // after uppercase in byte order. The edited item moved from first place to last and lost its
    // extra numbers 1,2.
    EXPECT_EQ((Strings{"BBB111,10,20", "ccc,5", "NEW000,0,90", "NEW000,0,90", "ZZZ99,359,99"}),
              afterEdit);
    // The empty string is the separator between Edit and Delete.
    EXPECT_EQ((Strings{"&Add", "&Edit", "", "&Delete"}), menu);
    EXPECT_EQ(1, selectedByRightButton);
    EXPECT_EQ("BBB111,10,20\nNEW000,0,90\nNEW000,0,90\nZZZ99,359,99\n", StoredList());
    // No message box appears anywhere in this round trip.
    EXPECT_TRUE(messages_.Texts().empty());
}

// The file is read in pieces of at most 259 characters: a longer line gives several items.
TEST_F(MarkerList, ALineLongerThanAPieceGivesSeveralItems)
{
    // 306 characters on one line: a first piece of 259 L's, then the remaining 41 L's with the
    // numbers, each piece an item.
    StoreList(std::string(300, 'L') + ",10,20\nSHORT1,5,5\n");
    Strings loaded;
    // The list is filled when the pages are built, so this test never shows the radar page.
    ScriptedDialog::Run(&host_.record, {ScriptedDialog::PagesBuilt, [&](HWND dialog) {
                                            loaded = Items(dialog);
                                            ScriptedDialog::Press(dialog, IDC_CANCEL);
                                            return true;
                                        }});
    // Sorted by byte, so the expectation does not depend on the list box's own order.
    std::sort(loaded.begin(), loaded.end());
    EXPECT_EQ((Strings{std::string(41, 'L') + ",10,20", std::string(259, 'L'), "SHORT1,5,5"}),
              loaded);
}

// With Shift held while the page is set up the file is not read: the default markers show,
// and replace the file's at the end.
TEST_F(MarkerList, ShiftStartKeepsTheDefaultsAndWritesThemOver)
{
    // This item must not appear; the file ends up holding the seven defaults instead.
    StoreList("ONLY01,1,1\n");
    Strings shown;
    {
        // Shift stays down only for the dialog's run; the guard restores the keyboard state before
        // the file is checked.
        ShiftHeld shift;
        ScriptedDialog::Run(&host_.record, {ScriptedDialog::PagesBuilt, [&](HWND dialog) {
                                                shown = Items(dialog);
                                                ScriptedDialog::Press(dialog, IDC_CANCEL);
                                                return true;
                                            }});
    }
    const Strings defaults = {"AMC981,48,48",        "AZA010,217,88", "BOA210,97,88",
                              "MAX004,135,78",       "STI761,210,45", "XAO889,280,64",
                              "XJS912,330,80,220,52"};
    EXPECT_EQ(defaults, shown);
    EXPECT_EQ("AMC981,48,48\nAZA010,217,88\nBOA210,97,88\nMAX004,135,78\nSTI761,210,45\n"
              "XAO889,280,64\nXJS912,330,80,220,52\n",
              StoredList());
}

// A file that is there but cannot be read leaves the list as it is, and is not written over.
TEST_F(MarkerList, FileThatCannotBeReadIsKept)
{
    StoreList("KEEP01,1,1\n");
    // A share mode of 0 makes every other open of the file fail while this handle lives, so the
    // page's read fails even though the file exists.
    HANDLE locked = CreateFileA(folder_.File(kMarkerListFileName).c_str(), GENERIC_READ, 0, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, locked);
    size_t shown = 0;
    ScriptedDialog::Run(&host_.record, {ScriptedDialog::PagesBuilt, [&](HWND dialog) {
                                            shown = Items(dialog).size();
                                            // Closed before the dialog ends, so the file could be
                                            // written when it closes; the unchanged content then
                                            // shows that the page chose not to write it.
                                            CloseHandle(locked);
                                            ScriptedDialog::Press(dialog, IDC_CANCEL);
                                            return true;
                                        }});
    // Seven items are the default markers, which stay in the list when the file is not read.
    EXPECT_EQ(7u, shown);
    EXPECT_EQ("KEEP01,1,1\n", StoredList());
}

// The item box shows missing numbers as 0, asks for the radar's help topic, and Cancel
// leaves the item alone.
TEST_F(MarkerList, ItemBoxHelpAndCancel)
{
    // Only a name and a rotation: the box shows the missing offset as 0.
    StoreList("SHORT1,5\n");
    Strings fields, items;
    ScriptedDialog::Run(&host_.record,
                        {ScriptedDialog::PagesBuilt, ShowRadar,
                         [&](HWND dialog) {
                             PostMessageA(List(dialog), WM_LBUTTONDBLCLK, 0, PointOn(dialog, 0));
                             return true;
                         },
                         [&](HWND) {
                             HWND box = ItemBox();
                             if (!box)
                                 return false;
                             fields = {Text(box, IDC_MARKER_NAME), Text(box, IDC_MARKER_ROTATION),
                                       Text(box, IDC_MARKER_OFFSET)};
                             // The host records this press as the help request checked below.
                             ScriptedDialog::Press(box, IDC_HELP_BUTTON);
                             SetDlgItemTextA(box, IDC_MARKER_NAME, "OTHER1");
                             // Cancel discards the name typed just before, so the item stays
                             // SHORT1,5.
                             ScriptedDialog::Press(box, IDCANCEL);
                             return true;
                         },
                         [&](HWND dialog) {
                             if (ItemBox())
                                 return false;
                             items = Items(dialog);
                             ScriptedDialog::Press(dialog, IDC_CANCEL);
                             return true;
                         }});
    EXPECT_EQ((Strings{"SHORT1", "5", "0"}), fields);
    EXPECT_EQ(Strings{"SHORT1,5"}, items);
    EXPECT_NE(host_.calls.end(),
              std::find(host_.calls.begin(), host_.calls.end(), "help:ZXFXPLG1.HTML#RADAR"));
}

} // namespace
