/*
 * Fills the order menus of fleets and air units in steps: the missions the unit may take, then the
 * targets for the chosen one, then a settings panel or an immediate order. The menu's mode records
 * the step, 1 for missions, 2 for targets and 3 for the panel. Each target search both adds rows
 * and marks the map through shared arrays, after which the map is recoloured. The menus push the
 * player's map mode when built and pop it when destroyed.
 */
#include "windows/units/NavalAirMenus.h"

#include <algorithm>
#include <set>
#include <vector>

#include "country/Country.h"
#include "country/diplomacy/Diplomacy.h"
#include "gamescreen/HumanCountry.h"
#include "map/Building.h"
#include "map/Geography.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "ui/ListBox.h"
#include "units/Mission.h"
#include "units/Unit.h"
#include "windows/units/MissionRows.h"

namespace {
// Area and region numbers are split by the lakes' index: the sea searches start one above it, and
// the air missions confined to lower numbers stop one below it.
constexpr int32_t kFirstSeaArea = kLakeAreaIndex + 1;
constexpr int32_t kFirstSeaRegion = kLakeRegionIndex + 1;
// Map modes handed to RecolorMap, one for each scope of target: areas, regions or single
// provinces. They must match the kind of mark the search has set.
constexpr int32_t kModeAreas = 13;
constexpr int32_t kModeRegions = 15;
constexpr int32_t kModeProvinces = 16;
// Codes written to MapCustomColors for a province; 0 stands for unmarked.
constexpr int32_t kMarkTarget = 1;
constexpr int32_t kMarkOutOfReach = 17;

/** The facts a target search asks of a province about the unit's owner. */
struct Relation {
    // Both pointers are borrowed and must not be null. A Relation is built for one province inside
    // a search and dropped at once. A province without a controller is neither at war, friendly
    // nor open by access.
    const CCountry* owner;
    const CProvince* p;
    bool AtWar() const { return p->controller && p->controller->IsAtWarWith(owner->GetIndex()); }
    bool Friendly() const { return p->controller && p->controller->IsFriendly(owner->GetIndex()); }
    bool Access() const
    {
        return p->controller && owner->GetDiplomacy() && owner->GetDiplomacy()->HasMilitaryAccess(p->controller->GetIndex());
    }
    bool HasPort() const { return p->port_units != nullptr; }
    bool HasBeach() const { return p->beach >= 1; }
    bool Coastal() const
    {
        for (const CNeighbourRecord& link : p->neighbours)
            if (const CProvince* n = NeighbourOf(link); n && n->IsOcean())
                return true;
        return false;
    }
};

void Recolor(int32_t mode)
{
    if (HumanCountry)
        RecolorMap(HumanCountry->GetIndex(), mode);
}

// Returns 0 for no building, which callers treat as no province, since province searches begin at
// 1.
int32_t BaseOf(const CBuilding* building) { return building ? building->location : 0; }

/** Each shown province 1 .. count - 1 examined: marked 1 and listed by name when it passes, else 0. */
template <class Pass>
int32_t SearchProvinces(CPopupMenu& menu, Pass pass)
{
    int32_t found = 0;
    for (int32_t id = 1; id < GetProvinceCount(); ++id) {
        const CProvince* p = GetProvince(uint32_t(id));
        if (p->ignored)
            continue;
        const bool ok = pass(*p, id);
        // Failing provinces are written too, as 0, so marks from an earlier search do not linger.
        // Ignored provinces are skipped and keep whatever they had.
        MarkProvince(id, ok ? kMarkTarget : 0);
        if (ok) {
            menu.AddTargetRowSorted(new CMissionTargetRow(CMissionTargetRow::Scope::Province, id));
            ++found;
        }
    }
    return found;
}

/** Areas first .. last (the lakes never) with a shown province that passes, appended and marked. */
template <class Pass>
int32_t SearchAreas(CPopupMenu& menu, int32_t first, int32_t last, Pass pass)
{
    int32_t found = 0;
    // The range includes last and is held within 1 and kAreaCount - 1 whatever the caller passes,
    // so area 0 is never offered.
    for (int32_t a = std::max(first, 1); a <= last && a < kAreaCount; ++a) {
        if (a == kLakeAreaIndex)
            continue;
        for (auto* n = AreaProvinces[a].head; n; n = n->next) {
            const CProvince* p = n->value;
            // The lists hold pointers, so the province's id is found as its distance from the
            // start of ProvinceArray; without that array no id can be worked out and nothing
            // passes.
            if (!p || p->ignored || !ProvinceArray || !pass(*p, int32_t(p - ProvinceArray)))
                continue;
            menu.list->AddTail(new CMissionTargetRow(CMissionTargetRow::Scope::Area, a));
            MarkArea(a);
            ++found;
            // One passing province is enough. Stopping here lists the area once and avoids testing
            // the rest of it.
            break;
        }
    }
    return found;
}

// The same search by sea region: one passing province offers the whole region. Rows appear in
// order of region number, as they are appended and not sorted by name.
template <class Pass>
int32_t SearchSeaRegions(CPopupMenu& menu, Pass pass)
{
    int32_t found = 0;
    for (int32_t r = kFirstSeaRegion; r < kRegionCount; ++r)
        for (auto* n = RegionProvinces[r].head; n; n = n->next) {
            const CProvince* p = n->value;
            if (!p || p->ignored || !ProvinceArray || !pass(*p, int32_t(p - ProvinceArray)))
                continue;
            menu.list->AddTail(new CMissionTargetRow(CMissionTargetRow::Scope::Region, r));
            MarkRegion(r);
            ++found;
            break;
        }
    return found;
}
}  // namespace

