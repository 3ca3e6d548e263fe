// The unit database's start-up load: the type files, the model files, their chains and limits.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "units/ForceSummary.h"
#include "map/Province.h"
#include "core/Log.h"
#include "core/ScriptKeywords.h"
#include "core/StatementReader.h"
#include "core/TextDB.h"
#include "country/war/RevoltDefinition.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "database/MinisterPersonality.h"
#include "graphics/MapSprite.h"
#include "scenario/ScenarioInfo.h"
#include "units/UnitTypeTokens.h"

namespace {

// Keywords are compared by token kind: the word is turned into its id on each call, so a handler
// can test a statement's left side without touching its text.
bool Is(int32_t kind, const char* word) { return kind == LookupKeywordId(word); }
// An opening brace as the value means the block's contents are still unread; the caller has to
// hand the reader on to something that reads them.
bool IsBlock(const CStatementReader& reader) { return reader.rhs.kind == kTokenOpenBrace; }

// The keyword does more than label log lines: the model file readers build each type's file name
// from it, so a changed keyword also changes the path that is opened.
const char* DivisionKeyword(int32_t type) { return GetTokenText(DivisionTypeToken(uint32_t(type))); }
const char* BrigadeKeyword(int32_t type) { return GetTokenText(BrigadeTypeToken(uint32_t(type))); }

// A type without a `name` key logs its keyword: the log lines never print a null text.
const char* DivisionName(int32_t type)
{
    // The range test comes before the table access, here and again for the keyword below, so an
    // index such as 140 or -1 gives a text and not a read outside the table.
    const UnitTypeRecord* r = type >= 0 && type < kUnitTypeSlots ? DivisionTypeRecords[type] : nullptr;
    return r && r->name ? r->name : type >= 0 && type < kUnitTypeSlots ? DivisionKeyword(type) : "";
}
const char* BrigadeName(int32_t type)
{
    // Same order of tests as in DivisionName: range first, then record, then name, with the
    // keyword as fallback and an empty text for an index outside the slots.
    const BrigadeTypeRecord* r = type >= 0 && type < kUnitTypeSlots ? BrigadeTypeRecords[type] : nullptr;
    return r && r->name ? r->name : type >= 0 && type < kUnitTypeSlots ? BrigadeKeyword(type) : "";
}

/** The top-level loop every unit file shares: `handle` takes each statement read. Stops only at
 *  the end of the file; a closing brace at the top level is passed over. */
template <class Handle>
void ReadTopLevel(CStatementReader& reader, Handle handle)
{
    for (;;) {
        const int32_t r = reader.ReadStatement();
        // A result of -1 ends the loop at once. Any result other than 1 is not a statement, so the
        // next token decides whether to stop, step over a brace or simply try again.
        if (r == -1)
            break;
        if (r != 1) {
            if (reader.Peek().kind == kTokenEnd)
                break;
            // Peek leaves the token where it is, so a stray closing brace has to be taken with
            // Next before the loop asks for another statement.
            if (reader.Peek().kind == kTokenCloseBrace)
                reader.Next();
            continue;
        }
        // The handler gets no arguments: it works on reader.lhs and reader.rhs, which hold the
        // statement just read. If it reads a block itself, the loop goes on after what it
        // consumed.
        handle();
    }
}

/** The first index without a record; every record past it is reported as a gap. */
template <class Record>
int32_t CountUpToGap(Record* const* records, const char* kind, const char* valid, const char* (*name)(int32_t))
{
    // With records at 0 to 4 and at 6, count stops at 5. Slot 5 is known to be empty, so the
    // second loop starts at 6, reports it and names type 4 as the last valid one. Types past the
    // gap keep their records, but tables and lists bounded by the count leave them out.
    int32_t count = 0;
    while (count < kUnitTypeSlots && records[count])
        ++count;
    for (int32_t t = count + 1; t < kUnitTypeSlots; ++t) {
        if (!records[t])
            continue;
        // With no record at index 0 there is no last valid type, and name(count - 1) would be
        // asked for -1; an empty text is logged in its place.
        LogDebug("\tERROR : Gap found into %s types! %s is the last valid %s type, but %s is defined after it.\n", kind,
                 count > 0 ? name(count - 1) : "", valid, name(t));
        ++ExternalErrorCount;
    }
    return count;
}

/** Ascending priority; neighbours swap only when the earlier one is strictly greater. */
void SortByPriority(int32_t* types, int32_t count, const int32_t* priorities)
{
    // Sorts the indexes, not the priorities. Callers fill the list in ascending type order, and
    // equal neighbours stay put, so ties remain in type order: types 0, 1, 2 with priorities 5, 3,
    // 5 become 1, 0, 2. As many passes as entries are enough for any starting order, and an empty
    // list does nothing.
    for (int32_t pass = 0; pass < count; ++pass)
        for (int32_t i = 0; i + 1 < count; ++i)
            if (priorities[types[i]] > priorities[types[i + 1]]) {
                const int32_t t = types[i];
                types[i] = types[i + 1];
                types[i + 1] = t;
            }
}

// Checks a list while printing it. The first `valid` positions must hold a type, and the positions
// from there up to `count` must still hold 140, the mark for an empty entry. A 140 among the valid
// ones, or a type after them, is logged as an error with its position.
void LogSortedList(const int32_t* list, int32_t valid, int32_t count, const char* (*name)(int32_t),
                   const int32_t* priorities, const char* error)
{
    for (int32_t i = 0; i < count && i < kUnitTypeSlots; ++i) {
        const int32_t t = list[i];
        if (i < valid && t != 140) {
            LogDebug("\t\t%s = %d\n", name(t), priorities[t]);
        } else if (i < valid || t != 140) {
            // The `error` text is itself the format string, so it must contain exactly one integer
            // placeholder; QV_LIST_ERROR builds it that way.
            LogDebug(error, i);
            ++ExternalErrorCount;
        }
    }
}

// The error lines above take the position as their only argument.
#define QV_LIST_ERROR(what) "\t\tERROR : Invalid entry in sorted " what "[%d]!\n"

// Gives the interface priority for a type whose file sets none, chosen by its base type: base 21
// gives 7, base 15 gives 1. A base outside 12 to 30 falls back to the type's own index, so type 5
// with base 5 gets 5.
int32_t DefaultUiPriority(int32_t type, int32_t base)
{
    switch (base) {
    case 21: case 29: return 7;
    case 22: return 4;
    case 23: return 5;
    case 24: case 27: return 6;
    case 25: return 3;
    case 26: return 8;
    case 28: return 2;
    case 30: return 1;
    default: return base >= 12 && base <= 20 ? 1 : type;
    }
}

void ReadDivisionTypes()
{
    const char* path = "db\\units\\division_types.txt";
    CStatementReader reader(path, "r");
    LogDebug("\nParsing division_types.txt%s", ValidationSwitch ? "{\n" : "... ");
    ReadTopLevel(reader, [&] {
        // The result is unsigned and 140 or more means the token is no division type, so this one
        // comparison guards the record table index below.
        const uint32_t t = DivisionTypeFromToken(reader.lhs.kind);
        if (t >= 140) {
            // The eyr block sits among the type definitions in the same file, so it arrives here
            // as a keyword that is no type and has to be caught before the error.
            if (Is(reader.lhs.kind, "eyr") && IsBlock(reader)) {
                GlobalData.LoadEyrDefinitions(reader);
                return;
            }
            // The block is not skipped: its statements are read as top-level ones.
            LogDebug("\tERROR : Invalid unit type (%s)\n", reader.lhs.text);
            ++ExternalErrorCount;
            return;
        }
        // The first definition wins. The handler returns without reading the repeated block, so
        // its inner statements come back through the top-level loop, as with an unknown type.
        if (DivisionTypeRecords[t]) {
            LogDebug("\tERROR : Redefinition of unit type (%s)\n", reader.lhs.text);
            ++ExternalErrorCount;
            return;
        }
        if (ValidationSwitch)
            LogDebug("\tReading %s...", reader.lhs.text);
        // The record is entered in the table before its block is read. A type given without a
        // block still counts as defined and keeps the values it was constructed with.
        auto* record = new UnitTypeRecord();
        record->index = int32_t(t);
        DivisionTypeRecords[t] = record;
        if (IsBlock(reader))
            record->ReadSection(reader);
        if (ValidationSwitch)
            LogDebug(" Done!\n");
    });
    LogDebug("%sDone!\n", ValidationSwitch ? "} " : "");
}

void BuildDivisionTables()
{
    // The count comes first because it bounds the loops here and in the later steps. Below it
    // every slot is known to have a record, so the records are read without a null test.
    DivisionTypeCount = CountUpToGap(DivisionTypeRecords, "unit", "division", DivisionName);
    for (int32_t t = 0; t < DivisionTypeCount; ++t) {
        const UnitTypeRecord* r = DivisionTypeRecords[t];
        DivisionBaseTypes[t] = r->base_type;
        DivisionTransmuteTypes[t] = r->transmute_type;
        DivisionGfxPriorities[t] = r->gfx_priority;
        DivisionMilitaryValues[t] = r->military_value;
        DivisionProductionFlags[t] = r->production;
        // The record holds one value, and every page of the table receives the same one.
        for (auto& page : DivisionEyrPriorities)
            page[t] = r->eyr_priority;
        DivisionListPriorities[t] = r->list_priority;
        DivisionUiPriorities[t] = r->ui_priority;
    }
    // A base still marked 140 gets the first type that names it. Types run in ascending order, so
    // if types 31 and 35 are the first to share base 21, 31 is entered and 35 finds the place
    // taken. An entry that is already set is left alone.
    for (int32_t t = 0; t < DivisionTypeCount; ++t) {
        const int32_t base = DivisionBaseTypes[t];
        if (base >= 0 && base < kUnitTypeSlots && AIProductionClasses[base] == 140)
            AIProductionClasses[base] = t;
    }
    if (ValidationSwitch) {
        LogDebug("\nStat. Page Columns{\n");
        // These counts were filled while division_types.txt was read, by its eyr block; group 0 is
        // army, 1 navy and 2 air.
        LogDebug("\tArmy types columns on statistics page: %d\n", EyrGroupCounts[0]);
        LogDebug("\tNaval types columns on statistics page: %d\n", EyrGroupCounts[1]);
        LogDebug("\tAir types columns on statistics page: %d\n}\n", EyrGroupCounts[2]);
        LogDebug("\nAI Production Classes Redefinition{\n");
        // Base types 0 to 30 are listed here, whatever the number of types defined; an index
        // without a record is passed over.
        for (int32_t t = 0; t <= 30; ++t) {
            if (!DivisionTypeRecords[t])
                continue;
            if (AIProductionClasses[t] == 140)
                LogDebug("\t%s -> NOT DEFINED!\n", DivisionName(t));
            else
                LogDebug("\t%s -> %s\n", DivisionName(t), DivisionName(AIProductionClasses[t]));
        }
        LogDebug("}\n");
        LogDebug("\nStarting Unit Production Availability{\n");
        for (int32_t t = 0; t < DivisionTypeCount; ++t)
            if (DivisionProductionFlags[t])
                LogDebug("\t%s -> Yes\n", DivisionName(t));
        LogDebug("}\n");
    }
}

// Needs the tables from BuildDivisionTables. It splits the types into land, air and naval lists,
// sorts those, joins them into the combined list, and then makes a separate interface order that
// follows its own priorities.
void SortDivisionTypes()
{
    int32_t land = 0, air = 0, naval = 0;
    for (int32_t t = 0; t < DivisionTypeCount; ++t) {
        // A negative list priority keeps a type out of the sorted lists and the valid counts. Its
        // record, its table entries and its place in the interface order remain.
        if (DivisionListPriorities[t] < 0)
            continue;
        // The base is looked up twice, so a type based on another type is classed by that other
        // type's base. What is neither land nor naval goes to the air list.
        const int32_t b = GetDivisionBaseType(uint32_t(GetDivisionBaseType(uint32_t(t))));
        if (IsLandBaseType(b))
            SortedLandDivisionTypes[land++] = t;
        else if (IsNavalBaseType(b))
            SortedNavalDivisionTypes[naval++] = t;
        else
            SortedAirDivisionTypes[air++] = t;
    }
    // The three lists must be sorted before they are joined: the combined list is not sorted
    // again. It runs land, air, naval, with ascending priority inside each part and not across the
    // whole.
    SortByPriority(SortedLandDivisionTypes, land, DivisionListPriorities);
    SortByPriority(SortedAirDivisionTypes, air, DivisionListPriorities);
    SortByPriority(SortedNavalDivisionTypes, naval, DivisionListPriorities);
    ValidLandDivisionTypes = land;
    ValidAirDivisionTypes = air;
    ValidNavalDivisionTypes = naval;
    ValidDivisionTypes = land + air + naval;
    int32_t n = 0;
    for (int32_t i = 0; i < land; ++i)
        SortedDivisionTypes[n++] = SortedLandDivisionTypes[i];
    for (int32_t i = 0; i < air; ++i)
        SortedDivisionTypes[n++] = SortedAirDivisionTypes[i];
    for (int32_t i = 0; i < naval; ++i)
        SortedDivisionTypes[n++] = SortedNavalDivisionTypes[i];
    if (ValidationSwitch) {
        LogDebug("\nDefined Total Unit Types : %d\n", DivisionTypeCount);
        LogDebug("Valid Land Unit Types    : %d\n", land);
        LogDebug("Valid Air Unit Types     : %d\n", air);
        LogDebug("Valid Naval Unit Types   : %d\n", naval);
        LogDebug("Valid Total Unit Types   : %d\n", ValidDivisionTypes);
        LogDebug("\nUnit Types List Priorities{\n\tLand{\n");
        LogSortedList(SortedLandDivisionTypes, land, DivisionTypeCount, DivisionName, DivisionListPriorities,
                      QV_LIST_ERROR("land unit types "));
        LogDebug("\t}\n\n\tAir{\n");
        LogSortedList(SortedAirDivisionTypes, air, DivisionTypeCount, DivisionName, DivisionListPriorities,
                      QV_LIST_ERROR("air unit types "));
        LogDebug("\t}\n\n\tNaval{\n");
        LogSortedList(SortedNavalDivisionTypes, naval, DivisionTypeCount, DivisionName, DivisionListPriorities,
                      QV_LIST_ERROR("naval unit types "));
        LogDebug("\t}\n\n\tAll{\n");
        LogSortedList(SortedDivisionTypes, ValidDivisionTypes, DivisionTypeCount, DivisionName,
                      DivisionListPriorities, QV_LIST_ERROR("combined unit types "));
        LogDebug("\t}\n}\n");
    }
    // The interface order.
    for (int32_t t = 0; t < DivisionTypeCount; ++t) {
        // INT32_MIN marks a priority that was not given, so 0 and negative values from the file
        // count as real choices and are kept.
        if (DivisionUiPriorities[t] != INT32_MIN)
            continue;
        DivisionUiPriorities[t] = DefaultUiPriority(t, DivisionBaseTypes[t]);
        if (ValidationSwitch)
            LogDebug("\tINFO: [%s] ui_list priority is not defined. Setting to [%d].\n", DivisionName(t),
                     DivisionUiPriorities[t]);
    }
    // All defined types take part, including those with a negative list priority. The highest
    // interface priority comes first, the reverse of SortByPriority, and ties keep type order:
    // priorities 1, 7, 7 for types 0, 1, 2 give the order 1, 2, 0.
    for (int32_t i = 0; i < DivisionTypeCount; ++i)
        UiSortedDivisionTypes[i] = i;
    for (int32_t pass = 0; pass < DivisionTypeCount; ++pass)
        for (int32_t i = 0; i + 1 < DivisionTypeCount; ++i)
            if (DivisionUiPriorities[UiSortedDivisionTypes[i]] < DivisionUiPriorities[UiSortedDivisionTypes[i + 1]]) {
                const int32_t t = UiSortedDivisionTypes[i];
                UiSortedDivisionTypes[i] = UiSortedDivisionTypes[i + 1];
                UiSortedDivisionTypes[i + 1] = t;
            }
    if (ValidationSwitch) {
        LogDebug("\nSorted Units by [ui_list] Priority{\n");
        for (int32_t i = 0; i < DivisionTypeCount; ++i) {
            const int32_t t = UiSortedDivisionTypes[i];
            if (t == 140) {
                LogDebug("\t\tERROR : Invalid entry in sorted units by [ui_list] [%d]!\n", i);
                ++ExternalErrorCount;
            } else {
                LogDebug("\t%s = %d\n", DivisionName(t), DivisionUiPriorities[t]);
            }
        }
        LogDebug("\t}\n");
    }
}

// Works like ReadDivisionTypes on the brigade file, with no eyr block: a token that is no brigade
// type is an error, and a repeated type keeps its first record.
void ReadBrigadeTypes()
{
    CStatementReader reader("db\\units\\brigade_types.txt", "r");
    LogDebug("\nParsing brigade_types.txt%s", ValidationSwitch ? "{\n" : "... ");
    ReadTopLevel(reader, [&] {
        const uint32_t t = BrigadeTypeFromToken(reader.lhs.kind);
        if (t >= 140) {
            LogDebug("\tERROR : Invalid brigade type (%s)\n", reader.lhs.text);
            ++ExternalErrorCount;
            return;
        }
        if (BrigadeTypeRecords[t]) {
            LogDebug("\tERROR : Redefinition of brigade type (%s)\n", reader.lhs.text);
            ++ExternalErrorCount;
            return;
        }
        if (ValidationSwitch)
            LogDebug("\tReading %s...", reader.lhs.text);
        auto* record = new BrigadeTypeRecord();
        record->index = int32_t(t);
        BrigadeTypeRecords[t] = record;
        // A brigade without a block keeps the record's constructed values and still counts as
        // defined.
        if (IsBlock(reader))
            record->ReadSection(reader);
        if (ValidationSwitch)
            LogDebug(" Done!\n");
    });
    LogDebug("%sDone!\n", ValidationSwitch ? "} " : "");
}

// Does for brigades what BuildDivisionTables and SortDivisionTypes do for divisions. The class
// comes straight from the record's kind, so no base type lookup is needed.
void BuildBrigadeTables()
{
    BrigadeTypeCount = CountUpToGap(BrigadeTypeRecords, "brigade", "brigade", BrigadeName);
    for (int32_t t = 0; t < BrigadeTypeCount; ++t) {
        const BrigadeTypeRecord* r = BrigadeTypeRecords[t];
        BrigadeKinds[t] = r->kind;
        BrigadeMilitaryValues[t] = r->military_value;
        BrigadeRoles[t] = r->role;
        BrigadeListPriorities[t] = r->list_priority;
    }
    LogDebug("\nBrigade Sub Types{\n");
    if (ValidationSwitch)
        for (int32_t t = 0; t < BrigadeTypeCount; ++t) {
            if (BrigadeRoles[t] == 1)
                LogDebug("\t%s set as CAG.\n", BrigadeName(t));
            else if (BrigadeRoles[t] == 2)
                LogDebug("\t%s set as Escort.\n", BrigadeName(t));
            else if (BrigadeRoles[t] == 3)
                LogDebug("\t%s set as Engineer.\n", BrigadeName(t));
        }
    LogDebug("}\n");
    int32_t counts[3] = {};
    // The order of this array is fixed by BrigadeKinds: 0 is land, 1 air and 2 naval. The counts
    // below use the same index, so both must change together.
    int32_t* lists[3] = {SortedLandBrigadeTypes, SortedAirBrigadeTypes, SortedNavalBrigadeTypes};
    for (int32_t t = 0; t < BrigadeTypeCount; ++t) {
        const int32_t k = BrigadeKinds[t];
        // The kind is tested because it indexes lists and counts. A brigade with another kind, or
        // with a negative list priority, stays out of the sorted lists but keeps its record and
        // table entries.
        if (BrigadeListPriorities[t] >= 0 && k >= 0 && k < 3)
            lists[k][counts[k]++] = t;
    }
    int32_t n = 0;
    for (int32_t k = 0; k < 3; ++k) {
        // Each class is sorted just before it is appended, so the combined list is land, air,
        // naval, with priority order inside each class.
        SortByPriority(lists[k], counts[k], BrigadeListPriorities);
        for (int32_t i = 0; i < counts[k]; ++i)
            SortedBrigadeTypes[n++] = lists[k][i];
    }
    ValidLandBrigadeTypes = counts[0];
    ValidAirBrigadeTypes = counts[1];
    ValidNavalBrigadeTypes = counts[2];
    ValidBrigadeTypes = n;
    if (ValidationSwitch) {
        LogDebug("\nDefined Total Brigade Types : %d\n", BrigadeTypeCount);
        LogDebug("Valid Land Brigade Types    : %d\n", counts[0]);
        LogDebug("Valid Air Brigade Types     : %d\n", counts[1]);
        LogDebug("Valid Naval Brigade Types   : %d\n", counts[2]);
        LogDebug("Valid Total Brigade Types   : %d\n", n);
        LogDebug("\nBrigade List Priorities{\n\tLand{\n");
        LogSortedList(SortedLandBrigadeTypes, counts[0], BrigadeTypeCount, BrigadeName, BrigadeListPriorities,
                      QV_LIST_ERROR("land brigade types "));
        LogDebug("\t}\n\n\tAir{\n");
        LogSortedList(SortedAirBrigadeTypes, counts[1], BrigadeTypeCount, BrigadeName, BrigadeListPriorities,
                      QV_LIST_ERROR("air brigade types "));
        LogDebug("\t}\n\n\tNaval{\n");
        LogSortedList(SortedNavalBrigadeTypes, counts[2], BrigadeTypeCount, BrigadeName, BrigadeListPriorities,
                      QV_LIST_ERROR("naval brigade types "));
        LogDebug("\t}\n\n\tAll{\n");
        LogSortedList(SortedBrigadeTypes, n, BrigadeTypeCount, BrigadeName, BrigadeListPriorities,
                      QV_LIST_ERROR("combined brigade types"));
        LogDebug("\t}\n}\n");
    }
}

// Looks for a decimal point in the text, so 3 passes and 3.0 does not. In a unit file, a
// max_allowed_brigades value that fails here ends in the unknown key error, and the default limit
// stays.
bool IsWholeNumber(const ScriptToken& token)
{
    return token.kind == kTokenNumber && std::strchr(token.text, '.') == nullptr;
}

void ReadDivisionModelFiles()
{
    LogDebug("\nReading unit model files...{\n");
    // Defaults by type index, set before any file is opened so that a max_allowed_brigades line
    // can override them: 1 in general, none for the types listed next, then own limits for 21 to
    // 24.
    for (int32_t t = 0; t < kUnitTypeSlots; ++t)
        MaxAllowedBrigades[t] = 1;
    for (int32_t t : {12, 13, 17, 18, 19, 20, 28, 29, 30})
        MaxAllowedBrigades[t] = 0;
    MaxAllowedBrigades[21] = 5;
    MaxAllowedBrigades[22] = 2;
    MaxAllowedBrigades[23] = 3;
    MaxAllowedBrigades[24] = 4;
    // -1 marks a pair that no upgrade block has set. The reset must come before the files are
    // read, because LoadUpgradePaths writes its factors into this table during the loop below.
    for (auto& row : CustomUpgradeFactors)
        for (auto& pair : row)
            pair[0] = pair[1] = -1.0f;
    DivisionModelTotal = 0;
    for (int32_t t = 0; t < DivisionTypeCount; ++t) {
        for (int32_t b = 0; b < BrigadeTypeCount; ++b)
            AllowedBrigades[t][b] = 0;
        // Brigade type 0 is allowed for every division type without being named; the others need
        // an allowed_brigades line in the type's file. The brigade types must be loaded by then,
        // since their count bounds the reset above.
        AllowedBrigades[t][0] = 1;
        char path[256];
        std::snprintf(path, sizeof path, "db\\units\\divisions\\%s.txt", DivisionKeyword(t));
        LogDebug("%s ('%s'):", DivisionKeyword(t), path);
        CStatementReader reader(path, "r");
        const int32_t base = DivisionBaseTypes[t];
        int32_t count = 0;
        ReadTopLevel(reader, [&] {
            const ScriptToken& key = reader.lhs;
            if (Is(key.kind, "model") && IsBlock(reader)) {
                ++count;
                // The base type picks the class of model, with air for whatever is neither land
                // nor naval. The casts give the branches a common pointer type, which the
                // conditional operator needs.
                CDivisionModel* model = IsLandBaseType(base)    ? static_cast<CDivisionModel*>(new LandDivision)
                                        : IsNavalBaseType(base) ? static_cast<CDivisionModel*>(new NavalDivision)
                                                                : new AirDivision;
                model->ReadSection(reader);
                // Type and number are set after the block is read, so they replace anything the
                // read may have left there.
                model->type = t;
                DivisionModels[t].AddTail(model);
                // The model is already in the list, so the count includes it: the third model sees
                // 3 and gets number 2.
                model->model_number = DivisionModels[t].count - 1;
            } else if (Is(key.kind, "upgrade") && IsBlock(reader)) {
                GlobalData.LoadUpgradePaths(reader, t);
            } else if (Is(key.kind, "allowed_brigades")) {
                const uint32_t b = BrigadeTypeFromToken(reader.rhs.kind);
                if (b < 140) {
                    AllowedBrigades[t][b] = 1;
                } else {
                    LogDebug("\tERROR : Invalid brigade type [%s] in %s, line %d!\n", reader.rhs.text, path,
                             reader.MessageLine());
                    ++ExternalErrorCount;
                }
            } else if (Is(key.kind, "max_allowed_brigades") && IsWholeNumber(reader.rhs)) {
                MaxAllowedBrigades[t] = TextToInt(reader.rhs.text);
                LogDebug(" (max brigades set to %d)", MaxAllowedBrigades[t]);
            } else {
                reader.ReportError("unknown lhs in unit file");
            }
        });
        // DivisionFirstModels gives the place of a type's first model in a numbering across all
        // types. If the first two types have 3 and 2 models, they start at 0 and 3, and the total
        // becomes 5. A type without models gets no new count or start here and adds nothing.
        if (count > 0) {
            LogDebug(" %d model(s) loaded (0 to %d).\n", count, count - 1);
            DivisionModelCounts[t] = count;
            DivisionFirstModels[t] = DivisionModelTotal;
            DivisionModelTotal += count;
        } else {
            LogDebug(" WARNING!!! No valid models found!!!\n");
        }
    }
    if (DivisionModelTotal > 0)
        LogDebug("Units models read is complete. %d models loaded in total.\n", DivisionModelTotal);
    else
        LogDebug("NO UNIT MODELS FOUND!!!\n\n");
}

// Brings each limit into 0 to 5: -2 becomes 0 and 8 becomes 5, and both count as errors. It has to
// run after the model files, whose max_allowed_brigades values are stored unchecked.
void ClampMaxBrigades()
{
    for (int32_t t = 0; t < DivisionTypeCount; ++t) {
        const int32_t v = MaxAllowedBrigades[t];
        if (v < 0) {
            LogDebug("\tERROR : Invalid max_allowed_brigades for %s (%d). Set to 0.\n", DivisionKeyword(t), v);
            MaxAllowedBrigades[t] = 0;
            ++ExternalErrorCount;
        } else if (v > 5) {
            LogDebug("\tERROR : Invalid max_allowed_brigades for %s (%d). Set to %d.\n", DivisionKeyword(t), v, 5);
            MaxAllowedBrigades[t] = 5;
            ++ExternalErrorCount;
        }
    }
}

void ReadBrigadeModelFiles()
{
    LogDebug("\nReading brigade model files...{\n");
    for (int32_t b = 0; b < BrigadeTypeCount; ++b) {
        char path[256];
        std::snprintf(path, sizeof path, "db\\units\\brigades\\%s.txt", BrigadeKeyword(b));
        LogDebug("%s ('%s'):", BrigadeKeyword(b), path);
        CStatementReader reader(path, "r");
        // The default, set before the file is read: naval brigades (kind 2) cannot be detached,
        // others can. A detachable line overrides it, and any value other than yes means no.
        BrigadeDetachable[b] = BrigadeKinds[b] == 2 ? 0 : 1;
        int32_t count = 0;
        ReadTopLevel(reader, [&] {
            const ScriptToken& key = reader.lhs;
            if (Is(key.kind, "model") && IsBlock(reader)) {
                ++count;
                const int32_t kind = BrigadeKinds[b];
                // Kind 0 is land and kind 1 is air; here the remaining case is naval, unlike the
                // division reader, where it is air.
                CDivisionModel* model = kind == 0   ? static_cast<CDivisionModel*>(new LandDivision)
                                        : kind == 1 ? static_cast<CDivisionModel*>(new AirDivision)
                                                    : new NavalDivision;
                model->ReadSection(reader);
                model->type = b;
                model->model_number = count - 1;
                BrigadeModels[b].AddTail(model);
            } else if (Is(key.kind, "detachable")) {
                BrigadeDetachable[b] = Is(reader.rhs.kind, "yes") ? 1 : 0;
            } else {
                reader.ReportError("unknown lhs in unit file");
            }
        });
        // Stored even when it is 0, so ResolveBrigadeUpgrades and the attribute listing can rely
        // on the count for every brigade type up to BrigadeTypeCount.
        BrigadeModelCounts[b] = count;
        if (count > 0)
            LogDebug(" %d model(s) loaded (0 to %d).\n", count, count - 1);
    }
}

// The attribute listing: one table per class and family, a column per model.
enum class RowKind : uint8_t { kFloat, kBuildTime, kBuildCost, kBoost, kOnUpgrade, kUpgradesTo, kUpgradeCost };
// One line of the listing. `field` is a pointer to a member and is followed for kFloat rows alone;
// the other kinds pass null and are worked out in the switch of ListType.
struct AttributeRow {
    const char* label;
    RowKind kind;
    float CDivisionModel::*field;
};
#define QV_F(label, member) {label, RowKind::kFloat, &CDivisionModel::member}
// Rows that open each of the three tables. A new row kind needs both an entry here or in QV_TAIL
// and a case in ListType.
#define QV_HEAD {"Build cost (ICdays)", RowKind::kBuildCost, nullptr}, QV_F("cost", cost), \
        {"buildtime", RowKind::kBuildTime, nullptr}, QV_F("manpower", manpower)
#define QV_TAIL QV_F("out_of_fuel_speed", out_of_fuel_speed), QV_F("no_fuel_combat_mod", no_fuel_combat_mod), \
        QV_F("no_supplies_combat_mod", no_supplies_combat_mod), QV_F("reinforce_cost", reinforce_cost), \
        QV_F("reinforce_time", reinforce_time), QV_F("upgrade_cost_factor", upgrade_cost_factor), \
        QV_F("upgrade_time_factor", upgrade_time_factor), {"upgrade_time_boost", RowKind::kBoost, nullptr}, \
        {"on_upgrade", RowKind::kOnUpgrade, nullptr}, {"Upgrades to", RowKind::kUpgradesTo, nullptr}, \
        {"Upgrade cost (ICdays)", RowKind::kUpgradeCost, nullptr}

// The order of entries is the order of printed lines. The fields are members of CDivisionModel,
// the common base, so ListType can handle the three tables without knowing the model's own class.
const AttributeRow kLandRows[] = {
    QV_HEAD, QV_F("maxspeed", max_speed), QV_F("defaultorganisation", default_organisation), QV_F("morale", morale),
    QV_F("defensiveness", defensiveness), QV_F("toughness", toughness), QV_F("softness", softness),
    QV_F("softattack", soft_attack), QV_F("hardattack", hard_attack), QV_F("airattack", air_attack),
    QV_F("airdefence", air_defence), QV_F("suppression", suppression), QV_F("transportweight", transport_weight),
    QV_F("supplyconsumption", supply_consumption), QV_F("fuelconsumption", fuel_consumption),
    QV_F("speed_cap_art", speed_cap_art), QV_F("speed_cap_at", speed_cap_at), QV_F("speed_cap_aa", speed_cap_aa),
    QV_F("speed_cap_eng", speed_cap_eng), QV_F("speed_cap", speed_cap), QV_TAIL};
const AttributeRow kAirRows[] = {
    QV_HEAD, QV_F("defaultorganisation", default_organisation), QV_F("morale", morale), QV_F("maxspeed", max_speed),
    QV_F("surfacedetectioncapability", surface_detection), QV_F("airdetectioncapability", air_detection),
    QV_F("surfacedefence", surface_defence), QV_F("airdefence", air_defence), QV_F("airattack", air_attack),
    QV_F("strategicattack", strategic_attack), QV_F("softattack", soft_attack), QV_F("hardattack", hard_attack),
    QV_F("navalattack", naval_attack), QV_F("transportcapability", transport_capability), QV_F("range", range),
    QV_F("supplyconsumption", supply_consumption), QV_F("fuelconsumption", fuel_consumption), QV_TAIL};
const AttributeRow kNavalRows[] = {
    QV_HEAD, QV_F("defaultorganisation", default_organisation), QV_F("morale", morale), QV_F("maxspeed", max_speed),
    QV_F("surfacedetectioncapability", surface_detection), QV_F("airdetectioncapability", air_detection),
    QV_F("subdetectioncapability", sub_detection), QV_F("visibility", visibility), QV_F("seadefence", sea_defence),
    QV_F("airdefence", air_defence), QV_F("seaattack", sea_attack), QV_F("subattack", sub_attack),
    QV_F("convoyattack", convoy_attack), QV_F("shorebombardment", shore_bombardment), QV_F("airattack", air_attack),
    QV_F("transportcapability", transport_capability), QV_F("range", range), QV_F("distance", distance),
    QV_F("supplyconsumption", supply_consumption), QV_F("fuelconsumption", fuel_consumption), QV_TAIL};
#undef QV_F
#undef QV_HEAD
#undef QV_TAIL

// The attribute goes on a separate declaration; its numbers say that the format is the second
// argument and the values start at the third.
void AppendF(std::string& line, const char* format, ...) QV_PRINTF(2, 3);
void AppendF(std::string& line, const char* format, ...)
{
    // Holds one cell, not the line: vsnprintf cuts a text at 511 characters and ends it with a
    // null, while the line itself grows as needed.
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    line += buffer;
}

// Prints one type as semicolon-separated text. Models are columns and attributes are rows, so the
// model list is walked once for the heading and again for each row. N is deduced from the table,
// so its length is not passed.
template <size_t N>
void ListType(const AttributeRow (&rows)[N], const CLinkedList<CDivisionModel*>& models, int32_t type, bool brigade)
{
    const char* name = (brigade ? GetBrigadeTypeName(type) : GetDivisionTypeName(type));
    std::string line = "\n";
    line += name ? name : "";
    int32_t m = 0;
    for (auto* n = models.head; n; n = n->next, ++m) {
        char key[64];
        // Model names are looked up by type and position in the list: the third model of division
        // type 5 uses MODEL_5_2, that of brigade type 5 BRIG_MODEL_5_2.
        std::snprintf(key, sizeof key, brigade ? "BRIG_MODEL_%d_%d" : "MODEL_%d_%d", type, m);
        AppendF(line, ";%s", TextDB.GetText(key));
    }
    LogDebug("%s\n", line.c_str());
    const float u1 = GameConstants.economy.value[37];
    const float u2 = GameConstants.economy.value[38];
    for (const AttributeRow& row : rows) {
        line = row.label;
        m = 0;
        for (auto* n = models.head; n; n = n->next, ++m) {
            const CDivisionModel& model = *n->value;
            const int32_t tt = model.upgrade_target_type;
            const int32_t tm = model.upgrade_target_model;
            switch (row.kind) {
            case RowKind::kFloat: AppendF(line, ";%.2f", double(model.*row.field)); break;
            case RowKind::kBuildTime: AppendF(line, ";%d", model.build_time); break;
            // Daily cost times days: a model with cost 5 and build time 80 prints 400.00.
            case RowKind::kBuildCost: AppendF(line, ";%.2f", double(model.cost * float(model.build_time))); break;
            case RowKind::kBoost: AppendF(line, ";%s", model.upgrade_time_boost ? "YES" : "NO"); break;
            case RowKind::kOnUpgrade: AppendF(line, ";%s", model.on_upgrade ? "YES" : "NO"); break;
            case RowKind::kUpgradesTo: {
                // A negative target model means there is no upgrade. This relies on the upgrade
                // targets having been resolved before the listing runs, since an unresolved
                // default is negative too.
                if (tm < 0) {
                    AppendF(line, ";%s", "-");
                    break;
                }
                const char* shortName = brigade ? GetBrigadeTypeShortName(tt) : GetDivisionTypeShortName(tt);
                AppendF(line, ";%s-%d", shortName ? shortName : "", tm);
                break;
            }
            case RowKind::kUpgradeCost: {
                if (tm < 0) {
                    AppendF(line, ";%s", "-");
                    break;
                }
                // An index outside the slots gives a count of 0, so the test on the next line
                // fails and no model is asked for. Such a target, or a model number past the end,
                // prints as error instead of a cost.
                const int32_t count = tt >= 0 && tt < kUnitTypeSlots
                                          ? (brigade ? BrigadeModelCounts[tt] : DivisionModelCounts[tt]) : 0;
                const CDivisionModel* target = tm < count ? (brigade ? GlobalData.GetBrigadeModel(uint32_t(tt), tm)
                                                                     : GlobalData.GetDivisionModel(uint32_t(tt), tm))
                                                          : nullptr;
                if (!target) {
                    AppendF(line, ";%s", "error");
                    break;
                }
                // With on_upgrade the time and cost factors come from the model being upgraded,
                // otherwise from the target. Build time and cost are taken from the target in both
                // cases.
                const CDivisionModel& f = model.on_upgrade ? model : *target;
                float boost = 1.0f;
                // The boost applies to upgrades within the same type that skip models: from model
                // 1 to 4 the distance is 3 and the result is multiplied by 1/9. A distance of 1
                // leaves it at 1.
                const int32_t d = tm - m;
                if (model.upgrade_time_boost && tt == type && d > 1)
                    boost = 1.0f / float(d * d);
                // With build time 100, cost 5, both factors 0.5 and a distance of 2 with boost,
                // this gives 100 * 0.5 * 0.5 * 5 * 0.25 = 31.25, then times the two economy
                // constants.
                const float cost = float(target->build_time) * f.upgrade_time_factor * f.upgrade_cost_factor *
                                   target->cost * boost * u1 * u2;
                AppendF(line, ";%.2f", double(cost));
                break;
            }
            }
        }
        LogDebug("%s\n", line.c_str());
    }
}

void ListAttributes()
{
    LogDebug("\nList all unit and brigade attributes...{\n");
    struct Table {
        const int32_t* list;
        int32_t valid;
        bool brigade;
        int kind;
    };
    // Each class lists its divisions first and then its brigades. The last number selects the row
    // table below: 0 land, 1 air, 2 naval. Types left out of the sorted lists do not appear.
    const Table tables[] = {
        {SortedLandDivisionTypes, ValidLandDivisionTypes, false, 0}, {SortedLandBrigadeTypes, ValidLandBrigadeTypes, true, 0},
        {SortedAirDivisionTypes, ValidAirDivisionTypes, false, 1},   {SortedAirBrigadeTypes, ValidAirBrigadeTypes, true, 1},
        {SortedNavalDivisionTypes, ValidNavalDivisionTypes, false, 2}, {SortedNavalBrigadeTypes, ValidNavalBrigadeTypes, true, 2},
    };
    for (const Table& table : tables)
        for (int32_t i = 0; i < table.valid && i < kUnitTypeSlots; ++i) {
            const int32_t t = table.list[i];
            if (t < 0 || t >= kUnitTypeSlots)
                continue;
            const auto& models = table.brigade ? BrigadeModels[t] : DivisionModels[t];
            if (table.kind == 0)
                ListType(kLandRows, models, t, table.brigade);
            else if (table.kind == 1)
                ListType(kAirRows, models, t, table.brigade);
            else
                ListType(kNavalRows, models, t, table.brigade);
        }
    LogDebug("}Done\n");
}

}  // namespace

