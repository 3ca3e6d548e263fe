/*
 * Turns diplomacy requests into the events that carry them out, and acts only on the host.
 * HandleEvent sorts a request by type to a handler; the handlers here check the countries it
 * names, test it against the rules or the offers on record, and then send a new event to the
 * country concerned. A request that fails a check is logged and goes no further. Offers that wait
 * for an answer sit in openOffers: Open records one and TakeOpen removes it when the matching
 * answer arrives, so the offer must have passed through here before its answer can. Many requests
 * also queue a date before which the sender may not approach the same country again.
 */
#include "combat/DiplomacyServer.h"
#include "combat/ServerEvents.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/espionage/Espionage.h"
#include "country/war/RevoltDefinition.h"
#include "country/diplomacy/Treaty.h"
#include "country/trade/TradeOfferRule.h"
#include "engine/commands/CountryCommands.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "map/Province.h"
#include "platform/Random.h"
#include "scenario/GameSession.h"
#include "units/Unit.h"

namespace {

// Action numbers as a diplomatic event carries them at offset 14; 11, 15 and 17 are compared below
// as plain numbers.
constexpr uint32_t kDiplActionInfluence = 6;
constexpr uint32_t kDiplActionPuppetRegime = 16;
constexpr uint32_t kDiplActionTrade = 18;
constexpr uint32_t kDiplActionNonAggression = 19;
constexpr uint32_t kDiplActionOfferTradeAgreement = 21;
constexpr uint32_t kDiplActionCancelTradeAgreement = 22;

// A payload's country: a table index that names a country; the request is dropped otherwise.
CCountry* DiplRequestCountry(uint32_t id) { return id < uint32_t(kCountryTableSize) ? GetCountry(id) : nullptr; }

// Logs the reason and nothing more: the sender gets no reply from here, and the caller must return
// by itself.
void DropDiplomacyRequest(const CKVEvent* event, const char* why)
{
    LogDebug("diplomacy request %u dropped: %s\n", unsigned(event->GetType()), why);
}

// The id goes in unchecked, so callers pass indexes they have already validated.
CObjectId DiplCountryAddress(uint32_t id) { return CObjectId(kKindCountry, id); }

// The sender may not approach the other country again before the date (167, or 464 for trade).
void DiplQueueSendDate(uint16_t type, uint32_t waiting, uint32_t other, int32_t delayDays)
{
    // The wait counts from the current game date: a delay of 10 days set on 1 March runs to 11
    // March. The event is addressed to the country that has to wait and names the other one at 14.
    // If no event can be made, no wait is set.
    CGameDate date = Today();
    date.AddDays(delayDays);
    if (CKVEvent* event = NewServerEvent(type, 24, DiplCountryAddress(waiting))) {
        event->SetU32(14, other);
        event->SetDate(18, date);
        QueueEventBroadcast(event);
    }
}

// The wait for everything but trade actions, which use their own event type and their own delay.
void DiplQueueDiplomaticDate(uint32_t waiting, uint32_t other)
{
    DiplQueueSendDate(_CKVEVT_SET_SEND_DATE_, waiting, other, GameConstants.diplomacy.integer[0]);
}

bool DiplIsTradeAction(uint32_t action)
{
    return action == kDiplActionTrade || action == kDiplActionOfferTradeAgreement || action == kDiplActionCancelTradeAgreement;
}

// The range test must come first because the id indexes CountryControllerKind directly; an id
// outside the table counts as not computer-led.
bool DiplIsComputerLed(uint32_t id) { return id < uint32_t(kCountryTableSize) && CountryControllerKind[id] == kControllerComputer; }

// The influence cap: a wide ideological gap allows little, else the readiness sets it.
int32_t DiplInfluenceCap(int32_t readiness, int32_t categoryGap)
{
    // The gap is tested first and overrides even a high readiness: gap 5 with readiness 97 gives
    // 2, gap 4 with 97 gives 7. After that the thresholds run downwards and the first match wins,
    // so their order matters: readiness 72 misses 90 and 85, stops at 70 and gives 4.
    if (categoryGap > 4)
        return 2;
    if (readiness <= 0 || readiness >= 95)
        return 7;
    if (readiness >= 90)
        return 6;
    if (readiness >= 85)
        return 5;
    if (readiness >= 70)
        return 4;
    if (readiness >= 55)
        return 3;
    if (readiness >= 40)
        return 2;
    return 1;
}

// The actions whose answer (reply 1 refused, 2 accepted) changes the world.
bool DiplIsAnswered(uint32_t action)
{
    // For these actions reply 0 opens an offer, and reply 1 or 2 must find that offer again. An
    // action added here also needs its naming order settled in DiplAnswerNamesProposerFirst, or
    // its answers will look for an offer in the wrong direction.
    return action == 11 || action == 17 || action == kDiplActionTrade || action == kDiplActionNonAggression ||
           action == kDiplActionOfferTradeAgreement;
}

// An answer to trade, pacts and agreements names the proposer at +22 and the answering country at
// +26; to military control and territorial demands the other way round.
bool DiplAnswerNamesProposerFirst(uint32_t action)
{
    return action == kDiplActionTrade || action == kDiplActionNonAggression || action == kDiplActionOfferTradeAgreement;
}

// Builds both the record stored for an offer and the key its answer is looked up with, so the two
// are read from the same offsets and can be compared field by field. Action and terms are filled
// only for a diplomatic event; subject keeps its default.
CDiplomacyServer::OpenOffer DiplOfferOf(const CKVEvent* event, uint32_t from, uint32_t to)
{
    CDiplomacyServer::OpenOffer offer;
    offer.type = event->GetType();
    offer.from = from;
    offer.to = to;
    if (offer.type == _CKVEVT_DIPLOMATIC_EVENT_) {
        offer.action = event->GetU32(14);
        for (size_t i = 0; i < offer.terms.size(); ++i)
            offer.terms[i] = event->GetU8(int(40 + i));
    }
    return offer;
}

// The rule of the dialogs and the computer for an act or an offer. An annexation holds by the
// annexation rule, or when the annexed country owns no province and the annexer owns its capital
// (the hourly pass's own annexation); a trade agreement ended without a cost (the automatic trade's
// and the embargo's cancellation) needs only the treaty between the two.
bool DiplActionAllowed(CCountry* sender, uint32_t action, uint32_t reply, uint32_t recipientId, const CObjectId& treatyId)
{
    // The second way to annex needs all three facts together: no owned province left, a capital
    // province that exists, and the sender as that province's owner.
    if (action == 15) {
        const CCountry* annexed = GetCountry(recipientId);
        const CProvince* capital = annexed ? ProvinceAt(annexed->GetCapitalId()) : nullptr;
        return sender->CanAnnex(recipientId) ||
               (annexed && annexed->owned_provinces.IsEmpty() && capital && capital->owner == sender);
    }
    if (action == kDiplActionCancelTradeAgreement && reply != 0) {
        const uint32_t self = sender->GetIndex();
        // The first live treaty with this id decides, and the two countries may stand in either
        // order: for sender 3 and recipient 8, both {3, 8} and {8, 3} pass. Removed nodes are
        // skipped, and a null id matches nothing, so such a request is refused.
        for (const CLinkedListNode<CTreaty*>* n = GlobalData.treaties.head; n; n = n->next) {
            const CTreaty* treaty = n->value;
            if (!n->removed && treaty && treaty->GetId() == treatyId && !treatyId.IsNull())
                return (treaty->countries[0] == self && treaty->countries[1] == recipientId) ||
                       (treaty->countries[1] == self && treaty->countries[0] == recipientId);
        }
        return false;
    }
    return sender->CanPerformDiploAction(action, 0, recipientId, treatyId);
}

// Each request type has its own execution type. The guarantee is the default, so a request type
// newly routed to HandleMessageRequest needs its own case here or it would be carried out as a
// guarantee.
uint16_t DiplExecutionOfMessage(uint16_t request)
{
    switch (request) {
    case _CKVEVT_REQ_INSULT_: return _CKVEVT_EXEC_INSULT_;
    case _CKVEVT_REQ_CLAIM_THRONE_: return _CKVEVT_EXEC_CLAIM_THRONE_;
    case _CKVEVT_REQ_OFFER_MILITARY_ACCESS_: return _CKVEVT_EXEC_OFFER_MILITARY_ACCESS_;
    case _CKVEVT_REQ_ACCEPT_MILITARY_ACCESS_: return _CKVEVT_EXEC_ACCEPT_MILITARY_ACCESS_;
    case _CKVEVT_REQ_DECLINE_MILITARY_ACCESS_: return _CKVEVT_EXEC_DECLINE_MILITARY_ACCESS_;
    case _CKVEVT_REQ_CANCEL_MILITARY_ACCESS_: return _CKVEVT_EXEC_CANCEL_MILITARY_ACCESS_;
    case _CKVEVT_REQ_REVOKE_MILITARY_ACCESS_: return _CKVEVT_EXEC_REVOKE_MILITARY_ACCESS_;
    case _CKVEVT_REQ_WARNING_: return _CKVEVT_EXEC_WARNING_;
    default: return _CKVEVT_EXEC_GUARANTEE_;  // 208, the guarantee
    }
}

}  // namespace

