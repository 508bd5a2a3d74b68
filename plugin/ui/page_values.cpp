/*
 * Reads values from the page controls' texts. A spin box's own window text carries a
 * "min,max,initial" specification, which both sets up the up-down control and bounds what
 * ReadSpinValue returns. ReadControlUnsigned is the common reader beneath the number, slider and
 * swatch values.
 */
#include "ui/page_values.h"

#include "ui/control_row.h"

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>

unsigned long ReadControlUnsigned(HWND dialog, UINT id)
{
    char text[32] = "";
    GetDlgItemTextA(dialog, id, text, sizeof(text));
    const char *digits = text;
    while (*digits == ' ')
        digits++;
    // strtoul would turn "-1" into its unsigned form; a number field holds digits only.
    if (*digits == '-')
        return 0;
    // strtoul stops at the first non-digit, so "12ab" gives 12 and an empty text gives 0.
    return std::strtoul(digits, nullptr, 10);
}

SpinSpecification ParseSpinSpecification(const char *text)
{
    SpinSpecification spec = {0, 0, 0, 0};
    // sscanf returns EOF (-1) for an empty text, so the next line raises the count to 0. "0,360"
    // gives two fields: a range but no position.
    const int fields = std::sscanf(text, "%d,%d,%d", &spec.min, &spec.max, &spec.initial);
    spec.fields = fields < 0 ? 0 : fields;
    return spec;
}

void SetUpSpinBox(HWND dialog, UINT id)
{
    SetUpSpin(GetDlgItem(dialog, SpinBoxId(id)));
}

void SetUpSpin(HWND spin)
{
    char text[64] = "";
    GetWindowTextA(spin, text, sizeof(text));
    const SpinSpecification spec = ParseSpinSpecification(text);
    if (spec.fields >= 2)
        SendMessageA(spin, UDM_SETRANGE32, spec.min, spec.max);
    if (spec.fields >= 3)
        SendMessageA(spin, UDM_SETPOS32, 0, spec.initial);
}

int ReadSpinValue(HWND dialog, UINT id)
{
    char text[64] = "";
    GetDlgItemTextA(dialog, SpinBoxId(id), text, sizeof(text));
    SpinSpecification spec = ParseSpinSpecification(text);
    if (spec.fields < 2) {
        spec.min = 0;
        spec.max = 100;
    }
    const unsigned long value = ReadControlUnsigned(dialog, id);
    // Comparing as long long keeps large unsigned values from turning negative. 4294967295 returns
    // max, and "-5" (read as 0) returns min.
    if (static_cast<long long>(value) < spec.min)
        return spec.min;
    if (static_cast<long long>(value) > spec.max)
        return spec.max;
    return static_cast<int>(value);
}

int ReadCheck(HWND dialog, UINT id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

int ReadChoice(HWND dialog, UINT id, int min, int max)
{
    HWND list = GetDlgItem(dialog, id);
    // With no control or no selection the choice is -1, which a non-negative min then raises.
    int choice = list ? static_cast<int>(SendMessageA(list, CB_GETCURSEL, 0, 0)) : -1;
    if (min >= 0 && choice < min)
        choice = min;
    if (max >= 0 && choice > max)
        choice = max;
    return choice;
}

int ReadSliderValue(HWND dialog, UINT id)
{
    // Uses bits 18 to 25 of the number: 255 shifted left by 18 gives 255 - 127 = 128, and 0 gives
    // -127.
    return static_cast<int>((ReadControlUnsigned(dialog, id) >> 18) & 0xFF) - 127;
}

int ReadSwatchColour(HWND dialog, UINT id)
{
    return static_cast<int>(ReadControlUnsigned(dialog, id));
}
