/*
 * Holds the shared tables of division and brigade types, and parses, queries, resets and checks
 * them. Type numbers run from 0 to 139, and 140 stands for none. A record reads its own script
 * block; text lookups go through the records, while class and attachment checks use the flat
 * tables. ClearUnitDatabase brings everything to the undefined state, first during static
 * initialisation through kTablesReset, and must run before new data is read, since it frees what
 * is there. ResolveDivisionUpgrades belongs at the end: it relies on base types, models and model
 * counts already being in place.
 */
#include "database/UnitDatabase.h"

#include <cstdlib>
#include <cstring>

#include "core/ExcelFile.h"
#include "core/Log.h"
#include "core/ScriptKeywords.h"
#include "core/StatementReader.h"
#include "core/TextDB.h"
#include "database/GlobalData.h"
#include "graphics/UnitSpriteTypes.h"
#include "units/UnitTypeTokens.h"

// Owns its records: ClearUnitDatabase deletes them. A slot may be null even below the count, so
// readers test the pointer too.
UnitTypeRecord* DivisionTypeRecords[kUnitTypeSlots];
int32_t DivisionTypeCount = 0;
// Decides whether a type counts as land, air or naval, and so which brigades and upgrade targets
// suit it.
int32_t DivisionBaseTypes[kUnitTypeSlots];
int32_t DivisionTransmuteTypes[kUnitTypeSlots];
int32_t DivisionGfxPriorities[kUnitTypeSlots];
float DivisionMilitaryValues[kUnitTypeSlots];
uint8_t DivisionProductionFlags[kUnitTypeSlots];
int32_t DivisionEyrPriorities[3][kUnitTypeSlots];
int32_t DivisionListPriorities[kUnitTypeSlots];
int32_t DivisionUiPriorities[kUnitTypeSlots];
// Filled while division records are read; the first type to claim a class keeps it. 140 marks an
// unclaimed class.
int32_t AIProductionClasses[kUnitTypeSlots];

int32_t AIProductionTypeOf(int32_t classIndex)
{
    // The index is signed, so both ends need a test before the array is touched.
    if (classIndex < 0 || classIndex >= kUnitTypeSlots)
        return kNoUnitType;
    const int32_t t = AIProductionClasses[classIndex];
    // The stored entry is checked as well, so a caller gets either a usable type number or
    // kNoUnitType.
    return t >= 0 && t < kUnitTypeSlots ? t : kNoUnitType;
}
int32_t SortedLandDivisionTypes[kUnitTypeSlots];
int32_t SortedAirDivisionTypes[kUnitTypeSlots];
int32_t SortedNavalDivisionTypes[kUnitTypeSlots];
int32_t SortedDivisionTypes[kUnitTypeSlots];
int32_t UiSortedDivisionTypes[kUnitTypeSlots];
int32_t ValidLandDivisionTypes, ValidAirDivisionTypes, ValidNavalDivisionTypes, ValidDivisionTypes;

BrigadeTypeRecord* BrigadeTypeRecords[kUnitTypeSlots];
int32_t BrigadeTypeCount = 0;
int32_t BrigadeKinds[kUnitTypeSlots];
float BrigadeMilitaryValues[kUnitTypeSlots];
int32_t BrigadeRoles[kUnitTypeSlots];
int32_t BrigadeListPriorities[kUnitTypeSlots];
int32_t SortedLandBrigadeTypes[kUnitTypeSlots];
int32_t SortedAirBrigadeTypes[kUnitTypeSlots];
int32_t SortedNavalBrigadeTypes[kUnitTypeSlots];
int32_t SortedBrigadeTypes[kUnitTypeSlots];
int32_t ValidLandBrigadeTypes, ValidAirBrigadeTypes, ValidNavalBrigadeTypes, ValidBrigadeTypes;

