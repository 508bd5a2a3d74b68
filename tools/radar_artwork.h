// The radar's graticule (CPX 7210): 526 × 526, black on white, centred on the screen's centre.
#pragma once

#include "gdi_canvas.h"

Picture RadarGraticule();
