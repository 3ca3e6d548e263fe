/*
 * Builds, draws and runs the page for a single unit: name, leader, state icons, battles, division
 * plates and order buttons. Activate stores the id of the first selected unit and fills the lists;
 * HandleEvent refreshes what has gone stale and then offers the event to one control after another
 * until one answers with something other than 0. Draw sets the positions and rectangles that the
 * tooltip methods test afterwards, so controls that do not apply are moved off the page. Orders
 * leave through the Send methods of a country, and Refill sends a changed name.
 */
#include "windows/units/UnitInfoWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "combat/Combat.h"
#include "core/Format.h"
#include "core/GameDate.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryPictures.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "engine/EventTypes.h"
#include "engine/InputEvent.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/KVEvent.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/MapSprite.h"
#include "graphics/Screen.h"
#include "graphics/Sprite.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "ui/Button.h"
#include "ui/InputState.h"
#include "ui/ListBox.h"
#include "ui/SidebarPageMakers.h"
#include "ui/input/EditBox.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/MissionTexts.h"
#include "units/Unit.h"
#include "units/UnitList.h"
#include "windows/units/LeaderWindow.h"
#include "windows/units/NavalAirMenus.h"
#include "windows/units/PopupMenu.h"
#include "windows/units/ProvinceGroupRows.h"
#include "windows/units/UnitPlates.h"

namespace {

// Hidden controls are parked at this coordinate on both axes, where no point on the page can hit
// them.
constexpr int32_t PagekOff = -1000;
// Both buffers are shared by the page's tooltips, so a returned pointer holds its text only until
// the next tip is formatted.
char PageTipText[256];
char PageDetailText[8192];

CVisual* PagePicture(const char* file, int32_t frames = 1)
{
    auto* v = new CVisual(file);
    if (frames > 1)
        v->SetFrameCount(frames);
    return v;
}

// Hides by position alone: the control keeps its state, but a hit test at the mouse no longer
// finds it. The tooltip methods rely on this for controls that Draw leaves out.
void PageOff(CVisual* v)
{
    if (v)
        v->SetPosition(PagekOff, PagekOff);
}

bool PageOver(CVisual* v, int32_t px, int32_t py) { return v && v->HitTestPixel(px, py); }

// The borders do not count: the rectangle 24, 182, 72, 194 takes x from 25 to 71 and y from 183 to
// 193. A rectangle with four equal values therefore holds no point at all.
bool PageInRect(const int32_t (&r)[4], int32_t px, int32_t py) { return px > r[0] && px < r[2] && py > r[1] && py < r[3]; }

void PageSetRect(int32_t (&r)[4], int32_t l, int32_t t, int32_t rr, int32_t b)
{
    r[0] = l;
    r[1] = t;
    r[2] = rr;
    r[3] = b;
}

bool PageIsSeaProvince(const CProvince* p) { return p && p->IsWater(); }

// A neighbour's id is checked before it is used for the lookup, so an invalid one is passed over
// and not taken for land.
bool PageBordersLand(const CProvince& p)
{
    for (int32_t i = 0; i < p.GetNeighbourCount(); ++i) {
        const int32_t id = p.GetNeighbourRecord(i).id;
        if (IsValidProvinceId(id) && !GetProvince(uint32_t(id))->IsWater())
            return true;
    }
    return false;
}

bool PageAllParatroopers(const CUnit& unit)
{
    // Without this test the loop would find no exception in an empty unit and call it all
    // paratroopers, and the loading button would appear for it.
    if (unit.divisions.IsEmpty())
        return false;
    for (auto* n = unit.divisions.head; n; n = n->next)
        if (n->value->base_type != 6)
            return false;
    return true;
}

bool PageAnyOnOffensive(const CUnit& unit)
{
    for (auto* n = unit.divisions.head; n; n = n->next)
        if (n->value->IsOnOffensive())
            return true;
    return false;
}

// Land cargo only, for fleets and air units alike. A land unit gives null, which PageCarriesTroops
// treats as nothing aboard. The list is the unit's own, not a copy.
CUnitList* PageCarriedUnits(CUnit& unit)
{
    if (CNavalUnit* fleet = unit.AsNavalUnit())
        return &fleet->carriedLand;
    if (CAirUnit* air = unit.AsAirUnit())
        return &air->carriedLand;
    return nullptr;
}

bool PageCarriesTroops(CUnit& unit)
{
    CUnitList* carried = PageCarriedUnits(unit);
    return carried && !carried->IsEmpty();
}

void PageDescribeUnits(CUnitList* list)
{
    // Cleared before the null test, so that a null list yields an empty text and not the one left
    // from an earlier tooltip.
    PageDetailText[0] = 0;
    if (!list)
        return;
    for (auto* n = list->head; n; n = n->next) {
        CUnit* u = n->value;
        char line[256];
        std::snprintf(line, sizeof line, "%s (%.0f/%.0f)\n", u->GetName(), double(u->GetTotalStrength()),
                      double(u->GetAverageOrganisation()));
        // The limit is the room left, less one byte for the terminator: after 8000 characters at
        // most 8192 - 8000 - 1 = 191 more are added, and the rest of a long list is cut off.
        std::strncat(PageDetailText, line, sizeof PageDetailText - std::strlen(PageDetailText) - 1);
    }
}

}  // namespace

// Sorts in two steps: each division goes into the bucket of its type, highest model first, and the
// buckets are then joined in the order of UiSortedDivisionTypes. Models 3, 5, 3 of one type come
// out as 5, 3, 3. Divisions of a type that the table does not list are left out.
std::vector<CDivision*> OrderDivisionsForPlates(CUnit& unit)
{
    // The range check below lets type kUnitTypeSlots itself through, so one more bucket is needed
    // to keep that index valid.
    std::vector<std::vector<CDivision*>> buckets(size_t(kUnitTypeSlots) + 1);
    for (auto* n = unit.divisions.head; n; n = n->next) {
        CDivision* d = n->value;
        if (d->type < 0 || d->type > kUnitTypeSlots)
            continue;
        auto& bucket = buckets[size_t(d->type)];
        // Before the first lower model: models descend, equal models keep the unit's order.
        auto at = std::find_if(bucket.begin(), bucket.end(), [d](CDivision* o) { return o->model < d->model; });
        bucket.insert(at, d);
    }
    std::vector<CDivision*> out;
    // Whatever DivisionTypeCount holds, the loop below makes no step for a negative count and
    // never more than kUnitTypeSlots steps.
    const int32_t count = std::clamp(DivisionTypeCount, 0, kUnitTypeSlots);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t type = UiSortedDivisionTypes[i];
        if (type < 0 || type >= kUnitTypeSlots || type == kNoUnitType)
            continue;
        auto& bucket = buckets[size_t(type)];
        out.insert(out.end(), bucket.begin(), bucket.end());
        bucket.clear();  // a type listed twice is shown once
    }
    return out;
}