// The lists own their models; ClearUnitDatabase deletes the elements. A model's position in its
// list is its model number.
CLinkedList<CDivisionModel*> DivisionModels[kUnitTypeSlots];
CLinkedList<CDivisionModel*> BrigadeModels[kUnitTypeSlots];
// Kept apart from the list itself, yet ResolveDivisionUpgrades takes it as the limit for model
// numbers, so the two have to agree.
int32_t DivisionModelCounts[kUnitTypeSlots];
int32_t DivisionFirstModels[kUnitTypeSlots];
int32_t DivisionModelTotal;
int32_t BrigadeModelCounts[kUnitTypeSlots];
int32_t MaxAllowedBrigades[kUnitTypeSlots];
uint8_t AllowedBrigades[kUnitTypeSlots][kUnitTypeSlots];
uint8_t BrigadeDetachable[kUnitTypeSlots];
ModifierRecord DivisionModifiers[kUnitTypeSlots];
ModifierRecord BrigadeModifiers[kUnitTypeSlots];
// Cleared to -1 and not to 0, because a cost of 0 already marks a valid path.
float CustomUpgradeFactors[kUnitTypeSlots][kUnitTypeSlots][2];
// Each text is released with free, so it must come from malloc or strdup, never from new or a
// literal.
char* EyrGroupTexts[kEyrGroupCount][kEyrGroupCapacity];
int32_t EyrGroupCounts[kEyrGroupCount];

namespace {

// The test is on the spelling, not the value: 3 passes, while 3.5 and also 3.0 are refused.
bool IsWholeNumber(const ScriptToken& token)
{
    return token.kind == kTokenNumber && std::strchr(token.text, '.') == nullptr;
}

bool IsYes(const ScriptToken& token) { return token.kind == LookupKeywordId("yes"); }
bool IsNo(const ScriptToken& token) { return token.kind == LookupKeywordId("no"); }
bool Is(int32_t kind, const char* word) { return kind == LookupKeywordId(word); }

/** A copy of the localised text when the text database has the key, else of the value. */
void SetText(char*& field, const char* value)
{
    // The value serves as both key and fallback, so a file may give either a text key or the plain
    // text.
    const char* text = TextDB.TextOr(value, value);
    // Freeing the old copy first lets a repeated key replace the earlier text without a leak. The
    // new copy belongs to the record.
    std::free(field);
    field = strdup(text);
}

// Handles the four text keys that both record kinds share. False means the key is none of them and
// nothing was changed, so the caller goes on to its own keys.
bool ReadTextKey(const ScriptToken& key, const ScriptToken& value, char*& name, char*& shortName, char*& desc,
                 char*& shortDesc)
{
    char** field = nullptr;
    if (Is(key.kind, "name"))
        field = &name;
    else if (Is(key.kind, "short_name"))
        field = &shortName;
    else if (Is(key.kind, "desc"))
        field = &desc;
    else if (Is(key.kind, "short_desc"))
        field = &shortDesc;
    if (!field)
        return false;
    SetText(*field, value.text);
    return true;
}

// The member pointer picks which text to return, so one set of checks serves all eight getters.
// The result still belongs to the record and dies with it.
template <class Record>
const char* TextOf(Record* const* records, int32_t count, int32_t type, char* Record::*field)
{
    // The count is tested against the array size too, so a count above 140 cannot lead past the
    // end.
    if (type < 0 || type >= count || type >= kUnitTypeSlots || !records[type])
        return nullptr;
    return records[type]->*field;
}


}  // namespace

// Uses free because SetText makes the texts with strdup. Copying a record would give two owners to
// the same pointers, so records are handled by pointer.
UnitTypeRecord::~UnitTypeRecord()
{
    std::free(name);
    std::free(short_name);
    std::free(desc);
    std::free(short_desc);
}

