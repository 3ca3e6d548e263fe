// The diplomacy server on the host: what each request turns into, with the host's draws, and how
// allies are brought into each other's wars.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <set>
#include <vector>

#include "../country/DiplomacyFixture.h"
#include "combat/DiplomacyServer.h"
#include "core/ObjectRegistry.h"
#include "country/diplomacy/Alliance.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/espionage/Espionage.h"
#include "country/war/Peace.h"
#include "country/war/RevoltDefinition.h"
#include "country/war/War.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/NetworkEvent.h"
#include "engine/Scheduler.h"
#include "gamescreen/GameMessages.h"
#include "support/PostedMessages.h"
#include "map/Province.h"
#include "net/DirectPlaySession.h"
#include "platform/Random.h"
#include "support/TestProvinces.h"
#include "units/Unit.h"

namespace {

// Every event routed while a test runs, as it stood when routing began.
struct CDiploHeard {
    std::vector<uint8_t> data;
    uint16_t Type() const { return ReadLE16(data.data()); }
    CObjectId Receiver() const { return CObjectId(ReadLE16(&data.at(8)), ReadLE32(&data.at(10))); }
    uint32_t U32(int at) const { return ReadLE32(&data.at(at)); }
    int32_t I32(int at) const { return int32_t(U32(at)); }
    uint8_t U8(int at) const { return data.at(at); }
    CObjectId Id(int at) const { return CObjectId(ReadLE16(&data.at(at)), ReadLE32(&data.at(at + 2))); }
    CGameDate Date(int at) const
    {
        CGameDate d;
        std::memcpy(&d, &data.at(at), sizeof d);
        return d;
    }
};
std::vector<CDiploHeard> DiploHeard;

void HearDiplomacy(const CKVEvent& event)
{
    DiploHeard.push_back({std::vector<uint8_t>(event.data, event.data + event.GetDataSize())});
}

// Carries out only the war events; the rest belongs to other handlers and is just heard. The send
// dates are heard and not kept, so each request is judged by the rules as the world stands.
struct CDiploCountry : CCountry {
    using CCountry::CCountry;
    int32_t HandleEvent(CKVEvent* event) override
    {
        switch (event->GetType()) {
        case _CKVEVT_LEAVE_WAR_:
        case _CKVEVT_JOIN_WAR_:
            return CCountry::HandleEvent(event);
        default:
            return 3;
        }
    }
};

constexpr uint32_t kS = 20, kR = 21, kT = 22, kU = 23, kV = 24, kW = 25;
constexpr int32_t kDiploDelay = 7, kTradeDelay = 11, kLookBack = 30;

class DiplomacyServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DiploHeard.clear();
        ResetObjectRegistries(CObjectId(), 0);
        savedDiplomacy = GameConstants.diplomacy;
        savedTrade = GameConstants.trade;
        savedAi = GameConstants.ai;
        GameConstants.diplomacy.integer[0] = kDiploDelay;
        GameConstants.trade.integer[0] = kTradeDelay;
        GameConstants.ai.integer[29] = kLookBack;
        GameTimer = new CGameTimer;
        GameTimer->date = CGameDate(0, 10, 4, 1938);
        for (uint32_t i = kS; i <= kW; ++i) {
            CountryTable[i] = new CDiploCountry(i);
            CountryTable[i]->diplomacy->SetOwner(i);
        }
        RouteObserver = HearDiplomacy;
    }
    void TearDown() override
    {
        RouteObserver = nullptr;
        EspionageAcceptAll = 0;
        Scheduler.DeleteAll();
        GlobalData.peaceOffers.DeleteAll();
        GlobalData.wars.DeleteAll();
        for (CCountry* country : CountryTable)
            if (country)
                country->alliance = nullptr;
        for (CAlliance* a : ownAlliances)
            delete a;
        for (int32_t& kind : CountryControllerKind)
            kind = kControllerComputer;
        if (provinces)
            qvtest::RemoveTestWorld(provinces, provinceCount);
        for (CCountry*& c : CountryTable) {
            delete c;
            c = nullptr;
        }
        for (CRevoltDefinition& r : RevoltDefinitions) {
            r.minimum.RemoveAll();
            r.extra.RemoveAll();
            r.claims.RemoveAll();
        }
        GameConstants.diplomacy = savedDiplomacy;
        GameConstants.trade = savedTrade;
        GameConstants.ai = savedAi;
        delete GameTimer;
        GameTimer = nullptr;
        DirectPlaySession = nullptr;
        qvtest::PostedMessages().clear();
        FreeObjectRegistries();
    }

    CCountry& C(uint32_t i) { return *CountryTable[i]; }

    static std::unique_ptr<CKVEvent> Request(uint16_t type, uint16_t size)
    {
        auto* block = new uint8_t[size]();
        WriteLE16(block, type);
        CKVEvent* event = CreateEventOfClass(type, block, size);
        if (!event) {
            delete[] block;
            return nullptr;
        }
        event->SetReceiver(kDiplomacyServerId);
        return std::unique_ptr<CKVEvent>(event);
    }
    static std::unique_ptr<CKVEvent> Diplomatic(uint32_t action, uint32_t sub, uint32_t s, uint32_t r,
                                                int32_t value = 0)
    {
        auto event = Request(_CKVEVT_DIPLOMATIC_EVENT_, 232);
        event->SetU32(14, action);
        event->SetU32(18, sub);
        event->SetU32(22, s);
        event->SetU32(26, r);
        event->SetI32(30, value);
        event->SetId(34, CObjectId(4712, 77));
        return event;
    }
    // What the request produced, the queued events included.
    std::vector<CDiploHeard> Handle(CKVEvent* event)
    {
        DiploHeard.clear();
        server.HandleEvent(event);
        Scheduler.RunDue();
        return DiploHeard;
    }
    static CGameDate InDays(int32_t days)
    {
        CGameDate d = Today();
        d.AddDays(days);
        return d;
    }

    void SetAtWar(uint32_t a, uint32_t b)
    {
        C(a).diplomacy->relations[b].at_war = 1;
        C(b).diplomacy->relations[a].at_war = 1;
        C(a).diplomacy->at_war = C(b).diplomacy->at_war = 1;
    }
    CWar* War(std::initializer_list<uint32_t> attackers, std::initializer_list<uint32_t> defenders)
    {
        auto* war = new CWar(NewDynamicId());
        qvtest::FillWarSides(war, attackers, defenders);
        for (uint32_t a : attackers)
            for (uint32_t d : defenders)
                SetAtWar(a, d);
        GlobalData.wars.AddTail(war);
        return war;
    }
    CAlliance* Ally(std::initializer_list<uint32_t> members)
    {
        auto* alliance = new CAlliance();
        alliance->AssignNewId();
        for (uint32_t m : members) {
            alliance->members.AddTail(m);
            C(m).alliance = alliance;
        }
        ownAlliances.push_back(alliance);
        return alliance;
    }
    static std::vector<CDiploHeard> OfType(const std::vector<CDiploHeard>& heard, uint16_t type)
    {
        std::vector<CDiploHeard> out;
        for (const CDiploHeard& h : heard)
            if (h.Type() == type)
                out.push_back(h);
        return out;
    }

    CMiscDerived<16> savedDiplomacy;
    CMiscDerived<25> savedTrade;
    CMiscDerived<37> savedAi;
    CDiplomacyServer server;
    std::vector<CAlliance*> ownAlliances;
    CProvince* provinces = nullptr;
    uint32_t provinceCount = 0;
};

}  // namespace

