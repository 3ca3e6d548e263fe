// The convoy kinds' manpower, build time, cost and size from db\convoy_costs.txt.
#pragma once
#include <cstdint>

/** Indexed by convoy kind: 0 transports, 1 escorts; 0 until the file is read. */
struct CConvoyCostTables {
    float manpower[2] = {};
    int16_t buildtime[2] = {};
    float cost[2] = {};
    int16_t size[2] = {};
};
extern CConvoyCostTables ConvoyCosts;

/** The slot of a convoy kind: escorts 1, transports and any other kind 0. */
inline int32_t ConvoyCostSlot(int32_t kind) { return kind == 1 ? 1 : 0; }

/** Reads db\convoy_costs.txt (the mod folder first) into ConvoyCosts. */
void LoadConvoyCosts();

/** Manpower of one item of the kind; 0 outside 0..1. */
float GetConvoyManpower(int32_t kind);
/** Manpower of a building kind from the building cost table; 0 outside 1..10. */
float GetBuildingManpower(int32_t kind);
