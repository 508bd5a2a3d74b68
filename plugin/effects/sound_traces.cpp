/*
 * Draws a sound's analysis as columns of vertical lines, one per segment, on a trace screen, and
 * runs the previews and builds of the map and scan pages. Each handler reads its look from the
 * page and analyses the sound. It then hands the analysis to RenderStrip, which draws the columns
 * at twice the final size on a NewTraceSurface and passes them to FinishTraceScreen. The map build
 * steps its start through the analysis one strip at a time; the scan analyses a single strip and
 * moves the cursor across it.
 */
#include "effects/sound_traces.h"

#include "config/settings.h"
#include "effects/effect_frames.h"
#include "effects/led_meter.h"
#include "effects/sound_frames.h"
#include "foundation/gdi_guards.h"
#include "foundation/global_block.h"
#include "imaging/colour_helpers.h"
#include "imaging/palette_search.h"
#include "resources/page_ids.h"
#include "resources/resource_ids.h"
#include "ui/page_values.h"

#include <algorithm>
#include <functional>

namespace
{

// The control ids each page's trace screen is read from; the map and scan pages share the layout
// but not the ids.
constexpr TraceScreenIds kMapScreen = {
    kSoundMapTraceColour, kSoundMapBackgroundColour, kSoundMapScaleColour,
    kSoundMapPanelColour, kSoundMapBezelColour,      kSoundMapGlow,
    kSoundMapPad,         kSoundMapBezelSize,        kSoundMapUseScaleCheck,
    kSoundMapUseBezelCheck};
constexpr TraceScreenIds kScanScreen = {
    kSoundScanTraceColour, kSoundScanBackgroundColour, kSoundScanScaleColour,
    kSoundScanPanelColour, kSoundScanBezelColour,      kSoundScanGlow,
    kSoundScanPad,         kSoundScanBezelSize,        kSoundScanUseScaleCheck,
    kSoundScanUseBezelCheck};
// Only the map goes through ReadSoundBuildRequest; the scan reads its sound, normalise check, step
// and delay itself.
constexpr SoundPageIds kMapSound = {kSoundMapSound, kSoundMapFrames, kSoundMapNormalizeCheck,
                                    kSoundMapMatchTimeCheck};

// Every line and the cursor are two drawing units wide: one final pixel.
constexpr int kLinePen = 2;
// The cursor stops this short of the strip's top and bottom.
constexpr int kCursorGap = 4;
// The Advanced box's bounds of the dim factor: a settings file may hold anything, and the
// factor is held to them rather than used as it stands.
constexpr int kLeastDimPercent = 1, kMostDimPercent = 99;

// Width is the number of columns, so it is also the number of analysis segments one frame shows.
SoundStripLook ReadStripLook(HWND dialog, const TraceScreenIds &screen, UINT width, UINT depth,
                             UINT channels)
{
    return {ReadTraceScreen(dialog, screen), ReadSpinValue(dialog, width),
            ReadSpinValue(dialog, depth), ReadChoice(dialog, channels, kStereo, kRightOnly)};
}

SoundStripLook ReadMapLook(HWND dialog)
{
    return ReadStripLook(dialog, kMapScreen, kSoundMapWidth, kSoundMapDepth, kSoundMapChannels);
}

SoundStripLook ReadScanLook(HWND dialog)
{
    return ReadStripLook(dialog, kScanScreen, kSoundScanWidth, kSoundScanDepth,
                         kSoundScanChannels);
}

// The pen of the column's colour, made again only when the colour changes.
class ColumnPen
{
public:
    // Keeps the pen selected at construction so the destructor can put it back; the destructor
    // body runs before pen_ is destroyed, so the last pen made is out of the DC when it goes.
    explicit ColumnPen(HDC dc) : dc_(dc), previous_(GetCurrentObject(dc, OBJ_PEN)) {}
    ~ColumnPen() { SelectObject(dc_, previous_); }
    ColumnPen(const ColumnPen &) = delete;
    ColumnPen &operator=(const ColumnPen &) = delete;

