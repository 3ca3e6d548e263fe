// The country's handlers for its people: leaders appointed, promoted and killed, tech teams put
// into slots, sent to sleep and woken, ministers woken and killed.
#include <string>
#include <vector>

#include "combat/Combat.h"
#include "combat/LeaderServer.h"
#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/government/PersonnelEvents.h"
#include "database/GlobalData.h"
#include "database/Minister.h"
#include "database/MinisterPersonality.h"
#include "database/TechTeam.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/Unit.h"

namespace {

// The team's id travels in field 14. An object of another type gives null, so callers must test
// the result.
CTechTeam* TeamOfEvent(const CKVEvent* event)
{
    return dynamic_cast<CTechTeam*>(FindDynamicObject(event->GetId(14)));
}

CMinister* MinisterOfEvent(const CKVEvent* event)
{
    return dynamic_cast<CMinister*>(FindDynamicObject(event->GetId(14)));
}

// Accepts null for either argument, which lets callers pass a unit's controller without testing
// it.
void AddLeaderIfMissing(CCountry* country, CLeader* leader)
{
    if (country && leader && !country->leaders.Contains(leader))
        country->leaders.AddTail(leader);
}

// Accepts a null list, since the callers pass the global dormant lists straight in. The check for
// the id lets the same kill or sleep event come twice without a second entry.
void AddIdIfMissing(CLinkedList<CObjectId>* list, const CObjectId& id)
{
    if (list && !list->Contains(id))
        list->AddTail(id);
}

std::string MinisterName(const CMinister* m)
{
    return m && m->GetName() ? std::string(m->GetName()) : std::string();
}

/** The research cost a team adds while it works on a project. */
float TeamResearchSkill(const CTechTeam* team) { return team ? team->skill : 0.0f; }

/** The successor numbered on the host: every machine makes it alike from the event. */
CMinister* MakeGeneratedMinister(CCountry* country, const CObjectId& newId, uint32_t position)
{
    // Making the minister anyway would put two objects under one id. With null returned, the
    // caller finds no candidate and sends no change for that position.
    if (!IsFreeObjectId(newId)) {
        LogDebug("KILL_MINISTER: successor identifier %u is taken, none made\n", newId.id);
        return nullptr;
    }
    auto* m = new CMinister();
    m->CDynamicReceiver::SetId(newId);
    m->country = country->GetIndex();
    // The name is drawn with the new id's number, which is the same on every machine that handles
    // the event.
    m->SetName(GetRandomLeaderName(country->GetIndex(), newId.id).c_str());
    m->position = position;
    m->SetLoyalty(3);
    m->cabinets.AddTail(kCabinetRuling);
    // The term covers this year and the next, so one made in 1941 has 1941 and 1942. Starting this
    // year, he passes the start-year test in OnKillMinister at once.
    m->start_year = Today().year;
    m->end_year = Today().year + 1;
    m->primary_category = uint32_t(country->GetIdeologyCategory());
    m->SetPicture("unknown");
    // The pool refers to ministers by id, not by pointer, so the record and the entry in the
    // global list are both added.
    auto* record = new CMinisterRecord;
    record->minister = newId;
    record->value = position;
    country->minister_pool.AddTail(record);
    GlobalData.ministers.AddTail(m);
    return m;
}

}  // namespace

// Takes the new leader off his old unit, puts the replaced commander into a waiting list, installs
// the new one and clears him from the waiting lists. Field 14 is the unit and field 20 the leader;
// without a usable leader, the unit ends up with no commander.
int32_t CCountry::OnReplaceLeader(CKVEvent* event)
{
    CLeader* l = FindLeaderById(event->GetId(20));
    // A dormant or retired leader, or one with neither unit nor country, counts as no leader at
    // all. The order then still relieves the present commander.
    if (l && (l->dormant || l->retired || (!l->unit && !l->GetCountry())))
        l = nullptr;
    auto* u = dynamic_cast<CUnit*>(FindDynamicObject(event->GetId(14)));
    if (!u)
        return 3;
    // Both directions of the link, unit to leader and leader to unit, must be cut before he is
    // attached elsewhere.
    if (l && l->unit) {
        CUnit* v = l->unit;
        CCountry* vController = v->GetController();
        AddLeaderIfMissing(vController, l);
        v->SetLeader(nullptr);
        l->SetCountry(vController);
        l->SetUnit(nullptr);
    }
    if (u->leader && u->leader == l)
        return 3;
    if (CLeader* k = u->leader) {
        // The replaced commander serves the country whose list it waits in, as a leader taken
        // off another unit does: left with the unit's owner, a later order would not find it there.
        CCountry* controller = u->GetController();
        AddLeaderIfMissing(controller, k);
        if (controller)
            k->SetCountry(controller);
        k->SetUnit(nullptr);
    }
    u->SetLeader(l);
    if (l) {
        l->SetUnit(u);
        // A commander stands in no list: one it still waited in would keep it twice.
        for (CCountry* holder : CountryTable)
            if (holder)
                while (holder->leaders.Remove(l)) {
                }
        // He now belongs to the country handling the event, even if he came from another's list.
        // Any entry made above, when he left his old unit, has just been cleared again.
        l->SetCountry(this);
    }
    // A country not led by the computer pays for the change: each division keeps four fifths of
    // its organisation, so 50 becomes 40.
    if (CountryControllerKind[GetIndex()] != kControllerComputer)
        for (CLinkedListNode<CDivision*>* n = u->divisions.head; n; n = n->next)
            if (n->value && !n->removed)
                n->value->SetOrganisation(n->value->organisation * 0.8f);
    return 3;
}

