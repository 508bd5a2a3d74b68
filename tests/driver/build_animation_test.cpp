/*
 * Tests of RunBuild against a recording host, driven by small test effects. AppendTestFrames turns
 * the colour lists in g_frames into frames, and BuildRun runs one build with a RecordingHost and a
 * MessageBoxRecorder, keeping the host calls, received frames and shown messages. The tests check
 * the call order each option gives, the palette, the reserved background index, transparency, the
 * failure messages, and that HeapCensus finds nothing left after a failure. The globals g_frames,
 * g_background and g_list are shared by every build, so each test sets the ones it needs before
 * building.
 */
#include "diagnostics/process_census.h"
#include "driver/build_animation.h"
#include "effects/effect_frames.h"
#include "foundation/frame_list.h"
#include "foundation/global_block.h"
#include "foundation/plugin_messages.h"
#include "imaging/packed_image.h"
#include "support/message_box_recorder.h"
#include "support/recording_host.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{

// A small effect that appends the frames a test gives it, 4 × 3 pixels each.
constexpr int kWidth = 4, kHeight = 3, kDelay = 7;
// One inner vector per frame; pixel i takes colours[i % size], so {kRed, kGreen} paints the 12
// pixels red, green, red, green and so on.
std::vector<std::vector<int>> g_frames;
int g_background = 0x000000;
FrameList *g_list = nullptr; // the list the last build filled

// Keeps the frame list in g_list so a host callback can reach it later, then adds one 24-bit image
// per g_frames entry, in order, answering 0 at the first refusal.
int __cdecl AppendTestFrames(EffectContext *context)
{
    g_list = context->frames;
    for (const std::vector<int> &colours : g_frames) {
        // The GlobalBlock holds the new image until AddFrame has accepted it, so a refused frame
        // is still held when the function returns 0.
        GlobalBlock image(CreatePackedImage(kWidth, kHeight, nullptr, 24));
        {
            // The lock lives in its own scope so the image is unlocked before it goes to AddFrame.
            GlobalLockGuard<PackedImage> pixels(image.get());
            // Pixel i lies at x = i % 4, y = i / 4; for i = 5 and {kRed, kGreen, kBlack} that is
            // (1, 1) in colours[5 % 3], black.
            for (int i = 0; i < kWidth * kHeight; i++)
                SetImagePixel(pixels.get(), i % kWidth, i / kWidth, colours[i % colours.size()]);
        }
        if (!AddFrame(context->frames, image.get(), kDelay))
            return 0;
        // Released only after AddFrame took the image, so it is handed over once.
        image.release();
    }
    return 1;
}

// Answers whatever g_background holds; the transparency test sets it to -1 for an effect without a
// single background.
int __cdecl TestBackground(HWND)
{
    return g_background;
}

// Only the name, the build function and the background query are filled; the rest are null or 0.
const EffectDescriptor kTestEffect = {"Test",         nullptr, AppendTestFrames,
                                      TestBackground, nullptr, 0};

// The options every test starts from and changes field by field.
BuildOptions CustomPalette()
{
    BuildOptions o = {};
    o.optimisedPalette = true;
    o.paletteChoice = 6;
    o.fastRemap = true;
    return o;
}

// Colours in 0xBBGGRR order, the order Colours builds from palette bytes red, green, blue: kRed
// 0x0000FF reads back from bytes 255, 0, 0.
const int kRed = 0x0000FF, kGreen = 0x00FF00, kBlack = 0x000000;

struct BuildRun {
    RecordingHost host;
    MessageBoxRecorder messages;
    int result = -1;

    // A non-empty refusal holds the two values for host.Refuse, given before the build starts;
    // test goes to RunBuild, and 1 there brings new-test-task instead of new-task.
    explicit BuildRun(BuildOptions options, int test = 0, std::vector<int> refusal = {})
    {
        if (!refusal.empty())
            host.Refuse(refusal[0], refusal[1]);
        result = RunBuild(nullptr, &host.record, test, kTestEffect, options);
    }

