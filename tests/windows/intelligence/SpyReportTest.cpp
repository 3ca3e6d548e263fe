// What the intelligence page reports: the estimate error, the research plates' detail, the
// notices for the own country and for a country without spies, the exact report under insight,
// the rebuild when the intelligence runs out, and the main production category.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/Format.h"
#include "core/GameSettings.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/ResourceIndex.h"
#include "database/MiscConstants.h"
#include "database/TechTeam.h"
#include "database/Technology.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/InputEvent.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "ui/input/Slider.h"
#include "units/Development.h"
#include "units/Division.h"
#include "units/Unit.h"
#include "windows/WindowsFixture.h"
#include "windows/intelligence/IntelligenceEstimates.h"
#include "windows/intelligence/IntelligenceWindow.h"
#include "windows/research/ResearchRows.h"
#include "windows/research/TechTree.h"

namespace {

/** The key's text up to its first value. */
std::string TextBeforeValues(const char* key)
{
    // Where the text holds no '%', find gives npos and substr returns the whole text, so a key
    // without values works too.
    const std::string text = TextDB.GetText(key);
    return text.substr(0, text.find('%'));
}

// Pins the estimate's error factor to fixed numbers, then checks two properties over many inputs:
// how far a factor may stray from 1, and the range of the jitter taken from the same remainder. It
// needs no window, so it stands outside the fixture.
TEST(BlurFactorTest, GoldenFactorsAlsoWhereTheProductWraps)
{
    struct Case {
        int32_t index, level, seed;
        float factor;
    };
    // prime[(i + 10) mod 26] × S + 103 on 32 bits; 31 × 10^8 wraps to a negative remainder.
    const Case cases[] = {
        {0, 0, 5, 1.35f},          {0, 5, 5, 1.05f},           {3, 9, 7, 0.95f},
        {15, 2, 40, 0.95f},        {0, 5, 100000000, 0.6f},    {6, 0, 2000000000, 0.5f},
        {20, 3, 123456789, 1.25f}, {1, 10, 5, 1.0f},           {2, 12, 5, 1.0f},
    };
    // The last two cases hold the upper end: at level 10 the factor is exactly 1, and level 12
    // must give 1 as well rather than an error with the opposite sign.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(BlurFactor(c.index, c.level, c.seed), c.factor) << c.index << " " << c.level << " " << c.seed;
    // Worked out, 31 × 100000000 + 103 = 3100000103; less 2^32 that is -1194867193, whose last two
    // digits give the -93. A wrapped product can also leave the usual bound: the case with this
    // seed at level 5 gives 0.6, 40 percent off where 25 would be the limit.
    EXPECT_EQ(BlurRemainder(10, 100000000), -93) << "the remainder keeps the dividend's sign";
    // Seeds that do not wrap stay within 5 × (10 - L) percent; a jitter r mod 4 lies in -3..3.
    for (int32_t level = 0; level < 10; ++level)
        for (int32_t seed = 0; seed < 400; ++seed)
            for (int32_t index = 0; index < 31; ++index) {
                // The bound narrows with the level: at level 0 a factor lies in 0.5..1.5, at level
                // 9 in 0.95..1.05. The added 1e-5 only absorbs float rounding at the ends of the
                // range.
                const float f = BlurFactor(index, level, seed);
                ASSERT_LE(std::abs(f - 1.0f), 0.05f * float(10 - level) + 1e-5f) << level << " " << seed << " " << index;
            }
    for (int32_t seed : {-2000000000, -77, 0, 13, 2000000000})
        for (int32_t k = 0; k < 26; ++k) {
            // C++ division truncates toward zero, so a negative remainder modulo 4 gives -3..0 and
            // a positive one 0..3. The 26 consecutive indices from -10 to 15 go once round the
            // prime table, negative indices included.
            const int32_t jitter = BlurRemainder(k - 10, seed) % 4;
            EXPECT_GE(jitter, -3);
            EXPECT_LE(jitter, 3);
        }
}

// Adds one step to the window fixture: opening the intelligence page the way a player does. The
// tests then call the page's methods and read its fields directly.
class SpyReportTest : public qvtest::WindowsFixture {
protected:
    // Clicks the page's interface button, puts the mouse at a fixed place and runs one turn before
    // asking for the shown page. The cast gives null when another kind of page is shown, so
    // callers assert on the result before using it.
    CIntelligenceWindow* OpenPage(CHumanCountry* human)
    {
        ClickInterfaceButton(human, BUTTON_VIEW_INT);
        MoveMouseTo(600, 650);
        Turns(1);
        return dynamic_cast<CIntelligenceWindow*>(ShownPage(human));
    }
};

// Checks the plates first on the page, where the own country gives detail 100, and then on plates
// built directly with a chosen detail, so that each threshold is tested without depending on spies
// or the jitter.
TEST_F(SpyReportTest, ResearchPlatesShowWhatTheirDetailAllows)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CIntelligenceWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->research_plates, nullptr);
    ASSERT_NE(page->research_plates->head, nullptr) << "U00's team 101 has a project";
    for (auto* n = page->research_plates->head; n; n = n->next)
        EXPECT_EQ(static_cast<CResearchProjectPlate*>(n->value)->detail, 100) << "the own country: everything";
    // Takes the first project that has a team, since the expected name, picture and research types
    // below are read from that team.
    const CTechProject* project = nullptr;
    for (auto* n = human->research_projects.head; n && !project; n = n->next)
        if (n->value && n->value->team)
            project = n->value;
    ASSERT_NE(project, nullptr);
    const std::string team = project->team->GetName();
    struct Case {
        int32_t detail;
        bool name, technology, completion;
    };
    // The details sit on both sides of each threshold: the name appears at 3, the technology at 6,
    // the completion at 9. -100 is the value the page gives its plates when there is no
    // intelligence on the country.
    const Case cases[] = {{-100, false, false, false}, {2, false, false, false}, {3, true, false, false},
                          {5, true, false, false},     {6, true, true, false},   {8, true, true, false},
                          {9, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail);
        CResearchProjectPlate plate(project, c.detail);
        char l1[128], l2[128], l3[128];
        plate.LinesNow(l1, l2, l3);
        // The three lines hide differently: an unknown name or completion reads "?", while an
        // unknown technology leaves its line empty.
        EXPECT_EQ(std::string(l1), c.name ? team : "?");
        EXPECT_EQ(l2[0] != '\0', c.technology) << l2;
        EXPECT_NE(std::string(l2), "?") << "the team works on something";
        if (c.completion)
            EXPECT_NE(std::strstr(l3, " % "), nullptr) << l3;
        else
            EXPECT_STREQ(l3, "?");
        EXPECT_EQ(plate.picture_found, c.detail > 2) << "the team's picture from detail 3 on";
        // The team's research types at every detail, in type order.
        std::vector<int32_t> types, expected;
        // An icon's current_frame is its research type number, so the frames can be compared with
        // the types themselves. Counting t upward makes the expected list ascending, which checks
        // the order as well as the set.
        for (auto* i = plate.icons.head; i; i = i->next)
            types.push_back(i->value->current_frame);
        for (int32_t t = 0; t < kResearchTypeCount; ++t)
            if (project->team->HasResearchType(t))
                expected.push_back(t);
        EXPECT_EQ(types, expected);
    }
    {
        // The plate does not draw its icons: they keep their place and only answer the tooltip there.
        CResearchProjectPlate plate(project, 9);
        ASSERT_NE(plate.icons.head, nullptr);
        CResearchTypeIcon* icon = plate.icons.head->value;
        const int32_t x0 = icon->x, y0 = icon->y;
        // Moving and drawing the plate leaves the icon where it was, so a point inside the moved
        // plate, (782, 419), finds no tooltip. The test then has to move the icon by hand to get
        // an answer.
        plate.SetPosition(712, 409);
        plate.Draw(0);
        EXPECT_EQ(icon->x, x0);
        EXPECT_EQ(icon->y, y0);
        EXPECT_EQ(plate.GetTooltipText1(712 + 70, 409 + 10), nullptr);
        icon->SetPosition(720, 420);
        // Searches the icon row by row for a pixel that passes the hit test, because a transparent
        // one would not answer. hx = -1 means not found yet; the first hit makes it positive and
        // ends both loops.
        int32_t hx = -1, hy = -1;
        for (int32_t dy = 0; dy < icon->GetHeight() && hx < 0; ++dy)
            for (int32_t dx = 0; dx < icon->GetWidth() && hx < 0; ++dx)
                if (icon->HitTestPixel(720 + dx, 420 + dy))
                    hx = 720 + dx, hy = 420 + dy;
        ASSERT_GE(hx, 0) << "the icon has a visible pixel";
        EXPECT_STREQ(plate.GetTooltipText1(hx, hy), ResearchTypeText(icon->current_frame));
        // A plate without a project must be constructible. It has no icons, so even the point that
        // just answered gives no tooltip.
        CResearchProjectPlate none(nullptr, 9);
        EXPECT_EQ(none.icons.head, nullptr);
        EXPECT_EQ(none.GetTooltipText1(hx, hy), nullptr);
    }
    // A team whose picture the sample lacks keeps the placeholder at any detail.
    const CCountry* u03 = CountryTable[GetCountryIdByTag("U03")];
    ASSERT_NE(u03, nullptr);
    ASSERT_NE(u03->research_projects.head, nullptr);
    CResearchProjectPlate missing(u03->research_projects.head->value, 9);
    EXPECT_FALSE(missing.picture_found);
}

