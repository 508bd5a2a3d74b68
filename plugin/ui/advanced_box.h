// The Advanced settings box (dialog resource "ADVANCEDBOX"): the fine-tuning values several
// effects share, the instrument font and the channel labels. "OK" stores them in the
// settings at once; the configuration file receives them when the main dialog closes.
#pragma once

#include <windows.h>

// Returns 1 after "OK", 0 after "Cancel".
int RunAdvancedBox(HWND owner);
