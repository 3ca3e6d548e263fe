// The hourly leader tasks: commanders for the units that need one, senior leaders for the
// headquarters, promotions to keep the upper ranks filled, and the fall of fighting commanders.
// Everything goes out as events; nothing here changes a unit or a leader itself.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/Log.h"
#include "country/Country.h"
#include "country/automation/AutoLeaders.h"
#include "country/automation/AutomationObserver.h"
#include "country/automation/LeaderRating.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "map/Province.h"
#include "map/TerrainTypes.h"
#include "platform/Random.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/LeaderInputs.h"
#include "units/LeaderTraits.h"
#include "units/Unit.h"

namespace {

// The leader walks read a few fields of each unit and do little more: the lines are asked for well
// ahead of the body, or it waits on each.
constexpr size_t kLightWalkAhead = 24;

bool AlTrait(const CLeader* leader, LeaderTraitBit bit) { return leader && LeaderHasTrait(leader->traits, bit); }

bool AlSenior(const CLeader* leader) { return leader && leader->rank >= 0 && leader->rank <= 1; }

// Placeholder ranks above 3 command as rank 3.
bool AlJunior(const CLeader* leader) { return leader && leader->rank >= 2; }

/** What an over-limit unit is worth to a leader: the fewer divisions too many, the better. */
float AlOverLimit(int32_t divisions, int32_t limit) { return 1.0f / float(divisions - limit + 1); }

float AlBase(CLeader* leader)
{
    float base = float(leader->skill) + leader->GetExperienceProgress();
    if (leader->max_skill > 0) {
        base += float((leader->max_skill - leader->skill) / leader->max_skill);
    } else {
        const CCountry* owner = leader->GetCountry();
        const char* ownerName = owner && owner->GetName() ? owner->GetName() : "";
        LogDebug("Warning! Military leader %s from %s has %d max skill!!!\n", leader->name.c_str(), ownerName,
                 leader->max_skill);
    }
    return base;
}

/** The land table's terms of one division. */
float AlLandDivisionTerms(const CLeader* l, const CDivision* d, float s)
{
    const bool off = AlTrait(l, kTraitOffensiveDoctrine);
    const bool def = AlTrait(l, kTraitDefensiveDoctrine);
    const bool trick = AlTrait(l, kTraitTrickster);
    const bool fort = AlTrait(l, kTraitFortressBuster);
    const bool logi = AlTrait(l, kTraitLogisticsWizard);
    const bool panzer = AlTrait(l, kTraitPanzerLeader);
    const bool commando = AlTrait(l, kTraitCommando);
    const bool guard = AlTrait(l, kTraitOldGuard);
    switch (d->base_type) {
    case 0:  // infantry
        if (off) s += 3.0f;
        if (def) s += 2.0f;
        if (trick) s += 1.0f;
        if (fort) s += 1.0f;
        if (logi) s += 1.0f;
        if (panzer) s -= 3.0f;
        if (commando) s -= 5.0f;
        break;
    case 1:  // cavalry
    case 2:  // motorized
        if (off) s += 5.0f;
        if (def) s += 2.0f;
        if (trick) s += 1.0f;
        if (logi) s += 1.0f;
        if (panzer) s -= 1.0f;
        if (commando) s -= 5.0f;
        break;
    case 3:  // mechanized
    case 4:  // light_armor
    case 5:  // armor
        if (off) s += 3.0f;
        if (def) s += 2.0f;
        if (trick) s += 1.0f;
        if (logi) s += 2.0f;
        if (panzer) s += float(int32_t(d->model) + 4);
        if (commando && !panzer) s -= 5.0f;
        break;
    case 6:  // paratrooper
    case 7:  // marine
    case 8:  // bergsjaeger
        if (off) s += 3.0f;
        if (def) s += 2.0f;
        if (trick) s += 1.0f;
        if (fort) s += 1.0f;
        if (logi) s += 1.0f;
        if (commando) s += 6.0f;
        break;
    case 9:   // garrison
    case 11:  // militia
        if (off) s -= 5.0f;
        if (def && !logi) s += 2.0f;
        if (logi) s -= 2.0f;
        if (panzer) s -= 5.0f;
        if (commando) s -= 5.0f;
        break;
    case 10:  // hq
        if (panzer) s -= 2.0f;
        if (commando) s -= 5.0f;
        if (guard) s += 2.0f;
        break;
    default: break;
    }
    return s;
}

/** The province's terrain trait of the candidate, else the related one of the present commander. */
float AlTerrain(const CLeader* l, CUnit* u, const CProvince* p, float s)
{
    if (!p)
        return s;
    int32_t own = -1;
    int32_t related = -1;
    switch (p->terrain) {
    case TERRAIN_FOREST: own = kTraitForestFighter, related = kTraitJungleExpert; break;
    case TERRAIN_MOUNTAIN: own = kTraitMountainExpert, related = kTraitHillsFighter; break;
    case TERRAIN_DESERT: own = kTraitDesertFox; break;
    case TERRAIN_MARSH:
    case TERRAIN_JUNGLE: own = kTraitJungleExpert, related = kTraitForestFighter; break;
    case TERRAIN_HILLS: own = kTraitHillsFighter, related = kTraitMountainExpert; break;
    case TERRAIN_URBAN: own = kTraitUrbanFighter; break;
    default: return s;
    }
    if (AlTrait(l, LeaderTraitBit(own)))
        return s * (1.0f + GameConstants.combat.value[82]);
    if (related >= 0 && AlTrait(u->GetLeader(), LeaderTraitBit(related)))
        return s * (1.0f + GameConstants.combat.value[83]);
    return s;
}

float AlRateLand(CLeader* l, CUnit* u, float base, int32_t limit, int32_t n)
{
    const CProvince* p = u->GetProvince();
    float s = base * 3.0f;
    if (AlTrait(l, kTraitWinterSpecialist) && p && (p->climate == 1 || p->climate == 2))
        s = s * 2.0f;
    for (const CLinkedListNode<CDivision*>* node = u->divisions.head; node; node = node->next) {
        const CDivision* d = node->value;
        if (!d)
            continue;
        if (AlTrait(l, kTraitEngineer) && d->engineer_attached != 0.0f)
            s += 2.0f;
        s = AlLandDivisionTerms(l, d, s);
        if (d->IsLocked()) {
            if (AlTrait(l, kTraitOffensiveDoctrine))
                s = s * 0.1f;
            else if (AlTrait(l, kTraitDefensiveDoctrine))
                s += 5.0f;
            if (AlTrait(l, kTraitLogisticsWizard))
                s += 2.0f;
        }
    }
    s = AlTerrain(l, u, p, s);
    const CCountry* owner = u->GetOwner();
    if (!owner || !owner->IsAtWar()) {
        if (AlTrait(l, kTraitLogisticsWizard))
            s = s * 10.0f;
        if (AlTrait(l, kTraitOldGuard))
            s = s * (1.0f / 1.1f);
    } else if (AlTrait(l, kTraitOldGuard)) {
        s = s * (1.0f / 1.2f);
    }

    const bool hqDivision = u->HasHQDivision();
    CLeader* present = u->GetLeader();
    float r;
    if (AlSenior(l) && hqDivision && n == 1 && AlTrait(l, kTraitOldGuard))
        r = s + 50.0f;
    else if (l == present && u->IsHQUnit())
        r = s + 10.0f;
    else if (AlSenior(l) && hqDivision && AlJunior(present))
        r = s + 20.0f;
    else if (limit == n)
        r = s + 3.0f;
    else if (limit > n)
        r = s;
    else
        r = AlOverLimit(n, limit);
    if (!hqDivision && AlSenior(l))
        return r * (1.0f / 1.05f);
    return r;
}

float AlRateAir(const CLeader* l, const CUnit* u, float base, int32_t limit, int32_t n)
{
    float s = base * 1.1f;
    for (const CLinkedListNode<CDivision*>* node = u->divisions.head; node; node = node->next) {
        const CDivision* d = node->value;
        if (!d)
            continue;
        switch (d->base_type) {
        case 12:  // multi_role
        case 13:  // interceptor
            if (AlTrait(l, kTraitSpotter)) s += 2.0f;
            if (AlTrait(l, kTraitNightFlyer)) s += 1.0f;
            break;
        case 14:  // strategic_bomber
            if (AlTrait(l, kTraitCarpetBomber)) s += 2.0f;
            if (AlTrait(l, kTraitNightFlyer)) s += 1.0f;
            break;
        case 15:  // tactical_bomber
        case 17:  // cas
            if (AlTrait(l, kTraitTankBuster)) s += 2.0f;
            if (AlTrait(l, kTraitCarpetBomber)) s += 1.0f;
            break;
        case 16:  // naval_bomber
            if (AlTrait(l, kTraitFleetDestroyer)) s += 2.0f;
            break;
        default: break;
        }
    }
    if (AlTrait(l, kTraitSuperiorTactician))
        s = s * 2.0f;
    if (limit == n)
        return s + 1.5f;
    if (limit > n)
        return s;
    return AlOverLimit(n, limit);
}

float AlRateNaval(const CLeader* l, const CUnit* u, float base, int32_t limit, int32_t n)
{
    float s = base * 2.0f;
    if (AlTrait(l, kTraitSeawolf)) {
        bool submarines = u->divisions.head != nullptr;
        for (const CLinkedListNode<CDivision*>* node = u->divisions.head; node; node = node->next)
            if (!node->value || (node->value->base_type != 28 && node->value->base_type != 29))
                submarines = false;
        if (submarines)
            s = s * 3.0f;
    }
    for (const CLinkedListNode<CDivision*>* node = u->divisions.head; node; node = node->next) {
        const CDivision* d = node->value;
        if (!d)
            continue;
        switch (d->base_type) {
        case 26:  // carrier
            if (AlTrait(l, kTraitBlockadeRunner)) s += 3.0f;
            if (AlTrait(l, kTraitSpotter)) s += 3.0f;
            break;
        case 28:  // submarine
            if (AlTrait(l, kTraitSeawolf)) s += float(int32_t(d->model) + 4);
            if (AlTrait(l, kTraitBlockadeRunner)) s += 1.0f;
            if (AlTrait(l, kTraitSpotter)) s += 2.0f;
            break;
        case 30:  // transport
            if (AlTrait(l, kTraitBlockadeRunner)) s += 6.0f;
            if (AlTrait(l, kTraitSpotter)) s -= 2.0f;
            break;
        default:
            if (AlTrait(l, kTraitBlockadeRunner)) s += 1.0f;
            if (AlTrait(l, kTraitSpotter)) s += 1.0f;
            break;
        }
    }
    if (AlTrait(l, kTraitSuperiorTactician))
        s = s * 3.0f;
    if (AlTrait(l, kTraitOldGuard)) {
        const CCountry* owner = u->GetOwner();
        s = s * (owner && owner->IsAtWar() ? 1.0f / 1.2f : 1.0f / 1.1f);
    }
    if (limit == n)
        return s + 2.0f;
    if (limit > n)
        return s;
    return AlOverLimit(n, limit);
}

/** Inside the pass a leader short of command room is scored by its skill against the excess. */
float AlCandidateScore(CLeader* leader, CUnit* unit)
{
    const int32_t limit = leader->GetCommandLimit();
    const int32_t n = unit->divisions.GetCount();
    if (limit >= n)
        return RateLeaderForUnit(leader, unit);
    return float(leader->skill) * 0.5f / float(n - limit);
}

bool AlFree(const CLeader* leader) { return leader && leader->IsActiveCommander() && !leader->dormant; }

/** What a computer country's pass did: whether it sent an order, weighed a leader against a unit
 *  (the ratings read the ground, the divisions' kinds and the war, which the marks do not follow),
 *  or met a unit another country controls (whose leaders it then reads). A dry pass sends nothing. */
struct CLeaderPassRun {
    bool dry = false;
    bool sent = false;
    bool weighed = false;
    bool foreign = false;
};

void AlSendReplace(CCountry& from, CLeaderPassRun* run, const CObjectId& unit, const CObjectId& leader)
{
    if (run && (run->sent = true, run->dry))
        return;
    from.SendReplaceLeader(unit, leader);
}

void AlSendPromote(CCountry& from, CLeaderPassRun* run, CLeader* leader)
{
    if (run && (run->sent = true, run->dry))
        return;
    from.SendPromoteLeader(leader, 1);
}

// The kinds of unit a leader of the pool can command, one bit per category.
uint32_t AlPoolKinds(const std::vector<CLeader*>& pool)
{
    uint32_t kinds = 0;
    for (const CLeader* l : pool)
        if (l->category >= 0 && l->category <= 2)
            kinds |= 1u << l->category;
    return kinds;
}

bool AlPoolCommands(uint32_t kinds, const CUnit* u)
{
    return ((kinds & 1u) && u->IsLandUnit()) || ((kinds & 2u) && u->IsNavalUnit()) || ((kinds & 4u) && u->IsAirUnit());
}

/** What the promotions weigh: the active commanders by category and rank, and the divisions by
 *  unit kind. Integer counts, whatever order the units are met in. */
struct CLeaderRankCounts {
    int32_t held[3][4] = {};
    int32_t divisions[3] = {0, 0, 0};
    /** Whether the leaders list was counted already (the assignment's pool walk does it). */
    bool leadersCounted = false;

