// The scenario header of the running game.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "core/GameDate.h"

class CBlockNode;
class CScenarioInfoCountry;
class CStatementReader;

inline constexpr int kScenarioNationSlots = 344;
inline constexpr int kScenarioOptionCount = 8;
/** The front end shows at most this many nations; a replacement looks at these positions only. */
inline constexpr int kShownNationCount = 32;
/** Byte offsets in the settings block of the player's game options 1, 0, 2, 3, 6, 7, 8 and 9, in the
 *  order of ScenarioInfo::options. */
inline constexpr int kGameOptionOffsets[kScenarioOptionCount] = {866, 870, 874, 878, 1018, 1022, 1026, 1030};
inline constexpr int kGameLengthOption = 5;  // `enddate`

class ScenarioInfo {
public:
    ScenarioInfo();
    /** Deletes the nation objects. */
    virtual ~ScenarioInfo();
    ScenarioInfo(const ScenarioInfo&) = delete;
    ScenarioInfo& operator=(const ScenarioInfo&) = delete;

    /** The header's statements; the option values are the player's current ones. */
    virtual CBlockNode* Write();
    /** Inside the block: 0 after its closing brace, -2 after an unexpected field or a truncated block. */
    virtual int32_t Read(CStatementReader& reader);

    bool HasNation(uint32_t countryId) const;
    /** Moves the nation of `oldId` to `newId` with the new country's defaults. */
    void ReplaceNation(uint32_t newId, uint32_t oldId);
    /** Deletes every nation object and clears the slots. */
    void ReleaseNations();

    uint32_t nationOrder[kScenarioNationSlots] = {};
    int32_t nationCount = 0;
    CLinkedList<uint32_t> selectable;
    CGameDate startdate{};
    uint8_t combat = 0;   // leaders are handed out country by country
    char name[8192] = {};
    char optionfile[256] = {};
    char tutorialfile[256] = {};
    uint8_t tutorial = 0;
    CScenarioInfoCountry* nations[kScenarioNationSlots] = {};
    uint8_t saved = 0;    // the file is a saved game
    int32_t optionmode = 0;
    uint8_t free = 1;
    /** set_ai_aggresive, set_difficulty, set_gamespeed, share_country, democracy_war, enddate,
     *  ictakeover, teamtakeover; -1 = not fixed. */
    int32_t options[kScenarioOptionCount] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32_t startyear = -1;

private:
    void ReadNation(CStatementReader& reader, uint32_t countryId);
};

/** The player's current value of a game option (index as in ScenarioInfo::options); 0 without settings. */
int32_t PlayerGameOption(int32_t index);
/** Stores a game option into the player's settings; nothing without settings or for an index
 *  outside the options. */
void SetPlayerGameOption(int32_t index, int32_t value);

/** Set when the last header read carries an `option` entry: item readers then keep their build
 *  time, progress and manpower as written. */
extern bool ScenarioOptionFlag;
