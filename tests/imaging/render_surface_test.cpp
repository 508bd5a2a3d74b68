#include "foundation/global_block.h"
#include "imaging/render_surface.h"
#include "diagnostics/process_census.h"

#include <gtest/gtest.h>

namespace
{

void DrawRectangle(HDC dc)
{
    HBRUSH brush = CreateSolidBrush(RGB(200, 40, 10));
    const RECT rect = {5, 2, 15, 8};
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

TEST(RenderSurface, ReleaseKeepsWhatGdiDrew)
{
    RenderSurface surface;
    // GDI sets up its own caches on first use; only what follows is counted.
    ASSERT_EQ(1, CreateRenderSurface(40, 30, &surface));
    DrawRectangle(surface.memoryDC);
    ReleaseRenderSurface(&surface, 0);

    HeapCensus census;
    ASSERT_EQ(1, CreateRenderSurface(40, 30, &surface));
    const HBITMAP section = surface.section;
    const HDC memoryDC = surface.memoryDC;
    DrawRectangle(surface.memoryDC);
    ASSERT_EQ(1, ReleaseRenderSurface(&surface, 1));
    EXPECT_EQ(0u, GetObjectType(section)) << "section deleted";
    EXPECT_EQ(0u, GetObjectType(memoryDC)) << "memory DC deleted";
    ASSERT_NE(nullptr, surface.image);
    EXPECT_EQ(nullptr, surface.memoryDC);

    GlobalBlock image(surface.image);
    {
        GlobalLockGuard<PackedImage> pixels(image.get());
        ASSERT_TRUE(pixels) << "the image is unlocked and lockable";
        EXPECT_EQ(RGB(200, 40, 10), GetImagePixel(pixels.get(), 5, 2));
        EXPECT_EQ(RGB(200, 40, 10), GetImagePixel(pixels.get(), 14, 7));
        EXPECT_EQ(0, GetImagePixel(pixels.get(), 15, 7));
        EXPECT_EQ(0, GetImagePixel(pixels.get(), 5, 8));
        EXPECT_EQ(0, GetImagePixel(pixels.get(), 5, 1));
    }
    image.reset();
    EXPECT_EQ(0, census.Leaked());
}

// One logical unit is one pixel at every width: a fill of the whole surface reaches its last
// column and row, and a rectangle's right edge stays where it was asked, on wide and tall
// surfaces too.
TEST(RenderSurface, DrawsPixelForPixelAtEveryWidth)
{
    for (const SIZE size : {SIZE{40, 30}, SIZE{799, 20}, SIZE{1559, 361}, SIZE{3000, 4},
                             SIZE{1048, 80}, SIZE{80, 1048}, SIZE{6144, 4736}}) {
        RenderSurface surface;
        ASSERT_EQ(1, CreateRenderSurface(size.cx, size.cy, &surface));
        HBRUSH brush = CreateSolidBrush(RGB(90, 91, 92));
        const RECT all = {0, 0, size.cx, size.cy};
        FillRect(surface.memoryDC, &all, brush);
        const RECT edge = {size.cx - 3, 0, size.cx - 1, 1};
        FillRect(surface.memoryDC, &edge, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        DeleteObject(brush);
        SyncRenderSurface(&surface, kSyncSectionToImage);
        const int w = size.cx, h = size.cy;
        EXPECT_EQ(RGB(90, 91, 92), GetImagePixel(surface.header, w - 1, h - 1)) << w;
        EXPECT_EQ(RGB(90, 91, 92), GetImagePixel(surface.header, w - 1, 0)) << w;
        EXPECT_EQ(RGB(255, 255, 255), GetImagePixel(surface.header, w - 2, 0)) << w;
        EXPECT_EQ(RGB(255, 255, 255), GetImagePixel(surface.header, w - 3, 0)) << w;
        EXPECT_EQ(RGB(90, 91, 92), GetImagePixel(surface.header, w - 4, 0)) << w;
        ReleaseRenderSurface(&surface, 0);
    }
}

// A surface far wider than tall, as a stereo pair of meters makes: the screen's pixel aspect
// must not squeeze what GDI draws on it.
TEST(RenderSurface, OneLogicalUnitIsOnePixelAcrossTheWholeSurface)
{
    ScopedRenderSurface surface(1212, 300);
    ASSERT_TRUE(surface);
    const RECT all = {0, 0, 1212, 300}, mark = {616, 20, 617, 21};
    FillRect(surface.dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    FillRect(surface.dc(), &mark, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    surface.CopySectionToImage();
    const PackedImage *image = surface.pixels();
    EXPECT_EQ(RGB(255, 255, 255), GetImagePixel(image, 1211, 299)) << "last column filled";
    EXPECT_EQ(RGB(255, 255, 255), GetImagePixel(image, 615, 20));
    EXPECT_EQ(0, GetImagePixel(image, 616, 20));
    EXPECT_EQ(RGB(255, 255, 255), GetImagePixel(image, 617, 20));
}

TEST(RenderSurface, SyncCopiesBothWays)
{
    RenderSurface surface;
    ASSERT_EQ(1, CreateRenderSurface(8, 8, &surface));
    SetPixelV(surface.memoryDC, 3, 4, RGB(1, 2, 3));
    SyncRenderSurface(&surface, kSyncSectionToImage);
    EXPECT_EQ(RGB(1, 2, 3), GetImagePixel(surface.header, 3, 4));

    SetImagePixel(surface.header, 6, 1, RGB(9, 8, 7));
    SyncRenderSurface(&surface, kSyncImageToSection);
    EXPECT_EQ(RGB(9, 8, 7), GetPixel(surface.memoryDC, 6, 1));
    ReleaseRenderSurface(&surface, 0);
    EXPECT_EQ(nullptr, surface.image);
}

TEST(RenderSurface, FailureReleasesEverything)
{
    HeapCensus census;
    RenderSurface surface;
    EXPECT_EQ(0, CreateRenderSurface(0, 0, &surface));
    EXPECT_EQ(nullptr, surface.image);
    EXPECT_EQ(nullptr, surface.memoryDC);
    EXPECT_EQ(nullptr, surface.screenDC);
    EXPECT_EQ(0, census.Leaked());
}

// The owner releases everything on scope exit, a move hands the whole surface over, and the
// image outlives it only when taken, holding what GDI drew without a copy asked for.
TEST(ScopedRenderSurface, ReleasesItselfMovesAndHandsOverItsImage)
{
    { // GDI sets up its own caches on first use; only what follows is counted.
        ScopedRenderSurface warm(40, 30);
    }
    HeapCensus census;
    HGLOBAL taken = nullptr;
    HDC memoryDC = nullptr;
    {
        ScopedRenderSurface first(40, 30);
        ASSERT_TRUE(first);
        memoryDC = first.dc();
        ScopedRenderSurface second(std::move(first));
        EXPECT_FALSE(first);
        ASSERT_TRUE(second);
        EXPECT_EQ(memoryDC, second.dc());
        DrawRectangle(second.dc());

        ScopedRenderSurface dropped(8, 8);
        dropped = ScopedRenderSurface(4, 4); // the 8 × 8 surface is released here
        EXPECT_EQ(4, dropped.width());

        taken = second.TakeImage();
        EXPECT_FALSE(second);
        EXPECT_EQ(0u, GetObjectType(memoryDC)) << "memory DC deleted once the image is taken";
    }
    GlobalBlock image(taken);
    {
        GlobalLockGuard<PackedImage> pixels(image.get());
        ASSERT_TRUE(pixels) << "the image is unlocked and lockable";
        EXPECT_EQ(RGB(200, 40, 10), GetImagePixel(pixels.get(), 14, 7));
        EXPECT_EQ(0, GetImagePixel(pixels.get(), 15, 7));
    }
    image.reset();
    EXPECT_EQ(0, census.Leaked());

    ScopedRenderSurface failed(0, 0);
    EXPECT_FALSE(failed);
}

} // namespace
