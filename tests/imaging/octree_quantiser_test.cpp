/*
 * Checks the two palette builders over a frame list: CollectExactPalette returns the colours in
 * first-seen order when there are fewer than the limit and 0 otherwise, and QuantiseFrames brings
 * any number of colours down to at most the count asked for. Frames fills a FrameList with 16 × 16
 * true-colour images drawn from a colour list and frees the list on destruction. PlainOctree
 * restates the octree rule, and the last test requires the quantiser's palette to equal its output
 * exactly over gradient, noise and block content.
 */
#include "foundation/frame_list.h"
#include "foundation/global_block.h"
#include "imaging/octree_quantiser.h"
#include "imaging/packed_image.h"
#include "diagnostics/process_census.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <set>
#include <vector>

namespace
{

// Frames of 16 × 16 pixels cycling through the given colours, frame after frame.
struct Frames {
    FrameList list = {};
    explicit Frames(const std::vector<int> &colours, int count = 2)
    {
        size_t next = 0;
        for (int f = 0; f < count; f++) {
            HGLOBAL handle = CreatePackedImage(16, 16, nullptr, 24);
            {
                GlobalLockGuard<PackedImage> image(handle);
                for (int y = 0; y < 16; y++)
                    for (int x = 0; x < 16; x++)
                        SetImagePixel(image.get(), x, y, colours[next++ % colours.size()]);
            }
            AddFrame(&list, handle, 1);
        }
    }
    ~Frames() { FreeFrameList(&list); }
};

std::vector<int> Distinct(int n)
{
    std::vector<int> colours;
    for (int i = 0; i < n; i++)
        colours.push_back((i * 2654435761u) & 0xFFFFFF);
    return colours;
}

std::vector<int> PaletteColours(const uint8_t *palette, int count)
{
    std::vector<int> colours;
    for (int i = 0; i < count; i++)
        colours.push_back(palette[3 * i] | (palette[3 * i + 1] << 8) | (palette[3 * i + 2] << 16));
    return colours;
}

TEST(OctreeQuantiser, FewColoursComeBackExactlyInFirstSeenOrder)
{
    HeapCensus census;
    {
        const std::vector<int> colours = Distinct(200);
        Frames frames(colours);
        uint8_t palette[768];
        int count = 256;
        // count goes in as the limit and comes back as the number of colours found.
        ASSERT_EQ(1, CollectExactPalette(&count, palette, &frames.list));
        EXPECT_EQ(200, count);
        EXPECT_EQ(colours, PaletteColours(palette, count));
    }
    EXPECT_EQ(0, census.Leaked());
}

TEST(OctreeQuantiser, ExactlyTheLimitOverflowsButQuantisesExactly)
{
    const std::vector<int> colours = Distinct(256);
    Frames frames(colours);
    uint8_t palette[768];
    int count = 256;
    // 256 colours with a limit of 256 make the exact collection fail, yet the quantiser still
    // returns all 256 unchanged and in order.
    EXPECT_EQ(0, CollectExactPalette(&count, palette, &frames.list));
    count = 256;
    ASSERT_EQ(1, QuantiseFrames(&count, palette, &frames.list));
    EXPECT_EQ(256, count);
    EXPECT_EQ(colours, PaletteColours(palette, count));

    // One below the number of colours forces a reduction, and the result must stay within the
    // limit but above 16.
    count = 255;
    ASSERT_EQ(1, QuantiseFrames(&count, palette, &frames.list));
    EXPECT_LE(count, 255);
    EXPECT_GT(count, 16);
}

TEST(OctreeQuantiser, OneColourFrame)
{
    Frames frames({0x336699}, 1);
    uint8_t palette[768];
    int count = 256;
    ASSERT_EQ(1, CollectExactPalette(&count, palette, &frames.list));
    EXPECT_EQ((std::vector<int>{0x336699}), PaletteColours(palette, count));
    count = 256;
    ASSERT_EQ(1, QuantiseFrames(&count, palette, &frames.list));
    EXPECT_EQ((std::vector<int>{0x336699}), PaletteColours(palette, count));
}

// Thousands of colours: the tree keeps at most N, each a mean of what it merged.
TEST(OctreeQuantiser, ManyColoursReduceToAtMostN)
{
    HeapCensus census;
    {
        std::vector<int> ramp;
        for (int i = 0; i < 4096; i++)
            ramp.push_back(((i & 15) * 17) | (((i >> 4) & 15) * 17 << 8) | ((i >> 8) * 17 << 16));
        Frames frames(ramp, 16);
        for (int n : {256, 255, 64, 2}) {
            uint8_t palette[768];
            int count = n;
            ASSERT_EQ(1, QuantiseFrames(&count, palette, &frames.list));
            EXPECT_LE(count, n);
            // The quantiser must use at least half the allowed colours and give no entry twice.
            EXPECT_GE(count, n / 2) << n;
            const std::vector<int> made = PaletteColours(palette, count);
            EXPECT_EQ(made.size(), std::set<int>(made.begin(), made.end()).size()) << n;
        }
    }
    EXPECT_EQ(0, census.Leaked());
}

// The octree as the rule states it, node by node and pixel by pixel, with its node cap: the
// plain method the quantiser's own classification is held to.
class PlainOctree
{
public:
    // The root is made at level 0 and held by rootOwner_; every other node is held by its parent's
    // child slot.
    explicit PlainOctree(int depth) : depth_(depth) { root_ = New(nullptr, 0, 0); }

