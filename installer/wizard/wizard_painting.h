// How the installer draws its window and the wizard's own controls.
#pragma once

#include <windows.h>

// Fills the rectangle top to bottom from one colour to the other in min(height, 256) bands
// of equal height, each stepped linearly in red, green and blue.
void FillVerticalGradient(HDC dc, const RECT &rect, COLORREF top, COLORREF bottom);

// The owner-drawn controls of the wizard: its buttons, the bottom bar, the side picture and
// the path box. The font is the wizard's.
void DrawWizardItem(const DRAWITEMSTRUCT &item, HFONT font, HBITMAP sidePicture);
