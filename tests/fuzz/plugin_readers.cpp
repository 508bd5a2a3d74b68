// The plug-in's readers under the fuzz driver: each with its valid seed files, where their
// fields lie, and what a right answer looks like.
#include "fuzz/fuzz.h"

#include "config/config_file.h"
#include "config/data_point_list.h"
#include "config/setting_entry.h"
#include "effects/data_pad.h"
#include "foundation/global_block.h"
#include "imaging/artwork.h"
#include "imaging/packed_image.h"
#include "sound/sound_analysis.h"
#include "sound/wav_reader.h"
#include "ui/control_row.h"
#include "ui/marker_list.h"

#include <zlib.h>

#include <cmath>
#include <cstring>

namespace
{

// Appends little-endian. Put32 writes its low half first, so 0x11223344 becomes 44 33 22 11.
void Put16(Bytes *bytes, uint16_t value)
{
    bytes->push_back(static_cast<uint8_t>(value));
    bytes->push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(Bytes *bytes, uint32_t value)
{
    Put16(bytes, static_cast<uint16_t>(value));
    Put16(bytes, static_cast<uint16_t>(value >> 16));
}

// WAV: ReadSoundImage and AnalyseSound on the same file.

Seed WavSeed(uint16_t channels, uint32_t rate, uint16_t bits, size_t samples, bool listFirst)
{
    // samples counts bytes, not frames: 512 bytes of 16-bit stereo are 128 frames. A fixed formula
    // makes each seed the same on every run.
    Bytes data;
    for (size_t i = 0; i < samples; i++)
        data.push_back(static_cast<uint8_t>(i * 37 + (i >> 3)));
    Seed seed;
    Bytes &b = seed.bytes;
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // Fields are the offsets the binary mutator aims at: sizes, chunk ids and format values. This
    // first one is the RIFF size, left as 0 until the file is complete.
    seed.fields.push_back({b.size(), 4});
    Put32(&b, 0);
    b.insert(b.end(), {'W', 'A', 'V', 'E'});
    if (listFirst) {
        b.insert(b.end(), {'L', 'I', 'S', 'T'});
        seed.fields.push_back({b.size(), 4});
        // A chunk of odd size 7 is followed by eight bytes: seven of payload plus the pad byte
        // RIFF adds to keep chunks on even offsets.
        Put32(&b, 7);
        b.insert(b.end(), {'i', 'i', 'i', 'i', 'i', 'i', 'i', 0});
    }
    seed.fields.push_back({b.size(), 4}); // the chunk id
    b.insert(b.end(), {'f', 'm', 't', ' '});
    seed.fields.push_back({b.size(), 4});
    Put32(&b, 16);
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    // Six zeroed fields of 2, 2, 4, 4, 2 and 2 bytes make the 16 bytes the fmt size announces. The
    // lines below fill them in by their offsets from the block's start.
    for (int width : {2, 2, 4, 4, 2, 2})
        seed.fields.push_back({b.size() + (width == 4 ? 0 : 0), width}), b.resize(b.size() + width);
    size_t at = b.size() - 16;
    // Format tag 1 is plain PCM. The byte rate is rate times alignment, e.g. 44100 times 4 gives
    // 176400.
    b[at] = 1;
    b[at + 2] = static_cast<uint8_t>(channels);
    std::memcpy(&b[at + 4], &rate, 4);
    const uint32_t average = rate * align;
    std::memcpy(&b[at + 8], &average, 4);
    std::memcpy(&b[at + 12], &align, 2);
    std::memcpy(&b[at + 14], &bits, 2);
    seed.fields.push_back({b.size(), 4});
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    seed.fields.push_back({b.size(), 4});
    Put32(&b, static_cast<uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    // The RIFF size leaves out its own id and size field: a mono 8-bit seed of 96 bytes totals 140
    // and records 132.
    const uint32_t riff = static_cast<uint32_t>(b.size() - 8);
    std::memcpy(&b[4], &riff, 4);
    return seed;
}

std::vector<Seed> WavSeeds()
{
    // Mono and stereo, 8 and 16 bits, and one seed with a LIST chunk before fmt, so the reader has
    // to pass over a chunk to reach it.
    return {WavSeed(1, 8000, 8, 96, false), WavSeed(2, 11025, 8, 200, false),
            WavSeed(1, 22050, 16, 300, false), WavSeed(2, 44100, 16, 512, true)};
}

std::vector<std::string> WavFiles()
{
    return {ScratchFile("fuzz.wav")};
}

Verdict LevelsOutOfRange(const SoundAnalysis &a, int flags)
{
    const int top = (flags & kAnalyseNormalize) ? 255 : 256;
    auto bad = [&](const int *levels, int count) {
        for (int i = 0; i < count; i++)
            if (levels[i] < 0 || levels[i] > top)
                return true;
        return false;
    };
    // Band arrays hold frames plus one entries each; the plain level arrays hold frames entries.
    // An empty verdict is a pass.
    if (flags & kAnalyseBands) {
        for (int b = 0; b < kSoundBands; b++)
            if (bad(a.bandLeft[b], a.frames + 1) || bad(a.bandRight[b], a.frames + 1) ||
                bad(a.bandCombined[b], a.frames + 1))
                return "a band level out of range";
    } else if (bad(a.left, a.frames) || bad(a.right, a.frames) || bad(a.combined, a.frames)) {
        return "a level out of range";
    }
    return a.duration < 0 ? "a negative duration" : "";
}

Verdict RunWav(const Bytes &input, Random &random)
{
    const std::string path = WavFiles()[0];
    WriteScratchFile(path, input);
    // Flags below 4 and 1 to 12 frames, so runs of the same file try different analyses.
    const int flags = static_cast<int>(random.Below(4));
    const int frames = 1 + static_cast<int>(random.Below(12));
    DWORD dataSize = 0;
    GlobalBlock image(ReadSoundImage(path.c_str(), &dataSize));
    // A block the reader returns must hold the format header and all of the data chunk it
    // reported.
    if (image && GlobalSize(image.get()) < sizeof(SoundFormat) + dataSize)
        return "a sound image shorter than its data chunk";
    SoundAnalysis a = {};
    Verdict verdict;
    // The analysis and the reader must agree: an input the reader refuses must not be analysed,
    // and a refused analysis must leave its arrays null. FreeSoundAnalysis runs either way.
    if (AnalyseSound(&a, path.c_str(), frames, flags)) {
        if (!image)
            verdict = "analysed what the reader refused";
        else
            verdict = LevelsOutOfRange(a, flags);
    } else if (a.image || a.left || a.bandCombined[0]) {
        verdict = "a refused analysis kept its arrays";
    }
    FreeSoundAnalysis(&a);
    return verdict;
}

// The settings file: ReadSettingsFile over the whole table.

std::vector<Seed> SettingsSeeds()
{
    // The one seed is the file WriteSettingsFile produces, read back byte by byte. It has no
    // fields, and a file that fails to open gives an empty seed.
    const std::string path = ScratchFile(kConfigurationFileName);
    WriteSettingsFile(path);
    FILE *file = std::fopen(path.c_str(), "rb");
    Bytes bytes;
    for (int c; file && (c = std::fgetc(file)) != EOF;)
        bytes.push_back(static_cast<uint8_t>(c));
    if (file)
        std::fclose(file);
    return {{bytes, {}}};
}

std::vector<std::string> SettingsFiles()
{
    return {ScratchFile(kConfigurationFileName)};
}

Verdict RunSettings(const Bytes &input, Random &)
{
    const std::string path = SettingsFiles()[0];
    WriteScratchFile(path, input);
    ReadSettingsFile(path);
    // Whatever the input, every text setting must still hold a zero within kSettingTextSize bytes.
    for (size_t i = 0; i < kSettingsCount; i++) {
        const SettingEntry &entry = kSettingsTable[i];
        if (entry.kind == SettingKind::Text && !std::memchr(entry.value, 0, kSettingTextSize))
            return std::string("the text setting ") + entry.key + " lost its terminating zero";
    }
    return "";
}

// Artwork: InflateArtwork on CPX blocks.

Seed ArtworkSeed(int width, int height, int bits)
{
    uint8_t palette[1024];
    for (int i = 0; i < 1024; i++)
        palette[i] = static_cast<uint8_t>(i * 7);
    GlobalBlock image(CreatePackedImage(width, height, palette, bits));
    Bytes raw;
    {
        GlobalLockGuard<uint8_t> bytes(image.get());
        raw.assign(bytes.get(), bytes.get() + GlobalSize(image.get()));
    }
    // From offset 64 on, every third byte is changed so the pixels are not uniform.
    for (size_t i = 64; i < raw.size(); i += 3)
        raw[i] = static_cast<uint8_t>(i);
    uLongf size = compressBound(raw.size());
    Bytes stream(size);
    compress2(stream.data(), &size, raw.data(), raw.size(), 9);
    stream.resize(size);
    Seed seed;
    // A zeroed header of kArtworkHeaderBytes holds an 8-byte tag, the inflated size at 8 and the
    // stream size at 12. compress2 has already set size to the stream's real length.
    seed.bytes.assign(kArtworkHeaderBytes, 0);
    std::memcpy(seed.bytes.data(), "CPX_HEAD", 8);
    const uint32_t inflated = static_cast<uint32_t>(raw.size()), streamed = static_cast<uint32_t>(size);
    std::memcpy(&seed.bytes[8], &inflated, 4);
    std::memcpy(&seed.bytes[12], &streamed, 4);
    seed.bytes.insert(seed.bytes.end(), stream.begin(), stream.end());
    // The fields are part of the tag, both sizes, two bytes at 52, and the stream's last four
    // bytes, which in zlib's format hold the Adler-32 checksum.
    seed.fields = {{0, 4}, {8, 4}, {12, 4}, {52, 2}, {seed.bytes.size() - 4, 4}};
    return seed;
}

std::vector<Seed> ArtworkSeeds()
{
    // Odd widths at 1, 4, 8 and 24 bits per pixel.
    return {ArtworkSeed(13, 7, 1), ArtworkSeed(9, 5, 4), ArtworkSeed(31, 11, 8), ArtworkSeed(17, 6, 24)};
}

std::vector<std::string> NoFiles()
{
    return {};
}

Verdict RunArtwork(const Bytes &input, Random &)
{
    GlobalBlock image(InflateArtwork(input.data(), input.size()));
    // Refusing the input passes; only an accepted image is checked.
    if (!image)
        return "";
    int width = 0, height = 0, bits = 0;
    uint8_t palette[1024];
    if (!GetImageInfo(image.get(), &width, &height, &bits, palette) || width <= 0 || height <= 0)
        return "an inflated image without a readable header";
    // The product is taken in 64 bits so a large height cannot wrap past the check. The block must
    // reach the end of the last row.
    const uint64_t needed = ImagePixelOffset(bits) + static_cast<uint64_t>(ImageStride(width, bits)) * height;
    if (needed > GlobalSize(image.get()))
        return "an inflated image shorter than its header promises";
    return "";
}

// Data point lists: the setting's text parsed and spread over an animation.

std::vector<Seed> DataPointSeeds()
{
    // Commas separate the two numbers of a point and semicolons separate points: a peak, a
    // straight fall and ten evenly spaced points.
    return {{TextBytes("0,0;25,500;50,1000;75,250;100,0"), {}},
            {TextBytes("0,1000;100,0"), {}},
            {TextBytes("10,100;20,200;30,300;40,400;50,500;60,600;70,700;80,800;90,900;100,1000"), {}}};
}

Verdict RunDataPoints(const Bytes &input, Random &random)
{
    // The text as the setting holds it: up to the first zero byte.
    const std::string text(input.begin(), input.end());
    const std::vector<DataPoint> points = ParseDataPointList(text.c_str());
    if (points.size() > static_cast<size_t>(kMaxDataPoints))
        return "more points than a list holds";
    // Half the runs take 1 to 5 frames and half take 1 to 400.
    const int frames = 1 + static_cast<int>(random.Below(random.Below(2) ? 400 : 5));
    std::vector<double> readings;
    // Interpolation must succeed even for an empty list, give exactly one reading per frame and
    // give only finite readings.
    if (!InterpolateDataPoints(points, frames, &readings))
        return "no readings for a small animation";
    if (readings.size() != static_cast<size_t>(frames))
        return "readings for " + std::to_string(readings.size()) + " frames, not " +
               std::to_string(frames);
    for (double r : readings)
        if (!std::isfinite(r))
            return "a reading that is not a number";
    return "";
}

// The marker list file, read by the radar page's list as it is set up.

std::vector<Seed> MarkerSeeds()
{
    // Lines with an empty name, a fourth field, CRLF ends, a blank line and leading spaces.
    return {{TextBytes("XJS912,330,80\nNEW000,0,90\n,45,60\nTOWER,180,100,extra\n"), {}},
            {TextBytes("A,1,2\r\nB,359,0\r\n\r\n  C,90,50\r\n"), {}}};
}

std::vector<std::string> MarkerFiles()
{
    return {ScratchFile(kMarkerListFileName)};
}

Verdict RunMarkers(const Bytes &input, Random &)
{
    WriteScratchFile(MarkerFiles()[0], input);
    // A hidden, sorted popup list box that holds strings gets MarkerListProc as its window
    // procedure. The two messages that follow load the file into it.
    HWND list = CreateWindowExA(0, "LISTBOX", "", WS_POPUP | LBS_SORT | LBS_HASSTRINGS, 0, 0, 200,
                                200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!list)
        return "no list box";
    SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MarkerListProc));
    SendMessageA(list, WM_CONTROL_INITIALISE, 0, 0);
    SendMessageA(list, WM_CONTROL_REFRESH, 0, 0);
    Verdict verdict;
    const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    // Each item must be nonempty and parse into a name whose zero lies inside the array, with 0 to
    // 2 numbers. Checking stops after the first item that fails.
    for (int i = 0; i < count && verdict.empty(); i++) {
        const std::string text = MarkerListItem(list, i);
        if (text.empty())
            verdict = "an empty item";
        const MarkerItem item = ParseMarkerItem(text.c_str());
        if (!std::memchr(item.name, 0, sizeof item.name) || item.numbers < 0 || item.numbers > 2)
            verdict = "an item read past its fields";
    }
    DestroyWindow(list); // writes the list back
    return verdict;
}

// The data pad's text file.

std::vector<Seed> DataPadSeeds()
{
    // A line longer than the pad's columns, a blank line, CRLF ends and a tab.
    return {{TextBytes("INCOMING TRANSMISSION\nSECTOR 7G CLEAR\n\nCOORDINATES 44.1 -12.9\n"
                       "THIS LINE IS LONGER THAN THE PAD'S THIRTY-SIX COLUMNS\n"),
             {}},
            {TextBytes("ONE\r\nTWO\r\n\tTAB\r\n"), {}}};
}

std::vector<std::string> DataPadFiles()
{
    return {ScratchFile("pad.txt")};
}

Verdict RunDataPad(const Bytes &input, Random &)
{
    WriteScratchFile(DataPadFiles()[0], input);
    HGLOBAL handle = nullptr;
    int lines = -1;
    // The file was written just now, so the reader must accept it whatever it holds.
    if (!ReadDataPadText(DataPadFiles()[0].c_str(), &handle, &lines))
        return "a readable file refused";
    GlobalBlock text(handle);
    // The block must hold at least one row of kDataPadColumns bytes, even for zero lines, and
    // every byte in those rows must be 32 or above, so no tab, line end or other control byte is
    // left.
    if (lines < 0 || GlobalSize(text.get()) < static_cast<SIZE_T>(std::max(lines, 1)) * kDataPadColumns)
        return "a text block shorter than its lines";
    GlobalLockGuard<uint8_t> bytes(text.get());
    for (int i = 0; i < std::max(lines, 1) * kDataPadColumns; i++)
        if (bytes.get()[i] < 32)
            return "a control character in a line";
    return "";
}

} // namespace

// Each entry gives a name, its seed builder, a flag, its run, and the scratch files that run
// writes. Artwork and data points work from memory and list none.
const FuzzReader kWavReader = {"wav", WavSeeds, false, RunWav, WavFiles};
const FuzzReader kSettingsReader = {"settings", SettingsSeeds, true, RunSettings, SettingsFiles};
const FuzzReader kArtworkReader = {"artwork", ArtworkSeeds, false, RunArtwork, NoFiles};
const FuzzReader kDataPointReader = {"datapoints", DataPointSeeds, true, RunDataPoints, NoFiles};
const FuzzReader kMarkerListReader = {"markers", MarkerSeeds, true, RunMarkers, MarkerFiles};
const FuzzReader kDataPadReader = {"datapad", DataPadSeeds, true, RunDataPad, DataPadFiles};
