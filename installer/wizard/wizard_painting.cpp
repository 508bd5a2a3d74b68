/*
 * Paints the wizard's owner-drawn controls and the gradients of the installer's window with plain
 * GDI calls. DrawWizardItem takes each DRAWITEMSTRUCT and picks a painter by control id: the three
 * buttons, the bottom bar, the side picture and the path box. Each painter creates and deletes its
 * own brushes or memory DC and puts back any font it selects, so only pixels, background mode and
 * text colour change on the given DC. Colours are the system button colours, blended channel by
 * channel in Blend.
 */
#include "wizard_painting.h"

#include "wizard_ids.h"

#include <algorithm>

namespace
{

// Steps red, green and blue separately: step 0 gives from, step == steps gives to, and channel 0
// to 255 at step 1 of 2 gives 127 by integer division. With steps of 0 or less it returns from, so
// a one-pixel line or a single band still gets a colour.
COLORREF Blend(COLORREF from, COLORREF to, int step, int steps)
{
    const auto channel = [&](int shift) {
        // Red sits at shift 0, green at 8 and blue at 16, the byte order RGB builds.
        const int a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
        return steps <= 0 ? a : a + (b - a) * step / steps;
    };
    return RGB(channel(0), channel(8), channel(16));
}

// A brush is made for each fill and deleted at once, so no GDI object outlives the call.
void FillColour(HDC dc, const RECT &rect, COLORREF colour)
{
    const HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// A line of single pixels, from one colour to the other along its length.
void GradientLine(HDC dc, int x, int y, int dx, int dy, int length, COLORREF from, COLORREF to)
{
    // Pixel i takes step i of length - 1, so the first pixel is exactly from and the last exactly
    // to.
    for (int i = 0; i < length; i++)
        SetPixelV(dc, x + i * dx, y + i * dy, Blend(from, to, i, length - 1));
}

void DrawButton(const DRAWITEMSTRUCT &item, HFONT font)
{
    const HDC dc = item.hDC;
    const bool pressed = item.itemState & ODS_SELECTED;
    const bool disabled = item.itemState & ODS_DISABLED;
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    RECT r = item.rcItem;
    FillColour(dc, r, face);
    // A pressed button gets a two-pixel shadow along its top and left, and the bevel and caption
    // after it are drawn two pixels down and right, so the face seems sunk.
    if (pressed) {
        FillColour(dc, {r.left, r.top, r.right, r.top + 2}, shadow);
        FillColour(dc, {r.left, r.top, r.left + 2, r.bottom}, shadow);
        OffsetRect(&r, 2, 2);
    }
    const int width = r.right - r.left, height = r.bottom - r.top;
    // The light falls from the top left: two pixels of highlight fading into the face there,
    // one and then two pixels of shadow at the bottom and right.
    GradientLine(dc, r.left, r.top, 1, 0, width, light, face);
    GradientLine(dc, r.left, r.top + 1, 1, 0, width, Blend(light, face, 1, 2), face);
    GradientLine(dc, r.left, r.top, 0, 1, height, light, face);
    GradientLine(dc, r.left + 1, r.top, 0, 1, height, Blend(light, face, 1, 2), face);
    GradientLine(dc, r.left, r.bottom - 1, 1, 0, width, face, shadow);
    GradientLine(dc, r.right - 1, r.top, 0, 1, height, face, shadow);
    // The inner shadow column starts one row down and only goes halfway to the shadow colour, a
    // softer line inside the outer one.
    GradientLine(dc, r.right - 2, r.top + 1, 0, 1, height - 1, face, Blend(face, shadow, 1, 2));
    // Rounded corners.
    for (const POINT corner : {POINT{r.left, r.top}, POINT{r.right - 1, r.top},
                               POINT{r.right - 1, r.top + 1}, POINT{r.left, r.bottom - 1},
                               POINT{r.right - 1, r.bottom - 1}})
        SetPixelV(dc, corner.x, corner.y, face);

    // At most 31 characters of the caption are read; a longer one is cut.
    char caption[32] = "";
    GetWindowTextA(item.hwndItem, caption, sizeof caption);
    const HGDIOBJ previous = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(disabled ? COLOR_BTNSHADOW : COLOR_BTNTEXT));
    // Centred in r, which is already shifted when pressed, so the caption moves with the face.
    DrawTextA(dc, caption, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, previous);
}

void DrawBottomBar(const DRAWITEMSTRUCT &item)
{
    const HDC dc = item.hDC;
    const RECT r = item.rcItem;
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    // The bar darkens to the shadow colour at its middle and lightens back to the face, then gets
    // a highlight line on top and a shadow line at the bottom.
    const int middle = (r.top + r.bottom) / 2;
    FillVerticalGradient(dc, {r.left, r.top, r.right, middle}, face, shadow);
    FillVerticalGradient(dc, {r.left, middle, r.right, r.bottom}, shadow, face);
    FillColour(dc, {r.left, r.top, r.right, r.top + 1}, GetSysColor(COLOR_BTNHIGHLIGHT));
    FillColour(dc, {r.left, r.bottom - 1, r.right, r.bottom}, shadow);
}

void DrawSidePicture(const DRAWITEMSTRUCT &item, HBITMAP picture)
{
    BITMAP size;
    // No picture, or one GetObjectA cannot describe, leaves the area unpainted.
    if (!picture || !GetObjectA(picture, sizeof size, &size))
        return;
    const HDC memory = CreateCompatibleDC(item.hDC);
    const HGDIOBJ previous = SelectObject(memory, picture);
    // Copied at the bitmap's own size from the item's top left, not stretched to rcItem.
    BitBlt(item.hDC, item.rcItem.left, item.rcItem.top, size.bmWidth, size.bmHeight, memory, 0,
           0, SRCCOPY);
    SelectObject(memory, previous);
    DeleteDC(memory);
}

void DrawPathBox(const DRAWITEMSTRUCT &item, HFONT font)
{
    const HDC dc = item.hDC;
    RECT r = item.rcItem;
    FillColour(dc, r, GetSysColor(COLOR_BTNHIGHLIGHT));
    const HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
    FrameRect(dc, &r, frame);
    DeleteObject(frame);
    char path[MAX_PATH + 1] = "";
    GetWindowTextA(item.hwndItem, path, sizeof path);
    // The text keeps 4 pixels from the sides and 2 from top and bottom, inside the one-pixel
    // frame; DT_PATH_ELLIPSIS shortens the middle of a long path and keeps its end.
    InflateRect(&r, -4, -2);
    const HGDIOBJ previous = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawTextA(dc, path, -1, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_PATH_ELLIPSIS);
    SelectObject(dc, previous);
}

} // namespace