// Each key writes its own field as it is read; a refused value is reported and reading goes on
// with the next key. `index` must be set beforehand, because it is what gets entered in
// AIProductionClasses after the block.
int32_t UnitTypeRecord::ReadSection(CStatementReader& reader)
{
    CLinkedList<int32_t> seen;
    // Remembers a key that is itself a division type name; 140 means none was met.
    uint32_t redirect = 140;
    for (;;) {
        const int32_t r = NextInBlock(reader);
        // Anything but 1 ends the block. The loop is left with break, not return, so that the
        // claim below is still handled.
        if (r != 1)
            break;
        reader.NoteSection(seen);
        const ScriptToken& key = reader.lhs;
        const ScriptToken& value = reader.rhs;
        if (ReadTextKey(key, value, name, short_name, desc, short_desc))
            continue;
        if (Is(key.kind, "type")) {
            const uint32_t t = DivisionTypeFromToken(value.kind);
            // An unknown name leaves the earlier base type in place.
            if (t < 140)
                base_type = static_cast<int32_t>(t);
            else
                reader.ReportError("\tERROR : unknown unit type");
        } else if (Is(key.kind, "transmute")) {
            const uint32_t t = DivisionTypeFromToken(value.kind);
            if (t < 140)
                transmute_type = static_cast<int32_t>(t);
            else
                reader.ReportError("\tERROR : unknown transmute unit type");
        } else if (Is(key.kind, "sprite")) {
            // Assigned before the check, so an unknown name leaves 140 here, whereas the other
            // keys keep their earlier value.
            sprite_type = GetSpriteTypeByName(value.text);
            if (sprite_type == 140)
                reader.ReportError("\tERROR : unknown unit sprite type");
        } else if (Is(key.kind, "gfx_prio")) {
            if (IsWholeNumber(value))
                gfx_priority = TextToInt(value.text);
            else
                reader.ReportError("\tERROR : Invalid gfx priority!");
        } else if (Is(key.kind, "eyr")) {
            // The file counts from 1 and the field from 0: `eyr = 1` is stored as 0, and `eyr = 0`
            // becomes -1, the same as not given.
            if (IsWholeNumber(value))
                eyr_priority = TextToInt(value.text) - 1;
            else
                reader.ReportError("\tERROR : Invalid EYR priority!");
        } else if (Is(key.kind, "value")) {
            if (value.kind == kTokenNumber)
                military_value = static_cast<float>(TextToReal(value.text));
            else
                reader.ReportError("\tERROR : Invalid Mil. value!");
        } else if (Is(key.kind, "production")) {
            if (IsYes(value) || IsNo(value))
                production = IsYes(value) ? 1 : 0;
            else
                reader.ReportError("\tERROR : Invalid production state");
        } else if (Is(key.kind, "list_prio")) {
            if (IsWholeNumber(value))
                list_priority = TextToInt(value.text);
            else
                reader.ReportError("\tERROR : Invalid List Priority value!");
        } else if (Is(key.kind, "ui_prio")) {
            if (IsWholeNumber(value))
                ui_priority = TextToInt(value.text);
            else
                reader.ReportError("\tERROR : Invalid UI List Priority value!");
        } else if (DivisionTypeFromToken(key.kind) < 140) {
            // Tested after all the property keys, so those win over type names. The value is not
            // looked at, and if several types are named the last one counts.
            redirect = DivisionTypeFromToken(key.kind);
        } else {
            reader.ReportError("\tERROR : unknown string in unit type.");
        }
    }
    if (redirect < 140) {
        // First come, first served: if type 40 names class 3, entry 3 becomes 40, and a later type
        // naming class 3 changes nothing. The refusal is logged only with ValidationSwitch on.
        if (AIProductionClasses[redirect] == 140)
            AIProductionClasses[redirect] = index;
        else if (ValidationSwitch)
            LogDebug("\t[ WARNING : Redefinition of unit class type ignored! ]\t");
    }
    return 0;
}

BrigadeTypeRecord::~BrigadeTypeRecord()
{
    std::free(name);
    std::free(short_name);
    std::free(desc);
    std::free(short_desc);
}

