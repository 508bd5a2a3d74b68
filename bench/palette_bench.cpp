// Times the host's best-palette reduction (--palette best) of true-colour frames read from a
// folder (frameNNN.ppm, as the bench script extracts them from a build), without and with
// dithering, the best of three runs each, and writes what each makes as a GIF (ours.gif,
// ours-dither.gif: frames stored as changes, as zxhost writes them; ours-whole.gif: the plain
// frames stored whole, for gifsicle). Times are the processor time the process spent in the
// reduction, on all its threads (what a busy machine does not change much), and the time
// that passed. Prints one line:
// "cpu P D seconds P D colours C own-tables O own-tables-dither OD".
// Usage: palette_bench.exe FOLDER
#include "host/best_palette.h"
#include "host/gif_writer.h"
#include "protocol/packed_image_format.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

struct Clock {
    double cpu;     // user and kernel time of every thread of the process
    double elapsed; // time passed
};

double Seconds(const FILETIME &time)
{
    return (static_cast<double>(time.dwHighDateTime) * 4294967296.0 + time.dwLowDateTime) * 1e-7;
}

Clock Now()
{
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return Clock{Seconds(kernel) + Seconds(user),
                 static_cast<double>(counter.QuadPart) / frequency.QuadPart};
}

// A binary PPM (P6, maximum 255) as a 24-bit packed image; null when it is not one.
HGLOBAL ReadPpm(const std::string &path, int &width, int &height)
{
    FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return nullptr;
    int maximum = 0;
    const bool header = std::fscanf(file, "P6 %d %d %d", &width, &height, &maximum) == 3 &&
                        maximum == 255 && std::fgetc(file) != EOF;
    std::vector<uint8_t> rgb(header ? static_cast<size_t>(width) * height * 3 : 0);
    const bool read = header && std::fread(rgb.data(), 1, rgb.size(), file) == rgb.size();
    std::fclose(file);
    if (!read)
        return nullptr;
    std::vector<uint8_t> bgra(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < rgb.size() / 3; i++) {
        bgra[4 * i] = rgb[3 * i + 2];
        bgra[4 * i + 1] = rgb[3 * i + 1];
        bgra[4 * i + 2] = rgb[3 * i];
    }
    return protocol::PackTrueColourImage(width, height, bgra.data());
}

bool ReadFrames(const std::string &folder, Document &document)
{
    document.state = DocumentState::Committed;
    for (int n = 0;; n++) {
        char name[32];
        std::snprintf(name, sizeof(name), "\\frame%03d.ppm", n);
        int width = 0, height = 0;
        OwnedImage image(ReadPpm(folder + name, width, height));
        if (!image)
            break;
        document.task.width = std::max(document.task.width, width);
        document.task.height = std::max(document.task.height, height);
        document.frames.push_back(DocumentFrame{std::move(image), 5, false, -1});
    }
    document.task.bits = 24;
    document.task.frameCount = static_cast<int>(document.frames.size());
    return !document.frames.empty();
}

// The best of three reductions' times; reduced holds the last.
Clock TimeReduction(const Document &source, bool dither, Document &reduced,
                    BestPaletteSummary &summary)
{
    Clock best{1e9, 1e9};
    for (int run = 0; run < 3; run++) {
        Document result;
        std::string error;
        const Clock start = Now();
        if (!ReduceToBestPalette(source, dither, result, summary, error)) {
            std::fprintf(stderr, "palette_bench: %s\n", error.c_str());
            std::exit(1);
        }
        const Clock end = Now();
        best.cpu = std::min(best.cpu, end.cpu - start.cpu);
        best.elapsed = std::min(best.elapsed, end.elapsed - start.elapsed);
        reduced = std::move(result);
    }
    return best;
}

void Write(const Document &document, FrameStorage storage, const std::string &path)
{
    std::string error;
    if (!WriteGif(document, false, storage, path, error)) {
        std::fprintf(stderr, "palette_bench: %s\n", error.c_str());
        std::exit(1);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: palette_bench.exe FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    Document source;
    if (!ReadFrames(folder, source)) {
        std::fprintf(stderr, "palette_bench: no frames in %s\n", folder.c_str());
        return 1;
    }
    Document plain, dithered;
    BestPaletteSummary plainSummary, ditherSummary;
    const Clock plainTime = TimeReduction(source, false, plain, plainSummary);
    const Clock ditherTime = TimeReduction(source, true, dithered, ditherSummary);
    Write(plain, FrameStorage::Changes, folder + "\\ours.gif");
    Write(plain, FrameStorage::Whole, folder + "\\ours-whole.gif");
    Write(dithered, FrameStorage::Changes, folder + "\\ours-dither.gif");
    std::printf("cpu %.3f %.3f seconds %.3f %.3f colours %d own-tables %d own-tables-dither %d\n",
                plainTime.cpu, ditherTime.cpu, plainTime.elapsed, ditherTime.elapsed,
                plainSummary.colours, plainSummary.ownTables, ditherSummary.ownTables);
    return 0;
}
