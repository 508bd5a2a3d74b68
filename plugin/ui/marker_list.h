// The radar page's marker list: a sorted, owner-drawn list box of marker items, edited through
// its context menu ("&Add", "&Edit", "&Delete"), a double-click and the item box, and kept
// between runs in the marker list file.
//
// A marker item is one line "name,rotation,offset": the name is everything before the first
// comma (it may be empty), the rotation its bearing in degrees clockwise from straight up,
// the offset its distance from the centre in percent of the sweep's radius; anything after
// the offset is ignored.
#pragma once

#include <windows.h>

#include "config/setting_entry.h"

#include <string>

// The marker list file, named for the list's control id: "ZXFXLST1_345.TXT".
extern const char kMarkerListFileName[];
// The item "&Add" adds.
extern const char kNewMarkerItem[];

// The commands of the list's context menu, which the list sends itself.
constexpr WPARAM kMarkerAddCommand = 100;
constexpr WPARAM kMarkerEditCommand = 101;
constexpr WPARAM kMarkerDeleteCommand = 102;

// Items longer than a list entry can hold are cut to this.
constexpr size_t kMarkerItemSize = kSettingTextSize;

struct MarkerItem {
    char name[kMarkerItemSize]; // cut to fit when longer
    int rotation, offset;       // 0 when not read
    int numbers;                // how many of rotation and offset were read
};
MarkerItem ParseMarkerItem(const char *text);

// The text of the list's item (empty when there is none).
std::string MarkerListItem(HWND list, int index);

// The marker list file's path: beside the configuration file (empty when the folder is unknown).
std::string MarkerListPath();

LRESULT CALLBACK MarkerListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam);
