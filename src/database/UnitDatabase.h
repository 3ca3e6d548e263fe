// The unit database: division and brigade types, their records, models and the tables built from them.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "units/DivisionModel.h"

class CStatementReader;

inline constexpr int kUnitTypeSlots = 140;
/** No division or brigade type. */
inline constexpr int kNoUnitType = 140;
inline constexpr int kModifierSlots = 51;

/** One division type of db\units\division_types.txt. */
class UnitTypeRecord {
public:
    virtual ~UnitTypeRecord();
    /** The block after its opening brace, up to and including its closing brace; 0. */
    virtual int32_t ReadSection(CStatementReader& reader);

    int32_t index = 140;
    int32_t base_type = 140;
    int32_t transmute_type = 140;
    char* name = nullptr;
    char* short_name = nullptr;
    char* desc = nullptr;
    char* short_desc = nullptr;
    int32_t sprite_type = 140;
    int32_t gfx_priority = 0;
    int32_t eyr_priority = -1;
    float military_value = 0.0f;
    uint8_t production = 0;
    int32_t list_priority = -1;
    int32_t ui_priority = INT32_MIN;
};

/** One brigade type of db\units\brigade_types.txt. */
class BrigadeTypeRecord {
public:
    virtual ~BrigadeTypeRecord();
    virtual int32_t ReadSection(CStatementReader& reader);

    int32_t index = 140;
    char* name = nullptr;
    char* short_name = nullptr;
    char* desc = nullptr;
    char* short_desc = nullptr;
    /** 0 land, 1 air, 2 naval, -1 not given. */
    int32_t kind = -1;
    float military_value = 0.0f;
    /** 0 none, 1 carrier air group, 2 escort, 3 engineer. */
    int32_t role = 0;
    int32_t list_priority = -1;
};

/** The 51 modifiers of a division or brigade type, copied into every country. */
struct ModifierRecord {
    int16_t slots[kModifierSlots] = {};
};

// Division types.
extern UnitTypeRecord* DivisionTypeRecords[kUnitTypeSlots];
extern int32_t DivisionTypeCount;
extern int32_t DivisionBaseTypes[kUnitTypeSlots];
extern int32_t DivisionTransmuteTypes[kUnitTypeSlots];
extern int32_t DivisionGfxPriorities[kUnitTypeSlots];
extern float DivisionMilitaryValues[kUnitTypeSlots];
extern uint8_t DivisionProductionFlags[kUnitTypeSlots];
/** Three copies, one per statistics page. */
extern int32_t DivisionEyrPriorities[3][kUnitTypeSlots];
extern int32_t DivisionListPriorities[kUnitTypeSlots];
extern int32_t DivisionUiPriorities[kUnitTypeSlots];
/** Indexed by base type: the type the computer opponent builds for that class. */
extern int32_t AIProductionClasses[kUnitTypeSlots];
/** The type the computer opponent builds for that class; kNoUnitType for a class or a type out of range. */
int32_t AIProductionTypeOf(int32_t classIndex);
extern int32_t SortedLandDivisionTypes[kUnitTypeSlots];
extern int32_t SortedAirDivisionTypes[kUnitTypeSlots];
extern int32_t SortedNavalDivisionTypes[kUnitTypeSlots];
extern int32_t SortedDivisionTypes[kUnitTypeSlots];
extern int32_t UiSortedDivisionTypes[kUnitTypeSlots];
extern int32_t ValidLandDivisionTypes, ValidAirDivisionTypes, ValidNavalDivisionTypes, ValidDivisionTypes;

