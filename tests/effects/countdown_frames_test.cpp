#include "effects/countdown_frames.h"

#include "effects/same_bytes.h"
#include "imaging/artwork.h"
#include "imaging/resize_image.h"
#include "resources/resource_ids.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// The frame the plain way: every cell blended into the full-size background pixel by pixel
// through the pixel rules, then the whole picture reduced. The background itself is held to
// colours worked out by hand in the bezel's test below.
void BlendCell(PackedImage *image, const PackedImage *strip, int start, int width, int x, int y,
               int colour)
{
    for (int i = 0; i < strip->biHeight && y + i < image->biHeight; i++)
        for (int j = 0; j < width && x + j < image->biWidth; j++) {
            const int v = GetImagePixel(strip, start + j, i) & 0xFF;
            const int below = GetImagePixel(image, x + j, y + i);
            int blended = 0;
            for (int shift = 0; shift < 24; shift += 8)
                blended |=
                    (v * (below >> shift & 0xFF) / 255 + (255 - v) * (colour >> shift & 0xFF) / 255)
                    << shift;
            SetImagePixel(image, x + j, y + i, blended);
        }
}

HGLOBAL PlainFrame(const CountdownLook &look, const CountdownArtwork &artwork,
                   const CountdownTime &time)
{
    const int reduction = 267 / look.size;
    const int scaled = look.antialias ? reduction : 1;
    const int origin = (look.usePadding ? look.padding * scaled : 0) +
                       (look.useBezel ? look.bezelSize * scaled : 0);
    HGLOBAL full = RenderCountdownBackground(look);
    {
        GlobalLockGuard<PackedImage> image(full);
        const int at[8] = {0, 193, 386, 479, 672, 865, 958, 1151};
        const int cells[8] = {time.hours / 10,   time.hours % 10,   -1,
                              time.minutes / 10, time.minutes % 10, -1,
                              time.seconds / 10, time.seconds % 10};
        for (int k = 0; k < 8; k++)
            BlendCell(image.get(), artwork.large, cells[k] < 0 ? 1720 : cells[k] * 172, 172,
                      origin + at[k], origin, look.digits);
        if (look.tenths) {
            BlendCell(image.get(), artwork.small, 860, 86, origin + 1344, origin, look.digits);
            BlendCell(image.get(), artwork.small, time.tenths * 86, 86, origin + 1390, origin,
                      look.digits);
        }
    }
    HGLOBAL reduced = ResizeImage(full, 100 / reduction, 100 / reduction);
    GlobalFree(full);
    return reduced;
}

TEST(CountdownFrames, EveryFrameHasTheBytesOfBlendingAndReducingTheFullPicture)
{
    LockedArtwork large(GetModuleHandleA(nullptr), IDR_DIGIT_STRIP_LARGE),
        small(GetModuleHandleA(nullptr), IDR_DIGIT_STRIP_SMALL);
    ASSERT_TRUE(large && small);
    const CountdownArtwork artwork = {large.get(), small.get()};
    struct Look {
        int size, padding, bezelSize;
        bool tenths, usePadding, useBezel, antialias;
    } looks[] = {
        {36, 10, 10, true, true, true, true},      // the page as it first shows
        {24, 10, 10, false, false, false, true},   // no border at all
        {24, 10, 10, true, false, false, true},    // the tenths cell runs past the edge
        {128, 3, 4, true, false, true, true},      // halved; bezel without padding
        {10, 0, 16, false, true, true, true},      // reduced to 3 percent
        {77, 40, 7, true, true, true, false},      // border not scaled
        {50, 256, 256, false, true, false, false}, // padding wider than the digits
    };
    const CountdownTime times[] = {{12, 34, 56, 7}, {0, 0, 0, 0}, {99, 59, 59, 9}, {10, 8, 1, 3}};
    for (const Look &l : looks) {
        const CountdownLook look = {
            RGB(0, 244, 0), RGB(10, 106, 0), RGB(127, 200, 31), l.size,     l.padding,
            l.bezelSize,    l.tenths,        l.usePadding,      l.useBezel, l.antialias};
        CountdownFrames frames(look, artwork);
        for (const CountdownTime &time : times) {
            GlobalBlock fast(frames.Render(time));
            GlobalBlock plain(PlainFrame(look, artwork, time));
            ASSERT_TRUE(fast && plain);
            EXPECT_TRUE(SameBytes(fast.get(), plain.get()))
                << "size " << l.size << " tenths " << l.tenths << " bezel " << l.useBezel
                << " antialias " << l.antialias << " at " << time.hours << ":" << time.minutes
                << ":" << time.seconds << "." << time.tenths;
        }
    }
}

