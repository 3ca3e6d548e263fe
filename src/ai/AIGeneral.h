// A General: the agent that commands one land mass (graph node) of a computer-led country.
#pragma once

#include "ai/AIAgent.h"

class CGraphNode;

class CAIGeneral : public CAIPeon {
public:
    explicit CAIGeneral(CAIAgent* king) : CAIPeon(king) {}
    /** Records the node and starts. */
    CAIGeneral(CAIAgent* generalOwner, CGraphNode* commandedNode) : CAIPeon(generalOwner), node(commandedNode) {}

    CAIPeon* AsGeneral() override { return this; }
    bool IsGeneral() const override { return true; }
    const char* GetTypeName() const override { return "General"; }
    CGraphNode* GetGraphNode() const { return node; }
    /** Records the node and starts; the General's own wake-ups come with its pass. */
    void StartForNode(CGraphNode* commandedNode);
    /** Its armies go back to an active King before the agent's stop. */
    void Stop() override;
    CUnitList* GetArmyList() override { return &armies; }
    /** Takes command of an army that is not being destroyed. */
    bool AssignArmy(CLandUnit* army) override;
    void ReleaseArmy(CLandUnit* army) override;

    /** Not owned: the province graph's. */
    CGraphNode* node = nullptr;
    CUnitList armies;
};
