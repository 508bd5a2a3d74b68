// The settings file a monkey run leaves, read back through the plug-in's own dialog: opened
// again on the file, every page and the Advanced box show each setting in its control, and
// each must lie within what that control allows (a number field's spin range, a list's items,
// a check box's two states, a colour's 24 bits, a slider's level and colour, a curve's
// points, a marker's bearing and distance).
#pragma once

#include "host/monkey.h"
#include "host/monkey_idle.h"

#include <memory>
#include <string>
#include <vector>

// The values one dialog shows that its controls do not allow, each described.
std::vector<std::string> ValuesOutOfRange(HWND dialog, const std::string &where,
                                          bool listsMustChoose);

class ReadBack : public DialogHandler
{
public:
    void Start(HWND dialog) override;
    const std::vector<std::string> &Problems() const { return problems_; }

private:
    void OnIdle();

    HWND dialog_ = nullptr;
    std::unique_ptr<IdlePoints> idle_;
    int stage_ = 0;
    std::vector<std::string> problems_;
};
