// The tooltips of division and brigade types and of divisions: the values this country would field,
// its terrain and weather modifiers, and the places of a weather or terrain among those modifiers.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "core/Format.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "database/DomesticPolicy.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "core/GameSettings.h"
#include "units/Division.h"
#include "units/DivisionModel.h"
#include "units/EquipmentListText.h"

namespace {

// Passed as a division type, this asks for a brigade on its own, described by the first entry of
// the brigade arrays.
constexpr uint32_t kNoType = 140;
constexpr int kLandAttributes = 22, kAirAttributes = 18, kNavalAttributes = 21;
// Callers size their value buffers with this, so it must not be less than the longest of the three
// tables.
constexpr int kMostAttributes = 22;
constexpr int kNoKind = -1;

/** How a brigade adds to an attribute: not, plainly, or by the kind's own rule. */
enum AddRule : uint8_t { kNotAdded, kAdded, kOwnRule };

// One line of the attribute tooltip. A row's position in its table is also its index in the value
// arrays. ReadInstanceAttributes and the row constants below use these positions as plain numbers,
// so inserting or moving a row means changing them as well.
struct AttributeRow {
    const char* key;
    const char* oldKey;  // used while combat value 262 is off; null: the key alone
    float CDivisionModel::*field;
    // Consulted only when a brigade is added to a division; the division's own record contributes
    // every row that has a field.
    AddRule add;
};

using M = CDivisionModel;
// Marks a row that no record field fills directly, so AddRecordFields passes over it.
constexpr float M::*kNone = nullptr;

// The speed caps at rows 13 to 16 are not added from brigades: they hold the division's own caps,
// which ComputeUnitAttributes compares with the brigades present.
const AttributeRow kLandRows[kLandAttributes] = {
    {"BINFO_ORG", nullptr, &M::default_organisation, kAdded},
    {"BINFO_MOR", nullptr, &M::morale, kAdded},
    {"BINFO_SO", nullptr, &M::softness, kAdded},
    {"BINFO_HA", nullptr, &M::hard_attack, kAdded},
    {"BINFO_SA", nullptr, &M::soft_attack, kAdded},
    {"BINFO_AA", nullptr, &M::air_attack, kAdded},
    {"BINFO_DD", "UIW_2_DEFENCE", &M::defensiveness, kAdded},
    {"BINFO_TD", "UIW_2_TOUGHNESS", &M::toughness, kAdded},
    {"BINFO_AD", "UIW_2_AIRDEFENCE", &M::air_defence, kAdded},
    {"BINFO_SP", nullptr, &M::suppression, kAdded},
    {"EE_SPEED", nullptr, &M::max_speed, kAdded},
    {"EE_OUT_OF_FUEL_SPEED", nullptr, &M::out_of_fuel_speed, kNotAdded},
    {"BINFO_MS", nullptr, kNone, kOwnRule},
    {"EE_SPEED_CAP_ART", nullptr, &M::speed_cap_art, kNotAdded},
    {"EE_SPEED_CAP_AT", nullptr, &M::speed_cap_at, kNotAdded},
    {"EE_SPEED_CAP_AA", nullptr, &M::speed_cap_aa, kNotAdded},
    {"EE_SPEED_CAP_ENG", nullptr, &M::speed_cap_eng, kNotAdded},
    {"EE_WEIGHT", nullptr, &M::transport_weight, kAdded},
    {"BINFO_SU", nullptr, &M::supply_consumption, kAdded},
    {"BINFO_FU", nullptr, &M::fuel_consumption, kAdded},
    {"EE_OUT_OF_FUEL_COMBAT_MOD", nullptr, &M::no_fuel_combat_mod, kNotAdded},
    {"EE_OUT_OF_SUPPLY_COMBAT_MOD", nullptr, &M::no_supplies_combat_mod, kNotAdded},
};

// Range has its own rule because a brigade can only shorten it; adding the ranges would make the
// unit reach further.
const AttributeRow kAirRows[kAirAttributes] = {
    {"BINFO_ORG", nullptr, &M::default_organisation, kAdded},
    {"BINFO_MOR", nullptr, &M::morale, kAdded},
    {"BINFO_AA", nullptr, &M::air_attack, kAdded},
    {"BINFO_SA", nullptr, &M::soft_attack, kAdded},
    {"BINFO_HA", nullptr, &M::hard_attack, kAdded},
    {"BINFO_NAV", nullptr, &M::naval_attack, kAdded},
    {"BINFO_STR", nullptr, &M::strategic_attack, kAdded},
    {"BINFO_AD", "UIW_2_AIRDEFENCE", &M::air_defence, kAdded},
    {"BINFO_SUD", "UIW_2_SURFACEDEFENCE", &M::surface_defence, kAdded},
    {"BINFO_ADC", nullptr, &M::air_detection, kAdded},
    {"BINFO_SDC", nullptr, &M::surface_detection, kAdded},
    {"EE_SPEED", nullptr, &M::max_speed, kAdded},
    {"BINFO_RANGE", nullptr, &M::range, kOwnRule},
    {"EE_TRANSPORT_CAPACITY", nullptr, &M::transport_capability, kAdded},
    {"BINFO_SU", nullptr, &M::supply_consumption, kAdded},
    {"BINFO_FU", nullptr, &M::fuel_consumption, kAdded},
    {"EE_OUT_OF_FUEL_COMBAT_MOD", nullptr, &M::no_fuel_combat_mod, kNotAdded},
    {"EE_OUT_OF_SUPPLY_COMBAT_MOD", nullptr, &M::no_supplies_combat_mod, kNotAdded},
};

// The distance row is multiplied by 100 for display once everything has been added, and
// ReadInstanceAttributes applies the same scale to a real division.
const AttributeRow kNavalRows[kNavalAttributes] = {
    {"BINFO_ORG", nullptr, &M::default_organisation, kAdded},
    {"BINFO_MOR", nullptr, &M::morale, kAdded},
    {"BINFO_FD", nullptr, &M::distance, kAdded},
    {"BINFO_SEA", nullptr, &M::sea_attack, kAdded},
    {"BINFO_SUA", nullptr, &M::sub_attack, kAdded},
    {"BINFO_SCA", nullptr, &M::convoy_attack, kAdded},
    {"BINFO_AA", nullptr, &M::air_attack, kAdded},
    {"BINFO_SHOR", nullptr, &M::shore_bombardment, kAdded},
    {"BINFO_SD", "UIW_2_SEADEFENCE", &M::sea_defence, kAdded},
    {"BINFO_AD", "UIW_2_AIRDEFENCE", &M::air_defence, kAdded},
    {"BINFO_SDC", nullptr, &M::surface_detection, kAdded},
    {"BINFO_SUC", nullptr, &M::sub_detection, kAdded},
    {"BINFO_ADC", nullptr, &M::air_detection, kAdded},
    {"BINFO_VIS", nullptr, &M::visibility, kAdded},
    {"EE_SPEED", nullptr, &M::max_speed, kAdded},
    {"BINFO_RANGE", nullptr, &M::range, kAdded},
    {"EE_TRANSPORT_CAPACITY", nullptr, &M::transport_capability, kAdded},
    {"BINFO_SU", nullptr, &M::supply_consumption, kAdded},
    {"BINFO_FU", nullptr, &M::fuel_consumption, kAdded},
    {"EE_OUT_OF_FUEL_COMBAT_MOD", nullptr, &M::no_fuel_combat_mod, kNotAdded},
    {"EE_OUT_OF_SUPPLY_COMBAT_MOD", nullptr, &M::no_supplies_combat_mod, kNotAdded},
};

const AttributeRow* RowsOfKind(uint32_t kind, int& count)
{
    switch (kind) {
    case 0: count = kLandAttributes; return kLandRows;
    case 1: count = kAirAttributes; return kAirRows;
    case 2: count = kNavalAttributes; return kNavalRows;
    // An unknown kind gives no rows and a count of 0, so loops over the count do nothing.
    default: count = 0; return nullptr;
    }
}

// The land rows with a rule of their own.
constexpr int kLandSpeed = 10, kLandOutOfFuelSpeed = 11, kLandSpeedCap = 12, kLandCapEng = 16;
constexpr int kLandWeight = 17, kLandNoFuel = 20, kLandNoSupplies = 21;
constexpr int kAirRange = 12, kAirTransport = 13, kAirNoFuel = 16, kAirNoSupplies = 17;
constexpr int kNavalDistance = 2, kNavalTransport = 16, kNavalNoFuel = 19, kNavalNoSupplies = 20;

/** The settings block's word at an offset; both text switches count as on without settings. */
bool UserConfigSwitch(int offset)
{
    if (!GameSettings || !GameSettings->block)
        return true;
    // The word is put together byte by byte, lowest first, so the offset need not be aligned. Any
    // nonzero value means on.
    const uint8_t* b = GameSettings->block + offset;
    return (uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24) != 0;
}

/** 0 land, 1 air, 2 naval by the base type: 140 counts as air. */
int KindOfDivisionType(uint32_t divisionType)
{
    const int32_t base = GetDivisionBaseType(divisionType);
    // Base type 11 is land, 12 and 20 are air, 21 is naval.
    if (base < 12)
        return 0;
    if (base <= 20 || base == int32_t(kNoType))
        return 1;
    return 2;
}

int KindOfBrigadeType(uint32_t brigadeType)
{
    // Type 0 means no brigade. Callers compare the result with the kind they are working on, so
    // kNoKind makes them skip the slot.
    if (brigadeType == 0 || brigadeType >= uint32_t(kUnitTypeSlots))
        return kNoKind;
    const int32_t k = BrigadeKinds[brigadeType];
    return k >= 0 && k <= 2 ? k : kNoKind;
}

int KindOfDivision(const CDivision& d)
{
    // The first flag set decides, in the order land, air, naval; with none set the division has no
    // kind.
    for (int k = 0; k < 3; ++k) {
        const int flag = k == 0 ? kFlagLand : k == 1 ? kFlagAir : kFlagNaval;
        if (d.flags[flag])
            return k;
    }
    return kNoKind;
}

const char* TextOf(const char* key) { return TextDB.GetText(key); }

// Chosen for a line without values. The text still goes through the formatter, so percent signs in
// it are read as format codes.
void AppendLine(std::string& out, const char* format)
{
    char line[256];
    FormatText(line, sizeof line, format);
    out += line;
}

template <class... Args>
void AppendLine(std::string& out, const char* format, const Args&... args)
{
    // A line is put together in 256 bytes before it joins the text, which bounds the length of a
    // translated line.
    char line[256];
    FormatText(line, sizeof line, format, args...);
    out += line;
}

/** The organisation factors of a type and its brigades, combined by the game's brigade rule, without
 *  the floor the production factor keeps. */
double CombineOrganisationFactor(const CCountry& c, uint32_t divisionType, const uint32_t* brigadeTypes)
{
    constexpr int kOrganisation = 2;
    // A type outside the table starts from 0, which leaves only the brigades' factors.
    double v = divisionType < uint32_t(kUnitTypeSlots) ? c.division_type_factors[divisionType][kOrganisation] : 0.0;
    double b[5];
    int count = 0;
    for (int slot = 0; slot < 5; ++slot) {
        const uint32_t t = brigadeTypes ? brigadeTypes[slot] : 0;
        // Filled slots are packed together: brigades in slots 0 and 3 become b[0] and b[1] with a
        // count of 2, so empty slots do not enter the combination.
        if (t > 0 && t < uint32_t(kUnitTypeSlots))
            b[count++] = c.brigade_type_factors[t][kOrganisation];
    }
    return CCountry::CombineBrigadeFactors(GlobalData.brigade_modifier_mode, v, b, count);
}

float PolicyOrganisationFactor(const CDomesticPolicy* policy)
{
    constexpr int kMaxOrganisationEffect = 5;
    // Without a policy the factor is 1, which leaves organisation unchanged.
    return policy ? policy->GetEffect(kMaxOrganisationEffect) : 1.0f;
}

/** Adds the fields of a record that the rule selects; null adds nothing. */
void AddRecordFields(float* out, const AttributeRow* rows, int count, const CDivisionModel* record, bool onlyAdded)
{
    if (!record)
        return;
    // With onlyAdded set, rows marked kNotAdded or kOwnRule are left to the caller. That is how
    // brigades are added; a division's own records go in with it off.
    for (int i = 0; i < count; ++i)
        if (rows[i].field && (!onlyAdded || rows[i].add == kAdded))
            out[i] += record->*rows[i].field;
}

float FieldSum(const CDivisionModel* a, const CDivisionModel* b, float CDivisionModel::*field)
{
    // A missing record counts as 0, so a type without modifiers still yields the model's value.
    return (a ? a->*field : 0.0f) + (b ? b->*field : 0.0f);
}

/** The instance's own values of the kind's attributes. */
void ReadInstanceAttributes(float* out, uint32_t kind, const CDivision& d)
{
    // Supply and fuel use shrink with strength: at strength 50 the tooltip shows half of the full
    // consumption.
    const float strengthShare = d.strength / 100.0f;
    const float speed = d.GetMaxSpeed();
    if (kind == 0) {
        out[0] = d.GetMaxOrganisation();
        out[1] = d.morale;
        // The flags chose the kind, but these fields exist only in the derived class. If the
        // object is of another class, they keep the zeros the caller set.
        if (const auto* land = dynamic_cast<const CLandDivision*>(&d)) {
            out[2] = land->softness;
            out[3] = land->hard_attack;
            out[4] = land->soft_attack;
            out[6] = land->defensiveness;
            out[7] = land->toughness;
            out[13] = land->speed_cap_art;
            out[14] = land->speed_cap_at;
            out[15] = land->speed_cap_aa;
            out[16] = land->speed_cap_eng;
        }
        out[5] = d.air_attack;
        out[8] = d.air_defence;
        out[9] = d.suppression;
        out[kLandSpeed] = speed;
        out[kLandOutOfFuelSpeed] = d.out_of_fuel_speed;
        // The cap is reported only where it bites: with speed 8 a cap of 6 is shown, while a cap
        // of 10 becomes 0 and its line disappears.
        out[kLandSpeedCap] = d.brigade_speed_cap < speed ? d.brigade_speed_cap : 0.0f;
        out[kLandWeight] = d.weight;
        out[18] = d.supply_consumption * strengthShare;
        out[19] = d.fuel_consumption * strengthShare;
        // The factor is stored as an offset from 1: -0.5 becomes a multiplier of 0.5, and 0
        // becomes 1.0, which IsAttributeShown hides.
        out[kLandNoFuel] = d.no_fuel_combat_factor + 1.0f;
        out[kLandNoSupplies] = d.no_supplies_combat_factor + 1.0f;
    } else if (kind == 1) {
        out[0] = d.GetMaxOrganisation();
        out[1] = d.morale;
        out[2] = d.air_attack;
        if (const auto* air = dynamic_cast<const CAirDivision*>(&d)) {
            out[3] = air->soft_attack;
            out[4] = air->hard_attack;
            out[5] = air->naval_attack;
            out[6] = air->strategic_attack;
            out[8] = air->surface_defence;
            out[9] = air->air_detection;
            out[10] = air->surface_detection;
        }
        out[7] = d.air_defence;
        out[11] = speed;
        // The shorter of the two ranges is shown, in line with the rule that the smallest range
        // limits an air unit.
        out[kAirRange] = d.range[0] < d.range[1] ? d.range[0] : d.range[1];
        out[kAirTransport] = d.transport_capability;
        out[14] = d.supply_consumption * strengthShare;
        out[15] = d.fuel_consumption * strengthShare;
        out[kAirNoFuel] = d.no_fuel_combat_factor + 1.0f;
        out[kAirNoSupplies] = d.no_supplies_combat_factor + 1.0f;
    } else {
        out[0] = d.GetMaxOrganisation();
        out[1] = d.morale;
        if (const auto* naval = dynamic_cast<const CNavalDivision*>(&d)) {
            out[kNavalDistance] = naval->distance * 100.0f;
            out[3] = naval->sea_attack;
            out[4] = naval->sub_attack;
            out[5] = naval->convoy_attack;
            out[7] = naval->shore_bombardment;
            out[8] = naval->sea_defence;
            out[10] = naval->surface_detection;
            out[11] = naval->sub_detection;
            out[12] = naval->air_detection;
            out[13] = naval->visibility;
        }
        out[6] = d.air_attack;
        out[9] = d.air_defence;
        out[14] = speed;
        out[15] = d.range[0];
        out[kNavalTransport] = d.transport_capability;
        out[17] = d.supply_consumption * strengthShare;
        out[18] = d.fuel_consumption * strengthShare;
        out[kNavalNoFuel] = d.no_fuel_combat_factor + 1.0f;
        out[kNavalNoSupplies] = d.no_supplies_combat_factor + 1.0f;
    }
}

/** Whether attribute i of the kind has a line. */
bool IsAttributeShown(uint32_t kind, int i, const float* v, bool brigadeAlone)
{
    // A brigade on its own lists just what it changes. This also drops the fuel and supply
    // modifiers, which stay 0 for it.
    if (brigadeAlone && v[i] == 0.0f)
        return false;
    if (kind == 0) {
        // Hidden when the value is not negative and exceeds the normal speed, or when the game
        // constant is -1. With speed 8, a value of 10 is hidden while 3 is shown.
        if (i == kLandOutOfFuelSpeed)
            return !((v[i] >= 0.0f && v[kLandSpeed] < v[i]) || GameConstants.combat.value[210] == -1.0f);
        if (i >= kLandSpeedCap && i <= kLandCapEng)
            return v[i] != 0.0f;
        // Weight is computed with the rest but gets no line in the land tooltip.
        if (i == kLandWeight)
            return false;
        // A multiplier of exactly 1 has no effect, so it is not worth a line.
        if (i == kLandNoFuel || i == kLandNoSupplies)
            return v[i] != 1.0f;
        return true;
    }
    if (kind == 1) {
        if (i == kAirTransport)
            return v[i] != 0.0f;
        if (i == kAirNoFuel || i == kAirNoSupplies)
            return v[i] != 1.0f;
        return true;
    }
    if (i == kNavalTransport)
        return v[i] != 0.0f;
    if (i == kNavalNoFuel || i == kNavalNoSupplies)
        return v[i] != 1.0f;
    return true;
}

// The first 16 names share their index with the attack modifiers: eight for weather and night,
// then eight for terrain.
constexpr const char* kRowNames[19] = {
    "EYR_CLEAR", "EYR_BLIZZARD", "EYR_SNOW",  "EYR_FROZEN", "EYR_RAIN",  "EYR_STORM", "EYR_MUDDY",
    "EYR_NIGHT", "EYR_PLAIN",    "EYR_DESERT", "EYR_MOUNTAIN", "EYR_HILLS", "EYR_FOREST", "EYR_JUNGLE",
    "EYR_MARSH", "EYR_URBAN",    "EYR_RIVER_ATTACK", "EYR_FORT_ATTACK", "EYR_SHORE_ATTACK",
};
// Attack modifiers start at 0, defence at 19 and movement at 35. Plain is row 8, so its three
// values are at 8, 27 and 43. Rows 16 to 18 have an attack value only.
constexpr int kRiverAttack = 16, kShoreAttack = 17, kFortAttack = 18, kDefence = 19, kMovement = 35;

// The style picks the parts and their order; attributes come before modifiers wherever both
// appear. Only style 9 uses the equipment text, so callers build it for that style alone. An
// unknown style gives an empty text.
std::string JoinPieces(uint32_t style, const std::string& e, const std::string& s, const std::string& d,
                       const std::string& a, const std::string& m)
{
    switch (style) {
    case 0: return a;
    case 1: return m;
    case 2: return a + m;
    case 3: return s + a;
    case 4: return s + m;
    case 5: return s + a + m;
    case 6: return d + a;
    case 7: return d + m;
    case 8: return d + a + m;
    case 9: return e + a + m;
    default: return std::string();
    }
}

// Building a std::string from a null pointer is undefined, so a missing text is turned into an
// empty one here.
std::string TextOrEmpty(const char* text) { return text ? std::string(text) : std::string(); }

}  // namespace

