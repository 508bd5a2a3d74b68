#include "effects/sound_frames.h"

#include "effects/effect_frames.h"
#include "foundation/global_block.h"
#include "foundation/plugin_messages.h"
#include "resources/resource_ids.h"
#include "sound/match_time.h"
#include "sound/wav_reader.h"
#include "ui/page_values.h"

std::string ReadSoundPath(HWND dialog, UINT id)
{
    char path[kSoundPathLength + 1] = {};
    GetWindowTextA(GetDlgItem(dialog, id), path, sizeof path);
    return path;
}

SoundBuildRequest ReadSoundBuildRequest(HWND dialog, const SoundPageIds &ids)
{
    return {ReadSoundPath(dialog, ids.sound), ReadSpinValue(dialog, ids.frames),
            ReadSpinValue(dialog, IDC_DELAY), ReadCheck(dialog, ids.normalize) != 0,
            ReadCheck(dialog, ids.matchTime) != 0};
}

namespace
{

// The sound control's own words for a sound it cannot read.
const char kUnreadableSound[] = "This sound cannot be read.";

// Whether the analysis failed on the sound rather than on memory: the sound is read again
// and measured at one segment, which needs little more than the file itself; the bands take
// mono or stereo only.
bool SoundUnusable(const std::string &path, int flags)
{
    ScopedSoundAnalysis probe;
    if (!probe.Analyse(path, 1, 0))
        return true;
    if (!(flags & kAnalyseBands))
        return false;
    GlobalLockGuard<SoundFormat> format((*probe).image);
    return format && format->channels != 1 && format->channels != 2;
}

} // namespace

int AnalyseBuildSound(EffectContext *context, ScopedSoundAnalysis *sound, const std::string &path,
                      int frames, int flags)
{
    if (sound->Analyse(path, frames, flags))
        return 1;
    if (SoundUnusable(path, flags))
        ShowInputFailure(context, kUnreadableSound);
    return 0;
}

int BuildSoundFrames(EffectContext *context, const SoundBuildRequest &request, int mode,
                     const std::function<SoundFrameRenderer()> &newRenderer)
{
    ScopedSoundAnalysis sound;
    const int flags = mode | (request.normalize ? kAnalyseNormalize : 0);
    if (!AnalyseBuildSound(context, &sound, request.sound,
                           request.frames * request.segmentsPerFrame, flags))
        return 0;
    const SoundAnalysis &analysis = *sound;
    const int unit = HostDelayUnit(context->host ? context->host->flags : 0);
    const int delay =
        request.matchTime ? MatchTimeDelay(analysis.duration, request.frames, unit) : request.delay;
    return AddEffectFrames(context, {request.frames, delay}, [&analysis, &newRenderer] {
        const SoundFrameRenderer render = newRenderer();
        return FrameRenderer([&analysis, render](int i) { return render(analysis, i); });
    });
}
