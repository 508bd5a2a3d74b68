#include "host/monkey_guard.h"

#include "host/host_services.h"
#include "host/host_run.h"

#include <windows.h>

#include <cstdio>

namespace monkey_guard
{
namespace
{

// The dialog's thread hangs when, without coming back to its loop, it has either worked for
// 10 s of its own time (a loop that does not end) or waited 10 s with no work done at all
// (a wait that is never answered). Its own time, not the clock's: a machine shared with
// other jobs makes a slow preview take longer, not hang. Past two minutes it hangs anyway.
constexpr DWORD kHangMilliseconds = 10000;
constexpr DWORD kLongestAnswer = 120000;
constexpr DWORD kWatchEvery = 250;
constexpr int kWatchesPerHang = kHangMilliseconds / kWatchEvery;

// Written by the dialog's thread, read by the filter and the watchdog: plain words and a
// fixed buffer, so that reporting needs no allocation in a process that may be damaged.
struct Watched {
    unsigned long seed;
    volatile LONG event;      // the event sent last, 0 before the first
    volatile LONG armed;      // 1 while a dialog runs
    volatile DWORD lastAlive; // tick count of the last idle point or host call
    volatile LONG reported;   // the first report ends the process; no second one
    HANDLE dialogThread;      // where a hang's report finds what the thread is doing
    char what[400];
};
Watched g_watched = {};

// The standard error handle, written without the C library.
void Say(const char *text)
{
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, lstrlenA(text), &written, nullptr);
}

// One line naming the event and how to replay it, then the process ends with 5.
void Report(const char *failure)
{
    if (InterlockedExchange(&g_watched.reported, 1))
        return;
    char line[2048];
    const long event = g_watched.event;
    if (event > 0)
        std::snprintf(line, sizeof line,
                      "zxhost: monkey: %s at event %ld of seed %lu: %s; replay: --monkey %ld "
                      "--seed %lu\n",
                      failure, event, g_watched.seed, g_watched.what, event, g_watched.seed);
    else
        std::snprintf(line, sizeof line, "zxhost: monkey: %s before the first event (seed %lu)\n",
                      failure, g_watched.seed);
    Say(line);
    TerminateProcess(GetCurrentProcess(), kExitMonkeyFailed);
}

// Where an address lies: "zxfxplg1.dll+0x1a2b".
void PlaceOf(const void *address, char *text, size_t size)
{
    HMODULE module = nullptr;
    char path[MAX_PATH] = "";
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                               GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<const char *>(address), &module) &&
        GetModuleFileNameA(module, path, sizeof path)) {
        const char *name = path;
        for (const char *c = path; *c; c++)
            if (*c == '\\' || *c == '/')
                name = c + 1;
        std::snprintf(text, size, "%s+0x%lx", name,
                      static_cast<unsigned long>(static_cast<const char *>(address) -
                                                 reinterpret_cast<const char *>(module)));
    } else {
        std::snprintf(text, size, "%p", address);
    }
}

HMODULE g_plugin = nullptr;

bool Within(HMODULE module, const void *address)
{
    MEMORY_BASIC_INFORMATION region;
    return module && VirtualQuery(address, &region, sizeof region) &&
           region.AllocationBase == module;
}

bool Fatal(DWORD code)
{
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_STACK_OVERFLOW:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
        return true;
    default:
        return false;
    }
}

LONG WINAPI ReportCrash(EXCEPTION_POINTERS *exception);

// First sight of a fault in the plug-in's or the host's code: neither catches its own.
LONG WINAPI ReportOwnFault(EXCEPTION_POINTERS *exception)
{
    const void *address = exception->ExceptionRecord->ExceptionAddress;
    if (Fatal(exception->ExceptionRecord->ExceptionCode) &&
        (Within(g_plugin, address) || Within(GetModuleHandleA(nullptr), address)))
        ReportCrash(exception);
    return EXCEPTION_CONTINUE_SEARCH;
}

LONG WINAPI ReportCrash(EXCEPTION_POINTERS *exception)
{
    char place[MAX_PATH + 32], failure[MAX_PATH + 96];
    PlaceOf(exception->ExceptionRecord->ExceptionAddress, place, sizeof place);
    std::snprintf(failure, sizeof failure, "CRASH (exception %08lx at %s)",
                  exception->ExceptionRecord->ExceptionCode, place);
    Report(failure);
    return EXCEPTION_EXECUTE_HANDLER;
}

