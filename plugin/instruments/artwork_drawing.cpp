/*
 * Draws artwork packed images onto a DC, whole or as a band of rows, and overlays one 24-bit image
 * onto another, leaving out a key colour.
 */
#include "instruments/artwork_drawing.h"

#include "imaging/colour_helpers.h"

#include <algorithm>
#include <cstring>

void DrawArtwork(HDC dc, const PackedImage *image, int x, int y)
{
    DrawArtworkRows(dc, image, x, y, 0, image->biHeight);
}

void DrawArtworkRows(HDC dc, const PackedImage *image, int x, int y, int first, int rows)
{
    BITMAPINFOHEADER header = *image;
    if (header.biBitCount > 8) // artwork may carry a colour count where no table follows
        header.biClrUsed = header.biClrImportant = 0;
    // Rows are stored bottom-up: the part's lowest row is the source's starting line.
    const int below = image->biHeight - first - rows;
    // SetDIBitsToDevice counts source lines from the bottom. Height 100, first 10 and rows 30 give
    // below 60: bottom-up rows 60 to 89, which are top-down rows 10 to 39.
    SetDIBitsToDevice(dc, x, y, image->biWidth, rows, 0, below, 0, image->biHeight,
                      ImagePixels(image), reinterpret_cast<const BITMAPINFO *>(&header),
                      DIB_RGB_COLORS);
}

void CopyArtworkExceptKey(PackedImage *picture, int at, const PackedImage *image, int key)
{
    uint8_t keyBytes[3];
    PixelBytes(key, keyBytes);
    // The copy is clipped to what fits after the offset: picture width 100, at 10 and image width
    // 120 copy 90 columns.
    const int width = std::min<int>(image->biWidth, picture->biWidth - at);
    const int height = std::min<int>(image->biHeight, picture->biHeight - at);
    for (int y = 0; y < height; y++) {
        const uint8_t *from = ImageRow(image, y);
        uint8_t *to = ImageRow(picture, at + y) + 3 * at;
        for (int x = 0; x < width; x++, from += 3, to += 3)
            if (std::memcmp(from, keyBytes, 3) != 0)
                std::memcpy(to, from, 3);
    }
}
