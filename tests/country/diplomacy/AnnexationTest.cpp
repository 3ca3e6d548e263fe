// Annexation: where the annexed country's units, leaders, provinces and ties go, and that nothing
// refers to it afterwards.
#include <gtest/gtest.h>

#include <vector>

#include "country/diplomacy/Alliance.h"
#include "country/Country.h"
#include "country/diplomacy/Treaty.h"
#include "country/war/War.h"
#include "database/GlobalData.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "map/ProvinceGraph.h"
#include "units/Leader.h"
#include "units/SmallWorldFixture.h"

namespace {

// Runs AnnexCountry on a small map of five countries and checks where units, leaders, land and
// diplomatic ties end up. The countries are replaced by a subclass that notes unit transfers and
// deletions before handling them as usual, so a test can compare who was sent which unit, in what
// order and with which flags. The notes and the nested target are globals that SetUp clears. Units
// and countries can be destroyed by the call, so tests take unit ids beforehand and look countries
// up again in the table afterwards.
struct CHeard {
    uint32_t receiver;
    uint16_t type;
    CObjectId unit;
    uint8_t leaderGoesAlong;
    uint8_t fullTransfer;
};
std::vector<CHeard> gHeard;
// When set, a country handed a unit tries to annex this one in the middle of the annexation.
uint32_t gNestedTarget = 0;

// Notes the event first and then passes it to the base class, so the annexation runs as it would
// with plain countries. Byte 20 is noted under one name for both types, but in a deletion it is
// the delete flag and not a leader going along.
class CAnnexTraceCountry : public CCountry {
public:
    using CCountry::CCountry;
    int32_t HandleEvent(CKVEvent* event) override
    {
        const uint16_t type = event->GetType();
        if (type == _CKVEVT_SWITCH_ALLEGIANCE_ || type == _CKVEVT_UNITDELETE_)
            gHeard.push_back({GetIndex(), type, event->GetId(14), event->GetU8(20), event->GetU8(21)});
        // Runs while the outer AnnexCountry is still waiting for this event to be handled, which
        // is the moment a second annexation has to be turned away.
        if (type == _CKVEVT_SWITCH_ALLEGIANCE_ && gNestedTarget != 0)
            AnnexCountry(gNestedTarget, false, false);
        return CCountry::HandleEvent(event);
    }
};

class AnnexationTest : public qvtest::SmallWorldFixture {
protected:
    void SetUp() override
    {
        SmallWorldFixture::SetUp();
        for (uint32_t i = 1; i <= 5; ++i) {
            // Deleting a null entry does nothing, so a slot the base fixture left empty is filled
            // in the same way as a used one.
            delete CountryTable[i];
            CountryTable[i] = new CAnnexTraceCountry(i);
            // The table alone is not enough: the new countries also go into the global list, which
            // one test walks to see that the annexed one has left it.
            CountryList.AddTail(CountryTable[i]);
        }
        // The provinces may still point at the countries just deleted, so the pointers are cleared
        // before the land is dealt out again.
        for (CProvince* p = provinces; p < provinces + kProvinces; ++p)
            p->owner = p->controller = nullptr;
        // Countries 1, 2 and 3 get two provinces each, and 4 and 5 have none. The expected
        // belligerence and province counts rest on this layout.
        Own(1, 1);
        Own(1, 7);
        Own(2, 2);
        Own(2, 5);
        Own(3, 3);
        Own(3, 6);
        GlobalData.dormantLeaders = new CLinkedList<CObjectId>;
        ResetCountryControllerKinds();
        gHeard.clear();
        gNestedTarget = 0;
    }
    void TearDown() override
    {
        Scheduler.DeleteAll();
        GlobalData.wars.DeleteAll();
        GlobalData.treaties.DeleteAll();
        // The alliances belong to the test and are freed here, so the global list is only emptied
        // afterwards, while the wars and treaties above are deleted together with their lists.
        for (CAlliance* a : alliances)
            delete a;
        GlobalData.alliances.RemoveAll();
        // The leaders are freed further down, so the countries have to let go of them first.
        for (CCountry* c : CountryTable)
            if (c)
                c->leaders.RemoveAll();
        // The pool holds the leaders that went dormant; the fixture made them and frees them.
        GlobalData.leaders.RemoveAll();
        for (CLeader* leader : leaders)
            delete leader;
        delete GlobalData.dormantLeaders;
        GlobalData.dormantLeaders = nullptr;
        CountryList.RemoveAll();
        // The land that changed hands made graph nodes for its new controllers.
        DestroyProvinceGraph();
        SmallWorldFixture::TearDown();
        ResetCountryControllerKinds();
    }
    CCountry* C(uint32_t id) { return CountryTable[id]; }
    // Makes the country both owner and controller and enters the province in both of its lists. It
    // does not take the province from an earlier owner, so it is meant for land nobody holds.
    void Own(uint32_t country, uint32_t province)
    {
        provinces[province].owner = provinces[province].controller = C(country);
        C(country)->owned_provinces.AddTail(province);
        C(country)->controlled_provinces.AddTail(province);
    }
    // Changes control only: the owner and its list stay as they are. The province must already
    // have a controller, since the old list is reached through that pointer, so Own has to come
    // first.
    void Occupy(uint32_t country, uint32_t province)
    {
        CProvince& p = provinces[province];
        p.controller->controlled_provinces.Remove(province);
        p.controller = C(country);
        C(country)->controlled_provinces.AddTail(province);
    }
    // The order of the members matters, because the first one is the alliance's leader.
    CAlliance* Alliance(std::initializer_list<uint32_t> members)
    {
        auto* a = new CAlliance;
        for (uint32_t m : members) {
            a->members.AddTail(m);
            C(m)->alliance = a;
        }
        alliances.push_back(a);
        GlobalData.alliances.AddTail(a);
        return a;
    }
    CUnit* Place(CUnit* unit, uint32_t country, uint32_t province)
    {
        unit->SetId(NewDynamicId());
        unit->SetOwner(C(country));
        C(country)->units.AddTail(unit);
        unit->SetLocation(province);
        return unit;
    }
    // Home is the country on the leader's tag, serving the one that has it in its list. Ids run
    // from 700 by the number of leaders already made, so they stay distinct within a test.
    CLeader* Leader(uint32_t home, uint32_t serving)
    {
        auto* leader = new CLeader(CObjectId(6, 700 + uint32_t(leaders.size())));
        leader->tagCountryId = int32_t(home);
        leader->SetCountry(C(serving));
        C(serving)->leaders.AddTail(leader);
        leaders.push_back(leader);
        return leader;
    }
    // Keeps the order of arrival, which the tests compare with the order in which the units were
    // placed.
    std::vector<CHeard> HeardOf(uint16_t type) const
    {
        std::vector<CHeard> out;
        for (const CHeard& h : gHeard)
            if (h.type == type)
                out.push_back(h);
        return out;
    }
    std::vector<CAlliance*> alliances;
    std::vector<CLeader*> leaders;
};

// Country 1 is the puppet master of 2, so army and fleet alike are sent to 1 with the full
// transfer flag and nothing is deleted. Oil and manpower go over as well, and belligerence stays
// at 3, whereas annexing an unrelated country raises it.
TEST_F(AnnexationTest, APuppetHandsEveryUnitOverAndItsLeadersGoDormant)
{
    C(2)->diplomacy->puppet_master = 1;
    // The units go with their country's object: note their ids.
    const CObjectId army = Place(new CLandUnit(C(2)), 2, 2)->GetId();
    const CObjectId fleet = Place(new CNavalUnit(C(2)), 2, 4)->GetId();
    CLeader* general = Leader(2, 2);
    C(1)->belligerence = 3.0f;
    C(2)->stockpile[kResourceOil] = 40.0f;
    C(2)->manpower = 25.0f;
    // Country 1 may start with manpower of its own, so the gain is measured from here.
    const float manpowerBefore = C(1)->manpower;

    C(1)->AnnexCountry(2, false, false);

    const std::vector<CHeard> switches = HeardOf(_CKVEVT_SWITCH_ALLEGIANCE_);
    ASSERT_EQ(switches.size(), 2u);
    EXPECT_EQ(switches[0].unit, army);
    EXPECT_EQ(switches[1].unit, fleet);
    for (const CHeard& h : switches) {
        EXPECT_EQ(h.receiver, 1u);
        EXPECT_EQ(h.leaderGoesAlong, 0);
        EXPECT_EQ(h.fullTransfer, 1);
    }
    EXPECT_TRUE(HeardOf(_CKVEVT_UNITDELETE_).empty());
    EXPECT_FLOAT_EQ(C(1)->belligerence, 3.0f);
    EXPECT_FLOAT_EQ(C(1)->stockpile[kResourceOil], 40.0f);
    EXPECT_FLOAT_EQ(C(1)->manpower, manpowerBefore + 25.0f);
    // The leader stays behind as a dormant leader.
    EXPECT_EQ(general->GetCountry(), nullptr);
    EXPECT_TRUE(GlobalData.dormantLeaders->Contains(general->GetId()));
    EXPECT_TRUE(GlobalData.leaders.Contains(general));  // the record itself stays kept and saved
    EXPECT_EQ(general->dormant, 1);
    EXPECT_EQ(general->retired, 1);
    // The land went to the annexer and the country is gone.
    EXPECT_EQ(provinces[2].owner, C(1));
    EXPECT_EQ(provinces[5].controller, C(1));
    EXPECT_EQ(CountryTable[2], nullptr);
    EXPECT_FALSE(CCountry::IsAnnexationInProgress());
}

// Without a puppet tie the land and air units are deleted, by events sent to country 3 itself, and
// the fleet goes to 4, the other member of its alliance. Province 3 falls to the annexer, but 6
// goes to its occupier. The occupied province still counts for belligerence: 2 owned at 0.5 each
// make 1.
TEST_F(AnnexationTest, AnUnrelatedCountryLosesItsArmiesAndItsFleetsGoToItsFirstAlly)
{
    Alliance({3, 4});
    Alliance({5});
    Occupy(5, 6);  // a real third country outside the annexer's alliance holds it
    const CObjectId army = Place(new CLandUnit(C(3)), 3, 3)->GetId();
    const CObjectId wing = Place(new CAirUnit(C(3)), 3, 3)->GetId();
    const CObjectId fleet = Place(new CNavalUnit(C(3)), 3, 4)->GetId();

    C(1)->AnnexCountry(3, false, false);

    const std::vector<CHeard> deletes = HeardOf(_CKVEVT_UNITDELETE_);
    ASSERT_EQ(deletes.size(), 2u);
    EXPECT_EQ(deletes[0].unit, army);
    EXPECT_EQ(deletes[1].unit, wing);
    EXPECT_EQ(deletes[0].receiver, 3u);
    EXPECT_EQ(deletes[0].leaderGoesAlong, 1);  // the delete flag
    const std::vector<CHeard> switches = HeardOf(_CKVEVT_SWITCH_ALLEGIANCE_);
    ASSERT_EQ(switches.size(), 1u);
    EXPECT_EQ(switches[0].unit, fleet);
    EXPECT_EQ(switches[0].receiver, 4u);
    // Two provinces owned: 0.5 each.
    EXPECT_FLOAT_EQ(C(1)->belligerence, 1.0f);
    EXPECT_EQ(provinces[3].owner, C(1));
    EXPECT_EQ(provinces[6].owner, C(5));
    EXPECT_EQ(provinces[6].controller, C(5));
    EXPECT_TRUE(C(5)->owned_provinces.Contains(6u));
}

// The same fleet as in the test before, but with no ally to receive it, so it is deleted like an
// army.
TEST_F(AnnexationTest, AFleetOfACountryWithoutAlliesIsDeleted)
{
    const CObjectId fleet = Place(new CNavalUnit(C(3)), 3, 4)->GetId();
    C(1)->AnnexCountry(3, false, false);
    const std::vector<CHeard> deletes = HeardOf(_CKVEVT_UNITDELETE_);
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(deletes[0].unit, fleet);
}

// Country 4 comes first in the alliance and so leads it. Province 3 is its core and goes to it,
// while 6 stays with the annexer. The second argument marks an inheritance: the annexer's province
// gets its nationalism date set three years back, from 1942 to 1939, and the leader's keeps 1942.
TEST_F(AnnexationTest, ACoreOfTheAlliesLeaderGoesToTheLeaderAndInheritanceBackdates)
{
    Alliance({4, 1});
    C(4)->core_provinces.AddTail(3u);
    GameTimer->date = CGameDate(0, 0, 0, 1942);
    C(1)->AnnexCountry(3, true, false);
    EXPECT_EQ(provinces[3].owner, C(4));
    EXPECT_EQ(provinces[6].owner, C(1));
    EXPECT_EQ(provinces[6].nationalism_date.year, 1939);
    EXPECT_EQ(provinces[3].nationalism_date.year, 1942);
}

// Country 1 receives one unit and at that point tries to annex 3. The inner call has to return
// without effect while the outer one finishes and removes country 2.
TEST_F(AnnexationTest, AnAnnexationStartedByARoutedEventIsIgnored)
{
    C(2)->diplomacy->puppet_master = 1;
    Place(new CLandUnit(C(2)), 2, 2);
    gNestedTarget = 3;
    C(1)->AnnexCountry(2, false, false);
    EXPECT_EQ(HeardOf(_CKVEVT_SWITCH_ALLEGIANCE_).size(), 1u);
    EXPECT_EQ(CountryTable[2], nullptr);
    ASSERT_NE(CountryTable[3], nullptr);
    EXPECT_EQ(provinces[3].owner, C(3));
    // Nothing was kept for later either.
    gNestedTarget = 0;
    // An inner annexation put off until later would run here and remove country 3.
    Scheduler.RunDue();
    EXPECT_NE(CountryTable[3], nullptr);
}

TEST_F(AnnexationTest, SelfAnd343AreRefusedAndNothingChanges)
{
    // The country has to exist, or the refusal could not be told from an annexation of nobody.
    CountryTable[343] = new CAnnexTraceCountry(343);
    for (uint32_t target : {1u, 343u}) {
        SCOPED_TRACE(target);
        C(1)->AnnexCountry(target, true, true);
        EXPECT_NE(CountryTable[target], nullptr);
        EXPECT_EQ(provinces[1].owner, C(1));
        EXPECT_EQ(C(1)->owned_provinces.GetCount(), 2);
        EXPECT_FLOAT_EQ(C(1)->belligerence, 0.0f);
        EXPECT_FALSE(CCountry::IsAnnexationInProgress());
    }
    EXPECT_TRUE(gHeard.empty());
}

// A controller kind of 1 marks the local player's country. Its land is taken like any other, but
// the object stays in the table, so the player is left with a country without provinces.
TEST_F(AnnexationTest, TheLocalPlayersCountryStaysWhenAnnexed)
{
    CountryControllerKind[2] = 1;
    C(1)->AnnexCountry(2, false, false);
    EXPECT_NE(CountryTable[2], nullptr);
    EXPECT_EQ(provinces[2].owner, C(1));
    EXPECT_TRUE(C(2)->owned_provinces.IsEmpty());
}

// Country 2 is entered in every kind of place checked below: an alliance and its exception, two
// wars, a treaty, pact flags on both sides, a puppet of its own and another country's relation.
// Each of them has to be cleared before the object is gone.
TEST_F(AnnexationTest, AfterwardsNoListRefersToTheAnnexedCountry)
{
    CAlliance* pact = Alliance({2, 4});
    pact->exception = 2;
    // A war of 2 against 3: its attackers are left empty; a war of {2, 5} against 3 goes on.
    auto* lost = new CWar;
    auto* attackers = new CAlliance;
    attackers->members.AddTail(2);
    auto* defenders = new CAlliance;
    defenders->members.AddTail(3);
    lost->SetAttackers(attackers);
    lost->SetDefenders(defenders);
    GlobalData.wars.AddTail(lost);
    auto* goesOn = new CWar;
    auto* bigger = new CAlliance;
    bigger->members.AddTail(2);
    bigger->members.AddTail(5);
    auto* alone = new CAlliance;
    alone->members.AddTail(3);
    goesOn->SetAttackers(bigger);
    goesOn->SetDefenders(alone);
    GlobalData.wars.AddTail(goesOn);
    auto* pactTreaty = new CTreaty(1);
    pactTreaty->SetFirstCountry(4);
    pactTreaty->SetSecondCountry(2);
    GlobalData.treaties.AddTail(pactTreaty);
    C(4)->diplomacy->GetRelation(2)->non_aggression = 1;
    C(2)->diplomacy->GetRelation(4)->non_aggression = 1;
    // A puppet of the annexed country becomes free: its master goes to 0 and does not pass to the
    // annexer.
    C(5)->diplomacy->puppet_master = 2;
    C(3)->diplomacy->GetRelation(2)->value = 150.0f;

    C(1)->AnnexCountry(2, false, false);

    EXPECT_FALSE(pact->members.Contains(2u));
    EXPECT_EQ(pact->exception, 0u);
    // The war whose only attacker was country 2 is removed. The other keeps country 5 as attacker
    // and goes on.
    ASSERT_EQ(GlobalData.wars.GetCount(), 1);
    CWar* left = GlobalData.wars.head->value;
    EXPECT_EQ(left, goesOn);
    EXPECT_FALSE(left->attackers->members.Contains(2u));
    for (const CLinkedListNode<CTreaty*>* n = GlobalData.treaties.head; n; n = n->next) {
        EXPECT_NE(n->value->GetFirstCountry(), 2u);
        EXPECT_NE(n->value->GetSecondCountry(), 2u);
    }
    EXPECT_EQ(C(4)->diplomacy->GetRelation(2)->non_aggression, 0);
    EXPECT_EQ(C(5)->diplomacy->puppet_master, 0u);
    EXPECT_FLOAT_EQ(C(3)->diplomacy->GetRelation(2)->value, 0.0f);
    // The record about the vanished country is reset to 0, but it must still say that it belongs
    // to country 3.
    EXPECT_EQ(C(3)->diplomacy->GetRelation(2)->owner, 3u);
    EXPECT_EQ(CountryTable[2], nullptr);
    for (const CLinkedListNode<CCountry*>* n = CountryList.head; n; n = n->next)
        EXPECT_NE(n->value->GetIndex(), 2u);
}

}  // namespace
