/*
 * Tests the image file control by giving it a popup parent whose window procedure records the ids
 * of the WM_COMMAND messages it receives, and a host record whose service answers file-choice
 * requests. The ImageControl constructor builds both windows, puts the control's procedure on the
 * button, sets the starting path and empties the shared recorders. Each test then clicks at an x
 * position and checks the paths the host was asked about, the commands the parent received and the
 * control's text. The destructor clears g_hostRecord so that no later test sees this host.
 */
#include "ui/file_control.h"

#include "foundation/plugin_instance.h"
#include "ui/control_row.h"

#include "support/message_box_recorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Dispatches everything queued on this thread, so messages the control queued during a click reach
// Parent before the test checks commands_.
void PumpMessages()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// The image file control on a parent that notes the commands it receives, and a host whose
// file chooser answers with a path, or refuses.
class ImageControl
{
public:
    explicit ImageControl(const char *path)
    {
        WNDCLASSA parentClass = {};
        parentClass.lpfnWndProc = Parent;
        parentClass.lpszClassName = "file control test parent";
        RegisterClassA(&parentClass);
        parent_ = CreateWindowExA(0, parentClass.lpszClassName, "", WS_POPUP, 0, 0, 100, 40,
                                  nullptr, nullptr, nullptr, nullptr);
        control_ = CreateWindowExA(0, "button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 10,
                                   80, 20, parent_, reinterpret_cast<HMENU>(567), nullptr, nullptr);
        // The control's procedure replaces the button's own; it gets its initialise message before
        // the path is set as its window text.
        SetWindowLongPtrA(control_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ImageFileControlProc));
        SendMessageA(control_, WM_CONTROL_INITIALISE, 0, 0);
        SetWindowTextA(control_, path);
        host_.size = sizeof host_;
        host_.version = kRecordVersion;
        host_.service = Service;
        // The global points into this object, so clicks only reach this host while the
        // ImageControl lives.
        g_hostRecord = &host_;
        // The recorders are static and shared by every instance, so each new control starts them
        // empty.
        commands_.clear();
        asked_.clear();
    }
    ~ImageControl()
    {
        DestroyWindow(parent_);
        g_hostRecord = nullptr;
    }

    // In these tests x = 30 reaches the select action and x = 70 the open action.
    void Click(int x) const
    {
        SendMessageA(control_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 10));
        SendMessageA(control_, WM_LBUTTONUP, 0, MAKELPARAM(x, 10));
        PumpMessages();
    }
    std::string Text() const
    {
        char text[300] = "";
        GetWindowTextA(control_, text, sizeof(text));
        return text;
    }

    static const char *answer_; // null: the host refuses
    static std::vector<int> commands_;
    static std::vector<std::string> asked_;

private:
    static LRESULT CALLBACK Parent(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_COMMAND)
            commands_.push_back(LOWORD(wParam));
        return DefWindowProcA(window, message, wParam, lParam);
    }
    // Only HOST_CHOOSE_FILE is handled. The buffer arrives holding the control's current path,
    // which is recorded. On an answer, the path is copied into the same buffer and 1 is returned;
    // otherwise 0 is returned.
    static int __cdecl Service(void *, int operation, int, void *data)
    {
        if (operation != HOST_CHOOSE_FILE)
            return 0;
        asked_.push_back(static_cast<char *>(data));
        if (!answer_)
            return 0;
        lstrcpyA(static_cast<char *>(data), answer_);
        return 1;
    }
    HWND parent_, control_;
    HostRecord host_ = {};
};
// As a static, answer_ starts out null, so the host refuses until a test sets an answer.
const char *ImageControl::answer_;
std::vector<int> ImageControl::commands_;
std::vector<std::string> ImageControl::asked_;

TEST(ImageFileControl, SelectAsksTheHostWithTheCurrentPathAndTellsThePageOfANewOne)
{
    ImageControl control("C:\\Pictures\\old.jpg");
    // Refused, the control keeps its path and the parent hears nothing.
    ImageControl::answer_ = nullptr;
    control.Click(30);
    EXPECT_EQ(std::vector<std::string>{"C:\\Pictures\\old.jpg"}, ImageControl::asked_);
    EXPECT_EQ("C:\\Pictures\\old.jpg", control.Text()) << "refused: the path stays";
    EXPECT_TRUE(ImageControl::commands_.empty());

    ImageControl::answer_ = "D:\\new.png";
    control.Click(30);
    EXPECT_EQ("D:\\new.png", control.Text());
    // Accepted, the parent gets exactly one command, carrying the control's id 567.
    EXPECT_EQ(std::vector<int>{567}, ImageControl::commands_);
}

TEST(ImageFileControl, OpeningAFileTheShellCannotOpenSaysSo)
{
    ImageControl control("Z:\\no\\such\\picture.jpg");
    MessageBoxRecorder boxes;
    control.Click(70);
    ASSERT_EQ(1u, boxes.Shown().size());
    EXPECT_EQ("Message", boxes.Shown()[0].caption);
    EXPECT_EQ("Error opening Z:\\no\\such\\picture.jpg", boxes.Shown()[0].text);
    // Opening goes to the shell directly and never asks the host to choose.
    EXPECT_TRUE(ImageControl::asked_.empty());
}

} // namespace
