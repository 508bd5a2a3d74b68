#include "effects/magic_eye.h"

#include "effects/effect_frames.h"
#include "effects/led_meter.h"
#include "effects/sound_frames.h"
#include "foundation/gdi_guards.h"
#include "foundation/global_block.h"
#include "imaging/blur.h"
#include "imaging/colour_helpers.h"
#include "imaging/render_surface.h"
#include "imaging/resize_image.h"
#include "imaging/rotation.h"
#include "instruments/random_source.h"
#include "resources/page_ids.h"
#include "ui/page_values.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace
{

constexpr SoundPageIds kSoundIds = {kMagicEyeSound, kMagicEyeFrames, kMagicEyeNormalizeCheck,
                                    kMagicEyeMatchTimeCheck};
// The preview's stand-in levels: left, right, combined.
constexpr int kPreviewLevels[3] = {128, 192, 160};

// Every ring is stroked two drawing units wide.
constexpr int kLine = 2;
// The wedge's half-angle per level below full: 90 degrees at silence, none at 255.
constexpr double kGapDegreesPerLevel = 0.35294117647058826;
// Above this level the ring is all but closed and its rings stop wobbling.
constexpr int kSteadyLevel = 244;
constexpr double kDimGlow = 0.35;
const int kCentreColour = RGB(32, 32, 32);
// The glow's blur, in tenths of a drawing unit.
constexpr int kBlurRadius = 100, kBlurSigma = 15;

void FilledEllipse(HDC dc, int left, int top, int right, int bottom, int colour)
{
    GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
    SelectGuard fill(dc, brush.get());
    SelectGuard noOutline(dc, GetStockObject(NULL_PEN));
    Ellipse(dc, left, top, right, bottom);
}

void HollowEllipse(HDC dc, int left, int top, int right, int bottom, int style, int width,
                   int colour)
{
    GdiObject<HPEN> pen(CreatePen(style, width, colour));
    SelectGuard outline(dc, pen.get());
    SelectGuard hollow(dc, GetStockObject(NULL_BRUSH));
    Ellipse(dc, left, top, right, bottom);
}

} // namespace

MagicEyeLook ReadMagicEyeLook(HWND dialog)
{
    return {ReadSwatchColour(dialog, kMagicEyeGlowColour),
            ReadSwatchColour(dialog, kMagicEyeBackgroundColour),
            ReadChoice(dialog, kMagicEyeChannels, 0, 3),
            ReadSpinValue(dialog, kMagicEyeSize),
            ReadSpinValue(dialog, kMagicEyePadding),
            ReadCheck(dialog, kMagicEyeUsePaddingCheck) != 0};
}

MagicEyeRings EyeRings(int diameter)
{
    const int units = diameter / kLine;
    const int rim = std::max(static_cast<int>(units * 0.5 * 0.18), 1);
    const int bandEnd = std::max(static_cast<int>(units * 0.5 * 0.66), 1);
    return {rim, bandEnd - rim, kLine * bandEnd};
}

