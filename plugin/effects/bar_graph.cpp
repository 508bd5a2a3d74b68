#include "effects/bar_graph.h"

#include "effects/effect_frames.h"
#include "foundation/gdi_guards.h"
#include "foundation/global_block.h"
#include "foundation/plugin_messages.h"
#include "imaging/colour_helpers.h"
#include "imaging/image_operations.h"
#include "imaging/render_surface.h"
#include "imaging/resize_image.h"
#include "resources/page_ids.h"
#include "resources/resource_ids.h"
#include "ui/page_values.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace
{

constexpr int kScale = 4; // frames are drawn at four times their size
constexpr int kPathLength = 260;
constexpr double kPi = 3.141592653589793;
constexpr double kDegrees = 0.005555555555555556; // 1 / 180

bool IsBlocks(int type)
{
    return type >= kBarBlocks && type <= kBarBlocksFade2D;
}
bool IsTwoPass(int type)
{
    return type == kBarSimple2D || type == kBarSimpleFade2D || type == kBarBlocks2D ||
           type == kBarBlocksFade2D || type == kBarWave2D || type == kBarSpring2D ||
           type == kBarImage2D;
}
bool IsImage(int type)
{
    return type == kBarImage || type == kBarImage2D;
}

// trunc(part / whole × length), in floating point as the bar's fractions are.
int Fraction(int part, int whole, int length)
{
    return static_cast<int>(static_cast<double>(part) / whole * length);
}

void FillBox(HDC dc, int left, int top, int right, int bottom, int colour)
{
    GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
    const RECT box = {left, top, right, bottom};
    FillRect(dc, &box, brush.get());
}

// A rounded rectangle's outline drawn inside it, as a pen of the given width frames it.
void OutlineRoundRect(HDC dc, int left, int top, int right, int bottom, int corner, int width,
                      int colour)
{
    GdiObject<HPEN> pen(CreatePen(PS_INSIDEFRAME, width, colour));
    SelectGuard selectedPen(dc, pen.get());
    SelectGuard selectedBrush(dc, GetStockObject(NULL_BRUSH));
    RoundRect(dc, left, top, right, bottom, corner, corner);
}

// A one-row 24-bit strip whose pixel k has the colour colourAt(k); null when memory fails.
template <typename ColourAt> HGLOBAL MakeStrip(int length, ColourAt colourAt)
{
    HGLOBAL strip = CreatePackedImage(length, 1, nullptr, 24);
    GlobalLockGuard<PackedImage> image(strip);
    if (!image) {
        GlobalFree(strip);
        return nullptr;
    }
    for (int k = 0; k < length; k++)
        SetImagePixel(image.get(), k, 0, colourAt(k));
    return strip;
}

// Copies the strip onto every row of the bar's depth from x, width pixels wide: stretched
// with halftoning, or 1:1. Returns false when the strip could not be made.
bool CopyStrip(HDC dc, HGLOBAL made, int x, int y0, int width, int D, bool stretched)
{
    GlobalBlock strip(made);
    GlobalLockGuard<PackedImage> image(strip.get());
    if (!image)
        return false;
    SetStretchBltMode(dc, stretched ? HALFTONE : COLORONCOLOR);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    const BITMAPINFO *info = reinterpret_cast<const BITMAPINFO *>(image.get());
    for (int row = 0; row < D; row++)
        StretchDIBits(dc, x, y0 + row, width, 1, 0, 0, image->biWidth, 1,
                      ImagePixels(image.get()), info, DIB_RGB_COLORS, SRCCOPY);
    return true;
}

// The picture 1:1 with its top-left corner at (x, y).
void CopyPicture(HDC dc, const PackedImage *picture, int x, int y)
{
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, x, y, picture->biWidth, picture->biHeight, 0, 0, picture->biWidth,
                  picture->biHeight, ImagePixels(picture),
                  reinterpret_cast<const BITMAPINFO *>(picture), DIB_RGB_COLORS, SRCCOPY);
}

// The fading bar's 255 shades, from the tail's colour to almost the leading edge's.
HGLOBAL FadeStrip(int lead, int tail)
{
    return MakeStrip(255, [=](int k) { return BlendColours(lead, tail, k); });
}

// The spring pattern: 9.75 periods over the bar, its contrast growing from the bar's start.
HGLOBAL SpringStrip(const BarGraphLook &look, int v, bool mirrored)
{
    return MakeStrip(v, [&](int k) {
        const int m = mirrored ? v - 1 - k : k;
        const double s =
            (std::sin(static_cast<double>(m + 1) / v * 3510 * kPi * kDegrees) + 1) * 0.5 * 255;
        return BlendColours(look.left, look.right,
                            static_cast<int>(static_cast<double>(m + 1) / v * s));
    });
}

