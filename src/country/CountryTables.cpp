// The country's per-type tables in the country block: allowed types, production and mission
// modifiers, positioning, strength caps, model lists, model records and unit modifier records.
#include <array>
#include <cstdio>
#include <cstring>
#include <utility>

#include "core/Format.h"
#include "core/ScriptKeywords.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "database/GlobalData.h"
#include "database/UnitDatabase.h"
#include "scenario/ScenarioInfo.h"
#include "scenario/ScriptHelpers.h"
#include "units/BuildingKind.h"
#include "units/Development.h"
#include "units/DivisionModel.h"
#include "units/Mission.h"
#include "units/UnitTypeTokens.h"

namespace {

// Translates a country's per-type tables between in-memory arrays and script blocks. Each writer
// builds a block node tree that it returns to its caller; each reader walks one block with
// NextInBlock, maps the key to an array index and stores the value. ReadCountryTable, at the end,
// picks the reader for a key. Writers may leave out empty or default entries, and most readers
// leave entries the block does not name untouched, so what the arrays hold before loading matters.
// The order of the keys below is the slot order of a modifier record: attack 0 to 18, defense 19
// to 34, move 35 to 50.
const char* const kUnitModifierKeys[kModifierSlots] = {
    "clear_attack",    "blizzard_attack", "snow_attack",     "frozen_attack",   "rain_attack",
    "storm_attack",    "muddy_attack",    "night_attack",    "plain_attack",    "desert_attack",
    "mountain_attack", "hill_attack",     "forest_attack",   "jungle_attack",   "swamp_attack",
    "urban_attack",    "river_attack",    "shore_attack",    "fort_attack",     "clear_defense",
    "blizzard_defense", "snow_defense",   "frozen_defense",  "rain_defense",    "storm_defense",
    "muddy_defense",   "night_defense",   "plain_defense",   "desert_defense",  "mountain_defense",
    "hill_defense",    "forest_defense",  "jungle_defense",  "swamp_defense",   "urban_defense",
    "clear_move",      "blizzard_move",   "snow_move",       "frozen_move",     "rain_move",
    "storm_move",      "muddy_move",      "night_move",      "plain_move",      "desert_move",
    "mountain_move",   "hill_move",       "forest_move",     "jungle_move",     "swamp_move",
    "urban_move"};

// A null scenario counts as not saved, so the modifier readers then merge into existing values
// instead of clearing them first.
bool TablesInSavedGame() { return GlobalData.scenario && GlobalData.scenario->saved; }

// Turns a script key into a division type index. 140 is the "no such type" answer, and callers
// test for it with < 140. A result below 140 may still lie at or beyond DivisionTypeCount, so code
// that needs a defined type also compares with TypeCount.
uint32_t TableDivisionType(int32_t key)
{
    const uint32_t t = DivisionTypeFromToken(key);
    return t < uint32_t(kUnitTypeSlots) ? t : 140u;
}

// Brigade counterpart of TableDivisionType, with the same 140 for a key that names no brigade
// type.
uint32_t TableBrigadeType(int32_t key)
{
    const uint32_t t = BrigadeTypeFromToken(key);
    return t < uint32_t(kUnitTypeSlots) ? t : 140u;
}

// Clamps a type count to the array size before it bounds a loop or an index. The sign is tested
// before the cast, since -1 cast directly would become 4294967295 and run the loops far past the
// arrays.
uint32_t TypeCount(int32_t count) { return count < 0 ? 0u : count > kUnitTypeSlots ? uint32_t(kUnitTypeSlots) : uint32_t(count); }

/** The statements of an element table: `index` gives the element of a key (-1 when it names none),
 *  `apply` stores the value; a key that names none is reported with the table's message. */
template <typename Index, typename Apply>
int32_t ReadTableElements(CStatementReader& reader, const char* message, Index index, Apply apply)
{
    // The loop ends with 0 as soon as NextInBlock gives anything but 1, so callers cannot tell the
    // end of the block from a failed read. When a key occurs twice, the later value wins.
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r != 1)
            return 0;
        const int32_t element = index(reader.lhs.kind);
        if (element < 0) {
            // An unknown key is reported but does not stop the table. If its value is a block,
            // that block must be passed over, or its inner statements would be taken for entries
            // of this table.
            reader.ReportError(message);
            if (ValueIsBlock(reader) && !SkipScriptBlock(reader))
                return 0;
            continue;
        }
        // These tables hold single values, so a block under a known key is skipped without a
        // report and the element keeps its old value.
        if (ValueIsBlock(reader)) {
            if (!SkipScriptBlock(reader))
                return 0;
            continue;
        }
        // The callback takes its value from the reader's current statement, so it must run before
        // the next NextInBlock call.
        apply(element);
    }
}

