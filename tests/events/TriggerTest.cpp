#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "database/FlagSet.h"
#include "core/Log.h"
#include "core/StatementReader.h"
#include "core/TextDB.h"
#include "country/CountryFixture.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/diplomacy/Treaty.h"
#include "database/GlobalData.h"
#include "events/EventDatabase.h"
#include "events/Trigger.h"
#include "map/Building.h"
#include "map/Geography.h"
#include "map/GraphNode.h"
#include "database/DomesticPolicy.h"
#include "map/Province.h"
#include "map/TerrainTypes.h"
#include "platform/Random.h"
#include "support/ScriptBlock.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

void SetText(const char* tag, const char* text)
{
    char* copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    TextDB.Set(tag, copy);
}

class TriggerTest : public qvtest::CountryFixture {
protected:
    void SetUp() override
    {
        qvtest::CountryFixture::SetUp();
        qvtest::StartValidatedLogs();
        clock.Start(CGameDate(0, 10, 5, 1938));
        flags = std::make_unique<CFlagSet>();
        GlobalData.globalFlags = flags.get();
        store = std::make_unique<CEventDatabase>();
        GlobalData.eventDatabase = store.get();
    }
    void TearDown() override
    {
        GlobalData.globalFlags = nullptr;
        GlobalData.eventDatabase = nullptr;
        GlobalData.treaties.DeleteAll();
        store.reset();
        flags.reset();
        clock.PutBack();
        qvtest::EndValidatedLogs();
        qvtest::CountryFixture::TearDown();
    }
    /** The root of `trigger = { text }`. */
    std::unique_ptr<CTriggerAnd> Parse(const std::string& text)
    {
        qvtest::WriteFile("trigger.txt", "trigger = {\n" + text + "\n}\n");
        CStatementReader reader("trigger.txt", "r");
        EXPECT_EQ(reader.ReadStatement(), 1);
        auto root = std::make_unique<CTriggerAnd>();
        root->Read(&reader);
        return root;
    }
    bool Holds(const std::string& text, CCountry* country) { return Parse(text)->Evaluate(country); }
    std::string Log() { return qvtest::ReadFile("savedebug.txt"); }

    qvtest::OwnGameClock clock;
    std::unique_ptr<CFlagSet> flags;
    std::unique_ptr<CEventDatabase> store;
};

TEST_F(TriggerTest, ContainersAndTheirDescription)
{
    EXPECT_TRUE(Holds("and = { }", nullptr));
    EXPECT_TRUE(Holds("not = { }", nullptr));
    EXPECT_FALSE(Holds("or = { }", nullptr));
    EXPECT_TRUE(Holds("", nullptr));
    // not { a b }: true only when neither holds.
    EXPECT_TRUE(Holds("not = { year = 1940 year = 1941 }", nullptr));
    EXPECT_FALSE(Holds("not = { year = 1940 year = 1937 }", nullptr));
    EXPECT_FALSE(Holds("not = { year = 1937 year = 1940 }", nullptr));

    SetText("TC_OR", "OR\n");
    SetText("TC_AND", "AND\n");
    SetText("TC_YEAR", "year %d\n");
    SetText("TCNOT_YEAR", "not year %d\n");
    SetText("TC_DAY", "day %d\n");
    SetText("TCNOT_DAY", "not day %d\n");
    auto root = Parse("year = 1937\n or = { year = 1940 and = { day = 0 } }\n not = { year = 1940 not = { day = 20 } }");
    char text[2048] = "";
    root->Describe(nullptr, text, false, 0);
    EXPECT_STREQ(text, "(\xA7G*\xA7\xA7) year 1937\n"
                       "OR\n"
                       "-(\xA7R-\xA7\xA7) year 1940\n"
                       "-AND\n"
                       "--(\xA7G*\xA7\xA7) day 0\n"
                       "(\xA7G*\xA7\xA7) not year 1940\n"
                       "(\xA7R-\xA7\xA7) day 20\n");
}

