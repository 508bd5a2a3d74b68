/*
 * Grows random arcs as trees of nodes and draws them with GDI. BuildArcPath grows a forking tree
 * leftward from the end point within the right half of the bounds, and a single chain rightward
 * from the start within the left half. It follows the chain to its tip and lets Match pick the
 * end-tree node nearest the tip in height. The arc then runs along the chain and on from the
 * matched node up through its parents to the end. Nodes come from chunks kept on the path and
 * freed together by FreeArcPath; the other helpers draw glow, shaded balls and lines, and
 * AddArcFrames appends frames in turn with randomly stretched delays.
 */
#include "effects/electric_arc.h"

#include "effects/effect_frames.h"
#include "foundation/gdi_guards.h"
#include "imaging/colour_helpers.h"
#include "imaging/rotation.h"
#include "instruments/mask_blend.h"
#include "instruments/random_source.h"

#include <cmath>
#include <cstdlib>
#include <new>

// One chunk of node storage, handed out node by node; the chunks of a path form a list.
struct ArcNodeChunk {
    // The number of nodes per chunk; a chunk is full when used reaches it.
    static constexpr int kNodes = 8192;
    ArcNodeChunk *next;
    int used;
    ArcNode nodes[kNodes];
};

namespace
{

// A zero-filled node from the path's storage; null when no chunk could be had.
ArcNode *NewArcNode(ArcPath *path)
{
    ArcNodeChunk *chunk = path->chunks;
    if (!chunk || chunk->used == ArcNodeChunk::kNodes) {
        // Value-initialising the chunk zero-fills its nodes, so a new node starts with no parent
        // and no children.
        chunk = new (std::nothrow) ArcNodeChunk();
        if (!chunk)
            return nullptr;
        // New chunks go to the front of the list, so the first chunk is always the one being
        // filled.
        chunk->next = path->chunks;
        path->chunks = chunk;
    }
    path->nodeCount++;
    return &chunk->nodes[chunk->used++];
}

bool Inside(POINT point, const RECT &bounds)
{
    return bounds.left <= point.x && point.x < bounds.right && bounds.top <= point.y &&
           point.y < bounds.bottom;
}

int DrawStep(const ArcPath &path)
{
    if (path.maxStep == path.minStep)
        return path.minStep;
    // The modulo never reaches maxStep: minStep 4 and maxStep 10 give steps 4 to 9.
    return path.minStep + Random31() % (path.maxStep - path.minStep);
}

// A step of the given length from the node's point, straight left or right, turned about
// the point by the angle.
POINT Stepped(const ArcNode &node, int step, double degrees)
{
    int x = node.x + step, y = node.y;
    RotatePoint(&x, &y, node.x, node.y, degrees);
    return {x, y};
}

POINT At(const ArcNode &node)
{
    return {node.x, node.y};
}

double AngleDraw(double maxAngle)
{
    // Scales the draw into 0 to maxAngle; a draw of 32767 gives maxAngle itself.
    return Random15() * (1.0 / 32767) * maxAngle;
}

// Visits the tree depth first, first children before second, and keeps the earliest node
// nearest in height to the tip. A node missing a child stands in for it.
void Match(ArcPath *path, ArcNode *node)
{
    for (ArcNode *child : {node->first, node->second}) {
        if (child) {
            Match(path, child);
            continue;
        }
        // A leaf is weighed once per missing child, but the strict comparison keeps the first node
        // found at the best distance.
        const int distance = std::abs(node->y - path->tip->y);
        if (distance < path->bestDistance) {
            path->bestDistance = distance;
            path->matched = node;
        }
    }
}

} // namespace

void TurnStep(POINT from, int step, double degrees, POINT *turned, POINT *mirrored)
{
    // RotatePoint of (x + step, y) about (x, y): with no vertical offset its sums reduce to
    // one product each, and the mirrored turn only changes the sign of the sine.
    const double angle = degrees * kDegreesToRadians;
    const double along = step * std::cos(angle), across = step * std::sin(angle);
    turned->x = mirrored->x = static_cast<int>(along) + from.x;
    turned->y = static_cast<int>(across) + from.y;
    mirrored->y = static_cast<int>(-across) + from.y;
}