// Weather ids run in a different order from the modifier rows, hence the table: weather 1 is index
// 3 when attacking and 22 when defending. An unknown weather gives 51, which callers must
// recognise before using the result.
uint32_t CCountry::GetWeatherCombatModifierIndex(uint32_t weather, uint8_t attacking)
{
    constexpr uint32_t kAttack[7] = {0, 3, 4, 2, 5, 1, 6};
    if (weather >= 7)
        return 51;
    return kAttack[weather] + (attacking > 0 ? 0 : kDefence);
}

// Terrain 1 maps to 12 when attacking and to 12 + 19 = 31 when defending; an unknown terrain gives
// 51.
uint32_t CCountry::GetTerrainCombatModifierIndex(uint32_t terrain, uint8_t attacking)
{
    constexpr uint32_t kAttack[8] = {8, 12, 10, 9, 14, 11, 13, 15};
    if (terrain >= 8)
        return 51;
    return kAttack[terrain] + (attacking > 0 ? 0 : kDefence);
}

// The table already includes the movement offset: terrain 0 is 35 + 8 = 43. The argument is
// signed, so negative ids must be caught as well.
uint32_t CCountry::GetTerrainMoveModifierIndex(int32_t terrain)
{
    constexpr uint32_t kMove[8] = {43, 47, 45, 44, 49, 46, 48, 50};
    return terrain >= 0 && terrain < 8 ? kMove[terrain] : 51;
}