CUnitInfoWindow::CUnitInfoWindow(CHumanCountry* newOwner) : CSidebarWindow(newOwner)
{
    plates = new CListBox(224, 282, 0, 0);
    plates->SetTarget(CScreen::backBuffer);
    battles = new CListBox(224, 100, 0, 0);
    battles->SetTarget(CScreen::backBuffer);
    reorganise_button = new CButton("gfx\\interface\\button_reorg.bmp", 0, -1);
    unload_button = new CButton("gfx\\interface\\button_unload.bmp", 117, -1);
    return_button = new CButton("gfx\\interface\\button_return.bmp", 0, -1);
    hq_icon_ = PagePicture("gfx\\interface\\hq_symbol.bmp");
    supply_icon_ = PagePicture("gfx\\interface\\supply_symbol.bmp", 2);
    digin_icon_ = PagePicture("gfx\\interface\\digin.bmp");
    disorganised_icon_ = PagePicture("gfx\\interface\\icon_disorganized.bmp");
    locked_icon_ = PagePicture("gfx\\interface\\icon_locked.bmp");
    planes_icon_ = PagePicture("gfx\\interface\\plane_on_boat.bmp");
    troops_icon_ = PagePicture("gfx\\interface\\soldiers_on_boat.bmp");
    load_para_button = new CButton("gfx\\interface\\button_paratrooper.bmp", 0, -1);
    drop_para_button = new CButton("gfx\\interface\\button_paratrooper.bmp", 0, -1);
    load_ship_button = new CButton("gfx\\interface\\button_convoy.bmp", 108, -1);
    oil_icon_ = PagePicture("gfx\\interface\\oil_no_oil.bmp", 2);
    for (CVisual* v : {hq_icon_, supply_icon_, digin_icon_, disorganised_icon_, locked_icon_})
        v->solid = 1;
    // Has no picture yet: Activate loads the flag once the unit, and with it the country to show,
    // is known.
    flag_ = new CVisual();
    name_box = new CEditBox(72, 128, 160, 63, CFontRegistry::GetFont("eurostilecond14bold.bmp"), CScreen::backBuffer, "");
    name_box->SetColorCode("%000");
    prioritized_button = new CButton("gfx\\interface\\button_prioritized.bmp", 0, -1);
    reinforce_button = new CButton("gfx\\interface\\button_reinforce2.bmp", 0, -1);
    upgrade_button = new CButton("gfx\\interface\\button_upgrade.bmp", 0, -1);
    offensive_button = new CButton("gfx\\interface\\button_offensive.bmp", 0, -1);
    attrition_icon_ = PagePicture("gfx\\interface\\atrition.bmp");
    mission_button = new CButton("gfx\\interface\\plate_task.bmp", 0, -1);
    background_ = PagePicture("gfx\\interface\\bg_unit.bmp");
    extra_background_ = PagePicture("gfx\\interface\\bg_unit_extra.bmp");
    prioritized_icon_ = PagePicture("gfx\\interface\\prioritized.bmp");
    reinforce_icon_ = PagePicture("gfx\\interface\\reinforce.bmp");
    upgrade_icon_ = PagePicture("gfx\\interface\\upgrade.bmp");
    name_box->focused = 0;
}

CUnitInfoWindow::~CUnitInfoWindow()
{
    // Menus and rows go first, the rows while the lists that hold them still exist.
    DeleteMenus();
    DeleteRows(plates);
    DeleteRows(battles);
    delete plates;
    delete battles;
    delete province_row;
    delete name_box;
    // The page owns these through plain pointers, so a new button or picture member has to be
    // added here as well. The portrait may be null, which delete accepts.
    for (CVisual* v : std::initializer_list<CVisual*>{
             mission_button, prioritized_button, offensive_button, unload_button, reorganise_button, return_button,
             portrait, load_para_button, drop_para_button, load_ship_button, reinforce_button, upgrade_button,
             background_, extra_background_, locked_icon_, hq_icon_, supply_icon_, digin_icon_, troops_icon_,
             planes_icon_, oil_icon_, attrition_icon_, flag_, prioritized_icon_, upgrade_icon_, reinforce_icon_,
             disorganised_icon_})
        delete v;
}

void CUnitInfoWindow::DeleteRows(CListBox* list)
{
    if (!list)
        return;
    // The list lets go of its active and selected rows before they are deleted, so that it does
    // not keep pointers to freed rows.
    list->ReleaseActiveRow();
    list->ForgetSelection();
    for (auto* n = list->head; n; n = n->next)
        delete n->value;
    list->RemoveAll();
}

// Sets each pointer back to null, because an open menu is recognised throughout the page by its
// pointer alone.
void CUnitInfoWindow::DeleteMenus()
{
    for (CPopupMenu** m : {&air_menu, &navy_menu, &army_menu}) {
        delete *m;
        *m = nullptr;
    }
}

// Looks the unit up at each call, so a unit that has been removed gives null. A unit marked as
// deleting is still returned, which is why HandleEvent, Draw and Refill test that flag themselves.
CUnit* CUnitInfoWindow::GetUnit() const
{
    return unit_id.IsNull() ? nullptr : dynamic_cast<CUnit*>(FindDynamicObject(unit_id));
}

// The current combat is held apart from the list and counts as one more: two listed combats and a
// current one give 3. HandleEvent compares this with the number of rows.
int32_t CUnitInfoWindow::BattleCount(const CUnit& unit) const
{
    return unit.combats.GetCount() + (unit.currentCombat ? 1 : 0);
}

void CUnitInfoWindow::RebuildPortrait(CUnit* unit)
{
    // The leader is remembered so that HandleEvent can notice a change by comparing pointers. A
    // null unit or a unit without a leader stores null.
    leader_ = unit ? unit->GetLeader() : nullptr;
    CreatePersonPortrait(portrait, leader_);
}

// The old rows go even when the unit is gone, so the list ends up empty and does not keep plates
// of a former unit.
void CUnitInfoWindow::RebuildUnitPlates()
{
    DeleteRows(plates);
    CUnit* unit = GetUnit();
    if (!unit)
        return;
    for (CDivision* d : OrderDivisionsForPlates(*unit))
        plates->AddTail(new CUnitPlate(d));
    plates->ScrollToTop();
}

void CUnitInfoWindow::RebuildBattlePlates()
{
    DeleteRows(battles);
    CUnit* unit = GetUnit();
    if (!unit)
        return;
    // The listed combats come first and the current one last, each only if IsBattleShown accepts
    // it.
    for (auto* n = unit->combats.head; n; n = n->next)
        if (IsBattleShown(n->value))
            battles->AddTail(new CBattlePlate(n->value));
    if (IsBattleShown(unit->currentCombat))
        battles->AddTail(new CBattlePlate(unit->currentCombat));
    // The unit's own battles open the battle sub-page, the unit kept selected.
    for (auto* n = battles->head; n; n = n->next)
        static_cast<CBattlePlate*>(n->value)->opens_page = 2;
    battles->ScrollToTop();
}

