/*
 * Builds and runs two kinds of sidebar plate, one for a division and one for a battle, and
 * supplies the text and statistics helpers they share with other plates. A plate keeps the id of
 * its object and looks it up again on each draw, click or tooltip query, so an object that is gone
 * gives an empty plate instead of a stale pointer. Drawing also places the small pictures, and the
 * tooltip queries then test the mouse against those positions, so a plate must be drawn before its
 * tooltips make sense. Tooltip texts built here live in two static buffers that later queries
 * overwrite.
 */
#include "windows/units/UnitPlates.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include <strings.h>

#include "combat/Combat.h"
#include "combat/CombatEvents.h"
#include "core/BinaryFile.h"
#include "core/Format.h"
#include "core/GameSettings.h"
#include "core/ModFolder.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "country/Country.h"
#include "country/CountryPictures.h"
#include "country/CountryTags.h"
#include "engine/GameTimer.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Screen.h"
#include "graphics/Sprite.h"
#include "graphics/Visual.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "ui/Button.h"
#include "ui/SidebarWindow.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/Mission.h"
#include "units/MissionTexts.h"
#include "units/PercentageBar.h"
#include "units/Unit.h"
#include "units/UnitList.h"
#include "windows/units/DivisionPlates.h"
#include "windows/units/UnitRow.h"

namespace {

// Hidden pictures are moved to this coordinate rather than flagged as hidden, which takes them
// away from the mouse as well as from view.
constexpr int32_t PlatekOff = -1000;
// Shared by every plate: the game screen copies a tooltip before the next query.
char PlatePlateText[1024];
// Battle texts have their own buffer, so a battle query does not overwrite the text of a unit
// plate.
char PlateBattleText[2048];

// The caller owns the new visual. A frame count of 1 or less leaves the count the visual was built
// with.
CVisual* PlateStrip(const char* file, int32_t frames)
{
    auto* v = new CVisual(file);
    if (frames > 1)
        v->SetFrameCount(frames);
    return v;
}

// Accepts null, so optional pictures need no check at the call.
void PlateOff(CVisual* v)
{
    if (v)
        v->SetPosition(PlatekOff, PlatekOff);
}

// A picture that was never created counts as not hit, which lets the tooltip code test optional
// pictures directly.
bool PlateHit(CVisual* v, int32_t px, int32_t py) { return v && v->HitTestPixel(px, py); }

// A type's text the unit files may leave out reads as nothing.
const char* PlateOr(const char* text) { return text ? text : ""; }

// The constant must equal 1 exactly; any other value keeps the usual labels.
bool PlateAlternativeDefenceLabels() { return GameConstants.combat.value[262] == 1.0f; }

// Either of the two settings is enough to show the details icon. Without loaded settings the icon
// stays off.
bool PlateDetailsShown()
{
    return GameSettings && (GameSettings->GetWord(kUserConfigAttributeTextOffset) != 0 ||
                            GameSettings->GetWord(kUserConfigModifierTextOffset) != 0);
}

// The result is checked for null by the callers, which then leave out the text and still draw the
// rest.
CBitmapFont* PlateFont(bool bold) { return CFontRegistry::GetFont(bold ? "eurostilecond14bold.bmp" : "eurostilecond14.bmp"); }

// The statistics row by arm: land, naval, air; seven columns each.
float PlateStatValue(CDivision& d, int32_t column)
{
    if (auto* land = dynamic_cast<CLandDivision*>(&d)) {
        const float v[] = {land->hard_attack, land->soft_attack, land->air_attack, land->defensiveness,
                           land->toughness,   land->air_defence, land->GetMaxSpeed()};
        return v[column - 1];
    }
    if (auto* naval = dynamic_cast<CNavalDivision*>(&d)) {
        const float v[] = {naval->sea_attack,  naval->convoy_attack, naval->sub_attack, naval->shore_bombardment,
                           naval->air_attack,  naval->sea_defence,   naval->air_defence};
        return v[column - 1];
    }
    if (auto* air = dynamic_cast<CAirDivision*>(&d)) {
        const float v[] = {air->air_attack,       air->naval_attack, air->soft_attack,    air->hard_attack,
                           air->strategic_attack, air->air_defence,  air->surface_defence};
        return v[column - 1];
    }
    return 0.0f;
}

// The key of a column; the second name while the game constants ask for the other defence labels.
const char* PlateStatKey(CDivision& d, int32_t column)
{
    // A null alternative means the label stays the same whichever defence labels are in use.
    struct Key {
        const char* key;
        const char* alternative;
    };
    static const Key kLand[] = {{"UIW_HARDATTACK", nullptr}, {"UIW_SOFTATTACK", nullptr},
                                {"UIW_AIRATTACK", nullptr},  {"UIW_DEFENCE", "UIW_2_DEFENCE"},
                                {"UIW_TOUGHNESS", "UIW_2_TOUGHNESS"}, {"UIW_AIRDEFENCE", "UIW_2_AIRDEFENCE"},
                                {"UIW_MAXSPEED", nullptr}};
    static const Key kNaval[] = {{"UIW_SEAATTACK", nullptr},  {"UIW_CONVOYATTACK", nullptr},
                                 {"UIW_SUBATTACK", nullptr},  {"UIW_SHOREBOMB", nullptr},
                                 {"UIW_AIRATTACK", nullptr},  {"UIW_SEADEFENCE", "UIW_2_SEADEFENCE"},
                                 {"UIW_AIRDEFENCE", "UIW_2_AIRDEFENCE"}};
    static const Key kAir[] = {{"UIW_AIRATTACK", nullptr},  {"UIW_NAVALATTACK", nullptr},
                               {"UIW_SOFTATTACK", nullptr}, {"UIW_HARDATTACK", nullptr},
                               {"UIW_STRATATTACK", nullptr}, {"UIW_AIRDEFENCE", "UIW_2_AIRDEFENCE"},
                               {"UIW_SURFACEDEFENCE", "UIW_2_SURFACEDEFENCE"}};
    const Key* table = d.IsLandDivision() ? kLand : d.IsNavalDivision() ? kNaval : d.IsAirDivision() ? kAir : nullptr;
    if (!table)
        return nullptr;
    const Key& k = table[column - 1];
    // With the other labels on, column 4 of a land division gives UIW_2_DEFENCE, while column 1
    // has no second name and stays UIW_HARDATTACK.
    return k.alternative && PlateAlternativeDefenceLabels() ? k.alternative : k.key;
}

}  // namespace

