// The naval command of a computer-led country: the fleets it holds, their repair test, and the
// threatened sea areas its convoy patrols answer.
#pragma once
#include <cstdint>

#include "ai/AIAgent.h"

class CAIForcePlan;
class CNavalUnit;

/** A sea area needing protection and how much. */
struct SeaAreaCandidate {
    int32_t area = 0;
    float score = 0.0f;
    bool operator==(const SeaAreaCandidate& other) const { return area == other.area; }
};

class CAIAdmiral : public CAIPeon {
public:
    explicit CAIAdmiral(CAIAgent* king) : CAIPeon(king) {}
    const char* GetTypeName() const override { return "Admiral"; }
    CUnitList* GetFleetList() override { return &fleets; }
    /** Takes command of the fleet; true. */
    bool AssignFleet(CNavalUnit* fleet) override;
    void ReleaseFleet(CNavalUnit* fleet) override;

    /** A ship below its share of organisation or strength kept by the `return_org` and
     *  `return_dmg` percentages; the first ship in order decides. */
    bool NeedsRepair(CNavalUnit* fleet) const;
    /** The convoys of the country and its allies through the area, the raiders among them and the
     *  last five days' attacks. */
    float GetSeaAreaThreat(int32_t area) const;
    /** Moves the patrol to the most threatened area when that one needs it more, or cancels it when
     *  nothing is listed and its own area has cooled off. */
    void RetargetASWPatrol(CAIForcePlan* plan);
    /** The fleets' answer to a battle in the province; nothing yet beyond the patrol's call. */
    void Scramble(int32_t provinceId, bool useBaseFleets);

    /** Not owned. */
    CUnitList fleets;
    /** By descending score. */
    CLinkedList<SeaAreaCandidate> seaAreaCandidates;
};