// Turns the targets read from the files into final ones, then checks them. It must run after all
// brigade models are loaded, because a target may belong to a later type, and once per load: -2 is
// rewritten as -1, which a second run would take for the default.
void ResolveBrigadeUpgrades()
{
    if (ValidationSwitch)
        LogDebug("\nUPGRADE PATHS\n");
    for (int32_t b = 0; b < BrigadeTypeCount && b < kUnitTypeSlots; ++b) {
        const int32_t n = BrigadeModelCounts[b];
        if (ValidationSwitch)
            LogDebug("\n%s (%d models)\n", BrigadeKeyword(b), n);
        int32_t m = 0;
        for (auto* node = BrigadeModels[b].head; node; node = node->next, ++m) {
            CDivisionModel* model = node->value;
            // -1 on entry means no target was given: the model upgrades to the next one of its
            // type, and the last has none. With three models, 0 goes to 1, 1 goes to 2, and 2
            // keeps -1.
            if (model->upgrade_target_model == -1) {
                model->upgrade_target_type = b;
                // The next model is judged by the stored count, so BrigadeModelCounts has to match
                // the length of the list being walked.
                model->upgrade_target_model = m < n - 1 ? m + 1 : -1;
            } else if (model->upgrade_target_model == -2) {
                // -2 on entry stands for no upgrade at all. It becomes -1 here, so afterwards a
                // negative target has a single meaning.
                model->upgrade_target_type = b;
                model->upgrade_target_model = -1;
            }
            const int32_t tt = model->upgrade_target_type;
            const int32_t tm = model->upgrade_target_model;
            if (tm < 0) {
                if (ValidationSwitch)
                    LogDebug("\t%s-%d does not upgrade\n", BrigadeKeyword(b), m);
                continue;
            }
            // A target that is a division keyword still names a type index: it is checked as a brigade.
            const bool valid = tt >= 0 && tt < kUnitTypeSlots && GlobalData.GetBrigadeModel(uint32_t(tt), tm) &&
                               tm < BrigadeModelCounts[tt];
            // Out of range the keyword lookup is skipped and the messages show an empty name, with
            // the model number still printed.
            const char* target = tt >= 0 && tt < kUnitTypeSlots ? BrigadeKeyword(tt) : "";
            if (valid) {
                if (ValidationSwitch)
                    LogDebug("\t%s-%d upgrades to %s-%d\n", BrigadeKeyword(b), m, target, tm);
            } else {
                if (ErrorDialogSwitch)
                    CriticalError("Invalid upgrade model for %s-%d : %s-%d!", BrigadeKeyword(b), m, target, tm);
                // The bad target is reported but stays in the model. Later users must check it
                // again, as ListType does when it prints error for its cost.
                LogDebug("\tERROR : Invalid upgrade model for %s-%d : %s-%d!\n", BrigadeKeyword(b), m, target, tm);
                ++ExternalErrorCount;
            }
        }
    }
    LogDebug("\n}\n");
}