TEST_F(TriggerTest, ThresholdsAndCalendar)
{
    CCountry* c = Make(5);
    ASSERT_NE(c, nullptr);
    c->manpower = 100.0f;
    c->dissent = 10.0f;
    struct Case {
        const char* text;
        bool holds;
    } cases[] = {
        {"manpower = 100", false}, {"manpower = 99", true},  {"dissent = 10", true},      {"dissent = 11", false},
        {"month = 12", true},      {"month = -1", true},     {"month = june", true},      {"month = july", false},
        {"month = 5", true},       {"month = 6", false},     {"day = 10", true},          {"day = 11", false},
        {"year = 1938", true},     {"year = 1939", false},   {"major = no", true},        {"major = yes", false},
        {"money = 0", true},       {"difficulty = 0", true}, {"difficulty = 4", false},   {"exists = FRA", false},
        {"is_tech_active = 99", true},
    };
    for (const Case& k : cases)
        EXPECT_EQ(Holds(k.text, c), k.holds) << k.text;
    // Month 12 and -1 are reported under validation.
    EXPECT_NE(Log().find("\tERROR : Incorrect value [12] for 'month' trigger"), std::string::npos) << Log();
    CCountry* major = Make(49);
    ASSERT_NE(major, nullptr);
    EXPECT_FALSE(Holds("major = no", major));
    EXPECT_TRUE(Holds("major = yes", major));
    c->stockpile[kResourceMoney] = -1.0f;
    EXPECT_FALSE(Holds("money = 0", c));
}

TEST_F(TriggerTest, FlagsEventsChanceAndLosses)
{
    CCountry* c = Make(5);
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(Holds("flag = unset_one", c));
    // An absent flag counts as 0 and is not added: only the host checks events, and a name added
    // to its set alone would part the saved games.
    EXPECT_FALSE(flags->Exists("unset_one"));
    EXPECT_TRUE(Holds("flag = { which = unset_two value = 0 when = 0 }", c));
    EXPECT_FALSE(Holds("flag = { which = unset_two value = 0 when = 3 }", c));
    // The detail of the comparison; a code outside -2..2 has none.
    SetText("TC_FLAG", "flag %s%s\n");
    for (const auto& [when, line] : {std::pair<const char*, const char*>{"1", "(\xA7G*\xA7\xA7) flag unset_two: (0) >= 0\n"},
                                     std::pair<const char*, const char*>{"3", "(\xA7R-\xA7\xA7) flag unset_two\n"}}) {
        char text[256] = "";
        Parse(std::string("flag = { which = unset_two value = 0 when = ") + when + " }")->Describe(c, text, false, 0);
        EXPECT_STREQ(text, line) << when;
    }
    EXPECT_FALSE(Holds("local_flag = own", c));
    EXPECT_FALSE(c->ai_prefs.flags.Exists("own"));
    // A false condition first: the flag after it is never looked at.
    EXPECT_FALSE(Holds("year = 1950 flag = never_seen", c));
    EXPECT_FALSE(flags->Exists("never_seen"));
    // A name over 255 characters is cut.
    const std::string longName(300, 'f');
    flags->Set(longName.substr(0, 255).c_str(), 1);
    EXPECT_TRUE(Holds("flag = " + longName, c));

    store->history.AddTail(CObjectId(kKindScriptedEvent, 7));
    EXPECT_TRUE(Holds("event = 7", c));
    EXPECT_TRUE(Holds("event = { id = 7 }", c));
    EXPECT_FALSE(Holds("event = { id = 7 days = 1 }", c));
    store->sleptEvents.AddTail(CObjectId(kKindScriptedEvent, 7));
    EXPECT_FALSE(Holds("event = 7", c));

    // The draw is reseeded from the clock: two checks in one tick agree.
    EXPECT_TRUE(Holds("random = 100", c));
    for (int32_t chance : {3, 50, 97}) {
        const std::string text = "random = " + std::to_string(chance);
        EXPECT_EQ(Holds(text, c), Holds(text, c)) << chance;
    }
    // Checked on every machine (an offer's actions) or for a screen, the draw comes from the game
    // hour: machines whose clocks stand at other ticks agree, and the game's generator stays put.
    {
        const CSharedChanceDraws alike;
        for (int32_t chance : {3, 50, 97}) {
            const std::string text = "random = " + std::to_string(chance);
            GameTimer->rawTicks = 7;
            const bool host = Holds(text, c);
            GameTimer->rawTicks = 90001;
            plat::SeedRandom(12345);
            EXPECT_EQ(Holds(text, c), host) << chance;
            EXPECT_EQ(plat::RandomState(), 12345u) << chance;
        }
        // From hour to hour it still draws: an even chance holds in some hours and fails in others.
        int32_t held = 0;
        for (int32_t hour = 0; hour < 48; ++hour) {
            GameTimer->date.AddHours(1);
            held += Holds("random = 50", c) ? 1 : 0;
        }
        EXPECT_GT(held, 10);
        EXPECT_LT(held, 38);
    }
    // A screen's description of the condition moves none of the game's draws.
    plat::SeedRandom(777);
    char shown[256] = "";
    Parse("random = 50")->Describe(c, shown, false, 0);
    EXPECT_EQ(plat::RandomState(), 777u);

    // lost_IC truncates its running sums: three cores of 0.5 each total 0, so it holds.
    MakeProvinces(4);
    for (uint32_t id = 1; id <= 3; ++id) {
        CProvince* p = GetProvince(id);
        p->buildings[kBuildingIndustry] = new CBuilding(kBuildingIndustry);
        p->buildings[kBuildingIndustry]->size = 0.5f;
        p->owner = c;
        p->controller = nullptr;
        c->owned_provinces.AddTail(id);
        c->core_provinces.AddTail(id);
    }
    EXPECT_TRUE(Holds("lost_IC = { value = 100 }", c));
    EXPECT_TRUE(Holds("lost_national = { value = 100 }", c));
}

