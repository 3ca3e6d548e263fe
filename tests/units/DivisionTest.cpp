// Divisions: committing losses, brigade slots of the three kinds, the hit test.
#include <gtest/gtest.h>

#include <memory>

#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "engine/NetworkEvent.h"
#include "units/Unit.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "net/DirectPlaySession.h"
#include "platform/Random.h"
#include "units/Division.h"
#include "units/DivisionModel.h"

namespace {

// Stands in for the network: SendToAll sends nothing and reports success. The test sets isOpen and
// isHost itself, so the code under test sees an open session that it does not host.
struct CClientSession : CDirectPlaySession {
    bool SendToAll(uint16_t, const uint8_t*) override { return true; }
};

// The registries, GameConstants, DirectPlaySession and the unit tables are globals, so what one
// test changes could reach the next. SetUp and TearDown reset them around each test.
class DivisionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetObjectRegistries(CObjectId(), 0);
        GameConstants = CGameConstants();
        GameConstants.combat.value[105] = 10.0f;
    }
    void TearDown() override
    {
        // The session a test installs is a local of its body and is already destroyed here; a
        // later test must not find the old pointer.
        DirectPlaySession = nullptr;
        GameConstants = CGameConstants();
        ClearUnitDatabase();
    }
};

// ApplyLosses moves the pending losses into organisation and strength. The loop runs with no
// session, which counts as hosting; the last part runs as a client, where nothing moves.
TEST_F(DivisionTest, LossesCommitOnTheHostAboveTheOrganisationFloor)
{
    struct Case {
        float organisation, pendingOrg, pendingStrength, expectOrg, expectStrength;
    };
    const Case cases[] = {
        {30.0f, 25.0f, 0.0f, 10.0f, 100.0f},  // floor 10: 20 of the 25 commit
        {8.0f, 25.0f, 0.0f, 8.0f, 100.0f},    // below the floor: nothing commits
        {30.0f, 0.0f, 0.0f, 30.0f, 100.0f},   // nothing pending: nothing sent
        {30.0f, 5.0f, 40.0f, 25.0f, 60.0f},
    };
    for (const Case& c : cases) {
        CLandDivision d;
        d.AssignNewId();
        d.organisation = c.organisation;
        d.pending_organisation_loss = c.pendingOrg;
        d.pending_strength_loss = c.pendingStrength;
        d.ApplyLosses(true, nullptr, 1);
        EXPECT_FLOAT_EQ(c.expectOrg, d.organisation) << c.organisation;
        EXPECT_FLOAT_EQ(c.expectStrength, d.strength);
        // The pending values are cleared even when the floor held part of them back: in the first
        // case 5 of the 25 are dropped, not kept for the next call.
        EXPECT_EQ(0.0f, d.pending_organisation_loss);
        EXPECT_EQ(0.0f, d.pending_strength_loss);
    }
    // A client keeps the pending values for the host's event.
    CClientSession session;
    session.isOpen = 1;
    session.isHost = 0;
    DirectPlaySession = &session;
    CLandDivision d;
    d.AssignNewId();
    d.organisation = 30.0f;
    d.pending_organisation_loss = 25.0f;
    d.ApplyLosses(true, nullptr, 1);
    EXPECT_EQ(30.0f, d.organisation);
    EXPECT_EQ(25.0f, d.pending_organisation_loss);
}

