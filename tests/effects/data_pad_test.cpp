#include "effects/data_pad.h"

#include "driver/effect_registry.h"
#include "foundation/global_block.h"
#include "imaging/artwork.h"
#include "imaging/colour_helpers.h"
#include "resources/page_ids.h"
#include "resources/resource_ids.h"
#include "diagnostics/process_census.h"
#include "support/message_box_recorder.h"
#include "support/recording_host.h"
#include "ui/page_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

// A file of the given bytes in the temporary folder, removed afterwards.
class TempText
{
public:
    explicit TempText(const std::string &bytes)
    {
        char folder[MAX_PATH], name[MAX_PATH];
        GetTempPathA(MAX_PATH, folder);
        GetTempFileNameA(folder, "pad", 0, name);
        path_ = name;
        FILE *file = std::fopen(name, "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    ~TempText() { DeleteFileA(path_.c_str()); }
    const char *path() const { return path_.c_str(); }

private:
    std::string path_;
};

// The lines read from the file, each 36 characters, or "unreadable".
std::vector<std::string> Lines(const char *path, int *count = nullptr)
{
    HGLOBAL block = nullptr;
    int lines = -1;
    if (!ReadDataPadText(path, &block, &lines))
        return {"unreadable"};
    GlobalBlock owned(block);
    GlobalLockGuard<char> text(block);
    std::vector<std::string> out;
    for (int l = 0; l < std::max(lines, 1); l++)
        out.emplace_back(text.get() + kDataPadColumns * l, kDataPadColumns);
    if (count)
        *count = lines;
    return out;
}

std::string Padded(const std::string &text)
{
    return text + std::string(kDataPadColumns - text.size(), ' ');
}

TEST(DataPadText, LinesAreThirtySixCharactersWithoutControlCharacters)
{
    std::string high;
    for (int c = 128; c < 256; c++)
        high += static_cast<char>(c);
    const struct {
        const char *what;
        std::string file;
        int count;
        std::vector<std::string> lines;
    } cases[] = {
        {"five lines", "one\r\ntwo\r\nthree\r\nfour\r\nfive", 5,
         {Padded("one"), Padded("two"), Padded("three"), Padded("four"), Padded("five")}},
        {"a tab is dropped and the rest moves left", "a\tb\tc\n", 1, {Padded("abc")}},
        {"only the first 36 bytes count", std::string(30, 'x') + "\t\t" + "abcdefghij\n", 1,
         {std::string(30, 'x') + "abcd" + "  "}},
        {"a zero byte ends the line", std::string("ab\0cd\n", 6), 1, {Padded("ab")}},
        {"no lines: one blank line", "", 0, {Padded("")}},
        {"bytes 128-255 are characters", high.substr(0, 36) + "\n", 1, {high.substr(0, 36)}},
        // A read takes 259 characters at most; the rest of a longer line is a line of its own.
        {"very long lines", std::string(259, 'a') + "bc\n", 2, {Padded(std::string(36, 'a')), Padded("bc")}},
    };
    for (const auto &c : cases) {
        const TempText file(c.file);
        int count = -1;
        EXPECT_EQ(c.lines, Lines(file.path(), &count)) << c.what;
        EXPECT_EQ(c.count, count) << c.what;
    }
    EXPECT_EQ(std::vector<std::string>{"unreadable"}, Lines("Z:\\no\\such\\file.txt"));
}

// A white picture the size of the case with the text laid on it.
class Page
{
public:
    Page() : block_(CreatePackedImage(762, 762, nullptr, 24)), image_(block_.get())
    {
        std::memset(ImagePixels(image_.get()), 0xFF, image_->biSizeImage);
    }
    PackedImage *get() const { return image_.get(); }
    std::vector<uint8_t> Bytes() const
    {
        const uint8_t *pixels = ImagePixels(image_.get());
        return std::vector<uint8_t>(pixels, pixels + image_->biSizeImage);
    }
    // The pixels of text row r.
    std::vector<int> Row(int r) const
    {
        std::vector<int> out;
        for (int y = 16 + 30 * r; y < 46 + 30 * r; y++)
            for (int x = 78; x < 726; x++)
                out.push_back(GetImagePixel(image_.get(), x, y));
        return out;
    }

private:
    GlobalBlock block_;
    GlobalLockGuard<PackedImage> image_;
};

// Every row, through the pixel rules, glyph pixel by glyph pixel: what the fast drawing
// must match byte for byte.
void PlainText(PackedImage *picture, const PackedImage *glyphs, const char *text, int lines,
               int first, int colour)
{
    for (int r = 0; r < lines; r++)
        for (int m = 0; m < kDataPadColumns; m++) {
            const int c = static_cast<uint8_t>(text[kDataPadColumns * ((first + r) % lines) + m]);
            if (c <= 32)
                continue;
            for (int v = 0; v < 30; v++)
                for (int u = 0; u < 18; u++) {
                    const int Q = GetImagePixel(glyphs, 8 + 18 * (c - 33) + u, 6 + v) & 0xFF;
                    const int x = 78 + 18 * m + u, y = 16 + 30 * r + v;
                    const int old = GetImagePixel(picture, x, y);
                    if (old < 0)
                        continue;
                    int out = 0;
                    for (int shift : {0, 8, 16}) {
                        const int t = colour >> shift & 0xFF, o = old >> shift & 0xFF;
                        out |= (t * (255 - Q) / 255 + o * Q / 255) << shift;
                    }
                    SetImagePixel(picture, x, y, out);
                }
        }
}

class DataPadDrawing : public ::testing::Test
{
protected:
    LockedArtwork glyphs_{GetModuleHandleA(nullptr), IDR_DATA_PAD_GLYPHS};
};

TEST_F(DataPadDrawing, OnlyTheVisibleRowsAreDrawnAndTheFrameIsTheSame)
{
    ASSERT_TRUE(glyphs_);
    std::string text;
    for (int l = 0; l < 40; l++) { // more lines than the screen shows
        std::string line = "Line " + std::to_string(l) + " ~!@#$%^&*()_+{}|:<>?";
        for (int c = 0; line.size() < kDataPadColumns; c++)
            line += static_cast<char>(128 + (l * 7 + c) % 128);
        text += line.substr(0, kDataPadColumns);
    }
    for (int first : {0, 17, 39}) {
        Page fast, plain;
        DrawDataPadText(fast.get(), glyphs_.get(), text.data(), 40, first, RGB(0, 0, 64));
        PlainText(plain.get(), glyphs_.get(), text.data(), 40, first, RGB(0, 0, 64));
        EXPECT_TRUE(fast.Bytes() == plain.Bytes()) << "first line " << first;
    }
}

TEST_F(DataPadDrawing, EachFrameStartsOneLineFurtherAndWrapsRound)
{
    ASSERT_TRUE(glyphs_);
    std::string text;
    for (const char *line : {"zero", "one", "two", "three", "four"})
        text += Padded(line);
    Page frame0, frame2;
    DrawDataPadText(frame0.get(), glyphs_.get(), text.data(), 5, 0, 0);
    DrawDataPadText(frame2.get(), glyphs_.get(), text.data(), 5, 2, 0);
    // Frame 2 shows lines 2, 3, 4, 0, 1 from the top.
    for (int r = 0; r < 5; r++)
        EXPECT_EQ(frame0.Row((r + 2) % 5), frame2.Row(r)) << "row " << r;
    EXPECT_NE(frame0.Row(0), frame0.Row(1));
    // Characters from 128 up have glyphs of their own.
    Page high;
    const std::string line = Padded(std::string("\x80\xA9\xE9\xFF"));
    DrawDataPadText(high.get(), glyphs_.get(), line.data(), 1, 0, 0);
    const std::vector<int> row = high.Row(0);
    EXPECT_LT(std::count(row.begin(), row.end(), 0xFFFFFF), static_cast<long>(row.size()));
}

// A 24-bit map of the case's size, 255 everywhere (the screen shows, no shadow) but at the
// spots given.
HGLOBAL Map(const std::vector<std::pair<POINT, int>> &spots)
{
    HGLOBAL block = CreatePackedImage(762, 762, nullptr, 24);
    GlobalLockGuard<PackedImage> map(block);
    std::memset(ImagePixels(map.get()), 0xFF, map->biSizeImage);
    for (const auto &spot : spots)
        SetImagePixel(map.get(), spot.first.x, spot.first.y,
                      RGB(spot.second, spot.second, spot.second));
    return block;
}

constexpr int kPage = RGB(242, 255, 204), kCase = RGB(112, 148, 27);
constexpr int kCounter = RGB(255, 255, 0), kStatus = RGB(205, 53, 255);

// Frames drawn at the case's own size (Size 762: no reduction) on maps of our own, with a
// darkness of 0.30 so that the dimmed colours differ from the fixed 0.45 of the lights that
// are off: dim counter (76, 76, 0), dim status (61, 15, 76), dim case (33, 44, 8); off
// counter (114, 114, 0), off status (92, 23, 114). Two lines: "A" and a blank one.
class DataPadFrames : public ::testing::Test
{
protected:
    DataPadLook Look() const
    {
        return {kPage, kCase, kCounter, kStatus, RGB(0, 0, 64), 762, 40, 28, false, true, false, 0.30};
    }
    GlobalBlock Render(const DataPadLook &look, const PackedImage *caseMap,
                       const PackedImage *shadowMap, int i) const
    {
        const DataPadArtwork artwork = {glyphs_.get(), caseMap, shadowMap};
        return GlobalBlock(RenderDataPadFrame(look, artwork, text_.data(), 2, i));
    }

    LockedArtwork glyphs_{GetModuleHandleA(nullptr), IDR_DATA_PAD_GLYPHS};
    const std::string text_ = Padded("A") + Padded("");
};

struct Spot {
    int x, y, colour;
    const char *what;
};

// The indicators of frames 1 and 4 of 2 lines, worked out by hand:
// - the nine lights show the frame number in binary; the running light stands at i mod 12;
// - the bit grid shows the first four characters of the frame's first line (line i mod 2):
//   the blank line's spaces light only bit 5 (the right light of the middle row), "A   "
//   bits 0 and 6 (0x41); the bit display is dark for the blank line, and for "A" shows bits
//   1, 7 and 10 (0x41 0x20 read from the top bit down, six to a column);
// - the colour target's middle is entry trunc((i + 29) / 32 × 255) = 239 of its cycle, which
//   walks back down from 1 to 17 / 128: red 67, green 85, blue 187 (the later ellipses, their
//   boxes turned inside out, are drawn the larger);
// - the triangle stands top left on odd frames, bottom right on even; the step light at
//   i mod 4 in status, dim status, counter or dim counter for 1, 2, 3, 0;
// - the progress bar fills trunc(i / 2 × 177.6) columns (88 for frame 1), then fades from
//   the counter colour to its dim one: Blend(dim, counter, trunc((x - 88) / 222 × 255)), 71 at
//   x 150 and 152 at x 221.
TEST_F(DataPadFrames, IndicatorsFollowTheFrameNumberAndTheFirstLine)
{
    ASSERT_TRUE(glyphs_);
    const GlobalBlock plain(Map({}));
    GlobalLockGuard<PackedImage> caseMap(plain.get());
    const int offCounter = RGB(114, 114, 0), dimCounter = RGB(76, 76, 0);
    const int offStatus = RGB(92, 23, 114), dimStatus = RGB(61, 15, 76), dimCase = RGB(33, 44, 8);
    const struct {
        int frame;
        std::vector<Spot> spots;
    } cases[] = {
        {1,
         {{104, 678, kCounter, "light 0"},         {124, 678, offCounter, "light 1"},
          {264, 678, offCounter, "light 8"},       {124, 726, kCounter, "running light"},
          {104, 726, dimCounter, "running track"}, {340, 726, dimCounter, "running track"},
          {80, 702, kStatus, "bit grid 5"},        {32, 678, offStatus, "bit grid 0"},
          {56, 702, offStatus, "bit grid 4"},      {80, 726, offStatus, "bit grid 8"},
          {508, 25, dimCase, "bit display 1"},     {513, 40, dimCase, "bit display 10"},
          {465, 33, RGB(67, 85, 187), "target"},   {24, 24, dimStatus, "triangle"},
          {738, 738, kPage, "no triangle"},        {20, 342, kStatus, "step light 1"},
          {20, 326, kPage, "step light 0"},        {20, 358, kPage, "step light 2"},
          {705, 84, dimStatus, "dial"},            {98, 700, kCounter, "bar"},
          {185, 700, kCounter, "bar"},             {248, 700, RGB(205, 205, 0), "fade"},
          {319, 700, RGB(148, 148, 0), "fade end"}, {320, 700, kPage, "past the bar"}}},
        {4,
         {{144, 678, kCounter, "light 2"},       {104, 678, offCounter, "light 0"},
          {184, 726, kCounter, "running light"}, {32, 678, kStatus, "bit grid 0"},
          {32, 726, kStatus, "bit grid 6"},      {80, 702, offStatus, "bit grid 5"},
          {508, 25, kCase, "bit display 1"},     {508, 20, dimCase, "bit display 0"},
          {513, 25, kCase, "bit display 7"},     {513, 40, kCase, "bit display 10"},
          {738, 738, dimStatus, "triangle"},     {24, 24, kPage, "no triangle"},
          {20, 326, dimCounter, "step light 0"}, {20, 342, kPage, "step light 1"},
          {319, 700, kCounter, "full bar"}}},
    };
    for (const auto &c : cases) {
        const GlobalBlock frame = Render(Look(), caseMap.get(), caseMap.get(), c.frame);
        GlobalLockGuard<PackedImage> image(frame.get());
        ASSERT_TRUE(image);
        ASSERT_EQ(762, image->biWidth);
        for (const Spot &spot : c.spots)
            EXPECT_EQ(spot.colour, GetImagePixel(image.get(), spot.x, spot.y))
                << "frame " << c.frame << ": " << spot.what;
    }
    // Without "Status", or with the simple case, none of them is drawn.
    for (bool simple : {false, true}) {
        DataPadLook look = Look();
        look.indicators = simple;
        look.simple = simple;
        const GlobalBlock frame = Render(look, caseMap.get(), caseMap.get(), 1);
        GlobalLockGuard<PackedImage> image(frame.get());
        for (const Spot &spot : cases[0].spots)
            EXPECT_EQ(kPage, GetImagePixel(image.get(), spot.x, spot.y))
                << "simple " << simple << ": " << spot.what;
    }
}

// The case map's values j pick from a ramp, Blend(case, black, 2j) below 128 and
// Blend(white, case, 2j - 256) from 128, and 255 leaves the screen; the shadow map, laid 28
// in, darkens the screen by P = 40 × (255 - its value) / 100 (102 for 0, 50 for 128) towards
// black, before the case is laid over it.
TEST_F(DataPadFrames, TheCaseRampAndTheShadow)
{
    ASSERT_TRUE(glyphs_);
    const struct {
        int j, colour;
    } ramp[] = {{0, RGB(0, 0, 0)},          {1, RGB(0, 1, 0)},          {64, RGB(56, 74, 13)},
                {127, RGB(111, 147, 26)},   {128, kCase},               {129, RGB(113, 148, 28)},
                {200, RGB(192, 208, 155)},  {254, RGB(253, 253, 252)},  {255, kPage}};
    std::vector<std::pair<POINT, int>> caseSpots;
    for (int k = 0; k < 9; k++)
        caseSpots.push_back({{600 + k, 400}, ramp[k].j});
    caseSpots.push_back({{598, 528}, 64});
    const GlobalBlock caseBlock(Map(caseSpots));
    const GlobalBlock shadowBlock(Map({{{500, 500}, 0}, {{502, 500}, 128}, {{570, 500}, 0}}));
    GlobalLockGuard<PackedImage> caseMap(caseBlock.get()), shadowMap(shadowBlock.get());
    DataPadLook look = Look();
    look.indicators = false;
    look.shadow = true;
    const GlobalBlock frame = Render(look, caseMap.get(), shadowMap.get(), 0);
    GlobalLockGuard<PackedImage> image(frame.get());
    ASSERT_TRUE(image);
    for (int k = 0; k < 9; k++)
        EXPECT_EQ(ramp[k].colour, GetImagePixel(image.get(), 600 + k, 400)) << "j " << ramp[k].j;
    EXPECT_EQ(RGB(145, 153, 122), GetImagePixel(image.get(), 528, 528)) << "shadow 0";
    EXPECT_EQ(RGB(194, 205, 164), GetImagePixel(image.get(), 530, 528)) << "shadow 128";
    EXPECT_EQ(RGB(56, 74, 13), GetImagePixel(image.get(), 598, 528)) << "the case over the shadow";
    EXPECT_EQ(kPage, GetImagePixel(image.get(), 529, 528)) << "no shadow";

    look.shadow = false;
    const GlobalBlock unshadowed = Render(look, caseMap.get(), shadowMap.get(), 0);
    GlobalLockGuard<PackedImage> plain(unshadowed.get());
    EXPECT_EQ(kPage, GetImagePixel(plain.get(), 528, 528)) << "without \"Shadow\"";
}

// The page in a dialog, its text file pointing at fixtures.
class DataPadPage : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { dialog_ = std::make_unique<PageDialog>(); }
    static void TearDownTestSuite() { dialog_.reset(); }

    void Set(const char *path, int size, bool simple, bool shadow = false) const
    {
        dialog_->SetText(kDataPadTextFile, path);
        dialog_->SetText(kDataPadSize, std::to_string(size).c_str());
        dialog_->SetText(IDC_DELAY, "9");
        CheckDlgButton(dialog_->get(), kDataPadSimpleCaseCheck, simple ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dialog_->get(), kDataPadShadowCheck, shadow ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dialog_->get(), kDataPadStatusCheck, BST_CHECKED);
    }
    EffectContext Context(RecordingHost *host, FrameList *frames) const
    {
        EffectContext context = {};
        context.dialog = dialog_->get();
        context.host = &host->record;
        context.frames = frames;
        return context;
    }
    static std::unique_ptr<PageDialog> dialog_;
};
std::unique_ptr<PageDialog> DataPadPage::dialog_;

TEST_F(DataPadPage, OneFramePerLineAtTheSizeTheScaleGives)
{
    const TempText five("a\nb\nc\nd\ne\n"), empty("");
    const struct {
        const char *path;
        int size;
        bool simple, shadow;
        int frames, side;
    } cases[] = {
        {five.path(), 160, false, true, 5, 190}, // 762 / 160 = 4: 25 %
        {five.path(), 256, true, false, 5, 381}, // 2: 50 %
        {empty.path(), 64, false, false, 1, 68}, // 11: 9 %
    };
    for (const auto &c : cases) {
        Set(c.path, c.size, c.simple, c.shadow);
        RecordingHost host;
        FrameList frames = {};
        EffectContext context = Context(&host, &frames);
        ASSERT_EQ(1, DataPadBuild(&context)) << c.size;
        EXPECT_EQ(c.frames, frames.count) << c.size;
        EXPECT_EQ(c.frames, host.progressCalls);
        FrameRecord last = {};
        ASSERT_EQ(1, GetFrame(&last, &frames, frames.count - 1));
        EXPECT_EQ(9, last.delay);
        int width = 0, height = 0;
        GetImageInfo(last.image, &width, &height, nullptr, nullptr);
        EXPECT_EQ(c.side, width) << c.size;
        EXPECT_EQ(c.side, height) << c.size;
        FreeFrameList(&frames);
    }
    EXPECT_EQ(-1, kEffects[10].background(dialog_->get()));
}

TEST_F(DataPadPage, TheSimpleCaseShowsNoIndicatorsWhateverStatusSays)
{
    const TempText text("status\n");
    RecordingHost host;
    const struct {
        bool simple, status, bar;
    } cases[] = {{false, true, true}, {true, true, false}, {false, false, false}};
    for (const auto &c : cases) {
        const bool simple = c.simple;
        Set(text.path(), 256, simple);
        CheckDlgButton(dialog_->get(), kDataPadStatusCheck, c.status ? BST_CHECKED : BST_UNCHECKED);
        EffectContext context = Context(&host, nullptr);
        ASSERT_EQ(1, DataPadPreview(&context));
        GlobalBlock frame(context.resultImage);
        GlobalLockGuard<PackedImage> image(frame.get());
        // The progress bar, at half size: shades of the yellow counter colour, which has no
        // blue, only with indicators; the simple case has its bezel there.
        const int bar = GetImagePixel(image.get(), (98 + 200) / 2, (694 + 8) / 2);
        EXPECT_EQ(!c.bar, (bar >> 16 & 0xFF) != 0) << "simple " << simple << ", status " << c.status;
    }
}

TEST_F(DataPadPage, ATextThatCannotBeOpenedFailsLeavingNothing)
{
    Set("Z:\\no\\such\\file.txt", 160, false);
    RecordingHost host;
    FrameList frames = {};
    MessageBoxRecorder messages;
    EffectContext warmUp = Context(&host, &frames);
    DataPadBuild(&warmUp); // the first message box's own set-up
    HeapCensus census;
    EffectContext context = Context(&host, &frames);
    EXPECT_EQ(0, DataPadPreview(&context));
    EXPECT_EQ(nullptr, context.resultImage);
    EXPECT_EQ(0, DataPadBuild(&context));
    EXPECT_EQ(0, frames.count);
    EXPECT_EQ(nullptr, context.effectData);
    EXPECT_EQ(0, census.Leaked());
    EXPECT_EQ((std::vector<std::string>{"Error reading file", "Error reading file"}),
              messages.Texts())
        << "the build says so, the preview does not";
}

} // namespace