// Narrowing to float here gives loaded values the same precision as the float defaults that
// WriteTypeFloats compares against.
float TableFloat(const CStatementReader& reader) { return float(TextToReal(reader.rhs.text)); }

/** A record's value keeps its low 16 bits, signed. */
int16_t ModifierValue(const char* text) { return int16_t(uint16_t(uint32_t(TextToInt(text)) & 0xFFFFu)); }

// Returns the record slot of a modifier key, or -1. It looks up the keyword ids again on each
// call, a linear scan run once per statement read.
int32_t ModifierIndex(int32_t key)
{
    for (int32_t i = 0; i < kModifierSlots; ++i)
        if (key == LookupKeywordId(kUnitModifierKeys[i]))
            return i;
    return -1;
}

// Fills one record from a block. Unknown keys are ignored without a report, unlike in the element
// tables. The array is taken by reference, so sizeof covers the whole record and not just a
// pointer.
int32_t ReadModifierRecord(CStatementReader& reader, int16_t (&record)[kModifierSlots])
{
    // WriteModifierRecord omits zeros, so a saved record must be cleared first. If slot 2 holds 5
    // from earlier data and the save has no snow_attack, the value was 0 when saved; without the
    // clearing, the 5 would survive. Outside a saved game the block only overrides the slots it
    // names.
    if (TablesInSavedGame())
        std::memset(record, 0, sizeof record);
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r != 1)
            return 0;
        // A number under a known key is stored through ModifierValue, so 40000 becomes 40000 -
        // 65536 = -25536. A block value is skipped whether the key is known or not.
        const int32_t i = ModifierIndex(reader.lhs.kind);
        if (i >= 0 && !ValueIsBlock(reader))
            record[i] = ModifierValue(reader.rhs.text);
        else if (ValueIsBlock(reader) && !SkipScriptBlock(reader))
            return 0;
    }
}

// Writes the non-zero slots only; a record of zeros gives an empty block, not null. The ids run
// parallel to the record, so slot i must mean the same key here as in ModifierIndex.
CScriptNode* WriteModifierRecord(const int16_t (&record)[kModifierSlots])
{
    auto* block = new CBlockNode();
    const auto& ids = KeywordIdsOf<kUnitModifierKeys>();
    for (int32_t i = 0; i < kModifierSlots; ++i)
        if (record[i] != 0)
            AddIntPair(block, ids[size_t(i)], record[i]);
    return block;
}

// Copies the numbers into new nodes, so the list may be a temporary. They are widened from
// unsigned 16 bits: a stored 65535 is written as 65535, not as -1.
CScriptNode* ModelNumbers(const CLinkedList<uint16_t>& list)
{
    auto* block = new CBlockNode();
    for (auto* n = list.head; n; n = n->next)
        block->AppendChild(new CIntNode(int32_t(n->value)));
    return block;
}

// The values are unsigned, so "above zero" means any number except 0. An empty list gives false.
bool HasModelAboveZero(const CLinkedList<uint16_t>& list)
{
    for (auto* n = list.head; n; n = n->next)
        if (n->value > 0)
            return true;
    return false;
}

// Appends to the target in the source order and does not clear it first; {0, 2, 3} adds 2 and 3.
void KeepAboveZero(const CLinkedList<uint16_t>& from, CLinkedList<uint16_t>& into)
{
    for (auto* n = from.head; n; n = n->next)
        if (n->value > 0)
            into.AddTail(n->value);
}

}  // namespace

