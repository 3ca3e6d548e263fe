// The convoy war at sea: wolfpacks against the enemy's convoy routes, ASW patrols over the country's.
#include <cstdlib>
#include <vector>

#include "ai/AIKing.h"
#include "ai/admiral/Admiral.h"
#include "ai/admiral/AdmiralHelpers.h"
#include "ai/plans/SeaPatrolPlan.h"
#include "core/Rounding.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/ProvinceDistance.h"
#include "engine/GameTimer.h"
#include "map/Building.h"
#include "map/Geography.h"
#include "map/Province.h"
#include "map/ProvinceListGains.h"
#include "map/SeaGeographyEpoch.h"
#include "platform/Random.h"
#include "units/Division.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace {

using admiral::IsSea;
using admiral::ShipsInPort;
using admiral::Snapshot;

bool IsSeaArea(int32_t a) { return a >= CAIAdmiral::kFirstSeaArea && a <= CAIAdmiral::kLastSeaArea; }

CProvince* FirstProvinceOf(int32_t area)
{
    if (area < 0 || area >= kAreaCount)
        return nullptr;
    for (CLinkedListNode<CProvince*>* n = AreaProvinces[area].head; n; n = n->next)
        if (!n->removed && n->value)
            return n->value;
    return nullptr;
}

// The provinces of each sea area a wolfpack score weighs (listed, not ignored), in list order, so that
// every Admiral's wake-up walks them without reading the others. The area lists are laid while the map
// is read and cleared with the province array; the array and the ignored flags move the sea geography
// epoch, and a list laid or cleared changes its count: while all of these stand, the copy holds.
class CWolfpackWaters {
public:
    static constexpr int32_t kAreas = CAIAdmiral::kLastSeaArea - CAIAdmiral::kFirstSeaArea + 1;

    /** One weighed province. Nearly every sea province has neither convoys nor fleets, and a score
     *  reads nothing else of it: one found with both lists empty is passed over until either list
     *  gains a node (its count of gains moves). */
    struct Water {
        const CProvince* province;
        uint32_t id;
        bool empty;
        uint32_t gainsWhenEmpty;

        bool SurelyEmpty() const { return empty && ProvinceListGainsOf(id) == gainsWhenEmpty; }
        /** After a score read the province: whether it may be passed over next time. */
        void Note()
        {
            empty = !province->convoy_owner_ids.head && !province->units.head;
            gainsWhenEmpty = ProvinceListGainsOf(id);
        }
    };

    /** One sea area: whether every weighed province of it was last found empty, and the area's
     *  gains then. Only an area whose provinces all name it counts its gains with theirs. */
    struct Area {
        bool named = false;
        bool allEmpty = false;
        uint32_t gainsWhenEmpty = 0;
    };
    /** Every province of the area holds nothing still: its walk would add nothing. */
    bool SurelyEmpty(int32_t area) const
    {
        const Area& a = areas[area - CAIAdmiral::kFirstSeaArea];
        return a.named && a.allEmpty && AreaListGainsOf(area) == a.gainsWhenEmpty;
    }
    /** After a score walked the area. */
    void Note(int32_t area, bool allEmpty)
    {
        Area& a = areas[area - CAIAdmiral::kFirstSeaArea];
        a.allEmpty = allEmpty;
        a.gainsWhenEmpty = AreaListGainsOf(area);
    }

