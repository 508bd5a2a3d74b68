/*
 * Turns a document into a video file by running ffmpeg on a raw picture stream. FindFfmpeg locates
 * the program and checks its encoder list against the format's row in kFormats. WriteVideo paints
 * every frame onto one canvas of even size and writes it as rgb24 rows to a temporary file, once
 * for each period TimeFrames gives that frame. It then hands that file, with the document's sound
 * when there is any, to ffmpeg. The output goes to a second temporary file in the destination
 * folder and is moved onto the path only after ffmpeg exits with status zero.
 */
#include "host/video_writer.h"

#include "host/command_line.h"
#include "host/output_file.h"
#include "protocol/packed_image_format.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <sstream>

namespace
{

// What each container holds: the muxer, the encoders and their settings. H.264 and VP9 take
// yuv420p, which needs even sizes; colours are converted with the BT.709 matrix to the
// limited range, and said so in the stream, as players expect of a small video today.
struct FormatRow {
    VideoFormat format;
    const char *extension;
    const char *muxer;
    const char *videoEncoder;
    // AddWords splits each settings string on blanks, so no value in it may hold a space; an empty
    // string adds nothing.
    const char *videoSettings;
    const char *audioEncoder;
    const char *audioSettings;
    const char *muxerSettings;
};

// RowOf falls back to the first row, so a format missing from this table is written with the MP4
// settings.
const FormatRow kFormats[] = {
    {VideoFormat::Mp4, ".mp4", "mp4", "libx264", "-preset medium -crf 18 -tune animation", "aac",
     "-b:a 192k", "-movflags +faststart"},
    {VideoFormat::WebM, ".webm", "webm", "libvpx-vp9",
     "-crf 30 -b:v 0 -deadline good -cpu-used 2 -row-mt 1", "libopus", "-b:a 128k", ""},
    {VideoFormat::Matroska, ".mkv", "matroska", "libx264",
     "-preset medium -crf 18 -tune animation", "aac", "-b:a 192k", ""},
};

// Every format gets these settings: the scale filter converts to the BT.709 matrix in the limited
// range, the format filter converts to yuv420p, and the four colour flags record the same in the
// stream.
const char kColourSettings[] = "-vf scale=out_color_matrix=bt709:out_range=tv,format=yuv420p "
                               "-colorspace bt709 -color_primaries bt709 -color_trc bt709 "
                               "-color_range tv";

// Finds a format's row by a linear scan; a format with no row gets the first one instead of
// failing.
const FormatRow &RowOf(VideoFormat format)
{
    for (const FormatRow &row : kFormats)
        if (row.format == format)
            return row;
    return kFormats[0];
}

// Appends the words of a setting string (no word holds a space).
void AddWords(std::vector<std::string> &arguments, const char *words)
{
    // Extraction with >> skips any run of blanks, so doubled spaces or an empty string add no
    // empty words.
    std::istringstream stream(words);
    for (std::string word; stream >> word;)
        arguments.push_back(word);
}

bool Refuse(std::string &error, const std::string &reason)
{
    error = reason;
    return false;
}

// Whether ffmpeg's encoder list (" V..... libx264  description" lines) names the encoder.
bool ListsEncoder(const std::string &list, const std::string &encoder)
{
    std::istringstream lines(list);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string flags, name;
        // A line with fewer than two words fails the extraction and is skipped; only the second
        // word is compared, so a name inside a description does not count.
        if (words >> flags >> name && name == encoder)
            return true;
    }
    return false;
}

std::string FirstLine(const std::string &text)
{
    // Stops at either line-ending character, so a CRLF message keeps no stray carriage return;
    // text with no line ending is returned whole.
    const size_t end = text.find_first_of("\r\n");
    return end == std::string::npos ? text : text.substr(0, end);
}

// The colour of the background: what the first frame leaves transparent holds the effect's
// background colour in its palette entry; otherwise its top left pixel shows the background.
uint32_t BackgroundColour(const Document &document, const FramePixels &first)
{
    const DocumentFrame &frame = document.frames.front();
    if (first.colours.front() != kUnpaintedPixel)
        return first.colours.front();
    const protocol::PackedImageReader image(frame.image.get());
    uint8_t palette[protocol::kPaletteBytes];
    image.Palette(palette);
    // The index is masked to its low eight bits; each palette entry is three bytes, red first,
    // packed here as 0xRRGGBB like the frame colours.
    const int index = document.TransparentIndex(frame) & 255;
    return static_cast<uint32_t>(palette[3 * index] << 16 | palette[3 * index + 1] << 8 |
                                 palette[3 * index + 2]);
}

std::string ColourText(uint32_t colour)
{
    char text[16];
    // Six upper-case hex digits after a '#': 0xFF8000 prints as #FF8000.
    std::snprintf(text, sizeof(text), "#%06X", static_cast<unsigned>(colour));
    return text;
}

