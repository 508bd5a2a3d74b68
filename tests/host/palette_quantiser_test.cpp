#include "host/palette_quantiser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

namespace
{

uint32_t Rgb(int r, int g, int b)
{
    return static_cast<uint32_t>(r << 16 | g << 8 | b);
}

std::map<uint32_t, uint32_t> Counts(const ColourHistogram &histogram)
{
    std::map<uint32_t, uint32_t> counts;
    histogram.ForEach([&](uint32_t colour, uint32_t count) { counts[colour] += count; });
    return counts;
}

// The squared error of mapping every counted pixel to its nearest entry, by brute force.
double BruteForceError(const std::vector<uint32_t> &pixels, const ColourList &palette)
{
    double error = 0;
    for (uint32_t pixel : pixels) {
        int best = 1 << 30;
        for (uint32_t entry : palette) {
            const int dr = int(entry >> 16) - int(pixel >> 16 & 255);
            const int dg = int(entry >> 8 & 255) - int(pixel >> 8 & 255);
            const int db = int(entry & 255) - int(pixel & 255);
            best = std::min(best, dr * dr + dg * dg + db * db);
        }
        error += best;
    }
    return error;
}

// A 64 x 64 picture whose red and green rise by 4 a pixel: 4096 colours spread evenly.
std::vector<uint32_t> Gradient()
{
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++)
            pixels.push_back(Rgb(4 * x, 4 * y, 128));
    return pixels;
}

} // namespace

// Black counts like any colour, runs are counted by their length, the alpha byte is ignored,
// and the table grows past its first size without losing a count.
TEST(ColourHistogram, CountsEveryDistinctColour)
{
    ColourHistogram histogram;
    const std::vector<uint32_t> pixels = {0, 0, 0, 0xFF000000, Rgb(1, 2, 3), 0, Rgb(1, 2, 3)};
    histogram.Add(pixels.data(), pixels.size());
    EXPECT_EQ((std::map<uint32_t, uint32_t>{{0, 5}, {Rgb(1, 2, 3), 2}}), Counts(histogram));

    std::vector<uint32_t> many;
    for (uint32_t c = 0; c < 5000; c++)
        many.push_back(c * 3001 & 0xFFFFFF);
    histogram.Clear();
    histogram.Add(many.data(), many.size());
    histogram.Add(many.data(), 10);
    EXPECT_EQ(5000u, histogram.Size());
    const auto counts = Counts(histogram);
    EXPECT_EQ(2u, counts.at(many[3]));
    EXPECT_EQ(1u, counts.at(many[4999]));
}

// Pictures of no more colours than asked for keep them exactly; more are reduced to at most
// that many.
TEST(QuantisePalette, FewColoursExactlyElseAtMostTheCount)
{
    ColourHistogram histogram;
    const std::vector<uint32_t> pixels = {Rgb(255, 0, 0), Rgb(0, 0, 0), Rgb(0, 0, 255),
                                          Rgb(255, 0, 0)};
    histogram.Add(pixels.data(), pixels.size());
    EXPECT_EQ((ColourList{Rgb(0, 0, 0), Rgb(0, 0, 255), Rgb(255, 0, 0)}),
              QuantisePalette(histogram, 3));
    EXPECT_EQ(2u, QuantisePalette(histogram, 2).size());
    EXPECT_EQ(1u, QuantisePalette(histogram, 1).size());
    EXPECT_TRUE(QuantisePalette(ColourHistogram(), 256).empty());
}

// Four tight groups far apart, four entries: each entry is its group's pixel-weighted mean,
// rounded (worked by hand: (10 × 3 + 14) / 4 = 11, (200 × 1 + 203 × 3) / 4 = 202.25).
TEST(QuantisePalette, EachEntryIsTheMeanOfItsGroup)
{
    const std::vector<uint32_t> pixels = {
        Rgb(10, 10, 10),   Rgb(10, 10, 10),  Rgb(10, 10, 10),  Rgb(14, 10, 10),
        Rgb(200, 20, 20),  Rgb(203, 20, 20), Rgb(203, 20, 20), Rgb(203, 20, 20),
        Rgb(20, 200, 20),  Rgb(20, 201, 20), Rgb(20, 50, 200), Rgb(20, 50, 203)};
    ColourHistogram histogram;
    histogram.Add(pixels.data(), pixels.size());
    ColourList palette = QuantisePalette(histogram, 4);
    std::sort(palette.begin(), palette.end());
    EXPECT_EQ((ColourList{Rgb(11, 10, 10), Rgb(20, 50, 202), Rgb(20, 201, 20), Rgb(202, 20, 20)}),
              palette);
}

