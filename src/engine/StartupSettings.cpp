/*
 * Defines the settings' initial values; each text buffer holds 255 characters plus the terminator.
 */
#include "engine/StartupSettings.h"

int32_t LanguageIndex = 0;
char ModFolder[kSettingTextSize] = "";
char ModFilePrefix[kSettingTextSize] = "";
char ModDisplayName[kSettingTextSize] = "";
char MapFolder[kSettingTextSize] = "map\\";
char ProvinceNamesFile[kSettingTextSize] = "config\\province_names.csv";
