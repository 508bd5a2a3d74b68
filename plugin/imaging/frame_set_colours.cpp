/*
 * Builds one palette for a frame list, marks the pixels unchanged since earlier frames, and
 * reduces each frame to the palette. MakeFramePalette reserves the entry after the colours as
 * maskIndex and, with supercompress, as optimisationIndex. FindUnchangedPixels stores a 1-bit mask
 * in every record after the first. ReduceFrames applies those masks through ReduceFrame, so they
 * take effect only if they were stored before it runs.
 */
#include "imaging/frame_set_colours.h"

#include "foundation/global_block.h"
#include "imaging/colour_reduction.h"
#include "imaging/frame_workers.h"
#include "imaging/octree_quantiser.h"
#include "imaging/palette_search.h"

#include <vector>

namespace
{

// Gives every pixel the mask marks unchanged the optimisation index, which the frame shows
// as transparent and whose entry of the frame's own table is the background.
bool ApplyUnchangedMask(HGLOBAL handle, HGLOBAL maskHandle, int index, int background)
{
    GlobalLockGuard<PackedImage> image(handle);
    GlobalLockGuard<PackedImage> mask(maskHandle);
    if (!image || !mask)
        return false;
    for (int y = 0; y < mask->biHeight; y++)
        for (int x = 0; x < mask->biWidth; x++)
            if (GetImagePixel(mask.get(), x, y) == 1)
                SetImagePixel(image.get(), x, y, index);
    // Only an image with a colour table entry at index gets that entry overwritten. The
    // background, 0x00BBGGRR, is split into RGBQUAD's blue, green, red order, so 0x00FF8000 gives
    // blue 0xFF, green 0x80 and red 0x00.
    if (index < ColourTableEntries(image->biBitCount)) {
        RGBQUAD &entry = reinterpret_cast<RGBQUAD *>(image.get() + 1)[index];
        entry = RGBQUAD{static_cast<BYTE>(background >> 16), static_cast<BYTE>(background >> 8),
                        static_cast<BYTE>(background), 0};
    }
    return true;
}

// The palette image of one true-colour frame, with its background and unchanged pixels
// marked as the options ask; none on failure.
HGLOBAL ReduceFrame(FrameRecord &record, int index, const FrameSetOptions &options,
                    const FrameSetPalette &p, const ColourMatcher &matcher)
{
    const HGLOBAL source = record.image;
    GlobalBlock result(options.dither ? DitherImage(source, matcher, p.bits)
                                      : RemapImage(source, matcher, p.bits));
    // The first frame has no mask, so with supercompress its background-coloured pixels take the
    // reserved entry instead.
    if (result && options.supercompress && index == 0)
        result.reset(ReplaceMatchingPixels(result.get(), source, options.background, p.maskIndex));
    if (result && options.supercompress && record.mask) {
        if (!ApplyUnchangedMask(result.get(), record.mask, p.optimisationIndex, options.background))
            return nullptr;
        record.transparentIndex = p.optimisationIndex;
    }
    if (result && options.mask && p.maskIndex != -1)
        result.reset(ReplaceMatchingPixels(result.get(), source, options.background, p.maskIndex));
    return result.release();
}

} // namespace

bool MakeFramePalette(const FrameList *frames, const FrameSetOptions &options,
                      ColourWorkProgress &progress, FrameSetPalette *p)
{
    const bool reserve = options.supercompress || options.mask;
    // One entry is kept back for the background when pixels will be marked, so at most 255 colours
    // are collected.
    p->colours = reserve ? 255 : 256;
    progress.Status("Quantizing");
    int count = p->colours;
    if (!CollectExactPalette(&count, p->palette, frames)) {
        count = p->colours;
        if (!QuantiseFrames(&count, p->palette, frames))
            return false;
    }
    p->colours = count;
    SortPaletteByLuminance(p->palette, p->colours, true);
    // The depth covers the reserved entry too: 15 exact colours with a mask need room for 16
    // entries.
    p->bits = BitsForColourCount(p->colours + (reserve ? 1 : 0));

    const int reserved = p->colours;
    p->maskIndex = reserved;
    uint8_t *entry = p->palette + 3 * reserved;
    // The background's low byte is red, so table entries run red, green, blue.
    if (reserve && reserved < 256) {
        entry[0] = static_cast<uint8_t>(options.background);
        entry[1] = static_cast<uint8_t>(options.background >> 8);
        entry[2] = static_cast<uint8_t>(options.background >> 16);
    }
    if (options.supercompress)
        p->optimisationIndex = reserved;
    return true;
}

