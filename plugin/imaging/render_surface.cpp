/*
 * Builds a 24-bit packed image and a DIB section made from its header, selected into a memory DC
 * made from the screen DC. GDI draws into the section while pixel code works on the locked image.
 * Creation takes each resource only after the previous one succeeded and passes any failure to
 * ReleaseRenderSurface. Release copies the section back, undoes the selection before deleting, and
 * frees or keeps the image. ScopedRenderSurface owns one record, moves by emptying its source and
 * releases on destruction.
 */
#include "imaging/render_surface.h"

#include <cstring>

namespace
{

size_t PixelBytes(const PackedImage *header)
{
    return static_cast<size_t>(ImageStride(header->biWidth, header->biBitCount)) * header->biHeight;
}

} // namespace

int CreateRenderSurface(int width, int height, RenderSurface *surface)
{
    *surface = RenderSurface{};
    surface->screenDC = GetDC(nullptr);
    if (surface->screenDC)
        surface->memoryDC = CreateCompatibleDC(surface->screenDC);
    if (surface->memoryDC)
        surface->image = CreatePackedImage(width, height, nullptr, 24);
    if (surface->image)
        surface->header = static_cast<PackedImage *>(GlobalLock(surface->image));
    if (surface->header)
        surface->section =
            CreateDIBSection(surface->memoryDC, reinterpret_cast<BITMAPINFO *>(surface->header),
                             DIB_RGB_COLORS, &surface->sectionBits, nullptr, 0);
    // Any earlier failure leaves the section null, so this one test covers every step, and release
    // skips whatever is still null.
    if (!surface->section || !surface->sectionBits) {
        ReleaseRenderSurface(surface, 0);
        return 0;
    }

    GdiFlush();
    // Equal extents: one logical unit is one pixel, y grows downward. Anisotropic, because an
    // isotropic mapping squares the extents against the screen's millimetres and pixels, which
    // rounds a wide surface's scale below 1 and leaves its last column undrawn.
    SetMapMode(surface->memoryDC, MM_ANISOTROPIC);
    surface->previousBitmap =
        static_cast<HBITMAP>(SelectObject(surface->memoryDC, surface->section));
    // SelectObject returns the bitmap it replaced; null means the section was not selected.
    if (!surface->previousBitmap) {
        ReleaseRenderSurface(surface, 0);
        return 0;
    }
    SetWindowExtEx(surface->memoryDC, width, height, nullptr);
    SetViewportExtEx(surface->memoryDC, width, height, nullptr);
    return 1;
}

int SyncRenderSurface(RenderSurface *surface, int flags)
{
    // Flushing first makes GDI finish pending drawing into the section before it is read.
    if (flags & kSyncSectionToImage) {
        GdiFlush();
        std::memcpy(ImagePixels(surface->header), surface->sectionBits,
                    PixelBytes(surface->header));
    }
    if (flags & kSyncImageToSection)
        std::memcpy(surface->sectionBits, ImagePixels(surface->header),
                    PixelBytes(surface->header));
    return 1;
}

int ReleaseRenderSurface(RenderSurface *surface, int keep)
{
    // Only a surface whose section is selected can hold drawing, so only then is it copied back.
    if (surface->header && surface->sectionBits && surface->previousBitmap)
        SyncRenderSurface(surface, kSyncSectionToImage);
    // The section is taken out of the memory DC before DeleteObject, because GDI does not delete a
    // bitmap that is still selected.
    if (surface->previousBitmap)
        SelectObject(surface->memoryDC, surface->previousBitmap);
    if (surface->section)
        DeleteObject(surface->section);
    if (surface->memoryDC)
        DeleteDC(surface->memoryDC);
    if (surface->screenDC)
        ReleaseDC(nullptr, surface->screenDC);
    if (surface->header)
        GlobalUnlock(surface->image);

    HGLOBAL image = surface->image;
    *surface = RenderSurface{};
    if (keep)
        surface->image = image;
    else if (image)
        GlobalFree(image);
    return 1;
}

ScopedRenderSurface::ScopedRenderSurface(int width, int height)
{
    CreateRenderSurface(width, height, &record_);
}

ScopedRenderSurface::~ScopedRenderSurface()
{
    ReleaseRenderSurface(&record_, 0);
}

ScopedRenderSurface::ScopedRenderSurface(ScopedRenderSurface &&other) noexcept
    : record_(other.record_)
{
    // An all-null record releases nothing, so the moved-from destructor does nothing.
    other.record_ = RenderSurface{};
}

ScopedRenderSurface &ScopedRenderSurface::operator=(ScopedRenderSurface &&other) noexcept
{
    if (this != &other) {
        ReleaseRenderSurface(&record_, 0);
        record_ = other.record_;
        other.record_ = RenderSurface{};
    }
    return *this;
}

void ScopedRenderSurface::CopySectionToImage()
{
    SyncRenderSurface(&record_, kSyncSectionToImage);
}

void ScopedRenderSurface::CopyImageToSection()
{
    SyncRenderSurface(&record_, kSyncImageToSection);
}

HGLOBAL ScopedRenderSurface::TakeImage()
{
    // With keep = 1 the record comes back empty except for the image handle; clearing it
    // afterwards stops the destructor from freeing what the caller now owns.
    ReleaseRenderSurface(&record_, 1);
    const HGLOBAL image = record_.image;
    record_ = RenderSurface{};
    return image;
}