int32_t CDiplomacyServer::HandleEvent(CKVEvent* event)
{
    // Other machines leave the request alone, so the random draws, new ids and the offer list
    // below belong to the host.
    if (!event || !IsHost())
        return 0;
    const uint16_t type = event->GetType();
    switch (type) {
    case _CKVEVT_DIPLOMATIC_EVENT_:
        HandleDiplomaticEvent(event);
        break;
    case _CKVEVT_REQ_INSULT_:
    case _CKVEVT_REQ_CLAIM_THRONE_:
    case _CKVEVT_REQ_OFFER_MILITARY_ACCESS_:
    case _CKVEVT_REQ_ACCEPT_MILITARY_ACCESS_:
    case _CKVEVT_REQ_DECLINE_MILITARY_ACCESS_:
    case _CKVEVT_REQ_CANCEL_MILITARY_ACCESS_:
    case _CKVEVT_REQ_REVOKE_MILITARY_ACCESS_:
    case _CKVEVT_REQ_WARNING_:
    case kGuaranteeRequestType:
        HandleMessageRequest(event);
        break;
    case _CKVEVT_REQ_OFFER_ANNEXATION_:
    case _CKVEVT_REQ_SET_ANNEXATION_:
    case _CKVEVT_REQ_DECLINE_ANNEXATION_:
        HandleAnnexationRequest(event);
        break;
    case _CKVEVT_GET_TECH_:
        HandleTechGift(event);
        break;
    case _CKVEVT_LIBERATE_VASSAL_:
        HandleLiberation(event);
        break;
    case _CKVEVT_REQUEST_SPLIT_WAR_:
        HandleAllianceRequest(event);
        break;
    default:
        // This range relies on the numeric order of the event types. A type listed above is caught
        // by its own case first, even if its number lies within the range.
        if (type >= _CKVEVT_REQ_DESTROY_ALLIANCE_ && type <= _CKVEVT_REQ_SETUP_WAR_)
            HandleAllianceRequest(event);
        break;
    }
    return 0;
}

