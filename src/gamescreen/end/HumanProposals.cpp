// What the local player sees of the proposals and leader news that a computer-led country handles
// by itself: each override runs the country's own handler, so the world changes as for any country.
#include <string>

#include "core/Format.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/DiplomaticPayload.h"
#include "country/trade/TradeOffer.h"
#include "database/GlobalData.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "frontend/UserConfig.h"
#include "gamescreen/GameMessages.h"
#include "gamescreen/HumanCountry.h"
#include "map/Province.h"
#include "units/Leader.h"
#include "units/Unit.h"

namespace {
using namespace diplomatic_payload::actions;
constexpr int32_t kLeaderDies = 114;
constexpr int32_t kOtherLeaderDies = 115;
constexpr int32_t kLeaderNew = 116;
constexpr int32_t kTradeAutoAccept = 238;
constexpr int32_t kTradeAutoReject = 239;

// Without a user configuration every setting reads 0: the trade switches are then off, so offers
// go to the pop-up.
int32_t ProposalConfigWord(int offset) { return UserConfig ? UserConfig->GetWord(offset) : 0; }

// The goods of the offer with a positive amount, in the offer's order, joined by "and".
std::string ProposalOfferText(const CTradeOffer& offer)
{
    struct Good {
        float amount;
        const char* key;
    };
    const Good goods[] = {{offer.supplies, "RESOURCE_SUPPLY"}, {offer.oil, "RESOURCE_OIL"},
                          {offer.energy, "RESOURCE_ENERGY"},   {offer.rare_materials, "RESOURCE_RARE_MATERIALS"},
                          {offer.metal, "RESOURCE_METAL"},     {offer.money, "RESOURCE_MONEY"}};
    std::string text;
    for (const Good& good : goods) {
        // Written as a negated comparison so that a NaN amount is skipped along with zero and
        // negative ones.
        if (!(good.amount > 0.0f))
            continue;
        char part[256];
        // One decimal is kept: 12.34 reads "12.3", and an amount of 0.04 passes the test above yet
        // reads "0.0".
        FormatText(part, sizeof part, "%.1f %s", double(good.amount), TextDB.GetText(good.key));
        // The joining word goes in only once something stands before it, so one good has none and
        // three goods have two. An offer without positive goods gives an empty text.
        if (!text.empty())
            text += std::string(" ") + TextDB.GetText("INVAND") + " ";
        text += part;
    }
    return text;
}
}  // namespace

CProposalPopupMakers ProposalPopupMakers;

// Two families of numbers share this switch, the diplomatic actions and the event types of the
// alliance, annexation and access offers, so their values must stay distinct. Each family has its
// own event layout, which is why the offsets read below differ from case to case. An unknown kind
// opens nothing.
void CHumanCountry::OpenAnswerDialog(uint32_t kind, const CKVEvent& event)
{
    // The windows' makers keep the pop-up in this country's children; a program without windows
    // sets none, and the proposal then waits unanswered as it would behind a closed pop-up.
    const CProposalPopupMakers& m = ProposalPopupMakers;
    switch (kind) {
    case kDemandTerritory:
        if (m.demand)
            m.demand(this, event.GetU32(diplomatic_payload::kSender));
        break;
    case kNonAggression:
        if (m.pact)
            m.pact(this, event.GetU32(diplomatic_payload::kSender));
        break;
    case kTrade:
    case kTradeAgreement:
        // The trade window gets the raw block instead of single fields, so a block shorter than a
        // full diplomatic action opens no window.
        if (m.trade && event.blockSize >= kDiplomaticActionBlockSize)
            m.trade(this, event.data);
        break;
    case kPeaceProposal:
        if (m.peace)
            m.peace(this, event.GetId(18), event.GetU32(24));
        break;
    case _CKVEVT_EXEC_INVITE_ALLIANCE_:
        if (m.invitation)
            m.invitation(this, event.GetId(18), 0);
        break;
    case _CKVEVT_EXEC_ASKJOIN_ALLIANCE_:
        if (m.join)
            m.join(this, event.GetId(18), event.GetU32(24));
        break;
    case _CKVEVT_EXEC_OFFER_ANNEXATION_:
        if (m.annexation)
            m.annexation(this, event.GetU32(14));
        break;
    case _CKVEVT_EXEC_OFFER_MILITARY_ACCESS_:
        if (m.access)
            m.access(this, event.GetU32(18));
        break;
    default:
        break;
    }
}

