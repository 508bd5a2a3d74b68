/*
 * Feeds thousands of damaged WAV files through the reader and the analysis, and requires each to
 * be either analysed with every level in range or refused with no image kept, with no heap block
 * left over at the end. Mutator's fixed sequence picks each file's seed, its one to three
 * mutations, the analysis flags and the frame count, so every run tries the same cases. One
 * analysis runs before the census is taken. Each file is also read with ReadSoundImage, so an
 * analysis that succeeds where the reader refuses fails the test.
 */
#include "sound/sound_analysis.h"
#include "sound/wav_reader.h"

#include "foundation/global_block.h"
#include "diagnostics/process_census.h"
#include "wav_fixture.h"

#include <gtest/gtest.h>

namespace
{

// A fixed linear congruential sequence, so every run tries the same damaged files.
class Mutator
{
public:
    // The state wraps modulo 2^32 through unsigned arithmetic; dropping its low 8 bits leaves a
    // 24-bit result, 0 to 16777215.
    uint32_t Next()
    {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    // Gives a value from 0 to n-1; n must not be zero, which is why Mutate only asks for a
    // position when the file is not empty.
    uint32_t Below(uint32_t n) { return Next() % n; }

    void Mutate(Bytes *file)
    {
        static const uint32_t kEdgeValues[] = {0, 1, 2, 3, 16, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
        // A position inside the file, so an insertion never lands after the last byte; an empty
        // file gets 0.
        const size_t at = file->empty() ? 0 : Below(static_cast<uint32_t>(file->size()));
        switch (Below(5)) {
        case 0: // one byte anywhere
            if (!file->empty())
                (*file)[at] = static_cast<uint8_t>(Next());
            break;
        case 1: // a size, count or rate field set to an edge value
            // Writes up to four little-endian bytes from the position, stopping at the file's end.
            for (int i = 0; i < 4 && at + i < file->size(); i++)
                (*file)[at + i] = static_cast<uint8_t>(kEdgeValues[Below(8)] >> (8 * i));
            break;
        case 2: // cut short
            // Cutting at position 0 leaves an empty file.
            file->resize(at);
            break;
        case 3: // bytes dropped
            // Drops 0 to 8 bytes, clamped so the range never runs past the end.
            file->erase(file->begin() + at, file->begin() + std::min(file->size(), at + Below(9)));
            break;
        default: // bytes inserted
            // Inserts 0 to 8 copies of one random byte before the position.
            file->insert(file->begin() + at, Below(9), static_cast<uint8_t>(Next()));
            break;
        }
    }

private:
    // A fixed start, so the sequence is the same on every run.
    uint32_t state_ = 20261211;
};

// Five files the reader accepts: 8- and 16-bit, mono and stereo, several rates, and one with a
// LIST chunk ahead of a 14-byte fmt chunk. The 96 sample bytes divide evenly into blocks of 1, 2
// and 4.
std::vector<Bytes> SeedFiles()
{
    Bytes tone;
    for (int i = 0; i < 96; i++)
        tone.push_back(static_cast<uint8_t>(i * 37));
    return {
        WavFile({1, 1, 8000, 1, 8}, tone),
        WavFile({1, 2, 11025, 2, 8}, tone),
        WavFile({1, 1, 22050, 2, 16}, tone),
        WavFile({1, 2, 44100, 4, 16}, tone),
        RiffFile({Chunk("LIST", Bytes(7, 'i')), Chunk("fmt ", FormatBody({1, 2, 8000, 4, 16}, 14)),
                  Chunk("data", tone)}),
    };
}

// Every level the analysis leaves must be one the renderers can draw.
void ExpectLevelsInRange(const SoundAnalysis &a, int flags, int iteration)
{
    const int top = (flags & kAnalyseNormalize) ? 255 : 256;
    // A failing ASSERT here returns only from the lambda, so the remaining arrays are still
    // checked and the test is still marked failed.
    auto check = [&](const int *levels, int count) {
        for (int i = 0; i < count; i++)
            ASSERT_TRUE(levels[i] >= 0 && levels[i] <= top)
                << "mutation " << iteration << " level " << levels[i];
    };
    // Band arrays hold frames + 1 levels for each band and channel; the plain arrays hold frames
    // levels.
    if (flags & kAnalyseBands) {
        for (int b = 0; b < kSoundBands; b++) {
            check(a.bandLeft[b], a.frames + 1);
            check(a.bandRight[b], a.frames + 1);
            check(a.bandCombined[b], a.frames + 1);
        }
    } else {
        check(a.left, a.frames);
        check(a.right, a.frames);
        check(a.combined, a.frames);
    }
    ASSERT_GE(a.duration, 0) << "mutation " << iteration;
}

TEST(SoundFuzz, DamagedFilesAreAnalysedWithinRangeOrRefusedCleanly)
{
    const std::vector<Bytes> seeds = SeedFiles();
    Mutator mutator;
    TempWav wav;
    int accepted = 0, refused = 0;
    // Warm up whatever the system keeps after a first read.
    SoundAnalysis a;
    wav.Write(seeds[0]);
    // Seed 0 is a valid file, so this first analysis must succeed.
    ASSERT_EQ(1, AnalyseSound(&a, wav.path(), 4, kAnalyseBands));
    FreeSoundAnalysis(&a);

    // Taken after the warm-up, so only blocks kept during the loop count as leaks.
    HeapCensus census;
    for (int i = 0; i < 3000; i++) {
        // A copy, so the seeds themselves stay undamaged.
        Bytes file = seeds[mutator.Below(static_cast<uint32_t>(seeds.size()))];
        for (uint32_t m = 1 + mutator.Below(3); m > 0; m--)
            mutator.Mutate(&file);
        wav.Write(file);
        // Flags 0 to 3 and 1 to 12 frames, drawn from the same sequence as the mutations.
        const int flags = static_cast<int>(mutator.Below(4));
        const int frames = 1 + static_cast<int>(mutator.Below(12));

        // The reader's own verdict on the same bytes; GlobalBlock frees its image at the end of
        // the iteration, before the census looks.
        GlobalBlock image(ReadSoundImage(wav.path(), nullptr));
        if (AnalyseSound(&a, wav.path(), frames, flags)) {
            ASSERT_TRUE(image) << "mutation " << i << ": analysed what the reader refused";
            ExpectLevelsInRange(a, flags, i);
            accepted++;
        } else {
            // A refusal must leave no image, yet FreeSoundAnalysis still runs below on both paths.
            ASSERT_EQ(nullptr, a.image) << "mutation " << i;
            refused++;
        }
        FreeSoundAnalysis(&a);
    }
    EXPECT_EQ(0, census.Leaked());
    // Both outcomes must actually be exercised for the run to mean anything.
    EXPECT_GT(accepted, 300);
    // Each outcome needs more than 300 of the 3000 files, over a tenth.
    EXPECT_GT(refused, 300);
}

} // namespace