TEST_F(DiplomacyServerTest, AClientIgnoresEveryRequest)
{
    CDirectPlaySession client;
    client.isOpen = 1;
    client.isHost = 0;
    DirectPlaySession = &client;
    auto insult = Request(_CKVEVT_REQ_INSULT_, 26);
    insult->SetU32(14, kR);
    insult->SetU32(18, kS);
    const uint32_t state = plat::RandomState();
    EXPECT_TRUE(Handle(Diplomatic(7, 0, kS, kR).get()).empty());
    EXPECT_TRUE(Handle(insult.get()).empty());
    EXPECT_EQ(plat::RandomState(), state);
    DirectPlaySession = nullptr;
    EXPECT_FALSE(Handle(insult.get()).empty());
}

TEST_F(DiplomacyServerTest, TheResponseValueIsTheHostsDrawInTheGivenOrder)
{
    struct Case {
        const char* what;
        uint32_t action;
        float money;
        uint8_t acceptAll;
        int32_t targetKind;
        int32_t low, high;
        int draws;  // draws taken from the generator
    };
    const Case cases[] = {
        {"a coup: the response draw alone", 7, 1000.0f, 0, kControllerComputer, 1, 5, 1},
        {"influence without money", 6, 0.0f, 0, kControllerComputer, 1, 5, 1},
        // The fixture's target leads its own alliance and is at war with the sender: no readiness.
        {"influence with money and no readiness", 6, 1000.0f, 0, kControllerComputer, -4, 1, 3},
        {"acceptall, computer-led target", 6, 1000.0f, 1, kControllerComputer, 7, 7, 1},
        {"acceptall, human-led target", 6, 1000.0f, 1, 1, -4, 1, 3},
    };
    Ally({kR, kT});
    War({kS}, {kR});
    for (const Case& c : cases) {
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            C(kS).stockpile[kResourceMoney] = c.money;
            EspionageAcceptAll = c.acceptAll;
            CountryControllerKind[kR] = c.targetKind;
            plat::SeedRandom(seed);
            for (int i = 0; i < c.draws; ++i)
                plat::Random();
            const uint32_t after = plat::RandomState();
            plat::SeedRandom(seed);
            const int expectedFirst = plat::Random() % 5 + 1;
            plat::SeedRandom(seed);
            const auto heard = OfType(Handle(Diplomatic(c.action, 0, kS, kR).get()), _CKVEVT_DIPLOMATIC_EVENT_);
            ASSERT_EQ(heard.size(), 1u) << c.what;
            EXPECT_EQ(plat::RandomState(), after) << c.what << ", seed " << seed;
            const int32_t value = heard[0].I32(30);
            EXPECT_GE(value, c.low) << c.what;
            EXPECT_LE(value, c.high) << c.what;
            if (c.draws == 1 && c.high == 5) {
                EXPECT_EQ(value, expectedFirst) << c.what;
            }
        }
    }
}

TEST_F(DiplomacyServerTest, TheInfluenceCapFollowsTheReadinessAndTheIdeologicalGap)
{
    struct Case {
        int32_t readiness, gap, cap;
    };
    const Case cases[] = {{100, 0, 7}, {95, 4, 7}, {92, 0, 6}, {87, 0, 5}, {75, 0, 4},
                          {60, 0, 3}, {45, 0, 2}, {20, 0, 1}, {100, 5, 2}, {-10, 0, 1}};
    for (const Case& c : cases) {
        int32_t highest = -100, lowest = 100;
        for (uint32_t seed = 1; seed <= 400; ++seed) {
            plat::SeedRandom(seed);
            const int32_t v = CDiplomacyServer::RollInfluenceValue(c.readiness, c.gap, false);
            highest = std::max(highest, v);
            lowest = std::min(lowest, v);
        }
        EXPECT_EQ(highest, c.cap) << c.readiness << " / " << c.gap;
        // Failures only where the readiness leaves room for them.
        EXPECT_EQ(lowest, c.readiness >= 100 ? 1 : -4) << c.readiness << " / " << c.gap;
    }
    const uint32_t state = plat::RandomState();
    EXPECT_EQ(CDiplomacyServer::RollInfluenceValue(0, 9, true), 7);
    EXPECT_EQ(plat::RandomState(), state);
}

TEST_F(DiplomacyServerTest, OffersGoToTheRecipientAndTheSenderWaits)
{
    // A trade offer travels whole under a new id, without the response value; the trade delay.
    auto trade = Diplomatic(18, 0, kS, kR, 9);
    // Entries of 0 or less are empty slots: the block still travels as it came.
    for (int i = 0; i < 40; ++i)
        trade->SetU32(40 + 4 * i, 0x80000000u + uint32_t(i));
    trade->SetF32(200, 2.5f);
    trade->SetU8(224, 3);
    trade->SetU32(226, 44);
    trade->SetU8(230, 5);
    auto heard = Handle(trade.get());
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].Type(), _CKVEVT_DIPLOMATIC_EVENT_);
    EXPECT_EQ(heard[0].Receiver(), CObjectId(kKindCountry, kR));
    EXPECT_EQ(heard[0].I32(30), 0);
    EXPECT_NE(heard[0].Id(34), CObjectId(4712, 77));
    EXPECT_FALSE(heard[0].Id(34).IsNull());
    for (int at : {14, 18, 22, 26})
        EXPECT_EQ(heard[0].U32(at), trade->GetU32(at)) << at;
    EXPECT_TRUE(std::equal(heard[0].data.begin() + 40, heard[0].data.end(), trade->data + 40));
    EXPECT_EQ(heard[1].Type(), _CKVEVT_SET_SEND_TRADE_DATE_);
    EXPECT_EQ(heard[1].Receiver(), CObjectId(kKindCountry, kS));
    EXPECT_EQ(heard[1].U32(14), kR);
    EXPECT_EQ(heard[1].Date(18).TotalHours(), InDays(kTradeDelay).TotalHours());
    EXPECT_EQ(C(kS).diplomatic_dates[kR].TotalHours(), 0);

    // A trade agreement cancellation waits the trade delay too, but is no forwarded offer.
    C(kS).diplomacy->relations[kR].trade = 1;
    heard = Handle(Diplomatic(22, 0, kS, kR).get());
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].Id(34), CObjectId(4712, 77));
    EXPECT_EQ(heard[1].Type(), _CKVEVT_SET_SEND_TRADE_DATE_);

    // Any other action: the short form with the request's id and the diplomatic delay.
    auto coup = Diplomatic(7, 3, kS, kR);
    coup->SetU32(40, 99);
    heard = Handle(coup.get());
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].U32(14), 7u);
    EXPECT_EQ(heard[0].U32(18), 3u);
    EXPECT_EQ(heard[0].Id(34), CObjectId(4712, 77));
    EXPECT_EQ(heard[0].U32(40), 0u);
    EXPECT_EQ(heard[1].Type(), _CKVEVT_SET_SEND_DATE_);
    EXPECT_EQ(heard[1].Date(18).TotalHours(), InDays(kDiploDelay).TotalHours());

    // An accepted pact carries the asker's value, never below 0, and the host's new id for the pact.
    Handle(Diplomatic(19, 0, kS, kR).get());
    const CObjectId last = NewDynamicId();
    heard = Handle(Diplomatic(19, 2, kS, kR, 6).get());
    EXPECT_EQ(heard[0].I32(30), 6);
    EXPECT_EQ(heard[0].Id(34), CObjectId(last.kind, last.id + 1));
    Handle(Diplomatic(19, 0, kS, kR).get());
    EXPECT_EQ(Handle(Diplomatic(19, 2, kS, kR, -3).get())[0].I32(30), 0);

    // A missing side, or an id past the table, drops the request without a draw.
    const uint32_t state = plat::RandomState();
    EXPECT_TRUE(Handle(Diplomatic(7, 0, kS, 30).get()).empty());
    EXPECT_TRUE(Handle(Diplomatic(7, 0, 344, kR).get()).empty());
    EXPECT_EQ(plat::RandomState(), state);
}

