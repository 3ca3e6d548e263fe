/*
 * Draws one unit as a clickable row in a list: its plate, leader portrait, strength and
 * organisation bars, type icons, ownership flag, mission text and status icons. On construction
 * the unit's divisions are tallied into a composition, which picks the plate and icon files once;
 * drawing, events and tooltips then look the unit up again by its identifier and read its current
 * state. Tooltips test the places the last draw gave the icons, so a draw has to come first and
 * has to move undrawn icons away. A click on the mission plate opens a popup menu that the row
 * owns and that takes over its events and tooltips until it finishes.
 */
#include "windows/units/UnitRow.h"

#include <algorithm>
#include <cstdio>

#include "core/BinaryFile.h"
#include "core/Format.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryPictures.h"
#include "engine/InputEvent.h"
#include "engine/EventTypes.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Screen.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "ui/Button.h"
#include "ui/SidebarWindow.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/MissionTexts.h"
#include "units/Unit.h"
#include "windows/units/NavalAirMenus.h"
#include "windows/units/PopupMenu.h"

namespace {

// Base division types, as the unit files name them.
enum : int32_t {
    // The order is significant: UnitComposition::Of indexes its counts by the number of a
    // division's base_type, and the picture choosers read them back by these names. Infantry is 0,
    // HQ 10 and transport 30, so a value inserted in the middle shifts every count after it.
    kInfantry, kCavalry, kMotorized, kMechanized, kLightArmor, kArmor, kParatrooper, kMarine, kBergsjaeger,
    kGarrison, kHq, kMilitia, kMultiRole, kInterceptor, kStrategicBomber, kTacticalBomber, kNavalBomber, kCas,
    kTransportPlane, kFlyingBomb, kFlyingRocket, kBattleship, kLightCruiser, kHeavyCruiser, kBattlecruiser,
    kDestroyer, kCarrier, kEscortCarrier, kSubmarine, kNuclearSubmarine, kTransport
};

constexpr const char* kFolder = "gfx\\interface\\";
// Far enough out that an icon parked here is not under the mouse.
constexpr int32_t kOffScreen = -1000;
// Shared by every row: the caller copies a tooltip before the next query.
char TooltipBuffer[1024];

std::string Path(const std::string& file) { return kFolder + file; }

// Picks by counts compared with the total n: a sum equal to n means the unit holds nothing else, a
// sum of at least 1 means some are present. HQ divisions are added to most of the "nothing else"
// sums, so a headquarters does not turn a uniform unit into a mixed one.
void LandPictures(const UnitComposition& c, UnitRowPictures& p)
{
    const auto& k = c.count;
    const int32_t n = c.divisions;
    const int32_t armour = k[kArmor] + k[kLightArmor];
    // One garrison division decides the plate, whatever else is in the unit, so this test has to
    // stay first.
    if (k[kGarrison] >= 1)
        p.plate = "plate_unit_land_gar.bmp";
    else if (armour + k[kHq] + k[kMechanized] + k[kMotorized] + k[kCavalry] == n)
        p.plate = armour + k[kHq] + k[kMechanized] == n       ? "plate_unit_land_mobile_hard.bmp"
                  : k[kHq] + k[kMotorized] + k[kCavalry] == n ? "plate_unit_land_mobile_soft.bmp"
                                                              : "plate_unit_land_mobile_mixed.bmp";
    else if (armour + k[kMechanized] + k[kMotorized] + k[kCavalry] >= 1)
        p.plate = "plate_unit_land_mixed.bmp";
    else if (k[kParatrooper] + k[kMarine] + k[kBergsjaeger] + k[kHq] == n)
        p.plate = k[kBergsjaeger] + k[kHq] == n  ? "plate_unit_land_mtn.bmp"
                  : k[kMarine] + k[kHq] == n     ? "plate_unit_land_mar.bmp"
                  : k[kParatrooper] + k[kHq] == n ? "plate_unit_land_para.bmp"
                                                  : "plate_unit_land_commando.bmp";
    else if (k[kParatrooper] + k[kMarine] + k[kBergsjaeger] >= 1)
        p.plate = "plate_unit_land_commando_mixed.bmp";
    else
        p.plate = "plate_unit_land_foot.bmp";

    const char* hqIcon = c.hqActive ? "icon_unit_HQ_active.bmp" : "icon_unit_HQ_inactive.bmp";
    const int32_t hqCode = c.hqActive ? 2 : 1;
    // Only a unit made up of nothing but HQs shows the HQ as its main icon; otherwise the HQ moves
    // to the second icon below. The codes 1 (inactive) and 2 (active) are what the tooltips
    // recognise an HQ by.
    if (k[kHq] == n) {
        p.mainIcon = hqIcon;
        p.mainCode = hqCode;
    } else if (armour + k[kMechanized] >= 1) {
        // Two armour and one HQ give 3 == 3, the tank icon; two armour and one motorized give the
        // fast combined icon; two armour and one infantry give the plain combined icon.
        p.mainIcon = armour + k[kHq] == n ? "icon_unit_land_tank.bmp"
                     : armour + k[kHq] + k[kMechanized] + k[kMotorized] + k[kCavalry] == n
                         ? "icon_unit_land_combined_fast.bmp"
                         : "icon_unit_land_combined.bmp";
    } else {
        // In order of precedence: the first type present names the icon, however few divisions it
        // has. One paratrooper among five infantry shows the paratrooper icon.
        static const struct {
            int32_t type;
            const char* icon;
        } kOrder[] = {{kParatrooper, "icon_unit_land_par.bmp"}, {kMarine, "icon_unit_land_mar.bmp"},
                      {kBergsjaeger, "icon_unit_land_mtn.bmp"}, {kMotorized, "icon_unit_land_mot.bmp"},
                      {kCavalry, "icon_unit_land_cav.bmp"},     {kInfantry, "icon_unit_land_inf.bmp"},
                      {kGarrison, "icon_unit_land_gar.bmp"},    {kMilitia, "icon_unit_land_mil.bmp"}};
        // Stays when none of the listed types is present, for example when the other divisions
        // have a base type outside the counted range.
        p.mainIcon = "icon_unit_none.bmp";
        for (const auto& o : kOrder)
            if (k[o.type] >= 1) {
                p.mainIcon = o.icon;
                break;
            }
    }
    // Strictly fewer than n, because a unit of HQs alone already shows the HQ as its main icon.
    if (k[kHq] >= 1 && k[kHq] < n) {
        p.secondIcon = hqIcon;
        p.secondCode = hqCode;
    }
}

// Chooses the plate and main icon first, by uniform units and then by precedence among mixed ones,
// and after that the second icon for transports, fighters or escorts. Each icon is set along with
// its code, since CUnitRow::Draw skips a second icon whose code is 0.
void AirPictures(const UnitComposition& c, UnitRowPictures& p)
{
    const auto& k = c.count;
    const int32_t n = c.divisions;
    const int32_t fighters = k[kMultiRole] + k[kInterceptor];
    const char* transportIcon = c.loaded ? "icon_unit_air_tra_l.bmp" : "icon_unit_air_tra_e.bmp";
    const int32_t transportCode = c.loaded ? 6 : 5;
    auto set = [&](const char* plate, const char* icon, int32_t code) {
        p.plate = plate;
        p.mainIcon = icon;
        p.mainCode = code;
    };
    // The multi-role test precedes the fighters test, so the interceptor plate covers pure
    // interceptors as well as any mix of the two. From the strategic bomber test with >= 1 onwards
    // the unit is mixed, and the first type found supplies the icon.
    if (k[kMultiRole] == n)
        set("plate_unit_air_ftr.bmp", "icon_unit_air_ftr.bmp", 18);
    else if (fighters == n)
        set("plate_unit_air_int.bmp", "icon_unit_air_int.bmp", 19);
    else if (k[kTacticalBomber] == n)
        set("plate_unit_air_tac.bmp", "icon_unit_air_tac.bmp", 21);
    else if (k[kNavalBomber] == n)
        set("plate_unit_air_nav.bmp", "icon_unit_air_nav.bmp", 22);
    else if (k[kStrategicBomber] == n)
        set("plate_unit_air_str.bmp", "icon_unit_air_str.bmp", 20);
    else if (k[kCas] == n)
        set("plate_unit_air_cas.bmp", "icon_unit_air_cas.bmp", 23);
    else if (k[kTransportPlane] == n)
        set("plate_unit_air_tra.bmp", transportIcon, transportCode);
    else if (k[kFlyingBomb] + k[kFlyingRocket] == n)
        set("plate_unit_air_rocket.bmp",
            k[kFlyingRocket] >= 1 ? "icon_unit_air_flying_rocket.bmp" : "icon_unit_air_flying_bomb.bmp",
            k[kFlyingRocket] >= 1 ? 25 : 24);
    else if (k[kStrategicBomber] >= 1)
        set("plate_unit_air_mixed.bmp", "icon_unit_air_str.bmp", 20);
    else if (k[kNavalBomber] >= 1)
        set("plate_unit_air_mixed.bmp", "icon_unit_air_nav.bmp", 22);
    else if (k[kTacticalBomber] >= 1)
        set("plate_unit_air_mixed.bmp", "icon_unit_air_tac.bmp", 21);
    else if (k[kCas] >= 1)
        set("plate_unit_air_mixed.bmp", "icon_unit_air_cas.bmp", 23);
    else if (k[kMultiRole] >= 1)
        set("plate_unit_air_mixed.bmp", "icon_unit_air_ftr.bmp", 18);
    else
        set("plate_unit_air_mixed.bmp", "icon_unit_air_int.bmp", 19);

    // Transports among other aircraft take the second icon ahead of fighters and escorts. When all
    // are transports the main icon already shows them.
    if (k[kTransportPlane] >= 1 && k[kTransportPlane] != n) {
        p.secondIcon = transportIcon;
        p.secondCode = transportCode;
    } else if (!c.escorted && (fighters == 0 || fighters == n)) {
        // Without escorts, a unit with no fighters or with fighters only needs no second icon,
        // except when both fighter kinds are present. One multi-role and two interceptors give
        // fighters == n == 3: the main icon is the interceptor and the second the multi-role, code
        // 7.
        if (k[kMultiRole] >= 1 && k[kInterceptor] >= 1 && fighters == n) {
            p.secondIcon = "icon_unit_air_ftr.bmp";
            p.secondCode = 7;
        }
    } else if (k[kMultiRole] >= 1) {
        // Reached when the unit has escorts or when fighters fly with other types. One multi-role
        // and two CAS give fighters 1 of 3, so the CAS main icon is joined by the multi-role icon.
        p.secondIcon = "icon_unit_air_ftr.bmp";
        p.secondCode = 7;
    } else if (k[kInterceptor] >= 1) {
        p.secondIcon = "icon_unit_air_int.bmp";
        p.secondCode = 8;
    } else {
        // Escorts attached to divisions, with no fighter division in the unit.
        p.secondIcon = "icon_unit_air_escort.bmp";
        p.secondCode = 9;
    }
}

// The heaviest ship class present decides the main icon, carriers first, so one carrier outweighs
// any number of battleships. Transports only alter the plate of such a fleet and appear as the
// second icon.
void NavalPictures(const UnitComposition& c, UnitRowPictures& p)
{
    const auto& k = c.count;
    const int32_t n = c.divisions;
    const bool transports = k[kTransport] >= 1;
    const char* transportIcon = c.loaded ? "icon_unit_sea_tra_l.bmp" : "icon_unit_sea_tra_e.bmp";
    const int32_t transportCode = c.loaded ? 4 : 3;
    if (k[kCarrier] >= 1) {
        p.plate = transports ? "plate_unit_sea_ctf_tp.bmp" : "plate_unit_sea_ctf.bmp";
        p.mainIcon = "icon_unit_sea_cv.bmp";
        p.mainCode = 29;
    } else if (k[kEscortCarrier] + k[kHeavyCruiser] + k[kBattlecruiser] + k[kBattleship] >= 1) {
        p.plate = transports ? "plate_unit_sea_sag_tp.bmp" : "plate_unit_sea_sag.bmp";
        if (k[kBattleship] >= 1) {
            p.mainIcon = "icon_unit_sea_bb.bmp";
            p.mainCode = 26;
        } else if (k[kBattlecruiser] >= 1) {
            p.mainIcon = "icon_unit_sea_bc.bmp";
            p.mainCode = 28;
        } else if (k[kHeavyCruiser] >= 1) {
            p.mainIcon = "icon_unit_sea_ca.bmp";
            p.mainCode = 27;
        } else {
            p.mainIcon = "icon_unit_sea_cvl.bmp";
            p.mainCode = 30;
        }
    } else if (k[kTransport] == n) {
        p.plate = "plate_unit_sea_tra.bmp";
        p.mainIcon = transportIcon;
        p.mainCode = transportCode;
    } else if (k[kSubmarine] + k[kNuclearSubmarine] == n) {
        p.plate = "plate_unit_sea_sub.bmp";
        p.mainIcon = "icon_unit_sea_sub.bmp";
        p.mainCode = 31;
    } else {
        // Neither capital ships nor a pure transport or submarine fleet remain here. Three
        // destroyers and one transport give screens 3 of 4: the mixed plate, the screen icon with
        // code 32, and the transport as second icon.
        const int32_t screens = k[kLightCruiser] + k[kDestroyer];
        p.plate = screens == n ? "plate_unit_sea_screen.bmp" : "plate_unit_sea_mixed.bmp";
        p.mainIcon = screens >= 1 ? "icon_unit_sea_screen.bmp" : "icon_unit_sea_sub.bmp";
        p.mainCode = screens >= 1 ? 32 : 31;
    }
    // A fleet of transports alone has the transport as its main icon already, so it is left out
    // here.
    if (k[kTransport] >= 1 && k[kTransport] < n) {
        p.secondIcon = transportIcon;
        p.secondCode = transportCode;
    }
}

// The caller owns the result; the row deletes its visuals in its destructor. The frame count is
// set only for strips of more than one frame.
CVisual* MakeVisual(const std::string& file, int32_t frames = 1)
{
    auto* v = new CVisual(Path(file).c_str());
    if (frames > 1)
        v->SetFrameCount(frames);
    return v;
}

// Accepts a null or hidden visual as a miss. It tests the position last set, which is why icons
// that are not drawn have to be parked off screen.
bool Hit(CVisual* v, int32_t px, int32_t py) { return v && !v->hidden && v->HitTestPixel(px, py); }

}  // namespace