int32_t PlateExperienceStars(float experience)
{
    const double tenth = double(experience) * double(0.1f);
    const double stars = double(int32_t(tenth)) * 0.5;
    return std::clamp(int32_t(stars), 0, 5);
}

void FormatPlateStrength(float strength, float maxStrength, char* out, size_t size)
{
    char maximum[32] = {};
    if (maxStrength != 100.0f)
        std::snprintf(maximum, sizeof maximum, "/%.0f", double(maxStrength));
    std::snprintf(out, size, "%s : %.0f%s", TextDB.GetText("UIW_STRENGTH"), double(strength), maximum);
}

// What a text has room for after its end.
size_t PlateRoomAfter(const char* buffer, size_t size)
{
    const size_t used = std::strlen(buffer);
    return used < size ? size - used : 0;
}

// "  (12.50\%)" after a text while an upgrade is under way; the backslash is the texts' own.
void PlateAppendUpgrade(char* buffer, size_t size, float progress)
{
    if (progress > 0.0f && PlateRoomAfter(buffer, size) > 1)
        std::snprintf(buffer + std::strlen(buffer), PlateRoomAfter(buffer, size), "  (%.2f\\%%)", double(progress) * 100.0);
}

// An air wing's speed and reach, by the shorter of its own and its brigades' range; a ship's too.
void PlateAppendSpeedAndRange(char* buffer, size_t size, const CDivision& d)
{
    float range = 0.0f;
    if (const auto* air = dynamic_cast<const CAirDivision*>(&d))
        range = std::min(air->range[0], air->air_limit);
    else if (const auto* naval = dynamic_cast<const CNavalDivision*>(&d))
        range = naval->range[0];
    else
        return;
    if (PlateRoomAfter(buffer, size) > 1)
        std::snprintf(buffer + std::strlen(buffer), PlateRoomAfter(buffer, size), "\n%s : %.f\n%s : %.f",
                      TextDB.GetText("BINFO_MS"), double(d.GetMaxSpeed()), TextDB.GetText("BINFO_RANGE"), double(range));
}

// The division's equipment lines after a text, while the game shows equipment.
void PlateAppendEquipment(char* buffer, size_t size, const CDivision& d)
{
    if (GameConstants.mod.on2[7] && PlateRoomAfter(buffer, size) > 1)
        std::snprintf(buffer + std::strlen(buffer), PlateRoomAfter(buffer, size), "%s", d.GetEquipmentListText());
}

bool BattleMissionFrame(int32_t battleKind, int32_t missionKind, int32_t& frame)
{
    frame = 0;
    switch (battleKind) {
    case 4:
    case 5:
    case 6:
        // The strip holds the pictures of kinds 10..21; without an air unit (-1) the first; any
        // other mission has no picture.
        if (missionKind < 0)
            return true;
        if (missionKind < 10 || missionKind > 21)
            return false;
        // Mission 10 becomes frame 0 and mission 21 frame 11, which fills the twelve frames the
        // battle plate sets on its icon. CBattlePlate::MissionOfIcon reverses this step, so the
        // two must change together.
        frame = missionKind - 10;
        return true;
    // Kinds 7 and 8 have a fixed picture and ignore the mission. MissionOfIcon tells them apart by
    // these same frame numbers.
    case 7: frame = 7; return true;
    case 8: frame = 4; return true;
    default: return false;
    }
}

void FormatBattleProgress(double balance, char* out, size_t size)
{
    if (balance >= 0.5)
        FormatText(out, size, TextDB.GetText("BATTLE_APROGRESS"), balance * 100.0);
    else
        FormatText(out, size, TextDB.GetText("BATTLE_DPROGRESS"), 100.0 - balance * 100.0);
}

// A battle can still be found by its id after it has ended, so the flag is tested as well as the
// pointer.
bool IsBattleShown(const Combat* battle) { return battle && !battle->ended; }

namespace {
// The controlling country's picture of the division's type and model; null without one.
const char* PlateModelPicture(const CDivision& d)
{
    // The type must fit both the fixed number of slots and the number of types in use before it
    // serves as an index. A brigade standing alone has no division model to show.
    if (d.IsStandAloneBrigade() || d.type < 0 || d.type >= kUnitTypeSlots || d.type >= DivisionTypeCount)
        return nullptr;
    const CCountry* controller = d.GetController();
    if (!controller)
        return nullptr;
    const CSprite* picture = controller->ModelPicture(int32_t(d.type), int32_t(d.model));
    // A file that could not be read leaves an empty image or the dummy picture: no picture.
    if (!picture || !picture->image || picture->image->width <= 0 ||
        strcasecmp(picture->GetImageName(), "gfx\\dummy.bmp") == 0)
        return nullptr;
    return picture->GetImageName();
}
}  // namespace

