// Every effect's frames held to the bytes they had when the renderers were first made fast:
// each build's frames, delays and progress reports folded into one hash. A renderer made
// faster must draw the same pixels; a hash here never changes to fit new output.
#include "config/settings.h"
#include "driver/effect_registry.h"
#include "foundation/frame_list.h"
#include "foundation/global_block.h"
#include "imaging/frame_workers.h"
#include "imaging/packed_image.h"
#include "sound/wav_fixture.h"
#include "support/recording_host.h"
#include "ui/control_row.h"
#include "ui/effect_pages.h"
#include "ui/page_dialog.h"

#include "config/settings_snapshot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

// FNV-1a, 64 bits.
class Hash
{
public:
    void Add(const void *data, size_t size)
    {
        const uint8_t *bytes = static_cast<const uint8_t *>(data);
        // Each byte is XORed into the value, which is then multiplied by the 64-bit FNV prime;
        // unsigned overflow wraps modulo 2^64, so the product never traps. With size 0 the loop
        // does not run and the value is unchanged.
        for (size_t i = 0; i < size; i++)
            value_ = (value_ ^ bytes[i]) * 0x100000001B3ull;
    }
    // The number goes in as its four bytes in memory order, so every field hashed this way adds
    // exactly four bytes and the hashes rest on the machine's byte order.
    void Add(int32_t number) { Add(&number, sizeof number); }
    uint64_t value() const { return value_; }

private:
    // The FNV-1a offset basis; a Hash that has been given nothing returns this value.
    uint64_t value_ = 0xCBF29CE484222325ull;
};

// The frame's size, depth, colour table and pixels, then its delay and transparent index.
void AddFrame(Hash *hash, const FrameRecord &frame)
{
    // The guard locks the frame's global block for the rest of the function. If the lock yields
    // nothing, ASSERT_TRUE fails the test and returns from AddFrame only, so that frame adds
    // nothing to the hash.
    GlobalLockGuard<PackedImage> image(frame.image);
    ASSERT_TRUE(image);
    hash->Add(image->biWidth);
    hash->Add(image->biHeight);
    hash->Add(image->biBitCount);
    // The colour table starts right after the header's biSize bytes and takes four bytes per
    // entry. For example, 8 entries add 32 bytes here, and 0 entries add nothing.
    hash->Add(reinterpret_cast<const uint8_t *>(image.get()) + image->biSize,
              4 * ColourTableEntries(image->biBitCount));
    hash->Add(ImagePixels(image.get()), image->biSizeImage);
    hash->Add(frame.delay);
    hash->Add(frame.transparentIndex);
}

// One build to run: which effect, which settings over its built-in ones, and the hash its output
// must give.
struct Case {
    const char *name;
    int effect; // the effect list's index
    // Settings as the configuration file holds them, "Key=Value"; "{wav}" stands for a
    // one-second swelling sound the test writes.
    std::vector<const char *> settings;
    // The recorded hash this build must reproduce exactly.
    uint64_t hash;
};

