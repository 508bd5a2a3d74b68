// Work on the frames of a build spread over the machine's processors: frames that are dealt
// with independently of one another are handed out one at a time to this thread and to
// helpers, which have all ended when the call returns.
#pragma once

#include <functional>

// How many threads frame work runs on here: one per processor, at most eight.
int FrameWorkerCount();

// Calls work(worker, index) once for every index from 0 to count - 1, indices handed out in
// ascending order to `workers` threads (worker 0 is the calling thread; at most count of
// them run). When a call returns false no further index is handed out; the calls under way
// finish. Returns false when any call did. A helper that cannot be started leaves its share to
// the others.
bool ForEachFrame(int count, int workers, const std::function<bool(int worker, int index)> &work);