// Index 42 is absent because it belongs to the night row, which is not a weather id.
uint32_t CCountry::GetWeatherMoveModifierIndex(int32_t weather)
{
    constexpr uint32_t kMove[7] = {35, 38, 39, 37, 40, 36, 41};
    return weather >= 0 && weather < 7 ? kMove[weather] : 51;
}

// Fills one array of percentages from a real division, from a lone brigade, or from a division
// type plus its brigades, then turns it into multipliers and prints the rows that matter for the
// kind. A given division takes precedence over the type arguments.
std::string CCountry::GetUnitModifierText(const CDivision* division, uint32_t divisionType,
                                          const uint32_t brigadeTypes[5]) const
{
    std::string out;
    if (!UserConfigSwitch(kUserConfigModifierTextOffset))
        return out;
    float v[kModifierSlots] = {};
    int kind = kNoKind;
    bool changedRowsOnly = false;
    if (division) {
        kind = KindOfDivision(*division);
        // A division stores fractions while the templates hold percentages, so 0.25 is raised to
        // 25 to share the conversion below.
        for (int i = 0; i < kModifierSlots; ++i)
            v[i] = division->combat_modifiers[i] * 100.0f;
    } else if (divisionType == kNoType) {
        const uint32_t bt = brigadeTypes ? brigadeTypes[0] : 0;
        if (bt == 0 || bt >= uint32_t(kUnitTypeSlots))
            return out;
        kind = KindOfBrigadeType(bt);
        changedRowsOnly = true;
        bool any = false;
        for (int i = 0; i < kModifierSlots; ++i) {
            v[i] = brigade_upgrade_templates[bt][i];
            any = any || v[i] != 0.0f;
        }
        // A brigade that changes nothing gives no text at all, not even the header.
        if (!any)
            return out;
    } else if (divisionType < uint32_t(kUnitTypeSlots)) {
        kind = KindOfDivisionType(divisionType);
        for (int i = 0; i < kModifierSlots; ++i)
            v[i] = division_upgrade_templates[divisionType][i];
        for (int slot = 0; slot < 5 && brigadeTypes; ++slot) {
            const uint32_t bt = brigadeTypes[slot];
            if (bt == 0 || bt >= uint32_t(kUnitTypeSlots))
                continue;
            // Percentages are added, not multiplied: +10 from the type and -5 from a brigade give
            // a multiplier of 1.05.
            for (int i = 0; i < kModifierSlots; ++i)
                v[i] += brigade_upgrade_templates[bt][i];
        }
    }
    if (kind == kNoKind)
        return out;
    double f[kModifierSlots];
    // An untouched slot gives exactly 1.0 here, and the comparison in `written` depends on that.
    for (int i = 0; i < kModifierSlots; ++i)
        f[i] = double(v[i] * 0.01f + 1.0f);
    // Divisions get every row of their kind. For a lone brigade a row is written if at least one
    // of its columns differs from 1.
    auto written = [&](std::initializer_list<int> indices) {
        if (!changedRowsOnly)
            return true;
        for (int i : indices)
            if (f[i] != 1.0)
                return true;
        return false;
    };
    AppendLine(out, TextOf(kind == 0 ? "MODIFIERS_HEADER_3" : "MODIFIERS_HEADER_2"));
    const char* line1 = TextOf("MODIFIERS_LINE_1");
    const char* line2 = TextOf("MODIFIERS_LINE_2");
    if (kind == 0) {
        const char* line3 = TextOf("MODIFIERS_LINE_3");
        // Land units have attack, defence and movement values for each weather and terrain row.
        for (int i = 0; i < 16; ++i)
            if (written({i, kDefence + i, kMovement + i}))
                AppendLine(out, line3, f[i], f[kDefence + i], f[kMovement + i], TextOf(kRowNames[i]));
        for (int i : {kRiverAttack, kFortAttack, kShoreAttack})
            if (written({i}))
                AppendLine(out, line1, f[i], TextOf(kRowNames[i]));
    } else if (kind == 1) {
        // Air units get attack and defence for weather and night, but no movement column.
        for (int i = 0; i < 8; ++i)
            if (written({i, kDefence + i}))
                AppendLine(out, line2, f[i], f[kDefence + i], TextOf(kRowNames[i]));
        for (int i : {8, 9, 10, 11, 12, 13, 14, 15, kFortAttack})
            if (written({i}))
                AppendLine(out, line1, f[i], TextOf(kRowNames[i]));
    } else {
        // Row 6, mud, is left out for ships, as are the terrain rows.
        for (int i : {0, 1, 2, 3, 4, 5, 7})
            if (written({i, kDefence + i}))
                AppendLine(out, line2, f[i], f[kDefence + i], TextOf(kRowNames[i]));
    }
    return out;
}

