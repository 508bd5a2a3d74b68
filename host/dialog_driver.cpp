#include "host/dialog_driver.h"

#include "diagnostics/process_census.h"
#include "host/monkey.h"
#include "host/window_picture.h"

#include <cstdio>
#include <cstdlib>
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
// The preview pane, and the frame size the dialog writes under it for a preview it drew.
constexpr int kPreviewId = 36;
constexpr int kFrameSizeId = 47;
// The effect pages' controls have ids in this range, each label the id after its control,
// each number field's spin box (holding "min,max,initial" as its text) the id 10000 above.
constexpr int kFirstPageId = 100;
constexpr int kLastPageId = 670;
constexpr int kSpinOffset = 10000;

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

std::string ClassOf(HWND window)
{
    char name[32] = "";
    GetClassNameA(window, name, sizeof(name));
    return name;
}

// "min,max,initial" as "min..max"; empty when the text holds no range.
std::string RangeOf(const std::string &spec)
{
    int low = 0, high = 0;
    if (std::sscanf(spec.c_str(), "%d,%d", &low, &high) != 2)
        return std::string();
    return std::to_string(low) + ".." + std::to_string(high);
}

// One value control of a page as the user sees it.
SurveyedControl DescribeControl(HWND dialog, HWND control)
{
    const int id = GetDlgCtrlID(control);
    SurveyedControl row;
    HWND label = GetDlgItem(dialog, id + 1);
    if (label && _stricmp(ClassOf(label).c_str(), "Static") == 0)
        row.label = WindowText(label);
    const std::string name = ClassOf(control);
    const LONG style = GetWindowLongA(control, GWL_STYLE);
    if (_stricmp(name.c_str(), "Edit") == 0) {
        HWND spin = GetDlgItem(dialog, id + kSpinOffset);
        row.kind = spin ? "number" : "text";
        row.value = WindowText(control);
        if (spin)
            row.range = RangeOf(WindowText(spin));
    } else if (_stricmp(name.c_str(), "ComboBox") == 0) {
        row.kind = "choice";
        const std::vector<std::string> items = ListItems(control);
        const LRESULT chosen = SendMessageA(control, CB_GETCURSEL, 0, 0);
        if (chosen >= 0 && static_cast<size_t>(chosen) < items.size())
            row.value = items[chosen];
        row.range = std::to_string(items.size()) + " choices";
    } else if (_stricmp(name.c_str(), "Button") == 0 &&
               (style & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
        row.kind = "check";
        row.label = WindowText(control);
        row.value = SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? "on" : "off";
    } else if (_stricmp(name.c_str(), "Button") == 0) {
        // The pages' owner-drawn buttons show a colour, its number their text, or a file.
        row.value = WindowText(control);
        const bool number = !row.value.empty() &&
                            row.value.find_first_not_of("0123456789") == std::string::npos;
        row.kind = (style & BS_TYPEMASK) != BS_OWNERDRAW ? "button" : number ? "colour" : "file";
    } else {
        row.kind = name;
        row.value = WindowText(control);
    }
    return row;
}

// Calls visit(control) for every visible value control of the page the dialog shows.
template <typename Visit> void ForEachPageControl(HWND dialog, Visit visit)
{
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const int id = GetDlgCtrlID(child);
        if (id >= kFirstPageId && id <= kLastPageId && IsWindowVisible(child) &&
            _stricmp(ClassOf(child).c_str(), "Static") != 0)
            visit(child);
    }
}

} // namespace

ProcessCount CountProcess()
{
    ProcessCount count;
    count.gdiObjects = CountGdiObjects();
    count.heapBlocks = CountHeapBlocks();
    return count;
}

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
        const std::string text = WindowText(GetDlgItem(dialog, kMessageBoxTextId));
        log_.Write(JsonLine()
                       .Add("op", "message")
                       .Add("caption", WindowText(dialog))
                       .Add("text", text));
        messages_.push_back(text);
        if (echoMessages_)
            std::fprintf(stderr, "zxhost: the plug-in said: \"%s\"\n", text.c_str());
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
    if ((!effect_.empty() && !ChooseEffect()) || !CheckEffectIndex()) {
        Press(PressButton::Cancel);
        return;
    }
    if (handler_) {
        // The handler answers the message boxes itself: the driver stops watching every
        // message the thread sends, which costs the window server calls on each one.
        UnhookWindowsHookEx(startHook_);
        startHook_ = nullptr;
        handler_->Start(dialog_);
        return;
    }
    if (survey_ == Survey::Effects)
        SurveyEffects();
    if (survey_ == Survey::Page)
        SurveyPage();
    if (survey_ != Survey::None) {
        Press(PressButton::Cancel);
        return;
    }
    if (!screenshot_.empty() && IsWindow(dialog_)) {
        RedrawWindow(dialog_, nullptr, nullptr,
                     RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        SaveWindowPicture(dialog_, screenshot_, error_);
    }
    if (soakTests_ > 0)
        RunSoak();
    if (press_ == PressButton::None)
        return;
    Press(press_);
    // A test build, or a build the plug-in could not finish, leaves the dialog open; a dialog
    // that has ended is hidden until its modal loop destroys it.
    if (IsWindowVisible(dialog_) && press_ != PressButton::Cancel)
        Press(PressButton::Cancel);
}

