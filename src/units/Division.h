// A division of a map unit.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/DynamicReceiver.h"
#include "core/GameDate.h"
#include "core/ObjectId.h"
#include "country/SupplyRoute.h"
#include "units/CombatValues.h"
#include "units/Equipment.h"

class CAIAgent;
class CAIPlannedTaskForce;
class Combat;
class CCountry;
class CDivisionModel;
class CKVEvent;
class CUnit;
class CBlockNode;
class CStatementReader;

/** Division base type of transport ships. */
constexpr int32_t kDivisionBaseTransport = 30;
/** No division type: a division of this type is a lone brigade. */
constexpr uint8_t kNoDivisionType = 140;
constexpr int32_t kBrigadeSlotCount = 5;
/** One per combat condition, as the modifier tables' rows. */
constexpr int32_t kCombatModifierCount = 51;

/** The sixteen division flags, by bit of the saved `flag` value. */
enum DivisionFlag : int32_t {
    kFlagDormant = 0,
    kFlagLocked = 1,
    kFlagNoSupplies = 2,
    kFlagNoFuel = 3,
    kFlagCanUpgrade = 4,
    kFlagCanReinforce = 5,
    kFlagPrioritized = 6,
    kFlagCarriesNuke = 7,
    kFlagRocket = 8,
    kFlagCarrier = 9,
    kFlagSubmarine = 10,
    kFlagLand = 11,
    kFlagAir = 12,
    kFlagNaval = 13,
    kFlagStandAlone = 14,
    kFlagUpgradeBoost = 15,
    kDivisionFlagCount = 16,
};

/** The equipment-loss event's payload: 176 bytes in all. */
inline constexpr uint32_t kLossesSourceOffset = 14;
inline constexpr uint32_t kLossesCountryOffset = 20;
inline constexpr uint32_t kLossesEquipmentOffset = 24;
inline constexpr uint32_t kLossesSideOffset = 172;

// Division value summary
/** What one division brings, as the computer opponent weighs it; one static record rebuilt by
 *  every `GetValueSummary` call (copy what you keep before the next). */
struct DivisionValueSummary {
    uint32_t lead = 0;
    /** 164: no country. */
    uint32_t country = 164;
    /** V0..V4 air attacks, V5 anti-air, V6 V7 air losses, V8 hard, V9 soft, V10 naval, V11 transport. */
    float values[12] = {};
    /** Air, land, naval: 1 for the kind that built it. */
    uint32_t marks[3] = {};
    CGameDate date;
};
/** Cleared, with its country word 164. */
DivisionValueSummary* ResetDivisionValueSummary();

/** Strength a division lost to one cause (a country id, or a negative cause code). */
/** What one unit's hour needs for each of its divisions and is the same for all of them: the first
 *  division's supply efficiency (its HQ reach above all), worked out at first need. The divisions'
 *  fuel and supply draws change none of its inputs. */
