// The country's handlers of alliance events and of annexation by agreement. They run on every
// machine: everything they change comes from the event and shared state.
#include <cstring>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "country/diplomacy/Alliance.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/diplomacy/Relations.h"
#include "country/war/War.h"
#include "database/GlobalData.h"
#include "engine/AIEvents.h"
#include "engine/GameMessages.h"
#include "engine/commands/CountryCommands.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "country/LocalPlayer.h"
#include "map/Province.h"
#include "map/ProvinceGraph.h"
#include "map/WorldMap.h"
#include "country/CountryNameList.h"

namespace {

constexpr uint32_t kActionInvite = 2, kActionAskJoin = 3, kActionLeave = 4;

bool IsCountryField(uint32_t id) { return id < static_cast<uint32_t>(kCountryTableSize); }

/** A peer's country field past the table: the event is refused and logged. */
bool RefuseCountryField(const CKVEvent* event, uint32_t id)
{
    // Only the range is checked. An id inside the table without a country passes, and the handlers
    // deal with that through their own null tests on GetCountry.
    if (IsCountryField(id))
        return false;
    LogDebug("Alliance event %u names country %u: ignored\n", static_cast<unsigned>(event->GetType()),
             static_cast<unsigned>(id));
    return true;
}

CObjectId CapitalOf(const CCountry* country)
{
    // The country must not be null; callers test it before they build a message target.
    return CObjectId(kKindProvince, static_cast<uint32_t>(country->GetCapitalId()));
}

void RecolorDiplomaticMode()
{
    if (CurrentMapMode == 3)
        RecolorMap(MapViewerId, 3);
}

void MarkPlayerMap()
{
    if (LocalPlayerCountry())
        LocalPlayerCountry()->RefreshInterfaceHook();
}

bool PlayerIsMember(const CAlliance* alliance)
{
    return LocalPlayerCountry() && alliance->members.Contains(LocalPlayerCountry()->GetIndex());
}

void RefreshProvinces(uint32_t countryId)
{
    CCountry* country = GetCountry(countryId);
    if (!country)
        return;
    // The ids are copied first, so the walk does not depend on the province list while supply and
    // unrest are recomputed.
    std::vector<uint32_t> ids;
    for (CLinkedListNode<uint32_t>* n = country->controlled_provinces.head; n; n = n->next)
        ids.push_back(n->value);
    for (uint32_t id : ids)
        if (CProvince* p = ProvinceAt(static_cast<int32_t>(id))) {
            p->RecomputeSupplyEntry();
            p->UpdateUnrest();
        }
}

std::vector<uint32_t> MembersOf(const CAlliance* alliance)
{
    // A copy lets callers route events or change alliances while they walk the members.
    std::vector<uint32_t> out;
    for (const CLinkedListNode<uint32_t>* n = alliance->members.head; n; n = n->next)
        out.push_back(n->value);
    return out;
}

void NotifyAlliance(int32_t type, uint32_t country, const CAlliance* alliance)
{
    CCountry* member = GetCountry(country);
    if (!member)
        return;
    // Every type other than the joined one is reported as leaving.
    if (type == kAIHubAllianceJoined)
        NotifyAllianceJoined(member, const_cast<CAlliance*>(alliance));
    else
        NotifyAllianceLeft(member, const_cast<CAlliance*>(alliance));
}

/** Drops the first resistance record of `holder` about `about`. */
void RemoveFirstResistance(CCountry* holder, uint32_t about)
{
    auto& list = holder->ai_prefs.resistance;
    // First yields a single entry or null. It is unlinked before it is freed, so the list never
    // holds a dead entry; further entries about the same country stay.
    if (CountryListEntry* entry = list.First(about, &CountryListEntry::country)) {
        list.Remove(entry);
        delete entry;
    }
}

void DropEmbargoes(CCountry* holder, uint32_t about)
{
    holder->ai_prefs.trade.embargo.Remove(about);
    holder->ai_prefs.tech_sharing.embargo.Remove(about);
}

void PayDiploAction(CCountry* payer, uint32_t action, uint32_t target)
{
    // The cost is booked as negative money. A payer that is missing or has no diplomacy record
    // pays nothing.
    if (payer && payer->diplomacy)
        payer->AddMoney(-static_cast<float>(payer->diplomacy->GetDiploActionCost(action, 0, target)));
}

/** The country's puppets that stand in the alliance leave it first, each through its own 214. */
void RoutePuppetsOut(uint32_t masterId, CAlliance* alliance, uint8_t flag)
{
    // The master must already have its own alliance pointer cleared. Each leave event is handled
    // before the loop moves on, and the handler calls this function for the puppet's own puppets,
    // so chains unwind from the top. The alliance test skips countries that have already left,
    // which also ends the recursion.
    for (int32_t i = 0; i < kCountryTableSize; ++i) {
        CCountry* puppet = CountryTable[i];
        if (!puppet || !puppet->diplomacy || puppet->diplomacy->puppet_master != masterId ||
            puppet->alliance != alliance || static_cast<uint32_t>(i) == masterId)
            continue;
        auto* leave = new CKVEvent30(_CKVEVT_EXEC_LEAVE_ALLIANCE_, CObjectId(kKindCountry, static_cast<uint32_t>(i)));
        leave->SetIdAt18(alliance->GetId());
        leave->SetCountryAt24(static_cast<uint32_t>(i));
        leave->SetU8At28(flag);
        RouteEventNow(leave);
    }
}

/** A new empty alliance of the same faction. With a null id it numbers itself here; otherwise
 *  it takes the host's id and this machine's counter is left as it was. */
CAlliance* MakeFactionReplacement(const CAlliance& old, const CObjectId& hostId)
{
    // Building a faction alliance draws ids from the counter, so its state is saved beforehand.
    // Under a host id it is put back, which keeps the next id the same as if nothing had been
    // built.
    const CObjectId counter = DynamicIdState;
    CAlliance* made = nullptr;
    if (old.IsAxis())
        made = new CAxisAlliance;
    else if (old.IsAllies())
        made = new CAlliesAlliance;
    else
        made = new CCominternAlliance;
    if (!hostId.IsNull()) {
        DynamicIdState = counter;
        made->SetId(hostId);
    }
    made->war_side = 0;
    return made;
}

}  // namespace

