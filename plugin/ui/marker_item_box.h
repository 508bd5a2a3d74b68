// The box in which one marker item is edited (dialog resource "EDITMARKERLISTBOX").
#pragma once

#include <windows.h>

#include <cstddef>

// Names are at most this long.
constexpr int kMarkerNameLength = 6;

// Shows the item in the box; after "OK" the item (a buffer of size bytes) is rewritten as
// "name,rotation,offset" and 1 returned; after "Cancel" it is left alone and 0 returned.
int RunMarkerItemBox(HWND owner, char *item, size_t size);
