// The battle history (records, merges, saving) and the losses report with the balance of a battle.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/ScriptBlock.h"
#include "support/TempDir.h"
#include "support/TestBattles.h"

#include "combat/BattleHistory.h"
#include "combat/Battles.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "database/MiscConstants.h"
#include "engine/GameTimer.h"
#include "gamescreen/HumanCountry.h"
#include "map/Province.h"
#include "units/Division.h"
#include "units/Equipment.h"
#include "units/Leader.h"
#include "units/EquipmentListText.h"
#include "units/Unit.h"

namespace {

// Runs battles in a small world of six provinces and two countries, built anew for each test, and
// checks what the history keeps, saves and prints about them, then the balance and the losses
// report. Battles reach the history as a fixed sequence of calls: unit joins, the beginning, then
// the end, with the game clock moved forward in between. The world lives in globals such as the
// clock, the country table and the constants, so whatever a test changes there has to be put back
// when it finishes.
void SetHistoryText(const char* tag, const char* text)
{
    char* copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    TextDB.Set(tag, copy);
}

constexpr uint32_t kRed = 1, kBlue = 2;

// The fixture owns the units, battles and leader through its own members, while the countries are
// owned through CountryTable. Pointers returned by its helpers are borrowed and must not be
// deleted by a test.
class BattleHistoryTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        qvtest::StartValidatedLogs();
        // The registries are reset before the first object with an id, the leader, is made.
        ResetObjectRegistries(CObjectId(), 0);
        leader77 = std::make_unique<CLeader>(CObjectId(kKindLeader, 77));
        GameTimer = new CGameTimer;
        GameTimer->date = CGameDate(0, 1, 0, 1940);
        provinces = new CProvince[kProvinces];
        // Each province's identifier equals its index, so provinces[2] is the one saved as
        // province = 2.
        for (uint32_t i = 0; i < kProvinces; ++i)
            provinces[i].SetIdentifier(i);
        ProvinceArray = provinces;
        ProvinceCount = kProvinces;
        // This pointer is a second reference to the country in CountryTable; TearDown deletes it
        // through the table and not through the member.
        human = new CHumanCountry(kRed);
        CountryTable[kRed] = human;
        CountryTable[kBlue] = new CCountry(kBlue);
    }
    void TearDown() override
    {
        // Battles go first: they have to be destroyed before GameConstants is reset further down,
        // because the losses test sets a constant that must still hold when its battle frees its
        // tallies.
        battles.clear();
        for (CUnit* u : units) {
            // The battles are already gone, so the unit's list of them is emptied, and its leader
            // is detached, before the unit is deleted.
            u->combats.RemoveAll();
            u->SetLeader(nullptr);
            delete u;
        }
        units.clear();
        leader77.reset();
        HumanCountry = nullptr;
        // Iterating by reference lets the loop null the table's own slots. Deleting the empty
        // slots does nothing.
        for (CCountry*& c : CountryTable) {
            delete c;
            c = nullptr;
        }
        for (int32_t& kind : CountryControllerKind)
            kind = kControllerComputer;
        delete[] provinces;
        ProvinceArray = nullptr;
        ProvinceCount = 0;
        GameConstants = CGameConstants();
        SetEquipmentListStyle(0);
        delete GameTimer;
        GameTimer = nullptr;
        FreeObjectRegistries();
        qvtest::EndValidatedLogs();
        qvtest::TempDirTest::TearDown();
    }

    // The country must already be in CountryTable. With the defaults, each division counts 10 * 1
    // in the balance test, so an army of three weighs 30.
    CUnit* Army(uint32_t country, int32_t divisions, float strength = 10.0f, float organisation = 1.0f)
    {
        auto* unit = new CLandUnit(CountryTable[country]);
        unit->AssignNewId();
        for (int32_t i = 0; i < divisions; ++i) {
            auto* d = new CLandDivision;
            d->AssignNewId();
            d->unit = unit;
            d->owner = CountryTable[country];
            d->strength = strength;
            d->organisation = organisation;
            unit->divisions.AddTail(d);
        }
        units.push_back(unit);
        return unit;
    }

    // The index must be below kProvinces. The returned pointer stays good when the vector grows,
    // because the vector moves the owning pointers and not the battles.
    Combat* Battle(uint32_t where = 2)
    {
        battles.push_back(std::make_unique<Landcombat>(&provinces[where], NewDynamicId()));
        return battles.back().get();
    }

    // A battle of red attacking blue in province 2, recorded from its joins to its end.
    Combat* Fight(CBattleHistory& history, int32_t redDivisions, int32_t blueDivisions, int32_t endAfterDays)
    {
        Combat* battle = Battle();
        CUnit* red = Army(kRed, redDivisions);
        red->SetLeader(&general());
        CUnit* blue = Army(kBlue, blueDivisions);
        // Each side is put in the battle, and its country listed, before its join is recorded, so
        // the history is told of a unit that is already in place.
        PutInBattle(*battle, red, true);
        battle->attacker->countries.AddTail(kRed);
        history.RecordUnitJoin(battle, red, true);
        PutInBattle(*battle, blue, false);
        battle->defender->countries.AddTail(kBlue);
        history.RecordUnitJoin(battle, blue, false);
        history.OnBattleBegin(battle);
        // The clock is left at the end of the battle, so a second call begins from there unless
        // the test sets the date itself.
        GameTimer->date.AddDays(endAfterDays);
        // Marking the defender as lost before the end is recorded is what makes the attacker the
        // winner in the record.
        battle->defender->lost = 1;
        history.RecordBattleEnd(battle);
        return battle;
    }

    // Valid indices run from 0 to 5, which makes 6 the first province outside the map in the
    // reading test.
    static constexpr uint32_t kProvinces = 6;
    CProvince* provinces = nullptr;
    CHumanCountry* human = nullptr;
    std::unique_ptr<CLeader> leader77;
    CLeader& general() { return *leader77; }
    std::vector<CUnit*> units;
    std::vector<std::unique_ptr<Combat>> battles;
};

}  // namespace

