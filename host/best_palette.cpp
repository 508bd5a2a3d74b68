#include "host/best_palette.h"

#include "host/palette_quantiser.h"
#include "protocol/packed_image_format.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>

namespace
{

constexpr int kGifColours = 256;
// A frame takes its own table only where that lowers its squared error by a fifth (about one
// decibel): a table costs 768 bytes, and frames sharing one keep the pixels they do not
// change the same, which the GIF stores as nothing.
constexpr double kOwnTableGain = 0.8;
constexpr int kOwnTablePasses = 2;

int BitsFor(size_t colours)
{
    int bits = 1;
    while ((size_t{1} << bits) < colours)
        bits++;
    return bits;
}

void ToPaletteBytes(const ColourList &colours, uint8_t *palette)
{
    std::memset(palette, 0, protocol::kPaletteBytes);
    for (size_t i = 0; i < colours.size(); i++) {
        palette[3 * i] = static_cast<uint8_t>(colours[i] >> 16);
        palette[3 * i + 1] = static_cast<uint8_t>(colours[i] >> 8);
        palette[3 * i + 2] = static_cast<uint8_t>(colours[i]);
    }
}

// A table of the frame's own, where it serves the frame clearly better than the shared
// palette; null where it does not. error is the frame's squared error in the table it keeps.
// A frame of no more colours than a table holds gets them
// exactly. Otherwise its table starts as the shared palette, and k-means passes over the
// frame's colours move the entries the frame uses to the means of the colours they serve
// and give those it leaves idle to its worst-served colours: a table never worse than the
// shared one, for a few passes over the frame's distinct colours rather than a quantisation
// of its own.
std::unique_ptr<NearestColour> OwnTable(const FramePixels &pixels, const NearestColour &shared,
                                        double &error)
{
    ColourHistogram histogram;
    histogram.Add(pixels.colours.data(), pixels.colours.size());
    error = SquaredError(histogram, shared);
    if (error == 0)
        return nullptr;
    ColourList table;
    double ownError = 0;
    if (histogram.Size() <= static_cast<size_t>(kGifColours)) {
        table = QuantisePalette(histogram, kGifColours);
    } else {
        table = shared.Palette();
        table.resize(kGifColours, table.back()); // the copies are idle: the passes fill them
        ownError = RefinePalette(histogram, table, kOwnTablePasses);
    }
    if (ownError >= error * kOwnTableGain)
        return nullptr;
    error = ownError;
    return std::unique_ptr<NearestColour>(new NearestColour(table));
}

// Runs work(thread, frame, error) for every frame, on up to as many threads as the machine has
// cores, each taking the next frame not yet taken; the first failure stops them and its reason
// is given.
template <typename Work> bool ForEachFrame(size_t frames, unsigned threads, Work work,
                                           std::string &error)
{
    std::atomic<size_t> next(0);
    std::vector<std::string> errors(threads);
    auto run = [&](unsigned thread) {
        for (size_t frame; (frame = next++) < frames;) {
            if (!work(thread, frame, errors[thread])) {
                next = frames;
                return;
            }
        }
    };
    std::vector<std::thread> helpers;
    for (unsigned thread = 1; thread < threads; thread++) {
        try {
            helpers.emplace_back(run, thread);
        } catch (const std::system_error &) {
            break; // the threads there are take the frames
        }
    }
    run(0);
    for (std::thread &helper : helpers)
        helper.join();
    for (const std::string &reason : errors) {
        if (!reason.empty()) {
            error = reason;
            return false;
        }
    }
    return true;
}

} // namespace

bool ReduceToBestPalette(const Document &document, bool dither, Document &reduced,
                         BestPaletteSummary &summary, std::string &error)
{
    summary = BestPaletteSummary();
    const size_t frames = document.frames.size();
    const unsigned threads = std::max(1u, std::min(std::thread::hardware_concurrency(), 4u));
    std::vector<ColourHistogram> counted(threads);
    if (!ForEachFrame(frames, threads,
                      [&](unsigned thread, size_t frame, std::string &reason) {
                          FramePixels pixels;
                          if (!document.Pixels(document.frames[frame], pixels, reason))
                              return false;
                          counted[thread].Add(pixels.colours.data(), pixels.colours.size());
                          return true;
                      },
                      error))
        return false;
    for (unsigned thread = 1; thread < threads; thread++)
        counted[0].Add(counted[thread]);
    const NearestColour shared(QuantisePalette(counted[0], kGifColours));
    summary.colours = static_cast<int>(shared.Palette().size());

    // Each thread asks a finder of its own: a finder remembers what it found.
    std::vector<NearestColour> finders(threads, shared);
    std::vector<OwnedImage> images(frames);
    std::vector<char> ownTables(frames);
    if (!ForEachFrame(frames, threads,
                      [&](unsigned thread, size_t frame, std::string &reason) {
                          FramePixels pixels;
                          if (!document.Pixels(document.frames[frame], pixels, reason))
                              return false;
                          double error = 0;
                          const std::unique_ptr<NearestColour> own =
                              OwnTable(pixels, finders[thread], error);
                          // Diffusing no error changes nothing; the nearest colours are quicker.
                          std::vector<uint8_t> indices(pixels.colours.size());
                          RemapPicture(pixels.colours.data(), pixels.width, pixels.height,
                                       own ? *own : finders[thread], dither && error > 0,
                                       indices.data());
                          uint8_t palette[protocol::kPaletteBytes];
                          ToPaletteBytes(own ? own->Palette() : shared.Palette(), palette);
                          ownTables[frame] = own != nullptr;
                          images[frame].reset(protocol::PackIndexedImage(
                              pixels.width, pixels.height, indices.data(), palette));
                          if (!images[frame])
                              reason = "out of memory";
                          return images[frame] != nullptr;
                      },
                      error))
        return false;

    reduced.state = DocumentState::Committed;
    reduced.test = document.test;
    reduced.task = document.task;
    reduced.task.bits = BitsFor(shared.Palette().size());
    reduced.task.transparentIndex = 0;
    ToPaletteBytes(shared.Palette(), reduced.task.palette);
    reduced.comments = document.comments;
    reduced.sound = document.sound;
    reduced.frames.clear();
    for (size_t frame = 0; frame < frames; frame++) {
        summary.ownTables += ownTables[frame];
        reduced.frames.push_back(
            DocumentFrame{std::move(images[frame]), document.frames[frame].delay, false, -1});
    }
    return true;
}
