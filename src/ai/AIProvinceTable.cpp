/*
 * Makes and frees the province table as one new[] array.
 */
#include "ai/AIProvinceTable.h"

CAIProvinceEntry* CreateAIProvinceTable() { return new CAIProvinceEntry[kAIProvinceTableSize]; }

void FreeAIProvinceTable(CAIProvinceEntry* table) { delete[] table; }
