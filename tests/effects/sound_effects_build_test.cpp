// The sound effects' build handlers on the real pages, from WAV files written by the test:
// every one times its frames by the same rules.
#include "effects/analog_vu.h"
#include "effects/band_meter.h"
#include "effects/digital_vu.h"
#include "effects/magic_eye.h"
#include "resources/page_ids.h"
#include "resources/resource_ids.h"
#include "sound/wav_fixture.h"
#include "diagnostics/process_census.h"
#include "support/message_box_recorder.h"
#include "support/recording_host.h"
#include "ui/page_dialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

// Each entry pairs a name for failure messages with a build handler and the dialog control ids
// that handler reads: the sound path, the frame count and the match-time check box.
struct SoundEffect {
    const char *name;
    int(__cdecl *build)(EffectContext *);
    UINT sound, frames, matchTime;
};
// Every test below runs each case against all six entries, so each handler is held to the same
// timing and failure rules.
const SoundEffect kSoundEffects[] = {
    {"vertical", VerticalMeterBuild, kVerticalVuSound, kVerticalVuFrames,
     kVerticalVuMatchTimeCheck},
    {"horizontal", HorizontalMeterBuild, kHorizontalVuSound, kHorizontalVuFrames,
     kHorizontalVuMatchTimeCheck},
    {"spectrum", BandMeterBuild, kSpectrumSound, kSpectrumFrames, kSpectrumMatchTimeCheck},
    {"magic eye", MagicEyeBuild, kMagicEyeSound, kMagicEyeFrames, kMagicEyeMatchTimeCheck},
    {"rectangular analog", RectangularVuBuild, kRectangularVuSound, kRectangularVuFrames,
     kRectangularVuMatchTimeCheck},
    {"round analog", RoundVuBuild, kRoundVuSound, kRoundVuFrames, kRoundVuMatchTimeCheck},
};

// One second of a 16-bit stereo sound that swells from silence.
Bytes OneSecond()
{
    return SwellingSound(8000, 3);
}

// One PageDialog serves the whole suite. It is made once before the first test and destroyed after
// the last. Build rewrites every control it relies on before each call, so a case does not inherit
// those settings from the case before it.
class SoundEffectsBuild : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { dialog_ = std::make_unique<PageDialog>(); }
    static void TearDownTestSuite() { dialog_.reset(); }

    // Builds with the page pointing at the file; answers the handler's result.
    int Build(const SoundEffect &effect, const TempWav &wav, int frames, bool matchTime,
              RecordingHost *host, FrameList *list) const
    {
        dialog_->SetText(effect.sound, wav.path());
        dialog_->SetText(effect.frames, std::to_string(frames).c_str());
        // The delay is always 7. The first case expects exactly this value because, without match
        // time, the dialog's delay is used as it stands.
        dialog_->SetText(IDC_DELAY, "7");
        CheckDlgButton(dialog_->get(), effect.matchTime, matchTime ? BST_CHECKED : BST_UNCHECKED);
        // The context is zero-initialised, and only the dialog, frame list and host are filled in,
        // so the handler gets nothing else from the test.
        EffectContext context = {};
        context.dialog = dialog_->get();
        context.frames = list;
        context.host = &host->record;
        // A handler answers 1 when it has built its frames and 0 when it fails, as the two tests
        // below expect.
        return effect.build(&context);
    }

    static std::unique_ptr<PageDialog> dialog_;
};
std::unique_ptr<PageDialog> SoundEffectsBuild::dialog_;

TEST_F(SoundEffectsBuild, OneFramePerFrameAskedForWithTheDialogsDelayOrMatchTime)
{
    const TempWav wav(OneSecond());
    // The expected delay comes from the one-second sound. With match time and the GIF host flag,
    // 1000 ms / 4 frames = 250 ms, which is 25 hundredths. Without the flag, 1000 ms / 8 frames =
    // 125, kept in milliseconds.
    struct Case {
        bool matchTime;
        uint8_t hostFlags;
        int frames, delay;
    } cases[] = {
        {false, kHostFlagGifType, 5, 7},
        {true, kHostFlagGifType, 4, 25}, // 1000 ms / 4 frames, in hundredths
        {true, 0, 8, 125},               // in milliseconds
    };
    for (const SoundEffect &effect : kSoundEffects)
        for (const Case &c : cases) {
            RecordingHost host(c.hostFlags);
            FrameList list = {};
            ASSERT_EQ(1, Build(effect, wav, c.frames, c.matchTime, &host, &list)) << effect.name;
            EXPECT_EQ(c.frames, list.count) << effect.name;
            // The recording host counts progress reports, and each handler must report once per
            // frame.
            EXPECT_EQ(c.frames, host.progressCalls) << effect.name;
            for (int i = 0; i < list.count; i++) {
                FrameRecord frame = {};
                ASSERT_EQ(1, GetFrame(&frame, &list, i));
                EXPECT_EQ(c.delay, frame.delay) << effect.name << " frame " << i;
            }
            // The list is freed before the next case, because each case starts from an empty list.
            FreeFrameList(&list);
        }
}

TEST_F(SoundEffectsBuild, ADamagedOrMissingSoundFailsTheBuildLeavingNothingAllocated)
{
    Bytes cut = OneSecond();
    cut.resize(40); // the data chunk's header and no more
    const TempWav damaged(cut);
    // The file is deleted at once, so its path names a sound that does not exist.
    const TempWav missing;
    DeleteFileA(missing.path());
    MessageBoxRecorder messages;
    for (const SoundEffect &effect : kSoundEffects) {
        RecordingHost host;
        FrameList list = {};
        // The result of this build is not checked. It only runs once outside the census, so
        // whatever GDI allocates on first use is not counted as a leak below.
        Build(effect, damaged, 4, true, &host, &list); // warms up what GDI keeps
        for (const TempWav *wav : {&damaged, &missing}) {
            const size_t shown = messages.Shown().size();
            // The census measures the heap from here, so Leaked covers only the failing build that
            // follows.
            HeapCensus census;
            EXPECT_EQ(0, Build(effect, *wav, 4, true, &host, &list)) << effect.name;
            EXPECT_EQ(0, list.count) << effect.name;
            EXPECT_EQ(0, census.Leaked()) << effect.name;
            // Each failed build must show exactly one message box, counted from the number
            // recorded before it.
            ASSERT_EQ(shown + 1, messages.Shown().size()) << effect.name;
            EXPECT_EQ("This sound cannot be read.", messages.Texts().back()) << effect.name;
        }
    }
}

} // namespace
