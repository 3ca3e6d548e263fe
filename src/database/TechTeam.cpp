/*
 * Reads tech teams from csv files and script blocks, hands them to their countries and works
 * research projects forward day by day. The team files fill one global list, and a separate pass
 * then adds the teams to the lists of their countries, so loading has to come first. A project and
 * its team point at each other: the project takes its speed from the team's skill and research
 * types, and the team's salary depends on the project's category. Both can write themselves as
 * script nodes and be read back from such blocks.
 */
#include "database/TechTeam.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/ExcelFile.h"
#include "core/GameDate.h"
#include "core/Log.h"
#include "core/ModFolder.h"
#include "core/ObjectRegistry.h"
#include "core/Rounding.h"
#include "core/ScriptKeywords.h"
#include "core/ScriptNode.h"
#include "core/StatementReader.h"
#include "core/TextUtilities.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/diplomacy/DiplomaticCosts.h"
#include "database/Difficulty.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/GameTimer.h"
#include "map/ScriptBlocks.h"
#include "platform/Files.h"

namespace {

// Keyword ids, compared with the token kinds of the reader and written back as keys, so they must
// agree with the keyword table.
constexpr int32_t kTeamKeySkill = 133;
constexpr int32_t kTeamKeyName = 233;
constexpr int32_t kTeamKeyResearchTypes = 322;
constexpr int32_t kTeamKeyPicture = 409;
constexpr int32_t kTeamKeyOrigin = 424;
constexpr int32_t kTeamKeyStatus = 433;
constexpr int32_t kTeamKeyStartYear = 545;
constexpr int32_t kTeamKeyEndYear = 546;
constexpr int32_t kTeamKeyProject = 554;
constexpr int32_t kTeamKeyProgress = 662;
constexpr int32_t kTeamKeyTechTeam = 702;
constexpr int32_t kTeamKeyOngoing = 832;
constexpr int32_t kTeamKeyHalted = 123;
constexpr int32_t kTeamKeyDormant = 992;
constexpr int32_t kTeamKeyActive = 1068;

// Field positions of a team line count from 1: the id, five fields from name to end year, then
// research types from 7 to 38, of which the first six that are not empty are used.
constexpr int32_t kTeamFieldCount = 38;
constexpr int32_t kTeamTypesTaken = 6;
constexpr int32_t kPolicyTeamSalary = 11;
constexpr int32_t kPolicyResearchTime = 12;

/** A name or picture value: a quoted text or a bare word that is no keyword or number. */
bool IsTextValue(const ScriptToken& token) { return token.kind == kTokenText; }

float ResearchConstant(int32_t position) { return GameConstants.research.value[position]; }

/** The maximum team skill is read in place from the misc.txt block. */
float MaximumTeamSkill() { return GlobalData.misc.research[14]; }

/** Whole days of a date-shaped span on the 30-day calendar. */
int32_t SpanDays(const CGameDate& span) { return span.day + 30 * span.month + 360 * span.year; }

/** Whole days from the start of a year up to now; 0 while that moment is still ahead. */
int32_t DaysSinceYearStart(int32_t year, const CGameDate& now)
{
    const CGameDate start(0, 0, 0, static_cast<int16_t>(year));
    if (start.IsAfter(now))
        return 0;
    CGameDate span;
    now.Difference(span, start);
    // A span of 1 year, 2 months and 5 days counts as 360 + 60 + 5 = 425 days.
    return SpanDays(span);
}

bool CountryTeamListed(const CCountry* country, const CTechTeam* team)
{
    return country->tech_teams.Contains(const_cast<CTechTeam*>(team));
}

// Adds the team to the list of the country it names. A team already listed there is left alone, so
// the assigning passes can run again without making duplicates. A team whose id is in the global
// list of dormant teams is marked when it is added; a team not found there keeps the mark it has.
void GiveTeamToCountry(CTechTeam* team)
{
    CCountry* owner = GetCountry(static_cast<uint32_t>(team->country));
    if (!owner || CountryTeamListed(owner, team))
        return;
    owner->tech_teams.AddTail(team);
    CLinkedList<CObjectId>* dormantTeams = GlobalData.GetDormantTeams();
    if (dormantTeams && dormantTeams->Contains(team->GetId()))
        team->dormant = 1;
}

/** Past the rest of the line unless the last field already ended it. */
void SkipRestOfLine(CExcelFile& file)
{
    if (!file.FieldEndedLine())
        file.SkipLines(1);
}

/** The list file, mod folder first; empty when there is none. */
std::string FindTeamListFile()
{
    char path[512];
    if (ModFolder[0] != '\0') {
        std::snprintf(path, sizeof path, "%s\\db\\teams.txt", ModFolder);
        // Opened only to see whether it exists; the caller opens the chosen path again to read it.
        if (FILE* f = plat::OpenFile(path, "r")) {
            std::fclose(f);
            return path;
        }
    }
    if (FILE* f = plat::OpenFile("db\\teams.txt", "r")) {
        std::fclose(f);
        return "db\\teams.txt";
    }
    return std::string();
}

// A list file, when there is one, alone decides which team files are read and in what order; the
// folder is searched only without it. The filter is a country id, and 0 or less lets the files of
// all countries through.
void DiscoverTeamFiles(int32_t filter, bool logFrame)
{
    const std::string list = FindTeamListFile();
    if (!list.empty()) {
        if (logFrame && ValidationSwitch)
            LogDebug("\n\nLoading Tech Teams (%s)\n{\n", list.c_str());
        FILE* f = plat::OpenFile(list.c_str(), "r");
        char line[512];
        while (f && std::fgets(line, sizeof line, f)) {
            // The length still includes the line end, so an empty line measures 1 or 2 and is
            // passed over along with the comment lines.
            if (std::strlen(line) < 3 || line[0] == '#')
                continue;
            size_t n = std::strlen(line);
            // The line end has to go, since the rest is used as a file name.
            while (n > 0 && (line[n - 1] == '\r' || line[n - 1] == '\n'))
                line[--n] = 0;
            char path[600];
            std::snprintf(path, sizeof path, "db\\tech\\teams\\%s", line);
            ReadTechTeamFile(path, filter);
        }
        if (f)
            std::fclose(f);
    } else {
        if (logFrame && ValidationSwitch)
            LogDebug("\n\nLoading Tech Teams\n{\n");
        // The mod's folder when one is set, else the game's.
        char pattern[512];
        if (ModFolder[0])
            std::snprintf(pattern, sizeof pattern, "%s\\db\\tech\\teams\\*.csv", ModFolder);
        else
            std::snprintf(pattern, sizeof pattern, "db\\tech\\teams\\*.csv");
        std::string folder = pattern;
        folder.resize(folder.size() - 5);  // without "*.csv"
        for (const std::string& name : plat::FindFiles(pattern))
            ReadTechTeamFile((folder + name).c_str(), filter);
    }
    if (logFrame && ValidationSwitch)
        LogDebug("}");
}

}  // namespace

