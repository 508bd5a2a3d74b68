/*
 * Paints a dialog's client area either with the plain button-face brush or with a bitmap resource
 * that is tinted and tiled over it. PaintDialogBackground makes the choice: on a screen of 8 bits
 * or fewer, or when settings::SolidBackground is set, it fills the area and returns 0. Otherwise
 * it copies the resource into a buffer, tints that copy and selects the image's palette into the
 * DC. It then builds a device bitmap, tiles it across the area and releases the palette. A missing
 * or truncated resource paints nothing, and the function still returns 1.
 */
#include "ui/dialog_background.h"

#include "config/settings.h"
#include "foundation/plugin_instance.h"
#include "imaging/colour_helpers.h"
#include "imaging/image_drawing.h"
#include "imaging/palette_search.h"
#include "resources/resource_ids.h"

#include <cstring>
#include <vector>

namespace
{

// A light face colour would wash the texture out: tint towards the shadow colour instead.
int TextureTint()
{
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // The three channels are the 0–255 bytes of the face colour, and a luminance above 200
    // switches the tint to the shadow colour.
    if (Luminance(GetRValue(face), GetGValue(face), GetBValue(face)) > 200)
        return static_cast<int>(GetSysColor(COLOR_BTNSHADOW));
    return static_cast<int>(face);
}

// A writable copy of the texture resource (header, colour table, pixels), empty when the
// resource cannot be found.
std::vector<uint8_t> LoadTexture()
{
    HRSRC found = FindResourceA(g_module, MAKEINTRESOURCEA(IDB_DIALOG_TEXTURE), RT_BITMAP);
    HGLOBAL loaded = found ? LoadResource(g_module, found) : nullptr;
    const void *bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes)
        return {};
    const uint8_t *start = static_cast<const uint8_t *>(bytes);
    return std::vector<uint8_t>(start, start + SizeofResource(g_module, found));
}

void TileBitmap(HDC dc, HBITMAP bitmap, int width, int height, const RECT &area)
{
    HDC source = CreateCompatibleDC(dc);
    if (!source)
        return;
    HGDIOBJ previous = SelectObject(source, bitmap);
    // Tiling starts at 0,0 and stops at area.right and area.bottom, so it relies on the area
    // starting at the origin, as a client rectangle does. Tiles that overhang the right or bottom
    // edge are cut off at the window's edge.
    for (int y = 0; y < area.bottom; y += height)
        for (int x = 0; x < area.right; x += width)
            BitBlt(dc, x, y, width, height, source, 0, 0, SRCCOPY);
    SelectObject(source, previous);
    DeleteDC(source);
}

} // namespace

int ScreenColourDepth()
{
    HDC screen = GetDC(nullptr);
    // A one-plane screen at 8 bits per pixel gives 8, which PaintDialogBackground treats as too
    // shallow for the texture.
    const int depth = GetDeviceCaps(screen, PLANES) * GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(nullptr, screen);
    return depth;
}

int PaintDialogBackground(HWND window, HDC dc)
{
    RECT client;
    GetClientRect(window, &client);
    if (ScreenColourDepth() < 9 || settings::SolidBackground) {
        FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
        return 0;
    }
    std::vector<uint8_t> texture = LoadTexture();
    // A resource shorter than a bitmap header gives no image, yet the caller is still told the
    // texture path was taken.
    if (texture.size() < sizeof(BITMAPINFOHEADER))
        return 1;
    auto *image = reinterpret_cast<PackedImage *>(texture.data());
    TintImage(image, TextureTint());

    uint8_t palette[kPaletteBytes];
    PaletteHolder holder;
    // The palette goes into dc before the bitmap is built and drawn, and the same holder releases
    // it only after the tiling is done.
    SelectImagePalette(dc, &holder, palette, GetImagePalette(image, palette));
    if (HBITMAP bitmap = CreateImageBitmap(dc, image)) {
        TileBitmap(dc, bitmap, image->biWidth, image->biHeight, client);
        DeleteObject(bitmap);
    }
    ReleaseImagePalette(dc, &holder);
    return 1;
}