int32_t CCountry::OnExecOfferAnnexation(CKVEvent*) { return 3; }

int32_t CCountry::OnExecSetAnnexation(CKVEvent* event)
{
    // The receiver is the annexer and field 18 names the annexed country. Fields 22 and 23 become
    // the inheritance and transfer arguments of AnnexCountry.
    const uint32_t annexedId = event->GetU32(18);
    if (RefuseCountryField(event, event->GetU32(14)) || RefuseCountryField(event, annexedId))
        return 3;
    const uint8_t inheritance = event->GetU8(22);
    const uint8_t transferForces = event->GetU8(23);
    CCountry* annexed = GetCountry(annexedId);
    if (!annexed)
        return 3;
    const uint32_t self = GetIndex();
    // The message is posted before the annexation, because AnnexCountry can delete the annexed
    // record whose name and capital are read here.
    if (IsLocalHuman())
        CGameMessages::PostSplit2WithIdTarget(27, annexed, annexed->GetName(), annexed->GetName(), CapitalOf(annexed));
    else
        CGameMessages::PostSplit3WithTarget(35, self, GetName(), GetName(), annexed->GetName(), CapitalOf(annexed));
    if (!inheritance) {
        for (int32_t i = 0; i < kCountryTableSize; ++i) {
            CCountry* third = CountryTable[i];
            if (!third || !third->diplomacy)
                continue;
            const uint32_t t = static_cast<uint32_t>(i);
            // The price follows how much each third country liked the annexed one. At 120 the
            // annexer loses 50, and a border with the annexed country takes another 40, so 90 in
            // all. The limits are strict: exactly 150 costs 50, and exactly 50 costs nothing.
            const float v = third->diplomacy->GetRelation(annexedId)->GetValue();
            if (v > 150.0f)
                AddRelationValue(t, -100.0f);
            else if (v > 100.0f)
                AddRelationValue(t, -50.0f);
            else if (v > 50.0f)
                AddRelationValue(t, -25.0f);
            // A neighbour of both countries counts once, at the higher price of 40.
            if (third->border_countries[annexedId])
                AddRelationValue(t, -40.0f);
            else if (third->border_countries[self])
                AddRelationValue(t, -25.0f);
        }
    }
    // The annexed pointer must not be used after this call, since the record may be gone.
    AnnexCountry(annexedId, inheritance != 0, transferForces != 0);
    RecolorMap(MapViewerId, CurrentMapMode);
    units.RefreshFlags();
    MarkPlayerMap();
    InvalidateMap();
    return 3;
}

