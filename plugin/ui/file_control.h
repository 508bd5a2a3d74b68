// What the page's file controls share: the "Sound:", "Text file:" and "Image file:" controls
// are owner-drawn buttons whose window text holds a file's full path, split into a "Select"
// part on the left and a square as wide as the control is high on the right. A click on a
// part posts the control a command of its own, carried out once the mouse is released.
#pragma once

#include <windows.h>

#include <cstdint>

// Paths as the controls hold them: 260 characters and the terminator.
constexpr int kFilePathLength = 260;
typedef char FilePath[kFilePathLength + 1];

// The commands a control posts itself when one of its parts has been clicked.
constexpr WPARAM kFileSelectCommand = 100;
constexpr WPARAM kFileSquareCommand = 101;

// Flag bits of the controls' state words: which part is held down.
constexpr uint32_t kFileSelectHeld = 1;
constexpr uint32_t kFileSquareHeld = 2;

void SplitFileControl(HWND control, RECT *select, RECT *square);
// A part's face and soft edge; answers how far its content moves (pressed in while held).
int DrawFilePart(HDC dc, RECT part, bool held);
// "Select", centred on one line in the control's font, in the grey-text colour when greyed.
void DrawSelectCaption(HWND control, HDC dc, RECT part, bool greyed);

// An engraved glyph line in the square, from its top-left corner.
struct GlyphLine {
    int colour; // a system colour index
    int count;
    POINT points[3];
};
void DrawGlyph(HDC dc, POINT origin, const GlyphLine *lines, int count);

// The held bit of the part under the pointer of a mouse message.
uint32_t FilePartAt(HWND control, LPARAM lParam);
// Once the mouse is released: repaints, posts the command of every part that was held and
// lets the mouse go.
void FinishFileClick(HWND control, uint32_t held);

// The system's file-open dialog, owned by the control, starting in the folder of the current
// path, with the filter pairs given ("WAV files\0*.WAV\0..."). True when the user confirmed;
// the chosen path is then in chosen.
bool AskForFileToOpen(HWND control, const char *current, const char *filter, FilePath chosen);

// The image file of the "Bar Graph" page: "Select" asks the host for a picture, the square
// opens the picture with the program the shell associates with it.
LRESULT CALLBACK ImageFileControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
// The text file of the "Extraterrestrial Data Pad" page: "Select" shows the system's file-open
// dialog; the square opens the text like the image file's.
LRESULT CALLBACK TextFileControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam);

// The state word's bit that draws "Select" in the grey-text colour on the text file control.
constexpr uint32_t kFileSelectGreyed = 4;