    void Use(int colour)
    {
        // pen_ is tested too, so the first call always makes a pen whatever colour_ starts as.
        if (pen_ && colour == colour_)
            return;
        GdiObject<HPEN> pen(CreatePen(PS_SOLID, kLinePen, colour));
        // Selected before pen_ takes it, so the pen being replaced is no longer in the DC when
        // pen_ lets it go.
        SelectObject(dc_, pen.get());
        pen_ = std::move(pen);
        colour_ = colour;
    }

private:
    HDC dc_;
    HGDIOBJ previous_;
    GdiObject<HPEN> pen_;
    int colour_ = -1;
};

void VerticalLine(HDC dc, int x, int top, int bottom)
{
    MoveToEx(dc, x, top, nullptr);
    LineTo(dc, x, bottom);
}

// Draws the strip column by column in the colours given; after column `cursor` the cursor.
HGLOBAL RenderStrip(const SoundStripLook &look, const SoundAnalysis &analysis, int start,
                    const std::function<int(int)> &colour, int cursor, int cursorColour)
{
    const TraceScreen &screen = look.screen;
    // m is in drawing units; W columns two units apart and a depth of D final pixels give a
    // drawing of 2W + 2m by 2D + 2m, halved at the end to W + m by D + m.
    const int m = screen.Margin(), W = look.width, D = look.depth;
    ScopedRenderSurface surface = NewTraceSurface(screen, 2 * W + 2 * m, 2 * D + 2 * m);
    if (!surface)
        return nullptr;
    {
        // The inner block ends ColumnPen's life, restoring the DC's pen and freeing the last one,
        // before FinishTraceScreen works on the surface.
        const HDC dc = surface.dc();
        ColumnPen pen(dc);
        const bool stereo = look.channels == kStereo;
        // f is a line's half-length at level 255. Stereo splits the depth into two bands centred a
        // quarter and three quarters down, each kept 4 units short: for D = 40, f = 16, centres at
        // m + 20 and m + 60, and a full level runs m + 4 to m + 36. Mono centres at m + D with f =
        // D, so a full level spans the whole depth.
        const double f = stereo ? 2 * D * 0.25 - 4 : 2 * D * 0.5;
        // Mono draws from the left, right or combined levels by the channel choice; stereo ignores
        // this and uses left and right.
        const int *single = look.channels == kLeftOnly    ? analysis.left
                            : look.channels == kRightOnly ? analysis.right
                                                          : analysis.combined;
        const int upper = stereo ? m + 2 * D / 4 : m + D, lower = m + D + 2 * D / 4;
        for (int j = 0; j < W; j++) {
            // k is the analysis segment of column j, so the analysis must hold at least start + W
            // segments.
            const int x = m + 2 * j, k = start + j;
            pen.Use(colour(j));
            if (stereo) {
                const int left = static_cast<int>(analysis.left[k] * f * (1.0 / 255));
                const int right = static_cast<int>(analysis.right[k] * f * (1.0 / 255));
                VerticalLine(dc, x, upper - left, upper + left);
                VerticalLine(dc, x, lower - right, lower + right);
            } else {
                const int a = static_cast<int>(single[k] * f * (1.0 / 255));
                VerticalLine(dc, x, upper - a, upper + a);
            }
            // A cursor of -1 or W matches no column, so the map and the fully lit scan frame draw
            // none. The cursor is drawn after its column, over it, from 4 units below the top to 4
            // above the bottom.
            if (j == cursor) {
                pen.Use(cursorColour);
                VerticalLine(dc, x, m + kCursorGap, m + 2 * D - kCursorGap);
            }
        }
    }
    // The grid inset in final pixels is half the margin: the pad, plus the bezel size when the
    // bezel is on.
    return FinishTraceScreen(surface, screen,
                             screen.pad + (screen.useBezel ? screen.bezelSize : 0));
}

// Analyses look.width segments, one per column, so the preview strip holds the whole sound. A
// failed analysis answers 0 with no message, unlike AnalyseBuildSound.
int Preview(EffectContext *context, const SoundStripLook &look, const std::string &sound,
            int flags, const std::function<HGLOBAL(const SoundAnalysis &)> &render)
{
    ScopedSoundAnalysis analysis;
    if (!analysis.Analyse(sound, look.width, flags))
        return 0;
    context->resultImage = render(*analysis);
    return context->resultImage != nullptr;
}

int NormalizeFlag(HWND dialog, UINT check)
{
    return ReadCheck(dialog, check) ? kAnalyseNormalize : 0;
}

} // namespace

double ScanDimShare()
{
    // A setting of 40 gives 0.4; settings of 0 or 150 are held to 0.01 and 0.99.
    return std::clamp(settings::AdvancedVoiceDarkColorFactor, kLeastDimPercent, kMostDimPercent) /
           100.0;
}

int ScanColumnColour(int trace, int j, int c, bool fade, double dim)
{
    // Testing j >= c first also covers c = 0, so the fade's division never sees zero; the cursor's
    // own column is dimmed.
    if (j >= c)
        return ScaleColour(trace, dim);
    if (!fade)
        return trace;
    // The share rises from dim at column 0 toward 1 just before the cursor: dim 0.4, c = 10, j = 5
    // gives 0.4 + 0.5 × 0.6 = 0.7.
    return ScaleColour(trace, dim + static_cast<double>(j) / c * (1 - dim));
}

int ScanCursorColour(int trace)
{
    // A luminance of exactly 128 counts as dark and gets a white cursor.
    return Luminance(GetRValue(trace), GetGValue(trace), GetBValue(trace)) > 128
               ? RGB(0, 0, 0)
               : RGB(255, 255, 255);
}

