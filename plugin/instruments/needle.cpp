/*
 * Builds, turns and draws needles and polygon hands. Points are copied to ints, rotated about the
 * pivot by the shared rotation routines and returned as POINTs. Drawing selects a pen of the
 * needle's width for the duration of the lines.
 */
#include "instruments/needle.h"

#include "foundation/gdi_guards.h"
#include "imaging/rotation.h"

namespace
{

POINT Turned(POINT point, POINT pivot, double degrees)
{
    int x = point.x, y = point.y;
    RotatePoint(&x, &y, pivot.x, pivot.y, degrees);
    return {x, y};
}

bool SamePoint(POINT a, POINT b)
{
    return a.x == b.x && a.y == b.y;
}

void Line(HDC dc, POINT from, POINT to)
{
    MoveToEx(dc, from.x, from.y, nullptr);
    LineTo(dc, to.x, to.y);
}

} // namespace

Needle UprightNeedle(POINT pivot, int tipLength, int tailLength, int width)
{
    return {pivot, {pivot.x, pivot.y - tipLength}, {pivot.x, pivot.y + tailLength}, width};
}

NeedleEnds TurnNeedle(const Needle &needle, double degrees)
{
    return {Turned(needle.tip, needle.pivot, degrees), Turned(needle.tail, needle.pivot, degrees)};
}

void DrawNeedle(HDC dc, const Needle &needle, double degrees, int colour)
{
    const NeedleEnds ends = TurnNeedle(needle, degrees);
    ScopedPen pen(dc, colour, needle.width);
    Line(dc, needle.pivot, ends.tip);
    // The check looks at the resting tail, so it needs no turned value.
    if (!SamePoint(needle.tail, needle.pivot))
        Line(dc, needle.pivot, ends.tail);
}

std::vector<POINT> TurnPolygon(const std::vector<POINT> &upright, POINT pivot, int degrees)
{
    std::vector<POINT> turned;
    turned.reserve(upright.size());
    for (POINT point : upright) {
        int x = point.x, y = point.y;
        // Turns by whole degrees, unlike the double angle of TurnNeedle.
        RotatePointInt(&x, &y, pivot.x, pivot.y, degrees);
        turned.push_back({x, y});
    }
    return turned;
}
