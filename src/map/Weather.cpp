#include "map/Weather.h"

uint32_t WeatherSeed = 0;
int32_t WeatherSteps = 0;

void InitWeather(uint32_t seed)
{
    WeatherSeed = seed;
    WeatherSteps = 0;
}

void StepWeather(uint32_t seed)
{
    WeatherSeed = seed;
    ++WeatherSteps;
}