// --- The division plate ---

CUnitPlate::CUnitPlate(CDivision* division)
{
    picture_ = new CVisual("gfx\\interface\\pics\\unknown.bmp");
    // The five strips match the five brigade slots of a division. They start out of sight because
    // a division may use fewer of them.
    for (CVisual*& b : brigades_) {
        b = PlateStrip("gfx\\interface\\auxiliary.bmp", BrigadeTypeCount);
        PlateOff(b);
    }
    offensive_ = new CVisual("gfx\\interface\\offensive_symbol.bmp");
    const bool air = division && division->IsAirDivision();
    plate_ = new CButton(air ? "gfx\\interface\\plate_division_air.bmp" : "gfx\\interface\\plate_division.bmp", 0, -1);
    org_bar_ = PlateStrip("gfx\\interface\\org_meter.bmp", 26);
    str_bar_ = PlateStrip("gfx\\interface\\mor_meter.bmp", 26);
    str_cap_ = PlateStrip("gfx\\interface\\meter_cap.bmp", 26);
    org_cap_ = PlateStrip("gfx\\interface\\meter_cap.bmp", 26);
    locked_ = new CVisual("gfx\\interface\\icon_locked.bmp");
    locked_->solid = 1;
    oil_ = PlateStrip("gfx\\interface\\oil_no_oil.bmp", 2);
    nuke_ = new CVisual("gfx\\interface\\res_nuke.bmp");
    details_ = new CVisual("gfx\\interface\\icon_details.bmp");
    std::string star = "gfx\\interface\\experience_star.bmp";
    if (division) {
        division_id_ = division->GetId();
        // A division without a country gets no flag, so later uses of the flag test for null.
        if (division->country_id != 0) {
            flag_ = PlateStrip(GetCountryFlagFile(division->country_id), 25);
            flag_->ticks_per_frame = 10;
        }
        const CCountry* controller = division->GetController();
        const char* tag = controller ? GetCountryTag(controller->GetIndex()) : nullptr;
        if (tag && *tag) {
            const std::string tagged = std::string("gfx\\interface\\experience_star_") + tag + ".bmp";
            const std::string path = std::string(ModFolder) + tagged;
            // The star of the controller's tag is looked for in the mod folder first, then among
            // the game's own files. If neither file exists the plain star stays.
            if (ModFolder[0] && FileExists(path.c_str()))
                star = path;
            else if (FileExists(tagged.c_str()))
                star = tagged;
        }
        for (int32_t i = 0; i < 5; ++i)
            if (division->brigade_types[i] >= 0 && division->brigade_types[i] < brigades_[i]->frame_count)
                brigades_[i]->SetFrame(division->brigade_types[i]);
        if (const char* model = PlateModelPicture(*division))
            picture_->SetImageByName(model);
    }
    // Created last because the file name is settled only after the controller's tag has been
    // tried.
    star_ = new CVisual(star.c_str());
}

CUnitPlate::~CUnitPlate()
{
    for (CVisual* v : brigades_)
        delete v;
    // The cast gives the list a single element type, which the loop needs. Pictures that were not
    // created are null, and deleting null does nothing.
    for (CVisual* v : {picture_, offensive_, static_cast<CVisual*>(plate_), org_bar_, str_bar_, str_cap_, org_cap_,
                       locked_, flag_, oil_, nuke_, star_, details_})
        delete v;
}

CDivision* CUnitPlate::GetDivision() const
{
    // The lookup goes through the registry each time and gives null when the id is null, the
    // object is gone or it is not a division. Callers therefore take the pointer afresh and do not
    // store it.
    return division_id_.IsNull() ? nullptr : dynamic_cast<CDivision*>(FindDynamicObject(division_id_));
}

const char* CUnitPlate::StarImage() const { return star_ ? star_->GetImageName() : ""; }

const char* CUnitPlate::PictureImage() const { return picture_ ? picture_->GetImageName() : ""; }

