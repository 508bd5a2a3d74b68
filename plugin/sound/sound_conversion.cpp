/*
 * Converts a sound image (a SoundFormat header followed by its samples) to 16-bit stereo, and runs
 * a band-pass filter over such an image in place. ConvertToStereo16 returns a new block, or a
 * duplicate when the sound is already 16-bit stereo, and the caller takes ownership of it.
 * BandPassFilter leaves any other layout untouched.
 */
#include "sound/sound_conversion.h"

#include "foundation/global_block.h"
#include "sound/band_pass.h"

#include <cstring>

namespace
{

int16_t Read16(const uint8_t *bytes)
{
    int16_t value;
    std::memcpy(&value, bytes, 2);
    return value;
}

void Write16(uint8_t *bytes, int value)
{
    const uint16_t low = static_cast<uint16_t>(value);
    std::memcpy(bytes, &low, 2);
}

int Widen8(uint8_t sample)
{
    // Centres an 8-bit sample on 127 and scales it to 16 bits: 0 gives -32512 and 127 gives 0.
    return (sample - 127) * 256;
}

struct FilterState {
    double x1, x2, y1, y2;
};

} // namespace

HGLOBAL ConvertToStereo16(HGLOBAL handle, DWORD dataSize)
{
    GlobalLockGuard<SoundFormat> source(handle);
    const SIZE_T size = GlobalSize(handle);
    // The block must hold the header and at least dataSize bytes of samples.
    if (!source || size < sizeof(SoundFormat) || size - sizeof(SoundFormat) < dataSize)
        return nullptr;
    const int channels = source->channels, bits = source->bitsPerSample;
    if (channels == 2 && bits == 16)
        return DuplicateBlock(handle);
    const bool mono = channels == 1;
    if ((!mono && channels != 2) || (bits != 8 && bits != 16))
        return nullptr;
    // Counts sample frames: one byte each for 8-bit mono, and two bytes each for both 16-bit mono
    // and 8-bit stereo.
    const DWORD frames = bits == 8 && mono ? dataSize : dataSize / 2;
    // Refuses counts where four bytes a frame plus the header would overflow a DWORD.
    if (frames > (MAXDWORD - sizeof(SoundFormat)) / 4)
        return nullptr;

    GlobalBlock result(AllocateSharedBlock(frames * 4 + sizeof(SoundFormat)));
    GlobalLockGuard<SoundFormat> target(result.get());
    if (!target)
        return nullptr;
    *target.get() = *source.get();
    // The copied header keeps the rate; only the channel count and width are set to the new
    // layout.
    target->channels = 2;
    target->bitsPerSample = 16;
    const uint8_t *in = SoundSamples(source.get());
    uint8_t *out = SoundSamples(target.get());
    for (DWORD i = 0; i < frames; i++, out += 4) {
        // A 16-bit source reaching this point is mono, since 16-bit stereo returned earlier, so
        // each sample goes to both channels.
        if (bits == 16) { // mono
            const int sample = Read16(in + 2 * i);
            Write16(out, sample);
            Write16(out + 2, sample);
        } else if (mono) {
            Write16(out, Widen8(in[i]));
            Write16(out + 2, Widen8(in[i]));
        } else {
            Write16(out, Widen8(in[2 * i]));
            Write16(out + 2, Widen8(in[2 * i + 1]));
        }
    }
    return result.release();
}

int BandPassFilter(SoundFormat *image, double centre, double bandwidth, DWORD dataSize)
{
    const BandPass f = MakeBandPass(image->samplesPerSecond, centre, bandwidth);
    // Other layouts pass through unfiltered but still return 1.
    if (image->channels != 2 || image->bitsPerSample != 16)
        return 1;

    FilterState states[2] = {};
    uint8_t *samples = SoundSamples(image);
    for (DWORD i = 0; i < dataSize / 2; i++) {
        // Samples alternate left and right, so even indices use the left state and odd ones the
        // right, and each channel keeps its own past values.
        FilterState &s = states[i % 2];
        const double x = Read16(samples + 2 * i) * kSampleScale;
        // The biquad difference equation: the new output comes from this input, the two earlier
        // inputs and the two earlier outputs.
        const double y = f.a0 * x + f.a1 * s.x1 + f.a2 * s.x2 - f.b1 * s.y1 - f.b2 * s.y2;
        s.x2 = s.x1;
        s.x1 = x;
        s.y2 = s.y1;
        s.y1 = y;
        Write16(samples + 2 * i, FilteredSample(y));
    }
    return 1;
}
