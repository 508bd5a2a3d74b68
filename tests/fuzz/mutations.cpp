/*
 * Mutates a fuzz input in place, with the caller's Random making every choice. MutateBinary aims
 * at the seed's recorded fields: it writes an edge value, nudges the value, randomises it or cuts
 * the file there, and falls back to MutateBytes for blind damage. MutateText splits the file into
 * lines that keep their line ends, changes one line or the order of lines, and joins them back.
 * Each call applies one change.
 */
#include "fuzz/fuzz.h"

#include <algorithm>
#include <cstdio>

namespace
{

// Boundary values for a field: small counts, the signed and unsigned limits of one, two and four
// bytes, and their neighbours. Put keeps only the field's low bytes, so 0xFFFFFFFF written to a
// two-byte field becomes 0xFFFF.
const uint32_t kEdgeValues[] = {0,          1,          2,          3,          4,
                                8,          16,         255,        0x7F,       0x80,
                                0xFFFF,     0x8000,     0x7FFF,     0x10000,    0x7FFFFFFF,
                                0x80000000, 0xFFFFFFFF, 0xFFFFFFFE, 0x00FFFFFF, 1000000};

// Writes little-endian, low byte first, and stops at the end of the file rather than growing it:
// width 4 at size minus 1 writes one byte.
void Put(Bytes *file, size_t at, int width, uint32_t value)
{
    for (int i = 0; i < width && at + i < file->size(); i++)
        (*file)[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Reads little-endian in the same way, and bytes past the end count as zero.
uint32_t Get(const Bytes &file, size_t at, int width)
{
    uint32_t value = 0;
    for (int i = 0; i < width && at + i < file.size(); i++)
        value |= static_cast<uint32_t>(file[at + i]) << (8 * i);
    return value;
}

// Damage any format takes: a byte changed, bytes inserted or deleted, the end cut off.
void MutateBytes(Random &random, Bytes *file)
{
    // An empty file takes position 0, so the byte changes are skipped, the cut and the erase do
    // nothing, and an insert goes at the start.
    const size_t at = file->empty() ? 0 : random.Below(static_cast<uint32_t>(file->size()));
    switch (random.Below(5)) {
    case 0:
        if (!file->empty())
            (*file)[at] = static_cast<uint8_t>(random.Next());
        break;
    case 1:
        if (!file->empty())
            (*file)[at] ^= static_cast<uint8_t>(1u << random.Below(8));
        break;
    case 2:
        file->resize(at);
        break;
    case 3:
        // Erases 1 to 16 bytes, clipped at the end: at 10 in a 12-byte file, at most two go.
        file->erase(file->begin() + at, file->begin() + std::min(file->size(), at + 1 + random.Below(16)));
        break;
    default: {
        const size_t count = 1 + random.Below(16);
        Bytes inserted(count);
        for (uint8_t &b : inserted)
            b = static_cast<uint8_t>(random.Next());
        file->insert(file->begin() + at, inserted.begin(), inserted.end());
        break;
    }
    }
}

// Splits after each newline and keeps it in the line, and keeps a last line that has none, so
// joining the lines gives back the file byte for byte. An empty file gives no lines.
std::vector<std::string> Lines(const Bytes &file)
{
    std::vector<std::string> lines;
    std::string line;
    for (uint8_t b : file) {
        line.push_back(static_cast<char>(b));
        if (b == '\n') {
            lines.push_back(line);
            line.clear();
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// Replacements for a run of digits: the 32-bit limits and their neighbours, numbers too long for
// 64 bits, and text that only looks numeric, such as an empty string, a lone sign or a space.
const char *const kEdgeNumbers[] = {"0",           "-1",          "1",          "100",
                                    "101",         "1000",        "1001",       "-2147483648",
                                    "2147483647",  "2147483648",  "4294967295", "99999999999999999999",
                                    "-99999999999", "",           "+",          "-",
                                    "0x10",        "1e9",         " ",          "00000000000000000000007"};

// One number in a line replaced by an edge number.
void ReplaceNumber(Random &random, std::string *line)
{
    // Records where each run of digits begins. A sign or a decimal point is not part of a run, so
    // in "-12.5" the runs start at 1 and 4, and the minus stays.
    std::vector<size_t> starts;
    for (size_t i = 0; i < line->size(); i++)
        if (isdigit(static_cast<unsigned char>((*line)[i])) &&
            (i == 0 || !isdigit(static_cast<unsigned char>((*line)[i - 1]))))
            starts.push_back(i);
    if (starts.empty())
        return;
    const size_t at = starts[random.Below(static_cast<uint32_t>(starts.size()))];
    size_t end = at;
    while (end < line->size() && isdigit(static_cast<unsigned char>((*line)[end])))
        end++;
    // Replaces the whole chosen run, so "x=1234;" with "-1" becomes "x=-1;".
    line->replace(at, end - at, kEdgeNumbers[random.Below(sizeof kEdgeNumbers / sizeof *kEdgeNumbers)]);
}

} // namespace

void MutateBinary(Random &random, const Seed &seed, Bytes *file)
{
    // One call in three does blind byte damage, and so does every call on a seed without fields.
    if (seed.fields.empty() || random.Below(3) == 0) {
        MutateBytes(random, file);
        return;
    }
    const Field &field = seed.fields[random.Below(static_cast<uint32_t>(seed.fields.size()))];
    switch (random.Below(4)) {
    case 0:
        Put(file, field.offset, field.width, kEdgeValues[random.Below(sizeof kEdgeValues / 4)]);
        break;
    case 1: // nudged: one off, or a little way off, either side
        // In unsigned arithmetic -1u times n wraps, so adding it subtracts n. A field of 0 nudged
        // down by 1 gives 0xFFFFFFFF, stored as 0xFFFF in two bytes.
        Put(file, field.offset, field.width,
            Get(*file, field.offset, field.width) + (random.Below(2) ? 1u : -1u) * (1 + random.Below(random.Below(2) ? 2 : 64)));
        break;
    case 2:
        Put(file, field.offset, field.width, random.Next() << 8 | random.Below(256));
        break;
    default: // cut at the field or just past it
        // Only a field that starts inside the file is cut. The new size is its offset plus 0 to
        // width, so where that reaches past the end, resize pads with zero bytes.
        if (field.offset < file->size())
            file->resize(field.offset + random.Below(static_cast<uint32_t>(field.width) + 1));
        break;
    }
}

void MutateText(Random &random, Bytes *file)
{
    std::vector<std::string> lines = Lines(*file);
    if (lines.empty() || random.Below(4) == 0) {
        MutateBytes(random, file);
        return;
    }
    const size_t at = random.Below(static_cast<uint32_t>(lines.size()));
    switch (random.Below(7)) {
    case 0:
        lines.insert(lines.begin() + at, lines[random.Below(static_cast<uint32_t>(lines.size()))]);
        break;
    case 1:
        lines.erase(lines.begin() + at);
        break;
    case 2:
        std::swap(lines[at], lines[random.Below(static_cast<uint32_t>(lines.size()))]);
        break;
    case 3: { // lengthened past the readers' buffers, around their edges
        static const uint32_t kLengths[] = {34, 35, 36, 37, 255, 258, 259, 260, 261, 262, 300, 511, 512, 513, 1100, 5000};
        const size_t length = kLengths[random.Below(sizeof kLengths / 4)];
        // The run can go anywhere from the line's start to just after its newline; that last place
        // puts it at the start of the following line.
        const size_t cut = std::min(lines[at].size(), static_cast<size_t>(random.Below(static_cast<uint32_t>(lines[at].size()) + 1)));
        lines[at].insert(cut, std::string(length, static_cast<char>(random.Below(2) ? 'A' : '9')));
        break;
    }
    case 4:
    case 5:
        ReplaceNumber(random, &lines[at]);
        break;
    default: { // a separator, a line end or a control byte where the reader expects text
        // Twelve bytes with no terminator, so sizeof counts exactly these. An inserted newline
        // splits the line in two.
        static const char kOdd[] = {',', ';', '=', ' ', '\r', '\n', '\t', '\0', '\x1a', '\x7f', '\xff', '%'};
        std::string &line = lines[at];
        line.insert(line.begin() + random.Below(static_cast<uint32_t>(line.size()) + 1),
                    kOdd[random.Below(sizeof kOdd)]);
        break;
    }
    }
    file->clear();
    for (const std::string &line : lines)
        file->insert(file->end(), line.begin(), line.end());
}

Bytes TextBytes(const std::string &text)
{
    return Bytes(text.begin(), text.end());
}
