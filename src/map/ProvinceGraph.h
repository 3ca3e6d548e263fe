// Building the province graph at scenario start and keeping it up to date as provinces change hands.
#pragma once

#include "core/LinkedList.h"

class CCountry;
class CGraphNode;
class CProvince;

/** The sea nodes and the lake nodes; land nodes are kept by their countries. */
extern CLinkedList<CGraphNode*> SeaGraphNodes;
extern CLinkedList<CGraphNode*> LakeGraphNodes;

void BuildProvinceGraph();
void DestroyProvinceGraph();
/** Either controller may be null; called after the province's controller changed. */
void OnProvinceControllerChanged(CProvince* province, CCountry* newController, CCountry* oldController);
/** Rebuilds every component: after control changes and whenever who is friendly with whom changes. */
void RecomputeGraphConnectivity();
void ClearGraphComponents();
void BuildGraphComponents();
