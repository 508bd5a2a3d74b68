/*
 * Finishes a frame drawn at double size. GlowSurface blurs the surface's pixels and writes them
 * back to its section. DrawRoundedBezel then draws through the surface's context, TakeImage hands
 * over the packed image, and ResizeImage halves it. DrawMeasuringGrid writes the grid pixels into
 * the locked half-size image. Because the bezel comes after the glow it stays unblurred, and
 * because the grid comes after the halving its lines stay one pixel wide.
 */
#include "instruments/screen_finish.h"

#include "foundation/gdi_guards.h"
#include "foundation/global_block.h"
#include "imaging/blur.h"
#include "imaging/colour_helpers.h"
#include "imaging/resize_image.h"

#include <algorithm>

namespace
{

// The glow's reach: ten pixels, 21 taps.
constexpr int kGlowRadius = 100;
// The bezel's shading: the right edge catches the light, the left lies in shadow.
constexpr double kRightEdgeShade = 0.9, kLeftEdgeShade = 0.33, kTopBottomShade = 0.66;
constexpr int kShadingPen = 2;

void Line(HDC dc, int x0, int y0, int x1, int y1)
{
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

} // namespace

int GlowSurface(ScopedRenderSurface &surface, int glow)
{
    if (glow < 1)
        return 1;
    // The blur works on the packed pixels, so the section's drawing is copied out first and copied
    // back afterwards.
    surface.CopySectionToImage();
    if (!BlurImageInPlace(surface.pixels(), kGlowRadius, glow + 2))
        return 0;
    surface.CopyImageToSection();
    return 1;
}

void DrawRoundedBezel(HDC dc, int width, int height, int band, int bezel, int panel)
{
    const int W = width, H = height, B = band, h = band / 2;
    GdiObject<HRGN> ring(CreateRectRgn(0, 0, W, H));
    GdiObject<HRGN> inside(CreateRectRgn(B, B, W - B, H - B));
    // The clip is the frame between the outer rectangle and the one inset by the band, so nothing
    // drawn below can reach the picture inside.
    if (!ring || !inside || CombineRgn(ring.get(), ring.get(), inside.get(), RGN_DIFF) == ERROR)
        return;
    SelectClipRgn(dc, ring.get());
    {
        GdiObject<HBRUSH> brush(CreateSolidBrush(panel));
        const RECT corners[4] = {
            {0, 0, B, B}, {W - B, 0, W, B}, {0, H - B, B, H}, {W - B, H - B, W, H}};
        for (const RECT &corner : corners)
            FillRect(dc, &corner, brush.get());
    }
    SelectGuard hollow(dc, GetStockObject(NULL_BRUSH));
    {
        // With the hollow brush only the outline is drawn. The half-band pen, kept inside the
        // frame, stays within the outer edge.
        ScopedPen pen(dc, bezel, h, PS_INSIDEFRAME);
        RoundRect(dc, 0, 0, W, H, B, B);
    }
    {
        GdiObject<HPEN> right(CreatePen(PS_INSIDEFRAME, kShadingPen, ScaleColour(bezel, kRightEdgeShade)));
        GdiObject<HPEN> left(CreatePen(PS_INSIDEFRAME, kShadingPen, ScaleColour(bezel, kLeftEdgeShade)));
        GdiObject<HPEN> across(CreatePen(PS_INSIDEFRAME, kShadingPen, ScaleColour(bezel, kTopBottomShade)));
        const HGDIOBJ previous = SelectObject(dc, right.get());
        // Each pass draws one line per edge, one pixel further in. With band 10, h is 5 and the
        // left lines sit 5 to 9 pixels in from the edge.
        for (int i = 0; i < h; i++) {
            SelectObject(dc, right.get());
            Line(dc, W - 2 * h + i, 2 * h - i, W - 2 * h + i, H - 2 * h + i);
            SelectObject(dc, left.get());
            Line(dc, h + i, h + i, h + i, H - h - i);
            SelectObject(dc, across.get());
            Line(dc, h + i, h + i, W - h - i, h + i);
            Line(dc, h + i, H - h - i, W - h - i, H - h - i);
        }
        // Restores the earlier pen before the GdiObject destructors delete the three pens, since a
        // pen selected into a context must not be deleted.
        SelectObject(dc, previous);
    }
    {
        // Each corner's quarter, counter-clockwise from one edge's middle to the other's.
        ScopedPen pen(dc, bezel, h, PS_INSIDEFRAME);
        const int d = 2 * h;
        // Arcs of diameter 2h match the rounding of a band of 2h.
        Arc(dc, 0, 0, d, d, h, 0, 0, h);
        Arc(dc, W - d, 0, W, d, W, h, W - h, 0);
        Arc(dc, 0, H - d, d, H, 0, H - h, h, H);
        Arc(dc, W - d, H - d, W, H, W - h, H, W, H - h);
    }
    {
        ScopedPen pen(dc, ScaleColour(bezel, kTopBottomShade), kShadingPen, PS_INSIDEFRAME);
        // A thin, darker outline goes over the outer edge last, on top of the strokes and arcs.
        RoundRect(dc, 0, 0, W, H, B, B);
    }
    // Clearing the clip leaves the context unclipped for whatever draws next.
    SelectClipRgn(dc, nullptr);
}

GridLayout MeasuringGrid(int width, int height, int inset)
{
    const int w = width - 2 * inset, h = height - 2 * inset;
    GridLayout grid = {};
    if (w <= 0 || h <= 0)
        return grid;
    // With an 80 × 60 inner rectangle the cell is min(40, 30) / 4 = 7.
    grid.cell = std::min(w / 2, h / 2) / 4;
    // A rectangle under eight pixels a side has no room for a cell.
    if (grid.cell <= 0) {
        grid.cell = 0;
        return grid;
    }
    // 80 / 7 gives 11 columns and 60 / 7 gives 8 rows, leaving 3 and 4 pixels spare.
    grid.columns = w / grid.cell;
    grid.rows = h / grid.cell;
    // Half of what is spare goes before the grid, here inset + 1 and inset + 2.
    grid.left = inset + (w - grid.cell * grid.columns) / 2;
    grid.top = inset + (h - grid.cell * grid.rows) / 2;
    return grid;
}

void DrawMeasuringGrid(PackedImage *image, int inset, int colour)
{
    const GridLayout g = MeasuringGrid(image->biWidth, image->biHeight, inset);
    if (g.cell == 0)
        return;
    const int right = g.left + g.columns * g.cell, bottom = g.top + g.rows * g.cell;
    // Lines run first to last inclusive: columns + 1 vertical lines, each cell × rows + 1 pixels
    // long.
    for (int k = 0; k <= g.columns; k++)
        for (int y = g.top; y <= bottom; y++)
            SetImagePixel(image, g.left + k * g.cell, y, colour);
    for (int k = 0; k <= g.rows; k++)
        for (int x = g.left; x <= right; x++)
            SetImagePixel(image, x, g.top + k * g.cell, colour);
}

HGLOBAL FinishScreen(ScopedRenderSurface &surface, const ScreenFinish &finish)
{
    // A failed glow gives no frame.
    if (!GlowSurface(surface, finish.glow))
        return nullptr;
    if (finish.bezelBand > 0)
        DrawRoundedBezel(surface.dc(), surface.width(), surface.height(), finish.bezelBand,
                         finish.bezel, finish.panel);
    // The GlobalBlock frees the full-size image once the halved copy exists.
    const GlobalBlock drawn(surface.TakeImage());
    // 50 percent each way; a null image skips the resize and fails below.
    GlobalBlock halved(drawn ? ResizeImage(drawn.get(), 50, 50) : nullptr);
    if (!halved)
        return nullptr;
    if (finish.grid) {
        // The grid is written into the half-size pixels while they are locked.
        GlobalLockGuard<PackedImage> image(halved.get());
        if (!image)
            return nullptr;
        DrawMeasuringGrid(image.get(), finish.gridInset, finish.scale);
    }
    // The caller owns the returned block.
    return halved.release();
}