// Takes a snapshot of the unit's make-up. Later changes to the unit do not reach a composition
// already built, nor the pictures chosen from it.
UnitComposition UnitComposition::Of(CUnit& unit)
{
    UnitComposition c;
    c.arm = unit.IsLandUnit() ? Land : unit.IsAirUnit() ? Air : Naval;
    for (auto* n = unit.divisions.head; n; n = n->next) {
        const CDivision* d = n->value;
        ++c.divisions;
        const int32_t type = int32_t(d->base_type);
        // A type outside the range still counts as a division but lands in no bucket. The "sum ==
        // n" tests then fail, so such a unit is not shown as uniform.
        if (type >= 0 && type < kTypes)
            ++c.count[size_t(type)];
        // A single division with escorts or, below, with attached engineers is enough to mark the
        // whole unit.
        if (const auto* air = dynamic_cast<const CAirDivision*>(d); air && air->escort > 0.0f)
            c.escorted = true;
        if (d->IsLandDivision() && d->engineer_attached > 0.0f)
            c.engineers = true;
    }
    // An HQ is active only under a leader whose rank number is 1 or lower; an HQ without a leader
    // is inactive.
    c.hqActive = c.count[kHq] >= 1 && unit.GetLeader() && unit.GetLeader()->rank <= 1;
    // Fleets count as loaded from one transported division, air units when their list of carried
    // land units is not empty. A land unit is neither and keeps the default.
    if (CNavalUnit* fleet = unit.AsNavalUnit())
        c.loaded = fleet->CountTransportedDivisions() >= 1;
    else if (CAirUnit* air = unit.AsAirUnit())
        c.loaded = !air->carriedLand.IsEmpty();
    return c;
}

