// Laying a colour over a picture through a grey weight map: the silhouettes that paint what
// lies outside an instrument in the panel colour, and the glyph coverage of digit strips.
// Every blend is per byte below × (255 - w) / 255 + over × w / 255, both terms truncated,
// looked up in the byte-weight table instead of multiplied pixel by pixel.
#pragma once

#include "imaging/byte_weights.h"
#include "imaging/packed_image.h"

#include <windows.h>

#include <cstdint>

// One pixel's blue, green and red bytes blended with the colour's: weight 0 keeps the pixel,
// 255 gives the colour. Inline: the blends run it for every pixel of a frame.
inline void BlendPixel(uint8_t *pixel, const uint8_t over[3], int weight)
{
    const uint8_t *kept = ByteWeights(255 - weight), *taken = ByteWeights(weight);
    for (int c = 0; c < 3; c++)
        pixel[c] = static_cast<uint8_t>(kept[pixel[c]] + taken[over[c]]);
}

// Which end of a map's grey scale lays the colour on: white (a silhouette white outside the
// instrument) or black (a mask black outside the dial).
enum class MapSense { kWhiteTakesColour, kBlackTakesColour };

// The map's grey at pixel x of one of its rows: the index of an 8-bit grey map, the red of a
// 24-bit one.
int MapGrey(const PackedImage *map, const uint8_t *row, int x);

// Blends the colour into the picture through the map laid with its top-left corner at
// (at, at); what of the map falls outside the picture is left out. Below 100 percent every
// weight is scaled down first (weight × percent / 100, truncated): the fading afterimages.
void BlendThroughMap(PackedImage *picture, int at, const PackedImage *map, MapSense sense,
                     int colour, int percent = 100);
// The same with the map's corner anywhere: the meters side by side of a stereo pair.
void BlendThroughMap(PackedImage *picture, POINT at, const PackedImage *map, MapSense sense,
                     int colour, int percent = 100);

// Lays a 24-bit overlay of the map's size over the picture at `at`, each pixel blended with
// the map's grey as the overlay's weight: a frame and glass drawn over a needle.
void OverlayThroughMap(PackedImage *picture, POINT at, const PackedImage *overlay,
                       const PackedImage *map);
// Darkens the picture under the map at `at`: every byte becomes byte x grey / 255, the
// shading of a glass dome.
void ShadeThroughMap(PackedImage *picture, POINT at, const PackedImage *map);
