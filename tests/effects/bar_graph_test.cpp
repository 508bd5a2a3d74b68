#include "effects/bar_graph.h"

#include "driver/effect_registry.h"
#include "foundation/global_block.h"
#include "imaging/image_operations.h"
#include "resources/page_ids.h"
#include "resources/resource_ids.h"
#include "sound/wav_fixture.h"
#include "diagnostics/process_census.h"
#include "support/message_box_recorder.h"
#include "ui/page_dialog.h"

#include "effects/same_bytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

constexpr int kBar = RGB(255, 0, 0), kTrack = RGB(255, 255, 255), kPanel = RGB(127, 127, 127);
constexpr int kBorder = RGB(0, 0, 255), kPadding = RGB(0, 255, 0);

BarGraphLook Look(int type, bool border = true, bool padding = true)
{
    return {kBorder, kBar, kTrack, kPadding, kPanel, 256, 14, 24, 1, 2, 80, type,
            border,  padding, false};
}

// A 24-bit picture in one colour.
HGLOBAL Picture(int width, int height, int colour)
{
    HGLOBAL block = CreatePackedImage(width, height, nullptr, 24);
    GlobalLockGuard<PackedImage> image(block);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            SetImagePixel(image.get(), x, y, colour);
    return block;
}

// A picture prepared for the default depth, with its mirror image.
class PreparedPicture
{
public:
    explicit PreparedPicture(int colour)
        : picture_(PrepareBarGraphPicture(Picture(40, 14, colour), 56)),
          mirrored_(PrepareBarGraphPicture(Picture(40, 14, colour), 56)), lock_(picture_.get()),
          mirroredLock_(mirrored_.get())
    {
    }
    BarGraphPicture get() const { return {lock_.get(), mirroredLock_.get()}; }

private:
    GlobalBlock picture_, mirrored_;
    GlobalLockGuard<PackedImage> lock_, mirroredLock_;
};

// The middle row of a rendered frame, left to right.
std::vector<int> MiddleRow(HGLOBAL frame)
{
    GlobalBlock owned(frame);
    GlobalLockGuard<PackedImage> image(frame);
    std::vector<int> row;
    if (!image)
        return row;
    for (int x = 0; x < image->biWidth; x++)
        row.push_back(GetImagePixel(image.get(), x, image->biHeight / 2));
    return row;
}

int Count(const std::vector<int> &row, int colour)
{
    int count = 0;
    for (int pixel : row)
        count += pixel == colour;
    return count;
}

// The initial page's bar: 256 wide (Blocks: 1008 at the drawing scale, 252) in a frame 2 × 2
// + 2 × 1 wider; 24 frames (Blocks: 19), half-way at 12 (9).
TEST(BarGraph, FrameZeroOfEveryOnePassTypeShowsAnEmptyTrack)
{
    const PreparedPicture picture(RGB(0, 0, 200));
    for (int type : {kBarSimple, kBarSimpleFade, kBarBlocks, kBarBlocksFade, kBarWave, kBarSpring,
                     kBarImage}) {
        const bool blocks = type == kBarBlocks || type == kBarBlocksFade;
        const int bar = blocks ? 252 : 256, half = blocks ? 9 : 12;
        const std::vector<int> row = MiddleRow(RenderBarGraphFrame(Look(type), picture.get(), 0));
        ASSERT_EQ(static_cast<size_t>(bar + 6), row.size()) << type;
        EXPECT_EQ(bar, Count(row, kTrack)) << "type " << type;
        // Half-way the bar has come in.
        EXPECT_LT(Count(MiddleRow(RenderBarGraphFrame(Look(type), picture.get(), half)), kTrack), bar)
            << "type " << type;
    }
}

