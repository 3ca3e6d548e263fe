/*
 * Runs the sidebar page of the province that MapSelectedProvince names. Activate builds what
 * depends on that province, such as shields, portraits, the picture and the list rows; Draw then
 * gives the controls their places, and the event and tooltip methods test the mouse against those
 * places. The province itself is not stored: methods look it up again through Shown and give up
 * when there is none. Page changes and building orders go through the owning CHumanCountry, and
 * last_controller tells the page when the province has changed hands.
 */
#include "windows/province/ProvinceWindow.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/BinaryFile.h"
#include "core/CheatSwitches.h"
#include "core/Format.h"
#include "core/ModFolder.h"
#include "core/StartupSettings.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryPictures.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/GlobalData.h"
#include "database/Minister.h"
#include "database/MiscConstants.h"
#include "database/TechTeam.h"
#include "database/Technology.h"
#include "engine/EventTypes.h"
#include "engine/InputEvent.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Palette.h"
#include "graphics/Screen.h"
#include "map/Building.h"
#include "map/PortUnitHolder.h"
#include "map/Province.h"
#include "map/TerrainTypes.h"
#include "map/WorldMap.h"
#include "scenario/GameSession.h"
#include "ui/Button.h"
#include "ui/InputState.h"
#include "ui/SidebarPageMakers.h"
#include "ui/TextButton.h"
#include "units/Development.h"
#include "units/Unit.h"
#include "windows/province/AdjacencyRow.h"
#include "windows/province/BuildingOrders.h"
#include "windows/units/DivisionPlates.h"
#include "windows/units/UnitRow.h"

namespace {

constexpr const char* ProvkPlainFont = "eurostilecond14.bmp";
constexpr const char* ProvkBoldFont = "eurostilecond14bold.bmp";

uint16_t ProvWhite() { return RgbToPixel16(255, 255, 255); }
uint16_t ProvRed() { return RgbToPixel16(200, 0, 0); }
uint16_t ProvBlack() { return RgbToPixel16(0, 0, 0); }
uint16_t ProvOrange() { return RgbToPixel16(255, 189, 0); }

CBitmapFont* ProvPlain() { return CFontRegistry::GetFont(ProvkPlainFont); }
CBitmapFont* ProvBold() { return CFontRegistry::GetFont(ProvkBoldFont); }

// Moves a control far off the screen instead of hiding it, so the tooltip hit tests, which go by
// position, miss it. It stays out of reach until a draw places it again.
void ProvPark(CVisual* v)
{
    if (v)
        v->SetPosition(-1000, -1000);
}

// Sets the target on each call, so visuals that were created without one, such as the building
// icons, can be passed straight in. Null is skipped because shields, portraits and the capital
// button may not exist for a given province.
void ProvDrawVisualAt(CVisual* v, int32_t x, int32_t y)
{
    if (!v)
        return;
    v->SetTarget(CScreen::backBuffer);
    v->SetPosition(x, y);
    v->Draw(0);
}

bool ProvOver(CVisual* v, int32_t px, int32_t py) { return v && v->HitTestPixel(px, py); }

bool ProvHasDepotStock(const CProvince& p)
{
    return p.supply_pool > 0.0f || p.metal_pool > 0.0f || p.oil_pool > 0.0f || p.rare_materials_pool > 0.0f ||
           p.energy_pool > 0.0f;
}

// A null slot means that the province has no building of this type and reads as size 0, here and
// in ProvCurrentOf. Draw compares the two values and prints the number in red when size is above
// current_size, for instance 5 against 3.
float ProvSizeOf(const CProvince& p, int32_t type) { return p.buildings[type] ? p.buildings[type]->size : 0.0f; }
float ProvCurrentOf(const CProvince& p, int32_t type)
{
    return p.buildings[type] ? p.buildings[type]->current_size : 0.0f;
}

// The direction matters: this reads the record that the first country keeps about the second,
// which is a different object from the record kept the other way round.
const CRelation* ProvRelationOf(const CCountry* from, uint32_t to)
{
    return from && from->GetDiplomacy() ? from->GetDiplomacy()->GetRelation(to) : nullptr;
}

// Gives null for a missing country, an empty position and an object that is not a CMinister, so
// callers need one test for all three.
const CMinister* ProvMinisterOf(const CCountry* c, uint32_t position)
{
    return c ? dynamic_cast<const CMinister*>(c->GetMinister(position)) : nullptr;
}

/** The icon files by building type 1..10. */
const char* const ProvkBuildingIconFiles[11] = {nullptr,
                                            "gfx\\interface\\icon_w_ic.bmp",
                                            "gfx\\interface\\icon_w_cf.bmp",
                                            "gfx\\interface\\icon_w_lf.bmp",
                                            "gfx\\interface\\icon_w_aa.bmp",
                                            "gfx\\interface\\icon_w_infrastructure.bmp",
                                            "gfx\\interface\\icon_w_airbase.bmp",
                                            "gfx\\interface\\icon_w_navalbase.bmp",
                                            "gfx\\interface\\icon_w_radar.bmp",
                                            "gfx\\interface\\icon_w_nuclear.bmp",
                                            "gfx\\interface\\icon_w_rocket.bmp"};

// The tables that follow are indexed by building type. Types run from 1 to 10, so entry 0 is a
// filler that keeps index and type equal.
struct ProvPlace {
    int32_t x, y;
};
/** Upgrade buttons by building type. */
const ProvPlace ProvkButtonPlaces[11] = {{0, 0},   {0, 221},  {144, 198}, {96, 198}, {48, 198}, {48, 225},
                                 {0, 175}, {48, 175}, {0, 198},   {144, 175}, {96, 175}};
/** Building cells by type: the icon and the value's centre (infrastructure draws its own). */
const ProvPlace ProvkIconPlaces[11] = {{0, 0},   {8, 229},   {152, 206}, {104, 206}, {56, 206}, {52, 226},
                               {8, 183}, {56, 183},  {8, 206},   {152, 183}, {104, 183}};
const ProvPlace ProvkValuePlaces[11] = {{0, 0},   {36, 231},  {180, 208}, {132, 208}, {84, 208}, {98, 231},
                                {36, 185}, {84, 185}, {36, 208},  {180, 185}, {132, 185}};

// Indexed by terrain number, so the order of the files has to follow the terrain values.
// ChoosePicture checks that the number is 0 to 7 before it reads here.
const char* const ProvkTerrainPictures[8] = {
    "gfx\\interface\\ill_prov_plains.bmp", "gfx\\interface\\ill_prov_forest.bmp",
    "gfx\\interface\\ill_prov_mountains.bmp", "gfx\\interface\\ill_prov_desert.bmp",
    "gfx\\interface\\ill_prov_swamp.bmp",   "gfx\\interface\\ill_prov_hills.bmp",
    "gfx\\interface\\ill_prov_jungle.bmp",  "gfx\\interface\\ill_prov_urban.bmp"};

// Both the tooltip texts put together here and those from BuildingCellText are written into this
// one buffer. A returned pointer therefore holds its text only until the next tooltip is composed.
char ProvTooltipBuffer[2048];

// Rivers count as sea along with the ocean, so Activate leaves both out of the adjacency list.
bool ProvIsSeaTerrain(int32_t terrain) { return terrain == TERRAIN_OCEAN || terrain == TERRAIN_RIVER; }

}  // namespace

