// "Bar Graph": a progress bar in a rounded panel that fills over the animation (in one pass,
// or in two with a mirrored second pass from the right), as a solid or fading bar, a block
// counter, a travelling pulse, a spring pattern or a sliding picture. Frames are drawn at four
// times their size and reduced.
#pragma once

#include <windows.h>

#include "foundation/effect_context.h"
#include "imaging/packed_image.h"

enum BarGraphType {
    kBarSimple,
    kBarSimpleFade,
    kBarSimple2D,
    kBarSimpleFade2D,
    kBarBlocks,
    kBarBlocksFade,
    kBarBlocks2D,
    kBarBlocksFade2D,
    kBarWave,
    kBarWave2D,
    kBarSpring,
    kBarSpring2D,
    kBarImage,
    kBarImage2D,
};

struct BarGraphLook {
    int border, left, right, padding, panel; // 0x00BBGGRR colours
    int width, depth, frames;                // final-frame pixels; the "Frames:" value
    int paddingSize, borderSize, roundness;
    int type; // BarGraphType
    bool useBorder, usePadding, roundCorners;
};

// The drawing's measures, at four times the page's sizes.
struct BarGraphGeometry {
    int W, D, B, P; // bar area, border and padding
    int R;          // corner ellipse size, 0 for square corners
    int Wt, Dt;     // the surface
    int x0;         // where the bar area starts, across and down
    int F;          // the wave pulse's width
    int n, h;       // frame count and half point
};

BarGraphGeometry MeasureBarGraph(const BarGraphLook &look);
BarGraphLook ReadBarGraphLook(HWND dialog);

// The picture of the image types, scaled to the bar's depth, and its mirror image; both null
// for the other types.
struct BarGraphPicture {
    const PackedImage *picture, *mirrored;
};

// Takes the host's picture (any depth): a new 24-bit image scaled so that its height is the
// bar depth D at the drawing scale; null when the picture is empty or memory fails (the
// picture is freed in every case).
HGLOBAL PrepareBarGraphPicture(HGLOBAL loaded, int D);
// Frame i of the look's frame count, reduced; null when no surface or image can be made.
HGLOBAL RenderBarGraphFrame(const BarGraphLook &look, const BarGraphPicture &picture, int i);

int __cdecl BarGraphPreview(EffectContext *context);
int __cdecl BarGraphBuild(EffectContext *context);
