// The host's own colour reduction of a true-colour document for a GIF (--palette best): one
// palette of at most 256 colours shared by every frame, found over all of them, and a frame's
// own table where that serves the frame clearly better; nearest colours, or error diffusion.
#pragma once

#include "host/document.h"

#include <string>

struct BestPaletteSummary {
    int colours = 0;   // of the shared palette
    int ownTables = 0; // frames that carry their own table
};

// Makes reduced a committed palette document of the same size, frames and delays as the
// document of true-colour frames. False with the reason when a frame cannot be read or memory fails.
bool ReduceToBestPalette(const Document &document, bool dither, Document &reduced,
                         BestPaletteSummary &summary, std::string &error);
