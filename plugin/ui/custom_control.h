// What the page's custom controls share: they are buttons whose window procedure was
// replaced, passing what they do not handle to the button class's own procedure, and they
// keep their state in a movable block attached to the window.
#pragma once

#include <windows.h>

WNDPROC ButtonClassProc();
// The radar's marker list is a list box whose window procedure was replaced in the same way.
WNDPROC ListBoxClassProc();

// The state block attached to the control, or null before its initialisation.
HGLOBAL ControlStateBlock(HWND control);
// Attaches a new zeroed state block of the given size (null when memory fails).
void AttachControlState(HWND control, SIZE_T bytes);
// Detaches and frees the control's state block.
void FreeControlState(HWND control);

// What the page's drawn controls share about the keyboard: key releases and characters stop
// at the control (the button class would take the space bar for a click), and a change of
// focus repaints the control, which draws its focus itself. True when the message is
// answered here (with 0).
bool HandleControlFocusKeys(HWND control, UINT message);
