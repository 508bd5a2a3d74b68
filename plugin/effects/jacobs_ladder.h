// "Jacob's Ladder": a discharge climbing between two diverging rods on a base, from the narrow
// feet to the wide top, where it flickers for a while before the animation loops. A new
// random arc every frame; drawn at four times the size and reduced.
#pragma once

#include <windows.h>

#include "foundation/effect_context.h"

struct LadderLook {
    int background, arc, base, electrodes; // 0x00BBGGRR colours
    int size, frames, disturbance, energy, complexity, seed;
};

LadderLook ReadLadderLook(HWND dialog);
// The scene's height as a percentage of its width, from the Advanced settings, kept to the
// Advanced box's bounds.
int LadderDepthFactor();
// The frame with the arc at step a of b of its climb (a = b - 1 at the top); null when a
// surface or the arc's roots cannot be had.
HGLOBAL RenderLadderFrame(const LadderLook &look, int a, int b);

// The climb and the hold of a build of the given frame count: the hold is a tenth of the
// frames, at least 10; the climb what remains, none when the hold takes all.
struct LadderSchedule {
    int climb, hold;
    int total() const { return climb + hold; }
};
LadderSchedule LadderFrames(int frames);

// Seeds the generator and appends the climbing frames, then the held ones, each with its
// delay; 0 when a frame cannot be made or added.
int BuildLadderFrames(EffectContext *context, const LadderLook &look, int delay);

int __cdecl LadderPreview(EffectContext *context);
int __cdecl LadderBuild(EffectContext *context);
