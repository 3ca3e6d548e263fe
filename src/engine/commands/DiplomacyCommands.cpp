// Diplomatic requests to the diplomacy server, and the operations that change alliances,
// treaties and occupied provinces at once.
#include <vector>

#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/DiplomaticPayload.h"
#include "country/Country.h"
#include "country/diplomacy/Relations.h"
#include "country/diplomacy/Treaty.h"
#include "country/war/War.h"
#include "database/GlobalData.h"
#include "engine/AIEvents.h"
#include "engine/commands/CountryCommands.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "map/Province.h"
#include "scenario/GameSession.h"

namespace {
// Only the range is tested, so GetCountry can still give null for an index that passes. The
// comparison is unsigned, which also refuses a negative number turned into uint32_t: -1 arrives as
// 4294967295.
bool IsCountryIndex(uint32_t index) { return index < static_cast<uint32_t>(kCountryTableSize); }

// Copies the values out so that a caller can change the list while it loops over them. Nodes
// marked removed but still linked are left out.
std::vector<uint32_t> Snapshot(const CLinkedList<uint32_t>& list)
{
    std::vector<uint32_t> out;
    for (const CLinkedListNode<uint32_t>* n = list.head; n; n = n->next)
        if (!n->removed)
            out.push_back(n->value);
    return out;
}

// Writes the part of the payload that a new offer and a reply share: the 40 words fill bytes 40 to
// 199, the six floats 200 to 223, then come the two single bytes. Callers fill in the country
// fields before it and the fields at 226 and 230 after it.
void WriteOffer(CKVEvent232* event, const CDiplomaticOffer& offer)
{
    // Each word takes four bytes, so block[39] lands at 40 + 4 * 39 = 196 and ends just before the
    // first float at 200.
    for (int i = 0; i < 40; ++i)
        event->SetU32(40 + 4 * i, offer.block[i]);
    for (int i = 0; i < 6; ++i)
        event->SetF32(200 + 4 * i, offer.amounts[i]);
    event->SetU8(224, offer.byte224);
    event->SetU8(225, offer.byte225);
}
}  // namespace

// --- Diplomatic actions ---

void CCountryCommands::SendDiplomaticAction(uint32_t code, uint32_t answer, uint32_t target, uint32_t a, uint32_t b,
                                            const CObjectId& id)
{
    // Checked before the switch because some cases pass target on to GetCountry and IsMember. A
    // target out of range sends nothing, whatever the code.
    if (!IsCountryIndex(target))
        return;
    CCountry* self = Self();
    CAlliance* own = self->alliance;
    // Codes 0 to 5 and 8 become requests of their own and ignore answer and id; a and b matter
    // only to code 1. The remaining codes, such as 11 and 17 used below, go out as a plain
    // diplomatic event carrying the code and the answer.
    switch (code) {
    case 0:
        SendSetupWar(target);
        return;
    // Code 1 founds a new alliance and invites the target to it, even if this country already has
    // an alliance. Nothing is sent when the target is already a member of that one.
    case 1:
        if (!own || !own->IsMember(target))
            SendCreateAlliance(target, a, b);
        return;
    case 2:
        if (own)
            SendInviteToAlliance(own->GetId(), target);
        return;
    // The request goes to the target's alliance, not to this country's own, and is dropped if the
    // target has none.
    case 3:
        if (CCountry* other = GetCountry(target); other && other->alliance)
            SendAskJoinAlliance(other->alliance->GetId());
        return;
    case 4:
        if (own)
            SendLeaveAlliance(own->GetId(), 0);
        return;
    case 5:
        if (own)
            SendBanFromAlliance(own->GetId(), target);
        return;
    case 8:
        SendTwoCountryRequest(_CKVEVT_REQ_OFFER_MILITARY_ACCESS_, target, 1, 0, 0);
        return;
    default:
        break;
    }
    // A pact's id is drawn on the host once it is accepted.
    QueueEventHostOrClient(
        new CKVEvent232(_CKVEVT_DIPLOMATIC_EVENT_, kDiplomacyServerId, code, answer, self->GetIndex(), target, 0, id));
}

