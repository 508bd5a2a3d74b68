#include "driver/effect_registry.h"
#include "resources/page_ids.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(EffectRegistry, ListsTheTwentyEffectsWithEveryHandler)
{
    EXPECT_STREQ("Alien Overflight", kEffects[0].name);
    EXPECT_STREQ("Extraterrestrial Data Pad", kEffects[10].name);
    EXPECT_STREQ("Stopwatch", kEffects[19].name);
    for (const EffectDescriptor &effect : kEffects) {
        EXPECT_TRUE(effect.preview && effect.build && effect.background) << effect.name;
        EXPECT_NE(0u, effect.pageControls[0]) << effect.name;
        EXPECT_EQ(0u, effect.zero) << effect.name;
    }
    EXPECT_EQ(0, ClampEffectIndex(-1));
    EXPECT_EQ(19, ClampEffectIndex(20));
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
