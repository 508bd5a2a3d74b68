/*
 * Carries each build's frames from drawing to the host's frame list. AddFrames drives MakeInOrder
 * over one or more workers and hands each finished frame, in frame order, to TakeFrame. On frame
 * 0, TakeFrame checks that the whole run fits in memory; it then appends each frame through
 * AddEffectFrame with its delay and progress position. AddEffectFrames gives every worker a
 * renderer made on first use, while AddFramesInSequence uses one worker. FinishFrame turns a GDI
 * surface into a packed image, lets the caller adjust its pixels and shrinks it.
 */
#include "effects/effect_frames.h"

#include "foundation/gdi_guards.h"
#include "foundation/global_block.h"
#include "imaging/frame_workers.h"
#include "imaging/resize_image.h"

#include <cstdint>
#include <cstring>
#include <vector>

int HostDelay(const EffectContext *context, int milliseconds)
{
    // Integer division drops the remainder: with a unit of 10, 255 ms becomes 25.
    return milliseconds / HostDelayUnit(context->host ? context->host->flags : 0);
}

int AddEffectFrame(EffectContext *context, HGLOBAL frame, int delay, int position, int total)
{
    // Owning the frame first means a null frame, or one that AddFrame refuses, is freed on return.
    // Ownership passes to the list only once the frame has been added.
    GlobalBlock owned(frame);
    if (!owned || !AddFrame(context->frames, frame, delay))
        return 0;
    owned.release();
    if (context->host && context->host->service)
        context->host->service(nullptr, HOST_PROGRESS, position,
                               reinterpret_cast<void *>(static_cast<intptr_t>(total)));
    return 1;
}

namespace
{

// The bytes an image holds: header, colour table and pixel rows.
SIZE_T ImageBytes(int width, int height, int bits)
{
    return ImagePixelOffset(bits) + static_cast<SIZE_T>(ImageStride(width, bits)) * height;
}

SIZE_T FrameBytes(HGLOBAL frame)
{
    int width = 0, height = 0, bits = 0;
    // Gives 0 when the frame's header cannot be read.
    return GetImageInfo(frame, &width, &height, &bits, nullptr) ? ImageBytes(width, height, bits)
                                                                : 0;
}

// Appends frame i of the run: the first one also tells whether the rest can be held.
bool TakeFrame(EffectContext *context, const FrameRun &run, int i, HGLOBAL frame, int delay)
{
    // Only frame 0 is measured, and its size times the count decides. A refused frame is freed
    // here because AddEffectFrame, which would free it, is never reached. A null frame 0 skips the
    // check and fails in AddEffectFrame.
    if (i == 0 && frame && !FramesFit(run.count, FrameBytes(frame))) {
        GlobalFree(frame);
        return false;
    }
    const int total = run.position ? run.total : run.count;
    return AddEffectFrame(context, frame, delay, run.position ? run.position(i) : i, total) != 0;
}

int AddFrames(EffectContext *context, const FrameRun &run, int workers,
              const std::function<HGLOBAL(int worker, int frame)> &make,
              const std::function<int(int frame)> &delay)
{
    return MakeInOrder(run.count, workers, make,
                       [&](int i, HGLOBAL frame) {
                           return TakeFrame(context, run, i, frame, delay ? delay(i) : run.delay);
                       })
               ? 1
               : 0;
}

} // namespace

bool FramesFitInMemory(int count, int width, int height)
{
    return FramesFit(count, ImageBytes(width, height, 24));
}

int AddEffectFrames(EffectContext *context, const FrameRun &run,
                    const std::function<FrameRenderer()> &newRenderer)
{
    const int workers = FrameWorkerCount();
    std::vector<FrameRenderer> renderers(workers);
    return AddFrames(
        context, run, workers,
        [&](int worker, int i) {
            FrameRenderer &render = renderers[worker];
            // Each worker fills only its own slot, so the renderer is built on that worker's
            // thread the first time it draws. A factory that gives an empty renderer is asked
            // again on that worker's next frame.
            if (!render)
                render = newRenderer();
            return render ? render(i) : nullptr;
        },
        nullptr);
}

int AddFramesInSequence(EffectContext *context, const FrameRun &run, const FrameRenderer &render,
                        const std::function<int(int frame)> &delay)
{
    return AddFrames(
        context, run, 1, [&](int, int i) { return render(i); }, delay);
}

HGLOBAL ShrinkFrame(HGLOBAL image, int percent)
{
    HGLOBAL reduced = ResizeImage(image, percent, percent);
    // On failure the full-size image is kept, so the caller still gets a frame.
    if (!reduced)
        return image;
    GlobalFree(image);
    return reduced;
}

HGLOBAL FinishFrame(const ScopedRenderSurface &surface, int percent,
                    const std::function<void(PackedImage *image)> &finish)
{
    // Pending GDI drawing must reach the section's bits before they are copied.
    GdiFlush();
    GlobalBlock frame(CreatePackedImage(surface.width(), surface.height(), nullptr, 24));
    {
        // The lock ends with this scope, so the image is unlocked before ShrinkFrame resizes and
        // frees it. A failed CreatePackedImage makes the lock fail, and the function returns null.
        GlobalLockGuard<PackedImage> image(frame.get());
        if (!image)
            return nullptr;
        std::memcpy(ImagePixels(image.get()), surface.sectionBits(), image->biSizeImage);
        finish(image.get());
    }
    return ShrinkFrame(frame.release(), percent);
}

void FillSurface(const ScopedRenderSurface &surface, int colour)
{
    GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
    const RECT all = {0, 0, surface.width(), surface.height()};
    FillRect(surface.dc(), &all, brush.get());
}
