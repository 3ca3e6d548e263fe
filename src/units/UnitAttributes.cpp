/*
 * Turns row numbers of the land, air and naval attribute listings into text keys and labels, and
 * decides which rows a listing displays. Three constant tables hold the keys, and one shared
 * lookup checks the range and picks the key for all of them. The visibility tests use bare row
 * numbers that match table positions, so moving a table row means changing those numbers too.
 */
#include "units/UnitAttributes.h"

#include "core/TextDB.h"
#include "database/MiscConstants.h"

namespace {
struct RowKeys {
    const char* plain;
    const char* damped;  // null: the plain key either way
};

const RowKeys kLand[kLandAttributeRows] = {
    {"BINFO_ORG", nullptr},        {"BINFO_MOR", nullptr},
    {"BINFO_SO", nullptr},         {"BINFO_HA", nullptr},
    {"BINFO_SA", nullptr},         {"BINFO_AA", nullptr},
    {"BINFO_DD", "UIW_2_DEFENCE"}, {"BINFO_TD", "UIW_2_TOUGHNESS"},
    {"BINFO_AD", "UIW_2_AIRDEFENCE"}, {"BINFO_SP", nullptr},
    {"EE_SPEED", nullptr},         {"EE_OUT_OF_FUEL_SPEED", nullptr},
    {"BINFO_MS", nullptr},         {"EE_SPEED_CAP_ART", nullptr},
    {"EE_SPEED_CAP_AT", nullptr},  {"EE_SPEED_CAP_AA", nullptr},
    {"EE_SPEED_CAP_ENG", nullptr}, {"EE_WEIGHT", nullptr},
    {"BINFO_SU", nullptr},         {"BINFO_FU", nullptr},
    {"EE_OUT_OF_FUEL_COMBAT_MOD", nullptr}, {"EE_OUT_OF_SUPPLY_COMBAT_MOD", nullptr},
};
const RowKeys kAir[kAirAttributeRows] = {
    {"BINFO_ORG", nullptr},  {"BINFO_MOR", nullptr},
    {"BINFO_AA", nullptr},   {"BINFO_SA", nullptr},
    {"BINFO_HA", nullptr},   {"BINFO_NAV", nullptr},
    {"BINFO_STR", nullptr},  {"BINFO_AD", "UIW_2_AIRDEFENCE"},
    {"BINFO_SUD", "UIW_2_SURFACEDEFENCE"}, {"BINFO_ADC", nullptr},
    {"BINFO_SDC", nullptr},  {"EE_SPEED", nullptr},
    {"BINFO_RANGE", nullptr}, {"EE_TRANSPORT_CAPACITY", nullptr},
    {"BINFO_SU", nullptr},   {"BINFO_FU", nullptr},
    {"EE_OUT_OF_FUEL_COMBAT_MOD", nullptr}, {"EE_OUT_OF_SUPPLY_COMBAT_MOD", nullptr},
};
const RowKeys kNaval[kNavalAttributeRows] = {
    {"BINFO_ORG", nullptr},   {"BINFO_MOR", nullptr},
    {"BINFO_FD", nullptr},    {"BINFO_SEA", nullptr},
    {"BINFO_SUA", nullptr},   {"BINFO_SCA", nullptr},
    {"BINFO_AA", nullptr},    {"BINFO_SHOR", nullptr},
    {"BINFO_SD", "UIW_2_SEADEFENCE"}, {"BINFO_AD", "UIW_2_AIRDEFENCE"},
    {"BINFO_SDC", nullptr},   {"BINFO_SUC", nullptr},
    {"BINFO_ADC", nullptr},   {"BINFO_VIS", nullptr},
    {"EE_SPEED", nullptr},    {"BINFO_RANGE", nullptr},
    {"EE_TRANSPORT_CAPACITY", nullptr}, {"BINFO_SU", nullptr},
    {"BINFO_FU", nullptr},    {"EE_OUT_OF_FUEL_COMBAT_MOD", nullptr},
    {"EE_OUT_OF_SUPPLY_COMBAT_MOD", nullptr},
};

const char* Key(const RowKeys* rows, int32_t count, int32_t row)
{
    if (row < 0 || row >= count)
        return nullptr;
    const RowKeys& r = rows[row];
    // The rule is looked up on each call, so the same row can give another key once the constants
    // change.
    return r.damped && GameConstants.combat.on[262] ? r.damped : r.plain;
}

// A null key from a row out of range passes through as a null label, without a text lookup.
const char* Label(const char* key) { return key ? TextDB.GetText(key) : nullptr; }
}  // namespace

const char* LandAttributeKey(int32_t row) { return Key(kLand, kLandAttributeRows, row); }
const char* AirAttributeKey(int32_t row) { return Key(kAir, kAirAttributeRows, row); }
const char* NavalAttributeKey(int32_t row) { return Key(kNaval, kNavalAttributeRows, row); }
const char* GetLandAttributeLabel(int32_t row) { return Label(LandAttributeKey(row)); }
const char* GetAirAttributeLabel(int32_t row) { return Label(AirAttributeKey(row)); }
const char* GetNavalAttributeLabel(int32_t row) { return Label(NavalAttributeKey(row)); }

bool IsLandAttributeShown(int32_t row, const float* values, bool hideZero)
{
    if (row < 0 || row >= kLandAttributeRows)
        return true;
    const float v = values[row];
    if (hideZero && v == 0.0f)
        return false;
    if (row < 11)
        return true;
    // Out-of-fuel speed is hidden when the constant is -1, or when it is above the normal speed in
    // row 10. With speed 6, a value of 4 is shown and 8 is hidden; equal or negative values are
    // shown.
    if (row == 11)
        return !(GameConstants.combat.value[210] == -1.0f || (v >= 0.0f && values[10] < v));
    // The speed caps in rows 12 to 16 drop out at 0 even without hideZero.
    if (row <= 16)
        return v != 0.0f;
    // The weight row has a label but stays hidden whatever its value.
    if (row == 17)
        return false;
    if (row <= 19)
        return true;
    // Rows 20 and 21 are combat modifiers, where 1 means no change; a 0 is still shown unless
    // hideZero is set.
    return v != 1.0f;
}

bool IsAirAttributeShown(int32_t row, const float* values, bool hideZero)
{
    if (row < 0 || row >= kAirAttributeRows)
        return true;
    const float v = values[row];
    if (hideZero && v == 0.0f)
        return false;
    // A transport capacity of 0 is hidden even without hideZero.
    if (row == 13)
        return v != 0.0f;
    if (row == 16 || row == 17)
        return v != 1.0f;
    return true;
}

bool IsNavalAttributeShown(int32_t row, const float* values, bool hideZero)
{
    if (row < 0 || row >= kNavalAttributeRows)
        return true;
    const float v = values[row];
    if (hideZero && v == 0.0f)
        return false;
    if (row == 16)
        return v != 0.0f;
    // The same two modifiers as in the other listings, at their naval positions: a factor of 1 is
    // left out.
    if (row == 19 || row == 20)
        return v != 1.0f;
    return true;
}