void CUnitInfoWindow::Activate()
{
    // The lines below read the head of the selection, so an empty one has to leave before them.
    if (owner->selection.IsEmpty()) {
        owner->ShowSidebarWindow(0);
        return;
    }
    ClearSelectedProvince();
    CUnit* unit = owner->selection.head->value;
    unit_id = unit ? unit->GetId() : CObjectId();
    RebuildUnitPlates();
    RebuildBattlePlates();
    RebuildPortrait(unit);
    if (unit) {
        // Picks the other country involved: for a unit of our own the one that controls it, for a
        // foreign unit the one that owns it. Draw shows the flag only when owner and controller
        // differ.
        CCountry* shown = unit->GetOwner() == owner ? unit->GetController() : unit->GetOwner();
        if (shown && flag_->SetImageByName(GetCountryFlagFile(shown->GetIndex()))) {
            // Set only after the image has loaded, since the frame count applies to that picture.
            // At 25 frames of 10 ticks a full round takes 250 ticks.
            flag_->SetFrameCount(25);
            flag_->tick_counter = 0;
            flag_->ticks_per_frame = 10;
        }
    }
    // Drops the focus and the text left from the unit shown before, so that Refill compares the
    // new unit's own name.
    name_box->focused = 0;
    name_box->Clear();
    name_box->SetText(unit ? unit->GetName() : "");
    // The starting place of a menu is the spot where Draw puts the mission button; OpenOrderMenu
    // replaces it with one near the mouse.
    menu_x = 72;
    menu_y = 168;
    delete province_row;
    province_row = unit ? CProvinceGroupRow::MakeFull(int32_t(unit->province)) : nullptr;
    DeleteMenus();
}

// The name typed into the box is sent here and not at each key. Nothing is sent when it equals the
// present name, when the unit is being deleted or when it has no owner.
void CUnitInfoWindow::Refill()
{
    CUnit* unit = GetUnit();
    if (unit && !unit->deleting && std::strcmp(name_box->GetText(), unit->GetName()) != 0 && unit->GetOwner())
        owner->SendRenameObject(unit, name_box->GetText());
    DeleteMenus();
}

// Locked while the name box has the focus, that is, while a name is being typed.
bool CUnitInfoWindow::IsNavigationLocked() { return name_box && name_box->focused != 0; }

void CUnitInfoWindow::Step(bool forward)
{
    CUnit* unit = GetUnit();
    if (!unit)
        return;
    // The walk goes over the owner's own units, so for a unit that is not among them nothing
    // happens and the selection stays as it is.
    auto* at = owner->units.head;
    while (at && at->value != unit)
        at = at->next;
    if (!at)
        return;
    // Wraps round at both ends: with units A, B, C, forward from C gives A and backward from A
    // gives C. A lone unit leads back to itself.
    auto* next = forward ? (at->next ? at->next : owner->units.head) : (at->prev ? at->prev : owner->units.tail);
    if (!next || !next->value)
        return;
    // The selection is replaced before the page is shown, because Activate takes its unit from the
    // head of the selection.
    owner->DeselectAll();
    owner->SelectUnit(next->value);
    owner->ShowSidebarWindow(5);
}

// The first open menu decides, and its answer is returned even when it is false. With no menu open
// no point counts.
bool CUnitInfoWindow::IsPointOnPopupMenu(int32_t px, int32_t py)
{
    for (CPopupMenu* m : {air_menu, navy_menu, army_menu})
        if (m)
            return m->HitTest(px, py);
    return false;
}

bool CUnitInfoWindow::TakesClickAt(int32_t px, int32_t py) { return IsPointOnPopupMenu(px, py); }

void CUnitInfoWindow::OpenOrderMenu(int32_t province)
{
    CUnit* unit = GetUnit();
    if (!unit)
        return;
    // The menu opens 100 to the left of the mouse and level with it: a mouse at 300, 200 gives
    // 200, 200. HandleEvent and Draw apply the stored place each time.
    const CPoint mouse = ui::MouseNow();
    menu_x = mouse.x - 100;
    menu_y = mouse.y;
    // An open menu of the same kind is deleted before its pointer is overwritten, or it would be
    // lost.
    if (unit->IsAirUnit()) {
        delete air_menu;
        air_menu = new CAirUnitPopupMenu(unit, 1, province);
    } else if (unit->IsNavalUnit()) {
        delete navy_menu;
        navy_menu = new CNavalUnitPopupMenu(unit, 1, province);
    } else {
        delete army_menu;
        army_menu = new CLandUnitPopupMenu(unit, 1, province);
    }
}

