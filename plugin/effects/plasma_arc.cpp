/*
 * Draws the plasma arc frames at twice the page size and halves each one. A PlasmaArcScene paints
 * the unchanging parts once: the backdrop (background, the panel outside the tube, the tube's
 * body, rim, electrodes and caps) and, with the tube, a blurred glare weight map. Each Render
 * copies the backdrop, lays the two remembered arcs as fainter glows and a newly grown arc at full
 * strength, tints the glass through the glare map, then moves the new arc into the ArcHistory. The
 * generator must be seeded before SetUpArcHistory and the first Render, and frames must render in
 * order, since each arc and the history follow from the ones before.
 */
#include "effects/plasma_arc.h"

#include "config/settings.h"
#include "effects/effect_frames.h"
#include "effects/electric_arc.h"
#include "foundation/gdi_guards.h"
#include "foundation/global_block.h"
#include "imaging/blur.h"
#include "imaging/colour_helpers.h"
#include "instruments/mask_blend.h"
#include "instruments/random_source.h"
#include "resources/page_ids.h"
#include "resources/resource_ids.h"
#include "ui/page_values.h"

#include <algorithm>
#include <cstring>

namespace
{

// The glow strokes' unit width: pass k is 2 × (Energy - k) wide.
constexpr int kGlowUnit = 2;
// The electrodes' shading runs towards this share of the background.
constexpr double kElectrodeShade = 0.65;

// The Advanced box's bounds of the afterimage intensities, in percent; a settings file may
// hold anything.
int AfterimagePercent(int setting)
{
    // For example a stored 0 becomes 1 and 150 becomes 99; the live arc is blended at 100.
    return std::clamp(setting, 1, 99);
}

// Everything measured in drawing units (twice the frame's size).
struct PlasmaGeometry {
    // ball is the electrode balls' radius, at least 6; minStep and maxStep are the step bounds
    // handed to BuildArcPath. With Complexity 8 and the live base 12, minStep is 20 and maxStep is
    // 2 × 20 / 3 + 20 = 33.
    int s, energy, ball, minStep, maxStep;
    int margin, width, height, right; // margin: the arc's start, left of which the rods stand

    // The frame is s wide between the electrodes plus a margin on each side, and s tall; for Size
    // 100 and margin 50 that is 300 by 200 drawing units, with right at 250, where the arc ends.
    PlasmaGeometry(const PlasmaArcLook &look, int stepBase, int margin)
        : s(look.size * 2), energy(look.energy), ball(std::max(s / 16, 6)),
          minStep(look.complexity + stepBase),
          maxStep(2 * (look.complexity + stepBase) / 3 + look.complexity + stepBase),
          margin(margin), width(s + 2 * margin), height(s), right(margin + s)
    {
    }

