/*
 * Runs a country's automation pass for different controller kinds, machine roles, options and game
 * rules, and compares the tasks it reports, names and order, with expected lists. Two observer
 * hooks feed the file-level vectors: one records task names, the other policy change requests. The
 * fixture installs the hooks and saves the global switches before a test, then restores them
 * afterwards. A typical case sets the options, makes the country, clears the recordings, runs the
 * pass or a timer handler, compares, and removes the country so the next case can reuse its id.
 * The later tests cover trade days, policy slider steps, the first hour after creation and the
 * game start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "country/CountryFixture.h"
#include "core/ObjectRegistry.h"
#include "country/automation/AutomationObserver.h"
#include "country/automation/AutomationOptions.h"
#include "database/DomesticPolicy.h"
#include "database/GlobalData.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "gamescreen/GameMessages.h"
#include "support/PostedMessages.h"
#include "net/DirectPlaySession.h"
#include "scenario/ScenarioInfo.h"

namespace {

// RecordTask appends here and nothing empties it between runs by itself, so a test clears it
// before the run it wants to examine.
std::vector<std::string> PassTrace;

// Turns an observer call into one trace line. The flags show up just for AutoAttachBrigades, as
// three fixed positions: flags 5 (bits 1 and 4) becomes "AutoAttachBrigades(N-A)", and flags 0
// becomes "AutoAttachBrigades(---)". For other tasks the flags are dropped and the bare name is
// kept.
void RecordTask(const CCountry&, const char* task, uint32_t flags)
{
    std::string line = task;
    if (line == "AutoAttachBrigades") {
        line += '(';
        line += (flags & 1u) ? 'N' : '-';
        line += (flags & 2u) ? 'L' : '-';
        line += (flags & 4u) ? 'A' : '-';
        line += ')';
    }
    PassTrace.push_back(line);
}

// The defaulted equality lets a test compare a whole request in one expectation. The field order
// matters, because the requests are built with positional braces.
struct PolicyRequest {
    uint32_t country, slider, value;
    bool operator==(const PolicyRequest&) const = default;
};
std::vector<PolicyRequest> PolicyRequests;

// Keeps policy change requests and ignores other events passing through the route hook, so a test
// can count requests by the vector's size.
void RecordPolicyRequest(const CKVEvent& event)
{
    // The event's words do not lie in the struct's order: country is read at offset 22, slider at
    // 14 and value at 18.
    if (event.GetType() == _CKVEVT_REQ_CHANGE_POLICY_)
        PolicyRequests.push_back({event.GetU32(22), event.GetU32(14), event.GetU32(18)});
}

// Solo leaves the global session pointer null. Host and Client both open a two-player session and
// differ just in its isHost flag.
enum class Machine { Solo, Host, Client };
constexpr int32_t kControllerSpecial = 5;  // the kind of country 163, computer-led on every machine
using Options = std::vector<std::pair<int, int32_t>>;

// Pairs of option offset and value that switch on the automation tasks. The policy target and
// report options are left out, so cases using this list expect no slider step.
const Options kEveryTask = {{kOptAutoResourceConvoys, 1}, {kOptAutoSupplyConvoys, 1}, {kOptConvoyShipBalancing, 1},
                            {kOptAutoAssignLeaders, 1},   {kOptAutoPromoteLeaders, 1}, {kOptTradeOffer, 1},
                            {kOptTradeCancel, 1},         {kOptTradeHelpAllies, 1},    {kOptTradeGiveBlueprints, 1},
                            {kOptAutoBudget, 1},          {kOptNavalBrigades, 1},      {kOptLandBrigades, 1},
                            {kOptAirBrigades, 1},         {kOptAutoEspionage, 1}};

// Owns the session and the saved globals. Because the code under test reads global state, anything
// a test changes there has to be put back in TearDown, or it would leak into the next test.
class AutomationPass : public qvtest::CountryFixture {
protected:
    static constexpr uint32_t kId = 1;

    void SetUp() override
    {
        CountryFixture::SetUp();
        ResetObjectRegistries(CObjectId(), 0);
        GameTimer = new CGameTimer;
        // The arguments are hour, day, month and year. Day 0 is not one of the days on which trade
        // tasks are skipped, so full task lists can be expected on this date.
        GameTimer->date = CGameDate(5, 0, 0, 1940);
        savedStartup = StartupPeriodFlag;
        savedFreedom = PolicyFreedomSwitch;
        std::copy(std::begin(GameRuleSwitches), std::end(GameRuleSwitches), savedRules);
        std::copy(std::begin(IdeologyMatrix), std::end(IdeologyMatrix), savedIdeologies);
        // Starts with the game rules on, so a test turns off just those it is about.
        std::fill(std::begin(GameRuleSwitches), std::end(GameRuleSwitches), uint8_t(1));
        PassTrace.clear();
        PolicyRequests.clear();
        qvtest::PostedMessages().clear();
        AutomationObserver = RecordTask;
        RouteObserver = RecordPolicyRequest;
    }
    void TearDown() override
    {
        // The hooks are unset first, so the clean-up below records nothing more.
        AutomationObserver = nullptr;
        RouteObserver = nullptr;
        ClearAutomationOptions();
        // Both pointers may refer to objects owned by the fixture or a test body, so they are
        // nulled rather than deleted.
        DirectPlaySession = nullptr;
        GlobalData.scenario = nullptr;
        StartupPeriodFlag = savedStartup;
        PolicyFreedomSwitch = savedFreedom;
        std::copy(std::begin(savedRules), std::end(savedRules), GameRuleSwitches);
        std::copy(std::begin(savedIdeologies), std::end(savedIdeologies), IdeologyMatrix);
        qvtest::PostedMessages().clear();
        Scheduler.DeleteAll();
        CountryFixture::TearDown();
        // The timer is freed after the base fixture's TearDown, so it still exists while countries
        // are being torn down.
        delete GameTimer;
        GameTimer = nullptr;
    }

    /** The country at kId under the controller kind, made as that machine's factory makes it; the
     *  session's slot 0 is this machine's player, slot 1 another's. */
    CCountry* MakeCountry(int32_t kind, Machine machine)
    {
        // The global pointer may still refer to the previous session, which the next line
        // destroys, so it is cleared first.
        DirectPlaySession = nullptr;
        session = std::make_unique<CDirectPlaySession>();
        // In single player the session object is made but not published, and the global pointer
        // stays null.
        if (machine != Machine::Solo) {
            session->isOpen = 1;
            session->isHost = machine == Machine::Host ? 1 : 0;
            session->playerCount = 2;
            session->localSlot = 0;
            // A slot holds the tested country just when the kind matches that player. For a remote
            // human, slot 0 gets country 7 and slot 1 gets country 1; for a computer country the
            // slots get 7 and 8, so neither player leads it.
            session->players[0].country = kind == kControllerLocalHuman ? int32_t(kId) : 7;
            session->players[1].country = kind == kControllerRemoteHuman ? int32_t(kId) : 8;
            DirectPlaySession = session.get();
        }
        // The kind and the session must both be in place before Make, so that the country is
        // created under them.
        CountryControllerKind[kId] = kind;
        return Make(kId);
    }
    // Undoes MakeCountry. The list and table entries go along with the object so no pointer to
    // freed memory remains, and the id is free for the next case. The caller's pointer is dead
    // afterwards.
    void Remove(CCountry* country)
    {
        CountryList.Remove(country);
        delete country;
        CountryTable[kId] = nullptr;
        DirectPlaySession = nullptr;
        ResetCountryControllerKinds();
    }
    // Replaces the options instead of adding to them: everything is cleared first, so an empty
    // list means no option is set and nothing carries over from the previous case.
    static void SetOptions(const Options& options)
    {
        ClearAutomationOptions();
        for (const auto& [offset, value] : options)
            SetAutomationOption(offset, value);
    }

    // Owns what DirectPlaySession points to; the global is just a borrowed pointer.
    std::unique_ptr<CDirectPlaySession> session;
    bool savedStartup = false;
    bool savedFreedom = false;
    uint8_t savedRules[kGameRuleCount] = {};
    int32_t savedIdeologies[100] = {};
};