// Answer 2 accepts and 1 declines, here and in the territory, trade and non-aggression replies
// below. Code 11 has no case of its own in SendDiplomaticAction, so it takes the general path
// there and the two zeros go unused.
void CCountryCommands::SendAcceptMilitaryControl(uint32_t proposer) { SendDiplomaticAction(11, 2, proposer, 0, 0, kNullId); }
void CCountryCommands::SendDeclineMilitaryControl(uint32_t proposer) { SendDiplomaticAction(11, 1, proposer, 0, 0, kNullId); }

void CCountryCommands::SendAcceptTerritoryDemand(CCountry* proposer)
{
    // A null proposer sends nothing; the check has to come before GetIndex is called on it.
    if (proposer)
        SendDiplomaticAction(17, 2, proposer->GetIndex(), 0, 0, kNullId);
}

void CCountryCommands::SendDeclineTerritoryDemand(CCountry* proposer)
{
    if (proposer)
        SendDiplomaticAction(17, 1, proposer->GetIndex(), 0, 0, kNullId);
}

// --- Offers with an offer block ---

void CCountryCommands::SendDiplomaticEvent(uint32_t target, uint32_t code, const CDiplomaticOffer& offer)
{
    if (!IsCountryIndex(target))
        return;
    auto* event = new CKVEvent232(_CKVEVT_DIPLOMATIC_EVENT_, kDiplomacyServerId);
    event->SetU32(14, code);
    event->SetU32(18, 0);
    event->SetU32(22, Self()->GetIndex());
    event->SetU32(26, target);
    WriteOffer(event, offer);
    // The offer's own value226 and byte230 are not sent from here; both fields go out as zero.
    // Only SendTradeReply copies them from the offer.
    event->SetU32(226, 0);
    event->SetU8(230, 0);
    SendEventNowHostOrClient(event);
}

// Either answer carries the offer back as received, its last two fields included.
void CCountryCommands::SendTradeReply(uint32_t proposer, const CDiplomaticOffer& offer, uint32_t answer)
{
    if (!IsCountryIndex(proposer))
        return;
    auto* event = new CKVEvent232(_CKVEVT_DIPLOMATIC_EVENT_, kDiplomacyServerId);
    event->SetU32(14, 18);
    event->SetU32(18, answer);
    // The parties keep the order of the proposal: the proposer stays first even though this
    // country is the one sending. If country 3 proposed to country 8, the reply from 8 still
    // carries 3 at 22 and 8 at 26.
    event->SetU32(22, proposer);
    event->SetU32(26, Self()->GetIndex());
    WriteOffer(event, offer);
    event->SetU32(226, offer.value226);
    event->SetU8(230, offer.byte230);
    SendEventNowHostOrClient(event);
}

// The reading side of WriteOffer, plus the two trailing fields a reply must hand back. The offsets
// are named constants here and bare numbers there, so a change of layout has to be made in both
// places.
CDiplomaticOffer DiplomaticOfferOf(const CKVEvent& event)
{
    namespace dp = diplomatic_payload;
    CDiplomaticOffer offer;
    for (int i = 0; i < 40; ++i)
        offer.block[i] = event.GetU32(dp::kProvincesForReceiver + 4 * i);
    for (int i = 0; i < 6; ++i)
        offer.amounts[i] = event.GetF32(dp::kGoods + 4 * i);
    offer.byte224 = event.GetU8(dp::kAgreement);
    offer.byte225 = event.GetU8(dp::kAgreement2);
    offer.value226 = event.GetU32(dp::kAgreementDays);
    offer.byte230 = event.GetU8(dp::kAgreementFlag);
    return offer;
}

void CCountryCommands::SendAcceptTrade(uint32_t proposer, const CDiplomaticOffer& offer)
{
    SendTradeReply(proposer, offer, 2);
}

void CCountryCommands::SendDeclineTrade(uint32_t proposer, const CDiplomaticOffer& offer)
{
    SendTradeReply(proposer, offer, 1);
}

// The proposer is passed before this country, the same order as in a trade reply.
// SendDiplomaticAction passes its own country first, so this reply can't simply be routed through
// it.
void CCountryCommands::SendAcceptNonAggression(uint32_t proposer)
{
    if (!IsCountryIndex(proposer))
        return;
    // The host gives the pact its id.
    SendEventNowHostOrClient(new CKVEvent232(_CKVEVT_DIPLOMATIC_EVENT_, kDiplomacyServerId, 19, 2, proposer,
                                             Self()->GetIndex(), 0, kNullId));
}