// The wave's pulse: the bar colour in its middle, the track colour at its ends.
HGLOBAL PulseStrip(const BarGraphLook &look, int F)
{
    return MakeStrip(F, [&](int m) {
        const double angle = (static_cast<double>(m + 1) / F * 180 - 180) * kPi * kDegrees;
        return BlendColours(look.right, look.left, static_cast<int>((std::sin(angle) + 1) * 255));
    });
}

// Blocks counted from the left; with fade the newest is pure bar colour, older ones fade
// towards the track colour.
void LeftBlocks(HDC dc, const BarGraphLook &look, const BarGraphGeometry &g, int count, bool fade)
{
    for (int k = 0; k < count; k++) {
        const int colour =
            fade ? BlendColours(look.left, look.right, Fraction(k + 1, count, 255)) : look.left;
        FillBox(dc, g.x0 + k * g.D, g.x0, g.B + (k + 1) * g.D, g.x0 + g.D, colour);
    }
}

// The mirror images of the left blocks, counted from the right. Each is given with its left
// edge right of its right edge; GDI fills such a box over the columns right + 1 … left.
void RightBlocks(HDC dc, const BarGraphLook &look, const BarGraphGeometry &g, int count, bool fade)
{
    for (int q = 0; q < count; q++) {
        const int colour =
            fade ? BlendColours(look.left, look.right, Fraction(q + 1, count, 255)) : look.left;
        const int left = g.Wt - g.B - g.P - q * g.D, right = g.Wt - g.B - (q + 1) * g.D;
        FillBox(dc, right + 1, g.x0, left + 1, g.x0 + g.D, colour);
    }
}

// The bar of frame i inside the clipped bar area; false when a strip could not be made.
bool DrawBar(HDC dc, const BarGraphLook &look, const BarGraphGeometry &g,
             const BarGraphPicture &picture, int i)
{
    const int x0 = g.x0, y0 = g.x0, W = g.W, D = g.D, n = g.n, h = g.h;
    const bool second = IsTwoPass(look.type) && i >= h;
    // How far the bar has come: over the whole animation, or over the current half.
    const int v = !IsTwoPass(look.type) ? Fraction(i, n, W)
                  : second              ? Fraction(i - h, n - h, W)
                                        : Fraction(i, h, W);
    // The right-anchored bar of the second pass.
    const int rightEnd = g.Wt - x0;
    switch (look.type) {
    case kBarSimple:
    case kBarSimple2D:
        if (v >= 1)
            FillBox(dc, second ? rightEnd - v : x0, y0, second ? rightEnd : x0 + v, y0 + D,
                    look.left);
        return true;
    case kBarSimpleFade:
    case kBarSimpleFade2D:
        if (v < 1)
            return true;
        return second ? CopyStrip(dc, FadeStrip(look.right, look.left), rightEnd - v, y0, v, D, true)
                      : CopyStrip(dc, FadeStrip(look.left, look.right), x0, y0, v, D, true);
    case kBarBlocks:
    case kBarBlocksFade:
        LeftBlocks(dc, look, g, i, look.type == kBarBlocksFade);
        return true;
    case kBarBlocks2D:
    case kBarBlocksFade2D:
        if (second)
            RightBlocks(dc, look, g, i - h, look.type == kBarBlocksFade2D);
        else
            LeftBlocks(dc, look, g, i, look.type == kBarBlocksFade2D);
        return true;
    case kBarWave:
    case kBarWave2D: {
        const int travel = W + g.F;
        const int H = look.type == kBarWave ? Fraction(i, n, travel) - g.F
                      : second              ? W - Fraction(i - h, n - h, travel)
                                            : Fraction(i, h, travel) - g.F;
        return CopyStrip(dc, PulseStrip(look, g.F), x0 + H, y0, g.F, D, true);
    }
    case kBarSpring:
    case kBarSpring2D:
        if (v < 1)
            return true;
        return CopyStrip(dc, SpringStrip(look, v, second), second ? rightEnd - v : x0, y0, v, D,
                         false);
    case kBarImage:
    case kBarImage2D: {
        const int Wp = picture.picture->biWidth, travel = Wp + W;
        if (second) {
            const int pos = Fraction(i - h, n - h, travel) - Wp;
            CopyPicture(dc, picture.mirrored, rightEnd - pos - Wp, y0);
        } else {
            const int pos = Fraction(i, look.type == kBarImage ? n : h, travel) - Wp;
            CopyPicture(dc, picture.picture, x0 + pos, y0);
        }
        return true;
    }
    }
    return true;
}

