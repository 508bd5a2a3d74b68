/*
 * Drives one build: it reads the output options, settles their conflicts, has the chosen effect
 * render frames, reduces their colours and hands them to the host as a new document. Build owns
 * the frame list and palette for one run and sends status and progress to the host through Call;
 * the colour stages reach these as its ColourWorkProgress. Run keeps a fixed order: options,
 * palette defaults, effect build, colour reduction, then HandToHost. Each failure shows a message
 * and returns 0.
 */
#include "driver/build_animation.h"

#include "config/settings.h"
#include "foundation/effect_context.h"
#include "foundation/frame_list.h"
#include "foundation/gdi_guards.h"
#include "foundation/global_block.h"
#include "foundation/plugin_messages.h"
#include "imaging/fixed_palettes.h"
#include "imaging/frame_set_colours.h"
#include "resources/resource_ids.h"

#include <cstring>

namespace
{

// Sent to the host as the document's comment when the comment setting is on; lines end in carriage
// return and line feed.
const char kCommentBlock[] =
    "CREATED BY...\r\n"
    "\r\n"
    "This animation was created by Quintrel' Animora Professional or Framolt and the Zentrix "
    "#1 plugin.\r\n"
    "\r\n"
    "See\r\n"
    "\r\n"
    "    https://www.quintrel.example/zentrix\r\n"
    "\r\n"
    "for more information.";

const char kTaskError[] = "Error creating new task.";
const char kAddImageError[] = "There has been an error adding an image to the current file object.";


// Everything one build works on; the frames are freed with it.
class Build : private ColourWorkProgress
{
public:
    // The host record is only borrowed: nothing here frees it.
    Build(HWND dialog, const HostRecord *host) : dialog_(dialog), host_(host) {}
    // Frees the frames on every return path of Run, failures included.
    ~Build() { FreeFrameList(&frames_); }

    int Run(int test, const EffectDescriptor &effect, BuildOptions options);

private:
    int Call(int operation, int value, void *data, void *task = nullptr) const
    {
        // Without a host or service every request yields 0, which callers read as a refusal.
        return host_ && host_->service ? host_->service(task, operation, value, data) : 0;
    }
    void Status(const char *text) override { Call(HOST_SET_STATUS, 0, const_cast<char *>(text)); }
    void Progress(int position, int total) override
    {
        Call(HOST_PROGRESS, position, reinterpret_cast<void *>(static_cast<intptr_t>(total)));
    }
    int Fail(const char *text) const
    {
        // Always 0, so a failure path can return this call directly.
        ShowMessage(dialog_, text);
        return 0;
    }
    int MemoryError() const { return Fail(LoadPluginString(IDS_MEMORY_ERROR)); }

    bool ReduceColours();
    int HandToHost(int test);

