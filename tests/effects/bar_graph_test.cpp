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

#include <gtest/gtest.h>

#include <memory>
#include <string>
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

TEST(BarGraph, FrameZeroOfEveryOnePassTypeShowsAnEmptyTrack)
{
    const PreparedPicture picture(RGB(0, 0, 200));
    for (int type : {kBarSimple, kBarSimpleFade, kBarBlocks, kBarBlocksFade, kBarWave, kBarSpring,
                     kBarImage}) {
        const std::vector<int> row = MiddleRow(RenderBarGraphFrame(Look(type), picture.get(), 0));
        const BarGraphGeometry g = MeasureBarGraph(Look(type));
        ASSERT_EQ(static_cast<size_t>(g.Wt / 4), row.size()) << type;
        EXPECT_EQ(g.W / 4, Count(row, kTrack)) << "type " << type;
        // Half-way the bar has come in.
        EXPECT_LT(Count(MiddleRow(RenderBarGraphFrame(Look(type), picture.get(), g.h)), kTrack), g.W / 4)
            << "type " << type;
    }
}

TEST(BarGraph, BlocksFillWholeBlocksAndTheFrameIsAsWideAsThey)
{
    struct Case {
        int type, width, depth, frames, half, frameWidth;
    } cases[] = {
        // 1024 at the drawing scale holds 18 blocks of 56: the bar is 1008 wide.
        {kBarBlocks, 256, 14, 19, 9, 258},
        {kBarBlocksFade, 256, 14, 19, 9, 258},
        {kBarBlocks2D, 256, 14, 38, 19, 258},
        {kBarBlocksFade2D, 256, 14, 38, 19, 258},
        // Deeper than wide: one block, not none.
        {kBarBlocks, 16, 160, 2, 1, 166},
        {kBarBlocks2D, 16, 160, 4, 2, 166},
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
            MiddleRow(RenderBarGraphFrame(look, none, twoPass ? g.h - 1 : g.n - 1));
        ASSERT_EQ(static_cast<size_t>(c.frameWidth), full.size()) << c.type;
        const int end = (g.B + g.W) / 4;
        EXPECT_EQ(kBar, full[end - 1]) << c.type << " " << c.width;
        EXPECT_EQ(kTrack, full[end]) << c.type << " " << c.width;
        EXPECT_EQ(kPadding, full[end + 1]) << c.type << " " << c.width;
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
        refuse_ = false;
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
        return refuse_ ? 0 : reinterpret_cast<int>(Picture(30, 10, RGB(0, 0, 255)));
    }

    static std::unique_ptr<PageDialog> dialog_;
    static std::vector<std::string> paths_;
    static bool refuse_;
    HostRecord host_ = {};
};
std::unique_ptr<PageDialog> BarGraphPage::dialog_;
std::vector<std::string> BarGraphPage::paths_;
bool BarGraphPage::refuse_;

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