TEST_F(BattleHistoryTest, ARestartWithinThreeDaysContinuesTheRecord)
{
    struct Case {
        int32_t daysBetween;
        int32_t records;
    };
    // The gap counts from the end of the first battle. Three days is the last gap that continues
    // the record and four the first that opens a new one; zero covers a restart on the same day.
    for (const Case& c : {Case{3, 1}, Case{4, 2}, Case{0, 1}}) {
        SCOPED_TRACE(c.daysBetween);
        // A fresh history for each case keeps the records of earlier cases out of the count.
        CBattleHistory history;
        GameTimer->date = CGameDate(0, 1, 0, 1940);
        Fight(history, 2, 1, 1);
        ASSERT_EQ(history.entries.GetCount(), 1);
        const CBattleRecord& first = *history.entries.head->value->battle;
        EXPECT_EQ(first.stillActive, 0);
        EXPECT_EQ(first.attackers.winner, 1);
        EXPECT_EQ(first.defenders.winner, 0);
        EXPECT_EQ(first.attackers.nation, int32_t(kRed));
        // Ended on the day after it started: D = 1, at least 2.
        EXPECT_FLOAT_EQ(first.importance, std::sqrt(2.0f) * 1.0f);

        GameTimer->date.AddDays(c.daysBetween);
        Combat* again = Fight(history, 3, 2, 2);
        EXPECT_EQ(history.entries.GetCount(), c.records);
        const CBattleRecord& last = *history.entries.tail->value->battle;
        // In the merged cases this is the first battle's record, now carrying the id of the
        // second, and its largest division count has risen from 2 to 3.
        EXPECT_EQ(last.battleId, again->GetId());
        EXPECT_EQ(last.stillActive, 0);
        EXPECT_EQ(last.attackers.maxDivisions, 3);
        if (c.records == 1) {
            EXPECT_EQ(last.startDate.day, 1);  // its start remains
        } else {
            // The first battle starts on day 1 and lasts one day, so with a gap of four the new
            // record starts on day 1 + 1 + 4 = 6.
            EXPECT_EQ(last.startDate.day, 1 + 1 + c.daysBetween);
        }
    }
}

