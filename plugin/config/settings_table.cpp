/*
 * Builds the settings table from settings_list.h. Each saved setting becomes one entry holding its
 * key, the variable's address and its kind. A twin binds a second key to an existing variable.
 */
#include "config/setting_entry.h"
#include "config/settings.h"

// clang-format off
#define SETTING_NUMBER(name, value)        {#name, &settings::name,     SettingKind::Number, false},
// A text setting's array decays to its first character's address, so both kinds store a pointer.
#define SETTING_TEXT(name, value)          {#name, settings::name,      SettingKind::Text,   false},
#define SETTING_NUMBER_TWIN(key, variable) {#key,  &settings::variable, SettingKind::Number, false},
#define SETTING_TEXT_TWIN(key, variable)   {#key,  settings::variable,  SettingKind::Text,   false},
#define SETTING_WRITTEN_ONLY(name, value)  {#name, &settings::name,     SettingKind::Number, true},
// Unsaved settings add no entry, so no key binds them.
#define SETTING_UNSAVED(name, value)
// clang-format on

const SettingEntry kSettingsTable[] = {
#include "config/settings_list.h"
};

const size_t kSettingsCount = sizeof(kSettingsTable) / sizeof(kSettingsTable[0]);
