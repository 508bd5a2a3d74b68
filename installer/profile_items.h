// Settings the installer seeds into the plug-in's settings file: the paths of the samples.
#pragma once

#include "path_macros.h"
#include "progress_list.h"

// Writes each entry of the list (entries separated by ";", each a key, "=" and a value, both
// with macros; an entry without "=" is ignored) into the section of the settings file with
// the system's private-profile writer, which keeps every other key and line of the file.
// Each item that cannot be written gets a progress line naming it; false when any failed.
bool WriteProfileItems(const MacroContext &context, const char *iniFile, const char *section,
                       const char *items, ProgressSink &progress);