int32_t CUnitInfoWindow::HandleEvent(CKVEvent* event)
{
    if (owner->selection.IsEmpty()) {
        owner->ShowSelectionPage();
        return 0;
    }
    CUnit* unit = GetUnit();
    // A leader assigned or removed while the page is open shows up here, and the portrait is
    // rebuilt before it is offered the event.
    if (unit && unit->GetLeader() != leader_)
        RebuildPortrait(unit);
    if (unit && unit->GetOwner()) {
        // The whole selection is judged, not just the shown unit, because the offensive is also
        // sent for all of it. The button itself gets the event near the end of this method, with
        // the state set here.
        if (unit->GetOwner()->CanStartOffensive(&owner->selection))
            offensive_button->Enable();
        else
            offensive_button->Disable();
    }
    // One row whose division is gone or stands in another unit is enough to rebuild them all. The
    // break is needed, as the rebuild deletes the nodes this loop walks over.
    for (auto* n = plates->head; n; n = n->next) {
        auto* plate = dynamic_cast<CUnitPlate*>(n->value);
        CDivision* d = plate ? plate->GetDivision() : nullptr;
        if (!d || d->unit != unit) {
            RebuildUnitPlates();
            break;
        }
    }
    // Map orders come before the controls: an event that was used on the map reaches none of them.
    int32_t r = owner->IssueMapOrder(event);
    if (r != 0)
        return r;
    for (CPopupMenu** m : {&air_menu, &navy_menu, &army_menu}) {
        if (!*m)
            continue;
        (*m)->SetPosition(menu_x, menu_y);
        // An open menu gets the event before the page's controls. Answer 1 closes it and is passed
        // on as 3; any other answer except 0 leaves it open and ends the handling.
        r = (*m)->HandleEvent(event);
        if (r == 1) {
            delete *m;
            *m = nullptr;
            return 3;
        }
        if (r != 0)
            return r;
    }
    // With Ctrl held the name box is left out, so the event goes on to the controls after it.
    if (!CtrlDown) {
        r = name_box->HandleEvent(event);
        if (r != 0)
            return r;
    }
    // From here on r steers the rest: a control is offered the event only while r is 0, but the
    // refreshing of looks and rows further down still runs.
    r = plates->HandleEvent(event);
    if (unit && !unit->deleting) {
        // 10. The portrait opens the leader page.
        if (portrait) {
            // Enabled on each event, while clicks are taken only when the unit's list of combats
            // is empty.
            portrait->Enable();
            if (r == 0 && unit->combats.IsEmpty()) {
                r = portrait->HandleEvent(event);
                if (portrait->clicked) {
                    owner->ShowSidebarWindow(8);
                    return r;
                }
            }
        }
        // 11. Dropping paratroopers.
        CAirUnit* air = unit->AsAirUnit();
        if (air && PageCarriesTroops(*unit) && r == 0) {
            drop_para_button->Enable();
            CProvince* at = unit->GetProvince();
            // In the province where it is based the air unit may set its troops down at any time.
            // Elsewhere it needs ready transports and a province that is not sea.
            if (unit->province != unit->base && (PageIsSeaProvince(at) || !air->AreTransportsReady()))
                drop_para_button->Disable();
            r = drop_para_button->HandleEvent(event);
            if (drop_para_button->clicked) {
                owner->SendUnloadParatrooper(unit);
                return r;
            }
        }
        // 12. The three toggles: always clickable, the look shows the flag.
        struct Toggle {
            // Ties a button to the flag it shows and the command it sends, as pointers to members,
            // so that one loop can serve all three.
            CButton* button;
            uint8_t CUnit::*flag;
            void (CCountryCommands::*send)(CUnit*);
        };
        const Toggle toggles[] = {{prioritized_button, &CUnit::prioritized, &CCountryCommands::SendPrioUnit},
                                  {reinforce_button, &CUnit::can_reinforce, &CCountryCommands::SendCanReinforceUnit},
                                  {upgrade_button, &CUnit::can_upgrade, &CCountryCommands::SendCanUpgradeUnit}};
        for (const Toggle& t : toggles) {
            if (r == 0) {
                // A disabled button would ignore the event, and a flag that is off could then
                // never be switched on again. The look that matches the flag is restored after the
                // handling.
                t.button->Enable();
                r = t.button->HandleEvent(event);
                if (t.button->clicked) {
                    (owner->*t.send)(unit);
                    return r;
                }
            }
            if (unit->*t.flag)
                t.button->Enable();
            else
                t.button->Disable();
        }
        CNavalUnit* fleet = unit->AsNavalUnit();
        if (fleet && fleet->HasLandUnitsAboard()) {
            // 13. Unloading.
            unload_button->Enable();
            CProvince* at = unit->GetProvince();
            // Unloading is barred only on open sea: a province larger than kLakeArea with no land
            // beside it. In port, on a small water or off a coast the button stays enabled.
            if (at && PageIsSeaProvince(at) && at->area > kLakeArea && !PageBordersLand(*at))
                unload_button->Disable();
            if (r == 0) {
                r = unload_button->HandleEvent(event);
                if (unload_button->clicked) {
                    owner->DeselectAll();
                    // The cargo is copied first, so that the loop does not depend on the fleet's
                    // list staying unchanged while units are being selected.
                    std::vector<CUnit*> cargo;
                    for (auto* n = fleet->carriedLand.head; n; n = n->next)
                        cargo.push_back(n->value);
                    // The troops stand on the fleet's counter, a little right of it and above.
                    const CSprite* fleetPicture = fleet->mapSprite ? fleet->mapSprite->sprite : nullptr;
                    for (CUnit* carried : cargo)
                        if (carried && carried->IsLandUnit()) {
                            // A fleet picture at 500, 300 puts the troops at 516, 294. Both
                            // pictures must exist; without them the unit is selected all the same.
                            if (fleetPicture && carried->mapSprite)
                                carried->mapSprite->SetPosition(fleetPicture->map_x + 16, fleetPicture->map_y - 6);
                            owner->SelectUnit(carried);
                        }
                    if (at && !PageIsSeaProvince(at)) {
                        // The block is zeroed and starts with the event type in its first two
                        // bytes; the province fills bytes 14 to 17 and a zero flag byte 18, all
                        // within the 20.
                        auto* block = new uint8_t[20]();
                        WriteLE16(block, _CKVEVT_SET_IN_PROVINCE_);
                        if (CKVEvent* put = CreateEventOfClass(_CKVEVT_SET_IN_PROVINCE_, block, 20)) {
                            // The event takes over the block from here. Only when no event could
                            // be made does the block have to be freed by hand, as in the branch
                            // below.
                            put->ownsData = 1;
                            put->SetReceiver(unit->GetId());
                            put->SetU32(14, unit->province);
                            put->SetU8(18, 0);
                            SendEventNow(put);
                        } else {
                            delete[] block;
                        }
                    }
                    owner->ShowSelectionPage();
                    return r;
                }
            }
        } else if (unit->GetOwner() == unit->GetController()) {
            // 14. Reorganising: a new empty unit of the kind, then page 7 with both.
            reorganise_button->Enable();
            // Splitting needs at least two divisions, and a unit that stands in a province, is
            // ready to attack, does not retreat and is in no battle.
            if (unit->divisions.GetCount() < 2 || unit->province == 0 || !unit->IsReadyToAttack() || unit->retreating ||
                !unit->combats.IsEmpty() || unit->currentCombat)
                reorganise_button->Disable();
            if (r == 0) {
                r = reorganise_button->HandleEvent(event);
                if (reorganise_button->clicked) {
                    // With more than one unit selected there is already a partner to exchange
                    // with, so no new unit is created.
                    if (owner->selection.GetCount() > 1) {
                        owner->ShowSidebarWindow(7);
                        return r;
                    }
                    CCountry* unitOwner = unit->GetOwner();
                    // The id is drawn before the command is sent and travels with it, so that the
                    // new unit can be looked up by it afterwards.
                    const CObjectId created = NewDynamicId();
                    if (unit->IsNavalUnit())
                        unitOwner->SendCreateFleet(created, unit->province, CObjectId(), "");
                    else if (unit->IsAirUnit())
                        unitOwner->SendCreateAir(created, unit->province, CObjectId(), "");
                    else
                        unitOwner->SendCreateArmy(created, unit->province, CObjectId(), "");
                    // On the host the create ran inside the send; a client waits for the host.
                    auto* fresh = dynamic_cast<CUnit*>(FindDynamicObject(created));
                    // Looked up again, since the command may have run in between. If either unit
                    // is missing, the selection and the page stay as they are.
                    CUnit* shown = GetUnit();
                    if (fresh && shown) {
                        // The order of selection matters: page 7 takes the first unit for its
                        // upper list, so the present unit stands above and the new empty one
                        // below.
                        owner->DeselectAll();
                        owner->SelectUnit(shown);
                        owner->SelectUnit(fresh);
                        owner->ShowSidebarWindow(7);
                    }
                    return r;
                }
            }
        } else if (r == 0) {
            // 15. Handing a unit back to its owner.
            r = return_button->HandleEvent(event);
            if (return_button->clicked) {
                owner->SendSetUnitControl(unit);
                return r;
            }
        }
        // 16. Battles.
        if (BattleCount(*unit) != int32_t(battles->GetCount()))
            RebuildBattlePlates();
        bool skipToLoadShip = false;
        if (!battles->IsEmpty() && r == 0) {
            // Answer 1 leads to fresh battle rows and passes over the mission and paratrooper
            // steps. As r stays 1, the later buttons do not get the event either.
            r = battles->HandleEvent(event);
            if (r == 1) {
                RebuildBattlePlates();
                skipToLoadShip = true;
            }
        }
        // Fetched again because the handlers above may have led to the unit's removal; the steps
        // below must not use the old pointer.
        unit = GetUnit();
        if (!unit)
            return r;
        if (!skipToLoadShip) {
            // 17. The mission menu.
            if (r == 0) {
                mission_button->Enable();
                // No mission can be given while the unit is not ready to attack, has a locked
                // division, stands in no province or is fighting.
                if (!unit->IsReadyToAttack() || unit->HasLockedDivision() || unit->province == 0 ||
                    !unit->combats.IsEmpty() || unit->currentCombat)
                    mission_button->Disable();
                r = mission_button->HandleEvent(event);
                if (mission_button->clicked) {
                    OpenOrderMenu(0);
                    return r;
                }
            }
            // 18. Loading paratroopers.
            if (r == 0 && PageAllParatroopers(*unit)) {
                load_para_button->Enable();
                CProvince* at = unit->GetProvince();
                // These conditions are what the button's tooltip explains, so a change here needs
                // a matching text in GetTooltipText1.
                if (!at || !at->units.HasAirTransportFor(unit) || unit->IsMoving() || !unit->combats.IsEmpty() ||
                    unit->HasLockedDivision() || !unit->IsInSupply())
                    load_para_button->Disable();
                r = load_para_button->HandleEvent(event);
                if (load_para_button->clicked) {
                    // The carrier may be null. The selection is then left empty, and otherwise it
                    // passes from the troops to the unit that carries them.
                    CUnit* carrier = owner->SendLoadParatrooper(unit);
                    owner->DeselectAll();
                    if (carrier)
                        owner->SelectUnit(carrier);
                    owner->ShowSelectionPage();
                    return r;
                }
            }
        }
        // 19. Loading on ship, then the offensive.
        CProvince* at = unit->GetProvince();
        if (r == 0 && unit->IsLandUnit() && at && at->GetNavalBase()) {
            load_ship_button->Enable();
            // Unlike the loading of paratroopers this does not ask for supply. The naval base was
            // already required above, for without it the button is not shown.
            if (!at->units.HasFleetToCarry(unit) || unit->IsMoving() || !unit->combats.IsEmpty() ||
                unit->HasLockedDivision())
                load_ship_button->Disable();
            r = load_ship_button->HandleEvent(event);
            if (load_ship_button->clicked) {
                CUnit* fleetChosen = owner->SendLoadOnShip(unit);
                owner->DeselectAll();
                if (fleetChosen)
                    owner->SelectUnit(fleetChosen);
                owner->ShowSelectionPage();
                return r;
            }
        }
        if (r == 0 && unit->IsLandUnit()) {
            // The button still has the state set at the start of this method from the whole
            // selection.
            r = offensive_button->HandleEvent(event);
            if (offensive_button->clicked && unit->GetOwner()) {
                unit->GetOwner()->SendStartOffensive(&owner->selection);
                return r;
            }
        }
        // 20. The province row follows the unit.
        if (!province_row || province_row->province != int32_t(unit->province)) {
            delete province_row;
            province_row = CProvinceGroupRow::MakeFull(int32_t(unit->province));
        }
        // The row was just made for the unit's present province, and it can be null, hence the
        // test. Province 0 gets no events, just as Draw shows no row for it.
        if (r == 0 && unit->province != 0 && province_row)
            r = province_row->HandleEvent(event);
    }
    // The base window comes last, so the page's own controls have the first claim on an event.
    if (r == 0)
        r = CSidebarWindow::HandleEvent(event);
    return r;
}

