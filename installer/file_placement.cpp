#include "file_placement.h"

#include "file_handle.h"
#include "new_file.h"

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
    std::string staged;   // the copy beside the destination, until it takes its name
    std::string kept;     // the file it replaced, renamed aside until every copy has its name
    std::string keptCopy; // a copy of that file in the keep folder, when it is not the plug-in's
    bool placed = false;
    FileDigest digest;
};

bool HasWildcards(const char *pattern)
{
    return std::strpbrk(pattern, "?*") != nullptr;
}

// Where the file-name part of a path starts.
size_t NameStart(const std::string &path)
{
    const size_t slash = path.find_last_of("\\/:");
    return slash == std::string::npos ? 0 : slash + 1;
}

// The folder part of a path, with its final backslash ("" when it has none).
std::string FolderOf(const std::string &path)
{
    return path.substr(0, NameStart(path));
}

// The path with each run of backslashes after its start made one: the samples' folder is
// written with a doubled one, which the file system reads as one, and so do the log and the
// install record.
std::string SingleSeparators(const std::string &path)
{
    std::string single = path.substr(0, 2);
    for (size_t i = single.size(); i < path.size(); i++)
        if (path[i] != '\\' || single.back() != '\\')
            single += path[i];
    return single;
}

// Adds the files one entry moves to the plan. False (with a progress line) when a name does
// not fit.
bool PlanEntry(const MacroContext &context, const char *entry, const PlacementSources &sources,
               std::vector<Placement> &plan, ProgressSink &progress)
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
    // Only the files this run unpacked are looked at, never the host's own beside them.
    const std::string patternPath = pattern;
    const std::string search = sources.unpacked + patternPath.substr(NameStart(patternPath));
    const bool wildcards = HasWildcards(pattern);
    const std::string destinationFolder = WithBackslash(SingleSeparators(destination));

    WIN32_FIND_DATAA found;
    const HANDLE finding = FindFirstFileA(search.c_str(), &found);
    if (finding == INVALID_HANDLE_VALUE)
        return true;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        if (found.nFileSizeLow == 0 && found.nFileSizeHigh == 0)
            continue;
        Placement file;
        file.source = wildcards ? sources.unpacked + found.cFileName : search;
        file.destination =
            wildcards ? destinationFolder + found.cFileName : SingleSeparators(destination);
        if (file.source.size() >= MAX_PATH || file.destination.size() >= MAX_PATH) {
            FindClose(finding);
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
    } while (FindNextFileA(finding, &found));
    FindClose(finding);
    return true;
}

// Copies the source through LZ expansion to a new file beside its destination, and keeps a
// copy of a file of another's that it will replace.
bool Stage(Placement &file, const PlacementSources &sources, ProgressSink &progress)
{
    if (GetFileAttributesA(file.destination.c_str()) != INVALID_FILE_ATTRIBUTES &&
        !(sources.ownFile && sources.ownFile(file.destination)) &&
        !CopyToNewName(file.destination, sources.keepFolder, "zxk", &file.keptCopy)) {
        AddProgressLine(progress, "Can't keep a copy of %s: %s", file.destination.c_str(),
                        LastErrorText().c_str());
        return false;
    }
    FileHandle target(CreateNewFile(FolderOf(file.destination), "zxi", &file.staged));
    if (!target.valid()) {
        AddProgressLine(progress, "Can't create %s: %s", file.destination.c_str(),
                        LastErrorText().c_str());
        return false;
    }
    FileHandle source(CreateFileA(file.source.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!source.valid()) {
        AddProgressLine(progress, "Can't open %s: %s", file.source.c_str(),
                        LastErrorText().c_str());
        return false;
    }
    // LZ handles are the file handles themselves until LZInit finds a compressed file, which
    // then owns the source.
    const INT expanding = LZInit(static_cast<INT>(reinterpret_cast<INT_PTR>(source.get())));
    LONG copied = expanding;
    if (expanding >= 0) {
        source.Release();
        copied = LZCopy(expanding, static_cast<INT>(reinterpret_cast<INT_PTR>(target.get())));
        LZClose(expanding);
    }
    if (!target.Close() || copied < 0 || !DigestFile(file.staged, &file.digest)) {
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
        // A file open in another program cannot be opened for writing alone.
        const bool free =
            FileHandle(CreateFileA(file.destination.c_str(), GENERIC_WRITE, 0, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
                .valid();
        if (!free ||
            !MoveToNewName(file.destination, FolderOf(file.destination), "zxo", &file.kept)) {
            AddProgressLine(progress, "Can't replace %s: %s", file.destination.c_str(),
                            LastErrorText().c_str());
            return false;
        }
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
        if (!file->keptCopy.empty()) {
            // The copy took the file's attributes, read-only among them.
            SetFileAttributesA(file->keptCopy.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA(file->keptCopy.c_str());
        }
    }
    progress.AddLine("No file has been installed: the files already in place were restored.");
}

} // namespace

bool MoveFiles(const MacroContext &context, const char *moveList, const PlacementSources &sources,
               std::vector<PlacedFile> *placed, ProgressSink &progress)
{
    std::vector<Placement> plan;
    bool planned = true;
    ForEachListEntry(moveList, [&](const char *entry) {
        planned = planned && PlanEntry(context, entry, sources, plan, progress);
    });
    bool moved = planned;
    for (size_t i = 0; moved && i < plan.size(); i++)
        moved = Stage(plan[i], sources, progress);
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
        placed->push_back({file.destination, file.digest, file.keptCopy});
        AddProgressLine(progress, "Installed %s", file.destination.c_str());
    }
    return true;
}
