/*
 * Runs the main dialog: MainDialogProc offers each message to HandleDialogLook first, then
 * dispatches it through a table of message handlers. WM_COMMAND goes first to the effect pages'
 * router and then to a table of per-control handlers. The setup passed at init is kept in
 * DWLP_USER for DialogSetup. Initialisation posts WM_BUILD_PAGES, so the page controls are
 * created, filled and shown only after WM_INITDIALOG returns; destruction stops the logo and
 * writes the settings.
 */
#include "ui/main_dialog.h"

#include "config/config_file.h"
#include "config/settings.h"
#include "protocol/host_records.h"
#include "foundation/plugin_instance.h"
#include "foundation/plugin_messages.h"
#include "resources/resource_ids.h"
#include "ui/about_box.h"
#include "ui/advanced_box.h"
#include "ui/animated_logo.h"
#include "ui/control_row.h"
#include "ui/dialog_look.h"
#include "ui/dialog_painting.h"
#include "ui/effect_pages.h"
#include "ui/help.h"

namespace
{

// Posted at dialog start: the pages are built once the dialog is on its feet.
constexpr UINT WM_BUILD_PAGES = WM_USER + 200;
constexpr int kMarkerList = 345;

const char kInternalError[] = "Internal error";
// Delay spin boxes: hundredths of a second for GIF-type hosts, else milliseconds.
const char kDelayInHundredths[] = "1,500,8";
const char kDelayInMilliseconds[] = "1,5000,80";

int SelectedEffect(HWND dialog)
{
    const LRESULT selection = SendDlgItemMessageA(dialog, IDC_EFFECT_LIST, CB_GETCURSEL, 0, 0);
    // The list's own selection is passed through ClampEffectIndex before it is used as an effect
    // index.
    return ClampEffectIndex(static_cast<int>(selection));
}

const EffectDescriptor &Effect(HWND dialog, int index)
{
    return DialogSetup(dialog).effects[ClampEffectIndex(index)];
}

void RunBuild(HWND dialog, int test)
{
    const MainDialogSetup &setup = DialogSetup(dialog);
    // The setup's build function gets the host, the effects and the test flag: 0 from Build, 1
    // from Test.
    setup.build(dialog, setup.host, setup.effects, test);
}

void Enable(HWND dialog, int id, bool enabled)
{
    EnableWindow(GetDlgItem(dialog, id), enabled);
}

int SelectionOf(HWND dialog, int id)
{
    const LRESULT selection = SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0);
    // No selection reads as the first entry.
    return selection == CB_ERR ? 0 : static_cast<int>(selection);
}

void RepaintPreview(HWND dialog)
{
    InvalidateRect(GetDlgItem(dialog, IDC_PREVIEW), nullptr, FALSE);
}

// The host's flags decide which output options exist and the delay's unit.
void ApplyHostFlags(HWND dialog, uint8_t flags)
{
    const bool gifType = flags & kHostFlagGifType;
    SetDlgItemTextA(dialog, IDC_DELAY_SPIN, gifType ? kDelayInHundredths : kDelayInMilliseconds);
    if (!gifType) {
        Enable(dialog, IDC_TRANSPARENT, false);
        Enable(dialog, IDC_SUPERCOMPRESS, false);
    }
    // A host without true-colour support also forces the stored setting off, not only the check
    // box.
    if (!(flags & kHostFlagTrueColour))
        settings::Truecolour = 0;
}

INT_PTR OnInitDialog(HWND dialog, WPARAM, LPARAM lParam)
{
    // This must come first: every later DialogSetup call reads this pointer, so the setup must
    // stay valid until the dialog closes.
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    const HostRecord *host = DialogSetup(dialog).host;
    g_hostRecord = host;
    // When the settings cannot be read, file names fall back to the sample folder.
    if (!ReadSettings())
        UseSampleFolderForFileNames();
    const uint8_t flags = host ? host->flags : 0;
    if (!(flags & kHostFlagTrueColour))
        Enable(dialog, IDC_TRUE_COLOUR, false);
    if (!host || !host->service) {
        // Nothing could reach the host: say so and close without building.
        ShowMessage(dialog, kInternalError);
        EndDialog(dialog, 0);
        return TRUE;
    }
    ApplyHostFlags(dialog, flags);
    SetFocus(GetDlgItem(dialog, IDC_BUILD));
    // Posting a click on "Custom palette" runs CustomPalette after initialisation; OnBuildPages
    // runs it again once the stored setting is in the box.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_CUSTOM_PALETTE, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_CUSTOM_PALETTE)));
    StartLogo(dialog, IDC_LOGO);
    SetWindowTextA(dialog, "Zentrix #1");
    CentreOnScreen(dialog);
    PostMessageA(dialog, WM_BUILD_PAGES, 0, 0);
    return FALSE; // the focus is set
}

// An optimised palette makes the fixed palette choice meaningless.
void CustomPalette(HWND dialog, UINT)
{
    // Checked means optimised, so the fixed palette list is disabled; unchecked enables it again.
    Enable(dialog, IDC_PALETTE_LIST, IsDlgButtonChecked(dialog, IDC_CUSTOM_PALETTE) != BST_CHECKED);
}

INT_PTR OnBuildPages(HWND dialog, WPARAM, LPARAM)
{
    CreatePages(dialog, kControlTable, kControlRowCount);
    WriteValues(dialog, kControlTable, kControlRowCount);
    // The stored "Custom palette" is only now in its box: the list must follow it.
    CustomPalette(dialog, BN_CLICKED);
    RepaintPreview(dialog);
    // The page shown follows the list's current selection, not the stored MainEffect.
    ShowPage(dialog, Effect(dialog, SelectedEffect(dialog)).pageControls);
    return TRUE;
}

