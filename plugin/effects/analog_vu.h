// "Analog VU Meter (rectangular)" and "Analog VU Meter (round)": the sound's level as the
// needle of a moving-coil meter, one meter per channel shown, composed at the size of the
// meter's artwork and reduced.
#pragma once

#include <windows.h>

#include "foundation/effect_context.h"
#include "foundation/global_block.h"
#include "imaging/packed_image.h"
#include "imaging/render_surface.h"
#include "instruments/needle.h"

#include <vector>

enum class VuMeterKind { kRectangular, kRound };

struct VuMeterLook {
    int background; // 0x00BBGGRR
    int channels;   // MeterChannels
    int size, padding;
    bool fullScale, usePadding;
};

// The face and the two layers composited over it, locked for one handler call: the
// rectangular meter's overlay and its weights, the round meter's shading and background
// weights.
struct VuMeterArtwork {
    const PackedImage *face, *layer1, *layer2;
};

VuMeterLook ReadVuMeterLook(HWND dialog, VuMeterKind kind);

// The needle's turn in whole degrees at a level (0..255, 256 from 8-bit sounds): a quarter
// turn at full level with "Full scale", 60.48 degrees without.
int VuNeedleAngle(int level, bool fullScale);

// The frames of one look: the faces lie on the background once, on a surface kept for every
// frame; each frame restores it, draws the needles, composites the layers over each meter and
// is reduced.
class VuMeterFrames
{
public:
    VuMeterFrames(VuMeterKind kind, const VuMeterLook &look, const VuMeterArtwork &artwork);
    explicit operator bool() const;
    const VuMeterArtwork &artwork() const { return artwork_; }

    // The meters at the levels (Stereo: left and right; Monoral: combined; Left, Right: that
    // channel's), reduced; null when no image can be made.
    HGLOBAL Render(int left, int right, int combined);

private:
    struct Meter {
        POINT box;  // top-left corner of the meter's box
        int source; // 0 left, 1 right, 2 combined
    };
    void Compose(PackedImage *image) const;

    VuMeterKind kind_;
    VuMeterLook look_;
    VuMeterArtwork artwork_;
    int reduction_;
    std::vector<Meter> meters_;
    Needle needle_; // at the first box; the others are shifted
    ScopedRenderSurface surface_;
    GlobalBlock mask_;  // reduced: 1 where a meter is, for the rectangular meter's padding
    bool maskFailed_ = false;
};

int __cdecl RectangularVuPreview(EffectContext *context);
int __cdecl RectangularVuBuild(EffectContext *context);
int __cdecl RoundVuPreview(EffectContext *context);
int __cdecl RoundVuBuild(EffectContext *context);
