/*
 * Reads the stopwatch page and runs its preview and build. Each handler holds the dial and
 * silhouette in an ArtworkRecord for the call and answers 0 when they cannot be had. The preview
 * renders one watch at 18 seconds; the build adds frames whose hands stand at 0, 1, 2 and on
 * seconds.
 */
#include "effects/stopwatch.h"

#include "effects/effect_frames.h"
#include "effects/stopwatch_frames.h"
#include "instruments/artwork_record.h"
#include "resources/page_ids.h"
#include "resources/resource_ids.h"
#include "ui/page_values.h"

#include <memory>

namespace
{

// Page controls.
constexpr UINT kBackgroundSwatch = kStopwatchBackgroundColour,
               kLargeHandSwatch = kStopwatchLargeHandColour,
               kSmallHandSwatch = kStopwatchSmallHandColour;
constexpr UINT kSize = kStopwatchSize, kFrames = kStopwatchFrames, kPadding = kStopwatchPadding;
constexpr UINT kRealTimeCheck = kStopwatchRealTimeCheck, kPaddingCheck = kStopwatchUsePaddingCheck;

constexpr int kDial = IDR_STOPWATCH_DIAL, kMask = IDR_STOPWATCH_SILHOUETTE;
// At 18 seconds the second hand stands at 108 degrees and the minute hand at 0.
constexpr int kPreviewSeconds = 18;

} // namespace

StopwatchLook ReadStopwatchLook(HWND dialog)
{
    return {ReadSwatchColour(dialog, kBackgroundSwatch),
            ReadSwatchColour(dialog, kLargeHandSwatch),
            ReadSwatchColour(dialog, kSmallHandSwatch),
            ReadSpinValue(dialog, kSize),
            ReadSpinValue(dialog, kPadding),
            ReadCheck(dialog, kPaddingCheck) != 0};
}

HGLOBAL RenderStopwatchFrame(const StopwatchLook &look, const StopwatchArtwork &artwork,
                             int seconds)
{
    return StopwatchFrames(look, artwork).Render(seconds);
}

int BuildStopwatchFrames(EffectContext *context, const StopwatchLook &look,
                         const StopwatchArtwork &artwork, int count, int delay)
{
    // Every renderer the factory is asked for gets its own StopwatchFrames and so its own surface;
    // the shared_ptr lets the FrameRenderer be copied while it still draws on that one object.
    return AddEffectFrames(context, {count, delay}, [&look, &artwork] {
        const auto frames = std::make_shared<StopwatchFrames>(look, artwork);
        return FrameRenderer([frames](int i) { return frames->Render(i); });
    });
}

int __cdecl StopwatchPreview(EffectContext *context)
{
    ArtworkRecord<StopwatchArtwork> artwork(context, kDial, kMask);
    if (!artwork)
        return 0;
    context->resultImage =
        RenderStopwatchFrame(ReadStopwatchLook(context->dialog), artwork.get(), kPreviewSeconds);
    return context->resultImage != nullptr;
}

int __cdecl StopwatchBuild(EffectContext *context)
{
    ArtworkRecord<StopwatchArtwork> artwork(context, kDial, kMask);
    if (!artwork)
        return 0;
    HWND dialog = context->dialog;
    // With Real Time the delay comes from HostDelay for 1000 instead of the page's delay box.
    const int delay = ReadCheck(dialog, kRealTimeCheck) ? HostDelay(context, 1000)
                                                        : ReadSpinValue(dialog, IDC_DELAY);
    return BuildStopwatchFrames(context, ReadStopwatchLook(dialog), artwork.get(),
                                ReadSpinValue(dialog, kFrames), delay);
}