// Lays out the plate from its corner x, y. Later pictures cover earlier ones, so the background
// comes first. The positions set here are the ones the tooltip queries test, and the number of
// stars is stored for them too.
int32_t CUnitPlate::Draw(int32_t argument)
{
    CDivision* d = GetDivision();
    if (!d)
        return 0;
    CImage* back = CScreen::backBuffer;
    const uint16_t black = RgbToPixel16(0, 0, 0);
    plate_->SetPosition(x, y);
    plate_->Draw(argument);
    const bool lone = d->IsStandAloneBrigade();
    if (!lone) {
        // A model change shows at once.
        const char* model = PlateModelPicture(*d);
        // The image is replaced only when its name differs, which avoids setting it again on each
        // draw. If the division has no usable picture, the last one stays.
        if (model && std::strcmp(model, picture_->GetImageName()) != 0)
            picture_->SetImageByName(model);
        picture_->SetPosition(x + 2, y + 2);
        picture_->Draw(argument);
    }
    // On page 17 the flag takes the place of the meters, stars, oil and details icon.
    const bool sunkPage = HumanCountry && HumanCountry->sidebar_page == 17;
    // Reset before the branches so that a plate that draws no stars leaves none for the tooltip to
    // find.
    stars_drawn_ = 0;
    if (sunkPage) {
        if (flag_) {
            flag_->SetPosition(x + 48, y + 4);
            flag_->Draw(argument);
        }
        PlateOff(oil_);
        PlateOff(details_);
    } else {
        if (!lone) {
            str_bar_->SetFrame(UnitBarFrame(double(d->strength)));
            str_bar_->SetPosition(x + 56, y + 4);
            str_bar_->Draw(argument);
            // The cap lies at the same spot as the bar and shows the maximum, so it has to be
            // drawn after the bar.
            str_cap_->SetFrame(UnitBarFrame(double(d->max_strength)));
            str_cap_->SetPosition(x + 56, y + 4);
            str_cap_->Draw(argument);
            org_bar_->SetFrame(UnitBarFrame(double(d->organisation)));
            org_bar_->SetPosition(x + 64, y + 4);
            org_bar_->Draw(argument);
            org_cap_->SetFrame(UnitBarFrame(double(d->GetMaxOrganisation())));
            org_cap_->SetPosition(x + 64, y + 4);
            org_cap_->Draw(argument);
            stars_drawn_ = PlateExperienceStars(d->experience);
            for (int32_t i = 0; i < stars_drawn_; ++i) {
                // One star visual is drawn again for each star, 10 pixels apart, so three stars
                // start at x + 82, x + 92 and x + 102.
                star_->SetPosition(x + 82 + 10 * i, y + 2);
                star_->Draw(argument);
            }
        } else {
            PlateOff(str_bar_);
            PlateOff(org_bar_);
        }
        // Consumption is scaled by the maximum strength as a percentage: 2.0 with a maximum of 100
        // gives 2.0, with a maximum of 50 it gives 1.0. A division that burns no fuel shows no oil
        // icon.
        if (double(d->fuel_consumption) * double(d->max_strength) * 0.01 > 0.0) {
            oil_->SetFrame(d->LacksFuel() ? 1 : 0);
            oil_->SetPosition(x + 56, y + 32);
            oil_->Draw(argument);
        } else {
            oil_->SetPosition(-100, -100);
        }
        if (PlateDetailsShown()) {
            details_->SetPosition(x + 70, y + 32);
            details_->Draw(argument);
        } else {
            PlateOff(details_);
        }
    }
    // Long names are cut at the right edge of the plate instead of running into whatever is drawn
    // beside it.
    const plat::Rect clip{x, y, x + 220, y + 40};
    if (CBitmapFont* bold = PlateFont(true)) {
        if (lone) {
            const CCountry* c = d->GetController();
            // A lone brigade is described by slot 0 of the brigade arrays, here and in the
            // tooltips.
            const char* model = c ? c->GetBrigadeModelName(uint32_t(d->brigade_types[0]), int16_t(d->brigade_models[0])) : "";
            bold->DrawText(model ? model : "", x + 70, y + 16, back, black, &clip);
        } else {
            bold->DrawText(d->name.c_str(), x + 70, y + 16, back, black, &clip);
        }
    }
    // The count is clamped because it indexes five strips.
    const int32_t brigades = std::clamp(d->brigade_count, 0, 5);
    for (int32_t i = 0; i < 5; ++i) {
        if (!lone && i < brigades) {
            // The icons run from right to left: slot 0 at x + 205, slot 1 at x + 189, slot 4 at x
            // + 141. The strips of unused slots are moved away so that they cannot be hit.
            brigades_[i]->SetPosition(x + 205 - 16 * i, y + 2);
            brigades_[i]->Draw(argument);
        } else {
            PlateOff(brigades_[i]);
        }
    }
    if (d->IsOnOffensive()) {
        offensive_->SetPosition(x + 184, y + 4);
        offensive_->Draw(argument);
    } else {
        offensive_->SetPosition(PlatekOff, -100);
    }
    if (d->IsLocked()) {
        locked_->SetPosition(x + 172, y + 4);
        locked_->Draw(argument);
    } else {
        locked_->SetPosition(PlatekOff, -100);
    }
    if (CBitmapFont* font = PlateFont(false)) {
        for (int32_t k = 1; k <= 7; ++k) {
            char value[32];
            std::snprintf(value, sizeof value, "%.f", double(PlateStatValue(*d, k)));
            // Column k is centred on x + 72 + 20k, so column 1 sits at x + 92, the middle of the
            // cell from x + 80 to x + 99 that StatColumn assigns to it.
            font->DrawTextCentered(value, x + 72 + 20 * k, y + 32, back, black);
        }
    }
    if (d->flags[kFlagCarriesNuke]) {
        // Aligned with the right edge of the picture: a picture 50 wide and an icon 16 wide put
        // the icon at x + 34.
        nuke_->SetPosition(x + picture_->GetWidth() - nuke_->GetWidth(), y + 28);
        nuke_->Draw(argument);
    }
    return 0;
}

// Turns a mouse position into a column of the statistics row. The result is -1 outside the band
// from y + 31 to y + 44 or right of the plate, 0 left of the numbers, and otherwise 1 to 7.
int32_t CUnitPlate::StatColumn(int32_t px, int32_t py) const
{
    if (py < y + 31 || py >= y + 45 || px >= x + 220)
        return -1;
    if (px < x + 80)
        return 0;
    // At x + 125 the offset is 45, and 45 / 20 + 1 gives column 3, whose cell runs from x + 120 to
    // x + 139.
    return std::min(7, (px - (x + 80)) / 20 + 1);
}