// Every effect from its built-in settings (the sound effects over the sample sound), then
// the settings the effects' own tests build with: other channels, sizes, options off.
const Case kCases[] = {
    {"Alien Overflight", 0, {}, 0x6DE35BCDB2E11013ULL},
    {"Altimeter", 1, {}, 0x4657C47B086C2CB1ULL},
    {"Audio Spectrum", 2, {}, 0x9BCC04E3D1C18722ULL},
    {"Analog VU Meter (rectangular)", 3, {}, 0x46D01B731E435B17ULL},
    {"Analog VU Meter (round)", 4, {}, 0x6E6F4842F0A2179CULL},
    {"Bar Graph", 5, {}, 0x4AA79AFE1DB56224ULL},
    {"Bubble Chamber", 6, {}, 0x0C451132486FE779ULL},
    {"Countdown", 7, {}, 0x0A6D58879198AC67ULL},
    {"Digital VU Meter (horizontal)", 8, {}, 0x27F97926E2368FB7ULL},
    {"Digital VU Meter (vertical)", 9, {}, 0x790F36FDF1A140BBULL},
    {"Extraterrestrial Data Pad", 10, {}, 0x1F87A47E6EBF3A73ULL},
    {"Jacob's Ladder", 11, {}, 0x3B156445924F44ABULL},
    {"Lissajous Figure", 12, {}, 0x75ECBEBF4CC62D42ULL},
    {"Magic Eye", 13, {}, 0x3C49F2210BCDEEB7ULL},
    {"Plasma Arc", 14, {}, 0x7B81A8DDA52037A9ULL},
    {"Radar", 15, {}, 0xC995EB8FFFD1F86AULL},
    {"Tachometer", 16, {}, 0x2BB2B67B0737EE0AULL},
    {"Sound Map", 17, {}, 0xD42D57B00C989821ULL},
    {"Sound Scan", 18, {}, 0x0477850371D8C139ULL},
    {"Stopwatch", 19, {}, 0x8B155DB63378A72CULL},

    {"overflight small, scale, circular",
     0,
     {"MainPlasmaSize=64", "MainPlasmaFrames=32", "MainPlasmaUseScale=1", "MainPlasmaCircular=1",
      "MainPlasmaUseBezel=0", "MainPlasmaTerrain=9"},
     0x6D873FFBA4D9622FULL},
    {"altimeter 8 frames, no padding",
     1,
     {"MainAltimeterFrames=8", "MainAltimeterUsePadding=0"},
     0xAA4D10C86EF99B1AULL},
    {"spectrum, swelling sound, mono, retro",
     2,
     {"MainSpectrumSound={wav}", "MainSpectrumFrames=5", "MainDelay=7", "MainSpectrumMatchTime=0",
      "MainSpectrumChannels=1", "MainSpectrumRetro=1", "MainSpectrumEtched=0"},
     0xFEE75BA0504194DAULL},
    {"rectangular meter, swelling sound, left, unpadded",
     3,
     {"MainVUAnalogSquareSound={wav}", "MainVUAnalogSquareFrames=5", "MainDelay=7",
      "MainVUAnalogSquareMatchTime=0", "MainVUAnalogSquareChannels=2",
      "MainVUAnalogSquareUsePadding=0"},
     0x5AA4C9FC87228577ULL},
    {"round meter, swelling sound, right, match time",
     4,
     {"MainVUAnalogRoundSound={wav}", "MainVUAnalogRoundFrames=4", "MainVUAnalogRoundChannels=3",
      "MainVUAnalogRoundSize=64"},
     0x7F1F8F855E3AB1CDULL},
    {"round meter, swelling sound, mono, unpadded",
     4,
     {"MainVUAnalogRoundSound={wav}", "MainVUAnalogRoundFrames=5", "MainDelay=7",
      "MainVUAnalogRoundMatchTime=0", "MainVUAnalogRoundChannels=1",
      "MainVUAnalogRoundUsePadding=0"},
     0x53DB0256E89B97F8ULL},
    {"bar graph, wave, round corners, no border",
     5,
     {"MainBarGraphType=8", "MainBarGraphFrames=8", "MainBarGraphRoundCorners=1",
      "MainBarGraphUseBorder=0"},
     0xC4982431EC6BB17CULL},
    {"bar graph, faded blocks, unpadded",
     5,
     {"MainBarGraphType=7", "MainBarGraphFrames=8", "MainBarGraphUsePadding=0"},
     0xEDEDC0374C6ADC0FULL},
    {"bar graph, spring 2D",
     5,
     {"MainBarGraphType=11", "MainBarGraphFrames=8"},
     0x693265FF4A8638DCULL},
    {"bubbles plain, straight up",
     6,
     {"MainBubbleUseBevel=0", "MainBubbleUseRoundCorners=0", "MainBubbleDrift=0",
      "MainBubbleFrames=64"},
     0x5ED09248A5180B57ULL},
    {"bubbles deep bevel, dense",
     6,
     {"MainBubbleBevelFactor=255", "MainBubbleDensity=40", "MainBubbleSize=24",
      "MainBubbleFrames=64"},
     0x581FD83A5D64891CULL},
    {"countdown plain, no hundredths",
     7,
     {"MainCountdownSeconds=3", "MainCountdownIncludeHundredths=0", "MainCountdownUseBezel=0",
      "MainCountdownUsePadding=0"},
     0x38321570D8A92400ULL},
    {"countdown over a minute, no antialias",
     7,
     {"MainCountdownMinutes=1", "MainCountdownSeconds=2", "MainAntialias=0",
      "MainCountdownSize=64"},
     0xD00FC3F19C915792ULL},
    {"horizontal meter, swelling sound, stereo",
     8,
     {"MainVUDigHorzSound={wav}", "MainVUDigHorzFrames=5", "MainDelay=7",
      "MainVUDigHorzMatchTime=0"},
     0x665C7D3FE4945F9EULL},
    {"horizontal meter, right, incandescent, no labels",
     8,
     {"MainVUDigHorzSound={wav}", "MainVUDigHorzFrames=4", "MainVUDigHorzChannels=3",
      "MainVUDigHorzIncandescent=1", "MainVUDigHorzLabels=0", "MainVUDigHorzShowDarkLED=0"},
     0x9B555E5EF513D932ULL},
    {"vertical meter, swelling sound, left, no antialias",
     9,
     {"MainVUDigVertSound={wav}", "MainVUDigVertFrames=5", "MainDelay=7",
      "MainVUDigVertMatchTime=0", "MainVUDigVertChannels=2", "MainAntialias=0",
      "MainVUDigVertScale=0"},
     0x205A2703725C62CAULL},
    {"vertical meter, mono, retro, not etched",
     9,
     {"MainVUDigVertSound={wav}", "MainVUDigVertFrames=4", "MainVUDigVertChannels=1",
      "MainVUDigVertRetro=1", "MainVUDigVertEtched=0"},
     0x530CC9D389B70F78ULL},
    {"data pad small, simple, shadow",
     10,
     {"MainDatapadSize=64", "MainDatapadSimple=1", "MainDatapadUseShadow=1", "MainDelay=9"},
     0xAD6C6FB8FB6359C2ULL},
    {"data pad, shadow, no status",
     10,
     {"MainDatapadUseShadow=1", "MainDatapadUseStatus=0", "MainDatapadShadowOffset=10"},
     0xD9198902C93AFDD6ULL},
    {"ladder steady, no antialias",
     11,
     {"MainLadderFrames=9", "MainLadderDisturbance=0", "MainLadderComplexity=4", "MainAntialias=0"},
     0xEDB56F23FFFD0A9BULL},
    {"ladder energetic",
     11,
     {"MainLadderFrames=8", "MainLadderEnergy=12", "MainLadderSize=64"},
     0xA4B2694C3D9B371EULL},
    {"lissajous coarse, y phase, no glow",
     12,
     {"MainLissajousIncrement=0", "MainLissajousPhaseY=1", "MainLissajousGlow=0",
      "MainLissajousHorz=2", "MainLissajousVert=5"},
     0xD2C6670AA980C61FULL},
    {"lissajous glow, no bezel, no scale",
     12,
     {"MainLissajousIncrement=1", "MainLissajousUseBezel=0", "MainLissajousUseScale=0",
      "MainLissajousGlow=40", "MainLissajousTraceSize=5", "MainLissajousPadsize=0"},
     0xEB1B024D754EC6A8ULL},
    {"magic eye mono, swelling sound",
     13,
     {"MainMagicEyeSound={wav}", "MainMagicEyeFrames=5", "MainDelay=7", "MainMagicEyeMatchTime=0",
      "MainMagicEyeChannels=1"},
     0x49EC916C2EBF19F8ULL},
    {"magic eye stereo unpadded, small",
     13,
     {"MainMagicEyeSound={wav}", "MainMagicEyeFrames=6", "MainMagicEyeUsePadding=0",
      "MainMagicEyeSize=64"},
     0x5F046157E73BE73DULL},
    {"magic eye stereo touching",
     13,
     {"MainMagicEyeSound={wav}", "MainMagicEyeFrames=4", "MainMagicEyePadding=0"},
     0x2EAE975BE961EE41ULL},
    {"magic eye left, then right",
     13,
     {"MainMagicEyeFrames=8", "MainMagicEyeChannels=2", "MainMagicEyeUsePadding=0"},
     0xED2B1160DA96B02AULL},
    {"magic eye right, large",
     13,
     {"MainMagicEyeFrames=8", "MainMagicEyeChannels=3", "MainMagicEyeSize=144"},
     0x956D5482823B5165ULL},
    {"plasma arc without tube, steady",
     14,
     {"MainArclightFrames=8", "MainArclightShowTube=0", "MainArclightDisturbance=0"},
     0x2D62590DBD8C5458ULL},
    {"plasma arc without afterimage, complex",
     14,
     {"MainArclightFrames=9", "MainArclightAfterImage=0", "MainArclightComplexity=4",
      "MainArclightEnergy=12"},
     0x4854D49DAE671BE0ULL},
    {"radar quiet, wide step",
     15,
     {"MainRadarShowMarkers=0", "MainRadarPingMarkers=0", "MainRadarIncrement=45",
      "MainRadarAngle=90"},
     0x2B88FC3045F24F63ULL},
    {"tachometer other curve",
     16,
     {"MainTachDataPointList=0,900;50,100;100,500", "MainDelay=9", "MainTachPadding=0"},
     0x51FD04841FA63B7CULL},
    {"sound map, swelling sound, mono, glow",
     17,
     {"MainSonicSound={wav}", "MainSonicFrames=5", "MainDelay=7", "MainSonicMatchTime=0",
      "MainSonicChannels=1", "MainSonicGlow=5", "MainSonicWidth=40"},
     0x01311FB99E3658BBULL},
    {"sound map, left, no bezel, no scale",
     17,
     {"MainSonicFrames=8", "MainSonicChannels=2", "MainSonicUseBezel=0", "MainSonicUseScale=0"},
     0xAE6AF1002F2E8DD4ULL},
    {"sound scan, swelling sound, glow, bezel, scale",
     18,
     {"MainVoiceSound={wav}", "MainVoiceGlow=3", "MainVoiceUseBezel=1", "MainVoiceUseScale=1",
      "MainVoiceWidth=60", "MainVoiceStepSize=3"},
     0x09ADD4DD4238EA22ULL},
    {"sound scan, right, no fade, no pause",
     18,
     {"MainVoiceChannels=3", "MainVoiceFade=0", "MainVoicePause=0", "MainVoiceStepSize=16"},
     0x89B259A57AB099B5ULL},
    {"stopwatch stepped, unpadded",
     19,
     {"MainStopwatchRealTime=0", "MainStopwatchFrames=12", "MainStopwatchUsePadding=0"},
     0x292E10095DA2C9F3ULL},
    {"stopwatch small, no antialias",
     19,
     {"MainStopwatchFrames=10", "MainStopwatchSize=64", "MainAntialias=0"},
     0x483FEF7587FF3AC8ULL},
};