int32_t CCountry::OnExecDeclineAnnexation(CKVEvent* event)
{
    const uint32_t declinedId = event->GetU32(18);
    if (RefuseCountryField(event, event->GetU32(14)) || RefuseCountryField(event, declinedId))
        return 3;
    CCountry* declined = GetCountry(declinedId);
    if (!declined)
        return 3;
    if (IsLocalHuman())
        CGameMessages::PostSplit2WithIdTarget(28, declined, declined->GetName(), declined->GetName(),
                                              CapitalOf(declined));
    // The loss applies whoever controls the receiver; only the message above is reserved for the
    // local human.
    AddRelationValue(declinedId, -50.0f);
    return 3;
}

int32_t CCountry::OnExecDestroyAlliance(CKVEvent* event)
{
    // Members are released first, then every remaining pointer in the country table, then a
    // faction gets its successor, and only after that is the old object unlinked and deleted. Any
    // other order would leave a pointer to freed memory or lose the faction kind that the
    // successor is built from.
    CAlliance* ally = FindAlliance(event->GetId(18));
    // A war side belongs to its war, never to this handler.
    if (ally && ally->war_side) {
        LogDebug("Destroy alliance names a war side: ignored\n");
        ally = nullptr;
    }
    // An object that the registry knows but the game data's list does not hold is left alone; only
    // the map is recoloured.
    if (!ally || !GlobalData.alliances.Contains(ally)) {
        RecolorDiplomaticMode();
        return 3;
    }
    for (uint32_t member : MembersOf(ally))
        if (CCountry* country = GetCountry(member)) {
            // This runs while the country still points at the alliance; the pointer is cleared on
            // the next step.
            country->SendSwitchAllegiance();
            country->SetAlliance(nullptr);
        }
    // Nothing may keep pointing at the deleted record.
    for (int32_t i = 0; i < kCountryTableSize; ++i)
        if (CountryTable[i] && CountryTable[i]->alliance == ally)
            CountryTable[i]->SetAlliance(nullptr);
    if (ally->IsFaction()) {
        // The old object is still needed here to tell which faction to build. An ordinary alliance
        // gets no successor, while a faction lives on as a new empty one, with the matching game
        // data pointer moved to it.
        CAlliance* replacement = MakeFactionReplacement(*ally, event->GetId(24));
        if (ally->IsAxis())
            GlobalData.axis = replacement;
        else if (ally->IsAllies())
            GlobalData.allies = replacement;
        else
            GlobalData.comintern = replacement;
        GlobalData.alliances.AddTail(replacement);
    }
    GlobalData.alliances.Remove(ally);
    delete ally;
    UpdateAllRelationFlags();
    RecomputeGraphConnectivity();
    RecolorDiplomaticMode();
    return 3;
}

