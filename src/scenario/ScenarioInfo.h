// The scenario header of the running game.
#pragma once
#include <cstdint>

class ScenarioInfo {
public:
    uint8_t saved = 0;    // the file is a saved game
    uint8_t combat = 0;   // leaders are handed out country by country
    int32_t startyear = 0;
};
