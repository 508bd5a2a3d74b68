// Runs another program to its end and learns its exit status. A Windows program runs as a
// child process the host waits on. Under Wine a Unix program runs too (Wine starts it when
// asked to start its file), but Wine hands back no process to wait on and passes it only a
// standard input and output that are files: so it runs inside /bin/sh, which writes its own
// process id and then the program's exit status into a status file the host watches, and the
// shell's end is checked in /proc while the host waits.
#pragma once

#include <string>
#include <vector>

struct ExternalProgram {
    // A Windows program's path; a Unix program's path on the Unix side, or a name the Unix
    // PATH finds.
    std::string path;
    bool unixProgram = false;
};

// True when this process runs under Wine.
bool RunningUnderWine();
// The Unix side's name of a Windows path under Wine; empty elsewhere or when it has none.
std::string UnixPathOf(const std::string &windowsPath);

// What the file at a Windows path is: a Windows program, or under Wine a Unix one. False with
// the reason when there is no such file or it cannot run here.
bool IdentifyProgram(const std::string &windowsPath, ExternalProgram &program, std::string &error);

struct ProgramRun {
    int exitStatus = -1;
    std::string output; // standard output and error, when captured
};

// Runs the program with the arguments (each passed as one argument, paths as the program's
// side names them) until it ends. With capture its standard output and error are collected in
// run.output; without, it writes to the host's own. False with the reason when it cannot be
// started or its end cannot be learnt.
bool RunProgram(const ExternalProgram &program, const std::vector<std::string> &arguments,
                bool capture, ProgramRun &run, std::string &error);

// One argument as the Windows command line quotes it for the rules programs split it by.
std::string QuoteArgument(const std::string &argument);
