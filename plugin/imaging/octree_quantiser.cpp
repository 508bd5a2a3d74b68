#include "imaging/octree_quantiser.h"

#include "foundation/global_block.h"
#include "imaging/frame_workers.h"
#include "imaging/packed_image.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace
{

// Frames are read as true colour whatever their depth.
int PixelColour(const PackedImage *image, int x, int y)
{
    const int value = GetImagePixel(image, x, y);
    if (image->biBitCount > 8)
        return value & 0xFFFFFF;
    const RGBQUAD entry = reinterpret_cast<const RGBQUAD *>(image + 1)[value];
    return entry.rgbRed | (entry.rgbGreen << 8) | (entry.rgbBlue << 16);
}

// Picture row y as colours; 24-bit rows are read straight from their bytes.
void ReadRow(const PackedImage *image, int y, int *colours)
{
    if (image->biBitCount == 24) {
        const uint8_t *p = ImageRow(image, y);
        for (int x = 0; x < image->biWidth; x++, p += 3)
            colours[x] = p[2] | (p[1] << 8) | (p[0] << 16);
        return;
    }
    for (int x = 0; x < image->biWidth; x++)
        colours[x] = PixelColour(image, x, y);
}

// Calls visit(image) with each frame's locked image in order; false when a frame cannot be
// fetched or locked, or when visit returns false.
template <typename Visit> bool VisitFrames(const FrameList *frames, Visit visit)
{
    for (int f = 0; f < frames->count; f++) {
        FrameRecord record;
        if (!GetFrame(&record, frames, f))
            return false;
        GlobalLockGuard<PackedImage> image(record.image);
        if (!image || !visit(image.get()))
            return false;
    }
    return true;
}

// Calls visit(colour) for every pixel, top-down and left to right, until it returns false.
template <typename Visit> bool VisitPixels(const PackedImage *image, Visit visit)
{
    std::vector<int> row(image->biWidth);
    for (int y = 0; y < image->biHeight; y++) {
        ReadRow(image, y, row.data());
        for (int colour : row)
            if (!visit(colour))
                return false;
    }
    return true;
}

// The distinct colours seen so far, in first-seen order, with a hash for the search.
class DistinctColours
{
public:
    explicit DistinctColours(int limit) : limit_(limit)
    {
        std::memset(slots_, 0xFF, sizeof slots_);
    }

    bool Full() const { return count_ >= limit_; }
    int Count() const { return count_; }

    // Adds the colour when new; returns false when it is new but the list is full.
    bool Add(int colour)
    {
        unsigned slot = Hash(colour);
        for (; slots_[slot] >= 0; slot = (slot + 1) & 1023)
            if (colours_[slots_[slot]] == colour)
                return true;
        if (Full())
            return false;
        slots_[slot] = static_cast<int16_t>(count_);
        colours_[count_++] = colour;
        return true;
    }

    void CopyTo(uint8_t *palette) const
    {
        for (int i = 0; i < count_; i++) {
            palette[3 * i] = static_cast<uint8_t>(colours_[i]);
            palette[3 * i + 1] = static_cast<uint8_t>(colours_[i] >> 8);
            palette[3 * i + 2] = static_cast<uint8_t>(colours_[i] >> 16);
        }
    }

private:
    static unsigned Hash(int colour) { return (static_cast<unsigned>(colour) * 2654435761u) >> 22; }

    int limit_;
    int count_ = 0;
    int colours_[256];
    int16_t slots_[1024];
};

} // namespace

int CollectExactPalette(int *count, uint8_t *palette, const FrameList *frames)
{
    std::memset(palette, 0, 768);
    const int limit = *count < 0 ? 0 : (*count > 256 ? 256 : *count);
    DistinctColours distinct(limit);
    const bool fits = VisitFrames(frames, [&](const PackedImage *image) {
        return VisitPixels(image, [&](int colour) {
            // A full list fails on the next pixel, even one of a colour it holds.
            return !distinct.Full() && distinct.Add(colour);
        });
    });
    if (!fits)
        return 0;
    distinct.CopyTo(palette);
    *count = distinct.Count();
    return 1;
}

