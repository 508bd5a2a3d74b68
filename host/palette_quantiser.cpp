#include "host/palette_quantiser.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

int Red(uint32_t colour) { return colour >> 16 & 255; }
int Green(uint32_t colour) { return colour >> 8 & 255; }
int Blue(uint32_t colour) { return colour & 255; }

uint32_t Pack(int red, int green, int blue)
{
    return static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 |
           static_cast<uint32_t>(blue);
}

int Distance(uint32_t colour, int red, int green, int blue)
{
    const int dr = Red(colour) - red, dg = Green(colour) - green, db = Blue(colour) - blue;
    return dr * dr + dg * dg + db * db;
}

// Wu's statistics live on a cube of 32 cells a channel (the top five bits), each moment held
// cumulatively from the cube's low corner, with a zero plane in front of every axis.
constexpr int kCells = 32;
constexpr int kSide = kCells + 1;

size_t At(int r, int g, int b)
{
    return (static_cast<size_t>(r) * kSide + g) * kSide + b;
}

enum Axis { kRed, kGreen, kBlue };

// A box of cells: low bounds exclusive, high bounds inclusive.
struct Box {
    int r0, r1, g0, g1, b0, b1;
    int Cells() const { return (r1 - r0) * (g1 - g0) * (b1 - b0); }
};

struct Moments {
    std::vector<double> weight, red, green, blue, squares;

    explicit Moments(const ColourHistogram &histogram)
        : weight(kSide * kSide * kSide), red(weight.size()), green(weight.size()),
          blue(weight.size()), squares(weight.size())
    {
        histogram.ForEach([this](uint32_t colour, uint32_t count) {
            const size_t at = At((Red(colour) >> 3) + 1, (Green(colour) >> 3) + 1,
                                 (Blue(colour) >> 3) + 1);
            const double n = count;
            weight[at] += n;
            red[at] += n * Red(colour);
            green[at] += n * Green(colour);
            blue[at] += n * Blue(colour);
            squares[at] += n * (Red(colour) * Red(colour) + Green(colour) * Green(colour) +
                                Blue(colour) * Blue(colour));
        });
        for (std::vector<double> *moment : {&weight, &red, &green, &blue, &squares})
            Accumulate(*moment);
    }

    // Every cell becomes the sum of all cells at or below it on the three axes.
    static void Accumulate(std::vector<double> &m)
    {
        for (int r = 1; r < kSide; r++) {
            double area[kSide] = {};
            for (int g = 1; g < kSide; g++) {
                double line = 0;
                for (int b = 1; b < kSide; b++) {
                    line += m[At(r, g, b)];
                    area[b] += line;
                    m[At(r, g, b)] = m[At(r - 1, g, b)] + area[b];
                }
            }
        }
    }
};

double Volume(const Box &box, const std::vector<double> &m)
{
    return m[At(box.r1, box.g1, box.b1)] - m[At(box.r1, box.g1, box.b0)] -
           m[At(box.r1, box.g0, box.b1)] + m[At(box.r1, box.g0, box.b0)] -
           m[At(box.r0, box.g1, box.b1)] + m[At(box.r0, box.g1, box.b0)] +
           m[At(box.r0, box.g0, box.b1)] - m[At(box.r0, box.g0, box.b0)];
}

// The part of a box's sum that does not move with its upper bound on the axis.
double Bottom(const Box &box, Axis axis, const std::vector<double> &m)
{
    switch (axis) {
    case kRed:
        return -m[At(box.r0, box.g1, box.b1)] + m[At(box.r0, box.g1, box.b0)] +
               m[At(box.r0, box.g0, box.b1)] - m[At(box.r0, box.g0, box.b0)];
    case kGreen:
        return -m[At(box.r1, box.g0, box.b1)] + m[At(box.r1, box.g0, box.b0)] +
               m[At(box.r0, box.g0, box.b1)] - m[At(box.r0, box.g0, box.b0)];
    default:
        return -m[At(box.r1, box.g1, box.b0)] + m[At(box.r1, box.g0, box.b0)] +
               m[At(box.r0, box.g1, box.b0)] - m[At(box.r0, box.g0, box.b0)];
    }
}

