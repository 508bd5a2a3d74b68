// The arc generator, and the plasma arc and Jacob's ladder built through their real pages.
#include "config/settings.h"
#include "effects/effect_frames.h"
#include "effects/electric_arc.h"
#include "effects/jacobs_ladder.h"
#include "effects/plasma_arc.h"
#include "foundation/gdi_guards.h"
#include "foundation/global_block.h"
#include "imaging/rotation.h"
#include "instruments/random_source.h"
#include "resources/page_ids.h"
#include "resources/resource_ids.h"
#include "diagnostics/process_census.h"
#include "support/recording_host.h"
#include "ui/page_dialog.h"

#include "effects/same_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{

void CollectTree(const ArcNode *node, std::vector<const ArcNode *> *nodes)
{
    nodes->push_back(node);
    for (const ArcNode *child : {node->first, node->second})
        if (child)
            CollectTree(child, nodes);
}

bool InsideRect(const ArcNode *node, const RECT &r)
{
    return r.left <= node->x && node->x < r.right && r.top <= node->y && node->y < r.bottom;
}

TEST(ArcPath, ChainAndTreeGrowInTheirHalvesAndJoinAtTheNearestHeight)
{
    const RECT bounds = {10, 0, 250, 200};
    const RECT leftHalf = {10, 0, 130, 200}, rightHalf = {130, 0, 250, 200};
    for (uint32_t seed : {1u, 11259u, 8162u}) {
        SeedRandom(seed);
        ScopedArcPath path;
        ASSERT_EQ(1, BuildArcPath(path.get(), {10, 100}, {250, 100}, bounds, 13, 21, 50.0));
        const ArcPath &p = *path;

        std::vector<const ArcNode *> chain;
        for (const ArcNode *node = p.startRoot; node; node = node->first) {
            EXPECT_EQ(nullptr, node->second) << "the chain never forks";
            if (!chain.empty()) {
                EXPECT_TRUE(InsideRect(node, leftHalf)) << seed;
                EXPECT_GE(node->x - chain.back()->x, 8) << "each step runs rightward";
            }
            chain.push_back(node);
        }
        EXPECT_EQ(chain.back(), p.tip);

        std::vector<const ArcNode *> tree;
        CollectTree(p.endRoot, &tree);
        EXPECT_GT(tree.size(), 30u) << "the tree forks at every node";
        EXPECT_EQ(p.nodeCount, static_cast<int>(chain.size() + tree.size()));
        int nearest = 0x0FFFFFFF;
        for (const ArcNode *node : tree) {
            if (node != p.endRoot) {
                EXPECT_TRUE(InsideRect(node, rightHalf)) << seed;
            }
            if (!node->first || !node->second)
                nearest = std::min(nearest, std::abs(node->y - p.tip->y));
        }
        ASSERT_NE(nullptr, p.matched);
        EXPECT_EQ(nearest, std::abs(p.matched->y - p.tip->y));

        // The chain short of its tip, the matched node twice, its ancestors short of the root.
        int fromMatched = 0;
        for (const ArcNode *node = p.matched; node; node = node->parent)
            fromMatched++;
        const std::vector<POINT> points = CaptureArcPath(p);
        ASSERT_EQ(chain.size() - 1 + fromMatched, points.size());
        EXPECT_EQ(p.startRoot->x, points.front().x);
        EXPECT_EQ(p.matched->x, points[chain.size() - 1].x);
        if (p.matched != p.endRoot) {
            EXPECT_EQ(p.matched->x, points[chain.size()].x);
            EXPECT_LT(points.back().x, p.endRoot->x) << "the end root is left out";
        }
    }
}

// The forks turn each step both ways with one sine and cosine; every angle a fork can draw
// must land where the plain rotation puts it.
TEST(ArcPath, ForkStepsLandWhereRotatePointPutsThem)
{
    const POINT from = {300, 200};
    int mismatches = 0;
    for (int step : {-13, -21, -30, -42, -49})
        for (int draw = 0; draw <= 32767; draw++) {
            const double angle = draw * (1.0 / 32767) * kArcMaxAngle;
            POINT turned, mirrored;
            TurnStep(from, step, angle, &turned, &mirrored);
            int x1 = from.x + step, y1 = from.y, x2 = x1, y2 = y1;
            RotatePoint(&x1, &y1, from.x, from.y, angle);
            RotatePoint(&x2, &y2, from.x, from.y, -angle);
            mismatches += turned.x != x1 || turned.y != y1 || mirrored.x != x2 || mirrored.y != y2;
        }
    EXPECT_EQ(0, mismatches);
}

