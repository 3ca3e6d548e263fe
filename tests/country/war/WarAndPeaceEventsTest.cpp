// Alliance and annexation events, peace offers with their answers and terms, the white peace and
// the broken country, driven through the country's handlers with raw event blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "country/CountryFixture.h"
#include "country/DiplomacyFixture.h"
#include "core/ObjectRegistry.h"
#include "country/diplomacy/Alliance.h"
#include "country/war/Peace.h"
#include "country/diplomacy/Relations.h"
#include "country/diplomacy/Treaty.h"
#include "country/war/War.h"
#include "database/GlobalData.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "gamescreen/GameMessages.h"
#include "support/PostedMessages.h"
#include "map/ProvinceGraph.h"
#include "support/ScriptBlock.h"

namespace {

/** An event over a block of its own; fields by offset. */
struct WarPeaceEvent {
    // The event is built over this buffer first and the tests fill in the fields afterwards, so
    // the handlers must read the same bytes the setters write. The buffer must not be resized once
    // the event exists, and a copied WarPeaceEvent would leave its event on the source's bytes.
    WarPeaceEvent(uint16_t type, size_t size) : bytes(size, 0), event(bytes.data(), uint16_t(size))
    {
        // The type goes in low byte first: a type of 300 (0x012C) is stored as 0x2C, 0x01.
        bytes[0] = uint8_t(type);
        bytes[1] = uint8_t(type >> 8);
    }
    // Offsets count from the start of the block, type included. None of the setters checks the
    // range, so the size given to the constructor must cover the last byte written.
    void U8(int offset, uint8_t v) { bytes[size_t(offset)] = v; }
    // A memcpy rather than a cast, since fields can fall on unaligned offsets.
    void U16(int offset, uint16_t v) { std::memcpy(&bytes[size_t(offset)], &v, 2); }
    void U32(int offset, uint32_t v) { std::memcpy(&bytes[size_t(offset)], &v, 4); }
    // An id takes six bytes, two of kind and then four of number. Ids in a row are therefore 6
    // apart: in an offer block the offer's is at 18, the war's at 24, and the next field starts at
    // 30.
    void Id(int offset, const CObjectId& id)
    {
        U16(offset, id.kind);
        U32(offset + 2, id.id);
    }
    // Must stay declared before event: members are initialised in declaration order, and event
    // takes bytes.data().
    std::vector<uint8_t> bytes;
    CKVEvent event;
};

// Calls each handler directly on a country, with no scheduler in between, so its effects can be
// checked as soon as the call returns. Wars, alliances, offers and treaties live in the GlobalData
// lists, which the tests that loop over cases also empty between passes.
class WarAndPeaceEvents : public qvtest::CountryFixture {
protected:
    void SetUp() override
    {
        qvtest::CountryFixture::SetUp();
        ResetObjectRegistries(kNullId, 0);
        ASSERT_NO_FATAL_FAILURE(qvtest::StartStoppedClock());
        qvtest::PostedMessages().clear();
        MakeProvinces(12);
    }
    // The lists are emptied while the countries still exist, and the registries go last, after the
    // objects that were numbered in them.
    void TearDown() override
    {
        GlobalData.peaceOffers.DeleteAll();
        GlobalData.wars.DeleteAll();
        GlobalData.treaties.DeleteAll();
        GlobalData.alliances.DeleteAll();
        // These point at alliances that are also in the list just emptied, so they must not
        // outlive it.
        GlobalData.axis = GlobalData.allies = GlobalData.comintern = nullptr;
        qvtest::PostedMessages().clear();
        // Control changes made graph nodes for the provinces.
        DestroyProvinceGraph();
        qvtest::EndStoppedClock();
        qvtest::CountryFixture::TearDown();
        FreeObjectRegistries();
    }

    // Creates the country on first use and returns the same one afterwards. Some tests call it as
    // a bare statement just to make a country exist before an event names it. State set on a
    // country therefore carries over between passes of a loop.
    CCountry* C(uint32_t id) { return CountryTable[id] ? CountryTable[id] : Make(id); }

