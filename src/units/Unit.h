// Map units: land, naval and air groups of divisions.
#pragma once
#include <cstdint>

#include <string>
#include <vector>

#include "core/CheatSwitches.h"
#include "core/DynamicReceiver.h"
#include "core/LinkedList.h"
#include "core/ObjectId.h"
#include "country/CountryTable.h"
#include "units/ForceSummary.h"
#include "units/Equipment.h"
#include "units/Leader.h"
#include "units/Mission.h"
#include "units/UnitList.h"

class CAirBase;
class CAIAirPlan;
class CAirUnit;
class CArrowPath;
class CMapSprite;
class Combat;
class CBlockNode;
class CStatementReader;
class CCountry;
class CDivision;
class CKVEvent;
struct CKeptSupplyRoute;
class CLandUnit;
class CLeader;
class CNavalBase;
class CNavalUnit;
class CProvince;

/** A report a raider holds back to pass on with the next convoy report (combined reports). */
struct CPendingReport {
    std::string texts[2];  // by the argument 0 or 1
    int32_t data = 0;
    int32_t kind = 0;
    uint8_t flag = 0;
};

/** Country id 164: no country (a unit's controller is then its owner). */
inline constexpr uint32_t kNoCountryId = 164;
/** The highest country id an event or block may name. */
inline constexpr uint32_t kHighestCountryId = 343;

class CUnit;
struct CUnitMarks;
/** The movement state: idle, moving or in combat; answers 0 (go on) or 3 (consumed). */
using CUnitMoveHandler = int32_t (CUnit::*)(CKVEvent* event);

/** Registered as a dynamic receiver once it has an identifier. */
/** A unit's owner. Every change is counted, so that a summary of the units in a province can tell
    it is stale. Setting the owner it already has changes nothing (a new unit is given its owner
    twice), and a copy is no unit's owner: neither is counted. */
class CUnitOwner {
public:
    CUnitOwner() = default;
    CUnitOwner(CCountry* country) : country_(country) {}
    CUnitOwner(const CUnitOwner& other) = default;
    CUnitOwner& operator=(CCountry* country)
    {
        if (country != country_)
            ++changes_;
        country_ = country;
        return *this;
    }
    CUnitOwner& operator=(const CUnitOwner& other) { return *this = other.country_; }
    operator CCountry*() const { return country_; }
    CCountry* operator->() const { return country_; }
    static uint64_t Changes() { return changes_; }

private:
    CCountry* country_ = nullptr;
    static inline uint64_t changes_ = 0;
};

/** A unit's owner's index. The live units of each index are counted, so that a search for one
    country's units can tell at once when it has none. */
class CUnitOwnerId {
public:
    CUnitOwnerId() { Count(id_, 1); }
    ~CUnitOwnerId() { Count(id_, -1); }
    CUnitOwnerId(const CUnitOwnerId&) = delete;
    CUnitOwnerId& operator=(const CUnitOwnerId&) = delete;
    CUnitOwnerId& operator=(uint32_t id)
    {
        Count(id_, -1);
        id_ = id;
        Count(id_, 1);
        if (id < kCountedIds)
            ++setsTo_[id];
        return *this;
    }
    operator uint32_t() const { return id_; }
    /** Whether no live unit has `id` for its owner's index: false for an index outside the table. */
    static bool NoLiveUnitsWith(uint32_t id) { return id < kCountedIds && counts_[id] == 0; }
    /** Moves whenever any unit's owner index is set, or a unit made or ended. */
    static uint64_t Changes() { return changes_; }
    /** Moves whenever any unit's owner index is set to `id` (a unit starts at 0 and is set after);
     *  0 for an index outside the table. */
    static uint64_t SetsTo(uint32_t id) { return id < kCountedIds ? setsTo_[id] : 0; }

private:
    static constexpr uint32_t kCountedIds = static_cast<uint32_t>(kCountryTableSize);
    static void Count(uint32_t id, int32_t change)
    {
        ++changes_;
        if (id < kCountedIds)
            counts_[id] += change;
    }
    uint32_t id_ = 0;
    static inline int32_t counts_[kCountedIds] = {};
    static inline uint64_t changes_ = 0;
    static inline uint64_t setsTo_[kCountedIds] = {};
};

class CUnit : public CDynamicReceiver {
public:
    explicit CUnit(CCountry* unitOwner);
    CUnit(const CUnit&) = delete;
    CUnit& operator=(const CUnit&) = delete;
    /** Unlinks it from provinces, battles, its leader and its pending step; deletes its divisions. */
    ~CUnit() override;

    int32_t HandleEvent(CKVEvent* event) override;

