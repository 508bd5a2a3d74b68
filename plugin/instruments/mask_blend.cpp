/*
 * Blends a colour, an overlay or a darkening into a 24-bit picture through a grey weight map laid
 * at a given corner. Each public blend passes a per-pixel lambda to ForEachUnderMap, which trims
 * the map where it runs past the picture's right and bottom edges and walks both images row by
 * row. The lambda reads the map's grey with MapGrey and blends through BlendPixel or a byte-weight
 * table.
 */
#include "instruments/mask_blend.h"

#include "imaging/colour_helpers.h"

#include <algorithm>

int MapGrey(const PackedImage *map, const uint8_t *row, int x)
{
    // An 8-bit map's byte is its grey. Any other depth is read as three bytes a pixel, taking the
    // third one (red in blue-green-red order).
    return map->biBitCount == 8 ? row[x] : row[3 * x + 2];
}

namespace
{

// Runs work(picture pixel, map row, x, y) over every pixel of the map laid at `at` that falls
// inside the picture; x and y count in the map.
template <typename Work>
void ForEachUnderMap(PackedImage *picture, POINT at, const PackedImage *map, Work work)
{
    // A 100-wide map at x 250 of a 300-wide picture covers only 50 columns.
    const int width = std::min<int>(map->biWidth, picture->biWidth - at.x);
    const int height = std::min<int>(map->biHeight, picture->biHeight - at.y);
    for (int y = 0; y < height; y++) {
        const uint8_t *row = ImageRow(map, y);
        uint8_t *p = ImageRow(picture, at.y + y) + 3 * at.x;
        for (int x = 0; x < width; x++, p += 3)
            work(p, row, x, y);
    }
}

} // namespace

void BlendThroughMap(PackedImage *picture, int at, const PackedImage *map, MapSense sense,
                     int colour, int percent)
{
    BlendThroughMap(picture, POINT{at, at}, map, sense, colour, percent);
}

void BlendThroughMap(PackedImage *picture, POINT at, const PackedImage *map, MapSense sense,
                     int colour, int percent)
{
    uint8_t over[3];
    PixelBytes(colour, over);
    percent = std::clamp(percent, 0, 100);
    ForEachUnderMap(picture, at, map, [&](uint8_t *p, const uint8_t *row, int x, int) {
        const int grey = MapGrey(map, row, x);
        // With black taking the colour, grey 0 gives full weight 255 and grey 255 gives none.
        const int full = sense == MapSense::kWhiteTakesColour ? grey : 255 - grey;
        // At 50 percent a full 255 becomes 127; the 100 case skips the division.
        const int weight = percent == 100 ? full : full * percent / 100;
        if (weight)
            BlendPixel(p, over, weight);
    });
}

void OverlayThroughMap(PackedImage *picture, POINT at, const PackedImage *overlay,
                       const PackedImage *map)
{
    ForEachUnderMap(picture, at, map, [&](uint8_t *p, const uint8_t *row, int x, int y) {
        const int weight = MapGrey(map, row, x);
        // The overlay is read at the map's own x and y, so it must be at least as large as the
        // part of the map walked.
        if (weight)
            BlendPixel(p, ImageRow(overlay, y) + 3 * x, weight);
    });
}

void ShadeThroughMap(PackedImage *picture, POINT at, const PackedImage *map)
{
    ForEachUnderMap(picture, at, map, [&](uint8_t *p, const uint8_t *row, int x, int) {
        // The grey picks a table that is indexed by each of the picture's bytes.
        const uint8_t *shade = ByteWeights(MapGrey(map, row, x));
        for (int c = 0; c < 3; c++)
            p[c] = shade[p[c]];
    });
}