namespace
{

struct Node {
    double pixels;
    double red, green, blue;
    double error;
    int32_t colourNumber;
    uint8_t childIndex;
    uint8_t level;
    uint8_t childMask;
    Node *parent;
    Node *children[8];
};

constexpr int kNodesPerBlock = 1536;
// Above this many nodes the deepest level is pruned before the next row. A tree of at most
// kFlatDepth levels (every palette of 256 colours or fewer) holds fewer nodes than that even
// when every node exists, so its classification never prunes.
constexpr int kNodeCap = 266817;
constexpr int kFlatDepth = 5;
constexpr int NodesUpTo(int depth)
{
    return depth == 0 ? 1 : (1 << (3 * depth)) + NodesUpTo(depth - 1);
}
static_assert(NodesUpTo(kFlatDepth) <= kNodeCap, "a shallow tree never reaches the cap");

// The classification of a tree of at most kFlatDepth levels, with the nodes of each level
// side by side in a flat array indexed by the top bits of the colour: a node exists once
// its error is above 0 (every pixel adds at least 0.75, the centres of the levels having
// halves in them). Node errors are sums of multiples of 1/4, and pixel counts and colour
// sums sums of integers, all far below 2^51, so they are exact in any order of adding: frames
// can be classified apart, on several threads, and the parts added up. The root's error, a
// sum of running totals, is exact too while below 2^51 and beyond that far above every other
// node's; the reduction uses it only as a bound above them all (the first candidate for the
// next threshold, and the root is never pruned), so it does not matter in which order the
// parts' root errors are added.
class FlatClassification
{
public:
    explicit FlatClassification(int depth) : depth_(depth)
    {
        // The levels above the leaves hold an error per node; a leaf holds its error, pixel
        // count and colour sums side by side, which a pixel's classification reaches at once.
        total_ = kLeafFields * (size_t(1) << (3 * depth));
        for (int level = 1; level < depth; level++)
            total_ += size_t(1) << (3 * level);
        storage_.reset(new (std::nothrow) double[total_]());
        if (!storage_)
            return;
        double *next = storage_.get();
        for (int level = 1; level < depth; level++) {
            error_[level] = next;
            next += size_t(1) << (3 * level);
        }
        leaves_ = next;
        // A channel's squared distance from the centre of its half at each level.
        for (int level = 1; level <= depth; level++)
            for (int v = 0; v < 256; v++) {
                double mid = 127.5, half = 128;
                for (int l = 1; l <= level; l++) {
                    half /= 2;
                    mid += (v >> (8 - l)) & 1 ? half : -half;
                }
                distance_[level][v] = (v - mid) * (v - mid);
            }
    }

    bool Valid() const { return storage_ != nullptr; }
    int Depth() const { return depth_; }

    // Adds one image, stored row by stored row, in runs of identical pixels.
    void Classify(const PackedImage *image)
    {
        const int width = image->biWidth;
        std::vector<int> row(width);
        for (int stored = 0; stored < image->biHeight; stored++) {
            ReadRow(image, image->biHeight - 1 - stored, row.data());
            for (int x = 0; x < width;) {
                const int colour = row[x];
                int run = 1;
                while (x + run < width && row[x + run] == colour)
                    run++;
                Add(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF, run);
                x += run;
            }
        }
    }

    // Node (level, index): index = top `level` bits of red, green, blue side by side.
    static size_t Index(int level, int r, int g, int b)
    {
        const int s = 8 - level;
        return (size_t(r >> s) << (2 * level)) | (size_t(g >> s) << level) | size_t(b >> s);
    }
    // Adds another part's classification of other frames.
    void Absorb(const FlatClassification &part)
    {
        for (size_t i = 0; i < total_; i++)
            storage_[i] += part.storage_[i];
        rootError_ += part.rootError_;
    }