bool FindUnchangedPixels(FrameList *frames, ColourWorkProgress &progress)
{
    progress.Status("Supercompressing");
    const uint8_t blackAndWhite[kPaletteBytes] = {0, 0, 0, 255, 255, 255};
    // Each changed pixel is copied in, so this holds what a viewer shows after frames 0 to i. A
    // pixel therefore counts as unchanged against that picture, not only against the previous
    // frame.
    GlobalBlock accumulatedBlock; // every frame so far, as a viewer shows them
    for (int i = 0; i < frames->count; i++) {
        progress.Progress(i, frames->count);
        FrameRecord record;
        if (!GetFrame(&record, frames, i))
            return false;
        if (i == 0) {
            accumulatedBlock.reset(DuplicateImage(record.image));
            if (!accumulatedBlock)
                return false;
            continue;
        }
        GlobalLockGuard<PackedImage> accumulated(accumulatedBlock.get());
        GlobalLockGuard<PackedImage> frame(record.image);
        if (!accumulated || !frame)
            return false;
        const int width = accumulated->biWidth, height = accumulated->biHeight;
        // Black at 0 and white at 1; 1 marks a pixel unchanged, the value ApplyUnchangedMask looks
        // for.
        GlobalBlock mask(CreatePackedImage(width, height, blackAndWhite, 1));
        GlobalLockGuard<PackedImage> bits(mask.get());
        if (!bits)
            return false;
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++) {
                const int colour = GetImagePixel(frame.get(), x, y);
                const bool changed = GetImagePixel(accumulated.get(), x, y) != colour;
                if (changed)
                    SetImagePixel(accumulated.get(), x, y, colour);
                SetImagePixel(bits.get(), x, y, changed ? 0 : 1);
            }
        record.mask = mask.get();
        if (!PutFrame(&record, frames, i))
            return false;
        // Released only after PutFrame succeeds, so on failure the block still frees the mask.
        mask.release(); // the frame list owns it now
    }
    progress.Progress(0, 0);
    return true;
}

bool ReduceFrames(FrameList *frames, const FrameSetOptions &options, ColourWorkProgress &progress,
                  FrameSetPalette *p)
{
    return ReduceFrames(frames, options, progress, p, FrameWorkerCount());
}

bool ReduceFrames(FrameList *frames, const FrameSetOptions &options, ColourWorkProgress &progress,
                  FrameSetPalette *p, int workers)
{
    progress.Status("Remapping");
    // Every frame is reduced on its own, so the frames are shared out between the workers;
    // the list is read and written, and progress told, only here, frame after frame.
    const int count = frames->count;
    std::vector<FrameRecord> records;
    records.reserve(count);
    // Frames are fetched until GetFrame fails. A shortfall is reported as failure by the loop
    // below, after its progress is told.
    for (FrameRecord record; static_cast<int>(records.size()) < count &&
                             GetFrame(&record, frames, static_cast<int>(records.size()));)
        records.push_back(record);
    const int fetched = static_cast<int>(records.size());
    std::vector<HGLOBAL> reduced(fetched, nullptr);
    std::vector<LONG> reducedOk(fetched, 0); // 1 once the frame has been reduced
    int told = 0;                        // frames whose progress has been told
    auto tell = [&](int upTo) {
        for (; told < upTo; told++)
            progress.Progress(told, count);
    };
    if (!options.trueColour) {
        const ColourMatcher matcher(p->palette, p->colours, options.fastRemap);
        // ForEachFrame's result is not needed here: a failed frame leaves its slot in reduced
        // empty, and the loop below reports that.
        ForEachFrame(fetched, workers, [&](int worker, int i) {
            if (worker == 0) {
                // This thread tells, in order, the progress up to the first frame not yet
                // reduced, as if the frames were reduced one after another.
                int first = told;
                // Comparing with 0 and swapping in 0 reads the flag atomically. With frames 0 and
                // 1 done and 2 pending, this gives tell(3), which reports Progress for 0, 1 and 2.
                while (first < fetched && InterlockedCompareExchange(&reducedOk[first], 0, 0))
                    first++;
                tell(first < fetched ? first + 1 : fetched);
            }
            FrameRecord record = records[i];
            reduced[i] = ReduceFrame(record, i, options, *p, matcher);
            // Written back so the transparentIndex that ReduceFrame sets on its copy reaches the
            // list.
            records[i] = record;
            if (!reduced[i])
                return false;
            InterlockedExchange(&reducedOk[i], 1);
            return true;
        });
    }

    bool result = true;
    for (int i = 0; i < count; i++) {
        // Tells whatever worker 0 has not yet told, so each frame's progress is told once and in
        // order for any number of workers.
        tell(i + 1);
        if (i >= fetched) {
            result = false;
            break;
        }
        FrameRecord &record = records[i];
        if (!options.trueColour) {
            const HGLOBAL source = record.image;
            // On PutFrame failure the new image is freed and the list keeps its source. On success
            // the source is freed, and the slot is cleared so the final sweep does not free the
            // image too.
            record.image = reduced[i];
            reduced[i] = nullptr;
            if (!record.image || !PutFrame(&record, frames, i)) {
                if (record.image)
                    GlobalFree(record.image);
                result = false;
                break;
            }
            GlobalFree(source); // the list now holds the palette image
        }
        int width, height;
        if (!GetImageInfo(record.image, &width, &height, nullptr, nullptr)) {
            result = false;
            break;
        }
        p->largestWidth = width > p->largestWidth ? width : p->largestWidth;
        p->largestHeight = height > p->largestHeight ? height : p->largestHeight;
        if (options.transparent)
            record.transparentIndex = p->maskIndex;
        if (!PutFrame(&record, frames, i)) {
            result = false;
            break;
        }
    }
    // Frees the reduced images of frames the loop never reached after a failure.
    for (HGLOBAL image : reduced)
        if (image)
            GlobalFree(image);
    return result;
}
