// Diplomatic records: action costs, revolt definitions, relations, treaties, alliances, wars and
// the battle results that feed war scores.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "country/CountryFixture.h"
#include "country/DiplomacyFixture.h"
#include "combat/Battles.h"
#include "core/ObjectRegistry.h"
#include "core/Rounding.h"
#include "core/StatementReader.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/DiplomaticCosts.h"
#include "country/diplomacy/Relations.h"
#include "country/war/RevoltDefinition.h"
#include "country/diplomacy/Treaty.h"
#include "country/war/Peace.h"
#include "country/war/War.h"
#include "database/DomesticPolicy.h"
#include "database/GlobalData.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "gamescreen/GameMessages.h"
#include "support/PostedMessages.h"
#include "support/ScriptBlock.h"
#include "units/Division.h"
#include "database/UnitDatabase.h"
#include "country/CountryTags.h"
#include "core/TextDB.h"

namespace {

// Checks diplomatic records in small worlds made by hand: action prices, revolt sections, relation
// values and flags, treaties, alliances, and war scores with the battle results that raise them.
// The base fixture makes no country; a test makes those it needs, and an id without a country,
// usually kSov, plays the missing partner. Wars, treaties and alliances added to the global lists
// belong to those lists and are deleted in TearDown. Relation flags are derived, so a test changes
// the alliances, wars or offers, calls UpdateAllRelationFlags and only then reads them. WarScores
// adds one war between two countries with a fixed share of land.
constexpr uint32_t kEng = 1, kFra = 2, kGer = 3, kIta = 6, kSov = 7;

/** An event over a block of its own; fields by offset. */
struct RawEvent {
    // The type is filled in after the event is built, so the event has to read the buffer in
    // place, and the buffer must stay declared before it.
    explicit RawEvent(uint16_t type, size_t size) : bytes(size, 0), event(bytes.data(), uint16_t(size))
    {
        bytes[0] = uint8_t(type);
        bytes[1] = uint8_t(type >> 8);
    }
    void U8(int offset, uint8_t v) { bytes[size_t(offset)] = v; }
    void U16(int offset, uint16_t v) { std::memcpy(&bytes[size_t(offset)], &v, 2); }
    void U32(int offset, uint32_t v) { std::memcpy(&bytes[size_t(offset)], &v, 4); }
    void F32(int offset, float v) { std::memcpy(&bytes[size_t(offset)], &v, 4); }
    // An id takes six bytes, two for the kind and four for the number. One written at 22 therefore
    // ends at 27, and the next field starts at 28.
    void Id(int offset, const CObjectId& id)
    {
        U16(offset, id.kind);
        U32(offset + 2, id.id);
    }
    std::vector<uint8_t> bytes;
    CKVEvent event;
};

class DiplomacyRecords : public qvtest::CountryFixture {
protected:
    void SetUp() override
    {
        qvtest::CountryFixture::SetUp();
        BuildKeywordMap();
        ResetObjectRegistries(kNullId, 0);
        ASSERT_NO_FATAL_FAILURE(qvtest::StartStoppedClock());
        // Loading price files appends to these lists, so entries left by an earlier test would
        // stay in front and shift every index.
        DiploCostList.RemoveAll();
        SpyCostList.RemoveAll();
        savedConstants = GameConstants;
        qvtest::PostedMessages().clear();
    }
    void TearDown() override
    {
        GlobalData.wars.DeleteAll();
        GlobalData.treaties.DeleteAll();
        GlobalData.alliances.DeleteAll();
        DiploCostList.RemoveAll();
        SpyCostList.RemoveAll();
        GameConstants = savedConstants;
        qvtest::PostedMessages().clear();
        // The definitions are a fixed table that outlives the test, so the entries are emptied one
        // by one. Entry 0 is included, since sections with an unknown tag are read into it.
        for (CRevoltDefinition& r : RevoltDefinitions) {
            for (CLinkedList<int32_t>* l : {&r.minimum, &r.extra, &r.claims})
                l->RemoveAll();
            for (CLinkedList<uint32_t>* l : {&r.countries, &r.not_list, &r.no_list, &r.coup_list})
                l->RemoveAll();
            r.capital = 0;
        }
        qvtest::EndStoppedClock();
        qvtest::CountryFixture::TearDown();
        FreeObjectRegistries();
    }

    /** A reader standing just inside the braces of "x = { <body> }". */
    CStatementReader* Inside(const std::string& body)
    {
        // Only the opening brace is supplied, so the body has to bring its own closing one. The
        // reader is kept in the fixture and replaced by the next call, which ends the use of any
        // pointer returned before.
        qvtest::WriteFile("in.txt", "x = {\n" + body + "\n");
        reader_ = std::make_unique<CStatementReader>("in.txt", "r");
        EXPECT_EQ(1, reader_->ReadStatement());
        return reader_.get();
    }

    static void Policy(CCountry* c, int row, float value) { c->policy->effects[row] = value; }

    CWar* AddWar(std::vector<uint32_t> attackers, std::vector<uint32_t> defenders)
    {
        auto* war = new CWar();
        war->AssignNewId();
        qvtest::FillWarSides(war, attackers, defenders);
        // A war with a start year of 0 is kept even when a side has no existing country. The date
        // makes these wars subject to the normal removal.
        war->start_date = CGameDate(0, 0, 0, 1936);
        GlobalData.wars.AddTail(war);
        return war;
    }