TEST(BarGraph, BlocksFillWholeBlocksAndTheFrameIsAsWideAsThey)
{
    struct Case {
        int type, width, depth, frames, half, frameWidth, end;
    } cases[] = {
        // 1024 at the drawing scale holds 18 blocks of 56: the bar is 1008 wide and ends
        // (8 + 1008) / 4 = 254 pixels in.
        {kBarBlocks, 256, 14, 19, 9, 258, 254},
        {kBarBlocksFade, 256, 14, 19, 9, 258, 254},
        {kBarBlocks2D, 256, 14, 38, 19, 258, 254},
        {kBarBlocksFade2D, 256, 14, 38, 19, 258, 254},
        // Deeper than wide: one block of 640, not none.
        {kBarBlocks, 16, 160, 2, 1, 166, 162},
        {kBarBlocks2D, 16, 160, 4, 2, 166, 162},
    };
    const BarGraphPicture none = {};
    for (const Case &c : cases) {
        BarGraphLook look = Look(c.type);
        look.width = c.width;
        look.depth = c.depth;
        const BarGraphGeometry g = MeasureBarGraph(look);
        EXPECT_EQ(c.frames, g.n) << c.type << " " << c.width;
        EXPECT_EQ(c.half, g.h) << c.type << " " << c.width;
        // Full, the last block of the first pass ends where the bar does: one padding's
        // width of track, then the padding ring.
        const bool twoPass = c.type == kBarBlocks2D || c.type == kBarBlocksFade2D;
        const std::vector<int> full =
            MiddleRow(RenderBarGraphFrame(look, none, twoPass ? c.half - 1 : c.frames - 1));
        ASSERT_EQ(static_cast<size_t>(c.frameWidth), full.size()) << c.type;
        const int end = c.end;
        EXPECT_EQ(kBar, full[end - 1]) << c.type << " " << c.width;
        EXPECT_EQ(kTrack, full[end]) << c.type << " " << c.width;
        EXPECT_EQ(kPadding, full[end + 1]) << c.type << " " << c.width;
    }
}

// A picture 8 wide and 16 high (the bar's depth below, so no scaling): its left half one
// colour, its right half another.
HGLOBAL HalvedPicture(int left, int right)
{
    HGLOBAL block = CreatePackedImage(8, 16, nullptr, 24);
    GlobalLockGuard<PackedImage> image(block);
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 8; x++)
            SetImagePixel(image.get(), x, y, x < 4 ? left : right);
    return block;
}

// Channels of a frame pixel of the strips, whose red stays 255 between red and white.
constexpr int Pink(int level)
{
    return RGB(255, level, level);
}
constexpr int kBlue = RGB(0, 0, 255), kYellow = RGB(255, 255, 0);

// One frame's middle row over the bar's columns 2..25: 'L' the bar colour, '.' the track, '?'
// a column given exactly or by the fade.
struct BarCase {
    int type, frame;
    const char *row;
    std::vector<std::pair<int, int>> exact = {}; // column, colour
    int tail = 0, lead = 0;                 // a fade from the track's end to the bar's
};