// Returns the change an influence attempt brings. A forced acceptance gives 7, the highest cap,
// without drawing; otherwise one draw decides success and a second the size.
int32_t CDiplomacyServer::RollInfluenceValue(int32_t readiness, int32_t categoryGap, bool forcedAccept)
{
    if (forcedAccept)
        return 7;
    const int32_t cap = DiplInfluenceCap(readiness, categoryGap);
    // With readiness 72 and gap 2 the cap is 4: a first draw of 50 is a success worth 1 to 4, a
    // first draw of 80 a failure worth -4 to 1. A failure can therefore still gain a point.
    if (plat::Random() % 100 < readiness)
        return plat::Random() % cap + 1;
    return plat::Random() % 6 - 4;
}

// Handles the general diplomatic event: action at 14, reply at 18, the two countries at 22 and 26.
// It first decides whether the request stands, then draws the response value, queues the wait, and
// forwards the result to the country at 26.
void CDiplomacyServer::HandleDiplomaticEvent(CKVEvent* event)
{
    const uint32_t action = event->GetU32(14);
    const uint32_t senderId = event->GetU32(22);
    const uint32_t recipientId = event->GetU32(26);
    CCountry* sender = DiplRequestCountry(senderId);
    CCountry* recipient = DiplRequestCountry(recipientId);
    if (!sender || !recipient) {
        DropDiplomacyRequest(event, "no such country");
        return;
    }
    // Checked before any draw: a refused request moves nobody's sequence.
    const uint32_t reply = event->GetU32(18);
    // Reply 1 or 2 to an answered action is judged by the open offer alone; everything else, new
    // offers included, goes through the rules in the branches below.
    const bool answer = DiplIsAnswered(action) && (reply == 1 || reply == 2);
    if (answer) {
        const bool proposerFirst = DiplAnswerNamesProposerFirst(action);
        // The key must point from proposer to answerer, as the offer was stored. If 5 offers
        // action 19 to 9, the answer names 5 then 9 and the key is 5 to 9. If 5 sends action 17 to
        // 9, the answer names 9 then 5, so the two are swapped to give 5 to 9 again.
        OpenOffer key = DiplOfferOf(event, proposerFirst ? senderId : recipientId,
                                    proposerFirst ? recipientId : senderId);
        // A refusal need not repeat the terms; an acceptance takes exactly what was offered.
        const bool sameTerms = reply == 2 && DiplIsTradeAction(action);
        bool taken = TakeOpen(key, sameTerms);
        // A trade agreement is answered as a trade: the answer names action 18 and keeps the offer's
        // agreement bytes.
        if (!taken && action == kDiplActionTrade) {
            // Only the action changes for this second try; the terms in the key are still the
            // answer's, so an acceptance must match the agreement offer exactly too.
            key.action = kDiplActionOfferTradeAgreement;
            taken = TakeOpen(key, sameTerms);
        }
        if (!taken) {
            DropDiplomacyRequest(event, "no such offer open");
            return;
        }
    } else if (const char* why = reply == 0 && (action == kDiplActionTrade || action == kDiplActionOfferTradeAgreement)
                                     ? TradeOfferFault(*sender, recipientId, action, DiplomaticOfferOf(*event))
                                     : nullptr) {
        // The deal dialog and the computer hold to the same rule: only a forged block lands here.
        DropDiplomacyRequest(event, why);
        return;
    } else if (!DiplActionAllowed(sender, action, reply, recipientId, event->GetId(34))) {
        DropDiplomacyRequest(event, "the rules do not allow it now");
        return;
    } else if (DiplIsAnswered(action) && reply == 0) {
        // Recorded only after the rules have passed, so a refused offer can never be answered. A
        // trade offer gets here after passing both TradeOfferFault and DiplActionAllowed.
        Open(DiplOfferOf(event, senderId, recipientId));
    }
    // Drawn for every request that got this far, even for trades, which do not use it. Skipping
    // the draw for some actions would shift the results of later draws.
    int32_t response = plat::Random() % 5 + 1;
    if (action == kDiplActionInfluence && sender->GetStockpile(kResourceMoney) > 0.0f) {
        const int32_t readiness = sender->GetInfluenceChance(recipientId);
        const int32_t gap = std::abs(recipient->GetIdeologyCategory() - sender->GetIdeologyCategory());
        // The gap is a distance without sign, so it does not matter which side is further along.
        // The forced result applies only when the switch is on and the target is computer-led.
        response = RollInfluenceValue(readiness, gap, EspionageAcceptAll && DiplIsComputerLed(recipientId));
    }
    if (DiplIsTradeAction(action))
        DiplQueueSendDate(_CKVEVT_SET_SEND_TRADE_DATE_, senderId, recipientId, GameConstants.trade.integer[0]);
    else
        DiplQueueDiplomaticDate(senderId, recipientId);

    if (action == kDiplActionTrade || action == kDiplActionOfferTradeAgreement) {
        // The whole offer travels on; the response value stays behind, the offer gets its own id.
        auto* forward = new CKVEvent232(_CKVEVT_DIPLOMATIC_EVENT_, DiplCountryAddress(recipientId));
        // Copying starts at 14, the first payload offset used here, so the new event keeps the
        // type and address it was built with. The value at 30 and the id at 34 are overwritten
        // afterwards; done before the loop, they would be replaced by the sender's.
        for (int at = 14; at < CKVEvent232::kSize; at += 2)
            forward->SetU16(at, event->GetU16(at));
        forward->SetU32(30, 0);
        forward->SetId(34, NewDynamicId());
        LogDebug("diplomatic action %u (%u) from %u to %u forwarded whole\n", unsigned(action),
                 unsigned(event->GetU32(18)), unsigned(senderId), unsigned(recipientId));
        SendEventNow(forward);
        return;
    }
    CObjectId carried = event->GetId(34);
    if (action == kDiplActionNonAggression && event->GetU32(18) == 2) {
        // An accepted pact carries the value from the answer in place of the random one, with
        // negative values raised to 0.
        response = std::max(event->GetI32(30), 0);
        // The pact every machine makes takes the host's new id, not one the answering machine drew.
        carried = NewDynamicId();
    }
    LogDebug("diplomatic action %u (%u) from %u to %u forwarded: value %d\n", unsigned(action),
             unsigned(event->GetU32(18)), unsigned(senderId), unsigned(recipientId), int(response));
    SendEventNow(new CKVEvent232(_CKVEVT_DIPLOMATIC_EVENT_, DiplCountryAddress(recipientId), action, event->GetU32(18),
                                 senderId, recipientId, uint32_t(response), carried));
}