// Takes one page through its states in turn: own country, foreign country without intelligence, no
// fog, military control, and last the expiry of the report. Each change to the game state is
// followed by SelectCountry, which builds the texts anew from it.
TEST_F(SpyReportTest, NoticesInsightAndTheOneRebuildWhenTheDatePasses)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CIntelligenceWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    const uint32_t self = human->GetIndex();
    const uint32_t u02 = GetCountryIdByTag("U02");
    CCountry* target = CountryTable[u02];
    // The own country: the summary, no report.
    char own[512];
    // The expected summary is formatted here from the country's own getters, so the test follows
    // changes in the sample's values and pins only the text key and the order of its four
    // arguments.
    FormatText(own, sizeof own, TextDB.GetText("SPY_OWNCOUNTRY"), double(human->GetEspionageStrength()),
               double(human->GetCounterEspionage()), int32_t(human->GetSpiesIn(self)), double(human->GetSpyUpkeep()));
    ASSERT_EQ(page->notice_texts.size(), 1u);
    EXPECT_EQ(page->notice_texts[0], own);
    EXPECT_TRUE(page->report_texts.empty());

    // Unpaid spies give no chance: without insight only the notice, without fog the report.
    human->spies_paid = 0;
    // Makes sure that the missing payment really brings the chance down to 0; otherwise the notice
    // expected below would have no cause.
    ASSERT_EQ(human->GetEspionageChance(12, int32_t(u02)), 0);
    page->SelectCountry(target);
    EXPECT_EQ(page->notice_texts, std::vector<std::string>{TextDB.GetText("SPY_NOSPIES")});
    EXPECT_TRUE(page->report_texts.empty());
    for (auto* n = page->research_plates->head; n; n = n->next)
        EXPECT_EQ(static_cast<CResearchProjectPlate*>(n->value)->detail, -100);
    // The fog is lifted only while the page builds its texts. The checks after it read what the
    // page has stored, so the flag can go back first.
    FogOfWar = false;
    page->SelectCountry(target);
    FogOfWar = true;
    EXPECT_TRUE(page->notice_texts.empty());
    EXPECT_GE(page->report_texts.size(), 7u);

    // Military control over the target: level 100, exact counts, the exact wordings.
    const uint8_t control = target->military_control[self];
    // The array is indexed by the controlling country: here the player's country controls the
    // target. The old value goes back once the report has been checked.
    target->military_control[self] = 1;
    page->SelectCountry(target);
    // Counts only the divisions inside the target's units, not those in its pool, which is why the
    // page's counts are compared with "at least" and not with equality.
    uint32_t exact[31] = {};
    for (auto* n = target->units.head; n; n = n->next)
        for (uint32_t t = 0; t < 31; ++t)
            exact[t] += uint32_t(n->value->CountDivisionsOfType(t, true));
    for (uint32_t t = 0; t < 31; ++t) {
        EXPECT_EQ(page->estimates.unitLevels[t], 100u) << t;
        EXPECT_GE(page->estimates.unitCounts[t], exact[t]) << t << " (the pool adds its divisions)";
    }
    ASSERT_GE(page->report_texts.size(), 5u);
    // rfind with position 0 can match only at the start, so a result of 0 means that the line
    // begins with this text.
    EXPECT_EQ(page->report_texts[4].rfind(TextBeforeValues("SPY_INF_LVL3"), 0), 0u) << page->report_texts[4];
    // Line 1 is always in the plainest wording; the joined texts keep a space between them and
    // carry both percentages.
    const std::string& first = page->report_texts[0];
    EXPECT_EQ(first.rfind(TextBeforeValues("SPY_THEIR_SPY_LVL0"), 0), 0u) << first;
    EXPECT_NE(first.find(". " + TextBeforeValues("SPY_OWER_SPY_LVL0")), std::string::npos) << first;
    EXPECT_EQ(std::count(first.begin(), first.end(), '%'), 2) << first;
    // The land line: infantry, armour and headquarters, each text after a space.
    const std::string& land = page->report_texts[4];
    EXPECT_NE(land.find(". " + TextBeforeValues("SPY_ARM_LVL3")), std::string::npos) << land;
    EXPECT_NE(land.find(". " + TextBeforeValues("SPY_HQ_ALL_LEVELS")), std::string::npos) << land;
    target->military_control[self] = control;

    // The report is rebuilt once, when the date toward the shown country passes.
    human->spies_paid = 1;
    page->SelectCountry(target);
    CGameDate later = Today();
    later.AddDays(3);
    const CGameDate saved = human->country_dates[u02];
    human->country_dates[u02] = later;
    // A harmless mouse move serves as the occasion: the page compares the dates while it handles
    // an event. With the date three days ahead it must leave the report alone.
    CKVEvent16 idle(_CKVEVT_MOUSEMOVE_, kSystemReceiverId);
    page->HandleEvent(&idle);
    EXPECT_FALSE(page->report_expired);
    // The marker shows a rebuild: building the report anew drops any text the test has added. The
    // date then moves to three days ago, and the next event must remove the marker.
    page->report_texts.push_back("marker");
    CGameDate earlier = Today();
    earlier.AddDays(-3);
    human->country_dates[u02] = earlier;
    page->HandleEvent(&idle);
    EXPECT_TRUE(page->report_expired);
    ASSERT_FALSE(page->report_texts.empty());
    EXPECT_NE(page->report_texts.back(), "marker") << "rebuilt when the date passed";
    // A second marker, added after the rebuild, has to survive two more events although the date
    // still lies in the past. Without the report_expired flag the page would rebuild at each
    // event.
    page->report_texts.push_back("marker");
    page->HandleEvent(&idle);
    page->HandleEvent(&idle);
    EXPECT_EQ(page->report_texts.back(), "marker") << "and not again";
    human->country_dates[u02] = saved;
}