    CGameConstants savedConstants;
    std::unique_ptr<CStatementReader> reader_;
};

// --- Action costs ---

TEST_F(DiplomacyRecords, ActionCostsFollowTheFilesTheFactorsAndWhoLeads)
{
    CCountry* ger = Make(kGer);
    CCountry* eng = Make(kEng);
    for (CCountry* c : {ger, eng})
        for (int row : {25, 26, 27})
            Policy(c, row, 1.0f);
    // Action 7 gets a price with a fraction to show that the result is truncated, 99.9 to 99, and
    // not rounded.
    for (int i = 0; i < kDiploActionCount; ++i)
        DiploCostList.AddTail(i == 7 ? 99.9f : 50.0f);
    // The computer's price factor: a listed 50 becomes 25 for a computer and stays 50 for the
    // player.
    GameConstants.ai.value[17] = 0.5f;

    // The trade actions (17 and 18, offering and cancelling an agreement 21 and 22) are free to a
    // computer only; its neighbours in the list are not.
    const struct {
        uint32_t action;
        int32_t computer, player;
    } costs[] = {{16, 25, 50}, {17, 0, 50}, {18, 0, 50}, {19, 25, 50}, {21, 0, 50}, {22, 0, 50}, {23, 25, 50}};
    // Each action is asked twice with only the controller kind changed, so a difference can come
    // from nothing but who leads the country.
    for (const auto& c : costs) {
        SCOPED_TRACE(c.action);
        CountryControllerKind[kGer] = kControllerComputer;
        EXPECT_EQ(c.computer, ger->diplomacy->GetDiploActionCost(c.action, 0, kEng));
        CountryControllerKind[kGer] = 1;
        EXPECT_EQ(c.player, ger->diplomacy->GetDiploActionCost(c.action, 0, kEng));
    }
    CountryControllerKind[kGer] = kControllerComputer;
    EXPECT_EQ(0, ger->diplomacy->GetDiploActionCost(18, 0, kEng));   // DIP_TRADE
    EXPECT_EQ(25, ger->diplomacy->GetDiploActionCost(0, 0, kEng));   // times the computer's factor
    EXPECT_EQ(0, ger->diplomacy->GetDiploActionCost(18, 0, kSov));   // no such target
    CountryControllerKind[kGer] = 1;
    EXPECT_EQ(50, ger->diplomacy->GetDiploActionCost(18, 0, kEng));
    EXPECT_EQ(99, ger->diplomacy->GetDiploActionCost(7, 0, kEng));   // truncated at the end
    EXPECT_EQ(0, ger->diplomacy->GetDiploActionCost(7, 0, kSov));    // no such target
    // 28 lies past the last action, so its base price is 0; its name is null in the next test.
    EXPECT_EQ(0.0f, GetDiploActionBaseCost(28));

    // The target's size, cut to 10..100 and divided by 2, plus 1.
    SpyCostList.AddTail(1.0f);
    for (int i = 1; i < 12; ++i)
        SpyCostList.AddTail(2.0f);
    // Value 9 divides the target's size, and 10 and 11 are the bounds it is cut to first.
    GameConstants.intelligence.value[9] = 2.0f;
    GameConstants.intelligence.value[10] = 10.0f;
    GameConstants.intelligence.value[11] = 100.0f;
    struct SizeCase {
        float baseIc;
        float cost;
    } sizes[] = {{250.0f, 51.0f}, {4.0f, 6.0f}, {40.0f, 21.0f}};
    // 250 is cut to 100, halved to 50, and with the listed price of 1 makes 51. 4 is raised to 10
    // and gives 5 + 1 = 6. 40 lies within the bounds and gives 20 + 1 = 21.
    for (const SizeCase& c : sizes) {
        eng->base_ic = c.baseIc;
        EXPECT_FLOAT_EQ(c.cost, ger->diplomacy->GetSpyActionCost(0, 0, kEng)) << c.baseIc;
    }
    // Action 9 grows with the spies at home, until the cap replaces it beyond ten.
    GameConstants.intelligence.value[9] = 0.0f;
    // The divisor is now 0, and the price still has to be finite: 8 with 3 spies at home. With 12
    // spies the limit of ten is passed and the 500 set below takes its place.
    ger->spies[kGer] = 3;
    EXPECT_FLOAT_EQ(8.0f, ger->diplomacy->GetSpyActionCost(9, 0, kEng));
    ger->spies[kGer] = 12;
    GameConstants.intelligence.value[13] = 500.0f;
    EXPECT_FLOAT_EQ(500.0f, ger->diplomacy->GetSpyActionCost(9, 0, kEng));
    EXPECT_FLOAT_EQ(0.0f, ger->diplomacy->GetSpyActionCost(9, 0, kSov));
}

TEST_F(DiplomacyRecords, CostFilesAppendAndABadTokenEndsItsList)
{
    qvtest::StartValidatedLogs();
    // A comma counts as a separator like a blank, so the block holds three values. Loading it
    // twice gives the six entries expected below, with 10, 20 and 30 still at indexes 0 to 2.
    qvtest::WriteFile("db/diplo_costs.txt", "diplomacy = { 10, 20 30 }\n");
    LoadDiploCosts();
    LoadDiploCosts();  // a second game start appends: the first values stay in front
    ASSERT_EQ(6, DiploCostList.GetCount());
    EXPECT_EQ(10.0f, GetDiploActionBaseCost(0));
    EXPECT_EQ(20.0f, GetDiploActionBaseCost(1));
    EXPECT_EQ(30.0f, GetDiploActionBaseCost(2));
    EXPECT_EQ(0, ExternalErrorCount);

    qvtest::WriteFile("db/spy_costs.txt", "intelligence = { 1 2 yes 3 }\nintelligence = { 4\n");
    LoadSpyCosts();
    EXPECT_EQ(3, SpyCostList.GetCount());  // 1, 2, then 4 before the file ends
    // One error is the word among the numbers, which ends the first block so that its 3 is never
    // taken. The other is the file ending before the second block is closed; the 4 read until then
    // is kept.
    EXPECT_EQ(2, ExternalErrorCount);
    EXPECT_STREQ(TextDB.GetText("DIP_TRADE"), GetDiploActionName(18));
    EXPECT_EQ(nullptr, GetDiploActionName(28));
    qvtest::EndValidatedLogs();
}

// --- Revolt definitions ---

TEST_F(DiplomacyRecords, RevoltSectionsAreReadAndRepaired)
{
    // The map has to exist before loading, because the province lists are checked against it: 4 is
    // kept and 99 dropped.
    MakeProvinces(10);
    qvtest::WriteFile("db/revolt.txt",
                      "GER = { minimum = { 1 2 3 } }\n"
                      "ITA = { minimum = { 1 2 3 } min = 5 }\n"
                      "ENG = { value = 2 revolt = no }\n"
                      "FRA = { value = -0.5 }\n"
                      "SOV = { intrinsic_gov_type = stalinist regular_id = XYZ }\n"
                      "JAP = { intrinsic_gov_type = trade minimum = { 4 99 } }\n"
                      "QQQ = { capital = 7 }\n");
    LoadRevoltDefinitions();
    struct Case {
        uint32_t id;
        int32_t minCount;
        float value;
    } cases[] = {{kGer, 3, 0.51f}, {kIta, 3, -1.0f}, {kEng, 0, 1.25f}, {kFra, 0, 0.0f}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.minCount, RevoltDefinitions[c.id].min_count) << c.id;
        EXPECT_FLOAT_EQ(c.value, RevoltDefinitions[c.id].value) << c.id;
    }
    EXPECT_FALSE(RevoltDefinitions[kEng].may_revolt);
    EXPECT_TRUE(RevoltDefinitions[kFra].may_revolt);
    EXPECT_EQ(9u, RevoltDefinitions[kSov].intrinsic_gov);
    const uint32_t jap = GetCountryIdByTag("JAP");
    EXPECT_EQ(4u, RevoltDefinitions[jap].intrinsic_gov);
    // The bad regular id and the unknown tag, with the validation switch off.
    EXPECT_EQ(0u, RevoltDefinitions[kSov].regular_id);
    EXPECT_EQ(2, ExternalErrorCount);
    // The section with the unknown tag is still read to its end, into entry 0, so the sections
    // around it are not disturbed.
    EXPECT_EQ(7, RevoltDefinitions[0].capital);
    // The province off the map is gone; the one on it knows its candidate.
    ASSERT_EQ(1, RevoltDefinitions[jap].minimum.GetCount());
    EXPECT_EQ(4, RevoltDefinitions[jap].minimum.head->value);
    EXPECT_TRUE(ProvinceArray[4].revolt_candidates.Contains(jap));
    EXPECT_EQ(2, ProvinceArray[1].revolt_candidates.GetCount());  // GER and ITA
}