// Lays out a row from the left: a shown picture is drawn at x and moves x on by its width, while a
// hidden one takes no room. If the first is hidden, the second stands at the starting x.
void CUnitInfoWindow::Place(CVisual* v, int32_t& x, int32_t y, bool shown)
{
    if (!shown) {
        PageOff(v);
        return;
    }
    v->SetPosition(x, y);
    v->Draw(0);
    x += v->GetWidth();
}

int32_t CUnitInfoWindow::Draw(int32_t argument)
{
    CSidebarWindow::Draw(argument);
    CUnit* unit = GetUnit();
    // A unit that is gone or being deleted leaves just the base window drawn, and the controls
    // keep the places they had before.
    if (!unit || unit->deleting)
        return 0;
    CImage* back = CScreen::backBuffer;
    CBitmapFont* regular = CFontRegistry::GetFont("eurostilecond14.bmp");
    CBitmapFont* bold = CFontRegistry::GetFont("eurostilecond14bold.bmp");
    const uint16_t black = RgbToPixel16(0, 0, 0);
    const plat::Rect clip{0, 0, 232, 1000};
    char text[512];
    background_->SetPosition(16, 112);
    background_->Draw(argument);
    if (portrait) {
        portrait->SetPosition(24, 128);
        portrait->Draw(argument);
    }
    name_box->SetPosition(72, 128);
    name_box->Draw(argument);
    CLeader* leader = unit->GetLeader();
    const int32_t divisions = unit->divisions.GetCount();
    if (regular) {
        std::snprintf(text, sizeof text, "%s %s", leader ? leader->GetRankName() : "", leader ? leader->name.c_str() : "");
        regular->DrawText(text, 72, 142, back, black, &clip);
        char count[128];
        FormatText(count, sizeof count,
                   TextDB.GetText(unit->IsLandUnit() ? "MUW_DIV" : unit->IsNavalUnit() ? "NUW_DIV" : "AUW_DIV"), divisions);
        // The mark is put in front only above the limit: with a limit of 12, 13 divisions get it
        // and 12 do not. Without a leader there is no limit to exceed.
        const bool overLimit = leader && divisions > leader->GetCommandLimit();
        std::snprintf(text, sizeof text, "%s%s\xa7\xa7 (%.f/%.f)", overLimit ? "\xa7R" : "", count,
                      double(unit->GetTotalStrength()), double(unit->GetAverageOrganisation()));
        regular->DrawText(text, 72, 154, back, black);
    }
    // Both rectangles start out empty and outside the page, so a rectangle left from a fleet
    // cannot answer for a unit that is none.
    PageSetRect(transport_rect_, -100, -100, -100, -100);
    PageSetRect(composition_rect_, -100, -100, -100, -100);
    CNavalUnit* fleet = unit->AsNavalUnit();
    if (fleet && regular) {
        PageSetRect(transport_rect_, 24, 182, 72, 194);
        FormatText(text, sizeof text, TextDB.GetText("NIWNTP"), fleet->CountTransportedDivisions(), fleet->CountTransports());
        regular->DrawText(text, 24, 182, back, black);
        // Counts role 0 on the left and role 2 on the right; base type 30 and the other roles
        // appear in neither. Ships with roles 0, 0, 2, 1 give 2/1.
        int32_t capital = 0, screens = 0;
        for (auto* n = unit->divisions.head; n; n = n->next) {
            if (n->value->base_type == 30)
                continue;
            const int32_t role = n->value->GetNavalRole();
            capital += role == 0 ? 1 : 0;
            screens += role == 2 ? 1 : 0;
        }
        PageSetRect(composition_rect_, 24, 194, 72, 206);
        std::snprintf(text, sizeof text, "%d/%d", capital, screens);
        regular->DrawText(text, 24, 194, back, black);
    }
    if (regular) {
        // While the unit moves, its speed is taken for the province it enters next, otherwise for
        // the one it stands in.
        CProvince* speedAt = unit->IsMoving() ? GetProvince(unit->GetNextProvince()) : unit->GetProvince();
        std::snprintf(text, sizeof text, fleet ? "%.1f kn" : "%.1f kmh", double(unit->GetSpeed(speedAt)));
        // A land unit has no transport and composition lines, so its speed moves up to the place
        // of the first; a fleet shows it below the two, at 206.
        regular->DrawText(text, 24, unit->IsLandUnit() ? 182 : 206, back, black);
    }
    mission_button->SetPosition(72, 168);
    mission_button->Draw(argument);
    if (bold)
        if (const char* status = GetMissionStatusText(unit->mission, *unit))
            bold->DrawText(status, 74, 172, back, black, &clip);
    // The arrival is left out during a battle, whose rows begin at 208 and would cover it, and as
    // long as no date is set for the next step.
    if (regular && unit->IsMoving() && battles->IsEmpty() && !unit->currentCombat && unit->nextStepDate.year > 0) {
        CGameDate arrival;
        unit->GetArrivalDate(arrival);
        char date[64];
        FormatGameDateAlt(date, arrival);
        FormatText(text, sizeof text, TextDB.GetText("UIW_ETA"), date);
        regular->DrawTextRight(text, 232, 204, back, black);
    }
    // The icon row.
    int32_t ix = 72;
    // All the icons share ix, so the order of these calls is their order on screen and gaps close
    // by themselves.
    Place(hq_icon_, ix, 192, unit->HasHQDivision());
    supply_icon_->SetFrame(unit->IsInSupply() ? 0 : 1);
    Place(supply_icon_, ix, 192, true);
    CLandUnit* land = unit->AsLandUnit();
    Place(digin_icon_, ix, 192, land && land->dig_in > 0.0f);
    Place(disorganised_icon_, ix, 192, !unit->IsReadyToAttack());
    Place(locked_icon_, ix, 192, unit->HasLockedDivision());
    oil_icon_->SetFrame(1);
    Place(oil_icon_, ix, 192, unit->HasDivisionWithoutOil());
    Place(troops_icon_, ix, 192, (fleet && fleet->HasLandUnitsAboard()) || (unit->IsAirUnit() && PageCarriesTroops(*unit)));
    Place(planes_icon_, ix, 192, fleet && fleet->HasAirUnitsAboard());
    Place(attrition_icon_, ix, 192, unit->GetAttrition() > 0.0f);
    Place(prioritized_icon_, ix, 192, unit->prioritized != 0);
    // Here the icon stands for something switched off: it appears when reinforcement or upgrading
    // is not allowed, whereas the priority icon appears when its flag is set.
    Place(reinforce_icon_, ix, 192, unit->can_reinforce == 0);
    Place(upgrade_icon_, ix, 192, unit->can_upgrade == 0);
    if (regular) {
        SupplyLine(*unit, text, sizeof text);
        regular->DrawTextRight(text, 238, 216, back, black);
    }
    // The lists: two or more battles push the plates down.
    int32_t offset = 0;
    // Reset at each draw, because the case with several battles below makes the list shorter.
    plates->height = 282;
    if (!battles->IsEmpty()) {
        if (battles->GetCount() > 1) {
            // What the list loses in height it gains in offset, so its lower edge stays put: 280 +
            // 282 and 328 + 234 both give 562.
            plates->height = 234;
            offset = 48;
            extra_background_->SetPosition(16, 280);
            extra_background_->Draw(argument);
        }
        // Battles and the province row use the same area, so only one of them is drawn.
        // ProvinceRowAt repeats this condition for the tooltips.
        battles->SetPosition(16, 208);
        battles->Draw(argument);
    } else if (province_row && unit->province != 0) {
        province_row->SetPosition(24, 232);
        province_row->Draw(argument);
    }
    PageSetRect(supply_rect_, 24, 258, 240, 274 + offset);
    if (regular) {
        FormatText(text, sizeof text, TextDB.GetText("ESE_TXT"), double(unit->GetFirstDivisionValue()) * 100.0);
        regular->DrawText(text, 24, 260 + offset, back, black);
    }
    plate_list_y = 280 + offset;
    plates->SetPosition(16, plate_list_y);
    plates->Draw(argument);
    // The button row, right to left from x 208.
    int32_t bx = 208;
    // Each button drawn moves bx 32 to the left: a land unit under its owner's control has
    // reorganise at 208 and offensive at 176, and in a province with a naval base the ship button
    // at 144.
    const bool fleetLoaded = fleet && fleet->HasLandUnitsAboard();
    const bool airCarrying = unit->IsAirUnit() && PageCarriesTroops(*unit);
    bool reorgHidden = fleetLoaded || airCarrying;
    if (fleetLoaded) {
        unload_button->SetPosition(bx, 592);
        unload_button->Draw(argument);
        bx = 176;
    } else {
        PageOff(unload_button);
    }
    PageOff(return_button);
    if (unit->GetOwner() == unit->GetController()) {
        if (!reorgHidden) {
            reorganise_button->SetPosition(bx, 592);
            reorganise_button->Draw(argument);
            bx -= 32;
        } else {
            PageOff(reorganise_button);
        }
    } else {
        PageOff(reorganise_button);
        // Takes the slot of the reorganise button for a unit controlled by another country than
        // its owner, with the flag below it.
        return_button->SetPosition(bx, 592);
        return_button->Draw(argument);
        flag_->SetPosition(bx, 628);
        flag_->Draw(argument);
        bx -= 32;
    }
    if (unit->IsLandUnit()) {
        offensive_button->SetPosition(bx, 592);
        offensive_button->Draw(argument);
        bx -= 32;
    } else {
        PageOff(offensive_button);
    }
    CProvince* at = unit->GetProvince();
    if (unit->IsLandUnit() && at && at->GetNavalBase()) {
        load_ship_button->SetPosition(bx, 592);
        load_ship_button->Draw(argument);
        bx -= 32;
    } else {
        PageOff(load_ship_button);
    }
    // Both are hidden first and at most one is brought back: the first is for a unit made up of
    // paratroopers, the second for an air unit with troops aboard.
    PageOff(load_para_button);
    PageOff(drop_para_button);
    if (PageAllParatroopers(*unit)) {
        load_para_button->SetPosition(bx, 592);
        load_para_button->Draw(argument);
    } else if (airCarrying) {
        drop_para_button->SetPosition(bx, 592);
        drop_para_button->Draw(argument);
    }
    int32_t lx = 16;
    // Priority is offered only if the unit may reinforce or upgrade. The other two buttons then
    // stand at 48 and 80, and without it they close up to 16 and 48.
    if (unit->can_reinforce || unit->can_upgrade) {
        prioritized_button->SetPosition(16, 592);
        prioritized_button->Draw(argument);
        lx = 48;
    } else {
        PageOff(prioritized_button);
    }
    reinforce_button->SetPosition(lx, 592);
    reinforce_button->Draw(argument);
    upgrade_button->SetPosition(lx + 32, 592);
    upgrade_button->Draw(argument);
    // Drawn last so that an open menu lies on top of the page.
    for (CPopupMenu* m : {air_menu, army_menu, navy_menu})
        if (m) {
            m->SetPosition(menu_x, menu_y);
            m->Draw(argument);
        }
    return 0;
}