    // Grows an arc along the middle line from margin to right, kept inside the s by s square
    // between them; callers treat zero as no arc.
    int BuildArc(ArcPath *path) const
    {
        const RECT bounds = {margin, 0, margin + s, s};
        return BuildArcPath(path, {margin, s / 2}, {right, s / 2}, bounds, minStep, maxStep,
                            kArcMaxAngle);
    }
};

// The live arcs' steps start at Complexity + 12, the history's at Complexity + 16.
constexpr int kLiveStep = 12, kHistoryStep = 16;

// With the tube the margin is a quarter of s (half the Size), whatever Energy is; without it the
// caller's margin applies.
int TubeMargin(const PlasmaArcLook &look, int openMargin)
{
    return look.showTube ? look.size * 2 / 4 : openMargin;
}

// A blend weight for step k of n, rising evenly to 255 at the last step: for n = 4, k = 0..3 give
// 63, 127, 191 and 255.
int Weight(int k, int n)
{
    return static_cast<int>((k + 1.0) / n * 255);
}

int Grey(int level)
{
    return RGB(level, level, level);
}

void FillDisc(HDC dc, POINT centre, int radius, int colour)
{
    // The disc is outlined with whatever pen the caller has selected; the glare spots select a
    // null pen for none.
    GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
    SelectGuard selected(dc, brush.get());
    Ellipse(dc, centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius);
}

// The panel colour everywhere outside the tube's rounded outline.
void FillOutsideTube(HDC dc, const PlasmaGeometry &g, int panel)
{
    const int W = g.width, H = g.height;
    // The tube's rounded outline is cut out of the full frame rectangle; if any region cannot be
    // made or combined, the panel is not filled.
    GdiObject<HRGN> outside(CreateRectRgn(0, 0, W, H));
    GdiObject<HRGN> tube(CreateRoundRectRgn(2, 2, W - 2, H - 2, g.s - 2, g.s - 2));
    GdiObject<HBRUSH> brush(CreateSolidBrush(panel));
    if (outside && tube && CombineRgn(outside.get(), outside.get(), tube.get(), RGN_DIFF) != ERROR)
        FillRgn(dc, outside.get(), brush.get());
}

void DrawTube(HDC dc, const PlasmaArcLook &look, const PlasmaGeometry &g)
{
    const int W = g.width, H = g.height, s = g.s, e = g.ball;
    {
        GdiObject<HBRUSH> body(CreateSolidBrush(look.tube));
        SelectGuard selected(dc, body.get());
        // The body is filled with the tube colour inside the same rounded box that FillOutsideTube
        // cuts out.
        RoundRect(dc, 2, 2, W - 2, H - 2, s - 2, s - 2);
    }
    {
        // The rim darkens towards the glass's edge, each ring inside its box.
        SelectGuard hollow(dc, GetStockObject(NULL_BRUSH));
        // One two-pixel ring per step, each box inset by one more pixel, and PS_INSIDEFRAME keeps
        // the pen inside its box. For s = 200 there are 12 rings, the outermost at weight 21 and
        // the innermost at 255.
        const int n = s / 16;
        for (int k = 0; k < n; k++) {
            GdiObject<HPEN> pen(
                CreatePen(PS_INSIDEFRAME, 2, BlendColours(look.tube, look.background, Weight(k, n))));
            SelectGuard selected(dc, pen.get());
            RoundRect(dc, k, k, W - k, H - k, s - k, s - k);
        }
    }
    // The electrodes' shading runs towards the background scaled by 0.65.
    const int dark = ScaleColour(look.background, kElectrodeShade);
    // Each ball's centre sits one radius outside the arc's ends, so the balls touch the arc at
    // margin and at right; the rods run along the middle line from the frame's edges to the ball
    // centres.
    const POINT rods[2][2] = {{{0, H / 2}, {g.margin - e, H / 2}},
                              {{g.right + e, H / 2}, {W - 1, H / 2}}};
    DrawShadedLines(dc, rods, 2, e / 3, 2, look.electrodes, dark);
    DrawShadedBall(dc, {g.margin - e, H / 2}, e, look.electrodes, dark);
    DrawShadedBall(dc, {g.right + e, H / 2}, e, look.electrodes, dark);

    // The end caps are nc stacked bars cw wide at each edge, each shorter than the last and drawn
    // over it at a higher weight; for s = 200 that is 25 bars 10 wide, from 50 high at weight 10
    // to 2 high at 255.
    const int nc = s / 8, cw = s / 20;
    for (int k = 0; k < nc; k++) {
        GdiObject<HBRUSH> brush(CreateSolidBrush(BlendColours(look.caps, look.background,
                                                              Weight(k, nc))));
        const RECT left = {0, H / 2 - (nc - k), cw, H / 2 + (nc - k)};
        const RECT right = {W - cw, left.top, W, left.bottom};
        FillRect(dc, &left, brush.get());
        FillRect(dc, &right, brush.get());
    }
}

// A soft spot of light: discs shrinking to a white middle.
void DrawGlareSpot(HDC dc, POINT centre, int n)
{
    // The largest disc goes first so each smaller one paints over the middle of the last; the
    // outermost (k = n - 1) is grey 0, the black the map starts from, and the greys rise towards
    // the centre.
    for (int k = n - 1; k >= 1; k--)
        FillDisc(dc, centre, k, Grey(255 - Weight(k, n)));
}

// The glare's weight map: two soft spots and a reflection ring on the tube's lower left.
void DrawGlareMask(HDC dc, const PlasmaGeometry &g)
{
    const int W = g.width, H = g.height, L = g.margin, s = g.s;
    {
        SelectGuard pen(dc, GetStockObject(NULL_PEN));
        // A larger spot low on the left and a smaller one high on the right, both placed from the
        // margin.
        DrawGlareSpot(dc, {L + 4 * L / 5, 2 * H / 3}, s / 6);
        DrawGlareSpot(dc, {W - (L + 2 * L / 3), H - 4 * H / 5}, s / 8);
    }
    SelectGuard hollow(dc, GetStockObject(NULL_BRUSH));
    // The ring is clipped to the frame's lower left quarter; the clip is removed after the loop so
    // later drawing on this DC is not cut.
    IntersectClipRect(dc, 0, H / 2, W / 2, H);
    const int c0 = s / 8;
    // Eight ellipses, each inset one more pixel with a pen two pixels thinner: from 16 wide at
    // grey 224 down to 2 wide at grey 0.
    for (int k = 0; k < 8; k++) {
        ScopedPen pen(dc, Grey(255 - Weight(k, 8)), 2 * (8 - k));
        Ellipse(dc, c0 + k, c0 + k, W - c0 - k, H - c0 - k);
    }
    SelectClipRgn(dc, nullptr);
}

} // namespace

