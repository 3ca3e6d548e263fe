// The move-order check: a right release over the map with units selected becomes an order for
// them (a move, a mission, boarding a fleet, rebasing) or a refusal with its message, sound and
// red animation. Orders leave only as the requests the host carries out.
#include <cstdint>

#include "core/Format.h"
#include "core/GameDate.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/StrategicRedeployment.h"
#include "database/MiscConstants.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/DirectSound.h"
#include "graphics/DrawList.h"
#include "graphics/Sprite.h"
#include "map/Minimap.h"
#include "map/PortUnitHolder.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "ui/InputState.h"
#include "ui/MessageBox.h"
#include "ui/SidebarWindow.h"
#include "ui/WindowManager.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace {

using UnitNode = CLinkedListNode<CUnit*>;

constexpr int32_t kRefusalSound = 21;
constexpr int32_t kArmyMoveSound = 28;
constexpr int32_t kFleetMoveSound = 30;

// Null for 0 as well as for ids outside the table. Province 0 is no place on the map: units
// carried aboard a ship have it, so callers must test the result.
CProvince* OrderProvince(int32_t id)
{
    return ProvinceArray && id > 0 && id < GetProvinceCount() ? GetProvince(uint32_t(id)) : nullptr;
}

// A null province counts as not sea, so a caller that negates the answer takes the land branch for
// it.
bool IsSeaZoneKind(const CProvince* p) { return p && (p->terrain == TERRAIN_OCEAN || p->terrain == TERRAIN_RIVER); }

bool IsOpenMinimapPoint(int32_t x, int32_t y)
{
    return WorldMap && WorldMap->minimap && WorldMap->minimap->Contains(x, y);
}

void ShowRefusal(const char* key, bool sound)
{
    if (sound)
        PlayEffect(kRefusalSound);
    ShowMessageBoxText(key);
}

// The date from which a unit whose attack delay runs may attack again.
CGameDate ReadyToAttackDate(const CUnit& u)
{
    // For a fleet the date is its last attack plus a constant number of hours: with 12 hours, an
    // attack at 06:00 gives 18:00 the same day. Other units work out their own date.
    CGameDate ready;
    if (const CNavalUnit* fleet = const_cast<CUnit&>(u).AsNavalUnit()) {
        ready = fleet->navalAttackDate;
        ready.AddHours(GameConstants.combat.integer[56]);
    } else {
        u.GetReadyDate(ready);
    }
    return ready;
}

// Nodes marked removed can still be linked, so they are skipped. An empty list gives false here
// and true in EveryUnit.
bool AnyUnit(const CUnitList& list, bool (*test)(CUnit&))
{
    for (const UnitNode* n = list.head; n; n = n->next)
        if (!n->removed && n->value && test(*n->value))
            return true;
    return false;
}

// A template rather than a function pointer, because callers pass lambdas that capture the target
// or the player, and those do not convert to a pointer.
template <typename F> bool EveryUnit(const CUnitList& list, F&& test)
{
    for (const UnitNode* n = list.head; n; n = n->next)
        if (!n->removed && n->value && !test(*n->value))
            return false;
    return true;
}

bool InCombatOrBombardment(CUnit& u) { return !u.combats.IsEmpty() || u.currentCombat != nullptr; }

bool CarriesUnits(CUnit& u)
{
    CAirUnit* air = u.AsAirUnit();
    return air && !air->carriedLand.IsEmpty();
}

// An enemy of the lead unit's owner in the province: not retreating, at war; land only for an army.
bool HasEnemyFor(const CUnit& lead, const CProvince& target)
{
    const CCountry* owner = lead.GetOwner();
    if (!owner)
        return false;
    for (const UnitNode* n = target.units.head; n; n = n->next) {
        const CUnit* u = n->removed ? nullptr : n->value;
        // Retreating units do not count, so a province that holds nothing but retreating enemies
        // is free to enter. An army looks at land units alone; a fleet or air unit as lead would
        // count the others too.
        if (!u || u->retreating || !u->GetOwner() || (lead.IsLandUnit() && !u->IsLandUnit()))
            continue;
        if (owner->IsAtWarWith(u->GetOwner()->GetIndex()))
            return true;
    }
    return false;
}

}  // namespace

