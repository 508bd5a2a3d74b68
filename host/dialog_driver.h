// Drives the plug-in's modal dialog the way a user would: once the dialog has built its
// pages (or, without pages, once it is shown and idle) it chooses the effect named on the
// command line in the dialog's effect list, takes the screenshot and presses the button;
// message boxes are logged and, while driven, answered with OK.
//
// The dialog runs inside PLUGINDoBuild on this thread, so the driver watches it through
// thread hooks and acts from the host window, which owns the dialog: the dialog's modal
// loop tells its owner when the queue has gone idle (WM_ENTERIDLE).
#pragma once

#include "host/command_line.h"
#include "host/service_log.h"

#include <windows.h>

#include <string>
#include <vector>

class DialogHandler;

// Posted to the host window once the dialog is ready.
constexpr UINT kDriveMessage = WM_APP + 1;

// What a survey of the dialog reads instead of pressing Build.
enum class Survey { None, Effects, Page };

struct SurveyedEffect {
    std::string name;
    std::string frameSize; // the preview's "W x H", empty when the effect drew no preview
};

// What the process holds at one moment of a soak.
struct ProcessCount {
    long gdiObjects = 0;
    long heapBlocks = 0;
};

struct SoakCounts {
    int tests = 0;      // Test presses made
    ProcessCount first; // after the first, which warms up what the plug-in and system keep
    ProcessCount last;  // after the last
};

// The GDI objects and process heap blocks of this process now.
ProcessCount CountProcess();

struct SurveyedControl {
    std::string label; // the label beside it, or a check box's own caption
    std::string kind;  // number, check, choice, text, colour, file
    std::string value;
    std::string range; // a number field's "min..max" from its spin box
};

class DialogDriver
{
public:
    // effect: a name to choose in the effect list (case ignored), or empty.
    DialogDriver(HWND hostWindow, PressButton press, const std::string &effect,
                 const std::string &screenshot, bool answerMessageBoxes, ServiceLog &log);
    ~DialogDriver();
    DialogDriver(const DialogDriver &) = delete;
    DialogDriver &operator=(const DialogDriver &) = delete;

    // --effect I: the dialog's list must hold that many effects, or nothing is pressed.
    void SetEffectIndex(int index) { effectIndex_ = index; }
    // Prints each message box's text on stderr too, as it is answered.
    void SetEchoMessages(bool echo) { echoMessages_ = echo; }
    // Reads the dialog instead of pressing its button, then cancels it; for Page, effect
    // names the page (a name or number in the effect list; empty: the selected one).
    void SetSurvey(Survey survey, const std::string &effect)
    {
        survey_ = survey;
        surveyEffect_ = effect;
    }

    // Presses Test that many times before the button to press, counting what the process
    // holds after the first and the last.
    void SetSoak(int tests) { soakTests_ = tests; }
    // Hands the ready dialog to the handler (the monkey) instead of pressing anything; the
    // handler answers message boxes from then on.
    void SetHandler(DialogHandler *handler) { handler_ = handler; }

    // Called by the host window.
    void OnIdle(HWND dialog);
    void Drive();

    // After the run: empty, or why the screenshot could not be saved.
    const std::string &Error() const { return error_; }
    // After the run: empty, or why the effect could not be chosen (a bad option: the dialog
    // was cancelled before anything was pressed).
    const std::string &EffectError() const { return effectError_; }
    // The texts of the message boxes shown, in order.
    const std::vector<std::string> &Messages() const { return messages_; }
    const std::vector<SurveyedEffect> &Effects() const { return effects_; }
    const std::vector<SurveyedControl> &Controls() const { return controls_; }
    const SoakCounts &Soak() const { return soak_; }

private:
    static LRESULT CALLBACK DialogStarted(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK MessageRetrieved(int code, WPARAM wParam, LPARAM lParam);
    void OnDialogStarted(HWND dialog);
    bool ChooseEffect();
    bool CheckEffectIndex();
    void SelectEffect(HWND list, size_t index);
    void SurveyEffects();
    bool SurveyPage();
    void Press(PressButton button);
    void RunSoak();

    HWND hostWindow_;
    PressButton press_;
    std::string effect_;
    std::string screenshot_;
    bool answerMessageBoxes_;
    ServiceLog &log_;
    HHOOK startHook_ = nullptr;
    HHOOK messageHook_ = nullptr;
    HWND dialog_ = nullptr;
    bool pagesBuilt_ = false;
    bool driven_ = false;
    std::string error_;
    std::string effectError_;
    int effectIndex_ = -1;
    bool echoMessages_ = false;
    Survey survey_ = Survey::None;
    std::string surveyEffect_;
    std::vector<std::string> messages_;
    std::vector<SurveyedEffect> effects_;
    std::vector<SurveyedControl> controls_;
    int soakTests_ = 0;
    SoakCounts soak_;
    DialogHandler *handler_ = nullptr;
};

// The WAV file of the page the dialog shows, as its "Sound:" control holds it; empty when the
// page has none.
std::string PageSoundFile(HWND dialog);

// A message box: the system's dialog whose text is the static control 0xFFFF, with only
// static texts and buttons.
bool IsMessageBox(HWND window);
// The button a run presses in a message box: OK; a box without it (Yes and No, say) gets its
// default button, else its first.
int AnswerOf(HWND box);
