/*
 * Checks that the countdown and stopwatch handlers fail without leaving anything behind. In the
 * first test, the module handle is swapped so that the digit artwork cannot be found. In the
 * second test, the frame list refuses the next append. Each failing call must return 0. A
 * HeapCensus made just before the call must then report no leaked allocations. The result image,
 * the effect data and the frame count must also be unchanged.
 */
#include "effects/countdown.h"
#include "effects/stopwatch.h"

#include "foundation/frame_list.h"
#include "foundation/global_block.h"
#include "foundation/plugin_instance.h"
#include "imaging/artwork.h"
#include "resources/resource_ids.h"
#include "diagnostics/process_census.h"

#include <gtest/gtest.h>

namespace
{

using Handler = int(__cdecl *)(EffectContext *);

// Points the plug-in's module at one without the artwork for the fixture's lifetime.
class WithoutArtwork
{
public:
    // kernel32 is loaded in every Win32 process, so GetModuleHandleA finds it without loading
    // anything, and resource lookups through g_module then search it instead of the test
    // executable.
    WithoutArtwork() : saved_(g_module) { g_module = GetModuleHandleA("kernel32.dll"); }
    // Restoring the saved handle lets later tests in the same process find the real artwork again.
    ~WithoutArtwork() { g_module = saved_; }

private:
    HINSTANCE saved_;
};

TEST(ClockFailures, MissingArtworkFailsPreviewAndBuildLeavingNothing)
{
    const struct {
        const char *what;
        Handler handler;
    } handlers[] = {
        {"countdown preview", CountdownPreview},
        {"countdown build", CountdownBuild},
        {"stopwatch preview", StopwatchPreview},
        {"stopwatch build", StopwatchBuild},
    };
    // This is made once, before the loop, so all four handlers run against the substitute module,
    // and it is undone when the test ends.
    const WithoutArtwork missing;
    for (const auto &h : handlers) {
        FrameList frames = {};
        EffectContext context = {};
        context.frames = &frames;
        // The census is made after the context is set up, so only allocations made by the handler
        // itself are counted.
        HeapCensus census;
        EXPECT_EQ(0, h.handler(&context)) << h.what;
        EXPECT_EQ(nullptr, context.resultImage) << h.what;
        EXPECT_EQ(nullptr, context.effectData) << h.what;
        EXPECT_EQ(0, frames.count) << h.what;
        EXPECT_EQ(0, census.Leaked()) << h.what;
    }
}

// A list whose next append cannot be stored: growing it would take 3 GB.
class RefusingList
{
public:
    // A single zeroed record-sized block gives the list a real handle, and block_ frees it when
    // the object goes away.
    RefusingList() : block_(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(FrameRecord)))
    {
        list.block = block_.get();
        // This count stands for far more records than the block holds, so the build's first append
        // is refused rather than stored.
        list.count = 0x0C000000;
    }
    FrameList list = {};

private:
    GlobalBlock block_;
};

TEST(ClockFailures, AFrameTheListRefusesEndsTheBuildAndIsFreed)
{
    const HMODULE module = GetModuleHandleA(nullptr);
    LockedArtwork large(module, IDR_DIGIT_STRIP_LARGE), small(module, IDR_DIGIT_STRIP_SMALL),
        dial(module, IDR_STOPWATCH_DIAL), mask(module, IDR_STOPWATCH_SILHOUETTE);
    ASSERT_TRUE(large && small && dial && mask);
    const CountdownArtwork digits = {large.get(), small.get()};
    const StopwatchArtwork watch = {dial.get(), mask.get()};
    const CountdownLook countdown = {
        RGB(0, 244, 0), RGB(10, 106, 0), RGB(127, 127, 127), 36, 10, 10, true, true, true, true};
    const StopwatchLook stopwatch = {RGB(127, 127, 127), 0, 0, 160, 10, true};
    // One frame of each effect is rendered and freed before the census, so allocations made only
    // on first use are not counted as leaks by the builds below.
    GlobalFree(RenderCountdownFrame(countdown, digits, {0, 0, 1, 0})); // first-use allocations
    GlobalFree(RenderStopwatchFrame(stopwatch, watch, 0));

    RefusingList refusing;
    EffectContext context = {};
    context.frames = &refusing.list;
    HeapCensus census;
    // Starting at 5 seconds, the build renders a frame that the list refuses, and it returns 0; a
    // zero census afterwards means that frame was freed.
    EXPECT_EQ(0, BuildCountdownFrames(&context, countdown, digits, {0, 0, 5, 0}));
    EXPECT_EQ(0, census.Leaked()) << "countdown";
    EXPECT_EQ(0, BuildStopwatchFrames(&context, stopwatch, watch, 3, 100));
    EXPECT_EQ(0, census.Leaked()) << "stopwatch";
    // An unchanged count shows that neither refused append was recorded in the list.
    EXPECT_EQ(0x0C000000, refusing.list.count);
}

} // namespace
