/*
 * Runs a program to its end and reports its exit status: Windows executables directly, and Unix
 * programs when this process runs under Wine. IdentifyProgram reads the file's first two bytes to
 * choose the kind. For a Unix program it converts the path through functions that Wine exports.
 * RunProgram then optionally opens an inheritable temporary file that becomes the child's standard
 * output and error, and it builds a quoted command line. A Windows child is waited on through its
 * process handle. A Unix program runs inside /bin/sh, whose script writes a process id and then an
 * exit status into a status file that is polled.
 */
#include "host/external_program.h"

#include "host/output_file.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace
{

// Wine's own conversions between its drives and Unix paths (kernel32 exports them under
// Wine); each answer is a block of the process heap that the caller frees.
typedef char *(__cdecl *UnixFileName)(const wchar_t *);
typedef wchar_t *(__cdecl *DosFileName)(const char *);

// Looks only in a module that is already loaded and never loads one; outside Wine the exports are
// absent, so the result is null.
void *WineFunction(const char *module, const char *name)
{
    HMODULE handle = GetModuleHandleA(module);
    return handle ? reinterpret_cast<void *>(GetProcAddress(handle, name)) : nullptr;
}

// Deleter for unique_ptr, so each block that Wine allocates on the process heap is freed on every
// return path.
struct HeapText {
    void operator()(void *text) const { HeapFree(GetProcessHeap(), 0, text); }
};

std::wstring Widen(const std::string &text, UINT codePage)
{
    // The first call counts the terminating null because the length is -1: "ab" gives 3, and the
    // final resize drops the null to leave 2. A failed count gives a one-character buffer that is
    // resized to an empty string.
    const int length = MultiByteToWideChar(codePage, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(length > 0 ? length : 1, L'\0');
    MultiByteToWideChar(codePage, 0, text.c_str(), -1, &wide[0], length);
    wide.resize(wide.size() - 1);
    return wide;
}

std::string Narrow(const std::wstring &text)
{
    const int length =
        WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    // Sized and trimmed the same way as in Widen.
    std::string narrow(length > 0 ? length : 1, '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, &narrow[0], length, nullptr, nullptr);
    narrow.resize(narrow.size() - 1);
    return narrow;
}

// The Windows side's name of a Unix path under Wine, or empty.
std::string DosPathOf(const std::string &unixPath)
{
    const DosFileName convert =
        reinterpret_cast<DosFileName>(WineFunction("kernel32.dll", "wine_get_dos_file_name"));
    if (!convert)
        return std::string();
    std::unique_ptr<wchar_t, HeapText> dos(convert(unixPath.c_str()));
    return dos ? Narrow(dos.get()) : std::string();
}

// Closes a kernel handle on scope exit.
class KernelHandle
{
public:
    explicit KernelHandle(HANDLE handle = nullptr) : handle_(handle) {}
    ~KernelHandle()
    {
        if (handle_ && handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
    }
    KernelHandle(const KernelHandle &) = delete;
    KernelHandle &operator=(const KernelHandle &) = delete;
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ && handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

// A file the child may inherit as its standard input or output.
HANDLE OpenInheritable(const std::string &path, DWORD access, DWORD disposition)
{
    // Inheritable so that CreateProcessA, called with handle inheritance on, hands this handle to
    // the child.
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    return CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                       disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The start of a file (the whole of a small one), read with every sharing allowed, as the
// writer may still have it open.
std::string ReadSmallFile(const std::string &path, size_t limit = 65536)
{
    // When the file cannot be opened, valid() stops the loop and the result is empty. The limit is
    // checked only before each read, so a limit of 2 can still return up to 4096 bytes.
    KernelHandle file(CreateFileA(path.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    std::string text;
    char buffer[4096];
    DWORD read = 0;
    while (text.size() < limit && file.valid() &&
           ReadFile(file.get(), buffer, sizeof(buffer), &read, nullptr) && read)
        text.append(buffer, read);
    return text;
}

// The complete lines of a text (each ended by a line feed).
std::vector<std::string> CompleteLines(const std::string &text)
{
    std::vector<std::string> lines;
    // Text after the last line feed is dropped, so "12\n3" gives only "12"; a status line that is
    // still being written is never read half done.
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Returns false so that callers can write "return Refuse(...)".
bool Refuse(std::string &error, const std::string &reason)
{
    error = reason;
    return false;
}

bool StartProcess(const std::string &application, const std::string &commandLine,
                  HANDLE output, PROCESS_INFORMATION &process, std::string &error)
{
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    // When output is given, standard input comes from NUL so the child cannot read the host's
    // input. Without output, no standard handles are set and the child inherits the host's own.
    // The NUL handle closes when this function returns, after the child has received its copy.
    KernelHandle input(output ? OpenInheritable("NUL", GENERIC_READ, OPEN_EXISTING) : nullptr);
    if (output) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = input.get();
        startup.hStdOutput = output;
        startup.hStdError = output;
    }
    // CreateProcessA may write into the command line buffer, so it gets a modifiable copy.
    std::string line = commandLine;
    if (!CreateProcessA(application.c_str(), &line[0], nullptr, nullptr, TRUE, 0, nullptr,
                        nullptr, &startup, &process))
        return Refuse(error, "cannot start " + application + " (error " +
                                 std::to_string(GetLastError()) + ")");
    return true;
}

bool RunWindowsProgram(const ExternalProgram &program, const std::string &commandLine,
                       HANDLE output, ProgramRun &run, std::string &error)
{
    PROCESS_INFORMATION process{};
    if (!StartProcess(program.path, commandLine, output, process, error))
        return false;
    // Both handles are closed on every return from here on.
    KernelHandle thread(process.hThread), child(process.hProcess);
    DWORD status = 0;
    if (WaitForSingleObject(child.get(), INFINITE) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(child.get(), &status))
        return Refuse(error, "cannot learn how " + program.path + " ended");
    run.exitStatus = static_cast<int>(status);
    return true;
}

// Whether the Unix process still runs: its /proc entry is there and it is no zombie.
bool UnixProcessRuns(const std::string &pid)
{
    const std::string stat = ReadSmallFile(DosPathOf("/proc/" + pid + "/stat"));
    // Searches from the last ')' because the command name inside the parentheses may itself hold
    // ')' or spaces; the state letter follows ") ". An unreadable stat file leaves no ')', which
    // counts as not running.
    const size_t name = stat.rfind(')');
    return name != std::string::npos && stat.compare(name, 3, ") Z") != 0;
}

// The shell writes its process id, runs the program with no standard input (and, when the
// host captures, its errors beside its output), then writes the program's exit status.
const char kShellScript[] = "s=$1; shift; echo $$ >\"$s\"; \"$@\" </dev/null%s; echo $? >>\"$s\"";

bool RunUnixProgram(const ExternalProgram &program, const std::vector<std::string> &arguments,
                    HANDLE output, ProgramRun &run, std::string &error)
{
    const std::string shell = DosPathOf("/bin/sh");
    TemporaryFile status;
    const std::string statusUnix = UnixPathOf(status.Path());
    if (shell.empty() || statusUnix.empty())
        return Refuse(error, "cannot reach the Unix shell /bin/sh from Wine");
    // The eight spare bytes hold the five characters of " 2>&1", which replace the two characters
    // of %s.
    char script[sizeof(kShellScript) + 8];
    std::snprintf(script, sizeof(script), kShellScript, output ? " 2>&1" : "");
    // The second "sh" becomes $0, so the status file is $1.
    std::string commandLine = "sh -c " + QuoteArgument(script) + " sh " +
                              QuoteArgument(statusUnix) + " " + QuoteArgument(program.path);
    for (const std::string &argument : arguments)
        commandLine += " " + QuoteArgument(argument);
    PROCESS_INFORMATION process{};
    if (!StartProcess(shell, commandLine, output, process, error))
        return false;
    KernelHandle thread(process.hThread), child(process.hProcess);
    // Wine gives no handle of a Unix process: the status file tells when the shell has run
    // the program; a shell that ended without writing it (killed) ends the wait too.
    const DWORD started = GetTickCount();
    // The pause grows 1, 2, 4, 8, 16, 32 ms and then stays at 50 ms.
    for (DWORD pause = 1;; pause = pause < 50 ? pause * 2 : 50) {
        std::vector<std::string> lines = CompleteLines(ReadSmallFile(status.Path()));
        // The first line holds the shell's process id and the second holds the exit status.
        if (lines.size() >= 2) {
            run.exitStatus = std::atoi(lines[1].c_str());
            return true;
        }
        // Unsigned subtraction keeps the elapsed time right across a wrap of the tick count; after
        // 30 s without the process id line, the wait gives up.
        if (lines.empty() && GetTickCount() - started > 30000)
            return Refuse(error, "the Unix shell /bin/sh did not start");
        // The file is read again after the process is found gone, because the shell may have
        // written the status and ended between the first read and the /proc check.
        if (lines.size() == 1 && !UnixProcessRuns(lines[0]) &&
            CompleteLines(ReadSmallFile(status.Path())).size() < 2)
            return Refuse(error, program.path + " ended without an exit status (killed?)");
        Sleep(pause);
    }
}

} // namespace

bool RunningUnderWine()
{
    // Only Wine's ntdll exports this name.
    return WineFunction("ntdll.dll", "wine_get_version") != nullptr;
}

std::string UnixPathOf(const std::string &windowsPath)
{
    const UnixFileName convert =
        reinterpret_cast<UnixFileName>(WineFunction("kernel32.dll", "wine_get_unix_file_name"));
    if (!convert || windowsPath.empty())
        return std::string();
    // The Windows path is widened from the ANSI code page, and Wine's answer is taken as UTF-8 and
    // then narrowed back to ANSI.
    std::unique_ptr<char, HeapText> unix(convert(Widen(windowsPath, CP_ACP).c_str()));
    return unix ? Narrow(Widen(unix.get(), CP_UTF8)) : std::string();
}

bool IdentifyProgram(const std::string &windowsPath, ExternalProgram &program, std::string &error)
{
    const DWORD attributes = GetFileAttributesA(windowsPath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return Refuse(error, windowsPath + " is not a file");
    // The substr is needed because the read may return more than two bytes. An empty or one-byte
    // file, like any file not starting with "MZ", counts as a Unix program.
    const std::string start = ReadSmallFile(windowsPath, 2).substr(0, 2);
    program.unixProgram = start != "MZ";
    program.path = program.unixProgram ? UnixPathOf(windowsPath) : windowsPath;
    if (program.unixProgram && !RunningUnderWine())
        return Refuse(error, windowsPath + " is not a Windows program");
    // Empty when Wine's conversion fails or is unavailable.
    if (program.path.empty())
        return Refuse(error, windowsPath + " has no Unix path");
    return true;
}

bool RunProgram(const ExternalProgram &program, const std::vector<std::string> &arguments,
                bool capture, ProgramRun &run, std::string &error)
{
    // Reset first, so that a failed run leaves exitStatus at -1 and output empty.
    run = ProgramRun();
    TemporaryFile captured;
    // Declared after captured, so this handle closes before captured is destroyed.
    KernelHandle output(capture ? OpenInheritable(captured.Path(), GENERIC_WRITE, CREATE_ALWAYS)
                                : nullptr);
    if (capture && !output.valid())
        return Refuse(error, "cannot make a temporary file for the output of " + program.path);
    bool ran;
    if (program.unixProgram) {
        ran = RunUnixProgram(program, arguments, output.get(), run, error);
    } else {
        std::string commandLine = QuoteArgument(program.path);
        for (const std::string &argument : arguments)
            commandLine += " " + QuoteArgument(argument);
        ran = RunWindowsProgram(program, commandLine, output.get(), run, error);
    }
    if (ran && capture)
        run.output = ReadSmallFile(captured.Path());
    return ran;
}

std::string QuoteArgument(const std::string &argument)
{
    // An empty argument must be quoted as "", or it would vanish from the command line.
    if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos)
        return argument;
    std::string quoted = "\"";
    // Example: a"b c becomes "a\"b c". A trailing backslash, as in a b\, is doubled to give "a
    // b\\", so the closing quotation mark stays unescaped.
    for (size_t i = 0;; i++) {
        size_t backslashes = 0;
        while (i < argument.size() && argument[i] == '\\') {
            backslashes++;
            i++;
        }
        if (i == argument.size()) {
            quoted.append(2 * backslashes, '\\');
            break;
        }
        // Backslashes count only before a quotation mark, which itself needs one.
        if (argument[i] == '"')
            quoted.append(2 * backslashes + 1, '\\');
        else
            quoted.append(backslashes, '\\');
        quoted += argument[i];
    }
    return quoted + "\"";
}
