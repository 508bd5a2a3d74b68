// The installer's record of what it did: every step and every failure becomes a line of the
// progress list, which the wizard shows and the install log saves.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class ProgressSink
{
public:
    virtual ~ProgressSink() = default;
    virtual void AddLine(const char *text) = 0;
    // A failure the user must see: a message box captioned "Message" with the information
    // icon, then the same text as a line.
    virtual void Tell(const char *text);
    // A message that ends the installer before any step is listed: the message box alone.
    virtual void Show(const char *text);
    // The window that owns the message boxes (none by default).
    virtual HWND Owner() const { return nullptr; }
};

// The system's words for the last error, for a progress line.
std::string LastErrorText();

// Adds one line made from a printf format; a line longer than 2047 characters is cut there.
void AddProgressLine(ProgressSink &sink, const char *format, ...)
    __attribute__((format(printf, 2, 3)));

// The lines in the order they came, for the wizard's list and the install log.
class ProgressList : public ProgressSink
{
public:
    void AddLine(const char *text) override { lines_.emplace_back(text); }
    const std::vector<std::string> &lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

// The list of a run without windows: what the wizard would tell in a message box only
// becomes a line.
class SilentProgress : public ProgressList
{
public:
    void Tell(const char *text) override { AddLine(text); }
    void Show(const char *text) override { AddLine(text); }
};