struct CUnitHourShared {
    /** The answers that hold for one ground: read by an army's divisions where it stands. */
    struct CGroundAnswers {
        bool firstValueKnown = false;
        float firstValue = 0.0f;
        // An army's supply distance factor: its province, its home (fixed once found) and its
        // owner's supply distance modifier, none of which the draws touch.
        bool distanceFactorKnown = false;
        float distanceFactor = 0.0f;
        // The unit's in-supply answer. Of its inputs the draws touch only stocks and pools, and
        // turn it only by a draw that CCountry::supplyThresholdDraws counts: it is asked again
        // after one.
        bool inSupplyKnown = false;
        bool inSupply = false;
        uint64_t inSupplyDraws = 0;
        // The route of the divisions' supply draws, and through its entry the in-supply answer.
        CKeptSupplyRoute supplyRoute;
        // Whom and where the in-supply answer was asked for: the army's owner (its pointer and its
        // number), its controller's number and its province.
        const CCountry* inSupplyOwner = nullptr;
        uint32_t inSupplyOwnerId = 0;
        uint32_t inSupplyControllerId = 0;
        uint32_t inSupplyProvince = 0;
        // Whose first division value was worked out, where its army carries it to the next: the
        // army had one division and no commander of its own (so neither a logistics nor an HQ
        // leader), and the value read then only the division's owner, its offensive and its land
        // flag, and the army's owner and province.
        bool firstValueCarries = false;
        const CCountry* firstValueOwner = nullptr;
        const CCountry* firstValueUnitOwner = nullptr;
        uint32_t firstValueProvince = 0;
        bool firstValueOffensive = false;
        uint8_t firstValueLand = 0;
        // Where the distance factor was worked out: the army's province, its home (found already)
        // and its owner, all it reads but its owner's modifier, which only an event changes.
        uint32_t distanceProvince = 0;
        uint32_t distanceHome = 0;
        const CCountry* distanceOwner = nullptr;
        // Within a walk: the ground (province and army owner) these answers were left for, and the
        // world's counters when they were last known to hold.
        bool used = false;
        uint32_t province = 0;
        const CCountry* owner = nullptr;
        uint64_t routed = 0;
        uint64_t owners = 0;
        void Forget()
        {
            firstValueKnown = false;
            firstValueCarries = false;
            distanceFactorKnown = false;
            inSupplyKnown = false;
            supplyRoute.by = nullptr;
        }
    };
    // A country's armies stand on a few provinces, walked in turn: the answers of the last grounds
    // are kept side by side, the one in use marked.
    static constexpr int32_t kGrounds = 4;
    CGroundAnswers grounds[kGrounds];
    int32_t ground = 0;
    int32_t previousGround = 0;
    int32_t groundNext = 1;
    CGroundAnswers& G() { return grounds[ground]; }
    const CGroundAnswers& G() const { return grounds[ground]; }
    // The paying country's organisation difficulty: its controller kind, its alliance and the game's
    // difficulty level, none of which the draws touch. Kept for the last country asked.
    const CCountry* difficultyCountry = nullptr;
    float difficulty = 0.0f;
    // Set by the hour for the division it asks about: it stands at its full organisation, so a change
    // shown not to be negative may be answered as 0 without the first division's value.
    bool atFullOrganisation = false;
    // The division factors last asked (the regain's, its row 3) and for whom: the controller, the
    // division's type and its first five brigade types, all it reads but the controller's tables,
    // which only an event changes. A few are kept: a country's armies of two or three kinds stand
    // mixed in its walk.
    struct CFactorAnswer {
        bool known = false;
        const CCountry* controller = nullptr;
        int32_t type = 0;
        int32_t brigades[5] = {};
        double factor = 0.0;
    };
    static constexpr int32_t kFactorAnswers = 4;
    CFactorAnswer factors[kFactorAnswers];
    int32_t factorNext = 0;
    int32_t factorLast = 0;
    // Within a country's walk of its units, the supply route, the in-supply answer, the difficulty,
    // the distance factor, the first value and the division factors are carried from one army's
    // hour to the next: between two armies' organisation steps what they read changes only through
    // a routed event or an owner's change, which the world's counters taken at the end of the last
    // step tell, and the stocks and pools they read only by a draw that
    // CCountry::supplyThresholdDraws counts, as within one hour. An army that does not carry
    // between ends every ground's answers.
    bool carryOpen = false;
    bool carried = false;
    uint64_t carriedRouted = 0;
    uint64_t carriedOwners = 0;
    /** The walk's carrying begins (every answer unknown) or ends. */
    void OpenCarry();
    void CloseCarry();
    /** Before a unit's organisation step: the answers the last armies' steps left for its ground,
     *  where they are carried and nothing they read has changed since, else none. `carries`: the
     *  unit is an army on land, not carried, not in battle nor retreating. */
    void BeginUnit(const CUnit& unit, bool carries);
    /** After the step: what the next army's step may start from. */
    void EndUnit(bool carries);
    /** The first value was just worked out for the unit: whether and with what key it is carried. */
    void NoteFirstValue(const CUnit& unit);
    /** Every answer unknown again, for the next unit's hour: each kept value is read only once its
     *  mark says it was found, so the marks alone are reset (clearing the whole record each hour of
     *  each unit cost more than the marks' few stores). The other grounds' answers go too. */
    void Forget()
    {
        for (CGroundAnswers& g : grounds)
            g.used = false;
        G().Forget();
        for (CFactorAnswer& f : factors)
            f.known = false;
        difficultyCountry = nullptr;
    }
};

