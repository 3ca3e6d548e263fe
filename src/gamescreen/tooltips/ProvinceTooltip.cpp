// The tooltip's two texts, rebuilt every frame from the first thing under the mouse: the pause
// button, the resource bar, the bomb icon, windows, the top bar, the minimap, the sidebar, the
// proposal pop-ups and last the map, whose texts follow the hit code, the map mode and the page.
#include <cmath>

#include "core/GameDate.h"
#include "core/ObjectRegistry.h"
#include "core/Rounding.h"
#include "core/TextDB.h"
#include "country/ResourceIndex.h"
#include "country/CountryTable.h"
#include "country/ProvinceDistance.h"
#include "database/GlobalData.h"
#include "engine/GameTimer.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/menu/InGameMenu.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "gamescreen/tooltips/PopupTooltip.h"
#include "gamescreen/tooltips/TooltipText.h"
#include "map/Building.h"
#include "map/Geography.h"
#include "map/Minimap.h"
#include "map/PathFinders.h"
#include "map/PortUnitHolder.h"
#include "map/Province.h"
#include "map/TerrainTypes.h"
#include "map/WeatherPattern.h"
#include "map/WorldMap.h"
#include "ui/InputState.h"
#include "ui/SidebarWindow.h"
#include "ui/WindowBase.h"
#include "ui/WindowManager.h"
#include "units/Development.h"
#include "units/Unit.h"

namespace {

// The position in this table is the icon's index in the resource bar loop, which also indexes
// kStockpileHelp and is handed to GetResourceBarText, so the order here must match both.
constexpr const char* kResourceIconKeys[10] = {
    "RESOURCE_OIL",      "RESOURCE_METAL",     "RESOURCE_RARE_MATERIALS", "RESOURCE_MONEY",  "RESOURCE_MANPOWER",
    "RESOURCE_ENERGY",   "RESOURCE_IC",        "RESOURCE_SUPPLY",         "RESOURCE_DISSENT", "RESOURCE_TC"};
// Only oil, metal, rare materials, energy and supply (0, 1, 2, 5 and 7) get the stockpile help as
// delayed text.
constexpr bool kStockpileHelp[10] = {true, true, true, false, false, true, false, true, false, false};
// A single bit of MapDisplayFlags; while it is clear, hit code 9 gives no tooltip at all.
constexpr uint32_t kPortsShown = 0x80;

const char* Text(const char* key) { return TextDB.GetText(key); }

const char* TerrainName(const CProvince& p)
{
    // A terrain without a name key gives an empty string, not null, because the result goes
    // straight into a %s.
    const char* key = TerrainNameKey(p.terrain);
    return key ? Text(key) : "";
}
const char* WeatherName(const CProvince& p) { return GetWeatherTypeName(p.weather); }
const char* HemisphereText(const CProvince& p) { return Text(p.IsNorthern() ? "NHEMIS" : "SHEMIS"); }
// Null becomes an empty name, so callers can pass an owner or controller that may be absent
// directly to a format.
const char* CountryName(const CCountry* c) { return c ? c->GetName() : ""; }

// A province id that names a province in play: the table is read only below the count.
const CProvince* PlayableProvince(int32_t id)
{
    // The test comes before the lookup: id 0, negative ids and ids at or past the count never
    // reach GetProvince.
    if (id <= 0 || id >= GetProvinceCount())
        return nullptr;
    const CProvince* p = GetProvince(uint32_t(id));
    return p->ignored ? nullptr : p;
}

// The product is narrowed to float before it is rounded, so distances computed in double and in
// float end in the same precision. A distance of 1.234 becomes 123.
int32_t Hundredfold(double distance) { return RoundHalfEven(double(float(distance * 100.0))); }

CUnit* FirstSelected(const CHumanCountry& human)
{
    // Nodes marked removed can still be linked in the list, so they are skipped along with empty
    // ones; null means nothing usable is selected.
    for (auto* n = human.selection.head; n; n = n->next)
        if (!n->removed && n->value)
            return n->value;
    return nullptr;
}

// The texts of a button: its upper and lower texts, each a format of its tooltip value.
void ButtonTexts(const InterfaceButton& b, CTooltipText& title, CTooltipText& delayed)
{
    // The button's own text is the format and tooltip_value its only argument. A missing text adds
    // nothing, since AppendFormat treats a null format as empty.
    title.AppendFormat(b.upper_text, b.tooltip_value);
    delayed.AppendFormat(b.lower_text, b.tooltip_value);
}

// Adds a heading, then supply and oil with what is drawn from them, then the three goods that only
// have a pool. The heading is written unconditionally, so both callers first check that some pool
// holds something.
void AppendDepotBlock(const CProvince& p, CTooltipText& title)
{
    // The literal is split after \xA7 because a hex escape takes every hex digit that follows:
    // joined to the B, C or A behind it, it would be read as one longer number.
    title.AppendFormat("\xA7" "B%s\xA7\xA7\n", Text("PRODIW_SUDEP"));
    // The needs are multiplied by this constant before they are shown; the pools are shown
    // unscaled.
    const float perDay = GlobalData.GetEconomyConstant(59);
    auto drawnLine = [&](const char* key, float pool, float drawn) {
        // The line is dropped only when both values are zero or less. An empty pool with a need
        // still shows, as 0.0/2.0 for a scaled need of 2, while a pool of 12.5 without a need
        // shows 12.5 alone.
        if (pool <= 0.0f && drawn <= 0.0f)
            return;
        title.AppendFormat(" \xA7" "C%s:\xA7\xA7 %.1f", Text(key), double(pool));
        if (drawn > 0.0f)
            title.AppendFormat("/%.1f\n", double(drawn * perDay));
        else
            title.Append("\n");
    };
    drawnLine("RESOURCE_SUPPLY", p.supply_pool, p.supplies_need);
    drawnLine("RESOURCE_OIL", p.oil_pool, p.oil_need);
    const struct {
        const char* key;
        float pool;
    } goods[3] = {{"RESOURCE_ENERGY", p.energy_pool}, {"RESOURCE_METAL", p.metal_pool},
                  {"RESOURCE_RARE_MATERIALS", p.rare_materials_pool}};
    for (const auto& g : goods)
        if (g.pool > 0.0f)
            title.AppendFormat(" \xA7" "A%s:\xA7\xA7 %.1f\n", Text(g.key), double(g.pool));
}

}  // namespace