// Tests the pictures one after another and returns the text of the first hit, so the order decides
// where areas overlap. The oil and details icons lie in the band of the statistics row and must
// come before the column test, which ends the search left of the numbers.
const char* CUnitPlate::GetTooltipText1(int32_t px, int32_t py)
{
    CDivision* d = GetDivision();
    if (!d)
        return nullptr;
    const bool lone = d->IsStandAloneBrigade();
    const float fuelUse = float(double(d->fuel_consumption) * double(d->max_strength) * 0.01);
    if (PlateHit(oil_, px, py)) {
        if (d->LacksFuel())
            return TextDB.GetText("OIL_OUT");
        FormatText(PlatePlateText, sizeof PlatePlateText, TextDB.GetText("OIL_USAGE"), double(d->GetFuelUse(true)), double(fuelUse));
        return PlatePlateText;
    }
    // The state is asked again here, so a division unlocked since the last draw gives no text.
    if (d->IsLocked() && PlateHit(locked_, px, py))
        return TextDB.GetText("UNITISLOCKED");
    const CCountry* controller = d->GetController();
    for (int32_t i = 0; i < std::clamp(d->brigade_count, 0, 5); ++i)
        if (PlateHit(brigades_[i], px, py)) {
            const int32_t type = d->brigade_types[i];
            const char* model = controller ? controller->GetBrigadeModelName(uint32_t(type), int16_t(d->brigade_models[i])) : "";
            // Models are counted from 0 in the data and from 1 on screen, so model 2 is shown as
            // 3.
            std::snprintf(PlatePlateText, sizeof PlatePlateText, "%s\n%s (%s-%d)", PlateOr(GetBrigadeTypeShortDesc(type)), model ? model : "",
                          PlateOr(GetBrigadeTypeShortName(type)), d->brigade_models[i] + 1);
            PlateAppendUpgrade(PlatePlateText, sizeof PlatePlateText, d->brigade_progress[i]);
            return PlatePlateText;
        }
    if (PlateHit(picture_, px, py)) {
        if (lone) {
            const int32_t type = d->brigade_types[0];
            const char* model = controller ? controller->GetBrigadeModelName(uint32_t(type), int16_t(d->brigade_models[0])) : "";
            std::snprintf(PlatePlateText, sizeof PlatePlateText, "%s\n%s (%s-%d)", PlateOr(GetBrigadeTypeShortDesc(type)), model ? model : "",
                          PlateOr(GetBrigadeTypeShortName(type)), d->brigade_models[0] + 1);
            // The upgrade must be added after the main text, because the append helpers write
            // behind what the buffer already holds.
            PlateAppendUpgrade(PlatePlateText, sizeof PlatePlateText, d->brigade_progress[0]);
        } else {
            const char* model = controller ? controller->GetDivisionModelName(uint32_t(d->type), int16_t(d->model)) : "";
            std::snprintf(PlatePlateText, sizeof PlatePlateText, "%s\n%s (%s-%d)", PlateOr(GetDivisionTypeShortDesc(d->type)),
                          model ? model : "", PlateOr(GetDivisionTypeShortName(d->type)), int32_t(d->model) + 1);
            PlateAppendUpgrade(PlatePlateText, sizeof PlatePlateText, d->upgrade_progress);
            PlateAppendSpeedAndRange(PlatePlateText, sizeof PlatePlateText, *d);
        }
        PlateAppendEquipment(PlatePlateText, sizeof PlatePlateText, *d);
        return PlatePlateText;
    }
    if (PlateHit(offensive_, px, py)) {
        const CGameDate now = Today();
        const CGameDate& end = d->offensive_until;
        // Dates are compared in a calendar of 30-day months and 360-day years. From day 25 of
        // month 2 to day 5 of month 3 of the same year this is 95 - 85, or 10 days.
        const int32_t days = (end.day + 30 * (end.month + 12 * end.year)) - (now.day + 30 * (now.month + 12 * now.year));
        FormatText(PlatePlateText, sizeof PlatePlateText, TextDB.GetText("DIW_OFFENSIVE"), days);
        return PlatePlateText;
    }
    if (PlateHit(str_bar_, px, py)) {
        FormatPlateStrength(d->strength, d->max_strength, PlatePlateText, sizeof PlatePlateText);
        PlateAppendEquipment(PlatePlateText, sizeof PlatePlateText, *d);
        return PlatePlateText;
    }
    if (PlateHit(org_bar_, px, py)) {
        const float maximum = d->GetMaxOrganisation();
        // The change is multiplied by 24. Within 0.01 of the maximum it is reported as 0, so a
        // tiny rounding gap does not look like recovery. The sign is printed in each case, so a
        // full division shows "+0.00".
        const double regain = maximum > d->organisation + 0.01f ? double(d->GetOrganisationChange(false)) * 24.0 : 0.0;
        std::snprintf(PlatePlateText, sizeof PlatePlateText, "%s : %.0f/%.0f\n%s: %+.2f", TextDB.GetText("UIW_ORG"),
                      double(d->organisation), double(maximum), TextDB.GetText("ORG_REGAIN_IRO"), regain);
        return PlatePlateText;
    }
    if (PlateHit(details_, px, py) && controller) {
        // The details arrive as a local string that ends with this block, so the text is copied
        // into the static buffer before its pointer is returned. Longer details are cut to the
        // buffer's size.
        const std::string details = lone ? controller->GetBrigadeTypeTooltip(uint32_t(d->brigade_types[0]),
                                                                              int16_t(d->brigade_models[0]), 2)
                                         : controller->GetDivisionTooltip(d, 2);
        std::snprintf(PlatePlateText, sizeof PlatePlateText, "%s", details.c_str());
        return PlatePlateText;
    }
    // Column 0 ends the query without a text; -1 lets it go on to the stars and the location.
    const int32_t column = StatColumn(px, py);
    if (column == 0)
        return nullptr;
    if (column > 0) {
        const char* key = PlateStatKey(*d, column);
        return key ? TextDB.GetText(key) : nullptr;
    }
    // There is one star visual for all stars, so it is moved to each place Draw used and tested
    // there. The loop leaves it at the last place tested, which does no harm because Draw
    // positions it again.
    for (int32_t i = stars_drawn_ - 1; i >= 0; --i) {
        star_->SetPosition(x + 82 + 10 * i, y + 2);
        if (PlateHit(star_, px, py)) {
            std::snprintf(PlatePlateText, sizeof PlatePlateText, "%s %d", TextDB.GetText("UIW_EXPERIENCE_VALUE"), int32_t(d->experience));
            return PlatePlateText;
        }
    }
    // On page 19, a point that matched nothing above still names the division, its unit and the
    // province. The province's name stays empty when the unit has no positive province number.
    if (d->unit && HumanCountry && HumanCountry->sidebar_page == 19) {
        const CUnit& unit = *d->unit;
        const CProvince* where = unit.province > 0 ? GetProvince(unit.province) : nullptr;
        FormatText(PlatePlateText, sizeof PlatePlateText, TextDB.GetText("LOCATED_IN"), d->name.c_str(), unit.name.c_str(),
                   where ? where->GetName() : "");
        return PlatePlateText;
    }
    return nullptr;
}

