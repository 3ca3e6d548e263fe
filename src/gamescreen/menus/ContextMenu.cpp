// The game screen's right-click menu: game speed and display options on the pause button, the
// locate commands on the minimap, and the commands of a clicked unit or province.
#include <bit>
#include <cstdio>

#include "core/Format.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "database/ConvoyCosts.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "country/diplomacy/Treaty.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/commands/CountryCommands.h"
#include "graphics/MapSprite.h"
#include "graphics/Sprite.h"
#include "frontend/UserConfig.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "gamescreen/menus/PopupMenu.h"
#include "gamescreen/menus/UnitMarkers.h"
#include "gamescreen/messages/HistoryLog.h"
#include "map/Building.h"
#include "map/Geography.h"
#include "map/Minimap.h"
#include "map/PortUnitHolder.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "scenario/GameSession.h"
#include "ui/Button.h"
#include "ui/SidebarWindow.h"
#include "ui/WindowManager.h"
#include "units/Unit.h"

namespace {

// The report styles come with the equipment rules; claims with the first level of the mod rules.
bool ReportStylesAvailable() { return GameConstants.mod.on2[7] != 0; }
bool ClaimsAvailable() { return GameConstants.mod.on[7] != 0; }

// Without a user configuration each setting reads as 0 and SetSetting does nothing, so the menu
// can still be built.
int32_t Setting(int offset) { return UserConfig ? UserConfig->GetWord(offset) : 0; }
void SetSetting(int offset, int32_t value)
{
    if (UserConfig)
        UserConfig->SetWord(offset, value);
}

// Builds the text key from a number and looks it up: "GAMESPEED%d" with 3 asks for "GAMESPEED3".
// The key is cut at 63 characters, so a format has to stay below that.
const char* KeyText(const char* format, int32_t value)
{
    char key[64];
    std::snprintf(key, sizeof key, format, value);
    return TextDB.GetText(key);
}

void AddToLog(const char* text)
{
    if (HistoryLog)
        HistoryLog->AddEntry(new CHistoryLogEntry(text), -1);
}

/** Three rows of a report style, the current one greyed. */
void AddStyleItems(CPopupMenuList* menu, int32_t command, const char* format, int offset)
{
    const int32_t current = Setting(offset);
    for (int32_t style = 0; style <= 2; ++style)
        menu->AddItem(command, KeyText(format, style), style != current, style);
}

// Only 3 and 4 are tested by number; any other command is taken to mean air units, so callers pass
// 3, 4 or 5.
bool IsOfKind(const CUnit* unit, int32_t command)
{
    return command == 3 ? unit->IsLandUnit() : command == 4 ? unit->IsNavalUnit() : unit->IsAirUnit();
}

/** At least two divisions, in no battle, standing, and led by the player. */
bool MaySplit(const CUnit* unit, const CCountry* player)
{
    return unit && unit->GetDivisionCount() >= 2 && !unit->IsInBattle() && !unit->IsMoving() &&
           unit->GetController() == player;
}

// The cast gives null when the id belongs to an object that is not a unit, and a null id is not
// looked up at all. Callers have to handle the null, as a unit may be gone by the time its menu
// row is chosen.
CUnit* FindUnit(const CObjectId& id)
{
    return id.IsNull() ? nullptr : dynamic_cast<CUnit*>(FindDynamicObject(id));
}

// The order is the building type less one: type 3 finds "RCDM_BUILD_LAND" at index 2. The menu
// command is 16 plus the type, so moving a key here would label a different building's order.
const char* const kBuildingKeys[10] = {"RCDM_BUILD_INDUSTRY",     "RCDM_BUILD_COASTAL",          "RCDM_BUILD_LAND",
                                       "RCDM_BUILD_AA",           "RCDM_BUILD_INFRA",            "RCDM_BUILD_AIR_BASE",
                                       "RCDM_BUILD_NAVAL_BASE",   "RCDM_BUILD_RADAR_STATION",    "RCDM_BUILD_NUCLEAR_REACTOR",
                                       "RCDM_BUILD_ROCKET_TEST"};

}  // namespace

void CHumanCountry::DeleteContextMenu()
{
    delete context_menu;
    context_menu = nullptr;
}