    void Classify(const PackedImage *image)
    {
        // Rows go in stored order, so the bottom picture row is classified first: stored row 0 is
        // picture row biHeight - 1.
        for (int stored = 0; stored < image->biHeight; stored++) {
            // Before each row, once the node count passes the cap, the deepest level is folded
            // into its parents and the depth drops by one, so later colours stop one level higher.
            if (nodes_ > 266817) {
                PruneLevel(root_, depth_);
                depth_--;
            }
            const int y = image->biHeight - 1 - stored;
            for (int x = 0; x < image->biWidth;) {
                const int colour = GetImagePixel(image, x, y) & 0xFFFFFF;
                // A run of equal colours is added once, with its length used as the weight.
                int run = 1;
                while (x + run < image->biWidth &&
                       (GetImagePixel(image, x + run, y) & 0xFFFFFF) == colour)
                    run++;
                Add(colour & 0xFF, (colour >> 8) & 0xFF, colour >> 16, run);
                x += run;
            }
        }
    }

    std::vector<int> Palette(int n)
    {
        double next = 0;
        while (colours_ > n) {
            threshold_ = next;
            // next_ starts just below the root's error and each pass lowers it to the smallest
            // error that survives, which becomes the next threshold; passes repeat until at most n
            // colours are left.
            next_ = root_->error - 1;
            colours_ = 0;
            Reduce(root_);
            next = next_;
        }
        std::vector<int> palette;
        Make(root_, palette);
        return palette;
    }

private:
    struct Node {
        // Colour sums are weighted by pixel count so Make can divide them back to means; error is
        // the weighted squared distance gathered at this node.
        double pixels = 0, red = 0, green = 0, blue = 0, error = 0;
        int index, level;
        Node *parent;
        std::unique_ptr<Node> children[8];
    };

    Node *New(Node *parent, int index, int level)
    {
        nodes_++;
        Node *node = new Node{};
        // A root has no parent, so it is recorded as its own parent.
        node->parent = parent ? parent : node;
        node->index = index;
        node->level = level;
        if (!parent)
            rootOwner_.reset(node);
        else
            parent->children[index].reset(node);
        return node;
    }

    void Add(int r, int g, int b, int run)
    {
        Node *node = root_;
        // The midpoints start at the centre of the colour cube and move by half the previous step
        // each level; red 200 at level 1 has bit 1 and moves to 191.5.
        double midR = 127.5, midG = 127.5, midB = 127.5, half = 128;
        for (int level = 1; level <= depth_; level++) {
            const int s = 8 - level;
            const int bitR = (r >> s) & 1, bitG = (g >> s) & 1, bitB = (b >> s) & 1;
            half /= 2;
            midR += bitR ? half : -half;
            midG += bitG ? half : -half;
            midB += bitB ? half : -half;
            // One bit per channel picks the child: red counts 4, green 2, blue 1.
            const int index = bitR * 4 + bitG * 2 + bitB;
            if (!node->children[index]) {
                New(node, index, level);
                // A new node at full depth is one more leaf colour.
                colours_ += level == depth_;
            }
            node = node->children[index].get();
            const double db = b - midB, dr = r - midR, dg = g - midG;
            // Each node on the path adds the run times the squared distance to its cell centre;
            // red 200 at level 1 is 8.5 from 191.5 on that axis.
            node->error += run * (db * db + dr * dr + dg * dg);
            root_->error += node->error;
        }
        // Only the last node on the path, at the current depth, holds pixel and colour sums.
        node->pixels += run;
        node->red += static_cast<double>(run) * r;
        node->green += static_cast<double>(run) * g;
        node->blue += static_cast<double>(run) * b;
    }

