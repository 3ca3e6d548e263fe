// The hourly steps of the air plans and their values.
#include "ai/air/AirPlans.h"

#include <cstdio>
#include <vector>

#include "ai/AIKing.h"
#include "units/ForceSummary.h"
#include "ai/air/AirCommander.h"
#include "ai/air/AirSamples.h"
#include "ai/air/AirUnitNodes.h"
#include "core/ObjectRegistry.h"
#include "country/CountryTable.h"
#include "country/ProvinceDistance.h"
#include "database/GlobalData.h"
#include "engine/GameTimer.h"
#include "map/Building.h"
#include "map/Province.h"
#include "platform/Random.h"
#include "units/Division.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace {

const CAirDivision* AsAirDivision(const CDivision* d) { return dynamic_cast<const CAirDivision*>(d); }

// The search climbs the parent chain from the given agent and ends at the first king or air
// commander met. A king is asked for its commander, so the result can differ from the agent that
// ended the walk. Null comes back when the chain holds neither, and the callers test for it.
CAIAirCommander* AirCommanderOf(CAIAgent* agent)
{
    for (CAIAgent* a = agent; a; a = a->GetParent()) {
        if (a->IsKing())
            return static_cast<CAIKing*>(a)->GetAirCommander();
        if (auto* c = dynamic_cast<CAIAirCommander*>(a))
            return c;
    }
    return nullptr;
}

// The preference is a percentage and the mission order takes a share: 50 becomes 0.5. Without a
// country the share is 0.
float AirMissionShare(const CCountry* country) { return country ? country->ai_prefs.air_mission_percentage * 0.01f : 0.0f; }

}  // namespace

// Adds up the force records of the unit's divisions. Nodes marked as removed still count here,
// unlike in IsParatrooperArmy; a null unit gives an empty summary.
CForceSummary AirGroupForce(const CAirUnit* unit)
{
    CForceSummary sum;
    if (!unit)
        return sum;
    for (const CLinkedListNode<CDivision*>* n = unit->divisions.head; n; n = n->next)
        if (n->value)
            sum.Add(GetDivisionForceRecord(*n->value));
    return sum;
}

// True only for a land unit with at least one live division and every live division of base_type
// 6. A single other division, or a live node without a division, rules the army out.
bool IsParatrooperArmy(const CUnit* unit)
{
    if (!unit || !unit->IsLandUnit())
        return false;
    // Nodes being removed are no longer the army's.
    bool any = false;
    for (const CLinkedListNode<CDivision*>* n = unit->divisions.head; n; n = n->next) {
        if (n->removed)
            continue;
        if (!n->value || n->value->base_type != 6)
            return false;
        any = true;
    }
    return any;
}

// Returns the first division in list order with the nuke flag set, or null. The strike timer uses
// it both to unload a bomb before an ordinary strike and to see whether a nuke is still aboard.
CDivision* FirstNukeCarrier(const CAirUnit* unit)
{
    if (!unit)
        return nullptr;
    for (const CLinkedListNode<CDivision*>* n = unit->divisions.head; n; n = n->next)
        if (n->value && n->value->flags[kFlagCarriesNuke])
            return n->value;
    return nullptr;
}

namespace {

// Each country's air unit nodes for the search below, asked for by every reorganising plan's
// value: while a list stands, its armies and fleets are not read again.
CAirUnitNodes& AirNodesFor(const CCountry* country)
{
    // Sized once for the whole table and indexed without a check, so the caller must make sure
    // that the country's index is below kCountryTableSize.
    static std::vector<CAirUnitNodes> byIndex(kCountryTableSize);
    return byIndex[country->GetIndex()];
}

}  // namespace

// Finds the first air unit in list order whose divisions all belong to the given task force.
// Callers compare the result with a unit or its base, so where two pure groups exist the order of
// the list decides which one counts as the task force's group.
CAirUnit* FindPureGroup(CCountry* country, const CAIPlannedTaskForce* taskForce)
{
    if (!country || !taskForce)
        return nullptr;
    auto pureOne = [&](CLinkedListNode<CUnit*>* n) -> CAirUnit* {
        CUnit* u = n->removed ? nullptr : n->value;
        CAirUnit* air = u && !u->deleting ? u->AsAirUnit() : nullptr;
        // A unit without divisions would pass the loop below untested, so it is turned away first.
        if (!air || air->divisions.IsEmpty())
            return nullptr;
        bool pure = true;
        for (const CLinkedListNode<CDivision*>* d = air->divisions.head; d && pure; d = d->next) {
            const CAirDivision* ad = d->value ? AsAirDivision(d->value) : nullptr;
            // A missing division, or one that is no air division, makes the whole unit impure,
            // just as a division of another task force does.
            pure = ad && ad->GetTaskForce() == taskForce;
        }
        return pure ? air : nullptr;
    };
    // The nodes holding no air unit are the ones the walk of the whole list passes over; the
    // search changes no list.
    if (country->GetIndex() < uint32_t(kCountryTableSize)) {
        for (CLinkedListNode<CUnit*>* n : AirNodesFor(country).Of(country))
            if (CAirUnit* air = pureOne(n))
                return air;
        return nullptr;
    }
    // A country whose index lies outside the table has no kept node list, so its full unit list is
    // walked with the same test.
    for (CLinkedListNode<CUnit*>* n = country->units.head; n; n = n->next)
        if (CAirUnit* air = pureOne(n))
            return air;
    return nullptr;
}

