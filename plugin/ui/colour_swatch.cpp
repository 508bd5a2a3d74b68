/*
 * Window procedure for a colour swatch button. It paints a black frame, a raised or sunken edge
 * and the current colour, which it reads from the parent through ReadSwatchColour. The pressed
 * flag lives in a per-control state block, attached on WM_CONTROL_INITIALISE and freed on
 * WM_DESTROY. A button-up that completes this swatch's own press posts a private command to the
 * swatch, so the host's colour chooser opens only after the mouse handling has returned. A chosen
 * colour is written as decimal window text, and the parent then gets BN_CLICKED. Other messages go
 * to the button class procedure.
 */
#include "ui/colour_swatch.h"

#include "foundation/global_block.h"
#include "foundation/plugin_instance.h"
#include "imaging/fixed_palettes.h"
#include "imaging/packed_image.h"
#include "ui/control_row.h"
#include "ui/custom_control.h"
#include "ui/page_values.h"

#include <cstdint>
#include <cstdio>

namespace
{

// Layout of the block that ControlStateBlock returns; only bit 0 is used.
struct SwatchState {
    uint32_t flags; // bit 0: pressed
};

COLORREF CurrentColour(HWND swatch)
{
    return static_cast<COLORREF>(ReadSwatchColour(GetParent(swatch), GetDlgCtrlID(swatch)));
}

bool IsPressed(HWND swatch)
{
    GlobalLockGuard<SwatchState> state(ControlStateBlock(swatch));
    // A missing or unlockable block counts as not pressed.
    return state && (state->flags & 1);
}

void SetPressed(HWND swatch, bool pressed)
{
    GlobalLockGuard<SwatchState> state(ControlStateBlock(swatch));
    if (state)
        state->flags = pressed ? 1 : 0;
    // The swatch is repainted even when the block could not be locked.
    InvalidateRect(swatch, nullptr, FALSE);
}

void Paint(HWND swatch)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(swatch, &paint);
    RECT rect;
    GetClientRect(swatch, &rect);
    FrameRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RECT edge = rect;
    InflateRect(&edge, -1, -1);
    // The edge sits one pixel inside the black frame, and the colour fill two pixels inside it.
    DrawEdge(dc, &edge, IsPressed(swatch) ? BDR_SUNKENINNER : BDR_RAISEDINNER, BF_RECT);
    RECT inside = rect;
    InflateRect(&inside, -2, -2);
    // The top byte is masked off so that the brush always gets a plain RGB value.
    HBRUSH fill = CreateSolidBrush(CurrentColour(swatch) & 0xFFFFFF);
    FillRect(dc, &inside, fill);
    DeleteObject(fill);
    EndPaint(swatch, &paint);
}

// Asks the host for a new colour; whatever the answer, the page learns of the click so the
// preview follows.
void ChooseColour(HWND swatch)
{
    // The host's chooser offers the "256-color orthogonal" palette.
    static uint8_t palette[kPaletteBytes];
    // The palette is filled again on every call before it is handed to the host.
    LoadFixedPalette(palette, nullptr, kOrthogonal256Palette);
    ColourRequest request = {};
    request.size = sizeof(request);
    request.version = kRecordVersion;
    request.palette = palette;
    request.constant24 = 24;
    request.colour = CurrentColour(swatch);
    request.control = swatch;
    // Without a host record or service, or when the service returns zero, the window text is left
    // unchanged.
    if (g_hostRecord && g_hostRecord->service &&
        g_hostRecord->service(nullptr, HOST_CHOOSE_COLOUR, 0, &request)) {
        // A colour is 0x00BBGGRR: a top byte from the host would make the effects draw with
        // a palette index or nothing at all, and land in the settings file.
        char text[16];
        std::snprintf(text, sizeof(text), "%u", static_cast<unsigned>(request.colour & 0xFFFFFF));
        SetWindowTextA(swatch, text);
    }
    InvalidateRect(swatch, nullptr, FALSE);
    const int id = GetDlgCtrlID(swatch);
    // Posting makes the parent handle the click after this function has returned.
    PostMessageA(GetParent(swatch), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(swatch));
}

} // namespace

LRESULT CALLBACK ColourSwatchProc(HWND swatch, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CONTROL_INITIALISE:
        AttachControlState(swatch, sizeof(SwatchState));
        InvalidateRect(swatch, nullptr, FALSE);
        return 0;
    case WM_CONTROL_REFRESH:
        InvalidateRect(swatch, nullptr, FALSE);
        return 0;
    case WM_PAINT:
        Paint(swatch);
        return 0;
    case WM_LBUTTONDOWN:
        SetCapture(swatch);
        SetPressed(swatch, true);
        return 0;
    case WM_LBUTTONUP:
        // Only a button-up that arrives while this swatch still holds the capture counts as a
        // click.
        if (GetCapture() == swatch) {
            SetPressed(swatch, false);
            PostMessageA(swatch, WM_COMMAND, kSwatchChooseCommand, 0);
            ReleaseCapture();
        }
        return 0;
    case WM_COMMAND:
        if (wParam == kSwatchChooseCommand) {
            ChooseColour(swatch);
            return 0;
        }
        break;
    case WM_ERASEBKGND:
    // Nothing is erased and the non-client area is not painted; Paint covers the whole client
    // area.
    case WM_NCPAINT:
        return 0;
    case WM_DESTROY:
        FreeControlState(swatch);
        // The message falls through, so the button class procedure also sees WM_DESTROY.
        break;
    }
    return CallWindowProcA(ButtonClassProc(), swatch, message, wParam, lParam);
}
