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

// Whether `count` true-colour frames of width × height pixels can all be held: a build that
// knows its frames' size from its settings asks before it draws or analyses anything.
bool FramesFitInMemory(int count, int width, int height);

// Frame i of a build; null when it cannot be made.
using FrameRenderer = std::function<HGLOBAL(int frame)>;

// The frames of one build and how they are handed over.
struct FrameRun {
    int count; // frames
    int delay; // of every frame, in the host's unit
    // Progress told once frame i is in the list is position(i) of total; i of count unless
    // these are set.
    std::function<int(int frame)> position = nullptr;
    int total = 0;
};

// Draws the run's frames on every processor and appends them in order, telling progress from
// this thread. newRenderer() is called once on each worker's own thread and gives the renderer
// that worker draws its frames with, on surfaces of its own; neither reads the dialog, whose
// page was read before. A build whose frames could not all be held, judged by the first one's
// size, fails before the rest are drawn. 0 when a frame cannot be made or added: the frames
// drawn and not added are freed, and nothing more is drawn.
int AddEffectFrames(EffectContext *context, const FrameRun &run,
                    const std::function<FrameRenderer()> &newRenderer);
// The same, one frame after another on this thread, for frames that follow from those before
// (a random source running across frames); delay(i), when given, is asked just after frame i
// is drawn and replaces the run's delay.
int AddFramesInSequence(EffectContext *context, const FrameRun &run, const FrameRenderer &render,
                        const std::function<int(int frame)> &delay = nullptr);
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
