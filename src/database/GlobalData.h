// The one global game-data object: world-wide state that belongs to no country, the game
// constants, and the world's hourly, daily and game-start chores.
#pragma once
#include <cstdint>
#include <vector>

#include "core/LinkedList.h"
#include "core/ObjectId.h"
#include "core/OwningList.h"
#include "country/CountryTable.h"
#include "database/MiscConstants.h"
#include "platform/Files.h"
#include "core/GameDate.h"

class CForceMemory;
class CAlliance;
class CMapSprite;
class CDivisionModel;
class CDivision;
class CCombatServer;
class CCountryServer;
class CDiplomacyServer;
class CEspionageServer;
class CEventDatabase;
class CLeaderServer;
class UnitServer;
class CFlagSet;
class CBlockNode;
class CKVEvent;
class CStatementReader;
class CLeader;
class CMinister;
class MinisterPersonality;
class CTechTeam;
class CPeace;
class CTreaty;
class CWar;
class ScenarioInfo;

inline constexpr int kEquipmentKindCount = 37;

struct NukedRecord {
    uint32_t firstCountry = 0;
    uint32_t secondCountry = 0;
    uint32_t province = 0;
    CGameDate date;
    bool operator==(const NukedRecord& o) const
    {
        return firstCountry == o.firstCountry && secondCountry == o.secondCountry && province == o.province;
    }
};

/** A scripted event that a saved game had pending. */
struct QueuedEventRecord {
    uint32_t country = 0;
    uint32_t eventId = 0xFFFFFFFFu;  // -1 when not set
    CGameDate date;
    bool operator==(const QueuedEventRecord& o) const { return country == o.country && eventId == o.eventId; }
};

/** The mission kinds that have a per-country value: 1, 4, 5, 6 and 33, in that order; -1 for others. */
int32_t MissionValueSlot(int32_t missionKind);
constexpr int32_t kMissionValueCount = 5;
constexpr int32_t kMissionEfficiencyRows = 54;
/** The row of the mission efficiency table for a unit category and mission kind; -1 for none. */
int32_t MissionEfficiencyRow(int32_t category, int32_t missionKind, bool flag);

class CGlobalData {
public:
    CGlobalData();
    virtual ~CGlobalData();
    CGlobalData(const CGlobalData&) = delete;
    CGlobalData& operator=(const CGlobalData&) = delete;

    virtual int32_t HandleEvent(CKVEvent* event);

    /** The globaldata block of game files. */
    int32_t Read(CStatementReader& reader);
    CBlockNode* Write();

    /** Reads db\misc.txt into the blocks and derives every constant (start-up, once). */
    void LoadMiscConstants();
    /** Reads db\resource_values.csv (game start). */
    void LoadResourceValues();
    /** Reads db\mission_eff.csv into the mission efficiency table; rows the file does not reach
     *  keep their values (the unit database clears the table first). */
    void LoadMissionEfficiency();
    /** What a unit's mission efficiency is worth for its category (1..8) and mission kind; the
     *  flag picks category 1's second set of rows. 0 for a pair without a row. */
    float GetMissionEfficiencyEffect(int32_t category, int32_t missionKind, float efficiency, bool flag) const;
    /** While the air-distance switch (map 2) is 1: reads airdist.tbl of the map folder, rebuilding it
     *  from distances.csv when missing. Any failure clears the switch and leaves no table in use. */
    void LoadAirDistances();
    /** Whether the table is loaded and the switch is on. */
    bool HasAirDistances() const;
    /** In hundreds of kilometres; 0 for the same province or identifier 0. Both identifiers must
     *  lie in 1..airDistanceProvinces. */
    float GetAirDistance(uint32_t a, uint32_t b) const;
    /** Asks the processor for GetAirDistance(a, b)'s entry ahead of the lookup; changes nothing. */
    void PrefetchAirDistance(uint32_t a, uint32_t b) const;
    void FreeAirDistances();

    void RebuildTreatyFlags();
    /** Every hour: the provinces' convoy-owner and passing-convoy lists and the ports' departure
     *  and arrival lists, emptied and filled again from every country's convoys. */
    void RebuildConvoyLists();
    void ExecuteTradeAgreements();

