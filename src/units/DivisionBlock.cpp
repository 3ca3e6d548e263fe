// The division block of scenarios and saved games: its writers (compact and keyed) and readers.
#include <cmath>
#include <cstring>

#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "country/CountryTags.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "engine/GameTimer.h"
#include "scenario/ScenarioInfo.h"
#include "scenario/ScriptHelpers.h"
#include "units/Division.h"
#include "units/DivisionModel.h"
#include "units/UnitTypeTokens.h"

namespace {

// Turns divisions into trees of keyword nodes and reads the same keywords back into their fields.
// A switch in GameConstants picks the writer's layout, packed number lists or one named key per
// value; the reader takes both, whatever the switch says. The subclass Write methods wrap
// CDivision::Write and add their own values through WriteKindValues, while CDivision::Read handles
// the shared keys and passes the rest to ReadKindKey. Brigades are normally gathered in
// DivBlockState and placed once the block has ended, by one route for scenarios and another for
// saved games. Packed lists carry no names, so writer and reader must keep the same element order.
bool DivBlockCompact() { return GameConstants.mod.on[41] != 0; }

// Folds the date into one day count of 30-day months and 12-month years. An all-zero date gives 0
// and counts as unset; day 5 with month and year 0 gives 5 and counts as set.
bool DivBlockDateSet(const CGameDate& d) { return d.day + 30 * (d.month + 12 * d.year) > 0; }

// With no scenario loaded this is false, so Read then takes the scenario route.
bool DivBlockSavedGame() { return GlobalData.scenario && GlobalData.scenario->saved; }

// Packs values by position alone. The new node is not freed here: callers pass it straight to
// AddNodePair as the value of a keyed pair.
CBlockNode* DivBlockList(const float* values, int32_t count)
{
    auto* list = new CBlockNode();
    for (int32_t i = 0; i < count; ++i)
        list->AppendChild(new CFloatNode(values[i]));
    return list;
}

// Integer twin of DivBlockList, used for the "mod" list, whose elements are types, counts and
// province numbers rather than measurements.
CBlockNode* DivBlockIntList(const int32_t* values, int32_t count)
{
    auto* list = new CBlockNode();
    for (int32_t i = 0; i < count; ++i)
        list->AppendChild(new CIntNode(values[i]));
    return list;
}

// The cast drops the fraction toward zero, so 12.9 is written as 12 and a block read back holds
// the whole number.
void DivBlockTruncPair(CBlockNode* block, const char* key, float value)
{
    AddIntPair(block, LookupKeywordId(key), static_cast<int32_t>(value));
}

// The test is made on the truncated value, not the float: 0.9 and -0.5 both become 0 and leave no
// key, while 1.2 is written as 1.
void DivBlockTruncIfSet(CBlockNode* block, const char* key, float value)
{
    if (static_cast<int32_t>(value) != 0)
        DivBlockTruncPair(block, key, value);
}

// The keys that every kind shares after the identifier, in the forms' common conditions.
void DivBlockWriteRefs(CBlockNode* block, const CDivision& d)
{
    // A reference is written only while its object is still registered, so the block does not name
    // a unit that has since gone.
    if (!d.target.IsNull() && FindRegisteredObject(d.target))
        AddNodePair(block, QV_KW("target"), new CIdNode(d.target));
    if (!d.sunk_by.IsNull() && FindRegisteredObject(d.sunk_by))
        AddNodePair(block, QV_KW("sunk"), new CIdNode(d.sunk_by));
    // sunk_by can hold a country instead of a unit. The kind field tells them apart, and the
    // country goes out under its own key as a plain number, from which Read rebuilds an id of kind
    // kKindCountry. Country 0 is not written.
    if (d.sunk_by.kind == kKindCountry && GetCountryTag(d.sunk_by.id) && d.sunk_by.id != 0)
        AddIntPair(block, QV_KW("sunk_by_country"), static_cast<int32_t>(d.sunk_by.id));
    if (d.country_id != 0)
        AddCountryPair(block, QV_KW("country"), d.country_id);
}

// True only while the end date lies strictly after today. Once that day is reached, the date no
// longer goes into the block.
bool DivBlockOffensiveAhead(const CDivision& d)
{
    return DivBlockDateSet(d.offensive_until) && !Today().IsAtOrAfter(d.offensive_until);
}

// Index is the brigade slot, so slot 0 is "extra1" and slot 4 is "extra5". The writers and
// DivBlockSlotOf share these tables, which keeps both directions in step.
const char* const kDivBlockExtraKeys[kBrigadeSlotCount] = {"extra1", "extra2", "extra3", "extra4", "extra5"};
const char* const kDivBlockModelKeys[kBrigadeSlotCount] = {"brigade_model1", "brigade_model2", "brigade_model3",
                                                           "brigade_model4", "brigade_model5"};
// The first slot's key has no number and the second ends in 1, so this table runs one behind the
// two above: slot 2 is "extra3" but "brig_upgr_progress2".
const char* const kDivBlockProgressKeys[kBrigadeSlotCount] = {"brig_upgr_progress", "brig_upgr_progress1",
                                                              "brig_upgr_progress2", "brig_upgr_progress3",
                                                              "brig_upgr_progress4"};

// What the reader collects while it reads one block.
struct DivBlockState {
    // 140 marks a slot without a brigade. The division's own brigade_types uses 0 for that, and
    // the "brig" branch of Read converts between the two.
    int32_t brigadeType[kBrigadeSlotCount] = {140, 140, 140, 140, 140};
    int32_t brigadeModel[kBrigadeSlotCount] = {};
    float brigadeProgress[kBrigadeSlotCount] = {};
    // Lets the "max_strength" key know whether a strength came earlier in the block. If none did,
    // the maximum also becomes the strength.
    bool strengthGiven = false;
    bool experienceGiven = false;
    // Set when a saved game's "brig" list went straight into the division's slots, so that the
    // closing step does not wipe them.
    bool brigadesStored = false;
    // Counts "flag", "mod", "all" and the kind's own list ("land", "naval" or "air"). Four means a
    // full compact block, whose class flags and upgrade fields need no deriving. "brig" is left
    // out of the count because the writer omits it for a division without brigades.
    int32_t compactSections = 0;
    // Passed to NoteSection for the keys of this one block, and only while ValidationSwitch is on.
    CLinkedList<int32_t> seen;
};

// Reads the brigade type from the token kind of the value, not from its text. A bad name is logged
// and counted but does not stop the read: the returned 140 leaves the slot empty, and the placing
// loops pass over it.
int32_t DivBlockBrigadeFromKeyword(CStatementReader& reader)
{
    // The type is unsigned, so a negative result would wrap to a huge number and fail the same
    // upper-bound test.
    const uint32_t t = BrigadeTypeFromToken(reader.rhs.kind);
    if (t >= 140 || static_cast<int32_t>(t) >= BrigadeTypeCount) {
        LogDebug("\tERROR : Invalid brigade type [%s] in %s, line %d!\n", reader.rhs.text,
                 reader.FileName(), reader.MessageLine());
        ++ExternalErrorCount;
        return 140;
    }
    return static_cast<int32_t>(t);
}

// Gives the slot whose key matches, or -1 when none does. Read relies on the -1 to move on to its
// next branch.
int32_t DivBlockSlotOf(int32_t key, const char* const* keys)
{
    for (int32_t s = 0; s < kBrigadeSlotCount; ++s)
        if (key == LookupKeywordId(keys[s]))
            return s;
    return -1;
}

// Two limits apply, the number of types loaded and the fixed 140. With a count of 90, value 89
// passes while 90 and -1 both turn into 140.
int32_t DivBlockTypeOrNone(int32_t value, int32_t count)
{
    return value >= 0 && value < count && value < 140 ? value : 140;
}

// Serves the error text at the end of Read. Naval is tested before air, and a division with
// neither flag is reported as land.
const char* DivBlockKindName(const CDivision& d)
{
    if (d.flags[kFlagNaval])
        return "Naval";
    if (d.flags[kFlagAir])
        return "Air";
    return "Land";
}

}  // namespace

