#include "host/best_palette.h"

#include "protocol/packed_image_format.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

// A true-colour frame of width × height whose pixel (x, y) has the colour colourAt(x, y)
// (0x00RRGGBB), with the delay given.
template <typename ColourAt>
DocumentFrame TrueColourFrame(int width, int height, int delay, ColourAt colourAt)
{
    std::vector<uint8_t> bgra;
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            const uint32_t colour = colourAt(x, y);
            bgra.insert(bgra.end(), {static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
                                     static_cast<uint8_t>(colour >> 16), 0});
        }
    }
    return DocumentFrame{OwnedImage(protocol::PackTrueColourImage(width, height, bgra.data())),
                         delay, false, -1};
}

Document TrueColourDocument(int width, int height)
{
    Document document;
    document.state = DocumentState::Committed;
    document.task.width = width;
    document.task.height = height;
    document.task.bits = 24;
    return document;
}

// Every pixel of every frame of the reduced document, as colours.
std::vector<std::vector<uint32_t>> Shown(const Document &document)
{
    std::vector<std::vector<uint32_t>> frames;
    for (const DocumentFrame &frame : document.frames) {
        FramePixels pixels;
        std::string error;
        EXPECT_TRUE(document.Pixels(frame, pixels, error)) << error;
        frames.push_back(pixels.colours);
    }
    return frames;
}

// Each frame's own table, compared with the shared one in the task.
int FramesWithTheirOwnTable(const Document &document)
{
    int own = 0;
    for (const DocumentFrame &frame : document.frames) {
        const protocol::PackedImageReader image(frame.image.get());
        uint8_t palette[protocol::kPaletteBytes];
        image.Palette(palette);
        own += std::memcmp(palette, document.task.palette, 3 << document.task.bits) != 0;
    }
    return own;
}

// The squared error of every pixel of the reduced frame against the frame it came from.
double SquaredError(const std::vector<uint32_t> &from, const std::vector<uint32_t> &shown)
{
    double error = 0;
    for (size_t i = 0; i < from.size(); i++)
        for (int shift : {0, 8, 16}) {
            const int difference = int(from[i] >> shift & 255) - int(shown[i] >> shift & 255);
            error += difference * difference;
        }
    return error;
}

} // namespace

// Three frames of 150 colours each, 250 between them, share one exact palette: every pixel
// comes out as it went in, with each frame's delay, and the task's depth fits (8 bits).
TEST(BestPalette, FewColoursShareOneExactPalette)
{
    Document document = TrueColourDocument(15, 10);
    for (int f = 0; f < 3; f++)
        document.frames.push_back(TrueColourFrame(15, 10, 4 + f, [f](int x, int y) {
            return static_cast<uint32_t>((x * 10 + y + 50 * f) * 0x010203);
        }));
    Document reduced;
    BestPaletteSummary summary;
    std::string error;
    ASSERT_TRUE(ReduceToBestPalette(document, true, reduced, summary, error)) << error;
    EXPECT_EQ(Shown(document), Shown(reduced));
    EXPECT_EQ(250, summary.colours);
    EXPECT_EQ(8, reduced.task.bits);
    EXPECT_EQ(0, summary.ownTables);
    EXPECT_EQ(0, FramesWithTheirOwnTable(reduced));
    ASSERT_EQ(3u, reduced.frames.size());
    EXPECT_EQ(DocumentState::Committed, reduced.state);
    for (int f = 0; f < 3; f++)
        EXPECT_EQ(4 + f, reduced.frames[f].delay);
}

// Two frames of 200 reds and 200 blues: no one palette holds all 400 colours, but each
// frame's own table holds its 200 exactly, so each frame takes its own and loses nothing.
TEST(BestPalette, AFrameTakesItsOwnTableWhereThatServesItBetter)
{
    Document document = TrueColourDocument(20, 10);
    document.frames.push_back(TrueColourFrame(
        20, 10, 5, [](int x, int y) { return static_cast<uint32_t>((x * 10 + y + 50) << 16); }));
    document.frames.push_back(TrueColourFrame(
        20, 10, 5, [](int x, int y) { return static_cast<uint32_t>(x * 10 + y + 50); }));
    for (bool dither : {false, true}) {
        Document reduced;
        BestPaletteSummary summary;
        std::string error;
        ASSERT_TRUE(ReduceToBestPalette(document, dither, reduced, summary, error)) << error;
        EXPECT_EQ(Shown(document), Shown(reduced));
        EXPECT_EQ(256, summary.colours);
        EXPECT_EQ(2, summary.ownTables);
        EXPECT_EQ(2, FramesWithTheirOwnTable(reduced));
    }
}

// Two frames of 512 colours each, a grid of reds 4 apart by greens 32 apart, on blue 0 and on
// blue 255: 1024 colours that one palette serves at best 4 to an entry (4 reds 0, 4, 8, 12
// about 6: (36 + 4 + 4 + 36) / 4 = 20 a pixel), and a frame's own table 2 to an entry (0, 4
// about 2: 4 a pixel; worked by hand). Each frame takes its own table, and comes within twice
// that best.
TEST(BestPalette, AFrameOfManyColoursTakesATableOfItsOwnWhereThatServesItBetter)
{
    Document document = TrueColourDocument(64, 8);
    for (uint32_t blue : {0u, 255u})
        document.frames.push_back(TrueColourFrame(64, 8, 5, [blue](int x, int y) {
            return static_cast<uint32_t>(4 * x << 16 | 32 * y << 8) | blue;
        }));
    Document reduced;
    BestPaletteSummary summary;
    std::string error;
    ASSERT_TRUE(ReduceToBestPalette(document, false, reduced, summary, error)) << error;
    EXPECT_EQ(2, summary.ownTables);
    EXPECT_EQ(2, FramesWithTheirOwnTable(reduced));
    const auto from = Shown(document), shown = Shown(reduced);
    for (size_t f = 0; f < 2; f++)
        EXPECT_LE(SquaredError(from[f], shown[f]) / from[f].size(), 2 * 4.0) << "frame " << f;
}
