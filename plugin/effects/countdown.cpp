/*
 * Reads the Countdown page and turns its start time into frames. The preview draws the start time
 * once. The build first lists every reading from the start time down to zero by repeated CountDown
 * calls, then lets AddEffectFrames render reading i for frame i through a CountdownFrames made
 * once per factory call. The factory and its renderer hold look, artwork and the readings by
 * reference, so all three must stay alive until AddEffectFrames returns. ArtworkRecord keeps the
 * glyph strips for the whole handler call.
 */
#include "effects/countdown.h"

#include "effects/countdown_frames.h"
#include "effects/effect_frames.h"
#include "instruments/artwork_record.h"
#include "resources/page_ids.h"
#include "resources/resource_ids.h"
#include "ui/page_values.h"

#include <memory>
#include <new>
#include <vector>

namespace
{

// Page controls.
constexpr UINT kDigitsSwatch = kCountdownDigitsColour,
               kBackgroundSwatch = kCountdownBackgroundColour, kBezelSwatch = kCountdownBezelColour;
constexpr UINT kHours = kCountdownHours, kMinutes = kCountdownMinutes, kSeconds = kCountdownSeconds,
               kSize = kCountdownSize, kPadding = kCountdownPadding,
               kBezelSize = kCountdownBezelSize;
constexpr UINT kTenthsCheck = kCountdownIncludeTenthsCheck,
               kPaddingCheck = kCountdownUsePaddingCheck, kBezelCheck = kCountdownUseBezelCheck;

constexpr int kLargeStrip = IDR_DIGIT_STRIP_LARGE, kSmallStrip = IDR_DIGIT_STRIP_SMALL;

// Tenths start at 0, so a build with tenths begins on the whole second; the preview sets its own
// tenths.
CountdownTime ReadStartTime(HWND dialog)
{
    return {ReadSpinValue(dialog, kHours), ReadSpinValue(dialog, kMinutes),
            ReadSpinValue(dialog, kSeconds), 0};
}

} // namespace

CountdownLook ReadCountdownLook(HWND dialog)
{
    return {ReadSwatchColour(dialog, kDigitsSwatch), ReadSwatchColour(dialog, kBackgroundSwatch),
            ReadSwatchColour(dialog, kBezelSwatch),  ReadSpinValue(dialog, kSize),
            ReadSpinValue(dialog, kPadding),         ReadSpinValue(dialog, kBezelSize),
            ReadCheck(dialog, kTenthsCheck) != 0,    ReadCheck(dialog, kPaddingCheck) != 0,
            ReadCheck(dialog, kBezelCheck) != 0,     ReadCheck(dialog, IDC_ANTIALIAS) != 0};
}

HGLOBAL RenderCountdownFrame(const CountdownLook &look, const CountdownArtwork &artwork,
                             const CountdownTime &time)
{
    return CountdownFrames(look, artwork).Render(time);
}

// Decrements the smallest unit and borrows upwards only when a unit drops below zero. With tenths,
// 1:00:00.0 becomes 0:59:59.9: tenths go to -1 and wrap to 9, and the seconds, minutes and hours
// borrow in turn.
void CountDown(CountdownTime *time, bool tenths)
{
    if (tenths) {
        if (--time->tenths >= 0)
            return;
        time->tenths = 9;
    }
    // Without tenths this is the first decrement.
    if (--time->seconds >= 0)
        return;
    time->seconds = 59;
    if (--time->minutes >= 0)
        return;
    time->minutes = 59;
    // Hours are never wrapped, so a call at 0:00:00 gives a negative hour; the build makes that
    // call but never stores its result.
    time->hours--;
}

int BuildCountdownFrames(EffectContext *context, const CountdownLook &look,
                         const CountdownArtwork &artwork, CountdownTime time)
{
    const int seconds = 3600 * time.hours + 60 * time.minutes + time.seconds;
    // Frames are counted in steps: 0:01:05 with tenths is 65 seconds, so 650 steps and 651
    // readings including zero.
    const int total = look.tenths ? 10 * seconds : seconds;
    const int delay = HostDelay(context, look.tenths ? 100 : 1000);
    // The clock's readings, counted down one after another before the frames are drawn.
    std::vector<CountdownTime> times;
    try {
        // The extra slot holds the zero reading; a refused allocation makes no frames.
        times.reserve(static_cast<size_t>(total) + 1);
    } catch (const std::bad_alloc &) {
        return 0;
    }
    // The increment runs CountDown after each push, so readings go start, one step earlier, and so
    // on down to 0:00:00.
    for (int i = 0; i <= total; i++, CountDown(&time, look.tenths))
        times.push_back(time);
    FrameRun run = {total + 1, delay};
    // Frame i shows reading i.
    run.position = [](int i) { return i; };
    run.total = total;
    return AddEffectFrames(context, run, [&look, &artwork, &times] {
        // Shared, so every copy of the renderer uses one CountdownFrames and its cache of blended
        // cells.
        const auto frames = std::make_shared<CountdownFrames>(look, artwork);
        return FrameRenderer([frames, &times](int i) { return frames->Render(times[i]); });
    });
}

int __cdecl CountdownPreview(EffectContext *context)
{
    ArtworkRecord<CountdownArtwork> artwork(context, kLargeStrip, kSmallStrip);
    if (!artwork)
        return 0;
    CountdownTime time = ReadStartTime(context->dialog);
    // The tenths cell reads this value only when tenths are on.
    time.tenths = 9;
    context->resultImage =
        RenderCountdownFrame(ReadCountdownLook(context->dialog), artwork.get(), time);
    return context->resultImage != nullptr;
}

int __cdecl CountdownBuild(EffectContext *context)
{
    ArtworkRecord<CountdownArtwork> artwork(context, kLargeStrip, kSmallStrip);
    if (!artwork)
        return 0;
    return BuildCountdownFrames(context, ReadCountdownLook(context->dialog), artwork.get(),
                                ReadStartTime(context->dialog));
}
