// The diplomacy server's alliance, peace and war requests on the host: what each sends, in order,
// to whom, and which requests it drops.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <iterator>
#include <vector>

#include "../country/CountryFixture.h"
#include "../country/DiplomacyFixture.h"
#include "combat/DiplomacyServer.h"
#include "core/ObjectRegistry.h"
#include "country/diplomacy/Alliance.h"
#include "country/war/Peace.h"
#include "country/diplomacy/Treaty.h"
#include "country/war/War.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "gamescreen/GameMessages.h"
#include "support/PostedMessages.h"
#include "map/ProvinceGraph.h"
#include "net/DirectPlaySession.h"
#include "support/ScriptBlock.h"

namespace {

// Feeds hand-built request blocks to the diplomacy server and compares the events the countries
// receive. CRequest writes fields at byte offsets, Handle wraps the block in an event, gives it to
// the server and runs the scheduler, and CAllianceCountry copies what arrives into AllianceHeard,
// which the tests read by offset again. With AllianceHandlersRun on, the countries also act on the
// events, so a test can check alliances and wars afterwards; with it off, they change nothing and
// one setup serves several requests.
struct CHeardByCountry {
    uint32_t country;
    std::vector<uint8_t> data;
    uint16_t Type() const { return ReadLE16(data.data()); }
    uint32_t U32(int at) const { return ReadLE32(&data.at(size_t(at))); }
    uint8_t U8(int at) const { return data.at(size_t(at)); }
    // An id takes six bytes, a 16-bit kind and then a 32-bit number, so an id at 18 is followed by
    // the next field at 24.
    CObjectId Id(int at) const { return CObjectId(ReadLE16(&data.at(size_t(at))), U32(at + 2)); }
    CGameDate Date(int at) const
    {
        CGameDate d;
        std::memcpy(&d, &data.at(size_t(at)), sizeof d);
        return d;
    }
};
// Global because the countries write to it and they know nothing of the fixture. Handle empties it
// before each request.
std::vector<CHeardByCountry> AllianceHeard;
// Off: the countries only listen, so that the alliances and wars stay as the test built them.
bool AllianceHandlersRun = true;

struct CAllianceCountry : CCountry {
    using CCountry::CCountry;
    int32_t HandleEvent(CKVEvent* event) override
    {
        // The bytes are copied before the country handles the event, so the record outlives the
        // event and shows it as it arrived.
        AllianceHeard.push_back({GetIndex(), std::vector<uint8_t>(event->data, event->data + event->GetDataSize())});
        return AllianceHandlersRun ? CCountry::HandleEvent(event) : 3;
    }
};

/** A request block, fields by offset; handled over a bare event that does not own it. */
struct CRequest {
    // Bytes a test does not set stay zero, so a field left out reaches the server as 0.
    CRequest(uint16_t type, uint16_t size) : bytes(size, 0) { WriteLE16(bytes.data(), type); }
    CRequest& U8(int at, uint8_t v) { return bytes.at(size_t(at)) = v, *this; }
    CRequest& U16(int at, uint16_t v) { return WriteLE16(bytes.data() + Checked(at, 2), v), *this; }
    CRequest& U32(int at, uint32_t v) { return WriteLE32(bytes.data() + Checked(at, 4), v), *this; }
    // Checks the last byte of the field, not the first: at() throws if a 4-byte field at 28 would
    // run to byte 31 of a 30-byte block. The offset comes back so that the check fits inside the
    // write.
    size_t Checked(int at, size_t n) const { return (void)bytes.at(size_t(at) + n - 1), size_t(at); }
    CRequest& Id(int at, const CObjectId& v) { return U16(at, v.kind).U32(at + 2, v.id); }
    std::vector<uint8_t> bytes;
};

bool AllDistinct(const std::vector<CObjectId>& ids)
{
    for (size_t i = 0; i < ids.size(); ++i)
        for (size_t j = i + 1; j < ids.size(); ++j)
            if (ids[i] == ids[j])
                return false;
    return true;
}

// Puts the server in the host's place: SetUp opens no session, so requests are acted on and not
// passed along. What the tests change in the globals is restored or cleared in TearDown, so that
// they do not depend on each other.
class AllianceRequestsTest : public qvtest::CountryFixture {
protected:
    void SetUp() override
    {
        qvtest::CountryFixture::SetUp();
        ResetObjectRegistries(kNullId, 0);
        // A helper's fatal failure would not stop SetUp by itself; the macro returns before
        // anything is built on a clock that did not start.
        ASSERT_NO_FATAL_FAILURE(qvtest::StartStoppedClock());
        GameTimer->date = CGameDate(0, 2, 10, 1939);
        MakeProvinces(12);
        AllianceHeard.clear();
        AllianceHandlersRun = true;
        savedConstants = GameConstants.diplomacy;
        // The wait in days that the send dates carry; the tests expect it as InDays(5).
        GameConstants.diplomacy.integer[0] = 5;
        savedMisc = GlobalData.misc.diplomacy[11];
        // Zero turns the world war rule off, and the test of that rule turns it on itself.
        GlobalData.misc.diplomacy[11] = 0.0f;
        qvtest::PostedMessages().clear();
    }
    void TearDown() override
    {
        // Queued events go first, while the countries, wars and alliances they may concern still
        // exist.
        Scheduler.DeleteAll();
        GlobalData.peaceOffers.DeleteAll();
        GlobalData.wars.DeleteAll();
        GlobalData.treaties.DeleteAll();
        GlobalData.alliances.DeleteAll();
        // These point into the alliances list just emptied, so they must not outlive it.
        GlobalData.axis = GlobalData.allies = GlobalData.comintern = nullptr;
        GameConstants.diplomacy = savedConstants;
        GlobalData.misc.diplomacy[11] = savedMisc;
        DirectPlaySession = nullptr;
        qvtest::PostedMessages().clear();
        DestroyProvinceGraph();
        qvtest::EndStoppedClock();
        qvtest::CountryFixture::TearDown();
        FreeObjectRegistries();
    }