int32_t CCountry::OnExecJoinAlliance(CKVEvent* event)
{
    const CObjectId allianceId = event->GetId(18);
    const uint32_t joiningId = event->GetU32(24);
    if (RefuseCountryField(event, joiningId))
        return 3;
    // Membership is added before anything is counted or named, so the lists and counts below
    // describe the alliance with the newcomer in it.
    AddAllianceMember(allianceId, joiningId, 0);
    CAlliance* ally = FindAlliance(allianceId);
    CCountry* joining = GetCountry(joiningId);
    if (!ally || !joining)
        return 3;
    const uint32_t self = GetIndex();
    // Both countries get the pointer: the receiver may have been without it when the two are
    // founding the alliance together.
    SetAlliance(ally);
    joining->SetAlliance(ally);
    std::string others;
    AppendCountryNameList(others, ally->members, self, joiningId);
    const uint8_t quiet = event->GetU8(28);
    if (IsLocalHuman()) {
        if (!quiet) {
            // Two members mean that the pair stands alone, so the short message without a list of
            // others is enough.
            if (ally->members.GetCount() == 2)
                CGameMessages::PostSplit2(23, joining, joining->GetName(), joining->GetName());
            else
                CGameMessages::PostSplit3WithTarget(25, joiningId, joining->GetName(), joining->GetName(),
                                                    others.c_str(), CapitalOf(joining));
        }
    } else {
        std::string all;
        AppendCountryNameList(all, ally->members, joiningId, joiningId);
        CGameMessages::PostSplit3WithTarget(36, self, GetName(), joining->GetName(), all.c_str(), CapitalOf(this));
    }
    AddRelationValue(joiningId, 20.0f);
    NotifyAlliance(kAIHubAllianceJoined, self, ally);
    RecolorDiplomaticMode();
    if (PlayerIsMember(ally))
        MarkPlayerMap();
    // The receiver and each member drop their embargoes and their first resistance record about
    // one another, in both directions. Relations between two other members are not touched. The
    // walk uses a copy of the list, and a member without a country is skipped after the province
    // refresh.
    for (uint32_t memberId : MembersOf(ally)) {
        RefreshProvinces(memberId);
        CCountry* member = GetCountry(memberId);
        if (!member)
            continue;
        DropEmbargoes(this, memberId);
        DropEmbargoes(member, self);
        RemoveFirstResistance(this, memberId);
        RemoveFirstResistance(member, self);
    }
    UpdateAllRelationFlags();
    RecomputeGraphConnectivity();
    return 3;
}