CProvinceWindow::CProvinceWindow(CHumanCountry* humanOwner) : CSidebarWindow(humanOwner)
{
    picture = new CVisual();
    picture_overlay = new CVisual("gfx\\interface\\ill_prov_overlay.bmp");
    points_icon = new CVisual("gfx\\interface\\points.bmp");
    points_icon->SetFrameCount(10);
    points_icon->SetPalette(::GetPalette("points.bmp"));
    unit_list = new CListBox(230, 268, 0, 0);
    item_list = new CListBox(230, 80, 0, 0);
    adjacency_list = new CListBox(224, 504, 0, 0);
    research_list = new CListBox(224, 84, 0, 0);
    for (CListBox* list : {unit_list, item_list, adjacency_list, research_list})
        list->SetTarget(CScreen::backBuffer);
    // Fills entries 1 to 10 of both arrays; the other methods index them by type without a null
    // test on the upgrade buttons, so each entry must be made here.
    for (int32_t type = 1; type <= 10; ++type) {
        building_icons[type] = new CVisual(ProvkBuildingIconFiles[type]);
        building_icons[type]->solid = 1;
        const char* file = type == kBuildingInfrastructure ? "gfx\\interface\\button_prov_upgrade_large.bmp"
                                                           : "gfx\\interface\\button_prov_upgrade_small.bmp";
        CButton* b = new CButton(file, 0, -1);
        b->id = kButtonIds[type];
        b->shortcut = kButtonIds[type];
        b->solid = 1;
        b->SetTarget(CScreen::backBuffer);
        // Draw places the buttons only while the production rule is on. With the rule off they
        // stay where they are parked here.
        ProvPark(b);
        upgrade_buttons[type] = b;
    }
    partisan_icon = new CVisual("gfx\\interface\\icon_w_partisans.bmp");
    partisan_icon->solid = 1;
    // This order fixes what each index of resource_icons stands for: 0 metal, 1 energy, 2 oil, 3
    // rare materials, 4 manpower. Draw and both tooltip methods use these numbers, so a change of
    // order has to be made there too.
    const char* const resourceFiles[5] = {"gfx\\interface\\icon_steel.bmp", "gfx\\interface\\icon_coal.bmp",
                                          "gfx\\interface\\icon_oil.bmp", "gfx\\interface\\icon_rubber.bmp",
                                          "gfx\\interface\\res_4.bmp"};
    for (int32_t i = 0; i < 5; ++i) {
        resource_icons[i] = new CVisual(resourceFiles[i]);
        resource_icons[i]->solid = 1;
    }
    depot_icon = new CVisual("gfx\\interface\\icon_resource_depot.bmp");
    beach_icon = new CVisual("gfx\\interface\\icon_beach.bmp");
    for (CVisual* v : {points_icon, depot_icon, beach_icon, partisan_icon})
        ProvPark(v);
}

CProvinceWindow::~CProvinceWindow()
{
    delete picture;
    delete picture_overlay;
    delete points_icon;
    for (CListBox* list : {unit_list, item_list, adjacency_list, research_list}) {
        if (!list)
            continue;
        // The rows are deleted by hand while the nodes still lead to them; after RemoveAll there
        // would be no way left to reach them.
        for (auto* n = list->head; n; n = n->next)
            delete n->value;
        list->RemoveAll();
        delete list;
    }
    for (int32_t type = 1; type <= 10; ++type) {
        delete building_icons[type];
        delete upgrade_buttons[type];
    }
    delete partisan_icon;
    for (CVisual* v : resource_icons)
        delete v;
    delete depot_icon;
    delete beach_icon;
    delete controller_flag;
    delete owner_shield;
    delete controller_shield;
    delete minister_portraits[0];
    delete minister_portraits[1];
    delete capital_button;
}

// Looks the selection up on each call, so the result can change in the middle of a method as soon
// as something selects another province. HandleEvent compares it with its own pointer for that
// reason.
CProvince* CProvinceWindow::Shown() const { return ProvinceAt(MapSelectedProvince); }

// Without an owner the answer is false, so a province with no controller is not taken for the
// player's.
bool CProvinceWindow::PlayerControls(const CProvince& p) const { return owner && p.controller == owner; }

// Uses the same condition as the start of StepProvince, which does nothing in a province that the
// player does not control.
bool CProvinceWindow::HasNavigation()
{
    const CProvince* p = Shown();
    return p && PlayerControls(*p);
}

// Passes the event on only while no earlier child has answered. The first nonzero result keeps it
// from the children offered later, so the order of the calls is the order of priority. A null
// child is skipped.
void CProvinceWindow::Offer(CInputListener* child, CKVEvent* event, int32_t& result)
{
    if (child && result == 0)
        result = child->HandleInput(event);
}

// Tries a picture made for this one province, then the picture of its terrain, and gives an empty
// string if neither applies, for which Activate loads dummy.bmp. The first is looked for only when
// the misc switch is 1 or the terrain is urban. Province 300 gives gfx\interface\ill_prov_300.bmp,
// or gfx\ill_prov_300.bmp under MapFolder when a custom map is loaded.
std::string CProvinceWindow::ChoosePicture(const CProvince& p)
{
    char name[kSettingTextSize + 64];
    const int32_t id = int32_t(p.identifier);
    if (GlobalData.misc.mod[12] == 1.0f || p.terrain == TERRAIN_URBAN) {
        // FileExists looks in the mod folder first.
        if (CustomMapLoaded)
            std::snprintf(name, sizeof name, "%s\\gfx\\ill_prov_%d.bmp", MapFolder, id);
        else
            std::snprintf(name, sizeof name, "gfx\\interface\\ill_prov_%d.bmp", id);
        if (FileExists(name))
            return name;
    }
    // The range test guards the eight-entry table; a terrain number outside it ends in the empty
    // string.
    if (p.terrain >= 0 && p.terrain < 8)
        return ProvkTerrainPictures[p.terrain];
    return "";
}

