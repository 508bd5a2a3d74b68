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

HANDLE g_release;
DWORD WINAPI WaitForRelease(void *)
{
    WaitForSingleObject(g_release, INFINITE);
    return 0;
}

HANDLE StartWaitingThread()
{
    ResetEvent(g_release);
    return CreateThread(nullptr, 0, WaitForRelease, nullptr, 0, nullptr);
}

void Release(HANDLE thread)
{
    SetEvent(g_release);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
}

} // namespace

// A thread takes its own blocks as it starts, on its own time after CreateThread returned.
// One made just before the census is not the work's (tried many times: the start comes late
// only now and then); one the work leaves running is.
TEST(ProcessCensus, AThreadCountsOnlyWhenTheWorkLeftItRunning)
{
    g_release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ASSERT_TRUE(g_release);
    for (int round = 0; round < 60; round++) {
        HANDLE before = StartWaitingThread();
        ASSERT_TRUE(before);
        const HeapCensus census;
        EXPECT_EQ(0, census.Leaked()) << "round " << round;
        Release(before);
    }
    const HeapCensus census;
    HANDLE left = StartWaitingThread();
    ASSERT_TRUE(left);
    EXPECT_GT(census.Leaked(), 0);
    Release(left);
    EXPECT_EQ(0, census.Leaked());
    CloseHandle(g_release);
}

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