// Takes the current mouse position; all the work is done by the version with coordinates.
void CHumanCountry::BuildProvinceTooltip()
{
    const CPoint mouse = ui::MouseNow();
    BuildProvinceTooltipAt(mouse.x, mouse.y);
}

void CHumanCountry::BuildProvinceTooltipAt(int32_t x, int32_t y)
{
    // 1. The hit test runs first: its code and its stored unit and province serve step 11.
    const int32_t code = HitTestMap(x, y);
    // Both constructors empty their buffer, so a point that no step answers leaves two empty texts
    // and nothing of the last frame remains. The sizeof gives the room for the text only while
    // these members are arrays; for a pointer it would give the pointer's size.
    CTooltipText title(tooltip_text, sizeof tooltip_text);
    CTooltipText delayed(tooltip_delayed_text, sizeof tooltip_delayed_text);

    // 2. The pause button; not while a menu is open: its speed menu opens under the pointer, and
    // the tooltip would lie over the rows.
    if (interface_buttons && !context_menu)
        if (InterfaceButton* pause = interface_buttons->GetButton(BUTTON_PAUSE))
            if (pause->HitTestPixel(x, y)) {
                ButtonTexts(*pause, title, delayed);
                return;
            }

    // 3. The resource bar.
    for (int32_t icon = 0; icon < 10; ++icon) {
        // Only the first row of icons is tested, and a picture that was not made is passed over.
        CVisual* picture = resource_icons[0][icon];
        if (!picture || !picture->HitTestPixel(x, y))
            continue;
        title.AppendFormat("\xA7" "B%s\xA7\xA7\n", Text(kResourceIconKeys[icon]));
        title.Append(GetResourceBarText(icon));
        // The help needs both the startup flag and an icon marked in kStockpileHelp; otherwise the
        // delayed text stays empty.
        if (StartupPeriodFlag && kStockpileHelp[icon])
            delayed.Append(Text("STOCKPILE_LEVELS_HELP"));
        return;
    }

    // 4. The bomb icon.
    if (nuke_icon && nuke_icon->HitTestPixel(x, y)) {
        title.AppendFormat("\xA7" "B%s\xA7\xA7", Text("NUKES"));
        // Three cases in order: no bomb production gives the unknown text, a reactor size above 5
        // gives the date of the next bomb, and the rest, exactly 5 included, gives the low
        // capacity text.
        if (!abomb_production) {
            delayed.Append(Text("NUKES_UNKNOWN"));
        } else if (GetNuclearReactorSize() > 5.0f) {
            CGameDate ready;
            GetNextBombDate(ready);
            char date[64];
            FormatGameDate(date, ready);
            delayed.AppendFormat(Text("NUKE_NEXT"), date);
        } else {
            delayed.Append(Text("NUKES_LOW_CAP"));
        }
        return;
    }

    // 5. Nothing shows through the in-game menu.
    if (InGameMenu)
        return;

    // 6. A window over the point answers for it, even with nothing to say.
    if (IsPointOverWindow(x, y)) {
        if (WindowManager) {
            const CPoint at{x, y};
            // A window without a text may return null here: Append ignores it and the buffer stays
            // empty.
            title.Append(WindowManager->GetWindowTooltip1(at));
            delayed.Append(WindowManager->GetWindowTooltip2(at));
        }
        return;
    }

    // 7. The top bar's buttons; a page button the scenario's rules switch off says so.
    const int32_t buttonId = WindowManager ? WindowManager->GetButtonIdAt(x, y) : -1;
    if (buttonId != -1) {
        // An id without a button object still ends the search below, only with empty texts.
        InterfaceButton* b = interface_buttons ? interface_buttons->GetButton(buttonId) : nullptr;
        if (b) {
            ButtonTexts(*b, title, delayed);
            // Each row ties a page button to the rule that governs it and to the two texts that
            // replace the button's own.
            static const struct {
                int32_t button;
                GameRule rule;
                const char* titleKey;
                const char* textKey;
            } kRuleTexts[4] = {
                {BUTTON_VIEW_TECH, kRuleTechnology, "RULES_TEC_DISABLED_IRO", "RULES_TEC_DISABLED_DRO"},
                {BUTTON_VIEW_PROD, kRuleProduction, "RULES_PRO_DISABLED_IRO", "RULES_PRO_DISABLED_DRO"},
                {BUTTON_VIEW_DIP, kRuleDiplomacy, "RULES_DIP_DISABLED_IRO", "RULES_DIP_DISABLED_DRO"},
                {BUTTON_VIEW_INT, kRuleIntelligence, "RULES_INT_DISABLED_IRO", "RULES_INT_DISABLED_DRO"},
            };
            if (b->disabled)
                for (const auto& r : kRuleTexts)
                    if (r.button == buttonId && !GameRuleSwitches[r.rule]) {
                        // The normal texts were already written above, so both are emptied first;
                        // without this the rule's text would follow them. A button disabled while
                        // its rule is on keeps its normal texts.
                        title.Clear();
                        delayed.Clear();
                        title.Append(Text(r.titleKey));
                        delayed.Append(Text(r.textKey));
                    }
        }
        return;
    }

    // 8. The minimap, beside the standard pages only.
    if (WorldMap && WorldMap->minimap && WorldMap->minimap->Contains(x, y) && IsStandardSidebarPage()) {
        // Only the delayed text is set, so nothing shows over the minimap until the mouse has
        // rested.
        delayed.Append(Text("MINIMAP_DRO"));
        return;
    }

    // 9. The sidebar and the top bar: the page's own texts.
    if (IsPointOverInterface(x, y)) {
        // The point counts as answered even when the page has no window, so the map below never
        // speaks through the interface.
        if (CSidebarWindow* page = GetSidebarWindow(int32_t(sidebar_page))) {
            title.Append(page->GetTooltipText1(x, y));
            delayed.Append(page->GetTooltipText2(x, y));
        }
        return;
    }

    // 10. The proposal pop-ups, in their order.
    for (auto* n = children.children.head; n; n = n->next)
        if (auto* popup = dynamic_cast<CPopupTooltip*>(n->value); popup && !n->removed && popup->PopupContainsPoint(x, y)) {
            // The cast in the condition passes over children that are not pop-ups, and null ones
            // too. The first pop-up that contains the point ends the search, even if its tooltip
            // is null and adds nothing.
            title.Append(popup->GetPopupTooltip());
            return;
        }

    // 11. The map.
    AppendMapTooltip(code, x, y, title, delayed);
}