int32_t CCountry::OnExecLeaveAlliance(CKVEvent* event)
{
    CAlliance* ally = FindAlliance(event->GetId(18));
    // An unknown id or a war side changes no membership; the relation flags are still rebuilt.
    if (!ally || ally->war_side) {
        UpdateAllRelationFlags();
        return 3;
    }
    const uint8_t endWars = event->GetU8(28);
    const uint32_t self = GetIndex();
    // Noted before the removal, because the player's country may be the one that leaves and would
    // no longer be found afterwards.
    const bool playerWasMember = PlayerIsMember(ally);
    // Also noted before the removal, after which the head of the list is already the next member.
    const bool led = ally->GetLeader() == self;
    ally->members.Remove(self);
    this->alliance = nullptr;
    std::memset(military_control, 0, sizeof military_control);
    // The puppets go before the new leader is chosen, so none of those leaving can be picked.
    // Their own handlers take them off the same list.
    RoutePuppetsOut(self, ally, endWars);
    // Stays 0 when nobody remains; then there is no relation loss, no message and no payment.
    uint32_t leader = 0;
    if (!ally->members.IsEmpty()) {
        // The order changes only when the leaver led. ChooseNewLeader then prefers a member not
        // run by the computer and otherwise keeps the next in line.
        if (led)
            ally->ChooseNewLeader();
        leader = ally->GetLeader();
        std::string all;
        AppendCountryNameList(all, ally->members, 0, 0);
        AddRelationValue(leader, -100.0f);
        CGameMessages::PostSplit3(41, this, GetName(), GetName(), all.c_str());
        PayDiploAction(this, kActionLeave, self);
    }
    UpdateAllRelationFlags();
    NotifyAlliance(kAIHubAllianceLeft, self, ally);
    if (IsAtWar() && endWars) {
        std::vector<uint32_t> enemies;
        for (CLinkedListNode<CWar*>* n = GlobalData.wars.head; n; n = n->next) {
            CWar* war = n->value;
            // Tested first because both sides are dereferenced below.
            if (!war || !war->HasBothSides())
                continue;
            uint32_t enemy = 0;
            // Peace is sought only in wars the leaver fights beside the alliance's present leader.
            // If 9 leaves an alliance led by 5, and 5 and 9 attack a side led by 12, then 9 makes
            // peace with 12. A war that 9 fights without 5 goes on.
            if (war->attackers->IsMember(self) && war->attackers->IsMember(leader))
                enemy = war->defenders->GetLeader();
            else if (war->defenders->IsMember(self) && war->defenders->IsMember(leader))
                enemy = war->attackers->GetLeader();
            if (enemy)
                enemies.push_back(enemy);
        }
        // Each peace may delete wars, so the list is walked before any is routed.
        for (uint32_t enemy : enemies) {
            auto* peace = new CKVEvent20D(_CKVEVT_PEACE_, CObjectId(kKindCountry, self));
            peace->SetU32(14, enemy);
            peace->SetU8(18, 1);
            RouteEventNow(peace);
        }
    }
    // The member list is copied afresh here, after puppets have left and peace events have run.
    for (uint32_t memberId : MembersOf(ally))
        RefreshProvinces(memberId);
    RefreshProvinces(self);
    RecolorDiplomaticMode();
    if (playerWasMember)
        MarkPlayerMap();
    UpdateAllRelationFlags();
    RecomputeGraphConnectivity();
    // Sent last, once membership, wars and relation flags have settled.
    SendSwitchAllegiance();
    return 3;
}

int32_t CCountry::OnExecBannedFromAlliance(CKVEvent* event)
{
    const uint32_t expellerId = event->GetU32(24);
    if (RefuseCountryField(event, expellerId))
        return 3;
    CAlliance* ally = FindAlliance(event->GetId(18));
    if (!ally || ally->war_side)
        return 3;
    const uint32_t self = GetIndex();
    // The receiver is the country being expelled. When it is the only member nothing is removed,
    // yet the refresh below still runs.
    if (ally->members.GetCount() > 1) {
        AddRelationValue(expellerId, -100.0f);
        // The message is built before the removal, while the list still shows who led at the time
        // of the expulsion.
        if (CCountry* head = GetCountry(ally->GetLeader()))
            CGameMessages::PostSplit3WithTarget(37, head->GetIndex(), head->GetName(), GetName(), head->GetName(),
                                                CapitalOf(head));
        ally->members.Remove(self);
        this->alliance = nullptr;
        std::memset(military_control, 0, sizeof military_control);
        // The zero flag lets the puppets leave without ending their wars, as the expelled
        // country's own wars are not ended here either.
        RoutePuppetsOut(self, ally, 0);
        // The list no longer holds the expelled country. If it now reads 5, 9, 12 and 5 did the
        // expelling, 5 loses 10 with 9 and 10 with 12.
        if (CCountry* expeller = GetCountry(expellerId))
            for (uint32_t memberId : MembersOf(ally))
                if (memberId != expellerId && GetCountry(memberId))
                    expeller->AddRelationValue(memberId, -10.0f);
    }
    UpdateAllRelationFlags();
    for (uint32_t memberId : MembersOf(ally))
        RefreshProvinces(memberId);
    RefreshProvinces(self);
    RecolorDiplomaticMode();
    MarkPlayerMap();
    RecomputeGraphConnectivity();
    if (CCountry* local = LocalPlayerCountry())
        local->ShowDiplomaticChange();
    return 3;
}