void CCountryCommands::SendDeclineNonAggression(uint32_t proposer)
{
    if (!IsCountryIndex(proposer))
        return;
    SendEventNowHostOrClient(new CKVEvent232(_CKVEVT_DIPLOMATIC_EVENT_, kDiplomacyServerId, 19, 1, proposer,
                                             Self()->GetIndex(), 0, kNullId));
}

// --- Requests between two countries ---

void CCountryCommands::SendTwoCountryRequest(uint16_t type, uint32_t other, uint8_t a, uint8_t b, uint8_t c)
{
    if (!IsCountryIndex(other))
        return;
    auto* event = new CKVEvent26(type, kDiplomacyServerId);
    event->SetU32(14, other);
    event->SetU32(18, Self()->GetIndex());
    event->SetU8(22, a);
    event->SetU8(23, b);
    event->SetU8(24, c);
    SendEventNowHostOrClient(event);
}

void CCountryCommands::SendMilitaryAccessOffer(uint32_t other) { SendTwoCountryRequest(_CKVEVT_REQ_OFFER_MILITARY_ACCESS_, other, 1, 0, 0); }
void CCountryCommands::SendMilitaryAccessAccept(uint32_t other) { SendTwoCountryRequest(_CKVEVT_REQ_ACCEPT_MILITARY_ACCESS_, other, 1, 0, 0); }
void CCountryCommands::SendMilitaryAccessDecline(uint32_t other) { SendTwoCountryRequest(_CKVEVT_REQ_DECLINE_MILITARY_ACCESS_, other, 1, 0, 0); }
void CCountryCommands::SendMilitaryAccessCancel(uint32_t other) { SendTwoCountryRequest(_CKVEVT_REQ_CANCEL_MILITARY_ACCESS_, other, 1, 0, 0); }
void CCountryCommands::SendMilitaryAccessRequest(uint32_t other) { SendTwoCountryRequest(_CKVEVT_REQ_REVOKE_MILITARY_ACCESS_, other, 1, 0, 0); }
void CCountryCommands::SendGuaranteeRequest(uint32_t other) { SendTwoCountryRequest(kGuaranteeRequestType, other, 1, 0, 0); }

void CCountryCommands::SendLiberateVassal(uint32_t other, uint8_t a, uint8_t b, uint8_t c)
{
    SendTwoCountryRequest(_CKVEVT_LIBERATE_VASSAL_, other, a, b, c);
}

namespace {
// A free function has no Self(), so the caller hands in its own index as actor. Accepting and
// declining differ only in the event type.
void SendAnnexation(uint16_t type, uint32_t offering, uint32_t actor)
{
    if (!IsCountryIndex(offering))
        return;
    auto* event = new CAnnexationRequestEvent(type, kDiplomacyServerId);
    event->SetU32(14, offering);
    event->SetU32(18, actor);
    event->SetU8(22, 0);
    event->SetU8(23, 0);
    SendEventNowHostOrClient(event);
}
}  // namespace

void CCountryCommands::SendAnnexationAccept(uint32_t offering) { SendAnnexation(_CKVEVT_REQ_SET_ANNEXATION_, offering, Self()->GetIndex()); }
void CCountryCommands::SendAnnexationDecline(uint32_t offering) { SendAnnexation(_CKVEVT_REQ_DECLINE_ANNEXATION_, offering, Self()->GetIndex()); }

// --- Alliances ---

void CCountryCommands::SendAllianceEvent(uint16_t type, const CObjectId& alliance, bool writeCountry, uint32_t country,
                                         uint32_t actor, uint8_t flag)
{
    // The country is checked only when it is going to be written, since destroying and leaving
    // pass a placeholder 0. The actor is checked in every case.
    if (writeCountry && !IsCountryIndex(country))
        return;
    if (!IsCountryIndex(actor))
        return;
    auto* event = new CAllianceRequestEvent(type, kDiplomacyServerId);
    // Without writeCountry the field at 14 stays as the constructor left it. The id at 18 has six
    // bytes before the actor begins at 24.
    if (writeCountry)
        event->SetU32(14, country);
    event->SetId(18, alliance);
    event->SetU32(24, actor);
    event->SetU8(28, flag);
    SendEventNowHostOrClient(event);
}

void CCountryCommands::SendDestroyAlliance(const CObjectId& alliance, uint8_t flag)
{
    SendAllianceEvent(_CKVEVT_REQ_DESTROY_ALLIANCE_, alliance, false, 0, Self()->GetIndex(), flag);
}