void CUnitInfoWindow::SupplyLine(CUnit& unit, char* out, size_t size)
{
    // Written first as the default: the branches below replace it only when they find a source of
    // supply or a base.
    std::snprintf(out, size, "%s", TextDB.GetText("SUPPLY_OUT"));
    if (unit.IsLandUnit()) {
        const CProvince* at = unit.province > 0 ? unit.GetProvince() : nullptr;
        // An entry of 0 or less means that none was found, so the default text stays.
        const int32_t entry = at ? at->GetSupplyEntryProvince(unit.GetOwner()) : -1;
        if (entry > 0 && IsValidProvinceId(entry))
            FormatText(out, size, TextDB.GetText("SUPPLIED_FROM"), GetProvince(uint32_t(entry))->GetName());
        return;
    }
    CProvince* base = unit.base ? GetProvince(unit.base) : nullptr;
    char where[128];
    char range[64];
    // An air unit gets its line even without a base, then with an empty name. A fleet needs a base
    // province that has a naval base, or the default text stays.
    if (CAirUnit* air = unit.AsAirUnit()) {
        FormatText(where, sizeof where, TextDB.GetText("UNITBASED"), base ? base->GetName() : "");
        FormatText(range, sizeof range, TextDB.GetText("UNITRANGE"), double(air->GetRange()) * 100.0);
    } else if (CNavalUnit* fleet = unit.AsNavalUnit(); fleet && base && base->GetNavalBase()) {
        FormatText(where, sizeof where, TextDB.GetText("BASED_IN"), base->GetName());
        FormatText(range, sizeof range, TextDB.GetText("UNITRANGE"), double(fleet->GetRange(1)) * 100.0);
    } else {
        return;
    }
    std::snprintf(out, size, "%s %s", where, range);
}

