/*
 * Checks how a country reacts to events that change its modifiers, limits, permissions and unit
 * switches, and which sender the event catalogue accepts for them. Most checks run through one
 * table: each case prepares a fresh country, sends it one or more events built from a type and a
 * small function that fills the payload, and then inspects the fields. The events go straight into
 * HandleEvent, without routing, so the sender rules play no part there and are tested apart at the
 * end. The return value is checked too, 3 for most events and 0 for the two god mode ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/GlobalData.h"
#include "engine/EventCatalogue.h"
#include "engine/KVEvent.h"
#include "units/Unit.h"

namespace {

// Two countries are needed so that a unit can belong to one while the event goes to the other.
constexpr uint32_t kOwnId = 9;
constexpr uint32_t kOtherId = 10;

/** One event with an i32 or f32 at +14, +18 and +22. */
struct Payload {
    uint16_t type;
    // Stored with its values captured by copy, so a payload can sit in a table and be written into
    // an event later.
    std::function<void(CKVEvent&)> fill;
};

class ModifierEventsTest : public ::testing::Test {
protected:
    // Also called by the table test between its cases, so it must leave everything as new and rely
    // on TearDown having run before.
    void SetUp() override
    {
        country = new CCountry(kOwnId);
        CountryTable[kOwnId] = country;
        other = new CCountry(kOtherId);
        CountryTable[kOtherId] = other;
    }
    // The table entries are cleared before the countries are deleted, so that no lookup by id can
    // find a deleted one.
    void TearDown() override
    {
        CountryTable[kOwnId] = nullptr;
        CountryTable[kOtherId] = nullptr;
        delete country;
        delete other;
    }
    // Builds the event in a zeroed block of its own and hands it to the first country. Fields that
    // the payload leaves out are read as 0. The block is declared before the event and so outlives
    // it.
    int32_t Send(const Payload& p)
    {
        std::vector<uint8_t> block(32, 0);
        CKVEvent event(block.data(), uint16_t(block.size()));
        event.SetType(p.type);
        p.fill(event);
        return country->HandleEvent(&event);
    }
    // A number at 14, then the float at 18. The number is a mode for some types and an index for
    // others, such as the mission kind of 412 or the division type of 413.
    static Payload ModeValue(uint16_t type, int32_t mode, float v)
    {
        return {type, [mode, v](CKVEvent& e) {
                    e.SetI32(14, mode);
                    e.SetF32(18, v);
                }};
    }
    static Payload IntAt14(uint16_t type, int32_t n)
    {
        return {type, [n](CKVEvent& e) { e.SetI32(14, n); }};
    }
    // The other way round from ModeValue: the float comes first and the selector after it. Using
    // the wrong helper would make the handler read the bits of a float as an integer.
    static Payload ValueWhich(uint16_t type, float v, int32_t w)
    {
        return {type, [v, w](CKVEvent& e) {
                    e.SetF32(14, v);
                    e.SetI32(18, w);
                }};
    }
    CCountry* country = nullptr;
    CCountry* other = nullptr;
};