// Takes a position on the map, not on the screen; IssueMapOrder passes the point it has already
// converted. After Insert the sprite belongs to the draw list.
void CHumanCountry::ShowOrderAnimation(int32_t mapX, int32_t mapY, bool accepted)
{
    if (!DrawList)
        return;
    auto* anim = new CSprite(accepted ? "gfx\\interface\\moveorderanim.bmp" : "gfx\\interface\\illegalmoveorder.bmp",
                             "armypalette 3.bmp", accepted ? 21 : 10);
    anim->SetPosition(mapX, mapY);
    anim->tick_counter = 0;
    anim->ticks_per_frame = 4;
    anim->SetFrame(0);
    anim->wrapped = 0;
    anim->play_once = 1;
    // The draw list deletes it when its one run ends.
    anim->delete_when_done = 1;
    DrawList->Insert(anim, 401, 0);
}

// Handles a selection with at least one air unit. It answers 0 when the event is not an order and
// 3 once it is used up, also when the order was refused. On the unit page a click leads to the
// mission menu; elsewhere it can only rebase.
int32_t CHumanCountry::IssueAirOrder(CKVEvent* event, CUnit* lead)
{
    // 2.1, 2.2
    if (event->GetType() != _CKVEVT_MOUSERBUP_)
        return 0;
    const CPoint mouse = ui::MouseNow();
    bool fighting = false, carrying = false;
    // One unit in combat or one loaded plane is enough to set the flag for the whole selection.
    for (UnitNode* n = selection.head; n; n = n->next) {
        CUnit* u = n->removed ? nullptr : n->value;
        if (!u || !u->IsAirUnit())
            continue;
        fighting = fighting || InCombatOrBombardment(*u);
        carrying = carrying || CarriesUnits(*u);
    }
    // 2.3
    if (IsPointOverInterface(mouse.x, mouse.y))
        return 0;
    // 2.4 The unit page asks for a mission.
    if (sidebar_page == 5) {
        // Called for its side effect: it sets clicked_province, which the lines below read. The
        // returned code is not needed.
        HitTestMap(mouse.x, mouse.y);
        CProvince* clicked = OrderProvince(clicked_province);
        if (clicked_province < 0 || clicked_province >= GetProvinceCount())
            return 3;
        // Units that are not air units pass, so they cannot put a mixed selection out of range.
        const bool inRange = EveryUnit(selection, [this](CUnit& u) {
            CAirUnit* air = u.AsAirUnit();
            return !air || air->IsInRange(uint32_t(clicked_province));
        });
        // A province with an air base is not refused for range, so the menu can still open there.
        // Of several reasons the first one that holds is shown: range, then combat, then weather.
        if (!(clicked && clicked->GetAirBase()) && !inRange)
            ShowRefusal("OUTOFRANGE", true);
        else if (fighting)
            ShowRefusal("AIRCOMBATNOORDERS", true);
        else if (clicked && (clicked->weather == 4 || clicked->weather == 5))
            ShowRefusal("BADWEATHER_MSG", false);
        else
            OpenUnitMissionMenu(clicked_province);
        return 3;
    }
    // 2.5 Elsewhere a click on an air base rebases.
    CProvince* clicked = OrderProvince(clicked_province);
    // This branch makes no hit test of its own; it uses clicked_province as the last one left it.
    // The mission check asks the lead unit, while the order goes to the whole selection.
    if (clicked && clicked->GetAirBase()) {
        if (fighting)
            ShowRefusal("AIRCOMBATNOORDERS", true);
        else if (carrying)
            ShowRefusal("TPLOADPARANOREBASE", true);
        else if (CheckMissionOrder(lead, MISSION_REBASE, clicked_province))
            selection.OrderMission(MISSION_REBASE, clicked_province, 0, 1, 1, CGameDate(), CGameDate(), 1);
        return 3;
    }
    ShowRefusal("SINGLEUNIT", false);
    return 3;
}

