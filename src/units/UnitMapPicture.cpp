// A unit on the map: its picture at the counter's place, chosen by the counter's keys, and the
// arrow of its path while the unit is selected or the arrow switch asks for it. Presentation only:
// nothing here is saved or decides the game.
#include <cstdint>

#include "core/Point.h"
#include "graphics/ArrowPath.h"
#include "graphics/MapSprite.h"
#include "map/Province.h"
#include "units/Unit.h"

namespace {

const CProvince* MapProvince(uint32_t id)
{
    return IsProvinceIdInMap(static_cast<int32_t>(id)) ? ::GetProvince(id) : nullptr;
}

}  // namespace

void CUnit::ApplySpriteKeys()
{
    if (!mapSprite)
        return;
    CMapSprite& s = *mapSprite;
    // A key change looks the definition up again; the same keys keep the running animation.
    if (s.country != spriteCountry || s.type != spriteType || s.action != spriteAction ||
        s.direction != spriteDirection || s.level != spriteLevel)
        s.SetKey(spriteCountry, spriteType, spriteAction, spriteDirection, spriteLevel);
}

void CUnit::PlaceCounter(int32_t mode)
{
    counterMode = static_cast<uint32_t>(mode);
    if (!mapSprite)
        return;
    ApplySpriteKeys();
    int32_t x = 0, y = 0;
    auto positionOf = [&](uint32_t id, bool port) {
        if (const CProvince* p = MapProvince(id)) {
            x = port ? p->port_position[0] : p->army_position[0];
            y = port ? p->port_position[1] : p->army_position[1];
        }
    };
    const bool land = IsLandUnit(), naval = IsNavalUnit(), air = IsAirUnit();
    switch (mode) {
    case 0: {
        const CProvince* here = MapProvince(province);
        if (naval && here && here->IsLand())
            positionOf(province, true);  // a fleet in port
        else if ((land || air) && GetCarryingFleet())
            positionOf(GetCarryingFleet()->province, false);
        else
            positionOf(province, false);
        break;
    }
    case 1:
    case 2: {
        // The two sides of a battle: screen y grows downward, side 1 goes left and down.
        positionOf(province, false);
        const int32_t dx = air ? 24 : naval ? 32 : 0, dy = land ? 0 : 16;
        x += mode == 1 ? -dx : dx;
        y += mode == 1 ? dy : -dy;
        break;
    }
    case 4:
        positionOf(province, false);
        x -= 16;
        y += land ? 16 : -16;
        break;
    default:
        break;
    }
    mapSprite->SetPosition(x, y);
}

bool CUnit::PathPoint(const CUnit& unit, uint32_t provinceId, int32_t& x, int32_t& y)
{
    const CProvince* p = MapProvince(provinceId);
    if (!p)
        return false;
    const bool port = unit.IsNavalUnit() && p->IsLand();
    x = port ? p->port_position[0] : p->army_position[0];
    y = port ? p->port_position[1] : p->army_position[1];
    return true;
}

void CUnit::Select()
{
    selected = 1;
    if (IsMoving())
        RebuildPathLine(true, false);
}

void CUnit::Deselect()
{
    selected = 0;
    ClearPathLine();
}

void CUnit::ShowPath()
{
    if (IsMoving())
        RebuildPathLine(false, true);
}

void CUnit::RebuildPathLine(bool show, bool force)
{
    if (!pathDisplay || !(force || (selected && IsMoving())))
        return;
    pathDisplay->Hide();
    pathDisplay->Clear();
    // A carried army starts at its carrier's picture.
    const CUnit* from = IsLandUnit() && carrier ? carrier : this;
    CPoint at;
    if (from->mapSprite)
        from->mapSprite->GetScreenPosition(&at);
    pathDisplay->AddPoint(at, 1);
    for (const CLinkedListNode<uint32_t>* n = movePath.head; n; n = n->next) {
        CPoint p;
        if (!n->removed && PathPoint(*this, n->value, p.x, p.y))
            pathDisplay->AddPoint(p, 1);
    }
    pathDisplay->Build();
    pathDisplay->Show(show ? 1 : 0);
}

void CUnit::ExtendPathLine(const CLinkedListNode<uint32_t>* from, bool show)
{
    if (!pathDisplay || !selected)
        return;
    // An arrow never built has no start at the unit: it is built whole.
    if (pathDisplay->IsEmpty()) {
        RebuildPathLine(show, false);
        return;
    }
    for (const CLinkedListNode<uint32_t>* n = from; n; n = n->next) {
        CPoint p;
        if (!n->removed && PathPoint(*this, n->value, p.x, p.y))
            pathDisplay->AddPoint(p, 1);
    }
    pathDisplay->Build();
    pathDisplay->Show(show ? 1 : 0);
}

void CUnit::ClearPathLine()
{
    if (!pathDisplay)
        return;
    pathDisplay->Hide();
    pathDisplay->Clear();
}

void CUnit::AdvancePathLine()
{
    if (pathDisplay)
        pathDisplay->RemoveFirstPoint();
}

bool CUnit::HasPathLinePoints() const { return pathDisplay && !pathDisplay->IsEmpty(); }
