// The needle instruments' artwork, drawn with GDI at four times the size and averaged down;
// the maps that need only arithmetic are computed pixel by pixel with a 4 × 4 coverage
// sample. Deterministic. Every scale is laid out around the needle the renderer turns: its
// pivot and the point its tip rests on give the scale's centre, its radius and its zero, and
// the renderer's full sweep gives its end.
//
// "vu_rectangular_face.cpx" (512 × 512): the VU scale of a moving-coil meter, -20 .. +3 VU
// over 0 .. 100 % with the red zone from 0 VU; only rows 32 .. 431 show in the meter.
// "vu_rectangular_overlay.cpx" and "vu_rectangular_overlay_weight.cpx" (512 × 400): the
// frame and the plate that hides the needle's pivot, and where they cover (0 or 255).
// "vu_round_face.cpx", "vu_round_shading.cpx", "vu_round_background_weight.cpx" (576 × 576):
// a round meter's face, the shading of its glass dome (red: the factor out of 255), and
// where the background shows (red: 255 outside the bezel).
// "tachometer_dial.cpx" and "tachometer_mask.cpx" (545 × 545): a 0-8 × 1000 r/min dial with
// the red zone from 7, and white inside the gauge.
// "altimeter_face.cpx" and "altimeter_silhouette.cpx" (768 × 768): a 0-9 altimeter face
// whose barometric window is the key colour RGB(127,127,127), and black where the instrument
// is.
#include "gauge_artwork.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace
{

constexpr double kPi = 3.14159265358979323846;

struct Point {
    double x, y;
};

// The point at a distance from the centre in a direction given in degrees clockwise from
// 12 o'clock.
Point Polar(Point centre, double radius, double degrees)
{
    const double a = degrees * kPi / 180;
    return {centre.x + radius * std::sin(a), centre.y - radius * std::cos(a)};
}

// The direction of `to` seen from `from`, as Polar takes it.
double Direction(Point from, Point to)
{
    return std::atan2(to.x - from.x, from.y - to.y) * 180 / kPi;
}

double Distance(Point a, Point b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// GDI in design pixels on a kScale canvas: filled shapes without outlines, and text.
class Painter
{
public:
    explicit Painter(const Canvas &canvas) : dc_(canvas.dc()) { SetBkMode(dc_, TRANSPARENT); }

    void Box(double left, double top, double right, double bottom, COLORREF fill) const
    {
        HBRUSH brush = CreateSolidBrush(fill);
        const RECT box = {At(left), At(top), At(right), At(bottom)};
        FillRect(dc_, &box, brush);
        DeleteObject(brush);
    }
    void Disc(Point centre, double radius, COLORREF fill) const
    {
        Filled(fill, [&] {
            Ellipse(dc_, At(centre.x - radius), At(centre.y - radius), At(centre.x + radius),
                    At(centre.y + radius));
        });
    }
    void Shape(const std::vector<Point> &points, COLORREF fill) const
    {
        std::vector<POINT> device;
        for (const Point &p : points)
            device.push_back({At(p.x), At(p.y)});
        Filled(fill, [&] { Polygon(dc_, device.data(), static_cast<int>(device.size())); });
    }
    // The ring between two radii from one direction to another, clockwise.
    void Band(Point centre, double inner, double outer, double from, double to,
              COLORREF fill) const
    {
        std::vector<Point> points;
        const int steps = std::max(2, static_cast<int>(std::ceil((to - from) * 4)));
        for (int i = 0; i <= steps; i++)
            points.push_back(Polar(centre, outer, from + (to - from) * i / steps));
        for (int i = steps; i >= 0; i--)
            points.push_back(Polar(centre, inner, from + (to - from) * i / steps));
        Shape(points, fill);
    }
    // A flat-ended mark along the radius.
    void Tick(Point centre, double degrees, double from, double to, double width,
              COLORREF fill) const
    {
        const Point a = Polar(centre, from, degrees), b = Polar(centre, to, degrees);
        const Point side = Polar({0, 0}, width / 2, degrees + 90);
        Shape({{a.x + side.x, a.y + side.y},
               {b.x + side.x, b.y + side.y},
               {b.x - side.x, b.y - side.y},
               {a.x - side.x, a.y - side.y}},
              fill);
    }
    // One line of Arial centred on the point; height is the character height in pixels.
    void Text(Point centre, const char *text, int height, int weight, COLORREF colour) const
    {
        HFONT font = CreateFontA(-height * kScale, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                                 VARIABLE_PITCH | FF_SWISS, "Arial");
        HGDIOBJ oldFont = SelectObject(dc_, font);
        SetTextColor(dc_, colour);
        RECT box = {At(centre.x - 200), At(centre.y - height), At(centre.x + 200),
                    At(centre.y + height)};
        DrawTextA(dc_, text, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(dc_, oldFont);
        DeleteObject(font);
    }

private:
    static LONG At(double v) { return static_cast<LONG>(std::lround(v * kScale)); }
    template <typename Draw> void Filled(COLORREF fill, Draw draw) const
    {
        HBRUSH brush = CreateSolidBrush(fill);
        HGDIOBJ oldBrush = SelectObject(dc_, brush);
        HGDIOBJ oldPen = SelectObject(dc_, GetStockObject(NULL_PEN));
        draw();
        SelectObject(dc_, oldPen);
        SelectObject(dc_, oldBrush);
        DeleteObject(brush);
    }
    HDC dc_;
};

// A picture computed pixel by pixel: the grey level at each pixel, the same in all three
// channels.
Picture GreyPicture(int width, int height, const std::function<int(double x, double y)> &level)
{
    Picture out = {width, height, std::vector<uint8_t>(3 * width * height)};
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            std::fill_n(&out.bgr[3 * (y * width + x)], 3,
                        static_cast<uint8_t>(std::clamp(level(x + 0.5, y + 0.5), 0, 255)));
    return out;
}

// How much of the pixel centred on (x, y) lies inside the circle, out of 255.
int DiscCoverage(double x, double y, Point centre, double radius)
{
    int inside = 0;
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            inside += Distance({x - 0.375 + 0.25 * j, y - 0.375 + 0.25 * i}, centre) <= radius;
    return inside * 255 / 16;
}

// ---- The analog VU meters -------------------------------------------------------------

// A meter's needle as the renderer turns it: 90 degrees from rest to full scale.
struct VuNeedle {
    Point pivot, tip;
    double Radius() const { return Distance(pivot, tip); }
    double AngleAt(double fraction) const { return Direction(pivot, tip) + 90 * fraction; }
};

// Full scale is +3 VU; the needle's travel is proportional to the voltage.
double VuFraction(double vu)
{
    return std::pow(10.0, (vu - 3) / 20);
}

constexpr COLORREF kScaleInk = RGB(24, 22, 20), kRedZone = RGB(200, 26, 20);

// The two scales of a VU meter around the needle: VU above the arc, per cent of 0 VU below
// it. The arc runs from the needle's rest to full scale, a little inside the tip's radius,
// so that the tip crosses it and ends among the marks.
void VuScale(const Painter &paint, const VuNeedle &needle)
{
    const Point c = needle.pivot;
    const double arc = needle.Radius() - 6;
    const double rest = needle.AngleAt(0), zero = needle.AngleAt(VuFraction(0)),
                 full = needle.AngleAt(1);
    paint.Band(c, arc - 1.5, arc + 1.5, rest, zero, kScaleInk);
    paint.Band(c, arc - 1.5, arc + 12, zero, full, kRedZone);

    const struct {
        double vu;
        const char *label;
    } marks[] = {{-20, "-20"}, {-15, nullptr}, {-10, "-10"}, {-7, "-7"}, {-6, nullptr},
                 {-5, "-5"},   {-4, nullptr},  {-3, "-3"},   {-2, "-2"}, {-1, "-1"},
                 {-0.5, nullptr}, {0, "0"},    {1, "+1"},    {2, "+2"},  {3, "+3"}};
    for (const auto &mark : marks) {
        const double angle = needle.AngleAt(VuFraction(mark.vu));
        const COLORREF ink = mark.vu >= 0 ? kRedZone : kScaleInk;
        paint.Tick(c, angle, arc, arc + (mark.label ? 24 : 14), mark.label ? 3.5 : 2.5, ink);
        if (mark.label)
            paint.Text(Polar(c, arc + 42, angle), mark.label, 24, FW_BOLD, ink);
    }
    for (int percent = 0; percent <= 100; percent += 10) {
        const double angle = needle.AngleAt(percent / 100.0 * VuFraction(0));
        const bool labelled = percent % 20 == 0;
        paint.Tick(c, angle, arc - (labelled ? 12 : 8), arc, 2.5, kScaleInk);
        if (labelled)
            paint.Text(Polar(c, arc - 26, angle), std::to_string(percent).c_str(), 15, FW_NORMAL,
                       kScaleInk);
    }
}

// The face's warm backlit cream, a shade lighter towards the top.
void VuFaceBackground(const Painter &paint, int width, int height)
{
    for (int y = 0; y < height; y += 4) {
        const int lift = 10 - 10 * y / height;
        paint.Box(0, y, width, y + 4, RGB(232 + lift, 214 + lift, 150 + lift));
    }
}

// The rectangular meter: the box is 512 × 400; its face is taller and shows from row 32.
constexpr int kRectWidth = 512, kRectHeight = 400, kRectFaceHeight = 512, kRectFaceTop = 32;
const VuNeedle kRectNeedle = {{256, 334 + kRectFaceTop}, {64, 138 + kRectFaceTop}};
constexpr double kFrame = 14, kPlateTop = 292;

Picture RectangularFace()
{
    Canvas canvas(kRectWidth * kScale, kRectFaceHeight * kScale);
    const Painter paint(canvas);
    VuFaceBackground(paint, kRectWidth, kRectFaceHeight);
    VuScale(paint, kRectNeedle);
    paint.Text({256, 246 + kRectFaceTop}, "VU", 64, FW_BOLD, kScaleInk);
    return canvas.Reduced();
}

// The plate's top edge: a shallow arch across the meter above the needle's pivot.
std::vector<Point> PlateOutline()
{
    std::vector<Point> points;
    const Point centre = {kRectWidth / 2.0, kPlateTop + 900};
    const double reach = std::asin((kRectWidth / 2.0) / 900) * 180 / kPi;
    for (int i = 0; i <= 64; i++)
        points.push_back(Polar(centre, 900, -reach + 2 * reach * i / 64));
    points.push_back({kRectWidth, kRectHeight});
    points.push_back({0, kRectHeight});
    return points;
}

// The black frame and plate; `cover` paints them in one colour for the weight map.
Picture RectangularOverlay(bool weight)
{
    Canvas canvas(kRectWidth * kScale, kRectHeight * kScale);
    const Painter paint(canvas);
    const COLORREF open = weight ? RGB(0, 0, 0) : RGB(255, 255, 255);
    const auto ink = [weight](COLORREF colour) { return weight ? RGB(255, 255, 255) : colour; };
    paint.Box(0, 0, kRectWidth, kRectHeight, ink(RGB(14, 14, 14)));
    paint.Box(kFrame - 2, kFrame - 2, kRectWidth - kFrame + 2, kRectHeight, ink(RGB(96, 96, 96)));
    paint.Box(kFrame, kFrame, kRectWidth - kFrame, kRectHeight, open);
    std::vector<Point> plate = PlateOutline();
    paint.Shape(plate, ink(RGB(120, 120, 120))); // the plate's lit top edge
    for (Point &p : plate)
        p.y += p.y < kRectHeight ? 3 : 0;
    paint.Shape(plate, ink(RGB(16, 16, 16)));
    // The zero adjuster, a slotted screw in the middle of the plate.
    paint.Disc({256, 356}, 13, ink(RGB(150, 150, 150)));
    paint.Disc({256, 356}, 10, ink(RGB(200, 200, 200)));
    paint.Box(247, 354, 265, 358, ink(RGB(40, 40, 40)));
    Picture out = canvas.Reduced();
    if (weight) // covered or not: nothing in between
        for (uint8_t &level : out.bgr)
            level = level >= 128 ? 255 : 0;
    return out;
}

// The round meter: face, dome shading and background map share the 576 × 576 box.
constexpr int kRound = 576;
const VuNeedle kRoundNeedle = {{280, 406}, {88, 208}};
constexpr Point kRoundCentre = {288, 288};
constexpr double kRoundFace = 268, kRoundBezel = 284;

Picture RoundFace()
{
    Canvas canvas(kRound * kScale, kRound * kScale);
    const Painter paint(canvas);
    paint.Box(0, 0, kRound, kRound, RGB(0, 0, 0));
    paint.Disc(kRoundCentre, kRoundBezel, RGB(34, 34, 36));
    paint.Disc(kRoundCentre, kRoundBezel - 6, RGB(150, 150, 154));
    paint.Disc(kRoundCentre, kRoundFace + 4, RGB(60, 60, 62));
    Canvas face(kRound * kScale, kRound * kScale);
    {
        const Painter inside(face);
        VuFaceBackground(inside, kRound, kRound);
        VuScale(inside, kRoundNeedle);
        inside.Text({280, 300}, "VU", 60, FW_BOLD, kScaleInk);
    }
    // The face shows through a round window in the bezel.
    const int from = static_cast<int>((288 - kRoundFace) * kScale),
              to = static_cast<int>((288 + kRoundFace) * kScale);
    HRGN window = CreateEllipticRgn(from, from, to, to);
    SelectClipRgn(canvas.dc(), window);
    BitBlt(canvas.dc(), 0, 0, kRound * kScale, kRound * kScale, face.dc(), 0, 0, SRCCOPY);
    SelectClipRgn(canvas.dc(), nullptr);
    DeleteObject(window);
    // The movement's housing over the pivot, the needle's root.
    paint.Disc(kRoundNeedle.pivot, 34, RGB(20, 20, 20));
    paint.Disc(kRoundNeedle.pivot, 30, RGB(44, 44, 46));
    paint.Disc(kRoundNeedle.pivot, 6, RGB(10, 10, 10));
    return canvas.Reduced();
}

// The dome darkens the face towards its rim; the bezel is lit from the top left.
Picture RoundShading()
{
    return GreyPicture(kRound, kRound, [](double x, double y) {
        const double r = Distance({x, y}, kRoundCentre);
        if (r <= kRoundFace)
            return static_cast<int>(255 - 70 * std::pow(r / kRoundFace, 6));
        const double light = std::cos((Direction(kRoundCentre, {x, y}) + 45) * kPi / 180);
        return static_cast<int>(175 + 75 * light);
    });
}

Picture RoundBackgroundWeight()
{
    return GreyPicture(kRound, kRound, [](double x, double y) {
        return 255 - DiscCoverage(x, y, kRoundCentre, kRoundBezel);
    });
}

// A round instrument's case: discs from the rim inwards, each `inset` inside the rim, the
// last of them the dial.
struct Ring {
    double inset;
    COLORREF colour;
};
void RoundCase(const Painter &paint, Point centre, double rim, std::initializer_list<Ring> rings)
{
    for (const Ring &ring : rings)
        paint.Disc(centre, rim - ring.inset, ring.colour);
}

// ---- The tachometer ------------------------------------------------------------------

constexpr int kTach = 545;
constexpr Point kTachPivot = {272, 272}, kTachZeroTip = {74, 386};
constexpr double kTachSweep = 241.2, kTachRadius = 270;

double TachAngle(double rpm)
{
    return Direction(kTachPivot, kTachZeroTip) + kTachSweep * rpm / 8000;
}

Picture TachometerDial()
{
    Canvas canvas(kTach * kScale, kTach * kScale);
    const Painter paint(canvas);
    const Point c = kTachPivot;
    paint.Box(0, 0, kTach, kTach, RGB(0, 0, 0));
    RoundCase(paint, c, kTachRadius,
              {{0, RGB(56, 58, 62)},
               {5, RGB(188, 190, 194)},
               {11, RGB(120, 122, 126)},
               {17, RGB(22, 22, 24)},
               {21, RGB(14, 14, 16)}});
    const double tip = Distance(kTachPivot, kTachZeroTip);
    paint.Band(c, tip - 2, tip + 14, TachAngle(7000), TachAngle(8000), RGB(210, 24, 20));
    const COLORREF white = RGB(240, 240, 236);
    for (int rpm = 0; rpm <= 8000; rpm += 250) {
        const double angle = TachAngle(rpm);
        if (rpm % 1000 == 0) {
            paint.Tick(c, angle, tip - 26, tip + 16, 7, white);
            paint.Text(Polar(c, tip - 58, angle), std::to_string(rpm / 1000).c_str(), 46,
                       FW_BOLD, white);
        } else if (rpm % 500 == 0) {
            paint.Tick(c, angle, tip - 12, tip + 16, 4, white);
        } else {
            paint.Tick(c, angle, tip + 2, tip + 16, 2.5, white);
        }
    }
    paint.Text({272, 188}, "RPM", 26, FW_BOLD, white);
    paint.Text({272, 372}, "x1000 r/min", 21, FW_NORMAL, RGB(200, 200, 196));
    paint.Disc(c, 24, RGB(46, 46, 50));
    paint.Disc(c, 17, RGB(86, 86, 92));
    return canvas.Reduced();
}

Picture TachometerMask()
{
    return GreyPicture(kTach, kTach,
                       [](double x, double y) { return DiscCoverage(x, y, kTachPivot, kTachRadius); });
}

// ---- The altimeter --------------------------------------------------------------------

constexpr int kAlt = 768;
constexpr Point kAltCentre = {384, 384};
constexpr double kAltCase = 382;
// Where the pressure drum shows: the part of the renderer's window (570, 289)-(750, 469)
// behind which it writes the three readings, beside the hands' reach.
constexpr RECT kBaroWindow = {570, 314, 700, 444};
constexpr uint8_t kKeyGrey = 127;

Picture AltimeterFace()
{
    Canvas canvas(kAlt * kScale, kAlt * kScale);
    const Painter paint(canvas);
    const Point c = kAltCentre;
    paint.Box(0, 0, kAlt, kAlt, RGB(255, 255, 255));
    RoundCase(paint, c, kAltCase,
              {{0, RGB(36, 36, 38)}, {6, RGB(92, 92, 96)}, {14, RGB(52, 52, 56)}, {22, RGB(14, 14, 14)}});
    const COLORREF white = RGB(242, 242, 238);
    // 1000 feet a revolution of the long hand: a mark every 20 feet, a numeral every 100.
    for (int mark = 0; mark < 50; mark++) {
        const double angle = 7.2 * mark;
        if (mark % 5 == 0)
            paint.Tick(c, angle, 306, 352, 9, white);
        else
            paint.Tick(c, angle, 326, 352, 4, white);
    }
    // The 2 and the 3 stand a little aside, clear of the pressure window.
    const double nudge[10] = {0, 0, -4, 4, 0, 0, 0, 0, 0, 0};
    for (int digit = 0; digit < 10; digit++)
        paint.Text(Polar(c, 262, 36 * digit + nudge[digit]), std::to_string(digit).c_str(), 66,
                   FW_BOLD, white);
    paint.Text({384, 236}, "ALT", 40, FW_BOLD, white);
    paint.Text({384, 540}, "100 FEET", 24, FW_BOLD, white);
    // The window: a bevelled frame and an index mark pointing at the current setting.
    const RECT &w = kBaroWindow;
    paint.Box(w.left - 5, w.top - 5, w.right + 5, w.bottom + 5, RGB(110, 110, 114));
    paint.Box(w.left - 2, w.top - 2, w.right + 2, w.bottom + 2, RGB(30, 30, 30));
    const double mid = (w.top + w.bottom) / 2.0;
    paint.Shape({{w.left - 20.0, mid - 8}, {w.left - 7.0, mid}, {w.left - 20.0, mid + 8}}, white);
    paint.Box(w.left, w.top, w.right, w.bottom, RGB(kKeyGrey, kKeyGrey, kKeyGrey));
    Picture out = canvas.Reduced();
    // The key colour marks the window and nothing else: exactly there, nowhere besides.
    for (int y = 0; y < kAlt; y++)
        for (int x = 0; x < kAlt; x++) {
            uint8_t *p = &out.bgr[3 * (y * kAlt + x)];
            const bool window = x >= w.left && x < w.right && y >= w.top && y < w.bottom;
            if (window)
                std::fill_n(p, 3, kKeyGrey);
            else if (p[0] == kKeyGrey && p[1] == kKeyGrey && p[2] == kKeyGrey)
                p[2] = kKeyGrey + 1;
        }
    return out;
}

Picture AltimeterSilhouette()
{
    return GreyPicture(kAlt, kAlt, [](double x, double y) {
        return 255 - DiscCoverage(x, y, kAltCentre, kAltCase);
    });
}

} // namespace

bool WriteGaugeArtwork(const std::string &folder, ArtworkWriter write)
{
    const struct {
        const char *file;
        Picture (*draw)();
        int bits;
    } pictures[] = {
        {"vu_rectangular_face.cpx", RectangularFace, 24},
        {"vu_rectangular_overlay.cpx", [] { return RectangularOverlay(false); }, 24},
        {"vu_rectangular_overlay_weight.cpx", [] { return RectangularOverlay(true); }, 8},
        {"vu_round_face.cpx", RoundFace, 24},
        {"vu_round_shading.cpx", RoundShading, 24},
        {"vu_round_background_weight.cpx", RoundBackgroundWeight, 24},
        {"tachometer_dial.cpx", TachometerDial, 24},
        {"tachometer_mask.cpx", TachometerMask, 8},
        {"altimeter_face.cpx", AltimeterFace, 24},
        {"altimeter_silhouette.cpx", AltimeterSilhouette, 24},
    };
    for (const auto &picture : pictures)
        if (!write(folder + picture.file, picture.draw(), picture.bits))
            return false;
    return true;
}
