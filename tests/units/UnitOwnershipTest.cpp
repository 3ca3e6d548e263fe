// Who owns and controls a unit, its flags, its supply, its status bar and its loss reports.
#include <gtest/gtest.h>

#include "support/TestBattles.h"

#include <cstring>
#include <string>

#include "combat/Combat.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "database/MiscConstants.h"
#include "gamescreen/GameMessages.h"
#include "support/PostedMessages.h"
#include "map/MapFixture.h"
#include "units/Division.h"
#include "units/EquipmentListText.h"
#include "units/Unit.h"

namespace {

// Checks a unit's controller lookup, owner change, flag picture, supply, status bar and loss
// reports. The fixture gives provinces 1 and 2 to two countries and makes 3 a sea zone beside 1.
// The tests mostly set fields directly, call one method and read the outcome from other fields, or
// from the queue of posted messages for loss reports. The equipment rules hang on a switch in the
// global GameConstants, so teardown restores its defaults. The message queue and the text database
// are shared as well, and the tests that fill them empty them again.
class UnitOwnershipTest : public qvtest::MapFixture {
protected:
    void SetUp() override
    {
        ResetObjectRegistries(CObjectId(), 0);
        MakeProvinces(5);
        first = Country(1);
        second = Country(2);
        Hold(1, first);
        Hold(2, second);
        Sea(3);
        Link(1, 3);
        Link(1, 2);
    }
    void TearDown() override
    {
        GameConstants = CGameConstants();
        qvtest::MapFixture::TearDown();
    }
    static CDivision* AddDivision(CUnit& unit, float strength, float organisation, float maxOrganisation)
    {
        auto* d = new CLandDivision;
        d->base_type = 0;
        // Leaves room for a strength above 100, which the status bar test needs to show the cap.
        d->max_strength = 200.0f;
        d->strength = strength;
        d->organisation = organisation;
        // This is the full value against which the status bar measures organisation.
        d->default_organisation = maxOrganisation;
        unit.divisions.AddTail(d);
        return d;
    }
    CCountry* first = nullptr;
    CCountry* second = nullptr;
};

TEST_F(UnitOwnershipTest, ADeadControllerReportsTheOwnerAndIsDroppedAtTheNextOwnerChange)
{
    CCountry* third = Country(3);
    CLandUnit army(first);
    army.SetControllerId(3);
    EXPECT_EQ(army.GetController(), third);
    // The table slot is emptied before the country is deleted, so a lookup by id finds null and
    // not a dangling pointer.
    CountryTable[3] = nullptr;
    delete third;
    // The unit keeps its controller as an id and looks it up on each call. With no country behind
    // the id the owner is reported, but the id itself stays 3 until an owner change.
    EXPECT_EQ(army.GetController(), first);
    EXPECT_EQ(army.controllerId, 3u);
    // Setting the same owner again is enough to drop the dead id.
    army.SetOwner(first);
    EXPECT_EQ(army.controllerId, kNoCountryId);
    army.SetControllerId(7);
    EXPECT_EQ(army.controllerId, kNoCountryId) << "an id without a country is no controller";
}

TEST_F(UnitOwnershipTest, SetOwnerPassesTheOwnerToDivisionsAndLeaders)
{
    // Starts without an owner, so the values checked after SetOwner are the ones that call put
    // there.
    CNavalUnit fleet(nullptr);
    CDivision* ship = AddDivision(fleet, 100.0f, 10.0f, 10.0f);
    CLeader admiral;
    fleet.leader = &admiral;
    fleet.SetOwner(second);
    EXPECT_EQ(fleet.owner, second);
    EXPECT_EQ(fleet.ownerId, 2u);
    EXPECT_EQ(ship->owner, second);
    EXPECT_EQ(admiral.country, second);
    EXPECT_EQ(fleet.defaultLeader.country, second);
    EXPECT_EQ(fleet.defaultLeader.category, 1) << "a fleet's own leader is an admiral";
    EXPECT_EQ(fleet.flagCountryId, 2u);

    // A null owner keeps the leaders, the flag and the id; the divisions lose theirs.
    fleet.SetOwner(nullptr);
    EXPECT_EQ(fleet.owner, nullptr);
    // After a null owner the pointer and the id disagree. Code that asks whether a unit has an
    // owner must test owner, not ownerId.
    EXPECT_EQ(fleet.ownerId, 2u);
    EXPECT_EQ(admiral.country, second);
    EXPECT_EQ(ship->owner, nullptr);
    // The admiral is declared after the fleet and destroyed first, so the pointer is dropped by
    // hand.
    fleet.leader = nullptr;

    CAirUnit wing(nullptr);
    wing.SetOwner(first);
    EXPECT_EQ(wing.defaultLeader.category, 2);
}

TEST_F(UnitOwnershipTest, RetreatAndExileFlags)
{
    CLandUnit army(first);
    army.province = 1;
    army.SetOwner(first);
    army.exiled = 1;
    Landcombat battle(nullptr, CObjectId());
    PutInBattle(battle, &army);
    // The flag picture is worked out from the unit's present state at the time of the call, so it
    // is asked for again after the battle is left. StartRetreat below refreshes it by itself.
    army.UpdateFlagSprite();
    EXPECT_EQ(army.flagPicture, CUnit::kFlagOfController) << "combat hides the exile flag";
    TakeOutOfBattle(battle, &army);
    army.UpdateFlagSprite();
    EXPECT_EQ(army.flagPicture, CUnit::kFlagExiled);

    army.mission.type = MISSION_ATTACK;
    army.mission.target = 2;
    army.StartRetreat(2);
    EXPECT_TRUE(army.retreating);
    EXPECT_EQ(army.flagPicture, CUnit::kFlagRetreat) << "retreat wins over exile";
    EXPECT_EQ(army.mission.type, MISSION_NONE);
    // The target becomes 1, the province the army stands in, and not the 2 passed to StartRetreat.
    EXPECT_EQ(army.mission.target, 1);
    EXPECT_FLOAT_EQ(army.mission.percentage, 0.02f);
    // The first start cleared the mission, so setting it again shows whether a second call gets as
    // far as clearing it.
    army.mission.type = MISSION_ATTACK;
    army.StartRetreat(2);
    EXPECT_EQ(army.mission.type, MISSION_ATTACK) << "a second start changes nothing";

    // A fleet keeps a mission other than an attack.
    CNavalUnit fleet(first);
    fleet.mission.type = MISSION_CONVOY_RAIDING;
    fleet.StartRetreat(0);
    EXPECT_EQ(fleet.mission.type, MISSION_CONVOY_RAIDING);
}

TEST_F(UnitOwnershipTest, SupplyRules)
{
    CCountry* placeholder = Country(kHighestCountryId);
    CLandUnit lost(placeholder);
    lost.SetOwner(placeholder);
    // This is the sea zone where the last case finds an ordinary army out of supply, so only the
    // owner makes the difference.
    lost.province = 3;
    EXPECT_TRUE(lost.IsInSupply()) << "country 343 is always in supply";

    CNavalUnit fleet(first);
    fleet.province = 3;
    // The passenger belongs to another country than the fleet, and being aboard still supplies it.
    CLandUnit aboard(second);
    aboard.province = 1;
    P(1).units.AddTail(&aboard);
    fleet.EmbarkLandUnit(&aboard);
    EXPECT_TRUE(aboard.IsInSupply()) << "aboard a ship";
    fleet.RemoveLandUnit(&aboard);

    CAirUnit onCarrier(first);
    // Only the wing's own carrier pointer is set and the fleet does not list it, so the pointer
    // has to be cleared by hand before the wing goes.
    onCarrier.carrier = &fleet;
    EXPECT_TRUE(onCarrier.IsInSupply());
    // Carried by anything but a ship, a wing answers by its base as any other does.
    CLandUnit bearer(first);
    onCarrier.carrier = &bearer;
    // The base is the sea zone, which gives no supply, so a true answer could only come from the
    // carrier.
    onCarrier.base = 3;
    EXPECT_FALSE(onCarrier.IsInSupply()) << "carried, but not by a ship";
    onCarrier.carrier = nullptr;

    CLandUnit stranded(first);
    stranded.province = 3;
    EXPECT_FALSE(stranded.IsInSupply()) << "at sea, without combats";
}

TEST_F(UnitOwnershipTest, StatusBarCapsStrengthAndStepsOrganisation)
{
    CLandUnit army(first);
    army.UpdateStatusBars();
    EXPECT_EQ(army.statusBarValue, 0);
    EXPECT_EQ(army.statusBarStep, 4) << "no divisions: red";
    // A lower step is a better state: ratios of 0.9, 0.7, 0.5, 0.3 and 0.2 give steps 0 to 4. A
    // maximum of 0 takes the worst step instead of being divided by.
    struct Case {
        float organisation, maximum;
        int32_t step;
    } cases[] = {{9.0f, 10.0f, 0}, {7.0f, 10.0f, 1}, {5.0f, 10.0f, 2}, {3.0f, 10.0f, 3}, {2.0f, 10.0f, 4},
                 {5.0f, 0.0f, 4}};
    for (const Case& c : cases) {
        CLandUnit one(first);
        AddDivision(one, 120.0f, c.organisation, c.maximum);
        one.UpdateStatusBars();
        EXPECT_EQ(one.statusBarValue, 100) << "120 strength shows 100";
        EXPECT_EQ(one.statusBarStep, c.step) << c.organisation << " of " << c.maximum;
    }
    AddDivision(army, 50.0f, 10.0f, 10.0f);
    AddDivision(army, 25.0f, 0.0f, 10.0f);
    // UpdateStatusBars is not called here, so SetMorale must refresh the bar itself. The mean
    // strength (50 + 25) / 2 = 37.5 is cut to 37, and the organisation ratios 1 and 0 average 0.5,
    // which is step 2.
    army.SetMorale(0.5f);
    EXPECT_EQ(army.statusBarValue, 37);
    EXPECT_EQ(army.statusBarStep, 2) << "a mean ratio of 0.5";
}

TEST_F(UnitOwnershipTest, LossReportsNeedTheEquipmentRules)
{
    // Reports are meant for a watched owner. The kind is changed to the computer further down to
    // check the silent path.
    CountryControllerKind[1] = kControllerLocalHuman;
    CLandUnit army(first);
    army.province = 1;
    int32_t lost[kEquipmentKinds] = {};
    lost[2] = 3;
    lost[5] = -1;
    army.lossReportKind = 6;
    army.AddEquipmentLosses(lost);
    EXPECT_EQ(army.equipmentLosses[2], 3);
    EXPECT_EQ(army.equipmentLosses[5], 0) << "only positive counts";
    EXPECT_EQ(army.GetLossReportMessage(0), 0) << "mod[7] = 1: no reports";
    EXPECT_STREQ(army.GetEquipmentListText(), "");
    army.ReportEquipmentLosses(0);
    EXPECT_EQ(army.equipmentLosses[2], 3) << "nothing is spent while the rules are off";

    // A value of 1 in this slot switches the equipment rules on. The losses stored while they were
    // off are still there and can now be reported.
    GameConstants.mod.on2[7] = 1;
    // For this report kind the argument picks the message: 0 gives 137 and 61 gives 138.
    EXPECT_EQ(army.GetLossReportMessage(0), 137);
    EXPECT_EQ(army.GetLossReportMessage(61), 138);
    army.lossReportKind = 4;
    EXPECT_EQ(army.GetLossReportMessage(0), 0);
    army.lossReportKind = 3;
    EXPECT_EQ(army.GetLossReportMessage(0), 133) << "anti-aircraft fire on a watched owner";
    army.lossReportKind = 6;
    qvtest::PostedMessages().clear();
    army.ReportEquipmentLosses(61);
    // Stops the test if nothing was posted, because the next lines read element 0.
    ASSERT_EQ(qvtest::PostedMessages().size(), 1u);
    EXPECT_EQ(qvtest::PostedMessages()[0].number, 138);
    EXPECT_EQ(qvtest::PostedMessages()[0].country, 1u);
    EXPECT_EQ(army.equipmentLosses[2], 0);
    // The report has spent the counts, so they are filled again and the kind is set anew before
    // the unwatched case.
    army.AddEquipmentLosses(lost);
    army.lossReportKind = 6;
    CountryControllerKind[1] = kControllerComputer;
    EXPECT_EQ(army.GetLossReportMessage(0), 0) << "the owner is not watched";
    // Losses of an unwatched owner are not saved up for later: the queue keeps its one message,
    // while the counts and the kind are cleared.
    army.ReportEquipmentLosses(0);
    EXPECT_EQ(qvtest::PostedMessages().size(), 1u) << "dropped silently";
    qvtest::PostedMessages().clear();
    EXPECT_EQ(army.equipmentLosses[2], 0);
    EXPECT_EQ(army.lossReportKind, 0);
    EXPECT_FALSE(army.lossReportPending);
}

void SetOwnershipText(const char* tag, const char* text)
{
    // The text is copied into a buffer of its own, with one byte more for the terminator. The
    // buffer is handed to TextDB.Set and not freed here.
    char* copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    TextDB.Set(tag, copy);
}

TEST_F(UnitOwnershipTest, EquipmentListsSumTheDivisionsOfAUnitAndOfAStack)
{
    SetOwnershipText("EQUIPMENT_LIST_HEADER_STYLE_1", "H|");
    // The row takes a name, the amount present and the full amount, in that order. The digit
    // ending the tag has to match the style chosen below.
    SetOwnershipText("EQUIPMENT_LIST_TEXT_STYLE_1", "%s %d/%d|");
    SetEquipmentListStyle(1);
    CLandUnit army(first), other(first);
    CDivision* a = AddDivision(army, 50.0f, 0.0f, 10.0f);
    // Replaces the helper's 200, so that a stands at half strength and b at full strength.
    a->max_strength = 100.0f;
    a->equipment[3] = 10;
    CDivision* b = AddDivision(other, 100.0f, 0.0f, 10.0f);
    b->max_strength = 100.0f;
    b->equipment[3] = 4;
    EXPECT_STREQ(army.GetEquipmentListText(), "") << "the equipment rules are off";
    GameConstants.mod.on2[7] = 1;
    const std::string name = GetEquipmentName(3);
    const int32_t present = a->GetEquipment(3);  // the division's own rounding
    EXPECT_EQ(std::string(army.GetEquipmentListText()), "H|" + name + " " + std::to_string(present) + "/10|");
    CUnitList stack;
    stack.AddTail(&army);
    stack.AddTail(&other);
    // A stack gives one row for each kind of equipment and not one for each division: the full
    // amounts add up to 10 + 4 = 14. Kinds with no equipment get no row.
    EXPECT_EQ(std::string(stack.GetEquipmentListText()), "H|" + name + " " + std::to_string(present + b->GetEquipment(3)) + "/14|");
    SetEquipmentListStyle(3);
    EXPECT_STREQ(stack.GetEquipmentListText(), "") << "no such style";
    stack.RemoveAll();
    // The style is global, so it is put back for the tests that follow.
    SetEquipmentListStyle(0);
    TextDB.Clear();
}

}  // namespace