INT_PTR OnDestroy(HWND dialog, WPARAM, LPARAM)
{
    StopLogo(dialog, IDC_LOGO);
    // Settings are written on every close, whether by Build, Cancel or the early end in
    // OnInitDialog.
    WriteSettings();
    return FALSE;
}

void Build(HWND dialog, UINT)
{
    // Page controls are copied into their settings first, so the build sees the edited values.
    ReadValues(dialog, kControlTable, kControlRowCount);
    RunBuild(dialog, 0);
    EndDialog(dialog, 1); // whatever the build's result: failures have been reported
}

void Test(HWND dialog, UINT)
{
    RunBuild(dialog, 1);
    // The whole dialog, children included, is erased and repainted at once after the test build.
    RedrawWindow(dialog, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void Cancel(HWND dialog, UINT)
{
    EndDialog(dialog, 0);
}

void Help(HWND dialog, UINT)
{
    ShowHelp(dialog, "TEXT");
}

// The advanced values change what the effects draw.
void Advanced(HWND dialog, UINT)
{
    RunAdvancedBox(dialog);
    RepaintPreview(dialog);
}

void About(HWND dialog, UINT)
{
    RunAboutBox(dialog);
}

// Lists act when a choice is made: closing the list, or a choice made with the keys while it
// stays closed.
bool ChoiceMade(UINT notification)
{
    return notification == CBN_CLOSEUP || notification == CBN_SELCHANGE;
}

void PaletteList(HWND dialog, UINT notification)
{
    if (ChoiceMade(notification))
        settings::MainPalette = SelectionOf(dialog, IDC_PALETTE_LIST);
}

void EffectList(HWND dialog, UINT notification)
{
    if (!ChoiceMade(notification))
        return;
    const int effect = ClampEffectIndex(SelectionOf(dialog, IDC_EFFECT_LIST));
    // Choosing the current effect again does nothing; otherwise the new page is shown, then the
    // setting stored and the preview redrawn.
    if (effect == settings::MainEffect)
        return;
    ShowPage(dialog, Effect(dialog, effect).pageControls);
    settings::MainEffect = effect;
    RepaintPreview(dialog);
}

struct CommandHandler {
    int id;
    void (*handle)(HWND dialog, UINT notification);
};

const CommandHandler kCommands[] = {
    {IDC_BUILD, Build},
    {IDC_TEST, Test},
    {IDC_CANCEL, Cancel},
    {IDC_HELP_BUTTON, Help},
    {IDC_ADVANCED, Advanced},
    {IDC_ABOUT, About},
    {IDC_CUSTOM_PALETTE, CustomPalette},
    {IDC_PALETTE_LIST, PaletteList},
    {IDC_EFFECT_LIST, EffectList},
};

INT_PTR OnCommand(HWND dialog, WPARAM wParam, LPARAM lParam)
{
    // A zero from the pages' router ends handling here, and the message is reported as handled.
    if (!RouteCommand(dialog, wParam, lParam))
        return TRUE;
    for (const CommandHandler &command : kCommands) {
        if (command.id == LOWORD(wParam)) {
            command.handle(dialog, HIWORD(wParam));
            return TRUE;
        }
    }
    // Commands from no known control are left to the default dialog handling.
    return FALSE;
}

INT_PTR OnDrawItem(HWND dialog, WPARAM wParam, LPARAM lParam)
{
    const DRAWITEMSTRUCT *item = reinterpret_cast<const DRAWITEMSTRUCT *>(lParam);
    // WM_DRAWITEM's wParam is the control's id; ids not handled here go to the page rows'
    // owner-draw handlers.
    switch (wParam) {
    case IDC_PREVIEW:
        PaintPreview(dialog, item, Effect(dialog, SelectedEffect(dialog)));
        return TRUE;
    case IDC_FRAME_SIZE:
        PaintFrameSize(item);
        return TRUE;
    case kMarkerList:
        PaintMarkerItem(item);
        return TRUE;
    default:
        return RouteOwnerDraw(dialog, wParam, item);
    }
}

struct MessageHandler {
    UINT message;
    INT_PTR (*handle)(HWND, WPARAM, LPARAM);
};

const MessageHandler kHandlers[] = {
    {WM_INITDIALOG, OnInitDialog}, {WM_COMMAND, OnCommand}, {WM_BUILD_PAGES, OnBuildPages},
    {WM_DRAWITEM, OnDrawItem},     {WM_DESTROY, OnDestroy},
};

} // namespace

const MainDialogSetup &DialogSetup(HWND dialog)
{
    // This is valid only after OnInitDialog has stored the setup pointer.
    return *reinterpret_cast<const MainDialogSetup *>(GetWindowLongPtrA(dialog, DWLP_USER));
}

INT_PTR CALLBACK MainDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    bool handled;
    // Messages the look handler claims never reach the handler table.
    const INT_PTR answer = HandleDialogLook(dialog, message, wParam, lParam, IDC_LOGO, &handled);
    if (handled)
        return answer;
    for (const MessageHandler &handler : kHandlers)
        if (handler.message == message)
            return handler.handle(dialog, wParam, lParam);
    // Unlisted messages return FALSE, which leaves them to the default dialog processing.
    return FALSE;
}
