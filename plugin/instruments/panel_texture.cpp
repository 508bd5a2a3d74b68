/*
 * Builds a tinted copy of the panel texture once, in the constructor, inside a render surface
 * whose context Tile then blits across the panel.
 */
#include "instruments/panel_texture.h"

#include "foundation/plugin_instance.h"
#include "imaging/colour_helpers.h"
#include "instruments/bitmap_resource.h"
#include "resources/resource_ids.h"

PanelTexture::PanelTexture(int colour)
{
    const PackedImage *texture = FindBitmapResource(g_module, IDB_PANEL_TEXTURE);
    // On either failure the surface stays empty and operator bool reports false.
    if (!texture || texture->biBitCount != 24)
        return;
    const int width = texture->biWidth, height = texture->biHeight;
    tinted_ = ScopedRenderSurface(width, height);
    if (!tinted_)
        return;
    uint8_t tint[3];
    PixelBytes(colour, tint);
    for (int y = 0; y < height; y++) {
        const uint8_t *from = ImageRow(texture, y);
        uint8_t *to = ImageRow(tinted_.pixels(), y);
        for (int i = 0; i < 3 * width; i += 3)
            for (int c = 0; c < 3; c++)
                to[i + c] = static_cast<uint8_t>((from[i + c] + tint[c]) >> 1);
    }
    // The pixels were written into the image, so they must be copied into the section before the
    // context can blit them.
    tinted_.CopyImageToSection();
}

void PanelTexture::Tile(HDC dc, int width, int height) const
{
    const int w = tinted_.width(), h = tinted_.height();
    for (int y = 0; y < height; y += h)
        for (int x = 0; x < width; x += w)
            BitBlt(dc, x, y, w, h, tinted_.dc(), 0, 0, SRCCOPY);
}
