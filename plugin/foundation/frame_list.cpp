/*
 * Keeps the frame records of a list in one movable global block that grows by one record for each
 * AddFrame call. Every read or write goes through CopyRecord, which locks the block only while one
 * record is copied. AddFrame allocates the block for the first frame and reallocates it for each
 * later one. FreeFrameList frees each record's image and mask before the block. FramesFit compares
 * a build's total frame bytes against the limit from SetFrameMemoryLimit or, when that is 0,
 * against the free virtual address space.
 */
#include "foundation/frame_list.h"

#include "foundation/global_block.h"

#include <cstring>

namespace
{

uint64_t g_frameMemoryLimit = 0; // 0: the address space free when asked

// Copies one record in or out of the block, holding the lock only for the copy.
int CopyRecord(const FrameList *list, int index, FrameRecord *out, const FrameRecord *in)
{
    // An empty list makes SetLastFrameDelay ask for index -1, so it answers 0 here without locking
    // anything.
    if (!list->block || index < 0 || index >= list->count)
        return 0;
    GlobalLockGuard<FrameRecord> records(list->block);
    if (!records)
        return 0;
    if (out)
        *out = records.get()[index];
    else
        records.get()[index] = *in;
    return 1;
}

} // namespace

int GetFrame(FrameRecord *record, const FrameList *list, int index)
{
    return CopyRecord(list, index, record, nullptr);
}

int PutFrame(const FrameRecord *record, FrameList *list, int index)
{
    return CopyRecord(list, index, nullptr, record);
}

int AddFrame(FrameList *list, HGLOBAL image, int delay)
{
    const FrameRecord record = {image, nullptr, delay, -1};

    if (list->count == 0) {
        list->block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(FrameRecord));
        if (!list->block)
            return 0;
        list->count = 1;
        // If the first record cannot be stored, the new block is freed and the list zeroed, which
        // keeps block at 0 exactly when count is 0.
        if (!PutFrame(&record, list, 0)) {
            GlobalFree(list->block);
            *list = FrameList{};
            return 0;
        }
        return 1;
    }

    HGLOBAL grown = GlobalReAlloc(list->block, (list->count + 1) * sizeof(FrameRecord),
                                  GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (!grown)
        return 0;
    list->block = grown;
    list->count++;
    if (!PutFrame(&record, list, list->count - 1)) {
        list->count--; // the block keeps its larger size
        return 0;
    }
    return 1;
}

int SetLastFrameDelay(FrameList *list, int delay)
{
    FrameRecord record;
    if (!GetFrame(&record, list, list->count - 1))
        return 0;
    record.delay = delay;
    return PutFrame(&record, list, list->count - 1);
}

int FreeFrameList(FrameList *list)
{
    for (int i = 0; i < list->count; i++) {
        FrameRecord record;
        if (!GetFrame(&record, list, i))
            continue;
        if (record.image)
            GlobalFree(record.image);
        if (record.mask)
            GlobalFree(record.mask);
    }
    if (list->block)
        GlobalFree(list->block);
    *list = FrameList{};
    return 1;
}

bool FramesFit(int count, SIZE_T frameBytes)
{
    uint64_t limit = g_frameMemoryLimit;
    if (limit == 0) {
        MEMORYSTATUSEX memory = {};
        memory.dwLength = sizeof memory;
        if (!GlobalMemoryStatusEx(&memory))
            return true; // nothing known: let the allocations decide
        limit = memory.ullAvailVirtual;
    }
    // A negative count is taken as 0 and so always fits. For example, 10 frames of 4 MiB need 40
    // MiB within the limit.
    return static_cast<uint64_t>(count < 0 ? 0 : count) * frameBytes <= limit;
}

void SetFrameMemoryLimit(uint64_t bytes)
{
    g_frameMemoryLimit = bytes;
}
