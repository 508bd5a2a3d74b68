/*
 * Renders stopwatch frames at artwork size on a kept surface. The constructor fills it with the
 * background, draws the dial inside the padding and saves it as the surface's image. Each Render
 * copies that back, draws both hands and finishes the frame through the silhouette; with no
 * surface, Render answers null.
 */
#include "effects/stopwatch_frames.h"

#include "effects/effect_frames.h"
#include "instruments/artwork_drawing.h"
#include "instruments/mask_blend.h"

#include <algorithm>

namespace
{

// The watch's size, and its hands as they stand at zero, in artwork pixels.
constexpr int kWatchWidth = 558, kWatchHeight = 761, kPivotX = 277;
constexpr int kSecondsPivotY = 481, kSecondsTipY = 279, kSecondsTailY = 537;
constexpr int kMinutesPivotY = 381, kMinutesTipY = 313;

} // namespace

// reduction_ is a whole number: size 100 gives 761 / 100 = 7, and a padding of 2 then becomes 14
// artwork pixels. The second hand is 202 long with a tail of 56, the minute hand 68 with none.
StopwatchFrames::StopwatchFrames(const StopwatchLook &look, const StopwatchArtwork &artwork)
    : look_(look), artwork_(artwork), reduction_(kWatchHeight / std::max(look.size, 1)),
      padding_(look.usePadding ? look.padding * reduction_ : 0),
      seconds_(UprightNeedle({kPivotX + padding_, kSecondsPivotY + padding_},
                             kSecondsPivotY - kSecondsTipY, kSecondsTailY - kSecondsPivotY,
                             reduction_)),
      minutes_(UprightNeedle({kPivotX + padding_, kMinutesPivotY + padding_},
                             kMinutesPivotY - kMinutesTipY, 0, reduction_)),
      surface_(kWatchWidth + 2 * padding_, kWatchHeight + 2 * padding_)
{
    if (!surface_)
        return;
    FillSurface(surface_, look.background);
    DrawArtwork(surface_.dc(), artwork.dial, padding_, padding_);
    surface_.CopySectionToImage();
}

HGLOBAL StopwatchFrames::Render(int seconds)
{
    if (!surface_)
        return nullptr;
    surface_.CopyImageToSection(); // the dial without hands
    // Six degrees a step: 75 seconds puts the second hand at 90 degrees and the minute hand at 6.
    DrawNeedle(surface_.dc(), seconds_, 6 * (seconds % 60), look_.largeHand);
    DrawNeedle(surface_.dc(), minutes_, 6 * (seconds / 60), look_.smallHand);
    // Everything outside the watch's silhouette takes the background colour.
    return FinishFrame(surface_, 100 / reduction_, [this](PackedImage *image) {
        BlendThroughMap(image, padding_, artwork_.mask, MapSense::kWhiteTakesColour,
                        look_.background);
    });
}
