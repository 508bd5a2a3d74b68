#include "imaging/blur.h"

#include "foundation/global_block.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include <emmintrin.h>

// Each output channel is the same sum, in the same order of taps, as the plain convolution
// of a row: tap j after tap j - 1, each channel on its own. What is saved is work that cannot
// change a byte: the taps are walked once for the three channels, the weight of the taps
// inside the row is summed only where the row ends cut the kernel (once per kernel, not per
// pixel), and a window whose pixels are all one colour gives that colour (the whole kernel's
// weights sum to 1 within a few units in the last place, far from the +0.5 that rounds).
namespace
{

constexpr int kChannels = 3;

uint8_t RoundedChannel(double value)
{
    // A tap sum can only overshoot 255 through the +0.5 of a heavily renormalised edge.
    return static_cast<uint8_t>(value >= 255 ? 255 : static_cast<int>(value));
}

int KernelTaps(int radius)
{
    return static_cast<int>(std::ceil(radius * 0.1) * 2 + 1);
}

// The weight of taps first..last, added from the first up as the plain convolution adds it.
double TapWeight(const double *kernel, int first, int last)
{
    double weight = 0;
    for (int j = first; j <= last; j++)
        weight += kernel[j];
    return weight;
}

// A kernel with the weights of its cut windows: where the row's start cuts it (taps from
// `first` to the end) and where its end cuts it (taps from 0 to `last`).
struct Kernel {
    std::vector<double> weights;
    int taps = 0, half = 0;
    std::vector<double> fromTap, toTap;

