// The minister files: one ';'-table per country under db\ministers, found through a list file or
// by a folder search, read into the game data's minister pool.
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/ExcelFile.h"
#include "core/Log.h"
#include "core/ModFolder.h"
#include "core/ObjectRegistry.h"
#include "core/ScriptToken.h"
#include "country/CountryTags.h"
#include "database/DomesticPolicy.h"
#include "database/GlobalData.h"
#include "database/ListedFiles.h"
#include "database/Minister.h"
#include "database/MinisterPersonality.h"
#include "platform/Files.h"
#include "scenario/GameSession.h"

namespace {

// Size of the buffers that take one field of a row; the `next` helper below passes it to
// ReadString as the bound.
constexpr size_t kMinisterField = 256;

// Looks a post up by its full name, ignoring letter case. The result is the number 0..9 stored in
// CMinister::position, or 10 when no name matches, which LoadMinisterFile tests for and reports.
int32_t MinisterPostByName(const char* name)
{
    static const char* const names[] = {"Head of State",       "Head of Government", "Foreign Minister",
                                         "Minister of Armament", "Minister of Security",
                                         "Head of Military Intelligence", "Chief of Staff", "Chief of Army",
                                         "Chief of Navy",       "Chief of Air Force", "Chief of Air"};
    // Runs parallel to `names`, so another spelling needs an entry in both tables and a higher
    // loop bound. The last two spellings share post 9.
    static const int32_t posts[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9};
    for (int i = 0; i < 11; ++i)
        if (strcasecmp(name, names[i]) == 0)
            return posts[i];
    return 10;
}

/** The cabinet of a heading; -1 for none. */
int32_t CabinetOfHeading(const char* heading)
{
    // The two cabinets carry their year behind the name: nine characters, letter case kept.
    const bool long9 = std::strlen(heading) >= 9;
    // The length test guards memcmp against reading past the end of a short heading. `A Cabinet
    // 1936` gives kCabinetA, while `a cabinet 1936` matches neither here nor in the table below
    // and ends as -1.
    if (long9 && std::memcmp(heading, "A Cabinet", 9) == 0)
        return kCabinetA;
    if (long9 && std::memcmp(heading, "B Cabinet", 9) == 0)
        return kCabinetB;
    static const char* const names[] = {"Shadow Fascist Cabinet", "Shadow Communist Cabinet", "Shadow RS Cabinet",
                                        "Shadow CE Cabinet",      "Shadow LC Cabinet",        "Shadow Democratic Cabinet",
                                        "Replacements"};
    // Paired with `names` by index, not by enum order: the RS heading stands before the CE one,
    // and `Shadow Democratic Cabinet` is a second heading for kCabinetShadowLC.
    static const int32_t cabinets[] = {kCabinetShadowFascist, kCabinetShadowCommunist, kCabinetShadowRS,
                                       kCabinetShadowCE,      kCabinetShadowLC,        kCabinetShadowLC,
                                       kCabinetReplacement};
    for (int i = 0; i < 7; ++i)
        if (strcasecmp(heading, names[i]) == 0)
            return cabinets[i];
    return -1;
}

// Having no session counts as not started, so a minister number met twice is then reported as a
// conflict.
bool GameHasStarted() { return GameSession && GameSession->gameStarted; }

/** A year field of 0 or less that is not "0" is reported with its kind ("Start", "End", "Retirement"). */
void CheckYearField(const char* text, int32_t value, const char* kind, const char* minister, int32_t number,
                    const char* path)
{
    // The text settles what a zero means: `0` passes, while `-5`, or a word that converts to 0, is
    // reported. The value itself is left to the caller.
    if (value > 0 || std::strcmp(text, "0") == 0)
        return;
    if (ErrorDialogSwitch)
        CriticalError("Minister file error (%s): Incorrect %s Year (%s) for minister %s (ID = %d).", path, kind, text,
                      minister, number);
    // The dialog and the log have separate switches, and the error count rises only with the log.
    if (ValidationSwitch) {
        LogDebug("\tERROR : Incorrect %s Year (%s) for minister %s (ID = %d) in (%s).\n", kind, text, minister, number,
                 path);
        ++ExternalErrorCount;
    }
}

/** Reports one year below another ("Retirement", "Start" and so on); true when it is. */
bool YearBelow(int32_t low, int32_t high, const char* lowKind, const char* highKind, const char* minister,
               int32_t number, const char* path)
{
    // Equal years are in order: an end year of 1936 passes against a start year of 1936.
    if (low >= high)
        return false;
    if (ErrorDialogSwitch)
        CriticalError("Minister file error (%s): %s Year (%d) < %s Year (%d) for minister %s (ID = %d).", path, lowKind,
                      low, highKind, high, minister, number);
    if (ValidationSwitch) {
        LogDebug("\tERROR : %s Year (%d) < %s Year (%d) for minister %s (ID = %d) in (%s).\n", lowKind, low, highKind,
                 high, minister, number, path);
        ++ExternalErrorCount;
    }
    return true;
}

// Runs the shared file search and hands each path it finds to LoadMinisterFile with the same
// country filter.
void LoadMinisterFiles(int32_t country, bool logged)
{
    ForEachListedFile("ministers", logged, {"Ministers", "\n\nLoading Ministers \n{\n", "}", "Minister"},
                      [country](const std::string& path) { LoadMinisterFile(path.c_str(), country); });
}

}  // namespace

