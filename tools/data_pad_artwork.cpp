// The data pad's artwork, drawn with GDI at four times the size and averaged down.
//
// Case maps (762 × 762, 8-bit grey): the hand-held's case in grey levels that the effect turns
// into shades of the case colour (128 is the colour itself, darker below, lighter above), and
// the screen at exactly 255, which nothing else reaches. The detailed case leaves the screen
// to the upper left, recessed behind a dark bezel, with pods at its top right for the bit
// display, the colour target and the dial, sockets for the status lights along the bottom
// band and the step light on the left edge, a grip, screws, a speaker grille and an engraved
// name. The simple case has one large screen and the band without sockets.
// Shadow maps (24-bit): black where the case is, white over the screen; the effect offsets
// and blurs them into the shadow the case casts on the screen.
// Glyph strip (5369 × 36, 24-bit): dark glyphs of a monospace font on white, character code
// 33 + g in the 18 × 30 cell at x = 8 + 18g, y = 6, up to code 255.
#include "data_pad_artwork.h"

#include "artwork_file.h"
#include "gdi_canvas.h"

#include <windows.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace
{

constexpr int kCase = 762, kShadow = 760;
constexpr int kScreen = 255; // the screen's level in the case maps

LONG At(double v)
{
    return static_cast<LONG>(std::lround(v * kScale));
}

// GDI in design pixels on a kScale canvas, in grey levels.
class Painter
{
public:
    explicit Painter(HDC dc) : dc_(dc) { SetBkMode(dc_, TRANSPARENT); }

    void Region(HRGN region, int level) const
    {
        HBRUSH brush = CreateSolidBrush(RGB(level, level, level));
        FillRgn(dc_, region, brush);
        DeleteObject(brush);
    }
    void Rounded(double l, double t, double r, double b, double corner, int level) const
    {
        HRGN region = CreateRoundRectRgn(At(l), At(t), At(r), At(b), At(corner), At(corner));
        Region(region, level);
        DeleteObject(region);
    }
    void Disc(double x, double y, double radius, int level) const
    {
        HRGN region = CreateEllipticRgn(At(x - radius), At(y - radius), At(x + radius),
                                        At(y + radius));
        Region(region, level);
        DeleteObject(region);
    }
    void Polygon(const std::vector<POINT> &design, int level) const
    {
        std::vector<POINT> points;
        for (POINT p : design)
            points.push_back({At(p.x), At(p.y)});
        HRGN region = CreatePolygonRgn(points.data(), static_cast<int>(points.size()), WINDING);
        Region(region, level);
        DeleteObject(region);
    }
    // Text cut into the case: a highlight on the lower lip, a shadow above.
    void Engraved(const char *text, double x, double y, int height) const
    {
        HFONT font = CreateFontA(-At(height), 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                                 VARIABLE_PITCH | FF_SWISS, "Arial");
        HGDIOBJ previous = SelectObject(dc_, font);
        SetTextColor(dc_, RGB(196, 196, 196));
        TextOutA(dc_, At(x + 1.5), At(y + 1.5), text, lstrlenA(text));
        SetTextColor(dc_, RGB(58, 58, 58));
        TextOutA(dc_, At(x), At(y), text, lstrlenA(text));
        SelectObject(dc_, previous);
        DeleteObject(font);
    }

private:
    HDC dc_;
};

// The case body with its bevel: lit from the upper left.
void Body(const Painter &paint)
{
    paint.Rounded(0, 0, kCase, kCase, 150, 24);
    paint.Rounded(5, 5, kCase - 1, kCase - 1, 128, 70);
    paint.Rounded(1, 1, kCase - 5, kCase - 5, 128, 196);
    paint.Rounded(6, 6, kCase - 6, kCase - 6, 118, 132);
}

void Screw(const Painter &paint, double x, double y)
{
    paint.Disc(x, y, 9, 84);
    paint.Disc(x - 0.5, y - 0.5, 7, 176);
    paint.Polygon({{LONG(x - 6), LONG(y - 1)}, {LONG(x + 6), LONG(y - 1)}, {LONG(x + 6), LONG(y + 1)},
                   {LONG(x - 6), LONG(y + 1)}},
                  70);
}

// The dark recess an indicator sits in, a little larger than the indicator itself.
void Socket(const Painter &paint, double l, double t, double r, double b)
{
    paint.Rounded(l - 5, t - 5, r + 5, b + 5, 10, 196);
    paint.Rounded(l - 5, t - 5, r + 4, b + 4, 10, 46);
    paint.Rounded(l - 2, t - 2, r + 2, b + 2, 6, 18);
}

void RoundSocket(const Painter &paint, double x, double y, double radius)
{
    paint.Disc(x + 0.7, y + 0.7, radius + 5, 196);
    paint.Disc(x, y, radius + 5, 46);
    paint.Disc(x, y, radius + 2, 18);
}

void Grille(const Painter &paint, double left, double top, int columns, int rows)
{
    for (int row = 0; row < rows; row++)
        for (int column = 0; column < columns; column++) {
            const double x = left + 12 * column + (row % 2) * 6, y = top + 11 * row;
            paint.Disc(x + 0.6, y + 0.6, 3.2, 178);
            paint.Disc(x, y, 3, 34);
        }
}

// The detailed case's screen, inset by d (negative: grown): a rounded rectangle with two pods
// of the case cut out of its top right.
HRGN DetailedScreen(double d)
{
    HRGN screen = CreateRoundRectRgn(At(62 + d), At(12 + d), At(740 - d), At(650 - d), At(24),
                                     At(24));
    for (const RECT pod : {RECT{436, -60, 820, 56}, RECT{682, -60, 820, 122}}) {
        HRGN cut = CreateRoundRectRgn(At(pod.left - d), At(pod.top), At(pod.right),
                                      At(pod.bottom - d), At(24), At(24));
        CombineRgn(screen, screen, cut, RGN_DIFF);
        DeleteObject(cut);
    }
    return screen;
}

HRGN SimpleScreen(double d)
{
    return CreateRoundRectRgn(At(58 + d), At(12 + d), At(742 - d), At(690 - d), At(28), At(28));
}

void Bezel(const Painter &paint, const std::function<HRGN(double)> &screen)
{
    const struct {
        double inset;
        int level;
    } rings[] = {{-12, 200}, {-10, 60}, {-7, 38}, {-3, 14}, {0, kScreen}};
    for (const auto &ring : rings) {
        HRGN region = screen(ring.inset);
        paint.Region(region, ring.level);
        DeleteObject(region);
    }
}

// The reduced canvas as grey levels; nothing but the screen keeps the screen's level.
GreyImage Levels(const Canvas &canvas, const std::function<HRGN(double)> &screen)
{
    const Picture picture = canvas.Reduced();
    GreyImage out = {picture.width, picture.height, {}};
    for (size_t i = 0; i < picture.bgr.size(); i += 3)
        out.levels.push_back(picture.bgr[i]);
    // Anti-aliased case pixels may average up to white; only the screen's inside is 255.
    HRGN inside = screen(0.5);
    for (int y = 0; y < out.height; y++)
        for (int x = 0; x < out.width; x++) {
            uint8_t &level = out.levels[y * out.width + x];
            if (level == kScreen && !PtInRegion(inside, At(x + 0.5), At(y + 0.5)))
                level = kScreen - 1;
        }
    DeleteObject(inside);
    return out;
}

GreyImage DetailedCase()
{
    Canvas canvas(kCase * kScale, kCase * kScale);
    const Painter paint(canvas.dc());
    Body(paint);
    // The grip down the left edge, broken where the step light sits.
    for (double y = 112; y < 600; y += 10) {
        if (y > 300 && y < 400)
            continue;
        paint.Rounded(14, y, 50, y + 4, 3, 196);
        paint.Rounded(14, y + 2, 50, y + 5, 3, 74);
    }
    Screw(paint, 31, 84);
    Screw(paint, 31, 626);
    Screw(paint, 740, 640);
    Bezel(paint, DetailedScreen);
    // The pods' indicators, the left edge's step light and the bottom band's lights.
    Socket(paint, 506, 18, 746, 48);
    RoundSocket(paint, 465, 33, 15);
    RoundSocket(paint, 720, 84, 24);
    Socket(paint, 14, 320, 26, 380);
    Socket(paint, 98, 670, 278, 686);
    Socket(paint, 98, 694, 320, 710);
    Socket(paint, 98, 718, 350, 734);
    Socket(paint, 24, 670, 88, 734);
    paint.Polygon({{14, 14}, {52, 14}, {14, 52}}, 40);
    paint.Polygon({{kCase - 14, kCase - 14}, {kCase - 14, kCase - 52}, {kCase - 52, kCase - 14}}, 40);
    Grille(paint, 384, 672, 12, 6);
    paint.Engraved("XT-9", 560, 664, 34);
    paint.Engraved("DATA PAD", 560, 704, 20);
    return Levels(canvas, DetailedScreen);
}

GreyImage SimpleCase()
{
    Canvas canvas(kCase * kScale, kCase * kScale);
    const Painter paint(canvas.dc());
    Body(paint);
    Screw(paint, 30, 30);
    Screw(paint, kCase - 30, 30);
    Screw(paint, 30, kCase - 30);
    Screw(paint, kCase - 30, kCase - 30);
    Bezel(paint, SimpleScreen);
    Grille(paint, 70, 712, 16, 3);
    paint.Engraved("XT-9 DATA PAD", 440, 712, 24);
    return Levels(canvas, SimpleScreen);
}

// Black where the case is, white over the screen.
Picture ShadowOf(const GreyImage &map, int size)
{
    Picture out = {size, size, std::vector<uint8_t>(3 * size * size)};
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++)
            if (map.levels[y * map.width + x] == kScreen)
                std::memset(&out.bgr[3 * (y * size + x)], 255, 3);
    return out;
}

