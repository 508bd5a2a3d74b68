/*
 * Checks that a dialog shows only values its controls allow, and drives the plug-in's dialog
 * through every page and the Advanced box to collect these checks. ValuesOutOfRange walks the
 * shown controls and asks Problem for a per-kind rule. ReadBack advances one stage at each idle
 * point, so every page and box has been handled and painted before it is read. It keeps problems_
 * across stages and ends by clicking Cancel, after which it asks for no further idle point.
 */
#include "host/monkey_readback.h"

#include "host/monkey_input.h"
#include "host/monkey_scene.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

constexpr int kEffectList = 30, kAdvancedButton = 48, kCancelButton = 2;
constexpr int kMostCurvePoints = 24;
constexpr unsigned long kColourLimit = 0xFFFFFF;
constexpr unsigned long kSliderLimit = (1ul << 26) - 1; // 18 colour bits, 8 of level

bool WholeNumber(const std::string &text, unsigned long *value)
{
    // Signs, spaces and empty text are refused, and more than 10 digits are refused as well.
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    *value = std::strtoul(text.c_str(), nullptr, 10);
    return true;
}

std::string Name(HWND dialog, const Control &control)
{
    std::string label = LabelOf(dialog, control.id);
    if (label.empty())
        label = TextOf(control.window);
    // The label is the static control that follows the control's id; when there is none, the
    // control's own text is used.
    return "control " + std::to_string(control.id) + " \"" + label + "\"";
}

// "position,reading" pairs: at most 24, positions 0..100 in order, readings 0..1000.
bool CurveInRange(const std::string &text)
{
    int count = 0, last = 0;
    // The count goes up only when another ';' follows, so n pairs leave it at n - 1: with 24 pairs
    // it returns 23 < 24 and passes, and 25 pairs fail. Empty text passes with no pairs.
    for (const char *item = text.c_str(); *item; count++) {
        int position = 0, reading = 0;
        if (std::sscanf(item, "%d,%d", &position, &reading) != 2 || position < last ||
            position > 100 || reading < 0 || reading > 1000)
            return false;
        last = position;
        const char *next = std::strchr(item, ';');
        if (!next)
            break;
        item = next + 1;
    }
    return count < kMostCurvePoints;
}

// Each marker's bearing 0..359 and distance 0..100 per cent.
std::string MarkerOutOfRange(HWND list)
{
    const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; i++) {
        char item[300] = "", name[300];
        // The length is checked before LB_GETTEXT, which copies the whole item into the 300-byte
        // buffer.
        if (SendMessageA(list, LB_GETTEXTLEN, i, 0) >= static_cast<LRESULT>(sizeof item))
            return "item " + std::to_string(i) + " is longer than a line the file can hold";
        SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(item));
        int rotation = 0, offset = 0;
        // Items that do not parse as a name and two numbers are not reported.
        if (std::sscanf(item, "%[^,],%d,%d", name, &rotation, &offset) == 3 &&
            (rotation < 0 || rotation > 359 || offset < 0 || offset > 100))
            return std::string("item \"") + item + "\"";
    }
    return std::string();
}