// The picture of the image types, through the host, prepared for the bar.
class LoadedPicture
{
public:
    LoadedPicture(const EffectContext *context, const BarGraphLook &look)
    {
        if (!IsImage(look.type)) {
            ok_ = true;
            return;
        }
        char path[kPathLength + 1] = "";
        GetDlgItemTextA(context->dialog, kBarGraphImageFile, path, sizeof(path));
        const HostRecord *host = context->host;
        if (!host || !host->service)
            return;
        HGLOBAL loaded =
            reinterpret_cast<HGLOBAL>(host->service(nullptr, HOST_LOAD_IMAGE, 0, path));
        if (!loaded) {
            // The host reads the picture: a file that is there but gave no picture is in a
            // form it does not take.
            unreadable_ = GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES
                              ? kErrorReadingFileText
                              : kUnsupportedFormatText;
            return;
        }
        picture_.reset(PrepareBarGraphPicture(loaded, MeasureBarGraph(look).D));
        if (picture_)
            mirrored_.reset(MirrorImage(picture_.get()));
        pictureLock_.emplace(picture_.get());
        mirroredLock_.emplace(mirrored_.get());
        ok_ = pictureLock_->get() && mirroredLock_->get();
    }
    explicit operator bool() const { return ok_; }
    // The string table entry saying why the picture could not be had, or 0 when it could or
    // memory failed.
    UINT unreadable() const { return unreadable_; }
    BarGraphPicture get() const
    {
        return {pictureLock_ ? pictureLock_->get() : nullptr,
                mirroredLock_ ? mirroredLock_->get() : nullptr};
    }

private:
    bool ok_ = false;
    UINT unreadable_ = 0;
    GlobalBlock picture_, mirrored_;
    std::optional<GlobalLockGuard<PackedImage>> pictureLock_, mirroredLock_;
};

} // namespace

BarGraphGeometry MeasureBarGraph(const BarGraphLook &look)
{
    BarGraphGeometry g = {};
    g.D = look.depth * kScale;
    g.W = look.width * kScale;
    g.B = look.useBorder ? look.borderSize * kScale : 0;
    g.P = look.usePadding ? look.paddingSize * kScale : 0;
    if (IsBlocks(look.type)) {
        // Whole blocks only, so that the last one ends where the bar does; a bar shallower
        // than deep still holds one block rather than none.
        g.W = std::max(g.D, g.W - g.W % std::max(g.D, 1));
    }
    g.R = look.roundCorners ? look.roundness * std::min(g.W, g.D) * 2 / 100 : 0;
    g.Wt = g.W + 2 * g.B + 2 * g.P;
    g.Dt = g.D + 2 * g.B + 2 * g.P;
    g.x0 = g.B + g.P;
    g.F = g.W / 6;
    const int blocks = g.D > 0 ? g.W / g.D : 0;
    switch (look.type) {
    case kBarBlocks:
    case kBarBlocksFade:
        g.n = blocks + 1;
        break;
    case kBarBlocks2D:
    case kBarBlocksFade2D:
        g.n = 2 * blocks + 2;
        break;
    default:
        g.n = std::max(look.frames, 1);
        break;
    }
    g.h = g.n / 2;
    return g;
}

BarGraphLook ReadBarGraphLook(HWND dialog)
{
    BarGraphLook look;
    look.border = ReadSwatchColour(dialog, kBarGraphBorderColour);
    look.left = ReadSwatchColour(dialog, kBarGraphLeftColour);
    look.right = ReadSwatchColour(dialog, kBarGraphRightColour);
    look.padding = ReadSwatchColour(dialog, kBarGraphPaddingColour);
    look.panel = ReadSwatchColour(dialog, kBarGraphPanelColour);
    look.width = ReadSpinValue(dialog, kBarGraphWidth);
    look.depth = ReadSpinValue(dialog, kBarGraphDepth);
    look.frames = ReadSpinValue(dialog, kBarGraphFrames);
    look.paddingSize = ReadSpinValue(dialog, kBarGraphPadding);
    look.borderSize = ReadSpinValue(dialog, kBarGraphBorderSize);
    look.roundness = ReadSpinValue(dialog, kBarGraphRoundness);
    look.type = ReadChoice(dialog, kBarGraphType, kBarSimple, kBarImage2D);
    look.useBorder = ReadCheck(dialog, kBarGraphUseBorderCheck) != 0;
    look.usePadding = ReadCheck(dialog, kBarGraphUsePaddingCheck) != 0;
    look.roundCorners = ReadCheck(dialog, kBarGraphRoundCornersCheck) != 0;
    return look;
}

