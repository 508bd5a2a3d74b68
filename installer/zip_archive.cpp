/*
 * Unpacks a ZIP archive read through ArchiveInput into one folder. Run finds the end record, works
 * out how many bytes lie in front of the archive, then walks the central directory; for each entry
 * ExtractEntry re-reads the local header, checks the name, and copies stored data or inflates
 * deflated data through out_ into a new temporary file, which Flush writes while updating the
 * running CRC. result_ only ever rises, so the code returned is the worst one met. The buffers and
 * per-entry fields are shared by FindEndRecord, CopyStored, Inflate and Flush, and ExtractEntry
 * resets them before each entry.
 */
#include "zip_archive.h"

#include "bounded_text.h"
#include "crc32.h"
#include "entry_name.h"
#include "new_file.h"

#include <zlib.h>

#include <cstring>
#include <string>

namespace
{

// One archive read and one output block; in_ has three bytes more for the end record search.
constexpr uint32_t kBufferSize = 2048;
// The fixed parts of the end record, a central header and a local header, before their fields of
// varying length.
constexpr uint32_t kEndRecordSize = 22;
constexpr uint32_t kCentralHeaderSize = 46;
constexpr uint32_t kLocalHeaderSize = 30;
// The end record and the longest archive comment: how far from the end the record may lie.
constexpr uint32_t kEndSearchLength = kEndRecordSize + 65535;

// Record signatures as the bytes appear in the file.
const uint8_t kEndSignature[4] = {'P', 'K', 5, 6};
const uint8_t kCentralSignature[4] = {'P', 'K', 1, 2};
const uint8_t kLocalSignature[4] = {'P', 'K', 3, 4};

// General-purpose flag bit 3: the CRC and sizes follow the data, so the local header's copies are
// not used and the central directory's are.
constexpr uint16_t kFlagDataDescriptor = 1 << 3;
// The host system code, read from the upper byte of the version field.
constexpr uint8_t kHostVms = 2;

// Little-endian, as ZIP stores its numbers: bytes 0x34 0x12 read as 0x1234.
uint16_t Get16(const uint8_t *at)
{
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

uint32_t Get32(const uint8_t *at)
{
    return Get16(at) | static_cast<uint32_t>(Get16(at + 2)) << 16;
}

// What the central directory says of an entry.
struct CentralEntry
{
    uint8_t versionNeeded[2]; // the version, and the host system it was made for
    uint16_t flags;
    uint32_t crc;
    uint32_t compressedSize;
    uint32_t size;
    uint32_t localOffset;
    char name[kEntryNameLimit + 1]; // cut to its first kEntryNameLimit characters
};

// How an entry's data ended, and the line and code each end gives (the entry's name in
// place of %s).
enum class DataEnd
{
    Complete,
    BadCrc,
    WrongSize,    // more bytes than the entry's size, or fewer
    ArchiveEnded, // the archive ends inside the data
    NoMemory,
    WriteFailed,
};

// Indexed by a DataEnd's value, so its rows must stay in the enum's order; Complete has no line
// because it is never reported.
const struct
{
    const char *line;
    int code;
} kDataEnds[] = {
    {nullptr, kUnzipOk},
    {"CRC error: %s", kUnzipWarning},
    {"Wrong size: %s", kUnzipWarning},
    {"Unexpected end of ZIP file: %s", kUnzipEndsEarly},
    {"Memory error", kUnzipNoMemory},
    {"Write error in %s (disk full?)", kUnzipWriteFailed},
};

class Extraction
{
public:
    Extraction(const ArchiveInput &archive, ProgressSink &progress)
        : archive_(archive), progress_(progress)
    {
    }
    int Run(const char *destination);

private:
    // Codes only rise: a warning after a damaged entry leaves 3 in place.
    void Note(int code)
    {
        if (code > result_)
            result_ = code;
    }
    // A line about the entry (its name in place of %s), and its code.
    void Report(const char *line, const char *name, int code)
    {
        AddProgressLine(progress_, line, name);
        Note(code);
    }
    bool FindEndRecord(uint64_t *position);
    bool ReadCentralEntry(uint64_t *position, CentralEntry *entry);
    // False when the whole run must stop.
    bool ExtractEntry(const CentralEntry &central);
    DataEnd CopyStored(uint64_t at, uint32_t length);
    DataEnd Inflate(uint64_t at, uint32_t length);
    DataEnd Flush();

    const ArchiveInput &archive_;
    ProgressSink &progress_;
    char folder_[MAX_PATH] = "";
    int result_ = kUnzipOk;
    int64_t correction_ = 0; // bytes in front of the archive

    // The entry being written: its temporary file, running CRC, bytes written and allowed.
    HANDLE output_ = INVALID_HANDLE_VALUE;
    uint32_t crc_ = 0;
    uint64_t written_ = 0;
    // size_ is the uncompressed size the header allows; fill_ counts the bytes waiting in out_.
    uint32_t size_ = 0;
    uint32_t fill_ = 0;
    // The three extra bytes let FindEndRecord read a whole block plus the first three bytes of the
    // next.
    uint8_t in_[kBufferSize + 3];
    uint8_t out_[kBufferSize];
};

// Searches backwards from the last place the record can start, block by block, each block
// read with the first three bytes of the block after it so that a signature across the
// boundary is found.
bool Extraction::FindEndRecord(uint64_t *position)
{
    const uint32_t length = archive_.length();
    if (length < kEndRecordSize)
        return false;
    // The record can start no earlier than the longest comment before its last possible start, and
    // not before byte 0.
    const uint32_t lowest = length > kEndSearchLength ? length - kEndSearchLength : 0;
    uint32_t high = length - kEndRecordSize;
    for (;;) {
        // Each block holds at most kBufferSize - 1 starts below high and none below lowest: length
        // 5000 gives high 4978 and a first block from 2931, then high 2930.
        const uint32_t low = high - lowest >= kBufferSize - 1 ? high - (kBufferSize - 1) : lowest;
        // high - low + 4 bytes, so a signature starting at high is read whole; at most kBufferSize
        // + 3, the size of in_.
        if (!archive_.Read(low, in_, high - low + 4))
            return false;
        // Scans downwards, so the start nearest the end of the file is taken.
        for (uint32_t at = high - low + 1; at-- > 0;)
            if (std::memcmp(in_ + at, kEndSignature, 4) == 0) {
                *position = low + at;
                return true;
            }
        if (low == lowest)
            return false;
        // The next block ends just below this one's lowest start; its three extra bytes overlap
        // this block.
        high = low - 1;
    }
}

bool Extraction::ReadCentralEntry(uint64_t *position, CentralEntry *entry)
{
    uint8_t header[kCentralHeaderSize];
    if (!archive_.Read(*position, header, sizeof header) ||
        std::memcmp(header, kCentralSignature, 4) != 0)
        return false;
    entry->versionNeeded[0] = header[6];
    entry->versionNeeded[1] = header[7];
    entry->flags = Get16(header + 8);
    entry->crc = Get32(header + 16);
    entry->compressedSize = Get32(header + 20);
    entry->size = Get32(header + 24);
    entry->localOffset = Get32(header + 42);
    // The name, the extra field and the comment follow; the local header names the file.
    const uint16_t nameLength = Get16(header + 28);
    // A name longer than kEntryNameLimit is cut here, but the position below still moves past the
    // whole name.
    const uint32_t kept = nameLength < kEntryNameLimit ? nameLength : kEntryNameLimit;
    if (!archive_.Read(*position + kCentralHeaderSize, entry->name, kept))
        return false;
    entry->name[kept] = '\0';
    *position += kCentralHeaderSize + nameLength + Get16(header + 30) + Get16(header + 32);
    return true;
}

DataEnd Extraction::Flush()
{
    // The CRC and written_ cover every byte decoded even if the write falls short, so the later
    // comparisons match the data itself.
    crc_ = Crc32Update(crc_, out_, fill_);
    DWORD put = 0;
    const bool whole = WriteFile(output_, out_, fill_, &put, nullptr) && put == fill_;
    written_ += fill_;
    fill_ = 0;
    return whole ? DataEnd::Complete : DataEnd::WriteFailed;
}

DataEnd Extraction::CopyStored(uint64_t at, uint32_t length)
{
    while (length > 0) {
        const uint32_t piece = length < kBufferSize ? length : kBufferSize;
        // A read that fails is taken as the archive ending inside the data.
        if (!archive_.Read(at, out_, piece))
            return DataEnd::ArchiveEnded;
        // Checked before the piece is written, so no byte beyond the declared size reaches the
        // file.
        if (written_ + piece > size_)
            return DataEnd::WrongSize;
        at += piece;
        length -= piece;
        fill_ = piece;
        if (Flush() != DataEnd::Complete)
            return DataEnd::WriteFailed;
    }
    return DataEnd::Complete;
}

// Raw Deflate until the final block. Data that cannot be decoded, or that stops before
// the final block, ends the entry early; the CRC comparison then finds it.
DataEnd Extraction::Inflate(uint64_t at, uint32_t length)
{
    z_stream stream = {};
    // Negative window bits select raw Deflate with no zlib header, as ZIP stores it.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return DataEnd::NoMemory;
    DataEnd end = DataEnd::Complete;
    for (int status = Z_OK; status != Z_STREAM_END;) {
        // in_ is refilled only once inflate has used it up; after the last piece, inflate runs on
        // what is left until it ends or can go no further.
        if (stream.avail_in == 0 && length > 0) {
            const uint32_t piece = length < kBufferSize ? length : kBufferSize;
            if (!archive_.Read(at, in_, piece)) {
                end = DataEnd::ArchiveEnded;
                break;
            }
            at += piece;
            length -= piece;
            stream.next_in = in_;
            stream.avail_in = piece;
        }
        // Output is appended after what out_ already holds and written only when the block is full
        // or inflate returns something other than Z_OK.
        stream.next_out = out_ + fill_;
        stream.avail_out = kBufferSize - fill_;
        status = inflate(&stream, Z_NO_FLUSH);
        fill_ = kBufferSize - stream.avail_out;
        if (written_ + fill_ > size_) {
            end = DataEnd::WrongSize;
            break;
        }
        if (status == Z_MEM_ERROR) {
            end = DataEnd::NoMemory;
            break;
        }
        // On Z_STREAM_END, Z_DATA_ERROR or Z_BUF_ERROR the partial block is flushed, so the CRC
        // covers all that was decoded, before the loop ends.
        if ((fill_ == kBufferSize || status != Z_OK) && Flush() != DataEnd::Complete) {
            end = DataEnd::WriteFailed;
            break;
        }
        if (status != Z_OK && status != Z_STREAM_END)
            break;
    }
    // Frees zlib's state on every way out after a successful init.
    inflateEnd(&stream);
    return end;
}

bool Extraction::ExtractEntry(const CentralEntry &central)
{
    // The central directory's offset moved by the bytes found in front of the archive.
    const uint64_t local = central.localOffset + correction_;
    uint8_t header[kLocalHeaderSize];
    if (!archive_.Read(local, header, sizeof header) ||
        std::memcmp(header, kLocalSignature, 4) != 0) {
        // A missing local header skips this entry only; true lets the run go on.
        Report("The ZIP file is damaged", "", kUnzipDamaged);
        return true;
    }
    const uint16_t flags = Get16(header + 6);
    const uint16_t method = Get16(header + 8);
    const uint16_t time = Get16(header + 10);
    const uint16_t date = Get16(header + 12);
    const bool described = flags & kFlagDataDescriptor;
    const uint32_t crc = described ? central.crc : Get32(header + 14);
    const uint32_t compressedSize = described ? central.compressedSize : Get32(header + 18);
    const uint32_t size = described ? central.size : Get32(header + 22);
    const uint16_t nameLength = Get16(header + 26);
    // The extra field is skipped, whatever it holds.
    const uint64_t data = local + kLocalHeaderSize + nameLength + Get16(header + 28);

    // The name is kept to its first kEntryNameLimit characters; a longer one, or one holding
    // a zero byte, is refused rather than cut into another name.
    char name[kEntryNameLimit + 1] = "";
    const uint32_t kept = nameLength < kEntryNameLimit ? nameLength : kEntryNameLimit;
    if (!archive_.Read(local + kLocalHeaderSize, name, kept)) {
        Report("The ZIP file is damaged", "", kUnzipDamaged);
        return true;
    }
    name[kept] = '\0';
    char path[MAX_PATH];
    // A name over the limit and a folder-plus-name beyond MAX_PATH are both reported as too long,
    // with code 50.
    if (nameLength > kEntryNameLimit ||
        !(CopyText(path, sizeof path, folder_) && AppendText(path, sizeof path, name))) {
        Report("File name too long: %s", name, kUnzipWriteFailed);
        return true;
    }
    // A length shorter than kept means a zero byte inside the name; IsPlainFileName decides what
    // else is accepted.
    if (std::strlen(name) != kept || !IsPlainFileName(name)) {
        Report("Refused file name: %s", name, kUnzipWriteFailed);
        return true;
    }
    // 0 is stored and Z_DEFLATED is 8, the ZIP code for Deflate; any other method skips the entry
    // with a warning.
    if (method != 0 && method != Z_DEFLATED) {
        Report("Unknown compression method: %s", name, kUnzipWarning);
        return true;
    }

    // The data goes to a new file beside the final one, renamed once it is complete.
    std::string temporary;
    // Created in the destination folder itself, so the rename below stays inside one folder.
    output_ = CreateNewFile(folder_, "zx", &temporary);
    if (output_ == INVALID_HANDLE_VALUE) {
        Report("Can't create %s", name, kUnzipWriteFailed);
        return true;
    }
    // The per-entry state CopyStored, Inflate and Flush share, reset before each entry.
    crc_ = 0;
    written_ = 0;
    size_ = size;
    fill_ = 0;
    DataEnd end;
    if (method == 0) {
        AddProgressLine(progress_, "Extracting %s", name);
        end = CopyStored(data, compressedSize);
    } else {
        AddProgressLine(progress_, "Inflating: %s ", name);
        end = Inflate(data, compressedSize);
    }

    // When both the CRC and the size are wrong, the CRC error is the one reported.
    if (end == DataEnd::Complete && crc_ != crc)
        end = DataEnd::BadCrc;
    else if (end == DataEnd::Complete && written_ != size)
        end = DataEnd::WrongSize;
    bool keep = end == DataEnd::Complete;
    if (!keep)
        Report(kDataEnds[static_cast<int>(end)].line, name, kDataEnds[static_cast<int>(end)].code);

    // Only a complete entry gets the archive's time, turned from DOS local time into a UTC
    // FILETIME.
    if (keep) {
        FILETIME localTime, fileTime;
        if (DosDateTimeToFileTime(date, time, &localTime) &&
            LocalFileTimeToFileTime(&localTime, &fileTime))
            SetFileTime(output_, nullptr, nullptr, &fileTime);
    }
    // A close that fails also discards the file.
    keep = CloseHandle(output_) && keep;
    output_ = INVALID_HANDLE_VALUE;
    // An existing file of that name is replaced only now, once the data is verified.
    if (keep && !MoveFileExA(temporary.c_str(), path, MOVEFILE_REPLACE_EXISTING)) {
        Report("Can't create %s", name, kUnzipWriteFailed);
        keep = false;
    }
    // Every failure deletes the temporary file.
    if (!keep)
        DeleteFileA(temporary.c_str());
    // Only a write failure stops the run; damaged data, a bad CRC, no memory or a failed rename
    // let later entries go on.
    return end != DataEnd::WriteFailed;
}

int Extraction::Run(const char *destination)
{
    // folder_ ends with a backslash so that entry names can be appended to it directly.
    if (!CopyText(folder_, sizeof folder_, destination) ||
        !EndWithBackslash(folder_, sizeof folder_)) {
        AddProgressLine(progress_, "Can't create %s", destination);
        return kUnzipWriteFailed;
    }
    uint64_t endPosition;
    uint8_t end[kEndRecordSize];
    if (!FindEndRecord(&endPosition) || !archive_.Read(endPosition, end, sizeof end)) {
        progress_.AddLine("Bad ZIP file");
        return kUnzipBadArchive;
    }
    const uint16_t disk = Get16(end + 4), directoryDisk = Get16(end + 6);
    const uint16_t entries = Get16(end + 10);
    const uint32_t directorySize = Get32(end + 12), directoryOffset = Get32(end + 16);
    // A 1-of-1 archive is accepted with a warning; any other non-zero disk number ends the run.
    if (disk == 1 && directoryDisk == 1) {
        Note(kUnzipWarning);
    } else if (disk != 0 || directoryDisk != 0) {
        progress_.AddLine("Multi-disk archives are not supported");
        return kUnzipMultiDisk;
    }

    // The directory should end where the end record starts, so a gap is bytes in front of the
    // archive: record at 1100, directory of 100 bytes at offset 900 gives 100 and a warning.
    correction_ = static_cast<int64_t>(endPosition) - directorySize - directoryOffset;
    // Negative means the offsets disagree: noted as a bad archive and taken as 0.
    if (correction_ < 0) {
        Note(kUnzipBadArchive);
        correction_ = 0;
    } else if (correction_ > 0) {
        Note(kUnzipWarning);
    }
    // An archive with no directory has nothing to unpack and ends with a warning.
    if (directorySize == 0 && directoryOffset == 0) {
        Note(kUnzipWarning);
        return result_;
    }

    uint8_t signature[4];
    // The directory is looked for at the corrected offset first, then at the raw one; if only the
    // raw one holds a signature, the correction is dropped and the archive noted as bad.
    uint64_t position = directoryOffset + correction_;
    if (!archive_.Read(position, signature, 4) ||
        std::memcmp(signature, kCentralSignature, 4) != 0) {
        position = directoryOffset;
        if (correction_ == 0 || !archive_.Read(position, signature, 4) ||
            std::memcmp(signature, kCentralSignature, 4) != 0) {
            Report("The ZIP file is damaged", "", kUnzipDamaged);
            return result_;
        }
        Note(kUnzipBadArchive);
        correction_ = 0;
    }

    // entries is the end record's count; a directory that runs short or breaks stops the run as
    // damaged.
    for (uint32_t i = 0; i < entries; i++) {
        CentralEntry entry;
        if (!ReadCentralEntry(&position, &entry)) {
            Report("The ZIP file is damaged", "", kUnzipDamaged);
            return result_;
        }
        // Entries made for VMS are skipped: the run goes on as if they were not there.
        if (entry.versionNeeded[1] == kHostVms) {
            AddProgressLine(progress_, "Skipped %s: an entry made for VMS", entry.name);
            continue;
        }
        if (!ExtractEntry(entry))
            return result_;
    }
    // After a clean run the directory should be followed directly by the end record; anything else
    // is a warning.
    if (result_ == kUnzipOk &&
        (!archive_.Read(position, signature, 4) || std::memcmp(signature, kEndSignature, 4) != 0))
        Note(kUnzipWarning);
    return result_;
}

} // namespace

int Unzip(const ArchiveInput &archive, const char *destination, ProgressSink &progress)
{
    // The Extraction holds about 4 KB of buffers and lives only for this call.
    Extraction extraction(archive, progress);
    return extraction.Run(destination);
}

int UnzipFile(const char *path, const char *destination, ProgressSink &progress)
{
    char found[MAX_PATH];
    const auto isFile = [&found] {
        const DWORD attributes = GetFileAttributesA(found);
        return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    };
    // The path is tried as given, then with ".zip" appended; a folder counts as not found.
    if (!(CopyText(found, sizeof found, path) && isFile()) &&
        !(CopyText(found, sizeof found, path) && AppendText(found, sizeof found, ".zip") &&
          isFile())) {
        AddProgressLine(progress, "Can't find ZIP file %s", path);
        return kUnzipNotFound;
    }
    const HANDLE file = CreateFileA(found, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    LARGE_INTEGER length;
    if (file == INVALID_HANDLE_VALUE || !GetFileSizeEx(file, &length) ||
        length.QuadPart > 0xFFFFFFFFLL) {
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
        progress.AddLine("Can't open file");
        return kUnzipNotFound;
    }
    const int result = Unzip(ArchiveInput::InFile(file, static_cast<uint32_t>(length.QuadPart)),
                             destination, progress);
    CloseHandle(file);
    return result;
}
