// The frame workers: blocks made on several threads reach the calling thread in order, and
// the first one that cannot be made or kept ends the work with nothing left behind.
#include "imaging/frame_workers.h"

#include "foundation/global_block.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// A block holding its index; made more slowly for some indices so that helpers overtake.
HGLOBAL NumberBlock(int index)
{
    Sleep(index % 3 == 0 ? 2 : 0);
    GlobalBlock block(GlobalAlloc(GMEM_MOVEABLE, sizeof(int)));
    GlobalLockGuard<int> value(block.get());
    if (!value)
        return nullptr;
    *value.get() = index;
    return block.release();
}

struct Taken {
    std::vector<int> indices; // in the order they were taken
    bool inOrderOnThisThread = true;
};

TEST(FrameWorkers, MakeInOrderHandsEveryBlockOverInOrderOnTheCallingThread)
{
    const DWORD caller = GetCurrentThreadId();
    for (int workers : {1, 2, 5}) {
        Taken taken;
        const bool done = MakeInOrder(
            30, workers, [](int, int i) { return NumberBlock(i); },
            [&](int i, HGLOBAL block) {
                {
                    GlobalLockGuard<int> value(block);
                    taken.inOrderOnThisThread = taken.inOrderOnThisThread &&
                                                GetCurrentThreadId() == caller && value &&
                                                *value.get() == i;
                }
                taken.indices.push_back(i);
                GlobalFree(block);
                return true;
            });
        EXPECT_TRUE(done) << workers;
        ASSERT_EQ(30u, taken.indices.size()) << workers;
        for (int i = 0; i < 30; i++)
            EXPECT_EQ(i, taken.indices[i]) << workers;
        EXPECT_TRUE(taken.inOrderOnThisThread) << workers;
    }
}

// A block that cannot be made (at 12) or kept (at 7) ends the work: no block after it is
// taken, the workers stop long before the last index, and every block made is freed, by the
// taker or by the workers.
TEST(FrameWorkers, MakeInOrderStopsAtTheFirstFailureLeavingNothing)
{
    struct Case {
        int failMaking, refuseTaking, taken;
    } cases[] = {{12, -1, 12}, {-1, 7, 7}};
    for (int workers : {1, 2, 5})
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << workers << " workers, fail " << c.failMaking
                                            << ", refuse " << c.refuseTaking);
            std::vector<HGLOBAL> made(200, nullptr); // each index made by one thread
            int taken = 0;
            const bool done = MakeInOrder(
                200, workers,
                [&](int, int i) { return made[i] = i == c.failMaking ? nullptr : NumberBlock(i); },
                [&](int i, HGLOBAL block) {
                    GlobalFree(block); // taken, then dropped, refused or not
                    if (i == c.refuseTaking)
                        return false;
                    taken++;
                    return true;
                });
            EXPECT_FALSE(done);
            // One thread takes every block before the failure; with helpers the failure may
            // come first.
            if (workers == 1 || c.refuseTaking >= 0) {
                EXPECT_EQ(c.taken, taken);
            }
            EXPECT_LE(taken, c.taken);
            int highest = -1;
            for (int i = 0; i < 200; i++)
                if (made[i]) {
                    highest = i;
                    EXPECT_EQ(0u, GlobalSize(made[i])) << "block " << i << " was freed";
                }
            EXPECT_LT(highest, 100) << "the others stop";
        }
}

} // namespace