// The rest of the sum of the part of a box below `position` on the axis.
double Top(const Box &box, Axis axis, int position, const std::vector<double> &m)
{
    switch (axis) {
    case kRed:
        return m[At(position, box.g1, box.b1)] - m[At(position, box.g1, box.b0)] -
               m[At(position, box.g0, box.b1)] + m[At(position, box.g0, box.b0)];
    case kGreen:
        return m[At(box.r1, position, box.b1)] - m[At(box.r1, position, box.b0)] -
               m[At(box.r0, position, box.b1)] + m[At(box.r0, position, box.b0)];
    default:
        return m[At(box.r1, box.g1, position)] - m[At(box.r1, box.g0, position)] -
               m[At(box.r0, box.g1, position)] + m[At(box.r0, box.g0, position)];
    }
}

// The pixels' squared distance from their box's mean: what cutting the box may lower.
double Variance(const Box &box, const Moments &m)
{
    const double r = Volume(box, m.red), g = Volume(box, m.green), b = Volume(box, m.blue);
    const double w = Volume(box, m.weight);
    return w > 0 ? Volume(box, m.squares) - (r * r + g * g + b * b) / w : 0;
}

// The cut of the box on the axis that leaves its two parts' means furthest apart, measured
// as the sum over both parts of |sum|² / weight; cut is -1 when no cut leaves both non-empty.
double BestCut(const Box &box, Axis axis, const Moments &m, int &cut)
{
    const double wholeR = Volume(box, m.red), wholeG = Volume(box, m.green);
    const double wholeB = Volume(box, m.blue), wholeW = Volume(box, m.weight);
    const double baseR = Bottom(box, axis, m.red), baseG = Bottom(box, axis, m.green);
    const double baseB = Bottom(box, axis, m.blue), baseW = Bottom(box, axis, m.weight);
    const int first = (axis == kRed ? box.r0 : axis == kGreen ? box.g0 : box.b0) + 1;
    const int last = axis == kRed ? box.r1 : axis == kGreen ? box.g1 : box.b1;
    double best = 0;
    cut = -1;
    for (int position = first; position < last; position++) {
        const double r = baseR + Top(box, axis, position, m.red);
        const double g = baseG + Top(box, axis, position, m.green);
        const double b = baseB + Top(box, axis, position, m.blue);
        const double w = baseW + Top(box, axis, position, m.weight);
        if (w <= 0 || wholeW - w <= 0)
            continue;
        const double score = (r * r + g * g + b * b) / w +
                             ((wholeR - r) * (wholeR - r) + (wholeG - g) * (wholeG - g) +
                              (wholeB - b) * (wholeB - b)) /
                                 (wholeW - w);
        if (score > best) {
            best = score;
            cut = position;
        }
    }
    return best;
}

// Splits box into itself and other on the best axis; false when it cannot be split.
bool Split(Box &box, Box &other, const Moments &m)
{
    int cuts[3];
    double scores[3];
    for (int axis = kRed; axis <= kBlue; axis++)
        scores[axis] = BestCut(box, static_cast<Axis>(axis), m, cuts[axis]);
    const int axis = static_cast<int>(std::max_element(scores, scores + 3) - scores);
    if (cuts[axis] < 0)
        return false;
    other = box;
    switch (axis) {
    case kRed:
        other.r0 = box.r1 = cuts[axis];
        break;
    case kGreen:
        other.g0 = box.g1 = cuts[axis];
        break;
    default:
        other.b0 = box.b1 = cuts[axis];
        break;
    }
    return true;
}

// The rounded mean of a sum over a weight, as a channel value.
int Mean(double sum, double weight)
{
    return std::min(255, std::max(0, static_cast<int>(std::floor(sum / weight + 0.5))));
}

