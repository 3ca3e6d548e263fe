// Weather types and the weather patterns that carry rain, snow, storms and blizzards.
#pragma once
#include <cstdint>

#include "core/DynamicReceiver.h"
#include "core/LinkedList.h"
#include "core/NamedObject.h"

class CStatementReader;
class CScriptNode;

enum WeatherType : int32_t {
    WEATHER_CLEAR = 0,
    WEATHER_FROZEN = 1,
    WEATHER_RAINING = 2,
    WEATHER_SNOWING = 3,
    WEATHER_STORM = 4,
    WEATHER_BLIZZARD = 5,
    WEATHER_MUDDY = 6,
};
inline constexpr int32_t kWeatherTypeCount = 7;
inline constexpr uint16_t kWeatherPatternIdKind = 17;

/** 0..6 by keyword; 7 for any other keyword. */
int32_t WeatherTypeFromToken(const char* keyword);
/** The keyword of a type; "clear" for any value outside 1..6. */
const char* WeatherTypeToToken(int32_t type);
/** The localised name of a type; empty for other values. */
const char* GetWeatherTypeName(int32_t type);
inline bool IsWinterWeather(int32_t w) { return w == 1 || w == 3 || w == 5; }
inline bool IsBadWeather(int32_t w) { return w >= 2 && w <= 5; }

class CWeatherPattern : public CNamedObject, public CDynamicReceiver, public CScriptWritable {
public:
    /** A fresh dynamic id. */
    CWeatherPattern();
    /** A pattern under an id every machine chose alike. */
    explicit CWeatherPattern(const CObjectId& id);
    ~CWeatherPattern() override;

    /** Handles nothing. */
    int32_t HandleEvent(CKVEvent* event) override;
    /** A pattern block after its opening brace: 0 at the closing brace or the end, -2 after an
     * unknown key. */
    int32_t LoadFromScript(CStatementReader& reader) override;
    /** Keys in the order id, provinces, centre, speed, special, heading. */
    CScriptNode* Write() override;

    CLinkedList<int32_t> provinces;
    int32_t counter = 0;
    int32_t speed = 3;
    int32_t centre = 0;
    /** 0 north, clockwise to 7 northwest. */
    int32_t heading = 2;
    bool special = false;
};

/** The patterns in creation order; the list owns them. */
extern CLinkedList<CWeatherPattern*> WeatherPatterns;
/** While set, the weather update changes nothing. */
extern bool StaticWeather;

/** The "weather" section of the global data: 0 at its end, -2 after an unknown key. */
int32_t ReadWeatherSection(CStatementReader& reader);
CScriptNode* WriteWeatherSection();
void StartWeatherPattern(const CObjectId& patternId, int32_t provinceId, int32_t weatherType);
void AddToWeatherPattern(const CObjectId& patternId, int32_t provinceId, int32_t weatherType);
/** Destroys every pattern. */
void ClearWeatherPatterns();
