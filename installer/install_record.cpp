/*
 * Reads and writes the install record as text: a heading line, then tab-separated "file" lines
 * (size, eight hex digits of CRC, path, kept copy) and "folder" lines, each ending in CRLF.
 * Reading refuses the whole record on any line it does not know. Writing goes through a new file
 * that replaces the old record only when complete. AddInstallation merges a later run into the
 * record by path, without regard to case.
 */
#include "install_record.h"

#include "file_handle.h"
#include "new_file.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

const char kInstallRecordName[] = "InstallRecord.txt";

namespace
{

const char kHeading[] = "Zentrix 1 Plugin install record";

std::vector<std::string> Fields(const std::string &line)
{
    std::vector<std::string> fields;
    std::stringstream split(line);
    for (std::string field; std::getline(split, field, '\t');)
        fields.push_back(field);
    // getline gives no field after a final tab, so the empty last field of a file with no kept
    // copy is added here: "file\t10\t0000abcd\tC:\x\t" gives five fields.
    if (!line.empty() && line.back() == '\t')
        fields.emplace_back();
    return fields;
}

// A line without its line break.
bool GetLine(std::istream &in, std::string *line)
{
    if (!std::getline(in, *line))
        return false;
    // Lines are written with CRLF and the file is read in binary, so the carriage return is
    // removed here.
    if (!line->empty() && line->back() == '\r')
        line->pop_back();
    return true;
}

bool ParseFile(const std::vector<std::string> &fields, PlacedFile *file)
{
    if (fields.size() != 5 || fields[3].empty())
        return false;
    char *end = nullptr;
    file->digest.size = std::strtoull(fields[1].c_str(), &end, 10);
    // strtoull returns 0 for empty text without an error, so emptiness is tested apart; end must
    // reach the terminator, so "12x" is refused.
    if (fields[1].empty() || *end)
        return false;
    file->digest.crc32 = static_cast<uint32_t>(std::strtoul(fields[2].c_str(), &end, 16));
    // Exactly eight digits, as WriteInstallRecord writes them with %08lx.
    if (fields[2].size() != 8 || *end)
        return false;
    file->path = fields[3];
    file->replaced = fields[4];
    return true;
}

bool SamePath(const std::string &a, const std::string &b)
{
    return _stricmp(a.c_str(), b.c_str()) == 0;
}

} // namespace

bool ReadInstallRecord(const std::string &path, InstallRecord *record)
{
    *record = InstallRecord();
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    if (!in || !GetLine(in, &line) || line != kHeading)
        return false;
    while (GetLine(in, &line)) {
        const std::vector<std::string> fields = Fields(line);
        PlacedFile file;
        if (!fields.empty() && fields[0] == "file" && ParseFile(fields, &file))
            record->files.push_back(file);
        else if (fields.size() == 2 && fields[0] == "folder" && !fields[1].empty())
            record->folders.push_back(fields[1]);
        else
            return false;
    }
    return true;
}

bool WriteInstallRecord(const std::string &path, const InstallRecord &record)
{
    std::string text = std::string(kHeading) + "\r\n";
    for (const PlacedFile &file : record.files) {
        char digest[40];
        std::snprintf(digest, sizeof digest, "%llu\t%08lx",
                      static_cast<unsigned long long>(file.digest.size),
                      static_cast<unsigned long>(file.digest.crc32));
        text += "file\t" + std::string(digest) + "\t" + file.path + "\t" + file.replaced + "\r\n";
    }
    for (const std::string &folder : record.folders)
        text += "folder\t" + folder + "\r\n";

    // With no backslash, npos plus one wraps to 0, so the new file is made in the current folder.
    const size_t nameStart = path.find_last_of('\\') + 1;
    std::string written;
    FileHandle file(CreateNewFile(path.substr(0, nameStart), "zxr", &written));
    if (!file.valid())
        return false;
    DWORD put = 0;
    const bool whole =
        WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &put, nullptr) &&
        put == text.size();
    // A failed close can mean the write did not complete; on any failure the new file is deleted
    // and the old record stays as it was.
    if (!file.Close() || !whole ||
        !MoveFileExA(written.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileA(written.c_str());
        return false;
    }
    return true;
}

PlacedFile *FindPlaced(InstallRecord &record, const std::string &path)
{
    for (PlacedFile &file : record.files)
        if (SamePath(file.path, path))
            return &file;
    return nullptr;
}

void AddInstallation(InstallRecord &record, const InstallRecord &later)
{
    for (const PlacedFile &file : later.files) {
        if (PlacedFile *earlier = FindPlaced(record, file.path)) {
            earlier->digest = file.digest;
        } else {
            record.files.push_back(file);
        }
    }
    for (const std::string &folder : later.folders) {
        bool listed = false;
        for (const std::string &earlier : record.folders)
            listed = listed || SamePath(earlier, folder);
        if (!listed)
            record.folders.push_back(folder);
    }
}