// The output is indexed like the rows of RowsOfKind and needs room for all of them, up to 22
// floats. A division, type or brigade that does not match the kind leaves zeros; an unknown kind
// leaves the array untouched.
void CCountry::ComputeUnitAttributes(float* out, uint32_t kind, const CDivision* division, uint32_t divisionType,
                                     int16_t model, const uint32_t brigadeTypes[5],
                                     const int32_t brigadeModels[5]) const
{
    int count = 0;
    const AttributeRow* rows = RowsOfKind(kind, count);
    if (!out || !rows)
        return;
    for (int i = 0; i < count; ++i)
        out[i] = 0.0f;
    // A model of -1, or no model list at all, stands for the latest brigade model this country
    // has.
    auto brigadeModelOf = [&](int slot, uint32_t bt) {
        const int32_t m = brigadeModels ? brigadeModels[slot] : -1;
        return m == -1 ? GetLatestBrigadeModel(bt) : m;
    };
    const float policyFactor = PolicyOrganisationFactor(policy);

    // A real division already carries its values, so no type modifiers, brigades or policy are
    // applied on top of them.
    if (division) {
        if (KindOfDivision(*division) == int(kind))
            ReadInstanceAttributes(out, kind, *division);
        return;
    }

    if (divisionType == kNoType) {
        const uint32_t bt = brigadeTypes ? brigadeTypes[0] : 0;
        if (bt == 0 || KindOfBrigadeType(bt) != int(kind))
            return;
        const CDivisionModel* record = GlobalData.GetBrigadeModel(bt, brigadeModelOf(0, bt));
        const CDivisionModel* mods = GetBrigadeTypeModifiers(bt);
        // The model's record and the country's modifiers for the type are added together, and
        // either may be missing.
        for (const CDivisionModel* r : {record, mods}) {
            if (!r)
                continue;
            for (int i = 0; i < count; ++i) {
                const AttributeRow& row = rows[i];
                // A brigade alone has no speed caps of its own kind nor combat modifiers.
                const bool kept = kind == 0 ? (i == kLandOutOfFuelSpeed || (i > kLandSpeedCap && i <= kLandCapEng) ||
                                               i == kLandNoFuel || i == kLandNoSupplies)
                                            : (kind == 1 ? (i == kAirNoFuel || i == kAirNoSupplies)
                                                         : (i == kNavalNoFuel || i == kNavalNoSupplies));
                if (kept)
                    continue;
                // This row has no field of its own in the table, so a lone brigade shows the cap
                // it would impose.
                if (kind == 0 && i == kLandSpeedCap)
                    out[i] += r->speed_cap;
                else if (row.field)
                    out[i] += r->*row.field;
            }
        }
        // Organisation 40 with a type factor of 0.1 and a policy factor of 1 becomes 44.
        out[0] = out[0] * (1.0f + brigade_type_factors[bt][2]) * policyFactor;
        if (kind == 2)
            out[kNavalDistance] *= 100.0f;
        return;
    }

    if (divisionType >= uint32_t(kUnitTypeSlots) || KindOfDivisionType(divisionType) != int(kind))
        return;
    // The division's model and the country's modifiers go in with all their fields, including the
    // special speed caps that the brigade loop checks later.
    AddRecordFields(out, rows, count, GlobalData.GetDivisionModel(divisionType, model), false);
    AddRecordFields(out, rows, count, GetDivisionTypeModifiers(divisionType), false);
    // Stands for no cap yet, so the first real cap is smaller and replaces it, and without one the
    // speed is left alone.
    if (kind == 0)
        out[kLandSpeedCap] = std::numeric_limits<float>::max();
    for (int slot = 0; slot < 5 && brigadeTypes; ++slot) {
        const uint32_t bt = brigadeTypes[slot];
        if (bt == 0 || KindOfBrigadeType(bt) != int(kind))
            continue;
        const CDivisionModel* record = GlobalData.GetBrigadeModel(bt, brigadeModelOf(slot, bt));
        const CDivisionModel* mods = GetBrigadeTypeModifiers(bt);
        AddRecordFields(out, rows, count, record, true);
        AddRecordFields(out, rows, count, mods, true);
        if (kind == 0) {
            const float cap = FieldSum(record, mods, &M::speed_cap);
            // A sum of 0 means the brigade sets no cap. Brigades with caps of 8, 0 and 6 leave 6.
            if (cap != 0.0f && cap < out[kLandSpeedCap])
                out[kLandSpeedCap] = cap;
            // Artillery, anti-tank, anti-air and engineers bring the division's own caps for them.
            const int own = bt == 1 ? 13 : bt == 5 ? 14 : bt == 11 ? 15 : bt == 13 ? 16 : 0;
            // Brigades do not add to rows 13 to 16, so the value read here is still the division's
            // own.
            if (own && out[own] > 0.0f && out[own] < out[kLandSpeedCap])
                out[kLandSpeedCap] = out[own];
        } else if (kind == 1) {
            const float range = FieldSum(record, mods, &M::range);
            // The shortest range wins, and 0 means the brigade has no limit to impose.
            if (range != 0.0f && range < out[kAirRange])
                out[kAirRange] = range;
        }
    }
    const double f = CombineOrganisationFactor(*this, divisionType, brigadeTypes);
    // Organisation 50 with a combined factor of 0.1 and a policy factor of 1.1 becomes 50 x 1.1 x
    // 1.1 = 60.5.
    out[0] = float(double(out[0]) * (f + 1.0) * double(policyFactor));
    if (kind == 0) {
        // The records hold offsets from 1, so this turns them into the multipliers that the
        // display expects.
        out[kLandNoFuel] += 1.0f;
        out[kLandNoSupplies] += 1.0f;
        // With speed 8 and a cap of 6 the speed becomes 6. The cap is cleared only afterwards, and
        // the zero removes its line because the speed already shows the limit.
        if (out[kLandSpeedCap] < out[kLandSpeed])
            out[kLandSpeed] = out[kLandSpeedCap];
        out[kLandSpeedCap] = 0.0f;
        const float softest = GameConstants.combat.value[226];
        // The floor is applied after all brigades are in, since several of them together may push
        // softness below it.
        if (out[2] < softest)
            out[2] = softest;
    } else if (kind == 1) {
        out[kAirNoFuel] += 1.0f;
        out[kAirNoSupplies] += 1.0f;
    } else {
        // Scaling happens once, after the loop, so that the brigades' shares are scaled along with
        // the division's.
        out[kNavalDistance] *= 100.0f;
        out[kNavalNoFuel] += 1.0f;
        out[kNavalNoSupplies] += 1.0f;
    }
}

