// Where the game's files are looked for; engine's start-up fills these.
#pragma once

inline constexpr int kSettingTextSize = 256;

/** Empty for none. */
extern char ModFolder[kSettingTextSize];
/** The localised province names of the chosen map. */
extern char ProvinceNamesFile[kSettingTextSize];
