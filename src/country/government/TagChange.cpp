// A country takes over another TAG: the object stays, its id changes, and everything that names
// the old id and belongs to the country follows it. The old TAG's leaders, teams and ministers go
// back to the game data; the new TAG's are taken up. Runs alike on every machine.
#include <vector>

#include "combat/Combat.h"
#include "combat/CombatServer.h"
#include "core/Log.h"
#include "country/diplomacy/Alliance.h"
#include "country/Country.h"
#include "country/CountryPictures.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/government/Decisions.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/war/Peace.h"
#include "country/diplomacy/Relations.h"
#include "country/war/RevoltDefinition.h"
#include "country/government/TagChange.h"
#include "country/diplomacy/Treaty.h"
#include "country/war/War.h"
#include "database/GlobalData.h"
#include "database/Minister.h"
#include "database/TechTeam.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "graphics/Visual.h"
#include "map/Convoy.h"
#include "map/Province.h"
#include "map/ProvinceGraph.h"
#include "map/ProvinceOwners.h"
#include "net/DirectPlaySession.h"
#include "scenario/GameSession.h"
#include "scenario/ScenarioInfo.h"
#include "units/Division.h"
#include "units/DivisionModel.h"
#include "units/Leader.h"
#include "units/Unit.h"

namespace {

constexpr int32_t kTagFlagFrames = 25;
// The battle-result events carry a u16 count of country ids at 28, the ids from 30.
constexpr int kTagBattleCountOffset = 28;
constexpr int kTagBattleIdsOffset = 30;

// One event type and where its payload holds country ids as u32 values. count says how many of the
// three offsets are in use and must not exceed three, because RetargetPendingEvent walks offsets
// by count alone.
struct RetargetRow {
    uint16_t type;
    uint8_t count;
    uint8_t offsets[3];
};

// GetRetargetOffsets stops at the first row with a matching type, so a type has to stand in one
// row with all its offsets. A second row for it would not be reached.
const RetargetRow kRetargetRows[] = {
#include "country/government/RetargetTable.inc"
};

// The two global country addresses the pending-event walk reads; it takes a plain function.
CObjectId gTagOldAddress;
CObjectId gTagNewAddress;

// Copies the live pointers out of a linked list, so a loop can remove entries, move them to other
// lists or delete them without losing its place. Nodes marked removed are still linked and are
// skipped, as are null values. Only the pointers are copied: an object deleted by an earlier turn
// of the loop would still be in the vector.
template <typename T>
std::vector<T> TagSnapshot(const CLinkedList<T>& list)
{
    std::vector<T> out;
    for (const CLinkedListNode<T>* n = list.head; n; n = n->next)
        if (!n->removed && n->value)
            out.push_back(n->value);
    return out;
}

// Takes out every entry for the leader, since one Remove call may leave a duplicate. With two
// entries the third call finds nothing and ends the loop.
void TagRemoveAll(CLinkedList<CLeader*>& list, CLeader* leader)
{
    while (list.Remove(leader)) {
    }
}

// --- The three leader procedures ---

void TagLeaderLeavesUnit(CLeader* leader)
{
    // The unit is read before SetUnit(nullptr), because its battles and its own leader pointer
    // still have to be dealt with. The battles are told first, while leader and unit still point
    // at each other.
    CUnit* unit = leader->unit;
    if (unit)
        for (Combat* battle : TagSnapshot(unit->combats))
            battle->OnLeaderLeaves(leader);
    leader->SetUnit(nullptr);
    // The unit may already have another leader, and that one must stay.
    if (unit && unit->leader == leader)
        unit->leader = nullptr;
}

// Hands a leader to the game data's dormant pool, without country or unit, and perhaps retired. It
// does not touch the leader lists of any country: the caller takes him out of those, or empties
// the list.
void TagLeaderBecomesDormant(CLeader* leader)
{
    GlobalData.AddDormantLeader(leader);
    leader->SetCountry(nullptr);
    // Its battles hear of it too: a side must not keep a commander who has left.
    TagLeaderLeavesUnit(leader);
    const int32_t year = Today().year;
    // A rank outside 0 to 3 is read as 3, which keeps the index inside rank_year.
    const int32_t rank = leader->rank >= 0 && leader->rank < 4 ? leader->rank : 3;
    const bool young = leader->experience <= LeaderSkillThreshold(leader->skill);
    // True before his start year, and also once the year noted for his rank has come. In 1940 a
    // leader with startyear 1936 and a rank year of 1940 is out of time; with a rank year of 1941
    // he is not.
    const bool outOfTime = leader->startyear > year || !(leader->rank_year[rank] > year);
    // The mask covers bits 18 to 31. One trait in that range is enough to keep him from being
    // retired here.
    const bool noLateTraits = (leader->traits & 0xFFFC0000u) == 0;
    if (young && outOfTime && noLateTraits)
        leader->retired = 1;
}

// Returns a leader to the country named by his tagCountryId, or to the dormant pool when that id
// is not positive or has no country. It removes him from no list, so callers take him out of his
// present one first where that matters. On the way to a living country he also keeps his unit,
// which is why callers follow up with TagLeaderLeavesUnit.
void TagLeaderGoesHome(CLeader* leader)
{
    CCountry* home = leader->tagCountryId > 0 ? GetCountry(uint32_t(leader->tagCountryId)) : nullptr;
    if (!home) {
        TagLeaderBecomesDormant(leader);
        return;
    }
    if (!home->leaders.Contains(leader))
        home->leaders.AddTail(leader);
    leader->SetCountry(home);
    leader->countryId = leader->tagCountryId;
}

void TagJoinList(CCountry* country, CLeader* leader)
{
    if (!country->leaders.Contains(leader))
        country->leaders.AddTail(leader);
    leader->SetCountry(country);
}

// --- Divisions, units and their events ---

void TagMoveDivision(CDivision* d, CCountry* receiver)
{
    // Both values are read before the model can change and written back afterwards, so the
    // division arrives with the strength and organisation it had, whatever SetModel does to them.
    const float strength = d->strength;
    const float organisation = d->organisation;
    d->owner = receiver;
    // The division takes the receiver's own record for the same type and model number. It keeps
    // its present model when keep_model is set, when the type is out of range, or when the
    // receiver has no such record.
    if (!d->keep_model && d->type >= 0 && d->type < int32_t(kNoDivisionType))
        if (const CDivisionModel* record =
                receiver->GetDivisionModelRecord(uint32_t(d->type), static_cast<int16_t>(d->model)))
            d->SetModel(record, kNoDivisionType, 0, false, false);
    d->SetStrength(strength);
    d->SetOrganisation(organisation);
    d->redeploy_id = kNullId;
    d->redeploy_leader = kNullId;
    d->redeploy_target = 0;
    d->SetRedeployUnitName("");
    receiver->division_pool.AddTail(d);
}

// Handled here and now, inside the change, on this machine alone.
void TagRouteHere(CKVEvent* event)
{
    event->network = 0;
    event->local = 1;
    RouteEventNow(event);
}

// Hands a unit over through the ordinary allegiance event, addressed to the country that gets it.
// The event is routed at once, so the change is made before the caller's next step, and callers
// loop over a snapshot of the unit list.
void TagSwitchAllegiance(CUnit* unit, CCountry* to)
{
    auto* event = new CKVEvent32(_CKVEVT_SWITCH_ALLEGIANCE_, *to->GetObjectId());
    event->SetId(14, unit->GetId());
    event->SetU8(20, 1);
    event->SetU8(21, 1);
    event->SetU32(22, 0);
    event->SetId(26, kNullId);
    TagRouteHere(event);
}

// Sorts one country's pool by the id each division carries. From another country's pool the
// divisions of the old id come to self; from self's own pool the divisions of other countries go
// back to them. The id itself is left alone, so a division that has moved is not moved again when
// its new holder's slot comes up, and the order of slots does not matter.
void TagDivisionPass(CCountry* self, CCountry* c, uint32_t oldId)
{
    for (CDivision* d : TagSnapshot(c->division_pool)) {
        if (c != self) {
            if (d->country_id != oldId)
                continue;
            c->division_pool.Remove(d);
            TagMoveDivision(d, self);
            continue;
        }
        // Id 0 and the old id both stay. The old id is renamed only near the end of OnChangeTag,
        // because the passes still compare against it.
        if (d->country_id == 0 || d->country_id == oldId)
            continue;
        self->division_pool.Remove(d);
        if (CCountry* home = GetCountry(d->country_id))
            TagMoveDivision(d, home);
        else
            delete d;  // its country is gone: nobody can take it
    }
}

// The same two directions for units, judged by controllerId. Units that others own but the old id
// controls come to self; self's units controlled by another existing country go to that
// controller. The rest stay with self, out of battle and without a leader.
void TagUnitPass(CCountry* self, CCountry* c, uint32_t oldId)
{
    if (c != self) {
        for (CUnit* unit : TagSnapshot(c->units)) {
            if (unit->GetOwner() != c || unit->controllerId != oldId)
                continue;
            // The unit leaves its battles while it still has its old owner, so that no battle
            // holds it on a side it has left.
            CCombatServer::RemoveFromAllBattles(unit);
            if (CLeader* leader = unit->leader) {
                // He is cleared from all three lists he could stand in before TagLeaderGoesHome
                // adds him to one, so he does not end up listed under two countries.
                TagRemoveAll(self->leaders, leader);
                TagRemoveAll(c->leaders, leader);
                if (CCountry* serves = leader->GetCountry())
                    TagRemoveAll(serves->leaders, leader);
                TagLeaderGoesHome(leader);
                TagLeaderLeavesUnit(leader);
            }
            TagSwitchAllegiance(unit, self);
        }
        return;
    }
    for (CUnit* unit : TagSnapshot(self->units)) {
        // This is done for all of self's units, including those that stay.
        CCombatServer::RemoveFromAllBattles(unit);
        CCountry* controller = unit->controllerId != kNoCountryId && unit->controllerId != oldId
                                   ? GetCountry(unit->controllerId)
                                   : nullptr;
        if (controller && controller != self) {
            CLeader* leader = unit->leader;
            // A leader of the old TAG does not go along with the unit: he joins self's list, from
            // which step 3 makes him dormant. A leader of another TAG is left on the unit at this
            // point.
            if (leader && leader->tagCountryId == int32_t(oldId)) {
                TagRemoveAll(controller->leaders, leader);
                if (CCountry* serves = leader->GetCountry())
                    TagRemoveAll(serves->leaders, leader);
                TagJoinList(self, leader);
                TagLeaderLeavesUnit(leader);
            }
            TagSwitchAllegiance(unit, controller);
            continue;
        }
        // The kind is looked up under the old id, which holds until step 7 swaps the two entries.
        if (CountryControllerKind[oldId] != kControllerComputer)
            self->EmptyHookA(unit);
        if (CLeader* leader = unit->leader) {
            TagLeaderGoesHome(leader);
            TagLeaderLeavesUnit(leader);
        }
    }
}

// Sorts one country's leader list by tagCountryId: leaders of the old TAG are gathered into self's
// list from everywhere, and foreign leaders in self's list go home. The gathered ones are sent to
// the dormant pool together in step 3.
void TagLeaderPass(CCountry* self, CCountry* c, uint32_t oldId)
{
    for (CLeader* leader : TagSnapshot(c->leaders)) {
        if (c != self) {
            if (leader->tagCountryId != int32_t(oldId))
                continue;
            TagJoinList(self, leader);
            TagRemoveAll(c->leaders, leader);
            continue;
        }
        if (leader->tagCountryId == int32_t(oldId))
            continue;
        // Out of this list before going home, so that a home of this id cannot keep it here.
        TagRemoveAll(self->leaders, leader);
        TagLeaderGoesHome(leader);
        if (leader->unit)
            TagLeaderLeavesUnit(leader);
    }
}

// --- Game data lists ---

void TagReplaceMember(CLinkedList<uint32_t>& members, uint32_t oldId, uint32_t newId)
{
    if (members.IsEmpty())
        return;
    if (members.head->value == oldId && !members.head->removed) {
        members.InsertBefore(newId, members.head);
        members.Remove(oldId);
    } else if (members.Contains(oldId)) {
        members.AddTail(newId);
        members.Remove(oldId);
    }
}

void TagReplaceInGameData(uint32_t oldId, uint32_t newId)
{
    for (CLinkedListNode<CTreaty*>* n = GlobalData.treaties.head; n; n = n->next) {
        if (n->removed || !n->value)
            continue;
        for (uint32_t& c : n->value->countries)
            if (c == oldId)
                c = newId;
    }
    for (CLinkedListNode<CAlliance*>* n = GlobalData.alliances.head; n; n = n->next) {
        if (n->removed || !n->value || n->value->members.IsEmpty())
            continue;
        TagReplaceMember(n->value->members, oldId, newId);
        if (n->value->exception == oldId)
            n->value->exception = newId;
    }
    for (CLinkedListNode<CPeace*>* n = GlobalData.peaceOffers.head; n; n = n->next) {
        if (n->removed || !n->value)
            continue;
        if (n->value->from == oldId)
            n->value->from = newId;
        if (n->value->to == oldId)
            n->value->to = newId;
    }
    for (CLinkedListNode<CWar*>* n = GlobalData.wars.head; n; n = n->next) {
        CWar* war = n->removed ? nullptr : n->value;
        if (!war)
            continue;
        for (CAlliance* side : {war->attackers, war->defenders})
            if (side)
                TagReplaceMember(side->members, oldId, newId);
        // These calls take the new id first and the old id second, the reverse of the helpers in
        // this file. Both are plain integers, so the compiler would not notice a swap.
        war->attacker_scores.ReplaceCountry(newId, oldId);
        war->defender_scores.ReplaceCountry(newId, oldId);
    }
}

// In every other country's diplomacy, moves the record about the old id onto the slot of the new
// id and leaves a blank record behind. Self is skipped, since these are the others' views of it.
void TagReplaceRelations(const CCountry* self, uint32_t oldId, uint32_t newId)
{
    // Records move to the new id, flags and all.
    NoteRelationFlagsWritten();
    for (CCountry* c : CountryTable) {
        if (!c || c == self || !c->diplomacy)
            continue;
        CDiplomacy* d = c->diplomacy;
        CRelation* toOld = d->GetRelation(oldId);
        CRelation* toNew = d->GetRelation(newId);
        if (!toOld || !toNew)
            continue;
        *toNew = *toOld;
        // The whole record was copied, so the id it speaks of still has to be set to the slot it
        // now sits in.
        toNew->other_country = newId;
        toNew->owner = c->GetIndex();
        if (d->puppet_master == oldId)
            d->puppet_master = newId;
        // The old slot is overwritten only after its content was copied. Without the reset, the
        // others would keep relations with an id that no longer has a country.
        CRelation fresh;
        fresh.owner = c->GetIndex();
        fresh.Reset(oldId);
        *toOld = fresh;
    }
}

void TagReplaceInCombats(uint32_t oldId, uint32_t newId)
{
    if (!ProvinceArray)
        return;
    for (int32_t id = 1; id < ProvinceCount; ++id) {
        CProvince* p = GetProvince(uint32_t(id));
        if (!p || !p->combats)
            continue;
        for (Combat* battle : TagSnapshot(*p->combats))
            battle->ReplaceParticipant(oldId, newId);
    }
}

void TagReplaceInScenario(uint32_t oldId, uint32_t newId)
{
    ScenarioInfo* info = GlobalData.scenario;
    if (!info)
        return;
    // All copies of the old id are removed first. The new id is then added at the tail, even if
    // the old one was not in the list.
    while (info->selectable.Remove(oldId)) {
    }
    info->selectable.AddTail(newId);
    if (info->HasNation(oldId)) {
        // New id first here too.
        info->ReplaceNation(newId, oldId);
        return;
    }
    for (int32_t i = 0; i < kShownNationCount; ++i)
        if (info->nationOrder[i] == oldId)
            info->nationOrder[i] = newId;
}

// --- Tech teams and ministers ---

void TagCancelTeamWork(CCountry* holder, CTechTeam* team)
{
    if (team->project) {
        auto* cancel = new CKVEvent24(_CKVEVT_CANCEL_PROJECT_, *holder->GetObjectId());
        cancel->SetId(14, team->project->GetId());
        cancel->SetU32(20, 0);
        TagRouteHere(cancel);
    }
    for (int32_t slot = 0; slot < kResearchSlotCount; ++slot)
        if (holder->research_slots[slot] == team->GetId())
            holder->SetResearchSlot(slot, kNullId);
}

// Empties the country's team list. A team that the game data also lists stays alive there; any
// other was held by this country alone and is deleted.
void TagReleaseOwnTeams(CCountry* self)
{
    for (CTechTeam* team : TagSnapshot(self->tech_teams)) {
        TagCancelTeamWork(self, team);
        self->tech_teams.Remove(team);
        if (!GlobalData.techTeams.Contains(team))
            delete team;
    }
}

// Calls back the teams whose origin is the new id from the countries that hold them and puts them
// in the game data, without listing one twice. TagTakeUpGameData assigns them from there, so this
// has to run before it.
void TagReclaimTeams(const CCountry* self, uint32_t newId)
{
    for (CCountry* c : CountryTable) {
        if (!c || c == self)
            continue;
        for (CTechTeam* team : TagSnapshot(c->tech_teams)) {
            if (team->origin != int32_t(newId))
                continue;
            TagCancelTeamWork(c, team);
            c->tech_teams.Remove(team);
            team->country = int32_t(newId);
            if (!GlobalData.techTeams.Contains(team))
                GlobalData.techTeams.AddTail(team);
        }
    }
}

// Fills the country with the new TAG's teams, leaders and ministers. Teams and ministers are first
// sought in what is already loaded, and are loaded and handed out again only when that yields
// nothing. The country must already have its new id, as the minister events go to its current
// address.
void TagTakeUpGameData(CCountry* self, uint32_t newId)
{
    GlobalData.AssignTechTeamsOfCountry(newId);
    if (self->tech_teams.IsEmpty()) {
        LoadTechTeamsForCountry(newId);
        GlobalData.AssignTechTeamsOfCountry(newId);
    }
    LoadCountryLeaders(newId);
    GlobalData.DistributeLeadersOfCountry(newId);
    CLinkedList<CMinister*> found;
    GlobalData.DistributeMinisters(newId, found);
    if (found.IsEmpty()) {
        LoadMinistersOfCountry(newId);
        GlobalData.DistributeMinisters(newId, found);
    }
    for (CMinister* minister : TagSnapshot(found)) {
        auto* add = new CKVEvent26B(_CKVEVT_ADD_MINISTER_, *self->GetObjectId(), minister->position,
                                    minister->GetId(), 0);
        TagRouteHere(add);
    }
}

// Adds positive ids not yet in the list, so overlapping sources leave no duplicates: 1, 2 followed
// by 2, 3 gives 1, 2, 3. Zero and negative values are dropped before the cast to unsigned.
void TagAddMissing(CLinkedList<uint32_t>& into, const CLinkedList<int32_t>& from)
{
    for (const CLinkedListNode<int32_t>* n = from.head; n; n = n->next)
        if (!n->removed && n->value > 0 && !into.Contains(uint32_t(n->value)))
            into.AddTail(uint32_t(n->value));
}

}  // namespace

