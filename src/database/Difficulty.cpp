/*
 * Loads percentages by country group, rule and level from a csv into one flat table, and turns
 * them into a factor for a country. GetDifficultyModifier adds two cells of the same rule and
 * level: one for the human or computer group, one for the alliance group. The level comes from the
 * user settings at each call, so a changed setting takes effect without a reload. Until
 * LoadDifficultyTable has run the cells are 0, and so is the factor.
 */
#include "database/Difficulty.h"

#include <strings.h>

#include <cstdint>

#include "core/ExcelFile.h"
#include "core/Log.h"
#include "core/ScriptToken.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/GlobalData.h"
#include "core/GameSettings.h"

int16_t DifficultyTable[kDifficultyGroups * kDifficultyModifiers * kDifficultyLevels] = {};

namespace {

// The position is the group index. GetDifficultyModifier uses these positions as plain numbers, so
// the order must stay.
const char* const kGroupKeywords[kDifficultyGroups] = {"HUMAN", "AI", "AXIS", "ALLIES", "COMINTERN", "NEUTRAL"};

struct ModifierKeyword {
    const char* text;
    int32_t index;
};
// Both spellings of ORGANISATION share index 4. The indexes must match enum DifficultyModifier.
const ModifierKeyword kModifierKeywords[] = {
    {"INDUSTRY", 0},     {"RESOURCES", 1}, {"MANPOWER", 2}, {"RESEARCH", 3},   {"ORGANISATION", 4},
    {"ORGANIZATION", 4}, {"COMBAT", 5},    {"MOVE_SPEED", 6}, {"DISSENT", 7}, {"DIPLOMACY", 8},
    {"INTELLIGENCE", 9}, {"STOCKPILES", 10}};

// Returns -1 for a field that is no group heading, which the loader then tries as a modifier row.
int GroupOf(const char* field)
{
    for (int g = 0; g < kDifficultyGroups; ++g)
        if (strcasecmp(field, kGroupKeywords[g]) == 0)
            return g;
    return -1;
}

/** An unknown name counts as INDUSTRY. */
int ModifierOf(const char* field)
{
    for (const ModifierKeyword& k : kModifierKeywords)
        if (strcasecmp(field, k.text) == 0)
            return k.index;
    return 0;
}

// Group 2, modifier 5, level 3 gives (2 * 11 + 5) * 5 + 3 = 138. Nothing is checked here; callers
// pass indexes in range.
int Index(int group, int modifier, int level)
{
    return (group * kDifficultyModifiers + modifier) * kDifficultyLevels + level;
}

}  // namespace

int32_t GetDifficultyLevel()
{
    if (!GameSettings || !GameSettings->block)
        return 0;
    // Joined byte by byte, lowest first, so the offset needs no alignment.
    const uint8_t* p = GameSettings->block + kUserConfigDifficultyOffset;
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

void LoadDifficultyTable()
{
    CExcelFile file("db\\difficulty.csv");
    const int lines = file.CountLines();
    if (lines <= 1 && ValidationSwitch)
        LogDebug("\tWARNING : No difficulty modifiers found in [db\\difficulty.csv]!\n");
    file.SkipLines(1);
    // A group heading holds for the rows after it; rows before the first heading go to HUMAN.
    int group = 0;
    char field[CExcelFile::kFieldBufferSize];
    for (int line = 0; line < lines - 1; ++line) {
        if (!file.ReadString(field))
            break;
        const int g = GroupOf(field);
        const bool restOfLine = !file.FieldEndedLine();
        if (g >= 0) {
            group = g;
        } else if (strcasecmp(field, "#") != 0 && strcasecmp(field, "EOF") != 0) {
            const int modifier = ModifierOf(field);
            for (int level = 0; level < kDifficultyLevels; ++level) {
                char value[CExcelFile::kFieldBufferSize];
                if (!file.ReadString(value))
                    break;
                int32_t number = file.FieldToInt(value);
                // The table holds 16 bits: a larger value is held at its end, not wrapped.
                if (number < INT16_MIN || number > INT16_MAX) {
                    const int32_t held = number < 0 ? INT16_MIN : INT16_MAX;
                    if (ValidationSwitch) {
                        LogDebug("\tERROR : Difficulty modifier %s (%s) in db\\difficulty.csv, line %d, is out of range; "
                                 "read as %d.\n",
                                 field, value, line + 2, int(held));
                        ++ExternalErrorCount;
                    }
                    number = held;
                }
                DifficultyTable[Index(group, modifier, level)] = static_cast<int16_t>(number);
                if (file.FieldEndedLine()) {
                    // A short line: the missing levels keep their values; the line is done.
                    break;
                }
            }
            // Columns after the fifth level are dropped, so the next row starts on a new line.
            if (!file.FieldEndedLine())
                file.SkipLines(1);
            continue;
        }
        if (restOfLine)
            file.SkipLines(1);
    }
}

double GetDifficultyModifier(const CCountry* country, int32_t modifier)
{
    if (!country || modifier < 0 || modifier >= kDifficultyModifiers)
        return 0.0;
    int32_t level = GetDifficultyLevel();
    // A level out of range takes the nearest end: 7 becomes 4, -1 becomes 0.
    if (level < 0 || level >= kDifficultyLevels)
        level = level < 0 ? 0 : kDifficultyLevels - 1;
    const uint32_t id = country->GetObjectId()->id;
    // The range test comes first, as it guards the array index; an id outside the table counts as
    // computer.
    const bool human = id < static_cast<uint32_t>(kCountryTableSize) && CountryControllerKind[id] != kControllerComputer;
    const int first = human ? 0 : 1;
    const CAlliance* alliance = country->GetAlliance();
    // NEUTRAL stands for no alliance and for any alliance other than the three below. The null
    // tests keep a country without an alliance from matching an unset global one.
    int second = 5;
    if (alliance && alliance == GlobalData.axis)
        second = 2;
    else if (alliance && alliance == GlobalData.allies)
        second = 3;
    else if (alliance && alliance == GlobalData.comintern)
        second = 4;
    float sum = static_cast<float>(DifficultyTable[Index(first, modifier, level)] +
                                   DifficultyTable[Index(second, modifier, level)]);
    // Percentages of 10 and -25 sum to -15, a factor of about -0.15. The floor keeps 1 + factor
    // above zero; there is no upper limit.
    if (sum < -99.0f)
        sum = -99.0f;
    return static_cast<double>(sum) * static_cast<double>(0.01f);
}