// The inner list is closed and so counts in full, two provinces. The missing outer brace is
// reported once, not again for each level left open.
TEST_F(DiplomacyRecords, AnUnclosedRevoltSectionEndsTheFileWithOneReport)
{
    MakeProvinces(5);
    qvtest::WriteFile("db/revolt.txt", "GER = { minimum = { 1 2 } value = 0.7\n");
    LoadRevoltDefinitions();
    EXPECT_EQ(1, ExternalErrorCount);
    EXPECT_EQ(2, RevoltDefinitions[kGer].min_count);
}

// --- Relations ---

TEST_F(DiplomacyRecords, RelationValuesClampOnUseAndTravelRaw)
{
    CCountry* ger = Make(kGer);
    Make(kEng);
    CRelation& r = *ger->diplomacy->GetRelation(kEng);
    // SetValue cuts before storing, so the field itself already holds 200.
    r.SetValue(250.0f);
    EXPECT_EQ(200.0f, r.value);
    r.SetValue(-250.0f);
    EXPECT_EQ(-200.0f, r.GetValue());

    ger->diplomacy->Read(*Inside("relation = { tag = ENG value = 300 frustration = -4 access = yes }"
                                 " relation = { tag = FRA warned = { year = 1935 month = june } } }"));
    // Reading stores 300 as it stands and only GetValue cuts it to 200. Writing puts out the
    // stored 300 again, so saving and loading does not change a value outside the range.
    EXPECT_EQ(200.0f, r.GetValue());
    EXPECT_EQ(300.0f, r.value);
    // The block does not name the owner, so reading must leave the one the record already has.
    EXPECT_EQ(kGer, r.owner);
    const std::string out = qvtest::Flat(qvtest::PrintedPair("diplomacy", ger->diplomacy->Write()));
    EXPECT_NE(out.find("relation = { tag = ENG value = 300 frustration = -4 access = yes }"), std::string::npos)
        << out;
    EXPECT_EQ(out.find("FRA"), std::string::npos) << out;  // only a warning: not written
}

TEST_F(DiplomacyRecords, GuaranteesCountForSixtyMonths)
{
    GameTimer->date = CGameDate(0, 0, 0, 1941);
    CRelation r;
    // The date takes hour, day, month and year, with day and month counted from 0, so this is the
    // second day of the first month. One day younger than sixty months still counts; exactly sixty
    // does not.
    r.date = CGameDate(0, 1, 0, 1936);  // 59 months and 29 days ago
    EXPECT_TRUE(r.IsGuaranteed());
    r.date = CGameDate(0, 0, 0, 1936);  // 60 months
    EXPECT_FALSE(r.IsGuaranteed());
}

TEST_F(DiplomacyRecords, AlliesOnOppositeSidesOfAWarGetBothFlags)
{
    CCountry* ger = Make(kGer);
    CCountry* ita = Make(kIta);
    Make(kEng);
    auto* axis = new CAlliance();
    axis->AssignNewId();
    axis->members.AddTail(kGer);
    axis->members.AddTail(kIta);
    GlobalData.alliances.AddTail(axis);
    ger->SetAlliance(axis);
    ita->SetAlliance(axis);
    // Germany and Italy are allied and also enemies, and neither flag may suppress the other.
    // England fights beside Germany without an alliance, so it gets same_side but not allied.
    AddWar({kGer, kEng}, {kIta});
    UpdateAllRelationFlags();
    const CRelation& gi = *ger->diplomacy->GetRelation(kIta);
    EXPECT_TRUE(gi.allied && gi.at_war);
    EXPECT_TRUE(ita->diplomacy->GetRelation(kGer)->at_war);
    EXPECT_TRUE(ger->diplomacy->GetRelation(kGer)->allied);  // a member toward itself
    EXPECT_TRUE(ger->diplomacy->GetRelation(kEng)->same_side);
    EXPECT_FALSE(ger->diplomacy->GetRelation(kEng)->allied);
    // The country's own at-war state is brought up to date by a separate call, made here after the
    // pass over the relations.
    ger->diplomacy->UpdateAtWarFlag();
    EXPECT_TRUE(ger->IsAtWar());
}

