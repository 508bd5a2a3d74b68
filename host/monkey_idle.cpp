#include "host/monkey_idle.h"

#include "host/monkey_guard.h"

namespace
{

constexpr UINT kCheckMessage = WM_APP + 20;
constexpr UINT_PTR kRescueTimer = 1, kWaitTimer = 2;
constexpr UINT kWaitMilliseconds = 10;
// A loop that drops posted messages (PeekMessage in a busy loop, say) would lose the check:
// it is posted again when nothing has come of it for this long.
constexpr DWORD kLostAfter = 2000;

const char kClassName[] = "ZentrixMonkeyIdle";

BOOL CALLBACK PaintNow(HWND window, LPARAM)
{
    if (IsWindowVisible(window))
        RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    return TRUE;
}

bool PostedWaiting()
{
    return HIWORD(GetQueueStatus(QS_POSTMESSAGE)) != 0;
}

} // namespace

IdlePoints::IdlePoints(std::function<void()> onIdle) : onIdle_(std::move(onIdle))
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kClassName;
    RegisterClassA(&windowClass);
    window_ = CreateWindowA(kClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetTimer(window_, kRescueTimer, kLostAfter / 2, nullptr);
}

IdlePoints::~IdlePoints()
{
    if (window_)
        DestroyWindow(window_);
}

void PaintWaitingWindows()
{
    EnumThreadWindows(GetCurrentThreadId(), PaintNow, 0);
}

void IdlePoints::Next(bool paint)
{
    asked_ = true;
    paint_ = paint;
    askedAt_ = GetTickCount();
    PostMessageA(window_, kCheckMessage, 0, 0);
}

void IdlePoints::Wait()
{
    asked_ = true;
    askedAt_ = GetTickCount();
    SetTimer(window_, kWaitTimer, kWaitMilliseconds, nullptr);
}

// The check goes behind whatever is still posted; once nothing is, the windows that wait to
// be painted are painted, which may post more.
void IdlePoints::Check()
{
    if (!asked_)
        return;
    if (!PostedWaiting()) {
        if (paint_)
            PaintWaitingWindows();
        if (!PostedWaiting()) {
            asked_ = false;
            monkey_guard::Idle();
            onIdle_();
            return;
        }
    }
    PostMessageA(window_, kCheckMessage, 0, 0);
}

LRESULT CALLBACK IdlePoints::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    IdlePoints *points = reinterpret_cast<IdlePoints *>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (points && message == kCheckMessage) {
        points->Check();
        return 0;
    }
    if (points && message == WM_TIMER && wParam == kWaitTimer) {
        KillTimer(window, kWaitTimer);
        points->Check();
        return 0;
    }
    if (points && message == WM_TIMER && wParam == kRescueTimer) {
        if (points->asked_ && GetTickCount() - points->askedAt_ > kLostAfter)
            points->Next(points->paint_);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
