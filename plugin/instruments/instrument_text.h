// The instruments' lettering: the font the Advanced settings choose, measured and drawn the
// one way every scale, label and reading is drawn.
#pragma once

#include <windows.h>

#include "foundation/gdi_guards.h"

// The weight the Advanced settings ask for: bold or normal.
int InstrumentFontWeight();
// The instrument font at a cell height in pixels and a weight; escapement in tenths of a
// degree, counter-clockwise, turns the whole line about its starting point.
GdiObject<HFONT> CreateInstrumentFont(int height, int weight, int escapement = 0);

// The extent of the text's one line in the font.
SIZE MeasureText(HDC dc, HFONT font, const char *text);
// One line in the box, centred vertically, aligned as asked (DT_LEFT, DT_CENTER or
// DT_RIGHT), '&' drawn as it is, in the context's text colour and background mode.
void DrawInstrumentText(HDC dc, HFONT font, const char *text, RECT box, UINT alignment);
