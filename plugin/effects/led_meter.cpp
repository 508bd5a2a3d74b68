/*
 * Builds the LED bar-graph meter. The page's colours, sizes and switches are read into a look, and
 * an LedPanel turns them into metrics, doubled under antialiasing. A layout function places the
 * columns, scale numbers and channel letters, and Render gives one frame per set of column levels.
 * The panel must be constructed and then given its layout with SetLayout before Render, which
 * returns null until SetLayout has succeeded. For animations SetLayout draws an all-unlit and an
 * all-lit panel once, and each frame copies the unlit one and then each column's lit span; for a
 * single frame the whole panel is drawn on every call.
 */
#include "effects/led_meter.h"

#include "config/settings.h"
#include "effects/effect_frames.h"
#include "foundation/global_block.h"
#include "imaging/colour_helpers.h"
#include "imaging/resize_image.h"
#include "instruments/bevel.h"
#include "instruments/panel_texture.h"
#include "resources/resource_ids.h"
#include "ui/page_values.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

namespace
{

// Page controls, counted from the page's "Low volume:" swatch.
enum LedControl : UINT {
    kLowSwatch = 0,
    kMediumSwatch = 2,
    kHighSwatch = 4,
    kBackgroundSwatch = 6,
    kTextSwatch = 8,
    kLedWidth = 12,
    kLedDepth = 14,
    kLeds = 18,
    kChannels = 20,
    kDarkCheck = 22,
    kRetroCheck = 23,
    kIncandescentCheck = 24,
    kEtchedCheck = 25,
    kScaleCheck = 27,
    kEtchSize = 28,
    kPadSize = 30,
    kLabelsCheck = 32,
};

constexpr int kSmallestScale = 16; // LEDs a column needs to carry a scale
// The smallest LED depth, in page units before doubling, at which a horizontal meter shows channel
// letters.
constexpr int kSmallestLetterDepth = 6;

// The surface's picture reduced by half, on a surface of its own; empty when memory fails.
ScopedRenderSurface HalveSurface(const ScopedRenderSurface &full)
{
    // Halves both width and height; if the resized image cannot be locked, an empty surface is
    // returned.
    GlobalBlock reduced(ResizeImage(full.image(), 50, 50));
    GlobalLockGuard<PackedImage> image(reduced.get());
    if (!image)
        return {};
    ScopedRenderSurface half(image->biWidth, image->biHeight);
    if (half) {
        // Copies the whole pixel block, rows padded to the 24-bit stride, and then pushes it into
        // the section so the surface's DC draws it.
        std::memcpy(ImagePixels(half.pixels()), ImagePixels(image.get()),
                    ImageStride(image->biWidth, 24) * image->biHeight);
        half.CopyImageToSection();
    }
    return half;
}

} // namespace

const int kScaleNumbers[5] = {0, 4, 12, 24, 48};

LedLook ReadLedLook(HWND dialog, UINT firstId)
{
    LedLook look;
    look.low = ReadSwatchColour(dialog, firstId + kLowSwatch);
    look.medium = ReadSwatchColour(dialog, firstId + kMediumSwatch);
    look.high = ReadSwatchColour(dialog, firstId + kHighSwatch);
    look.background = ReadSwatchColour(dialog, firstId + kBackgroundSwatch);
    look.text = ReadSwatchColour(dialog, firstId + kTextSwatch);
    look.channels = ReadChoice(dialog, firstId + kChannels, kStereo, kRightOnly);
    look.ledWidth = ReadSpinValue(dialog, firstId + kLedWidth);
    look.ledDepth = ReadSpinValue(dialog, firstId + kLedDepth);
    look.leds = ReadSpinValue(dialog, firstId + kLeds);
    look.etchSize = ReadSpinValue(dialog, firstId + kEtchSize);
    look.padSize = ReadSpinValue(dialog, firstId + kPadSize);
    look.dark = ReadCheck(dialog, firstId + kDarkCheck) != 0;
    look.retro = ReadCheck(dialog, firstId + kRetroCheck) != 0;
    look.incandescent = ReadCheck(dialog, firstId + kIncandescentCheck) != 0;
    look.etched = ReadCheck(dialog, firstId + kEtchedCheck) != 0;
    look.scale = ReadCheck(dialog, firstId + kScaleCheck) != 0;
    look.labels = ReadCheck(dialog, firstId + kLabelsCheck) != 0;
    // The antialias switch is a shared dialog control, not one offset from firstId.
    look.antialias = ReadCheck(dialog, IDC_ANTIALIAS) != 0;
    return look;
}

