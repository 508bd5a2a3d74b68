#include "effects/jacobs_ladder.h"

#include "config/settings.h"
#include "effects/effect_frames.h"
#include "effects/electric_arc.h"
#include "foundation/gdi_guards.h"
#include "imaging/colour_helpers.h"
#include "instruments/random_source.h"
#include "resources/page_ids.h"
#include "resources/resource_ids.h"
#include "ui/page_values.h"

#include <algorithm>

namespace
{

// The glow strokes' unit width: pass k is 4 × (Energy - k) wide.
constexpr int kGlowUnit = 4;
// The rods' shading runs towards this share of the background, the balls' towards the other.
constexpr double kRodShade = 0.45, kBallShade = 0.65;
// The bevel's lit and shaded edges, as factors of the base colour.
constexpr double kBevelLight = 1.66, kBevelShadow = 0.46;
// The Advanced box's bounds of the depth factor, in percent of the width.
constexpr int kMinDepthFactor = 100, kMaxDepthFactor = 300;

// Everything measured in drawing units (four times the frame's size).
struct LadderGeometry {
    int W, H, energy, n, r, minStep, maxStep, h10, baseTop, footX;

    explicit LadderGeometry(const LadderLook &look)
        : W(look.size * 4), H(static_cast<int>(W * (LadderDepthFactor() * 0.01))),
          energy(look.energy), n(std::max(W / 64, 4)), r(std::max(W / 16, 8)),
          minStep(look.complexity + 14),
          maxStep(2 * (look.complexity + 14) / 3 + look.complexity + 14), h10(10 * H / 100),
          baseTop(H - h10), footX(40 * W / 100)
    {
    }
};

void DrawPolyline(HDC dc, int colour, std::initializer_list<POINT> points)
{
    ScopedPen pen(dc, colour, 4);
    const POINT *p = points.begin();
    MoveToEx(dc, p->x, p->y, nullptr);
    for (++p; p != points.end(); ++p)
        LineTo(dc, p->x, p->y);
}

void FillBox(HDC dc, const RECT &box, int colour)
{
    GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
    FillRect(dc, &box, brush.get());
}

// The base lit from the top left, with a sunk panel inside its bevel.
void DrawBase(HDC dc, const LadderGeometry &g, int base)
{
    const int W = g.W, H = g.H, bt = g.baseTop;
    FillBox(dc, {0, bt, W, H}, base);
    const int light = ScaleColour(base, kBevelLight), shadow = ScaleColour(base, kBevelShadow);
    DrawPolyline(dc, light, {{0, H}, {0, bt}, {W, bt}});
    DrawPolyline(dc, light, {{W - 16, bt + 16}, {W - 16, H - 16}, {16, H - 16}});
    DrawPolyline(dc, shadow, {{W, bt}, {W, H}, {0, H}});
    DrawPolyline(dc, shadow, {{16, H - 16}, {16, bt + 16}, {W - 16, bt + 16}});
}

void DrawRods(HDC dc, const LadderLook &look, const LadderGeometry &g)
{
    const int W = g.W, r = g.r, bt = g.baseTop;
    const POINT rods[2][2] = {{{2 * r, g.h10}, {g.footX, bt - r}},
                              {{W - 2 * r - 1, g.h10}, {W - g.footX - 1, bt - r}}};
    DrawShadedLines(dc, rods, 2, g.n, 4, look.electrodes,
                    ScaleColour(look.background, kRodShade));
    FillBox(dc, {g.footX - r, bt - r, g.footX + r, bt}, look.base);
    FillBox(dc, {W - g.footX - 1 - r, bt - r, W - g.footX - 1 + r, bt}, look.base);
    const int dark = ScaleColour(look.background, kBallShade);
    DrawShadedBall(dc, {2 * r, g.h10}, r, look.electrodes, dark);
    DrawShadedBall(dc, {W - 2 * r - 1, g.h10}, r, look.electrodes, dark);
}

} // namespace