// --- Tech teams ---

bool CTechTeam::IsAvailable() const
{
    if (dormant)
        return false;
    const int32_t year = Today().year;
    // The end year is exclusive: a team from 1936 to 1942 can be used up to the end of 1941.
    return startYear <= year && year < endYear;
}

// Skill times research constant 3, scaled by the owner's policy and, while a project is set, by
// the owner's factor for its category. A skill of 5, a constant of 0.2, a policy effect of 0.9 and
// a factor of 1 give 0.9. Without an owner the bare product is returned.
float CTechTeam::GetSalary() const
{
    float salary = skill * ResearchConstant(3);
    if (const CCountry* owner = GetCountry(static_cast<uint32_t>(country))) {
        salary *= PolicyEffect(owner, kPolicyTeamSalary);
        if (project && project->application) {
            const int32_t category = project->application->category;
            if (category >= 0 && category < kTechAreaCount)
                salary *= owner->research_factors[category][1];
        }
    }
    return salary;
}

// Holds the skill between 1 and the maximum from misc.txt: with a maximum of 9, 12 becomes 9 and 0
// becomes 1. The block must be filled before teams are read, because a maximum still at 0 would
// turn every positive skill into 0.
void CTechTeam::SetSkill(float value)
{
    skill = value;
    const float maximum = MaximumTeamSkill();
    if (value > maximum)
        skill = maximum;
    else if (value < 1.0f)
        skill = 1.0f;
}

