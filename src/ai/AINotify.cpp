#include "ai/AINotify.h"

#include "ai/AICountry.h"
#include "ai/AIKing.h"
#include "country/CountryTable.h"
#include "map/GraphNode.h"
#include "scenario/GameSession.h"

namespace {

/** The King of the land node's controller, when that country is computer-led and has one. */
CAIKing* KingOfCoast(CGraphNode* landNode, CGraphNode* seaNode)
{
    if (!IsHost() || !landNode || !seaNode || !landNode->AsLandNode() || !seaNode->AsSeaNode())
        return nullptr;
    const CCountry* controller = landNode->GetController();
    return controller && controller->IsAI() ? GetKingOf(controller) : nullptr;
}

}  // namespace

void HubGraphNodeRemoved(CGraphNode* node)
{
    if (!IsHost() || !node || !node->AsLandNode())
        return;
    // Every King, active or not: a General may still name the node.
    for (int32_t i = 0; i < kCountryTableSize; ++i) {
        const CCountry* country = CountryTable[i];
        if (!country || !country->IsAI())
            continue;
        if (CAIKing* king = GetKingOf(country))
            king->OnGraphNodeRemoved(node);
    }
}

void HubSeaAccessGained(CGraphNode* landNode, CGraphNode* seaNode)
{
    if (CAIKing* king = KingOfCoast(landNode, seaNode))
        king->OnCoastalLinkAdded(seaNode);
}

void HubSeaAccessLost(CGraphNode* landNode, CGraphNode* seaNode)
{
    if (CAIKing* king = KingOfCoast(landNode, seaNode))
        king->OnCoastalLinkRemoved(seaNode);
}
