/*
 * Turns what is on screen into random user events for the dialog storm. Each MonkeyEvent holds a
 * description and a list of steps, lambdas that post mouse and keyboard input to the real windows.
 * The caller runs the first step at once and each later one at a following idle point, so a later
 * step sees what the earlier ones left. Choose dispatches on the scene: menus, opened lists and
 * file choosers each get an answer of their own, while in a dialog InDialog draws one kind from
 * kKinds by its main-dialog or box weight. Every draw comes from random_, seeded from the run's
 * seed, and ShortenBuild, Press and CloseOne serve the run's closing steps.
 */
#include "host/monkey_events.h"

#include "host/monkey_input.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

// The main dialog's buttons that end it or start a build: only the monkey's own last press
// and its "&Test" event use them.
constexpr int kBuildButton = 1, kCancelButton = 2, kTestButton = 35;
constexpr int kEffectList = 30;
// The curve editors plot inside their border: 6 pixels in on every side.
constexpr int kPlotInset = 6;
// Characters in one paste from TextToType, far longer than any number field expects.
constexpr int kLongPaste = 300;

// The format attribute lets the compiler check each call's arguments against its format string.
std::string Format(const char *format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char *format, ...)
{
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    // Anything past 511 characters is cut off, so a description never overruns the buffer.
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

std::string Shown(const std::string &text)
{
    // Keeps logged descriptions short: a 300-character paste is logged as its first 24 characters
    // followed by "...".
    return text.size() > 24 ? text.substr(0, 24) + "..." : text;
}

// The points of a curve editor's text, "position,reading;...".
std::vector<POINT> CurvePoints(const Control &control)
{
    std::vector<POINT> points;
    const std::string text = TextOf(control.window);
    // Positions run from 0 to 100 across the plot and readings from 0 to 1000 up from its bottom.
    // With a 112 by 212 client, the plot is 100 by 200, so "50,500" maps to (56, 106).
    const int width = control.client.right - 2 * kPlotInset;
    const int height = control.client.bottom - 2 * kPlotInset;
    for (const char *item = text.c_str(); *item;) {
        int position = 0, reading = 0;
        // An item that does not parse as two numbers is skipped, but the scan still moves on to
        // the next ';'.
        if (std::sscanf(item, "%d,%d", &position, &reading) == 2)
            points.push_back({kPlotInset + position * width / 100,
                              kPlotInset + height - reading * height / 1000});
        const char *next = std::strchr(item, ';');
        // With no further ';' the last item has been read, so an empty text gives no points.
        if (!next)
            break;
        item = next + 1;
    }
    return points;
}

// Whether the control takes every key while it holds the mouse, as the dialog manager asks.
bool ClaimsEscape(HWND control)
{
    // The message is built as if Escape had been pressed, because WM_GETDLGCODE answers about a
    // specific message.
    MSG message = {control, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
    const LRESULT code = SendMessageA(control, WM_GETDLGCODE, VK_ESCAPE,
                                      reinterpret_cast<LPARAM>(&message));
    return code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE);
}

// Another window takes the mouse, as when the user switches to another program mid-drag.
void LoseCapture(HWND taker)
{
    // Taking the capture for the main dialog and then releasing it sends the holder
    // WM_CAPTURECHANGED, as a real switch away would. Nothing is done when no window holds the
    // mouse.
    if (GetCapture()) {
        SetCapture(taker);
        ReleaseCapture();
    }
}

BOOL CALLBACK FindEdit(HWND window, LPARAM found)
{
    // Returning FALSE stops the enumeration, so the first Edit found among the box's descendants
    // is kept.
    if (ClassNameOf(window) != "Edit")
        return TRUE;
    *reinterpret_cast<HWND *>(found) = window;
    return FALSE;
}

// The file name field: a plain edit, or the edit inside the name box (an extended combo box
// holding a combo box holding the edit).
HWND NameField(HWND chooser)
{
    HWND edit = nullptr;
    if (HWND box = GetDlgItem(chooser, kChooserNameBox))
        EnumChildWindows(box, FindEdit, reinterpret_cast<LPARAM>(&edit));
    // When the name box is absent or holds no edit, the chooser's plain name field is used.
    return edit ? edit : GetDlgItem(chooser, kChooserNameEdit);
}

// What the chooser was opened for, from its file types list.
FileRole RoleOf(HWND chooser)
{
    const std::string types = TextOf(GetDlgItem(chooser, kChooserTypes));
    // The types list is searched for "WAV" before "TXT", and any other list is treated as a
    // picture chooser.
    if (types.find("WAV") != std::string::npos)
        return FileRole::Sound;
    if (types.find("TXT") != std::string::npos)
        return FileRole::Text;
    return FileRole::Picture;
}

// Empties a field as a user does: to its end, then back over every character.
void PostClear(HWND field)
{
    PostKey(field, VK_END);
    // One backspace per character: a field holding "120" gets End followed by three backspaces.
    PostChars(field, std::string(GetWindowTextLengthA(field), '\b'));
}

} // namespace