struct CDivisionLossRecord {
    int32_t cause = 0;
    float amount = 0.0f;
};

/** A division's base type that keeps count of the HQ divisions (base type 10) alive, so a
 *  unit's hour asks for HQ reach only while an HQ exists somewhere. */
class CDivisionBaseType {
public:
    static constexpr int32_t kHQ = 10;
    explicit CDivisionBaseType(int32_t v) : value_(v) { Count(1); }
    CDivisionBaseType(const CDivisionBaseType& o) : value_(o.value_) { Count(1); }
    ~CDivisionBaseType() { Count(-1); }
    CDivisionBaseType& operator=(const CDivisionBaseType& o) { return *this = o.value_; }
    CDivisionBaseType& operator=(int32_t v)
    {
        Count(-1);
        value_ = v;
        Count(1);
        return *this;
    }
    operator int32_t() const { return value_; }
    /** HQ divisions in memory (the pool's and the dead ones not yet freed count too). */
    static int64_t HQCount() { return hqCount_; }
    /** Counts every time a value becomes or stops being hq. */
    static uint64_t HQChanges() { return hqChanges_; }

private:
    void Count(int32_t by) const
    {
        if (value_ == kHQ) {
            hqCount_ += by;
            ++hqChanges_;
        }
    }
    int32_t value_;
    static inline int64_t hqCount_ = 0;
    static inline uint64_t hqChanges_ = 0;
};

/** Registered as a dynamic receiver once it has an identifier. */
class CDivision : public CDynamicReceiver {
public:
    CDivision() = default;
    ~CDivision() override = default;

    int32_t HandleEvent(CKVEvent* event) override;
    /** Brigade slot s (-1 the next free one); false at or past the type's limit. */
    virtual bool AttachBrigade(int32_t brigadeType, int32_t brigadeModel, int32_t slot);
    /** Slot s, or -1: the first holding exactly (type, model), else the last filled one. */
    virtual bool DetachBrigade(int32_t brigadeType, int32_t brigadeModel, int32_t slot);
    /** This division's shots at one target in a round: adds to the target's pending losses. */
    virtual void Fire(float shotFactor, float defenceFactor, CDivision* target, bool targetDefends,
                      const Combat* combat)
    {
        (void)shotFactor, (void)defenceFactor, (void)target, (void)targetDefends, (void)combat;
    }
    /** Commits the pending losses on the host; a client keeps them for the host's event. */
    void ApplyLosses(bool inCombat, const Combat* combat, int32_t mode);
    /** Stochastic rounding of the hit value, then the hit draw against the target's defence left. */
    bool RollHit(float value);
    virtual float GetStrengthFactor() const;
    bool IsOnOffensive() const;
    /** The equipment lines of the division as it stands, in the player's report style; empty unless
     *  the game's detail level shows equipment (2 or more). */
    const char* GetEquipmentListText() const;
    int32_t GetArmourClass() const;
    int32_t GetNavalRole() const;
    int32_t GetShipSizeClass() const;
    float GetMaxOrganisation() const;
    /** Air kind: the smallest range of its brigades. */
    virtual void SetAirLimit(float limit) { (void)limit; }
    /** The kind's combat values from a model record. */
    virtual void RecalculateValues(const CDivisionModel* record);
    /** The floor combat leaves organisation at: by kind, and for air by the combat's kind. */
    float GetOrganisationFloor(const Combat* combat) const;
    /** The shooter's share of the equipment losses, filled for one damage record. */
    void FillLossesPayload(CKVEvent& event, const Combat* combat, int32_t mode, int32_t side, uint32_t countryId,
                           const int32_t* lost) const;
    /** One damage record's part of the equipment a strength loss of s takes. */
    struct LossShare {
        uint32_t country_id;
        int32_t lost[kEquipmentKinds];
    };
    std::vector<LossShare> SplitEquipmentLosses(float s) const;
    bool IsStandAloneBrigade() const { return flags[kFlagStandAlone] != 0; }
    bool IsLocked() const { return flags[kFlagLocked] != 0; }
    bool LacksFuel() const { return flags[kFlagNoFuel] != 0; }

