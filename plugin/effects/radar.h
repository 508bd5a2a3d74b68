// "Radar": a round radar screen whose sweep turns once around in equal steps, leaving a
// fading trail over the graticule, with labelled markers that light up as the sweep passes.
// Drawn at the size of the graticule artwork and reduced.
#pragma once

#include <windows.h>

#include "foundation/effect_context.h"
#include "imaging/packed_image.h"

#include <string>
#include <vector>

struct RadarLook {
    int trace, screen, scale, panel, markers; // 0x00BBGGRR colours
    int size, padding, traceAngle;
    bool showMarkers, pingMarkers;
};

// A marker as the renderer places it.
struct RadarMarker {
    std::string name;
    int rotation, offset;
};

// The graticule, locked for one handler call.
struct RadarArtwork {
    const PackedImage *graticule;
};

RadarLook ReadRadarLook(HWND dialog);
// The items of the page's marker list that name a bearing and a distance, in list order.
std::vector<RadarMarker> ReadRadarMarkers(HWND dialog);
// The "Increment:" choice in degrees a frame: 0 becomes 1, the rest is held to -60..60.
int ReadRadarIncrement(HWND dialog);
// The sweep's angles over one revolution: 0, d, 2d ... up to 359, or 0, -|d| ... down to
// -359 for a counter-clockwise sweep.
std::vector<int> RadarSweepAngles(int increment);

// The screen with the sweep at the angle (degrees clockwise from straight up), reduced to the
// page's size; null when no surface can be made. A negative increment trails the sweep on
// its clockwise side.
HGLOBAL RenderRadarFrame(const RadarLook &look, const RadarArtwork &artwork,
                         const std::vector<RadarMarker> &markers, int increment, int angle);
// One frame per sweep angle; 0 when a frame cannot be made or added.
int BuildRadarFrames(EffectContext *context, const RadarLook &look, const RadarArtwork &artwork,
                     const std::vector<RadarMarker> &markers, int increment, int delay);

int __cdecl RadarPreview(EffectContext *context);
int __cdecl RadarBuild(EffectContext *context);
