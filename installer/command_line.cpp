/*
 * Splits the installer's command line into words and sets the CommandLine flags from them. The
 * line is marked not understood by any unknown word, by an unknown or repeated /HOST=, or by a
 * /HOST= anywhere but a silent installation.
 */
#include "command_line.h"

#include "host_detection.h"

#include <cstring>
#include <string>

const char kBadCommandLineMessage[] =
    "The command line \"%s\" was not understood.\n\nRun install /S to install the Zentrix 1 "
    "Plugin without the wizard (add /HOST=Animora or /HOST=Framolt to choose the "
    "application), or install /UNINSTALL to remove it (add /S to remove it without "
    "questions).";

namespace
{

// The words of a command line: runs of characters between blanks, a quoted run taken whole
// without its quotes.
template <typename Take> void ForEachWord(const char *text, Take take)
{
    while (*text) {
        while (*text == ' ' || *text == '\t')
            text++;
        std::string word;
        bool quoted = false;
        // Quotes only switch whether blanks end the word, and they are dropped: a"b c"d gives the
        // single word ab cd.
        for (; *text && (quoted || (*text != ' ' && *text != '\t')); text++) {
            if (*text == '"')
                quoted = !quoted;
            else
                word += *text;
        }
        if (!word.empty())
            take(word);
    }
}

} // namespace

CommandLine ParseCommandLine(const char *text)
{
    CommandLine command;
    bool named = false;
    ForEachWord(text ? text : "", [&](const std::string &word) {
        const char *host = "/HOST=";
        if (_stricmp(word.c_str(), "/S") == 0) {
            command.silent = true;
        } else if (_stricmp(word.c_str(), "/UNINSTALL") == 0) {
            command.uninstall = true;
        } else if (_strnicmp(word.c_str(), host, std::strlen(host)) == 0 && !named) {
            named = true;
            for (const HostProfile &profile : kHostProfiles)
                if (_stricmp(word.c_str() + std::strlen(host), profile.section) == 0)
                    command.host = profile.choice;
            // A name that matches no profile leaves host at None and marks the line not
            // understood.
            command.understood = command.understood && command.host != HostChoice::None;
        } else {
            command.understood = false;
        }
    });
    // The application is named only for an installation without the wizard.
    if (named && (!command.silent || command.uninstall))
        command.understood = false;
    return command;
}
