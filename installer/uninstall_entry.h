// The installation's entry in the system's list of installed programs, under the current
// user's "Uninstall" key: its name, maker, version and the commands that remove it.
#pragma once

#include <string>

// The entry's key under HKEY_CURRENT_USER.
extern const char kUninstallKey[];
extern const char kProductVersion[]; // the plug-in's version, as the entry shows it

// Writes the entry; uninstaller is the program the removal commands run. False when any
// value could not be written.
bool RegisterUninstall(const std::string &key, const std::string &uninstaller);

// Whether the entry is there.
bool UninstallRegistered(const std::string &key);

// Removes the entry; true when it is gone (or was never there).
bool UnregisterUninstall(const std::string &key);
