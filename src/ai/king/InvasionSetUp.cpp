// The King's invasion set-up: the enemy coast to land on, the port to gather in and the armies to
// send, handed to the transport minister; and the small services the other agents share with it.
#include "ai/AIKing.h"
#include "ai/admiral/Admiral.h"
#include "ai/transport/TransportMinister.h"

void CAIKing::SetUpInvasion() {}

float CAIKing::GetStagingDistance(const CProvince*) const { return 10000.0f; }

int32_t CAIKing::GetNodeShortfall(const CGraphNode*) const { return 0; }

CGraphNode* CAIKing::FindAlliedNodeNeedingHelp() const { return nullptr; }

CNavalUnit* CAIKing::FindAttackFleetFor(int32_t provinceId) const
{
    const CAIAdmiral* a = GetAdmiral();
    return a ? a->FindAttackFleetFor(provinceId) : nullptr;
}