// clang-format off
const MonkeyEvents::Kind MonkeyEvents::kKinds[] = {
    {"click",         30, 40, &MonkeyEvents::Click},
    {"typing",        20, 30, &MonkeyEvents::Type},
    {"keys",           8, 10, &MonkeyEvents::Keys},
    {"effect change",  6,  0, &MonkeyEvents::ChangeEffect},
    {"gesture",       15,  0, &MonkeyEvents::Gesture},
    {"chooser",        4,  0, &MonkeyEvents::Chooser},
    {"test",           1,  0, &MonkeyEvents::Test},
    {"answer",         0,  8, &MonkeyEvents::Answer},
};
// clang-format on

MonkeyEvents::MonkeyEvents(unsigned long seed, HWND mainDialog, MonkeyFiles &files)
    : random_(seed, 1), main_(mainDialog), files_(files)
{
}

// Returns false when the scene offers nothing to do, such as a message box; a menu, an opened list
// or a chooser always gets an event.
bool MonkeyEvents::Choose(const Scene &scene, MonkeyEvent &event)
{
    switch (scene.kind) {
    case SceneKind::Dialog:
        return InDialog(scene, event);
    case SceneKind::Menu:
        PickInMenu(scene.window, event);
        return true;
    case SceneKind::OpenedList:
        PickInList(scene.window, event);
        return true;
    case SceneKind::FileDialog:
        AnswerChooser(scene.window, event);
        return true;
    default:
        return false;
    }
}

bool MonkeyEvents::InDialog(const Scene &scene, MonkeyEvent &event)
{
    box_ = scene.window;
    const std::vector<Control> controls = ReachableControls(box_);
    const bool inMain = box_ == main_;
    // In the main dialog the weights sum to 84; in a box only click, typing, keys and answer
    // count, summing to 88.
    std::vector<int> weights;
    for (const Kind &kind : kKinds)
        weights.push_back(inMain ? kind.mainWeight : kind.boxWeight);
    // A kind with nothing to work on here gives way to the others.
    for (;;) {
        int total = 0;
        for (int weight : weights)
            total += weight;
        if (total == 0)
            return false;
        // The draw walks the weights, subtracting each in turn. With the main weights, a pick of
        // 55 becomes 25 after click and 5 after typing; 5 is below keys' 8, so keys is chosen. A
        // zero weight is always passed over.
        int pick = random_.Below(total);
        size_t index = 0;
        while (pick >= weights[index])
            pick -= weights[index++];
        if ((this->*kKinds[index].make)(controls, event))
            return true;
        // A kind that found nothing to work on is zeroed, so each pass removes one kind. The loop
        // therefore ends within eight passes, with an event or with false.
        weights[index] = 0;
    }
}

bool MonkeyEvents::Excluded(const Control &control) const
{
    // Only the main dialog's Build, Cancel and Test are kept out; a box's buttons with the same
    // ids may still be clicked.
    return box_ == main_ && (control.id == kBuildButton || control.id == kCancelButton ||
                             control.id == kTestButton);
}

POINT MonkeyEvents::Inside(const RECT &area)
{
    // The extent is taken from right and bottom alone, and the floor of 1 keeps the draw's bound
    // positive for a control of zero size.
    return {static_cast<LONG>(random_.Below(std::max<LONG>(area.right, 1))),
            static_cast<LONG>(random_.Below(std::max<LONG>(area.bottom, 1)))};
}

// Anywhere near the control, past its edges too.
POINT MonkeyEvents::Anywhere(const RECT &area)
{
    // Up to 60 pixels past each edge, so a drag can leave the control while the button is held.
    return {static_cast<LONG>(random_.Between(-60, area.right + 60)),
            static_cast<LONG>(random_.Between(-60, area.bottom + 60))};
}