    double Error(int level, size_t index) const
    {
        return level == depth_ ? leaves_[kLeafFields * index] : error_[level][index];
    }
    double RootError() const { return rootError_; }
    double Pixels(size_t leaf) const { return leaves_[kLeafFields * leaf + 1]; }
    double Red(size_t leaf) const { return leaves_[kLeafFields * leaf + 2]; }
    double Green(size_t leaf) const { return leaves_[kLeafFields * leaf + 3]; }
    double Blue(size_t leaf) const { return leaves_[kLeafFields * leaf + 4]; }

private:
    void Add(int r, int g, int b, int run)
    {
        for (int level = 1; level < depth_; level++) {
            const double *d = distance_[level];
            double &error = error_[level][Index(level, r, g, b)];
            error += run * (d[b] + d[r] + d[g]);
            rootError_ += error;
        }
        const double *d = distance_[depth_];
        double *leaf = leaves_ + kLeafFields * Index(depth_, r, g, b);
        leaf[0] += run * (d[b] + d[r] + d[g]);
        rootError_ += leaf[0];
        leaf[1] += run;
        leaf[2] += static_cast<double>(run) * r;
        leaf[3] += static_cast<double>(run) * g;
        leaf[4] += static_cast<double>(run) * b;
    }

    static constexpr size_t kLeafFields = 5; // error, pixels, red, green, blue

    int depth_;
    size_t total_;
    std::unique_ptr<double[]> storage_;
    double *error_[kFlatDepth] = {};
    double *leaves_ = nullptr;
    double rootError_ = 0;
    double distance_[kFlatDepth + 1][256];
};

class Octree
{
public:
    Octree()
    {
        root_ = NewNode();
        if (root_)
            root_->parent = root_;
    }

    bool Valid() const { return root_ != nullptr && !failed_; }

    // Makes the nodes that the classification found, with what it gathered in them.
    void Build(const FlatClassification &flat)
    {
        const int depth = flat.Depth();
        root_->error = flat.RootError();
        std::vector<Node *> above(1, root_), level;
        for (int l = 1; l <= depth && !failed_; l++) {
            level.assign(size_t(1) << (3 * l), nullptr);
            for (size_t i = 0; i < level.size(); i++) {
                if (!(flat.Error(l, i) > 0))
                    continue;
                Node *node = NewNode();
                if (!node)
                    return;
                // Index i holds l bits of each channel; the parent's index drops the lowest.
                const size_t r = i >> (2 * l), g = (i >> l) & ((1u << l) - 1),
                             b = i & ((1u << l) - 1);
                const int child = int((r & 1) * 4 + (g & 1) * 2 + (b & 1));
                Node *parent = above[((r >> 1) << (2 * (l - 1))) | ((g >> 1) << (l - 1)) | (b >> 1)];
                node->error = flat.Error(l, i);
                node->childIndex = static_cast<uint8_t>(child);
                node->level = static_cast<uint8_t>(l);
                node->parent = parent;
                parent->children[child] = node;
                parent->childMask |= 1 << child;
                if (l == depth) {
                    node->pixels = flat.Pixels(i);
                    node->red = flat.Red(i);
                    node->green = flat.Green(i);
                    node->blue = flat.Blue(i);
                    colours_++;
                }
                level[i] = node;
            }
            above.swap(level);
        }
    }

    void Reduce(int target)
    {
        next_ = 0;
        while (colours_ > target) {
            threshold_ = next_;
            next_ = root_->error - 1;
            colours_ = 0;
            ReduceVisit(root_);
        }
    }

    int MakePalette(uint8_t *palette)
    {
        int made = 0;
        PaletteVisit(root_, palette, made);
        return made;
    }

private:
    Node *NewNode()
    {
        if (free_ == 0) {
            Node *block = new (std::nothrow) Node[kNodesPerBlock]();
            if (!block) {
                failed_ = true;
                return nullptr;
            }
            blocks_.emplace_back(block);
            next_free_ = block;
            free_ = kNodesPerBlock;
        }
        free_--;
        nodes_++;
        return next_free_++;
    }