// An index out of range gives a valid key, that of slot 1, so the result is never null.
// GetUnitModifierName answers null in the same case.
const char* GetUnitModifierToken(int32_t index)
{
    return index >= 0 && index < kModifierSlots ? kUnitModifierKeys[index] : "blizzard_attack";
}

// Builds a text key from the script key and looks it up: slot 0, clear_attack, becomes
// EYR_CLEAR_ATTACK.
const char* GetUnitModifierName(int32_t index)
{
    if (index < 0 || index >= kModifierSlots)
        return nullptr;
    char key[48] = "EYR_";
    // Starts just behind the four-character prefix. The loop's at + 1 test keeps one byte for the
    // terminator, leaving room for 43 characters of the key.
    size_t at = 4;
    for (const char* p = kUnitModifierKeys[index]; *p && at + 1 < sizeof key; ++p)
        key[at++] = (*p >= 'a' && *p <= 'z') ? char(*p - 'a' + 'A') : *p;
    key[at] = '\0';
    return TextDB.GetText(key);
}

// Model records: every division type's, then every brigade type's.
CScriptNode* CCountry::WriteDivisionUpgradeTemplates()
{
    auto* block = new CBlockNode();
    // Types without a record are left out. The flag given to Write is the only difference between
    // the two loops: false for divisions, true for brigades.
    for (uint32_t t = 0; t < TypeCount(DivisionTypeCount); ++t)
        if (division_type_modifiers[t])
            AddNodePair(block, DivisionTypeToken(t), division_type_modifiers[t]->Write(false));
    for (uint32_t t = 0; t < TypeCount(BrigadeTypeCount); ++t)
        if (brigade_type_modifiers[t])
            AddNodePair(block, BrigadeTypeToken(t), brigade_type_modifiers[t]->Write(true));
    return block;
}

// Loads each block into the model record its key names. The records must already exist: this
// method creates none, and a type whose record is null is reported and skipped.
int32_t CCountry::ReadDivisionUpgradeTemplates(CStatementReader& reader)
{
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r != 1)
            return 0;
        // The key is kept in a local and tried as a division type first.
        const int32_t key = reader.lhs.kind;
        CDivisionModel* record = nullptr;
        const uint32_t division = TableDivisionType(key);
        if (division < TypeCount(DivisionTypeCount)) {
            record = division_type_modifiers[division];
        } else {
            // The brigade lookup runs only when the key is no division token at all. A division
            // token at or beyond DivisionTypeCount therefore ends up without a record instead of
            // being tried as a brigade.
            const uint32_t brigade = division < 140 ? 140u : TableBrigadeType(key);
            if (brigade < TypeCount(BrigadeTypeCount))
                record = brigade_type_modifiers[brigade];
        }
        // A plain value leaves no block to pass over, so reading goes straight on with the next
        // statement.
        if (!ValueIsBlock(reader)) {
            reader.ReportError("Parse error in country division upgrade templates!");
            continue;
        }
        if (record) {
            record->ReadSection(reader);
            continue;
        }
        reader.ReportError("Parse error in country division upgrade templates!");
        if (!SkipScriptBlock(reader))
            return 0;
    }
}

// Model lists: brigade types 1.. first, then the division types; brigade type 0 never.
CScriptNode* CCountry::BuildDivisionModelList(uint32_t type, const CLinkedList<uint16_t>& list)
{
    (void)type;
    return ModelNumbers(list);
}

CScriptNode* CCountry::BuildBrigadeModelList(uint32_t type, const CLinkedList<uint16_t>& list)
{
    (void)type;
    return ModelNumbers(list);
}