    virtual bool IsLandUnit() const { return false; }
    virtual bool IsNavalUnit() const { return false; }
    virtual bool IsAirUnit() const { return false; }
    virtual CLandUnit* AsLandUnit() { return nullptr; }
    virtual CNavalUnit* AsNavalUnit() { return nullptr; }
    virtual CAirUnit* AsAirUnit() { return nullptr; }
    /** Speed toward a province. */
    virtual float GetSpeed(CProvince* destination) const;
    /** May the unit enter the province as one step. */
    virtual bool CanMoveTo(CProvince* province) const;
    bool CanMoveToProvinceId(uint32_t provinceId) const;
    /** Own, controlled, unowned or open ground; never a sea zone. */
    bool IsFriendlyGround(const CProvince* province) const;
    /** Land whose controller is at war with the owner. */
    bool IsEnemyProvince(const CProvince* province) const;
    /** Through the owners' and the controllers' wars. */
    bool IsHostileTo(const CUnit* other) const;
    /** A division that cannot move: no speed under mod[40], else a garrison. */
    bool IsImmobile() const;
    bool IsLocked() const;
    /** Ends every movement: path, pending step, retreat mark; the idle handler again. */
    virtual void StopAllMovement();
    /** Moves the counter between the provinces' unit lists. */
    virtual void SetLocation(uint32_t provinceId);
    virtual void SetBase(uint32_t provinceId) { base = provinceId; }

    CCountry* GetOwner() const { return owner; }
    const char* GetName() const { return name.c_str(); }
    const char* GetPendingReportText(int32_t argument) const
    {
        return pending_report.texts[argument == 1 ? 1 : 0].c_str();
    }
    void ClearPendingReport() { pending_report = CPendingReport(); }
    bool HasDivisionWithoutOil() const;
    int32_t CountDivisionsOfBaseType(int32_t baseType) const;
    // Unit queries the organisation regain calls
    /** The supply efficiency of the first division at its location; 0 without divisions. */
    float GetFirstDivisionValue() const;

    CUnitOwner owner;
    CUnitOwnerId ownerId;
    /** Owned. */
    CLinkedList<CDivision*> divisions;
    uint8_t retreating = 0;
    uint8_t exiled = 0;
    /** Set while the unit's country deletes it: the unit then answers no event. */
    uint8_t deleting = 0;
    /** A destroyed unit takes part in nothing. */
    uint8_t destroyed = 0;
    // The daily pass's stuck-unit check
    /** Set while a move waits for its arrival; the path's date tells how long. */
    uint8_t pending_arrival = 0;
    CGameDate path_date{};
    uint8_t selected = 0;
    uint8_t patrol = 0;
    uint8_t paratrooper = 0;
    uint8_t prioritized = 0;
    uint8_t can_upgrade = 1;
    uint8_t can_reinforce = 1;
    /** Copied from the last mission order. */
    uint8_t missionFlag = 1;
    /** Set until _CKVEVT_UNIT_FINISH_: the unit is still being set up. */
    uint8_t development = 1;
    uint8_t quietRemoval = 0;
    uint8_t lostToAttrition = 0;
    /** Set when one of its divisions changes a value its force record reads (see
     *  CDivision::NoteForceInputChange); the force memory clears it when it adds them up. */
    uint8_t force_inputs_changed = 1;
    float morale = 0.0f;
    /** The air commander's working mark: -1000.1 while the unit got its plan in this pass. */
    float ai_mark = 0.0f;
    /** The computer agent that commands it; null when none. */
    CObjectId ai_agent;
    /** The agents watching it, the latest first. */
    CLinkedList<CObjectId> ai_watchers;
    CMission mission;
    float speed = 0.0f;
    CGameDate date;
    /** An owner read from a saved game, applied at the next tick; 0 none. */
    uint32_t pendingOwnerId = 0;
    uint32_t sizePoints = 0;

    // Automatic leader assignment: working fields each pass rewrites for the units it weighs, and
    // the unit's order weight
    /** The rating a new leader must beat. */
    float assignScore = 0.0f;
    /** The order key of the last pass that sorted the unit. */
    float sortValue = 0.0f;
    /** Its divisions' weights by base type, with their brigades. */
    int32_t GetAssignmentWeight() const;

    // --- Orders, transport and command ---
    /** The country of `controllerId` when it exists, else the owner. */
    CCountry* GetController() const;
    /** The id when that country exists, else 164. */
    void SetControllerId(uint32_t countryId);
    /** The province it stands in; null for an identifier outside the map. */
    CProvince* GetProvince() const;
    void SetLeader(CLeader* commander) { leader = commander, NoteLeaderInputs(this); }
    /** The commanding leader, or the built-in one. */
    CLeader* GetLeader() { return leader ? leader : &defaultLeader; }
    /** Binds the leader of that id to the unit; null (nothing changed) when there is none. */
    CLeader* SetLeaderById(const CObjectId& leaderId);
    CLeader* ClearLeaderIfId(const CObjectId& leaderId);
    bool IsMoving() const { return !movePath.IsEmpty(); }
    bool IsInBattle() const { return !combats.IsEmpty(); }
    bool IsBusy() const { return busy_marks[0] || busy_marks[1]; }
    /** Whether the computer opponent may order it now: a busy or moving unit may; one without
     *  divisions, being set up, deleted, destroyed, retreating or carried may not. */
    bool CanTakeOrders() const
    {
        if (IsBusy() || IsMoving())
            return true;
        return !divisions.IsEmpty() && !development && !deleting && !destroyed && !retreating && !carrier;
    }
    /** Idle handler, out of development. */
    void FinishSetUp();
    void CancelMissionAndHalt();
    void CancelMissionAndHaltIfAny();
    /** `home`, computed first when 0. */
    uint32_t GetHome();
    /** The location when it is own or allied ground, else the nearest such province (the
     *  earliest id on a tie), else the controller's capital. */
    void ComputeHome();
    void SetMorale(float value)
    {
        morale = value;
        UpdateStatusBars();
    }
    /** `retreating` and the retreat flag. */
    void ShowRetreatFlag();
    /** The hourly update; false when the unit was sent home and the common tail is skipped. */
    bool OnHour();
    /** The hour of an army standing quiet (see StandsQuiet in the hour's code): only the steps that
     *  act on it, in the hour's order. False as OnHour's. */
    bool QuietHour();
    /** The hour's steps after the organisation step (home, daily step, retreat, engagement,
     *  forbidden ground, empty armies). False where the unit was sent off forbidden ground. */
    bool HourAfterOrganisation(const CGameDate& now, bool host, bool land, bool naval, bool air);
    /** The hour's event in its country's walk of its units: as HandleEvent, an army standing quiet
     *  or an air group idle at its base spared the handler's other steps. */
    void HourInWalk(CKVEvent* event);
    /** Under the equipment rules, posts the pending report's message, then clears the counts. */
    void ReportEquipmentLosses(uint32_t argument);
    /** The trait a leader may gain in this unit's combats: terrain, then tactic; 31 none. */
    bool ChooseCombatTrait(int32_t& trait);

