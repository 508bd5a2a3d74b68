// One row of the effect registry: an effect's name, its handlers and its page.
#pragma once

#include <windows.h>

#include <cstdint>

#include "foundation/effect_context.h"

// The handler contract.
// - A preview handler renders one frame that fits the context's preview size and puts it, a
//   PackedImage the caller frees, in resultImage; it answers 1. When it made no image (its
//   artwork or a block could not be had) it answers 0 and leaves resultImage null.
// - A build handler appends every frame of the animation to the context's frame list, in
//   order, with its delay, and reports progress through the host record; it answers 1 when
//   the list holds the whole animation, else 0 (the driver then shows "Memory error" and frees
//   whatever the list holds). When its input (sound, text file, picture) cannot be read it
//   says so with ShowInputFailure before answering 0, and the driver adds no message.
// - Handlers read their settings from the live page controls of the dialog, never from the
//   settings file, and keep no state between calls.
typedef int(__cdecl *EffectHandler)(EffectContext *context);
// The colour every frame's background is filled with, read from the live page, or -1.
typedef int(__cdecl *BackgroundQuery)(HWND dialog);

struct EffectDescriptor {
    const char *name;
    EffectHandler preview;
    EffectHandler build;
    BackgroundQuery background;
    const uint32_t *pageControls; // zero-terminated; a spin box follows its number field
    uint32_t zero;
};

static_assert(sizeof(EffectDescriptor) == 24, "a registry row is six 32-bit words");

constexpr int kEffectCount = 20;

// The index as the effect list and MainEffect hold it, forced into the registry.
constexpr int ClampEffectIndex(int index)
{
    return index < 0 ? 0 : index < kEffectCount ? index : kEffectCount - 1;
}
