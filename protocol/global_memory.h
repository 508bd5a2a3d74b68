// Scoped ownership and locking of movable global memory blocks, the form in which images
// cross between a host and a plug-in: the host side's own guards, one per kind of hold.
#pragma once

#include <windows.h>

#include <cstddef>

namespace protocol
{

// Owns a global block and frees it on scope exit unless ownership is handed on.
class OwnedBlock
{
public:
    explicit OwnedBlock(HGLOBAL handle = nullptr) : handle_(handle) {}
    ~OwnedBlock()
    {
        if (handle_)
            GlobalFree(handle_);
    }
    OwnedBlock(const OwnedBlock &) = delete;
    OwnedBlock &operator=(const OwnedBlock &) = delete;

    HGLOBAL get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

    // The caller becomes the owner, at the line where the block changes hands.
    HGLOBAL release()
    {
        HGLOBAL handle = handle_;
        handle_ = nullptr;
        return handle;
    }

private:
    HGLOBAL handle_;
};

// Keeps a global block locked while the guard lives, with the block's size as the memory
// manager reports it: every read through the guard stays within size() bytes.
class LockedBlock
{
public:
    explicit LockedBlock(HGLOBAL handle)
        : handle_(handle),
          bytes_(handle ? static_cast<unsigned char *>(GlobalLock(handle)) : nullptr),
          size_(bytes_ ? GlobalSize(handle) : 0)
    {
    }
    ~LockedBlock()
    {
        if (bytes_)
            GlobalUnlock(handle_);
    }
    LockedBlock(const LockedBlock &) = delete;
    LockedBlock &operator=(const LockedBlock &) = delete;

    unsigned char *get() const { return bytes_; }
    size_t size() const { return size_; }
    explicit operator bool() const { return bytes_ != nullptr; }

private:
    HGLOBAL handle_;
    unsigned char *bytes_;
    size_t size_;
};

// A movable, zero-initialised, shareable block, as blocks handed across the interface are.
inline HGLOBAL AllocateSharedBlock(size_t bytes)
{
    return GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, bytes);
}

} // namespace protocol