// Writes one "Key=Value" line into the settings table the build reads, putting the sample sound's
// path in place of the "{wav}" placeholder.
void ApplySetting(const std::string &line, const std::string &wav)
{
    // The split is at the first '=', so any later '=' stays in the value. For example,
    // "MainTachDataPointList=0,900;50,100;100,500" gives the whole list as the value.
    const size_t equals = line.find('=');
    const std::string key = line.substr(0, equals);
    std::string value = line.substr(equals + 1);
    // Only a value that is exactly "{wav}" is replaced; the placeholder inside a longer value is
    // left as it is.
    if (value == "{wav}")
        value = wav;
    // A linear search by exact key, in which the first matching entry takes the value. Text
    // settings are copied as strings. Any other kind is read with atoi, so "MainDelay=7" stores 7
    // and a non-numeric value stores 0.
    for (size_t i = 0; i < kSettingsCount; i++) {
        const SettingEntry &entry = kSettingsTable[i];
        if (key != entry.key)
            continue;
        if (entry.kind == SettingKind::Text)
            StoreSettingText(static_cast<char *>(entry.value), value.c_str());
        else
            *static_cast<int32_t *>(entry.value) = std::atoi(value.c_str());
        return;
    }
    // FAIL records a fatal failure and returns from this helper only. The build then goes on
    // without the unknown setting, and the case is reported as failed.
    FAIL() << "no setting " << key;
}

