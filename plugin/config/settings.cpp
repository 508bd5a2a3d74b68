/*
 * Defines each setting listed in settings_list.h, starting at its default.
 */
#include "config/settings.h"

namespace settings
{

#define SETTING_NUMBER(name, value) int32_t name = value;
#define SETTING_TEXT(name, value) char name[kSettingTextSize] = value;
#include "config/settings_list.h"

} // namespace settings