    void Leader(const CLeader* l)
    {
        if (l && l->category >= 0 && l->category <= 2 && l->IsActiveCommander() && l->rank >= 0 && l->rank <= 3)
            ++held[l->category][l->rank];
    }
    void Unit(const CUnit* u)
    {
        Leader(u->leader);
        const int32_t kind = u->IsLandUnit() ? 0 : u->IsNavalUnit() ? 1 : u->IsAirUnit() ? 2 : -1;
        if (kind >= 0)
            divisions[kind] += u->GetDivisionCount();
    }
};

}  // namespace

float RateLeaderForUnit(CLeader* leader, CUnit* unit)
{
    if (!leader || !unit)
        return 0.0f;
    const bool land = unit->IsLandUnit();
    const bool naval = unit->IsNavalUnit();
    const bool air = unit->IsAirUnit();
    if (!land && !naval && !air)
        return 0.0f;
    const float base = AlBase(leader);
    const int32_t limit = leader->GetCommandLimit();
    const int32_t n = unit->divisions.GetCount();
    if (land)
        return AlRateLand(leader, unit, base, limit, n);
    if (air)
        return AlRateAir(leader, unit, base, limit, n);
    return AlRateNaval(leader, unit, base, limit, n);
}

namespace {
void AlAssignLeaders(CCountry& country, CLeaderRankCounts* counts, CLeaderPassRun* run);
void AlPromoteShortRanks(CCountry& country, CLeaderRankCounts& counts, CLeaderPassRun* run);

void AlFetchEntry(const CLeader* l)
{
    __builtin_prefetch(&l->unit);  // with its country and dormant marks
    __builtin_prefetch(&l->startyear);
    __builtin_prefetch(&l->rank);  // with its category
}

CLeaderPassEntry AlEntry(const CLeader* l, int32_t year)
{
    CLeaderPassEntry e;
    if (!l)
        return e;
    e.leader = l;
    e.traits = l->traits;
    e.rank = l->rank;
    e.category = l->category;
    e.skill = l->skill;
    const bool due = l->rank >= 1 && l->rank <= 3 && l->rank_year[l->rank - 1] <= year;
    e.marks = (l->IsActiveCommander() ? 1u : 0u) | (l->dormant ? 2u : 0u) | (due ? 4u : 0u);
    return e;
}

void AlRatios(const CCountry& country, float out[9])
{
    const CAILeaderRatioPrefs& r = country.ai_prefs.leader_ratio;
    const float ratios[9] = {r.land_field_marshal, r.land_general,  r.land_lt_general,
                             r.sea_grand_admiral,  r.sea_admiral,   r.sea_vice_admiral,
                             r.air_marshal,        r.air_general,   r.air_lt_general};
    std::copy(ratios, ratios + 9, out);
}

/** The marks of what a quiet pass reads, as they stand now. */
void AlTakeMarks(CCountry& country, CLeaderPassMark& m)
{
    m.passedOver = 0;
    m.inputs = country.leader_inputs;
    m.world = LeaderInputsWorld;
    m.hqChanges = CDivisionBaseType::HQChanges();
    m.units = country.units.count;
    m.unitRemovals = country.units.removals;
    m.year = Today().year;
    m.computer = country.IsComputerControlled();
    AlRatios(country, m.ratios);
    m.leaders.clear();
    country.leader_nodes.Walk<kLightWalkAhead>(country.leaders, AlFetchEntry, [&](CLinkedListNode<CLeader*>* node) {
        if (!node->removed)
            m.leaders.push_back(AlEntry(node->value, m.year));
        return false;
    });
}

/** Whether everything the marks hold stands as they hold it; the counts first, the leaders last. */
bool AlMarksStand(CCountry& country, const CLeaderPassMark& m)
{
    if (m.inputs != country.leader_inputs || m.world != LeaderInputsWorld ||
        m.hqChanges != CDivisionBaseType::HQChanges() ||
        m.units != country.units.count || m.unitRemovals != country.units.removals || m.year != Today().year ||
        m.computer != country.IsComputerControlled())
        return false;
    float ratios[9];
    AlRatios(country, ratios);
    if (!std::equal(ratios, ratios + 9, m.ratios))
        return false;
    size_t i = 0;
    bool same = true;
    country.leader_nodes.Walk<kLightWalkAhead>(country.leaders, AlFetchEntry, [&](CLinkedListNode<CLeader*>* node) {
        if (node->removed)
            return false;
        same = i < m.leaders.size() && m.leaders[i] == AlEntry(node->value, m.year);
        ++i;
        return !same;
    });
    return same && i == m.leaders.size();
}

/** A pass that would have acted where the marks said it would not: the marks miss a change. */
void AlCheckSkip(CCountry& country)
{
    CLeaderPassRun run;
    run.dry = true;
    CLeaderRankCounts counts;
    AlAssignLeaders(country, &counts, &run);
    AlPromoteShortRanks(country, counts, &run);
    if (run.sent || run.weighed || run.foreign) {
        std::fprintf(stderr, "leader pass of country %u skipped but would act (sent %d weighed %d foreign %d)\n",
                     country.GetIndex(), int(run.sent), int(run.weighed), int(run.foreign));
        std::abort();
    }
}
}  // namespace