    uint8_t GetType() const { return static_cast<uint8_t>(type); }
    uint8_t GetModel() const { return model; }
    float GetStrength() const { return strength; }
    /** At most the maximum strength; no lower bound. */
    void SetStrength(float value)
    {
        strength = value > max_strength ? max_strength : value;
        NoteForceInputChange();
    }
    /** Tells its unit that a value its force record reads changes: its strength, type, model,
     *  base type, owner, attack, defence, transport, softness or surface defence. Every writer
     *  of those on a division that may be in a unit calls it, so that the force memory can keep
     *  a unit's sum while no division of it changed. */
    void NoteForceInputChange();
    /** A negative value stores 0; no upper bound. */
    void SetOrganisation(float value) { organisation = value < 0.0f ? 0.0f : value; }
    void SetSecondRefId(const CObjectId& ref) { redeploy_id = ref; }
    void SetRedeployUnitName(const char* text) { redeploy_unit_name = text ? text : ""; }
    /** Land below base type 12, air 12 to 20, naval from 21 (140 is none of them). */
    bool IsLandDivision() const { return base_type < 12; }
    bool IsAirDivision() const { return base_type >= 12 && base_type <= 20; }
    bool IsNavalDivision() const { return base_type >= 21 && base_type != kNoDivisionType; }
    int32_t CountBrigades() const;
    bool HasBrigadeOfType(uint8_t brigadeType) const;
    /** A stand-alone brigade of (bt, bm); else the record's type and model, then bt of 140 or more
     *  re-attaches the present brigades and another bt above 0 attaches one. */
    void SetModel(const CDivisionModel* record, int32_t brigadeType, int32_t brigadeModel, bool takeUpgradeTarget,
                  bool standAloneBrigade);
    /** The record's values plus the owner's modifiers (none here yet). */
    void ApplyModel(const CDivisionModel* record, bool takeUpgradeTarget);
    /** The record's upgrade path, its boost flag and upgrade factors, and the class flags of the
     *  present base type; nothing else of the record. */
    void ApplyUpgradePath(const CDivisionModel* record);
    /** The owner's index, else the recorded country id. */
    uint32_t GetOwnerIndex() const;

    // --- What the hourly walks read (the force record, the organisation step), on adjacent lines ---
    /** Set by whoever adds it to a country. */
    CCountry* owner = nullptr;
    /** The map unit carrying it; null none. */
    CUnit* unit = nullptr;
    CDivisionBaseType base_type{140};
    /** Division type; 140 for none. */
    int32_t type = 140;
    /** The five brigade slots' types, filled from the first; type 0 = empty. */
    int32_t brigade_types[kBrigadeSlotCount] = {};
    /** The country recorded for it, used when it has no unit; 0 none. */
    uint32_t country_id = 0;
    float strength = 100.0f;
    float max_strength = 100.0f;
    float organisation = 0.0f;
    float default_organisation = 30.0f;
    float morale = 30.0f;
    float air_attack = 0.0f;
    /** Its defence against fire from the air: shots it may evade in a round. */
    float air_defence = 0.0f;
    float supply_consumption = 0.0f;
    float fuel_consumption = 0.0f;
    /** Reinforcement state, kept for the production and reinforcement code. */
    int32_t reinforcing = 0;
    uint8_t flags[kDivisionFlagCount] = {0, 0, 0, 0, 1, 1};
    uint8_t model = 0;
    /** On the offensive until then: the first division's supply efficiency asks each unit hour. */
    CGameDate offensive_until;
    /** What it can lift as an air transport, and what it weighs as cargo. */
    float transport_capability = 0.0f;
    float weight = 0.0f;