// Explains the offensive button: the costs if the selection can start an offensive, else a reason
// why not. The returned text is either from the text database or in PageDetailText.
const char* CUnitInfoWindow::OffensiveAnalysis()
{
    CCountry* country = owner;
    CUnitList& selected = owner->selection;
    const float supplyCost = country->GetOffensiveSuppliesNeed(&selected);
    const float fuelCost = country->GetOffensiveOilNeed(&selected);
    if (country->CanStartOffensive(&selected)) {
        FormatText(PageDetailText, sizeof PageDetailText, TextDB.GetText("UIW_OFFENSIVE_DELAYED_NEW"),
                   double(GameConstants.combat.value[161]) * 100.0,
                   GameConstants.combat.integer[162], double(supplyCost), double(fuelCost));
        return PageDetailText;
    }
    // Emptied so that the test after the loop can tell whether a reason was written.
    PageDetailText[0] = 0;
    for (auto* n = selected.head; n; n = n->next) {
        CUnit* u = n->value;
        if (!u->IsLandUnit())
            return TextDB.GetText("UIW_OFFENSIVE_NOT_LAND");
        if (!u->IsInSupply())
            return TextDB.GetText("UIW_OFFENSIVE_OOS");
        if (u->retreating)
            return TextDB.GetText("UIW_OFFENSIVE_RETREAT");
        // Only noted, with the loop going on: a later unit that is no land unit, is out of supply
        // or retreats still gives its own reason instead.
        if (PageAnyOnOffensive(*u))
            std::snprintf(PageDetailText, sizeof PageDetailText, "%s", TextDB.GetText("UIW_OFFENSIVE_ALREADY"));
    }
    if (PageDetailText[0])
        return PageDetailText;
    const float supplies = country->GetStockpile(kResourceSupplies);
    const float oil = country->GetStockpile(kResourceOil);
    // Shows what is missing, not the whole need: a cost of 30 with 20 in stock gives 10. The fuel
    // line writes to the same buffer, so when both are short its text remains.
    if (supplies < supplyCost)
        FormatText(PageDetailText, sizeof PageDetailText, TextDB.GetText("UIW_OFFENSIVE_NO_SUPPLIES"), double(supplyCost - supplies));
    if (oil < fuelCost)
        FormatText(PageDetailText, sizeof PageDetailText, TextDB.GetText("UIW_OFFENSIVE_NO_FUEL"), double(fuelCost - oil));
    return PageDetailText;
}

bool CUnitInfoWindow::ProvinceRowAt(const CUnit& unit, int32_t px, int32_t py) const
{
    // Drawn only while the unit fights no battle.
    return province_row && unit.province != 0 && battles->IsEmpty() && province_row->ContainsPoint(px, py);
}

const char* CUnitInfoWindow::GetTooltipText1(int32_t px, int32_t py)
{
    CUnit* unit = GetUnit();
    if (!unit)
        return nullptr;
    // An open menu answers for the whole page, even with null, so nothing lying beneath it shows a
    // tip.
    for (CPopupMenu* m : {air_menu, army_menu, navy_menu})
        if (m)
            return m->GetTooltipText1(px, py);
    if (PageOver(offensive_button, px, py))
        return TextDB.GetText("UIW_OFFENSIVE");
    if (ProvinceRowAt(*unit, px, py))
        return province_row->GetTooltipText1(px, py);
    if (PageInRect(supply_rect_, px, py))
        return unit->GetSupplyEfficiencyText();
    CNavalUnit* fleet = unit->AsNavalUnit();
    if (fleet && PageInRect(composition_rect_, px, py)) {
        // The ratio is computed for a list, so the fleet is put into one of its own, which leaves
        // other selected fleets out of the figure. The list is emptied again before it goes out of
        // scope.
        CUnitList alone;
        alone.AddTail(fleet);
        FormatText(PageTipText, sizeof PageTipText, TextDB.GetText("FLEET_COMPOSITION_IRO"),
                   double(alone.GetScreeningRatio()) * 100.0);
        alone.RemoveAll();
        return PageTipText;
    }
    if (fleet && PageInRect(transport_rect_, px, py)) {
        FormatText(PageTipText, sizeof PageTipText, TextDB.GetText("TC_IRO_INFO"), fleet->CountTransportedDivisions(),
                   fleet->CountTransports());
        return PageTipText;
    }
    // The first obstacle found names the reason, so the order of the tests decides which text
    // appears when there are several.
    if (PageAllParatroopers(*unit) && PageOver(load_para_button, px, py)) {
        CProvince* at = unit->GetProvince();
        if (!at || !at->units.HasAirTransportFor(unit))
            return TextDB.GetText("PARANOTRANSPORT");
        if (unit->IsMoving())
            return TextDB.GetText("PARAMOVING");
        if (unit->HasLockedDivision())
            return TextDB.GetText("PARAULOCKED");
        if (!battles->IsEmpty())
            return TextDB.GetText("PARACOMBAT");
        if (!unit->IsInSupply())
            return TextDB.GetText("PARANOTSUPPLY");
        return TextDB.GetText("PARAOKLOAD");
    }
    CProvince* at = unit->GetProvince();
    if (unit->IsLandUnit() && at && at->GetNavalBase() && PageOver(load_ship_button, px, py)) {
        // Works like the paratrooper texts above: one reason at a time, and the positive text only
        // if none applies.
        if (!at->units.HasFleetToCarry(unit))
            return TextDB.GetText("SHIPNOTRANSPORT");
        if (unit->HasLockedDivision())
            return TextDB.GetText("PARAULOCKED");
        if (unit->IsMoving())
            return TextDB.GetText("SHIPLMOVING");
        if (!battles->IsEmpty())
            return TextDB.GetText("SHIPLCOMBAT");
        return TextDB.GetText("SHIPOKLOAD");
    }
    if (unit->HasLockedDivision() && PageOver(locked_icon_, px, py))
        return TextDB.GetText("UNITISLOCKED");
    if (PageOver(unload_button, px, py))
        return TextDB.GetText("SHIPUNLOADTROOPS");
    if (PageOver(reinforce_button, px, py))
        return TextDB.GetText("CAN_REINFORCE_UNIT");
    if (PageOver(upgrade_button, px, py))
        return TextDB.GetText("CAN_UPGRADE_UNIT");
    if (PageOver(prioritized_icon_, px, py))
        return TextDB.GetText("PRIOICON_IRO");
    if (PageOver(reinforce_icon_, px, py))
        return TextDB.GetText("REINFORCEICON_IRO");
    if (PageOver(upgrade_icon_, px, py))
        return TextDB.GetText("UPGRADEICON_IRO");
    if (PageOver(attrition_icon_, px, py)) {
        FormatText(PageTipText, sizeof PageTipText, TextDB.GetText("UIW_ATTRITION"), double(unit->GetAttrition()) * 7.0);
        return PageTipText;
    }
    if (unit->IsAirUnit() && PageCarriesTroops(*unit) && PageOver(drop_para_button, px, py))
        return TextDB.GetText("UIW_PARATROOP");
    if (PageOver(mission_button, px, py))
        return GetMissionPanelText(unit->mission, *unit);
    if (PageOver(oil_icon_, px, py))
        return TextDB.GetText("UIW_OIL_PROBLEM");
    if (PageOver(planes_icon_, px, py))
        return TextDB.GetText("UIW_PLANES_ABOARD");
    // One icon serves fleets and air units, so the kind of carrier picks the text.
    if (PageOver(troops_icon_, px, py)) {
        if (fleet && fleet->HasLandUnitsAboard())
            return TextDB.GetText("UIW_TROOPS_ABOARD");
        if (unit->IsAirUnit() && PageCarriesTroops(*unit))
            return TextDB.GetText("UIW_TROOPS_ABOARD_AIR");
    }
    if (PageOver(return_button, px, py))
        return TextDB.GetText(unit->GetController() == owner ? "UIW_RETURNFORCETOUS" : "UIW_RETURNFORCE");
    if (PageOver(prioritized_button, px, py))
        return TextDB.GetText("UIW_PRIORITIZED");
    // The state that HandleEvent last gave the button decides between the two texts.
    if (PageOver(reorganise_button, px, py))
        return TextDB.GetText(reorganise_button->disabled ? "UIW_REORG_DIS" : "UIW_REORG");
    CLandUnit* land = unit->AsLandUnit();
    if (land && PageOver(digin_icon_, px, py)) {
        FormatText(PageTipText, sizeof PageTipText, TextDB.GetText("UIW_DIGIN"), double(land->dig_in));
        return PageTipText;
    }
    if (PageOver(disorganised_icon_, px, py)) {
        CGameDate ready;
        unit->GetReadyDate(ready);
        char date[64];
        FormatGameDateAlt(date, ready);
        FormatText(PageTipText, sizeof PageTipText, TextDB.GetText("MAYNOTATTACK"), date);
        return PageTipText;
    }
    if (unit->HasHQDivision() && PageOver(hq_icon_, px, py))
        return TextDB.GetText("UIW_HQ");
    if (PageOver(supply_icon_, px, py))
        return TextDB.GetText(unit->IsInSupply() ? "UIW_SUPPLY" : "UIW_OUTOFSUPPLY");
    // The strength line has no control to hit, so its area is given relative to the window: y from
    // 42 to 60 and x beyond 160.
    if (py >= this->y + 42 && py <= this->y + 60 && px > this->x + 160)
        return TextDB.GetText("UIW_TSTRENGTH");
    if (PageOver(portrait, px, py) && unit->GetLeader())
        return unit->GetLeader()->GetTooltip().c_str();
    // The list's own area is tested first, so a row lying outside the visible part is not asked.
    if (plates->ContainsPoint(px, py))
        for (auto* n = plates->head; n; n = n->next)
            if (n->value->ContainsPoint(px, py))
                return n->value->GetTooltipText1(px, py);
    if (battles->ContainsPoint(px, py))
        for (auto* n = battles->head; n; n = n->next)
            if (n->value->ContainsPoint(px, py))
                return n->value->GetTooltipText1(px, py);
    return nullptr;
}