// The invited country accepts: it is the actor itself, and the country at 14 is the one that
// invited it. SendAcceptJoinAlliance sends the same event type with the roles exchanged, so a
// handler needs the flag to tell them apart.
void CCountryCommands::SendAllianceRequest(const CObjectId& alliance, uint32_t inviting)
{
    SendAllianceEvent(_CKVEVT_REQ_JOIN_ALLIANCE_, alliance, true, inviting, Self()->GetIndex(), 0);
}

void CCountryCommands::SendAcceptJoinAlliance(const CObjectId& alliance, uint32_t joining)
{
    // Flag 1: the leader admits the asker, where flag 0 is the invited country's acceptance.
    SendAllianceEvent(_CKVEVT_REQ_JOIN_ALLIANCE_, alliance, true, Self()->GetIndex(), joining, 1);
}

void CCountryCommands::SendLeaveAlliance(const CObjectId& alliance, uint8_t flag)
{
    SendAllianceEvent(_CKVEVT_REQ_LEAVE_ALLIANCE_, alliance, false, 0, Self()->GetIndex(), flag);
}

void CCountryCommands::SendInviteToAlliance(const CObjectId& alliance, uint32_t invited)
{
    SendAllianceEvent(_CKVEVT_REQ_INVITE_ALLIANCE_, alliance, true, invited, Self()->GetIndex(), 0);
}

// This country is both the subject and the actor, as it asks on its own behalf.
void CCountryCommands::SendAskJoinAlliance(const CObjectId& alliance)
{
    SendAllianceEvent(_CKVEVT_REQ_ASKJOIN_ALLIANCE_, alliance, true, Self()->GetIndex(), Self()->GetIndex(), 0);
}

void CCountryCommands::SendBanFromAlliance(const CObjectId& alliance, uint32_t banned)
{
    SendAllianceEvent(_CKVEVT_REQ_BANNED_FROM_ALLIANCE_, alliance, true, banned, Self()->GetIndex(), 0);
}

void CCountryCommands::SendDeclineAllianceOffer(const CObjectId& alliance, uint32_t inviting)
{
    SendAllianceEvent(_CKVEVT_REQ_DECLINE_ALLIANCE_OFFER_, alliance, true, inviting, Self()->GetIndex(), 0);
}

void CCountryCommands::SendDeclineAllianceJoin(const CObjectId& alliance, uint32_t asking)
{
    SendAllianceEvent(_CKVEVT_REQ_DECLINE_ALLIANCE_JOIN_, alliance, true, asking, Self()->GetIndex(), 0);
}

void CCountryCommands::SendCreateAlliance(uint32_t country, uint32_t a, uint32_t b)
{
    // Checked before anything is created: SendInviteToAlliance would refuse a bad index too, but
    // only after the alliance event had gone out.
    if (!IsCountryIndex(country))
        return;
    // The id is drawn here because the invitation below has to name the same alliance. For that
    // reason the creating event must also be sent first.
    const CObjectId alliance = NewDynamicId();
    // Only the low eight bits of a are kept, so 256 would go out as 0; b is passed at full width.
    SendEventNow(new CKVEvent42B(_CKVEVT_CREATE_ALLIANCE_, Self()->GetId(), Today(), alliance, Self()->GetIndex(),
                                 static_cast<uint8_t>(a), b));
    SendInviteToAlliance(alliance, country);
}

// --- War and peace ---

void CCountryCommands::SendSetupWar(uint32_t target, uint8_t flag)
{
    if (!IsCountryIndex(target))
        return;
    SendEventNowHostOrClient(new CWarSetupEvent(_CKVEVT_REQ_SETUP_WAR_, kDiplomacyServerId, kNullId, kNullId, kNullId,
                                                Self()->GetIndex(), target, flag, 0));
}

