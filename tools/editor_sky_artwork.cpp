// "editor_sky.cpx": the sky the altimeter's curve is drawn over. A clear sky darkening
// towards the top, a band of haze over a low range of hills along the bottom edge, where
// the curve's ground lies, and a few fair-weather clouds at several heights; soft enough
// that the grey curve and the black points stay readable on every part of it.
#include "editor_sky_artwork.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

constexpr int kWidth = 188, kHeight = 86;

COLORREF Mix(COLORREF a, COLORREF b, double t)
{
    const auto channel = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return RGB(channel(GetRValue(a), GetRValue(b)), channel(GetGValue(a), GetGValue(b)),
               channel(GetBValue(a), GetBValue(b)));
}

void Fill(HDC dc, const RECT &box, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &box, brush);
    DeleteObject(brush);
}

void Ellipses(HDC dc, const std::vector<RECT> &boxes, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    for (const RECT &box : boxes)
        Ellipse(dc, box.left * kScale, box.top * kScale, box.right * kScale, box.bottom * kScale);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
}

// A cumulus of a few puffs, its underside a shade greyer than its top.
void Cloud(HDC dc, int x, int y, int size)
{
    const int s = size;
    std::vector<RECT> puffs = {{x, y - s / 2, x + 2 * s, y + s / 2},
                               {x + s / 2, y - s, x + s + s / 2, y + s / 3},
                               {x + s, y - 3 * s / 4, x + 2 * s + s / 2, y + s / 3},
                               {x + 2 * s, y - s / 2, x + 3 * s, y + s / 2}};
    std::vector<RECT> shade;
    for (const RECT &puff : puffs)
        shade.push_back({puff.left, puff.top + 1, puff.right, puff.bottom + 1});
    Ellipses(dc, shade, RGB(214, 222, 234));
    Ellipses(dc, puffs, RGB(250, 251, 253));
}

} // namespace

Picture EditorSky()
{
    Canvas canvas(kWidth * kScale, kHeight * kScale);
    HDC dc = canvas.dc();
    // The sky: deep blue overhead to a pale haze at the horizon, one canvas row at a time.
    const int rows = kHeight * kScale;
    for (int y = 0; y < rows; y++) {
        const double t = std::pow(static_cast<double>(y) / (rows - 1), 1.4);
        Fill(dc, {0, y, kWidth * kScale, y + 1}, Mix(RGB(62, 112, 190), RGB(206, 226, 244), t));
    }
    Cloud(dc, 14, 18, 9);
    Cloud(dc, 120, 12, 7);
    Cloud(dc, 70, 40, 6);
    Cloud(dc, 150, 50, 5);
    // The hills: a ridge line of overlapping sines, filled down to the bottom edge.
    std::vector<POINT> ridge;
    for (int x = 0; x <= kWidth * kScale; x += kScale) {
        const double u = static_cast<double>(x) / kScale;
        const double height = 5 + 2.2 * std::sin(u / 17.0) + 1.6 * std::sin(u / 7.3 + 1.0);
        ridge.push_back({x, static_cast<LONG>(std::lround((kHeight - height) * kScale))});
    }
    ridge.push_back({kWidth * kScale, kHeight * kScale});
    ridge.push_back({0, kHeight * kScale});
    HBRUSH land = CreateSolidBrush(RGB(112, 138, 104));
    HGDIOBJ oldBrush = SelectObject(dc, land);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Polygon(dc, ridge.data(), static_cast<int>(ridge.size()));
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(land);
    return canvas.Reduced();
}
