// The electric arcs of the plasma arc and Jacob's ladder: a random zig-zag chain grown
// rightward from the left electrode and a random forking tree grown leftward from the right
// one, joined at the tree point nearest in height to the chain's end; stroked in glowing
// passes on a black mask that lays the arc colour over the picture. Every random number comes
// from the shared RandomSource in a fixed order, so a seed always grows the same arcs.
#pragma once

#include <windows.h>

#include "foundation/effect_context.h"
#include "imaging/render_surface.h"

#include <cstdint>
#include <functional>
#include <vector>

struct ArcNode {
    ArcNode *parent, *first, *second;
    int32_t x, y;
};

// Nodes come from chunks of zero-filled storage owned by the path: the end tree forks at
// every node and runs to hundreds of thousands of nodes on the largest pages.
struct ArcNodeChunk;

struct ArcPath {
    POINT start, end;
    ArcNode *tip;     // the start chain's last node
    ArcNode *matched; // the end tree's node the tip joins
    ArcNode *startRoot, *endRoot;
    RECT bounds;
    int minStep, maxStep;
    double maxAngle;
    int bestDistance;
    ArcNodeChunk *chunks;
    int nodeCount;
};

// The end tree forks leftward at every node; the start chain runs rightward in one line.
enum class ArcGrowth { kForkLeftward, kSingleRightward };

// The arcs' widest turn from the horizontal, in degrees.
constexpr double kArcMaxAngle = 50.0;

// The point a step away from `from` (straight right for a positive step, left for a
// negative one) turned about `from` by the angle, and by minus the angle: the same points as
// RotatePoint gives, one sine and cosine for the pair where the forks need two of each.
void TurnStep(POINT from, int step, double degrees, POINT *turned, POINT *mirrored);
// Grows a branch from the point until its points leave the bounds: the new node, or null when
// no node could be had (a branch that cannot grow further only shortens the arc).
ArcNode *GrowArcBranch(ArcPath *path, POINT point, const RECT &bounds, ArcNode *parent,
                       ArcGrowth growth);
// Grows both structures and joins them; 1, or 0 when a root node could not be had (all that
// was grown is freed then).
int BuildArcPath(ArcPath *path, POINT start, POINT end, const RECT &bounds, int minStep,
                 int maxStep, double maxAngle);
// Lines along the start chain, across to the matched node and back along the tree to the
// right electrode, with the pen selected into the context.
void DrawArcPath(HDC dc, const ArcPath &path);
// The arc as a point list for the afterimages: the chain without its tip, the matched node,
// and the matched node again with its ancestors short of the end root. Empty when no storage
// could be had.
std::vector<POINT> CaptureArcPath(const ArcPath &path);
// Frees every node of both structures and clears the record.
void FreeArcPath(ArcPath *path);

// Frees the path on every way out of a frame.
class ScopedArcPath
{
public:
    ScopedArcPath() = default;
    ~ScopedArcPath() { FreeArcPath(&path_); }
    ScopedArcPath(const ScopedArcPath &) = delete;
    ScopedArcPath &operator=(const ScopedArcPath &) = delete;

    ArcPath *get() { return &path_; }
    const ArcPath &operator*() const { return path_; }

private:
    ArcPath path_ = {};
};

// Draws the arc's lines with the pen the glow pass selected.
using ArcStroke = std::function<void(HDC)>;

// A polyline through the points; nothing for fewer than two.
void DrawArcPolyline(HDC dc, const std::vector<POINT> &points);

// Strokes the arc energy times on the mask, filled black first: pass k with a grey of
// (k + 1) × 255 / energy and a width of unit × (energy - k), the last and brightest pass the
// thinnest, so the core glows. Then lays the colour over the picture through the mask at the
// percent given; the picture's section holds the result.
void BlendArcGlow(ScopedRenderSurface &picture, ScopedRenderSurface &mask, int colour,
                  int percent, int energy, int unit, const ArcStroke &stroke);

// Shading steps from a dark edge to the full colour: weight (k + 1) / steps × 255 of
// `colour` over `dark`, truncated, for k = 0 .. steps - 1.
int ShadeStep(int colour, int dark, int k, int steps);
// An electrode ball: discs of radius r - k, k = 0 .. r - 1, each lighter than the last,
// without outline.
void DrawShadedBall(HDC dc, POINT centre, int radius, int colour, int dark);
// The lines drawn steps times, each pass narrower (unit × (steps - k)) and lighter: a rod
// shaded round.
void DrawShadedLines(HDC dc, const POINT (*lines)[2], int count, int steps, int unit, int colour,
                     int dark);

// Renders frames 0 .. count - 1 in order and appends each with its delay: the main delay, or
// with disturbance a random multiple of it (1 to disturbance times), drawn after the frame was
// rendered. 0 when a frame cannot be made or added.
int AddArcFrames(EffectContext *context, int count, int delay, int disturbance,
                 const std::function<HGLOBAL(int)> &render);
