// A battle in a province, and the two sides that fight it.
#pragma once
#include <cstdint>
#include <string>

#include "core/DynamicReceiver.h"
#include "core/GameDate.h"
#include "core/LinkedList.h"
#include "core/NamedObject.h"
#include "core/ObjectId.h"

class CCountry;
class CKVEvent;
class CLeader;
class CProvince;
class CUnit;
class CUnitList;
class Combat;

enum CombatKind : int32_t {
    kCombatLand = 1,
    kCombatNaval = 2,
    kCombatAir = 3,
    kCombatBombardLand = 4,
    kCombatBombardNaval = 5,
    kCombatStrategic = 6,
    kCombatBombardNavalB = 7,
    kCombatBombardNavalC = 8,
};

/** The battle modifiers a round records on a division; the battle keeps one shown flag each. */
enum BattleModifier : int32_t {
    BM_AMPH_PENALTY = 0,
    BM_BASE_PROXIMITY,
    BM_BLIZZARD,
    BM_CARRIER_DOCTRINE,
    BM_DISSENT,
    BM_DIVISION_PENALTY,
    BM_DUGIN_MODIFIER,
    BM_ENCIRCLEMENT_PENALTY,
    BM_ENVELOPMENT_PENALTY,
    BM_FOREST,
    BM_FORT_MODIFIER,
    BM_FROZEN,
    BM_HQ_NEARBY,
    BM_JUNGLE,
    BM_LEADER_BONUS,
    BM_MARSH,
    BM_MOUNTAIN,
    BM_HILLS,
    BM_MUDDY,
    BM_NIGHT_MODIFIER,
    BM_PARATROOP_PENALTY,
    BM_RAIN,
    BM_RIVER_PENALTY,
    BM_SNOW,
    BM_STORM_MODIFIER,
    BM_URBAN,
    BM_SHORE_BOMBARD,
    BM_NIGHT_FLYER,
    BM_OFFENSIVE_DOCTRINE,
    BM_DEFENSIVE_DOCTRINE,
    BM_SUPERIOR_TACTITIAN,
    BM_STACKING_PENALTY,
    BM_DIFFICULTY,
    BM_LACK_OF_SUPPLIES,
    BM_OUT_OF_FUEL,
    BM_DESERT,
    BM_WEATHER_EQ,
    BM_MINISTER_MODS,
    BM_PANZER_LEADER,
    BM_COMMANDO,
    BM_SEAWOLF,
    BM_MULTIPLE,
    BM_SURPRISE,
    BM_RADAR_STATION,
    BM_COMBINED_ARMS,
    BM_BETTER_COMBINED_ARMS,
    BM_EXPERIENCE,
    BM_INTERCEPT,
    BM_MISSION_EFFICIENCY,
    BM_ESE,
    BM_AIRCOMBAT,
    BM_INTEL_ADVANTAGE,
    BM_FLEET_DESTROYER,
    BM_TANK_BUSTER,
    BM_CARPET_BOMBER,
    BM_CLEAR,
    BM_PLAIN,
    BM_COUNT
};
static_assert(BM_COUNT == 57);

/** A division's weather column for the province weather 0..6 (clear, frozen, rain, snow, storm,
 *  blizzard, muddy): 0..6 attacking, 19..25 defending; 51 for any other weather. */
int32_t GetWeatherModifierIndex(int32_t weather, bool attacker);

/** Most divisions a side collects as targets in one fire. */
inline constexpr int32_t kMaxCombatTargets = 1024;

/** A battle's current combat event: index 0..6 (7 none) and when it runs out. */
struct CombatEventRecord {
    uint32_t index = 7;
    CGameDate until;
    /** Loss factors of a hit while the record lasts. */
    float GetStrengthFactor(bool targetIsAttacker) const;
    float GetOrganisationFactor(bool targetIsAttacker) const;
};

/** One side of a battle: its countries, commander, retreat state and counters. */
class CCombatSide {
public:
    explicit CCombatSide(bool attacker);
    virtual ~CCombatSide();
    CCombatSide(const CCombatSide&) = delete;
    CCombatSide& operator=(const CCombatSide&) = delete;

    int32_t divisionCount = 0;
    int32_t commandCapacity = 0;
    int32_t counter1 = 0;
    int32_t counter2 = 0;
    int32_t joinedDivisions = 0;
    float roundValue = 0.0f;
    CLinkedList<uint32_t> countries;
    int32_t retreatProvince = 0;
    uint8_t retreating = 0;
    uint8_t lost = 0;
    Combat* battle = nullptr;
    CLeader* commander = nullptr;
    int32_t countryId = 0;
    uint8_t isAttacker = 0;
    uint8_t surprised = 0;

