// The CPX artwork files the generators write: a 52-byte header ("CPX_HEAD", the inflated
// size, the stream size, 1, 32 zero bytes) and a zlib stream of a complete packed image
// (header, colour table, bottom-up rows).
#pragma once

#include "gdi_canvas.h"

#include <windows.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Grey levels, one byte a pixel, top-down.
struct GreyImage {
    int width, height;
    std::vector<uint8_t> levels;
};

inline BITMAPINFOHEADER Header(int width, int height, int bits, int stride, int colours)
{
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = static_cast<WORD>(bits);
    info.biSizeImage = stride * height;
    info.biClrUsed = info.biClrImportant = colours;
    return info;
}

// The packed image of a grey picture: header, grey-ramp colour table, bottom-up rows.
inline std::vector<uint8_t> PackedGrey(const GreyImage &image)
{
    const int stride = (image.width + 3) & ~3;
    const BITMAPINFOHEADER info = Header(image.width, image.height, 8, stride, 256);
    std::vector<uint8_t> bytes(sizeof info + 4 * 256 + info.biSizeImage);
    std::memcpy(bytes.data(), &info, sizeof info);
    uint8_t *table = bytes.data() + sizeof info;
    for (int i = 0; i < 256; i++)
        std::memset(table + 4 * i, i, 3);
    uint8_t *rows = table + 4 * 256;
    for (int y = 0; y < image.height; y++)
        std::memcpy(rows + stride * (image.height - 1 - y), &image.levels[image.width * y],
                    image.width);
    return bytes;
}

// The packed image of a colour picture: header, bottom-up rows of blue, green, red.
inline std::vector<uint8_t> PackedColour(const Picture &picture)
{
    const int stride = (picture.width * 3 + 3) & ~3;
    const BITMAPINFOHEADER info = Header(picture.width, picture.height, 24, stride, 0);
    std::vector<uint8_t> bytes(sizeof info + info.biSizeImage);
    std::memcpy(bytes.data(), &info, sizeof info);
    uint8_t *rows = bytes.data() + sizeof info;
    for (int y = 0; y < picture.height; y++)
        std::memcpy(rows + stride * (picture.height - 1 - y), &picture.bgr[3 * picture.width * y],
                    3 * picture.width);
    return bytes;
}

inline void PutLittleEndian(uint8_t *at, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

inline bool WriteArtwork(const std::string &path, const std::vector<uint8_t> &image)
{
    uLongf streamBytes = compressBound(image.size());
    std::vector<uint8_t> resource(52 + streamBytes);
    if (compress2(resource.data() + 52, &streamBytes, image.data(), image.size(), 9) != Z_OK)
        return false;
    resource.resize(52 + streamBytes);
    std::memcpy(resource.data(), "CPX_HEAD", 8);
    PutLittleEndian(&resource[8], static_cast<uint32_t>(image.size()));
    PutLittleEndian(&resource[12], static_cast<uint32_t>(streamBytes));
    PutLittleEndian(&resource[16], 1);

    FILE *out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    const bool written = std::fwrite(resource.data(), 1, resource.size(), out) == resource.size();
    return std::fclose(out) == 0 && written;
}