// Turns the hit code into text. It reads clicked_unit and clicked_province, which belong to the
// same hit test as the code, so no other hit test may run between that one and this call.
void CHumanCountry::AppendMapTooltip(int32_t code, int32_t x, int32_t y, CTooltipText& title, CTooltipText& delayed)
{
    const int32_t count = GetProvinceCount();
    switch (code) {
    case 0:
        // With code 0, an id at or past the province count stands for the border; a smaller id
        // gives no text.
        if (clicked_province >= count)
            title.Append(Text("BORDER"));
        return;
    case 1: case 2: case 3: case 4: case 13:
        if (clicked_unit) {
            const CProvince* at = clicked_unit->GetProvince();
            // A unit without a province still gets its line, with empty brackets; the composition
            // of its stack follows when it has one.
            title.AppendFormat("(%s)\n", at ? at->GetName() : "");
            if (CUnitList* stack = clicked_unit->GetStackList())
                title.Append(stack->GetCompositionText(this));
        }
        return;
    default:
        break;
    }
    // Every other code names the province the hit test stored.
    if (clicked_province <= 0 || clicked_province >= count)
        return;
    // The id lies between 1 and the count less one here, so the lookup names a real record.
    CProvince& p = *GetProvince(uint32_t(clicked_province));
    const int32_t page = int32_t(sidebar_page);
    switch (code) {
    case 12: {
        // The province's own constructions are asked first, then those of its neighbours until one
        // answers. Neighbour ids are checked before the lookup because a record may hold one that
        // names no province. If none answers, the text stays null and Append adds nothing.
        const char* text = p.constructions.GetTooltipAt(x, y);
        for (int32_t i = 0; !text && i < p.GetNeighbourTotal(); ++i) {
            const int32_t id = p.GetNeighbourRecord(i).id;
            if (id > 0 && id < count)
                text = GetProvince(uint32_t(id))->constructions.GetTooltipAt(x, y);
        }
        title.Append(text);
        return;
    }
    case 10: {
        auto* base = dynamic_cast<CAirBase*>(p.GetAirBase());
        if (!base)
            return;
        title.AppendFormat(Text("AIRBASE_IRO"), double(base->current_size), double(base->size));
        for (auto* n = base->based_units.head; n; n = n->next) {
            if (n->removed)
                continue;
            // The base lists ids, not pointers, so each is looked up again; an id that no longer
            // leads to a unit is skipped.
            auto* unit = dynamic_cast<CUnit*>(FindDynamicObject(n->value));
            if (!unit)
                continue;
            // A star marks a unit that is in this province now, a dash one that is based here but
            // is elsewhere.
            title.AppendFormat("%s %s (%s)\n", unit->GetProvince() == &p ? "*" : "-", unit->GetName(),
                               CountryName(unit->GetOwner()));
        }
        if (page == 19)
            title.AppendFormat("\n%s - %.0f", Text("HPROV_AA"), double(p.buildings[kBuildingAntiAir]->current_size));
        return;
    }
    case 9: {
        if (!(MapDisplayFlags & kPortsShown))
            return;
        // The selection counts only on page 5; on other pages the port is described as if nothing
        // were selected.
        CUnit* unit = page == 5 ? FirstSelected(*this) : nullptr;
        if (unit && unit->IsNavalUnit()) {
            // With a fleet selected the port shows the fleet's range instead of its name, and
            // nothing when the province has no sea index.
            if (p.naval_index >= 0)
                AppendRangeTitle(p, *unit, title);
            return;
        }
        title.AppendFormat("%s %s", Text("RPPORT"), p.GetName());
        // A side effect beyond the text: pointing at one of the country's own ports also marks
        // that port's unit holder for highlighting.
        if (p.owner == this && p.port_units)
            p.port_units->highlight = 1;
        return;
    }
    case 6: case 7: case 8: case 11: {
        // Of these four codes only 11 is handled as sea; the flag picks the set of map-mode texts
        // and whether a building line may follow.
        const bool land = code != 11;
        CUnit* unit = page == 5 ? FirstSelected(*this) : nullptr;
        // Aircraft and fleets replace the map-mode texts with their range. A selected land unit
        // does not, so it gets the map-mode texts and then its travel lines.
        const bool ranged = unit && (unit->IsAirUnit() || unit->IsNavalUnit());
        if (ranged) {
            // A fleet has no range over land without a sea index, and no map-mode texts either.
            if (!(unit->IsNavalUnit() && p.naval_index < 0))
                AppendRangeTitle(p, *unit, title);
        } else {
            AppendMapModeTexts(p, land, title, delayed);
            if (land)
                AppendBuildingLine(p, title);
        }
        // Runs in both branches, so a fleet pointed at land without a sea index can still get
        // distance lines although it has no range title.
        AppendDistanceLines(p, title);
        return;
    }
    default:
        return;
    }
}

