// The computer-led country's own handlers: land masses for its King, the air scores reweighed by
// the air commander, and the endless-war country's days, grants and refusals.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <vector>

#include "ai/air/AirCommander.h"
#include "ai/AICountry.h"
#include "ai/AIGeneral.h"
#include "ai/AIKing.h"
#include "units/ForceSummary.h"
#include "core/ObjectRegistry.h"
#include "database/Technology.h"
#include "engine/AIEvents.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "events/EventCommand.h"
#include "events/EventCommandExecutor.h"
#include "map/Building.h"
#include "map/GraphNode.h"
#include "net/DirectPlaySession.h"
#include "platform/Random.h"
#include "scenario/GameSession.h"
#include "units/SmallWorldFixture.h"

namespace {

// The slot in CountryTable where the fixture puts the computer country; provinces 1, 6 and 7 are
// handed to it as well.
constexpr uint32_t kUs = 1;

// Types of the routed events in order of arrival, kept since the last clear. It is global because
// the observer is a plain function, so SetUp empties it for each test.
std::vector<uint16_t> gHeard;
std::vector<uint8_t> gSetupFlags;

// Installed as RouteObserver by SetUp. Byte 40 is read for the war request alone, since the layout
// of an event depends on its type.
void Note(const CKVEvent& e)
{
    gHeard.push_back(e.GetType());
    if (e.GetType() == _CKVEVT_REQ_SETUP_WAR_)
        gSetupFlags.push_back(e.GetU8(40));
}

// Counts since the last clear of gHeard, so a test that looks at a single day either clears first
// or subtracts an earlier count.
size_t Count(uint16_t type)
{
    size_t n = 0;
    for (uint16_t t : gHeard)
        n += t == type;
    return n;
}

/** Draws the generator makes from one state to another (at most `limit`); -1 when never reached. */
int DrawsBetween(uint32_t from, uint32_t to, int limit = 400)
{
    // The state is compared before drawing, so equal states give 0. On success the generator is
    // left at `to`, which lets a test measure a day and go on as if it had not.
    plat::SeedRandom(from);
    for (int n = 0; n <= limit; ++n) {
        if (plat::RandomState() == to)
            return n;
        plat::Random();
    }
    return -1;
}

// Swaps one country of the small world for a computer-led one of the given type, so that the same
// setup serves both the plain AI country and the endless-war one.
template <typename Country>
class ComputerCountryTest : public qvtest::SmallWorldFixture {
protected:
    void SetUp() override
    {
        SmallWorldFixture::SetUp();
        delete CountryTable[kUs];
        ai = new Country(kUs);
        CountryTable[kUs] = ai;
        ai->SetId(CObjectId(kKindCountry, kUs));
        // Ownership is kept on both sides: the province points to the country and the country
        // lists the province id. Both are renewed here, because the country that was in the slot
        // has just been deleted.
        for (uint32_t p : {1u, 6u, 7u}) {
            provinces[p].owner = provinces[p].controller = ai;
            ai->owned_provinces.AddTail(p);
            ai->controlled_provinces.AddTail(p);
        }
        king = ai->GetKing();
        gHeard.clear();
        gSetupFlags.clear();
        RouteObserver = Note;
    }
    void TearDown() override
    {
        // A client session is a local of the test body and is already destroyed when TearDown
        // runs, so the pointer to it has to go before the shutdown steps below.
        RouteObserver = nullptr;
        DirectPlaySession = nullptr;
        ai->ShutDownAI();
        Scheduler.DeleteAll();
        // The country's list holds plain pointers to the nodes, so it is emptied before they are
        // deleted.
        ai->graph_nodes.RemoveAll();
        for (CLandGraphNode* n : nodes)
            delete n;
        SmallWorldFixture::TearDown();
    }
    // Links a commander by hand in both directions: it knows its King, and the King has it both as
    // a child and in the direct pointer.
    CAIAirCommander* GiveAirCommander()
    {
        auto* commander = new CAIAirCommander(king);
        commander->SetParent(king);
        king->AddChild(commander);
        king->air_commander = commander;
        return commander;
    }
    // The fixture owns each node until TearDown. A node taken from the country therefore stays
    // valid, and Generals can still be asked about it.
    CLandGraphNode* Node()
    {
        nodes.push_back(new CLandGraphNode);
        return nodes.back();
    }
    // An open session that is not the host makes this side a client; a null DirectPlaySession
    // makes it act as the host. The caller keeps the session alive while it is in use.
    static void PlayAsClient(CDirectPlaySession& session)
    {
        session.isOpen = 1;
        session.isHost = 0;
        DirectPlaySession = &session;
    }

