// The readers' fuzz driver: every reader is fed its valid seed files, mutated, in one process.
//
//   fuzz.exe [--reader NAME|all] [--inputs N] [--seed S] [--first I] [--verbose]
//
// Input I of a reader is made from its own sequence (seed, I), so that one failing input is
// tried again alone with --first I --inputs 1. A crash ends the process: the unhandled-exception
// filter names the reader and input first. After every input the files the reader opened must
// open again with no sharing (no handle of the reader's left on them); after every batch the
// global blocks in use on the process heap, the GDI objects and the process's handles must be
// as many as before it.
#include "fuzz/fuzz.h"

#include "config/config_folders.h"
#include "diagnostics/process_census.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

const FuzzReader *const kReaders[] = {&kWavReader,      &kSettingsReader,   &kArtworkReader,
                                      &kUnzipReader,    &kDataPointReader,  &kMarkerListReader,
                                      &kDataPadReader};
constexpr int kBatch = 500;

std::string g_folder;
const char *g_reader = "";
volatile long g_input = -1;
uint32_t g_seed = 0;
bool g_verbose = false; // every input named before it is read, to find one that hangs

LONG WINAPI ReportCrash(EXCEPTION_POINTERS *exception)
{
    std::fprintf(stderr, "%s: CRASH (exception %08lx) at input %ld, seed %u: rerun with --reader %s "
                         "--seed %u --first %ld --inputs 1\n",
                 g_reader, exception->ExceptionRecord->ExceptionCode, g_input, g_seed, g_reader,
                 g_seed, g_input);
    std::fflush(stderr);
    ExitProcess(3);
}

// The process's handles, where the system counts them (0 where it does not).
long HandleCount()
{
    DWORD count = 0;
    return GetProcessHandleCount(GetCurrentProcess(), &count) ? static_cast<long>(count) : 0;
}

// Whether the counters follow what the process holds: a file opened and a pen made must show.
void ProbeCounters(bool *handles, bool *gdi)
{
    const long handlesBefore = HandleCount(), gdiBefore = CountGdiObjects();
    HANDLE file = CreateFileA((g_folder + "probe").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    *handles = HandleCount() > handlesBefore;
    *gdi = CountGdiObjects() > gdiBefore;
    DeleteObject(pen);
    CloseHandle(file);
}

// A handle the reader kept on a file stops it being opened with no sharing.
bool FileStillOpen(const std::string &path)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

Bytes Input(const FuzzReader &reader, const std::vector<Seed> &seeds, Random &random)
{
    const Seed &seed = seeds[random.Below(static_cast<uint32_t>(seeds.size()))];
    Bytes file = seed.bytes;
    // Mostly one or two mutations, now and then many.
    const uint32_t count = random.Below(8) == 0 ? 3 + random.Below(12) : 1 + random.Below(2);
    for (uint32_t m = 0; m < count; m++) {
        if (reader.text)
            MutateText(random, &file);
        else
            MutateBinary(random, seed, &file);
    }
    return file;
}

// Runs inputs [first, first + count) of a reader; answers whether all were right and nothing
// was left behind.
bool RunReader(const FuzzReader &reader, long first, long count, bool countHandles, bool countGdi)
{
    g_reader = reader.name;
    const std::vector<Seed> seeds = reader.seeds();
    const std::vector<std::string> files = reader.files();
    // The unaltered seeds first: each must be read, and they warm up what the system keeps
    // after a first use (a file cache, a heap's tables) before anything is counted.
    for (const Seed &seed : seeds) {
        Random random(g_seed);
        const Verdict verdict = reader.run(seed.bytes, random);
        if (!verdict.empty()) {
            std::printf("%s: a valid seed file was not read: %s\n", reader.name, verdict.c_str());
            return false;
        }
    }
    long wrong = 0, leaks = 0, openFiles = 0;
    for (long batch = first; batch < first + count; batch += kBatch) {
        const long end = std::min(first + count, batch + kBatch);
        std::fprintf(stderr, "%s: inputs %ld..%ld (seed %u)\n", reader.name, batch, end - 1, g_seed);
        std::fflush(stderr);
        HeapCensus census;
        const long handles = HandleCount(), gdi = CountGdiObjects();
        for (long i = batch; i < end; i++) {
            g_input = i;
            Random random(g_seed ^ static_cast<uint32_t>(i) * 0x9E3779B9u);
            const Bytes input = Input(reader, seeds, random);
            if (g_verbose) {
                std::fprintf(stderr, "%s: input %ld, %u bytes\n", reader.name, i,
                             static_cast<unsigned>(input.size()));
                std::fflush(stderr);
            }
            const Verdict verdict = reader.run(input, random);
            if (!verdict.empty() && wrong++ < 10)
                std::printf("%s: input %ld (seed %u): %s\n", reader.name, i, g_seed, verdict.c_str());
            for (const std::string &path : files)
                if (FileStillOpen(path) && openFiles++ < 10)
                    std::printf("%s: input %ld (seed %u) left %s open\n", reader.name, i, g_seed,
                                path.c_str());
        }
        g_input = -1;
        const long blocks = census.Leaked();
        const long handlesLeft = countHandles ? HandleCount() - handles : 0;
        const long gdiLeft = countGdi ? CountGdiObjects() - gdi : 0;
        if (blocks > 0 || handlesLeft > 0 || gdiLeft > 0) {
            std::printf("%s: inputs %ld..%ld left %ld global blocks, %ld handles, %ld GDI objects\n",
                        reader.name, batch, end - 1, blocks, handlesLeft, gdiLeft);
            leaks += blocks + std::max(0L, handlesLeft) + std::max(0L, gdiLeft);
        }
    }
    std::printf("%s: %ld inputs, 0 crashes, %ld leaks, %ld wrong results, %ld files left open\n",
                reader.name, count, leaks, wrong, openFiles);
    std::fflush(stdout);
    return wrong == 0 && leaks == 0 && openFiles == 0;
}

void RemoveFolder(const std::string &folder)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (found.cFileName[0] == '.')
                continue;
            const std::string name = folder + found.cFileName;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveFolder(name + "\\");
            else
                DeleteFileA(name.c_str());
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}

} // namespace