    // Makes the country on first use and returns the same one later, so C(5) alone is enough to
    // bring it into the world. It is the listening kind, whose events end up in AllianceHeard.
    CCountry* C(uint32_t id)
    {
        return CountryTable[id] ? CountryTable[id] : Enlist<CDiplomacy>(id, new CAllianceCountry(id));
    }

    CWar* AddWar(std::vector<uint32_t> attackers, std::vector<uint32_t> defenders)
    {
        return qvtest::ListWarAtWar([this](uint32_t id) { return C(id); }, attackers, defenders);
    }

    // The first member listed leads. The caller passes the object, so a test can list an axis or
    // allies alliance as well; TearDown deletes it through the global list.
    CAlliance* AddAlliance(CAlliance* alliance, std::vector<uint32_t> members)
    {
        return qvtest::ListAlliance([this](uint32_t id) { return C(id); }, alliance, members);
    }

    /** The request handled, then the queued events run; what the countries heard since. */
    std::vector<CHeardByCountry> Handle(CRequest& request)
    {
        AllianceHeard.clear();
        CKVEvent event(request.bytes.data(), uint16_t(request.bytes.size()));
        // The server answers 0 for a dropped request as well, so a drop shows only in nothing
        // being heard.
        EXPECT_EQ(0, server.HandleAllianceRequest(&event));
        // Events the server queued are delivered here, after those it sent at once, which fixes
        // the order the tests compare.
        Scheduler.RunDue();
        return AllianceHeard;
    }
    static std::vector<CHeardByCountry> OfTypes(const std::vector<CHeardByCountry>& heard, std::set<uint16_t> types)
    {
        std::vector<CHeardByCountry> out;
        for (const CHeardByCountry& h : heard)
            if (types.count(h.Type()))
                out.push_back(h);
        return out;
    }
    CGameDate InDays(int32_t days) const
    {
        CGameDate d = Today();
        d.AddDays(days);
        return d;
    }

