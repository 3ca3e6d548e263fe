/*
 * Shows running battles in the sidebar: one page for a single battle with the divisions of both
 * sides, and one listing the battles the human player takes part in. The details page and its
 * division rows keep object ids and look the objects up at each use, so a battle that has ended
 * comes back as null and the page leaves itself. Activate picks the battle and fills the rows,
 * HandleEvent refills them when the division counts change, and Draw places the visuals. The
 * tooltip methods hit-test the positions left by the last Draw, and the texts they assemble go
 * through one static buffer.
 */
#include "windows/units/BattleWindows.h"

#include <cstdio>
#include <cstring>

#include "combat/Battles.h"
#include "combat/Combat.h"
#include "combat/CombatEvents.h"
#include "core/Format.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryPictures.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Palette.h"
#include "graphics/Screen.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "ui/Button.h"
#include "ui/SidebarPageMakers.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/PercentageBar.h"
#include "units/Unit.h"
#include "units/UnitList.h"
#include "windows/units/ProvinceGroupRows.h"
#include "windows/units/UnitPlates.h"
#include "windows/units/UnitRow.h"

namespace {

// Hidden visuals are parked at this coordinate instead of carrying a visibility flag, which keeps
// the cursor from hitting them. Some draw and tooltip code also compares an icon's x with this
// value, so it must stay outside the range of real positions.
constexpr int32_t BattlekOff = -100;
// The rows and the page share one buffer: the game screen copies a tooltip before the next query.
char BattleTipText[4096];

// Row order is the order in which icons claim places on the page, while the number is the index
// into the battle's modifierSeen. The two differ: desert.bmp is row 34 but modifier 35, and
// aircombat.bmp (50) comes before experience.bmp (46). kBattleModifierIconCount has to equal the
// number of rows, since a larger count would leave null picture names that the page constructor
// appends to a string.
const BattleModifierIcon BattlekIcons[kBattleModifierIconCount] = {
    {"amph_penalty.bmp", 0, "CRB_AMPH"},
    {"base_proximity.bmp", 1, "CRB_BASE"},
    {"Blizzard.bmp", 2, "CRB_BLI"},
    {"Carrier_doctrine.bmp", 3, "CRB_CARR"},
    {"dissent.bmp", 4, "CRB_DISSENT"},
    {"division_penalty.bmp", 5, "CRB_DIVPEN"},
    {"dugin_modifier.bmp", 6, "CRB_DUG"},
    {"encirclement_penalty.bmp", 7, "CRB_ENCIRCLE"},
    {"envelopment_penalty.bmp", 8, "CRB_ENVELOP"},
    {"forest.bmp", 9, "CRB_FOREST"},
    {"fort_modifier.bmp", 10, "CRB_FORT"},
    {"frozen.bmp", 11, "CRB_FROZEN"},
    {"HQ_nearby.bmp", 12, "CRB_HQ"},
    {"jungle.bmp", 13, "CRB_JUNGLE"},
    {"Leader_bonus.bmp", 14, "CRB_LEADER"},
    {"marsh.bmp", 15, "CRB_MARSH"},
    {"mountain.bmp", 16, "CRB_MOUNTAIN"},
    {"hills_modifier.bmp", 17, "CRB_HILLS"},
    {"muddy.bmp", 18, "CRB_MUDDY"},
    {"night_modifier.bmp", 19, "CRB_NIGHT"},
    {"paratroop_penalty.bmp", 20, "CRB_PARATROOP"},
    {"rain.bmp", 21, "CRB_RAIN"},
    {"river_penalty.bmp", 22, "CRB_RIVER"},
    {"snow.bmp", 23, "CRB_SNOW"},
    {"storm_modifier.bmp", 24, "CRB_STORM"},
    {"urban.bmp", 25, "CRB_URBAN"},
    {"shore_bombard.bmp", 26, "CRB_SHORE"},
    {"night_flyer.bmp", 27, "CRB_NIGHTF"},
    {"offensive_doctrine.bmp", 28, "CRB_OFFDOC"},
    {"defensive_doctrine.bmp", 29, "CRB_DEFDOC"},
    {"superior_tactitian.bmp", 30, "CRB_SUPTAC"},
    {"stacking_penalty.bmp", 31, "CRB_STAPEN"},
    {"difficulty.bmp", 32, "CRB_DIFFIC"},
    {"lack_of_supplies.bmp", 33, "CRB_LACKOF"},
    {"desert.bmp", 35, "CRB_DESERT"},
    {"weather_eq.bmp", 36, "CRB_WEATEQ"},
    {"cos_defence.bmp", 37, "CRB_MINMOD"},
    {"panzer_leader.bmp", 38, "CRB_PNZLDR"},
    {"commando.bmp", 39, "CRB_COMAND"},
    {"seawolf.bmp", 40, "CRB_SEAWOL"},
    {"aircombat.bmp", 50, "CRB_AIRCOMBAT"},
    {"experience.bmp", 46, "CRB_EXPERI"},
    {"intercept.bmp", 47, "CRB_INTERC"},
    {"mission_efficiency.bmp", 48, "CRB_MISEFF"},
    {"multiple.bmp", 41, "CRB_MULTIP"},
    {"surprise_penalty.bmp", 42, "CRB_SURPNL"},
    {"radar_station.bmp", 43, "CRB_RDRSTN"},
    {"combined_arms.bmp", 44, "CRB_COMARM"},
    {"better_combined_arms.bmp", 45, "CRB_BCOMAR"},
};

// Indexed by the index of the battle's current event record; Draw checks that index against 7
// before using it.
const char* const BattlekEventPictures[7] = {
    "gfx\\interface\\ill_battle_event_counterattack.bmp", "gfx\\interface\\ill_battle_event_assault.bmp",
    "gfx\\interface\\ill_battle_event_encirclement.bmp",  "gfx\\interface\\ill_battle_event_ambush.bmp",
    "gfx\\interface\\ill_battle_event_delay.bmp",         "gfx\\interface\\ill_battle_event_withdrawal.bmp",
    "gfx\\interface\\ill_battle_event_breakthrough.bmp",
};

// The position in this table is the sort order that a click stores in the list page: 0 sorts by
// province name, and 1 to 4 are the groups of BattleInOrderGroup. Moving a row means moving the
// matching case there.
const struct {
    const char* picture;
    const char* tooltip;
} BattlekOrderButtons[5] = {
    {"gfx\\interface\\button_sort_alphabetic.bmp", "CIWFILTER_ALL"},
    {"gfx\\interface\\button_sort_land.bmp", "CIWFILTER_LAND"},
    {"gfx\\interface\\button_sort_air.bmp", "CIWFILTER_AIR"},
    {"gfx\\interface\\button_sort_naval.bmp", "CIWFILTER_NAVAL"},
    {"gfx\\interface\\button_sort_bomb.bmp", "CIWFILTER_BOMBARDMENT"},
};

// Callers test the result for null and leave out the text when there is no font.
CBitmapFont* BattlePageFont() { return CFontRegistry::GetFont("eurostilecond14.bmp"); }
uint16_t BattleWhite() { return RgbToPixel16(255, 255, 255); }
// Switch that adds equipment lists to the shield and division tooltips and the losses report to
// the progress bar tooltip.
bool BattleEquipmentShown() { return GameConstants.mod.on2[7] != 0; }

void BattleOff(CVisual* v)
{
    if (v)
        v->SetPosition(BattlekOff, BattlekOff);
}

// Accepts null because the commander portraits may not exist.
bool BattleHit(CVisual* v, int32_t px, int32_t py) { return v && v->HitTestPixel(px, py); }

// Turns a stored id into a battle that may be shown. A null id is not looked up, and a battle that
// IsBattleShown rejects is reported as null, so callers need just one test for both an ended and a
// hidden battle.
Combat* BattleLive(const CObjectId& id)
{
    Combat* battle = id.IsNull() ? nullptr : FindCombat(id);
    return IsBattleShown(battle) ? battle : nullptr;
}

/** The owner of the division's unit, else its own. */
const CCountry* BattleDivisionOwner(const CDivision& d)
{
    if (d.unit && d.unit->GetOwner())
        return d.unit->GetOwner();
    return d.owner;
}

const CNavalDivision* BattleAsShip(const CDivision& d) { return dynamic_cast<const CNavalDivision*>(&d); }

// Ships carry a distance; other divisions report 0.
float BattleFiringDistance(const CDivision& d)
{
    const CNavalDivision* ship = BattleAsShip(d);
    return ship ? ship->distance : 0.0f;
}

// Range is a limit for ships alone: a division that is not naval counts as within range at any
// distance.
bool BattleWithinRange(const CDivision& d, float distance)
{
    const CNavalDivision* ship = BattleAsShip(d);
    return !ship || ship->HasDistance(distance);
}

float BattleNavalDistance(const Combat& battle)
{
    const auto* naval = dynamic_cast<const Navalcombat*>(&battle);
    return naval ? naval->distance : 0.0f;
}

// A null side and a side that is not naval both give 0, because dynamic_cast returns null for
// either.
float BattleNavalPosition(const CCombatSide* side)
{
    const auto* naval = dynamic_cast<const CNavalCombatSide*>(side);
    return naval ? naval->positioning : 0.0f;
}

// The target is stored as an id, so one that no longer exists gives null here instead of a
// dangling pointer.
CDivision* BattleTargetOf(const CDivision& d)
{
    return d.target.IsNull() ? nullptr : dynamic_cast<CDivision*>(FindDynamicObject(d.target));
}

// A type outside the table gets the lowest possible priority, which puts such a division at the
// end of the list built by CollectDivisions.
int32_t BattleUiPriority(const CDivision& d)
{
    return d.type >= 0 && d.type < kUnitTypeSlots ? DivisionUiPriorities[d.type] : INT32_MIN;
}

int32_t BattleSideDivisionCount(CCombatSide* side)
{
    CUnitList* units = side ? side->GetUnits() : nullptr;
    return units ? units->SumDivisionCounts() : 0;
}

// Counts by the same carrier test that CollectDivisions applies to attackers in the naval strike
// kinds, so that HandleEvent can compare the result with the number of rows.
int32_t BattleCarrierCount(CCombatSide* side)
{
    CUnitList* units = side ? side->GetUnits() : nullptr;
    int32_t n = 0;
    for (auto* u = units ? units->head : nullptr; u; u = u->next)
        for (auto* d = u->value ? u->value->divisions.head : nullptr; d; d = d->next)
            if (d->value && d->value->HasCarrierAirGroup())
                ++n;
    return n;
}

// The frame count is set again after the image because the shield visuals are created without a
// picture and get theirs here.
void BattleSetShield(CVisual* shield, uint32_t country)
{
    shield->SetImageByName(GetCountryShieldFile(country));
    shield->SetPalette(::GetPalette("shield palette.bmp"));
    shield->SetFrameCount(4);
    shield->zoom_shift = 0;
}

/** "name" or, with the equipment shown, the name over the side's equipment. */
const char* BattleSideShieldText(CCombatSide* side)
{
    const CCountry* c = side ? side->GetCountry() : nullptr;
    if (!c)
        return nullptr;
    // The text is cut off at the size of the shared buffer. Without the equipment switch, or
    // without a unit list, the country's own name pointer is returned and the buffer stays
    // untouched.
    CUnitList* units = side->GetUnits();
    if (BattleEquipmentShown() && units) {
        std::snprintf(BattleTipText, sizeof BattleTipText, "%s\n--------------------------\n%s", c->GetName(),
                      units->GetEquipmentListText());
        return BattleTipText;
    }
    return c->GetName();
}

// Strict "comes after" test that ignores the case of a to z. Bytes are compared unsigned, so
// accented letters above 127 sort behind plain ones and are not folded. "essen" against "Essen" is
// equal and gives false; "Essen" against "Ess" gives true, because the longer name follows its own
// prefix.
bool BattleFoldedGreater(const std::string& a, const std::string& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        auto fold = [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return u >= 'a' && u <= 'z' ? static_cast<unsigned char>(u - 32) : u;
        };
        const unsigned char x = fold(a[i]), y = fold(b[i]);
        if (x != y)
            return x > y;
    }
    return a.size() > b.size();
}

