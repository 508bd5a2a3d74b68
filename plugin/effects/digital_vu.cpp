/*
 * Draws digital VU meters in either orientation. DigitalMeter builds an LedPanel from the page's
 * look and gives it a layout, either the upright one or the horizontal one laid out here. Its
 * Render picks the left, right or combined level for each channel bar and has the panel draw them.
 * Preview draws one frame from fixed levels. Build first checks that a meter can be made, then
 * gives BuildSoundFrames a factory; each renderer that factory makes gets a meter of its own and
 * draws frame i from the analysed sound. The four exported functions only bind each orientation to
 * its page and sound ids.
 */
#include "effects/digital_vu.h"

#include "effects/sound_frames.h"
#include "resources/page_ids.h"

#include <memory>
#include <string>

namespace
{

constexpr UINT kVerticalPage = kVerticalVuLowVolumeColour;
constexpr UINT kHorizontalPage = kHorizontalVuLowVolumeColour;
constexpr SoundPageIds kVerticalSound = {kVerticalVuSound, kVerticalVuFrames,
                                         kVerticalVuNormalizeCheck, kVerticalVuMatchTimeCheck};
constexpr SoundPageIds kHorizontalSound = {kHorizontalVuSound, kHorizontalVuFrames,
                                           kHorizontalVuNormalizeCheck,
                                           kHorizontalVuMatchTimeCheck};
// The preview's stand-in levels: left, right, combined.
constexpr int kPreviewLevels[3] = {128, 192, 160};

// Rows one under the other from left to right, the scale above them (Stereo: above and
// below), the channel letters before them.
LedLayout HorizontalLayout(const LedMetrics &m, const std::vector<ChannelBar> &bars, int channels)
{
    const bool stereo = bars.size() == 2;
    const int D = m.scaleWidth, E = m.textHeight, M = m.letterWidth;
    const int P = m.pad, e = m.etch, LW = m.width, LD = m.depth, n = m.count;
    const int letters = m.labelsOn ? 2 * m.gapH + M : 0;
    LedLayout layout;
    // Worked width: 10 LEDs 4 wide, gapH 2, pad 3, edgeH 1, etch 1 and no letters give 18 + 40 + 6
    // + 2 + 2 = 68.
    layout.width = (n - 1) * m.gapH + n * LW + 2 * P + 2 * m.edgeH + 2 * e + letters;
    layout.height = stereo ? 2 * LD + m.gapV + 2 * P : LD + 2 * P;
    if (m.scaleOn)
        layout.height += stereo ? 4 * m.edgeV + 2 * E : m.edgeV + E;
    layout.height += 2 * e;

    const int x0 = P + m.edgeH + e + letters;
    int rowTop = P + e;
    // The scale sits above the rows unless only the right channel shows. Then its single copy goes
    // below the row, and the row starts right under the padding and etch.
    if (m.scaleOn && channels != kRightOnly)
        rowTop += E + (stereo ? 2 : 1) * m.edgeV;
    for (size_t i = 0; i < bars.size(); i++) {
        const int y = rowTop + static_cast<int>(i) * (LD + m.gapV);
        layout.columns.push_back({x0, y, LW + m.gapH, 0});
        // Letters start at the inner edge, and x0 lies 2 × gapH + letterWidth further right to
        // leave room for them.
        const int x = P + m.edgeH + e;
        if (m.labelsOn)
            layout.labels.push_back(Letter(bars[i], {x, y, x + M, y + LD}, kLetterFont));
    }
    if (m.scaleOn) {
        std::vector<int> tops;
        if (stereo)
            tops = {P + e, 2 * P + 3 * m.edgeV + E + m.gapV + 2 * LD + e};
        else
            tops = {channels == kRightOnly ? P + LD + m.edgeV + e : P + e};
        // Spreads the five numbers over the rows' length less three LED widths: with gapH 2, width
        // 4 and 10 LEDs, (60 − 12) / 4 puts them 12 pixels apart.
        const int step = ((m.gapH + LW) * n - 3 * LW) / 4;
        for (int top : tops)
            for (int i = 0; i < 5; i++) {
                const int x = x0 + i * step;
                // The labels are read from kScaleNumbers' last entry down, so the leftmost label
                // is kScaleNumbers[4].
                layout.scale.push_back({std::to_string(kScaleNumbers[4 - i]),
                                        {x, top, x + D, top + E},
                                        DT_RIGHT,
                                        kScaleFont});
            }
    }
    return layout;
}

// A meter that cannot be drawn leaves the preview blank; the preview still answers success.
int Preview(EffectContext *context, UINT page, MeterOrientation orientation)
{
    const DigitalMeter meter(ReadLedLook(context->dialog, page), orientation, PanelUse::kOneFrame);
    if (meter)
        context->resultImage =
            meter.Render(kPreviewLevels[0], kPreviewLevels[1], kPreviewLevels[2]);
    return context->resultImage != nullptr;
}

int Build(EffectContext *context, UINT page, const SoundPageIds &sound,
          MeterOrientation orientation)
{
    const LedLook look = ReadLedLook(context->dialog, page);
    // Checking a throwaway meter here returns 0 before the sound page is read or BuildSoundFrames
    // runs.
    if (!DigitalMeter(look, orientation))
        return 0;
    return BuildSoundFrames(
        context, ReadSoundBuildRequest(context->dialog, sound), 0, [&look, orientation] {
            // Each call makes a separate meter, held by a shared pointer so that the renderer
            // stays copyable as a std::function. A meter that cannot be drawn makes every one of
            // its frames null.
            const auto meter = std::make_shared<const DigitalMeter>(look, orientation);
            return SoundFrameRenderer([meter](const SoundAnalysis &analysis, int i) {
                return *meter ? meter->Render(analysis.left[i], analysis.right[i],
                                              analysis.combined[i])
                              : nullptr;
            });
        });
}

} // namespace

DigitalMeter::DigitalMeter(const LedLook &look, MeterOrientation orientation, PanelUse use)
    : panel_(look, orientation), bars_(ChannelBars(look.channels))
{
    panel_.SetLayout(orientation == MeterOrientation::kVertical
                         ? UprightLayout(panel_.metrics(), bars_, look.channels,
                                         {1, panel_.metrics().width, panel_.metrics().gapH, false})
                         : HorizontalLayout(panel_.metrics(), bars_, look.channels),
                     use);
}

HGLOBAL DigitalMeter::Render(int left, int right, int combined) const
{
    const int sources[3] = {left, right, combined};
    // Bar i takes the level its source indexes in {left, right, combined}: a single bar with
    // source 2 draws the combined level in slot 0, and an unused slot stays 0.
    int levels[2] = {};
    for (size_t i = 0; i < bars_.size(); i++)
        levels[i] = sources[bars_[i].source];
    return panel_.Render(levels);
}

int __cdecl VerticalMeterPreview(EffectContext *context)
{
    return Preview(context, kVerticalPage, MeterOrientation::kVertical);
}

int __cdecl VerticalMeterBuild(EffectContext *context)
{
    return Build(context, kVerticalPage, kVerticalSound, MeterOrientation::kVertical);
}

int __cdecl HorizontalMeterPreview(EffectContext *context)
{
    return Preview(context, kHorizontalPage, MeterOrientation::kHorizontal);
}

int __cdecl HorizontalMeterBuild(EffectContext *context)
{
    return Build(context, kHorizontalPage, kHorizontalSound, MeterOrientation::kHorizontal);
}