// Writes every frame as rgb24 rows of the video's size, as often as its periods say: each
// frame painted over the picture before it (a palette frame's transparent pixels leave it),
// the canvas first filled with the background colour.
bool WriteFrames(const Document &document, const FrameTiming &timing, int width, int height,
                 uint32_t background, HANDLE file, std::string &error)
{
    // The canvas lasts across frames, so a pixel that a frame leaves unpainted keeps its colour
    // from earlier frames or the background. It has the padded video size, while each frame is
    // copied at its own size from the top left, so any padding keeps the background colour.
    std::vector<uint32_t> canvas(static_cast<size_t>(width) * height, background);
    std::vector<uint8_t> rows(canvas.size() * 3);
    FramePixels pixels;
    for (size_t i = 0; i < document.frames.size(); i++) {
        if (!document.Pixels(document.frames[i], pixels, error))
            return false;
        for (int y = 0; y < pixels.height; y++)
            for (int x = 0; x < pixels.width; x++) {
                const uint32_t colour = pixels.colours[static_cast<size_t>(y) * pixels.width + x];
                if (colour != kUnpaintedPixel)
                    canvas[static_cast<size_t>(y) * width + x] = colour;
            }
        // Splits each 0xRRGGBB pixel into red, green and blue bytes in that order, which matches
        // the rgb24 format ffmpeg is told.
        for (size_t at = 0; at < canvas.size(); at++) {
            rows[3 * at] = static_cast<uint8_t>(canvas[at] >> 16);
            rows[3 * at + 1] = static_cast<uint8_t>(canvas[at] >> 8);
            rows[3 * at + 2] = static_cast<uint8_t>(canvas[at]);
        }
        // A frame of three periods is written three times in a row; at the constant frame rate
        // this shows it for its whole delay.
        for (int copy = 0; copy < timing.periods[i]; copy++) {
            DWORD written = 0;
            if (!WriteFile(file, rows.data(), static_cast<DWORD>(rows.size()), &written, nullptr) ||
                written != rows.size())
                return Refuse(error, "cannot write the frames for ffmpeg (is the disk full?)");
        }
    }
    return true;
}

// A path as the program names it: under Wine a Unix program takes the Unix side's name.
std::string PathFor(const ExternalProgram &program, const std::string &path)
{
    // Both the input paths and the output path go through this, because a Unix ffmpeg under Wine
    // cannot open a Windows path.
    return program.unixProgram ? UnixPathOf(path) : path;
}

} // namespace

bool VideoFormatOf(const std::string &path, VideoFormat &format)
{
    for (const FormatRow &row : kFormats) {
        if (HasExtension(path, row.extension)) {
            format = row.format;
            return true;
        }
    }
    return false;
}

bool FindFfmpeg(const std::string &given, VideoFormat format, ExternalProgram &ffmpeg,
                std::string &error)
{
    // The advice added to every not-found message differs under Wine, where ffmpeg is looked up on
    // the Unix side.
    const char *install = RunningUnderWine()
                              ? "install it (on Debian: apt-get install ffmpeg) or name it with "
                                "--ffmpeg PATH"
                              : "put ffmpeg.exe on the PATH or name it with --ffmpeg PATH";
    // A given path is checked by IdentifyProgram, and its error is prefixed with the option so the
    // user sees which argument failed.
    if (!given.empty()) {
        if (!IdentifyProgram(given, ffmpeg, error))
            return Refuse(error, "--ffmpeg " + given + ": " + error);
    } else if (RunningUnderWine()) {
        ffmpeg = ExternalProgram{"ffmpeg", true}; // the Unix shell finds it on its PATH
    } else {
        char found[MAX_PATH];
        if (!SearchPathA(nullptr, "ffmpeg.exe", nullptr, MAX_PATH, found, nullptr))
            return Refuse(error, std::string("a video needs ffmpeg, and the PATH has none: ") +
                                     install);
        ffmpeg = ExternalProgram{found, false};
    }
    ProgramRun run;
    // Listing the encoders proves the program runs and also yields the text checked below.
    if (!RunProgram(ffmpeg, {"-hide_banner", "-encoders"}, true, run, error))
        return Refuse(error, "ffmpeg could not be run: " + error);
    // The shell answers 127 for a program it cannot find.
    if (given.empty() && run.exitStatus == 127)
        return Refuse(error, std::string("a video needs ffmpeg, and the PATH has none: ") +
                                 install);
    // Any other non-zero status is reported with the first line of ffmpeg's output, when there is
    // one.
    if (run.exitStatus != 0)
        return Refuse(error, "ffmpeg (" + ffmpeg.path + ") could not be run: exit status " +
                                 std::to_string(run.exitStatus) +
                                 (run.output.empty() ? "" : ": " + FirstLine(run.output)) +
                                 "; " + install);
    const FormatRow &row = RowOf(format);
    // Both the video and the audio encoder are required, whether or not the document has sound.
    for (const char *encoder : {row.videoEncoder, row.audioEncoder})
        if (!ListsEncoder(run.output, encoder))
            return Refuse(error, "ffmpeg (" + ffmpeg.path + ") lacks the " + encoder +
                                     " encoder a " + row.extension +
                                     " video needs: install a build that has it (Debian's "
                                     "ffmpeg has it)");
    return true;
}

