// What the three oscilloscope screens share: their colours, the pad and the bezel around the
// trace, the glow and the grid, read from the page, and the drawing surface they start from.
// Everything is drawn at twice the frame's size and halved at the end.
#pragma once

#include <windows.h>

#include "imaging/render_surface.h"

// The controls of a trace screen's page.
struct TraceScreenIds {
    UINT trace, background, scale, panel, bezel;
    UINT glow, pad, bezelSize;
    UINT useScale, useBezel;
};

struct TraceScreen {
    int trace, background, scale, panel, bezel; // 0x00BBGGRR colours
    int glow, pad, bezelSize;
    bool useScale, useBezel;

    // The bezel's band in drawing units: twice its size, none without the bezel.
    int BezelBand() const { return useBezel ? bezelSize * 2 : 0; }
    // The inner margin on every side in drawing units: the pad and the bezel's band.
    int Margin() const { return pad * 2 + BezelBand(); }
};

TraceScreen ReadTraceScreen(HWND dialog, const TraceScreenIds &ids);

// A surface of the drawing's size filled with the background; empty when it cannot be had.
ScopedRenderSurface NewTraceSurface(const TraceScreen &screen, int width, int height);
// Glows, frames and halves the drawing, and lays the grid over the rectangle inset by
// gridInset final pixels: the frame, or null.
HGLOBAL FinishTraceScreen(ScopedRenderSurface &surface, const TraceScreen &screen,
                          int gridInset);
