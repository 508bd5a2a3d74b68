/*
 * Inspects the thread's shown windows and a dialog's children to tell what a user faces and which
 * controls hold values. LookAtScene ranks the windows it finds. KindOf classifies each child by
 * class, button style and, for drawn buttons, by text and shape. ShownControls and
 * ReachableControls build on KindOf, while LabelOf and SpinRange find a control's neighbours by id
 * arithmetic.
 */
#include "host/monkey_scene.h"

#include "host/dialog_driver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace
{

// A number field's spin box has the field's id plus this.
constexpr int kSpinOffset = 10000;

struct ThreadWindows {
    std::vector<HWND> shown; // visible top-level windows, topmost first
};

BOOL CALLBACK Collect(HWND window, LPARAM found)
{
    if (IsWindowVisible(window))
        reinterpret_cast<ThreadWindows *>(found)->shown.push_back(window);
    return TRUE;
}

bool IsClass(HWND window, const char *name)
{
    return _stricmp(ClassNameOf(window).c_str(), name) == 0;
}

bool IsChooser(HWND dialog)
{
    // Either of the system chooser's file-name control ids marks the dialog as a file chooser.
    return GetDlgItem(dialog, kChooserNameBox) || GetDlgItem(dialog, kChooserNameEdit);
}

bool IsNumber(const std::string &text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

ControlKind ButtonKind(HWND control)
{
    const LONG style = GetWindowLongA(control, GWL_STYLE);
    switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
        return ControlKind::CheckBox;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return ControlKind::RadioButton;
    // Owner-drawn buttons fall through to be classified by their text and shape.
    case BS_OWNERDRAW:
        break;
    case BS_GROUPBOX:
        // Group boxes take no input, so they are classed as Other, which drops them from control
        // lists.
        return ControlKind::Other;
    default:
        return ControlKind::PushButton;
    }
    // Drawn buttons, told apart as a user tells them: by what they show and their shape.
    const std::string text = TextOf(control);
    RECT client;
    GetClientRect(control, &client);
    if (text.find(',') != std::string::npos || text.find(';') != std::string::npos)
        return ControlKind::Curve;
    // For example, a 200 × 20 bar is wider than 4 × 20 = 80 and counts as a slider, while a 24 ×
    // 24 square counts as a swatch.
    if (IsNumber(text))
        return client.right > 4 * client.bottom ? ControlKind::LevelSlider
                                                : ControlKind::ColourSwatch;
    if (!text.empty())
        return ControlKind::FileButton;
    return ControlKind::Picture;
}

} // namespace

std::string ClassNameOf(HWND window)
{
    char name[64] = "";
    // Class names longer than 63 characters are cut off.
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::string TextOf(HWND window)
{
    const int length = GetWindowTextLengthA(window);
    std::string text(length + 1, '\0');
    // The buffer has room for the terminating zero, and the string is trimmed to the count
    // actually copied, which can be shorter than the length first reported.
    text.resize(GetWindowTextA(window, &text[0], length + 1));
    return text;
}

Scene LookAtScene()
{
    ThreadWindows windows;
    EnumThreadWindows(GetCurrentThreadId(), Collect, reinterpret_cast<LPARAM>(&windows));
    // An open menu comes first, then an opened drop-down list, and only then a dialog, because a
    // menu or list takes input even over a dialog.
    for (HWND window : windows.shown)
        if (IsClass(window, "#32768"))
            return {SceneKind::Menu, window};
    for (HWND window : windows.shown)
        if (IsClass(window, "ComboLBox"))
            return {SceneKind::OpenedList, window};
    for (HWND window : windows.shown) {
        // A dialog disabled behind a modal box is passed over, so the box in front is the one
        // returned.
        if (!IsClass(window, "#32770") || !IsWindowEnabled(window))
            continue;
        // Message boxes are tested before file choosers; both use the standard dialog class.
        if (IsMessageBox(window))
            return {SceneKind::MessageBox, window};
        // No shown, enabled window of these classes yields a None scene.
        return {IsChooser(window) ? SceneKind::FileDialog : SceneKind::Dialog, window};
    }
    return {};
}

void AnswerMessageBox(HWND box)
{
    const int answer = AnswerOf(box);
    // The button is named by its handle as well as its id, as a real click's notification carries
    // both.
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, answer)));
}

