#include "effects/bubble_chamber.h"

#include "effects/effect_frames.h"
#include "foundation/gdi_guards.h"
#include "imaging/byte_weights.h"
#include "imaging/colour_helpers.h"
#include "imaging/render_surface.h"
#include "instruments/mask_blend.h"
#include "instruments/random_source.h"
#include "resources/page_ids.h"
#include "resources/resource_ids.h"
#include "ui/page_values.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

namespace
{

constexpr double kPi = 3.14159265358979323846;

// The three classes, in the order they are placed.
struct BubbleClass {
    int diameter, speed, intensity;
};

// Each class's count for the density: half as many large bubbles, three quarters as many
// medium ones and as many small ones.
int ClassCount(int density, int bubbleClass)
{
    switch (bubbleClass) {
    case 0:
        return density / 2;
    case 1:
        return 3 * density / 4;
    default:
        return density;
    }
}

// The panel row a bubble's row lands on: above the top it comes in again at the bottom;
// below the bottom it is cut off (-1).
int PanelRow(int y, int height)
{
    if (y < 0)
        y = (y % height + height) % height;
    return y < height ? y : -1;
}

// Every channel of the pixel scaled by f / 255.
void Darken(uint8_t *pixel, int f)
{
    const uint8_t *scaled = ByteWeights(f);
    for (int c = 0; c < 3; c++)
        pixel[c] = scaled[pixel[c]];
}

// The bevel's factor at s steps in from the edge, of a bevel `width` steps wide.
int BevelFactor(int s, int width, int depth)
{
    return (255 - depth) +
           static_cast<int>(std::sin(static_cast<double>(s) / width * 90 * kPi / 180) * depth);
}

// Darkens the panel towards its edges: the columns over a quarter of the shorter side, the
// rows over a quarter of that; the corners get both.
void DrawBevel(PackedImage *image, int bevelWidth, int depth)
{
    const int W = image->biWidth, H = image->biHeight;
    for (int s = 0; s < bevelWidth; s++) {
        const int f = BevelFactor(s, bevelWidth, depth);
        for (int y = 0; y < H; y++) {
            uint8_t *row = ImageRow(image, y);
            Darken(row + 3 * s, f);
            Darken(row + 3 * (W - s - 1), f);
        }
    }
    const int rows = bevelWidth / 4;
    for (int s = 0; s < rows; s++) {
        const int f = BevelFactor(s, rows, depth);
        for (int y : {s, H - s - 1}) {
            uint8_t *row = ImageRow(image, y);
            for (int x = 0; x < W; x++)
                Darken(row + 3 * x, f);
        }
    }
}

// Lays the bubble's colour through its mask with the mask's middle on (cx, cy).
void BlendBubble(PackedImage *image, const PackedImage *mask, int cx, int cy, int colour)
{
    const int W = image->biWidth, H = image->biHeight;
    const int d = mask->biWidth, r = d / 2;
    uint8_t over[3];
    PixelBytes(colour, over);
    const int first = std::max(0, r - cx), last = std::min(d, W + r - cx);
    for (int i = 0; i < d; i++) {
        const int ty = PanelRow(cy + i - r, H);
        if (ty < 0)
            continue;
        const uint8_t *weights = ImageRow(mask, i);
        uint8_t *row = ImageRow(image, ty);
        // The mask's grey: its red, the low byte of its colour.
        for (int j = first; j < last; j++)
            BlendPixel(row + 3 * (cx + j - r), over, weights[3 * j + 2]);
    }
}

// The panel colour everywhere outside the glass's rounded outline.
void FillCorners(HDC dc, int width, int height, int corner, int panel)
{
    GdiObject<HRGN> outside(CreateRectRgn(0, 0, width, height));
    GdiObject<HRGN> glass(CreateRoundRectRgn(0, 0, width, height, corner, corner));
    GdiObject<HBRUSH> brush(CreateSolidBrush(panel));
    if (outside && glass &&
        CombineRgn(outside.get(), outside.get(), glass.get(), RGN_DIFF) != ERROR)
        FillRgn(dc, outside.get(), brush.get());
}

} // namespace

BubbleLook ReadBubbleLook(HWND dialog)
{
    return {ReadSwatchColour(dialog, kBubbleChamberGlassColour),
            ReadSwatchColour(dialog, kBubbleChamberBubblesColour),
            ReadSwatchColour(dialog, kBubbleChamberPanelColour),
            ReadSpinValue(dialog, kBubbleChamberWidth),
            ReadSpinValue(dialog, kBubbleChamberDepth),
            ReadSpinValue(dialog, kBubbleChamberFrames),
            ReadSpinValue(dialog, kBubbleChamberDensity),
            ReadSpinValue(dialog, kBubbleChamberSize),
            ReadSpinValue(dialog, kBubbleChamberDrift),
            ReadSpinValue(dialog, kBubbleChamberRandomSeed),
            ReadSpinValue(dialog, kBubbleChamberBevelDepth),
            ReadCheck(dialog, kBubbleChamberBevelCheck) != 0,
            ReadCheck(dialog, kBubbleChamberRoundCornersCheck) != 0};
}

