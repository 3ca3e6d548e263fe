// The host of a network game carries out a broadcast that its computer queued inside an hour where
// a client carries out the host's copy: after the hour's own follow-ups and the events due at it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/GlobalData.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "net/DirectPlaySession.h"
#include "scenario/GameSession.h"
#include "support/SentMessages.h"
#include "units/Leader.h"
#include "units/SmallWorldFixture.h"

namespace {

using CHostOrderSession = qvtest::CSentMessagesSession;

// Stands for the unit's share of the hour's experience: it notes the leader it finds.
class CHourExperienceEvent : public CKVEvent18 {
public:
    CHourExperienceEvent(const CUnit& unit, std::vector<const CLeader*>& seen)
        : CKVEvent18(_CKVEVT_GAIN_UNIT_EXP_, CObjectId()), unit(unit), seen(seen)
    {
    }
    int32_t Route() override
    {
        seen.push_back(unit.leader);
        return 0;
    }

private:
    const CUnit& unit;
    std::vector<const CLeader*>& seen;
};

// Stands for the hour: on the host the computer first gives the army a new leader, then the hour's
// experience follows on every machine, queued or dated at the hour.
class CComputersHourEvent : public CKVEvent18 {
public:
    CComputersHourEvent(CCountry& country, const CUnit& unit, const CLeader* computersChoice, bool dated,
               std::vector<const CLeader*>& seen)
        : CKVEvent18(_CKVEVT_TIMER_DATE_, CObjectId()), country(country), unit(unit),
          computersChoice(computersChoice), dated(dated), seen(seen)
    {
    }
    int32_t Route() override
    {
        if (computersChoice)
            country.SendReplaceLeader(unit.GetId(), computersChoice->GetId());
        auto* experience = new CHourExperienceEvent(unit, seen);
        if (dated)
            ScheduleEventLocal(experience, GameTimer->date);
        else
            QueueEvent(experience);
        return 0;
    }

private:
    CCountry& country;
    const CUnit& unit;
    const CLeader* computersChoice;
    bool dated;
    std::vector<const CLeader*>& seen;
};

class HostBroadcastOrderTest : public qvtest::SmallWorldFixture {
protected:
    void SetUp() override
    {
        SmallWorldFixture::SetUp();
        game.gameStarted = 1;
        GameSession = &game;
    }
    void TearDown() override
    {
        Scheduler.DeleteAll();
        DirectPlaySession = nullptr;
        GameSession = nullptr;
        for (CLeader* l : leaders) {
            if (l->unit && l->unit->leader == l)
                l->unit->SetLeader(nullptr);
            CountryTable[1]->leaders.Remove(l);
            delete l;
        }
        SmallWorldFixture::TearDown();
    }
    CLandUnit* Army()
    {
        const CObjectId unitId = NewDynamicId();
        return CountryTable[1]->CreateLandUnit(1, &unitId, CGameDate(0, 0, 0, 1940), nullptr, nullptr, "Army");
    }
    CLeader* Leader()
    {
        auto* l = new CLeader(CObjectId(kKindLeader, 900 + uint32_t(leaders.size())));
        l->SetCountry(CountryTable[1]);
        CountryTable[1]->leaders.AddTail(l);
        leaders.push_back(l);
        return l;
    }
    CGameSession game;
    std::vector<CLeader*> leaders;
};

}  // namespace

TEST_F(HostBroadcastOrderTest, TheComputersNewLeaderComesAfterTheHoursFollowUpsAsOnAClient)
{
    for (const bool dated : {false, true}) {
        SCOPED_TRACE(dated ? "experience dated at the hour" : "experience queued");
        CLandUnit* army = Army();
        CLeader* leader = Leader();

        // One machine: the leader is there for the hour's experience.
        std::vector<const CLeader*> alone;
        Scheduler.Add(new CComputersHourEvent(*CountryTable[1], *army, leader, dated, alone), true);
        Scheduler.RunDue();
        EXPECT_EQ(alone, (std::vector<const CLeader*>{leader}));
        army->SetLeader(nullptr);
        leader->SetUnit(nullptr);
        CountryTable[1]->leaders.AddTail(leader);

        // The host sends the leader at once and takes it on only after the hour's experience.
        CHostOrderSession host;
        host.isOpen = 1;
        host.isHost = 1;
        DirectPlaySession = &host;
        std::vector<const CLeader*> onHost;
        Scheduler.Add(new CComputersHourEvent(*CountryTable[1], *army, leader, dated, onHost), true);
        Scheduler.RunDue();
        Scheduler.FlushOutgoing();
        EXPECT_EQ(army->leader, leader);
        int32_t replacements = 0;
        for (const std::vector<uint8_t>& m : host.sent)
            replacements += ReadLE16(m.data()) == _CKVEVT_REPLACE_LEADER_ ? 1 : 0;
        EXPECT_EQ(replacements, 1);
        army->SetLeader(nullptr);
        leader->SetUnit(nullptr);
        CountryTable[1]->leaders.AddTail(leader);

        // A client: the host's hour, then its copy of the computer's order.
        CHostOrderSession client;
        client.isOpen = 1;
        DirectPlaySession = &client;
        std::vector<const CLeader*> onClient;
        Scheduler.AddReceived(new CComputersHourEvent(*CountryTable[1], *army, nullptr, dated, onClient));
        auto* replace = new CKVEvent26C(_CKVEVT_REPLACE_LEADER_, CObjectId(kKindCountry, 1));
        replace->SetId(14, army->GetId());
        replace->SetId(20, leader->GetId());
        Scheduler.AddReceived(replace);
        Scheduler.RunDue();
        EXPECT_EQ(army->leader, leader);
        EXPECT_EQ(onClient, (std::vector<const CLeader*>{nullptr}));
        EXPECT_EQ(onHost, onClient);
        DirectPlaySession = nullptr;
    }
}
