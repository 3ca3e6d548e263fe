// What the province graph tells the computer opponent's agents.
#pragma once

class CGraphNode;

/** A land node is about to be destroyed. */
void NotifyAIGraphNodeRemoved(CGraphNode* node);
/** A land node has come to touch a sea node. */
void NotifyAISeaAccessGained(CGraphNode* landNode, CGraphNode* seaNode);
/** A land node no longer touches a sea node. */
void NotifyAISeaAccessLost(CGraphNode* landNode, CGraphNode* seaNode);
