#include "host/gif_writer.h"

#include "host/output_file.h"
#include "protocol/packed_image_format.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{

constexpr int kMaxCodes = 4096;

// Packs variable-width codes least significant bit first into 255-byte data sub-blocks.
class CodeStream
{
public:
    explicit CodeStream(std::vector<uint8_t> &out) : out_(out) {}

    void Put(int code, int width)
    {
        bits_ |= static_cast<uint32_t>(code) << count_;
        count_ += width;
        while (count_ >= 8) {
            PutByte(static_cast<uint8_t>(bits_));
            bits_ >>= 8;
            count_ -= 8;
        }
    }

    void Finish()
    {
        if (count_ > 0)
            PutByte(static_cast<uint8_t>(bits_));
        FlushBlock();
        out_.push_back(0); // block terminator
    }

private:
    void PutByte(uint8_t byte)
    {
        block_[blockSize_++] = byte;
        if (blockSize_ == 255)
            FlushBlock();
    }

    void FlushBlock()
    {
        if (blockSize_ == 0)
            return;
        out_.push_back(static_cast<uint8_t>(blockSize_));
        out_.insert(out_.end(), block_, block_ + blockSize_);
        blockSize_ = 0;
    }

    std::vector<uint8_t> &out_;
    uint32_t bits_ = 0;
    int count_ = 0;
    uint8_t block_[255];
    int blockSize_ = 0;
};

// The strings an LZW encoder knows: each one's code, by the code of the string it extends and
// the index it adds. Open addressing in twice as many slots as there are codes keeps the
// probes short; a new generation empties the table at once, as the encoder does every 4096
// codes.
class LzwTable
{
public:
    LzwTable() : slots_(kSlots) {}

    // The string's code, or -1 when the table does not hold it.
    int Find(int prefix, uint8_t index) const
    {
        const uint32_t key = Key(prefix, index);
        for (uint32_t slot = Hash(key); slots_[slot].generation == generation_;
             slot = (slot + 1) & (kSlots - 1))
            if (slots_[slot].key == key)
                return slots_[slot].code;
        return -1;
    }

    void Add(int prefix, uint8_t index, int code)
    {
        const uint32_t key = Key(prefix, index);
        uint32_t slot = Hash(key);
        while (slots_[slot].generation == generation_)
            slot = (slot + 1) & (kSlots - 1);
        slots_[slot] = Slot{key, static_cast<uint16_t>(code), generation_};
    }

    void Clear()
    {
        if (++generation_ == 0) { // the generations wrapped: forget every old one
            std::fill(slots_.begin(), slots_.end(), Slot{});
            generation_ = 1;
        }
    }

private:
    static constexpr uint32_t kSlots = 2 * kMaxCodes;
    struct Slot {
        uint32_t key;
        uint16_t code;
        uint16_t generation; // the slot is in use in this generation only
    };
    static uint32_t Key(int prefix, uint8_t index)
    {
        return static_cast<uint32_t>(prefix) << 8 | index;
    }
    static uint32_t Hash(uint32_t key) { return (key * 2654435761u) >> 19; }

    std::vector<Slot> slots_;
    uint16_t generation_ = 1;
};

// LZW with a clear code whenever the 12-bit code space is full.
void EncodeLzw(const std::vector<uint8_t> &indices, int minimumCodeSize, std::vector<uint8_t> &out)
{
    out.push_back(static_cast<uint8_t>(minimumCodeSize));
    CodeStream stream(out);
    const int clear = 1 << minimumCodeSize;
    const int end = clear + 1;
    LzwTable table;
    int next = end + 1;
    int width = minimumCodeSize + 1;
    // The decoder adds its entries one code later than the encoder, so the code width grows
    // once the next free code no longer fits, checked after each code is written.
    auto emit = [&](int code) {
        stream.Put(code, width);
        if (next >= (1 << width) && width < 12)
            width++;
    };
    stream.Put(clear, width);

    int prefix = -1;
    for (const uint8_t index : indices) {
        if (prefix < 0) {
            prefix = index;
            continue;
        }
        const int found = table.Find(prefix, index);
        if (found >= 0) {
            prefix = found;
            continue;
        }
        emit(prefix);
        if (next < kMaxCodes) {
            table.Add(prefix, index, next++);
        } else {
            stream.Put(clear, width);
            table.Clear();
            next = end + 1;
            width = minimumCodeSize + 1;
        }
        prefix = index;
    }
    if (prefix >= 0)
        emit(prefix);
    emit(end);
    stream.Finish();
}