// A pass clears only the records the last one marked: after each change below, its flags are
// those of a pass that clears every record.
TEST_F(DiplomacyRecords, AFlagPassLeavesWhatAPassOverEveryRecordLeaves)
{
    // Packs the four flags of each relation record into one number, at_war in the lowest bit and
    // peace_proposal in bit 3. The walk is always in table order, so two lists can be compared as
    // long as the same countries exist.
    auto flags = [] {
        std::vector<int> all;
        for (uint32_t a = 0; a < uint32_t(kCountryTableSize); ++a)
            if (CountryTable[a] && CountryTable[a]->diplomacy)
                for (const CRelation& r : CountryTable[a]->diplomacy->relations)
                    all.push_back(r.at_war | r.allied << 1 | r.same_side << 2 | r.peace_proposal << 3);
        return all;
    };
    // The first pass clears only what the one before it marked. Noting a write makes the next pass
    // clear every record, and both results have to be equal. The note must stand between the two
    // passes, or the second would take the short way as well.
    auto expectSameAsFullPass = [&](const char* step) {
        UpdateAllRelationFlags();
        const std::vector<int> kept = flags();
        NoteRelationFlagsWritten();
        UpdateAllRelationFlags();
        EXPECT_EQ(kept, flags()) << step;
    };
    CCountry* ger = Make(kGer);
    CCountry* ita = Make(kIta);
    CCountry* eng = Make(kEng);
    Make(kFra);
    auto* axis = new CAlliance();
    axis->AssignNewId();
    axis->members.AddTail(kGer);
    axis->members.AddTail(kIta);
    GlobalData.alliances.AddTail(axis);
    ger->SetAlliance(axis);
    ita->SetAlliance(axis);
    CWar* war = AddWar({kGer, kIta}, {kEng, kFra});
    auto* offer = new CPeace();
    offer->from = kEng;
    offer->to = kGer;
    GlobalData.peaceOffers.AddTail(offer);
    expectSameAsFullPass("the alliance, the war and the offer");
    EXPECT_TRUE(ger->diplomacy->GetRelation(kEng)->peace_proposal);

    // Only the proposal flag may go with the offer; at_war comes from the war, which is still on
    // the list, and has to be set again by the same pass.
    GlobalData.peaceOffers.RemoveAndDelete(offer);
    expectSameAsFullPass("the offer withdrawn");
    EXPECT_FALSE(ger->diplomacy->GetRelation(kEng)->peace_proposal);
    EXPECT_TRUE(ger->diplomacy->GetRelation(kEng)->at_war);

    GlobalData.wars.RemoveAndDelete(war);
    // The alliance stays in the global list and with both members. The pass has to leave it out
    // because of this mark alone.
    axis->dissolved = 1;
    UpdateAllRelationFlags();
    EXPECT_EQ(std::vector<int>(flags().size(), 0), flags()) << "the war over, the alliance dissolved";

    // A flag marked outside the pass, noted: cleared as a full pass clears it.
    eng->diplomacy->GetRelation(kFra)->at_war = 1;
    // The pass did not set the flag above itself, so without this note it would have no reason to
    // clear that record.
    NoteRelationFlagsWritten();
    UpdateAllRelationFlags();
    EXPECT_FALSE(eng->diplomacy->GetRelation(kFra)->at_war);

    // A country that came into the table since holds its own records: a full pass again.
    AddWar({kGer}, {kEng});
    UpdateAllRelationFlags();
    CCountry* sov = Make(kSov);
    sov->diplomacy->GetRelation(kGer)->allied = 1;
    UpdateAllRelationFlags();
    EXPECT_FALSE(sov->diplomacy->GetRelation(kGer)->allied);
    expectSameAsFullPass("a new country");
}

// The first and third wars have a defender that does not exist. The first is removed, and since it
// stands at the head of the list, the walk has to carry on properly to the two behind it.
TEST_F(DiplomacyRecords, WarsLosingASideAreRemovedWhileTheFlagsAreRebuilt)
{
    Make(kGer);
    Make(kEng);
    CWar* gone = AddWar({kGer}, {kSov});  // the Soviets do not exist
    CWar* kept = AddWar({kGer}, {kEng});
    CWar* undated = AddWar({kGer}, {kSov});
    // An empty date has the year 0, which exempts this war from the removal.
    undated->start_date = CGameDate();
    (void)gone;
    UpdateAllRelationFlags();
    ASSERT_EQ(2, GlobalData.wars.GetCount());
    EXPECT_EQ(kept, GlobalData.wars.head->value);
    EXPECT_TRUE(undated->defenders->members.Contains(kSov));  // start year 0 keeps them
}

TEST_F(DiplomacyRecords, TheStartDriftRunsOnEverySixthDay)
{
    CCountry* ger = Make(kGer);
    CCountry* eng = Make(kEng);
    // Row 28 is the drift step of each country. Between two existing countries the mean counts,
    // here (2 + 4) / 2 = 3.
    Policy(ger, 28, 2.0f);
    Policy(eng, 28, 4.0f);
    RawEvent start(_CKVEVT_GAME_STARTED_, 14);
    struct Case {
        int8_t day;
        float value, frustration;
        float valueAfter, frustrationAfter;
    } cases[] = {
        {12, 90.0f, 5.0f, 89.0f, 2.0f},   // above the target 80 of the same ideology
        {12, 70.0f, -6.0f, 73.0f, -6.0f}, // below it: the mean of both steps
        {13, 90.0f, 5.0f, 90.0f, 5.0f},   // not a drift day
    };
    // Below the target, 70 rises by the mean step to 73; above it, 90 falls by 1 only, to 89.
    // Frustration falls from 5 by the mean step to 2, while the negative -6 of the second row
    // stays.
    for (const Case& c : cases) {
        // The day is counted from 0 and a drift day divides by six, so 12 and 18 run the drift and
        // 13 does not.
        GameTimer->date = CGameDate(0, c.day, 0, 1936);
        CRelation& r = *ger->diplomacy->GetRelation(kEng);
        r.value = c.value;
        r.frustration = c.frustration;
        ger->diplomacy->HandleEvent(&start.event);
        EXPECT_FLOAT_EQ(c.valueAfter, r.GetValue()) << int(c.day) << " " << c.value;
        EXPECT_FLOAT_EQ(c.frustrationAfter, r.GetFrustration()) << int(c.day) << " " << c.value;
    }
    // Toward an id with no country the target is 0 and the step the owner's own; the frustration
    // looks at the value after that step.
    CRelation& none = *ger->diplomacy->GetRelation(kSov);
    // With no partner to take a mean with, Germany's own step of 2 applies, and -20 becomes -18.
    none.value = -20.0f;
    GameTimer->date = CGameDate(0, 18, 0, 1936);
    ger->diplomacy->HandleEvent(&start.event);
    EXPECT_FLOAT_EQ(-18.0f, none.GetValue());
    EXPECT_FLOAT_EQ(3.0f, none.GetFrustration());
    EXPECT_FLOAT_EQ(0.0f, ger->diplomacy->GetRelation(163)->GetValue());  // no real country: untouched
    // A value of 0 is already at the target for absent countries and would not show a drift.
    // Starting from 5 makes it visible that this record is left alone.
    ger->diplomacy->GetRelation(163)->value = 5.0f;
    ger->diplomacy->HandleEvent(&start.event);
    EXPECT_FLOAT_EQ(5.0f, ger->diplomacy->GetRelation(163)->GetValue());
}

// The change is added to the stored 300 and gives 150; cutting to 200 first would have given 50.
// England's record started at 0 and ends at 150 too, so it receives the result and not the change.
TEST_F(DiplomacyRecords, ARelationChangeAddsToTheStoredValueOnBothSides)
{
    CCountry* ger = Make(kGer);
    CCountry* eng = Make(kEng);
    ger->diplomacy->GetRelation(kEng)->value = 300.0f;  // as read from a file
    RawEvent change(_CKVEVT_EXEC_RELATION_, 30);
    change.F32(14, -150.0f);
    change.U32(26, kEng);
    EXPECT_EQ(3, ger->OnExecRelation(&change.event));
    EXPECT_EQ(150.0f, ger->diplomacy->GetRelation(kEng)->GetValue());
    EXPECT_EQ(150.0f, eng->diplomacy->GetRelation(kGer)->GetValue());
    // One id is free and the other lies beyond the table. The handler answers 3 for both and
    // leaves the relation with England as it was.
    for (uint32_t other : {kSov, 400u}) {
        change.U32(26, other);
        EXPECT_EQ(3, ger->OnExecRelation(&change.event));
    }
    EXPECT_EQ(150.0f, ger->diplomacy->GetRelation(kEng)->GetValue());
}