    // Lists a war between the two sides, creating missing countries through C, with the first
    // attacker leading its side.
    CWar* AddWar(std::vector<uint32_t> attackers, std::vector<uint32_t> defenders)
    {
        return qvtest::ListWarAtWar([this](uint32_t id) { return C(id); }, attackers, defenders);
    }

    // The members go in as given, and the head of the list is the leader, so the order of the ids
    // matters to the tests. GlobalData.alliances holds the alliance afterwards; the caller must
    // not delete it.
    CAlliance* AddAlliance(CAlliance* alliance, std::vector<uint32_t> members)
    {
        return qvtest::ListAlliance([this](uint32_t id) { return C(id); }, alliance, members);
    }

    /** A 224 block of the offer, 78 + 8n bytes, entries from +68. */
    CObjectId CreateOffer(CWar* war, uint32_t from, uint32_t to, std::vector<std::pair<uint32_t, uint32_t>> entries,
                          uint8_t demanding = 0, size_t extraEntries = 0, uint32_t value = 0)
    {
        // The id is drawn here and sent in the block because the handler makes the offer under the
        // id it is given. That lets the caller look the offer up later, or find that none was
        // made.
        const CObjectId offerId = NewDynamicId();
        // Ten bytes follow the entries. With two entries the block is 94 bytes: the entries start
        // at 68 and 76 and end at 84.
        WarPeaceEvent e(_CKVEVT_EXEC_CREATE_PEACE_OFFER_, 78 + 8 * entries.size());
        e.Id(18, offerId);
        e.Id(24, war->GetId());
        e.U32(30, from);
        e.U32(34, to);
        e.U8(48, demanding);
        e.U32(58, value);
        // extraEntries raises the count without enlarging the block, to produce a block whose
        // count does not match its size.
        e.U16(66, uint16_t(entries.size() + extraEntries));
        for (size_t i = 0; i < entries.size(); ++i) {
            // An entry is the province and then the country to receive it, four bytes each; entry
            // 1 has them at 76 and 80.
            e.U32(int(68 + 8 * i), entries[i].first);
            e.U32(int(72 + 8 * i), entries[i].second);
        }
        // The handler returns 3 for a refused block as well, so this does not show that an offer
        // was made; use Offer for that.
        EXPECT_EQ(3, C(from)->OnExecCreatePeaceOffer(&e.event));
        return offerId;
    }

    // Sends a block that carries only the offer's id. The receiver is the country whose handler
    // runs and is not written in the block. A type other than the two named cases is handled as a
    // decline.
    int32_t Answer(uint16_t type, uint32_t receiver, const CObjectId& offerId)
    {
        WarPeaceEvent e(type, 28);
        e.Id(18, offerId);
        CCountry* c = C(receiver);
        switch (type) {
        case _CKVEVT_OFFER_PEACE_:
            return c->OnOfferPeace(&e.event);
        case _CKVEVT_EXEC_ACCEPT_PEACE_:
            return c->OnExecAcceptPeace(&e.event);
        default:
            return c->OnExecDeclinePeace(&e.event);
        }
    }

    // Null once the offer is gone or was never made, and also if the id belongs to some other kind
    // of object.
    static CPeace* Offer(const CObjectId& id) { return dynamic_cast<CPeace*>(FindDynamicObject(id)); }

