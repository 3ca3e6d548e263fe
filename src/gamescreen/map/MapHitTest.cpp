// What lies under a screen point of the map, and whether the point is over the interface instead:
// the six unit searches in their order, then the province with its ports, air bases and sites.
#include <cstdint>

#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "frontend/UserConfig.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/menu/InGameMenu.h"
#include "gamescreen/messages/HistoryLog.h"
#include "graphics/MapSprite.h"
#include "graphics/Sprite.h"
#include "map/Construction.h"
#include "map/PortUnitHolder.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "ui/SidebarWindow.h"
#include "units/Unit.h"
#include "units/UnitMarks.h"

namespace {

using UnitNode = CLinkedListNode<CUnit*>;

// The province pictures' slots (the map symbols' order).
constexpr int32_t kHarbourPicture = 0;
constexpr int32_t kAirFieldPicture = 1;

bool IsSeaKind(const CProvince& p) { return p.terrain == TERRAIN_OCEAN || p.terrain == TERRAIN_RIVER; }

const CProvince* ProvinceOfId(uint32_t id)
{
    return ProvinceArray && id > 0 && id < uint32_t(GetProvinceCount()) ? GetProvince(id) : nullptr;
}

bool ProvinceLit(uint32_t id)
{
    const CProvince* p = ProvinceOfId(id);
    return p && p->map_lit;
}

bool CounterViewOn()
{
    constexpr int kCounterViewOffset = 902;
    return UserConfig && UserConfig->block[kCounterViewOffset] != 0;
}

bool FlagHit(const CUnit& u, int32_t x, int32_t y) { return u.marks && u.marks->flagSprite.HitTestPixel(x, y); }

// The counter in the counter view, else the figure.
bool PictureHit(const CUnit& u, int32_t x, int32_t y)
{
    if (CounterViewOn())
        return u.marks && u.marks->counterStrip.HitTestPixel(x, y);
    return u.mapSprite && u.mapSprite->HitTest(x, y);
}

bool SpriteHit(CSprite* s, int32_t x, int32_t y) { return s && s->image && s->HitTestPixel(x, y); }

// A fleet in a land province lies in port.
bool FleetInPort(const CUnit& u)
{
    const CProvince* p = ProvinceOfId(u.province);
    return u.IsNavalUnit() && p && !IsSeaKind(*p);
}

bool IsIdleAtBase(const CUnit& u)
{
    const CAirUnit* air = const_cast<CUnit&>(u).AsAirUnit();
    return air && air->IsAtBaseIdle();
}

}  // namespace

bool CHumanCountry::IsUnitSelectable(const CUnit* unit) const
{
    if (!unit || (unit->IsLandUnit() && unit->GetCarryingFleet()))
        return false;
    if (cheatFullControl || selection.CanJoinSelection(unit))
        return true;
    return unit->GetOwner() == this;
}

int32_t CHumanCountry::HitTestMap(int32_t sx, int32_t sy)
{
    if (!(MapDisplayFlags & 1u))
        return HitTestProvince(sx, sy);
    // 1. The selection's own stacks: a carried army's marker, then a unit.
    if (!selection.IsEmpty()) {
        if (CUnit* cargo = selection.HitTestCargo(sx, sy); cargo && IsUnitSelectable(cargo)) {
            clicked_unit = cargo;
            return 13;
        }
        if (CUnit* unit = selection.HitTestMarker(sx, sy); unit && IsUnitSelectable(unit)) {
            clicked_unit = unit;
            return 1;
        }
    }
    // A unit whose status flag is under the point: 3 when the player may select it, 4 when it may
    // be seen (where its province is lit, if asked), 0 to search on.
    const auto flagAnswer = [&](UnitNode* n, bool needsLight) -> int32_t {
        CUnit* u = n->removed ? nullptr : n->value;
        if (!u || !FlagHit(*u, sx, sy))
            return 0;
        clicked_unit = u;
        if (IsUnitSelectable(u))
            return 3;
        return !needsLight || ProvinceLit(u->province) ? 4 : 0;
    };
    // 2. The status flags of every country's units.
    for (int32_t c = 0; c < kCountryTableSize; ++c) {
        CCountry* country = CountryTable[c];
        if (!country)
            continue;
        for (UnitNode* n = country->units.head; n; n = n->next)
            if (const int32_t answer = flagAnswer(n, true))
                return answer;
    }
    // 3. The flags of the fleets in the visible ports.
    for (int32_t id = 1; id < GetProvinceCount(); ++id) {
        const CProvince& p = ProvinceArray[id];
        if (!p.port_units || !p.GetNavalBase() || !p.map_lit)
            continue;
        for (UnitNode* n = p.port_units->units.head; n; n = n->next)
            if (const int32_t answer = flagAnswer(n, false))
                return answer;
    }
    // 4. The player's own units; an air group idle at its base is shown by its air field.
    for (UnitNode* n = units.head; n; n = n->next) {
        CUnit* u = n->removed ? nullptr : n->value;
        if (!u || !IsUnitSelectable(u) || IsIdleAtBase(*u))
            continue;
        bool hit = false;
        if (FleetInPort(*u)) {
            const CProvince* port = ProvinceOfId(u->province);
            hit = CounterViewOn() ? PictureHit(*u, sx, sy) : port->GetNavalBase() && PictureHit(*u, sx, sy);
        } else {
            hit = PictureHit(*u, sx, sy);
        }
        if (hit) {
            clicked_unit = u;
            return 1;
        }
    }
    // 5. Other countries' units the player may add, 6. then those it may not, where it sees them.
    for (int32_t pass = 5; pass <= 6; ++pass)
        for (int32_t c = 0; c < kCountryTableSize; ++c) {
            CCountry* country = CountryTable[c];
            if (!country || country == this)
                continue;
            for (UnitNode* n = country->units.head; n; n = n->next) {
                CUnit* u = n->removed ? nullptr : n->value;
                if (!u || !PictureHit(*u, sx, sy))
                    continue;
                const bool joins = selection.CanJoinSelection(u);
                if (pass == 5 && joins) {
                    clicked_unit = u;
                    return 1;
                }
                if (pass == 6 && !joins && ProvinceLit(u->province)) {
                    clicked_unit = u;
                    return 2;
                }
            }
        }
    return HitTestProvince(sx, sy);
}

