// Moving the unpacked files from the install folder to the folders they belong in, all of
// them or none.
#pragma once

#include "path_macros.h"
#include "progress_list.h"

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

// Moves the files of a move list: entries of a source pattern, one or more tabs and a
// destination folder, both with macros; an entry without a tab is ignored, a pattern that
// matches nothing (or only empty files, which stay where they are) is no error. Files are
// read through the system's LZ expansion, so a compressed file arrives expanded.
//
// Every file is first copied to a new name in its destination folder; only when all the
// copies are made do they take their names, each file they replace kept aside until all
// have. Then the sources are removed. On any failure everything is put back as it was, the
// sources (the files the installer unpacked) are removed too, progress lines say what failed
// and why, and the result is false.
bool MoveFiles(const MacroContext &context, const char *moveList, ProgressSink &progress);
