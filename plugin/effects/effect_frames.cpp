#include "effects/effect_frames.h"

#include "foundation/gdi_guards.h"
#include "foundation/global_block.h"
#include "imaging/resize_image.h"

#include <cstdint>
#include <cstring>

int HostDelay(const EffectContext *context, int milliseconds)
{
    return milliseconds / HostDelayUnit(context->host ? context->host->flags : 0);
}

int AddEffectFrame(EffectContext *context, HGLOBAL frame, int delay, int position, int total)
{
    GlobalBlock owned(frame);
    if (!owned || !AddFrame(context->frames, frame, delay))
        return 0;
    owned.release();
    if (context->host && context->host->service)
        context->host->service(nullptr, HOST_PROGRESS, position,
                               reinterpret_cast<void *>(static_cast<intptr_t>(total)));
    return 1;
}

HGLOBAL ShrinkFrame(HGLOBAL image, int percent)
{
    HGLOBAL reduced = ResizeImage(image, percent, percent);
    if (!reduced)
        return image;
    GlobalFree(image);
    return reduced;
}

HGLOBAL FinishFrame(const ScopedRenderSurface &surface, int percent,
                    const std::function<void(PackedImage *image)> &finish)
{
    GdiFlush();
    GlobalBlock frame(CreatePackedImage(surface.width(), surface.height(), nullptr, 24));
    {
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