// Small arcs worked out by hand from the growth rules (bounds 64 x 48 from (0, 24) to
// (64, 24), steps 13 to 20, turns up to 50 degrees): the end tree in the order it grows (each
// node's point and which children it has), the start chain, the tree node the tip joins (its
// place in growth order) and the generator's next Random15 draw, which counts every draw the
// growth took. The fork draws its angle, then its step; the chain its step, its side, then its
// turn; a Random31 is dropped first when a quarter of the width is not 0; the tree grows before
// the chain; the first child's subtree before the second child.
struct GrownNode {
    int x, y;
    bool first, second;
};
struct GrownArc {
    uint32_t seed;
    RECT bounds;
    std::vector<GrownNode> tree;
    std::vector<POINT> chain;
    size_t matched;
    int nextDraw;
};
const GrownArc kGrownArcs[] = {
    {1,
     {0, 0, 64, 48},
     {{64, 24, true, true},
      {48, 15, true, true},
      {39, 5, false, false},
      {39, 25, false, false},
      {48, 33, true, true},
      {33, 23, false, false},
      {33, 43, false, false}},
     {{0, 24}, {17, 23}, {31, 28}},
     3, // 3 from the tip's height 28; the others 5 and more
     10164},
    // Nodes 2 and 5 both lie 2 from the tip's height: the earlier in the visit wins.
    {12,
     {0, 0, 64, 48},
     {{64, 24, true, true},
      {51, 23, true, true},
      {39, 20, false, false},
      {39, 26, false, false},
      {51, 25, true, true},
      {35, 20, false, false},
      {35, 30, false, false}},
     {{0, 24}, {13, 26}, {25, 18}},
     2,
     7990},
    // Three wide: a quarter of it is 0, so no Random31 is dropped; every step leaves the
    // bounds, yet each root still draws its numbers.
    {1, {0, 0, 3, 48}, {{3, 24, false, false}}, {{0, 24}}, 0, 7875},
};

TEST(ArcPath, GrowsNodeByNodeAsTheRulesDrawThem)
{
    for (const GrownArc &arc : kGrownArcs) {
        SCOPED_TRACE(testing::Message() << "seed " << arc.seed << ", width " << arc.bounds.right);
        SeedRandom(arc.seed);
        ScopedArcPath path;
        const POINT start = {arc.bounds.left, 24}, end = {arc.bounds.right, 24};
        ASSERT_EQ(1, BuildArcPath(path.get(), start, end, arc.bounds, 13, 21, 50.0));
        EXPECT_EQ(arc.nextDraw, Random15());
        const ArcPath &p = *path;

        std::vector<const ArcNode *> tree;
        CollectTree(p.endRoot, &tree);
        ASSERT_EQ(arc.tree.size(), tree.size());
        for (size_t i = 0; i < tree.size(); i++) {
            EXPECT_EQ(arc.tree[i].x, tree[i]->x) << "tree node " << i;
            EXPECT_EQ(arc.tree[i].y, tree[i]->y) << "tree node " << i;
            EXPECT_EQ(arc.tree[i].first, tree[i]->first != nullptr) << "tree node " << i;
            EXPECT_EQ(arc.tree[i].second, tree[i]->second != nullptr) << "tree node " << i;
        }
        std::vector<POINT> chain;
        for (const ArcNode *node = p.startRoot; node; node = node->first)
            chain.push_back({node->x, node->y});
        ASSERT_EQ(arc.chain.size(), chain.size());
        for (size_t i = 0; i < chain.size(); i++) {
            EXPECT_EQ(arc.chain[i].x, chain[i].x) << "chain node " << i;
            EXPECT_EQ(arc.chain[i].y, chain[i].y) << "chain node " << i;
        }
        ASSERT_LT(arc.matched, tree.size());
        EXPECT_EQ(tree[arc.matched], p.matched);
    }
}