// Rebuilds the parts that belong to the selected province. The events and drawing that follow use
// these parts as they are, so after a change of province they show the old one until this has run.
void CProvinceWindow::Activate()
{
    // Stored before the fallback below, so with nothing selected the value written here is 0 and
    // not the capital.
    if (owner)
        owner->saved_selected_province = MapSelectedProvince;
    if (MapSelectedProvince == 0 && owner)
        SetSelectedProvince(owner->GetEffectiveCapitalId());
    CProvince* p = Shown();
    // Looked up after the fallback, so the capital counts as the selection. If there is still no
    // owned province, page 1 is opened and the controls from the previous activation are left as
    // they were.
    if (!p || !p->owner) {
        if (owner)
            owner->ShowSidebarWindow(1);
        return;
    }
    CCountry* controller = p->controller;
    // Takes the slot by reference so that it can replace the member itself. The old button is
    // freed first and the slot set to null, so a missing country leaves null and not a pointer to
    // a deleted button.
    const auto shield = [](CButton*& slot, const CCountry* c, int32_t zoom) {
        delete slot;
        slot = nullptr;
        if (!c)
            return;
        slot = new CButton(GetCountryShieldFile(c->GetIndex()), 0, -1);
        slot->SetPalette(::GetPalette("shield palette.bmp"));
        slot->zoom_shift = zoom;
        slot->SetTarget(CScreen::backBuffer);
        ProvPark(slot);
    };
    shield(controller_flag, controller, 0);
    shield(owner_shield, p->owner, 1);
    shield(controller_shield, controller, 1);
    // Made again each time because its width is fitted to the name of the capital. Without a
    // controller it stays null; a capital id that finds no province gives a button with an empty
    // text.
    delete capital_button;
    capital_button = nullptr;
    if (controller) {
        const CProvince* capital = ProvinceAt(controller->GetEffectiveCapitalId());
        const char* name = capital ? capital->GetName() : "";
        capital_button = new CTextButton(name, ProvPlain(), CTextButton::NeededWidth(ProvPlain(), name, nullptr));
        capital_button->SetTarget(CScreen::backBuffer);
        ProvPark(capital_button);
    }
    picture_file = ChoosePicture(*p);
    if (picture_file.empty())
        picture->SetImageByName("gfx\\interface\\dummy.bmp");
    else
        picture->SetImageByName(picture_file.c_str());
    // The index k is both the minister position and the portrait slot, and GetTooltipText1 uses
    // the same pairing to find the name under the mouse.
    for (uint32_t k = 0; k < 2; ++k) {
        CreatePersonPortrait(minister_portraits[k], ProvMinisterOf(controller, k));
        if (minister_portraits[k]) {
            minister_portraits[k]->SetTarget(CScreen::backBuffer);
            ProvPark(minister_portraits[k]);
        }
    }
    for (auto* n = adjacency_list->head; n; n = n->next)
        delete n->value;
    adjacency_list->RemoveAll();
    adjacency_list->ForgetSelection();
    int32_t rows = 0;
    for (const CNeighbourRecord& r : p->neighbours) {
        const CProvince* n = ProvinceAt(r.id);
        // Unknown, sea and ignored neighbours are passed over before the count, so the limit is
        // nine rows and not nine records. With 12 neighbours of which 4 are passed over, the other
        // 8 are all listed.
        if (!n || ProvIsSeaTerrain(n->terrain) || n->ignored)
            continue;
        adjacency_list->AddTail(new CAdjacencyRow(r.id, r.kind));
        if (++rows == 9)
            break;
    }
    adjacency_list->ScrollToTop();
    RefillUnitRows();
    RefillItemRows();
    // At this point last_controller still holds the country from before, so the scroll position is
    // kept only if the controller is the same. It must not be updated until after this call.
    if (GameConstants.research.integer[7] > 5)
        RefillResearchRows(last_controller == controller);
    last_controller = controller;
}

void CProvinceWindow::RefillUnitRows()
{
    // The old rows are freed, their nodes removed and the selection dropped, in that order, so
    // that the list is not left with a selection that refers to a deleted row. The other refill
    // methods follow the same steps.
    for (auto* n = unit_list->head; n; n = n->next)
        delete n->value;
    unit_list->RemoveAll();
    unit_list->ForgetSelection();
    CProvince* p = Shown();
    if (p && owner) {
        // Lists only units whose owner is the player, first those standing in the province and
        // then those in its port, if it has one. Units of other countries are left out, allied
        // ones included.
        for (auto* n = p->units.head; n; n = n->next)
            if (n->value && n->value->GetOwner() == owner)
                unit_list->AddTail(new CUnitRow(n->value, unit_list));
        if (p->port_units)
            for (auto* n = p->port_units->units.head; n; n = n->next)
                if (n->value && n->value->GetOwner() == owner)
                    unit_list->AddTail(new CUnitRow(n->value, unit_list));
    }
    unit_list->ScrollToTop();
}

// Makes one plate for each development of the province. HandleEvent calls this again when the
// number of developments and the number of rows differ.
void CProvinceWindow::RefillItemRows()
{
    for (auto* n = item_list->head; n; n = n->next)
        delete n->value;
    item_list->RemoveAll();
    item_list->ForgetSelection();
    if (CProvince* p = Shown())
        for (auto* n = p->developments.head; n; n = n->next)
            if (n->value)
                item_list->AddTail(new CDevelopmentPlate(n->value));
    item_list->ScrollToTop();
}

