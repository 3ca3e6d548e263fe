// Small questions the politics, events and statistics ask of a country: ideology, sliders,
// nuclear and rocket installations, the daily military tallies and two texts.
#include <cstring>

#include "core/ObjectRegistry.h"
#include "core/Rounding.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/DomesticPolicy.h"
#include "database/MiscConstants.h"
#include "database/Technology.h"
#include "database/UnitDatabase.h"
#include "map/Building.h"
#include "map/Province.h"

namespace {

/** The first owned province whose installation of this slot passes the test, in list order. */
template <typename Test>
const CBuilding* FirstInstallation(const CCountry& c, int32_t slot, Test test)
{
    for (const CLinkedListNode<uint32_t>* n = c.owned_provinces.head; n; n = n->next) {
        // The id is tested first because GetProvince's result is used without a null check.
        if (!IsProvinceIdInMap(static_cast<int32_t>(n->value)))
            continue;
        const CBuilding* b = GetProvince(n->value)->buildings[slot];
        if (b && test(*b))
            return b;
    }
    return nullptr;
}

bool HoldsId(const CLinkedList<CObjectId>& list, const CObjectId& id)
{
    for (const CLinkedListNode<CObjectId>* n = list.head; n; n = n->next)
        if (n->value == id)
            return true;
    return false;
}

// A technology that stands in both lists counts as not known.
bool KnowsActive(const CCountry& c, const CObjectId& id)
{
    return HoldsId(c.known_technologies, id) && !HoldsId(c.deactivated_technologies, id);
}

void CopyText(char (&out)[kCountryTextSize], const char* text)
{
    // Clearing the whole array and copying one byte less than its size keeps the text terminated.
    // Null text leaves it empty.
    std::memset(out, 0, sizeof out);
    if (text)
        std::strncpy(out, text, sizeof out - 1);
}

}  // namespace

int32_t CCountry::GetIdeologyCategory() const { return GetIdeology(); }

bool CCountry::IsIdeologyRight() const
{
    const int32_t c = GetIdeologyCategory();
    return c >= 0 && c <= 2;
}

bool CCountry::IsIdeologyCentre() const
{
    const int32_t c = GetIdeologyCategory();
    return c >= 3 && c <= 6;
}

bool CCountry::IsIdeologyLeft() const
{
    const int32_t c = GetIdeologyCategory();
    return c >= 7 && c <= 9;
}

uint32_t CCountry::GetIdeologyGroup() const
{
    if (IsIdeologyRight())
        return 1;
    if (IsIdeologyCentre())
        return 2;
    // The left gets 0, and so does a category outside 0 to 9.
    return 0;
}

uint32_t CCountry::GetPolicySlider(uint32_t i) const
{
    // Without a policy, or for an index past the sliders, the answer is 0.
    return policy && i < static_cast<uint32_t>(kPolicySliderCount) ? policy->sliders[i] : 0;
}

float CCountry::GetNuclearReactorSize() const
{
    // Takes the first reactor in the order of the owned list, not the largest. A reactor of size 0
    // is passed over.
    const CBuilding* b = FirstInstallation(*this, kBuildingNuclearReactor, [](const CBuilding& x) { return x.size > 0.0f; });
    return b ? b->size : 0.0f;
}

float CCountry::GetRocketTestSiteSize() const
{
    const CBuilding* b = FirstInstallation(*this, kBuildingRocketTestSite, [](const CBuilding& x) { return x.size > 0.0f; });
    return b ? b->size : 0.0f;
}

int32_t CCountry::GetNuclearReactorCurrent() const
{
    const CBuilding* b =
        FirstInstallation(*this, kBuildingNuclearReactor, [](const CBuilding& x) { return x.current_size > 0.0f; });
    // The cast drops the fraction, so a current size of 0.5 gives 0 just as a missing reactor
    // does.
    return b ? static_cast<int32_t>(b->current_size) : 0;
}

int32_t CCountry::GetRocketTestSiteCurrent() const
{
    const CBuilding* b =
        FirstInstallation(*this, kBuildingRocketTestSite, [](const CBuilding& x) { return x.current_size > 0.0f; });
    return b ? static_cast<int32_t>(b->current_size) : 0;
}

CGameDate CCountry::GetNextNuclearBombDate() const
{
    // Only the first reactor counts, even when a later province holds a larger one.
    const float s = GetNuclearReactorSize();
    // A reactor below size 6, or a country without bomb production, gives an empty date.
    if (s <= 0.0f || s < 6.0f || !abomb_production)
        return CGameDate();
    // A larger reactor shortens the wait. With a setting of 15, size 6 gives (11 - 6) * 15 = 75
    // days and size 10 gives 15. Double production halves the whole number, so 75 becomes 37.
    int32_t days = static_cast<int32_t>(RoundHalfEven((11.0f - s) * GameConstants.economy.value[83]));
    if (double_nuke_prod)
        days /= 2;
    // The days count from the stored nukedate, not from the current day.
    CGameDate result = nukedate;
    result.AddDays(days);
    return result;
}

void CCountry::ResetMilitaryTallies()
{
    // The loop stops at the smaller of the two limits, so it stays inside the arrays when more
    // division types are loaded than they have slots.
    for (int32_t t = 0; t < DivisionTypeCount && t < kUnitTypeSlots; ++t)
        division_tally_a[t] = division_tally_b[t] = 0;
    military_tally_a = military_tally_b = 0.0f;
    for (float& s : military_sums)
        s = 0.0f;
}

void CCountry::SetFlagExt(const char* text) { CopyText(flag_ext, text); }

void CCountry::SetNameKey(const char* key) { CopyText(name_key, key); }

bool CCountry::IsPlayerControlled() const
{
    // The index is checked before it is used, so a country outside the table counts as not player
    // controlled.
    const uint32_t i = GetIndex();
    return i < static_cast<uint32_t>(kCountryTableSize) &&
           (CountryControllerKind[i] == kControllerLocalHuman || CountryControllerKind[i] == kControllerRemoteHuman);
}

// Lists what this country knows and the target could take over. The list is newly allocated on
// each call and no pointer to it is kept here, so the caller has to delete it. An unknown target
// gives an empty list, not null.
CLinkedList<CTechApplication*>* CCountry::GetTransferableTechnologies(uint32_t target) const
{
    auto* list = new CLinkedList<CTechApplication*>();
    const CCountry* t = GetCountry(target);
    if (!t)
        return list;
    for (const CLinkedListNode<CObjectId>* n = known_technologies.head; n; n = n->next) {
        auto* tech = dynamic_cast<CTechApplication*>(FindRegisteredObject(n->value));
        if (!tech)
            continue;
        const CObjectId& id = n->value;
        // A technology that the target knows, holds as a blueprint or has deactivated is not
        // offered.
        if (HoldsId(t->deactivated_technologies, id) || HoldsId(t->blueprints, id) || HoldsId(t->known_technologies, id))
            continue;
        bool ok = true;
        // Each required technology must be known to the target and not deactivated there; the loop
        // ends at the first that fails.
        for (const CLinkedListNode<CObjectId>* r = tech->required.head; r && ok; r = r->next)
            ok = KnowsActive(*t, r->value);
        // Of the alternatives one is enough, and an empty list of them asks for nothing. With A
        // and B required and C or D as alternatives, a target that knows A, B and D qualifies.
        if (ok && tech->orRequired.head) {
            bool any = false;
            for (const CLinkedListNode<CObjectId>* r = tech->orRequired.head; r && !any; r = r->next)
                any = KnowsActive(*t, r->value);
            ok = any;
        }
        if (ok)
            list->AddTail(tech);
    }
    return list;
}