// --- Treaties and alliances ---

TEST_F(DiplomacyRecords, TreatiesRunTheirTermsAndSeveralExpireInOneTick)
{
    // A treaty works out its expiry from the game's date when it is constructed, so the clock has
    // to be set first. Peace runs 18 months, from month 3 of 1940 to month 9 of 1941, and a
    // non-aggression pact two years.
    GameTimer->date = CGameDate(0, 10, 3, 1940);
    CTreaty peace(kTreatyPeace);
    EXPECT_EQ(CGameDate(0, 10, 9, 1941).TotalHours(), peace.expiry.TotalHours());
    CTreaty pact(kTreatyNonAggression);
    EXPECT_EQ(CGameDate(0, 10, 3, 1942).TotalHours(), pact.expiry.TotalHours());

    CCountry* ger = Make(kGer);
    CCountry* eng = Make(kEng);
    // The trade's efficiency is the mean of what the two countries hold about each other, (0.8 +
    // 0.6) / 2 = 0.7.
    ger->country_factor[kEng] = 0.8f;
    eng->country_factor[kGer] = 0.6f;
    GameTimer->date = CGameDate(0, 0, 0, 1936);
    // Replaces the expiry set by the constructor with one counted from 1936, so 0 years means the
    // treaty ends at the current hour.
    auto add = [](int32_t type, int years) {
        auto* t = new CTreaty(type);
        t->countries[0] = kGer;
        t->countries[1] = kEng;
        t->expiry = CGameDate(0, 0, 0, int16_t(1936 + years));
        GlobalData.treaties.AddTail(t);
        return t;
    };
    CTreaty* trade = add(kTreatyTrade, 10);
    add(kTreatyNonAggression, 0);
    add(kTreatyPeace, 0);
    // One hour on, both treaties with 0 years are past their date. They stand next to each other
    // in the list, so removing the first must not make the walk skip the second.
    GameTimer->date.AddHours(1);
    // A frame's tick ends nothing: treaties expire by the game's hours, alike on every machine.
    RawEvent tick(_CKVEVT_TIMER_TICK_LOOP_, 14);
    GlobalData.HandleEvent(&tick.event);
    EXPECT_EQ(3, GlobalData.treaties.GetCount());
    RawEvent hour(_CKVEVT_TIMER_HOUR_, 22);
    GlobalData.HandleEvent(&hour.event);
    ASSERT_EQ(1, GlobalData.treaties.GetCount());
    EXPECT_EQ(trade, GlobalData.treaties.head->value);
    EXPECT_FLOAT_EQ(0.7f, trade->efficiency);
    // The relation's flags follow from the treaties that are left: the trade sets its flag, and
    // the expired pact no longer does.
    EXPECT_TRUE(ger->diplomacy->GetRelation(kEng)->trade);
    EXPECT_FALSE(ger->diplomacy->GetRelation(kEng)->non_aggression);
}

// Germany's agreement carries 10 oil and the opposite one 4. The first on the list stays and keeps
// the difference, 6, in its own direction, while the second is removed. The event names the two
// countries the other way round and still finds both, and the pact between them is no trade and
// stays.
TEST_F(DiplomacyRecords, OppositeTradeAgreementsMergeAsADifference)
{
    CCountry* ger = Make(kGer);
    Make(kEng);
    auto add = [](int32_t type, uint32_t a, uint32_t b, float oil) {
        auto* t = new CTreaty(type);
        t->countries[0] = a;
        t->countries[1] = b;
        t->goods[kResourceOil] = oil;
        GlobalData.treaties.AddTail(t);
        return t;
    };
    CTreaty* first = add(kTreatyTrade, kGer, kEng, 10.0f);
    add(kTreatyTrade, kEng, kGer, 4.0f);
    CTreaty* pact = add(kTreatyNonAggression, kGer, kEng, 0.0f);
    RawEvent merge(_CKVEVT_MERGE_TRADE_, 26);
    merge.U32(14, kEng);
    merge.U32(18, kGer);
    EXPECT_EQ(3, ger->OnMergeTrade(&merge.event));
    ASSERT_EQ(2, GlobalData.treaties.GetCount());
    EXPECT_EQ(first, GlobalData.treaties.head->value);
    EXPECT_FLOAT_EQ(6.0f, first->goods[kResourceOil]);
    EXPECT_EQ(pact, GlobalData.treaties.tail->value);
}

TEST_F(DiplomacyRecords, ALoneMemberDissolvesTheAllianceAndLeavesTheList)
{
    CCountry* ger = Make(kGer);
    auto* lone = new CAlliance();
    lone->AssignNewId();
    lone->members.AddTail(kGer);
    lone->members.AddTail(kSov);  // gone: dropped first
    ger->SetAlliance(lone);
    GlobalData.alliances.AddTail(lone);
    // An open offer holds off the end of the alliance, but the member without a country is dropped
    // even so, which leaves a count of 1.
    lone->open_offers = 1;
    RawEvent any(_CKVEVT_TIMER_HOUR_, 14);
    EXPECT_EQ(0, lone->HandleEvent(&any.event));  // an open offer keeps it
    EXPECT_EQ(1, lone->members.GetCount());
    EXPECT_TRUE(lone->IsMember(kGer));
    lone->open_offers = 0;
    EXPECT_FALSE(lone->IsMember(kGer));  // a lone member is no member
    // 1 tells the caller that the alliance is finished and may be deleted, where 0 keeps it. By
    // then it has left the global list and released its member.
    EXPECT_EQ(1, lone->HandleEvent(&any.event));
    EXPECT_FALSE(GlobalData.alliances.Contains(lone));
    EXPECT_EQ(nullptr, ger->GetAlliance());
    EXPECT_TRUE(lone->dissolved);
    // The alliance has taken itself off the global list, so TearDown will not free it a second
    // time.
    delete lone;  // as the router does
    // A faction stays valid with no members at all, where a plain alliance in that state would
    // dissolve.
    CAxisAlliance faction;
    EXPECT_TRUE(faction.IsValid());
    EXPECT_EQ(0, faction.HandleEvent(&any.event));
}

