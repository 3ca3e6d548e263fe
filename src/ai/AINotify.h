// The hub's entries for what the province graph tells the computer opponent's agents; the world
// calls them through engine/AIEvents.h.
#pragma once

class CGraphNode;

/** A land node is about to be destroyed. */
void HubGraphNodeRemoved(CGraphNode* node);
/** A land node has come to touch a sea node. */
void HubSeaAccessGained(CGraphNode* landNode, CGraphNode* seaNode);
/** A land node no longer touches a sea node. */
void HubSeaAccessLost(CGraphNode* landNode, CGraphNode* seaNode);