UnitRowPictures ChooseUnitRowPictures(const UnitComposition& c)
{
    UnitRowPictures p;
    p.secondIcon = "icon_unit_none.bmp";
    p.engineerIcon = c.engineers ? "icon_unit_engineer.bmp" : "icon_unit_no_engineer.bmp";
    // The choosers below rely on at least one division: with n at 0 every "sum == n" test would
    // hold as 0 == 0, and an empty air unit would come out as pure multi-role.
    if (c.divisions == 0) {
        p.plate = "plate_unit.bmp";
        p.mainIcon = "icon_unit_none.bmp";
        p.engineerIcon = "icon_unit_no_engineer.bmp";
        return p;
    }
    if (c.arm == UnitComposition::Land)
        LandPictures(c, p);
    else if (c.arm == UnitComposition::Air)
        AirPictures(c, p);
    else
        NavalPictures(c, p);
    return p;
}

// Maps a value of 0..100 to one of the 26 meter frames, 0..25. The factor is the single-precision
// 0.26, slightly below 0.26, so 50 gives 12.9999995 and frame 12, not 13.
int32_t UnitBarFrame(double value)
{
    const double scaled = value * double(0.26f);
    // Written as a negated comparison so that NaN, too, gives frame 0 along with zero and negative
    // values.
    if (!(scaled > 0.0))
        return 0;
    // From about 96.2 upwards the bar is full; the cap also keeps values above 100 inside the
    // strip and the conversion in range.
    return scaled >= 25.0 ? 25 : int32_t(scaled);
}

