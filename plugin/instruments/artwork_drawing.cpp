#include "instruments/artwork_drawing.h"

void DrawArtwork(HDC dc, const PackedImage *image, int x, int y)
{
    BITMAPINFOHEADER header = *image;
    if (header.biBitCount > 8) // artwork may carry a colour count where no table follows
        header.biClrUsed = header.biClrImportant = 0;
    SetDIBitsToDevice(dc, x, y, image->biWidth, image->biHeight, 0, 0, 0, image->biHeight,
                      ImagePixels(image), reinterpret_cast<const BITMAPINFO *>(&header),
                      DIB_RGB_COLORS);
}
