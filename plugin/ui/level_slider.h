// The level slider: a coloured horizontal slider whose window text is its value, an unsigned
// decimal packing red / 4 in bits 0-5, green / 4 in bits 6-11, blue / 4 in bits 12-17 and
// the thumb's position 0..255 in bits 18-25. The colour comes with the value and never
// changes through the control; ReadSliderValue reads the position less 127.
#pragma once

#include <windows.h>

#include <cstdint>

struct SliderValue {
    COLORREF colour;
    int position; // 0..255
};
SliderValue UnpackSliderValue(unsigned long value);
// The value with a new position and the old value's colour.
unsigned long WithSliderPosition(unsigned long value, int position);

// The thumb's width, and how far its left edge travels less than the slider's inside.
constexpr int kThumbWidth = 26;
constexpr int kThumbShortfall = 24;
// The arrow keys move the thumb one step, Page Up and Page Down this many.
constexpr int kSliderPageStep = 16;

LRESULT CALLBACK LevelSliderProc(HWND slider, UINT message, WPARAM wParam, LPARAM lParam);