int32_t CHumanCountry::HitTestProvince(int32_t sx, int32_t sy)
{
    hovered_construction = nullptr;
    CPoint at;
    ScreenToMapPosition(&at, sx, sy);
    const int32_t id = GetProvinceIdAt(at.x, at.y);
    clicked_province = id;
    // 1. No province, and the last record is none either.
    if (!ProvinceArray || id <= 0 || id >= GetProvinceCount() - 1)
        return 0;
    CProvince& p = ProvinceArray[id];
    const auto neighbour = [](const CNeighbourRecord& r) -> CProvince* {
        return r.id > 0 && r.id < GetProvinceCount() ? &ProvinceArray[r.id] : nullptr;
    };
    // 2. A sea zone beside a visible port with fleets in it.
    if (IsSeaKind(p))
        for (const CNeighbourRecord& r : p.neighbours) {
            CProvince* port = neighbour(r);
            if (port && port->GetNavalBase() && port->port_units && !port->port_units->units.IsEmpty() &&
                port->map_lit && SpriteHit(port->building_sprites[kHarbourPicture], sx, sy)) {
                clicked_province = r.id;
                return 9;
            }
        }
    // 3. A friendly air base.
    if (const CCountry* holder = p.controller) {
        const uint32_t me = GetIndex();
        const bool friendly = IsFriendly(holder->GetIndex()) || holder->military_control[me] != 0 ||
                              (holder->diplomacy && holder->diplomacy->relations[me].military_access);
        if (friendly && p.GetAirBase() && SpriteHit(p.building_sprites[kAirFieldPicture], sx, sy))
            return 10;
    }
    // 4. Construction sites, of the province and then of each neighbour, where they are visible.
    if (MapDisplayFlags & 0x10u) {
        const auto siteAt = [&](CProvince& where) -> CConstruction* {
            if (!where.map_lit)
                return nullptr;
            for (auto* n = where.constructions.head; n; n = n->next)
                if (n->value && !n->removed && n->value->HitTest(sx, sy))
                    return n->value;
            return nullptr;
        };
        if ((hovered_construction = siteAt(p)))
            return 12;
        for (const CNeighbourRecord& r : p.neighbours)
            if (CProvince* other = neighbour(r); other && (hovered_construction = siteAt(*other)))
                return 12;
    }
    // 5. The sea: a port's picture beside it, else the sea zone.
    if (p.terrain > 7) {
        for (const CNeighbourRecord& r : p.neighbours) {
            CProvince* port = neighbour(r);
            if (port && port->GetNavalBase() && SpriteHit(port->building_sprites[kHarbourPicture], sx, sy)) {
                clicked_province = r.id;
                return 9;
            }
        }
        return 11;
    }
    // 6. Land by its owner.
    if (!p.owner)
        return 7;
    return p.owner == this ? 6 : 8;
}

bool CHumanCountry::IsPointOverInterface(int32_t sx, int32_t sy) const
{
    if (InGameMenu && InGameMenu->Contains(sx, sy))
        return true;
    if (HistoryLog && HistoryLog->HitTest(sx, sy))
        return true;
    if (sx < 256 && sy < 768)
        return true;
    const int32_t page = int32_t(sidebar_page);
    if ((!IsStandardPageNumber(page) || page > 21) && sx < 1024 && sy < 768)
        return true;
    if (popup_visual && popup_visual->HitTestRect(sx, sy))
        return true;
    if (sy < 68 && sx < 1024)
        return true;
    switch (page) {
    case 5:
        if (CSidebarWindow* info = GetSidebarWindow(5))
            return info->HitTestRect(sx, sy);
        return false;
    case 21:
        return division_layout_extended && sx < 376 && sy < 628;
    default:
        return false;
    }
}
