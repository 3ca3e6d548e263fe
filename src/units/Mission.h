// A unit's mission: its kind and target, the break-off thresholds, the dates, the current task and
// the options, and the orders that travel as events to every machine.
#pragma once
#include <cstdint>

#include <vector>

#include "core/GameDate.h"

enum MissionKind : int32_t {
    MISSION_NONE = 0,
    MISSION_ATTACK = 1,
    MISSION_REBASE = 2,
    MISSION_STRAT_REDEPLOY = 3,
    MISSION_SUPPORT_ATTACK = 4,
    MISSION_SUPPORT_DEFENSE = 5,
    MISSION_RESERVES = 6,
    MISSION_ANTI_PARTISAN_DUTY = 7,
    MISSION_PLANNED_DEFENSE = 8,
    MISSION_AIR_SUPERIORITY = 9,
    MISSION_GROUND_ATTACK = 10,
    MISSION_INTERDICTION = 11,
    MISSION_STRATEGIC_BOMBARDMENT = 12,
    MISSION_LOGISTICAL_STRIKE = 13,
    MISSION_RUNWAY_CRATERING = 14,
    MISSION_INSTALLATION_STRIKE = 15,
    MISSION_NAVAL_STRIKE = 16,
    MISSION_PORT_STRIKE = 17,
    MISSION_CONVOY_AIR_RAIDING = 18,
    MISSION_AIR_SUPPLY = 19,
    MISSION_AIRBORNE_ASSAULT = 20,
    MISSION_NUKE = 21,
    MISSION_AIR_SCRAMBLE = 22,
    MISSION_CONVOY_RAIDING = 23,
    MISSION_ASW = 24,
    MISSION_NAVAL_INTERDICTION = 25,
    MISSION_SHORE_BOMBARDMENT = 26,
    MISSION_AMPHIBOUS_ASSAULT = 27,
    MISSION_SEA_TRANSPORT = 28,
    MISSION_NAVAL_COMBAT_PATROL = 29,
    MISSION_NAVAL_PORT_STRIKE = 30,
    MISSION_NAVAL_AIRBASE_STRIKE = 31,
    MISSION_SNEAK_MOVE = 32,
    MISSION_NAVAL_SCRAMBLE = 33,
};

inline constexpr int32_t kMissionKindCount = 34;
/** Travels in _CKVEVT_SET_MISSION_ only: a mission ended by its checks; stored as none. */
inline constexpr int32_t kMissionTerminated = 34;

class CAirUnit;
class CBlockNode;
class CLandUnit;
class CNavalUnit;
class CProvince;
class CStatementReader;
class CUnit;

class CMission {
public:
    CMission() = default;
    virtual ~CMission() = default;
    CMission(const CMission&) = default;
    CMission& operator=(const CMission&) = default;

    /** The saved block up to and including its closing brace: 0, -2 after an unknown key
     *  (reported), -1 at the end of input. */
    virtual int32_t Read(CStatementReader& reader);
    virtual CBlockNode* Write() const;

    /** Posts the mission to the unit at once, then the task and the move it needs. */
    static void Order(CUnit* unit, int32_t kind, int32_t target, float percentage, uint8_t day, uint8_t night,
                      const CGameDate& start, const CGameDate& end, uint8_t firstMove, int32_t tz, uint8_t ac,
                      uint8_t rb, uint8_t dc, float org, uint8_t unitFlag);
    /** Orders no mission at the unit's location. */
    static void Cancel(CUnit* unit);
    /** Cancel, unless the unit has no mission and stands still: nothing would change but an event. */
    static void CancelIfAny(CUnit* unit);
    /** Every field at once; the task is cleared and its location becomes the target. */
    void Set(int32_t kind, int32_t newTarget, float newPercentage, uint8_t newDay, uint8_t newNight,
             const CGameDate& start, const CGameDate& end, int32_t newTz, uint8_t newAc, uint8_t newRb,
             uint8_t newDc, float newOrg, uint8_t newUnitFlag);
    void SetTask(int32_t newTask, int32_t newLocation)
    {
        task = newTask;
        location = newLocation;
    }