// Frames of a bar 24 wide and 4 deep with a border and padding of 1, 8 frames: at the drawing
// scale W 96, D 16, B 4, P 4, a surface of 112 × 32 whose bar area runs from 8 to 104, the
// frame's columns 2..25. Worked out by hand from the drawing of each type:
// - one pass: v = trunc(i / 8 × 96) = 12i; two passes (h 4): a = trunc(i / 4 × 96) = 24i,
//   b = 24 (i - 4), right-anchored at 104 - b; a fading strip shows the track at its tail and
//   the bar colour at its leading edge;
// - Blocks: 6 blocks of 16, n 7; block k over 8 + 16k .. 20 + 16k, 12 wide, 4 apart; fading,
//   block k of i is Blend(bar, track, trunc((k + 1) / i × 255)): 85, 170, 255 for frame 3;
//   Blocks 2D (n 14, h 7), second pass: block q over the columns 93 - 16q .. 104 - 16q (its
//   box given with its left edge at 104 - 16q, its right at 92 - 16q), so a frame column
//   holding 3 of its 4 units in a block shows (3 × 0 + 255) / 4 = 63 of green, one holding 1
//   shows 191; fading, block q of 2 at 127 (green 128) and 255;
// - Wave: F 16, the pulse at 8 + 14i - 16 (first pass: 28i - 16; second: 96 - 28 (i - 4)),
//   pixel m of green trunc((sin(((m + 1) / 16 × 180 - 180)°) + 1) × 255): 205 157 113 74 |
//   42 19 4 0 | 4 19 42 74 | 113 157 205 255, four to a frame column: 137, 16, 34, 182;
// - Spring at v 48: pixel m of green 255 - trunc((m + 1) / 48 × s),
//   s = (sin((m + 1) / 48 × 3510°) + 1) × 0.5 × 255, four to a frame column; the second
//   pass's strip stored mirrored;
// - the bar area's clip, a rounded-rectangle region, leaves out its last column as GDI makes
//   such regions: a right-anchored bar's column 25 holds three units of it and one of track
//   (green 63 for the bar colour, (3 × 128 + 255) / 4 = 159 for the fading block);
// - Image: the picture 8 wide at 8 + trunc(i / 8 × 104) - 8 (first pass: i / 4), the second
//   pass's mirror image at 112 - 8 - pos - 8 with pos = trunc((i - 4) / 4 × 104) - 8.
TEST(BarGraph, EveryTypeDrawsItsBarByItsRules)
{
    const std::vector<std::pair<int, int>> kSpring = {
        {2, Pink(251)},  {3, Pink(235)},  {4, Pink(221)},  {5, Pink(217)},
        {6, Pink(217)},  {7, Pink(203)},  {8, Pink(176)},  {9, Pink(156)},
        {10, Pink(160)}, {11, Pink(174)}, {12, Pink(163)}, {13, Pink(124)}};
    // Mirrored, the strip's first pixel (250) falls on the column the clip leaves out.
    std::vector<std::pair<int, int>> springMirrored = {{25, Pink(252)}};
    for (const auto &column : kSpring)
        if (column.first != 2)
            springMirrored.push_back({27 - column.first, column.second});
    auto pulseAt = [](int first) {
        return std::vector<std::pair<int, int>>{{first, Pink(137)},
                                                {first + 1, Pink(16)},
                                                {first + 2, Pink(34)},
                                                {first + 3, Pink(182)}};
    };
    const std::vector<std::pair<int, int>> blocksFade = {
        {2, Pink(170)}, {3, Pink(170)}, {4, Pink(170)}, {6, Pink(85)}, {7, Pink(85)}, {8, Pink(85)}};
    const std::vector<std::pair<int, int>> picture = {{13, kBlue}, {14, kYellow}};
    const BarCase cases[] = {
        {kBarSimple, 0, "........................"},
        {kBarSimple, 3, "LLLLLLLLL..............."},
        {kBarSimpleFade, 4, "????????????............", {}, 2, 13},
        {kBarSimple2D, 2, "LLLLLLLLLLLL............"},
        {kBarSimple2D, 4, "........................"},
        {kBarSimple2D, 6, "............LLLLLLLLLLL?", {{25, Pink(63)}}},
        {kBarSimpleFade2D, 2, "????????????............", {}, 2, 13},
        {kBarSimpleFade2D, 6, "............????????????", {}, 25, 14},
        {kBarBlocks, 3, "LLL.LLL.LLL............."},
        {kBarBlocks, 6, "LLL.LLL.LLL.LLL.LLL.LLL."},
        {kBarBlocksFade, 3, "???.???.LLL.............", blocksFade},
        {kBarBlocks2D, 3, "LLL.LLL.LLL............."},
        {kBarBlocks2D, 9, ".................?LL??L?",
         {{19, Pink(63)}, {22, Pink(191)}, {23, Pink(63)}, {25, Pink(63)}}},
        {kBarBlocksFade2D, 3, "???.???.LLL.............", blocksFade},
        {kBarBlocksFade2D, 9, ".................?LL????",
         {{19, Pink(63)}, {22, Pink(191)}, {23, Pink(159)}, {24, Pink(128)}, {25, Pink(159)}}},
        {kBarWave, 4, "..........????..........", pulseAt(12)},
        {kBarWave2D, 2, "..........????..........", pulseAt(12)},
        {kBarWave2D, 5, ".................????...", pulseAt(19)},
        {kBarSpring, 4, "????????????............", kSpring},
        {kBarSpring2D, 2, "????????????............", kSpring},
        {kBarSpring2D, 6, "............????????????", springMirrored},
        {kBarImage, 4, "...........??...........", picture},
        {kBarImage2D, 2, "...........??...........", picture},
        {kBarImage2D, 6, "...........??...........", {{13, kYellow}, {14, kBlue}}},
    };
    const GlobalBlock image(HalvedPicture(kBlue, kYellow)), mirrored(HalvedPicture(kYellow, kBlue));
    GlobalLockGuard<PackedImage> imageLock(image.get()), mirroredLock(mirrored.get());
    const BarGraphPicture pictures = {imageLock.get(), mirroredLock.get()};
    for (const BarCase &c : cases) {
        BarGraphLook look = Look(c.type);
        look.width = 24;
        look.depth = 4;
        look.frames = 8;
        look.paddingSize = 1;
        look.borderSize = 1;
        const std::vector<int> row = MiddleRow(RenderBarGraphFrame(look, pictures, c.frame));
        ASSERT_EQ(28u, row.size()) << "type " << c.type;
        for (int x = 2; x <= 25; x++) {
            const char kind = c.row[x - 2];
            if (kind != '?') {
                EXPECT_EQ(kind == 'L' ? kBar : kTrack, row[x])
                    << "type " << c.type << ", frame " << c.frame << ", column " << x;
            }
        }
        for (const auto &column : c.exact)
            EXPECT_EQ(column.second, row[column.first])
                << "type " << c.type << ", frame " << c.frame << ", column " << column.first;
        if (c.tail) {
            const int step = c.lead > c.tail ? 1 : -1;
            auto green = [&row](int x) { return row[x] >> 8 & 0xFF; };
            EXPECT_GT(green(c.tail), 200) << "type " << c.type << ": the track's colour at the tail";
            EXPECT_LT(green(c.lead), 40) << "type " << c.type << ": the bar's at the leading edge";
            for (int x = c.tail; x != c.lead; x += step)
                EXPECT_GE(green(x), green(x + step)) << "type " << c.type << ", column " << x;
        }
    }
}