    // --- Movement ---
    /** 0; a fresh path installs the moving handler, an extension only adds to it. */
    int32_t SetMovePath(bool replace, const CLinkedList<uint32_t>& list);
    int32_t OnMovePath(CKVEvent* event);
    int32_t OnUnitMove(CKVEvent* event);
    int32_t OnSetInProvince(CKVEvent* event);
    int32_t MoveCancelEvent()
    {
        StopAllMovement();
        return 0;
    }
    int32_t IdleEventHandler(CKVEvent* event);
    int32_t MovingEventHandler(CKVEvent* event);
    int32_t CombatEventHandler(CKVEvent* event);
    int32_t SetMoveHandler(CUnitMoveHandler handler)
    {
        moveHandler = handler;
        return 0;
    }
    /** A moving unit's arrow grows from it when it is selected. */
    void Select();
    void Deselect();
    /** The arrow switch: a moving unit's whole arrow, selected or not. */
    void ShowPath();
    // The path line: the arrow through the provinces still to go, kept only while it is shown.
    /** Nothing unless forced or selected and moving; `show` has it grow from the unit. */
    void RebuildPathLine(bool show, bool force);
    /** A selected unit's arrow gains the provinces from `from` on. */
    void ExtendPathLine(const CLinkedListNode<uint32_t>* from, bool show);
    void ClearPathLine();
    /** The unit entered the next province: one segment less. */
    void AdvancePathLine();
    bool HasPathLinePoints() const;
    /** Under way on its current step. */
    bool IsNextStepDue() const;
    uint32_t GetNextProvince() const { return movePath.head ? movePath.head->value : 0; }
    uint32_t GetDestination() const { return movePath.tail ? movePath.tail->value : province; }
    /** The date the moving unit reaches the end of its path: the running step's date, then each
     *  later step's travel time. */
    void GetArrivalDate(CGameDate& out);
    /** The step event goes to the null receiver: it reaches nobody. */
    void CancelPendingStep();
    /** Makes `step` the one event watching `pendingMoveEvent`. A replaced event stops watching too:
     *  left watching, it would write into this unit after the unit is gone. */
    void WatchPendingStep(CKVEvent* step);
    void UpdateDirectionArrow();
    void PlaceCounter(int32_t mode);
    void UpdateFlagSprite();

    // --- Combat notices ---
    void CombatStarted(const CObjectId& combatId, uint8_t side);
    void CombatEnded(const CObjectId& combatId);
    void BombardStarted(const CObjectId& combatId, uint8_t side);
    void BombardEnded(const CObjectId& combatId);
    uint8_t GetBombardSide() const { return currentCombat ? combatSide : 0; }

    // --- Headquarters support, read by the divisions' supply efficiency ---
    /** It is an HQ unit (leader below rank 2, an hq division), or an HQ unit of its owner stands
     *  in its location or a neighbouring province. */
    bool IsHQInReach();

    uint32_t province = 0;
    /** Air units: the air base's province; fleets: the home port; 0 when none. */
    uint32_t base = 0;
    /** 0 until computed. */
    uint32_t home = 0;
    /** The country controlling it when not its owner; 164 none. */
    uint32_t controllerId = kNoCountryId;
    /** Province identifiers still to go; empty when it stands still. */
    CLinkedList<uint32_t> movePath;
    CLinkedList<Combat*> combats;
    /** The bombardment it takes part in from outside; null none. */
    Combat* currentCombat = nullptr;
    uint8_t combatSide = 0;
    CGameDate lastCombatDate;
    CGameDate lastActiveDate;
    /** The step the first combat interrupted and the hours spent on it. */
    uint32_t blockedStep = 0;
    int32_t blockedStepHours = 0;
    CUnitMoveHandler moveHandler = &CUnit::IdleEventHandler;
    CGameDate nextStepDate;
    CGameDate stepStartDate;
    uint32_t prevProvince = 0;
    /** The step event scheduled for it, on the host; nulled by the scheduler once routed or freed. */
    CKVEvent* pendingMoveEvent = nullptr;
    /** The units standing together with it. */
    CLinkedList<CUnit*> stack;
    uint8_t busy_marks[2] = {0, 0};
    /** The fleet or air group whose cargo list holds it; null while it moves by itself. */
    CUnit* carrier = nullptr;
    /** The commanding leader; null when it has none. */
    CLeader* leader = nullptr;
    /** Stands in while `leader` is null; bound to the unit. */
    CLeader defaultLeader;
    std::string name;
    CPendingReport pending_report;

