// Unrest of occupied and discontented provinces, and the garrisons that hold it down.
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/Format.h"
#include "core/Rounding.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/DomesticPolicy.h"
#include "database/MiscConstants.h"
#include "map/Province.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

// When this country controls a province, UpdateUnrest works with the owner's dissent and policy
// instead of the controller's.
constexpr uint32_t kRebelCountry = 343;
constexpr int32_t kGarrisonMission = 7;

float PolicyEffect(const CCountry* country, int32_t row)
{
    // UpdateUnrest multiplies by these effects, so a country without a policy ends up with no
    // unrest.
    return country->policy ? country->policy->GetEffect(row) : 0.0f;
}

/** The suppression that the units of the holder or its allies in `province` add. */
float GarrisonSuppression(const CProvince& province, const CCountry* holder, bool neighbour)
{
    float total = 0.0f;
    for (CLinkedListNode<CUnit*>* n = province.units.head; n; n = n->next) {
        const CUnit* unit = n->value;
        const CCountry* country = unit ? unit->owner : nullptr;
        if (!country || (country != holder && !holder->IsAlliedWith(country->GetIndex())))
            continue;
        float f = 1.0f;
        // The factor comes from the unit's own country, which may be an ally of the holder.
        if (unit->mission.type == kGarrisonMission)
            f = neighbour ? country->garrison_mission_factor * 2.0f
                          : country->garrison_mission_factor * GameConstants.mission.value[21];
        for (CLinkedListNode<CDivision*>* d = unit->divisions.head; d; d = d->next) {
            const CDivision* division = d->value;
            // A division of suppression 2 and strength 100 with f = 1 adds 2.0 in the province
            // itself but 0.4 from a neighbouring one.
            if (division && division->IsLandDivision())
                total += division->suppression * division->strength * f * (neighbour ? 0.002f : 0.01f);
        }
    }
    return total;
}

}  // namespace

// Without an owner or a controller it returns 0 and leaves the stored values as they were.
int32_t CProvince::UpdateUnrest()
{
    CCountry* o = owner;
    CCountry* c = controller;
    if (!o || !c)
        return 0;
    CCountry* k = c->GetIndex() == kRebelCountry ? o : c;
    const float v = k->dissent + revolt_risk;
    float x;
    if (IsCoreOf(k)) {
        // A core province bears the first 30 points: with an effect of 1, v = 40 gives 10 and v =
        // 25 gives 0.
        x = v * PolicyEffect(k, 20) - 30.0f;
        if (x < 0.0f)
            x = 0.0f;
    } else {
        x = v + 1.0f;
        if (o != k) {
            // With v = 5, ko = 4 and kk = 1, x goes from 6 to 10 for the distance of 3 plus 1,
            // then to 16 for (3 - 1) * 3. A kk from 3 to 6 adds no such extra.
            const int32_t ko = o->GetIdeology();
            const int32_t kk = k->GetIdeology();
            x = x + float(std::abs(ko - kk)) + 1.0f;
            if (kk >= 0 && kk <= 2)
                x = x + float(3 - kk) * 3.0f;
            else if (kk >= 7 && kk <= 9)
                x = x + float(kk - 6) * 1.5f;
        }
        x = x * PolicyEffect(k, 21);
        if (IsColonial()) {
            x = x - 30.0f;
            if (x < 0.0f)
                x = 0.0f;
        }
    }
    x = x * PolicyEffect(k, 13);
    // Reset first, so a province without unrest keeps no old suppression and its garrisons are not
    // counted.
    suppression = 0.0f;
    if (x > 0.0f) {
        suppression += GarrisonSuppression(*this, k, false);
        for (const CNeighbourRecord& record : neighbours) {
            const CProvince* n = NeighbourOf(record);
            if (n && n->IsLand())
                suppression += GarrisonSuppression(*n, k, true);
        }
    }
    int32_t level = int32_t(RoundHalfEven(x));
    const int32_t ceiling = int32_t(GameConstants.economy.value[44]);
    if (level > ceiling)
        level = ceiling;
    if (level < 0)
        level = 0;
    unrest = level;
    // Suppression is rounded by itself, halves to even: unrest 10 with suppression 2.5 leaves 10 -
    // 2 = 8.
    partisan_level = unrest - int32_t(RoundHalfEven(suppression));
    if (partisan_level < 0)
        partisan_level = 0;
    return partisan_level;
}

std::string CProvince::GetPartisanText()
{
    // Refreshes unrest and suppression before they are printed, so asking for the text also
    // changes the province.
    UpdateUnrest();
    char text[512];
    FormatText(text, sizeof text, TextDB.GetText("PARTISAN_EXPL"), int32_t(unrest),
               int32_t(RoundHalfEven(suppression)));
    return text;
}