// An id outside the array is ignored, so SizeProvinceMarks must have run first or marks for high
// ids would be lost.
void MarkProvince(int32_t provinceId, int32_t code)
{
    if (provinceId >= 0 && size_t(provinceId) < MapCustomColors.size())
        MapCustomColors[size_t(provinceId)] = code;
}

void MarkArea(int32_t areaIndex)
{
    if (areaIndex >= 0 && size_t(areaIndex) < MapMarkedAreas.size())
        MapMarkedAreas[size_t(areaIndex)] = 1;
}

void MarkRegion(int32_t regionIndex)
{
    if (regionIndex >= 0 && size_t(regionIndex) < MapMarkedRegions.size())
        MapMarkedRegions[size_t(regionIndex)] = 1;
}

// Only ever grows the array: new entries start at 0 and existing marks stay. A negative province
// count is taken as 0 for the comparison, as its conversion to size_t would give a huge number.
void SizeProvinceMarks()
{
    if (MapCustomColors.size() < size_t(std::max(GetProvinceCount(), 0)))
        MapCustomColors.resize(size_t(GetProvinceCount()), 0);
}

// A mission is listed when it passes for the menu's target and also for at least one shown
// province. The single check comes first because it spares the scan over the map for missions that
// fail it, and the scan stops at its first success. Without a unit the menu is left untouched.
void FillMissionKinds(CPopupMenu& menu, bool naval)
{
    CUnit* unit = menu.GetUnit();
    if (!unit)
        return;
    menu.ClearRows();
    for (int32_t kind = 0; kind <= 33; ++kind) {
        if (!CheckMissionOrder(unit, kind, menu.target))
            continue;
        bool somewhere = false;
        for (int32_t p = 1; p < GetProvinceCount() && !somewhere; ++p)
            somewhere = !GetProvince(uint32_t(p))->ignored && CheckMissionOrder(unit, kind, p);
        if (somewhere)
            menu.list->AddTail(new CMissionRow(kind, naval));
    }
    menu.FitList();
    menu.mode = 1;
}

