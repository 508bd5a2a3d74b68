/*
 * Creates, fills, reads and shows the dialog's page controls, all driven by tables of ControlRow.
 * CreatePages creates the rows flagged kCreateAtStart as hidden windows. Some of these get a new
 * window procedure, and number rows get a spin box beside them. WriteValues copies each row's
 * stored value into its control, and ReadValues copies the controls back into the stored values.
 * ShowPage hides every page control and then shows the ids in one zero-terminated list. Each of
 * these calls builds its own ChildrenById index once, and RouteCommand and RouteOwnerDraw pass
 * messages to the handler of the first kControlTable row with the matching id.
 */
#include "ui/effect_pages.h"

#include "config/setting_entry.h"
#include "foundation/plugin_instance.h"
#include "ui/page_values.h"

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// The dialog's own children by id, listed once. GetDlgItem walks the whole child list for
// every lookup, which over some 570 page windows made writing and reading the values
// quadratic. Like GetDlgItem, the first child in the list with an id wins.
class ChildrenById
{
public:
    // All children are walked once. Every one goes into all_, but only ids from 0 to 0xFFFF are
    // indexed. byId_ grows to the largest such id plus one and leaves null holes, so children with
    // ids 5 then 2 give a six-slot vector with slots 2 and 5 filled.
    explicit ChildrenById(HWND dialog)
    {
        for (HWND child = GetWindow(dialog, GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT)) {
            const LONG_PTR id = GetWindowLongPtrA(child, GWLP_ID);
            all_.push_back(child);
            if (id < 0 || id >= kLimit)
                continue;
            if (static_cast<size_t>(id) >= byId_.size())
                byId_.resize(id + 1);
            if (!byId_[id])
                byId_[id] = child;
        }
    }

    // An id past the end gives null, which callers use to skip rows whose control does not exist.
    HWND operator[](uint32_t id) const { return id < byId_.size() ? byId_[id] : nullptr; }

    // Every child, in list order.
    const std::vector<HWND> &All() const { return all_; }

private:
    static constexpr LONG_PTR kLimit = 0x10000; // control ids are 16-bit
    std::vector<HWND> all_;
    std::vector<HWND> byId_;
};

int32_t &IntegerOf(const ControlRow &row)
{
    // row.value points at an int32_t for integer rows and at a char buffer for text rows. Callers
    // pick the reading from the row's kind and flags.
    return *static_cast<int32_t *>(row.value);
}
char *TextOf(const ControlRow &row)
{
    return static_cast<char *>(row.value);
}

void Refresh(HWND control, const ControlRow &row)
{
    // Only rows flagged kRefreshAfterWrite get WM_CONTROL_REFRESH, which carries row.number and
    // row.text as its parameters.
    if (row.refreshFlag & kRefreshAfterWrite)
        SendMessageA(control, WM_CONTROL_REFRESH, row.number, reinterpret_cast<LPARAM>(row.text));
}

void ShowNumber(HWND control, const char *format, int32_t value)
{
    char text[16];
    std::snprintf(text, sizeof(text), format, value);
    SetWindowTextA(control, text);
}

bool IsListBox(const ControlRow &row)
{
    return row.kind == kKindListBox;
}

// The list messages of combo boxes and list boxes, side by side.
struct ListMessages {
    UINT reset, add, select, selectString, current, textLength, text;
};
const ListMessages kComboMessages = {CB_RESETCONTENT, CB_ADDSTRING, CB_SETCURSEL,
                                     CB_SELECTSTRING, CB_GETCURSEL, CB_GETLBTEXTLEN,
                                     CB_GETLBTEXT};
const ListMessages kListBoxMessages = {LB_RESETCONTENT, LB_ADDSTRING, LB_SETCURSEL,
                                       LB_SELECTSTRING, LB_GETCURSEL, LB_GETTEXTLEN,
                                       LB_GETTEXT};

const ListMessages &MessagesOf(const ControlRow &row)
{
    return IsListBox(row) ? kListBoxMessages : kComboMessages;
}