    // --- Save blocks (unit blocks) ---
    /** The common keys, its division blocks and the kind's extras; changes nothing. */
    virtual CBlockNode* Write();
    /** The kind's block up to and including its closing brace: 0; -2 when the file ends inside. */
    virtual int32_t Read(CStatementReader& reader);
    virtual void WriteUnitExtras(CBlockNode* block) { (void)block; }
    /** A kind key: 1 read, 0 unknown, -2 the file ended inside its value. */
    virtual int32_t ReadUnitKey(CStatementReader& reader, int32_t key) { (void)reader, (void)key; return 0; }
    /** The land units' `time` flag. */
    uint8_t timing = 1;
    // Unit blocks: the state of a read unit and its cargo
    /** The idle (or moving) handler and no development flag, as for every unit read from a file. */
    void ResetState();
    /** A carried unit of this unit's owner: owner set, state reset, read, in the owner's list. */
    int32_t ReadCarriedUnit(CStatementReader& reader, CUnit* cargo);

    // Unit queries the country's organisation rules read
    /** Whether its supplies reach it where it stands (air and naval: at the base). A route kept by
     *  its hour's draws spares the search of its owner's entry there while it holds. */
    bool IsInSupply(const CKeptSupplyRoute* kept = nullptr) const;
    /** Whether it may take part in a merge: set up, not being deleted or destroyed, not busy. */
    bool IsReadyToMerge() const;

    // The counter's presentation: what the map draws from.
    /** Owned: the unit's picture on the map, with the keys below and the counter's place. */
    CMapSprite* mapSprite = nullptr;
    /** Owned: the arrow of its path. */
    CArrowPath* pathDisplay = nullptr;
    uint32_t counterMode = 0;
    /** Frame of the stack size marker: 0 a weak lone division, 1 one, 2 two or three, 3 more. */
    int32_t sizeMarkerFrame = 1;
    /** The map sprite's action (0 stand, 1 walk, 2 fire) and direction (0 north .. 7, 10 none). */
    int32_t spriteAction = 0;
    int32_t spriteDirection = 10;
    /** Frame of the direction, battle and retreat arrows. */
    int32_t arrowFrame = 0;
    /** Owned: the flag, HQ marker and counter marks, made when the unit is first drawn. */
    CUnitMarks* marks = nullptr;
    /** Whether any unit has been drawn yet: until then no unit has marks (never, without a map). */
    static inline bool anyMarks = false;
    CUnitMarks& GetMarks();

    // The computer opponent's force summary of the unit
    /** Its divisions' records added up, kept while its date, hour included, is the current one. */
    const CForceSummary& GetForceSummary();
    /** The summary kept for the current hour; null when none is. */
    const CForceSummary* GetForceSummaryOfThisHour() const;
    /** Keeps its divisions' records added up (in list order) as the current hour's summary. */
    const CForceSummary& KeepForceSummary(const CForceSummary& divisionSums);
    CForceSummary force_summary;
    uint8_t force_summary_built = 0;
    // --- Kind operations, queries and reach rules (land unit, unit lists, engagement) ---
    virtual bool CanTakeDivision(int32_t divisionType, const CDivision* replaced) const
    {
        (void)divisionType, (void)replaced;
        return false;
    }
    virtual int32_t GetCombinedArmsAddType() const { return 140; }
    virtual CDivision* GetCombinedArmsSurplusDivision() const { return nullptr; }
    virtual int32_t IsMapUnit() const { return 0; }
    /** Whether a move order may take it into the province. */
    virtual bool CanEnterProvince(uint32_t provinceId) const
    {
        (void)provinceId;
        return false;
    }
    /** The province to fall back into; 0 none. With stayPut clear an attacker keeps its ground. */
    virtual uint32_t FindRetreatProvince(bool stayPut)
    {
        (void)stayPut;
        return 0;
    }
    virtual float GetAttrition() const { return 0.0f; }
    virtual float GetAttritionIn(const CProvince* where) const
    {
        (void)where;
        return 0.0f;
    }
    virtual float GetAttritionLoss() const { return 0.0f; }
    virtual float GetDivisionAffinity(const CDivision* division) const
    {
        (void)division;
        return 0.01f;
    }
    virtual bool CanEngage(CUnit* target, int32_t flag) const
    {
        (void)target, (void)flag;
        return false;
    }
    virtual bool CanAttackTarget(const CUnit* target) const
    {
        (void)target;
        return true;
    }
    virtual bool IsSubmarineGroup() const { return false; }
    /** The units it stands with: its province's list. */
    virtual CUnitList* GetStackList();
    virtual void UpdateCounterPicture() {}
    virtual void RefreshCounter() { UpdateCounterPicture(); }
    virtual bool IsReadyToAttack() const { return true; }
    virtual int32_t GetDivisionCount() const { return 0; }
    virtual int32_t GetCountedDivisions() const { return GetDivisionCount(); }
    virtual float GetKindFactor2() const { return 1.0f; }
    /** Morale moves 0.3 toward 1.0; whether it changed. */
    virtual bool AdjustMorale();
    virtual int32_t GetUnitClass() const { return 140; }
    /** On the host: a battle goes on in its province; false elsewhere. */
    virtual bool IsInCombat() const;
    float GetTotalStrength() const;
    /** The computer opponent's strength estimate of the unit: its divisions' values, attacking
     *  unless `defending`, organisation-scaled with a non-zero mode, in the province, with the
     *  crossing modifier when `crossing`. */
    float GetCombatValue(uint32_t mode, bool defending, uint32_t provinceId, bool crossing);
    float GetAverageOrganisation() const;
    /** The mean of organisation over maximum organisation of its divisions; 0 without divisions. */
    float GetOrganisationRatio() const;
    float GetAverageSpeed() const;
    bool HasImmobileDivision() const { return IsImmobile(); }
    bool HasLockedDivision() const { return IsLocked(); }
    /** A division of base type hq under a leader ranked below 2. */
    bool IsHQUnit();
    /** A division with the flying-bomb flag. */
    bool HasFlyingBombDivision() const;
    /** The first test of a move order. */
    bool CanTargetProvince(uint32_t provinceId) const;
    /** The full test of a move order, with a path search. */
    bool CanReach(uint32_t provinceId);
    /** Whether this unit engages the other, in the combat when one is given. */
    bool CanFight(const CUnit* other, const Combat* combat) const;
    /** Whether a fleet is shown to the country; every other unit always is. */
    bool IsVisibleTo(const CCountry* country) const;
    bool IsExposedTo(const CCountry* country, bool ignoreCombats) const;

