// Unit blocks: what a still, a moving and a carrying unit write, the reader's province repairs,
// and write -> read -> write giving the same text.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "units/SmallWorldFixture.h"
#include "engine/KVEvent.h"
#include "country/CountryTags.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/Scheduler.h"
#include "net/DirectPlaySession.h"
#include "scenario/ScenarioInfo.h"
#include "support/ScriptBlock.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/Unit.h"

namespace {

std::string UnitText(CScriptNode* node) { return qvtest::Flat(qvtest::PrintedPair("landunit", node), true); }

// What the host sends to the other players: the event blocks, type first.
struct CSentEvents : CDirectPlaySession {
    // Skips the first two bytes of the message, so offset 0 of a stored block is the event's type,
    // and the offsets given to IdAt count from there. The length must be at least 2.
    bool SendToAll(uint16_t length, const uint8_t* message) override
    {
        sent.emplace_back(message + 2, message + length);
        return true;
    }
    std::vector<std::vector<uint8_t>> sent;
    std::vector<uint16_t> Types() const
    {
        std::vector<uint16_t> types;
        for (const auto& block : sent)
            types.push_back(ReadLE16(block.data()));
        return types;
    }
    // Reads six bytes: a 16-bit kind and then a 32-bit number, both little-endian. With at = 24
    // the kind is in bytes 24 and 25 and the number in 26 to 29. The checked at() throws on a
    // missing event or a short block instead of reading past its end.
    CObjectId IdAt(size_t index, int at) const
    {
        const auto& block = sent.at(index);
        return CObjectId(ReadLE16(&block.at(at)), ReadLE32(&block.at(at + 2)));
    }
};

// CollectHeldEvent is a plain function with no state of its own, so it gathers into this shared
// vector; Held clears it before each walk.
std::vector<CKVEvent*> HeldByScheduler;
void CollectHeldEvent(CKVEvent* event) { HeldByScheduler.push_back(event); }
// The events stay in the scheduler and remain its property. The pointers returned are good until
// the scheduler drops them, as DeleteAll does.
std::vector<CKVEvent*> Held(uint16_t type)
{
    HeldByScheduler.clear();
    Scheduler.ForEach(CollectHeldEvent);
    std::vector<CKVEvent*> found;
    for (CKVEvent* e : HeldByScheduler)
        if (e->GetType() == type)
            found.push_back(e);
    return found;
}

class UnitBlockTest : public qvtest::SmallWorldFixture {
protected:
    void SetUp() override
    {
        qvtest::SmallWorldFixture::SetUp();
        qvtest::StartValidatedLogs();
        // mkdtemp replaces the six X's in place, so it needs the string's own writable buffer, and
        // the final name is taken from there afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "qv_unitblock_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // Remembered before the change of directory, so that TearDown can return to it.
        ASSERT_NE(getcwd(back, sizeof back), nullptr);
        ASSERT_EQ(chdir(dir.c_str()), 0);
        // Province 1 is where the reader puts a unit whose location it refuses, so many expected
        // locations below are 1.
        CountryTable[1]->capital = 1;
        // Chooses between two forms of the written text. The round-trip tests run both 1 and 0.
        GameConstants.mod.on[41] = 1;
        // The arguments are hour, day, month counted from 0, and year, so the clock stands at
        // 10:00.
        GameTimer->date = CGameDate(10, 4, 2, 1940);
        GlobalData.startDate = CGameDate(0, 0, 0, 1940);
        scenario.saved = 1;
        GlobalData.scenario = &scenario;
    }
    void TearDown() override
    {
        Scheduler.DeleteAll();
        DirectPlaySession = nullptr;
        // The scenario is a member of this fixture, so the global pointer must not outlive it.
        GlobalData.scenario = nullptr;
        GlobalData.leaders.DeleteAll();
        // Leaves the temporary directory before removing it, so that the process never stands in a
        // deleted directory.
        EXPECT_EQ(chdir(back), 0);
        std::error_code removed;
        EXPECT_GT(std::filesystem::remove_all(dir, removed), 0u) << removed.message();
        qvtest::EndValidatedLogs();
        qvtest::SmallWorldFixture::TearDown();
    }
    int32_t ReadUnit(CUnit& unit, const std::string& body)
    {
        qvtest::WriteFile("in.txt", "landunit = " + body + "\n");
        CStatementReader reader("in.txt", "r");
        EXPECT_EQ(1, reader.ReadStatement());
        return unit.Read(reader);
    }
    /** A session in which this machine is the host, or a client. */
    void Join(bool host)
    {
        session.isOpen = 1;
        session.isHost = host ? 1 : 0;
        // Events recorded under an earlier role are dropped, so a test counts what was sent since
        // its last Join.
        session.sent.clear();
        DirectPlaySession = &session;
    }
    /** A unit in the first country's list, which deletes it with the country. */
    template <typename T> T* Owned()
    {
        auto* unit = new T(CountryTable[1]);
        CountryTable[1]->units.AddTail(unit);
        return unit;
    }
    // The unit must leave the country's list before it is deleted, or the country would delete it
    // a second time.
    static void Drop(CUnit* unit)
    {
        CountryTable[1]->units.Remove(unit);
        delete unit;
    }
    // Returns the whole log so far, including lines from earlier reads in the same test. The
    // relative name works because SetUp changed the directory.
    static std::string DebugLog() { return qvtest::ReadFile("savedebug.txt"); }
    std::string dir;
    char back[4096] = {};
    ScenarioInfo scenario;
    CSentEvents session;
};

TEST_F(UnitBlockTest, WhatUnitsWrite)
{
    CLandUnit still(CountryTable[1]);
    still.SetId(CObjectId(kKindDynamicBase, 40));
    still.name = "1st Army";
    still.development = 0;
    // A date equal to the scenario's start is left out of the text, as is a development of 0; the
    // expected block below has neither key.
    still.date = GlobalData.startDate;
    still.SetLocation(6);
    still.home = 6;
    // The retreat is not written while the unit has no path: the first text lacks it, and the
    // second, with province 7 in the path, has it.
    still.retreating = 1;
    EXPECT_EQ(UnitText(still.Write()),
              "landunit = { id = { type = 4712 id = 40 } name = \"1st Army\" location = 6 home = 6 morale = 0 }");

    // A step started 5 hours ago, with the hour switch on.
    GameConstants.combat.integer[201] = 1;
    still.movePath.AddTail(7);
    still.stepStartDate = Today();
    still.stepStartDate.AddHours(-5);
    still.nextStepDate = Today();
    still.nextStepDate.AddHours(20);
    const std::string moving = UnitText(still.Write());
    EXPECT_NE(moving.find("movement = { 7 } retreat = yes"), std::string::npos) << moving;
    EXPECT_NE(moving.find("hour = 5"), std::string::npos) << moving;
    GameConstants.combat.integer[201] = 0;
    EXPECT_EQ(UnitText(still.Write()).find("} hour"), std::string::npos);
    // The unit lives on the stack, so it is taken off the map before it is destroyed; otherwise
    // its province could be left with a dangling pointer. The tests below do the same for their
    // local units.
    still.SetLocation(0);

    // A fleet of country 1 carrying country 2's army names country 2 and changes nothing.
    CNavalUnit fleet(CountryTable[1]);
    fleet.SetId(CObjectId(kKindDynamicBase, 41));
    fleet.development = 0;
    fleet.date = GlobalData.startDate;
    fleet.home = 1;
    auto* army = new CLandUnit(CountryTable[2]);
    army->ownerId = 2;
    army->SetId(CObjectId(kKindDynamicBase, 42));
    army->development = 0;
    army->date = GlobalData.startDate;
    army->home = 1;
    // The army is put straight into the fleet's list and into no country's list, so the test must
    // take it out again and delete it.
    fleet.carriedLand.AddTail(army);
    const std::string first = UnitText(fleet.Write());
    EXPECT_NE(first.find("landunit = { id = { type = 4712 id = 42 }"), std::string::npos) << first;
    EXPECT_NE(first.find("owner = "), std::string::npos) << first;
    // A second write gives the same text, and the pending owner stays 0: naming the other country
    // in the block must not start a handover.
    EXPECT_EQ(UnitText(fleet.Write()), first);
    EXPECT_EQ(army->pendingOwnerId, 0u);
    fleet.carriedLand.RemoveAll();
    delete army;
}

TEST_F(UnitBlockTest, ReaderRepairsProvinces)
{
    // The world has 8 provinces, so 1 to 7 are valid ids and 8 is the first one too high. `logged`
    // tells whether the read raised the error count.
    struct Case {
        const char* body;
        uint32_t location;
        int32_t pathLength;
        bool logged;
    };
    // Bad locations fall back to the capital, 1. The path { 2 3 2 } keeps two entries because the
    // repeated 2 is dropped without a message, and { 0 9 3 } keeps just the 3 and is logged. A
    // retreat without a path is dropped silently. A bad home is logged though the location stands,
    // while a base or an unknown key in a land unit's block is passed over in silence.
    const Case cases[] = {
        {"{ name = \"A\" location = -1 }", 1, 0, true},
        {"{ name = \"A\" location = 99999 }", 1, 0, true},
        {"{ name = \"A\" location = 8 }", 1, 0, true},
        {"{ name = \"A\" location = 6 movement = { 2 3 2 } }", 6, 2, false},
        {"{ name = \"A\" location = 6 movement = { 0 9 3 } }", 6, 1, true},
        {"{ name = \"A\" location = 6 home = 12 }", 6, 0, true},
        {"{ name = \"A\" location = 5 }", 1, 0, true},
        {"{ name = \"A\" location = 6 retreat = yes }", 6, 0, false},
        {"{ name = \"A\" location = 6 prevprov = -2 target = 8 staging_province = 3 }", 6, 0, true},
        {"{ name = \"A\" location = 6 base = 12 unknown = { a = 1 } paratrooper = no }", 6, 0, false},
    };
    // Province 5 is a valid id, but while this flag is set the reader refuses it as a location.
    // The flag is cleared after the loop.
    provinces[5].ignored = 1;
    for (const Case& c : cases) {
        // The count is global and would carry one case's errors into the next.
        ExternalErrorCount = 0;
        CLandUnit unit(CountryTable[1]);
        ASSERT_EQ(ReadUnit(unit, c.body), 0) << c.body;
        EXPECT_EQ(unit.province, c.location) << c.body;
        EXPECT_EQ(unit.movePath.GetCount(), c.pathLength) << c.body;
        EXPECT_EQ(ExternalErrorCount > 0, c.logged) << c.body;
        EXPECT_EQ(unit.GetId().kind, kKindDynamicBase);
        EXPECT_FALSE(unit.retreating) << c.body;
        unit.SetLocation(0);
    }
    provinces[5].ignored = 0;
    // The lines name the key, the kind and the unit; bad ids are set to 0.
    const std::string log = DebugLog();
    EXPECT_NE(log.find("\tERROR : Invalid province ID (8) set as location for land unit (A) in in.txt, line 1. "
                       "Placing this unit at the capital instead.\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("\tERROR : Ignored province ID (5) set as location for land unit (A) in in.txt, line 1."),
              std::string::npos);
    EXPECT_NE(log.find("\tERROR : Invalid province ID (0) set as movement for land unit (A) in in.txt, line 1!\n"),
              std::string::npos);
    EXPECT_NE(log.find("Invalid province ID (-2) set as prevprov for land unit (A)"), std::string::npos);
    EXPECT_NE(log.find("Invalid province ID (8) set as target for land unit (A)"), std::string::npos);
    CLandUnit staged(CountryTable[1]);
    // 9 and 99 lie beyond the last province and become 0, while the staging province 3 is valid
    // and stays.
    ASSERT_EQ(ReadUnit(staged, "{ location = 6 target = 9 staging_province = 3 prevprov = 99 }"), 0);
    EXPECT_EQ(staged.target, 0);
    EXPECT_EQ(staged.stagingProvince, 3);
    EXPECT_EQ(staged.prevProvince, 0u);
    staged.SetLocation(0);
    // The staging province at the province count and below 0 count as 0 too; the target's last one holds.
    for (const char* body : {"{ location = 6 target = 7 staging_province = 8 }",
                             "{ location = 6 target = 7 staging_province = -1 }"}) {
        CLandUnit far(CountryTable[1]);
        ASSERT_EQ(ReadUnit(far, body), 0) << body;
        EXPECT_EQ(far.stagingProvince, 0) << body;
        EXPECT_EQ(far.target, 7) << body;
        far.SetLocation(0);
    }

    // hour = 5 at 10:00 starts the step at 05:00; a file ending inside the block answers -2.
    CLandUnit timed(CountryTable[1]);
    ASSERT_EQ(ReadUnit(timed, "{ location = 6 movement = { 7 } hour = 5 }"), 0);
    EXPECT_EQ(timed.stepStartDate.hour, 5);
    timed.SetLocation(0);
    CLandUnit cut(CountryTable[1]);
    // Neither the division's brace nor the unit's is closed, so the file ends two levels deep.
    qvtest::WriteFile("in.txt", "landunit = { location = 6 division = { strength = 3\n");
    CStatementReader reader("in.txt", "r");
    ASSERT_EQ(1, reader.ReadStatement());
    EXPECT_EQ(cut.Read(reader), -2);
    // The location came before the cut, so the unit may already stand in province 6 although the
    // read failed.
    cut.SetLocation(0);
}

TEST_F(UnitBlockTest, SavedUnitsReadBackToTheSameText)
{
    // Each form of the text, moving on an attack order, and retreating under it: a retreat's move
    // is that order, and reading it back must not lose it.
    for (int run = 0; run < 4; ++run) {
        // Runs 0 and 1 are the two forms while moving, and runs 2 and 3 the same two forms while
        // retreating.
        const int form = run % 2;
        const bool retreating = run >= 2;
        GameConstants.mod.on[41] = form == 0 ? 1 : 0;
        GameConstants.combat.integer[201] = 1;
        CLandUnit army(CountryTable[1]);
        army.SetId(CObjectId(kKindDynamicBase, 50));
        army.name = "2nd Army";
        army.development = 0;
        army.date = GlobalData.startDate;
        army.SetLocation(6);
        army.home = 7;
        army.prevProvince = 1;
        army.morale = 55.5f;
        army.dig_in = 2.0f;
        // Differs from the mission's target, 7, so a mix-up of the two in writing or reading would
        // change the text.
        army.target = 3;
        army.movePath.AddTail(7);
        army.nextStepDate = Today();
        army.nextStepDate.AddHours(12);
        army.stepStartDate = Today();
        army.stepStartDate.AddHours(-3);
        army.mission.Set(MISSION_ATTACK, 7, 1.0f, 1, 1, Today(), CGameDate(), -1, 0, 1, 0, 1.0f, 1);
        army.mission.SetTask(1, 7);
        army.retreating = retreating ? 1 : 0;
        auto* d = new CLandDivision();
        d->SetId(CObjectId(kKindDynamicBase, 51));
        d->type = 140;
        d->name = "";
        army.divisions.AddTail(d);
        const std::string first = UnitText(army.Write());
        // Takes the original off the map and frees the ids 50 and 51, which the copy is about to
        // claim from the text.
        army.SetLocation(0);
        army.Unregister();
        d->Unregister();
        CLandUnit copy(CountryTable[1]);
        // Cuts off the key before the first brace, because ReadUnit puts its own in front.
        ASSERT_EQ(ReadUnit(copy, first.substr(first.find('{'))), 0) << first;
        EXPECT_NE(first.find("mission = { type = attack target = 7"), std::string::npos) << first;
        EXPECT_EQ(first.find("retreat = yes") != std::string::npos, retreating) << first;
        EXPECT_EQ(UnitText(copy.Write()), first) << "form " << form << (retreating ? ", retreating" : "");
        EXPECT_EQ(copy.retreating, retreating ? 1 : 0);
        EXPECT_EQ(copy.mission.type, MISSION_ATTACK);
        EXPECT_EQ(copy.divisions.GetCount(), 1);
        copy.SetLocation(0);
        // The copy's divisions are unregistered as well as deleted, since the next run uses id 51
        // again. Deleting a division leaves its list node alone, so the walk can go on; RemoveAll
        // then drops the nodes.
        for (auto* n = copy.divisions.head; n; n = n->next) {
            n->value->Unregister();
            delete n->value;
        }
        copy.divisions.RemoveAll();
        copy.Unregister();
        for (auto* n = army.divisions.head; n; n = n->next)
            delete n->value;
        army.divisions.RemoveAll();
    }
}


TEST_F(UnitBlockTest, CarriedUnitsJoinTheOwnersList)
{
    const std::string other = GetCountryTag(2);
    ASSERT_FALSE(other.empty());
    auto* fleet = Owned<CNavalUnit>();
    // The fleet lies in sea province 4 and is based at 1. The army aboard names another owner,
    // while the air unit names none.
    ASSERT_EQ(ReadUnit(*fleet, "{ name = \"F\" location = 4 base = 1 landunit = { name = \"B\" owner = \"" + other +
                                    "\" location = 6 development = yes } airunit = { name = \"W\" base = 1 } }"),
              0);
    ASSERT_EQ(fleet->carriedLand.GetCount(), 1);
    ASSERT_EQ(fleet->carriedAir.GetCount(), 1);
    CUnit* army = fleet->carriedLand.head->value;
    CUnit* air = fleet->carriedAir.head->value;
    // Made for the fleet's owner, handed back to its own country on the next tick.
    EXPECT_EQ(army->owner, CountryTable[1]);
    EXPECT_EQ(army->pendingOwnerId, 2u);
    EXPECT_EQ(army->development, 1);
    EXPECT_EQ(army->carrier, fleet);
    EXPECT_EQ(air->carrier, fleet);
    // The carried units hang in the country's list as well as in the fleet's, so the country can
    // delete them and the test does not.
    EXPECT_TRUE(CountryTable[1]->units.Contains(army));
    EXPECT_TRUE(CountryTable[1]->units.Contains(air));
    EXPECT_EQ(fleet->base, 1u);
    const std::string first = UnitText(fleet->Write());
    EXPECT_NE(first.find("landunit = { id = "), std::string::npos) << first;
    EXPECT_NE(first.find("airunit = { id = "), std::string::npos) << first;
    EXPECT_NE(first.find("owner = \"" + other + "\""), std::string::npos) << first;
    EXPECT_EQ(UnitText(fleet->Write()), first);
}

TEST_F(UnitBlockTest, AirUnitBlock)
{
    struct Case {
        const char* what;
        const char* body;
        uint32_t location;
        uint32_t base;
        int32_t errors;
        int32_t path;
    };
    // A sea province as base is replaced by the capital at the cost of one error. An ignored or
    // too high base becomes 0 and is reported a second time as missing. So location 5 with base 5
    // gives one error for the location and two for the base, 3 in all.
    const Case cases[] = {
        {"no location, no base", "{ name = \"A\" }", 0, 0, 2, 0},
        {"ignored location and base", "{ name = \"A\" location = 5 base = 5 }", 1, 0, 3, 0},
        {"base at sea", "{ name = \"A\" location = 6 base = 4 }", 6, 1, 1, 0},
        {"base at the count", "{ name = \"A\" location = 6 base = 8 }", 6, 0, 2, 0},
        {"retreat without path", "{ name = \"A\" location = 6 base = 6 retreat = yes }", 6, 6, 0, 0},
        {"path twice named", "{ name = \"A\" location = 6 base = 6 movement = { 2 3 2 } }", 6, 6, 0, 2},
        {"unknown keys", "{ name = \"A\" location = 6 base = 6 wings = { 1 2 } paratrooper = yes }", 6, 6, 0, 0},
    };
    provinces[5].ignored = 1;
    for (const Case& c : cases) {
        ExternalErrorCount = 0;
        auto* air = Owned<CAirUnit>();
        ASSERT_EQ(ReadUnit(*air, c.body), 0) << c.what;
        EXPECT_EQ(air->province, c.location) << c.what;
        EXPECT_EQ(air->base, c.base) << c.what;
        EXPECT_EQ(ExternalErrorCount, c.errors) << c.what << "\n" << DebugLog();
        EXPECT_EQ(air->movePath.GetCount(), c.path) << c.what;
        EXPECT_FALSE(air->retreating) << c.what;
        EXPECT_EQ(air->paratrooper, 0) << c.what;
    }
    provinces[5].ignored = 0;
    const std::string log = DebugLog();
    EXPECT_NE(log.find("\tERROR : Invalid or missing base for air unit (A) in in.txt, line ~ 1!\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find("\tERROR : Non-land province ID (4) set as base for air unit (A) in in.txt, line 1. Placing"),
              std::string::npos);
    EXPECT_NE(log.find("\tERROR : Ignored province ID (5) set as base for air unit (A) in in.txt, line 1!\n"),
              std::string::npos);

    // Written, read, written: the wings and a paratrooper of another country alike, nothing changed.
    for (int form = 0; form < 2; ++form) {
        GameConstants.mod.on[41] = form == 0 ? 1 : 0;
        auto* air = Owned<CAirUnit>();
        // The second form counts from 80, because the first form's copies are still alive in the
        // country's list and hold 70 to 72.
        air->SetId(CObjectId(kKindDynamicBase, 70 + 10 * form));
        air->name = "1st Air";
        air->development = 0;
        air->date = GlobalData.startDate;
        air->SetLocation(6);
        air->SetBase(6);
        air->home = 6;
        auto* wing = new CAirDivision();
        wing->SetId(CObjectId(kKindDynamicBase, 71 + 10 * form));
        wing->type = 140;
        wing->owner = CountryTable[1];
        wing->unit = air;
        air->divisions.AddTail(wing);
        // The paratrooper belongs to country 2's list, unlike the copy read back later, which is
        // put in country 1's list with country 2 as its pending owner.
        auto* para = new CLandUnit(CountryTable[2]);
        CountryTable[2]->units.AddTail(para);
        para->ownerId = 2;
        para->SetId(CObjectId(kKindDynamicBase, 72 + 10 * form));
        para->development = 0;
        para->date = GlobalData.startDate;
        para->home = 6;
        air->LoadParatroopers(para);
        const std::string first = UnitText(air->Write());
        EXPECT_NE(first.find("landunit = { id = { type = 4712 id = " + std::to_string(72 + 10 * form) + " }"),
                  std::string::npos)
            << first;
        EXPECT_NE(first.find("owner = "), std::string::npos) << first;
        EXPECT_EQ(para->pendingOwnerId, 0u);
        // The wing and the paratrooper have ids of their own in the text, so all three originals
        // must give theirs up before the copy is read.
        air->Unregister();
        wing->Unregister();
        para->Unregister();
        auto* copy = Owned<CAirUnit>();
        ASSERT_EQ(ReadUnit(*copy, first.substr(first.find('{'))), 0) << first;
        EXPECT_EQ(UnitText(copy->Write()), first) << "form " << form;
        ASSERT_EQ(copy->carriedLand.GetCount(), 1);
        EXPECT_EQ(copy->carriedLand.head->value->pendingOwnerId, 2u);
        EXPECT_TRUE(CountryTable[1]->units.Contains(copy->carriedLand.head->value));
    }
}

TEST_F(UnitBlockTest, RebuiltStateOnTheHostOnly)
{
    // The date used in the blocks: hour 0 on 5 April 1941, April being month 3 when counted from
    // 0.
    const CGameDate blockDate(0, 5, 3, 1941);
    struct Case {
        const char* what;
        bool host;
        const char* body;
        size_t finishes;
        CGameDate finishAt;
        size_t updates;
    };
    // The order of the keys matters. The finish event takes the date the unit has when development
    // is read: the scenario's start if the date key comes later, the block's date if it came
    // before. A path gives the host one update at movetime. A client schedules neither event.
    const Case cases[] = {
        {"development before date", true, "{ location = 6 development = yes date = { year = 1941 month = april day = 5 } }",
         1, GlobalData.startDate, 0},
        {"development after date", true, "{ location = 6 date = { year = 1941 month = april day = 5 } development = yes }",
         1, blockDate, 0},
        {"development on a client", false, "{ location = 6 development = yes }", 0, {}, 0},
        {"path on the host", true,
         "{ location = 6 movement = { 7 2 } movetime = { year = 1941 month = april day = 5 hour = 0 } }", 0, {}, 1},
        {"path on a client", false,
         "{ location = 6 movement = { 7 2 } movetime = { year = 1941 month = april day = 5 hour = 0 } }", 0, {}, 0},
    };
    for (const Case& c : cases) {
        Join(c.host);
        // Events of the previous case would otherwise be counted with this one's.
        Scheduler.DeleteAll();
        auto* unit = Owned<CLandUnit>();
        ASSERT_EQ(ReadUnit(*unit, c.body), 0) << c.what;
        const auto finishes = Held(_CKVEVT_UNIT_FINISH_);
        ASSERT_EQ(finishes.size(), c.finishes) << c.what;
        for (CKVEvent* e : finishes) {
            EXPECT_EQ(e->GetStamp().TotalHours(), c.finishAt.TotalHours()) << c.what;
            EXPECT_EQ(e->GetReceiver(), unit->GetId()) << c.what;
        }
        const auto updates = Held(_CKVEVT_UNITSERVERUPDATE_);
        ASSERT_EQ(updates.size(), c.updates) << c.what;
        // The path itself is kept on host and client alike; the role decides just the event.
        EXPECT_EQ(unit->movePath.GetCount(), std::string(c.body).find("movement") != std::string::npos ? 2 : 0)
            << c.what;
        for (CKVEvent* e : updates) {
            EXPECT_EQ(e->GetStamp().TotalHours(), blockDate.TotalHours()) << c.what;
            EXPECT_EQ(e->GetReceiver(), kUnitServerId);
            // The event is addressed to the unit server, so the unit travels in the body: its
            // six-byte id at offset 14, then at 20 the first province of the path, 7.
            EXPECT_EQ(e->GetId(14), unit->GetId());
            EXPECT_EQ(e->GetU16(20), 7);
            // The unit keeps a pointer to the scheduled event, so the two must be the same object
            // and not merely equal.
            EXPECT_EQ(unit->pendingMoveEvent, e);
        }
        // Flushing shows that these events are held on this machine and none goes out to the
        // others.
        Scheduler.FlushOutgoing();
        EXPECT_TRUE(session.sent.empty()) << c.what;
    }

    // A leader number already in command elsewhere is reported; a block naming a leader frees itself.
    Join(true);
    auto* leader = new CLeader(CObjectId(kKindLeader, 7));
    leader->name = "Seven";
    GlobalData.leaders.AddTail(leader);
    auto* commanded = Owned<CLandUnit>();
    commanded->SetLeaderById(leader->GetId());
    ASSERT_EQ(leader->unit, commanded);
    auto* second = Owned<CLandUnit>();
    ASSERT_EQ(ReadUnit(*second, "{ name = \"Two\" location = 6 leader = 7 }"), 0);
    // The first command stands, and the second unit is left without a leader.
    EXPECT_EQ(second->leader, nullptr);
    EXPECT_NE(DebugLog().find("\tERROR : Leader [7, Seven] is set as commander on multiple units! in.txt, line ~1!\n"),
              std::string::npos)
        << DebugLog();
    // Taken before the read, to show that a block with a known leader's id updates that leader,
    // here his name, and adds no second one.
    const int32_t leaders = GlobalData.leaders.GetCount();
    auto* third = Owned<CLandUnit>();
    ASSERT_EQ(ReadUnit(*third, "{ location = 6 leader = { id = { type = 6 id = 7 } name = \"Renamed\" } }"), 0);
    EXPECT_EQ(GlobalData.leaders.GetCount(), leaders);
    EXPECT_EQ(third->leader, nullptr);
    EXPECT_EQ(leader->name, "Renamed");
    // This unit still commands the leader, and TearDown deletes the leaders before the countries
    // and their units, so the unit goes first.
    Drop(commanded);

    // Wing limit 3, seven wings: the host keeps the first three and sends 3 and 1 to two new groups.
    GameConstants.combat.integer[57] = 3;
    std::string wings;
    // Gives the wings the numbers 301 to 307, so the events can be matched to single wings.
    for (int i = 1; i <= 7; ++i)
        wings += " division = { id = { type = 4712 id = " + std::to_string(300 + i) + " } }";
    for (bool host : {true, false}) {
        Join(host);
        auto* air = Owned<CAirUnit>();
        ASSERT_EQ(ReadUnit(*air, "{ name = \"Big\" location = 6 base = 6" + wings + " }"), 0);
        EXPECT_NE(DebugLog().find("\tWARNING : Too many aircraft (7 with limit of 3) found in air unit (Big)"),
                  std::string::npos);
        Scheduler.FlushOutgoing();
        // A client logs the same warning but leaves the splitting to the host.
        if (!host) {
            EXPECT_TRUE(session.sent.empty());
            continue;
        }
        // Seven wings less the three kept leave four: a new group with three wings at indexes 0 to
        // 3, then a new group with one at 4 and 5.
        const std::vector<uint16_t> expected = {_CKVEVT_CREATE_AIR_,   _CKVEVT_ADD_DIVISION_, _CKVEVT_ADD_DIVISION_,
                                                _CKVEVT_ADD_DIVISION_, _CKVEVT_CREATE_AIR_,   _CKVEVT_ADD_DIVISION_};
        ASSERT_EQ(session.Types(), expected);
        // The creating event holds the new group's id at offset 24. The adding events name the
        // group at 14 and the wing at 20.
        const CObjectId firstGroup = session.IdAt(0, 24);
        const CObjectId secondGroup = session.IdAt(4, 24);
        EXPECT_NE(firstGroup, secondGroup);
        EXPECT_FALSE(firstGroup.IsNull());
        for (size_t i : {1u, 2u, 3u})
            EXPECT_EQ(session.IdAt(i, 14), firstGroup);
        EXPECT_EQ(session.IdAt(5, 14), secondGroup);
        // The wings are moved in file order, from the fourth, 304, to the last, 307.
        EXPECT_EQ(session.IdAt(1, 20), CObjectId(kKindDynamicBase, 304));
        EXPECT_EQ(session.IdAt(5, 20), CObjectId(kKindDynamicBase, 307));
        // In a creating event offset 14 holds a 32-bit province, here the big group's own
        // location, 6.
        EXPECT_EQ(ReadLE32(&session.sent[0].at(14)), 6u);
    }
}

TEST_F(UnitBlockTest, FileIdsAreAlikeOnEveryMachine)
{
    // The header's id seeds the file's counter on the host and on a client, whose own kind is 4713.
    GameConstants.combat.integer[57] = 1;
    std::vector<CObjectId> given[2];
    for (int machine = 0; machine < 2; ++machine) {
        const bool host = machine == 0;
        FreeObjectRegistries();
        // The first reset starts an empty registry for this machine; the second supplies the
        // header's id, 100, as the seed.
        ResetObjectRegistries(CObjectId(), host ? 0 : 1);
        ResetObjectRegistries(CObjectId(kKindDynamicBase, 100), host ? 0 : 1);
        Join(host);
        // Must come before the first read, so that units and divisions without an id in the file
        // draw from the file's counter.
        OpenFileIds();
        auto* first = Owned<CAirUnit>();
        ASSERT_EQ(ReadUnit(*first, "{ location = 6 base = 6 division = { } division = { } }"), 0);
        // The host's split waits for the file's ids: nothing is sent while the file is read.
        Scheduler.FlushOutgoing();
        EXPECT_TRUE(session.sent.empty());
        auto* second = Owned<CLandUnit>();
        ASSERT_EQ(ReadUnit(*second, "{ location = 6 }"), 0);
        // Noted before the file's ids are closed, as the last number the file used; the host's own
        // numbers are checked against it.
        const uint32_t lastOfFile = FileIdState.id;
        // The ids as the file gave them: on the host the split below moves a wing away.
        for (CUnit* unit : {static_cast<CUnit*>(first), static_cast<CUnit*>(second)}) {
            given[machine].push_back(unit->GetId());
            for (auto* n = unit->divisions.head; n; n = n->next)
                given[machine].push_back(n->value->GetId());
        }
        // Closing releases the split held back during the read, and the flush after it sends the
        // two events: the new group and its one wing.
        CloseFileIds();
        Scheduler.FlushOutgoing();
        // Drawn after the flush, so on the host the new group has already taken the next number
        // and this id is the one after that.
        const CObjectId runtime = NewDynamicId();
        if (host) {
            ASSERT_EQ(session.Types().size(), 2u);
            // The host's own ids come after every id of the file: the new group's (made on the host
            // as the event is sent); its built-in leader is numbered in a kind of its own.
            EXPECT_EQ(session.IdAt(0, 24), CObjectId(kKindDynamicBase, lastOfFile + 1));
            EXPECT_EQ(runtime, CObjectId(kKindDynamicBase, lastOfFile + 2));
        } else {
            EXPECT_TRUE(session.sent.empty());
            const uint16_t runtimeKind = runtime.kind;
            EXPECT_EQ(runtimeKind, kKindDynamicBase + 1);
        }
        // Both units must be gone before the next round frees the registries they are entered in.
        Drop(first);
        Drop(second);
    }
    // Units and divisions got the same ids in the same order on both machines, so events that name
    // them by id mean the same object everywhere.
    EXPECT_EQ(given[0], given[1]);
    const CObjectId firstGiven = given[0].front();
    const uint32_t firstNumber = firstGiven.id;
    const uint16_t firstKind = firstGiven.kind;
    // The seed itself is not handed out again: numbering starts above the header's 100.
    EXPECT_GT(firstNumber, 100u);
    EXPECT_EQ(firstKind, kKindDynamicBase);
}

}  // namespace