// The return value alone cannot tell the caller enough, hence consumed: false means the click met
// no fleet and may still be an ordinary move; true means it was aimed at a fleet, and the order
// ends here even if boarding is impossible.
int32_t CHumanCountry::IssueBoardingOrder(CUnit* lead, bool& consumed)
{
    consumed = false;
    const CPoint mouse = ui::MouseNow();
    if (lead->IsNavalUnit() || IsPointOverInterface(mouse.x, mouse.y))
        return 0;
    const int32_t code = HitTestMap(mouse.x, mouse.y);
    CUnit* fleet = nullptr;
    // Code 9 is a port, where the first unit in the port's list stands for it; code 1 is a unit
    // the player may select.
    if (code == 9) {
        const CProvince* port = OrderProvince(clicked_province);
        if (port && port->port_units && port->port_units->units.head)
            fleet = port->port_units->units.head->value;
    } else if (code == 1) {
        fleet = clicked_unit;
    }
    if (!fleet || !fleet->IsNavalUnit())
        return 0;
    consumed = true;
    // Boarding needs a fleet in a sea zone, a selection standing together in one province with a
    // naval base or a beach, and room for the whole selection. Otherwise the click is swallowed
    // without an order.
    CProvince* sea = OrderProvince(int32_t(fleet->province));
    const CProvince* common = selection.GetCommonProvince();
    if (!IsSeaZoneKind(sea) || !common || !(common->GetNavalBase() || common->beach != 0) ||
        !sea->units.HasFleetRoomForAll(selection))
        return 3;
    // Running missions are cancelled before the new destination is set; retreating units keep
    // theirs.
    for (UnitNode* n = selection.head; n; n = n->next)
        if (!n->removed && n->value && !n->value->retreating)
            CMission::Cancel(n->value);
    selection.AddMoveDestination(fleet->province, CGameDate(), ui::ShiftHeld() ? 0 : 1);
    return 3;
}

