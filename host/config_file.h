// The plug-in's configuration file "ZXFXPLG1.INI" in the user's application-data folder,
// edited before a run so that a script can choose the effect and its settings.
#pragma once

#include <string>
#include <utility>
#include <vector>

// The file's full path; the "Quintrel" folder is created when missing. Empty on failure.
std::string ConfigFilePath();
// Deletes the file first when fresh, then writes every key of settings into the "[PlugIn]"
// section; every other line keeps its place. False with a reason in error.
bool EditConfigFile(bool fresh, const std::vector<std::pair<std::string, std::string>> &settings,
                    std::string &error);

// The file's bytes as they were, put back when a run is refused or only looked: such a run
// leaves the settings as it found them, although the plug-in rewrites the file when its
// dialog closes.
class ConfigSnapshot
{
public:
    explicit ConfigSnapshot(const std::string &path);
    void Restore() const;

private:
    std::string path_;
    bool existed_ = false;
    std::string bytes_;
};

// The "[PlugIn]" section's keys and values, in the file's order.
std::vector<std::pair<std::string, std::string>> ReadConfigSection(const std::string &path);
// The value of key in the section, or fallback when the file lacks it.
std::string ReadConfigValue(const std::string &path, const std::string &key,
                            const std::string &fallback);