    bool Make(const double *kernel, int n)
    {
        try {
            weights.assign(kernel, kernel + n);
            fromTap.resize(n);
            toTap.resize(n);
        } catch (const std::bad_alloc &) {
            return false;
        }
        taps = n;
        half = n / 2;
        for (int j = 0; j < n; j++) {
            fromTap[j] = TapWeight(kernel, j, n - 1);
            toTap[j] = TapWeight(kernel, 0, j);
        }
        return true;
    }
};

// One output pixel from the taps first..last over the pixels `step` bytes apart from `pixel`
// (the one under tap first); renormalised by `weight` unless it is 0 (the whole kernel).
void ConvolvePixel(const double *kernel, int first, int last, const uint8_t *pixel, ptrdiff_t step,
                   double weight, uint8_t *target)
{
    double red = 0, green = 0, blue = 0;
    for (int j = first; j <= last; j++, pixel += step) {
        red += kernel[j] * pixel[0];
        green += kernel[j] * pixel[1];
        blue += kernel[j] * pixel[2];
    }
    if (weight != 0) {
        target[0] = RoundedChannel((red + 0.5) / weight);
        target[1] = RoundedChannel((green + 0.5) / weight);
        target[2] = RoundedChannel((blue + 0.5) / weight);
    } else {
        target[0] = RoundedChannel(red + 0.5);
        target[1] = RoundedChannel(green + 0.5);
        target[2] = RoundedChannel(blue + 0.5);
    }
}

bool SamePixel(const uint8_t *a, const uint8_t *b)
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// The taps of pixel i of a line of `length` that fall inside it, and their weight (0 for the
// whole kernel, which is not renormalised).
struct Window {
    int first, last;
    double weight;
};

Window LineWindow(const Kernel &k, int i, int length)
{
    const int first = i >= k.half ? 0 : k.half - i;
    const int last = length - 1 - i + k.half < k.taps - 1 ? length - 1 - i + k.half : k.taps - 1;
    if (length >= k.taps) {
        if (first > 0)
            return {first, last, k.fromTap[first]};
        if (last < k.taps - 1)
            return {first, last, k.toTap[last]};
        return {first, last, 0};
    }
    return {first, last, TapWeight(k.weights.data(), first, last)};
}

// acc[m] = the sum over taps j from first to last of kernel[j] × lines[j][m], for m < n: the
// taps added in order, two values at a time in SSE2 packed doubles (each lane multiplies and
// adds as the plain sum does) and the odd one on its own.
void AccumulateTaps(const double *kernel, int first, int last, const double *const *lines, int n,
                    double *acc)
{
    const int pairs = n & ~1;
    {
        const __m128d weight = _mm_set1_pd(kernel[first]);
        const double *line = lines[first];
        for (int m = 0; m < pairs; m += 2)
            _mm_storeu_pd(acc + m, _mm_mul_pd(weight, _mm_loadu_pd(line + m)));
        if (pairs < n)
            acc[pairs] = kernel[first] * line[pairs]; // 0 + x, exactly
    }
    for (int j = first + 1; j <= last; j++) {
        const __m128d weight = _mm_set1_pd(kernel[j]);
        const double *line = lines[j];
        for (int m = 0; m < pairs; m += 2)
            _mm_storeu_pd(acc + m, _mm_add_pd(_mm_loadu_pd(acc + m),
                                              _mm_mul_pd(weight, _mm_loadu_pd(line + m))));
        if (pairs < n)
            acc[pairs] += kernel[j] * line[pairs];
    }
}

// The sums of a span as bytes, divided by their taps' weight unless it is 0 (the whole kernel).
void RoundSpan(const double *acc, int n, double weight, uint8_t *target)
{
    if (weight != 0)
        for (int m = 0; m < n; m++)
            target[m] = RoundedChannel((acc[m] + 0.5) / weight);
    else
        for (int m = 0; m < n; m++)
            target[m] = RoundedChannel(acc[m] + 0.5);
}

// Working rows of one blur, reused from line to line.
struct BlurScratch {
    std::vector<int> same;
    std::vector<double> line, acc;
    std::vector<const double *> taps, offsets;
};

// One row of width pixels. Where the kernel lies wholly inside the row, runs of pixels whose
// windows are not one colour are convolved together; the row's ends, and rows shorter than
// the kernel, pixel by pixel.
void ConvolveLine(const Kernel &k, const uint8_t *source, int width, uint8_t *target,
                  BlurScratch &scratch)
{
    std::vector<int> &same = scratch.same; // the first pixel after i that differs from it
    same.resize(width);
    if (width > 0)
        same[width - 1] = width;
    for (int i = width - 2; i >= 0; i--)
        same[i] =
            SamePixel(source + kChannels * i, source + kChannels * (i + 1)) ? same[i + 1] : i + 1;
    const int whole = width >= k.taps ? width - k.half : 0; // pixels from half up to here
    for (int i = 0; i < width; i++) {
        if (i == k.half && i < whole)
            i = whole; // the middle is done below
        const Window w = LineWindow(k, i, width);
        ConvolvePixel(k.weights.data(), w.first, w.last,
                      source + kChannels * (i - k.half + w.first), kChannels, w.weight,
                      target + kChannels * i);
    }
    if (whole <= k.half)
        return;
    scratch.line.assign(source, source + kChannels * width);
    scratch.acc.resize(kChannels * width);
    scratch.taps.resize(k.taps);
    for (int a = k.half; a < whole;) {
        // A run of pixels with one colour in their windows, copied; then one without.
        int b = a;
        while (b < whole && same[b - k.half] > b + k.half)
            b++;
        std::memcpy(target + kChannels * a, source + kChannels * a, kChannels * (b - a));
        a = b;
        while (b < whole && same[b - k.half] <= b + k.half)
            b++;
        if (b == a)
            continue;
        for (int j = 0; j < k.taps; j++)
            scratch.taps[j] = &scratch.line[kChannels * (a - k.half + j)];
        const int n = kChannels * (b - a);
        AccumulateTaps(k.weights.data(), 0, k.taps - 1, scratch.taps.data(), n, scratch.acc.data());
        RoundSpan(scratch.acc.data(), n, 0, target + kChannels * a);
        a = b;
    }
}

// The vertical pass, row by row from the horizontally blurred rows: output row y takes the
// rows y - half .. y + half under the kernel, as numbers in a ring of the last taps rows. A
// column whose window is one colour keeps it; `runStart[x]` is the first row of the run of
// equal pixels that ends at the window's last row.
void ConvolveColumns(const Kernel &k, const std::vector<uint8_t> &rows, int width, int height,
                     PackedImage *image, BlurScratch &scratch)
{
    const ptrdiff_t stride = static_cast<ptrdiff_t>(kChannels) * width;
    std::vector<int> runStart(width, 0);
    auto extendRuns = [&](int row) {
        if (row <= 0 || row >= height)
            return;
        const uint8_t *now = &rows[row * stride], *before = now - stride;
        for (int x = 0; x < width; x++)
            if (!SamePixel(now + kChannels * x, before + kChannels * x))
                runStart[x] = row;
    };
    std::vector<double> ring(static_cast<size_t>(k.taps) * stride);
    int converted = 0; // rows held as numbers so far
    auto ringRow = [&](int row) { return &ring[(row % k.taps) * stride]; };
    scratch.acc.resize(stride);
    scratch.taps.resize(k.taps);
    scratch.offsets.resize(k.taps);

    for (int row = 1; row < k.half && row < height; row++)
        extendRuns(row);
    for (int y = 0; y < height; y++) {
        extendRuns(y + k.half);
        const Window w = LineWindow(k, y, height);
        const int start = y - k.half + w.first, end = y - k.half + w.last;
        for (; converted <= end; converted++)
            std::copy(&rows[converted * stride], &rows[converted * stride] + stride,
                      ringRow(converted));
        for (int j = w.first; j <= w.last; j++)
            scratch.taps[j] = ringRow(start + j - w.first);
        uint8_t *target = ImageRow(image, y);
        for (int a = 0; a < width;) {
            int b = a;
            while (w.weight == 0 && b < width && runStart[b] <= y - k.half)
                b++;
            std::memcpy(target + kChannels * a, &rows[y * stride + kChannels * a],
                        kChannels * (b - a));
            a = b;
            while (b < width && !(w.weight == 0 && runStart[b] <= y - k.half))
                b++;
            if (b == a)
                continue;
            for (int j = w.first; j <= w.last; j++)
                scratch.offsets[j] = scratch.taps[j] + kChannels * a;
            const int n = kChannels * (b - a);
            AccumulateTaps(k.weights.data(), w.first, w.last, scratch.offsets.data(), n,
                           scratch.acc.data());
            RoundSpan(scratch.acc.data(), n, w.weight, target + kChannels * a);
            a = b;
        }
    }
}

// Both passes over a 24-bit image: every row into a working copy, then the columns of the
// copy back into the image.
bool BlurPasses(PackedImage *image, const Kernel &k)
{
    const int width = image->biWidth;
    const int height = image->biHeight;
    try {
        const size_t stride = static_cast<size_t>(kChannels) * width;
        std::vector<uint8_t> rows(stride * height);
        BlurScratch scratch;
        for (int y = 0; y < height; y++)
            ConvolveLine(k, ImageRow(image, y), width, &rows[y * stride], scratch);
        ConvolveColumns(k, rows, width, height, image, scratch);
    } catch (const std::bad_alloc &) {
        return false;
    }
    return true;
}

bool MakeKernel(int radius, int sigma, Kernel *kernel)
{
    std::vector<double> weights;
    const int taps = BuildGaussianKernel(KernelTaps(radius), sigma * 0.1, &weights);
    return taps > 0 && kernel->Make(weights.data(), taps);
}

} // namespace