LedPanel::LedPanel(const LedLook &look, MeterOrientation orientation) : look_(look)
{
    LedMetrics &m = metrics_;
    // Under antialiasing every measure is doubled here, and the finished picture is halved, either
    // once in SetLayout or on every frame.
    m.k = look.antialias ? 2 : 1;
    m.width = look.ledWidth * m.k;
    m.depth = look.ledDepth * m.k;
    // At least one LED, so the thresholds in DrawLed and LitLeds never divide by zero.
    m.count = std::max(look.leds, 1);
    m.pad = look.padSize * m.k;
    // An etch of 0 tells DrawPanel to skip the panel's bevel.
    m.etch = look.etched ? look.etchSize * m.k : 0;
    m.gapV = settings::AdvancedDigitalVUInterledVertical * m.k;
    m.gapH = settings::AdvancedDigitalVUInterledHorizontal * m.k;
    m.edgeV = settings::AdvancedDigitalVUEdgePadVertical * m.k;
    m.edgeH = settings::AdvancedDigitalVUEdgePadHorizontal * m.k;
    m.groupGap = settings::AdvancedDigitalVUInterchannelHorizontal * m.k;

    const bool vertical = orientation == MeterOrientation::kVertical;
    const int weight = InstrumentFontWeight();
    fonts_[kScaleFont] = CreateInstrumentFont(vertical ? 4 * m.depth : 3 * m.width, weight);
    fonts_[kLetterFont] = CreateInstrumentFont(vertical ? 4 * m.depth : m.depth, weight);
    const MemoryDC dc;
    // The scale numbers are at most two digits (48 is the largest), so the scale column is two
    // digit widths wide.
    const SIZE digit = MeasureText(dc.get(), fonts_[kScaleFont].get(), "4");
    m.letterWidth = MeasureText(dc.get(), fonts_[kLetterFont].get(), "M").cx;
    m.digitWidth = digit.cx;
    m.scaleWidth = 2 * digit.cx;
    m.textHeight = digit.cy;
    // Tested against the undoubled LED count: fewer than 16 LEDs never carry a scale.
    m.scaleOn = look.scale && look.leds >= kSmallestScale;
    m.labelsOn =
        look.labels && (vertical ? m.digitWidth <= m.width : look.ledDepth >= kSmallestLetterDepth);

    // A black background is replaced by dark grey as the base for the etch's highlight and shadow
    // tones.
    const int background = look.background ? look.background : RGB(32, 32, 32);
    highlight_ = ScaleColour(background, settings::AdvancedDigitalVUEtchHighlight * 0.01);
    shadow_ = ScaleColour(background, settings::AdvancedDigitalVUEtchShadow * 0.01);
}