// The fields are filled in PlasmaArcLook's declaration order, so the reads must stay in that
// order.
PlasmaArcLook ReadPlasmaArcLook(HWND dialog)
{
    return {ReadSwatchColour(dialog, kPlasmaArcBackgroundColour),
            ReadSwatchColour(dialog, kPlasmaArcArcColour),
            ReadSwatchColour(dialog, kPlasmaArcPanelColour),
            ReadSwatchColour(dialog, kPlasmaArcGlareColour),
            ReadSwatchColour(dialog, kPlasmaArcElectrodesColour),
            ReadSwatchColour(dialog, kPlasmaArcTubeColour),
            ReadSwatchColour(dialog, kPlasmaArcCapsColour),
            ReadSpinValue(dialog, kPlasmaArcSize),
            ReadSpinValue(dialog, kPlasmaArcFrames),
            ReadSpinValue(dialog, kPlasmaArcDisturbance),
            ReadSpinValue(dialog, kPlasmaArcEnergy),
            ReadSpinValue(dialog, kPlasmaArcComplexity),
            ReadSpinValue(dialog, kPlasmaArcRandomSeed),
            ReadCheck(dialog, kPlasmaArcShowTubeCheck) != 0,
            ReadCheck(dialog, kPlasmaArcAfterimageCheck) != 0};
}

void SetUpArcHistory(const PlasmaArcLook &look, bool forBuild, ArcHistory *history)
{
    // With the tube, TubeMargin ignores this margin, so build and preview history arcs then start
    // alike.
    const int openMargin = forBuild ? 2 * look.energy : look.energy;
    const PlasmaGeometry g(look, kHistoryStep, TubeMargin(look, openMargin));
    // Each list is cleared before its arc grows, so a failed arc leaves it empty and Render skips
    // it; previous is grown before older, both from the generator's current state.
    for (std::vector<POINT> *list : {&history->previous, &history->older}) {
        ScopedArcPath path;
        list->clear();
        if (g.BuildArc(path.get()))
            *list = CaptureArcPath(*path);
    }
}

PlasmaArcScene::PlasmaArcScene(const PlasmaArcLook &look) : look_(look)
{
    // The same geometry as Render's, so the backdrop and glare images match the surfaces Render
    // copies into.
    const PlasmaGeometry g(look, kLiveStep, TubeMargin(look, look.energy));
    ScopedRenderSurface backdrop(g.width, g.height);
    // On failure the scene keeps no backdrop, and every Render returns null.
    if (!backdrop)
        return;
    FillSurface(backdrop, look.background);
    if (look.showTube) {
        FillOutsideTube(backdrop.dc(), g, look.panel);
        DrawTube(backdrop.dc(), look, g);
    }
    backdrop_.reset(backdrop.TakeImage());

    // Without the tube no glare map is made, and Render does not ask for one.
    if (!look.showTube)
        return;
    ScopedRenderSurface glare(g.width, g.height);
    if (!glare)
        return;
    FillSurface(glare, 0);
    DrawGlareMask(glare.dc(), g);
    glare.CopySectionToImage();
    // If the blur fails, glare_ stays empty and Render returns null with the tube shown.
    if (!BlurImageInPlace(glare.pixels(), 200, 125))
        return;
    // Releasing the surface copies its section into the image: the blur goes there first.
    glare.CopyImageToSection();
    glare_.reset(glare.TakeImage());
}