CUnitRow::CUnitRow(CUnit* unit, CListBox* ownerList) : owner_list_(ownerList)
{
    selected = 0;
    // Made before the null check, so a row without a unit still has its mission plate but no other
    // visuals. That is why the methods test plate before using the rest.
    mission_plate = new CButton("gfx\\interface\\plate_mission.bmp", 0, -1);
    if (!unit)
        return;
    // Only the identifier is kept. The plate, type icons and flag below are fixed from here on,
    // while the portrait is renewed when the leader changes.
    unit_id_ = unit->GetId();
    const UnitComposition composition = UnitComposition::Of(*unit);
    pictures_ = ChooseUnitRowPictures(composition);
    plate = new CButton(Path(pictures_.plate).c_str(), 0, -1);
    RebuildPortrait(*unit);
    org_bar_ = MakeVisual("org_meter.bmp", 26);
    str_bar_ = MakeVisual("mor_meter.bmp", 26);
    combat_icon_ = MakeVisual("icon_combat.bmp");
    not_ready_icon_ = MakeVisual("icon_disorganized.bmp");
    not_ready_icon_->solid = 1;
    locked_icon_ = MakeVisual("icon_locked.bmp");
    locked_icon_->solid = 1;
    offensive_icon_ = MakeVisual("offensive_symbol.bmp");
    prioritized_icon_ = MakeVisual("prioritized.bmp");
    upgrade_icon_ = MakeVisual("upgrade.bmp");
    reinforce_icon_ = MakeVisual("reinforce.bmp");
    rank_ = MakeVisual("general_rank.bmp", 4);
    second_icon_ = MakeVisual(pictures_.secondIcon);
    main_icon_ = MakeVisual(pictures_.mainIcon);
    engineer_icon_ = MakeVisual(pictures_.engineerIcon);
    // Ownership: the player's own, another country's under the player's control, or a force whose
    // controller is not its owner.
    const CCountry* owner = unit->GetOwner();
    // A unit without a controller counts as controlled by its owner. The value 2 (owner and
    // controller differ) is tested first and wins over 1 (the controller is not the player); 0
    // shows no flag, and a unit without divisions stays at 0.
    const CCountry* controller = unit->GetController() ? unit->GetController() : owner;
    if (composition.divisions > 0 && owner != controller)
        ownership_ = 2;
    else if (composition.divisions > 0 && controller != HumanCountry)
        ownership_ = 1;
    // Another country's unit shows the controller's flag under a rim of its kind; without the
    // country's flag icon the stand-in of the kind takes its place.
    const char* flag = ownership_ != 0 && controller ? GetCountryIconFile(controller->GetIndex()) : nullptr;
    // The file is checked first because a country may have an icon name without the picture being
    // there.
    if (flag && FileExists(flag)) {
        flag_icon_ = new CVisual(flag);
        flag_shade_ = MakeVisual(ownership_ == 2 ? "icon_unit_EF_shade.bmp" : "icon_unit_MC_shade.bmp");
    } else {
        flag_icon_ = MakeVisual(ownership_ == 2 ? "icon_unit_EF.bmp" : ownership_ == 1 ? "icon_unit_MC.bmp" : "icon_unit_own.bmp");
        flag_shade_ = MakeVisual("icon_unit_own.bmp");
    }
}