// A null text, or one that does not fit together with its terminator, leaves the former picture in
// place.
void CTechTeam::SetPicture(const char* text)
{
    if (text && std::strlen(text) < static_cast<size_t>(kTechPictureSize))
        CopyString(text, picture);
}

bool CTechTeam::IsInResearchSlot() const
{
    const CCountry* owner = GetCountry(static_cast<uint32_t>(country));
    const int32_t slots = GameConstants.research.integer[7];
    if (!owner || slots < 1)
        return false;
    // The number of slots comes from a file that may give any value, so the loop is also held to
    // kResearchSlotCount.
    for (int32_t slot = 0; slot < slots && slot < kResearchSlotCount; ++slot) {
        CObjectId held;
        owner->GetResearchSlot(&held, slot);
        if (held == GetId())
            return true;
    }
    return false;
}

// Neither the country nor the dormant mark is written. On reading, the country comes from the
// reader, and the mark can come back from the global list of dormant teams when the team is
// assigned.
CScriptNode* CTechTeam::Write()
{
    CBlockNode* block = new CBlockNode;
    block->AddChild(new CPairNode(kKeyId, GetId().MakeNode()));
    block->AddChild(new CPairNode(kTeamKeyName, new CStringNode(GetName())));
    block->AddChild(new CPairNode(kTeamKeyPicture, new CStringNode(picture)));
    block->AddChild(new CPairNode(kTeamKeySkill, new CFloatNode(skill)));
    CBlockNode* types = new CBlockNode;
    for (int32_t type = 0; type < kResearchTypeCount; ++type)
        if (researchTypes[type])
            types->AddChild(new CTokenNode(ResearchTypeToKeyword(type)));
    block->AddChild(new CPairNode(kTeamKeyResearchTypes, types));
    block->AddChild(new CPairNode(kTeamKeyStartYear, new CIntNode(startYear)));
    block->AddChild(new CPairNode(kTeamKeyEndYear, new CIntNode(endYear)));
    if (origin != 0)
        if (const char* tag = GetCountryTag(static_cast<uint32_t>(origin)))
            block->AddChild(new CPairNode(kTeamKeyOrigin, new CStringNode(tag)));
    return block;
}

