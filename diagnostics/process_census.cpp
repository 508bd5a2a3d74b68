#include "diagnostics/process_census.h"

#include <windows.h>

#include <vector>

long CountHeapBlocks()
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

namespace
{

// The addresses of the busy blocks, gathered under the heap's lock and kept in memory taken
// before the walk, so that the walk itself adds no block.
std::vector<const void *> BusyBlocks()
{
    HANDLE heap = GetProcessHeap();
    std::vector<const void *> busy;
    busy.reserve(CountHeapBlocks() + 4096);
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