// Builds the part of the block common to all kinds. The subclass versions call it and hang the
// result under a node of their own.
CBlockNode* CDivision::Write()
{
    auto* block = new CBlockNode();
    const bool hasType = type != kNoDivisionType;
    AddNodePair(block, kKeyId, new CIdNode(GetId()));
    if (DivBlockCompact()) {
        // A record without a division type is written without its name, in this form and in the
        // keyed one.
        if (hasType && !name.empty())
            AddStringPair(block, QV_KW("name"), name.c_str());
        if (DivBlockDateSet(date))
            AddDatePair(block, QV_KW("date"), date);
        DivBlockWriteRefs(block, *this);
        if (DivBlockOffensiveAhead(*this))
            AddDatePair(block, QV_KW("offensive"), offensive_until);
        if (!redeploy_leader.IsNull())
            AddNodePair(block, QV_KW("redep_unit_leader"), new CIdNode(redeploy_leader));
        if (!redeploy_unit_name.empty())
            AddStringPair(block, QV_KW("redep_unit_name"), redeploy_unit_name.c_str());
        if (!redeploy_id.IsNull())
            AddNodePair(block, QV_KW("redep_unit_id"), new CIdNode(redeploy_id));
        // Flag i becomes bit i, so flags 0 and 3 alone give 1 + 8 = 9. Any nonzero flag counts as
        // 1. The order of the flag constants is therefore part of the stored format.
        int32_t bits = 0;
        for (int32_t i = 0; i < kDivisionFlagCount; ++i)
            if (flags[i] != 0)
                bits |= 1 << i;
        AddIntPair(block, QV_KW("flag"), bits);
        // Nine positions that Read takes back by index: 0 is the type, 3 the brigade count, 6 the
        // location. A new value inserted in the middle would shift all that follow.
        const int32_t mod[9] = {type, base_type, model, brigade_count, upgrade_target_type, upgrade_target_model,
                                location, redeploy_target, reinforcing};
        AddNodePair(block, QV_KW("mod"), DivBlockIntList(mod, 9));
        // Without brigades the list is left out, and Read then empties the slots of a saved
        // division itself.
        if (CountBrigades() > 0) {
            // Three runs of five share one float list: types at 0-4, models at 5-9, progress at
            // 10-14. Slot 2 therefore sits at 2, 7 and 12. Types and models are small whole
            // numbers, which a float holds exactly.
            float brig[15];
            for (int32_t s = 0; s < kBrigadeSlotCount; ++s) {
                brig[s] = static_cast<float>(brigade_types[s]);
                brig[5 + s] = static_cast<float>(brigade_models[s]);
                brig[10 + s] = brigade_progress[s];
            }
            AddNodePair(block, QV_KW("brig"), DivBlockList(brig, 15));
        }
        // The order must match the fields array in the "all" branch of Read. Unlike much of the
        // keyed form, these values keep their fractions.
        const float all[17] = {strength, max_strength, organisation, default_organisation, morale, experience,
                               upgrade_progress, supply_consumption, fuel_consumption, max_speed, air_defence,
                               air_attack, out_of_fuel_speed, no_fuel_combat_factor, no_supplies_combat_factor,
                               upgrade_cost_factor, upgrade_time_factor};
        AddNodePair(block, QV_KW("all"), DivBlockList(all, 17));
        // The compact form is complete here; the pairs below belong to the keyed form alone.
        return block;
    }
    if (hasType) {
        if (!name.empty())
            AddStringPair(block, QV_KW("name"), name.c_str());
        AddTokenPair(block, kKeyType, DivisionTypeToken(static_cast<uint32_t>(type)));
        // Model 0 is left implicit, so a block without the key leaves the reader's starting value
        // in place.
        if (model != 0)
            AddIntPair(block, QV_KW("model"), model);
    }
    // Brigades are expected to fill the slots from 0 upward, as Read packs them. An empty slot 0
    // means that no brigade keys are written.
    if (brigade_types[0] != 0) {
        // Naval divisions use the numbered keys, one pair per filled slot. Other divisions, and
        // records without a type, use the plain "extra" and "brigade_model", which Read assigns to
        // slot 0.
        if (flags[kFlagNaval] && hasType) {
            for (int32_t s = 0; s < kBrigadeSlotCount; ++s) {
                if (brigade_types[s] == 0)
                    continue;
                AddTokenPair(block, LookupKeywordId(kDivBlockExtraKeys[s]),
                             BrigadeTypeToken(static_cast<uint32_t>(brigade_types[s])));
                // A brigade model of 0 is left out; DivBlockState starts its models at 0, so the
                // value comes back the same.
                if (brigade_models[s] > 0)
                    AddIntPair(block, LookupKeywordId(kDivBlockModelKeys[s]), brigade_models[s]);
            }
        } else {
            AddTokenPair(block, QV_KW("extra"), BrigadeTypeToken(static_cast<uint32_t>(brigade_types[0])));
            if (brigade_models[0] > 0)
                AddIntPair(block, QV_KW("brigade_model"), brigade_models[0]);
        }
    }
    if (location > 0)
        AddIntPair(block, QV_KW("location"), location);
    if (reinforcing > 0)
        AddIntPair(block, QV_KW("reinforcing"), reinforcing);
    if (DivBlockDateSet(date))
        AddDatePair(block, QV_KW("date"), date);
    // Goes out before "strength" because Read caps a land unit's strength at the maximum known so
    // far. With a maximum of 120 and a strength of 110, the reverse order would cut the strength
    // to 100 while max_strength still held 100.
    if (max_strength != 100.0f)
        AddFloatPair(block, QV_KW("max_strength"), max_strength);
    DivBlockWriteRefs(block, *this);
    if (flags[kFlagDormant])
        AddBoolPair(block, QV_KW("dormant"), true);
    if (flags[kFlagLocked])
        AddBoolPair(block, QV_KW("locked"), true);
    // The same condition as in the compact form, so an offensive that is over leaves no trace in
    // either.
    if (DivBlockOffensiveAhead(*this))
        AddDatePair(block, QV_KW("offensive"), offensive_until);
    // These five are written as floats even when zero, so a typed division has them stated
    // outright. A record without a type leaves them out.
    if (hasType) {
        AddFloatPair(block, QV_KW("strength"), strength);
        AddFloatPair(block, QV_KW("organisation"), organisation);
        AddFloatPair(block, QV_KW("morale"), morale);
        AddFloatPair(block, QV_KW("experience"), experience);
        AddFloatPair(block, QV_KW("defaultorganisation"), default_organisation);
    }
    if (upgrade_progress > 0.0f)
        AddFloatPair(block, QV_KW("div_upgr_progress"), upgrade_progress);
    // Progress is written by slot, whatever the kind of division, and independently of which
    // brigade keys were used above.
    for (int32_t s = 0; s < kBrigadeSlotCount; ++s)
        if (brigade_progress[s] > 0.0f)
            AddFloatPair(block, LookupKeywordId(kDivBlockProgressKeys[s]), brigade_progress[s]);
    if (redeploy_target > 0)
        AddIntPair(block, QV_KW("redep_target"), redeploy_target);
    if (!redeploy_leader.IsNull())
        AddNodePair(block, QV_KW("redep_unit_leader"), new CIdNode(redeploy_leader));
    if (!redeploy_unit_name.empty())
        AddStringPair(block, QV_KW("redep_unit_name"), redeploy_unit_name.c_str());
    if (!redeploy_id.IsNull())
        AddNodePair(block, QV_KW("redep_unit_id"), new CIdNode(redeploy_id));
    // These two flags are written only when off, the reverse of "dormant", "locked" and
    // "prioritized", which are written only when on. A missing key thus stands for yes here and
    // for no there.
    if (!flags[kFlagCanUpgrade])
        AddBoolPair(block, QV_KW("can_upgrade"), false);
    if (!flags[kFlagCanReinforce])
        AddBoolPair(block, QV_KW("can_reinforce"), false);
    if (flags[kFlagPrioritized])
        AddBoolPair(block, QV_KW("prioritized"), true);
    return block;
}