// --- Idle ---

void CAIAirIdlePlan::Start()
{
    state = 0;
    CAIAirPlan::Start();
}

// State 0 is the first look, 1 is flying home and 2 is at base. The rebase order is given once, on
// leaving state 0; later ticks only watch for arrival.
void CAIAirIdlePlan::OnTimer(uint32_t)
{
    CAirUnit* u = nullptr;
    if (!BeginTimer(u))
        return;
    if (state == 0) {
        if (IsAtBase(u)) {
            state = 2;
        } else {
            OrderRebase(u);
            state = 1;
        }
    } else if (state == 1 && IsAtBase(u)) {
        state = 2;
    }
    // Each tick arms the next one, an hour on. When BeginTimer refuses, the early return leaves
    // this undone.
    PostAITickHours(1, 0);
}

// A small positive value that falls as the base fills: distance factor 1 and load factor 2 give
// 0.05. That is still above the 0 a support plan must beat to be chosen, so idling wins where
// nothing better is on offer.
float CAIAirIdlePlan::GetValue() { return GetDistanceFactor() * 0.1f / GetLoadFactor(); }

// --- Reorganize ---

void CAIAirReorganizePlan::Start()
{
    state = 0;
    CAIAirPlan::Start();
}

// The unit is brought to its base, split once, and then watched in state 4 until what is left of
// it belongs to one task force, which ends the plan.
void CAIAirReorganizePlan::OnTimer(uint32_t)
{
    CAirUnit* u = GetFirstUnit();
    if (!u) {
        Cancel();
        return;
    }
    // The unit is fetched before BeginTimer because the sample scope needs it and has to cover
    // that call as well.
    AirSampleScope sample(kReorganizeSampleLine, u);
    if (!BeginTimer(u))
        return;
    switch (state) {
    case 0:
        if (IsAtBase(u)) {
            SplitGroup(u);
            state = 4;
        } else {
            OrderRebase(u);
            state = 1;
        }
        break;
    case 1:
        if (IsAtBase(u)) {
            SplitGroup(u);
            state = 4;
        }
        break;
    case 2:
        SplitGroup(u);
        state = 4;
        break;
    case 4: {
        // The view is built from the unit at each tick, so it is the current divisions that are
        // tested after the orders of SplitGroup.
        CAIUnitTaskForce view(u);
        if (view.IsInOneTaskForce()) {
            Cancel();
            return;
        }
        break;
    }
    default:
        break;
    }
    PostAITickHours(1, 0);
}

float CAIAirReorganizePlan::GetValue()
{
    CAirUnit* u = air_group.GetUnit();
    if (!u)
        return 0.0f;
    if (!u->divisions.IsEmpty()) {
        // Only the first division is asked for its task force; if it has none, the plan is worth
        // nothing. A null first node ends the same way.
        const CAirDivision* first = u->divisions.head->value ? AsAirDivision(u->divisions.head->value) : nullptr;
        const CAIPlannedTaskForce* planned = first ? first->GetTaskForce() : nullptr;
        if (!planned)
            return 0.0f;
        // Where a pure group of that task force already stands, only its own base keeps a value,
        // which draws the unit to the place where its divisions can join the group.
        if (const CAirUnit* pure = FindPureGroup(u->GetOwner(), planned); pure && pure->GetBaseAirBase() != base)
            return 0.0f;
    }
    // The gain is the planned value minus the present one. With 30000 planned, 10000 present,
    // distance 1 and load 2 it is 20000 / 2 * 0.0001 = 1. A group already at or above its plan
    // gets zero or less and cannot win the choice.
    return (air_group.GetPlannedValue() - air_group.GetTotalValue()) * GetDistanceFactor() / GetLoadFactor() *
           0.0001f;
}