namespace
{

// The glass: the eye's whole circle in the dim glow.
void DrawEyeGlass(HDC dc, int x, int y, int e, int glow)
{
    FilledEllipse(dc, x, y, x + e, y + e, ScaleColour(glow, kDimGlow));
}

// The lit band, ring by ring from the outside in, each a little dimmer: the only part of an
// eye that changes with its level. Every ring runs counter-clockwise on the screen from the
// right of the wedge round the top to its left, whatever direction the context was left
// drawing arcs in; start and end on one point (no wedge) make the whole ring.
void DrawEyeBand(HDC dc, int x, int y, int e, int level, uint32_t seed, int glow)
{
    const int w = kLine;
    const int L = std::clamp(level, 0, 255);
    const MagicEyeRings rings = EyeRings(e);
    const int q = rings.rim, r = rings.lit;
    const int cx = x + e / 2, cy = y + e / 2;
    const double theta = (255 - L) * kGapDegreesPerLevel;
    SeedRandom(seed);
    const int direction = SetArcDirection(dc, AD_COUNTERCLOCKWISE);
    const int m = w * q;
    double brightness = 1.0;
    for (int i = 0; i < r; i++) {
        const int tone = Random31() % 8;
        const int wobble = Random31() % 2;
        const int colour = ScaleColour(glow, brightness + (tone - 4) * 0.01);
        const double jitter = L > kSteadyLevel ? 0.0 : wobble - 1;
        int startX = cx, startY = y + e - m - w * i;
        int endX = startX, endY = startY;
        RotatePoint(&startX, &startY, cx, cy, -theta + jitter);
        RotatePoint(&endX, &endY, cx, cy, theta + jitter);
        const int inset = m + w * i;
        {
            ScopedPen pen(dc, colour, w);
            Arc(dc, x + inset, y + inset, x + e - inset, y + e - inset, startX, startY, endX, endY);
        }
        brightness -= 0.3 / r;
    }
    SetArcDirection(dc, direction);
}

// What lies over the band: the dim wedges either side of it, pointing at the eye's edge, the
// rim darkening towards the glass's edge (its outermost ring the centre's colour), the dark
// centre and the dim ring round it.
void DrawEyeRims(HDC dc, int x, int y, int e, int glow)
{
    const int w = kLine;
    const MagicEyeRings rings = EyeRings(e);
    const int q = rings.rim, r = rings.lit;
    const int cy = y + e / 2;
    const int dim = ScaleColour(glow, kDimGlow);
    {
        const int h = (e * w / 42) / 2, k = w * (q + r);
        GdiObject<HBRUSH> brush(CreateSolidBrush(dim));
        SelectGuard fill(dc, brush.get());
        SelectGuard noOutline(dc, GetStockObject(NULL_PEN));
        const POINT leftWedge[3] = {{x + k, cy - h}, {x, cy}, {x + k, cy + h}};
        const POINT rightWedge[3] = {{x + e - k, cy - h}, {x + e, cy}, {x + e - k, cy + h}};
        Polygon(dc, leftWedge, 3);
        Polygon(dc, rightWedge, 3);
    }
    for (int i = 0; i < q; i++)
        HollowEllipse(dc, x + w * i, y + w * i, x + e - w * i, y + e - w * i, PS_SOLID, w,
                      BlendColours(dim, kCentreColour, static_cast<int>(i * (255.0 / q))));
    const int centre = w * (q + r);
    FilledEllipse(dc, x + centre, y + centre, x + e - centre, y + e - centre, kCentreColour);
    const int ring = w * (q + r + 2);
    HollowEllipse(dc, x + ring, y + ring, x + e - ring, y + e - ring, PS_INSIDEFRAME, 2 * w, dim);


}
// Where a frame's eyes lie and which level and shimmer each shows.
struct EyePlace {
    int x, y;
    int source; // 0 left, 1 right, 2 combined level
    uint32_t seed;
};

struct EyeLayout {
    int e, width, height;
    std::vector<EyePlace> eyes;
};

EyeLayout LayOutEyes(const MagicEyeLook &look)
{
    EyeLayout layout;
    layout.e = 2 * look.size;
    const int pad = look.usePadding ? 2 * look.padding : 0;
    // Two eyes stand apart by the padding whether or not the frame is padded.
    const int gap = 2 * look.padding;
    switch (look.channels) {
    case kMonoral:
        layout.eyes = {{pad, pad, 2, kCombinedEyeSeed}};
        break;
    case kLeftOnly:
        layout.eyes = {{pad, pad, 0, kLeftEyeSeed}};
        break;
    case kRightOnly:
        layout.eyes = {{pad, pad, 1, kRightEyeSeed}};
        break;
    default:
        layout.eyes = {{pad, pad, 0, kLeftEyeSeed}, {pad + layout.e + gap, pad, 1, kRightEyeSeed}};
    }
    const int count = static_cast<int>(layout.eyes.size());
    layout.width = count * layout.e + (count - 1) * gap + 2 * pad;
    layout.height = layout.e + 2 * pad;
    return layout;
}

// The blurred and halved frame from its drawing.
HGLOBAL BlurAndHalve(HGLOBAL drawn)
{
    const GlobalBlock owned(drawn);
    {
        GlobalLockGuard<PackedImage> pixels(owned.get());
        if (!pixels || !BlurImageInPlace(pixels.get(), kBlurRadius, kBlurSigma))
            return nullptr;
    }
    return ResizeImage(owned.get(), 50, 50);
}

} // namespace

void DrawMagicEye(HDC dc, int x, int y, int e, int level, uint32_t seed, int glow)
{
    DrawEyeGlass(dc, x, y, e, glow);
    DrawEyeBand(dc, x, y, e, level, seed, glow);
    DrawEyeRims(dc, x, y, e, glow);
}

HGLOBAL RenderMagicEyeFrame(const MagicEyeLook &look, int left, int right, int combined)
{
    const EyeLayout layout = LayOutEyes(look);
    const int levels[3] = {left, right, combined};
    ScopedRenderSurface surface(layout.width, layout.height);
    if (!surface)
        return nullptr;
    FillSurface(surface, look.background);
    for (const EyePlace &eye : layout.eyes)
        DrawMagicEye(surface.dc(), eye.x, eye.y, layout.e, levels[eye.source], eye.seed, look.glow);
    return BlurAndHalve(surface.TakeImage());
}