// The common block becomes the first child of a new node, and the land values follow it. The
// compact switch is asked again here, so both halves take the same form.
CBlockNode* CLandDivision::Write()
{
    auto* block = new CBlockNode();
    block->AddChild(CDivision::Write());
    WriteKindValues(block, DivBlockCompact());
    return block;
}

CBlockNode* CNavalDivision::Write()
{
    auto* block = new CBlockNode();
    block->AddChild(CDivision::Write());
    WriteKindValues(block, DivBlockCompact());
    return block;
}

CBlockNode* CAirDivision::Write()
{
    auto* block = new CBlockNode();
    block->AddChild(CDivision::Write());
    WriteKindValues(block, DivBlockCompact());
    return block;
}

// Three outcomes: one packed list, a short set of nonzero combat values for a record without a
// type, or the full list of keys for a typed division.
void CLandDivision::WriteKindValues(CBlockNode* block, bool compact)
{
    if (compact) {
        // ReadKindKey uses the same order. The last two values, brigade_speed_cap and
        // engineer_attached, have no key in the keyed form; for a saved game Read has
        // OnBrigadesChanged work them out again.
        const float land[13] = {defensiveness, toughness,     softness,      suppression,   soft_attack,
                                hard_attack,   weight,        speed_cap_art, speed_cap_eng, speed_cap_aa,
                                speed_cap_at,  brigade_speed_cap, engineer_attached};
        AddNodePair(block, QV_KW("land"), DivBlockList(land, 13));
        return;
    }
    // A record without a type stands for a lone brigade, so speed, supply and the other division
    // values are skipped and zeros are left out.
    if (type == kNoDivisionType) {
        DivBlockTruncIfSet(block, "defensiveness", defensiveness);
        DivBlockTruncIfSet(block, "airdefence", air_defence);
        DivBlockTruncIfSet(block, "softattack", soft_attack);
        DivBlockTruncIfSet(block, "hardattack", hard_attack);
        DivBlockTruncIfSet(block, "airattack", air_attack);
        return;
    }
    AddFloatPair(block, QV_KW("maxspeed"), max_speed);
    AddFloatPair(block, QV_KW("supplyconsumption"), supply_consumption);
    // Land units leave out a zero fuel use, whereas the naval and air versions write it in any
    // case.
    if (fuel_consumption != 0.0f)
        AddFloatPair(block, QV_KW("fuelconsumption"), fuel_consumption);
    // From here on the values lose their fractions, and zeros are written too: a toughness of 7.8
    // is stored as 7 and one of 0.4 as 0.
    DivBlockTruncPair(block, "defensiveness", defensiveness);
    DivBlockTruncPair(block, "toughness", toughness);
    DivBlockTruncPair(block, "softness", softness);
    DivBlockTruncPair(block, "suppression", suppression);
    DivBlockTruncPair(block, "airdefence", air_defence);
    DivBlockTruncPair(block, "softattack", soft_attack);
    DivBlockTruncPair(block, "hardattack", hard_attack);
    DivBlockTruncPair(block, "transportweight", weight);
    DivBlockTruncPair(block, "airattack", air_attack);
    DivBlockTruncPair(block, "speed_cap_art", speed_cap_art);
    DivBlockTruncPair(block, "speed_cap_eng", speed_cap_eng);
    DivBlockTruncPair(block, "speed_cap_aa", speed_cap_aa);
    DivBlockTruncPair(block, "speed_cap_at", speed_cap_at);
}