class FrameHashes : public ::testing::Test
{
protected:
    // The sample files lie beside the test programs, where the pages' "default.wav",
    // "default.txt" and "default.jpg" find them.
    static void SetUpTestSuite()
    {
        // The previous folder is kept so TearDownTestSuite can put it back for the rest of the
        // test program.
        GetCurrentDirectoryA(MAX_PATH, previousFolder_);
        char program[MAX_PATH];
        GetModuleFileNameA(nullptr, program, MAX_PATH);
        *std::strrchr(program, '\\') = '\0';
        SetCurrentDirectoryA(program);
        // The dialog is made once for the whole suite, and only after the folder change, so each
        // case reuses the same controls.
        dialog_ = std::make_unique<PageDialog>();
    }
    static void TearDownTestSuite()
    {
        // The dialog is released before the folder is restored, the reverse of the order in which
        // they were set up.
        dialog_.reset();
        SetCurrentDirectoryA(previousFolder_);
    }

    // The build's frames, delays and progress reports as one hash, from the settings given
    // over the built-in ones.
    static uint64_t BuildHash(const Case &c, const std::string &wav)
    {
        // The snapshot captures the built-in settings before any case's settings are applied.
        // Restoring it at the end keeps one case's settings from leaking into the next, so the
        // order of kCases does not change any hash.
        const SettingsSnapshot defaults;
        for (const char *line : c.settings)
            ApplySetting(line, wav);
        // The effect is handed the dialog, so its controls are filled from the settings just
        // applied before the build starts.
        WriteValues(dialog_->get(), kControlTable, kControlRowCount);
        // The host records each progress report as a pair, and those pairs are hashed after the
        // frames.
        RecordingHost host;
        FrameList list = {};
        EffectContext context = {};
        context.dialog = dialog_->get();
        context.frames = &list;
        context.host = &host.record;
        Hash hash;
        // The return value is hashed as well as checked, so a build that returns something other
        // than 1 can never match a recorded hash.
        const int built = kEffects[c.effect].build(&context);
        EXPECT_EQ(1, built) << c.name;
        EXPECT_GT(list.count, 0) << c.name;
        // The hash takes the result, the frame count, each frame in list order, and then the
        // progress reports in the order they came. A change in any of them, including one extra or
        // missing report, changes the hash.
        hash.Add(built);
        hash.Add(list.count);
        for (int i = 0; i < list.count; i++) {
            FrameRecord frame = {};
            // Frames are fetched by index from 0 to count - 1, so a reordered list gives a
            // different hash.
            EXPECT_EQ(1, GetFrame(&frame, &list, i));
            AddFrame(&hash, frame);
        }
        for (const std::pair<int, int> &report : host.progress) {
            hash.Add(report.first);
            hash.Add(report.second);
        }
        // The frames are freed before the settings are restored, and the controls are then
        // rewritten from the restored settings. The next case therefore starts from the built-in
        // values in both places.
        FreeFrameList(&list);
        defaults.Restore();
        WriteValues(dialog_->get(), kControlTable, kControlRowCount);
        return hash.value();
    }

