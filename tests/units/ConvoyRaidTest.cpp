// A raider's attempt on an enemy convoy, seeded: what it finds, what it sends and what it leaves.
#include <gtest/gtest.h>

#include "BareUnitWorld.h"

#include <type_traits>
#include <vector>

#include "combat/GameServer.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "map/Convoy.h"
#include "map/Province.h"
#include "net/DirectPlaySession.h"
#include "platform/Random.h"
#include "units/Division.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace {

struct CRaidSent {
    uint16_t type;
    std::vector<uint8_t> data;
};

/** Records what leaves for the other players. */
struct CRaidSession : CDirectPlaySession {
    bool SendToAll(uint16_t length, const uint8_t* message) override
    {
        if (length >= 2 + 14)
            sent.push_back({static_cast<uint16_t>(message[2] | message[3] << 8),
                            std::vector<uint8_t>(message + 2, message + 2 + length)});
        return true;
    }
    std::vector<CRaidSent> sent;
};

std::vector<CKVEvent*> RaidHeld;
void CollectRaidHeld(CKVEvent* event) { RaidHeld.push_back(event); }

class ConvoyRaidTest : public ::testing::Test {
public:
    void SetUp() override
    {
        provinces = qvtest::BeginBareUnitWorld(server, &session, CGameDate(5, 1, 0, 1940), 8);
        for (uint32_t i = 0; i < 8; ++i)
            provinces[i].terrain = 8;
        for (uint32_t i : {1u, 2u}) {
            CountryTable[i] = new CCountry(i);
            CountryTable[i]->mission_efficiency[MISSION_CONVOY_RAIDING] = 1.0f;
            CountryTable[i]->mission_efficiency[MISSION_CONVOY_AIR_RAIDING] = 1.0f;
            CountryTable[i]->convoy_detection = 0.0f;
        }
        CountryTable[1]->GetDiplomacy()->GetRelation(2)->at_war = 1;
        CountryTable[2]->GetDiplomacy()->GetRelation(1)->at_war = 1;
        convoy = new CConvoy(CountryTable[2]);
        convoy->AssignNewId();
        for (int32_t p : {3, 4, 5})
            convoy->path.AddTail(p);
        convoy->transports = 10;
        CountryTable[2]->convoys.AddTail(convoy);
        GameConstants.combat.value[51] = 1.0f;
        GlobalData.misc.combat[51] = 1.0f;
    }
    void TearDown() override
    {
        CountryTable[2]->convoys.RemoveAll();
        convoy->path.RemoveAll();
        delete convoy;
        GlobalData.misc.combat[51] = 0.0f;
        qvtest::EndBareUnitWorld(provinces, 8);
    }

    template <typename T, typename D>
    T* Raider(float detection, float attack)
    {
        T* unit = new T(CountryTable[1]);
        unit->AssignNewId();
        unit->FinishSetUp();
        unit->province = 4;
        CountryTable[1]->units.AddTail(unit);
        auto* d = new D;
        d->AssignNewId();
        d->unit = unit;
        d->owner = CountryTable[1];
        d->organisation = 50.0f;
        d->surface_detection = detection;
        if constexpr (std::is_same_v<D, CNavalDivision>)
            d->convoy_attack = attack;
        else
            d->naval_attack = attack;
        unit->divisions.AddTail(d);
        return unit;
    }
    /** The raid once, with what it sent at once and what it queued for all players. */
    std::vector<uint16_t> Raid(CUnit* raider)
    {
        session.sent.clear();
        Scheduler.FlushOutgoing();
        session.sent.clear();
        raider->RaidConvoys();
        Scheduler.FlushOutgoing();
        std::vector<uint16_t> types;
        for (const CRaidSent& s : session.sent)
            types.push_back(s.type);
        RaidHeld.clear();
        Scheduler.ForEach(CollectRaidHeld);
        for (CKVEvent* e : RaidHeld) {
            types.push_back(e->GetType());
            queued.push_back(e);
        }
        return types;
    }
    static size_t Count(const std::vector<uint16_t>& types, uint16_t type)
    {
        size_t n = 0;
        for (uint16_t t : types)
            n += t == type;
        return n;
    }
    void Clear()
    {
        Scheduler.DeleteAll();
        queued.clear();
    }

    qvtest::CQuietGameServer server;
    CRaidSession session;
    CProvince* provinces = nullptr;
    CConvoy* convoy = nullptr;
    std::vector<CKVEvent*> queued;
};