// Brings the intelligence level to 2 and then recomputes all 31 division counts from exact numbers
// and the blur factor, which must match what the page stored.
TEST_F(SpyReportTest, EveryDivisionCountIsAnEstimateBelowLevel10)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CIntelligenceWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    const uint32_t u02 = GetCountryIdByTag("U02");
    CCountry* target = CountryTable[u02];
    human->spies_paid = 1;
    // The whole set of constants is copied because the search below overwrites one of them, and
    // the other tests need the original values.
    const CMiscDerived<16> saved = GameConstants.intelligence;
    float constant = -20.0f;
    // Looks for a constant that gives the wanted level instead of fixing one, so the test does not
    // depend on the sample's other inputs to the level. It climbs from -19.75 to 20 in steps of
    // 0.25; if no step fits, the assertion after the loop fails.
    while (constant < 20.0f && human->GetIntelligenceLevel(u02, 0, 0) != 2) {
        constant += 0.25f;
        GameConstants.intelligence.value[8] = constant;
    }
    ASSERT_EQ(human->GetIntelligenceLevel(u02, 0, 0), 2);
    page->SelectCountry(target);
    uint32_t exact[31] = {};
    for (auto* n = target->units.head; n; n = n->next)
        for (uint32_t t = 0; t < 31; ++t)
            exact[t] += uint32_t(n->value->CountDivisionsOfType(t, true));
    // The pool counts too, except for dormant divisions and brigades standing alone. The type is
    // checked against 0..30 before it is used as an index into the 31 counts.
    for (auto* n = target->division_pool.head; n; n = n->next)
        if (const CDivision* d = n->value; d && !d->flags[kFlagDormant] && !d->IsStandAloneBrigade())
            if (const int32_t t = int32_t(d->base_type); t >= 0 && t <= 30)
                ++exact[t];
    // A count of 0 stays 0 under any factor, so these two types must be present or the check on
    // them would prove nothing.
    ASSERT_GT(exact[28], 0u) << "U02's submarines";
    ASSERT_GT(exact[30], 0u) << "U02's transports";
    // The headquarters, submarines and transports that every level words alike are estimates too.
    const int32_t seed = PlayerBlurSeed();
    for (uint32_t t = 0; t < 31; ++t) {
        const int32_t level = int32_t(page->estimates.unitLevels[t]);
        // At level 10 the factor is 1 and an exact count would pass as an estimate, so each type's
        // level has to be below it.
        ASSERT_LT(level, 10) << t;
        // The type number is the factor's index, so types can err differently under one seed. The
        // product is cut, not rounded: 7 divisions at a factor of 1.35 give 9.45 and are reported
        // as 9.
        EXPECT_EQ(page->estimates.unitCounts[t], uint32_t(int32_t(float(exact[t]) * BlurFactor(int32_t(t), level, seed))))
            << t;
    }
    ASSERT_GE(page->report_texts.size(), 7u);
    char naval[512];
    // Types 28 and 29 are reported as one number, added after each has been blurred and cut on its
    // own; type 30 stands alone. Blurring the sum instead could differ by one.
    FormatText(naval, sizeof naval, TextDB.GetText("SPY_SUBMARINES_AND_TRANSPORTS_ALL_LEVELS"),
               int32_t(page->estimates.unitCounts[28] + page->estimates.unitCounts[29]),
               int32_t(page->estimates.unitCounts[30]));
    EXPECT_NE(page->report_texts[6].find(naval), std::string::npos) << page->report_texts[6];
    GameConstants.intelligence = saved;
}

