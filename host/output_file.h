// What the animation writers share: writing a whole file or nothing (the bytes go to a
// temporary file beside the target, which replaces the target only once every byte is on
// disk), and finding what a frame changes on the picture a viewer shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

bool WriteWholeFile(const std::string &path, const std::vector<uint8_t> &bytes, std::string &error);

// The folder a file would be written into, as Windows names it ("." for a bare name).
std::string FolderOf(const std::string &path);

// A new empty file with a name of its own in a folder (GetTempFileName makes it, so that no
// other file is ever taken over), deleted when the guard ends unless it was kept.
class TemporaryFile
{
public:
    // folder empty: the user's temporary folder. Path() is empty when no file could be made.
    explicit TemporaryFile(const std::string &folder = std::string());
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    const std::string &Path() const { return path_; }
    // Moves the file to target, replacing it: the file is then no longer temporary.
    bool MoveTo(const std::string &target);

private:
    std::string path_;
};

// How a writer stores the frames after the first; the first is always stored whole.
enum class FrameStorage {
    Changes, // only the rectangle that differs from what the viewer already shows
    Whole,   // every frame whole, exactly as the plug-in handed it over
};

// A rectangle of the document; empty when its width is 0.
struct Area {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The smallest rectangle holding every pixel at which two pictures of width × height (row by
// row, one value a pixel) differ; empty when they are the same.
Area ChangedArea(const std::vector<uint32_t> &shown, const std::vector<uint32_t> &next, int width,
                 int height);