// Items are separated by ";"; empty items are skipped and each is cut to 260 characters.
void AddItems(HWND list, const ListMessages &messages, const char *items)
{
    // Runs of ";" are skipped together. For example, "a;;b;" adds "a", then skips ";;", adds "b",
    // skips ";" and stops at the terminator.
    for (const char *item = items; *item;) {
        const size_t length = std::strcspn(item, ";");
        if (length) {
            // The cut leaves room for a terminator in a kSettingTextSize buffer.
            const std::string text(item,
                                   length < kSettingTextSize - 1 ? length : kSettingTextSize - 1);
            SendMessageA(list, messages.add, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
        item += length;
        while (*item == ';')
            item++;
    }
}

bool ValueIsText(const ControlRow &row)
{
    // The value counts as text only when both flags are set; otherwise a list row's value is
    // handled as an integer index.
    return (row.valueFlags & kValueText) && (row.createFlags & kCreateTextValue);
}

void WriteList(HWND dialog, HWND list, const ControlRow &row)
{
    const ListMessages &messages = MessagesOf(row);
    // initialise runs, and its refresh is sent, before the items below are reset and refilled.
    if ((row.valueFlags & kValueInitialise) && row.initialise) {
        row.initialise(dialog, row.id);
        Refresh(list, row);
    }
    if ((row.valueFlags & kValueItems) && row.text) {
        SendMessageA(list, messages.reset, 0, 0);
        AddItems(list, messages, row.text);
        // A wParam of -1 searches from the first item, and the select-string messages pick the
        // first item that starts with the text, ignoring case.
        if (row.value && ValueIsText(row))
            SendMessageA(list, messages.selectString, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>(TextOf(row)));
        else if (row.value)
            SendMessageA(list, messages.select, IntegerOf(row), 0);
        Refresh(list, row);
    }
}

void WriteNumber(const ChildrenById &children, HWND field, const ControlRow &row)
{
    if (row.valueFlags & kValueInteger)
        SetUpSpin(children[SpinBoxId(row.id)]);
    if (row.value) {
        // Setting the spin position has written its default into the field, which is
        // mostly the value itself: an edit control measures and lays out its text anew each
        // time it is set, so the same text is not set twice.
        char shown[16], value[16];
        GetWindowTextA(field, shown, sizeof(shown));
        std::snprintf(value, sizeof(value), "%u", IntegerOf(row));
        if (std::strcmp(shown, value) != 0)
            SetWindowTextA(field, value);
        Refresh(field, row);
    }
}

void WriteValue(HWND dialog, const ChildrenById &children, HWND control, const ControlRow &row)
{
    switch (row.kind) {
    case kKindChoice:
    case kKindListBox:
        WriteList(dialog, control, row);
        break;
    case kKindCheck:
        if (row.value) {
            SendMessageA(control, BM_SETCHECK, IntegerOf(row), 0);
            Refresh(control, row);
        }
        break;
    case kKindNumber:
        WriteNumber(children, control, row);
        break;
    case kKindText:
        if (row.valueFlags & kValueInteger)
            SendMessageA(control, EM_LIMITTEXT, row.number, 0);
        if ((row.createFlags & kCreateTextValue) && row.value) {
            SetWindowTextA(control, TextOf(row));
            Refresh(control, row);
        }
        break;
    case kKindCustom:
        if ((row.valueFlags & kValueInitialise) && row.value) {
            // The write flags of custom rows differ from the read flags: kValueInitialise writes
            // the value as a decimal number and kValueItems writes it as text, while ReadValue
            // parses by kValueInteger and kValueText.
            ShowNumber(control, "%d", IntegerOf(row));
            Refresh(control, row);
        }
        if ((row.valueFlags & kValueItems) && row.value) {
            SetWindowTextA(control, TextOf(row));
            Refresh(control, row);
        }
        break;
    case kKindScrollBar:
        if ((row.valueFlags & kValueInitialise) && row.value)
            SetScrollPos(control, SB_CTL, IntegerOf(row), TRUE);
        break;
    }
}

void ReadListText(HWND list, const ControlRow &row)
{
    const ListMessages &messages = MessagesOf(row);
    const LRESULT selection = SendMessageA(list, messages.current, 0, 0);
    // With no selection, the get-selection messages return -1, and the stored text keeps its
    // previous contents.
    if (selection < 0)
        return;
    const LRESULT length = SendMessageA(list, messages.textLength, selection, 0);
    if (length < 0)
        return;
    // The buffer has one byte beyond the reported length for the terminator that the list writes.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessageA(list, messages.text, selection, reinterpret_cast<LPARAM>(&text[0]));
    // row.number is the stored text's limit.
    StoreSettingText(TextOf(row), text.c_str(), row.number);
}

void ReadWindowText(HWND control, const ControlRow &row, size_t limit)
{
    char text[kSettingTextSize];
    // The window text is cut to kSettingTextSize - 1 characters before StoreSettingText applies
    // the row's own limit.
    GetWindowTextA(control, text, sizeof(text));
    StoreSettingText(TextOf(row), text, limit);
}

void ReadValue(HWND dialog, HWND control, const ControlRow &row)
{
    switch (row.kind) {
    case kKindChoice:
    case kKindListBox:
        if (row.valueFlags & kValueInteger)
            IntegerOf(row) =
                static_cast<int32_t>(SendMessageA(control, MessagesOf(row).current, 0, 0));
        if (ValueIsText(row))
            ReadListText(control, row);
        break;
    case kKindCheck:
        IntegerOf(row) = static_cast<int32_t>(SendMessageA(control, BM_GETCHECK, 0, 0));
        break;
    case kKindNumber:
        // Number rows are read through their spin box's position, not by parsing the field's text.
        IntegerOf(row) = ReadSpinValue(dialog, row.id);
        break;
    case kKindText:
        if (row.createFlags & kCreateTextValue)
            ReadWindowText(control, row, row.number);
        break;
    case kKindCustom:
        if (row.valueFlags & kValueInteger) {
            char text[32] = "";
            GetWindowTextA(control, text, sizeof(text));
            // strtol gives 0 for text that does not start with digits.
            IntegerOf(row) = static_cast<int32_t>(std::strtol(text, nullptr, 10));
        }
        if (row.valueFlags & kValueText)
            ReadWindowText(control, row, kSettingTextSize - 1);
        break;
    case kKindScrollBar:
        IntegerOf(row) = GetScrollPos(control, SB_CTL);
        break;
    }
}

void CreateSpinBox(HWND dialog, const ControlRow &row)
{
    // UDS_AUTOBUDDY takes the window created just before as the buddy, so this must run straight
    // after the field itself is created. The spin box is 12 wide, has the field's height and is
    // created hidden like the field.
    CreateWindowExA(
        0, UPDOWN_CLASSA, row.text, WS_CHILD | UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_NOTHOUSANDS,
        row.x + row.width, row.y, 12, row.height, dialog,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(SpinBoxId(row.id))), g_module, nullptr);
}

void CreateControl(HWND dialog, const ControlRow &row)
{
    HWND control =
        CreateWindowExA(row.exStyle, row.className, row.caption, row.style & ~WS_VISIBLE, row.x,
                        row.y, row.width, row.height, dialog,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(row.id)), g_module, nullptr);
    if (!control)
        return;
    if ((row.createFlags & kCreateSubclass) && row.windowProc) {
        // The new window procedure is installed first, so it is the one that receives
        // WM_CONTROL_INITIALISE with row.number and row.text.
        SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(row.windowProc));
        SendMessageA(control, WM_CONTROL_INITIALISE, row.number,
                     reinterpret_cast<LPARAM>(row.text));
    }
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(g_pageFont), FALSE);
    if (row.kind == kKindNumber)
        CreateSpinBox(dialog, row);
}

