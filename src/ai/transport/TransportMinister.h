// The transport minister: the sea-transport agent of a computer-led country. It commands the armies
// bound overseas and the transport fleets that carry them; an army whose journey ends goes back to
// the King. The transport pass that gathers, launches and lands them comes with its own work.
#pragma once
#include <cstdint>

#include "ai/AIPlan.h"

class AITransportMinister : public CAIPlan {
public:
    static constexpr int32_t kPlanType = 6;
    static constexpr float kPriority = 50.0f;

    explicit AITransportMinister(CAIAgent* king);

    /** Priority 50, then the first wake-up a day ahead. */
    void Start() override;
    /** The escorts go back to the King, then the agent's stop. */
    void Stop() override;
    /** The transport pass, then the next wake-up: 2 days in a combat scenario, else 4. */
    void OnTimer(uint32_t param) override;
    bool IsTransportMinister() const override { return true; }
    void OnChildFinished(CAIAgent*) override {}
    void OnChildCancelled(CAIAgent*) override {}
    CUnitList* GetArmyList() override { return &cargo_armies; }
    /** False while inactive or for a unit being destroyed; the army's mission is cancelled. */
    bool AssignArmy(CLandUnit* army) override;
    /** The army's transport fields are cleared. */
    void ReleaseArmy(CLandUnit* army) override;
    CUnitList* GetFleetList() override { return &shipping_fleets; }
    /** Takes the fleet in fresh: its mission is called off; it keeps its transports and one light
     *  escort per two transports, and the rest sails on as a new fleet. */
    bool AssignFleet(CNavalUnit* fleet) override { return TakeFleet(fleet, true); }
    /** Without `fresh` (a loaded game's start) the fleet is taken in as it was saved. */
    bool TakeFleet(CNavalUnit* fleet, bool fresh);
    void ReleaseFleet(CNavalUnit* fleet) override;
    int32_t GetPlanType() const override { return kPlanType; }

    /** Whether the minister can carry the army to the province: transports on hand, a port there,
     *  and an open sea passage from a port of the army's area. */
    bool CanShip(CUnit* army, int32_t provinceId) const;
    /** The armies, then the fleets, go back to the King. */
    void ReturnUnitsToKing();
    /** The pass of the sea transport; its work comes later. */
    void RunTransportPass() {}

    CUnitList cargo_armies;
    CUnitList shipping_fleets;
    CUnitList escort_fleets;
    CLinkedList<int32_t> invasion_provinces;
};
