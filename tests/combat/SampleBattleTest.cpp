// A land battle in the started sample game: two hostile armies, the creation, joins and start
// through their events, then the real clock fights it hour by hour; a side that breaks leaves it
// (the beaten defender is taken out by hand if nothing else ends it first; standing in the province, it
// joins again) and the end tells the countries. The battle's events equal
// the recorded log, and a second run gives the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "combat/Battles.h"
#include "combat/Combat.h"
#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "app/headless/HeadlessRun.h"
#include "engine/KVEvent.h"
#include "map/Province.h"
#include "support/SampleArmy.h"
#include "support/TempDir.h"
#include "units/Division.h"
#include "units/DivisionModel.h"
#include "units/Unit.h"

namespace {

std::vector<std::string>* BattleLines = nullptr;
int32_t StartHours = 0;

uint32_t BattleProvince = 0;
std::vector<CObjectId> BattleIds;

// The events of battles in the sample battle's province: the computer fights elsewhere meanwhile.
bool IsBattleEvent(const CKVEvent& event)
{
    const uint16_t type = event.GetType();
    if (!((type >= _CKVEVT_COMBAT_CREATE_ && type <= _CKVEVT_COMBAT_ENDED_) || type == 122 || type == 127 ||
          type == 128 || type == 143 || type == 268))
        return false;
    const CObjectId to = event.GetReceiver();
    if (type == 127 || type == 128)
        return event.GetU32(14) == BattleProvince;
    if (to.kind == kKindProvince) {
        if (to.id == BattleProvince && type == _CKVEVT_COMBAT_CREATE_)
            BattleIds.push_back(event.GetId(18));
        return to.id == BattleProvince;
    }
    if (const Combat* battle = FindCombat(to))
        return battle->province && battle->province->identifier == BattleProvince;
    // Told to others: by the battle's id.
    return std::find(BattleIds.begin(), BattleIds.end(), event.GetId(18)) != BattleIds.end();
}

void RecordBattleEvent(const CKVEvent& event)
{
    if (!BattleLines || !IsBattleEvent(event))
        return;
    const uint16_t size = event.blockSize;
    std::ostringstream line;
    line << "hour " << (GameTimer ? GameTimer->date.TotalHours() - StartHours : -1) << " type " << event.GetType()
         << " to " << event.GetReceiver().kind << ":" << event.GetReceiver().id << " |";
    char hex[4];
    for (uint16_t i = 14; i < size; ++i) {
        std::snprintf(hex, sizeof hex, " %02x", event.data[i]);
        line << hex;
    }
    BattleLines->push_back(line.str());
}

class SampleBattleTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        std::filesystem::copy(QV_DATA_DIR, ".", std::filesystem::copy_options::recursive);
    }

    static CLandUnit* Army(CCountry* owner, uint32_t where, int divisions, float strength)
    {
        return qvtest::SampleArmy(owner, where, divisions, strength);
    }

    struct CRun {
        std::vector<std::string> lines;
        bool placed = false;
        bool left = false;
        bool byHand = false;
        int32_t leftAtHour = -1;
        uint32_t battleProvince = 0;
        CCountry* attackerCountry = nullptr;
        CCountry* controllerAfter = nullptr;
        CCountry* defenderCountry = nullptr;
    };

    CRun Run()
    {
        CRun run;
        HeadlessOptions o;
        o.days = 10;
        o.seed = 3;
        // The player leads the attacker: against the whole army in the province the computer would
        // call its attack off at once.
        o.net.countryTag = "U02";
        CLandUnit* attacker = nullptr;
        CLandUnit* defender = nullptr;
        CObjectId defenderId;
        CCountry* defenderOwner = nullptr;
        o.beforeDays = [&](const HeadlessSummary&) {
            CCountry* red = GetCountry(GetCountryIdByTag("U02"));
            CCountry* blue = GetCountry(GetCountryIdByTag("U03"));
            ASSERT_NE(red, nullptr);
            ASSERT_NE(blue, nullptr);
            ASSERT_TRUE(red->IsAtWarWith(blue->GetIndex()));
            // A province of the defender next to one of the attacker's.
            uint32_t from = 0, into = 0;
            for (auto* n = blue->controlled_provinces.head; n && !into; n = n->next)
                for (auto* m = red->controlled_provinces.head; m && !into; m = m->next)
                    if (IsProvinceIdInMap(int32_t(n->value)) && IsProvinceIdInMap(int32_t(m->value)) &&
                        GetProvince(n->value)->IsLand() && GetProvince(m->value)->HasNeighbour(int32_t(n->value))) {
                        from = m->value;
                        into = n->value;
                    }
            ASSERT_NE(into, 0u);
            run.battleProvince = into;
            BattleProvince = into;
            BattleIds.clear();
            run.attackerCountry = red;
            StartHours = GameTimer->date.TotalHours();
            // Stocks for both: a division without supplies barely fights in the sample.
            for (CCountry* c : {red, blue}) {
                c->AddSupplies(5000.0f);
                c->AddOil(5000.0f);
            }
            attacker = Army(red, from, 3, 100.0f);
            defender = Army(blue, into, 1, 20.0f);
            defenderId = defender->GetId();
            defenderOwner = blue;

            const CObjectId battle = NewDynamicId();
            auto* create = new CKVEvent30(_CKVEVT_COMBAT_CREATE_, GetProvince(into)->GetId());
            create->SetU32(14, static_cast<uint32_t>(kCombatLand));
            create->SetId(18, battle);
            create->SetDate(24, GameTimer->date);
            SendEventNow(create);
            ASSERT_NE(FindCombat(battle), nullptr);
            for (auto [unit, isAttacker] : {std::pair<CUnit*, bool>{attacker, true}, {defender, false}}) {
                auto* join = new CKVEvent30(_CKVEVT_COMBAT_ADD_UNIT_, battle);
                join->SetId(14, battle);
                join->SetId(20, unit->GetId());
                join->SetU8(26, isAttacker ? 1 : 0);
                SendEventNow(join);
            }
            auto* start = new CKVEvent30(_CKVEVT_COMBAT_STARTED_, battle);
            start->SetU32(14, static_cast<uint32_t>(kCombatLand));
            start->SetId(18, battle);
            SendEventNow(start);
            run.placed = true;
        };
        o.afterFrame = [&] {
            if (!GameTimer || !defender || run.left)
                return;
            // A retreat may have taken it away, or killed it: found again by its id.
            if (FindDynamicObject(defenderId) != defender || defender->deleting || defender->combats.IsEmpty()) {
                run.leftAtHour = GameTimer->date.TotalHours() - StartHours;
                run.left = true;
                run.controllerAfter = GetProvince(run.battleProvince)->controller;
                run.defenderCountry = defenderOwner;
                return;
            }
            const CDivision* d = defender->divisions.head ? defender->divisions.head->value : nullptr;
            if (!d || d->organisation > 0.0f)
                return;
            // Beaten: it leaves the battle, the last of its side.
            run.leftAtHour = GameTimer->date.TotalHours() - StartHours;
            Combat* battle = defender->combats.head->value;
            auto* leave = new CKVEvent30(_CKVEVT_COMBAT_REMOVE_UNIT_, battle->GetId());
            leave->SetId(14, battle->GetId());
            leave->SetId(20, defender->GetId());
            SendEventNow(leave);
            run.left = true;
            run.byHand = true;
            run.controllerAfter = GetProvince(run.battleProvince)->controller;
            run.defenderCountry = defender->GetOwner();
        };
        BattleLines = &run.lines;
        RouteObserver = RecordBattleEvent;
        const HeadlessSummary summary = RunHeadless(o);
        RouteObserver = nullptr;
        BattleLines = nullptr;
        EXPECT_TRUE(summary.started) << summary.startError;
        detail::ResetLogState();
        return run;
    }
};

