// The Lissajous figure, the sound map and the sound scan built through their real pages.
#include "config/settings.h"
#include "effects/lissajous.h"
#include "effects/sound_traces.h"
#include "foundation/gdi_guards.h"
#include "foundation/global_block.h"
#include "imaging/blur.h"
#include "imaging/colour_helpers.h"
#include "imaging/resize_image.h"
#include "instruments/screen_finish.h"
#include "resources/page_ids.h"
#include "resources/resource_ids.h"
#include "sound/wav_fixture.h"
#include "diagnostics/process_census.h"
#include "support/message_box_recorder.h"
#include "support/recording_host.h"
#include "ui/page_values.h"

#include "effects/effect_frames.h"
#include "effects/led_meter.h"
#include "effects/same_bytes.h"
#include "ui/page_dialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Two seconds of a 16-bit stereo sound that swells from silence.
Bytes TwoSeconds()
{
    // The map test's expected delay rests on these two seconds: 2000 ms over 64 frames gives 3
    // hundredths a frame.
    return SwellingSound(16000, 2);
}

// Every test in the suite shares one page dialog. Each test writes the controls it needs. Tests
// that change shared values put them back at the end, since later builds read whatever the dialog
// still holds.
class TraceDisplays : public ::testing::Test
{
protected:
    // The dialog is built once per suite, not per test, so control values persist between tests;
    // it is destroyed after the last test.
    static void SetUpTestSuite() { dialog_ = std::make_unique<PageDialog>(); }
    static void TearDownTestSuite() { dialog_.reset(); }

    // Values go in as text; the handlers read and parse the text when they run.
    void Set(UINT id, int value) const { dialog_->SetText(id, std::to_string(value).c_str()); }
    void Check(UINT id, bool on) const
    {
        CheckDlgButton(dialog_->get(), id, on ? BST_CHECKED : BST_UNCHECKED);
    }
    HWND dialog() const { return dialog_->get(); }

    // The zeroed context carries only the shared dialog, the list to fill and the host's recorder,
    // so the preview fields and the result image stay empty. The handler's own return value comes
    // back, 1 where the tests expect success.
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

// Returns -1 when GetFrame refuses the index, so a missing frame fails the comparison instead of
// yielding an unset delay.
int FrameDelay(const FrameList &list, int i)
{
    FrameRecord frame = {};
    return GetFrame(&frame, &list, i) ? frame.delay : -1;
}

// These ASSERTs return only from this helper. The caller carries on with whatever width and height
// already held, which is why callers start them at 0.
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
        // One progress report for each frame made.
        EXPECT_EQ(c.frames, host.progressCalls) << c.item;
        // The last frame keeps the plain delay of 6: the Lissajous build adds no pause frame.
        EXPECT_EQ(6, FrameDelay(list, c.frames - 1));
        FreeFrameList(&list);
    }
    // Puts back the selection and Size that other tests read from the shared dialog.
    SendMessageA(increments, CB_SETCURSEL, 19, 0);
    Set(kLissajousSize, 145);
}

