/*
 * Fills a palette table, three bytes per entry, with one of the fixed palettes chosen by type
 * number, and reports its entry count and bit depth. Each kPalettes entry is either a cube of
 * channel levels expanded by FillCube, a named resource copied by CopyResourcePalette, or a case
 * built in LoadFixedPalette itself.
 */
#include "imaging/fixed_palettes.h"

#include "foundation/plugin_instance.h"
#include "imaging/packed_image.h"

#include <windows.h>

#include <cstring>

namespace
{

const uint8_t kL2[] = {0, 255};
const uint8_t kL4[] = {0, 85, 170, 255};
const uint8_t kL8[] = {0, 36, 72, 108, 144, 180, 216, 255};

const uint8_t kWindows16[16][3] = {
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {128, 128, 128}, {192, 192, 192}, {255, 0, 0},     {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

// An orthogonal palette: every red level × green level × blue level, index =
// (r × greens + g) × blues + b.
struct Orthogonal {
    const uint8_t *red;
    int reds;
    const uint8_t *green;
    int greens;
    const uint8_t *blue;
    int blues;
};

struct FixedPalette {
    int entries;
    int bits;
    // With both cube and resource null, LoadFixedPalette builds the table from the type number.
    const Orthogonal *cube; // or
    const char *resource;   // or (neither: a built-in table)
};

// Entry counts are products of the level counts: 4×4×2 = 32, 4×4×4 = 64, 4×8×4 = 128, 8×8×4 = 256.
const Orthogonal k32 = {kL4, 4, kL4, 4, kL2, 2};
const Orthogonal k64 = {kL4, 4, kL4, 4, kL4, 4};
const Orthogonal k128 = {kL4, 4, kL8, 8, kL4, 4};
const Orthogonal k256 = {kL8, 8, kL8, 8, kL4, 4};

const FixedPalette kPalettes[kFixedPaletteCount] = {
    /* 0 Black and white       */ {2, 1, nullptr, nullptr},
    /* 1 Sixteen-color Windows */ {16, 4, nullptr, nullptr},
    /* 2 32-color orthogonal   */ {32, 5, &k32, nullptr},
    /* 3 64-color orthogonal   */ {64, 6, &k64, nullptr},
    /* 4 128-color orthogonal  */ {128, 7, &k128, nullptr},
    /* 5 216-color safe        */ {216, 8, nullptr, "PALETTE216"},
    /* 6 256-color orthogonal  */ {256, 8, &k256, nullptr},
    /* 7 256-color with gray   */ {256, 8, nullptr, "PALETTE256G"},
    /* 8 256 gray levels       */ {256, 8, nullptr, nullptr},
};

// The palette resources carry an 85-byte header before their 768 palette bytes.
constexpr DWORD kResourceHeader = 85;

// Leaves palette untouched, so still all zero as LoadFixedPalette cleared it, when the resource is
// missing, shorter than header plus palette, or cannot be loaded.
void CopyResourcePalette(uint8_t *palette, const char *name)
{
    HRSRC found = FindResourceA(g_module, name, MAKEINTRESOURCEA(10) /* RT_RCDATA */);
    if (!found || SizeofResource(g_module, found) < kResourceHeader + kPaletteBytes)
        return;
    HGLOBAL loaded = LoadResource(g_module, found);
    const uint8_t *bytes = loaded ? static_cast<const uint8_t *>(LockResource(loaded)) : nullptr;
    if (bytes)
        std::memcpy(palette, bytes + kResourceHeader, kPaletteBytes);
}

void FillCube(uint8_t *palette, const Orthogonal &cube)
{
    for (int r = 0; r < cube.reds; r++)
        for (int g = 0; g < cube.greens; g++)
            for (int b = 0; b < cube.blues; b++) {
                // For k32, r = 1, g = 2, b = 1 gives entry (1×4 + 2)×2 + 1 = 13, which is bytes 39
                // to 41.
                uint8_t *entry = palette + 3 * ((r * cube.greens + g) * cube.blues + b);
                entry[0] = cube.red[r];
                entry[1] = cube.green[g];
                entry[2] = cube.blue[b];
            }
}

} // namespace

int LoadFixedPalette(uint8_t *palette, int *bits, int type)
{
    // An unknown type falls back to the 256-colour orthogonal palette.
    if (type < 0 || type >= kFixedPaletteCount)
        type = kOrthogonal256Palette;
    const FixedPalette &fixed = kPalettes[type];
    if (bits)
        *bits = fixed.bits;
    if (!palette)
        return fixed.entries;

    // Clearing first leaves black past the palette's count and in a resource palette that failed
    // to load. Type 0 then needs only entry 1 set to white, and the last branch, reached only by
    // type 8, writes a gray ramp.
    std::memset(palette, 0, kPaletteBytes);
    if (fixed.cube)
        FillCube(palette, *fixed.cube);
    else if (fixed.resource)
        CopyResourcePalette(palette, fixed.resource);
    else if (type == 0)
        std::memset(palette + 3, 255, 3);
    else if (type == 1)
        std::memcpy(palette, kWindows16, sizeof kWindows16);
    else
        for (int i = 0; i < 256; i++)
            std::memset(palette + 3 * i, i, 3);
    return fixed.entries;
}
