// The global game data: the game constants and the per-country settings that the game reads.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "database/MiscConstants.h"
#include "engine/GameDate.h"

class CKVEvent;
class CLeader;
class CTechTeam;
class CTreaty;

/** The mission kinds that have a per-country value: 1, 4, 5, 6 and 33, in that order; -1 for others. */
int32_t MissionValueSlot(int32_t missionKind);
constexpr int32_t kMissionValueCount = 5;

/** Controller kinds of the countries: 0 computer, 1 local human, 2 remote human. */
constexpr int32_t kControllerComputer = 0;
constexpr int32_t kControllerLocalHuman = 1;
constexpr int32_t kControllerRemoteHuman = 2;

class CGlobalData {
public:
    CGlobalData();
    ~CGlobalData();

    /** Broadcast events once the game has started; the result is not used. */
    int32_t HandleEvent(CKVEvent* event);

    /** Copied into every new country. */
    float mission_initial_values[kMissionValueCount];
    /** Against which the country's own values scale movement times. */
    float mission_reference_values[kMissionValueCount];
    /** Movement times of units that lack oil are multiplied by it. */
    float no_oil_movement_factor = 1.0f;
    /** Days between the per-node steps of resource gathering; above 0 also selects the port scoring. */
    int32_t node_transfer_interval = 0;
    int32_t controller_kinds[344];
    /** Owned. */
    CLinkedList<CTreaty*> treaties;
    /** The scenario's start date; the clock's ticks count from it. */
    CGameDate startDate;
    /** Leaders and tech teams in no country's lists; owned. */
    CLinkedList<CLeader*> dormant_leaders;
    CLinkedList<CTechTeam*> dormant_teams;
    /** Game constants the country queries read: the last research slot, and how brigade
     *  modifiers combine with their division's (1 to 5; any other value: the division's alone). */
    int32_t research_slot_limit = 49;
    int32_t brigade_modifier_mode = 0;

    /** Appends a leader unless it is already listed. */
    void AddDormantLeader(CLeader* leader);

    // --- Read by buildings and convoys. ---
    /** db\misc.txt by section and position. */
    CMiscBlocks misc{};
    /** On once the days since the game's start reach trade value 1. */
    uint8_t tribute_switch = 0;
};

extern CGlobalData GlobalData;

/** Every country computer-controlled, then 343 and 163 get their fixed kinds. */
void ResetCountryControllerKinds();
