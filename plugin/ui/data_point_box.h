// The box in which one point of a gauge's curve is edited (dialog resources
// "EDITTACHDATAPOINTBOX" and "EDITALTIMETERDATAPOINTBOX"): its place along the animation in
// per cent and its reading in the gauge's own unit.
#pragma once

#include <windows.h>

// One point of a curve as the data point editors hold it: fractions of the animation and of
// the gauge's full scale.
struct CurvePoint {
    double position, reading;
};

// What differs between the gauges' boxes.
struct DataPointBoxKind {
    const char *resource;
    double fullScale;     // the reading shown for 1.0
    double readingFactor; // the reading typed in, times this, is the fraction stored
    const char *helpTopic;
};

extern const char kTooCloseMessage[];

// A fraction times a scale, truncated as the curve's text and the boxes show it. Fractions
// that were read from whole numbers (29 per cent is 0.29) are a hair below their value in
// binary; they show as the number they were read from.
int ScaledWhole(double fraction, double scale);

// Shows points[index] of a curve of count points in the box. After "OK" the point holds the
// box's position (the first and the last point keep theirs) and reading, and 1 is returned;
// a position closer than 2 per cent to another point's is refused with kTooCloseMessage and
// the box stays open. "Cancel" leaves the point alone and returns 0.
int RunDataPointBox(HWND owner, const DataPointBoxKind &kind, CurvePoint *points, int count,
                    int index);
