#include "ui/marker_list.h"

#include "config/config_folders.h"
#include "config/file_replacement.h"
#include "foundation/global_block.h"
#include "resources/resource_ids.h"
#include "ui/control_row.h"
#include "ui/custom_control.h"
#include "ui/marker_item_box.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

const char kMarkerListFileName[] = "ZXFXLST1_345.TXT";
const char kNewMarkerItem[] = "NEW000,0,90";

namespace
{

// The list's window data: where the right button was last released (or the list last
// double-clicked), the item under it, and whether the file must be left as it is.
struct MarkerListState {
    int32_t x, y;
    int32_t item;     // -1 when none
    int32_t keepFile; // the file is there but could not be read: writing would lose it
};

// The file is read in pieces of at most 259 characters: a longer line gives several items.
constexpr int kLinePiece = 260;

int ItemCount(HWND list)
{
    return static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
}

void RepaintPreview(HWND list)
{
    InvalidateRect(GetDlgItem(GetParent(list), IDC_PREVIEW), nullptr, FALSE);
}

// The item under a point of the list's client area, or -1.
int ItemAt(HWND list, POINT point)
{
    if (ItemCount(list) <= 0)
        return -1;
    const LRESULT hit = SendMessageA(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
    return HIWORD(hit) ? -1 : LOWORD(hit);
}

void Remember(HWND list, POINT point, int item)
{
    GlobalLockGuard<MarkerListState> state(ControlStateBlock(list));
    if (state) {
        state->x = point.x;
        state->y = point.y;
        state->item = item;
    }
}

int RememberedItem(HWND list)
{
    GlobalLockGuard<MarkerListState> state(ControlStateBlock(list));
    return state && state->item < ItemCount(list) ? state->item : -1;
}

void SetKeepFile(HWND list)
{
    GlobalLockGuard<MarkerListState> state(ControlStateBlock(list));
    if (state)
        state->keepFile = 1;
}

bool KeepFile(HWND list)
{
    GlobalLockGuard<MarkerListState> state(ControlStateBlock(list));
    return state && state->keepFile;
}

void SetUp(HWND list)
{
    AttachControlState(list, sizeof(MarkerListState));
    Remember(list, {0, 0}, -1);
    InvalidateRect(list, nullptr, FALSE);
}

// The items of the file replace the list's, unless Shift is held while the page is set up.
// The list changes only once the whole file has been read.
void Load(HWND list)
{
    if (GetKeyState(VK_SHIFT) & 0x8000)
        return;
    const std::string path = MarkerListPath();
    if (path.empty())
        return;
    FILE *file = std::fopen(path.c_str(), "rt");
    if (!file) {
        // A file that is there but cannot be read is not written over when the list closes:
        // the markers in it are the user's.
        if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES)
            SetKeepFile(list);
        return;
    }
    std::vector<std::string> items;
    char piece[kLinePiece];
    while (std::fgets(piece, sizeof piece, file)) {
        const char *text = piece;
        while (*text && static_cast<unsigned char>(*text) <= 32)
            text++;
        const std::string item(text, std::strcspn(text, "\r\n"));
        if (!item.empty()) // an empty item would be neither drawn nor saved
            items.push_back(item);
    }
    const bool readThrough = !std::ferror(file);
    std::fclose(file);
    if (!readThrough) {
        SetKeepFile(list);
        return;
    }
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const std::string &item : items)
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
}

void Save(HWND list)
{
    const std::string path = MarkerListPath();
    if (path.empty() || KeepFile(list))
        return;
    std::vector<std::string> items;
    for (int i = 0, count = ItemCount(list); i < count; i++)
        if (std::string text = MarkerListItem(list, i); !text.empty())
            items.push_back(text);
    // A file that cannot be made is not written, without a message.
    ReplaceFileWith(path, [&items](FILE *file) {
        for (const std::string &item : items)
            if (std::fprintf(file, "%s\n", item.c_str()) < 0)
                return false;
        return true;
    });
}

void ShowMenu(HWND list, POINT point)
{
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return;
    AppendMenuA(menu, MF_STRING, kMarkerAddCommand, "&Add");
    if (ItemCount(list) > 0) {
        AppendMenuA(menu, MF_STRING, kMarkerEditCommand, "&Edit");
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(menu, MF_STRING, kMarkerDeleteCommand, "&Delete");
    }
    ClientToScreen(list, &point);
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, point.x, point.y, 0, list,
                   nullptr);
    DestroyMenu(menu);
}

void Add(HWND list)
{
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kNewMarkerItem));
    RepaintPreview(list);
}

void Edit(HWND list)
{
    const int item = RememberedItem(list);
    if (item < 0)
        return;
    char text[kMarkerItemSize];
    lstrcpynA(text, MarkerListItem(list, item).c_str(), sizeof text);
    if (!RunMarkerItemBox(GetParent(list), text, sizeof text))
        return;
    SendMessageA(list, LB_DELETESTRING, item, 0);
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    Remember(list, {0, 0}, -1); // the list is sorted: the edited item may stand elsewhere now
    RepaintPreview(list);
}

void Delete(HWND list)
{
    const int item = RememberedItem(list);
    if (item < 0)
        return;
    SendMessageA(list, LB_DELETESTRING, item, 0);
    SendMessageA(list, LB_SETTOPINDEX, 0, 0);
    Remember(list, {0, 0}, -1);
    RepaintPreview(list);
}

POINT PointOf(LPARAM lParam)
{
    return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

} // namespace

std::string MarkerListItem(HWND list, int index)
{
    const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, index, 0);
    if (length <= 0)
        return std::string();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const LRESULT copied =
        SendMessageA(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(&text[0]));
    text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
    return text;
}

MarkerItem ParseMarkerItem(const char *text)
{
    MarkerItem item = {};
    const size_t length = std::strcspn(text, ",");
    const size_t kept = std::min(length, sizeof item.name - 1);
    std::memcpy(item.name, text, kept);
    if (text[length] == ',') {
        const int read = std::sscanf(text + length + 1, "%d,%d", &item.rotation, &item.offset);
        item.numbers = read > 0 ? read : 0;
    }
    return item;
}

std::string MarkerListPath()
{
    return ConfigurationPath(kMarkerListFileName);
}

LRESULT CALLBACK MarkerListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CONTROL_INITIALISE:
        SetUp(list);
        return 0;
    case WM_CONTROL_REFRESH:
        Load(list);
        return 0;
    case WM_RBUTTONDOWN:
        if (const int item = ItemAt(list, PointOf(lParam)); item >= 0)
            SendMessageA(list, LB_SETCURSEL, item, 0);
        return 0;
    case WM_RBUTTONUP: {
        const POINT point = PointOf(lParam);
        Remember(list, point, ItemAt(list, point));
        RECT client;
        GetClientRect(list, &client);
        if (PtInRect(&client, point))
            ShowMenu(list, point);
        return 0;
    }
    case WM_LBUTTONDBLCLK: {
        const LRESULT answer = CallWindowProcA(ListBoxClassProc(), list, message, wParam, lParam);
        const POINT point = PointOf(lParam);
        Remember(list, point, ItemAt(list, point));
        PostMessageA(list, WM_COMMAND, kMarkerEditCommand, 0);
        return answer;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kMarkerAddCommand:
            Add(list);
            return 0;
        case kMarkerEditCommand:
            Edit(list);
            return 0;
        case kMarkerDeleteCommand:
            Delete(list);
            return 0;
        }
        break;
    case WM_DESTROY:
        Save(list);
        FreeControlState(list);
        break;
    }
    return CallWindowProcA(ListBoxClassProc(), list, message, wParam, lParam);
}