    // Children are folded first, so a whole subtree's sums reach the parent of the node removed,
    // and the node count drops by one for each node.
    void Prune(Node *node)
    {
        for (auto &child : node->children)
            if (child)
                Prune(child.get());
        Node *parent = node->parent;
        parent->pixels += node->pixels;
        parent->red += node->red;
        parent->green += node->green;
        parent->blue += node->blue;
        nodes_--;
        parent->children[node->index].reset();
    }

    // Nodes at the given level are pruned whole and shallower ones searched further, so none
    // remain at that level.
    void PruneLevel(Node *node, int level)
    {
        for (auto &child : node->children)
            if (child && child->level == level)
                Prune(child.get());
            else if (child)
                PruneLevel(child.get(), level);
    }

    void Reduce(Node *node)
    {
        for (auto &child : node->children)
            if (child)
                Reduce(child.get());
        // Children are reduced before their parent, so a parent whose children were just pruned
        // already holds their pixels when it is counted as a colour.
        if (node->error > threshold_) {
            colours_ += node->pixels > 0;
            if (node->error < next_)
                next_ = node->error;
        } else {
            Prune(node);
        }
    }

    void Make(Node *node, std::vector<int> &palette)
    {
        for (auto &child : node->children)
            if (child)
                Make(child.get(), palette);
        // Children are visited first, so leaves come before their parents in the palette, which
        // stops at 256 entries.
        if (node->pixels == 0 || palette.size() >= 256)
            return;
        const double p = node->pixels;
        // Adding p / 2 before the truncating division rounds each mean to the nearest value: a sum
        // of 5 over 2 pixels gives 3.
        palette.push_back(int((node->red + p / 2) / p) | int((node->green + p / 2) / p) << 8 |
                          int((node->blue + p / 2) / p) << 16);
    }

    std::unique_ptr<Node> rootOwner_;
    Node *root_;
    int depth_;
    int nodes_ = 0, colours_ = 0;
    double threshold_ = 0, next_ = 0;
};

int PlainDepth(int n)
{
    int depth = 1;
    // Each step moves two bits: 256 ends with depth 6 and gives 5, 16 gives 3, and 2 gives 1,
    // which is raised to 2; 8 is the most.
    for (int c = n; c; c >>= 2)
        depth++;
    return std::max(2, std::min(8, depth - 1));
}

// Frames whose colours run along gradients, through noise and across flat blocks, as
// animations are made: the quantiser gives exactly the palette of the plain octree.
TEST(OctreeQuantiser, PaletteIsThePlainOctreesPalette)
{
    FrameList frames = {};
    unsigned seed = 7;
    for (int f = 0; f < 6; f++) {
        HGLOBAL handle = CreatePackedImage(61, 40, nullptr, 24);
        {
            GlobalLockGuard<PackedImage> image(handle);
            for (int y = 0; y < 40; y++)
                for (int x = 0; x < 61; x++) {
                    // A fixed seed makes the noise the same on every run.
                    seed = seed * 1103515245 + 12345;
                    const int noise = seed >> 8 & 0xFFFFFF;
                    const int gradient =
                        ((x * 4 + f * 9) & 255) | (y * 6) << 8 | ((x + y) * 2) << 16;
                    const int block = ((x / 8 + y / 8 + f) % 5) * 0x303030 + 0x102030;
                    // Rows 0 to 13 are gradients, rows 14 to 23 noise, and the rest flat 8 × 8
                    // blocks that shift with the frame.
                    SetImagePixel(image.get(), x, y, y < 14 ? gradient : y < 24 ? noise : block);
                }
        }
        AddFrame(&frames, handle, 1);
    }
    for (int n : {256, 255, 100, 16, 2}) {
        // A fresh plain octree for each n, at PlainDepth(n), classifies the same frames in list
        // order before its palette is compared.
        PlainOctree plain(PlainDepth(n));
        for (int f = 0; f < frames.count; f++) {
            FrameRecord record;
            ASSERT_TRUE(GetFrame(&record, &frames, f));
            GlobalLockGuard<PackedImage> image(record.image);
            plain.Classify(image.get());
        }
        uint8_t palette[768];
        int count = n;
        ASSERT_EQ(1, QuantiseFrames(&count, palette, &frames));
        EXPECT_EQ(plain.Palette(n), PaletteColours(palette, count)) << n << " colours";
    }
    FreeFrameList(&frames);
}

} // namespace
