#include "instruments/random_source.h"

#include <gtest/gtest.h>

namespace
{

// Worked out by hand from the two steps: the low word times 0x015A4E35 plus 1, and the whole
// 64-bit state times 0x000015A400004E35 plus 1.
TEST(RandomSource, FirstDrawsAfterSeedOne)
{
    SeedRandom(1);
    EXPECT_EQ(346, Random15());
    EXPECT_EQ(130, Random15());
    EXPECT_EQ(10982, Random15());

    SeedRandom(1);
    EXPECT_EQ(5540, Random31());
    EXPECT_EQ(221838220, Random31());
    EXPECT_EQ(695693412, Random31());
}

// Both draws step the same state: a Random15 between two Random31 changes what follows.
TEST(RandomSource, BothDrawsShareOneState)
{
    SeedRandom(1);
    EXPECT_EQ(5540, Random31());
    EXPECT_EQ(19680, Random15());
    EXPECT_EQ(873684646, Random31());
}

// Passing over n draws leaves the low word where n draws of Random15 leave it, and the high
// word where it was.
TEST(RandomSource, SkippingDrawsLandsWhereDrawingThemDoes)
{
    for (uint64_t draws : {0ull, 1ull, 2ull, 7ull, 1000ull, 65537ull, 3000001ull}) {
        SeedRandom(10632);
        Random31(); // a high word that must survive the skip
        for (uint64_t i = 0; i < draws; i++)
            Random15();
        const int next15 = Random15(), next31 = Random31();
        SeedRandom(10632);
        Random31();
        SkipRandom15(draws);
        EXPECT_EQ(next15, Random15()) << draws;
        EXPECT_EQ(next31, Random31()) << draws;
    }
}

} // namespace
