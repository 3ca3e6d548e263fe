// The rules of the shared world answer alike on every machine, whichever country its player leads.
#include <gtest/gtest.h>

#include "core/ObjectRegistry.h"
#include "country/LocalPlayer.h"
#include "database/MiscConstants.h"
#include "map/MapFixture.h"
#include "units/Division.h"
#include "units/Mission.h"
#include "units/Unit.h"
#include "units/UnitList.h"

namespace {

struct ComputerLedCountry : CCountry {
    using CCountry::CCountry;
    bool IsAI() const override { return true; }
};

class SharedRulesTest : public qvtest::MapFixture {
protected:
    void SetUp() override
    {
        ResetObjectRegistries(CObjectId(), 0);
        MakeProvinces(3);
        human = Country(1, kControllerLocalHuman);
        bystander = Country(3, kControllerRemoteHuman);
        lent = new ComputerLedCountry(2);
        CountryTable[2] = lent;
        CountryControllerKind[2] = kControllerComputer;
        // The computer-led country hands its forces to the first human.
        lent->military_control[1] = 1;
    }
    void TearDown() override
    {
        SetLocalPlayer(nullptr, nullptr);
        GameConstants = CGameConstants();
        qvtest::MapFixture::TearDown();
    }
    CCountry* human = nullptr;
    CCountry* bystander = nullptr;
    CCountry* lent = nullptr;
};

TEST_F(SharedRulesTest, RangeLimitTransportBoardingAndDivisionControllerIgnoreTheLocalPlayer)
{
    // Humans' units are range-limited, computers' are not: a lent country's units count as a human's.
    GameConstants.combat.on[214] = 1;
    GameConstants.combat.on2[214] = 0;
    CLandUnit army(lent);
    CNavalUnit fleet(lent);
    army.ai_agent = CObjectId(kKindProvince, 1);
    fleet.ai_agent = CObjectId(kKindProvince, 2);
    CLandDivision loose;

    struct Machine {
        const char* name;
        CCountry* local;
    };
    for (const Machine& machine : {Machine{"the controlling player's", human}, Machine{"another player's", bystander},
                                   Machine{"one without a player", nullptr}}) {
        SCOPED_TRACE(machine.name);
        SetLocalPlayer(machine.local, nullptr);
        EXPECT_TRUE(IsMissionRangeLimited(&army));
        EXPECT_TRUE(CUnitList::IsLedLike(&fleet, &army)) << "a human commands both, whatever their agents";
        EXPECT_EQ(loose.GetController(), nullptr) << "a division of nobody has no controller";
    }

    // Without the lending, the computer's own switch and agents rule, on every machine alike.
    lent->military_control[1] = 0;
    for (CCountry* local : {human, bystander}) {
        SetLocalPlayer(local, nullptr);
        EXPECT_FALSE(IsMissionRangeLimited(&army));
        EXPECT_FALSE(CUnitList::IsLedLike(&fleet, &army));
    }
}

}  // namespace