int BuildGaussianKernel(int taps, double sigma, std::vector<double> *kernel)
{
    const int n = taps <= 0 ? 3 : taps;
    try {
        kernel->assign(n, 0.0);
    } catch (const std::bad_alloc &) {
        return 0;
    }
    const int half = 3 * n / 2;
    for (int i = -half; i <= half; i++) {
        const int tap = (half + i) / 3;
        if (tap >= n)
            continue; // an even tap count has one sample more than its taps
        // Without spread only the centre sample counts.
        const double sample =
            sigma > 0 ? std::exp(-static_cast<double>(i) * i / (18 * sigma * sigma)) : i == 0;
        (*kernel)[tap] += sample;
    }
    double sum = 0;
    for (double weight : *kernel)
        sum += weight;
    for (double &weight : *kernel)
        weight /= sum;
    return n;
}

void ConvolveRow(const double *kernel, int taps, const uint8_t *source, uint8_t *target, int width)
{
    Kernel k;
    BlurScratch scratch;
    if (k.Make(kernel, taps))
        ConvolveLine(k, source, width, target, scratch);
}

HGLOBAL BlurImage(HGLOBAL handle, int radius, int sigma)
{
    GlobalLockGuard<PackedImage> source(handle);
    Kernel kernel;
    if (!source || source->biBitCount != 24 || !MakeKernel(radius, sigma, &kernel))
        return nullptr;
    GlobalBlock result(CreatePackedImage(source->biWidth, source->biHeight, nullptr, 24));
    GlobalLockGuard<PackedImage> target(result.get());
    if (!target)
        return nullptr;
    // The rows' padding too, as a copy of the image would have it.
    std::memcpy(ImagePixels(target.get()), ImagePixels(source.get()), source->biSizeImage);
    if (!BlurPasses(target.get(), kernel))
        return nullptr;
    return result.release();
}

int BlurImageInPlace(PackedImage *image, int radius, int sigma)
{
    Kernel kernel;
    if (image->biBitCount != 24 || !MakeKernel(radius, sigma, &kernel))
        return 0;
    return BlurPasses(image, kernel) ? 1 : 0;
}
