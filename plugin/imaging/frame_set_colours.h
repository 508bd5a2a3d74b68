// The colour work on a whole animation after its frames are drawn: one palette for every
// frame, the optimisation that marks the pixels unchanged since the frames before, and the
// reduction of every frame to the palette with its background marked.
#pragma once

#include "foundation/frame_list.h"
#include "imaging/packed_image.h"

#include <cstdint>

// The output options as the build resolved them.
struct FrameSetOptions {
    bool trueColour;
    bool optimisedPalette; // the frames' own colours, else the fixed palette given
    bool dither;
    bool supercompress;
    bool mask;
    bool transparent;
    bool fastRemap;
    int background; // the effect's background colour, 0x00BBGGRR, or -1
};

// The palette every frame is reduced to, and what the reduction found.
struct FrameSetPalette {
    uint8_t palette[kPaletteBytes];
    int bits;              // of every reduced frame
    int colours;           // entries the frames may use
    int maskIndex;         // the entry after them, holding the background; -1 before a palette is made
    int optimisationIndex; // the entry of unchanged pixels, or -1
    int largestWidth;      // of the frames after reduction
    int largestHeight;
};

// Told as each long step begins ("Quantizing", "Supercompressing", "Remapping") and as it
// moves on.
class ColourWorkProgress
{
public:
    virtual void Status(const char *text) = 0;
    virtual void Progress(int position, int total) = 0;

protected:
    ~ColourWorkProgress() = default;
};

// Replaces the fixed palette by one made from the frames: their exact colours when few
// enough, else an octree quantisation, sorted by luminance, with one entry reserved for the
// background when the options mark pixels. False when no palette could be made.
bool MakeFramePalette(const FrameList *frames, const FrameSetOptions &options,
                      ColourWorkProgress &progress, FrameSetPalette *palette);
// Gives every frame after the first a mask of the pixels that did not change since the
// frames before. False when a frame or mask cannot be had.
bool FindUnchangedPixels(FrameList *frames, ColourWorkProgress &progress);
// Reduces every frame to the palette (true-colour frames stay as they are), marking its
// background and unchanged pixels as the options ask, and notes the largest frame. False
// when a frame cannot be reduced; the list then still owns every frame.
bool ReduceFrames(FrameList *frames, const FrameSetOptions &options, ColourWorkProgress &progress,
                  FrameSetPalette *palette);
// The same on a given number of threads (the calling thread one of them); every number gives
// the same frames and the same calls of progress.
bool ReduceFrames(FrameList *frames, const FrameSetOptions &options, ColourWorkProgress &progress,
                  FrameSetPalette *palette, int workers);
