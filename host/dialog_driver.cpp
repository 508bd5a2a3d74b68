#include "host/dialog_driver.h"

#include "host/window_picture.h"

#include <vector>

namespace
{

DialogDriver *g_driver = nullptr;

// The plug-in's dialog posts itself this message at start and builds its pages on it.
constexpr UINT kBuildPagesMessage = WM_USER + 200;
constexpr int kMessageBoxTextId = 0xFFFF;
// The combo box listing the plug-in's effects; it acts on CBN_SELCHANGE.
constexpr int kEffectListId = 30;
constexpr int kMaxMessageBoxControls = 8;

struct ButtonRow {
    PressButton button;
    const char *name;
    int id;
};

const ButtonRow kButtons[] = {
    {PressButton::Build, "build", 1},
    {PressButton::Test, "test", 35},
    {PressButton::Cancel, "cancel", 2},
};

const ButtonRow &ButtonOf(PressButton button)
{
    for (const ButtonRow &row : kButtons)
        if (row.button == button)
            return row;
    return kButtons[2];
}

bool IsDialogClass(HWND window)
{
    char name[16];
    return GetClassNameA(window, name, sizeof(name)) && lstrcmpA(name, "#32770") == 0;
}

std::string WindowText(HWND window)
{
    const int length = GetWindowTextLengthA(window);
    std::string text(length + 1, '\0');
    text.resize(GetWindowTextA(window, &text[0], length + 1));
    return text;
}

// OK; a box without it (Yes and No, say) gets its default button, else its first, so that
// no run waits. The dialog manager's default id stays IDOK in such boxes, so the buttons'
// own styles tell.
int AnswerOf(HWND box)
{
    if (GetDlgItem(box, IDOK))
        return IDOK;
    int first = IDCANCEL;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[16];
        GetClassNameA(child, name, sizeof(name));
        if (lstrcmpiA(name, "Button") != 0)
            continue;
        if ((GetWindowLongA(child, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            return GetDlgCtrlID(child);
        if (first == IDCANCEL)
            first = GetDlgCtrlID(child);
    }
    return first;
}

// The texts of a combo box's items, in order.
std::vector<std::string> ListItems(HWND list)
{
    std::vector<std::string> items;
    const LRESULT count = list ? SendMessageA(list, CB_GETCOUNT, 0, 0) : 0;
    for (LRESULT i = 0; i < count; i++) {
        const LRESULT length = SendMessageA(list, CB_GETLBTEXTLEN, i, 0);
        std::string text(length == CB_ERR ? 0 : length + 1, '\0');
        if (length != CB_ERR &&
            SendMessageA(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(&text[0])) != CB_ERR)
            text.resize(length);
        else
            text.clear();
        items.push_back(text);
    }
    return items;
}

std::string JoinNames(const std::vector<std::string> &names)
{
    std::string joined;
    for (const std::string &name : names)
        joined += (joined.empty() ? "" : ", ") + name;
    return joined;
}

} // namespace

bool IsMessageBox(HWND window)
{
    if (!IsDialogClass(window) || !GetDlgItem(window, kMessageBoxTextId))
        return false;
    int controls = 0;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[16];
        GetClassNameA(child, name, sizeof(name));
        if (++controls > kMaxMessageBoxControls ||
            (lstrcmpiA(name, "Static") != 0 && lstrcmpiA(name, "Button") != 0))
            return false;
    }
    return true;
}

DialogDriver::DialogDriver(HWND hostWindow, PressButton press, const std::string &effect,
                           const std::string &screenshot, bool answerMessageBoxes, ServiceLog &log)
    : hostWindow_(hostWindow), press_(press), effect_(effect), screenshot_(screenshot),
      answerMessageBoxes_(answerMessageBoxes), log_(log)
{
    g_driver = this;
    const DWORD thread = GetCurrentThreadId();
    startHook_ = SetWindowsHookExA(WH_CALLWNDPROCRET, DialogStarted, nullptr, thread);
    messageHook_ = SetWindowsHookExA(WH_GETMESSAGE, MessageRetrieved, nullptr, thread);
}

DialogDriver::~DialogDriver()
{
    if (startHook_)
        UnhookWindowsHookEx(startHook_);
    if (messageHook_)
        UnhookWindowsHookEx(messageHook_);
    g_driver = nullptr;
}

// WM_INITDIALOG has returned: the dialog's controls and texts are in place.
LRESULT CALLBACK DialogDriver::DialogStarted(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPRETSTRUCT *call = reinterpret_cast<const CWPRETSTRUCT *>(lParam);
    if (code == HC_ACTION && g_driver && call->message == WM_INITDIALOG)
        g_driver->OnDialogStarted(call->hwnd);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK DialogDriver::MessageRetrieved(int code, WPARAM wParam, LPARAM lParam)
{
    const MSG *message = reinterpret_cast<const MSG *>(lParam);
    if (code == HC_ACTION && g_driver && message->message == kBuildPagesMessage &&
        message->hwnd == g_driver->dialog_)
        g_driver->pagesBuilt_ = true;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void DialogDriver::OnDialogStarted(HWND dialog)
{
    if (IsMessageBox(dialog)) {
        log_.Write(JsonLine()
                       .Add("op", "message")
                       .Add("caption", WindowText(dialog))
                       .Add("text", WindowText(GetDlgItem(dialog, kMessageBoxTextId))));
        if (answerMessageBoxes_) {
            const int answer = AnswerOf(dialog);
            PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, answer)));
        }
    } else if (!dialog_ && GetWindow(dialog, GW_OWNER) == hostWindow_) {
        dialog_ = dialog;
    }
}