// Rebuilds the offer from the event's raw block, values it and replies to the sender at once. A
// short block or an unknown sender is dropped without a reply or a message.
void CHumanCountry::AnswerTradeAutomatically(CKVEvent* event, uint32_t sender, bool withMessage)
{
    CCountry* proposer = GetCountry(sender);
    if (!proposer || event->blockSize < kDiplomaticActionBlockSize)
        return;
    CTradeOffer offer;
    offer.SetFromActionData(event->data);
    const int32_t value = proposer->EvaluateTradeOffer(this, offer);
    const std::string text = ProposalOfferText(offer);
    const CDiplomaticOffer reply = DiplomaticOfferOf(*event);
    // A value equal to the threshold is accepted: with a threshold of 0, a value of 0 accepts and
    // -1 declines.
    const bool accepted = value >= ProposalConfigWord(kUserConfigTradeThresholdOffset);
    if (accepted)
        SendAcceptTrade(sender, reply);
    else
        SendDeclineTrade(sender, reply);
    if (withMessage)
        CGameMessages::Post2(accepted ? kTradeAutoAccept : kTradeAutoReject, GetIndex(), proposer->GetName(),
                             text.c_str());
}

// The country's own handler runs first, even for a null event, and its result is returned on every
// path; what follows only adds the local player's pop-up or automatic answer.
int32_t CHumanCountry::OnDiplomaticEvent(CKVEvent* event)
{
    const int32_t result = CCountry::OnDiplomaticEvent(event);
    if (!event || !IsLocalHuman())
        return result;
    namespace dp = diplomatic_payload;
    // Only requests go on. A reply carries the same action number, so without this test the answer
    // to the player's own proposal would open a dialog asking for an answer.
    if (event->GetU32(dp::kReply) != dp::kRequest)
        return result;
    const uint32_t action = event->GetU32(dp::kAction);
    const uint32_t sender = event->GetU32(dp::kSender);
    switch (action) {
    // Military control is granted at once, without asking the player.
    case kAssumeMilitaryControl:
        SendDiplomaticAction(kAssumeMilitaryControl, dp::kAccepted, sender, 0, 0, CObjectId());
        break;
    case kDemandTerritory:
    case kNonAggression:
        OpenAnswerDialog(action, *event);
        break;
    case kTrade:
    case kTradeAgreement: {
        // Single deals follow the single offers' switch and are told in a message; agreements
        // follow the trade reply switch, silently.
        const int offset = action == kTrade ? kUserConfigTradeSingleOffset : kUserConfigTradeAnswerOffset;
        if (ProposalConfigWord(offset) != 0)
            AnswerTradeAutomatically(event, sender, action == kTrade);
        else
            OpenAnswerDialog(action, *event);
        break;
    }
    // Other actions bring no pop-up here; the country's own handler has already run for them.
    default:
        break;
    }
    return result;
}

// Here the country's own handler runs before the player is asked, unlike in the alliance,
// annexation and access overrides below.
int32_t CHumanCountry::OnOfferPeace(CKVEvent* event)
{
    const int32_t result = CCountry::OnOfferPeace(event);
    if (!event || !IsLocalHuman())
        return result;
    // OpenAnswerDialog reads the same two offsets for a peace proposal, so a change to the event's
    // layout must be made in both places.
    const CObjectId offer = event->GetId(18);
    const uint32_t offerer = event->GetU32(24);
    // Nothing left to hold out for: the peace is taken without asking.
    if (controlled_provinces.IsEmpty())
        SendAcceptPeace(offerer, offer);
    else
        OpenAnswerDialog(kPeaceProposal, *event);
    return result;
}

