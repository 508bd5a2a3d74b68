// "Altimeter": an aircraft altimeter whose three hands (hundreds, thousands and ten-thousands
// of feet) follow the page's data point curve, with the barometric pressure in its window;
// drawn at the size of its artwork and reduced.
#pragma once

#include <windows.h>

#include "foundation/effect_context.h"
#include "imaging/packed_image.h"
#include "imaging/render_surface.h"

#include <string>

struct AltimeterLook {
    int panel, hundreds, thousands, tenThousands; // 0x00BBGGRR colours
    int size, pad;
    bool usePadding;
    int pressure; // tenths of an inch of mercury
};

// The face and its silhouette, locked for one handler call.
struct AltimeterArtwork {
    const PackedImage *face, *silhouette;
};

AltimeterLook ReadAltimeterLook(HWND dialog);

// The feet a reading (fraction of full scale) stands for: 25000 at full scale.
int AltimeterFeet(double reading);

// The hands' angles in whole degrees at an altitude, in the order they are drawn.
struct AltimeterHandAngles {
    int tenThousands, thousands, hundreds;
};
AltimeterHandAngles AltimeterAngles(int feet);

// The three readings of the pressure drum: the setting in the middle, a tenth less above,
// a tenth more below.
struct PressureTexts {
    std::string centre, above, below;
};
PressureTexts AltimeterPressureTexts(int tenths);

// The frames of one look: the pressure window and the face lie on the panel once, on a
// surface kept for every frame; each frame restores it, draws the hands and the hub, lays
// the panel colour outside the silhouette and is reduced.
class AltimeterFrames
{
public:
    AltimeterFrames(const AltimeterLook &look, const AltimeterArtwork &artwork);
    explicit operator bool() const { return static_cast<bool>(surface_); }
    // What the frames are drawn from, for other frames of the same build on another surface.
    const AltimeterLook &look() const { return look_; }
    const AltimeterArtwork &artwork() const { return artwork_; }

    // The altimeter at the altitude, reduced; null when no image can be made.
    HGLOBAL Render(int feet);

private:
    void DrawHands(int feet) const;
    void DrawHub() const;

    AltimeterLook look_;
    AltimeterArtwork artwork_;
    int reduction_, padding_;
    ScopedRenderSurface surface_;
};

int __cdecl AltimeterPreview(EffectContext *context);
int __cdecl AltimeterBuild(EffectContext *context);
