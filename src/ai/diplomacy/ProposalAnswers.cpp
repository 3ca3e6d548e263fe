// A computer-led country answers the proposals it is sent: its own handler first or after, then the
// reply request that a player would send from the diplomacy windows. These run on the host alone.
#include <cstring>

#include "ai/AICountry.h"
#include "ai/AIKing.h"
#include "ai/diplomacy/DiplomacyMinister.h"
#include "core/ObjectRegistry.h"
#include "core/Rounding.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/diplomacy/DiplomaticPayload.h"
#include "country/war/Peace.h"
#include "database/GlobalData.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/commands/CountryCommands.h"
#include "map/Province.h"
#include "platform/Random.h"
#include "platform/RandomSource.h"

namespace {

using namespace diplomatic_payload::actions;

int32_t R(int32_t n) { return n > 0 ? plat::Random() % n : 0; }

/** The chance is weighed before the draw: an alliance chance draws on its own. */
bool Drawn(int32_t chance) { return R(100) < chance; }

bool InTable(uint32_t id) { return id < uint32_t(kCountryTableSize); }

bool Lists(const CLinkedList<uint32_t>& list, uint32_t id)
{
    for (auto* n = list.head; n; n = n->next)
        if (!n->removed && n->value == id)
            return true;
    return false;
}


CAIDiplomacyMinister* MinisterOf(const CAICountry& c)
{
    // A country without a king has no minister, so callers must handle null.
    return c.king ? c.king->GetDiplomacyMinister() : nullptr;
}

bool KingActive(const CAICountry& c) { return c.king && c.king->IsActive(); }

}  // namespace

// The base handler runs first, then requests are answered through the Send calls. The return value
// is 3 on every path, so the answer itself can't be read from it.
int32_t CAICountry::OnDiplomaticEvent(CKVEvent* event)
{
    CCountry::OnDiplomaticEvent(event);
    if (!event)
        return 3;
    namespace dp = diplomatic_payload;
    const uint32_t action = event->GetU32(dp::kAction);
    const uint32_t reply = event->GetU32(dp::kReply);
    const uint32_t sender = event->GetU32(dp::kSender);
    // Only requests go further; without this test a reply would itself be treated as a proposal.
    if (reply != dp::kRequest)
        return 3;
    const bool known = InTable(sender);
    CCountry* s = known ? GetCountry(sender) : nullptr;
    // Our own id answers nothing; a sender that names no country hears back only about a trade.
    if (s == this || (!s && action != kTrade && action != kTradeAgreement))
        return 3;
    switch (action) {
    case kAssumeMilitaryControl: {
        // The sender's IC is scaled by its bias towards us and must exceed ours: 100 at a bias of
        // 0.5 gives 50, so we accept at 49 and decline at 50.
        const int32_t k = s ? TruncateToInt(double(s->GetIC()) * s->GetDiplomaticActionBias(11, GetIndex())) : 0;
        if (s && k > GetIC())
            SendAcceptMilitaryControl(sender);
        else
            SendDeclineMilitaryControl(sender);
        break;
    }
    case kDemandTerritory: {
        // A vanished demander gets no answer.
        if (!s)
            break;
        const int32_t chance = GetTerritoryDemandChance(sender);
        if (R(100) < chance) {
            int32_t n = 0;
            for (auto* p = s->core_provinces.head; p; p = p->next) {
                const CProvince* province = p->removed ? nullptr : ProvinceAt(int32_t(p->value));
                if (province && province->controller == this)
                    ++n;
            }
            for (auto* p = s->claimed_provinces.head; p; p = p->next) {
                const CProvince* province = p->removed ? nullptr : ProvinceAt(int32_t(p->value));
                // A province both core and claimed was counted in the first loop, so it is skipped
                // here. Five controlled cores and three controlled claims, two of them also cores,
                // make n = 6. Counting twice would spoil the comparison with the total below.
                if (province && province->controller == this && !Lists(s->core_provinces, p->value))
                    ++n;
            }
            if (n == controlled_provinces.GetCount()) {
                // Nothing would be left: the demander annexes us.
                auto* annex = new CKVEvent24D(_CKVEVT_EXEC_SET_ANNEXATION_, CObjectId(3, sender));
                annex->SetU32(14, sender);
                annex->SetU32(18, GetIndex());
                annex->SetU8(22, 0);
                annex->SetU8(23, 0);
                SendEventNow(annex);
            } else {
                SendAcceptTerritoryDemand(s);
            }
        } else {
            SendDeclineTerritoryDemand(s);
        }
        break;
    }
    case kTrade:
    case kTradeAgreement: {
        const CDiplomaticOffer reply = DiplomaticOfferOf(*event);
        CAIDiplomacyMinister* minister = MinisterOf(*this);
        bool accept = false;
        // The block must be large enough before its data is read as a trade. A short block, an
        // unknown sender or a missing minister leaves accept false, and the proposal is declined.
        if (known && minister && event->blockSize >= kDiplomaticActionBlockSize) {
            CTradeOffer offer;
            offer.SetFromActionData(event->data);
            accept = minister->AcceptsTradeOffer(int32_t(sender), offer);
        }
        if (accept)
            SendAcceptTrade(sender, reply);
        else
            SendDeclineTrade(sender, reply);
        break;
    }
    case kNonAggression:
        // Without a valid sender the code would not get this far, so a decline here means the draw
        // failed.
        if (s && Drawn(GetNonAggressionChance(sender)))
            SendAcceptNonAggression(sender);
        else
            SendDeclineNonAggression(sender);
        break;
    default:
        break;
    }
    return 3;
}