int32_t CCountry::OnPromoteLeader(CKVEvent* event)
{
    // An unknown leader is ignored; byte 20 is handed to Promote as a yes or no.
    if (CLeader* l = FindLeaderById(event->GetId(14)))
        l->Promote(event->GetU8(20) != 0);
    return 3;
}

// A killed leader is not deleted. He is detached from his unit, marked dormant and entered in the
// global dormant list, so pointers and ids that refer to him still resolve.
int32_t CCountry::OnKillLeader(CKVEvent* event)
{
    CLeader* l = FindLeaderById(event->GetId(14));
    if (!l || l->retired)
        return 0;
    // The unit is changed only if it names him as its commander too.
    if (CUnit* u = l->unit; u && u->leader == l) {
        u->SetLeader(nullptr);
        // The unit's battles are adjusted after it has lost its commander, with the leader passed
        // along.
        for (CLinkedListNode<Combat*>* n = u->combats.head; n; n = n->next)
            if (n->value)
                n->value->ClampSideCounts(l);
        // He goes back to the controller's list although he is dead; the dormant flag makes
        // OnReplaceLeader turn him down.
        AddLeaderIfMissing(u->GetController(), l);
        l->SetUnit(nullptr);
    }
    l->dormant = 1;
    NoteLeaderInputs(l);
    AddIdIfMissing(GlobalData.GetDormantLeaders(), l->GetId());
    return 0;
}

// Puts a team into a research slot, first cancelling whatever the team there was working on, and
// then works out the research cost again.
int32_t CCountry::OnActivateTeam(CKVEvent* event)
{
    const int32_t slot = static_cast<int32_t>(event->GetU32(20) > uint32_t(kResearchSlotCount)
                                                  ? uint32_t(kResearchSlotCount)
                                                  : event->GetU32(20));
    CObjectId current;
    GetResearchSlot(&current, slot);
    // An empty slot or an idle team needs no cancelling. The cancel runs at once, while the old
    // team still holds the slot.
    if (auto* occupant = dynamic_cast<CTechTeam*>(FindDynamicObject(current)); occupant && occupant->project) {
        auto* cancel = new CKVEvent24(_CKVEVT_CANCEL_PROJECT_, id);
        cancel->SetStamp(Today());
        cancel->SetId(14, occupant->project->GetId());
        cancel->SetU32(20, 0);
        RouteEventNow(cancel);
    }
    SetResearchSlot(slot, event->GetId(14));
    // Summed afresh instead of adjusted, so the cancelled project needs no correction. Projects
    // with teams of skill 5 and 7 and one without a team give 12.
    money_on_tech = 0.0f;
    for (CLinkedListNode<CTechProject*>* n = research_projects.head; n; n = n->next)
        if (n->value && !n->removed && n->value->team)
            money_on_tech += TeamResearchSkill(n->value->team);
    return 0;
}

int32_t CCountry::OnSleepTeam(CKVEvent* event)
{
    if (CTechTeam* team = TeamOfEvent(event)) {
        team->dormant = 1;
        // Zero in field 20 also moves the team's years to 3001 and 3002, far ahead of play;
        // another value leaves them alone.
        if (event->GetU32(20) == 0) {
            team->startYear = 3001;
            team->endYear = 3002;
        }
    }
    // The id is entered even when no team object was found for it.
    AddIdIfMissing(GlobalData.GetDormantTeams(), event->GetId(14));
    return 0;
}

int32_t CCountry::OnWakeTeam(CKVEvent* event)
{
    if (CTechTeam* team = TeamOfEvent(event)) {
        team->dormant = 0;
        // The years from before the sleep are not restored. A team woken in 1940 gets 1939 to
        // 3001, so it counts as already started and does not run out.
        if (event->GetU32(20) == 0) {
            team->endYear = 3001;
            team->startYear = Today().year - 1;
        }
    }
    if (CLinkedList<CObjectId>* dormant = GlobalData.GetDormantTeams())
        dormant->Remove(event->GetId(14));
    return 0;
}

