/*
 * Draws altimeter frames at artwork size on one surface and reduces them. The constructor lays the
 * panel colour, the pressure drum and the face once, and keeps the result as the surface's image.
 * Each Render copies that image back, draws the hands and hub, lays the panel colour outside the
 * silhouette and shrinks the frame. A build gives each renderer its own AltimeterFrames, made from
 * the first one's look and artwork, because Render redraws the surface.
 */
#include "effects/altimeter.h"

#include "config/settings.h"
#include "effects/effect_frames.h"
#include "effects/gauge_curve.h"
#include "foundation/gdi_guards.h"
#include "imaging/colour_helpers.h"
#include "instruments/artwork_drawing.h"
#include "instruments/artwork_record.h"
#include "instruments/instrument_text.h"
#include "instruments/mask_blend.h"
#include "instruments/needle.h"
#include "resources/page_ids.h"
#include "resources/resource_ids.h"
#include "ui/page_values.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{

// The face's size, the hands' centre and the pressure window, in artwork pixels.
constexpr int kFaceSize = 768;
constexpr POINT kCentre = {384, 384};
constexpr RECT kWindow = {570, 289, 750, 469};
constexpr int kFullScaleFeet = 25000;
constexpr int kKeyColour = RGB(127, 127, 127); // where the face lets the window show
constexpr int kDark = RGB(16, 16, 16), kHubRim = RGB(200, 200, 200);
constexpr int kPressureFontHeight = 40;

// Each hand drawn upright: a blade in the hand's colour and a dark tail over the centre.
struct HandShape {
    POINT blade[6], tail[6];
};
const HandShape kTenThousandsHand = {
    {{384, 260}, {399, 275}, {399, 384}, {369, 384}, {369, 275}, {384, 260}},
    {{384, 460}, {399, 450}, {399, 384}, {369, 384}, {369, 450}, {384, 460}}};
const HandShape kThousandsHand = {
    {{384, 200}, {409, 240}, {394, 384}, {374, 384}, {359, 240}, {384, 200}},
    {{384, 485}, {419, 475}, {399, 384}, {369, 384}, {349, 475}, {384, 485}}};
const HandShape kHundredsHand = {
    {{384, 70}, {399, 110}, {399, 384}, {369, 384}, {369, 110}, {384, 70}},
    {{384, 512}, {399, 497}, {399, 354}, {369, 354}, {369, 497}, {384, 512}}};

// Both coordinates move by the same amount because the padding is added on every side.
std::vector<POINT> Offset(const POINT (&points)[6], int by)
{
    std::vector<POINT> moved;
    for (POINT point : points)
        moved.push_back({point.x + by, point.y + by});
    return moved;
}

void FillPolygon(HDC dc, const std::vector<POINT> &points)
{
    Polygon(dc, points.data(), static_cast<int>(points.size()));
}

} // namespace

AltimeterLook ReadAltimeterLook(HWND dialog)
{
    return {ReadSwatchColour(dialog, kAltimeterPanelColour),
            ReadSwatchColour(dialog, kAltimeterHundredFeetColour),
            ReadSwatchColour(dialog, kAltimeterThousandFeetColour),
            ReadSwatchColour(dialog, kAltimeterTenThousandFeetColour),
            ReadSpinValue(dialog, kAltimeterSize),
            ReadSpinValue(dialog, kAltimeterPad),
            ReadCheck(dialog, kAltimeterUsePaddingCheck) != 0,
            settings::AdvancedAltimeterBarometricPressure};
}

int AltimeterFeet(double reading)
{
    // Truncates: a reading of 0.5 gives 12500 feet.
    return static_cast<int>(reading * kFullScaleFeet);
}

AltimeterHandAngles AltimeterAngles(int feet)
{
    // The ten-thousands hand turns once per 100000 feet, the thousands hand once per 10000 and the
    // hundreds hand once per 1000. At 12500 feet this gives 45, 90 and 180 degrees. At full scale
    // the ten-thousands hand reaches only 90.
    return {static_cast<int>(0.1 * feet * 0.0001 * 360),
            static_cast<int>(feet % 10000 * 0.0001 * 360),
            static_cast<int>(feet % 1000 * 0.001 * 360)};
}

PressureTexts AltimeterPressureTexts(int tenths)
{
    // With 299 tenths the texts are centre "  29.9", above " 29.8" and below " 30.0"; the centre
    // has one more leading space.
    const double pressure = tenths * 0.1;
    char centre[32], above[32], below[32];
    std::snprintf(centre, sizeof centre, "  %02.1f", pressure);
    std::snprintf(above, sizeof above, " %02.1f", pressure - 0.1);
    std::snprintf(below, sizeof below, " %02.1f", pressure + 0.1);
    return {centre, above, below};
}