// Checks the whole offer first, then builds the province lists, works out which side each party
// stands on and settles the two whole-side flags before sending.
void CCountryCommands::SendPeaceOffer(const CPeaceOffer& offer)
{
    // Both sides must exist because their alliances are dereferenced further down.
    CWar* war = FindWar(offer.war);
    if (!war || !war->HasBothSides() || !IsCountryIndex(offer.target))
        return;
    // A single bad province or receiver cancels the whole offer, while the filter in the loop
    // below drops just the entry it objects to. The province check also has to come first because
    // GetProvince's result is used there without a null test.
    for (const CPeaceOffer::Province& p : offer.provinces)
        if (!IsProvinceIdInMap(static_cast<int32_t>(p.province)) || !IsCountryIndex(p.receiver))
            return;
    CCountry* self = Self();
    const uint32_t selfIndex = self->GetIndex();
    // The host gives the offer its id.
    const CObjectId offerId = kNullId;
    std::vector<uint32_t> provinces;
    std::vector<uint32_t> receivers;
    for (const CPeaceOffer::Province& p : offer.provinces) {
        const CProvince* province = GetProvince(p.province);
        // On the host, an AI leaves out a province held by a third party. With owner 5 and
        // controller 7, a transfer to 9 is dropped and one to 7 is kept; if 5 controls its own
        // province, any receiver is kept. Offers from other countries are not filtered.
        if (self->IsAI() && IsHost() && province->controller != province->owner &&
            province->controller != GetCountry(p.receiver))
            continue;
        // The two lists run in parallel: receivers[i] gets provinces[i], so both must be filled or
        // skipped together.
        provinces.push_back(p.province);
        receivers.push_back(p.receiver);
    }
    auto* event = new CPeaceOfferEvent(_CKVEVT_REQ_CREATE_PEACE_OFFER_, kDiplomacyServerId, offerId, war->GetId(),
                                       selfIndex, offer.target, provinces, receivers);
    event->SetU32(14, selfIndex);
    event->SetU32(38, offer.term38);
    event->SetU32(42, offer.term42);
    // A country not found among the attackers is taken to be a defender. The target's side is then
    // simply the opposite one, found by comparing addresses.
    const CAlliance& ownSide = war->attackers->IsMember(selfIndex) ? *war->attackers : *war->defenders;
    const CAlliance& targetSide = &ownSide == war->attackers ? *war->defenders : *war->attackers;
    // The requested flag is overridden in two steps whose order matters. A side with fewer than
    // two members gets 0; then a country that does not lead its side gets 1, whatever was asked.
    // Only the leader of a side with two or more members has its own choice sent.
    uint8_t ownFlag = offer.whole_own_side;
    if (ownSide.members.GetCount() < 2)
        ownFlag = 0;
    if (ownSide.GetLeader() != selfIndex)
        ownFlag = 1;
    // The same two steps for the other side, measured against offer.target instead of this
    // country.
    uint8_t targetFlag = offer.whole_target_side;
    if (targetSide.members.GetCount() < 2)
        targetFlag = 0;
    if (targetSide.GetLeader() != offer.target)
        targetFlag = 1;
    event->SetU8(46, ownFlag);
    event->SetU8(47, targetFlag);
    event->SetU8(48, offer.term48);
    event->SetU32(58, offer.value);
    // The four terms are single bytes at 62 to 65, directly after the four-byte value at 58.
    for (int i = 0; i < 4; ++i)
        event->SetU8(62 + i, offer.terms62[i]);
    SendEventNowHostOrClient(event);
}

// The offer is named by its id, and the country that made it goes separately at 14.
// SendDeclinePeace differs only in the event type.
void CCountryCommands::SendAcceptPeace(uint32_t offering, const CObjectId& offer)
{
    if (!IsCountryIndex(offering))
        return;
    auto* event = new CPeaceReplyEvent(_CKVEVT_REQ_ACCEPT_PEACE_, kDiplomacyServerId, offer, Self()->GetIndex());
    event->SetU32(14, offering);
    SendEventNowHostOrClient(event);
}

void CCountryCommands::SendDeclinePeace(uint32_t offering, const CObjectId& offer)
{
    if (!IsCountryIndex(offering))
        return;
    auto* event = new CPeaceReplyEvent(_CKVEVT_REQ_DECLINE_PEACE_, kDiplomacyServerId, offer, Self()->GetIndex());
    event->SetU32(14, offering);
    SendEventNowHostOrClient(event);
}

namespace {
// Returns the first match in list order, or null. With peaceOnly, treaties of other types between
// the pair are passed over.
CTreaty* FindTreaty(uint32_t a, uint32_t b, bool peaceOnly)
{
    for (CLinkedListNode<CTreaty*>* n = GlobalData.treaties.head; n; n = n->next)
        if (n->value->IsBetween(a, b) && (!peaceOnly || n->value->GetType() == kTreatyPeace))
            return n->value;
    return nullptr;
}
}  // namespace

