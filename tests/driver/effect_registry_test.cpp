#include "driver/effect_registry.h"
#include "foundation/global_block.h"
#include "imaging/packed_image.h"
#include "resources/page_ids.h"
#include "ui/page_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

TEST(EffectRegistry, ListsTheTwentyEffectsUnderNamesThatDiffer)
{
    EXPECT_STREQ("Alien Overflight", kEffects[0].name);
    EXPECT_STREQ("Extraterrestrial Data Pad", kEffects[10].name);
    EXPECT_STREQ("Stopwatch", kEffects[19].name);
    for (int i = 0; i < kEffectCount; i++) {
        // A host finds an effect by its name in the list, case ignored.
        for (int j = 0; j < i; j++)
            EXPECT_NE(0, lstrcmpiA(kEffects[i].name, kEffects[j].name)) << kEffects[i].name;
        EXPECT_NE(0u, kEffects[i].pageControls[0]) << kEffects[i].name;
        EXPECT_EQ(0u, kEffects[i].zero) << kEffects[i].name;
    }
    EXPECT_EQ(0, ClampEffectIndex(-1));
    EXPECT_EQ(19, ClampEffectIndex(20));
}

// Runs in the folder of this program, where the build puts the samples: the data pad reads
// its text, "default.txt", from the current folder, as a host running beside them does.
class BesideTheSamples
{
public:
    BesideTheSamples()
    {
        GetCurrentDirectoryA(MAX_PATH, before_);
        char folder[MAX_PATH];
        GetModuleFileNameA(nullptr, folder, MAX_PATH);
        *strrchr(folder, '\\') = 0;
        SetCurrentDirectoryA(folder);
    }
    ~BesideTheSamples() { SetCurrentDirectoryA(before_); }
    BesideTheSamples(const BesideTheSamples &) = delete;
    BesideTheSamples &operator=(const BesideTheSamples &) = delete;

private:
    char before_[MAX_PATH];
};

// Every preview on its page with the built-in settings makes an image with a size and answers
// 1, and adds no frame.
TEST(EffectRegistry, EveryPreviewMakesAnImageFromTheBuiltInSettings)
{
    BesideTheSamples samples;
    PageDialog dialog;
    for (const EffectDescriptor &effect : kEffects) {
        FrameList frames = {};
        EffectContext context = {};
        context.dialog = dialog.get();
        context.frames = &frames;
        context.previewWidth = 300;
        context.previewHeight = 200;
        const int answer = effect.preview(&context);
        GlobalBlock image(context.resultImage);
        int width = 0, height = 0;
        GetImageInfo(image.get(), &width, &height, nullptr, nullptr);
        EXPECT_EQ(1, answer) << effect.name;
        EXPECT_TRUE(image && width > 0 && height > 0) << effect.name;
        EXPECT_EQ(0, frames.count) << effect.name;
        EXPECT_EQ(nullptr, context.effectData) << effect.name;
    }
}

// The background queries read the live controls, not the stored settings: a page of every
// swatch and check box the twenty queries read, by the ids the pages give them, each swatch
// holding its own id × 1000 + 7 as its colour. A check box counts only when its state is
// exactly 1: the third state reads as clear.
TEST(EffectRegistry, EveryBackgroundFollowsItsPagesSwatchesAndCheckBoxes)
{
    HWND page = CreateWindowA("static", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    auto colour = [](int swatch) { return swatch * 1000 + 7; };
    const struct {
        int effect;
        int check;               // 0: the background follows no check box
        int whenChecked, whenClear; // swatch ids; 0 answers black, -1 no single background
    } rows[] = {
        {0, 0, 0, 0},        {1, 0, 525, 525},    {2, 0, 414, 414},     {3, 0, 178, 178},
        {4, 0, 194, 194},    {5, 566, 562, -1},   {6, 374, 351, 355},   {7, 0, 202, 202},
        {8, 0, 140, 140},    {9, 0, 106, 106},    {10, 0, -1, -1},      {11, 0, 470, 470},
        {12, 266, 260, 240}, {13, 0, 223, 223},   {14, 468, -1, 442},   {15, 0, 329, 329},
        {16, 0, 379, 379},   {17, 293, 287, 269}, {18, 321, 315, 299},  {19, 0, 490, 490},
    };
    for (const auto &row : rows)
        for (int swatch : {row.whenChecked, row.whenClear})
            if (swatch > 0 && !GetDlgItem(page, swatch))
                CreateWindowA("button", std::to_string(colour(swatch)).c_str(),
                              WS_CHILD | BS_OWNERDRAW, 0, 0, 10, 10, page,
                              reinterpret_cast<HMENU>(static_cast<UINT_PTR>(swatch)), nullptr,
                              nullptr);
    for (const auto &row : rows)
        if (row.check)
            CreateWindowA("button", "", WS_CHILD | BS_AUTO3STATE, 0, 0, 10, 10, page,
                          reinterpret_cast<HMENU>(static_cast<UINT_PTR>(row.check)), nullptr,
                          nullptr);
    auto answer = [&](int swatch) { return swatch > 0 ? colour(swatch) : swatch; };
    for (const auto &row : rows) {
        const EffectDescriptor &effect = kEffects[row.effect];
        const UINT states[] = {BST_CHECKED, BST_UNCHECKED, BST_INDETERMINATE};
        for (UINT state : states) {
            if (row.check)
                CheckDlgButton(page, row.check, state);
            EXPECT_EQ(answer(state == BST_CHECKED ? row.whenChecked : row.whenClear),
                      effect.background(page))
                << effect.name << ", check state " << state;
        }
    }
    DestroyWindow(page);
}

} // namespace