TEST_F(ModifierEventsTest, EventsChangeTheirFieldsAsTheTableSays)
{
    struct Case {
        const char* what;
        // May be null, in which case the country is used as it was constructed, apart from the
        // mission permissions that the loop sets.
        std::function<void(CCountry&)> before;
        std::vector<Payload> events;
        std::function<bool(const CCountry&)> check;
    };
    // Percent values are divided by 100 before use: attrition 1 + 50 / 100 = 1.5, and the wartime
    // IC factor 1 - 500 / 100 = -4, which is raised to the floor of 0.01. The HQ combat-event
    // chance is not scaled, 1 + 5 = 6. Mode 0 adds and mode 1 sets for most of these types, but
    // for amphibious 407 it is the reverse: mode 1 adds whole units, so 1 + 2.7 gives 3, and
    // another mode sets.
    const std::vector<Case> cases = {
        {"TC factor set to 0 stays at 0.01", nullptr, {ModeValue(403, 1, 0.0f)},
         [](const CCountry& c) { return c.tc_mod == 0.01f; }},
        {"attrition adds a hundredth", nullptr, {ModeValue(405, 0, 50.0f)},
         [](const CCountry& c) { return std::fabs(c.attrition_mod - 1.5f) < 1e-6f; }},
        {"HQ combat-event chance adds unscaled", nullptr, {ModeValue(362, 0, 5.0f)},
         [](const CCountry& c) { return c.sce_frequency == 6.0f; }},
        {"HQ supply efficiency may fall below 0.01", nullptr, {ModeValue(361, 1, -50.0f)},
         [](const CCountry& c) { return std::fabs(c.hq_supply_eff + 0.5f) < 1e-6f; }},
        {"amphibious mode 1 adds whole units", [](CCountry& c) { c.max_amphib_mod = 1; },
         {ModeValue(407, 1, 2.7f)}, [](const CCountry& c) { return c.max_amphib_mod == 3; }},
        {"amphibious other mode sets, never below 0", [](CCountry& c) { c.max_amphib_mod = 4; },
         {ModeValue(407, 0, -3.0f)}, [](const CCountry& c) { return c.max_amphib_mod == 0; }},
        {"amphibious add saturates", [](CCountry& c) { c.max_amphib_mod = 2147483000; },
         {ModeValue(407, 1, 1e20f)}, [](const CCountry& c) { return c.max_amphib_mod == INT32_MAX; }},
        {"wartime IC factor floor", nullptr, {ModeValue(422, 0, -500.0f)},
         [](const CCountry& c) { return c.wartime_ic_mod == 0.01f; }},
        {"enable task -4 clears mission kind 4", nullptr, {IntAt14(121, -4)},
         [](const CCountry& c) { return c.mission_allowed[4] == 0 && c.mission_allowed[3] == 1; }},
        {"enable task 0 sets mission kind 0; -0 cannot clear it",
         [](CCountry& c) { c.mission_allowed[0] = 0; }, {IntAt14(121, 0), IntAt14(121, -0)},
         [](const CCountry& c) { return c.mission_allowed[0] == 1; }},
        {"enable task outside -33..33 changes nothing", nullptr,
         {IntAt14(121, 40), IntAt14(121, -40), IntAt14(121, INT32_MIN)}, [](const CCountry& c) {
             // All kinds were set to 1 before the events, so a write to a wrong index would show
             // up as a kind that is no longer 1. INT32_MIN is among the inputs because its sign
             // cannot be changed within 32 bits.
             for (int k = 0; k < kMissionKindCount; ++k)
                 if (c.mission_allowed[k] != 1)
                     return false;
             return true;
         }},
        {"task efficiency stops at 10", [](CCountry& c) { c.mission_efficiency[2] = 9.0f; },
         {ModeValue(412, 2, 3.0f)}, [](const CCountry& c) { return c.mission_efficiency[2] == 10.0f; }},
        {"task efficiency stops at 0.05", [](CCountry& c) { c.mission_efficiency[2] = 1.0f; },
         {ModeValue(412, 2, -0.99f)}, [](const CCountry& c) { return c.mission_efficiency[2] == 0.05f; }},
        {"task efficiency out of range ignored", [](CCountry& c) { c.mission_efficiency[33] = 1.0f; },
         {ModeValue(412, 34, 3.0f), ModeValue(412, -1, 3.0f)},
         [](const CCountry& c) { return c.mission_efficiency[33] == 1.0f; }},
        {"industrial modifier total raises five factors", nullptr, {ValueWhich(380, 10.0f, 7)},
         [](const CCountry& c) {
             // 10 percent on top of a factor of 1. Selector 7 raises five factors at once and
             // leaves supply and money at 1. The comparison is exact, so the handler has to arrive
             // at the very same float.
             const float w = 1.1f;
             return c.industrial_modifier == w && c.oil_modifier == w && c.metal_modifier == w &&
                    c.energy_modifier == w && c.rare_materials_modifier == w && c.supply_modifier == 1.0f &&
                    c.money_modifier == 1.0f;
         }},
        {"industrial multiplier sets", nullptr, {ValueWhich(379, 2.5f, 5), ValueWhich(379, 3.0f, 6)},
         [](const CCountry& c) { return c.energy_to_oil == 2.5f && c.oil_to_rare_materials == 3.0f; }},
        {"surprise by selector, other selector nothing", nullptr,
         {ValueWhich(371, 10.0f, 1), ValueWhich(371, 10.0f, 3)},
         [](const CCountry& c) { return std::fabs(c.naval_surprise - 0.1f) < 1e-6f && c.land_surprise == 0.0f; }},
        {"minisub bonus truncates toward zero", nullptr, {ValueWhich(370, -2.9f, 0)},
         [](const CCountry& c) { return c.minisub_bonus == -2; }},
        {"minisub bonus of NaN is 0", nullptr, {{370, [](CKVEvent& e) { e.SetU32(14, 0x7fc00000u); }}},
         [](const CCountry& c) { return c.minisub_bonus == 0; }},
        {"belligerence never below 0", [](CCountry& c) { c.belligerence = 1.0f; }, {ValueWhich(441, -5.0f, 0)},
         [](const CCountry& c) { return c.belligerence == 0.0f; }},
        {"stockpile modifier both groups in wartime", nullptr,
         {{501, [](CKVEvent& e) {
               // 20 becomes 0.2 after the division by 100. The 12 at offset 18 selects both
               // stockpile groups, and the 3 at offset 22 selects wartime.
               e.SetF32(14, 20.0f);
               e.SetI32(18, 12);
               e.SetI32(22, 3);
           }}},
         [](const CCountry& c) {
             // The peacetime pair must stay at 0, which shows that the event does not spill over
             // into the other period.
             return std::fabs(c.wartime_stockpile_industry - 0.2f) < 1e-6f &&
                    std::fabs(c.wartime_stockpile_oil_and_supplies - 0.2f) < 1e-6f &&
                    c.peacetime_stockpile_industry == 0.0f && c.peacetime_stockpile_oil_and_supplies == 0.0f;
         }},
        {"efficiency: ground defence is set", nullptr, {ValueWhich(386, 0.5f, 3), ValueWhich(386, 0.5f, 0)},
         [](const CCountry& c) { return c.ground_def_eff == 0.5f && c.land_fort_eff == 1.5f; }},
        {"combat event chance by type", nullptr, {ValueWhich(116, 20.0f, 0)},
         [](const CCountry& c) { return std::fabs(c.combat_event_chance[2] - 0.2f) < 1e-6f; }},
        {"positioning of a type; bad type ignored", nullptr,
         {ModeValue(413, 5, 2.0f), ModeValue(414, 140, 2.0f), ModeValue(413, -1, 2.0f)},
         [](const CCountry& c) { return c.max_positioning[5] == c.max_positioning[6] + 2.0f; }},
        {"allowed buildings 1..10 only", nullptr, {IntAt14(417, 3), IntAt14(417, 0), IntAt14(417, 11)},
         [](const CCountry& c) { return c.allowed_buildings[3] == 1 && c.allowed_buildings[0] == 0; }},
        {"manpower factor floor", nullptr, {ModeValue(423, 0, -500.0f)},
         [](const CCountry& c) { return c.relative_manpower == 0.01f; }},
        {"convoy pools gain whole ships", nullptr, {IntAt14(419, 3), IntAt14(420, 2)},
         [](const CCountry& c) { return c.transport_pool == 3.0f && c.escort_pool == 2.0f; }},
        {"levels and flags", nullptr,
         {IntAt14(381, 2), IntAt14(443, 6), ValueWhich(444, 0.5f, 0), IntAt14(367, 0), IntAt14(368, 0),
          IntAt14(369, 0), IntAt14(418, 0), IntAt14(427, 0), IntAt14(428, 0), IntAt14(445, 0)},
         [](const CCountry& c) {
             // The flag events carry the number 0 and switch their flags on all the same: the type
             // decides, not the payload. Levels are taken over as sent, while the nuke damage adds
             // 0.5 to its starting value of 1.
             return c.carrier_level == 2 && c.max_reactor_size == 6 && c.nuke_damage == 1.5f && c.allow_dig_in &&
                    c.nuclear_carrier && c.missile_carrier && c.allow_convoy_escorts && c.gas_attack &&
                    c.gas_protection && c.abomb_production;
         }},
        {"anti-air batteries raise the efficiency", nullptr, {ValueWhich(374, 10.0f, 0)},
         [](const CCountry& c) { return std::fabs(c.AA_efficiency - 1.1f) < 1e-6f; }},
        {"upgrade permissions per type", nullptr,
         {{433, [](CKVEvent& e) { e.SetI32(14, 4); e.SetU8(18, 0); }},
          {434, [](CKVEvent& e) { e.SetI32(14, 200); e.SetU8(18, 0); }}},
         [](const CCountry& c) { return c.can_upgrade_division_type[4] == 0; }},
        {"intelligence by selector", nullptr, {ValueWhich(372, 0.5f, 4), ValueWhich(373, 0.25f, 3)},
         [](const CCountry& c) { return c.enemy_intelligence == 0.5f && c.army_detection == 0.25f; }},
    };
    for (const Case& k : cases) {
        // Replaces both countries, so that no case sees the changes of the one before. The order
        // matters: SetUp alone would overwrite the pointers and leak the old pair. The last pair
        // is freed by the framework's own TearDown.
        TearDown();
        SetUp();
        // A known start for the mission kinds, set before the case's own preparation, which may
        // then clear single ones.
        for (int t = 0; t < kMissionKindCount; ++t)
            country->mission_allowed[t] = 1;
        if (k.before)
            k.before(*country);
        // The result is 3 even for events whose index or selector is out of range: they are
        // consumed but change nothing.
        for (const Payload& p : k.events)
            EXPECT_EQ(Send(p), 3) << k.what;
        EXPECT_TRUE(k.check(*country)) << k.what;
    }
}

