// The build the curve-driven gauges share: the page's data point list spread over its frame
// count, one frame rendered and handed over per reading.
#pragma once

#include <windows.h>

#include "foundation/effect_context.h"

#include <functional>
#include <vector>

// The readings (fractions of full scale) of `frames` frames from the data point control's
// text; false when they cannot be allocated.
bool ReadGaugeCurve(HWND dialog, UINT points, int frames, std::vector<double> *readings);

// A frame at one reading; null when it cannot be made.
using GaugeFrameRenderer = std::function<HGLOBAL(double reading)>;

// Renders a frame for each reading on every processor and appends them in order with the
// main dialog's delay; newRenderer() gives each worker, on its own thread, the renderer it
// draws with. 0 when the readings cannot be allocated or a frame cannot be made or added.
int BuildGaugeFrames(EffectContext *context, UINT points, UINT frames,
                     const std::function<GaugeFrameRenderer()> &newRenderer);
