// Writes a committed palette document as an animated GIF89a.
#pragma once

#include "host/document.h"
#include "host/output_file.h"

#include <string>

// The document has at least one frame. delaysInMilliseconds: the host told the plug-in it is not a
// GIF-type host, so delays arrive in milliseconds and become hundredths here. False with a reason
// in error when the document cannot be a GIF or the file cannot be written (no file is left behind
// then). Every storage shows the same pictures: with FrameStorage::Changes each frame after the
// first holds only the rectangle that differs from what the viewer shows, its unchanged pixels
// transparent where that makes it smaller.
bool WriteGif(const Document &document, bool delaysInMilliseconds, FrameStorage storage,
              const std::string &path, std::string &error);
