// Needles and hands turning about a pivot: clockwise on screen for positive angles, through
// the same truncating rotation every dial is laid out with.
#pragma once

#include <windows.h>

#include <vector>

// A needle at rest (angle 0): its pivot, the point its tip rests on and the end of its tail
// (the pivot itself when it has none), and the width of its pen.
struct Needle {
    POINT pivot, tip, tail;
    int width;
};

// A needle pointing straight up at rest, its tail straight down.
Needle UprightNeedle(POINT pivot, int tipLength, int tailLength, int width);

// The tip and tail of the needle turned by the angle, in degrees.
struct NeedleEnds {
    POINT tip, tail;
};
NeedleEnds TurnNeedle(const Needle &needle, double degrees);

// Lines of the needle's width from the pivot to the turned tip and, when it has one, to the
// turned tail, with a solid pen in the colour.
void DrawNeedle(HDC dc, const Needle &needle, double degrees, int colour);

// The points of a hand drawn upright, each turned about the pivot by whole degrees: the
// corners of a polygon for the context's brush and pen.
std::vector<POINT> TurnPolygon(const std::vector<POINT> &upright, POINT pivot, int degrees);
