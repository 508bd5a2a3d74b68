/*
 * Reads a trace screen's controls from the page and opens a surface of the drawing's size filled
 * with the background. After the caller has drawn on it, the screen's glow, bezel, panel and grid
 * settings are gathered into a ScreenFinish for FinishScreen.
 */
#include "effects/trace_screen.h"

#include "effects/effect_frames.h"
#include "instruments/screen_finish.h"
#include "ui/page_values.h"

TraceScreen ReadTraceScreen(HWND dialog, const TraceScreenIds &ids)
{
    return {ReadSwatchColour(dialog, ids.trace),
            ReadSwatchColour(dialog, ids.background),
            ReadSwatchColour(dialog, ids.scale),
            ReadSwatchColour(dialog, ids.panel),
            ReadSwatchColour(dialog, ids.bezel),
            ReadSpinValue(dialog, ids.glow),
            ReadSpinValue(dialog, ids.pad),
            ReadSpinValue(dialog, ids.bezelSize),
            ReadCheck(dialog, ids.useScale) != 0,
            ReadCheck(dialog, ids.useBezel) != 0};
}

ScopedRenderSurface NewTraceSurface(const TraceScreen &screen, int width, int height)
{
    ScopedRenderSurface surface(width, height);
    // An empty surface is returned as it is, for the caller to test.
    if (surface)
        FillSurface(surface, screen.background);
    return surface;
}

HGLOBAL FinishTraceScreen(ScopedRenderSurface &surface, const TraceScreen &screen,
                          int gridInset)
{
    // The bezel band is in drawing units, while the grid inset is in final pixels.
    const ScreenFinish finish = {screen.glow,  screen.BezelBand(), screen.bezel, screen.panel,
                                 screen.useScale, gridInset,        screen.scale};
    return FinishScreen(surface, finish);
}