    /** Takes the copy again when the map has changed. */
    CWolfpackWaters& Current()
    {
        // No list of provinces changed at all since the area lists were last seen as taken: they stand.
        const bool listsStand = taken && provinceListChanges == CLinkedList<CProvince*>::changes;
        if (!(listsStand && Unmoved()) && !Holds())
            Take();
        provinceListChanges = CLinkedList<CProvince*>::changes;
        return *this;
    }
    /** The weighed provinces of every sea area, one area after the other in area order. */
    std::vector<Water>& All() { return waters; }
    /** Where the area's provinces start in All(); they end where the next area's start. */
    size_t Begin(int32_t area) const { return begin[area - CAIAdmiral::kFirstSeaArea]; }
    size_t End(int32_t area) const { return begin[area - CAIAdmiral::kFirstSeaArea + 1]; }

private:
    bool Unmoved() const { return epoch == SeaGeographyEpoch && array == ProvinceArray && arrayCount == ProvinceCount; }
    bool Holds() const
    {
        if (!taken || !Unmoved())
            return false;
        for (int32_t i = 0; i < kAreas; ++i) {
            const CLinkedList<CProvince*>& list = AreaProvinces[CAIAdmiral::kFirstSeaArea + i];
            if (list.head != heads[i] || list.GetCount() != counts[i])
                return false;
        }
        return true;
    }
    void Take()
    {
        waters.clear();
        for (int32_t i = 0; i < kAreas; ++i) {
            const CLinkedList<CProvince*>& list = AreaProvinces[CAIAdmiral::kFirstSeaArea + i];
            heads[i] = list.head;
            counts[i] = list.GetCount();
            begin[i] = waters.size();
            areas[i] = Area{};
            areas[i].named = true;
            for (const CLinkedListNode<CProvince*>* n = list.head; n; n = n->next) {
                const CProvince* p = n->removed ? nullptr : n->value;
                if (p && !p->ignored) {
                    waters.push_back(Water{p, p->identifier, false, 0});
                    areas[i].named = areas[i].named && p->area == CAIAdmiral::kFirstSeaArea + i;
                }
            }
        }
        begin[kAreas] = waters.size();
        epoch = SeaGeographyEpoch;
        array = ProvinceArray;
        arrayCount = ProvinceCount;
        taken = true;
    }

    bool taken = false;
    uint64_t provinceListChanges = 0;
    uint32_t epoch = 0;
    const CProvince* array = nullptr;
    int32_t arrayCount = 0;
    const CLinkedListNode<CProvince*>* heads[kAreas] = {};
    int32_t counts[kAreas] = {};
    std::vector<Water> waters;
    size_t begin[kAreas + 1] = {};
    Area areas[kAreas];
};

CWolfpackWaters WolfpackWaters;

// The sea areas last found quiet for the convoy threat: no province listed in the area had a convoy, a
// unit or a raid within the last five days, whose threat adds nothing. It stays so while the area's
// list, the map and the area's count of gains stand (a unit or convoy placed, a raid dated, all count)
// and no day goes back; a raid's date only grows older. Only an area whose provinces all name it
// counts their gains.
struct CQuietSeaArea {
    bool quiet = false;
    const CLinkedListNode<CProvince*>* head = nullptr;
    int32_t count = 0;
    uint32_t removals = 0;
    uint32_t gains = 0;
    uint32_t epoch = 0;
    const CProvince* array = nullptr;
    int32_t arrayCount = 0;
    int32_t day = 0;

    bool Holds(const CLinkedList<CProvince*>& list, int32_t area, int32_t today) const
    {
        return quiet && list.head == head && list.count == count && list.removals == removals &&
               AreaListGainsOf(area) == gains && epoch == SeaGeographyEpoch && array == ProvinceArray &&
               arrayCount == ProvinceCount && today >= day;
    }
    void Note(const CLinkedList<CProvince*>& list, int32_t area, int32_t today, bool found)
    {
        quiet = found;
        head = list.head;
        count = list.count;
        removals = list.removals;
        gains = AreaListGainsOf(area);
        epoch = SeaGeographyEpoch;
        array = ProvinceArray;
        arrayCount = ProvinceCount;
        day = today;
    }
};

CQuietSeaArea QuietSeaAreas[kAreaCount];

}  // namespace

int CompareSeaAreaScores(const void* a, const void* b)
{
    const auto* x = static_cast<const SeaAreaScore*>(a);
    const auto* y = static_cast<const SeaAreaScore*>(b);
    return RoundHalfEven(static_cast<double>(y->score) - static_cast<double>(x->score));
}

void CAIAdmiral::OrderMission(CUnit* fleet, int32_t kind, int32_t target, uint8_t day, uint8_t night)
{
    CMission::Order(fleet, kind, target, 0.2f, day, night, Today(), CGameDate(1, 1, 1, 9999), 1, -1, 0, 1, 0, -1.0f,
                    1);
}

// --- Wolfpacks ---