TEST_F(BattleHistoryTest, AirBattlesAndEmptyStrikesLeaveNoRecord)
{
    CBattleHistory history;
    Combat* air = Battle();
    // Built by hand because Army makes land units; adding it to units lets TearDown delete it like
    // the others.
    auto* planes = new CAirUnit(CountryTable[kRed]);
    planes->AssignNewId();
    planes->divisions.AddTail(new CDivision);
    units.push_back(planes);
    PutInBattle(*air, planes, true);
    history.RecordUnitJoin(air, planes, true);
    // The join already creates a record, so the zero after the beginning means that OnBattleBegin
    // removed it.
    EXPECT_EQ(history.entries.GetCount(), 1);
    history.OnBattleBegin(air);
    EXPECT_EQ(history.entries.GetCount(), 0);

    Combat* strike = Battle();
    // Army still builds a land unit here; the battle's kind is what sets this case apart. Its
    // record survives the beginning and is dropped at the end.
    strike->kind = kCombatBombardNavalB;
    CUnit* fleet = Army(kRed, 1);
    PutInBattle(*strike, fleet, true);
    history.RecordUnitJoin(strike, fleet, true);
    history.OnBattleBegin(strike);
    EXPECT_EQ(history.entries.GetCount(), 1);
    history.RecordBattleEnd(strike);
    EXPECT_EQ(history.entries.GetCount(), 0);
}

TEST_F(BattleHistoryTest, WriteReadWriteIsTheSameAndForeignProvincesAreDropped)
{
    CBattleHistory history;
    Combat* battle = Fight(history, 2, 20, 0);
    history.RecordCommander(battle, &general(), true);
    history.RecordRank(&general(), 2);
    // Still running with no divisions: not saved.
    history.FindOrCreateRecord(Battle(3));
    const std::string a = qvtest::Flat(qvtest::PrintedPair("battlehistory", history.Write()), true);
    EXPECT_NE(a.find("recordedbattle = { id = "), std::string::npos);
    EXPECT_NE(a.find("province = 2 "), std::string::npos);
    EXPECT_EQ(a.find("province = 3 "), std::string::npos);
    EXPECT_NE(a.find("recordedleaderevent = { date = "), std::string::npos);
    EXPECT_NE(a.find("rank = 2 }"), std::string::npos);

    // Read back into a history that holds something already, plus a record of no province.
    std::string text = a;
    // The text goes in before the last closing brace, so both extra records are inside the
    // battlehistory block.
    text.insert(text.rfind('}'), "recordedbattle = { province = 6 attackers = { maxdivisions = 2 } } "
                                 "recordedbattle = { province = 0 } ");
    qvtest::WriteFile("in.txt", text);
    CBattleHistory loaded;
    // This entry must vanish on reading. If Read added to what is there, the count below would be
    // 3 and the second text would differ.
    loaded.RecordRank(&general(), 1);
    {
        CStatementReader reader("in.txt", "r");
        ASSERT_EQ(reader.ReadStatement(), 1);
        EXPECT_EQ(loaded.Read(reader), 0);
    }
    // What remains is one battle and one leader event. The two inserted records are dropped with
    // two errors counted, yet Read still returns 0.
    EXPECT_EQ(loaded.entries.GetCount(), 2);
    EXPECT_EQ(ExternalErrorCount, 2);
    const std::string b = qvtest::Flat(qvtest::PrintedPair("battlehistory", loaded.Write()), true);
    EXPECT_EQ(a, b);
}