    // The colour of every pixel of frame f, read back through the palette it came with.
    std::vector<int> Colours(int f) const
    {
        const ReceivedFrame &frame = host.frames[f];
        std::vector<int> colours;
        for (int index : frame.pixels) {
            // Each palette entry is three bytes, so index 2 reads bytes 6 to 8.
            const uint8_t *p = &frame.palette[3 * index];
            colours.push_back(p[0] | (p[1] << 8) | (p[2] << 16));
        }
        return colours;
    }
};

TEST(BuildAnimation, HostCallsFollowTheOptions)
{
    g_frames = {{kRed, kGreen, kBlack}, {kGreen, kBlack, kRed}};
    g_background = kBlack;
    // Every build begins with these two status calls, whatever the options.
    const std::vector<std::string> made = {"status:Building", "status:Building"};
    struct Case {
        const char *name;
        BuildOptions options;
        int test;
        std::vector<std::string> calls;
    } cases[] = {
        {"custom palette",
         CustomPalette(),
         0,
         {"status:Quantizing", "status:Remapping", "new-task", "add-image", "add-image",
          "end-task:1"}},
        {"test build with comment",
         [] {
             auto o = CustomPalette();
             o.comment = true;
             return o;
         }(),
         1,
         {"status:Quantizing", "status:Remapping", "new-test-task", "add-image", "add-image",
          "comment", "end-task:1"}},
        {"true colour",
         [] {
             auto o = CustomPalette();
             // True colour leaves out quantizing, and with it the supercompress step, even though
             // supercompress is on.
             o.trueColour = o.supercompress = true;
             return o;
         }(),
         0,
         {"status:Remapping", "new-task", "add-image", "add-image", "end-task:1"}},
        {"supercompress",
         [] {
             auto o = CustomPalette();
             o.supercompress = true;
             return o;
         }(),
         0,
         {"status:Quantizing", "status:Supercompressing", "status:Remapping", "new-task",
          "add-image", "add-image", "end-task:1"}},
        {"fixed palette drops supercompress",
         [] {
             // Without the optimised palette neither quantizing nor supercompressing happens, even
             // with supercompress asked for.
             auto o = CustomPalette();
             o.optimisedPalette = false;
             o.supercompress = true;
             return o;
         }(),
         0,
         {"status:Remapping", "new-task", "add-image", "add-image", "end-task:1"}},
    };
    for (const Case &c : cases) {
        BuildRun run(c.options, c.test);
        std::vector<std::string> expected = made;
        // The expected calls are the two shared status calls followed by the case's own.
        expected.insert(expected.end(), c.calls.begin(), c.calls.end());
        EXPECT_EQ(expected, run.host.calls) << c.name;
        EXPECT_EQ(1, run.result) << c.name;
        EXPECT_TRUE(run.messages.Shown().empty()) << c.name;
        ASSERT_EQ(2u, run.host.frames.size()) << c.name;
        // Frame 1 carries its own number and the effect's delay of 7.
        EXPECT_EQ(kDelay, run.host.frames[1].record.delay);
        EXPECT_EQ(1, run.host.frames[1].record.frameNumber);
        EXPECT_EQ(2, run.host.task.frameCount);
        EXPECT_EQ(kWidth, run.host.task.width);
        EXPECT_EQ(kHeight, run.host.task.height);
    }
}

// A fixed palette reserves no index for the background: mask, transparency and frame
// optimisation are left out rather than marking pixels with an index that is not there.
TEST(BuildAnimation, FixedPaletteBuildsWithoutReservedIndex)
{
    g_frames = {{kRed, kGreen, kBlack}, {kRed, kGreen, kBlack}};
    g_background = kBlack;
    auto options = CustomPalette();
    options.optimisedPalette = false;
    // Asks for every feature that would need a reserved index, to show they are all left out.
    options.mask = options.transparent = options.supercompress = true;
    BuildRun run(options);
    ASSERT_EQ(1, run.result);
    EXPECT_EQ(0, run.host.task.transparentIndex);
    // The fixed palette is stored at 8 bits, and its task gets transparent index 0.
    EXPECT_EQ(8, run.host.task.bits);
    for (int f = 0; f < 2; f++) {
        EXPECT_EQ(0, run.host.frames[f].record.transparent);
        EXPECT_EQ(-1, run.host.frames[f].record.transparentIndex);
        // Both frames are identical in the source, so both must read back to frame 0's colours.
        EXPECT_EQ(run.Colours(0), run.Colours(f)) << "every pixel keeps its own colour";
    }
    EXPECT_EQ(kRed, run.Colours(0)[0]);
    EXPECT_EQ(kGreen, run.Colours(0)[1]);
}

