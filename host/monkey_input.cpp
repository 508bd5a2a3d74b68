/*
 * Turns clicks, moves, keys and typed characters into the window messages the system would queue,
 * and posts them so they arrive through whatever message loop the thread runs, in posting order.
 * The parameter helpers pack positions and key data as the system does. HoldShift edits the
 * thread's keyboard state so that handlers reading GetKeyState see Shift. DisabledInputFilter
 * hooks the thread's message retrieval, so it must be alive while the posted messages are taken
 * from the queue.
 */
#include "host/monkey_input.h"

#include <cstring>

namespace
{

LPARAM PointParameter(POINT at)
{
    // Casting through SHORT keeps a negative coordinate as its two's-complement word, so a drag
    // left of the control at x = -5 arrives as 0xFFFB and is read back as -5.
    return MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(at.x)),
                      static_cast<WORD>(static_cast<SHORT>(at.y)));
}

// Repeat count 1 and the key's scan code; bits 30 and 31 mark a release.
LPARAM KeyParameter(UINT key, bool up)
{
    const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC)) << 16;
    // Bit 31 marks the transition to up and bit 30 that the key was down before, as a real release
    // has both.
    return 1 | scan | (up ? 0xC0000000 : 0);
}

bool IsInput(UINT message)
{
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

// A message taken from the queue for a window that input cannot reach becomes one that does
// nothing.
LRESULT CALLBACK FilterInput(int code, WPARAM removal, LPARAM message)
{
    MSG *taken = reinterpret_cast<MSG *>(message);
    // Only messages being removed are changed, so a peek that leaves a message queued sees it
    // unchanged. A disabled control, or an enabled one inside a disabled top-level window, gets
    // WM_NULL in place of the input.
    if (code == HC_ACTION && removal == PM_REMOVE && IsInput(taken->message) && taken->hwnd &&
        !(IsWindowEnabled(taken->hwnd) && IsWindowEnabled(GetAncestor(taken->hwnd, GA_ROOT))))
        taken->message = WM_NULL;
    return CallNextHookEx(nullptr, code, removal, message);
}

} // namespace

void PostButton(HWND control, MouseButton button, bool down, POINT at)
{
    const bool left = button == MouseButton::Left;
    const UINT message = left ? (down ? WM_LBUTTONDOWN : WM_LBUTTONUP)
                              : (down ? WM_RBUTTONDOWN : WM_RBUTTONUP);
    const WPARAM held = down ? (left ? MK_LBUTTON : MK_RBUTTON) : 0;
    PostMessageA(control, message, held, PointParameter(at));
}

void PostClick(HWND control, MouseButton button, POINT at, bool twice)
{
    PostButton(control, button, true, at);
    PostButton(control, button, false, at);
    if (!twice)
        return;
    const bool left = button == MouseButton::Left;
    // Without CS_DBLCLKS in the class the system sends a plain second down, so the same is posted
    // here.
    const bool takesDoubles = GetClassLongA(control, GCL_STYLE) & CS_DBLCLKS;
    if (takesDoubles)
        PostMessageA(control, left ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK,
                     left ? MK_LBUTTON : MK_RBUTTON, PointParameter(at));
    else
        PostButton(control, button, true, at);
    PostButton(control, button, false, at);
}

void PostMove(HWND control, POINT at, bool leftHeld)
{
    PostMessageA(control, WM_MOUSEMOVE, leftHeld ? MK_LBUTTON : 0, PointParameter(at));
}

void PostKey(HWND control, UINT key)
{
    PostMessageA(control, WM_KEYDOWN, key, KeyParameter(key, false));
    PostMessageA(control, WM_KEYUP, key, KeyParameter(key, true));
}

void PostChars(HWND control, const std::string &text)
{
    for (const char c : text)
        PostMessageA(control, WM_CHAR, static_cast<unsigned char>(c), 1);
}

void HoldShift(bool held)
{
    BYTE keys[256];
    if (!GetKeyboardState(keys))
        return;
    keys[VK_SHIFT] = keys[VK_LSHIFT] = held ? 0x80 : 0;
    SetKeyboardState(keys);
}

bool SetClipboardText(const std::string &text)
{
    if (!OpenClipboard(nullptr))
        return false;
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    bool placed = false;
    if (void *bytes = block ? GlobalLock(block) : nullptr) {
        std::memcpy(bytes, text.c_str(), text.size() + 1);
        GlobalUnlock(block);
        // Once SetClipboardData succeeds the block belongs to the system; it is freed here only
        // when it was not placed.
        placed = SetClipboardData(CF_TEXT, block) != nullptr;
    }
    if (!placed && block)
        GlobalFree(block);
    CloseClipboard();
    return placed;
}

DisabledInputFilter::DisabledInputFilter()
    : hook_(SetWindowsHookExA(WH_GETMESSAGE, FilterInput, nullptr, GetCurrentThreadId()))
{
}

DisabledInputFilter::~DisabledInputFilter()
{
    if (hook_)
        UnhookWindowsHookEx(hook_);
}
