/*
 * Checks the frame list's contract with small images. Frames appended keep their order and delay.
 * A record put back replaces the stored one, mask included. The last delay can be changed. Freeing
 * releases every global block and leaves an empty list that takes frames again. Each call returns
 * 0 for an empty list or an index outside 0 to count - 1.
 */
#include "foundation/frame_list.h"
#include "imaging/packed_image.h"
#include "diagnostics/process_census.h"

#include <gtest/gtest.h>

namespace
{

HGLOBAL SmallImage()
{
    // Each call makes a fresh block, which the list later frees along with the rest.
    return CreatePackedImage(4, 3, nullptr, 8);
}

TEST(FrameList, AppendsInOrderAndFreesEverything)
{
    HeapCensus census;
    FrameList list = {};
    for (int i = 0; i < 3; i++)
        ASSERT_EQ(1, AddFrame(&list, SmallImage(), 10 + i));
    ASSERT_EQ(3, list.count);
    ASSERT_NE(nullptr, list.block);

    FrameRecord record;
    for (int i = 0; i < 3; i++) {
        ASSERT_EQ(1, GetFrame(&record, &list, i));
        EXPECT_NE(nullptr, record.image);
        // A newly added frame has no mask and a transparent index of -1.
        EXPECT_EQ(nullptr, record.mask);
        EXPECT_EQ(10 + i, record.delay);
        EXPECT_EQ(-1, record.transparentIndex);
    }

    // A record given a mask owns it too.
    ASSERT_EQ(1, GetFrame(&record, &list, 1));
    // FreeFrameList frees this mask too, as the census reading 0 at the end shows.
    record.mask = CreatePackedImage(4, 3, nullptr, 1);
    record.transparentIndex = 7;
    ASSERT_EQ(1, PutFrame(&record, &list, 1));
    FrameRecord back;
    ASSERT_EQ(1, GetFrame(&back, &list, 1));
    EXPECT_EQ(record.mask, back.mask);
    EXPECT_EQ(7, back.transparentIndex);

    // Only the frame at count - 1 changes, here index 2.
    ASSERT_EQ(1, SetLastFrameDelay(&list, 99));
    ASSERT_EQ(1, GetFrame(&back, &list, 2));
    EXPECT_EQ(99, back.delay);

    EXPECT_EQ(1, FreeFrameList(&list));
    EXPECT_EQ(0, list.count);
    EXPECT_EQ(nullptr, list.block);
    EXPECT_EQ(0, census.Leaked());

    // An emptied list takes frames again.
    ASSERT_EQ(1, AddFrame(&list, SmallImage(), 5));
    EXPECT_EQ(1, list.count);
    FreeFrameList(&list);
    EXPECT_EQ(0, census.Leaked());
}

TEST(FrameList, RefusesWhatIsNotThere)
{
    FrameList list = {};
    FrameRecord record = {};
    // On an empty list each call returns 0 and allocates nothing.
    EXPECT_EQ(0, SetLastFrameDelay(&list, 3));
    EXPECT_EQ(0, list.count);
    EXPECT_EQ(nullptr, list.block);
    EXPECT_EQ(0, GetFrame(&record, &list, 0));
    EXPECT_EQ(0, PutFrame(&record, &list, 0));

    ASSERT_EQ(1, AddFrame(&list, SmallImage(), 1));
    EXPECT_EQ(0, GetFrame(&record, &list, 1)); // index equal to count
    EXPECT_EQ(0, GetFrame(&record, &list, -1));
    EXPECT_EQ(0, PutFrame(&record, &list, 1));
    FreeFrameList(&list);
}

} // namespace