// Writes the obsolete model lists when flag is non-zero, otherwise the current ones. Obsolete
// lists are written whole if not empty. Current lists lose their zeros, and one without any other
// number is omitted: {0, 2, 3} is written as 2 3, and {0} not at all.
CScriptNode* CCountry::WriteUnitModels(int32_t flag)
{
    auto* block = new CBlockNode();
    const bool obsolete = flag != 0;
    for (uint32_t t = 1; t < TypeCount(BrigadeTypeCount); ++t) {
        const CLinkedList<uint16_t>& list = obsolete ? obsolete_brigade_models[t] : brigade_models[t];
        if (obsolete ? list.IsEmpty() : !HasModelAboveZero(list))
            continue;
        CLinkedList<uint16_t> shown;
        if (!obsolete)
            KeepAboveZero(list, shown);
        AddNodePair(block, BrigadeTypeToken(t), BuildBrigadeModelList(t, obsolete ? list : shown));
    }
    for (uint32_t t = 0; t < TypeCount(DivisionTypeCount); ++t) {
        const CLinkedList<uint16_t>& list = obsolete ? obsolete_division_models[t] : division_models[t];
        if (obsolete ? list.IsEmpty() : !HasModelAboveZero(list))
            continue;
        CLinkedList<uint16_t> shown;
        if (!obsolete)
            KeepAboveZero(list, shown);
        AddNodePair(block, DivisionTypeToken(t), BuildDivisionModelList(t, obsolete ? list : shown));
    }
    return block;
}

// Reads the lists WriteUnitModels produces, with the same meaning of flag. Returns 0 at the end of
// the block or when a read fails, and -2 on an illegal model number, in which case the reader
// still stands inside the block and the caller must skip the rest.
int32_t CCountry::ReadUnitModels(CStatementReader& reader, int32_t flag)
{
    const bool obsolete = flag != 0;
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r != 1)
            return 0;
        const int32_t key = reader.lhs.kind;
        const uint32_t division = TableDivisionType(key);
        const uint32_t brigade = division < 140 ? 140u : TableBrigadeType(key);
        // At most one of the two flags is true, with division taking precedence. Both are checked
        // against the defined type counts, which keeps the list and model count lookups below in
        // range.
        const bool isDivision = division < TypeCount(DivisionTypeCount);
        const bool isBrigade = !isDivision && brigade < TypeCount(BrigadeTypeCount);
        if (!ValueIsBlock(reader) || (!isDivision && !isBrigade)) {
            reader.ReportError("Parse error in country division/brigade models!");
            if (ValueIsBlock(reader) && !SkipScriptBlock(reader))
                return 0;
            continue;
        }
        const uint32_t type = isDivision ? division : brigade;
        CLinkedList<uint16_t>& list = isDivision ? (obsolete ? obsolete_division_models[type] : division_models[type])
                                                 : (obsolete ? obsolete_brigade_models[type] : brigade_models[type]);
        if (reader.ReadShortList(list) < 0)
            return 0;
        // Legal numbers run from 0 to count - 1. With a count of 5, 4 passes and 5 fails; a stored
        // 65535 is taken as -1 and fails too.
        const int32_t count = isDivision ? DivisionModelCounts[type] : BrigadeModelCounts[type];
        for (auto* n = list.head; n; n = n->next) {
            // The list holds 16-bit numbers: a negative one was read as its low 16 bits.
            const int32_t number = int32_t(int16_t(n->value));
            if (number >= 0 && number < count)
                continue;
            const char* typeName = isDivision ? GetDivisionTypeName(int32_t(type)) : GetBrigadeTypeName(int32_t(type));
            char message[512];
            FormatText(message, sizeof message, "Illegal model %d for %s", number, typeName ? typeName : "");
            reader.ReportError(message);
            return -2;
        }
    }
}

// Unit modifier records.
CScriptNode* CCountry::WriteDivisionModifierRecord(uint32_t type)
{
    // A type beyond the slots falls back to record 0, so the index stays in range. as_const
    // selects read-only access to the table.
    return WriteModifierRecord(std::as_const(division_upgrade_templates)[type < uint32_t(kUnitTypeSlots) ? type : 0]);
}

CScriptNode* CCountry::WriteBrigadeModifierRecord(uint32_t type)
{
    return WriteModifierRecord(std::as_const(brigade_upgrade_templates)[type < uint32_t(kUnitTypeSlots) ? type : 0]);
}

