// "Extraterrestrial Data Pad": a text file scrolling a line a frame on the screen of a
// hand-held drawn from artwork, with a shadow the case casts on the screen and a row of status
// indicators driven by the frame number and the text. Frames are drawn at the case artwork's
// size and reduced by a whole factor.
#pragma once

#include <windows.h>

#include "foundation/effect_context.h"
#include "imaging/packed_image.h"

// Every text line holds exactly this many characters, padded with spaces.
constexpr int kDataPadColumns = 36;

struct DataPadLook {
    int page, caseColour, counter, status, text; // 0x00BBGGRR colours
    int size, shadowDensity, shadowOffset;
    bool shadow, indicators, simple;
    double darkness; // the factor of the dimmed colours
};

// The glyph strip, the case map and the shadow map (blurred when the look has a shadow),
// locked for one handler call.
struct DataPadArtwork {
    const PackedImage *glyphs, *caseMap, *shadowMap;
};

DataPadLook ReadDataPadLook(HWND dialog);

// Reads the text file into lines of kDataPadColumns characters: of each read of up to 259
// characters, the characters of its first 36 bytes from code 32 up, in order, up to a zero
// byte. The block holds at least one line (a file without lines gives one blank line); lines
// is the number the file held. 0 when the file cannot be opened or memory fails.
int ReadDataPadText(const char *path, HGLOBAL *text, int *lines);

// Lays the text, first line at the top and wrapping round, over the picture in the text colour
// through the glyph strip; only the rows that fall on the picture are drawn.
void DrawDataPadText(PackedImage *picture, const PackedImage *glyphs, const char *text, int lines,
                     int first, int colour);

// Frame i of one frame a text line, reduced; null when no surface or image can be made.
HGLOBAL RenderDataPadFrame(const DataPadLook &look, const DataPadArtwork &artwork,
                           const char *text, int lines, int i);

int __cdecl DataPadPreview(EffectContext *context);
int __cdecl DataPadBuild(EffectContext *context);