// Keeps at most one open offer per type, action, direction and subject. Terms are not part of that
// identity: a second trade offer from 5 to 9 overwrites the first, and from then on only the new
// terms can be accepted.
void CDiplomacyServer::Open(const OpenOffer& offer)
{
    // A new offer of the same kind between the same two replaces the one before.
    for (OpenOffer& open : openOffers)
        if (open.type == offer.type && open.action == offer.action && open.from == offer.from && open.to == offer.to &&
            open.subject == offer.subject) {
            open = offer;
            return;
        }
    openOffers.push_back(offer);
}

// Finds the offer an answer belongs to and removes it, so the same offer cannot be answered twice.
// If the terms must match and do not, it returns false and leaves the offer open for a correct
// answer.
bool CDiplomacyServer::TakeOpen(const OpenOffer& answer, bool sameTerms)
{
    for (auto it = openOffers.begin(); it != openOffers.end(); ++it)
        if (it->type == answer.type && it->action == answer.action && it->from == answer.from && it->to == answer.to &&
            it->subject == answer.subject) {
            if (sameTerms && it->terms != answer.terms)
                return false;
            openOffers.erase(it);
            return true;
        }
    return false;
}

// Handles the short messages, which name the recipient at 14 and the sender at 18, the reverse of
// the order in a diplomatic event. Each one that stands is sent on to the recipient as its
// execution event.
void CDiplomacyServer::HandleMessageRequest(CKVEvent* event)
{
    const uint16_t type = event->GetType();
    const uint32_t recipientId = event->GetU32(14);
    const uint32_t senderId = event->GetU32(18);
    CCountry* sender = DiplRequestCountry(senderId);
    if (!DiplRequestCountry(recipientId) || !sender) {
        DropDiplomacyRequest(event, "no such country");
        return;
    }
    // Access is answered only while it is on offer; the offer itself, like the other messages,
    // follows the dialogs' rule for its action.
    const bool accessAnswer = type == _CKVEVT_REQ_ACCEPT_MILITARY_ACCESS_ || type == _CKVEVT_REQ_DECLINE_MILITARY_ACCESS_;
    if (accessAnswer) {
        OpenOffer key;
        // The key takes the type of the offer, not of the answer, and swaps the countries because
        // the answerer is now the sender. If 4 offered access to 7, the answer from 7 has sender 7
        // and recipient 4, and the key becomes 4 to 7.
        key.type = _CKVEVT_REQ_OFFER_MILITARY_ACCESS_;
        key.from = recipientId;
        key.to = senderId;
        if (!TakeOpen(key, false)) {
            DropDiplomacyRequest(event, "no such offer open");
            return;
        }
    } else if (type == _CKVEVT_REQ_OFFER_MILITARY_ACCESS_) {
        if (!sender->CanReachCountry(recipientId)) {
            DropDiplomacyRequest(event, "the rules do not allow it now");
            return;
        }
        OpenOffer offer;
        offer.type = type;
        offer.from = senderId;
        offer.to = recipientId;
        Open(offer);
    }
    if (CKVEvent* exec = NewServerEvent(DiplExecutionOfMessage(type), 26, DiplCountryAddress(recipientId))) {
        exec->SetU32(14, recipientId);
        exec->SetU32(18, senderId);
        exec->SetU8(22, 1);
        SendEventNow(exec);
    }
    // Answering an access offer costs no waiting.
    if (type != _CKVEVT_REQ_ACCEPT_MILITARY_ACCESS_ && type != _CKVEVT_REQ_DECLINE_MILITARY_ACCESS_)
        DiplQueueDiplomaticDate(senderId, recipientId);
}

