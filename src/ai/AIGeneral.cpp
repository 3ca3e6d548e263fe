#include "ai/AIGeneral.h"

#include "units/Unit.h"

void CAIGeneral::StartForNode(CGraphNode* commandedNode)
{
    node = commandedNode;
    Start();
}

void CAIGeneral::Stop()
{
    CAIAgent* king = GetOwner();
    if (king && king != this && king->IsActive())
        OfferUnitsTo(king, armies);
    CAIPeon::Stop();
}

bool CAIGeneral::AssignArmy(CLandUnit* army)
{
    if (!army || army->deleting || !IsActive())
        return false;
    AssignUnit(army);
    return true;
}

void CAIGeneral::ReleaseArmy(CLandUnit* army) { armies.Remove(army); }
