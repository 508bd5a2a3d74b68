/*
 * Renders the tachometer the way the stopwatch is rendered. TachometerFrames fills a kept surface
 * with the panel colour, draws the dial and saves it; each Render restores it, draws the red
 * needle at the reading's angle and finishes the frame through the mask. WithTachometerFrames
 * loads the artwork and makes one TachometerFrames for the call. The preview renders from it,
 * while the build only copies its look and artwork into a new TachometerFrames for each renderer.
 */
#include "effects/tachometer.h"

#include "effects/effect_frames.h"
#include "effects/gauge_curve.h"
#include "instruments/artwork_drawing.h"
#include "instruments/artwork_record.h"
#include "instruments/mask_blend.h"
#include "resources/page_ids.h"
#include "resources/resource_ids.h"
#include "ui/page_values.h"

#include <algorithm>
#include <memory>

namespace
{

// The dial's size, and the needle at zero, in artwork pixels.
constexpr int kDialSize = 545;
constexpr POINT kPivot = {272, 272}, kZeroTip = {74, 386};
constexpr double kSweep = 241.2; // degrees from 0 to 8000 r/min
constexpr int kNeedleColour = RGB(255, 0, 0);
constexpr double kPreviewReading = 0.6; // 4800 r/min

} // namespace

TachometerLook ReadTachometerLook(HWND dialog)
{
    return {ReadSwatchColour(dialog, kTachometerPanelColour),
            ReadSpinValue(dialog, kTachometerSize), ReadSpinValue(dialog, kTachometerPadding)};
}

int TachometerNeedleAngle(double reading)
{
    // Truncated toward zero: the preview's 0.6 gives 144.72, so 144 degrees, and 1.0 gives 241.
    return static_cast<int>(reading * kSweep);
}

// Unlike the stopwatch, the padding always applies. The pivot and zero tip are in artwork pixels,
// shifted by the padding, and the needle's width grows with the reduction: size 109 gives
// reduction 5 and width 10.
TachometerFrames::TachometerFrames(const TachometerLook &look, const TachometerArtwork &artwork)
    : look_(look), artwork_(artwork), reduction_(kDialSize / std::max(look.size, 1)),
      padding_(look.padding * reduction_),
      needle_({{kPivot.x + padding_, kPivot.y + padding_},
               {kZeroTip.x + padding_, kZeroTip.y + padding_},
               {kPivot.x + padding_, kPivot.y + padding_},
               2 * reduction_}),
      surface_(kDialSize + 2 * padding_, kDialSize + 2 * padding_)
{
    if (!surface_)
        return;
    FillSurface(surface_, look.panel);
    DrawArtwork(surface_.dc(), artwork.dial, padding_, padding_);
    surface_.CopySectionToImage();
}

HGLOBAL TachometerFrames::Render(double reading)
{
    if (!surface_)
        return nullptr;
    surface_.CopyImageToSection(); // the dial without its needle
    DrawNeedle(surface_.dc(), needle_, TachometerNeedleAngle(reading), kNeedleColour);
    // Outside the round gauge the panel shows.
    return FinishFrame(surface_, 100 / reduction_, [this](PackedImage *image) {
        BlendThroughMap(image, padding_, artwork_.mask, MapSense::kBlackTakesColour, look_.panel);
    });
}

namespace
{

// Loads the artwork and lays out the frames of the page's look for one handler call.
template <typename Use> int WithTachometerFrames(EffectContext *context, Use use)
{
    ArtworkRecord<TachometerArtwork> artwork(context, IDR_TACHOMETER_DIAL, IDR_TACHOMETER_MASK);
    if (!artwork)
        return 0;
    TachometerFrames frames(ReadTachometerLook(context->dialog), artwork.get());
    // A TachometerFrames without a surface makes no frames, so the handler answers 0 before use
    // runs.
    return frames ? use(frames) : 0;
}

} // namespace

int __cdecl TachometerPreview(EffectContext *context)
{
    return WithTachometerFrames(context, [context](TachometerFrames &frames) {
        context->resultImage = frames.Render(kPreviewReading);
        return context->resultImage != nullptr;
    });
}

int __cdecl TachometerBuild(EffectContext *context)
{
    return WithTachometerFrames(context, [context](const TachometerFrames &first) {
        // first only lends its look and artwork; it is never drawn on during the build.
        return BuildGaugeFrames(context, kTachometerRpmPoints, kTachometerFrames, [&first] {
            const auto frames = std::make_shared<TachometerFrames>(first.look(), first.artwork());
            return GaugeFrameRenderer([frames](double reading) { return frames->Render(reading); });
        });
    });
}
