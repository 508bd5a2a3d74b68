/*
 * Implements the level slider on top of the button class. Its value lives as decimal window text,
 * and each change rewrites that text with a new position while keeping the colour bits. Mouse
 * drags and arrow and page keys move the thumb, and every finished drag or key step posts the
 * parent a BN_CLICKED carrying the slider's id.
 */
#include "ui/level_slider.h"

#include "foundation/gdi_guards.h"
#include "foundation/plugin_instance.h"
#include "imaging/colour_helpers.h"
#include "imaging/palette_search.h"
#include "ui/control_row.h"
#include "ui/custom_control.h"
#include "ui/page_values.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdio>

namespace
{

// The three 6-bit colour fields in bits 0 to 17; everything above them is the position.
constexpr unsigned long kColourBits = 0x3FFFF;

unsigned long ValueOf(HWND slider)
{
    return ReadControlUnsigned(GetParent(slider), GetDlgCtrlID(slider));
}

void SetPosition(HWND slider, int position)
{
    char text[16];
    // The text is rebuilt from the current value, so only bits 18 and up change; the erase
    // repaints the frame and background under the old thumb.
    std::snprintf(text, sizeof text, "%lu", WithSliderPosition(ValueOf(slider), position));
    SetWindowTextA(slider, text);
    InvalidateRect(slider, nullptr, TRUE);
}

// The page learns of every change, so the preview follows.
void NotifyPage(HWND slider)
{
    const int id = GetDlgCtrlID(slider);
    PostMessageA(GetParent(slider), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(slider));
}

RECT InsideOf(HWND slider)
{
    RECT inside;
    GetClientRect(slider, &inside);
    InflateRect(&inside, -1, -1);
    return inside;
}

RECT ThumbOf(HWND slider, int position)
{
    RECT client;
    GetClientRect(slider, &client);
    const RECT inside = InsideOf(slider);
    // The left edge travels over the inside width less 24, e.g. an inside 200 wide puts position
    // 255 at offset 176, a thumb from 176 to 202 whose face ends at the inside's right edge.
    const int offset = static_cast<int>(position * (1.0 / 255) *
                                        (inside.right - inside.left - kThumbShortfall));
    return {client.left + offset, client.top, client.left + offset + kThumbWidth, client.bottom};
}

void PaintBackground(HWND slider, HDC dc)
{
    RECT client;
    GetClientRect(slider, &client);
    FrameRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const RECT inside = InsideOf(slider);
    FillRect(dc, &inside, GetSysColorBrush(COLOR_3DHILIGHT));
}

// The thumb in the value's colour, lit from the top left; while it is dragged it shows the
// level it stands for.
void Paint(HWND slider)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(slider, &paint);
    const RECT inside = InsideOf(slider);
    const int saved = SaveDC(dc);
    // Clipping to the inside keeps the thumb and its text off the black frame.
    IntersectClipRect(dc, inside.left, inside.top, inside.right, inside.bottom);
    const SliderValue value = UnpackSliderValue(ValueOf(slider));
    const RECT thumb = ThumbOf(slider, value.position);
    RECT face = thumb;
    InflateRect(&face, -1, -1);
    {
        GdiObject<HBRUSH> fill(CreateSolidBrush(value.colour));
        FillRect(dc, &face, fill.get());
    }
    const RECT edge = {face.left, face.top, face.right - 1, face.bottom - 1};
    {
        // The top and left lines are lighter; the pen then continues from the top right around the
        // right and bottom in a darker shade.
        ScopedPen light(dc, ScaleColour(value.colour, 1.96), 1);
        MoveToEx(dc, edge.left, edge.bottom, nullptr);
        LineTo(dc, edge.left, edge.top);
        LineTo(dc, edge.right, edge.top);
    }
    {
        ScopedPen shadow(dc, ScaleColour(value.colour, 0.25), 1);
        LineTo(dc, edge.right, edge.bottom);
        LineTo(dc, edge.left, edge.bottom);
    }
    if (GetCapture() == slider) {
        char text[8];
        // The level reads around the middle: position 0 shows -127, 127 shows 0 and 255 shows 128.
        std::snprintf(text, sizeof text, "%d", value.position - 127);
        SelectGuard font(dc, g_smallFont ? g_smallFont : GetStockObject(DEFAULT_GUI_FONT));
        const bool dark = Luminance(GetRValue(value.colour), GetGValue(value.colour),
                                    GetBValue(value.colour)) < 128;
        SetTextColor(dc, dark ? RGB(255, 255, 255) : RGB(0, 0, 0));
        SetBkMode(dc, TRANSPARENT);
        RECT box = thumb;
        DrawTextA(dc, text, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    } else if (GetFocus() == slider) {
        RECT focus = thumb;
        InflateRect(&focus, -3, -3);
        DrawFocusRect(dc, &focus);
    }
    RestoreDC(dc, saved);
    EndPaint(slider, &paint);
}

// The thumb follows the cursor across the whole width, wherever the cursor has wandered, so
// that a quick drag past either end leaves it at that end.
void Follow(HWND slider, int x)
{
    const RECT inside = InsideOf(slider);
    const int width = inside.right - inside.left;
    if (width <= 0)
        return;
    // x is clamped to 0..width and scaled to 0..255 with truncation, e.g. width 200 and x 100 give
    // 127, and anything right of the inside gives 255.
    SetPosition(slider, static_cast<int>(static_cast<double>(std::clamp(x, 0, width)) / width *
                                         255));
}

void ShowDragCursor()
{
    SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
}

// Arrow keys step like a trackbar's: left and up lower the level, right and down raise it.
bool Step(HWND slider, WPARAM key)
{
    const int position = UnpackSliderValue(ValueOf(slider)).position;
    int next;
    switch (key) {
    case VK_LEFT:
    case VK_UP:
        next = position - 1;
        break;
    case VK_RIGHT:
    case VK_DOWN:
        next = position + 1;
        break;
    case VK_PRIOR:
        next = position - kSliderPageStep;
        break;
    case VK_NEXT:
        next = position + kSliderPageStep;
        break;
    case VK_HOME:
        next = 0;
        break;
    case VK_END:
        next = 255;
        break;
    default:
        return false;
    }
    // A step that the clamp leaves unchanged neither rewrites the text nor tells the page.
    next = std::clamp(next, 0, 255);
    if (next != position) {
        SetPosition(slider, next);
        NotifyPage(slider);
    }
    return true;
}

} // namespace