    // One server for the whole test, so offers it holds open last from one Handle call to the
    // next.
    CDiplomacyServer server;
    CMiscDerived<16> savedConstants;
    float savedMisc = 0.0f;
};

// Both country fields change meaning with the type: a ban has the banned country at +14 and the
// leader at +24, while an ask to join has the asker at +14 and 0 at +24. The alliance's id fills
// +18 to +23.
CRequest AllianceRequest(uint16_t type, uint32_t at14, const CObjectId& alliance, uint32_t at24, uint8_t flag = 0)
{
    CRequest r(type, 30);
    r.U32(14, at14).Id(18, alliance).U32(24, at24).U8(28, flag);
    return r;
}

// Bytes 14 to 31 stay zero: the three ids there are the host's to draw.
CRequest SetupWarRequest(uint32_t attacker, uint32_t defender, uint8_t flag, uint8_t skipRules)
{
    CRequest r(_CKVEVT_REQ_SETUP_WAR_, 42);
    r.U32(32, attacker).U32(36, defender).U8(40, flag).U8(41, skipRules);
    return r;
}

TEST_F(AllianceRequestsTest, BanSendsTheBannedCountryOneEventAndTheBannerASendDate)
{
    CAlliance* alliance = AddAlliance(new CAlliance(), {1, 2, 3});
    CRequest ban = AllianceRequest(_CKVEVT_REQ_BANNED_FROM_ALLIANCE_, 3, alliance->GetId(), 1);
    const auto heard = Handle(ban);
    ASSERT_EQ(2u, heard.size());
    EXPECT_EQ(_CKVEVT_SET_SEND_DATE_, heard[0].Type());
    EXPECT_EQ(1u, heard[0].country);
    EXPECT_EQ(3u, heard[0].U32(14));
    // The date is today plus the wait of 5 days set in SetUp, compared in hours.
    EXPECT_EQ(InDays(5).TotalHours(), heard[0].Date(18).TotalHours());
    EXPECT_EQ(_CKVEVT_EXEC_BANNED_FROM_ALLIANCE_, heard[1].Type());
    EXPECT_EQ(3u, heard[1].country);
    EXPECT_EQ(alliance->GetId(), heard[1].Id(18));
    EXPECT_EQ(1u, heard[1].U32(24));
    // The handlers run in this test, so the event has really taken 3 out.
    EXPECT_FALSE(alliance->members.Contains(3));

    // Only the leader bans.
    CRequest byMember = AllianceRequest(_CKVEVT_REQ_BANNED_FROM_ALLIANCE_, 1, alliance->GetId(), 2);
    EXPECT_TRUE(Handle(byMember).empty());
}

TEST_F(AllianceRequestsTest, TheOtherAllianceRequestsForwardTheirAnswers)
{
    // Without this the first case would dissolve the alliance that the later cases still name.
    AllianceHandlersRun = false;
    CAlliance* alliance = AddAlliance(new CAlliance(), {1, 2});
    C(5)->diplomacy->at_war = 1;  // at war elsewhere, so free to join without the policy
    const CObjectId id = alliance->GetId();
    // What each country hears: the type, the receiver and the country field (+14 of a send date, else +24).
    struct Heard {
        uint16_t type;
        uint32_t receiver;
        uint32_t country;
    };
    struct Case {
        CRequest request;
        std::vector<Heard> heard;
    };
    // Take the ask to join: 5 asks, its send date names leader 1, 1 hears the question, and 5
    // hears the offer counted and then a second send date. The server finds the leader itself, as
    // the request leaves +24 at 0.
    Case cases[] = {
        {AllianceRequest(_CKVEVT_REQ_DESTROY_ALLIANCE_, 0, id, 1),
         {{_CKVEVT_SET_SEND_DATE_, 1, 1}, {_CKVEVT_EXEC_DESTROY_ALLIANCE_, 1, 1}}},
        {AllianceRequest(_CKVEVT_REQ_LEAVE_ALLIANCE_, 0, id, 2, 1),
         {{_CKVEVT_SET_SEND_DATE_, 2, 1}, {_CKVEVT_EXEC_LEAVE_ALLIANCE_, 2, 2}}},
        {AllianceRequest(_CKVEVT_REQ_INVITE_ALLIANCE_, 5, id, 1),
         {{_CKVEVT_SET_SEND_DATE_, 1, 5}, {_CKVEVT_EXEC_INVITE_ALLIANCE_, 5, 1}, {_CKVEVT_ALLIANCE_ADD_OFFER_, 5, 1}}},
        {AllianceRequest(_CKVEVT_REQ_ASKJOIN_ALLIANCE_, 5, id, 0),
         {{_CKVEVT_SET_SEND_DATE_, 5, 1},
          {_CKVEVT_EXEC_ASKJOIN_ALLIANCE_, 1, 5},
          {_CKVEVT_ALLIANCE_ADD_OFFER_, 5, 5},
          {_CKVEVT_SET_SEND_DATE_, 5, 1}}},
        {AllianceRequest(_CKVEVT_REQ_DECLINE_ALLIANCE_OFFER_, 1, id, 5),
         {{_CKVEVT_EXEC_DECLINE_ALLIANCE_OFFER_, 1, 5}, {_CKVEVT_ALLIANCE_SUB_OFFER_, 1, 5}}},
        {AllianceRequest(_CKVEVT_REQ_DECLINE_ALLIANCE_JOIN_, 5, id, 0),
         {{_CKVEVT_EXEC_DECLINE_ALLIANCE_JOIN_, 5, 1}, {_CKVEVT_ALLIANCE_SUB_OFFER_, 5, 5}}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(ReadLE16(c.request.bytes.data()));
        const auto heard = Handle(c.request);
        ASSERT_EQ(c.heard.size(), heard.size());
        for (size_t i = 0; i < heard.size(); ++i) {
            EXPECT_EQ(c.heard[i].type, heard[i].Type());
            EXPECT_EQ(c.heard[i].receiver, heard[i].country);
            // A send date holds a country at +14 and a date from +18, so there is no alliance id
            // to compare in it.
            const bool date = heard[i].Type() == _CKVEVT_SET_SEND_DATE_;
            EXPECT_EQ(c.heard[i].country, heard[i].U32(date ? 14 : 24));
            if (!date) {
                EXPECT_EQ(id, heard[i].Id(18));
            }
        }
    }
    // The server sets these marks itself, since the countries only listen here. They belong to the
    // invitation and the ask to join, and the declines that came after did not clear them.
    EXPECT_EQ(1u, C(1)->diplomacy->relations[5].invitation_pending);
    EXPECT_EQ(1u, C(5)->diplomacy->relations[1].invitation_pending);

    // An alliance of one, still open, is offered and its offer counted off again.
    CAlliance* lone = AddAlliance(new CAlliance(), {3});
    lone->open_offers = 1;
    CRequest invite = AllianceRequest(_CKVEVT_REQ_INVITE_ALLIANCE_, 5, lone->GetId(), 3);
    // The invitation to the alliance of two ended with ADD_OFFER in the table above; here the last
    // event is the one that takes the offer off again.
    EXPECT_EQ(_CKVEVT_ALLIANCE_SUB_OFFER_, Handle(invite).back().Type());
}

TEST_F(AllianceRequestsTest, AClientsInvitationUnderItsOwnIdReachesTheAllianceUnderTheHosts)
{
    AllianceHandlersRun = false;
    // The client founded it under an id it drew; the host gave the alliance its own.
    CAlliance* alliance = AddAlliance(new CAlliance(), {1, 2});
    C(5)->diplomacy->at_war = 1;  // free to join without the policy
    const CObjectId proposed(kKindDynamicBase + 1, 70);
    // The host remembers that its own id stands in for the client's 70, and the lookup goes
    // through that.
    NoteHostIdInPlaceOf(proposed, alliance->GetId());
    CRequest invite = AllianceRequest(_CKVEVT_REQ_INVITE_ALLIANCE_, 5, proposed, 1);
    const auto offers = OfTypes(Handle(invite), {_CKVEVT_EXEC_INVITE_ALLIANCE_, _CKVEVT_ALLIANCE_ADD_OFFER_});
    ASSERT_EQ(2u, offers.size());
    for (const CHeardByCountry& h : offers)
        EXPECT_EQ(alliance->GetId(), h.Id(18));
    // An id the host replaced none for names no alliance.
    CRequest stray = AllianceRequest(_CKVEVT_REQ_INVITE_ALLIANCE_, 5, CObjectId(kKindDynamicBase + 1, 71), 1);
    EXPECT_TRUE(OfTypes(Handle(stray), {_CKVEVT_EXEC_INVITE_ALLIANCE_}).empty());
}

TEST_F(AllianceRequestsTest, AJoinerAtWarWithAMemberIsRefused)
{
    CAlliance* alliance = AddAlliance(new CAlliance(), {1, 2});
    // Country 4 fights member 2 but not leader 1, so the check has to look at the members and not
    // the leader alone.
    AddWar({4}, {2});
    CRequest join = AllianceRequest(_CKVEVT_REQ_JOIN_ALLIANCE_, 0, alliance->GetId(), 4);
    EXPECT_TRUE(Handle(join).empty());
    EXPECT_EQ(nullptr, C(4)->GetAlliance());
}

TEST_F(AllianceRequestsTest, AJoinerBringsItsAlliesWhoEachLeaveTheirOldAllianceFirst)
{
    CAlliance* target = AddAlliance(new CAlliance(), {1, 2});
    CAlliance* old = AddAlliance(new CAlliance(), {4, 5, 6});
    AddWar({6}, {2});  // 6 stays behind
    // 4 takes 1's invitation.
    CDiplomacyServer::OpenOffer invitation;
    invitation.type = _CKVEVT_REQ_INVITE_ALLIANCE_;
    invitation.from = 1;
    invitation.to = 4;
    invitation.subject = target->GetId();
    // Opened straight on the server, in place of an invite request, so the join below, with 1 at
    // +14, has an invitation to take up.
    server.Open(invitation);
    CRequest join = AllianceRequest(_CKVEVT_REQ_JOIN_ALLIANCE_, 1, target->GetId(), 4);
    const auto heard = OfTypes(Handle(join), {_CKVEVT_EXEC_LEAVE_ALLIANCE_, _CKVEVT_EXEC_JOIN_ALLIANCE_,
                                              _CKVEVT_ALLIANCE_SUB_OFFER_});
    struct Expected {
        uint16_t type;
        uint32_t receiver;
        CObjectId alliance;
        uint32_t country;
    };
    // 4 led the old alliance; once it left, 5 leads what is left.
    const Expected expected[] = {
        {_CKVEVT_EXEC_LEAVE_ALLIANCE_, 4, old->GetId(), 4},  {_CKVEVT_EXEC_JOIN_ALLIANCE_, 1, target->GetId(), 4},
        {_CKVEVT_ALLIANCE_SUB_OFFER_, 1, target->GetId(), 4}, {_CKVEVT_EXEC_LEAVE_ALLIANCE_, 5, old->GetId(), 5},
        {_CKVEVT_EXEC_JOIN_ALLIANCE_, 1, target->GetId(), 5}, {_CKVEVT_ALLIANCE_SUB_OFFER_, 1, target->GetId(), 5},
    };
    ASSERT_EQ(std::size(expected), heard.size());
    for (size_t i = 0; i < heard.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].type, heard[i].Type());
        EXPECT_EQ(expected[i].receiver, heard[i].country);
        EXPECT_EQ(expected[i].alliance, heard[i].Id(18));
        EXPECT_EQ(expected[i].country, heard[i].U32(24));
    }
    EXPECT_EQ(target, C(4)->GetAlliance());
    EXPECT_EQ(target, C(5)->GetAlliance());
    // Says only that 6 is not in the target; what becomes of the old alliance once one member is
    // left is not fixed here.
    EXPECT_NE(target, C(6)->GetAlliance());
    EXPECT_FALSE(target->members.Contains(6));
}

