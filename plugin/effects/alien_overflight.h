// "Alien Overflight": the view from a craft over a strange landscape. A terrain map many
// times the view's size is grown once from the seed by midpoint displacement and coloured with
// a false-colour ramp the four level sliders shift; each frame shows the view's square of it,
// enlarged twice, moving along a closed figure eight or circle so that the animation loops.
#pragma once

#include <windows.h>

#include "foundation/effect_context.h"
#include "foundation/global_block.h"

#include <vector>

struct OverflightLook {
    int scale, panel, bezel; // 0x00BBGGRR colours
    int size, frames, terrain, bezelSize, seed;
    bool useScale, useBezel, circular;
    int red, green, blue, intensity; // slider values, -127..128
};

// The terrain and the flight path of one preview or build.
struct TerrainFlight {
    GlobalBlock map; // 24-bit, mapWidth × mapHeight
    int mapWidth = 0, mapHeight = 0;
    int viewWidth = 0, viewHeight = 0; // the view's size in map pixels
    std::vector<POINT> path;   // the view's top-left corner on the map, one per frame
};

OverflightLook ReadOverflightLook(HWND dialog);
// The view's side in map pixels: the frame's size less the bezel on both sides, at least one
// pixel (a bezel as wide as half the frame leaves no view).
int OverflightViewSide(const OverflightLook &look);
// The false colour of a height of 0..1: low ground blue, then green, high ground purple.
int TerrainColour(double height);
// Frame q's corner of the view: a figure eight about the map's middle, or a clockwise circle
// starting at the left middle.
POINT FlightPathPoint(bool circular, int mapWidth, int mapHeight, int viewWidth,
                      int viewHeight, int q, int count);
// How much of the map a flight grows: all of it (a build), or only the view of frame 0 (a
// preview), which comes out the same while the map beyond it stays black.
enum class TerrainExtent { kWholeMap, kFirstView };
// Seeds the generator and grows, colours and lays out the flight. 0 when the map cannot be
// had (too large for memory, or for an image at all): the whole map is allocated either way.
int BuildTerrainFlight(const OverflightLook &look, TerrainFlight *flight,
                       TerrainExtent extent = TerrainExtent::kWholeMap);
// Frame q; null when a surface cannot be had.
HGLOBAL RenderOverflightFrame(const OverflightLook &look, const TerrainFlight &flight, int q);

int __cdecl OverflightPreview(EffectContext *context);
int __cdecl OverflightBuild(EffectContext *context);
