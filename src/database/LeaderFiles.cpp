// The leader files: ';'-tables under db\leaders, found through a list file or by a folder search,
// read into the game data's leader pool; and the hand-out of ministers and leaders to the countries.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/ExcelFile.h"
#include "core/Log.h"
#include "core/ModFolder.h"
#include "core/ObjectRegistry.h"
#include "core/ScriptToken.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "database/GlobalData.h"
#include "database/ListedFiles.h"
#include "database/MiscConstants.h"
#include "database/Minister.h"
#include "engine/GameTimer.h"
#include "platform/Files.h"
#include "scenario/GameSession.h"
#include "units/Leader.h"

namespace {

constexpr size_t kLeaderField = 256;

bool LeaderGameRunning() { return GameSession && GameSession->gameStarted; }

// Takes the last columns of a row into the leader through the caller's buffer, so text still held
// in `field` is lost. Odd start and end years are reported but kept. The retirement year must
// reach both of them or `ry` stays as it was: with start 1930 and end 1950, a retirement of 1945
// passes the first check, fails the second and is dropped.
void ReadLeaderYearsChecked(CLeader* leader, CExcelFile& file, const char* path, int32_t id, bool retirement,
                            char* field)
{
    auto next = [&]() -> int32_t {
        // Emptied first, so that a row that has already ended converts an empty text and not the
        // column before it.
        field[0] = '\0';
        if (!file.FieldEndedLine())
            file.ReadString(field, kLeaderField);
        return file.FieldToInt(field);
    };
    leader->startyear = next();
    leader->endyear = next();
    if (ValidationSwitch && leader->endyear <= leader->startyear) {
        LogDebug("\tERROR : End year for leader ID%d is lesser or equal to his start year! (%s)\n", id, path);
        ++ExternalErrorCount;
    }
    if (!retirement)
        return;
    const int32_t retire = next();
    bool bad = false;
    const struct {
        int32_t year;
        const char* kind;
    } checks[2] = {{leader->startyear, "Start"}, {leader->endyear, "End"}};
    for (const auto& check : checks) {
        if (retire >= check.year)
            continue;
        bad = true;
        if (ErrorDialogSwitch)
            CriticalError("Leader file error (%s): Retirement Year (%d) < %s Year (%d) for leader %s (ID = %d).", path,
                          retire, check.kind, check.year, leader->name.c_str(), id);
        if (ValidationSwitch) {
            LogDebug("\tERROR : Retirement Year (%d) < %s Year (%d) for leader %s (ID = %d) in (%s).\n", retire,
                     check.kind, check.year, leader->name.c_str(), id, path);
            ++ExternalErrorCount;
        }
    }
    if (!bad)
        leader->ry = retire;
}

// Lifts experience to at least the threshold of the leader's skill, so the skill must be set
// before the call. If the threshold is 100, 40 becomes 100 and 150 stays; a value below a negative
// threshold becomes 0.
void RaiseToThreshold(CLeader* leader)
{
    const float threshold = LeaderSkillThreshold(leader->skill);
    if (leader->experience < threshold)
        leader->experience = threshold < 0.0f ? 0.0f : threshold;
}

void LoadLeaderFiles(int32_t filter, bool logged)
{
    ++LeaderInputsWorld;
    ForEachListedFile("leaders", logged, {"Leaders", "\n\nLoading Leaders\n{\n", "}\n", "Leader"},
                      [filter](const std::string& path) { ReadLeaderFile(path.c_str(), filter); });
}

}  // namespace

void LoadLeaders() { LoadLeaderFiles(-1, true); }

// Only a filter above 0 selects a country, so id 0 takes rows of every country, as LoadLeaders
// does, though without the list headings in the log.
void LoadCountryLeaders(uint32_t countryId) { LoadLeaderFiles(static_cast<int32_t>(countryId), false); }