void FillVerticalGradient(HDC dc, const RECT &rect, COLORREF top, COLORREF bottom)
{
    const int height = rect.bottom - rect.top;
    // At most 256 bands, as many as an 8-bit channel has steps; a height of 0 draws nothing.
    const int bands = std::min(height, 256);
    for (int band = 0; band < bands; band++) {
        // Edges at band * height / bands cover the rectangle without gaps: height 600 in 256 bands
        // gives slices of 2 or 3 rows, the last ending at rect.bottom.
        const RECT slice = {rect.left, rect.top + band * height / bands, rect.right,
                            rect.top + (band + 1) * height / bands};
        FillColour(dc, slice, Blend(top, bottom, band, bands - 1));
    }
}

void DrawWizardItem(const DRAWITEMSTRUCT &item, HFONT font, HBITMAP sidePicture)
{
    switch (item.CtlID) {
    case IDC_NEXT:
    case IDC_PREVIOUS:
    case IDC_QUIT:
        DrawButton(item, font);
        break;
    case IDC_BOTTOM_BAR:
        DrawBottomBar(item);
        break;
    case IDC_SIDE_PICTURE:
        DrawSidePicture(item, sidePicture);
        break;
    case IDC_PATH_BOX:
        DrawPathBox(item, font);
        break;
    default:
        break;
    }
}