// Returns 0 at the closing brace and also at the end of the file. An unknown key returns -2 at
// once, and then the team gets neither a fresh id nor its country here.
int32_t CTechTeam::LoadFromScript(CStatementReader& reader)
{
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r == -1)
            break;
        if (r == 0)
            break;
        const bool block = reader.rhs.kind == kTokenOpenBrace;
        switch (reader.lhs.kind) {
        case kKeyId: {
            CObjectId read;
            // The order of the tests matters: an id is read only from a brace block, and only an
            // id that was read is examined further.
            if (!block || ReadObjectId(read, reader) != 0 || RefuseReadId(read, reader, "Tech team"))
                break;
            // A taken id would be shared by two teams: report it and keep the team unregistered.
            if (FindDynamicObject(read)) {
                if (ErrorDialogSwitch) {
                    CriticalError("ID conflict (type = %d id =%d) at %s %d.", read.kind, static_cast<int32_t>(read.id),
                                  reader.FileName(), reader.MessageLine());
                } else {
                    LogDebug("\tERROR : Tech Team ID conflict (type = %d id =%d) at %s %d.", read.kind,
                             static_cast<int32_t>(read.id), reader.FileName(), reader.MessageLine());
                    ++ExternalErrorCount;
                }
                // If the team still has no id after the loop, it is given a fresh one there.
                break;
            }
            SetId(read);
            break;
        }
        case kTeamKeyName:
            if (IsTextValue(reader.rhs))
                SetName(reader.rhs.text);
            break;
        case kTeamKeyPicture:
            if (IsTextValue(reader.rhs))
                SetPicture(reader.rhs.text);
            break;
        case kTeamKeySkill: skill = static_cast<float>(TextToReal(reader.rhs.text)); break;
        case kTeamKeyResearchTypes:
            if (!block)
                break;
            for (;;) {
                const ScriptToken& next = reader.Peek();
                // The end token is only peeked at and stays unread for the outer loop.
                if (next.kind == kTokenEnd)
                    break;
                reader.Next();
                const ScriptToken& token = reader.lexer->token;
                if (token.kind == kTokenCloseBrace)
                    break;
                if (token.kind == kTokenComma)
                    continue;
                researchTypes[TechComponentFromName(token)] = 1;
            }
            break;
        case kTeamKeyStartYear: startYear = TextToInt(reader.rhs.text); break;
        case kTeamKeyEndYear: endYear = TextToInt(reader.rhs.text); break;
        case kTeamKeyOrigin: origin = static_cast<int32_t>(GetCountryIdByTag(reader.rhs.text)); break;
        case kTeamKeyDormant:
            dormant = reader.rhs.kind == kKeyYes ? 1 : 0;
            // The id is recorded as it stands at this moment, so the id key has to come before
            // this one in the block.
            if (dormant)
                if (CLinkedList<CObjectId>* dormantTeams = GlobalData.GetDormantTeams())
                    if (!dormantTeams->Contains(GetId()))
                        dormantTeams->AddTail(GetId());
            break;
        // Accepted so that it does not count as an unknown key; its value is dropped.
        case kTeamKeyActive:
            if (block)
                SkipBlockValue(reader);
            break;
        default:
            reader.ReportError("unknown lhs in scenario file (team)");
            if (block)
                SkipBlockValue(reader);
            return -2;
        }
    }
    // The kind is replaced before SetId, so that the new id names a tech team.
    if (GetId().IsNull()) {
        CObjectId fresh = NewDynamicId();
        fresh.kind = kKindTechTeam;
        SetId(fresh);
    }
    country = static_cast<int32_t>(reader.currentCountry);
    return 0;
}

// --- Team files ---

