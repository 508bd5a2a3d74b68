// Data point lists: the curves the gauges follow, kept as a setting's text of "%d,%d" pairs
// separated by ";" (position along the animation in per cent, reading in thousandths of full
// scale), and spread over the frames of an animation.
#pragma once

#include <vector>

struct DataPoint {
    int position; // 0..100 per cent of the animation, as the editors keep it
    int value;    // 0..1000 thousandths of full scale
};

// The most points a list is read with; the rest of the text is ignored.
constexpr int kMaxDataPoints = 24;
// The most characters of the text that are read.
constexpr int kDataPointTextLength = 260;

// The points of the text in order, at most kMaxDataPoints. An item that is not a number, a
// comma and a number is skipped up to the next ";"; numbers beyond an int saturate.
std::vector<DataPoint> ParseDataPointList(const char *text);

// The reading of each of `frames` frames as a fraction of full scale. Point k stands at
// frame trunc(frames x position / 100), the last point at `frames`; each pair of neighbours
// k, k + 1 lying forward appends its straight line from point k's reading towards point
// k + 1's, one value a frame, from frame 0 on. Frames no pair reaches read 0: a list of
// one point or none is flat at 0, and a list that starts late leaves its end at 0. Pairs
// that lie backwards or on one frame add nothing, and nothing lands past the last frame,
// whatever a hand-edited list holds. False when the values cannot be allocated.
bool InterpolateDataPoints(const std::vector<DataPoint> &points, int frames,
                           std::vector<double> *readings);