void CAIAirReorganizePlan::SplitGroup(CAirUnit* unit)
{
    CCountry* c = country ? country : (unit ? unit->GetOwner() : nullptr);
    if (!unit || !c)
        return;
    // The divisions are copied out first because the orders below move them to other units, and
    // the walk must not depend on a list that changes under it.
    std::vector<CDivision*> divisions;
    for (CLinkedListNode<CDivision*>* n = unit->divisions.head; n; n = n->next)
        if (n->value && !n->removed)
            divisions.push_back(n->value);
    // The unit's own wings stay when the unit is itself their task force's group.
    int32_t staying = 0;
    for (CDivision* d : divisions) {
        const CAirDivision* ad = AsAirDivision(d);
        const CAIPlannedTaskForce* planned = ad ? ad->GetTaskForce() : nullptr;
        // Searched again for each division, so that a unit made for an earlier one can take the
        // next of the same task force once the earlier orders have taken effect.
        CAirUnit* group = planned ? FindPureGroup(c, planned) : nullptr;
        if (!planned || group == unit) {
            ++staying;
            continue;
        }
        // Divisions join an existing group only in the same province. If the group is elsewhere, a
        // new unit is made on the spot.
        if (group && group->province == unit->province) {
            c->SendAddDivisionById(d, group);
            continue;
        }
        // The id is taken before the order is sent, so the new unit can be looked up by it at once
        // or, if it does not exist yet, still be named in the order that adds the division.
        const CObjectId id = NewDynamicId();
        c->SendCreateAir(id, unit->province, CObjectId(), "");
        CUnit* created = dynamic_cast<CUnit*>(FindDynamicObject(id));
        CAirUnit* fresh = created ? created->AsAirUnit() : nullptr;
        if (!fresh) {
            // On a network host the unit comes with the next pass: the division joins it by id and
            // the King hands the unit to the commander when it arrives.
            c->SendAddDivision(id, d->GetId());
            continue;
        }
        c->SendAddDivisionById(d, fresh);
        // The new unit gets a reorganising plan of its own, at its own base or else at this
        // plan's, and is handed to the parent so that it does not stand without an agent.
        auto* next = new CAIAirReorganizePlan(owner);
        CAirBase* home = fresh->GetBaseAirBase();
        next->SetAirGroup(CAIUnitTaskForce(fresh), home ? home : base);
        fresh->SetMissionAgent(next);
        if (parent)
            parent->AssignAirUnit(fresh);
    }
    // The old unit is disbanded only when no division stays. Of three wings, one without a task
    // force is enough to keep it.
    if (staying == 0)
        c->SendRequestDisbandUnit(unit);
}

// --- Strikes ---

void CAIStrikeChoice::Begin(CCountry* viewer, int32_t kinds)
{
    provinces = GetProvinceCount();
    pictures.Begin(viewer, provinces);
    // The caller must have set own before this call, since own_alone is built from it here and not
    // refreshed later.
    own_alone = CForceSummary();
    own_alone.Add(own);
    // The table holds one row of provinces for each kind: with 3000 provinces, kind 2 at province
    // 5 is entry 6005. It only grows, and negative counts are taken as zero before the unsigned
    // product.
    const size_t need = size_t(kinds > 0 ? kinds : 0) * size_t(provinces > 0 ? provinces : 0);
    if (scores.size() < need)
        scores.resize(need);
    // A fresh stamp of the pictures leaves every older score stale; on its wrap both start over.
    if (pictures.stamp == 1)
        for (Score& s : scores)
            s.stamp = 0;
    // With no base set, GetValue does not take over the load and distance left from the previous
    // unit's choice.
    base = nullptr;
}

void CAIAirStrikePlan::Start()
{
    state = 0;
    CAIAirPlan::Start();
}

void CAIAirStrikePlan::SetTarget(const CAIUnitTaskForce& group, CAirBase* airBase, CProvince* province)
{
    SetAirGroup(group, airBase);
    target = province;
}