TEST_F(DiplomacyServerTest, ATradeAgreementOfferPassesOnlyByThePagesRule)
{
    SetAtWar(kS, kT);
    C(kS).trade_dates[kU] = InDays(2);  // kS offered kU a trade lately
    const struct {
        const char* what;
        uint32_t asked;
        bool forwarded;
    } cases[] = {{"allowed", kR, true}, {"at war", kT, false}, {"within the wait", kU, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto heard = Handle(Diplomatic(21, 0, kS, c.asked).get());
        EXPECT_EQ(c.forwarded ? 1u : 0u, OfType(heard, _CKVEVT_DIPLOMATIC_EVENT_).size());
    }
}

TEST_F(DiplomacyServerTest, MessageRequestsBecomeTheirExecutionsAndOnlyAccessAnswersSetNoDate)
{
    struct Case {
        uint16_t request, execution;
        bool dated;
    };
    const Case cases[] = {
        {_CKVEVT_REQ_INSULT_, _CKVEVT_EXEC_INSULT_, true},
        {_CKVEVT_REQ_CLAIM_THRONE_, _CKVEVT_EXEC_CLAIM_THRONE_, true},
        {_CKVEVT_REQ_OFFER_MILITARY_ACCESS_, _CKVEVT_EXEC_OFFER_MILITARY_ACCESS_, true},
        {_CKVEVT_REQ_ACCEPT_MILITARY_ACCESS_, _CKVEVT_EXEC_ACCEPT_MILITARY_ACCESS_, false},
        {_CKVEVT_REQ_DECLINE_MILITARY_ACCESS_, _CKVEVT_EXEC_DECLINE_MILITARY_ACCESS_, false},
        {_CKVEVT_REQ_CANCEL_MILITARY_ACCESS_, _CKVEVT_EXEC_CANCEL_MILITARY_ACCESS_, true},
        {_CKVEVT_REQ_REVOKE_MILITARY_ACCESS_, _CKVEVT_EXEC_REVOKE_MILITARY_ACCESS_, true},
        {_CKVEVT_REQ_WARNING_, _CKVEVT_EXEC_WARNING_, true},
        {kGuaranteeRequestType, _CKVEVT_EXEC_GUARANTEE_, true},
    };
    for (const Case& c : cases) {
        // Access is answered while kR's offer to kS is open.
        const bool answer = !c.dated;
        auto ask = Request(_CKVEVT_REQ_OFFER_MILITARY_ACCESS_, 26);
        ask->SetU32(14, kS);
        ask->SetU32(18, kR);
        if (answer)
            Handle(ask.get());
        auto request = Request(c.request, 26);
        request->SetU32(14, kR);
        request->SetU32(18, kS);
        request->SetU8(22, 9);
        const auto heard = Handle(request.get());
        ASSERT_EQ(heard.size(), c.dated ? 2u : 1u) << c.request;
        EXPECT_EQ(heard[0].Type(), c.execution);
        EXPECT_EQ(heard[0].Receiver(), CObjectId(kKindCountry, kR));
        EXPECT_EQ(heard[0].data.size(), 26u);
        EXPECT_EQ(heard[0].U32(14), kR);
        EXPECT_EQ(heard[0].U32(18), kS);
        EXPECT_EQ(heard[0].U8(22), 1);
        EXPECT_EQ(heard[0].U8(23), 0);
        EXPECT_EQ(heard[0].U8(24), 0);
        if (c.dated) {
            EXPECT_EQ(heard[1].Type(), _CKVEVT_SET_SEND_DATE_);
            EXPECT_EQ(heard[1].Receiver(), CObjectId(kKindCountry, kS));
            EXPECT_EQ(heard[1].U32(14), kR);
        }
        // No such recipient, or a sender that names no country: dropped.
        request->SetU32(14, 40);
        EXPECT_TRUE(Handle(request.get()).empty()) << c.request;
        request->SetU32(14, kR);
        request->SetU32(18, 500);
        EXPECT_TRUE(Handle(request.get()).empty()) << c.request;
    }
}

TEST_F(DiplomacyServerTest, AnnexationRequestsAndTheTechnologyGift)
{
    Ally({kR, kT});
    C(kS).border_countries[kR] = 1;
    auto annex = [&](uint16_t type, uint32_t a, uint32_t b) {
        auto request = Request(type, 24);
        request->SetU32(14, a);
        request->SetU32(18, b);
        return Handle(request.get());
    };
    auto heard = annex(_CKVEVT_REQ_OFFER_ANNEXATION_, kS, kR);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].Type(), _CKVEVT_EXEC_OFFER_ANNEXATION_);
    EXPECT_EQ(heard[0].Receiver(), CObjectId(kKindCountry, kR));
    EXPECT_EQ(heard[0].U32(14), kS);
    EXPECT_EQ(heard[0].U32(18), kR);
    heard = annex(_CKVEVT_REQ_SET_ANNEXATION_, kS, kR);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].Type(), _CKVEVT_EXEC_SET_ANNEXATION_);
    EXPECT_EQ(heard[0].Receiver(), CObjectId(kKindCountry, kS));
    // An offer is answered once.
    EXPECT_TRUE(annex(_CKVEVT_REQ_SET_ANNEXATION_, kS, kR).empty());
    EXPECT_TRUE(annex(_CKVEVT_REQ_DECLINE_ANNEXATION_, kS, kR).empty());
    // Not bordering: offers and acceptances are refused, and with no offer open no refusal either.
    EXPECT_TRUE(annex(_CKVEVT_REQ_OFFER_ANNEXATION_, kS, kT).empty());
    EXPECT_TRUE(annex(_CKVEVT_REQ_SET_ANNEXATION_, kS, kT).empty());
    EXPECT_TRUE(annex(_CKVEVT_REQ_DECLINE_ANNEXATION_, kS, kT).empty());
    EXPECT_EQ(annex(_CKVEVT_REQ_OFFER_ANNEXATION_, kS, kR).size(), 1u);
    heard = annex(_CKVEVT_REQ_DECLINE_ANNEXATION_, kS, kR);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].Type(), _CKVEVT_EXEC_DECLINE_ANNEXATION_);
    EXPECT_EQ(heard[0].Receiver(), CObjectId(kKindCountry, kS));
    EXPECT_TRUE(annex(_CKVEVT_REQ_SET_ANNEXATION_, kS, kR).empty()) << "a declined offer is closed";
    EXPECT_TRUE(annex(_CKVEVT_REQ_DECLINE_ANNEXATION_, kS, 41).empty());

    auto gift = Request(_CKVEVT_GET_TECH_, 28);
    gift->SetId(14, CObjectId(17, 1010));
    gift->SetU32(20, kS);
    gift->SetU32(24, kR);
    heard = Handle(gift.get());
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].Type(), _CKVEVT_GET_TECH_);
    EXPECT_EQ(heard[0].Receiver(), CObjectId(kKindCountry, kR));
    EXPECT_EQ(heard[0].Id(14), CObjectId(17, 1010));
    EXPECT_EQ(heard[0].U32(20), kS);
    EXPECT_EQ(heard[0].U32(24), kR);
    EXPECT_EQ(heard[1].Type(), _CKVEVT_SET_SEND_DATE_);
    EXPECT_EQ(heard[1].Receiver(), CObjectId(kKindCountry, kS));
    EXPECT_EQ(heard[1].U32(14), kR);
    gift->SetU32(24, 343);
    EXPECT_TRUE(Handle(gift.get()).empty());
}

