// The fronts' record of one province they weigh: the hostile armies there, the own armies sent
// against it, related records and the figures the front plan keeps, with the strength estimates.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "units/UnitList.h"

class CCountry;
class CGraphNode;

class CAIFrontProvince {
public:
    CAIFrontProvince();
    CAIFrontProvince(const CAIFrontProvince&) = delete;
    CAIFrontProvince& operator=(const CAIFrontProvince&) = delete;
    /** The lists hold pointers only: no unit and no record is freed. */
    virtual ~CAIFrontProvince() = default;

    /** Empties the lists and zeroes every figure and flag but the province id and `constructed`. */
    void Reset();
    /** The occupiers defending the province, spread out and cut off as the attackers stand, and cut
     *  down when they outnumber their commanders. `situation` goes to the units' estimate. */
    float GetOccupierStrength(uint32_t situation);
    /** The attackers' strength against the province, across the river or sea they come over. */
    float GetAssignedStrength(uint32_t situation);
    /** The largest command limit among the occupiers' leaders, times the HQ factor when any of them
     *  has HQ support. */
    int32_t GetCommandCapacity();
    int32_t CountAssignedDivisions() const;
    /** 0 for no attackers. */
    int32_t GetLargestAssignedCommandLimit();
    /** Adds the worth of the provinces of the groups within 7 of this one to `targetValue`, less
     *  the farther they are. */
    void AddTargetValue(const CLinkedList<CGraphNode*>& groups, const CCountry* country);
    void ClearLastFigure(int32_t ignored)
    {
        (void)ignored;
        lastFigure = 0.0f;
    }

    int32_t provinceId = 0;
    // The front plan's figures; `strength` sums the hostile divisions'.
    int32_t divisions = 0;
    int32_t friendlyDivisions = 0;
    int32_t friendlyNeighbours = 0;
    int32_t score = 0;
    float strength = 0.0f;
    float threat = 0.0f;
    float defence = 0.0f;
    float weightedThreat = 0.0f;
    float value = 0.0f;
    float figures[3] = {};
    float targetValue = 0.0f;
    float lastFigure = 0.0f;
    uint8_t exposed = 0;
    uint8_t flanked = 0;
    /** Cleared by the constructor only. */
    uint8_t constructed = 0;
    /** Land units in the province whose owner is at war with the front's country. */
    CUnitList units;
    /** Not owned. */
    CLinkedList<CAIFrontProvince*> neighbours;
    int32_t depth = 0;
    /** While a front collects donors: the collection's stamp when the record is on its list of
     *  donors, or of visited records (ai/fronts/FrontDistribution.cpp). */
    uint64_t donorMark = 0;
    uint64_t visitMark = 0;
    /** The country's land units whose mission targets the province. */
    CUnitList attackers;
    uint8_t attackReady = 0;
    int32_t moreFigures[2] = {};
    uint8_t sharedFront = 0;
    uint8_t sealed = 0;
};