CUnitRow::~CUnitRow()
{
    // The list may still point at this row as the one with an open menu; clearing it avoids a
    // dangling pointer.
    if (owner_list_ && owner_list_->active == this)
        owner_list_->active = nullptr;
    delete menu;
    // The casts give the list a single element type. Entries a row never created are null, which
    // delete ignores.
    for (CVisual* v : {static_cast<CVisual*>(mission_plate), static_cast<CVisual*>(plate),
                       static_cast<CVisual*>(portrait_), org_bar_, str_bar_, combat_icon_, not_ready_icon_,
                       locked_icon_, offensive_icon_, prioritized_icon_, upgrade_icon_, reinforce_icon_, rank_,
                       second_icon_, main_icon_, engineer_icon_, flag_icon_, flag_shade_})
        delete v;
}

// Looks the unit up on every call, so a vanished unit gives null instead of a stale pointer. An
// identifier that belongs to another kind of object gives null through the cast. Callers have to
// check the result.
CUnit* CUnitRow::GetUnit() const
{
    if (unit_id_.IsNull())
        return nullptr;
    return dynamic_cast<CUnit*>(FindDynamicObject(unit_id_));
}

// The plate's height plus a gap of 2 pixels between rows; a row without a plate is only the gap.
int32_t CUnitRow::GetHeight() const { return (plate ? plate->GetHeight() : 0) + 2; }