// State 0 checks the base, 1 waits for arrival, 2 issues the mission and 3 follows it. Each step
// takes its own tick, so even a unit already based gets its mission on the second tick and not the
// first.
void CAIAirStrikePlan::OnTimer(uint32_t)
{
    CAirUnit* u = nullptr;
    if (!BeginTimer(u))
        return;
    switch (state) {
    case 0:
        if (IsBased(u)) {
            state = 2;
        } else {
            OrderRebase(u);
            state = 1;
        }
        break;
    case 1:
        if (IsBased(u))
            state = 2;
        break;
    case 2:
        // An ordinary strike must not fly with a nuke aboard, so the first carrier is told to
        // unload before the mission goes out.
        if (!IsNukePlan())
            if (CDivision* carrier = FirstNukeCarrier(u); carrier && country)
                country->SendUnloadNuke(carrier);
        IssueMission(u, target ? int32_t(target->identifier) : 0);
        // IssueMission is virtual and may cancel the plan, as the nuke strike does over a province
        // reserved by another. The state and the timer must then be left alone.
        if (IsCancelled())
            return;
        state = 3;
        break;
    case 3:
        // For a nuke strike, no carrier left aboard ends the plan.
        if (IsNukePlan() && !FirstNukeCarrier(u)) {
            Cancel();
            return;
        }
        break;
    default:
        break;
    }
    PostAITickHours(1, 0);
}

// The mission runs from today for 60 days. The second flag is passed through to the order; the
// scramble sets it to 1 and the other strikes to 0.
void CAIAirStrikePlan::OrderMission(CAirUnit* unit, int32_t kind, int32_t provinceId, uint8_t secondFlag)
{
    CGameDate end = Today();
    end.AddDays(60);
    CMission::Order(unit, kind, provinceId, AirMissionShare(country), 1, secondFlag, Today(), end, 1, -1, 0, 1, 0,
                    -1.0f, 0);
}

void CAIAirStrikePlan::IssueMission(CAirUnit* unit, int32_t provinceId)
{
    OrderMission(unit, GetMissionKind(), provinceId, 0);
}

// The value is the mean score of the rounds, divided by the base's load and multiplied by its
// distance factor: four supremacy rounds adding up to 40, with load 2 and distance 0.5, give 10 /
// 2 * 0.5 = 2.5. During a choice it reuses the shared force, pictures and scores, but it must draw
// the same random numbers as without them, or later draws in the game would shift.
float CAIAirStrikePlan::GetValue()
{
    CAirUnit* u = choice ? choice->unit : air_group.GetUnit();
    if (!u || !target || !country)
        return 0.0f;
    CForceMemory* memory = GlobalData.GetForceMemory();
    const bool supremacy = GetPlanType() == kAirPlanSupremacy;
    const int32_t rounds = ValueRounds();
    CForceSummary ownForce;
    // The group's force is summed only when no choice holds it. The local summary is declared
    // outside the expression so that the reference stays valid for the whole method.
    const CForceSummary& own = choice ? choice->own : (ownForce = AirGroupForce(u));
    const int32_t id = int32_t(target->identifier);
    auto ask = [&](bool& cached, bool keep = true) {
        cached = false;
        // Without a force memory the picture is empty apart from the viewing country, and it never
        // counts as cached.
        if (!memory) {
            CForceBalance picture;
            picture.country = country;
            return picture;
        }
        return choice && keep ? memory->Query(country, id, choice->pictures, cached) : memory->Query(country, id);
    };
    float sum = 0.0f;
    bool cached = false;
    if (supremacy) {
        // Without air records over the target the memory draws nothing and gives the same picture
        // in every round: the first round's picture and friendly sum serve the others, and each
        // round still draws its own score.
        const CForceMemoryEntry* entry = memory ? memory->GetEntry(id) : nullptr;
        const bool steady = !entry || entry->air.IsEmpty();
        // Land forces of a country neither allied with nor at war with the country add nothing
        // to the picture, which then holds the unit's force alone: the choice sums that once.
        const auto addsNothing = [&](const CForceSummary& land) {
            return !country->IsAlliedWith(land.country_id) && !country->IsAtWarWith(land.country_id);
        };
        if (steady && choice && (!entry || addsNothing(entry->land))) {
            static const CForceSummary none;
            sum = SumValueTargets(choice->own_alone, none, target, rounds);
        } else if (steady) {
            // Asked once and mostly of a province the choice has not seen: the memory's own
            // answer without records (the land summary on its side) is put together in place,
            // its own side summed straight on as the copy of it would be.
            CForceBalance picture;
            picture.country = country;
            if (entry)
                picture.AddIfRelevant(entry->land);
            picture.own.Add(own);
            sum = SumValueTargets(picture.own, picture.enemy, target, rounds);
        } else {
            // A round whose draws see no record gets the choice's kept picture, the same in every
            // such round of this value: its score but the draw is made once.
            CForceSummary keptFriendly;
            CCountry::CAirSupremacyRound keptRound;
            bool roundKept = false;
            for (int32_t i = 0; i < rounds; ++i) {
                // The memory is asked in every round, even once a kept picture exists, because the
                // query itself makes the random draws that decide which records are seen.
                const CForceBalance picture = ask(cached);
                if (cached && !roundKept) {
                    keptFriendly = picture.own;
                    keptFriendly.Add(own);
                    keptRound = country->GetAirSupremacyRound(keptFriendly, picture.enemy, target);
                    roundKept = true;
                }
                // A usable kept round makes only its own draw through Score. Otherwise the round
                // goes on to ValueTarget with the kept friendly sum.
                if (cached && keptRound.usable) {
                    sum += keptRound.Score();
                    continue;
                }
                CForceSummary friendly;
                if (!cached) {
                    friendly = picture.own;
                    friendly.Add(own);
                }
                // ValueTarget takes the defender by a reference it may write to, so it gets a copy
                // and the picture stays as the memory gave it.
                CForceSummary enemy = picture.enemy;
                sum += ValueTarget(cached ? keptFriendly : friendly, enemy, target);
            }
        }
    } else {
        CForceBalance picture = ask(cached);
        // The score table is indexed by kind and province, so both must lie inside the bounds that
        // Begin sized it for. Anything else is scored directly.
        if (cached && choice_kind >= 0 && id < choice->provinces) {
            // The other kinds draw nothing, so a picture seen before scores as it did then.
            CAIStrikeChoice::Score& score = choice->scores[size_t(choice_kind) * size_t(choice->provinces) + size_t(id)];
            // A stamp other than the current one means the score belongs to an earlier choice and
            // has to be worked out again before it is used.
            if (score.stamp != choice->pictures.stamp) {
                score.value = ValueTarget(own, picture.enemy, target);
                score.stamp = choice->pictures.stamp;
            }
            sum += score.value;
        } else {
            sum += ValueTarget(own, picture.enemy, target);
        }
    }
    // The choice's factors belong to one base only. A plan set at any other base works out its
    // own.
    if (choice && choice->base == base)
        return sum / float(rounds) / choice->load * choice->distance;
    return sum / float(rounds) / GetLoadFactor() * GetDistanceFactor();
}

