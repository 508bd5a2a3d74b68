#include "imaging/frame_workers.h"

#include <windows.h>

#include <vector>

namespace
{

struct SharedWork {
    const std::function<bool(int, int)> *work;
    int count;
    volatile LONG next;   // the next index to hand out
    volatile LONG failed; // a call returned false: hand out no more
};

struct Helper {
    SharedWork *shared;
    int worker;
    HANDLE thread;
};

void TakeIndices(SharedWork &shared, int worker)
{
    while (!shared.failed) {
        const LONG index = InterlockedIncrement(&shared.next) - 1;
        if (index >= shared.count)
            return;
        if (!(*shared.work)(worker, static_cast<int>(index)))
            InterlockedExchange(&shared.failed, 1);
    }
}

DWORD WINAPI HelperThread(void *parameter)
{
    Helper &helper = *static_cast<Helper *>(parameter);
    TakeIndices(*helper.shared, helper.worker);
    return 0;
}

} // namespace

int FrameWorkerCount()
{
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    const int processors = static_cast<int>(system.dwNumberOfProcessors);
    return processors < 1 ? 1 : processors > 8 ? 8 : processors;
}

bool ForEachFrame(int count, int workers, const std::function<bool(int worker, int index)> &work)
{
    SharedWork shared = {&work, count, 0, 0};
    std::vector<Helper> helpers;
    const int threads = workers < count ? workers : count;
    helpers.reserve(threads > 1 ? threads - 1 : 0);
    for (int worker = 1; worker < threads; worker++) {
        helpers.push_back({&shared, worker, nullptr});
        helpers.back().thread = CreateThread(nullptr, 0, HelperThread, &helpers.back(), 0, nullptr);
    }
    TakeIndices(shared, 0);
    for (Helper &helper : helpers)
        if (helper.thread) {
            WaitForSingleObject(helper.thread, INFINITE);
            CloseHandle(helper.thread);
        }
    return !shared.failed;
}
