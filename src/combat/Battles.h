// The eight battle kinds and their side classes.
#pragma once
#include <cstdint>
#include <map>

#include "combat/Combat.h"
#include "units/UnitList.h"

class CDivision;

// ---------------------------------------------------------------- sides

class CLandCombatSide : public CCombatSide {
public:
    explicit CLandCombatSide(bool attacker) : CCombatSide(attacker) {}
    ~CLandCombatSide() override;
    void DoRound(CUnit* unit, CCombatSide* enemy) override;
    void Fight(CCombatSide* enemy) override;
    CUnitList* GetUnits() override { return &units; }
    CUnitList* GetLandUnits() override { return &units; }

    CUnitList units;
    /** Command capacity per source province. */
    std::map<uint32_t, int32_t> capacityByProvince;
    // --- land side (round) ---
};

class CNavalCombatSide : public CCombatSide {
public:
    explicit CNavalCombatSide(bool attacker) : CCombatSide(attacker) {}
    ~CNavalCombatSide() override;
    void DoRound(CUnit* unit, CCombatSide* enemy) override;
    CUnitList* GetUnits() override { return &units; }
    CUnitList* GetNavalUnits() override { return &units; }
    void Fire(CCombatSide* enemy) override;
    float GetEngagementRange(int32_t unused) const;
    void InitPositioning();
    void UpdatePositioning();

    CUnitList units;
    float positioning = 0.5f;
    // --- naval side (round) ---
};

class CAirCombatSide : public CCombatSide {
public:
    explicit CAirCombatSide(bool attacker) : CCombatSide(attacker) {}
    ~CAirCombatSide() override;
    void DoRound(CUnit* unit, CCombatSide* enemy) override;
    CUnitList* GetUnits() override { return &units; }
    CUnitList* GetAirUnits() override { return &units; }

    CUnitList units;
    // --- air side (round) ---
};

/** The attacking side of a bombardment or strike. */
class CBombardmentSide : public CCombatSide {
public:
    explicit CBombardmentSide(bool attacker) : CCombatSide(attacker) {}
    ~CBombardmentSide() override;
    void DoRound(CUnit* unit, CCombatSide* enemy) override;
    CUnitList* GetUnits() override { return &units; }
    CUnitList* GetAirUnits() override { return &units; }
    bool HasNuclearStrike() override;
    void OnNuclearStrike() override;

    CUnitList units;
    // --- bombardment side (round) ---
};

/** The defending side of a bombardment or strike. */
class CBombardedSide : public CCombatSide {
public:
    explicit CBombardedSide(bool attacker) : CCombatSide(attacker) {}
    ~CBombardedSide() override;
    void DoRound(CUnit* unit, CCombatSide* enemy) override;
    CUnitList* GetUnits() override { return &units; }

    CUnitList units;
    // --- bombarded side (round) ---
};

// ---------------------------------------------------------------- battles

class Landcombat : public Combat {
public:
    Landcombat(CProvince* where, const CObjectId& combatId);
    ~Landcombat() override;
    const char* GetTypeName() const override { return "Landcombat"; }
    void StartEffects() override {}
    void StopEffects() override {}
    // --- land battle (round) ---
};

/** The naval battles alive (made and not yet deleted, ended ones too): the only battles of the naval kind. */
int32_t LiveNavalBattleCount();

class Navalcombat : public Combat {
public:
    Navalcombat(CProvince* where, const CObjectId& combatId);
    Navalcombat(const Navalcombat&) = delete;
    Navalcombat& operator=(const Navalcombat&) = delete;
    ~Navalcombat() override;
    const char* GetTypeName() const override { return "Navalcombat"; }
    int32_t GetMinHoursBeforeRetreat() const override { return 4; }
    void StartEffects() override {}
    void StopEffects() override {}
    void CombatStarted() override;
    void OnNavalCombatStat(const CKVEvent& event) override;
    void DoPhase() override;
    virtual void Slot33(int32_t, int32_t, int32_t, int32_t) {}

    float distance = 1.0f;
    // --- naval battle (round) ---
    /** The start's distance from the two sides' ranges, the defender's spotting, night and weather. */
    void SetStartDistance();
    /** One phase's move of the distance towards the range of the faster, better-led side. */
    void MoveDistance();
    /** 0.05..2.0: rA + f (rD - rA), f 0.6 when the longer-ranged defender spots the attacker, else
     *  0.05; less 0.3 at night and 0.1 to 0.5 by the weather. */
    static float StartDistance(float rA, float rD, bool defenderSpots, bool night, int32_t weather);
    /** 0.01..2.0: towards the goal by the step without passing it; p is the speed and skill lead. */
    static float DistanceAfterRound(float distance, float rangeA, float rangeD, float p, bool bothCarriers);
    /** The bound of the informed target draw: combat constant 219, or the two positionings' whole sum
     *  when it is -1; below 1 no draw is made. */
    static int32_t InformedChoiceBound(int32_t constant219, float mine, float theirs);
};

class Aircombat : public Combat {
public:
    Aircombat(CProvince* where, const CObjectId& combatId);
    ~Aircombat() override;
    const char* GetTypeName() const override { return "Aircombat"; }
    int32_t GetMinHoursBeforeRetreat() const override { return 2; }
    void StartEffects() override {}
    void StopEffects() override {}
    virtual void Slot33(int32_t, int32_t, int32_t, int32_t) {}
    // --- air battle (round) ---
};

/** Kinds 4, 5 and 7. */
class Bombardment : public Combat {
public:
    Bombardment(CProvince* where, const CObjectId& combatId, int32_t battleKind);
    ~Bombardment() override;
    const char* GetTypeName() const override { return "Bombardment"; }
    void StartEffects() override {}
    void StopEffects() override {}
    void CombatEnded() override;
    void DoPhase() override;
    virtual void Slot33(int32_t, int32_t, int32_t, int32_t) {}
    // --- bombardment (round) ---
    /** Clears the flag of the bomb this strike spent (the attackers' first air unit carrying one,
     *  its first flagged division); every machine calls it when it handles the strike's event. */
    void ClearSpentBomb();
    /** Damage dealt so far, by building kind 0..10. */
    float buildingDamage[11] = {};
    /** Oil, rare materials, energy and metal taken so far. */
    float resourceDamage[4] = {};
    /** Kinds 5 and 7 over land; the strategic kinds always. */
    virtual bool DamagesBuildings() const;
    /** One hour of the attackers' missions against the province's buildings and stocks. */
    void ApplyMissionDamage();
    /** Carriers' organisation spent by the strike (kinds 7 and 8); closing applies the losses. */
    void WearCarriers(float factor, bool closing = true);
    /** The 80-byte damage event: the attackers' country, stocks, buildings and the report flag. */
    CKVEvent* MakeDamageEvent(const float (&buildings)[11], const float (&stocks)[4], uint8_t reportOnly) const;
    /** The province's anti-air fires at the attackers' divisions (carriers alone when `carriers`),
     *  and the attackers take the losses. */
    void FireAntiAirAtAttackers(bool carriers);
};

/** Kinds 6 and 8. */
class StratBombardment : public Bombardment {
public:
    StratBombardment(int32_t battleKind, CProvince* where, const CObjectId& combatId);
    const char* GetTypeName() const override { return "StratBombardment"; }
    void CombatEnded() override;
    void DoPhase() override;
    // --- strategic bombardment (round) ---
    bool DamagesBuildings() const override { return true; }
};

/** The battle of that kind (1..8) in the province; null for any other kind. */
Combat* CreateBattle(int32_t battleKind, CProvince* where, const CObjectId& combatId);
