// "Lissajous Figure": the closed curve of two sine oscillations on an oscilloscope screen,
// animated by turning the phase of one of them a full turn. Uses no sound.
#pragma once

#include <windows.h>

#include "effects/trace_screen.h"
#include "foundation/effect_context.h"

#include <vector>

struct LissajousLook {
    TraceScreen screen;
    int size, traceSize, horizontal, vertical;
    int increment; // degrees the phase turns per frame, signed
    bool varyYPhase;
};

// The page's initial increment, taken when the list shows none.
constexpr int kDefaultLissajousIncrement = 3;

LissajousLook ReadLissajousLook(HWND dialog);
// The frames of one turn: 360 / |increment|.
int LissajousFrameCount(int increment);
// The curve's points in drawing units, before the screen's margin: about 2 × size of them
// whatever the ratio, so that high ratios give coarse curves.
std::vector<POINT> LissajousPoints(int size, int horizontal, int vertical, double phaseX,
                                   double phaseY);
// One frame with the phases in degrees; null when a surface cannot be had.
HGLOBAL RenderLissajousFrame(const LissajousLook &look, double phaseX, double phaseY);

int __cdecl LissajousPreview(EffectContext *context);
int __cdecl LissajousBuild(EffectContext *context);
