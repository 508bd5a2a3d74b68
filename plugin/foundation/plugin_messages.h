// The plug-in's string table and its message boxes, all captioned "Message".
#pragma once

#include <windows.h>

// The string, in a buffer shared by every call (256 characters); when the table cannot give
// it, a text saying the table is damaged.
const char *LoadPluginString(UINT id);
// Entries of the string table's general error texts.
constexpr UINT kErrorReadingFileText = 3;  // "Error reading file"
constexpr UINT kUnsupportedFormatText = 8; // "Unsupported format"
void ShowMessage(HWND owner, const char *text);

struct EffectContext;

// A build handler whose input (its sound, text file or picture) cannot be read tells the user
// so itself, through the dialog of its context, and answers 0 as for any other failure; the
// build driver, finding the failure told for that context, adds no "Memory error" of its own.
void ShowInputFailure(const EffectContext *context, const char *text);
// True, once, when ShowInputFailure told a failure for this context since the last answer.
bool TakeToldFailure(const EffectContext *context);