TEST_F(AllianceRequestsTest, ANewWarGetsThreeFreshIdsAndTheDeclaredMark)
{
    C(1);
    C(2);
    // The ids must still be free when they are checked below; a country that ran its handler would
    // set the war up under them.
    AllianceHandlersRun = false;
    CRequest declare = SetupWarRequest(1, 2, 0, 1);
    const auto heard = Handle(declare);
    ASSERT_EQ(2u, heard.size());
    EXPECT_EQ(_CKVEVT_SET_SEND_DATE_, heard[0].Type());
    EXPECT_EQ(2u, heard[0].U32(14));
    const CHeardByCountry& setup = heard[1];
    EXPECT_EQ(_CKVEVT_EXEC_SETUP_WAR_, setup.Type());
    EXPECT_EQ(1u, setup.country);
    std::vector<CObjectId> ids;
    for (int at : {14, 20, 26}) {
        EXPECT_FALSE(setup.Id(at).IsNull());
        // An id in use would collide when the war is set up, so each one must name no object yet.
        EXPECT_EQ(nullptr, FindDynamicObject(setup.Id(at)));
        ids.push_back(setup.Id(at));
    }
    EXPECT_TRUE(AllDistinct(ids));
    EXPECT_EQ(1u, setup.U32(32));
    EXPECT_EQ(2u, setup.U32(36));
    EXPECT_EQ(0u, setup.U8(40));
    EXPECT_EQ(1u, setup.U8(41));
    // Set by the server on declaring; the next test sees it back at 0 once the war has begun.
    EXPECT_EQ(1u, C(1)->diplomacy->relations[2].pre_war_flag);
}

