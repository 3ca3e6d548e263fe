// Random and relative targets of an event's commands, resolved on every machine from the offer's
// seed: the same calls in the same order with the same world give every player the same targets.
#include <cstdint>
#include <strings.h>
#include <vector>

#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "database/GlobalData.h"
#include "database/Technology.h"
#include "events/EventAction.h"
#include "events/EventCommand.h"
#include "events/ScriptedEvent.h"
#include "engine/GameTimer.h"
#include "map/Building.h"
#include "map/Province.h"
#include "platform/Random.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/Unit.h"

// Kept across commands, actions and events: a which of -3 reuses it, so two commands can hit the
// same province, country, leader or minister. PickAndRemember and the leader branches write it;
// picks of units, divisions and technologies leave it alone. -1 means nothing has been picked yet.
int32_t EventLastRandomPick = -1;

namespace {

enum : int32_t {
    kRevolt = 0,
    kAlliance = 6,
    kRelation = 11,
    kSetRelation = 12,
    kProvinceManpower = 14,
    kSecedeProvince = 27,
    kSecedeArea = 28,
    kSecedeRegion = 29,
    kControl = 30,
    kProvinceRevoltRisk = 31,
    kSleepLeader = 32,
    kSleepMinister = 33,
    kWakeMinister = 34,
    kBelligerence = 56,
    kSetLeaderSkill = 60,
    kAddLeaderSkill = 61,
    kSetMinisterSkill = 62,
    kGainTech = 67,
    kProvinceKeypoints = 86,
    kSwitchAllegiance = 103,
    kDeleteUnit = 104,
    kConstruct = 218,
    kDamageDivision = 221,
    kRemoveDivision = 222,
    kActivateDivision = 223,
    kDisorgDivision = 224,
    kTransportPool = 247,
    kEscortPool = 248,
    kAddProvResource = 273,
    kFlagExt = 292,
    kEmbargo = 293,
    kName = 294,
    kRemoveUnits = 304,
};

constexpr float kNearCapitalDistance = 6.0f;
constexpr int32_t kGainTechAttempts = 1000;
constexpr int32_t kStateResearchable = 0;
constexpr int32_t kStateInResearch = 6;

/** One draw, r mod n; no draw among no candidates. */
template <class T>
bool Pick(const std::vector<T>& candidates, T& out)
{
    // The empty test also avoids a remainder by zero. Since the draw becomes an index, the
    // candidates have to be gathered in the same order on each machine: a draw of 17 among 5 takes
    // the one at index 2.
    if (candidates.empty())
        return false;
    out = candidates[static_cast<size_t>(plat::Random()) % candidates.size()];
    return true;
}

bool PickAndRemember(const std::vector<int32_t>& candidates, int32_t& out)
{
    // Without candidates both out and the remembered pick stay as they were, so the caller's
    // command keeps the value it had.
    if (!Pick(candidates, out))
        return false;
    EventLastRandomPick = out;
    return true;
}

CProvince* ProvinceOf(uint32_t id) { return IsValidProvinceId(static_cast<int32_t>(id)) ? GetProvince(id) : nullptr; }

/** E's owned provinces that E controls, in owned order, that pass. */
template <class Test>
std::vector<int32_t> OwnedControlled(const CCountry& e, Test test)
{
    std::vector<int32_t> out;
    for (auto* n = e.owned_provinces.head; n; n = n->next) {
        CProvince* p = n->removed ? nullptr : ProvinceOf(n->value);
        if (p && p->controller == &e && test(n->value, *p))
            out.push_back(static_cast<int32_t>(n->value));
    }
    return out;
}

bool HasBuilding(const CProvince& p, int32_t kind)
{
    return kind >= 0 && kind < kBuildingSlotCount && p.buildings[kind] && p.buildings[kind]->size > 0.0f;
}

/** Leaders of E then of E's units, by the filter. */
template <class Test>
std::vector<CLeader*> LeadersOf(const CCountry& e, Test test)
{
    std::vector<CLeader*> out;
    for (auto* n = e.leaders.head; n; n = n->next)
        if (!n->removed && n->value && test(*n->value))
            out.push_back(n->value);
    for (auto* n = e.units.head; n; n = n->next)
        if (!n->removed && n->value && n->value->leader)
            out.push_back(n->value->leader);
    return out;
}

bool UnitOfKind(const CUnit& unit, int32_t which)
{
    switch (which) {
    case -1: return unit.IsLandUnit();
    case -2: return unit.IsNavalUnit();
    case -3: return unit.IsAirUnit();
    default: return false;
    }
}

/** The first division named so in the country's units, then in its pool (a match there wins). */
CDivision* FindNamedDivision(const CCountry& country, const char* text)
{
    // A match in the units is only held back, since the pool is searched afterwards and returns at
    // once: with the same name in both, the pool's division is taken. Letter case is ignored.
    CDivision* found = nullptr;
    for (auto* u = country.units.head; u && !found; u = u->next)
        for (auto* d = u->removed || !u->value ? nullptr : u->value->divisions.head; d && !found; d = d->next)
            if (!d->removed && d->value && strcasecmp(d->value->name.c_str(), text) == 0)
                found = d->value;
    for (auto* d = country.division_pool.head; d; d = d->next)
        if (!d->removed && d->value && strcasecmp(d->value->name.c_str(), text) == 0)
            return d->value;
    return found;
}

bool CountryCandidate(const CCountry& e, const CCountry& other, int32_t type)
{
    const uint32_t id = other.GetIndex();
    // For an alliance the other country must be in none and not at war with E. For relations it
    // must border E or have a capital distance below 6; 5.9 passes and 6.0 does not.
    switch (type) {
    case kAlliance: return other.GetAlliance() == nullptr && !e.IsAtWarWith(id);
    case kRelation:
    case kSetRelation: return e.border_countries[id] != 0 || e.capital_distance[id] < kNearCapitalDistance;
    default: return false;
    }
}

}  // namespace