bool IsPageId(int id)
{
    // Spin box ids are page ids shifted by kSpinIdOffset, so both a field and its spin box count
    // as page controls and are hidden together.
    const int pageId = id >= static_cast<int>(kSpinIdOffset) ? id - kSpinIdOffset : id;
    return pageId >= static_cast<int>(kFirstPageId) && pageId <= static_cast<int>(kLastPageId);
}


} // namespace

void CreatePages(HWND dialog, const ControlRow *rows, size_t count)
{
    // The up-down class is registered before any spin box is created.
    const INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&classes);
    for (size_t i = 0; i < count; i++)
        if (rows[i].createFlags & kCreateAtStart)
            CreateControl(dialog, rows[i]);
}

void WriteValues(HWND dialog, const ControlRow *rows, size_t count)
{
    // The index is built again on each call, so controls created since the last call are found.
    const ChildrenById children(dialog);
    for (size_t i = 0; i < count; i++)
        if (HWND control = children[rows[i].id])
            WriteValue(dialog, children, control, rows[i]);
}

void ReadValues(HWND dialog, const ControlRow *rows, size_t count)
{
    const ChildrenById children(dialog);
    for (size_t i = 0; i < count; i++)
        if (HWND control = children[rows[i].id]; control && rows[i].value)
            ReadValue(dialog, control, rows[i]);
}

void ShowPage(HWND dialog, const uint32_t *pageControls)
{
    const ChildrenById children(dialog);
    // Every page control is hidden first, so only the listed ids end up visible.
    for (HWND child : children.All())
        if (IsPageId(GetDlgCtrlID(child)))
            ShowWindow(child, SW_HIDE);
    // The list ends at a zero id, so a control with id 0 can never be listed.
    for (const uint32_t *id = pageControls; *id; id++)
        if (HWND control = children[*id])
            ShowWindow(control, SW_SHOW);
}

int RouteCommand(HWND dialog, WPARAM wParam, LPARAM lParam)
{
    // The scan is linear, and the first row with this id and a handler wins. When no row matches,
    // the result is 1.
    for (size_t i = 0; i < kControlRowCount; i++) {
        const ControlRow &row = kControlTable[i];
        if (row.id == LOWORD(wParam) && row.onMessage)
            return row.onMessage(dialog, WM_COMMAND, wParam, lParam);
    }
    return 1;
}

int RouteOwnerDraw(HWND dialog, WPARAM wParam, const DRAWITEMSTRUCT *item)
{
    for (size_t i = 0; i < kControlRowCount; i++) {
        const ControlRow &row = kControlTable[i];
        // Only rows flagged kDrawByHandler get the draw message. When no row matches, the result
        // is 0.
        if ((row.drawFlag & kDrawByHandler) && row.onMessage && row.id == item->CtlID)
            return row.onMessage(dialog, WM_DRAWITEM, wParam, reinterpret_cast<LPARAM>(item));
    }
    return 0;
}