TEST_F(SpyReportTest, StocksAndTheSameEstimateForTheSameSeed)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    const uint32_t u02 = GetCountryIdByTag("U02");
    struct Case {
        float value;
        int32_t shown;
        const char* suffix;
    };
    // The switch to thousands comes at 9999, not at 10000: 9998.4 is still shown in full as 9998,
    // while 9999 becomes 10 K. Thousands are rounded to the nearest, so 12600 gives 13 K.
    const Case cases[] = {{9998.4f, 9998, ""}, {9999.0f, 10, "K"}, {12600.0f, 13, "K"}, {0.5f, 0, ""}};
    for (const Case& c : cases) {
        const char* suffix = nullptr;
        EXPECT_EQ(StockShown(c.value, suffix), c.shown) << c.value;
        EXPECT_STREQ(suffix, c.suffix) << c.value;
    }
    float first[7] = {}, second[7] = {}, exact[7] = {};
    const int32_t low = 0, full = 10;
    // Two estimates at level 0 and one at level 10, where the factor is 1, so the last call yields
    // the true stocks to compare with. Equal seeds must give equal estimates, or the numbers would
    // change each time the page is opened.
    EstimateStockpiles(u02, &low, first);
    EstimateStockpiles(u02, &low, second);
    EstimateStockpiles(u02, &full, exact);
    const int32_t seed = PlayerBlurSeed();
    for (int32_t i = 0; i < 7; ++i) {
        EXPECT_FLOAT_EQ(first[i], second[i]) << i;
        EXPECT_FLOAT_EQ(first[i], exact[i] * BlurFactor(i, 0, seed)) << i;
    }
    // -1 marks the array as unwritten, since an estimate of 0 could be a real result. No country
    // has the id 400, and the call must return without touching the array.
    float untouched[7] = {-1, -1, -1, -1, -1, -1, -1};
    EstimateStockpiles(400, &low, untouched);
    EXPECT_EQ(untouched[0], -1.0f) << "no country, nothing written";
}