// A null unit gets the land menu, as does a unit that is neither naval nor air. The menu is
// created with new and handed to the caller.
CPopupMenu* MakeUnitPopupMenu(CUnit* unit, int32_t startMode, int32_t targetProvince)
{
    if (unit && unit->IsNavalUnit())
        return new CNavalUnitPopupMenu(unit, startMode, targetProvince);
    if (unit && unit->IsAirUnit())
        return new CAirUnitPopupMenu(unit, startMode, targetProvince);
    return new CLandUnitPopupMenu(unit, startMode, targetProvince);
}

// --- Fleets ---

CNavalUnitPopupMenu::CNavalUnitPopupMenu(CUnit* unit, int32_t startMode, int32_t targetProvince)
    : CPopupMenu(unit, startMode, targetProvince)
{
    // The marks are sized before any list is filled, since marking drops ids beyond the array. The
    // pushed map mode is matched by the pop in the destructor, so searches can change the map's
    // colours while the menu is open.
    SizeProvinceMarks();
    if (HumanCountry)
        HumanCountry->PushMapMode();
}

CNavalUnitPopupMenu::~CNavalUnitPopupMenu()
{
    if (HumanCountry)
        HumanCountry->PopMapMode();
}

void CNavalUnitPopupMenu::FillMissionList() { FillMissionKinds(*this, true); }