// Works out the kind, lets ComputeUnitAttributes fill the values and prints those that
// IsAttributeShown accepts, in table order.
std::string CCountry::GetUnitAttributeText(const CDivision* division, uint32_t divisionType, int16_t model,
                                           const uint32_t brigadeTypes[5], const int32_t brigadeModels[5]) const
{
    std::string out;
    if (!UserConfigSwitch(kUserConfigAttributeTextOffset))
        return out;
    AppendLine(out, TextOf("UNIT_ATTRIBUTES_HEADER"));
    int kind = kNoKind;
    bool brigadeAlone = false;
    if (division) {
        kind = KindOfDivision(*division);
    } else if (divisionType == kNoType) {
        kind = KindOfBrigadeType(brigadeTypes ? brigadeTypes[0] : 0);
        brigadeAlone = kind != kNoKind;
    } else if (divisionType < uint32_t(kUnitTypeSlots)) {
        kind = KindOfDivisionType(divisionType);
    }
    if (kind == kNoKind)
        return out;
    // Sized for the longest table, so one buffer serves every kind.
    float v[kMostAttributes] = {};
    ComputeUnitAttributes(v, uint32_t(kind), division, divisionType, model, brigadeTypes, brigadeModels);
    int count = 0;
    const AttributeRow* rows = RowsOfKind(uint32_t(kind), count);
    const bool newKeys = GameConstants.combat.on[262] != 0;
    const char* line = TextOf("UNIT_ATTRIBUTES_LINE");
    int shown = 0;
    for (int i = 0; i < count; ++i) {
        if (!IsAttributeShown(uint32_t(kind), i, v, brigadeAlone))
            continue;
        char value[64];
        // Whole numbers are shown without decimals and others with two: 12 stays 12, and 12.5
        // becomes 12.50.
        FormatText(value, sizeof value, v[i] == std::trunc(v[i]) ? "%.f" : "%.2f", double(v[i]));
        // The old key is used only for rows that have one, and only while the switch is off.
        const char* key = rows[i].oldKey && !newKeys ? rows[i].oldKey : rows[i].key;
        AppendLine(out, line, TextOf(key), value);
        ++shown;
    }
    // A lone brigade with no line to show gives an empty text, not a bare header.
    if (brigadeAlone && shown == 0)
        out.clear();
    return out;
}

