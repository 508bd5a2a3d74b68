/*
 * Holds StopwatchFrames to a reference drawing made step by step. For each of three looks, one
 * StopwatchFrames object renders five times in turn. Each result is compared byte for byte with
 * PlainFrame, which draws the dial and hands on a new surface, blends the silhouette pixel by
 * pixel and reduces the picture. Because one renderer serves all five times, the comparison also
 * catches state carried from one frame into the next.
 */
#include "effects/stopwatch_frames.h"

#include "effects/effect_frames.h"
#include "effects/same_bytes.h"
#include "foundation/gdi_guards.h"
#include "foundation/global_block.h"
#include "imaging/artwork.h"
#include "imaging/resize_image.h"
#include "imaging/rotation.h"
#include "resources/resource_ids.h"

#include <gtest/gtest.h>

namespace
{

// Draws from the pivot (277, pivotY) to the point (277, endY) turned by the angle about the pivot,
// with both points shifted by the offset on each axis.
void Hand(HDC dc, int pivotY, int endY, int angle, int offset)
{
    int x = 277 + offset, y = endY + offset;
    RotatePoint(&x, &y, 277 + offset, pivotY + offset, angle);
    MoveToEx(dc, 277 + offset, pivotY + offset, nullptr);
    LineTo(dc, x, y);
}

// The frame the plain way: a fresh surface, the dial and hands drawn on it, the silhouette
// applied pixel by pixel through the pixel rules, the whole picture reduced.
HGLOBAL PlainFrame(const StopwatchLook &look, const StopwatchArtwork &artwork, int seconds)
{
    // For example, size 160 with padding 10 gives g = 761 / 160 = 4 and p = 40. The surface is
    // then 638 by 841, and the final reduction by 100 / 4 = 25 yields 159 by 210.
    const int g = 761 / look.size, p = look.usePadding ? look.padding * g : 0;
    const int width = 558 + 2 * p, height = 761 + 2 * p;
    ScopedRenderSurface surface(width, height);
    if (!surface)
        return nullptr;
    HDC dc = surface.dc();
    FillSurface(surface, look.background);
    // The dial's header is copied so that its colour counts can be cleared without changing the
    // artwork itself.
    BITMAPINFOHEADER header = *artwork.dial;
    header.biClrUsed = header.biClrImportant = 0;
    SetDIBitsToDevice(dc, p, p, 558, 761, 0, 0, 0, 761, ImagePixels(artwork.dial),
                      reinterpret_cast<const BITMAPINFO *>(&header), DIB_RGB_COLORS);
    {
        // The pen is scoped, so it is released before the small hand takes its own pen. The
        // seconds hand is drawn as two lines from the same pivot, one ending above it and one
        // below it as a tail, at 6 degrees per second within the minute.
        ScopedPen pen(dc, look.largeHand, g);
        Hand(dc, 481, 279, 6 * (seconds % 60), p);
        Hand(dc, 481, 537, 6 * (seconds % 60), p);
    }
    {
        ScopedPen pen(dc, look.smallHand, g);
        // The minutes hand turns 6 degrees per whole minute: 1234 seconds gives 20 minutes, so the
        // hand stands at 120 degrees.
        Hand(dc, 381, 313, 6 * (seconds / 60), p);
    }
    // The drawing must be copied into the image before the mask reads it, and copied back before
    // the image is taken. Otherwise the blended pixels would be lost.
    surface.CopySectionToImage();
    for (int y = 0; y < 761; y++)
        for (int x = 0; x < 558; x++) {
            // Only the mask's low byte counts. At m = 0 the drawing shows, and at 255 the
            // background shows. For example, with a channel of 200 below, a background of 127 and
            // m = 128, the result is 200·127/255 = 99 plus 127·128/255 = 63, giving 162.
            const int m = GetImagePixel(artwork.mask, x, y) & 0xFF;
            const int below = GetImagePixel(surface.pixels(), p + x, p + y);
            int blended = 0;
            for (int shift = 0; shift < 24; shift += 8)
                blended |= ((below >> shift & 0xFF) * (255 - m) / 255 +
                            (look.background >> shift & 0xFF) * m / 255)
                           << shift;
            SetImagePixel(surface.pixels(), p + x, p + y, blended);
        }
    surface.CopyImageToSection();
    // The full-size image is freed when this block goes out of scope, after ResizeImage has made
    // the reduced copy.
    GlobalBlock full(surface.TakeImage());
    return ResizeImage(full.get(), 100 / g, 100 / g);
}

TEST(StopwatchFrames, EveryFrameHasTheBytesOfMaskingAndReducingAFreshDrawing)
{
    LockedArtwork dial(GetModuleHandleA(nullptr), IDR_STOPWATCH_DIAL),
        mask(GetModuleHandleA(nullptr), IDR_STOPWATCH_SILHOUETTE);
    ASSERT_TRUE(dial && mask);
    const StopwatchArtwork artwork = {dial.get(), mask.get()};
    // Sizes 160, 64 and 256 give g = 4, 11 and 2. The second look has no padding.
    const StopwatchLook looks[] = {
        {RGB(127, 127, 127), RGB(0, 0, 0), RGB(0, 0, 0), 160, 10, true}, // the first page
        {RGB(200, 30, 90), RGB(255, 0, 0), RGB(0, 0, 255), 64, 1, false},
        {RGB(0, 0, 0), RGB(255, 255, 0), RGB(0, 255, 255), 256, 128, true},
    };
    for (const StopwatchLook &look : looks) {
        StopwatchFrames frames(look, artwork);
        // Both 599 and 1234 pass a minute boundary, so the minutes hand moves as well as the
        // seconds hand.
        for (int seconds : {0, 18, 61, 599, 1234}) {
            GlobalBlock fast(frames.Render(seconds));
            GlobalBlock plain(PlainFrame(look, artwork, seconds));
            ASSERT_TRUE(fast && plain);
            EXPECT_TRUE(SameBytes(fast.get(), plain.get()))
                << "size " << look.size << " padding " << look.usePadding << " at " << seconds;
        }
    }
}

} // namespace
