// Unpacking a single-disk ZIP archive whose entries all lie at its top level, stored or
// deflated, into one folder, every step reported as a progress line.
#pragma once

#include "archive_input.h"
#include "progress_list.h"

// The results of an unpacking; a run's result is the largest code it met.
enum UnzipCode
{
    kUnzipOk = 0,           // every entry written and verified
    kUnzipWarning = 1,      // an empty archive, an entry with an unknown method or damaged
                            // data (CRC or size), a disk-1-of-1 archive, bytes in front of
                            // the archive, no end record after the last entry
    kUnzipBadArchive = 2,   // no end record, or offsets that do not agree
    kUnzipDamaged = 3,      // a signature missing where a header should be
    kUnzipNoMemory = 4,
    kUnzipNotFound = 9,     // the archive cannot be found or opened
    kUnzipMultiDisk = 11,
    kUnzipWriteFailed = 50, // an output file cannot be created or written, or its name is
                            // refused
    kUnzipEndsEarly = 51,   // the archive ends inside an entry's data
};

// Unpacks every entry into the folder. An entry is written under a temporary name and
// renamed once its data is complete and its CRC-32 and size match: a damaged entry leaves
// no file under its own name. Files already unpacked stay when a later entry fails.
int Unzip(const ArchiveInput &archive, const char *destination, ProgressSink &progress);

// The same for an archive file; a path naming a folder or nothing is tried with ".zip"
// appended.
int UnzipFile(const char *path, const char *destination, ProgressSink &progress);