// The bezel RGB(127, 200, 31) on the background RGB(10, 106, 0), read across the border at
// the middle of its left, top and bottom sides. Its rings, outermost first: an outline
// × 0.66, an outline × 1.6, Bezel size − 3 rings of edges (left and top in the bezel
// colour, right and bottom in × 1.6, both × f = 1 − 0.3 / (Bezel size − 3) after each ring,
// truncated every time), an outline × 0.1. The outlines are rectangles, which leave out
// their right and bottom edges; the edges are lines to the rectangle's own right and bottom.
TEST(CountdownFrames, TheBezelIsItsRingsOfShadesAroundThePadding)
{
    struct Probe {
        int x, y, colour;
    };
    const int background = RGB(10, 106, 0);
    const int outer = RGB(83, 132, 20);    // 127·0.66 = 83.82, 200·0.66 = 132, 31·0.66 = 20.46
    const int lighter = RGB(203, 255, 49); // ×1.6: 203.2, 320 → 255, 49.6
    const int inner = RGB(12, 20, 3);      // ×0.1: 12.7, 20, 3.1
    struct Page {
        const char *what;
        int size, padding, bezelSize;
        bool antialias;
    };
    const struct Look {
        Page page;
        std::vector<Probe> probes;
    } looks[] = {
        // g = 267 / 77 = 3, but pens 1 wide; 1559 × 361 (2·7 + 2·40 + 1465, 2·7 + 2·40 + 267);
        // f = 1 − 0.3 / 4 = 0.925. Rectangles (0, 0, 1558, 360), (1, 1, 1557, 359), edges
        // of (2, 2, 1556, 358) to (5, 5, 1553, 355), outline (6, 6, 1552, 354).
        {{"pens 1 wide", 77, 40, 7, false},
         {
             {0, 180, outer},               // left side
             {1, 180, lighter},             //
             {2, 180, RGB(127, 200, 31)},   // the bezel colour
             {3, 180, RGB(117, 185, 28)},   // ×0.925: 117.475, 185, 28.675
             {4, 180, RGB(108, 171, 25)},   // 108.225, 171.125, 25.9
             {5, 180, RGB(99, 158, 23)},    // 99.9, 158.175, 23.125
             {6, 180, inner},               //
             {7, 180, background},          // the padding
             {779, 0, outer},               // top side
             {779, 2, RGB(127, 200, 31)},   //
             {779, 5, RGB(99, 158, 23)},    //
             {779, 6, inner},               //
             {779, 7, background},          //
             {779, 360, background},        // bottom side: under the first outline,
             {779, 359, outer},             // which runs in row 360 − 1
             {779, 358, lighter},           // the second outline and the first bottom edge
             {779, 357, RGB(187, 235, 45)}, // ×0.925: 187.775, 235.875, 45.325
             {779, 356, RGB(172, 217, 41)}, // 172.975, 217.375, 41.625
             {779, 355, RGB(159, 200, 37)}, // 159.1, 200.725, 37.925
             {779, 354, background},        // the last outline runs in row 354 − 1
             {779, 353, inner},             //
             {1558, 180, background},       // right side: under the first outline,
             {1557, 180, outer},            // which runs in column 1558 − 1
             {1556, 180, lighter},          //
             {1555, 180, RGB(187, 235, 45)}, //
             {1554, 180, RGB(172, 217, 41)}, //
             {1553, 180, RGB(159, 200, 37)}, //
             {1552, 180, background},       // the last outline runs in column 1552 − 1
             {1551, 180, inner},            //
         }},
        // Antialias: g = 267 / 36 = 7, pens 7 wide, bezel 70 and padding 70; 1745 × 547.
        // f = 1 − 0.3 / 7 = 0.9571. Ring i covers column 7·i + 1 however a wide pen
        // spreads about its line.
        {{"pens 7 wide", 36, 10, 10, true},
         {
             {1, 273, outer},              // ring 0
             {8, 273, lighter},            // ring 1
             {15, 273, RGB(127, 200, 31)}, // ring 2, the first edge
             {22, 273, RGB(121, 191, 29)}, // ×0.9571: 121.56, 191.43, 29.67
             {29, 273, RGB(115, 182, 27)}, // 115.81, 182.81, 27.76
             {36, 273, RGB(110, 174, 25)}, // 110.07, 174.2, 25.84
             {43, 273, RGB(105, 166, 23)}, // 105.29, 166.54, 23.93
             {50, 273, RGB(100, 158, 22)}, // 100.5, 158.89, 22.01
             {57, 273, RGB(95, 151, 21)},  // 95.71, 151.23, 21.06
             {64, 273, inner},             // ring 9
             {71, 273, background},        // the padding
             {872, 1, outer},              // top side
             {872, 15, RGB(127, 200, 31)}, //
             {872, 57, RGB(95, 151, 21)},  //
             {872, 64, inner},             //
         }},
    };
    for (const Look &l : looks) {
        const Page &page = l.page;
        const CountdownLook look = {RGB(0, 244, 0), background,   RGB(127, 200, 31),
                                    page.size,      page.padding, page.bezelSize,
                                    true,           true,         true,
                                    page.antialias};
        GlobalBlock block(RenderCountdownBackground(look));
        GlobalLockGuard<PackedImage> image(block.get());
        ASSERT_TRUE(image) << page.what;
        for (const Probe &p : l.probes)
            EXPECT_EQ(p.colour, GetImagePixel(image.get(), p.x, p.y))
                << page.what << " at (" << p.x << ", " << p.y << ")";
    }
}

} // namespace