// The pop-up comes first; the country's own handler then does its part.
int32_t CHumanCountry::OnExecInviteAlliance(CKVEvent* event)
{
    if (event && IsLocalHuman())
        OpenAnswerDialog(_CKVEVT_EXEC_INVITE_ALLIANCE_, *event);
    return CCountry::OnExecInviteAlliance(event);
}

// The pop-up has no say in the result: what is returned comes from the country's own handler, as
// in the two overrides after this one.
int32_t CHumanCountry::OnExecAskjoinAlliance(CKVEvent* event)
{
    if (event && IsLocalHuman())
        OpenAnswerDialog(_CKVEVT_EXEC_ASKJOIN_ALLIANCE_, *event);
    return CCountry::OnExecAskjoinAlliance(event);
}

int32_t CHumanCountry::OnExecOfferAnnexation(CKVEvent* event)
{
    if (event && IsLocalHuman())
        OpenAnswerDialog(_CKVEVT_EXEC_OFFER_ANNEXATION_, *event);
    return CCountry::OnExecOfferAnnexation(event);
}

int32_t CHumanCountry::OnExecOfferMilitaryAccess(CKVEvent* event)
{
    if (event && IsLocalHuman())
        OpenAnswerDialog(_CKVEVT_EXEC_OFFER_MILITARY_ACCESS_, *event);
    return CCountry::OnExecOfferMilitaryAccess(event);
}

// The news is posted before the country's handler runs, so the leader's name, unit and country are
// read before that handler can change them. A leader that is not found, or has no country, brings
// no news, but the handler still runs.
int32_t CHumanCountry::OnKillLeader(CKVEvent* event)
{
    if (event)
        if (CLeader* leader = FindLeaderById(event->GetId(14)); leader && leader->country) {
            // News of this country's own leader carries the id of the unit he led, or an empty id
            // if he led none; news of a foreign leader names his country instead.
            if (leader->country == this)
                CGameMessages::PostSplit2WithIdTarget(kLeaderDies, this, "", leader->name.c_str(),
                                                      leader->unit ? leader->unit->GetId() : CObjectId());
            else
                CGameMessages::PostSplit2(kOtherLeaderDies, leader->country, leader->country->GetName(),
                                          leader->name.c_str());
        }
    return CCountry::OnKillLeader(event);
}

// Posts the news of a new leader with a place to go to: the province of his unit, else the
// effective capital, else no place at all, with an empty name and id. The country's own handler
// runs afterwards in every case.
int32_t CHumanCountry::OnActivateLeader(CKVEvent* event)
{
    if (event)
        if (CLeader* leader = FindLeaderById(event->GetId(20))) {
            // An id that belongs to something other than a unit gives null here, just like an
            // unknown id, and the search falls back to the capital.
            const auto* unit = dynamic_cast<const CUnit*>(FindDynamicObject(event->GetId(14)));
            const CProvince* province = unit ? unit->GetProvince() : nullptr;
            if (!province) {
                const int32_t capital = GetEffectiveCapitalId();
                // The capital's number is checked while still signed; only a number on the map is
                // cast and looked up.
                province = IsProvinceIdInMap(capital) ? GetProvince(uint32_t(capital)) : nullptr;
            }
            // The scenario's own leaders come in its first days: no news of them.
            CGameDate tenth = GlobalData.startDate;
            // The days are added to a copy, so the global start date stays as it is. A game that
            // starts on the 1st gives news from the 11th on.
            tenth.AddDays(10);
            const CGameDate* now = GetCurrentGameDate();
            // Without a current date there is no news either.
            if (now && now->IsAtOrAfter(tenth))
                CGameMessages::PostSplit3WithTarget(kLeaderNew, GetIndex(), GetName(), leader->name.c_str(),
                                                    province ? province->GetName() : "",
                                                    province ? province->GetId() : CObjectId());
        }
    return CCountry::OnActivateLeader(event);
}
