#include "ai/AINotify.h"

// Only the King agents of computer-controlled countries listen; until they exist nobody hears.
void NotifyAIGraphNodeRemoved(CGraphNode*) {}

void NotifyAISeaAccessGained(CGraphNode*, CGraphNode*) {}

void NotifyAISeaAccessLost(CGraphNode*, CGraphNode*) {}