    std::string name;
    /** The models and progress of the five brigade slots. */
    int32_t brigade_models[kBrigadeSlotCount] = {};
    float brigade_progress[kBrigadeSlotCount] = {};
    int32_t brigade_count = 0;
    /** The smallest positive speed cap of its brigades' models; 0 none. */
    float brigade_speed_cap = 0.0f;
    /** 1 while an engineer-role brigade is attached. */
    float engineer_attached = 0.0f;
    float out_of_fuel_speed = 0.0f;
    float no_fuel_combat_factor = 0.0f;
    float no_supplies_combat_factor = 0.0f;
    /** The upgrade path, from the model record or the player's choice (510); type 140 none, model -1 none. */
    float upgrade_cost_factor = 1.0f;
    float upgrade_time_factor = 1.0f;
    int32_t upgrade_target_type = 140;
    int32_t upgrade_target_model = -1;
    float max_speed = 0.0f;
    int32_t location = 0;

    // --- Orders and ownership ---
    CObjectId redeploy_id;
    /** What it fires at in its combat; null when none. */
    CObjectId target;
    std::string redeploy_unit_name;
    /** How much unrest it holds down, per point of strength. */
    float suppression = 0.0f;
    /** Fuel in hand, in percent of a full load. */
    float fuel = 100.0f;
    float experience = 0.0f;
    /** Air: the two range values (a rebase is measured by the smaller); naval: the first. */
    float range[2] = {0.0f, 0.0f};
    /** Kept within 0..100. */
    void AddExperience(float amount);

    // --- The current combat round, committed by the battle ---
    /** Strength lost to one country's fire. */
    struct DamageRecord {
        uint32_t country_id;
        float strength;
    };
    float pending_strength_loss = 0.0f;
    float pending_organisation_loss = 0.0f;
    /** Defence points used up by hits this round. */
    int32_t hit_counter = 0;
    /** Who caused the pending strength loss, one record a country. */
    std::vector<DamageRecord> damage_list;
    /** Divisions whose shots hit it in the current combat. */
    std::vector<CObjectId> hit_by;
    void AddDamageBy(uint32_t countryId, float strength);
    // --- battle round: the efficiencies a round's preparation leaves, the battle's target queries ---
    float fire_efficiency = 1.0f;
    float defence_efficiency = 1.0f;
    /** A ship carrying aircraft. */
    bool IsCarrier() const { return HasCarrierAirGroup(); }
    /** Carrier 8 down to submarine 2, any other 1. */
    int32_t GetNavalTargetPriority() const;
protected:
    /** Adds (sign 1) or takes off (-1) one record's values, floored at 0 but for morale. */
    virtual void AddBrigadeValues(const CDivisionModel* record, float sign);
    /** The brigade model's values and the owner's modifiers for its type. */
    void AddBrigade(int32_t brigadeType, int32_t brigadeModel, float sign);
    /** The type's brigade limit; one for a stand-alone brigade. */
    int32_t GetBrigadeLimit() const;
    /** The kind's markers over the filled slots. */
    virtual void OnBrigadesChanged();
    float GetLandCombatFactor() const;
    void SendEquipmentLosses(float s, bool inCombat, const Combat* combat, int32_t mode);

public:
    /** Whether organisation-only fire must leave it a floor of organisation; ships keep one. */
    virtual bool KeepsOrganisationFloor() const { return IsNavalDivision(); }

    // --- Equipment, counted at full strength ---
    /** 0 for a kind outside 0..36 or a count below 1; else the count at the present strength,
     *  rounded up. */
    int32_t GetEquipment(int32_t kind) const;
    /** The count at the maximum strength (the count itself at exactly 100). */
    int32_t GetFullEquipment(int32_t kind) const;
    int32_t GetMissingEquipment(int32_t kind) const;
    int32_t equipment[kEquipmentKinds] = {};

