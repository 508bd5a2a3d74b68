// Every setting of the plug-in: one variable per value, holding its built-in default until
// the configuration file is read. Effect pages, the main dialog and the advanced box bind
// their controls to these variables; the settings table binds them to their keys. All of them
// are listed in settings_list.h.
#pragma once

#include "config/setting_entry.h"

#include <cstdint>

namespace settings
{

#define SETTING_NUMBER(name, value) extern int32_t name;
#define SETTING_TEXT(name, value) extern char name[kSettingTextSize];
#include "config/settings_list.h"

} // namespace settings