TEST_F(DiplomacyServerTest, LiberationHandsOverTheProvincesAndUnitsThenMakesAPuppet)
{
    provinceCount = 10;
    provinces = qvtest::InstallTestProvinces(provinceCount);
    const uint32_t freed = 60;
    CCountry& o = C(kS);
    o.capital = 1;
    for (uint32_t p = 1; p <= 7; ++p)
        provinces[p].owner = provinces[p].controller = &o;
    provinces[6].controller = &C(kR);  // owned, not controlled
    provinces[5].control_date = CGameDate(0, 0, 4, 1938);  // taken 10 days ago: too recent for the computer
    o.claimed_provinces.AddTail(4);
    CRevoltDefinition& def = RevoltDefinitions[freed];
    for (int32_t p : {1, 2, 5})
        def.minimum.AddTail(p);
    for (int32_t p : {3, 4, 6})
        def.extra.AddTail(p);
    for (int32_t p : {2, 6, 7})
        def.claims.AddTail(p);
    auto* army = new CLandUnit(&o);
    army->AssignNewId();
    provinces[2].units.AddTail(army);
    auto* foreign = new CLandUnit(&C(kR));
    foreign->AssignNewId();
    provinces[2].units.AddTail(foreign);

    auto liberate = [&](uint8_t takeUnits, uint8_t freeSwitch) {
        auto request = Request(_CKVEVT_LIBERATE_VASSAL_, 26);
        request->SetU32(14, freed);
        request->SetU32(18, kS);
        request->SetU8(22, takeUnits);
        request->SetU8(23, freeSwitch);
        request->SetU8(24, 8);
        return Handle(request.get());
    };

    // Computer-led, not free: the capital, the recent conquest and the claim stay; a claim that is
    // owned but not controlled (6) goes, a province in two lists (2) goes once.
    auto heard = liberate(1, 0);
    ASSERT_EQ(heard.size(), 7u);
    EXPECT_EQ(heard[0].Type(), _CKVEVT_CREATE_COUNTRY_);
    EXPECT_EQ(heard[0].Receiver(), CObjectId(kKindCountry, kS));
    EXPECT_EQ(heard[0].U32(14), freed);
    EXPECT_EQ(heard[0].U32(18), kS);
    EXPECT_EQ(heard[0].U8(22), 0);
    EXPECT_EQ(heard[0].U8(23), 1);
    EXPECT_EQ(heard[0].U8(24), 8);
    EXPECT_EQ(heard[0].U8(25), 0);
    ASSERT_EQ(ReadLE16(&heard[0].data.at(26)), 4);
    EXPECT_EQ(heard[0].data.size(), 34u + 16u);
    EXPECT_EQ(heard[0].U32(28), 2u);
    EXPECT_EQ(heard[0].U32(32), 3u);
    EXPECT_EQ(heard[0].U32(36), 6u);
    EXPECT_EQ(heard[0].U32(40), 7u);
    EXPECT_EQ(heard[1].Type(), _CKVEVT_PROVCHANGECONTROL_);
    EXPECT_EQ(heard[1].Receiver(), CObjectId(kKindCountry, freed));
    EXPECT_EQ(heard[1].U32(14), 2u);
    EXPECT_EQ(heard[2].Type(), _CKVEVT_SWITCH_ALLEGIANCE_);
    EXPECT_EQ(heard[2].Id(14), army->GetId());
    EXPECT_EQ(heard[2].U8(21), 1);
    EXPECT_EQ(heard[3].U32(14), 3u);
    EXPECT_EQ(heard[4].U32(14), 6u);
    EXPECT_EQ(heard[5].U32(14), 7u);
    EXPECT_EQ(heard[6].Type(), _CKVEVT_DIPLOMATIC_EVENT_);
    EXPECT_EQ(heard[6].Receiver(), CObjectId(kKindCountry, freed));
    EXPECT_EQ(heard[6].U32(14), 16u);
    EXPECT_EQ(heard[6].U32(18), 2u);
    EXPECT_EQ(heard[6].U32(22), kS);
    EXPECT_EQ(heard[6].U32(26), freed);
    EXPECT_EQ(heard[6].I32(30), 1);
    EXPECT_TRUE(heard[6].Id(34).IsNull());

    // Free, by a human: the minimum list skips the core and claim tests, the extra list the core one.
    CountryControllerKind[kS] = 1;
    heard = liberate(0, 1);
    ASSERT_EQ(heard.size(), 1u + 5u);
    ASSERT_EQ(ReadLE16(&heard[0].data.at(26)), 5);
    EXPECT_EQ(heard[0].U32(28), 2u);
    EXPECT_EQ(heard[0].U32(32), 5u);
    EXPECT_EQ(heard[0].U32(36), 3u);
    EXPECT_EQ(heard[0].U32(40), 6u);
    EXPECT_EQ(heard[0].U32(44), 7u);
    EXPECT_EQ(heard[0].U8(25), 1);
    EXPECT_TRUE(OfType(heard, _CKVEVT_SWITCH_ALLEGIANCE_).empty());
    EXPECT_TRUE(OfType(heard, _CKVEVT_DIPLOMATIC_EVENT_).empty());

    // A nation that exists, or nothing to hand over: nothing at all.
    CountryTable[freed] = new CDiploCountry(freed);
    EXPECT_TRUE(liberate(1, 0).empty());
    delete CountryTable[freed];
    CountryTable[freed] = nullptr;
    for (uint32_t p = 1; p <= 7; ++p)
        provinces[p].owner = provinces[p].controller = &C(kR);
    EXPECT_TRUE(liberate(1, 1).empty());
    provinces[2].units.RemoveAll();
    delete army;
    delete foreign;
}