void LedPanel::SetLayout(LedLayout layout, PanelUse use)
{
    // Every early return below leaves ready_ false, so Render returns null.
    layout_ = std::move(layout);
    if (!fonts_[kScaleFont] || !fonts_[kLetterFont])
        return;
    // Nothing is pre-rendered here: each Render draws the whole panel itself.
    if (use == PanelUse::kOneFrame) {
        oneFrame_ = ready_ = true;
        return;
    }
    std::optional<PanelTexture> retro;
    if (look_.retro && !retro.emplace(look_.background))
        return;
    const PanelTexture *texture = retro ? &*retro : nullptr;
    const size_t columns = layout_.columns.size();
    // A level of 0 exceeds no threshold, and 256 exceeds all of them, since the highest is (count
    // - 1) × 255 / count, below 255. This gives the fully unlit and fully lit panels.
    unlit_ = DrawPanel(std::vector<int>(columns, 0), texture);
    lit_ = DrawPanel(std::vector<int>(columns, 256), texture);
    if (!unlit_ || !lit_)
        return;
    // The pair is halved once only when every column origin, step and LED size is even, so each
    // LED span maps to whole pixels; otherwise Render halves every frame.
    if (look_.antialias && SpansOnEvenPixels()) {
        halfUnlit_ = HalveSurface(unlit_);
        halfLit_ = HalveSurface(lit_);
        halved_ = halfUnlit_ && halfLit_;
    }
    // The frame surface takes the size of the pair it will copy from.
    const ScopedRenderSurface &size = halved_ ? halfUnlit_ : unlit_;
    frame_ = ScopedRenderSurface(size.width(), size.height());
    ready_ = static_cast<bool>(frame_);
}

void LedPanel::DrawTexts(HDC dc, const std::vector<PanelText> &texts) const
{
    for (const PanelText &text : texts)
        DrawInstrumentText(dc, fonts_[text.font].get(), text.text.c_str(), text.box,
                           text.alignment);
}

// Expects the DC brush and the null pen selected.
void LedPanel::DrawLed(HDC dc, const RECT &box, int led, int level) const
{
    const LedMetrics &m = metrics_;
    // For example, with 10 LEDs, LED 3 has threshold 76.5 and lights for levels of 77 or more. The
    // colour zone follows the threshold, that is the LED's position, not the level.
    const double threshold = led * 255.0 / m.count;
    const bool lit = level > threshold;
    if (!lit && !look_.dark)
        return;
    const int zone = threshold < settings::AdvancedDigitalVUYellowRange ? look_.low
                     : threshold < settings::AdvancedDigitalVURedRange  ? look_.medium
                                                                        : look_.high;
    const int dark = ScaleColour(zone, settings::AdvancedDigitalVUDarkFactor * 0.01);
    if (look_.incandescent) {
        // Rings from the background at the rim towards a bright centre.
        const int centre = lit ? ScaleColour(zone, 1.75) : dark;
        // Half the smaller side less one, at least 1. A 12 × 8 LED gives 3 rings with tone 85 and
        // blend weights 0, 85, 170.
        const int rings = std::max(std::min(m.width / 2, m.depth / 2) - 1, 1);
        const int tone = 255 / rings;
        for (int j = 0; j < rings; j++) {
            SetDCBrushColor(dc, BlendColours(centre, look_.background, j * tone));
            Ellipse(dc, box.left + j, box.top + j, box.right - j, box.bottom - j);
        }
        return;
    }
    SetDCBrushColor(dc, lit ? zone : dark);
    PatBlt(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, PATCOPY);
    // Sunk into the panel: lit from the opposite side to the panel's raised frame.
    if (look_.etched && m.width >= 4 * m.k && m.depth >= 4 * m.k)
        DrawBevel(dc, box, m.k, shadow_, highlight_);
}

// The LEDs at their columns' levels (0: none lit, 256: all lit) over the background, scale,
// bevel and labels; the panel keeps its DC for copying from. Empty when no surface can be
// made.
ScopedRenderSurface LedPanel::DrawPanel(const std::vector<int> &levels,
                                        const PanelTexture *retro) const
{
    const LedMetrics &m = metrics_;
    const int width = layout_.width, height = layout_.height;
    ScopedRenderSurface panel(width, height);
    if (!panel)
        return panel;
    HDC dc = panel.dc();
    if (retro)
        retro->Tile(dc, width, height);
    else
        FillSurface(panel, look_.background);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, look_.text);
    DrawTexts(dc, layout_.scale);
    if (m.etch)
        DrawBevel(dc, {0, 0, width, height}, m.etch, highlight_, shadow_);
    DrawTexts(dc, layout_.labels);

    // These selections are what DrawLed requires, and the guards restore the old objects on exit.
    SelectGuard brush(dc, GetStockObject(DC_BRUSH));
    SelectGuard pen(dc, GetStockObject(NULL_PEN));
    // levels is indexed by column, so it must hold one entry per layout column.
    for (int led = 0; led < m.count; led++)
        for (size_t c = 0; c < layout_.columns.size(); c++) {
            const LedColumn &column = layout_.columns[c];
            const int x = column.x + led * column.dx, y = column.y + led * column.dy;
            DrawLed(dc, {x, y, x + m.width, y + m.depth}, led, levels[c]);
        }
    // Copied back so that image() and TakeImage see what was drawn.
    panel.CopySectionToImage();
    return panel;
}

