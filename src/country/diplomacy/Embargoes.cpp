// Trade and technology embargoes: kept in the AI preferences, changed by event 507 on every machine.
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Treaty.h"
#include "core/TextDB.h"
#include "database/GlobalData.h"
#include "engine/GameMessages.h"
#include "engine/KVEvent.h"
#include "country/LocalPlayer.h"
#include "scenario/GameSession.h"

namespace {

// Ids at or above this are turned away by OnEmbargoChanges before they can reach a list.
constexpr uint32_t kEmbargoCountryLimit = uint32_t(kCountryTableSize);
constexpr uint32_t kCancelTradeAgreement = 22;
constexpr uint32_t kCancelByEmbargo = 3;

// Wraps the capital's province id as an object id, which the messages below carry as their target.
CObjectId EmbargoCapitalTarget(const CCountry* country)
{
    return CObjectId(kKindProvince, uint32_t(country->GetCapitalId()));
}

// Without a local player the result is larger than any id the handler accepts, so the comparisons
// below match neither side.
uint32_t EmbargoLocalPlayer()
{
    return LocalPlayerCountry() ? LocalPlayerCountry()->GetIndex() : 0xFFFFFFFFu;
}

// Every trade agreement between the two is cancelled by the keeper. Only the host sends: every
// machine runs the handler, and a client's copy would cancel (and charge) a second time.
void CancelTradeAgreementsFor(CCountry* keeper, uint32_t other)
{
    if (!IsHost())
        return;
    // Looks through all treaties instead of stopping at the first match, since the pair may have
    // several trade agreements. Each is cancelled by its own id.
    for (CLinkedListNode<CTreaty*>* n = GlobalData.treaties.head; n; n = n->next) {
        const CTreaty* treaty = n->value;
        if (treaty && treaty->GetType() == kTreatyTrade && treaty->IsBetween(keeper->GetIndex(), other))
            keeper->SendDiplomaticAction(kCancelTradeAgreement, kCancelByEmbargo, other, 0, 0, treaty->GetId());
    }
}

// Adds the id, ends trade agreements if it is a trade embargo, and posts one message worded for
// the local player's role.
void ImposeEmbargo(CCountry* keeper, uint32_t other, CLinkedList<uint32_t>& list, bool trade)
{
    // A repeated embargo stops here, so it neither doubles the entry nor cancels or announces
    // anything again.
    if (list.Contains(other))
        return;
    // Stored before the country lookup: an embargo on a country that does not exist at the moment
    // is kept, but without a message.
    list.AddTail(other);
    CCountry* target = GetCountry(other);
    if (!target)
        return;
    // A technology embargo leaves trade agreements alone.
    if (trade)
        CancelTradeAgreementsFor(keeper, other);
    const char* text = TextDB.GetText(trade ? "TRADE_EMBARGO" : "TECH_EMBARGO");
    const uint32_t player = EmbargoLocalPlayer();
    const uint32_t keeperId = keeper->GetIndex();
    // The keeper's player gets message 240, the target's player 241 and everyone else 242, which
    // names both countries.
    if (player == keeperId)
        CGameMessages::PostSplit3WithTarget(240, keeperId, "", text, target->GetName(), EmbargoCapitalTarget(target));
    else if (player == other)
        CGameMessages::PostSplit3WithTarget(241, keeperId, "", keeper->GetName(), text, EmbargoCapitalTarget(keeper));
    else
        CGameMessages::PostSplit4WithTarget(242, keeperId, "", keeper->GetName(), text, target->GetName(),
                                            EmbargoCapitalTarget(keeper));
}

void LiftAllEmbargoes(CCountry* keeper, CLinkedList<uint32_t>& list, bool trade)
{
    // Must come before the list is emptied, because the list itself tells whether the local player
    // was under embargo. Other players get no message.
    if (list.Contains(EmbargoLocalPlayer()))
        CGameMessages::PostSplit3WithTarget(244, keeper->GetIndex(), "", keeper->GetName(),
                                            TextDB.GetText(trade ? "TRADE_EMBARGO" : "TECH_EMBARGO"),
                                            EmbargoCapitalTarget(keeper));
    list.RemoveAll();
}

// The counterpart of ImposeEmbargo: an id that is not in the list ends it silently, and the entry
// goes even if the country no longer exists.
void LiftEmbargo(CCountry* keeper, uint32_t other, CLinkedList<uint32_t>& list, bool trade)
{
    if (!list.Contains(other))
        return;
    list.Remove(other);
    CCountry* target = GetCountry(other);
    if (!target)
        return;
    const char* text = TextDB.GetText(trade ? "TRADE_EMBARGO" : "TECH_EMBARGO");
    const uint32_t player = EmbargoLocalPlayer();
    const uint32_t keeperId = keeper->GetIndex();
    // Again one message by role: 243 for the keeper's player, 244 for the released country's
    // player and 245 for the rest.
    if (player == keeperId)
        CGameMessages::PostSplit3WithTarget(243, keeperId, "", text, target->GetName(), EmbargoCapitalTarget(target));
    else if (player == other)
        CGameMessages::PostSplit3WithTarget(244, keeperId, "", keeper->GetName(), text, EmbargoCapitalTarget(keeper));
    else
        CGameMessages::PostSplit4WithTarget(245, keeperId, "", keeper->GetName(), text, target->GetName(),
                                            EmbargoCapitalTarget(keeper));
}

}  // namespace

// Answers for this country's own list only. Whoever needs both directions must ask both countries,
// as CanPerformDiploAction does.
bool CCountry::HasTradeEmbargoAgainst(uint32_t country) const { return ai_prefs.trade.embargo.Contains(country); }

bool CCountry::HasTechEmbargoAgainst(uint32_t country) const
{
    return ai_prefs.tech_sharing.embargo.Contains(country);
}

// The keeper comes from the event and not from `this`, and its lists are edited in place. Invalid
// ids are ignored, and the result is 0 either way.
int32_t CCountry::OnEmbargoChanges(CKVEvent* event)
{
    const uint32_t other = event->GetU32(14);
    CCountry* keeper = GetCountry(event->GetU32(18));
    // An id past the table would be written into saved games as no country at all.
    if (!keeper || other >= kEmbargoCountryLimit)
        return 0;
    // The two flags are independent, so one event can change the trade list, the technology list
    // or both.
    const bool trade = event->GetU8(22) != 0;
    const bool tech = event->GetU8(23) != 0;
    CLinkedList<uint32_t>& tradeList = keeper->ai_prefs.trade.embargo;
    CLinkedList<uint32_t>& techList = keeper->ai_prefs.tech_sharing.embargo;
    // Zero imposes and anything else lifts. When lifting, naming the keeper itself as the other
    // country means all: keeper 5 with other 5 empties the chosen lists, while other 7 frees only
    // country 7.
    if (event->GetU8(24) == 0) {
        if (trade)
            ImposeEmbargo(keeper, other, tradeList, true);
        if (tech)
            ImposeEmbargo(keeper, other, techList, false);
    } else if (other == keeper->GetIndex()) {
        if (trade)
            LiftAllEmbargoes(keeper, tradeList, true);
        if (tech)
            LiftAllEmbargoes(keeper, techList, false);
    } else {
        if (trade)
            LiftEmbargo(keeper, other, tradeList, true);
        if (tech)
            LiftEmbargo(keeper, other, techList, false);
    }
    return 0;
}
