#include "ui/data_point_editor.h"

#include "config/data_point_list.h"
#include "config/setting_entry.h"
#include "foundation/gdi_guards.h"
#include "foundation/global_block.h"
#include "foundation/plugin_instance.h"
#include "imaging/artwork.h"
#include "imaging/image_drawing.h"
#include "resources/resource_ids.h"
#include "ui/control_row.h"
#include "ui/custom_control.h"
#include "ui/data_point_box.h"
#include "ui/help.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace
{

// The editor's window data, attached to the control from its set-up until it is destroyed.
struct EditorData {
    int32_t count;
    CurvePoint points[kMaxDataPoints];
    int32_t selected;    // the point under the last right click, -1 for none
    int32_t canAdd;      // the last right click may add a point
    double newReading;   // where the last right click was
    double newPosition;
    HBITMAP background; // the altimeter's sky, made for the display
};

// The one drag an editor kind can have at a time: the point's index (-1 for none), the
// editor it belongs to, the last cursor position and the reading the point had before, which
// Escape puts back.
struct DragState {
    int index;
    HWND editor;
    POINT cursor;
    double startReading;
};

struct EditorKind {
    DataPointBoxKind box;
    int labelMargin; // right margin of the dragged point's label box
    bool sky;        // the sky picture lies behind the curve, else the dial's zones
    DragState *drag;
};

DragState g_tachometerDrag = {-1, nullptr, {0, 0}, 0};
DragState g_altimeterDrag = {-1, nullptr, {0, 0}, 0};

const EditorKind kTachometerEditor = {
    {"EDITTACHDATAPOINTBOX", 8000, 0.000125, kTachometerHelpAnchor}, 2, false, &g_tachometerDrag};
const EditorKind kAltimeterEditor = {
    {"EDITALTIMETERDATAPOINTBOX", 25000, 0.00004, kAltimeterHelpAnchor}, 4, true,
    &g_altimeterDrag};

using DataLock = GlobalLockGuard<EditorData>;

// The plot: where positions 0..1 run left to right and readings 0..1 bottom to top.
struct Plot {
    RECT area;
    int width, height;

    // A control too small for a plot shows no curve and takes no clicks.
    bool usable() const { return width > 0 && height > 0; }
    POINT Place(const CurvePoint &point) const
    {
        return {area.left + static_cast<int>(point.position * width),
                area.top + height - static_cast<int>(point.reading * height)};
    }
    double PositionAt(int x) const
    {
        return static_cast<double>(std::clamp<int>(x - area.left, 0, width)) / width;
    }
    double ReadingAt(int y) const
    {
        return static_cast<double>(height - std::clamp<int>(y - area.top, 0, height)) / height;
    }
};

Plot PlotOf(HWND editor)
{
    RECT area;
    GetClientRect(editor, &area);
    InflateRect(&area, -kPlotMargin, -kPlotMargin);
    return {area, area.right - area.left, area.bottom - area.top};
}

// Inside the sunken edge.
RECT InnerRect(HWND editor)
{
    RECT inner;
    GetClientRect(editor, &inner);
    InflateRect(&inner, -2, -2);
    return inner;
}

// Where a click takes hold of a point.
RECT HitBox(POINT at)
{
    return {at.x - 5, at.y - 5, at.x + 5, at.y + 5};
}

POINT CursorOf(LPARAM lParam)
{
    return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

void Repaint(HWND editor)
{
    InvalidateRect(editor, nullptr, TRUE);
}

// The curve as its text, "%d,%d" per point joined by ";". The points are held to their
// ranges when they are loaded, so the text always fits the setting; an item that would not
// fit is left off rather than cut.
void Rewrite(HWND editor, const EditorData &data)
{
    char text[kSettingTextSize] = "";
    size_t used = 0;
    for (int i = 0; i < data.count; i++) {
        char item[32];
        const int length =
            std::snprintf(item, sizeof item, "%s%d,%d", i ? ";" : "",
                          ScaledWhole(data.points[i].position, 100),
                          ScaledWhole(data.points[i].reading, 1000));
        if (length <= 0 || used + length >= sizeof text)
            break;
        std::memcpy(text + used, item, length + 1);
        used += length;
    }
    SetWindowTextA(editor, text);
}

void SortByPosition(EditorData &data)
{
    std::stable_sort(data.points, data.points + data.count,
                     [](const CurvePoint &a, const CurvePoint &b) {
                         return a.position < b.position;
                     });
}

HBITMAP LoadSky(HWND editor)
{
    GlobalBlock image(LoadArtwork(g_module, IDR_EDITOR_SKY));
    GlobalLockGuard<PackedImage> pixels(image.get());
    if (!pixels)
        return nullptr;
    HDC screen = GetDC(editor);
    HBITMAP sky = CreateImageBitmap(screen, pixels.get());
    ReleaseDC(editor, screen);
    return sky;
}

void FreeData(HWND editor)
{
    if (HGLOBAL block = ControlStateBlock(editor)) {
        DataLock data(block);
        if (data && data->background)
            DeleteObject(data->background);
    }
    FreeControlState(editor);
}

void SetUp(HWND editor, const EditorKind &kind)
{
    FreeData(editor);
    AttachControlState(editor, sizeof(EditorData));
    DataLock data(ControlStateBlock(editor));
    if (data) {
        data->selected = -1;
        if (kind.sky)
            data->background = LoadSky(editor);
    }
    Repaint(editor);
}

// Numbers beyond the ranges a curve can show (hand-edited settings) are held to them, so the
// points are drawn where they can be reached and the text written back stays short.
void Load(HWND editor)
{
    char text[kDataPointTextLength + 1] = "";
    GetWindowTextA(editor, text, sizeof text);
    DataLock data(ControlStateBlock(editor));
    if (!data)
        return;
    data->count = 0;
    for (const DataPoint &point : ParseDataPointList(text))
        data->points[data->count++] = {std::clamp(point.position, 0, 100) * 0.01,
                                       std::clamp(point.value, 0, 1000) * 0.001};
    Repaint(editor);
}

void FillBox(HDC dc, const RECT &box, COLORREF colour)
{
    GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
    FillRect(dc, &box, brush.get());
}

// The dial's zones behind the tachometer's curve: white to half scale, yellow to seven
// eighths, red above.
void PaintZones(HDC dc, const RECT &inner)
{
    const int h = inner.bottom - inner.top;
    const int middle = inner.bottom - static_cast<int>(h * 0.5);
    const int redLine = middle - static_cast<int>(h * 0.375);
    FillBox(dc, {inner.left, middle, inner.right, inner.bottom}, RGB(255, 255, 255));
    FillBox(dc, {inner.left, redLine, inner.right, middle}, RGB(255, 255, 0));
    FillBox(dc, {inner.left, inner.top, inner.right, redLine}, RGB(255, 0, 0));
}

// The sky lies unscaled at the inner rectangle's corner; without it the inside stays plain.
void PaintSky(HWND editor, HDC dc, const RECT &inner)
{
    FillRect(dc, &inner, GetSysColorBrush(COLOR_WINDOW));
    DataLock data(ControlStateBlock(editor));
    if (!data || !data->background)
        return;
    HDC source = CreateCompatibleDC(dc);
    if (!source)
        return;
    {
        SelectGuard sky(source, data->background);
        BitBlt(dc, inner.left, inner.top, inner.right - inner.left, inner.bottom - inner.top,
               source, 0, 0, SRCCOPY);
    }
    DeleteDC(source);
}

void PaintBackground(HWND editor, HDC dc, const EditorKind &kind)
{
    RECT client;
    GetClientRect(editor, &client);
    DrawEdge(dc, &client, EDGE_SUNKEN, BF_RECT);
    const RECT inner = InnerRect(editor);
    if (kind.sky)
        PaintSky(editor, dc, inner);
    else
        PaintZones(dc, inner);
}

// The dragged point's reading in the gauge's unit, beside the point and away from the
// nearer ends of the curve and of the plot.
void DrawLabel(HWND editor, HDC dc, const EditorKind &kind, const EditorData &data,
               const Plot &plot, int index)
{
    const POINT at = plot.Place(data.points[index]);
    char text[16];
    std::snprintf(text, sizeof text, "%d",
                  ScaledWhole(data.points[index].reading, kind.box.fullScale));
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageA(editor, WM_GETFONT, 0, 0));
    SelectGuard selected(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    SIZE size = {};
    GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
    const int left = index < data.count / 2 ? at.x + 6 : at.x - (size.cx + 6);
    const int top = at.y < plot.height / 2 ? at.y + 6 : at.y - (size.cy + 6);
    const RECT box = {left - 3, top - 1, left + size.cx + kind.labelMargin, top + size.cy + 1};
    FillRect(dc, &box, GetSysColorBrush(COLOR_INFOBK));
    FrameRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
    TextOutA(dc, left, top, text, static_cast<int>(std::strlen(text)));
}

void DrawCurve(HWND editor, HDC dc, const EditorKind &kind)
{
    DataLock data(ControlStateBlock(editor));
    const Plot plot = PlotOf(editor);
    if (!data || !plot.usable())
        return;
    const RECT inner = InnerRect(editor);
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, inner.left, inner.top, inner.right, inner.bottom);
    POINT places[kMaxDataPoints];
    for (int i = 0; i < data->count; i++)
        places[i] = plot.Place(data->points[i]);
    {
        ScopedPen grey(dc, RGB(96, 96, 96), 2);
        Polyline(dc, places, data->count);
    }
    for (int i = 0; i < data->count; i++) {
        const RECT square = {places[i].x - 3, places[i].y - 3, places[i].x + 3, places[i].y + 3};
        FillRect(dc, &square, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    const DragState &drag = *kind.drag;
    if (GetCapture() == editor && drag.editor == editor && drag.index >= 0 &&
        drag.index < data->count)
        DrawLabel(editor, dc, kind, *data.get(), plot, drag.index);
    if (GetFocus() == editor)
        DrawFocusRect(dc, &inner);
    RestoreDC(dc, saved);
}

void Paint(HWND editor, const EditorKind &kind)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(editor, &paint);
    DrawCurve(editor, dc, kind);
    EndPaint(editor, &paint);
}

bool Dragging(HWND editor, const EditorKind &kind)
{
    return GetCapture() == editor && kind.drag->editor == editor && kind.drag->index >= 0;
}

void ShowDragCursor()
{
    SetCursor(LoadCursor(nullptr, IDC_SIZENS));
}

// The point under the cursor, the first in order, or -1.
int PointAt(const EditorData &data, const Plot &plot, POINT cursor)
{
    for (int i = 0; i < data.count; i++) {
        const RECT box = HitBox(plot.Place(data.points[i]));
        if (PtInRect(&box, cursor))
            return i;
    }
    return -1;
}

void StartDrag(HWND editor, const EditorKind &kind, POINT cursor)
{
    SetFocus(editor);
    DragState &drag = *kind.drag;
    drag.index = -1;
    DataLock data(ControlStateBlock(editor));
    const Plot plot = PlotOf(editor);
    if (!data || !plot.usable())
        return;
    const int index = PointAt(*data.get(), plot, cursor);
    if (index < 0)
        return;
    drag = {index, editor, cursor, data->points[index].reading};
    SetCapture(editor);
    ShowDragCursor();
    Repaint(editor);
}

// The dragged point takes the cursor's reading; its place along the curve stays.
bool FollowCursor(HWND editor, const EditorKind &kind, POINT cursor, POINT *place)
{
    DragState &drag = *kind.drag;
    DataLock data(ControlStateBlock(editor));
    const Plot plot = PlotOf(editor);
    if (!data || !plot.usable() || drag.index >= data->count)
        return false;
    CurvePoint &point = data->points[drag.index];
    point.reading = plot.ReadingAt(cursor.y);
    drag.cursor = cursor;
    *place = plot.Place(point);
    return true;
}

void Drag(HWND editor, const EditorKind &kind, POINT cursor)
{
    if (!Dragging(editor, kind))
        return;
    POINT place;
    if (!FollowCursor(editor, kind, cursor, &place))
        return;
    // The square shows at its new place before the whole curve is repainted.
    if (HDC dc = GetDC(editor)) {
        const RECT inner = InnerRect(editor);
        IntersectClipRect(dc, inner.left, inner.top, inner.right, inner.bottom);
        const RECT square = {place.x - 3, place.y - 3, place.x + 3, place.y + 3};
        FillRect(dc, &square, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        ReleaseDC(editor, dc);
    }
    ShowDragCursor();
    Repaint(editor);
}

void Drop(HWND editor, const EditorKind &kind, POINT cursor)
{
    if (GetCapture() != editor)
        return;
    POINT place;
    if (Dragging(editor, kind))
        FollowCursor(editor, kind, cursor, &place);
    ReleaseCapture(); // the drag ends where the capture does
}

// Whichever way the capture ends (the button released, or another window taking the mouse)
// the text follows the point as it is shown.
void EndDrag(HWND editor, const EditorKind &kind)
{
    DragState &drag = *kind.drag;
    if (drag.editor != editor || drag.index < 0)
        return;
    drag.index = -1;
    if (DataLock data(ControlStateBlock(editor)); data)
        Rewrite(editor, *data.get());
    Repaint(editor);
}

// Escape puts the dragged point back where it was.
void CancelDrag(HWND editor, const EditorKind &kind)
{
    DragState &drag = *kind.drag;
    if (DataLock data(ControlStateBlock(editor)); data && drag.index < data->count)
        data->points[drag.index].reading = drag.startReading;
    drag.index = -1;
    ReleaseCapture();
    Repaint(editor);
}

void ShowMenu(HWND editor, POINT cursor, int selected, bool canAdd, int count)
{
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return;
    if (canAdd)
        AppendMenuA(menu, MF_STRING, kPointAddCommand, "&Add");
    if (selected >= 0) {
        AppendMenuA(menu, MF_STRING, kPointEditCommand, "&Edit");
        if (selected == 0) {
            AppendMenuA(menu, MF_STRING, kPointMatchLastCommand, "Match &last");
        } else if (selected == count - 1) {
            AppendMenuA(menu, MF_STRING, kPointMatchFirstCommand, "Match &first");
        } else {
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
            AppendMenuA(menu, MF_STRING, kPointDeleteCommand, "&Delete");
        }
    }
    if (GetMenuItemCount(menu) > 0) {
        ClientToScreen(editor, &cursor);
        TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y,
                       0, editor, nullptr);
    }
    DestroyMenu(menu);
}

// A point is added only where no point stands within 9 pixels to either side, at any height,
// and while the curve has room.
void OpenMenu(HWND editor, POINT cursor)
{
    SetFocus(editor);
    int selected, canAdd, count;
    {
        DataLock data(ControlStateBlock(editor));
        const Plot plot = PlotOf(editor);
        if (!data || !plot.usable())
            return;
        data->selected = -1;
        data->canAdd = 1;
        for (int i = 0; i < data->count; i++) {
            const POINT at = plot.Place(data->points[i]);
            const RECT box = HitBox(at);
            if (PtInRect(&box, cursor))
                data->selected = i;
            if (cursor.x >= at.x - 9 && cursor.x < at.x + 9)
                data->canAdd = 0;
        }
        if (data->count + 1 > kMostPointsAdded)
            data->canAdd = 0;
        data->newReading = plot.ReadingAt(cursor.y);
        data->newPosition = plot.PositionAt(cursor.x);
        selected = data->selected;
        canAdd = data->canAdd;
        count = data->count;
    }
    RECT client;
    GetClientRect(editor, &client);
    if (PtInRect(&client, cursor))
        ShowMenu(editor, cursor, selected, canAdd != 0, count);
}

// The point box works on a copy of the curve: the editor's data stays unlocked while it runs.
bool EditPoint(HWND editor, const EditorKind &kind)
{
    EditorData copy;
    {
        DataLock data(ControlStateBlock(editor));
        if (!data || data->selected < 0 || data->selected >= data->count)
            return false;
        copy = *data.get();
    }
    if (!RunDataPointBox(GetParent(editor), kind.box, copy.points, copy.count, copy.selected))
        return false;
    DataLock data(ControlStateBlock(editor));
    if (!data || data->count != copy.count)
        return false;
    std::copy(copy.points, copy.points + copy.count, data->points);
    SortByPosition(*data.get());
    return true;
}

// What a menu command changes; false when it changes nothing (a command that no longer fits
// the curve, say a second "&Add" for one right click).
bool ApplyCommand(EditorData &data, WPARAM command)
{
    const int selected = data.selected, last = data.count - 1;
    switch (command) {
    case kPointAddCommand:
        if (!data.canAdd || data.count >= kMaxDataPoints)
            return false;
        data.points[data.count++] = {data.newPosition, data.newReading};
        data.canAdd = 0;
        SortByPosition(data);
        return true;
    case kPointDeleteCommand:
        if (selected <= 0 || selected >= last)
            return false;
        std::copy(data.points + selected + 1, data.points + data.count, data.points + selected);
        data.count--;
        data.selected = -1;
        return true;
    case kPointMatchFirstCommand:
        if (selected != last || last < 0)
            return false;
        data.points[last].reading = data.points[0].reading;
        return true;
    case kPointMatchLastCommand:
        if (selected != 0 || last < 0)
            return false;
        data.points[0].reading = data.points[last].reading;
        return true;
    default:
        return false;
    }
}

void RunCommand(HWND editor, const EditorKind &kind, WPARAM command)
{
    if (command == kPointEditCommand) {
        if (!EditPoint(editor, kind))
            return;
    } else if (DataLock data(ControlStateBlock(editor)); !data || !ApplyCommand(*data.get(), command)) {
        return;
    }
    if (DataLock data(ControlStateBlock(editor)); data)
        Rewrite(editor, *data.get());
    Repaint(editor);
}

void SetCursorOverPoint(HWND editor, LPARAM lParam, bool *shown)
{
    POINT cursor;
    GetCursorPos(&cursor);
    ScreenToClient(editor, &cursor);
    DataLock data(ControlStateBlock(editor));
    const Plot plot = PlotOf(editor);
    *shown = LOWORD(lParam) == HTCLIENT && data && plot.usable() &&
             PointAt(*data.get(), plot, cursor) >= 0;
    if (*shown)
        ShowDragCursor();
}

LRESULT EditorProc(const EditorKind &kind, HWND editor, UINT message, WPARAM wParam,
                   LPARAM lParam)
{
    if (HandleControlFocusKeys(editor, message))
        return 0;
    switch (message) {
    case WM_CONTROL_INITIALISE:
        SetUp(editor, kind);
        return 0;
    case WM_CONTROL_REFRESH:
        Load(editor);
        return 0;
    case WM_ERASEBKGND:
        PaintBackground(editor, reinterpret_cast<HDC>(wParam), kind);
        return 1;
    case WM_PAINT:
        Paint(editor, kind);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        StartDrag(editor, kind, CursorOf(lParam));
        return 0;
    case WM_MOUSEMOVE:
        Drag(editor, kind, CursorOf(lParam));
        return 0;
    case WM_LBUTTONUP:
        Drop(editor, kind, CursorOf(lParam));
        return 0;
    case WM_CAPTURECHANGED:
        EndDrag(editor, kind);
        return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        OpenMenu(editor, CursorOf(lParam));
        return 0;
    case WM_SETCURSOR: {
        bool shown = false;
        if (reinterpret_cast<HWND>(wParam) == editor)
            SetCursorOverPoint(editor, lParam, &shown);
        if (shown)
            return TRUE;
        break;
    }
    case WM_GETDLGCODE:
        // While a point is dragged, Escape belongs to the drag, not to the dialog's Cancel.
        if (Dragging(editor, kind))
            return DLGC_WANTALLKEYS;
        break;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE && Dragging(editor, kind))
            CancelDrag(editor, kind);
        return 0;
    case WM_COMMAND:
        if (wParam >= kPointDeleteCommand && wParam <= kPointMatchLastCommand) {
            RunCommand(editor, kind, wParam);
            return 0;
        }
        break;
    case WM_DESTROY:
        if (kind.drag->editor == editor)
            *kind.drag = {-1, nullptr, {0, 0}, 0};
        FreeData(editor);
        break;
    }
    return CallWindowProcA(ButtonClassProc(), editor, message, wParam, lParam);
}

} // namespace

LRESULT CALLBACK TachometerPointsProc(HWND editor, UINT message, WPARAM wParam, LPARAM lParam)
{
    return EditorProc(kTachometerEditor, editor, message, wParam, lParam);
}

LRESULT CALLBACK AltimeterPointsProc(HWND editor, UINT message, WPARAM wParam, LPARAM lParam)
{
    return EditorProc(kAltimeterEditor, editor, message, wParam, lParam);
}