using Trace = std::vector<std::string>;

TEST_F(AutomationPass, TasksByControllerOptionsAndMachine)
{
    // Rows are filled by position, so a new field belongs at the end with a default. The want list
    // is the complete trace in order, so an extra task fails a case just as a missing one does.
    struct Case {
        const char* what;
        int32_t kind;
        Machine machine;
        Options options;
        Trace want;
        std::vector<GameRule> rulesOff = {};
        bool atStart = false;
        bool trading = true;
        uint8_t tradeFlag = 1;
    };
    // The computer's order differs from the player's: brigades are attached last, after the
    // invalid convoys are cancelled, and there is no reminder of new decisions.
    const Trace computer = {"RollLeaderDeaths",  "AutoSupplyConvoys",    "AutoResourceConvoys",
                            "BalanceConvoyShips", "AutoAssignLeaders",    "AutoPromoteLeaders",
                            "CancelInvalidConvoys", "AutoAttachBrigades(NLA)"};
    // This is the player's list as seen on a client, without the leader death roll. The single
    // player and host version below puts that roll in front.
    const Trace everyTask = {"AutoSupplyConvoys",   "AutoResourceConvoys",       "BalanceConvoyShips",
                             "AutoAssignLeaders",   "AutoAttachBrigades(NLA)",   "AutoPromoteLeaders",
                             "CancelInvalidConvoys", "AutoCancelTradeAgreements", "AutoOfferTradeAgreement",
                             "AutoHelpAllies",      "AutoGiveBlueprints",        "AutoBudget",
                             "RecruitSpiesAtHome",  "AutoSpyMission",            "RemindNewDecisions"};
    // Works on a copy and removes a run of neighbouring entries. Starting at
    // "AutoCancelTradeAgreements" with a count of 4 it drops the four trade tasks. The first name
    // must be in the trace with enough entries after it, since the erase does no checking.
    const auto without = [](Trace trace, const char* first, size_t count) {
        const auto at = std::find(trace.begin(), trace.end(), first);
        trace.erase(at, at + std::ptrdiff_t(count));
        return trace;
    };
    Trace everyTaskOnHost = everyTask;
    everyTaskOnHost.insert(everyTaskOnHost.begin(), "RollLeaderDeaths");
    const Trace playerBare = {"RollLeaderDeaths", "CancelInvalidConvoys", "RemindNewDecisions"};
    const Trace brigadesOnly = {"RollLeaderDeaths", "AutoAttachBrigades(---)", "CancelInvalidConvoys",
                                "RemindNewDecisions"};
    // Swaps the entry at index 1 of brigadesOnly, so that list must keep the brigade task in
    // second place.
    const auto brigades = [&](const char* kinds) {
        Trace trace = brigadesOnly;
        trace[1] = std::string("AutoAttachBrigades(") + kinds + ")";
        return trace;
    };

    // The brigade rows separate two conditions: a nonzero word is enough to make the call, but
    // just a positive word selects its kind. Words -1, 2 and 0 therefore give "-L-", and a lone -1
    // still calls with "---". With the words unset there is no call at all. The death roll appears
    // for single player and the host and is missing on clients, whichever kind leads the country.
    const Case cases[] = {
        {"computer, single player", kControllerComputer, Machine::Solo, {}, computer},
        {"computer on the host ignores the player's options", kControllerComputer, Machine::Host, kEveryTask,
         computer},
        {"computer without convoy and production rules keeps the leader tasks and the cancel",
         kControllerComputer, Machine::Host, {},
         {"RollLeaderDeaths", "AutoAssignLeaders", "AutoPromoteLeaders", "CancelInvalidConvoys",
          "AutoAttachBrigades(NLA)"},
         {kRuleConvoy, kRuleProduction}},
        {"computer without the convoy rule still makes resource convoys", kControllerComputer, Machine::Host, {},
         {"RollLeaderDeaths", "AutoResourceConvoys", "AutoAssignLeaders", "AutoPromoteLeaders",
          "CancelInvalidConvoys", "AutoAttachBrigades(NLA)"},
         {kRuleConvoy}},
        {"computer at game start as every hour", kControllerComputer, Machine::Host, {}, computer, {}, true},
        {"computer on a client runs nothing", kControllerComputer, Machine::Client, kEveryTask, {}},
        {"country 163's kind on the host runs the computer's tasks", kControllerSpecial, Machine::Host, {}, computer},
        {"country 163's kind on a client runs nothing", kControllerSpecial, Machine::Client, kEveryTask, {}},
        {"another player's country on the host: the death roll only", kControllerRemoteHuman, Machine::Host,
         kEveryTask, {"RollLeaderDeaths"}},
        {"another player's country on a client: nothing", kControllerRemoteHuman, Machine::Client, kEveryTask, {}},
        {"local player without options", kControllerLocalHuman, Machine::Solo, {}, playerBare},
        {"local player on a client without options", kControllerLocalHuman, Machine::Client, {},
         {"CancelInvalidConvoys", "RemindNewDecisions"}},
        {"local player, every task", kControllerLocalHuman, Machine::Host, kEveryTask, everyTaskOnHost},
        {"local player on a client, every task but the death roll", kControllerLocalHuman, Machine::Client,
         kEveryTask, everyTask},
        {"local player at game start: no budget", kControllerLocalHuman, Machine::Solo, kEveryTask,
         without(everyTaskOnHost, "AutoBudget", 1), {}, true},
        {"local player, every rule off", kControllerLocalHuman, Machine::Solo, kEveryTask,
         {"RollLeaderDeaths", "AutoAssignLeaders", "AutoAttachBrigades(NLA)", "AutoPromoteLeaders",
          "CancelInvalidConvoys", "AutoBudget", "RemindNewDecisions"},
         {kRuleConvoy, kRuleProduction, kRuleDiplomacy, kRuleIntelligence}},
        {"brigade words -1, 2, 0: land only", kControllerLocalHuman, Machine::Solo,
         {{kOptNavalBrigades, -1}, {kOptLandBrigades, 2}, {kOptAirBrigades, 0}}, brigades("-L-")},
        {"a negative brigade word alone still calls, with every kind off", kControllerLocalHuman, Machine::Solo,
         {{kOptAirBrigades, -1}}, brigades("---")},
        {"air brigades only", kControllerLocalHuman, Machine::Solo, {{kOptAirBrigades, 3}}, brigades("--A")},
        {"naval brigades only", kControllerLocalHuman, Machine::Solo, {{kOptNavalBrigades, 1}}, brigades("N--")},
        {"trading not yet open: no trade tasks", kControllerLocalHuman, Machine::Solo, kEveryTask,
         without(everyTaskOnHost, "AutoCancelTradeAgreements", 4), {}, false, false},
        {"no trade plan flag: no new offer", kControllerLocalHuman, Machine::Solo, kEveryTask,
         without(everyTaskOnHost, "AutoOfferTradeAgreement", 1), {}, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier row may have switched rules off, so they are all switched on again before
        // this row's exceptions.
        std::fill(std::begin(GameRuleSwitches), std::end(GameRuleSwitches), uint8_t(1));
        for (GameRule rule : c.rulesOff)
            GameRuleSwitches[rule] = 0;
        // True lets the trade tasks run here; the row that sets it to false loses all four of
        // them.
        StartupPeriodFlag = c.trading;
        SetOptions(c.options);
        CCountry* country = MakeCountry(c.kind, c.machine);
        ASSERT_NE(country, nullptr);
        // Set on the finished country. A value of 0 suppresses the new trade offer, while
        // cancelling, helping allies and giving blueprints go on.
        country->trade_flag = c.tradeFlag;
        // Cleared after creation, so just the tasks of the run below are compared.
        PassTrace.clear();
        country->RunAutomation(c.atStart);
        EXPECT_EQ(PassTrace, c.want);
        Remove(country);
    }
}

// With no trade panic the trade tasks skip the days whose number + 1 is a multiple of 3.
TEST_F(AutomationPass, TradeDays)
{
    const Trace trade = {"AutoCancelTradeAgreements", "AutoOfferTradeAgreement", "AutoHelpAllies",
                         "AutoGiveBlueprints"};
    StartupPeriodFlag = true;
    SetOptions({{kOptTradeOffer, 1}, {kOptTradeCancel, 1}, {kOptTradeHelpAllies, 1}, {kOptTradeGiveBlueprints, 1}});
    CCountry* country = MakeCountry(kControllerLocalHuman, Machine::Solo);
    country->trade_flag = 1;
    for (uint8_t panic : {uint8_t(0), uint8_t(1)}) {
        // Days 2, 5, 8 and 29 are the skipped ones, since adding 1 gives 3, 6, 9 and 30. The other
        // days must run the tasks.
        for (int8_t day : {0, 1, 2, 3, 4, 5, 8, 29}) {
            // Two hours of the same day must agree, which shows that the skip depends on the day
            // and not on the hour.
            for (int8_t hour : {0, 13}) {
                SCOPED_TRACE(testing::Message() << "panic " << int(panic) << " day " << int(day) << " hour "
                                                << int(hour));
                GameTimer->date = CGameDate(hour, day, 3, 1940);
                country->trade_panic_any = panic;
                PassTrace.clear();
                country->RunAutomation(false);
                Trace got;
                // Keeps names that begin with "Auto". That filters out the death roll, the convoy
                // cancel and the decision reminder, which run on skipped days too.
                for (const std::string& task : PassTrace)
                    if (task.rfind("Auto", 0) == 0)
                        got.push_back(task);
                // A nonzero panic value lifts the skip: day 2 gives an empty list with panic 0 and
                // all four tasks with panic 1.
                const bool skipped = !panic && (day + 1) % 3 == 0;
                EXPECT_EQ(got, skipped ? Trace{} : trade);
            }
        }
    }
    // One trade option is enough to open the step, and only its task runs.
    SetOptions({{kOptTradeHelpAllies, 1}});
    // Day 0 is not a skipped day, and the panic value is still 1 from the loop's last round, so
    // the date cannot hold the step back.
    GameTimer->date = CGameDate(0, 0, 3, 1940);
    PassTrace.clear();
    country->RunAutomation(false);
    // Compares the unfiltered trace, so a trade task whose option is off would be noticed.
    EXPECT_EQ(PassTrace, (Trace{"RollLeaderDeaths", "CancelInvalidConvoys", "AutoHelpAllies", "RemindNewDecisions"}));
}

TEST_F(AutomationPass, PolicyTargetMovesOneStepAnHourUntilRefused)
{
    // Ideology 4 everywhere: slider 2 may rise to 9, and fall no lower than 7.
    std::fill(std::begin(IdeologyMatrix), std::end(IdeologyMatrix), 4);
    PolicyFreedomSwitch = false;
    // What one run of the pass should produce. Slider 99 and message 0 stand for nothing expected,
    // so neither can be used as a real value in the table.
    struct Hour {
        PolicyRequest request;  // slider 99: none
        int32_t message;        // 0: none
        std::string number;
    };
    // The target encodes slider and direction together: 1 to 7 raise sliders 0 to 6, and 8 to 14
    // lower them. Target 3 raises slider 2, and target 10 lowers it.
    struct Case {
        const char* what;
        int32_t target, report;
        uint32_t start;
        bool up;
        std::vector<Hour> hours;
    };
    // Message 235 goes with a request, 236 with a refused step and 237 with no target. The number
    // text is the slider's value before the step plus 1 in both directions: 7 going up gives "8",
    // and 8 going down gives "9". A report word of 0 silences refusals, but a step that is made
    // still posts 235.
    const Case cases[] = {
        {"up to 9, then reported refusals",
         3,
         1,
         7,
         true,
         {{{kId, 2, 8}, 235, "8"}, {{kId, 2, 9}, 235, "9"}, {{0, 99, 0}, 236, "10"}, {{0, 99, 0}, 236, "10"}}},
        {"up to 9, then silence", 3, 0, 8, true, {{{kId, 2, 9}, 235, "9"}, {{0, 99, 0}, 0, ""}, {{0, 99, 0}, 0, ""}}},
        {"down to the ideology's floor", 10, 1, 8, false, {{{kId, 2, 7}, 235, "9"}, {{0, 99, 0}, 236, "8"}}},
        {"slider 0 up from 0", 1, 0, 0, true, {{{kId, 0, 1}, 235, "1"}}},
        {"slider 6 down from 0 is refused", 14, 1, 0, false, {{{0, 99, 0}, 236, "1"}}},
        {"no target, reported: allowed each hour", 0, 1, 4, true, {{{0, 99, 0}, 237, ""}, {{0, 99, 0}, 237, ""}}},
        {"no target, not reported", 0, 0, 4, true, {{{0, 99, 0}, 0, ""}}},
        {"a report word other than 1 reports nothing", 0, 2, 4, true, {{{0, 99, 0}, 0, ""}}},
        {"target 15 moves nothing", 15, 1, 4, true, {{{0, 99, 0}, 0, ""}}},
        {"target -1 moves nothing", -1, 1, 4, true, {{{0, 99, 0}, 0, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetOptions({{kOptPolicyTarget, c.target}, {kOptPolicyReport, c.report}});
        CCountry* country = MakeCountry(kControllerLocalHuman, Machine::Solo);
        // Mirrors the target encoding to find the slider to prepare. Targets 0 and -1 name none,
        // so slider 2 stands in and simply has to stay unrequested.
        const int32_t slider = c.target >= 8 ? c.target - 8 : (c.target >= 1 ? c.target - 1 : 2);
        // Target 15 works out to slider 7; the check keeps an index past the last slider from
        // being written.
        if (slider < kPolicySliderCount)
            country->policy->sliders[slider] = c.start;
        // Steps up are reported with the slider's left name and steps down with its right name.
        const std::string end =
            slider < kPolicySliderCount
                ? (c.up ? GetPolicySliderLeftName(slider) : GetPolicySliderRightName(slider))
                : "";
        // The hours are repeated runs on one country; the clock does not move. Writing each
        // requested value back makes the next run start from it: 7 asks for 8, then 8 asks for 9,
        // then 9 is refused. Both recordings are emptied before each run, so the counts belong to
        // that hour alone.
        for (size_t h = 0; h < c.hours.size(); ++h) {
            SCOPED_TRACE(testing::Message() << "hour " << h);
            const Hour& want = c.hours[h];
            PolicyRequests.clear();
            qvtest::PostedMessages().clear();
            country->RunAutomation(false);
            if (want.request.slider == 99) {
                EXPECT_TRUE(PolicyRequests.empty());
            } else {
                // The size is asserted before the first element is read, because an empty vector
                // has none.
                ASSERT_EQ(PolicyRequests.size(), 1u);
                EXPECT_EQ(PolicyRequests[0], want.request);
                // The change lands as the host would carry it out.
                country->policy->sliders[want.request.slider] = want.request.value;
            }
            if (want.message == 0) {
                EXPECT_TRUE(qvtest::PostedMessages().empty());
            } else {
                ASSERT_EQ(qvtest::PostedMessages().size(), 1u);
                const qvtest::PostedMessage& m = qvtest::PostedMessages()[0];
                EXPECT_EQ(m.number, want.message);
                EXPECT_EQ(m.country, kId);
                // Message 237 carries a single text, while 235 and 236 carry the slider end's name
                // followed by the number.
                if (want.message == 237)
                    EXPECT_EQ(m.texts, (std::vector<std::string>{""}));
                else
                    EXPECT_EQ(m.texts, (std::vector<std::string>{end, want.number}));
            }
        }
        Remove(country);
    }
}

TEST_F(AutomationPass, PolicyStepNeedsTheChangeDateTheRuleAndNoTutorial)
{
    // wantRequest decides the message count as well: an allowed step gives one request and one
    // message, a blocked one gives neither.
    struct Case {
        const char* what;
        int32_t kind;
        bool dateComing, freedom, diplomacy, tutorial;
        bool wantRequest;
    };
    // Each row that expects no request differs from the first row in one condition, so a failure
    // points at that condition. The freedom row repeats the coming change date and must pass
    // again.
    const Case cases[] = {
        {"allowed", kControllerLocalHuman, false, false, true, false, true},
        {"the next change date still to come", kControllerLocalHuman, true, false, true, false, false},
        {"the freedom switch lifts the delay", kControllerLocalHuman, true, true, true, false, true},
        {"diplomacy rule off", kControllerLocalHuman, false, false, false, false, false},
        {"a tutorial game", kControllerLocalHuman, false, false, true, true, false},
        {"a computer country moves no slider of the player's", kControllerComputer, false, false, true, false, false},
    };
    // With these ideologies slider 2 has room to rise from 4, so its range cannot be what stops
    // the step.
    std::fill(std::begin(IdeologyMatrix), std::end(IdeologyMatrix), 4);
    ScenarioInfo header;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetOptions({{kOptPolicyTarget, 3}, {kOptPolicyReport, 1}});
        PolicyFreedomSwitch = c.freedom;
        GameRuleSwitches[kRuleDiplomacy] = c.diplomacy ? 1 : 0;
        header.tutorial = c.tutorial ? 1 : 0;
        // The global borrows a local object, so it is set back to null at the end of each round.
        GlobalData.scenario = &header;
        CCountry* country = MakeCountry(c.kind, Machine::Solo);
        country->policy->sliders[2] = 4;
        // The fixture's clock stands in 1940, so a date in 1941 is still to come and one in 1939
        // has passed.
        country->policy->nextChange = c.dateComing ? CGameDate(0, 0, 0, 1941) : CGameDate(0, 0, 0, 1939);
        PolicyRequests.clear();
        qvtest::PostedMessages().clear();
        country->RunAutomation(false);
        EXPECT_EQ(PolicyRequests.size(), c.wantRequest ? 1u : 0u);
        // Reporting is on, yet a blocked step stays silent. This differs from a step refused at
        // the end of the slider's range, which posts message 236.
        EXPECT_EQ(qvtest::PostedMessages().size(), c.wantRequest ? 1u : 0u);
        Remove(country);
        GlobalData.scenario = nullptr;
    }
}

// The hourly handler: the first hour after creation balances the convoy ships once more, and the
// convoy re-plan runs where the country's tasks run.
TEST_F(AutomationPass, FirstHourBalancingAndConvoyPlanning)
{
    // Holds two traces, as the same country goes through two hourly events and the first is
    // expected to do more.
    struct Case {
        const char* what;
        int32_t kind;
        Machine machine;
        Options options;
        Trace firstHour, laterHour;
    };
    const Trace computer = {"RollLeaderDeaths",  "AutoSupplyConvoys",    "AutoResourceConvoys",
                            "BalanceConvoyShips", "AutoAssignLeaders",    "AutoPromoteLeaders",
                            "CancelInvalidConvoys", "AutoAttachBrigades(NLA)"};
    // On the first hour BalanceConvoyShips appears twice, once in front and once at its usual
    // place in the pass, and PlanConvoys closes the trace.
    Trace computerFirst = computer;
    computerFirst.insert(computerFirst.begin(), "BalanceConvoyShips");
    computerFirst.push_back("PlanConvoys");
    const Trace player = {"RollLeaderDeaths", "BalanceConvoyShips", "CancelInvalidConvoys", "RemindNewDecisions"};
    Trace playerFirst = player;
    playerFirst.insert(playerFirst.begin(), "BalanceConvoyShips");
    playerFirst.push_back("PlanConvoys");
    // For the local player the extra balancing and the convoy plan both depend on the balancing
    // option: with it off, the two hours give the same trace. Another player's country on the host
    // gets neither, even with the option on.
    const Case cases[] = {
        {"computer on the host", kControllerComputer, Machine::Host, {}, computerFirst, computer},
        {"computer on a client: nothing", kControllerComputer, Machine::Client, {}, {}, {}},
        {"country 163's kind on a client: nothing", kControllerSpecial, Machine::Client, {}, {}, {}},
        {"local player with balancing on", kControllerLocalHuman, Machine::Solo, {{kOptConvoyShipBalancing, 1}},
         playerFirst, player},
        {"local player with balancing off",
         kControllerLocalHuman,
         Machine::Solo,
         {},
         {"RollLeaderDeaths", "CancelInvalidConvoys", "RemindNewDecisions"},
         {"RollLeaderDeaths", "CancelInvalidConvoys", "RemindNewDecisions"}},
        {"another player's country on the host", kControllerRemoteHuman, Machine::Host, {{kOptConvoyShipBalancing, 1}},
         {"RollLeaderDeaths"}, {"RollLeaderDeaths"}},
    };
    MakeProvinces(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetOptions(c.options);
        CCountry* country = MakeCountry(c.kind, Machine(c.machine));
        // A new country starts with both marks at 1. The test depends on that, since they are what
        // the first hour uses up.
        ASSERT_EQ(country->exists, 1);
        ASSERT_EQ(country->convoy_replan, 1);
        // The second round reuses the country to show that the extra balancing and the plan do not
        // repeat.
        for (int hour = 0; hour < 2; ++hour) {
            SCOPED_TRACE(hour == 0 ? "first hour" : "second hour");
            PassTrace.clear();
            CCatalogueEvent event(_CKVEVT_TIMER_HOUR_, country->GetId());
            country->OnTimerHour(&event);
            EXPECT_EQ(PassTrace, hour == 0 ? c.firstHour : c.laterHour);
            // Both marks must be cleared even where the trace is empty, as for a computer country
            // on a client.
            EXPECT_EQ(country->exists, 0);
            EXPECT_EQ(country->convoy_replan, 0);
        }
        Remove(country);
    }
}

// The game-start handler runs the pass with its start flag: the player's budget waits for the first hour.
TEST_F(AutomationPass, GameStartRunsThePassWithoutTheBudget)
{
    MakeProvinces(3);
    SetOptions({{kOptAutoBudget, 1}, {kOptAutoAssignLeaders, 1}});
    CCountry* country = MakeCountry(kControllerLocalHuman, Machine::Solo);
    CCatalogueEvent started(_CKVEVT_GAME_STARTED_, country->GetId());
    country->OnGameStarted(&started);
    // The trace was last emptied in SetUp, so this match also requires that creating the country
    // records no task.
    EXPECT_EQ(PassTrace, (Trace{"RollLeaderDeaths", "AutoAssignLeaders", "CancelInvalidConvoys", "RemindNewDecisions"}));
    PassTrace.clear();
    // The same country and options without the start flag bring in AutoBudget, between the convoy
    // cancel and the reminder, so the flag alone held it back.
    country->RunAutomation(false);
    EXPECT_EQ(PassTrace, (Trace{"RollLeaderDeaths", "AutoAssignLeaders", "CancelInvalidConvoys", "AutoBudget",
                                "RemindNewDecisions"}));
}

}  // namespace