// Order 0 belongs to no group and gives false; CombatListInsertAt deals with it before asking
// here.
bool BattleInOrderGroup(int32_t kind, int32_t order)
{
    switch (order) {
    case 1: return kind == kCombatLand;
    case 2: return kind == kCombatAir;
    case 3: return kind == kCombatNaval;
    case 4: return kind == kCombatBombardLand || kind == kCombatBombardNaval || kind == kCombatStrategic;
    default: return false;
    }
}

}  // namespace

// --- Tables and formats ---

const BattleModifierIcon* BattleModifierIcons() { return BattlekIcons; }

// Fans the icons out from the middle in steps of 24 pixels, even numbers to the right and odd ones
// to the left: 0 lands at 128, 1 at 104, 2 at 152, 3 at 80. Number 8 reaches 224 and number 9
// reaches 8, which fills the row, so from 10 on an icon is parked.
void BattleModifierIconPlace(int32_t n, int32_t& x, int32_t& y)
{
    if (n < 0 || n >= 10) {
        x = BattlekOff;
        y = BattlekOff;
        return;
    }
    x = n % 2 == 0 ? 128 + (n / 2) * 24 : 128 - ((n + 1) / 2) * 24;
    y = 280;
}

// Encirclement has two texts, chosen by the sign of the configured modifier: below zero it is a
// penalty, while zero and above read as a bonus. The other icons use the key from their row.
const char* BattleModifierTooltipKey(const BattleModifierIcon& icon, float encirclementModifier)
{
    if (icon.modifier == BM_ENCIRCLEMENT_PENALTY)
        return encirclementModifier < 0.0f ? "CRB_ENCIRCLE" : "CRB_ENCIRCLE_BONUS";
    return icon.tooltip;
}