float CAIAirStrikePlan::SumValueTargets(const CForceSummary& attacker, const CForceSummary& defender,
                                        CProvince* province, int32_t rounds)
{
    float sum = 0.0f;
    for (int32_t i = 0; i < rounds; ++i) {
        // Each round starts from an untouched defender, since ValueTarget may change the one it is
        // given.
        CForceSummary fresh = defender;
        sum += ValueTarget(attacker, fresh, province);
    }
    return sum;
}

// Stands in for GetValue where only its effect on the random sequence matters: if the value would
// make 12 draws, 12 are skipped. False means nothing was skipped, because a choice is running or
// the number of draws is not known in advance.
bool CAIAirStrikePlan::SkipValue()
{
    if (choice || ValueTargetDraws() < 0)
        return false;
    // GetValue returns 0 here before drawing anything, so there is nothing to skip.
    if (!target || !country)
        return true;
    // Without air records the steady rounds ask the memory once and it draws nothing.
    CForceMemory* memory = GlobalData.GetForceMemory();
    const CForceMemoryEntry* entry = memory ? memory->GetEntry(int32_t(target->identifier)) : nullptr;
    const int32_t draws = ValueDraws(entry ? entry->air.GetCount() : 0);
    // Without its unit the value draws nothing either: the unit is looked up only where it matters.
    if (draws > 0 && air_group.GetUnit())
        plat::SkipRandom(uint32_t(draws));
    return true;
}

void CAIAirStrikePlan::Describe(char* out, int32_t size)
{
    if (!out || size <= 0)
        return;
    const char* typeName = GetAIPlanTypeName(GetPlanType());
    const CProvince* at = base ? ProvinceAt(base->location) : nullptr;
    std::snprintf(out, size_t(size), "Plan: %s\tAirbase: %s\tTarget: %s\tValue: %0.2f", typeName ? typeName : "",
                  at && at->GetName() ? at->GetName() : "", target && target->GetName() ? target->GetName() : "",
                  double(GetValue()));
}

// The score is a member function fixed by the template argument, so kinds differ only in plan
// type, mission number and scoring method.
template <int32_t PlanType, int32_t Mission, float (CCountry::*Score)(const CForceSummary&, CForceSummary&, CProvince*)>
float CAIAirStrikeKind<PlanType, Mission, Score>::ValueTarget(const CForceSummary& attacker, CForceSummary& defender,
                                                              CProvince* province)
{
    return country ? (country->*Score)(attacker, defender, province) : 0.0f;
}

