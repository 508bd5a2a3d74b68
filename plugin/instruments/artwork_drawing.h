// Artwork images copied unchanged onto a drawing: the dials and faces the needles turn over.
#pragma once

#include <windows.h>

#include "imaging/packed_image.h"

// Copies the image 1:1 with its top-left corner at (x, y).
void DrawArtwork(HDC dc, const PackedImage *image, int x, int y);