// Turns a right release into one order for the selection. It settles in turn who decides (air
// units, boarding), where the click points, whether the lead can get there, which province is
// meant, and whether a mission must be chosen first. Later steps rely on earlier ones: target is
// final after 4.7, and needsMission is refined until askMission takes it over. 0 leaves the event
// to others, 3 consumes it.
int32_t CHumanCountry::IssueMapOrder(CKVEvent* event)
{
    // 1.
    if (!event || mission_window || selection.IsEmpty() || !selection.head->value)
        return 0;
    CUnit* lead = selection.head->value;
    // 2. An air unit in the selection decides alone.
    if (selection.HasAirUnit())
        return IssueAirOrder(event, lead);
    // 3. Land units onto a fleet.
    if (event->GetType() == _CKVEVT_MOUSERBUP_) {
        bool consumed = false;
        const int32_t answer = IssueBoardingOrder(lead, consumed);
        if (consumed)
            return answer;
    }
    // 4.1
    if (event->GetType() != _CKVEVT_MOUSERBUP_)
        return 0;
    const int32_t cx = ui::EventX(event), cy = ui::EventY(event);
    // A point on the minimap is accepted even where it also counts as interface; without this
    // exception such orders would be lost.
    const bool onMinimap = IsOpenMinimapPoint(cx, cy);
    if (IsPointOverInterface(cx, cy) && !onMinimap)
        return 0;
    const bool shift = ui::ShiftHeld(), ctrl = ui::CtrlHeld();
    // Last argument of the orders below: 0 with Shift, the value the appended moves also pass,
    // else 1.
    const uint8_t flag = shift ? 0 : 1;
    const CGameDate none;
    // 4.2
    CPoint at;
    if (onMinimap)
        WorldMap->minimap->MinimapToMap(&at, cx, cy);
    else
        ScreenToMapPosition(&at, cx, cy);
    // 4.3 A fleet lying in port counts as the port. On the minimap the province is the one its
    // point stands for: the main map under the minimap is not what the player clicked.
    int32_t code = 0;
    if (onMinimap) {
        // Cleared because a unit left from an earlier hit test would otherwise be taken for the
        // one clicked.
        clicked_unit = nullptr;
        clicked_province = GetProvinceIdAt(at.x, at.y);
    } else {
        code = HitTestMap(cx, cy);
    }
    // Without this a click on a fleet in harbour would aim at the map point under its picture
    // instead of the port's province.
    if (code == 1 && clicked_unit && clicked_unit->IsNavalUnit() && !IsSeaZoneKind(OrderProvince(int32_t(clicked_unit->province)))) {
        code = 9;
        clicked_province = int32_t(clicked_unit->province);
    }
    const bool hasLand = selection.HasLandUnit(), hasFleet = selection.HasNavalUnit();
    CProvince* clicked = OrderProvince(clicked_province);
    // 4.4 Reachability.
    bool ok = false;
    if (clicked) {
        // Reach is judged for the lead unit alone and can be changed twice: a mission against the
        // coast can make an unreachable province valid, and a retreating lead makes the order fail
        // whatever came before.
        ok = lead->CanReach(uint32_t(clicked_province));
        const bool aboard = lead->province == 0;
        bool coastal = !ok;
        // Troops aboard cannot simply walk into a hostile province, so reach is withdrawn and one
        // of the coastal missions has to allow the order.
        if (hasLand && aboard && clicked->controller && lead->GetOwner() &&
            clicked->controller->IsAtWarWith(lead->GetOwner()->GetIndex())) {
            ok = false;
            coastal = true;
        }
        // The first mission the lead may carry out is enough; the choice itself is made later.
        if (coastal && hasFleet && clicked->coastal)
            for (int32_t kind : {MISSION_SHORE_BOMBARDMENT, MISSION_AMPHIBOUS_ASSAULT, MISSION_NAVAL_PORT_STRIKE,
                                 MISSION_NAVAL_AIRBASE_STRIKE})
                if (CheckMissionOrder(lead, kind, clicked_province)) {
                    ok = true;
                    break;
                }
        if (lead->retreating)
            ok = false;
    }
    // 4.5
    if (lead->HasImmobileDivision() && !ok && lead->GetOwner() && !HasStrategicRedeployment(*lead->GetOwner()))
        ShowMessageBoxText("NOSTRATREDEP");
    // 4.6
    ShowOrderAnimation(at.x, at.y, ok);
    if (!ok) {
        PlayEffect(kRefusalSound);
        // The red animation and the sound answer every failure; the text is added just for a fleet
        // whose coastal target lies too far from its base.
        const CNavalUnit* fleet = lead->AsNavalUnit();
        if (fleet && clicked && clicked->coastal && !fleet->IsInRangeFromBase(uint32_t(clicked_province), 1))
            ShowMessageBoxText("OUTOFRANGE");
        return 3;
    }
    // 4.7 The target.
    int32_t target = GetProvinceIdAt(at.x, at.y);
    // A harbour picture can lie over the neighbouring sea zone. The map point then gives the sea,
    // while clicked_province holds the port that was meant.
    if (code == 9 && (lead->IsNavalUnit() || hasLand))
        target = clicked_province;
    CProvince* targetProvince = OrderProvince(target);
    // 4.8 Paratroopers onto a transport plane in their province.
    if (!lead->IsMoving() && lead->HasAnyParatrooperDivision() && target == int32_t(lead->province) && targetProvince &&
        targetProvince->units.HasAirTransportFor(lead)) {
        // A lead that could board a plane where it stands is asked about that instead of being
        // given a move; out of supply it is refused.
        if (!lead->IsInSupply())
            ShowRefusal("PARANOTSUPPLY", false);
        else
            AskConfirmation(1);
        return 3;
    }
    // 4.9 The range of fleets.
    bool inRange = true, needsMission = false, missionPossible = false, rebaseChain = false;
    // Sorts each fleet: sea transport possible, a mission is needed; out of range, convoy raiding
    // may still save the order; in range but not allowed to attack, a mission is needed. One fleet
    // with no way out makes the whole selection out of range.
    if (lead->IsNavalUnit())
        for (UnitNode* n = selection.head; n; n = n->next) {
            CNavalUnit* fleet = n->removed || !n->value ? nullptr : n->value->AsNavalUnit();
            if (!fleet)
                continue;
            if (CheckMissionOrder(fleet, MISSION_SEA_TRANSPORT, target)) {
                needsMission = missionPossible = true;
            } else if (!fleet->IsInRangeFromBase(uint32_t(target), 1)) {
                if (CheckMissionOrder(fleet, MISSION_CONVOY_RAIDING, target))
                    needsMission = missionPossible = true;
                else
                    inRange = false;
            } else if (!IsMissionAllowed(fleet, MISSION_ATTACK, target)) {
                needsMission = missionPossible = true;
            }
        }
    // 4.10
    if (!inRange) {
        // Out of range, a rebase is the last way. With Shift the units must already be rebasing,
        // and rebaseChain then keeps 4.17 from appending an attack; without Shift each unit must
        // be allowed to rebase to the target.
        if (shift) {
            inRange = EveryUnit(selection, [](CUnit& u) { return u.mission.GetKind() == MISSION_REBASE; });
            rebaseChain = true;
        } else {
            inRange = EveryUnit(selection, [target](CUnit& u) { return IsMissionAllowed(&u, MISSION_REBASE, target); });
        }
        if (!inRange) {
            ShowRefusal("OUTOFRANGE", true);
            return 3;
        }
    }
    // 4.11
    if (target == 0) {
        ShowRefusal("RIKTIGTERRA", true);
        return 3;
    }
    // 4.12 The attack delay, for appended moves only.
    for (UnitNode* n = selection.head; n; n = n->next) {
        CUnit* u = n->removed ? nullptr : n->value;
        // Units already in the target, or already on the way into it as their next province, are
        // not held up by the delay.
        if (!u || u->IsReadyToAttack() || uint32_t(target) == u->province ||
            (u->IsMoving() && u->GetNextProvince() == uint32_t(target)))
            continue;
        if (shift) {
            char date[64];
            FormatGameDateAlt(date, ReadyToAttackDate(*u));
            char text[1024];
            FormatText(text, sizeof text, TextDB.GetText("MAYNOTATTACK"), date);
            if (!WindowManager)
                delete OpenMessageBox;
            new CMessageBox(text, 666);
            return 3;
        }
    }
    // 4.13
    if (target == int32_t(lead->province)) {
        // Overwrites the result of 4.9: a standing lead clicked on its own province needs a
        // mission, a moving one is simply ordered back there.
        needsMission = !lead->IsMoving();
    } else if (targetProvince) {
        // Enemies in the target only add the need for a mission. For a fleet sent to land the flag
        // is set anew: a province this country controls needs none.
        if (!lead->IsNavalUnit() && HasEnemyFor(*lead, *targetProvince))
            needsMission = true;
        else if (lead->IsNavalUnit() && !IsSeaZoneKind(targetProvince))
            needsMission = targetProvince->controller != this;
    }
    // Keeps the mission window from giving away enemies in a province the player cannot see,
    // unless 4.9 found a mission by itself.
    if (targetProvince && !targetProvince->map_lit && !missionPossible)
        needsMission = false;
    // 4.14
    bool askMission = needsMission;
    // An immobile division makes the window open unless the target is ocean or the whole selection
    // is aboard, at province 0.
    if (AnyUnit(selection, [](CUnit& u) { return u.HasImmobileDivision(); }) &&
        !(targetProvince && targetProvince->terrain == TERRAIN_OCEAN) &&
        AnyUnit(selection, [](CUnit& u) { return u.province != 0; }))
        askMission = true;
    // 4.15
    if (AnyUnit(selection, [](CUnit& u) { return u.HasLockedDivision(); })) {
        ShowRefusal("UNITISLOCKED", false);
        return 3;
    }
    // 4.16
    if (hasFleet && (ctrl || askMission)) {
        // Fleets choose missions in the unit page's menu, so that page must be open. This block
        // returns either way, which leaves the window in 4.18 to selections without a fleet.
        if (sidebar_page == 5) {
            const CPoint mouse = ui::MouseNow();
            HitTestMap(mouse.x, mouse.y);
            OpenUnitMissionMenu(clicked_province);
        } else {
            ShowRefusal("SINGLEUNITN", false);
        }
        return 3;
    }
    // 4.17 Appended moves.
    if (shift && !rebaseChain && (hasLand || (inRange && IsSeaZoneKind(targetProvince)))) {
        selection.OrderMission(MISSION_ATTACK, target, 0, 1, 1, none, none, 0);
        return 3;
    }
    // 4.18
    if (ctrl || askMission) {
        mission_window = OpenMissionSettings(target);
        return 3;
    }
    // 4.19
    PlayEffect(lead->IsLandUnit() ? kArmyMoveSound : kFleetMoveSound);
    // 4.20, 4.21
    if (hasFleet) {
        // A plain move is ordered as MISSION_ATTACK, for fleets at sea and for armies alike.
        if (IsSeaZoneKind(targetProvince)) {
            selection.OrderMission(MISSION_ATTACK, target, 0, 1, 1, none, none, 1);
        } else if (targetProvince && targetProvince->controller && targetProvince->controller->IsAtWarWith(GetIndex())) {
            // Against an enemy coast a landing comes first; if the lead may not land, the order
            // becomes a bombardment.
            const int32_t kind = CheckMissionOrder(lead, MISSION_AMPHIBOUS_ASSAULT, clicked_province)
                                     ? MISSION_AMPHIBOUS_ASSAULT
                                     : MISSION_SHORE_BOMBARDMENT;
            selection.OrderMission(kind, target, 0, 1, 1, none, none, flag);
        } else {
            int32_t kind = -1;
            // The order of the list is the priority: transport before attack before rebase. If
            // none fits and the target is the lead's own province, an attack order is used;
            // otherwise kind stays -1 and no order goes out.
            for (int32_t k : {MISSION_SEA_TRANSPORT, MISSION_ATTACK, MISSION_REBASE})
                if (CheckMissionOrder(lead, k, clicked_province)) {
                    kind = k;
                    break;
                }
            if (kind < 0 && target == int32_t(lead->province))
                kind = MISSION_ATTACK;
            if (kind >= 0)
                selection.OrderMission(kind, target, 0, 1, 1, none, none, flag);
        }
    } else if (hasLand && lead->province == 0 && IsSeaZoneKind(targetProvince)) {
        // Troops aboard cannot be sent out to sea by themselves, so the lead's mission is
        // cancelled instead.
        CMission::Cancel(lead);
    } else {
        selection.OrderMission(MISSION_ATTACK, target, 0, 1, 1, none, none, 1);
    }
    // 4.22
    return 3;
}

void CHumanCountry::OpenUnitMissionMenu(int32_t province)
{
    // Without the unit page nothing opens.
    if (CSidebarWindow* page = GetSidebarWindow(5))
        page->OpenOrderMenu(province);
}
