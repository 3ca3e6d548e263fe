/*
 * Drives the embargo and automatic-spy handlers of a country with hand-packed events, then reads
 * back the country's lists, the posted messages and the scheduler queue. The fixture's helpers
 * write event fields at fixed byte offsets, so they have to change together with the layout the
 * handlers read. Three countries are built for each test, while the scheduler, treaties, local
 * player and session are globals that TearDown empties. Within a test the steps build on each
 * other: later expectations depend on the embargoes and entries left by earlier calls.
 */
#include <gtest/gtest.h>

#include "country/CountryFixture.h"
#include "country/prefs/AIPrefsSections.h"
#include "core/ObjectRegistry.h"
#include "country/diplomacy/DiplomaticCosts.h"
#include "country/diplomacy/Treaty.h"
#include "database/GlobalData.h"
#include "engine/GameTimer.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/Scheduler.h"
#include "gamescreen/GameMessages.h"
#include "support/PostedMessages.h"
#include "gamescreen/HumanCountry.h"
#include "net/DirectPlaySession.h"
#include "net/NetworkInterface.h"
#include "support/ScriptBlock.h"

namespace {

class EmbargoAndSpySettingsTest : public qvtest::CountryFixture {
protected:
    void SetUp() override
    {
        CountryFixture::SetUp();
        ResetObjectRegistries(CObjectId(), 0);
        // Country 1 is human-led: any of the three may be the local player in a case.
        CountryControllerKind[1] = 1;
        // The kinds are set before Make builds the countries. The embargo table casts a country to
        // CHumanCountry, and a failed cast would give null, which there means no local player.
        CountryControllerKind[2] = 1;
        CountryControllerKind[3] = 1;
        for (uint32_t id : {1u, 2u, 3u})
            Make(id);
        qvtest::PostedMessages().clear();
    }
    void TearDown() override
    {
        Scheduler.DeleteAll();
        GlobalData.treaties.DeleteAll();
        HumanCountry = nullptr;
        // The client test points these two globals at objects on its own stack, which no longer
        // exist at this point, so they are cleared before the base teardown runs.
        DirectPlaySession = nullptr;
        NetworkInterface = nullptr;
        qvtest::PostedMessages().clear();
        CountryFixture::TearDown();
    }
    // The event goes to country 1 whoever keeps the embargo, because the handler takes both sides
    // from the event. The trade and tech flags select the kinds a call touches, and lift turns
    // imposing into removing. Lifting with other equal to keeper removes the selected kinds
    // against everyone.
    static int32_t Embargo(uint32_t keeper, uint32_t other, uint8_t trade, uint8_t tech, uint8_t lift)
    {
        CKVEvent26 event(_CKVEVT_EMBARGO_CHANGES_, CObjectId(kKindCountry, other));
        event.SetU32(14, other);
        event.SetU32(18, keeper);
        event.SetU8(22, trade);
        event.SetU8(23, tech);
        event.SetU8(24, lift);
        return CountryTable[1]->OnEmbargoChanges(&event);
    }
    // The new treaty is handed to the global list, which TearDown empties with DeleteAll. The
    // order of a and b is kept, so both directions can be tested.
    void AddTradeAgreement(uint32_t a, uint32_t b, int32_t type = kTreatyTrade)
    {
        auto* treaty = new CTreaty(type);
        treaty->countries[0] = a;
        treaty->countries[1] = b;
        GlobalData.treaties.AddTail(treaty);
    }
    static std::vector<int32_t> Messages()
    {
        std::vector<int32_t> numbers;
        for (const qvtest::PostedMessage& m : qvtest::PostedMessages())
            numbers.push_back(m.number);
        return numbers;
    }
    // Adds the scheduled and the outgoing events, so a cancel is counted in whichever of the two
    // lists it waits.
    static uint32_t Queued() { return Scheduler.GetTotalCount() + uint32_t(Scheduler.GetOutgoingCount()); }

    // Finds the first entry for the country, so of two entries with the same id only the earlier
    // is seen. The result is null when there is none.
    static CAISpyPrefsEntry* Entry(uint32_t owner, uint32_t country)
    {
        return CountryTable[owner]->ai_prefs.spyprefs.entries.First(country, &CAISpyPrefsEntry::country);
    }
    // Sets only two of the spy values. The others stay at their initial zero, which later tells a
    // copied default from an entry filled by an event.
    static void AddEntry(uint32_t owner, uint32_t country, float value)
    {
        auto* e = new CAISpyPrefsEntry();
        e->country = country;
        e->send_spy = value;
        e->counter_espionage = value;
        CountryTable[owner]->ai_prefs.spyprefs.entries.AddTail(e);
    }
    // Country 2 handles the event although the tests mostly change country 1: the owner in the
    // event decides whose list is edited.
    static void Remove(uint32_t owner, uint32_t entry)
    {
        CKVEvent22 event(_CKVEVT_AUTO_SPY_REMOVE_COUNTRY_, CObjectId(kKindCountry, 2));
        event.SetU32(14, owner);
        event.SetU32(18, entry);
        EXPECT_EQ(CountryTable[2]->OnAutoSpyRemoveCountry(&event), 0);
    }
    static void Edit(uint32_t owner, uint32_t entry, float value, float percentOnSpies)
    {
        CKVEventBlock event(86, _CKVEVT_AUTO_SPY_EDIT_COUNTRY_, CObjectId(kKindCountry, 2));
        event.SetU32(14, owner);
        event.SetU32(18, entry);
        // The fourteen floats fill bytes 22 to 77, so the two percentages follow at 78 and 82 and
        // end exactly at the block size of 86.
        for (int i = 0; i < 14; ++i)
            event.SetF32(22 + 4 * i, value);
        event.SetF32(78, percentOnSpies);
        event.SetF32(82, percentOnSpies / 2);
        EXPECT_EQ(CountryTable[2]->OnAutoSpyEditCountry(&event), 0);
    }
};

}  // namespace