ArcNode *GrowArcBranch(ArcPath *path, POINT point, const RECT &bounds, ArcNode *parent,
                       ArcGrowth growth)
{
    ArcNode *node = NewArcNode(path);
    if (!node)
        return nullptr;
    node->parent = parent;
    node->x = point.x;
    node->y = point.y;
    // Forking growth negates the step so it goes leftward, and mirrors the turn so a node can have
    // an upper and a lower child. Each child grows only while its point stays inside the bounds,
    // so a branch stops where its next point would leave them.
    if (growth == ArcGrowth::kForkLeftward) {
        const double angle = AngleDraw(path->maxAngle);
        const int step = DrawStep(*path);
        POINT up, down;
        TurnStep(At(*node), -step, angle, &up, &down);
        // The whole first subtree grows before the second branch draws anything.
        if (!node->first && Inside(up, bounds))
            node->first = GrowArcBranch(path, up, bounds, node, growth);
        if (!node->second && Inside(down, bounds))
            node->second = GrowArcBranch(path, down, bounds, node, growth);
    } else {
        const int step = DrawStep(*path);
        // The parity of a fresh draw chooses whether the chain turns up or down by the drawn
        // angle. The chain ends when its next point falls outside the bounds.
        const int side = Random15();
        const double magnitude = AngleDraw(path->maxAngle);
        const POINT next = Stepped(*node, step, side % 2 ? magnitude : -magnitude);
        if (Inside(next, bounds))
            node->first = GrowArcBranch(path, next, bounds, node, growth);
    }
    // Returns null only when this node could not be had; a child that failed simply stays null.
    return node;
}

int BuildArcPath(ArcPath *path, POINT start, POINT end, const RECT &bounds, int minStep,
                 int maxStep, double maxAngle)
{
    // Frees any earlier arc and clears every field, including the roots, tip and match.
    FreeArcPath(path);
    path->start = start;
    path->end = end;
    path->bounds = bounds;
    path->minStep = minStep;
    path->maxStep = maxStep;
    path->maxAngle = maxAngle;
    const int width = bounds.right - bounds.left;
    // A draw is taken and dropped when the bounds are at least 4 wide, which shifts every later
    // draw along the random sequence.
    if (width / 4 != 0)
        Random31();

    // For odd widths the middle column belongs to neither half: bounds 0 to 101 give a left half
    // of 0–50 and a right half of 51–101.
    const RECT rightHalf = {bounds.right - width / 2, bounds.top, bounds.right, bounds.bottom};
    path->endRoot = GrowArcBranch(path, end, rightHalf, nullptr, ArcGrowth::kForkLeftward);
    const RECT leftHalf = {bounds.left, bounds.top, bounds.left + width / 2, bounds.bottom};
    // The start chain grows only when the end tree could be made. If either fails, everything is
    // freed and the function returns 0.
    if (path->endRoot)
        path->startRoot = GrowArcBranch(path, start, leftHalf, nullptr, ArcGrowth::kSingleRightward);
    if (!path->startRoot) {
        FreeArcPath(path);
        return 0;
    }

    path->tip = path->startRoot;
    // The tip is the last node of the chain, reached through first links only.
    while (path->tip->first)
        path->tip = path->tip->first;
    // Starts above any height difference, so the first node weighed always matches.
    path->bestDistance = 0x0FFFFFFF;
    Match(path, path->endRoot);
    return 1;
}

void DrawArcPath(HDC dc, const ArcPath &path)
{
    if (!path.startRoot)
        return;
    MoveToEx(dc, path.startRoot->x, path.startRoot->y, nullptr);
    // Draws the chain from the start to the tip. A second stroke then runs from the tip to the
    // matched node and up through its parents to the end root.
    for (const ArcNode *node = path.startRoot->first; node; node = node->first)
        LineTo(dc, node->x, node->y);
    if (!path.tip || !path.matched)
        return;
    MoveToEx(dc, path.tip->x, path.tip->y, nullptr);
    for (const ArcNode *node = path.matched; node; node = node->parent)
        LineTo(dc, node->x, node->y);
}

