/*
 * Writes whole files through a temporary copy, finds where a folder part of a path ends, and
 * manages uniquely named scratch files. WriteWholeFile writes a ".part" file beside the target and
 * then moves it over the target, so a failed write leaves the old file in place. TemporaryFile
 * deletes its file when it ends unless MoveTo has handed it to a target. ChangedArea bounds the
 * pixels that differ between two equally sized frames.
 */
#include "host/output_file.h"

#include <windows.h>

#include <algorithm>

namespace
{

// Closes a file handle on scope exit.
class FileHandle
{
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle()
    {
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
    }
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

bool WriteAll(const std::string &path, const std::vector<uint8_t> &bytes)
{
    // CREATE_ALWAYS truncates a leftover file of the same name, and sharing 0 keeps other openers
    // out while writing.
    FileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    // A short write fails as well as an outright error.
    return WriteFile(file.get(), bytes.data(), bytes.size(), &written, nullptr) &&
           written == bytes.size();
}

} // namespace

bool WriteWholeFile(const std::string &path, const std::vector<uint8_t> &bytes, std::string &error)
{
    // For example, "C:\out\a.gif" is written first as "C:\out\a.gif.part".
    const std::string temporary = path + ".part";
    if (!WriteAll(temporary, bytes) ||
        !MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileA(temporary.c_str());
        error = "cannot write " + path;
        return false;
    }
    return true;
}

std::string FolderOf(const std::string &path)
{
    const size_t slash = path.find_last_of("\\/");
    if (slash == std::string::npos)
        return ".";
    // A root keeps its slash: "\a.gif" gives "\", and "C:\a.gif" gives "C:\", since "C:" alone
    // names the drive's current folder. "C:\out\a.gif" gives "C:\out".
    if (slash == 0 || (slash == 2 && path[1] == ':'))
        return path.substr(0, slash + 1);
    return path.substr(0, slash);
}

TemporaryFile::TemporaryFile(const std::string &folder)
{
    char temporaryFolder[MAX_PATH];
    std::string where = folder;
    if (where.empty() && GetTempPathA(MAX_PATH, temporaryFolder))
        where = temporaryFolder;
    char name[MAX_PATH];
    // With 0 as its number, GetTempFileName creates the file itself under a fresh name.
    if (!where.empty() && GetTempFileNameA(where.c_str(), "zx", 0, name))
        path_ = name;
}

TemporaryFile::~TemporaryFile()
{
    if (!path_.empty())
        DeleteFileA(path_.c_str());
}

bool TemporaryFile::MoveTo(const std::string &target)
{
    if (path_.empty() || !MoveFileExA(path_.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING))
        return false;
    // Clearing the path stops the destructor from deleting the file now at the target.
    path_.clear();
    return true;
}

Area ChangedArea(const std::vector<uint32_t> &shown, const std::vector<uint32_t> &next, int width,
                 int height)
{
    // The bounds start inverted, so right stays -1 when nothing differs and the default empty Area
    // is returned. Both pictures must hold at least width × height values.
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; y++) {
        const size_t row = static_cast<size_t>(y) * width;
        for (int x = 0; x < width; x++) {
            if (shown[row + x] == next[row + x])
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            // Rows are scanned downward, so the latest differing row is the bottom. Differences at
            // (3,1) and (5,4) give left 3, top 1, width 3 and height 4.
            bottom = y;
        }
    }
    Area area;
    if (right >= 0)
        area = Area{left, top, right - left + 1, bottom - top + 1};
    return area;
}