// The value is a fraction and is printed in percent with two decimals: 0.15 becomes "+15.00" and
// -0.25 becomes "-25.00". Zero gets no sign, and a modifier without a name leaves the part before
// the colon empty. The line ends with a newline, so callers can append several in a row.
void FormatBattleModifierLine(int32_t modifier, float value, char* out, size_t size)
{
    const char* key = Combat::GetModifierName(modifier);
    std::snprintf(out, size, "%s: %s%.2f\n", key ? TextDB.GetText(key) : "", value > 0.0f ? "+" : "",
                  double(value) * 100.0);
}

// Picks the frame of the four-frame fire status icon, with the checks in order of precedence. Out
// of range gives 0 even when there is a target; in range without a target or the ability to fire
// gives 3; otherwise a target at peace gives 2 and a proper one 1.
int32_t BattleFireStatusFrame(bool withinRange, bool hasTarget, bool canFire, bool targetAtPeace)
{
    if (!withinRange)
        return 0;
    if (!hasTarget || !canFire)
        return 3;
    return targetAtPeace ? 2 : 1;
}

// Finds the place for one battle among rows already sorted by the same order; calling it once per
// battle amounts to an insertion sort. The rows must have been built with the same order value, or
// the index means nothing.
size_t CombatListInsertAt(const std::vector<CombatListKey>& rows, const CombatListKey& added, int32_t order)
{
    if (order == 0) {
        // Stops before the first name that sorts later, so battles in provinces of the same name
        // keep the order in which they were added.
        for (size_t i = 0; i < rows.size(); ++i)
            if (BattleFoldedGreater(rows[i].province, added.province))
                return i;
        return rows.size();
    }
    // Battles outside the chosen group go to the very end, which keeps the group together at the
    // top.
    if (!BattleInOrderGroup(added.kind, order))
        return rows.size();
    // A battle of the group goes behind the last member of the leading block. With order 1 and the
    // rows land, land, air, a further land battle gets index 2, ahead of the air battle.
    for (size_t i = 0; i < rows.size(); ++i)
        if (!BattleInOrderGroup(rows[i].kind, order))
            return i;
    return rows.size();
}

// --- The division row ---

CBattleDivisionRow::CBattleDivisionRow(CDivision* division, Combat* battle)
{
    // No model pictures yet: every division shows the placeholder.
    picture = new CVisual("gfx\\interface\\pics\\unknown.bmp");
    picture->zoom_shift = 1;
    fire_status = new CVisual("gfx\\interface\\icon_naval_firestatus.bmp");
    fire_status->SetFrameCount(4);
    fire_status->solid = 1;
    brigade_icon = new CVisual("gfx\\interface\\auxiliary.bmp");
    if (CPalette* palette = ::GetPalette("auxiliary_palette.bmp"))
        brigade_icon->SetPalette(palette);
    // Ends up as the highest filled index plus one, not as the number of records, because a
    // brigade type is used directly as a frame number. With records at 0, 3 and 7 the strip needs
    // 8 frames.
    int32_t brigadeTypes = 0;
    for (int32_t i = 0; i < kUnitTypeSlots; ++i)
        if (BrigadeTypeRecords[i])
            brigadeTypes = i + 1;
    // The strip is divided only when there is at least one pixel of width per frame; otherwise the
    // picture keeps the frame count it had.
    if (brigadeTypes > 1 && brigade_icon->GetWidth() >= brigadeTypes)
        brigade_icon->SetFrameCount(brigadeTypes);
    plate = new CButton("gfx\\interface\\plate_division_small.bmp", 0, -1);
    org_bar = new CVisual("gfx\\interface\\org_meter.bmp");
    org_bar->SetFrameCount(26);
    str_bar = new CVisual("gfx\\interface\\mor_meter.bmp");
    str_bar->SetFrameCount(26);
    for (CVisual* v : {picture, fire_status, brigade_icon, static_cast<CVisual*>(plate), org_bar, str_bar})
        BattleOff(v);
    if (division) {
        // Ids are kept instead of pointers, since the division or the battle may vanish while the
        // row is still listed.
        division_id_ = division->GetId();
        // Just the first brigade has an icon. The frame is fixed here for the life of the row, and
        // a type without a frame leaves the default one.
        const int32_t first = division->brigade_types[0];
        if (first > 0 && first < brigade_icon->frame_count)
            brigade_icon->SetFrame(first);
    }
    if (battle)
        battle_id_ = battle->GetId();
}

CBattleDivisionRow::~CBattleDivisionRow()
{
    for (CVisual* v : {picture, fire_status, brigade_icon, static_cast<CVisual*>(plate), org_bar, str_bar})
        delete v;
}

// Null once the division is gone or if the id now leads to some other kind of object, so each
// caller has to test it.
CDivision* CBattleDivisionRow::GetDivision() const
{
    return division_id_.IsNull() ? nullptr : dynamic_cast<CDivision*>(FindDynamicObject(division_id_));
}

Combat* CBattleDivisionRow::GetBattle() const { return BattleLive(battle_id_); }