Picture GlyphStrip()
{
    constexpr int kWidth = 5369, kHeight = 36, kLeft = 8, kTop = 6, kCell = 18, kRow = 30;
    Canvas canvas(kWidth * kScale, kHeight * kScale);
    HDC dc = canvas.dc();
    const RECT all = {0, 0, kWidth * kScale, kHeight * kScale};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HFONT font = CreateFontA(-25 * kScale, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                             FIXED_PITCH | FF_MODERN, "Courier New");
    HGDIOBJ previous = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    SetTextAlign(dc, TA_CENTER | TA_TOP);
    TEXTMETRICA metrics;
    GetTextMetricsA(dc, &metrics);
    const int top = (kTop * kScale) + (kRow * kScale - metrics.tmHeight) / 2;
    for (int code = 33; code <= 255; code++) {
        const char text = static_cast<char>(code);
        TextOutA(dc, (kLeft + kCell * (code - 33)) * kScale + kCell * kScale / 2, top, &text, 1);
    }
    SelectObject(dc, previous);
    DeleteObject(font);
    return canvas.Reduced();
}

} // namespace

bool WriteDataPadArtwork(const std::string &folder)
{
    const GreyImage detailed = DetailedCase(), simple = SimpleCase();
    return WriteArtwork(folder + "data_pad_case.cpx", PackedGrey(detailed)) &&
           WriteArtwork(folder + "data_pad_shadow.cpx", PackedColour(ShadowOf(detailed, kShadow))) &&
           WriteArtwork(folder + "data_pad_glyphs.cpx", PackedColour(GlyphStrip())) &&
           WriteArtwork(folder + "data_pad_simple_case.cpx", PackedGrey(simple)) &&
           WriteArtwork(folder + "data_pad_simple_shadow.cpx", PackedColour(ShadowOf(simple, kCase)));
}