// SplitEquipmentLosses takes the strength lost and shares the equipment lost with it among the
// countries in damage_list. The loss is the rounded holding before less the rounded holding after,
// not a rounding of the difference.
TEST_F(DivisionTest, EquipmentLossesSplitByWhoCausedThem)
{
    CLandDivision d;
    d.strength = 40.0f;
    // The count is for full strength: at 40 of 100 the division holds 4 of these 10. Losing 40
    // takes all 4; losing 10 leaves 3, so 1 goes.
    d.equipment[0] = 10;
    d.damage_list.push_back({1, 40.0f});
    auto all = d.SplitEquipmentLosses(40.0f);
    ASSERT_EQ(1u, all.size());
    EXPECT_EQ(4, all[0].lost[0]);
    auto some = d.SplitEquipmentLosses(10.0f);
    ASSERT_EQ(1u, some.size());
    EXPECT_EQ(1, some[0].lost[0]);  // ceil1(4) - ceil1(3)

    CLandDivision e;
    e.strength = 100.0f;
    e.equipment[0] = 50;  // ceil1(50) - ceil1(45) = 5 lost
    e.damage_list.push_back({1, 6.0f});
    e.damage_list.push_back({2, 4.0f});
    auto split = e.SplitEquipmentLosses(10.0f);
    ASSERT_EQ(2u, split.size());
    EXPECT_EQ(1u, split[0].country_id);
    EXPECT_EQ(4, split[0].lost[0]);  // 5 - ceil1(0.04 x 5)
    EXPECT_EQ(2u, split[1].country_id);
    EXPECT_EQ(1, split[1].lost[0]);
}

TEST_F(DivisionTest, LossesPayloadLayout)
{
    CLandDivision d;
    d.AssignNewId();
    CKVEvent176 event(_CKVEVT_LOSSES_, CObjectId(kKindCountry, 2));
    // Zeroed first, as only kinds 0 and 36 get a count. Kind 36 checks the spacing: at four bytes
    // a kind it lies 144 bytes past kind 0.
    int32_t lost[kEquipmentKinds] = {};
    lost[0] = 7;
    lost[36] = 9;
    d.FillLossesPayload(event, nullptr, 5, 0, 2, lost);
    EXPECT_EQ(176u, event.GetDataSize());
    EXPECT_EQ(d.GetId(), event.GetId(kLossesSourceOffset));  // mode 3 and up: the division itself
    EXPECT_EQ(2u, event.GetU32(kLossesCountryOffset));
    EXPECT_EQ(7, event.GetI32(kLossesEquipmentOffset));
    EXPECT_EQ(9, event.GetI32(kLossesEquipmentOffset + 4 * 36));
    EXPECT_EQ(5, event.GetI32(kLossesSideOffset));
    // Refills the same event, so the source id left by the first call must be overwritten with a
    // null one. The side field now reads 2 and not the mode, where the first call left its mode 5.
    d.FillLossesPayload(event, nullptr, 1, 2, 2, lost);
    EXPECT_TRUE(event.GetId(kLossesSourceOffset).IsNull());  // no combat
    EXPECT_EQ(2, event.GetI32(kLossesSideOffset));
}

TEST_F(DivisionTest, LossesEventRefusesBadValues)
{
    CLandDivision d;
    d.AssignNewId();
    d.organisation = 20.0f;
    CKVEvent24J bad(_CKVEVT_DIVISION_LOSSES_, d.GetId());
    bad.SetF32(14, -1.0f);
    bad.SetF32(18, 1.0f);
    bad.SetU8(22, 1);
    EXPECT_EQ(3, d.HandleEvent(&bad));
    EXPECT_EQ(100.0f, d.strength);
    CKVEvent22D cap(_CKVEVT_DIVISION_STRENGTH_CAP_, d.GetId());
    cap.SetF32(14, -3.0f);  // a non-finite value already reads as 0
    cap.SetF32(18, 50.0f);
    d.HandleEvent(&cap);
    EXPECT_EQ(100.0f, d.max_strength);
    CKVEvent14 lock(_CKVEVT_LOCK_DIVISION_, d.GetId());
    // The event carries no wanted state; it flips the lock. Handling the same event twice
    // therefore leaves the division unlocked.
    d.HandleEvent(&lock);
    EXPECT_TRUE(d.IsLocked());
    d.HandleEvent(&lock);
    EXPECT_FALSE(d.IsLocked());
}