int32_t CCountry::OnWakeMinister(CKVEvent* event)
{
    CMinister* m = MinisterOfEvent(event);
    if (!m)
        return 3;
    if (CLinkedList<CObjectId>* dormant = GlobalData.GetDormantMinisters())
        dormant->Remove(m->GetId());
    m->dormant = 0;
    const CDynamicReceiver* holder = GetMinister(m->position);
    // A minister who already holds his position or has a pool record gets no second one; a
    // duplicate would make him a candidate twice in OnKillMinister.
    if ((holder && holder->GetId() == m->GetId()) || FindPoolRecord(m->GetId()))
        return 3;
    auto* record = new CMinisterRecord;
    record->minister = m->GetId();
    record->value = m->position;
    minister_pool.AddTail(record);
    return 3;
}

// Reserves one number per position, the most that OnKillMinister can use, and returns the first.
// The handler counts upward from it, so this relies on the numbers being handed out in an unbroken
// run.
uint32_t ReserveMinisterSuccessorIds()
{
    const uint32_t first = NewDynamicId().id;
    for (int32_t k = 1; k < kMinisterPositions; ++k)
        NewDynamicId();
    return first;
}

// Kills a person, not one object: ministers with the same name in the pool or in office all go.
// Each position the person held gets a successor from the pool, or a generated one if nobody there
// fits.
int32_t CCountry::OnKillMinister(CKVEvent* event)
{
    CMinister* m = MinisterOfEvent(event);
    if (!m)
        return 3;
    const std::string n = MinisterName(m);
    std::vector<CMinister*> dead{m};
    // The same object can turn up in the pool and in office, so it is added only once.
    auto addDead = [&dead](CMinister* x) {
        for (CMinister* d : dead)
            if (d == x)
                return;
        dead.push_back(x);
    };
    for (CLinkedListNode<CMinisterRecord*>* r = minister_pool.head; r; r = r->next)
        if (r->value && !r->removed)
            if (auto* x = dynamic_cast<CMinister*>(FindDynamicObject(r->value->minister)); x && MinisterName(x) == n)
                addDead(x);

    // The successors' numbers were reserved by the host; an event without them numbers here.
    uint32_t nextNumber = event->GetU32(20);
    // Read from the killed minister's own personality. When it fits any post, successors may come
    // from any position; otherwise only ministers meant for the vacant one are considered.
    const bool anyPosition = m->personality && m->personality->post == kAnyGovernmentPosition;
    for (uint32_t p = 0; p < uint32_t(kMinisterPositions); ++p) {
        auto* h = dynamic_cast<CMinister*>(GetMinister(p));
        if (!h || MinisterName(h) != n)
            continue;
        std::vector<CMinister*> candidates;
        for (CLinkedListNode<CMinisterRecord*>* r = minister_pool.head; r; r = r->next) {
            if (!r->value || r->removed)
                continue;
            auto* x = dynamic_cast<CMinister*>(FindDynamicObject(r->value->minister));
            // Leaves out the outgoing holder, the dormant, those whose first year is still ahead
            // and those already holding a position.
            if (!x || x == h || x->dormant || x->start_year > Today().year || HoldsPosition(x))
                continue;
            if (anyPosition || x->position == p)
                candidates.push_back(x);
        }
        // A reserved number is used up only when a successor has to be made. If two positions need
        // one and the event carries 500, they get 500 and 501 in order of position, the same on
        // each machine.
        if (candidates.empty()) {
            const CObjectId successor = nextNumber != 0 ? CObjectId(kKindDynamicBase, nextNumber++) : NewDynamicId();
            if (CMinister* made = MakeGeneratedMinister(this, successor, p))
                candidates.push_back(made);
        }
        if (!candidates.empty()) {
            CMinister* chosen = candidates.front();
            // With this setting at 1 the highest personality value wins, and a missing personality
            // counts as 0. Values 2, 5 and 5 choose the second candidate, since a tie keeps the
            // earlier one. Otherwise the first in pool order is taken.
            if (GlobalData.misc.diplomacy[3] == 1.0f) {
                int32_t best = chosen->personality ? chosen->personality->value : 0;
                for (CMinister* x : candidates) {
                    const int32_t value = x->personality ? x->personality->value : 0;
                    if (value > best) {
                        best = value;
                        chosen = x;
                    }
                }
            }
            // Every machine runs this event: the change is made here only, never sent on.
            RouteEventNow(new CKVEvent26B(_CKVEVT_CHANGE_MINISTER_, id, p, chosen->GetId(), 0));
        }
        addDead(h);
    }
    CLinkedList<CObjectId>* dormant = GlobalData.GetDormantMinisters();
    // Marking waits until all positions have been handled. The objects stay in existence, so
    // OnWakeMinister can bring them back.
    for (CMinister* x : dead) {
        x->dormant = 1;
        AddIdIfMissing(dormant, x->GetId());
    }
    return 3;
}