bool LeaderPassSkips = true;

void CCountry::AutoAssignLeaders() { AlAssignLeaders(*this, nullptr, nullptr); }

void AutoAssignAndPromoteLeaders(CCountry& country)
{
    NoteAutomationTask(country, "AutoAssignLeaders");
    // A pass that sent nothing and weighed nothing sends nothing again while nothing it read changed.
    CLeaderPassMark& mark = country.leader_pass;
    if (LeaderPassSkips && mark.quiet && AlMarksStand(country, mark)) {
        NoteAutomationTask(country, "AutoPromoteLeaders");
        ++mark.passedOver;
        static const bool check = std::getenv("QV_LEADER_PASS_CHECK") != nullptr;
        if (check)
            AlCheckSkip(country);
        return;
    }
    // The assignment only queues its events and writes the units' own weights, none of which the
    // promotions read: the counts taken on its walk of the units are those a walk of their own takes.
    CLeaderPassRun run;
    CLeaderRankCounts counts;
    AlAssignLeaders(country, &counts, &run);
    NoteAutomationTask(country, "AutoPromoteLeaders");
    AlPromoteShortRanks(country, counts, &run);
    // Having sent nothing, the pass left what it read as it was: the marks are taken after it.
    mark.quiet = !run.sent && !run.weighed && !run.foreign;
    if (mark.quiet)
        AlTakeMarks(country, mark);
}

