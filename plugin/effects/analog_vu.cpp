/*
 * Draws a rectangular or round VU meter, alone or as a stereo pair. VuMeterFrames lays the faces
 * once on an artwork-size surface and keeps them as its image. Each Render restores that image,
 * draws one needle per meter at its source channel's level, applies the overlay layers and shrinks
 * the frame. For rectangular meters with padding or a pair, it also repaints the padding through a
 * mask. The preview uses fixed levels; a build gives each worker its own VuMeterFrames fed by the
 * sound analysis, frame by frame.
 */
#include "effects/analog_vu.h"

#include "effects/effect_frames.h"
#include "effects/led_meter.h"
#include "effects/sound_frames.h"
#include "imaging/image_operations.h"
#include "imaging/resize_image.h"
#include "instruments/artwork_drawing.h"
#include "instruments/artwork_record.h"
#include "instruments/mask_blend.h"
#include "resources/page_ids.h"
#include "resources/resource_ids.h"
#include "ui/page_values.h"

#include <algorithm>
#include <memory>

namespace
{

// A meter's controls and artwork.
struct VuPage {
    UINT background, channels, size, padding, fullScale, usePadding;
    SoundPageIds sound;
    // These are two layer resources whose roles differ by kind, as Compose shows.
    int face, layer1, layer2;
};
const VuPage kRectangularPage = {
    kRectangularVuBackgroundColour, kRectangularVuChannels, kRectangularVuSize,
    kRectangularVuPadding, kRectangularVuFullScaleCheck, kRectangularVuUsePaddingCheck,
    {kRectangularVuSound, kRectangularVuFrames, kRectangularVuNormalizeCheck,
     kRectangularVuMatchTimeCheck},
    IDR_VU_RECTANGULAR_FACE, IDR_VU_RECTANGULAR_OVERLAY, IDR_VU_RECTANGULAR_OVERLAY_WEIGHT};
const VuPage kRoundPage = {
    kRoundVuBackgroundColour, kRoundVuChannels, kRoundVuSize, kRoundVuPadding,
    kRoundVuFullScaleCheck, kRoundVuUsePaddingCheck,
    {kRoundVuSound, kRoundVuFrames, kRoundVuNormalizeCheck, kRoundVuMatchTimeCheck},
    IDR_VU_ROUND_FACE, IDR_VU_ROUND_SHADING, IDR_VU_ROUND_BACKGROUND_WEIGHT};

const VuPage &PageOf(VuMeterKind kind)
{
    return kind == VuMeterKind::kRectangular ? kRectangularPage : kRoundPage;
}

// A meter's box, the row of its face the box starts at, and its needle at rest, in artwork
// pixels from the box's top-left corner.
struct VuGeometry {
    int width, height, faceTop;
    POINT pivot, tip;
};
// faceTop: the rectangular meter's box starts 32 rows into its face artwork.
constexpr VuGeometry kRectangularMeter = {512, 400, 32, {256, 334}, {64, 138}};
constexpr VuGeometry kRoundMeter = {576, 576, 0, {280, 406}, {88, 208}};

const VuGeometry &GeometryOf(VuMeterKind kind)
{
    return kind == VuMeterKind::kRectangular ? kRectangularMeter : kRoundMeter;
}

// Pixels of the mask's reduction whose luminance reaches this count as meter.
constexpr int kMaskThreshold = 196;
// The preview's stand-in levels: left, right, combined.
constexpr int kPreviewLevels[3] = {128, 192, 160};

POINT Shifted(POINT point, POINT by)
{
    return {point.x + by.x, point.y + by.y};
}

// The reduced picture of where the meters are: white boxes on black, thresholded after the
// reduction so that the padding keeps the exact background colour.
HGLOBAL MeterMask(int width, int height, const std::vector<RECT> &boxes, int percent)
{
    ScopedRenderSurface surface(width, height);
    if (!surface)
        return nullptr;
    FillSurface(surface, RGB(0, 0, 0));
    for (const RECT &box : boxes)
        FillRect(surface.dc(), &box, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // Shrinking blends the boxes' edges into greys, so thresholding at kMaskThreshold makes each
    // pixel wholly meter or wholly background.
    GlobalBlock reduced(ShrinkFrame(surface.TakeImage(), percent));
    return reduced ? ThresholdToMask(reduced.get(), kMaskThreshold) : nullptr;
}

// Loads the meter's artwork and lays out the frames of the page's look for one handler call.
template <typename Use> int WithMeterFrames(EffectContext *context, VuMeterKind kind, Use use)
{
    const VuPage &page = PageOf(kind);
    ArtworkRecord<VuMeterArtwork> artwork(context, page.face, page.layer1, page.layer2);
    if (!artwork)
        return 0;
    VuMeterFrames frames(kind, ReadVuMeterLook(context->dialog, kind), artwork.get());
    return frames ? use(frames) : 0;
}

int Preview(EffectContext *context, VuMeterKind kind)
{
    return WithMeterFrames(context, kind, [context](VuMeterFrames &frames) {
        context->resultImage =
            frames.Render(kPreviewLevels[0], kPreviewLevels[1], kPreviewLevels[2]);
        return context->resultImage != nullptr;
    });
}

// Each worker draws on meters of its own, laid out like the first.
int Build(EffectContext *context, VuMeterKind kind)
{
    // The look is read once and captured by reference. Every worker shares it, and it outlives
    // them because BuildSoundFrames runs inside this call.
    const VuMeterLook look = ReadVuMeterLook(context->dialog, kind);
    return WithMeterFrames(context, kind, [context, kind, &look](VuMeterFrames &first) {
        const VuMeterArtwork &artwork = first.artwork();
        return BuildSoundFrames(
            context, ReadSoundBuildRequest(context->dialog, PageOf(kind).sound), 0,
            [kind, &look, &artwork] {
                // Each worker needs its own VuMeterFrames because Render redraws its surface. The
                // shared_ptr keeps it alive as long as the renderer.
                const auto frames = std::make_shared<VuMeterFrames>(kind, look, artwork);
                return SoundFrameRenderer([frames](const SoundAnalysis &analysis, int i) {
                    return frames->Render(analysis.left[i], analysis.right[i],
                                          analysis.combined[i]);
                });
            });
    });
}

} // namespace

VuMeterLook ReadVuMeterLook(HWND dialog, VuMeterKind kind)
{
    const VuPage &page = PageOf(kind);
    return {ReadSwatchColour(dialog, page.background),
            ReadChoice(dialog, page.channels, kStereo, kRightOnly),
            ReadSpinValue(dialog, page.size),
            ReadSpinValue(dialog, page.padding),
            ReadCheck(dialog, page.fullScale) != 0,
            ReadCheck(dialog, page.usePadding) != 0};
}

// Levels 0..255 span 90 degrees at full scale, else 60.48. Level 255 gives 90 or 60, and level 128
// at full scale gives 45.
int VuNeedleAngle(int level, bool fullScale)
{
    const double range = fullScale ? 0.25 * 360 : 0.168 * 360;
    return static_cast<int>(level * (1.0 / 255) * range);
}

VuMeterFrames::VuMeterFrames(VuMeterKind kind, const VuMeterLook &look,
                             const VuMeterArtwork &artwork)
    : kind_(kind), look_(look), artwork_(artwork)
{
    const VuGeometry &meter = GeometryOf(kind);
    // The reduction is at least 1, so a size above the meter's height draws at full size. For
    // example, height 400 at size 100 gives 4.
    reduction_ = std::max(meter.height / std::max(look.size, 1), 1);
    const int pad = look.usePadding ? look.padding * reduction_ : 0;
    const int gap = look.padding * reduction_; // between a stereo pair, padding or not
    const bool stereo = look.channels == kStereo;
    // These are indices into the levels left, right and combined. Stereo feeds the left meter, the
    // mono choice feeds the combined level, and Left and Right feed their own. The clamp keeps any
    // other choice inside the table.
    const int sources[4] = {0, 2, 0, 1}; // by Channels: Stereo's left, Monoral, Left, Right
    meters_.push_back({{pad, pad}, sources[std::clamp(look.channels, 0, 3)]});
    if (stereo)
        meters_.push_back({{pad + meter.width + gap, pad}, 1});
    // The needle is laid out for the first meter, and Render shifts it for each meter. Its pivot
    // and tail both start at the pivot.
    needle_ = {Shifted(meter.pivot, meters_[0].box), Shifted(meter.tip, meters_[0].box),
               Shifted(meter.pivot, meters_[0].box), reduction_};

    // For a rectangular pair with padding 8 and reduction 4, pad and gap are both 32. The surface
    // is 2 × 512 + 32 + 64 = 1120 by 464, shrunk to 25%.
    const int width = (stereo ? 2 * meter.width + gap : meter.width) + 2 * pad;
    const int height = meter.height + 2 * pad;
    surface_ = ScopedRenderSurface(width, height);
    if (!surface_)
        return;
    FillSurface(surface_, look.background);
    std::vector<RECT> boxes;
    for (const Meter &m : meters_) {
        DrawArtworkRows(surface_.dc(), artwork.face, m.box.x, m.box.y, meter.faceTop,
                        meter.height);
        boxes.push_back({m.box.x, m.box.y, m.box.x + meter.width, m.box.y + meter.height});
    }
    GdiFlush();
    surface_.CopySectionToImage();
    // Only rectangular meters with padding or a gap get a mask; round meters get their background
    // from their second layer in Compose. A failed mask makes the object false instead of
    // producing frames with wrong padding.
    if (kind == VuMeterKind::kRectangular && (stereo || look.usePadding)) {
        mask_.reset(MeterMask(width, height, boxes, 100 / reduction_));
        maskFailed_ = !mask_;
    }
}

VuMeterFrames::operator bool() const
{
    return surface_ && !maskFailed_;
}

void VuMeterFrames::Compose(PackedImage *image) const
{
    // Rectangular layers go on after the needles so they cover them. Round meters are shaded
    // first, then the background is blended in outside the bezel.
    if (kind_ == VuMeterKind::kRectangular) {
        for (const Meter &m : meters_) // the frame and glass over the needle
            OverlayThroughMap(image, m.box, artwork_.layer1, artwork_.layer2);
        return;
    }
    for (const Meter &m : meters_) // the dome's shading, needle included
        ShadeThroughMap(image, m.box, artwork_.layer1);
    for (const Meter &m : meters_) // and the background round the bezel
        BlendThroughMap(image, m.box, artwork_.layer2, MapSense::kWhiteTakesColour,
                        look_.background);
}

HGLOBAL VuMeterFrames::Render(int left, int right, int combined)
{
    if (!*this)
        return nullptr;
    const int levels[3] = {left, right, combined};
    surface_.CopyImageToSection(); // the faces without needles
    for (const Meter &m : meters_) {
        Needle needle = needle_;
        // This is the offset from the first meter, zero for a single meter. The pivot and tail
        // move together.
        const POINT by = {m.box.x - meters_[0].box.x, m.box.y - meters_[0].box.y};
        needle.pivot = needle.tail = Shifted(needle.pivot, by);
        needle.tip = Shifted(needle.tip, by);
        // Each meter reads the level of its own source channel.
        DrawNeedle(surface_.dc(), needle, VuNeedleAngle(levels[m.source], look_.fullScale),
                   RGB(0, 0, 0));
    }
    HGLOBAL frame = FinishFrame(surface_, 100 / reduction_,
                                [this](PackedImage *image) { Compose(image); });
    // The mask was made at the reduced size, so it is applied to the finished frame.
    if (frame && mask_) // padding and gap in the exact background colour
        PaintMaskedColour(frame, mask_.get(), look_.background);
    return frame;
}

// These four handlers bind each page's preview and build to its meter kind.
int __cdecl RectangularVuPreview(EffectContext *context)
{
    return Preview(context, VuMeterKind::kRectangular);
}

int __cdecl RectangularVuBuild(EffectContext *context)
{
    return Build(context, VuMeterKind::kRectangular);
}

int __cdecl RoundVuPreview(EffectContext *context)
{
    return Preview(context, VuMeterKind::kRound);
}

int __cdecl RoundVuBuild(EffectContext *context)
{
    return Build(context, VuMeterKind::kRound);
}