TEST_F(DiplomacyServerTest, JoiningLeavesTheSeparateWarsAndEntersThePartnersOnes)
{
    // J fights E alone; O fights E and V. J makes peace in its own war and joins O's side.
    const uint32_t J = kS, O = kR, E = kT, V = kU;
    CWar* separate = War({J}, {E});
    const CObjectId separateId = separate->GetId();
    CWar* partners = War({O}, {E, V});
    DiploHeard.clear();
    CDiplomacyServer::JoinWarsOf(J, O, true);
    // The leave is carried out at once: the lone attacker's war is gone before the joins are chosen.
    ASSERT_GE(DiploHeard.size(), 1u);
    EXPECT_EQ(DiploHeard[0].Type(), _CKVEVT_LEAVE_WAR_);
    EXPECT_EQ(DiploHeard[0].Receiver(), CObjectId(kKindCountry, J));
    EXPECT_EQ(DiploHeard[0].Id(14), separateId);
    EXPECT_EQ(FindWar(separateId), nullptr);
    EXPECT_FALSE(partners->attackers->IsMember(J));  // queued, not yet carried out
    Scheduler.RunDue();
    const auto joins = OfType(DiploHeard, _CKVEVT_JOIN_WAR_);
    ASSERT_EQ(joins.size(), 1u);
    EXPECT_EQ(joins[0].Receiver(), CObjectId(kKindCountry, J));
    EXPECT_EQ(joins[0].Id(14), partners->GetId());
    EXPECT_EQ(joins[0].Id(20), partners->attackers->GetId());
    EXPECT_TRUE(joins[0].Id(26).IsNull());
    EXPECT_EQ(joins[0].U32(32), J);
    EXPECT_EQ(joins[0].U32(36), E);
    EXPECT_EQ(joins[0].U8(40), 0);
    EXPECT_EQ(joins[0].U8(41), 1);
    EXPECT_TRUE(partners->attackers->IsMember(J));
}

TEST_F(DiplomacyServerTest, ThePartnersAlliesFollowAndNobodyIsAskedTwice)
{
    // O defends against E; J (O's new ally, e.g. a puppet joining its master) and M fight X.
    const uint32_t J = kS, O = kR, M = kT, N = kU, E = kV, X = kW;
    Ally({O, M, N, J});
    CWar* defence = War({E}, {O, N});
    CWar* jWar = War({J, M}, {X});  // M already fights there
    DiploHeard.clear();
    CDiplomacyServer::JoinWarsOf(J, O, true);
    Scheduler.RunDue();
    std::set<std::pair<uint32_t, uint32_t>> asked;  // (country, war id)
    for (const CDiploHeard& h : OfType(DiploHeard, _CKVEVT_JOIN_WAR_)) {
        // Copied out first: the ids are packed and a pair would bind to them unaligned.
        const uint32_t receiver = h.Receiver().id;
        const uint32_t war = h.Id(14).id;
        EXPECT_TRUE(asked.insert({receiver, war}).second) << receiver;
    }
    EXPECT_TRUE(OfType(DiploHeard, _CKVEVT_LEAVE_WAR_).empty());
    // J into O's defence; O's alliance (O itself included) into J's war, but M fights there already.
    const uint32_t defenceId = defence->GetId().id;
    const uint32_t jWarId = jWar->GetId().id;
    EXPECT_EQ(asked, (std::set<std::pair<uint32_t, uint32_t>>{{J, defenceId}, {O, jWarId}, {N, jWarId}}));
    EXPECT_TRUE(defence->defenders->IsMember(J));
    EXPECT_TRUE(jWar->attackers->IsMember(O));
    EXPECT_TRUE(jWar->attackers->IsMember(N));

    // Without regroup: no leave, no allies; a country at war with a participant is not asked.
    CWar* other = War({E}, {M});
    (void)other;
    DiploHeard.clear();
    CDiplomacyServer::JoinWarsOf(X, E, false);
    Scheduler.RunDue();
    EXPECT_TRUE(DiploHeard.empty());  // X is at war with J, who fights E's war against O's side
    CWar* empty = War({E}, {});
    (void)empty;
    DiploHeard.clear();
    CDiplomacyServer::JoinWarsOf(X, E, false);  // a war with an empty side is ignored
    Scheduler.RunDue();
    EXPECT_TRUE(DiploHeard.empty());
}

TEST_F(DiplomacyServerTest, AWorldWarJoinerEntersTheFactionsSide)
{
    // A neutral joining the Allies' leader is brought into the faction war on the Allies' side.
    const uint32_t axis = kS, allies = kR, neutral = kT;
    CWar* worldWar = War({axis}, {allies});
    DiploHeard.clear();
    CDiplomacyServer::JoinWarsOf(neutral, allies, true);
    Scheduler.RunDue();
    const auto joins = OfType(DiploHeard, _CKVEVT_JOIN_WAR_);
    ASSERT_EQ(joins.size(), 1u);
    EXPECT_EQ(joins[0].Id(20), worldWar->defenders->GetId());
    EXPECT_EQ(joins[0].U32(36), axis);
    EXPECT_TRUE(worldWar->defenders->IsMember(neutral));
    EXPECT_TRUE(C(neutral).IsAtWarWith(axis));
    // A second call asks nobody: the neutral already fights there.
    DiploHeard.clear();
    CDiplomacyServer::JoinWarsOf(neutral, allies, true);
    Scheduler.RunDue();
    EXPECT_TRUE(OfType(DiploHeard, _CKVEVT_JOIN_WAR_).empty());
}