// Replaces the target's shares and production queue with small made-up cases and asks for the main
// category at level 10, which gives the exact answer.
TEST_F(SpyReportTest, TheMainProductionCategory)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CCountry* c = CountryTable[GetCountryIdByTag("U02")];
    const float shares[5] = {c->consumer, c->production, c->supply, c->reinforcement, c->upgrading};
    // Keeps the pointers of the real orders while the queue is emptied and refilled. This relies
    // on RemoveAll dropping only the links and leaving the orders alive.
    CLinkedList<CDevelopment*> saved;
    for (auto* n = c->production_queue.head; n; n = n->next)
        saved.AddTail(n->value);
    struct Order {
        char kind;  // d division, b brigade, p province building, c convoy
        uint32_t type;
        float cost, funded;
    };
    struct Case {
        const char* what;
        float production, consumer, supply, reinforcement, upgrade;
        std::vector<Order> orders;
        int32_t category;
    };
    // With production at 0.1 the largest other share decides and the queue is ignored: 0.3 for
    // consumer goods ties with supplies and gives 10, despite an armour order. With production at
    // 0.5 the orders decide by cost and funding: a fighter order of cost 9 funded at 0 loses to a
    // convoy of cost 1 funded at 1. An empty queue gives 0, the same as infantry.
    const Case cases[] = {
        {"low production: the largest other share, ties to consumer goods", 0.1f, 0.3f, 0.3f, 0.2f, 0.1f,
         {{'d', 3, 5, 1}}, 10},
        {"low production: supplies", 0.1f, 0.2f, 0.5f, 0.1f, 0.1f, {}, 9},
        {"an empty queue", 0.5f, 0.2f, 0.2f, 0.05f, 0.05f, {}, 0},
        {"infantry and armour tie: infantry", 0.5f, 0.2f, 0.2f, 0.05f, 0.05f, {{'d', 0, 2, 1}, {'d', 3, 2, 1}}, 0},
        {"armour", 0.5f, 0.2f, 0.2f, 0.05f, 0.05f, {{'d', 0, 1, 1}, {'d', 5, 2, 1}}, 1},
        {"an unfunded fighter order adds 0; convoys", 0.5f, 0.2f, 0.2f, 0.05f, 0.05f,
         {{'d', 12, 9, 0}, {'c', 0, 1, 1}}, 6},
        {"fighters", 0.5f, 0.2f, 0.2f, 0.05f, 0.05f, {{'d', 13, 3, 1}, {'p', 0, 2, 1}}, 3},
        {"bombers before navy at a tie", 0.5f, 0.2f, 0.2f, 0.05f, 0.05f, {{'d', 14, 2, 1}, {'d', 21, 2, 1}}, 2},
        {"buildings", 0.5f, 0.2f, 0.2f, 0.05f, 0.05f, {{'p', 0, 2, 0.5f}, {'b', 0, 9, 0}}, 5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        c->production = k.production;
        c->consumer = k.consumer;
        c->supply = k.supply;
        c->reinforcement = k.reinforcement;
        c->upgrading = k.upgrade;
        c->production_queue.RemoveAll();
        // The test owns the orders it makes; this list is what they are deleted from after the
        // case.
        std::vector<CDevelopment*> made;
        for (const Order& o : k.orders) {
            CDevelopment* d = nullptr;
            if (o.kind == 'd') {
                auto* div = new CDivisionDevelopment("");
                div->division_type = o.type;
                d = div;
            } else if (o.kind == 'b') {
                auto* b = new CBrigadeDevelopment("");
                b->brigade_type = o.type;
                d = b;
            } else if (o.kind == 'p') {
                d = new CProvinceDevelopment();
            } else {
                d = new CConvoyDevelopment();
            }
            d->cost = o.cost;
            d->rate = o.funded;
            made.push_back(d);
            c->production_queue.AddTail(d);
        }
        EXPECT_EQ(EstimateMainProductionCategoryAt(*c, 10), k.category);
        // The queue is emptied before the orders are deleted, so the country never holds pointers
        // to freed orders.
        c->production_queue.RemoveAll();
        for (CDevelopment* d : made)
            delete d;
    }
    char text[128];
    // A number that is no category falls back to a general text instead of leaving the buffer
    // unset.
    GetProductionCategoryText(42, text, sizeof text);
    EXPECT_STREQ(text, TextDB.GetText("SPY_PRODCG"));
    // AddTail in the saved order restores the queue as it was. The shares follow in the order in
    // which they were stored above.
    for (auto* n = saved.head; n; n = n->next)
        c->production_queue.AddTail(n->value);
    c->consumer = shares[0];
    c->production = shares[1];
    c->supply = shares[2];
    c->reinforcement = shares[3];
    c->upgrading = shares[4];
}

}  // namespace