TEST_F(TraceDisplays, LissajousOneToOneIsACircleOfRadiusSizeClosedByTheLastLine)
{
    const int S = 64;
    // With both ratios 1 and no phase, the points lie on a circle of radius S about (S, S); the
    // first is (2S, S) because cos 0 = 1.
    const std::vector<POINT> points = LissajousPoints(S, 1, 1, 0, 0);
    EXPECT_NEAR(2 * S, static_cast<int>(points.size()), 1) << "about 2 x Size segments";
    for (const POINT &p : points)
        EXPECT_NEAR(S, std::hypot(p.x - S, p.y - S), 1.5);
    EXPECT_EQ(2 * S, points.front().x);
    EXPECT_EQ(S, points.front().y);
    const POINT &last = points.back();
    // The last point stops one step short of the first, and the separately drawn closing line
    // bridges that gap.
    EXPECT_LT(std::hypot(last.x - points.front().x, last.y - points.front().y), 4)
        << "the closing line spans one step";

    // Drawn: the trace runs all the way round, the closing step included.
    LissajousLook look = ReadLissajousLook(dialog());
    // Glow, bezel and grid are off and the pad is 4, so the frame holds only the halved curve
    // inside a plain margin.
    look.size = S;
    look.horizontal = look.vertical = 1;
    look.screen.glow = 0;
    look.screen.useBezel = look.screen.useScale = false;
    look.screen.pad = 4;
    const int trace = look.screen.trace;
    GlobalBlock frame(RenderLissajousFrame(look, 0, 0));
    GlobalLockGuard<PackedImage> image(frame.get());
    ASSERT_TRUE(image);
    // Worked: the drawing is 2S + 2 × Margin = 128 + 16 = 144 pixels wide, halved to 72 = S + m.
    const int m = 2 * look.screen.pad;
    EXPECT_EQ(S + m, image->biWidth);
    // For S = 64 and pad 4, c is 36 and the halved radius is 32.
    const double c = (S + m) / 2.0; // the centre in final pixels
    // Sampling every 5 degrees from -20 to 335 covers the angles round 0, where the curve starts
    // and the closing line lands. The 3 × 3 neighbourhood allows for truncation and halving moving
    // the line by a pixel.
    for (int degrees = -20; degrees < 340; degrees += 5) {
        const double a = degrees * 3.141592653589793 / 180;
        const int x = static_cast<int>(c + std::cos(a) * S / 2), y = static_cast<int>(c + std::sin(a) * S / 2);
        bool found = false;
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++)
                found = found || GetImagePixel(image.get(), x + dx, y + dy) == trace;
        EXPECT_TRUE(found) << degrees << " degrees";
    }
    // The centre stays background because the curve is drawn as lines, not filled.
    EXPECT_EQ(look.screen.background, GetImagePixel(image.get(), static_cast<int>(c), static_cast<int>(c)));
}

// Holds one page's control ids, so a single case list can drive the map page and the scan page
// alike.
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
        // The frame before the last keeps the plain delay; only the pause frame gets the longer
        // one.
        EXPECT_EQ(5, FrameDelay(list, list.count - 2)) << c.pause;
        // Takes one off for the pause frame when there is one, since progress is reported only for
        // scanned frames.
        const int scanned = c.frames - (c.pause > 0);
        ASSERT_EQ(scanned, host.progressCalls) << "no report for the pause frame";
        // The final report is (index of the last scanned frame, number scanned), for example (59,
        // 60) in the first case.
        EXPECT_EQ(std::make_pair(scanned - 1, scanned), host.progress.back());
        FreeFrameList(&list);
    }
    // Puts Pause back at 100 for later tests.
    Set(kSoundScanPause, 100);
}