TEST_F(TriggerTest, RelationsAndHolders)
{
    CCountry* a = Make(5);
    CCountry* b = Make(8);
    ASSERT_TRUE(a && b);
    // The second's record toward the first carries access.
    b->diplomacy->GetRelation(5)->military_access = 1;
    EXPECT_TRUE(Holds("access = { country = POR country = SPA }", a));
    EXPECT_FALSE(Holds("access = { country = SPA country = POR }", a));
    // One country: paired with whoever is evaluated.
    EXPECT_TRUE(Holds("access = { country = POR }", b));
    EXPECT_FALSE(Holds("access = { country = POR }", a));
    auto* trade = new CTreaty();
    trade->type = kTreatyTrade;
    trade->countries[0] = 8;
    trade->countries[1] = 5;
    GlobalData.treaties.AddTail(trade);
    EXPECT_TRUE(Holds("trade = { country = POR country = SPA }", a));
    a->diplomacy->GetRelation(8)->date = CGameDate(0, 10, 5, 1934);
    EXPECT_TRUE(Holds("guarantee = { country = POR country = SPA }", a));
    a->diplomacy->GetRelation(8)->date = CGameDate(0, 10, 5, 1933);
    EXPECT_FALSE(Holds("guarantee = { country = POR country = SPA }", a));

    MakeProvinces(3);
    GetProvince(1)->owner = a;
    EXPECT_TRUE(Holds("owned = { province = 1 data = 0 }", a));
    EXPECT_FALSE(Holds("owned = { province = 1 data = 0 }", b));
    EXPECT_FALSE(Holds("owned = { province = 1 data = -2 }", b));
    a->diplomacy->GetRelation(8)->at_war = 1;
    EXPECT_TRUE(Holds("owned = { province = 1 data = -2 }", b));
    EXPECT_TRUE(Holds("owned = { province = 1 data = -3 }", a));
    // Province ids outside the map are false and describe with an empty name.
    EXPECT_FALSE(Holds("owned = { province = 3 }", a));
    EXPECT_FALSE(Holds("owned = { province = -4 }", a));
}