void CNavalDivision::WriteKindValues(CBlockNode* block, bool compact)
{
    if (compact) {
        // Position 11 is the first element of range and position 12 is cag, which has no key in
        // the keyed form.
        const float naval[13] = {surface_detection, air_detection,     sub_detection, distance,
                                 visibility,        sea_defence,       sea_attack,    sub_attack,
                                 convoy_attack,     shore_bombardment, transport_capability, range[0], cag};
        AddNodePair(block, QV_KW("naval"), DivBlockList(naval, 13));
        return;
    }
    // Same rule as for land, with the sea values: a record without a type lists just those whose
    // whole part is not zero.
    if (type == kNoDivisionType) {
        DivBlockTruncIfSet(block, "seadefence", sea_defence);
        DivBlockTruncIfSet(block, "airdefence", air_defence);
        DivBlockTruncIfSet(block, "seaattack", sea_attack);
        DivBlockTruncIfSet(block, "airattack", air_attack);
        DivBlockTruncIfSet(block, "convoyattack", convoy_attack);
        return;
    }
    DivBlockTruncPair(block, "maxspeed", max_speed);
    AddFloatPair(block, QV_KW("supplyconsumption"), supply_consumption);
    AddFloatPair(block, QV_KW("fuelconsumption"), fuel_consumption);
    // Detection and visibility stay floats, as truncation would turn a fraction such as 0.5 into
    // 0.
    AddFloatPair(block, QV_KW("surfacedetectioncapability"), surface_detection);
    AddFloatPair(block, QV_KW("airdetectioncapability"), air_detection);
    AddFloatPair(block, QV_KW("subdetectioncapability"), sub_detection);
    AddFloatPair(block, QV_KW("visibility"), visibility);
    DivBlockTruncPair(block, "seadefence", sea_defence);
    DivBlockTruncPair(block, "airdefence", air_defence);
    DivBlockTruncPair(block, "seaattack", sea_attack);
    // Values that may be missing for a ship type, such as sub attack or shore bombardment, appear
    // only when their whole part is not zero. Sea defence, air defence, sea attack and convoy
    // attack are always stated.
    DivBlockTruncIfSet(block, "subattack", sub_attack);
    DivBlockTruncPair(block, "convoyattack", convoy_attack);
    DivBlockTruncIfSet(block, "shorebombardment", shore_bombardment);
    DivBlockTruncIfSet(block, "airattack", air_attack);
    DivBlockTruncIfSet(block, "transportcapability", transport_capability);
    DivBlockTruncPair(block, "range", range[0]);
    // Distance keeps its fraction, unlike the range just above it.
    AddFloatPair(block, QV_KW("distance"), distance);
}

void CAirDivision::WriteKindValues(CBlockNode* block, bool compact)
{
    if (compact) {
        // The last two, air_limit and escort, exist only in this list. The common air attack and
        // air defence are missing here because "all" already carries them.
        const float air[11] = {surface_detection, air_detection, surface_defence,      strategic_attack,
                               soft_attack,       hard_attack,   naval_attack,         transport_capability,
                               range[0],          air_limit,     escort};
        AddNodePair(block, QV_KW("air"), DivBlockList(air, 11));
        return;
    }
    if (type == kNoDivisionType) {
        DivBlockTruncIfSet(block, "surfacedefence", surface_defence);
        DivBlockTruncIfSet(block, "airdefence", air_defence);
        DivBlockTruncIfSet(block, "airattack", air_attack);
        DivBlockTruncIfSet(block, "strategicattack", strategic_attack);
        DivBlockTruncIfSet(block, "softattack", soft_attack);
        DivBlockTruncIfSet(block, "hardattack", hard_attack);
        DivBlockTruncIfSet(block, "navalattack", naval_attack);
        return;
    }
    DivBlockTruncPair(block, "maxspeed", max_speed);
    AddFloatPair(block, QV_KW("supplyconsumption"), supply_consumption);
    AddFloatPair(block, QV_KW("fuelconsumption"), fuel_consumption);
    AddFloatPair(block, QV_KW("surfacedetectioncapability"), surface_detection);
    AddFloatPair(block, QV_KW("airdetectioncapability"), air_detection);
    DivBlockTruncPair(block, "surfacedefence", surface_defence);
    DivBlockTruncPair(block, "airdefence", air_defence);
    DivBlockTruncPair(block, "airattack", air_attack);
    DivBlockTruncIfSet(block, "strategicattack", strategic_attack);
    DivBlockTruncPair(block, "softattack", soft_attack);
    DivBlockTruncPair(block, "hardattack", hard_attack);
    DivBlockTruncIfSet(block, "transportcapability", transport_capability);
    DivBlockTruncPair(block, "navalattack", naval_attack);
    DivBlockTruncPair(block, "range", range[0]);
    // The compact form needs no such key, since its flag word already holds this bit.
    if (flags[kFlagCarriesNuke])
        AddBoolPair(block, QV_KW("nuke"), true);
}