    Country* ai = nullptr;
    CAIKing* king = nullptr;
    std::vector<CLandGraphNode*> nodes;
};

// --- Land masses and air scores ---

using AICountryOverridesTest = ComputerCountryTest<CAICountry>;

int32_t Generals(const CAIKing& king, const CGraphNode* node)
{
    int32_t n = 0;
    // Cells marked removed can still hang in the chain and are skipped, or a cancelled General
    // would be counted. The IsGeneral test has to come before the cast.
    for (const CLinkedListNode<CAIAgent*>* c = king.children.head; c; c = c->next) {
        CAIPeon* peon = c->removed || !c->value ? nullptr : c->value->AsPeon();
        if (peon && peon->IsGeneral() && static_cast<CAIGeneral*>(peon->AsGeneral())->GetGraphNode() == node)
            ++n;
    }
    return n;
}

TEST_F(AICountryOverridesTest, ALandMassGainedUnderAnInactiveKingIsListedWithoutAGeneral)
{
    CLandGraphNode* early = Node();
    ai->AddGraphNode(early);
    EXPECT_TRUE(ai->graph_nodes.Contains(early));
    EXPECT_EQ(0, Generals(*king, early));

    // The same AddGraphNode call now appoints a General as well; only the flag has changed since
    // the first node.
    king->active = 1;
    CLandGraphNode* gained = Node();
    ai->AddGraphNode(gained);
    EXPECT_TRUE(ai->graph_nodes.Contains(gained));
    EXPECT_EQ(1, Generals(*king, gained));

    ai->RemoveGraphNode(gained);
    EXPECT_FALSE(ai->graph_nodes.Contains(gained));
    EXPECT_EQ(0, Generals(*king, gained)) << "the General of a lost land mass is cancelled";

    // The graph's own removal reaches every King, active or not, and only on the host.
    CLandGraphNode* other = Node();
    ai->AddGraphNode(other);
    // Taking the node straight out of the list bypasses RemoveGraphNode, so its General stays
    // behind for the notification to deal with.
    ai->graph_nodes.Remove(other);
    CDirectPlaySession client;
    PlayAsClient(client);
    NotifyAIGraphNodeRemoved(other);
    EXPECT_EQ(1, Generals(*king, other));
    DirectPlaySession = nullptr;
    king->active = 0;
    NotifyAIGraphNodeRemoved(other);
    EXPECT_EQ(0, Generals(*king, other));
}

TEST_F(AICountryOverridesTest, TheAirCommanderTablesReweighTheFourScores)
{
    king->active = 1;
    CForceSummary attacking, defending;
    CProvince* sea = &provinces[4];
    CProvince* land = &provinces[2];
    // A damaged enemy province worth a logistical strike.
    War(kUs, 2);
    attacking.country_id = kUs;
    attacking.strategic_attack = 1.0f;
    ai->ai_prefs.air_marshal.logisticalstrikedesirability = 1.0f;
    CBuilding* roads = CreateBuilding(kBuildingInfrastructure);
    roads->size = roads->current_size = 1.0f;
    land->SetBuilding(kBuildingInfrastructure, roads);
    // The industry stands at 2 of 4, so half of it is damaged, while the roads are whole at 1 of
    // 1.
    CBuilding* industry = CreateBuilding(kBuildingIndustry);
    industry->size = 4.0f;
    industry->current_size = 2.0f;
    land->SetBuilding(kBuildingIndustry, industry);
    // Every base score is the country's own, drawn from the same state as the override's.
    plat::SeedRandom(9);
    // The qualified name calls the base class version even on a CAICountry, which gives the
    // unweighted score to compare with.
    const float supremacy = ai->CCountry::ScoreAirSupremacy(attacking, defending, land);
    plat::SeedRandom(9);
    const float naval = ai->CCountry::ScoreNavalStrike(attacking, defending, sea);
    plat::SeedRandom(9);
    const float interdiction = ai->CCountry::ScoreInterdiction(attacking, defending, land);
    plat::SeedRandom(9);
    const float logistics = ai->CCountry::ScoreLogisticalStrike(attacking, defending, land);
    // Reseeds with 9 like the base scores above, so that the random part is equal and a difference
    // can come only from the commander's weights.
    auto over = [&](float (CAICountry::*score)(const CForceSummary&, CForceSummary&, CProvince*), CProvince* p) {
        plat::SeedRandom(9);
        return (ai->*score)(attacking, defending, p);
    };

    // Both are multiplied further down; a base of zero would satisfy those checks whatever the
    // factor.
    ASSERT_NE(0.0f, interdiction);
    ASSERT_NE(0.0f, logistics);
    // Ten rounds summed at once draw and add as ten scores asked one by one, weighed or not.
    auto rounds = [&](CProvince* p, const char* what) {
        // Works on copies, since the scores take the defending side by non-const reference and the
        // air values set here must not reach the other checks.
        CForceSummary a = attacking, d = defending;
        a.air_attack = 2.5f;
        a.air_loss_value = 1.3f;
        d.air_attack = 1.7f;
        d.air_loss_value = 0.9f;
        plat::SeedRandom(9);
        float sum = 0.0f;
        for (int32_t i = 0; i < 10; ++i)
            sum += ai->ScoreAirSupremacy(a, d, p);
        const uint32_t after = plat::RandomState();
        plat::SeedRandom(9);
        // The comparison is exact. Float addition depends on order, so the sum must add the rounds
        // in the same sequence as the loop above, and the state check proves that as many draws
        // were made.
        EXPECT_EQ(sum, ai->SumAirSupremacyScores(a, d, p, 10)) << what;
        EXPECT_EQ(after, plat::RandomState()) << what;
        // Made ready once and scored with other draws between the rounds: the same draws and sum.
        plat::SeedRandom(9);
        float oneByOne = 0.0f;
        for (int32_t i = 0; i < 10; ++i) {
            // The extra draw between rounds shows that a prepared round draws when it is scored;
            // drawing ahead of time would give other numbers.
            plat::Random();
            oneByOne += ai->ScoreAirSupremacy(a, d, p);
        }
        const uint32_t drawn = plat::RandomState();
        plat::SeedRandom(9);
        const CCountry::CAirSupremacyRound ready = ai->GetAirSupremacyRound(a, d, p);
        float kept = 0.0f;
        for (int32_t i = 0; i < 10; ++i) {
            plat::Random();
            kept += ready.Score();
        }
        // Comparing bits is stricter than ==, which takes 0.0 and -0.0 as equal.
        EXPECT_EQ(std::bit_cast<uint32_t>(oneByOne), std::bit_cast<uint32_t>(kept)) << what;
        EXPECT_EQ(drawn, plat::RandomState()) << what;
    };
    rounds(land, "without a commander");
    EXPECT_EQ(-1000.0f, over(&CAICountry::ScoreNavalStrike, land)) << "land, without a commander";
    CAIAirCommander* commander = GiveAirCommander();
    ASSERT_EQ(commander, ai->GetAirCommander());
    EXPECT_EQ(0u, commander->naval_strike_modifiers.GetCount()) << "none given";
    EXPECT_EQ(-1000.0f, over(&CAICountry::ScoreNavalStrike, land));
    EXPECT_EQ(-1000.0f, over(&CAICountry::ScoreNavalStrike, nullptr));
    EXPECT_EQ(supremacy, over(&CAICountry::ScoreAirSupremacy, land)) << "untouched tables";
    EXPECT_EQ(naval, over(&CAICountry::ScoreNavalStrike, sea)) << "untouched tables";

    // The pair is a multiplier and then an addend: a base score of 1.5 would become 1.5 * 2 + 3 =
    // 6.
    EXPECT_TRUE(commander->SetAirSuperiorityModifier(2, {2.0f, 3.0f}));
    EXPECT_TRUE(commander->SetNavalStrikeModifier(4, {0.5f, 7.0f}));
    ASSERT_EQ(1u, commander->naval_strike_modifiers.GetCount()) << "only the province given one";
    EXPECT_EQ(supremacy * 2.0f + 3.0f, over(&CAICountry::ScoreAirSupremacy, land));
    rounds(land, "weighed");
    rounds(sea, "not weighed");
    rounds(nullptr, "no province");
    EXPECT_EQ(naval * 0.5f + 7.0f, over(&CAICountry::ScoreNavalStrike, sea));
    // Under a commander, interdiction is weighed either way: a base of 8 gives 4 for an unmarked
    // province and 16 for a support target. Logistics stays as it is until the mark multiplies it
    // by 10.
    EXPECT_EQ(interdiction * 0.5f, over(&CAICountry::ScoreInterdiction, land)) << "not a support target";
    EXPECT_EQ(logistics, over(&CAICountry::ScoreLogisticalStrike, land));
    EXPECT_TRUE(commander->SetSupportTarget(2, 1));
    EXPECT_EQ(interdiction * 2.0f, over(&CAICountry::ScoreInterdiction, land));
    EXPECT_EQ(logistics * 10.0f, over(&CAICountry::ScoreLogisticalStrike, land));

    // Ids beyond the tables change nothing and read as untouched.
    EXPECT_FALSE(commander->SetNavalStrikeModifier(int32_t(kProvinces), {9.0f, 9.0f}));
    // One id below the table and, above, the first one past its end: the setters answer false. The
    // getters fall back to multiplier 1 and addend 0, which leave a score unchanged.
    EXPECT_FALSE(commander->SetSupportTarget(-1, 1));
    EXPECT_EQ(1.0f, commander->GetAirSuperiorityModifier(9999).multiplier);
    EXPECT_EQ(0.0f, commander->GetNavalStrikeModifier(-5).addend);
    EXPECT_EQ(0u, commander->IsSupportTarget(10000));
}

// --- The endless-war country ---

class EndlessWarCountryTest : public ComputerCountryTest<CAIEndlessWarCountry> {
protected:
    void SetUp() override
    {
        ComputerCountryTest::SetUp();
        // The daily air base is expected in this province.
        ai->capital = ai->fallback_capital = 1;
        // A fixed start makes the draws repeatable, which the bounds on the number of pressed days
        // rely on.
        plat::SeedRandom(3);
    }
    void TearDown() override
    {
        // The technology table is global, so applications left in it would be granted in the next
        // test too.
        for (CTechArea& area : TechAreaTable)
            area.Clear();
        for (CLandUnit* u : armies)
            delete u;
        ComputerCountryTest::TearDown();
    }
    /** A unit of the country holding that many divisions. */
    void Divisions(int32_t count)
    {
        auto* unit = new CLandUnit(ai);
        // All go into a single unit, because the limit of 1000 is on divisions and not on units.
        for (int32_t i = 0; i < count; ++i)
            AddDivision(*unit, 0);
        ai->units.AddTail(unit);
        armies.push_back(unit);
    }
    std::vector<CLandUnit*> armies;
};

TEST_F(EndlessWarCountryTest, ItIsToppedUpAndGetsItsBasesEveryDay)
{
    ai->stockpile[kResourceSupplies] = 50000.0f;
    ai->stockpile[kResourceOil] = 99999.0f;
    ai->OnTimerDay(nullptr);
    // Below the floor the whole 99999 is added, not just the gap: 50000 + 99999 = 149999.
    EXPECT_FLOAT_EQ(149999.0f, ai->GetStockpile(kResourceSupplies));
    EXPECT_FLOAT_EQ(99999.0f, ai->GetStockpile(kResourceOil)) << "at the floor nothing is added";
    EXPECT_EQ(1u, ai->nuke);
    const CBuilding* base = provinces[1].GetAirBase();
    ASSERT_NE(nullptr, base);
    EXPECT_EQ(10.0f, base->size);
    EXPECT_EQ(10.0f, base->current_size);
    EXPECT_EQ(1, base->location);
    EXPECT_EQ(nullptr, provinces[1].GetNavalBase()) << "no land mass, no harbour";

    // An air base that is there stays as it is.
    const_cast<CBuilding*>(base)->size = 3.0f;
    ai->OnTimerDay(nullptr);
    // A rebuilt base would show as another pointer or as size 10 again, so both are checked.
    EXPECT_EQ(base, provinces[1].GetAirBase());
    EXPECT_EQ(3.0f, base->size);
}

TEST_F(EndlessWarCountryTest, ItDrawsOncePerPresentCountryThatDoesNotBorderIt)
{
    // At war with nobody: the draws are made all the same, and nothing is asked for.
    Divisions(1000);
    // The border is entered in the other country's table, under our id.
    CountryTable[2]->border_countries[kUs] = 1;
    const uint32_t start = plat::RandomState();
    ai->OnTimerDay(nullptr);
    // Countries 1 (itself) and 3 draw; 2 borders it; 1000 divisions take no free units.
    EXPECT_EQ(2, DrawsBetween(start, plat::RandomState()));
    EXPECT_EQ(0u, Count(_CKVEVT_REQ_SETUP_WAR_));
    EXPECT_EQ(0u, Count(_CKVEVT_CREATE_DIVISION_));

    // At war with the two others: the neighbour is pressed every day, 3 when its draw is below 20.
    War(kUs, 2);
    War(kUs, 3);
    int32_t pressed3 = 0, drawsBelow20 = 0;
    for (int day = 0; day < 30; ++day) {
        // The day's draws are played ahead to forecast it and the state is then put back, so
        // OnTimerDay makes the very same ones. Country 2 has no draw, so the second belongs to
        // country 3: 119 gives 19 and presses, 120 gives 20 and does not.
        const uint32_t before = plat::RandomState();
        plat::Random();  // itself
        drawsBelow20 += plat::Random() % 100 < 20;
        plat::SeedRandom(before);
        gSetupFlags.clear();
        const size_t heard = Count(_CKVEVT_REQ_SETUP_WAR_);
        ai->OnTimerDay(nullptr);
        const size_t now = Count(_CKVEVT_REQ_SETUP_WAR_) - heard;
        ASSERT_GE(now, 1u);
        // One request is the neighbour's; what is left, 0 or 1, is country 3's.
        pressed3 += int32_t(now) - 1;
        for (uint8_t flag : gSetupFlags)
            EXPECT_EQ(1, flag);
    }
    EXPECT_EQ(drawsBelow20, pressed3);
    // Without these bounds the equality above could hold with country 3 pressed on no day or on
    // every day.
    EXPECT_GT(pressed3, 0);
    EXPECT_LT(pressed3, 30);
}

TEST_F(EndlessWarCountryTest, BelowAThousandDivisionsItIsGrantedOneOrTwoUnitsOnTheHostOnly)
{
    Divisions(999);
    const uint32_t start = plat::RandomState();
    // The number of units is the day's first draw, so it can be read ahead and the state restored.
    // With 2 granted, the day takes 1 + 2 + 3 = 6 draws.
    const int32_t granted = 1 + plat::Random() % 2;
    plat::SeedRandom(start);
    ai->OnTimerDay(nullptr);
    // The count, one type draw per unit (no model is there: each division is skipped), three countries.
    EXPECT_EQ(1 + granted + 3, DrawsBetween(start, plat::RandomState()));
    EXPECT_EQ(0u, Count(_CKVEVT_CREATE_DIVISION_)) << "a division without a model is skipped";

    // On a client nothing is drawn for the grants or the wars, and nothing is sent.
    CDirectPlaySession client;
    PlayAsClient(client);
    gHeard.clear();
    const uint32_t clientStart = plat::RandomState();
    // Called directly as well, so that the grant's own host check is tested and not just the daily
    // handler's.
    ai->GrantRandomUnits(32);
    ai->OnTimerDay(nullptr);
    EXPECT_EQ(clientStart, plat::RandomState());
    EXPECT_EQ(0u, Count(_CKVEVT_CREATE_DIVISION_));
    EXPECT_EQ(0u, Count(_CKVEVT_REQ_SETUP_WAR_));
}

TEST_F(EndlessWarCountryTest, APeaceOfferIsCountedAndDeclined)
{
    CKVEvent28B offer(_CKVEVT_OFFER_PEACE_, CObjectId(kKindCountry, kUs), NewDynamicId(), 2);
    EXPECT_EQ(3, ai->OnOfferPeace(&offer));
    // The refusal goes through the scheduler, so the due events have to run before it can be
    // counted.
    Scheduler.RunDue();
    EXPECT_EQ(1u, Count(_CKVEVT_REQ_DECLINE_PEACE_));
    EXPECT_EQ(0u, Count(_CKVEVT_REQ_ACCEPT_PEACE_));
    // A null event is accepted and gets the same answer as a real offer.
    EXPECT_EQ(3, ai->OnOfferPeace(nullptr));

    // A client counts the offer too, but the refusal is the host's: the host drops a client's own.
    CDirectPlaySession client;
    PlayAsClient(client);
    gHeard.clear();
    CKVEvent28B second(_CKVEVT_OFFER_PEACE_, CObjectId(kKindCountry, kUs), NewDynamicId(), 2);
    EXPECT_EQ(3, ai->OnOfferPeace(&second));
    Scheduler.RunDue();
    EXPECT_EQ(0u, Count(_CKVEVT_REQ_DECLINE_PEACE_));
}

TEST_F(EndlessWarCountryTest, EachAreaGrantsWhatWasResearchableBeforeItsGrantEffectsOnTheHost)
{
    // Area 0: a root and one that needs it; area 1: one that needs the root too.
    auto* root = new CTechApplication;
    auto* next = new CTechApplication;
    auto* later = new CTechApplication;
    for (CTechApplication* a : {root, next, later}) {
        // Requirements are stored as ids, so each application needs its own before the lists below
        // are filled.
        a->AssignNewId();
        a->year = 1900;
    }
    next->required.AddTail(root->GetId());
    later->required.AddTail(root->GetId());
    root->effects.commands.AddTail(new CEventCommand(97, 0, 50.0f));
    TechAreaTable[0].applications.AddTail(root);
    TechAreaTable[0].applications.AddTail(next);
    TechAreaTable[1].applications.AddTail(later);
    later->category = 1;
    TechAreaTable[1].category = 1;
    // Static, so that the lambda can reach it without a capture; it is set back to 0 because a
    // static outlives the test.
    static int32_t executed = 0;
    executed = 0;
    EventCommandObserver = [](const CEventCommand&, uint32_t) { ++executed; };
    // At 1000 divisions no free units are granted, which keeps the day to the technologies.
    Divisions(1000);

    ai->OnTimerDay(nullptr);
    // A reference to the country's own list, so the checks after the second day see what that day
    // added.
    CLinkedList<CObjectId>& known = *ai->GetKnownTechnologies();
    EXPECT_TRUE(known.Contains(root->GetId()));
    EXPECT_FALSE(known.Contains(next->GetId())) << "its area's list was taken before the root was granted";
    EXPECT_TRUE(known.Contains(later->GetId())) << "a later area sees the root";
    EXPECT_EQ(1, executed);

    // On a client the list grows alike, the effects stay with the host.
    CDirectPlaySession client;
    PlayAsClient(client);
    ai->OnTimerDay(nullptr);
    EXPECT_TRUE(known.Contains(next->GetId()));
    EXPECT_EQ(3, known.GetCount());
    EXPECT_EQ(1, executed);
    // TearDown does not reset this observer, so the test takes it off itself.
    EventCommandObserver = nullptr;
}

}  // namespace