TEST_F(EmbargoAndSpySettingsTest, EmbargoesImposeLiftAndTell)
{
    HumanCountry = nullptr;
    struct Case {
        const char* what;
        uint32_t keeper, other;
        uint8_t trade, tech, lift;
        uint32_t player;  // the local player's id, 0 none
        std::vector<int32_t> messages;
    };
    const Case cases[] = {
        {"trade and tech by the player", 1, 2, 1, 1, 0, 1, {240, 240}},
        {"the same again: nothing", 1, 2, 1, 1, 0, 1, {}},
        {"tech on the player", 3, 1, 0, 1, 0, 1, {241}},
        {"observed", 3, 2, 1, 0, 0, 1, {242}},
        {"a country that does not exist: recorded only", 1, 7, 1, 0, 0, 1, {}},
        {"lift one not in the list", 2, 3, 1, 1, 1, 1, {}},
        {"lift one by the player", 1, 2, 0, 1, 1, 1, {243}},
        {"lift all of 3: only the embargoed player hears, once per kind", 3, 3, 1, 1, 1, 1, {244}},
        {"an id past the table", 1, 400, 1, 0, 0, 1, {}},
    };
    // The rows share one set of countries and must run in order: the second is silent only because
    // the first already imposed the same embargoes.
    for (const Case& c : cases) {
        qvtest::PostedMessages().clear();
        HumanCountry = c.player ? dynamic_cast<CHumanCountry*>(CountryTable[c.player]) : nullptr;
        EXPECT_EQ(Embargo(c.keeper, c.other, c.trade, c.tech, c.lift), 0) << c.what;
        HumanCountry = nullptr;
        EXPECT_EQ(Messages(), c.messages) << c.what;
    }
    // Row seven lifted only technology against country 2, so the trade embargo from row one still
    // stands.
    EXPECT_TRUE(CountryTable[1]->HasTradeEmbargoAgainst(2));
    EXPECT_FALSE(CountryTable[1]->HasTechEmbargoAgainst(2));
    EXPECT_TRUE(CountryTable[1]->HasTradeEmbargoAgainst(7));
    EXPECT_FALSE(CountryTable[1]->HasTradeEmbargoAgainst(400));
    EXPECT_FALSE(CountryTable[3]->HasTechEmbargoAgainst(1));
    EXPECT_FALSE(CountryTable[3]->HasTradeEmbargoAgainst(2));
    // A keeper that does not exist changes nothing.
    EXPECT_EQ(Embargo(9, 1, 1, 1, 0), 0);
}

TEST_F(EmbargoAndSpySettingsTest, ATradeEmbargoCancelsTheAgreementsOnlyOnTheHost)
{
    AddTradeAgreement(1, 2);
    AddTradeAgreement(2, 1);
    AddTradeAgreement(1, 3);
    AddTradeAgreement(1, 2, kTreatyNonAggression);
    // A technology embargo cancels none; a trade embargo both agreements between the two.
    Embargo(1, 2, 0, 1, 0);
    EXPECT_EQ(Queued(), 0u);
    Embargo(1, 2, 1, 0, 0);
    // One cancel for each direction of the agreement between 1 and 2; the treaty with 3 and the
    // non-aggression pact add none.
    EXPECT_EQ(Queued(), 2u);
    // Drops the two cancels unexecuted, so the client check below starts again from zero.
    Scheduler.DeleteAll();

    // A client applies the list but sends no cancel: the host's copy does.
    CNetworkInterface net(0);
    NetworkInterface = &net;
    CDirectPlaySession session;
    session.isOpen = 1;
    session.playerCount = 2;
    session.isHost = 0;
    DirectPlaySession = &session;
    Embargo(2, 1, 1, 0, 0);
    EXPECT_EQ(Queued(), 0u);
    EXPECT_TRUE(CountryTable[2]->HasTradeEmbargoAgainst(1));
}

