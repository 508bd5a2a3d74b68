#include "imaging/blur.h"

#include "diagnostics/process_census.h"
#include "effects/same_bytes.h"
#include "foundation/global_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace
{

TEST(Blur, KernelOfThreeTapsSumsThirdPixelSamples)
{
    std::vector<double> kernel;
    ASSERT_EQ(3, BuildGaussianKernel(0, 1.0, &kernel));
    // Samples at -4/3 .. 4/3 pixels: the outer taps take three each, the centre three.
    const double outer = std::exp(-16.0 / 18) + std::exp(-9.0 / 18) + std::exp(-4.0 / 18);
    const double centre = 2 * std::exp(-1.0 / 18) + 1;
    const double sum = 2 * outer + centre;
    EXPECT_NEAR(outer / sum, kernel[0], 1e-12);
    EXPECT_NEAR(centre / sum, kernel[1], 1e-12);
    EXPECT_DOUBLE_EQ(kernel[0], kernel[2]);
}

TEST(Blur, EvenTapCountsAndNoSpreadStayInsideTheKernel)
{
    std::vector<double> kernel;
    ASSERT_EQ(4, BuildGaussianKernel(4, 1.0, &kernel));
    EXPECT_NEAR(1.0, std::accumulate(kernel.begin(), kernel.end(), 0.0), 1e-12);
    ASSERT_EQ(5, BuildGaussianKernel(5, 0.0, &kernel));
    EXPECT_EQ((std::vector<double>{0, 0, 1, 0, 0}), kernel);
}

TEST(Blur, RowEdgesAndShortRowsAreRenormalised)
{
    const double kernel[3] = {0.25, 0.5, 0.25};
    struct Case {
        std::vector<uint8_t> source; // first channel; the second carries half of it
        std::vector<uint8_t> expected;
    } cases[] = {
        // edges: (0.5 × 0 + 0.25 × 100 + 0.5) / 0.75 = 34; centre: 100.5 and 135.5 truncated
        {{0, 100, 200, 40}, {34, 100, 135, 94}},
        // a row shorter than the kernel
        {{0, 90}, {30, 60}},
        // alone under the centre tap, the +0.5 counts double: (0.5 × 77 + 0.5) / 0.5
        {{77}, {78}},
    };
    for (const Case &c : cases) {
        const int width = static_cast<int>(c.source.size());
        std::vector<uint8_t> row, out(3 * width);
        for (uint8_t v : c.source)
            row.insert(row.end(), {v, static_cast<uint8_t>(v / 2), 0});
        ConvolveRow(kernel, 3, row.data(), out.data(), width);
        for (int i = 0; i < width; i++) {
            EXPECT_EQ(c.expected[i], out[3 * i]) << "pixel " << i << " of " << width;
            EXPECT_NEAR(c.expected[i] / 2.0, out[3 * i + 1], 1.0) << "channels stay apart";
        }
    }
}

TEST(Blur, UniformImagesStayUniformUnderBothBlurs)
{
    const int colour = 200 | (100 << 8) | (37 << 16);
    struct Case {
        int width, height, radius, sigma;
    } cases[] = {
        {12, 9, 20, 10},    // 5 taps: edges and centre
        {7, 5, 100, 15},    // 21 taps: every row and column shorter than the kernel
        {100, 81, 400, 60}, // 81 taps
    };
    for (const Case &c : cases) {
        GlobalBlock image(CreatePackedImage(c.width, c.height, nullptr, 24));
        {
            GlobalLockGuard<PackedImage> pixels(image.get());
            for (int y = 0; y < c.height; y++)
                for (int x = 0; x < c.width; x++)
                    SetImagePixel(pixels.get(), x, y, colour);
        }
        GlobalBlock blurred(BlurImage(image.get(), c.radius, c.sigma));
        ASSERT_TRUE(blurred);
        GlobalLockGuard<PackedImage> copy(blurred.get());
        GlobalLockGuard<PackedImage> inPlace(image.get());
        ASSERT_EQ(1, BlurImageInPlace(inPlace.get(), c.radius, c.sigma));
        for (int y = 0; y < c.height; y++) {
            for (int x = 0; x < c.width; x++) {
                ASSERT_EQ(colour, GetImagePixel(copy.get(), x, y)) << c.radius << " " << x;
                ASSERT_EQ(colour, GetImagePixel(inPlace.get(), x, y)) << c.radius << " " << x;
            }
        }
    }
}

TEST(Blur, WhiteSurvivesAHeavilyRenormalisedEdge)
{
    // One pixel under a wide kernel: only the centre tap weighs, and the +0.5 divided by its
    // small weight must not wrap 255 round to black.
    GlobalBlock image(CreatePackedImage(1, 1, nullptr, 24));
    GlobalLockGuard<PackedImage> pixels(image.get());
    SetImagePixel(pixels.get(), 0, 0, 0xFFFFFF);
    ASSERT_EQ(1, BlurImageInPlace(pixels.get(), 100, 15));
    EXPECT_EQ(0xFFFFFF, GetImagePixel(pixels.get(), 0, 0));
}

TEST(Blur, SpreadsAPointAndLeavesTheInputAndNoBlock)
{
    GlobalBlock image(CreatePackedImage(9, 9, nullptr, 24));
    {
        GlobalLockGuard<PackedImage> pixels(image.get());
        SetImagePixel(pixels.get(), 4, 4, 0xFFFFFF);
    }
    HeapCensus census;
    HGLOBAL blurred = BlurImage(image.get(), 20, 10);
    ASSERT_NE(nullptr, blurred);
    {
        GlobalLockGuard<PackedImage> input(image.get());
        GlobalLockGuard<PackedImage> output(blurred);
        EXPECT_EQ(0xFFFFFF, GetImagePixel(input.get(), 4, 4));
        EXPECT_EQ(0, GetImagePixel(input.get(), 3, 4));
        const int centre = GetImagePixel(output.get(), 4, 4) & 0xFF;
        const int beside = GetImagePixel(output.get(), 3, 4) & 0xFF;
        EXPECT_LT(centre, 255);
        EXPECT_GT(beside, 0);
        EXPECT_LT(beside, centre);
        EXPECT_EQ(GetImagePixel(output.get(), 3, 4), GetImagePixel(output.get(), 4, 5));
    }
    GlobalFree(blurred);
    EXPECT_EQ(0, census.Leaked());
}

// The convolution exactly as the rule reads, pixel by pixel and channel by channel, with the
// weight of the taps summed for every pixel: what the blur was before it skipped the work
// that cannot change a byte.
void PlainConvolveRow(const double *kernel, int taps, const uint8_t *source, uint8_t *target,
                      int width)
{
    const int half = taps / 2;
    for (int i = 0; i < width; i++) {
        const bool whole = width >= taps && i >= half && i < width - half;
        const int first = i >= half ? 0 : half - i;
        const int last = std::min(width - 1 - i + half, taps - 1);
        for (int c = 0; c < 3; c++) {
            double sum = 0, weight = 0;
            for (int j = first; j <= last; j++) {
                sum += kernel[j] * source[3 * (i - half + j) + c];
                weight += kernel[j];
            }
            const double value = whole ? sum + 0.5 : (sum + 0.5) / weight;
            target[3 * i + c] = static_cast<uint8_t>(value >= 255 ? 255 : static_cast<int>(value));
        }
    }
}

// Rows, then columns gathered top-down, as the rule has the passes.
void PlainBlur(PackedImage *image, int radius, int sigma)
{
    std::vector<double> kernel;
    const int taps = BuildGaussianKernel(static_cast<int>(std::ceil(radius * 0.1) * 2 + 1),
                                         sigma * 0.1, &kernel);
    const int width = image->biWidth, height = image->biHeight;
    std::vector<uint8_t> row(3 * width);
    for (int y = 0; y < height; y++) {
        std::memcpy(row.data(), ImageRow(image, y), row.size());
        PlainConvolveRow(kernel.data(), taps, row.data(), ImageRow(image, y), width);
    }
    std::vector<uint8_t> column(3 * height), blurred(3 * height);
    for (int x = 0; x < width; x++) {
        for (int y = 0; y < height; y++)
            std::memcpy(&column[3 * y], ImageRow(image, y) + 3 * x, 3);
        PlainConvolveRow(kernel.data(), taps, column.data(), blurred.data(), height);
        for (int y = 0; y < height; y++)
            std::memcpy(ImageRow(image, y) + 3 * x, &blurred[3 * y], 3);
    }
}

// Pictures a glow blurs: noise, flat blocks with noisy edges, white on black, thin lines on a
// flat ground, from a fixed seed.
void PaintTestPicture(PackedImage *image, int kind, uint32_t seed)
{
    uint32_t state = seed;
    auto next = [&state] { return state = state * 1664525u + 1013904223u, state >> 8; };
    for (int y = 0; y < image->biHeight; y++)
        for (int x = 0; x < image->biWidth; x++) {
            int colour;
            switch (kind) {
            case 0:
                colour = static_cast<int>(next() & 0xFFFFFF);
                break;
            case 1:
                colour = (x / 7 + y / 5) % 3 == 0 ? static_cast<int>(next() & 0xFFFFFF)
                                                  : 0x204080 * ((x / 7 + y / 5) % 2);
                break;
            case 2:
                colour = next() % 5 == 0 ? 0xFFFFFF : 0;
                break;
            default:
                colour = (x % 17 == 3 || y % 13 == 5) ? 0x57FD36 : 0x4C4C4C;
                break;
            }
            SetImagePixel(image, x, y, colour);
        }
}

// The blur against the plain rule on pictures of every kind and size, rows and columns longer
// and shorter than the kernel, for the glows' kernels; both entry points.
TEST(Blur, GivesTheBytesOfThePlainConvolution)
{
    struct Kernel {
        int radius, sigma;
    } kernels[] = {{100, 15}, {100, 66}, {200, 125}, {400, 60}, {20, 10}};
    const SIZE sizes[] = {{1, 1}, {5, 30}, {23, 19}, {64, 48}, {97, 9}};
    for (const Kernel &k : kernels)
        for (const SIZE &size : sizes)
            for (int kind = 0; kind < 4; kind++) {
                SCOPED_TRACE(testing::Message() << k.radius << "/" << k.sigma << " " << size.cx
                                                << "x" << size.cy << " kind " << kind);
                GlobalBlock image(CreatePackedImage(size.cx, size.cy, nullptr, 24));
                GlobalBlock plain(CreatePackedImage(size.cx, size.cy, nullptr, 24));
                GlobalLockGuard<PackedImage> pixels(image.get()), expected(plain.get());
                PaintTestPicture(pixels.get(), kind, 7 + kind);
                PaintTestPicture(expected.get(), kind, 7 + kind);
                PlainBlur(expected.get(), k.radius, k.sigma);
                const GlobalBlock blurred(BlurImage(image.get(), k.radius, k.sigma));
                ASSERT_TRUE(blurred);
                EXPECT_TRUE(SameBytes(blurred.get(), plain.get()));
                ASSERT_EQ(1, BlurImageInPlace(pixels.get(), k.radius, k.sigma));
                EXPECT_TRUE(SameBytes(image.get(), plain.get()));
            }
}

} // namespace
