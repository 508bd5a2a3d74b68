// Times the main dialog's page building on the real dialog resource and control table: the
// creation of every page window, the writing of every value, showing one page and destroying
// the dialog with its pages, each the best and the median of several rounds. For comparison
// it also times the bare creation of the same windows (class, styles, place and id, nothing
// else), the floor that page building cannot go below.
#include "bench_clock.h"
#include "driver/build_animation.h"
#include "driver/effect_registry.h"
#include "foundation/plugin_instance.h"
#include "resources/resource_ids.h"
#include "ui/control_row.h"
#include "ui/effect_pages.h"
#include "ui/main_dialog.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{

constexpr int kRounds = 7;
constexpr int kShownEffect = 7; // the countdown

const MainDialogSetup kSetup = {nullptr, kEffects, BuildAnimation};

INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    return TRUE;
}

HWND NewDialog()
{
    return CreateDialogParamA(g_module, MAKEINTRESOURCEA(IDD_MAIN), nullptr, Procedure,
                              reinterpret_cast<LPARAM>(&kSetup));
}

// Every window CreatePages makes, made with nothing but CreateWindowEx; returns how many.
int CreateBareWindows(HWND dialog)
{
    int made = 0;
    for (size_t i = 0; i < kControlRowCount; i++) {
        const ControlRow &row = kControlTable[i];
        if (!(row.createFlags & kCreateAtStart))
            continue;
        made += CreateWindowExA(row.exStyle, row.className, row.caption, row.style & ~WS_VISIBLE,
                                row.x, row.y, row.width, row.height, dialog,
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(row.id)), g_module,
                                nullptr) != nullptr;
        if (row.kind == kKindNumber)
            made += CreateWindowExA(0, UPDOWN_CLASSA, row.text, WS_CHILD, row.x + row.width, row.y,
                                    12, row.height, dialog,
                                    reinterpret_cast<HMENU>(
                                        static_cast<UINT_PTR>(SpinBoxId(row.id))),
                                    g_module, nullptr) != nullptr;
    }
    return made;
}

// Pumps what the steps posted, as the dialog's message loop would between them.
void Pump()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

struct Timings {
    std::vector<double> samples;
    void Add(double seconds) { samples.push_back(seconds); }
    double Best() const { return *std::min_element(samples.begin(), samples.end()); }
    double Median() const
    {
        std::vector<double> sorted = samples;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
};

void Report(const char *what, const Timings &t)
{
    std::printf("%-44s %8.1f %8.1f\n", what, 1000 * t.Best(), 1000 * t.Median());
}

int CountChildren(HWND dialog)
{
    int count = 0;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        count++;
    return count;
}

} // namespace

int main()
{
    const INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&classes);
    g_module = GetModuleHandleA(nullptr);
    g_pageFont = CreateFontA(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                             "MS Sans Serif");

    Timings bare, bareDestroy, create, write, show, destroy, whole;
    int windows = 0, bareWindows = 0;
    for (int round = 0; round < kRounds; round++) {
        HWND dialog = NewDialog();
        const int own = CountChildren(dialog);
        double start = Now();
        bareWindows = CreateBareWindows(dialog);
        bare.Add(Now() - start);
        start = Now();
        DestroyWindow(dialog);
        bareDestroy.Add(Now() - start);
        Pump();

        dialog = NewDialog();
        const double begin = Now();
        start = begin;
        CreatePages(dialog, kControlTable, kControlRowCount);
        create.Add(Now() - start);
        windows = CountChildren(dialog) - own;
        start = Now();
        WriteValues(dialog, kControlTable, kControlRowCount);
        write.Add(Now() - start);
        start = Now();
        ShowPage(dialog, kEffects[kShownEffect].pageControls);
        show.Add(Now() - start);
        whole.Add(Now() - begin);
        Pump();
        start = Now();
        DestroyWindow(dialog);
        destroy.Add(Now() - start);
        Pump();
    }

    std::printf("page building, %d windows (%d made bare), %d rounds\n", windows, bareWindows,
                kRounds);
    std::printf("%-44s %8s %8s\n", "step", "best ms", "median ms");
    Report("windows alone (CreateWindowEx, nothing else)", bare);
    Report("destroying the bare windows", bareDestroy);
    Report("CreatePages", create);
    Report("WriteValues", write);
    Report("ShowPage (the countdown's page)", show);
    Report("page building (the three above)", whole);
    Report("destroying the dialog with its pages", destroy);
    DeleteObject(g_pageFont);
    return 0;
}
