/*
 * Does the owner-draw painting of the main dialog. PaintPreview asks the selected effect for one
 * frame sized to the inset pane, fills the pane, and draws the frame centred and clipped. It then
 * writes the frame's "W x H" size as the window text of the frame-size control, which
 * PaintFrameSize later draws from that text. PaintLabel makes static text transparent over the
 * textured background, and PaintMarkerItem draws a marker-list item showing only its text before
 * the first comma.
 */
#include "ui/dialog_painting.h"

#include "foundation/global_block.h"
#include "foundation/plugin_instance.h"
#include "imaging/image_drawing.h"
#include "imaging/packed_image.h"
#include "resources/resource_ids.h"
#include "ui/marker_list.h"

#include <cstdio>
#include <string>

namespace
{

constexpr int kPaneInset = 3;

// The effect's picture for a pane of the given size, or null.
HGLOBAL RenderPreview(HWND dialog, const EffectDescriptor &effect, int width, int height)
{
    // The context is zero-filled, so resultImage starts null and any field the preview leaves
    // alone stays zero.
    EffectContext context = {};
    context.dialog = dialog;
    context.host = g_hostRecord;
    context.previewWidth = width;
    context.previewHeight = height;
    const int rendered = effect.preview ? effect.preview(&context) : 0;
    // A GlobalBlock holds the result image either way, and it is handed to the caller only when
    // preview returned non-zero.
    GlobalBlock image(context.resultImage);
    return rendered ? image.release() : nullptr;
}

void ShowFrameSize(HWND dialog, HGLOBAL image)
{
    int width = 0, height = 0;
    GetImageInfo(image, &width, &height, nullptr, nullptr);
    char text[32];
    std::snprintf(text, sizeof text, "%d x %d", width, height);
    SetDlgItemTextA(dialog, IDC_FRAME_SIZE, text);
}

void DrawCentred(HDC dc, const RECT &area, HGLOBAL image)
{
    int width = 0, height = 0;
    GetImageInfo(image, &width, &height, nullptr, nullptr);
    // A frame larger than the area gets a negative offset. For example, a 300-wide image in a
    // 200-wide area starts 50 to the left of area.left, and the clip trims the overhang.
    const int x = area.left + (area.right - area.left - width) / 2;
    const int y = area.top + (area.bottom - area.top - height) / 2;
    // SaveDC and RestoreDC remove the clip again, so the edge drawn afterwards is not confined to
    // the pane.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    DrawPackedImage(dc, x, y, image);
    RestoreDC(dc, saved);
}

} // namespace

HBRUSH PaintLabel(HDC dc)
{
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

void PaintPreview(HWND dialog, const DRAWITEMSTRUCT *item, const EffectDescriptor &effect)
{
    RECT inner = item->rcItem;
    // The pane is inset by 3 on every side, then grown back by one on the left and top. A 100×60
    // item gives a pane from (2,2) to (97,57), which is 95×55.
    InflateRect(&inner, -kPaneInset, -kPaneInset);
    inner.left--;
    inner.top--;
    GlobalBlock image(
        RenderPreview(dialog, effect, inner.right - inner.left, inner.bottom - inner.top));
    FillRect(item->hDC, &inner, GetSysColorBrush(COLOR_3DLIGHT));
    if (image) {
        DrawCentred(item->hDC, inner, image.get());
        // When no frame was rendered, the frame-size control keeps its earlier text.
        ShowFrameSize(dialog, image.get());
    }
    RECT outer = item->rcItem;
    // The etched edge is drawn last over the whole item, so the pane fill cannot cover it.
    DrawEdge(item->hDC, &outer, EDGE_ETCHED, BF_RECT | BF_SOFT);
}

void PaintFrameSize(const DRAWITEMSTRUCT *item)
{
    RECT area = item->rcItem;
    FillRect(item->hDC, &area, GetSysColorBrush(COLOR_HIGHLIGHTTEXT));
    DrawEdge(item->hDC, &area, EDGE_ETCHED, BF_RECT | BF_SOFT);
    char text[32] = "";
    GetWindowTextA(item->hwndItem, text, sizeof text);
    // DrawEdge did not shrink area, so the text padding is applied here, 4 across and 2 down.
    InflateRect(&area, -4, -2);
    SetBkMode(item->hDC, TRANSPARENT);
    SetTextColor(item->hDC, GetSysColor(COLOR_BTNTEXT));
    DrawTextA(item->hDC, text, -1, &area, DT_SINGLELINE | DT_VCENTER);
}

void PaintMarkerItem(const DRAWITEMSTRUCT *item)
{
    if (item->itemID == static_cast<UINT>(-1))
        return; // an empty list draws only its focus
    std::string text = MarkerListItem(item->hwndItem, static_cast<int>(item->itemID));
    // When there is no comma, find returns npos and substr keeps the whole text.
    text = text.substr(0, text.find(','));

    const bool selected = item->itemState & ODS_SELECTED;
    const COLORREF background = selected ? GetSysColor(COLOR_BTNSHADOW) : RGB(255, 255, 255);
    // A brush is made for each item and deleted after the fill, because FillRect does not take
    // ownership of it.
    HBRUSH brush = CreateSolidBrush(background);
    FillRect(item->hDC, &item->rcItem, brush);
    DeleteObject(brush);
    SetBkMode(item->hDC, TRANSPARENT);
    SetTextColor(item->hDC, selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
    RECT area = item->rcItem;
    area.left += 2;
    // DT_NOPREFIX shows any "&" in a marker's text as itself instead of underlining the next
    // letter.
    DrawTextA(item->hDC, text.c_str(), -1, &area, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}
