// The frames of one stopwatch look. The dial is drawn on its background once, on a surface
// kept for every frame; each frame restores it, draws the hands, paints the outside of the
// silhouette from the mask through a table and is reduced.
#pragma once

#include <windows.h>

#include "effects/stopwatch.h"
#include "imaging/render_surface.h"
#include "instruments/needle.h"

class StopwatchFrames
{
public:
    StopwatchFrames(const StopwatchLook &look, const StopwatchArtwork &artwork);

    // The watch after the elapsed seconds, reduced; null when no surface or image can be made.
    HGLOBAL Render(int seconds);

private:
    StopwatchLook look_;
    StopwatchArtwork artwork_;
    int reduction_, padding_;
    Needle seconds_, minutes_;
    ScopedRenderSurface surface_; // its image holds the dial on its background
};
