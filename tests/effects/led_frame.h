// What the LED effects' tests share: the pages' defaults as a look, the lettering measured
// the plain GDI way, and a rendered frame read pixel by pixel at places worked out by hand.
#pragma once

#include "effects/led_meter.h"
#include "foundation/global_block.h"
#include "imaging/packed_image.h"

#include <windows.h>

#include <gtest/gtest.h>

constexpr int kGreen = RGB(0, 255, 0), kYellow = RGB(255, 255, 0), kRed = RGB(255, 0, 0);
constexpr int kPanelGrey = RGB(63, 63, 63), kWhite = RGB(255, 255, 255);
// Unlit LEDs: each zone colour × 0.66, truncated: 255 × 0.66 = 168.3.
constexpr int kDarkGreen = RGB(0, 168, 0), kDarkYellow = RGB(168, 168, 0);
constexpr int kDarkRed = RGB(168, 0, 0);
// The bevels of the grey panel: 63 × 0.66 = 41.58 and 63 × 2.66 = 167.58, truncated.
constexpr int kGreyShadow = RGB(41, 41, 41), kGreyHighlight = RGB(167, 167, 167);

// The vertical meter's page as it first shows.
inline LedLook DefaultLook()
{
    LedLook look;
    look.low = kGreen, look.medium = kYellow, look.high = kRed;
    look.background = kPanelGrey, look.text = kWhite;
    look.channels = kStereo;
    look.ledWidth = 7, look.ledDepth = 3, look.leds = 44, look.etchSize = 2, look.padSize = 4;
    look.dark = true, look.retro = false, look.incandescent = false, look.etched = true;
    look.scale = true, look.labels = true, look.antialias = false;
    return look;
}

// A text's extent in the lettering the Advanced settings start with, Arial bold, at a cell
// height in pixels: what the scale boxes (twice the width of "4", its height) and the
// horizontal meter's letter box (the width of "M") are made of.
inline SIZE ArialBold(int height, const char *text)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontA(height, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size = {};
    GetTextExtentPoint32A(dc, text, lstrlenA(text), &size);
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    return size;
}

// One rendered frame, kept locked.
class LedFrame
{
public:
    explicit LedFrame(HGLOBAL image) : block_(image), image_(image) {}
    explicit operator bool() const { return static_cast<bool>(image_); }
    const PackedImage *operator->() const { return image_.get(); }
    int Pixel(int x, int y) const { return GetImagePixel(image_.get(), x, y); }

    // The colour at the middle of the LED whose top-left corner is (x, y).
    int Led(int x, int y, int width, int depth) const
    {
        return Pixel(x + width / 2, y + depth / 2);
    }

private:
    GlobalBlock block_;
    GlobalLockGuard<PackedImage> image_;
};

// An LED as it should be drawn: its box from the top-left corner, the colour it shows, and
// the colours of its own bevel's top-left and bottom-right corners (the LED's colour when
// it has none).
struct LedBox {
    int x, y, width, depth;
    int colour, topLeft, bottomRight;
};

// The LED fills exactly its box: its colour in the middle and at the corners (or its bevel
// there), and the bare panel one pixel outside each side.
inline ::testing::AssertionResult DrawnAt(const LedFrame &frame, const LedBox &led, int panel)
{
    const int right = led.x + led.width - 1, bottom = led.y + led.depth - 1;
    const struct {
        const char *where;
        int x, y, colour;
    } probes[] = {
        {"middle", led.x + led.width / 2, led.y + led.depth / 2, led.colour},
        {"top-left corner", led.x, led.y, led.topLeft},
        {"bottom-right corner", right, bottom, led.bottomRight},
        {"left of it", led.x - 1, led.y, panel},
        {"above it", led.x, led.y - 1, panel},
        {"right of it", right + 1, bottom, panel},
        {"below it", right, bottom + 1, panel},
    };
    for (const auto &p : probes) {
        const int seen = frame.Pixel(p.x, p.y);
        if (seen != p.colour)
            return ::testing::AssertionFailure()
                   << "LED at (" << led.x << ", " << led.y << "): " << p.where << " (" << p.x
                   << ", " << p.y << ") is " << std::hex << seen << ", not " << p.colour;
    }
    return ::testing::AssertionSuccess();
}

// A box of the 12-pixel scale font: twice the width of "4" (D) by the font's height (E).
inline SIZE ScaleBox()
{
    const SIZE four = ArialBold(12, "4");
    return {2 * four.cx, four.cy};
}

// Where the scale's top number, "0", stands: centred in its box at the top, P + e = 6 on the
// pages' padding and bevel, with nothing else in the columns from to to (excluded).
struct TopNumber {
    const char *what;
    int channels;
    int boxX, from, to;
};

// The number lies inside its box, its middle at most a pixel from the box's middle, and the
// rest of the columns show the bare panel.
inline ::testing::AssertionResult CentredInItsBox(const LedFrame &frame, const TopNumber &number,
                                                  int panel)
{
    const SIZE box = ScaleBox();
    int first = -1, last = -1;
    for (int x = number.from; x < number.to; x++)
        for (int y = 6; y < 6 + box.cy; y++)
            if (frame.Pixel(x, y) != panel) {
                if (first < 0)
                    first = x;
                last = x;
            }
    if (first < 0)
        return ::testing::AssertionFailure() << "no number at all";
    const int off = (first + last + 1) - (2 * number.boxX + box.cx); // twice the offset
    if (first < number.boxX || last >= number.boxX + box.cx || off < -2 || off > 2)
        return ::testing::AssertionFailure() << "number over columns " << first << " to " << last
                                             << ", box from " << number.boxX << " for " << box.cx;
    return ::testing::AssertionSuccess();
}