TEST_F(TraceDisplays, SoundScanColumnsDimFromTheCursorOnAndFadeInBeforeIt)
{
    const int trace = RGB(255, 64, 64);
    // The share is the dark-colour setting divided by 100; 0.56 is what the test expects from the
    // setting as the suite finds it.
    const double dim = ScanDimShare();
    EXPECT_DOUBLE_EQ(0.56, dim);
    // The expected colours follow PlainStrip's rule. The column at the cursor is dimmed. Column 0
    // under fade also starts at the dim share, since its fraction is 0 / 10. Column 5 is halfway:
    // 0.56 + 0.5 × 0.44 = 0.78 of the trace.
    EXPECT_EQ(ScaleColour(trace, dim), ScanColumnColour(trace, 10, 10, true, dim));
    EXPECT_EQ(ScaleColour(trace, dim), ScanColumnColour(trace, 0, 10, true, dim)) << "column 0";
    EXPECT_EQ(ScaleColour(trace, dim + 0.5 * (1 - dim)), ScanColumnColour(trace, 5, 10, true, dim));
    // Without fade, a column before the cursor keeps the full trace colour.
    EXPECT_EQ(trace, ScanColumnColour(trace, 5, 10, false, dim));
    // Worked luminance with integer weights 30, 59 and 11: 76 + 37 + 7 = 120, which is at most
    // 128, so the cursor is white. (244, 248, 251) gives 73 + 146 + 27 = 246, so its cursor is
    // black.
    EXPECT_EQ(RGB(255, 255, 255), ScanCursorColour(trace)) << "luminance 120";
    EXPECT_EQ(RGB(0, 0, 0), ScanCursorColour(RGB(244, 248, 251)));

    // The setting is a global, so its value is saved and restored for the tests after this one.
    const int saved = settings::AdvancedVoiceDarkColorFactor;
    settings::AdvancedVoiceDarkColorFactor = 5000; // beyond what the Advanced box allows
    // 5000 / 100 would give 50; ScanDimShare holds the share at 0.99 instead.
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
        // Worked: the strip is drawn at 2 × 64 by 2 × 80 with a margin on each side of 2 × pad + 2
        // × bezel size = 60, then halved. That gives 64 + 60 = 124 by 80 + 60 = 140. Without the
        // bezel the margin is 20.
        int width, height;
    } cases[] = {
        {kMapPage, SoundMapBuild, true, 64 + 20 + 40, 80 + 20 + 40},
        {kMapPage, SoundMapBuild, false, 64 + 20, 80 + 20},
        {kScanPage, SoundScanBuild, true, 64 + 20 + 40, 80 + 20 + 40},
    };
    // Set once for both pages: 64 map frames, and for the scan, width 64 over step 32 gives two
    // cursor frames.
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
    // 2000 / 64 = 31.25 ms, which is 3.125 hundredths, kept as 3.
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
    // The host is reused, and the list, freed above, starts empty again.
    ASSERT_EQ(1, Build(SoundMapBuild, &host, &list));
    FrameRecord first = {}, last = {};
    GetFrame(&first, &list, 0);
    GetFrame(&last, &list, 299);
    // Byte-equal first and last frames show that no slice had samples to draw.
    EXPECT_TRUE(SameBytes(first.image, last.image));
    // 2 × 64 × 4 allows four lit pixels for each of up to two lines in each of the 64 columns.
    EXPECT_LE(lit(0), 2 * 64 * 4) << "no more than a dot per line";
    FreeFrameList(&list);
    // Restores the frame count and both checks for later tests.
    Set(kSoundMapFrames, 128);
    Check(kSoundMapUseBezelCheck, true);
    Check(kSoundMapUseScaleCheck, true);
}

TEST_F(TraceDisplays, PreviewsShowOneFrameOfTheirPagesSize)
{
    const TempWav wav(TwoSeconds());
    // The map gets a bezel and the scan none, so each preview's size shows whether the bezel was
    // added.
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
        // Sizes follow the pages, not the 100 × 100 preview box. The map is 240 + 2 × 10 + 40 by
        // 120 + 60 with its bezel. The scan is 240 + 20 by 120 + 20 without one. The Lissajous 205
        // square is Size 145 plus a 60-pixel margin.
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
        // The result image is wrapped so it is freed when the case ends.
        GlobalBlock image(context.resultImage);
        int width = 0, height = 0;
        ASSERT_EQ(1, GetImageInfo(image.get(), &width, &height, nullptr, nullptr));
        EXPECT_EQ(c.width, width) << c.name;
        EXPECT_EQ(c.height, height) << c.name;
    }
}

