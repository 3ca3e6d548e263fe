// The diplomacy server's alliance, peace and war requests: on the host each is checked against the
// countries as they stand and turned into the execution events every machine carries out.
#include "combat/DiplomacyServer.h"

#include <cstring>
#include <vector>

#include "combat/CombatServer.h"
#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "country/diplomacy/Alliance.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/war/Peace.h"
#include "country/war/War.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "scenario/GameSession.h"

namespace {

// An offer is 78 bytes plus 8 for each pair, so three pairs make 102 bytes. At the limit of 2048
// pairs it is 16462 bytes, which still fits the 16-bit size given to the event.
constexpr int kPeaceOfferBase = 78;
constexpr int kPeaceOfferPairSize = 8;
constexpr uint16_t kPeaceOfferPairLimit = 2048;

// A dropped request leaves only this debug entry; no event goes back to the country that asked.
void DropAllianceRequest(uint16_t type, const char* why)
{
    LogDebug("DiplomacyServer: request %u dropped: %s\n", unsigned(type), why);
}

/** The country under a payload id: below the table size and present; null otherwise. */
CCountry* RequestCountry(uint32_t countryId)
{
    // Ids come straight from an event's payload, so the range is tested before the country table
    // is asked.
    return countryId < uint32_t(kCountryTableSize) ? GetCountry(countryId) : nullptr;
}

/** An ordinary alliance or faction; a war side named as an alliance is no alliance here. */
CAlliance* RequestAlliance(const CObjectId& allianceId)
{
    CAlliance* alliance = FindAlliance(allianceId);
    return alliance && !alliance->war_side ? alliance : nullptr;
}

CObjectId CountryAddress(uint32_t countryId) { return CObjectId(kKindCountry, countryId); }

/** A 30-byte alliance event {+18 alliance, +24 country, +28 flag}. */
CKVEvent* AllianceEvent(uint16_t type, uint32_t receiver, const CObjectId& alliance, uint32_t country,
                        uint8_t flag = 0)
{
    auto* event = new CKVEvent30(type, CountryAddress(receiver));
    event->SetIdAt18(alliance);
    event->SetCountryAt24(country);
    event->SetU8(28, flag);
    return event;
}

// Sets the date from which the receiver may approach the other country again: today plus a
// configured number of days. With a wait of 7 days, a request on day 10 gives day 17. Sent after a
// request to join and after a peace offer.
CKVEvent* SendDateEvent(uint32_t receiver, uint32_t other)
{
    CGameDate next = Today();
    next.AddDays(GameConstants.diplomacy.integer[0]);
    return new CKVEvent24F(_CKVEVT_SET_SEND_DATE_, CountryAddress(receiver), other, next);
}

// Callers send events while they go through the members, and the handlers may change the alliance
// in the meantime. A copy keeps the walk valid. A null alliance gives an empty list, which callers
// treat as no members.
std::vector<uint32_t> MembersCopy(const CAlliance* alliance)
{
    std::vector<uint32_t> out;
    if (alliance)
        for (const CLinkedListNode<uint32_t>* n = alliance->members.head; n; n = n->next)
            out.push_back(n->value);
    return out;
}

/** The members in order, each once: a list read from a file may repeat one, who is asked once. */
std::vector<uint32_t> DistinctMembers(const CAlliance* alliance)
{
    // Members 4, 7, 4 become 4, 7: the first occurrence keeps its place. The nested search is
    // quadratic, which matters little for lists the size of an alliance.
    std::vector<uint32_t> out;
    for (uint32_t member : MembersCopy(alliance)) {
        bool seen = false;
        for (uint32_t earlier : out)
            seen = seen || earlier == member;
        if (!seen)
            out.push_back(member);
    }
    return out;
}

/** The peace offer under the id is listed, from the offering country to the asked one. */
bool ListsPeaceOffer(const CObjectId& offerId, uint32_t offering, uint32_t asked)
{
    // The first live entry with this id settles the answer. Both countries must match in the right
    // direction, so the offering country cannot answer its own offer by naming the two the other
    // way round.
    for (const CLinkedListNode<CPeace*>* n = GlobalData.peaceOffers.head; n; n = n->next)
        if (!n->removed && n->value && n->value->GetId() == offerId)
            return n->value->from == offering && n->value->to == asked;
    return false;
}

bool IsAtWarWithMemberOf(const CCountry& country, const CAlliance& alliance)
{
    return country.IsAtWarWithAnyOf(alliance.members);
}

// Declared here because the handler calls it, while its body stands after the handler.
void SetUpWarRequest(CDiplomacyServer& server, CKVEvent* event);

}  // namespace

