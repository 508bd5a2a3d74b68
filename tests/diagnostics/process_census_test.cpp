#include "diagnostics/process_census.h"

#include <gtest/gtest.h>

#include <windows.h>

// The counts follow what the process holds, under Wine (which keeps no GDI count of its own)
// as under Windows.
namespace
{

HBITMAP ScreenBitmap()
{
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

} // namespace

TEST(ProcessCensus, CountsFollowObjectsAndBlocksMadeAndFreed)
{
    // The display driver is set up on first use: that is not counted.
    DeleteObject(ScreenBitmap());
    GlobalFree(GlobalAlloc(GMEM_MOVEABLE, 64));

    const long gdiBefore = CountGdiObjects();
    const long blocksBefore = CountHeapBlocks();
    HeapCensus census;

    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HBITMAP bitmap = ScreenBitmap();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 64);
    ASSERT_TRUE(pen && bitmap && block);
    EXPECT_EQ(gdiBefore + 2, CountGdiObjects());
    EXPECT_EQ(blocksBefore + 1, CountHeapBlocks());
    EXPECT_EQ(1, census.Leaked());

    DeleteObject(pen);
    DeleteObject(bitmap);
    GlobalFree(block);
    EXPECT_EQ(gdiBefore, CountGdiObjects());
    EXPECT_EQ(blocksBefore, CountHeapBlocks());
    EXPECT_EQ(0, census.Leaked());
}