void CGlobalData::LoadEyrDefinitions(CStatementReader& reader)
{
    // Starting from 0 lets a later eyr block replace an earlier one instead of adding to it.
    for (int32_t& c : EyrGroupCounts)
        c = 0;
    // Counts every name offered, including those dropped for lack of room, so the overflow can be
    // reported once after the loop.
    int32_t given[kEyrGroupCount] = {};
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r != 1)
            break;
        const int32_t kind = reader.lhs.kind;
        // The group order is army, navy, air, which differs from the land, air, naval order of the
        // sorted type lists.
        const int32_t g = Is(kind, "army") ? 0 : Is(kind, "navy") ? 1 : Is(kind, "air") ? 2 : -1;
        if (g < 0) {
            if (!ErrorDialogSwitch) {
                LogDebug("\tERROR : Unknown string (%s) in EYR definition (%s), line %d!\n", reader.lhs.text,
                         reader.FileName(), reader.MessageLine());
                ++ExternalErrorCount;
            } else {
                reader.ReportError("\tERROR : Unknown string in EYR definition!");
            }
            continue;
        }
        ++given[g];
        // No group holds more than 140 names, nor all three together: later names are dropped.
        if (EyrGroupCounts[g] >= kEyrGroupCapacity ||
            EyrGroupCounts[0] + EyrGroupCounts[1] + EyrGroupCounts[2] >= kEyrGroupCapacity)
            continue;
        // The name is looked up as a text key and used as written when there is no such text.
        const char* text = TextDB.TextOr(reader.rhs.text, reader.rhs.text);
        // The table owns its strings. A slot may still hold one from an earlier block, so it is
        // freed before the new copy goes in; freeing a null slot does nothing.
        std::free(EyrGroupTexts[g][EyrGroupCounts[g]]);
        EyrGroupTexts[g][EyrGroupCounts[g]++] = strdup(text);
    }
    // The sum can overflow when no single group does: 100 army and 50 navy names store 100 and 40,
    // drop 10, and give this error.
    if (given[0] > kEyrGroupCapacity || given[1] > kEyrGroupCapacity || given[2] > kEyrGroupCapacity ||
        given[0] + given[1] + given[2] > kEyrGroupCapacity) {
        LogDebug("\tERROR: Too many unit types defined in EYR section of %s!\n", reader.FileName());
        ++ExternalErrorCount;
    }
}

