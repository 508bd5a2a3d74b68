#include "instruments/random_source.h"

namespace
{

// Low and high words of the state. Random15 steps the low word on its own; Random31 steps
// both as one 64-bit number, so the two draws interleave on the same state. Each thread has
// its own: frames drawn on several processors at once each run their own sequence.
thread_local uint32_t g_low = 0, g_high = 0;

} // namespace

void SeedRandom(uint32_t seed)
{
    g_low = seed;
    g_high = 0;
}

constexpr uint32_t kMultiplier15 = 0x015A4E35u;

int Random15()
{
    g_low = g_low * kMultiplier15 + 1u;
    return static_cast<int>(g_low >> 16 & 0x7FFF);
}

int Random31()
{
    uint64_t state = static_cast<uint64_t>(g_high) << 32 | g_low;
    state = state * 0x000015A400004E35ull + 1u;
    g_low = static_cast<uint32_t>(state);
    g_high = static_cast<uint32_t>(state >> 32);
    return static_cast<int>(g_high & 0x7FFFFFFF);
}

// n steps of x -> a x + 1 make one step x -> A x + C; A and C are built up by squaring, as
// a power is, so that a billion draws cost a few dozen multiplications.
void SkipRandom15(uint64_t draws)
{
    uint32_t multiplier = 1, increment = 0;
    uint32_t stepMultiplier = kMultiplier15, stepIncrement = 1;
    for (; draws; draws >>= 1) {
        if (draws & 1) {
            multiplier *= stepMultiplier;
            increment = increment * stepMultiplier + stepIncrement;
        }
        stepIncrement *= stepMultiplier + 1;
        stepMultiplier *= stepMultiplier;
    }
    g_low = g_low * multiplier + increment;
}
