// Shift held, as the thread's keyboard state tells it, for the guard's lifetime.
#pragma once

#include <windows.h>

class ShiftHeld
{
public:
    ShiftHeld()
    {
        GetKeyboardState(saved_);
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_SHIFT] = 0x80;
        SetKeyboardState(keys);
    }
    ~ShiftHeld() { SetKeyboardState(saved_); }
    ShiftHeld(const ShiftHeld &) = delete;
    ShiftHeld &operator=(const ShiftHeld &) = delete;

private:
    BYTE saved_[256];
};