    // --- Cargo links and ownership (fleets, air groups, owner and supply) ---
    /** Owner, owner id and the divisions' owner; a given owner also names the default leader and
     *  shows the flag. A controller id without a country becomes 164 first. */
    virtual CCountry* SetOwner(CCountry* country);
    virtual bool CarriesNuclearBomb() const { return false; }
    /** The fleet carrying it; null otherwise. */
    CNavalUnit* GetCarryingFleet() const;
    /** The air group carrying it; null otherwise. */
    CAirUnit* GetCarryingAirUnit() const;
    bool HasHQDivision() const;
    /** Sets `retreating` and shows the retreat flag; a land unit (or one attacking) drops its mission. */
    void StartRetreat(uint32_t provinceId);
    bool IsShowingExiledFlag() const;
    /** Mean strength (at most 100) and an organisation step 0 (above 0.8) .. 4. */
    void UpdateStatusBars();
    /** Adds the positive counts to the pending report. */
    void AddEquipmentLosses(const int32_t (&counts)[kEquipmentKinds]);
    /** The message type the pending report gives (0 none) for the reason code. */
    int32_t GetLossReportMessage(uint32_t reason) const;
    /** The equipment lines of its divisions in the player's style; empty with the equipment rules
     *  off. A buffer that the next call overwrites. */
    const char* GetEquipmentListText() const;
    /** The flag picture: 0 the controller's, 1 retreat, 2 exiled. */
    enum FlagPicture : uint8_t { kFlagOfController = 0, kFlagRetreat = 1, kFlagExiled = 2 };
    uint8_t flagPicture = kFlagOfController;
    /** The country whose flag is shown; 164 none. */
    uint32_t flagCountryId = kNoCountryId;
    int32_t statusBarValue = 0;
    int32_t statusBarStep = 4;
    int32_t equipmentLosses[kEquipmentKinds] = {};
    int32_t lossReportKind = 0;
    uint8_t lossReportPending = 0;
    // --- Kind factors (every kind answers 1.0; the fourth follows the third) ---
    virtual float GetKindFactor() const { return 1.0f; }
    virtual float GetKindFactor3() const { return 1.0f; }
    virtual float GetKindFactor4() const { return GetKindFactor3(); }
    // --- Counter picture keys, chosen by the kinds' ladder ---
    /** The keys of the counter's map sprite; action and direction are `spriteAction`, `spriteDirection`. */
    int32_t spriteCountry = 0;
    int32_t spriteType = 140;
    int32_t spriteLevel = 1;
    /** The division type the counter strip shows; 140 none. */
    int32_t counterDivisionType = 140;
    /** The shown division and the first keys of the sprite set that exist, down the fallback ladder. */
    void ChooseCounterPicture();

    // --- Hourly update, placement, daily attrition and unit queries ---
    /** Among the owner's own controlled air bases, the one nearest to `base`; 0 when none. */
    uint32_t FindNearestOwnAirBase() const;
    /** On the host, once a day: supply and terrain attrition of the divisions. */
    void ApplyDailyAttrition();
    /** The supply-efficiency breakdown; a shared buffer that the next call rebuilds. IsHQInReach
     *  is not const, so neither is this. */
    const char* GetSupplyEfficiencyText();
    bool HasOnlyFlyingBombs() const;
    bool HasDivisionOutOfSupplies() const;
    bool HasAnyParatrooperDivision() const;
    bool HasBomberDivision() const;
    bool IsMechanisedForce() const;
    bool IsSuitedForASW() const;
    int32_t CountDivisionsOfType(uint32_t value, bool byBaseType) const;
    int32_t GetSizePoints() const;
    int32_t GetPathAttrition() const;
    CDivision* GetMostDisorganisedDivision() const;
    double GetMeanDisorganisation() const;
    double GetMeanStrengthLoss() const;
    int32_t GetOffensiveDaysLeft() const;
    void GetReadyDate(CGameDate& out) const;
    /** A hostile province's flak at an air unit that entered it. */
    void ApplyFlak(CProvince* where);
    /** Times the flak animation was due; the effect sprite is the map's. */
    uint32_t flakShown = 0;