// Gives the longer explanation for the same areas, in the same order, for those that have one.
const char* CUnitPlate::GetTooltipText2(int32_t px, int32_t py)
{
    CDivision* d = GetDivision();
    if (!d)
        return nullptr;
    if (PlateHit(oil_, px, py))
        return TextDB.GetText("OIL_USE_EXPLAIN");
    for (int32_t i = 0; i < std::clamp(d->brigade_count, 0, 5); ++i)
        if (PlateHit(brigades_[i], px, py))
            return GetBrigadeTypeDesc(d->brigade_types[i]);
    if (PlateHit(picture_, px, py))
        return d->IsStandAloneBrigade() ? GetBrigadeTypeDesc(d->brigade_types[0]) : GetDivisionTypeDesc(d->type);
    if (PlateHit(str_bar_, px, py))
        return TextDB.GetText("UIW_STRENGTH_DESC");
    if (PlateHit(org_bar_, px, py))
        return TextDB.GetText("UIW_ORG_DESC");
    const int32_t column = StatColumn(px, py);
    if (column > 0)
        if (const char* key = PlateStatKey(*d, column)) {
            // The buffer holds the lookup key here, not the tooltip: UIW_HARDATTACK becomes
            // UIW_HARDATTACK_DESC. This overwrites any text left by GetTooltipText1.
            std::snprintf(PlatePlateText, sizeof PlatePlateText, "%s_DESC", key);
            return TextDB.GetText(PlatePlateText);
        }
    return nullptr;
}

int32_t CUnitPlate::HandleEvent(CKVEvent* event)
{
    CDivision* d = GetDivision();
    if (!d)
        return 0;
    int32_t r = 0;
    // A division that belongs to no unit cannot be opened by a click, so its plate button gets no
    // events.
    if (d->unit) {
        r = plate_->HandleEvent(event);
        // The button's click state is read after it has handled the event. The division's id is
        // stored before page 21 opens, so the id is in place by then.
        if (plate_->clicked && HumanCountry) {
            HumanCountry->SetSecondSelectedId(d->GetId());
            HumanCountry->ShowSidebarWindow(21);
        }
    }
    // The flag receives the event whether or not the division has a unit, and its result is
    // dropped.
    if (flag_)
        flag_->HandleEvent(event);
    return r;
}

// --- The battle plate ---

CBattleSideMeters::CBattleSideMeters(CCombatSide* side, const Combat& battle)
{
    CSidebarWindow::CreatePersonPortrait(portrait, side ? side->commander : nullptr);
    if (portrait)
        portrait->zoom_shift = 1;
    org_bar = PlateStrip("gfx\\interface\\org_meter.bmp", 26);
    str_bar = PlateStrip("gfx\\interface\\mor_meter.bmp", 26);
    const CCountry* country = side ? side->GetCountry() : nullptr;
    if (!country && battle.province)
        country = battle.province->controller;
    flag = PlateStrip(GetCountryFlagFile(country ? country->GetIndex() : 0), 25);
}

CBattleSideMeters::~CBattleSideMeters()
{
    for (CVisual* v : {static_cast<CVisual*>(portrait), org_bar, str_bar, flag})
        delete v;
}

// The attacker's half starts at the left edge and the defender's half ends at the right, so each
// position has two values. A null side draws nothing.
void CBattleSideMeters::Draw(CCombatSide* side, int32_t x, int32_t y, bool attacker)
{
    if (!side)
        return;
    CUnitList* units = side->GetUnits();
    const int32_t divisions = units ? units->SumDivisionCounts() : 0;
    char count[16];
    std::snprintf(count, sizeof count, "%d", divisions);
    if (portrait)
        portrait->SetPosition(attacker ? x + 8 : x + 200, y + 4);
    str_bar->SetPosition(attacker ? x + 32 : x + 184, y + 4);
    org_bar->SetPosition(attacker ? x + 40 : x + 192, y + 4);
    flag->SetPosition(attacker ? x + 48 : x + 152, y + 16);
    if (CBitmapFont* bold = PlateFont(true)) {
        if (attacker)
            bold->DrawText(count, x + 48, y + 4, CScreen::backBuffer, RgbToPixel16(0, 0, 0));
        else
            bold->DrawTextRight(count, x + 176, y + 4, CScreen::backBuffer, RgbToPixel16(0, 0, 0));
    }
    if (portrait)
        portrait->Draw(0);
    flag->Draw(0);
    const double strength = units ? double(units->GetTotalStrength()) : 0.0;
    // The bar shows the average per division: a total of 240 over 3 divisions gives 80. With no
    // divisions the divisor is 1, which avoids a division by zero.
    str_bar->SetFrame(UnitBarFrame(strength / double(std::max(1, divisions))));
    str_bar->Draw(0);
    org_bar->SetFrame(UnitBarFrame(units ? double(units->GetAverageOrganisation()) : 0.0));
    org_bar->Draw(0);
}

