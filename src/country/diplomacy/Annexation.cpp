// One country absorbing another, in one fixed pass on every machine.
#include <vector>

#include "combat/Combat.h"
#include "combat/CombatServer.h"
#include "combat/Combat.h"
#include "core/Log.h"
#include "country/diplomacy/Alliance.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/diplomacy/Relations.h"
#include "country/diplomacy/Treaty.h"
#include "country/war/War.h"
#include "database/GlobalData.h"
#include "database/TechTeam.h"
#include "engine/AIEvents.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "map/Convoy.h"
#include "map/Province.h"
#include "map/ProvinceOwners.h"
#include "map/WorldMap.h"
#include "scenario/GameSession.h"
#include "scenario/ScenarioInfo.h"
#include "units/Development.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/Unit.h"

namespace {

// Set while AnnexCountry works on an existing country and cleared near its end, so a request
// raised by an event in between returns at once.
bool gAnnexationInProgress = false;
// The receiver whose pending events lose their address; the scheduler's walk takes a plain function.
CObjectId gAnnexedReceiver;

template <typename T>
std::vector<T> AnnexSnapshot(const CLinkedList<T>& list)
{
    // Callers delete objects and change lists as they walk, so they get a copy of the values.
    // Nodes already marked removed are left out. The copy owns nothing, and an object freed during
    // the walk would still be in it.
    std::vector<T> out;
    for (const CLinkedListNode<T>* n = list.head; n; n = n->next)
        if (!n->removed)
            out.push_back(n->value);
    return out;
}

// Every event the operation posts is handled here and now, and goes nowhere else.
void AnnexRouteLocal(CKVEvent* event)
{
    event->network = 0;
    event->local = 1;
    RouteEventNow(event);
}

// The event goes to the country that receives the unit and names the unit by id. Calls that hand
// over the annexed country's own units pass 0 for the leader flag, because the leader has been
// detached by then.
void AnnexSwitchAllegiance(CUnit* unit, CCountry* to, uint8_t leaderGoesAlong)
{
    auto* event = new CKVEvent32(_CKVEVT_SWITCH_ALLEGIANCE_, *to->GetObjectId());
    event->SetId(14, unit->GetId());
    event->SetU8(20, leaderGoesAlong);
    event->SetU8(21, 1);
    AnnexRouteLocal(event);
}

void AnnexDeleteByOwner(CUnit* unit)
{
    // The deletion is addressed to the unit's owner, so a unit without one is left as it is.
    CCountry* owner = unit->GetOwner();
    if (!owner)
        return;
    auto* event = new CKVEvent32(_CKVEVT_UNITDELETE_, *owner->GetObjectId());
    event->SetId(14, unit->GetId());
    event->SetU8(20, 1);
    event->SetU8(21, 0);
    AnnexRouteLocal(event);
}

void AnnexApplyRetirement(CLeader* leader)
{
    const int32_t year = Today().year;
    // A leader retires only when three things hold together: experience at or below the threshold
    // for the skill, a start year still ahead or a rank year already reached, and no trait bit
    // from 18 upwards. A rank outside 0 to 3 uses entry 3 of the rank years.
    const bool young = leader->experience <= LeaderSkillThreshold(leader->skill);
    const int32_t rank = leader->rank >= 0 && leader->rank < 4 ? leader->rank : 3;
    const bool outOfTime = leader->startyear > year || leader->rank_year[rank] <= year;
    const bool noLateTraits = (leader->traits & 0xFFFC0000u) == 0;
    if (young && outOfTime && noLateTraits)
        leader->retired = 1;
}

void AnnexMakeDormant(CLeader* leader)
{
    // The pool keeps the leader itself, as for a deleted country's leaders: the id list alone
    // would leave the record owned by nothing, unsaved and never freed.
    GlobalData.AddDormantLeader(leader);
    // The id list is filled beside the pool, and a leader who is already in it is not added twice.
    if (CLinkedList<CObjectId>* dormant = GlobalData.GetDormantLeaders())
        if (!dormant->Contains(leader->GetId()))
            dormant->AddTail(leader->GetId());
    leader->SetCountry(nullptr);
    leader->countryId = 0;
    // The unit's link is cleared only if it points back at this leader, since the unit may have
    // another by now.
    if (leader->unit && leader->unit->leader == leader)
        leader->unit->leader = nullptr;
    leader->SetUnit(nullptr);
    leader->dormant = 1;
    AnnexApplyRetirement(leader);
}

void AnnexSendHome(CLeader* leader)
{
    // Home is the country of the leader's tag, if it still exists; otherwise the leader goes
    // dormant. On the way home the unit link is not touched, and no list the leader came from is
    // cleaned, so the caller must do both.
    CCountry* home = leader->tagCountryId > 0 ? GetCountry(uint32_t(leader->tagCountryId)) : nullptr;
    if (home) {
        if (!home->leaders.Contains(leader))
            home->leaders.AddTail(leader);
        leader->SetCountry(home);
        return;
    }
    AnnexMakeDormant(leader);
}

// The leader no longer commands the unit, in its battles either.
void AnnexDetachLeader(CUnit* unit, CLeader* leader)
{
    // The leader is passed in separately because AnnexSendHome may already have cleared the unit's
    // own pointer, and the battles still have to be told about the right leader.
    for (Combat* battle : AnnexSnapshot(unit->combats))
        if (battle)
            battle->ClampSideCounts(leader);
    if (leader->unit == unit)
        leader->SetUnit(nullptr);
    unit->leader = nullptr;
    NoteLeaderInputs(unit);
}

void AnnexReturnDivision(CDivision* d, CLinkedList<CDivision*>& holder, CCountry* to)
{
    holder.Remove(d);
    // Strength and organisation are saved and set again after SetModel, so taking the new owner's
    // model cannot change the state of the division.
    const float strength = d->strength;
    const float organisation = d->organisation;
    d->owner = to;
    if (d->type != int32_t(kNoDivisionType))
        if (const CDivisionModel* record = GlobalData.GetDivisionModel(static_cast<uint32_t>(d->type), d->model))
            d->SetModel(record, 0, 0, false, false);
    d->SetStrength(strength);
    d->SetOrganisation(organisation);
    // A redeployment ordered under the former holder is forgotten; the division simply waits in
    // the pool of its new owner.
    d->redeploy_id = kNullId;
    d->redeploy_leader = kNullId;
    d->redeploy_target = 0;
    d->redeploy_unit_name.clear();
    to->division_pool.AddTail(d);
}

void AnnexNullReceiver(CKVEvent* event)
{
    // The scheduler passes no context, so the receiver to look for must be in gAnnexedReceiver
    // before the walk starts.
    if (event && event->GetReceiver() == gAnnexedReceiver)
        event->SetReceiver(kNullId);
}

bool AnnexSameAlliance(const CCountry* a, const CCountry* b)
{
    // Only the pointers are compared, so two countries that both have no alliance count as the
    // same.
    return a && b && a->alliance == b->alliance;
}

void AnnexRemoveTreatiesOf(uint32_t annexedId)
{
    for (CTreaty* treaty : AnnexSnapshot(GlobalData.treaties)) {
        if (!treaty)
            continue;
        const uint32_t a = treaty->GetFirstCountry();
        const uint32_t b = treaty->GetSecondCountry();
        if (a != annexedId && b != annexedId)
            continue;
        CCountry* first = GetCountry(a);
        CCountry* second = GetCountry(b);
        // The relation marks are cleared only when both countries still exist with diplomacy
        // records; the treaty itself is removed and freed in either case.
        if (first && second && first->diplomacy && second->diplomacy) {
            // Each signer keeps its own relation to the other, so the mark is cleared from both
            // ends. Type 0 clears trade and type 1 the non-aggression mark; other types have no
            // mark to clear here.
            for (auto [x, y] : {std::pair{first, b}, std::pair{second, a}}) {
                CRelation* relation = x->diplomacy->GetRelation(y);
                if (!relation)
                    continue;
                if (treaty->GetType() == 0)
                    relation->trade = 0;
                else if (treaty->GetType() == 1)
                    relation->non_aggression = 0;
            }
        }
        GlobalData.treaties.Remove(treaty);
        delete treaty;
    }
}

}  // namespace

