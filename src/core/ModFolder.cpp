/*
 * Storage for two texts of at most 255 characters plus terminator.
 */
#include "core/ModFolder.h"

char ModFolder[kSettingTextSize] = "";
char ProvinceNamesFile[kSettingTextSize] = "config\\province_names.csv";
