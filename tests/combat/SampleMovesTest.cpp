// Two hostile armies in the started sample game, ordered into each other's way with the move
// order on the real clock: each steps a province a day along its path, the attacker comes up to
// the defender's province and waits there. The move and battle events equal the recorded log, and
// a second run gives the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "combat/Combat.h"
#include "combat/UnitServer.h"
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

std::vector<std::string>* SampleMoveLines = nullptr;
int32_t SampleMoveStart = 0;

// The two armies' events, and those of battles in the province they meet in.
std::vector<CObjectId> SampleArmies;
uint32_t SampleBattleProvince = 0;
std::vector<uint32_t> SampleCountries;

bool IsOneOf(const CObjectId& id) { return std::find(SampleArmies.begin(), SampleArmies.end(), id) != SampleArmies.end(); }

bool IsSampleMoveEvent(const CKVEvent& event)
{
    const uint16_t type = event.GetType();
    const CObjectId to = event.GetReceiver();
    if (type >= _CKVEVT_COMBAT_CREATE_ && type <= _CKVEVT_COMBAT_ENDED_) {
        if (to == CObjectId(kKindProvince, SampleBattleProvince))
            return true;
        const Combat* battle = FindCombat(to);
        return battle && battle->province && battle->province->identifier == SampleBattleProvince;
    }
    if (type == 127 || type == 128) {
        // A battle's news to the two countries, of the province they meet in.
        const uint32_t country = to.id;
        return to.kind == kKindCountry && event.GetU32(14) == SampleBattleProvince &&
               std::find(SampleCountries.begin(), SampleCountries.end(), country) != SampleCountries.end();
    }
    if (type == _CKVEVT_UNITMOVE_ADD_DEST_ || type == _CKVEVT_UNITSERVERUPDATE_)
        return IsOneOf(event.GetId(14));
    if (type == _CKVEVT_UNITDELETE_)
        return IsOneOf(event.GetId(14));
    if (type == _CKVEVT_KILL_DIVISION_) {
        const auto* division = dynamic_cast<const CDivision*>(FindDynamicObject(event.GetId(14)));
        return division && division->unit && IsOneOf(division->unit->GetId());
    }
    return type >= _CKVEVT_UNIT_RETREAT_NOW_ && type <= _CKVEVT_UNITMOVEPATH_ && IsOneOf(to);
}

void RecordSampleMove(const CKVEvent& event)
{
    if (!SampleMoveLines || !IsSampleMoveEvent(event))
        return;
    std::ostringstream line;
    line << "hour " << (GameTimer ? GameTimer->date.TotalHours() - SampleMoveStart : -1) << " type "
         << event.GetType() << " to " << event.GetReceiver().kind << ":" << event.GetReceiver().id << " |";
    char hex[4];
    for (uint16_t i = 14; i < event.blockSize; ++i) {
        std::snprintf(hex, sizeof hex, " %02x", event.data[i]);
        line << hex;
    }
    SampleMoveLines->push_back(line.str());
}

bool IsLandOf(uint32_t id, const CCountry* c)
{
    return IsValidProvinceId(static_cast<int32_t>(id)) && GetProvince(id)->IsLand() && GetProvince(id)->controller == c;
}

class SampleMovesTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        std::filesystem::copy(QV_DATA_DIR, ".", std::filesystem::copy_options::recursive);
    }

    static CLandUnit* Army(CCountry* owner, uint32_t where)
    {
        CLandUnit* army = qvtest::SampleArmy(owner, where, 2, 100.0f);
        army->ownerId = owner->GetIndex();
        return army;
    }

    static void Order(CUnit* unit, uint32_t destination)
    {
        auto* order = new CCatalogueEvent(_CKVEVT_UNITMOVE_ADD_DEST_, kUnitServerId);
        order->SetId(14, unit->GetId());
        order->SetU16(20, static_cast<uint16_t>(destination));
        order->SetU8(22, 1);
        SendEventNowHostOrClient(order);
    }

    struct CRun {
        std::vector<std::string> lines;
        bool placed = false;
        uint32_t from = 0, via = 0, battle = 0, behind = 0;
        std::string attacker, defender;
    };

    CRun Run()
    {
        CRun run;
        HeadlessOptions o;
        o.days = 125;
        o.seed = 3;
        // The player leads blue: its computer would call the defence off or merge its army away.
        o.net.countryTag = "U03";
        o.saveName = "scenarios\\moves.kvg";
        CLandUnit* attacker = nullptr;
        CLandUnit* defender = nullptr;
        o.beforeDays = [&](const HeadlessSummary&) {
            CCountry* red = GetCountry(GetCountryIdByTag("U02"));
            CCountry* blue = GetCountry(GetCountryIdByTag("U03"));
            ASSERT_NE(red, nullptr);
            ASSERT_NE(blue, nullptr);
            ASSERT_TRUE(red->IsAtWarWith(blue->GetIndex()));
            // Red two steps from a blue province b; blue one step behind b.
            for (auto* n = blue->controlled_provinces.head; n && !run.battle; n = n->next) {
                const uint32_t b = n->value;
                if (!IsLandOf(b, blue))
                    continue;
                for (const CNeighbourRecord& r1 : GetProvince(b)->neighbours) {
                    const uint32_t via = static_cast<uint32_t>(r1.id);
                    if (run.battle || !IsLandOf(via, red))
                        continue;
                    for (const CNeighbourRecord& r0 : GetProvince(via)->neighbours) {
                        const uint32_t from = static_cast<uint32_t>(r0.id);
                        if (run.battle || from == b || !IsLandOf(from, red) || GetProvince(from)->HasNeighbour(int32_t(b)))
                            continue;
                        for (const CNeighbourRecord& back : GetProvince(b)->neighbours) {
                            const uint32_t behind = static_cast<uint32_t>(back.id);
                            if (!run.battle && behind != via && IsLandOf(behind, blue)) {
                                run = CRun{{}, false, from, via, b, behind};
                                break;
                            }
                        }
                    }
                }
            }
            ASSERT_NE(run.battle, 0u);
            SampleMoveStart = GameTimer->date.TotalHours();
            for (CCountry* c : {red, blue}) {
                c->AddSupplies(5000.0f);
                c->AddOil(5000.0f);
            }
            attacker = Army(red, run.from);
            defender = Army(blue, run.behind);
            SampleArmies = {attacker->GetId(), defender->GetId()};
            run.attacker = std::to_string(attacker->GetId().kind) + ":" + std::to_string(attacker->GetId().id);
            run.defender = std::to_string(defender->GetId().kind) + ":" + std::to_string(defender->GetId().id);
            SampleBattleProvince = run.battle;
            SampleCountries = {red->GetIndex(), blue->GetIndex()};
        };
        // The orders follow the start, at which the countries' Kings take in their armies, and the
        // fronts' first placement three days on: a front leaves an army alone that marches into a
        // front province or, on an attack, into the enemy's.
        bool ordered = false;
        o.afterFrame = [&]() {
            if (ordered || !attacker || !defender || !GameTimer || GameTimer->date.TotalHours() < SampleMoveStart + 72)
                return;
            ordered = true;
            Order(attacker, run.battle);
            Order(defender, run.battle);
            run.placed = attacker->IsMoving() && defender->IsMoving();
        };
        SampleMoveLines = &run.lines;
        RouteObserver = RecordSampleMove;
        const HeadlessSummary summary = RunHeadless(o);
        RouteObserver = nullptr;
        SampleMoveLines = nullptr;
        SampleArmies.clear();
        EXPECT_TRUE(summary.started) << summary.startError;
        detail::ResetLogState();
        return run;
    }
};