TEST_F(ModifierEventsTest, RevoltRiskKeepsTheLaterDateButAddsTheAmount)
{
    // Far later than the event's date, so the first event must leave the date alone and still add
    // its 4 to the risk.
    country->revoltriskdate = CGameDate(0, 0, 0, 3000);
    const Payload change{140, [](CKVEvent& e) {
                             e.SetI32(14, 4);
                             e.SetDate(18, CGameDate(0, 5, 0, 0));
                         }};
    EXPECT_EQ(Send(change), 3);
    EXPECT_EQ(country->revoltrisk, 4);
    EXPECT_EQ(country->revoltriskdate.year, 3000);
    // With a default date the event's own date is the later one and is taken over, while the
    // amount adds up again, 4 + 4 = 8.
    country->revoltriskdate = CGameDate();
    EXPECT_EQ(Send(change), 3);
    EXPECT_EQ(country->revoltrisk, 8);
    EXPECT_EQ(country->revoltriskdate.TotalHours(), CGameDate(0, 5, 0, 0).TotalHours());
}

TEST_F(ModifierEventsTest, GodModeIsNotConsumedAndManpowerIsFloored)
{
    // The god mode events change the field but return 0, unlike the other events here, so a caller
    // sees them as not consumed. Two types are used, 170 to switch on and 171 to switch off, and
    // the payload number does not matter.
    EXPECT_EQ(Send(IntAt14(170, 0)), 0);
    EXPECT_EQ(country->god_mode, 1);
    EXPECT_EQ(Send(IntAt14(171, 0)), 0);
    EXPECT_EQ(country->god_mode, 0);
    country->manpower = 3.0f;
    // 3 - 10 would be -7; manpower stops at 0.
    EXPECT_EQ(Send(ValueWhich(99, -10.0f, 0)), 3);
    EXPECT_EQ(country->manpower, 0.0f);
    country->SetDissent(99.5f);
    // Dissent is bounded at both ends: 99.5 + 2 stops at 100, and 0.5 - 3 further down stops at 0.
    country->AddDissent(2.0f);
    EXPECT_EQ(country->dissent, 100.0f);
    country->SetDissent(0.5f);
    country->AddDissent(-3.0f);
    EXPECT_EQ(country->dissent, 0.0f);
}