std::string CCountry::GetDivisionTemplateTooltip(uint32_t divisionType, int16_t model, const uint32_t brigadeTypes[5],
                                                 const int32_t brigadeModels[5], uint32_t style) const
{
    if (divisionType == kNoType) {
        const uint32_t bt = brigadeTypes ? brigadeTypes[0] : 0;
        const int32_t bm = brigadeModels ? brigadeModels[0] : -1;
        // The narrowing keeps -1 intact, so the brigade tooltip still reads it as the latest
        // model.
        return GetBrigadeTypeTooltip(bt, int16_t(bm), style);
    }
    if (style > 9)
        return std::string();
    EquipmentListBrigade brigades[5];
    for (int slot = 0; slot < 5 && brigadeTypes; ++slot)
        if (brigadeTypes[slot] != 0) {
            brigades[slot].type = int32_t(brigadeTypes[slot]);
            brigades[slot].model = brigadeModels ? brigadeModels[slot] : -1;
            // The equipment list is given definite models, so -1 is resolved here. The attribute
            // text receives the original arrays and resolves them itself.
            if (brigades[slot].model == -1)
                brigades[slot].model = GetLatestBrigadeModel(brigadeTypes[slot]);
        }
    const std::string e = style == 9 ? TextOrEmpty(GetModelEquipmentListText(int32_t(divisionType), model, 100.0f,
                                                                             brigades))
                                     : std::string();
    return JoinPieces(style, e, TextOrEmpty(GetDivisionTypeShortDesc(int32_t(divisionType))),
                      TextOrEmpty(GetDivisionTypeDesc(int32_t(divisionType))),
                      GetUnitAttributeText(nullptr, divisionType, model, brigadeTypes, brigadeModels),
                      GetUnitModifierText(nullptr, divisionType, brigadeTypes));
}

