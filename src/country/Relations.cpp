#include "country/Relations.h"

#include "country/Alliance.h"
#include "country/Country.h"
#include "country/War.h"
#include "database/GlobalData.h"

int32_t RelationFlagPasses = 0;

void UpdateAllRelationFlags()
{
    ++RelationFlagPasses;
    for (CCountry* country : CountryTable) {
        if (!country || !country->diplomacy)
            continue;
        for (CRelation& relation : country->diplomacy->relations)
            relation.allied = relation.related = 0;
    }
    for (int32_t a = 0; a < kCountryTableSize; ++a) {
        CCountry* country = CountryTable[a];
        if (!country || !country->diplomacy || !country->alliance)
            continue;
        for (CLinkedListNode<uint32_t>* n = country->alliance->members.head; n; n = n->next)
            if (n->value < static_cast<uint32_t>(kCountryTableSize) && n->value != static_cast<uint32_t>(a))
                country->diplomacy->relations[n->value].allied = 1;
    }
    // The related mark: the two fight on opposite sides of some war.
    for (CLinkedListNode<CWar*>* w = GlobalData.wars.head; w; w = w->next)
        for (CLinkedListNode<uint32_t>* x = w->value->attackers.members.head; x; x = x->next)
            for (CLinkedListNode<uint32_t>* y = w->value->defenders.members.head; y; y = y->next) {
                if (x->value >= static_cast<uint32_t>(kCountryTableSize) ||
                    y->value >= static_cast<uint32_t>(kCountryTableSize))
                    continue;
                if (CCountry* c = CountryTable[x->value]; c && c->diplomacy)
                    c->diplomacy->relations[y->value].related = 1;
                if (CCountry* c = CountryTable[y->value]; c && c->diplomacy)
                    c->diplomacy->relations[x->value].related = 1;
            }
}