// The arc of seed 1 above as the afterimages keep it and as it is stroked: the chain short of
// its tip, the matched node (39, 25) twice, its parent (48, 15); lines through the whole chain,
// across to the matched node and back along the tree to the right electrode.
TEST(ArcPath, CapturedAndDrawnThroughTheMatchedNode)
{
    SeedRandom(1);
    ScopedArcPath path;
    ASSERT_EQ(1, BuildArcPath(path.get(), {0, 24}, {64, 24}, {0, 0, 64, 48}, 13, 21, 50.0));
    const std::vector<POINT> captured = CaptureArcPath(*path);
    const std::vector<POINT> kept = {{0, 24}, {17, 23}, {39, 25}, {39, 25}, {48, 15}};
    ASSERT_EQ(kept.size(), captured.size());
    for (size_t i = 0; i < kept.size(); i++) {
        EXPECT_EQ(kept[i].x, captured[i].x) << i;
        EXPECT_EQ(kept[i].y, captured[i].y) << i;
    }

    ScopedRenderSurface drawn(72, 56), expected(72, 56);
    ASSERT_TRUE(drawn && expected);
    FillSurface(drawn, 0);
    FillSurface(expected, 0);
    {
        ScopedPen pen(drawn.dc(), RGB(255, 255, 255), 1);
        DrawArcPath(drawn.dc(), *path);
    }
    {
        ScopedPen pen(expected.dc(), RGB(255, 255, 255), 1);
        const POINT line[] = {{0, 24}, {17, 23}, {31, 28}, {39, 25}, {48, 15}, {64, 24}};
        MoveToEx(expected.dc(), line[0].x, line[0].y, nullptr);
        for (const POINT &point : line)
            LineTo(expected.dc(), point.x, point.y);
    }
    drawn.CopySectionToImage();
    expected.CopySectionToImage();
    EXPECT_EQ(0, std::memcmp(ImagePixels(drawn.pixels()), ImagePixels(expected.pixels()),
                             drawn.pixels()->biSizeImage));
}

// One build through the handler; the frames stay until the test ends.
struct Built {
    RecordingHost host;
    FrameList list = {};
    int result = 0;
    ~Built() { FreeFrameList(&list); }
    FrameRecord Frame(int i) const
    {
        FrameRecord record = {};
        GetFrame(&record, &list, i);
        return record;
    }
    std::vector<int> Delays() const
    {
        std::vector<int> delays;
        for (int i = 0; i < list.count; i++)
            delays.push_back(Frame(i).delay);
        return delays;
    }
};

struct ArcEffect {
    const char *name;
    EffectHandler preview, build;
    UINT seed, frames, disturbance, size;
};
const ArcEffect kPlasmaArc = {"Plasma Arc",         PlasmaArcPreview, PlasmaArcBuild,
                              kPlasmaArcRandomSeed, kPlasmaArcFrames, kPlasmaArcDisturbance,
                              kPlasmaArcSize};
const ArcEffect kLadder = {"Jacob's Ladder", LadderPreview, LadderBuild, kLadderRandomSeed,
                           kLadderFrames,    kLadderDisturbance, kLadderSize};
const ArcEffect kBoth[] = {kPlasmaArc, kLadder};

class ArcEffects : public ::testing::Test
{
protected:
    void Set(UINT id, int value) const { dialog_.SetText(id, std::to_string(value).c_str()); }
    void Check(UINT id, bool on) const
    {
        CheckDlgButton(dialog_.get(), id, on ? BST_CHECKED : BST_UNCHECKED);
    }
    void Build(const ArcEffect &effect, Built *built) const
    {
        EffectContext context = {};
        context.dialog = dialog_.get();
        context.frames = &built->list;
        context.host = &built->host.record;
        built->result = effect.build(&context);
    }
    GlobalBlock Preview(const ArcEffect &effect) const
    {
        EffectContext context = {};
        context.dialog = dialog_.get();
        context.host = &host_.record;
        EXPECT_EQ(1, effect.preview(&context));
        return GlobalBlock(context.resultImage);
    }
    static SIZE Size(HGLOBAL image)
    {
        int width = 0, height = 0;
        GetImageInfo(image, &width, &height, nullptr, nullptr);
        return {width, height};
    }

    PageDialog dialog_;
    RecordingHost host_;
};