const char* CUnitInfoWindow::GetTooltipText2(int32_t px, int32_t py)
{
    CUnit* unit = GetUnit();
    if (!unit)
        return nullptr;
    for (CPopupMenu* m : {air_menu, army_menu, navy_menu})
        if (m)
            return m->GetTooltipText2(px, py);
    if (PageOver(portrait, px, py))
        return TextDB.GetText("UIW_LEADERBUTTON");
    if (ProvinceRowAt(*unit, px, py))
        return province_row->GetTooltipText2(px, py);
    CNavalUnit* fleet = unit->AsNavalUnit();
    if (fleet && PageInRect(composition_rect_, px, py))
        return TextDB.GetText("FLEET_COMPOSITION_DRO");
    // Ends the search with no second text, so that none of the tests below can answer for this
    // button.
    if (PageOver(return_button, px, py))
        return nullptr;
    if (PageOver(reorganise_button, px, py))
        return TextDB.GetText("UIW_REORG_DESC");
    // Cleared before the branches that describe cargo; PageDescribeUnits fills it anew for each.
    PageDetailText[0] = 0;
    if (fleet && PageOver(planes_icon_, px, py)) {
        PageDescribeUnits(&fleet->carriedAir);
        return PageDetailText;
    }
    if (PageOver(troops_icon_, px, py)) {
        // A land unit carries nothing, and the null passed for it produces an empty text.
        PageDescribeUnits(unit->IsLandUnit() ? nullptr : PageCarriedUnits(*unit));
        return PageDetailText;
    }
    // Either button shows what would be set down, listing each unit with its strength and
    // organisation.
    if (PageOver(drop_para_button, px, py) || PageOver(unload_button, px, py)) {
        PageDescribeUnits(PageCarriedUnits(*unit));
        return PageDetailText;
    }
    if (unit->IsInSupply() && PageOver(supply_icon_, px, py))
        return TextDB.GetText("UIW_SUPPLY_DESC");
    if (unit->HasHQDivision() && PageOver(hq_icon_, px, py))
        return TextDB.GetText(unit->IsHQUnit() ? "UIW_HQ_DESC" : "UIW_HQ_INACTIVE");
    if (py >= this->y + 42 && py <= this->y + 60 && px > this->x + 160)
        return TextDB.GetText("UIW_TSTRENGTH_DESC");
    if (PageOver(mission_button, px, py))
        return GetMissionDescription(unit->mission.GetKind(), unit->IsNavalUnit());
    if (PageOver(prioritized_button, px, py))
        return TextDB.GetText("UIW_PRIORITIZED_DELAYED");
    // The analysis is made anew at each request, so it follows the present selection and
    // stockpiles.
    if (PageOver(offensive_button, px, py))
        return OffensiveAnalysis();
    for (CListBox* list : {plates, battles})
        if (list->ContainsPoint(px, py))
            for (auto* n = list->head; n; n = n->next)
                if (n->value->ContainsPoint(px, py))
                    return n->value->GetTooltipText2(px, py);
    return nullptr;
}

namespace {
CSidebarWindow* PageMakeUnitInfoPage(CHumanCountry* owner) { return new CUnitInfoWindow(owner); }
CSidebarWindow* PageMakeLeaderPage(CHumanCountry* owner) { return new CLeaderWindow(owner); }
}  // namespace

// Page numbers 5 and 8 are the ones that Step and the portrait click pass to ShowSidebarWindow, so
// they have to change together.
void RegisterUnitPages()
{
    RegisterSidebarPageMaker(5, &PageMakeUnitInfoPage);
    RegisterSidebarPageMaker(8, &PageMakeLeaderPage);
}