// Returns 3, which keeps the menu open, except that a choice of no mission goes straight to
// ExecuteChoice because it needs no target. The rows are cleared before that, but not when the
// unit is missing or is no fleet.
int32_t CNavalUnitPopupMenu::FillTargetList()
{
    CUnit* unit = GetUnit();
    if (!unit)
        return 3;
    CNavalUnit* fleet = unit->AsNavalUnit();
    const CCountry* owner = unit->GetOwner();
    if (!fleet || !owner)
        return 3;
    ClearRows();
    const int32_t kind = chosen_kind;
    if (kind == MISSION_NONE)
        return ExecuteChoice();
    // A fleet's range depends on the mission as well as the province, unlike the air units' test
    // further down.
    auto inRange = [&](int32_t id) { return fleet->IsInRangeFromBase(uint32_t(id), kind); };
    int32_t found = 0, mapMode = kModeProvinces;
    switch (kind) {
    case MISSION_REBASE:
        // Rebasing asks for a naval base the owner may travel to and does not test range.
        found = SearchProvinces(*this, [&](const CProvince& p, int32_t) {
            return p.GetNavalBase() && owner->CanTraverseProvince(&p, 0);
        });
        break;
    case MISSION_CONVOY_RAIDING:
    case MISSION_ASW:
    case MISSION_NAVAL_INTERDICTION:
        mapMode = kModeAreas;
        found = SearchAreas(*this, kFirstSeaArea, kAreaCount - 1, [&](const CProvince&, int32_t id) { return inRange(id); });
        break;
    case MISSION_SHORE_BOMBARDMENT:
        found = SearchProvinces(*this, [&](const CProvince& p, int32_t id) {
            const Relation r{owner, &p};
            return (r.AtWar() || r.Friendly()) && r.HasBeach() && inRange(id);
        });
        break;
    case MISSION_AMPHIBOUS_ASSAULT: {
        // Against the base port's controller's enemies, or the player's when the base has no port.
        const CProvince* home = ProvinceAt(BaseOf(fleet->GetBaseNavalBase()));
        const CCountry* reference = home ? home->controller : static_cast<const CCountry*>(HumanCountry.get());
        found = SearchProvinces(*this, [&](const CProvince& p, int32_t id) {
            const Relation r{owner, &p};
            // The war test has to come before the last comparison: it is false for a province
            // without a controller, so the controller is never read through a null pointer.
            return r.HasBeach() && inRange(id) && r.AtWar() && reference &&
                   p.controller->IsAtWarWith(reference->GetIndex());
        });
        break;
    }
    case MISSION_SEA_TRANSPORT:
        found = SearchProvinces(*this, [&](const CProvince& p, int32_t id) {
            const Relation r{owner, &p};
            return r.HasPort() && inRange(id) && (r.Friendly() || r.Access());
        });
        break;
    case MISSION_NAVAL_COMBAT_PATROL:
        mapMode = kModeRegions;
        found = SearchSeaRegions(*this, [&](const CProvince&, int32_t id) { return inRange(id); });
        break;
    case MISSION_NAVAL_PORT_STRIKE:
        found = SearchProvinces(*this, [&](const CProvince& p, int32_t id) {
            const Relation r{owner, &p};
            return r.HasPort() && r.AtWar() && inRange(id);
        });
        break;
    case MISSION_NAVAL_AIRBASE_STRIKE:
        found = SearchProvinces(*this, [&](const CProvince& p, int32_t id) {
            const Relation r{owner, &p};
            return r.Coastal() && p.GetAirBase() && r.AtWar() && inRange(id);
        });
        break;
    case MISSION_SNEAK_MOVE:
        // An ocean province needs no permission, whereas one with a port must be friendly or open
        // by military access. Range and the strait's closure are tested for both.
        found = SearchProvinces(*this, [&](const CProvince& p, int32_t id) {
            const Relation r{owner, &p};
            return (p.IsOcean() || (r.HasPort() && (r.Friendly() || r.Access()))) && inRange(id) &&
                   !p.IsStraitClosedTo(owner);
        });
        break;
    case MISSION_NAVAL_SCRAMBLE: {
        mapMode = kModeAreas;
        // Each sea area beside the base once, however many of its provinces touch it.
        std::set<int32_t> areas;
        if (const CProvince* base = ProvinceAt(int32_t(fleet->base)))
            for (const CNeighbourRecord& link : base->neighbours)
                if (const CProvince* n = NeighbourOf(link); n && n->IsOcean() && !n->ignored && n->area > 0 &&
                                                            n->area < kAreaCount && n->area != kLakeAreaIndex)
                    areas.insert(n->area);
        for (int32_t a : areas) {
            list->AddTail(new CMissionTargetRow(CMissionTargetRow::Scope::Area, a));
            MarkArea(a);
        }
        found = int32_t(areas.size());
        break;
    }
    default: {
        // The base first, then the seas beside it by name; nothing marked.
        mapMode = 0;
        const int32_t baseId = int32_t(fleet->base);
        if (const CProvince* base = ProvinceAt(baseId); base && !base->ignored) {
            list->AddTail(new CMissionTargetRow(CMissionTargetRow::Scope::Province, baseId));
            // Several links may lead to the same sea, so each id is added once. Equal names keep
            // the order of the links because the sort is stable.
            std::vector<int32_t> seas;
            for (const CNeighbourRecord& link : base->neighbours)
                if (const CProvince* n = NeighbourOf(link); n && n->IsOcean() && !n->ignored && link.id > 0 &&
                                                            std::find(seas.begin(), seas.end(), link.id) == seas.end())
                    seas.push_back(link.id);
            std::stable_sort(seas.begin(), seas.end(), [](int32_t a, int32_t b) {
                return CompareFoldedNames(GetProvince(uint32_t(a))->GetName(), GetProvince(uint32_t(b))->GetName()) < 0;
            });
            for (int32_t id : seas)
                list->AddTail(new CMissionTargetRow(CMissionTargetRow::Scope::Province, id));
        }
        break;
    }
    }
    // With nothing found the map keeps its present colouring. The mode still moves on to the
    // target step, with whatever rows there are.
    if (found > 0 && mapMode != 0)
        Recolor(mapMode);
    FitList();
    mode = 2;
    return 3;
}

