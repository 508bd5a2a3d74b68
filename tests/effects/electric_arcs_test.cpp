// The arc generator, and the plasma arc and Jacob's ladder built through their real pages.
#include "config/settings.h"
#include "effects/electric_arc.h"
#include "effects/jacobs_ladder.h"
#include "effects/plasma_arc.h"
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

// The build draws the glare once for all its frames; each frame stays what a scene of its
// own draws.
TEST_F(ArcEffects, PlasmaArcBuildFramesMatchFramesRenderedOneByOne)
{
    Set(kPlasmaArcFrames, 8);
    Set(kPlasmaArcDisturbance, 0);
    Built built;
    Build(kPlasmaArc, &built);
    ASSERT_EQ(1, built.result);
    const PlasmaArcLook look = ReadPlasmaArcLook(dialog_.get());
    SeedRandom(look.seed);
    ArcHistory history;
    SetUpArcHistory(look, true, &history);
    for (int i = 0; i < 3; i++) {
        GlobalBlock frame(RenderPlasmaArcFrame(look, &history));
        EXPECT_TRUE(SameBytes(frame.get(), built.Frame(i).image)) << i;
    }
}

} // namespace
