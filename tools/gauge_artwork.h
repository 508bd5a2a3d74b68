// The needle instruments' artwork: the two analog VU meters, the tachometer and the
// altimeter, each a face without its needles or hands and the maps the renderer composites it
// through.
#pragma once

#include "gdi_canvas.h"

#include <string>

// Writes one picture as a CPX file: 24 bits keep its colours; 8 bits make a grey image whose
// levels are the picture's blue bytes.
using ArtworkWriter = bool (*)(const std::string &path, const Picture &picture, int bits);

// Writes every gauge picture into the folder (its name ends in "/"); false when one fails.
bool WriteGaugeArtwork(const std::string &folder, ArtworkWriter write);