ControlKind KindOf(HWND control)
{
    const std::string name = ClassNameOf(control);
    // Class names are compared without regard to case.
    if (_stricmp(name.c_str(), "Button") == 0)
        return ButtonKind(control);
    if (_stricmp(name.c_str(), "msctls_updown32") == 0)
        return ControlKind::Spin;
    if (_stricmp(name.c_str(), "Edit") == 0)
        return ControlKind::Edit;
    if (_stricmp(name.c_str(), "ComboBox") == 0)
        return ControlKind::DropDownList;
    if (_stricmp(name.c_str(), "ListBox") == 0)
        return ControlKind::ListBox;
    return ControlKind::Other;
}

namespace
{

struct ChildSearch {
    HWND dialog;
    std::vector<Control> controls;
};

// The dialog's own children shown, in the order it lists them. Judged by their styles, which
// the thread reads itself, where walking the window list and asking each window whether it
// shows would ask the window server once a window: hundreds of times an event.
BOOL CALLBACK AddShownChild(HWND child, LPARAM search)
{
    ChildSearch &found = *reinterpret_cast<ChildSearch *>(search);
    // EnumChildWindows also visits grandchildren, so only direct children of the dialog are kept.
    // WS_VISIBLE is read from the child's own style; the dialog's visibility is checked once by
    // ShownControls.
    if (GetAncestor(child, GA_PARENT) != found.dialog ||
        !(GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE))
        return TRUE;
    const ControlKind kind = KindOf(child);
    if (kind == ControlKind::Other)
        return TRUE;
    Control control = {child, GetDlgCtrlID(child), kind, {}};
    GetClientRect(child, &control.client);
    found.controls.push_back(control);
    return TRUE;
}

} // namespace

std::vector<Control> ShownControls(HWND dialog)
{
    ChildSearch search = {dialog, {}};
    if (IsWindowVisible(dialog))
        EnumChildWindows(dialog, AddShownChild, reinterpret_cast<LPARAM>(&search));
    return search.controls;
}

std::vector<Control> ReachableControls(HWND dialog)
{
    std::vector<Control> controls = ShownControls(dialog);
    // Disabled controls are dropped, keeping the order of the shown list.
    controls.erase(std::remove_if(controls.begin(), controls.end(),
                                  [](const Control &c) { return !IsWindowEnabled(c.window); }),
                   controls.end());
    return controls;
}

std::string LabelOf(HWND dialog, int id)
{
    HWND label = GetDlgItem(dialog, id + 1);
    return label && IsClass(label, "Static") ? TextOf(label) : std::string();
}

bool SpinRange(HWND dialog, int fieldId, long *low, long *high)
{
    HWND spin = GetDlgItem(dialog, fieldId + kSpinOffset);
    return spin && IsClass(spin, "msctls_updown32") &&
           std::sscanf(TextOf(spin).c_str(), "%ld,%ld", low, high) == 2;
}

std::string Describe(const Control &control)
{
    // The names are indexed by ControlKind, so they must stay in that enum's order.
    static const char *const kNames[] = {
        "button",      "check box",   "radio button", "spin box",      "field",
        "list",        "list box",    "curve editor", "level slider",  "colour swatch",
        "file button", "picture",     "control",
    };
    std::string text = TextOf(control.window);
    if (text.size() > 40)
        text = text.substr(0, 40) + "...";
    char line[160];
    std::snprintf(line, sizeof line, "%s %d \"%s\"", kNames[static_cast<int>(control.kind)],
                  control.id, text.c_str());
    return line;
}