// Each row either becomes a new leader in the pool or is applied to the leader who already has its
// id. `fresh` holds the name until that is known: with a new id it goes into the pool itself, with
// a known one it is deleted at the end of the row.
void ReadLeaderFile(const char* path, int32_t filter)
{
    CExcelFile file(path);
    const int32_t rows = file.CountLines() - 1;
    if (ValidationSwitch) {
        std::string shown = path;
        if (ModFolder[0]) {
            const std::string modPath = std::string(ModFolder) + "\\" + path;
            if (plat::GetFileInfo(modPath.c_str()).regular)
                shown = modPath;
        }
        LogDebug("%s\n", shown.c_str());
    }
    // Said with or without validation: the country's leaders are missing from the game.
    if (rows <= 0) {
        LogDebug("\tWARNING : No leaders found in [%s]!\n", path);
        return;
    }
    file.SkipLines(1);
    const bool retirement = GameConstants.mod.on[35] != 0;
    char field[kLeaderField];
    bool cutShort = false;  // the row ended before its last column
    auto next = [&]() -> const char* {
        field[0] = '\0';
        if (!file.FieldEndedLine())
            file.ReadString(field, kLeaderField);
        else
            cutShort = true;
        return field;
    };
    for (int32_t row = 0; row < rows; ++row) {
        const int32_t line = row + 2;
        cutShort = false;
        field[0] = '\0';
        if (!file.ReadString(field, kLeaderField))
            break;
        auto* fresh = new CLeader();
        fresh->name = field;
        const int32_t id = file.FieldToInt(next());
        char tag[kLeaderField];
        std::snprintf(tag, sizeof tag, "%s", next());
        uint32_t country = GetCountryIdByTag(tag);
        // An id above 343 is treated like an unknown tag: reported, then read on as country 0.
        // Under a country filter that 0 never matches, so such a row ends the file.
        if (country > 343)
            country = 0;
        if (country == 0) {
            if (ErrorDialogSwitch)
                CriticalError("Error in leader file (%s) : Invalid country TAG (%s) for leader ID%d.", path, tag, id);
            LogDebug("\tERROR : Invalid country TAG (%s) for leader ID%d in leader file (%s), line %d!\n", tag, id,
                     path, line);
            ++ExternalErrorCount;
        }
        // The first row of another country ends the whole file, not just the row, so a filtered
        // read needs the country's rows to come first. Rows already taken stay in the pool;
        // `fresh` has no other owner yet and is freed here.
        if (filter > 0 && country != static_cast<uint32_t>(filter)) {
            delete fresh;
            return;
        }
        const CObjectId leaderId(kKindLeader, static_cast<uint32_t>(id));
        CLeader* existing = FindLeaderById(leaderId);
        if (!existing) {
            CLeader* leader = fresh;
            leader->SetId(leaderId);
            leader->countryId = static_cast<int32_t>(country);
            leader->tagCountryId = static_cast<int32_t>(country);
            for (int32_t r = 3; r >= 0; --r)
                leader->rank_year[r] = file.FieldToInt(next());
            // Years may not fall from one column to the next: 1930, 1935, 1940, 1945 passes, while
            // 1936 for rank 3 with 1935 for rank 2 is logged. The leader is kept either way.
            if (ValidationSwitch)
                for (int32_t k = 3; k >= 1; --k)
                    if (leader->rank_year[k] > leader->rank_year[k - 1]) {
                        LogDebug("\tERROR : Rank %d year [%d] is bigger then Rank %d year [%d] for leader ID%d! (%s)\n",
                                 k, leader->rank_year[k], k - 1, leader->rank_year[k - 1], id, path);
                        ++ExternalErrorCount;
                    }
            leader->UpdateRankByYear();
            next();  // column 8 is not used
            leader->max_skill = file.FieldToInt(next());
            leader->traits = static_cast<uint32_t>(file.FieldToInt(next()));
            leader->SetSkill(file.FieldToInt(next()));
            const float experience = static_cast<float>(file.FieldToInt(next()));
            leader->experience = experience < 0.0f ? 0.0f : experience;
            leader->loyalty = file.FieldToInt(next());
            // 0 land, 1 naval, 2 air: the unit kinds the leader may command.
            leader->SetCategory(file.FieldToInt(next()));
            const char* picture = next();
            if (picture[0])
                leader->SetPicture(picture);
            if (cutShort) {
                LogDebug("\tERROR : Leader ID%d in leader file (%s), line %d, is cut short; its missing fields are 0!\n",
                         id, path, line);
                ++ExternalErrorCount;
            }
            ReadLeaderYearsChecked(leader, file, path, id, retirement, field);
            // Further columns are thrown away; otherwise the next pass would take one of them for
            // a name.
            if (!file.FieldEndedLine())
                file.SkipLines(1);
            RaiseToThreshold(leader);
            GlobalData.leaders.AddTail(leader);
            continue;
        }
        // A leader with a unit is left as he is. A dormant one is woken and given the row's
        // country, nothing more. The others are overwritten from the row, except that skill and
        // experience stay and traits are filled only where they were 0.
        if (!existing->unit) {
            existing->countryId = static_cast<int32_t>(country);
            existing->tagCountryId = static_cast<int32_t>(country);
            if (existing->dormant) {
                existing->dormant = 0;
            } else {
                existing->name = fresh->name;
                for (int32_t r = 3; r >= 0; --r)
                    existing->rank_year[r] = file.FieldToInt(next());
                next();
                existing->max_skill = file.FieldToInt(next());
                const uint32_t traits = static_cast<uint32_t>(file.FieldToInt(next()));
                if (existing->traits == 0)
                    existing->traits = traits;
                // Skill and experience are read only to step over their columns; without these two
                // calls loyalty would get the skill.
                next();
                next();
                existing->loyalty = file.FieldToInt(next());
                existing->SetCategory(file.FieldToInt(next()));
                const char* picture = next();
                if (picture[0])
                    existing->SetPicture(picture);
                ReadLeaderYearsChecked(existing, file, path, id, retirement, field);
                RaiseToThreshold(existing);
            }
            // A known leader may be missing from the pool, since DistributeLeadersOfCountry takes
            // leaders out; the check keeps one who is still there from being listed twice.
            if (!GlobalData.leaders.Contains(existing))
                GlobalData.leaders.AddTail(existing);
        }
        if (ValidationSwitch && !LeaderGameRunning()) {
            LogDebug("\tERROR : Already loaded leader ID%d! (%s)\n", id, path);
            ++ExternalErrorCount;
        }
        delete fresh;
        if (!file.FieldEndedLine())
            file.SkipLines(1);
    }
}