void ReadTechTeamFile(const char* path, int32_t filter)
{
    CExcelFile file(path);
    if (!file.IsOpen())
        return;
    // One line less than the file has, because the first one only names the country.
    const int32_t teamLines = file.CountLines() - 1;
    char field[512];
    // Said with or without validation: the country's teams are missing from the game.
    if (!file.ReadString(field)) {
        LogDebug("\tWARNING : No tech teams found in [%s]!\n", path);
        return;
    }
    field[3] = '\0';  // the line starts with the TAG
    const int32_t owner = static_cast<int32_t>(GetCountryIdByTag(field));
    // A file of another country is left here, before anything is logged or created.
    if (filter > 0 && filter != owner)
        return;
    SkipRestOfLine(file);
    if (ValidationSwitch) {
        std::string shown = path;
        // This affects only the path shown in the log; the file itself is already open.
        if (ModFolder[0] != '\0') {
            const std::string modPath = std::string(ModFolder) + "\\" + path;
            if (plat::GetFileInfo(modPath.c_str()).exists)
                shown = modPath;
        }
        LogDebug("%s\n", shown.c_str());
    }
    if (teamLines <= 0)
        LogDebug("\tWARNING : No tech teams found in [%s]!\n", path);
    for (int32_t line = 0; line < teamLines; ++line) {
        if (!file.ReadString(field))
            break;
        if (field[0] == '\0') {
            SkipRestOfLine(file);
            continue;
        }
        const int32_t number = TextToInt(field);
        // A team is numbered from 1; another number would name no team or another object.
        if (number < 1) {
            LogDebug("\tERROR : Invalid tech team id (%s) in %s, line %d; the team is skipped.\n", field, path,
                     int(line) + 2);
            ++ExternalErrorCount;
            SkipRestOfLine(file);
            continue;
        }
        const CObjectId teamId(kKindTechTeam, static_cast<uint32_t>(number));
        // The first team to take an id keeps it. Reading the same files again therefore adds just
        // the teams that are not registered yet.
        if (FindDynamicObject(teamId)) {
            SkipRestOfLine(file);
            continue;
        }
        auto* team = new CTechTeam;
        team->country = owner;
        team->SetId(teamId);
        // The global list is all the team joins here; its country's own list gets it in
        // GiveTeamToCountry.
        GlobalData.techTeams.AddTail(team);
        // Fields 2 to 6; a short line ends at its own line end.
        char values[5][512] = {};
        for (int32_t f = 0; f < 5 && !file.FieldEndedLine(); ++f)
            file.ReadString(values[f]);
        team->SetName(values[0]);
        team->SetPicture(values[1]);
        const float skill = static_cast<float>(ParseDouble(values[2]));
        // This only reports and counts the error. The team is kept, with the skill as SetSkill
        // clamps it.
        if (ValidationSwitch && (values[2][0] == '\0' || skill > MaximumTeamSkill() || skill < 1.0f)) {
            LogDebug("\tERROR : Missing or invalid  skill level [%s] for '%s' [%d] in %s!\n", values[2],
                     team->GetName(), static_cast<int32_t>(teamId.id), path);
            ++ExternalErrorCount;
        }
        team->SetSkill(skill);
        team->startYear = file.FieldToInt(values[3]);
        // Years below 100 are short forms: 36 becomes 1936, while 1936 stays as it is.
        if (team->startYear < 100)
            team->startYear += 1900;
        team->endYear = file.FieldToInt(values[4]);
        if (team->endYear < 100)
            team->endYear += 1900;
        int32_t taken = 0;
        for (int32_t f = 7; f <= kTeamFieldCount && !file.FieldEndedLine(); ++f) {
            if (!file.ReadString(field))
                break;
            // An empty field does not use up one of the six places. Once they are taken, the
            // remaining fields are still read, so that the loop reaches the line end.
            if (field[0] == '\0' || taken >= kTeamTypesTaken)
                continue;
            const ScriptToken token(LookupKeywordId(field), field);
            const int32_t type = TechComponentFromName(token);
            // General equipment as the result for any other text is treated as the sign of an
            // unknown name, hence the comparison with the keyword itself.
            if (ValidationSwitch && type == kResearchGeneralEquipment && std::strcmp(field, "general_equipment") != 0) {
                LogDebug("\tERROR : Invalid research type [%s] for '%s' [%d] in %s!\n", field, team->GetName(),
                         static_cast<int32_t>(teamId.id), path);
                ++ExternalErrorCount;
            }
            team->researchTypes[type] = 1;
            // A type named twice uses two of the six places but sets a single switch.
            ++taken;
        }
        SkipRestOfLine(file);
    }
}

void LoadTechTeams() { DiscoverTeamFiles(-1, true); }

// Reads the files of one country and leaves out the frame lines in the log. An id of 0 would act
// as no filter at all.
void LoadTechTeamsForCountry(uint32_t countryId) { DiscoverTeamFiles(static_cast<int32_t>(countryId), false); }

// To be called after the team files are read, as it sees only the teams in the global list at that
// time.
void CGlobalData::AssignTechTeams()
{
    for (auto* n = techTeams.head; n; n = n->next)
        if (n->value)
            GiveTeamToCountry(n->value);
}

void CGlobalData::AssignTechTeamsOfCountry(uint32_t countryId)
{
    for (auto* n = techTeams.head; n; n = n->next)
        if (n->value && n->value->country == static_cast<int32_t>(countryId))
            GiveTeamToCountry(n->value);
}

// --- Research projects ---

