// The finish of a screen drawn at twice its size: a glow blurred over the drawing, a rounded
// bezel around it, the halving, and a measuring grid laid over the halved picture. The trace
// displays and the alien overflight end every frame this way.
#pragma once

#include <windows.h>

#include "imaging/packed_image.h"
#include "imaging/render_surface.h"

// Blurs the drawing into a soft glow of sigma (glow + 2) tenths of a pixel over a radius of
// ten pixels; nothing below glow 1. 0 when the blur's buffers cannot be had.
int GlowSurface(ScopedRenderSurface &surface, int glow);

// A rounded bezel `band` drawing units wide around the whole width × height, drawn only
// within that band: panel-coloured corners outside the rounding, and edges shaded lit from
// the top left.
void DrawRoundedBezel(HDC dc, int width, int height, int band, int bezel, int panel);

// The measuring grid over the rectangle inset by `inset` pixels on every side: square cells,
// four to the shorter half of the rectangle, centred, each line one pixel wide.
struct GridLayout {
    int left, top; // the first lines' position
    int cell;      // 0 when the rectangle is too small for a cell: no grid
    int columns, rows;
};
GridLayout MeasuringGrid(int width, int height, int inset);
void DrawMeasuringGrid(PackedImage *image, int inset, int colour);

struct ScreenFinish {
    int glow;       // 0: no glow
    int bezelBand;  // drawing units; 0: no bezel
    int bezel, panel;
    bool grid;
    int gridInset;  // final pixels
    int scale;      // the grid's colour
};

// Glows, frames and halves the surface's drawing and lays the grid over it: the finished
// frame, or null when the glow or the halving cannot be had. The surface is released either
// way.
HGLOBAL FinishScreen(ScopedRenderSurface &surface, const ScreenFinish &finish);