    // --- Air and naval division operations shared by the kinds ---
    virtual bool HasCarrierAirGroup() const { return false; }
    /** False below organisation 0.5; a ship needs air attack (mode 1) or sea attack. */
    bool CanFight(int32_t mode) const;
    /** Entries of the global sunk list sunk by this division. */
    int32_t CountShipsSunk() const;
    /** A note for the current combat round; the battle empties the list. */
    void AddCombatModifier(int32_t code, float value);
    struct CombatModifierNote {
        int32_t code;
        float value;
    };
    std::vector<CombatModifierNote> combat_modifier_list;
    /** What sank it: a division, or a country address. */
    CObjectId sunk_by;

    // --- Organisation regain and hourly upkeep ---
    /** One hour's organisation change; with apply the hour's fuel and supplies are drawn. Sets the
     *  out-of-fuel and out-of-supplies flags either way. `shared` carries, through one unit's hour,
     *  what is the same for all its divisions; null works it out for this division alone. */
    float GetOrganisationChange(bool apply, CUnitHourShared* shared = nullptr);
    /** The same, applied, for a division of an army on land, not carried, out of battle, not moving
     *  nor retreating, with `shared.atFullOrganisation` set for it. */
    float GetQuietOrganisationChange(CUnitHourShared& shared);

    // --- Combat modifiers ---
    /** The controller of its unit; else the country it is held by, else its home; else the player's. */
    CCountry* GetController() const;
    /** The controller's modifier tables for its type and brigades (as fractions) and, under the
     *  equipment rules, the equipment of its model and brigades. */
    void RecalculateModifiers();
    float combat_modifiers[kCombatModifierCount] = {};
    /** Set whenever the model or the brigades change. */
    uint8_t modifiers_stale = 1;

    // --- Speed, manpower and build figures ---
    /** The maximum speed; the land kind applies its brigades' caps. */
    virtual float GetMaxSpeed() const { return max_speed; }
    /** Its manpower as the responsible country counts it. */
    float GetManpowerValue() const;
    /** The first two production figures, computed on the first request. */
    float GetBuildCostRate();
    float GetBuildTime();

    // --- Strength estimate, value summary, supply and production figures ---
    /** The strength estimate; the kinds read what they need of the four arguments. */
    virtual float GetCombatValue(bool attacking, bool byOrganisation, uint32_t provinceId, bool withModifier16)
    {
        (void)attacking, (void)byOrganisation, (void)provinceId, (void)withModifier16;
        return 0.0f;
    }
    /** The static summary, rebuilt; the base kind leaves it cleared. */
    virtual const DivisionValueSummary* GetValueSummary();
    /** The owner's transport efficiency, the offensive bonus and, at the unit's location, the
     *  province's infrastructure, the leader's and the headquarters' help. */
    float GetSupplyEfficiency(bool atLocation) const;
    /** The fuel it uses in its present state; busy counts only with `countCombat`. */
    float GetFuelUse(bool countCombat) const;
    /** The supplies it uses in its present state. */
    float GetSupplyUse(bool countCombat) const;
    /** Computes the six figures once; the owner is required. */
    void UpdateProductionFigures();
    /** Cost rate, build time, manpower, then the same scaled by the owner's factors. */
    float production_figures[6] = {};
    uint8_t production_figures_stale = 1;
    /** The summary's worth W: the AI's weights over the plain or the owner-scaled figures. */
    float GetSummaryWorth();

    // Pool and upgrade marks the country's organisation rules read
    /** Waiting in the pool: may be reinforced there. */
    uint8_t pool_ready = 0;
    /** Without a unit: may be upgraded there. */
    uint8_t upgrade_ready = 0;
    /** On its way by strategic redeployment: not yet placeable. */
    uint8_t in_transit = 0;
    /** The province it is redeployed to; 0 none. */
    int32_t redeploy_target = 0;
    // The daily placement of the pool
    /** The country that built it, told to the unit it joins; 0 once placed. */
    uint32_t original_owner = 0;

