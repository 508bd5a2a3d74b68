/*
 * Defines the effect table: for each effect its name, preview and build handlers, a background
 * query and the zero-terminated list of its page controls. A background query returns the colour a
 * build treats as the animation's background, or -1 when no single colour is the background. That
 * -1 makes the build drop mask and transparency. BuildAnimation indexes this table with the effect
 * list's selection, so an entry's position is the index that selects it. The order is not
 * alphabetical: Tachometer, for instance, comes before Sound Map. Queries and page lists sit in an
 * unnamed namespace, so only the table reaches them.
 */
#include "driver/effect_registry.h"

#include "effects/alien_overflight.h"
#include "effects/altimeter.h"
#include "effects/analog_vu.h"
#include "effects/band_meter.h"
#include "effects/bar_graph.h"
#include "effects/bubble_chamber.h"
#include "effects/countdown.h"
#include "effects/data_pad.h"
#include "effects/digital_vu.h"
#include "effects/jacobs_ladder.h"
#include "effects/lissajous.h"
#include "effects/magic_eye.h"
#include "effects/plasma_arc.h"
#include "effects/radar.h"
#include "effects/sound_traces.h"
#include "effects/stopwatch.h"
#include "effects/tachometer.h"
#include "resources/page_ids.h"
#include "ui/page_values.h"