std::string Problem(HWND dialog, const Control &control)
{
    const std::string text = TextOf(control.window);
    unsigned long value = 0;
    switch (control.kind) {
    case ControlKind::Edit: {
        long low = 0, high = 0;
        // A field without a spin box has no range to check.
        if (!SpinRange(dialog, control.id, &low, &high))
            return std::string();
        // Comparing as long long keeps a negative low bound from being compared against an
        // unsigned value.
        if (!WholeNumber(text, &value) || static_cast<long long>(value) < low ||
            static_cast<long long>(value) > high)
            return "shows \"" + text + "\", outside " + std::to_string(low) + ".." +
                   std::to_string(high);
        return std::string();
    }
    case ControlKind::CheckBox: {
        const LRESULT state = SendMessageA(control.window, BM_GETCHECK, 0, 0);
        // An indeterminate (third-state) check box is reported with its number.
        return state == BST_CHECKED || state == BST_UNCHECKED
                   ? std::string()
                   : "is in state " + std::to_string(state);
    }
    case ControlKind::ColourSwatch:
        return WholeNumber(text, &value) && value <= kColourLimit ? std::string()
                                                                 : "holds colour " + text;
    case ControlKind::LevelSlider:
        return WholeNumber(text, &value) && value <= kSliderLimit ? std::string()
                                                                 : "holds level " + text;
    case ControlKind::Curve:
        return CurveInRange(text) ? std::string() : "holds the curve \"" + text + "\"";
    case ControlKind::ListBox:
        return MarkerOutOfRange(control.window);
    default:
        return std::string();
    }
}

} // namespace

std::vector<std::string> ValuesOutOfRange(HWND dialog, const std::string &where,
                                          bool listsMustChoose)
{
    std::vector<std::string> problems;
    for (const Control &control : ShownControls(dialog)) {
        std::string problem = Problem(dialog, control);
        // CB_GETCURSEL gives a negative value when the list has no selection.
        if (problem.empty() && listsMustChoose && control.kind == ControlKind::DropDownList &&
            SendMessageA(control.window, CB_GETCURSEL, 0, 0) < 0)
            problem = "has no choice (its stored index is not one of its items)";
        if (!problem.empty())
            problems.push_back(where + ": " + Name(dialog, control) + " " + problem);
    }
    return problems;
}

void ReadBack::Start(HWND dialog)
{
    dialog_ = dialog;
    // The callback captures this, so the idle points must not outlive the handler; the unique_ptr
    // member destroys them with it.
    idle_.reset(new IdlePoints([this] { OnIdle(); }));
    idle_->Next();
}

// Every page in turn (chosen in the effect list as the keyboard would), the Advanced box, and
// Cancel, which leaves the file as it was read.
void ReadBack::OnIdle()
{
    HWND list = GetDlgItem(dialog_, kEffectList);
    const int effects = static_cast<int>(SendMessageA(list, CB_GETCOUNT, 0, 0));
    const Scene scene = LookAtScene();
    if (stage_ < effects) {
        // The main dialog is checked once, before the first page is chosen, so that the values it
        // was opened with are read.
        if (stage_ == 0)
            problems_ = ValuesOutOfRange(dialog_, "main dialog", true);
        // CB_SETCURSEL does not notify the parent, so the change notice is sent by hand. It is
        // sent rather than posted, so the dialog's handler has switched pages before the page is
        // read.
        SendMessageA(list, CB_SETCURSEL, stage_, 0);
        SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(kEffectList, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list));
        for (const std::string &problem : ValuesOutOfRange(dialog_, TextOf(list) + " page", true))
            problems_.push_back(problem);
        stage_++;
    } else if (stage_ == effects) {
        PostClick(GetDlgItem(dialog_, kAdvancedButton), MouseButton::Left, {4, 4});
        // The click is only posted, so the box has not yet appeared. The next stages tell the box,
        // the main dialog and the gap between them apart by what LookAtScene finds.
        stage_++;
    } else if (scene.kind == SceneKind::Dialog && scene.window != dialog_) {
        // A stored font that no family here begins with leaves the font list without a choice.
        for (const std::string &problem : ValuesOutOfRange(scene.window, "Advanced box", false))
            problems_.push_back(problem);
        PostKey(scene.window, VK_ESCAPE);
    } else if (scene.kind == SceneKind::Dialog) {
        PostClick(GetDlgItem(dialog_, kCancelButton), MouseButton::Left, {4, 4});
        return;
    } else {
        if (scene.kind == SceneKind::MessageBox)
            AnswerMessageBox(scene.window);
        idle_->Wait(); // the box on its way, or the message box on its way out
        return;
    }
    idle_->Next();
}