bool BuildBubbleSet(const BubbleLook &look, BubbleSet *set)
{
    const int D = look.density;
    set->bubbles.clear();
    SeedRandom(look.seed);
    set->W = look.width * 2;
    set->H = look.depth * 2;
    set->S1 = look.size * 2;
    set->S2 = 3 * set->S1 / 4;
    set->S3 = set->S1 / 2;
    set->F = look.frames;
    try {
        set->bubbles.reserve(ClassCount(D, 0) + ClassCount(D, 1) + ClassCount(D, 2));
    } catch (const std::bad_alloc &) {
        return false;
    }
    const BubbleClass classes[3] = {{set->S1, 1, 255}, {set->S2, 2, 160}, {set->S3, 4, 128}};
    for (int c = 0; c < 3; c++) {
        const int S = classes[c].diameter;
        const int j = std::max(S / 9, 1);
        const int across = std::abs(set->W - S);
        for (int n = 0; n < ClassCount(D, c); n++) {
            Bubble bubble = {};
            bubble.x = (across ? Random31() % across : 0) + S / 2;
            bubble.y = set->H ? Random31() % set->H : 0;
            bubble.diameter = S - Random31() % j;
            bubble.speed = classes[c].speed;
            bubble.intensity = classes[c].intensity;
            bubble.phase = Random31() % 360;
            set->bubbles.push_back(bubble);
        }
    }
    return true;
}

HGLOBAL MakeBubbleMask(int d, int k)
{
    ScopedRenderSurface mask(d, d);
    if (!mask)
        return nullptr;
    FillSurface(mask, 0);
    HDC dc = mask.dc();
    SelectGuard noOutline(dc, GetStockObject(NULL_PEN));
    const int half = d / 2;
    for (int r = 0; r < half; r++) {
        const int grey = 255 - static_cast<int>(static_cast<double>(r) / half * k);
        GdiObject<HBRUSH> brush(CreateSolidBrush(RGB(grey, grey, grey)));
        SelectGuard fill(dc, brush.get());
        Ellipse(dc, r, r, d - r, d - r);
    }
    return mask.TakeImage();
}

BubbleMasks::~BubbleMasks()
{
    for (auto &entry : masks_)
        if (entry.second.pixels)
            GlobalUnlock(entry.second.image.get());
}

const PackedImage *BubbleMasks::Find(int diameter, int intensity)
{
    Mask &mask = masks_[{diameter, intensity}];
    if (!mask.pixels) {
        mask.image.reset(MakeBubbleMask(diameter, intensity));
        if (mask.image)
            mask.pixels = static_cast<PackedImage *>(GlobalLock(mask.image.get()));
    }
    return mask.pixels;
}

HGLOBAL RenderBubbleFrame(const BubbleLook &look, BubbleSet *set, BubbleMasks *masks, int a)
{
    const int W = set->W, H = set->H, F = set->F;
    const int m = std::min(W, H);
    ScopedRenderSurface surface(W, H);
    if (!surface)
        return nullptr;
    FillSurface(surface, look.glass);
    surface.CopySectionToImage();

    const int amplitude = static_cast<int>(look.drift * 0.01 * W);
    const int rise = static_cast<int>(static_cast<double>(a) / F * H);
    for (Bubble &bubble : set->bubbles) {
        const int sway = static_cast<int>(std::sin(bubble.phase * kPi / 180) * amplitude);
        const PackedImage *mask = masks->Find(bubble.diameter, bubble.intensity);
        if (!mask)
            return nullptr;
        BlendBubble(surface.pixels(), mask, bubble.x + sway, bubble.y - rise * bubble.speed,
                    look.bubbles);
        bubble.phase += 360.0 / F;
    }
    if (look.bevel)
        DrawBevel(surface.pixels(), m / 4, look.bevelDepth);
    surface.CopyImageToSection();
    if (look.roundCorners)
        FillCorners(surface.dc(), W, H, m / 6, look.panel);
    return ShrinkFrame(surface.TakeImage(), 50);
}

namespace
{

// Hands `take` the renderer of the page's cycle on one set and the number of frames to draw
// with it in order (`count`, or the whole cycle when count is 0); 0 when the set cannot be had
// or take fails.
template <typename Take> int RenderCycle(HWND dialog, int count, const Take &take)
{
    const BubbleLook look = ReadBubbleLook(dialog);
    BubbleSet set;
    if (!BuildBubbleSet(look, &set))
        return 0;
    BubbleMasks masks;
    return take([&](int i) { return RenderBubbleFrame(look, &set, &masks, i); },
                count ? count : set.F);
}

} // namespace

int __cdecl BubbleChamberPreview(EffectContext *context)
{
    return RenderCycle(context->dialog, 1, [context](const FrameRenderer &render, int) {
        context->resultImage = render(0);
        return context->resultImage != nullptr;
    });
}

int __cdecl BubbleChamberBuild(EffectContext *context)
{
    const int delay = ReadSpinValue(context->dialog, IDC_DELAY);
    // The bubbles' sway advances frame by frame on the set: one frame after another.
    return RenderCycle(context->dialog, 0,
                       [context, delay](const FrameRenderer &render, int count) {
                           return AddFramesInSequence(context, {count, delay}, render);
                       });
}
