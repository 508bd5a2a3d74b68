/*
 * Exercises AnalyseSound on small WAV files built with the wav_fixture helpers and written to
 * temporary files. It covers per-frame levels for 8- and 16-bit mono and stereo, normalising, band
 * mode, and the inputs the analysis must refuse, together with MatchTimeDelay's spreading of
 * frames over a playing time. Each successful analysis is released with FreeSoundAnalysis. The
 * failure cases use a HeapCensus to check that nothing stays allocated, and that the record's
 * image, levels and frame count come back cleared.
 */
#include "sound/sound_analysis.h"

#include "protocol/host_records.h"
#include "sound/match_time.h"
#include "diagnostics/process_census.h"
#include "wav_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

// The values are format tag, channels, rate, block align and bits, as the failure cases below show
// by zeroing them one at a time; all four formats play at 8000 samples a second.
const WavFormat kMono8 = {1, 1, 8000, 1, 8};
const WavFormat kStereo8 = {1, 2, 8000, 2, 8};
const WavFormat kMono16 = {1, 1, 8000, 2, 16};
const WavFormat kStereo16 = {1, 2, 8000, 4, 16};

// Copying into a vector lets EXPECT_EQ compare a whole level array at once and print it on
// failure.
std::vector<int> Values(const int *levels, int count)
{
    return {levels, levels + count};
}

// Analyses bytes written to a temporary file; the record is freed by the caller.
int Analyse(SoundAnalysis *analysis, const Bytes &file, int frames, int flags)
{
    // wav lives until the call returns, so the path stays valid for the whole analysis.
    TempWav wav(file);
    return AnalyseSound(analysis, wav.path(), frames, flags);
}

TEST(SoundLevels, EightAndSixteenBitSamplesBecomeMagnitudes)
{
    struct Case {
        const char *what;
        Bytes file;
        std::vector<int> levels;
    } cases[] = {
        {"8-bit", WavFile(kMono8, {127, 0, 255}), {0, 254, 256}},
        {"16-bit", WavFile(kMono16, Samples16({-32768, 32767, -255, 256})), {128, 127, 0, 1}},
    };
    // 8-bit samples become |s - 127| × 2, so 127, 0 and 255 give 0, 254 and 256; 16-bit samples
    // become |s| / 256 truncated, so -32768 gives 128, 32767 gives 127, -255 gives 0 and 256 gives
    // 1.
    for (const Case &c : cases) {
        SoundAnalysis a;
        const int frames = static_cast<int>(c.levels.size());
        ASSERT_EQ(1, Analyse(&a, c.file, frames, 0)) << c.what;
        EXPECT_EQ(c.levels, Values(a.left, frames)) << c.what;
        EXPECT_EQ(c.levels, Values(a.right, frames)) << c.what << ": mono right = left";
        EXPECT_EQ(c.levels, Values(a.combined, frames)) << c.what;
        // The band arrays stay null unless kAnalyseBands is passed.
        EXPECT_EQ(nullptr, a.bandLeft[0]);
        FreeSoundAnalysis(&a);
    }
}

TEST(SoundLevels, StereoSegmentsTakeEachChannelsPeakAndDropTheRemainder)
{
    // 5 sample frames into 2 segments of 2; the fifth (loud) frame is never measured.
    const Bytes samples = Samples16({512, -2560, -1024, 0, 0, 256, 2560, 0, 32767, 32767});
    SoundAnalysis a;
    ASSERT_EQ(1, Analyse(&a, WavFile(kStereo16, samples), 2, 0));
    // Sample frames are (512, -2560), (-1024, 0), (0, 256), (2560, 0): the left peaks are 1024 /
    // 256 = 4 and 2560 / 256 = 10, and the right peaks are 10 and 1.
    EXPECT_EQ((std::vector<int>{4, 10}), Values(a.left, 2));
    EXPECT_EQ((std::vector<int>{10, 1}), Values(a.right, 2));
    // Combined is the mean of the two channel levels, truncated: (4 + 10) / 2 = 7 and (10 + 1) / 2
    // = 5.
    EXPECT_EQ((std::vector<int>{7, 5}), Values(a.combined, 2));
    EXPECT_EQ(2, a.frames);
    // Duration is in milliseconds, truncated: 20 / 32000 s is 0.625 ms.
    EXPECT_EQ(0, a.duration); // 20 bytes at 32000 bytes a second
    FreeSoundAnalysis(&a);
}