TEST_F(DiplomacyServerTest, TheIntakeLetsOnlyTheActingCountrysPlayerSendARequest)
{
    CAlliance* alliance = Ally({kT, kU});  // led by T
    struct Case {
        const char* what;
        uint16_t type;
        uint16_t size;
        std::vector<std::pair<int, uint32_t>> fields;  // u32 fields; an alliance id at 18 when wanted
        bool allianceAt18;
        uint32_t allowed;  // the one country whose player may send it
        uint8_t flag28 = 0;
    };
    const std::vector<Case> cases = {
        {"an offer acts at +22", _CKVEVT_DIPLOMATIC_EVENT_, 232, {{14, 18}, {18, 0}, {22, kS}, {26, kR}}, false, kS},
        {"a trade answer at +26", _CKVEVT_DIPLOMATIC_EVENT_, 232, {{14, 18}, {18, 2}, {22, kS}, {26, kR}}, false, kR},
        {"a TA answer at +26", _CKVEVT_DIPLOMATIC_EVENT_, 232, {{14, 21}, {18, 1}, {22, kS}, {26, kR}}, false, kR},
        {"a coup's sub-code is no answer", _CKVEVT_DIPLOMATIC_EVENT_, 232, {{14, 7}, {18, 2}, {22, kS}, {26, kR}},
         false, kS},
        {"an insult", _CKVEVT_REQ_INSULT_, 26, {{14, kR}, {18, kS}}, false, kS},
        {"a throne claim", _CKVEVT_REQ_CLAIM_THRONE_, 26, {{14, kR}, {18, kS}}, false, kS},
        {"a warning", _CKVEVT_REQ_WARNING_, 26, {{14, kR}, {18, kS}}, false, kS},
        {"the guarantee", kGuaranteeRequestType, 26, {{14, kR}, {18, kS}}, false, kS},
        {"a liberation", _CKVEVT_LIBERATE_VASSAL_, 26, {{14, 60}, {18, kS}}, false, kS},
        {"a technology gift", _CKVEVT_GET_TECH_, 28, {{20, kS}, {24, kR}}, false, kS},
        {"an annexation offer", _CKVEVT_REQ_OFFER_ANNEXATION_, 24, {{14, kS}, {18, kR}}, false, kS},
        {"an annexation answer", _CKVEVT_REQ_SET_ANNEXATION_, 24, {{14, kS}, {18, kR}}, false, kR},
        {"a peace offer", _CKVEVT_REQ_CREATE_PEACE_OFFER_, 78, {{14, kR}, {30, kS}, {34, kR}}, false, kS},
        {"a war set-up", _CKVEVT_REQ_SETUP_WAR_, 42, {{32, kS}, {36, kR}}, false, kS},
        {"a join declined by the leader", _CKVEVT_REQ_DECLINE_ALLIANCE_JOIN_, 30, {{14, kS}, {24, kU}}, true, kT},
        {"a join: the joiner", _CKVEVT_REQ_JOIN_ALLIANCE_, 30, {{14, kT}, {24, kR}}, true, kR},
        {"a join: the leader admits", _CKVEVT_REQ_JOIN_ALLIANCE_, 30, {{14, kT}, {24, kR}}, true, kT, 1},
        {"a join: a member is no leader", _CKVEVT_REQ_JOIN_ALLIANCE_, 30, {{14, kU}, {24, kR}}, true, 0, 1},
    };
    for (const Case& c : cases) {
        auto request = Request(c.type, c.size);
        for (const auto& [at, value] : c.fields)
            request->SetU32(at, value);
        if (c.allianceAt18)
            request->SetId(18, alliance->GetId());
        if (c.type == _CKVEVT_REQ_JOIN_ALLIANCE_)
            request->SetU8(28, c.flag28);
        CNetworkEvent form(*request);
        CNetworkEvent received(form.GetMessage(), form.GetMessageSize());
        for (uint32_t country = kS; country <= kW; ++country) {
            CNetworkSender player;
            player.countryId = int32_t(country);
            std::unique_ptr<CKVEvent> taken(CreateEventFromNetwork(received, player));
            EXPECT_EQ(taken != nullptr, country == c.allowed) << c.what << ", from " << country;
        }
    }
    // The split of a war is the host's alone.
    auto split = Request(_CKVEVT_REQUEST_SPLIT_WAR_, 28);
    split->SetU32(20, kS);
    split->SetU32(24, kR);
    CNetworkEvent form(*split);
    CNetworkEvent received(form.GetMessage(), form.GetMessageSize());
    CNetworkSender player;
    player.countryId = int32_t(kS);
    EXPECT_EQ(std::unique_ptr<CKVEvent>(CreateEventFromNetwork(received, player)), nullptr);
    CNetworkSender host;
    host.fromHost = true;
    EXPECT_NE(std::unique_ptr<CKVEvent>(CreateEventFromNetwork(received, host)), nullptr);
}

// A client's forged outcomes and unasked answers: the intake or the server refuses each, nothing is
// posted and no draw is taken; the honest form of each still goes through.
TEST_F(DiplomacyServerTest, ForgedOutcomesAndUnaskedAnswersChangeNothing)
{
    provinceCount = 4;
    provinces = qvtest::InstallTestProvinces(provinceCount);
    C(kR).capital = 2;
    provinces[2].owner = provinces[2].controller = &C(kR);
    C(kR).owned_provinces.AddTail(2);
    C(kS).stockpile[kResourceMoney] = 1000.0f;
    CDirectPlaySession host;
    host.isOpen = 1;
    host.isHost = 1;
    DirectPlaySession = &host;
    // As a message from the client leading kS reaches the host: the intake, then the addressee.
    auto arrive = [&](const CKVEvent& event) {
        std::vector<uint8_t> message(2 + event.blockSize + 3, 0);
        WriteLE16(message.data(), uint16_t(event.blockSize + 2));
        std::memcpy(message.data() + 2, event.data, event.blockSize);
        CNetworkEvent form(message.data(), uint32_t(message.size()));
        std::unique_ptr<CKVEvent> made(CreateEventFromNetwork(form, CNetworkSender{false, int32_t(kS)}));
        DiploHeard.clear();
        if (made && made->GetReceiver() == kDiplomacyServerId)
            return Handle(made.get());
        if (made)
            HearDiplomacy(*made);  // taken: it would be carried out as it stands
        return DiploHeard;
    };
    auto to = [](std::unique_ptr<CKVEvent> event, const CObjectId& receiver) {
        event->SetReceiver(receiver);
        return event;
    };
    auto offer = [&](uint32_t action, uint32_t from, uint32_t recipient) {
        auto event = Diplomatic(action, 0, from, recipient);
        for (int i = 0; i < 40; ++i)
            event->SetU32(40 + 4 * i, 0);
        event->SetF32(204, 500.0f);  // 500 oil asked of the recipient
        return event;
    };
    auto answer = [&](uint32_t action, uint32_t reply, uint32_t proposer, uint32_t answering) {
        auto event = offer(action, proposer, answering);
        event->SetU32(18, reply);
        return event;
    };
    auto spy = Request(451, 26);
    spy->SetU32(14, kR);
    spy->SetU32(18, kS);
    spy->SetU8(22, 1);
    auto stock = Request(_CKVEVT_OIL_, 22);
    stock->SetF32(14, 500.0f);
    stock->SetI32(18, -1);
    auto steal = Request(_CKVEVT_STEAL_TECH_, 18);

    struct Row {
        const char* what;
        std::unique_ptr<CKVEvent> event;
    };
    Row forged[] = {
        {"smear campaign succeeded, to the target", to(std::move(spy), CObjectId(kKindCountry, kR))},
        {"influence of level 7, to the target", to(Diplomatic(6, 0, kS, kR, 7), CObjectId(kKindCountry, kR))},
        {"annexing a country at peace whose capital it does not hold", Diplomatic(15, 2, kS, kR)},
        {"accepting a trade nobody offered", answer(18, 2, kR, kS)},
        {"accepting a pact nobody offered", answer(19, 2, kR, kS)},
        {"accepting military control nobody offered", Diplomatic(11, 2, kS, kR)},
        {"oil added to its own stock", to(std::move(stock), CObjectId(kKindCountry, kS))},
        {"a technology stolen for itself", to(std::move(steal), CObjectId(kKindCountry, kS))},
    };
    // The world as a forged outcome would change it: stocks, dissent, relations, alliances,
    // military control, the countries and the treaties.
    auto world = [&] {
        std::vector<float> values;
        for (uint32_t c = kS; c <= kW; ++c) {
            const CCountry& country = C(c);
            values.insert(values.end(), std::begin(country.stockpile), std::end(country.stockpile));
            values.push_back(country.dissent);
            values.push_back(country.alliance ? float(country.alliance->members.GetCount()) : -1.0f);
            for (uint32_t d = kS; d <= kW; ++d) {
                const CRelation& r = country.diplomacy->relations[d];
                values.insert(values.end(), {r.value, r.frustration, float(r.at_war), float(r.trade),
                                             float(r.non_aggression), float(r.military_access),
                                             float(country.military_control[d])});
            }
        }
        int countries = 0;
        for (const CCountry* c : CountryTable)
            countries += c ? 1 : 0;
        values.push_back(float(countries));
        values.push_back(float(GlobalData.treaties.GetCount()));
        values.push_back(float(GlobalData.peaceOffers.GetCount()));
        return values;
    };
    for (Row& r : forged) {
        SCOPED_TRACE(r.what);
        const uint32_t state = plat::RandomState();
        const std::vector<float> before = world();
        EXPECT_TRUE(arrive(*r.event).empty());
        EXPECT_EQ(plat::RandomState(), state);
        EXPECT_EQ(world(), before);
    }

    // The honest forms: kR offers, kS answers once with the same terms.
    auto forwarded = [&](const std::vector<CDiploHeard>& heard) {
        return OfType(heard, _CKVEVT_DIPLOMATIC_EVENT_).size() == 1;
    };
    // The proposer is the host's own computer: its offer reaches the server on the host.
    EXPECT_TRUE(forwarded(Handle(offer(18, kR, kS).get())));
    auto changed = answer(18, 2, kR, kS);
    changed->SetF32(204, 5.0f);
    EXPECT_TRUE(arrive(*changed).empty()) << "other terms than offered";
    EXPECT_TRUE(forwarded(arrive(*answer(18, 2, kR, kS))));
    EXPECT_TRUE(arrive(*answer(18, 2, kR, kS)).empty()) << "an offer is answered once";
    // A trade agreement is answered as a trade is, under action 18, and once.
    EXPECT_TRUE(forwarded(Handle(offer(21, kR, kS).get())));
    EXPECT_TRUE(forwarded(arrive(*answer(18, 1, kR, kS)))) << "the agreement declined";
    EXPECT_TRUE(arrive(*answer(18, 1, kR, kS)).empty()) << "an agreement is answered once";
    EXPECT_TRUE(forwarded(Handle(offer(21, kR, kS).get())));
    EXPECT_TRUE(forwarded(arrive(*answer(18, 2, kR, kS)))) << "the agreement accepted";
    EXPECT_TRUE(arrive(*answer(21, 2, kR, kS)).empty()) << "taken already";
    EXPECT_TRUE(forwarded(Handle(Diplomatic(19, 0, kR, kS).get())));
    EXPECT_TRUE(forwarded(arrive(*answer(19, 1, kR, kS)))) << "a refusal takes the offer too";
    EXPECT_TRUE(arrive(*answer(19, 2, kR, kS)).empty());
    EXPECT_TRUE(forwarded(arrive(*Diplomatic(6, 0, kS, kR))));
    auto smear = to(Request(451, 26), CObjectId(kKindGameServer, 10));
    smear->SetU32(14, kR);
    smear->SetU32(18, kS);
    EXPECT_EQ(arrive(*smear).size(), 1u) << "a request to its server";
    auto spend = Request(_CKVEVT_OIL_, 22);
    spend->SetReceiver(CObjectId(kKindCountry, kS));
    spend->SetF32(14, -30.0f);
    spend->SetI32(18, -1);
    EXPECT_EQ(arrive(*spend).size(), 1u) << "an offensive's spend";
    // The annexation once the annexer is at war with it and holds its capital, which is worth nothing.
    SetAtWar(kS, kR);
    provinces[2].controller = &C(kS);
    EXPECT_TRUE(forwarded(arrive(*Diplomatic(15, 2, kS, kR))));
    // The hourly pass's own: the annexed country owns nothing and the annexer owns its capital.
    C(kR).diplomacy->relations[kS].at_war = C(kS).diplomacy->relations[kR].at_war = 0;
    provinces[2].owner = &C(kS);
    C(kR).owned_provinces.RemoveAll();
    EXPECT_TRUE(forwarded(arrive(*Diplomatic(15, 2, kS, kR))));
}