    // --- Save blocks (division block, sunk-ship record) ---
    /** The common keys, compact or keyed by CompactDivisionBlocks; changes nothing. */
    virtual CBlockNode* Write();
    /** Up to and including the closing brace; 0. */
    virtual int32_t Read(CStatementReader& reader);
    CBlockNode* WriteSunkRecord();
    /** Division upgrade progress. */
    float upgrade_progress = 0.0f;
    /** Its date (built or last changed), saved as it stands. */
    CGameDate date;
    /** The leader chosen for the unit a redeployment forms. */
    CObjectId redeploy_leader;
    /** The kind's positional list and its keyed values. */
    virtual void WriteKindValues(CBlockNode* block, bool compact) { (void)block, (void)compact; }
    /** A kind key; false when the kind does not know it. */
    virtual bool ReadKindKey(CStatementReader& reader, int32_t key) { (void)reader, (void)key; return false; }

    // Losses booked when its unit is deleted, and the model kept when it goes home
    std::vector<CDivisionLossRecord> loss_records;
    /** Set: going back to its home country keeps its model. */
    uint8_t keep_model = 0;

    // Brigade strengths the division and brigade events carry between a division and a lone brigade
    float brigade_strength[kBrigadeSlotCount] = {100.0f, 100.0f, 100.0f, 100.0f, 100.0f};

    // Unit removal and loss records: per country, the losses it inflicted and those it suffered in
    // this division's fighting, by equipment kind; country 164 keeps the totals.
    struct LossTally {
        int32_t country_id = 0;
        int32_t inflicted[kEquipmentKinds] = {};
        int32_t suffered[kEquipmentKinds] = {};
    };
    std::vector<LossTally> loss_tallies;
    // Demobilisation order
    /** Written when the division is ranked for demobilisation or a strength cap. */
    float demobilisation_value = 0.0f;
};

/** trunc(x), plus 1 when a draw mod 100 falls below the rounded fraction x 100; the draw is made
 *  even for a whole number. */
int32_t RoundStochastically(float x);

/** (x + 0.99999988) truncated, in single precision: rounds up all but the last bit of a fraction. */
int32_t CeilEquipment(float x);

/** The type's base type is 21 or more and not 140. */
bool IsNavalDivisionType(uint8_t divisionType);

class CLandDivision : public CDivision {
public:
    // Save block keys of the kind
    CBlockNode* Write() override;
    void WriteKindValues(CBlockNode* block, bool compact) override;
    bool ReadKindKey(CStatementReader& reader, int32_t key) override;
    CLandDivision() { flags[kFlagLand] = 1; }
    /** The model's speed under the caps of its artillery, anti-tank, anti-air and engineer
     *  brigades and the brigades' own cap; below 1, 1 while it can move at all. */
    float GetMaxSpeed() const override;
    void RecalculateValues(const CDivisionModel* record) override;
    void Fire(float shotFactor, float defenceFactor, CDivision* target, bool targetDefends,
              const Combat* combat) override;

    float defensiveness = 0.0f;
    float toughness = 0.0f;
    float softness = 0.0f;
    float soft_attack = 0.0f;
    float hard_attack = 0.0f;
    float speed_cap_art = 0.0f;
    float speed_cap_at = 0.0f;
    float speed_cap_aa = 0.0f;
    float speed_cap_eng = 0.0f;

    // --- Land strength estimate, value summary and the brigade arithmetic ---
    float GetCombatValue(bool attacking, bool byOrganisation, uint32_t provinceId, bool withModifier16) override;
    const DivisionValueSummary* GetValueSummary() override;
    /** Adds a brigade record's values, each floored (morale not). */
    void AddModelValues(const CDivisionModel* record) { AddBrigadeValues(record, 1.0f); }
    /** Takes a brigade record's values off, each floored (morale not). */
    void SubtractModelValues(const CDivisionModel* record) { AddBrigadeValues(record, -1.0f); }

protected:
    void AddBrigadeValues(const CDivisionModel* record, float sign) override;
};