// Each Test runs the whole build in the dialog and hands it to the host as a test, which
// replaces the one before: what the process holds after the last equals what it held after
// the first unless something is lost on the way.
void DialogDriver::RunSoak()
{
    for (int i = 0; i < soakTests_ && IsWindowVisible(dialog_); i++) {
        Press(PressButton::Test);
        soak_.tests = i + 1;
        soak_.last = CountProcess();
        if (i == 0)
            soak_.first = soak_.last;
    }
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

bool DialogDriver::CheckEffectIndex()
{
    // A dialog without the list takes the stored number as it is.
    HWND list = GetDlgItem(dialog_, kEffectListId);
    if (effectIndex_ < 0 || !list)
        return true;
    const std::vector<std::string> names = ListItems(list);
    if (static_cast<size_t>(effectIndex_) < names.size())
        return true;
    std::string listed;
    for (size_t i = 0; i < names.size(); i++)
        listed += (i ? ", " : "") + std::to_string(i) + " " + names[i];
    effectError_ = "--effect " + std::to_string(effectIndex_) + " is not in the dialog's effect " +
                   "list; the effects there are: " + listed;
    log_.Write(JsonLine()
                   .Add("op", "select")
                   .Add("list", "effect")
                   .Add("index", effectIndex_)
                   .Add("error", "no such effect in the list"));
    return false;
}

void DialogDriver::SelectEffect(HWND list, size_t index)
{
    SendMessageA(list, CB_SETCURSEL, index, 0);
    SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(kEffectListId, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
}

// Shows each effect's page in turn and has its preview painted at once: the dialog writes
// the frame size under the pane only for a preview the effect drew.
void DialogDriver::SurveyEffects()
{
    HWND list = GetDlgItem(dialog_, kEffectListId);
    const LRESULT selected = SendMessageA(list, CB_GETCURSEL, 0, 0);
    const std::vector<std::string> names = ListItems(list);
    for (size_t i = 0; i < names.size(); i++) {
        SetDlgItemTextA(dialog_, kFrameSizeId, "");
        SelectEffect(list, i);
        HWND preview = GetDlgItem(dialog_, kPreviewId);
        InvalidateRect(preview, nullptr, FALSE);
        UpdateWindow(preview);
        effects_.push_back({names[i], WindowText(GetDlgItem(dialog_, kFrameSizeId))});
    }
    if (selected >= 0)
        SelectEffect(list, selected);
}

// The page of the effect named (or numbered) for the survey: every visible value control.
bool DialogDriver::SurveyPage()
{
    HWND list = GetDlgItem(dialog_, kEffectListId);
    if (!surveyEffect_.empty()) {
        const std::vector<std::string> names = ListItems(list);
        char *end = nullptr;
        const long number = std::strtol(surveyEffect_.c_str(), &end, 10);
        size_t index = names.size();
        if (*end == '\0' && number >= 0)
            index = static_cast<size_t>(number);
        for (size_t i = 0; i < names.size() && index == names.size(); i++)
            if (_stricmp(names[i].c_str(), surveyEffect_.c_str()) == 0)
                index = i;
        if (index >= names.size()) {
            effectError_ = "--list-settings \"" + surveyEffect_ + "\" is not in the dialog's " +
                           "effect list; the names there are: " + JoinNames(names);
            return false;
        }
        SelectEffect(list, index);
    }
    ForEachPageControl(dialog_, [this](HWND control) {
        controls_.push_back(DescribeControl(dialog_, control));
    });
    return true;
}

std::string PageSoundFile(HWND dialog)
{
    std::string sound;
    ForEachPageControl(dialog, [&](HWND control) {
        const SurveyedControl row = DescribeControl(dialog, control);
        if (row.kind == "file" && row.label == "Sound:")
            sound = row.value;
    });
    return sound;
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