namespace
{

// Background for an effect whose background does not depend on any control: the value 0, never -1,
// so mask and transparency stay available.
int __cdecl Black(HWND)
{
    return 0;
}
// For an effect that draws no single background colour. The -1 makes the build clear mask and
// transparency whatever the dialog's checks say.
int __cdecl NoSingleBackground(HWND)
{
    return -1;
}

// One instance per swatch id, so the id is fixed when compiled and the table holds a function
// taking only the dialog. The background is whatever that swatch reads as.
template <UINT swatch> int __cdecl Swatch(HWND dialog)
{
    return ReadSwatchColour(dialog, swatch);
}

// The background depends on a check box; a swatch id of 0 means no single background.
template <UINT check, UINT swatchWhenChecked, UINT swatchWhenClear>
int __cdecl SwatchByCheck(HWND dialog)
{
    // Example: Plasma Arc with its tube shown picks swatch 0, so the query returns -1 without
    // reading a colour. With the tube hidden it reads the background colour swatch.
    const UINT swatch = ReadCheck(dialog, check) ? swatchWhenChecked : swatchWhenClear;
    // A zero swatch id is the marker for no single background, so a real swatch with id 0 would be
    // read as none.
    return swatch ? ReadSwatchColour(dialog, swatch) : -1;
}

// Pages whose background follows a check box: the check, the swatch while it is checked,
// the swatch while it is clear.
// clang-format off
constexpr BackgroundQuery kBarGraphBackground      = SwatchByCheck<kBarGraphRoundCornersCheck,      kBarGraphPanelColour,      0>;
// Bubble Chamber always has a background: the panel colour with round corners, the glass colour
// without. Bar Graph, above, has one only with round corners, where it is the panel colour.
constexpr BackgroundQuery kBubbleChamberBackground = SwatchByCheck<kBubbleChamberRoundCornersCheck, kBubbleChamberPanelColour, kBubbleChamberGlassColour>;
// With the bezel in use the panel colour is the background; without it, the figure's own
// background colour.
constexpr BackgroundQuery kLissajousBackground     = SwatchByCheck<kLissajousUseBezelCheck,         kLissajousPanelColour,     kLissajousBackgroundColour>;
// The only query here whose checked case has no background: showing the tube leaves no single
// colour behind the arc.
constexpr BackgroundQuery kPlasmaArcBackground     = SwatchByCheck<kPlasmaArcShowTubeCheck,         0,                         kPlasmaArcBackgroundColour>;
// Same rule as Lissajous: the bezel check picks between the panel swatch and the background
// swatch.
constexpr BackgroundQuery kSoundMapBackground      = SwatchByCheck<kSoundMapUseBezelCheck,          kSoundMapPanelColour,      kSoundMapBackgroundColour>;
// Sound Scan follows the same bezel rule with its own swatches.
constexpr BackgroundQuery kSoundScanBackground     = SwatchByCheck<kSoundScanUseBezelCheck,         kSoundScanPanelColour,     kSoundScanBackgroundColour>;
// clang-format on

// Page controls, each spin box right after its number field. Written out rather than taken
// from the control table: several pages show their controls in an order of their own, and the
// Bar Graph page names its padding field twice.
// clang-format off
const uint32_t kAlienOverflightPage[] = {
    kOverflightScaleColour, kOverflightScaleColourLabel,
    kOverflightSize, SpinBoxId(kOverflightSize), kOverflightSizeLabel,
    kOverflightFrames, SpinBoxId(kOverflightFrames), kOverflightFramesLabel,
    kOverflightUseScaleCheck,
    kOverflightPanelColour, kOverflightPanelColourLabel,
    kOverflightBezelColour, kOverflightBezelColourLabel,
    kOverflightBezelSize, SpinBoxId(kOverflightBezelSize), kOverflightBezelSizeLabel,
    kOverflightUseBezelCheck,
    kOverflightTerrain, SpinBoxId(kOverflightTerrain), kOverflightTerrainLabel,
    kOverflightCircularCheck,
    kOverflightRandomSeed, SpinBoxId(kOverflightRandomSeed), kOverflightRandomSeedLabel,
    kOverflightRedSlider,
    kOverflightGreenSlider,
    kOverflightBlueSlider,
    kOverflightIntensitySlider,
    0};
// Four colour swatches lead, then three number fields, each with its spin box. The altitude-points
// control has a label but no spin box, and the padding check closes the page.
const uint32_t kAltimeterPage[] = {
    kAltimeterPanelColour, kAltimeterPanelColourLabel,
    kAltimeterHundredFeetColour, kAltimeterHundredFeetColourLabel,
    kAltimeterThousandFeetColour, kAltimeterThousandFeetColourLabel,
    kAltimeterTenThousandFeetColour, kAltimeterTenThousandFeetColourLabel,
    kAltimeterSize, SpinBoxId(kAltimeterSize), kAltimeterSizeLabel,
    kAltimeterFrames, SpinBoxId(kAltimeterFrames), kAltimeterFramesLabel,
    kAltimeterPad, SpinBoxId(kAltimeterPad), kAltimeterPadLabel,
    kAltimeterAltitudePoints, kAltimeterAltitudePointsLabel,
    kAltimeterUsePaddingCheck,
    0};
// The same control sequence as both Digital VU Meter pages, with its own ids; the sound and
// channels controls carry only a label. The background swatch listed here is the one the Audio
// Spectrum entry's query reads.
const uint32_t kAudioSpectrumPage[] = {
    kSpectrumLowVolumeColour, kSpectrumLowVolumeColourLabel,
    kSpectrumMediumVolumeColour, kSpectrumMediumVolumeColourLabel,
    kSpectrumHighVolumeColour, kSpectrumHighVolumeColourLabel,
    kSpectrumBackgroundColour, kSpectrumBackgroundColourLabel,
    kSpectrumSound, kSpectrumSoundLabel,
    kSpectrumLedWidth, SpinBoxId(kSpectrumLedWidth), kSpectrumLedWidthLabel,
    kSpectrumLedDepth, SpinBoxId(kSpectrumLedDepth), kSpectrumLedDepthLabel,
    kSpectrumFrames, SpinBoxId(kSpectrumFrames), kSpectrumFramesLabel,
    kSpectrumChannels, kSpectrumChannelsLabel,
    kSpectrumDarkLedsCheck,
    kSpectrumRetroCheck,
    kSpectrumIncandescentCheck,
    kSpectrumEtchedCheck,
    kSpectrumLeds, SpinBoxId(kSpectrumLeds), kSpectrumLedsLabel,
    kSpectrumNormalizeCheck,
    kSpectrumScaleCheck,
    kSpectrumTextColour, kSpectrumTextColourLabel,
    kSpectrumEtchSize, SpinBoxId(kSpectrumEtchSize), kSpectrumEtchSizeLabel,
    kSpectrumPadSize, SpinBoxId(kSpectrumPadSize), kSpectrumPadSizeLabel,
    kSpectrumLabelsCheck,
    kSpectrumMatchTimeCheck,
    0};
// Sound, frames, channels and the normalize and match-time checks come before size and colour, in
// the same order as the round page. The background swatch here is the one this entry's query
// reads.
const uint32_t kAnalogVUMeterRectangularPage[] = {
    kRectangularVuSound, kRectangularVuSoundLabel,
    kRectangularVuFrames, SpinBoxId(kRectangularVuFrames), kRectangularVuFramesLabel,
    kRectangularVuChannels, kRectangularVuChannelsLabel,
    kRectangularVuNormalizeCheck,
    kRectangularVuMatchTimeCheck,
    kRectangularVuSize, SpinBoxId(kRectangularVuSize), kRectangularVuSizeLabel,
    kRectangularVuBackgroundColour, kRectangularVuBackgroundColourLabel,
    kRectangularVuFullScaleCheck,
    kRectangularVuPadding, SpinBoxId(kRectangularVuPadding), kRectangularVuPaddingLabel,
    kRectangularVuUsePaddingCheck,
    0};
// Control for control the rectangular page's list, with the round meter's ids; the padding field
// comes before its use-padding check.
const uint32_t kAnalogVUMeterRoundPage[] = {
    kRoundVuSound, kRoundVuSoundLabel,
    kRoundVuFrames, SpinBoxId(kRoundVuFrames), kRoundVuFramesLabel,
    kRoundVuChannels, kRoundVuChannelsLabel,
    kRoundVuNormalizeCheck,
    kRoundVuMatchTimeCheck,
    kRoundVuSize, SpinBoxId(kRoundVuSize), kRoundVuSizeLabel,
    kRoundVuBackgroundColour, kRoundVuBackgroundColourLabel,
    kRoundVuFullScaleCheck,
    kRoundVuPadding, SpinBoxId(kRoundVuPadding), kRoundVuPaddingLabel,
    kRoundVuUsePaddingCheck,
    0};
// The round-corners check and panel colour listed here are the two controls kBarGraphBackground
// reads. The type and image-file controls have labels but no spin boxes, and the roundness field
// closes the list.
const uint32_t kBarGraphPage[] = {
    kBarGraphBorderColour, kBarGraphBorderColourLabel,
    kBarGraphLeftColour, kBarGraphLeftColourLabel,
    kBarGraphRightColour, kBarGraphRightColourLabel,
    kBarGraphPaddingColour, kBarGraphPaddingColourLabel,
    kBarGraphWidth, SpinBoxId(kBarGraphWidth), kBarGraphWidthLabel,
    kBarGraphDepth, SpinBoxId(kBarGraphDepth), kBarGraphDepthLabel,
    kBarGraphFrames, SpinBoxId(kBarGraphFrames), kBarGraphFramesLabel,
    kBarGraphPadding, SpinBoxId(kBarGraphPadding), kBarGraphPaddingLabel,
    kBarGraphBorderSize, SpinBoxId(kBarGraphBorderSize), kBarGraphBorderSizeLabel,
    kBarGraphPadding, SpinBoxId(kBarGraphPadding), kBarGraphPaddingLabel,
    kBarGraphType, kBarGraphTypeLabel,
    kBarGraphPanelColour, kBarGraphPanelColourLabel,
    kBarGraphUseBorderCheck,
    kBarGraphUsePaddingCheck,
    kBarGraphRoundCornersCheck,
    kBarGraphImageFile, kBarGraphImageFileLabel,
    kBarGraphRoundness, SpinBoxId(kBarGraphRoundness), kBarGraphRoundnessLabel,
    0};
// Six number fields with spin boxes follow the three colour swatches. The glass and panel swatches
// and the round-corners check are the controls kBubbleChamberBackground chooses between.
const uint32_t kBubbleChamberPage[] = {
    kBubbleChamberPanelColour, kBubbleChamberPanelColourLabel,
    kBubbleChamberBubblesColour, kBubbleChamberBubblesColourLabel,
    kBubbleChamberGlassColour, kBubbleChamberGlassColourLabel,
    kBubbleChamberWidth, SpinBoxId(kBubbleChamberWidth), kBubbleChamberWidthLabel,
    kBubbleChamberDepth, SpinBoxId(kBubbleChamberDepth), kBubbleChamberDepthLabel,
    kBubbleChamberFrames, SpinBoxId(kBubbleChamberFrames), kBubbleChamberFramesLabel,
    kBubbleChamberDensity, SpinBoxId(kBubbleChamberDensity), kBubbleChamberDensityLabel,
    kBubbleChamberSize, SpinBoxId(kBubbleChamberSize), kBubbleChamberSizeLabel,
    kBubbleChamberDrift, SpinBoxId(kBubbleChamberDrift), kBubbleChamberDriftLabel,
    kBubbleChamberRandomSeed, SpinBoxId(kBubbleChamberRandomSeed), kBubbleChamberRandomSeedLabel,
    kBubbleChamberBevelDepth, SpinBoxId(kBubbleChamberBevelDepth), kBubbleChamberBevelDepthLabel,
    kBubbleChamberBevelCheck,
    kBubbleChamberRoundCornersCheck,
    0};
// No frames field: the page takes hours, minutes and seconds instead, each with its spin box. The
// padding and bezel fields come after the checks that turn them on.
const uint32_t kCountdownPage[] = {
    kCountdownDigitsColour, kCountdownDigitsColourLabel,
    kCountdownBackgroundColour, kCountdownBackgroundColourLabel,
    kCountdownHours, SpinBoxId(kCountdownHours), kCountdownHoursLabel,
    kCountdownMinutes, SpinBoxId(kCountdownMinutes), kCountdownMinutesLabel,
    kCountdownSeconds, SpinBoxId(kCountdownSeconds), kCountdownSecondsLabel,
    kCountdownSize, SpinBoxId(kCountdownSize), kCountdownSizeLabel,
    kCountdownIncludeTenthsCheck,
    kCountdownUsePaddingCheck,
    kCountdownPadding, SpinBoxId(kCountdownPadding), kCountdownPaddingLabel,
    kCountdownUseBezelCheck,
    kCountdownBezelSize, SpinBoxId(kCountdownBezelSize), kCountdownBezelSizeLabel,
    kCountdownBezelColour, kCountdownBezelColourLabel,
    0};
// Entry for entry the Audio Spectrum sequence. Its background swatch is the one the horizontal
// meter's query reads.
const uint32_t kDigitalVUMeterHorizontalPage[] = {
    kHorizontalVuLowVolumeColour, kHorizontalVuLowVolumeColourLabel,
    kHorizontalVuMediumVolumeColour, kHorizontalVuMediumVolumeColourLabel,
    kHorizontalVuHighVolumeColour, kHorizontalVuHighVolumeColourLabel,
    kHorizontalVuBackgroundColour, kHorizontalVuBackgroundColourLabel,
    kHorizontalVuSound, kHorizontalVuSoundLabel,
    kHorizontalVuLedWidth, SpinBoxId(kHorizontalVuLedWidth), kHorizontalVuLedWidthLabel,
    kHorizontalVuLedDepth, SpinBoxId(kHorizontalVuLedDepth), kHorizontalVuLedDepthLabel,
    kHorizontalVuFrames, SpinBoxId(kHorizontalVuFrames), kHorizontalVuFramesLabel,
    kHorizontalVuChannels, kHorizontalVuChannelsLabel,
    kHorizontalVuDarkLedsCheck,
    kHorizontalVuRetroCheck,
    kHorizontalVuIncandescentCheck,
    kHorizontalVuEtchedCheck,
    kHorizontalVuLeds, SpinBoxId(kHorizontalVuLeds), kHorizontalVuLedsLabel,
    kHorizontalVuNormalizeCheck,
    kHorizontalVuScaleCheck,
    kHorizontalVuTextColour, kHorizontalVuTextColourLabel,
    kHorizontalVuEtchSize, SpinBoxId(kHorizontalVuEtchSize), kHorizontalVuEtchSizeLabel,
    kHorizontalVuPadSize, SpinBoxId(kHorizontalVuPadSize), kHorizontalVuPadSizeLabel,
    kHorizontalVuLabelsCheck,
    kHorizontalVuMatchTimeCheck,
    0};
// The same sequence again with the vertical meter's ids, so the three LED-meter pages list their
// controls identically.
const uint32_t kDigitalVUMeterVerticalPage[] = {
    kVerticalVuLowVolumeColour, kVerticalVuLowVolumeColourLabel,
    kVerticalVuMediumVolumeColour, kVerticalVuMediumVolumeColourLabel,
    kVerticalVuHighVolumeColour, kVerticalVuHighVolumeColourLabel,
    kVerticalVuBackgroundColour, kVerticalVuBackgroundColourLabel,
    kVerticalVuSound, kVerticalVuSoundLabel,
    kVerticalVuLedWidth, SpinBoxId(kVerticalVuLedWidth), kVerticalVuLedWidthLabel,
    kVerticalVuLedDepth, SpinBoxId(kVerticalVuLedDepth), kVerticalVuLedDepthLabel,
    kVerticalVuFrames, SpinBoxId(kVerticalVuFrames), kVerticalVuFramesLabel,
    kVerticalVuChannels, kVerticalVuChannelsLabel,
    kVerticalVuDarkLedsCheck,
    kVerticalVuRetroCheck,
    kVerticalVuIncandescentCheck,
    kVerticalVuEtchedCheck,
    kVerticalVuLeds, SpinBoxId(kVerticalVuLeds), kVerticalVuLedsLabel,
    kVerticalVuNormalizeCheck,
    kVerticalVuScaleCheck,
    kVerticalVuTextColour, kVerticalVuTextColourLabel,
    kVerticalVuEtchSize, SpinBoxId(kVerticalVuEtchSize), kVerticalVuEtchSizeLabel,
    kVerticalVuPadSize, SpinBoxId(kVerticalVuPadSize), kVerticalVuPadSizeLabel,
    kVerticalVuLabelsCheck,
    kVerticalVuMatchTimeCheck,
    0};
// Five colour swatches, a text-file control, three spin-box fields and three checks. The entry
// pairs this page with NoSingleBackground, so none of these swatches is treated as the background.
const uint32_t kExtraterrestrialDataPadPage[] = {
    kDataPadPageColour, kDataPadPageColourLabel,
    kDataPadCaseColour, kDataPadCaseColourLabel,
    kDataPadCounterColour, kDataPadCounterColourLabel,
    kDataPadStatusColour, kDataPadStatusColourLabel,
    kDataPadTextColour, kDataPadTextColourLabel,
    kDataPadTextFile, kDataPadTextFileLabel,
    kDataPadSize, SpinBoxId(kDataPadSize), kDataPadSizeLabel,
    kDataPadShadowDensity, SpinBoxId(kDataPadShadowDensity), kDataPadShadowDensityLabel,
    kDataPadShadowOffset, SpinBoxId(kDataPadShadowOffset), kDataPadShadowOffsetLabel,
    kDataPadShadowCheck,
    kDataPadStatusCheck,
    kDataPadSimpleCaseCheck,
    0};
// Only colours and number fields, with no check boxes: four swatches, then six fields, each
// followed by its spin box and label.
const uint32_t kJacobsLadderPage[] = {
    kLadderBackgroundColour, kLadderBackgroundColourLabel,
    kLadderArcColour, kLadderArcColourLabel,
    kLadderBaseColour, kLadderBaseColourLabel,
    kLadderElectrodesColour, kLadderElectrodesColourLabel,
    kLadderSize, SpinBoxId(kLadderSize), kLadderSizeLabel,
    kLadderFrames, SpinBoxId(kLadderFrames), kLadderFramesLabel,
    kLadderDisturbance, SpinBoxId(kLadderDisturbance), kLadderDisturbanceLabel,
    kLadderEnergy, SpinBoxId(kLadderEnergy), kLadderEnergyLabel,
    kLadderComplexity, SpinBoxId(kLadderComplexity), kLadderComplexityLabel,
    kLadderRandomSeed, SpinBoxId(kLadderRandomSeed), kLadderRandomSeedLabel,
    0};
// No frames field, and the increment control has a label but no spin box. The panel swatch,
// use-bezel check and background swatch listed here are what kLissajousBackground reads.
const uint32_t kLissajousFigurePage[] = {
    kLissajousTraceColour, kLissajousTraceColourLabel,
    kLissajousBackgroundColour, kLissajousBackgroundColourLabel,
    kLissajousSize, SpinBoxId(kLissajousSize), kLissajousSizeLabel,
    kLissajousTraceSize, SpinBoxId(kLissajousTraceSize), kLissajousTraceSizeLabel,
    kLissajousGlow, SpinBoxId(kLissajousGlow), kLissajousGlowLabel,
    kLissajousHorizontal, SpinBoxId(kLissajousHorizontal), kLissajousHorizontalLabel,
    kLissajousVertical, SpinBoxId(kLissajousVertical), kLissajousVerticalLabel,
    kLissajousIncrement, kLissajousIncrementLabel,
    kLissajousPad, SpinBoxId(kLissajousPad), kLissajousPadLabel,
    kLissajousScaleColour, kLissajousScaleColourLabel,
    kLissajousUseScaleCheck,
    kLissajousVaryYPhaseCheck,
    kLissajousPanelColour, kLissajousPanelColourLabel,
    kLissajousBezelColour, kLissajousBezelColourLabel,
    kLissajousBezelSize, SpinBoxId(kLissajousBezelSize), kLissajousBezelSizeLabel,
    kLissajousUseBezelCheck,
    0};
// Unlike the VU pages, size comes before the sound control, and the match-time and normalize
// checks come before the frames field.
const uint32_t kMagicEyePage[] = {
    kMagicEyeGlowColour, kMagicEyeGlowColourLabel,
    kMagicEyeBackgroundColour, kMagicEyeBackgroundColourLabel,
    kMagicEyeSize, SpinBoxId(kMagicEyeSize), kMagicEyeSizeLabel,
    kMagicEyeSound, kMagicEyeSoundLabel,
    kMagicEyeMatchTimeCheck,
    kMagicEyeNormalizeCheck,
    kMagicEyeFrames, SpinBoxId(kMagicEyeFrames), kMagicEyeFramesLabel,
    kMagicEyeChannels, kMagicEyeChannelsLabel,
    kMagicEyePadding, SpinBoxId(kMagicEyePadding), kMagicEyePaddingLabel,
    kMagicEyeUsePaddingCheck,
    0};
// Seven colour swatches, then six spin-box fields. The show-tube check near the end decides
// whether kPlasmaArcBackground reads the background swatch at the top.
const uint32_t kPlasmaArcPage[] = {
    kPlasmaArcBackgroundColour, kPlasmaArcBackgroundColourLabel,
    kPlasmaArcArcColour, kPlasmaArcArcColourLabel,
    kPlasmaArcPanelColour, kPlasmaArcPanelColourLabel,
    kPlasmaArcGlareColour, kPlasmaArcGlareColourLabel,
    kPlasmaArcElectrodesColour, kPlasmaArcElectrodesColourLabel,
    kPlasmaArcTubeColour, kPlasmaArcTubeColourLabel,
    kPlasmaArcCapsColour, kPlasmaArcCapsColourLabel,
    kPlasmaArcSize, SpinBoxId(kPlasmaArcSize), kPlasmaArcSizeLabel,
    kPlasmaArcFrames, SpinBoxId(kPlasmaArcFrames), kPlasmaArcFramesLabel,
    kPlasmaArcDisturbance, SpinBoxId(kPlasmaArcDisturbance), kPlasmaArcDisturbanceLabel,
    kPlasmaArcEnergy, SpinBoxId(kPlasmaArcEnergy), kPlasmaArcEnergyLabel,
    kPlasmaArcComplexity, SpinBoxId(kPlasmaArcComplexity), kPlasmaArcComplexityLabel,
    kPlasmaArcRandomSeed, SpinBoxId(kPlasmaArcRandomSeed), kPlasmaArcRandomSeedLabel,
    kPlasmaArcShowTubeCheck,
    kPlasmaArcAfterimageCheck,
    0};
// The increment and marker-list controls take a label and no spin box. The panel swatch first in
// the list is the colour the Radar entry reports as its background.
const uint32_t kRadarPage[] = {
    kRadarPanelColour, kRadarPanelColourLabel,
    kRadarScaleColour, kRadarScaleColourLabel,
    kRadarTraceColour, kRadarTraceColourLabel,
    kRadarSize, SpinBoxId(kRadarSize), kRadarSizeLabel,
    kRadarScreenColour, kRadarScreenColourLabel,
    kRadarPadding, SpinBoxId(kRadarPadding), kRadarPaddingLabel,
    kRadarIncrement, kRadarIncrementLabel,
    kRadarTraceAngle, SpinBoxId(kRadarTraceAngle), kRadarTraceAngleLabel,
    kRadarMarkerList, kRadarMarkerListLabel,
    kRadarMarkersColour, kRadarMarkersColourLabel,
    kRadarShowMarkersCheck,
    kRadarPingMarkersCheck,
    0};
// The shortest page: it opens with the frames field rather than a colour. Its only swatch, the
// panel colour, is the Tachometer background.
const uint32_t kTachometerPage[] = {
    kTachometerFrames, SpinBoxId(kTachometerFrames), kTachometerFramesLabel,
    kTachometerSize, SpinBoxId(kTachometerSize), kTachometerSizeLabel,
    kTachometerPanelColour, kTachometerPanelColourLabel,
    kTachometerPadding, SpinBoxId(kTachometerPadding), kTachometerPaddingLabel,
    kTachometerRpmPoints, kTachometerRpmPointsLabel,
    0};
// The display and bezel controls come before the sound, channels and width controls. The use-bezel
// check and the panel and background swatches feed kSoundMapBackground.
const uint32_t kSoundMapPage[] = {
    kSoundMapTraceColour, kSoundMapTraceColourLabel,
    kSoundMapBackgroundColour, kSoundMapBackgroundColourLabel,
    kSoundMapDepth, SpinBoxId(kSoundMapDepth), kSoundMapDepthLabel,
    kSoundMapFrames, SpinBoxId(kSoundMapFrames), kSoundMapFramesLabel,
    kSoundMapGlow, SpinBoxId(kSoundMapGlow), kSoundMapGlowLabel,
    kSoundMapPad, SpinBoxId(kSoundMapPad), kSoundMapPadLabel,
    kSoundMapScaleColour, kSoundMapScaleColourLabel,
    kSoundMapUseScaleCheck,
    kSoundMapPanelColour, kSoundMapPanelColourLabel,
    kSoundMapBezelColour, kSoundMapBezelColourLabel,
    kSoundMapBezelSize, SpinBoxId(kSoundMapBezelSize), kSoundMapBezelSizeLabel,
    kSoundMapUseBezelCheck,
    kSoundMapSound, kSoundMapSoundLabel,
    kSoundMapChannels, kSoundMapChannelsLabel,
    kSoundMapWidth, SpinBoxId(kSoundMapWidth), kSoundMapWidthLabel,
    kSoundMapNormalizeCheck,
    kSoundMapMatchTimeCheck,
    0};
// Like Sound Map but with no frames field and a fade check where match-time would be; it ends with
// the step-size and pause fields.
const uint32_t kSoundScanPage[] = {
    kSoundScanTraceColour, kSoundScanTraceColourLabel,
    kSoundScanBackgroundColour, kSoundScanBackgroundColourLabel,
    kSoundScanDepth, SpinBoxId(kSoundScanDepth), kSoundScanDepthLabel,
    kSoundScanGlow, SpinBoxId(kSoundScanGlow), kSoundScanGlowLabel,
    kSoundScanPad, SpinBoxId(kSoundScanPad), kSoundScanPadLabel,
    kSoundScanScaleColour, kSoundScanScaleColourLabel,
    kSoundScanUseScaleCheck,
    kSoundScanPanelColour, kSoundScanPanelColourLabel,
    kSoundScanBezelColour, kSoundScanBezelColourLabel,
    kSoundScanBezelSize, SpinBoxId(kSoundScanBezelSize), kSoundScanBezelSizeLabel,
    kSoundScanUseBezelCheck,
    kSoundScanSound, kSoundScanSoundLabel,
    kSoundScanChannels, kSoundScanChannelsLabel,
    kSoundScanWidth, SpinBoxId(kSoundScanWidth), kSoundScanWidthLabel,
    kSoundScanNormalizeCheck,
    kSoundScanFadeCheck,
    kSoundScanStepSize, SpinBoxId(kSoundScanStepSize), kSoundScanStepSizeLabel,
    kSoundScanPause, SpinBoxId(kSoundScanPause), kSoundScanPauseLabel,
    0};
// Three colour swatches, then size and frames. The real-time check sits between frames and the
// padding field, which is followed by its use-padding check.
const uint32_t kStopwatchPage[] = {
    kStopwatchBackgroundColour, kStopwatchBackgroundColourLabel,
    kStopwatchLargeHandColour, kStopwatchLargeHandColourLabel,
    kStopwatchSmallHandColour, kStopwatchSmallHandColourLabel,
    kStopwatchSize, SpinBoxId(kStopwatchSize), kStopwatchSizeLabel,
    kStopwatchFrames, SpinBoxId(kStopwatchFrames), kStopwatchFramesLabel,
    kStopwatchRealTimeCheck,
    kStopwatchPadding, SpinBoxId(kStopwatchPadding), kStopwatchPaddingLabel,
    kStopwatchUsePaddingCheck,
    0};
// clang-format on

} // namespace