namespace {

void AlAssignLeaders(CCountry& country, CLeaderRankCounts* counts, CLeaderPassRun* run)
{
    CCountry* const self = &country;
    const bool computer = country.IsComputerControlled();

    // Only the events sent matter, so only the units that can send one are weighed and sorted: one
    // of its own whose kind a free leader of the pool commands (the pool only shrinks in the pass),
    // one another country controls, and a headquarters of a computer country. A stable sort of
    // these keeps them in the order the sort of every candidate gave them.
    // The assignment only queues its events, so the leaders stand as they are for the promotions:
    // their count is taken on the same walk.
    std::vector<CLeader*> pool;
    country.leader_nodes.Walk<kLightWalkAhead>(
        country.leaders,
        [](const CLeader* l) {
            __builtin_prefetch(&l->unit);  // with its country and dormant marks
            __builtin_prefetch(&l->startyear);
            __builtin_prefetch(&l->rank);  // with its category
        },
        [&](CLinkedListNode<CLeader*>* node) {
            if (node->removed)
                return false;
            if (counts)
                counts->Leader(node->value);
            if (AlFree(node->value))
                pool.push_back(node->value);
            return false;
        });
    if (counts)
        counts->leadersCounted = true;
    const uint32_t poolKinds = AlPoolKinds(pool);

    std::vector<CUnit*> candidates;
    country.unit_nodes.Walk<kLightWalkAhead>(
        country.units,
        [](const CUnit* v) {
            __builtin_prefetch(&v->divisions.count);
            __builtin_prefetch(&v->leader);
        },
        [](const CUnit* v) {
            // A commander within its limit ends the look; a unit without one is weighed further.
            // The count of the ranks reads the commander's unit (its activity) and its rank.
            if (const CLeader* l = v->leader) {
                __builtin_prefetch(&l->unit);
                __builtin_prefetch(&l->rank);
            } else {
                __builtin_prefetch(v);  // the table of its virtual functions
                __builtin_prefetch(&v->controllerId);
            }
        },
        [&](CLinkedListNode<CUnit*>* node) {
            CUnit* u = node->removed ? nullptr : node->value;
            if (!u)
                return false;
            if (counts)
                counts->Unit(u);
            const int32_t n = u->divisions.GetCount();
            if (n == 0)
                return false;
            if (CLeader* commander = u->leader) {
                // A player's commanders are the player's choice.
                if (!computer)
                    return false;
                if (commander->GetCommandLimit() >= n && !(AlJunior(commander) && u->HasHQDivision()))
                    return false;
            }
            const CCountry* controller = u->GetController();
            const bool acts = (controller == self && AlPoolCommands(poolKinds, u)) ||
                              (controller && controller != self) ||
                              (computer && controller == self && u->IsLandUnit() && u->HasHQDivision() && !u->IsHQUnit());
            if (!acts)
                return false;
            // The present commander's rating, a little raised, is what a new one must beat. Only
            // a candidate's is read, so only a candidate's is written.
            u->assignScore = u->leader ? RateLeaderForUnit(u->leader, u) + 0.4f : 0.0f;
            u->sortValue = float(u->GetAssignmentWeight());
            candidates.push_back(u);
            return false;
        });
    // Heavier formations first; equal weights keep their order of arrival.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const CUnit* a, const CUnit* b) { return b->sortValue < a->sortValue; });

    for (CUnit* u : candidates) {
        float best = u->assignScore;
        CLeader* choice = nullptr;
        CCountry* controller = u->GetController();
        if (controller == self) {
            size_t chosen = 0;
            for (size_t i = 0; i < pool.size(); ++i) {
                if (!pool[i]->CanCommand(u))
                    continue;
                if (run)
                    run->weighed = true;
                const float score = AlCandidateScore(pool[i], u);
                if (score > best) {
                    best = score;
                    choice = pool[i];
                    chosen = i;
                }
            }
            if (choice) {
                AlSendReplace(country, run, u->GetId(), choice->GetId());
                pool.erase(pool.begin() + std::ptrdiff_t(chosen));
            }
        } else if (controller) {
            if (run)
                run->foreign = true;
            // The controlling country's pool is offered as it stands; one leader may be named twice.
            for (CLinkedListNode<CLeader*>* node = controller->leaders.head; node; node = node->next) {
                CLeader* l = node->removed ? nullptr : node->value;
                if (!AlFree(l) || !l->CanCommand(u))
                    continue;
                const float score = AlCandidateScore(l, u);
                if (score > best) {
                    best = score;
                    choice = l;
                }
            }
            if (choice)
                AlSendReplace(*controller, run, u->GetId(), choice->GetId());
        }
    }

    if (!computer)
        return;
    // Headquarters take a senior commander away from an ordinary unit, which gets a new one later.
    std::vector<CLeader*> moved;
    for (CUnit* h : candidates) {
        if (!h->IsLandUnit() || !h->HasHQDivision() || h->IsHQUnit() || h->GetController() != self)
            continue;
        float best = 0.0f;
        CLeader* choice = nullptr;
        for (CLinkedListNode<CUnit*>* node = country.units.head; node; node = node->next) {
            CUnit* v = node->removed ? nullptr : node->value;
            if (!v || !v->IsLandUnit() || v->GetController() != self || v->HasHQDivision() || !AlSenior(v->leader))
                continue;
            if (run)
                run->weighed = true;
            const float rating = RateLeaderForUnit(v->leader, h);
            bool already = false;
            for (const CLeader* m : moved)
                already = already || m == v->leader;
            if (rating > best && !already) {
                best = rating;
                choice = v->leader;
            }
        }
        if (choice) {
            AlSendReplace(country, run, h->GetId(), choice->GetId());
            moved.push_back(choice);
        }
    }
}

// The leader to promote into each wanted rank (bit 3 x category + rank) as a walk per rank would
// choose it: unit commanders first, then the leaders list, the later of equal keys winning.
void AlChoosePromotions(CCountry& country, uint32_t ranks, CLeader* choices[9])
{
    const int32_t year = Today().year;
    int32_t best[9] = {};
    // The slot of a leader one rank below a wanted rank of its category, or -1.
    const auto slot = [ranks](const CLeader* l) {
        if (l->category < 0 || l->category > 2 || l->rank < 1 || l->rank > 3)
            return -1;
        const int32_t p = 3 * l->category + l->rank - 1;
        return (ranks >> p & 1u) ? p : -1;
    };
    country.unit_nodes.Walk<kLightWalkAhead>(
        country.units, [](const CUnit* v) { __builtin_prefetch(&v->leader); },
        [](const CUnit* v) {
            if (const CLeader* l = v->leader)
                __builtin_prefetch(&l->rank);
        },
        [&](CLinkedListNode<CUnit*>* node) {
            CLeader* l = node->value && !node->removed ? node->value->leader : nullptr;
            const int32_t p = l ? slot(l) : -1;
            if (p < 0)
                return false;
            const bool due = l->rank_year[l->rank - 1] <= year;
            const int32_t key = AlTrait(l, kTraitOldGuard) ? l->skill + (due ? 3 : 1) : l->skill + (due ? 8 : 5);
            if (key >= best[p]) {
                best[p] = key;
                choices[p] = l;
            }
            return false;
        });
    for (CLinkedListNode<CLeader*>* node = country.leaders.head; node; node = node->next) {
        CLeader* l = node->removed ? nullptr : node->value;
        const int32_t p = l ? slot(l) : -1;
        if (p < 0 || !l->IsActiveCommander())
            continue;
        const bool due = l->rank_year[l->rank - 1] <= year;
        const int32_t key = AlTrait(l, kTraitOldGuard) ? l->skill - (due ? 0 : 2) : l->skill + (due ? 3 : 0);
        if (key >= best[p]) {
            best[p] = key;
            choices[p] = l;
        }
    }
}

}  // namespace

