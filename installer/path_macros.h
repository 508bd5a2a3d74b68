// Paths, file lists and settings written with macros: a name between two "%%" pairs stands
// for a folder of the user's system or the program folder of the chosen host application.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

// The folders the macros stand for, each ending with a backslash, or empty when the system
// cannot report it.
struct InstallerFolders
{
    char programFiles[MAX_PATH]; // PROGRAMFILES
    char windows[MAX_PATH];      // WINDOWSFOLDER
    char system[MAX_PATH];       // SYSTEMFOLDER
    char config[MAX_PATH];       // CONFIGFOLDER: application data + "Quintrel\"
    char documents[MAX_PATH];    // DOCUMENTFOLDER
};

// The folders as the shell and the system report them; the program files folder is
// "C:\Program Files\" when the shell has none.
InstallerFolders ShellFolders();

// The host chosen on the wizard's host page, whose program folder is INSTALLPATH.
enum class HostChoice
{
    None,
    AnimoraPro3,
    Framolt
};

struct MacroContext
{
    InstallerFolders folders;
    HostChoice host;
};

// The longest expansion, in characters.
constexpr size_t kExpansionLimit = 1024;

// Expands every macro of text into out (size characters including the terminator, at most
// kExpansionLimit + 1 of them used). A name not in the table expands to nothing; an opening
// "%%" without a closing one is dropped. False, with out emptied, when the result would be
// longer than kExpansionLimit or than out can hold.
bool ExpandMacros(const MacroContext &context, const char *text, char *out, size_t size);

// The same into a string; empty when the expansion is refused.
std::string Expanded(const MacroContext &context, const char *text);