// Gathers the four answers for BattleFireStatusFrame. Peace is reported only when both owners are
// known and the target's owner is not at war with the division's; without a target it stays false
// and the missing target decides the frame.
int32_t CBattleDivisionRow::FireStatus(const CDivision& d, const Combat& battle) const
{
    const CDivision* target = BattleTargetOf(d);
    const CCountry* own = BattleDivisionOwner(d);
    const CCountry* theirs = target ? BattleDivisionOwner(*target) : nullptr;
    const bool atPeace = own && theirs && !theirs->IsAtWarWith(own->GetIndex());
    return BattleFireStatusFrame(BattleWithinRange(d, BattleNavalDistance(battle)), target != nullptr, d.CanFight(0), atPeace);
}

int32_t CBattleDivisionRow::Draw(int32_t argument)
{
    // Stays at -1 unless this draw really shows the fire status icon.
    fire_status_shown_ = -1;
    CDivision* d = GetDivision();
    Combat* battle = GetBattle();
    // If either object is gone, the parts are parked as well as left undrawn, so the cursor cannot
    // hit them at their old places.
    if (!d || !battle) {
        for (CVisual* v : {picture, fire_status, brigade_icon, static_cast<CVisual*>(plate), org_bar, str_bar})
            BattleOff(v);
        return 0;
    }
    // The plate comes first because it is the background that the picture, bars and icons are
    // drawn over.
    plate->SetPosition(x, y);
    plate->Draw(argument);
    picture->SetPosition(x + 2, y + 2);
    picture->Draw(argument);
    str_bar->SetFrame(UnitBarFrame(double(d->strength)));
    str_bar->SetPosition(x + 56, y + 4);
    str_bar->Draw(argument);
    org_bar->SetFrame(UnitBarFrame(double(d->organisation)));
    org_bar->SetPosition(x + 64, y + 4);
    org_bar->Draw(argument);
    // The fire status and the brigade icon share the lower right corner of the plate. A ship in a
    // naval battle shows the first, any other division the second if it has a brigade, and the
    // unused one is parked.
    if (d->IsNavalDivision() && battle->kind == kCombatNaval) {
        fire_status_shown_ = FireStatus(*d, *battle);
        fire_status->SetFrame(fire_status_shown_);
        fire_status->SetPosition(x + 60, y + 32);
        fire_status->Draw(argument);
        BattleOff(brigade_icon);
    } else {
        BattleOff(fire_status);
        if (d->brigade_types[0] != 0) {
            brigade_icon->SetPosition(x + 56, y + 32);
            brigade_icon->Draw(argument);
        } else {
            BattleOff(brigade_icon);
        }
    }
    return 0;
}

const char* CBattleDivisionRow::GetTooltipText1(int32_t px, int32_t py)
{
    CDivision* d = GetDivision();
    Combat* battle = GetBattle();
    if (!d || !d->unit || !battle)
        return nullptr;
    battle->ResetModifierFlags();
    std::string text = d->name;
    const CCountry* controller = d->GetController();
    // The model name depends on the country, so it is asked of the controller; a missing name
    // becomes empty text. The model number is printed plus one, so model 0 reads as 1.
    const char* model = controller ? controller->GetDivisionModelName(uint32_t(d->type), int16_t(d->model)) : nullptr;
    const char* shortName = GetDivisionTypeShortName(d->type);
    char line[512];
    std::snprintf(line, sizeof line, "\n%s (%s-%d)\n", model ? model : "", shortName ? shortName : "", int32_t(d->model) + 1);
    text += line;
    // Land divisions that fight from another province get a line naming where they stand.
    if (d->IsLandDivision() && d->unit->province != battle->provinceId) {
        const CProvince* from = d->unit->GetProvince();
        FormatText(line, sizeof line, TextDB.GetText("BATTLE_ORIGIN"), from ? from->GetName() : "");
        text += line;
        text += "\n";
    }
    const CCountry* unitOwner = d->unit->GetOwner();
    CUnitList* defenders = battle->defender ? battle->defender->GetUnits() : nullptr;
    // In these two bombardment kinds a division counts as defending if its owner has units on the
    // defending side. The flag only selects which way CanFight is asked.
    const bool defending = (battle->kind == kCombatBombardNaval || battle->kind == kCombatBombardNavalB) && defenders &&
                           unitOwner && defenders->HasUnitOfCountry(unitOwner);
    if (!d->CanFight(defending ? 1 : 0)) {
        // Gives a single reason, the first that fits: organisation below 0.5, then being a
        // transport, then a general text. The efficiency and modifier lines are left out in this
        // branch.
        if (d->organisation < 0.5f)
            text += TextDB.GetText("ZEROORG_MAY_NOTFIRE");
        else if (int32_t(d->base_type) == kDivisionBaseTransport)
            text += TextDB.GetText("TRANSPORT_MAY_NOTFIRE");
        else
            text += TextDB.GetText("UNIT_MAY_NOTFIRE");
        text += "\n";
    } else {
        // Both efficiencies are fractions shown in percent: 0.85 is passed to the text as 85.
        FormatText(line, sizeof line, TextDB.GetText("BATTLE_ATTACKMOD"), double(d->fire_efficiency) * 100.0);
        text += line;
        text += "\n";
        FormatText(line, sizeof line, TextDB.GetText("BATTLE_DEFENDMOD"), double(d->defence_efficiency) * 100.0);
        text += line;
        text += "\n";
        text += "--------------------------\n";
        for (const auto& note : d->combat_modifier_list) {
            FormatBattleModifierLine(note.code, note.value, line, sizeof line);
            text += line;
        }
        // The range and target lines appear only while the cursor is over the fire status icon, at
        // the position the last Draw gave it.
        if (battle->kind == kCombatNaval && BattleHit(fire_status, px, py)) {
            const double v = double(BattleFiringDistance(*d)) * 100.0;
            if (!BattleWithinRange(*d, BattleNavalDistance(*battle))) {
                FormatText(line, sizeof line, TextDB.GetText("OUTOFDISTANCE"), v);
                text += line;
                text += "\n";
            } else {
                FormatText(line, sizeof line, TextDB.GetText("INDISTANCE"), v);
                text += line;
                text += "\n";
                if (const CDivision* target = BattleTargetOf(*d)) {
                    FormatText(line, sizeof line, TextDB.GetText("FIRESAT"), target->name.c_str());
                    text += line;
                    text += "\n";
                } else {
                    text += TextDB.GetText("NOTARGET");
                    text += "\n";
                }
            }
        }
    }
    if (BattleEquipmentShown())
        text += d->GetEquipmentListText();
    // The text is built in a local string and then copied, because the caller gets a bare pointer
    // that must outlive this call. Anything beyond the buffer size is cut off.
    std::snprintf(BattleTipText, sizeof BattleTipText, "%s", text.c_str());
    return BattleTipText;
}