// The template's body is visible only in this source file, so each kind used elsewhere needs its
// instantiation here. A new kind without one would fail to link.
template class CAIAirStrikeKind<kAirPlanInterdiction, 11, &CCountry::ScoreInterdiction>;
template class CAIAirStrikeKind<kAirPlanGroundAttack, 10, &CCountry::ScoreGroundAttack>;
template class CAIAirStrikeKind<kAirPlanLogisticalStrike, 13, &CCountry::ScoreLogisticalStrike>;
template class CAIAirStrikeKind<kAirPlanRunwayCratering, 14, &CCountry::ScoreRunwayCratering>;
template class CAIAirStrikeKind<kAirPlanStrategicStrike, 12, &CCountry::ScoreStrategicStrike>;
template class CAIAirStrikeKind<kAirPlanInstallationStrike, 15, &CCountry::ScoreInstallationStrike>;
template class CAIAirStrikeKind<kAirPlanNavalStrike, 16, &CCountry::ScoreNavalStrike>;
template class CAIAirStrikeKind<kAirPlanPortStrike, 17, &CCountry::ScorePortStrike>;
template class CAIAirStrikeKind<kAirPlanBombConvoys, 18, &CCountry::ScoreBombConvoys>;
template class CAIAirStrikeKind<kAirPlanAirSupply, 19, &CCountry::ScoreAirSupply>;

float CAIAirSupremacyPlan::ValueTarget(const CForceSummary& attacker, CForceSummary& defender, CProvince* province)
{
    return country ? country->ScoreAirSupremacy(attacker, defender, province) : 0.0f;
}

float CAIAirSupremacyPlan::SumValueTargets(const CForceSummary& attacker, const CForceSummary& defender,
                                           CProvince* province, int32_t rounds)
{
    // The country sums all rounds in one call in place of the base class's loop, which copies the
    // defender each time.
    return country ? country->SumAirSupremacyScores(attacker, defender, province, rounds) : 0.0f;
}

int32_t CAIAirSupremacyPlan::GetMissionKind() const { return MISSION_AIR_SUPERIORITY; }

void CAIAirSupremacyPlan::IssueMission(CAirUnit* unit, int32_t provinceId)
{
    const CProvince* at = ProvinceAt(provinceId);
    const uint32_t home = unit ? unit->province : 0;
    // The unit's own province and its direct neighbours count as near home. If the country allows
    // scrambling, a unit in 120 with its target in adjacent 121 scrambles; with a target two
    // provinces away it flies air superiority.
    const bool nearHome = at && (at->identifier == home || at->HasNeighbour(int32_t(home)));
    if (country && country->ai_scramble && nearHome)
        OrderMission(unit, MISSION_AIR_SCRAMBLE, provinceId, 1);
    else
        OrderMission(unit, MISSION_AIR_SUPERIORITY, provinceId, 0);
}

// --- Nuke ---

CAIAirNukeStrikePlan::~CAIAirNukeStrikePlan()
{
    // The reservation is released only if it is this plan's own, as the province may be held by
    // another. A reserved_province of 0 means that none was made.
    if (CProvince* p = reserved_province ? ProvinceAt(int32_t(reserved_province)) : nullptr)
        if (p->nuke_reservation == this)
            p->nuke_reservation = nullptr;
    // The flag makes sure the shared counter goes down once per plan, either here or in
    // IssueMission.
    if (committed) {
        --CommittedNukePlans;
        committed = 0;
    }
}

int32_t CAIAirNukeStrikePlan::GetMissionKind() const { return MISSION_NUKE; }

float CAIAirNukeStrikePlan::ValueTarget(const CForceSummary& attacker, CForceSummary& defender, CProvince* province)
{
    // A province reserved by another nuke plan scores 0, which cannot win the choice, so two plans
    // do not pick the same target.
    if (!country || (province && province->nuke_reservation && province->nuke_reservation != this))
        return 0.0f;
    return country->ScoreNukeStrike(attacker, defender, province);
}

void CAIAirNukeStrikePlan::Commit(uint32_t provinceId)
{
    // The counter is compared with the country's stock when nuke plans are offered: with two bombs
    // and one plan committed, 2 > 1 still allows another. This must run once per plan, because the
    // flag gives back only one.
    ++CommittedNukePlans;
    committed = 1;
    CProvince* p = ProvinceAt(int32_t(provinceId));
    if (p && !p->nuke_reservation) {
        reserved_province = provinceId;
        p->nuke_reservation = this;
    }
}

