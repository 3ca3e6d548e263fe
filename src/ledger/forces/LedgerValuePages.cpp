/*
 * Builds tables of the human country's unit modifiers in one of two layouts. The constructor lays
 * out the columns and Fill later makes the rows for them; both ask TypesAsColumns, so the type
 * counts and the column limit must be loaded before construction and stay the same until Fill, or
 * the cells would no longer match the columns. TypeAt turns a list position into a type, and Value
 * looks up that type's figure for a modifier index. The index tables in value_pages tie a modifier
 * to its label and its place in a row, so they must change together.
 */
#include "ledger/forces/LedgerValuePages.h"

#include <iterator>
#include <vector>

#include "core/TextDB.h"
#include "country/Country.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "ledger/forces/LedgerUnitStatsPages.h"
#include "ledger/table/LedgerCells.h"

namespace value_pages {

// Indices run 0-15 attack, 16 river, 17 shore, 18 fort, 19-34 defence and 35-50 movement; the runs
// of sixteen follow the order of kModifierStems.
constexpr int32_t kModifiers = 51;

/** The most types a value page shows as columns (db\misc.txt, mod 46). */
int32_t ValuePageColumnLimit() { return GameConstants.mod.integer[46]; }
constexpr int32_t kConditions = 16;

// Column headers by condition number. The order must match kModifierStems: position 7 is night in
// both.
constexpr const char* kConditionKeys[kConditions] = {
    "EYR_CLEAR", "EYR_BLIZZARD", "EYR_SNOW",     "EYR_FROZEN", "EYR_RAIN",   "EYR_STORM",  "EYR_MUDDY", "EYR_NIGHT",
    "EYR_PLAIN", "EYR_DESERT",   "EYR_MOUNTAIN", "EYR_HILLS",  "EYR_FOREST", "EYR_JUNGLE", "EYR_MARSH", "EYR_URBAN"};

/** The condition parts of the modifier keys ("HILL" and "SWAMP" where the headers say hills, marsh). */
constexpr const char* kModifierStems[kConditions] = {"CLEAR", "BLIZZARD", "SNOW",     "FROZEN", "RAIN",   "STORM",
                                                     "MUDDY", "NIGHT",    "PLAIN",    "DESERT", "MOUNTAIN", "HILL",
                                                     "FOREST", "JUNGLE",  "SWAMP",    "URBAN"};

/** The row label of modifier i. */
const char* GetLandModifierName(int32_t i)
{
    // One buffer serves every built key, so the next such call overwrites it.
    static char key[48];
    if (i == 16)
        return TextDB.GetText("EYR_RIVER_ATTACK");
    if (i == 17)
        return TextDB.GetText("EYR_SHORE_ATTACK");
    if (i == 18)
        return TextDB.GetText("EYR_FORT_ATTACK");
    if (i < 0 || i >= kModifiers)
        return "";
    const char* kind = i < 16 ? "ATTACK" : i < 35 ? "DEFENSE" : "MOVE";
    // Takes off the offset of the run: modifier 24 is 24 - 19 = 5 and gives EYR_STORM_DEFENSE, 42
    // is 42 - 35 = 7 and gives EYR_NIGHT_MOVE. Modifiers 16 to 18 have returned by now; they would
    // otherwise give a negative condition.
    const int32_t condition = i < 16 ? i : i < 35 ? i - 19 : i - 35;
    std::snprintf(key, sizeof key, "EYR_%s_%s", kModifierStems[condition], kind);
    return TextDB.GetText(key);
}

// One row of the type-row layout: its label key and the modifiers that fill the condition columns
// from left to right.
struct Action {
    const char* key;
    std::vector<int32_t> modifiers;
};

// Both ends are included, so Range(19, 34) holds sixteen numbers; a from above to gives an empty
// list.
std::vector<int32_t> Range(int32_t from, int32_t to)
{
    std::vector<int32_t> r;
    for (int32_t i = from; i <= to; ++i)
        r.push_back(i);
    return r;
}

// Fill places these values by position, so a list must follow the order of ConditionsOf and be no
// longer than it. The naval lists leave out condition 6, muddy, as the naval columns do: night,
// condition 7, is modifier 7 in attack and 26 in defence. The tables are built on the first call
// and live on, so the returned reference stays valid.
const std::vector<Action>& ActionsOf(LedgerBranch branch)
{
    static const std::vector<Action> kLand = {{"EYR_ATTACK", Range(0, 15)},    {"EYR_DEFENCE", Range(19, 34)},
                                              {"EYR_MOVE", Range(35, 50)},     {"EYR_RIVER_ATTACK", {16}},
                                              {"EYR_FORT_ATTACK", {18}},       {"EYR_SHORE_ATTACK", {17}}};
    static const std::vector<Action> kNaval = {{"EYR_ATTACK", {0, 1, 2, 3, 4, 5, 7}},
                                               {"EYR_DEFENCE", {19, 20, 21, 22, 23, 24, 26}}};
    // Air defence ends at 26, night, so its row has eight values and then blanks under the eight
    // terrain columns.
    static const std::vector<Action> kAir = {
        {"EYR_ATTACK", Range(0, 15)}, {"EYR_DEFENCE", Range(19, 26)}, {"EYR_FORT_ATTACK", {18}}};
    return branch == LedgerBranch::kLand ? kLand : branch == LedgerBranch::kNaval ? kNaval : kAir;
}

/** The modifier rows of the type-column layout, ascending. */
std::vector<int32_t> ModifierRowsOf(LedgerBranch branch)
{
    if (branch == LedgerBranch::kLand)
        return Range(0, 50);
    if (branch == LedgerBranch::kNaval)
        return {0, 1, 2, 3, 4, 5, 7, 19, 20, 21, 22, 23, 24, 26};
    // Sixteen attack rows, the fort row and eight defence rows make 25; river, shore, terrain
    // defence and movement have no air row.
    std::vector<int32_t> air = Range(0, 15);
    air.push_back(18);
    for (int32_t i = 19; i <= 26; ++i)
        air.push_back(i);
    return air;
}

/** The condition columns of the type-row layout. */
std::vector<int32_t> ConditionsOf(LedgerBranch branch)
{
    if (branch == LedgerBranch::kNaval)
        return {0, 1, 2, 3, 4, 5, 7};
    return Range(0, 15);
}

// Callers pass the number of cells they go on to append, then hand the row to AddRow.
CLedgerRow* NewValueRow(CLedgerTablePage& page, int32_t cells)
{
    return new CLedgerRow(cells, CFontRegistry::GetFont("eurostilecond14.bmp"), &page);
}

}  // namespace value_pages

