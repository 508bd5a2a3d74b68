// "Tachometer": an engine speed dial from 0 to 8000 r/min whose red needle follows the
// page's data point curve, drawn at the size of its artwork and reduced.
#pragma once

#include <windows.h>

#include "foundation/effect_context.h"
#include "imaging/packed_image.h"
#include "imaging/render_surface.h"
#include "instruments/needle.h"

struct TachometerLook {
    int panel; // 0x00BBGGRR
    int size, padding;
};

// The dial and its mask, locked for one handler call.
struct TachometerArtwork {
    const PackedImage *dial, *mask;
};

TachometerLook ReadTachometerLook(HWND dialog);

// The needle's angle in whole degrees at a reading (fraction of full scale).
int TachometerNeedleAngle(double reading);

// The frames of one look: the dial lies on the panel once, on a surface kept for every
// frame; each frame restores it, draws the needle, lays the panel colour outside the gauge
// through the mask and is reduced.
class TachometerFrames
{
public:
    TachometerFrames(const TachometerLook &look, const TachometerArtwork &artwork);
    explicit operator bool() const { return static_cast<bool>(surface_); }
    // What the frames are drawn from, for other frames of the same build on another surface.
    const TachometerLook &look() const { return look_; }
    const TachometerArtwork &artwork() const { return artwork_; }

    // The gauge at the reading, reduced; null when no image can be made.
    HGLOBAL Render(double reading);

private:
    TachometerLook look_;
    TachometerArtwork artwork_;
    int reduction_, padding_;
    Needle needle_;
    ScopedRenderSurface surface_;
};

int __cdecl TachometerPreview(EffectContext *context);
int __cdecl TachometerBuild(EffectContext *context);