void CAIAdmiral::ManageWolfpacks()
{
    if (!country)
        return;
    if (!country->IsAtWar()) {
        while (subFleets.GetCount() > 1) {
            CUnit* first = subFleets.head->value;
            subFleets.RemoveNode(subFleets.head);
            if (first)
                attackFleets.AddTail(first);
        }
        return;
    }
    if (subFleets.GetCount() < homePorts.GetCount())
        for (CLinkedListNode<int32_t>* n = homePorts.head; n; n = n->next)
            if (CNavalUnit* created = CreateFleetAt(n->value)) {
                AssignFleet(created);
                if (GetCommandingAgent(created) != this)
                    continue;
                attackFleets.Remove(created);
                aswFleets.Remove(created);
                transportFleets.Remove(created);
                baseFleets.Remove(created);
                if (!subFleets.Contains(created))
                    subFleets.AddTail(created);
            }
    const uint32_t us = country->GetIndex();
    const CAIAdmiralPrefs& prefs = country->ai_prefs.admiral;
    constexpr int32_t kAreas = kLastSeaArea - kFirstSeaArea + 1;
    // The ignored areas in one walk of the list (every node, as asking the list for each area reads them).
    bool ignored[kAreas] = {};
    for (const CLinkedListNode<uint32_t>* n = prefs.ignore.head; n; n = n->next)
        if (n->value >= static_cast<uint32_t>(kFirstSeaArea) && n->value <= static_cast<uint32_t>(kLastSeaArea))
            ignored[n->value - static_cast<uint32_t>(kFirstSeaArea)] = true;
    SeaAreaScore table[kAreas];
    for (int32_t i = 0; i < kAreas; ++i) {
        table[i].area = kFirstSeaArea + i;
        table[i].score = ignored[i] ? -1.0f : 0.0f;
    }
    CWolfpackWaters& waters = WolfpackWaters.Current();
    std::vector<CWolfpackWaters::Water>& weighed = waters.All();
    for (SeaAreaScore& entry : table) {
        if (entry.score != 0.0f)
            continue;
        float s = 0.0f;
        // A province with neither convoys nor fleets adds nothing to the score, and most areas hold none.
        if (waters.SurelyEmpty(entry.area))
            continue;
        bool allEmpty = true;
        for (size_t i = waters.Begin(entry.area), end = waters.End(entry.area); i < end; ++i) {
            if (weighed[i].SurelyEmpty())
                continue;
            const CProvince* p = weighed[i].province;
            for (const CLinkedListNode<uint32_t>* o = p->convoy_owner_ids.head; o; o = o->next) {
                const CCountry* owner = ::GetCountry(o->value);
                if (owner && owner->IsAtWarWith(us))
                    s += 2.0f;
            }
            // The mission first: a field of the unit, where its kind asks its class's table, and
            // few units hunt submarines.
            for (const CLinkedListNode<CUnit*>* u = p->units.head; u; u = u->next) {
                const CUnit* f = u->removed ? nullptr : u->value;
                if (f && f->mission.GetKind() == MISSION_ASW && f->IsNavalUnit() && f->GetOwner() &&
                    f->GetOwner()->IsAtWarWith(us))
                    s -= 0.8f * static_cast<float>(f->GetDivisionCount());
            }
            weighed[i].Note();
            allEmpty = allEmpty && weighed[i].empty;
        }
        waters.Note(entry.area, allEmpty);
        if (s > 0.0f)
            s += static_cast<float>(plat::Random() % (static_cast<uint32_t>(s) + 1));
        entry.score = s;
    }
    auto entryOf = [&](int32_t area) -> SeaAreaScore* {
        return IsSeaArea(area) ? &table[area - kFirstSeaArea] : nullptr;
    };
    const int32_t today = Today().TotalDays();
    std::vector<CNavalUnit*> idle;
    for (CNavalUnit* s : Snapshot(subFleets)) {
        if (s->GetDivisionCount() == 0)
            continue;
        const CProvince* target = s->mission.GetTargetProvince();
        const int32_t area = target ? target->area : -1;
        if (NeedsRepair(s)) {
            const CProvince* at = s->GetProvince();
            if (at && at->IsWater()) {
                if (s->mission.GetKind() == MISSION_CONVOY_RAIDING)
                    CMission::Cancel(s);
                const CNavalBase* base = s->GetBaseNavalBase();
                if (!s->IsMoving() && base && s->base)
                    MoveTo(s, static_cast<int32_t>(s->base));
            }
            continue;
        }
        SeaAreaScore* entry = entryOf(area);
        if (s->mission.GetKind() == MISSION_CONVOY_RAIDING && today - s->mission.startdate.TotalDays() < 14 && entry &&
            entry->score > 0.0f) {
            entry->area = kTakenArea;
            continue;
        }
        idle.push_back(s);
    }
    if (idle.empty())
        return;
    std::vector<SeaAreaScore> open;
    for (const SeaAreaScore& entry : table)
        if (entry.score > 0.0f && entry.area != kTakenArea)
            open.push_back(entry);
    if (open.empty())
        return;
    std::qsort(open.data(), open.size(), sizeof(SeaAreaScore), CompareSeaAreaScores);
    std::vector<CNavalUnit*> left;
    for (CNavalUnit* s : idle) {
        bool given = false;
        if (s->mission.GetKind() != MISSION_REBASE && s->GetDivisionCount() > 0)
            for (SeaAreaScore& entry : open) {
                if (entry.score <= 0.0f || entry.area == kTakenArea)
                    continue;
                const CProvince* p = FirstProvinceOf(entry.area);
                if (!p || !s->IsInRangeFromBase(p->identifier, MISSION_CONVOY_RAIDING))
                    continue;
                OrderMission(s, MISSION_CONVOY_RAIDING, static_cast<int32_t>(p->identifier), 0, 1);
                entry.area = kTakenArea;
                given = true;
                break;
            }
        if (!given)
            left.push_back(s);
    }
    for (CNavalUnit* s : left) {
        if (s->mission.GetKind() == MISSION_REBASE || s->GetDivisionCount() == 0)
            continue;
        std::vector<int32_t> reachable;
        for (CLinkedListNode<int32_t>* n = homePorts.head; n; n = n->next)
            if (IsValidProvinceId(n->value) && s->CanReach(static_cast<uint32_t>(n->value)))
                reachable.push_back(n->value);
        if (reachable.empty())
            continue;
        for (SeaAreaScore& entry : open) {
            if (entry.score <= 0.0f || entry.area == kTakenArea)
                continue;
            const CProvince* p = FirstProvinceOf(entry.area);
            if (!p)
                continue;
            int32_t chosen = 0;
            float best = 999999.0f;
            for (int32_t port : reachable) {
                const float d = p->GetNavalDistance(port);
                if (d < best) {
                    best = d;
                    chosen = port;
                }
            }
            if (chosen == static_cast<int32_t>(s->base) && chosen > 0) {
                // Out of range, but its own base is the nearest port to the area.
                OrderMission(s, MISSION_CONVOY_RAIDING, static_cast<int32_t>(p->identifier), 0, 1);
            } else if (chosen > 0) {
                OrderMission(s, MISSION_REBASE, chosen, 1, 0);
            } else {
                continue;
            }
            entry.area = kTakenArea;
            break;
        }
    }
}

