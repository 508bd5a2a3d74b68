// Counts what a process holds, so that a test or a long run can show an operation leaves
// nothing behind: the blocks in use on the process heap, where the global allocator keeps
// movable blocks, and the GDI objects the process owns.
#pragma once

#include <cstddef>
#include <set>

// Takes the blocks in use at construction; Leaked() is the number of blocks in use now that
// were not then. Blocks the system frees meanwhile on its own (a device thread letting go of
// what an earlier test made it allocate) neither count nor hide a block the code under test
// keeps. Both wait until every thread of the program has finished starting or ending, so that
// a thread made before the census and started late counts no blocks of its own, while one
// left running by the code under test counts its thread-local blocks.
class HeapCensus
{
public:
    HeapCensus();
    long Leaked() const;

private:
    std::set<const void *> before_;
};

// The blocks in use on the process heap now.
long CountHeapBlocks();

// The GDI objects of this process, stock objects included: the system's own count where it
// keeps one, else the live entries of the process's GDI handle table, looked up by index.
long CountGdiObjects();
