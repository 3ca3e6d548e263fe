// The global game data: the game constants and the per-country settings that the game reads.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "engine/GameDate.h"

class CKVEvent;
class CLeader;
class CMinister;
class CTreaty;
class CWar;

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

    CGameDate startDate;  // the scenario's start date; the clock's ticks count from it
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

    // --- Orders, government and leaders ---
    CLinkedList<CObjectId>* GetDormantMinisters() { return &dormant_ministers; }
    CLinkedList<CObjectId>* GetDormantLeaders() { return &dormant_leaders; }
    CLinkedList<CLeader*>* GetLeaderList() { return &leaders; }
    /** Into the leader pool unless it is there already; 1 when added. */
    int32_t AddDormantLeader(CLeader* leader);
    /** Null for an identifier no minister of the global list has. */
    CMinister* FindMinister(const CObjectId& ministerId) const;
    /** 0 for a type outside the table. */
    int32_t GetMaxBrigades(uint32_t divisionType) const;

    /** Days between a dated send and its delivery. */
    int32_t send_delay_days = 0;
    /** Scales the supplies and oil an offensive costs. */
    float offensive_cost_factor = 1.0f;
    /** Per division type 0 to 140. */
    int32_t max_brigades[141] = {};
    /** Owned. */
    CLinkedList<CWar*> wars;
    /** Owned: every minister of the game. */
    CLinkedList<CMinister*> ministers;
    /** Owned: every leader of the game. */
    CLinkedList<CLeader*> leaders;
    /** Leaders without a country, ready to be hired again. */
    CLinkedList<CLeader*> leader_pool;
    CLinkedList<CObjectId> dormant_ministers;
    CLinkedList<CObjectId> dormant_leaders;
};

/** Built by a static initialiser; lives for the whole process. */
extern CGlobalData GlobalData;

/** Every country computer-controlled, then 343 and 163 get their fixed kinds. */
void ResetCountryControllerKinds();