TEST(BarGraph, FrameSizeCountsBorderAndPaddingOnlyWhenTheyAreOn)
{
    struct Case {
        bool border, padding, round;
        int width, height;
    } cases[] = {
        {true, true, false, 262, 20}, {true, false, true, 260, 18},
        {false, true, true, 258, 16}, {false, false, false, 256, 14},
    };
    const BarGraphPicture none = {};
    for (const Case &c : cases) {
        BarGraphLook look = Look(kBarSimple, c.border, c.padding);
        look.roundCorners = c.round;
        GlobalBlock frame(RenderBarGraphFrame(look, none, 23));
        GlobalLockGuard<PackedImage> image(frame.get());
        ASSERT_TRUE(image);
        EXPECT_EQ(c.width, image->biWidth) << c.border << c.padding;
        EXPECT_EQ(c.height, image->biHeight) << c.border << c.padding;
        if (!c.border && !c.padding && !c.round) { // the bar touches the frame's edge
            EXPECT_EQ(kBar, GetImagePixel(image.get(), 0, 0));
        }
    }
}

TEST(BarGraph, PicturesAreScaledToTheBarsDepthHoweverTallOrShort)
{
    struct Case {
        int width, height;
        int scaledHeight; // 0: no picture
    } cases[] = {
        {40, 14, 56},     // enlarged, 400 %
        {300, 300, 54},   // 18 %
        {1200, 6000, 55}, // more than a hundred times the depth: 0 % would make nothing
        {30, 0, 0},       // empty pictures are refused
        {0, 30, 0},
        {10, 6000, 0},    // so narrow that nothing of it is left at the bar's depth
    };
    for (const Case &c : cases) {
        HeapCensus census;
        {
            GlobalBlock prepared(PrepareBarGraphPicture(Picture(c.width, c.height, kBar), 56));
            int width = 0, height = 0, bits = 0;
            if (c.scaledHeight == 0) {
                EXPECT_FALSE(prepared) << c.height;
                continue;
            }
            ASSERT_TRUE(GetImageInfo(prepared.get(), &width, &height, &bits, nullptr)) << c.height;
            EXPECT_EQ(c.scaledHeight, height) << c.height;
            EXPECT_EQ(24, bits);
            EXPECT_NEAR(static_cast<double>(c.width) * height / c.height, width, 2) << c.height;
        }
        EXPECT_EQ(0, census.Leaked()) << c.height;
    }
}

