// "Plasma Arc": a discharge between two electrode balls in a glass tube with end caps and
// glare, a new random arc every frame with the fading afterimages of the two before it. Drawn
// at twice the size and reduced.
#pragma once

#include <windows.h>

#include "foundation/effect_context.h"
#include "foundation/global_block.h"

#include <vector>

struct PlasmaArcLook {
    int background, arc, panel, glare, electrodes, tube, caps; // 0x00BBGGRR colours
    int size, frames, disturbance, energy, complexity, seed;
    bool showTube, afterimage;
};

// The arcs of the two frames before: the older one drawn two frames ago.
struct ArcHistory {
    std::vector<POINT> older, previous;
};

PlasmaArcLook ReadPlasmaArcLook(HWND dialog);
// Fills the history with two arcs grown before the first frame; a build's arcs start 2 ×
// Energy from the left without the tube, a preview's at Energy like every live arc.
void SetUpArcHistory(const PlasmaArcLook &look, bool forBuild, ArcHistory *history);
// The scene of one preview or build. The tube with its electrodes and the glare on the glass
// are the same in every frame, so they are drawn (and the glare blurred) once.
class PlasmaArcScene
{
public:
    explicit PlasmaArcScene(const PlasmaArcLook &look);
    // One frame, drawn over the history's afterimages, which then moves on by one arc; null
    // when a surface, the glare or the arc's roots cannot be had.
    HGLOBAL Render(ArcHistory *history) const;

private:
    PlasmaArcLook look_;
    GlobalBlock backdrop_; // the background, and the tube and its electrodes when shown
    GlobalBlock glare_;    // the blurred glare weight map, with the tube
};

// One frame of a scene of its own.
HGLOBAL RenderPlasmaArcFrame(const PlasmaArcLook &look, ArcHistory *history);
// Seeds the generator and appends every frame with its delay (main delay in the host's unit);
// 0 when a frame cannot be made or added.
int BuildPlasmaArcFrames(EffectContext *context, const PlasmaArcLook &look, int delay);

int __cdecl PlasmaArcPreview(EffectContext *context);
int __cdecl PlasmaArcBuild(EffectContext *context);
