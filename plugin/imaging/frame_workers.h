// Work on the frames of a build spread over the machine's processors: frames that are dealt
// with independently of one another are handed out one at a time to this thread and to
// helpers, which have all ended when the call returns.
#pragma once

#include <windows.h>

#include <functional>

// How many threads frame work runs on here: one per processor, at most eight, unless
// SetFrameWorkerCount chose another number.
int FrameWorkerCount();
// Makes frame work run on `count` threads (a benchmark's one-thread run, the tests' thread
// counts); 0 goes back to one per processor.
void SetFrameWorkerCount(int count);

// Calls work(worker, index) once for every index from 0 to count - 1, indices handed out in
// ascending order to `workers` threads (worker 0 is the calling thread; at most count of
// them run). When a call returns false no further index is handed out; the calls under way
// finish. Returns false when any call did. A helper that cannot be started leaves its share to
// the others.
bool ForEachFrame(int count, int workers, const std::function<bool(int worker, int index)> &work);

// Makes the blocks 0 to count - 1 with make(worker, index) on `workers` threads as
// ForEachFrame does, and passes each to take(index, block) on the calling thread, in index
// order, as soon as it and every block before it are made; take owns the block from then on.
// A block that cannot be made (null) or taken (false) ends the work: no further index is
// handed out, and blocks made but not taken are freed. Returns true when every block was
// taken.
bool MakeInOrder(int count, int workers, const std::function<HGLOBAL(int worker, int index)> &make,
                 const std::function<bool(int index, HGLOBAL block)> &take);
