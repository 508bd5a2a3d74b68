// A host of its own for the built plug-in DLL, loaded and called as the editors call it. It
// shares no header with the plug-in: the host record it passes and every record the plug-in
// hands back are plain bytes, written and read at the offsets the host interface fixes, so
// that a field moved in the plug-in's header together with its size checks still fails here.
//
// The plug-in's modal dialog runs inside PLUGINDoBuild; a thread timer plays a script of
// steps into it (each step is tried again until it answers true) and answers every message
// box with OK, recording its caption and text.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{

// The host's services, by their fixed codes.
enum Operation {
    kNewTask = 1,
    kAddImage = 2,
    kAddComment = 3,
    kEndTask = 4,
    kNewTestTask = 5,
    kShowHelp = 9,
    kSetStatus = 10,
    kProgress = 13,
};

// The main dialog's controls and the Lissajous page's, by the ids the dialog gives them.
constexpr int kBuild = 1, kCancel = 2, kHelp = 9, kTrueColour = 10, kDelay = 11;
constexpr int kCustomPalette = 14, kSupercompress = 19, kComment = 20, kMaskBackground = 29;
constexpr int kEffectList = 30, kTransparent = 46, kMarkerList = 345;
constexpr int kLissajous = 12, kTraceColour = 238, kBackgroundColour = 240, kSize = 244;
constexpr int kGlow = 248, kIncrement = 254, kPad = 256, kUseScale = 258, kUseBezel = 266;
constexpr int kBarGraph = 5, kBarWidth = 550, kBarDepth = 552, kBarFrames = 554, kBarPadding = 556;
constexpr int kBarBorder = 558, kBarType = 560, kBarUseBorder = 564, kBarUsePadding = 565;
constexpr int kBarRoundCorners = 566, kBarBorderColour = 542, kBarLeftColour = 544;
constexpr int kBarRightColour = 546, kBarPaddingColour = 548, kBarPanelColour = 562;