TEST_F(ArcEffects, ASeedAlwaysGivesTheSameFramesAndDelays)
{
    for (const ArcEffect &effect : kBoth) {
        SCOPED_TRACE(effect.name);
        Set(effect.frames, 8);
        Set(IDC_DELAY, 5);
        Built first, again, other;
        Build(effect, &first);
        Build(effect, &again);
        Set(effect.seed, 1234);
        Build(effect, &other);
        ASSERT_EQ(1, first.result);
        ASSERT_EQ(1, again.result);
        ASSERT_EQ(1, other.result);
        ASSERT_EQ(first.list.count, again.list.count);
        for (int i = 0; i < first.list.count; i++)
            EXPECT_TRUE(SameBytes(first.Frame(i).image, again.Frame(i).image)) << "frame " << i;
        EXPECT_EQ(first.Delays(), again.Delays());
        EXPECT_FALSE(SameBytes(first.Frame(0).image, other.Frame(0).image));
        EXPECT_NE(first.Delays(), other.Delays());
    }
}

// Without disturbance no delay is drawn; with it one draw follows each frame, so every
// later frame grows from other numbers.
TEST_F(ArcEffects, DisturbanceDrawsAMultipleOfTheDelayAfterEachFrame)
{
    for (const ArcEffect &effect : kBoth) {
        SCOPED_TRACE(effect.name);
        Set(effect.frames, 8);
        Set(IDC_DELAY, 7);
        Set(effect.disturbance, 0);
        Built steady;
        Build(effect, &steady);
        Set(effect.disturbance, 3);
        Built disturbed;
        Build(effect, &disturbed);
        ASSERT_EQ(1, steady.result);
        ASSERT_EQ(1, disturbed.result);
        for (int delay : steady.Delays())
            EXPECT_EQ(7, delay);
        for (int delay : disturbed.Delays())
            EXPECT_TRUE(delay == 7 || delay == 14 || delay == 21) << delay;
        EXPECT_TRUE(SameBytes(steady.Frame(0).image, disturbed.Frame(0).image));
        for (int i = 1; i < steady.list.count; i++)
            EXPECT_FALSE(SameBytes(steady.Frame(i).image, disturbed.Frame(i).image)) << i;
    }
}

TEST_F(ArcEffects, PlasmaArcFrameIsHalfAgainAsWideWithTheTubeAndSizePlusEnergyWithout)
{
    const int background = RGB(0, 0, 32), panel = RGB(32, 32, 32);
    struct Case {
        bool tube;
        SIZE size;
        int corner;
    } cases[] = {{true, {162, 108}, panel}, {false, {114, 108}, background}};
    for (const Case &c : cases) {
        Check(kPlasmaArcShowTubeCheck, c.tube);
        GlobalBlock image = Preview(kPlasmaArc);
        ASSERT_TRUE(image);
        EXPECT_EQ(c.size.cx, Size(image.get()).cx);
        EXPECT_EQ(c.size.cy, Size(image.get()).cy);
        GlobalLockGuard<PackedImage> pixels(image.get());
        EXPECT_EQ(c.corner, GetImagePixel(pixels.get(), 0, 0)) << c.tube;
    }
}

TEST_F(ArcEffects, PlasmaArcPreviewWithTheTubeIsTheBuildsFirstFrame)
{
    Set(kPlasmaArcFrames, 8);
    GlobalBlock preview = Preview(kPlasmaArc);
    Built built;
    Build(kPlasmaArc, &built);
    ASSERT_EQ(1, built.result);
    EXPECT_TRUE(SameBytes(preview.get(), built.Frame(0).image));
}

// Fewer frames than the hold still build the whole hold, reported within its own count.
TEST_F(ArcEffects, LadderClimbsThenHoldsATenthOfTheFramesAtLeastTen)
{
    struct Case {
        int frames, climb, total;
    } cases[] = {{8, 0, 10}, {9, 0, 10}, {64, 54, 64}, {200, 180, 200}};
    for (const Case &c : cases) {
        EXPECT_EQ(c.climb, LadderFrames(c.frames).climb) << c.frames;
        EXPECT_EQ(c.total, LadderFrames(c.frames).total()) << c.frames;
    }
    for (int frames : {8, 64}) {
        Set(kLadderFrames, frames);
        Built built;
        Build(kLadder, &built);
        ASSERT_EQ(1, built.result);
        const int total = LadderFrames(frames).total();
        ASSERT_EQ(total, built.list.count);
        ASSERT_EQ(static_cast<size_t>(total), built.host.progress.size());
        for (int i = 0; i < total; i++)
            EXPECT_EQ(std::make_pair(i, total), built.host.progress[i]) << frames;
    }
}

