/*
 * Reads the blocks of text script that describe a unit model and turns a model back into such a
 * block. One table ties each plain keyword to the unit kinds that accept it, a value type and a
 * member's byte offset; ReadSection and Write both walk it, so the two directions agree on names
 * and types. KindMask() picks the rows that apply to the object at hand. Equipment and the upgrade
 * target lie outside the table and have their own code in each direction. The constructors fill in
 * defaults first, which a later ReadSection may overwrite.
 */
#include "units/DivisionModel.h"

#include "core/Log.h"

#include <cstring>

#include "core/LinkedList.h"
#include "core/ScriptKeywords.h"
#include "core/ScriptNode.h"
#include "core/StatementReader.h"
#include "database/GlobalData.h"
#include "database/UnitDatabase.h"
#include "scenario/ScriptHelpers.h"
#include "units/UnitTypeTokens.h"

namespace {

// Selects the pointer cast used at a row's offset: float, int32_t or uint8_t. The member's real
// type must match, since the compiler can't check a cast made from an offset.
enum class Field : uint8_t { Float, Int, Bool };

struct ModelKey {
    const char* keyword;
    uint8_t kinds;  // 1 land, 2 air, 4 naval
    Field field;
    size_t offset;
};

// The offset is taken in CDivisionModel itself, so a row can name only members reachable from that
// base, not ones declared in a derived class.
#define QV_MODEL_KEY(word, kinds, field, member) {word, kinds, Field::field, offsetof(CDivisionModel, member)}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
// The kinds add up as bits: 7 is land, air and naval, 3 is land and air, 6 is air and naval. A key
// whose bits miss the model's mask is neither read as a field nor written. Row order is also the
// order in which Write emits the pairs. A new plain field needs just a row here, and both
// directions pick it up.
const ModelKey kModelKeys[] = {
    QV_MODEL_KEY("cost", 7, Float, cost),
    QV_MODEL_KEY("buildtime", 7, Int, build_time),
    QV_MODEL_KEY("manpower", 7, Float, manpower),
    QV_MODEL_KEY("maxspeed", 7, Float, max_speed),
    QV_MODEL_KEY("supplyconsumption", 7, Float, supply_consumption),
    QV_MODEL_KEY("fuelconsumption", 7, Float, fuel_consumption),
    QV_MODEL_KEY("defaultorganisation", 7, Float, default_organisation),
    QV_MODEL_KEY("morale", 7, Float, morale),
    QV_MODEL_KEY("airattack", 7, Float, air_attack),
    QV_MODEL_KEY("airdefence", 7, Float, air_defence),
    QV_MODEL_KEY("upgrade_time_factor", 7, Float, upgrade_time_factor),
    QV_MODEL_KEY("upgrade_cost_factor", 7, Float, upgrade_cost_factor),
    QV_MODEL_KEY("defensiveness", 1, Float, defensiveness),
    QV_MODEL_KEY("toughness", 1, Float, toughness),
    QV_MODEL_KEY("softness", 1, Float, softness),
    QV_MODEL_KEY("suppression", 1, Float, suppression),
    QV_MODEL_KEY("softattack", 3, Float, soft_attack),
    QV_MODEL_KEY("hardattack", 3, Float, hard_attack),
    QV_MODEL_KEY("transportweight", 1, Float, transport_weight),
    QV_MODEL_KEY("speed_cap_art", 1, Float, speed_cap_art),
    QV_MODEL_KEY("speed_cap_eng", 1, Float, speed_cap_eng),
    QV_MODEL_KEY("speed_cap_aa", 1, Float, speed_cap_aa),
    QV_MODEL_KEY("speed_cap_at", 1, Float, speed_cap_at),
    QV_MODEL_KEY("speed_cap", 1, Float, speed_cap),
    QV_MODEL_KEY("surfacedetectioncapability", 6, Float, surface_detection),
    QV_MODEL_KEY("airdetectioncapability", 6, Float, air_detection),
    QV_MODEL_KEY("subdetectioncapability", 4, Float, sub_detection),
    QV_MODEL_KEY("visibility", 4, Float, visibility),
    QV_MODEL_KEY("seadefence", 4, Float, sea_defence),
    QV_MODEL_KEY("seaattack", 4, Float, sea_attack),
    QV_MODEL_KEY("subattack", 4, Float, sub_attack),
    QV_MODEL_KEY("convoyattack", 4, Float, convoy_attack),
    QV_MODEL_KEY("shorebombardment", 4, Float, shore_bombardment),
    QV_MODEL_KEY("transportcapability", 6, Float, transport_capability),
    QV_MODEL_KEY("range", 6, Float, range),
    QV_MODEL_KEY("distance", 4, Float, distance),
    QV_MODEL_KEY("surfacedefence", 2, Float, surface_defence),
    QV_MODEL_KEY("strategicattack", 2, Float, strategic_attack),
    QV_MODEL_KEY("navalattack", 2, Float, naval_attack),
    QV_MODEL_KEY("upgrade_time_boost", 7, Bool, upgrade_time_boost),
    QV_MODEL_KEY("on_upgrade", 7, Bool, on_upgrade),
    QV_MODEL_KEY("reinforce_cost", 7, Float, reinforce_cost),
    QV_MODEL_KEY("reinforce_time", 7, Float, reinforce_time),
    QV_MODEL_KEY("out_of_fuel_speed", 7, Float, out_of_fuel_speed),
    QV_MODEL_KEY("no_fuel_combat_mod", 7, Float, no_fuel_combat_mod),
    QV_MODEL_KEY("no_supplies_combat_mod", 7, Float, no_supplies_combat_mod),
};
#pragma GCC diagnostic pop

constexpr size_t kModelKeyCount = sizeof kModelKeys / sizeof kModelKeys[0];

// The keys' ids, looked up once: a save writes every key of every model of every country.
struct ModelKeyIds {
    // Runs parallel to kModelKeys: key[i] is the id of row i, so both must be indexed alike.
    int32_t key[kModelKeyCount];
    int32_t equipment[kEquipmentSlotCount];
    int32_t equipmentBlock;
};

const ModelKeyIds& KeyIds()
{
    // Filled on the first call rather than at program start, then shared by every later read and
    // write. The ids are never refreshed, so the keyword lookup has to work by the time of that
    // first call.
    static const ModelKeyIds ids = [] {
        ModelKeyIds made{};
        for (size_t i = 0; i < kModelKeyCount; ++i)
            made.key[i] = LookupKeywordId(kModelKeys[i].keyword);
        for (int32_t i = 0; i < kEquipmentSlotCount; ++i)
            made.equipment[i] = LookupKeywordId(EquipmentKindKeyword(i));
        made.equipmentBlock = LookupKeywordId("equipment");
        return made;
    }();
    return ids;
}

// Goes by the spelling, not the value: "3" passes, while "3.0" fails because of its point.
bool IsWholeNumber(const ScriptToken& token)
{
    return token.kind == kTokenNumber && std::strchr(token.text, '.') == nullptr;
}

}  // namespace

