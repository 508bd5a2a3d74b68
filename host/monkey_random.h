// The monkey's random source: one sequence per seed and stream, the same on every machine.
#pragma once

#include <cstdint>
#include <initializer_list>

class MonkeyRandom
{
public:
    MonkeyRandom(unsigned long seed, uint32_t stream)
        : state_(static_cast<uint64_t>(seed) << 32 ^ stream * 0x9E3779B97F4A7C15ull)
    {
    }

    // SplitMix64: every seed gives a well-mixed sequence from its first number on.
    uint32_t Next()
    {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
    }
    // 0 .. count - 1 (0 when count is not positive).
    int Below(int count) { return count > 0 ? static_cast<int>(Next() % count) : 0; }
    long Between(long low, long high)
    {
        return low + static_cast<long>(Next() % static_cast<uint32_t>(high - low + 1));
    }
    bool Chance(int percent) { return Below(100) < percent; }
    // An index into weights, each chosen in proportion to its weight.
    int Weighted(std::initializer_list<int> weights)
    {
        int total = 0;
        for (int weight : weights)
            total += weight;
        int pick = Below(total), index = 0;
        for (int weight : weights) {
            if (pick < weight)
                return index;
            pick -= weight;
            index++;
        }
        return 0;
    }

private:
    uint64_t state_;
};