void CScriptedEvent::PrepareActions()
{
    for (auto* n = actions.head; n; n = n->next)
        if (!n->removed && n->value)
            PrepareCommands(n->value);
}

void CScriptedEvent::PrepareCommands(CEventAction* action)
{
    // Targets are resolved in list order, and a pick uses up a draw and may set
    // EventLastRandomPick, so reordering commands or branches changes the targets that follow.
    CCountry* e = currentCountry;
    for (auto* node = action ? action->commands.head : nullptr; node; node = node->next) {
        CEventCommand* c = node->removed ? nullptr : node->value;
        if (!c)
            continue;
        const int32_t type = c->type;
        const int32_t w0 = c->whichAsRead, r0 = c->whereAsRead;
        const float v0 = c->valueAsRead;
        // Starting again from the as-read values lets the same event be prepared many times; a
        // target found last time does not stick. Without a current country the command keeps just
        // these.
        c->value = v0;
        c->which = w0;
        c->where = r0;
        if (!e)
            continue;
        // Later branches test either w0, the value as read, or c->which, which this step and the
        // next may have changed. If nothing was picked before, -3 becomes -1 here, and the
        // branches that test c->which for -1 then make a random pick.
        if (w0 == -2)
            c->which = e->GetEffectiveCapitalId();
        if (w0 == -3)
            c->which = EventLastRandomPick;
        if ((w0 == -1 || w0 == -4) && (type == kProvinceManpower || type == kProvinceRevoltRisk ||
                                       type == kProvinceKeypoints || type == kAddProvResource)) {
            const float value = c->value;
            const auto candidates = OwnedControlled(*e, [&](uint32_t, const CProvince& p) {
                // A province must keep more than 1 manpower after the change: with value -2 a
                // province of 3 ends at 1.0 and is left out, one of 4 qualifies.
                if (type == kProvinceManpower)
                    return static_cast<float>(p.manpower) + value > 1.0f;
                if (type == kAddProvResource && w0 == -4)
                    return HasBuilding(p, kBuildingNuclearReactor);
                return true;
            });
            int32_t pick = 0;
            if (PickAndRemember(candidates, pick))
                c->which = pick;
        }
        if (type == kConstruct && r0 < 0) {
            const int32_t kind = c->which;
            const float value = c->value;
            // The sign of value picks the rule. Above 0 the country must be able to build the kind
            // there, and a where of -4 further asks for a core province that already has one.
            // Below 0 the building must exist. At 0 no province passes and where stays negative,
            // which ConstructApplies refuses.
            const auto candidates = OwnedControlled(*e, [&](uint32_t id, const CProvince& p) {
                if (value > 0.0f) {
                    if (!e->CanBuildBuilding(kind, static_cast<int32_t>(id)))
                        return false;
                    return r0 != -4 || (e->core_provinces.Contains(id) && HasBuilding(p, kind));
                }
                return value < 0.0f && HasBuilding(p, kind);
            });
            int32_t pick = 0;
            if (PickAndRemember(candidates, pick))
                c->where = pick;
        }
        if ((type == kDamageDivision || type == kRemoveDivision) && c->which == 0) {
            // value names the country that holds the division here; the unsigned cast turns a
            // negative number into a huge one, so one comparison rejects both ends. When no
            // division is found which stays 0, a kind DynamicObject refuses.
            const auto holder = static_cast<uint32_t>(c->ValueInt());
            CCountry* named = holder < static_cast<uint32_t>(kCountryTableSize) ? GetCountry(holder) : nullptr;
            if (CDivision* division = named ? FindNamedDivision(*named, c->text) : nullptr) {
                c->which = division->GetId().kind;
                c->value = static_cast<float>(division->GetId().id);
            }
        }
        if (c->which == -1 && (type == kAlliance || type == kRelation || type == kSetRelation)) {
            std::vector<int32_t> candidates;
            for (uint32_t id = 0; id < static_cast<uint32_t>(kCountryTableSize); ++id) {
                CCountry* other = CountryTable[id];
                if (other && other != e && IsRealCountryId(id) && CountryCandidate(*e, *other, type))
                    candidates.push_back(static_cast<int32_t>(id));
            }
            int32_t pick = 0;
            if (PickAndRemember(candidates, pick))
                c->which = pick;
        }
        if (type == kBelligerence && c->which == 0)
            c->which = static_cast<int32_t>(e->GetIndex());
        if ((type == kTransportPool || type == kEscortPool) && w0 == -1)
            c->which = static_cast<int32_t>(e->GetIndex());

        if ((type == kSleepLeader || type == kSetLeaderSkill || type == kAddLeaderSkill) && c->which == -1) {
            const int32_t year = Today().year;
            CLeader* pick = nullptr;
            if (Pick(LeadersOf(*e, [&](const CLeader& l) { return !l.dormant && !l.inactive && l.startyear <= year; }),
                     pick)) {
                // Pick hands back a pointer and does not remember it, so the leader's id is stored
                // by hand for a later -3.
                c->which = static_cast<int32_t>(pick->GetId().id);
                EventLastRandomPick = c->which;
            }
        } else if (type == kSleepLeader && w0 == -2) {
            CLeader* best = nullptr;
            // Lowest loyalty wins, and on a tie the one found first, since the comparison is
            // strict. usedTargets keeps a second such command of the same action from choosing the
            // same leader: loyalties 2, 5 and 7 give 2, then 5.
            for (CLeader* l : LeadersOf(*e, [](const CLeader&) { return true; }))
                if (!usedTargets.Contains({static_cast<int32_t>(l->GetId().id), type}) &&
                    (!best || l->loyalty < best->loyalty))
                    best = l;
            if (best) {
                c->which = static_cast<int32_t>(best->GetId().id);
                usedTargets.AddTail({c->which, type});
                EventLastRandomPick = c->which;
            }
        } else if ((type == kSleepMinister || type == kSetMinisterSkill) && c->which == -1) {
            // Never the head of state or of government.
            std::vector<int32_t> candidates;
            for (int32_t position = 2; position <= 9 && position < kMinisterPositions; ++position)
                if (!e->ministers[position].IsNull())
                    candidates.push_back(static_cast<int32_t>(e->ministers[position].id));
            for (auto* n = e->minister_pool.head; n; n = n->next)
                if (!n->removed && n->value)
                    candidates.push_back(static_cast<int32_t>(n->value->minister.id));
            int32_t pick = 0;
            if (PickAndRemember(candidates, pick))
                c->which = pick;
        } else if (type == kWakeMinister && c->which == -1) {
            const CLinkedList<CObjectId>* dormant = GlobalData.GetDormantMinisters();
            std::vector<int32_t> candidates;
            for (auto* n = e->minister_pool.head; n; n = n->next)
                if (!n->removed && n->value && dormant && dormant->Contains(n->value->minister))
                    candidates.push_back(static_cast<int32_t>(n->value->minister.id));
            int32_t pick = 0;
            if (PickAndRemember(candidates, pick))
                c->which = pick;
        } else if (type == kGainTech && w0 < 0) {
            const int32_t wanted = w0 == -1 ? kStateResearchable : kStateInResearch;
            bool tried[kTechAreaCount] = {};
            int32_t triedCount = 0;
            // A single draw picks the starting area; the search from there is fixed, so the number
            // of draws does not depend on how many areas come up empty.
            int32_t area = plat::Random() % kTechAreaCount;
            // Clears what -2 or -3 put there above, so a search without result ends as -1 and the
            // command is refused.
            c->which = -1;
            for (int32_t attempt = 0; attempt < kGainTechAttempts && triedCount < kTechAreaCount; ++attempt) {
                const CTechApplication* found = nullptr;
                for (auto* n = TechAreaTable[area].applications.head; n && !found; n = n->next) {
                    const CTechApplication* tech = n->removed ? nullptr : n->value;
                    // Within an area the first fitting technology in list order is taken: not
                    // handed out already in this action, no blueprint held, and in the wanted
                    // state.
                    if (tech && !usedTargets.Contains({static_cast<int32_t>(tech->GetId().id), type}) &&
                        !e->blueprints.Contains(tech->GetId()) && tech->GetResearchState(e) == wanted)
                        found = tech;
                }
                if (found) {
                    c->which = static_cast<int32_t>(found->GetId().id);
                    usedTargets.AddTail({c->which, type});
                    break;
                }
                tried[area] = true;
                ++triedCount;
                // Moves on to the next untried area, wrapping round. With 4 areas and a start at 2
                // the order would be 2, 3, 0, 1. The step limit ends the walk once all are tried,
                // and triedCount then ends the outer loop.
                for (int32_t step = 0; step < kTechAreaCount && tried[area]; ++step)
                    area = (area + 1) % kTechAreaCount;
            }
        } else if ((type == kSwitchAllegiance || type == kDeleteUnit) && w0 < 0) {
            // For these types -1, -2 and -3 name a kind of unit, land, naval and air, so lower
            // values are left unresolved. -3 does not mean the last pick here; a unit found below
            // overwrites which.
            if (w0 < -3)
                continue;
            std::vector<CUnit*> candidates;
            for (auto* n = e->units.head; n; n = n->next)
                if (!n->removed && n->value && UnitOfKind(*n->value, w0))
                    candidates.push_back(n->value);
            CUnit* pick = nullptr;
            if (!Pick(candidates, pick))
                break;
            c->which = pick->GetId().kind;
            c->value = static_cast<float>(pick->GetId().id);
        } else if ((type == kDamageDivision || type == kRemoveDivision || type == kDisorgDivision) && w0 == -1) {
            std::vector<CDivision*> candidates;
            for (auto* n = e->units.head; n; n = n->next) {
                CUnit* unit = n->removed ? nullptr : n->value;
                if (!unit || unit->GetController() != e)
                    continue;
                for (auto* d = unit->divisions.head; d; d = d->next)
                    if (!d->removed && d->value)
                        candidates.push_back(d->value);
            }
            CDivision* pick = nullptr;
            if (!Pick(candidates, pick))
                break;
            c->which = pick->GetId().kind;
            c->value = static_cast<float>(pick->GetId().id);
        }
        if (type == kActivateDivision && r0 == 0)
            c->where = e->GetEffectiveCapitalId();
        if (type == kRevolt && w0 < 0) {
            std::vector<int32_t> candidates;
            // -3 draws from the provinces the country controls, -2 from those it both owns and
            // controls, and -1 from the latter without its cores.
            if (w0 == -3) {
                for (auto* n = e->controlled_provinces.head; n; n = n->next)
                    if (!n->removed)
                        candidates.push_back(static_cast<int32_t>(n->value));
            } else if (w0 == -2 || w0 == -1) {
                candidates = OwnedControlled(*e, [&](uint32_t id, const CProvince&) {
                    return w0 == -2 || !e->core_provinces.Contains(id);
                });
            }
            int32_t pick = 0;
            // Falling back to w0 matters: -2 and -3 had already put the capital or the last pick
            // into which, and without candidates that would otherwise be the target. The negative
            // value makes the command not apply.
            c->which = PickAndRemember(candidates, pick) ? pick : w0;
        } else if ((type == kSecedeProvince || type == kSecedeArea || type == kSecedeRegion) && w0 == -3) {
            // Overrides the last pick set above: for secession -3 is the event's own country, and
            // SecessionApplies counts it as named.
            c->which = static_cast<int32_t>(e->GetIndex());
        } else if ((type == kControl || type == kEmbargo) && w0 == -1) {
            c->which = static_cast<int32_t>(e->GetIndex());
        }
        if ((type == kFlagExt || type == kEmbargo || type == kName || type == kRemoveUnits) && r0 == -1)
            c->where = static_cast<int32_t>(e->GetIndex());
    }
    // Cleared at the end of an action, so the marks keep targets apart within it while another
    // action of the event may choose the same ones.
    usedTargets.RemoveAll();
}