HGLOBAL PlasmaArcScene::Render(ArcHistory *history) const
{
    const PlasmaArcLook &look = look_;
    const PlasmaGeometry g(look, kLiveStep, TubeMargin(look, look.energy));
    // Returning null here, before any drawing, leaves the history as it was.
    if (!backdrop_ || (look.showTube && !glare_))
        return nullptr;
    ScopedRenderSurface picture(g.width, g.height);
    ScopedRenderSurface arc(g.width, g.height);
    if (!picture || !arc)
        return nullptr;
    {
        GlobalLockGuard<PackedImage> backdrop(backdrop_.get());
        if (!backdrop)
            return nullptr;
        // Both images come from the same geometry, so the backdrop holds exactly biSizeImage bytes
        // of pixels; the copy goes into the image and is then pushed into the section for GDI to
        // draw over.
        std::memcpy(ImagePixels(picture.pixels()), ImagePixels(backdrop.get()),
                    picture.pixels()->biSizeImage);
        picture.CopyImageToSection();
    }

    ScopedArcPath path;
    // The live arc is grown before the afterimages are laid but drawn after them, so it lies on
    // top.
    if (!g.BuildArc(path.get()))
        return nullptr;
    // The older arc is laid first and the previous one over it, each at its Advanced percent.
    if (look.afterimage) {
        const struct {
            const std::vector<POINT> &points;
            int percent;
        } afterimages[] = {
            {history->older, AfterimagePercent(settings::AdvancedArcAfterAfterImageIntensity)},
            {history->previous, AfterimagePercent(settings::AdvancedArcAfterImageIntensity)},
        };
        for (const auto &image : afterimages) {
            // A list too short to draw a line would leave the mask black: nothing to lay on.
            if (image.points.size() < 2)
                continue;
            BlendArcGlow(picture, arc, look.arc, image.percent, g.energy, kGlowUnit,
                         [&image](HDC mask) { DrawArcPolyline(mask, image.points); });
        }
    }
    BlendArcGlow(picture, arc, look.arc, 100, g.energy, kGlowUnit,
                 [&path](HDC mask) { DrawArcPath(mask, *path); });

    if (look.showTube) {
        GlobalLockGuard<PackedImage> glare(glare_.get());
        if (!glare)
            return nullptr;
        // The arc glows are in the section: they are copied into the image, tinted where the
        // blurred map is white, and copied back so the tint survives the surface's release.
        picture.CopySectionToImage();
        BlendThroughMap(picture.pixels(), 0, glare.get(), MapSense::kWhiteTakesColour,
                        look.glare);
        picture.CopyImageToSection();
    }

    // The history moves on only after a whole frame: the previous arc becomes the older one, and
    // this frame's arc the previous one.
    history->older = std::move(history->previous);
    history->previous = CaptureArcPath(*path);
    // Halves the drawing back to the page's size.
    return ShrinkFrame(picture.TakeImage(), 50);
}

HGLOBAL RenderPlasmaArcFrame(const PlasmaArcLook &look, ArcHistory *history)
{
    // A full scene, blur included, for a single frame.
    return PlasmaArcScene(look).Render(history);
}

int BuildPlasmaArcFrames(EffectContext *context, const PlasmaArcLook &look, int delay)
{
    // The arcs of the largest scenes take long to grow: frames that could never all be held
    // are refused before the first.
    const PlasmaGeometry g(look, kLiveStep, TubeMargin(look, look.energy));
    // The test uses the halved, final frame size; for Size 100 with the tube that is 150 by 100
    // pixels a frame.
    if (!FramesFitInMemory(look.frames, g.width / 2, g.height / 2))
        return 0;
    // Seeding first makes one seed give the same history and arcs in every build; the lambda
    // ignores the frame index because each call moves the history on, so frames must be rendered
    // in order.
    SeedRandom(look.seed);
    ArcHistory history;
    SetUpArcHistory(look, true, &history);
    const PlasmaArcScene scene(look);
    return AddArcFrames(context, look.frames, delay, look.disturbance,
                        [&](int) { return scene.Render(&history); });
}

int __cdecl PlasmaArcPreview(EffectContext *context)
{
    WaitCursor wait;
    const PlasmaArcLook look = ReadPlasmaArcLook(context->dialog);
    // Seeded the same way, the preview's history arcs match a build's when the tube is shown.
    SeedRandom(look.seed);
    ArcHistory history;
    SetUpArcHistory(look, false, &history);
    context->resultImage = RenderPlasmaArcFrame(look, &history);
    // 1 when a frame was made, 0 otherwise.
    return context->resultImage != nullptr;
}

int __cdecl PlasmaArcBuild(EffectContext *context)
{
    return BuildPlasmaArcFrames(context, ReadPlasmaArcLook(context->dialog),
                                ReadSpinValue(context->dialog, IDC_DELAY));
}
