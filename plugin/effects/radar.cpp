/*
 * Draws radar frames at the graticule artwork's size and reduces each one to the page's size.
 * RadarFrames fixes the geometry, the reduction and the marker font for one look. Each Render
 * fills the panel and screen disc, draws the fading trail into a grey mask, tints the picture with
 * the trace colour through that mask and with the scale colour through the graticule, then draws
 * the markers, lighting each one from the mask under it. The page readers turn the dialog into a
 * look, a marker list and a clamped increment; RadarSweepAngles turns the increment into one turn
 * of angles, one frame each, and a preview renders a single frame at 45 degrees in the sweep's
 * direction.
 */
#include "effects/radar.h"

#include "config/settings.h"
#include "effects/effect_frames.h"
#include "foundation/gdi_guards.h"
#include "imaging/colour_helpers.h"
#include "imaging/render_surface.h"
#include "imaging/rotation.h"
#include "instruments/artwork_record.h"
#include "instruments/instrument_text.h"
#include "instruments/mask_blend.h"
#include "resources/page_ids.h"
#include "resources/resource_ids.h"
#include "ui/marker_list.h"
#include "ui/page_values.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace
{

// Page controls.
constexpr UINT kTraceSwatch = kRadarTraceColour, kScreenSwatch = kRadarScreenColour,
               kScaleSwatch = kRadarScaleColour, kPanelSwatch = kRadarPanelColour,
               kMarkersSwatch = kRadarMarkersColour;
constexpr UINT kSize = kRadarSize, kPadding = kRadarPadding, kTraceAngle = kRadarTraceAngle;
constexpr UINT kIncrement = kRadarIncrement, kMarkerList = kRadarMarkerList;
constexpr UINT kShowMarkersCheck = kRadarShowMarkersCheck,
               kPingMarkersCheck = kRadarPingMarkersCheck;

// The screen in graticule pixels.
constexpr int kArtworkSide = 526;
// The screen disc's radius, the length of each trail line, and the black disc that clears the
// middle where the lines meet.
constexpr int kScreenRadius = 258, kSweepRadius = 226, kBlankedRadius = 55;
// The trail's arc length at the sweep radius for a full turn: 2 pi × 226.
constexpr double kSweepCircumference = 1419.9998794225864;
// Markers are 12-pixel squares; a label stands 14 pixels right of its marker, or 16 plus the
// text's width left of it, and 2 above it when placed above.
constexpr int kMarkerHalf = 6, kLabelGapRight = 14, kLabelGapLeft = 16, kLabelGapAbove = 2;
constexpr int kPreviewAngle = 45;
// The increment is held to ±60 degrees a frame, so a turn has at least six frames.
constexpr int kLargestIncrement = 60;
// The marker font's bounds in the Advanced settings; the configuration file may say anything.
constexpr int kSmallestFont = 4, kLargestFont = 96;
// Offsets from a hand-edited list may be anything: far beyond the screen is as good as any
// distance off it, and keeps the position within integers.
constexpr int kFarthestOffset = 10000;

void Disc(HDC dc, int c, int radius, int colour)
{
    GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
    SelectGuard fill(dc, brush.get());
    SelectGuard noOutline(dc, GetStockObject(NULL_PEN));
    Ellipse(dc, c - radius, c - radius, c + radius, c + radius);
}

// The frames of one look: the geometry, the markers' font and the artwork are the same for
// every angle.
class RadarFrames
{
public:
    // clockwise_ follows the increment's sign, and markers_ is held by reference, so the caller's
    // list must outlive these frames. reduction_ is the whole factor from the artwork to the
    // page's size, and padding scales with it: for Size 263 and Padding 10 the factor is 2,
    // padding_ is 20, side_ 566 and centre_ 283, and halving gives 283 = 263 + 2 × 10.
    RadarFrames(const RadarLook &look, const RadarArtwork &artwork,
                const std::vector<RadarMarker> &markers, int increment)
        : look_(look), artwork_(artwork), markers_(markers), clockwise_(increment >= 1),
          reduction_(kArtworkSide / std::max(look.size, 1)), padding_(look.padding * reduction_),
          side_(kArtworkSide + 2 * padding_), centre_(side_ / 2),
          font_(CreateInstrumentFont(
              std::clamp<int>(settings::AdvancedRadarMarkerFontSize, kSmallestFont, kLargestFont),
              FW_BOLD))
    {
    }

    HGLOBAL Render(int angle)
    {
        ScopedRenderSurface picture(side_, side_), mask(side_, side_);
        if (!picture || !mask)
            return nullptr;
        // The panel and screen disc go straight onto the section; the trail is drawn on the mask,
        // which serves only as a weight map.
        FillSurface(picture, look_.panel);
        Disc(picture.dc(), centre_, kScreenRadius, look_.screen);
        DrawTrail(mask, angle);
        // Both surfaces' drawing is copied into their images before the blends, which work on
        // image pixels.
        picture.CopySectionToImage();
        mask.CopySectionToImage();
        BlendThroughMap(picture.pixels(), 0, mask.pixels(), MapSense::kWhiteTakesColour,
                        look_.trace);
        // The graticule is laid at padding_, so its centre meets centre_; its black lines take the
        // scale colour over the trail.
        BlendThroughMap(picture.pixels(), padding_, artwork_.graticule, MapSense::kBlackTakesColour,
                        look_.scale);
        // Back into the section so the markers are drawn on top with GDI; the mask's image still
        // holds the trail for pinging.
        picture.CopyImageToSection();
        if (look_.showMarkers)
            for (const RadarMarker &marker : markers_)
                DrawMarker(picture.dc(), mask.pixels(), marker);
        // 100 / reduction_ is the percentage that returns to the page's size: 50 for a factor of
        // 2, 20 for 5.
        return ShrinkFrame(picture.TakeImage(), 100 / reduction_);
    }

private:
    // Lines from the centre to the sweep radius, brightest at the sweep angle and fading to
    // black the trace angle behind it, one a pixel of the arc at the sweep radius.
    void DrawTrail(const ScopedRenderSurface &mask, int angle) const
    {
        HDC dc = mask.dc();
        FillSurface(mask, 0);
        const int trace = look_.traceAngle;
        // One line per pixel of trail arc at the sweep radius: a trace angle of 90 gives 354
        // lines, and 0 gives none, leaving the mask black.
        const int lines = static_cast<int>(trace / 360.0 * kSweepCircumference);
        for (int i = 0; i < lines; i++) {
            const double q = static_cast<double>(i) / lines;
            const int fade = static_cast<int>(q * 255);
            // Clockwise, the lines run from trace degrees behind the sweep up to it with grey
            // rising from 0; counter-clockwise, they run from the sweep onwards with grey falling
            // from 255. Either way the sweep angle is brightest. For angle 45 and trace 90,
            // clockwise lines span -45 to just under 45.
            const double lineAngle = clockwise_ ? (angle - trace) + trace * q : angle + trace * q;
            const int grey = clockwise_ ? fade : 255 - fade;
            // Each line's end starts straight above the centre at the sweep radius and is rotated
            // about it; the lines are 2 × reduction_ wide, about two pixels after the reduction.
            int x = centre_, y = centre_ - kSweepRadius;
            RotatePoint(&x, &y, centre_, centre_, lineAngle);
            ScopedPen pen(dc, RGB(grey, grey, grey), 2 * reduction_);
            MoveToEx(dc, centre_, centre_, nullptr);
            LineTo(dc, x, y);
        }
        Disc(dc, centre_, kBlankedRadius, 0);
    }

    // The marker's square lights up with the trail under it; its label points towards the
    // centre.
    void DrawMarker(HDC dc, const PackedImage *mask, const RadarMarker &marker) const
    {
        // The offset is a percentage of the sweep radius: 50 puts the marker 113 pixels from the
        // centre before it is rotated by its bearing.
        const int offset = std::clamp(marker.offset, -kFarthestOffset, kFarthestOffset);
        int x = centre_, y = centre_ - static_cast<int>(offset * 0.01 * kSweepRadius);
        RotatePoint(&x, &y, centre_, centre_, marker.rotation);
        int colour = look_.markers;
        // Pinging reads the mask under the marker's centre only when that point lies inside the
        // image. The mask is grey, so its low byte is the trail's brightness there and serves as
        // the blend weight between the scale and marker colours.
        if (look_.pingMarkers && x >= 0 && y >= 0 && x < side_ && y < side_)
            colour = BlendColours(look_.scale, look_.markers, GetImagePixel(mask, x, y) & 0xFF);
        GdiObject<HBRUSH> square(CreateSolidBrush(colour));
        const RECT box = {x - kMarkerHalf, y - kMarkerHalf, x + kMarkerHalf, y + kMarkerHalf};
        FillRect(dc, &box, square.get());
        if (!marker.name.empty())
            DrawLabel(dc, marker.name.c_str(), x, y);
    }

    void DrawLabel(HDC dc, const char *name, int x, int y) const
    {
        const SIZE text = MeasureText(dc, font_.get(), name);
        // The label sits on the marker's side nearer the centre: left of a marker that is right of
        // centre, above one that is below it.
        const int left = x > centre_ ? x - (text.cx + kLabelGapLeft) : x + kLabelGapRight;
        const int top = y > centre_ ? y - (text.cy + kLabelGapAbove) : y;
        // The box pads the text by 4 pixels across and 1 down; it is framed in the marker colour
        // with a reduction_-wide pen and filled with the screen colour.
        const RECT box = {left - 4, top - 1, left + text.cx + 4, top + text.cy + 1};
        {
            GdiObject<HPEN> frame(CreatePen(PS_INSIDEFRAME, reduction_, look_.markers));
            GdiObject<HBRUSH> fill(CreateSolidBrush(look_.screen));
            SelectGuard framed(dc, frame.get());
            SelectGuard filled(dc, fill.get());
            Rectangle(dc, box.left, box.top, box.right, box.bottom);
        }
        // A transparent background keeps the text from painting over the filled box.
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, look_.markers);
        DrawInstrumentText(dc, font_.get(), name, box, DT_CENTER);
    }

    RadarLook look_;
    RadarArtwork artwork_;
    const std::vector<RadarMarker> &markers_;
    bool clockwise_;
    int reduction_, padding_, side_, centre_;
    GdiObject<HFONT> font_;
};

} // namespace