// Remembers the leader the portrait was made for. HandleEvent compares it with the current one to
// notice a change, and Draw takes the rank from it.
void CUnitRow::RebuildPortrait(CUnit& unit)
{
    leader_ = unit.GetLeader();
    CSidebarWindow::CreatePersonPortrait(portrait_, leader_);
    if (portrait_)
        portrait_->zoom_shift = 1;
}

// The tooltips hit-test some icons without asking whether they apply, so one left at its old place
// would go on answering.
void CUnitRow::PlaceOffScreen(CVisual* v)
{
    if (v)
        v->SetPosition(kOffScreen, kOffScreen);
}

// Reflects the last HandleEvent, which decides afresh whether the plate is enabled.
bool CUnitRow::MissionPlateEnabled() const { return mission_plate && !mission_plate->disabled; }

// Paints back to front: plate, portrait, bars and icons, then texts, status icons and finally the
// open menu. The positions set here are also the ones events and tooltips use.
int32_t CUnitRow::Draw(int32_t)
{
    CUnit* unit = GetUnit();
    if (!unit || !plate)
        return 0;
    CImage* back = CScreen::backBuffer;
    CBitmapFont* font = CFontRegistry::GetFont("eurostilecond14bold.bmp");
    const uint16_t black = RgbToPixel16(0, 0, 0);
    const uint16_t red = RgbToPixel16(196, 22, 28);
    plate->SetPosition(x, y);
    plate->Draw(0);
    if (portrait_) {
        portrait_->SetPosition(x + 8, y + 4);
        portrait_->Draw(0);
    }
    const int32_t n = unit->divisions.GetCount();
    // The total is divided by the number of divisions to get an average, with at least 1 as
    // divisor for an empty unit. A total of 150 over two divisions is 75, which gives frame 19.
    // Organisation arrives as an average already.
    str_bar_->SetFrame(UnitBarFrame(double(unit->GetTotalStrength()) / double(std::max(1, n))));
    str_bar_->SetPosition(x + 30, y + 4);
    str_bar_->Draw(0);
    org_bar_->SetFrame(UnitBarFrame(double(unit->GetAverageOrganisation())));
    org_bar_->SetPosition(x + 38, y + 4);
    org_bar_->Draw(0);
    if (pictures_.secondCode != 0) {
        second_icon_->SetPosition(x + 44, y + 2);
        second_icon_->Draw(0);
    } else {
        PlaceOffScreen(second_icon_);
    }
    engineer_icon_->SetPosition(x + 44, y + 15);
    engineer_icon_->Draw(0);
    main_icon_->SetPosition(x + 44, y + 17);
    main_icon_->Draw(0);
    // Moves the name clear of the flag: it starts at x + 66 without one and at x + 82 beside the
    // flag at x + 64.
    int32_t offset = 14;
    if (ownership_ != 0) {
        flag_icon_->SetPosition(x + 64, y + 2);
        flag_icon_->Draw(0);
        flag_shade_->SetPosition(x + 64, y + 2);
        flag_shade_->Draw(0);
        offset = 30;
    } else {
        PlaceOffScreen(flag_icon_);
        PlaceOffScreen(flag_shade_);
    }
    if (font) {
        // The name is cut off at x + 194, short of the division count at x + 198.
        const plat::Rect nameClip{x, y, x + 194, y + 40};
        font->DrawText(unit->GetName(), x + 52 + offset, y + 4, back, black, &nameClip);
        char count[16];
        std::snprintf(count, sizeof count, "%d", n);
        const CLeader* commander = unit->GetLeader();
        // Red only above the leader's command limit; a count equal to the limit, or a unit without
        // a leader, stays black.
        font->DrawText(count, x + 198, y + 7, back, commander && n > commander->GetCommandLimit() ? red : black);
    }
    mission_plate->SetPosition(x + 64, y + 18);
    mission_plate->Draw(0);
    if (font) {
        // On pages 18 and 22 the plate shows the province the unit is in instead of its mission
        // status.
        const int32_t page = HumanCountry ? int32_t(HumanCountry->sidebar_page) : 0;
        if (page == 18 || page == 22) {
            if (const CProvince* p = unit->GetProvince())
                font->DrawText(p->GetName(), x + 66, y + 20, back, black);
        } else if (const char* status = GetMissionStatusText(unit->mission, *unit)) {
            const plat::Rect clip{x, y, x + 220, std::min(y + 40, 767)};
            font->DrawText(status, x + 66, y + 20, back, black, &clip);
        }
    }
    // The status column: battle or not ready, locked or on the offensive.
    for (CVisual* v : {combat_icon_, not_ready_icon_, locked_icon_, offensive_icon_, prioritized_icon_,
                       reinforce_icon_, upgrade_icon_})
        PlaceOffScreen(v);
    // Both icons use the same place, so a unit in battle shows only the battle, even when it is
    // not ready to attack either.
    if (unit->IsInBattle()) {
        combat_icon_->SetPosition(x + 208, y + 7);
        combat_icon_->Draw(0);
    } else if (!unit->IsReadyToAttack()) {
        not_ready_icon_->SetPosition(x + 208, y + 7);
        not_ready_icon_->Draw(0);
    }
    // The locked and offensive icons share one position; when both apply, the offensive one is
    // drawn later and lies on top.
    if (unit->HasLockedDivision()) {
        locked_icon_->SetPosition(x + 208, y + 2);
        locked_icon_->Draw(0);
    }
    bool offensive = false;
    for (auto* d = unit->divisions.head; d && !offensive; d = d->next)
        offensive = d->value->IsOnOffensive();
    if (offensive) {
        offensive_icon_->SetPosition(x + 208, y + 2);
        offensive_icon_->Draw(0);
    }
    // The icons that apply are stacked downwards without gaps for missing ones: with an icon 10
    // pixels high, the first stands at y + 2 and the next at y + 14.
    int32_t stackY = y + 2;
    auto stack = [&](CVisual* v) {
        v->SetPosition(x + 208, stackY);
        v->Draw(0);
        stackY += v->GetHeight() + 2;
    };
    // Priority is shown only while reinforcement or upgrade is possible. The two icons after it
    // mean the opposite of their condition's name: each appears when the unit cannot do it. A
    // prioritized unit that can only upgrade shows the priority and reinforce icons.
    if (unit->prioritized && (unit->can_reinforce || unit->can_upgrade))
        stack(prioritized_icon_);
    if (!unit->can_reinforce)
        stack(reinforce_icon_);
    if (!unit->can_upgrade)
        stack(upgrade_icon_);
    if (leader_) {
        // Turns rank 3 into frame 0 and rank 0 into frame 3, the last of the four; numbers above 3
        // stay at frame 0.
        rank_->SetFrame(std::max(0, 3 - leader_->rank));
        rank_->SetPosition(x + 4, y + 7);
        rank_->Draw(0);
    }
    // Drawn last so that it covers the row.
    if (menu) {
        menu->SetPosition(x, y);
        menu->Draw(0);
    }
    return 0;
}