CTechProject::~CTechProject()
{
    // Without this the team would keep a pointer to a deleted project, which GetSalary follows.
    // The comparison protects a team that has meanwhile moved to another project: its newer link
    // must stay.
    if (team && team->project == this)
        team->project = nullptr;
}

// A missing technology or component counts as a limit of 100, so callers have a number to compare
// with or divide by.
int32_t CTechProject::GetLimit(int32_t index) const
{
    const CTechComponent* component = application ? application->GetComponent(index) : nullptr;
    return component ? component->GetLimit() : 100;
}

int32_t CTechProject::GetProgress(int32_t index) const
{
    if (index < 0)
        index = 0;
    if (index > kTechComponentSlots - 1)
        index = kTechComponentSlots - 1;
    // The fraction is cut off, not rounded: 41.9 is reported as 41.
    return static_cast<int32_t>(progress[index]);
}

void CTechProject::SetProgress(int32_t index, int32_t value)
{
    if (!application)
        return;
    if (index < 0)
        index = 0;
    if (index > kTechComponentSlots - 1)
        index = kTechComponentSlots - 1;
    // Looked up after the index is clamped, so that the limit and the progress belong to the same
    // component. With a limit of 100, 130 is stored as 100 and -5 as 0.
    const int32_t limit = GetLimit(index);
    progress[index] = static_cast<float>(value < 0 ? 0 : (value > limit ? limit : value));
}

// Takes about a tenth from every component, in whole points: 57.8 is cut to 57, and 51.3 is then
// cut to 51.
void CTechProject::ReduceProgress()
{
    if (!application)
        return;
    // The single-precision 0.9 is slightly less than nine tenths, and truncation makes that
    // visible: 50 becomes 44 and 100 becomes 89. A double constant would give 45 and 90.
    const double tenthLess = static_cast<double>(0.9f);
    for (int32_t i = 0; i < application->componentCount && i < kTechComponentSlots; ++i) {
        int32_t value = static_cast<int32_t>(static_cast<double>(static_cast<int32_t>(progress[i])) * tenthLess);
        const int32_t limit = GetLimit(i);
        if (value < 0)
            value = 0;
        if (value > limit)
            value = limit;
        progress[i] = static_cast<float>(value);
    }
}

// The average of the components' shares, each counted in whole points. Three components with a
// limit of 100 at 100, 50 and 0 give (1 + 0.5 + 0) / 3 = 0.5.
float CTechProject::GetCompletion() const
{
    if (!application || application->componentCount <= 0)
        return 0.0f;
    float sum = 0.0f;
    const int32_t count = application->componentCount;
    for (int32_t i = 0; i < count && i < kTechComponentSlots; ++i)
        sum += static_cast<float>(static_cast<int32_t>(progress[i])) / static_cast<float>(GetLimit(i));
    return sum / static_cast<float>(count);
}

// Whole points decide: 99.9 against a limit of 100 is not complete. A technology with no
// components counts as complete here, although GetCompletion gives 0 for it.
bool CTechProject::IsComplete() const
{
    if (!application)
        return false;
    for (int32_t i = 0; i < application->componentCount && i < kTechComponentSlots; ++i)
        if (static_cast<int32_t>(progress[i]) < GetLimit(i))
            return false;
    return true;
}