HGLOBAL PrepareBarGraphPicture(HGLOBAL loaded, int D)
{
    GlobalBlock picture(ConvertToTrueColour(loaded));
    GlobalFree(loaded);
    int width = 0, height = 0;
    if (!picture || !GetImageInfo(picture.get(), &width, &height, nullptr, nullptr) ||
        width <= 0 || height <= 0 || D <= 0)
        return nullptr;
    int percent = D * 100 / height;
    if (percent == 0) {
        // More than a hundred times the depth: no whole percent reaches it. Halve the picture
        // until it is at most twice the depth, where one whole percent comes within 2 %.
        while (height > 2 * D) {
            GlobalBlock half(ResizeImage(picture.get(), 50, 50));
            if (!half || !GetImageInfo(half.get(), &width, &height, nullptr, nullptr) ||
                width <= 0 || height <= 0)
                return nullptr;
            picture.reset(half.release());
        }
        percent = D * 100 / height;
    }
    GlobalBlock scaled(ResizeImage(picture.get(), percent, percent));
    if (!scaled || !GetImageInfo(scaled.get(), &width, &height, nullptr, nullptr) || width <= 0 ||
        height <= 0)
        return nullptr;
    return scaled.release();
}

HGLOBAL RenderBarGraphFrame(const BarGraphLook &look, const BarGraphPicture &picture, int i)
{
    if (IsImage(look.type) && (!picture.picture || !picture.mirrored))
        return nullptr;
    const BarGraphGeometry g = MeasureBarGraph(look);
    ScopedRenderSurface surface(g.Wt, g.Dt);
    if (!surface)
        return nullptr;
    HDC dc = surface.dc();
    FillSurface(surface, look.panel);
    {
        // The track; with the null pen GDI leaves the last column and row unfilled.
        GdiObject<HBRUSH> track(CreateSolidBrush(look.right));
        SelectGuard brush(dc, track.get());
        SelectGuard pen(dc, GetStockObject(NULL_PEN));
        RoundRect(dc, 0, 0, g.Wt, g.Dt, g.R, g.R);
    }
    if (g.B > 0)
        OutlineRoundRect(dc, 0, 0, g.Wt, g.Dt, g.R, g.B, look.border);
    if (g.P > 0)
        OutlineRoundRect(dc, g.B, g.B, g.Wt - g.B, g.Dt - g.B, g.R, g.P, look.padding);
    GdiObject<HRGN> area(CreateRoundRectRgn(g.x0, g.x0, g.Wt - g.x0, g.Dt - g.x0, g.R, g.R));
    if (!area)
        return nullptr;
    SelectClipRgn(dc, area.get());
    const bool drawn = DrawBar(dc, look, g, picture, i);
    SelectClipRgn(dc, nullptr);
    if (!drawn)
        return nullptr;
    return ShrinkFrame(surface.TakeImage(), 100 / kScale);
}

namespace
{

// What one preview or build works from: the page's look and, for the image types, the picture.
class BarGraphCall
{
public:
    explicit BarGraphCall(const EffectContext *context)
        : look_(ReadBarGraphLook(context->dialog)), picture_(context, look_),
          frames_(MeasureBarGraph(look_).n)
    {
    }
    explicit operator bool() const { return static_cast<bool>(picture_); }
    UINT pictureUnreadable() const { return picture_.unreadable(); }
    int frames() const { return frames_; }
    HGLOBAL Render(int i) const { return RenderBarGraphFrame(look_, picture_.get(), i); }

private:
    BarGraphLook look_;
    LoadedPicture picture_;
    int frames_;
};

} // namespace

int __cdecl BarGraphPreview(EffectContext *context)
{
    const BarGraphCall call(context);
    if (!call)
        return 0;
    context->resultImage = call.Render(call.frames() * 2 / 3);
    return 1;
}

int __cdecl BarGraphBuild(EffectContext *context)
{
    const BarGraphCall call(context);
    if (const UINT text = call.pictureUnreadable()) {
        ShowInputFailure(context, LoadPluginString(text));
        return 0;
    }
    if (!call)
        return 0;
    return AddEffectFrames(
        context, {call.frames(), ReadSpinValue(context->dialog, IDC_DELAY)},
        [&call] { return FrameRenderer([&call](int i) { return call.Render(i); }); });
}
