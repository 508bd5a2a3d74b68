// The radar's graticule, drawn for the sweep of radius 226 about the artwork's centre: the
// outer ring at the sweep's reach, range rings, radial lines every 30 degrees, a degree scale
// outside the ring with a mark every 2 degrees, and the bearings 0 to 350 every 10 degrees
// in the band between the ring and the screen's edge (radius 258), 0 at the top. Grey levels
// below white let the screen show through the finer lines.
#include "radar_artwork.h"

#include <cmath>
#include <string>

namespace
{

constexpr int kSide = 526;
constexpr double kCentre = kSide / 2.0;
constexpr double kScreenRadius = 258, kSweepRadius = 226, kBlankedRadius = 55;
constexpr double kPi = 3.14159265358979323846;

LONG At(double v)
{
    return static_cast<LONG>(std::lround(v * kScale));
}

// Design pixels on the kScale canvas, about the artwork's centre.
class ScopePainter
{
public:
    explicit ScopePainter(HDC dc) : dc_(dc) { SelectObject(dc_, GetStockObject(NULL_BRUSH)); }

    void Ring(double radius, double width, int grey) const
    {
        HPEN pen = CreatePen(PS_SOLID, At(width), RGB(grey, grey, grey));
        HGDIOBJ old = SelectObject(dc_, pen);
        Ellipse(dc_, At(kCentre - radius), At(kCentre - radius), At(kCentre + radius),
                At(kCentre + radius));
        SelectObject(dc_, old);
        DeleteObject(pen);
    }
    // A stroke along the bearing (degrees clockwise from straight up) between two radii.
    void Radial(double bearing, double from, double to, double width, int grey) const
    {
        HPEN pen = CreatePen(PS_SOLID, At(width), RGB(grey, grey, grey));
        HGDIOBJ old = SelectObject(dc_, pen);
        const POINT a = Point(bearing, from), b = Point(bearing, to);
        MoveToEx(dc_, a.x, a.y, nullptr);
        LineTo(dc_, b.x, b.y);
        SelectObject(dc_, old);
        DeleteObject(pen);
    }
    void Bearing(double bearing, double radius, int value, HFONT font) const
    {
        const POINT at = Point(bearing, radius);
        HGDIOBJ old = SelectObject(dc_, font);
        SetBkMode(dc_, TRANSPARENT);
        SetTextColor(dc_, RGB(0, 0, 0));
        RECT box = {at.x - At(20), at.y - At(10), at.x + At(20), at.y + At(10)};
        const std::string text = std::to_string(value);
        DrawTextA(dc_, text.c_str(), -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SelectObject(dc_, old);
    }

private:
    static POINT Point(double bearing, double radius)
    {
        const double radians = bearing * kPi / 180;
        return {At(kCentre + radius * std::sin(radians)), At(kCentre - radius * std::cos(radians))};
    }
    HDC dc_;
};

} // namespace

Picture RadarGraticule()
{
    Canvas canvas(kSide * kScale, kSide * kScale);
    RECT all = {0, 0, kSide * kScale, kSide * kScale};
    FillRect(canvas.dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const ScopePainter paint(canvas.dc());

    // Range rings every quarter of the sweep, the first at the edge of the blanked centre, finer
    // than the outer ring.
    for (double radius : {kSweepRadius / 4, kSweepRadius / 2, 3 * kSweepRadius / 4})
        paint.Ring(radius, 1.5, 96);
    for (int bearing = 0; bearing < 360; bearing += 30)
        paint.Radial(bearing, kBlankedRadius / 3, kSweepRadius, bearing % 90 ? 1 : 1.5, 96);
    // The degree scale just outside the outer ring.
    for (int bearing = 0; bearing < 360; bearing += 2) {
        const bool tenth = bearing % 10 == 0;
        paint.Radial(bearing, kSweepRadius, kSweepRadius + (tenth ? 10 : 5), tenth ? 1.8 : 1, 0);
    }
    paint.Ring(kSweepRadius, 3, 0);
    paint.Ring(kScreenRadius - 3, 1, 150); // the band of bearings ends short of the edge

    HFONT font =
        CreateFontA(-11 * kScale, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
    for (int bearing = 0; bearing < 360; bearing += 10)
        paint.Bearing(bearing, (kSweepRadius + 10 + kScreenRadius - 3) / 2, bearing, font);
    DeleteObject(font);
    return canvas.Reduced();
}
