// Air task forces: the planner's groups of air divisions for one mission type, and an air unit seen
// as such a group by the plan that flies it.
#pragma once
#include <cstdint>

#include "core/GameDate.h"
#include "core/LinkedList.h"
#include "core/ObjectId.h"

class CAIMissionTypePrefs;
class CAirDivision;
class CAirUnit;

/** The air division of that id, or null. */
CAirDivision* FindAirDivision(const CObjectId& id);
/** The same hour of the same day. */
bool SameDate(const CGameDate& a, const CGameDate& b);

/** What the planner and the air plans ask of a task force. */
class CAIAirTaskForce {
public:
    virtual ~CAIAirTaskForce() = default;
    virtual CAIMissionTypePrefs* GetMissionType() = 0;
    virtual float GetAverageValue() = 0;
    virtual float GetTotalValue() = 0;
    virtual void Trace() {}
};

/** The total of a task force without divisions; a score at or below it rules a type out. */
inline constexpr float kTaskForceEmptyValue = -999999.0f;
/** A division the task force has no room for. */
inline constexpr float kTaskForceFullValue = -9999999.0f;
/** Range and speed of a task force without divisions. */
inline constexpr float kTaskForceNoLimit = 9999999.0f;

/** Divisions by id, in the order they were added; the type is not owned. */
class CAIPlannedTaskForce : public CAIAirTaskForce {
public:
    CAIPlannedTaskForce() = default;
    explicit CAIPlannedTaskForce(CAIMissionTypePrefs* missionType) : type(missionType) {}
    CAIPlannedTaskForce(const CAIPlannedTaskForce& other);
    CAIPlannedTaskForce& operator=(const CAIPlannedTaskForce& other);

    CAIMissionTypePrefs* GetMissionType() override { return type; }
    /** -999999.0 without divisions. */
    float GetTotalValue() override;
    /** 0.0 without divisions. */
    float GetAverageValue() override;
    /** The total with the division added; -9999999.0 once it holds a full air unit's divisions. */
    float GetValueWith(CAirDivision* division);
    /** Exactly the unit's divisions. */
    bool MatchesUnit(class CAIUnitTaskForce& unit);
    /** Narrows range and speed to the division's and appends its id. */
    void Add(CAirDivision* division);
    /** Empty, of the type, without limits. */
    void Clear(CAIMissionTypePrefs* missionType);
    int32_t GetDivisionCount() const { return divisions.GetCount(); }

    CAIMissionTypePrefs* type = nullptr;
    CLinkedList<CObjectId> divisions;
    float speed = kTaskForceNoLimit;
    float range = kTaskForceNoLimit;
};

/** An air unit as one task force, by its id; its type, range and speed are cached. */
class CAIUnitTaskForce : public CAIAirTaskForce {
public:
    CAIUnitTaskForce() = default;
    explicit CAIUnitTaskForce(const CAirUnit* airUnit);

    /** Null when the unit is gone. */
    CAirUnit* GetUnit() const;
    /** The type of the planned task force the unit is, else the air commander's best type for it;
     *  null without a commanding agent or an air commander. */
    CAIMissionTypePrefs* GetMissionType() override;
    /** The smallest effective range of its divisions, cached for the game hour. */
    float GetRange();
    /** The smallest maximum speed of its divisions, cached for the game hour. */
    float GetSpeed();
    /** Its planned divisions scored by its own type, scaled down where it holds only part of their
     *  task force. */
    float GetTotalValue() override;
    /** 0.0 without divisions. */
    float GetAverageValue() override;
    /** Its planned divisions scored as their task forces would fly them. */
    float GetPlannedValue();
    /** Every division in the first one's task force, or all in none. */
    bool IsInOneTaskForce();
    /** Exactly one planned task force. */
    bool MatchesTaskForce();
    /** Drops the cached type and limits: the types they came from may be gone. */
    void Reset();

    CObjectId unit;
    CAIMissionTypePrefs* type = nullptr;
    CGameDate stamp{0, 0, 0, 0};
    float range = 0.0f;
    float speed = 0.0f;
    /** The stamp alone cannot tell: the clock may stand at the zero date. */
    bool limits_known = false;
};

/** The smaller of the division's own range and its brigades'. */
float GetEffectiveRange(const CAirDivision& division);
