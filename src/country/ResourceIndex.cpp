/*
 * Matches script keywords to resource indices by position, so the keys must follow ResourceIndex's
 * order.
 */
#include "country/ResourceIndex.h"

#include "core/ScriptKeywords.h"

const char* const kResourceKeys[kResourceCount] = {"oil", "energy", "metal", "rare_materials", "money", "supplies"};

int32_t ResourceOfKeyword(int32_t keyword) { return IndexOfKeyword(kResourceKeys, kResourceCount, keyword); }