void CAIAirNukeStrikePlan::IssueMission(CAirUnit* unit, int32_t provinceId)
{
    const CProvince* p = ProvinceAt(provinceId);
    // The province may be held by another plan by the time the unit is based, so the reservation
    // is checked again before a bomb is loaded.
    if (p && p->nuke_reservation && p->nuke_reservation != this) {
        Cancel();
        return;
    }
    if (unit && country)
        for (CLinkedListNode<CDivision*>* n = unit->divisions.head; n; n = n->next)
            if (n->value && country->CanStrategicallyBomb(n->value)) {
                unit->GetOwner()->SendLoadNuke(n->value);
                // One bomb is enough: only the first division able to bomb strategically is told
                // to load.
                break;
            }
    // Once the load order is out, the plan no longer counts against the stock. Its reservation of
    // the province stays until the plan is destroyed.
    if (committed) {
        --CommittedNukePlans;
        committed = 0;
    }
    OrderMission(unit, MISSION_NUKE, provinceId, 0);
}

// --- Airborne assault ---

CAIAirborneAssaultPlan::~CAIAirborneAssaultPlan()
{
    // The request points back at its plan, so that link must be cut before the plan goes, but only
    // while it still names this one.
    if (request && request->plan == this)
        request->ClearPlan();
    request = nullptr;
}

float CAIAirborneAssaultPlan::GetValue()
{
    CAirUnit* u = air_group.GetUnit();
    if (!u)
        return 0.0f;
    // A unit already carrying troops or holding a request outbids the 100000 of a fresh assault.
    if (!u->carriedLand.IsEmpty() || request)
        return 110000.0f;
    const CProvince* at = base ? ProvinceAt(base->location) : nullptr;
    if (!at)
        return 0.0f;
    for (const CLinkedListNode<CUnit*>* n = at->units.head; n; n = n->next) {
        const CUnit* land = n->removed ? nullptr : n->value;
        if (!land || !land->IsLandUnit() || !IsParatrooperArmy(land))
            continue;
        // The army must fit the free transport space and have the same owner as the air unit. The
        // first one that does settles the value, since what remains to be asked, a free request,
        // does not depend on the army.
        if (land->GetDivisionCount() <= u->GetFreeTransportCapacity() && land->GetOwner() == u->GetOwner()) {
            const CAIAirCommander* commander = AirCommanderOf(parent ? parent : owner);
            return commander && commander->HasFreeAirdropRequest() ? 100000.0f : 0.0f;
        }
    }
    return 0.0f;
}

void CAIAirborneAssaultPlan::Start()
{
    drop_state = 0;
    CGameDate d = Today();
    d.AddDays(3);
    CAIAirCommander* commander = AirCommanderOf(parent ? parent : owner);
    AirdropRequest* free = commander ? commander->FirstFreeAirdropRequest() : nullptr;
    // With no free request the plan makes one for the unit's present mission target, wished for
    // today, and starts in state 4, where it only waits for the hold to empty.
    if (!free && commander) {
        const CAirUnit* u = GetFirstUnit() ? GetFirstUnit() : air_group.GetUnit();
        const int32_t where = u ? u->mission.target : 0;
        commander->AddAirdropRequest(uint32_t(where > 0 ? where : 0), Today());
        free = commander->FirstFreeAirdropRequest();
        drop_state = 4;
    }
    if (free) {
        // Both directions are linked together, since Stop and the destructor release the request
        // only if it names this plan.
        request = free;
        free->plan = this;
        free->scheduled = d;
    }
    CAIAirPlan::Start();
}

void CAIAirborneAssaultPlan::Stop()
{
    // The request is freed first so that another plan can take it up.
    if (request && request->plan == this)
        request->ClearPlan();
    CAIAirPlan::Stop();
}

void CAIAirborneAssaultPlan::Describe(char* out, int32_t size)
{
    if (!out || size <= 0)
        return;
    const char* typeName = GetAIPlanTypeName(GetPlanType());
    const CProvince* at = base ? ProvinceAt(base->location) : nullptr;
    const CProvince* drop = request ? ProvinceAt(int32_t(request->province)) : nullptr;
    std::snprintf(out, size_t(size),
                  "Plan: %s\tAirbase: %s\tValue: %0.2f\tAirdrop target: %s\tWished Date: %d\tScheduled Date: %d",
                  typeName ? typeName : "", at && at->GetName() ? at->GetName() : "", double(GetValue()),
                  drop && drop->GetName() ? drop->GetName() : "", request ? request->wished.TotalHours() : 0,
                  request ? request->scheduled.TotalHours() : 0);
}

