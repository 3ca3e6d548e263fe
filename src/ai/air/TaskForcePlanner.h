// The air commander's planner: sorts every air division of the country into planned task forces,
// one mission type each, from copies of the country's task force types.
#pragma once
#include <cstdint>

#include "ai/air/AirUnitNodes.h"
#include "core/GameDate.h"
#include "core/LinkedList.h"
#include "core/ObjectId.h"

class CAIAirPlan;
class CAIMissionTypePrefs;
class CAIPlannedTaskForce;
class CAirUnit;
class CCountry;

class CAITaskForcePlanner {
public:
    /** Copies the country's types; the lists stay empty until the first rebuild. */
    explicit CAITaskForcePlanner(CCountry* country);
    CAITaskForcePlanner(const CAITaskForcePlanner&) = delete;
    CAITaskForcePlanner& operator=(const CAITaskForcePlanner&) = delete;
    /** Deletes the task forces (clearing the divisions' references to them) and the type copies. */
    ~CAITaskForcePlanner();

    /** Lists the country's air divisions afresh and distributes them into new task forces. */
    void Rebuild(CCountry* country);
    /** Rebuilds when the types changed or the count of air divisions did; new types also clear
     *  every division's reference and the air plans' cached views of their units. */
    void Update(CCountry* country);
    /** The type that scores the unit's divisions highest (the first of equal ones); none for a unit
     *  without divisions or one every type rules out. */
    CAIMissionTypePrefs* BestTypeFor(CAirUnit* unit);

    const CLinkedList<CAIPlannedTaskForce*>& GetTaskForces() const { return task_forces; }
    const CLinkedList<CAIMissionTypePrefs*>& GetTypes() const { return types; }

    /** The `air_marshal` change date the types were copied at. */
    CGameDate stamp{0, 0, 0, 0};
    /** Owned copies, in the section's order. */
    CLinkedList<CAIMissionTypePrefs*> types;
    CLinkedList<CObjectId> all_divisions;
    /** Divisions not yet in a task force while a rebuild distributes them. */
    CLinkedList<CObjectId> unassigned;
    /** Owned. */
    CLinkedList<CAIPlannedTaskForce*> task_forces;

private:
    /** The country's air divisions, walked anew unless no list they are counted from changed. */
    int32_t CountAirDivisions(CCountry* country);
    void ReloadTypes(const CCountry* country);
    void DeleteTypes();
    void DeleteTaskForces();
    void Distribute();

    // The last count, the country's air units it was taken over and the division lists' state.
    CAirUnitNodes air_units;
    bool counted = false;
    uint64_t counted_division_changes = 0;
    int32_t counted_divisions = 0;
};

/** Removes and deletes the plans whose type the mission type does not allow. */
void FilterPlans(const CAIMissionTypePrefs& type, CLinkedList<CAIAirPlan*>& plans);
