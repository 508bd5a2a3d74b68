/*
 * Runs a subclassed button as the sound file control. Messages go through the kRoutes table to
 * their handlers, and any other message goes to the button class procedure. The flags and playback
 * live in a movable block attached on WM_CONTROL_INITIALISE and locked with GlobalLockGuard only
 * for each short access. A press sets a held flag under mouse capture, and the release clears the
 * held flags and passes them to FinishFileClick, after which the select and play commands arrive
 * through WM_COMMAND. MM_WOM_DONE clears the playing flag once FinishSoundPlayback reports the
 * end.
 */
#include "ui/sound_file_control.h"

#include "foundation/global_block.h"
#include "foundation/plugin_instance.h"
#include "foundation/plugin_messages.h"
#include "foundation/gdi_guards.h"
#include "resources/resource_ids.h"
#include "ui/control_row.h"
#include "ui/custom_control.h"
#include "ui/file_control.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{

typedef char SoundPath[kSoundPathLength + 1];

void ReadPath(HWND control, SoundPath path)
{
    // path is a pointer parameter here, so the size must come from the SoundPath type rather than
    // from the parameter.
    GetWindowTextA(control, path, sizeof(SoundPath));
}

uint32_t Flags(HWND control)
{
    // When the state cannot be locked, the answer is 0: nothing held and nothing playing.
    GlobalLockGuard<SoundControlState> state(ControlStateBlock(control));
    return state ? state->flags : 0;
}

// The glyphs of the play square, engraved: shadow lines on the upper left, highlight lines on
// the lower right.
const GlyphLine kPlayGlyph[] = {
    {COLOR_BTNSHADOW, 3, {{4, 14}, {4, 4}, {14, 9}}},
    {COLOR_BTNHIGHLIGHT, 2, {{15, 10}, {5, 15}}},
};
// The stop glyph is a square outline with the same engraved split of shadow and highlight.
const GlyphLine kStopGlyph[] = {
    {COLOR_BTNSHADOW, 3, {{4, 14}, {4, 4}, {14, 4}}},
    {COLOR_BTNHIGHLIGHT, 3, {{15, 5}, {15, 15}, {5, 15}}},
};

LRESULT Paint(HWND control, WPARAM, LPARAM)
{
    const uint32_t flags = Flags(control);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(control, &paint);
    RECT select, square;
    SplitFileControl(control, &select, &square);
    // DrawFilePart returns an offset that gives the pressed look; the caption and glyph are
    // shifted by it so they move with the part.
    const int selectOffset = DrawFilePart(dc, select, flags & kSoundSelectHeld);
    OffsetRect(&select, selectOffset, selectOffset);
    DrawSelectCaption(control, dc, select, flags & kSoundPlaying);
    const int squareOffset = DrawFilePart(dc, square, flags & kSoundPlayHeld);
    const bool playing = flags & kSoundPlaying;
    // 2 is the number of lines in each glyph table.
    DrawGlyph(dc, {square.left + squareOffset, square.top + squareOffset},
              playing ? kStopGlyph : kPlayGlyph, 2);
    EndPaint(control, &paint);
    return 0;
}

LRESULT Refresh(HWND control, WPARAM, LPARAM)
{
    InvalidateRect(control, nullptr, FALSE);
    // UpdateWindow paints at once rather than waiting for the next WM_PAINT.
    UpdateWindow(control);
    return 0;
}

LRESULT Initialise(HWND control, WPARAM, LPARAM)
{
    AttachControlState(control, sizeof(SoundControlState));
    InvalidateRect(control, nullptr, FALSE);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(g_pageFont), FALSE);
    return 0;
}