SliderValue UnpackSliderValue(unsigned long value)
{
    // Each 6-bit field is multiplied by 4, so field values 0..63 give channels 0..252.
    const int red = (value & 63) * 4, green = (value >> 6 & 63) * 4, blue = (value >> 12 & 63) * 4;
    return {RGB(red, green, blue), static_cast<int>(value >> 18 & 0xFF)};
}

unsigned long WithSliderPosition(unsigned long value, int position)
{
    // Only the low eight bits of position are kept, e.g. 200 adds 200 << 18 = 52428800 to the
    // colour bits.
    return (value & kColourBits) | static_cast<unsigned long>(position & 0xFF) << 18;
}

LRESULT CALLBACK LevelSliderProc(HWND slider, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (HandleControlFocusKeys(slider, message))
        return 0;
    switch (message) {
    case WM_CONTROL_INITIALISE:
    case WM_CONTROL_REFRESH:
        return 0;
    case WM_ERASEBKGND:
        PaintBackground(slider, reinterpret_cast<HDC>(wParam));
        return 1;
    case WM_PAINT:
        Paint(slider);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // A press focuses and captures but does not move the thumb; the redraw shows the level
        // text until the capture ends.
        SetFocus(slider);
        SetCapture(slider);
        ShowDragCursor();
        InvalidateRect(slider, nullptr, TRUE);
        return 0;
    case WM_MOUSEMOVE:
        if (GetCapture() == slider) {
            Follow(slider, GET_X_LPARAM(lParam));
            ShowDragCursor();
        }
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == slider) {
            // The release position is applied before the capture is let go, so the page is told
            // after the final value is set.
            Follow(slider, GET_X_LPARAM(lParam));
            ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        // However the drag ends, the page refreshes and the level leaves the thumb.
        NotifyPage(slider);
        InvalidateRect(slider, nullptr, TRUE);
        return 0;
    case WM_GETDLGCODE:
        // Arrow keys are requested on top of the button's codes, so the dialog passes them here
        // instead of moving the focus.
        return CallWindowProcA(ButtonClassProc(), slider, message, wParam, lParam) |
               DLGC_WANTARROWS;
    case WM_KEYDOWN:
        Step(slider, wParam);
        return 0;
    }
    return CallWindowProcA(ButtonClassProc(), slider, message, wParam, lParam);
}