// One call does one day's work: it settles the team's salary, finds the component in progress and
// adds the day's gain to it. Without a technology, a country or a team it returns before money or
// progress changes.
void CTechProject::AdvanceDay()
{
    if (!application || !country)
        return;
    const CGameDate now = Today();
    const CGameDate techStart(0, 0, 0, static_cast<int16_t>(application->year));
    int32_t daysAhead = 0;
    if (techStart.IsAfter(now)) {
        CGameDate span;
        techStart.Difference(span, now);
        daysAhead = SpanDays(span);
    }
    const bool hasBlueprint = country->blueprints.Contains(application->GetId());
    // This factor and the next are reciprocals that go into the divisor, so a larger modifier
    // means a smaller divisor and faster research.
    const float difficultyFactor =
        1.0f / (1.0f + static_cast<float>(GetDifficultyModifier(country, kDifficultyResearch)));
    const float speedFactor = 1.0f / country->research_mod;
    if (!team)
        return;
    // Rounds to the nearest whole skill, with halves going to the even number: 4.5 counts as 4 and
    // 5.5 as 6. The salary is still worked out from the unrounded skill.
    float skill = static_cast<float>(RoundHalfEven(static_cast<double>(team->skill)));
    const float cost = team->GetSalary();
    // A computer-controlled country is always funded and is charged nothing here. Any other pays
    // the full salary or, when its money falls short, nothing; work then goes on with skill 0,
    // which leaves the base of 0.6 in the gain.
    if (country->IsComputerControlled()) {
        funded = 1;
    } else if (country->GetStockpile(kResourceMoney) < cost) {
        funded = 0;
        skill = 0.0f;
    } else {
        funded = 1;
        country->money_on_tech += cost;
        country->AddMoney(-cost);
    }
    // Components are worked on in order. The first one below its limit receives the whole gain of
    // the day.
    int32_t current = -1;
    for (int32_t i = 0; i < application->componentCount && i < kTechComponentSlots; ++i)
        if (static_cast<float>(GetLimit(i)) > progress[i]) {
            current = i;
            break;
        }
    if (current < 0)
        return;
    const CTechComponent* component = application->components[current];
    const int32_t category = application->category;
    const float timeFactor =
        category >= 0 && category < kTechAreaCount ? country->research_factors[category][0] : 1.0f;
    // A difficulty of 5 with all other factors at 1 gives 5 * 0.2 + 0.4 = 1.4. The lower bound
    // below also keeps the later division away from zero and negative values.
    float divisor = (static_cast<float>(component->difficulty) * 0.2f + 0.4f) * (speedFactor * difficultyFactor) *
                    timeFactor * PolicyEffect(country, kPolicyResearchTime);
    if (divisor < 0.1f)
        divisor = 0.1f;
    else if (divisor > 20.0f)
        divisor = 20.0f;
    const int32_t type = component->researchType;
    // Skill 5 gives 1.1, and 2.2 when the team has the component's type. The reactor or test site
    // size is added after the doubling and so is not doubled itself.
    float gain = skill * 0.1f + 0.6f;
    if (team->HasResearchType(type))
        gain *= 2.0f;
    if (type == kResearchNuclearPhysics || type == kResearchNuclearEngineering)
        gain += country->GetNuclearReactorSize();
    else if (type == kResearchRocketry)
        gain += country->GetRocketTestSiteSize();
    gain = gain / divisor;
    if (daysAhead > 0) {
        // With a constant of -0.002, for example, 100 days ahead of the technology's year give a
        // factor of 0.8, and from 450 days on it stays at 0.1.
        float ahead = 1.0f + static_cast<float>(daysAhead) * ResearchConstant(1);
        if (ahead < 0.1f)
            ahead = 0.1f;
        gain *= ahead;
    } else if (ResearchConstant(2) > 0.0f && type != kResearchRocketry && type != kResearchNuclearPhysics &&
               type != kResearchNuclearEngineering) {
        // Counted from the start of the year after the technology's own, so a technology of 1938
        // gains nothing from this before 1939. With a constant of 0.001, 200 days give 1.2, unless
        // research constant 0 sets a lower cap.
        const int32_t daysPast = DaysSinceYearStart(application->year + 1, now);
        float late = 1.0f + static_cast<float>(daysPast) * ResearchConstant(2);
        if (late > ResearchConstant(0))
            late = ResearchConstant(0);
        gain *= late;
    }
    // Research constant 0 has two uses, the cap above and the blueprint factor here, so changing
    // it moves both.
    if (hasBlueprint)
        gain *= ResearchConstant(0);
    // Skill 5, a matching type, difficulty 5 and all other factors at 1 give 2.2 / 1.4 * 3, about
    // 4.7 points a day, so a component with a limit of 100 takes 22 days.
    gain *= 3.0f;
    if (gain > 0.0f)
        progress[current] += gain;
    // What exceeds the limit is lost. The stored value then equals the limit, so the next call
    // moves on to the following component.
    const float limit = static_cast<float>(GetLimit(current));
    if (progress[current] > limit)
        progress[current] = limit;
}

