/*
 * Draws nested one-pixel rectangle outlines with the DC pen, the top and left edges in one colour
 * and the bottom and right edges in another.
 */
#include "instruments/bevel.h"

#include "foundation/gdi_guards.h"

namespace
{

void Line(HDC dc, int x0, int y0, int x1, int y1)
{
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

} // namespace

void DrawBevel(HDC dc, const RECT &box, int thickness, int topLeft, int bottomRight)
{
    SelectGuard pen(dc, GetStockObject(DC_PEN));
    for (int j = 0; j < thickness; j++) {
        const int l = box.left + j, t = box.top + j, r = box.right - j, b = box.bottom - j;
        SetDCPenColor(dc, topLeft);
        Line(dc, l, t, r, t);
        Line(dc, l, t, l, b);
        SetDCPenColor(dc, bottomRight);
        // A RECT's right and bottom lie outside the box, hence r - 1 and b - 1.
        Line(dc, l, b - 1, r, b - 1);
        Line(dc, r - 1, t, r - 1, b);
    }
}