void CProvinceWindow::RefillResearchRows(bool keepScroll)
{
    // Read before the rows are deleted and applied again at the end, so a daily refresh does not
    // throw the reader back to the top. A false keepScroll starts the list of a new country at its
    // first row.
    const float ratio = research_list->GetScrollRatio();
    for (auto* n = research_list->head; n; n = n->next)
        delete n->value;
    research_list->RemoveAll();
    research_list->ForgetSelection();
    const CProvince* p = Shown();
    if (p && p->controller) {
        for (auto* n = p->controller->research_projects.head; n; n = n->next) {
            const CTechProject* project = n->value;
            // A project without a team is left out, here as well as in the lines that
            // DrawForeignPanel prints itself.
            if (!project || !project->team)
                continue;
            char line[256];
            // GetCompletion is a fraction, so 0.25 is handed to the text as 25.0. The percentage
            // becomes fixed text in the row, which is why the rows have to be rebuilt as the
            // research moves on.
            FormatText(line, sizeof line, TextDB.GetText("HPROV_RESERACH_LIST"),
                       project->application ? project->application->GetName() : "",
                       double(project->GetCompletion()) * 100.0);
            research_list->AddTail(new CTextListItem(ProvPlain(), line, 224, ProvOrange(), false, true));
        }
    }
    research_list->ScrollToTop();
    if (keepScroll)
        research_list->ScrollToRatio(ratio);
}

// The player may see the research of an ally, of a country whose master is the player's country,
// or of anyone while either cheat switch is on. The test for a null diplomacy object covers only
// the second case, so the others still count without one.
bool CProvinceWindow::ShowsForeignResearch(const CCountry& controller) const
{
    if (!owner)
        return false;
    const CDiplomacy* d = controller.GetDiplomacy();
    return owner->IsAlliedWith(controller.GetIndex()) || (d && d->GetMasterId() == owner->GetIndex()) ||
           cheatViewTech || cheatNoFog;
}

// Offers the event to the controls in a fixed order, and the first one that answers keeps it. The
// click branches return 3 as soon as they have opened another page, because the rest of the method
// works on a province that may no longer be the one shown.
int32_t CProvinceWindow::HandleEvent(CKVEvent* event)
{
    CProvince* p = Shown();
    if (!p || !p->owner)
        return 0;
    // A row whose unit no longer exists returns null from GetUnit, and one such row is enough to
    // rebuild the whole list. The break is needed: RefillUnitRows has removed the node that n
    // points to, so the loop must not go on from it.
    for (auto* n = unit_list->head; n; n = n->next)
        if (n->value->GetKind() == CUnitRow::kKind && !static_cast<CUnitRow*>(n->value)->GetUnit()) {
            RefillUnitRows();
            break;
        }
    int32_t result = 0;
    CCountry* controller = p->controller;
    const bool diplomacyOn = GameRuleSwitches[kRuleDiplomacy] && !IsTutorialGame();
    // The capital button and the flag belong to a province held by another real country. In all
    // other cases, including a province with no controller, the unit list gets the event. With
    // diplomacy off or in the tutorial, a foreign province offers neither.
    if (controller && controller != owner && IsRealCountryId(controller->GetIndex())) {
        if (diplomacyOn) {
            Offer(capital_button, event, result);
            if (capital_button && capital_button->clicked) {
                const int32_t capital = controller->GetEffectiveCapitalId();
                // If the capital id finds no province the click has no effect here and the event
                // goes on to the flag.
                if (const CProvince* c = ProvinceAt(capital)) {
                    SetSelectedProvince(capital);
                    CenterMapView(c->center_position[0], c->center_position[1]);
                    InvalidateMap();
                    owner->ShowSidebarWindow(4);
                    return 3;
                }
            }
            Offer(controller_flag, event, result);
            if (controller_flag && controller_flag->clicked) {
                owner->viewed_country = controller;
                owner->ShowSidebarWindow(22);
                return 3;
            }
        }
    } else {
        Offer(unit_list, event, result);
    }
    Offer(adjacency_list, event, result);
    // The adjacency list may have selected another province, and p would then be the old one. The
    // method stops here and reports 3 if no child gave a result of its own.
    if (Shown() != p)
        return result ? result : 3;
    // Above 5 the research is kept as rows in a scrolling list. A new controller gets fresh rows
    // from the top; for the same controller the rows are rebuilt on each day event with the scroll
    // position kept.
    if (GameRuleSwitches[kRuleTechnology] && GameConstants.research.integer[7] > 5) {
        if (last_controller != controller)
            RefillResearchRows(false);
        else if (ui::EventType(event) == _CKVEVT_TIMER_DAY_)
            RefillResearchRows(true);
        Offer(research_list, event, result);
    }
    if (diplomacyOn) {
        // Offered only when owner and controller differ, the same condition under which Draw shows
        // this shield; otherwise it is parked.
        if (p->owner != controller)
            Offer(controller_shield, event, result);
        Offer(owner_shield, event, result);
        if (owner_shield && owner_shield->clicked) {
            // A click on the owner's shield also moves the selection to the owner's capital, if
            // that province exists, before page 22 opens. A click on the controller's shield
            // leaves the selection alone.
            const int32_t capital = p->owner->GetEffectiveCapitalId();
            if (ProvinceAt(capital))
                SetSelectedProvince(capital);
            owner->viewed_country = p->owner;
            owner->ShowSidebarWindow(22);
            return 3;
        }
        if (p->owner != controller && controller_shield && controller_shield->clicked && controller &&
            IsRealCountryId(controller->GetIndex())) {
            owner->viewed_country = controller;
            owner->ShowSidebarWindow(22);
            return 3;
        }
    }
    if (GameRuleSwitches[kRuleProduction])
        HandleBuildingOrders(event, result);
    Offer(item_list, event, result);
    // Compared after the buttons and the list have had the event, so a change in the number of
    // developments that they cause is picked up in the same call. With 3 developments and 2 rows
    // the list is rebuilt.
    if (p->developments.GetCount() != item_list->GetCount())
        RefillItemRows();
    // The province has changed hands since the last activation, so page 4 is opened again for the
    // new controller. The new value is stored first, so the change counts as dealt with and the
    // next event does not open the page once more.
    if (p->controller != last_controller) {
        last_controller = p->controller;
        owner->ShowSidebarWindow(4);
    }
    return result;
}

