/*
 * Checks ReadSoundImage on WAV files built byte by byte. It returns a movable global block holding
 * a 16-byte format record followed by the data chunk's bytes as stored, and reports the data size
 * through an optional out parameter. Damaged, unsupported or missing files must give null without
 * leaving a heap block. Each case writes its bytes into a TempWav, reads them back by path and
 * frees the result through GlobalBlock.
 */
#include "sound/wav_reader.h"

#include "foundation/global_block.h"
#include "diagnostics/process_census.h"
#include "wav_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

// PCM stereo, 16-bit, 22050 Hz, 4-byte frames; the fixture writes the average rate as 22050 * 4 =
// 88200.
const WavFormat kStereo16 = {1, 2, 22050, 4, 16};
// Eight samples, 16 bytes, four stereo frames, including both 16-bit extremes.
const Bytes kFourFrames = Samples16({1, -1, 300, -300, 32767, -32768, 5, 6});

// Truncates a copy; used only to shorten files.
Bytes Cut(Bytes bytes, size_t length)
{
    bytes.resize(length);
    return bytes;
}

TEST(WavReader, KeepsTheFormatRecordAndTheDataBytesAsStored)
{
    TempWav file(WavFile(kStereo16, kFourFrames));
    DWORD size = 0;
    GlobalBlock image(ReadSoundImage(file.path(), &size));
    ASSERT_TRUE(image);
    EXPECT_EQ(kFourFrames.size(), size);
    // The block is the 16-byte record plus the data: 16 + 16 = 32 here.
    EXPECT_EQ(size + 16, GlobalSize(image.get()));
    GlobalLockGuard<SoundFormat> locked(image.get());
    EXPECT_EQ(1, locked->formatTag);
    EXPECT_EQ(2, locked->channels);
    EXPECT_EQ(22050u, locked->samplesPerSecond);
    EXPECT_EQ(88200u, locked->averageBytesPerSecond);
    EXPECT_EQ(4, locked->blockAlign);
    EXPECT_EQ(16, locked->bitsPerSample);
    // The samples follow the record byte for byte.
    EXPECT_EQ(0, std::memcmp(kFourFrames.data(), SoundSamples(locked.get()), size));
}

TEST(WavReader, AcceptsShortAndLongFormatChunksAndSkipsOtherChunks)
{
    // An 18-byte body: the 16 format bytes plus two zeros from the resize, the first then set to
    // 0x77.
    Bytes longFormat = FormatBody(kStereo16, 18);
    longFormat[16] = 0x77; // an extension size the reader must not keep
    // Each case gives the bitsPerSample and data size the record must show. A 14-byte fmt ends
    // before bitsPerSample, so it expects 0, while blockAlign still lies inside those 14 bytes.
    // The LIST and fact bodies of 5 and 3 bytes each carry a pad byte the reader must step over.
    struct Case {
        const char *what;
        Bytes file;
        uint16_t bits;
        DWORD size;
    } cases[] = {
        {"fmt of 14 bytes",
         RiffFile({Chunk("fmt ", FormatBody(kStereo16, 14)), Chunk("data", kFourFrames)}), 0, 16},
        {"fmt of 18 bytes", RiffFile({Chunk("fmt ", longFormat), Chunk("data", kFourFrames)}), 16,
         16},
        {"LIST and odd-sized chunks between",
         RiffFile({Chunk("LIST", Bytes(5, 'x')), Chunk("fmt ", FormatBody(kStereo16)),
                   Chunk("fact", Bytes(3, 1)), Chunk("data", kFourFrames)}),
         16, 16},
        {"empty data", WavFile(kStereo16, {}), 16, 0},
    };
    for (const Case &c : cases) {
        TempWav file(c.file);
        // Starts at 99 so a size left unwritten is caught; the empty data case expects 0.
        DWORD size = 99;
        GlobalBlock image(ReadSoundImage(file.path(), &size));
        ASSERT_TRUE(image) << c.what;
        EXPECT_EQ(c.size, size) << c.what;
        // For empty data the block is the 16-byte record alone.
        EXPECT_EQ(c.size + 16, GlobalSize(image.get())) << c.what;
        GlobalLockGuard<SoundFormat> locked(image.get());
        EXPECT_EQ(c.bits, locked->bitsPerSample) << c.what;
        EXPECT_EQ(4, locked->blockAlign) << c.what;
    }
}

