/*
 * Drives the technology code end to end: loading area files, research states, transfers between
 * countries, effects text, team salary, daily progress and the saved form of a project. The
 * fixture resets the shared globals (object registries, area table, country table, constants,
 * stopped clock), then a test typically writes a small script into a temporary directory and has
 * it loaded. Technologies are fetched by number from the registry, so loading comes before the
 * first lookup. Countries, teams and projects are built by hand and linked to the loaded
 * technologies, and results are read from the objects or from the log savedebug.txt.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/ObjectRegistry.h"
#include "core/StatementReader.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/LocalPlayer.h"
#include "database/DomesticPolicy.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "database/TechTeam.h"
#include "database/Technology.h"
#include "database/UnitDatabase.h"
#include "engine/GameTimer.h"
#include "events/EventCommand.h"
#include "units/DivisionModel.h"
#include "support/ScriptBlock.h"
#include "support/TempDir.h"

namespace {

// T1 needs nothing, T2 needs T1, T3 needs T1 or T2, and T4 needs T3, so one file covers a free
// technology, a plain chain and a choice. T3 lists eight components, one more than fits, and T4
// lists none. Many expectations below depend on these links, so a change here reaches most tests.
constexpr const char* kInfantryFile =
    "technology = {\n"
    "  id = 1000 name = AREA_INF\n"
    "  label = { tag = L1 position = { x = 1 y = 2 } }\n"
    "  application = { id = 1010 name = T1 year = 1936 component = { id = 1011 type = artillery } }\n"
    "  application = { id = 1020 name = T2 year = 1938 required = { 1010 }\n"
    "    component = { id = 1021 type = rt_user_12 difficulty = 5 }\n"
    "    component = { id = 1022 type = \"artillery\" double_time = yes } }\n"
    "  category = land_doctrines\n"
    "  application = { id = 1030 name = T3 year = 1941 OR_required = { 1010 1020 }\n"
    "    component = { id = 1031 } component = { id = 1032 } component = { id = 1033 } component = { id = 1034 }\n"
    "    component = { id = 1035 } component = { id = 1036 } component = { id = 1037 } component = { id = 1038 } }\n"
    "  application = { id = 1040 name = T4 year = 1936 required = { 1030 } }\n"
    "}\n";

// Holds the countries of a test and returns the global state to a known point around it, since the
// tables are shared by the whole program and would otherwise carry objects from one test into the
// next.
class TechnologyTest : public qvtest::TempDirTest {
protected:
    // The temporary directory comes first because tests write and load by relative paths. The
    // registries are reset before a file is loaded, so ids of an earlier test cannot be found
    // again.
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        qvtest::StartValidatedLogs();
        qvtest::StartStoppedClock();
        ResetObjectRegistries(kNullId, 0);
        GlobalData.CreateDormantLists();
        // An area keeps its category from game to game: start each test from none.
        for (CTechArea& area : TechAreaTable)
            area.category = 0;
        GameConstants = CGameConstants();
        GameConstants.research.value[0] = 2.0f;
        // The salary for one point of skill: with 1.0 a team of skill 5 costs 5.0 a day, until a
        // test sets another rate.
        GameConstants.research.value[3] = 1.0f;
        GlobalData.misc.research[14] = 10.0f;
    }
    void TearDown() override
    {
        // The table holds bare pointers into the countries vector, so the slots are emptied before
        // the vector destroys the objects. Clearing the whole table saves the tests from tracking
        // which ids they used.
        for (CCountry*& c : CountryTable)
            c = nullptr;
        countries.clear();
        GlobalData.ClearPools();
        GlobalData.DestroyDormantLists();
        ClearTechnologies();
        FreeObjectRegistries();
        GameConstants = CGameConstants();
        GlobalData.misc.research[14] = 0.0f;
        qvtest::EndStoppedClock();
        qvtest::EndValidatedLogs();
        qvtest::TempDirTest::TearDown();
    }
    // The vector owns the country and the table only points to it. Calling this again with the
    // same id puts the new object in the slot while the older one lives on until TearDown;
    // ResearchDay relies on that when it adds country 3 once per case. The policy effects are set
    // to 1.0 so that they leave products unchanged.
    CCountry* AddCountry(uint32_t id)
    {
        countries.push_back(std::make_unique<CCountry>(id));
        CCountry* country = countries.back().get();
        CountryTable[id] = country;
        country->policy->effects[11] = 1.0f;
        country->policy->effects[12] = 1.0f;
        return country;
    }
    // Gives null both for an unknown number and for a number that belongs to another kind of
    // object, as 1011 does, being a component. The tests use the result without a check, so the
    // file must be loaded first.
    CTechApplication* Tech(int32_t id)
    {
        return dynamic_cast<CTechApplication*>(FindRegisteredObject(CObjectId(kKindTechnology, uint32_t(id))));
    }
    void LoadInfantry()
    {
        qvtest::WriteFile("db/tech/infantry_tech.txt", kInfantryFile);
        LoadTechnologyFiles();
    }

    // Pointers to the countries stay good when the vector grows, because the vector moves the
    // unique_ptrs and not the countries themselves.
    std::vector<std::unique_ptr<CCountry>> countries;
};

TEST_F(TechnologyTest, AreaFileAndQueries)
{
    LoadInfantry();
    const CTechArea& area = TechAreaTable[0];
    ASSERT_EQ(area.applications.GetCount(), 4);
    EXPECT_EQ(area.labels.GetCount(), 1);
    // `category` after two technologies changes only the later ones.
    EXPECT_EQ(Tech(1010)->category, 0);
    EXPECT_EQ(Tech(1020)->category, 0);
    EXPECT_EQ(Tech(1030)->category, kTechLandDoctrines);
    // Seven slots: the eighth component is read past and dropped.
    CTechApplication* seven = Tech(1030);
    EXPECT_EQ(seven->componentCount, 7);
    // An index outside the components is pulled to the nearest one: 7 gives the last, -1 the
    // first. Without components there is nothing to pull to, and the result is null.
    EXPECT_EQ(seven->GetComponent(7), seven->components[6]);
    EXPECT_EQ(seven->GetComponent(-1), seven->components[0]);
    EXPECT_EQ(Tech(1040)->GetComponent(0), nullptr);
    EXPECT_EQ(Tech(1020)->components[0]->researchType, 60);
    // A quoted type is no keyword.
    EXPECT_EQ(Tech(1020)->components[1]->researchType, kResearchGeneralEquipment);
    // A double_time component runs to 200 points instead of 100; ProgressLimitsAndReduction counts
    // on the same limit.
    EXPECT_EQ(Tech(1020)->components[1]->GetLimit(), 200);
    EXPECT_EQ(Tech(1020)->components[0]->application, CObjectId(kKindTechnology, 1020));
    EXPECT_EQ(GetResearchTypeName(109), nullptr);
    EXPECT_EQ(GetResearchTypeName(-1), nullptr);
    EXPECT_STREQ(ResearchTypeKeywordText(200), "general_equipment");
    // A loaded game after a cleared one holds the file once.
    ClearTechnologies();
    FreeObjectRegistries();
    ResetObjectRegistries(kNullId, 0);
    LoadInfantry();
    // The reference taken before the clearing still serves, because the area is an entry of a
    // fixed table that is emptied and filled again rather than replaced.
    EXPECT_EQ(area.applications.GetCount(), 4);
    EXPECT_EQ(area.labels.GetCount(), 1);
}

TEST_F(TechnologyTest, ResearchStatesAndAbandoning)
{
    LoadInfantry();
    CCountry* country = AddCountry(3);
    CTechApplication* t1 = Tech(1010);
    CTechApplication* t2 = Tech(1020);
    CTechApplication* t3 = Tech(1030);
    CTechApplication* t4 = Tech(1040);
    EXPECT_EQ(t1->GetResearchState(country), kResearchable);
    // T2 waits for T1, and T3 for either T1 or T2, so with nothing known T1 alone of these three
    // can be started.
    EXPECT_EQ(t2->GetResearchState(country), kResearchRequirementMissing);
    EXPECT_EQ(t3->GetResearchState(country), kResearchRequirementMissing);
    country->known_technologies.AddTail(t1->CRegisteredReceiver::GetId());
    EXPECT_EQ(t3->GetResearchState(country), kResearchable);  // one of OR_required is enough
    auto* project = new CTechProject(country);
    project->application = t1;
    country->research_projects.AddTail(project);
    // T1 is now both known and the subject of a project, and known wins. Further down T2 is both
    // running and deactivated, and deactivated wins.
    EXPECT_EQ(t1->GetResearchState(country), kResearchKnown);
    project->application = t2;
    EXPECT_EQ(t2->GetResearchState(country), kResearchRunning);
    country->deactivated_technologies.AddTail(t2->CRegisteredReceiver::GetId());
    EXPECT_EQ(t2->GetResearchState(country), kResearchDeactivated);
    // The caller owns the returned list, hence the unique_ptr. T1 drops out as known, T2 as
    // deactivated and T4 for want of T3, which leaves T3.
    std::unique_ptr<CLinkedList<CTechApplication*>> open(TechAreaTable[0].GetResearchableApplications(country));
    ASSERT_EQ(open->GetCount(), 1);
    EXPECT_EQ(open->head->value, t3);

    // Category 0 is no doctrine; a doctrine may go only while no doctrine of its kind is researched.
    EXPECT_FALSE(t1->CanAbandon(country));
    country->known_technologies.AddTail(t3->CRegisteredReceiver::GetId());
    EXPECT_TRUE(t3->CanAbandon(country));
    project->application = t4;
    // T4 has category 0 from SetUp's reset only if the file gave it none; it is set here so that
    // the running project surely counts as a doctrine of T3's kind and blocks the abandoning.
    t4->category = kTechLandDoctrines;
    EXPECT_FALSE(t3->CanAbandon(country));
    // Ending the research removes the first obstacle, so that the next refusal can come only from
    // T4 being known while it requires T3.
    project->application = nullptr;
    country->known_technologies.AddTail(t4->CRegisteredReceiver::GetId());
    EXPECT_FALSE(t3->CanAbandon(country));  // a known technology builds on it
}

TEST_F(TechnologyTest, TransferableTechnologies)
{
    LoadInfantry();
    CCountry* giver = AddCountry(3);
    CCountry* taker = AddCountry(4);
    auto id = [&](int32_t n) { return Tech(n)->CRegisteredReceiver::GetId(); };
    // The order is the reverse of the file's, which lets the expected strings tell the giver's
    // list order from the order of loading.
    for (int32_t n : {1040, 1030, 1020, 1010})
        giver->known_technologies.AddTail(id(n));
    // An id that finds no object must be passed over; using the null result would crash the query.
    giver->known_technologies.AddTail(CObjectId(kKindTechnology, 9999));  // no such technology
    auto names = [&](uint32_t target) {
        std::unique_ptr<CLinkedList<CTechApplication*>> list(giver->GetTransferableTechnologies(target));
        std::string out;
        for (auto* n = list->head; n; n = n->next)
            out += n->value->GetName() + std::string(" ");
        return out;
    };
    // Only what needs nothing: the giver's list order stands.
    EXPECT_EQ(names(4), "T1 ");
    taker->known_technologies.AddTail(id(1010));
    // Knowing T1 satisfies T2's requirement and one of T3's alternatives. T1 itself is dropped
    // because the taker has it, and T4 still lacks T3.
    EXPECT_EQ(names(4), "T3 T2 ");
    // A requirement the taker has deactivated counts as missing, for either kind of list.
    taker->deactivated_technologies.AddTail(id(1010));
    EXPECT_EQ(names(4), "");
    taker->deactivated_technologies.RemoveAll();
    // A blueprint is not handed over again.
    taker->blueprints.AddTail(id(1020));
    EXPECT_EQ(names(4), "T3 ");
    // The alternatives hold only technologies the taker lacks: not transferable.
    taker->known_technologies.RemoveAll();
    taker->known_technologies.AddTail(id(1040));
    // T1 is offered again since the taker no longer knows it. The blueprint for T2 is still in
    // place, yet it does not satisfy T3, which accepts T1 or T2 as known technologies.
    EXPECT_EQ(names(4), "T1 ");
    // Even for an empty country slot the query has to return an empty list and not null, because
    // the lambda reads list->head without a check.
    EXPECT_EQ(names(200), "");  // no such country
}

TEST_F(TechnologyTest, ValidationChecksYearAndPicture)
{
    // Two bytes are enough here, since the expected error count needs the picture to be found and
    // not to be a full image. A names its picture, while B names none and falls back on its
    // number, 2020.bmp.
    qvtest::WriteFile("gfx/interface/tech/pic.bmp", "BM");
    qvtest::WriteFile("db/tech/armor_tech.txt",
                      "technology = { id = 2000\n"
                      "  application = { id = 2010 name = A picture = \"pic\" year = 1936 year = 1937 }\n"
                      "  application = { id = 2020 name = B }\n"
                      "}\n");
    LoadTechnologyFiles();
    // Of two years the later one stands, although the repetition is also reported as an error.
    EXPECT_EQ(Tech(2010)->year, 1937);
    // The duplicated year, then B's missing year and its missing 2020.bmp.
    EXPECT_EQ(ExternalErrorCount, 3);
    const std::string log = qvtest::ReadFile("savedebug.txt");
    EXPECT_NE(log.find("Duplicated section [year]"), std::string::npos);
    EXPECT_NE(log.find("Missing tech picture for B (2020, 2020.bmp)"), std::string::npos);
}

TEST_F(TechnologyTest, NewModelGivesAnExistingDivisionModelTheYear)
{
    // One division type with two models; the commands name it by number.
    const int32_t savedCount = DivisionTypeCount;
    // With a single type, number 0 is the last valid one, which makes `which = 1` the first value
    // out of range.
    DivisionTypeCount = 1;
    CDivisionModel first, second;
    DivisionModels[0].AddTail(&first);
    DivisionModels[0].AddTail(&second);
    qvtest::WriteFile("db/tech/infantry_tech.txt",
                      "technology = { id = 1000\n"
                      "  application = { id = 1010 year = 1939 effects = {\n"
                      "    command = { type = new_model which = 0 value = 5 }\n"   // no sixth model
                      "    command = { type = new_model which = 1 value = 0 }\n"   // past the types
                      "    command = { type = new_model which = 0 value = 1 } } }\n"
                      "}\n");
    LoadTechnologyFiles();
    EXPECT_EQ(first.year, 1936);
    // Models are counted from zero, so value 1 means the second one. It takes the year of the
    // technology, 1939, while the first keeps 1936 because neither of the other two commands
    // reaches a model.
    EXPECT_EQ(second.year, 1939);
    EXPECT_EQ(Tech(1010)->effects.commands.GetCount(), 3);
    // Without a player to see them from, each command is an empty line.
    EXPECT_STREQ(Tech(1010)->DescribeEffects(), "\n\n\n");
    // The models are local variables, so the global list must let go of them before they are
    // destroyed. The checks above are EXPECTs, which do not return early, and this cleanup is
    // therefore reached when one fails.
    DivisionModels[0].RemoveAll();
    DivisionTypeCount = savedCount;
}

TEST_F(TechnologyTest, TheEffectsTextIsOneLinePerCommandAsThePlayerSeesIt)
{
    auto setText = [](const char* tag, const std::string& text) {
        // The text database gets a pointer, so it is given a separate heap array; the string's own
        // buffer would be gone once the caller's temporary dies.
        char* copy = new char[text.size() + 1];
        std::memcpy(copy, text.c_str(), text.size() + 1);
        TextDB.Set(tag, copy);
    };
    // The first placeholder takes the plus sign or nothing, the second the number with one
    // decimal. A value of 2 prints as +2.0, -0.5 brings its own minus, and 0.4 is expected without
    // a sign.
    setText("EE_COUNTERATTACK", "Counterattack %s%.1f");
    setText("EE_FREE_MP", "Manpower %s%.1f");
    // Game texts are CP-1252: the byte goes through as it is.
    setText("EE_ALLOW_DIG_IN", "Retranch\xE9ments");
    qvtest::WriteFile("db/tech/infantry_tech.txt",
                      "technology = { id = 1000\n"
                      "  application = { id = 1010 year = 1936 }\n"
                      "  application = { id = 1020 year = 1936 effects = {\n"
                      "    command = { type = counterattack value = 2 } } }\n"
                      "  application = { id = 1030 year = 1936 effects = {\n"
                      "    command = { type = allow_dig_in } } }\n"
                      "  application = { id = 1040 year = 1936 effects = {\n"
                      "    command = { type = free_manpower value = -0.5 }\n"
                      "    command = { type = counterattack value = 0.4 }\n"
                      "    command = { type = allow_dig_in } } }\n"
                      "}\n");
    LoadTechnologyFiles();
    CCountry* player = AddCountry(3);
    // The effects are described from the local player's view, and without one the lines come out
    // empty, so the player is set before the first description.
    SetLocalPlayer(player, nullptr);
    const struct {
        int32_t tech;
        const char* expected;
    } cases[] = {
        {1010, ""},
        {1020, "Counterattack +2.0\n"},
        {1030, "Retranch\xE9ments\n"},
        {1040, "Manpower -0.5\nCounterattack 0.4\nRetranch\xE9ments\n"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(Tech(c.tech)->DescribeEffects(), c.expected) << c.tech;

    // Forty lines of a thousand characters stop at the end of the shared buffer.
    setText("EE_ALLOW_DIG_IN", std::string(1000, 'd'));
    CTechApplication* many = Tech(1030);
    for (int i = 0; i < 39; ++i)
        many->effects.commands.AddTail(new CEventCommand(144, 0, 0.0f));
    // Copied at once, because the returned text lies in a buffer shared between calls. One command
    // from the file and 39 added here make 40 lines of 1001 characters, 40040 in all, so the text
    // is cut at 32767.
    const std::string text = many->DescribeEffects();
    EXPECT_EQ(text.size(), 32767u);
    EXPECT_EQ(text.substr(0, 1001), std::string(1000, 'd') + "\n");
    // The player is a country of the fixture and is destroyed in TearDown, so the global pointer
    // must not outlast the test.
    SetLocalPlayer(nullptr, nullptr);
}

TEST_F(TechnologyTest, SalaryAndSkill)
{
    LoadInfantry();
    CCountry* country = AddCountry(3);
    country->policy->effects[11] = 1.5f;
    // The first index is the technology's category, 0 for T1; of the pair, index 1 is the cost
    // factor and index 0 the time factor that ResearchDay sets.
    country->research_factors[0][1] = 2.0f;
    GameConstants.research.value[3] = 0.5f;
    CTechTeam team;
    team.SetSkill(0.0f);
    // Skill is held between 1 and 10: 0 becomes 1 and 12 becomes 10.
    EXPECT_FLOAT_EQ(team.skill, 1.0f);
    team.SetSkill(12.0f);
    EXPECT_FLOAT_EQ(team.skill, 10.0f);
    team.SetSkill(4.0f);
    EXPECT_FLOAT_EQ(team.GetSalary(), 2.0f);  // no country: skill x 0.5
    team.country = 3;
    EXPECT_FLOAT_EQ(team.GetSalary(), 3.0f);  // x the policy's 1.5
    CTechProject project(country);
    project.application = Tech(1010);
    // The category's cost factor joins in once the team has a project with a technology: 4 x 0.5 x
    // 1.5 x 2.0 = 6.0. The project is declared after the team and so is destroyed first, while the
    // team it points to still exists.
    team.project = &project;
    project.team = &team;
    EXPECT_FLOAT_EQ(team.GetSalary(), 6.0f);  // x the category's cost factor
}

struct DayCase {
    const char* what;
    // Despite its name, difficulty holds the number of the technology to research, such as 1010;
    // the real difficulty is in that technology's component. A year of 0 stands for 1936.
    int32_t skill, difficulty, year;
    float timeFactor, ahead;
    bool hasType, human, money;
    float expected;
};

TEST_F(TechnologyTest, ResearchDay)
{
    qvtest::WriteFile("db/tech/infantry_tech.txt",
                      "technology = { id = 1000\n"
                      "  application = { id = 1010 year = 1936 component = { id = 1011 type = artillery difficulty = 5 } }\n"
                      "  application = { id = 1020 year = 1936 component = { id = 1021 type = artillery difficulty = 100 } }\n"
                      "  application = { id = 1030 year = 1936 component = { id = 1031 type = artillery difficulty = 0 } }\n"
                      "  application = { id = 1040 year = 1941 component = { id = 1041 type = artillery difficulty = 5 } }\n"
                      "}\n");
    LoadTechnologyFiles();
    // Skill 5 gives 1.1 and skill 0 gives 0.6, so a point of skill adds 0.1. Being ahead of time
    // scales the result: from 1939 to 1941 are two years of 360 days, and 1 - 720 x 0.001 = 0.28.
    // At -0.002 a day the sum would be -0.44, and the lower bound of 0.1 applies instead.
    const DayCase cases[] = {
        {"skill 5, difficulty 5: divisor 1.4", 5, 1010, 0, 1.0f, 0.0f, false, false, false, 1.1f / 1.4f * 3.0f},
        {"with the type: 2.2 before the divisor", 5, 1010, 0, 1.0f, 0.0f, true, false, false, 2.2f / 1.4f * 3.0f},
        {"difficulty 100: divisor 20", 5, 1020, 0, 1.0f, 0.0f, false, false, false, 1.1f / 20.0f * 3.0f},
        {"difficulty 0, factor 0.1: divisor 0.1", 5, 1030, 0, 0.1f, 0.0f, false, false, false, 1.1f / 0.1f * 3.0f},
        {"720 days ahead, -0.001 a day", 5, 1040, 1939, 1.0f, -0.001f, false, false, false,
         1.1f / 1.4f * 0.28f * 3.0f},
        {"720 days ahead, -0.002 a day: bound", 5, 1040, 1939, 1.0f, -0.002f, false, false, false,
         1.1f / 1.4f * 0.1f * 3.0f},
        {"unfunded human: skill 0", 5, 1010, 0, 1.0f, 0.0f, false, true, false, 0.6f / 1.4f * 3.0f},
        {"funded human pays", 5, 1010, 0, 1.0f, 0.0f, false, true, true, 1.1f / 1.4f * 3.0f},
    };
    for (const DayCase& c : cases) {
        SCOPED_TRACE(c.what);
        CCountry* country = AddCountry(3);
        // A computer country advances at full skill without money, while a human one has to pay
        // the salary or its team works as if it had no skill.
        CountryControllerKind[3] = c.human ? kControllerLocalHuman : kControllerComputer;
        if (c.money)
            country->AddMoney(100.0f);
        for (auto& row : country->research_factors)
            row[0] = c.timeFactor;
        GameConstants.research.value[1] = c.ahead;
        GameTimer->date = CGameDate(0, 0, 0, static_cast<int16_t>(c.year ? c.year : 1936));
        auto* team = new CTechTeam;
        team->skill = static_cast<float>(c.skill);
        team->country = 3;
        if (c.hasType)
            team->researchTypes[0] = 1;
        GlobalData.techTeams.AddTail(team);
        CTechProject project(country);
        project.application = Tech(c.difficulty);
        project.team = team;
        team->project = &project;
        project.AdvanceDay();
        EXPECT_FLOAT_EQ(project.progress[0], c.expected);
        EXPECT_EQ(project.funded, c.human && !c.money ? 0 : 1);
        if (c.money) {
            EXPECT_FLOAT_EQ(country->GetStockpile(kResourceMoney), 95.0f);  // skill 5 x 1.0
        }
        // TearDown does not restore the controller kinds, so the human setting is undone here,
        // before it can reach the next case or another test.
        CountryControllerKind[3] = kControllerComputer;
        CountryTable[3] = nullptr;
    }
    // A 100-point component at 2.357 a day takes 43 days.
    CCountry* country = AddCountry(4);
    auto* team = new CTechTeam;
    team->skill = 5.0f;
    GlobalData.techTeams.AddTail(team);
    CTechProject project(country);
    project.application = Tech(1010);
    project.team = team;
    int32_t days = 0;
    while (!project.IsComplete() && days < 100) {
        project.AdvanceDay();
        ++days;
    }
    EXPECT_EQ(days, 43);
    // Without a team nothing happens.
    CTechProject idle(country);
    idle.application = Tech(1010);
    idle.AdvanceDay();
    EXPECT_EQ(idle.progress[0], 0.0f);
}

TEST_F(TechnologyTest, ProgressLimitsAndReduction)
{
    LoadInfantry();
    CCountry* country = AddCountry(3);
    CTechProject project(country);
    project.SetProgress(0, 50);
    EXPECT_EQ(project.GetProgress(0), 0);  // no technology yet
    project.application = Tech(1020);       // a plain and a double-time component
    project.SetProgress(0, 100);
    project.SetProgress(1, 10);
    project.ReduceProgress();
    // The loss follows the progress reached and is no fixed amount: 100 falls to 89, but 10 falls
    // to 8.
    EXPECT_EQ(project.GetProgress(0), 89);
    EXPECT_EQ(project.GetProgress(1), 8);
    project.SetProgress(0, 250);
    project.SetProgress(1, -5);
    EXPECT_EQ(project.GetProgress(0), 100);
    EXPECT_EQ(project.GetProgress(1), 0);
    project.SetProgress(1, 150);
    project.SetProgress(0, 0);
    // Completion is the mean of the components' shares and not the sum of points: 0 of 100 and 150
    // of 200 give (0 + 0.75) / 2 = 0.375, where 150 of 300 would have been 0.5.
    EXPECT_FLOAT_EQ(project.GetCompletion(), 0.375f);
    EXPECT_FALSE(project.IsComplete());
}

TEST_F(TechnologyTest, ProjectBlockRoundTripsAndRefusesOtherObjects)
{
    LoadInfantry();
    CCountry* country = AddCountry(3);
    auto* team = new CTechTeam;
    team->SetId(CObjectId(kKindTechTeam, 301));
    GlobalData.techTeams.AddTail(team);
    CTechProject project(country);
    project.SetId(CObjectId(30, 7));
    project.application = Tech(1020);
    project.team = team;
    project.progress[0] = 12.5f;
    project.progress[1] = 40.0f;
    project.ongoing = 1;
    const std::string text = qvtest::PrintedPair("project", project.Write());
    // The link is cut by hand so that the later check of team->project proves that loading set it.
    team->project = nullptr;

    FreeObjectRegistries();
    ResetObjectRegistries(kNullId, 0);
    ClearTechnologies();
    LoadInfantry();
    // The team outlives the registries but has to be entered again under its number, because the
    // project block names its team and technology by id. Both must be findable before the block is
    // read.
    team->SetId(CObjectId(kKindTechTeam, 301));
    ExternalErrorCount = 0;  // the fixture's file has no pictures
    qvtest::WriteFile("project.txt", text);
    {
        CStatementReader reader("project.txt", "r");
        // The statement reader first takes in the opening of the block; LoadFromScript then reads
        // the body up to its closing brace. The order is the same for each block in these tests.
        ASSERT_EQ(reader.ReadStatement(), 1);
        CTechProject read(country);
        EXPECT_EQ(read.LoadFromScript(reader), 0);
        EXPECT_EQ(read.application, Tech(1020));
        EXPECT_EQ(read.team, team);
        EXPECT_EQ(team->project, &read);
        EXPECT_FLOAT_EQ(read.progress[0], 12.5f);
        EXPECT_FLOAT_EQ(read.progress[1], 40.0f);
        EXPECT_EQ(read.ongoing, 1);
        EXPECT_EQ(read.GetId(), CObjectId(30, 7));
        EXPECT_EQ(qvtest::PrintedPair("project", read.Write()), text);
    }
    // The project read above ended with the scope, and its end must have cleared the team's
    // pointer to it.
    EXPECT_EQ(team->project, nullptr);
    EXPECT_EQ(ExternalErrorCount, 0);

    // An area or a component shares the numbering but is no technology; no id gives a fresh one.
    qvtest::WriteFile("bad.txt", "project = { project = { type = 17 id = 1011 } progress = 5 status = halted }\n"
                                 "project = { project = { type = 10 id = 301 } }\n");
    CStatementReader reader("bad.txt", "r");
    ASSERT_EQ(reader.ReadStatement(), 1);
    CTechProject bad(country);
    // A wrong id is logged and leaves the project without a technology, but the load itself still
    // returns 0, so the rest of the block is read and the game goes on loading.
    EXPECT_EQ(bad.LoadFromScript(reader), 0);
    EXPECT_EQ(bad.application, nullptr);
    EXPECT_EQ(bad.ongoing, 0);
    EXPECT_EQ(bad.GetId().kind, kKindTechnology);
    // The same reader goes on with the second block, which works only if the first load stopped
    // right behind its own closing brace.
    ASSERT_EQ(reader.ReadStatement(), 1);
    CTechProject named(country);
    EXPECT_EQ(named.LoadFromScript(reader), 0);
    EXPECT_EQ(named.application, nullptr);  // a team is no technology either
    EXPECT_EQ(ExternalErrorCount, 2);
    EXPECT_NE(qvtest::ReadFile("savedebug.txt").find("Invalid Tech project ID: type = 17 id = 1011"),
              std::string::npos);
}

TEST_F(TechnologyTest, EndOfFileInsideAProjectStops)
{
    qvtest::WriteFile("cut.txt", "project = { progress = 5 ");
    CStatementReader reader("cut.txt", "r");
    ASSERT_EQ(reader.ReadStatement(), 1);
    CTechProject project(nullptr);
    // The block has no closing brace, and the load must report the end of the file with -2 instead
    // of waiting for more. The project has no country here, so this path has to do without one.
    EXPECT_EQ(project.LoadFromScript(reader), -2);
}

}  // namespace
