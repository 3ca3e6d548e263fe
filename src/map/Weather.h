// The weather update: the ground freezes, thaws and turns to mud with the seasons, and the weather
// patterns drift, spread and fade. Every machine runs it with the same seed and reaches the same
// weather without sending any.
#pragma once
#include <cstdint>

class CProvince;
class CWeatherPattern;

/** The seed of the last update, and the number of updates run. */
extern uint32_t WeatherSeed;
extern int32_t WeatherSteps;

/** Kind of the ids of patterns the update creates: past every player's kind, so every machine
 * numbers them alike. */
inline constexpr uint16_t kKindWeatherPatternMade = 4712 + 4711 + 1;

/** One update from its own generator seeded with `seed`; nothing while the weather is static. */
void UpdateWeather(uint32_t seed);
/** Places an empty pattern by the value v; it stays empty when no province fits. */
void InitWeatherPattern(CWeatherPattern* pattern, uint32_t value);

/** The direction code 0, 1, 3, 4, 5 or 7 from province a to province b by their box centres. */
int32_t GetWeatherDirection(const CProvince& from, const CProvince& to);
/** 0 when s is the centre, 1 next to it, 2 two steps away, else 3. */
int32_t GetProvinceRingDistance(const CProvince& s, int32_t centreId);
/** The code equals the heading or lies one step from it on the eight-point circle. */
bool AreHeadingsAdjacent(int32_t heading, int32_t code);

bool IsWinterMonth(int32_t month, const CProvince& p);
bool IsFreezeStartMonth(int32_t month, const CProvince& p);
bool IsThawMonth(int32_t month, const CProvince& p);
bool IsWarmSeason(int32_t month, const CProvince& p);
bool IsRainySeason(int32_t month, const CProvince& p);
bool IsDrySeason(int32_t month, const CProvince& p);