// Relies on this declaration order: padding_ uses reduction_, and the surface's size uses
// padding_. Integer division gives a reduction of 4 for size 192 and 7 for size 100. The padding
// is in artwork pixels, so it shrinks back to about pad pixels.
AltimeterFrames::AltimeterFrames(const AltimeterLook &look, const AltimeterArtwork &artwork)
    : look_(look), artwork_(artwork), reduction_(kFaceSize / std::max(look.size, 1)),
      padding_(look.usePadding ? look.pad * reduction_ : 0),
      surface_(kFaceSize + 2 * padding_, kFaceSize + 2 * padding_)
{
    // A surface that cannot be had leaves the object false, and Render then returns null.
    if (!surface_)
        return;
    HDC dc = surface_.dc();
    FillSurface(surface_, look.panel);

    // The pressure drum: the setting and its neighbours on the drum's curve, seen through
    // the window.
    RECT window = kWindow;
    OffsetRect(&window, padding_, padding_);
    {
        GdiObject<HBRUSH> drum(CreateSolidBrush(kDark));
        FillRect(dc, &window, drum.get());
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    const PressureTexts texts = AltimeterPressureTexts(look.pressure);
    // The neighbours are tilted opposite ways and moved 30 pixels up and down to suggest the
    // drum's curve.
    const struct {
        const std::string &text;
        int escapement, dx, dy;
    } lines[] = {{texts.centre, 0, 2, 0}, {texts.above, 70, 5, -30}, {texts.below, -70, 9, 30}};
    for (const auto &line : lines) {
        const GdiObject<HFONT> font =
            CreateInstrumentFont(kPressureFontHeight, FW_BOLD, line.escapement);
        RECT box = window;
        OffsetRect(&box, line.dx, line.dy);
        DrawInstrumentText(dc, font.get(), line.text.c_str(), box, DT_LEFT);
    }
    // Pending GDI drawing must reach the section before its bits are copied out. The face is then
    // laid over everything except the key colour, where the drum shows through, and the result
    // goes back onto the section.
    GdiFlush();
    surface_.CopySectionToImage();
    CopyArtworkExceptKey(surface_.pixels(), padding_, artwork.face, kKeyColour);
    surface_.CopyImageToSection();
}

void AltimeterFrames::DrawHands(int feet) const
{
    HDC dc = surface_.dc();
    const POINT centre = {kCentre.x + padding_, kCentre.y + padding_};
    const AltimeterHandAngles angles = AltimeterAngles(feet);
    const struct {
        const HandShape &shape;
        int angle, colour;
    } hands[] = {{kTenThousandsHand, angles.tenThousands, look_.tenThousands},
                 {kThousandsHand, angles.thousands, look_.thousands},
                 {kHundredsHand, angles.hundreds, look_.hundreds}};
    GdiObject<HBRUSH> tailBrush(CreateSolidBrush(kDark));
    // The tail brush and pen are shared by all hands. The pen is 2 × reduction wide so it keeps
    // about two pixels after shrinking.
    GdiObject<HPEN> tailPen(CreatePen(PS_INSIDEFRAME, 2 * reduction_, RGB(0, 0, 0)));
    // Hands are drawn ten-thousands, thousands, hundreds, so the hundreds hand lies on top. Each
    // blade has no outline, and its brush is released before the tail is drawn.
    for (const auto &hand : hands) {
        {
            GdiObject<HBRUSH> blade(CreateSolidBrush(hand.colour));
            SelectGuard brush(dc, blade.get()), pen(dc, GetStockObject(NULL_PEN));
            FillPolygon(dc, TurnPolygon(Offset(hand.shape.blade, padding_), centre, hand.angle));
        }
        SelectGuard brush(dc, tailBrush.get()), pen(dc, tailPen.get());
        FillPolygon(dc, TurnPolygon(Offset(hand.shape.tail, padding_), centre, hand.angle));
    }
}

// Twelve discs one inside the other, from the light rim to the dark middle.
void AltimeterFrames::DrawHub() const
{
    HDC dc = surface_.dc();
    SelectGuard pen(dc, GetStockObject(NULL_PEN));
    // Each disc is centred on 384 and is one pixel smaller on each side than the one it covers.
    // The weights run from 0 to 233.
    for (int k = 0; k < 12; k++) {
        const int weight = static_cast<int>(k / 12.0 * 255);
        GdiObject<HBRUSH> shade(CreateSolidBrush(BlendColours(kDark, kHubRim, weight)));
        SelectGuard brush(dc, shade.get());
        const int outer = 348 + k + padding_, inner = 420 - k + padding_;
        Ellipse(dc, outer, outer, inner, inner);
    }
}

HGLOBAL AltimeterFrames::Render(int feet)
{
    if (!surface_)
        return nullptr;
    // This restore is needed because the previous frame's hands are still on the section.
    surface_.CopyImageToSection(); // the face without its hands
    DrawHands(feet);
    DrawHub();
    // Outside the instrument's silhouette the panel shows.
    return FinishFrame(surface_, 100 / reduction_, [this](PackedImage *image) {
        BlendThroughMap(image, padding_, artwork_.silhouette, MapSense::kWhiteTakesColour,
                        look_.panel);
    });
}

namespace
{

// Loads the artwork and lays out the frames of the page's look for one handler call.
template <typename Use> int WithAltimeterFrames(EffectContext *context, Use use)
{
    // The artwork stays locked while use runs, so the frames' artwork pointers hold for the whole
    // call.
    ArtworkRecord<AltimeterArtwork> artwork(context, IDR_ALTIMETER_FACE,
                                            IDR_ALTIMETER_SILHOUETTE);
    if (!artwork)
        return 0;
    AltimeterFrames frames(ReadAltimeterLook(context->dialog), artwork.get());
    return frames ? use(frames) : 0;
}

} // namespace

int __cdecl AltimeterPreview(EffectContext *context)
{
    return WithAltimeterFrames(context, [context](AltimeterFrames &frames) {
        context->resultImage = frames.Render(settings::AdvancedAltimeterSampleAltitude);
        return context->resultImage != nullptr;
    });
}

int __cdecl AltimeterBuild(EffectContext *context)
{
    return WithAltimeterFrames(context, [context](const AltimeterFrames &first) {
        return BuildGaugeFrames(context, kAltimeterAltitudePoints, kAltimeterFrames, [&first] {
            // Each renderer owns its frames through a shared_ptr that lives as long as the
            // renderer. first only lends its look and artwork, which stay valid while the
            // ArtworkRecord in WithAltimeterFrames is alive.
            const auto frames = std::make_shared<AltimeterFrames>(first.look(), first.artwork());
            return GaugeFrameRenderer(
                [frames](double reading) { return frames->Render(AltimeterFeet(reading)); });
        });
    });
}
