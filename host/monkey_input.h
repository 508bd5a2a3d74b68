// The window messages a user's mouse and keyboard produce, posted to a control of the
// dialog's thread, in the order the system would queue them. Positions are in the control's
// client coordinates and may lie outside it (a drag that leaves the control).
#pragma once

#include <windows.h>

#include <string>

enum class MouseButton { Left, Right };

void PostButton(HWND control, MouseButton button, bool down, POINT at);
// Down and up; a double click is down, up, double-click, up (for classes that take them).
void PostClick(HWND control, MouseButton button, POINT at, bool twice = false);
void PostMove(HWND control, POINT at, bool leftHeld);
// A key that types no character: down and up.
void PostKey(HWND control, UINT key);
// Characters as the keyboard's translation delivers them.
void PostChars(HWND control, const std::string &text);
// Holds Shift in the thread's keyboard state, as GetKeyState sees it, or lets it go.
void HoldShift(bool held);
// Puts text on the clipboard for a paste; false when the clipboard cannot be had.
bool SetClipboardText(const std::string &text);

// While it lives, posted input reaches a window of the thread only as the system's own input
// would: not while the window or its top-level window is disabled, as a window is behind a
// modal box. Posted messages otherwise arrive whatever the state, so that the second click of
// a double-click whose first opened a box would press the control again behind the box.
class DisabledInputFilter
{
public:
    DisabledInputFilter();
    ~DisabledInputFilter();
    DisabledInputFilter(const DisabledInputFilter &) = delete;
    DisabledInputFilter &operator=(const DisabledInputFilter &) = delete;

private:
    HHOOK hook_;
};