// Offers the event to an open menu first, then to the mission plate, then to the unit plate, and
// stops at the first that handles it. Opening or closing the menu answers 3.
int32_t CUnitRow::HandleEvent(CKVEvent* event)
{
    CHumanCountry* human = HumanCountry;
    const int32_t page = human ? int32_t(human->sidebar_page) : 0;
    // On this page the plate still gets its events, but a click neither selects the unit nor opens
    // the menu.
    if (page == 22) {
        if (plate)
            plate->HandleEvent(event);
        return 0;
    }
    CUnit* unit = GetUnit();
    if (!unit || !plate)
        return 0;
    // Done before anything else reacts, so the portrait and rank follow a change of command.
    if (unit->GetLeader() != leader_)
        RebuildPortrait(*unit);
    if (menu) {
        if (owner_list_)
            owner_list_->active = this;
        const int32_t result = menu->HandleEvent(event);
        // The menu answers 1 when it is finished; any other answer is passed on and the menu stays
        // open. The pointer is cleared before the list releases the row, so nothing can reach the
        // deleted menu through it.
        if (result != 1)
            return result;
        delete menu;
        menu = nullptr;
        if (owner_list_)
            owner_list_->ReleaseActiveRow();
        return 3;
    }
    // Enabled first and then disabled if a reason holds, so the plate recovers by itself once the
    // unit is free again. Orders are blocked while it is not ready, locked, in battle or without a
    // province, and on page 7.
    mission_plate->Enable();
    if (!unit->IsReadyToAttack() || unit->HasLockedDivision() || page == 7 || unit->province == 0 ||
        unit->IsInBattle() || unit->currentCombat)
        mission_plate->Disable();
    int32_t answer = mission_plate->HandleEvent(event);
    // The click flag is reset by hand; left set, the next button release would open the menu
    // again.
    if (mission_plate->clicked && event && event->GetType() == _CKVEVT_MOUSELBUP_) {
        mission_plate->clicked = 0;
        // Lets go of whichever row was active before this one registers itself. The menu pointer
        // is null at this point, since an open menu has returned above.
        if (owner_list_)
            owner_list_->ReleaseActiveRow();
        menu = MakeUnitPopupMenu(unit, 1, 0);
        menu->SetPosition(x, y);
        if (owner_list_)
            owner_list_->active = this;
        return 3;
    }
    if (answer)
        return answer;
    answer = plate->HandleEvent(event);
    if (plate->clicked && human && event && event->GetType() == _CKVEVT_MOUSELBUP_) {
        plate->clicked = 0;
        // With Shift on page 6 a click takes the unit out of the selection; in all other cases the
        // selection is replaced by this unit alone and the map is centred on it.
        if (ShiftDown && page == 6) {
            human->selection.DeselectUnit(unit);
        } else {
            human->DeselectAll();
            human->SelectUnit(unit);
            // A carried army is found where its carrier stands.
            const CUnit* shown = unit->IsLandUnit() && unit->carrier ? unit->carrier : unit;
            if (const CProvince* p = shown->GetProvince()) {
                CenterMapView(p->center_position[0], p->center_position[1]);
                InvalidateMap();
            }
        }
        // Comes last, when the selection is settled, so the page opens on the new one.
        human->ShowSelectionPage();
    }
    return answer;
}

