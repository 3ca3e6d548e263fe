/*
 * Keeps point totals per category and passes each accepted gain on to the owning country.
 */
#include "ai/BaseVictoryPoints.h"

#include "core/Log.h"
#include "country/Country.h"

bool CBaseVictoryPoints::AddPoints(uint32_t category, float points)
{
    if (category >= kBaseVictoryPointCategories) {
        LogDebug("\tWARNING : Victory points for unknown category %u ignored.\n", category);
        return false;
    }
    values[category] += points;
    // Without an owner the category total alone grows.
    if (owner)
        owner->AddVictoryPoints(points);
    return true;
}
