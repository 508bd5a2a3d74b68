/*
 * Shares indexed work between the calling thread and helper threads, with a shared counter handing
 * out each index once. ForEachFrame runs independent work and reports whether any of it failed.
 * MakeInOrder also passes each made block to take on the calling thread in index order, and makes
 * blocks itself while it waits. Helpers starts the threads and joins them in its destructor, so
 * leaving its scope waits for every helper.
 */
#include "imaging/frame_workers.h"

#include <vector>

namespace
{

// Set by SetFrameWorkerCount; 0 means one worker per processor.
volatile LONG g_workerCount = 0;

// Runs take(worker) on `threads` threads, this one being worker 0, and returns once all have
// ended. A helper that cannot be started leaves its share to the others.
class Helpers
{
public:
    Helpers(int threads, const std::function<void(int worker)> &take) : take_(take)
    {
        // Reserving first keeps starts_ from moving, so the pointer each thread receives stays
        // valid. A thread that fails to start stays null and is skipped when joining.
        starts_.reserve(threads > 1 ? threads - 1 : 0);
        for (int worker = 1; worker < threads; worker++) {
            starts_.push_back({this, worker, nullptr});
            starts_.back().thread = CreateThread(nullptr, 0, Thread, &starts_.back(), 0, nullptr);
        }
    }
    ~Helpers()
    {
        for (Start &start : starts_)
            if (start.thread) {
                WaitForSingleObject(start.thread, INFINITE);
                CloseHandle(start.thread);
            }
    }
    Helpers(const Helpers &) = delete;
    Helpers &operator=(const Helpers &) = delete;

private:
    struct Start {
        Helpers *helpers;
        int worker;
        HANDLE thread;
    };
    static DWORD WINAPI Thread(void *parameter)
    {
        const Start &start = *static_cast<Start *>(parameter);
        start.helpers->take_(start.worker);
        return 0;
    }
    // Held by reference, so the function must outlive the Helpers; both callers declare it first.
    const std::function<void(int worker)> &take_;
    std::vector<Start> starts_;
};

int ThreadsFor(int count, int workers)
{
    // No more threads than items: 3 frames with 8 workers give 3 threads, 2 of them helpers, while
    // 0 or 1 threads give no helpers.
    return workers < count ? workers : count;
}

} // namespace

int FrameWorkerCount()
{
    const LONG chosen = g_workerCount;
    if (chosen > 0)
        return chosen;
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    const int processors = static_cast<int>(system.dwNumberOfProcessors);
    // The processor count is clamped to 1..8, so 16 processors give 8 workers.
    return processors < 1 ? 1 : processors > 8 ? 8 : processors;
}

void SetFrameWorkerCount(int count)
{
    InterlockedExchange(&g_workerCount, count > 0 ? count : 0);
}

bool ForEachFrame(int count, int workers, const std::function<bool(int worker, int index)> &work)
{
    volatile LONG next = 0, failed = 0;
    const std::function<void(int)> take = [&](int worker) {
        while (!failed) {
            // Each increment yields a distinct index. After a failure no new indices are taken,
            // though work already begun still finishes.
            const LONG index = InterlockedIncrement(&next) - 1;
            if (index >= count)
                return;
            if (!work(worker, static_cast<int>(index)))
                InterlockedExchange(&failed, 1);
        }
    };
    {
        const Helpers helpers(ThreadsFor(count, workers), take);
        take(0);
    }
    return !failed;
}

bool MakeInOrder(int count, int workers, const std::function<HGLOBAL(int worker, int index)> &make,
                 const std::function<bool(int index, HGLOBAL block)> &take)
{
    std::vector<HGLOBAL> blocks(count > 0 ? count : 0, nullptr);
    std::vector<LONG> made(blocks.size(), 0); // 1 once blocks[i] is final
    volatile LONG next = 0, failed = 0;
    // Set whenever a helper has made a block or stopped, so this thread, waiting for the next
    // block in order, looks again.
    HANDLE madeOne = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (!madeOne)
        return false;
    // Takes the next index and makes its block; false when none is left or the work failed.
    auto makeNext = [&](int worker) {
        if (failed)
            return false;
        const LONG index = InterlockedIncrement(&next) - 1;
        if (index >= count)
            return false;
        blocks[index] = make(worker, static_cast<int>(index));
        if (!blocks[index])
            InterlockedExchange(&failed, 1);
        InterlockedExchange(&made[index], 1);
        return true;
    };
    const std::function<void(int)> help = [&](int worker) {
        while (makeNext(worker))
            SetEvent(madeOne);
        SetEvent(madeOne);
    };
    int taken = 0;
    {
        const Helpers helpers(ThreadsFor(count, workers), help);
        while (taken < count && !failed) {
            for (; taken < count && !failed && InterlockedCompareExchange(&made[taken], 0, 0);
                 taken++) {
                const HGLOBAL block = blocks[taken];
                // Cleared before take is called, so the block belongs to take even when take
                // fails, and the final sweep frees only untaken blocks.
                blocks[taken] = nullptr;
                if (!take(taken, block)) {
                    InterlockedExchange(&failed, 1);
                    break;
                }
            }
            // When the next block is not ready, this thread makes one itself and waits only when
            // none is left. The auto-reset event keeps a signal that was set while the thread was
            // busy.
            if (taken < count && !failed && !makeNext(0))
                WaitForSingleObject(madeOne, INFINITE);
        }
    }
    CloseHandle(madeOne);
    for (HGLOBAL block : blocks)
        if (block)
            GlobalFree(block);
    // True only if every block was taken, so count 0 gives true.
    return taken == count;
}