/** Type 1 (land, limit 2), 2 (air), 3 (naval); brigades 1 artillery, 2 escort, 3 cag. */
void SetUpBrigadeTables()
{
    ClearUnitDatabase();
    DivisionTypeCount = 4;
    BrigadeTypeCount = 4;
    DivisionBaseTypes[1] = 0;
    DivisionBaseTypes[2] = 13;
    DivisionBaseTypes[3] = 26;
    for (int t = 1; t <= 3; ++t)
        MaxAllowedBrigades[t] = 2;
    BrigadeRoles[2] = 2;
    BrigadeRoles[3] = 1;
    for (int b = 1; b <= 3; ++b)
        for (int m = 0; m < 2; ++m) {
            auto* model = new LandDivision;
            model->type = b;
            model->model_number = m;
            model->speed_cap_art = b == 1 ? 4.0f : 0.0f;
            model->range = 500.0f;
            BrigadeModels[b].AddTail(model);
        }
}

// Runs the same attach and detach steps on a land, an air and a naval division, so the three share
// one set of slot rules, then checks what an attached brigade changes in its division.
TEST_F(DivisionTest, BrigadeSlotsOfTheThreeKinds)
{
    SetUpBrigadeTables();
    auto make = [](int kind) -> std::unique_ptr<CDivision> {
        std::unique_ptr<CDivision> d;
        if (kind == 0)
            d = std::make_unique<CLandDivision>();
        else if (kind == 1)
            d = std::make_unique<CAirDivision>();
        else
            d = std::make_unique<CNavalDivision>();
        d->type = kind + 1;
        return d;
    };
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        auto d = make(kind);
        // Slot -1 means the next free slot. Two brigades fit; a third is refused, and so is slot
        // 2, as the limit of 2 leaves slots 0 and 1.
        EXPECT_TRUE(d->AttachBrigade(1, 0, -1));
        EXPECT_TRUE(d->AttachBrigade(1, 1, -1));
        EXPECT_FALSE(d->AttachBrigade(1, 0, -1));  // at the limit
        EXPECT_FALSE(d->AttachBrigade(1, 0, 2));
        // (1, 1) with slot -1 takes the second slot and moves nothing.
        EXPECT_TRUE(d->DetachBrigade(1, 1, -1));
        EXPECT_EQ(1, d->brigade_count);
        EXPECT_EQ(0, d->brigade_models[0]);
        // No exact match: the last filled slot goes.
        EXPECT_TRUE(d->AttachBrigade(2, 0, -1));
        // The slots hold (1, 0) and (2, 0), and (1, 5) matches neither. The second one is emptied,
        // though its type is not the one asked for.
        EXPECT_TRUE(d->DetachBrigade(1, 5, -1));
        EXPECT_EQ(1, d->brigade_count);
        EXPECT_EQ(1, d->brigade_types[0]);
        // Type 0 over a slot empties it without moving the others.
        EXPECT_TRUE(d->AttachBrigade(3, 0, -1));
        // The slots go from 1, 3 to 0, 3. brigade_count counts filled slots, so it is 1 while the
        // brigade sits in slot 1; a loop that stops at the count would miss it.
        EXPECT_TRUE(d->AttachBrigade(0, 0, 0));
        EXPECT_EQ(1, d->brigade_count);
        EXPECT_EQ(0, d->brigade_types[0]);
        EXPECT_EQ(3, d->brigade_types[1]);
        // A detach shifts the later slots down.
        d->AttachBrigade(1, 0, 0);
        EXPECT_TRUE(d->DetachBrigade(1, 0, 0));
        EXPECT_EQ(3, d->brigade_types[0]);
        EXPECT_EQ(0, d->brigade_types[1]);
        EXPECT_FALSE(d->DetachBrigade(0, 0, -1));
        EXPECT_FALSE(d->DetachBrigade(1, 0, 3));
    }
    CAirDivision air;
    air.type = 2;
    EXPECT_EQ(0.0f, air.escort);
    air.AttachBrigade(2, 0, -1);
    EXPECT_EQ(1.0f, air.escort);
    EXPECT_EQ(500.0f, air.air_limit);
    CNavalDivision ship;
    ship.type = 3;
    ship.AttachBrigade(3, 0, -1);
    EXPECT_TRUE(ship.HasCarrierAirGroup());

    CLandDivision inf;
    inf.type = 1;
    inf.max_speed = 6.0f;
    // The result is the lower of the division's own speed and the brigade's cap: 6 and 4 give 4.
    // With the brigade gone, 0.5 is raised to 1, but 0 stays 0, so the floor does not set a
    // motionless division moving.
    EXPECT_EQ(6.0f, inf.GetMaxSpeed());
    inf.AttachBrigade(1, 0, -1);
    EXPECT_EQ(4.0f, inf.GetMaxSpeed());
    inf.max_speed = 0.5f;
    inf.DetachBrigade(1, 0, -1);
    EXPECT_EQ(1.0f, inf.GetMaxSpeed());
    inf.max_speed = 0.0f;
    EXPECT_EQ(0.0f, inf.GetMaxSpeed());

    // A saved stand-alone brigade re-attaches into its one slot; a type outside the table refuses.
    CLandDivision lone;
    EXPECT_TRUE(lone.AttachBrigade(1, 0, 0));
    EXPECT_FALSE(lone.AttachBrigade(1, 0, 1));
    CLandDivision unknown;
    unknown.type = 200;
    EXPECT_FALSE(unknown.AttachBrigade(1, 0, -1));
}

