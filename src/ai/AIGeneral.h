// A General: the agent that commands one land mass (graph node) of a computer-led country.
#pragma once

#include "ai/AIAgent.h"

class CGraphNode;

class CAIGeneral : public CAIPeon {
public:
    CAIGeneral(CAIAgent* generalOwner, CGraphNode* commandedNode) : CAIPeon(generalOwner), node(commandedNode) {}

    CAIPeon* AsGeneral() override { return this; }
    bool IsGeneral() const override { return true; }
    const char* GetTypeName() const override { return "General"; }
    CGraphNode* GetGraphNode() const { return node; }

    /** Not owned: the province graph's. */
    CGraphNode* node = nullptr;
};
