// The record of what installations placed, kept in the configuration folder's "Zentrix 1"
// folder: every file with what was written into it (and where a copy of the file it replaced
// is kept), and every folder an installation made. The uninstallation works from it alone.
#pragma once

#include "file_placement.h"

#include <string>
#include <vector>

struct InstallRecord
{
    std::vector<PlacedFile> files;
    std::vector<std::string> folders; // in the order they were made
};

// The record file's name in the "Zentrix 1" folder.
extern const char kInstallRecordName[];

// Reads the record. A missing file is an empty record; false when the file is there but
// cannot be read or is not a record.
bool ReadInstallRecord(const std::string &path, InstallRecord *record);

// Writes the record through a new file that then takes the record's name; false (the old
// record left as it was) when it cannot be written.
bool WriteInstallRecord(const std::string &path, const InstallRecord &record);

// The entry for a path (compared without regard to case), or null.
PlacedFile *FindPlaced(InstallRecord &record, const std::string &path);

// Adds what a later installation placed and made. A file it placed again keeps the copy the
// earlier installation kept of the file that was there first: that is the one to put back.
void AddInstallation(InstallRecord &record, const InstallRecord &later);
