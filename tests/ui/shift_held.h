// Shift held (or the keys given), as the thread's keyboard state tells it, for the guard's
// lifetime.
#pragma once

#include <windows.h>

#include <initializer_list>

class ShiftHeld
{
public:
    explicit ShiftHeld(std::initializer_list<int> held = {VK_SHIFT})
    {
        GetKeyboardState(saved_);
        BYTE keys[256];
        GetKeyboardState(keys);
        for (int key : held)
            keys[key] = 0x80;
        SetKeyboardState(keys);
    }
    ~ShiftHeld() { SetKeyboardState(saved_); }
    ShiftHeld(const ShiftHeld &) = delete;
    ShiftHeld &operator=(const ShiftHeld &) = delete;

private:
    BYTE saved_[256];
};