void CCountry::AutoPromoteLeaders()
{
    CLeaderRankCounts counts;
    unit_nodes.Walk<kLightWalkAhead>(
        units,
        [](const CUnit* v) {
            __builtin_prefetch(v);  // the table of its virtual functions
            __builtin_prefetch(&v->divisions.count);
            __builtin_prefetch(&v->leader);
        },
        [](const CUnit* v) {
            if (const CLeader* l = v->leader) {
                __builtin_prefetch(&l->unit);
                __builtin_prefetch(&l->rank);
            }
        },
        [&](CLinkedListNode<CUnit*>* node) {
            if (CUnit* u = node->removed ? nullptr : node->value)
                counts.Unit(u);
            return false;
        });
    AlPromoteShortRanks(*this, counts, nullptr);
}

namespace {

void AlPromoteShortRanks(CCountry& country, CLeaderRankCounts& counts, CLeaderPassRun* run)
{
    const CAILeaderRatioPrefs& r = country.ai_prefs.leader_ratio;
    const float ratios[3][3] = {
        {r.land_field_marshal, r.land_general, r.land_lt_general},
        {r.sea_grand_admiral, r.sea_admiral, r.sea_vice_admiral},
        {r.air_marshal, r.air_general, r.air_lt_general},
    };
    // One count of the three categories: a promotion changes the rank of one leader of its own
    // category, so the counts of the categories after it stand as they were before it.
    if (!counts.leadersCounted)
        for (CLinkedListNode<CLeader*>* node = country.leaders.head; node; node = node->next)
            if (!node->removed)
                counts.Leader(node->value);
    const auto& held = counts.held;
    const auto& divisions = counts.divisions;
    // The counts stay as they were: one promotion per short rank and call.
    uint32_t short_ranks = 0;
    for (int32_t c = 0; c < 3; ++c)
        for (int32_t k = 0; k < 3; ++k)
            if (int32_t(float(divisions[c]) * ratios[c][k]) > held[c][k])
                short_ranks |= 1u << (3 * c + k);
    if (short_ranks == 0)
        return;
    // Every short rank's choice comes from one walk: a promotion moves its leader from rank k + 1 to
    // k of its category, and the ranks are filled top-down, so no later rank's candidates (rank
    // k' + 1 > k, or another category) change; the keep-skill promotion leaves every key as it was.
    CLeader* choices[9] = {};
    AlChoosePromotions(country, short_ranks, choices);
    for (int32_t p = 0; p < 9; ++p)
        if ((short_ranks >> p & 1u) && choices[p] && choices[p]->CanBePromoted())
            AlSendPromote(country, run, choices[p]);
}

}  // namespace

void CCountry::PromoteBestLeader(int32_t rank, int32_t category)
{
    if (rank < 0 || rank > 2 || category < 0 || category > 2)
        return;
    CLeader* choices[9] = {};
    const int32_t p = 3 * category + rank;
    AlChoosePromotions(*this, 1u << p, choices);
    if (choices[p] && choices[p]->CanBePromoted())
        SendPromoteLeader(choices[p], 1);
}

void CCountry::RollLeaderDeaths()
{
    const float chance = GameConstants.combat.value[88];
    // Few units fight: the combat marks are read first, the commander only for those.
    unit_nodes.Walk(
        units, [](const CUnit* v) { __builtin_prefetch(&v->currentCombat); },  // on the line of the combats' count
        [&](CLinkedListNode<CUnit*>* node) {
            CUnit* u = node->removed ? nullptr : node->value;
            if (!u || (u->combats.IsEmpty() && !u->currentCombat) || !u->leader)
                return false;
            const float roll = float(plat::Random()) * (1.0f / 32767.0f);
            if (roll < chance) {
                auto* kill = new CCatalogueEvent(_CKVEVT_KILL_LEADER_, GetId());
                kill->SetId(14, u->leader->GetId());
                SendEventNow(kill);
            }
            return false;
        });
}