// Describes the type without brigades. All types are 0, so the zero models beside them are not
// read.
std::string CCountry::GetDivisionTypeTooltip(uint32_t divisionType, int16_t model, uint32_t style) const
{
    if (divisionType == kNoType)
        return std::string();
    const uint32_t none[5] = {};
    const int32_t noModels[5] = {};
    return GetDivisionTemplateTooltip(divisionType, model, none, noModels, style);
}

// The brigade goes into the first slot, which is where the attribute and modifier texts look for a
// lone brigade.
std::string CCountry::GetBrigadeTypeTooltip(uint32_t brigadeType, int16_t model, uint32_t style) const
{
    if (brigadeType == 0 || style > 9)
        return std::string();
    const uint32_t types[5] = {brigadeType, 0, 0, 0, 0};
    const int32_t models[5] = {model, 0, 0, 0, 0};
    EquipmentListBrigade brigades[5];
    brigades[0].type = int32_t(brigadeType);
    brigades[0].model = model == -1 ? GetLatestBrigadeModel(brigadeType) : model;
    const std::string e =
        style == 9 ? TextOrEmpty(GetModelEquipmentListText(int32_t(kNoType), 0, 100.0f, brigades)) : std::string();
    return JoinPieces(style, e, TextOrEmpty(GetBrigadeTypeShortDesc(int32_t(brigadeType))),
                      TextOrEmpty(GetBrigadeTypeDesc(int32_t(brigadeType))),
                      GetUnitAttributeText(nullptr, kNoType, model, types, models),
                      GetUnitModifierText(nullptr, kNoType, types));
}