// clang-format off
const EffectDescriptor kEffects[kEffectCount] = {
    {"Alien Overflight",              OverflightPreview,      OverflightBuild,       Black,                                  kAlienOverflightPage,          0},
    {"Altimeter",                     AltimeterPreview,       AltimeterBuild,       Swatch<kAltimeterPanelColour>,          kAltimeterPage,                0},
    {"Audio Spectrum",                BandMeterPreview,       BandMeterBuild,       Swatch<kSpectrumBackgroundColour>,      kAudioSpectrumPage,            0},
    {"Analog VU Meter (rectangular)", RectangularVuPreview,   RectangularVuBuild,   Swatch<kRectangularVuBackgroundColour>, kAnalogVUMeterRectangularPage, 0},
    {"Analog VU Meter (round)",       RoundVuPreview,         RoundVuBuild,         Swatch<kRoundVuBackgroundColour>,       kAnalogVUMeterRoundPage,       0},
    {"Bar Graph",                     BarGraphPreview,        BarGraphBuild,        kBarGraphBackground,                    kBarGraphPage,                 0},
    {"Bubble Chamber",                BubbleChamberPreview,   BubbleChamberBuild,   kBubbleChamberBackground,               kBubbleChamberPage,            0},
    {"Countdown",                     CountdownPreview,       CountdownBuild,       Swatch<kCountdownBackgroundColour>,     kCountdownPage,                0},
    {"Digital VU Meter (horizontal)", HorizontalMeterPreview, HorizontalMeterBuild, Swatch<kHorizontalVuBackgroundColour>,  kDigitalVUMeterHorizontalPage, 0},
    {"Digital VU Meter (vertical)",   VerticalMeterPreview,   VerticalMeterBuild,   Swatch<kVerticalVuBackgroundColour>,    kDigitalVUMeterVerticalPage,   0},
    {"Extraterrestrial Data Pad",     DataPadPreview,         DataPadBuild,         NoSingleBackground,                     kExtraterrestrialDataPadPage,  0},
    {"Jacob's Ladder",                LadderPreview,          LadderBuild,          Swatch<kLadderBackgroundColour>,        kJacobsLadderPage,             0},
    {"Lissajous Figure",              LissajousPreview,       LissajousBuild,       kLissajousBackground,                   kLissajousFigurePage,          0},
    {"Magic Eye",                     MagicEyePreview,        MagicEyeBuild,        Swatch<kMagicEyeBackgroundColour>,      kMagicEyePage,                 0},
    {"Plasma Arc",                    PlasmaArcPreview,       PlasmaArcBuild,       kPlasmaArcBackground,                   kPlasmaArcPage,                0},
    {"Radar",                         RadarPreview,           RadarBuild,           Swatch<kRadarPanelColour>,              kRadarPage,                    0},
    {"Tachometer",                    TachometerPreview,      TachometerBuild,      Swatch<kTachometerPanelColour>,         kTachometerPage,               0},
    {"Sound Map",                     SoundMapPreview,        SoundMapBuild,        kSoundMapBackground,                    kSoundMapPage,                 0},
    {"Sound Scan",                    SoundScanPreview,       SoundScanBuild,       kSoundScanBackground,                   kSoundScanPage,                0},
    {"Stopwatch",                     StopwatchPreview,       StopwatchBuild,       Swatch<kStopwatchBackgroundColour>,     kStopwatchPage,                0},
};
// clang-format on
