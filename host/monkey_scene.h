// What the monkey sees on the dialog's thread before each event: the window the user is
// working in (the dialog, a box it opened, a context menu, an opened drop-down list, a file
// chooser or a message box) and the controls a user could reach in it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

enum class SceneKind {
    None,       // no window of the thread is shown (the dialog has ended)
    Dialog,     // the plug-in's main dialog or one of its boxes
    Menu,       // a context menu is open
    OpenedList, // a drop-down list shows its items
    FileDialog, // the system's file chooser
    MessageBox, // answered by the host as it opens
};

struct Scene {
    SceneKind kind = SceneKind::None;
    HWND window = nullptr; // the dialog, the menu, the list or the chooser
};

Scene LookAtScene();
// Answers a message box as the host answers every box the plug-in shows: OK.
void AnswerMessageBox(HWND box);

// The system's file chooser holds the file name in one of these, and its file types in the
// third.
constexpr int kChooserNameBox = 0x47C;  // cmb13
constexpr int kChooserNameEdit = 0x480; // edt1
constexpr int kChooserTypes = 0x470;    // cmb1

// What a control is to a user, from its class, style, size and text.
enum class ControlKind {
    PushButton,
    CheckBox,
    RadioButton,
    Spin,         // an up-down control beside a number field
    Edit,
    DropDownList,
    ListBox,
    Curve,        // a data point editor: its text is "position,reading;..."
    LevelSlider,  // a wide, low bar whose text is a number
    ColourSwatch, // a small button whose text is a number
    FileButton,   // a "Select" button and its square, holding a path
    Picture,      // other drawn buttons: the preview, the logo
    Other,
};

struct Control {
    HWND window;
    int id;
    ControlKind kind;
    RECT client;
};

// The visible children of a dialog that hold a value or take input, in the order the dialog
// lists them; the reachable ones are those enabled too, which a mouse or keyboard can use.
std::vector<Control> ShownControls(HWND dialog);
std::vector<Control> ReachableControls(HWND dialog);
ControlKind KindOf(HWND control);
std::string ClassNameOf(HWND window);
std::string TextOf(HWND window);
// The label a page puts beside a control (the static control with the next id), or "".
std::string LabelOf(HWND dialog, int id);
// A number field's bounds from the "min,max,initial" text of its spin box; false without one.
bool SpinRange(HWND dialog, int fieldId, long *low, long *high);
// The dialog's own name for itself in a report: its caption.
std::string Describe(const Control &control);