void CProvinceWindow::HandleBuildingOrders(CKVEvent* event, int32_t& result)
{
    CProvince* p = Shown();
    if (!p || !owner)
        return;
    // All ten buttons are enabled first and the ones that may not be used are disabled after that,
    // so their state is worked out afresh on every event and none stays disabled from an earlier
    // one.
    for (int32_t type = 1; type <= 10; ++type)
        upgrade_buttons[type]->Enable();
    const bool controlled = PlayerControls(*p);
    static const int32_t kEnableOrder[10] = {6, 7, 8, 10, 9, 1, 2, 3, 4, 5};
    for (int32_t type : kEnableOrder) {
        // In a province that the player does not control, the test ends at the first condition and
        // all ten buttons end up disabled.
        if (controlled && owner->CanBuildBuilding(type, int32_t(p->identifier)))
            continue;
        CButton* b = upgrade_buttons[type];
        // A button that is held down at the moment it loses its permission is released before it
        // is disabled, so it does not stay pressed.
        if (b->IsDown())
            b->SetUp();
        b->Disable();
    }
    static const int32_t kOfferOrder[10] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 9};
    for (int32_t type : kOfferOrder)
        Offer(upgrade_buttons[type], event, result);
    static const int32_t kClickOrder[10] = {6, 7, 8, 10, 9, 1, 2, 3, 4, 5};
    for (int32_t type : kClickOrder) {
        CButton* b = upgrade_buttons[type];
        // The buttons were enabled or disabled above, before they saw the event, so this also
        // drops a click on a type that may not be built now.
        if (!b->clicked || b->disabled)
            continue;
        // The Shift and Ctrl keys held at the click decide the number asked for, which then goes
        // through CapBuildingOrder for this province and type. The return after the order means
        // that one event sends one order at most.
        const int32_t count = CapBuildingOrder(*p, type, BuildingOrderAsked(ShiftDown != 0, CtrlDown != 0));
        owner->SendBuildingOrder(type, p->identifier, count);
        return;
    }
}

// Moves along the player's controlled provinces and wraps at both ends. A direction above 0 goes
// forward, 0 or less goes back. With 10, 20 and 30 in the list, a step of 1 from 30 gives 10 and a
// step of -1 from 10 gives 30; a list of one province leads back to itself.
void CProvinceWindow::StepProvince(int32_t direction)
{
    const CProvince* p = Shown();
    if (!p || !owner || !PlayerControls(*p))
        return;
    const auto& list = owner->controlled_provinces;
    const CLinkedListNode<uint32_t>* at = nullptr;
    for (auto* n = list.head; n; n = n->next)
        if (n->value == p->identifier)
            at = n;
    if (!at)
        return;
    const CLinkedListNode<uint32_t>* to = direction > 0 ? (at->next ? at->next : list.head)
                                                        : (at->prev ? at->prev : list.tail);
    const CProvince* next = to ? ProvinceAt(int32_t(to->value)) : nullptr;
    if (!next)
        return;
    // The selection has to change before the page is opened, because Activate takes its province
    // from MapSelectedProvince.
    SetSelectedProvince(int32_t(next->identifier));
    owner->ShowSidebarWindow(4);
    CenterMapView(next->center_position[0], next->center_position[1]);
    InvalidateMap();
}

// Later calls paint over earlier ones, so the order of the blocks is part of the layout. The
// places set here are also what the mouse is tested against, so a control that does not apply is
// parked and not just left undrawn.
int32_t CProvinceWindow::Draw(int32_t argument)
{
    CSidebarWindow::Draw(argument);
    CProvince* p = Shown();
    if (!p || !p->owner)
        return 0;
    CBitmapFont* bold = ProvBold();
    CBitmapFont* plain = ProvPlain();
    CImage* back = CScreen::backBuffer;
    char text[256];
    ProvDrawVisualAt(picture, 0, 104);
    if (bold)
        bold->DrawText(p->GetName(), 8, 112, back, ProvBlack());
    if (p->victory_points >= 1) {
        int32_t frame = 9;
        // The frame depends on the country being played, not on the province: index 7 gets frame 7
        // and index 11 gets frame 5. Countries that are not listed, and a page without an owner,
        // which counts as 0, get frame 9.
        switch (owner ? owner->GetIndex() : 0) {
        case 1: frame = 1; break;
        case 2: frame = 4; break;
        case 3: frame = 3; break;
        case 6: frame = 2; break;
        case 7: frame = 7; break;
        case 11: frame = 5; break;
        case 49: frame = 0; break;
        default: break;
        }
        points_icon->SetFrame(frame);
        ProvDrawVisualAt(points_icon, 144, 112);
        std::snprintf(text, sizeof text, "%d", p->victory_points);
        if (bold)
            bold->DrawTextCentered(text, 164, 126, back, ProvBlack());
    } else {
        ProvPark(points_icon);
    }
    // The five pools of a land province are its resource depot.
    if (ProvHasDepotStock(*p))
        ProvDrawVisualAt(depot_icon, 150, 150);
    else
        ProvPark(depot_icon);
    // Drawn after the picture, the name, the points and the depot icon, so it lies on top of them.
    ProvDrawVisualAt(picture_overlay, 0, 104);
    adjacency_list->SetPosition(196, 110);
    adjacency_list->Draw(0);
    // The buttons come before the icons and numbers that share their cells. The button of type 2
    // starts at 144, 198 and its icon at 152, 206, so in the other order the button would cover
    // the icon.
    if (GameRuleSwitches[kRuleProduction])
        for (int32_t type = 1; type <= 10; ++type)
            ProvDrawVisualAt(upgrade_buttons[type], ProvkButtonPlaces[type].x, ProvkButtonPlaces[type].y);
    for (int32_t type = 1; type <= 10; ++type) {
        if (type == kBuildingInfrastructure)
            continue;
        ProvDrawVisualAt(building_icons[type], ProvkIconPlaces[type].x, ProvkIconPlaces[type].y);
        // The number is cut and not rounded, so 4.9 shows as 4. For anti-air it comes from
        // GetAALevel, while the colour still compares the size and current_size of the building.
        float value = ProvCurrentOf(*p, type);
        if (type == kBuildingAntiAir)
            value = p->GetAALevel();
        std::snprintf(text, sizeof text, "%d", int32_t(value));
        if (plain)
            plain->DrawTextCentered(text, ProvkValuePlaces[type].x, ProvkValuePlaces[type].y, back,
                                    ProvSizeOf(*p, type) > ProvCurrentOf(*p, type) ? ProvRed() : ProvWhite());
    }
    ProvDrawVisualAt(building_icons[kBuildingInfrastructure], 52, 226);
    // A fraction of 0.8 becomes the text 80.0\%: the format puts a backslash before the percent
    // sign, and that is the text handed to the font. The other percentages drawn by this page are
    // built the same way.
    std::snprintf(text, sizeof text, "%.1f\\%%", double(p->GetInfrastructure() * 100.0f));
    if (bold)
        bold->DrawTextCentered(text, 98, 231, back,
                               ProvSizeOf(*p, kBuildingInfrastructure) > ProvCurrentOf(*p, kBuildingInfrastructure) ? ProvRed()
                                                                                                        : ProvWhite());
    ProvDrawVisualAt(partisan_icon, 116, 226);
    // The risk shown is the partisan level: the unrest that the garrisons leave, recomputed here.
    const int32_t risk = p->UpdateUnrest();
    std::snprintf(text, sizeof text, "%.1f\\%%", double(risk));
    if (bold)
        bold->DrawTextCentered(text, 164, 231, back, risk > 0 ? ProvRed() : ProvWhite());
    // Entry i goes with resource_icons[i], so both must keep the same order. Red depends on the
    // maximum and the base alone: a maximum of 10 over a base of 6 is drawn in red whatever the
    // output is.
    const struct {
        float output, maximum, base;
        int32_t x;
    } goods[4] = {{p->GetMetalOutput(), p->max_metal, p->base_metal, 8},
                  {p->GetEnergyOutput(), p->max_energy, p->base_energy, 56},
                  {p->GetOilOutput(), p->max_oil, p->base_oil, 104},
                  {p->GetRareMaterialsOutput(), p->max_rare_materials, p->base_rare_materials, 152}};
    for (int32_t i = 0; i < 4; ++i) {
        ProvDrawVisualAt(resource_icons[i], goods[i].x, 250);
        std::snprintf(text, sizeof text, "%d", int32_t(goods[i].output));
        if (plain)
            plain->DrawTextCentered(text, goods[i].x + 28, 254, back,
                                    goods[i].maximum > goods[i].base ? ProvRed() : ProvWhite());
    }
    ProvDrawVisualAt(resource_icons[4], 200, 250);
    std::snprintf(text, sizeof text, "%d", p->manpower);
    if (plain)
        plain->DrawTextCentered(text, 228, 254, back, ProvWhite());
    if (p->beach)
        ProvDrawVisualAt(beach_icon, 194, 228);
    else
        ProvPark(beach_icon);
    CCountry* controller = p->controller;
    if (PlayerControls(*p)) {
        item_list->SetPosition(8, 558);
        item_list->Draw(0);
        unit_list->SetPosition(8, 278);
        unit_list->Draw(0);
    } else {
        // Parked first because DrawForeignPanel may not be called, or may return before it places
        // anything. When it does run, it puts them back on the page.
        ProvPark(controller_flag);
        ProvPark(capital_button);
        ProvPark(minister_portraits[0]);
        ProvPark(minister_portraits[1]);
        if (controller && IsRealCountryId(controller->GetIndex()))
            DrawForeignPanel(*controller);
    }
    ProvDrawVisualAt(owner_shield, 8, 128);
    // The controller's shield is set 8 to the right and 16 below the owner's and is drawn after
    // it. With one country in both roles it is parked, so it cannot be hit.
    if (p->owner != controller)
        ProvDrawVisualAt(controller_shield, 16, 144);
    else
        ProvPark(controller_shield);
    return 0;
}

