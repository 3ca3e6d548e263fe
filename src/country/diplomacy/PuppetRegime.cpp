// The puppet regime action: the master takes its lands from the puppet, binds it into its alliance,
// wipes its foreign ties and ends its wars. Every machine runs it for the same event.
#include <vector>

#include "combat/DiplomacyServer.h"
#include "core/Format.h"
#include "core/Log.h"
#include "country/diplomacy/Alliance.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/diplomacy/Relations.h"
#include "database/DomesticPolicy.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/GameMessages.h"
#include "engine/commands/CountryCommands.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "country/LocalPlayer.h"
#include "map/Province.h"
#include "map/ProvinceGraph.h"
#include "map/WorldMap.h"
#include "scenario/GameSession.h"

namespace {

// Byte offsets into the event: the id that must name an existing country, and the parameter that
// decides whether the master gains belligerence.
constexpr int kPuppetTargetOffset = 26;
constexpr int kPuppetParamOffset = 30;
// The same number under which CanPerformDiploAction tests CanPuppet; the events for the puppet's
// own puppets carry it again.
constexpr uint32_t kPuppetAction = 16;
constexpr uint32_t kCancelPactAction = 20;
constexpr int32_t kPuppetDiplomaticMapMode = 3;
constexpr float kPuppetBelligerence = 2.5f;
constexpr int32_t kFavoredValue = 100;

// Copies the ids so that callers can change owners or members in a loop without walking a list
// that shifts under them. Nodes marked as removed are left out.
std::vector<uint32_t> PuppetSnapshot(const CLinkedList<uint32_t>& list)
{
    std::vector<uint32_t> out;
    for (const CLinkedListNode<uint32_t>* n = list.head; n; n = n->next)
        if (!n->removed)
            out.push_back(n->value);
    return out;
}

/** Every entry of the id, not just the first: a list read from a file may repeat one. */
void PuppetDropId(CLinkedList<uint32_t>& list, uint32_t id)
{
    for (CLinkedListNode<uint32_t>* n = list.head; n;) {
        // The next node is read first, because the current one may be gone after RemoveNode.
        CLinkedListNode<uint32_t>* next = n->next;
        if (!n->removed && n->value == id)
            list.RemoveNode(n);
        n = next;
    }
}

void PuppetDropRecords(CEntryList<CountryListEntry>& list, uint32_t id)
{
    for (CLinkedListNode<CountryListEntry*>* n = list.head; n;) {
        CLinkedListNode<CountryListEntry*>* next = n->next;
        if (!n->removed && n->value && n->value->country == id) {
            // The record is freed here and the pointer cleared before the node goes, so the node
            // is not left pointing at freed memory.
            delete n->value;
            n->value = nullptr;
            list.RemoveNode(n);
        }
        n = next;
    }
}

/** Embargoes and hostility records between the two go, both ways. */
void PuppetReconcile(CCountry* a, CCountry* b)
{
    const uint32_t aId = a->GetIndex();
    const uint32_t bId = b->GetIndex();
    // Each side's trade and technology embargo lists lose the other's id, without the messages
    // that the embargo event would post.
    PuppetDropId(a->ai_prefs.trade.embargo, bId);
    PuppetDropId(a->ai_prefs.tech_sharing.embargo, bId);
    PuppetDropId(b->ai_prefs.trade.embargo, aId);
    PuppetDropId(b->ai_prefs.tech_sharing.embargo, aId);
    PuppetDropRecords(a->ai_prefs.resistance, bId);
    PuppetDropRecords(b->ai_prefs.resistance, aId);
}

void PuppetReportBadMember(const CCountry* puppet, const CCountry* master)
{
    char line[512];
    // The dialog depends on the switch, while the log line and the error count below happen every
    // time.
    if (ErrorDialogSwitch) {
        FormatText(line, sizeof line, "Invalid country TAG in %s's new master's (%s) alliance (Check scenario file)!",
                   puppet->GetName(), master->GetName());
        CriticalError("%s", line);
    }
    FormatText(line, sizeof line, "\tERROR : Invalid country TAG in %s's master's (%s) new alliance (Check scenario file)!\n",
               puppet->GetName(), master->GetName());
    LogDebug("%s", line);
    ++ExternalErrorCount;
}

void PuppetProvinceUpkeep(const CCountry* country)
{
    // Works on a snapshot of the controlled provinces, including those owned by others, and skips
    // ids that are not valid provinces.
    for (uint32_t id : PuppetSnapshot(country->controlled_provinces))
        if (IsValidProvinceId(static_cast<int32_t>(id))) {
            GetProvince(id)->RecomputeSupplyEntry();
            GetProvince(id)->UpdateUnrest();
        }
}

CObjectId PuppetCapitalTarget(const CCountry* country)
{
    return CObjectId(kKindProvince, static_cast<uint32_t>(country->GetCapitalId()));
}

}  // namespace