std::string ScratchFile(const char *name)
{
    return g_folder + name;
}

void WriteScratchFile(const std::string &path, const Bytes &bytes)
{
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(2);
    }
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

int main(int argc, char **argv)
{
    std::string only = "all";
    long inputs = 2000, first = 0;
    for (int i = 1; i < argc; i += 2) {
        if (!std::strcmp(argv[i], "--verbose")) {
            g_verbose = true;
            i--;
        } else if (i + 1 == argc)
            break;
        else if (!std::strcmp(argv[i], "--reader"))
            only = argv[i + 1];
        else if (!std::strcmp(argv[i], "--inputs"))
            inputs = std::strtol(argv[i + 1], nullptr, 10);
        else if (!std::strcmp(argv[i], "--seed"))
            g_seed = static_cast<uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
        else if (!std::strcmp(argv[i], "--first"))
            first = std::strtol(argv[i + 1], nullptr, 10);
        else {
            std::fprintf(stderr, "usage: fuzz [--reader NAME|all] [--inputs N] [--seed S] [--first I] [--verbose]\n");
            return 2;
        }
    }
    SetUnhandledExceptionFilter(ReportCrash);
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);

    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    g_folder = std::string(temp) + "zxfuzz" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(g_folder.c_str(), nullptr);
    OverrideConfigurationFolder(g_folder);

    bool countHandles = false, countGdi = false;
    ProbeCounters(&countHandles, &countGdi);
    std::printf("counting: global blocks on the process heap; files probed for sharing after every "
                "input; process handles %s; GDI objects %s\n",
                countHandles ? "by GetProcessHandleCount" : "not counted here (no count from the system)",
                countGdi ? "counted" : "not counted here (no count from the system)");

    bool ok = true, any = false;
    for (const FuzzReader *reader : kReaders) {
        if (only != "all" && only != reader->name)
            continue;
        any = true;
        ok = RunReader(*reader, first, inputs, countHandles, countGdi) && ok;
    }
    OverrideConfigurationFolder(std::string());
    RemoveFolder(g_folder);
    if (!any) {
        std::fprintf(stderr, "no reader named %s\n", only.c_str());
        return 2;
    }
    return ok ? 0 : 1;
}
