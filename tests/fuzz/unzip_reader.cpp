// The installer's unpacking under the fuzz driver: archives built here, one entry stored and
// one deflated, unpacked from memory into a scratch folder, and nothing written outside it.
#include "fuzz/fuzz.h"

#include "crc32.h"
#include "zip_archive.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace
{

class Lines : public ProgressSink
{
public:
    void AddLine(const char *) override { count++; }
    void Tell(const char *text) override { AddLine(text); } // no message box
    int count = 0;
};

void Put(Bytes *b, uint32_t value, int width, std::vector<Field> *fields)
{
    fields->push_back({b->size(), width});
    for (int i = 0; i < width; i++)
        b->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

Bytes RawDeflate(const Bytes &data)
{
    z_stream stream = {};
    deflateInit2(&stream, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&stream, data.size()) + 16);
    stream.next_in = const_cast<Bytef *>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

struct Entry {
    std::string name;
    Bytes data;
    bool deflated;
};

Seed Archive(const std::vector<Entry> &entries, const std::string &comment)
{
    Seed seed;
    Bytes &b = seed.bytes;
    std::vector<Field> &f = seed.fields;
    std::vector<uint32_t> offsets;
    std::vector<Bytes> stored;
    for (const Entry &e : entries) {
        offsets.push_back(static_cast<uint32_t>(b.size()));
        stored.push_back(e.deflated ? RawDeflate(e.data) : e.data);
        const uint32_t crc = Crc32Update(0, e.data.data(), e.data.size());
        Put(&b, 0x04034b50, 4, &f);
        Put(&b, 20, 2, &f);
        Put(&b, 0, 2, &f); // flags
        Put(&b, e.deflated ? 8 : 0, 2, &f);
        Put(&b, 0x6000, 2, &f);
        Put(&b, 0x5a21, 2, &f);
        Put(&b, crc, 4, &f);
        Put(&b, static_cast<uint32_t>(stored.back().size()), 4, &f);
        Put(&b, static_cast<uint32_t>(e.data.size()), 4, &f);
        Put(&b, static_cast<uint32_t>(e.name.size()), 2, &f);
        Put(&b, 0, 2, &f);
        b.insert(b.end(), e.name.begin(), e.name.end());
        b.insert(b.end(), stored.back().begin(), stored.back().end());
    }
    const uint32_t directory = static_cast<uint32_t>(b.size());
    for (size_t i = 0; i < entries.size(); i++) {
        const Entry &e = entries[i];
        Put(&b, 0x02014b50, 4, &f);
        Put(&b, 20, 2, &f);
        Put(&b, 20, 2, &f);
        Put(&b, 0, 2, &f);
        Put(&b, e.deflated ? 8 : 0, 2, &f);
        Put(&b, 0x6000, 2, &f);
        Put(&b, 0x5a21, 2, &f);
        Put(&b, Crc32Update(0, e.data.data(), e.data.size()), 4, &f);
        Put(&b, static_cast<uint32_t>(stored[i].size()), 4, &f);
        Put(&b, static_cast<uint32_t>(e.data.size()), 4, &f);
        Put(&b, static_cast<uint32_t>(e.name.size()), 2, &f);
        Put(&b, 0, 2, &f);
        Put(&b, 0, 2, &f);
        Put(&b, 0, 2, &f);
        Put(&b, 0, 2, &f);
        Put(&b, 0x20, 4, &f);
        Put(&b, offsets[i], 4, &f);
        b.insert(b.end(), e.name.begin(), e.name.end());
    }
    const uint32_t size = static_cast<uint32_t>(b.size()) - directory;
    Put(&b, 0x06054b50, 4, &f);
    Put(&b, 0, 2, &f);
    Put(&b, 0, 2, &f);
    Put(&b, static_cast<uint32_t>(entries.size()), 2, &f);
    Put(&b, static_cast<uint32_t>(entries.size()), 2, &f);
    Put(&b, size, 4, &f);
    Put(&b, directory, 4, &f);
    Put(&b, static_cast<uint32_t>(comment.size()), 2, &f);
    b.insert(b.end(), comment.begin(), comment.end());
    return seed;
}

std::vector<Seed> UnzipSeeds()
{
    Bytes text;
    for (int i = 0; i < 400; i++)
        text.push_back(static_cast<uint8_t>("zentrix pad line\n"[i % 17]));
    Bytes binary;
    for (int i = 0; i < 300; i++)
        binary.push_back(static_cast<uint8_t>(i * 131 + (i >> 2)));
    return {Archive({{"readme.txt", text, true}, {"data.bin", binary, false}}, ""),
            Archive({{"a.txt", Bytes(3, 'a'), false}}, "comment"),
            Archive({{"one.txt", text, true}, {"two.txt", text, true}, {"three.bin", binary, true}}, "")};
}

// The destination lies two levels inside a folder of its own, which is also the current
// folder while the archive is unpacked: a name that climbs out ("..\\x") or takes the current
// folder of a drive ("C:x") would leave a file beside it.
std::string Surroundings()
{
    return ScratchFile("unzip\\");
}

std::string Destination()
{
    return Surroundings() + "in\\to\\";
}

// Whatever lies outside the destination in its surroundings.
std::vector<std::string> Outside()
{
    std::vector<std::string> found;
    const struct {
        std::string folder;
        const char *inner; // the one name on the way to the destination
    } levels[] = {{Surroundings(), "in"}, {Surroundings() + "in\\", "to"}};
    for (const auto &level : levels) {
        WIN32_FIND_DATAA entry;
        const HANDLE search = FindFirstFileA((level.folder + "*").c_str(), &entry);
        if (search == INVALID_HANDLE_VALUE)
            continue;
        do {
            const std::string name = entry.cFileName;
            if (name != "." && name != ".." && name != level.inner)
                found.push_back(level.folder + name);
        } while (FindNextFileA(search, &entry));
        FindClose(search);
    }
    return found;
}

// The names in the destination; a file that cannot be deleted is still open.
std::vector<std::string> EmptyDestination(bool *stillOpen)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((Destination() + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                continue;
            names.push_back(found.cFileName);
            const std::string path = Destination() + found.cFileName;
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (!DeleteFileA(path.c_str()) && GetLastError() == ERROR_SHARING_VIOLATION)
                *stillOpen = true;
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    return names;
}

std::vector<std::string> NoFiles()
{
    return {};
}

Verdict RunUnzip(const Bytes &input, Random &)
{
    CreateDirectoryA(Surroundings().c_str(), nullptr);
    CreateDirectoryA((Surroundings() + "in").c_str(), nullptr);
    CreateDirectoryA(Destination().c_str(), nullptr);
    char current[MAX_PATH];
    GetCurrentDirectoryA(sizeof current, current);
    SetCurrentDirectoryA(Surroundings().c_str());
    Lines progress;
    const int code = Unzip(ArchiveInput::InMemory(input.data(), static_cast<uint32_t>(input.size())),
                           Destination().c_str(), progress);
    SetCurrentDirectoryA(current);
    const std::vector<std::string> outside = Outside();
    for (const std::string &path : outside)
        DeleteFileA(path.c_str());
    if (!outside.empty())
        return "a file written outside the destination: " + outside.front();
    bool stillOpen = false;
    const std::vector<std::string> written = EmptyDestination(&stillOpen);
    static const int kCodes[] = {kUnzipOk,        kUnzipWarning,   kUnzipBadArchive,
                                 kUnzipDamaged,   kUnzipNoMemory,  kUnzipNotFound,
                                 kUnzipMultiDisk, kUnzipWriteFailed, kUnzipEndsEarly};
    if (std::find(std::begin(kCodes), std::end(kCodes), code) == std::end(kCodes))
        return "an unknown code " + std::to_string(code);
    if (stillOpen)
        return "an unpacked file left open";
    // Warnings and disagreeing offsets (a disk-1-of-1 archive, bytes in front of it, no end
    // record after the last entry) are noted in the code alone; every other failure says why.
    if (code > kUnzipBadArchive && progress.count == 0)
        return "code " + std::to_string(code) + " without a line saying why";
    // An entry is written under a temporary name ("zx<number>.tmp") and renamed when complete.
    for (const std::string &name : written)
        if (name.size() > 6 && _strnicmp(name.c_str(), "zx", 2) == 0 &&
            _stricmp(name.c_str() + name.size() - 4, ".tmp") == 0)
            return "a part file " + name + " left behind";
    return "";
}

} // namespace

const FuzzReader kUnzipReader = {"unzip", UnzipSeeds, false, RunUnzip, NoFiles};