TEST_F(EmbargoAndSpySettingsTest, AutomaticSpySettings)
{
    // Ids 164 and 344 are not countries here: 164 marks the default entry and 344 addresses all
    // entries at once.
    AddEntry(1, 1, 5.0f);    // own
    AddEntry(1, 164, 2.0f);  // default
    AddEntry(1, 2, 7.0f);
    AddEntry(1, 3, 8.0f);

    // Editing "all" makes every other entry the default, whatever the event carries.
    Edit(1, 344, 99.0f, 0.5f);
    EXPECT_EQ(Entry(1, 2)->send_spy, 2.0f);
    EXPECT_EQ(Entry(1, 3)->counter_espionage, 2.0f);
    EXPECT_EQ(Entry(1, 1)->send_spy, 5.0f);
    EXPECT_EQ(CountryTable[1]->ai_prefs.spyprefs.percentage_on_spies, 0.0f);

    // The first edit of a country without an entry copies the default; the second stores the event's.
    Edit(1, 2, 4.0f, 0.5f);
    EXPECT_EQ(Entry(1, 2)->send_spy, 4.0f);
    AddEntry(1, 164, 0.0f);  // a second default entry is never the one used
    Remove(1, 2);
    Edit(1, 2, 6.0f, 0.5f);
    ASSERT_NE(Entry(1, 2), nullptr);
    // The value 2 comes from the first default entry; 6 would mean the event was stored, 0 that
    // the second default was copied.
    EXPECT_EQ(Entry(1, 2)->send_spy, 2.0f);
    EXPECT_EQ(Entry(1, 2)->home_defence, 0);
    Edit(1, 2, 6.0f, 0.5f);
    EXPECT_EQ(Entry(1, 2)->send_spy, 6.0f);
    EXPECT_EQ(Entry(1, 2)->disrupt_techteam, 6.0f);
    // Another country's entry leaves the percentages; the own entry replaces them.
    EXPECT_EQ(CountryTable[1]->ai_prefs.spyprefs.percentage_on_spies, 0.0f);
    Edit(1, 1, 3.0f, 0.25f);
    EXPECT_EQ(CountryTable[1]->ai_prefs.spyprefs.percentage_on_spies, 0.25f);
    EXPECT_EQ(CountryTable[1]->ai_prefs.spyprefs.percentage_foreign_mission, 0.125f);
    EXPECT_EQ(Entry(1, 1)->send_spy, 3.0f);
    // The default entry by 164.
    Edit(1, 164, 1.5f, 0.0f);
    EXPECT_EQ(Entry(1, 164)->send_spy, 1.5f);

    // Removing "all" keeps the own and the default entries.
    Remove(1, 344);
    // What is left is the own entry and the two default entries.
    EXPECT_EQ(CountryTable[1]->ai_prefs.spyprefs.entries.GetCount(), 3);
    EXPECT_NE(Entry(1, 1), nullptr);
    EXPECT_EQ(Entry(1, 2), nullptr);
    EXPECT_EQ(Entry(1, 3), nullptr);
    // Removing one takes the first entry of that country, the default included.
    Remove(1, 164);
    EXPECT_EQ(CountryTable[1]->ai_prefs.spyprefs.entries.GetCount(), 2);

    // An owner without a country, or ids past the table, change nothing.
    const int32_t before = CountryTable[1]->ai_prefs.spyprefs.entries.GetCount();
    Edit(9, 2, 1.0f, 1.0f);
    Edit(1, 500, 1.0f, 1.0f);
    Remove(1, 500);
    Remove(600, 1);
    EXPECT_EQ(CountryTable[1]->ai_prefs.spyprefs.entries.GetCount(), before);
}

TEST_F(EmbargoAndSpySettingsTest, AnEmbargoOnEitherSideRefusesANewTradeAgreement)
{
    ASSERT_NO_FATAL_FAILURE(qvtest::StartStoppedClock());
    GameTimer->date = CGameDate(0, 1, 1, 1938);
    DiploCostList.RemoveAll();
    // Every action gets a zero cost, so price cannot be the reason for a refusal below.
    for (int i = 0; i < kDiploActionCount; ++i)
        DiploCostList.AddTail(0.0f);
    for (uint32_t id : {1u, 2u})
        CountryTable[id]->stockpile[kResourceMoney] = 1000.0f;
    constexpr uint32_t kOfferTradeAgreement = 21;
    EXPECT_TRUE(CountryTable[1]->CanPerformDiploAction(kOfferTradeAgreement, 0, 2, kNullId));
    Embargo(2, 1, 0, 1, 0);  // a technology embargo does not count
    EXPECT_TRUE(CountryTable[1]->CanPerformDiploAction(kOfferTradeAgreement, 0, 2, kNullId));
    Embargo(2, 1, 1, 0, 0);
    EXPECT_FALSE(CountryTable[1]->CanPerformDiploAction(kOfferTradeAgreement, 0, 2, kNullId));
    // The embargo is kept by 2 alone, yet 2 cannot offer to 1 either.
    EXPECT_FALSE(CountryTable[2]->CanPerformDiploAction(kOfferTradeAgreement, 0, 1, kNullId));
    Embargo(2, 2, 1, 0, 1);  // lifted: offers are possible again
    EXPECT_TRUE(CountryTable[1]->CanPerformDiploAction(kOfferTradeAgreement, 0, 2, kNullId));
    DiploCostList.RemoveAll();
    qvtest::EndStoppedClock();
}
