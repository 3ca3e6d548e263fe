/*
 * Answers what binds the owner to another country, reading the owner's relations array for access
 * and war flags and the global lists for treaties and wars.
 */
#include "country/Diplomacy.h"

#include "country/Alliance.h"
#include "country/Country.h"
#include "country/Treaty.h"
#include "country/War.h"
#include "database/GlobalData.h"

CAlliance* CDiplomacy::GetSharedAlliance(uint32_t countryIndex) const
{
    if (owner >= static_cast<uint32_t>(kCountryTableSize))
        return nullptr;
    CCountry* self = CountryTable[owner];
    // Membership is checked in the owner's alliance, so the result is null when the owner has
    // none.
    if (!self || !self->alliance || !self->alliance->IsMember(countryIndex))
        return nullptr;
    return self->alliance;
}

bool CDiplomacy::HasMilitaryAccess(uint32_t countryIndex) const
{
    return countryIndex < static_cast<uint32_t>(kCountryTableSize) && relations[countryIndex].military_access;
}

bool CDiplomacy::HasNonAggressionPact(uint32_t countryIndex) const
{
    for (CLinkedListNode<CTreaty*>* n = GlobalData.treaties.head; n; n = n->next) {
        const CTreaty* t = n->value;
        if (t->type != kTreatyNonAggression)
            continue;
        // A treaty may name the pair in either order, so both are tried.
        if ((t->countries[0] == owner && t->countries[1] == countryIndex) ||
            (t->countries[1] == owner && t->countries[0] == countryIndex))
            return true;
    }
    return false;
}

// Rebuilds the flag from zero, so ending the last war clears it; relations with empty country
// slots are ignored.
void CDiplomacy::UpdateAtWarFlag()
{
    at_war = 0;
    for (int32_t i = 0; i < kCountryTableSize; ++i)
        if (CountryTable[i] && relations[i].at_war)
            at_war = 1;
}

void UpdatePairRelationState(uint32_t a, uint32_t b)
{
    // Each side caches its own flag, so both are refreshed; an invalid index or absent country is
    // skipped.
    for (uint32_t index : {a, b})
        if (index < static_cast<uint32_t>(kCountryTableSize) && CountryTable[index] && CountryTable[index]->diplomacy)
            CountryTable[index]->diplomacy->UpdateAtWarFlag();
}

CWar* CDiplomacy::FindWarWith(uint32_t countryIndex) const
{
    for (auto* node = GlobalData.wars.head; node; node = node->next)
        if (node->value && node->value->OnOppositeSides(owner, countryIndex))
            return node->value;
    return nullptr;
}