CLedgerValuePageBase::CLedgerValuePageBase(const char* titleKey, int32_t index, LedgerBranch pageBranch,
                                           bool brigadeTypes)
    : CLedgerTablePage(TextDB.GetText(titleKey), 540), branch(pageBranch), brigades(brigadeTypes)
{
    // branch and brigades are already set at this point, and the type count behind this choice
    // depends on both.
    if (TypesAsColumns()) {
        AddColumn(TextDB.GetText("EYRTYPE"), false, 100, nullptr);
        for (int32_t i = 0; i < TypeCount(); ++i)
            AddColumn(TypeName(TypeAt(i)), false, 50, nullptr);
    } else {
        AddColumn(TextDB.GetText("EYRTYPE"), false, 50, nullptr);
        AddColumn(TextDB.GetText("EYR_ACTION"), false, 80, nullptr);
        for (int32_t c : value_pages::ConditionsOf(branch))
            AddColumn(TextDB.GetText(value_pages::kConditionKeys[c]), false, 50, nullptr);
    }
    pageIndex = index;
}

int32_t CLedgerValuePageBase::TypeCount() const
{
    int32_t n = 0;
    switch (branch) {
    case LedgerBranch::kLand:
        n = brigades ? ValidLandBrigadeTypes : ValidLandDivisionTypes;
        break;
    case LedgerBranch::kNaval:
        n = brigades ? ValidNavalBrigadeTypes : ValidNavalDivisionTypes;
        break;
    case LedgerBranch::kAir:
        n = brigades ? ValidAirBrigadeTypes : ValidAirDivisionTypes;
        break;
    }
    // A negative count becomes an empty list and a count above the slots is cut to kUnitTypeSlots;
    // TypeAt takes its bound from here.
    return n < 0 ? 0 : n > kUnitTypeSlots ? kUnitTypeSlots : n;
}