std::string CCountry::GetDivisionTooltip(const CDivision* division, uint32_t style) const
{
    if (!division || style > 9)
        return std::string();
    uint32_t types[5];
    int32_t models[5];
    EquipmentListBrigade brigades[5];
    for (int slot = 0; slot < 5; ++slot) {
        // An empty or negative slot becomes 0, the value the other methods take for no brigade.
        types[slot] = division->brigade_types[slot] > 0 ? uint32_t(division->brigade_types[slot]) : 0;
        models[slot] = division->brigade_models[slot];
        if (types[slot]) {
            brigades[slot].type = int32_t(types[slot]);
            // The model is taken as it stands, without replacing it by the latest one, because the
            // tooltip describes what the division has.
            brigades[slot].model = models[slot];
        }
    }
    const std::string e =
        style == 9 ? TextOrEmpty(GetModelEquipmentListText(division->type, division->model, 100.0f, brigades))
                   : std::string();
    // A negative type cannot be passed on as unsigned, so it becomes kNoType. This does not turn
    // the text into a brigade's, because both text methods look at the division first.
    const uint32_t type = division->type >= 0 ? uint32_t(division->type) : kNoType;
    return JoinPieces(style, e, TextOrEmpty(GetDivisionTypeShortDesc(division->type)),
                      TextOrEmpty(GetDivisionTypeDesc(division->type)),
                      GetUnitAttributeText(division, type, int16_t(division->model), types, models),
                      GetUnitModifierText(division, type, types));
}
