/*
 * Handles the messages that every dialog of the plug-in shares. HandleDialogLook answers the
 * background, static-colour, logo-timer and logo-drawing messages, and reports through *handled
 * whether it took the message. HandleSettingsBox runs that first. It then sends WM_INITDIALOG to
 * init and WM_COMMAND to HandleBoxButtons, so a settings box's whole procedure can be a single
 * call.
 */
#include "ui/dialog_look.h"

#include "ui/animated_logo.h"
#include "ui/dialog_background.h"
#include "ui/dialog_painting.h"
#include "ui/help.h"

#include "resources/resource_ids.h"

namespace
{

bool IsEditField(HWND control)
{
    // Sixteen characters are enough to hold "Edit", and the comparison ignores case.
    char name[16] = "";
    GetClassNameA(control, name, sizeof name);
    return lstrcmpiA(name, "Edit") == 0;
}

} // namespace

void CentreOnScreen(HWND window)
{
    RECT rect;
    GetWindowRect(window, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // Only the top-left corner moves. For example, a window 400 wide on a primary screen 1024 wide
    // goes to x = (1024 − 400) / 2 = 312.
    SetWindowPos(window, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

INT_PTR HandleDialogLook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, int logoId,
                         bool *handled)
{
    *handled = true;
    switch (message) {
    case WM_ERASEBKGND:
        PaintDialogBackground(dialog, reinterpret_cast<HDC>(wParam));
        return TRUE;
    case WM_CTLCOLORSTATIC:
        // Disabled and read-only fields ask the same; they keep their own plain look.
        if (!IsEditField(reinterpret_cast<HWND>(lParam)))
            return reinterpret_cast<INT_PTR>(PaintLabel(reinterpret_cast<HDC>(wParam)));
        // Edit fields leave *handled false, so the caller's FALSE lets the default control colours
        // apply.
        break;
    case WM_TIMER:
        // wParam is the timer's id, passed on so TickLogo can tell which timer fired.
        TickLogo(dialog, logoId, wParam);
        return TRUE;
    case WM_DRAWITEM:
        // The id is compared as a plain int, so the -1 that HandleSettingsBox passes never matches
        // a real control's id.
        if (static_cast<int>(wParam) == logoId) {
            DrawLogo(reinterpret_cast<const DRAWITEMSTRUCT *>(lParam));
            return TRUE;
        }
        break;
    default:
        break;
    }
    *handled = false;
    return FALSE;
}

INT_PTR HandleBoxButtons(HWND box, int id, void (*confirm)(HWND box), const char *helpTopic)
{
    switch (id) {
    case IDOK:
        confirm(box);
        return TRUE;
    case IDCANCEL:
        EndDialog(box, 0);
        return TRUE;
    case IDC_HELP_BUTTON:
        ShowHelp(box, helpTopic);
        return TRUE;
    default:
        return FALSE;
    }
}

INT_PTR HandleSettingsBox(HWND box, UINT message, WPARAM wParam, LPARAM lParam,
                          void (*init)(HWND box, LPARAM parameter), void (*confirm)(HWND box),
                          const char *(*helpTopic)(HWND box))
{
    bool handled;
    // Passing -1 as the logo id means a settings box gets the background and label handling but
    // never treats an owner-drawn item as a logo.
    const INT_PTR answer = HandleDialogLook(box, message, wParam, lParam, -1, &handled);
    if (handled)
        return answer;
    switch (message) {
    case WM_INITDIALOG:
        init(box, lParam);
        // Returning FALSE stops the dialog manager from moving the focus to its default control.
        return FALSE; // the focus is set
    case WM_COMMAND:
        // helpTopic is called for every WM_COMMAND, including commands that are not the help
        // button.
        return HandleBoxButtons(box, LOWORD(wParam), confirm, helpTopic(box));
    default:
        return FALSE;
    }
}