TEST_F(ArcEffects, LadderFrameIsSizeWideAndDepthFactorHigh)
{
    const int saved = settings::AdvancedLadderDepthFactor;
    struct Case {
        int depth, width, height;
    } cases[] = {{200, 80, 160}, {0, 80, 80}, {5000, 80, 240}, {150, 80, 120}};
    for (const Case &c : cases) {
        settings::AdvancedLadderDepthFactor = c.depth;
        GlobalBlock image = Preview(kLadder);
        ASSERT_TRUE(image) << c.depth;
        EXPECT_EQ(c.width, Size(image.get()).cx) << c.depth;
        EXPECT_EQ(c.height, Size(image.get()).cy) << c.depth;
    }
    settings::AdvancedLadderDepthFactor = saved;
}

// The largest scenes with the finest steps grow trees of hundreds of thousands of nodes: a
// frame of each must still render in a 32-bit process, and give back all it took.
TEST_F(ArcEffects, LargestSizeAtComplexityOneRendersAndLeavesNothingBehind)
{
    Set(kPlasmaArcSize, 256);
    Set(kLadderSize, 256);
    const PlasmaArcLook plasma = ReadPlasmaArcLook(dialog_.get());
    const LadderLook ladder = ReadLadderLook(dialog_.get());
    struct Case {
        const char *name;
        std::function<HGLOBAL()> render;
        SIZE size;
    } cases[] = {
        {"plasma arc",
         [&plasma] {
             ArcHistory history;
             SeedRandom(plasma.seed);
             SetUpArcHistory(plasma, true, &history);
             return RenderPlasmaArcFrame(plasma, &history);
         },
         {384, 256}},
        // The widest arc, at the top of the climb.
        {"ladder", [&ladder] { return RenderLadderFrame(ladder, 7, 8); }, {256, 512}},
    };
    for (const Case &c : cases) {
        const DWORD start = GetTickCount();
        HeapCensus census;
        {
            GlobalBlock image(c.render());
            ASSERT_TRUE(image) << c.name;
            EXPECT_EQ(c.size.cx, Size(image.get()).cx);
            EXPECT_EQ(c.size.cy, Size(image.get()).cy);
        }
        EXPECT_EQ(0, census.Leaked()) << c.name;
        std::printf("%s frame at Size 256: %lu ms\n", c.name, GetTickCount() - start);
    }
}

using PointPairs = std::vector<std::pair<long, long>>;
PointPairs Pairs(const std::vector<POINT> &points)
{
    PointPairs pairs;
    for (const POINT &point : points)
        pairs.emplace_back(point.x, point.y);
    return pairs;
}

// The arc of a plasma scene grown from the generator as it stands: from (margin, s / 2) to
// (margin + s, s / 2) within those columns, its steps from Complexity + stepBase.
std::vector<POINT> GrowPlasmaArc(const PlasmaArcLook &look, int margin, int stepBase)
{
    const int s = 2 * look.size, step = look.complexity + stepBase;
    ScopedArcPath path;
    EXPECT_EQ(1, BuildArcPath(path.get(), {margin, s / 2}, {margin + s, s / 2},
                              {margin, 0, margin + s, s}, step, 2 * step / 3 + step, 50.0));
    return CaptureArcPath(*path);
}

// Before the first frame two arcs are grown with steps from Complexity + 16: the first
// becomes the previous arc, the second the older one. A build without the tube starts them 2
// × Energy in (12 at Energy 6), a preview at Energy (6); with the tube both start at a
// quarter of the scene's height (216 / 4).
TEST_F(ArcEffects, PlasmaArcSetUpArcsAndWhereTheyStart)
{
    const struct {
        bool tube, forBuild;
        int margin;
    } cases[] = {{false, true, 12}, {false, false, 6}, {true, true, 54}, {true, false, 54}};
    for (const auto &c : cases) {
        Check(kPlasmaArcShowTubeCheck, c.tube);
        const PlasmaArcLook look = ReadPlasmaArcLook(dialog_.get());
        SeedRandom(look.seed);
        ArcHistory history;
        SetUpArcHistory(look, c.forBuild, &history);
        SeedRandom(look.seed);
        const PointPairs first = Pairs(GrowPlasmaArc(look, c.margin, 16));
        const PointPairs second = Pairs(GrowPlasmaArc(look, c.margin, 16));
        EXPECT_EQ(first, Pairs(history.previous)) << c.tube << c.forBuild;
        EXPECT_EQ(second, Pairs(history.older)) << c.tube << c.forBuild;
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(std::make_pair(static_cast<long>(c.margin), 108L), first.front());
    }
}

