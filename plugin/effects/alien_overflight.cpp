#include "effects/alien_overflight.h"

#include "effects/effect_frames.h"
#include "foundation/gdi_guards.h"
#include "imaging/render_surface.h"
#include "imaging/rotation.h"
#include "instruments/random_source.h"
#include "instruments/screen_finish.h"
#include "resources/page_ids.h"
#include "resources/resource_ids.h"
#include "ui/page_values.h"

#include <algorithm>
#include <cmath>

namespace
{

// One over the largest Random15 draw: draws become heights of 0..1.
constexpr double kUnit = 0.00003051850947599719;
// The grid keeps this far in from the frame's edge, besides the bezel.
constexpr int kGridMargin = 2;

int Channel(double value)
{
    return std::clamp(static_cast<int>(value * 255), 0, 255);
}

// The draws the subdivision makes inside a cell of w × h: one for every cell that divides,
// which is every cell of a level where w or h is still above one pixel. All cells of a level
// have the same size, so the count follows from the number of such levels.
uint64_t DrawsWithin(double w, double h)
{
    uint64_t draws = 0, cells = 1;
    for (; w > 1 || h > 1; w *= 0.5, h *= 0.5, cells *= 4)
        draws += cells;
    return draws;
}

// Grows the terrain by midpoint displacement into the locked map: each cell's centre is its
// corners' mean moved by a random draw, and the four quarters follow, down to single pixels.
// Only the pixels inside `wanted` are grown: a cell wholly outside it writes none of them, so
// its draws are passed over, and every pixel inside comes out as growing the whole map makes it.
class TerrainGrower
{
public:
    TerrainGrower(PackedImage *map, const RECT &wanted) : map_(map), wanted_(wanted) {}

    void Grow(double x, double y, double w, double h, double c1, double c2, double c3,
              double c4) const
    {
        // A pixel is written at (trunc(x), trunc(y)) of a cell inside this one: left of x + w
        // and from x onwards, so nothing of it lands inside when the cell ends before the
        // wanted edge or starts at or past the far one.
        if (x + w <= wanted_.left || x >= wanted_.right || y + h <= wanted_.top ||
            y >= wanted_.bottom) {
            SkipRandom15(DrawsWithin(w, h));
            return;
        }
        if (w > 1 || h > 1) {
            const double d = (Random15() * kUnit - 0.5) * 1.5;
            const double m = std::clamp((c1 + c2 + c3 + c4) * 0.25 + d, 0.0, 1.0);
            const double e1 = (c1 + c2) * 0.5, e2 = (c2 + c3) * 0.5, e3 = (c3 + c4) * 0.5,
                         e4 = (c4 + c1) * 0.5;
            const double hw = w * 0.5, hh = h * 0.5;
            Grow(x, y, hw, hh, c1, e1, m, e4);
            Grow(x + hw, y, hw, hh, e1, c2, e2, m);
            Grow(x + hw, y + hh, hw, hh, m, e2, c3, e3);
            Grow(x, y + hh, hw, hh, e4, m, e3, c4);
            return;
        }
        const int px = static_cast<int>(x), py = static_cast<int>(y);
        if (px < 0 || py < 0 || px >= map_->biWidth || py >= map_->biHeight)
            return;
        const int colour = TerrainColour((c1 + c2 + c3 + c4) * 0.25);
        uint8_t *pixel = ImageRow(map_, py) + 3 * px;
        pixel[0] = static_cast<uint8_t>(GetBValue(colour));
        pixel[1] = static_cast<uint8_t>(GetGValue(colour));
        pixel[2] = static_cast<uint8_t>(GetRValue(colour));
    }

private:
    PackedImage *map_;
    RECT wanted_;
};

// The sliders' shift of every grown pixel, the intensity added to all three channels.
void ShiftColours(PackedImage *map, const RECT &grown, const OverflightLook &look)
{
    const int shift[3] = {look.blue + look.intensity, look.green + look.intensity,
                          look.red + look.intensity};
    if (shift[0] == 0 && shift[1] == 0 && shift[2] == 0)
        return;
    for (int y = grown.top; y < grown.bottom; y++) {
        uint8_t *row = ImageRow(map, y);
        for (int i = 3 * grown.left; i < 3 * grown.right; i++)
            row[i] = static_cast<uint8_t>(std::clamp(row[i] + shift[i % 3], 0, 255));
    }
}

} // namespace

OverflightLook ReadOverflightLook(HWND dialog)
{
    return {ReadSwatchColour(dialog, kOverflightScaleColour),
            ReadSwatchColour(dialog, kOverflightPanelColour),
            ReadSwatchColour(dialog, kOverflightBezelColour),
            ReadSpinValue(dialog, kOverflightSize),
            ReadSpinValue(dialog, kOverflightFrames),
            ReadSpinValue(dialog, kOverflightTerrain),
            ReadSpinValue(dialog, kOverflightBezelSize),
            ReadSpinValue(dialog, kOverflightRandomSeed),
            ReadCheck(dialog, kOverflightUseScaleCheck) != 0,
            ReadCheck(dialog, kOverflightUseBezelCheck) != 0,
            ReadCheck(dialog, kOverflightCircularCheck) != 0,
            ReadSliderValue(dialog, kOverflightRedSlider),
            ReadSliderValue(dialog, kOverflightGreenSlider),
            ReadSliderValue(dialog, kOverflightBlueSlider),
            ReadSliderValue(dialog, kOverflightIntensitySlider)};
}

