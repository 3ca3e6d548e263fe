// A country that breaks down leaves its wars, loses the land others hold and hands back what it
// holds of others. Every machine runs it; only the rebels' units are the host's to clear.
#include <vector>

#include "combat/Combat.h"
#include "combat/CombatServer.h"
#include "country/diplomacy/Alliance.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/war/War.h"
#include "database/GlobalData.h"
#include "engine/GameMessages.h"
#include "engine/commands/CountryCommands.h"
#include "engine/KVEvent.h"
#include "map/Province.h"
#include "map/ProvinceGraph.h"
#include "scenario/GameSession.h"
#include "units/Unit.h"

namespace {

// Takes a collapsing country out of its wars and settles who keeps which land. The handler notes
// its opponents while the relations still show them, then ends the wars, settles the provinces it
// owns, and after those the ones it merely holds. Only then do the involved countries sort out
// their units, so that they act on the final map. The loops run over copies, so the calls inside
// them may change the real lists.
std::vector<uint32_t> BrokenListCopy(const CLinkedList<uint32_t>& list)
{
    std::vector<uint32_t> out;
    for (const CLinkedListNode<uint32_t>* n = list.head; n; n = n->next)
        out.push_back(n->value);
    return out;
}

/** The country leaves the side and makes peace with everyone on the other. */
void BrokenLeavesSide(CCountry* broken, CAlliance* side, CAlliance* enemies)
{
    const uint32_t self = broken->GetIndex();
    // The caller tries both sides of each war, so the side this country is not on, or a missing
    // side, must leave everything untouched.
    if (!side || !enemies || !side->members.Contains(self))
        return;
    side->members.Remove(self);
    // Peace is signed from both ends. The enemy's half is skipped when it has no country object.
    for (uint32_t enemy : BrokenListCopy(enemies->members)) {
        broken->SignPeaceTreaty(enemy);
        if (CCountry* other = GetCountry(enemy))
            other->SignPeaceTreaty(self);
    }
}

/** The rebels' units in the province: disbanded, or taken out of their battles. */
void ClearRebelUnits(CProvince* province)
{
    CCountry* rebels = GetCountry(kRebelCountryId);
    // Units are gathered first, because disbanding them or pulling them out of battle may change
    // the province's list during the walk.
    std::vector<CUnit*> found;
    for (CLinkedListNode<CUnit*>* n = province->units.head; n; n = n->next)
        if (n->value && n->value->GetOwner() && n->value->GetOwner()->GetIndex() == kRebelCountryId)
            found.push_back(n->value);
    for (CUnit* unit : found) {
        // A fighting unit is only taken out of its battles here, not disbanded. An idle one needs
        // the rebel country object to send the request, and stays if there is none.
        if (unit->IsInBattle())
            CCombatServer::RemoveFromAllBattles(unit);
        else if (rebels)
            rebels->SendRequestDisbandUnit(unit);
    }
}

}  // namespace

int32_t CCountry::OnCountryBroken(CKVEvent*)
{
    const uint32_t self = GetIndex();
    CGameMessages::PostSplit2(IsLocalHuman() ? 45 : 46, this, "", GetName());

    // Starts with the country itself, so its own units are resolved at the end too. The enemies
    // must be collected before the peace treaties below.
    std::vector<uint32_t> involved{self};
    for (int32_t i = 0; i < kCountryTableSize; ++i) {
        if (!CountryTable[i] || !diplomacy)
            continue;
        CRelation* relation = diplomacy->GetRelation(static_cast<uint32_t>(i));
        if (relation->at_war) {
            involved.push_back(static_cast<uint32_t>(i));
            relation->refuse_trade = 0;
        }
    }

    std::vector<CWar*> wars;
    for (CLinkedListNode<CWar*>* n = GlobalData.wars.head; n; n = n->next)
        wars.push_back(n->value);
    for (CWar* war : wars) {
        if (!war)
            continue;
        BrokenLeavesSide(this, war->attackers, war->defenders);
        BrokenLeavesSide(this, war->defenders, war->attackers);
        // A war with a missing or empty side is deleted. If 5 fights 7 and 9 alone, its exit ends
        // the war; with 6 beside it, the war goes on.
        if (!war->attackers || !war->defenders || war->attackers->members.IsEmpty() ||
            war->defenders->members.IsEmpty())
            GlobalData.wars.RemoveAndDelete(war);
    }

    const int32_t capitalId = GetCapitalId();
    for (uint32_t id : BrokenListCopy(owned_provinces)) {
        CProvince* p = ProvinceAt(static_cast<int32_t>(id));
        if (!p)
            continue;
        CCountry* holder = p->controller;
        const uint32_t holderId = holder ? holder->GetIndex() : 0;
        // Land held by rebels, and the capital whoever holds it, returns to this country's
        // control. Any other province held by another real country passes to that holder for good.
        if (holderId == kRebelCountryId || static_cast<int32_t>(id) == capitalId)
            p->SetController(this, 0);
        else if (holder && holder != this && IsRealCountryId(holderId))
            p->SetOwner(holder, 0);
        if (IsHost())
            ClearRebelUnits(p);
    }
    // Copied only now, after the loop above has changed owners and controllers. Foreign land goes
    // back to its owner; land without an owner stays as it is.
    for (uint32_t id : BrokenListCopy(controlled_provinces)) {
        CProvince* p = ProvinceAt(static_cast<int32_t>(id));
        if (p && p->owner && p->owner != this)
            p->SetController(p->owner, 0);
    }

    victory_points -= 100.0f;
    for (uint32_t id : involved)
        if (CCountry* c = GetCountry(id))
            c->ResolveUnitsAfterDiplomaticChange();
    RecomputeGraphConnectivity();
    return 3;
}