// Every answer (joining on an invitation, admitting an asker, declining either, peace, annexation)
// is taken from a client only while the other party's offer to it is open on the host, once; a
// forged or repeated answer posts nothing and draws nothing.
TEST_F(DiplomacyServerTest, AnswersNeedTheOtherPartysOpenOfferAndAreTakenOnce)
{
    CDirectPlaySession host;
    host.isOpen = 1;
    host.isHost = 1;
    DirectPlaySession = &host;
    // As a message from the client leading kS reaches the host: the intake, then the server.
    auto arrive = [&](const CKVEvent& event) {
        CNetworkEvent form(event);
        CNetworkEvent received(form.GetMessage(), form.GetMessageSize());
        std::unique_ptr<CKVEvent> made(CreateEventFromNetwork(received, CNetworkSender{false, int32_t(kS)}));
        DiploHeard.clear();
        return made ? Handle(made.get()) : DiploHeard;
    };
    auto refused = [&](const CKVEvent& event) {
        const uint32_t state = plat::RandomState();
        const bool none = arrive(event).empty();
        return none && plat::RandomState() == state;
    };
    auto alliance = [&](uint16_t type, uint32_t at14, const CAlliance* a, uint32_t at24, uint8_t flag = 0) {
        auto event = Request(type, 30);
        event->SetU32(14, at14);
        event->SetId(18, a->GetId());
        event->SetU32(24, at24);
        event->SetU8(28, flag);
        return event;
    };
    auto pair = [&](uint16_t type, uint16_t size, uint32_t at14, uint32_t at18) {
        auto event = Request(type, size);
        event->SetU32(14, at14);
        event->SetU32(18, at18);
        return event;
    };

    // kR, the host's computer, invites kS into its alliance; kS, at war elsewhere, may join.
    CAlliance* rs = Ally({kR, kT});
    SetAtWar(kS, kW);
    ASSERT_FALSE(Handle(alliance(_CKVEVT_REQ_INVITE_ALLIANCE_, kS, rs, kR).get()).empty());
    EXPECT_TRUE(refused(*alliance(_CKVEVT_REQ_JOIN_ALLIANCE_, kT, rs, kS))) << "another inviter";
    EXPECT_TRUE(refused(*alliance(_CKVEVT_REQ_DECLINE_ALLIANCE_OFFER_, kT, rs, kS))) << "another inviter";
    EXPECT_TRUE(refused(*alliance(_CKVEVT_REQ_JOIN_ALLIANCE_, kR, rs, kS, 1))) << "an admission by no leader";
    EXPECT_FALSE(arrive(*alliance(_CKVEVT_REQ_JOIN_ALLIANCE_, kR, rs, kS)).empty());
    EXPECT_TRUE(refused(*alliance(_CKVEVT_REQ_JOIN_ALLIANCE_, kR, rs, kS))) << "taken once";
    EXPECT_TRUE(refused(*alliance(_CKVEVT_REQ_DECLINE_ALLIANCE_OFFER_, kR, rs, kS))) << "taken already";

    // kS leads its own alliance: it admits kV only once kV asked, once; a declined request is closed.
    CAlliance* own = Ally({kS, kU});
    SetAtWar(kV, kW);
    EXPECT_TRUE(refused(*alliance(_CKVEVT_REQ_JOIN_ALLIANCE_, kS, own, kV, 1))) << "kV never asked";
    EXPECT_TRUE(refused(*alliance(_CKVEVT_REQ_DECLINE_ALLIANCE_JOIN_, kV, own, kS))) << "kV never asked";
    ASSERT_FALSE(Handle(alliance(_CKVEVT_REQ_ASKJOIN_ALLIANCE_, kV, own, 0).get()).empty());
    EXPECT_TRUE(refused(*alliance(_CKVEVT_REQ_JOIN_ALLIANCE_, kS, own, kV))) << "the asker's acceptance, by the leader";
    EXPECT_FALSE(arrive(*alliance(_CKVEVT_REQ_JOIN_ALLIANCE_, kS, own, kV, 1)).empty());
    EXPECT_TRUE(refused(*alliance(_CKVEVT_REQ_JOIN_ALLIANCE_, kS, own, kV, 1))) << "taken once";
    ASSERT_FALSE(Handle(alliance(_CKVEVT_REQ_ASKJOIN_ALLIANCE_, kV, own, 0).get()).empty());
    EXPECT_FALSE(arrive(*alliance(_CKVEVT_REQ_DECLINE_ALLIANCE_JOIN_, kV, own, kS)).empty());
    EXPECT_TRUE(refused(*alliance(_CKVEVT_REQ_JOIN_ALLIANCE_, kS, own, kV, 1))) << "declined";

    // Peace: only an offer the game lists, from the country named to kS.
    auto* toOther = new CPeace(NewDynamicId());
    toOther->from = kW;
    toOther->to = kV;
    GlobalData.peaceOffers.AddTail(toOther);
    auto peace = [&](uint16_t type, uint32_t offering, const CObjectId& offer) {
        auto event = Request(type, 28);
        event->SetU32(14, offering);
        event->SetId(18, offer);
        event->SetU32(24, kS);
        return event;
    };
    EXPECT_TRUE(refused(*peace(_CKVEVT_REQ_ACCEPT_PEACE_, kW, toOther->GetId()))) << "an offer to another";
    EXPECT_TRUE(refused(*peace(_CKVEVT_REQ_ACCEPT_PEACE_, kW, NewDynamicId()))) << "no such offer";
    auto* toS = new CPeace(NewDynamicId());
    toS->from = kW;
    toS->to = kS;
    GlobalData.peaceOffers.AddTail(toS);
    EXPECT_EQ(OfType(arrive(*peace(_CKVEVT_REQ_ACCEPT_PEACE_, kW, toS->GetId())), _CKVEVT_EXEC_ACCEPT_PEACE_).size(),
              1u);
    // Once answered the offer's maker takes it off the list, and a second answer finds nothing.
    const CObjectId answered = toS->GetId();
    GlobalData.peaceOffers.RemoveAndDelete(toS);
    EXPECT_TRUE(refused(*peace(_CKVEVT_REQ_DECLINE_PEACE_, kW, answered)));

    // Annexation: kR may offer it to its neighbour kS, at war with nobody; kS answers once.
    for (uint32_t c : {kS, kV, kW})
        for (uint32_t d : {kS, kV, kW})
            C(c).diplomacy->relations[d].at_war = 0;
    for (uint32_t c : {kS, kV, kW})
        C(c).diplomacy->at_war = 0;
    C(kR).border_countries[kS] = 1;
    EXPECT_TRUE(refused(*pair(_CKVEVT_REQ_SET_ANNEXATION_, 24, kR, kS))) << "never offered";
    EXPECT_TRUE(refused(*pair(_CKVEVT_REQ_DECLINE_ANNEXATION_, 24, kR, kS))) << "never offered";
    ASSERT_FALSE(Handle(pair(_CKVEVT_REQ_OFFER_ANNEXATION_, 24, kR, kS).get()).empty());
    EXPECT_EQ(OfType(arrive(*pair(_CKVEVT_REQ_SET_ANNEXATION_, 24, kR, kS)), _CKVEVT_EXEC_SET_ANNEXATION_).size(), 1u);
    EXPECT_TRUE(refused(*pair(_CKVEVT_REQ_SET_ANNEXATION_, 24, kR, kS))) << "taken once";
    // The host keeps no offer across a load: a new server refuses an answer to one made before.
    ASSERT_FALSE(Handle(pair(_CKVEVT_REQ_OFFER_ANNEXATION_, 24, kR, kS).get()).empty());
    server = CDiplomacyServer();
    EXPECT_TRUE(refused(*pair(_CKVEVT_REQ_SET_ANNEXATION_, 24, kR, kS))) << "made before the load";
}

