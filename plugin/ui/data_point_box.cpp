/*
 * Runs a modal box that edits one point of a curve in place. RunDataPointBox passes a BoxState on
 * its own stack as the dialog's creation parameter, and OnInit stores its address in DWLP_USER.
 * Confirm checks the typed position against every other point before writing both values back.
 * HandleSettingsBox routes the dialog's messages to OnInit, Confirm and HelpTopic.
 */
#include "ui/data_point_box.h"

#include "foundation/plugin_instance.h"
#include "foundation/plugin_messages.h"
#include "resources/resource_ids.h"
#include "ui/dialog_look.h"
#include "ui/page_values.h"

#include <cmath>

const char kTooCloseMessage[] = "Your selected position is too close to an existing item.";

namespace
{

// Positions two per cent apart are far enough, even where their binary fractions come out
// a hair closer (0.58 - 0.56).
constexpr double kClosestPositions = 0.02 - 1e-9;

// Lives on RunDataPointBox's stack, so it is valid only while the modal box runs.
struct BoxState {
    const DataPointBoxKind *kind;
    CurvePoint *points;
    int count, index;

    CurvePoint &point() const { return points[index]; }
    // The curve runs from its first point to its last: they never move along it.
    bool pinned() const { return index == 0 || index == count - 1; }
};

BoxState &StateOf(HWND box)
{
    return *reinterpret_cast<BoxState *>(GetWindowLongPtrA(box, DWLP_USER));
}

void OnInit(HWND box, LPARAM state)
{
    // This must come first: StateOf and everything after it read the state through DWLP_USER.
    SetWindowLongPtrA(box, DWLP_USER, state);
    const BoxState &s = StateOf(box);
    SetUpSpinBox(box, IDC_POINT_POSITION);
    SetUpSpinBox(box, IDC_POINT_READING);
    // A reading of 0.5 with a full scale of 8000 shows as 4000.
    SetDlgItemInt(box, IDC_POINT_READING, ScaledWhole(s.point().reading, s.kind->fullScale),
                  FALSE);
    SetDlgItemInt(box, IDC_POINT_POSITION, ScaledWhole(s.point().position, 100), FALSE);
    if (s.pinned()) {
        EnableWindow(GetDlgItem(box, IDC_POINT_POSITION), FALSE);
        EnableWindow(GetDlgItem(box, IDC_POINT_POSITION + ZX_SPIN_ID_OFFSET), FALSE);
    }
    CentreOnScreen(box);
    SetFocus(GetDlgItem(box, IDOK));
}

void Confirm(HWND box)
{
    const BoxState &s = StateOf(box);
    if (!s.pinned()) {
        // Typing 57 gives 0.57, which is refused next to a point at 0.56. Typing 58 is accepted,
        // because the threshold sits just under 0.02.
        const double position = ReadSpinValue(box, IDC_POINT_POSITION) * 0.01;
        for (int i = 0; i < s.count; i++)
            if (i != s.index && std::fabs(s.points[i].position - position) < kClosestPositions) {
                ShowMessage(box, kTooCloseMessage);
                return;
            }
        s.point().position = position;
    }
    // The factor turns the whole number typed back into a fraction: 4000 × 0.000125 = 0.5.
    s.point().reading = ReadSpinValue(box, IDC_POINT_READING) * s.kind->readingFactor;
    EndDialog(box, 1);
}

const char *HelpTopic(HWND box)
{
    return StateOf(box).kind->helpTopic;
}

INT_PTR CALLBACK DataPointBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam)
{
    return HandleSettingsBox(box, message, wParam, lParam, OnInit, Confirm, HelpTopic);
}

} // namespace

int ScaledWhole(double fraction, double scale)
{
    // A millionth before truncating: 0.29 × 100 is 28.99... in binary and must show as 29.
    return static_cast<int>(fraction * scale + 1e-6);
}

int RunDataPointBox(HWND owner, const DataPointBoxKind &kind, CurvePoint *points, int count,
                    int index)
{
    // An index outside the curve shows no box and returns 0.
    if (index < 0 || index >= count)
        return 0;
    BoxState state = {&kind, points, count, index};
    // Any other result, including -1 when the box cannot be created, gives 0.
    return DialogBoxParamA(g_module, kind.resource, owner, DataPointBoxProc,
                           reinterpret_cast<LPARAM>(&state)) == 1;
}