TEST_F(ConvoyRaidTest, SeededRaids)
{
    plat::SeedRandom(7);
    const int32_t unitsBefore = CountLiveUnits;
    auto* fleet = Raider<CNavalUnit, CNavalDivision>(0.0f, 0.0f);
    const int32_t unitsWithRaider = CountLiveUnits;

    // Detection 0 never finds: one draw per eligible convoy, nothing sent.
    for (int i = 0; i < 20; ++i) {
        const uint32_t before = plat::RandomState();
        EXPECT_TRUE(Raid(fleet).empty());
        EXPECT_NE(before, plat::RandomState());
    }

    // V / E of 50 always finds; strong escorts turn it into a sighting only.
    fleet->divisions.head->value->organisation = 50.0f;
    static_cast<CNavalDivision*>(fleet->divisions.head->value)->surface_detection = 50.0f;
    convoy->escorts = 30;  // protection 5 x 30 / 3 = 50 against an attack of 0
    for (int i = 0; i < 20; ++i) {
        const auto sent = Raid(fleet);
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ(_CKVEVT_CONVOY_SPOTTED_, sent[0]);
    }

    // No loss above 4.99 (no convoy attack): experience 1 and only the sighting.
    convoy->escorts = 0;
    Clear();
    auto sent = Raid(fleet);
    EXPECT_EQ(1u, Count(sent, _CKVEVT_CONVOY_SPOTTED_));
    EXPECT_EQ(0u, Count(sent, _CKVEVT_CONVOY_LOSSES_));
    ASSERT_EQ(1u, Count(sent, _CKVEVT_GAIN_UNIT_EXP_));
    for (CKVEvent* e : queued)
        if (e->GetType() == _CKVEVT_GAIN_UNIT_EXP_) {
            EXPECT_EQ(1, e->GetI32(14));
            EXPECT_EQ(fleet->GetId(), e->GetReceiver());
        }
    EXPECT_TRUE(fleet->combats.IsEmpty());
    EXPECT_EQ(nullptr, fleet->currentCombat);
    EXPECT_EQ(CGameDate(5, 1, 0, 1940).TotalHours(), fleet->lastActiveDate.TotalHours());
    EXPECT_EQ(CGameDate(5, 1, 0, 1940).TotalHours(), provinces[4].convoy_date.TotalHours());
    // The stand-in fleet is gone again.
    EXPECT_EQ(unitsWithRaider, CountLiveUnits);

    // A pending loss report sends the losses even without a loss.
    fleet->lossReportPending = 1;
    Clear();
    sent = Raid(fleet);
    EXPECT_EQ(0u, Count(sent, _CKVEVT_CONVOY_SPOTTED_));
    ASSERT_EQ(1u, Count(sent, _CKVEVT_CONVOY_LOSSES_));
    for (CKVEvent* e : queued)
        if (e->GetType() == _CKVEVT_CONVOY_LOSSES_) {
            EXPECT_EQ(convoy->GetId(), e->GetReceiver());
            EXPECT_EQ(convoy->GetId(), e->GetId(14));
            EXPECT_EQ(0, e->GetI32(20));
            EXPECT_EQ(0, e->GetI32(24));
            EXPECT_EQ(4u, e->GetU32(28));
            EXPECT_EQ(fleet->GetId(), e->GetId(32));
        }
    fleet->lossReportPending = 0;

    // A convoy country with efficiency 0 counts as 0.0001: found even by a faint raider.
    static_cast<CNavalDivision*>(fleet->divisions.head->value)->surface_detection = 0.01f;
    CountryTable[2]->convoy_def_eff = 0.0f;
    Clear();
    EXPECT_EQ(1u, Count(Raid(fleet), _CKVEVT_GAIN_UNIT_EXP_));
    CountryTable[2]->convoy_def_eff = 1.0f;

    // A convoy without transports, or a country at peace, is never tested: no draw.
    convoy->transports = 0;
    Clear();
    uint32_t state = plat::RandomState();
    EXPECT_TRUE(Raid(fleet).empty());
    EXPECT_EQ(state, plat::RandomState());
    convoy->transports = 10;
    CountryTable[1]->GetDiplomacy()->GetRelation(2)->at_war = 0;
    state = plat::RandomState();
    EXPECT_TRUE(Raid(fleet).empty());
    EXPECT_EQ(state, plat::RandomState());
    CountryTable[1]->GetDiplomacy()->GetRelation(2)->at_war = 1;
    Clear();

    // An air raider compares five times its attack: protection 10 beats a naval attack of 2.5
    // but not an air attack of 5 x 2.5.
    convoy->escorts = 6;  // 5 x 6 / 3 = 10
    auto* ship = static_cast<CNavalDivision*>(fleet->divisions.head->value);
    ship->surface_detection = 50.0f;
    ship->convoy_attack = 5.0f;  // 50 x 5 x 100 x 0.0001
    sent = Raid(fleet);
    EXPECT_EQ((std::vector<uint16_t>{_CKVEVT_CONVOY_SPOTTED_}), sent);
    auto* air = Raider<CAirUnit, CAirDivision>(50.0f, 5.0f);
    Clear();
    sent = Raid(air);
    EXPECT_EQ(1u, Count(sent, _CKVEVT_GAIN_UNIT_EXP_));

    delete air;
    delete fleet;
    EXPECT_EQ(unitsBefore, CountLiveUnits);
}

}  // namespace