TEST_F(SampleMovesTest, TwoHostileArmiesStepIntoEachOthersWay)
{
    const CRun one = Run();
    ASSERT_TRUE(one.placed);
    auto count = [&](uint16_t type, const std::string& receiver, const std::string& payload) {
        // An empty receiver stands for any.
        size_t n = 0;
        const std::string head = " type " + std::to_string(type) + " to ";
        for (const std::string& l : one.lines) {
            const size_t at = l.find(head);
            const size_t bar = at == std::string::npos ? at : l.find(" |", at);
            if (bar == std::string::npos)
                continue;
            const std::string to = l.substr(at + head.size(), bar - at - head.size());
            n += (receiver.empty() || to == receiver) && l.compare(bar + 2, payload.size(), payload) == 0;
        }
        return n;
    };
    char into[8];
    std::snprintf(into, sizeof into, " %02x %02x", one.battle & 0xFF, (one.battle >> 8) & 0xFF);
    // The attacker takes its first step and attacks the province ahead from there; the army that
    // stands in it defends. The attacker breaks off and holds its own province (its divisions hold
    // together long enough to come back for another battle there); each battle ends with one winner
    // and one loser; the blue army then steps into the province it was sent to.
    const std::string province = "4:" + std::to_string(one.battle);
    const size_t battles = count(_CKVEVT_COMBAT_CREATE_, province, "");
    EXPECT_GE(battles, 1u);
    EXPECT_EQ(count(_CKVEVT_UNITMOVE_, one.attacker, ""), battles);
    EXPECT_EQ(count(_CKVEVT_COMBAT_REMOVE_UNIT_, "", ""), battles);
    EXPECT_EQ(count(_CKVEVT_COMBAT_ENDED_, "", ""), battles);
    EXPECT_EQ(count(_CKVEVT_COMBAT_DELETE_, province, ""), battles);
    EXPECT_EQ(count(_CKVEVT_PROVBATTLEWON_, "", ""), battles);
    EXPECT_EQ(count(_CKVEVT_PROVBATTLELOST_, "", ""), battles);
    EXPECT_EQ(count(_CKVEVT_UNITMOVE_, one.defender, into), 1u);
    // The history holds the battles of that province (the computer fights elsewhere meanwhile).
    const std::string save = qvtest::ReadFile("scenarios/moves.kvg");
    const size_t history = save.find("\nbattlehistory = { ");
    ASSERT_NE(history, std::string::npos);
    size_t records = 0, here = 0;
    for (size_t at = save.find("recordedbattle = {", history); at != std::string::npos;) {
        const size_t next = save.find("recordedbattle = {", at + 1);
        const size_t field = save.find("province = ", at);
        ++records;
        here += field < next && std::strtoul(save.c_str() + field + 11, nullptr, 10) == one.battle;
        at = next;
    }
    EXPECT_GE(records, 1u);
    EXPECT_EQ(here, battles) << save.substr(history);

    // The recorded log; QV_WRITE_GOLDEN writes it anew.
    qvtest::ExpectGoldenLines("tests/combat/SampleMovesGolden.txt", one.lines);

    const CRun two = Run();
    EXPECT_EQ(one.lines, two.lines);
}

}  // namespace
