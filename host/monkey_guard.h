// Watches a monkey run from outside the dialog's thread: a crash anywhere in the process and
// a dialog that stops answering are both reported with the seed and the event that caused
// them, and end the process with exit code 5.
//
// A crash is caught on the crashing thread itself: by the process's unhandled-exception
// filter, and, for a fault in the plug-in's or the host's own code, as soon as it is raised:
// a message the system sends a window procedure (WM_CAPTURECHANGED from ReleaseCapture, say)
// comes through a system callback that would otherwise step over the fault and go on. A hang cannot be seen from the hung thread, so a watchdog thread checks that
// the dialog's thread keeps reaching its idle points (or keeps calling the host, as a build
// does) and reports it when ten seconds pass without either.
#pragma once

#include <windows.h>

// The process's guard; one per run.
namespace monkey_guard
{

// Installs the filters and starts the watchdog, idle until Arm. plugin: the module whose
// faults are crashes even where the system would carry on past them.
void Start(unsigned long seed, HMODULE plugin);
// The watchdog counts from now on; Disarm stops it (the dialog has closed).
void Arm();
void Disarm();
// The event now sent, numbered from 1, and what it is (copied; cut to a few hundred bytes).
void BeginEvent(long number, const char *what);
// The dialog's thread has come back to its message loop with nothing left to do.
void Idle();
// With ZX_MONKEY_TRACE set in the environment, every event is printed as it is sent, with the
// tick count, and so is every census: a run that hangs can be followed to its last event.
void Trace(const char *line);

} // namespace monkey_guard
