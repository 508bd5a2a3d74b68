// The Lissajous figure, the sound map and the sound scan built through their real pages.
#include "config/settings.h"
#include "effects/lissajous.h"
#include "effects/sound_traces.h"
#include "foundation/global_block.h"
#include "imaging/colour_helpers.h"
#include "resources/page_ids.h"
#include "resources/resource_ids.h"
#include "sound/wav_fixture.h"
#include "diagnostics/process_census.h"
#include "support/message_box_recorder.h"
#include "support/recording_host.h"
#include "ui/page_values.h"

#include "effects/same_bytes.h"
#include "ui/page_dialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace
{

// Two seconds of a 16-bit stereo sound that swells from silence.
Bytes TwoSeconds()
{
    return SwellingSound(16000, 2);
}

class TraceDisplays : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { dialog_ = std::make_unique<PageDialog>(); }
    static void TearDownTestSuite() { dialog_.reset(); }

    void Set(UINT id, int value) const { dialog_->SetText(id, std::to_string(value).c_str()); }
    void Check(UINT id, bool on) const
    {
        CheckDlgButton(dialog_->get(), id, on ? BST_CHECKED : BST_UNCHECKED);
    }
    HWND dialog() const { return dialog_->get(); }

    int Build(int(__cdecl *build)(EffectContext *), RecordingHost *host, FrameList *list) const
    {
        EffectContext context = {};
        context.dialog = dialog();
        context.frames = list;
        context.host = &host->record;
        return build(&context);
    }

    static std::unique_ptr<PageDialog> dialog_;
};
std::unique_ptr<PageDialog> TraceDisplays::dialog_;

int FrameDelay(const FrameList &list, int i)
{
    FrameRecord frame = {};
    return GetFrame(&frame, &list, i) ? frame.delay : -1;
}

void FrameSize(const FrameList &list, int i, int *width, int *height)
{
    FrameRecord frame = {};
    ASSERT_EQ(1, GetFrame(&frame, &list, i));
    ASSERT_EQ(1, GetImageInfo(frame.image, width, height, nullptr, nullptr));
}

TEST_F(TraceDisplays, LissajousTurnsAFullCircleInIncrementSteps)
{
    Set(kLissajousSize, 64);
    Set(IDC_DELAY, 6);
    const HWND increments = GetDlgItem(dialog(), kLissajousIncrement);
    struct Case {
        int item; // -1: no item selected
        int frames;
    } cases[] = {{19, 120}, {0, 6}, {33, 6}, {31, 9}, {1, 8}, {-1, 120}};
    for (const Case &c : cases) {
        SendMessageA(increments, CB_SETCURSEL, c.item, 0);
        RecordingHost host;
        FrameList list = {};
        ASSERT_EQ(1, Build(LissajousBuild, &host, &list)) << c.item;
        EXPECT_EQ(c.frames, list.count) << c.item;
        EXPECT_EQ(c.frames, host.progressCalls) << c.item;
        EXPECT_EQ(6, FrameDelay(list, c.frames - 1));
        FreeFrameList(&list);
    }
    SendMessageA(increments, CB_SETCURSEL, 19, 0);
    Set(kLissajousSize, 145);
}

TEST_F(TraceDisplays, LissajousOneToOneIsACircleOfRadiusSizeClosedByTheLastLine)
{
    const int S = 64;
    const std::vector<POINT> points = LissajousPoints(S, 1, 1, 0, 0);
    EXPECT_NEAR(2 * S, static_cast<int>(points.size()), 1) << "about 2 x Size segments";
    for (const POINT &p : points)
        EXPECT_NEAR(S, std::hypot(p.x - S, p.y - S), 1.5);
    EXPECT_EQ(2 * S, points.front().x);
    EXPECT_EQ(S, points.front().y);
    const POINT &last = points.back();
    EXPECT_LT(std::hypot(last.x - points.front().x, last.y - points.front().y), 4)
        << "the closing line spans one step";

    // Drawn: the trace runs all the way round, the closing step included.
    LissajousLook look = ReadLissajousLook(dialog());
    look.size = S;
    look.horizontal = look.vertical = 1;
    look.screen.glow = 0;
    look.screen.useBezel = look.screen.useScale = false;
    look.screen.pad = 4;
    const int trace = look.screen.trace;
    GlobalBlock frame(RenderLissajousFrame(look, 0, 0));
    GlobalLockGuard<PackedImage> image(frame.get());
    ASSERT_TRUE(image);
    const int m = 2 * look.screen.pad;
    EXPECT_EQ(S + m, image->biWidth);
    const double c = (S + m) / 2.0; // the centre in final pixels
    for (int degrees = -20; degrees < 340; degrees += 5) {
        const double a = degrees * 3.141592653589793 / 180;
        const int x = static_cast<int>(c + std::cos(a) * S / 2), y = static_cast<int>(c + std::sin(a) * S / 2);
        bool found = false;
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++)
                found = found || GetImagePixel(image.get(), x + dx, y + dy) == trace;
        EXPECT_TRUE(found) << degrees << " degrees";
    }
    EXPECT_EQ(look.screen.background, GetImagePixel(image.get(), static_cast<int>(c), static_cast<int>(c)));
}

