// The production minister of a computer-led country: splits the IC into the five budget shares and,
// inside the production share, places new ships and aircraft, orders buildings and convoys and then
// series of divisions. Everything it decides goes out as the requests a player's windows send.
#pragma once
#include <cstdint>

#include "ai/AIAgent.h"
#include "database/UnitDatabase.h"
#include "units/Division.h"

class CAIProductionMinister : public CAIAgent {
public:
    explicit CAIProductionMinister(CAIAgent* ownerAgent);
    ~CAIProductionMinister() override = default;

    void Start() override;
    void OnTimer(uint32_t param) override;
    CAIAgent* GetOwner() override { return owner; }
    const char* GetTypeName() const override { return "ProductionMinister"; }

    /** One whole pass: the budget split, the production steps, the investment request. */
    void Update();
    /** The budget split into the five shares (outputs only). */
    void ComputeBudgetShares(float& p, float& r, float& u, float& c, float& s);
    /** Deployment, construction, then the division series; p is the production share. */
    void RunProduction(float p);
    void DeployNewUnits();
    void PlanConstruction(float p);
    void CountUnitsByType();
    /** The brigades of one series of type t, in order of choice; returns how many. */
    int32_t ChooseBrigades(int32_t t, uint32_t types[kBrigadeSlotCount], int32_t models[kBrigadeSlotCount]);
    /** kNoUnitType when nothing is to be built. */
    int32_t ChooseDivisionType();

    CAIAgent* owner;
    int32_t unitTotal = 0;
    int32_t unitCount[kUnitTypeSlots] = {};
    float unitTarget[kUnitTypeSlots] = {};
    int32_t orderedCount[kUnitTypeSlots] = {};
    uint8_t unitsAllowed = 0;
    uint8_t industryFirst = 0;

    // A type that cannot be ordered (no build time, cost, manpower or ships) is reported once.
    uint8_t reportedDivision[kUnitTypeSlots] = {};
    uint8_t reportedBuilding[11] = {};
    uint8_t reportedConvoy[2] = {};
};

/** The King's production minister; null when it has none. */
CAIProductionMinister* FindProductionMinister(CCountry* country);
