// Times the preview of every effect as the main dialog's pane asks for it, at the page's
// initial settings, and the previews that take longest at settings within the pages' ranges:
// large LED meters and terrain maps. A preview is drawn whenever the pane repaints, so its
// time is how long the dialog stops answering after a change. Each figure is the best of a
// few rounds, in seconds.
#include "bench_clock.h"
#include "driver/effect_registry.h"
#include "imaging/packed_image.h"
#include "resources/page_ids.h"
#include "ui/page_dialog.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

constexpr int kRounds = 3;
// The pane's inner size in the main dialog at the dialog font of this system.
constexpr int kPaneWidth = 330, kPaneHeight = 285;

int __cdecl AcceptEverything(void *, int, int, void *)
{
    return 1;
}

struct Setting {
    UINT id;
    const char *text; // a number field's text, or "1" / "0" for a check box
    bool check;
};

Setting Field(UINT id, const char *text)
{
    return {id, text, false};
}

Setting Checked(UINT id)
{
    return {id, "1", true};
}

struct HeavyCase {
    const char *name;
    int effect;
    std::vector<Setting> settings;
};

const std::vector<HeavyCase> &HeavyCases()
{
    static const std::vector<HeavyCase> cases = {
        {"Digital VU Meter (vertical), 255 LEDs of 64 x 64",
         9,
         {Field(kVerticalVuLeds, "255"), Field(kVerticalVuLedWidth, "64"),
          Field(kVerticalVuLedDepth, "64")}},
        {"  the same, Incandescent",
         9,
         {Field(kVerticalVuLeds, "255"), Field(kVerticalVuLedWidth, "64"),
          Field(kVerticalVuLedDepth, "64"), Checked(kVerticalVuIncandescentCheck)}},
        {"Digital VU Meter (horizontal), 255 LEDs of 64 x 64",
         8,
         {Field(kHorizontalVuLeds, "255"), Field(kHorizontalVuLedWidth, "64"),
          Field(kHorizontalVuLedDepth, "64")}},
        {"Audio Spectrum, 255 LEDs of 16 x 16",
         2,
         {Field(kSpectrumLeds, "255"), Field(kSpectrumLedWidth, "16"),
          Field(kSpectrumLedDepth, "16")}},
        {"Alien Overflight, Terrain 32", 0, {Field(kOverflightTerrain, "32")}},
        {"Alien Overflight, Size 500, Terrain 16",
         0,
         {Field(kOverflightSize, "500"), Field(kOverflightTerrain, "16")}},
        {"Alien Overflight, Size 1000", 0, {Field(kOverflightSize, "1000")}},
    };
    return cases;
}

class Previewer
{
public:
    Previewer()
    {
        host_.size = sizeof host_;
        host_.version = kRecordVersion;
        host_.service = AcceptEverything;
        host_.flags = kHostFlagGifType | kHostFlagTrueColour;
    }

    // The best time of a few previews, and the size of the frame the last one made.
    double Best(int effect, SIZE *size)
    {
        double best = 1e9;
        for (int round = 0; round < kRounds; round++) {
            EffectContext context = {};
            context.dialog = dialog_.get();
            context.host = &host_;
            context.previewWidth = kPaneWidth;
            context.previewHeight = kPaneHeight;
            const double start = Now();
            kEffects[effect].preview(&context);
            best = std::min(best, Now() - start);
            *size = {};
            if (context.resultImage) {
                GetImageInfo(context.resultImage, reinterpret_cast<int *>(&size->cx),
                             reinterpret_cast<int *>(&size->cy), nullptr, nullptr);
                GlobalFree(context.resultImage);
            }
        }
        return best;
    }

    // Sets the case's values, returning what they replaced.
    std::vector<Setting> Apply(const std::vector<Setting> &settings, std::vector<std::string> *kept)
    {
        std::vector<Setting> undo;
        for (const Setting &s : settings) {
            char text[32] = "";
            if (s.check) {
                kept->push_back(IsDlgButtonChecked(dialog_.get(), s.id) ? "1" : "0");
                CheckDlgButton(dialog_.get(), s.id, s.text[0] == '1' ? BST_CHECKED : BST_UNCHECKED);
            } else {
                GetDlgItemTextA(dialog_.get(), s.id, text, sizeof text);
                kept->push_back(text);
                dialog_.SetText(s.id, s.text);
            }
        }
        for (size_t i = 0; i < settings.size(); i++)
            undo.push_back({settings[i].id, (*kept)[i].c_str(), settings[i].check});
        return undo;
    }

private:
    PageDialog dialog_;
    HostRecord host_ = {};
};

void Row(const char *name, double seconds, SIZE size)
{
    char frame[32];
    std::snprintf(frame, sizeof frame, "%ld x %ld", size.cx, size.cy);
    std::printf("| %-52s | %13s | %8.3f |\n", name, size.cx ? frame : "none", seconds);
}

} // namespace

int main()
{
    Previewer previewer;
    std::printf("Previews as the main dialog's pane asks for them (best of %d, seconds):\n",
                kRounds);
    std::printf("| %-52s | %13s | %8s |\n", "effect and settings", "frame", "preview");
    for (int i = 0; i < kEffectCount; i++) {
        SIZE size;
        const double seconds = previewer.Best(i, &size);
        Row(kEffects[i].name, seconds, size);
    }
    for (const HeavyCase &c : HeavyCases()) {
        std::vector<std::string> kept;
        const std::vector<Setting> undo = previewer.Apply(c.settings, &kept);
        SIZE size;
        const double seconds = previewer.Best(c.effect, &size);
        Row(c.name, seconds, size);
        std::vector<std::string> ignored;
        previewer.Apply(undo, &ignored);
    }
    return 0;
}
