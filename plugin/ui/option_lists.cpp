/*
 * Fills the main dialog's two combo lists and then selects the saved setting in each. Effect names
 * come from the setup the dialog was created with. Palette names come from consecutive string
 * resources starting at IDS_PALETTE_FIRST.
 */
#include "ui/option_lists.h"

#include "config/settings.h"
#include "foundation/plugin_instance.h"
#include "resources/resource_ids.h"
#include "ui/main_dialog.h"

namespace
{

void SelectIndex(HWND list, int32_t index)
{
    SendMessageA(list, CB_SETCURSEL, index, 0);
}

} // namespace

void FillEffectList(HWND dialog, UINT id)
{
    HWND list = GetDlgItem(dialog, id);
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    const EffectDescriptor *effects = DialogSetup(dialog).effects;
    for (int i = 0; i < kEffectCount; i++)
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(effects[i].name));
    SelectIndex(list, settings::MainEffect);
}

void FillPaletteList(HWND dialog, UINT id)
{
    HWND list = GetDlgItem(dialog, id);
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < IDS_PALETTE_COUNT; i++) {
        char name[64];
        // A string that fails to load still adds an empty entry, so each list index keeps matching
        // its palette number.
        if (!LoadStringA(g_module, IDS_PALETTE_FIRST + i, name, sizeof(name)))
            name[0] = '\0';
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
    SelectIndex(list, settings::MainPalette);
}
