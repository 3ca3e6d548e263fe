/*
 * Maps a faction index to its alliance and scores it in two passes, first over the provinces its
 * members control and then over the members' own totals. A null alliance scores 0 and has no
 * members, so FactionAlliance's result can be passed on unchecked.
 */
#include "gamescreen/end/FactionScores.h"

#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Alliance.h"
#include "database/GlobalData.h"
#include "map/Province.h"

CAlliance* FactionAlliance(int32_t faction)
{
    switch (faction) {
    case 0: return GlobalData.axis;
    case 1: return GlobalData.allies;
    case 2: return GlobalData.comintern;
    default: return nullptr;
    }
}

bool FactionHasMembers(const CAlliance* alliance) { return alliance && !alliance->members.IsEmpty(); }

int32_t FactionScore(const CAlliance* alliance)
{
    if (!alliance)
        return 0;
    int32_t score = 0;
    if (ProvinceArray)
        for (int32_t p = 1; p < ProvinceCount; ++p) {
            const CProvince& province = ProvinceArray[p];
            if (province.victory_points > 0 && province.controller &&
                alliance->members.Contains(province.controller->GetIndex()))
                score += province.victory_points;
        }
    // The float totals are added one member at a time, the whole part kept after each.
    for (auto* n = alliance->members.head; n; n = n->next) {
        // Fractions never build up across members: from 10, two members with 0.6 each leave 10,
        // not 11.
        const CCountry* member = GetCountry(n->value);
        if (member)
            score = static_cast<int32_t>(static_cast<float>(score) + member->victory_points);
    }
    return score;
}
