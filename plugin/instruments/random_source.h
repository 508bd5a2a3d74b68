// The seeded generator behind every random effect: one state shared by the whole plug-in (one
// for each thread that draws), so that a seed and the same settings always draw the same
// numbers in the same order and give the same animation.
#pragma once

#include <cstdint>

// Starts the sequence again: the low word holds the seed, the high word 0.
void SeedRandom(uint32_t seed);
// 0..32767, from the low word alone (the high word is left as it is).
int Random15();
// 0..2147483647, from the high word of the whole 64-bit state.
int Random31();
// Steps the low word as that many Random15 draws would, without drawing them: a picture that
// needs only part of what a long run of draws makes passes over the rest.
void SkipRandom15(uint64_t draws);
