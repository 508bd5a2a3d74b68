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
    for (bool simple : {false, true}) {
        Set(text.path(), 256, simple);
        EffectContext context = Context(&host, nullptr);
        ASSERT_EQ(1, DataPadPreview(&context));
        GlobalBlock frame(context.resultImage);
        GlobalLockGuard<PackedImage> image(frame.get());
        // The progress bar, at half size: shades of the yellow counter colour, which has no
        // blue, only with indicators; the simple case has its bezel there.
        const int bar = GetImagePixel(image.get(), (98 + 200) / 2, (694 + 8) / 2);
        EXPECT_EQ(simple, (bar >> 16 & 0xFF) != 0) << "simple " << simple;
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