bool CCountry::IsAnnexationInProgress() { return gAnnexationInProgress; }

void CCountry::AnnexCountry(uint32_t annexedId, bool inheritance, bool transferForces)
{
    // The phases build on each other. Foreign ties are undone first, then the units, land and
    // goods of the annexed country are given away, then treaties, alliances and wars let go of it,
    // and only at the end is the record deleted. Moving the deletion forward would leave pointers
    // to it in all of these.
    const uint32_t self = GetIndex();
    // The placeholder, a nested request, and the two no caller guards: itself, or an id outside the table.
    if (annexedId == 343 || gAnnexationInProgress)
        return;
    if (annexedId == self || annexedId >= uint32_t(kCountryTableSize)) {
        LogDebug("\tINFO : annexation of country %u by %u refused\n", annexedId, self);
        return;
    }

    // Due events run before the country is looked up, so the pointer below reflects whatever they
    // did to it.
    Scheduler.RunDue();
    if (GlobalData.scenario)
        GlobalData.scenario->selectable.Remove(annexedId);

    CCountry* annexed = GetCountry(annexedId);
    if (annexed) {
        // With tech team takeover on, the teams change sides without their projects.
        if (PlayerGameOption(7) > 0) {
            for (CTechTeam* team : AnnexSnapshot(annexed->tech_teams)) {
                if (!team)
                    continue;
                if (team->project) {
                    // The project leaves the research list before it is freed, so the list holds
                    // no dead pointer.
                    annexed->research_projects.Remove(team->project);
                    delete team->project;
                    team->project = nullptr;
                }
                team->country = int32_t(self);
                // The origin is recorded only at the first takeover: a team taken from 12 keeps
                // origin 12 when 9 later loses it to someone else.
                if (team->origin <= 0)
                    team->origin = int32_t(annexedId);
                tech_teams.AddTail(team);
                annexed->tech_teams.Remove(team);
            }
        }

        // Forces change sides when asked, or between a master and its puppet or two puppets of one master.
        const uint32_t ownMaster = MasterIdOf(this);
        // Both masters are read before the sweep below, which resets puppet_master where it names
        // the annexed country. The test for 0 matters: two independent countries both have master
        // 0 and must not pass as puppets of one master.
        const uint32_t theirMaster = MasterIdOf(annexed);
        const bool transfer = transferForces || ownMaster == annexedId || theirMaster == self ||
                              (ownMaster != 0 && ownMaster == theirMaster) || SharesMasterWith(annexedId);
        // From here on a nested call is refused, because the events routed below could otherwise
        // start another annexation halfway through.
        gAnnexationInProgress = true;

        // Every country's ties to the annexed one: lent divisions, units under its command, leaders.
        for (uint32_t cid = 0; cid < uint32_t(kCountryTableSize); ++cid) {
            CCountry* c = GetCountry(cid);
            if (!c)
                continue;
            if (c->diplomacy) {
                if (CRelation* relation = c->diplomacy->GetRelation(annexedId))
                    relation->refuse_trade = 0;
                if (c->diplomacy->puppet_master == annexedId)
                    c->diplomacy->puppet_master = 0;
            }
            for (CDivision* d : AnnexSnapshot(c->division_pool)) {
                if (!d)
                    continue;
                // A division's country_id names the country it belongs to. One lent out by the
                // annexed country comes back to its pool, and a foreign one found in that pool
                // goes home, or is deleted if its home no longer exists. Nothing lent is thereby
                // mistaken for the annexed country's own when the pool is dealt with later.
                if (c != annexed && d->country_id == annexedId) {
                    AnnexReturnDivision(d, c->division_pool, annexed);
                } else if (c == annexed && d->country_id != 0 && d->country_id != annexedId) {
                    if (CCountry* home = d->country_id < uint32_t(kCountryTableSize) ? GetCountry(d->country_id)
                                                                                      : nullptr) {
                        AnnexReturnDivision(d, c->division_pool, home);
                    } else {
                        c->division_pool.Remove(d);
                        delete d;
                    }
                }
            }
            for (CUnit* u : AnnexSnapshot(c->units)) {
                if (!u || u->deleting)
                    continue;
                CCountry* ctrl = u->GetController();
                if (ctrl == annexed && c != annexed) {
                    // A unit listed by another country but controlled by the annexed one leaves
                    // its battles and loses its leader before it is switched over.
                    CCombatServer::RemoveFromAllBattles(u);
                    if (CLeader* leader = u->leader) {
                        // All the lists that may hold the leader are cleaned before AnnexSendHome
                        // adds him to his home's list. Done afterwards, the removal could strike
                        // him from that list again.
                        annexed->leaders.Remove(leader);
                        c->leaders.Remove(leader);
                        if (leader->GetCountry())
                            leader->GetCountry()->leaders.Remove(leader);
                        AnnexSendHome(leader);
                        if (leader->unit == u)
                            leader->SetUnit(nullptr);
                        u->leader = nullptr;
                        NoteLeaderInputs(u);
                    }
                    AnnexSwitchAllegiance(u, annexed, 1);
                } else if (c == annexed) {
                    CCombatServer::RemoveFromAllBattles(u);
                    if (ctrl && ctrl != annexed) {
                        CLeader* leader = u->GetLeader();
                        // A leader of the annexed country's own tag does not go with the unit to
                        // its controller; he returns to the annexed country's list and shares its
                        // fate below. Leaders of other tags stay with the unit.
                        if (leader && leader->tagCountryId == int32_t(annexedId)) {
                            ctrl->leaders.Remove(leader);
                            if (leader->GetCountry())
                                leader->GetCountry()->leaders.Remove(leader);
                            // The default leader is part of the unit object itself, so he must
                            // never enter a country's list, where the entry would outlive the
                            // unit.
                            if (leader != &u->defaultLeader) {
                                if (!annexed->leaders.Contains(leader))
                                    annexed->leaders.AddTail(leader);
                                leader->SetCountry(annexed);
                                if (leader->unit == u)
                                    leader->SetUnit(nullptr);
                            }
                            u->leader = nullptr;
                            NoteLeaderInputs(u);
                        }
                        AnnexSwitchAllegiance(u, ctrl, 1);
                    } else {
                        if (u->GetOwner() && u->GetOwner()->GetIndex() < uint32_t(kCountryTableSize) &&
                            CountryControllerKind[u->GetOwner()->GetIndex()] != 0)
                            u->GetOwner()->OnUnitReassigned(u);
                        ReleaseUnitFromAI(u);
                        if (CLeader* leader = u->leader) {
                            // The leader is kept in a local because AnnexSendHome can clear
                            // u->leader when he goes dormant, while AnnexDetachLeader still needs
                            // him for the battles.
                            AnnexSendHome(leader);
                            AnnexDetachLeader(u, leader);
                        }
                    }
                }
            }
            for (CLeader* leader : AnnexSnapshot(c->leaders)) {
                if (!leader)
                    continue;
                // Leaders are sorted by tag. Natives serving elsewhere are gathered in the annexed
                // country, to go dormant with it further down, and foreigners in its service are
                // sent home.
                if (c != annexed && leader->tagCountryId == int32_t(annexedId)) {
                    if (!annexed->leaders.Contains(leader))
                        annexed->leaders.AddTail(leader);
                    leader->SetCountry(annexed);
                    c->leaders.Remove(leader);
                } else if (c == annexed && leader->tagCountryId != int32_t(annexedId)) {
                    annexed->leaders.Remove(leader);
                    if (leader->unit) {
                        if (leader->unit->leader == leader)
                            leader->unit->leader = nullptr;
                        leader->SetUnit(nullptr);
                    }
                    AnnexSendHome(leader);
                }
            }
        }

        // Its own units: handed over, a fleet to its first ally, the rest disbanded.
        CAlliance* theirAlliance = annexed->alliance;
        // The list is read afresh, since the sweep above has switched units in and out of it.
        for (CUnit* u : AnnexSnapshot(annexed->units)) {
            if (!u || u->deleting)
                continue;
            if (CLeader* leader = u->leader) {
                AnnexSendHome(leader);
                AnnexDetachLeader(u, leader);
            }
            if (transfer) {
                AnnexSwitchAllegiance(u, this, 0);
                continue;
            }
            // Without a transfer, a naval unit goes to the first existing alliance member other
            // than the annexed country. With members 9, 5, 12 and 9 annexed, that is 5. Land and
            // air units, and fleets without such an ally, are disbanded.
            CCountry* heir = nullptr;
            if (u->IsNavalUnit() && theirAlliance && theirAlliance->members.GetCount() > 1)
                for (uint32_t member : AnnexSnapshot(theirAlliance->members))
                    if (member != annexedId && (heir = GetCountry(member)) != nullptr)
                        break;
            if (heir) {
                AnnexSwitchAllegiance(u, heir, 0);
            } else {
                // The unit is taken off its province and out of its battles before the deletion is
                // posted, so neither keeps a reference to it.
                if (IsProvinceIdInMap(static_cast<int32_t>(u->province)))
                    GetProvince(u->province)->RemoveUnit(u);
                CCombatServer::RemoveFromAllBattles(u);
                AnnexDeleteByOwner(u);
            }
        }

        // Its land: to occupiers outside the alliance, to the allies whose core it is, else to the annexer.
        if (!transfer) {
            // Counted before the land changes hands: 12 owned provinces add 6. A negative total is
            // raised to 0.
            belligerence += 0.5f * float(annexed->owned_provinces.GetCount());
            if (belligerence < 0.0f)
                belligerence = 0.0f;
        }
        // The annexed country may still be in this alliance, and may even lead it, because it is
        // struck from the alliances only later. The null tests here and below keep land from going
        // back to it.
        CCountry* allianceLeader = alliance ? GetCountry(alliance->GetLeader()) : nullptr;
        if (allianceLeader == annexed)
            allianceLeader = nullptr;
        CCountry* master = ownMaster != 0 && ownMaster != annexedId ? GetCountry(ownMaster) : nullptr;
        for (uint32_t pid : AnnexSnapshot(annexed->owned_provinces)) {
            if (!IsProvinceIdInMap(static_cast<int32_t>(pid)))
                continue;
            CProvince* p = GetProvince(pid);
            // n is the owner in prospect. It starts as the present controller and falls back to
            // the annexer when there is none, or when the controller is the annexed country or the
            // placeholder.
            CCountry* n = p->controller;
            if (!n || n == annexed || n->GetIndex() == 343)
                n = this;
            // Set when the alliance should be searched for a member with a core here. A prospect
            // without a core always starts that search.
            bool choose = !p->IsCoreOf(n);
            if (!choose) {
                if (n == this) {
                    // Even an annexer with a core of its own yields to the alliance leader's core,
                    // and next to its master's. If 5 annexes land that is a core of both 5 and its
                    // alliance leader 2, then 2 gets it.
                    if (allianceLeader && p->IsCoreOf(allianceLeader))
                        n = allianceLeader;
                    else if (master && p->IsCoreOf(master))
                        n = master;
                } else if (alliance && n->alliance == alliance) {
                    CCountry* nMaster = GetCountry(MasterIdOf(n));
                    // For an ally in control the same order applies, with that ally's own master
                    // in second place.
                    if (allianceLeader && p->IsCoreOf(allianceLeader))
                        n = allianceLeader;
                    else if (nMaster && nMaster != annexed && p->IsCoreOf(nMaster))
                        n = nMaster;
                } else {
                    // A controller from outside the alliance is no final choice even with a core,
                    // so the members are searched as well.
                    choose = true;
                }
            }
            if (choose && alliance)
                for (uint32_t member : AnnexSnapshot(alliance->members)) {
                    // The first member with a core wins, in list order. If none has one, n stays
                    // as it was.
                    CCountry* candidate = member != annexedId ? GetCountry(member) : nullptr;
                    if (candidate && p->IsCoreOf(candidate)) {
                        n = candidate;
                        break;
                    }
                }
            CCountry* ctrl = p->controller;
            // A real country in control that does not share the annexer's alliance becomes owner
            // whatever n says, so the choice above counts only for the remaining provinces.
            if (ctrl && IsRealCountryId(ctrl->GetIndex()) && ctrl != annexed && !AnnexSameAlliance(ctrl, this)) {
                p->SetOwner(ctrl, 0);
            } else {
                // When an ally holds the province, control passes together with ownership, so the
                // two do not end up with different members.
                if (ctrl && alliance && ctrl->alliance == alliance)
                    p->SetController(n, 0);
                p->SetOwner(n, 0);
            }
            ctrl = p->controller;
            if (ctrl != this && p->owner == annexed) {
                const bool keeps = ctrl && ctrl != this &&
                                   (ctrl->GetIndex() == 343 || self == 343 ||
                                    (!(diplomacy && diplomacy->HasNonAggressionPact(ctrl->GetIndex())) &&
                                     IsAtWarWith(ctrl->GetIndex())));
                if (!keeps)
                    p->SetController(this, 0);
            }
            if (p->owner == this && inheritance) {
                CGameDate date = Today();
                // Only the year is moved: annexed by inheritance in 1941, the province is dated to
                // the same day in 1938.
                date.year = int16_t(date.year - 3);
                p->nationalism_date = date;
            }
        }
        // This pass needs the owners settled above, because it hands each province still under the
        // annexed country's control to its owner.
        for (uint32_t pid : AnnexSnapshot(annexed->controlled_provinces))
            if (IsProvinceIdInMap(static_cast<int32_t>(pid))) {
                CProvince* p = GetProvince(pid);
                if (p->controller == annexed)
                    p->SetController(p->owner, 0);
            }

        // The country itself dissolves.
        annexed->ShutDownAI();
        if (annexed->leader_table)
            annexed->leader_table->RemoveAll();
        // Leaders are moved to the dormant pool before the list is emptied; their country pointers
        // would otherwise refer to a record that may be deleted below.
        for (CLeader* leader : AnnexSnapshot(annexed->leaders))
            if (leader)
                AnnexMakeDormant(leader);
        annexed->leaders.RemoveAll();
        if (transfer) {
            for (CDivision* d : AnnexSnapshot(annexed->division_pool)) {
                if (!d)
                    continue;
                // The pool now also holds the divisions that came back from other countries.
                // Changing country_id makes them the annexer's own, so none is later taken for a
                // loan from a country that is gone.
                AnnexReturnDivision(d, annexed->division_pool, this);
                d->country_id = self;
            }
            for (CDevelopment* item : AnnexSnapshot(annexed->production_queue)) {
                if (!item)
                    continue;
                annexed->production_queue.Remove(item);
                production_queue.AddTail(item);
                item->owner = this;
            }
        }
        // Stockpiles are taken over in every case, while divisions, production, convoys and
        // manpower move only with a transfer.
        AddOil(annexed->stockpile[kResourceOil]);
        AddRareMaterials(annexed->stockpile[kResourceRareMaterials]);
        AddMetal(annexed->stockpile[kResourceMetal]);
        AddEnergy(annexed->stockpile[kResourceEnergy]);
        AddSupplies(annexed->stockpile[kResourceSupplies]);
        AddMoney(annexed->stockpile[kResourceMoney]);
        if (transfer) {
            for (CConvoy* convoy : AnnexSnapshot(annexed->convoys)) {
                if (!convoy)
                    continue;
                // Convoys are broken up first so that their ships count in the pools. The sums
                // then lose their fraction: 10.5 and 4.25 transports make 14.
                annexed->transport_pool += float(convoy->transports);
                annexed->escort_pool += float(convoy->escorts);
                annexed->convoys.Remove(convoy);
                delete convoy;
            }
            transport_pool = float(int32_t(transport_pool + annexed->transport_pool));
            escort_pool = float(int32_t(escort_pool + annexed->escort_pool));
            AddManpower(annexed->manpower);
        }
        for (CLeader* leader : AnnexSnapshot(leaders))
            if (leader)
                leader->SetCountry(this);

        AnnexRemoveTreatiesOf(annexedId);
        for (CAlliance* a : AnnexSnapshot(GlobalData.alliances)) {
            if (!a)
                continue;
            // Only the membership is struck here. An alliance left too small is not dissolved in
            // this loop.
            a->members.Remove(annexedId);
            a->second_countries.Remove(annexedId);
            if (a->exception == annexedId)
                a->exception = 0;
        }
        for (CWar* war : AnnexSnapshot(GlobalData.wars)) {
            if (!war)
                continue;
            for (auto [side, other] : {std::pair{war->attackers, war->defenders},
                                       std::pair{war->defenders, war->attackers}}) {
                if (!side || !side->members.Contains(annexedId))
                    continue;
                // The annexed country leaves its side before the peace is signed, and each
                // existing member of the other side then signs with it. The opposing members are
                // copied, since signing may change the lists.
                side->members.Remove(annexedId);
                if (other)
                    for (uint32_t member : AnnexSnapshot(other->members))
                        if (CCountry* signer = GetCountry(member))
                            signer->SignPeaceTreaty(annexedId);
            }
            // If 5 fought 9 alone and annexes it, the side of 9 is now empty and the war ends. A
            // war with fighters left on both sides goes on without the annexed country.
            if (!war->attackers || !war->defenders || war->attackers->members.IsEmpty() ||
                war->defenders->members.IsEmpty()) {
                GlobalData.wars.Remove(war);
                delete war;
            }
        }
        // The peace just signed with the annexed country would outlive it.
        AnnexRemoveTreatiesOf(annexedId);

        // Events that are already due still find the annexed country in place; later ones lose
        // their address just below.
        Scheduler.RunDue();
        // Decides whether the record survives. When the controller kind is 1, the object stays,
        // keeps its pending events and the game winner event is posted instead of a deletion.
        const bool localPlayers = CountryControllerKind[annexedId] == 1;
        if (!localPlayers) {
            gAnnexedReceiver = *annexed->GetObjectId();
            Scheduler.ForEach(AnnexNullReceiver);
        }

        for (uint32_t cid = 0; cid < uint32_t(kCountryTableSize); ++cid) {
            CCountry* c = GetCountry(cid);
            if (!c || c == annexed || !c->diplomacy)
                continue;
            // Each remaining country gets a newly built relation in this slot, so no value or mark
            // from the old ties is carried on. The two ids must be filled in by hand.
            CRelation fresh;
            fresh.other_country = annexedId;
            fresh.owner = cid;
            c->diplomacy->relations[annexedId] = fresh;
            if (c->diplomacy->puppet_master == annexedId)
                c->diplomacy->puppet_master = 0;
        }

        const int32_t count = GetProvinceCount();
        for (int32_t pid = 0; pid < count; ++pid) {
            CProvince* p = GetProvince(uint32_t(pid));
            if (!p->combats)
                continue;
            for (Combat* combat : AnnexSnapshot(*p->combats))
                if (combat)
                    for (CCombatSide* side : {combat->attacker, combat->defender})
                        if (side->countries.Contains(annexedId)) {
                            // In running battles the annexer takes the place of the annexed
                            // country, but is listed once: 9 becomes 5, and 9 with 5 becomes just
                            // 5.
                            side->countries.Remove(annexedId);
                            if (!side->countries.Contains(self))
                                side->countries.AddTail(self);
                        }
        }

        if (localPlayers) {
            auto* winner = new CKVEvent18B(_CKVEVT_GAME_WINNER_, kSystemReceiverId);
            winner->SetU32(14, self);
            AnnexRouteLocal(winner);
        } else {
            // The country leaves the list and the table before it is freed, so the loops over the
            // table below cannot reach it.
            CountryList.Remove(annexed);
            if (CountryTable[annexedId] == annexed)
                CountryTable[annexedId] = nullptr;
            ++ProvinceOwnersEpoch;
            ++LeaderInputsWorld;
            delete annexed;
        }
    }

    // Every machine ends the same way, also when the country was gone already.
    for (uint32_t cid = 0; cid < uint32_t(kCountryTableSize); ++cid)
        if (cid != annexedId)
            if (CCountry* c = GetCountry(cid))
                c->ResolveUnitsAfterDiplomaticChange();
    // The flag falls only after every country has resolved its units, so an annexation asked for
    // during that step is still refused.
    gAnnexationInProgress = false;
    InvalidateMap();
    RecountProvinceStatistics();
    UpdateAllRelationFlags();
    RefreshInterfaceHook();
    Scheduler.Clean();
}
