// The peace conference's helpers: which side a party speaks for, and which provinces it may ask.
#include "country/war/PeaceConference.h"

#include <algorithm>

#include "country/diplomacy/Alliance.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/war/Peace.h"
#include "country/war/War.h"
#include "database/GlobalData.h"
#include "map/Province.h"

namespace {

// Works out which side a conference party speaks for, who would receive a province and which
// provinces can still be demanded. GetWarSideOf fills in the side that GetNewOwnerForProvince
// tests, so it has to run first for a mode 0 choice; without a side the province goes to the
// speaking country.
bool PeaceListsProvince(const CPeace* proposal, uint32_t province)
{
    return proposal &&
           std::find(proposal->provinces.begin(), proposal->provinces.end(), province) != proposal->provinces.end();
}

}  // namespace

void GetWarSideOf(CPeaceChoice& choice, CWar* war)
{
    if (!war)
        return;
    if (war->attackers && war->attackers->IsMember(choice.country)) {
        choice.side = war->attackers;
        choice.scores = &war->attacker_scores;
    } else {
        // The defenders are the fallback without a membership test, so the caller has to pass a
        // war in which the country takes part.
        choice.side = war->defenders;
        choice.scores = &war->defender_scores;
    }
}

uint32_t GetNewOwnerForProvince(const CPeaceChoice& choice, const CProvince* province)
{
    const CCountry* holder = province ? province->controller : nullptr;
    if (choice.mode == 0 && holder && choice.side && choice.side->IsMember(holder->GetIndex()))
        return holder->GetIndex();
    return choice.country;
}

CLinkedList<uint32_t>* GetAvailableDemandProvinces(const CPeace* proposal, const CPeaceChoice& choice)
{
    auto* out = new CLinkedList<uint32_t>();
    const CCountry* country = GetCountry(choice.country);
    if (!country)
        return out;
    for (const CLinkedListNode<uint32_t>* n = country->owned_provinces.head; n; n = n->next) {
        const uint32_t id = n->value;
        const CProvince* p = ProvinceAt(int32_t(id));
        if (!p || p->IsCapital() || PeaceListsProvince(proposal, id))
            continue;
        // A province named in any listed offer is held back, whichever war that offer belongs to,
        // so two open offers do not draw the same province from this list.
        bool pending = false;
        for (const CLinkedListNode<CPeace*>* o = GlobalData.peaceOffers.head; o && !pending; o = o->next)
            pending = PeaceListsProvince(o->value, id);
        if (!pending)
            out->AddTail(id);
    }
    return out;
}
