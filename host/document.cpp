#include "host/document.h"

#include "protocol/packed_image_format.h"

int Document::TransparentIndex(const DocumentFrame &frame) const
{
    // A frame's own index always shows through: the unchanged pixels of a supercompressed
    // frame carry it while the "Transparent" option is off. With the option in force, a frame
    // without an index of its own uses the document's.
    if (frame.transparentIndex >= 0)
        return frame.transparentIndex;
    return frame.transparent ? task.transparentIndex : -1;
}

bool Document::HasTrueColourFrames() const
{
    for (const DocumentFrame &frame : frames)
        if (protocol::PackedImageReader(frame.image.get()).Bits() > 8)
            return true;
    return false;
}

bool Document::Pixels(const DocumentFrame &frame, FramePixels &pixels, std::string &error) const
{
    const protocol::PackedImageReader image(frame.image.get());
    if (!image.Valid()) {
        error = image.Error();
        return false;
    }
    pixels.width = image.Width();
    pixels.height = image.Height();
    pixels.colours.resize(static_cast<size_t>(pixels.width) * pixels.height);
    uint8_t palette[protocol::kPaletteBytes];
    image.Palette(palette);
    const int transparent = TransparentIndex(frame);
    const bool indexed = image.Bits() <= 8;
    uint32_t *out = pixels.colours.data();
    for (int y = 0; y < pixels.height; y++) {
        for (int x = 0; x < pixels.width; x++) {
            const int value = image.Pixel(x, y);
            if (!indexed) // 0x00BBGGRR
                *out++ = (value & 0xFF) << 16 | (value & 0xFF00) | (value >> 16 & 0xFF);
            else if (value == transparent)
                *out++ = kUnpaintedPixel;
            else
                *out++ = static_cast<uint32_t>(palette[3 * value] << 16 |
                                               palette[3 * value + 1] << 8 | palette[3 * value + 2]);
        }
    }
    return true;
}