// Every frame the previous arc becomes the older one and the live arc (from Energy in, steps
// from Complexity + 12) the previous, whether or not the afterimages are drawn.
TEST_F(ArcEffects, PlasmaArcHistoryMovesOnWithOrWithoutAfterimages)
{
    Check(kPlasmaArcShowTubeCheck, false);
    for (bool afterimage : {true, false}) {
        PlasmaArcLook look = ReadPlasmaArcLook(dialog_.get());
        look.afterimage = afterimage;
        ArcHistory history;
        history.older = {{1, 1}, {2, 2}};
        history.previous = {{3, 3}, {4, 4}};
        SeedRandom(look.seed);
        GlobalBlock frame(RenderPlasmaArcFrame(look, &history));
        ASSERT_TRUE(frame);
        SeedRandom(look.seed);
        EXPECT_EQ(Pairs(GrowPlasmaArc(look, look.energy, 12)), Pairs(history.previous))
            << afterimage;
        EXPECT_EQ((PointPairs{{3, 3}, {4, 4}}), Pairs(history.older)) << afterimage;
    }
}

// Afterimages on a plain background: the older arc through its mask at weight 255 × 30 / 100
// (the after-after-image intensity), then the previous arc at 255 × 40 / 100 over it. Each
// afterimage here is a band of rows (Energy 1 strokes one pass 2 units wide), the older over
// rows 4-17 and the previous over rows 12-25 of columns 2-30, clear of the live arc, which
// starts at the middle of the left edge. The overlap shows the order: the other way round it
// comes to 115, not 116.
TEST_F(ArcEffects, PlasmaArcAfterimagesLayTheOlderArcThenThePrevious)
{
    const int savedOlder = settings::AdvancedArcAfterAfterImageIntensity;
    const int savedPrevious = settings::AdvancedArcAfterImageIntensity;
    settings::AdvancedArcAfterAfterImageIntensity = 30;
    settings::AdvancedArcAfterImageIntensity = 40;
    PlasmaArcLook look = ReadPlasmaArcLook(dialog_.get());
    look.background = RGB(2, 2, 2);
    look.arc = RGB(200, 200, 200);
    look.showTube = false;
    look.energy = 1;
    look.size = 64;
    auto band = [](int top, int bottom) {
        std::vector<POINT> points;
        for (int y = top; y <= bottom; y++) {
            points.push_back({y % 2 ? 30 : 2, y});
            points.push_back({y % 2 ? 2 : 30, y});
        }
        return points;
    };
    auto render = [&](bool afterimage) {
        look.afterimage = afterimage;
        ArcHistory history;
        history.older = band(4, 17);
        history.previous = band(12, 25);
        SeedRandom(look.seed);
        return GlobalBlock(RenderPlasmaArcFrame(look, &history));
    };
    const GlobalBlock plain = render(false), shown = render(true);
    settings::AdvancedArcAfterAfterImageIntensity = savedOlder;
    settings::AdvancedArcAfterImageIntensity = savedPrevious;
    ASSERT_TRUE(plain && shown);
    // The mask blend of a colour over a picture at a percent: 60, 81 and 116 here.
    const auto blend = [](int colour, int picture, int percent) {
        const int m = 255 * percent / 100;
        return colour * m / 255 + picture * (255 - m) / 255;
    };
    const int older = blend(200, 2, 30), previous = blend(200, 2, 40), both = blend(200, older, 40);
    const struct {
        int row, grey;
    } rows[] = {{2, older},    {3, older},    {4, older},    {6, both},
                {7, both},     {8, both},     {10, previous}, {11, previous},
                {12, previous}};
    GlobalLockGuard<PackedImage> before(plain.get()), after(shown.get());
    EXPECT_EQ(65, after->biWidth);
    for (const auto &r : rows)
        for (int x = 2; x <= 14; x++) {
            ASSERT_EQ(RGB(2, 2, 2), GetImagePixel(before.get(), x, r.row)) << "the live arc at " << x;
            EXPECT_EQ(RGB(r.grey, r.grey, r.grey), GetImagePixel(after.get(), x, r.row))
                << x << "," << r.row;
        }
}

