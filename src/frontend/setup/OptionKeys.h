// The text keys of the option values the options box offers and the set-up pages report.
#pragma once

// Lists the text keys of option values by the value itself, so entry N names stored value N and a
// table's order must not change. The difficulty keys run backwards: value 0 reads FE_DIFFI5 and
// value 4 reads FE_DIFFI1.
inline constexpr const char* kDifficultyKeys[] = {"FE_DIFFI5", "FE_DIFFI4", "FE_DIFFI3", "FE_DIFFI2", "FE_DIFFI1"};
inline constexpr const char* kAggressionKeys[] = {"FEOPT_AI_LEVEL1", "FEOPT_AI_LEVEL2", "FEOPT_AI_LEVEL3",
                                                  "FEOPT_AI_LEVEL4", "FEOPT_AI_LEVEL5"};
inline constexpr const char* kSpeedKeys[] = {"FEOPT_GAMESPEED0", "FEOPT_GAMESPEED1", "FEOPT_GAMESPEED2",
                                             "FEOPT_GAMESPEED3", "FEOPT_GAMESPEED4", "FEOPT_GAMESPEED5",
                                             "FEOPT_GAMESPEED6", "FEOPT_GAMESPEED7"};
// Also serves the scenario's own options, whose rows hold 0 or 1.
inline constexpr const char* kOnOffKeys[] = {"FEOPT_OFF", "FEOPT_ON"};
inline constexpr const char* kEndDateKeys[] = {"FEOPT_NO_CHANGE", "FEOPT_4_YEARS",  "FEOPT_8_YEARS",
                                               "FEOPT_12_YEARS",  "FEOPT_16_YEARS", "FEOPT_20_YEARS",
                                               "FEOPT_24_YEARS",  "FEOPT_28_YEARS"};