TEST_F(DiplomacyRecords, AllianceBlocksAndLeaders)
{
    qvtest::StartValidatedLogs();
    CAlliance read;
    // Italy stands twice in the block and is taken once, and the order of the file is kept, so
    // Germany leads.
    ASSERT_EQ(0, read.Read(*Inside("name = \"Pact\" participant = { GER, ITA ITA } exception = ENG }")));
    ASSERT_EQ(2, read.members.GetCount());
    EXPECT_EQ(kGer, read.members.head->value);
    EXPECT_EQ(kIta, read.members.tail->value);
    EXPECT_STREQ("gfx\\interface\\Pact_ledg.bmp", read.ledger_picture);
    EXPECT_STREQ("ALLIANCE_Pact", read.name_key);
    // The block gives no id, so reading assigns one from the dynamic kinds.
    EXPECT_GE(read.GetId().kind, kKindDynamicBase);
    // The name becomes part of a file path, so one with dots and a backslash gives no picture. The
    // text keys are only looked up and take the name as it is.
    read.SetKeys("..\\x");
    EXPECT_STREQ("", read.ledger_picture);  // no picture path from a name that is not plain
    EXPECT_STREQ("GAME_END_..\\x_VICTORY", read.victory_key);
    // A number where a tag belongs makes the whole read fail with -2.
    EXPECT_EQ(-2, CAlliance().Read(*Inside("participant = { GER 5 } }")));
    qvtest::EndValidatedLogs();

    for (uint32_t id : {kGer, kIta, kEng})
        Make(id);
    CAlliance alliance;
    for (uint32_t id : {kGer, kIta, kEng})
        alliance.members.AddTail(id);
    // Germany leads the alliance and the first war's attackers, while Italy leads those of the
    // second. When England takes over the alliance it also takes over the side Germany led. Italy
    // keeps its own, although England is a member there too.
    CWar* led = AddWar({kGer, kEng}, {kFra});
    CWar* other = AddWar({kIta, kEng}, {kFra});
    alliance.SetLeader(kEng);
    EXPECT_EQ(kEng, alliance.GetLeader());
    EXPECT_EQ(kEng, led->attackers->GetLeader());
    EXPECT_EQ(kIta, other->attackers->GetLeader());
    CAlliance empty;
    // A country that is not a member cannot become leader, so the empty alliance still answers 0.
    empty.SetLeader(kGer);
    EXPECT_EQ(0u, empty.GetLeader());
}

// --- Wars and battles ---

class WarScores : public DiplomacyRecords {
protected:
    void SetUp() override
    {
        DiplomacyRecords::SetUp();
        MakeProvinces(16);
        ger = Make(kGer);
        eng = Make(kEng);
        // Germany holds 2 provinces and England 10, each with its capital first. The percentages
        // in the score tests are shares of these ten.
        for (uint32_t p = 1; p <= 2; ++p)
            Own(ger, p);
        for (uint32_t p = 3; p <= 12; ++p)
            Own(eng, p);
        ger->capital = 1;
        eng->capital = 3;
        war = AddWar({kGer}, {kEng});
    }
    void Own(CCountry* c, uint32_t p)
    {
        ProvinceArray[p].owner = ProvinceArray[p].controller = c;
        c->owned_provinces.AddTail(p);
    }
    CCountry* ger = nullptr;
    CCountry* eng = nullptr;
    CWar* war = nullptr;
};

TEST_F(WarScores, TheScoreWeighsValueCountsAndCapitals)
{
    EXPECT_EQ(0, war->ComputeWarScore(kGer, 0, 0, 0));
    // Only the controller changes: the score compares who owns a province with who holds it. Five
    // of ten give 50 and the capital among them 20, so the sum is 70, and England sees the same
    // number negative.
    for (uint32_t p = 3; p <= 7; ++p)  // the capital and four more: half of the worth
        ProvinceArray[p].controller = ger;
    EXPECT_EQ(70, war->ComputeWarScore(kGer, 0, 0, 0));
    EXPECT_EQ(-70, war->ComputeWarScore(kEng, 0, 0, 0));
    for (uint32_t p = 8; p <= 12; ++p)
        ProvinceArray[p].controller = ger;
    // All ten provinces and the capital would come to 100 + 20, which is cut to 100. The counts
    // read next are those of this call: 10 provinces held and 1 capital.
    EXPECT_EQ(100, war->ComputeWarScore(kGer, 0, 0, 1));
    EXPECT_EQ(10, war->breakdown_counts[0]);
    EXPECT_EQ(1, war->breakdown_counts[5]);
    // Without the first country of list A nothing of list B counts.
    EXPECT_EQ(0, war->ComputeWarScore(kGer, kSov, 0, 0));
}

TEST_F(WarScores, ManyCheapProvincesOutweighASmallShare)
{
    // The capital moves to a province worth far more than the others, and Germany does not hold
    // it. By worth the ten held provinces are under one percent, and no capital points are added,
    // yet the score is 10, as many as the provinces held.
    Own(eng, 13);
    ProvinceArray[13].victory_points = 5000;
    eng->capital = 13;
    for (uint32_t p = 3; p <= 12; ++p)
        ProvinceArray[p].controller = ger;
    EXPECT_EQ(10, war->ComputeWarScore(kGer, 0, 0, 1));
    EXPECT_EQ(10, war->breakdown_counts[0]);
    EXPECT_LT(100.0f * war->breakdown_values[0] / war->breakdown_values[1], 1.0f);
}

TEST_F(WarScores, TheSummaryFillsItsTextsAndLeavesAMismatchAsItStands)
{
    // The numbers are filled in by position: held, total, points. The fourth text asks for a
    // string where a number is passed, so it has to come out unchanged, since formatting it would
    // treat the number as a pointer.
    std::string rows;
    for (const char* row : {"WS_1;Held %d of %d: %d", "WS_2;Lost %d of %d: %d", "WS_3;Capitals %d: %d",
                            "WS_4;Lost capitals %s", "WS_SUM;Sum %d"})
        rows += std::string(row) + ";;;;;;;;;;\n";  // the other nine languages empty
    qvtest::WriteFile("texts.csv", rows);
    TextDB.LoadTextFile("texts.csv", 0);
    for (uint32_t p = 3; p <= 7; ++p)
        ProvinceArray[p].controller = ger;
    const std::string text = war->FormatScoreSummary(kGer, 0, 0);
    EXPECT_EQ("Held 5 of 10: 50\nLost 0 of 2: 0\nCapitals 1: 20\nLost capitals %s\nSum 70", text);
}