// The nearest-colour finder's memory of the colours it found, by a hash of the colour.
constexpr int kCacheBits = 12;
constexpr uint32_t kCached = 0x01000000;
constexpr int kLargestSum = 3 * 255;

int Sum(uint32_t colour) { return Red(colour) + Green(colour) + Blue(colour); }

} // namespace

ColourHistogram::ColourHistogram()
{
    Clear();
}

void ColourHistogram::Clear()
{
    keys_.assign(1024, 0);
    counts_.assign(1024, 0);
    size_ = 0;
    shift_ = 22;
}

void ColourHistogram::Count(uint32_t colour, uint32_t count)
{
    const uint32_t key = colour | kUsed;
    const size_t mask = keys_.size() - 1;
    for (size_t slot = (colour * 2654435761u) >> shift_;; slot = (slot + 1) & mask) {
        if (keys_[slot] == key) {
            counts_[slot] += count;
            return;
        }
        if (keys_[slot] == 0) {
            keys_[slot] = key;
            counts_[slot] = count;
            if (++size_ * 2 > keys_.size())
                Grow();
            return;
        }
    }
}

void ColourHistogram::Grow()
{
    std::vector<uint32_t> keys(keys_.size() * 2, 0), counts(keys.size(), 0);
    keys.swap(keys_);
    counts.swap(counts_);
    shift_--;
    size_ = 0;
    for (size_t slot = 0; slot < keys.size(); slot++)
        if (keys[slot])
            Count(keys[slot] & 0xFFFFFF, counts[slot]);
}

void ColourHistogram::Add(const uint32_t *pixels, size_t count)
{
    // Runs of one colour, common in drawn frames, are counted once.
    for (size_t i = 0; i < count;) {
        const uint32_t colour = pixels[i] & 0xFFFFFF;
        size_t run = 1;
        while (i + run < count && (pixels[i + run] & 0xFFFFFF) == colour)
            run++;
        Count(colour, static_cast<uint32_t>(run));
        i += run;
    }
}

void ColourHistogram::Add(const ColourHistogram &other)
{
    other.ForEach([this](uint32_t colour, uint32_t count) { Count(colour, count); });
}

ColourList WuPalette(const ColourHistogram &histogram, int colours)
{
    if (histogram.Size() == 0 || colours < 1)
        return ColourList();
    const Moments m(histogram);
    std::vector<Box> boxes(1, Box{0, kCells, 0, kCells, 0, kCells});
    std::vector<double> variance(1, Variance(boxes[0], m));
    // Always split the box whose pixels are spread the most, while any can be split.
    while (static_cast<int>(boxes.size()) < colours) {
        const size_t next = std::max_element(variance.begin(), variance.end()) - variance.begin();
        if (variance[next] <= 0)
            break;
        Box other;
        if (!Split(boxes[next], other, m)) {
            variance[next] = 0;
            continue;
        }
        boxes.push_back(other);
        variance[next] = boxes[next].Cells() > 1 ? Variance(boxes[next], m) : 0;
        variance.push_back(other.Cells() > 1 ? Variance(other, m) : 0);
    }
    ColourList palette;
    for (const Box &box : boxes) {
        const double w = Volume(box, m.weight);
        if (w > 0)
            palette.push_back(Pack(Mean(Volume(box, m.red), w), Mean(Volume(box, m.green), w),
                                   Mean(Volume(box, m.blue), w)));
    }
    return palette;
}