int OverflightViewSide(const OverflightLook &look)
{
    const int side = look.useBezel ? look.size - 2 * look.bezelSize : look.size;
    return std::max(side, 1);
}

int TerrainColour(double a)
{
    const double red = a < 0.5 ? a * 2 : (1 - a) * 2;
    const double green = a < 0.3 ? (0.3 - a) * 2 : a < 0.8 ? (a - 0.3) * 2 : (1.3 - a) * 2;
    const double blue = a < 0.5 ? (0.5 - a) * 2 : (a - 0.5) * 2;
    return RGB(Channel(red), Channel(green), Channel(blue));
}

POINT FlightPathPoint(bool circular, int mapWidth, int mapHeight, int viewWidth,
                      int viewHeight, int q, int count)
{
    if (circular) {
        const int cx = mapWidth / 2 - viewWidth / 2, cy = mapHeight / 2 - viewHeight / 2;
        int x = 0, y = cy;
        RotatePoint(&x, &y, cx, cy, static_cast<double>(q) / count * 360);
        return {x, y};
    }
    const int hx = (mapWidth - viewWidth) / 2, hy = (mapHeight - viewHeight) / 2;
    return {static_cast<int>(std::sin(6.283185307 / count * q) * hx) + hx,
            static_cast<int>(std::sin(12.56637061 / count * q) * hy) + hy};
}

int BuildTerrainFlight(const OverflightLook &look, TerrainFlight *flight, TerrainExtent extent)
{
    const int view = OverflightViewSide(look);
    flight->viewWidth = flight->viewHeight = view;
    // At most 32760 × 32 a side: within an int, while the map's bytes are counted in 64 bits
    // by the image itself, which refuses what no image may hold.
    flight->mapWidth = flight->mapHeight = view * look.terrain;
    flight->path.clear();
    for (int q = 0; q < look.frames; q++)
        flight->path.push_back(FlightPathPoint(look.circular, flight->mapWidth,
                                               flight->mapHeight, view, view, q, look.frames));
    SeedRandom(look.seed);
    flight->map.reset(CreatePackedImage(flight->mapWidth, flight->mapHeight, nullptr, 24));
    GlobalLockGuard<PackedImage> map(flight->map.get());
    if (!map)
        return 0;
    RECT grown = {0, 0, flight->mapWidth, flight->mapHeight};
    if (extent == TerrainExtent::kFirstView) {
        const POINT corner = flight->path.front();
        grown = {corner.x, corner.y, corner.x + view, corner.y + view};
    }
    double corners[4];
    for (double &corner : corners)
        corner = Random15() * kUnit;
    TerrainGrower(map.get(), grown)
        .Grow(0, 0, flight->mapWidth, flight->mapHeight, corners[0], corners[1], corners[2],
              corners[3]);
    ShiftColours(map.get(), grown, look);
    return 1;
}

HGLOBAL RenderOverflightFrame(const OverflightLook &look, const TerrainFlight &flight, int q)
{
    const int side = 2 * look.size;
    const int B = look.useBezel ? 2 * look.bezelSize : 0;
    ScopedRenderSurface surface(side, side);
    GlobalLockGuard<PackedImage> map(flight.map.get());
    if (!surface || !map)
        return nullptr;
    FillSurface(surface, look.panel);
    // The view straight from the map's rows, each map pixel made two by two; the rows are
    // stored bottom-up, so the source rectangle is counted from the bottom.
    const POINT corner = flight.path[q];
    const int vw = flight.viewWidth, vh = flight.viewHeight;
    SetStretchBltMode(surface.dc(), COLORONCOLOR);
    StretchDIBits(surface.dc(), B, B, 2 * vw, 2 * vh, corner.x,
                  flight.mapHeight - corner.y - vh, vw, vh, ImagePixels(map.get()),
                  reinterpret_cast<const BITMAPINFO *>(map.get()), DIB_RGB_COLORS, SRCCOPY);
    const ScreenFinish finish = {0,
                                 B,
                                 look.bezel,
                                 look.panel,
                                 look.useScale,
                                 kGridMargin + (look.useBezel ? look.bezelSize : 0),
                                 look.scale};
    return FinishScreen(surface, finish);
}

int __cdecl OverflightPreview(EffectContext *context)
{
    WaitCursor wait;
    const OverflightLook look = ReadOverflightLook(context->dialog);
    TerrainFlight flight;
    if (!BuildTerrainFlight(look, &flight, TerrainExtent::kFirstView))
        return 0;
    context->resultImage = RenderOverflightFrame(look, flight, 0);
    return context->resultImage != nullptr;
}

int __cdecl OverflightBuild(EffectContext *context)
{
    const OverflightLook look = ReadOverflightLook(context->dialog);
    const int delay = ReadSpinValue(context->dialog, IDC_DELAY);
    // Shift and Alt held as the build starts: the whole map as one picture, to see the land.
    const bool wholeMap = GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_MENU) < 0;
    TerrainFlight flight;
    if (!BuildTerrainFlight(look, &flight, TerrainExtent::kWholeMap))
        return 0;
    if (wholeMap) {
        GlobalBlock copy(DuplicateImage(flight.map.get()));
        if (!copy || !AddFrame(context->frames, copy.get(), delay))
            return 0;
        copy.release();
        return 1;
    }
    return AddEffectFrames(context, {look.frames, delay}, [&look, &flight] {
        return FrameRenderer(
            [&look, &flight](int q) { return RenderOverflightFrame(look, flight, q); });
    });
}