// --- The battle details page ---

CBattleDetailsWindow::CBattleDetailsWindow(CHumanCountry* newOwner) : CSidebarWindow(newOwner)
{
    progress = new CBattleProgressBar();
    illustration = new CVisual("gfx\\interface\\ill_battle_land.bmp");
    unit_background = new CVisual("gfx\\interface\\bg_combat_unit.bmp");
    for (int32_t i = 0; i < 7; ++i)
        event_pictures[i] = new CVisual(BattlekEventPictures[i]);
    // The shields get their pictures in Activate, where the battle and its countries are known.
    // The portraits and the province row are created there too and are null until then.
    attacker_shield = new CVisual();
    defender_shield = new CVisual();
    attacker_list = new CListBox(96, 280, 0, 0);
    defender_list = new CListBox(96, 280, 0, 0);
    // Every icon is loaded once, under the index of its table row; BuildModifierIcons later
    // borrows these pointers.
    for (int32_t i = 0; i < kBattleModifierIconCount; ++i) {
        const std::string file = std::string("gfx\\interface\\") + BattlekIcons[i].picture;
        modifier_icons[i] = new CVisual(file.c_str());
        BattleOff(modifier_icons[i]);
    }
    event_background = new CVisual("gfx\\interface\\bg_combat_event.bmp");
    BattleOff(event_background);
}

CBattleDetailsWindow::~CBattleDetailsWindow()
{
    delete province_row;
    for (CListBox* l : {attacker_list, defender_list}) {
        // The rows are deleted while the nodes still exist, so reading the next pointer after a
        // delete is valid. RemoveAll then drops the nodes, which by now hold dead pointers.
        for (auto* n = l->head; n; n = n->next)
            delete n->value;
        l->RemoveAll();
        delete l;
    }
    for (CVisual* v : event_pictures)
        delete v;
    for (CVisual* v : modifier_icons)
        delete v;
    // The portraits may still be null here, which delete accepts.
    for (CVisual* v : {static_cast<CVisual*>(progress), illustration, unit_background, attacker_shield, defender_shield,
                       event_background, static_cast<CVisual*>(attacker_portrait),
                       static_cast<CVisual*>(defender_portrait)})
        delete v;
}

Combat* CBattleDetailsWindow::GetBattle() const { return BattleLive(battle_id); }

// Returns the divisions by descending display priority. The pointers are borrowed and meant for
// immediate use.
std::vector<CDivision*> CBattleDetailsWindow::CollectDivisions(const Combat& battle, CUnitList* units, bool attackers)
{
    std::vector<CDivision*> out;
    // In these two strike kinds an attacker is listed only if it has a carrier air group; the
    // defenders are listed in full.
    const bool carriersOnly = attackers && (battle.kind == kCombatBombardNavalB || battle.kind == kCombatBombardNavalC);
    for (auto* u = units ? units->head : nullptr; u; u = u->next)
        for (auto* n = u->value ? u->value->divisions.head : nullptr; n; n = n->next) {
            CDivision* d = n->value;
            if (!d || (carriersOnly && !d->HasCarrierAirGroup()))
                continue;
            auto at = out.begin();
            // Passing over equal priorities keeps the order of arrival. Priorities 5, 9, 5 give 9
            // first, then the two fives as they came.
            while (at != out.end() && BattleUiPriority(**at) >= BattleUiPriority(*d))
                ++at;
            out.insert(at, d);
        }
    return out;
}

// Reads the battle through battle_id, so the id must be set before this is called. Without a
// battle the list is just emptied.
void CBattleDetailsWindow::FillDivisionList(CListBox* list, CUnitList* units, bool attackers)
{
    list->ClearSelection();
    list->DeleteRows();
    Combat* battle = GetBattle();
    if (battle)
        for (CDivision* d : CollectDivisions(*battle, units, attackers))
            list->AddTail(new CBattleDivisionRow(d, battle));
    list->ScrollToTop();
}

void CBattleDetailsWindow::Activate()
{
    // Cleared first, so that leaving early below leaves the page without a battle instead of with
    // the previous one.
    battle_id = CObjectId();
    Combat* battle = nullptr;
    if (owner && owner->selection.head) {
        CUnit* unit = owner->selection.head->value;
        if (unit) {
            // A selected unit takes precedence over the battle picked by the player: the first
            // battle in the unit's list, or failing that its current one. A selection whose unit
            // is in no battle does not fall back to the picked one.
            for (auto* n = unit->combats.head; n && !battle; n = n->next)
                battle = n->value;
            if (!battle)
                battle = unit->currentCombat;
        }
    } else if (owner) {
        battle = FindCombat(owner->selected_battle);
    }
    // The code below dereferences the battle without further tests, so this check has to turn away
    // null as well as hidden battles. Page 11 is the combat list.
    if (!IsBattleShown(battle)) {
        if (owner)
            owner->ShowSidebarWindow(11);
        return;
    }
    // A side without a country shows the province controller's shield, or keeps the one it had.
    const CCountry* controller = battle->province ? battle->province->controller : nullptr;
    const CCountry* attacking = battle->attacker ? battle->attacker->GetCountry() : nullptr;
    if (attacking)
        BattleSetShield(attacker_shield, attacking->GetIndex());
    else if (controller)
        BattleSetShield(attacker_shield, controller->GetIndex());
    // In strategic bombing the province controller's shield stands on the defending side even if
    // that side has a country.
    const CCountry* defending = battle->defender ? battle->defender->GetCountry() : nullptr;
    if (battle->kind != kCombatStrategic && defending)
        BattleSetShield(defender_shield, defending->GetIndex());
    else if (controller)
        BattleSetShield(defender_shield, controller->GetIndex());
    CreatePersonPortrait(attacker_portrait, battle->attacker ? battle->attacker->commander : nullptr);
    CreatePersonPortrait(defender_portrait, battle->defender ? battle->defender->commander : nullptr);
    battle->StartSound();
    // Must come before the lists are filled, because FillDivisionList finds the battle by this id.
    battle_id = battle->GetId();
    switch (battle->kind) {
    case kCombatLand: illustration->SetImageByName("gfx\\interface\\ill_battle_land.bmp"); break;
    case kCombatNaval: illustration->SetImageByName("gfx\\interface\\ill_battle_naval.bmp"); break;
    case kCombatAir: illustration->SetImageByName("gfx\\interface\\ill_battle_air.bmp"); break;
    default: illustration->SetImageByName("gfx\\interface\\ill_battle_bombing.bmp"); break;
    }
    FillDivisionList(attacker_list, battle->attacker ? battle->attacker->GetUnits() : nullptr, true);
    FillDivisionList(defender_list, battle->defender ? battle->defender->GetUnits() : nullptr, false);
    // A province row belongs to one province, so it is replaced for each battle; the first time
    // there is nothing to delete.
    delete province_row;
    province_row = new CProvinceGroupRow(int32_t(battle->provinceId), CProvinceGroupRow::Base::None);
}