FrameTiming TimeFrames(const Document &document, bool delaysInMilliseconds)
{
    FrameTiming timing;
    timing.unitsPerSecond = delaysInMilliseconds ? 1000 : 100;
    int period = 0;
    // The period is the greatest common divisor of all delays, each raised to at least one. Delays
    // 4, 6 and 10 give period 2, periods 2, 3 and 5, and a rate of 100/2, which is 50 frames a
    // second. A zero delay counts as 1 and forces period 1.
    for (const DocumentFrame &frame : document.frames)
        period = std::gcd(period, std::max(1, frame.delay));
    // Covers an empty document, where the loop leaves period at 0.
    timing.period = std::max(1, period);
    for (const DocumentFrame &frame : document.frames)
        timing.periods.push_back(std::max(1, frame.delay) / timing.period);
    return timing;
}

bool WriteVideo(const Document &document, const ExternalProgram &ffmpeg, VideoFormat format,
                bool delaysInMilliseconds, const std::string &path,
                std::string &notice, std::string &error)
{
    // Cleared first so that a failure leaves no notice from an earlier call.
    notice.clear();
    if (document.frames.empty())
        return Refuse(error, "the document has no frames to write");
    FramePixels first;
    // The first frame is decoded here only to find the background colour; WriteFrames decodes it
    // again.
    if (!document.Pixels(document.frames.front(), first, error))
        return false;
    // Adding width % 2 rounds an odd size up: 101 becomes 102, while 100 stays 100.
    const int width = document.task.width + document.task.width % 2;
    const int height = document.task.height + document.task.height % 2;
    const uint32_t background = BackgroundColour(document, first);
    if (width != document.task.width || height != document.task.height)
        notice = "the frames are " + std::to_string(document.task.width) + " x " +
                 std::to_string(document.task.height) + ", and the video takes only even " +
                 "sizes: it is " + std::to_string(width) + " x " + std::to_string(height) +
                 ", padded on the right and at the bottom with the background colour " +
                 ColourText(background);
    const FrameTiming timing = TimeFrames(document, delaysInMilliseconds);

    // The video is made in the destination's own folder, so MoveTo can put it in place and a
    // failed run leaves nothing at path.
    TemporaryFile frames;
    TemporaryFile video(FolderOf(path));
    if (frames.Path().empty() || video.Path().empty())
        return Refuse(error, "cannot make the temporary files for ffmpeg");
    {
        // TRUNCATE_EXISTING opens only a file that already exists, so it needs the one
        // TemporaryFile made; that file is emptied and rewritten.
        HANDLE file = CreateFileA(frames.Path().c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return Refuse(error, "cannot write the frames for ffmpeg");
        const bool written =
            WriteFrames(document, timing, width, height, background, file, error);
        // Closed before ffmpeg runs, so the frames are all in the file when ffmpeg reads it.
        CloseHandle(file);
        if (!written)
            return false;
    }

    const FormatRow &row = RowOf(format);
    // The options before -i describe the input: headerless rgb24 rows at the canvas size, running
    // at unitsPerSecond/period frames a second, such as 100/2.
    std::vector<std::string> arguments = {
        "-hide_banner", "-nostdin", "-nostats", "-loglevel", "error",
        "-f", "rawvideo", "-pixel_format", "rgb24",
        "-video_size", std::to_string(width) + "x" + std::to_string(height),
        "-framerate", std::to_string(timing.unitsPerSecond) + "/" + std::to_string(timing.period),
        "-i", PathFor(ffmpeg, frames.Path())};
    const bool sound = !document.sound.empty();
    if (sound) {
        arguments.insert(arguments.end(), {"-i", PathFor(ffmpeg, document.sound)});
        // The maps take the video from the raw frames and the audio from the sound file.
        arguments.insert(arguments.end(), {"-map", "0:v:0", "-map", "1:a:0"});
    }
    arguments.insert(arguments.end(), {"-c:v", row.videoEncoder});
    AddWords(arguments, row.videoSettings);
    AddWords(arguments, kColourSettings);
    if (sound) {
        arguments.insert(arguments.end(), {"-c:a", row.audioEncoder});
        AddWords(arguments, row.audioSettings);
    }
    AddWords(arguments, row.muxerSettings);
    // -f names the muxer because the temporary file's name need not carry the extension; -y lets
    // ffmpeg overwrite that file.
    arguments.insert(arguments.end(), {"-f", row.muxer, "-y", PathFor(ffmpeg, video.Path())});

    ProgramRun run;
    if (!RunProgram(ffmpeg, arguments, false, run, error))
        return false;
    if (run.exitStatus != 0)
        return Refuse(error, "ffmpeg failed (exit status " + std::to_string(run.exitStatus) +
                                 "; its messages are above): nothing was written");
    // The destination is changed only here, after ffmpeg has succeeded.
    if (!video.MoveTo(path))
        return Refuse(error, "cannot write " + path);
    return true;
}
