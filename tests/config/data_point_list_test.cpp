/*
 * Tests ParseDataPointList, which reads "position,value;" pairs into DataPoints, and
 * InterpolateDataPoints, which joins them into one reading per frame, a value divided by 1000 (140
 * reads 0.14). Positions are percentages of the frame count, so a point at p opens its span at
 * frame trunc(frames × p / 100). Curve runs both and checks that one reading per frame comes back.
 */
#include "config/data_point_list.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

constexpr char kTachometerDefault[] = "0,140;14,200;20,680;39,870;44,220;67,310;80,570;92,680;100,140";

std::vector<double> Curve(const char *text, int frames)
{
    std::vector<double> readings;
    EXPECT_TRUE(InterpolateDataPoints(ParseDataPointList(text), frames, &readings));
    EXPECT_EQ(static_cast<size_t>(frames), readings.size()) << text;
    return readings;
}

TEST(DataPointList, ParsesPairsSkippingItemsThatAreNotPairs)
{
    struct Case {
        const char *text;
        std::vector<std::pair<int, int>> points;
    } cases[] = {
        {"0,140;14,200;100,140", {{0, 140}, {14, 200}, {100, 140}}},
        {"", {}},
        {"0,1;junk;50;60,x;70,7 trailing;100,2", {{0, 1}, {70, 7}, {100, 2}}},
        {" 5, -6;+7,8;9 ,10;;", {{5, -6}, {7, 8}}}, // "%d" skips blanks before a number only
        {"1,99999999999;-99999999999,2", {{1, 2147483647}, {-2147483647 - 1, 2}}},
    };
    for (const Case &c : cases) {
        const std::vector<DataPoint> points = ParseDataPointList(c.text);
        ASSERT_EQ(c.points.size(), points.size()) << c.text;
        for (size_t i = 0; i < points.size(); i++) {
            EXPECT_EQ(c.points[i].first, points[i].position) << c.text << " item " << i;
            EXPECT_EQ(c.points[i].second, points[i].value) << c.text << " item " << i;
        }
    }
}

// Of 30 pairs only the first 24 are kept.
TEST(DataPointList, ReadsAtMost24PointsFromThe260CharactersOfTheControl)
{
    std::string many;
    for (int i = 0; i < 30; i++)
        many += std::to_string(i) + ",1;";
    EXPECT_EQ(24u, ParseDataPointList(many.c_str()).size());

    // 255 blanks plus "1,23456" make 262 characters; the first 260 end at "1,234", so the value is
    // 234.
    std::string longText(255, ' '); // blanks, then a pair that straddles character 260
    longText += "1,23456";
    const std::vector<DataPoint> cut = ParseDataPointList(longText.c_str());
    ASSERT_EQ(1u, cut.size());
    EXPECT_EQ(234, cut[0].value);
}

TEST(DataPointList, DefaultTachometerListStandsAtItsFrameIndices)
{
    // For example, position 14 gives 64 × 14 / 100 = 8.96, frame 8; position 39 gives 24.96, frame
    // 24.
    const std::vector<double> readings = Curve(kTachometerDefault, 64);
    // Each point's reading opens its span at trunc(64 x position / 100).
    const struct {
        int frame;
        double reading;
    } starts[] = {{0, 0.14},  {8, 0.2},   {12, 0.68}, {24, 0.87},
                  {28, 0.22}, {42, 0.31}, {51, 0.57}, {58, 0.68}};
    for (const auto &start : starts)
        EXPECT_NEAR(start.reading, readings[start.frame], 1e-12) << "frame " << start.frame;
    // Frame 3 is 3 of the 8 frames from 0.14 toward 0.2.
    EXPECT_NEAR(0.14 + 3 * 0.06 / 8, readings[3], 1e-12);
    // The span opens at frame 58 (position 92) and closes at 64 (position 100), so frame 63 is 5/6
    // of the way.
    EXPECT_NEAR(0.68 + 5 * (0.14 - 0.68) / 6, readings[63], 1e-12) << "last span ends at 64";
}

TEST(DataPointList, ShortAndShiftedListsLeaveTheRestAtZero)
{
    struct Case {
        const char *text;
        int frames;
        std::vector<double> readings;
    } cases[] = {
        {"", 4, {0, 0, 0, 0}},
        {"0,500", 4, {0, 0, 0, 0}},                       // one point: nothing to join
        {"0,0;80,800", 5, {0, 0.16, 0.32, 0.48, 0.64}},  // the last point is moved to frame 5
        {"50,500;100,500", 4, {0.5, 0.5, 0, 0}},          // a late start moves to frame 0
    };
    for (const Case &c : cases) {
        const std::vector<double> readings = Curve(c.text, c.frames);
        for (int i = 0; i < c.frames; i++)
            EXPECT_NEAR(c.readings[i], readings[i], 1e-12) << c.text << " frame " << i;
    }
}

TEST(DataPointList, HandEditedListsNeverReachPastTheLastFrame)
{
    // Negative, unsorted, repeated and huge positions, as a settings file may hold them.
    const char *lists[] = {
        "-50,100;200,900",
        "0,100;70,900;30,500;30,600;100,100",
        "-2147483648,100;2147483647,900;5,100",
        "100,100;0,900",
        "0,100;0,900;0,300",
    };
    for (const char *list : lists)
        for (int frames : {1, 2, 7, 64}) {
            const std::vector<double> readings = Curve(list, frames);
            // Each reading stays between the list's smallest and largest value (0.1 and 0.9), or
            // is zero.
            for (double reading : readings)
                EXPECT_TRUE(reading == 0 || (reading >= 0.1 - 1e-12 && reading <= 0.9 + 1e-12))
                    << list << " over " << frames << ": " << reading;
        }
    // A curve from before the start runs on from frame 0: 4 frames of its 10.
    const std::vector<double> early = Curve("-150,0;100,1000", 4);
    EXPECT_NEAR(0.0, early[0], 1e-12);
    // −150 and 100 map to frames −6 and 4, a 10-frame span moved to begin at frame 0, so frame 3
    // reads 3/10 of 1.0.
    EXPECT_NEAR(0.3, early[3], 1e-12);
}

} // namespace