class CNavalDivision : public CDivision {
public:
    // Save block keys of the kind
    CBlockNode* Write() override;
    void WriteKindValues(CBlockNode* block, bool compact) override;
    bool ReadKindKey(CStatementReader& reader, int32_t key) override;
    CNavalDivision() { flags[kFlagNaval] = 1; }
    /** 1 while a carrier-air-group brigade is attached. */
    float cag = 0.0f;
    bool HasCarrierAirGroup() const override { return cag > 0.0f; }

    // --- Naval division values and fire ---
    float surface_detection = 0.0f;
    float air_detection = 0.0f;
    float sub_detection = 0.0f;
    /** May be negative. */
    float distance = 0.0f;
    float visibility = 0.0f;
    float sea_defence = 0.0f;
    float sea_attack = 0.0f;
    float sub_attack = 0.0f;
    float convoy_attack = 0.0f;
    float shore_bombardment = 0.0f;
    /** Ships fight at full strength. */
    float GetStrengthFactor() const override { return 1.0f; }
    /** Distance - amount > -0.0001. */
    bool HasDistance(float amount) const { return distance - amount > -0.0001f; }
    void RecalculateValues(const CDivisionModel* record) override;
    void Fire(float shotFactor, float defenceFactor, CDivision* target, bool targetDefends,
              const Combat* combat) override;
    float GetCombatValue(bool attacking, bool byOrganisation, uint32_t provinceId, bool withModifier16) override;
    const DivisionValueSummary* GetValueSummary() override;

protected:
    void OnBrigadesChanged() override;
    void AddBrigadeValues(const CDivisionModel* record, float sign) override;
};

class CAirDivision : public CDivision {
public:
    // Save block keys of the kind
    CBlockNode* Write() override;
    void WriteKindValues(CBlockNode* block, bool compact) override;
    bool ReadKindKey(CStatementReader& reader, int32_t key) override;
    CAirDivision() { flags[kFlagAir] = 1; }
    /** Its defence against fire from the ground and the sea. */
    float surface_defence = 0.0f;
    void SetAirLimit(float limit) override;
    /** 1 while an escort brigade is attached. */
    float escort = 0.0f;
    /** The smallest range of its brigades. */
    float air_limit = 3.4028235e38f;

    // --- Air division values and fire ---
    /** The computer opponent's agent in charge of the wing; not saved. */
    CAIAgent* GetAIAgent() const { return ai_agent; }
    void SetAIAgent(CAIAgent* agent) { ai_agent = agent; }
    CAIAgent* ai_agent = nullptr;
    /** The air commander's planned task force it was put into; null until a plan, not owned. */
    CAIPlannedTaskForce* GetTaskForce() const { return task_force; }
    void SetTaskForce(CAIPlannedTaskForce* taskForce) { task_force = taskForce; }
    CAIPlannedTaskForce* task_force = nullptr;
    /** What the computer weighs when it sorts the wing into a task force: the value summary's
     *  attacks at the present strength, its two vulnerabilities and its lift. */
    CCombatValues GetCombatValues();
    float surface_detection = 0.0f;
    float air_detection = 0.0f;
    float strategic_attack = 0.0f;
    float soft_attack = 0.0f;
    float hard_attack = 0.0f;
    float naval_attack = 0.0f;
    void RecalculateValues(const CDivisionModel* record) override;
    void Fire(float shotFactor, float defenceFactor, CDivision* target, bool targetDefends,
              const Combat* combat) override;
    float GetCombatValue(bool attacking, bool byOrganisation, uint32_t provinceId, bool withModifier16) override;
    const DivisionValueSummary* GetValueSummary() override;

protected:
    void OnBrigadesChanged() override;
    void AddBrigadeValues(const CDivisionModel* record, float sign) override;
};

// Brigade attachment texts
/** The heading and one line per brigade type the division type takes, or "NOPOSSBRIGADE". */
const char* GetAttachableBrigadesText(int32_t divisionType);
/** The heading and one line per division type that takes the brigade type. */
const char* GetDivisionsForBrigadeText(int32_t brigadeType);
