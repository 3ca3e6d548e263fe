// Move orders over the started sample world: by land, by sea transport, by sea, by air, and the
// border of a neutral country that stays shut.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/Log.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "app/headless/HeadlessRun.h"
#include "map/Province.h"
#include "support/TempDir.h"
#include "units/Division.h"
#include "units/Unit.h"
#include "units/UnitList.h"

namespace {

class SampleReachTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        std::filesystem::copy(QV_DATA_DIR, ".", std::filesystem::copy_options::recursive);
    }
};

CDivision* AddSampleDivision(CUnit& unit, int32_t baseType)
{
    auto* d = new CDivision;
    d->base_type = baseType;
    d->max_speed = 4.0f;
    d->organisation = 30.0f;
    unit.divisions.AddTail(d);
    return d;
}

// Province ids of the sample world.
constexpr uint32_t kBavaria = 1, kHannover = 3, kRhineland = 4, kSilesia = 5, kDenmark = 7, kBohemia = 8,
                   kAlbania = 12, kBrest = 15, kNorthSea = 16, kAdriatic = 19;

TEST_F(SampleReachTest, ArmiesFleetsAndAirGroupsReachOverTheSampleMap)
{
    HeadlessOptions o;
    o.days = 1;
    bool checked = false;
    o.afterDays = [&checked](const HeadlessSummary&) {
        CCountry* germany = GetCountry(GetCountryIdByTag("U00"));
        ASSERT_NE(germany, nullptr);
        ASSERT_EQ(GetProvince(kHannover)->sea_zone, static_cast<int32_t>(kNorthSea));
        CLandUnit army(germany);
        AddSampleDivision(army, 0);

        // By land, into the ally's Denmark, and not across the border of the neutral Bohemia.
        army.SetLocation(kBavaria);
        EXPECT_TRUE(army.CanReach(kBrest));
        EXPECT_TRUE(army.CanReach(kDenmark));
        army.SetLocation(kSilesia);
        EXPECT_FALSE(army.CanTargetProvince(kBohemia));
        EXPECT_FALSE(army.CanReach(kBohemia));

        // Albania is joined to no other land of Germany: only a sea transport gets there.
        army.SetLocation(kHannover);
        EXPECT_NE(GetProvince(kHannover)->graph_node, GetProvince(kAlbania)->graph_node);
        EXPECT_TRUE(army.CanReach(kAlbania));
        EXPECT_EQ(army.province, kHannover);  // the search's stand at sea is undone
        germany->can_sea_transport = 0;
        EXPECT_FALSE(army.CanReach(kAlbania));
        germany->can_sea_transport = 1;

        // A fleet with transports in the North Sea sails to the Adriatic but not inland.
        CNavalUnit fleet(germany);
        AddSampleDivision(fleet, 21);
        AddSampleDivision(fleet, kDivisionBaseTransport);
        fleet.SetLocation(kNorthSea);
        EXPECT_TRUE(fleet.CanReach(kAdriatic));
        EXPECT_FALSE(fleet.CanReach(kBohemia));

        // Aboard it the army may land in the port whose harbour sea the fleet holds.
        EXPECT_TRUE(GetProvince(kNorthSea)->units.HasFleetRoomFor(&army));
        army.DisembarkAt(kHannover, &fleet);
        ASSERT_EQ(army.province, 0u);
        EXPECT_TRUE(army.CanReach(kHannover));
        EXPECT_FALSE(army.CanReach(kBavaria));
        army.DisembarkAt(kHannover, &fleet);
        EXPECT_EQ(army.province, kHannover);

        // An air group flies from Bavaria to the Rhineland.
        CAirUnit wing(germany);
        AddSampleDivision(wing, 12);
        wing.SetLocation(kBavaria);
        EXPECT_TRUE(wing.CanReach(kRhineland));

        army.SetLocation(0);
        fleet.SetLocation(0);
        wing.SetLocation(0);
        checked = true;
    };
    EXPECT_TRUE(RunHeadless(o).started);
    detail::ResetLogState();
    EXPECT_TRUE(checked);
}

}  // namespace