// A shorter record than Write gives: no strength, organisation, location or brigade models. It
// always uses named keys, whatever the compact switch says.
CBlockNode* CDivision::WriteSunkRecord()
{
    auto* block = new CBlockNode();
    AddNodePair(block, kKeyId, new CIdNode(GetId()));
    AddStringPair(block, QV_KW("name"), name.c_str());
    AddTokenPair(block, kKeyType, DivisionTypeToken(static_cast<uint32_t>(type)));
    if (model != 0)
        AddIntPair(block, QV_KW("model"), model);
    // Experience below 20 is left out, and higher values lose their fraction: 19.9 gives no key
    // and 34.7 gives 34.
    if (experience >= 20.0f)
        AddIntPair(block, QV_KW("experience"), static_cast<int32_t>(experience));
    // Numbered keys are used here for divisions of any kind, and each slot is tested by itself, so
    // a gap does not hide the slots after it.
    for (int32_t s = 0; s < kBrigadeSlotCount; ++s)
        if (brigade_types[s] != 0)
            AddTokenPair(block, LookupKeywordId(kDivBlockExtraKeys[s]),
                         BrigadeTypeToken(static_cast<uint32_t>(brigade_types[s])));
    DivBlockWriteRefs(block, *this);
    // The method sits in the base class, so the sea values are reached through a cast. Divisions
    // that are not naval get the two shared air values alone.
    if (auto* naval = dynamic_cast<CNavalDivision*>(this)) {
        DivBlockTruncIfSet(block, "seadefence", naval->sea_defence);
        DivBlockTruncIfSet(block, "airdefence", air_defence);
        DivBlockTruncIfSet(block, "seaattack", naval->sea_attack);
        DivBlockTruncIfSet(block, "airattack", air_attack);
        DivBlockTruncIfSet(block, "subattack", naval->sub_attack);
        DivBlockTruncIfSet(block, "shorebombardment", naval->shore_bombardment);
        DivBlockTruncIfSet(block, "convoyattack", naval->convoy_attack);
    } else {
        DivBlockTruncIfSet(block, "airdefence", air_defence);
        DivBlockTruncIfSet(block, "airattack", air_attack);
    }
    return block;
}

// --- Readers ---

