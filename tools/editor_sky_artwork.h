// The sky behind the altimeter's data point editor (CPX 7222): 188 × 86, true colour.
#pragma once

#include "gdi_canvas.h"

Picture EditorSky();