// Records the peace from this country's side only: its date, its at_war mark and, if the pair has
// no peace treaty yet, the treaty. The other country needs its own call, as ConcludePeaceWithSide
// makes.
void CCountryCommands::SignPeaceTreaty(uint32_t other)
{
    if (!IsCountryIndex(other))
        return;
    CCountry* self = Self();
    const uint32_t selfIndex = self->GetIndex();
    // The date is set whether or not a treaty gets made below.
    self->peace_dates[other] = Today();
    // Only an existing peace treaty prevents a new one; a trade or non-aggression treaty between
    // the two does not.
    if (GetCountry(other) && !FindTreaty(selfIndex, other, true)) {
        // Not a machine's own draw: a client numbering the peace itself would part from the host.
        const CObjectId id = PeaceTreatyId(selfIndex, other);
        // A taken id skips just the treaty. The at_war mark and the pair's state are still updated
        // afterwards.
        if (FindDynamicObject(id)) {
            LogDebug("Peace between %u and %u: its id is taken, no treaty made\n", unsigned(selfIndex), unsigned(other));
        } else {
            auto* treaty = new CTreaty();
            treaty->Init(kTreatyPeace);
            treaty->SetId(id);
            treaty->SetFirstCountry(selfIndex);
            treaty->SetSecondCountry(other);
            GlobalData.treaties.AddTail(treaty);
        }
    }
    if (self->diplomacy)
        self->diplomacy->relations[other].at_war = 0;
    UpdatePairRelationState(selfIndex, other);
}

// Puts this country at war with the other: access ends in both directions, most treaties between
// them lapse and a shared alliance is dissolved. Only this country's at_war mark is set, so the
// enemy's side takes a call of its own.
void CCountryCommands::EnterWarWith(uint32_t other)
{
    if (!IsCountryIndex(other))
        return;
    CCountry* self = Self();
    const uint32_t selfIndex = self->GetIndex();
    CGameDate longAgo = Today();
    // Moves the date ten years back, for example from 1940 to 1930. The cast is needed because the
    // subtraction yields an int.
    longAgo.year = static_cast<int16_t>(longAgo.year - 10);
    CCountry* enemy = GetCountry(other);
    // Either relation may be null when a country has no diplomacy data, so every use below tests
    // it first.
    CRelation* toEnemy = self->diplomacy ? &self->diplomacy->relations[other] : nullptr;
    CRelation* fromEnemy = enemy && enemy->diplomacy ? enemy->diplomacy->GetRelation(selfIndex) : nullptr;
    for (CRelation* relation : {toEnemy, fromEnemy})
        if (relation) {
            relation->SetAccess(0);
            relation->date = longAgo;
        }
    // Takes the first treaty of any type. The trade marks are cleared while the treaty can still
    // be asked for its type, and it leaves the global list before it is deleted, so the list never
    // holds a dead pointer.
    if (CTreaty* treaty = FindTreaty(selfIndex, other, false)) {
        if (enemy && treaty->GetType() == kTreatyTrade)
            for (CRelation* relation : {toEnemy, fromEnemy})
                if (relation)
                    relation->trade = 0;
        // A non-aggression treaty stays in the list; the other types end with the war.
        if (treaty->GetType() != kTreatyNonAggression) {
            GlobalData.treaties.Remove(treaty);
            delete treaty;
        }
    }
    // Only the host sends this, so the same call on several machines doesn't ask for the alliance
    // to be destroyed more than once.
    if (self->alliance && self->alliance->IsMember(other) && IsHost())
        SendDestroyAlliance(self->alliance->GetId(), 1);
    if (toEnemy) {
        toEnemy->at_war = 1;
        NoteRelationFlagsWritten();
    }
    UpdatePairRelationState(selfIndex, other);
    // The target is forgotten only if it is the country now being fought; a different one is kept.
    if (self->diplomacy && self->diplomacy->remembered_target == other)
        self->diplomacy->remembered_target = 0;
    self->country_marks[other] = 0;
}

// --- Direct operations ---