TEST_F(WarScores, WarBlocksKeepTheirOrderAndScores)
{
    // Written directly, so no limit applies yet. AddScore would reach 97 and stops at 95, and
    // SetScore cuts 200 in the same way.
    war->attacker_scores.records[kGer].score[kEng] = 94;
    war->GetParticipantRecord(kGer).AddScore(kEng, 3);
    EXPECT_EQ(95, war->attacker_scores.records[kGer].score[kEng]);
    war->attacker_scores.records[kGer].SetScore(kEng, 200);
    EXPECT_EQ(95, war->GetParticipantRecord(kGer).GetScore(kEng));
    // A country on neither side gets its record on the defenders' side.
    EXPECT_EQ(&war->defender_scores.records[kSov], &war->GetParticipantRecord(kSov));

    const std::string out = qvtest::Flat(qvtest::PrintedPair("war", war->Write()));
    const size_t def = out.find("defenderscore = { ENG = { } }");
    const size_t att = out.find("attackerscore = { GER = { ENG = 95 } }");
    const size_t sides = out.find("attackers = { id =");
    ASSERT_NE(def, std::string::npos) << out;
    ASSERT_NE(att, std::string::npos) << out;
    // The blocks stand in a fixed order: date, defenders' scores, attackers' scores, then the
    // sides themselves.
    EXPECT_LT(def, att);
    EXPECT_LT(att, sides);
    EXPECT_LT(out.find("date ="), def);

    // A read score keeps its byte; a second side block replaces the first.
    CWar read;
    ASSERT_EQ(0, read.Read(*Inside("attackers = { participant = { ENG } } attackers = { participant = { GER } }"
                                   " defenders = { participant = { ENG } } attackerscore = { GER = { ENG = 120 } } }")));
    EXPECT_EQ(kGer, read.attackers->GetLeader());
    // The score table points at its side's alliance, so it has to follow when a second block
    // replaces the first; otherwise it would keep the address of the one replaced.
    EXPECT_EQ(read.attackers, read.attacker_scores.alliance);
    // 95 limits only AddScore and SetScore. A score from a file is kept as it stands, here 120.
    EXPECT_EQ(120, read.attacker_scores.records[kGer].score[kEng]);
}

TEST_F(WarScores, OnlyScoredCountriesHoldRecordsAndATagChangeMovesThem)
{
    // A record never made reads as zeros and is not made by the read.
    const CWarSide& seen = war->attacker_scores;
    // The read goes through the const reference, which does not make a record. Indexing the table
    // through a non-const one can, so the check further down uses as_const for the same purpose.
    EXPECT_EQ(0, seen.records[kFra].GetScore(kEng));
    EXPECT_FALSE(seen.records.Has(kFra));
    war->GetParticipantRecord(kGer).AddScore(kEng, 7);
    // kSov takes no part in the war, so this record lands with the defenders, and the count below
    // has to cover both sides to find two.
    war->GetParticipantRecord(kSov).AddScore(kGer, 4);
    int made = 0;
    war->attacker_scores.records.ForEachMade([&](CWarScoreRecord&) { ++made; });
    war->defender_scores.records.ForEachMade([&](CWarScoreRecord&) { ++made; });
    EXPECT_EQ(2, made);

    // The new id takes the old one's record and every score against it, on both sides.
    war->attacker_scores.ReplaceCountry(kFra, kGer);
    // The second call is needed as well: Germany's own record is with the attackers, but the score
    // against Germany stands in a record of the defenders. The new id comes first and the old one
    // second.
    war->defender_scores.ReplaceCountry(kFra, kGer);
    EXPECT_EQ(7, war->attacker_scores.records[kFra].GetScore(kEng));
    EXPECT_EQ(4, std::as_const(war->defender_scores).records[kSov].GetScore(kFra));
    // An old id without a record leaves the new one at zeros, made or not.
    constexpr uint32_t kSpa = 8, kPol = 9;
    // kIta has a record with 9 points and kSpa has none. Taking over from kSpa therefore wipes the
    // 9 instead of leaving points the old id never had.
    war->attacker_scores.records[kIta].SetScore(kEng, 9);
    war->attacker_scores.ReplaceCountry(kIta, kSpa);
    EXPECT_EQ(0, war->attacker_scores.records[kIta].GetScore(kEng));
    // Neither id has a record, and replacing one by the other must not make one.
    war->attacker_scores.ReplaceCountry(kPol, kSpa);
    EXPECT_FALSE(war->attacker_scores.records.Has(kPol));

    // A participant never scored writes an empty block, as a full table's zero record did.
    const std::string out = qvtest::Flat(qvtest::PrintedPair("war", war->Write()));
    EXPECT_NE(std::string::npos, out.find("defenderscore = { ENG = { } }")) << out;
}

TEST_F(WarScores, AWarWithoutBothSidesIsReportedAndDropped)
{
    // The war made in SetUp has to go first, so that a count of 0 speaks for the war in the file.
    GlobalData.wars.DeleteAll();
    ExternalErrorCount = 0;
    qvtest::WriteFile("in.txt", "globaldata = {\nwar = { attackers = { participant = { GER } } } }\n");
    CStatementReader reader("in.txt", "r");
    ASSERT_EQ(1, reader.ReadStatement());
    // The bad war is reported and left out, while the block as a whole still reads as a success.
    EXPECT_EQ(0, GlobalData.Read(reader));
    EXPECT_EQ(0, GlobalData.wars.GetCount());
    EXPECT_EQ(1, ExternalErrorCount);
}

/** A battle-won event with the first-winner flag at 18 and n defeated ids from 30. */
std::unique_ptr<RawEvent> Won(uint32_t province, const CObjectId& battle, std::vector<uint32_t> defeated,
                              uint8_t firstWinner, int declared = -1)
{
    // The ids start at 30, so the block always has room for all of them, with eight bytes to spare
    // behind the last.
    auto owned = std::make_unique<RawEvent>(_CKVEVT_PROVBATTLEWON_, 38 + 4 * defeated.size());
    RawEvent& e = *owned;
    e.U32(14, province);
    e.U8(18, firstWinner);
    e.Id(22, battle);
    // A declared count of 0 or more replaces the true one, which lets a test announce more ids
    // than the block can hold.
    e.U16(28, uint16_t(declared >= 0 ? declared : int(defeated.size())));
    for (size_t i = 0; i < defeated.size(); ++i)
        e.U32(30 + 4 * int(i), defeated[i]);
    return owned;
}