// Returns 1 when the menu is finished and 3 when it stays open for the panel. Cancelling a mission
// and rebasing need no further settings and are ordered at once; other missions go through the
// panel.
int32_t CNavalUnitPopupMenu::ExecuteChoice()
{
    CUnit* unit = GetUnit();
    if (!unit)
        return 1;
    CNavalUnit* fleet = unit->AsNavalUnit();
    if (chosen_kind == MISSION_NONE) {
        // The order for no mission is aimed at the home port. A fleet without one gets the
        // province it stands in instead, as BaseOf then gives 0.
        const int32_t port = fleet ? BaseOf(fleet->GetBaseNavalBase()) : 0;
        CLandUnitPopupMenu::OrderAtOnce(unit, MISSION_NONE, port > 0 ? port : int32_t(unit->province));
        return 1;
    }
    if (chosen_kind == MISSION_REBASE) {
        CLandUnitPopupMenu::OrderAtOnce(unit, MISSION_REBASE, target);
        return 1;
    }
    panel.Setup(unit, chosen_kind, target);
    mode = 3;
    return 3;
}

// --- Air units ---

CAirUnitPopupMenu::CAirUnitPopupMenu(CUnit* unit, int32_t startMode, int32_t targetProvince)
    : CPopupMenu(unit, startMode, targetProvince)
{
    SizeProvinceMarks();
    if (HumanCountry)
        HumanCountry->PushMapMode();
}

CAirUnitPopupMenu::~CAirUnitPopupMenu()
{
    if (HumanCountry)
        HumanCountry->PopMapMode();
}

void CAirUnitPopupMenu::FillMissionList() { FillMissionKinds(*this, false); }

// Works like the fleets' search, but many missions also pass each province through
// CheckMissionOrder. Those that do not rely on the conditions written out in their case.
int32_t CAirUnitPopupMenu::FillTargetList()
{
    CUnit* unit = GetUnit();
    if (!unit)
        return 3;
    CAirUnit* air = unit->AsAirUnit();
    const CCountry* owner = unit->GetOwner();
    if (!air || !owner)
        return 3;
    ClearRows();
    const int32_t kind = chosen_kind;
    if (kind == MISSION_NONE)
        return ExecuteChoice();
    auto inRange = [&](int32_t id) { return air->IsInRange(uint32_t(id)); };
    // Range ignores the mission, so this second test supplies what depends on it. Where both are
    // used, range is asked first and spares the order check for provinces beyond reach.
    auto checked = [&](int32_t id) { return CheckMissionOrder(unit, kind, id); };
    int32_t found = 0, mapMode = kModeProvinces;
    switch (kind) {
    case MISSION_REBASE:
        found = SearchProvinces(*this, [&](const CProvince& p, int32_t) {
            return p.GetAirBase() && owner->CanTraverseProvince(&p, 0);
        });
        break;
    case MISSION_STRAT_REDEPLOY:
        // Only flying bombs are redeployed this way; for anything else there is no search at all.
        if (unit->HasOnlyFlyingBombs())
            found = SearchProvinces(*this, [&](const CProvince& p, int32_t id) { return p.GetAirBase() && checked(id); });
        break;
    case MISSION_AIR_SUPERIORITY:
        mapMode = kModeAreas;
        // Air superiority may be flown over land and sea alike, so the search covers the areas on
        // both sides of the lakes.
        found = SearchAreas(*this, 1, kAreaCount - 1, [&](const CProvince&, int32_t id) { return inRange(id) && checked(id); });
        break;
    case MISSION_GROUND_ATTACK:
    case MISSION_INTERDICTION:
    case MISSION_STRATEGIC_BOMBARDMENT:
    case MISSION_LOGISTICAL_STRIKE:
    case MISSION_INSTALLATION_STRIKE:
    case MISSION_AIR_SUPPLY:
        mapMode = kModeAreas;
        // Ends just below the lakes' index, which keeps the sea areas out of these missions'
        // lists.
        found = SearchAreas(*this, 1, kLakeAreaIndex - 1, [&](const CProvince&, int32_t id) { return inRange(id) && checked(id); });
        break;
    case MISSION_RUNWAY_CRATERING:
        found = SearchProvinces(*this, [&](const CProvince& p, int32_t id) {
            return p.GetAirBase() && inRange(id) && Relation{owner, &p}.AtWar();
        });
        break;
    case MISSION_NAVAL_STRIKE:
    case MISSION_CONVOY_AIR_RAIDING:
        mapMode = kModeAreas;
        found = SearchAreas(*this, kFirstSeaArea, kAreaCount - 1, [&](const CProvince&, int32_t id) { return inRange(id); });
        break;
    case MISSION_PORT_STRIKE:
        found = SearchProvinces(*this, [&](const CProvince& p, int32_t id) {
            const Relation r{owner, &p};
            return r.HasPort() && inRange(id) && r.AtWar();
        });
        break;
    case MISSION_AIRBORNE_ASSAULT:
        found = SearchProvinces(*this, [&](const CProvince&, int32_t id) { return inRange(id) && checked(id); });
        break;
    case MISSION_NUKE:
        found = SearchProvinces(*this, [&](const CProvince& p, int32_t id) {
            return !p.IsWater() && inRange(id) && Relation{owner, &p}.AtWar();
        });
        break;
    case MISSION_AIR_SCRAMBLE: {
        // This case marks provinces without SearchProvinces, so it must first clear the marks of
        // an earlier search itself.
        for (int32_t id = 1; id < GetProvinceCount(); ++id)
            if (!GetProvince(uint32_t(id))->ignored)
                MarkProvince(id, 0);
        // The base alone is the target; its neighbours' marks show how far the scramble reaches.
        const CProvince* base = ProvinceAt(BaseOf(air->GetBaseAirBase()));
        if (!base)
            break;
        const int32_t baseId = int32_t(base - ProvinceArray);
        AddTargetRowSorted(new CMissionTargetRow(CMissionTargetRow::Scope::Province, baseId));
        MarkProvince(baseId, kMarkTarget);
        for (const CNeighbourRecord& link : base->neighbours) {
            const CProvince* n = NeighbourOf(link);
            if (!n || n->ignored || link.id < 1)
                continue;
            const Relation r{owner, n};
            // Being in range is not enough: over land the controller must also be friendly, an
            // enemy or have granted access. A neighbour in range held by a neutral country without
            // access gets the out-of-reach mark, the same as one too far away.
            const bool reached = inRange(link.id) && (n->IsWater() || r.Friendly() || r.AtWar() || r.Access());
            MarkProvince(link.id, reached ? kMarkTarget : kMarkOutOfReach);
        }
        // Counts the single row, not the marked neighbours; it has to be above 0 for the map to be
        // recoloured.
        found = 1;
        break;
    }
    default:
        mapMode = 0;
        break;
    }
    if (found > 0 && mapMode != 0)
        Recolor(mapMode);
    FitList();
    mode = 2;
    return 3;
}