void PutWord(std::vector<uint8_t> &out, int value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// Colour tables hold 2^(size + 1) entries; size is what the GIF fields carry.
int TableSizeField(int bits)
{
    return bits < 1 ? 0 : bits - 1;
}

void PutColourTable(std::vector<uint8_t> &out, const uint8_t *palette, int bits)
{
    out.insert(out.end(), palette, palette + 3 * (1 << bits));
}

// palette: the global table in the order the file stores it; background: its index of the
// task's entry 0.
void PutHeader(std::vector<uint8_t> &out, const Document &document, const uint8_t *palette,
               int background)
{
    out.insert(out.end(), {'G', 'I', 'F', '8', '9', 'a'});
    PutWord(out, document.task.width);
    PutWord(out, document.task.height);
    const int bits = document.task.bits;
    out.push_back(static_cast<uint8_t>(0x80 | TableSizeField(bits) << 4 | TableSizeField(bits)));
    out.push_back(static_cast<uint8_t>(background));
    out.push_back(0); // no aspect ratio
    PutColourTable(out, palette, bits);
    // Loop for ever.
    const uint8_t loop[] = {0x21, 0xFF, 11,  'N', 'E', 'T', 'S', 'C', 'A', 'P',
                            'E',  '2',  '.', '0', 3,   1,   0,   0,   0};
    out.insert(out.end(), loop, loop + sizeof(loop));
}

// A graphic control extension: do not dispose, so that a frame holding only what changes
// composites over the picture the frames before it left.
void PutFrameControl(std::vector<uint8_t> &out, int delay, int transparentIndex)
{
    const uint8_t transparent = transparentIndex >= 0 ? 1 : 0;
    const uint8_t header[] = {0x21, 0xF9, 4, static_cast<uint8_t>(1 << 2 | transparent)};
    out.insert(out.end(), header, header + sizeof(header));
    PutWord(out, delay);
    out.push_back(static_cast<uint8_t>(transparentIndex >= 0 ? transparentIndex : 0));
    out.push_back(0);
}

// A canvas pixel no frame has painted yet; painted pixels hold 0xRRGGBB.
constexpr uint32_t kUnpainted = 0xFF000000;

// A frame as handed over, read once: its indices row by row, its own colour table, the index
// it leaves transparent (-1 none), and whether it needs that table in the file.
struct IndexedFrame {
    int width = 0;
    int height = 0;
    int bits = 0;
    std::vector<uint8_t> pixels;
    uint8_t palette[protocol::kPaletteBytes];
    int transparent = -1;
    int delay = 0;
    bool local = false;
    int tableEntries = 0; // of the table the file gives the frame: its own, or the global one

    uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    uint32_t Colour(int index) const
    {
        return palette[3 * index] << 16 | palette[3 * index + 1] << 8 | palette[3 * index + 2];
    }
};

// What one frame stores: a rectangle of the document, its indices into the frame's table,
// and the index that leaves the canvas as it is (-1 none).
struct FramePiece {
    Area area;
    std::vector<uint8_t> pixels;
    int transparent = -1;
};

bool ReadFrame(const Document &document, const DocumentFrame &frame, bool delaysInMilliseconds,
               IndexedFrame &indexed, std::string &error)
{
    const protocol::PackedImageReader image(frame.image.get());
    if (!image.Valid()) {
        error = image.Error();
        return false;
    }
    if (image.Bits() > 8) {
        error = "a true-colour document can only be written as an animated PNG (.png)";
        return false;
    }
    indexed.width = image.Width();
    indexed.height = image.Height();
    indexed.bits = image.Bits();
    indexed.pixels.reserve(static_cast<size_t>(indexed.width) * indexed.height);
    int largest = 0;
    for (int y = 0; y < indexed.height; y++) {
        for (int x = 0; x < indexed.width; x++) {
            indexed.pixels.push_back(static_cast<uint8_t>(image.Pixel(x, y)));
            largest = std::max<int>(largest, indexed.pixels.back());
        }
    }
    image.Palette(indexed.palette);
    indexed.transparent = document.TransparentIndex(frame);
    const int delay = delaysInMilliseconds ? frame.delay / 10 : frame.delay;
    indexed.delay = delay < 0 ? 0 : delay > 0xFFFF ? 0xFFFF : delay;
    // Images come in 1, 4 or 8 bits whatever the task's depth, so only the entries both
    // tables hold are compared; a frame whose colours differ, or that uses an index the
    // task's table lacks, carries its own table.
    const int taskBits = document.task.bits;
    const int shared = 1 << std::min(indexed.bits, taskBits);
    indexed.local = largest >= (1 << taskBits) ||
                    std::memcmp(indexed.palette, document.task.palette, 3 * shared) != 0;
    indexed.tableEntries = 1 << (indexed.local ? indexed.bits : taskBits);
    return true;
}

// Paints the frame's opaque pixels onto the canvas: the picture a viewer shows after it.
void Paint(const IndexedFrame &frame, int documentWidth, std::vector<uint32_t> &canvas)
{
    for (int y = 0; y < frame.height; y++)
        for (int x = 0; x < frame.width; x++)
            if (frame.At(x, y) != frame.transparent)
                canvas[static_cast<size_t>(y) * documentWidth + x] = frame.Colour(frame.At(x, y));
}

// An order of the task's table (order[entry] is the entry's place in the file) that puts
// first the colours the most frames change pixels to, then the most changed pixels. The
// indices a changed rectangle uses then stay low, and with them its code size; the table
// holds the same colours, so every picture shows the same.
void OrderByUse(const Document &document, const std::vector<IndexedFrame> &frames,
                uint8_t *order)
{
    const int entries = document.PaletteEntries();
    const int width = document.task.width;
    std::vector<uint32_t> shown(static_cast<size_t>(width) * document.task.height, kUnpainted);
    std::vector<uint32_t> next = shown;
    std::vector<long long> frameUses(entries), pixelUses(entries);
    for (const IndexedFrame &frame : frames) {
        Paint(frame, width, next);
        std::vector<bool> seen(entries);
        for (int y = 0; !frame.local && y < frame.height; y++) {
            for (int x = 0; x < frame.width; x++) {
                const size_t at = static_cast<size_t>(y) * width + x;
                if (shown[at] == next[at])
                    continue;
                const int index = frame.At(x, y);
                pixelUses[index]++;
                if (!seen[index])
                    frameUses[index]++;
                seen[index] = true;
            }
        }
        shown = next;
    }
    std::vector<int> ranking(entries);
    for (int i = 0; i < entries; i++)
        ranking[i] = i;
    std::stable_sort(ranking.begin(), ranking.end(), [&](int a, int b) {
        return frameUses[a] != frameUses[b] ? frameUses[a] > frameUses[b]
                                            : pixelUses[a] > pixelUses[b];
    });
    for (int place = 0; place < entries; place++)
        order[ranking[place]] = static_cast<uint8_t>(place);
}

// Moves a frame that uses the global table onto the table's order in the file.
void Reorder(const Document &document, const uint8_t *order, const uint8_t *table,
             IndexedFrame &frame)
{
    if (frame.local)
        return;
    for (uint8_t &index : frame.pixels)
        index = order[index];
    if (frame.transparent >= 0 && frame.transparent < document.PaletteEntries())
        frame.transparent = order[frame.transparent];
    std::memcpy(frame.palette, table, 3 * document.PaletteEntries());
}

// A table of the frame's own, cut to the entries the piece's pixels use, in their order, the
// pixels moved onto it: each pixel shows the colour it showed, and the table and the codes
// shrink with the colours a changed rectangle holds. A transparent index no pixel uses
// leaves nothing transparent, so it goes. Returns the table's size in bits.
int TrimOwnTable(const IndexedFrame &frame, FramePiece &piece, uint8_t *table)
{
    bool used[256] = {};
    for (const uint8_t index : piece.pixels)
        used[index] = true;
    if (piece.transparent >= 0 && !used[piece.transparent])
        piece.transparent = -1;
    uint8_t place[256] = {};
    int entries = 0;
    std::memset(table, 0, protocol::kPaletteBytes);
    for (int index = 0; index < 256; index++) {
        if (used[index]) {
            std::memcpy(table + 3 * entries, frame.palette + 3 * index, 3);
            place[index] = static_cast<uint8_t>(entries++);
        }
    }
    for (uint8_t &index : piece.pixels)
        index = place[index];
    if (piece.transparent >= 0)
        piece.transparent = place[piece.transparent];
    int bits = 1;
    while ((1 << bits) < entries)
        bits++;
    return bits;
}

// Encodes a piece: its control extension, descriptor, colour table when the frame needs its
// own, and its data. The LZW code size follows the largest index the piece uses, not the
// table's size: short codes are most of what keeps a small changed rectangle small.
std::vector<uint8_t> EncodePiece(const IndexedFrame &frame, FramePiece piece)
{
    uint8_t table[protocol::kPaletteBytes];
    const int tableBits = frame.local ? TrimOwnTable(frame, piece, table) : 0;
    std::vector<uint8_t> out;
    PutFrameControl(out, frame.delay, piece.transparent);
    int largest = 0;
    for (const uint8_t index : piece.pixels)
        largest = std::max<int>(largest, index);
    out.push_back(0x2C);
    PutWord(out, piece.area.left);
    PutWord(out, piece.area.top);
    PutWord(out, piece.area.width);
    PutWord(out, piece.area.height);
    out.push_back(frame.local ? static_cast<uint8_t>(0x80 | TableSizeField(tableBits)) : 0);
    if (frame.local)
        PutColourTable(out, table, tableBits);
    int codeSize = 2;
    while ((1 << codeSize) <= largest)
        codeSize++;
    EncodeLzw(piece.pixels, codeSize, out);
    return out;
}

// The frame's pixels inside area, as handed over.
FramePiece CopyArea(const IndexedFrame &frame, const Area &area)
{
    FramePiece piece;
    piece.area = area;
    piece.transparent = frame.transparent;
    for (int y = area.top; y < area.top + area.height; y++)
        for (int x = area.left; x < area.left + area.width; x++)
            piece.pixels.push_back(frame.At(x, y));
    return piece;
}

// The frame's pixels inside area with every pixel the viewer already shows made transparent:
// with the frame's own transparent index, else the lowest index no changed pixel uses (low
// indices keep the codes short). False when the changed pixels use every index of the table
// the file gives the frame.
bool MaskArea(const IndexedFrame &frame, const Area &area, const std::vector<uint32_t> &shown,
              const std::vector<uint32_t> &next, int documentWidth, FramePiece &piece)
{
    piece.area = area;
    std::vector<bool> changed;
    bool used[256] = {};
    for (int y = area.top; y < area.top + area.height; y++) {
        for (int x = area.left; x < area.left + area.width; x++) {
            const size_t at = static_cast<size_t>(y) * documentWidth + x;
            changed.push_back(shown[at] != next[at]);
            used[frame.At(x, y)] |= changed.back();
        }
    }
    piece.transparent = frame.transparent;
    for (int index = 0; piece.transparent < 0 && index < frame.tableEntries; index++)
        if (!used[index])
            piece.transparent = index;
    if (piece.transparent < 0)
        return false;
    piece.pixels = CopyArea(frame, area).pixels;
    for (size_t i = 0; i < changed.size(); i++)
        if (!changed[i])
            piece.pixels[i] = static_cast<uint8_t>(piece.transparent);
    return true;
}

// A masked piece whose pixels that stay the same take whichever of the transparent index and
// their own index continues the string the LZW encoder is building; a new string starts
// transparent. Longer strings make fewer codes where the unchanged pixels around a change
// match the table better in their own colours.
FramePiece FollowStrings(const FramePiece &masked, const FramePiece &copied)
{
    FramePiece piece = masked;
    LzwTable table;
    int next = 258;
    int prefix = -1;
    for (size_t i = 0; i < piece.pixels.size(); i++) {
        const uint8_t own = copied.pixels[i];
        const bool either = masked.pixels[i] != own;
        uint8_t chosen = masked.pixels[i];
        if (prefix >= 0) {
            int found = table.Find(prefix, chosen);
            if (found < 0 && either) {
                found = table.Find(prefix, own);
                if (found >= 0)
                    chosen = own;
            }
            if (found >= 0) {
                prefix = found;
                piece.pixels[i] = chosen;
                continue;
            }
            if (next < kMaxCodes) {
                table.Add(prefix, chosen, next++);
            } else {
                table.Clear();
                next = 258;
            }
        }
        piece.pixels[i] = chosen;
        prefix = chosen;
    }
    return piece;
}

} // namespace

