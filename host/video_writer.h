// Writes a committed document as a video through ffmpeg: H.264 (yuv420p) in MP4 or Matroska,
// VP9 in WebM. Every frame is shown for exactly its delay: the frames run at the one constant
// rate whose period divides every delay, a frame repeated for as many periods as its delay
// holds. The sound the build read becomes the audio track (AAC, or Opus in WebM), starting
// with the first frame. Nothing loops.
#pragma once

#include "host/document.h"
#include "host/external_program.h"

#include <string>

enum class VideoFormat { Mp4, WebM, Matroska };

// The format a path's extension names (.mp4, .webm, .mkv); false for any other.
bool VideoFormatOf(const std::string &path, VideoFormat &format);

// Finds ffmpeg and checks that it runs and holds the encoders the format needs: the program
// given (--ffmpeg's path, empty for none), else "ffmpeg" on the Unix PATH under Wine, else
// ffmpeg.exe on the PATH. False with one line saying what is wrong and what to do.
bool FindFfmpeg(const std::string &given, VideoFormat format, ExternalProgram &ffmpeg,
                std::string &error);

// The rate the frames run at: units per second over a period in units (the delays' unit:
// 100 a second, or 1000 for a millisecond host), and each frame's number of periods.
struct FrameTiming {
    int unitsPerSecond = 100;
    int period = 1;
    std::vector<int> periods;
};
// A delay below one unit is shown for one.
FrameTiming TimeFrames(const Document &document, bool delaysInMilliseconds);

// Writes path through ffmpeg (whose own messages go to the host's standard error); notice
// says what was changed to fit the format (odd sizes padded), empty when nothing. False with
// the reason when the frames cannot be read or ffmpeg fails; no file is left then.
bool WriteVideo(const Document &document, const ExternalProgram &ffmpeg, VideoFormat format,
                bool delaysInMilliseconds, const std::string &path,
                std::string &notice, std::string &error);
