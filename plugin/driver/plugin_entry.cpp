/*
 * Implements the host's two entry points. FillPluginInfo clears a record whose size the host put
 * in its first field, then writes the version, name and credit only where they fit. RunPlugin
 * creates the two shared fonts and runs the modal main dialog on the effect table and the
 * animation builder. It then repaints the host window and frees the fonts.
 */
#include "driver/plugin_entry.h"

#include "driver/build_animation.h"
#include "driver/effect_registry.h"
#include "foundation/plugin_instance.h"
#include "resources/resource_ids.h"
#include "ui/main_dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>

namespace
{

const char kPluginName[] = "Zentrix #1";
const char kPluginCredit[] = "Zentrix #1 Plugin - animated gadget displays by Quintrel";

// Copies text into the field at offset, truncated so that it and its terminator stay inside
// both the field and the record.
void PutText(char *record, size_t recordSize, size_t offset, size_t fieldSize, const char *text)
{
    if (offset >= recordSize)
        return;
    // Because offset < recordSize, room is at least one, so the terminator always fits. For
    // example, 4 bytes left for a 10-character text give 3 characters and a terminator.
    const size_t room = std::min(fieldSize, recordSize - offset);
    const size_t length = std::min(std::strlen(text), room - 1);
    std::memcpy(record + offset, text, length);
    record[offset + length] = '\0';
}

HFONT CreateSizedFont(int height, const char *face)
{
    return CreateFontA(height, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, face);
}

} // namespace

int FillPluginInfo(PluginInfo *info)
{
    // The size is read before the memset clears it and written back after. A record too small to
    // hold the size field is left untouched.
    const int32_t size = info->size;
    if (size < static_cast<int32_t>(sizeof(info->size)))
        return 1;
    char *record = reinterpret_cast<char *>(info);
    std::memset(record, 0, size);
    info->size = size;
    if (size >= 8)
        info->version = kRecordVersion;
    PutText(record, size, offsetof(PluginInfo, name), sizeof(info->name), kPluginName);
    PutText(record, size, kPluginInfoCreditOffset, sizeof(kPluginCredit), kPluginCredit);
    return 1;
}

int RunPlugin(HWND hostWindow, const HostRecord *host)
{
    // The dialog and its pages hold spin boxes.
    const INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&controls);
    g_pageFont = CreateSizedFont(14, "MS Sans Serif");
    g_smallFont = CreateSizedFont(12, "Arial");

    // setup lives on this stack frame, but its address stays valid for the dialog's whole life
    // because DialogBoxParamA returns only when the dialog closes.
    const MainDialogSetup setup = {host, kEffects, BuildAnimation};
    DialogBoxParamA(g_module, MAKEINTRESOURCEA(IDD_MAIN), hostWindow, MainDialogProc,
                    reinterpret_cast<LPARAM>(&setup));

    if (hostWindow) {
        InvalidateRect(hostWindow, nullptr, TRUE);
        UpdateWindow(hostWindow);
    }
    // The fonts are freed only after the dialog has closed, so no control still uses them.
    DeleteObject(g_pageFont);
    DeleteObject(g_smallFont);
    g_pageFont = g_smallFont = nullptr;
    return 1;
}