// In all three request types the country at 14 made the offer and the one at 18 received it, so
// the key needs no swapping for an answer.
void CDiplomacyServer::HandleAnnexationRequest(CKVEvent* event)
{
    const uint16_t type = event->GetType();
    const uint32_t a = event->GetU32(14);
    const uint32_t b = event->GetU32(18);
    CCountry* builder = DiplRequestCountry(a);
    if (!builder || !DiplRequestCountry(b)) {
        DropDiplomacyRequest(event, "no such country");
        return;
    }
    uint16_t result = _CKVEVT_EXEC_DECLINE_ANNEXATION_;
    uint32_t to = a;
    if (type == _CKVEVT_REQ_OFFER_ANNEXATION_ || type == _CKVEVT_REQ_SET_ANNEXATION_) {
        // Tested for the offer and again for the acceptance, since the situation may have changed
        // in between. A decline skips the test, so an offer can be turned down even when it would
        // no longer be allowed. An acceptance that fails here leaves the offer open.
        if (!builder->CanOfferAnnexation(b)) {
            DropDiplomacyRequest(event, "annexation not allowed now");
            return;
        }
        result = type == _CKVEVT_REQ_OFFER_ANNEXATION_ ? _CKVEVT_EXEC_OFFER_ANNEXATION_ : _CKVEVT_EXEC_SET_ANNEXATION_;
        // An offer goes to the country that must decide; the acceptance, like the decline set up
        // above, goes back to the one that offered.
        to = type == _CKVEVT_REQ_OFFER_ANNEXATION_ ? b : a;
    }
    // B answers (accepts or declines) only the offer A made it, once.
    OpenOffer key;
    key.type = _CKVEVT_REQ_OFFER_ANNEXATION_;
    key.from = a;
    key.to = b;
    if (type == _CKVEVT_REQ_OFFER_ANNEXATION_) {
        Open(key);
    } else if (!TakeOpen(key, false)) {
        DropDiplomacyRequest(event, "no such offer open");
        return;
    }
    if (CKVEvent* exec = NewServerEvent(result, 24, DiplCountryAddress(to))) {
        exec->SetU32(14, a);
        exec->SetU32(18, b);
        SendEventNow(exec);
    }
}