HGLOBAL RenderSoundMapFrame(const SoundStripLook &look, const SoundAnalysis &analysis, int start)
{
    const int trace = look.screen.trace;
    // A cursor of -1 matches no column, so the trace passed as the cursor colour is never drawn.
    return RenderStrip(look, analysis, start, [trace](int) { return trace; }, -1, trace);
}

HGLOBAL RenderSoundScanFrame(const SoundStripLook &look, const SoundAnalysis &analysis,
                             int cursor, bool fade)
{
    const int trace = look.screen.trace;
    const double dim = ScanDimShare();
    // Always from segment 0, since the scan's analysis has one segment per column.
    return RenderStrip(
        look, analysis, 0,
        [&](int j) { return ScanColumnColour(trace, j, cursor, fade, dim); }, cursor,
        ScanCursorColour(trace));
}

int __cdecl SoundMapPreview(EffectContext *context)
{
    const SoundStripLook look = ReadMapLook(context->dialog);
    return Preview(context, look, ReadSoundPath(context->dialog, kSoundMapSound),
                   kAnalyseNormalize, [&look](const SoundAnalysis &analysis) {
                       return RenderSoundMapFrame(look, analysis, 0);
                   });
}

int __cdecl SoundMapBuild(EffectContext *context)
{
    const SoundStripLook look = ReadMapLook(context->dialog);
    SoundBuildRequest request = ReadSoundBuildRequest(context->dialog, kMapSound);
    // Frame i shows segments i × width through i × width + width - 1 of an analysis of frames ×
    // width segments.
    request.segmentsPerFrame = look.width;
    // Frames that could never all be held are refused before the long analysis.
    const int m = look.screen.Margin();
    // A final frame is width + m by depth + m pixels, half the drawing's size.
    if (!FramesFitInMemory(request.frames, look.width + m, look.depth + m))
        return 0;
    // Mode 0 analyses levels; each renderer holds look by reference, and look outlives
    // BuildSoundFrames.
    return BuildSoundFrames(context, request, 0, [&look] {
        return SoundFrameRenderer([&look](const SoundAnalysis &analysis, int i) {
            return RenderSoundMapFrame(look, analysis, i * look.width);
        });
    });
}

int __cdecl SoundScanPreview(EffectContext *context)
{
    const HWND dialog = context->dialog;
    const SoundStripLook look = ReadScanLook(dialog);
    const bool fade = ReadCheck(dialog, kSoundScanFadeCheck) != 0;
    return Preview(context, look, ReadSoundPath(dialog, kSoundScanSound),
                   NormalizeFlag(dialog, kSoundScanNormalizeCheck),
                   [&](const SoundAnalysis &analysis) {
                       // The preview puts the cursor a third of the way along: width 90 gives
                       // column 30.
                       return RenderSoundScanFrame(look, analysis, look.width / 3, fade);
                   });
}

int __cdecl SoundScanBuild(EffectContext *context)
{
    const HWND dialog = context->dialog;
    const SoundStripLook look = ReadScanLook(dialog);
    const bool fade = ReadCheck(dialog, kSoundScanFadeCheck) != 0;
    // A step below 1 is taken as 1, so the frame count below never divides by zero.
    const int step = std::max(ReadSpinValue(dialog, kSoundScanStepSize), 1);
    const int pause = ReadSpinValue(dialog, kSoundScanPause);
    const int delay = ReadSpinValue(dialog, IDC_DELAY);
    ScopedSoundAnalysis analysis;
    // One strip's worth of segments, as in the preview; an unreadable sound is reported by
    // AnalyseBuildSound.
    if (!AnalyseBuildSound(context, &analysis, ReadSoundPath(dialog, kSoundScanSound), look.width,
                           NormalizeFlag(dialog, kSoundScanNormalizeCheck)))
        return 0;
    // The frame count rounds up: W = 100, step = 30 gives 4 frames with the cursor at columns 0,
    // 30, 60 and 90.
    const int W = look.width, scanned = (W + step - 1) / step;
    const SoundAnalysis &levels = *analysis;
    // The renderers use levels and look by reference; both live until this function returns.
    if (!AddEffectFrames(context, {scanned, delay}, [&] {
            return FrameRenderer(
                [&](int i) { return RenderSoundScanFrame(look, levels, i * step, fade); });
        }))
        return 0;
    // With no pause the animation ends on the last cursor frame and no whole-strip frame is added.
    if (pause <= 0)
        return 1;
    // The whole strip lit, held for the pause: no progress report of its own.
    GlobalBlock whole(RenderSoundScanFrame(look, *analysis, W, fade));
    if (!whole || !AddFrame(context->frames, whole.get(), delay))
        return 0;
    // When AddFrame fails, whole still owns the block and frees it; once added, the list holds it,
    // so whole must let it go.
    whole.release();
    // The last frame is held for the delay plus the pause: 10 and 200 give 210.
    return SetLastFrameDelay(context->frames, delay + pause);
}