// Works like the division version, but has no claim to settle after the block, so it returns as
// soon as the block ends.
int32_t BrigadeTypeRecord::ReadSection(CStatementReader& reader)
{
    CLinkedList<int32_t> seen;
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r != 1)
            return 0;
        reader.NoteSection(seen);
        const ScriptToken& key = reader.lhs;
        const ScriptToken& value = reader.rhs;
        if (ReadTextKey(key, value, name, short_name, desc, short_desc))
            continue;
        if (Is(key.kind, "type")) {
            // The numbers must match those computed in IsBrigadeAllowedForDivisionType, which
            // compares them directly.
            if (Is(value.kind, "land"))
                kind = 0;
            else if (Is(value.kind, "air"))
                kind = 1;
            else if (Is(value.kind, "naval"))
                kind = 2;
            else
                reader.ReportError("\tERROR : unknown brigade type defined!");
        } else if (Is(key.kind, "value")) {
            if (value.kind == kTokenNumber)
                military_value = static_cast<float>(TextToReal(value.text));
            else
                reader.ReportError("\tERROR : Invalid Mil. value!");
        } else if (Is(key.kind, "cag") || Is(key.kind, "escort") || Is(key.kind, "engineer")) {
            // The three keys share one field, so the last one read decides: `cag = yes` followed
            // by `escort = yes` leaves 2.
            const int32_t given = Is(key.kind, "cag") ? 1 : Is(key.kind, "escort") ? 2 : 3;
            if (IsYes(value) || IsNo(value))
                role = IsYes(value) ? given : 0;
            else
                reader.ReportError(given == 1   ? "\tERROR : Invalid CAG setting"
                                   : given == 2 ? "\tERROR : Invalid Escort setting"
                                                : "\tERROR : Invalid Engineer setting");
        } else if (Is(key.kind, "list_prio")) {
            if (IsWholeNumber(value))
                list_priority = TextToInt(value.text);
            else
                reader.ReportError("\tERROR : Invalid List Priority value!");
        } else {
            reader.ReportError("\tERROR : unknown string in brigade type.");
        }
    }
}

uint32_t DivisionTypeFromToken(int32_t keyword)
{
    // The comma expression builds the keyword map before the first lookup. As a static local it
    // runs once, on the first call, and the map is then ready for the scan below too.
    static const int32_t transports = (BuildKeywordMap(), LookupKeywordId("transports"));
    if (keyword == transports)
        return 30;
    // A linear search; if two types shared a keyword, the lower number would win.
    for (uint32_t t = 0; t < 140; ++t)
        if (DivisionTypeToken(t) == keyword)
            return t;
    return 140;
}

uint32_t BrigadeTypeFromToken(int32_t keyword)
{
    // Called on every lookup, so this function does not depend on DivisionTypeFromToken having run
    // first.
    BuildKeywordMap();
    for (uint32_t t = 0; t < 140; ++t)
        if (BrigadeTypeToken(t) == keyword)
            return t;
    return 140;
}

const char* GetDivisionTypeName(int32_t type)
{
    return TextOf(DivisionTypeRecords, DivisionTypeCount, type, &UnitTypeRecord::name);
}
const char* GetDivisionTypeShortName(int32_t type)
{
    return TextOf(DivisionTypeRecords, DivisionTypeCount, type, &UnitTypeRecord::short_name);
}
const char* GetDivisionTypeDesc(int32_t type)
{
    return TextOf(DivisionTypeRecords, DivisionTypeCount, type, &UnitTypeRecord::desc);
}
const char* GetDivisionTypeShortDesc(int32_t type)
{
    return TextOf(DivisionTypeRecords, DivisionTypeCount, type, &UnitTypeRecord::short_desc);
}
const char* GetBrigadeTypeName(int32_t type)
{
    return TextOf(BrigadeTypeRecords, BrigadeTypeCount, type, &BrigadeTypeRecord::name);
}
const char* GetBrigadeTypeShortName(int32_t type)
{
    return TextOf(BrigadeTypeRecords, BrigadeTypeCount, type, &BrigadeTypeRecord::short_name);
}
const char* GetBrigadeTypeDesc(int32_t type)
{
    return TextOf(BrigadeTypeRecords, BrigadeTypeCount, type, &BrigadeTypeRecord::desc);
}
const char* GetBrigadeTypeShortDesc(int32_t type)
{
    return TextOf(BrigadeTypeRecords, BrigadeTypeCount, type, &BrigadeTypeRecord::short_desc);
}

