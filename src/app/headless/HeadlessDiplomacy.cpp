// The headless driver's diplomatic orders: what a player's diplomacy window sends, by the builders.

#include <cstdlib>

#include "core/Log.h"
#include "country/diplomacy/Alliance.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/war/Peace.h"
#include "country/war/War.h"
#include "database/GlobalData.h"
#include "engine/commands/CountryCommands.h"
#include "app/headless/HeadlessRun.h"
#include "map/Province.h"
#include "units/Unit.h"
#include "units/UnitList.h"

namespace {

// The one trade of the orders: the answerer gives 50 metal for 20 of the proposer's oil.
CDiplomaticOffer HeadlessTradeOffer()
{
    // Both "trade" and "accepttrade" build their terms here, so the acceptance names exactly the
    // amounts that were proposed.
    CDiplomaticOffer offer;
    offer.amounts[4] = 50.0f;   // +216 metal
    offer.amounts[1] = -20.0f;  // +204 oil
    return offer;
}

// The latest offer of the offering country to the asked one that the game still lists.
CPeace* FindPeaceOffer(uint32_t offering, uint32_t asked)
{
    // The walk does not stop at the first match: a later node overwrites an earlier one, so the
    // offer nearest the list's end wins. Null when none matches.
    CPeace* found = nullptr;
    for (CLinkedListNode<CPeace*>* n = GlobalData.peaceOffers.head; n; n = n->next)
        if (n->value && n->value->from == offering && n->value->to == asked)
            found = n->value;
    return found;
}

}  // namespace

// Text that is a decimal number through to its end is taken as an id, other text as an exact name.
// "12" looks for id 12, while "12th Corps" stops the parse at "t" and is compared with names. The
// first match in country table order is returned, null when there is none.
CUnit* FindUnitByIdOrName(const std::string& text)
{
    char* end = nullptr;
    const unsigned long number = std::strtoul(text.c_str(), &end, 10);
    // An empty text also leaves end on the terminating zero, so without the first test it would
    // count as id 0.
    const bool byId = !text.empty() && end && *end == 0;
    for (CCountry* c : CountryTable) {
        if (!c)
            continue;
        for (CLinkedListNode<CUnit*>* n = c->units.head; n; n = n->next) {
            CUnit* u = n->value;
            if (u && (byId ? u->GetId().id == number : text == u->GetName()))
                return u;
        }
    }
    return nullptr;
}

// False, with a log line, when the unit or the province is unknown; province 0 is refused before
// the map is asked.
bool SendHeadlessMoveOrder(const HeadlessOptions::MoveOrder& order)
{
    CUnit* unit = FindUnitByIdOrName(order.unit);
    if (!unit || order.province == 0 || !IsProvinceIdInMap(static_cast<int32_t>(order.province))) {
        LogDebug("headless move of %s to %u: no such unit or province\n", order.unit.c_str(), order.province);
        return false;
    }
    // As the map order does: the selection of one unit, its path replaced.
    CUnitList selection;
    selection.AddUnit(unit);
    selection.AddMoveDestination(order.province, CGameDate(), 1);
    return true;
}

bool SendHeadlessPeaceOrder(const HeadlessOptions::PeaceOrder& order)
{
    CCountry* actor = GetCountry(GetCountryIdByTag(order.actor.c_str()));
    const uint32_t target = GetCountryIdByTag(order.target.c_str());
    // The order of the tests matters: the actor and its diplomacy before they are used, the
    // target's range before the table is read. A failure at any of them leaves war null and ends
    // in the same log line.
    CWar* war = actor && actor->diplomacy && target < uint32_t(kCountryTableSize) && GetCountry(target)
                    ? FindWar(actor->diplomacy->GetWarIdWith(target))
                    : nullptr;
    if (!war) {
        LogDebug("headless peace offer of %s to %s: they are not at war\n", order.actor.c_str(), order.target.c_str());
        return false;
    }
    // Only the war and the target are filled in; the rest of the offer stays as its constructor
    // left it.
    CPeaceOffer offer;
    offer.war = war->GetId();
    offer.target = target;
    actor->SendPeaceOffer(offer);
    return true;
}

// True means that the order was handed to one of the actor's senders, not that the other side
// agreed to it.
bool SendHeadlessDiplomaticOrder(const HeadlessOptions::DiplomaticOrder& order)
{
    CCountry* actor = GetCountry(GetCountryIdByTag(order.actor.c_str()));
    const uint32_t target = GetCountryIdByTag(order.target.c_str());
    if (!actor || target >= uint32_t(kCountryTableSize) || !GetCountry(target)) {
        LogDebug("headless diplomatic order %s of %s toward %s: no such country\n", order.order.c_str(),
                 order.actor.c_str(), order.target.c_str());
        return false;
    }
    // The alliance conditions are part of the chain: "alliance" from a country already in one, or
    // "invite" from a country without one, matches no branch and returns false without a log line,
    // just as an unknown word does.
    if (order.order == "trade")
        actor->SendDiplomaticEvent(target, 18, HeadlessTradeOffer());
    else if (order.order == "accepttrade")
        actor->SendAcceptTrade(target, HeadlessTradeOffer());
    else if (order.order == "pact")
        actor->SendDiplomaticAction(19, 0, target, 0, 0, kNullId);
    else if (order.order == "acceptpact")
        actor->SendAcceptNonAggression(target);
    else if (order.order == "war")
        actor->SendSetupWar(target);
    else if (order.order == "alliance" && !actor->GetAlliance())
        actor->SendCreateAlliance(target, 0, 0);
    else if (order.order == "invite" && actor->GetAlliance())
        actor->SendInviteToAlliance(actor->GetAlliance()->GetId(), target);
    else if (order.order == "acceptpeace" || order.order == "declinepeace") {
        // The actor answers the target's offer to it.
        CPeace* offer = FindPeaceOffer(target, actor->GetIndex());
        // An answer needs an offer to refer to, since both replies carry its id.
        if (!offer) {
            LogDebug("headless %s of %s: no offer of %s\n", order.order.c_str(), order.actor.c_str(),
                     order.target.c_str());
            return false;
        }
        if (order.order == "acceptpeace")
            actor->SendAcceptPeace(target, offer->GetId());
        else
            actor->SendDeclinePeace(target, offer->GetId());
    } else
        return false;
    return true;
}
