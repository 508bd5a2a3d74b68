#include "driver/effect_registry.h"
#include "foundation/global_block.h"
#include "imaging/packed_image.h"
#include "resources/page_ids.h"
#include "ui/page_dialog.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(EffectRegistry, ListsTheTwentyEffectsFoundByTheirNames)
{
    EXPECT_STREQ("Alien Overflight", kEffects[0].name);
    EXPECT_STREQ("Extraterrestrial Data Pad", kEffects[10].name);
    EXPECT_STREQ("Stopwatch", kEffects[19].name);
    for (int i = 0; i < kEffectCount; i++) {
        EXPECT_EQ(i, EffectIndexByName(kEffects[i].name)) << "names must differ";
        EXPECT_NE(0u, kEffects[i].pageControls[0]) << kEffects[i].name;
        EXPECT_EQ(0u, kEffects[i].zero) << kEffects[i].name;
    }
    EXPECT_EQ(9, EffectIndexByName("digital vu meter (VERTICAL)"));
    EXPECT_EQ(-1, EffectIndexByName("Digital VU Meter"));
    EXPECT_EQ(0, ClampEffectIndex(-1));
    EXPECT_EQ(19, ClampEffectIndex(20));
}

// Every preview on its page with the built-in settings: an image that fits nothing in
// particular but has a size, answered with 1; or no image, answered with 0. No preview adds
// a frame.
TEST(EffectRegistry, PreviewsAnswerWhetherTheyMadeAnImage)
{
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
        EXPECT_EQ(answer == 1, image && width > 0 && height > 0) << effect.name;
        EXPECT_TRUE(answer == 0 || answer == 1) << effect.name;
        EXPECT_EQ(0, frames.count) << effect.name;
        EXPECT_EQ(nullptr, context.effectData) << effect.name;
    }
}

// The background queries read the live controls, not the stored settings.
TEST(EffectRegistry, BackgroundFollowsThePagesSwatchesAndCheckBoxes)
{
    HWND page = CreateWindowA("static", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    auto add = [page](int id, const char *className, const char *text, DWORD style) {
        CreateWindowA(className, text, WS_CHILD | style, 0, 0, 10, 10, page,
                      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    };
    add(kBubbleChamberPanelColour, "button", "1111", BS_OWNERDRAW);
    add(kBubbleChamberGlassColour, "button", "2222", BS_OWNERDRAW);
    add(kBubbleChamberRoundCornersCheck, "button", "", BS_AUTOCHECKBOX);
    add(kPlasmaArcBackgroundColour, "button", "3333", BS_OWNERDRAW);
    add(kPlasmaArcShowTubeCheck, "button", "", BS_AUTOCHECKBOX);
    add(kBarGraphRoundCornersCheck, "button", "", BS_AUTOCHECKBOX);
    add(kBarGraphPanelColour, "button", "4444", BS_OWNERDRAW);

    const struct {
        int effect;
        int check; // checked when nonzero
        int colour;
    } cases[] = {
        {0, 0, 0},   {10, 0, -1},   {6, 1, 1111}, {6, 0, 2222},
        {14, 1, -1}, {14, 0, 3333}, {5, 1, 4444}, {5, 0, -1},
    };
    int checks[kEffectCount] = {};
    checks[5] = kBarGraphRoundCornersCheck;
    checks[6] = kBubbleChamberRoundCornersCheck;
    checks[14] = kPlasmaArcShowTubeCheck;
    for (const auto &test : cases) {
        if (checks[test.effect])
            CheckDlgButton(page, checks[test.effect], test.check ? BST_CHECKED : BST_UNCHECKED);
        EXPECT_EQ(test.colour, kEffects[test.effect].background(page))
            << kEffects[test.effect].name << " " << test.check;
    }
    DestroyWindow(page);
}

} // namespace