int32_t CCountry::ReadDivisionModifierRecord(CStatementReader& reader, uint32_t type)
{
    // Even for a type out of range the block has to be consumed, so that the caller's next
    // statement is read from behind it. The result of the skip is dropped and 0 returned.
    if (type >= uint32_t(kUnitTypeSlots))
        return SkipScriptBlock(reader), 0;
    return ReadModifierRecord(reader, division_upgrade_templates[type]);
}

int32_t CCountry::ReadBrigadeModifierRecord(CStatementReader& reader, uint32_t type)
{
    if (type >= uint32_t(kUnitTypeSlots))
        return SkipScriptBlock(reader), 0;
    return ReadModifierRecord(reader, brigade_upgrade_templates[type]);
}

// Each defined division type gets an entry, even with an empty block. That entry is what makes
// ReadModifierRecord clear the type's record when a saved game is loaded.
CScriptNode* CCountry::WriteUnitModifiers()
{
    auto* block = new CBlockNode();
    for (uint32_t t = 0; t < TypeCount(DivisionTypeCount); ++t)
        AddNodePair(block, DivisionTypeToken(t), WriteDivisionModifierRecord(t));
    return block;
}

CScriptNode* CCountry::WriteBrigadeModifiers()
{
    auto* block = new CBlockNode();
    for (uint32_t t = 0; t < TypeCount(BrigadeTypeCount); ++t)
        AddNodePair(block, BrigadeTypeToken(t), WriteBrigadeModifierRecord(t));
    return block;
}

// Accepts any type below 140, not only those below DivisionTypeCount. A bad key or a plain value
// is reported, and reading goes on with the next statement.
int32_t CCountry::ReadUnitModifiers(CStatementReader& reader)
{
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r != 1)
            return 0;
        const uint32_t t = TableDivisionType(reader.lhs.kind);
        if (t < 140 && ValueIsBlock(reader)) {
            ReadDivisionModifierRecord(reader, t);
            continue;
        }
        reader.ReportError("Parse error in country unit modifiers.");
        if (ValueIsBlock(reader) && !SkipScriptBlock(reader))
            return 0;
    }
}

// Works like ReadUnitModifiers, but on brigade tokens and the brigade records.
int32_t CCountry::ReadBrigadeModifiers(CStatementReader& reader)
{
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r != 1)
            return 0;
        const uint32_t t = TableBrigadeType(reader.lhs.kind);
        if (t < 140 && ValueIsBlock(reader)) {
            ReadBrigadeModifierRecord(reader, t);
            continue;
        }
        reader.ReportError("Parse error in country brigade modifiers.");
        if (ValueIsBlock(reader) && !SkipScriptBlock(reader))
            return 0;
    }
}

// Allowed types.
CScriptNode* CCountry::WriteDivisionTypesAllowed()
{
    // Only allowed types are listed. A type missing from the block is not set to forbidden by the
    // reader, which changes just the types it meets.
    auto* block = new CBlockNode();
    for (uint32_t t = 0; t < TypeCount(DivisionTypeCount); ++t)
        if (allowed_divisions[t])
            AddBoolPair(block, DivisionTypeToken(t), true);
    return block;
}

CScriptNode* CCountry::WriteBrigadeTypesAllowed()
{
    auto* block = new CBlockNode();
    for (uint32_t t = 0; t < TypeCount(BrigadeTypeCount); ++t)
        if (allowed_brigades[t])
            AddBoolPair(block, BrigadeTypeToken(t), true);
    return block;
}

CScriptNode* CCountry::WriteBuildingTypesAllowed()
{
    auto* block = new CBlockNode();
    // Kinds start at 1, and the second bound keeps the index inside the kinds that exist.
    // TableBuildingKind accepts the same range, so what is written here can be read back.
    for (int32_t k = 1; k <= 10 && k < kBuildingKindCount; ++k)
        if (allowed_buildings[k])
            AddBoolPair(block, BuildingKindToken(k), true);
    return block;
}