RadarLook ReadRadarLook(HWND dialog)
{
    return {ReadSwatchColour(dialog, kTraceSwatch),    ReadSwatchColour(dialog, kScreenSwatch),
            ReadSwatchColour(dialog, kScaleSwatch),    ReadSwatchColour(dialog, kPanelSwatch),
            ReadSwatchColour(dialog, kMarkersSwatch),  ReadSpinValue(dialog, kSize),
            ReadSpinValue(dialog, kPadding),           ReadSpinValue(dialog, kTraceAngle),
            ReadCheck(dialog, kShowMarkersCheck) != 0, ReadCheck(dialog, kPingMarkersCheck) != 0};
}

std::vector<RadarMarker> ReadRadarMarkers(HWND dialog)
{
    std::vector<RadarMarker> markers;
    HWND list = GetDlgItem(dialog, kMarkerList);
    // A missing list control counts as an empty list.
    const int count = list ? static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)) : 0;
    for (int i = 0; i < count; i++) {
        const std::string text = MarkerListItem(list, i);
        if (text.empty())
            continue;
        // An item without both numbers has no place on the screen.
        const MarkerItem item = ParseMarkerItem(text.c_str());
        if (item.numbers == 2)
            markers.push_back({item.name, item.rotation, item.offset});
    }
    return markers;
}

