// The Retro look's panel: the texture bitmap tinted half-way towards the panel colour and
// tiled over the panel from its top-left corner.
#pragma once

#include <windows.h>

#include "imaging/render_surface.h"

class PanelTexture
{
public:
    explicit PanelTexture(int colour);

    // False when the bitmap is missing, not 24-bit, or no surface can be made for it.
    explicit operator bool() const { return static_cast<bool>(tinted_); }
    // Covers the width × height of the context from (0, 0) with copies of the tinted texture.
    void Tile(HDC dc, int width, int height) const;

private:
    ScopedRenderSurface tinted_;
};