bool LedPanel::SpansOnEvenPixels() const
{
    // ORing all the values sets the low bit if any one of them is odd.
    for (const LedColumn &c : layout_.columns)
        if ((c.x | c.y | c.dx | c.dy | metrics_.width | metrics_.depth) & 1)
            return false;
    return true;
}

int LedPanel::LitLeds(int level) const
{
    int lit = 0;
    // Uses the same test as DrawLed, and the thresholds rise with the index, so the lit LEDs
    // always form a run from LED 0. With 10 LEDs, a level of 100 passes 0, 25.5, 51 and 76.5 but
    // not 102, which gives 4.
    while (lit < metrics_.count && level > lit * 255.0 / metrics_.count)
        lit++;
    return lit;
}

HGLOBAL LedPanel::RenderOneFrame(const int *levels) const
{
    // A single frame rebuilds the texture on each call.
    std::optional<PanelTexture> retro;
    if (look_.retro && !retro.emplace(look_.background))
        return nullptr;
    ScopedRenderSurface panel = DrawPanel(std::vector<int>(levels, levels + layout_.columns.size()),
                                          retro ? &*retro : nullptr);
    if (!panel)
        return nullptr;
    return look_.antialias ? ResizeImage(panel.image(), 50, 50) : panel.TakeImage();
}

HGLOBAL LedPanel::Render(const int *levels) const
{
    if (!ready_)
        return nullptr;
    if (oneFrame_)
        return RenderOneFrame(levels);
    const ScopedRenderSurface &unlit = halved_ ? halfUnlit_ : unlit_;
    const ScopedRenderSurface &lit = halved_ ? halfLit_ : lit_;
    const int shrink = halved_ ? 2 : 1;
    HDC dc = frame_.dc();
    // Start from the all-unlit panel, then copy in the lit part of each column.
    BitBlt(dc, 0, 0, frame_.width(), frame_.height(), unlit.dc(), 0, 0, SRCCOPY);
    for (size_t c = 0; c < layout_.columns.size(); c++) {
        const int count = LitLeds(levels[c]);
        if (!count)
            continue;
        // From LED 0 to the last lit one, whichever way the column runs.
        const LedColumn &column = layout_.columns[c];
        // Columns may step downward or upward: with y 100, dy -20 and 3 lit LEDs, lastY is 60, so
        // the copied span runs from 60 down to 100 plus the LED depth.
        const int lastX = column.x + (count - 1) * column.dx;
        const int lastY = column.y + (count - 1) * column.dy;
        // A halved pair is addressed in doubled units, so the coordinates are halved to match it.
        const int left = std::min(column.x, lastX) / shrink;
        const int top = std::min(column.y, lastY) / shrink;
        const int right = (std::max(column.x, lastX) + metrics_.width) / shrink;
        const int bottom = (std::max(column.y, lastY) + metrics_.depth) / shrink;
        BitBlt(dc, left, top, right - left, bottom - top, lit.dc(), left, top, SRCCOPY);
    }
    frame_.CopySectionToImage();
    // Antialiased but not pre-halved frames are reduced here; otherwise a copy is returned so
    // frame_ can be reused on the next call.
    return look_.antialias && !halved_ ? ResizeImage(frame_.image(), 50, 50)
                                       : DuplicateImage(frame_.image());
}

