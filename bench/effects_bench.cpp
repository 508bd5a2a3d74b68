// Times every effect that renders, built with its default settings through the real build
// handler and driver on the real pages, as the "Build" button runs it (frames, palette,
// remapping, hand-over to a host that accepts everything): once with every frame on one
// thread and once on every processor, the median of --runs builds each (default 3), by the
// clock and by the processor time the process used.
// Names given on the command line choose effects; the sound effects read "default.wav" from
// the current folder, as a host running there would.
#include "bench_clock.h"
#include "driver/build_animation.h"
#include "driver/effect_registry.h"
#include "foundation/frame_list.h"
#include "imaging/frame_workers.h"
#include "ui/page_dialog.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The processor time the whole process has used, all its threads together: steadier than the
// clock when other work shares the machine.
double ProcessorSeconds()
{
    FILETIME created, ended, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
    auto seconds = [](const FILETIME &t) {
        return (static_cast<uint64_t>(t.dwHighDateTime) << 32 | t.dwLowDateTime) * 1e-7;
    };
    return seconds(kernel) + seconds(user);
}

int __cdecl AcceptEverything(void *, int, int, void *)
{
    return 1;
}

// Frames the handler makes, or 0 when it makes none.
int CountFrames(const EffectDescriptor &effect, HWND dialog, const HostRecord *host)
{
    FrameList frames = {};
    EffectContext context = {};
    context.dialog = dialog;
    context.frames = &frames;
    context.host = host;
    const int built = effect.build ? effect.build(&context) : 0;
    const int count = frames.count;
    FreeFrameList(&frames);
    return built ? count : 0;
}

struct Timing {
    double seconds, processor; // medians of the clock and of the processor time
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// `runs` whole builds on `threads` threads (0: one per processor).
Timing TimeBuilds(int index, HWND dialog, const HostRecord *host, int threads, int runs)
{
    SetFrameWorkerCount(threads);
    std::vector<double> times, processor;
    for (int run = 0; run < runs; run++) {
        BuildOptions options = ReadBuildOptions(dialog);
        options.effect = index;
        const double start = Now(), startProcessor = ProcessorSeconds();
        RunBuild(dialog, host, 1, kEffects[index], options);
        times.push_back(Now() - start);
        processor.push_back(ProcessorSeconds() - startProcessor);
    }
    SetFrameWorkerCount(0);
    return {Median(times), Median(processor)};
}

} // namespace

int main(int argc, char **argv)
{
    int runs = 3;
    std::vector<std::string> chosen;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else
            chosen.push_back(argv[i]);
    }
    const PageDialog dialog;
    HostRecord host = {};
    host.size = sizeof host;
    host.version = kRecordVersion;
    host.service = AcceptEverything;
    host.flags = kHostFlagGifType | kHostFlagTrueColour;

    const int processors = FrameWorkerCount();
    std::printf("%-32s %7s %12s %13s %7s %10s %10s\n", "effect (default settings)", "frames",
                "1 thread s", "all threads s", "ratio", "1 cpu s", "all cpu s");
    Timing oneSum = {}, allSum = {};
    for (int i = 0; i < kEffectCount; i++) {
        const EffectDescriptor &effect = kEffects[i];
        if (!chosen.empty() && std::find(chosen.begin(), chosen.end(), effect.name) == chosen.end())
            continue;
        const int count = CountFrames(effect, dialog.get(), &host);
        if (count == 0)
            continue; // not rendered yet
        const Timing one = TimeBuilds(i, dialog.get(), &host, 1, runs);
        const Timing all = TimeBuilds(i, dialog.get(), &host, 0, runs);
        oneSum = {oneSum.seconds + one.seconds, oneSum.processor + one.processor};
        allSum = {allSum.seconds + all.seconds, allSum.processor + all.processor};
        std::printf("%-32s %7d %12.2f %13.2f %7.2f %10.2f %10.2f\n", effect.name, count,
                    one.seconds, all.seconds, all.seconds / one.seconds, one.processor,
                    all.processor);
        std::fflush(stdout);
    }
    std::printf("%-32s %7s %12.2f %13.2f %7.2f %10.2f %10.2f\n", "sum", "", oneSum.seconds,
                allSum.seconds, oneSum.seconds > 0 ? allSum.seconds / oneSum.seconds : 0,
                oneSum.processor, allSum.processor);
    std::printf("(medians of %d builds each; all threads: %d; cpu: the process's processor time)\n",
                runs, processors);
    return 0;
}