// Adds no rows despite its name: it silences the battle sound that Activate started, if the battle
// still exists.
void CBattleDetailsWindow::Refill()
{
    if (Combat* battle = GetBattle())
        battle->StopSound();
}

int32_t CBattleDetailsWindow::HandleEvent(CKVEvent* event)
{
    // Map orders come before the page's own controls, and a non-zero answer ends the handling of
    // the event.
    if (owner)
        if (const int32_t r = owner->IssueMapOrder(event))
            return r;
    Combat* battle = GetBattle();
    if (!battle) {
        if (owner && !battle_id.IsNull()) {
            // Clearing the id makes the change of page happen once. On the next event it is null
            // and this branch is skipped.
            battle_id = CObjectId();
            if (owner->selection.head)
                owner->ShowSelectionPage();
            else
                owner->ShowSidebarWindow(11);
        }
        return CSidebarWindow::HandleEvent(event);
    }
    int32_t r = province_row ? province_row->HandleEvent(event) : 0;
    if (!r)
        r = attacker_list->HandleEvent(event);
    if (!r)
        defender_list->HandleEvent(event);
    const bool strike = battle->kind == kCombatBombardNavalB || battle->kind == kCombatBombardNavalC;
    // The expected number of attackers has to follow the same rule as CollectDivisions. Counting
    // all divisions in a carrier strike could differ from the rows for good, and the lists would
    // then be refilled, and scrolled to the top, at every event.
    const int32_t attackers = strike ? BattleCarrierCount(battle->attacker) : BattleSideDivisionCount(battle->attacker);
    const int32_t defenders = BattleSideDivisionCount(battle->defender);
    if (attacker_list->GetCount() != attackers || defender_list->GetCount() != defenders) {
        FillDivisionList(attacker_list, battle->attacker ? battle->attacker->GetUnits() : nullptr, true);
        FillDivisionList(defender_list, battle->defender ? battle->defender->GetUnits() : nullptr, false);
    }
    return CSidebarWindow::HandleEvent(event);
}

// Rebuilds the icon row from the modifiers the battle has marked as seen. The list holds borrowed
// icons and tooltip keys, and GetTooltipText1 reads it again later.
void CBattleDetailsWindow::BuildModifierIcons(Combat& battle)
{
    // Icons from the previous draw are parked before the list forgets them, so one whose modifier
    // no longer applies does not keep its old position.
    for (auto* n = shown_modifiers.head; n; n = n->next)
        BattleOff(n->value.icon);
    shown_modifiers.RemoveAll();
    const float encirclement = GameConstants.combat.value[21];
    for (int32_t i = 0; i < kBattleModifierIconCount; ++i) {
        const int32_t m = BattlekIcons[i].modifier;
        if (m >= 0 && m < BM_COUNT && battle.modifierSeen[m])
            shown_modifiers.AddTail({modifier_icons[i], BattleModifierTooltipKey(BattlekIcons[i], encirclement)});
    }
    int32_t n = 0;
    // Icons beyond the tenth get the parked position and stay in the list, which is why drawing
    // and tooltips both check x.
    for (auto* e = shown_modifiers.head; e; e = e->next, ++n) {
        int32_t px = 0, py = 0;
        BattleModifierIconPlace(n, px, py);
        e->value.icon->SetPosition(px, py);
    }
}

int32_t CBattleDetailsWindow::Draw(int32_t argument)
{
    CSidebarWindow::Draw(argument);
    Combat* battle = GetBattle();
    if (!battle)
        return 0;
    CImage* back = CScreen::backBuffer;
    CBitmapFont* font = BattlePageFont();
    // The unit background goes down first, as the illustration, icons and texts lie on top of it.
    unit_background->DrawAt(8, 112);
    const CombatEventRecord* current = battle->GetCombatEvent();
    // An event with a picture takes the place of the general illustration. An index of 7 or more
    // is treated here as no event.
    const bool hasEvent = current && current->index < 7;
    if (hasEvent)
        event_pictures[current->index]->DrawAt(64, 136);
    else
        illustration->DrawAt(64, 136);
    BuildModifierIcons(*battle);
    for (auto* n = shown_modifiers.head; n; n = n->next)
        if (n->value.icon->x != BattlekOff)
            n->value.icon->Draw(argument);
    progress->SetProgress(battle->GetBalance());
    // Centres the bar on x 128: a width of 100 would start it at 78.
    progress->DrawAt(128 - progress->GetWidth() / 2, 312);
    if (province_row) {
        province_row->SetPosition(16, 113);
        province_row->Draw(argument);
    }
    // Parked on each draw and placed again only for a land battle with an event, so the event
    // tooltip has no area to hit otherwise.
    BattleOff(event_background);
    char text[64];
    if (battle->kind == kCombatNaval && font) {
        // Distance and positioning are fractions scaled by 100 for display: a distance of 0.35
        // reads "35.0km".
        std::snprintf(text, sizeof text, "%.1fkm", double(BattleNavalDistance(*battle)) * 100.0);
        font->DrawTextCentered(text, 128, 192, back, RgbToPixel16(128, 128, 128));
        std::snprintf(text, sizeof text, "%.0f\\%%", double(BattleNavalPosition(battle->attacker)) * 100.0);
        font->DrawText(text, 68, 192, back, BattleWhite());
        std::snprintf(text, sizeof text, "%.0f\\%%", double(BattleNavalPosition(battle->defender)) * 100.0);
        font->DrawTextRight(text, 190, 192, back, BattleWhite());
    } else if (battle->kind == kCombatLand && hasEvent) {
        event_background->DrawAt(64, 256);
        if (font)
            font->DrawTextCentered(GetCombatEventName(current->index), 128, 260, back, BattleWhite());
    }
    // Writes into the shared local text, so each call has to be followed by its drawing before the
    // next one. A land battle shows divisions against command capacity, such as "12/9"; the other
    // kinds show just the number of divisions.
    auto count = [&](CCombatSide* side) {
        if (battle->kind == kCombatLand && side)
            std::snprintf(text, sizeof text, "%d/%d", side->divisionCount, side->commandCapacity);
        else
            std::snprintf(text, sizeof text, "%d", BattleSideDivisionCount(side));
    };
    attacker_shield->DrawAt(12, 136);
    if (attacker_portrait)
        attacker_portrait->DrawAt(20, 216);
    count(battle->attacker);
    if (font)
        font->DrawText(text, 64, 240, back, BattleWhite());
    attacker_list->SetTarget(back);
    attacker_list->SetPosition(16, 336);
    attacker_list->Draw(argument);
    defender_shield->DrawAt(200, 136);
    if (defender_portrait)
        defender_portrait->DrawAt(200, 216);
    count(battle->defender);
    if (font)
        font->DrawTextRight(text, 192, 240, back, BattleWhite());
    defender_list->SetTarget(back);
    defender_list->SetPosition(160, 336);
    // The argument is the distance still missing to x 136, so it is 0 once the scroll bar stands
    // there and repeated draws do not push it further.
    defender_list->ShiftScrollBar(136 - defender_list->scroll_bar_x);
    defender_list->Draw(argument);
    return 0;
}

