// Calls the monkey back each time the dialog's thread has handled everything posted to it
// (and, when asked, painted what it must): the moment a user would look at the screen and act
// again. The call comes from whichever message loop runs (the dialog's, a box's, a menu's),
// because it is a message posted to a window of the thread. Every idle point tells the
// monkey's guard that the dialog answers.
#pragma once

#include <windows.h>

#include <functional>

// Paints every window of the thread that waits to be painted, now.
void PaintWaitingWindows();

class IdlePoints
{
public:
    explicit IdlePoints(std::function<void()> onIdle);
    ~IdlePoints();
    IdlePoints(const IdlePoints &) = delete;
    IdlePoints &operator=(const IdlePoints &) = delete;

    // Asks for the next idle point; each one is asked for by the call before it. Without
    // paint, windows waiting to be painted wait on, as they do for a user who types faster
    // than they repaint.
    void Next(bool paint = true);
    // The next idle point, once the thread's loop has found its queue empty: a dialog shows
    // itself only then, so a box just opened is waited for this way.
    void Wait();

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Check();

    std::function<void()> onIdle_;
    HWND window_ = nullptr;
    bool asked_ = false;
    bool paint_ = true;
    DWORD askedAt_ = 0;
};