TEST_F(AllianceRequestsTest, TheRisingsSetUpRequestStartsItsWar)
{
    // As the revolt release sends it: the new country on its old owner, the rules skipped.
    C(6);
    C(3);
    CRequest declare = SetupWarRequest(6, 3, 0, 1);
    Handle(declare);
    ASSERT_EQ(1, GlobalData.wars.GetCount());
    CWar* war = GlobalData.wars.head->value;
    EXPECT_TRUE(war->attackers->IsMember(6));
    EXPECT_TRUE(war->defenders->IsMember(3));
    EXPECT_TRUE(C(6)->IsAtWarWith(3));
    EXPECT_TRUE(C(3)->IsAtWarWith(6));
    EXPECT_EQ(0u, C(6)->diplomacy->relations[3].pre_war_flag);
}

TEST_F(AllianceRequestsTest, APuppetWhoseMasterFightsTheAttackerJoinsTheMastersNewAlliance)
{
    AddWar({2}, {1});
    // 3 is a puppet of 1, and 1 already fights 2, so 2's declaration on 3 ends with 3 beside its
    // master and still one war in the list, not two.
    C(3)->diplomacy->puppet_master = 1;
    CRequest declare = SetupWarRequest(2, 3, 0, 1);
    const auto heard =
        OfTypes(Handle(declare), {_CKVEVT_CREATE_ALLIANCE_, _CKVEVT_EXEC_JOIN_ALLIANCE_, _CKVEVT_EXEC_SETUP_WAR_});
    // SETUP_WAR is in the filter to show that none came: two events, not three.
    ASSERT_EQ(2u, heard.size());
    EXPECT_EQ(_CKVEVT_CREATE_ALLIANCE_, heard[0].Type());
    EXPECT_EQ(1u, heard[0].country);
    EXPECT_EQ(1u, heard[0].U32(24));
    EXPECT_EQ(Today().TotalHours(), heard[0].Date(30).TotalHours());
    // Read from the event because the host draws it; the join that follows must name the same id.
    const CObjectId fresh = heard[0].Id(18);
    EXPECT_EQ(_CKVEVT_EXEC_JOIN_ALLIANCE_, heard[1].Type());
    EXPECT_EQ(1u, heard[1].country);
    EXPECT_EQ(fresh, heard[1].Id(18));
    EXPECT_EQ(3u, heard[1].U32(24));
    CAlliance* made = FindAlliance(fresh);
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(made, C(1)->GetAlliance());
    EXPECT_EQ(made, C(3)->GetAlliance());
    EXPECT_EQ(1, GlobalData.wars.GetCount());

    // A master in an alliance takes the puppet into that one (another puppet: the first is at war
    // with the attacker by now, through its master's wars).
    AllianceHandlersRun = false;
    C(4)->diplomacy->puppet_master = 1;
    CRequest again = SetupWarRequest(2, 4, 0, 1);
    const auto second = OfTypes(Handle(again), {_CKVEVT_CREATE_ALLIANCE_, _CKVEVT_EXEC_JOIN_ALLIANCE_});
    ASSERT_EQ(1u, second.size());
    EXPECT_EQ(made->GetId(), second[0].Id(18));
}

TEST_F(AllianceRequestsTest, AnAllysWarWithTheDefenderIsJoinedInsteadOfANewOne)
{
    AllianceHandlersRun = false;
    AddAlliance(new CAlliance(), {1, 2});
    CWar* war = AddWar({2}, {3});
    CRequest declare = SetupWarRequest(1, 3, 0, 1);
    const auto heard = Handle(declare);
    ASSERT_EQ(2u, heard.size());
    EXPECT_EQ(_CKVEVT_THEY_DECLARE_WAR_, heard[0].Type());
    EXPECT_EQ(3u, heard[0].country);
    // The war named is the ally's own, and the next id is null, where a new war would carry three
    // fresh ids.
    EXPECT_EQ(war->GetId(), heard[0].Id(14));
    EXPECT_TRUE(heard[0].Id(20).IsNull());
    EXPECT_EQ(1u, heard[0].U32(32));
    EXPECT_EQ(3u, heard[0].U32(36));
    EXPECT_EQ(0u, heard[0].U8(40));
    EXPECT_EQ(1u, heard[0].U8(41));
    // The attacker joins the ally's wars first; that join is queued, so it is heard after.
    EXPECT_EQ(_CKVEVT_JOIN_WAR_, heard[1].Type());
    EXPECT_EQ(1u, heard[1].country);
    EXPECT_EQ(war->GetId(), heard[1].Id(14));
}