    static std::unique_ptr<PageDialog> dialog_;
    static char previousFolder_[MAX_PATH];
};
// Definitions of the static members that the suite's setup and teardown share.
std::unique_ptr<PageDialog> FrameHashes::dialog_;
char FrameHashes::previousFolder_[MAX_PATH];

// On two threads, as on this machine's two cores.
TEST_F(FrameHashes, EveryBuildDrawsTheBytesItAlwaysDrew)
{
    // The sample sound exists as a file for as long as this object lives, which covers every case
    // that names "{wav}".
    const TempWav swelling(SwellingSound(8000, 3));
    // Two workers are used here; the recorded hashes are all compared against builds drawn on two
    // workers.
    SetFrameWorkerCount(2);
    // An EXPECT does not stop the loop, so every case runs and each mismatch is reported under its
    // case's name.
    for (const Case &c : kCases)
        EXPECT_EQ(c.hash, BuildHash(c, swelling.path())) << c.name;
    // The worker count is reset to 0 so later tests do not inherit the two-worker setting; this
    // line is reached even when hashes differ.
    SetFrameWorkerCount(0);
}

// Frames are drawn on as many threads as the machine has; on one or five they are the same as
// on two. The first case of each effect after its defaults is small enough to build twice
// more.
TEST_F(FrameHashes, OneOrFiveThreadsDrawTheFramesOfTwo)
{
    const TempWav swelling(SwellingSound(8000, 3));
    // Marks, by effect index, which effects have already had a case built on other thread counts.
    bool tried[kEffectCount] = {};
    for (const Case &c : kCases) {
        // The first kEffectCount entries, the defaults, are skipped by their address in the array.
        // After that, only the first later case of each effect runs. For example, of the five
        // Magic Eye cases only "magic eye mono, swelling sound" is built here.
        if (&c < kCases + kEffectCount || tried[c.effect])
            continue;
        tried[c.effect] = true;
        // Each chosen case is built on one and then five workers, and each result must equal the
        // hash recorded for two.
        for (int threads : {1, 5}) {
            SetFrameWorkerCount(threads);
            EXPECT_EQ(c.hash, BuildHash(c, swelling.path())) << c.name << ", " << threads;
        }
    }
    // The worker count is reset to 0 so the last count tried, five, is not left for later tests.
    SetFrameWorkerCount(0);
}

} // namespace
