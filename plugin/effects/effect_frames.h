// What every effect's build shares: delays in the host's unit, progress reports, the fill of
// its frames and the shrinking of a frame drawn at artwork size.
#pragma once

#include <windows.h>

#include "foundation/effect_context.h"
#include "imaging/render_surface.h"

#include <functional>

// Milliseconds as the host counts delays: hundredths of a second for GIF hosts.
int HostDelay(const EffectContext *context, int milliseconds);
// Appends the frame (null when it could not be made) and reports progress; a frame that
// cannot be added is freed. Returns 1 when the frame was added.
int AddEffectFrame(EffectContext *context, HGLOBAL frame, int delay, int position, int total);
// Takes the image: returns it shrunk to percent in both directions, or as it was when the
// shrinking fails.
HGLOBAL ShrinkFrame(HGLOBAL image, int percent);

// What GDI drew on the surface as a new 24-bit packed image, worked on pixel by pixel by
// `finish`, then reduced to percent; the surface keeps its own image. Null when memory runs
// out.
HGLOBAL FinishFrame(const ScopedRenderSurface &surface, int percent,
                    const std::function<void(PackedImage *image)> &finish);

// The whole surface in one colour.
void FillSurface(const ScopedRenderSurface &surface, int colour);
