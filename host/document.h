// The document a plug-in builds in the host: the task's description and the frames the host
// has copied, kept in memory until the run ends.
#pragma once

#include "protocol/host_records.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

struct GlobalFreeDeleter {
    void operator()(void *block) const { GlobalFree(block); }
};
using OwnedImage = std::unique_ptr<std::remove_pointer<HGLOBAL>::type, GlobalFreeDeleter>;

struct DocumentFrame {
    OwnedImage image; // the host's own copy of the packed image
    int delay;
    bool transparent;
    int transparentIndex;
};

// A frame's pixels as colours 0x00RRGGBB, rows top-down; a pixel the frame leaves transparent
// holds kUnpaintedPixel.
constexpr uint32_t kUnpaintedPixel = 0xFF000000;
struct FramePixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> colours;
};

enum class DocumentState { None, Open, Committed, Abandoned };

struct Document {
    DocumentState state = DocumentState::None;
    bool test = false;
    TaskRecord task{}; // a copy of the record the plug-in sent
    std::vector<DocumentFrame> frames;
    std::vector<std::string> comments;
    std::string sound; // the sound the build read (its full path), empty when it read none

    // The palette entries the task's bit depth uses.
    int PaletteEntries() const { return task.bits >= 1 && task.bits <= 8 ? 1 << task.bits : 0; }
    // The colour index that is transparent in a frame, or -1.
    int TransparentIndex(const DocumentFrame &frame) const;
    // Whether any frame is a true-colour image (the task's depth is the palette's even then).
    bool HasTrueColourFrames() const;
    // The frame's pixels; false with the reason when its image is not a whole one.
    bool Pixels(const DocumentFrame &frame, FramePixels &pixels, std::string &error) const;
};
