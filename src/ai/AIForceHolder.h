// An agent that holds armies, fleets and air units in lists of its own, the King and the Garrison
// AI: the lists and their queries and releases in one place.
#pragma once

#include "units/Unit.h"
#include "units/UnitList.h"

template <class Agent>
class CAIForceHolder : public Agent {
public:
    using Agent::Agent;

    CUnitList* GetArmyList() override { return &armies; }
    void ReleaseArmy(CLandUnit* army) override { armies.Remove(army); }
    CUnitList* GetAirList() override { return &air_forces; }
    void ReleaseAirUnit(CAirUnit* air) override { air_forces.Remove(air); }
    CUnitList* GetFleetList() override { return &fleets; }
    void ReleaseFleet(CNavalUnit* fleet) override { fleets.Remove(fleet); }

    CUnitList armies;
    CUnitList fleets;
    CUnitList air_forces;
};