LRESULT Press(HWND control, WPARAM, LPARAM lParam)
{
    // Capture makes the button-up message arrive even when the mouse is released outside the
    // control; Release ignores an up without capture.
    SetCapture(control);
    {
        GlobalLockGuard<SoundControlState> state(ControlStateBlock(control));
        const uint32_t part = FilePartAt(control, lParam);
        // "Select" stays up while the sound plays.
        if (state && !(part == kSoundSelectHeld && (state->flags & kSoundPlaying)))
            state->flags |= part;
    }
    InvalidateRect(control, nullptr, FALSE);
    return 0;
}

LRESULT Release(HWND control, WPARAM, LPARAM)
{
    if (GetCapture() != control)
        return 0;
    uint32_t held = 0;
    {
        GlobalLockGuard<SoundControlState> state(ControlStateBlock(control));
        if (state) {
            // Both held bits are taken and cleared under one lock, so the next paint shows both
            // parts up.
            held = state->flags & (kSoundSelectHeld | kSoundPlayHeld);
            state->flags &= ~held;
        }
    }
    // Called after the lock has been released.
    FinishFileClick(control, held);
    return 0;
}

void SelectFile(HWND control)
{
    // Selecting does nothing while a sound plays, matching Press, which does not hold "Select"
    // then.
    if (Flags(control) & kSoundPlaying)
        return;
    SoundPath path, chosen;
    ReadPath(control, path);
    // The filter string holds description and pattern pairs, separated by nulls. The text changes
    // only when a file was chosen, but the control is redrawn either way.
    if (AskForFileToOpen(control, path, "WAV files\0*.WAV\0All files\0*.*\0", chosen))
        SetWindowTextA(control, chosen);
    Refresh(control, 0, 0);
}

void ShowSoundInformation(HWND control)
{
    SoundPath path;
    ReadPath(control, path);
    DWORD dataSize = 0;
    GlobalBlock image(ReadSoundImage(path, &dataSize));
    std::string text;
    {
        GlobalLockGuard<SoundFormat> format(image.get());
        if (format)
            text = SoundInformationText(path, *format.get(), dataSize);
    }
    // An image that cannot be read or locked leaves the text empty and is reported as a memory
    // error.
    if (text.empty()) {
        ShowMessage(GetParent(control), LoadPluginString(IDS_MEMORY_ERROR));
        return;
    }
    MessageBoxExA(GetParent(control), text.c_str(), " ", MB_OK,
                  MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
}

// Stops a playing sound, or reads the file and plays it; answers the complaint to show, if
// any, once the state is no longer locked.
const char *TogglePlayback(HWND control)
{
    GlobalLockGuard<SoundControlState> state(ControlStateBlock(control));
    if (!state)
        return nullptr;
    if (state->flags & kSoundPlaying) {
        // Stopping clears the playing flag under the same lock, so no done notice can find it set
        // afterwards.
        StopSoundPlayback(control, &state->playback);
        state->flags &= ~kSoundPlaying;
        return nullptr;
    }
    SoundPath path;
    ReadPath(control, path);
    GlobalBlock image(ReadSoundImage(path, nullptr));
    if (!image)
        return "This sound cannot be read.";
    if (!StartSoundPlayback(control, image.get(), &state->playback))
        return "This sound cannot be played.";
    // The flag is set only once playback has actually started.
    state->flags |= kSoundPlaying;
    return nullptr;
}

void Play(HWND control)
{
    // A negative GetKeyState means the high bit is set, that is, Shift is down.
    if (GetKeyState(VK_SHIFT) < 0) {
        ShowSoundInformation(control);
        return;
    }
    if (const char *complaint = TogglePlayback(control))
        ShowMessage(GetParent(control), complaint);
    // Redraws the square so it shows play or stop to match the new state.
    SendMessageA(control, WM_CONTROL_REFRESH, 0, 0);
}

LRESULT Command(HWND control, WPARAM wParam, LPARAM)
{
    if (wParam == kSoundSelectCommand)
        SelectFile(control);
    else if (wParam == kSoundPlayCommand)
        Play(control);
    return 0;
}

LRESULT PlaybackDone(HWND control, WPARAM, LPARAM)
{
    bool ended = false;
    {
        GlobalLockGuard<SoundControlState> state(ControlStateBlock(control));
        // The flag is cleared only when FinishSoundPlayback reports that playback ended.
        ended = state && FinishSoundPlayback(&state->playback);
        if (ended)
            state->flags &= ~kSoundPlaying;
    }
    if (ended)
        InvalidateRect(control, nullptr, FALSE);
    return 0;
}

// Painting covers the whole control.
LRESULT SkipErase(HWND, WPARAM, LPARAM)
{
    // A nonzero answer tells Windows the background is erased, so it is never cleared before
    // painting.
    return 1;
}

// A page rebuilt or a dialog closed never leaves a sound playing.
LRESULT Destroy(HWND control, WPARAM wParam, LPARAM lParam)
{
    {
        GlobalLockGuard<SoundControlState> state(ControlStateBlock(control));
        if (state)
            StopSoundPlayback(control, &state->playback);
    }
    FreeControlState(control);
    // State is freed first; the button class then still gets its own WM_DESTROY.
    return CallWindowProcA(ButtonClassProc(), control, WM_DESTROY, wParam, lParam);
}

typedef LRESULT (*MessageHandler)(HWND control, WPARAM wParam, LPARAM lParam);
struct MessageRoute {
    UINT message;
    MessageHandler handle;
};
// clang-format off
const MessageRoute kRoutes[] = {
    {WM_CONTROL_INITIALISE, Initialise},
    {WM_CONTROL_REFRESH,    Refresh},
    {WM_PAINT,              Paint},
    {WM_ERASEBKGND,         SkipErase},
    {WM_LBUTTONDOWN,        Press},
    {WM_LBUTTONDBLCLK,      Press}, // a quick second click presses again
    {WM_LBUTTONUP,          Release},
    {WM_COMMAND,            Command},
    {MM_WOM_DONE,           PlaybackDone},
    {WM_DESTROY,            Destroy},
};
// clang-format on

} // namespace