TEST(WavReader, RefusesDamagedFilesAndLeavesNothingBehind)
{
    // The good file is 60 bytes: a 12-byte RIFF header, the fmt header at 12, its body at 20 to
    // 35, the data header at 36 to 43 and the samples at 44 to 59. The cuts at 30, 40 and 59
    // therefore fall inside the fmt body, the data header and the samples.
    const Bytes good = WavFile(kStereo16, kFourFrames);
    const Bytes format = Chunk("fmt ", FormatBody(kStereo16));
    const Bytes data = Chunk("data", kFourFrames);
    // The same format with a tag other than 1, the PCM tag every other file here uses.
    WavFormat adpcm = kStereo16;
    adpcm.tag = 2;
    // The header-only fmt file is 20 bytes: 12 of RIFF header and 8 of chunk header claiming a
    // 16-byte body that never follows, so its cut to 20 leaves it whole. The data chunk claiming
    // 17 bytes holds 16.
    struct Case {
        const char *what;
        Bytes file;
    } cases[] = {
        {"empty file", {}},
        {"not RIFF", Bytes{'R', 'I', 'F', 'X'}},
        {"RIFF of another form", RiffFile({format, data}, "AVI ")},
        {"no fmt", RiffFile({data})},
        {"data only before fmt", RiffFile({data, format})},
        {"no data", RiffFile({format})},
        {"not PCM", WavFile(adpcm, kFourFrames)},
        {"data claims more than the file holds",
         RiffFile({format, Chunk("data", kFourFrames, 17)})},
        {"data claims nearly 4 GB", RiffFile({format, Chunk("data", kFourFrames, 0xFFFFFFF8)})},
        // Sizes that wrap the search back to a chunk already passed, which once went round
        // for ever.
        {"fmt claims 8 bytes short of 4 GB", RiffFile({Chunk("fmt ", FormatBody(kStereo16), 0xFFFFFFF8), data})},
        {"a chunk before fmt claims 8 bytes short of 4 GB",
         RiffFile({Chunk("LIST", Bytes(8, 'i'), 0xFFFFFFF8), format, data})},
        {"a chunk between fmt and data claims 8 bytes short of 4 GB",
         RiffFile({format, Chunk("LIST", Bytes(8, 'i'), 0xFFFFFFF8), data})},
        {"fmt claims more than the file holds", Cut(RiffFile({Chunk("fmt ", {}, 16)}), 20)},
        {"cut inside fmt", Cut(good, 30)},
        {"cut inside the data header", Cut(good, 40)},
        {"cut inside the data", Cut(good, good.size() - 1)},
    };
    for (const Case &c : cases) {
        TempWav file(c.file);
        // Taken after the file is written and before the read, so only blocks the reader keeps are
        // counted.
        HeapCensus census;
        EXPECT_EQ(nullptr, ReadSoundImage(file.path(), nullptr)) << c.what;
        EXPECT_EQ(0, census.Leaked()) << c.what;
    }
}

TEST(WavReader, RefusesMissingFilesAndOverlongPaths)
{
    // A missing folder, a 300-character path longer than MAX_PATH's 260, and a null path must each
    // give null.
    EXPECT_EQ(nullptr, ReadSoundImage("C:\\no such folder\\none.wav", nullptr));
    EXPECT_EQ(nullptr, ReadSoundImage(std::string(300, 'a').c_str(), nullptr));
    EXPECT_EQ(nullptr, ReadSoundImage(nullptr, nullptr));
}

} // namespace