// The page in a dialog, and a host whose HOST_LOAD_IMAGE answers with a blue picture, or
// refuses, and notes the paths asked for.
class BarGraphPage : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { dialog_ = std::make_unique<PageDialog>(); }
    static void TearDownTestSuite() { dialog_.reset(); }
    void SetUp() override
    {
        paths_.clear();
        refuse_ = halved_ = false;
        host_.size = sizeof host_;
        host_.version = kRecordVersion;
        host_.service = Service;
        host_.flags = kHostFlagGifType | kHostFlagTrueColour;
        SendDlgItemMessageA(dialog_->get(), kBarGraphType, CB_SETCURSEL, kBarImage2D, 0);
        dialog_->SetText(kBarGraphImageFile, "C:\\Pictures\\sunset.jpg");
        dialog_->SetText(kBarGraphFrames, "8");
    }

    EffectContext Context(FrameList *frames)
    {
        EffectContext context = {};
        context.dialog = dialog_->get();
        context.frames = frames;
        context.host = &host_;
        return context;
    }

    static int __cdecl Service(void *, int operation, int value, void *data)
    {
        if (operation != HOST_LOAD_IMAGE)
            return 1;
        paths_.push_back(std::to_string(value) + " " + static_cast<const char *>(data));
        if (refuse_)
            return 0;
        return reinterpret_cast<int>(halved_ ? HalvedPicture(kBlue, kYellow)
                                             : Picture(30, 10, RGB(0, 0, 255)));
    }

    static std::unique_ptr<PageDialog> dialog_;
    static std::vector<std::string> paths_;
    static bool refuse_, halved_;
    HostRecord host_ = {};
};
std::unique_ptr<PageDialog> BarGraphPage::dialog_;
std::vector<std::string> BarGraphPage::paths_;
bool BarGraphPage::refuse_, BarGraphPage::halved_;

TEST_F(BarGraphPage, ThePictureComesFromTheHostWithThePathOfTheImageFileControl)
{
    FrameList frames = {};
    EffectContext context = Context(&frames);
    ASSERT_EQ(1, BarGraphBuild(&context));
    EXPECT_EQ(std::vector<std::string>{"0 C:\\Pictures\\sunset.jpg"}, paths_);
    ASSERT_EQ(8, frames.count);
    // Frame 2 of 8 is half-way through the first pass: the picture is in; in frame 6 its mirror
    // image is half-way back.
    for (int i : {2, 6}) {
        FrameRecord frame = {};
        ASSERT_EQ(1, GetFrame(&frame, &frames, i));
        int blue = 0; // the stretch may take a step off the picture's 255
        for (int pixel : MiddleRow(DuplicateImage(frame.image)))
            blue += (pixel & 0xFFFF) == 0 && (pixel >> 16) >= 250;
        EXPECT_NEAR(42, blue, 1) << i; // 30 pixels enlarged to a depth of 56, reduced by 4
    }
    FreeFrameList(&frames);
}