// Each case follows one pattern: look up the objects named in the payload, drop the request if a
// rule forbids it, and only then send execution events. The result is 0 on every path, so a caller
// cannot tell from it whether a request was carried out. Ids and leaders are copied into locals
// where several events follow, since a handler that runs in between may change the records.
int32_t CDiplomacyServer::HandleAllianceRequest(CKVEvent* event)
{
    if (!event || !IsHost())
        return 0;
    const uint16_t type = event->GetType();
    // A client that founded an alliance names it by the id it proposed until the host's id comes back.
    if (type >= _CKVEVT_REQ_DESTROY_ALLIANCE_ && type <= _CKVEVT_REQ_DECLINE_ALLIANCE_JOIN_)
        event->SetId(18, HostIdInPlaceOf(event->GetId(18)));
    switch (type) {
    case _CKVEVT_REQUEST_SPLIT_WAR_: {
        CWar* war = FindWar(event->GetId(14));
        const uint32_t x = event->GetU32(20);
        const uint32_t y = event->GetU32(24);
        CCountry* attacker = RequestCountry(x);
        if (!war || !war->HasBothSides() || !attacker || !RequestCountry(y)) {
            DropAllianceRequest(type, "no such war or country");
            return 0;
        }
        // The order of the two countries matters: x has to be an attacker and y a defender. The
        // same pair the other way round is dropped.
        if (!war->attackers->IsMember(x) || !war->defenders->IsMember(y)) {
            DropAllianceRequest(type, "not on opposite sides");
            return 0;
        }
        auto* split = new CCatalogueEvent(_CKVEVT_SPLIT_WAR_, attacker->GetId());
        split->SetId(14, war->GetId());
        // The host draws all six ids and sends them along, so that every machine gives the objects
        // made by the split the same ids.
        for (int offset : {20, 26, 32, 38, 44, 50})
            split->SetId(offset, NewDynamicId());
        split->SetU32(56, x);
        split->SetU32(60, y);
        SendEventNow(split);
        return 0;
    }
    case _CKVEVT_REQ_DESTROY_ALLIANCE_: {
        CAlliance* alliance = RequestAlliance(event->GetId(18));
        const uint32_t c = event->GetU32(24);
        CCountry* leader = alliance ? RequestCountry(alliance->GetLeader()) : nullptr;
        // Only the leader may dissolve the alliance, and the country named in the payload must be
        // that leader.
        if (!alliance || alliance->members.IsEmpty() || alliance->GetLeader() != c || !leader) {
            DropAllianceRequest(type, "no alliance led by the country");
            return 0;
        }
        leader->SendDiplomaticMessage(
            AllianceEvent(_CKVEVT_EXEC_DESTROY_ALLIANCE_, c, alliance->GetId(), c), leader->GetIndex());
        return 0;
    }
    case _CKVEVT_REQ_JOIN_ALLIANCE_: {
        CAlliance* alliance = RequestAlliance(event->GetId(18));
        const uint32_t j = event->GetU32(24);
        CCountry* joining = RequestCountry(j);
        // The joiner is checked from both ends, the alliance's member list and the country's own
        // alliance.
        if (!alliance || !joining || alliance->IsMember(j) || joining->GetAlliance() == alliance) {
            DropAllianceRequest(type, "no alliance, no joiner, or a member already");
            return 0;
        }
        const uint32_t leaderId = alliance->GetLeader();
        CCountry* leader = IsRealCountryId(leaderId) ? RequestCountry(leaderId) : nullptr;
        if (!leader || IsAtWarWithMemberOf(*joining, *alliance) || alliance->members.IsEmpty()) {
            DropAllianceRequest(type, "no leader, or at war with a member");
            return 0;
        }
        // An answer, once: flag 0, the joiner takes the invitation of the country at +14; else the
        // leader at +14 admits the joiner who asked.
        const bool admits = event->GetU8(28) != 0;
        OpenOffer key;
        // TakeOpen looks for an offer with this key, so the fields must be filled just as the
        // invite and ask cases below fill them. An invitation from 5 to 8 is from 5, to 8; a
        // request by 8 is from 8 with to left at 0.
        key.type = admits ? uint16_t(_CKVEVT_REQ_ASKJOIN_ALLIANCE_) : uint16_t(_CKVEVT_REQ_INVITE_ALLIANCE_);
        key.from = admits ? j : event->GetU32(14);
        key.to = admits ? 0 : j;
        key.subject = alliance->GetId();
        // The leader test comes first on purpose: if the wrong country answers, TakeOpen is not
        // reached and the request stays open for the real leader. Once taken, an offer is gone, so
        // a second answer is dropped.
        if ((admits && event->GetU32(14) != leaderId) || !TakeOpen(key, false)) {
            DropAllianceRequest(type, "no such offer open");
            return 0;
        }
        // Chosen before anything moves: the joins change the alliances at once.
        std::vector<uint32_t> joiners;
        // A country that already has an alliance brings its partners along. Those already in the
        // new alliance, or at war with one of its members, stay behind: if J leads K and L, and L
        // fights a member, only J and K move. The joiner itself comes in through its own member
        // list.
        if (CAlliance* own = joining->GetAlliance()) {
            for (uint32_t member : DistinctMembers(own)) {
                CCountry* country = RequestCountry(member);
                if (country && !alliance->IsMember(member) && !IsAtWarWithMemberOf(*country, *alliance))
                    joiners.push_back(member);
            }
        } else {
            joiners.push_back(j);
        }
        // Kept by value, as the events below change the alliances while the loop runs.
        const CObjectId allianceId = alliance->GetId();
        for (uint32_t c : joiners) {
            CCountry* country = RequestCountry(c);
            if (!country)
                continue;
            // The order matters for each country: it leaves the old alliance first, then joins the
            // new one, then has its offer taken off, and last enters the wars of the leader it now
            // follows. The old alliance is looked up afresh each time, because earlier passes may
            // have changed it.
            if (CAlliance* old = country->GetAlliance())
                SendEventNow(AllianceEvent(_CKVEVT_EXEC_LEAVE_ALLIANCE_, c, old->GetId(), old->GetLeader()));
            SendEventNow(AllianceEvent(_CKVEVT_EXEC_JOIN_ALLIANCE_, leaderId, allianceId, c));
            SendEventNow(AllianceEvent(_CKVEVT_ALLIANCE_SUB_OFFER_, leaderId, allianceId, c));
            JoinWarsOf(c, leaderId, true);
        }
        return 0;
    }
    case _CKVEVT_REQ_LEAVE_ALLIANCE_: {
        CAlliance* alliance = RequestAlliance(event->GetId(18));
        const uint32_t c = event->GetU32(24);
        CCountry* leaving = RequestCountry(c);
        // An alliance with a single member cannot be left; dissolving it is a separate request.
        if (!alliance || !leaving || alliance->members.GetCount() < 2 || !leaving->CanLeaveAlliance(alliance)) {
            DropAllianceRequest(type, "may not leave");
            return 0;
        }
        // The message goes to the alliance's leader, while the event itself is addressed to the
        // country that leaves. The request's flag at +28 is passed on unchanged.
        leaving->SendDiplomaticMessage(
            AllianceEvent(_CKVEVT_EXEC_LEAVE_ALLIANCE_, c, alliance->GetId(), c, event->GetU8(28)),
            alliance->GetLeader());
        return 0;
    }
    case _CKVEVT_REQ_INVITE_ALLIANCE_: {
        const uint32_t v = event->GetU32(14);
        CAlliance* alliance = RequestAlliance(event->GetId(18));
        const uint32_t i = event->GetU32(24);
        CCountry* invited = RequestCountry(v);
        CCountry* inviting = RequestCountry(i);
        if (!alliance || !invited || !inviting) {
            DropAllianceRequest(type, "no such alliance or country");
            return 0;
        }
        // Counted before any message goes out, since the handlers may change the member list.
        const bool hadFewerThanTwo = alliance->members.GetCount() < 2;
        const CObjectId allianceId = alliance->GetId();
        if (!alliance->members.IsEmpty() && invited->CanJoinAlliance(alliance)) {
            OpenOffer invitation;
            invitation.type = type;
            invitation.from = i;
            invitation.to = v;
            invitation.subject = allianceId;
            // The offer is opened before the invited country hears of it, so that an answer given
            // at once already finds it. The join and decline cases take it again under the same
            // four fields.
            Open(invitation);
            inviting->diplomacy->GetRelation(v)->invitation_pending = 1;
            inviting->SendDiplomaticMessage(AllianceEvent(_CKVEVT_EXEC_INVITE_ALLIANCE_, v, allianceId, i), v);
            SendEventNow(AllianceEvent(_CKVEVT_ALLIANCE_ADD_OFFER_, v, allianceId, i));
        }
        // This depends only on the earlier member count. It is sent for an alliance that had fewer
        // than two members, whether or not the invitation above went out.
        if (hadFewerThanTwo)
            SendEventNow(AllianceEvent(_CKVEVT_ALLIANCE_SUB_OFFER_, v, allianceId, i));
        return 0;
    }
    case _CKVEVT_REQ_ASKJOIN_ALLIANCE_: {
        const uint32_t q = event->GetU32(14);
        CAlliance* alliance = RequestAlliance(event->GetId(18));
        CCountry* asking = RequestCountry(q);
        CCountry* leader = alliance ? RequestCountry(alliance->GetLeader()) : nullptr;
        // Joining is judged from the asking country's side, and the alliance needs a leader who
        // exists, because the request is delivered to him.
        if (!alliance || !asking || !leader || alliance->members.IsEmpty() || !asking->CanJoinAlliance(alliance)) {
            DropAllianceRequest(type, "may not ask to join");
            return 0;
        }
        const uint32_t leaderId = leader->GetIndex();
        const CObjectId allianceId = alliance->GetId();
        // Whoever leads the alliance when it is answered may answer it.
        OpenOffer request;
        request.type = type;
        request.from = q;
        request.subject = allianceId;
        // Opened before the leader is told, for the same reason as an invitation.
        Open(request);
        asking->diplomacy->GetRelation(leaderId)->invitation_pending = 1;
        asking->SendDiplomaticMessage(AllianceEvent(_CKVEVT_EXEC_ASKJOIN_ALLIANCE_, leaderId, allianceId, q),
                                      leaderId);
        SendEventNow(AllianceEvent(_CKVEVT_ALLIANCE_ADD_OFFER_, q, allianceId, q));
        // Starts the waiting time of the asking country toward the leader. An invitation sets no
        // such date.
        QueueEventBroadcast(SendDateEvent(q, leaderId));
        return 0;
    }
    case _CKVEVT_REQ_BANNED_FROM_ALLIANCE_: {
        const uint32_t m = event->GetU32(14);
        CAlliance* alliance = RequestAlliance(event->GetId(18));
        const uint32_t l = event->GetU32(24);
        CCountry* banning = RequestCountry(l);
        // The ban needs at least two members and the consent of the banning country's own rules.
        // The event then goes to the banned country m, with l as the country that acted.
        if (!alliance || !banning || !RequestCountry(m) || alliance->members.GetCount() < 2 ||
            !banning->CanBanFromAlliance(alliance, m)) {
            DropAllianceRequest(type, "may not ban");
            return 0;
        }
        banning->SendDiplomaticMessage(AllianceEvent(_CKVEVT_EXEC_BANNED_FROM_ALLIANCE_, m, alliance->GetId(), l),
                                       m);
        return 0;
    }
    case _CKVEVT_REQ_DECLINE_ALLIANCE_OFFER_: {
        const uint32_t a = event->GetU32(14);
        CAlliance* alliance = RequestAlliance(event->GetId(18));
        const uint32_t b = event->GetU32(24);
        CCountry* declining = RequestCountry(b);
        if (!alliance || !RequestCountry(a) || !declining || alliance->members.IsEmpty() ||
            !declining->CanJoinAlliance(alliance)) {
            DropAllianceRequest(type, "no offer to decline");
            return 0;
        }
        const CObjectId allianceId = alliance->GetId();
        // Rebuilds the key of the invitation that a made to b. It must match what the invite case
        // opened, or the refusal finds nothing and is dropped.
        OpenOffer invitation;
        invitation.type = _CKVEVT_REQ_INVITE_ALLIANCE_;
        invitation.from = a;
        invitation.to = b;
        invitation.subject = allianceId;
        if (!TakeOpen(invitation, false)) {
            DropAllianceRequest(type, "no such offer open");
            return 0;
        }
        // Both events go to the inviting country a: the first carries the refusal, the second
        // takes the offer off.
        SendEventNow(AllianceEvent(_CKVEVT_EXEC_DECLINE_ALLIANCE_OFFER_, a, allianceId, b));
        SendEventNow(AllianceEvent(_CKVEVT_ALLIANCE_SUB_OFFER_, a, allianceId, b));
        return 0;
    }
    case _CKVEVT_REQ_DECLINE_ALLIANCE_JOIN_: {
        const uint32_t q = event->GetU32(14);
        CAlliance* alliance = RequestAlliance(event->GetId(18));
        if (!alliance || !RequestCountry(q) || alliance->members.IsEmpty()) {
            DropAllianceRequest(type, "no request to decline");
            return 0;
        }
        const CObjectId allianceId = alliance->GetId();
        // The key names only the asking country and the alliance, so it fits the open request even
        // if the leadership has changed since.
        OpenOffer request;
        request.type = _CKVEVT_REQ_ASKJOIN_ALLIANCE_;
        request.from = q;
        request.subject = allianceId;
        if (!TakeOpen(request, false)) {
            DropAllianceRequest(type, "no such offer open");
            return 0;
        }
        // The asking country q receives both events, the first naming the present leader as the
        // one who refused.
        SendEventNow(AllianceEvent(_CKVEVT_EXEC_DECLINE_ALLIANCE_JOIN_, q, allianceId, alliance->GetLeader()));
        SendEventNow(AllianceEvent(_CKVEVT_ALLIANCE_SUB_OFFER_, q, allianceId, q));
        return 0;
    }
    // Acceptance and refusal pass the same checks and differ only in the event sent. Here a is the
    // country that made the offer and b the one that answers it.
    case _CKVEVT_REQ_ACCEPT_PEACE_:
    case _CKVEVT_REQ_DECLINE_PEACE_: {
        const uint32_t a = event->GetU32(14);
        const uint32_t b = event->GetU32(24);
        CCountry* answered = RequestCountry(a);
        if (!answered || !RequestCountry(b) || !answered->IsAtWarWith(b)) {
            DropAllianceRequest(type, "the two are not at war");
            return 0;
        }
        // Only A's offer to B that the game still lists: A's handler takes it off once answered.
        if (!ListsPeaceOffer(event->GetId(18), a, b)) {
            DropAllianceRequest(type, "no such offer open");
            return 0;
        }
        const uint16_t answer =
            type == _CKVEVT_REQ_ACCEPT_PEACE_ ? uint16_t(_CKVEVT_EXEC_ACCEPT_PEACE_) : uint16_t(_CKVEVT_EXEC_DECLINE_PEACE_);
        LogDebug("DiplomacyServer: peace offer of %u to %u %s\n", unsigned(a), unsigned(b),
                 type == _CKVEVT_REQ_ACCEPT_PEACE_ ? "accepted" : "declined");
        // The answer is addressed to the offering country, with the offer's id and the answering
        // country beside it.
        SendEventNow(new CKVEvent28B(answer, answered->GetId(), event->GetId(18), b));
        return 0;
    }
    case _CKVEVT_REQ_CREATE_PEACE_OFFER_: {
        const uint32_t o = event->GetU32(30);
        const uint32_t r = event->GetU32(34);
        const uint16_t pairs = event->GetU16(66);
        // Computed from the count in the payload, before that count has been checked. An int has
        // room for it: even 65535 pairs give only 524358.
        const int size = kPeaceOfferBase + kPeaceOfferPairSize * int(pairs);
        CWar* war = FindWar(event->GetId(24));
        if (!war || !war->HasBothSides()) {
            DropAllianceRequest(type, "no such war");
            return 0;
        }
        CCountry* offering = RequestCountry(o);
        // The sender's country appears twice in the payload, at +14 and at +30, and both must
        // agree.
        if (event->GetU32(14) != o || !offering || !RequestCountry(r)) {
            DropAllianceRequest(type, "the offering country is not the one it names, or absent");
            return 0;
        }
        // Either side may offer peace, but only to a member of the opposing side of this same war.
        const bool opposite = (war->attackers->IsMember(o) && war->defenders->IsMember(r)) ||
                              (war->defenders->IsMember(o) && war->attackers->IsMember(r));
        // The page's and the computer's rule: at war, and past the wait since the last act toward it.
        if (!opposite || !offering->CanPerformDiploAction(24, 0, r, kNullId)) {
            DropAllianceRequest(type, "the rules do not allow it now");
            return 0;
        }
        // Both tests must precede the copy. The limit keeps the size within 16 bits, and the
        // comparison with blockSize keeps memcpy from reading past the end of the event received.
        if (pairs > kPeaceOfferPairLimit || size > event->blockSize) {
            DropAllianceRequest(type, "its terms do not fit the event");
            return 0;
        }
        // Everything travels as received, the two whole-side flags repaired.
        auto* block = new uint8_t[size_t(size)];
        std::memcpy(block, event->data, size_t(size));
        auto* offer = new CPeaceOfferEvent(block, uint16_t(size));
        // The copy includes the request's header, so type, stamp and receiver are replaced before
        // the event goes out.
        offer->SetType(_CKVEVT_EXEC_CREATE_PEACE_OFFER_);
        offer->SetStamp(CGameDate());
        offer->SetReceiver(CountryAddress(r));
        // The opposite-sides test has already passed, so a recipient who is not among the
        // attackers is a defender, and the offering country belongs to the other side.
        const CAlliance* recipientSide = war->attackers->IsMember(r) ? war->attackers : war->defenders;
        const CAlliance* offeringSide = recipientSide == war->attackers ? war->defenders : war->attackers;
        // An offer for the whole side makes sense only if the side has more than one member. Byte
        // 46 speaks for the offering side, byte 47 for the recipient's.
        if (offeringSide->members.GetCount() <= 1)
            offer->SetU8(46, 0);
        if (recipientSide->members.GetCount() <= 1)
            offer->SetU8(47, 0);
        // The offer's id is the host's, drawn once the request passed its checks.
        const CObjectId offerId = NewDynamicId();
        // Replaces whatever id the request carried. The notice to the asked country uses the same
        // one, so its answer can name the offer.
        offer->SetId(18, offerId);
        LogDebug("DiplomacyServer: peace offer of %u to %u with %u provinces posted\n", unsigned(o), unsigned(r),
                 unsigned(pairs));
        // The offer itself is sent at once and the notice only queued, so the offer goes out ahead
        // of the news about it.
        SendEventNow(offer);
        // The asked country hears of the offer, with the offering country beside its id.
        QueueEventBroadcast(new CKVEvent28B(_CKVEVT_OFFER_PEACE_, CountryAddress(r), offerId, o));
        QueueEventBroadcast(SendDateEvent(o, r));
        return 0;
    }
    case _CKVEVT_REQ_SETUP_WAR_:
        SetUpWarRequest(*this, event);
        return 0;
    default:
        return 0;
    }
}

