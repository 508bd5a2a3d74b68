// The plug-in's main dialog (resource 1000), run modally by the plug-in's entry point.
#pragma once

#include <windows.h>

#include "foundation/effect_descriptor.h"
#include "protocol/host_records.h"

// What the plug-in's entry hands the dialog: the host, the effects of its list and the build
// behind "Build" and "&Test".
struct MainDialogSetup {
    const HostRecord *host;
    const EffectDescriptor *effects; // kEffectCount rows, in the effect list's order
    int (*build)(HWND dialog, const HostRecord *host, const EffectDescriptor *effects, int test);
};

// The creation parameter is a MainDialogSetup, which must outlive the dialog. Ends with 1
// after "Build", 0 after "Cancel".
INT_PTR CALLBACK MainDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The setup the dialog was created with.
const MainDialogSetup &DialogSetup(HWND dialog);