TEST(BuildAnimation, CustomPaletteCarriesTheExactColoursSortedByLuminance)
{
    g_frames = {{kRed, kGreen, kBlack}, {kGreen, kBlack, kRed}};
    BuildRun run(CustomPalette());
    ASSERT_EQ(1, run.result);
    // Three colours fit in four entries, so two bits.
    EXPECT_EQ(2, run.host.task.bits);
    // Sorted by luminance: black first, then red, then green.
    const uint8_t expected[] = {0, 0, 0, 255, 0, 0, 0, 255, 0}; // black, red, green
    EXPECT_EQ(std::vector<uint8_t>(expected, expected + 9),
              std::vector<uint8_t>(run.host.task.palette, run.host.task.palette + 9));
    EXPECT_EQ(4, run.host.frames[0].bits) << "two bits are stored as a 4-bit image";
    for (int f = 0; f < 2; f++) {
        std::vector<int> source;
        for (int i = 0; i < kWidth * kHeight; i++)
            source.push_back(g_frames[f][i % 3]);
        EXPECT_EQ(source, run.Colours(f));
        EXPECT_EQ(-1, run.host.frames[f].record.transparentIndex);
    }
}

TEST(BuildAnimation, SupercompressMakesUnchangedPixelsTransparent)
{
    g_frames = {{kRed, kGreen, kBlack}, {kRed, kGreen, kBlack}};
    g_background = kBlack;
    auto options = CustomPalette();
    options.supercompress = true;
    BuildRun run(options);
    ASSERT_EQ(1, run.result);
    // Red, green and black take indices 0 to 2, so the background gets the next one, 3.
    const int reserved = 3; // after the three colours found
    EXPECT_EQ(reserved, run.host.frames[1].record.transparentIndex);
    // Frame 1 repeats frame 0 exactly, so every one of its 12 pixels becomes transparent.
    EXPECT_EQ(std::vector<int>(kWidth * kHeight, reserved), run.host.frames[1].pixels);
    EXPECT_EQ(0, run.host.frames[1].palette[3 * reserved]) << "the background colour";
    // Frame 0's background pixels hold the reserved index too.
    EXPECT_EQ(reserved, run.host.frames[0].pixels[2]);
    EXPECT_EQ(-1, run.host.frames[0].record.transparentIndex);
}

TEST(BuildAnimation, TransparencyUsesTheReservedIndexEverywhere)
{
    // The background 0x804020 is also a colour in the frames; its pixels still go to the reserved
    // index 3.
    g_frames = {{kRed, kGreen, 0x804020}, {kGreen, 0x804020, kRed}};
    g_background = 0x804020;
    auto options = CustomPalette();
    options.transparent = true;
    BuildRun run(options);
    ASSERT_EQ(1, run.result);
    EXPECT_EQ(3, run.host.task.transparentIndex);
    for (const ReceivedFrame &frame : run.host.frames) {
        EXPECT_EQ(3, frame.record.transparentIndex);
        EXPECT_EQ(1, frame.record.transparent);
    }
    // Pixel 2 of frame 0 holds colours[2], the background.
    EXPECT_EQ(3, run.host.frames[0].pixels[2]) << "background pixels masked";

    // An effect without a background colour builds with mask and transparency off.
    g_background = -1;
    options.mask = true;
    BuildRun none(options);
    ASSERT_EQ(1, none.result);
    EXPECT_EQ(0, none.host.task.transparentIndex);
    EXPECT_EQ(0, none.host.frames[0].record.transparent);
    EXPECT_EQ(-1, none.host.frames[0].record.transparentIndex);
}

