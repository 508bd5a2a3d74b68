// Packed-image blocks laid out byte by byte for the host's tests, so that what the host
// reads is checked against bytes written by hand, not against code of either side.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

// A header as the plug-in fills it, with the fields a test may then spoil.
inline BITMAPINFOHEADER HandHeader(int width, int height, int bits, DWORD coloursUsed)
{
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bits);
    header.biCompression = BI_RGB;
    header.biClrUsed = header.biClrImportant = coloursUsed;
    return header;
}

// A movable block of exactly 40 + after.size() bytes (or `size` bytes when given, cut or
// padded with zeros): the header, then the colour table and rows as the test spells them.
inline HGLOBAL HandBlock(const BITMAPINFOHEADER &header, const std::vector<uint8_t> &after,
                         size_t size = 0)
{
    std::vector<uint8_t> bytes(sizeof(header));
    std::memcpy(bytes.data(), &header, sizeof(header));
    bytes.insert(bytes.end(), after.begin(), after.end());
    if (size)
        bytes.resize(size);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}