TEST_F(TriggerTest, TerritoryAndPolicy)
{
    CCountry* a = Make(5);
    ASSERT_NE(a, nullptr);
    MakeProvinces(13);
    ClearGeographyLists();
    for (uint32_t id = 1; id <= 10; ++id)
        AreaProvinces[1].AddTail(GetProvince(id));
    const std::string area = std::string("area = { area = \"") + GetAreaRawName(1) + "\" country = POR value = ";
    struct Case {
        int32_t controlled;
        int32_t percentage;
        bool holds;
    } cases[] = {{1, 25, false}, {2, 25, true}, {3, 35, false}, {4, 35, true}, {1, 1, true},
                 {0, 1, false},  {9, 100, false}, {10, 100, true}};
    for (const Case& k : cases) {
        for (uint32_t id = 1; id <= 10; ++id)
            GetProvince(id)->controller = static_cast<int32_t>(id) <= k.controlled ? a : nullptr;
        EXPECT_EQ(Holds(area + std::to_string(k.percentage) + " }", a), k.holds) << k.controlled << " " << k.percentage;
    }
    // An area index outside the land areas is false.
    EXPECT_FALSE(Holds("area = { area = nowhere_at_all country = POR value = 1 }", a));
    ClearGeographyLists();

    GetProvince(11)->buildings[kBuildingIndustry] = new CBuilding(kBuildingIndustry);
    GetProvince(11)->buildings[kBuildingIndustry]->current_size = 3.0f;
    EXPECT_TRUE(Holds("building = { province = 11 type = ic value = 2 }", a));
    GetProvince(11)->terrain = TERRAIN_OCEAN;
    EXPECT_FALSE(Holds("building = { province = 11 type = ic value = 0 }", a));
    EXPECT_FALSE(Holds("building = { province = 40 type = ic value = 0 }", a));

    ASSERT_NE(a->policy, nullptr);
    for (uint32_t position = 1; position <= 10; ++position) {
        a->policy->sliders[0] = position;
        EXPECT_EQ(Holds("domestic = { type = democratic value = 6 }", a), position >= 5) << position;
    }
}

TEST_F(TriggerTest, GarrisonCountsOverTheArea)
{
    CCountry* a = Make(5);
    ASSERT_NE(a, nullptr);
    MakeProvinces(4);
    ClearGeographyLists();
    std::vector<std::unique_ptr<CLandUnit>> units;
    for (uint32_t id = 1; id <= 2; ++id) {
        CProvince* p = GetProvince(id);
        p->area = 1;
        AreaProvinces[1].AddTail(p);
        auto unit = std::make_unique<CLandUnit>(a);
        unit->divisions.AddTail(new CDivision());
        unit->divisions.AddTail(new CDivision());
        p->units.AddTail(unit.get());
        units.push_back(std::move(unit));
    }
    EXPECT_TRUE(Holds("garrison = { province = 1 size = 4 area = 1 }", a));
    EXPECT_FALSE(Holds("garrison = { province = 1 size = 4 }", a));
    EXPECT_TRUE(Holds("garrison = { province = 1 size = 2 }", a));
    // A province without matching units is false even for size 0.
    EXPECT_FALSE(Holds("garrison = { province = 3 size = 0 }", a));
    EXPECT_FALSE(Holds("garrison = { province = 1 size = 1 type = air }", a));
    // Scope 3: the province's node of the province graph; province 3 stands beside 2 in one node.
    CLandGraphNode node;
    for (uint32_t id : {2u, 3u}) {
        node.provinces.AddTail(GetProvince(id));
        GetProvince(id)->graph_node = &node;
    }
    EXPECT_TRUE(Holds("garrison = { province = 3 size = 2 area = yes }", a));
    EXPECT_TRUE(Holds("garrison = { province = 3 size = 2 area = 3 }", a));
    EXPECT_FALSE(Holds("garrison = { province = 3 size = 3 area = yes }", a));
    EXPECT_FALSE(Holds("garrison = { province = 3 size = 2 }", a));
    // Any other word changes nothing: the province alone.
    EXPECT_FALSE(Holds("garrison = { province = 3 size = 2 area = no }", a));
    for (uint32_t id : {2u, 3u})
        GetProvince(id)->graph_node = nullptr;
    // A province outside the map is false and describes with an empty name.
    SetText("TC_GARRISON", "%d in [%s]\n");
    auto outside = Parse("garrison = { province = 99 size = 1 }");
    char text[256] = "";
    outside->Describe(a, text, false, 0);
    EXPECT_STREQ(text, "(\xA7R-\xA7\xA7) 1 in []\n");
    for (uint32_t id = 1; id <= 2; ++id)
        GetProvince(id)->units.RemoveAll();
    units.clear();
    ClearGeographyLists();
}