// Lays out the details of a foreign controller around a middle line at x 120. The caller has
// already made sure that the controller is a real country; without both fonts or an owner nothing
// is drawn.
void CProvinceWindow::DrawForeignPanel(CCountry& controller)
{
    CBitmapFont* bold = ProvBold();
    CBitmapFont* plain = ProvPlain();
    if (!bold || !plain || !owner)
        return;
    CImage* back = CScreen::backBuffer;
    char text[256];
    ProvDrawVisualAt(minister_portraits[0], 24, 304);
    ProvDrawVisualAt(minister_portraits[1], 184, 304);
    ProvDrawVisualAt(controller_flag, 96, 288);
    bold->DrawTextCentered(controller.GetName(), 120, 402, back, ProvWhite());
    plain->DrawTextCentered(GetMinisterCategoryName(controller.GetIdeologyCategory()), 120, 420, back, ProvOrange());
    // The relation value comes from the player's record about the controller, while the war flag
    // below comes from the controller's record about the player. A missing record shows as 0.
    const CRelation* ours = ProvRelationOf(owner, controller.GetIndex());
    FormatText(text, sizeof text, TextDB.GetText("OURLEATION"), double(ours ? ours->GetValue() : 0.0f));
    plain->DrawTextCentered(text, 120, 432, back, ProvOrange());
    FormatText(text, sizeof text, TextDB.GetText("BELILIGINFO"), double(controller.belligerence));
    plain->DrawTextCentered(text, 120, 444, back, ProvOrange());
    const CRelation* theirs = ProvRelationOf(&controller, owner->GetIndex());
    // War and alliance share the line at y 456, so war is tested first and only one of them can
    // appear. The first alliance test keeps two countries without any alliance from matching as
    // null against null.
    if (theirs && theirs->at_war)
        plain->DrawTextCentered(TextDB.GetText("HP_ATWARWITHUS"), 120, 456, back, ProvOrange());
    else if (controller.GetAlliance() && controller.GetAlliance() == owner->GetAlliance())
        plain->DrawTextCentered(TextDB.GetText("HP_ALLYTWITHUS"), 120, 456, back, ProvOrange());
    if (const CDiplomacy* d = controller.GetDiplomacy(); d && d->IsPuppet()) {
        // The id is checked against the table size before it is used as an index. If it finds no
        // country, the puppet line is still printed, with an empty name for the master.
        const CCountry* master = d->GetMasterId() < uint32_t(kCountryTableSize) ? CountryTable[d->GetMasterId()]
                                                                                : nullptr;
        FormatText(text, sizeof text, TextDB.GetText("DIP_PUPPET_SHORT"), master ? master->GetName() : "");
        plain->DrawTextCentered(text, 120, 468, back, ProvOrange());
    }
    const char* label = TextDB.GetText("CAPITAL");
    // Label and button are centred as one piece. A label 40 wide and a button 60 wide start at 120
    // - 50 = 70, and the button follows at 110. A missing button counts as width 0.
    const int32_t labelWidth = plain->GetTextWidth(label);
    const int32_t buttonWidth = capital_button ? capital_button->GetWidth() : 0;
    const int32_t left = 120 - (labelWidth + buttonWidth) / 2;
    plain->DrawText(label, left, 503, back, ProvWhite());
    ProvDrawVisualAt(capital_button, left + labelWidth, 500);
    FormatText(text, sizeof text, "%s: %d/%d", TextDB.GetText("EYR_T_IC"), controller.GetIC(),
               int32_t(controller.base_ic));
    plain->DrawTextCentered(text, 120, 524, back, ProvOrange());
    if (!ShowsForeignResearch(controller))
        return;
    // The same limit as in Activate and HandleEvent, which fill the list and pass it events. At 5
    // or below there are no rows, and the projects are printed directly, 16 apart, with no
    // scrolling.
    if (GameConstants.research.integer[7] > 5) {
        research_list->SetPosition(8, 560);
        research_list->Draw(0);
        return;
    }
    int32_t y = 560;
    // The right edge at 200 cuts long technology names, which keeps them clear of the percentage
    // that ends at 240 on the same line.
    const plat::Rect clip{0, 0, 200, 700};
    for (auto* n = controller.research_projects.head; n; n = n->next) {
        const CTechProject* project = n->value;
        if (!project || !project->team)
            continue;
        plain->DrawText(project->application ? project->application->GetName() : "", 16, y, back, ProvOrange(), &clip);
        std::snprintf(text, sizeof text, "%.2f\\%%", double(project->GetCompletion()) * 100.0);
        plain->DrawTextRight(text, 240, y, back, ProvWhite());
        y += 16;
    }
}

