#include "file_placement.h"

#include "bounded_text.h"

#include <lzexpand.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

struct Placement
{
    std::string source;
    std::string destination;
    std::string staged; // the copy beside the destination, until it takes its name
    std::string kept;   // the file it replaced, until every copy has its name
    bool placed = false;
};

// The system's words for the last error, without the line break it ends with.
std::string LastErrorText()
{
    const DWORD error = GetLastError();
    char text[512] = "";
    if (!FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                        error, 0, text, sizeof text, nullptr))
        return "error " + std::to_string(error);
    std::string words = text;
    while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == ' '))
        words.pop_back();
    return words;
}

bool HasWildcards(const char *pattern)
{
    return std::strpbrk(pattern, "?*") != nullptr;
}

// The folder part of a path, with its final backslash ("" when it has none).
std::string FolderOf(const std::string &path)
{
    const size_t slash = path.find_last_of("\\/:");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Adds the files one entry moves to the plan. False (with a progress line) when a name does
// not fit.
bool PlanEntry(const MacroContext &context, const char *entry, std::vector<Placement> &plan,
               ProgressSink &progress)
{
    const char *tab = std::strchr(entry, '\t');
    if (!tab)
        return true;
    const std::string patternText(entry, tab - entry);
    while (*tab == '\t')
        tab++;
    char pattern[kExpansionLimit + 1], destination[kExpansionLimit + 1];
    if (!ExpandMacros(context, patternText.c_str(), pattern, sizeof pattern) ||
        !ExpandMacros(context, tab, destination, sizeof destination)) {
        AddProgressLine(progress, "Can't expand %s", entry);
        return false;
    }
    const bool wildcards = HasWildcards(pattern);
    std::string destinationFolder = destination;
    if (!destinationFolder.empty() && destinationFolder.back() != '\\')
        destinationFolder += '\\';

    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return true;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        if (found.nFileSizeLow == 0 && found.nFileSizeHigh == 0)
            continue;
        Placement file;
        file.source = wildcards ? FolderOf(pattern) + found.cFileName : std::string(pattern);
        file.destination = wildcards ? destinationFolder + found.cFileName : std::string(destination);
        if (file.source.size() >= MAX_PATH || file.destination.size() >= MAX_PATH) {
            FindClose(search);
            AddProgressLine(progress, "Can't place %s: the name is too long", found.cFileName);
            return false;
        }
        // A file an earlier entry takes is gone from the folder by the time a later entry
        // looks (a short name can make "*.HTM" match "x.html").
        bool taken = false;
        for (const Placement &earlier : plan)
            taken = taken || _stricmp(earlier.source.c_str(), file.source.c_str()) == 0;
        if (!taken)
            plan.push_back(file);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return true;
}

// Copies the source through LZ expansion to a new file beside its destination.
bool Stage(Placement &file, ProgressSink &progress)
{
    char staged[MAX_PATH];
    if (!GetTempFileNameA(FolderOf(file.destination).c_str(), "zxi", 0, staged)) {
        AddProgressLine(progress, "Can't create %s: %s", file.destination.c_str(),
                        LastErrorText().c_str());
        return false;
    }
    file.staged = staged;
    const HANDLE source = CreateFileA(file.source.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (source == INVALID_HANDLE_VALUE) {
        AddProgressLine(progress, "Can't open %s: %s", file.source.c_str(), LastErrorText().c_str());
        return false;
    }
    const HANDLE target = CreateFileA(staged, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (target == INVALID_HANDLE_VALUE) {
        AddProgressLine(progress, "Can't create %s: %s", file.destination.c_str(),
                        LastErrorText().c_str());
        CloseHandle(source);
        return false;
    }
    // LZ handles are the file handles themselves until LZInit finds a compressed file.
    const INT expanding = LZInit(static_cast<INT>(reinterpret_cast<INT_PTR>(source)));
    const LONG copied =
        expanding < 0 ? expanding
                      : LZCopy(expanding, static_cast<INT>(reinterpret_cast<INT_PTR>(target)));
    if (expanding >= 0)
        LZClose(expanding);
    else
        CloseHandle(source);
    const bool closed = CloseHandle(target);
    if (copied < 0 || !closed) {
        AddProgressLine(progress, "Can't copy %s to %s (LZ error %ld)", file.source.c_str(),
                        file.destination.c_str(), copied < 0 ? copied : 0L);
        return false;
    }
    return true;
}

// Gives the staged copy its name, keeping aside the file it replaces. A file that cannot be
// written (read-only, or open in another program) is not replaced.
bool Commit(Placement &file, ProgressSink &progress)
{
    const DWORD attributes = GetFileAttributesA(file.destination.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        AddProgressLine(progress, "Can't replace %s: the file is read-only",
                        file.destination.c_str());
        return false;
    }
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        const HANDLE existing = CreateFileA(file.destination.c_str(), GENERIC_WRITE, 0, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (existing == INVALID_HANDLE_VALUE) {
            AddProgressLine(progress, "Can't replace %s: %s", file.destination.c_str(),
                            LastErrorText().c_str());
            return false;
        }
        CloseHandle(existing);
        // The name is only ours to delete once GetTempFileName has made its file.
        char kept[MAX_PATH];
        const bool named = GetTempFileNameA(FolderOf(file.destination).c_str(), "zxo", 0, kept);
        if (!named || !MoveFileExA(file.destination.c_str(), kept, MOVEFILE_REPLACE_EXISTING)) {
            AddProgressLine(progress, "Can't replace %s: %s", file.destination.c_str(),
                            LastErrorText().c_str());
            if (named)
                DeleteFileA(kept);
            return false;
        }
        file.kept = kept;
    }
    if (!MoveFileExA(file.staged.c_str(), file.destination.c_str(), 0)) {
        AddProgressLine(progress, "Can't create %s: %s", file.destination.c_str(),
                        LastErrorText().c_str());
        return false;
    }
    file.staged.clear();
    file.placed = true;
    return true;
}

void RollBack(std::vector<Placement> &plan, ProgressSink &progress)
{
    for (auto file = plan.rbegin(); file != plan.rend(); ++file) {
        if (file->placed)
            DeleteFileA(file->destination.c_str());
        if (!file->kept.empty())
            MoveFileExA(file->kept.c_str(), file->destination.c_str(), MOVEFILE_REPLACE_EXISTING);
        if (!file->staged.empty())
            DeleteFileA(file->staged.c_str());
    }
    for (const Placement &file : plan)
        DeleteFileA(file.source.c_str());
    progress.AddLine("No file has been installed: the files already in place were restored and "
                     "the unpacked files removed.");
}

} // namespace

bool MoveFiles(const MacroContext &context, const char *moveList, ProgressSink &progress)
{
    std::vector<Placement> plan;
    bool planned = true;
    ForEachListEntry(moveList, [&](const char *entry) {
        planned = planned && PlanEntry(context, entry, plan, progress);
    });
    bool moved = planned;
    for (size_t i = 0; moved && i < plan.size(); i++)
        moved = Stage(plan[i], progress);
    for (size_t i = 0; moved && i < plan.size(); i++)
        moved = Commit(plan[i], progress);
    if (!moved) {
        RollBack(plan, progress);
        return false;
    }
    for (const Placement &file : plan) {
        if (!file.kept.empty())
            DeleteFileA(file.kept.c_str());
        DeleteFileA(file.source.c_str());
        AddProgressLine(progress, "Installed %s", file.destination.c_str());
    }
    return true;
}
