// "Sound Map" and "Sound Scan": the sound as a strip of vertical envelope lines on an
// oscilloscope screen, one line per analysis segment. The map shows the next slice of the
// sound in every frame; the scan shows the whole sound once and moves a cursor across it,
// the part already passed lit (fading in from the dim level with Fade), the rest dimmed.
#pragma once

#include <windows.h>

#include "effects/trace_screen.h"
#include "foundation/effect_context.h"
#include "sound/sound_analysis.h"

struct SoundStripLook {
    TraceScreen screen;
    int width, depth; // columns, and the strip's depth in final pixels
    int channels;     // Stereo, Monoral, Left, Right
};

// The sound scan's dim share of the trace colour, from the Advanced box (1..99 percent).
double ScanDimShare();
// Column j's colour with the cursor at column c: dimmed from the cursor on, lit before it,
// or with Fade lit more the nearer it lies to the cursor.
int ScanColumnColour(int trace, int j, int c, bool fade, double dim);
// A cursor that stands out against the trace: black on a light trace, white on a dark one.
int ScanCursorColour(int trace);

// The strip of `look.width` columns from segment `start` of the analysis, drawn in one
// colour, or with a cursor at column `cursor` (none at look.width) in the scan's colours.
// Null when a surface cannot be had.
HGLOBAL RenderSoundMapFrame(const SoundStripLook &look, const SoundAnalysis &analysis, int start);
HGLOBAL RenderSoundScanFrame(const SoundStripLook &look, const SoundAnalysis &analysis,
                             int cursor, bool fade);

int __cdecl SoundMapPreview(EffectContext *context);
int __cdecl SoundMapBuild(EffectContext *context);
int __cdecl SoundScanPreview(EffectContext *context);
int __cdecl SoundScanBuild(EffectContext *context);
