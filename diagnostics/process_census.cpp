#include "diagnostics/process_census.h"

#include <windows.h>

#include <tlhelp32.h>

#include <vector>

namespace
{

// The threads of this program that have started and not yet ended, counted by the loader's
// thread notifications. A thread takes its blocks (its thread-local storage) when it starts,
// on its own, after CreateThread has returned to its maker; under load that can be long
// after, as with the watcher thread a test framework starts for the first thread that uses
// its per-thread state.
volatile LONG g_runningThreads = 1; // the first thread gets no notification

void NTAPI CountThreads(PVOID, DWORD reason, PVOID)
{
    if (reason == DLL_THREAD_ATTACH)
        InterlockedIncrement(&g_runningThreads);
    else if (reason == DLL_THREAD_DETACH)
        InterlockedDecrement(&g_runningThreads);
}

// The loader calls every entry of the program's thread-local callback table.
extern "C" const PIMAGE_TLS_CALLBACK g_countThreads __attribute__((section(".CRT$XLC"), used)) =
    CountThreads;

long ThreadsInProcess()
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return -1;
    long threads = 0;
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL found = Thread32First(snapshot, &entry); found;
         found = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == GetCurrentProcessId())
            threads++;
    CloseHandle(snapshot);
    return threads;
}

// Waits until every thread of the process has finished starting or ending, so that no
// thread's own blocks come or go while the blocks are counted; gives up after two seconds
// (a thread the loader does not tell of).
void WaitForThreadsToSettle()
{
    for (int waited = 0; waited < 2000; waited++) {
        const long threads = ThreadsInProcess();
        if (threads < 0 || threads == g_runningThreads)
            return;
        Sleep(1);
    }
}

// The busy blocks of the process heap, counted under its lock.
long BusyCount()
{
    HANDLE heap = GetProcessHeap();
    size_t busy = 0;
    PROCESS_HEAP_ENTRY entry = {};
    HeapLock(heap);
    while (HeapWalk(heap, &entry))
        if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
            busy++;
    HeapUnlock(heap);
    return static_cast<long>(busy);
}

// The addresses of the busy blocks, gathered under the heap's lock and kept in memory taken
// before the walk, so that the walk itself adds no block.
std::vector<const void *> BusyBlocks()
{
    HANDLE heap = GetProcessHeap();
    std::vector<const void *> busy;
    WaitForThreadsToSettle();
    busy.reserve(BusyCount() + 4096);
    PROCESS_HEAP_ENTRY entry = {};
    HeapLock(heap);
    while (HeapWalk(heap, &entry))
        if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) && busy.size() < busy.capacity())
            busy.push_back(entry.lpData);
    HeapUnlock(heap);
    return busy;
}

} // namespace

HeapCensus::HeapCensus()
{
    // The allocator sets up its handle table on first use; that is not a leak.
    GlobalFree(GlobalAlloc(GMEM_MOVEABLE, 16));
    const std::vector<const void *> busy = BusyBlocks();
    before_.insert(busy.begin(), busy.end());
}

long HeapCensus::Leaked() const
{
    long added = 0;
    for (const void *block : BusyBlocks())
        if (!before_.count(block))
            added++;
    return added;
}

long CountHeapBlocks()
{
    WaitForThreadsToSettle();
    return BusyCount();
}

long CountGdiObjects()
{
    if (const DWORD counted = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS))
        return static_cast<long>(counted);
    // A handle whose upper word is zero names the table entry alone, whatever its reuse count.
    long live = 0;
    for (UINT_PTR index = 1; index < 0x10000; index++)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(index)))
            live++;
    return live;
}