std::vector<POINT> CaptureArcPath(const ArcPath &path)
{
    std::vector<POINT> points;
    try {
        for (const ArcNode *node = path.startRoot; node && node != path.tip; node = node->first)
            points.push_back({node->x, node->y});
        if (path.matched) {
            points.push_back({path.matched->x, path.matched->y});
            for (const ArcNode *node = path.matched; node != path.endRoot; node = node->parent)
                points.push_back({node->x, node->y});
        }
    } catch (const std::bad_alloc &) {
        points.clear();
    }
    return points;
}

void FreeArcPath(ArcPath *path)
{
    while (ArcNodeChunk *chunk = path->chunks) {
        path->chunks = chunk->next;
        delete chunk;
    }
    *path = {};
}

void DrawArcPolyline(HDC dc, const std::vector<POINT> &points)
{
    // Fewer than two points draw nothing.
    if (points.size() < 2)
        return;
    MoveToEx(dc, points[0].x, points[0].y, nullptr);
    for (size_t i = 1; i < points.size(); i++)
        LineTo(dc, points[i].x, points[i].y);
}

void BlendArcGlow(ScopedRenderSurface &picture, ScopedRenderSurface &mask, int colour,
                  int percent, int energy, int unit, const ArcStroke &stroke)
{
    // The mask starts black; the strokes then go from the widest, darkest pen to the narrowest
    // white one, each drawn over the last. Energy 4 and unit 2 give greys 63, 127, 191 and 255 at
    // widths 8, 6, 4 and 2, while energy 0 leaves the mask black.
    FillSurface(mask, 0);
    for (int k = 0; k < energy; k++) {
        const int grey = (k + 1) * 255 / energy;
        ScopedPen pen(mask.dc(), RGB(grey, grey, grey), unit * (energy - k));
        stroke(mask.dc());
    }
    // Both images must hold the sections' drawing before the blend. The picture's section then
    // gets the result back, so later GDI drawing sees the glow.
    mask.CopySectionToImage();
    picture.CopySectionToImage();
    BlendThroughMap(picture.pixels(), 0, mask.pixels(), MapSense::kWhiteTakesColour, colour,
                    percent);
    picture.CopyImageToSection();
}

int ShadeStep(int colour, int dark, int k, int steps)
{
    // The weight climbs to 255 at the last step: 5 steps give 51, 102, 153, 204 and 255.
    return BlendColours(colour, dark, static_cast<int>((k + 1.0) / steps * 255));
}

void DrawShadedBall(HDC dc, POINT centre, int radius, int colour, int dark)
{
    // The null pen leaves the circles without an outline. Each smaller circle is painted over the
    // one before, from the full radius down to 1, and radius 0 draws nothing.
    SelectGuard pen(dc, GetStockObject(NULL_PEN));
    for (int k = 0; k < radius; k++) {
        GdiObject<HBRUSH> brush(CreateSolidBrush(ShadeStep(colour, dark, k, radius)));
        SelectGuard selected(dc, brush.get());
        const int r = radius - k;
        Ellipse(dc, centre.x - r, centre.y - r, centre.x + r, centre.y + r);
    }
}

void DrawShadedLines(HDC dc, const POINT (*lines)[2], int count, int steps, int unit, int colour,
                     int dark)
{
    // Every pass redraws all the lines with a narrower pen, unit × steps wide first and unit wide
    // last.
    for (int k = 0; k < steps; k++) {
        ScopedPen pen(dc, ShadeStep(colour, dark, k, steps), unit * (steps - k));
        for (int i = 0; i < count; i++) {
            MoveToEx(dc, lines[i][0].x, lines[i][0].y, nullptr);
            LineTo(dc, lines[i][1].x, lines[i][1].y);
        }
    }
}

int AddArcFrames(EffectContext *context, int count, int delay, int disturbance,
                 const std::function<HGLOBAL(int)> &render)
{
    // Every frame grows from the generator where the one before left it, and its delay is
    // drawn just after it: one after another.
    return AddFramesInSequence(context, {count, delay}, render, [delay, disturbance](int) {
        // A disturbance of 3 multiplies the delay by 1, 2 or 3, while 0 keeps it fixed.
        return disturbance ? delay * (1 + Random31() % disturbance) : delay;
    });
}