// A battle's record is the one nearest the tail with its id, through loads, merges and removals.
TEST_F(BattleHistoryTest, ABattlesRecordIsTheLatestWithItsId)
{
    const CObjectId shared = NewDynamicId();
    const std::string idText =
        "id = { type = " + std::to_string(shared.kind) + " id = " + std::to_string(shared.id) + " } ";
    qvtest::WriteFile("in.txt", "battlehistory = { recordedbattle = { " + idText +
                                    "province = 1 attackers = { maxdivisions = 1 } } "
                                    "recordedbattle = { " + idText + "province = 2 attackers = { maxdivisions = 2 } } }");
    CBattleHistory history;
    {
        CStatementReader reader("in.txt", "r");
        ASSERT_EQ(reader.ReadStatement(), 1);
        ASSERT_EQ(history.Read(reader), 0);
    }
    // Loading keeps both records although they share an id, so a lookup has to choose between
    // them.
    ASSERT_EQ(history.entries.GetCount(), 2);
    CBattleRecord* earlier = history.entries.head->value->battle;
    CBattleRecord* later = history.entries.tail->value->battle;
    battles.push_back(std::make_unique<Landcombat>(&provinces[2], shared));
    const Combat* loaded = battles.back().get();
    EXPECT_EQ(history.FindRecord(loaded), later);
    history.RemoveRecord(later);
    // Once the later record is removed, the lookup must fall back to the earlier one with the same
    // id and not report that none exists.
    EXPECT_EQ(history.FindRecord(loaded), earlier);
    history.RemoveRecord(later);  // no longer held: nothing happens
    EXPECT_EQ(history.entries.GetCount(), 1);

    // A battle that flares up again takes over the ended record, which is found by the new battle.
    GameTimer->date = CGameDate(0, 1, 0, 1940);
    Combat* first = Fight(history, 2, 1, 1);
    CBattleRecord* ended = history.FindRecord(first);
    ASSERT_NE(ended, nullptr);
    // The second battle starts on the day the first one ended, a gap of zero, so it continues that
    // record.
    Combat* again = Fight(history, 3, 2, 1);
    EXPECT_EQ(history.FindRecord(again), ended);
    // The record now carries the new battle's id, so the old battle must no longer lead to it.
    EXPECT_EQ(history.FindRecord(first), nullptr);
    EXPECT_EQ(history.FindRecord(loaded), earlier);

    history.Clear();
    EXPECT_EQ(history.FindRecord(again), nullptr);
    EXPECT_EQ(history.FindRecord(loaded), nullptr);
    // After Clear the same battle gets a new record, so no lookup may still lead to one that was
    // removed.
    EXPECT_EQ(history.FindOrCreateRecord(again)->battleId, again->GetId());
    EXPECT_EQ(history.entries.GetCount(), 1);
}

TEST_F(BattleHistoryTest, TheCareerLineNamesSizeDatesAndSide)
{
    // The seven fields are separated by bars, so the checks below can tell which text landed in
    // which place.
    SetHistoryText("HIST_LEADERLAND", "%s|%s|%s|%s|%s|%s|%s");
    SetHistoryText("HIST_DATE", "on %s");
    SetHistoryText("HIST_DATE2", "from %s to %s");
    SetHistoryText("HIST_CORPS", "corps");
    SetHistoryText("HIST_PART", "part");
    SetHistoryText("HIST_LEAD", "lead");
    SetHistoryText("HIST_WINNING", "won");
    SetHistoryText("HIST_ATTACK", "attack");
    CBattleHistory history;
    Fight(history, 2, 20, 0);  // n = trunc(0.8 * 2 + 0.2 * 20) = 5
    const CLeader* leader = &general();
    CLinkedList<CBattleHistoryEntry*> career;
    history.CollectLeaderEntries(leader, career);
    ASSERT_EQ(career.GetCount(), 1);
    const std::string line = history.GetEntryText(leader, career.head->value, false);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    // Fight records no commander, and the line says part and not lead.
    EXPECT_EQ(line.rfind("part|won|attack|", 0), 0u) << line;
    // The battle began and ended on the same day, so the line uses the text with one date and not
    // the one with from and to.
    EXPECT_NE(line.find("|corps|on "), std::string::npos) << line;
    EXPECT_EQ(line.back(), '\n');
    // The sides of a country, for the ledger.
    CLinkedList<CBattleSideRecord*> sides;
    history.CollectCountrySides(int32_t(kBlue), sides);
    ASSERT_EQ(sides.GetCount(), 1);
    EXPECT_EQ(sides.head->value->maxDivisions, 20);
}

