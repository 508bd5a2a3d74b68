/*
 * Draws the Lissajous effect's frames. ReadLissajousLook gathers the page's values,
 * LissajousPoints samples the curve, and RenderLissajousFrame strokes it onto a trace surface and
 * finishes the screen. The preview draws one frame at phase 0. The build asks AddEffectFrames for
 * LissajousFrameCount frames, each turning one phase by increment × frame index degrees.
 */
#include "effects/lissajous.h"

#include "effects/effect_frames.h"
#include "foundation/gdi_guards.h"
#include "resources/page_ids.h"
#include "resources/resource_ids.h"
#include "ui/page_values.h"

#include <cmath>
#include <cstdlib>

namespace
{

constexpr double kPi = 3.141592653589793;
constexpr int kFullTurn = 360;

constexpr TraceScreenIds kScreenIds = {
    kLissajousTraceColour, kLissajousBackgroundColour, kLissajousScaleColour,
    kLissajousPanelColour, kLissajousBezelColour,      kLissajousGlow,
    kLissajousPad,         kLissajousBezelSize,        kLissajousUseScaleCheck,
    kLissajousUseBezelCheck};

// The increment list's selected item read as a signed number. A list showing no item (a
// settings file may select past its end) turns the phase by the page's initial increment.
int ReadIncrement(HWND dialog)
{
    const HWND list = GetDlgItem(dialog, kLissajousIncrement);
    const LRESULT item = SendMessageA(list, CB_GETCURSEL, 0, 0);
    char text[32] = {};
    if (item != CB_ERR) {
        const LRESULT length = SendMessageA(list, CB_GETLBTEXTLEN, item, 0);
        // The text is read only if it fits the 32-byte buffer with its terminator; otherwise the
        // buffer stays empty, atoi gives 0 and the default increment is used.
        if (length >= 0 && length < static_cast<LRESULT>(sizeof text))
            SendMessageA(list, CB_GETLBTEXT, item, reinterpret_cast<LPARAM>(text));
    }
    const int increment = std::atoi(text);
    return increment != 0 ? increment : kDefaultLissajousIncrement;
}

} // namespace

LissajousLook ReadLissajousLook(HWND dialog)
{
    return {ReadTraceScreen(dialog, kScreenIds),
            ReadSpinValue(dialog, kLissajousSize),
            ReadSpinValue(dialog, kLissajousTraceSize),
            ReadSpinValue(dialog, kLissajousHorizontal),
            ReadSpinValue(dialog, kLissajousVertical),
            ReadIncrement(dialog),
            ReadCheck(dialog, kLissajousVaryYPhaseCheck) != 0};
}

int LissajousFrameCount(int increment)
{
    // Integer division: an increment of 3 gives 120 frames, -7 gives 51, and 0 falls back to the
    // default 3.
    return increment != 0 ? kFullTurn / std::abs(increment) : kFullTurn / kDefaultLissajousIncrement;
}

std::vector<POINT> LissajousPoints(int size, int horizontal, int vertical, double phaseX,
                                   double phaseY)
{
    const int S = size;
    // Each step covers one 2S-th of the X cycles, so about 2S points are drawn; for example, size
    // 100 and horizontal 3 give dx = 5.4 degrees. Y advances vertical/horizontal times as fast, so
    // both finish their whole cycles together.
    const double dx = horizontal * 360.0 / (2 * S), dy = vertical * 360.0 / (2 * S);
    std::vector<POINT> points;
    for (double ax = 0, ay = 0; ax < horizontal * 360.0; ax += dx, ay += dy)
        points.push_back({static_cast<int>(std::cos((phaseX + ax) * kPi / 180) * S) + S,
                          static_cast<int>(std::sin((phaseY + ay) * kPi / 180) * S) + S});
    return points;
}

HGLOBAL RenderLissajousFrame(const LissajousLook &look, double phaseX, double phaseY)
{
    const TraceScreen &screen = look.screen;
    // The curve's 2S span plus a margin on each side makes a square surface.
    const int m = screen.Margin(), side = 2 * look.size + 2 * m;
    ScopedRenderSurface surface = NewTraceSurface(screen, side, side);
    if (!surface)
        return nullptr;
    {
        const HDC dc = surface.dc();
        ScopedPen pen(dc, screen.trace, 2 * look.traceSize);
        const std::vector<POINT> points =
            LissajousPoints(look.size, look.horizontal, look.vertical, phaseX, phaseY);
        // Segment by segment, each with its own round ends, and back to the start.
        MoveToEx(dc, points[0].x + m, points[0].y + m, nullptr);
        for (size_t i = 1; i < points.size(); i++)
            LineTo(dc, points[i].x + m, points[i].y + m);
        // The last segment closes the curve on its first point.
        LineTo(dc, points[0].x + m, points[0].y + m);
    }
    const int gridInset = screen.pad / 2 + (screen.useBezel ? screen.bezelSize : 0);
    return FinishTraceScreen(surface, screen, gridInset);
}

int __cdecl LissajousPreview(EffectContext *context)
{
    context->resultImage = RenderLissajousFrame(ReadLissajousLook(context->dialog), 0, 0);
    return context->resultImage != nullptr;
}

int __cdecl LissajousBuild(EffectContext *context)
{
    const LissajousLook look = ReadLissajousLook(context->dialog);
    const int delay = ReadSpinValue(context->dialog, IDC_DELAY);
    return AddEffectFrames(context, {LissajousFrameCount(look.increment), delay}, [&look] {
        return FrameRenderer([&look](int i) {
            // Frame i turns the phase by increment × i degrees; for example, increment 3 at frame
            // 10 gives 30 degrees.
            const double phase = static_cast<double>(look.increment) * i;
            return look.varyYPhase ? RenderLissajousFrame(look, 0, phase)
                                   : RenderLissajousFrame(look, phase, 0);
        });
    });
}