// Gives the short text for the first icon under the mouse, or null when there is none. Formatted
// texts live in the shared buffer and are overwritten by the next one.
const char* CUnitRow::GetTooltipText1(int32_t px, int32_t py)
{
    if (menu)
        return menu->GetTooltipText1(px, py);
    CUnit* unit = GetUnit();
    if (!unit)
        return nullptr;
    if (Hit(mission_plate, px, py))
        return GetMissionDescription(unit->mission.type, unit->IsNavalUnit());
    if (Hit(combat_icon_, px, py))
        return TextDB.GetText("UIWSL_COMBAT");
    if (Hit(str_bar_, px, py)) {
        // The text gets the total strength of all divisions, while the bar shows the average per
        // division.
        FormatText(TooltipBuffer, sizeof TooltipBuffer, TextDB.GetText("UIWSL_STR"), double(unit->GetTotalStrength()));
        return TooltipBuffer;
    }
    if (Hit(org_bar_, px, py)) {
        FormatText(TooltipBuffer, sizeof TooltipBuffer, TextDB.GetText("UIWSL_ORG"),
                   double(unit->GetAverageOrganisation()));
        return TooltipBuffer;
    }
    // The icon's place dates from the last draw, so the lock is checked again in case it has been
    // lifted since.
    if (Hit(locked_icon_, px, py) && unit->HasLockedDivision())
        return TextDB.GetText("UNITISLOCKED");
    if (Hit(engineer_icon_, px, py))
        return TextDB.GetText("SDESC_ENGINEER");
    // Only the HQ codes 1 and 2 have a text; other type icons give none.
    if ((pictures_.mainCode == 1 || pictures_.mainCode == 2) && Hit(main_icon_, px, py))
        return TextDB.GetText("UIW_HQ");
    if ((pictures_.secondCode == 1 || pictures_.secondCode == 2) && Hit(second_icon_, px, py))
        return TextDB.GetText("UIW_HQ");
    return nullptr;
}

// Gives the longer text for the same spots, but only for the mission plate, HQ icons and
// engineers; the bars and status icons have none.
const char* CUnitRow::GetTooltipText2(int32_t px, int32_t py)
{
    if (menu)
        return menu->GetTooltipText2(px, py);
    CUnit* unit = GetUnit();
    if (!unit)
        return nullptr;
    if (Hit(mission_plate, px, py))
        return GetMissionDescription(unit->mission.type, unit->IsNavalUnit());
    // Handles both icon places with one rule: code 1 gives the text for an inactive HQ, code 2 the
    // general description.
    for (const auto& [code, icon] : {std::pair{pictures_.secondCode, second_icon_}, std::pair{pictures_.mainCode, main_icon_}})
        if (Hit(icon, px, py) && (code == 1 || code == 2))
            return TextDB.GetText(code == 1 ? "UIW_HQ_INACTIVE" : "UIW_HQ_DESC");
    if (Hit(engineer_icon_, px, py))
        return TextDB.GetText("LDESC_ENGINEER");
    return nullptr;
}
