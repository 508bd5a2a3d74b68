// "Bubble Chamber": bubbles in three sizes rising through a tinted glass panel and swaying
// sideways, placed from the seed so that the last frame leads into the first. Drawn at twice
// the size and reduced; the panel can be bevelled and given round corners.
#pragma once

#include <windows.h>

#include "foundation/effect_context.h"
#include "foundation/global_block.h"
#include "imaging/packed_image.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

struct BubbleLook {
    int glass, bubbles, panel; // 0x00BBGGRR colours
    int width, depth, frames, density, size, drift, seed, bevelDepth;
    bool bevel, roundCorners;
};

BubbleLook ReadBubbleLook(HWND dialog);

struct Bubble {
    int32_t x, y;      // centre at the start, in drawing units
    int32_t diameter;  // in drawing units
    int32_t speed;     // panel heights risen per cycle: 1, 2 or 4
    int32_t intensity; // darkness of the bubble's middle: 255, 160 or 128
    double phase;      // sway in degrees, advanced every frame
};

// The bubbles of one preview or build, in creation order: large, then medium, then small.
// Their phases move on as frames are drawn, so one set draws its frames in order.
struct BubbleSet {
    std::vector<Bubble> bubbles;
    int W, H;       // the panel in drawing units: twice the frame's width and height
    int S1, S2, S3; // large, medium and small diameters
    int F;          // frames in one cycle
};

// Seeds the generator and places the bubbles; false when memory fails.
bool BuildBubbleSet(const BubbleLook &look, BubbleSet *set);

// A bubble's weight map: a 24-bit diameter × diameter image, white at the rim darkening by
// the intensity towards the middle, black outside the circle. Null when it cannot be made.
HGLOBAL MakeBubbleMask(int diameter, int intensity);

// The masks of one preview or build, made once for each diameter and intensity the bubbles
// have and kept locked while the frames are drawn.
class BubbleMasks
{
public:
    BubbleMasks() = default;
    ~BubbleMasks();
    BubbleMasks(const BubbleMasks &) = delete;
    BubbleMasks &operator=(const BubbleMasks &) = delete;

    // Null when the mask cannot be made.
    const PackedImage *Find(int diameter, int intensity);

private:
    struct Mask {
        GlobalBlock image;
        PackedImage *pixels = nullptr;
    };
    std::map<std::pair<int, int>, Mask> masks_;
};

// Frame a of the cycle, from the set as the frames before it left it; every bubble's phase
// moves on by one frame. Null when a surface or a mask cannot be had.
HGLOBAL RenderBubbleFrame(const BubbleLook &look, BubbleSet *set, BubbleMasks *masks, int a);

int __cdecl BubbleChamberPreview(EffectContext *context);
int __cdecl BubbleChamberBuild(EffectContext *context);
