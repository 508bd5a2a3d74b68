// The installer's wizard: one dialog whose pages are the controls of page templates copied
// into it, shown page by page, with its own painted buttons.
#pragma once

#include "payload.h"

#include <windows.h>

// The command the wizard sends its owner, the main window, when it ends.
constexpr int kWizardEnded = 23;

// Runs the wizard modally over the main window; the archive it installs is checked against
// the seal.
void RunWizard(HINSTANCE instance, HWND mainWindow, const PayloadSeal &seal);
