/*
 * Translates between equipment kind numbers, script keyword ids and localised texts. One key list
 * expands into two parallel tables, indexed by kind, that supply the text keys; keyword ids are
 * instead looked up from each kind's keyword. Lookups by kind pass through one range check first,
 * so a bad kind gives 0 or null rather than a stray read.
 */
#include "units/Equipment.h"

#include "core/ScriptKeywords.h"
#include "core/TextDB.h"
#include "database/GlobalData.h"

namespace {
// Position is the kind number: MANPOWER is 0, TRUCKS 7, NUCLEAR_SUBMARINE 36. An entry too many
// fails to compile, but one too few leaves a null key at the end of both tables.
#define QV_EQUIPMENT_KEYS(X)                                                                                        \
    X("MANPOWER") X("EQUIPMENT") X("ARTILLERY") X("HEAVY_ARTILLERY") X("ANTI_AIR") X("ANTI_TANK") X("HORSES")       \
    X("TRUCKS") X("HALFTRACKS") X("ARMORED_CARS") X("LIGHT_ARMOR") X("MEDIUM_ARMOR") X("HEAVY_ARMOR")                \
    X("TANK_DESTROYER") X("SP_ARTILLERY") X("FIGHTERS") X("HEAVY_FIGHTERS") X("ROCKET_INTERCEPTORS") X("BOMBERS")   \
    X("HEAVY_BOMBERS") X("TRANSPORT_PLANES") X("FLOATPLANE") X("HELICOPTERS") X("ROCKETS") X("BALLOONS")            \
    X("CONV_TRANS") X("CONV_ESC") X("TRANSPORT") X("BATTLESHIP") X("BATTLECRUISER") X("HEAVY_CRUISER") X("CARRIER") \
    X("ESCORT_CARRIER") X("LIGHT_CRUISER") X("DESTROYER") X("SUBMARINE") X("NUCLEAR_SUBMARINE")
#define QV_NAME_KEY(k) "EQ_" k,
#define QV_LEDGER_KEY(k) "EYR_EQ_" k,
// Adjacent literals join, so kind 7 becomes "EQ_TRUCKS".
const char* const kNameKeys[kEquipmentKinds] = {QV_EQUIPMENT_KEYS(QV_NAME_KEY)};
const char* const kLedgerKeys[kEquipmentKinds] = {QV_EQUIPMENT_KEYS(QV_LEDGER_KEY)};
#undef QV_NAME_KEY
#undef QV_LEDGER_KEY
#undef QV_EQUIPMENT_KEYS

bool InRange(int32_t kind) { return kind >= 0 && kind < kEquipmentKinds; }
}  // namespace

int32_t EquipmentFromToken(int32_t keywordId)
{
    // Id 0 is refused, so it cannot match a kind whose own lookup gave 0.
    for (int32_t kind = 0; kind < kEquipmentKinds; ++kind)
        if (keywordId != 0 && keywordId == LookupKeywordId(EquipmentKindKeyword(kind)))
            return kind;
    // This value equals the table size, so it must not be used as an index.
    return kNoEquipmentKind;
}

int32_t EquipmentToken(int32_t kind) { return InRange(kind) ? LookupKeywordId(EquipmentKindKeyword(kind)) : 0; }
const char* EquipmentNameKey(int32_t kind) { return InRange(kind) ? kNameKeys[kind] : nullptr; }
const char* EquipmentLedgerKey(int32_t kind) { return InRange(kind) ? kLedgerKeys[kind] : nullptr; }
const char* GetEquipmentName(int32_t kind) { return InRange(kind) ? TextDB.GetText(kNameKeys[kind]) : nullptr; }
const char* GetEquipmentLedgerName(int32_t kind) { return InRange(kind) ? TextDB.GetText(kLedgerKeys[kind]) : nullptr; }