int32_t CCountry::ReadDivisionTypesAllowed(CStatementReader& reader)
{
    // The type lookup signals failure with 140, while ReadTableElements expects a negative index,
    // hence the conversion. Any value that does not count as yes stores 0.
    return ReadTableElements(
        reader, "Error in division types allowed",
        [](int32_t key) { return TableDivisionType(key) < 140 ? int32_t(TableDivisionType(key)) : -1; },
        [&](int32_t t) { allowed_divisions[t] = ValueIsYes(reader) ? 1 : 0; });
}

int32_t CCountry::ReadBrigadeTypesAllowed(CStatementReader& reader)
{
    return ReadTableElements(
        reader, "Error in brigade types allowed",
        [](int32_t key) { return TableBrigadeType(key) < 140 ? int32_t(TableBrigadeType(key)) : -1; },
        [&](int32_t t) { allowed_brigades[t] = ValueIsYes(reader) ? 1 : 0; });
}

namespace {
// Gives the building kind of a key, or -1 outside 1 to 10. Kind 0 is refused as well, so the
// building tables' slot 0 is never set by their readers.
int32_t TableBuildingKind(int32_t key)
{
    const int32_t k = BuildingKindFromToken(key);
    return k >= 1 && k <= 10 && k < kBuildingKindCount ? k : -1;
}
}  // namespace

int32_t CCountry::ReadBuildingTypesAllowed(CStatementReader& reader)
{
    return ReadTableElements(reader, "Error in building types allowed", TableBuildingKind,
                             [&](int32_t k) { allowed_buildings[k] = ValueIsYes(reader) ? 1 : 0; });
}

// Production and mission modifiers.
CScriptNode* CCountry::WriteBuildingProductionModifiers()
{
    auto* block = new CBlockNode();
    // Modifiers are written for each kind whatever their value, so a load does not depend on
    // defaults here.
    for (int32_t k = 1; k <= 10 && k < kBuildingKindCount; ++k)
        AddFloatPair(block, BuildingKindToken(k), building_prod_mod[k]);
    return block;
}

CScriptNode* CCountry::WriteConvoyProductionModifiers()
{
    auto* block = new CBlockNode();
    for (int32_t k = 0; k < 2; ++k)
        AddFloatPair(block, ConvoyKindToken(ConvoyKind(k)), convoy_prod_mod[k]);
    return block;
}

CScriptNode* CCountry::WriteMissionEfficiencies()
{
    // The tokens are looked up once, on the first call, and then shared by all countries. Slot 0
    // stays 0 and is not used, as the loops start at mission kind 1.
    static const auto tokens = [] {
        std::array<int32_t, size_t(kMissionKindCount)> found{};
        for (int32_t m = 1; m < kMissionKindCount; ++m)
            found[size_t(m)] = MissionKindToToken(m);
        return found;
    }();
    auto* block = new CBlockNode();
    for (int32_t m = 1; m < kMissionKindCount; ++m)
        AddFloatPair(block, tokens[size_t(m)], mission_efficiency[m]);
    return block;
}

int32_t CCountry::ReadBuildingProductionModifiers(CStatementReader& reader)
{
    return ReadTableElements(reader, "Error in building production modifiers", TableBuildingKind,
                             [&](int32_t k) { building_prod_mod[k] = TableFloat(reader); });
}

int32_t CCountry::ReadConvoyProductionModifiers(CStatementReader& reader)
{
    return ReadTableElements(
        reader, "Error in convoy production modifiers",
        [](int32_t key) {
            // Only kinds 0 and 1 have a modifier, the same two the writer emits; any other result
            // is reported as an error.
            const ConvoyKind k = ConvoyKindFromToken(key);
            return k == 0 || k == 1 ? int32_t(k) : -1;
        },
        [&](int32_t k) { convoy_prod_mod[k] = TableFloat(reader); });
}

int32_t CCountry::ReadMissionEfficiencies(CStatementReader& reader)
{
    return ReadTableElements(
        reader, "Error in mission efficiencies",
        [](int32_t key) {
            const int32_t m = MissionKindFromToken(key);
            return m >= 1 && m < kMissionKindCount ? m : -1;
        },
        [&](int32_t m) { mission_efficiency[m] = TableFloat(reader); });
}

