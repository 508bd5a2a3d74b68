// zxhost.exe: the substitute host. It loads a plug-in as the host editors do, serves every
// host service, and writes the animation it receives to a file.
#include "host/command_line.h"
#include "host/host_run.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

int main(int argc, char **argv)
{
    // Lines end in "\n" alone, as the shell scripts that read them expect.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    HostOptions options;
    std::string error;
    if (!ParseCommandLine(argc, argv, options, error)) {
        std::fprintf(stderr, "zxhost: %s (zxhost.exe --help lists the options)\n", error.c_str());
        return kExitUsage;
    }
    if (options.help) {
        std::fputs(UsageText(), stdout);
        return kExitDone;
    }
    return RunHost(options);
}
