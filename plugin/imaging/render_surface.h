// A render surface: a 24-bit packed image paired with a DIB section selected into a memory
// DC. GDI draws into the section; pixel work goes to the image; SyncRenderSurface copies
// between them.
#pragma once

#include <windows.h>

#include "imaging/packed_image.h"

struct RenderSurface {
    HGLOBAL image;          // the surface's 24-bit PackedImage
    PackedImage *header;    // that image, locked for the surface's whole life
    HBITMAP section;        // DIB section created from the image's header
    HBITMAP previousBitmap; // selected into the memory DC before the section
    void *sectionBits;      // the section's own pixel memory
    HDC memoryDC;           // all GDI drawing of a frame goes here
    HDC screenDC;           // the screen DC the memory DC was made from
};

// SyncRenderSurface flags; with both, the section is copied into the image first.
constexpr int kSyncSectionToImage = 2;
constexpr int kSyncImageToSection = 4;

// 1 on success; on failure everything obtained is released and 0 returned.
int CreateRenderSurface(int width, int height, RenderSurface *surface);
int SyncRenderSurface(RenderSurface *surface, int flags);
// Copies the section into the image and releases every GDI resource. With keep = 1 the image
// handle in the record becomes the caller's; with keep = 0 it is freed too.
int ReleaseRenderSurface(RenderSurface *surface, int keep);

// Owns a render surface and releases all of it, image included, on scope exit; an empty
// surface when creation failed. The image outlives the surface only through TakeImage, at
// the line where it changes hands.
class ScopedRenderSurface
{
public:
    ScopedRenderSurface() = default;
    ScopedRenderSurface(int width, int height);
    ~ScopedRenderSurface();
    ScopedRenderSurface(const ScopedRenderSurface &) = delete;
    ScopedRenderSurface &operator=(const ScopedRenderSurface &) = delete;
    ScopedRenderSurface(ScopedRenderSurface &&other) noexcept;
    ScopedRenderSurface &operator=(ScopedRenderSurface &&other) noexcept;

    explicit operator bool() const { return record_.image != nullptr; }
    HDC dc() const { return record_.memoryDC; }
    int width() const { return record_.header->biWidth; }
    int height() const { return record_.header->biHeight; }
    // The image's handle, still the surface's, and its locked pixels.
    HGLOBAL image() const { return record_.image; }
    PackedImage *pixels() const { return record_.header; }
    // What GDI drew, before it is copied into the image.
    const void *sectionBits() const { return record_.sectionBits; }

    void CopySectionToImage();
    void CopyImageToSection();
    // Releases the surface, the image holding everything drawn, and hands the image over.
    HGLOBAL TakeImage();

private:
    RenderSurface record_ = {};
};