// Positioning and strength caps: only the values off their defaults are written.
namespace {
// Writes the values that differ from the given default, compared exactly. The reader does not
// touch types missing from the block, so a skipped value comes back only if the array already
// holds that default before loading.
CScriptNode* WriteTypeFloats(const float* values, float skipped)
{
    auto* block = new CBlockNode();
    for (uint32_t t = 0; t < TypeCount(DivisionTypeCount); ++t)
        if (values[t] != skipped)
            AddFloatPair(block, DivisionTypeToken(t), values[t]);
    return block;
}
// Turns the 140 of TableDivisionType into the -1 that ReadTableElements takes as "no element".
int32_t TableDivisionElement(int32_t key)
{
    const uint32_t t = TableDivisionType(key);
    return t < 140 ? int32_t(t) : -1;
}
}  // namespace

// The default passed in each of these three writers must equal the value the array starts with. If
// one changes without the other, omitted entries load with a different value than was saved.
CScriptNode* CCountry::WriteMaxPositioning() { return WriteTypeFloats(max_positioning, 0.2f); }
CScriptNode* CCountry::WriteMinPositioning() { return WriteTypeFloats(min_positioning, 0.1f); }
CScriptNode* CCountry::WriteStrengthCaps() { return WriteTypeFloats(strength_cap, 100.0f); }

int32_t CCountry::ReadMaxPositioning(CStatementReader& reader)
{
    return ReadTableElements(reader, "Error in max positioning values", TableDivisionElement,
                             [&](int32_t t) { max_positioning[t] = TableFloat(reader); });
}

int32_t CCountry::ReadMinPositioning(CStatementReader& reader)
{
    return ReadTableElements(reader, "Error in min positioning values", TableDivisionElement,
                             [&](int32_t t) { min_positioning[t] = TableFloat(reader); });
}

int32_t CCountry::ReadStrengthCaps(CStatementReader& reader)
{
    return ReadTableElements(reader, "Error in strength cap values", TableDivisionElement,
                             [&](int32_t t) { strength_cap[t] = TableFloat(reader); });
}

// Reads the table that key names and returns true, even if its reader reported errors. False means
// the key is none of these tables and nothing has been read, so the caller can still handle the
// statement.
bool ReadCountryTable(CCountry* country, CStatementReader& reader, int32_t key)
{
    if (key == QV_KW("upgrade")) {
        country->ReadDivisionUpgradeTemplates(reader);
    } else if (key == QV_KW("models") || key == QV_KW("obsolete_models")) {
        // An illegal model ends the list's reader inside the block: the rest is passed over.
        if (country->ReadUnitModels(reader, key == QV_KW("obsolete_models") ? 1 : 0) == -2)
            SkipScriptBlock(reader);
    } else if (key == QV_KW("allowed_divisions")) {
        country->ReadDivisionTypesAllowed(reader);
    } else if (key == QV_KW("allowed_brigades")) {
        country->ReadBrigadeTypesAllowed(reader);
    } else if (key == QV_KW("allowed_buildings")) {
        country->ReadBuildingTypesAllowed(reader);
    } else if (key == QV_KW("building_prod_mod")) {
        country->ReadBuildingProductionModifiers(reader);
    } else if (key == QV_KW("convoy_prod_mod")) {
        country->ReadConvoyProductionModifiers(reader);
    } else if (key == QV_KW("mission_efficiency")) {
        country->ReadMissionEfficiencies(reader);
    } else if (key == QV_KW("max_positioning")) {
        country->ReadMaxPositioning(reader);
    } else if (key == QV_KW("min_positioning")) {
        country->ReadMinPositioning(reader);
    } else if (key == QV_KW("modifiers")) {
        country->ReadUnitModifiers(reader);
    } else if (key == QV_KW("brig_modifiers")) {
        country->ReadBrigadeModifiers(reader);
    } else if (key == QV_KW("strength_cap")) {
        country->ReadStrengthCaps(reader);
    } else {
        return false;
    }
    return true;
}