TEST_F(SampleBattleTest, HourlyPhasesToAnEndThatTellsTheCountries)
{
    const CRun one = Run();
    ASSERT_TRUE(one.placed);
    ASSERT_TRUE(one.left);
    EXPECT_GE(one.leftAtHour, 2);
    // The winner stands next door: only its own units in the province would take it.
    EXPECT_EQ(one.controllerAfter, one.defenderCountry);
    auto count = [&](uint16_t type) {
        size_t n = 0;
        const std::string key = " type " + std::to_string(type) + " ";
        for (const std::string& l : one.lines)
            n += l.find(key) != std::string::npos;
        return n;
    };
    // One phase an hour from the first to the end. A defender taken out by hand still stands in the
    // province, and the battle takes it back as a defender the next hour: the end is the battle's own.
    // When the hand did end it, the phase already scheduled comes and does nothing.
    auto hoursOf = [&](uint16_t type) {
        std::vector<int32_t> hours;
        const std::string key = " type " + std::to_string(type) + " ";
        for (const std::string& l : one.lines)
            if (l.find(key) != std::string::npos)
                hours.push_back(std::atoi(l.c_str() + 5));
        return hours;
    };
    const std::vector<int32_t> phases = hoursOf(_CKVEVT_COMBAT_PHASE_);
    const std::vector<int32_t> ends = hoursOf(_CKVEVT_COMBAT_ENDED_);
    ASSERT_FALSE(ends.empty());
    ASSERT_FALSE(phases.empty());
    for (size_t i = 0; i < phases.size(); ++i)
        EXPECT_EQ(phases[i], static_cast<int32_t>(i) + 1) << "phase " << i;
    EXPECT_GE(ends.front(), one.leftAtHour);
    EXPECT_EQ(phases.back(), ends.front() + (one.byHand && ends.front() == one.leftAtHour ? 1 : 0));
    EXPECT_EQ(count(127), 1u);
    EXPECT_EQ(count(128), 1u);

    // The recorded log; QV_WRITE_GOLDEN writes it anew.
    qvtest::ExpectGoldenLines("tests/combat/SampleBattleGolden.txt", one.lines);

    const CRun two = Run();
    EXPECT_EQ(one.lines, two.lines);
}

}  // namespace