// --- ASW patrols ---

float CAIAdmiral::GetSeaAreaThreat(int32_t area) const
{
    if (area < 0 || area >= kAreaCount || !country)
        return 0.0f;
    const uint32_t us = country->GetIndex();
    const int32_t today = Today().TotalDays();
    const CLinkedList<CProvince*>& list = AreaProvinces[area];
    CQuietSeaArea& memo = QuietSeaAreas[area];
    if (memo.Holds(list, area, today))
        return 0.0f;
    bool quiet = true;
    float s = 0.0f;
    for (const CLinkedListNode<CProvince*>* p = list.head; p; p = p->next) {
        const CProvince* here = p->removed ? nullptr : p->value;
        if (!here)
            continue;
        for (const CLinkedListNode<uint32_t>* o = here->convoy_owner_ids.head; o; o = o->next) {
            if (o->value == us)
                s += 5.0f;
            else if (country->IsAlliedWith(o->value))
                s += 1.0f;
        }
        if (s > 0.0f)
            for (const CLinkedListNode<CUnit*>* u = here->units.head; u; u = u->next) {
                const CUnit* fleet = u->removed ? nullptr : u->value;
                if (fleet && fleet->IsNavalUnit() && fleet->mission.GetKind() == MISSION_CONVOY_RAIDING &&
                    fleet->GetOwner() && fleet->GetOwner()->IsAtWarWith(us))
                    s += static_cast<float>(fleet->GetDivisionCount());
            }
        // A province whose convoys were never attacked keeps the zero date.
        const int32_t d = here->convoy_date.TotalDays() - today + 5;
        if (here->convoy_date.year != 0 && d > 0)
            s += static_cast<float>(4 * d);
        quiet = quiet && here->area == area && !here->convoy_owner_ids.head && !here->units.head &&
                (here->convoy_date.year == 0 || d <= 0);
    }
    memo.Note(list, area, today, quiet);
    return s;
}