// Where a user would press: on a curve's point mostly, else anywhere on the control.
POINT MonkeyEvents::Aim(const Control &control)
{
    // Seven presses in ten on a curve aim at a plotted point, jittered by a few pixels, so grabs
    // near a point are tried as well as exact ones.
    if (control.kind == ControlKind::Curve && random_.Chance(70)) {
        const std::vector<POINT> points = CurvePoints(control);
        if (!points.empty()) {
            POINT at = points[random_.Below(static_cast<int>(points.size()))];
            at.x += random_.Between(-3, 3);
            at.y += random_.Between(-3, 3);
            return at;
        }
    }
    if (control.kind == ControlKind::ListBox) {
        const LRESULT count = SendMessageA(control.window, LB_GETCOUNT, 0, 0);
        RECT item;
        // An item is aimed at only if its rectangle starts inside the client area, that is, only
        // when it is visible; otherwise the press lands anywhere on the list.
        if (count > 0 && random_.Chance(80) &&
            SendMessageA(control.window, LB_GETITEMRECT, random_.Below(static_cast<int>(count)),
                         reinterpret_cast<LPARAM>(&item)) != LB_ERR &&
            item.top < control.client.bottom)
            return {(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    }
    return Inside(control.client);
}

void MonkeyEvents::ClickAt(const Control &control, POINT at, MonkeyEvent &event)
{
    const bool twice = random_.Chance(10);
    const bool shift = random_.Chance(8);
    event.what = Format("%s%sclick at (%ld,%ld) on %s", shift ? "shift-" : "",
                        twice ? "double-" : "", at.x, at.y, Describe(control).c_str());
    HWND window = control.window;
    // Every lambda captures by value because the steps run after this call has returned and its
    // controls are gone.
    event.steps.push_back([=] {
        if (shift)
            HoldShift(true);
        PostClick(window, MouseButton::Left, at, twice);
    });
    // Shift is released in a step of its own, so it stays down until the dialog has handled the
    // click and gone idle.
    if (shift)
        event.steps.push_back([] { HoldShift(false); });
}

bool MonkeyEvents::Click(const std::vector<Control> &controls, MonkeyEvent &event)
{
    std::vector<Control> targets;
    for (const Control &control : controls)
        if (!Excluded(control))
            targets.push_back(control);
    // Returning false zeroes the click weight for this draw.
    if (targets.empty())
        return false;
    const Control &control = targets[random_.Below(static_cast<int>(targets.size()))];
    ClickAt(control, Aim(control), event);
    return true;
}

std::string MonkeyEvents::TextToType(HWND dialog, const Control &field, bool *paste)
{
    long low = 0, high = 9999;
    // Without a spin range the bounds stay at 0 and 9999.
    const bool number = SpinRange(dialog, field.id, &low, &high);
    *paste = false;
    // The weights sum to 100, so each reads as a percentage.
    switch (random_.Weighted({35, 15, 10, 10, 5, 10, 15})) {
    case 0: { // a number the field takes, more often near its low end, as people type them
        const long span = std::max(0L, high - low);
        // One draw in five reaches across the whole range; otherwise the reach is the smaller of
        // the span and a power of two. For example, with low 1, high 255 and a power of 8, the
        // typed value is 1 plus a draw between 0 and 8.
        const long reach = random_.Chance(20) ? span : std::min(span, 1L << random_.Below(8));
        return std::to_string(low + random_.Between(0, reach));
    }
    case 1: // past either end, or far past
        return random_.Chance(50) ? std::to_string(high + random_.Between(1, 1000))
                                  : random_.Chance(50) ? "99999999999" : "4294967296";
    case 2:
        return (random_.Chance(50) ? "-" : "+") + std::to_string(random_.Between(0, 500));
    case 3:
        return random_.Chance(50) ? "abc" : "12x,;";
    case 4: {
        *paste = true;
        static const char kMix[] = "0123456789abcXYZ ,;.-+%\\";
        std::string text;
        for (int i = 0; i < kLongPaste; i++)
            text += kMix[random_.Below(sizeof kMix - 1)];
        return text;
    }
    case 5:
        return ""; // the field left empty
    default:
        // A field without a spin range gets a number up to 99 rather than up to 9999.
        return std::to_string(random_.Between(0, number ? high : 99));
    }
}

bool MonkeyEvents::Type(const std::vector<Control> &controls, MonkeyEvent &event)
{
    std::vector<Control> fields;
    for (const Control &control : controls)
        if (control.kind == ControlKind::Edit)
            fields.push_back(control);
    if (fields.empty())
        return false;
    const Control field = fields[random_.Below(static_cast<int>(fields.size()))];
    bool paste = false;
    const std::string text = TextToType(box_, field, &paste);
    const bool append = random_.Chance(15);
    event.what = Format("%s \"%s\" into %s", paste ? "paste" : append ? "type, appending," : "type",
                        Shown(text).c_str(), Describe(field).c_str());
    HWND window = field.window;
    event.steps.push_back([=] {
        // The click at (2,2) gives the field the focus before anything is typed.
        PostClick(window, MouseButton::Left, {2, 2});
        if (!append)
            PostClear(window);
        // Ctrl+V reaches the field as its control character.
        if (paste && SetClipboardText(text))
            PostChars(window, "\x16");
        else
            PostChars(window, text);
    });
    return true;
}

bool MonkeyEvents::Keys(const std::vector<Control> &, MonkeyEvent &event)
{
    HWND focus = GetFocus();
    // Keys go to the focused window, so nothing is sent when the focus lies outside the box being
    // worked.
    if (!focus || (focus != box_ && !IsChild(box_, focus)))
        return false;
    static const UINT kKeys[] = {VK_LEFT, VK_RIGHT, VK_UP,   VK_DOWN,  VK_HOME, VK_END,
                                 VK_PRIOR, VK_NEXT, VK_TAB,  VK_SPACE, VK_DELETE};
    const UINT key = kKeys[random_.Below(sizeof kKeys / sizeof kKeys[0])];
    const int id = GetDlgCtrlID(focus);
    // Space on a button of the main dialog that ends it or builds would be that press.
    if (key == VK_SPACE && box_ == main_ &&
        (id == kBuildButton || id == kCancelButton || id == kTestButton))
        return false;
    event.what = Format("key %u on control %d", key, id);
    event.steps.push_back([=] { PostKey(focus, key); });
    return true;
}

bool MonkeyEvents::ChangeEffect(const std::vector<Control> &controls, MonkeyEvent &event)
{
    for (const Control &control : controls) {
        if (control.id != kEffectList)
            continue;
        // The list opens; the next event picks in it.
        ClickAt(control, Inside(control.client), event);
        event.what = "open the effect list: " + event.what;
        return true;
    }
    return false;
}

void MonkeyEvents::Drag(const Control &control, MonkeyEvent &event)
{
    const POINT from = Aim(control);
    std::vector<POINT> path;
    for (int i = random_.Between(1, 4); i > 0; i--)
        path.push_back(random_.Chance(30) ? Anywhere(control.client) : Inside(control.client));
    // The weights sum to 100: 55 per cent release, 20 per cent Escape and 25 per cent lost
    // capture.
    const int ending = random_.Weighted({55, 20, 25}); // release, Escape, lost capture
    static const char *const kEndings[] = {"released", "Escape", "capture lost"};
    event.what = Format("drag on %s from (%ld,%ld) over %u points to (%ld,%ld), %s",
                        Describe(control).c_str(), from.x, from.y,
                        static_cast<unsigned>(path.size()), path.back().x, path.back().y,
                        kEndings[ending]);
    // The main dialog takes the capture when a lost capture is simulated.
    HWND window = control.window, taker = main_;
    const POINT last = path.back();
    event.steps.push_back([=] {
        PostButton(window, MouseButton::Left, true, from);
        for (const POINT &at : path)
            PostMove(window, at, true);
    });
    // The ending is a separate step, so it is chosen after the dialog has handled the moves,
    // according to whoever then holds the capture. If no window holds it, the button is simply
    // released.
    event.steps.push_back([=] {
        HWND captured = GetCapture();
        if (ending == 0 || !captured)
            PostButton(window, MouseButton::Left, false, last);
        else if (ending == 1 && ClaimsEscape(captured))
            PostKey(captured, VK_ESCAPE);
        else
            LoseCapture(taker); // Escape unclaimed would be the dialog's Cancel
    });
}

bool MonkeyEvents::Gesture(const std::vector<Control> &controls, MonkeyEvent &event)
{
    std::vector<Control> targets;
    for (const Control &control : controls)
        if (control.kind == ControlKind::Curve || control.kind == ControlKind::LevelSlider ||
            control.kind == ControlKind::ListBox)
            targets.push_back(control);
    if (targets.empty())
        return false;
    const Control control = targets[random_.Below(static_cast<int>(targets.size()))];
    // The choice is among drag, right-click and double-click. A list box weighs drag at only 10 of
    // 60, so it is dragged once in six gestures and mostly clicked.
    const int gesture = random_.Weighted({control.kind == ControlKind::ListBox ? 10 : 50, 35, 15});
    if (gesture == 0) {
        Drag(control, event);
        return true;
    }
    const POINT at = Aim(control);
    const bool twice = gesture == 2;
    HWND window = control.window;
    event.what = Format("%s at (%ld,%ld) on %s", twice ? "double-click" : "right-click", at.x,
                        at.y, Describe(control).c_str());
    event.steps.push_back([=] {
        PostClick(window, twice ? MouseButton::Left : MouseButton::Right, at, twice);
    });
    return true;
}

bool MonkeyEvents::Chooser(const std::vector<Control> &controls, MonkeyEvent &event)
{
    std::vector<Control> targets;
    for (const Control &control : controls)
        if (control.kind == ControlKind::FileButton || control.kind == ControlKind::ColourSwatch)
            targets.push_back(control);
    if (targets.empty())
        return false;
    const Control &control = targets[random_.Below(static_cast<int>(targets.size()))];
    // A file button's "Select" lies left of its square, which is as wide as the button is high.
    POINT at = Inside(control.client);
    if (control.kind == ControlKind::FileButton && random_.Chance(60))
        at.x = random_.Below(std::max<LONG>(control.client.right - control.client.bottom, 1));
    ClickAt(control, at, event);
    return true;
}

bool MonkeyEvents::ShortenBuild(MonkeyEvent &event)
{
    for (const Control &control : ReachableControls(main_)) {
        long low = 0, high = 0;
        // Only an edit whose label contains "Frames" and that has a spin range qualifies. The
        // first such field reachable in the main dialog is used.
        if (control.kind != ControlKind::Edit ||
            LabelOf(main_, control.id).find("Frames") == std::string::npos ||
            !SpinRange(main_, control.id, &low, &high))
            continue;
        // A value within a few frames of the field's low end keeps the build short.
        const std::string frames = std::to_string(low + random_.Below(3));
        event.what = Format("type \"%s\" into %s", frames.c_str(), Describe(control).c_str());
        HWND field = control.window;
        event.steps.push_back([=] {
            PostClick(field, MouseButton::Left, {2, 2});
            PostClear(field);
            PostChars(field, frames);
        });
        return true;
    }
    // False means the page shown has no frame count; the closing phase then moves on to the next
    // effect.
    return false;
}

bool MonkeyEvents::Test(const std::vector<Control> &, MonkeyEvent &event)
{
    // Test is dropped from the draw on a page without a frame count.
    if (!ShortenBuild(event))
        return false;
    event.what = "\"&Test\" after " + event.what;
    HWND test = GetDlgItem(main_, kTestButton);
    // Test is clicked in a later step, after the frame count has been typed.
    event.steps.push_back([=] { PostClick(test, MouseButton::Left, {4, 4}); });
    return true;
}

void MonkeyEvents::Press(int id, MonkeyEvent &event)
{
    HWND button = GetDlgItem(main_, id);
    // The text is appended, so after ShortenBuild fills the event, the description reads "type
    // ..., then click on button 1 ...". The press then follows the typing in the same event.
    event.what += Format("%sclick on button %d \"%s\"", event.what.empty() ? "" : ", then ", id,
                         TextOf(button).c_str());
    event.steps.push_back([=] { PostClick(button, MouseButton::Left, {4, 4}); });
}

// In a box: Enter or Escape, which the dialog manager turns into OK or Cancel.
bool MonkeyEvents::Answer(const std::vector<Control> &, MonkeyEvent &event)
{
    HWND focus = GetFocus();
    // A focused control inside the box receives the key; otherwise the box itself does.
    HWND target = focus && IsChild(box_, focus) ? focus : box_;
    const UINT key = random_.Chance(50) ? VK_RETURN : VK_ESCAPE;
    event.what = Format("%s in \"%s\"", key == VK_RETURN ? "Enter" : "Escape",
                        TextOf(box_).c_str());
    event.steps.push_back([=] { PostKey(target, key); });
    return true;
}

// The menu follows the keyboard: Down to the item (the separators are passed over), Enter.
void MonkeyEvents::PickInMenu(HWND menu, MonkeyEvent &event)
{
    // MN_GETHMENU gets the menu handle from the popup window the scene found.
    HMENU shown = reinterpret_cast<HMENU>(SendMessageA(menu, MN_GETHMENU, 0, 0));
    std::vector<std::string> items;
    for (int i = 0; i < GetMenuItemCount(shown); i++) {
        if (GetMenuState(shown, i, MF_BYPOSITION) & MF_SEPARATOR)
            continue;
        char text[64] = "";
        GetMenuStringA(shown, i, text, sizeof text, MF_BYPOSITION);
        items.push_back(text);
    }
    // The menu is dismissed when it offers no item, and one time in five otherwise.
    if (items.empty() || random_.Chance(20)) {
        event.what = "Escape in the context menu";
        event.steps.push_back([=] { PostKey(menu, VK_ESCAPE); });
        return;
    }
    const int pick = random_.Below(static_cast<int>(items.size()));
    event.what = Format("menu item \"%s\"", items[pick].c_str());
    event.steps.push_back([=] {
        // The first Down selects the first item, and the menu's own navigation passes over
        // separators. So pick + 1 presses land on the pick-th entry of items.
        for (int i = 0; i <= pick; i++)
            PostKey(menu, VK_DOWN);
        PostKey(menu, VK_RETURN);
    });
}

void MonkeyEvents::PickInList(HWND list, MonkeyEvent &event)
{
    HWND focus = GetFocus();
    const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    RECT client;
    GetClientRect(list, &client);
    switch (random_.Weighted({55, 30, 15})) {
    case 0: {
        const int top = static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
        // The floor of 1 keeps the row division defined when the height query returns zero or an
        // error.
        const int height = std::max(1, static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0)));
        // Only visible rows are drawn. With top 4, a height of 16 and a bottom of 128, eight rows
        // show; a draw of 2 clicks item 6 at y = 40.
        const int item = top + random_.Below(std::max(1, std::min<int>(count - top,
                                                                        client.bottom / height)));
        const POINT at = {client.right / 2, (item - top) * height + height / 2};
        event.what = Format("click on item %d of the opened list", item);
        event.steps.push_back([=] { PostClick(list, MouseButton::Left, at); });
        return;
    }
    case 1: {
        const int steps = static_cast<int>(random_.Between(1, 6));
        const UINT key = random_.Chance(70) ? VK_DOWN : VK_UP;
        event.what = Format("%d %s and Enter in the opened list", steps,
                            key == VK_DOWN ? "Down" : "Up");
        event.steps.push_back([=] {
            // The keys go to the window holding the focus, not to the list itself.
            for (int i = 0; i < steps; i++)
                PostKey(focus, key);
            PostKey(focus, VK_RETURN);
        });
        return;
    }
    default:
        event.what = "Escape in the opened list";
        event.steps.push_back([=] { PostKey(focus, VK_ESCAPE); });
    }
}