    int32_t GetKind() const { return type; }
    CProvince* GetTargetProvince() const;
    int32_t GetTargetZone() const { return tz; }
    bool HasStarted() const;
    bool HasExpired() const;
    bool IsStrategicMission() const;
    bool IsStrikeMission() const;
    bool IsAirborneAssaultOn(const CUnit* unit) const;
    bool IsMovingTo(const CUnit* unit) const;

    // Hourly execution on the host and the tests it acts on
    /** The hourly mission step: host only, not in combat or retreat; lost means end the mission. */
    void Execute(CUnit* unit);
    /** The dispatch by unit kind without the hourly guards. */
    void ExecuteByKind(CUnit* unit);
    void ExecuteLand(CLandUnit* unit);
    void ExecuteNaval(CNavalUnit* unit);
    void ExecuteAir(CAirUnit* unit);
    bool CanExecute(CUnit* unit) const;
    bool IsBelowThresholds(const CUnit* unit) const;
    bool AllowsCombatNow(const CUnit* unit, const CProvince* province) const;

    int32_t type = MISSION_NONE;
    int32_t target = 0;
    float percentage = 0.25f;
    uint8_t night = 0;
    uint8_t day = 1;
    CGameDate startdate;
    CGameDate enddate;
    /** 0 none, 1 on the way to `location`. */
    int32_t task = 0;
    int32_t location = 0;
    /** -1 the kind's own zone; 1 the target, 2 its area, 3 its region. */
    int32_t tz = -1;
    uint8_t ac = 0;
    uint8_t rb = 1;
    uint8_t dc = 0;
    /** Negative: the same as `percentage`. */
    float org = -1.0f;
    /** Handed through with every order; not saved. */
    uint8_t unitFlag = 1;
};

/** The localised name of a kind; null outside 0..33. */
const char* GetMissionKindName(int32_t kind);
/** The keyword id of a kind; `none` for 0 and anything outside 1..33. */
int32_t MissionKindToToken(int32_t kind);
/** 0 for a keyword that names no kind. */
int32_t MissionKindFromToken(int32_t token);

/** _CKVEVT_SET_TASK_ to the unit, sent at once. */
void SendSetTask(CUnit* unit, int32_t task, int32_t location);
/** Task 1 toward the province, then the move to it, both at once. */
void SendMissionMove(CUnit* unit, uint32_t province);
/** Back to the base when the unit stands idle elsewhere. */
void ReturnToBaseIfIdle(CUnit* unit);
/** Task 0 at the location, then the move cancel, both at once. */
void SendClearTask(CUnit* unit);
/** _CKVEVT_UNITMOVE_ADD_DEST_ to the unit server, on the host or to it. */
void SendAddDestination(CUnit* unit, uint32_t destination, uint8_t replace, const CGameDate& start, bool now);

// Mission execution helpers and order checks
bool IsAggressiveMissionKind(int32_t kind);
bool IsBadFlyingWeather(const CProvince* province);
/** Whether the owner's range limit applies to the unit's mission searches. */
bool IsMissionRangeLimited(const CUnit* unit);
/** The provinces a patrol-type search visits, in list order; `kind` picks the default zone. The
 *  hunts walk it whole before they ask again: the reference holds until the next call. */
const std::vector<CProvince*>& MissionZone(int32_t tz, int32_t target, int32_t kind);
/** The map order's check: a few target rules, then CheckMissionOrder. */
bool IsMissionAllowed(CUnit* unit, int32_t kind, int32_t target);
/** May the unit take the kind against the target (0: no target chosen yet). */
bool CheckMissionOrder(CUnit* unit, int32_t kind, int32_t target);