// An answer of 1 from the menu means it is finished; it is deleted here, and 0 is returned so that
// the caller goes on with the event. Only 3 is passed on as consumed, and any other answer becomes
// 0.
int32_t CHumanCountry::OfferContextMenu(CKVEvent* event)
{
    if (!context_menu)
        return 0;
    const int32_t answer = context_menu->HandleEvent(event);
    if (answer == 1) {
        DeleteContextMenu();
        return 0;
    }
    return answer == 3 ? 3 : 0;
}

// Takes over the menu and notes the province and unit its commands will work on. The old menu is
// deleted first, so the new one must be a different object. A null menu just closes the old one.
void CHumanCountry::ShowContextMenu(CPopupMenuList* menu, int32_t province, const CObjectId& unit)
{
    DeleteContextMenu();
    context_menu = menu;
    context_province = province;
    context_unit_id = unit;
    if (context_menu)
        context_menu->Show();
}

// Tries the places under the pointer from the top down: the pause button, the open sidebar page,
// the rest of the interface, and last the map. The first that matches decides, so a click on the
// interface never reaches the map behind it. An open mission window blocks the menu altogether.
void CHumanCountry::OpenContextMenu(int32_t sx, int32_t sy)
{
    if (mission_window)
        return;
    CPopupMenuList* menu = nullptr;
    CButton* pause = interface_buttons ? interface_buttons->GetButton(CInterfaceButtonSet::kPauseButton) : nullptr;
    if (pause && pause->HitTestPixel(sx, sy)) {
        DeleteContextMenu();
        menu = new CPopupMenuList();
        // The clock is the host's: only there may the speed change.
        if (IsHost()) {
            const int32_t speed = Setting(kUserConfigGameSpeedOffset);
            // The row of the current speed is disabled, and each row carries its speed as the
            // value that ExecuteMenuCommand gets with command 12.
            for (int32_t s = 0; s <= 7; ++s)
                menu->AddItem(12, KeyText("GAMESPEED%d", s), s != speed, s);
            menu->AddSeparator();
        }
        menu->AddItem(15, TextDB.GetText(Setting(kUserConfigWeatherShownOffset) ? "RCDM_HIDE_WEATHER" : "RCDM_SHOW_WEATHER"),
                      true, 0);
        menu->AddItem(16, TextDB.GetText(Setting(kUserConfigIconsShownOffset) ? "RCDM_HIDE_ICONS" : "RCDM_SHOW_ICONS"),
                      true, 0);
        if (ReportStylesAvailable()) {
            menu->AddSeparator();
            AddStyleItems(menu, 37, "RCDM_CASUALTIES_REP_STYLE_%d", kUserConfigCasualtiesStyleOffset);
            menu->AddSeparator();
            AddStyleItems(menu, 38, "RCDM_EQUIPMENT_REP_STYLE_%d", kUserConfigEquipmentStyleOffset);
        }
        menu->AddSeparator();
        menu->AddItem(39,
                      TextDB.GetText(Setting(kUserConfigAttributeTextOffset) ? "RCDM_HIDE_UNIT_DETAILS"
                                                                             : "RCDM_SHOW_UNIT_DETAILS"),
                      true, 0);
        menu->AddItem(40,
                      TextDB.GetText(Setting(kUserConfigModifierTextOffset) ? "RCDM_HIDE_MODIFIERS_DETAILS"
                                                                            : "RCDM_SHOW_MODIFIERS_DETAILS"),
                      true, 0);
        menu->AddSeparator();
        menu->AddItem(13, TextDB.GetText("RCDM_COUNTERS"), true, 0);
        // A sidebar page that handles the right click itself ends the matter, and a menu that is
        // already open stays as it is.
        menu->AddItem(14, TextDB.GetText("RCDM_SPRITES"), true, 0);
    } else if (CSidebarWindow* page = GetSidebarWindow(int32_t(sidebar_page)); page && page->OnRightClick(sx, sy)) {
        return;
    } else if (IsPointOverInterface(sx, sy)) {
        if (!IsStandardSidebarPage())
            return;
        DeleteContextMenu();
        if (WorldMap && WorldMap->minimap && WorldMap->minimap->Contains(sx, sy)) {
            menu = new CPopupMenuList();
            menu->AddItem(0, TextDB.GetText("RCDM_LOCATEARMIES"), true, 0);
            menu->AddItem(1, TextDB.GetText("RCDM_LOCATENAVIES"), true, 0);
            menu->AddItem(2, TextDB.GetText("RCDM_LOCATEAIRS"), true, 0);
        }
    } else {
        // Over the map an open menu is kept, and the hit tests are not run again, so the province
        // and unit it was built for stay in place.
        if (context_menu)
            return;
        int32_t code = HitTestMap(sx, sy);
        // Hits 2 and 4 have no menu of their own, so the spot is tested again for the province
        // alone.
        if (code == 2 || code == 4)
            code = HitTestProvince(sx, sy);
        menu = BuildMapContextMenu(code, clicked_province, clicked_unit);
    }
    if (menu) {
        // No old menu can be lost here: the branches that build one have either deleted it before
        // or returned because it was open.
        context_menu = menu;
        context_menu->Show();
    }
}

