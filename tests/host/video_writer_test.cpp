#include "host/external_program.h"
#include "host/video_writer.h"

#include <gtest/gtest.h>

namespace
{

Document WithDelays(const std::vector<int> &delays)
{
    Document document;
    for (int delay : delays)
        document.frames.push_back(DocumentFrame{OwnedImage(), delay, false, -1});
    return document;
}

} // namespace

// The frames run at one rate whose period divides every delay; each frame lasts its delay's
// worth of periods, so the sum of the delays is the video's length exactly.
TEST(VideoWriter, EveryDelayIsAWholeNumberOfPeriods)
{
    const struct {
        std::vector<int> delays;
        bool milliseconds;
        int unitsPerSecond, period;
        std::vector<int> periods;
    } cases[] = {
        {{5, 5, 5}, false, 100, 5, {1, 1, 1}},          // Match Time: 20 frames a second
        {{10, 100, 10}, false, 100, 10, {1, 10, 1}},    // tenths and a whole second
        {{4, 6, 9}, false, 100, 1, {4, 6, 9}},          // no common period but one hundredth
        {{0, 8}, false, 100, 1, {1, 8}},                // nothing shows for no time: one unit
        {{40, 80, 120}, true, 1000, 40, {1, 2, 3}},     // a millisecond host
    };
    for (const auto &c : cases) {
        const FrameTiming timing = TimeFrames(WithDelays(c.delays), c.milliseconds);
        EXPECT_EQ(c.unitsPerSecond, timing.unitsPerSecond);
        EXPECT_EQ(c.period, timing.period);
        EXPECT_EQ(c.periods, timing.periods);
    }
}

TEST(VideoWriter, FormatsByExtension)
{
    VideoFormat format;
    ASSERT_TRUE(VideoFormatOf("C:\\a\\b.MP4", format));
    EXPECT_EQ(VideoFormat::Mp4, format);
    ASSERT_TRUE(VideoFormatOf("b.webm", format));
    EXPECT_EQ(VideoFormat::WebM, format);
    ASSERT_TRUE(VideoFormatOf("b.mkv", format));
    EXPECT_EQ(VideoFormat::Matroska, format);
    EXPECT_FALSE(VideoFormatOf("b.gif", format));
    EXPECT_FALSE(VideoFormatOf("mp4", format));
}

// Arguments reach the program whole, as the command-line rules split them: spaces and quotes
// inside quotes, backslashes doubled only before a quotation mark.
TEST(ExternalProgram, QuotesArgumentsForTheCommandLineRules)
{
    const struct {
        const char *argument, *quoted;
    } cases[] = {
        {"plain", "plain"},
        {"", "\"\""},
        {"two words", "\"two words\""},
        {"c\"d", "\"c\\\"d\""},
        {"e\\f", "e\\f"},
        {"dir with space\\", "\"dir with space\\\\\""},
        {"a\\\"b", "\"a\\\\\\\"b\""},
        {"-vf scale=x", "\"-vf scale=x\""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.quoted, QuoteArgument(c.argument)) << c.argument;
}