// The build draws the glare once for all its frames and sets its history up with the build's
// margin; each frame stays what a scene of its own draws. The preview's history starts at the
// preview's margin.
TEST_F(ArcEffects, PlasmaArcBuildAndPreviewFramesMatchFramesRenderedOneByOne)
{
    Set(kPlasmaArcFrames, 8);
    Set(kPlasmaArcDisturbance, 0);
    for (bool tube : {true, false}) {
        Check(kPlasmaArcShowTubeCheck, tube);
        Built built;
        Build(kPlasmaArc, &built);
        ASSERT_EQ(1, built.result);
        const PlasmaArcLook look = ReadPlasmaArcLook(dialog_.get());
        SeedRandom(look.seed);
        ArcHistory history;
        SetUpArcHistory(look, true, &history);
        for (int i = 0; i < 3; i++) {
            GlobalBlock frame(RenderPlasmaArcFrame(look, &history));
            EXPECT_TRUE(SameBytes(frame.get(), built.Frame(i).image)) << i << tube;
        }
        SeedRandom(look.seed);
        SetUpArcHistory(look, false, &history);
        GlobalBlock first(RenderPlasmaArcFrame(look, &history));
        EXPECT_TRUE(SameBytes(first.get(), Preview(kPlasmaArc).get())) << tube;
    }
}

// Edges of what differs between two frames.
struct DiffExtent {
    int left = 1 << 30, right = -1, leftTop = 0, leftBottom = 0;
};
DiffExtent Differing(HGLOBAL a, HGLOBAL b)
{
    GlobalLockGuard<PackedImage> pa(a), pb(b);
    DiffExtent extent;
    for (int x = 0; x < pa->biWidth; x++)
        for (int y = 0; y < pa->biHeight; y++) {
            if (GetImagePixel(pa.get(), x, y) == GetImagePixel(pb.get(), x, y))
                continue;
            if (x < extent.left) {
                extent.left = x;
                extent.leftTop = y;
            }
            if (x == extent.left)
                extent.leftBottom = y;
            extent.right = std::max(extent.right, x);
        }
    return extent;
}

// At Size 128, Energy 18 and a depth of 200 % the scene is 512 × 1024 drawing units with n 8,
// r 32, h10 102 and the rod feet at 204: an arc at step a of b has its ends at the height
// yc = 788 - 686 a / b and xl = (b - a - 1) / b × 140 + 98 in from either side. Twenty frames
// climb through steps 0-9 of 10, then hold ten frames at step 19 of 20. Two builds that differ
// only in the arc's colour differ where its glow lies: from 36 units (half the widest pass)
// left of its left end to 36 right of its right end, a quarter of that in frame pixels.
TEST_F(ArcEffects, LadderArcClimbsFromTheFeetAndHoldsAtTheTop)
{
    const int savedDepth = settings::AdvancedLadderDepthFactor;
    settings::AdvancedLadderDepthFactor = 200;
    Set(kLadderSize, 128);
    Set(kLadderEnergy, 18);
    Set(kLadderComplexity, 10);
    Set(kLadderDisturbance, 0);
    Set(kLadderFrames, 20);
    Set(kLadderArcColour, RGB(255, 255, 255));
    Built white;
    Build(kLadder, &white);
    Set(kLadderArcColour, RGB(0, 0, 0));
    Built black;
    Build(kLadder, &black);
    settings::AdvancedLadderDepthFactor = savedDepth;
    ASSERT_EQ(1, white.result);
    ASSERT_EQ(1, black.result);
    ASSERT_EQ(20, white.list.count);
    ASSERT_EQ(20, black.list.count);
    EXPECT_EQ(128, Size(white.Frame(0).image).cx);
    EXPECT_EQ(256, Size(white.Frame(0).image).cy);
    for (int i = 0; i < 20; i++) {
        const int a = i < 10 ? i : 19, b = i < 10 ? 10 : 20;
        const double yc = 788 - 686.0 * a / b;
        const double xl = static_cast<double>(b - a - 1) / b * 140 + 98, xr = 512 - xl;
        const DiffExtent arc = Differing(white.Frame(i).image, black.Frame(i).image);
        EXPECT_NEAR((static_cast<int>(xl) - 36) / 4, arc.left, 1) << "frame " << i;
        EXPECT_NEAR((static_cast<int>(xr) + 36) / 4, arc.right, 1) << "frame " << i;
        EXPECT_NEAR(static_cast<int>(yc) / 4, (arc.leftTop + arc.leftBottom) / 2, 1)
            << "frame " << i;
    }
}

} // namespace