// `this` is the puppet and `sender` the master. The order matters: lands first, then alliance,
// ties and wars, and only then the refresh of relation flags, supply and map, which should see the
// final state.
void CCountry::ExecutePuppetRegime(CKVEvent* event, CCountry* sender)
{
    CCountry* R = this;
    CCountry* S = sender;
    // Everything is checked before the first change, so a refused event leaves both countries
    // untouched.
    if (!event || !S || !GetCountry(event->GetU32(kPuppetTargetOffset)) || !R->diplomacy || !S->diplomacy)
        return;
    const uint32_t rId = R->GetIndex();
    const uint32_t sId = S->GetIndex();
    // Both index the per-country tables below.
    if (rId >= static_cast<uint32_t>(kCountryTableSize) || sId >= static_cast<uint32_t>(kCountryTableSize))
        return;
    if (rId == sId) {
        // A country cannot be its own master: the lands and ties would loop onto themselves.
        LogDebug("Puppet regime of %s by itself: ignored\n", R->GetName());
        return;
    }

    // The master's cores and claims, but never the puppet's seat of government.
    const int32_t effectiveCapital = R->GetEffectiveCapitalId();
    for (const CLinkedList<uint32_t>* list : {&S->core_provinces, &S->claimed_provinces})
        for (uint32_t id : PuppetSnapshot(*list)) {
            if (!IsValidProvinceId(static_cast<int32_t>(id)) || static_cast<int32_t>(id) == R->capital ||
                static_cast<int32_t>(id) == effectiveCapital)
                continue;
            CProvince* province = GetProvince(id);
            // Only land the puppet owns passes over; the master's claims on third countries are
            // not touched.
            if (province->owner == R)
                province->SetOwner(S, 0);
        }

    // Remembered because the alliance pointer is replaced below, while the later loop still has to
    // find the puppet's own puppets in the old alliance.
    CAlliance* oldAlliance = R->alliance;
    if (oldAlliance)
        oldAlliance->members.Remove(rId);

    // A master with an alliance brings the puppet into it, after the puppet has been taken out of
    // its old one. Otherwise the puppet ends up without an alliance.
    if (S->alliance) {
        if (R->alliance) {
            RemoveAllianceMember(R->alliance->GetId(), rId);
            R->SetAlliance(nullptr);
        }
        AddAllianceMember(S->alliance->GetId(), rId, 0);
        R->SetAlliance(S->alliance);
        // Embargoes and hostility are cleared with every existing member, not just the master. An
        // unknown member id is reported and skipped.
        for (uint32_t member : PuppetSnapshot(S->alliance->members)) {
            CCountry* c = GetCountry(member);
            if (!c) {
                PuppetReportBadMember(R, S);
                continue;
            }
            PuppetReconcile(R, c);
        }
    } else {
        R->SetAlliance(nullptr);
        // With no alliance there is only the master to make peace with in the preferences.
        PuppetReconcile(R, S);
    }

    for (CAIPrefs* prefs : {&R->ai_prefs, &S->ai_prefs}) {
        const uint32_t partner = prefs == &R->ai_prefs ? sId : rId;
        // Old entries go first, so the appends below leave exactly one record per partner in each
        // list.
        PuppetDropRecords(prefs->trade.favored, partner);
        PuppetDropRecords(prefs->tech_sharing.favored, partner);
    }
    R->ai_prefs.tech_sharing.favored.Append({sId, kFavoredValue});
    R->ai_prefs.trade.favored.Append({sId, kFavoredValue});
    S->ai_prefs.tech_sharing.favored.Append({rId, kFavoredValue});
    S->ai_prefs.trade.favored.Append({rId, kFavoredValue});

    for (uint32_t i = 0; i < static_cast<uint32_t>(kCountryTableSize); ++i) {
        // The puppet gives up its control marks and its access to all countries; the next loop
        // clears the opposite direction.
        R->military_control[i] = 0;
        R->diplomacy->relations[i].SetAccess(0);
    }
    CGameDate lapsed = Today();
    // Ten years back puts the date well in the past, for example 1940 becomes 1930, so a wait
    // based on it has long ended.
    lapsed.year = static_cast<int16_t>(lapsed.year - 10);
    for (uint32_t i = 0; i < static_cast<uint32_t>(kCountryTableSize); ++i) {
        CCountry* c = GetCountry(i);
        if (!c || !c->diplomacy)
            continue;
        CRelation* toPuppet = c->diplomacy->GetRelation(rId);
        if (!toPuppet)
            continue;
        // This also clears the master's access, which is why it is granted again only after the
        // loop.
        toPuppet->SetAccess(0);
        c->military_control[rId] = 0;
        toPuppet->date = lapsed;
        // The pact is ended through an event from the other country instead of by changing the
        // record here.
        if (c->diplomacy->HasNonAggressionPact(rId))
            QueueEvent(new CKVEvent232(_CKVEVT_DIPLOMATIC_EVENT_, c->GetId(), kCancelPactAction, 2, rId, i, 0, kNullId));
        // Countries that had the new puppet as master and still sit in its old alliance are made
        // to leave it.
        if (oldAlliance && c->diplomacy->puppet_master == rId && c->alliance == oldAlliance) {
            auto* leave = new CKVEvent30(_CKVEVT_EXEC_LEAVE_ALLIANCE_, c->GetId());
            leave->SetIdAt18(oldAlliance->GetId());
            leave->SetCountryAt24(i);
            leave->SetU8At28(0);
            RouteEventNow(leave);
        }
    }

    // Has to follow the loop above, which set this same record to 0.
    S->diplomacy->relations[rId].SetAccess(1);
    R->diplomacy->puppet_master = sId;

    // A parameter of 1 or more spares the master the penalty.
    if (event->GetI32(kPuppetParamOffset) < 1) {
        S->belligerence += kPuppetBelligerence;
        // Only matters if the value was below -2.5 before: -3 plus 2.5 gives -0.5, which becomes
        // 0.
        if (S->belligerence < 0.0f)
            S->belligerence = 0.0f;
    }

    // Sliders whose rule is not open keep the puppet's own setting, and nothing is copied if
    // either country lacks a policy.
    if (R->policy && S->policy)
        for (int32_t s = 0; s < kPolicySliderCount; ++s)
            if (PolicySliderRule[s].open)
                R->policy->SetSlider(s, static_cast<int32_t>(S->policy->sliders[s]));
    // Comes after the sliders, so the cabinet is reviewed under the new policy.
    R->ReviewCabinet(2.0f);
    // A new capital is sought only if the stored one is invalid or no longer owned by the puppet.
    if (!IsValidProvinceId(R->capital) || GetProvince(static_cast<uint32_t>(R->capital))->owner != R)
        R->EnsureCapital();

    R->ChangeRelation(sId, 400.0f);
    // The war with the master is ended separately, before the loop that ends the puppet's
    // remaining wars.
    R->LeaveWarWith(S, true, false);

    // A human-led puppet gets message 11, which points to the master's capital; otherwise message
    // 12 names both countries and points to the puppet's.
    if (R->IsHumanControlled())
        CGameMessages::PostSplit2WithIdTarget(11, S, "", S->GetName(), PuppetCapitalTarget(S));
    else
        CGameMessages::PostSplit3WithIdTarget(12, R, "", S->GetName(), R->GetName(), PuppetCapitalTarget(R));

    // The enemies keep what they hold of the puppet.
    for (uint32_t i = 0; i < static_cast<uint32_t>(kCountryTableSize); ++i) {
        CCountry* c = GetCountry(i);
        if (c && c != R && R->diplomacy->FindWarWith(i))
            R->LeaveWarWith(c, false, true);
    }

    // Every machine runs this method, so the follow-up wars and events are started by the host
    // alone; otherwise each machine would start them again.
    if (IsHost()) {
        if (GlobalData.diplomacyServer)
            GlobalData.diplomacyServer->JoinWarsOf(rId, sId, true);
        // With this constant on, the puppet's own puppets pass to the new master, each through its
        // own puppet event. The master itself is left out.
        if (GameConstants.diplomacy.on[7]) {
            std::vector<uint32_t> followers;
            for (uint32_t i = 0; i < static_cast<uint32_t>(kCountryTableSize); ++i)
                if (CCountry* c = GetCountry(i); c && c != S && c->diplomacy && c->diplomacy->puppet_master == rId)
                    followers.push_back(i);
            // Sent from a finished list, after the scan, so the events cannot affect who is found.
            for (uint32_t id : followers)
                QueueEventBroadcast(new CKVEvent232(_CKVEVT_DIPLOMATIC_EVENT_, CObjectId(kKindCountry, id),
                                                    kPuppetAction, 2, sId, id, 1, kNullId));
        }
    }

    R->RefreshInterfaceHook();
    S->RefreshInterfaceHook();
    // Placed after the alliance, master and war changes, so the flags are computed from the new
    // state.
    UpdateAllRelationFlags();

    // The whole alliance is refreshed, or just the two countries when the puppet has none.
    if (R->alliance) {
        for (uint32_t member : PuppetSnapshot(R->alliance->members))
            if (const CCountry* c = GetCountry(member))
                PuppetProvinceUpkeep(c);
    } else {
        PuppetProvinceUpkeep(R);
        PuppetProvinceUpkeep(S);
    }

    // The map is recoloured both before and after the connectivity is recomputed, but only while
    // this mode is showing.
    if (CurrentMapMode == kPuppetDiplomaticMapMode)
        RecolorMap(MapViewerId, kPuppetDiplomaticMapMode);
    RecomputeGraphConnectivity();
    if (CurrentMapMode == kPuppetDiplomaticMapMode)
        RecolorMap(MapViewerId, kPuppetDiplomaticMapMode);

    // Also refreshes the local player's interface when that country shares the master's alliance,
    // even if it is neither master nor puppet.
    if (LocalPlayerCountry() && S->alliance && S->alliance->members.Contains(LocalPlayerCountry()->GetIndex()))
        LocalPlayerCountry()->RefreshInterfaceHook();
}