// --- Pending events ---

void SetTagChangeAddresses(const CObjectId& oldAddress, const CObjectId& newAddress)
{
    gTagOldAddress = oldAddress;
    gTagNewAddress = newAddress;
}

int32_t GetRetargetRowCount() { return int32_t(sizeof kRetargetRows / sizeof kRetargetRows[0]); }

// Returns a pointer into the constant table, which the caller must not free. For a type without a
// row, count is set to 0 and the result is null.
const uint8_t* GetRetargetOffsets(uint16_t type, int32_t& count)
{
    for (const RetargetRow& row : kRetargetRows)
        if (row.type == type) {
            count = row.count;
            return row.offsets;
        }
    count = 0;
    return nullptr;
}

void RetargetPendingEvent(CKVEvent* event)
{
    if (!event)
        return;
    // The receiver is compared as a full address, kind and id, while the payload fields below hold
    // bare country ids.
    if (event->GetReceiver() == gTagOldAddress)
        event->SetReceiver(gTagNewAddress);
    const uint32_t oldId = gTagOldAddress.id;
    const uint32_t newId = gTagNewAddress.id;
    const uint16_t type = event->GetType();
    // This relies on the battle-result types having consecutive values: a type numbered between
    // the two ends is read with the same layout. These events return early and do not use the
    // table.
    if (type >= _CKVEVT_PROVBATTLEWON_ && type <= _CKVEVT_PROVSIEGELOST_) {
        // The count comes with the event: only the ids its block holds are read.
        const int32_t room = (int32_t(event->blockSize) - kTagBattleIdsOffset) / 4;
        int32_t count = event->GetU16(kTagBattleCountOffset);
        // A block of 42 bytes has room for (42 - 30) / 4 = 3 ids, so a count of 5 is cut to 3. A
        // block shorter than 30 bytes gives 0.
        if (count > room)
            count = room < 0 ? 0 : room;
        for (int32_t i = 0; i < count; ++i)
            if (event->GetU32(kTagBattleIdsOffset + 4 * i) == oldId)
                event->SetU32(kTagBattleIdsOffset + 4 * i, newId);
        return;
    }
    int32_t count = 0;
    const uint8_t* offsets = GetRetargetOffsets(type, count);
    for (int32_t i = 0; offsets && i < count; ++i)
        if (event->GetU32(offsets[i]) == oldId)
            event->SetU32(offsets[i], newId);
}