struct StripPage {
    const char *name;
    UINT sound, width, depth, pad, bezelSize, useBezel, normalize;
};
const StripPage kMapPage = {"map", kSoundMapSound, kSoundMapWidth, kSoundMapDepth, kSoundMapPad,
                            kSoundMapBezelSize, kSoundMapUseBezelCheck, kSoundMapNormalizeCheck};
const StripPage kScanPage = {"scan", kSoundScanSound, kSoundScanWidth, kSoundScanDepth, kSoundScanPad,
                             kSoundScanBezelSize, kSoundScanUseBezelCheck, kSoundScanNormalizeCheck};

TEST_F(TraceDisplays, SoundScanAddsThePauseFrameWithTheWholeStripLitAndItsLongerDelay)
{
    const TempWav wav(TwoSeconds());
    dialog_->SetText(kSoundScanSound, wav.path());
    Set(kSoundScanWidth, 240);
    Set(kSoundScanStepSize, 4);
    Set(IDC_DELAY, 5);
    struct Case {
        int step, pause, frames, lastDelay;
    } cases[] = {{4, 100, 61, 105}, {4, 0, 60, 5}, {7, 30, 35 + 1, 35}};
    for (const Case &c : cases) {
        Set(kSoundScanStepSize, c.step);
        Set(kSoundScanPause, c.pause);
        RecordingHost host;
        FrameList list = {};
        ASSERT_EQ(1, Build(SoundScanBuild, &host, &list));
        EXPECT_EQ(c.frames, list.count) << c.pause;
        EXPECT_EQ(c.lastDelay, FrameDelay(list, list.count - 1)) << c.pause;
        EXPECT_EQ(5, FrameDelay(list, list.count - 2)) << c.pause;
        const int scanned = c.frames - (c.pause > 0);
        ASSERT_EQ(scanned, host.progressCalls) << "no report for the pause frame";
        EXPECT_EQ(std::make_pair(scanned - 1, scanned), host.progress.back());
        FreeFrameList(&list);
    }
    Set(kSoundScanPause, 100);
}

TEST_F(TraceDisplays, SoundScanColumnsDimFromTheCursorOnAndFadeInBeforeIt)
{
    const int trace = RGB(255, 64, 64);
    const double dim = ScanDimShare();
    EXPECT_DOUBLE_EQ(0.56, dim);
    EXPECT_EQ(ScaleColour(trace, dim), ScanColumnColour(trace, 10, 10, true, dim));
    EXPECT_EQ(ScaleColour(trace, dim), ScanColumnColour(trace, 0, 10, true, dim)) << "column 0";
    EXPECT_EQ(ScaleColour(trace, dim + 0.5 * (1 - dim)), ScanColumnColour(trace, 5, 10, true, dim));
    EXPECT_EQ(trace, ScanColumnColour(trace, 5, 10, false, dim));
    EXPECT_EQ(RGB(255, 255, 255), ScanCursorColour(trace)) << "luminance 120";
    EXPECT_EQ(RGB(0, 0, 0), ScanCursorColour(RGB(244, 248, 251)));

    const int saved = settings::AdvancedVoiceDarkColorFactor;
    settings::AdvancedVoiceDarkColorFactor = 5000; // beyond what the Advanced box allows
    EXPECT_DOUBLE_EQ(0.99, ScanDimShare());
    settings::AdvancedVoiceDarkColorFactor = saved;
}

TEST_F(TraceDisplays, StripFramesAreTheStripAndItsMarginsHalved)
{
    const TempWav wav(TwoSeconds());
    Set(IDC_DELAY, 5);
    struct Case {
        const StripPage &page;
        int(__cdecl *build)(EffectContext *);
        bool bezel;
        int width, height;
    } cases[] = {
        {kMapPage, SoundMapBuild, true, 64 + 20 + 40, 80 + 20 + 40},
        {kMapPage, SoundMapBuild, false, 64 + 20, 80 + 20},
        {kScanPage, SoundScanBuild, true, 64 + 20 + 40, 80 + 20 + 40},
    };
    Set(kSoundMapFrames, 64);
    Set(kSoundScanStepSize, 32);
    for (const Case &c : cases) {
        dialog_->SetText(c.page.sound, wav.path());
        Set(c.page.width, 64);
        Set(c.page.depth, 80);
        Set(c.page.pad, 10);
        Set(c.page.bezelSize, 20);
        Check(c.page.useBezel, c.bezel);
        RecordingHost host;
        FrameList list = {};
        ASSERT_EQ(1, Build(c.build, &host, &list)) << c.page.name;
        int width = 0, height = 0;
        FrameSize(list, list.count - 1, &width, &height);
        EXPECT_EQ(c.width, width) << c.page.name << " bezel " << c.bezel;
        EXPECT_EQ(c.height, height) << c.page.name << " bezel " << c.bezel;
        FreeFrameList(&list);
    }
}

