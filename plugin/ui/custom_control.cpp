/*
 * Gives replaced control procedures the system button and list box procedures to pass unhandled
 * messages on to, looked up once each. It also keeps each control's state in a movable zeroed
 * global block whose handle sits in the window's user data, and sorts out the key and focus
 * messages that drawn controls answer themselves.
 */
#include "ui/custom_control.h"

namespace
{

WNDPROC SystemClassProc(const char *name)
{
    WNDCLASSA systemClass = {};
    // A null instance looks up the system's global classes; if the lookup fails, the zeroed
    // structure yields a null procedure.
    GetClassInfoA(nullptr, name, &systemClass);
    return systemClass.lpfnWndProc;
}

} // namespace

WNDPROC ButtonClassProc()
{
    // The static is initialised on the first call only, so the class lookup runs once.
    static const WNDPROC proc = SystemClassProc("button");
    return proc;
}

WNDPROC ListBoxClassProc()
{
    static const WNDPROC proc = SystemClassProc("listbox");
    return proc;
}

HGLOBAL ControlStateBlock(HWND control)
{
    return reinterpret_cast<HGLOBAL>(GetWindowLongPtrA(control, GWLP_USERDATA));
}

void AttachControlState(HWND control, SIZE_T bytes)
{
    // A failed allocation stores null, which ControlStateBlock then returns.
    SetWindowLongPtrA(
        control, GWLP_USERDATA,
        reinterpret_cast<LONG_PTR>(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes)));
}

void FreeControlState(HWND control)
{
    // SetWindowLongPtrA returns the previous value, so the block is detached and freed in one
    // step.
    GlobalFree(reinterpret_cast<HGLOBAL>(SetWindowLongPtrA(control, GWLP_USERDATA, 0)));
}

bool HandleControlFocusKeys(HWND control, UINT message)
{
    switch (message) {
    case WM_KEYUP:
    case WM_CHAR:
        return true;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Erasing as well makes the whole control redraw with or without its focus mark.
        InvalidateRect(control, nullptr, TRUE);
        return false; // the button class keeps its own focus state
    default:
        return false;
    }
}
