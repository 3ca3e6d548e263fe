// A selectable nation of the scenario header: a country object that names the nation and holds the
// texts, pictures, music and ratings the set-up screens show. Never in the country table.
#pragma once
#include <cstdint>

#include "country/Country.h"

class ScenarioInfo;

inline constexpr int kNationVpConditions = 7;

class CScenarioInfoCountry : public CCountry {
public:
    /** The nation of country `countryId` in `owner` (null: the header of the running game). */
    explicit CScenarioInfoCountry(uint32_t countryId, ScenarioInfo* owner = nullptr);

    /** The block after the tag: 0 after its closing brace, -2 after an unexpected field. */
    int32_t LoadFromScript(CStatementReader& reader) override;
    /** A new block node with the nation's statements. */
    CScriptNode* Write() override;

    /** Stores the country id and sets the default description keys and picture. */
    void SetDescriptionDefaults(uint32_t countryId, bool reset);
    void SetDefaultPicture();
    /** Both write into one buffer that the next call of either overwrites. */
    const char* GetShieldPicturePath() const;
    const char* GetFlagPicturePath() const;
    /** The name key's text, the key itself without one, or the country's name when no key is set. */
    const char* GetDisplayName() const;

    ScenarioInfo* header = nullptr;
    uint8_t bottom = 0;
    uint32_t readId = 0;  // the country id under which the header read the block
    char avi[256] = {};
    char songs[256] = {};
    char desc[1024] = {};
    char countrytactics[1024] = {};
    char picture[1024] = {};
    char playername[256] = {};
    int32_t vpcondition[kNationVpConditions] = {};
    int32_t vpconditionCount = 0;
    int32_t countrydifficulty = 0;
    int32_t countryeconomy = 0;
    int32_t countrymilitary = 0;
    int32_t countrydiplomacy = 0;
    char nation_flag_ext[256] = {};
    char nation_name[256] = {};

private:
    const ScenarioInfo* Header() const;
};