const char* CProvinceWindow::BuildingCellText(const CProvince& p, int32_t type, const char* key)
{
    // This test also protects the last line: a missing building reads as size 0 and returns here,
    // so the slot is never null when GetDescription is called. An existing building smaller than 1
    // gets the same fixed text.
    if (ProvSizeOf(p, type) < 1.0f) {
        std::snprintf(ProvTooltipBuffer, sizeof ProvTooltipBuffer, "%s  0.0/0.0", TextDB.GetText(key));
        return ProvTooltipBuffer;
    }
    return p.buildings[type]->GetDescription();
}

// Checks the controls one after another and returns at the first hit, so where two overlap the
// earlier test wins. Text that has to be put together goes through ProvTooltipBuffer, the rest
// comes straight from TextDB or from the object under the mouse.
const char* CProvinceWindow::GetTooltipText1(int32_t px, int32_t py)
{
    CProvince* p = Shown();
    if (!p || !p->owner || !owner)
        return nullptr;
    CCountry* controller = p->controller;
    // The portraits are asked only in a foreign province and the unit list only in the player's
    // own. Draw does not place the unit list elsewhere, so it would still answer at its last
    // position there.
    if (!PlayerControls(*p)) {
        for (int32_t k : {1, 0})
            if (ProvOver(minister_portraits[k], px, py))
                if (const CMinister* m = ProvMinisterOf(controller, uint32_t(k)))
                    return m->GetName();
    } else if (const char* t = unit_list->ContainsPoint(px, py) ? unit_list->GetTooltipText1(px, py) : nullptr) {
        return t;
    }
    if (ProvOver(points_icon, px, py))
        return TextDB.GetText("KPVALUE");
    if (ProvOver(building_icons[kBuildingInfrastructure], px, py)) {
        char line[256];
        // The figure is the mean of transport efficiency and infrastructure as a percentage: 0.9
        // and 0.7 give 80.
        FormatText(line, sizeof line, TextDB.GetText("PROV_ESE"),
                   (owner->GetTransportEfficiency(0) + double(p->GetInfrastructure())) * 0.5 * 100.0);
        std::snprintf(ProvTooltipBuffer, sizeof ProvTooltipBuffer, "%s\n%s",
                      p->buildings[kBuildingInfrastructure]->GetDescription(), line);
        return ProvTooltipBuffer;
    }
    if (ProvOver(beach_icon, px, py))
        return TextDB.GetText("BEACH_IRO");
    if (ProvOver(depot_icon, px, py)) {
        std::snprintf(ProvTooltipBuffer, sizeof ProvTooltipBuffer, "%s", TextDB.GetText("PROV_DEPOT"));
        const struct {
            const char* key;
            float amount;
        } stocks[5] = {{"RESOURCE_SUPPLY", p->supply_pool},
                       {"RESOURCE_METAL", p->metal_pool},
                       {"RESOURCE_OIL", p->oil_pool},
                       {"RESOURCE_RARE_MATERIALS", p->rare_materials_pool},
                       {"RESOURCE_ENERGY", p->energy_pool}};
        bool first = true;
        for (const auto& s : stocks) {
            // Empty pools are left out by the same test that ProvHasDepotStock uses to decide
            // whether the icon appears.
            if (!(s.amount > 0.0f))
                continue;
            // Each amount is appended at the current end of the text, with only the remaining
            // space passed on, so a long text is cut and does not run past the buffer.
            const size_t used = std::strlen(ProvTooltipBuffer);
            // The title stands on its own line above the amounts.
            std::snprintf(ProvTooltipBuffer + used, sizeof ProvTooltipBuffer - used, "%s%s: %.2f\n", first ? "\n" : "",
                          TextDB.GetText(s.key), double(s.amount));
            first = false;
        }
        return ProvTooltipBuffer;
    }
    if (ProvOver(partisan_icon, px, py)) {
        const std::string partisans = p->GetPartisanText();
        // The text is copied into the static buffer because the local string is gone once the
        // method returns.
        std::snprintf(ProvTooltipBuffer, sizeof ProvTooltipBuffer, "%s\n%s", TextDB.GetText("HPROV_IRO_PARTISAN"),
                      partisans.c_str());
        return ProvTooltipBuffer;
    }
    // The first five cells are tested by their upgrade button and the last three by their icon.
    // The table in GetTooltipText2 makes the same choice, and the two should stay alike so that
    // both texts of a cell appear over the same area.
    const struct {
        CVisual* cell;
        int32_t type;
        const char* key;
    } cells[8] = {{upgrade_buttons[kBuildingAirBase], kBuildingAirBase, "HPROV_IRO_AIR_BASE"},
                  {upgrade_buttons[kBuildingNavalBase], kBuildingNavalBase, "HPROV_IRO_NAVAL_BASE"},
                  {upgrade_buttons[kBuildingRadarStation], kBuildingRadarStation, "HPROV_IRO_RADAR"},
                  {upgrade_buttons[kBuildingRocketTestSite], kBuildingRocketTestSite, "HPROV_IRO_ROCKET"},
                  {upgrade_buttons[kBuildingNuclearReactor], kBuildingNuclearReactor, "HPROV_IRO_NUCLEAR"},
                  {building_icons[kBuildingAntiAir], kBuildingAntiAir, "HPROV_IRO_AAR"},
                  {building_icons[kBuildingLandFort], kBuildingLandFort, "HPROV_IRO_FORT"},
                  {building_icons[kBuildingCoastalFort], kBuildingCoastalFort, "HPROV_IRO_CFORT"}};
    for (const auto& c : cells)
        if (ProvOver(c.cell, px, py))
            return BuildingCellText(*p, c.type, c.key);
    if (ProvOver(building_icons[kBuildingIndustry], px, py)) {
        std::snprintf(ProvTooltipBuffer, sizeof ProvTooltipBuffer, "%s  %.2f/%.2f", TextDB.GetText("HPROV_IRO_IC"),
                      double(ProvCurrentOf(*p, kBuildingIndustry)), double(ProvSizeOf(*p, kBuildingIndustry)));
        return ProvTooltipBuffer;
    }
    // The icon number is an index into resource_icons, so the rows need not follow its order. The
    // second figure is the output that the maximum would give, so a text such as 4.50/6.00 shows
    // the present output against that.
    const struct {
        int32_t icon;
        const char* key;
        float output, best;
    } goods[4] = {{0, "HPROV_IRO_METAL", p->GetMetalOutput(), p->GetMetalOutputFor(p->max_metal)},
                  {2, "HPROV_IRO_OIL", p->GetOilOutput(), p->GetOilOutputFor(p->max_oil)},
                  {3, "HPROV_IRO_RARE_MATERIALS", p->GetRareMaterialsOutput(),
                   p->GetRareMaterialsOutputFor(p->max_rare_materials)},
                  {1, "HPROV_IRO_ENERGY", p->GetEnergyOutput(), p->GetEnergyOutputFor(p->max_energy)}};
    for (const auto& g : goods)
        if (ProvOver(resource_icons[g.icon], px, py)) {
            std::snprintf(ProvTooltipBuffer, sizeof ProvTooltipBuffer, "%s  %.2f/%.2f", TextDB.GetText(g.key),
                          double(g.output), double(g.best));
            return ProvTooltipBuffer;
        }
    if (ProvOver(resource_icons[4], px, py))
        return TextDB.GetText("HPROV_IRO_MANPOWER");
    for (auto* n = adjacency_list->head; n; n = n->next)
        if (n->value->ContainsPoint(px, py))
            return n->value->GetTooltipText1(px, py);
    // A list that has no text for this point does not end the search; the shields are still
    // tested.
    if (item_list->ContainsPoint(px, py))
        if (const char* t = item_list->GetTooltipText1(px, py))
            return t;
    // Tested before the owner's shield because it is drawn over it where the two overlap. The
    // condition is the one under which Draw shows it.
    if (p->owner != controller && controller && ProvOver(controller_shield, px, py)) {
        FormatText(ProvTooltipBuffer, sizeof ProvTooltipBuffer, TextDB.GetText("HRPOV_CONTROLLER_IRO"), controller->GetName());
        return ProvTooltipBuffer;
    }
    if (ProvOver(owner_shield, px, py)) {
        FormatText(ProvTooltipBuffer, sizeof ProvTooltipBuffer, TextDB.GetText("HRPOV_OWNER_IRO"), p->owner->GetName());
        return ProvTooltipBuffer;
    }
    return nullptr;
}