namespace
{

// A build's eyes drawn once each: an eye of a channel at a level is the same in every frame
// (its shimmer is re-seeded per eye), and what does not depend on the level is drawn once
// for the whole build. A frame is then the background with each eye's box copied in, as GDI
// drew it there, blurred and halved; this holds while no eye's drawing reaches into another's
// box, as the frames' padding normally keeps them.
class EyeFrames
{
public:
    explicit EyeFrames(const MagicEyeLook &look) : look_(look), layout_(LayOutEyes(look))
    {
        InitializeCriticalSection(&lock_);
        // Wide outlines stand out of the eye's box by up to half the pen.
        const int margin = kLine;
        for (const EyePlace &eye : layout_.eyes)
            boxes_.push_back({std::max(eye.x - margin, 0), std::max(eye.y - margin, 0),
                              std::min(eye.x + layout_.e + margin, layout_.width),
                              std::min(eye.y + layout_.e + margin, layout_.height)});
        for (size_t i = 1; i < boxes_.size(); i++)
            separate_ = separate_ && boxes_[i - 1].right <= boxes_[i].left;
        cache_.resize(boxes_.size() * 256);
        if (separate_)
            ready_ = DrawLayers();
    }
    ~EyeFrames() { DeleteCriticalSection(&lock_); }
    EyeFrames(const EyeFrames &) = delete;
    EyeFrames &operator=(const EyeFrames &) = delete;

    // One worker's drawing of frames at the levels (left, right, combined); its surface is
    // its own, the eyes drawn so far are shared.
    class Worker
    {
    public:
        explicit Worker(const EyeFrames &frames)
            : frames_(frames), surface_(frames.layout_.width, frames.layout_.height)
        {
            GlobalLockGuard<PackedImage> under(frames.under_.get());
            if (surface_ && under)
                std::memcpy(ImagePixels(surface_.pixels()), ImagePixels(under.get()),
                            under->biSizeImage);
        }
        HGLOBAL Render(const int levels[3]);

    private:
        const std::vector<uint8_t> *Eye(size_t place, int level);

        const EyeFrames &frames_;
        ScopedRenderSurface surface_;
    };

    HGLOBAL RenderPlain(const int levels[3]) const
    {
        return RenderMagicEyeFrame(look_, levels[0], levels[1], levels[2]);
    }
    bool separate() const { return separate_; }
    explicit operator bool() const { return ready_; }

private:
    bool DrawLayers();
    // The colours of a box, row by row top-down, from a 24-bit image of the frame's size.
    std::vector<uint8_t> BoxPixels(const uint8_t *pixels, size_t place) const;