TEST_F(ModifierEventsTest, UnitFlagsToggleOnlyForAnOwnOrControlledUnit)
{
    // The events name units by id, so the registries must be ready before the units get theirs.
    ResetObjectRegistries(CObjectId(), 0);
    auto* own = new CLandUnit(country);
    own->SetId(CObjectId(kKindDynamicBase, 0x51));
    auto* foreign = new CLandUnit(other);
    foreign->SetId(CObjectId(kKindDynamicBase, 0x52));
    auto send = [this](uint16_t type, const CUnit* unit) {
        return Send({type, [unit](CKVEvent& e) { e.SetId(14, unit->GetId()); }});
    };
    // Makes sure the lookup by id works before the flags are tested; otherwise an unchanged flag
    // could simply mean that the unit was not found. The cast brings the unit to the registry's
    // base type for the comparison.
    ASSERT_EQ(FindDynamicObject(own->GetId()), static_cast<CDynamicReceiver*>(own));
    // The starting value is remembered because the test depends only on the flag being flipped,
    // not on its default.
    const uint8_t reinforce = own->can_reinforce;
    // The event carries no on or off value: each one flips the flag, so the second brings it back
    // to 0.
    EXPECT_EQ(send(430, own), 3);
    EXPECT_EQ(own->prioritized, 1);
    EXPECT_EQ(send(430, own), 3);
    EXPECT_EQ(own->prioritized, 0);
    EXPECT_EQ(send(431, own), 3);
    EXPECT_NE(own->can_reinforce, reinforce);
    // The unit belongs to the other country, so the event is consumed with 3 but the flag keeps
    // its 1.
    EXPECT_EQ(send(432, foreign), 3);
    EXPECT_EQ(foreign->can_upgrade, 1);
    // Control passes to the receiving country while the unit remains the other country's. That is
    // enough for the same event to flip the flag now.
    foreign->SetControllerId(kOwnId);
    ASSERT_EQ(foreign->GetController(), country);
    EXPECT_EQ(send(432, foreign), 3);
    EXPECT_EQ(foreign->can_upgrade, 0);
    // No unit of that id: nothing.
    EXPECT_EQ(Send({430, [](CKVEvent& e) { e.SetId(14, CObjectId(kKindDynamicBase, 0x7777)); }}), 3);
    // The units go first, while the registries that list them and the countries they belong to
    // still exist.
    delete own;
    delete foreign;
    FreeObjectRegistries();
}