TEST_F(BattleHistoryTest, BalanceIsTheAttackersShareOfStrengthTimesOrganisation)
{
    Combat* battle = Battle();
    EXPECT_FLOAT_EQ(battle->GetBalance(), 0.5f);  // 0.001 against 0.001
    PutInBattle(*battle, Army(kRed, 3, 10.0f, 1.0f), true);
    PutInBattle(*battle, Army(kBlue, 1, 10.0f, 0.5f), false);
    // Red weighs 3 * 10 * 1 = 30 and blue 1 * 10 * 0.5 = 5, giving about 0.857. The 0.001 is not
    // added to sides that have strength: 30.001 / 35.002 would fall outside the comparison's
    // tolerance.
    EXPECT_FLOAT_EQ(battle->GetBalance(), 30.0f / 35.0f);
    for (CUnit* u : units)
        TakeOutOfBattle(*battle, u);
}

TEST_F(BattleHistoryTest, LossesReportByStyleAndModTexts)
{
    HumanCountry = human;
    CountryControllerKind[kRed] = kControllerLocalHuman;
    SetHistoryText(EquipmentNameKey(0), "Infantry");
    SetHistoryText("COMBAT_ATTACKER", "attacker");
    SetHistoryText("COMBAT_DEFENDER", "defender");
    SetHistoryText("COMBAT_LOSSES_INFLICTED_STYLE_1", "Inflicted by the");
    SetHistoryText("COMBAT_LOSSES_TAKEN_STYLE_1", "Taken by the");
    // A header with a conversion and no argument, a line with one conversion too few.
    SetHistoryText("COMBAT_LOSSES_HEADER_STYLE_0", "Losses %d\n");
    SetHistoryText("COMBAT_LOSSES_TEXT_STYLE_0", "%s lost %d\n");
    Combat* battle = Battle();
    battle->attacker->countries.AddTail(kRed);
    battle->defender->countries.AddTail(kBlue);
    // One tally without a country holds the totals and another holds red's own share. Their losses
    // differ, 2 against 1, so the report reveals which tally a number came from.
    auto* totals = new Combat::EquipmentTally;
    totals->country = kNoCountryId;
    totals->gained[0] = 5;
    totals->lost[0] = 2;
    auto* own = new Combat::EquipmentTally;
    own->country = kRed;
    own->gained[0] = 5;
    own->lost[0] = 1;
    battle->equipmentTallies.AddTail(totals);
    battle->equipmentTallies.AddTail(own);

    // mod 7 below 2: no report at all.
    GameConstants.mod.value[7] = 2.0f;  // the battle frees its tallies
    // The value stays at 2 and just this flag is cleared, so the report depends on the flag.
    GameConstants.mod.on2[7] = 0;
    EXPECT_EQ(battle->BuildLossesReport(), nullptr);
    GameConstants.mod.on2[7] = 1;

    SetEquipmentListStyle(1);
    // The taken line pairs the total loss of 2 with red's own loss of 1.
    EXPECT_STREQ(battle->BuildLossesReport(),
                 "Inflicted by the attacker\nInfantry : \xA7J5\xA7\xA7\nTaken by the attacker\nInfantry : 2 / \xA7R1\xA7\xA7\n");

    SetEquipmentListStyle(0);
    // With no argument for it, the header's %d stays as written. The line text has room for the
    // name and one number, so it prints 5 and the loss count is left out.
    const std::string expected = std::string("Losses %d\n") + GetCountryName(int32_t(kRed)) +
                                 "\nInfantry lost 5\n--------------------------\ndefender : attacker\nInfantry lost 5\n";
    EXPECT_EQ(battle->BuildLossesReport(), expected);

    SetEquipmentListStyle(3);
    // This style yields an empty string, unlike the null returned when the constant switches the
    // report off, so callers have to tell the two apart.
    EXPECT_STREQ(battle->BuildLossesReport(), "");
    EXPECT_TRUE(battle->IsPlayerInvolved());
}