    MagicEyeLook look_;
    EyeLayout layout_;
    std::vector<RECT> boxes_;
    bool separate_ = true, ready_ = false;
    GlobalBlock background_; // the frame before its eyes
    GlobalBlock under_;      // the background with each eye's glass, under its band
    // What lies over the band, drawn once on black and once on white: a pixel the same in
    // both was drawn, the others show what lies under.
    std::vector<uint8_t> overBlack_, overWhite_;
    mutable CRITICAL_SECTION lock_;
    mutable std::vector<std::vector<uint8_t>> cache_; // by place and level; empty until drawn
};

bool EyeFrames::DrawLayers()
{
    const int e = layout_.e;
    auto drawn = [this](int fill, const std::function<void(HDC dc, const EyePlace &eye)> &draw) {
        ScopedRenderSurface surface(layout_.width, layout_.height);
        if (!surface)
            return HGLOBAL(nullptr);
        FillSurface(surface, fill);
        for (const EyePlace &eye : layout_.eyes)
            draw(surface.dc(), eye);
        return surface.TakeImage();
    };
    const int glow = look_.glow;
    background_.reset(drawn(look_.background, [](HDC, const EyePlace &) {}));
    under_.reset(drawn(look_.background, [e, glow](HDC dc, const EyePlace &eye) {
        DrawEyeGlass(dc, eye.x, eye.y, e, glow);
    }));
    auto rims = [e, glow](HDC dc, const EyePlace &eye) { DrawEyeRims(dc, eye.x, eye.y, e, glow); };
    const GlobalBlock black(drawn(RGB(0, 0, 0), rims)), white(drawn(RGB(255, 255, 255), rims));
    GlobalLockGuard<PackedImage> onBlack(black.get()), onWhite(white.get());
    if (!background_ || !under_ || !onBlack || !onWhite)
        return false;
    for (size_t place = 0; place < boxes_.size(); place++) {
        const std::vector<uint8_t> b = BoxPixels(ImagePixels(onBlack.get()), place);
        const std::vector<uint8_t> w = BoxPixels(ImagePixels(onWhite.get()), place);
        overBlack_.insert(overBlack_.end(), b.begin(), b.end());
        overWhite_.insert(overWhite_.end(), w.begin(), w.end());
    }
    return true;
}

std::vector<uint8_t> EyeFrames::BoxPixels(const uint8_t *pixels, size_t place) const
{
    const RECT &box = boxes_[place];
    const size_t stride = ImageStride(layout_.width, 24);
    const size_t rowBytes = 3 * static_cast<size_t>(box.right - box.left);
    std::vector<uint8_t> bytes;
    bytes.reserve(rowBytes * (box.bottom - box.top));
    for (int y = box.top; y < box.bottom; y++) {
        const uint8_t *row = pixels + (layout_.height - 1 - y) * stride + 3 * box.left;
        bytes.insert(bytes.end(), row, row + rowBytes);
    }
    return bytes;
}

const std::vector<uint8_t> *EyeFrames::Worker::Eye(size_t place, int level)
{
    const EyeFrames &f = frames_;
    const size_t key = place * 256 + std::clamp(level, 0, 255);
    EnterCriticalSection(&f.lock_);
    const bool known = !f.cache_[key].empty();
    LeaveCriticalSection(&f.lock_);
    if (known)
        return &f.cache_[key];

    // The glass under the band as it lies on this worker's image, the band at the level, and
    // what lies over it taken from the layer drawn once.
    const EyePlace &eye = f.layout_.eyes[place];
    surface_.CopyImageToSection();
    DrawEyeBand(surface_.dc(), eye.x, eye.y, f.layout_.e, level, eye.seed, f.look_.glow);
    GdiFlush();
    std::vector<uint8_t> pixels =
        f.BoxPixels(static_cast<const uint8_t *>(surface_.sectionBits()), place);
    size_t offset = 0;
    for (size_t p = 0; p < place; p++)
        offset += 3 * static_cast<size_t>(f.boxes_[p].right - f.boxes_[p].left) *
                  (f.boxes_[p].bottom - f.boxes_[p].top);
    const uint8_t *black = &f.overBlack_[offset], *white = &f.overWhite_[offset];
    for (size_t i = 0; i < pixels.size(); i += 3)
        if (black[i] == white[i] && black[i + 1] == white[i + 1] && black[i + 2] == white[i + 2])
            std::memcpy(&pixels[i], &black[i], 3);

    EnterCriticalSection(&f.lock_);
    if (f.cache_[key].empty()) // another worker may have drawn the same eye meanwhile
        f.cache_[key] = std::move(pixels);
    LeaveCriticalSection(&f.lock_);
    return &f.cache_[key];
}

HGLOBAL EyeFrames::Worker::Render(const int levels[3])
{
    const EyeFrames &f = frames_;
    if (!surface_)
        return nullptr;
    GlobalBlock frame(DuplicateBlock(f.background_.get()));
    {
        GlobalLockGuard<PackedImage> target(frame.get());
        if (!target)
            return nullptr;
        PackedImage *image = target.get();
        for (size_t place = 0; place < f.layout_.eyes.size(); place++) {
            const std::vector<uint8_t> *eye = Eye(place, levels[f.layout_.eyes[place].source]);
            const RECT &box = f.boxes_[place];
            const size_t rowBytes = 3 * static_cast<size_t>(box.right - box.left);
            for (int y = box.top; y < box.bottom; y++)
                std::memcpy(ImageRow(image, y) + 3 * box.left,
                            eye->data() + (y - box.top) * rowBytes, rowBytes);
        }
    }
    return BlurAndHalve(frame.release());
}

} // namespace

int __cdecl MagicEyePreview(EffectContext *context)
{
    // A frame that could not be drawn (no memory for the surface or the blur) answers 0, as
    // every other preview does, rather than success with no picture.
    context->resultImage = RenderMagicEyeFrame(ReadMagicEyeLook(context->dialog), kPreviewLevels[0],
                                               kPreviewLevels[1], kPreviewLevels[2]);
    return context->resultImage != nullptr;
}

int __cdecl MagicEyeBuild(EffectContext *context)
{
    const MagicEyeLook look = ReadMagicEyeLook(context->dialog);
    const SoundBuildRequest request = ReadSoundBuildRequest(context->dialog, kSoundIds);
    // Frames that could never all be held are refused before anything is drawn.
    const EyeLayout layout = LayOutEyes(look);
    if (!FramesFitInMemory(request.frames, layout.width / 2, layout.height / 2))
        return 0;
    const EyeFrames eyes(look);
    return BuildSoundFrames(context, request, 0, [&eyes] {
        // Eyes that touch are drawn into every frame as they come.
        const auto worker = eyes.separate() ? std::make_shared<EyeFrames::Worker>(eyes) : nullptr;
        return SoundFrameRenderer([&eyes, worker](const SoundAnalysis &analysis, int i) {
            const int levels[3] = {analysis.left[i], analysis.right[i], analysis.combined[i]};
            if (!worker)
                return eyes.RenderPlain(levels);
            return eyes ? worker->Render(levels) : nullptr;
        });
    });
}