TEST_F(TraceDisplays, AnUnreadableSoundFailsBuildAndPreviewLeavingNothingAllocated)
{
    // Creating the temporary file and then deleting it leaves a path that names no file.
    const TempWav missing;
    DeleteFileA(missing.path());
    for (const StripPage *page : {&kMapPage, &kScanPage})
        dialog_->SetText(page->sound, missing.path());
    MessageBoxRecorder messages;
    for (auto handler : {SoundMapBuild, SoundScanBuild, SoundMapPreview, SoundScanPreview}) {
        RecordingHost host;
        FrameList list = {};
        // This first call's result is ignored. It makes the allocations GDI keeps after first use
        // before the census starts counting. For builds it also shows the warning once, which is
        // why the message count is taken afterwards.
        Build(handler, &host, &list); // warms up what GDI keeps
        const size_t shown = messages.Shown().size();
        HeapCensus census;
        EffectContext context = {};
        context.dialog = dialog();
        context.frames = &list;
        context.host = &host.record;
        // A failure must return 0, set no result image, add no frames and leave no global block
        // behind.
        EXPECT_EQ(0, handler(&context));
        EXPECT_EQ(nullptr, context.resultImage);
        EXPECT_EQ(0, list.count);
        EXPECT_EQ(0, census.Leaked());
        // Builds say so; previews stay silent.
        const bool build = handler == SoundMapBuild || handler == SoundScanBuild;
        // Each failed build shows exactly one more message; a failed preview shows none.
        ASSERT_EQ(shown + (build ? 1 : 0), messages.Shown().size());
        if (build) {
            EXPECT_EQ("This sound cannot be read.", messages.Texts().back());
        }
    }
}

// The shared finish done the plain way on a drawing of the screen: the glow blurred over ten
// pixels with sigma Glow + 2 tenths, then the bezel over the blurred picture, the halving,
// and the grid over the rectangle inset by `gridInset` final pixels.
HGLOBAL PlainFinish(ScopedRenderSurface &surface, const TraceScreen &screen, int gridInset)
{
    const int width = surface.width(), height = surface.height();
    GlobalBlock drawn(surface.TakeImage());
    // A glow below 1 skips the blur altogether.
    if (screen.glow >= 1)
        drawn.reset(BlurImage(drawn.get(), 100, screen.glow + 2));
    if (screen.useBezel) {
        // The bezel goes on a fresh surface loaded with the blurred pixels, so the blur never
        // reaches the bezel. CopyImageToSection moves the copied bytes into the surface's section
        // before GDI draws over them.
        ScopedRenderSurface framed(width, height);
        GlobalLockGuard<PackedImage> blurred(drawn.get());
        // A null result makes the comparing test fail at its null check.
        if (!framed || !blurred)
            return nullptr;
        std::memcpy(ImagePixels(framed.pixels()), ImagePixels(blurred.get()),
                    blurred->biSizeImage);
        framed.CopyImageToSection();
        // The bezel width is doubled because the picture stays at twice its final size until the
        // halving.
        DrawRoundedBezel(framed.dc(), width, height, 2 * screen.bezelSize, screen.bezel,
                         screen.panel);
        drawn.reset(framed.TakeImage());
    }
    GlobalBlock halved(ResizeImage(drawn.get(), 50, 50));
    GlobalLockGuard<PackedImage> image(halved.get());
    // The grid is drawn after halving, so its lines are not halved and its inset counts final
    // pixels.
    if (image && screen.useScale)
        DrawMeasuringGrid(image.get(), gridInset, screen.scale);
    return halved.release();
}

// The margin is in drawn pixels, twice the final one: pad 10 and bezel size 20 give 60 a side, 30
// a side once halved.
int Margin(const TraceScreen &screen)
{
    return 2 * screen.pad + (screen.useBezel ? 2 * screen.bezelSize : 0);
}