    static std::vector<int32_t> MessageNumbers()
    {
        std::vector<int32_t> out;
        for (const qvtest::PostedMessage& m : qvtest::PostedMessages())
            out.push_back(m.number);
        return out;
    }
};

// --- Alliances and annexation ---

TEST_F(WarAndPeaceEvents, AnnexationCostsRelationsOnlyWithoutInheritance)
{
    for (uint8_t inheritance : {uint8_t(0), uint8_t(1)}) {
        C(1);
        C(2);
        CCountry* third = C(3);
        // The countries survive from the first pass, which leaves -140 here, so the relations are
        // set again before each event.
        C(1)->diplomacy->relations[3].SetValue(0.0f);
        third->diplomacy->relations[1].SetValue(0.0f);
        third->diplomacy->relations[2].SetValue(160.0f);
        // Country 3 both likes country 2, at 160, and is marked as its neighbour. Without
        // inheritance its relation with the annexer falls from 0 to -140, in both directions; with
        // inheritance it stays at 0.
        third->border_countries[2] = 1;
        WarPeaceEvent e(_CKVEVT_EXEC_SET_ANNEXATION_, 26);
        // The annexer is at 14, the annexed country at 18 and the inheritance flag at 22.
        e.U32(14, 1);
        e.U32(18, 2);
        e.U8(22, inheritance);
        EXPECT_EQ(3, C(1)->OnExecSetAnnexation(&e.event));
        const float expected = inheritance ? 0.0f : -140.0f;
        EXPECT_FLOAT_EQ(expected, C(1)->diplomacy->relations[3].GetValue()) << int(inheritance);
        EXPECT_FLOAT_EQ(expected, third->diplomacy->relations[1].GetValue()) << int(inheritance);
        EXPECT_EQ(35, qvtest::PostedMessages().back().number);
    }
    // A country field past the table changes nothing.
    WarPeaceEvent bad(_CKVEVT_EXEC_SET_ANNEXATION_, 26);
    bad.U32(14, 1);
    bad.U32(18, 344);
    // The return value is 3 either way, so the unchanged message count is what shows that nothing
    // was announced.
    const size_t before = qvtest::PostedMessages().size();
    EXPECT_EQ(3, C(1)->OnExecSetAnnexation(&bad.event));
    EXPECT_EQ(before, qvtest::PostedMessages().size());
}

TEST_F(WarAndPeaceEvents, ALeavingLeaderHandsOverAndItsPuppetLeavesFirst)
{
    auto* alliance = AddAlliance(new CAlliance(), {1, 2, 3, 4});
    // Country 2 follows its master out, although the event names only country 1.
    C(2)->diplomacy->puppet_master = 1;
    // Country 3 comes before 4 in the list, so without a player in control of 4 the result could
    // not show that a player's country is preferred as the new leader.
    CountryControllerKind[4] = kControllerRemoteHuman;
    WarPeaceEvent e(_CKVEVT_EXEC_LEAVE_ALLIANCE_, 30);
    e.Id(18, alliance->GetId());
    e.U32(24, 1);
    EXPECT_EQ(3, C(1)->OnExecLeaveAlliance(&e.event));

    std::vector<uint32_t> left;
    for (auto* n = alliance->members.head; n; n = n->next)
        left.push_back(n->value);
    EXPECT_EQ((std::vector<uint32_t>{4, 3}), left);  // the player's country leads now
    EXPECT_EQ(nullptr, C(1)->GetAlliance());
    EXPECT_EQ(nullptr, C(2)->GetAlliance());
    ASSERT_EQ(2u, qvtest::PostedMessages().size());
    EXPECT_EQ(41, qvtest::PostedMessages()[0].number);
    EXPECT_EQ(2u, qvtest::PostedMessages()[0].country);  // the puppet's break comes first
    EXPECT_EQ(1u, qvtest::PostedMessages()[1].country);
    EXPECT_FLOAT_EQ(-100.0f, C(1)->diplomacy->relations[4].GetValue());
}

TEST_F(WarAndPeaceEvents, LeavingWithTheFlagMakesPeaceBesideTheNewLeaderOnly)
{
    for (uint8_t endWars : {uint8_t(1), uint8_t(0)}) {
        auto* alliance = AddAlliance(new CAlliance(), {1, 2, 5});
        // Country 2 fights beside 1 and becomes the alliance's leader when 1 leaves. With the flag
        // set, 1 is taken out of the war and is at peace with 3, while 2 fights on, so the war
        // remains in both passes.
        CWar* war = AddWar({1, 2}, {3});
        WarPeaceEvent e(_CKVEVT_EXEC_LEAVE_ALLIANCE_, 30);
        e.Id(18, alliance->GetId());
        e.U32(24, 1);
        e.U8(28, endWars);
        C(1)->OnExecLeaveAlliance(&e.event);
        ASSERT_EQ(1, GlobalData.wars.GetCount());
        EXPECT_EQ(!endWars, war->attackers->members.Contains(1)) << int(endWars);
        EXPECT_EQ(!endWars, C(1)->diplomacy->relations[3].at_war != 0) << int(endWars);
        EXPECT_TRUE(war->attackers->members.Contains(2));
        // The next pass lists a new war and alliance for the same countries; a war left over would
        // make the count 2.
        GlobalData.wars.DeleteAll();
        GlobalData.alliances.DeleteAll();
    }
}

TEST_F(WarAndPeaceEvents, AnExpulsionNeedsASecondParticipant)
{
    // With a single member there is nobody left to carry on the alliance, so the event must leave
    // it as it was.
    auto* lone = AddAlliance(new CAlliance(), {1});
    WarPeaceEvent e(_CKVEVT_EXEC_BANNED_FROM_ALLIANCE_, 30);
    e.Id(18, lone->GetId());
    e.U32(24, 2);
    C(2);
    C(1)->OnExecBannedFromAlliance(&e.event);
    EXPECT_TRUE(lone->members.Contains(1));
    EXPECT_EQ(lone, C(1)->GetAlliance());

    auto* alliance = AddAlliance(new CAlliance(), {2, 3, 4});
    WarPeaceEvent ban(_CKVEVT_EXEC_BANNED_FROM_ALLIANCE_, 30);
    ban.Id(18, alliance->GetId());
    // The country expelled is the one whose handler runs, here 3; the field at 24 names the
    // leader, 2. In the join and leave events the same field names the country that joins or
    // leaves.
    ban.U32(24, 2);
    C(3)->OnExecBannedFromAlliance(&ban.event);
    EXPECT_FALSE(alliance->members.Contains(3));
    EXPECT_EQ(nullptr, C(3)->GetAlliance());
    // The expelled country's relation with the leader ends at -100, and the leader's relation with
    // the remaining member 4 at -10.
    EXPECT_FLOAT_EQ(-100.0f, C(3)->diplomacy->relations[2].GetValue());
    EXPECT_FLOAT_EQ(-10.0f, C(2)->diplomacy->relations[4].GetValue());
    EXPECT_EQ(37, qvtest::PostedMessages().back().number);
}

TEST_F(WarAndPeaceEvents, TheSecondParticipantIsAcceptedALaterOneInvited)
{
    CountryControllerKind[1] = kControllerLocalHuman;
    auto* alliance = new CAlliance();
    // The count is set before the joins to stand for an offer that is still open.
    alliance->open_offers = 1;
    AddAlliance(alliance, {1});
    for (uint32_t joining : {2u, 3u}) {
        C(joining);
        WarPeaceEvent e(_CKVEVT_EXEC_JOIN_ALLIANCE_, 30);
        e.Id(18, alliance->GetId());
        e.U32(24, joining);
        EXPECT_EQ(3, C(1)->OnExecJoinAlliance(&e.event));
        EXPECT_EQ(alliance, C(joining)->GetAlliance());
    }
    // Country 2 makes the alliance's second member and brings message 23; country 3 comes after it
    // and brings 25.
    EXPECT_EQ((std::vector<int32_t>{23, 25}), MessageNumbers());
    EXPECT_EQ(3, alliance->members.GetCount());
    EXPECT_FLOAT_EQ(20.0f, C(1)->diplomacy->relations[3].GetValue());

    // The quiet flag keeps the player's messages back.
    C(5);
    WarPeaceEvent quiet(_CKVEVT_EXEC_JOIN_ALLIANCE_, 30);
    quiet.Id(18, alliance->GetId());
    quiet.U32(24, 5);
    quiet.U8(28, 1);
    C(1)->OnExecJoinAlliance(&quiet.event);
    // Still the two messages from the joins of 2 and 3.
    EXPECT_EQ(2u, qvtest::PostedMessages().size());
}

TEST_F(WarAndPeaceEvents, DestroyingAFactionLeavesAnEmptyOneUnderTheHostsId)
{
    // A host and a client number their own objects differently; both take the id the event carries.
    for (uint32_t player : {0u, 1u}) {
        ResetObjectRegistries(kNullId, player);
        auto* faction = new CCominternAlliance();
        GlobalData.comintern = faction;
        AddAlliance(faction, {1, 2});
        const CObjectId oldId = faction->GetId();
        // A number unlike those drawn locally, so a replacement that numbered itself could not
        // match it by chance.
        const CObjectId hostId{uint16_t(kKindDynamicBase), 777};
        // Copied after the faction has its own id, so that a draw made by the handler would show
        // as a difference.
        const CObjectId counter = DynamicIdState;
        WarPeaceEvent e(_CKVEVT_EXEC_DESTROY_ALLIANCE_, 30);
        e.Id(18, oldId);
        e.Id(24, hostId);
        EXPECT_EQ(3, C(1)->OnExecDestroyAlliance(&e.event));
        ASSERT_NE(nullptr, GlobalData.comintern);
        EXPECT_TRUE(GlobalData.comintern->IsComintern());
        EXPECT_EQ(hostId, GlobalData.comintern->GetId()) << player;
        EXPECT_TRUE(GlobalData.comintern->members.IsEmpty());
        EXPECT_EQ(GlobalData.comintern, FindAlliance(hostId));
        EXPECT_EQ(nullptr, FindAlliance(oldId));
        // The replacement takes the old faction's place in the list as well as in
        // GlobalData.comintern.
        EXPECT_EQ(1, GlobalData.alliances.GetCount());
        EXPECT_EQ(nullptr, C(1)->GetAlliance());
        EXPECT_EQ(nullptr, C(2)->GetAlliance());
        EXPECT_EQ(counter, DynamicIdState) << "no id drawn";
        GlobalData.alliances.DeleteAll();
        GlobalData.comintern = nullptr;
    }
    // Without an id from the host the replacement numbers itself here.
    auto* axis = new CAxisAlliance();
    GlobalData.axis = axis;
    AddAlliance(axis, {1});
    WarPeaceEvent e(_CKVEVT_EXEC_DESTROY_ALLIANCE_, 30);
    // Only the old id is written; the bytes from 24 on stay zero, which the handler takes as no
    // id.
    e.Id(18, axis->GetId());
    C(1)->OnExecDestroyAlliance(&e.event);
    ASSERT_NE(nullptr, GlobalData.axis);
    EXPECT_TRUE(GlobalData.axis->IsAxis());
    EXPECT_FALSE(GlobalData.axis->GetId().IsNull());
}

TEST_F(WarAndPeaceEvents, OffersAndInvitationsCountAndCharge)
{
    auto* alliance = AddAlliance(new CAlliance(), {1, 2});
    WarPeaceEvent add(_CKVEVT_ALLIANCE_ADD_OFFER_, 30);
    add.Id(18, alliance->GetId());
    C(1)->OnAllianceAddOffer(&add.event);
    // The same block counts twice: the handler adds one for each event and does not look for
    // repeats.
    C(1)->OnAllianceAddOffer(&add.event);
    EXPECT_EQ(2u, alliance->open_offers);
    WarPeaceEvent sub(_CKVEVT_ALLIANCE_SUB_OFFER_, 30);
    sub.Id(18, alliance->GetId());
    C(1)->OnAllianceSubOffer(&sub.event);
    EXPECT_EQ(1u, alliance->open_offers);

    // The pending mark is kept by the invited country, on its relation with the inviter, and the
    // invitation clears it there.
    C(3)->diplomacy->relations[1].invitation_pending = 1;
    WarPeaceEvent invite(_CKVEVT_EXEC_INVITE_ALLIANCE_, 30);
    invite.Id(18, alliance->GetId());
    invite.U32(24, 3);
    EXPECT_EQ(3, C(1)->OnExecInviteAlliance(&invite.event));
    EXPECT_EQ(0, C(3)->diplomacy->relations[1].invitation_pending);

    WarPeaceEvent created(_CKVEVT_CREATE_ALLIANCE_, 42);
    const CObjectId newId = NewDynamicId();
    created.Id(18, newId);
    created.U8(36, 1);
    created.U32(38, 9);
    // The country whose handler runs becomes the leader, and the new alliance starts with one open
    // offer. The block supplies the id at 18, the defensive flag at 36 and the exception at 38.
    C(5)->OnCreateAlliance(&created.event);
    CAlliance* made = FindAlliance(newId);
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(5u, made->GetLeader());
    EXPECT_EQ(1u, made->open_offers);
    EXPECT_EQ(1, made->defensive);
    EXPECT_EQ(9u, made->exception);
    // The same id again would share its registry slot.
    C(5)->OnCreateAlliance(&created.event);
    EXPECT_EQ(made, FindAlliance(newId));
}

// --- Peace ---

TEST_F(WarAndPeaceEvents, AnOfferToThreeExecutesOnTheThirdAcceptanceOrGoesOnceAllAnswered)
{
    struct Case {
        std::vector<uint16_t> answers;
        bool executed;
    };
    // The outcome waits for the third answer in every case. Even a first decline leaves the offer
    // standing, and two acceptances out of three do not carry it out.
    const Case cases[] = {
        {{_CKVEVT_EXEC_ACCEPT_PEACE_, _CKVEVT_EXEC_ACCEPT_PEACE_, _CKVEVT_EXEC_ACCEPT_PEACE_}, true},
        {{_CKVEVT_EXEC_ACCEPT_PEACE_, _CKVEVT_EXEC_DECLINE_PEACE_, _CKVEVT_EXEC_ACCEPT_PEACE_}, false},
        {{_CKVEVT_EXEC_DECLINE_PEACE_, _CKVEVT_EXEC_DECLINE_PEACE_, _CKVEVT_EXEC_DECLINE_PEACE_}, false},
    };
    for (const Case& c : cases) {
        CWar* war = AddWar({1, 3}, {2, 4});
        const CObjectId offerId = CreateOffer(war, 1, 2, {});
        // Country 3 is on the offerer's own side and is asked too, so three answers are due.
        for (uint32_t asked : {2u, 3u, 4u})
            Answer(_CKVEVT_OFFER_PEACE_, asked, offerId);
        ASSERT_NE(nullptr, Offer(offerId));
        EXPECT_EQ(3, Offer(offerId)->asked_count);
        for (size_t i = 0; i < c.answers.size(); ++i) {
            EXPECT_NE(nullptr, Offer(offerId)) << i;
            // All the answers go through country 1's handler with nothing to say who gave them;
            // what counts is their number against asked_count.
            Answer(c.answers[i], 1, offerId);
        }
        EXPECT_EQ(nullptr, Offer(offerId));
        EXPECT_EQ(c.executed, GlobalData.wars.IsEmpty());
        // One treaty for each pair of opponents: two attackers times two defenders makes 4.
        EXPECT_EQ(c.executed ? 4 : 0, GlobalData.treaties.GetCount());
        // Answers for a vanished offer are ignored.
        EXPECT_EQ(3, Answer(_CKVEVT_EXEC_ACCEPT_PEACE_, 1, offerId));
        // An offer that was not carried out leaves its war listed, which would spoil the IsEmpty
        // check of the next case.
        GlobalData.wars.DeleteAll();
        GlobalData.treaties.DeleteAll();
    }
}

TEST_F(WarAndPeaceEvents, AnOfferBlockIsCheckedBeforeAnyOfferIsMade)
{
    CWar* war = AddWar({1}, {2});
    // Province 99 is off the map and dropped; 5 stays.
    const CObjectId kept = CreateOffer(war, 1, 2, {{5, 0}, {99, 1}}, 1, 0, 70);
    ASSERT_NE(nullptr, Offer(kept));
    EXPECT_EQ((std::vector<uint32_t>{5}), Offer(kept)->provinces);
    EXPECT_EQ(70.0f, Offer(kept)->value) << "the value the offerer counted, from +58";
    // A count the block cannot hold makes none.
    const CObjectId refused = CreateOffer(war, 1, 2, {{5, 0}}, 0, 1);
    EXPECT_EQ(nullptr, Offer(refused));
    EXPECT_EQ(1, GlobalData.peaceOffers.GetCount());
}

TEST_F(WarAndPeaceEvents, TermsListTheProvincesLastFirst)
{
    qvtest::PutText("PEACETERM_PROV", "%s");
    qvtest::PutText("PEACETERM_ACCESS", "[access %s %s]");
    qvtest::PutText("PEACETERM_QUO", "as it was");
    qvtest::PutText("PEACETERM_ANNEX", "%s takes %s");
    for (uint32_t i = 1; i <= 3; ++i)
        GetProvince(i)->SetName(("P" + std::to_string(i)).c_str());
    C(1)->SetName("Alpha");
    C(2)->SetName("Beta");
    CPeace offer;
    // With no provinces and no other terms the text is the one for the status quo.
    EXPECT_EQ("as it was", BuildPeaceTermsText(offer, 1, 1, false, 2, 2));
    for (uint32_t i = 1; i <= 3; ++i)
        offer.AddProvince(i, 0);
    EXPECT_EQ("P3, P2 & P1. ", BuildPeaceTermsText(offer, 1, 1, false, 2, 2));
    offer.access_term = 1;
    EXPECT_EQ("P3, P2 & P1. [access Alpha Beta]", BuildPeaceTermsText(offer, 1, 1, false, 2, 2));
    // Annexation replaces the rest: the provinces and the access term are still set on the offer
    // but no longer appear.
    offer.annexation_term = 1;
    EXPECT_EQ("Alpha takes Beta", BuildPeaceTermsText(offer, 1, 1, false, 2, 2));
    // A file's format that asks for more than it is given prints its conversion as it stands.
    qvtest::PutText("PEACETERM_ANNEX", "%s %d %n");
    // The first name fills %s; the second is a string and does not fit %d, so from there the
    // conversions are printed as text.
    EXPECT_EQ("Alpha %d %n", BuildPeaceTermsText(offer, 1, 1, false, 2, 2));
}

TEST_F(WarAndPeaceEvents, AProvinceWonWithoutACoreMovesBelligerence)
{
    CWar* war = AddWar({1}, {2});
    GetProvince(5)->SetOwner(C(2), 0);
    C(1)->belligerence = 0.0f;
    // Starts at 0.5, less than the loss, so that the floor at 0 is reached.
    C(2)->belligerence = 0.5f;
    // The attacker demands; the defender concedes and the receiving party is the attacker.
    const CObjectId offerId = CreateOffer(war, 1, 2, {{5, 0}, {6, 77}}, 1);
    GetProvince(6)->SetOwner(C(2), 0);
    // One country is asked, so the single acceptance below carries the offer out.
    Answer(_CKVEVT_OFFER_PEACE_, 2, offerId);
    Answer(_CKVEVT_EXEC_ACCEPT_PEACE_, 1, offerId);
    EXPECT_EQ(C(1), GetProvince(5)->owner);
    EXPECT_FLOAT_EQ(1.5f, C(1)->belligerence);
    EXPECT_FLOAT_EQ(0.0f, C(2)->belligerence);  // never below 0
    EXPECT_EQ(C(2), GetProvince(6)->owner) << "a receiver that does not exist gets nothing";
    EXPECT_TRUE(GlobalData.wars.IsEmpty());
    EXPECT_EQ(nullptr, Offer(offerId));
}

TEST_F(WarAndPeaceEvents, WhitePeaceSignsEveryPairAndEndsTheWar)
{
    CWar* war = AddWar({1, 3}, {2});
    WarPeaceEvent e(_CKVEVT_WHITE_PEACE_, 20);
    // In this event the war's id is at 14, not at 18 as in the offer blocks.
    e.Id(14, war->GetId());
    EXPECT_EQ(3, C(1)->OnWhitePeace(&e.event));
    EXPECT_TRUE(GlobalData.wars.IsEmpty());
    // The pairs are 1 with 2 and 3 with 2.
    EXPECT_EQ(2, GlobalData.treaties.GetCount());
    EXPECT_EQ(0, C(1)->diplomacy->relations[2].at_war);
    EXPECT_EQ(0, C(2)->diplomacy->relations[3].at_war);
    EXPECT_EQ(43, qvtest::PostedMessages().back().number);
}

TEST_F(WarAndPeaceEvents, ThePeaceEventTakesOneCountryOrTheWholeSideOut)
{
    for (uint8_t onlyThis : {uint8_t(1), uint8_t(0)}) {
        CWar* war = AddWar({1, 3}, {2});
        WarPeaceEvent e(_CKVEVT_PEACE_, 20);
        // The field at 14 names the opponent. With the flag at 18 set, only the country whose
        // handler runs makes peace, so 3 takes over the lead and the war goes on; without it the
        // whole side leaves and the war ends.
        e.U32(14, 2);
        e.U8(18, onlyThis);
        EXPECT_EQ(3, C(1)->OnPeace(&e.event));
        if (onlyThis) {
            ASSERT_EQ(1, GlobalData.wars.GetCount());
            EXPECT_EQ(3u, war->attackers->GetLeader());
            EXPECT_EQ(1, war->attackers->members.GetCount());
        } else {
            EXPECT_TRUE(GlobalData.wars.IsEmpty());
        }
        GlobalData.wars.DeleteAll();
    }
}

TEST_F(WarAndPeaceEvents, ABrokenCountryAtPeaceStillLosesItsPointsAndItsOccupiedLand)
{
    CCountry* broken = C(1);
    broken->victory_points = 150.0f;
    for (uint32_t p : {2u, 3u, 4u})
        GetProvince(p)->SetOwner(broken, 0);
    // The capital is one of the occupied provinces, so it shows the exception to the rule that the
    // occupier becomes the owner.
    broken->capital = 2;
    GetProvince(2)->SetController(C(5), 0);  // the capital comes back
    GetProvince(3)->SetController(C(6), 0);  // the occupier keeps it
    GetProvince(4)->SetController(C(163), 0);  // a placeholder changes nothing
    GetProvince(7)->SetOwner(C(6), 0);
    GetProvince(7)->SetController(broken, 0);  // handed back
    // The handler is given no event, so it has to work from the country alone.
    EXPECT_EQ(3, broken->OnCountryBroken(nullptr));
    // The points drop from 150 to 50 although the country is in no war.
    EXPECT_FLOAT_EQ(50.0f, broken->victory_points);
    EXPECT_EQ(broken, GetProvince(2)->controller);
    EXPECT_EQ(C(6), GetProvince(3)->owner);
    EXPECT_EQ(broken, GetProvince(4)->owner);
    EXPECT_EQ(C(163), GetProvince(4)->controller);
    EXPECT_EQ(C(6), GetProvince(7)->controller);
    EXPECT_EQ(46, qvtest::PostedMessages().back().number);
}

TEST_F(WarAndPeaceEvents, ABrokenCountryLeavesItsWars)
{
    // Country 1 is alone on its side here, so its departure ends this war. In the next one country
    // 3 stays to fight, so that war must remain without country 1.
    AddWar({1}, {2});
    CWar* kept = AddWar({3, 1}, {4});
    C(1)->OnCountryBroken(nullptr);
    ASSERT_EQ(1, GlobalData.wars.GetCount());
    EXPECT_EQ(kept, GlobalData.wars.head->value);
    EXPECT_FALSE(kept->attackers->members.Contains(1));
    EXPECT_EQ(0, C(1)->diplomacy->relations[4].at_war);
}

}  // namespace