double RefinePalette(const ColourHistogram &histogram, ColourList &palette, int passes)
{
    std::vector<uint32_t> colours, counts;
    colours.reserve(histogram.Size());
    counts.reserve(histogram.Size());
    histogram.ForEach([&](uint32_t colour, uint32_t count) {
        colours.push_back(colour);
        counts.push_back(count);
    });
    std::vector<double> costs(colours.size());
    double previous = -1;
    double error = 0;
    for (int pass = 0; pass <= passes && !palette.empty(); pass++) {
        const NearestColour nearest(palette);
        std::vector<double> sums(4 * palette.size());
        error = 0;
        for (size_t i = 0; i < colours.size(); i++) {
            const int index = nearest.Find(colours[i]);
            const double n = counts[i];
            double *sum = &sums[4 * index];
            sum[0] += n * Red(colours[i]);
            sum[1] += n * Green(colours[i]);
            sum[2] += n * Blue(colours[i]);
            sum[3] += n;
            costs[i] = n * Distance(palette[index], Red(colours[i]), Green(colours[i]),
                                    Blue(colours[i]));
            error += costs[i];
        }
        // The last pass only measures the palette it was given.
        if (pass == passes || (previous >= 0 && previous - error <= previous * 1e-3))
            break;
        previous = error;
        std::vector<size_t> worst; // of the colours, most costly first, for the idle entries
        for (size_t entry = 0; entry < palette.size(); entry++) {
            const double *sum = &sums[4 * entry];
            if (sum[3] > 0) {
                palette[entry] =
                    Pack(Mean(sum[0], sum[3]), Mean(sum[1], sum[3]), Mean(sum[2], sum[3]));
                continue;
            }
            if (worst.empty()) {
                worst.resize(colours.size());
                for (size_t i = 0; i < worst.size(); i++)
                    worst[i] = i;
                const size_t take = std::min(worst.size(), palette.size());
                std::partial_sort(worst.begin(), worst.begin() + take, worst.end(),
                                  [&](size_t a, size_t b) { return costs[a] > costs[b]; });
                worst.resize(take);
                std::reverse(worst.begin(), worst.end());
            }
            if (!worst.empty()) {
                palette[entry] = colours[worst.back()];
                worst.pop_back();
            }
        }
    }
    return error;
}

ColourList QuantisePalette(const ColourHistogram &histogram, int colours, int passes)
{
    if (histogram.Size() <= static_cast<size_t>(colours)) {
        ColourList exact;
        histogram.ForEach([&](uint32_t colour, uint32_t) { exact.push_back(colour); });
        std::sort(exact.begin(), exact.end());
        return exact;
    }
    ColourList palette = WuPalette(histogram, colours);
    // Wu's cube holds fewer cells than the colours asked for when the colours crowd a few
    // cells: the refinement gives the missing entries the worst-served colours.
    const uint32_t unused = palette.empty() ? 0 : palette.back();
    palette.resize(colours, unused);
    RefinePalette(histogram, palette, passes);
    std::sort(palette.begin(), palette.end());
    palette.erase(std::unique(palette.begin(), palette.end()), palette.end());
    return palette;
}

NearestColour::NearestColour(const ColourList &palette)
    : palette_(palette), firstAtLeast_(kLargestSum + 2), cachedColours_(size_t{1} << kCacheBits, 0),
      cachedIndices_(cachedColours_.size(), 0)
{
    std::vector<int> order(palette_.size());
    for (size_t i = 0; i < order.size(); i++)
        order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return Sum(palette_[a]) < Sum(palette_[b]); });
    for (int index : order) {
        byBrightness_.push_back(palette_[index]);
        sums_.push_back(Sum(palette_[index]));
        indices_.push_back(static_cast<uint8_t>(index));
    }
    size_t entry = 0;
    for (int sum = 0; sum <= kLargestSum + 1; sum++) {
        while (entry < sums_.size() && sums_[entry] < sum)
            entry++;
        firstAtLeast_[sum] = static_cast<int>(entry);
    }
}

int NearestColour::Find(int red, int green, int blue) const
{
    const uint32_t key = Pack(red, green, blue) | kCached;
    const size_t slot = (key * 2654435761u) >> (32 - kCacheBits);
    if (cachedColours_[slot] != key) {
        cachedColours_[slot] = key;
        cachedIndices_[slot] = static_cast<uint8_t>(Search(red, green, blue));
    }
    return cachedIndices_[slot];
}

