// Process-wide values filled once by start-up and read by many parts of the game.
#pragma once
#include <cstdint>

inline constexpr int kSettingTextSize = 256;

extern int32_t LanguageIndex;
extern char ModFolder[kSettingTextSize];      // folder whose files take precedence; empty for none
extern char ModFilePrefix[kSettingTextSize];  // ModFolder and a path separator
extern char ModDisplayName[kSettingTextSize];
extern char MapFolder[kSettingTextSize];
extern char ProvinceNamesFile[kSettingTextSize];  // localised province names of the chosen map
