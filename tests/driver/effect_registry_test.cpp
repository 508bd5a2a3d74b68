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