LadderLook ReadLadderLook(HWND dialog)
{
    return {ReadSwatchColour(dialog, kLadderBackgroundColour),
            ReadSwatchColour(dialog, kLadderArcColour),
            ReadSwatchColour(dialog, kLadderBaseColour),
            ReadSwatchColour(dialog, kLadderElectrodesColour),
            ReadSpinValue(dialog, kLadderSize),
            ReadSpinValue(dialog, kLadderFrames),
            ReadSpinValue(dialog, kLadderDisturbance),
            ReadSpinValue(dialog, kLadderEnergy),
            ReadSpinValue(dialog, kLadderComplexity),
            ReadSpinValue(dialog, kLadderRandomSeed)};
}

int LadderDepthFactor()
{
    return std::clamp<int>(settings::AdvancedLadderDepthFactor, kMinDepthFactor, kMaxDepthFactor);
}

HGLOBAL RenderLadderFrame(const LadderLook &look, int a, int b)
{
    const LadderGeometry g(look);
    ScopedRenderSurface picture(g.W, g.H);
    if (!picture)
        return nullptr;
    FillSurface(picture, look.background);
    ScopedRenderSurface arc(g.W, g.H);
    if (!arc)
        return nullptr;
    DrawBase(picture.dc(), g, look.base);
    DrawRods(picture.dc(), look, g);

    // The arc's ends ride the rods: low between the feet at the climb's start, at the wide
    // top by its last step.
    const int lift = 2 * g.h10 + g.r;
    const int travel = g.H - (g.h10 + lift);
    const double yc = (g.H - lift) - travel * (static_cast<double>(a) / b);
    const double xl = (static_cast<double>(b - a - 1) / b) * (g.footX - 2 * g.r) + 2 * g.n +
                      2 * g.r + g.energy;
    const double xr = g.W - xl;
    const RECT bounds = {static_cast<int>(xl), static_cast<int>(yc) - g.h10,
                         static_cast<int>(xr), static_cast<int>(yc) + g.h10};
    const int y = bounds.top + (bounds.bottom - bounds.top) / 2;
    ScopedArcPath path;
    if (!BuildArcPath(path.get(), {bounds.left, y}, {bounds.right, y}, bounds, g.minStep,
                      g.maxStep, kArcMaxAngle))
        return nullptr;
    BlendArcGlow(picture, arc, look.arc, 100, g.energy, kGlowUnit,
                 [&path](HDC mask) { DrawArcPath(mask, *path); });
    return ShrinkFrame(picture.TakeImage(), 25);
}

LadderSchedule LadderFrames(int frames)
{
    const int hold = std::max(frames / 10, 10);
    // Fewer frames than the hold leave no climb at all (not a negative one).
    return {std::max(frames - hold, 0), hold};
}

int BuildLadderFrames(EffectContext *context, const LadderLook &look, int delay)
{
    SeedRandom(look.seed);
    const LadderSchedule schedule = LadderFrames(look.frames);
    // The held frames stand at the top, the arc's ends at their outermost. Progress counts
    // the frames made: under ten frames the hold alone makes ten, reported (i, 10), not
    // against the page's count, which would start below 0 and end past it.
    return AddArcFrames(context, schedule.total(), delay, look.disturbance, [&](int i) {
        return i < schedule.climb ? RenderLadderFrame(look, i, schedule.climb)
                                  : RenderLadderFrame(look, look.frames - 1, look.frames);
    });
}

int __cdecl LadderPreview(EffectContext *context)
{
    WaitCursor wait;
    const LadderLook look = ReadLadderLook(context->dialog);
    SeedRandom(look.seed);
    context->resultImage = RenderLadderFrame(look, look.frames / 2, look.frames);
    return context->resultImage != nullptr;
}

int __cdecl LadderBuild(EffectContext *context)
{
    return BuildLadderFrames(context, ReadLadderLook(context->dialog),
                             ReadSpinValue(context->dialog, IDC_DELAY));
}
