// The equipment list text of a model and its brigades, in the player's report style.
#pragma once
#include <cstdint>

/** The player's equipment report style (0, 1 or 2), handed down by start-up and the settings. */
void SetEquipmentListStyle(int32_t style);
int32_t GetEquipmentListStyle();

/** One brigade of the composition; a type of 0 or from 140 on is none. */
struct EquipmentListBrigade {
    int32_t type = 140;
    int32_t model = 0;
};

/** The equipment lines of a division model (type 140: none) and up to five brigades at a strength:
 *  a header, then one line per kind present. Empty when the equipment rules are off or the style
 *  is not 0..2. The text lives in a buffer that the next call overwrites. */
const char* GetModelEquipmentListText(int32_t divisionType, int32_t divisionModel, float strength,
                                      const EquipmentListBrigade (&brigades)[5]);