// Compares the way from the unit's home with its range. The start is the home, not where the unit
// is now; AppendDistanceLines measures from the current province instead. The unit must be an air
// or a naval one, because whatever is not air is cast to a naval unit without a check.
void CHumanCountry::AppendRangeTitle(const CProvince& p, CUnit& unit, CTooltipText& title)
{
    const uint32_t base = unit.home;
    if (unit.IsAirUnit()) {
        // Distance and range are both multiplied by 100 so they can be compared in the text: 3.5
        // against 4.0 reads as 350 against 400.
        const float distance = float(GetProvinceDistance(p.identifier, base) * 100.0);
        const float range = static_cast<CAirUnit&>(unit).GetRange() * 100.0f;
        title.AppendFormat(Text("RANGE_INFO"), p.GetName(), double(distance), double(range));
        // For aircraft the area and region line is added over land only; the fleet branch below
        // adds it for every province.
        if (p.IsLand())
            title.AppendFormat("\n%s - %s", GetAreaName(p.area), GetRegionName(p.region));
        return;
    }
    auto& fleet = static_cast<CNavalUnit&>(unit);
    const float distance = p.GetNavalDistance(int32_t(base)) * 100.0f;
    // A fleet's range depends on its present mission, so the same fleet can show different ranges
    // over one province.
    const float range = fleet.GetRange(fleet.mission.GetKind()) * 100.0f;
    title.AppendFormat(Text("RANGE_INFO"), p.GetName(), double(distance), double(range));
    title.AppendFormat("\n%s - %s", GetAreaName(p.area), GetRegionName(p.region));
}

