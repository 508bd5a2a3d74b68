#include "effects/magic_eye.h"

#include "effects/effect_frames.h"
#include "effects/led_meter.h"
#include "effects/sound_frames.h"
#include "foundation/gdi_guards.h"
#include "foundation/global_block.h"
#include "imaging/blur.h"
#include "imaging/colour_helpers.h"
#include "imaging/render_surface.h"
#include "imaging/resize_image.h"
#include "imaging/rotation.h"
#include "instruments/random_source.h"
#include "resources/page_ids.h"
#include "ui/page_values.h"

#include <algorithm>
#include <vector>

namespace
{

constexpr SoundPageIds kSoundIds = {kMagicEyeSound, kMagicEyeFrames, kMagicEyeNormalizeCheck,
                                    kMagicEyeMatchTimeCheck};
// The preview's stand-in levels: left, right, combined.
constexpr int kPreviewLevels[3] = {128, 192, 160};

// Every ring is stroked two drawing units wide.
constexpr int kLine = 2;
// The wedge's half-angle per level below full: 90 degrees at silence, none at 255.
constexpr double kGapDegreesPerLevel = 0.35294117647058826;
// Above this level the ring is all but closed and its rings stop wobbling.
constexpr int kSteadyLevel = 244;
constexpr double kDimGlow = 0.35;
const int kCentreColour = RGB(32, 32, 32);
// The glow's blur, in tenths of a drawing unit.
constexpr int kBlurRadius = 100, kBlurSigma = 15;

void FilledEllipse(HDC dc, int left, int top, int right, int bottom, int colour)
{
    GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
    SelectGuard fill(dc, brush.get());
    SelectGuard noOutline(dc, GetStockObject(NULL_PEN));
    Ellipse(dc, left, top, right, bottom);
}

void HollowEllipse(HDC dc, int left, int top, int right, int bottom, int style, int width,
                   int colour)
{
    GdiObject<HPEN> pen(CreatePen(style, width, colour));
    SelectGuard outline(dc, pen.get());
    SelectGuard hollow(dc, GetStockObject(NULL_BRUSH));
    Ellipse(dc, left, top, right, bottom);
}

// Which level each eye shows, with its shimmer's seed, from left to right.
struct EyeSource {
    int level;
    uint32_t seed;
};

std::vector<EyeSource> EyeSources(int channels, int left, int right, int combined)
{
    switch (channels) {
    case kMonoral:
        return {{combined, kCombinedEyeSeed}};
    case kLeftOnly:
        return {{left, kLeftEyeSeed}};
    case kRightOnly:
        return {{right, kRightEyeSeed}};
    default:
        return {{left, kLeftEyeSeed}, {right, kRightEyeSeed}};
    }
}

} // namespace

MagicEyeLook ReadMagicEyeLook(HWND dialog)
{
    return {ReadSwatchColour(dialog, kMagicEyeGlowColour),
            ReadSwatchColour(dialog, kMagicEyeBackgroundColour),
            ReadChoice(dialog, kMagicEyeChannels, 0, 3),
            ReadSpinValue(dialog, kMagicEyeSize),
            ReadSpinValue(dialog, kMagicEyePadding),
            ReadCheck(dialog, kMagicEyeUsePaddingCheck) != 0};
}

MagicEyeRings EyeRings(int diameter)
{
    const int units = diameter / kLine;
    const int rim = std::max(static_cast<int>(units * 0.5 * 0.18), 1);
    const int bandEnd = std::max(static_cast<int>(units * 0.5 * 0.66), 1);
    return {rim, bandEnd - rim, kLine * bandEnd};
}