TEST(BuildAnimation, FailuresShowTheirMessageAndFreeEverything)
{
    // Five frames of red and green, enough that an add-image refusal can come after some frames
    // were accepted.
    g_frames = std::vector<std::vector<int>>(5, {kRed, kGreen});
    g_background = kBlack;
    {
        BuildRun warmUp(CustomPalette(), 0, {HOST_NEW_TASK, 0});
    } // the first message box's own set-up
    // Taken after the warm-up build so only the failing builds below are measured.
    HeapCensus census;
    {
        // Add-image is refused after three frames, and the task that did open is still ended with
        // 0.
        BuildRun addFails(CustomPalette(), 0, {HOST_ADD_IMAGE, 3});
        EXPECT_EQ(0, addFails.result);
        EXPECT_EQ(3u, addFails.host.frames.size()) << "frames 0-2 were added";
        EXPECT_EQ("end-task:0", addFails.host.calls.back());
        EXPECT_EQ(
            std::vector<std::string>{
                "There has been an error adding an image to the current file object."},
            addFails.messages.Texts());
        EXPECT_EQ("Message", addFails.messages.Shown()[0].caption);
    }
    {
        // The task itself is refused, so there is nothing to end.
        BuildRun taskFails(CustomPalette(), 0, {HOST_NEW_TASK, 0});
        EXPECT_EQ(0, taskFails.result);
        EXPECT_EQ("new-task", taskFails.host.calls.back()) << "no end-task after a refused task";
        EXPECT_EQ(std::vector<std::string>{"Error creating new task."}, taskFails.messages.Texts());
    }
    {
        // With no frames at all the build stops before any task, shown as a memory error.
        g_frames.clear();
        BuildRun nothing(CustomPalette());
        EXPECT_EQ(0, nothing.result);
        EXPECT_FALSE(nothing.host.taskCreated);
        EXPECT_EQ(std::vector<std::string>{"Memory error"}, nothing.messages.Texts());
    }
    EXPECT_EQ(0, census.Leaked());
}

// A frame the list cannot give back once the host has the document open: the host is told
// to abandon it, and the user sees "Memory error" once.
TEST(BuildAnimation, AFrameLostAfterTheTaskOpenedAbandonsTheDocument)
{
    g_frames = std::vector<std::vector<int>>(5, {kRed, kGreen});
    // Static, because the static Service of a local struct cannot capture locals.
    static RecordingHost *recording;
    static HGLOBAL hidden;
    // After the second image the list's block goes missing until the task ends.
    HostRecord host = {};
    struct Losing {
        static int __cdecl Service(void *task, int operation, int value, void *data)
        {
            // The recorder answers and records first, so the call log stays as usual.
            const int answer = recording->record.service(task, operation, value, data);
            // hidden starts null, so the swap empties the list's block and keeps it in hidden.
            if (operation == HOST_ADD_IMAGE && recording->frames.size() == 2)
                std::swap(hidden, g_list->block);
            // Puts the block back at end-task so the list frees it along with everything else.
            if (operation == HOST_END_TASK && hidden)
                std::swap(hidden, g_list->block);
            return answer;
        }
    };
    {
        MessageBoxRecorder warmUp;
        ShowMessage(nullptr, "warm-up"); // the first message box's own set-up
    }
    HeapCensus census;
    {
        RecordingHost recorder;
        MessageBoxRecorder messages;
        recording = &recorder;
        hidden = nullptr;
        // A copy of the recorder's record with only the service replaced.
        host = recorder.record;
        host.service = Losing::Service;
        EXPECT_EQ(0, RunBuild(nullptr, &host, 0, kTestEffect, CustomPalette()));
        EXPECT_EQ(2u, recorder.frames.size());
        EXPECT_EQ("end-task:0", recorder.calls.back());
        EXPECT_EQ(std::vector<std::string>{"Memory error"}, messages.Texts());
        EXPECT_EQ(nullptr, hidden) << "the block came back and was freed with the list";
    }
    EXPECT_EQ(0, census.Leaked());
}

