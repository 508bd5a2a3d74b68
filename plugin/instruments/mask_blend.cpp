#include "instruments/mask_blend.h"

#include "imaging/colour_helpers.h"

#include <algorithm>

int MapGrey(const PackedImage *map, const uint8_t *row, int x)
{
    return map->biBitCount == 8 ? row[x] : row[3 * x + 2];
}

void BlendThroughMap(PackedImage *picture, int at, const PackedImage *map, MapSense sense,
                     int colour, int percent)
{
    uint8_t over[3];
    PixelBytes(colour, over);
    percent = std::clamp(percent, 0, 100);
    const int width = std::min<int>(map->biWidth, picture->biWidth - at);
    const int height = std::min<int>(map->biHeight, picture->biHeight - at);
    for (int y = 0; y < height; y++) {
        const uint8_t *row = ImageRow(map, y);
        uint8_t *p = ImageRow(picture, at + y) + 3 * at;
        for (int x = 0; x < width; x++, p += 3) {
            const int grey = MapGrey(map, row, x);
            const int full = sense == MapSense::kWhiteTakesColour ? grey : 255 - grey;
            const int weight = percent == 100 ? full : full * percent / 100;
            if (weight)
                BlendPixel(p, over, weight);
        }
    }
}
