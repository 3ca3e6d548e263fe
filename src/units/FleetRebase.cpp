// The fleet's search for a new home port when it may no longer use the one it has.
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "map/Building.h"
#include "map/Province.h"
#include "units/Unit.h"

namespace {

CProvince* RebaseProvince(int64_t id)
{
    // Ids of zero or below give null, so callers need only test the pointer.
    return id > 0 && IsProvinceIdInMap(static_cast<int32_t>(id)) ? ::GetProvince(static_cast<uint32_t>(id)) : nullptr;
}

bool RebaseCoAllied(const CCountry* owner, uint32_t other)
{
    const CRelation* r = owner->GetDiplomacy() ? owner->GetDiplomacy()->GetRelation(other) : nullptr;
    return r && r->same_side;
}

}  // namespace

// Returns 0 both when no new base is called for and when no port qualifies. The search runs only
// if the present base is controlled land that the owner cannot traverse.
uint32_t CUnit::FindMidMonthBase() const
{
    if (!owner)
        return 0;
    const CProvince* home = RebaseProvince(base);
    if (!home || !home->IsLand() || !home->controller || owner->CanTraverseProvince(home, 0))
        return 0;
    const CProvince* here = RebaseProvince(province);
    // A fleet already in a land province held by its owner or an ally takes that one, without
    // comparing distances.
    if (here && here->IsLand() && here->controller &&
        (here->controller == owner || owner->IsAlliedWith(here->controller->GetIndex())))
        return province;
    // Distances run between sea zones, so a fleet on land measures from that province's zone.
    const int32_t start = here && here->IsLand() ? here->sea_zone : static_cast<int32_t>(province);

    uint32_t best = 0;
    int32_t bestDistance = 99999999;
    auto visit = [&](const CCountry* candidate) {
        for (auto* n = candidate->controlled_provinces.head; n; n = n->next) {
            const CProvince* p = RebaseProvince(n->value);
            if (!p || !p->GetNavalBase() || !owner->HasSupplyIn(p))
                continue;
            const CProvince* sea = RebaseProvince(p->sea_zone);
            if (!sea || !sea->IsSeaPassageOpen(owner, start))
                continue;
            const int32_t distance = static_cast<int32_t>(sea->GetNavalDistance(start));
            // Strictly less, so a tie keeps the port found first: of distances 5, 3, 3 the second
            // wins. Own ports are visited before co-allies', which follow in slot order.
            if (distance < bestDistance) {
                bestDistance = distance;
                best = p->identifier;
            }
        }
    };
    visit(owner);
    for (uint32_t c = 1; c < uint32_t(kCountryTableSize); ++c)
        if (CountryTable[c] && CountryTable[c] != owner && RebaseCoAllied(owner, c))
            visit(CountryTable[c]);
    return best;
}
