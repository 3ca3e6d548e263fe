// The weather of the map: one step every six game hours, initialised when a game starts.
#pragma once
#include <cstdint>

/** The seed of the last initialisation or step. */
extern uint32_t WeatherSeed;
extern int32_t WeatherSteps;

void InitWeather(uint32_t seed);
void StepWeather(uint32_t seed);