TEST_F(TraceDisplays, SoundMapShowsTheNextSliceInEachFrameSpreadOverTheSound)
{
    const TempWav wav(TwoSeconds());
    dialog_->SetText(kSoundMapSound, wav.path());
    Set(kSoundMapWidth, 64);
    Set(kSoundMapDepth, 64);
    Set(kSoundMapFrames, 64);
    Check(kSoundMapUseBezelCheck, false);
    Check(kSoundMapUseScaleCheck, false);
    Check(kSoundMapMatchTimeCheck, true);
    RecordingHost host;
    FrameList list = {};
    ASSERT_EQ(1, Build(SoundMapBuild, &host, &list));
    ASSERT_EQ(64, list.count);
    EXPECT_EQ(3, FrameDelay(list, 0)) << "2000 ms over 64 frames, in hundredths";
    // The sound swells: the last slice's lines reach further from the middle than the first's.
    auto lit = [&](int i) {
        FrameRecord frame = {};
        GetFrame(&frame, &list, i);
        GlobalLockGuard<PackedImage> image(frame.image);
        const int background = ReadSwatchColour(dialog(), kSoundMapBackgroundColour);
        int count = 0;
        for (int y = 0; y < image->biHeight; y++)
            for (int x = 0; x < image->biWidth; x++)
                count += GetImagePixel(image.get(), x, y) != background;
        return count;
    };
    EXPECT_LT(lit(0), lit(63));
    FreeFrameList(&list);

    // More segments than the sound has sample frames: every segment empty, every line of no
    // height, every frame the same.
    Set(kSoundMapFrames, 300); // 300 x 64 segments of 16000 sample frames
    ASSERT_EQ(1, Build(SoundMapBuild, &host, &list));
    FrameRecord first = {}, last = {};
    GetFrame(&first, &list, 0);
    GetFrame(&last, &list, 299);
    EXPECT_TRUE(SameBytes(first.image, last.image));
    EXPECT_LE(lit(0), 2 * 64 * 4) << "no more than a dot per line";
    FreeFrameList(&list);
    Set(kSoundMapFrames, 128);
    Check(kSoundMapUseBezelCheck, true);
    Check(kSoundMapUseScaleCheck, true);
}

TEST_F(TraceDisplays, PreviewsShowOneFrameOfTheirPagesSize)
{
    const TempWav wav(TwoSeconds());
    for (const StripPage *page : {&kMapPage, &kScanPage}) {
        dialog_->SetText(page->sound, wav.path());
        Set(page->width, 240);
        Set(page->depth, 120);
        Set(page->pad, 10);
        Check(page->useBezel, page == &kMapPage);
    }
    struct Case {
        const char *name;
        int(__cdecl *preview)(EffectContext *);
        int width, height;
    } cases[] = {
        {"lissajous", LissajousPreview, 205, 205},
        {"map", SoundMapPreview, 300, 180},
        {"scan", SoundScanPreview, 260, 140},
    };
    for (const Case &c : cases) {
        EffectContext context = {};
        context.dialog = dialog();
        context.previewWidth = context.previewHeight = 100;
        ASSERT_EQ(1, c.preview(&context)) << c.name;
        GlobalBlock image(context.resultImage);
        int width = 0, height = 0;
        ASSERT_EQ(1, GetImageInfo(image.get(), &width, &height, nullptr, nullptr));
        EXPECT_EQ(c.width, width) << c.name;
        EXPECT_EQ(c.height, height) << c.name;
    }
}

TEST_F(TraceDisplays, AnUnreadableSoundFailsBuildAndPreviewLeavingNothingAllocated)
{
    const TempWav missing;
    DeleteFileA(missing.path());
    for (const StripPage *page : {&kMapPage, &kScanPage})
        dialog_->SetText(page->sound, missing.path());
    MessageBoxRecorder messages;
    for (auto handler : {SoundMapBuild, SoundScanBuild, SoundMapPreview, SoundScanPreview}) {
        RecordingHost host;
        FrameList list = {};
        Build(handler, &host, &list); // warms up what GDI keeps
        const size_t shown = messages.Shown().size();
        HeapCensus census;
        EffectContext context = {};
        context.dialog = dialog();
        context.frames = &list;
        context.host = &host.record;
        EXPECT_EQ(0, handler(&context));
        EXPECT_EQ(nullptr, context.resultImage);
        EXPECT_EQ(0, list.count);
        EXPECT_EQ(0, census.Leaked());
        // Builds say so; previews stay silent.
        const bool build = handler == SoundMapBuild || handler == SoundScanBuild;
        ASSERT_EQ(shown + (build ? 1 : 0), messages.Shown().size());
        if (build) {
            EXPECT_EQ("This sound cannot be read.", messages.Texts().back());
        }
    }
}

} // namespace
