/*
 * Writes each item of a list into a section of a settings file, expanding macros in the file name,
 * the keys and the values, and reports each item that fails.
 */
#include "profile_items.h"

#include "file_placement.h"

#include <cstring>
#include <string>

bool WriteProfileItems(const MacroContext &context, const char *iniFile, const char *section,
                       const char *items, ProgressSink &progress)
{
    char file[kExpansionLimit + 1];
    if (!ExpandMacros(context, iniFile, file, sizeof file)) {
        AddProgressLine(progress, "Can't expand %s", iniFile);
        return false;
    }
    bool written = true;
    ForEachListEntry(items, [&](const char *entry) {
        const char *equals = std::strchr(entry, '=');
        if (!equals)
            return;
        const std::string keyText(entry, equals - entry);
        // The key ends at the first '=' and a whole run of them is skipped, so "a==b" gives key a
        // and value b.
        while (*equals == '=')
            equals++;
        char key[kExpansionLimit + 1], value[kExpansionLimit + 1];
        if (!ExpandMacros(context, keyText.c_str(), key, sizeof key) ||
            !ExpandMacros(context, equals, value, sizeof value) ||
            !WritePrivateProfileStringA(section, key, value, file)) {
            AddProgressLine(progress, "The profile item %s could not be written to %s",
                            keyText.c_str(), file);
            // A failed item is reported and the remaining items are still written.
            written = false;
        }
    });
    return written;
}
