/*
 * Draws and drives owner-drawn file buttons whose window text is a path, split by SplitFileControl
 * into a "Select" part and a right-hand square. Each control keeps one state word of held and
 * greyed bits in a block attached on WM_CONTROL_INITIALISE and freed on WM_DESTROY. A press sets
 * the held bit of the part under the pointer. The release clears it and posts the control its
 * part's command, which then runs the select action or opens the file through the shell. The image
 * and text procedures differ only in the select action they pass to FileControlProc.
 */
#include "ui/file_control.h"

#include "foundation/gdi_guards.h"
#include "foundation/global_block.h"
#include "foundation/plugin_instance.h"
#include "foundation/plugin_messages.h"
#include "ui/control_row.h"
#include "ui/custom_control.h"

#include <commdlg.h>
#include <shellapi.h>
#include <windowsx.h>

#include <cstdio>
#include <cstring>

void SplitFileControl(HWND control, RECT *select, RECT *square)
{
    GetClientRect(control, select);
    *square = *select;
    // The square is as wide as the control is high, e.g. a 100 by 20 client gives a square from 80
    // to 100 and a select part from 0 to 80; a control no wider than it is high makes the square
    // the whole width and the select part empty.
    square->left = select->right > select->bottom ? select->right - select->bottom : 0;
    select->right = square->left;
}

int DrawFilePart(HDC dc, RECT part, bool held)
{
    FillRect(dc, &part, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &part, held ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_SOFT);
    return held ? 1 : 0;
}