    // Merges a node into its parent: its children first, then itself.
    void Prune(Node *node)
    {
        for (int i = 0; i < 8; i++)
            if (node->childMask & (1 << i))
                Prune(node->children[i]);
        Node *parent = node->parent;
        parent->childMask &= ~(1 << node->childIndex);
        parent->children[node->childIndex] = nullptr;
        parent->pixels += node->pixels;
        parent->red += node->red;
        parent->green += node->green;
        parent->blue += node->blue;
        nodes_--;
    }

    void ReduceVisit(Node *node)
    {
        for (int i = 0; i < 8; i++)
            if (node->childMask & (1 << i))
                ReduceVisit(node->children[i]);
        if (node->error > threshold_) {
            if (node->pixels > 0)
                colours_++;
            if (node->error < next_)
                next_ = node->error;
        } else {
            Prune(node);
        }
    }

    void PaletteVisit(Node *node, uint8_t *palette, int &made)
    {
        for (int i = 0; i < 8; i++)
            if (node->childMask & (1 << i))
                PaletteVisit(node->children[i], palette, made);
        if (node->pixels == 0 || made >= 256)
            return;
        const double p = node->pixels;
        palette[3 * made] = static_cast<uint8_t>((node->red + p / 2) / p);
        palette[3 * made + 1] = static_cast<uint8_t>((node->green + p / 2) / p);
        palette[3 * made + 2] = static_cast<uint8_t>((node->blue + p / 2) / p);
        node->colourNumber = made++;
    }

    Node *root_ = nullptr;
    int colours_ = 0;
    double threshold_ = 0;
    double next_ = 0;
    int nodes_ = 0;
    int free_ = 0;
    Node *next_free_ = nullptr;
    std::vector<std::unique_ptr<Node[]>> blocks_;
    bool failed_ = false;
};

int DepthFor(int n)
{
    int depth = 1;
    for (int c = n; c; c >>= 2)
        depth++;
    depth--;
    return depth < 2 ? 2 : depth > 8 ? 8 : depth;
}

} // namespace

int QuantiseFrames(int *count, uint8_t *palette, const FrameList *frames)
{
    std::memset(palette, 0, 768);
    const int n = *count <= 0 || *count > 256 ? 256 : *count;
    static_assert(kFlatDepth >= 5, "256 colours take a tree of five levels");
    const int depth = DepthFor(n);
    FlatClassification whole(depth);
    if (!whole.Valid())
        return 0;

    // The distinct colours, in frame order, until more than n have been seen: the tree then
    // decides, and the list is not needed.
    DistinctColours distinct(256);
    long unlisted = 0; // pixels of colours that found the list full
    const bool read = VisitFrames(frames, [&](const PackedImage *image) {
        VisitPixels(image, [&](int colour) {
            unlisted += !distinct.Add(colour);
            return distinct.Count() + unlisted <= n;
        });
        return distinct.Count() + unlisted <= n;
    });
    if (read) {
        distinct.CopyTo(palette);
        *count = distinct.Count();
        return 1;
    }
    if (distinct.Count() + unlisted <= n)
        return 0; // a frame could not be read

    std::vector<FrameRecord> records(frames->count);
    for (int f = 0; f < frames->count; f++)
        if (!GetFrame(&records[f], frames, f))
            return 0;
    std::vector<std::unique_ptr<FlatClassification>> parts(FrameWorkerCount());
    const bool classified = ForEachFrame(
        frames->count, static_cast<int>(parts.size()), [&](int worker, int f) {
            if (!parts[worker])
                parts[worker].reset(new (std::nothrow) FlatClassification(depth));
            GlobalLockGuard<PackedImage> image(records[f].image);
            if (!parts[worker] || !parts[worker]->Valid() || !image)
                return false;
            parts[worker]->Classify(image.get());
            return true;
        });
    if (!classified)
        return 0;
    for (const auto &part : parts)
        if (part)
            whole.Absorb(*part);

    Octree tree;
    if (!tree.Valid())
        return 0;
    tree.Build(whole);
    if (!tree.Valid())
        return 0;
    tree.Reduce(n);
    *count = tree.MakePalette(palette);
    return 1;
}