const char* CProvinceWindow::GetTooltipText2(int32_t px, int32_t py)
{
    CProvince* p = Shown();
    if (!p || !p->owner || !owner)
        return nullptr;
    // Missing supply in the player's own province takes the place of the usual text over all ten
    // buttons, so this has to come before the table below. Icons that are tested by themselves
    // still get their usual text there.
    if (PlayerControls(*p) && !owner->HasSupplyIn(p)) {
        static const int32_t kOrder[10] = {1, 2, 3, 4, 5, 8, 6, 7, 10, 9};
        for (int32_t type : kOrder)
            if (ProvOver(upgrade_buttons[type], px, py))
                return TextDB.GetText("NOT_IN_SUPPLY_NO_BUILD");
    }
    const struct {
        CVisual* control;
        const char* key;
    } fixed[16] = {{partisan_icon, "HPROV_DRO_PARTISAN"},
                   {building_icons[kBuildingInfrastructure], "HPROV_DRO_INFRA"},
                   {building_icons[kBuildingAntiAir], "HPROV_DRO_AAR"},
                   {building_icons[kBuildingLandFort], "HPROV_DRO_FORT"},
                   {building_icons[kBuildingIndustry], "HPROV_DRO_IC"},
                   {building_icons[kBuildingCoastalFort], "HPROV_DRO_CFORT"},
                   {upgrade_buttons[kBuildingAirBase], "HPROV_DRO_AIR_BASE"},
                   {upgrade_buttons[kBuildingNavalBase], "HPROV_DRO_NAVAL_BASE"},
                   {upgrade_buttons[kBuildingRadarStation], "HPROV_DRO_RADAR"},
                   {upgrade_buttons[kBuildingRocketTestSite], "HPROV_DRO_ROCKET"},
                   {upgrade_buttons[kBuildingNuclearReactor], "HPROV_DRO_NUCLEAR"},
                   {resource_icons[0], "HPROV_DRO_METAL"},
                   {resource_icons[2], "HPROV_DRO_OIL"},
                   {resource_icons[3], "HPROV_DRO_RARE_MATERIALS"},
                   {resource_icons[1], "HPROV_DRO_ENERGY"},
                   {resource_icons[4], "HPROV_DRO_MANPOWER"}};
    for (const auto& f : fixed)
        if (ProvOver(f.control, px, py))
            return TextDB.GetText(f.key);
    // Adjacency rows have no second text, and returning null here keeps the lists below from being
    // asked about the same point.
    for (auto* n = adjacency_list->head; n; n = n->next)
        if (n->value->ContainsPoint(px, py))
            return nullptr;
    if (unit_list->ContainsPoint(px, py))
        return unit_list->GetTooltipText2(px, py);
    if (item_list->ContainsPoint(px, py))
        return item_list->GetTooltipText2(px, py);
    return nullptr;
}

void RegisterProvincePage()
{
    // This number has to match the one passed to ShowSidebarWindow to open the page, as
    // HandleEvent and StepProvince do.
    RegisterSidebarPageMaker(4, [](CHumanCountry* o) -> CSidebarWindow* { return new CProvinceWindow(o); });
}