int ReadRadarIncrement(HWND dialog)
{
    char text[16] = "";
    GetDlgItemTextA(dialog, kIncrement, text, sizeof text);
    // Text that is not a number parses as 0 and, like an explicit 0, becomes 1; -5 stays -5 and
    // 200 becomes 60.
    const int increment = static_cast<int>(std::strtol(text, nullptr, 10));
    if (increment == 0)
        return 1;
    return std::clamp(increment, -kLargestIncrement, kLargestIncrement);
}

std::vector<int> RadarSweepAngles(int increment)
{
    std::vector<int> angles;
    const int step = std::abs(increment);
    // For increment 7 the angles are 0, 7 ... 357, 52 frames; for -60 they are 0, -60 ... -300,
    // six frames.
    for (int turned = 0; turned <= 359; turned += step)
        angles.push_back(increment >= 1 ? turned : -turned);
    return angles;
}

HGLOBAL RenderRadarFrame(const RadarLook &look, const RadarArtwork &artwork,
                         const std::vector<RadarMarker> &markers, int increment, int angle)
{
    return RadarFrames(look, artwork, markers, increment).Render(angle);
}

int BuildRadarFrames(EffectContext *context, const RadarLook &look, const RadarArtwork &artwork,
                     const std::vector<RadarMarker> &markers, int increment, int delay)
{
    // Progress tells the sweep's angle in a whole turn.
    const std::vector<int> angles = RadarSweepAngles(increment);
    // Progress is the angle's size out of 360, so a counter-clockwise build reports like a
    // clockwise one.
    FrameRun run = {static_cast<int>(angles.size()), delay};
    run.position = [&angles](int i) { return std::abs(angles[i]); };
    run.total = 360;
    return AddEffectFrames(context, run, [&] {
        // Every renderer the factory makes shares one RadarFrames, and with it one font, through
        // the shared pointer; the angles are captured by reference.
        const auto frames = std::make_shared<RadarFrames>(look, artwork, markers, increment);
        return FrameRenderer([frames, &angles](int i) { return frames->Render(angles[i]); });
    });
}

int __cdecl RadarPreview(EffectContext *context)
{
    // Without the graticule nothing can be drawn, so the handler returns 0.
    ArtworkRecord<RadarArtwork> artwork(context, IDR_RADAR_GRATICULE);
    if (!artwork)
        return 0;
    HWND dialog = context->dialog;
    const int increment = ReadRadarIncrement(dialog);
    context->resultImage =
        RenderRadarFrame(ReadRadarLook(dialog), artwork.get(), ReadRadarMarkers(dialog), increment,
                         increment >= 1 ? kPreviewAngle : -kPreviewAngle);
    return context->resultImage != nullptr;
}

int __cdecl RadarBuild(EffectContext *context)
{
    ArtworkRecord<RadarArtwork> artwork(context, IDR_RADAR_GRATICULE);
    if (!artwork)
        return 0;
    HWND dialog = context->dialog;
    return BuildRadarFrames(context, ReadRadarLook(dialog), artwork.get(), ReadRadarMarkers(dialog),
                            ReadRadarIncrement(dialog), ReadSpinValue(dialog, IDC_DELAY));
}