TEST_F(AllianceRequestsTest, TheWorldWarRuleSendsTheDefenderAndItsAlliesIntoTheOtherBloc)
{
    // The countries change nothing, so the same declaration can be sent with the rule off and then
    // on.
    AllianceHandlersRun = false;
    CAlliance* axis = AddAlliance(new CAxisAlliance(), {1});
    CAlliance* allies = AddAlliance(new CAlliesAlliance(), {2});
    GlobalData.axis = axis;
    GlobalData.allies = allies;
    CWar* worldWar = AddWar({1}, {2});
    CAlliance* own = AddAlliance(new CAlliance(), {5, 6});

    // Off: an ordinary new war.
    CRequest off = SetupWarRequest(1, 5, 0, 1);
    ASSERT_EQ(1u, OfTypes(Handle(off), {_CKVEVT_EXEC_SETUP_WAR_}).size());

    GlobalData.misc.diplomacy[11] = 1.0f;
    CRequest on = SetupWarRequest(1, 5, 0, 1);
    const auto all = Handle(on);
    // Each joiner is also brought into the leader's wars; those joins are queued, heard last.
    const auto wars = OfTypes(all, {_CKVEVT_JOIN_WAR_});
    ASSERT_EQ(2u, wars.size());
    EXPECT_EQ(5u, wars[0].country);
    EXPECT_EQ(6u, wars[1].country);
    std::vector<CHeardByCountry> heard;
    for (const CHeardByCountry& h : all)
        if (h.Type() != _CKVEVT_JOIN_WAR_)
            heard.push_back(h);
    // Six events remain: the send date, the end of 5's own alliance, then a join and a declaration
    // for 5 and the same pair for 6.
    ASSERT_EQ(6u, heard.size());
    EXPECT_EQ(_CKVEVT_SET_SEND_DATE_, heard[0].Type());
    EXPECT_EQ(_CKVEVT_EXEC_DESTROY_ALLIANCE_, heard[1].Type());
    EXPECT_EQ(5u, heard[1].country);
    EXPECT_EQ(own->GetId(), heard[1].Id(18));
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const uint32_t joiner = i == 0 ? 5 : 6;
        const CHeardByCountry& join = heard[2 + 2 * i];
        const CHeardByCountry& declared = heard[3 + 2 * i];
        EXPECT_EQ(_CKVEVT_EXEC_JOIN_ALLIANCE_, join.Type());
        EXPECT_EQ(joiner, join.country);
        EXPECT_EQ(allies->GetId(), join.Id(18));
        EXPECT_EQ(joiner, join.U32(24));
        EXPECT_EQ(1u, join.U8(28));
        EXPECT_EQ(_CKVEVT_THEY_DECLARE_WAR_, declared.Type());
        EXPECT_EQ(joiner, declared.country);
        EXPECT_EQ(worldWar->GetId(), declared.Id(14));
        EXPECT_EQ(1u, declared.U32(32));
        EXPECT_EQ(joiner, declared.U32(36));
        EXPECT_EQ(i == 0 ? 0u : 1u, declared.U8(40));  // the request's flag for the first joiner only
    }

    // A member listed twice in a read alliance is asked once.
    CAlliance* doubled = AddAlliance(new CAlliance(), {8, 9});
    // The list now holds 8, 9, 9; the server must not send 9 a second join.
    doubled->members.AddTail(9);
    CRequest twice = SetupWarRequest(1, 8, 0, 1);
    const auto joins = OfTypes(Handle(twice), {_CKVEVT_EXEC_JOIN_ALLIANCE_});
    ASSERT_EQ(2u, joins.size());
    EXPECT_EQ(8u, joins[0].country);
    EXPECT_EQ(9u, joins[1].country);

    // A defender already at war with the other bloc is declared upon as usual.
    AddWar({7}, {2});
    CRequest atWar = SetupWarRequest(1, 7, 0, 1);
    EXPECT_EQ(1u, OfTypes(Handle(atWar), {_CKVEVT_EXEC_SETUP_WAR_}).size());
}

