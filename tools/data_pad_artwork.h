// The data pad's artwork: its case maps, shadow maps and glyph strip.
#pragma once

#include <string>

// Writes "data_pad_case.cpx", "data_pad_shadow.cpx", "data_pad_glyphs.cpx",
// "data_pad_simple_case.cpx" and "data_pad_simple_shadow.cpx" into the folder (ending in a
// slash); false when one cannot be written.
bool WriteDataPadArtwork(const std::string &folder);
