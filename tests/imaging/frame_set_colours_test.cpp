/*
 * Checks that reducing a frame set's colours gives the same result on several worker threads as on
 * one. Reduce builds nine frames and calls MakeFramePalette, then FindUnchangedPixels when
 * supercompress is set, then ReduceFrames. It captures each frame's bytes with its transparent
 * index, and the progress calls as one string. The test compares 1-worker and 3-worker runs with
 * dithering on and off under three marking settings. With no marking, it also checks each frame
 * against RemapImage or DitherImage applied to that frame alone.
 */
#include "foundation/frame_list.h"
#include "foundation/global_block.h"
#include "imaging/colour_reduction.h"
#include "imaging/frame_set_colours.h"
#include "imaging/packed_image.h"
#include "diagnostics/process_census.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

// Both the plain area of every frame and options.background use this colour.
constexpr int kBackground = 0x102030;

// Frames of a moving gradient and a noisy band over a plain background, some pixels
// unchanged from frame to frame.
void MakeFrames(FrameList *list, int count)
{
    // One seed runs across all frames, so the noise differs per frame, yet each call builds
    // identical lists, which the two Reduce runs rely on.
    unsigned seed = 5;
    for (int f = 0; f < count; f++) {
        HGLOBAL handle = CreatePackedImage(37, 23, nullptr, 24);
        GlobalLockGuard<PackedImage> image(handle);
        for (int y = 0; y < 23; y++)
            for (int x = 0; x < 37; x++) {
                seed = seed * 1103515245 + 12345;
                int colour = kBackground;
                // Rows 0 to 7 hold a gradient shifted by f. Rows 8 to 13 are noise right of column
                // f, so the plain area there grows by one pixel each frame, and the rows below
                // never change.
                if (y < 8)
                    colour = ((x * 7 + f * 11) & 255) | (y * 30) << 8 | ((x + f) * 5 & 255) << 16;
                else if (y < 14 && x > f)
                    colour = seed >> 8 & 0xFFFFFF;
                SetImagePixel(image.get(), x, y, colour);
            }
        // The handle goes to the list, and FreeFrameList releases it at the end of each run.
        AddFrame(list, handle, 3);
    }
}

// Logs every Status and Progress call in order, separated by |, so two runs' reports can be
// compared as one string.
class Recorder : public ColourWorkProgress
{
public:
    void Status(const char *text) override { calls += std::string("status ") + text + "|"; }
    void Progress(int position, int total) override
    {
        calls += std::to_string(position) + "/" + std::to_string(total) + "|";
    }
    std::string calls;
};

// A frame's stored bytes and its transparent index.
std::string FrameBytes(const FrameList &list, int i)
{
    FrameRecord record;
    // A missing frame yields "missing", which compares unequal to any real frame.
    if (!GetFrame(&record, &list, i))
        return "missing";
    GlobalLockGuard<PackedImage> image(record.image);
    const char *bytes = reinterpret_cast<const char *>(image.get());
    // The transparent index is appended as decimal text, so a frame whose bytes agree but whose
    // index differs still mismatches.
    return std::string(bytes, GlobalSize(record.image)) + std::to_string(record.transparentIndex);
}

struct Reduced {
    std::vector<std::string> frames;
    std::string calls;
};

Reduced Reduce(const FrameSetOptions &options, int workers)
{
    FrameList list = {};
    MakeFrames(&list, 9);
    Recorder progress;
    FrameSetPalette palette = {};
    palette.optimisationIndex = -1;
    EXPECT_TRUE(MakeFramePalette(&list, options, progress, &palette));
    // Unchanged pixels are found only for supercompress, after the palette is made and before the
    // frames are reduced.
    if (options.supercompress) {
        EXPECT_TRUE(FindUnchangedPixels(&list, progress));
    }
    EXPECT_TRUE(ReduceFrames(&list, options, progress, &palette, workers));
    Reduced reduced;
    for (int i = 0; i < list.count; i++)
        reduced.frames.push_back(FrameBytes(list, i));
    reduced.calls = progress.calls;
    FreeFrameList(&list);
    return reduced;
}

// Frames reduced on several threads are those reduced one after another, byte for byte, and
// the progress told is the same; with no marking, each frame is what reducing it on its own
// gives.
TEST(FrameSetColours, ThreadsReduceEveryFrameAsOneThreadDoes)
{
    HeapCensus census;
    for (bool dither : {true, false})
        for (int marks = 0; marks < 3; marks++) {
            FrameSetOptions options = {};
            options.optimisedPalette = true;
            options.dither = dither;
            // marks 0 marks nothing; 1 sets supercompress and mask; 2 sets mask and transparent
            // with the full search.
            options.supercompress = marks == 1;
            options.mask = marks >= 1;
            options.transparent = marks == 2;
            options.fastRemap = marks != 2;
            options.background = kBackground;
            const Reduced one = Reduce(options, 1);
            const Reduced three = Reduce(options, 3);
            // The progress text must match exactly, so the worker count must not change the order
            // or number of reports.
            EXPECT_EQ(one.calls, three.calls);
            ASSERT_EQ(one.frames.size(), three.frames.size());
            for (size_t i = 0; i < one.frames.size(); i++)
                EXPECT_TRUE(one.frames[i] == three.frames[i])
                    << "frame " << i << ", dither " << dither << ", marks " << marks;
            // Marking changes frames beyond plain reduction, so only unmarked runs are compared
            // with single-frame reduction.
            if (marks)
                continue;

            FrameList list = {};
            MakeFrames(&list, 9);
            Recorder progress;
            FrameSetPalette p = {};
            ASSERT_TRUE(MakeFramePalette(&list, options, progress, &p));
            for (int i = 0; i < list.count; i++) {
                FrameRecord record;
                ASSERT_TRUE(GetFrame(&record, &list, i));
                GlobalBlock alone(dither ? DitherImage(record.image, p.palette, p.bits, p.colours,
                                                       options.fastRemap)
                                         : RemapImage(record.image, p.palette, p.bits, p.colours,
                                                      options.fastRemap));
                GlobalLockGuard<PackedImage> image(alone.get());
                const std::string bytes(reinterpret_cast<const char *>(image.get()),
                                        GlobalSize(alone.get()));
                // "-1" is the transparent index each frame carries when nothing is marked.
                EXPECT_TRUE(bytes + "-1" == one.frames[i]) << "frame " << i;
            }
            FreeFrameList(&list);
        }
    EXPECT_EQ(0, census.Leaked());
}

} // namespace
