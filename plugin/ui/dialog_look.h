// What every dialog of the plug-in shares: its place on the screen and its textured look.
#pragma once

#include <windows.h>

void CentreOnScreen(HWND window);
// The background, label and logo messages of a dialog whose logo button has the given id;
// sets *handled when the message was one of them and returns the dialog's answer.
INT_PTR HandleDialogLook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, int logoId,
                         bool *handled);

// The buttons of the plug-in's settings boxes: "OK" runs confirm (which stores the box's values
// and ends it with 1), "Cancel" ends it with 0, "Help" shows the box's help topic. Returns
// TRUE when the command was one of them.
INT_PTR HandleBoxButtons(HWND box, int id, void (*confirm)(HWND box), const char *helpTopic);

// The whole procedure of a small settings box: its look, init on WM_INITDIALOG (which sets
// the focus itself) and the buttons of HandleBoxButtons with the topic helpTopic gives.
INT_PTR HandleSettingsBox(HWND box, UINT message, WPARAM wParam, LPARAM lParam,
                          void (*init)(HWND box, LPARAM parameter), void (*confirm)(HWND box),
                          const char *(*helpTopic)(HWND box));