void LoadMinisters() { LoadMinisterFiles(-1, true); }

// The filter in LoadMinisterFile works for numbers above 0, so a country of 0 would let every file
// through.
void LoadMinistersOfCountry(uint32_t country) { LoadMinisterFiles(static_cast<int32_t>(country), false); }

// Expects a first line with the country tag and `Ruling Cabinet - Start`, then rows of number,
// post, name, start year, optional end and retirement years, ideology, personality, loyalty and
// picture. A row whose number is 0 or less is a cabinet heading. Ministers already in the registry
// are updated in part; new ones are filled and added to the pool.
void LoadMinisterFile(const char* path, int32_t country)
{
    CExcelFile file(path);
    // The first line holds the tag and is no minister row, so 40 counted lines give 39 rows.
    const int rows = file.CountLines() - 1;
    char field[kMinisterField];
    // Said with or without validation: the country's ministers are missing from the game.
    if (!file.ReadString(field)) {
        LogDebug("\tWARNING : No ministers found in [%s]!\n", path);
        return;
    }
    const uint32_t tagCountry = GetCountryIdByTag(field);
    if (country > 0 && tagCountry != static_cast<uint32_t>(country))
        return;
    if (ValidationSwitch) {
        std::string shown = path;
        // The log shows the mod folder's path when a regular file exists there, otherwise the
        // plain path.
        if (ModFolder[0]) {
            const std::string modPath = std::string(ModFolder) + "\\" + path;
            if (plat::GetFileInfo(modPath.c_str()).regular)
                shown = modPath;
        }
        LogDebug("%s\n", shown.c_str());
    }
    if (rows <= 0)
        LogDebug("\tWARNING : No ministers found in [%s]!\n", path);
    // FieldEndedLine is asked first, since a further read would take its text from the next line.
    // Any other first heading ends the load of this file.
    if (file.FieldEndedLine() || !file.ReadString(field) || strcasecmp(field, "Ruling Cabinet - Start") != 0)
        return;
    // SkipLines drops the unread rest of a line. Once the last field has ended the line, the same
    // call would swallow the whole next row, hence this test at each place where a row is left.
    if (!file.FieldEndedLine())
        file.SkipLines(1);
    // These two switches decide which year columns a row has. A file written for the other setting
    // would have its later fields read one column off.
    const bool endYears = MinisterEndYearSwitch();
    const bool retirement = MinisterRetirementSwitch();
    // Lives outside the loop because a heading applies to all rows after it until the next known
    // heading.
    int32_t cabinet = kCabinetRuling;
    for (int row = 0; row < rows; ++row) {
        if (!file.ReadString(field))
            break;
        const int32_t number = TextToInt(field);
        // Reads the next field of this row; an empty text once the row has ended.
        auto next = [&](char* out) {
            // Clearing first matters because `text` and `yearText` are reused: in a row that ends
            // after the loyalty, the picture would otherwise receive the loyalty text.
            out[0] = '\0';
            if (!file.FieldEndedLine())
                file.ReadString(out, kMinisterField);
        };
        if (number <= 0) {
            char heading[kMinisterField];
            next(heading);
            const int32_t found = CabinetOfHeading(heading);
            if (found >= 0) {
                cabinet = found;
            } else {
                if (ErrorDialogSwitch)
                    CriticalError("Ministerfile corrupt: %s", path);
                LogDebug("\tERROR : Corrupted minister file : %s, line %d\n", path, row + 2);
                ++ExternalErrorCount;
            }
            if (!file.FieldEndedLine())
                file.SkipLines(1);
            continue;
        }
        // Ministers come from the ruling and replacement sections; rows under the A, B and shadow
        // headings are passed over.
        if (cabinet != kCabinetRuling && cabinet != kCabinetReplacement) {
            if (!file.FieldEndedLine())
                file.SkipLines(1);
            continue;
        }
        const CObjectId id(kKindMinisterObject, static_cast<uint32_t>(number));
        // The cast gives null both for an unknown id and for an object of another class.
        CMinister* minister = dynamic_cast<CMinister*>(FindDynamicObject(id));
        bool created = false;
        if (!minister) {
            minister = new CMinister();
            minister->country = tagCountry;
            minister->SetId(id);
            // `created` guards the fields that belong to a new minister: name, ideology,
            // personality, loyalty and picture. For an existing one those columns are still read,
            // to keep the row in step, but dropped, while post, cabinet and years are taken over.
            created = true;
        } else if (!GameHasStarted()) {
            if (ValidationSwitch) {
                LogDebug("\tERROR : Already loaded minister ID%d! (%s)\n", number, path);
                ++ExternalErrorCount;
            }
            if (ErrorDialogSwitch)
                CriticalError("ID conflict for minister (ID %d) in %s!", number, path);
        }
        char post[kMinisterField];
        next(post);
        const int32_t position = MinisterPostByName(post);
        if (position == 10) {
            if (ErrorDialogSwitch)
                CriticalError("Minister file error (%s): Invalid government position (%s) for minister (ID = %d).", path,
                              post, number);
            if (ValidationSwitch) {
                LogDebug("\tERROR : Invalid government position (%s) for minister (ID = %d) in (%s).\n", post, number,
                         path);
                ++ExternalErrorCount;
            }
        }
        minister->position = static_cast<uint32_t>(position);
        // A minister listed again under the same cabinet must not get that cabinet twice.
        if (!minister->cabinets.Contains(static_cast<uint32_t>(cabinet)))
            minister->cabinets.AddTail(static_cast<uint32_t>(cabinet));
        char name[kMinisterField];
        next(name);
        if (created)
            minister->SetName(name);
        // Messages use the stored name, so for an existing minister they show that name even if
        // the row has another.
        const char* shownName = minister->GetName();
        char yearText[kMinisterField];
        next(yearText);
        int32_t start = TextToInt(yearText);
        CheckYearField(yearText, start, "Start", shownName, number, path);
        // Without an end-year column, start years may have two digits: 36 becomes 1936, while 1936
        // stays. The check above has already seen the raw number.
        if (!endYears && start < 100)
            start += 1900;
        minister->start_year = start;
        if (endYears) {
            next(yearText);
            minister->end_year = TextToInt(yearText);
            CheckYearField(yearText, minister->end_year, "End", shownName, number, path);
        }
        if (retirement) {
            next(yearText);
            const int32_t retire = TextToInt(yearText);
            CheckYearField(yearText, retire, "Retirement", shownName, number, path);
            // Both comparisons run before either result is used, so a retirement year that is too
            // low on both counts gives two reports. With start 1936 and end 1945, 1950 is stored,
            // but 1940 leaves last_year as it was.
            const bool belowStart = YearBelow(retire, minister->start_year, "Retirement", "Start", shownName, number, path);
            const int32_t end = endYears ? minister->end_year : 3000;
            const bool belowEnd = YearBelow(retire, end, "Retirement", "End", shownName, number, path);
            if (!belowStart && !belowEnd)
                minister->last_year = retire;
        }
        // This one reports only; the end year stays as read.
        YearBelow(minister->end_year, minister->start_year, "End", "Start", shownName, number, path);
        char text[kMinisterField];
        next(text);
        if (created)
            minister->SetCategory(static_cast<uint32_t>(ParseIdeologyCode(text)));
        next(text);
        if (created) {
            if (!minister->SetPersonalityByName(text)) {
                if (ErrorDialogSwitch)
                    CriticalError("Minister file error: Unknown minister personality '%s' for minister %s (ID = %d): %s\n This minister will use generic personality.",
                                  text, shownName, number, path);
                if (ValidationSwitch) {
                    LogDebug("\tERROR : Unknown minister personality '%s' for minister %s (ID = %d) in (%s). This minister will use generic personality.\n",
                             text, shownName, number, path);
                    ++ExternalErrorCount;
                }
            }
            const MinisterPersonality* p = minister->personality;
            // A mismatch is reported, but the minister keeps the personality. One meant for any
            // post skips the comparison.
            if (p && p->post != kAnyGovernmentPosition && p->post != position) {
                const char* own = GetGovernmentPositionName(position);
                const char* its = GetGovernmentPositionName(p->post);
                if (ErrorDialogSwitch)
                    CriticalError("Minister file error: Wrong government position for '%s' personality ('%s' instead of '%s') for %s (ID = %d): %s",
                                  p->GetName(), own ? own : "", its ? its : "", shownName, number, path);
                if (ValidationSwitch) {
                    LogDebug("\tERROR : Wrong government position for '%s' personality ('%s' instead of '%s') for %s (ID = %d) in (%s).\n",
                             p->GetName(), own ? own : "", its ? its : "", shownName, number, path);
                    ++ExternalErrorCount;
                }
            }
        }
        next(text);
        // SetLoyalty limits the result to 0..4, so a parsed 7 is stored as 4.
        if (created)
            minister->SetLoyalty(static_cast<int32_t>(ParseMinisterLoyalty(text)));
        next(text);
        if (created)
            minister->SetPicture(text);
        if (!file.FieldEndedLine())
            file.SkipLines(1);
        // An existing minister is not added again, which keeps the pool free of a second pointer
        // to the same object.
        if (created)
            GlobalData.ministers.AddTail(minister);
    }
}