// --- Hand-out ---

namespace {
// Both ends are strict: for a game from 1936 to 1948, an end year of 1936 or a start year of 1948
// is out, while an end year of 1937 or a start year of 1947 is in.
bool LeaderFitsGame(const CLeader* leader, int32_t year, int32_t endYear)
{
    return leader->endyear > year && leader->startyear < endYear;
}

bool OnDormantList(CLinkedList<CObjectId>* list, const CObjectId& id) { return list && list->Contains(id); }
}  // namespace

// Adds the country's ministers to `out` while they stay in the global list, so both lists point to
// the same objects. `out` is not searched for entries already there, so a second call with the
// same list adds them again.
void CGlobalData::DistributeMinisters(uint32_t countryId, CLinkedList<CMinister*>& out)
{
    const bool endYears = MinisterEndYearSwitch();
    const int32_t year = Today().year;
    for (auto* node = ministers.head; node;) {
        auto* next = node->next;
        CMinister* minister = node->value;
        node = next;
        if (!minister || minister->country != countryId)
            continue;
        // With end years on, ministers outside the game's span are destroyed, so no pointer to
        // them may be held elsewhere; leaders in the same case are only marked `excluded`.
        if (endYears && (minister->end_year <= year || minister->start_year >= endDate.year)) {
            ministers.Remove(minister);
            delete minister;
            continue;
        }
        out.AddTail(minister);
        if (OnDormantList(dormantMinisters, minister->GetId()))
            minister->dormant = 1;
    }
}

// Puts the pool's unassigned leaders on their countries' lists and leaves them in the pool too, so
// the loop can step with node->next. The span is tested first, so leaders who already have a
// country can be marked `excluded` as well.
void CGlobalData::DistributeLeaders()
{
    ++LeaderInputsWorld;
    const int32_t year = Today().year;
    for (auto* node = leaders.head; node; node = node->next) {
        CLeader* leader = node->value;
        if (!leader)
            continue;
        if (!LeaderFitsGame(leader, year, endDate.year)) {
            leader->excluded = 1;
            continue;
        }
        CCountry* country = leader->countryId >= 0 ? GetCountry(static_cast<uint32_t>(leader->countryId)) : nullptr;
        if (leader->GetCountry() || leader->IsPlaceholder() || !country || country->leaders.Contains(leader))
            continue;
        leader->SetCountry(country);
        country->leaders.AddTail(leader);
        if (OnDormantList(dormantLeaders, leader->GetId()))
            leader->dormant = 1;
    }
}

// Unlike DistributeLeaders, this takes each leader it places out of the pool. The country is
// tested before the span, so only this country's leaders get marked `excluded`, and those stay in
// the pool.
void CGlobalData::DistributeLeadersOfCountry(uint32_t countryId)
{
    ++LeaderInputsWorld;
    CCountry* country = GetCountry(countryId);
    if (!country)
        return;
    const int32_t year = Today().year;
    for (auto* node = leaders.head; node;) {
        // Fetched first because Remove below takes the current node out of the list.
        auto* next = node->next;
        CLeader* leader = node->value;
        node = next;
        if (!leader || (leader->GetCountry() && leader->GetCountry() != country) ||
            leader->countryId != static_cast<int32_t>(countryId) || leader->IsPlaceholder() ||
            country->leaders.Contains(leader))
            continue;
        if (!LeaderFitsGame(leader, year, endDate.year)) {
            leader->excluded = 1;
            continue;
        }
        leader->SetCountry(country);
        country->leaders.AddTail(leader);
        leaders.Remove(leader);
        if (OnDormantList(dormantLeaders, leader->GetId()))
            leader->dormant = 1;
    }
}
