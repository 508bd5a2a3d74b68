#include "host/png_writer.h"

#include "host/output_file.h"

#include <zlib.h>

namespace
{

void PutLong(std::vector<uint8_t> &out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutShort(std::vector<uint8_t> &out, int value)
{
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

void PutChunk(std::vector<uint8_t> &out, const char *type, const std::vector<uint8_t> &data)
{
    PutLong(out, data.size());
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutLong(out, crc32(0, &out[start], out.size() - start));
}

void PutSignatureAndHeader(std::vector<uint8_t> &out, int width, int height)
{
    const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.insert(out.end(), signature, signature + sizeof(signature));
    std::vector<uint8_t> header;
    PutLong(header, width);
    PutLong(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, deflate, no interlace
    PutChunk(out, "IHDR", header);
}

// Each row behind a "no filter" byte, deflated.
bool CompressRows(const RgbaPicture &picture, std::vector<uint8_t> &data)
{
    std::vector<uint8_t> raw;
    const size_t stride = static_cast<size_t>(picture.width) * 4;
    for (int y = 0; y < picture.height; y++) {
        raw.push_back(0);
        const auto row = picture.samples.begin() + y * stride;
        raw.insert(raw.end(), row, row + stride);
    }
    uLongf size = compressBound(raw.size());
    data.resize(size);
    if (compress2(data.data(), &size, raw.data(), raw.size(), Z_BEST_COMPRESSION) != Z_OK)
        return false;
    data.resize(size);
    return true;
}

// A frame placed on a canvas of the document's size; what the frame does not cover, and its
// transparent index, stays transparent.
bool FramePicture(const Document &document, const DocumentFrame &frame, RgbaPicture &picture)
{
    FramePixels pixels;
    std::string error;
    if (!document.Pixels(frame, pixels, error))
        return false;
    picture.width = document.task.width;
    picture.height = document.task.height;
    picture.samples.assign(static_cast<size_t>(picture.width) * picture.height * 4, 0);
    for (int y = 0; y < pixels.height; y++) {
        for (int x = 0; x < pixels.width; x++) {
            const uint32_t colour = pixels.colours[static_cast<size_t>(y) * pixels.width + x];
            if (colour == kUnpaintedPixel)
                continue;
            uint8_t *sample = &picture.samples[(static_cast<size_t>(y) * picture.width + x) * 4];
            sample[0] = static_cast<uint8_t>(colour >> 16);
            sample[1] = static_cast<uint8_t>(colour >> 8);
            sample[2] = static_cast<uint8_t>(colour);
            sample[3] = 255;
        }
    }
    return true;
}

enum BlendOperation : uint8_t { kBlendSource = 0, kBlendOver = 1 };

std::vector<uint8_t> FrameControl(uint32_t sequence, const Area &area, int delay, int denominator,
                                  BlendOperation blend)
{
    std::vector<uint8_t> data;
    PutLong(data, sequence);
    PutLong(data, area.width);
    PutLong(data, area.height);
    PutLong(data, area.left);
    PutLong(data, area.top);
    PutShort(data, delay < 0 ? 0 : delay > 0xFFFF ? 0xFFFF : delay);
    PutShort(data, denominator);
    data.push_back(0); // no disposal: the next frame draws over this one's picture
    data.push_back(blend);
    return data;
}

// A whole pixel as one value, for comparing and painting pixels at once.
uint32_t PixelAt(const RgbaPicture &picture, size_t at)
{
    const uint8_t *sample = &picture.samples[4 * at];
    return sample[0] | sample[1] << 8 | sample[2] << 16 | static_cast<uint32_t>(sample[3]) << 24;
}

// The part of a canvas (document-wide, one value a pixel) inside area; pixels at which keep
// is false become fully transparent.
RgbaPicture CropCanvas(const std::vector<uint32_t> &canvas, int canvasWidth, const Area &area,
                       const std::vector<bool> &keep)
{
    RgbaPicture picture;
    picture.width = area.width;
    picture.height = area.height;
    for (int y = area.top; y < area.top + area.height; y++) {
        for (int x = area.left; x < area.left + area.width; x++) {
            const size_t at = static_cast<size_t>(y) * canvasWidth + x;
            const uint32_t pixel = keep[at] ? canvas[at] : 0;
            for (int shift = 0; shift < 32; shift += 8)
                picture.samples.push_back(static_cast<uint8_t>(pixel >> shift));
        }
    }
    return picture;
}

// One frame as stored: where it goes, how it blends, and its deflated rows.
struct StoredFrame {
    Area area;
    BlendOperation blend = kBlendSource;
    std::vector<uint8_t> pixels;
};

// What the frame changes on the picture the viewer shows, as the smaller of two equivalent
// forms: the new picture's rectangle copied over the old one, or blended over it with every
// pixel that stays the same left transparent.
bool StoreChanges(const std::vector<uint32_t> &shown, const std::vector<uint32_t> &next, int width,
                  int height, StoredFrame &stored)
{
    stored.area = ChangedArea(shown, next, width, height);
    // A frame that changes nothing still carries its delay: one transparent pixel.
    if (stored.area.width == 0)
        stored.area = Area{0, 0, 1, 1};
    std::vector<bool> changed(shown.size());
    for (size_t at = 0; at < shown.size(); at++)
        changed[at] = shown[at] != next[at];
    std::vector<uint8_t> over;
    if (!CompressRows(CropCanvas(next, width, stored.area, std::vector<bool>(shown.size(), true)),
                      stored.pixels) ||
        !CompressRows(CropCanvas(next, width, stored.area, changed), over))
        return false;
    stored.blend = kBlendSource;
    if (over.size() < stored.pixels.size()) {
        stored.pixels.swap(over);
        stored.blend = kBlendOver;
    }
    return true;
}

} // namespace

bool WriteApng(const Document &document, bool delaysInMilliseconds, FrameStorage storage,
               const std::string &path, std::string &error)
{
    std::vector<uint8_t> out;
    const int width = document.task.width;
    const int height = document.task.height;
    PutSignatureAndHeader(out, width, height);
    std::vector<uint8_t> animation;
    PutLong(animation, document.frames.size());
    PutLong(animation, 0); // loop for ever
    PutChunk(out, "acTL", animation);

    // What a viewer shows: all transparent until the first frame.
    std::vector<uint32_t> shown(static_cast<size_t>(width) * height, 0);
    std::vector<uint32_t> next = shown;
    uint32_t sequence = 0;
    for (size_t i = 0; i < document.frames.size(); i++) {
        const DocumentFrame &frame = document.frames[i];
        RgbaPicture picture;
        StoredFrame stored;
        bool ok = FramePicture(document, frame, picture);
        for (size_t at = 0; ok && at < next.size(); at++)
            if (picture.samples[4 * at + 3] != 0)
                next[at] = PixelAt(picture, at);
        if (ok && i > 0 && storage == FrameStorage::Changes) {
            ok = StoreChanges(shown, next, width, height, stored);
        } else if (ok) {
            // The first frame is the canvas; later whole frames blend over it.
            stored.area = Area{0, 0, width, height};
            stored.blend = i == 0 ? kBlendSource : kBlendOver;
            ok = CompressRows(picture, stored.pixels);
        }
        if (!ok) {
            error = "out of memory";
            return false;
        }
        PutChunk(out, "fcTL",
                 FrameControl(sequence++, stored.area, frame.delay,
                              delaysInMilliseconds ? 1000 : 100, stored.blend));
        if (i == 0) {
            PutChunk(out, "IDAT", stored.pixels);
        } else {
            std::vector<uint8_t> data;
            PutLong(data, sequence++);
            data.insert(data.end(), stored.pixels.begin(), stored.pixels.end());
            PutChunk(out, "fdAT", data);
        }
        shown = next;
    }
    PutChunk(out, "IEND", {});
    return WriteWholeFile(path, out, error);
}

bool WritePng(const RgbaPicture &picture, const std::string &path, std::string &error)
{
    std::vector<uint8_t> out;
    std::vector<uint8_t> pixels;
    PutSignatureAndHeader(out, picture.width, picture.height);
    if (!CompressRows(picture, pixels)) {
        error = "out of memory";
        return false;
    }
    PutChunk(out, "IDAT", pixels);
    PutChunk(out, "IEND", {});
    return WriteWholeFile(path, out, error);
}