// --- The handler ---

int32_t CCountry::OnChangeTag(CKVEvent* event)
{
    if (!event)
        return 3;
    // Kept for the whole function, because GetIndex answers with the new id once step 6 has called
    // SetId.
    const uint32_t oldId = GetIndex();
    const uint32_t newId = event->GetU32(14);
    const uint8_t takeProvinces = event->GetU8(18);
    // A taken id would be overwritten in the table and its object orphaned.
    if (newId == oldId || newId >= uint32_t(kCountryTableSize) || !IsRealCountryId(newId) || CountryTable[newId] ||
        oldId >= uint32_t(kCountryTableSize) || CountryTable[oldId] != this) {
        LogDebug("\tERROR : Tag change of %s to id %u refused!\n", tag, newId);
        // The same value as after a completed change, so a caller cannot tell a refusal from the
        // result.
        return 3;
    }

    // What the change itself queues runs at step 5; what already waits (on a client, the host's
    // next hours) must not run while the country is half changed.
    CLinkedListNode<CKVEvent*>* const queuedBefore = Scheduler.QueueMark();

    // 1. Decisions, while the country still has its old id.
    RebuildDecisionsList(this, newId);

    // 2. Pools, units and leaders of every country.
    for (int32_t slot = 0; slot < kCountryTableSize; ++slot) {
        // The table still leads from the old id to this object during the passes, so leaders of
        // the old TAG who are sent home land in this country's list, where step 3 finds them. The
        // country's own slot is visited too and takes the other branch of each pass.
        CCountry* c = CountryTable[slot];
        if (!c)
            continue;
        TagDivisionPass(this, c, oldId);
        TagUnitPass(this, c, oldId);
        TagLeaderPass(this, c, oldId);
    }

    // 3, 4. The old TAG's leaders go back to the game data.
    for (CUnit* unit : TagSnapshot(units))
        if (CLeader* leader = unit->leader) {
            TagLeaderGoesHome(leader);
            TagLeaderLeavesUnit(leader);
        }
    if (leader_table) {
        // The table owned them: the game data's pool keeps them from now on.
        for (CLeader* leader : TagSnapshot(*leader_table))
            GlobalData.AddDormantLeader(leader);
        leader_table->RemoveAll();
    }
    for (CLeader* leader : TagSnapshot(leaders))
        TagLeaderBecomesDormant(leader);
    // TagLeaderBecomesDormant leaves country lists alone, so without this the list would keep
    // leaders who no longer belong here.
    leaders.RemoveAll();

    // 5.
    Scheduler.RunQueuedAfter(queuedBefore);

    // 6. Identity.
    CountryTable[newId] = this;
    // From here the old id leads to no country. Whatever had to find this object by its old id was
    // done in the steps above.
    CountryTable[oldId] = nullptr;
    ++ProvinceOwnersEpoch;
    ++LeaderInputsWorld;
    SetId(CObjectId(kKindCountry, newId));
    flag_ext[0] = 0;
    LoadCounterImages(GetCountryTag(newId));
    SetName(GetCountryName(int32_t(newId)));
    LoadShieldImage(newId);
    if (IsLocalHuman())
        RefreshInterfaceHook();
    // The owner is the same object as before, but it now carries the new id.
    for (CUnit* unit : TagSnapshot(units))
        unit->SetOwner(this);
    if (IsLocalHuman() && flag_visual) {
        flag_visual->SetImageByName(GetCountryFlagFile(newId));
        flag_visual->SetFrameCount(kTagFlagFrames);
    }

    // 7.
    const int32_t kind = CountryControllerKind[oldId];
    // A swap, not a copy: the old id takes over the kind the new id had, so the empty slot is not
    // left with this country's controller.
    CountryControllerKind[oldId] = CountryControllerKind[newId];
    CountryControllerKind[newId] = kind;

    // 8 to 12.
    TagReplaceInGameData(oldId, newId);
    TagReplaceRelations(this, oldId, newId);
    TagReplaceInCombats(oldId, newId);
    if (DirectPlaySession)
        for (CPlayerSlot& player : DirectPlaySession->players)
            if (player.country == int32_t(oldId))
                player.country = int32_t(newId);
    TagReplaceInScenario(oldId, newId);

    // 13. The events are renamed before the cleaning: it drops execute events of an id that has no
    // country, which the old id now is.
    SetTagChangeAddresses(CObjectId(kKindCountry, oldId), CObjectId(kKindCountry, newId));
    Scheduler.ForEach(RetargetPendingEvent);
    Scheduler.Clean();

    // 14. Government reset.
    dissent = 0.0f;
    // The records are deleted while the list still points at them, so nothing may read the list
    // before RemoveAll. All of this comes before TagTakeUpGameData, which adds the new TAG's
    // ministers.
    for (CMinisterRecord* record : TagSnapshot(minister_pool))
        delete record;
    minister_pool.RemoveAll();
    for (CLinkedList<CMinisterRecord*>& shadow : shadow_ministers) {
        for (CMinisterRecord* record : TagSnapshot(shadow))
            delete record;
        shadow.RemoveAll();
    }
    for (CObjectId& post : ministers)
        post = kNullId;

    // 15 to 18.
    TagReleaseOwnTeams(this);
    // The order matters: the old teams are released first, the new TAG's teams are then called
    // back to the game data, and only then are they assigned. Releasing after assigning would
    // throw the new teams out again.
    TagReclaimTeams(this, newId);
    TagTakeUpGameData(this, newId);
    // The minister events above were handled on the spot, so the new ministers have already been
    // added when the cabinet is reviewed.
    ReviewCabinet(0.0f);
    ChooseAIFile();

    // 19.
    if (takeProvinces) {
        // The index is in range because newId was checked against the table size at the top.
        const CRevoltDefinition& definition = RevoltDefinitions[newId];
        core_provinces.RemoveAll();
        claimed_provinces.RemoveAll();
        TagAddMissing(core_provinces, definition.minimum);
        TagAddMissing(core_provinces, definition.extra);
        TagAddMissing(claimed_provinces, definition.claims);
        regular_id = definition.regular_id;
        gov_type = definition.intrinsic_gov;
    }

    // 20, 21.
    RecomputeGraphConnectivity();
    UpdateAllRelationFlags();
    for (CConvoy* convoy : TagSnapshot(convoys)) {
        convoy->country = this;
        if (convoy->from_country == oldId)
            convoy->from_country = newId;
        if (convoy->to_country == oldId)
            convoy->to_country = newId;
    }

    // 22 to 25.
    if (IsHost())
        ScheduleCountryEvents(this);
    // Step 2 left only divisions with id 0 or the old id in this pool. Those with 0 keep it.
    for (CDivision* d : TagSnapshot(division_pool))
        if (d->country_id == oldId)
            d->country_id = newId;
    spies[newId] = spies[oldId];
    spies[oldId] = 0;
    LoadModelPictures();
    // Step 6 set this only for the local human's country; here it is done for any country that has
    // a flag visual.
    if (flag_visual) {
        flag_visual->SetImageByName(GetCountryFlagFile(newId));
        flag_visual->SetFrameCount(kTagFlagFrames);
    }
    return 3;
}