LRESULT CALLBACK SoundFileControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The first route whose message matches handles it, so a double-click goes to Press and never
    // to the button's default handling.
    for (const MessageRoute &route : kRoutes)
        if (route.message == message)
            return route.handle(control, wParam, lParam);
    return CallWindowProcA(ButtonClassProc(), control, message, wParam, lParam);
}

std::string SoundInformationText(const char *path, const SoundFormat &format, DWORD dataSize)
{
    // For example, 44100 samples per second times a block of 4 bytes is 176400 bytes per second,
    // so 1764000 data bytes play for 10 seconds.
    const double bytesPerSecond = static_cast<double>(format.samplesPerSecond) * format.blockAlign;
    // A header without a rate or a frame size gives no playing time rather than a division
    // by zero.
    const double seconds = bytesPerSecond > 0 ? dataSize / bytesPerSecond : 0;
    const unsigned minutes = static_cast<unsigned>(seconds / 60);
    const unsigned wholeSeconds = static_cast<unsigned>(seconds - minutes * 60.0);
    // For 75.5 seconds this gives 1 minute, 15 seconds and 50 hundredths, shown as "01:15.50".
    const unsigned hundredths = static_cast<unsigned>((seconds - std::floor(seconds)) * 100);
    char text[kSoundPathLength + 128];
    // 44100 Hz shows as "44.1 kHz" and 22050 Hz as "22.0 kHz". Any channel count other than 1 is
    // shown as Stereo, and snprintf cuts a text that exceeds the buffer.
    std::snprintf(text, sizeof(text),
                  "%s\n\nChannels: %s\nSample rate: %u.%1.1u kHz\nPlaying time: %.2u:%.2u.%.2u",
                  path, format.channels == 1 ? "Mono" : "Stereo",
                  static_cast<unsigned>(format.samplesPerSecond / 1000),
                  static_cast<unsigned>(format.samplesPerSecond % 1000 / 100), minutes,
                  wholeSeconds, hundredths);
    return text;
}