    HWND dialog_;
    const HostRecord *host_;
    BuildOptions options_ = {};
    FrameSetOptions colourOptions_ = {};
    FrameSetPalette palette_ = {};
    FrameList frames_ = {};
};

// Applies the option rules in their order of precedence.
void ResolveOptions(BuildOptions &o, const EffectDescriptor &effect, HWND dialog, int *background)
{
    // Example: true colour with mask and transparency ticked ends with all three off. A custom
    // palette with optimisation and transparency ticked keeps optimisation but loses mask and
    // transparency at the second rule.
    if (o.trueColour)
        o.supercompress = false;
    if (o.supercompress)
        o.mask = o.transparent = false;
    // background stays 0 when the effect has no query; -1 means no single background colour.
    if (effect.background) {
        *background = effect.background(dialog);
        if (*background == -1)
            o.mask = o.transparent = false;
    }
    if (o.transparent)
        o.mask = true;
    // Mask, transparency and frame optimisation each need a palette index no other colour
    // uses, which only the custom palette reserves: a fixed palette or true colour builds
    // without them rather than marking pixels with an index that is not there.
    if (o.trueColour || !o.optimisedPalette)
        o.mask = o.transparent = o.supercompress = false;
}

FrameSetOptions ColourOptions(const BuildOptions &o, int background)
{
    // Braced in FrameSetOptions' field order, so reordering either side moves options into the
    // wrong fields.
    return {o.trueColour, o.optimisedPalette, o.dither, o.supercompress,
            o.mask,       o.transparent,      o.fastRemap, background};
}

// The frames brought to one palette, unless they stay in true colour.
bool Build::ReduceColours()
{
    // Only the custom palette is built from the frames; otherwise the fixed palette loaded in Run
    // stays.
    if (!options_.trueColour && options_.optimisedPalette &&
        !MakeFramePalette(&frames_, colourOptions_, *this, &palette_))
        return false;
    Progress(0, 0);
    // Unchanged pixels are found before ReduceFrames maps the frames to the palette.
    if (options_.supercompress && !FindUnchangedPixels(&frames_, *this))
        return false;
    return ReduceFrames(&frames_, colourOptions_, *this, &palette_);
}

int Build::HandToHost(int test)
{
    Progress(0, 0);
    TaskRecord task = {};
    task.size = sizeof task;
    task.version = kRecordVersion;
    task.owner = dialog_;
    task.width = palette_.largestWidth;
    task.height = palette_.largestHeight;
    task.bits = palette_.bits;
    std::memcpy(task.palette, palette_.palette, sizeof task.palette);
    task.frameCount = frames_.count;
    if (options_.transparent)
        task.transparentIndex = palette_.maskIndex;
    // Creating the task passes no task pointer; every later call names this task.
    if (!Call(test ? HOST_NEW_TEST_TASK : HOST_NEW_TASK, 0, &task))
        return Fail(kTaskError);

    for (int i = 0; i < frames_.count; i++) {
        FrameRecord record;
        if (!GetFrame(&record, &frames_, i)) {
            // The host must not keep a document that lacks frames: abandon it.
            MemoryError();
            // Value 0 ends the task without keeping it; only the final call with 1 commits the
            // document.
            Call(HOST_END_TASK, 0, nullptr, &task);
            return 0;
        }
        ImageRecord image = {};
        image.size = sizeof image;
        image.version = kRecordVersion;
        image.image = record.image;
        image.transparent = options_.transparent ? 1 : 0;
        image.delay = record.delay;
        image.frameNumber = i;
        image.transparentIndex = record.transparentIndex;
        if (!Call(HOST_ADD_IMAGE, 0, &image, &task)) {
            Fail(kAddImageError);
            Call(HOST_END_TASK, 0, nullptr, &task);
            return 0;
        }
    }
    if (options_.comment)
        Call(HOST_ADD_COMMENT, 0, const_cast<char *>(kCommentBlock), &task);
    Call(HOST_END_TASK, 1, nullptr, &task);
    return 1;
}

int Build::Run(int test, const EffectDescriptor &effect, BuildOptions options)
{
    // Works on a copy, so the rules never alter the caller's options.
    options_ = options;
    int background = 0;
    ResolveOptions(options_, effect, dialog_, &background);
    colourOptions_ = ColourOptions(options_, background);
    // Defaults set before the fixed palette loads, which may change bits; index -1 means none is
    // reserved yet.
    palette_.bits = 8;
    palette_.maskIndex = palette_.optimisationIndex = -1;
    LoadFixedPalette(palette_.palette, &palette_.bits, options_.paletteChoice);
    palette_.colours = 256;

    Progress(0, 0);
    Status("Building");
    if (effect.build) {
        Status("Building");
        EffectContext context = {};
        context.dialog = dialog_;
        context.frames = &frames_;
        context.host = host_;
        TakeToldFailure(&context); // nothing told before this call counts
        const int built = effect.build(&context);
        // A handler that could not read its input has said so already.
        const bool told = TakeToldFailure(&context);
        // A failure the handler already reported returns 0 quietly; any other is shown as a memory
        // error.
        if (!built)
            return told ? 0 : MemoryError();
    }
    Progress(0, 0);
    Progress(0, 0);
    // An effect that produced no frames counts as a memory error.
    if (frames_.count == 0)
        return MemoryError();
    if (!ReduceColours())
        return MemoryError();
    return HandToHost(test);
}

bool Checked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) != 0;
}

bool CheckedWhenEnabled(HWND dialog, int id)
{
    // A disabled control reads as off even while checked, and only BST_CHECKED counts.
    return IsWindowEnabled(GetDlgItem(dialog, id)) && IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

} // namespace

BuildOptions ReadBuildOptions(HWND dialog)
{
    BuildOptions o = {};
    o.effect = ClampEffectIndex(
        static_cast<int>(SendDlgItemMessageA(dialog, IDC_EFFECT_LIST, CB_GETCURSEL, 0, 0)));
    o.mask = Checked(dialog, IDC_MASK_BACKGROUND);
    // Unlike Checked, only the fully checked state turns true colour on.
    o.trueColour = IsDlgButtonChecked(dialog, IDC_TRUE_COLOUR) == BST_CHECKED;
    o.optimisedPalette = Checked(dialog, IDC_CUSTOM_PALETTE);
    o.dither = Checked(dialog, IDC_DITHER);
    o.supercompress = CheckedWhenEnabled(dialog, IDC_SUPERCOMPRESS);
    o.transparent = CheckedWhenEnabled(dialog, IDC_TRANSPARENT);
    o.paletteChoice = settings::MainPalette;
    o.comment = settings::AddDescriptiveCommentBlock != 0;
    o.fastRemap = settings::FastRemap != 0;
    return o;
}

int RunBuild(HWND dialog, const HostRecord *host, int test, const EffectDescriptor &effect,
             BuildOptions options)
{
    WaitCursor cursor;
    return Build(dialog, host).Run(test, effect, options);
}

int BuildAnimation(HWND dialog, const HostRecord *host, const EffectDescriptor *effects, int test)
{
    const BuildOptions options = ReadBuildOptions(dialog);
    // effects needs an entry for every index ReadBuildOptions can return.
    return RunBuild(dialog, host, test, effects[options.effect], options);
}