    // Per-game services.
    void CreateGlobalFlags();
    void DestroyGlobalFlags();
    void CreateDormantLists();
    void DestroyDormantLists();
    void ClearPools();
    bool AreBlocLeadersAtWar() const;
    CWar* GetBlocLeadersWar() const;
    /** Start-up: the unit database in its twenty steps, after the game constants and the map. */
    virtual void LoadUnitDatabase();
    /** Shut-down: releases what the unit database load created. */
    virtual void FreeUnitDatabase();
    /** The `eyr` block of the division type file, after its opening brace. */
    void LoadEyrDefinitions(CStatementReader& reader);
    /** An `upgrade` block of a division model file: one custom path from `source`. */
    void LoadUpgradePaths(CStatementReader& reader, int32_t source);

    CLinkedList<CObjectId>* GetDormantTeams() const { return dormantTeams; }
    /** `economy` n of db\misc.txt; 0 past the block. */
    float GetEconomyConstant(uint32_t index) const
    {
        return index < sizeof misc.economy / sizeof misc.economy[0] ? misc.economy[index] : 0.0f;
    }
    // The diplomacy constants of the alliance and war requests.
    /** `diplomacy` n of db\misc.txt; 0 past the block. */
    float GetDiplomacyConstant(uint32_t index) const
    {
        return index < sizeof misc.diplomacy / sizeof misc.diplomacy[0] ? misc.diplomacy[index] : 0.0f;
    }
    /** Every pooled tech team joins its country's team list (dormant when listed so). */
    void AssignTechTeams();
    void AssignTechTeamsOfCountry(uint32_t countryId);
    CLinkedList<CObjectId>* GetDormantMinisters() const { return dormantMinisters; }
    CLinkedList<CObjectId>* GetDormantLeaders() const { return dormantLeaders; }

