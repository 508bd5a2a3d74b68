// Bitmaps shipped as the plug-in's own bitmap resources: the panel textures.
#pragma once

#include <windows.h>

#include "imaging/packed_image.h"

// The resource's packed image, read in place: it lives as long as the module and is never
// freed. Null when the module has no such bitmap.
const PackedImage *FindBitmapResource(HMODULE module, int id);