// Brigade types.
extern BrigadeTypeRecord* BrigadeTypeRecords[kUnitTypeSlots];
extern int32_t BrigadeTypeCount;
extern int32_t BrigadeKinds[kUnitTypeSlots];
extern float BrigadeMilitaryValues[kUnitTypeSlots];
extern int32_t BrigadeRoles[kUnitTypeSlots];
extern int32_t BrigadeListPriorities[kUnitTypeSlots];
extern int32_t SortedLandBrigadeTypes[kUnitTypeSlots];
extern int32_t SortedAirBrigadeTypes[kUnitTypeSlots];
extern int32_t SortedNavalBrigadeTypes[kUnitTypeSlots];
extern int32_t SortedBrigadeTypes[kUnitTypeSlots];
extern int32_t ValidLandBrigadeTypes, ValidAirBrigadeTypes, ValidNavalBrigadeTypes, ValidBrigadeTypes;

// Models.
extern CLinkedList<CDivisionModel*> DivisionModels[kUnitTypeSlots];
extern CLinkedList<CDivisionModel*> BrigadeModels[kUnitTypeSlots];
extern int32_t DivisionModelCounts[kUnitTypeSlots];
extern int32_t DivisionFirstModels[kUnitTypeSlots];
extern int32_t DivisionModelTotal;
extern int32_t BrigadeModelCounts[kUnitTypeSlots];
/** Brigades a division of each type may take; 0 outside the table. */
extern int32_t MaxAllowedBrigades[kUnitTypeSlots];
/** [division type][brigade type]: 1 when the brigade may be attached. */
extern uint8_t AllowedBrigades[kUnitTypeSlots][kUnitTypeSlots];
extern uint8_t BrigadeDetachable[kUnitTypeSlots];

extern ModifierRecord DivisionModifiers[kUnitTypeSlots];
extern ModifierRecord BrigadeModifiers[kUnitTypeSlots];

/** [source][target] division types: {cost factor, time factor}; a cost of 0 or more marks a path. */
extern float CustomUpgradeFactors[kUnitTypeSlots][kUnitTypeSlots][2];

/** The statistics pages' unit groups: army, navy, air. */
inline constexpr int kEyrGroupCount = 3;
inline constexpr int kEyrGroupCapacity = 140;
extern char* EyrGroupTexts[kEyrGroupCount][kEyrGroupCapacity];
extern int32_t EyrGroupCounts[kEyrGroupCount];

/** 140 for a keyword that names no division type; `transport` and `transports` are 30. */
uint32_t DivisionTypeFromToken(int32_t keyword);
/** 140 for a keyword that names no brigade type; `none` is 0. */
uint32_t BrigadeTypeFromToken(int32_t keyword);

/** Null outside 0..DivisionTypeCount-1 (BrigadeTypeCount for brigades). */
const char* GetDivisionTypeName(int32_t type);
const char* GetDivisionTypeShortName(int32_t type);
const char* GetDivisionTypeDesc(int32_t type);
const char* GetDivisionTypeShortDesc(int32_t type);
const char* GetBrigadeTypeName(int32_t type);
const char* GetBrigadeTypeShortName(int32_t type);
const char* GetBrigadeTypeDesc(int32_t type);
const char* GetBrigadeTypeShortDesc(int32_t type);

/** 140 outside the table. */
int32_t GetDivisionBaseType(uint32_t divisionType);
/** Land below 12, naval 21 and up but not 140, else air. */
bool IsLandBaseType(int32_t base);
bool IsNavalBaseType(int32_t base);
/** False for types outside the table. */
bool IsBrigadeAllowedForDivisionType(uint32_t brigadeType, uint32_t divisionType);

/** Resets every table to its undefined state; records and models are freed. */
void ClearUnitDatabase();

/** Reads one ';'-table of modifiers: row k after the header fills slot k of the first `columns`
 *  records; a "#" or "EOF" row keeps its slot at 0; rows past slot 50 are ignored with one warning. */
void LoadModifierTable(const char* path, ModifierRecord* records, int32_t columns);

/** Fills the missing upgrade targets of the division models into the default chains and checks
 *  every target (class changes and missing models are logged and counted; targets stay). */
void ResolveDivisionUpgrades();

/** Brigade models without a target upgrade to the next model of their type; targets are checked. */
void ResolveBrigadeUpgrades();