TEST_F(AllianceRequestsTest, APeaceOfferTravelsAsReceivedWithItsWholeSideFlagsRepaired)
{
    AllianceHandlersRun = false;
    CWar* war = AddWar({1}, {2, 3});
    // The sender names no id: the host draws the offer's.
    const CObjectId last = NewDynamicId();
    const CObjectId offerId(last.kind, last.id + 1);
    // Writes the fields at their offsets; count and size are separate so that a test can make them
    // disagree. The flags at +46 and +47, one for each side, both start at 1.
    auto offer = [&](uint32_t at14, uint16_t count, uint16_t size) {
        CRequest r(_CKVEVT_REQ_CREATE_PEACE_OFFER_, size);
        r.U32(14, at14).Id(18, kNullId).Id(24, war->GetId()).U32(30, 1).U32(34, 2).U32(38, 7).U32(42, 8);
        r.U8(46, 1).U8(47, 1).U8(48, 1).U32(50, 11).U32(54, 12).U32(58, 13).U8(63, 1).U16(66, count);
        r.U32(68, 5).U32(72, 1);
        return r;
    };
    CRequest good = offer(1, 1, 86);
    const auto heard = Handle(good);
    ASSERT_EQ(3u, heard.size());
    const CHeardByCountry& made = heard[0];
    EXPECT_EQ(_CKVEVT_EXEC_CREATE_PEACE_OFFER_, made.Type());
    EXPECT_EQ(2u, made.country);
    ASSERT_EQ(86u, made.data.size());
    EXPECT_EQ(0u, made.U8(46));  // the offering side is one country
    EXPECT_EQ(1u, made.U8(47));
    EXPECT_EQ(offerId, made.Id(18));
    // Compares the body byte by byte from 14 to 85, leaving out only the repaired flag at 46 and
    // the id at 18 to 23 that the host drew.
    for (int at = 14; at < 86; ++at) {
        if (at != 46 && (at < 18 || at >= 24)) {
            EXPECT_EQ(good.bytes[size_t(at)], made.data[size_t(at)]) << "at " << at;
        }
    }
    EXPECT_EQ(_CKVEVT_OFFER_PEACE_, heard[1].Type());
    EXPECT_EQ(2u, heard[1].country);
    EXPECT_EQ(offerId, heard[1].Id(18));
    EXPECT_EQ(1u, heard[1].U32(24));
    EXPECT_EQ(_CKVEVT_SET_SEND_DATE_, heard[2].Type());
    EXPECT_EQ(1u, heard[2].country);
    EXPECT_EQ(2u, heard[2].U32(14));
    EXPECT_EQ(InDays(5).TotalHours(), heard[2].Date(18).TotalHours());

    CRequest forged = offer(3, 1, 86);  // +14 names another country than +30
    EXPECT_TRUE(Handle(forged).empty());
    // An entry's fields at +68 and +72 take 8 bytes, so 40 entries would need 320 while the block
    // has 86 in all.
    CRequest overlong = offer(1, 40, 86);  // the count runs past the block
    EXPECT_TRUE(Handle(overlong).empty());
}