TEST(SoundLevels, NormalisingScalesEachChannelByItsOwnPeak)
{
    // Left peaks at 100: 100 -> 255 (305 limited), 50 -> 152; right is silent and stays 0.
    const Bytes samples = Samples16({25600, 0, 12800, 0, 0, 0});
    SoundAnalysis a;
    ASSERT_EQ(1, Analyse(&a, WavFile(kStereo16, samples), 3, kAnalyseNormalize));
    EXPECT_EQ((std::vector<int>{255, 152, 0}), Values(a.left, 3));
    EXPECT_EQ((std::vector<int>{0, 0, 0}), Values(a.right, 3));
    // Combined is still the truncated mean after normalising: 255 / 2 = 127 and 152 / 2 = 76.
    EXPECT_EQ((std::vector<int>{127, 76, 0}), Values(a.combined, 3));
    FreeSoundAnalysis(&a);
}

TEST(SoundLevels, FewerSamplesThanFramesGiveSilenceButTheTruePlayingTime)
{
    SoundAnalysis a;
    // 40 one-byte sample frames against 50 requested: every level is zero, yet the duration counts
    // the real 40 / 8000 s = 5 ms.
    ASSERT_EQ(1, Analyse(&a, WavFile(kMono8, Bytes(40, 0)), 50, kAnalyseNormalize));
    EXPECT_EQ(std::vector<int>(50, 0), Values(a.left, 50));
    EXPECT_EQ(5, a.duration);
    FreeSoundAnalysis(&a);
}

TEST(SoundBands, EightBitStereoAt8000HzLastsOneSecondInBothModes)
{
    // 127 is the 8-bit midpoint, so these samples give level 0; 16000 bytes is 8000 two-byte
    // sample frames, which is one second.
    Bytes samples(16000, 127);
    // Byte 15998 is the left byte of sample frame 7999.
    samples[15998] = 255; // a click in the very last sample frame, left only
    for (int flags : {0, kAnalyseBands}) {
        SoundAnalysis a;
        ASSERT_EQ(1, Analyse(&a, WavFile(kStereo8, samples), 9, flags)) << flags;
        EXPECT_EQ(1000, a.duration) << flags;
        EXPECT_EQ(9, a.frames) << flags;
        FreeSoundAnalysis(&a);
    }
    // Band mode cuts 10 segments of 800: only the tenth, past the frames, hears the click.
    SoundAnalysis a;
    ASSERT_EQ(1, Analyse(&a, WavFile(kStereo8, samples), 9, kAnalyseBands));
    // Band mode leaves the level arrays null.
    EXPECT_EQ(nullptr, a.left);
    for (int b = 0; b < kSoundBands; b++) {
        EXPECT_EQ(std::vector<int>(9, 0), Values(a.bandLeft[b], 9)) << "band " << b;
        // Index 9 is one past the 9 frames asked for, and the test reads it here.
        EXPECT_GT(a.bandLeft[b][9], 0) << "band " << b;
        EXPECT_EQ(0, a.bandRight[b][9]) << "band " << b;
        // With the right channel silent, combined is half the left, truncated.
        EXPECT_EQ(a.bandLeft[b][9] / 2, a.bandCombined[b][9]) << "band " << b;
    }
    FreeSoundAnalysis(&a);
}

TEST(SoundBands, NormalisingReachesFullScaleAcrossAllBands)
{
    Bytes samples;
    for (int i = 0; i < 4000; i++)
        samples.push_back(static_cast<uint8_t>(127 + (i % 16 < 8 ? 60 : -60)));
    SoundAnalysis a;
    ASSERT_EQ(1, Analyse(&a, WavFile(kMono8, samples), 4, kAnalyseBands | kAnalyseNormalize));
    int peak = 0;
    for (int b = 0; b < kSoundBands; b++)
        for (int f = 0; f <= 4; f++) {
            EXPECT_LE(0, a.bandLeft[b][f]);
            EXPECT_GE(255, a.bandLeft[b][f]);
            EXPECT_EQ(a.bandLeft[b][f], a.bandRight[b][f]) << "mono: both channels alike";
            peak = std::max(peak, a.bandLeft[b][f]);
        }
    EXPECT_EQ(255, peak);
    FreeSoundAnalysis(&a);
}