int32_t GetDivisionBaseType(uint32_t divisionType)
{
    // The unsigned parameter turns a negative type into a huge number, so one comparison covers
    // both ends.
    return divisionType < uint32_t(kUnitTypeSlots) ? DivisionBaseTypes[divisionType] : 140;
}

// Base types 0..11 are land and 21 upwards naval, which leaves 12..20 for air.
bool IsLandBaseType(int32_t base) { return base >= 0 && base < 12; }
bool IsNavalBaseType(int32_t base) { return base >= 21 && base != 140; }

bool IsBrigadeAllowedForDivisionType(uint32_t brigadeType, uint32_t divisionType)
{
    // Both types index arrays below, so this has to come first.
    if (brigadeType >= uint32_t(kUnitTypeSlots) || divisionType >= uint32_t(kUnitTypeSlots))
        return false;
    // Land types take land brigades, air types air ones, naval types naval ones, whatever the table says.
    const int32_t base = DivisionBaseTypes[divisionType];
    // Air is what remains after the other two tests, so a division type whose base is still 140
    // also gets 1.
    const int32_t kind = IsLandBaseType(base) ? 0 : IsNavalBaseType(base) ? 2 : 1;
    // An undefined brigade has kind -1, which equals none of 0, 1 and 2, so it is refused here.
    if (BrigadeKinds[brigadeType] != kind)
        return false;
    return AllowedBrigades[divisionType][brigadeType] != 0;
}

// Frees all owned data and writes the undefined values. The first run happens during static
// initialisation, when the pointers are still null and the lists empty; it needs the tables to be
// constructed already, so they must stay defined above kTablesReset. Texts obtained earlier from
// the getters are invalid afterwards.
void ClearUnitDatabase()
{
    for (int t = 0; t < kUnitTypeSlots; ++t) {
        // The record's destructor frees its texts; clearing the slot afterwards keeps a second
        // call from deleting it again.
        delete DivisionTypeRecords[t];
        DivisionTypeRecords[t] = nullptr;
        delete BrigadeTypeRecords[t];
        BrigadeTypeRecords[t] = nullptr;
        DeleteElements(DivisionModels[t]);
        DeleteElements(BrigadeModels[t]);
        // 140 and not 0, because 0 is a real type number.
        DivisionBaseTypes[t] = DivisionTransmuteTypes[t] = AIProductionClasses[t] = 140;
        DivisionGfxPriorities[t] = 0;
        DivisionMilitaryValues[t] = 0.0f;
        DivisionProductionFlags[t] = 0;
        for (auto& page : DivisionEyrPriorities)
            page[t] = -1;
        DivisionListPriorities[t] = -1;
        // The lowest possible value, so that even a negative priority from the file differs from
        // one not given.
        DivisionUiPriorities[t] = INT32_MIN;
        SortedLandDivisionTypes[t] = SortedAirDivisionTypes[t] = SortedNavalDivisionTypes[t] = 140;
        SortedDivisionTypes[t] = UiSortedDivisionTypes[t] = 140;
        BrigadeKinds[t] = -1;
        BrigadeMilitaryValues[t] = 0.0f;
        BrigadeRoles[t] = 0;
        BrigadeListPriorities[t] = -1;
        SortedLandBrigadeTypes[t] = SortedAirBrigadeTypes[t] = SortedNavalBrigadeTypes[t] = 140;
        SortedBrigadeTypes[t] = 140;
        DivisionModelCounts[t] = DivisionFirstModels[t] = BrigadeModelCounts[t] = 0;
        MaxAllowedBrigades[t] = 0;
        std::memset(AllowedBrigades[t], 0, sizeof AllowedBrigades[t]);
        BrigadeDetachable[t] = 0;
        DivisionModifiers[t] = ModifierRecord();
        BrigadeModifiers[t] = ModifierRecord();
        // Both factors go to -1, which reads as no path.
        for (auto& pair : CustomUpgradeFactors[t])
            pair[0] = pair[1] = -1.0f;
    }
    for (int g = 0; g < kEyrGroupCount; ++g) {
        for (char*& text : EyrGroupTexts[g]) {
            std::free(text);
            text = nullptr;
        }
        EyrGroupCounts[g] = 0;
    }
    // Nothing is defined until the type files are read.
    DivisionTypeCount = BrigadeTypeCount = 0;
    DivisionModelTotal = 0;
    ValidLandDivisionTypes = ValidAirDivisionTypes = ValidNavalDivisionTypes = ValidDivisionTypes = 0;
    ValidLandBrigadeTypes = ValidAirBrigadeTypes = ValidNavalBrigadeTypes = ValidBrigadeTypes = 0;
}