// Needs no country, as it only reads the catalogue, which is indexed by event type. A type added
// to the handlers tested above should get its sender checked here as well.
TEST(ModifierEventIntake, TheFamilyComesFromTheHostAndUnitSwitchesFromTheCountrysPlayer)
{
    std::vector<int> hostOnly = {99, 128, 130, 140, 169, 297, 345, 361, 362, 363, 364, 367, 368, 369, 370, 371,
                                 374, 379, 380, 381, 386, 400, 417, 418, 419, 420, 421, 422, 423, 427, 428, 441,
                                 443, 444, 445, 501};
    // Both ranges include their ends, 114 to 121 here and 403 to 414 below.
    for (int t = 114; t <= 121; ++t)
        hostOnly.push_back(t);
    for (int t = 403; t <= 414; ++t)
        hostOnly.push_back(t);
    for (int type : hostOnly)
        EXPECT_EQ(kEventCatalogue[type].sender, EventSender::Host) << type;
    // The unload button puts a fleet's troops ashore from the fleet's player's machine.
    EXPECT_EQ(kEventCatalogue[57].sender, EventSender::AddressedOrder);
    // A player's cabinet order changes a minister (295) from the country's pool; only the host adds
    // one to the pool (297).
    for (int type : {170, 171, 295, 430, 431, 432, 433, 434})
        EXPECT_EQ(kEventCatalogue[type].sender, EventSender::Addressee) << type;
}

}  // namespace