    // 1. Dates.
    CGameDate startDate;
    CGameDate endDate;
    // 2. The winner, shown by the end-of-game screen.
    CObjectId winner;
    // 3. Scenario texts.
    char scenarioName[256] = {};
    char panelName[256] = {};
    uint32_t savedCountry = 0;
    // 4. Game-session services (owned by the game session), in slot order.
    CCountryServer* countryServer = nullptr;
    CCombatServer* combatServer = nullptr;
    UnitServer* unitServer = nullptr;
    CLeaderServer* leaderServer = nullptr;
    CEventDatabase* eventDatabase = nullptr;
    CDiplomacyServer* diplomacyServer = nullptr;
    CEspionageServer* espionageServer = nullptr;
    // 5. The faction alliances, also in the alliance list.
    CAlliance* axis = nullptr;
    CAlliance* allies = nullptr;
    CAlliance* comintern = nullptr;
    // 6. Owning lists.
    COwningList<CAlliance> alliances;
    COwningList<CWar> wars;
    COwningList<CTreaty> treaties;
    /** Whether a peace treaty in the list binds the two countries (either way round). */
    bool HasPeaceTreatyBetween(uint32_t a, uint32_t b) const;
    /** The trade agreements between the country and another country of the table, in list order.
     *  The reference holds until a list of treaties changes. */
    const std::vector<CTreaty*>& TradeTreatiesOf(uint32_t country) const;
    /** Pending peace offers. */
    COwningList<CPeace> peaceOffers;
    /** Trade agreements may be offered: off at a game's start, on once trading opens. */
    uint8_t trade_agreements_available = 1;
    /** Made by the unit database load; the first map sprite of the run fills the sprite cache. */
    CMapSprite* mapSprite = nullptr;
    // 7. The scenario header of the running game.
    ScenarioInfo* scenario = nullptr;
    // 11. Pools.
    COwningList<CMinister> ministers;
    COwningList<CTechTeam> techTeams;
    COwningList<CLeader> leaders;
    // 16. Minister personalities, loaded once with the unit database; freed with it.
    CLinkedList<MinisterPersonality*> personalities;
    // 12. Global flags of the running game.
    CFlagSet* globalFlags = nullptr;
    // The game constants, between groups 13 and 14.
    CMiscBlocks misc;
    // 14. The computer opponent's per-province table, from the unit database load to its release.
    /** The computer opponent's memory of forces by province, one entry per province of the map. */
    CForceMemory* forceMemory = nullptr;
    CForceMemory* GetForceMemory() const { return forceMemory; }
    // 15. Dormant lists of the running game.
    CLinkedList<CObjectId>* dormantTeams = nullptr;
    CLinkedList<CObjectId>* dormantMinisters = nullptr;
    CLinkedList<CObjectId>* dormantLeaders = nullptr;
    /** Ships recorded as sunk, each with what sank it; filled by the save blocks and the battles. */
    CLinkedList<CDivision*> sunk_ships;
    /** Frees the sunk-ship records; they belong to the game that read them. */
    void DeleteSunkShips();
    // 17. Loss statistics [country][equipment kind].
    uint32_t kills[kCountryTableSize][kEquipmentKindCount] = {};
    uint32_t losses[kCountryTableSize][kEquipmentKindCount] = {};
    // 18, 19.
    CLinkedList<NukedRecord> nuked;
    CLinkedList<QueuedEventRecord> queuedEvents;
    /** Value of one unit of each good, in resource order, for weighing trade offers. */
    float resourceValues[6] = {};
    /** {add, floor, factor} per row of db\mission_eff.csv. */
    float missionEfficiency[kMissionEfficiencyRows][3] = {};
    /** airdist.tbl mapped as it lies: after its 16-bit N, one little-endian distance per pair
     *  (a, b), 1 <= a < b <= N, ordered by a then b, in whole kilometres. Only the pages read are
     *  held in memory (at 10,000 provinces the whole table is 100 MB). */
    plat::MappedFile airDistanceFile;
    /** N entries: where row a starts, less a + 1 (entry 1 is -1; entry 0 unused). */
    std::vector<int32_t> airDistanceRows;
    /** N of the loaded table; 0 when none is loaded. */
    int32_t airDistanceProvinces = 0;
    /** Moves on each load or release of the table: what was read from it holds while it stands. */
    uint32_t airDistanceGeneration = 0;

    // Movement and supply figures the path finders and the province graph read.
    /** Copied into every new country. */
    float mission_initial_values[kMissionValueCount] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    /** Against which the country's own values scale movement times. */
    float mission_reference_values[kMissionValueCount] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    /** Movement times of units that lack oil are multiplied by it. */
    float no_oil_movement_factor = 1.0f;
    /** Days between the per-node steps of resource gathering; above 0 also selects the port scoring. */
    int32_t node_transfer_interval = 0;

    // --- Orders, government and leaders ---
    /** The global list of leaders (the pool of leaders without a country). */
    COwningList<CLeader>* GetLeaderList() { return &leaders; }
    /** Into the leader pool unless it is there already; 1 when added. */
    int32_t AddDormantLeader(CLeader* leader);
    /** The country's ministers of the pool into `out`; with the end-year switch on, those whose
     *  years miss the game are deleted instead. */
    void DistributeMinisters(uint32_t countryId, CLinkedList<CMinister*>& out);
    /** Every fitting leader of the pool to its country (the pool keeps them); the others excluded. */
    void DistributeLeaders();
    /** The fitting leaders of one country leave the pool for its list; the others are excluded. */
    void DistributeLeadersOfCountry(uint32_t countryId);
    /** Null for an identifier no minister of the global list has. */
    CMinister* FindMinister(const CObjectId& ministerId) const;
    /** 0 for a type outside the table. */
    int32_t GetMaxBrigades(uint32_t divisionType) const;
    /** Null at or past DivisionTypeCount or without models; the first model for a number out of range. */
    CDivisionModel* GetDivisionModel(uint32_t type, int32_t model) const;
    /** Null outside 0..139 or without models; the first model for a number out of range. */
    CDivisionModel* GetBrigadeModel(uint32_t type, int32_t model) const;
    /** Days between a dated send and its delivery. */
    int32_t send_delay_days = 0;
    /** Scales the supplies and oil an offensive costs. */
    float offensive_cost_factor = 1.0f;
    /** Game constants the country queries read: the last research slot, and how brigade
     *  modifiers combine with their division's (1 to 5; any other value: the division's alone). */
    int32_t research_slot_limit = 49;
    int32_t brigade_modifier_mode = 0;
    /** On once the days since the game's start reach trade value 1, as trading opens. */
    uint8_t tribute_switch = 0;