// Sends the gift on to the taker under the same event type, with the id at 14 carried over, and
// makes the giver wait before its next approach.
void CDiplomacyServer::HandleTechGift(CKVEvent* event)
{
    const uint32_t giver = event->GetU32(20);
    const uint32_t taker = event->GetU32(24);
    if (!DiplRequestCountry(giver) || !DiplRequestCountry(taker)) {
        DropDiplomacyRequest(event, "no such country");
        return;
    }
    if (CKVEvent* gift = NewServerEvent(_CKVEVT_GET_TECH_, 28, DiplCountryAddress(taker))) {
        gift->SetId(14, event->GetId(14));
        gift->SetU32(20, giver);
        gift->SetU32(24, taker);
        SendEventNow(gift);
    }
    DiplQueueDiplomaticDate(giver, taker);
}

// Creates a country in an empty table slot from provinces the liberator holds. It collects the
// provinces, requests the new country, then passes on control province by province and, if asked,
// the units standing there.
void CDiplomacyServer::HandleLiberation(CKVEvent* event)
{
    const uint32_t freed = event->GetU32(14);
    const uint32_t liberatorId = event->GetU32(18);
    const bool takeUnits = event->GetU8(22) != 0;
    const uint8_t freeSwitch = event->GetU8(23);
    CCountry* liberator = DiplRequestCountry(liberatorId);
    // The country to create must be a free slot of the table (0 and the rebels are no nation).
    if (freed == 0 || freed >= uint32_t(kCountryTableSize) - 1 || GetCountry(freed) || !liberator) {
        DropDiplomacyRequest(event, "no country to free");
        return;
    }
    const bool liberatorComputer = DiplIsComputerLed(liberatorId);
    CGameDate cutoff = Today();
    // Without the free switch, a computer-led liberator hands over only provinces it has held for
    // a while: if the setting were 30, a control date 29 days old would be passed over and one 30
    // days old accepted. In the other cases the cutoff is simply today.
    if (!freeSwitch && liberatorComputer)
        cutoff.AddDays(-GameConstants.ai.integer[29]);
    const int32_t cutoffHours = cutoff.TotalHours();

    const CRevoltDefinition& definition = RevoltDefinitions[freed];
    std::vector<uint32_t> provinces;
    // Adds the provinces of one list that pass every test. byOwner chooses whether the liberator
    // must own or merely control them; testCore and testClaim keep back provinces that are its own
    // cores or claims.
    auto gather = [&](const CLinkedList<int32_t>& list, bool byOwner, bool testCore, bool testClaim) {
        for (const CLinkedListNode<int32_t>* n = list.head; n; n = n->next) {
            CProvince* p = ProvinceAt(n->value);
            if (!p || n->removed)
                continue;
            if ((byOwner ? p->owner : p->controller) != liberator)
                continue;
            // Neither the effective capital nor the regular one is given away; the two fields can
            // name different provinces.
            if (n->value == liberator->GetEffectiveCapitalId() || n->value == liberator->capital)
                continue;
            if (p->control_date.TotalHours() > cutoffHours)
                continue;
            if ((testCore && p->IsCoreOf(liberator)) || (testClaim && p->IsClaimedBy(liberator)))
                continue;
            // A province in two lists is handed over once.
            if (std::find(provinces.begin(), provinces.end(), uint32_t(n->value)) == provinces.end())
                provinces.push_back(uint32_t(n->value));
        }
    };
    // The tests tighten from list to list. With the free switch on, minimum provinces pass even as
    // cores or claims of the liberator, extra ones may be cores but not claims, and those in
    // claims may be neither and must be owned, not just controlled.
    gather(definition.minimum, false, !freeSwitch, !freeSwitch);
    gather(definition.extra, false, !freeSwitch, true);
    gather(definition.claims, true, true, true);
    if (provinces.empty()) {
        DropDiplomacyRequest(event, "no province to hand over");
        return;
    }
    // This goes out before the control and unit events because those are addressed to the new
    // country, whose slot was empty until now.
    liberator->SendCreateCountry(freed, liberatorId, std::array<uint8_t, 4>{0, 1, event->GetU8(24), freeSwitch},
                                 provinces);
    for (uint32_t id : provinces) {
        if (CKVEvent* control = NewServerEvent(_CKVEVT_PROVCHANGECONTROL_, 20, DiplCountryAddress(freed))) {
            control->SetU32(14, id);
            SendEventNow(control);
        }
        if (!takeUnits)
            continue;
        CProvince* p = GetProvince(id);
        // The ids are gathered before anything is sent, so the walk over the province's unit list
        // is finished before an event can change it. Units of other controllers in the province
        // are left out.
        std::vector<CObjectId> units;
        for (const CLinkedListNode<CUnit*>* n = p->units.head; n; n = n->next)
            if (!n->removed && n->value && n->value->GetController() == liberator)
                units.push_back(n->value->GetId());
        for (const CObjectId& unitId : units) {
            // Looked up again by id because an earlier send in this loop may have removed the
            // unit; one that is gone is skipped.
            auto* unit = dynamic_cast<CUnit*>(FindDynamicObject(unitId));
            if (!unit)
                continue;
            if (!liberatorComputer)
                liberator->OnUnitReassigned(unit);
            if (CKVEvent* pass = NewServerEvent(_CKVEVT_SWITCH_ALLEGIANCE_, 32, DiplCountryAddress(freed))) {
                pass->SetId(14, unitId);
                pass->SetU8(21, 1);
                SendEventNow(pass);
            }
        }
    }
    // Without the free switch the new country also becomes the liberator's puppet. This is
    // announced as already accepted (reply 2), so no offer is opened, and it is queued behind the
    // events sent at once above.
    if (!freeSwitch)
        QueueEventBroadcast(new CKVEvent232(_CKVEVT_DIPLOMATIC_EVENT_, DiplCountryAddress(freed), kDiplActionPuppetRegime, 2,
                                            liberatorId, freed, 1, kNullId));
}