void DrawMagicEye(HDC dc, int x, int y, int e, int level, uint32_t seed, int glow)
{
    const int w = kLine;
    const int L = std::clamp(level, 0, 255);
    const MagicEyeRings rings = EyeRings(e);
    const int q = rings.rim, r = rings.lit;
    const int cx = x + e / 2, cy = y + e / 2;
    const double theta = (255 - L) * kGapDegreesPerLevel;
    const int dim = ScaleColour(glow, kDimGlow);

    FilledEllipse(dc, x, y, x + e, y + e, dim);

    // The lit band, ring by ring from the outside in, each a little dimmer. Every ring runs
    // counter-clockwise on the screen from the right of the wedge round the top to its left,
    // whatever direction the context was left drawing arcs in; start and end on one point
    // (no wedge) make the whole ring.
    SeedRandom(seed);
    const int direction = SetArcDirection(dc, AD_COUNTERCLOCKWISE);
    const int m = w * q;
    double brightness = 1.0;
    for (int i = 0; i < r; i++) {
        const int tone = Random31() % 8;
        const int wobble = Random31() % 2;
        const int colour = ScaleColour(glow, brightness + (tone - 4) * 0.01);
        const double jitter = L > kSteadyLevel ? 0.0 : wobble - 1;
        int startX = cx, startY = y + e - m - w * i;
        int endX = startX, endY = startY;
        RotatePoint(&startX, &startY, cx, cy, -theta + jitter);
        RotatePoint(&endX, &endY, cx, cy, theta + jitter);
        const int inset = m + w * i;
        {
            ScopedPen pen(dc, colour, w);
            Arc(dc, x + inset, y + inset, x + e - inset, y + e - inset, startX, startY, endX, endY);
        }
        brightness -= 0.3 / r;
    }
    SetArcDirection(dc, direction);

    // The dim wedges either side of the band, pointing at the eye's edge.
    {
        const int h = (e * w / 42) / 2, k = w * (q + r);
        GdiObject<HBRUSH> brush(CreateSolidBrush(dim));
        SelectGuard fill(dc, brush.get());
        SelectGuard noOutline(dc, GetStockObject(NULL_PEN));
        const POINT leftWedge[3] = {{x + k, cy - h}, {x, cy}, {x + k, cy + h}};
        const POINT rightWedge[3] = {{x + e - k, cy - h}, {x + e, cy}, {x + e - k, cy + h}};
        Polygon(dc, leftWedge, 3);
        Polygon(dc, rightWedge, 3);
    }

    // The rim darkens towards the glass's edge: the outermost ring is the centre's colour.
    for (int i = 0; i < q; i++)
        HollowEllipse(dc, x + w * i, y + w * i, x + e - w * i, y + e - w * i, PS_SOLID, w,
                      BlendColours(dim, kCentreColour, static_cast<int>(i * (255.0 / q))));

    const int centre = w * (q + r);
    FilledEllipse(dc, x + centre, y + centre, x + e - centre, y + e - centre, kCentreColour);
    const int ring = w * (q + r + 2);
    HollowEllipse(dc, x + ring, y + ring, x + e - ring, y + e - ring, PS_INSIDEFRAME, 2 * w, dim);
}

HGLOBAL RenderMagicEyeFrame(const MagicEyeLook &look, int left, int right, int combined)
{
    const int e = 2 * look.size;
    const int pad = look.usePadding ? 2 * look.padding : 0;
    // Two eyes stand apart by the padding whether or not the frame is padded.
    const int gap = 2 * look.padding;
    const std::vector<EyeSource> eyes = EyeSources(look.channels, left, right, combined);
    const int count = static_cast<int>(eyes.size());
    ScopedRenderSurface surface(count * e + (count - 1) * gap + 2 * pad, e + 2 * pad);
    if (!surface)
        return nullptr;
    FillSurface(surface, look.background);
    for (int i = 0; i < count; i++)
        DrawMagicEye(surface.dc(), pad + i * (e + gap), pad, e, eyes[i].level, eyes[i].seed,
                     look.glow);

    const GlobalBlock drawn(surface.TakeImage());
    const GlobalBlock blurred(BlurImage(drawn.get(), kBlurRadius, kBlurSigma));
    return blurred ? ResizeImage(blurred.get(), 50, 50) : nullptr;
}

int __cdecl MagicEyePreview(EffectContext *context)
{
    context->resultImage = RenderMagicEyeFrame(ReadMagicEyeLook(context->dialog), kPreviewLevels[0],
                                               kPreviewLevels[1], kPreviewLevels[2]);
    return context->resultImage != nullptr;
}

int __cdecl MagicEyeBuild(EffectContext *context)
{
    const MagicEyeLook look = ReadMagicEyeLook(context->dialog);
    return BuildSoundFrames(context, ReadSoundBuildRequest(context->dialog, kSoundIds), 0, [&look] {
        return SoundFrameRenderer([&look](const SoundAnalysis &analysis, int i) {
            return RenderMagicEyeFrame(look, analysis.left[i], analysis.right[i],
                                       analysis.combined[i]);
        });
    });
}
