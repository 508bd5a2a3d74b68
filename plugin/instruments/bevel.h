// The bevels of panels and sunk LEDs: lit from the top left, shaded towards the bottom right,
// or the other way round for what lies below the surface.
#pragma once

#include <windows.h>

// Lines one pixel wide, `thickness` of them inside the box: the top and left edges in one
// colour, the bottom and right edges in the other; each line leaves out its end point.
void DrawBevel(HDC dc, const RECT &box, int thickness, int topLeft, int bottomRight);