TEST_F(DivisionTest, RollHitCapsTheChanceAndQueriesByBaseType)
{
    GameConstants.combat.value[72] = 500.0f;  // would be 500 %: cut to 99
    CLandDivision d;
    d.base_type = 0;
    plat::SeedRandom(7);
    int hits = 0;
    for (int i = 0; i < 1000; ++i) {
        d.hit_counter = 0;
        hits += d.RollHit(1.0f) ? 1 : 0;
    }
    // About 10 of the 1000 rolls should hit. Without the cut to 99 none could, so this lower bound
    // is what checks the cap, while 40 leaves room for chance.
    EXPECT_GT(hits, 0);
    EXPECT_LT(hits, 40);  // r mod 100 of 99 alone hits

    d.AddExperience(-5.0f);
    EXPECT_EQ(0.0f, d.experience);
    d.experience = 95.0f;
    d.AddExperience(10.0f);
    EXPECT_EQ(100.0f, d.experience);
    const struct {
        int32_t base, size, role, armour;
    } rows[] = {{21, 7, 0, 0}, {22, 4, 2, 0}, {26, 8, 0, 0}, {28, 2, 1, 0}, {4, 1, 0, 1}, {9, 1, 0, 2}};
    for (const auto& r : rows) {
        // Only base_type changes, on a land division throughout: the three queries go by it and
        // not by the C++ class.
        d.base_type = r.base;
        EXPECT_EQ(r.size, d.GetShipSizeClass()) << r.base;
        EXPECT_EQ(r.role, d.GetNavalRole()) << r.base;
        EXPECT_EQ(r.armour, d.GetArmourClass()) << r.base;
    }
}

}  // namespace

