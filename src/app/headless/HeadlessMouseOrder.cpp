// The headless driver's map orders given with the mouse: the player's game screen gets a left
// release on the unit's figure and a right release on the province, as a player's hand gives them,
// so the order goes the game screen's way (selection, hit test, the move-order check).

#include <cstdint>
#include <string>

#include "core/Log.h"
#include "engine/InputEvent.h"
#include "engine/EventTypes.h"
#include "app/headless/HeadlessRun.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/MapSprite.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "units/Unit.h"

namespace {

// The game screen's open map, right of the sidebar and between the top bar and the message log.
constexpr int32_t kMapLeft = 256, kMapTop = 68, kMapRight = 1024, kMapBottom = 650;

/** One button release at a screen point, as the window manager hands it to the game screen. */
int32_t Release(CHumanCountry& human, uint16_t type, CPoint at)
{
    MousePosition = at;
    CInputEvent event(type, kSystemReceiverId);
    event.Fill(0, 0, at.x, at.y);
    return human.HandleEvent(&event);
}

/** A point of the open map where the hit test finds the unit (codes 1 to 4). */
bool FigurePoint(CHumanCountry& human, CUnit& unit, CPoint* out)
{
    if (!unit.mapSprite)
        return false;
    CPoint at;
    MapToScreenPosition(unit.mapSprite->sprite->map_x, unit.mapSprite->sprite->map_y, &at);
    for (int32_t dy = -24; dy <= 24; ++dy)
        for (int32_t dx = -24; dx <= 24; ++dx) {
            const int32_t x = at.x + dx, y = at.y + dy;
            if (x < kMapLeft || x >= kMapRight || y < kMapTop || y >= kMapBottom || human.IsPointOverInterface(x, y))
                continue;
            const int32_t code = human.HitTestMap(x, y);
            if (code >= 1 && code <= 4 && human.clicked_unit == &unit) {
                *out = CPoint{x, y};
                return true;
            }
        }
    return false;
}

/** The open map's point nearest the province's centre where the hit test finds the province and no
 *  unit (codes 6 to 8). */
bool ProvincePoint(CHumanCountry& human, uint32_t id, CPoint* out)
{
    const CProvince* p = GetProvince(id);
    CPoint centre;
    MapToScreenPosition(p->center_position[0], p->center_position[1], &centre);
    int64_t best = -1;
    for (int32_t y = kMapTop; y < kMapBottom; y += 2)
        for (int32_t x = kMapLeft; x < kMapRight; x += 2) {
            const int64_t d = int64_t(x - centre.x) * (x - centre.x) + int64_t(y - centre.y) * (y - centre.y);
            if ((best >= 0 && d >= best) || human.IsPointOverInterface(x, y))
                continue;
            const int32_t code = human.HitTestMap(x, y);
            if (code >= 6 && code <= 8 && human.clicked_province == int32_t(id)) {
                *out = CPoint{x, y};
                best = d;
            }
        }
    return best >= 0;
}

}  // namespace

bool SendHeadlessMouseMoveOrder(const HeadlessOptions::MoveOrder& order)
{
    CHumanCountry* human = HumanCountry;
    CUnit* unit = FindUnitByIdOrName(order.unit);
    if (!human || !unit || unit->GetOwner() != human || order.province == 0 || !IsProvinceIdInMap(static_cast<int32_t>(order.province)) || unit->province == 0) {
        LogDebug("headless mouse order of %s to %u: no such unit of the player or no such province\n", order.unit.c_str(),
                 order.province);
        return false;
    }
    // The view between the unit and its target, so both stand on the open map; the fog of this frame.
    const CProvince* from = GetProvince(unit->province);
    const CProvince* to = GetProvince(order.province);
    CenterMapView((from->center_position[0] + to->center_position[0]) / 2,
                  (from->center_position[1] + to->center_position[1]) / 2);
    human->UpdateVisibility();
    CPoint figure, target;
    if (!FigurePoint(*human, *unit, &figure)) {
        LogDebug("headless mouse order of %s: no point of the open map shows its figure\n", order.unit.c_str());
        return false;
    }
    Release(*human, _CKVEVT_MOUSELBUP_, figure);
    if (human->selection.GetCount() != 1 || human->selection.head->value != unit) {
        LogDebug("headless mouse order of %s: the click at %d,%d did not select it\n", order.unit.c_str(), figure.x,
                 figure.y);
        return false;
    }
    if (!ProvincePoint(*human, order.province, &target)) {
        LogDebug("headless mouse order of %s: no point of the open map shows province %u\n", order.unit.c_str(),
                 order.province);
        return false;
    }
    const int32_t answer = Release(*human, _CKVEVT_MOUSERBUP_, target);
    LogDebug("headless mouse order of %s: selected at %d,%d, right click on province %u at %d,%d answered %d\n",
             order.unit.c_str(), figure.x, figure.y, order.province, target.x, target.y, answer);
    return answer == 3;
}
