/*
 * Draws the ten-band meter. A BandMeter lays its LED panel out as ten groups of channel bars and
 * renders one frame by collecting, for each bar, its band's level at that frame. The preview fills
 * a one-frame analysis with fixed levels and renders it. The build checks the look once, then
 * gives BuildSoundFrames a factory whose renderers share one meter.
 */
#include "effects/band_meter.h"

#include "effects/sound_frames.h"
#include "resources/page_ids.h"

#include <memory>

namespace
{

constexpr UINT kBandMeterPage = kSpectrumLowVolumeColour;
constexpr SoundPageIds kBandMeterSound = {kSpectrumSound, kSpectrumFrames, kSpectrumNormalizeCheck,
                                          kSpectrumMatchTimeCheck};

// The preview's stand-in band levels, lowest band first.
constexpr int kPreviewLeft[kSoundBands] = {10, 40, 60, 135, 244, 250, 234, 125, 50, 40};
constexpr int kPreviewRight[kSoundBands] = {5, 46, 57, 102, 218, 227, 209, 98, 50, 35};

// A one-frame band analysis of the preview levels; 0 when a level array cannot be had.
int PreviewAnalysis(SoundAnalysis *analysis)
{
    analysis->frames = 1;
    // The combined level is the truncated mean, e.g. band 0: (10 + 5) / 2 = 7.
    for (int b = 0; b < kSoundBands; b++) {
        int **arrays[3] = {&analysis->bandLeft[b], &analysis->bandRight[b],
                           &analysis->bandCombined[b]};
        // On a failed allocation the arrays made so far stay in the analysis; the preview calls
        // FreeSoundAnalysis either way.
        for (int **array : arrays)
            if (!(*array = static_cast<int *>(GlobalAlloc(GPTR, sizeof(int)))))
                return 0;
        *analysis->bandLeft[b] = kPreviewLeft[b];
        *analysis->bandRight[b] = kPreviewRight[b];
        *analysis->bandCombined[b] = (kPreviewLeft[b] + kPreviewRight[b]) / 2;
    }
    return 1;
}

} // namespace

BandMeter::BandMeter(const LedLook &look, PanelUse use)
    : panel_(look, MeterOrientation::kVertical), bars_(ChannelBars(look.channels))
{
    const LedMetrics &m = panel_.metrics();
    // Layout width is ten bar widths plus nine gaps, e.g. width 4 and gap 1 give 10 × 4 + 9 × 1 =
    // 49.
    panel_.SetLayout(UprightLayout(m, bars_, look.channels,
                                   {kSoundBands, kSoundBands * m.width + (kSoundBands - 1) * m.gapH,
                                    m.groupGap, true}),
                     use);
}

HGLOBAL BandMeter::Render(const SoundAnalysis &analysis, int frame) const
{
    // Ordered so that a bar's source (0 left, 1 right, 2 combined) indexes it.
    int *const *bands[3] = {analysis.bandLeft, analysis.bandRight, analysis.bandCombined};
    // Columns run band by band, each band's bars side by side.
    int levels[2 * kSoundBands] = {};
    // levels holds two entries per band, so at most two bars per band fit.
    int c = 0;
    for (int b = 0; b < kSoundBands; b++)
        for (const ChannelBar &bar : bars_)
            levels[c++] = bands[bar.source][b][frame];
    return panel_.Render(levels);
}

int __cdecl BandMeterPreview(EffectContext *context)
{
    const BandMeter meter(ReadLedLook(context->dialog, kBandMeterPage), PanelUse::kOneFrame);
    SoundAnalysis analysis = {};
    if (meter && PreviewAnalysis(&analysis))
        context->resultImage = meter.Render(analysis, 0);
    FreeSoundAnalysis(&analysis);
    return context->resultImage != nullptr;
}

int __cdecl BandMeterBuild(EffectContext *context)
{
    const LedLook look = ReadLedLook(context->dialog, kBandMeterPage);
    // A throwaway meter tests the look before any sound is analysed.
    if (!BandMeter(look))
        return 0;
    return BuildSoundFrames(
        context, ReadSoundBuildRequest(context->dialog, kBandMeterSound), kAnalyseBands, [&look] {
            const auto meter = std::make_shared<const BandMeter>(look);
            return SoundFrameRenderer([meter](const SoundAnalysis &analysis, int i) {
                return *meter ? meter->Render(analysis, i) : nullptr;
            });
        });
}