    // --- The globaldata block's nested parts ---
    /** One equipment block after its opening brace: 0 at its closing brace, 1 after an illegal tag
     *  (the rest is left to the caller), -1 when the input ended. */
    int32_t ReadLossStatistics(CStatementReader& reader, int32_t kind);
    CBlockNode* BuildLossStatisticsNode(int32_t kind) const;
    /** 0 at the record's closing brace, -1 when the input ended. */
    int32_t ReadNukedRecord(CStatementReader& reader, NukedRecord& record);
    CBlockNode* BuildNukedRecordNode(const NukedRecord& record) const;
    /** The queued_events block after its opening brace: 0 at its closing brace, 1 after an entry
     *  that is no event (the rest is left to the caller), -1 when the input ended. */
    int32_t ReadQueuedEvents(CStatementReader& reader);
    /** Null when no queued event lies after today. */
    CBlockNode* BuildQueuedEventsNode() const;

    // Country unit totals
    /** Recounts every country's division counts, nominal needs and consumption totals. */
    void UpdateCountryUnitTotals();

private:
    void OnHour(CKVEvent* event);
    void OnDay();
    void OnGameStarted();
    void ApplyPuppetRule();
    void ScheduleScriptedEvents();
    void MarkDormantObjects();
    // Posting through the engine's scheduler.
    void SendPuppetJoin(uint32_t masterId, uint32_t puppetId, CAlliance* masterAlliance);
    void ScheduleExecuteEvent(uint32_t eventId, uint32_t countryId, const CGameDate& date);
    void CleanSchedulerOnFirstDay();

    // The pairs bound by peace, sorted, made again once any list of treaties changed (a treaty's
    // type and countries are set before it is listed).
    mutable std::vector<uint64_t> peacePairs_;
    mutable uint64_t peacePairsStamp_ = ~uint64_t{0};
    // Each country's trade agreements, in list order, made again once any list of treaties changed.
    mutable std::vector<std::vector<CTreaty*>> tradeTreaties_;
    mutable uint64_t tradeTreatiesStamp_ = ~uint64_t{0};
    // The treaties as listed when the hour last offered itself to them, kept while no treaty list changed.
    std::vector<CTreaty*> treatyWalk_;
    uint64_t treatyWalkStamp_ = ~uint64_t{0};
};

extern CGlobalData GlobalData;

/** Game days since the game started. */
extern int32_t GameDayCounter;
/** Set on the day of trade position 1. */
extern bool StartupPeriodFlag;
/** Cleared from the day of trade position 2. */
extern bool FirstDaysFlag;

/** The rule switches of the globaldata block's `rules`, in its order; all on at program start. */
enum GameRule : int32_t {
    kRuleProduction,
    kRuleDiplomacy,
    kRuleTechnology,
    kRuleConvoy,
    kRuleIntelligence,
    kGameRuleCount,
};
extern uint8_t GameRuleSwitches[kGameRuleCount];
/** Set by `desc`: the province writer treats every province as worth writing. */
extern bool AllProvincesFlag;
/** The script keyword of an equipment kind 0..36; null outside. */
const char* EquipmentKindKeyword(int32_t kind);

/** Every country computer-led, then 343 gets kind 4 and 163 kind 5. */
int32_t ResetCountryControllerKinds();

/** Every leader file into the game data's leader pool. */
void LoadLeaders();
/** The leader files again for one country, refreshing the leaders that exist; no log lines. */
void LoadCountryLeaders(uint32_t countryId);
/** One leader file; a positive filter stops at the first leader of another country. */
void ReadLeaderFile(const char* path, int32_t filter);
