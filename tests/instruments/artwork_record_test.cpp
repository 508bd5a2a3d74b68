#include "instruments/artwork_record.h"
#include "resources/resource_ids.h"

#include <gtest/gtest.h>

namespace
{

struct ThreeImages {
    const PackedImage *dial, *mask, *strip;
};

// The record lives in the context's private slot exactly as long as the handler holds it,
// its images in the order of the ids.
TEST(ArtworkRecord, PublishesItsImagesInIdOrderForItsLifetime)
{
    g_module = GetModuleHandleA(nullptr);
    EffectContext context = {};
    {
        ArtworkRecord<ThreeImages> artwork(&context, IDR_STOPWATCH_DIAL, IDR_STOPWATCH_SILHOUETTE, IDR_DIGIT_STRIP_LARGE);
        ASSERT_TRUE(artwork);
        ASSERT_EQ(&artwork.get(), context.effectData);
        const ThreeImages &images = *static_cast<const ThreeImages *>(context.effectData);
        EXPECT_EQ(24, images.dial->biBitCount);
        EXPECT_EQ(761, images.mask->biHeight);
        EXPECT_EQ(1774, images.strip->biWidth);
    }
    EXPECT_EQ(nullptr, context.effectData);
}

TEST(ArtworkRecord, IsFalseWhenAnyImageIsMissing)
{
    g_module = GetModuleHandleA(nullptr);
    EffectContext context = {};
    for (int missing = 0; missing < 3; missing++) {
        int ids[3] = {IDR_STOPWATCH_DIAL, IDR_STOPWATCH_SILHOUETTE, IDR_DIGIT_STRIP_LARGE};
        ids[missing] = 7299;
        ArtworkRecord<ThreeImages> artwork(&context, ids[0], ids[1], ids[2]);
        EXPECT_FALSE(artwork) << missing;
    }
}

} // namespace