// The second pass slides the picture's mirror image: a picture blue on the left and yellow
// on the right shows yellow on the left once the pass turns back.
TEST_F(BarGraphPage, TheSecondPassOfImage2DSlidesTheMirrorImage)
{
    halved_ = true;
    FrameList frames = {};
    EffectContext context = Context(&frames);
    ASSERT_EQ(1, BarGraphBuild(&context));
    ASSERT_EQ(8, frames.count);
    for (int i : {2, 6}) {
        FrameRecord frame = {};
        ASSERT_EQ(1, GetFrame(&frame, &frames, i));
        int blue = -1, yellow = -1; // the first column of each
        const std::vector<int> row = MiddleRow(DuplicateImage(frame.image));
        for (int x = static_cast<int>(row.size()) - 1; x >= 0; x--) {
            const int r = row[x] & 0xFF, g = row[x] >> 8 & 0xFF, b = row[x] >> 16 & 0xFF;
            if (b > 200 && r < 50 && g < 50)
                blue = x;
            if (r > 200 && g > 200 && b < 50)
                yellow = x;
        }
        ASSERT_GE(blue, 0) << i;
        ASSERT_GE(yellow, 0) << i;
        EXPECT_EQ(i < 4, blue < yellow) << "frame " << i;
    }
    FreeFrameList(&frames);
}

// The preview is frame trunc(n × 2 / 3): frame 5 of 8.
TEST_F(BarGraphPage, PreviewShowsTheFrameTwoThirdsOfTheWay)
{
    SendDlgItemMessageA(dialog_->get(), kBarGraphType, CB_SETCURSEL, kBarSimple, 0);
    EffectContext context = Context(nullptr);
    ASSERT_EQ(1, BarGraphPreview(&context));
    const GlobalBlock preview(context.resultImage);
    const GlobalBlock fifth(RenderBarGraphFrame(ReadBarGraphLook(dialog_->get()), {}, 5));
    EXPECT_TRUE(SameBytes(fifth.get(), preview.get()));
}

// A build says why it failed, missing file or a picture in a form the host does not take;
// the preview stays silent.
TEST_F(BarGraphPage, APictureTheHostCannotLoadFailsPreviewAndBuildLeavingNothing)
{
    refuse_ = true;
    const TempWav present; // any file that is there
    struct Case {
        const char *path, *message;
    } cases[] = {{"Z:\\no\\such\\picture.jpg", "Error reading file"},
                 {present.path(), "Unsupported format"}};
    MessageBoxRecorder messages;
    FrameList frames = {};
    EffectContext warmUp = Context(&frames);
    BarGraphBuild(&warmUp); // the first message box's own set-up
    for (const Case &c : cases) {
        dialog_->SetText(kBarGraphImageFile, c.path);
        const size_t shown = messages.Shown().size();
        paths_.clear();
        HeapCensus census;
        EffectContext context = Context(&frames);
        EXPECT_EQ(0, BarGraphPreview(&context));
        EXPECT_EQ(nullptr, context.resultImage);
        EXPECT_EQ(0, BarGraphBuild(&context));
        EXPECT_EQ(0, frames.count);
        EXPECT_EQ(2u, paths_.size());
        EXPECT_EQ(0, census.Leaked()) << c.path;
        ASSERT_EQ(shown + 1, messages.Shown().size()) << c.path;
        EXPECT_EQ(c.message, messages.Texts().back()) << c.path;
    }
}

TEST_F(BarGraphPage, OtherTypesAskForNoPictureAndTheBackgroundIsThePanelOnlyWithRoundCorners)
{
    SendDlgItemMessageA(dialog_->get(), kBarGraphType, CB_SETCURSEL, kBarWave2D, 0);
    EffectContext context = Context(nullptr);
    ASSERT_EQ(1, BarGraphPreview(&context));
    GlobalFree(context.resultImage);
    EXPECT_TRUE(paths_.empty());

    const EffectDescriptor &effect = kEffects[5];
    ASSERT_STREQ("Bar Graph", effect.name);
    dialog_->SetText(kBarGraphPanelColour, "1234567");
    CheckDlgButton(dialog_->get(), kBarGraphRoundCornersCheck, BST_UNCHECKED);
    EXPECT_EQ(-1, effect.background(dialog_->get()));
    CheckDlgButton(dialog_->get(), kBarGraphRoundCornersCheck, BST_CHECKED);
    EXPECT_EQ(1234567, effect.background(dialog_->get()));
}

} // namespace