int32_t CCountry::OnExecInviteAlliance(CKVEvent* event)
{
    const uint32_t inviterId = event->GetU32(24);
    if (RefuseCountryField(event, inviterId))
        return 3;
    if (CCountry* inviter = GetCountry(inviterId)) {
        // The pending mark sits in the inviter's relation towards the receiver. Clearing it closes
        // this invitation, and the inviter, not the receiver, is charged.
        if (inviter->diplomacy)
            inviter->diplomacy->GetRelation(GetIndex())->invitation_pending = 0;
        PayDiploAction(inviter, kActionInvite, GetIndex());
    }
    return 3;
}

int32_t CCountry::OnExecAskjoinAlliance(CKVEvent* event)
{
    const uint32_t askerId = event->GetU32(24);
    if (RefuseCountryField(event, askerId))
        return 3;
    if (CCountry* asker = GetCountry(askerId)) {
        // The same bookkeeping as for an invitation, but with the asking country as holder of the
        // mark and payer.
        if (asker->diplomacy)
            asker->diplomacy->GetRelation(GetIndex())->invitation_pending = 0;
        PayDiploAction(asker, kActionAskJoin, GetIndex());
    }
    return 3;
}

int32_t CCountry::OnExecDeclineAllianceOffer(CKVEvent* event)
{
    const uint32_t otherId = event->GetU32(24);
    if (RefuseCountryField(event, otherId))
        return 3;
    CCountry* other = GetCountry(otherId);
    if (!other)
        return 3;
    // A declined offer costs 10 points of relations; a declined request to join, handled below,
    // costs none.
    AddRelationValue(otherId, -10.0f);
    if (IsLocalHuman())
        CGameMessages::PostSplit2(24, other, other->GetName(), other->GetName());
    return 3;
}

int32_t CCountry::OnExecDeclineAllianceJoin(CKVEvent* event)
{
    const uint32_t otherId = event->GetU32(24);
    if (RefuseCountryField(event, otherId))
        return 3;
    CCountry* other = GetCountry(otherId);
    if (other && IsLocalHuman())
        CGameMessages::PostSplit2(24, this, other->GetName(), other->GetName());
    return 3;
}

int32_t CCountry::OnAllianceAddOffer(CKVEvent* event)
{
    // Each open offer keeps IsValid true, so HandleEvent does not dissolve an alliance whose only
    // member is still waiting for an answer.
    if (CAlliance* ally = FindAlliance(event->GetId(18)))
        ++ally->open_offers;
    return 3;
}

int32_t CCountry::OnAllianceSubOffer(CKVEvent* event)
{
    // Takes back one offer counted by OnAllianceAddOffer or by the 1 set at creation. At zero, an
    // ordinary alliance must have two members to stay valid.
    if (CAlliance* ally = FindAlliance(event->GetId(18)))
        --ally->open_offers;
    return 3;
}

int32_t CCountry::OnCreateAlliance(CKVEvent* event)
{
    const CObjectId allianceId = event->GetId(18);
    // A null or taken id would share a registry slot with another object.
    if (!IsFreeObjectId(allianceId)) {
        LogDebug("Create alliance under a null or taken id: ignored\n");
        return 3;
    }
    // The id comes with the event, so the object gets the same one wherever the event is handled.
    auto* ally = new CAlliance(allianceId);
    ally->war_side = 0;
    ally->defensive = event->GetU8(36);
    ally->exception = event->GetU32(38);
    GlobalData.alliances.AddTail(ally);
    AddAllianceMember(allianceId, GetIndex(), 0);
    // The founder is alone at first, which is too few for IsValid. Counting the founding offer as
    // open carries the alliance until that offer is answered.
    ally->open_offers = 1;
    UpdateAllRelationFlags();
    return 3;
}
