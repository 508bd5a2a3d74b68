// --monkey N --seed S: the plug-in's dialog under a storm of random user events. Each event
// is posted to the real controls as the mouse and keyboard would deliver it; boxes, menus,
// lists and choosers the dialog opens are answered the same way; the same seed gives the
// same events. After each event the dialog must come back to its message loop within 10 s;
// every 500 events the process's GDI objects and heap blocks are counted. Then Cancel or
// Build is pressed, as the seed says, and the settings file the plug-in wrote is read back
// through a second run of the dialog: every control must show a value within its range.
#pragma once

#include "host/command_line.h"
#include "host/host_services.h"

#include <windows.h>

#include <functional>

// What the dialog driver hands the dialog to once it is shown and idle.
class DialogHandler
{
public:
    virtual ~DialogHandler() = default;
    virtual void Start(HWND dialog) = 0;
};

// Runs the plug-in's dialog once, handing it to the handler once it is ready.
using DialogRunner = std::function<void(DialogHandler *handler)>;

// The whole run; the exit code (0, 4, 5 or 6; a crash or hang ends the process with 5).
int RunMonkey(const HostOptions &options, HostSession &session, HMODULE plugin,
              const std::string &configPath, const DialogRunner &runDialog);
