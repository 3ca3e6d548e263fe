// Construction orders: progress, the remaining-time text, the saved form and the expiry.
#include <gtest/gtest.h>

#include <memory>

#include "core/DynamicReceiver.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "graphics/MapSprite.h"
#include "graphics/Sprite.h"
#include "map/Construction.h"
#include "map/MapScriptFixture.h"
#include "map/Province.h"

namespace {

using qvtest::MapScriptFixture;

// These tests check a construction order against a game clock that they set by hand, since its
// progress, its tooltip and its expiry depend on dates. The helper hands a timer tick straight to
// an order, which compares the current date with its own two dates and updates its bar. Loading an
// order from script text goes further: it posts a dated expiry addressed to the order's province,
// and handling that event there deletes the order. The clock must therefore be set before an order
// is made or ticked, and the provinces must exist before an order is loaded.
class ConstructionTest : public MapScriptFixture {
protected:
    void Tick(CConstruction& order)
    {
        CKVEvent24 tick(_CKVEVT_TIMER_TICK_LOOP_, kSystemReceiverId);
        order.HandleEvent(&tick);
    }
};

TEST_F(ConstructionTest, ProgressByWholeDays)
{
    GameTimer->date = CGameDate(7, 10, 2, 1939);
    CGameDate end = GameTimer->date;
    end.AddDays(30);
    // The start is at hour 7 and the end now at hour 0, a little under 30 full days, yet the
    // figures below divide by 30 because hours do not count.
    end.hour = 0;
    CConstruction order(5, 0x10, end, 3, 12, 0, 1);
    EXPECT_EQ(order.shown_percent, -1);
    Tick(order);
    EXPECT_EQ(order.shown_percent, 0);  // the first tick updates the bar even at 0
    // The days add up from step to step: 15 of 30 gives 50, 25 of 30 gives 83 after the fraction
    // is cut, 30 gives 100 and 60 gives 200. The order's own figure thus runs past 100 once it is
    // overdue.
    const struct {
        int32_t days;
        int8_t hour;
        int32_t percent;
    } steps[] = {{15, 23, 50}, {10, 0, 83}, {5, 12, 100}, {30, 0, 200}};
    for (const auto& s : steps) {
        GameTimer->date.AddDays(s.days);
        GameTimer->date.hour = s.hour;
        Tick(order);
        EXPECT_EQ(order.shown_percent, s.percent) << s.days;
    }
    EXPECT_EQ(order.bar.percent, 100);  // the bar clamps

    CConstruction sameDay(5, 0x10, CGameDate(20, 10, 2, 1939), 3, 12, 0, 0);
    // Start and end share a calendar day, so the span is 0 whole days. The answer is then 100 even
    // at hour 5, before the end hour of 20, and there is no division by the span.
    sameDay.startdate = CGameDate(1, 10, 2, 1939);
    EXPECT_EQ(sameDay.ComputePercent(CGameDate(5, 10, 2, 1939)), 100);
}

TEST_F(ConstructionTest, RemainingTimeText)
{
    CGameDate end(0, 0, 6, 1940);
    CConstructionList list;
    CConstruction* order = list.Add(5, 100, 200, 0x10, end, 3, 12, 0, 1);
    CSprite& picture = *order->sprite->sprite;
    // The hit test needs a picture with a size. At 20 by 10 with its origin at the corner, it
    // covers the point 105, 205 for an order placed at 100, 200, but not 0, 0.
    picture.SetImage(20, 10, 16);
    picture.SetFrameCount(1);
    picture.SetOrigin(0, 0);
    picture.solid = 1;
    EXPECT_EQ(order->bar.map_y, 200);  // placed before the picture had a height

    GameTimer->date = end;
    // With 40 days left the text counts one full month, with 20 left it counts none, and at the
    // end date it is an empty string. Null is kept for a point where no order lies.
    GameTimer->date.AddDays(-40);
    EXPECT_EQ(list.GetTooltipAt(0, 0), nullptr);
    EXPECT_STREQ(list.GetTooltipAt(105, 205), "1 months remaining");
    GameTimer->date.AddDays(20);
    EXPECT_STREQ(list.GetTooltipAt(105, 205), "Less than a month remaining");
    GameTimer->date = end;
    EXPECT_STREQ(list.GetTooltipAt(105, 205), "");
}

TEST_F(ConstructionTest, ReadingSchedulesOneExpiryThatDeletesTheOrder)
{
    MakeProvinces(6);
    std::unique_ptr<CStatementReader> r(Reader(
        "province = 4 id = { type = 4712 id = 77 } action = 9 flags = 16 startdate = { year = 1939 month = 1 day = 3 } "
        "enddate = { year = 1939 month = 4 day = 3 } x = 10 y = 20 tag = \"---\" level = 2 success = yes }"));
    // The order must come from new, because the expiry at the end of this test deletes it.
    CConstruction* order = new CConstruction;
    EXPECT_EQ(order->LoadFromScript(*r), 0);
    // The expiry looks for the order on its province's list, so it has to be on that list before
    // the event is routed.
    P(4).constructions.AddTail(order);
    EXPECT_EQ(order->GetId(), CObjectId(4712, 77));
    EXPECT_EQ(order->sprite->GetAction(), 9);
    EXPECT_EQ(order->sprite->GetLevel(), 2);
    EXPECT_EQ(order->success, 1);
    EXPECT_EQ(order->flags, 16u);
    CPoint at;
    order->sprite->GetScreenPosition(&at);
    EXPECT_EQ(at.x, 10);
    EXPECT_EQ(at.y, 20);

    ASSERT_EQ(Scheduler.GetTotalCount(), 1u);
    CKVEvent* expiry = Scheduler.PeekNextDated();
    ASSERT_NE(expiry, nullptr);
    EXPECT_EQ(expiry->GetType(), _CKVEVT_EXPIRE_CONSTRUCTION_);
    EXPECT_EQ(expiry->GetReceiver(), CObjectId(kKindProvince, 4));
    // The event names the order at offset 14 and the province at offset 20, the same layout the
    // lambda below fills in by hand.
    EXPECT_EQ(expiry->GetId(14), CObjectId(4712, 77));
    EXPECT_EQ(expiry->GetI32(20), 4);
    const CGameDate when = expiry->GetStamp();
    EXPECT_EQ(when.year, 1939);
    EXPECT_EQ(when.month, 4);
    EXPECT_EQ(when.day, 3);

    // The saved form leaves out success and level.
    EXPECT_EQ(Print(order->Write()).find("level"), std::string::npos);

    // An expiry for an order of another province is ignored but still handled; the right one deletes it.
    auto expire = [](uint32_t province) {
        CKVEvent24E* e = new CKVEvent24E(_CKVEVT_EXPIRE_CONSTRUCTION_, CObjectId(kKindProvince, province));
        e->SetIdAt14(CObjectId(4712, 77));
        e->SetU32At20(province);
        return RouteEventNow(e);
    };
    EXPECT_EQ(expire(2), 3);
    EXPECT_EQ(P(4).constructions.GetCount(), 1);
    EXPECT_EQ(expire(4), 3);
    EXPECT_TRUE(P(4).constructions.IsEmpty());
    // An empty list alone would not prove deletion; the id no longer finding an object does.
    EXPECT_EQ(FindDynamicObject(CObjectId(4712, 77)), nullptr);
    EXPECT_EQ(ExternalErrorCount, 0);
}

TEST_F(ConstructionTest, BadEntriesAndRoundTrip)
{
    MakeProvinces(6);
    // Six provinces have ids 0 to 5, so 99 is out of range. Together with the unknown colour field
    // that makes the two errors counted below.
    std::unique_ptr<CStatementReader> r(Reader("province = 99 enddate = { year = 1940 } colour = 3 }"));
    CConstruction bad;
    EXPECT_EQ(bad.LoadFromScript(*r), -2);
    EXPECT_EQ(bad.province, 0);            // out of range: reported and not taken
    EXPECT_EQ(Scheduler.GetTotalCount(), 0u);  // and no expiry goes to it
    EXPECT_EQ(ExternalErrorCount, 2);
    EXPECT_NE(DebugLog().find("construction: Unexpected field"), std::string::npos);

    CConstruction order(3, 0x10, CGameDate(0, 5, 6, 1940), 2, 0, 0, 0);
    order.SetId(CObjectId(4712, 5));
    order.SetPosition(30, 40);
    const std::string first = Print(order.Write());
    std::unique_ptr<CStatementReader> back(Reader(first.substr(1)));  // past the opening brace
    CConstruction copy;
    // The copy ends up under the first order's id before it is printed, so the id cannot be what
    // makes the two texts differ.
    copy.SetId(CObjectId(4712, 6));
    EXPECT_EQ(copy.LoadFromScript(*back), 0);
    copy.SetId(CObjectId(4712, 5));
    EXPECT_EQ(Print(copy.Write()), first);
}

}  // namespace