// Writes the texts of the current map mode, with a shorter set of modes for sea. A mode without a
// case leaves both texts as they are, which normally means empty.
void CHumanCountry::AppendMapModeTexts(const CProvince& p, bool land, CTooltipText& title, CTooltipText& delayed)
{
    const char* name = p.GetName();
    const int32_t mode = CurrentMapMode;
    if (!land) {
        switch (mode) {
        case 0: case 1:
            title.AppendFormat("%s\n%s\n%s", name, TerrainName(p), WeatherName(p));
            break;
        case 2:
            title.AppendFormat("%s\n%s\n%s: %s\n%s", name, WeatherName(p), Text("CLIMATE"), GetClimateName(p.climate),
                               HemisphereText(p));
            break;
        case 12: case 14:
            title.AppendFormat("%s\n%s\n%s\n", name, GetAreaName(p.area), GetRegionName(p.region));
            break;
        default:
            break;
        }
        return;
    }
    switch (mode) {
    case 0: case 3: case 4: {
        // Land without an owner shows its bare name; the control, core and war texts all need an
        // owner.
        if (!p.owner) {
            title.Append(name);
            break;
        }
        const char* controller = CountryName(p.controller);
        title.AppendFormat(Text("PROV_CONTROLLED_BY"), name, controller);
        if (p.controller && p.IsCoreOf(p.controller)) {
            title.Append("\n");
            title.AppendFormat(Text("NATIONAL_PROV_OF"), controller);
        }
        // The format takes the controller first, then the province, then the owner. A missing
        // controller appears as an empty name.
        if (p.owner != p.controller) {
            title.Append("\n");
            title.AppendFormat(Text("PROV_ORIGOWNED_BY"), controller, name, CountryName(p.owner));
        }
        // Null stands for this country: GetAtWarText puts it in when the map is viewed as the
        // player's own.
        const CCountry* viewer = MapViewerId != GetIndex() ? GetCountry(MapViewerId) : nullptr;
        delayed.Append(GetAtWarText(viewer, p.controller));
        break;
    }
    case 1:
        title.AppendFormat("%s\n%s\n%s", name, TerrainName(p), WeatherName(p));
        if (p.owner) {
            // The owner line goes into the delayed text and begins with a line break of its own.
            delayed.Append("\n");
            if (p.controller && p.controller != p.owner)
                delayed.AppendFormat(Text("ROWNCON"), CountryName(p.owner), CountryName(p.controller));
            else
                delayed.AppendFormat(Text("ROWN"), CountryName(p.owner));
        }
        break;
    case 2:
        title.AppendFormat("%s\n%s\n%s\n%s: %s\n%s", name, TerrainName(p), WeatherName(p), Text("CLIMATE"),
                           GetClimateName(p.climate), HemisphereText(p));
        break;
    case 6: {
        title.AppendFormat("\xA7" "B%s\xA7\xA7\n", name);
        const CBuilding& industry = *p.buildings[kBuildingIndustry];
        // Industry is listed only where the province has some, while the infrastructure line below
        // is always written.
        if (industry.size > 0.0f)
            title.AppendFormat(" \xA7" "C%s:\xA7\xA7 %.1f/%.1f\n", Text("RESOURCE_IC"), double(industry.current_size),
                               double(industry.size));
        const CBuilding& infra = *p.buildings[kBuildingInfrastructure];
        // Infrastructure is kept as a fraction and shown as a percentage: 0.8 of 1.0 reads
        // 80.0/100.0.
        title.AppendFormat(" \xA7" "C%s:\xA7\xA7 %.1f/%.1f\n", Text("HPROV_INFRA"), double(infra.current_size * 100.0f),
                           double(infra.size * 100.0f));
        if (p.manpower > 0)
            title.AppendFormat(" \xA7" "C%s:\xA7\xA7 %d\n", Text("RESOURCE_MANPOWER"), p.manpower);
        // Each row holds the resource's maximum, its output now and the output that maximum would
        // give. They print as now/atMax (max), so 12, 15 and 10 read 12.0/15.0 (10.0).
        const struct {
            const char* key;
            float max;
            float now;
            float atMax;
        } goods[4] = {
            {"HPROV_ENERGY", p.max_energy, p.GetEnergyOutput(), p.GetEnergyOutputFor(p.max_energy)},
            {"HPROV_METAL", p.max_metal, p.GetMetalOutput(), p.GetMetalOutputFor(p.max_metal)},
            {"HPROV_RARE_MATERIALS", p.max_rare_materials, p.GetRareMaterialsOutput(),
             p.GetRareMaterialsOutputFor(p.max_rare_materials)},
            {"HPROV_OIL", p.max_oil, p.GetOilOutput(), p.GetOilOutputFor(p.max_oil)},
        };
        for (const auto& g : goods)
            if (g.max > 0.0f)
                title.AppendFormat(" \xA7" "A%s:\xA7\xA7 %.1f/%.1f (%.1f)\n", Text(g.key), double(g.now),
                                   double(g.atMax), double(g.max));
        if (p.visible && (p.supply_pool > 0.0f || p.oil_pool > 0.0f || p.energy_pool > 0.0f || p.metal_pool > 0.0f ||
                          p.rare_materials_pool > 0.0f))
            AppendDepotBlock(p, title);
        break;
    }
    case 9: {
        title.AppendFormat("\xA7" "B%s\xA7\xA7\n", name);
        const CBuilding& infra = *p.buildings[kBuildingInfrastructure];
        // The two fractions are averaged and turned into a percentage in one step: 0.9 and 0.7
        // give 1.6 * 50 = 80. Without supply in the province the result is 0.
        const double efficiency =
            HasSupplyIn(&p) ? (GetTransportEfficiency(0) + double(infra.current_size)) * 50.0 : 0.0;
        title.AppendFormat(Text("PROV_ESE"), efficiency);
        title.Append("\n");
        title.AppendFormat(" \xA7" "C%s:\xA7\xA7 %.1f/%.1f\n \xA7" "C%s\xA7\xA7\n \xA7" "C%s\xA7\xA7\n", Text("HPROV_INFRA"),
                           double(infra.current_size * 100.0f), double(infra.size * 100.0f), TerrainName(p),
                           WeatherName(p));
        // Here controlling the province is enough to see its depot, whereas mode 6 asks for
        // visibility. Only supply or oil brings up the block, but once shown it lists the other
        // pools as well.
        if ((p.visible || p.controller == this) && (p.supply_pool > 0.0f || p.oil_pool > 0.0f))
            AppendDepotBlock(p, title);
        break;
    }
    case 11:
        // The risk is cut, not rounded: 7.9 shows as 7.
        title.AppendFormat(Text("RR_IN_PROV"), name, TruncateToInt(double(p.revolt_risk)));
        break;
    case 12: case 13: case 14: case 15:
        title.AppendFormat("%s\n%s\n%s\n", name, GetAreaName(p.area), GetRegionName(p.region));
        break;
    default:
        break;
    }
}