// Relies on the positions set by the last Draw. Portrait and flag answer only when the side has a
// commander, and the flag then names the commander's country.
const char* CBattleSideMeters::GetTooltip(CCombatSide* side, int32_t px, int32_t py)
{
    if (!side)
        return nullptr;
    CUnitList* units = side->GetUnits();
    if (side->commander && portrait && portrait->HitTestPixel(px, py))
        return side->commander->GetTooltip().c_str();
    if (side->commander && flag->HitTestPixel(px, py)) {
        const CCountry* c = side->commander->GetCountry();
        return c ? c->GetName() : nullptr;
    }
    if (str_bar->HitTestPixel(px, py)) {
        // The text gives the total strength of the side, while the bar shows the average: 240 in
        // the text against 80 on the bar.
        std::snprintf(PlateBattleText, sizeof PlateBattleText, "%s : %.0f", TextDB.GetText("UIW_STRENGTH"),
                      units ? double(units->GetTotalStrength()) : 0.0);
        return PlateBattleText;
    }
    if (org_bar->HitTestPixel(px, py)) {
        std::snprintf(PlateBattleText, sizeof PlateBattleText, "%s : %.0f", TextDB.GetText("UIW_ORG"),
                      units ? double(units->GetAverageOrganisation()) : 0.0);
        return PlateBattleText;
    }
    return nullptr;
}

const char* CBattleSideMeters::GetTooltipDetails(CCombatSide*, int32_t, int32_t) { return nullptr; }

namespace {
const char* PlateBattlePlatePicture(int32_t kind)
{
    switch (kind) {
    case 1: return "gfx\\interface\\plate_battle.bmp";
    case 2: return "gfx\\interface\\plate_battle_naval.bmp";
    case 4:
    case 5:
    case 6:
    case 7:
    case 8: return "gfx\\interface\\plate_battle_bombing.bmp";
    // Kind 0, which the constructor uses when there is no battle, also ends here.
    default: return "gfx\\interface\\plate_battle_air.bmp";
    }
}
}  // namespace

// The kind, the plate picture and the mission icon are fixed at this point, so a later change of
// the attacker's mission does not alter them. With a null battle there are no side meters and no
// icon, hence the null checks in the other methods.
CBattlePlate::CBattlePlate(Combat* battle)
{
    progress = new CBattleProgressBar();
    kind_ = battle ? battle->kind : 0;
    plate = new CButton(PlateBattlePlatePicture(kind_), 0, -1);
    if (battle) {
        battle_id_ = battle->GetId();
        int32_t mission = -1;
        // The first air unit of the attacker speaks for the whole side. Without one the mission
        // stays -1, which gives the first frame for kinds 4 to 6.
        if (CUnitList* air = battle->attacker ? battle->attacker->GetAirUnits() : nullptr)
            if (air->head && air->head->value)
                mission = air->head->value->mission.GetKind();
        int32_t frame = 0;
        // No icon is created when the kind of battle or the mission has no picture.
        if (BattleMissionFrame(kind_, mission, frame)) {
            mission_icon = new CButton("gfx\\interface\\air_missions.bmp", 0, -1);
            mission_icon->SetFrameCount(12);
            mission_icon->SetFrame(frame);
        }
        attacker = new CBattleSideMeters(battle->attacker, *battle);
        defender = new CBattleSideMeters(battle->defender, *battle);
    }
    event_indicator = new CVisual("gfx\\interface\\indicator_combatevent.bmp");
}

CBattlePlate::~CBattlePlate()
{
    delete attacker;
    delete defender;
    for (CVisual* v : {static_cast<CVisual*>(plate), static_cast<CVisual*>(mission_icon), event_indicator,
                       static_cast<CVisual*>(progress)})
        delete v;
}

// Returns null for an ended battle as well as for one that is gone, so the plate stops drawing and
// answering as soon as the battle ends.
Combat* CBattlePlate::GetBattle() const
{
    auto* battle = battle_id_.IsNull() ? nullptr : dynamic_cast<Combat*>(FindDynamicObject(battle_id_));
    return IsBattleShown(battle) ? battle : nullptr;
}

int32_t CBattlePlate::MissionOfIcon() const
{
    if (!mission_icon)
        return -1;
    // The kind has to be checked before the frame, since a frame can stand for two missions: frame
    // 4 is mission 31 for kind 8 but mission 14 for kinds 4 to 6.
    if (kind_ == 7 || kind_ == 8)
        return mission_icon->current_frame == 7 ? 30 : 31;
    return mission_icon->current_frame + 10;
}