namespace {
// Static tables start as the undefined state, not as zeros.
const bool kTablesReset = (ClearUnitDatabase(), true);
}  // namespace

// Reads a row at a time: the first field is only checked for a marker, then one number per type
// follows. `records` must hold at least `columns` entries, up to 140. A file that does not open
// leaves the records as they were.
void LoadModifierTable(const char* path, ModifierRecord* records, int32_t columns)
{
    CExcelFile table(path);
    if (!table.IsOpen())
        return;
    // The header line is not a modifier row. With 52 lines there are 51 rows, which fill slots
    // 0..50 exactly.
    const int32_t rows = table.CountLines() - 1;
    if (rows < 1) {
        LogDebug("\tERROR : %s has no modifier rows; no unit type has a modifier!\n", path);
        ++ExternalErrorCount;
    }
    table.SkipLines(1);
    // Limits the writes to the size of the type tables, whatever the caller passes.
    if (columns > kUnitTypeSlots)
        columns = kUnitTypeSlots;
    char field[CExcelFile::kFieldBufferSize];
    for (int32_t k = 0; k < rows; ++k) {
        // Leaving the loop here gives one warning however many rows are too many.
        if (k >= kModifierSlots) {
            LogDebug("\tWARNING : %s has %d modifier rows; the rows past %d are ignored.\n", path, rows,
                     kModifierSlots);
            break;
        }
        if (!table.ReadString(field))
            break;
        if (std::strcmp(field, "#") == 0 || std::strcmp(field, "EOF") == 0) {
            // Skips only if the marker was not the last field of its line; otherwise the reader is
            // already on the next row and would lose it. The slot number still advances, so later
            // rows keep their places.
            if (!table.FieldEndedLine())
                table.SkipLines(1);
            continue;
        }
        for (int32_t t = 0; t < columns; ++t) {
            // If the read stores nothing, an empty text is converted and not the number of the
            // previous column.
            field[0] = '\0';
            table.ReadString(field);
            const int32_t read = table.FieldToInt(field);
            // A modifier is 16 bits: the low ones are kept, and a value beyond is said.
            if (read < INT16_MIN || read > UINT16_MAX) {
                LogDebug("\tERROR : %s, line %d: modifier %d out of 16 bits; %d is used!\n", path, table.FieldLine(), read,
                         int(static_cast<int16_t>(static_cast<uint16_t>(read & 0xFFFF))));
                ++ExternalErrorCount;
            }
            // The cast wraps values above 32767: 40000 is stored as -25536 without a message, and
            // 70000 as 4464 after the error above.
            records[t].slots[k] = static_cast<int16_t>(static_cast<uint16_t>(read & 0xFFFF));
        }
        // Skipped from after the last column: a row ending right there swallows the next line.
        table.SkipLines(1);
    }
}