// A handler that could not read its input says so itself: the driver adds nothing; one that
// fails without a word failed for memory.
const char *g_told = nullptr;
int __cdecl FailingBuild(EffectContext *context)
{
    // With a text the handler shows its own input failure; with null it fails silently.
    if (g_told)
        ShowInputFailure(context, g_told);
    return 0;
}

TEST(BuildAnimation, AFailureTheHandlerToldIsNotAlsoAMemoryError)
{
    // No preview and no background query: only the build function matters here.
    const EffectDescriptor failing = {"Failing", nullptr, FailingBuild, nullptr, nullptr, 0};
    struct Case {
        const char *told;
        std::vector<std::string> shown;
    } cases[] = {
        {"This sound cannot be read.", {"This sound cannot be read."}},
        {nullptr, {"Memory error"}},
        {"Error reading file", {"Error reading file"}},
    };
    for (const Case &c : cases) {
        g_told = c.told;
        RecordingHost host;
        MessageBoxRecorder messages;
        EXPECT_EQ(0, RunBuild(nullptr, &host.record, 0, failing, CustomPalette()));
        EXPECT_EQ(c.shown, messages.Texts());
        // Every case fails before any task is opened.
        EXPECT_FALSE(host.taskCreated);
    }
    g_told = nullptr;
}

// An effect drawing 40 frames of 4 × 3 pixels on the frame workers, counting those drawn.
volatile LONG g_drawn = 0;
int __cdecl DrawFortyFrames(EffectContext *context)
{
    // Asks for 40 frames at kDelay, each drawn by the renderer the factory makes.
    return AddEffectFrames(context, {40, kDelay}, [] {
        return FrameRenderer([](int) {
            Sleep(20); // a frame takes a while, as a real one does
            // Interlocked, because the frames are drawn on several workers at once.
            InterlockedIncrement(&g_drawn);
            HGLOBAL image = CreatePackedImage(kWidth, kHeight, nullptr, 24);
            GlobalLockGuard<PackedImage> pixels(image);
            // One red pixel is enough; only the image size counts against the limit.
            SetImagePixel(pixels.get(), 0, 0, kRed);
            return image;
        });
    });
}

// Frames that could not all be held are refused once the first shows their size: 40 frames
// of 40 header bytes and 3 rows of 12 take 40 × 76 = 3040 bytes. One byte less than that
// refuses the build with "Memory error" before the rest are drawn, no document opened and
// nothing kept; exactly that much builds.
TEST(BuildAnimation, FramesThatCannotAllBeHeldAreRefusedAtTheFirst)
{
    const EffectDescriptor forty = {"Forty", nullptr, DrawFortyFrames, nullptr, nullptr, 0};
    {
        MessageBoxRecorder warmUp;
        ShowMessage(nullptr, "warm-up"); // the first message box's own set-up
    }
    struct Case {
        uint64_t limit;
        int result;
    } cases[] = {{3039, 0}, {3040, 1}};
    for (const Case &c : cases) {
        // 3039 is one byte short of the 3040 the 40 frames need, 3040 exactly enough.
        SetFrameMemoryLimit(c.limit);
        g_drawn = 0;
        HeapCensus census;
        {
            RecordingHost host;
            MessageBoxRecorder messages;
            EXPECT_EQ(c.result, RunBuild(nullptr, &host.record, 0, forty, CustomPalette()));
            if (c.result) {
                EXPECT_EQ(40u, host.frames.size());
                EXPECT_TRUE(messages.Texts().empty());
            } else {
                EXPECT_FALSE(host.taskCreated);
                EXPECT_EQ(std::vector<std::string>{"Memory error"}, messages.Texts());
                // The refusal comes from the first frame's size, so no more than a few frames get
                // drawn.
                EXPECT_LT(g_drawn, 20) << "the rest are not drawn";
            }
        }
        // Measured per case, so a leak is tied to its limit.
        EXPECT_EQ(0, census.Leaked()) << c.limit;
    }
    // Set back to 0 so neither limit carries into later tests.
    SetFrameMemoryLimit(0);
}

} // namespace