CScriptNode* CTechProject::Write()
{
    CBlockNode* block = new CBlockNode;
    block->AddChild(new CPairNode(kKeyId, GetId().MakeNode()));
    if (application)
        block->AddChild(new CPairNode(kTeamKeyProject, application->CRegisteredReceiver::GetId().MakeNode()));
    if (team)
        block->AddChild(new CPairNode(kTeamKeyTechTeam, team->GetId().MakeNode()));
    const int32_t count = application ? application->componentCount : 0;
    // The values carry no index; reading assigns them to the components by their order alone.
    for (int32_t i = 0; i < count && i < kTechComponentSlots; ++i)
        block->AddChild(new CPairNode(kTeamKeyProgress, new CFloatNode(progress[i])));
    block->AddChild(new CPairNode(kTeamKeyStatus, new CTokenNode(ongoing ? kTeamKeyOngoing : kTeamKeyHalted)));
    return block;
}

// The technology and the team are looked up by id while the block is read, so both must exist
// beforehand. The project's country is not set here, and AdvanceDay does nothing until it is. The
// end of the file inside the block is a failure, as is an unknown key.
int32_t CTechProject::LoadFromScript(CStatementReader& reader)
{
    int32_t progressRead = 0;
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r == -1)
            return -2;  // the file ended inside the block
        if (r == 0)
            break;
        const bool block = reader.rhs.kind == kTokenOpenBrace;
        switch (reader.lhs.kind) {
        case kKeyId: {
            CObjectId read;
            if (block && ReadObjectId(read, reader) == 0 && !RefuseReadId(read, reader, "Research project"))
                SetId(read);
            break;
        }
        case kTeamKeyProject: {
            CObjectId read;
            if (!block || ReadObjectId(read, reader) != 0)
                break;
            // Only a technology will do: an area or a component shares the kind and numbering.
            application = dynamic_cast<CTechApplication*>(FindRegisteredObject(read));
            // The error is counted, but the rest of the block is still read. Without a technology
            // the project makes no progress and never counts as complete.
            if (!application) {
                if (ErrorDialogSwitch)
                    CriticalError("Invalid Tech project ID: type = %d id = %d\n", read.kind, static_cast<int32_t>(read.id));
                LogDebug("\tERROR : Invalid Tech project ID: type = %d id = %d in %s, line %d\n", read.kind,
                         static_cast<int32_t>(read.id), reader.FileName(), reader.MessageLine());
                ++ExternalErrorCount;
            }
            break;
        }
        case kTeamKeyTechTeam: {
            CObjectId read;
            if (!block || ReadObjectId(read, reader) != 0)
                break;
            team = dynamic_cast<CTechTeam*>(FindDynamicObject(read));
            // The link back lets GetSalary apply the factor of the project's category.
            if (team)
                team->project = this;
            break;
        }
        case kTeamKeyProgress:
            // Seven slots; further values have nowhere to go.
            if (progressRead < kTechComponentSlots)
                progress[progressRead] = static_cast<float>(TextToReal(reader.rhs.text));
            ++progressRead;
            break;
        // Any value other than the ongoing keyword reads as halted.
        case kTeamKeyStatus: ongoing = reader.rhs.kind == kTeamKeyOngoing ? 1 : 0; break;
        default:
            reader.ReportError("unknown lhs in scenario file (tech project)");
            if (block)
                SkipBlockValue(reader);
            return -2;
        }
    }
    if (GetId().IsNull()) {
        CObjectId fresh = NewDynamicId();
        fresh.kind = kKindTechnology;
        SetId(fresh);
    }
    return 0;
}