int32_t CDivision::Read(CStatementReader& reader)
{
    // Read works in two phases. The loop stores plain values at once but mostly collects brigades
    // in st; after the closing brace they are placed, and what the block left open is derived. It
    // returns 0 at the end of the block and -2 when the input breaks off or a nested value cannot
    // be read.
    NoteForceInputChange();
    DivBlockState st;
    const bool saved = DivBlockSavedGame();
    // Air wings take their model's values as soon as type and model are known.
    const bool airReader = dynamic_cast<CAirDivision*>(this) != nullptr;
    // Type and model may come in either order. With type first, the model key triggers the lookup;
    // with model first, this flag makes the type key do it. A block without a model key gets no
    // lookup inside the loop.
    bool modelGiven = false;
    auto applyAirModel = [this] {
        // Does nothing while the type is missing or no model record exists for the pair.
        if (type < kNoDivisionType)
            if (const CDivisionModel* record = GlobalData.GetDivisionModel(static_cast<uint32_t>(type), model))
                ApplyModel(record, true);
    };
    for (;;) {
        const int32_t r = NextInBlock(reader);
        // The input ended inside the block: the reader is marked as cut and the read fails,
        // leaving the fields stored so far as they are.
        if (r == -1) {
            reader.cut = 1;
            return -2;
        }
        if (r == 0)
            break;
        const int32_t key = reader.lhs.kind;
        const char* text = reader.rhs.text;
        if (ValidationSwitch)
            reader.NoteSection(st.seen);
        // Both conversions run for every key, numeric or not, and the branches take whichever they
        // need.
        const float number = static_cast<float>(TextToReal(text));
        const int32_t integer = TextToInt(text);
        int32_t slot = -1;
        if (key == kKeyId) {
            CObjectId named;
            // An id is either a block or a bare number. A bare number carries no kind, so
            // kKindDynamicBase is assumed.
            if (ValueIsBlock(reader)) {
                if (ReadObjectId(named, reader) == -1)
                    return -2;
            } else {
                named = CObjectId(kKindDynamicBase, static_cast<uint32_t>(integer));
            }
            // A null or refused id leaves the division's id as it was. If that is null as well, a
            // new one is made after the loop.
            if (!named.IsNull() && !RefuseReadId(named, reader, "Division"))
                SetId(named);
        } else if (key == QV_KW("name")) {
            if (reader.rhs.kind == kTokenText)
                name = text;
        } else if (key == QV_KW("country")) {
            country_id = GetCountryIdByTag(text);
        } else if (key == QV_KW("date") || key == QV_KW("offensive")) {
            CGameDate& d = key == QV_KW("date") ? date : offensive_until;
            // A value that is not a block is passed over without a message and the old date stays.
            if (ValueIsBlock(reader) && d.Read(reader) == -1)
                return -2;
        } else if (key == QV_KW("target") || key == QV_KW("sunk") || key == QV_KW("redep_unit_leader") ||
                   key == QV_KW("redep_unit_id")) {
            // Four keys share one branch because they differ only in the field that receives the
            // id.
            CObjectId& id = key == QV_KW("target") ? target
                            : key == QV_KW("sunk")  ? sunk_by
                            : key == QV_KW("redep_unit_leader") ? redeploy_leader
                                                                : redeploy_id;
            if (ValueIsBlock(reader) && ReadObjectId(id, reader) == -1)
                return -2;
        } else if (key == QV_KW("sunk_by_country")) {
            sunk_by = CObjectId(kKindCountry, static_cast<uint32_t>(integer));
        } else if (key == QV_KW("redep_unit_name")) {
            if (reader.rhs.kind == kTokenText)
                SetRedeployUnitName(text);
        } else if (key == kKeyType) {
            const uint32_t t = DivisionTypeFromToken(reader.rhs.kind);
            // An unknown type does not end the read. It is logged and counted, and the record goes
            // on as one without a type.
            if (t >= 140 || static_cast<int32_t>(t) >= DivisionTypeCount) {
                LogDebug("\tERROR : Invalid division type [%s] in %s, line %d!\n", text, reader.FileName(),
                         reader.MessageLine());
                ++ExternalErrorCount;
                type = kNoDivisionType;
            } else {
                type = static_cast<int32_t>(t);
                const int32_t base = GetDivisionBaseType(t);
                const char* wrong = nullptr;
                // Base types 0 to 11 are land, 12 to 20 air and 21 upward naval, except 140, which
                // passes for air. A land unit with base 14 gets the first message. The mismatch is
                // only reported and the type is kept. The flags tested are those the division
                // holds at this point in the block.
                if (flags[kFlagLand] && base > 11)
                    wrong = "\tERROR : Non-land division [%s] defined for land unit in %s, line %d!\n";
                else if (flags[kFlagNaval] && (base < 21 || base == 140))
                    wrong = "\tERROR : Non-sea division [%s] defined for naval unit in %s, line %d!\n";
                else if (flags[kFlagAir] && (base < 12 || (base > 20 && base != 140)))
                    wrong = "\tERROR : Non-air division [%s] defined for air unit in %s, line %d!\n";
                if (wrong) {
                    LogDebug(wrong, text, reader.FileName(), reader.MessageLine());
                    ++ExternalErrorCount;
                }
            }
            if (airReader && modelGiven)
                applyAirModel();
        } else if (key == QV_KW("model")) {
            // The cast keeps the low eight bits, so the stored model lies between 0 and 255.
            model = static_cast<uint8_t>(integer);
            modelGiven = true;
            if (airReader)
                applyAirModel();
        } else if (key == QV_KW("location")) {
            location = integer;
        } else if (key == QV_KW("reinforcing")) {
            reinforcing = integer;
        } else if (key == QV_KW("redep_target")) {
            redeploy_target = integer;
        } else if (key == QV_KW("strength")) {
            strength = number;
            // The cap applies to land units alone and uses the maximum known at this point, which
            // is why the order of the two strength keys matters.
            if (flags[kFlagLand] && strength > max_strength)
                strength = max_strength;
            st.strengthGiven = true;
        } else if (key == QV_KW("max_strength")) {
            max_strength = number;
            // A maximum below the current strength pulls the strength down; one above it changes
            // nothing if a strength was given. Strength 90 followed by maximum 80 ends at 80,
            // while 60 followed by 80 stays at 60.
            if (number < strength || !st.strengthGiven)
                strength = number;
        } else if (key == QV_KW("organisation")) {
            organisation = number;
        } else if (key == QV_KW("defaultorganisation")) {
            default_organisation = number;
        } else if (key == QV_KW("morale")) {
            morale = number;
        } else if (key == QV_KW("div_upgr_progress")) {
            upgrade_progress = number;
        } else if (key == QV_KW("maxspeed")) {
            max_speed = number;
        } else if (key == QV_KW("supplyconsumption")) {
            supply_consumption = number;
        } else if (key == QV_KW("fuelconsumption")) {
            fuel_consumption = number;
        } else if (key == QV_KW("airdefence")) {
            air_defence = number;
        } else if (key == QV_KW("airattack")) {
            air_attack = number;
        } else if (key == QV_KW("experience")) {
            // Negative experience is raised to 0; there is no upper limit here.
            experience = number < 0.0f ? 0.0f : number;
            st.experienceGiven = true;
        } else if (key == QV_KW("dormant")) {
            flags[kFlagDormant] = ValueIsYes(reader) ? 1 : 0;
        } else if (key == QV_KW("locked")) {
            flags[kFlagLocked] = ValueIsYes(reader) ? 1 : 0;
        } else if (key == QV_KW("can_upgrade")) {
            flags[kFlagCanUpgrade] = ValueIsYes(reader) ? 1 : 0;
        } else if (key == QV_KW("can_reinforce")) {
            flags[kFlagCanReinforce] = ValueIsYes(reader) ? 1 : 0;
        } else if (key == QV_KW("prioritized")) {
            flags[kFlagPrioritized] = ValueIsYes(reader) ? 1 : 0;
        } else if (key == QV_KW("flag")) {
            for (int32_t i = 0; i < kDivisionFlagCount; ++i)
                if (integer & (1 << i))
                    flags[i] = 1;
            ++st.compactSections;
        } else if (key == QV_KW("mod")) {
            // Filled with the current values first, so an element that ReadIntArray does not write
            // keeps what the division already had.
            int32_t mod[9] = {type, base_type, model, brigade_count, upgrade_target_type, upgrade_target_model,
                              location, redeploy_target, reinforcing};
            if (reader.ReadIntArray(mod, 9) == -1)
                return -2;
            type = DivBlockTypeOrNone(mod[0], DivisionTypeCount);
            // Base types run from 0 to 30 here; anything else becomes 140.
            base_type = mod[1] >= 0 && mod[1] <= 30 ? mod[1] : 140;
            model = static_cast<uint8_t>(mod[2]);
            // Clamped to 0 through 5, because the count goes with five fixed slots: -1 becomes 0
            // and 9 becomes 5.
            brigade_count = mod[3] < 0 ? 0 : (mod[3] > kBrigadeSlotCount ? kBrigadeSlotCount : mod[3]);
            upgrade_target_type = DivBlockTypeOrNone(mod[4], DivisionTypeCount);
            upgrade_target_model = mod[5];
            location = mod[6];
            redeploy_target = mod[7];
            reinforcing = mod[8];
            ++st.compactSections;
        } else if (key == QV_KW("all")) {
            // Pointers to the fields in the writer's order. The values pass through a plain array
            // loaded with the current ones, and the fields change only after the list has been
            // read successfully.
            float* fields[17] = {&strength,           &max_strength,         &organisation,
                                 &default_organisation, &morale,             &experience,
                                 &upgrade_progress,   &supply_consumption,   &fuel_consumption,
                                 &max_speed,          &air_defence,          &air_attack,
                                 &out_of_fuel_speed,  &no_fuel_combat_factor, &no_supplies_combat_factor,
                                 &upgrade_cost_factor, &upgrade_time_factor};
            float all[17];
            for (int32_t i = 0; i < 17; ++i)
                all[i] = *fields[i];
            if (reader.ReadFloatList(all, 17) == -1)
                return -2;
            for (int32_t i = 0; i < 17; ++i)
                *fields[i] = all[i];
            ++st.compactSections;
        } else if (key == QV_KW("brig")) {
            float brig[15];
            for (int32_t s = 0; s < kBrigadeSlotCount; ++s) {
                // The state marks an empty slot with 140 but the list uses 0, so the marker is
                // translated before the read.
                brig[s] = static_cast<float>(st.brigadeType[s] == 140 ? 0 : st.brigadeType[s]);
                brig[5 + s] = static_cast<float>(st.brigadeModel[s]);
                brig[10 + s] = st.brigadeProgress[s];
            }
            if (reader.ReadFloatList(brig, 15) == -1)
                return -2;
            for (int32_t s = 0; s < kBrigadeSlotCount; ++s) {
                const int32_t t = static_cast<int32_t>(brig[s]);
                // Type 0 means none, and numbers at or beyond the loaded count are treated the
                // same way.
                const int32_t bt = t >= 1 && t < BrigadeTypeCount ? t : 0;
                // A saved game already holds the final slots, so they are stored as they stand,
                // gaps included. A scenario's brigades go into st and must still pass through
                // AttachBrigade.
                if (saved) {
                    brigade_types[s] = bt;
                    // An empty slot also loses its model and progress, so no stale numbers stay
                    // behind it.
                    brigade_models[s] = bt ? static_cast<int32_t>(brig[5 + s]) : 0;
                    brigade_progress[s] = bt ? brig[10 + s] : 0.0f;
                } else {
                    st.brigadeType[s] = bt ? bt : 140;
                    st.brigadeModel[s] = static_cast<int32_t>(brig[5 + s]);
                    st.brigadeProgress[s] = brig[10 + s];
                }
            }
            st.brigadesStored = saved;
        } else if (key == QV_KW("extra") || (slot = DivBlockSlotOf(key, kDivBlockExtraKeys)) >= 0) {
            st.brigadeType[slot < 0 ? 0 : slot] = DivBlockBrigadeFromKeyword(reader);
        } else if (key == QV_KW("brigade_model") || (slot = DivBlockSlotOf(key, kDivBlockModelKeys)) >= 0) {
            st.brigadeModel[slot < 0 ? 0 : slot] = integer;
        } else if ((slot = DivBlockSlotOf(key, kDivBlockProgressKeys)) >= 0) {
            st.brigadeProgress[slot] = number;
        } else if (ReadKindKey(reader, key)) {
            if (key == QV_KW("land") || key == QV_KW("naval") || key == QV_KW("air"))
                ++st.compactSections;
        } else {
            reader.ReportError("Unknown ");
        }
    }

    if (!saved) {
        // The model goes on before the brigades, so that they are attached to a division that
        // already has its model.
        if (type != kNoDivisionType)
            if (const CDivisionModel* record = GlobalData.GetDivisionModel(static_cast<uint32_t>(type), model))
                ApplyModel(record, true);
        // Counts successful attachments and serves as the next target slot, which closes gaps:
        // brigades given as "extra1" and "extra3" end up in slots 0 and 1.
        int32_t attached = 0;
        for (int32_t s = 0; s < kBrigadeSlotCount; ++s) {
            const int32_t bt = st.brigadeType[s];
            if (bt < 1 || bt >= BrigadeTypeCount || bt >= 140)
                continue;
            if (AttachBrigade(bt, st.brigadeModel[s], attached)) {
                // Progress follows the brigade to its packed slot, so it is read at s but stored
                // at attached.
                brigade_progress[attached] = st.brigadeProgress[s];
                ++attached;
            } else if (ValidationSwitch) {
                LogDebug("\tERROR : Failed to add [%s] brigade to [%s]! %s, line ~%d!\n",
                         GetBrigadeTypeName(bt) ? GetBrigadeTypeName(bt) : "", name.c_str(), reader.FileName(),
                         reader.MessageLine());
                ++ExternalErrorCount;
            }
        }
        // A scenario's record without a division type that carries a brigade is a lone brigade.
        if (type == kNoDivisionType && brigade_types[0] > 0 && brigade_types[0] < BrigadeTypeCount) {
            flags[kFlagStandAlone] = 1;
            // Brigade kind 0 is land and 2 is naval; any other kind counts as air. Exactly one of
            // the three flags ends up set.
            const int32_t kind = BrigadeKinds[brigade_types[0]];
            flags[kFlagLand] = kind == 0 ? 1 : 0;
            flags[kFlagNaval] = kind == 2 ? 1 : 0;
            flags[kFlagAir] = kind != 0 && kind != 2 ? 1 : 0;
        }
    } else {
        // Reached for saved games without a "brig" list: keyed blocks, and compact ones with no
        // brigades. The slots are cleared first, as the loop below fills only as many as were
        // collected.
        if (!st.brigadesStored) {
            brigade_count = 0;
            for (int32_t s = 0; s < kBrigadeSlotCount; ++s) {
                brigade_types[s] = 0;
                brigade_models[s] = 0;
                brigade_progress[s] = 0.0f;
            }
            for (int32_t s = 0; s < kBrigadeSlotCount; ++s) {
                const int32_t bt = st.brigadeType[s];
                if (bt < 1 || bt >= BrigadeTypeCount || bt >= 140)
                    continue;
                // brigade_count is both the running total and the next free slot, so the filled
                // slots always form an unbroken run from 0. AttachBrigade is not used on this
                // route.
                brigade_types[brigade_count] = bt;
                brigade_models[brigade_count] = st.brigadeModel[s];
                brigade_progress[brigade_count] = st.brigadeProgress[s];
                ++brigade_count;
            }
            // The keyed form does not carry what the brigades give the kind (engineers, carrier air
            // group, escorts, speed cap, range): it follows from the brigades stored.
            if (st.compactSections < 4)
                OnBrigadesChanged();
        }
        if (st.compactSections < 4) {
            // Without the compact lists and flag word the class, flags and upgrade path come from
            // the type and its model.
            if (type == kNoDivisionType) {
                flags[kFlagStandAlone] = 1;
                // Without a brigade in slot 1 the class set at construction stays.
                if (brigade_types[0] > 0 && brigade_types[0] < BrigadeTypeCount) {
                    const int32_t kind = BrigadeKinds[brigade_types[0]];
                    flags[kFlagLand] = kind == 0 ? 1 : 0;
                    flags[kFlagNaval] = kind == 2 ? 1 : 0;
                    flags[kFlagAir] = kind != 0 && kind != 2 ? 1 : 0;
                }
                // A lone brigade has no upgrade path: target type 140 and model -1 stand for none,
                // and factors of 1 leave cost and time unchanged.
                upgrade_target_type = 140;
                upgrade_target_model = -1;
                upgrade_cost_factor = 1.0f;
                upgrade_time_factor = 1.0f;
            } else {
                base_type = GetDivisionBaseType(static_cast<uint32_t>(type));
                // The three classes exclude one another. Base 5 is land, 15 is air, 24 is naval,
                // and 140 falls through to air because it is neither of the others.
                flags[kFlagLand] = base_type < 12 ? 1 : 0;
                flags[kFlagNaval] = base_type >= 21 && base_type != 140 ? 1 : 0;
                flags[kFlagAir] = !flags[kFlagLand] && !flags[kFlagNaval] ? 1 : 0;
                // Narrower flags within a class: 19 and 20 lie in the air range, 26 to 29 in the
                // naval one. Each is set or cleared here, so an old value does not survive.
                flags[kFlagRocket] = base_type == 19 || base_type == 20 ? 1 : 0;
                flags[kFlagCarrier] = base_type == 26 || base_type == 27 ? 1 : 0;
                flags[kFlagSubmarine] = base_type == 28 || base_type == 29 ? 1 : 0;
                upgrade_cost_factor = 1.0f;
                upgrade_time_factor = 1.0f;
                ApplyUpgradePath(GlobalData.GetDivisionModel(static_cast<uint32_t>(type), model));
            }
        }
    }
    // Covers blocks with no usable id. The new id is given kKindDynamicBase, the same kind a bare
    // number receives when read.
    if (GetId().IsNull()) {
        CObjectId fresh = NewDynamicId();
        fresh.kind = kKindDynamicBase;
        SetId(fresh);
    }
    // Applies to scenarios only: a record placed on the map should have a type. The message is
    // counted as an error, yet the record is kept and the read still succeeds.
    if (!saved && type == kNoDivisionType && location != 0) {
        LogDebug("\tERROR : Invalid or missing unit type for %s (%s) in prov #%d in %s, line ~ %d!\n", name.c_str(),
                 DivBlockKindName(*this), location, reader.FileName(), reader.MessageLine());
        ++ExternalErrorCount;
    }
    return 0;
}