int32_t CLedgerValuePageBase::TypeAt(int32_t i) const
{
    if (i < 0 || i >= TypeCount())
        return kNoUnitType;
    switch (branch) {
    case LedgerBranch::kLand:
        return brigades ? SortedLandBrigadeTypes[i] : SortedLandDivisionTypes[i];
    case LedgerBranch::kNaval:
        return brigades ? SortedNavalBrigadeTypes[i] : SortedNavalDivisionTypes[i];
    case LedgerBranch::kAir:
        return brigades ? SortedAirBrigadeTypes[i] : SortedAirDivisionTypes[i];
    }
    return kNoUnitType;
}

bool CLedgerValuePageBase::TypesAsColumns() const { return TypeCount() <= value_pages::ValuePageColumnLimit(); }

const char* CLedgerValuePageBase::TypeName(int32_t type) const
{
    return LedgerText(brigades ? GetBrigadeTypeShortName(type) : GetDivisionTypeShortName(type));
}

// Zero also stands for a missing country or an index out of range, and on the page it looks the
// same as a real zero.
float CLedgerValuePageBase::Value(int32_t type, int32_t modifier) const
{
    const CCountry* country = HumanCountry;
    if (!country || type < 0 || type >= kUnitTypeSlots || modifier < 0 || modifier >= value_pages::kModifiers)
        return 0.0f;
    // A type number has meaning only together with the brigades flag, which picks the table here
    // and the name in TypeName.
    const auto& table = brigades ? country->brigade_upgrade_templates : country->division_upgrade_templates;
    return float(table[size_t(type)][modifier]);
}

void CLedgerValuePageBase::Fill()
{
    const int32_t types = TypeCount();
    if (TypesAsColumns()) {
        for (int32_t m : value_pages::ModifierRowsOf(branch)) {
            CLedgerRow* row = value_pages::NewValueRow(*this, types + 1);
            row->cells.Append(new CLedgerTextCell(value_pages::GetLandModifierName(m)));
            for (int32_t i = 0; i < types; ++i)
                row->cells.Append(new CLedgerPercentCell(Value(TypeAt(i), m)));
            AddRow(row);
        }
        StartAtTop();
        return;
    }
    const int32_t conditions = int32_t(value_pages::ConditionsOf(branch).size());
    for (int32_t i = 0; i < types; ++i) {
        const int32_t type = TypeAt(i);
        for (const value_pages::Action& action : value_pages::ActionsOf(branch)) {
            CLedgerRow* row = value_pages::NewValueRow(*this, conditions + 2);
            row->cells.Append(new CLedgerTextCell(TypeName(type)));
            row->cells.Append(new CLedgerTextCell(TextDB.GetText(action.key)));
            for (int32_t m : action.modifiers)
                row->cells.Append(new CLedgerPercentCell(Value(type, m)));
            // Pads short actions so that the row has conditions + 2 cells. A land river attack has
            // one value, which lands in the first condition column, and fifteen blanks follow.
            for (size_t k = action.modifiers.size(); k < size_t(conditions); ++k)
                row->cells.Append(new CLedgerTextCell(""));
            AddRow(row);
        }
    }
    StartAtTop();
}

void CLedgerValuePageBase::StartAtTop()
{
    rememberedText[0] = 0;
    rememberedKey = 0;
    // A list without rows has no head to scroll to.
    if (list->head)
        list->SetFirstVisibleItem(list->head);
}

CLedgerLandValuePage::CLedgerLandValuePage() : CLedgerValuePageBase("EYRLANDVAL", 5, LedgerBranch::kLand, false) {}
CLedgerNavyValuePage::CLedgerNavyValuePage() : CLedgerValuePageBase("EYRNAVYVAL", 6, LedgerBranch::kNaval, false) {}
CLedgerAirValuePage::CLedgerAirValuePage() : CLedgerValuePageBase("EYRAIRVAL", 7, LedgerBranch::kAir, false) {}
CLedgerLandBrigadeValuePage::CLedgerLandBrigadeValuePage()
    : CLedgerValuePageBase("EYR_LAND_BRIG", 8, LedgerBranch::kLand, true)
{
}
CLedgerNavalBrigadeValuePage::CLedgerNavalBrigadeValuePage()
    : CLedgerValuePageBase("EYR_NAVAL_BRIG", 9, LedgerBranch::kNaval, true)
{
}
CLedgerAirBrigadeValuePage::CLedgerAirBrigadeValuePage()
    : CLedgerValuePageBase("EYR_AIR_BRIG", 10, LedgerBranch::kAir, true)
{
}
