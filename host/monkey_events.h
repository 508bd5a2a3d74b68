// The monkey's catalogue of user events, each with its weight, and the events that answer
// what the dialog opened: a context menu, an opened list, the file chooser. An event is a
// few steps; the monkey runs each once the dialog has handled the one before (so that a
// drag's end finds the drag begun, say).
#pragma once

#include "host/monkey_files.h"
#include "host/monkey_random.h"
#include "host/monkey_scene.h"

#include <functional>
#include <string>
#include <vector>

struct MonkeyEvent {
    std::string what; // for the report: "right-click at (40,30) on curve editor 403 ..."
    std::vector<std::function<void()>> steps;
};

class MonkeyEvents
{
public:
    MonkeyEvents(unsigned long seed, HWND mainDialog, MonkeyFiles &files);

    // The next event in the scene; false when the scene takes none (a message box the host
    // is answering).
    bool Choose(const Scene &scene, MonkeyEvent &event);
    // A step towards the main dialog alone: a menu, list, chooser or box closed as a user
    // closes it. False when only the main dialog is left.
    bool CloseOne(const Scene &scene, MonkeyEvent &event);
    // Makes the current page's build short: a page with a "Frames" field gets its smallest
    // value; a page without one is left for the next effect. False when no page has one.
    bool ShortenBuild(MonkeyEvent &event);
    // Clicks a button of the main dialog.
    void Press(int id, MonkeyEvent &event);

private:
    using Maker = bool (MonkeyEvents::*)(const std::vector<Control> &, MonkeyEvent &);
    struct Kind {
        const char *name;
        int mainWeight, boxWeight;
        Maker make;
    };
    static const Kind kKinds[];

    bool InDialog(const Scene &scene, MonkeyEvent &event);
    bool Click(const std::vector<Control> &controls, MonkeyEvent &event);
    bool Type(const std::vector<Control> &controls, MonkeyEvent &event);
    bool Keys(const std::vector<Control> &controls, MonkeyEvent &event);
    bool ChangeEffect(const std::vector<Control> &controls, MonkeyEvent &event);
    bool Gesture(const std::vector<Control> &controls, MonkeyEvent &event);
    bool Test(const std::vector<Control> &controls, MonkeyEvent &event);
    bool Chooser(const std::vector<Control> &controls, MonkeyEvent &event);
    bool Answer(const std::vector<Control> &controls, MonkeyEvent &event);
    void Drag(const Control &control, MonkeyEvent &event);
    void PickInMenu(HWND menu, MonkeyEvent &event);
    void PickInList(HWND list, MonkeyEvent &event);
    void AnswerChooser(HWND chooser, MonkeyEvent &event);
    void ClickAt(const Control &control, POINT at, MonkeyEvent &event);
    POINT Inside(const RECT &area);
    POINT Anywhere(const RECT &area);
    POINT Aim(const Control &control);
    std::string TextToType(HWND dialog, const Control &field, bool *paste);
    bool Excluded(const Control &control) const;

    MonkeyRandom random_;
    HWND main_;
    MonkeyFiles &files_;
    HWND box_ = nullptr; // the dialog the event works in
};
