// The tutorial's step file: the keyword table and the reader, exact to the columns each kind takes.
#include "gamescreen/tutorial/TutorialCountry.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "core/ExcelFile.h"
#include "core/Log.h"
#include "core/ModFolder.h"
#include "country/CountryTags.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "graphics/Screen.h"
#include "platform/Files.h"

namespace {
// Index = kind; 10 has no keyword.
const char* const kStepKeywords[] = {
    "ShowMessage", "CheckNumArmies", "CheckNumNavies", "AlwaysSuccess", "AddArrows", "AddArrowsPos",
    "AddArrowsPid", "RemoveArrows", "SetProvinceIW", "CheckMilAlliance", nullptr, "CheckForCities",
    "CheckForArmies", "DeclareWar", "CheckIfAnyLoadedUnits", "EnableCavalry", "DisableButtons", "EnableButtons",
    "IsButtonPress", "WaitForScroll", "EndTutorial", "BuildArmy", "StopTime", "StartTime", "ArmySelected",
    "FleetSelected", "AirSelected", "ArmyIn", "FleetIn", "AirIn", "GameSpeed", "SelectArmy", "DisableSelections",
    "NoEnemyIn", "WeControl", "IsProvinceSelected", "LockScroll", "OfferRoyalMarriage", "CenterMap", "AddMessage",
    "RemoveMessage", "OfferAlliance", "IsIW", "CheckWar", "TerritorialClaim", "FinishBuild", "ShowMessageAtProv",
    "DarkScreen", "ScreenBox", "ClearScreen", "AddBoxText", "WaitForEnter", "AddHotSpot", "ClearHotSpots",
    "WaitForHotSpotClick", "PassiveAI",
};
constexpr int32_t kKindCount = static_cast<int32_t>(sizeof kStepKeywords / sizeof kStepKeywords[0]);

// How a step's parameter columns are consumed. Each reader must leave the file at the start of the
// next row, or the following steps are read out of place.
enum class Reading { None, NoneColumns, Numbers, Buttons, Tags, Points, KeyAndPosition, ProvinceAndKey, Key, Rectangle };

// The numbers are indexes into kStepKeywords, so a keyword inserted in the middle of that table
// shifts the cases here and the test for 47 in ReadSteps. Unknown keywords (-1) and kinds without
// parameters fall to None.
Reading ReadingOf(int32_t kind)
{
    switch (kind) {
    case 0: return Reading::KeyAndPosition;
    case 1: case 2: case 7: case 12: case 14: case 15: return Reading::NoneColumns;
    case 3: case 6: case 8: case 11: case 21: return Reading::Numbers;
    case 4: case 16: case 17: case 18: return Reading::Buttons;
    case 9: case 13: case 37: case 41: case 44: return Reading::Tags;
    case 5: return Reading::Points;
    case 39: case 46: return Reading::ProvinceAndKey;
    case 50: return Reading::Key;
    case 48: case 52: return Reading::Rectangle;
    default: return Reading::None;
    }
}

// Fields are cut at 127 characters.
constexpr size_t kTutorialField = 128;

// Ignores case and returns -1 for an empty or unknown name, which the Buttons reader then leaves
// out of the step's values.
int32_t ButtonIdByName(const char* name)
{
    if (!name || !*name)
        return -1;
    for (const ButtonNameRow& row : ButtonNameTable)
        if (strcasecmp(row.name, name) == 0)
            return row.id;
    return -1;
}

// The rest of the line after a field that did not end it.
void SkipRestOfLine(CExcelFile& file)
{
    // When the last field read already ended its line, another skip would swallow the whole next
    // step.
    if (!file.FieldEndedLine())
        file.SkipLines(1);
}

// The lines that end with a line break: a last line without one is no step.
int32_t CountEndedLines(const char* path)
{
    FILE* f = nullptr;
    // A copy in the mod folder takes precedence; the plain path is tried when no mod is set or the
    // mod lacks the file.
    if (ModFolder[0] != '\0') {
        char modPath[600];
        std::snprintf(modPath, sizeof modPath, "%s\\%s", ModFolder, path);
        f = plat::OpenFile(modPath, "r");
    }
    if (!f)
        f = plat::OpenFile(path, "r");
    if (!f)
        return 0;
    int32_t lines = 0;
    for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f))
        if (c == '\n')
            ++lines;
    std::fclose(f);
    return lines;
}

void StoreKey(CTutorialStep& step, const char* key)
{
    step.m_keys.AddTail(std::string(key) + "_NAME");
    step.m_keys.AddTail(std::string(key) + "_DESC");
}

// Turns a coordinate counted from the far edge into a screen position: with size 1024, -1 gives
// 1024, -100 gives 924 and 300 stays 300.
int32_t RectValue(int32_t v, int32_t size)
{
    if (v == -1)
        return size;
    return v < 0 ? v + size : v;
}
}  // namespace

int32_t TutorialStepKind(const char* keyword)
{
    if (!keyword || !*keyword)
        return -1;
    // The null test passes over the slot without a keyword, which strcasecmp could not take.
    for (int32_t k = 0; k < kKindCount; ++k)
        if (kStepKeywords[k] && strcasecmp(kStepKeywords[k], keyword) == 0)
            return k;
    return -1;
}