std::vector<ChannelBar> ChannelBars(int channels)
{
    const ChannelBar left = {0, settings::AdvancedLabelLeft};
    const ChannelBar right = {1, settings::AdvancedLabelRight};
    // Mono and each single side give one bar; any other value gives two.
    switch (channels) {
    case kMonoral:
        return {{2, settings::AdvancedLabelMono}};
    case kLeftOnly:
        return {left};
    case kRightOnly:
        return {right};
    default:
        return {left, right};
    }
}

PanelText Letter(const ChannelBar &bar, RECT box, PanelFont font)
{
    // Only the label's first character is used, and an empty label gives empty text.
    return {bar.label[0] ? std::string(1, bar.label[0]) : std::string(), box, DT_CENTER, font};
}

LedLayout UprightLayout(const LedMetrics &m, const std::vector<ChannelBar> &bars, int channels,
                        const ColumnGroups &groups)
{
    const bool stereo = bars.size() == 2;
    const int D = m.scaleWidth, E = m.textHeight, G = groups.width;
    const int P = m.pad, e = m.etch, LD = m.depth, n = m.count;
    LedLayout layout;
    // Stereo puts a scale on both outer sides with four edge pads; a single bar gets one scale and
    // one pad.
    layout.width = stereo ? 2 * G + groups.gap + 2 * P : G + 2 * P;
    if (m.scaleOn)
        layout.width += stereo ? 4 * m.edgeH + 2 * D : m.edgeH + D;
    layout.width += 2 * e;
    // n LEDs with n - 1 gaps between them, plus pads, one vertical edge and the etch on both
    // sides; labels add a text row and two gaps.
    layout.height = (n - 1) * m.gapV + n * LD + 2 * P + m.edgeV + 2 * e;
    if (m.labelsOn)
        layout.height += 2 * m.gapV + E;

    int groupX = P + e;
    // For the right channel alone, the scale goes on the right, so the columns start at the left
    // pad.
    if (m.scaleOn && channels != kRightOnly)
        groupX += (stereo ? 2 : 1) * m.edgeH + D;
    // LED 0 sits at the bottom and the negative step climbs upward. For example, with n 3, LD 10,
    // gapV 2, P 4 and no etch, bottomLed is 30 and LED 2 sits at 6.
    const int bottomLed = P + e + m.gapV + (n - 1) * (LD + m.gapV);
    for (int b = 0; b < groups.columns; b++)
        for (size_t i = 0; i < bars.size(); i++) {
            // Columns are pushed bar by bar within each column index b, so column c belongs to bar
            // c % bars.size().
            const int x = groupX + static_cast<int>(i) * (G + groups.gap) + b * (m.width + m.gapH);
            layout.columns.push_back({x, bottomLed, 0, -(LD + m.gapV)});
        }
    // Equals bottomLed + LD + gapV, the row just under LED 0.
    const int letterTop = P + e + m.gapV + n * (LD + m.gapV);
    for (size_t i = 0; m.labelsOn && i < bars.size(); i++) {
        const int x = groupX + static_cast<int>(i) * (G + groups.gap);
        const RECT box = {x, letterTop, x + G, letterTop + E};
        layout.labels.push_back(groups.wholeLabel
                                    ? PanelText{bars[i].label, box, DT_CENTER, kLetterFont}
                                    : Letter(bars[i], box, kLetterFont));
    }
    if (m.scaleOn) {
        std::vector<int> xs;
        if (stereo)
            xs = {P + m.edgeH + e, groupX + G + groups.gap + G + m.edgeH};
        else
            xs = {channels == kRightOnly ? P + G + m.edgeH + e : P + e};
        // Spreads the five numbers from the top down. With 16 LEDs, LD 10 and gapV 2, the step is
        // (192 - 40) / 4 = 38, which puts the tops at 0, 38, 76, 114 and 152 past the pad.
        const int step = ((m.gapV + LD) * n - 4 * LD) / 4;
        for (int x : xs)
            for (int i = 0; i < 5; i++) {
                const int top = P + e + i * step;
                layout.scale.push_back({std::to_string(kScaleNumbers[i]),
                                        {x, top, x + D, top + E},
                                        DT_CENTER,
                                        kScaleFont});
            }
    }
    return layout;
}