void CGlobalData::LoadUpgradePaths(CStatementReader& reader, int32_t source)
{
    // 140 means no target yet. The block is read to its end and written once, so the order of its
    // keys does not matter and the last type named is the one used.
    uint32_t target = 140;
    bool reported = false;
    // A factor missing from the block is stored as 0, not as the -1 of an untouched pair: a block
    // with just a time factor of 0.5 stores cost 0 and time 0.5.
    float cost = 0.0f, time = 0.0f;
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r != 1)
            break;
        const int32_t kind = reader.lhs.kind;
        if (Is(kind, "type")) {
            target = DivisionTypeFromToken(reader.rhs.kind);
            // Remembers that the bad type was already reported, so the check after the loop stays
            // silent about it. A later type line in the same block sets it afresh.
            reported = target >= 140;
            if (target >= 140) {
                reader.ReportError("Unknown Unit Type in upgrade path!");
                continue;
            }
            // Reduces a type to land, air or naval through its base, with air for the rest, so
            // that source and target can be compared.
            const auto classOf = [](int32_t type) {
                const int32_t base = GetDivisionBaseType(uint32_t(type));
                return IsLandBaseType(base) ? 0 : IsNavalBaseType(base) ? 2 : 1;
            };
            // A change of class is reported, but the target stays set and the factors are still
            // written at the end.
            if (classOf(source) != classOf(int32_t(target))) {
                LogDebug("\n\tERROR : Invalid upgrade path - change of unit class (land/air/naval): %s -> %s\n",
                         DivisionKeyword(source), DivisionKeyword(int32_t(target)));
                ++ExternalErrorCount;
                reader.ReportError("Invalid custom upgrade path - change of unit class (land/air/naval)!");
            }
        } else if (Is(kind, "upgrade_time_factor")) {
            time = static_cast<float>(TextToReal(reader.rhs.text));
        } else if (Is(kind, "upgrade_cost_factor")) {
            cost = static_cast<float>(TextToReal(reader.rhs.text));
        } else {
            reader.ReportError("Unknown Upgrade Modifier!");
        }
    }
    // Without a valid target the table has no entry to write.
    if (target >= 140 || source < 0 || source >= kUnitTypeSlots) {
        if (reported)
            return;
        LogDebug("\tERROR : upgrade block of %s names no valid type (%s)!\n", DivisionKeyword(source),
                 reader.FileName());
        ++ExternalErrorCount;
        return;
    }
    // Cost goes in slot 0 and time in slot 1. The row is the type whose file is being read and the
    // column is the target, so a later block with the same target overwrites the pair.
    CustomUpgradeFactors[source][target][0] = cost;
    CustomUpgradeFactors[source][target][1] = time;
}