TEST_F(TriggerTest, ForceShareAndCapital)
{
    CCountry* a = Make(5);
    CCountry* b = Make(8);
    ASSERT_TRUE(a && b);
    // Land strength: the divisions of the country's land units (each unit is the country's to free).
    auto pool = [](CCountry* c, int32_t count) {
        auto* unit = new CLandUnit(c);
        for (int32_t i = 0; i < count; ++i)
            unit->divisions.AddTail(new CDivision());
        c->units.AddTail(unit);
    };
    pool(a, 10);
    pool(b, 21);
    const std::string against = std::string("land_percentage = { country = ") + GetCountryTag(8) + " value = ";
    struct Case {
        const char* ratio;
        int32_t extra;  // divisions added to the evaluated country first
        bool holds;
    } cases[] = {{"0.5", 0, false}, {"0", 0, true}, {"0.47", 0, true}, {"0.5", 1, true}};
    for (const Case& k : cases) {
        pool(a, k.extra);
        EXPECT_EQ(Holds(against + k.ratio + " }", a), k.holds) << k.ratio << " +" << k.extra;
    }
    // Against an absent country, and without a country key (id 0, absent here): always true.
    EXPECT_TRUE(Holds("land_percentage = { country = 200 value = 50 }", a));
    EXPECT_TRUE(Holds("land_percentage = { value = 50 }", a));

    // The capital: the country's own while it controls it, else its fallback capital.
    MakeProvinces(6);
    a->capital = 3;
    a->fallback_capital = 4;
    GetProvince(3)->controller = b;
    GetProvince(4)->controller = a;
    EXPECT_FALSE(Holds("capital = { province = 3 }", a));
    EXPECT_TRUE(Holds("capital = { province = 4 }", a));
    EXPECT_TRUE(Holds(std::string("capital = { province = 4 data = ") + GetCountryTag(5) + " }", b));
    GetProvince(3)->controller = a;
    EXPECT_TRUE(Holds("capital = { province = 3 }", a));
    EXPECT_FALSE(Holds("capital = { province = 4 }", a));
    // A province without a controller, or outside the map, is false.
    GetProvince(3)->controller = nullptr;
    EXPECT_FALSE(Holds("capital = { province = 3 }", a));
    EXPECT_FALSE(Holds("capital = { province = 6 }", a));
}