bool CBattleDetailsWindow::TakesClickAt(int32_t px, int32_t py)
{
    return attacker_list->ContainsPoint(px, py) || defender_list->ContainsPoint(px, py);
}

const char* CBattleDetailsWindow::GetTooltipText1(int32_t px, int32_t py)
{
    Combat* battle = GetBattle();
    if (!battle || !battle->IsActive())
        return nullptr;
    // The tests run in order and the first hit answers, so where areas overlap the earlier one
    // wins.
    const CombatEventRecord* current = battle->GetCombatEvent();
    if (current && BattleHit(event_background, px, py))
        return GetCombatEventDescription(current->index);
    for (auto* n = shown_modifiers.head; n; n = n->next)
        if (n->value.icon->x != BattlekOff && BattleHit(n->value.icon, px, py))
            return TextDB.GetText(n->value.tooltip);
    if (battle->attacker && battle->attacker->commander && BattleHit(attacker_portrait, px, py))
        return battle->attacker->commander->GetTooltip().c_str();
    if (battle->defender && battle->defender->commander && BattleHit(defender_portrait, px, py))
        return battle->defender->commander->GetTooltip().c_str();
    if (BattleHit(attacker_shield, px, py))
        return BattleSideShieldText(battle->attacker);
    if (BattleHit(defender_shield, px, py)) {
        if (battle->kind != kCombatStrategic && battle->defender && battle->defender->GetCountry())
            return BattleSideShieldText(battle->defender);
        const CCountry* owner = battle->province ? battle->province->owner : nullptr;
        return owner ? owner->GetName() : nullptr;
    }
    if (BattleHit(progress, px, py)) {
        // The balance is the attacker's share. At 0.7 the attacker's text gets 70; at 0.3 the
        // defender's text gets 100 - 30 = 70, so the number shown is that of the leading side. An
        // even 0.5 counts for the attacker.
        const double b = double(battle->GetBalance());
        if (b >= 0.5)
            FormatText(BattleTipText, sizeof BattleTipText, TextDB.GetText("BATTLE_APROGRESS"), b * 100.0);
        else
            FormatText(BattleTipText, sizeof BattleTipText, TextDB.GetText("BATTLE_DPROGRESS"), 100.0 - b * 100.0);
        if (BattleEquipmentShown())
            if (const char* losses = battle->BuildLossesReport()) {
                // The losses are appended behind the text already in the buffer, with the
                // remaining space as the limit: after 40 characters, 4056 bytes are left.
                const size_t used = std::strlen(BattleTipText);
                std::snprintf(BattleTipText + used, sizeof BattleTipText - used, "%s", losses);
            }
        return BattleTipText;
    }
    // These areas cover the figures Draw writes at y 192: the attacker's position from x 68, the
    // distance centred on 128 and the defender's position ending at 190. They are fixed numbers,
    // so moving the texts means changing them here too.
    if (battle->kind == kCombatNaval && py > 191 && py < 204) {
        if (px > 68 && px < 88)
            return TextDB.GetText("ATTACKERS_POS");
        if (px > 170 && px < 190)
            return TextDB.GetText("DEFENDERS_POS");
        if (px > 90 && px < 168) {
            // The sides' reach: each side's engagement range stands for its firing range.
            const auto* a = dynamic_cast<const CNavalCombatSide*>(battle->attacker);
            const auto* d = dynamic_cast<const CNavalCombatSide*>(battle->defender);
            FormatText(BattleTipText, sizeof BattleTipText, TextDB.GetText("BATTLE_RANGE"),
                       a ? double(a->GetEngagementRange(0)) * 100.0 : 0.0, d ? double(d->GetEngagementRange(0)) * 100.0 : 0.0);
            return BattleTipText;
        }
    }
    // Tests the shields as if they stood 20 pixels lower. Hits on the shields themselves have
    // already returned above, so what is left is the strip beneath them.
    if (BattleHit(attacker_shield, px, py - 20) || BattleHit(defender_shield, px, py - 20))
        return TextDB.GetText("BATTLE_DIVRATIO");
    if (attacker_list->ContainsPoint(px, py))
        return attacker_list->GetTooltipText1(px, py);
    if (defender_list->ContainsPoint(px, py))
        return defender_list->GetTooltipText1(px, py);
    return nullptr;
}

// --- The battle sub-page ---

void CBattleSubWindow::Activate()
{
    // The base page comes first, as it chooses the battle and fills the lists; the rest clears the
    // map's selected province and sets the titles.
    CBattleDetailsWindow::Activate();
    ClearSelectedProvince();
    InvalidateMap();
    if (!owner)
        return;
    const CUnit* first = owner->selection.head ? owner->selection.head->value : nullptr;
    // The second title is the province of the first selected unit, and empty if there is no
    // selection or no province.
    const CProvince* where = first ? first->GetProvince() : nullptr;
    owner->SetPageTitles(TextDB.GetText("HEAD_LAN"), where ? where->GetName() : "");
}

// --- The combat list ---