// (Δr + Δg + Δb)² ≤ 3 (Δr² + Δg² + Δb²): an entry whose sum is further from the colour's than
// that allows for the best distance found can be no nearer, nor can any beyond it. Each step
// takes the side whose next entry's sum is nearer, so once that one is too far, all are.
int NearestColour::Search(int red, int green, int blue) const
{
    const int sum = red + green + blue;
    const int count = static_cast<int>(sums_.size());
    int up = firstAtLeast_[sum], down = up - 1;
    int best = 0x7FFFFFFF, found = 0;
    while (up < count || down >= 0) {
        const bool takeUp = down < 0 || (up < count && sums_[up] - sum <= sum - sums_[down]);
        const int at = takeUp ? up++ : down--;
        const int gap = sums_[at] - sum;
        if (gap * gap > 3 * best)
            break;
        const int distance = Distance(byBrightness_[at], red, green, blue);
        if (distance < best || (distance == best && indices_[at] < found)) {
            best = distance;
            found = indices_[at];
        }
    }
    return found;
}

double SquaredError(const ColourHistogram &histogram, const NearestColour &nearest)
{
    double error = 0;
    histogram.ForEach([&](uint32_t colour, uint32_t count) {
        error += static_cast<double>(count) *
                 Distance(nearest.Palette()[nearest.Find(colour)], Red(colour), Green(colour),
                          Blue(colour));
    });
    return error;
}

double RemapPicture(const uint32_t *pixels, int width, int height, const NearestColour &nearest,
                    bool dither, uint8_t *indices)
{
    const ColourList &palette = nearest.Palette();
    double error = 0;
    if (!dither) {
        uint32_t last = 0xFFFFFFFF;
        int index = 0;
        for (size_t i = 0; i < static_cast<size_t>(width) * height; i++) {
            const uint32_t colour = pixels[i] & 0xFFFFFF;
            if (colour != last) {
                index = nearest.Find(colour);
                last = colour;
            }
            indices[i] = static_cast<uint8_t>(index);
            error += Distance(palette[index], Red(colour), Green(colour), Blue(colour));
        }
        return error;
    }
    // Errors in sixteenths, one row ahead, with a pixel of margin either side; every other
    // row runs right to left so that the error does not drift one way.
    std::vector<int> current(3 * (width + 2)), next(3 * (width + 2));
    for (int y = 0; y < height; y++) {
        const bool reverse = y % 2 == 1;
        const int step = reverse ? -1 : 1;
        for (int n = 0; n < width; n++) {
            const int x = reverse ? width - 1 - n : n;
            const size_t at = static_cast<size_t>(y) * width + x;
            const uint32_t colour = pixels[at];
            int *carried = &current[3 * (x + 1)];
            const int wanted[3] = {
                std::min(255, std::max(0, Red(colour) + ((carried[0] + 8) >> 4))),
                std::min(255, std::max(0, Green(colour) + ((carried[1] + 8) >> 4))),
                std::min(255, std::max(0, Blue(colour) + ((carried[2] + 8) >> 4)))};
            const int index = nearest.Find(wanted[0], wanted[1], wanted[2]);
            indices[at] = static_cast<uint8_t>(index);
            const uint32_t shown = palette[index];
            error += Distance(shown, Red(colour), Green(colour), Blue(colour));
            const int left[3] = {wanted[0] - Red(shown), wanted[1] - Green(shown),
                                 wanted[2] - Blue(shown)};
            for (int c = 0; c < 3; c++) {
                current[3 * (x + 1 + step) + c] += left[c] * 7;
                next[3 * (x + 1 - step) + c] += left[c] * 3;
                next[3 * (x + 1) + c] += left[c] * 5;
                next[3 * (x + 1 + step) + c] += left[c];
            }
        }
        current.swap(next);
        std::fill(next.begin(), next.end(), 0);
    }
    return error;
}