// While page 19 has a province order selected, adds the present and full size of that order's
// building in the province under the mouse.
void CHumanCountry::AppendBuildingLine(const CProvince& p, CTooltipText& title)
{
    if (sidebar_page != 19)
        return;
    auto* order = dynamic_cast<CProvinceDevelopment*>(GetSelectedObject());
    // The building type indexes the province's building table next, so 0, negative values and
    // values past the last slot are turned away here.
    if (!order || !order->IsProvinceOrder() || order->building_type <= 0 || order->building_type >= kBuildingSlotCount)
        return;
    const CBuilding& b = *p.buildings[order->building_type];
    title.AppendFormat("\n%s - %.0f/%.0f", GetProvinceBuildingText(order->building_type), double(b.current_size),
                       double(b.size));
}

void CHumanCountry::AppendDistanceLines(const CProvince& hovered, CTooltipText& title)
{
    // 1. A hovered province in play; ids at or past the count name no record.
    if (!PlayableProvince(int32_t(hovered.identifier)))
        return;
    // 2. The source: the selected unit's province on page 5, the stored province on pages 1 and 4.
    const int32_t page = int32_t(sidebar_page);
    CUnit* unit = nullptr;
    int32_t sourceId = 0;
    if (page == 5) {
        unit = FirstSelected(*this);
        if (!unit)
            return;
        const CProvince* at = unit->GetProvince();
        // A unit without a province gives id 0, which PlayableProvince rejects, so no line is
        // written.
        sourceId = at ? int32_t(at->identifier) : 0;
    } else if (page == 1 || page == 4) {
        sourceId = saved_selected_province;
    } else {
        return;
    }
    const CProvince* source = PlayableProvince(sourceId);
    if (!source)
        return;
    // 3. The straight and the naval distance.
    const int32_t direct = Hundredfold(GetProvinceDistance(source->identifier, hovered.identifier));
    // A distance that rounds to 0, such as 0.004, drops the heading and both distance lines, but
    // not the travel part below.
    if (direct > 0) {
        title.AppendFormat(Text("DIST_PROV_HEADER"), source->GetName(), hovered.GetName());
        title.AppendFormat(Text("DIST_PROV_DIRECT"), direct);
        // Zero or less counts as no way by sea, and the line is left out.
        const int32_t naval = Hundredfold(double(hovered.GetNavalDistance(sourceId)));
        if (naval > 0)
            title.AppendFormat(Text("DIST_PROV_NAVAL"), naval);
    }
    // 4. On the unit page: the way the selected unit would go, and when it would arrive.
    if (page != 5 || &hovered == source || !unit->CanReach(hovered.identifier))
        return;
    // Only page 5 gets this far, and there a missing unit has already returned, so the unit is not
    // null. All three finders are made because the reference below needs a live object, whichever
    // one is picked.
    CLandPathFinder landFinder;
    CAirPathFinder airFinder;
    CNavalPathFinder navalFinder;
    CPathFinder& finder = unit->IsLandUnit() ? static_cast<CPathFinder&>(landFinder)
                          : unit->IsAirUnit() ? static_cast<CPathFinder&>(airFinder)
                                              : static_cast<CPathFinder&>(navalFinder);
    CProvince* from = GetProvince(source->identifier);
    CProvince* to = GetProvince(hovered.identifier);
    // Must run before the finder's list is walked below, since that list is read as the path of
    // this search.
    const int32_t hours = finder.GetTravelTime(unit, from, to);
    const bool naval = unit->IsNavalUnit();
    // Each leg is rounded on its own, so the sum can differ from the rounded whole: two legs of
    // 1.004 give 100 + 100 = 200, where 2.008 would give 201.
    auto leg = [naval](const CProvince* a, const CProvince* b) {
        return naval ? Hundredfold(double(a->GetNavalDistance(int32_t(b->identifier))))
                     : Hundredfold(GetProvinceDistance(a->identifier, b->identifier));
    };
    int32_t pathDistance = 0;
    const CProvince* previous = source;
    for (auto* n = finder.head; n; n = n->next) {
        if (n->removed || !n->value)
            continue;
        pathDistance += leg(previous, n->value);
        previous = n->value;
    }
    // With no path nodes, or legs that all round to 0, the single leg from source to target stands
    // in.
    if (pathDistance == 0)
        pathDistance = leg(source, &hovered);
    if (hours <= 0)
        return;
    // Without a timer the arrival is counted from a default date.
    CGameDate arrival = GameTimer ? GameTimer->date : CGameDate();
    arrival.AddHours(hours);
    char date[64];
    FormatGameDateAlt(date, arrival);
    title.AppendFormat(Text("DIST_PROV_UNIT"), unit->GetName(), pathDistance, hours, date);
}

// Writes into the member at_war_text and returns it, so the result lasts only until the next call
// and must be copied before then. It is empty when b is null, when both are the same country and
// when they are at peace.
const char* CHumanCountry::GetAtWarText(const CCountry* a, const CCountry* b)
{
    at_war_text[0] = '\0';
    if (!a)
        a = this;
    if (b && a != b && a->IsAtWarWith(b->GetIndex()))
        FormatText(at_war_text, sizeof at_war_text, Text("ALR_WAR"), a->GetName(), b->GetName());
    return at_war_text;
}

