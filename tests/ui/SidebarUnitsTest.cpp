// The sidebar's clean-up of a province's empty units: one merge request per empty unit into the
// fullest unit of its kind there, else a disband request.
#include <gtest/gtest.h>

#include <vector>

#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "graphics/MapSprite.h"
#include "ui/SidebarWindow.h"
#include "units/SmallWorldFixture.h"

namespace {

struct CRequest {
    uint16_t type;
    CObjectId first, second;
};
std::vector<CRequest> Merges;

void Record(const CKVEvent& e)
{
    if (e.GetType() == _CKVEVT_REQUEST_MERGE_)
        Merges.push_back({e.GetType(), e.GetId(14), e.GetId(20)});
}

class SidebarUnitsTest : public qvtest::SmallWorldFixture {
protected:
    void SetUp() override
    {
        SmallWorldFixture::SetUp();
        Merges.clear();
        RouteObserver = Record;
        // The units' counters are not looked at: no sprite files are read for them.
        savedSpriteFiles_ = UnitSpriteFilesEnabled;
        UnitSpriteFilesEnabled = false;
    }
    void TearDown() override
    {
        RouteObserver = nullptr;
        UnitSpriteFilesEnabled = savedSpriteFiles_;
        Disbands();
        CountryTable[1]->units.RemoveAll();
        for (CUnit* u : units)
            delete u;
        SmallWorldFixture::TearDown();
    }
    template <class T>
    T* Make(int32_t divisions, uint32_t province = 1)
    {
        T* u = new T(CountryTable[1]);
        u->SetLocation(province);
        for (int32_t i = 0; i < divisions; ++i)
            AddDivision(*u, 0);
        CountryTable[1]->units.AddTail(u);
        units.push_back(u);
        return u;
    }
    /** Takes the queued requests: the units of the disband ones. */
    std::vector<CObjectId> Disbands()
    {
        std::vector<CObjectId> out;
        while (CKVEvent* e = Scheduler.Pop()) {
            if (e->GetType() == _CKVEVT_REQUEST_DISBAND_UNIT_)
                out.push_back(e->GetId(14));
            delete e;
        }
        return out;
    }
    std::vector<CUnit*> units;
    bool savedSpriteFiles_ = true;
};

TEST_F(SidebarUnitsTest, EmptyUnitsMergeIntoTheFullestOfTheirKindOrDisband)
{
    CLandUnit* emptyLand = Make<CLandUnit>(0);
    Make<CLandUnit>(2);
    CLandUnit* five = Make<CLandUnit>(5);
    Make<CLandUnit>(5);  // equal counts: the first wins
    Make<CNavalUnit>(9);
    CAirUnit* emptyAir = Make<CAirUnit>(0);
    CLandUnit* secondEmpty = Make<CLandUnit>(0);
    CLandUnit* elsewhere = Make<CLandUnit>(0, 6);

    CSidebarWindow::RemoveEmptyUnitsAt(CountryTable[1], 1);
    ASSERT_EQ(Merges.size(), 2u);
    EXPECT_EQ(Merges[0].first, five->GetId());
    EXPECT_EQ(Merges[0].second, emptyLand->GetId());
    EXPECT_EQ(Merges[1].first, five->GetId());
    EXPECT_EQ(Merges[1].second, secondEmpty->GetId());
    EXPECT_EQ(Disbands(), std::vector<CObjectId>{emptyAir->GetId()});
    EXPECT_FALSE(CountryTable[1]->units.iterating);
    (void)elsewhere;

    // A list already being walked is left alone.
    Merges.clear();
    CountryTable[1]->units.iterating = 1;
    CSidebarWindow::RemoveEmptyUnitsAt(CountryTable[1], 1);
    CountryTable[1]->units.iterating = 0;
    EXPECT_TRUE(Merges.empty());
}

}  // namespace
