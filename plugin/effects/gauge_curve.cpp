/*
 * Turns the page's data point list into one reading per frame and renders a frame for each. The
 * factory given to AddEffectFrames calls newRenderer once for each renderer it makes, and that
 * renderer looks up its frame's reading by index in the shared vector.
 */
#include "effects/gauge_curve.h"

#include "config/data_point_list.h"
#include "effects/effect_frames.h"
#include "resources/resource_ids.h"
#include "ui/page_values.h"

bool ReadGaugeCurve(HWND dialog, UINT points, int frames, std::vector<double> *readings)
{
    // The extra character holds the terminator: GetWindowTextA copies at most kDataPointTextLength
    // characters and cuts off any longer text.
    char text[kDataPointTextLength + 1] = "";
    GetWindowTextA(GetDlgItem(dialog, points), text, sizeof text);
    return InterpolateDataPoints(ParseDataPointList(text), frames, readings);
}

int BuildGaugeFrames(EffectContext *context, UINT points, UINT frames,
                     const std::function<GaugeFrameRenderer()> &newRenderer)
{
    const int count = ReadSpinValue(context->dialog, frames);
    const int delay = ReadSpinValue(context->dialog, IDC_DELAY);
    std::vector<double> readings;
    if (!ReadGaugeCurve(context->dialog, points, count, &readings))
        return 0;
    return AddEffectFrames(context, {count, delay}, [&readings, &newRenderer] {
        const GaugeFrameRenderer render = newRenderer();
        return FrameRenderer([&readings, render](int i) { return render(readings[i]); });
    });
}