void CAIAirborneAssaultPlan::OnTimer(uint32_t)
{
    CAirUnit* u = GetFirstUnit();
    if (!u) {
        Cancel();
        return;
    }
    AirSampleScope sample(kAirborneSampleLine, u);
    // In combat the steps are put off, but the timer is kept going so the plan resumes afterwards.
    if (IsInAnyCombat(u)) {
        PostAITickHours(1, 0);
        return;
    }
    // When the unit has a mission agent, the request is given back. An empty unit ends the plan;
    // one with troops aboard goes to state 5 until they are out.
    if (u->GetMissionAgent()) {
        if (request && request->plan == this)
            request->ClearPlan();
        if (u->carriedLand.IsEmpty()) {
            Cancel();
            return;
        }
        drop_state = 5;
    }
    if (BaseInUnfriendlyHands(u)) {
        Cancel();
        return;
    }
    Step(u);
    if (IsCancelled())
        return;
    PostAITickHours(1, 0);
}

void CAIAirborneAssaultPlan::Step(CAirUnit* u)
{
    CAIAirCommander* commander = AirCommanderOf(parent ? parent : owner);
    // State 0 runs on into state 1 within the same tick, so a unit already at its base loads
    // without an hour's delay.
    if (drop_state == 0) {
        OrderRebase(u);
        drop_state = 1;
    }
    switch (drop_state) {
    case 1: {
        if (int32_t(u->province) != GetBaseProvinceId())
            break;
        if (const CProvince* at = ProvinceAt(GetBaseProvinceId())) {
            // The armies are gathered first and loaded afterwards, because loading may take them
            // off the province's unit list during the walk.
            std::vector<CUnit*> loadable;
            for (const CLinkedListNode<CUnit*>* n = at->units.head; n; n = n->next) {
                CUnit* land = n->removed ? nullptr : n->value;
                if (!land || !land->IsLandUnit() || !u->CanCarry(land))
                    continue;
                for (const CLinkedListNode<CDivision*>* d = land->divisions.head; d; d = d->next)
                    if (d->value && d->value->base_type == 6) {
                        loadable.push_back(land);
                        break;
                    }
            }
            if (country)
                for (CUnit* land : loadable)
                    country->SendLoadParatrooperInto(u, land);
        }
        CAirBase* staging = base;
        const uint32_t drop = request ? request->province : 0;
        // Picks the allied base nearest the drop province; on a tie the earlier one stays, so
        // distances 400, 250, 250 give the second. Without a drop province or a base nearer than
        // 100000 the current base is kept.
        float best = 100000.0f;
        if (commander && drop)
            for (CAirBase* b : commander->GetAlliedAirBases()) {
                const float d = float(GetProvinceDistance(uint32_t(b->location), drop));
                if (d < best) {
                    best = d;
                    staging = b;
                }
            }
        // The plan moves its registration with it, so that the old base's load forgets it.
        if (staging != base) {
            if (base)
                base->RemovePlan(this);
            if (staging)
                staging->AddPlan(this);
        }
        // A copy is passed because SetAirGroup takes its group by reference and replaces the very
        // member it would otherwise be reading.
        const CAIUnitTaskForce group = air_group;
        SetAirGroup(group, staging);
        // This has to follow SetAirGroup, as the order and the arrival test below both go by the
        // plan's base, now the staging one.
        OrderRebase(u);
        drop_state = 2;
        if (int32_t(u->province) == GetBaseProvinceId())
            drop_state = 3;
        break;
    }
    case 2:
        if (int32_t(u->province) == GetBaseProvinceId())
            drop_state = 3;
        break;
    case 3:
        // The drop waits for the wished date of the request; the scheduled date set in Start plays
        // no part here.
        if (request && Today().IsAtOrAfter(request->wished)) {
            CMission::Order(u, MISSION_AIRBORNE_ASSAULT, int32_t(request->province), AirMissionShare(country), 1, 0,
                            CGameDate(0, 0, 0, 0), CGameDate(0, 0, 0, 0), 1, -1, 0, 1, 0, -1.0f, 0);
            drop_state = 4;
        }
        break;
    case 4:
        // An empty hold is the sign that the drop is over. The request then leaves the commander's
        // list and the plan ends.
        if (u->carriedLand.IsEmpty()) {
            if (commander && request)
                commander->RemoveAirdropRequest(request->province);
            Cancel();
        }
        break;
    case 5:
        // The request was already given back when this state was set, so only the end of the plan
        // is left to do.
        if (u->carriedLand.IsEmpty())
            Cancel();
        break;
    default:
        break;
    }
}