TEST(SoundAnalysis, ThreeChannelsAreSilentInLevelModeAndRefusedInBandMode)
{
    const WavFormat threeChannels = {1, 3, 8000, 3, 8};
    const Bytes file = WavFile(threeChannels, {0, 255, 0, 255, 0, 255});
    SoundAnalysis a;
    ASSERT_EQ(1, Analyse(&a, file, 2, kAnalyseNormalize));
    EXPECT_EQ((std::vector<int>{0, 0}), Values(a.left, 2));
    EXPECT_EQ((std::vector<int>{0, 0}), Values(a.combined, 2));
    FreeSoundAnalysis(&a);
    // The census is made after the first analysis was freed, so only the band-mode call is
    // counted.
    HeapCensus census;
    EXPECT_EQ(0, Analyse(&a, file, 2, kAnalyseBands));
    EXPECT_EQ(0, census.Leaked());
    EXPECT_EQ(nullptr, a.image);
}

TEST(SoundAnalysis, UnusableSoundsFailCleanlyInBothModes)
{
    const Bytes samples(64, 200);
    struct Case {
        const char *what;
        Bytes file;
        int frames;
    } cases[] = {
        {"24-bit", WavFile({1, 1, 8000, 3, 24}, samples), 4},
        {"no bits field", RiffFile({Chunk("fmt ", FormatBody(kMono8, 14)), Chunk("data", samples)}),
         4},
        {"no channels", WavFile({1, 0, 8000, 1, 8}, samples), 4},
        {"zero rate", WavFile({1, 1, 0, 1, 8}, samples), 4},
        {"zero block align", WavFile({1, 1, 8000, 0, 8}, samples), 4},
        {"not a sound", RiffFile({}, "AVI "), 4},
        {"no frames", WavFile(kMono8, samples), 0},
        {"negative frames", WavFile(kMono8, samples), -3},
    };
    // Each unusable input is tried in level, normalised and band mode.
    for (const Case &c : cases)
        for (int flags : {0, kAnalyseNormalize, kAnalyseBands}) {
            SoundAnalysis a;
            HeapCensus census;
            EXPECT_EQ(0, Analyse(&a, c.file, c.frames, flags)) << c.what << " " << flags;
            EXPECT_EQ(0, census.Leaked()) << c.what << " " << flags;
            EXPECT_EQ(nullptr, a.image);
            EXPECT_EQ(nullptr, a.left);
            EXPECT_EQ(0, a.frames);
            FreeSoundAnalysis(&a); // a cleared record frees safely
        }
}

TEST(MatchTime, SpreadsTheFramesOverThePlayingTime)
{
    // GIF-type hosts count delays in units of 10 ms, true-colour hosts in 1 ms.
    EXPECT_EQ(10, HostDelayUnit(kHostFlagGifType));
    EXPECT_EQ(1, HostDelayUnit(kHostFlagTrueColour));
    struct Case {
        int duration, frames, unit, delay;
    } cases[] = {
        {1000, 10, 10, 10}, {1000, 10, 1, 100}, {1999, 10, 10, 19}, {5, 10, 10, 1},
        {0, 10, 1, 1},      {1000, 0, 10, 100}, {1000, 10, 0, 100},
    };
    // Each case is duration / frames in milliseconds, divided by unit and truncated: 1000 / 10 =
    // 100 gives 10 in units of 10 or 100 in units of 1, and 1999 gives 19. A result of 0 becomes
    // 1, and zero frames or a zero unit give 100.
    for (const Case &c : cases)
        EXPECT_EQ(c.delay, MatchTimeDelay(c.duration, c.frames, c.unit))
            << c.duration << " / " << c.frames << " / " << c.unit;
}

} // namespace