void DrawSelectCaption(HWND control, HDC dc, RECT part, bool greyed)
{
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
    // The control's font is selected only when it has one, and the old font is restored only in
    // that case.
    HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(greyed ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    DrawTextA(dc, "Select", -1, &part, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (previous)
        SelectObject(dc, previous);
}

void DrawGlyph(HDC dc, POINT origin, const GlyphLine *lines, int count)
{
    for (int l = 0; l < count; l++) {
        const GlyphLine &line = lines[l];
        ScopedPen pen(dc, GetSysColor(line.colour), 1);
        POINT points[3];
        // line.count must not exceed three, the size of points; each point is moved from the
        // square's corner into DC coordinates.
        for (int i = 0; i < line.count; i++)
            points[i] = {origin.x + line.points[i].x, origin.y + line.points[i].y};
        Polyline(dc, points, line.count);
    }
}

uint32_t FilePartAt(HWND control, LPARAM lParam)
{
    RECT select, square;
    SplitFileControl(control, &select, &square);
    // Only x decides: anything left of the square is the select part, and everything else, even
    // beyond the right edge, is the square.
    return GET_X_LPARAM(lParam) < square.left ? kFileSelectHeld : kFileSquareHeld;
}

void FinishFileClick(HWND control, uint32_t held)
{
    InvalidateRect(control, nullptr, FALSE);
    // The commands are posted, so the select dialog or shell launch runs after this mouse message,
    // once the capture below has been released.
    if (held & kFileSelectHeld)
        PostMessageA(control, WM_COMMAND, kFileSelectCommand, 0);
    if (held & kFileSquareHeld)
        PostMessageA(control, WM_COMMAND, kFileSquareCommand, 0);
    ReleaseCapture();
}

namespace
{

// The folder of the current path, where the chooser opens; a bare file name has none, and the
// chooser then starts in the current folder, where such a name is found.
void FolderOf(const char *path, FilePath folder)
{
    size_t length = std::strlen(path);
    while (length > 0 && !std::strchr("\\/:", path[length - 1]))
        length--;
    lstrcpynA(folder, path, static_cast<int>(length) + 1);
    // A folder ending in "/" or ":" gets a backslash, e.g. C:a.txt gives C:\; the length test
    // keeps the append inside the 261-character buffer.
    if (length > 0 && folder[length - 1] != '\\' && length < kFilePathLength)
        lstrcatA(folder, "\\");
}

} // namespace

bool AskForFileToOpen(HWND control, const char *current, const char *filter, FilePath chosen)
{
    FilePath folder;
    FolderOf(current, folder);
    char fileName[kFilePathLength] = "";
    FilePath fileTitle = "";
    OPENFILENAMEA request = {};
    request.lStructSize = sizeof(request);
    request.hwndOwner = control;
    request.lpstrFilter = filter;
    request.nFilterIndex = 1;
    request.lpstrFile = fileName;
    request.nMaxFile = sizeof(fileName);
    request.lpstrFileTitle = fileTitle;
    request.nMaxFileTitle = sizeof(fileTitle);
    request.lpstrInitialDir = folder;
    request.Flags =
        OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    if (!GetOpenFileNameA(&request))
        return false;
    lstrcpynA(chosen, fileName, sizeof(FilePath));
    return true;
}

namespace
{

// The text and image file controls: the state is one word of held bits.
uint32_t Flags(HWND control)
{
    GlobalLockGuard<uint32_t> state(ControlStateBlock(control));
    // A state block that cannot be locked reads as no bits, so the control paints unpressed and
    // not greyed.
    return state ? *state.get() : 0;
}

// The open square's diamond, engraved, each point a pixel up and to the left of its place.
const GlyphLine kOpenGlyph[] = {
    {COLOR_BTNSHADOW, 3, {{9, 4}, {4, 9}, {9, 14}}},
    {COLOR_BTNHIGHLIGHT, 3, {{9, 4}, {14, 9}, {9, 14}}},
};

void Paint(HWND control)
{
    const uint32_t flags = Flags(control);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(control, &paint);
    RECT all, select, square;
    GetClientRect(control, &all);
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    SplitFileControl(control, &select, &square);
    const int selectOffset = DrawFilePart(dc, select, flags & kFileSelectHeld);
    OffsetRect(&select, selectOffset, selectOffset);
    DrawSelectCaption(control, dc, select, flags & kFileSelectGreyed);
    const int squareOffset = DrawFilePart(dc, square, flags & kFileSquareHeld);
    DrawGlyph(dc, {square.left + squareOffset, square.top + squareOffset}, kOpenGlyph, 2);
    EndPaint(control, &paint);
}

void Refresh(HWND control)
{
    InvalidateRect(control, nullptr, FALSE);
    UpdateWindow(control);
}

// Tells the page the path may have changed, so that the preview follows.
void NotifyPage(HWND control)
{
    const int id = GetDlgCtrlID(control);
    PostMessageA(GetParent(control), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(control));
}

void AskHostForPicture(HWND control)
{
    FilePath path = "";
    GetWindowTextA(control, path, sizeof(path));
    // Without a host service, or when it answers zero, nothing changes; only a nonzero answer
    // updates the text, repaints and tells the page.
    if (!g_hostRecord || !g_hostRecord->service ||
        !g_hostRecord->service(nullptr, HOST_CHOOSE_FILE, reinterpret_cast<int>(control), path))
        return;
    // The buffer's last character is forced to a terminator, so the host's answer is a string of
    // at most 260 characters.
    path[kFilePathLength] = '\0';
    SetWindowTextA(control, path);
    Refresh(control);
    NotifyPage(control);
}

void AskForText(HWND control)
{
    FilePath path = "", chosen;
    GetWindowTextA(control, path, sizeof(path));
    // A cancelled dialog leaves the text as it was, yet the control is repainted and the page told
    // either way.
    if (AskForFileToOpen(control, path, "TXT files\0*.TXT\0All files\0*.*\0", chosen))
        SetWindowTextA(control, chosen);
    Refresh(control);
    NotifyPage(control);
}

// Opens the file with the program the shell associates with it.
void OpenWithShell(HWND control)
{
    FilePath path = "";
    GetWindowTextA(control, path, sizeof(path));
    char folder[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof(folder), folder);
    const INT_PTR result = reinterpret_cast<INT_PTR>(
        ShellExecuteA(control, "open", path, nullptr, folder, SW_SHOWMAXIMIZED));
    // ShellExecuteA reports failure as a value of 32 or less; the message then names the path that
    // could not be opened.
    if (result <= 32) {
        char text[kFilePathLength + 32];
        std::snprintf(text, sizeof(text), "Error opening %s", path);
        ShowMessage(GetParent(control), text);
    }
    InvalidateRect(control, nullptr, FALSE);
}

typedef void (*SelectAction)(HWND control);

LRESULT FileControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                        SelectAction select)
{
    switch (message) {
    case WM_CONTROL_INITIALISE:
        AttachControlState(control, sizeof(uint32_t));
        InvalidateRect(control, nullptr, FALSE);
        return 0;
    case WM_CONTROL_REFRESH:
        Refresh(control);
        return 0;
    case WM_PAINT:
        Paint(control);
        return 0;
    case WM_ERASEBKGND:
    case WM_NCPAINT:
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: { // a quick second click presses again
        SetCapture(control);
        GlobalLockGuard<uint32_t> state(ControlStateBlock(control));
        if (state)
            *state.get() |= FilePartAt(control, lParam);
        InvalidateRect(control, nullptr, FALSE);
        return 0;
    }
    case WM_LBUTTONUP:
        if (GetCapture() == control) {
            uint32_t held = 0;
            {
                GlobalLockGuard<uint32_t> state(ControlStateBlock(control));
                if (state) {
                    // Both held bits are taken and cleared under the lock, and the lock is dropped
                    // before FinishFileClick posts the commands.
                    held = *state.get() & (kFileSelectHeld | kFileSquareHeld);
                    *state.get() &= ~held;
                }
            }
            FinishFileClick(control, held);
        }
        return 0;
    case WM_COMMAND:
        if (wParam == kFileSelectCommand) {
            select(control);
            return 0;
        }
        if (wParam == kFileSquareCommand) {
            OpenWithShell(control);
            return 0;
        }
        break;
    case WM_DESTROY:
        FreeControlState(control);
        break;
    }
    return CallWindowProcA(ButtonClassProc(), control, message, wParam, lParam);
}

} // namespace

LRESULT CALLBACK ImageFileControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    return FileControlProc(control, message, wParam, lParam, AskHostForPicture);
}

LRESULT CALLBACK TextFileControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    return FileControlProc(control, message, wParam, lParam, AskForText);
}
