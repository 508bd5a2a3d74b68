// Artwork images copied unchanged onto a drawing: the dials and faces the needles turn over.
#pragma once

#include <windows.h>

#include "imaging/packed_image.h"

// Copies the image 1:1 with its top-left corner at (x, y).
void DrawArtwork(HDC dc, const PackedImage *image, int x, int y);
// Copies `rows` rows of the image, from row `first` (top-down) on, with the first of them at
// (x, y): a face taller than the window it shows through.
void DrawArtworkRows(HDC dc, const PackedImage *image, int x, int y, int first, int rows);

// Copies a 24-bit image pixel by pixel onto the picture at (at, at), leaving the picture's
// pixels where the image holds exactly the key colour: the windows cut into a face.
void CopyArtworkExceptKey(PackedImage *picture, int at, const PackedImage *image, int key);
