// Moving the files this run unpacked to the folders they belong in, all of them or none.
#pragma once

#include "file_digest.h"
#include "path_macros.h"
#include "progress_list.h"

#include <functional>
#include <string>
#include <vector>

// The longest move-list or profile-item entry taken, in characters; the rest is dropped.
constexpr size_t kListEntryLimit = 260;

// Calls take(entry) for each entry of a list whose entries are separated by ";" (runs of
// them skipped), each cut to kListEntryLimit characters.
template <typename Take> void ForEachListEntry(const char *list, Take take)
{
    while (*list) {
        while (*list == ';')
            list++;
        size_t length = 0;
        while (list[length] && list[length] != ';')
            length++;
        if (length == 0)
            break;
        char entry[kListEntryLimit + 1];
        const size_t kept = length < kListEntryLimit ? length : kListEntryLimit;
        for (size_t i = 0; i < kept; i++)
            entry[i] = list[i];
        entry[kept] = '\0';
        take(entry);
        list += length;
    }
}

// A file put in its place, as the install record keeps it.
struct PlacedFile
{
    std::string path;
    FileDigest digest;    // what was written
    std::string replaced; // a copy of the file it replaced, kept to be put back; or empty
};

// Where the files come from and what may be replaced.
struct PlacementSources
{
    // The folder this run unpacked the archive into. The source patterns name files of the
    // install folder; their file-name parts are matched here, among the unpacked files only,
    // so that no file of the host's own is ever moved.
    std::string unpacked;
    // Where a copy of each file replaced that is not the plug-in's own is kept.
    std::string keepFolder;
    // Whether a file already at a destination is the plug-in's own, to be replaced outright.
    std::function<bool(const std::string &path)> ownFile;
};

// Moves the files of a move list: entries of a source pattern, one or more tabs and a
// destination folder, both with macros; an entry without a tab is ignored, a pattern that
// matches nothing (or only empty files, which stay where they are) is no error. Files are
// read through the system's LZ expansion, so a compressed file arrives expanded.
//
// Every file is first copied to a new name in its destination folder; only when all the
// copies are made do they take their names, each file they replace kept aside until all
// have (and a copy of it kept in the keep folder when it is not the plug-in's own). On any
// failure everything is put back as it was, progress lines say what failed and why, and
// the result is false; the unpacked files stay where they are. On success each unpacked
// file placed is removed.
bool MoveFiles(const MacroContext &context, const char *moveList, const PlacementSources &sources,
               std::vector<PlacedFile> *placed, ProgressSink &progress);
