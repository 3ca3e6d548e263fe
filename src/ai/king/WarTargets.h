// The worth of a province, by which the agents weigh what to take and what to leave bare, and the
// land powers around one node that the King's estimates of its provinces share.
#pragma once
#include <cstdint>
#include <vector>

class CCountry;
class CGraphNode;
class CProvince;

/** Victory points, bases, industry and resources; 0 for no province. */
float GetProvinceValue(const CProvince* province);

/** What EstimateRequiredDivisions reads of one node and of the nodes linked to it, taken once for a
 *  run of estimates of that node's provinces. Valid only while no unit moves, fights, changes its
 *  divisions or owner, no province or node changes hands and no war or peace is made: the King's
 *  invasion scoring only reads the world and draws. Another node or country takes it again. */
struct CNodePowers {
    /** One province of a linked node: its land power, and its land divisions when it borders the
     *  node (0 otherwise), each taken at its first use. */
    struct Linked {
        const CProvince* province;
        float power;
        int32_t divisions;
        bool powerTaken;
        bool divisionsTaken;
    };
    /** One land edge of the node with a controller, in edge order. */
    struct Edge {
        const CGraphNode* node;
        const CCountry* controller;
        std::vector<Linked> provinces;
    };

    const CGraphNode* node = nullptr;
    const CCountry* country = nullptr;
    /** The node's provinces in list order, each with the land power of its units at war with the
     *  country as seen from outside the province. */
    std::vector<std::pair<const CProvince*, float>> hostile;
    std::vector<Edge> edges;
};