// 4096 evenly spread colours into 256: a 16 x 16 grid of cells, each serving 4 x 4 colours
// 0, 4, 8, 12 apart from its mean 6, errs (36 + 4 + 4 + 36) / 4 = 20 a channel, 40 a pixel
// (worked by hand). The palette must come that close.
TEST(QuantisePalette, NearTheBestGridOnAnEvenGradient)
{
    const std::vector<uint32_t> pixels = Gradient();
    ColourHistogram histogram;
    histogram.Add(pixels.data(), pixels.size());
    const ColourList palette = QuantisePalette(histogram, 256);
    EXPECT_LE(palette.size(), 256u);
    EXPECT_LE(BruteForceError(pixels, palette), 40.0 * pixels.size() * 1.1);
}

// On scattered colours Wu's cuts of the coarse cube are not the best: the k-means passes
// lower the error, report it truly, and spend no pass once it stops falling.
TEST(RefinePalette, LowersTheErrorOfWusCuts)
{
    std::mt19937 random(3);
    std::vector<uint32_t> pixels;
    for (int i = 0; i < 4000; i++)
        pixels.push_back(random() & 0xFFFFFF);
    ColourHistogram histogram;
    histogram.Add(pixels.data(), pixels.size());
    ColourList palette = WuPalette(histogram, 64);
    const double wu = BruteForceError(pixels, palette);
    const double refined = RefinePalette(histogram, palette, 8);
    EXPECT_LT(refined, wu);
    EXPECT_DOUBLE_EQ(refined, BruteForceError(pixels, palette));
    ColourList again = palette;
    EXPECT_LE(RefinePalette(histogram, again, 8), refined);
}

// The finder agrees with a search of every entry, the lowest index winning ties, on random
// palettes with repeated entries and on colours at the cube's edges.
TEST(NearestColour, AgreesWithASearchOfEveryEntry)
{
    std::mt19937 random(7);
    for (int size : {1, 2, 17, 256}) {
        ColourList palette;
        for (int i = 0; i < size; i++)
            palette.push_back(i % 5 == 4 ? palette[i / 2] : random() & 0xFFFFFF);
        const NearestColour nearest(palette);
        for (int n = 0; n < 3000; n++) {
            const uint32_t colour = n < 8 ? Rgb(n & 1 ? 255 : 0, n & 2 ? 255 : 0, n & 4 ? 255 : 0)
                                          : random() & 0xFFFFFF;
            int best = 0, bestDistance = 1 << 30;
            for (int i = 0; i < size; i++) {
                const int dr = int(palette[i] >> 16) - int(colour >> 16);
                const int dg = int(palette[i] >> 8 & 255) - int(colour >> 8 & 255);
                const int db = int(palette[i] & 255) - int(colour & 255);
                if (dr * dr + dg * dg + db * db < bestDistance) {
                    bestDistance = dr * dr + dg * dg + db * db;
                    best = i;
                }
            }
            ASSERT_EQ(best, nearest.Find(colour)) << size << " entries, colour " << colour;
        }
    }
}

// Colours that are in the palette come out exactly with or without error diffusion; the
// error returned is the squared difference of what is shown (worked: (10 - 8)² = 4).
TEST(RemapPicture, ExactColoursStayAndTheErrorIsMeasured)
{
    const ColourList palette = {Rgb(0, 0, 0), Rgb(8, 0, 0), Rgb(90, 160, 250)};
    const NearestColour nearest(palette);
    const std::vector<uint32_t> exact = {Rgb(90, 160, 250), Rgb(0, 0, 0), Rgb(8, 0, 0),
                                         Rgb(8, 0, 0),      Rgb(0, 0, 0), Rgb(90, 160, 250)};
    for (bool dither : {false, true}) {
        std::vector<uint8_t> indices(exact.size());
        EXPECT_EQ(0.0, RemapPicture(exact.data(), 3, 2, nearest, dither, indices.data()));
        EXPECT_EQ((std::vector<uint8_t>{2, 0, 1, 1, 0, 2}), indices);
    }
    const std::vector<uint32_t> near = {Rgb(10, 0, 0)};
    uint8_t index = 9;
    EXPECT_EQ(4.0, RemapPicture(near.data(), 1, 1, nearest, false, &index));
    EXPECT_EQ(1, index);
}

// Error diffusion keeps a flat area's mean colour between two entries: mid grey in black
// and white comes out about half white, where the nearest entry alone makes it all one.
TEST(RemapPicture, DitheringKeepsTheMeanOfAFlatArea)
{
    const NearestColour nearest(ColourList{Rgb(0, 0, 0), Rgb(255, 255, 255)});
    const std::vector<uint32_t> grey(32 * 32, Rgb(64, 64, 64));
    std::vector<uint8_t> indices(grey.size());
    RemapPicture(grey.data(), 32, 32, nearest, true, indices.data());
    const double white = std::count(indices.begin(), indices.end(), 1);
    EXPECT_NEAR(64.0 / 255.0, white / indices.size(), 0.02);
    RemapPicture(grey.data(), 32, 32, nearest, false, indices.data());
    EXPECT_EQ(0, std::count(indices.begin(), indices.end(), 1));
}