    // --- Mission queries of the combat code ---
    /** Whether it strikes the province now under its strike mission. */
    bool IsStrikingProvince(uint32_t provinceId);
    /** A naval port or air-base strike on the port of that sea zone that may fight now. */
    bool IsStrikingPortFrom(uint32_t seaZoneId) const;
    /** The game data's modifier for the combat's kind, the mission and its controller's efficiency. */
    double GetMissionCombatModifier(const Combat* combat, uint8_t flag) const;
    /** Removes and destroys its flying bombs; a unit left empty goes to its owner for deletion. */
    void ExpendFlyingBombs();

    // --- Fleet rebase search ---
    /** On days 0 and 15: the new home port of a fleet whose port the owner may no longer use; 0 none. */
    uint32_t FindMidMonthBase() const;

    // --- Convoy raiding ---
    /** On the host: one attempt to find an enemy convoy passing its location and attack it. */
    void RaidConvoys();

    // --- Move orders the unit server checks ---
    /** It fights its current battle as an attacker. */
    bool IsAttacking() const { return currentCombat && combatSide; }
    /** Whether a unit aboard a fleet or carrier may be ordered there. */
    bool IsValidDestination(uint32_t provinceId) const;
    // --- Retreat and pursuit ---
    /** Gives the attack up: the mission, when it has one, is cancelled and it stays where it stands. */
    void HoldPosition();
    /** Cancels the mission and stops the unit where it stands, on every machine. */
    void HaltInPlace();

    /** Whether the world tick's event would leave the unit as it is: one being deleted, or an army
     *  out of battle, standing still, with no change of owner pending and never drawn (the tick's
     *  other work is a fleet's or an air unit's). Asks its kind last. */
    bool TickLeavesAsItIs() const
    {
        if (deleting)
            return true;
        return combats.IsEmpty() && movePath.IsEmpty() && pendingOwnerId == 0 && !(anyMarks && marks) &&
               IsLandUnit();
    }
private:
    /** The map point of the path province: a fleet's port in a land province, else the unit position. */
    static bool PathPoint(const CUnit& unit, uint32_t provinceId, int32_t& x, int32_t& y);
    /** The keys into the map sprite, when they changed. */
    void ApplySpriteKeys();
    std::vector<CUnit*> CarriedSnapshot() const;
    void TickLoop();
    void OnMoveDate(CKVEvent* event);
    void OnFinish(CKVEvent* event);
    void OnSetMission(CKVEvent* event);
    void OnUnitControl(CKVEvent* event);
    void OnGainExperience(CKVEvent* event);
    int32_t CommonTail(CKVEvent* event);
    /** The size marker's frame from the divisions as they stand. */
    void UpdateSizeMarkerFrame();
    bool RequestDisbandIfStacked();
};

/** Map units alive now: constructed and not yet destroyed. */
extern int32_t CountLiveUnits;

/** The fog of war, the other face of the console's nofog switch: off, every unit is shown. */
struct CFogOfWarSwitch {
    operator bool() const { return cheatNoFog == 0; }
    CFogOfWarSwitch& operator=(bool on)
    {
        cheatNoFog = on ? 0 : 1;
        return *this;
    }
};
extern CFogOfWarSwitch FogOfWar;

/** The _CKVEVT_UNITMOVEPATH_ block for a path (the unit server's form). */
CKVEvent* CreateMovePathEvent(const CObjectId& unitId, bool replace, const CLinkedList<uint32_t>& path);
/** Direction index 0 (north) .. 7 (north-west) from one map point to another, across the wrap. */
int32_t MapDirection(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY);

class CLandUnit : public CUnit {
public:
    // Save block extras of the kind
    void WriteUnitExtras(CBlockNode* block) override;
    int32_t ReadUnitKey(CStatementReader& reader, int32_t key) override;
    using CUnit::CUnit;
    bool IsLandUnit() const override { return true; }
    CLandUnit* AsLandUnit() override { return this; }
    /** A land unit stands there, not retreating, whose owner is at war with this unit's owner. */
    bool IsEnemyInProvince(const CProvince* province) const;
    /** The division it gives up when split: garrison or militia first, else one that keeps an armour
     *  share between a third and two thirds (any division of an army without armour); null when
     *  none suits or it has a single division. */
    CDivision* PickDivisionToDetach() const;