bool WriteGif(const Document &document, bool delaysInMilliseconds, FrameStorage storage,
              const std::string &path, std::string &error)
{
    if (document.PaletteEntries() == 0) {
        error = "a true-colour document can only be written as an animated PNG (.png)";
        return false;
    }
    std::vector<IndexedFrame> frames(document.frames.size());
    for (size_t i = 0; i < frames.size(); i++)
        if (!ReadFrame(document, document.frames[i], delaysInMilliseconds, frames[i], error))
            return false;
    uint8_t order[256];
    for (int i = 0; i < 256; i++)
        order[i] = static_cast<uint8_t>(i);
    if (storage == FrameStorage::Changes)
        OrderByUse(document, frames, order);
    uint8_t table[protocol::kPaletteBytes] = {};
    for (int i = 0; i < document.PaletteEntries(); i++)
        std::memcpy(table + 3 * order[i], document.task.palette + 3 * i, 3);

    std::vector<uint8_t> out;
    PutHeader(out, document, table, order[0]);
    const int width = document.task.width;
    std::vector<uint32_t> shown(static_cast<size_t>(width) * document.task.height, kUnpainted);
    std::vector<uint32_t> next = shown;
    for (size_t i = 0; i < frames.size(); i++) {
        IndexedFrame &frame = frames[i];
        Reorder(document, order, table, frame);
        Paint(frame, width, next);
        Area area{0, 0, frame.width, frame.height};
        const bool changes = i > 0 && storage == FrameStorage::Changes;
        if (changes) {
            area = ChangedArea(shown, next, width, document.task.height);
            // A frame that changes nothing still carries its delay: one pixel, left as it is.
            if (area.width == 0)
                area = Area{0, 0, 1, 1};
        }
        const FramePiece copied = CopyArea(frame, area);
        std::vector<uint8_t> best = EncodePiece(frame, copied);
        FramePiece masked;
        if (changes && MaskArea(frame, area, shown, next, width, masked)) {
            for (const FramePiece &piece : {masked, FollowStrings(masked, copied)}) {
                std::vector<uint8_t> encoded = EncodePiece(frame, piece);
                if (encoded.size() < best.size())
                    best.swap(encoded);
            }
        }
        out.insert(out.end(), best.begin(), best.end());
        shown = next;
        frame.pixels.clear(); // written: its memory is free for the frames still to come
        frame.pixels.shrink_to_fit();
    }
    out.push_back(0x3B);
    return WriteWholeFile(path, out, error);
}