// Takes the defaults from the global settings as they stand at construction, so those must be
// loaded before a model is created; later changes don't reach existing models. Land, air and naval
// use neighbouring entries: 29, 30, 31 for fuel and 26, 27, 28 for supplies. Only land sets
// out_of_fuel_speed here.
LandDivision::LandDivision()
{
    out_of_fuel_speed = GlobalData.misc.combat[210];
    no_fuel_combat_mod = GlobalData.misc.combat[29];
    no_supplies_combat_mod = GlobalData.misc.combat[26];
}

AirDivision::AirDivision()
{
    no_fuel_combat_mod = GlobalData.misc.combat[30];
    no_supplies_combat_mod = GlobalData.misc.combat[27];
}

NavalDivision::NavalDivision()
{
    no_fuel_combat_mod = GlobalData.misc.combat[31];
    no_supplies_combat_mod = GlobalData.misc.combat[28];
}

// Consumes pairs up to the end of the block and returns 0, or a negative number when it stops
// early. Slots filled before an early stop keep their new values.
int32_t CDivisionModel::ReadEquipment(CStatementReader& reader)
{
    CLinkedList<int32_t> seen;
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r == 0)
            return 0;
        if (r != 1) {
            reader.ReportError("Unexpected end of equipment description!");
            return -1;
        }
        reader.NoteSection(seen);
        // Stays -1 until a keyword matches; the loop condition then ends the search at the first
        // hit.
        int32_t slot = -1;
        for (int32_t i = 0; i < kEquipmentSlotCount && slot < 0; ++i)
            if (reader.lhs.kind == KeyIds().equipment[i])
                slot = i;
        if (slot < 0) {
            reader.ReportError("Unexpected field in equipment!");
            return -2;
        }
        if (!IsWholeNumber(reader.rhs)) {
            reader.ReportError("Invalid equipment value!");
            // A bad value costs only this pair: the slot keeps what it held and reading goes on.
            continue;
        }
        equipment[slot] = TextToInt(reader.rhs.text);
    }
}

