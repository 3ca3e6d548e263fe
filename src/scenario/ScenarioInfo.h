// The scenario header of the running game.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "engine/GameDate.h"

class CBlockNode;
class CStatementReader;

inline constexpr int kScenarioNationSlots = 344;
inline constexpr int kScenarioOptionCount = 8;

class ScenarioInfo {
public:
    ScenarioInfo();
    virtual ~ScenarioInfo() = default;
    ScenarioInfo(const ScenarioInfo&) = delete;
    ScenarioInfo& operator=(const ScenarioInfo&) = delete;

    /** The header's statements; the option values are the player's current ones. */
    virtual CBlockNode* Write();
    /** Inside the block: 0 after its closing brace, -2 after an unexpected field or a truncated block. */
    virtual int32_t Read(CStatementReader& reader);

    uint32_t nationOrder[kScenarioNationSlots] = {};
    int32_t nationCount = 0;
    CLinkedList<uint32_t> selectable;
    CGameDate startdate{};
    uint8_t combat = 0;   // leaders are handed out country by country
    char name[8192] = {};
    char optionfile[256] = {};
    char tutorialfile[256] = {};
    uint8_t tutorial = 0;
    uint8_t saved = 0;    // the file is a saved game
    int32_t optionmode = 0;
    uint8_t free = 1;
    /** set_ai_aggresive, set_difficulty, set_gamespeed, share_country, democracy_war, enddate,
     *  ictakeover, teamtakeover; -1 = not fixed. */
    int32_t options[kScenarioOptionCount] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32_t startyear = -1;
};

/** The player's current game options written by the header (same order as ScenarioInfo::options). */
extern int32_t PlayerGameOptions[kScenarioOptionCount];
/** The version text of the header's `which`. */
extern const char* const GameVersionText;