    // Virtual operations, in slot order.
    /** The kind's round for one unit: leaves each division's fire and defence efficiency. */
    virtual void DoRound(CUnit* unit, CCombatSide* enemy) = 0;
    virtual void Fight(CCombatSide* enemy);
    virtual CUnitList* GetUnits() { return nullptr; }
    virtual CUnitList* GetLandUnits() { return nullptr; }
    virtual CUnitList* GetNavalUnits() { return nullptr; }
    virtual CUnitList* GetAirUnits() { return nullptr; }
    virtual void Fire(CCombatSide* enemy);
    virtual void SetLeader(CLeader* leader);
    virtual float GetRoundValue() const { return roundValue; }
    virtual bool RemoveUnit(CUnit* unit);
    virtual bool DestroyUnit(CUnit* unit, uint32_t killerCountry);
    virtual void RequestReplacementLeader(CLeader* leader);
    virtual void OnLeaderKilled(CLeader* leader);
    virtual void RemoveAllUnits();
    virtual void OnBegin() {}
    virtual void EndBattle();
    virtual void RebuildCountryList();
    /** Host only, once the battle has fought its minimum hours: 37 to every machine. */
    virtual void RequestRetreat(CUnit* unit, uint32_t province);
    virtual void OnRetreatRequest(CUnit* unit, uint32_t province);
    virtual void BeginPursuit() {}
    virtual bool HasNuclearStrike() { return false; }
    virtual void OnNuclearStrike() {}
    virtual void RetreatNow(CUnit* unit);
    virtual bool IsHost() const;

    const CUnitList* Units() const { return const_cast<CCombatSide*>(this)->GetUnits(); }
    void Join(CUnit* unit, bool attacker);
    void PostDeleteUnit(CUnit* unit);
    void ApplyRoundLosses(int32_t argument);
    void OfferLeader(CLeader* leader);
    /** Whether the commander leads the unit: its leader, or its built-in one when it has none. */
    bool CommandsUnit(const CUnit* unit) const;
    /** The unit left the side: a commander who led it gives way to the best leader left (none
     *  once the side is empty), so that no side keeps a departed unit's built-in leader. */
    void ReplaceCommanderOf(const CUnit* unit);
    CCombatSide* GetOpponent() const;
    CCountry* GetCountry() const;
    float GetTotalStrength() const;
    float GetAverageOrganisation() const;
    /** The side's attempt to start a combat event (land battles, host). */
    void TryCombatEvent();
    /** The fort damage fields of the bombard-damage event. */
    static void FillFortDamage(CKVEvent& event, float damage);
    /** Pulls the side's units out of the land battles they attack from outside (retreat work). */
    void WithdrawAttackers(bool whole);
    /** The step delay a battle's end puts on a moving land unit. */
    void DelayMove(CUnit* unit);
};

class Combat : public CNamedObject, public CDynamicReceiver {
public:
    /** Takes ownership of both sides and points them back to the battle. */
    Combat(CProvince* where, const CObjectId& combatId, CCombatSide* attackerSide, CCombatSide* defenderSide);
    ~Combat() override;

    // Fields, in order (the name is the named object's).
    CLinkedList<CObjectId> killedDivisions;
    uint8_t modifierSeen[BM_COUNT] = {};
    CombatEventRecord* combatEvent = nullptr;
    uint8_t started = 0;
    uint8_t ended = 0;
    int32_t hours = 0;
    uint8_t decisive = 0;
    int32_t largestUnit = 0;
    uint8_t inPhase = 0;
    int32_t kind = kCombatLand;
    CProvince* province = nullptr;
    CCombatSide* attacker = nullptr;
    CCombatSide* defender = nullptr;
    uint32_t provinceId = 0;
    CGameDate startDate;
    uint8_t firstPhase = 1;
    uint8_t interception = 0;
    /** Per-country equipment gained from and lost to the enemy, one counter per equipment kind. */
    struct EquipmentTally {
        uint32_t country = 0;
        int32_t gained[37] = {};
        int32_t lost[37] = {};
    };
    CLinkedList<EquipmentTally*> equipmentTallies;

    /** The convoy raid's one exchange of fire: ships fire their convoy attack at defending targets. */
    uint8_t convoy = 0;