namespace {

// Compares whole frames of the page with stored pictures while the level rises from 0 to full
// knowledge, then those of two mission dialogs and the settings panel. Each frame needs a turn
// after the change, so that the screen shows the new state.
TEST_F(SpyReportTest, FramesOfThePageTheDialogsAndThePanel)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CIntelligenceWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    const uint32_t self = human->GetIndex();
    const uint32_t u02 = GetCountryIdByTag("U02");
    CCountry* target = CountryTable[u02];
    human->spies_paid = 1;
    const CMiscDerived<16> saved = GameConstants.intelligence;
    const float money = human->stockpile[kResourceMoney];
    human->stockpile[kResourceMoney] = 100000.0f;
    // U02's second team, whose picture the sample lacks, works too: its plate keeps the placeholder
    // beside the first team's picture (a project of the frames only: the sample's year keeps its own).
    auto* secondTeam = dynamic_cast<CTechTeam*>(FindDynamicObject(CObjectId(10, 302)));
    auto* secondTech = dynamic_cast<CTechApplication*>(FindRegisteredObject(CObjectId(kKindTechnology, 1020)));
    ASSERT_NE(secondTeam, nullptr);
    ASSERT_NE(secondTech, nullptr);
    // The team must be idle, because its project pointer is overwritten below.
    ASSERT_EQ(secondTeam->project, nullptr);
    auto* secondProject = new CTechProject(target);
    secondProject->application = secondTech;
    secondProject->team = secondTeam;
    secondProject->progress[0] = 40.0f;
    secondTeam->project = secondProject;
    target->research_projects.AddTail(secondProject);
    // Our spies know nothing: the plates show "?" where the jittered level hides them.
    GameConstants.intelligence.value[8] = -100.0f;
    ASSERT_EQ(human->GetIntelligenceLevel(u02, 0, 0), 0);
    page->SelectCountry(target);
    MoveMouseTo(600, 700);
    Turns(1);
    ASSERT_NE(page->research_plates->head, nullptr) << "U02's teams work";
    for (auto* n = page->research_plates->head; n; n = n->next) {
        char l1[128], l2[128], l3[128];
        const auto* plate = static_cast<CResearchProjectPlate*>(n->value);
        plate->LinesNow(l1, l2, l3);
        // With the level at 0 the detail is at most 3, so a name can show only when the jitter is
        // exactly 3, and a completion, which needs 9, never does.
        EXPECT_LE(plate->detail, 3) << "level 0 and a jitter of at most 3";
        EXPECT_EQ(std::string(l1) == "?", plate->detail <= 2);
        EXPECT_STREQ(l3, "?");
    }
    ExpectWindowFrame("windows-intelligence-unknown.png");
    // Some, more and all the spies can learn: the constant moved until the page's level is L; each
    // plate's name hides up to detail 2, its completion up to 8, and the first plate's pixels change.
    auto platePixels = [&]() {
        const CListItem* first = page->research_plates->head->value;
        std::vector<uint16_t> pixels;
        for (int32_t y = first->y; y < first->y + first->GetHeight(); ++y)
            for (int32_t x = first->x; x < first->x + first->GetWidth(); ++x)
                pixels.push_back(CScreen::backBuffer->surface->PixelAt(x, y));
        return pixels;
    };
    // Starts with the plate at level 0; the loop adds levels 2, 6 and 10, so seen[1] is level 2
    // and seen.back() is level 10.
    std::vector<std::vector<uint16_t>> seen{platePixels()};
    for (int32_t level : {2, 6, 10}) {
        SCOPED_TRACE(level);
        float constant = -20.0f;
        while (constant < 20.0f && human->GetIntelligenceLevel(u02, 0, 0) != level) {
            constant += 0.25f;
            GameConstants.intelligence.value[8] = constant;
        }
        ASSERT_EQ(human->GetIntelligenceLevel(u02, 0, 0), level);
        page->SelectCountry(target);
        Turns(1);
        ASSERT_NE(page->research_plates->head, nullptr);
        for (auto* n = page->research_plates->head; n; n = n->next) {
            char l1[128], l2[128], l3[128];
            const auto* plate = static_cast<CResearchProjectPlate*>(n->value);
            plate->LinesNow(l1, l2, l3);
            // At level 2 the detail lies in -1..5, at level 6 in 3..9. The bounds are not checked
            // at level 10, while the rules for "?" hold at all three levels.
            if (level < 10) {
                EXPECT_GE(plate->detail, level - 3);
                EXPECT_LE(plate->detail, level + 3);
            }
            EXPECT_EQ(std::string(l1) == "?", plate->detail <= 2);
            EXPECT_EQ(std::string(l3) == "?", plate->detail <= 8);
        }
        seen.push_back(platePixels());
        ExpectWindowFrame("windows-intelligence-level" + std::to_string(level) + ".png");
    }
    EXPECT_NE(seen.front(), seen.back()) << "nothing and everything known differ on the plate";
    // Level 2 reaches detail 5 at most, below the 6 for the technology and the 9 for the
    // completion, so this plate must differ from the one at level 10.
    EXPECT_NE(seen[1], seen.back()) << "level 2 hides the technology and the completion";
    // Military control: everything known.
    GameConstants.intelligence = saved;
    const uint8_t control = target->military_control[self];
    target->military_control[self] = 1;
    page->SelectCountry(target);
    Turns(1);
    for (auto* n = page->research_plates->head; n; n = n->next)
        EXPECT_EQ(static_cast<CResearchProjectPlate*>(n->value)->detail, 100);
    ExpectWindowFrame("windows-intelligence-known.png");
    target->military_control[self] = control;
    // The assassination dialog, its buttons below its 440 pixels.
    page->SelectCountry(target);
    Turns(1);
    for (auto* n = page->mission_list->head; n; n = n->next)
        if (static_cast<CSpyActionRow*>(n->value)->code == 1)
            page->mission_list->SetSelected(n->value);
    MoveMouseTo(600, 700);
    Turns(2);
    ASSERT_NE(page->mission_dialog, nullptr);
    EXPECT_EQ(page->ok_button->y, 523);
    ExpectWindowFrame("windows-intelligence-assassination.png");
    // The first mission is deselected before the next is chosen, so the dialog is replaced. The OK
    // button then moves from 523 up to 409, as its place depends on the dialog shown.
    page->mission_list->ClearSelection();
    for (auto* n = page->mission_list->head; n; n = n->next)
        if (static_cast<CSpyActionRow*>(n->value)->code == 6)
            page->mission_list->SetSelected(n->value);
    Turns(2);
    ASSERT_NE(page->mission_dialog, nullptr);
    EXPECT_EQ(page->ok_button->y, 409);
    ExpectWindowFrame("windows-intelligence-partisans.png");
    page->mission_list->ClearSelection();
    // The panel: the own country's settings in edit mode.
    const int32_t switchWord = GameSettings->GetWord(kUserConfigSpyOffset);
    GameSettings->SetWord(kUserConfigSpyOffset, 1);
    auto* own = new CAISpyPrefsEntry();
    own->country = self;
    own->number_of_spies = 6;
    own->steal_blueprint = 30;
    human->ai_prefs.spyprefs.entries.AddTail(own);
    // Without a country the page turns to the player's own settings, for which the entry above
    // supplies the values.
    page->SelectCountry(nullptr);
    page->info_mode = false;
    Turns(2);
    EXPECT_EQ(page->settings_sliders[2]->x, 397);
    EXPECT_EQ(page->check_boxes[0]->x, 758);
    ExpectWindowFrame("windows-intelligence-panel.png");
    GameSettings->SetWord(kUserConfigSpyOffset, switchWord);
    human->stockpile[kResourceMoney] = money;
    // The project leaves the country's list before it is deleted, so the list keeps no pointer to
    // freed memory.
    target->research_projects.Remove(secondProject);
    delete secondProject;
}

}  // namespace