    // --- Land unit ---
    bool CanEnterProvince(uint32_t provinceId) const override;
    uint32_t FindRetreatProvince(bool stayPut) override;
    float GetSpeed(CProvince* destination) const override;
    float GetAttrition() const override;
    float GetAttritionIn(const CProvince* where) const override;
    float GetAttritionLoss() const override;
    CUnitList* GetStackList() override;
    bool CanTakeDivision(int32_t divisionType, const CDivision* replaced) const override;
    int32_t GetCombinedArmsAddType() const override;
    CDivision* GetCombinedArmsSurplusDivision() const override;
    float GetDivisionAffinity(const CDivision* division) const override;
    int32_t GetUnitClass() const override;
    bool IsReadyToAttack() const override;
    int32_t GetDivisionCount() const override { return divisions.GetCount(); }
    int32_t IsMapUnit() const override { return 1; }
    virtual float GetLandFactor1() const { return 1.0f; }
    virtual float GetLandFactor2() const { return 1.0f; }
    /** 1 mechanised or armoured, 2 with a garrison, else 0. */
    int32_t GetLandArmourClass() const;
    bool IsFightingIn(const CProvince* where) const;
    /** Lands from the fleet, goes aboard it, or is simply placed (no fleet). */
    void DisembarkAt(uint32_t provinceId, CNavalUnit* fleet);
    bool CanEmbarkForRetreat(const CProvince* sea) const;
    /** A day's entrenchment while it stands still at war. */
    void DigIn();
    float GetSupplyDistanceFactor();

    int32_t stagingProvince = 0;
    int32_t target = 0;
    uint8_t invasion = 0;
    // --- Counter picture ---
    void UpdateCounterPicture() override;
    // --- Entrenchment, read by the divisions' strength estimate ---
    /** The entrenchment gained by standing still; 0 or more. */
    float dig_in = 0.0f;
};

class CNavalUnit : public CUnit {
public:
    // Save block extras of the kind
    void WriteUnitExtras(CBlockNode* block) override;
    int32_t ReadUnitKey(CStatementReader& reader, int32_t key) override;
    explicit CNavalUnit(CCountry* unitOwner);
    /** Deletes everything aboard; a foreign army leaves its owner's list first. */
    ~CNavalUnit() override;
    int32_t HandleEvent(CKVEvent* event) override;
    bool IsNavalUnit() const override { return true; }
    CNavalUnit* AsNavalUnit() override { return this; }
    int32_t IsMapUnit() const override { return 1; }
    CCountry* SetOwner(CCountry* country) override;
    /** The balanced-fleet test. */
    bool CanTakeDivision(int32_t divisionType, const CDivision* replaced) const override;
    bool CanEnterProvince(uint32_t provinceId) const override;
    uint32_t FindRetreatProvince(bool flag) override;
    float GetAttrition() const override;
    float GetAttritionIn(const CProvince* where) const override;
    float GetAttritionLoss() const override;
    /** Entering a port at the end of the path puts the troops aboard ashore. */
    void SetLocation(uint32_t provinceId) override;
    bool CanAttackTarget(const CUnit* target) const override;
    bool IsSubmarineGroup() const override;
    /** In port the troops go ashore first. */
    void StopAllMovement() override;
    /** The slowest ship, 200 without ships. */
    float GetSpeed(CProvince* destination) const override;
    CUnitList* GetStackList() override;
    void SetBase(uint32_t provinceId) override;
    bool IsReadyToAttack() const override;
    int32_t GetDivisionCount() const override { return divisions.GetCount(); }
    bool AdjustMorale() override;
    /** 30 transports, 26 carriers, 28 submarines, 25 destroyers, 21 surface ships, else 140. */
    int32_t GetUnitClass() const override;
    /** The attrition lines for the fleet's province; a buffer that the next call overwrites. */
    const char* GetAttritionText() const;
    const char* GetAttritionDescription() const;

    int32_t GetTransportCount() const { return CountTransports(); }
    bool IsRemainingOnBoard() const { return remainOnBoard != 0; }
    int32_t CountTransports() const;
    int32_t CountTransportedDivisions() const;
    bool HasLandUnitsAboard() const { return !carriedLand.IsEmpty(); }
    bool HasAirUnitsAboard() const { return !carriedAir.IsEmpty(); }
    int32_t GetCarriedLandUnitCount() const { return carriedLand.GetCount(); }
    bool HasCarrier() const;
    bool HasCarrierAirGroup() const;
    /** Beside or at the army's province, friendly, in its harbour sea or port, with room. */
    bool CanTakeAboard(const CUnit* landUnit) const;
    bool EmbarkLandUnit(CUnit* landUnit);
    void RemoveLandUnit(CUnit* landUnit);
    void EmbarkAirUnit(CAirUnit* airUnit);
    void RemoveAirUnit(CAirUnit* airUnit);
    bool CanUnloadInto(const CProvince* land) const;
    bool CanUnloadNearby() const;
    float GetRange(int32_t missionKind) const;
    bool IsInRangeFromBase(uint32_t provinceId, int32_t missionKind) const;
    CNavalBase* GetBaseNavalBase() const;
    void FindNewBase();
    bool IsRaidDue() const;

    /** The earliest date of the next convoy raid. */
    CGameDate raidTime;
    /** Armies aboard, in boarding order; owned. */
    CUnitList carriedLand;
    /** Air groups on the carriers; owned. */
    CUnitList carriedAir;
    uint8_t remainOnBoard = 1;
    /** The Admiral's mark of a fleet kept to the core waters; the computer opponent's alone, not saved. */
    uint8_t ai_core = 0;
    /** Start of the attack delay, renewed while its cargo fights on the move. */
    CGameDate navalAttackDate;
    // --- Spotting roll and kind factors ---
    /** Whether the fleet finds the target: exposed, in a bombardment, or by the host's roll. */
    bool CanEngage(CUnit* target, int32_t flag) const override;
    float GetKindFactor4() const override { return 1.0f; }
    void UpdateCounterPicture() override;
    /** Level 1 first, then the picture. */
    void RefreshCounter() override;
    virtual float GetNavalFactor1() const { return 1.0f; }
    virtual float GetNavalFactor2() const { return 1.0f; }
};