void CGlobalData::LoadUnitDatabase()
{
    // 1. The first map sprite of the run reads the sprite cache; the tables start undefined.
    if (!mapSprite)
        mapSprite = new CMapSprite();
    // Must come before the readers: they treat a filled slot as a redefinition, and the later
    // steps look for marks such as 140 and INT32_MIN to tell what was left unset.
    ClearUnitDatabase();
    // 2.-8. Division types.
    ReadDivisionTypes();
    // The tables and the type count have to be ready before sorting, which reads priorities and
    // base types from them and not from the records.
    BuildDivisionTables();
    SortDivisionTypes();
    // 9.-12. Brigade types (reset with the division tables above).
    ReadBrigadeTypes();
    // The brigade count and kinds set here are needed by the model readers below, for the allowed
    // brigades as well as for the class of each brigade model.
    BuildBrigadeTables();
    // 13. The modifier tables.
    LoadModifierTable("db\\units\\modifiers.csv", DivisionModifiers, DivisionTypeCount);
    // Both modifier tables are sized by the type counts, so they are loaded after the two Build
    // steps.
    LoadModifierTable("db\\units\\brigade_modifiers.csv", BrigadeModifiers, BrigadeTypeCount);
    // 14. A default scenario header until a game reads its own.
    delete scenario;
    scenario = new ScenarioInfo();
    // 15. The revolt definitions name provinces: the map is loaded before.
    LoadRevoltDefinitions();
    // 16. Models, chains, brigade limits.
    ReadDivisionModelFiles();
    // A separate pass after all division files, since a model's upgrade may point to a type whose
    // file is read later.
    ResolveDivisionUpgrades();
    ClampMaxBrigades();
    ReadBrigadeModelFiles();
    ResolveBrigadeUpgrades();
    // Placed after both resolve steps, so the listing shows final targets and can price them from
    // models that are all loaded.
    if (ErrorDialogSwitch)
        ListAttributes();
    // 17. The computer opponent's memory of forces, sized by the map read before.
    delete forceMemory;
    // The old object is deleted first, so a repeated load replaces it; deleting a null pointer on
    // the first load does nothing.
    forceMemory = new CForceMemory(GetProvinceCount());
    // 18. Minister personalities, then the values the file leaves open.
    LoadMinisterPersonalities();
    ComputePersonalityValues();
    // 19. The air distance table.
    LoadAirDistances();
    // 20. The mission efficiency table, from a clean slate: a short file leaves the rest at 0.
    std::memset(missionEfficiency, 0, sizeof missionEfficiency);
    LoadMissionEfficiency();
}