// Answers true when the key belongs to this kind, which stops Read from reporting it as unknown.
bool CLandDivision::ReadKindKey(CStatementReader& reader, int32_t key)
{
    const float v = static_cast<float>(TextToReal(reader.rhs.text));
    // The first 11 fields line up with the key names below, index by index. The last two have no
    // name and are reached only through the "land" list.
    float* fields[13] = {&defensiveness, &toughness,     &softness,      &suppression,  &soft_attack,
                         &hard_attack,   &weight,        &speed_cap_art, &speed_cap_eng, &speed_cap_aa,
                         &speed_cap_at,  &brigade_speed_cap, &engineer_attached};
    static const char* const keys[11] = {"defensiveness", "toughness",     "softness",      "suppression",
                                         "softattack",    "hardattack",    "transportweight", "speed_cap_art",
                                         "speed_cap_eng", "speed_cap_aa",  "speed_cap_at"};
    for (int32_t i = 0; i < 11; ++i)
        if (key == LookupKeywordId(keys[i])) {
            *fields[i] = v;
            return true;
        }
    if (key != QV_KW("land"))
        return false;
    // Loaded with the current values, so elements that the read does not fill keep them.
    float list[13];
    for (int32_t i = 0; i < 13; ++i)
        list[i] = *fields[i];
    reader.ReadFloatList(list, 13);
    for (int32_t i = 0; i < 13; ++i)
        *fields[i] = list[i];
    return true;
}