class CAirUnit : public CUnit {
public:
    explicit CAirUnit(CCountry* unitOwner);
    /** Deletes its paratroopers; leaves its fleet's list and its air base's. */
    ~CAirUnit() override;
    bool IsAirUnit() const override { return true; }
    CAirUnit* AsAirUnit() override { return this; }
    int32_t IsMapUnit() const override { return 1; }
    CCountry* SetOwner(CCountry* country) override;
    bool CanEnterProvince(uint32_t provinceId) const override;
    uint32_t FindRetreatProvince(bool flag) override;
    float GetAttrition() const override;
    float GetAttritionIn(const CProvince* where) const override;
    float GetAttritionLoss() const override;
    /** The slowest wing, 200000 without wings. */
    float GetSpeed(CProvince* destination) const override;
    bool CarriesNuclearBomb() const override;
    CUnitList* GetStackList() override;
    /** Leaves the old air base's list before joining the new one's. */
    void SetBase(uint32_t provinceId) override;
    int32_t GetDivisionCount() const override { return divisions.GetCount(); }
    bool AdjustMorale() override;

    void SetCarrierId(const CObjectId& fleetId) { carrierId = fleetId; }
    CNavalUnit* GetCarrierById() const;
    int32_t GetFreeTransportCapacity() const;
    /** Not aboard any carrier, and room for its divisions. */
    bool CanCarry(const CUnit* landUnit) const;
    void LoadParatroopers(CUnit* landUnit);
    void DropParatroopers(CUnit* landUnit);
    bool AreTransportsReady() const;
    float GetAirSupplyAmount() const;
    /** Placement on arrival: off the fleet first when it came from one. */
    void LandAt(uint32_t provinceId, CNavalUnit* fleet);
    float GetRange() const;
    bool IsInRange(uint32_t provinceId) const;
    /** IsInRange with the group's GetRange() read beforehand (a walk of the divisions). */
    bool IsInRange(uint32_t provinceId, float range) const;
    bool IsWithinThirdRange(uint32_t provinceId) const;
    CAirBase* GetBaseAirBase() const;
    bool IsAtBaseIdle() const;
    /** Idle at its base with nothing its hour would act on but its wings' upkeep and organisation,
     *  its home and the daily step: at its base, which its own country holds and leads it from, out
     *  of battle and of any battle there, not moving or retreating, on no mission or task, no loss
     *  report waiting, a computer's. The host asks it. */
    bool StandsIdleAtBase() const;
    /** The hour of a group standing idle at its base: only the steps that act on it, in the hour's
     *  order. False as OnHour's. */
    bool QuietAirHour();
    /** The quiet hours run so far on this thread. */
    static uint64_t IdleHoursAtBase();
    void FindNewBase();
    bool IsStrategicStrikeGroup() const;
    bool IsFighterGroup() const;
    bool HasNavalBomber() const;
    bool HasTacticalBomber() const;

    // The air commander's two plans for it; it owns neither.
    /** A plan built to replace the active one, waiting for it to end; null when none. */
    CAIAirPlan* GetMissionAgent() const { return mission_agent; }
    void SetMissionAgent(CAIAirPlan* plan) { mission_agent = plan; }
    /** The plan flying it now; null when none. */
    CAIAirPlan* GetActiveAirPlan() const { return active_air_plan; }
    void SetActiveAirPlan(CAIAirPlan* plan) { active_air_plan = plan; }
    CAIAirPlan* mission_agent = nullptr;
    CAIAirPlan* active_air_plan = nullptr;

    /** Paratroopers aboard, in boarding order; owned. */
    CUnitList carriedLand;
    /** The fleet whose carriers hold it; null id when none. */
    CObjectId carrierId;
    // Air-unit block: the paratroopers aboard and the wings past the limit
    void WriteUnitExtras(CBlockNode* block) override;
    int32_t ReadUnitKey(CStatementReader& reader, int32_t key) override;
    /** The wing limit's warning; on the host the wings past it go to new air units. */
    void SplitExcessWings(const CStatementReader& reader);
    // --- Spotting roll and kind factors ---
    /** Whether the group finds the target: exposed, or by the host's roll. */
    virtual bool CanSpot(CUnit* target) const;
    void UpdateCounterPicture() override;
    virtual float GetAirFactor1() const { return 1.0f; }
    virtual float GetAirFactor2() const { return 1.0f; }
    virtual float GetAirFactor3(int32_t first, int32_t second) const
    {
        (void)first, (void)second;
        return 0.0f;
    }
    virtual float GetAirFactor4(int32_t first, int32_t second) const
    {
        (void)first, (void)second;
        return 0.0f;
    }
};

/** Around a country's walk of its units' hours: between the two, an army's organisation step may
 *  start from the answers the last army's step left, where nothing they read has changed. */
void OpenUnitHourCarry();
void CloseUnitHourCarry();