// Builds the menu for a map hit: codes 1, 3 and 13 give the unit commands, 6 and 8 the province
// commands. Any other code, or an id without a province, gives null. Besides building rows it
// stores the province and unit ids that ExecuteMenuCommand reads later, so building a menu changes
// the state even before it is shown. The caller owns the result.
CPopupMenuList* CHumanCountry::BuildMapContextMenu(int32_t code, int32_t id, CUnit* unit)
{
    CProvince* province = ProvinceAt(id);
    if (!province)
        return nullptr;
    auto* menu = new CPopupMenuList();
    if (code == 1 || code == 3 || code == 13) {
        // The id is kept instead of the pointer, so that a unit that disappears while the menu is
        // open is simply not found later.
        context_unit_id = unit ? unit->GetId() : kNullId;
        current_unit_id = context_unit_id;
        context_province = id;
        if (!selection_candidates)
            selection_candidates = new CSelectionUnitList();
        // The list is reused from menu to menu; without this the units of the last province would
        // count for this one.
        selection_candidates->RemoveAll();
        bool land = false, naval = false, air = false, splittable = false;
        // Takes in a unit of the player's once only, whichever list it comes from, and notes which
        // branches are present. These flags decide which of the select rows are enabled.
        auto take = [&](CUnit* u) {
            if (!u || u->GetOwner() != this || selection_candidates->Contains(u))
                return;
            selection_candidates->AddTail(u);
            land = land || u->IsLandUnit();
            naval = naval || u->IsNavalUnit();
            air = air || u->IsAirUnit();
            splittable = splittable || MaySplit(u, this);
        };
        for (auto* n = province->units.head; n; n = n->next)
            if (!n->removed)
                take(n->value);
        // Ships in port are kept in a list of their own, so the province's own list is not enough.
        // Only naval units are taken from it.
        if (province->port_units)
            for (auto* n = province->port_units->units.head; n; n = n->next)
                if (!n->removed && n->value && n->value->IsNavalUnit())
                    take(n->value);
        context_units = selection_candidates;
        menu->AddItem(3, TextDB.GetText("RCDM_SELECTARMY"), land, 0);
        menu->AddItem(4, TextDB.GetText("RCDM_SELECTNAVY"), naval, 0);
        menu->AddItem(5, TextDB.GetText("RCDM_SELECTAIR"), air, 0);
        menu->AddSeparator();
        // Both conditions must hold: the clicked unit itself can be split, and so can at least one
        // of the player's units gathered here.
        menu->AddItem(6, TextDB.GetText("RCDM_CREATENEW"), MaySplit(unit, this) && splittable, 0);
        menu->AddItem(7, TextDB.GetText("RCDM_MERGE"), CanMergeUnits(selection_candidates), 0);
        // AsNavalUnit gives null for other branches, so the unload row appears for a fleet only.
        // It is enabled when troops are aboard and there is somewhere near to land them.
        if (CNavalUnit* fleet = unit ? unit->AsNavalUnit() : nullptr) {
            menu->AddSeparator();
            menu->AddItem(8, TextDB.GetText("RCDM_UNLOAD"), fleet->HasLandUnitsAboard() && fleet->CanUnloadNearby(), 0);
        }
        return menu;
    }
    if (code != 6 && code != 8) {
        // The menu was created before the code was known to be usable, so it has to be freed on
        // this way out.
        delete menu;
        return nullptr;
    }
    context_province = id;
    // A province menu clears the unit ids, or a unit from an earlier menu would still be the
    // target of unit commands.
    context_unit_id = kNullId;
    current_unit_id = kNullId;
    const bool controlled = province->controller == this;
    if (code == 6) {
        menu->AddItem(9, TextDB.GetText("RCDM_ENTERPROVINCE"), true, 0);
        if (GameRuleSwitches[kRuleProduction]) {
            menu->AddSeparator();
            // The command is 16 plus the type, so types 1 to 10 become 17 to 26, and
            // ExecuteMenuCommand takes the 16 off again. Buildings that cannot be built here stay
            // in the list but disabled.
            for (int32_t type = 1; type <= 10; ++type)
                menu->AddItem(16 + type, TextDB.GetText(kBuildingKeys[type - 1]), CanBuildBuilding(type, id), 0);
        }
    } else {
        // Commands 9 and 10 run the same code later; only the wording depends on who controls the
        // province.
        menu->AddItem(controlled ? 9 : 10, TextDB.GetText(controlled ? "RCDM_ENTERPROVINCE" : "RCDM_VIEWPROVINCE"), true,
                      0);
        if (GameRuleSwitches[kRuleDiplomacy]) {
            menu->AddSeparator();
            menu->AddItem(11, TextDB.GetText("RCDM_DIPLO"), true, 0);
            menu->AddItem(30, TextDB.GetText("RCDM_INTELLIGENCE"), true, 0);
        }
        if (controlled) {
            menu->AddSeparator();
            for (int32_t type = 1; type <= 10; ++type)
                if (type != kBuildingNuclearReactor)
                    menu->AddItem(16 + type, TextDB.GetText(kBuildingKeys[type - 1]), CanBuildBuilding(type, id), 0);
        }
    }
    // Claims: never on a core of the player's. Dropped when held, else made when allowed.
    if (ClaimsAvailable() && !core_provinces.Contains(uint32_t(id))) {
        const bool held = claimed_provinces.Contains(uint32_t(id));
        if (held || CanClaimProvince(id)) {
            static const char* const kKeys[2][3] = {
                {"RCDM_ADD_CLAIM", "RCDM_ADD_CLAIM_AREA", "RCDM_ADD_CLAIM_REGION"},
                {"RCDM_REMOVE_CLAIM", "RCDM_REMOVE_CLAIM_AREA", "RCDM_REMOVE_CLAIM_REGION"}};
            const char* const names[3] = {province->GetName(), GetAreaName(province->area),
                                          GetRegionName(province->region)};
            menu->AddSeparator();
            char text[512];
            for (int32_t i = 0; i < 3; ++i) {
                // The bool picks the row of keys, 0 to add and 1 to remove, and i picks province,
                // area or region.
                FormatText(text, sizeof text, TextDB.GetText(kKeys[held][i]), names[i]);
                // Adding uses the odd commands 31, 33 and 35, removing the even 32, 34 and 36. A
                // held claim with i at 1 gives 32 + 2 = 34, which removes the claims of the whole
                // area.
                menu->AddItem((held ? 32 : 31) + 2 * i, text, true, 0);
            }
        }
    }
    return menu;
}