// Starts after the four leading columns (keyword, flag, number, extra); the 19 handled here
// complete the 23 of kColumns.
void CTutorialCountry::ReadParameters(CExcelFile& file, CTutorialStep& step)
{
    char field[kTutorialField];
    switch (ReadingOf(step.m_kind)) {
    case Reading::None:
        SkipRestOfLine(file);
        return;
    case Reading::NoneColumns:
        file.SkipFields(kParameterColumns);
        return;
    case Reading::Numbers:
        for (int32_t i = 0; i < kParameterColumns; ++i) {
            int32_t v = 0;
            file.ReadInt(&v);
            // Zero stands for an empty column, so a step cannot carry 0 as a value; negative
            // numbers are kept in their unsigned form.
            if (v != 0)
                step.m_values.AddTail(static_cast<uint32_t>(v));
        }
        return;
    case Reading::Buttons:
        for (int32_t i = 0; i < kParameterColumns; ++i) {
            field[0] = 0;
            file.ReadString(field, sizeof field);
            const int32_t id = ButtonIdByName(field);
            if (id >= 0)
                step.m_values.AddTail(static_cast<uint32_t>(id));
        }
        return;
    case Reading::Tags:
        for (int32_t i = 0; i < kParameterColumns; ++i) {
            field[0] = 0;
            file.ReadString(field, sizeof field);
            // Empty fields and tags that give id 0 are left out, so the list may be shorter than
            // the columns filled in.
            const uint32_t id = field[0] ? GetCountryIdByTag(field) : 0;
            if (id != 0)
                step.m_values.AddTail(id);
        }
        return;
    case Reading::Points: {
        int32_t read = 0;
        // Nine pairs use 18 of the 19 columns. The first pair with a zero in it ends the list, and
        // its two columns count as read: a zero in the third pair gives read = 6 and leaves 13 to
        // skip.
        for (int32_t pair = 0; pair < 9; ++pair) {
            int32_t px = 0, py = 0;
            file.ReadInt(&px);
            file.ReadInt(&py);
            read += 2;
            if (px == 0 || py == 0)
                break;
            step.m_values.AddTail(static_cast<uint32_t>(px));
            step.m_values.AddTail(static_cast<uint32_t>(py));
        }
        file.SkipFields(kParameterColumns - read);
        return;
    }
    case Reading::KeyAndPosition:
        field[0] = 0;
        file.ReadString(field, sizeof field);
        StoreKey(step, field);
        // For this kind only the first two entries of m_rect are filled, as a position; they are
        // stored as read, without the conversion from the far edge.
        file.ReadInt(&step.m_rect[0]);
        file.ReadInt(&step.m_rect[1]);
        SkipRestOfLine(file);
        return;
    case Reading::ProvinceAndKey:
        file.ReadInt(&step.m_number);
        field[0] = 0;
        file.ReadString(field, sizeof field);
        StoreKey(step, field);
        SkipRestOfLine(file);
        return;
    case Reading::Key:
        field[0] = 0;
        file.ReadString(field, sizeof field);
        StoreKey(step, field);
        SkipRestOfLine(file);
        return;
    case Reading::Rectangle:
        for (int32_t i = 0; i < 4; ++i) {
            int32_t v = 0;
            file.ReadInt(&v);
            // Even entries are x and measured against the width, odd ones are y and measured
            // against the height. The screen size at reading time is baked into the step.
            step.m_rect[i] = RectValue(v, i % 2 == 0 ? GetScreenWidth() : GetScreenHeight());
        }
        SkipRestOfLine(file);
        return;
    }
}

// Appends to m_pendingSteps without clearing it, and the steps are heap objects that the list
// refers to by pointer. If the file cannot be opened the list stays as it was, though tutorialFile
// already holds the new name.
void CTutorialCountry::ReadSteps(const char* fileName)
{
    tutorialFile = fileName && *fileName ? fileName : "db\\tutorial.csv";
    CExcelFile file(tutorialFile.c_str());
    if (!file.IsOpen()) {
        LogDebug("excel file not found\n");
        return;
    }
    const int32_t lines = CountEndedLines(tutorialFile.c_str());
    // The first row is a heading. It is included in lines, which is why the loop starts at 1: four
    // ended lines give three steps.
    file.SkipLines(1);
    for (int32_t line = 1; line < lines; ++line) {
        auto* step = new CTutorialStep();
        char keyword[kTutorialField] = {};
        file.ReadString(keyword, sizeof keyword);
        step->m_kind = TutorialStepKind(keyword);
        int32_t flag = 0;
        file.ReadInt(&flag);
        step->m_flag = flag != 0 ? 1 : 0;
        file.ReadInt(&step->m_number);
        file.ReadInt(&step->m_extra);
        ReadParameters(file, *step);
        // For DarkScreen the extra column is a height on the screen and may count from the bottom:
        // at height 768, -1 becomes 768 and -200 becomes 568.
        if (step->m_kind == 47) {
            if (step->m_extra == -1)
                step->m_extra = GetScreenHeight();
            else if (step->m_extra < 0)
                step->m_extra += GetScreenHeight();
        }
        // A row with an unknown keyword is queued too, with kind -1, so the step numbers
        // SkipToStep counts by stay in line with the rows.
        m_pendingSteps.AddTail(step);
    }
}

// Expects the steps to have been read already. With n = 4 the first three are unlinked and deleted
// and m_stepCounter ends at 3; a shorter list stops the loop early, and n below 2 just resets the
// counter.
void CTutorialCountry::SkipToStep(int32_t n)
{
    m_stepCounter = 0;
    if (n < 2)
        return;
    for (int32_t i = 0; i < n - 1 && m_pendingSteps.head; ++i) {
        CTutorialStep* first = m_pendingSteps.head->value;
        m_pendingSteps.Remove(first);
        delete first;
        ++m_stepCounter;
    }
}