namespace {

// Turns the event into its network form and back, as a receiver would meet it, and tells whether
// CreateEventFromNetwork built it for this sender. Null means refused.
bool Accepted(const CKVEvent& event, const CNetworkSender& sender)
{
    CNetworkEvent form(event);
    std::vector<uint8_t> m(form.GetMessage(), form.GetMessage() + form.GetMessageSize());
    CNetworkEvent received(m.data(), static_cast<uint32_t>(m.size()));
    CKVEvent* built = CreateEventFromNetwork(received, sender);
    delete built;
    return built != nullptr;
}

TEST_F(DivisionTest, IntakeOfDivisionEvents)
{
    CCountry* own = new CCountry(1);
    CountryTable[1] = own;
    CLandDivision d;
    d.AssignNewId();
    d.owner = own;
    CKVEvent14 lock(_CKVEVT_LOCK_DIVISION_, d.GetId());
    CKVEvent14 nuke(_CKVEVT_LOAD_NUKE_, d.GetId());
    CKVEvent24J losses(_CKVEVT_DIVISION_LOSSES_, d.GetId());
    // A sender is a host flag and a country id, -1 for none. The lock and the losses are taken
    // from the host and refused from the owner's client; the nuke order is taken from the owner,
    // country 1, but not from country 2 or a client without a country.
    const struct {
        const CKVEvent* event;
        CNetworkSender sender;
        bool accepted;
    } cases[] = {
        {&lock, {true, -1}, true},      {&lock, {false, 1}, false},   {&losses, {false, 1}, false},
        {&losses, {true, -1}, true},    {&nuke, {false, 1}, true},    {&nuke, {false, 2}, false},
        {&nuke, {false, -1}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.accepted, Accepted(*c.event, c.sender))
            << c.event->GetType() << " from " << c.sender.countryId;
    // A division ordered through its unit: the unit's owner decides.
    CCountry* other = new CCountry(2);
    CountryTable[2] = other;
    CLandUnit unit(other);
    unit.AssignNewId();
    // From here country 2 may give the order and country 1 may not, although d.owner is still
    // country 1.
    d.unit = &unit;
    EXPECT_TRUE(Accepted(nuke, {false, 2}));
    EXPECT_FALSE(Accepted(nuke, {false, 1}));
    // unit is declared after d and so is destroyed before it; the link is cut while both still
    // exist.
    d.unit = nullptr;
    CountryTable[1] = CountryTable[2] = nullptr;
    delete own;
    delete other;
}

}  // namespace

namespace {

TEST_F(DivisionTest, LandFireShotsAndLosses)
{
    GameConstants.combat.value[124] = 1.0f;
    GameConstants.combat.value[120] = 1.0f;
    GameConstants.combat.integer[90] = 5;
    GameConstants.combat.integer[93] = 5;
    GameConstants.combat.value[92] = 1.0f;
    GameConstants.combat.value[89] = 1.0f;
    plat::SeedRandom(11);
    CLandDivision shooter;
    shooter.AssignNewId();
    // The whole part fires for sure and the rest is a chance: 2.3 gives two shots, and a third in
    // 30 % of the calls, so about 300 threes in 1000.
    shooter.soft_attack = 2.3f;
    shooter.hard_attack = 0.0f;
    int threes = 0;
    for (int i = 0; i < 1000; ++i) {
        // A fresh target for each call, so hit_by holds the shots of this call alone. Softness 100
        // makes them use the soft attack.
        CLandDivision t;
        t.softness = 100.0f;
        t.strength = t.max_strength = 1000.0f;
        shooter.Fire(1.0f, 1.0f, &t, true, nullptr);
        ASSERT_TRUE(t.hit_by.size() == 2 || t.hit_by.size() == 3);
        threes += t.hit_by.size() == 3 ? 1 : 0;
    }
    // The standard deviation is about 14.5, so 60 is roughly four of them: another order of random
    // draws should hardly ever fail here.
    EXPECT_NEAR(300, threes, 60);
    // Softness 0 fires the hard attack: none here.
    CLandDivision hard;
    hard.softness = 0.0f;
    shooter.Fire(1.0f, 1.0f, &hard, true, nullptr);
    EXPECT_TRUE(hard.hit_by.empty());

    // An HQ takes no strength loss while combat[261] is 1.
    GameConstants.combat.value[261] = 1.0f;
    GameConstants.combat.on[261] = 0;
    CLandDivision hq;
    hq.softness = 100.0f;
    // Base type 10 is the HQ. Its organisation still suffers below, which shows that the shots did
    // hit.
    hq.base_type = 10;
    hq.organisation = 50.0f;
    shooter.Fire(1.0f, 1.0f, &hq, true, nullptr);
    EXPECT_EQ(0.0f, hq.pending_strength_loss);
    EXPECT_GT(hq.pending_organisation_loss, 0.0f);

    // 0.05 left: exactly that, and all the organisation.
    CLandDivision weak;
    weak.softness = 100.0f;
    weak.strength = 0.05f;
    weak.organisation = 20.0f;
    shooter.Fire(1.0f, 1.0f, &weak, true, nullptr);
    EXPECT_FLOAT_EQ(0.05f, weak.pending_strength_loss);
    EXPECT_FLOAT_EQ(20.0f, weak.pending_organisation_loss);
}

}  // namespace
