/*
 * Checks the static control table that the settings dialog is built from. The first 11 rows bind
 * the dialog's own controls. The remaining 471 are hidden page rows created at start, each with a
 * unique id in the page range. Every number row carries a three-field spin specification. Each
 * effect's zero-terminated page list must name real rows, with each spin box right after its
 * field, and every page row must belong to exactly one effect. Bound variables must be setting
 * variables or one of six unsaved ones, and sample rows fix position, caption, default and window
 * procedure.
 */
#include "config/setting_entry.h"
#include "config/settings.h"
#include "driver/effect_registry.h"
#include "resources/page_ids.h"
#include "resources/resource_ids.h"
#include "ui/control_row.h"
#include "ui/page_values.h"
#include "ui/sound_file_control.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>

namespace
{

// Linear search that returns the first row with the id, or nullptr when no row has it.
const ControlRow *FindRow(uint32_t id)
{
    for (size_t i = 0; i < kControlRowCount; i++)
        if (kControlTable[i].id == id)
            return &kControlTable[i];
    return nullptr;
}

TEST(ControlTable, BindsTheDialogsOwnControlsFirstThenCreatesEveryPageRow)
{
    // An assert, so the index-based checks below never run against a table of another length.
    ASSERT_EQ(482u, kControlRowCount);
    const uint32_t dialogIds[] = {IDC_EFFECT_LIST,    IDC_PALETTE_LIST,    IDC_DELAY,
                                  IDC_CUSTOM_PALETTE, IDC_ADD_COMMENT,     IDC_TRUE_COLOUR,
                                  IDC_DITHER,         IDC_MASK_BACKGROUND, IDC_ANTIALIAS,
                                  IDC_SUPERCOMPRESS,  IDC_TRANSPARENT};
    for (size_t i = 0; i < kControlRowCount; i++) {
        const ControlRow &row = kControlTable[i];
        // Rows 0 to 10 must match dialogIds in order and must not be created at start, since those
        // controls come from the dialog itself.
        if (i < 11) {
            EXPECT_EQ(dialogIds[i], row.id);
            EXPECT_EQ(0, row.createFlags & kCreateAtStart) << row.id;
            continue;
        }
        EXPECT_TRUE(row.id >= kFirstPageId && row.id <= kLastPageId) << row.id;
        // The two low bits of createFlags must hold exactly these two flags, no more and no fewer.
        EXPECT_EQ(kCreateAtStart | kCreatePageRow, row.createFlags & 3) << row.id;
        EXPECT_EQ(0u, row.style & WS_VISIBLE) << row.id;
        // Each page row is compared only with the page rows before it, so a duplicate id is
        // reported once, at its later row.
        for (size_t j = 11; j < i; j++)
            EXPECT_NE(row.id, kControlTable[j].id) << "row " << i;
    }
}

TEST(ControlTable, EverySpinSpecificationParsesIntoOrderedBounds)
{
    int numbers = 0;
    // Starts at 11 to skip the dialog's own rows.
    for (size_t i = 11; i < kControlRowCount; i++) {
        const ControlRow &row = kControlTable[i];
        if (row.kind != kKindNumber)
            continue;
        numbers++;
        ASSERT_NE(nullptr, row.text) << row.id;
        const SpinSpecification spec = ParseSpinSpecification(row.text);
        // For "64,32760,128" the three fields give the range 64 to 32760, the same range the spin
        // box reports in the effect pages test, so min must be below max.
        EXPECT_EQ(3, spec.fields) << row.id;
        EXPECT_LT(spec.min, spec.max) << row.id;
    }
    EXPECT_EQ(99, numbers); // 471 page rows and 99 spin boxes: 570 windows
}

TEST(ControlTable, EveryPageListNamesItsRowsAndEveryRowBelongsToOnePage)
{
    std::map<uint32_t, int> pageOf;
    for (int effect = 0; effect < kEffectCount; effect++) {
        // Each list ends at a zero id; an id at or above kSpinIdOffset stands for the spin box of
        // the row at id minus kSpinIdOffset.
        for (const uint32_t *id = kEffects[effect].pageControls; *id; id++) {
            const bool spin = *id >= kSpinIdOffset;
            const ControlRow *row = FindRow(spin ? *id - kSpinIdOffset : *id);
            ASSERT_NE(nullptr, row) << kEffects[effect].name << " " << *id;
            if (spin) {
                EXPECT_EQ(kKindNumber, row->kind) << *id;
                // So a spin id must come straight after its own field's id in the same list.
                EXPECT_EQ(*id - kSpinIdOffset, id[-1]) << "a spin box follows its field";
            }
            const auto known = pageOf.find(*id);
            // An id may repeat within one effect's list but must not appear in the list of a
            // second effect.
            EXPECT_TRUE(known == pageOf.end() || known->second == effect) << *id;
            pageOf[*id] = effect;
        }
    }
    // With the check above, every page row id must appear in the list of exactly one effect.
    for (size_t i = 11; i < kControlRowCount; i++)
        EXPECT_EQ(1u, pageOf.count(kControlTable[i].id)) << kControlTable[i].id;
}

TEST(ControlTable, EveryBoundVariableIsASettingOrOneOfTheUnsavedOnes)
{
    // Rows are matched by address, so a row must point at the setting variable itself, not at a
    // copy holding the same value.
    std::set<const void *> stored;
    for (size_t i = 0; i < kSettingsCount; i++)
        stored.insert(kSettingsTable[i].value);
    const std::set<const void *> unsaved = {
        &settings::MainSpectrumTextColor,       &settings::MainVUDigHorzTextColor,
        &settings::MainVUDigVertTextColor,      &settings::MainCountdownBezelColor,
        &settings::MainVUAnalogSquareFullScale, &settings::MainVUAnalogRoundFullScale};
    for (size_t i = 0; i < kControlRowCount; i++) {
        const ControlRow &row = kControlTable[i];
        // Labels and the radar marker list are the only rows bound to no variable.
        if (row.kind == kKindLabel || row.id == kRadarMarkerList) {
            EXPECT_EQ(nullptr, row.value) << row.id;
            continue;
        }
        ASSERT_NE(nullptr, row.value) << row.id;
        EXPECT_TRUE(stored.count(row.value) || unsaved.count(row.value)) << row.id;
    }
}

// One or two controls of every page, with the look and default the page gives them.
TEST(ControlTable, SampleRowsOfEveryPage)
{
    const struct {
        uint32_t id;
        uint32_t kind;
        int32_t x, y;
        const char *text; // spin specification or caption
        int32_t value;
    } rows[] = {
        // clang-format off
        {kOverflightSize,              kKindNumber, 476, 94,  "64,32760,128",     196},
        {kOverflightRedSlider,         kKindCustom, 364, 234, nullptr,            33292328},
        {kAltimeterPad,                kKindNumber, 476, 150, "1,256,16",         10},
        {kSpectrumLeds,                kKindNumber, 476, 290, "6,255,16",         48},
        {kSpectrumTextColour,          kKindCustom, 476, 122, nullptr,            16777215},
        {kRectangularVuFullScaleCheck, kKindCheck,  236, 354, "Full scale",       1},
        {kRoundVuSize,                 kKindNumber, 476, 94,  "48,256,128",       97},
        {kBarGraphRoundness,           kKindNumber, 476, 318, "1,100,50",         80},
        {kBubbleChamberBevelDepth,     kKindNumber, 476, 290, "1,255,255",        224},
        {kCountdownPadding,            kKindNumber, 476, 206, "0,256,16",         10},
        {kHorizontalVuEtchedCheck,     kKindCheck,  12,  370, "Etched",           1},
        {kVerticalVuBackgroundColour,  kKindCustom, 476, 94,  nullptr,            4144959},
        {kDataPadStatusColour,         kKindCustom, 476, 94,  nullptr,            16725453},
        {kLadderRandomSeed,            kKindNumber, 476, 262, "1000,32760,10632", 8162},
        {kLissajousIncrement,          kKindChoice, 476, 150, nullptr,            19},
        {kMagicEyePadding,             kKindNumber, 476, 178, "0,256,16",         10},
        {kPlasmaArcRandomSeed,         kKindNumber, 476, 346, "1000,32760,10632", 11259},
        {kRadarIncrement,              kKindChoice, 476, 150, nullptr,            22},
        {kTachometerFrames,            kKindNumber, 476, 66,  "2,32760,256",      64},
        {kSoundScanUseBezelCheck,      kKindCheck,  124, 354, "Use bezel",        0},
        {kStopwatchFrames,             kKindNumber, 476, 122, "2,32760,59",       60},
        {kBarGraphType,                kKindChoice, 476, 346, nullptr,            0},
        // clang-format on
    };
    for (const auto &expected : rows) {
        const ControlRow *row = FindRow(expected.id);
        ASSERT_NE(nullptr, row) << expected.id;
        EXPECT_EQ(expected.kind, row->kind) << expected.id;
        EXPECT_EQ(expected.x, row->x) << expected.id;
        EXPECT_EQ(expected.y, row->y) << expected.id;
        if (expected.text) {
            EXPECT_STREQ(expected.text, row->kind == kKindNumber ? row->text : row->caption)
                << expected.id;
        }
        // Every sample row's variable is read as a 32-bit integer, colours included.
        EXPECT_EQ(expected.value, *static_cast<int32_t *>(row->value)) << expected.id;
    }
    EXPECT_EQ(100, FindRow(kBarGraphType)->width);
    EXPECT_STREQ("Altitude:", FindRow(kAltimeterAltitudePointsLabel)->caption);
    // The altitude label sits 16 pixels above y 222.
    EXPECT_EQ(222 - 16, FindRow(kAltimeterAltitudePointsLabel)->y);
    // A curve value is text, not an integer: position,reading pairs joined by semicolons.
    EXPECT_STREQ("0,140;14,200;20,680;39,870;44,220;67,310;80,570;92,680;100,140",
                 static_cast<char *>(FindRow(kTachometerRpmPoints)->value));
    EXPECT_STREQ("default.wav", static_cast<char *>(FindRow(kSoundScanSound)->value));
}

// The control of every "Sound:" label is the sound file control; the text and image file
// controls are not.
TEST(ControlTable, EverySoundRowCarriesTheSoundControl)
{
    const std::pair<uint32_t, uint32_t> sounds[] = {{kVerticalVuSound, kVerticalVuSoundLabel},
                                                    {kHorizontalVuSound, kHorizontalVuSoundLabel},
                                                    {kRectangularVuSound, kRectangularVuSoundLabel},
                                                    {kRoundVuSound, kRoundVuSoundLabel},
                                                    {kMagicEyeSound, kMagicEyeSoundLabel},
                                                    {kSoundMapSound, kSoundMapSoundLabel},
                                                    {kSoundScanSound, kSoundScanSoundLabel},
                                                    {kSpectrumSound, kSpectrumSoundLabel}};
    for (const auto &[sound, label] : sounds) {
        // The check compares window procedure pointers, so each sound row must be created with
        // SoundFileControlProc itself.
        EXPECT_EQ(SoundFileControlProc, FindRow(sound)->windowProc) << sound;
        EXPECT_STREQ("Sound:", FindRow(label)->caption) << sound;
    }
    // The text and image file rows must use some other procedure.
    const uint32_t otherFiles[] = {kDataPadTextFile, kBarGraphImageFile};
    for (uint32_t id : otherFiles)
        EXPECT_NE(SoundFileControlProc, FindRow(id)->windowProc) << id;
}

} // namespace