void CAIAdmiral::ConsiderSeaArea(int32_t area)
{
    const float s = GetSeaAreaThreat(area);
    if (s <= 0.0f)
        return;
    const CProvince* first = FirstProvinceOf(area);
    for (CLinkedListNode<CAIAgent*>* n = children.head; n; n = n->next) {
        CAIAgent* child = n->removed ? nullptr : n->value;
        CAIPlan* plan = child && child->IsPlan() ? child->AsPlan() : nullptr;
        if (!plan || plan->GetPlanType() != CAIBlockadePlan::kPlanType)
            continue;
        const CProvince* target = static_cast<CAIForcePlan*>(plan)->GetTarget();
        if (target && first && target->area == first->area)
            return;
    }
    SeaAreaCandidate candidate{area, s};
    if (seaAreaCandidates.Contains(candidate))
        return;
    for (CLinkedListNode<SeaAreaCandidate>* n = seaAreaCandidates.head; n; n = n->next)
        if (!n->removed && n->value.score < s) {
            seaAreaCandidates.InsertBefore(candidate, n);
            return;
        }
    seaAreaCandidates.AddTail(candidate);
}

void CAIAdmiral::OnConvoyRaided(CCountry* convoyOwner, CProvince* province)
{
    if (!IsActive() || IsUnderHumanControl() || convoyOwner != country || !province || !country)
        return;
    if (country->ai_prefs.admiral.ignore.Contains(static_cast<uint32_t>(province->area)))
        return;
    ConsiderSeaArea(province->area);
}

void CAIAdmiral::StartASWPatrols()
{
    if (!country)
        return;
    if (country->IsAtWar()) {
        std::vector<CNavalUnit*> ready;
        for (CNavalUnit* f : Snapshot(aswFleets))
            if (f->GetDivisionCount() >= 2 && f->GetDivisionCount() <= 4 && !NeedsRepair(f))
                ready.push_back(f);
        CAIAgent* king = GetOwner();
        while (!ready.empty() && seaAreaCandidates.head && IsActive()) {
            const SeaAreaCandidate candidate = seaAreaCandidates.head->value;
            CProvince* p = FirstProvinceOf(candidate.area);
            if (candidate.score > 0.0f && p) {
                size_t pick = 0;
                double best = 1.0e11;
                bool found = false;
                for (size_t i = 0; i < ready.size(); ++i) {
                    const double d = GetProvinceDistance(ready[i]->province, p->identifier);
                    if (d < best) {
                        best = d;
                        pick = i;
                        found = true;
                    }
                }
                if (found && king) {
                    CNavalUnit* f = ready[pick];
                    auto* plan = new CAIBlockadePlan(king);
                    plan->SetParent(this);
                    plan->Init(p, nullptr);
                    plan->Start();
                    AddChild(plan);
                    plan->priority = candidate.score;
                    plan->AssignFleet(f);
                    ready.erase(ready.begin() + static_cast<std::ptrdiff_t>(pick));
                    --aswPatrolsWanted;
                }
            }
            seaAreaCandidates.RemoveNode(seaAreaCandidates.head);
        }
    }
    while (aswFleets.GetCount() > 1) {
        CUnit* first = aswFleets.head->value;
        aswFleets.RemoveNode(aswFleets.head);
        if (first)
            attackFleets.AddTail(first);
    }
}

void CAIAdmiral::RecallASWFleets()
{
    for (CNavalUnit* f : Snapshot(aswFleets)) {
        if (!aswFleets.Contains(f))
            continue;
        const bool inHomePort = homePorts.Contains(static_cast<int32_t>(f->province));
        const bool idle = f->mission.GetKind() == MISSION_NONE || f->mission.HasExpired();
        if (inHomePort && idle) {
            CNavalUnit* base = aswFleets.GetCount() != 1 ? FindBaseFleetAt(NearestHomePort(f, false)) : nullptr;
            if (base && base != f)
                MergeInto(f, base);
            continue;
        }
        if (f->IsMoving() || f->IsInBattle()) {
            if (f->GetDivisionCount() == 0 && country)
                country->SendRequestDisbandUnit(f);
        } else {
            MoveTo(f, NearestHomePort(f, false));
        }
    }
}

void CAIAdmiral::RetargetASWPatrol(CAIForcePlan* plan)
{
    if (!plan)
        return;
    const CProvince* target = plan->GetTarget();
    const float current = target ? GetSeaAreaThreat(target->area) : 0.0f;
    if (seaAreaCandidates.IsEmpty()) {
        if (current == 0.0f)
            plan->Cancel();
        return;
    }
    const SeaAreaCandidate& best = seaAreaCandidates.head->value;
    CProvince* first = FirstProvinceOf(best.area);
    if (current < best.score && first) {
        plan->target = first;
        plan->priority = best.score;
    }
}
