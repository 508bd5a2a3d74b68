/*
 * Runs a modal box that edits one marker item held in a caller's text buffer. RunMarkerItemBox
 * packs the buffer and its size into an ItemBuffer on its own stack and passes its address as the
 * dialog's creation parameter. OnInit stores that address in the box's user data, where BufferOf
 * finds it later. OnInit fills the name and spin fields from the parsed item, and Confirm writes
 * them back as one line; HandleSettingsBox receives both, with the help topic.
 */
#include "ui/marker_item_box.h"

#include "foundation/plugin_instance.h"
#include "resources/resource_ids.h"
#include "ui/dialog_look.h"
#include "ui/marker_list.h"
#include "ui/page_values.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{

struct ItemBuffer {
    char *text;
    size_t size;
};

ItemBuffer &BufferOf(HWND box)
{
    // Valid only after OnInit has stored the pointer, and only while RunMarkerItemBox is still
    // waiting on the modal box.
    return *reinterpret_cast<ItemBuffer *>(GetWindowLongPtrA(box, DWLP_USER));
}

void OnInit(HWND box, LPARAM buffer)
{
    SetWindowLongPtrA(box, DWLP_USER, buffer);
    // Numbers missing from the item show as 0.
    const MarkerItem marker = ParseMarkerItem(BufferOf(box).text);
    // Typing is held to six characters. Text set from the item can be longer, but Confirm reads
    // back at most six.
    SendDlgItemMessageA(box, IDC_MARKER_NAME, EM_LIMITTEXT, kMarkerNameLength, 0);
    SetDlgItemTextA(box, IDC_MARKER_NAME, marker.name);
    SetUpSpinBox(box, IDC_MARKER_ROTATION);
    SetUpSpinBox(box, IDC_MARKER_OFFSET);
    SetDlgItemInt(box, IDC_MARKER_ROTATION, marker.rotation, TRUE);
    SetDlgItemInt(box, IDC_MARKER_OFFSET, marker.offset, TRUE);
    CentreOnScreen(box);
    SetFocus(GetDlgItem(box, IDOK));
}

// The comma separates an item's fields: a name keeps none of them.
void Confirm(HWND box)
{
    char typed[kMarkerNameLength + 1] = "";
    GetDlgItemTextA(box, IDC_MARKER_NAME, typed, sizeof typed);
    std::string name = typed;
    name.erase(std::remove(name.begin(), name.end(), ','), name.end());
    const ItemBuffer &buffer = BufferOf(box);
    // For example, a name "NORTH", rotation 45 and offset 80 give "NORTH,45,80". snprintf cuts the
    // line to size - 1 characters.
    std::snprintf(buffer.text, buffer.size, "%s,%d,%d", name.c_str(),
                  ReadSpinValue(box, IDC_MARKER_ROTATION), ReadSpinValue(box, IDC_MARKER_OFFSET));
    // RunMarkerItemBox treats only the result 1 as a confirmed edit.
    EndDialog(box, 1);
}

const char *HelpTopic(HWND)
{
    return "RADAR";
}

INT_PTR CALLBACK MarkerItemProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam)
{
    return HandleSettingsBox(box, message, wParam, lParam, OnInit, Confirm, HelpTopic);
}

} // namespace

int RunMarkerItemBox(HWND owner, char *item, size_t size)
{
    ItemBuffer buffer = {item, size};
    // The box is modal, so the ItemBuffer on this frame outlives it. Cancel or a failure to create
    // the box (-1) both give 0.
    return DialogBoxParamA(g_module, "EDITMARKERLISTBOX", owner, MarkerItemProc,
                           reinterpret_cast<LPARAM>(&buffer)) == 1;
}
