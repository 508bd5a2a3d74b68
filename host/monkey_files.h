// The files and colours a monkey answers the choosers with: in a scratch folder of its own,
// a sound, a text and a picture that read, a damaged copy of each, and names that are not
// there. The host's own choosers (the picture, colours) and help are answered from here too,
// as are the plug-in's requests to open a document with another program, which the monkey
// answers itself rather than start one.
#pragma once

#include "host/host_services.h"
#include "host/monkey_random.h"

#include <string>
#include <vector>

enum class FileRole { Sound, Text, Picture };

class MonkeyFiles : public ServiceAnswers
{
public:
    explicit MonkeyFiles(unsigned long seed);
    ~MonkeyFiles() override;
    MonkeyFiles(const MonkeyFiles &) = delete;
    MonkeyFiles &operator=(const MonkeyFiles &) = delete;

    // False when the scratch folder could not be made.
    bool Ready() const { return !folder_.empty(); }
    // A file for a chooser of that role: one that reads, a damaged one, one of another kind,
    // or one that is not there.
    std::string Pick(FileRole role, MonkeyRandom &random) const;

    bool ChooseFile(char *path) override;
    bool ChooseColour(COLORREF &colour) override;
    bool ShowHelp() override;
    // Whether a document the plug-in asks to open is opened (a program found for it).
    bool OpenDocument();

private:
    std::string folder_;
    std::vector<std::string> written_;
    MonkeyRandom answers_; // its own sequence: the host's answers follow the plug-in's calls
};

// Answers the plug-in's calls of the shell's ShellExecuteA and FindExecutableA from files:
// its import table entries are pointed at stand-ins while the monkey runs.
void RedirectShellCalls(HMODULE plugin, MonkeyFiles *files);