// Differs from the fleets' version in one more mission that skips the panel, strategic
// redeployment. The remaining missions open the panel for the chosen target and keep the menu
// open.
int32_t CAirUnitPopupMenu::ExecuteChoice()
{
    CUnit* unit = GetUnit();
    if (!unit)
        return 1;
    CAirUnit* air = unit->AsAirUnit();
    if (chosen_kind == MISSION_NONE) {
        // An air unit without a base, for which BaseOf gives 0, has the order aimed at its present
        // province.
        const int32_t home = air ? BaseOf(air->GetBaseAirBase()) : 0;
        CLandUnitPopupMenu::OrderAtOnce(unit, MISSION_NONE, home > 0 ? home : int32_t(unit->province));
        return 1;
    }
    if (chosen_kind == MISSION_REBASE) {
        CLandUnitPopupMenu::OrderAtOnce(unit, MISSION_REBASE, target);
        return 1;
    }
    if (chosen_kind == MISSION_STRAT_REDEPLOY) {
        // Sent by the controlling country, which may refuse it; the menu closes either way.
        if (CCountry* controller = unit->GetController(); controller && target > 0)
            controller->SendRedeployUnit(unit, uint32_t(target));
        return 1;
    }
    panel.Setup(unit, chosen_kind, target);
    mode = 3;
    return 3;
}