TEST_F(WarScores, WonBattlesScoreAndOnlyTheFirstWinnerReports)
{
    CCountry* fra = Make(kFra);
    CCountry* sov = Make(kSov);
    (void)fra;
    (void)sov;
    // France and the two others have to belong to the war, since the scores are kept in its
    // records.
    war->attackers->members.AddTail(kFra);
    war->defenders->members.AddTail(kSov);
    war->defenders->members.AddTail(kIta);
    Make(kIta);
    CountryControllerKind[kEng] = 1;  // the local player loses
    Landcombat battle(nullptr, CObjectId());
    // The event carries only the battle's id, so the battle has to be registered under one for the
    // handler to find it.
    battle.AssignNewId();
    for (size_t n : {0u, 1u, 3u}) {
        std::vector<uint32_t> all = {kEng, kSov, kIta};
        std::vector<uint32_t> defeated(all.begin(), all.begin() + long(n));
        // Cleared for each size, so the 3 points expected come from this round's event alone.
        war->attacker_scores.records.ClearAll();
        qvtest::PostedMessages().clear();
        auto first = Won(5, battle.GetId(), defeated, 1);
        auto second = Won(5, battle.GetId(), defeated, 0);
        // Two winners handle the same battle. Each scores 3 against every defeated country, but
        // only the one with the first-winner flag posts, so the player is not told twice.
        EXPECT_EQ(3, ger->OnProvBattleWon(&first->event));
        EXPECT_EQ(3, fra->OnProvBattleWon(&second->event));
        for (uint32_t d : defeated) {
            EXPECT_EQ(3, war->attacker_scores.records[kGer].score[d]) << n;
            EXPECT_EQ(3, war->attacker_scores.records[kFra].score[d]) << n;
        }
        // The loser's message and the onlooker's, from the first winner only.
        std::vector<int32_t> numbers;
        for (const qvtest::PostedMessage& m : qvtest::PostedMessages())
            numbers.push_back(m.number);
        // The player's England is first among the defeated, so sizes 1 and 3 both give its loss
        // and the onlooker's report. With nobody defeated nothing is posted.
        EXPECT_EQ(n == 0 ? std::vector<int32_t>{} : std::vector<int32_t>({120, 155}), numbers) << n;
    }
    // A count beyond the block is cut to the ids it holds; ids off the table are skipped.
    war->attacker_scores.records.ClearAll();
    // The block announces 40 ids but is only 46 bytes long, so the handler has to stop at its end.
    // kSov scores, 9999 is beyond the table, and England, not listed, stays at 0.
    auto cut = Won(5, battle.GetId(), {kSov, 9999}, 0, 40);
    ger->OnProvBattleWon(&cut->event);
    EXPECT_EQ(3, war->attacker_scores.records[kGer].score[kSov]);
    EXPECT_EQ(0, war->attacker_scores.records[kGer].score[kEng]);
}

// The sunk ships are grouped under their owner in one line, each with its type's short name in
// brackets. The expected text is put together from the same lookups, so it does not depend on
// which texts are loaded.
TEST_F(WarScores, TheWinnersReportNamesTheBattlesSunkShipsByOwner)
{
    CountryControllerKind[kGer] = 1;  // the local player wins
    Navalcombat battle(nullptr, CObjectId());
    battle.AssignNewId();
    std::vector<std::unique_ptr<CNavalDivision>> ships;
    for (const char* name : {"Alpha", "Beta"}) {
        auto ship = std::make_unique<CNavalDivision>();
        ship->AssignNewId();
        ship->name = name;
        ship->country_id = kEng;
        // The battle keeps ids only, so the ships must stay alive in the vector until the event
        // has been handled.
        battle.killedDivisions.AddTail(ship->GetId());
        ships.push_back(std::move(ship));
    }
    battle.killedDivisions.AddTail(NewDynamicId());  // gone: not listed
    qvtest::PostedMessages().clear();
    auto won = Won(5, battle.GetId(), {kEng}, 1);
    EXPECT_EQ(3, ger->OnProvBattleWon(&won->event));
    const std::string shortName = GetDivisionTypeShortName(int32_t(ships[0]->type)) ? GetDivisionTypeShortName(int32_t(ships[0]->type)) : "";
    const std::string expected = std::string(TextDB.GetText("MESS_SUNKLIST")) + GetCountryName(int32_t(kEng)) + " - Alpha(" +
                                 shortName + "), Beta(" + shortName + ").\n";
    bool named = false;
    // The list may be part of a longer text in any posted message, so all of them are searched for
    // it.
    for (const qvtest::PostedMessage& m : qvtest::PostedMessages())
        for (const std::string& t : m.texts)
            named = named || t.find(expected) != std::string::npos;
    EXPECT_TRUE(named) << expected;
}

TEST_F(WarScores, ScoresStopAtTheCeilingAndADrawnAirBattleAddsNone)
{
    Aircombat battle(nullptr, CObjectId());
    battle.AssignNewId();
    // Starts one point below the ceiling, so the first scored victory already reaches it and the
    // second must not pass it.
    war->attacker_scores.records[kGer].score[kEng] = 94;
    auto won = Won(5, battle.GetId(), {kEng}, 1);
    GameConstants.trade.value[5] = 2.0f;
    ger->OnProvBattleWon(&won->event);
    EXPECT_EQ(94, war->attacker_scores.records[kGer].score[kEng]);  // neither side defeated
    // A battle that adds no score leaves the war's end date unset. The scored ones below fill it
    // in.
    EXPECT_EQ(0, war->end_date.year);
    // Marks the defender as beaten, which turns the same event from a draw into a victory.
    battle.defender->lost = 1;
    for (int i = 0; i < 2; ++i)
        ger->OnProvBattleWon(&won->event);
    EXPECT_EQ(95, war->attacker_scores.records[kGer].score[kEng]);
    EXPECT_EQ(1936, war->end_date.year);
    // The block holds only its type. Both handlers have to accept it and answer 3.
    RawEvent siege(_CKVEVT_PROVSIEGEWON_, 38);
    EXPECT_EQ(3, ger->OnProvSiegeWon(&siege.event));
    EXPECT_EQ(3, ger->OnProvBattleLost(&siege.event));
}

// 2.5 goes to 2 and 1.5 also to 2, where adding a half and truncating would turn 2.5 into 3.
// Converting a double beyond the range of int32_t is undefined in C++, so large values have to be
// cut to the limits first.
TEST(Rounding, HalvesGoToEvenAndTheRangeSaturates)
{
    struct Case {
        double in;
        int32_t out;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {-2.6, -3},
                 {1e12, INT32_MAX}, {-1e12, INT32_MIN}, {70.0, 70}};
    for (const Case& c : cases)
        EXPECT_EQ(c.out, RoundHalfEven(c.in)) << c.in;
    // Not-a-number fails every comparison with the limits, so it needs an answer of its own, 0.
    EXPECT_EQ(0, RoundHalfEven(std::nan("")));
}

}  // namespace
