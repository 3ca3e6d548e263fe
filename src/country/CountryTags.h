// The 344 fixed country slots: their three-letter tags, and the display attributes that
// db\country.csv adds to each slot (colour and the countries whose pictures and names it borrows).
#pragma once
#include <cstdint>

inline constexpr int kCountryTagSlots = 344;
inline constexpr int kCountryTagTextSize = 256;

inline constexpr uint32_t kRebelCountryId = 343;
inline constexpr uint32_t kSpecialCountryId = 163;

/** Colour indices of db\country.csv; 23 to 25 have no name. */
enum CountryColor : uint32_t {
    kColorBlack = 0,
    kColorLightOrange = 18,
    kCountryColorCount = 32,
};

struct CountryTagRecord {
    char Tag[kCountryTagTextSize];
    uint32_t Id;
    uint32_t Color;
    uint32_t LeaderLanguage;
    uint32_t ArmyNationalitySprite;
    uint32_t ModelNationality;
    uint32_t IconNationality;
    uint32_t ModelNames;
};

/** Indexed by country id; the tags and ids never change, the rest comes from db\country.csv. */
extern CountryTagRecord CountryTagRegistry[kCountryTagSlots];

/** The first slot whose tag equals the text, ignoring the case of A to Z; 0 when none. */
uint32_t GetCountryIdByTag(const char* tag);
/** The slot's tag; "MIN" for an id outside 0 to 343. The text never moves. */
const char* GetCountryTag(uint32_t countryId);
/** -1, -2, -3: "TC_US", "TC_HOSTILE", "TC_FRIENDLY"; else the country's name key or its tag's text. */
const char* GetCountryName(int32_t countryId);
const char* GetModelNationalityTag(uint32_t countryId);
const char* GetIconNationalityTag(uint32_t countryId);
const char* GetModelNamesTag(uint32_t countryId);
/** 0 for an id outside the table. */
uint32_t GetCountryColorIndex(uint32_t countryId);
uint32_t GetLeaderLanguage(uint32_t countryId);
uint32_t GetArmySpriteCountry(uint32_t countryId);

/** 0, 163 and 343 are placeholders. */
bool IsRealCountryId(uint32_t countryId);

/** The colour index of a name (letter case ignored); 18 with a report for an unknown name. */
uint32_t GetColorByName(const char* name);
/** Reads db\country.csv (mod folder first) up to its "END" row; false when the file is missing. */
bool LoadCountryTable();
/** Every slot back to its built-in values (as before db\country.csv is read). */
void ResetCountryTagRecords();