int32_t Int(const uint8_t *bytes, int offset)
{
    int32_t value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

bool AllZero(const std::vector<uint8_t> &bytes, int from, int to)
{
    for (int i = from; i < to; i++)
        if (bytes[i])
            return false;
    return true;
}

// A frame's image as the host finds it behind the handle: the width, height and depth of its
// header, and the colour index of every pixel of a 1-bit image.
struct HandedImage {
    int width = 0, height = 0, bits = 0;
    std::vector<int> indices;
};

HandedImage ReadImage(HGLOBAL handle)
{
    HandedImage image;
    const uint8_t *block = static_cast<const uint8_t *>(GlobalLock(handle));
    if (!block)
        return image;
    image.width = Int(block, 4);
    image.height = Int(block, 8);
    image.bits = block[14] | block[15] << 8;
    if (image.bits == 1) {
        const uint8_t *rows = block + Int(block, 0) + 2 * 4;
        const int stride = (image.width + 31) / 32 * 4;
        for (int y = 0; y < image.height; y++)
            for (int x = 0; x < image.width; x++)
                image.indices.push_back(rows[y * stride + x / 8] >> (7 - x % 8) & 1);
    }
    GlobalUnlock(handle);
    return image;
}

// Everything one call of PLUGINDoBuild showed the host.
struct Session {
    int refuse = 0; // an operation to answer 0
    bool recording = false;
    std::vector<std::string> calls;
    std::vector<std::string> messages; // "caption: text"
    const void *taskGiven = nullptr;   // the task record of the new-task call
    std::vector<const void *> tasksPassed;
    std::vector<uint8_t> task;
    std::vector<std::vector<uint8_t>> images;
    std::vector<HandedImage> imageContents;
    std::string comment;
    HWND dialog = nullptr;
};
Session *g_session = nullptr;

int __cdecl Service(void *task, int operation, int value, void *data)
{
    Session &s = *g_session;
    if (operation == kAddImage || operation == kAddComment || operation == kEndTask)
        s.tasksPassed.push_back(task);
    else if (task)
        s.calls.push_back("task given to operation " + std::to_string(operation));
    std::string call;
    switch (operation) {
    case kNewTask:
    case kNewTestTask: {
        const uint8_t *record = static_cast<const uint8_t *>(data);
        s.task.assign(record, record + 1069);
        s.taskGiven = data;
        call = operation == kNewTask ? "new-task" : "new-test-task";
        break;
    }
    case kAddImage: {
        const uint8_t *record = static_cast<const uint8_t *>(data);
        s.images.emplace_back(record, record + 104);
        s.imageContents.push_back(ReadImage(reinterpret_cast<HGLOBAL>(
            static_cast<uintptr_t>(static_cast<uint32_t>(Int(record, 8))))));
        call = "add-image";
        break;
    }
    case kAddComment:
        s.comment = static_cast<const char *>(data);
        call = "comment";
        break;
    case kEndTask:
        call = "end-task " + std::to_string(value);
        break;
    case kShowHelp:
        call = std::string("help ") + static_cast<const char *>(data);
        break;
    case kSetStatus:
        call = std::string("status ") + static_cast<const char *>(data);
        break;
    case kProgress:
        call = "progress " + std::to_string(value) + "/" +
               std::to_string(static_cast<int>(reinterpret_cast<intptr_t>(data)));
        break;
    default:
        call = "operation " + std::to_string(operation);
    }
    if (s.recording || operation == kShowHelp)
        s.calls.push_back(call);
    return operation == s.refuse ? 0 : 1;
}

using Step = std::function<bool(HWND dialog)>;
std::vector<Step> g_steps;
size_t g_next = 0;
bool g_busy = false;

BOOL CALLBACK FindWindowOf(HWND window, LPARAM found)
{
    char className[16] = "", caption[32] = "";
    GetClassNameA(window, className, sizeof className);
    GetWindowTextA(window, caption, sizeof caption);
    auto *wanted = reinterpret_cast<std::pair<const char *, HWND> *>(found);
    if (lstrcmpA(className, "#32770") || lstrcmpA(caption, wanted->first))
        return TRUE;
    wanted->second = window;
    return FALSE;
}

HWND ThreadWindow(const char *caption)
{
    std::pair<const char *, HWND> wanted = {caption, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), FindWindowOf, reinterpret_cast<LPARAM>(&wanted));
    return wanted.second;
}

// Runs in every message loop of the thread, the dialog's and any message box's.
void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
{
    if (HWND box = ThreadWindow("Message"); box && IsWindowVisible(box)) {
        char text[300] = "";
        GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
        g_session->messages.push_back(std::string("Message: ") + text);
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        return;
    }
    HWND dialog = ThreadWindow("Zentrix #1");
    if (g_busy || !dialog || g_next >= g_steps.size())
        return;
    g_session->dialog = dialog;
    g_busy = true;
    const size_t step = g_next;
    if (g_steps[step](dialog) && g_next == step)
        g_next++;
    g_busy = false;
}

bool PagesBuilt(HWND dialog)
{
    return GetDlgItem(dialog, kMarkerList) != nullptr;
}

Step Press(int button)
{
    return [button](HWND dialog) {
        g_session->recording = true;
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
        return true;
    };
}

// Chooses the effect at that place in the dialog's list, as closing the list on it would.
Step ChooseEffect(int index)
{
    return [index](HWND dialog) {
        SendDlgItemMessageA(dialog, kEffectList, CB_SETCURSEL, index, 0);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kEffectList, CBN_CLOSEUP),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, kEffectList)));
        return true;
    };
}

