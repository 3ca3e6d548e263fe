// The headless driver's diplomatic orders: what a player's diplomacy window sends, by the builders.

#include "core/Log.h"
#include "country/diplomacy/Alliance.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "engine/commands/CountryCommands.h"
#include "engine/headless/HeadlessRun.h"

namespace {

// The one trade of the orders: the answerer gives 50 metal for 20 of the proposer's oil.
CDiplomaticOffer HeadlessTradeOffer()
{
    CDiplomaticOffer offer;
    offer.amounts[4] = 50.0f;   // +216 metal
    offer.amounts[1] = -20.0f;  // +204 oil
    return offer;
}

}  // namespace

bool SendHeadlessDiplomaticOrder(const HeadlessOptions::DiplomaticOrder& order)
{
    CCountry* actor = GetCountry(GetCountryIdByTag(order.actor.c_str()));
    const uint32_t target = GetCountryIdByTag(order.target.c_str());
    if (!actor || target >= uint32_t(kCountryTableSize) || !GetCountry(target)) {
        LogDebug("headless diplomatic order %s of %s toward %s: no such country\n", order.order.c_str(),
                 order.actor.c_str(), order.target.c_str());
        return false;
    }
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
    else if (order.order == "invite" && actor->GetAlliance())
        actor->SendInviteToAlliance(actor->GetAlliance()->GetId(), target);
    else
        return false;
    return true;
}