namespace {
/** 0 land, 1 air, 2 naval, by the type's base type. */
int32_t ClassOf(int32_t type)
{
    const int32_t base = GetDivisionBaseType(uint32_t(type));
    return IsLandBaseType(base) ? 0 : IsNavalBaseType(base) ? 2 : 1;
}

const char* Keyword(int32_t type)
{
    return GetTokenText(DivisionTypeToken(uint32_t(type)));
}
}  // namespace

// Walks every model of every type in list order, first settling a missing target, then checking
// whatever target stands. Base types, models and DivisionModelCounts must be final before the
// call. Errors are counted and logged, but the target is left as given.
void ResolveDivisionUpgrades()
{
    if (ValidationSwitch)
        LogDebug("\nUPGRADE PATHS\n");
    for (int32_t t = 0; t < DivisionTypeCount && t < kUnitTypeSlots; ++t) {
        const int32_t n = DivisionModelCounts[t];
        if (ValidationSwitch)
            LogDebug("\n%s (%d models)\n", Keyword(t), n);
        int32_t m = 0;
        for (auto* node = DivisionModels[t].head; node; node = node->next, ++m) {
            CDivisionModel* model = node->value;
            // Only models without a target get a default, and naval ones get none: they fall to
            // the branch that clears both fields.
            if (model->upgrade_target_model == -1 && !model->IsNaval()) {
                // This exception comes before the next-model rule, so model 2 of type 4 leads to
                // model 2 of type 5 even if type 4 has further models.
                if (model->IsLand() && t == 4 && m == 2) {
                    model->upgrade_target_type = 5;
                    model->upgrade_target_model = 2;
                } else if (m < n - 1) {
                    // With three models, 0 leads to 1 and 1 to 2; model 2 is the last and gets
                    // type 140 while its target model stays -1.
                    model->upgrade_target_type = t;
                    model->upgrade_target_model = m + 1;
                } else {
                    model->upgrade_target_type = 140;
                }
            } else if (model->upgrade_target_model < 0) {
                model->upgrade_target_type = 140;
                model->upgrade_target_model = -1;
            }
            const int32_t tt = model->upgrade_target_type;
            const int32_t tm = model->upgrade_target_model;
            if (tm < 0) {
                if (ValidationSwitch)
                    LogDebug("\t%s-%d does not upgrade\n", Keyword(t), m);
                continue;
            }
            // There is no skip after this error, so a target of the wrong class that is also
            // missing is counted twice.
            if (ClassOf(t) != ClassOf(tt)) {
                if (ErrorDialogSwitch)
                    CriticalError("Invalid upgrade path - change of unit class (land/air/naval) for %s-%d : %s-%d!",
                                  Keyword(t), m, Keyword(tt), tm);
                LogDebug("\tERROR : Invalid upgrade path - change of unit class (land/air/naval) for %s-%d : %s-%d!\n",
                         Keyword(t), m, Keyword(tt), tm);
                ++ExternalErrorCount;
            }
            // The range test comes first because `tt` indexes DivisionModelCounts at the end. The
            // model has to be found by lookup and also lie below its type's count.
            const bool valid = tt >= 0 && tt < kUnitTypeSlots && GlobalData.GetDivisionModel(uint32_t(tt), tm) &&
                               tm < DivisionModelCounts[tt];
            if (valid) {
                if (ValidationSwitch)
                    LogDebug("\t%s-%d upgrades to %s-%d\n", Keyword(t), m, Keyword(tt), tm);
            } else {
                if (ErrorDialogSwitch)
                    CriticalError("Invalid upgrade model for %s-%d : %s-%d!", Keyword(t), m, Keyword(tt), tm);
                LogDebug("\tERROR : Invalid upgrade model for %s-%d : %s-%d!\n", Keyword(t), m, Keyword(tt), tm);
                ++ExternalErrorCount;
            }
        }
    }
    LogDebug("\n}\n");
}