void Line(HDC dc, int colour, int width, int x0, int y0, int x1, int y1)
{
    // The pen exists only for this one line.
    ScopedPen pen(dc, colour, width);
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

// The Lissajous figure the plain way: about 2 × Size steps round the curve, each joined to
// the one before, and a last line back to the first point; the grid inset Pad / 2 + Bezel size.
HGLOBAL PlainLissajous(const LissajousLook &look, double phaseX, double phaseY)
{
    const TraceScreen &screen = look.screen;
    const int S = look.size, m = Margin(screen);
    // The drawing is twice its final size; PlainFinish halves it.
    ScopedRenderSurface surface(2 * S + 2 * m, 2 * S + 2 * m);
    FillSurface(surface, screen.background);
    {
        // The pen width is doubled so the line keeps its width through the halving.
        ScopedPen pen(surface.dc(), screen.trace, 2 * look.traceSize);
        const double pi = 3.141592653589793;
        // Worked: S = 40 and horizontal 3 give dx = 1080 / 80 = 13.5 degrees, so the loop takes
        // about 80 = 2S steps whatever the ratios. dy turns the y angle in step with the vertical
        // ratio.
        const double dx = look.horizontal * 360.0 / (2 * S), dy = look.vertical * 360.0 / (2 * S);
        POINT first = {}, previous = {};
        bool started = false;
        for (double ax = 0, ay = 0; ax < look.horizontal * 360.0; ax += dx, ay += dy) {
            // Truncating cos × S + S keeps each point within 0 to 2S; adding m shifts it past the
            // margin when drawn.
            const POINT p = {static_cast<int>(std::cos((phaseX + ax) * pi / 180) * S) + S,
                             static_cast<int>(std::sin((phaseY + ay) * pi / 180) * S) + S};
            // The first point only starts the path; every later point is joined to the one before.
            if (!started)
                first = p, started = true;
            else {
                MoveToEx(surface.dc(), previous.x + m, previous.y + m, nullptr);
                LineTo(surface.dc(), p.x + m, p.y + m);
            }
            previous = p;
        }
        // Closes the curve from the last point back to the first, which the loop stops short of.
        MoveToEx(surface.dc(), previous.x + m, previous.y + m, nullptr);
        LineTo(surface.dc(), first.x + m, first.y + m);
    }
    // The Lissajous grid is inset by pad / 2 plus bezel size, whereas the strips use pad plus
    // bezel size.
    return PlainFinish(surface, screen,
                       screen.pad / 2 + (screen.useBezel ? screen.bezelSize : 0));
}

// Levels of a strip, each channel its own so that the channel drawn shows.
struct StripLevels {
    std::vector<int> left, right, combined;
    SoundAnalysis analysis = {};

    // count must be at least 2, since the ramps divide by count - 1. For 48, left runs 0, 5, 10 up
    // to 255 while right falls from 255 to 0. combined steps by 97 mod 256, so it differs from
    // both.
    explicit StripLevels(int count)
    {
        for (int j = 0; j < count; j++) {
            left.push_back(j * 255 / (count - 1));
            right.push_back(255 - j * 255 / (count - 1));
            combined.push_back(j * 97 % 256);
        }
        // The analysis points into this object's own vectors. It stays valid only while this
        // object lives unchanged, and a copy would still point into the original.
        analysis.left = left.data();
        analysis.right = right.data();
        analysis.combined = combined.data();
        analysis.frames = count;
    }
};

// A sound strip the plain way: column j a line two units wide at m + 2j round its channel's
// centre; Stereo the left level round m + 2D / 4 and the right round m + D + 2D / 4, each
// reaching level × (2D × 0.25 - 4) / 255 either way, one channel round m + D reaching
// level × D / 255. The scan (cursor >= 0) dims from the cursor on, lights or fades in before
// it and draws the cursor after column c, from m + 4 to m + 2D - 4, black on a light trace.
HGLOBAL PlainStrip(const SoundStripLook &look, const SoundAnalysis &levels, int start,
                   int cursor, bool fade)
{
    const TraceScreen &screen = look.screen;
    // m is in drawn pixels; the surface is 2W by 2D plus m on every side.
    const int m = Margin(screen), W = look.width, D = look.depth;
    ScopedRenderSurface surface(2 * W + 2 * m, 2 * D + 2 * m);
    FillSurface(surface, screen.background);
    const double L = settings::AdvancedVoiceDarkColorFactor / 100.0;
    const int t = screen.trace;
    // Integer-weighted luminance: above 128 the cursor is drawn black, otherwise white.
    const int luminance = GetRValue(t) * 30 / 100 + GetGValue(t) * 59 / 100 + GetBValue(t) * 11 / 100;
    for (int j = 0; j < W; j++) {
        // k = start + j picks the slice; the map's second frame in the tests starts at 24 and
        // reads levels 24 to 47.
        const int x = m + 2 * j, k = start + j;
        int colour = t;
        // Only a scan has a cursor of 0 or more. Columns from the cursor on are dimmed. Before it,
        // with fade, the share climbs from L at column 0 toward 1 at the cursor: L = 0.56, cursor
        // 10, column 5 gives 0.78. With cursor 0 every column takes this first branch, so the
        // division by cursor never sees 0.
        if (cursor >= 0 && j >= cursor)
            colour = ScaleColour(t, L);
        else if (cursor >= 0 && fade)
            colour = ScaleColour(t, L + static_cast<double>(j) / cursor * (1 - L));
        if (look.channels == kStereo) {
            // Worked for D = 40: f = 16, so a level of 255 reaches 16 either side of m + 20 for
            // the left and of m + 60 for the right.
            const double f = 2 * D * 0.25 - 4;
            const int a = static_cast<int>(levels.left[k] * f * (1.0 / 255));
            const int b = static_cast<int>(levels.right[k] * f * (1.0 / 255));
            Line(surface.dc(), colour, 2, x, m + 2 * D / 4 - a, x, m + 2 * D / 4 + a);
            Line(surface.dc(), colour, 2, x, m + D + 2 * D / 4 - b, x, m + D + 2 * D / 4 + b);
        } else {
            const int *one = look.channels == kLeftOnly    ? levels.left
                             : look.channels == kRightOnly ? levels.right
                                                           : levels.combined;
            // One channel uses the whole depth: level 255 reaches D either way from m + D.
            const int a = static_cast<int>(one[k] * (2 * D * 0.5) * (1.0 / 255));
            Line(surface.dc(), colour, 2, x, m + D - a, x, m + D + a);
        }
        // A cursor of W or more, as in the pause frame, matches no column, so no cursor line is
        // drawn and no column is dimmed.
        if (j == cursor)
            Line(surface.dc(), luminance > 128 ? RGB(0, 0, 0) : RGB(255, 255, 255), 2, x, m + 4,
                 x, m + 2 * D - 4);
    }
    // The strips' grid is inset by pad plus bezel size.
    return PlainFinish(surface, screen, screen.pad + (screen.useBezel ? screen.bezelSize : 0));
}

// Fixed colours, so the compared images vary only with the trace colour and the case; FullScreen
// switches on glow, bezel and grid over these values.
TraceScreen PlainScreen(int trace)
{
    return {trace, RGB(0, 40, 0), RGB(90, 90, 250), RGB(50, 50, 50), RGB(200, 190, 170), 0, 3,
            0, false, false};
}

// A screen with every finishing step: the glow, the bezel and the grid.
TraceScreen FullScreen(int trace)
{
    TraceScreen screen = PlainScreen(trace);
    screen.glow = 12;
    screen.pad = 7;
    screen.bezelSize = 5;
    screen.useBezel = screen.useScale = true;
    return screen;
}

// Every strip is the plain one: each channel's lines round their centres at their heights,
// the scan's columns dim, lit or fading about the cursor, the cursor black or white, the
// pause frame's cursor past the end lighting the whole strip; glow, bezel and grid in order.
TEST_F(TraceDisplays, StripsAreTheLevelsDrawnPlainly)
{
    // 48 levels cover the 24 columns read from start 0 and from start 24.
    const StripLevels levels(48);
    // Either side of the 128 threshold: the light trace gets a black cursor, the dark one a white
    // cursor.
    const int light = RGB(250, 240, 200), dark = RGB(200, 40, 40); // luminance 236 and 87
    struct Case {
        const char *name;
        TraceScreen screen;
        int channels;
        int start;  // the map's first column
        int cursor; // -1: the map
        bool fade;
    } cases[] = {
        {"map stereo", PlainScreen(light), kStereo, 0, -1, false},
        {"map monoral", PlainScreen(light), kMonoral, 0, -1, false},
        {"map left", PlainScreen(light), kLeftOnly, 0, -1, false},
        {"map right", PlainScreen(dark), kRightOnly, 0, -1, false},
        {"map's second frame", PlainScreen(light), kMonoral, 24, -1, false},
        {"map finished", FullScreen(light), kStereo, 0, -1, false},
        {"scan", PlainScreen(light), kStereo, 0, 9, false},
        {"scan fading", PlainScreen(dark), kMonoral, 0, 9, true},
        {"scan's pause frame", PlainScreen(light), kLeftOnly, 0, 24, true},
        {"scan finished", FullScreen(dark), kRightOnly, 0, 0, true},
    };
    for (const Case &c : cases) {
        // Width 24 and depth 40 in every case; only the screen, the channels and the cursor
        // change.
        const SoundStripLook look = {c.screen, 24, 40, c.channels};
        // A negative cursor selects the map renderer with its start column; any other selects the
        // scan renderer with its cursor and fade.
        const GlobalBlock frame(c.cursor < 0 ? RenderSoundMapFrame(look, levels.analysis, c.start)
                                             : RenderSoundScanFrame(look, levels.analysis,
                                                                    c.cursor, c.fade));
        const GlobalBlock plain(PlainStrip(look, levels.analysis, c.start, c.cursor, c.fade));
        ASSERT_TRUE(frame && plain) << c.name;
        EXPECT_TRUE(SameBytes(frame.get(), plain.get())) << c.name;
    }
}

// The scan's build moves the cursor a step a frame and ends, with a pause, on the whole
// strip lit without a cursor.
TEST_F(TraceDisplays, SoundScanBuildMovesTheCursorAndEndsOnTheWholeStripLit)
{
    const TempWav wav(TwoSeconds());
    dialog_->SetText(kSoundScanSound, wav.path());
    Set(kSoundScanWidth, 64);
    Set(kSoundScanDepth, 64);
    Set(kSoundScanStepSize, 24);
    Set(kSoundScanPause, 50);
    // Both checks are saved so the test can put them back at its end.
    const bool normalize = ReadCheck(dialog(), kSoundScanNormalizeCheck) != 0;
    const bool fade = ReadCheck(dialog(), kSoundScanFadeCheck) != 0;
    Check(kSoundScanNormalizeCheck, false);
    Check(kSoundScanFadeCheck, true);
    RecordingHost host;
    FrameList list = {};
    ASSERT_EQ(1, Build(SoundScanBuild, &host, &list));
    // Width 64 with step 24 puts cursors at 0, 24 and 48; Pause 50 adds the fourth frame.
    ASSERT_EQ(4, list.count); // cursors 0, 24, 48 and the pause frame
    SoundAnalysis analysis = {};
    // The sound is analysed again for 64 columns, so the plain drawing uses the same levels the
    // build drew from.
    ASSERT_EQ(1, AnalyseSound(&analysis, wav.path(), 64, 0));
    const SoundStripLook look = {ReadTraceScreen(dialog(), {kSoundScanTraceColour,
                                                             kSoundScanBackgroundColour,
                                                             kSoundScanScaleColour,
                                                             kSoundScanPanelColour,
                                                             kSoundScanBezelColour,
                                                             kSoundScanGlow, kSoundScanPad,
                                                             kSoundScanBezelSize,
                                                             kSoundScanUseScaleCheck,
                                                             kSoundScanUseBezelCheck}),
                                 64, 64, ReadChoice(dialog(), kSoundScanChannels, 0, 3)};
    // The pause frame's cursor of 64 equals the width, so the plain strip draws no cursor and dims
    // no column.
    const int cursors[4] = {0, 24, 48, 64};
    for (int i = 0; i < 4; i++) {
        FrameRecord frame = {};
        ASSERT_EQ(1, GetFrame(&frame, &list, i));
        const GlobalBlock plain(PlainStrip(look, analysis, 0, cursors[i], true));
        EXPECT_TRUE(SameBytes(frame.image, plain.get())) << "frame " << i;
    }
    FreeSoundAnalysis(&analysis);
    FreeFrameList(&list);
    Set(kSoundScanPause, 100);
    Check(kSoundScanNormalizeCheck, normalize);
    Check(kSoundScanFadeCheck, fade);
}

// Every Lissajous frame is the plain one, with either phase turned, finished or not.
TEST_F(TraceDisplays, LissajousFramesAreTheCurveDrawnPlainly)
{
    LissajousLook look = {PlainScreen(RGB(250, 240, 200)), 40, 2, 3, 2, 60, false};
    struct Case {
        double phaseX, phaseY;
        // Phases are in degrees; the last case also adds glow, bezel and grid through FullScreen.
        bool finished;
    } cases[] = {{0, 0, false}, {60, 0, false}, {0, 60, false}, {-120, 0, true}};
    for (const Case &c : cases) {
        // Only the screen changes from case to case; the other look values stay as set above.
        look.screen = c.finished ? FullScreen(RGB(250, 240, 200)) : PlainScreen(RGB(250, 240, 200));
        const GlobalBlock frame(RenderLissajousFrame(look, c.phaseX, c.phaseY));
        const GlobalBlock plain(PlainLissajous(look, c.phaseX, c.phaseY));
        ASSERT_TRUE(frame && plain);
        EXPECT_TRUE(SameBytes(frame.get(), plain.get())) << c.phaseX << ", " << c.phaseY;
    }
}

// The build turns the x phase by the increment a frame, or with "Vary Y phase" the y phase.
TEST_F(TraceDisplays, LissajousBuildTurnsThePhaseTheCheckBoxChooses)
{
    // The ratios are saved so they can be restored at the end.
    const int horizontal = ReadSpinValue(dialog(), kLissajousHorizontal);
    const int vertical = ReadSpinValue(dialog(), kLissajousVertical);
    Set(kLissajousSize, 64);
    Set(kLissajousHorizontal, 3);
    Set(kLissajousVertical, 2);
    const HWND increments = GetDlgItem(dialog(), kLissajousIncrement);
    // Selects the entry by its exact text "-60" rather than by index; a start of -1 searches the
    // whole list.
    SendMessageA(increments, CB_SETCURSEL,
                 SendMessageA(increments, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                              reinterpret_cast<LPARAM>("-60")),
                 0);
    for (bool varyY : {false, true}) {
        Check(kLissajousVaryYPhaseCheck, varyY);
        const LissajousLook look = ReadLissajousLook(dialog());
        ASSERT_EQ(-60, look.increment);
        RecordingHost host;
        FrameList list = {};
        ASSERT_EQ(1, Build(LissajousBuild, &host, &list));
        // 360 / 60 gives 6 frames.
        ASSERT_EQ(6, list.count);
        for (int i : {1, 4}) {
            FrameRecord frame = {};
            ASSERT_EQ(1, GetFrame(&frame, &list, i));
            // Frame i has the varied phase at -60 × i degrees and the other phase at 0; frames 1
            // and 4 are compared.
            const GlobalBlock plain(varyY ? PlainLissajous(look, 0, -60.0 * i)
                                          : PlainLissajous(look, -60.0 * i, 0));
            EXPECT_TRUE(SameBytes(frame.image, plain.get())) << "frame " << i << " vary Y " << varyY;
        }
        FreeFrameList(&list);
    }
    // Restores the check, the increment entry, Size and both ratios for later tests.
    Check(kLissajousVaryYPhaseCheck, false);
    SendMessageA(increments, CB_SETCURSEL, 19, 0);
    Set(kLissajousSize, 145);
    Set(kLissajousHorizontal, horizontal);
    Set(kLissajousVertical, vertical);
}

} // namespace
