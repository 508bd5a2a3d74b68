/*
 * Runs the modal Advanced settings box. Two tables pair control ids with setting variables,
 * numbers through spin boxes and labels through length-limited text fields. OnInit copies the
 * settings into the controls, and Confirm, which HandleSettingsBox receives as its confirm
 * callback, copies them back and ends the dialog with 1. The font combo box is owner-drawn: each
 * installed family gets one item that carries a movable global block holding its name,
 * DrawFontItem locks that block to draw the name in its own font, and FreeFontNames frees the
 * blocks on WM_DESTROY. Any other message goes to HandleSettingsBox.
 */
#include "ui/advanced_box.h"

#include "config/setting_entry.h"
#include "config/settings.h"
#include "foundation/gdi_guards.h"
#include "foundation/global_block.h"
#include "foundation/plugin_instance.h"
#include "resources/resource_ids.h"
#include "ui/dialog_look.h"
#include "ui/page_values.h"

#include <cstring>

namespace
{

// Binds a number field's control id to the int32 setting it is loaded from and stored back to.
struct NumberField {
    int id;
    int32_t *setting;
};

// clang-format off
const NumberField kNumberFields[] = {
    {IDC_ADVANCED_VU_INTERCHANNEL,     &settings::AdvancedDigitalVUInterchannelHorizontal},
    {IDC_ADVANCED_VU_YELLOW_RANGE,     &settings::AdvancedDigitalVUYellowRange},
    {IDC_ADVANCED_VU_RED_RANGE,        &settings::AdvancedDigitalVURedRange},
    {IDC_ADVANCED_VU_ETCH_HIGHLIGHT,   &settings::AdvancedDigitalVUEtchHighlight},
    {IDC_ADVANCED_VU_ETCH_SHADOW,      &settings::AdvancedDigitalVUEtchShadow},
    {IDC_ADVANCED_VU_INTERLED_HORZ,    &settings::AdvancedDigitalVUInterledHorizontal},
    {IDC_ADVANCED_VU_INTERLED_VERT,    &settings::AdvancedDigitalVUInterledVertical},
    {IDC_ADVANCED_VU_DARK_FACTOR,      &settings::AdvancedDigitalVUDarkFactor},
    {IDC_ADVANCED_VU_EDGE_PAD_HORZ,    &settings::AdvancedDigitalVUEdgePadHorizontal},
    {IDC_ADVANCED_VU_EDGE_PAD_VERT,    &settings::AdvancedDigitalVUEdgePadVertical},
    {IDC_ADVANCED_SCAN_DARK_FACTOR,    &settings::AdvancedVoiceDarkColorFactor},
    {IDC_ADVANCED_RADAR_FONT_SIZE,     &settings::AdvancedRadarMarkerFontSize},
    {IDC_ADVANCED_ARC_AFTER_IMAGE,     &settings::AdvancedArcAfterImageIntensity},
    {IDC_ADVANCED_ARC_AFTER_AFTER,     &settings::AdvancedArcAfterAfterImageIntensity},
    {IDC_ADVANCED_LADDER_DEPTH,        &settings::AdvancedLadderDepthFactor},
    {IDC_ADVANCED_DATAPAD_DARKNESS,    &settings::AdvancedDatapadDarknessFactor},
    {IDC_ADVANCED_ALTIMETER_PRESSURE,  &settings::AdvancedAltimeterBarometricPressure},
    {IDC_ADVANCED_ALTIMETER_ALTITUDE,  &settings::AdvancedAltimeterSampleAltitude},
};

// Binds a text field's control id to the character buffer of its setting.
struct TextField {
    int id;
    char *setting;
};
const TextField kLabelFields[] = {
    {IDC_ADVANCED_LABEL_LEFT,  settings::AdvancedLabelLeft},
    {IDC_ADVANCED_LABEL_RIGHT, settings::AdvancedLabelRight},
    {IDC_ADVANCED_LABEL_MONO,  settings::AdvancedLabelMono},
};
// clang-format on

constexpr int kFontItemHeight = 18;
// One byte is kept back for the terminating zero, so a field or stored name holds at most
// kSettingTextSize - 1 characters.
constexpr int kTextLimit = kSettingTextSize - 1;

HWND FontList(HWND box)
{
    return GetDlgItem(box, IDC_ADVANCED_FONT);
}

// Every family once: the enumeration names a family again for each of its character sets.
int CALLBACK AddFamily(const LOGFONTA *font, const TEXTMETRICA *, DWORD, LPARAM list)
{
    HWND fonts = reinterpret_cast<HWND>(list);
    const char *name = font->lfFaceName;
    // A nonzero return keeps the enumeration going, so a skipped name does not stop it; a wParam
    // of -1 makes the search cover the whole list.
    if (!*name || SendMessageA(fonts, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>(name)) != CB_ERR)
        return 1;
    const size_t bytes = std::strlen(name) + 1;
    // DrawFontItem reads the name from this block through the item data, not from the list's text.
    GlobalBlock copy(GlobalAlloc(GMEM_MOVEABLE, bytes));
    if (GlobalLockGuard<char> text(copy.get()); text)
        std::memcpy(text.get(), name, bytes);
    else
        return 1;
    const LRESULT index = SendMessageA(fonts, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    // Ownership passes to the item only when both the add and the attach succeed; otherwise copy
    // still owns the block and frees it on return.
    if (index >= 0 &&
        SendMessageA(fonts, CB_SETITEMDATA, index, reinterpret_cast<LPARAM>(copy.get())) != CB_ERR)
        copy.release();
    return 1;
}

void FillFontList(HWND box)
{
    HWND fonts = FontList(box);
    HDC screen = GetDC(nullptr);
    LOGFONTA any = {};
    any.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExA(screen, &any, AddFamily, reinterpret_cast<LPARAM>(fonts), 0);
    // The screen DC is needed only for the enumeration.
    ReleaseDC(nullptr, screen);
    // Index 0 sets the height of the list items and -1 the height of the selection field, both to
    // the height WM_MEASUREITEM reports.
    SendMessageA(fonts, CB_SETITEMHEIGHT, 0, kFontItemHeight);
    SendMessageA(fonts, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), kFontItemHeight);
}

void FreeFontNames(HWND box)
{
    HWND fonts = FontList(box);
    const LRESULT count = SendMessageA(fonts, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; i++) {
        const LRESULT data = SendMessageA(fonts, CB_GETITEMDATA, i, 0);
        if (data != CB_ERR && data)
            GlobalFree(reinterpret_cast<HGLOBAL>(data));
        // Zeroing the data after the free means no item still points at a freed block.
        SendMessageA(fonts, CB_SETITEMDATA, i, 0);
    }
}

void OnInit(HWND box, LPARAM)
{
    FillFontList(box);
    for (const NumberField &field : kNumberFields) {
        SetUpSpinBox(box, field.id);
        SetDlgItemInt(box, field.id, static_cast<UINT>(*field.setting), FALSE);
    }
    CheckDlgButton(box, IDC_ADVANCED_FONT_BOLD,
                   settings::AdvancedInstrumentFontBold ? BST_CHECKED : BST_UNCHECKED);
    for (const TextField &field : kLabelFields) {
        // The limit keeps typed labels within what StoreText can read back.
        SendDlgItemMessageA(box, field.id, EM_LIMITTEXT, kTextLimit, 0);
        SetDlgItemTextA(box, field.id, field.setting);
    }
    // The first family whose name begins with the stored one; an empty name would match the
    // first family of all, so it selects nothing.
    if (*settings::AdvancedInstrumentFontName)
        SendMessageA(FontList(box), CB_SELECTSTRING, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>(settings::AdvancedInstrumentFontName));
    SetFocus(GetDlgItem(box, IDOK));
    CentreOnScreen(box);
}

void StoreText(HWND box, int id, char *setting)
{
    char text[kSettingTextSize] = "";
    GetDlgItemTextA(box, id, text, sizeof text);
    // GetDlgItemText truncates to the buffer and terminates the text, and StoreSettingText gets
    // the same limit as the field.
    StoreSettingText(setting, text, kTextLimit);
}

// A font that is not installed here selects nothing; its name stays as stored, so that a user
// who only changed a number keeps the instrument font.
void StoreFontName(HWND box)
{
    HWND fonts = FontList(box);
    const LRESULT selection = SendMessageA(fonts, CB_GETCURSEL, 0, 0);
    // When nothing is selected, CB_GETCURSEL returns the negative CB_ERR; that case, and a name
    // longer than the buffer, return before anything is stored.
    if (selection < 0 || SendMessageA(fonts, CB_GETLBTEXTLEN, selection, 0) > kTextLimit)
        return;
    char name[kSettingTextSize] = "";
    SendMessageA(fonts, CB_GETLBTEXT, selection, reinterpret_cast<LPARAM>(name));
    StoreSettingText(settings::AdvancedInstrumentFontName, name, kTextLimit);
}

void Confirm(HWND box)
{
    // Each field is read back into its own setting in table order.
    for (const NumberField &field : kNumberFields)
        *field.setting = ReadSpinValue(box, field.id);
    settings::AdvancedInstrumentFontBold = ReadCheck(box, IDC_ADVANCED_FONT_BOLD);
    for (const TextField &field : kLabelFields)
        StoreText(box, field.id, field.setting);
    StoreFontName(box);
    // RunAdvancedBox turns this 1 into its own result.
    EndDialog(box, 1);
}

// Selected entries white on the shadow colour, the others black on white; the opened list
// shows each family in its own font, the selection field in the page font.
void DrawFontItem(const DRAWITEMSTRUCT *item)
{
    const bool selected = item->itemState & ODS_SELECTED;
    FillRect(item->hDC, &item->rcItem,
             selected ? GetSysColorBrush(COLOR_BTNSHADOW)
                      : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // The background is still filled for itemID -1, the empty selection field, which gets no text.
    if (item->itemID == static_cast<UINT>(-1))
        return;
    GlobalLockGuard<const char> name(reinterpret_cast<HGLOBAL>(item->itemData));
    // The item data is the name block AddFamily attached; a zero or unlockable block leaves only
    // the background.
    if (!name)
        return;
    GdiObject<HFONT> own;
    if (!(item->itemState & ODS_COMBOBOXEDIT))
        own.reset(CreateFontA(kFontItemHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                              DEFAULT_PITCH, name.get()));
    // The selection field, and any item whose font cannot be created, use g_pageFont. Because own
    // is declared before the select guard, the guard ends first.
    SelectGuard font(item->hDC, own ? own.get() : g_pageFont);
    SetBkMode(item->hDC, TRANSPARENT);
    SetTextColor(item->hDC, selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
    RECT text = item->rcItem;
    // Indents the text 4 pixels from the item's left edge.
    text.left += 4;
    DrawTextA(item->hDC, name.get(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

const char *HelpTopic(HWND)
{
    return "ADVANCED";
}

// The font list's items and the names it keeps; the rest is a settings box's.
INT_PTR CALLBACK AdvancedProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MEASUREITEM:
        // Every item, and the selection field too, reports kFontItemHeight.
        reinterpret_cast<MEASUREITEMSTRUCT *>(lParam)->itemHeight = kFontItemHeight;
        return TRUE;
    case WM_DRAWITEM:
        // Items of any other owner-drawn control are left to the default handling.
        if (wParam != IDC_ADVANCED_FONT)
            return FALSE;
        DrawFontItem(reinterpret_cast<const DRAWITEMSTRUCT *>(lParam));
        return TRUE;
    case WM_DESTROY:
        // WM_DESTROY is not passed on to HandleSettingsBox; the name blocks are freed while the
        // combo box and its item data still exist.
        FreeFontNames(box);
        return FALSE;
    default:
        return HandleSettingsBox(box, message, wParam, lParam, OnInit, Confirm, HelpTopic);
    }
}

} // namespace

int RunAdvancedBox(HWND owner)
{
    // Only Confirm ends the dialog with 1; every other result, including -1 when the dialog cannot
    // be created, gives 0.
    return DialogBoxParamA(g_module, "AdvancedBox", owner, AdvancedProc, 0) == 1;
}
