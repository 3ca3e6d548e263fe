// The King's placing of new land divisions and its balance of armies between fronts and garrisons.
#include "ai/AIKing.h"
#include "country/ProvinceDistance.h"
#include "map/GraphNode.h"
#include "map/Province.h"

CProvince* CAIKing::FindAirBaseNear(int32_t provinceId) const
{
    const CProvince* from = ProvinceAt(provinceId);
    const CGraphNode* node = from ? from->graph_node : nullptr;
    if (!node)
        return nullptr;
    CProvince* best = nullptr;
    float bestScore = 1000000.0f;
    for (auto* n = node->provinces.head; n; n = n->next) {
        CProvince* q = n->removed ? nullptr : n->value;
        if (!q || !q->GetAirBase())
            continue;
        float score = static_cast<float>(GetProvinceDistance(from->identifier, q->identifier));
        if (q == from)
            score -= 1.0f;
        if (q->BordersEnemyProvince(false))
            score += 15.0f;
        if (score < bestScore) {
            bestScore = score;
            best = q;
        }
    }
    return best;
}

void CAIKing::DistributeLandForces() {}