class HostRecords : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { dll_ = LoadLibraryA("zxfxplg1.dll"); }
    static void TearDownTestSuite() { FreeLibrary(dll_); }

    // Calls PLUGINDoBuild with a host record holding the callback at offset 8 (or none) and
    // the flags byte at offset 20, playing the steps into the dialog.
    int DoBuild(uint8_t flags, bool callback, std::vector<Step> steps)
    {
        using DoBuildFunction = int(WINAPI *)(HWND, void *, void *);
        auto doBuild = reinterpret_cast<DoBuildFunction>(
            reinterpret_cast<void *>(GetProcAddress(dll_, "PLUGINDoBuild")));
        if (!doBuild)
            return -1;
        uint8_t host[64] = {};
        if (callback) {
            const uint32_t service = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(Service));
            std::memcpy(host + 8, &service, sizeof service);
        }
        host[20] = flags;
        HWND owner = CreateWindowA("static", "host", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                   nullptr, nullptr);
        g_session = &session_;
        g_steps = std::move(steps);
        g_next = 0;
        const UINT_PTR timer = SetTimer(nullptr, 0, 20, Tick);
        const int answer = doBuild(owner, host, nullptr);
        KillTimer(nullptr, timer);
        DestroyWindow(owner);
        EXPECT_EQ(g_steps.size(), g_next) << "the script ran to its end";
        return answer;
    }

    static HMODULE dll_;
    Session session_;
};
HMODULE HostRecords::dll_ = nullptr;

// The record is the host's, sized by it: the plug-in writes the version and the name at
// their offsets, the credit after the name's 261 bytes, and nothing past the size.
TEST_F(HostRecords, PluginInfoHoldsTheNameAndCreditAtTheirOffsets)
{
    ASSERT_NE(nullptr, dll_);
    using GetParams = int(WINAPI *)(void *, void *);
    auto getParams = reinterpret_cast<GetParams>(
        reinterpret_cast<void *>(GetProcAddress(dll_, "PLUGINGetPluginParams")));
    ASSERT_NE(nullptr, getParams);
    std::vector<uint8_t> record(420, 0x5A);
    const int32_t size = 400;
    std::memcpy(record.data(), &size, 4);
    EXPECT_EQ(1, getParams(record.data(), nullptr));
    EXPECT_EQ(400, Int(record.data(), 0));
    EXPECT_EQ(513, Int(record.data(), 4));
    EXPECT_STREQ("Zentrix #1", reinterpret_cast<const char *>(record.data() + 8));
    EXPECT_EQ(0, std::strncmp(reinterpret_cast<const char *>(record.data() + 269),
                              "Zentrix #1 Plugin", 17));
    for (int i = 400; i < 420; i++)
        EXPECT_EQ(0x5A, record[i]) << "byte " << i << " lies past the record";
}

// The Lissajous figure drawn in its background's own colour: every frame is that one colour,
// so the palette, the reserved index and every pixel are known by hand. Size 64 (the page's
// least) and Pad 4 make frames of (2 × 64 + 2 × 8) / 2 = 72 pixels square; the increment 60
// six of them.
std::vector<Step> BuildOneColourFigure(const char *delay)
{
    const char *colour = "3368601"; // 0x00336699: red 0x99, green 0x66, blue 0x33
    return {PagesBuilt,
            ChooseEffect(kLissajous),
            [=](HWND dialog) {
                SetDlgItemTextA(dialog, kTraceColour, colour);
                SetDlgItemTextA(dialog, kBackgroundColour, colour);
                SetDlgItemTextA(dialog, kSize, "64");
                SetDlgItemTextA(dialog, kGlow, "0");
                SetDlgItemTextA(dialog, kPad, "4");
                SetDlgItemTextA(dialog, kDelay, delay);
                const HWND increments = GetDlgItem(dialog, kIncrement);
                SendMessageA(increments, CB_SETCURSEL,
                             SendMessageA(increments, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                          reinterpret_cast<LPARAM>("60")),
                             0);
                for (int off : {kUseScale, kUseBezel, kTrueColour, kSupercompress, kMaskBackground})
                    CheckDlgButton(dialog, off, BST_UNCHECKED);
                for (int on : {kCustomPalette, kTransparent, kComment})
                    CheckDlgButton(dialog, on, BST_CHECKED);
                return true;
            },
            Press(kBuild)};
}

