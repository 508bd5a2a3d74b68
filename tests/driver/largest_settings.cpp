// Prints, for every effect, the settings that make its build the largest its page allows:
// one line an effect, its name, a tab, then KEY=VALUE pairs separated by tabs. Every number
// field of the page goes to its maximum (sizes, frame counts, paddings, times, densities),
// except the seeds, which only choose a picture, and the two whose minimum makes the most:
// the complexity of the arcs (the most branching) and the sound scan's step (the most
// frames); a list of increments takes its smallest step.
#include "config/setting_entry.h"
#include "driver/effect_registry.h"
#include "ui/control_row.h"
#include "ui/page_values.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

const char *KeyOf(const void *value)
{
    for (size_t i = 0; i < kSettingsCount; i++)
        if (kSettingsTable[i].value == value)
            return kSettingsTable[i].key;
    return nullptr;
}

const ControlRow *RowOf(uint32_t id)
{
    for (size_t i = 0; i < kControlRowCount; i++)
        if (kControlTable[i].id == id)
            return &kControlTable[i];
    return nullptr;
}

bool EndsWith(const char *text, const char *suffix)
{
    const size_t length = std::strlen(text), suffixLength = std::strlen(suffix);
    return length >= suffixLength && std::strcmp(text + length - suffixLength, suffix) == 0;
}

bool LargestAtMinimum(const char *key)
{
    return EndsWith(key, "Complexity") || EndsWith(key, "StepSize");
}

// The index of the smallest step in a list of signed steps "a;b;c".
int SmallestStep(const char *items)
{
    int index = 0, smallest = 0, best = 0;
    for (const char *item = items; item; item = std::strchr(item, ';'), index++) {
        if (*item == ';')
            item++;
        const int step = std::abs(std::atoi(item));
        if (index == 0 || step < smallest) {
            smallest = step;
            best = index;
        }
    }
    return best;
}

void PrintLargest(const EffectDescriptor &effect)
{
    std::printf("%s", effect.name);
    for (const uint32_t *id = effect.pageControls; *id; id++) {
        const ControlRow *row = RowOf(*id);
        // A page may list a control twice (the bar graph's padding): it is set once.
        if (!row || !row->value || !row->text ||
            std::find(effect.pageControls, id, *id) != id)
            continue;
        const char *key = KeyOf(row->value);
        if (key && row->kind == kKindChoice && EndsWith(key, "Increment"))
            std::printf("\t%s=%d", key, SmallestStep(row->text));
        if (row->kind != kKindNumber)
            continue;
        const SpinSpecification spin = ParseSpinSpecification(row->text);
        if (!key || spin.fields < 2 || EndsWith(key, "Seed"))
            continue;
        std::printf("\t%s=%d", key, LargestAtMinimum(key) ? spin.min : spin.max);
    }
    std::printf("\n");
}

} // namespace

int main()
{
    for (const EffectDescriptor &effect : kEffects)
        PrintLargest(effect);
    return 0;
}
