// The build every sound-driven effect shares: the page's sound, frame count and timing, the
// analysis of the sound into one level set per frame, and the frames handed over in order.
#pragma once

#include <windows.h>

#include "foundation/effect_context.h"
#include "sound/sound_analysis.h"

#include <functional>
#include <string>

// The controls of a sound effect's page that drive its build.
struct SoundPageIds {
    UINT sound, frames, normalize, matchTime;
};

struct SoundBuildRequest {
    std::string sound; // the sound control's path
    int frames;
    int delay; // the main dialog's delay, used without Match Time
    bool normalize, matchTime;
    // Analysis segments behind each frame: a frame may show a stretch of levels.
    int segmentsPerFrame = 1;
};

// The sound control's path.
std::string ReadSoundPath(HWND dialog, UINT id);
SoundBuildRequest ReadSoundBuildRequest(HWND dialog, const SoundPageIds &ids);

// A sound analysed for one build or preview, freed on every way out of it.
class ScopedSoundAnalysis
{
public:
    ScopedSoundAnalysis() = default;
    ~ScopedSoundAnalysis() { FreeSoundAnalysis(&analysis_); }
    ScopedSoundAnalysis(const ScopedSoundAnalysis &) = delete;
    ScopedSoundAnalysis &operator=(const ScopedSoundAnalysis &) = delete;

    // AnalyseSound's answer; the analysis stays cleared on failure.
    int Analyse(const std::string &sound, int frames, int flags)
    {
        return AnalyseSound(&analysis_, sound.c_str(), frames, flags);
    }
    const SoundAnalysis &operator*() const { return analysis_; }

private:
    SoundAnalysis analysis_ = {};
};

// AnalyseSound for a build. When it fails because the sound itself cannot be read or used
// (rather than memory for the analysis was refused) the user is told "This sound cannot be
// read." through ShowInputFailure.
int AnalyseBuildSound(EffectContext *context, ScopedSoundAnalysis *sound, const std::string &path,
                      int frames, int flags);

// Frame i of the animation from the analysis; null when it cannot be made.
using SoundFrameRenderer = std::function<HGLOBAL(const SoundAnalysis &analysis, int frame)>;

// Analyses the sound (mode: 0 for levels, kAnalyseBands for bands) into segmentsPerFrame
// segments per frame, then renders the frames on every processor and appends them in order
// with the request's delay, or with Match Time the delay that spreads the frames over the
// sound's playing time. newRenderer() gives each worker, on its own thread, the renderer it
// draws with. 0 when the sound cannot be analysed or a frame cannot be made or added; the
// analysis is freed on every path.
int BuildSoundFrames(EffectContext *context, const SoundBuildRequest &request, int mode,
                     const std::function<SoundFrameRenderer()> &newRenderer);
