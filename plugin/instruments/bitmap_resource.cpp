/*
 * Finds a bitmap resource in a module and returns its data locked in place, or null when any step
 * fails.
 */
#include "instruments/bitmap_resource.h"

const PackedImage *FindBitmapResource(HMODULE module, int id)
{
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), RT_BITMAP);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    return loaded ? static_cast<const PackedImage *>(LockResource(loaded)) : nullptr;
}