int32_t CDivisionModel::ReadSection(CStatementReader& reader)
{
    const uint8_t mask = KindMask();
    CLinkedList<int32_t> seen;
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r != 1)
            return 0;
        reader.NoteSection(seen);
        const int32_t key = reader.lhs.kind;
        if (key == KeyIds().equipmentBlock) {
            if (reader.rhs.kind != kTokenOpenBrace)
                reader.ReportError("no left curly");
            else
                ReadEquipment(reader);
            continue;
        }
        // The kind test is part of the match, so a naval key such as "seaattack" in a land model
        // finds no row and falls through to the upgrade and unknown-key handling below.
        const ModelKey* found = nullptr;
        for (size_t i = 0; i < kModelKeyCount; ++i)
            if ((kModelKeys[i].kinds & mask) && key == KeyIds().key[i]) {
                found = &kModelKeys[i];
                break;
            }
        if (found) {
            char* at = reinterpret_cast<char*>(this) + found->offset;
            const NumberWordsTold told;  // each of these keys takes a number alone
            // No unit value comes near these ends; one beyond would overflow the sums it enters.
            constexpr double kFloatLimit = 100000.0;
            constexpr int32_t kIntLimit = 1000000;
            // Clamps to the limit on the value's own side, and logs and counts the replacement.
            // For a float field 250000 becomes 100000 and -250000 becomes -100000, while exactly
            // 100000 is kept. A NaN fails both comparisons and ends up as the lower limit.
            auto held = [&reader](double value, double limit) {
                if (value >= -limit && value <= limit)
                    return value;
                const double used = value > 0.0 ? limit : -limit;
                LogDebug("\tERROR : %s = %.64s out of %g to %g in %s, line %d; %g is used!\n", reader.lhs.text,
                         reader.rhs.text, -limit, limit, reader.FileName(), reader.MessageLine(), used);
                ++ExternalErrorCount;
                return used;
            };
            if (found->field == Field::Float)
                *reinterpret_cast<float*>(at) = static_cast<float>(held(TextToReal(reader.rhs.text), kFloatLimit));
            else if (found->field == Field::Int)
                *reinterpret_cast<int32_t*>(at) = static_cast<int32_t>(held(TextToInt(reader.rhs.text), kIntLimit));
            else
                *reinterpret_cast<uint8_t*>(at) = reader.rhs.kind == LookupKeywordId("yes") ? 1 : 0;
            continue;
        }
        // A key that names a unit type gives the upgrade target, with the model number as its
        // value. Results below 140 are valid types and 140 serves as "no match"; the brigade
        // lookup runs only when the division lookup fails.
        const uint32_t division = DivisionTypeFromToken(key);
        const uint32_t brigade = division < 140 ? 140 : BrigadeTypeFromToken(key);
        if (division < 140 || brigade < 140) {
            upgrade_target_type = static_cast<int32_t>(division < 140 ? division : brigade);
            upgrade_target_model = TextToInt(reader.rhs.text);
            continue;
        }
        reader.ReportError(UnknownKeyMessage());
    }
}

// A row of pairs per model: the models are most of a country's saved block.
CScriptNode* CDivisionModel::Write(bool brigade) const
{
    const uint8_t mask = KindMask();
    auto* block = new CPairRowNode();
    const ModelKeyIds& ids = KeyIds();
    for (size_t i = 0; i < kModelKeyCount; ++i) {
        const ModelKey& k = kModelKeys[i];
        if (!(k.kinds & mask))
            continue;
        const char* at = reinterpret_cast<const char*>(this) + k.offset;
        const int32_t key = ids.key[i];
        if (k.field == Field::Float)
            block->AddFloat(key, *reinterpret_cast<const float*>(at));
        else if (k.field == Field::Int)
            block->AddInt(key, *reinterpret_cast<const int32_t*>(at));
        else
            block->AddBool(key, *reinterpret_cast<const uint8_t*>(at) != 0);
    }
    // Created at the first non-zero slot, so a model without equipment gets no empty block.
    CPairRowNode* gear = nullptr;
    for (int32_t i = 0; i < kEquipmentSlotCount; ++i)
        if (equipment[i] != 0) {
            if (!gear)
                gear = new CPairRowNode();
            gear->AddInt(ids.equipment[i], equipment[i]);
        }
    if (gear)
        block->AddNode(ids.equipmentBlock, gear);
    // Both halves must be set: a type from 0 to 139 and a model other than -1. The range check
    // also comes before the conversion to unsigned, which would turn -1 into a huge index.
    if (upgrade_target_type >= 0 && upgrade_target_type < 140 && upgrade_target_model != -1)
        block->AddInt(brigade ? BrigadeTypeToken(uint32_t(upgrade_target_type))
                              : DivisionTypeToken(uint32_t(upgrade_target_type)),
                      upgrade_target_model);
    return block;
}