void AddAllianceMember(const CObjectId& allianceId, uint32_t country, uint8_t updateFlags)
{
    CAlliance* alliance = FindAlliance(allianceId);
    CCountry* member = GetCountry(country);
    if (alliance && member) {
        // Detaching a country that already points to this alliance keeps its old link from
        // counting as a tie to another alliance in the next test.
        if (member->alliance == alliance)
            member->SetAlliance(nullptr);
        // A country tied to another alliance can join only one that is open or is a side in a war.
        // The IsMember test prevents a duplicate entry.
        if ((!member->alliance || alliance->open || alliance->war_side) && !alliance->IsMember(country)) {
            alliance->members.AddTail(country);
            // Raises the newcomer's relation with each member to at least -145: -180 becomes -145,
            // while -100 is left as it is. The members' own relations toward the newcomer are not
            // touched.
            if (member->diplomacy)
                for (CLinkedListNode<uint32_t>* n = alliance->members.head; n; n = n->next)
                    if (CRelation* relation = member->diplomacy->GetRelation(n->value);
                        relation && relation->GetValue() < -145.0f)
                        relation->SetValue(-145.0f);
        }
    }
    // Passing 0 lets a caller that adds several countries refresh the flags once at the end.
    if (updateFlags)
        UpdateAllRelationFlags();
}

// Unlike AddAllianceMember, this refreshes the flags each time the alliance is found and does
// nothing at all when it is not.
void RemoveAllianceMember(const CObjectId& allianceId, uint32_t country)
{
    CAlliance* alliance = FindAlliance(allianceId);
    if (!alliance)
        return;
    alliance->members.Remove(country);
    UpdateAllRelationFlags();
}

// Works in one direction: provinces owned by owner and controlled by occupier go back to owner's
// control. Provinces the occupier holds from other countries are left alone, and the owner's
// blocks_province_return stops the whole operation.
void ReturnOccupiedProvinces(uint32_t occupier, uint32_t owner)
{
    CCountry* occupying = GetCountry(occupier);
    CCountry* owning = GetCountry(owner);
    if (!occupying || !owning || owning->blocks_province_return)
        return;
    // Handing a province back takes it out of the list we walk.
    for (uint32_t id : Snapshot(occupying->controlled_provinces))
        if (IsProvinceIdInMap(static_cast<int32_t>(id)) && GetProvince(id)->owner == owning)
            GetProvince(id)->SetController(owning, 1);
}

// The counterpart of ReturnOccupiedProvinces: the same selection of provinces, but ownership
// passes to the occupier. The old owner's blocks_province_return stops this too.
void CedeOccupiedProvinces(uint32_t oldOwner, uint32_t occupier)
{
    CCountry* owning = GetCountry(oldOwner);
    CCountry* occupying = GetCountry(occupier);
    if (!occupying || !owning || owning->blocks_province_return)
        return;
    // A copy is walked here as well, so a change of owner can't disturb the loop if it alters the
    // controlled list.
    for (uint32_t id : Snapshot(occupying->controlled_provinces))
        if (IsProvinceIdInMap(static_cast<int32_t>(id)) && GetProvince(id)->owner == owning)
            GetProvince(id)->SetOwner(occupying, 0);
}

// Takes one participant out of a war by making peace with each member of the opposing side. The
// rest of its own side gets no peace here and fights on.
void ConcludePeaceWithSide(uint32_t participant, CAlliance* side, CAlliance* opposing)
{
    CCountry* leaving = GetCountry(participant);
    if (!leaving || !side || !opposing)
        return;
    for (uint32_t member : Snapshot(opposing->members)) {
        // Both countries sign, since each call clears only the signer's own at_war mark and sets
        // only its own peace date.
        leaving->SignPeaceTreaty(member);
        if (CCountry* other = GetCountry(member))
            other->SignPeaceTreaty(participant);
        opposing->war_table[participant] = 0;
        // Called twice with the roles exchanged, so each country gives back what it holds of the
        // other's.
        ReturnOccupiedProvinces(participant, member);
        ReturnOccupiedProvinces(member, participant);
        NotifyAIPeace(leaving, GetCountry(member));
    }
    // Must be read before the removal, after which the participant could no longer be recognised
    // as leader. An empty member list is tested first so that GetLeader isn't asked about it.
    const bool wasLeader = side->members.head && side->GetLeader() == participant;
    side->members.Remove(participant);
    // The choice comes after the removal, so the departing country is no longer in the list.
    if (wasLeader)
        side->ChooseNewLeader();
}