// The queue has gone idle after the start-up messages, including the page building.
void DialogDriver::OnIdle(HWND dialog)
{
    if (driven_ || dialog != dialog_ || !IsWindowVisible(dialog))
        return;
    driven_ = true;
    PostMessageA(hostWindow_, kDriveMessage, 0, 0);
}

void DialogDriver::Drive()
{
    // A name the list does not hold is a bad option: nothing is built, the dialog is closed.
    if (!effect_.empty() && !ChooseEffect()) {
        Press(PressButton::Cancel);
        return;
    }
    if (!screenshot_.empty() && IsWindow(dialog_)) {
        RedrawWindow(dialog_, nullptr, nullptr,
                     RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        SaveWindowPicture(dialog_, screenshot_, error_);
    }
    if (press_ == PressButton::None)
        return;
    Press(press_);
    // A test build, or a build the plug-in could not finish, leaves the dialog open; a dialog
    // that has ended is hidden until its modal loop destroys it.
    if (IsWindowVisible(dialog_) && press_ != PressButton::Cancel)
        Press(PressButton::Cancel);
}

// Finds the name among the effect list's items and chooses it as the keyboard would: the
// selection moves and the dialog hears CBN_SELCHANGE, on which it shows that effect's page.
bool DialogDriver::ChooseEffect()
{
    JsonLine line;
    line.Add("op", "select").Add("list", "effect").Add("name", effect_);
    HWND list = GetDlgItem(dialog_, kEffectListId);
    if (!list) {
        effectError_ = "--effect \"" + effect_ + "\": the dialog has no effect list";
        log_.Write(line.Add("error", "the dialog has no effect list"));
        return false;
    }
    const std::vector<std::string> names = ListItems(list);
    for (size_t i = 0; i < names.size(); i++) {
        if (_stricmp(names[i].c_str(), effect_.c_str()) != 0)
            continue;
        log_.Write(line.Add("index", i).Add("text", names[i]));
        SendMessageA(list, CB_SETCURSEL, i, 0);
        SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(kEffectListId, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list));
        return true;
    }
    effectError_ = "--effect \"" + effect_ + "\" is not in the dialog's effect list; " +
                   "the names there are: " + JoinNames(names);
    log_.Write(line.Add("error", "no such effect in the list"));
    return false;
}

void DialogDriver::Press(PressButton button)
{
    const ButtonRow &row = ButtonOf(button);
    JsonLine line;
    line.Add("op", "press").Add("button", row.name).Add("pages", pagesBuilt_);
    HWND control = GetDlgItem(dialog_, row.id);
    if (!control) {
        log_.Write(line.Add("error", "the dialog has no such button"));
        return;
    }
    log_.Write(line);
    SendMessageA(control, BM_CLICK, 0, 0);
}