namespace {

// Tries four outcomes in order and stops at the first that applies: a puppet sides with its
// master, a war already fought by an ally is joined, the world war draws the defender into a bloc,
// or a new war begins. The order decides the result, since a defender may meet the conditions of
// more than one.
void SetUpWarRequest(CDiplomacyServer& server, CKVEvent* event)
{
    const uint16_t type = event->GetType();
    const uint32_t a = event->GetU32(32);
    const uint32_t d = event->GetU32(36);
    const uint8_t flag = event->GetU8(40);
    CCountry* attacker = RequestCountry(a);
    CCountry* defender = RequestCountry(d);
    // The byte at +41 only feeds this rule check. The one at +40 is kept as flag and travels with
    // the war events further down.
    if (!attacker || !defender || !attacker->diplomacy || !defender->diplomacy ||
        !attacker->CanDeclareWarOn(d, event->GetU8(41) != 0)) {
        DropAllianceRequest(type, "no war may be declared");
        return;
    }

    // A puppet in no alliance whose master already fights the attacker stands beside its master.
    const uint32_t masterId = defender->diplomacy->GetMasterId();
    // Null unless the defender is a puppet and its master exists, so the test that follows covers
    // both cases.
    CCountry* master = defender->diplomacy->IsPuppet() ? RequestCountry(masterId) : nullptr;
    if (!defender->GetAlliance() && master && master->IsAtWarWith(a)) {
        if (CAlliance* own = master->GetAlliance()) {
            SendEventNow(AllianceEvent(_CKVEVT_EXEC_JOIN_ALLIANCE_, masterId, own->GetId(), d));
        } else {
            // A master without an alliance gets one first. The host draws the id and uses it in
            // both events, and the founding must come before the join, which refers to the
            // alliance by that id.
            const CObjectId fresh = NewDynamicId();
            SendEventNow(new CKVEvent42B(_CKVEVT_CREATE_ALLIANCE_, master->GetId(), Today(), fresh, masterId, 0, 0));
            SendEventNow(AllianceEvent(_CKVEVT_EXEC_JOIN_ALLIANCE_, masterId, fresh, d));
        }
        // Comes after the join, when the puppet already belongs to its master's alliance. As the
        // master is at war with the attacker, no separate war is set up.
        server.JoinWarsOf(d, masterId, true);
        return;
    }

    // A war already fought by an ally is joined rather than a new one begun.
    auto joinExisting = [&](CCountry* side, uint32_t enemy) -> bool {
        const CAlliance* alliance = side->GetAlliance();
        for (uint32_t p : MembersCopy(alliance)) {
            CCountry* member = RequestCountry(p);
            if (p == side->GetIndex() || !member || !member->IsAtWarWith(enemy))
                continue;
            CWar* war = member->diplomacy ? member->diplomacy->FindWarWith(enemy) : nullptr;
            if (!war) {
                if (side == attacker)
                    return false;  // only the first such ally of the attacker counts
                continue;
            }
            // The id is taken before JoinWarsOf runs, as the war record may change while countries
            // enter it.
            const CObjectId warId = war->GetId();
            server.JoinWarsOf(side->GetIndex(), p, true);
            // The parties stay attacker a and defender d whichever side's ally was found, since
            // the lambda also serves the defender.
            SendEventNow(new CKVEvent42(_CKVEVT_THEY_DECLARE_WAR_, defender->GetId(), warId, kNullId, kNullId, a, d, 0, 1));
            return true;
        }
        return false;
    };
    // The attacker's allies are asked first. If that succeeds, the second call is skipped, so only
    // one existing war is joined.
    if (joinExisting(attacker, d) || joinExisting(defender, a))
        return;

    // The world war: an Axis or Allied declaration drives an unaligned country into the other bloc.
    CAlliance* own = defender->GetAlliance();
    // The bloc the defender may be pushed into is the one opposed to the attacker's: an Axis
    // attacker gives the Allies, an Allied one the Axis. For any other attacker it stays null and
    // the world war plays no part.
    CAlliance* faction = nullptr;
    if (GlobalData.axis && GlobalData.allies && GlobalData.axis->IsMember(a))
        faction = GlobalData.allies;
    else if (GlobalData.axis && GlobalData.allies && GlobalData.allies->IsMember(a))
        faction = GlobalData.axis;
    CWar* worldWar = faction ? GlobalData.GetBlocLeadersWar() : nullptr;
    // Every condition must hold. A defender in a faction, or at war with a member of the bloc it
    // would enter, falls through to an ordinary war.
    if (GlobalData.GetDiplomacyConstant(11) == 1.0f && d != kSpecialCountryId && !(own && own->IsFaction()) &&
        GlobalData.AreBlocLeadersAtWar() && faction && worldWar && !IsAtWarWithMemberOf(*defender, *faction)) {
        std::vector<uint32_t> joiners;
        if (own) {
            // The members are copied before the alliance is dissolved, because they all move to
            // the bloc together. Without an alliance the defender moves alone.
            joiners = DistinctMembers(own);
            const uint32_t leaderId = own->GetLeader();
            CCountry* leader = RequestCountry(leaderId);
            // If the leader cannot be found, the defender sends the message in its place.
            CCountry* sender = leader ? leader : defender;
            sender->SendDiplomaticMessage(AllianceEvent(_CKVEVT_EXEC_DESTROY_ALLIANCE_, sender->GetIndex(), own->GetId(),
                                                        leaderId),
                                          sender->GetIndex());
        } else {
            joiners.push_back(d);
        }
        const CObjectId factionId = faction->GetId();
        const CObjectId warId = worldWar->GetId();
        // Only the first country's event carries the flag from the request; the others carry 1.
        // With joiners 12, 15 and 18 and a flag of 0, the events carry 0, 1 and 1.
        bool first = true;
        for (uint32_t c : joiners) {
            CCountry* country = RequestCountry(c);
            if (!country)
                continue;
            // Each country joins the bloc before it enters the wars of the bloc's leader and
            // before it is told of the war with a.
            SendEventNow(AllianceEvent(_CKVEVT_EXEC_JOIN_ALLIANCE_, c, factionId, c, 1));
            // Looked up again: the handlers just run may have changed the alliance records.
            CAlliance* now = FindAlliance(factionId);
            server.JoinWarsOf(c, now ? now->GetLeader() : 0, true);
            SendEventNow(new CKVEvent42(_CKVEVT_THEY_DECLARE_WAR_, country->GetId(), warId, kNullId, kNullId, a, c,
                                        first ? flag : uint8_t(1), 1));
            first = false;
        }
        return;
    }

    // A new war: its three ids are the host's.
    attacker->diplomacy->GetRelation(d)->SetWarDeclaredMark();
    // One id is for the war and one for each of its two sides. They travel in the event, so every
    // machine builds the war under the same ids.
    const CObjectId warId = NewDynamicId();
    const CObjectId attackerSide = NewDynamicId();
    const CObjectId defenderSide = NewDynamicId();
    attacker->SendDiplomaticMessage(new CKVEvent42(_CKVEVT_EXEC_SETUP_WAR_, attacker->GetId(), warId, attackerSide,
                                                   defenderSide, a, d, flag, 1),
                                    d);
    // Units that now stand beside an enemy must meet it in battle.
    CCombatServer::CheckCombat(attacker);
    // The defender is checked as well, because the unit that has to open the battle may belong to
    // either country.
    CCombatServer::CheckCombat(defender);
}

}  // namespace