void MonkeyEvents::AnswerChooser(HWND chooser, MonkeyEvent &event)
{
    HWND field = NameField(chooser);
    // The chooser is dismissed one time in four, and always when no name field is found.
    if (!field || random_.Chance(25)) {
        event.what = "Escape in the file chooser";
        HWND target = field ? field : chooser;
        event.steps.push_back([=] { PostKey(target, VK_ESCAPE); });
        return;
    }
    // The file comes from files_, according to what the chooser's type list says it is for.
    const std::string path = files_.Pick(RoleOf(chooser), random_);
    event.what = "choose \"" + path + "\" in the file chooser";
    event.steps.push_back([=] {
        PostClick(field, MouseButton::Left, {2, 2});
        PostClear(field);
        PostChars(field, path);
        PostKey(field, VK_RETURN);
    });
}

bool MonkeyEvents::CloseOne(const Scene &scene, MonkeyEvent &event)
{
    HWND focus = GetFocus();
    switch (scene.kind) {
    case SceneKind::Menu:
        event.what = "Escape in the context menu";
        event.steps.push_back([=] { PostKey(scene.window, VK_ESCAPE); });
        return true;
    case SceneKind::OpenedList:
    case SceneKind::FileDialog:
        event.what = "Escape";
        event.steps.push_back([=] { PostKey(focus, VK_ESCAPE); });
        return true;
    case SceneKind::Dialog:
        if (scene.window == main_)
            return false;
        event.what = "Escape in \"" + TextOf(scene.window) + "\"";
        event.steps.push_back([=] {
            PostKey(focus && IsChild(scene.window, focus) ? focus : scene.window, VK_ESCAPE);
        });
        return true;
    default:
        // Returning true with no steps makes the caller wait another idle point, instead of moving
        // on to the census.
        return true; // a message box on its way out: wait for it
    }
}