int32_t CAICountry::OnExecOfferMilitaryAccess(CKVEvent* event)
{
    // The answer goes out before the base handler runs at the end. With no active king nothing is
    // sent, but the base handler still runs.
    if (event && KingActive(*this)) {
        const uint32_t offerer = event->GetU32(18);
        // The range test comes first, so the chance is not asked for an id outside the table; that
        // offerer gets a decline.
        if (InTable(offerer) && Drawn(GetMilitaryAccessChance(offerer)))
            SendMilitaryAccessAccept(offerer);
        else
            SendMilitaryAccessDecline(offerer);
    }
    return CCountry::OnExecOfferMilitaryAccess(event);
}

int32_t CAICountry::OnExecOfferAnnexation(CKVEvent* event) { return CCountry::OnExecOfferAnnexation(event); }

int32_t CAICountry::OnOfferPeace(CKVEvent* event)
{
    CCountry::OnOfferPeace(event);
    if (!event || !HasKing() || !king->IsActive())
        return 3;
    const CObjectId offerId = event->GetId(18);
    const uint32_t offerer = event->GetU32(24);
    CPeace* offer = InTable(offerer) ? dynamic_cast<CPeace*>(FindDynamicObject(offerId)) : nullptr;
    if (offer && !GlobalData.peaceOffers.Contains(offer))
        offer = nullptr;
    // An offer that is gone, or no longer open, is still declined by its id, so the request
    // doesn't stay without a reply.
    if (!offer) {
        SendDeclinePeace(offerer, offerId);
        return 3;
    }
    // Must precede AcceptsPeaceOffer, which looks the war up by offer->war. Here it is set to the
    // war our own diplomacy records with the offerer.
    if (diplomacy)
        offer->war = diplomacy->GetWarIdWith(offerer);
    CAIDiplomacyMinister* minister = MinisterOf(*this);
    if (minister && minister->AcceptsPeaceOffer(int32_t(offerer), offerId))
        SendAcceptPeace(offerer, offerId);
    else
        SendDeclinePeace(offerer, offerId);
    return 3;
}

int32_t CAICountry::OnExecInviteAlliance(CKVEvent* event)
{
    if (event && HasKing() && king->IsActive()) {
        const CObjectId allianceId = event->GetId(18);
        const uint32_t inviter = event->GetU32(24);
        CAlliance* alliance = dynamic_cast<CAlliance*>(FindDynamicObject(allianceId));
        plat::CGameRandomSource rng;
        // Accepting an invitation means sending a request of our own to join that alliance. The
        // chance may use rng, and as an argument it is worked out before Drawn makes its own draw.
        if (alliance && InTable(inviter) && Drawn(GetAllianceInviteChance(inviter, rng)))
            SendAllianceRequest(allianceId, inviter);
        else
            SendDeclineAllianceOffer(allianceId, inviter);
    }
    return CCountry::OnExecInviteAlliance(event);
}

// The reverse of an invitation: here another country wants to join, so acceptance is a direct
// reply to the asker. As with the invitation, the base handler runs last.
int32_t CAICountry::OnExecAskjoinAlliance(CKVEvent* event)
{
    if (event && HasKing() && king->IsActive()) {
        const CObjectId allianceId = event->GetId(18);
        const uint32_t asker = event->GetU32(24);
        CAlliance* alliance = dynamic_cast<CAlliance*>(FindDynamicObject(allianceId));
        plat::CGameRandomSource rng;
        // An alliance id that no longer resolves, or an asker outside the table, is declined
        // without any draw.
        if (alliance && InTable(asker) && Drawn(GetAllianceJoinChance(asker, rng)))
            SendAcceptJoinAlliance(allianceId, asker);
        else
            SendDeclineAllianceJoin(allianceId, asker);
    }
    return CCountry::OnExecAskjoinAlliance(event);
}