// The calls of a build of six frames with the optimised palette, in the order of the build:
// progress cleared, the frames made, the palette found, the frames remapped, then the
// document, its frames, the comment, and the commit.
std::vector<std::string> BuildCalls()
{
    std::vector<std::string> calls = {"progress 0/0", "status Building", "status Building"};
    for (int i = 0; i < 6; i++)
        calls.push_back("progress " + std::to_string(i) + "/6");
    for (const char *call : {"progress 0/0", "progress 0/0", "status Quantizing", "progress 0/0",
                             "status Remapping"})
        calls.push_back(call);
    for (int i = 0; i < 6; i++)
        calls.push_back("progress " + std::to_string(i) + "/6");
    calls.push_back("progress 0/0");
    calls.push_back("new-task");
    calls.insert(calls.end(), 6, "add-image");
    calls.push_back("comment");
    calls.push_back("end-task 1");
    return calls;
}

// The task record and the image records read at their offsets. A GIF-type host (flags bit
// 0) takes the delay in hundredths and the transparency: the one colour found is entry 0,
// the background reserved for it is entry 1, and every pixel holds that transparent index.
// A millisecond host takes the delay as it is and no transparency, whatever the box says.
TEST_F(HostRecords, ABuildHandsTheHostItsRecordsAtTheirOffsets)
{
    ASSERT_NE(nullptr, dll_);
    const struct {
        uint8_t flags;
        const char *delay;
        int delayGiven;
        bool transparent;
    } cases[] = {{3, "7", 7, true}, {2, "70", 70, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE("host flags " + std::to_string(c.flags));
        session_ = Session();
        ASSERT_EQ(1, DoBuild(c.flags, true, BuildOneColourFigure(c.delay)));
        EXPECT_EQ(BuildCalls(), session_.calls);
        EXPECT_TRUE(session_.messages.empty());

        // The task record: 1069 bytes.
        const std::vector<uint8_t> &task = session_.task;
        ASSERT_EQ(1069u, task.size());
        EXPECT_EQ(1069, Int(task.data(), 0));
        EXPECT_EQ(513, Int(task.data(), 4));
        EXPECT_EQ(static_cast<int32_t>(reinterpret_cast<uintptr_t>(session_.dialog)),
                  Int(task.data(), 8))
            << "owner: the main dialog";
        EXPECT_EQ(72, Int(task.data(), 12));
        EXPECT_EQ(72, Int(task.data(), 16));
        EXPECT_EQ(1, Int(task.data(), 20)) << "bits: two entries";
        EXPECT_EQ(0, Int(task.data(), 24));
        const uint8_t colour[3] = {0x99, 0x66, 0x33};
        EXPECT_EQ(0, std::memcmp(task.data() + 28, colour, 3)) << "entry 0";
        if (c.transparent) {
            EXPECT_EQ(0, std::memcmp(task.data() + 31, colour, 3)) << "entry 1: the background";
        }
        EXPECT_TRUE(AllZero(task, c.transparent ? 34 : 31, 796)) << "the rest of the palette";
        EXPECT_EQ(0, Int(task.data(), 796));
        EXPECT_EQ(6, Int(task.data(), 800)) << "frames";
        EXPECT_TRUE(AllZero(task, 804, 1065));
        EXPECT_EQ(c.transparent ? 1 : 0, Int(task.data(), 1065)) << "transparent index";

        // Every later call names that same task record.
        EXPECT_EQ(std::vector<const void *>(8, session_.taskGiven), session_.tasksPassed);

        // The image records: 104 bytes each.
        ASSERT_EQ(6u, session_.images.size());
        for (int i = 0; i < 6; i++) {
            SCOPED_TRACE("frame " + std::to_string(i));
            const std::vector<uint8_t> &image = session_.images[i];
            EXPECT_EQ(104, Int(image.data(), 0));
            EXPECT_EQ(513, Int(image.data(), 4));
            EXPECT_NE(0, Int(image.data(), 8)) << "the frame's image";
            EXPECT_EQ(c.transparent ? 1 : 0, Int(image.data(), 12));
            EXPECT_EQ(c.delayGiven, Int(image.data(), 16));
            EXPECT_TRUE(AllZero(image, 20, 32));
            EXPECT_EQ(i, Int(image.data(), 32));
            EXPECT_EQ(c.transparent ? 1 : -1, Int(image.data(), 36));
            EXPECT_TRUE(AllZero(image, 40, 104));
            const HandedImage &pixels = session_.imageContents[i];
            EXPECT_EQ(72, pixels.width);
            EXPECT_EQ(72, pixels.height);
            EXPECT_EQ(1, pixels.bits);
            EXPECT_EQ(std::vector<int>(72 * 72, c.transparent ? 1 : 0), pixels.indices);
        }
        EXPECT_EQ(0u, session_.comment.find("CREATED BY...\r\n\r\nThis animation was created by "))
            << session_.comment;
        EXPECT_NE(std::string::npos, session_.comment.find("\r\n\r\nfor more information."));
    }
}

// A bar graph in one colour, Width 20, Depth 10, Border 1, Padding 1 and 8 frames, drawn at
// four times its size: (4 × 20 + 2 × 4 + 2 × 4) / 4 = 24 pixels wide and (4 × 10 + 2 × 4 + 2 × 4)
// / 4 = 14 high. A frame that is not square tells the task's width from its height.
std::vector<Step> BuildOneColourBar()
{
    return {PagesBuilt,
            ChooseEffect(kBarGraph),
            [](HWND dialog) {
                for (int swatch : {kBarBorderColour, kBarLeftColour, kBarRightColour,
                                   kBarPaddingColour, kBarPanelColour})
                    SetDlgItemTextA(dialog, swatch, "3368601");
                const std::pair<int, const char *> fields[] = {
                    {kBarWidth, "20"}, {kBarDepth, "10"},  {kBarFrames, "8"},
                    {kBarPadding, "1"}, {kBarBorder, "1"}, {kDelay, "70"}};
                for (const auto &[id, text] : fields)
                    SetDlgItemTextA(dialog, id, text);
                SendDlgItemMessageA(dialog, kBarType, CB_SETCURSEL, 0, 0);
                for (int on : {kBarUseBorder, kBarUsePadding, kCustomPalette})
                    CheckDlgButton(dialog, on, BST_CHECKED);
                for (int off : {kBarRoundCorners, kTrueColour, kSupercompress, kMaskBackground,
                                kTransparent})
                    CheckDlgButton(dialog, off, BST_UNCHECKED);
                return true;
            },
            Press(kBuild)};
}

TEST_F(HostRecords, TheTaskRecordsWidthAndHeightAreTheFramesOwn)
{
    ASSERT_NE(nullptr, dll_);
    ASSERT_EQ(1, DoBuild(2, true, BuildOneColourBar()));
    ASSERT_EQ(1069u, session_.task.size());
    EXPECT_EQ(24, Int(session_.task.data(), 12)) << "width";
    EXPECT_EQ(14, Int(session_.task.data(), 16)) << "height";
    EXPECT_EQ(8, Int(session_.task.data(), 800)) << "frames";
    ASSERT_EQ(8u, session_.imageContents.size());
    for (const HandedImage &image : session_.imageContents) {
        EXPECT_EQ(24, image.width);
        EXPECT_EQ(14, image.height);
    }
}

// Cancel builds nothing and answers 1; help the host cannot show gets the message; a host
// record without a callback gets only "Internal error", and the dialog closes by itself.
TEST_F(HostRecords, CancelAFailedHelpAndNoCallbackAnswerOne)
{
    ASSERT_NE(nullptr, dll_);
    const char *helpFailed = "Message: There has been an error displaying the Help document.";
    const struct {
        const char *name;
        bool callback;
        int refuse;
        std::vector<Step> steps;
        std::vector<std::string> calls, messages;
    } cases[] = {
        {"cancel", true, 0, {PagesBuilt, Press(kCancel)}, {}, {}},
        {"help refused",
         true,
         kShowHelp,
         {PagesBuilt, Press(kHelp), Press(kCancel)},
         {"help ZXFXPLG1.HTML#TEXT"},
         {helpFailed}},
        {"no callback", false, 0, {}, {}, {"Message: Internal error"}},
    };
    for (const auto &c : cases) {
        session_ = Session();
        session_.refuse = c.refuse;
        EXPECT_EQ(1, DoBuild(3, c.callback, c.steps)) << c.name;
        EXPECT_EQ(c.calls, session_.calls) << c.name;
        EXPECT_EQ(c.messages, session_.messages) << c.name;
    }
}

} // namespace