// The hung thread's place and the return addresses along its frame chain.
void DescribeHungThread(char *text, size_t size)
{
    *text = '\0';
    HANDLE thread = g_watched.dialogThread;
    CONTEXT context = {};
    context.ContextFlags = CONTEXT_CONTROL | CONTEXT_INTEGER;
    if (!thread || SuspendThread(thread) == static_cast<DWORD>(-1))
        return;
    if (GetThreadContext(thread, &context)) {
        size_t used = 0;
        const void *place = reinterpret_cast<const void *>(context.Eip);
        const DWORD *frame = reinterpret_cast<const DWORD *>(context.Ebp);
        for (int depth = 0; depth < 12 && place && used + 80 < size; depth++) {
            char where[MAX_PATH + 32];
            PlaceOf(place, where, sizeof where);
            used += std::snprintf(text + used, size - used, "%s%s", depth ? " < " : "; the thread was at ", where);
            if (!frame || IsBadReadPtr(frame, 2 * sizeof(DWORD)))
                break;
            place = reinterpret_cast<const void *>(frame[1]);
            frame = reinterpret_cast<const DWORD *>(frame[0]);
        }
    }
    ResumeThread(thread);
}

// The dialog thread's own working time, in milliseconds.
DWORD ThreadMilliseconds()
{
    FILETIME created, exited, kernel, user;
    if (!g_watched.dialogThread ||
        !GetThreadTimes(g_watched.dialogThread, &created, &exited, &kernel, &user))
        return 0;
    const ULONGLONG ticks = (static_cast<ULONGLONG>(kernel.dwHighDateTime) << 32 | kernel.dwLowDateTime) +
                            (static_cast<ULONGLONG>(user.dwHighDateTime) << 32 | user.dwLowDateTime);
    return static_cast<DWORD>(ticks / 10000);
}

bool Hung(DWORD sinceAlive, DWORD workSinceAlive, DWORD workInLastWindow)
{
    return sinceAlive > kLongestAnswer ||
           (sinceAlive > kHangMilliseconds &&
            (workSinceAlive > kHangMilliseconds || workInLastWindow == 0));
}

DWORD WINAPI Watch(void *)
{
    long calls = ServiceCalls();
    DWORD alive = g_watched.lastAlive, workAtAlive = ThreadMilliseconds();
    DWORD work[kWatchesPerHang] = {};
    for (int watch = 0;; watch = (watch + 1) % kWatchesPerHang) {
        Sleep(kWatchEvery);
        const long now = ServiceCalls();
        if (now != calls) {
            calls = now;
            g_watched.lastAlive = GetTickCount();
        }
        const DWORD worked = ThreadMilliseconds();
        const DWORD windowStart = work[watch]; // the work done one hang's time ago
        work[watch] = worked;
        if (g_watched.lastAlive != alive) {
            alive = g_watched.lastAlive;
            workAtAlive = worked;
        }
        if (g_watched.armed &&
            Hung(GetTickCount() - alive, worked - workAtAlive, worked - windowStart)) {
            char failure[1024] = "HANG (the dialog did not answer for 10 s";
            DescribeHungThread(failure + lstrlenA(failure), sizeof failure - lstrlenA(failure) - 2);
            lstrcatA(failure, ")");
            Report(failure);
        }
    }
}

} // namespace

void Start(unsigned long seed, HMODULE plugin)
{
    g_watched.seed = seed;
    g_plugin = plugin;
    AddVectoredExceptionHandler(1, ReportOwnFault);
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(),
                    &g_watched.dialogThread, 0, FALSE, DUPLICATE_SAME_ACCESS);
    SetUnhandledExceptionFilter(ReportCrash);
    if (HANDLE thread = CreateThread(nullptr, 0, Watch, nullptr, 0, nullptr))
        CloseHandle(thread);
}

void Arm()
{
    g_watched.lastAlive = GetTickCount();
    g_watched.armed = 1;
}

void Disarm()
{
    g_watched.armed = 0;
}

void BeginEvent(long number, const char *what)
{
    lstrcpynA(g_watched.what, what, sizeof g_watched.what);
    g_watched.event = number;
    char line[600];
    std::snprintf(line, sizeof line, "event %ld: %s", number, what);
    Trace(line);
    g_watched.lastAlive = GetTickCount();
}

void Idle()
{
    g_watched.lastAlive = GetTickCount();
}

void Trace(const char *line)
{
    static const bool tracing = GetEnvironmentVariableA("ZX_MONKEY_TRACE", nullptr, 0) > 0;
    if (!tracing)
        return;
    char text[700];
    std::snprintf(text, sizeof text, "zxhost: monkey: %lu ms (%lu ms working): %s\n",
                  GetTickCount(), ThreadMilliseconds(), line);
    Say(text);
}

} // namespace monkey_guard