int32_t CBattlePlate::HandleEvent(CKVEvent* event)
{
    // The button handles the event first, because its click state is read below. It gets the event
    // even when the battle has ended, but the click then has no effect.
    const int32_t r = plate->HandleEvent(event);
    Combat* battle = GetBattle();
    // With page 2 as the target the click centres the map on the battle's province and leaves the
    // player's selection as it was.
    if (plate->clicked && battle && HumanCountry && opens_page == 2) {
        CPoint centre{};
        GetProvinceCenter(&centre, int32_t(battle->provinceId));
        CenterMapView(centre.x, centre.y);
        InvalidateMap();
        HumanCountry->ShowSidebarWindow(2);
    } else if (plate->clicked && battle && HumanCountry) {
        // The old selection is cleared before the battle's id is set, and page 3 opens last, when
        // both ids are in place.
        HumanCountry->selection.DeselectAll();
        HumanCountry->SetSelectedId(battle_id_);
        HumanCountry->SetSelectedBattle(battle_id_);
        CPoint centre{};
        GetProvinceCenter(&centre, int32_t(battle->provinceId));
        CenterMapView(centre.x, centre.y);
        InvalidateMap();
        HumanCountry->ShowSidebarWindow(3);
    }
    return r;
}

int32_t CBattlePlate::Draw(int32_t argument)
{
    Combat* battle = GetBattle();
    if (!battle)
        return 0;
    plate->SetPosition(x, y);
    plate->Draw(argument);
    if (mission_icon) {
        mission_icon->SetPosition(x + 104, y + 16);
        mission_icon->Draw(argument);
    }
    if (attacker)
        attacker->Draw(battle->attacker, x, y, true);
    if (defender)
        defender->Draw(battle->defender, x, y, false);
    progress->SetProgress(battle->GetBalance());
    // The bar is centred on x + 112 whatever its width: a width of 100 puts its left edge at x +
    // 62.
    progress->SetPosition(x + 112 - progress->GetWidth() / 2, y + 36);
    progress->Draw(argument);
    if (CBitmapFont* bold = PlateFont(true))
        bold->DrawTextCentered(battle->province ? battle->province->GetName() : "", x + 108, y + 4, CScreen::backBuffer,
                               RgbToPixel16(0, 0, 0));
    // Only events with an index below 7 get the indicator. Both tooltip methods repeat this test
    // and must keep the same limit.
    if (battle->GetCombatEvent() && battle->GetCombatEvent()->index < 7) {
        event_indicator->SetPosition(x + 96, y + 8);
        event_indicator->Draw(argument);
    } else {
        PlateOff(event_indicator);
    }
    return 0;
}

// The progress bar is asked first, then the attacker's and the defender's meters, then the event
// and the mission icon. The first text found is returned.
const char* CBattlePlate::GetTooltipText1(int32_t px, int32_t py)
{
    Combat* battle = GetBattle();
    if (!battle)
        return nullptr;
    if (progress->HitTestPixel(px, py)) {
        FormatBattleProgress(double(battle->GetBalance()), PlateBattleText, sizeof PlateBattleText);
        return PlateBattleText;
    }
    if (const char* text = attacker ? attacker->GetTooltip(battle->attacker, px, py) : nullptr)
        return text;
    if (const char* text = defender ? defender->GetTooltip(battle->defender, px, py) : nullptr)
        return text;
    const CombatEventRecord* current = battle->GetCombatEvent();
    if (current && current->index < 7 && event_indicator->HitTestPixel(px, py))
        return GetCombatEventName(current->index);
    if (mission_icon && mission_icon->HitTestPixel(px, py))
        return GetMissionKindName(MissionOfIcon());
    return nullptr;
}

const char* CBattlePlate::GetTooltipText2(int32_t px, int32_t py)
{
    Combat* battle = GetBattle();
    if (!battle)
        return nullptr;
    const CombatEventRecord* current = battle->GetCombatEvent();
    if (current && current->index < 7 && event_indicator->HitTestPixel(px, py))
        return GetCombatEventDescription(current->index);
    if (mission_icon && mission_icon->HitTestPixel(px, py))
        return GetMissionDescription(MissionOfIcon(), false);
    return nullptr;
}

// --- The statistics row the pool and order plates share with the unit plate ---

void DrawPlateStatistics(CDivision& d, int32_t x, int32_t y)
{
    CBitmapFont* font = PlateFont(false);
    if (!font)
        return;
    const uint16_t black = RgbToPixel16(0, 0, 0);
    for (int32_t k = 1; k <= 7; ++k) {
        char value[32];
        std::snprintf(value, sizeof value, "%.f", double(PlateStatValue(d, k)));
        font->DrawTextCentered(value, x + 72 + 20 * k, y + 32, CScreen::backBuffer, black);
    }
}

// Follows the same grid and the same results as CUnitPlate::StatColumn, so a change to the row's
// layout must be made in both. At x + 219 the offset 139 gives column 7, the last one.
int32_t PlateStatisticsColumn(int32_t x, int32_t y, int32_t px, int32_t py)
{
    if (py < y + 31 || py >= y + 45 || px >= x + 220)
        return -1;
    if (px < x + 80)
        return 0;
    return std::min(7, (px - (x + 80)) / 20 + 1);
}

const char* PlateStatisticsTip(CDivision& d, int32_t column, bool details)
{
    // PlateStatKey does not check its column, so this test keeps the results -1 and 0 of
    // PlateStatisticsColumn away from its tables.
    if (column <= 0 || column > 7)
        return nullptr;
    const char* key = PlateStatKey(d, column);
    if (!key)
        return nullptr;
    if (!details)
        return TextDB.GetText(key);
    // The explanation is found under the label's key with _DESC added, so it follows the choice
    // between the two sets of defence labels.
    std::snprintf(PlatePlateText, sizeof PlatePlateText, "%s_DESC", key);
    return TextDB.GetText(PlatePlateText);
}
