// Scoped guards of the display's resources: GDI objects deleted, objects selected into a
// device context and put back, memory device contexts, the wait cursor shown while a long
// step runs.
#pragma once

#include <windows.h>

// Owns a GDI object (a font, pen, brush or bitmap) and deletes it on scope exit. Movable, so
// a function can make the object and hand it to its caller.
template <typename Handle> class GdiObject
{
public:
    explicit GdiObject(Handle handle = nullptr) : handle_(handle) {}
    ~GdiObject() { reset(); }
    GdiObject(const GdiObject &) = delete;
    GdiObject &operator=(const GdiObject &) = delete;
    GdiObject(GdiObject &&other) noexcept : handle_(other.release()) {}
    GdiObject &operator=(GdiObject &&other) noexcept
    {
        reset(other.release());
        return *this;
    }

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

    // Hands the object to a new owner.
    Handle release()
    {
        Handle handle = handle_;
        handle_ = nullptr;
        return handle;
    }

    void reset(Handle handle = nullptr)
    {
        if (handle_)
            DeleteObject(handle_);
        handle_ = handle;
    }

private:
    Handle handle_;
};

// Selects an object into a device context and selects the previous one back on scope exit,
// so that the object can be deleted and the context keeps what its owner gave it. Declare
// the guard after the GdiObject it selects: it must let go first.
class SelectGuard
{
public:
    SelectGuard(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~SelectGuard() { SelectObject(dc_, previous_); }
    SelectGuard(const SelectGuard &) = delete;
    SelectGuard &operator=(const SelectGuard &) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// A pen selected into a device context for the guard's lifetime: solid, or of the style
// given (an inside-frame pen keeps outlines within their boxes).
class ScopedPen
{
public:
    ScopedPen(HDC dc, int colour, int width, int style = PS_SOLID)
        : pen_(CreatePen(style, width, colour)), selected_(dc, pen_.get())
    {
    }

private:
    GdiObject<HPEN> pen_;
    SelectGuard selected_;
};

// A memory device context compatible with the screen, deleted on scope exit: where text is
// measured before anything is drawn.
class MemoryDC
{
public:
    MemoryDC() : dc_(CreateCompatibleDC(nullptr)) {}
    ~MemoryDC()
    {
        if (dc_)
            DeleteDC(dc_);
    }
    MemoryDC(const MemoryDC &) = delete;
    MemoryDC &operator=(const MemoryDC &) = delete;

    HDC get() const { return dc_; }

private:
    HDC dc_;
};

// Shows the wait cursor for the guard's lifetime, then the cursor that was shown before.
class WaitCursor
{
public:
    WaitCursor() : previous_(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { SetCursor(previous_); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    HCURSOR previous_;
};