TEST_F(AllianceRequestsTest, APeaceOfferPassesOnlyByThePagesRule)
{
    AllianceHandlersRun = false;
    CWar* war = AddWar({1}, {2, 3});
    C(4);
    // The date lies ahead of today, so 1 must wait until it passes before it can make 3 an offer.
    C(1)->diplomatic_dates[3] = InDays(2);  // 1 acted toward 3 lately
    const struct {
        const char* what;
        uint32_t at14, offering, asked;
        bool posted;
    } cases[] = {
        {"allowed", 1, 1, 2, true},
        {"not at war", 4, 4, 2, false},
        {"within the wait", 1, 1, 3, false},
        {"the same side", 2, 2, 3, false},
        {"not the sender's country", 2, 1, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CRequest r(_CKVEVT_REQ_CREATE_PEACE_OFFER_, 78);
        r.U32(14, c.at14).Id(24, war->GetId()).U32(30, c.offering).U32(34, c.asked);
        const auto made = OfTypes(Handle(r), {_CKVEVT_EXEC_CREATE_PEACE_OFFER_});
        EXPECT_EQ(c.posted ? 1u : 0u, made.size());
    }
    // Past the wait the same offer passes.
    GameTimer->date = InDays(3);
    CRequest later(_CKVEVT_REQ_CREATE_PEACE_OFFER_, 78);
    later.U32(14, 1).Id(24, war->GetId()).U32(30, 1).U32(34, 3);
    EXPECT_EQ(1u, OfTypes(Handle(later), {_CKVEVT_EXEC_CREATE_PEACE_OFFER_}).size());
}

TEST_F(AllianceRequestsTest, PeaceAnswersAndTheSplitWar)
{
    AllianceHandlersRun = false;
    CWar* war = AddWar({1, 4}, {2, 3});
    // 1's offer to 2, as the game lists it; the countries only listen, so it stays listed.
    auto* offer = new CPeace(NewDynamicId());
    offer->from = 1;
    offer->to = 2;
    GlobalData.peaceOffers.AddTail(offer);
    const CObjectId offerId = offer->GetId();
    // Accept and decline can both be tried on one offer because nothing takes it off the list.
    for (uint16_t type : {uint16_t(_CKVEVT_REQ_ACCEPT_PEACE_), uint16_t(_CKVEVT_REQ_DECLINE_PEACE_)}) {
        CRequest answer(type, 28);
        answer.U32(14, 1).Id(18, offerId).U32(24, 2);
        // Only the asked country answers the offer, only to the country that made it.
        CRequest byAnother(type, 28);
        // 3 fights on the same side as 2, yet the offer is not addressed to it.
        byAnother.U32(14, 1).Id(18, offerId).U32(24, 3);
        EXPECT_TRUE(Handle(byAnother).empty());
        CRequest toAnother(type, 28);
        toAnother.U32(14, 4).Id(18, offerId).U32(24, 2);
        EXPECT_TRUE(Handle(toAnother).empty());
        const auto heard = Handle(answer);
        ASSERT_EQ(1u, heard.size());
        EXPECT_EQ(type == _CKVEVT_REQ_ACCEPT_PEACE_ ? _CKVEVT_EXEC_ACCEPT_PEACE_ : _CKVEVT_EXEC_DECLINE_PEACE_,
                  heard[0].Type());
        EXPECT_EQ(1u, heard[0].country);
        EXPECT_EQ(offerId, heard[0].Id(18));
        EXPECT_EQ(2u, heard[0].U32(24));
    }

    CRequest split(_CKVEVT_REQUEST_SPLIT_WAR_, 28);
    split.Id(14, war->GetId()).U32(20, 1).U32(24, 2);
    const auto heard = Handle(split);
    ASSERT_EQ(1u, heard.size());
    EXPECT_EQ(_CKVEVT_SPLIT_WAR_, heard[0].Type());
    EXPECT_EQ(1u, heard[0].country);
    // Six ids of 6 bytes each fill +20 to +55 after the war's id, then come the two countries at
    // +56 and +60, which makes 64 bytes.
    ASSERT_EQ(64u, heard[0].data.size());
    EXPECT_EQ(war->GetId(), heard[0].Id(14));
    std::vector<CObjectId> ids;
    for (int at : {20, 26, 32, 38, 44, 50}) {
        EXPECT_FALSE(heard[0].Id(at).IsNull());
        ids.push_back(heard[0].Id(at));
    }
    EXPECT_TRUE(AllDistinct(ids));
    EXPECT_EQ(1u, heard[0].U32(56));
    EXPECT_EQ(2u, heard[0].U32(60));
}

TEST_F(AllianceRequestsTest, FailedChecksDropTheRequestWithoutAnAnswer)
{
    AllianceHandlersRun = false;
    CAlliance* alliance = AddAlliance(new CAlliance(), {1, 2});
    CWar* war = AddWar({3}, {4});
    C(5);
    // A real object's id, but not an alliance's, so finding something under the id is not enough
    // to pass.
    const CObjectId side = war->attackers->GetId();
    const CObjectId unknown(7, 99999);
    // Countries 9, 344, 400 and 0xFFFFFFFF were not made here, so the server has to check that a
    // number names a country before it acts on it.
    CRequest drops[] = {
        AllianceRequest(_CKVEVT_REQ_DESTROY_ALLIANCE_, 0, alliance->GetId(), 2),  // not the leader
        AllianceRequest(_CKVEVT_REQ_DESTROY_ALLIANCE_, 0, side, 3),               // a war side
        AllianceRequest(_CKVEVT_REQ_JOIN_ALLIANCE_, 0, alliance->GetId(), 344),
        AllianceRequest(_CKVEVT_REQ_JOIN_ALLIANCE_, 0, alliance->GetId(), 2),      // a member already
        AllianceRequest(_CKVEVT_REQ_JOIN_ALLIANCE_, 0, unknown, 5),
        AllianceRequest(_CKVEVT_REQ_LEAVE_ALLIANCE_, 0, alliance->GetId(), 9),      // no such country
        AllianceRequest(_CKVEVT_REQ_INVITE_ALLIANCE_, 0xFFFFFFFFu, alliance->GetId(), 1),
        AllianceRequest(_CKVEVT_REQ_ASKJOIN_ALLIANCE_, 5, unknown, 0),
        AllianceRequest(_CKVEVT_REQ_BANNED_FROM_ALLIANCE_, 400, alliance->GetId(), 1),
        AllianceRequest(_CKVEVT_REQ_DECLINE_ALLIANCE_OFFER_, 1, unknown, 5),
        AllianceRequest(_CKVEVT_REQ_DECLINE_ALLIANCE_JOIN_, 344, alliance->GetId(), 0),
        SetupWarRequest(400, 5, 0, 1),
        SetupWarRequest(3, 4, 0, 1),  // at war already
        SetupWarRequest(5, 5, 0, 1),
    };
    for (size_t i = 0; i < std::size(drops); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Handle(drops[i]).empty());
    }
    CRequest notAtWar(_CKVEVT_REQ_ACCEPT_PEACE_, 28);
    notAtWar.U32(14, 1).U32(24, 5);
    EXPECT_TRUE(Handle(notAtWar).empty());
    CRequest noOffer(_CKVEVT_REQ_ACCEPT_PEACE_, 28);
    // 3 and 4 are at war, so what stops this one is the id, which was drawn but given to no offer.
    noOffer.U32(14, 3).Id(18, NewDynamicId()).U32(24, 4);
    EXPECT_TRUE(Handle(noOffer).empty());
    CRequest badSplit(_CKVEVT_REQUEST_SPLIT_WAR_, 28);
    badSplit.Id(14, war->GetId()).U32(20, 4).U32(24, 3);  // the sides swapped
    EXPECT_TRUE(Handle(badSplit).empty());
    CRequest noWar(_CKVEVT_REQUEST_SPLIT_WAR_, 28);
    noWar.Id(14, alliance->GetId()).U32(20, 3).U32(24, 4);  // an alliance named as a war
    EXPECT_TRUE(Handle(noWar).empty());

    // A client passes every request on untouched.
    CDirectPlaySession client;
    client.isOpen = 1;
    client.isHost = 0;
    DirectPlaySession = &client;
    // Countries 1 and 5 exist and are at peace, so the host would act on this declaration; the
    // silence comes from the session being a client's.
    CRequest valid = SetupWarRequest(1, 5, 0, 1);
    EXPECT_TRUE(Handle(valid).empty());
    // The session is a local, so the global pointer must not outlast it.
    DirectPlaySession = nullptr;
}

}  // namespace
