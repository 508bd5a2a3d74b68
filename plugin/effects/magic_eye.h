// "Magic Eye": the glowing tuning indicator of a radio, one round eye per channel whose lit
// ring closes as the sound grows louder. Drawn at twice the size, blurred and reduced.
#pragma once

#include <windows.h>

#include "foundation/effect_context.h"

#include <cstdint>

struct MagicEyeLook {
    int glow, background; // 0x00BBGGRR colours
    int channels;         // the Channels list: Stereo, Monoral, Left, Right
    int size, padding;
    bool usePadding;
};

MagicEyeLook ReadMagicEyeLook(HWND dialog);

// The rings of an eye of the diameter, in drawing units: the dark rim rings around the
// edge, the lit rings inside them, and the inset of the dark centre disc from the eye's box.
struct MagicEyeRings {
    int rim, lit, centreInset;
};
MagicEyeRings EyeRings(int diameter);

// Each eye re-seeds the generator with its channel's seed before its rings draw their
// shimmer, so an eye of a channel shimmers alike in every frame.
constexpr uint32_t kLeftEyeSeed = 198462992, kRightEyeSeed = 632949239,
                   kCombinedEyeSeed = 895739030;

// One eye in the box (x, y)-(x + diameter, y + diameter) at a level of 0..255 (8-bit sounds
// reach 256, shown as 255: the ring closed).
void DrawMagicEye(HDC dc, int x, int y, int diameter, int level, uint32_t seed, int glow);

// A new 24-bit frame of the levels (the left, right and combined channels); null when an
// image cannot be had.
HGLOBAL RenderMagicEyeFrame(const MagicEyeLook &look, int left, int right, int combined);

int __cdecl MagicEyePreview(EffectContext *context);
int __cdecl MagicEyeBuild(EffectContext *context);