TEST_F(TriggerTest, IndicesOutsideTheTablesAreFalseAndNameless)
{
    CCountry* a = Make(5);
    ASSERT_NE(a, nullptr);
    MakeProvinces(4);
    SetText("TC_OR", "OR\n");
    SetText("TC_DIFFICULTY", "diff [%s]\n");
    SetText("TC_GARRISON", "%d in [%s]\n");
    SetText("TC_LOSSES_TAKEN", "lost %s [%s] %d\n");
    SetText("TC_LEADER_EXISTS", "leader %s\n");
    const std::string red = "(\xA7R-\xA7\xA7) ";
    struct Case {
        std::string text;
        std::string described;  // under an "or": its line, then the leaf's own
    } cases[] = {
        {"difficulty = 7", red + "diff []\n"},
        // Unset province and size: the sentinels.
        {"garrison = { }", red + "0 in []\n"},
        {"garrison = { province = 4 size = 1 }", red + "1 in []\n"},
        {"losses = { type = no_such_equipment value = 0 }", red + "lost " + a->GetName() + " [] 0\n"},
        // A subject that cannot be found: no line at all, not even the indentation.
        {"leader = 999999", ""},
        {"domestic = { type = no_such_slider value = 1 }", ""},
        {"region = { region = nowhere_at_all country = POR value = 1 }", ""},
        {"owned = { }", ""},
        {"building = { type = ic value = 0 }", ""},
    };
    for (const Case& k : cases) {
        EXPECT_FALSE(Holds(k.text, a)) << k.text;
        if (k.described.empty())
            continue;
        auto root = Parse("or = { " + k.text + " }");
        char text[512] = "";
        root->Describe(a, text, false, 0);
        EXPECT_EQ(std::string(text), "OR\n-" + k.described) << k.text;
    }
    auto absent = Parse("or = { leader = 999999 }");
    char text[512] = "";
    absent->Describe(a, text, false, 0);
    EXPECT_STREQ(text, "OR\n");
}

TEST_F(TriggerTest, ReaderFaultsInBothModes)
{
    using Lines = std::vector<std::string>;
    struct Case {
        const char* text;
        Lines validated;  // the report lines with the validation switch on
        Lines plain;      // and off
    } cases[] = {
        {"not_a_trigger = { year = 1 }",
         {"\tERROR : Unknown trigger type [not_a_trigger] in trigger.txt, line 2!\n"},
         {"\tERROR : Unknown trigger type [not_a_trigger] in trigger.txt, line 2!\n"}},
        {"alliance = { country = XYZ }",
         {"\tERROR : Invalid country TAG [XYZ] for trigger parameter 'country' in trigger.txt, line 2!\n",
          "\tERROR : Invalid or missing country TAG(s) in trigger in trigger.txt, line 2!\n"},
         {}},
        {"war = { country = FRA country = FRA }",
         {"\tERROR : Same country TAG [FRA] used on both sides in trigger in trigger.txt, line 2!\n"},
         {}},
        {"flag = { which = a colour = red }",
         {"\tERROR : Invalid trigger entry [colour] in trigger.txt, line 2!\n"},
         {"\tERROR : Invalid trigger entry [colour] in trigger.txt, line 2!\n"}},
    };
    for (const bool validated : {true, false}) {
        ValidationSwitch = validated;
        for (const Case& k : cases) {
            qvtest::FreshLog();
            ExternalErrorCount = 0;
            Parse(k.text);
            const Lines& want = validated ? k.validated : k.plain;
            EXPECT_EQ(qvtest::ReportLines(Log()), want) << k.text << " validated " << validated;
            EXPECT_EQ(ExternalErrorCount, static_cast<int32_t>(want.size())) << k.text << " validated " << validated;
        }
    }
    ValidationSwitch = true;
    // The unknown keyword's block is read as more triggers of the same block.
    auto root = Parse("not_a_trigger = { year = 1 year = 2 } year = 3");
    EXPECT_EQ(root->GetCount(), 2);
    // A statement without "=": reported, and the reading goes on with the next one.
    qvtest::FreshLog();
    ExternalErrorCount = 0;
    root = Parse("year 1936\nmonth = june");
    EXPECT_EQ(qvtest::ReportLines(Log()),
              std::vector<std::string>{"\tERROR : (Missing = in statement.) 'year 1936 ' Line = 2 file = trigger.txt\n"});
    EXPECT_EQ(ExternalErrorCount, 1);
    EXPECT_EQ(root->GetCount(), 1);
}

using TriggerDeathTest = TriggerTest;

TEST_F(TriggerDeathTest, AMissingEqualsWithoutValidationEndsTheProgram)
{
    ValidationSwitch = false;
    EXPECT_EXIT(Parse("year 1936\nmonth = june"), ::testing::ExitedWithCode(1), "Missing = in statement");
}

}  // namespace