TEST_F(DiplomacyServerTest, TheHostRefusesADealTheDealRuleRefuses)
{
    provinceCount = 6;
    provinces = qvtest::InstallTestProvinces(provinceCount);
    for (uint32_t p : {1u, 2u})
        provinces[p].owner = &C(kS);
    for (uint32_t p : {3u, 4u})
        provinces[p].owner = &C(kR);
    struct Case {
        const char* what;
        int at;  // 0: no entry
        uint32_t entry;
        int goodAt;
        float amount;
        bool war;
        bool forwarded;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"the proposer's province for goods", 40, 2, 204, 100.0f, false, true},
        {"the target's province asked for", 60, 3, 220, -50.0f, false, true},
        {"the cap itself", 0, 0, 204, 5000.0f, false, true},
        {"over the cap given", 0, 0, 204, 5000.5f, false, false},
        {"over the cap asked", 0, 0, 220, -5001.0f, false, false},
        {"not a number reads as none", 0, 0, 208, nan, false, true},
        {"a province the proposer does not own", 40, 3, 0, 0.0f, false, false},
        {"a province the target does not own", 60, 2, 0, 0.0f, false, false},
        {"a province off the map", 40, 0xFFFF, 0, 0.0f, false, false},
        {"an unknown technology", 80, 999, 0, 0.0f, false, false},
        {"a division nobody holds", 120, 7, 0, 0.0f, false, false},
        {"between countries at war", 0, 0, 204, 10.0f, true, false},
    };
    for (const Case& c : cases) {
        C(kS).diplomacy->relations[kR].at_war = C(kR).diplomacy->relations[kS].at_war = c.war ? 1 : 0;
        auto deal = Diplomatic(18, 0, kS, kR);
        if (c.at)
            deal->SetU32(c.at, c.entry);
        if (c.goodAt)
            deal->SetF32(c.goodAt, c.amount);
        const uint32_t state = plat::RandomState();
        const auto heard = Handle(deal.get());
        EXPECT_EQ(!OfType(heard, _CKVEVT_DIPLOMATIC_EVENT_).empty(), c.forwarded) << c.what;
        if (!c.forwarded) {
            EXPECT_EQ(plat::RandomState(), state) << c.what;
        }
    }
    C(kS).diplomacy->relations[kR].at_war = C(kR).diplomacy->relations[kS].at_war = 0;

    // A province twice fills two slots with one gift.
    auto twice = Diplomatic(18, 0, kS, kR);
    twice->SetU32(40, 1);
    twice->SetU32(44, 1);
    EXPECT_TRUE(OfType(Handle(twice.get()), _CKVEVT_DIPLOMATIC_EVENT_).empty());
    twice->SetU32(44, 2);
    EXPECT_FALSE(OfType(Handle(twice.get()), _CKVEVT_DIPLOMATIC_EVENT_).empty());
}
