// The fuzz driver's shared parts: a fixed pseudo-random sequence, the mutations, and what one
// reader's run needs to say about an input.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// A fixed linear congruential sequence: the same seed gives the same inputs on every machine.
class Random
{
public:
    explicit Random(uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
    uint32_t Next()
    {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    uint32_t Below(uint32_t n) { return n ? Next() % n : 0; }

private:
    uint32_t state_;
};

// A field of a binary seed whose value means something to the reader: a size, count, offset,
// tag or flag, `width` bytes wide and little-endian.
struct Field {
    size_t offset;
    int width;
};

// A valid file of the reader's format and where its fields lie.
struct Seed {
    Bytes bytes;
    std::vector<Field> fields;
};

// Structure-keeping mutations: for binary formats, fields set to edge values or nudged,
// the file cut at or near a field; for text formats, lines duplicated, dropped, swapped or
// lengthened and numbers replaced by edge numbers. Both also flip, insert and delete bytes.
void MutateBinary(Random &random, const Seed &seed, Bytes *file);
void MutateText(Random &random, Bytes *file);

// The outcome of one input: empty when the reader succeeded or refused as it should,
// otherwise what was wrong.
using Verdict = std::string;

// A reader under test. Run reads one input (already mutated) and judges the result; the files
// it names are the ones the reader opens, probed after every input for a handle left open.
struct FuzzReader {
    const char *name;
    std::vector<Seed> (*seeds)();
    bool text; // mutated as lines of text rather than as fields
    Verdict (*run)(const Bytes &input, Random &random);
    std::vector<std::string> (*files)();
};

// A file in the driver's scratch folder (the folder is the configuration folder too).
std::string ScratchFile(const char *name);
void WriteScratchFile(const std::string &path, const Bytes &bytes);
Bytes TextBytes(const std::string &text);

extern const FuzzReader kWavReader, kSettingsReader, kArtworkReader, kUnzipReader,
    kDataPointReader, kMarkerListReader, kDataPadReader;