    // --- what the losses report and the strategic bombing read (their work comes later) ---
    uint8_t nuclear = 0;
    /** Set: no report of this battle. */
    uint8_t report_suppressed = 0;
    /** One entry per result of a strategic bombing. */
    CLinkedList<int32_t> results;
    // Losses report and balance
    /** The attacker's share in (0, 1) of both sides' strength times organisation. */
    float GetBalance() const;
    /** Both sides have a commander and a country (strikes on a place need no defender). */
    bool HasBothSides() const;
    /** A country of either side is the human player's or under the player's military control. */
    bool IsPlayerInvolved() const;
    bool InvolvesHumanPlayer() const { return IsPlayerInvolved(); }
    /** The attacking side, and but for strikes on a place the defending side, has a commander and a
     *  country in its list: the battle the windows list and show. */
    bool IsActive() const;
    /** The battle's sound pattern from its start again; the page showing the battle calls it. */
    void StartSound();
    void StopSound();
    /** Whether this machine plays the battle's pattern. */
    bool IsSoundRunning() const;
    /** The equipment report in the player's style, valid until the next call; null while mod 7 is below 2. */
    virtual const char* BuildLossesReport() const;

    // Virtual operations, in slot order.
    int32_t HandleEvent(CKVEvent* event) override;
    const char* GetName() const override { return CNamedObject::GetName(); }
    virtual const char* GetTypeName() const { return "Combat"; }
    virtual void SetDecisive(CCombatSide* winner, CCombatSide* loser);
    virtual bool IsPointless() const;
    virtual bool IsValid() const;
    virtual int32_t Slot8(int32_t, int32_t) { return 0; }
    virtual int32_t GetMinHoursBeforeRetreat() const { return 0; }
    virtual void AddUnit(CUnit* unit, bool attacker);
    virtual bool RemoveUnit(CUnit* unit, bool attacker);
    virtual bool DeleteUnit(CUnit* unit, bool attacker);
    virtual void Retreat(CUnit* unit, uint32_t province, bool attacker);
    virtual void ClampSideCounts(CLeader* leader);
    virtual void OnEnded();
    virtual void StartEffects() {}
    virtual void StopEffects() {}
    virtual bool TryJoin(CUnit* unit);
    virtual void PostJoinAttacker(CUnit* unit);
    virtual void PostJoinDefender(CUnit* unit);
    virtual void CombatStarted();
    virtual void CombatEnded();
    virtual void ScheduleNextPhase();
    virtual void ReportResult();
    virtual void Slot25(int32_t, int32_t) {}
    /** Clears the shown flags, then both sides prepare their divisions for the fire. */
    virtual void ResetModifierFlags();
    virtual void OnNavalCombatStat(const CKVEvent& event) { (void)event; }
    virtual void OnHour() {}
    virtual void Begin();
    virtual void DoPhase();
    virtual bool CanRetreat() const;
    virtual bool IsOver() const { return attacker->lost || defender->lost; }

    // Non-virtual operations.
    /** Removes the unit from whichever side holds it (the stand-in for the combat server's removal). */
    bool RemoveUnit(CUnit* unit);
    void ReplaceCountry(uint32_t oldCountry, uint32_t newCountry);
    // Tag change: a country taking another id, and a leader leaving its unit
    /** The old id becomes the new one in place in both sides' lists and in each side's country field. */
    void ReplaceParticipant(uint32_t oldCountry, uint32_t newCountry);
    /** A side commanded by the leader chooses another; a side left without one clears its two counters. */
    void OnLeaderLeaves(CLeader* leader);
    CProvince* GetProvince() const { return province; }
    /** Drops the combat event once its time is over (run on the last step of each game hour). */
    void ExpireCombatEvent();
    /** Each side, the attacker first, is offered the leader of each of its units in list order (a
     *  side keeps its commander unless the leader outranks it). Run at each game hour on every
     *  machine, for the land, naval and air battles that no side is falling back from. */
    void OfferLeaders();
    const CombatEventRecord* GetCombatEvent() const { return combatEvent; }
    /** The side a unit fights on, or null. */
    CCombatSide* SideOf(const CUnit* unit) const;
    bool Holds(const CUnit* unit) const { return SideOf(unit) != nullptr; }
    /** The battle modifier's text key; null outside 0..56. */
    static const char* GetModifierName(int32_t index);

    /** The surprise test of the first phase: the side it surprises, or null. */
    CCombatSide* RunSurpriseTest();
    /** Stamps the date of last battle of every war between the two sides' countries. */
    void StampWarDates();
    /** Sends 36 now, reports, queues the second 36 to the combat server. */
    void SendEnded();
    /** The human player's message that a battle of theirs started. */
    void PostStartMessage();
    /** The country a land win hands the province to: the leading country when one of its units
     *  stands here, else the owner of the last winning unit here. */
    CCountry* ChooseTaker(const CCombatSide* winner) const;

private:
    CCountry* takerAtEnd = nullptr;
};

/** The battle registered under the id, or null (an object of another class is not a battle). */
Combat* FindCombat(const CObjectId& combatId);

