// Counts the blocks in use on the process heap, where the global allocator keeps movable
// blocks, so that a test can show an operation leaves no block behind.
#pragma once

#include <cstddef>
#include <set>

// Takes the blocks in use at construction; Leaked() is the number of blocks in use now that
// were not then. Blocks the system frees meanwhile on its own (a device thread letting go of
// what an earlier test made it allocate) neither count nor hide a block the code under test
// keeps.
class HeapCensus
{
public:
    HeapCensus();
    long Leaked() const;

private:
    std::set<const void *> before_;
};
