// Times the sound analysis of a three-minute 44.1 kHz 16-bit stereo sound, written to a
// temporary file first: level mode, and band mode with its ten band-pass filters.
#include "bench_clock.h"
#include "sound/sound_analysis.h"
#include "sound/wav_fixture.h"
#include "sound/wav_reader.h"

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace
{

// A tone gliding from 30 Hz to 16 kHz and back in each channel, under seeded noise; the
// glide and the sine come from running products and a table, which keeps the emulated
// writing of three minutes short.
Bytes ThreeMinutes()
{
    const int rate = 44100, frames = 180 * rate, sines = 4096;
    std::vector<double> sine(sines);
    for (int i = 0; i < sines; i++)
        sine[i] = std::sin(2 * 3.14159265358979 * i / sines);
    const double glide = std::pow(533.0, 1.0 / frames);
    double step[2] = {30.0 / rate, 16000.0 / rate}, phase[2] = {};
    Bytes samples;
    samples.reserve(static_cast<size_t>(frames) * 4);
    unsigned seed = 1;
    for (int i = 0; i < frames; i++) {
        const double loudness = 10000 + 10000.0 * i / frames;
        for (int c = 0; c < 2; c++) {
            phase[c] += step[c];
            phase[c] -= static_cast<int>(phase[c]);
            step[c] = c ? step[c] / glide : step[c] * glide;
            seed = seed * 1103515245 + 12345;
            const int noise = static_cast<int>(seed >> 17 & 0x3FFF) - 8192;
            const double value = loudness * sine[static_cast<int>(phase[c] * sines)] + noise;
            Append16(&samples, static_cast<uint16_t>(static_cast<int16_t>(value)));
        }
    }
    return WavFile({kPcmFormatTag, 2, 44100, 4, 16}, samples);
}

} // namespace

int main()
{
    const TempWav sound(ThreeMinutes());
    const int frames = 256; // the audio spectrum's first page
    std::printf("%-46s %10s\n", "sound analysis, 3 min 44.1 kHz 16-bit stereo", "seconds");
    const struct {
        const char *name;
        int flags;
    } modes[] = {{"level mode", 0}, {"band mode (ten band-pass filters)", kAnalyseBands}};
    for (const auto &mode : modes) {
        SoundAnalysis analysis;
        const double start = Now();
        const int analysed = AnalyseSound(&analysis, sound.path(), frames, mode.flags);
        const double seconds = Now() - start;
        FreeSoundAnalysis(&analysis);
        std::printf("%-46s %10.2f%s\n", mode.name, seconds, analysed ? "" : " (failed)");
    }
    return 0;
}