CCombatListWindow::CCombatListWindow(CHumanCountry* newOwner) : CSidebarWindow(newOwner)
{
    for (int32_t i = 0; i < 5; ++i) {
        order_buttons[i] = new CButton(BattlekOrderButtons[i].picture, 0, -1);
        order_buttons[i]->solid = 1;
    }
    list = new CListBox(230, 510, 0, 0);
    list->SetTarget(CScreen::backBuffer);
}

CCombatListWindow::~CCombatListWindow()
{
    // Retired rows are no longer in the list, so they need their own deletion besides the loop
    // over the current rows.
    DeleteRetiredRows();
    for (auto* n = list->head; n; n = n->next)
        delete n->value;
    list->RemoveAll();
    delete list;
    for (CButton* b : order_buttons)
        delete b;
}

// May run only when no row from before the last rebuild is still executing a method; HandleEvent
// and Draw therefore call it before anything else.
void CCombatListWindow::DeleteRetiredRows()
{
    for (CListItem* row : retired_)
        delete row;
    retired_.clear();
}

// Walks the provinces by ascending id and keeps battles that may be shown, involve the human
// player and are active. In the sort orders 1 to 4 this sequence survives within the group and
// among the rest.
std::vector<Combat*> CCombatListWindow::ListedBattles()
{
    std::vector<Combat*> out;
    const int32_t count = ProvinceArray ? GetProvinceCount() : 0;
    for (int32_t id = 0; id < count; ++id) {
        const CProvince* p = GetProvince(uint32_t(id));
        if (!p || !p->HasCombat())
            continue;
        for (auto* n = p->combats->head; n; n = n->next)
            if (IsBattleShown(n->value) && n->value->InvolvesHumanPlayer() && n->value->IsActive())
                out.push_back(n->value);
    }
    return out;
}

void CCombatListWindow::Rebuild()
{
    ++rebuilds;
    // Taken before the list is emptied, so the player's scroll position can be restored at the
    // end.
    const float ratio = list->GetScrollRatio();
    // A plate's own click may bring the rebuild about: the old rows go at the next event or draw.
    for (auto* n = list->head; n; n = n->next)
        retired_.push_back(n->value);
    list->RemoveAll();
    // These pointers would otherwise still refer to rows that are about to be deleted.
    list->first_visible = nullptr;
    list->active = nullptr;
    list->selected = nullptr;
    // Two parallel arrays: an insertion has to use the same index in both, as the keys decide the
    // place and the battles become the rows.
    std::vector<CombatListKey> keys;
    std::vector<Combat*> rows;
    for (Combat* battle : ListedBattles()) {
        CombatListKey key{battle->kind, battle->province ? battle->province->GetName() : ""};
        const size_t at = CombatListInsertAt(keys, key, order);
        keys.insert(keys.begin() + std::ptrdiff_t(at), key);
        rows.insert(rows.begin() + std::ptrdiff_t(at), battle);
    }
    for (Combat* battle : rows)
        list->AddTail(new CBattlePlate(battle));
    list->ScrollToTop();
    list->ScrollToRatio(ratio);
}

int32_t CCombatListWindow::HandleEvent(CKVEvent* event)
{
    // Rows retired during an earlier event can go now, since the click that replaced them has
    // returned.
    DeleteRetiredRows();
    bool rebuild = false;
    int32_t buttonAnswer = 0;
    // Stops at the first button that answers, but looks at that button's click before leaving the
    // loop. The answer is returned only after the rebuild, so the new order is already in the
    // list.
    for (int32_t i = 0; i < 5 && !buttonAnswer; ++i) {
        buttonAnswer = order_buttons[i]->HandleEvent(event);
        if (order_buttons[i]->clicked) {
            order = i;
            rebuild = true;
        }
    }
    // Catches a battle that ended while another began, where the number of rows alone would look
    // unchanged. The kind is checked first because the cast is unchecked.
    for (auto* n = list->head; n && !rebuild; n = n->next)
        if (n->value->GetKind() == CBattlePlate::kKind && !static_cast<CBattlePlate*>(n->value)->GetBattle())
            rebuild = true;
    // The count comparison finds battles that were added or dropped; it searches all provinces and
    // is skipped when a rebuild is already due.
    if (rebuild || int32_t(ListedBattles().size()) != list->GetCount())
        Rebuild();
    if (buttonAnswer)
        return buttonAnswer;
    if (const int32_t r = list->HandleEvent(event))
        return r;
    return CSidebarWindow::HandleEvent(event);
}

int32_t CCombatListWindow::Draw(int32_t argument)
{
    DeleteRetiredRows();
    CSidebarWindow::Draw(argument);
    list_header->SetPosition(0, 96);
    list_header->Draw(argument);
    for (int32_t i = 0; i < 5; ++i) {
        order_buttons[i]->SetPosition(128 + 24 * i, 96);
        order_buttons[i]->Draw(argument);
    }
    list->SetTarget(CScreen::backBuffer);
    list->SetPosition(8, 128);
    list->Draw(argument);
    if (CBitmapFont* font = BattlePageFont())
        font->DrawText(TextDB.GetText("COMBATLIST"), 16, 104, CScreen::backBuffer, BattleWhite());
    return 0;
}

// Covers the list alone; the order buttons are not part of the answer.
bool CCombatListWindow::TakesClickAt(int32_t px, int32_t py) { return list->ContainsPoint(px, py); }

const char* CCombatListWindow::GetTooltipText1(int32_t px, int32_t py)
{
    for (int32_t i = 0; i < 5; ++i)
        if (order_buttons[i]->HitTestPixel(px, py))
            return TextDB.GetText(BattlekOrderButtons[i].tooltip);
    return list->ContainsPoint(px, py) ? list->GetTooltipText1(px, py) : nullptr;
}

const char* CCombatListWindow::GetTooltipText2(int32_t px, int32_t py)
{
    return list->ContainsPoint(px, py) ? list->GetTooltipText2(px, py) : nullptr;
}

// Ties the page numbers to their windows: 2 is the battle sub-page, 3 the details page and 11 the
// combat list, the number to which the details page switches when it has no battle. Each call of a
// maker creates a new window and hands it to the caller.
void RegisterBattlePages()
{
    RegisterSidebarPageMaker(2, [](CHumanCountry* o) -> CSidebarWindow* { return new CBattleSubWindow(o); });
    RegisterSidebarPageMaker(3, [](CHumanCountry* o) -> CSidebarWindow* { return new CBattleDetailsWindow(o); });
    RegisterSidebarPageMaker(11, [](CHumanCountry* o) -> CSidebarWindow* { return new CCombatListWindow(o); });
}
