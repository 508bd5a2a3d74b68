/*
 * Reads a gauge curve from text and spreads it over the frames of an animation. ParseDataPointList
 * takes up to kMaxDataPoints "position,value" items from the first kDataPointTextLength
 * characters, dropping malformed ones; InterpolateDataPoints turns each per-cent position into a
 * frame index and fills the readings with straight lines between neighbours, values scaled by
 * 0.001.
 */
#include "config/data_point_list.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

namespace
{

// A decimal integer as "%d" reads one: leading blanks, a sign, digits; saturated to int.
bool ReadNumber(const char **cursor, int *number)
{
    char *end = nullptr;
    errno = 0;
    const long value = std::strtol(*cursor, &end, 10);
    if (end == *cursor)
        return false;
    *number = static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
    *cursor = end;
    return true;
}

bool ReadItem(const char *item, DataPoint *point)
{
    // The comma must follow the first number at once: a blank before it fails the item, while
    // blanks after it are skipped by strtol.
    return ReadNumber(&item, &point->position) && *item++ == ',' &&
           ReadNumber(&item, &point->value);
}

// Where a frame index lands, kept far inside long long's range for any int position: only
// differences of indices are used, and they stay exact.
long long FrameIndex(int frames, int position)
{
    return static_cast<long long>(frames * (position * 0.01));
}

} // namespace

std::vector<DataPoint> ParseDataPointList(const char *text)
{
    std::vector<DataPoint> points;
    if (!text)
        return points;
    const std::string_view whole(text, strnlen(text, kDataPointTextLength));
    size_t start = 0;
    while (start < whole.size() && points.size() < kMaxDataPoints) {
        // When no ';' remains the last item runs to the end of the text; npos is cut to the size.
        const size_t end = std::min(whole.find(';', start), whole.size());
        const std::string item(whole.substr(start, end - start));
        DataPoint point = {};
        if (ReadItem(item.c_str(), &point))
            points.push_back(point);
        // Empty items, as in ";;", fail ReadItem and are dropped.
        start = end + 1;
    }
    return points;
}

bool InterpolateDataPoints(const std::vector<DataPoint> &points, int frames,
                           std::vector<double> *readings)
{
    try {
        readings->assign(static_cast<size_t>(std::max(frames, 0)), 0.0);
    } catch (const std::bad_alloc &) {
        return false;
    }
    if (points.empty())
        return true;
    std::vector<long long> index;
    for (const DataPoint &point : points)
        index.push_back(FrameIndex(frames, point.position));
    // The last point always lands on the frame count, whatever its position.
    index.back() = frames;

    size_t next = 0;
    for (size_t k = 0; k + 1 < points.size() && next < readings->size(); k++) {
        // Frames 100, points at 0, 50 and 100 with values 0, 1000, 0: the first span is 50, and
        // frames 0 to 49 read 0 up to 0.98.
        const long long span = index[k + 1] - index[k];
        if (span <= 0)
            continue;
        const double from = points[k].value * 0.001, to = points[k + 1].value * 0.001;
        for (long long t = 0; t < span && next < readings->size(); t++)
            readings->at(next++) = from + t * (to - from) / span;
    }
    return true;
}