bool CNavalDivision::ReadKindKey(CStatementReader& reader, int32_t key)
{
    const float v = static_cast<float>(TextToReal(reader.rhs.text));
    // Same layout rule as for land: 12 named fields, then cag, which comes from the "naval" list
    // alone. The order must match CNavalDivision::WriteKindValues.
    float* fields[13] = {&surface_detection, &air_detection,     &sub_detection,        &distance, &visibility,
                         &sea_defence,       &sea_attack,        &sub_attack,           &convoy_attack,
                         &shore_bombardment, &transport_capability, &range[0],          &cag};
    static const char* const keys[12] = {"surfacedetectioncapability", "airdetectioncapability",
                                         "subdetectioncapability",     "distance",
                                         "visibility",                 "seadefence",
                                         "seaattack",                  "subattack",
                                         "convoyattack",               "shorebombardment",
                                         "transportcapability",        "range"};
    for (int32_t i = 0; i < 12; ++i)
        if (key == LookupKeywordId(keys[i])) {
            *fields[i] = v;
            return true;
        }
    // These keys are accepted but their values dropped. Without this line Read would report them
    // as unknown.
    if (key == QV_KW("travelled") || key == QV_KW("aircraft_capacity") || key == QV_KW("aircraftcapacity"))
        return true;
    if (key != QV_KW("naval"))
        return false;
    float list[13];
    for (int32_t i = 0; i < 13; ++i)
        list[i] = *fields[i];
    reader.ReadFloatList(list, 13);
    for (int32_t i = 0; i < 13; ++i)
        *fields[i] = list[i];
    return true;
}

bool CAirDivision::ReadKindKey(CStatementReader& reader, int32_t key)
{
    const float v = static_cast<float>(TextToReal(reader.rhs.text));
    // Nine named fields, then air_limit and escort from the list alone. The order must match
    // CAirDivision::WriteKindValues.
    float* fields[11] = {&surface_detection, &air_detection, &surface_defence,      &strategic_attack,
                         &soft_attack,       &hard_attack,   &naval_attack,         &transport_capability,
                         &range[0],          &air_limit,     &escort};
    static const char* const keys[9] = {"surfacedetectioncapability", "airdetectioncapability", "surfacedefence",
                                        "strategicattack",            "softattack",             "hardattack",
                                        "navalattack",                "transportcapability",    "range"};
    for (int32_t i = 0; i < 9; ++i)
        if (key == LookupKeywordId(keys[i])) {
            *fields[i] = v;
            return true;
        }
    // A yes/no key, so it cannot go through the float table and sets the flag directly. A compact
    // block brings the same flag in its flag word.
    if (key == QV_KW("nuke")) {
        flags[kFlagCarriesNuke] = ValueIsYes(reader) ? 1 : 0;
        return true;
    }
    if (key != QV_KW("air"))
        return false;
    float list[11];
    for (int32_t i = 0; i < 11; ++i)
        list[i] = *fields[i];
    reader.ReadFloatList(list, 11);
    for (int32_t i = 0; i < 11; ++i)
        *fields[i] = list[i];
    return true;
}