// Sends one claim event for one province; area and region commands call it once for each province
// they touch.
void CHumanCountry::SendClaim(uint16_t type, int32_t provinceId)
{
    auto* event = new CKVEvent20(type, GetId());
    event->SetU32At14(uint32_t(provinceId));
    event->SetU8At18(0);
    SendEventNow(event);
}

void CHumanCountry::RefreshMapDisplay()
{
    RecolorMap(MapViewerId, CurrentMapMode);
    RequestRefresh();
    InvalidateMap();
}

// Carries out a chosen menu row. It works on context_province and context_unit_id as they were
// noted when the menu was built, and looks both up again, so a target that no longer exists makes
// the command do nothing or less. The value is used only by the speed and report style commands.
void CHumanCountry::ExecuteMenuCommand(int32_t command, int32_t value)
{
    CProvince* province = ProvinceAt(context_province);
    switch (command) {
    case 0:
    case 1:
    case 2:
        if (CUnitMarkers* markers = GetUnitMarkers()) {
            // Commands 0 to 2 become marker modes 1 to 3.
            markers->SetMode(command + 1);
            markers->ScheduleClear();
        }
        break;
    case 3:
    case 4:
    case 5: {
        // The old selection goes first, even when the province turns out to be missing, so the
        // units picked below are the whole selection.
        DeselectAll();
        if (!province)
            break;
        // Selects the units of the wanted branch from one list. Entries marked as removed are
        // still linked in the list and have to be skipped, and a unit already selected is not
        // taken twice.
        auto pick = [&](const CUnitList& list) {
            for (auto* n = list.head; n; n = n->next)
                if (!n->removed && n->value && IsOfKind(n->value, command) && IsUnitSelectable(n->value) &&
                    !selection.Contains(n->value))
                    SelectUnit(n->value);
        };
        pick(province->units);
        if (command == 4 && province->port_units)
            pick(province->port_units->units);
        const int32_t count = selection.GetCount();
        // One unit opens page 5, several open page 6. With none selected the sidebar is left
        // alone.
        if (count > 0)
            ShowSidebarWindow(count == 1 ? 5 : 6);
        break;
    }
    case 6:
        if (CUnit* unit = FindUnit(context_unit_id)) {
            DeselectAll();
            SelectUnit(unit);
            ShowSidebarWindow(5);
            // The id of the new unit is drawn here and sent along with the order, together with
            // the province of the unit being split.
            const CObjectId fresh = NewDynamicId();
            const uint32_t where = unit->province;
            if (unit->IsNavalUnit())
                SendCreateFleet(fresh, where, kNullId, "");
            else if (unit->IsAirUnit())
                SendCreateAir(fresh, where, kNullId, "");
            else
                SendCreateArmy(fresh, where, kNullId, "");
        }
        break;
    case 7:
        if (CUnit* unit = FindUnit(context_unit_id)) {
            CSelectionUnitList merging;
            if (CUnitList* stack = unit->GetStackList())
                for (auto* n = stack->head; n; n = n->next)
                    if (!n->removed && n->value && n->value->IsLandUnit() == unit->IsLandUnit() &&
                        n->value->IsNavalUnit() == unit->IsNavalUnit() && n->value->IsAirUnit() == unit->IsAirUnit())
                        merging.AddTail(n->value);
            SendRequestMerge(&merging);
            merging.DeselectAll();
        }
        break;
    case 8:
        if (CUnit* unit = FindUnit(context_unit_id)) {
            DeselectAll();
            if (CNavalUnit* fleet = unit->AsNavalUnit()) {
                // A fleet without a picture on the map gives no position, and the troops are then
                // selected where they are.
                const CSprite* at = fleet->mapSprite ? fleet->mapSprite->sprite : nullptr;
                for (auto* n = fleet->carriedLand.head; n; n = n->next) {
                    if (n->removed || !n->value)
                        continue;
                    // The troops stand on the fleet, a little above it; their counters follow the picture.
                    if (at && n->value->mapSprite)
                        n->value->mapSprite->SetPosition(at->map_x, at->map_y - 6);
                    // Unloading only selects the troops aboard and opens the selection page; no
                    // landing order is sent from here.
                    SelectUnit(n->value);
                }
            }
            ShowSelectionPage();
        }
        break;
    case 9:
    case 10:
        if (province) {
            SetSelectedProvince(context_province);
            ShowSidebarWindow(4);
        }
        break;
    case 11:
    case 30:
        if (province && province->controller) {
            // The controller is shown, not the owner, so an occupied province leads to the country
            // that holds it.
            viewed_country = province->controller;
            ShowSidebarWindow(command == 11 ? 22 : 23);
        }
        break;
    case 12:
        // The range and the host are checked again here, so the rule holds for any caller and not
        // just for the rows built above.
        if (value >= 0 && value <= 7 && IsHost()) {
            if (WindowManager)
                WindowManager->SetGameSpeed(value);
            else
                SetSetting(kUserConfigGameSpeedOffset, value);
        }
        break;
    case 13:
    case 14:
        SetSetting(kUserConfigCountersOffset, command == 13 ? 1 : 0);
        break;
    case 15:
    case 16: {
        const int offset = command == 15 ? kUserConfigWeatherShownOffset : kUserConfigIconsShownOffset;
        // A setting of 1 becomes 0 and any other value becomes 1.
        SetSetting(offset, Setting(offset) == 1 ? 0 : 1);
        // The map is redrawn at once only in the mode that belongs to the setting: 1 for the
        // weather, 3 for the icons.
        if (CurrentMapMode == (command == 15 ? 1 : 3))
            RefreshMapDisplay();
        break;
    }
    case 39:
    case 40: {
        const int offset = command == 39 ? kUserConfigAttributeTextOffset : kUserConfigModifierTextOffset;
        SetSetting(offset, Setting(offset) == 0 ? 1 : 0);
        break;
    }
    case 17: case 18: case 19: case 20: case 21: case 22: case 23: case 24: case 25: case 26:
        // Command 19 becomes building type 3 here, the reverse of the 16 added when the row was
        // made.
        if (province)
            SendBuildingOrder(command - 16, uint32_t(context_province), 1);
        break;
    case 27: {
        // The production page's menu names the agreement itself: its other country is the target.
        const CTreaty* treaty = nullptr;
        // For this command context_unit_id may hold the id of a treaty instead of a unit. With a
        // null id the loop does not run at all.
        for (auto* n = GlobalData.treaties.head; n && !context_unit_id.IsNull(); n = n->next)
            if (n->value && n->value->GetId() == context_unit_id)
                treaty = n->value;
        if (treaty) {
            // If the player is the first party the second is the target, and the other way round.
            const uint32_t other =
                treaty->GetFirstCountry() == GetIndex() ? treaty->GetSecondCountry() : treaty->GetFirstCountry();
            SendDiplomaticAction(22, 0, other, 0, 0, treaty->GetId());
        } else if (province && province->owner) {
            SendDiplomaticAction(22, 0, province->owner->GetIndex(), 0, 0, kNullId);
        }
        break;
    }
    case 28:
    case 29:
        QueueEvent(new CKVEvent26(_CKVEVT_MERGE_TRADE_, GetId()));
        break;
    case 31: case 32: case 33: case 34: case 35: case 36:
        if (!province)
            break;
        if (command == 31 || command == 32) {
            SendClaim(command == 31 ? _CKVEVT_ADD_CLAIM_ : _CKVEVT_REMOVE_CLAIM_, context_province);
        } else {
            // 33 and 34 work on the area, 35 and 36 on the region; 33 and 35 add, the other two
            // remove.
            const bool byArea = command == 33 || command == 34;
            const bool adding = command == 33 || command == 35;
            // Provinces are numbered from 1, so 0 is left out.
            for (int32_t id = 1; id < GetProvinceCount(); ++id) {
                const CProvince* other = GetProvince(uint32_t(id));
                if ((byArea ? other->area != province->area : other->region != province->region))
                    continue;
                const bool claimed = claimed_provinces.Contains(uint32_t(id));
                // Cores and provinces already claimed are passed over when adding, and unclaimed
                // ones when removing, so no event is sent that would change nothing.
                if (adding && !claimed && !core_provinces.Contains(uint32_t(id)))
                    SendClaim(_CKVEVT_ADD_CLAIM_, id);
                else if (!adding && claimed)
                    SendClaim(_CKVEVT_REMOVE_CLAIM_, id);
            }
        }
        // The recount comes after all claim events of the command, so it runs once and not for
        // each province.
        RecountProvinceStatistics();
        if (CurrentMapMode == 3)
            RefreshMapDisplay();
        break;
    case 37:
    case 38:
        if (ReportStylesAvailable() && value >= 0 && value <= 2) {
            SetSetting(command == 37 ? kUserConfigCasualtiesStyleOffset : kUserConfigEquipmentStyleOffset, value);
            // The log shows the same text as the chosen row, built from the same key.
            AddToLog(KeyText(command == 37 ? "RCDM_CASUALTIES_REP_STYLE_%d" : "RCDM_EQUIPMENT_REP_STYLE_%d", value));
        }
        break;
    default:
        break;
    }
}
