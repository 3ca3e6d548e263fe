// The production page as a player reaches it: the button, the queue list and when it is rebuilt,
// the rows' orders, the depot amounts, the unit orders and the budget sliders' balance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "core/DynamicReceiver.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "database/MiscConstants.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "engine/NetworkEvent.h"
#include "net/DirectPlaySession.h"
#include "support/Heard.h"
#include "support/SentMessages.h"
#include "ui/Button.h"
#include "ui/TextButton.h"
#include "ui/input/Slider.h"
#include "units/Development.h"
#include "units/DivisionModel.h"
#include "database/UnitDatabase.h"
#include "gamescreen/menus/PopupMenu.h"
#include "country/diplomacy/Treaty.h"
#include "windows/diplomacy/TradeAgreementDialogs.h"
#include "core/TextDB.h"
#include "country/ResourceIndex.h"
#include "database/GlobalData.h"
#include "windows/WindowsFixture.h"
#include "windows/production/ProductionRows.h"
#include "windows/production/ProductionWindow.h"

namespace {

using qvtest::CHeard;

// Filled by KeepProdRouted while ProdSentBy has the observer installed, and emptied at the start
// of each such run.
std::vector<CHeard> ProdRouted;
// Working list for the queue snapshots in ProdSentBy. The events stay the scheduler's property.
std::vector<const CKVEvent*> ProdQueued;

// Events addressed to the system receiver are the game's own, such as timers, and are left out so
// that the player's requests remain.
void KeepProdRouted(const CKVEvent& event)
{
    if (event.GetReceiver() != kSystemReceiverId)
        ProdRouted.push_back(qvtest::HeardOf("routed", event));
}
void KeepProdQueued(CKVEvent* event) { ProdQueued.push_back(event); }

/** What the player's machine sends while `act` runs, as a client: nothing is carried out here. */
template <typename Act>
std::vector<CHeard> ProdSentBy(Act act)
{
    // With isHost 0 the game takes itself for a client, so requests are sent and not applied. The
    // session lives on this stack frame, which is why the global pointer must be put back before
    // the function returns.
    qvtest::CSentMessagesSession client;
    client.isOpen = 1;
    client.isHost = 0;
    CDirectPlaySession* saved = DirectPlaySession;
    DirectPlaySession = &client;
    ProdQueued.clear();
    Scheduler.ForEach(KeepProdQueued);
    // What was already waiting before the action. The loop at the end uses it to leave those
    // events out.
    const std::vector<const CKVEvent*> before = ProdQueued;
    ProdRouted.clear();
    RouteObserver = KeepProdRouted;
    act();
    // The observer and the session are undone straight after the action, before results are
    // gathered, so nothing that follows is recorded or treated as a client's doing.
    RouteObserver = nullptr;
    DirectPlaySession = saved;
    std::vector<CHeard> sent = ProdRouted;
    ProdQueued.clear();
    Scheduler.ForEach(KeepProdQueued);
    // An event counts as sent if its pointer was not in the queue before and it is not for the
    // system. Queued events come after the routed ones in the result, whatever the order in which
    // they arose.
    for (const CKVEvent* e : ProdQueued)
        if (std::find(before.begin(), before.end(), e) == before.end() && e->GetReceiver() != kSystemReceiverId)
            sent.push_back(qvtest::HeardOf("queued", *e));
    return sent;
}

// Keeps the order of sending, so a test can index the result by run or by click.
std::vector<CHeard> OfType(const std::vector<CHeard>& heard, uint16_t type)
{
    std::vector<CHeard> out;
    for (const CHeard& h : heard)
        if (h.Type() == type)
            out.push_back(h);
    return out;
}

/** Whether the host's intake takes the sent bytes from a player leading `country`. */
bool IntakeTakesBytes(const std::vector<uint8_t>& block, int32_t country)
{
    // Rebuilds the wire form: two length bytes, the event's block and three zero bytes. The length
    // counts itself and the block but not the zeros, low byte first: a block of 24 gives 26,
    // stored as 26 and 0, in a buffer of 29.
    std::vector<uint8_t> message(2 + block.size() + 3, 0);
    const uint16_t length = static_cast<uint16_t>(block.size() + 2);
    message[0] = static_cast<uint8_t>(length);
    message[1] = static_cast<uint8_t>(length >> 8);
    std::memcpy(message.data() + 2, block.data(), block.size());
    CNetworkEvent form(message.data(), static_cast<uint32_t>(message.size()));
    // The sender's country is given apart from the bytes, so the same message can be tried as
    // coming from different players. A null result means the intake refused it.
    CKVEvent* made = CreateEventFromNetwork(form, CNetworkSender{false, country});
    const bool taken = made != nullptr;
    // An accepted event belongs to the caller. It is dropped without being carried out, and
    // deleting null is harmless.
    delete made;
    return taken;
}

// Fixture for the production page. Its helpers read the shown rows and the country's queue
// separately, so that a test can compare the two lists item by item and in order.
class ProductionWindowTest : public qvtest::WindowsFixture {
protected:
    void TearDown() override
    {
        // LineButtonsStepBySizeWithinDoneAndNinetyNine changes this constant, and the table of
        // constants outlives the test.
        GameConstants.economy.value[78] = savedLines;
        WindowsFixture::TearDown();
    }
    // Returns null when the button led to some other page, so callers assert on the result before
    // using it.
    CProductionWindow* OpenPage(CHumanCountry* human)
    {
        ClickInterfaceButton(human, BUTTON_VIEW_PROD);
        MoveMouseTo(10, 740);
        Turns(1);
        return dynamic_cast<CProductionWindow*>(ShownPage(human));
    }
    // The ids in the order shown. The cast relies on queue_list holding CDevelopmentRow items.
    static std::vector<CObjectId> RowIds(const CProductionWindow& page)
    {
        std::vector<CObjectId> ids;
        for (auto* n = page.queue_list->head; n; n = n->next)
            ids.push_back(static_cast<CDevelopmentRow*>(n->value)->item_id);
        return ids;
    }
    // The expected content of the list, worked out from the country itself: nodes marked removed,
    // empty nodes and finished items are skipped, and queue order is kept.
    static std::vector<CObjectId> UnfinishedIds(const CCountry& c)
    {
        std::vector<CObjectId> ids;
        for (auto* n = c.production_queue.head; n; n = n->next)
            if (n->value && !n->removed && !n->value->IsFinished())
                ids.push_back(n->value->GetId());
        return ids;
    }
    void ClickButton(const CButton* b, bool shift = false, bool ctrl = false)
    {
        // Aims at the middle of the button, so the click still lands when the artwork changes its
        // size.
        ClickWith(b->x + b->GetWidth() / 2, b->y + b->GetHeight() / 2, shift, ctrl);
    }
    /** A click on an empty part of the panel first, so that two clicks on one box are no double click. */
    void ClickBox(const CButton* b)
    {
        ClickAt(450, 600, true);
        ClickButton(b);
    }
    // Read while the fixture is being built, which is before SetUp and before a test body can
    // change the value.
    float savedLines = GameConstants.economy.value[78];
};

// Pure rules that need no game. The light is 0 from a rate of 1.0 up, 1 for a partial rate and 2
// for none, where 0.0005 already counts as none and 0.0006 does not.
TEST(ProductionRowRules, LightsStepsAndDepotAmounts)
{
    struct Light {
        float rate;
        int32_t light;
    };
    for (const Light& l : {Light{1.0f, 0}, Light{1.5f, 0}, Light{0.995f, 1}, Light{0.0006f, 1}, Light{0.0005f, 2},
                           Light{0.0f, 2}})
        EXPECT_EQ(ProductionLight(l.rate), l.light) << l.rate;
    // The step follows from the keys, Shift and then Ctrl: none 1, Shift 5, Ctrl 10 and both 99.
    // This differs from the convoy windows, where both keys together count as Shift.
    EXPECT_EQ(LineStep(false, false), 1);
    EXPECT_EQ(LineStep(true, false), 5);
    EXPECT_EQ(LineStep(false, true), 10);
    EXPECT_EQ(LineStep(true, true), 99);
    struct Amount {
        float amount;
        const char* text;
    };
    // Amounts are written out up to 9999 and given in thousands from 10000, rounded to the
    // nearest: 12600 shows 13K and 12400 shows 12K.
    for (const Amount& a : {Amount{0.0f, "0"}, Amount{9999.0f, "9999"}, Amount{10000.0f, "10K"},
                            Amount{12600.0f, "13K"}, Amount{12400.0f, "12K"}}) {
        char text[32];
        FormatDepotAmount(text, sizeof text, a.amount);
        EXPECT_STREQ(text, a.text) << a.amount;
    }
}

// Compares the rows with the queue after each way the queue can change: an item finishing, an item
// coming back and two items trading places.
TEST_F(ProductionWindowTest, TheButtonOpensPage15WithTheUnfinishedItemsInQueueOrder)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CProductionWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr) << "the production button shows page 15";
    EXPECT_EQ(human->sidebar_page, 15u);
    ASSERT_FALSE(UnfinishedIds(*human).empty()) << "the sample queues U00's orders";
    EXPECT_EQ(RowIds(*page), UnfinishedIds(*human));
    ASSERT_NE(page->depot_list->head, nullptr);
    // Depot rows name their province by id, so the first one can be checked against the country's
    // effective capital.
    EXPECT_EQ(static_cast<CDepotRow*>(page->depot_list->head->value)->province_id,
              uint32_t(human->GetEffectiveCapitalId()))
        << "the capital heads the depots";
    // The sample's goods lie in an own province (3) and in one of the puppet U01's (7).
    std::vector<uint32_t> depots;
    for (auto* n = page->depot_list->head; n; n = n->next)
        depots.push_back(static_cast<CDepotRow*>(n->value)->province_id);
    EXPECT_EQ(depots, (std::vector<uint32_t>{uint32_t(human->GetEffectiveCapitalId()), 3u, 7u}))
        << "the capital, then own provinces, then the puppets'";
    ExpectWindowFrame("windows-production-queue.png");

    // The refill rules: a finished item leaves at the next event, a new one comes, a reorder of
    // equal count keeps the rows until the page is told.
    CDevelopment* first = human->production_queue.head->value;
    // An item counts as finished when done reaches size, so the test finishes the first one by
    // writing done and revives it by writing the old value back.
    const int32_t savedDone = first->done;
    first->done = first->size;
    Turns(1);
    EXPECT_EQ(RowIds(*page), UnfinishedIds(*human)) << "a finished item is never listed";
    first->done = savedDone;
    Turns(1);
    EXPECT_EQ(RowIds(*page), UnfinishedIds(*human)) << "an unfinished count that differs rebuilds the list";
    // A reorder of the same items: the rows follow at the next event.
    auto* moved = human->production_queue.head;
    CDevelopment* head = moved->value;
    // The item pointer was taken from the node beforehand, since the node leaves the list here.
    // The number of unfinished items stays the same, so a page that compared counts alone would
    // miss this change.
    human->production_queue.RemoveNode(moved);
    human->production_queue.AddTail(head);
    Turns(1);
    EXPECT_EQ(RowIds(*page), UnfinishedIds(*human));
}

// Walks the unit panel from ticking brigades to the bytes of the order. The expected days, cost
// and manpower are worked out from the country's own figures and not written down as constants.
TEST_F(ProductionWindowTest, TheUnitPanelComposesADivisionWithItsBrigade)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CProductionWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    // The first large plate switches the page from the queue panel to the unit panel and chooses a
    // land division.
    ClickButton(page->large_plates[0]);
    MoveMouseTo(10, 740);
    Turns(1);
    ASSERT_TRUE(page->unit_panel);
    std::vector<int32_t> boxes;
    // Collects the brigade types offered for this division. Slot 0 is left out, and a box parked
    // off the screen at x -1000 is one that is not offered.
    for (int32_t t = 1; t < CProductionWindow::kBrigadeSlots; ++t)
        if (page->brigade_boxes[t] && page->brigade_boxes[t]->x > -1000)
            boxes.push_back(t);
    ASSERT_GE(boxes.size(), 2u) << "the sample's land divisions take artillery, anti-tank or engineers";
    const uint32_t dt = uint32_t(page->division_type);
    // The limit is lowered to 1 further down and then set back to 2, so the test first makes sure
    // that 2 is what it found.
    ASSERT_EQ(MaxAllowedBrigades[dt], 2) << "the sample's infantry takes two brigades";
    // With one slot a ticked box leaves the other unusable until it is unticked.
    MaxAllowedBrigades[dt] = 1;
    // Ticks the higher of the two types. With the limit at 1 this fills the only slot, so the
    // lower type's box must become unusable.
    ClickBox(page->brigade_boxes[boxes[1]]);
    Turns(1);
    EXPECT_TRUE(page->ticked_by_type[boxes[1]]);
    EXPECT_TRUE(page->brigade_boxes[boxes[0]]->disabled);
    EXPECT_FALSE(page->brigade_boxes[boxes[1]]->disabled) << "a ticked box stays usable";
    // The second click unticks it and frees the slot. ClickBox puts a click elsewhere in between,
    // so the two do not merge into a double click.
    ClickBox(page->brigade_boxes[boxes[1]]);
    Turns(1);
    EXPECT_FALSE(page->ticked_by_type[boxes[1]]);
    EXPECT_FALSE(page->brigade_boxes[boxes[0]]->disabled);
    MaxAllowedBrigades[dt] = 2;
    // Ticked in falling order: the order names them rising.
    ClickBox(page->brigade_boxes[boxes[1]]);
    // A turn after each tick lets the panel take the change in before the next box is clicked.
    Turns(1);
    ClickBox(page->brigade_boxes[boxes[0]]);
    Turns(1);
    ASSERT_TRUE(page->ticked_by_type[boxes[0]] && page->ticked_by_type[boxes[1]]);
    ExpectWindowFrame("windows-production-unit-panel.png");

    // Days and daily IC: the slower part sets the time and the whole cost is spread over it.
    const uint32_t b0 = uint32_t(boxes[0]), b1 = uint32_t(boxes[1]);
    // Latest models, because a ticked box orders the newest model of its brigade type and the
    // costs below depend on it.
    const int32_t m0 = human->GetLatestBrigadeModel(b0), m1 = human->GetLatestBrigadeModel(b1);
    // The icon over a box names the latest model and adds its description; the box alone the name.
    {
        auto text = [](const char* t) { return std::string(t ? t : ""); };
        // The expected text is the type's name, then the model's name with a short code. The code
        // counts models from 1, so model 0 of a type ends in "-1".
        const std::string named = text(GetBrigadeTypeName(int32_t(b0))) + "\n" +
                                  text(human->GetBrigadeModelName(b0, int16_t(m0))) + " (" +
                                  text(GetBrigadeTypeShortName(int32_t(b0))) + "-" + std::to_string(m0 + 1) + ")";
        const CVisual* icon = page->brigade_icons[boxes[0]];
        const CButton* box = page->brigade_boxes[boxes[0]];
        EXPECT_EQ(text(page->GetTooltipText1(icon->x + 2, icon->y + 2)),
                  named + "\n" + human->GetBrigadeTypeTooltip(b0, int16_t(m0), 2));
        EXPECT_EQ(text(page->GetTooltipText1(box->x + 2, box->y + 2)), named);
    }
    // Has the panel work out days, daily IC and manpower anew, so the figures compared below
    // belong to the two ticked brigades.
    page->UpdateUnitOrder();
    const int32_t td = human->GetDivisionBuildTime(dt, 0, page->model, 0, 1);
    const int32_t t0 = human->GetBrigadeBuildTime(b0, m0, 1), t1 = human->GetBrigadeBuildTime(b1, m1, 1);
    const float dic = human->GetDivisionCostRate(dt, 0, page->model, 0);
    // The brigades' whole cost: each one's daily cost times its own building days. It has to be a
    // total because the parts take different times and their daily costs cannot simply be added.
    const float brigades = human->GetBrigadeProductionCost(b0, m0) * float(t0) +
                           human->GetBrigadeProductionCost(b1, m1) * float(t1);
    const int32_t tmax = std::max(t0, t1);
    // The sample is meant to exercise the case in which a brigade is the slower part. If its data
    // change, this line tells why the other branch is being tested.
    EXPECT_LT(td, tmax) << "the sample's engineers take longer than the division: " << t0 << ", " << t1;
    EXPECT_EQ(page->days, std::max(td, tmax));
    // Either way the whole cost is divided by the longest time. A division at 6 a day for 100 days
    // with brigades costing 240 in total, the slowest taking 120 days, comes to (600 + 240) / 120
    // = 7 a day.
    if (td < tmax)
        EXPECT_FLOAT_EQ(page->daily_ic, (dic * float(td) + brigades) / float(tmax));
    else
        EXPECT_FLOAT_EQ(page->daily_ic, dic + brigades / float(td));
    // Manpower has no time in it, so the three parts simply add up.
    EXPECT_FLOAT_EQ(page->unit_manpower, human->GetDivisionManpower(dt, 0, page->model, 0) +
                                             human->GetBrigadeManpower(b0, m0) + human->GetBrigadeManpower(b1, m1));

    const std::vector<CHeard> sent = OfType(ProdSentBy([&] { ClickButton(page->start_button); }), 315);
    ASSERT_EQ(sent.size(), 1u);
    const CHeard& order = sent[0];
    EXPECT_EQ(order.Receiver(), CObjectId(2, 6));
    // Byte 26 holds the division type and the brigade types follow from byte 27. The models lie in
    // parallel from byte 98: the division's first, then one for each brigade slot in the same
    // order.
    EXPECT_EQ(order.U8(26), uint8_t(dt));
    EXPECT_EQ(order.U8(27), uint8_t(b0)) << "the lower type in the first slot";
    EXPECT_EQ(order.U8(28), uint8_t(b1));
    // Bytes 29 to 31 are the slots after the two brigades and must be 0, or the order would ask
    // for brigades nobody ticked.
    for (int32_t i = 1; i < 4; ++i)
        EXPECT_EQ(order.U8(28 + i), 0) << i;
    EXPECT_EQ(order.U8(98), uint8_t(page->model));
    EXPECT_EQ(order.U8(99), uint8_t(m0));
    EXPECT_EQ(order.U8(100), uint8_t(m1));
    // Byte 104 is the number of units in the series. The name begins at byte 34, and a first byte
    // of 0 would mean no name.
    EXPECT_EQ(order.U8(104), 1);
    EXPECT_NE(order.U8(34), 0) << "a single division is named";
    EXPECT_FLOAT_EQ(order.F32(110), page->daily_ic);
    EXPECT_EQ(order.U32(118), 0u) << "a division";
}

// Orders two kinds that are not divisions through their own plates and checks that the queue list
// shows them, first as host and then as the bytes a client sends.
TEST_F(ProductionWindowTest, BrigadeAndTransportOrdersEachGetTheirRow)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CProductionWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    // The sample's queue is not empty, so the new orders are counted from this number.
    const size_t before = UnfinishedIds(*human).size();
    // A lone brigade from the brigades plate, its first model.
    ASSERT_FALSE(page->medium_plates[0]->disabled) << "U00 may build brigades";
    ClickButton(page->medium_plates[0]);
    Turns(1);
    ASSERT_TRUE(page->unit_panel);
    ClickButton(page->start_button);
    // The turns let the order be carried out and the page refill its list before the next plate is
    // clicked.
    Turns(2);
    // Two runs of transports from their plate.
    ASSERT_FALSE(page->small_plates[4]->disabled) << "U00 may build transports";
    ClickButton(page->small_plates[4]);
    Turns(1);
    // Raises the runs from 1 to 2. Two runs are two separate orders, which is why the queue grows
    // by three with the brigade.
    ClickButton(page->runs_plus);
    ClickButton(page->start_button);
    MoveMouseTo(10, 740);
    Turns(2);
    ASSERT_TRUE(page->queue_panel);
    ASSERT_EQ(UnfinishedIds(*human).size(), before + 3) << "one brigade and two runs of transports";
    EXPECT_EQ(RowIds(*page), UnfinishedIds(*human)) << "each order has its row, in queue order";
    int32_t brigades = 0, convoys = 0;
    for (auto* n = page->queue_list->head; n; n = n->next) {
        // The row holds an id and looks the item up, so a null here means that the list shows
        // something no longer in the game.
        const CDevelopment* item = static_cast<CDevelopmentRow*>(n->value)->GetItem();
        ASSERT_NE(item, nullptr);
        brigades += item->IsBrigadeOrder() ? 1 : 0;
        convoys += item->IsConvoyOrder() ? 1 : 0;
    }
    EXPECT_EQ(brigades, 1);
    EXPECT_EQ(convoys, 2);
    ExpectWindowFrame("windows-production-queue-kinds.png");

    // As a client sends them: the transports plate's order is a convoy order of kind 0.
    ClickButton(page->small_plates[4]);
    Turns(1);
    // Sent as a client, so this last order does not join the queue. Its kind stands at offset 118,
    // where a division has 0.
    const std::vector<CHeard> sent = OfType(ProdSentBy([&] { ClickButton(page->start_button); }), 315);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].U32(118), 3u) << "a convoy order";
    EXPECT_EQ(sent[0].U8(26), 0) << "of transports";
}

// Reads a sample whose queue holds several kinds of order. The page must agree with the queue, and
// the counts below make sure that the sample really contains the kinds.
TEST_F(ProductionWindowTest, TheBattlesSampleShowsEachKindOfOrderButNotTheFinishedOne)
{
    CHumanCountry* human = StartSampleAs("U00", "sample_battles");
    ASSERT_NE(human, nullptr);
    CProductionWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    std::vector<CObjectId> rows = RowIds(*page);
    // Looks the id up among the rows taken when the page opened, so it speaks of that moment and
    // not of later refills.
    auto listed = [&](uint32_t id) {
        return std::find(rows.begin(), rows.end(), CObjectId(4712, id)) != rows.end();
    };
    EXPECT_EQ(rows, UnfinishedIds(*human));
    EXPECT_FALSE(listed(4901)) << "the finished division is never listed";
    // One of three done leaves done below size, so the series is unfinished and keeps its row.
    EXPECT_TRUE(listed(4902)) << "the series of three with one done";
    int32_t divisionsWithBrigade = 0, brigades = 0, convoys = 0;
    for (auto* n = page->queue_list->head; n; n = n->next) {
        const CDevelopment* item = static_cast<CDevelopmentRow*>(n->value)->GetItem();
        ASSERT_NE(item, nullptr);
        brigades += item->IsBrigadeOrder() ? 1 : 0;
        convoys += item->IsConvoyOrder() ? 1 : 0;
        // Lone brigades and convoys were counted above. An attached brigade exists on a division
        // order alone, and type 0 means that none is attached.
        if (const auto* d = dynamic_cast<const CDivisionDevelopment*>(item))
            divisionsWithBrigade += d->brigade_type != 0 ? 1 : 0;
    }
    EXPECT_EQ(brigades, 1);
    EXPECT_EQ(convoys, 1);
    EXPECT_EQ(divisionsWithBrigade, 1);
    ExpectWindowFrame("windows-production-queue-battles.png");
}

// Runs one day's trade on the sample before the page opens, then checks both agreements' texts and
// drawing. One goes through and the other stops for lack of goods.
TEST_F(ProductionWindowTest, TheBattlesSamplesAgreementsShowWhetherTheirGoodsChangedHands)
{
    CHumanCountry* human = StartSampleAs("U00", "sample_battles");
    ASSERT_NE(human, nullptr);
    // The day's exchange: U00 holds no metal and U03 no rare materials for their agreement.
    GlobalData.ExecuteTradeAgreements();
    CProductionWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    // The loop sorts the rows by partner: the agreement with U01 is the running one and whatever
    // is left is the stopped one. Both being set with a count of 2 proves that there is one of
    // each.
    const CTradeAgreementRow* running = nullptr;
    const CTradeAgreementRow* stopped = nullptr;
    int32_t rows = 0;
    for (auto* n = page->trade_list->head; n; n = n->next, ++rows) {
        auto* row = dynamic_cast<CTradeAgreementRow*>(n->value);
        ASSERT_NE(row, nullptr);
        const CTreaty* treaty = row->GetAgreement();
        ASSERT_NE(treaty, nullptr);
        (treaty->IsBetween(human->GetIndex(), GetCountryIdByTag("U01")) ? running : stopped) = row;
    }
    ASSERT_EQ(rows, 2);
    ASSERT_TRUE(running && stopped);
    EXPECT_EQ(running->GetAgreement()->executed_today, 1);
    EXPECT_EQ(stopped->GetAgreement()->executed_today, 0);
    EXPECT_TRUE(stopped->GetAgreement()->IsBetween(human->GetIndex(), GetCountryIdByTag("U03")));

    // The search kept pointers to const rows, but drawing and asking for tooltips need rows that
    // can change.
    auto* active = const_cast<CTradeAgreementRow*>(running);
    auto* inactive = const_cast<CTradeAgreementRow*>(stopped);
    // Active: the terms, then the expiry; inactive: the word, then the terms.
    const std::string terms = active->GetTooltipText1(0, 0);
    EXPECT_NE(terms.find("3.0"), std::string::npos) << terms;
    // The first and the last place of the amount being the same means that it occurs once, so
    // nothing is listed for U00's side.
    EXPECT_EQ(terms.find("3.0"), terms.rfind("3.0")) << "U01 gives, U00 gives nothing: " << terms;
    // The terms read "what one side gives, for, what the other gives", so an amount behind the
    // joining word is what U00 receives.
    EXPECT_GT(terms.find("3.0"), terms.find(TextDB.GetText("NEG_FOR"))) << "U00 is second and only gets: " << terms;
    EXPECT_NE(std::string(active->GetTooltipText2(0, 0)).find("2036"), std::string::npos);
    EXPECT_STREQ(inactive->GetTooltipText1(0, 0), TextDB.GetText("NEG_TA_INACTIVE"));
    const std::string stoppedTerms = inactive->GetTooltipText2(0, 0);
    ASSERT_NE(stoppedTerms.find("12.0"), std::string::npos) << stoppedTerms;
    ASSERT_NE(stoppedTerms.find("20.0"), std::string::npos) << stoppedTerms;
    // Here U00 is the first country, so its 12.0 of metal must stand before the 20.0 it would get.
    EXPECT_LT(stoppedTerms.find("12.0"), stoppedTerms.find("20.0")) << "U00 is first and gives the metal: " << stoppedTerms;
    ExpectWindowFrame("windows-production-agreements-battles.png");

    // The goods' places and bars: what U00 gives from x + 128, what it gets from x + 215; a bar of
    // a quarter of the amount up to its tenth frame; nothing for an amount of 0.
    CTreaty* treaty = inactive->GetAgreement();
    // These icons belong to the player and are shared: a row draws a good by moving its icon into
    // place. Their positions after Draw therefore tell where the row put each good.
    CVisual* metal = human->resource_icons[0][1];
    CVisual* rare = human->resource_icons[0][2];
    CVisual* oil = human->resource_icons[0][0];
    ASSERT_TRUE(metal && rare && oil);
    // A frame is a quarter of the amount cut to a whole number, so 12 gives 3, 20 gives 5 and 3.9
    // gives 0, while 40 would give 10 and stops at 9. One bar serves both sides and U00's gains
    // are drawn last, so lastFrame belongs to the good it receives.
    const struct {
        float metal, rare;
        bool swapped;
        int32_t metalX, rareX, lastFrame;
    } kCases[] = {
        {-12.0f, 20.0f, false, 128, 215, 5},  // U00 first: it gives the metal
        {-12.0f, 20.0f, true, 215, 128, 3},   // U00 second: the same goods change sides
        {-3.9f, 40.0f, false, 128, 215, 9},   // 40 fills the bar
        {-40.0f, 3.9f, false, 128, 215, 0},   // 3.9 still draws its icon, on the bar's first frame
    };
    // The treaty is the game's own object, so its amounts are set aside and restored after the
    // loop.
    const float savedMetal = treaty->goods[kResourceMetal], savedRare = treaty->goods[kResourceRareMaterials];
    for (const auto& c : kCases) {
        treaty->goods[kResourceMetal] = c.metal;
        treaty->goods[kResourceRareMaterials] = c.rare;
        // The sign of an amount is tied to the order of the countries. Swapping the two turns the
        // same numbers into the opposite trade as seen by U00.
        if (c.swapped)
            std::swap(treaty->countries[0], treaty->countries[1]);
        // Parked off the screen first, so that any drawing of oil would show as a changed
        // position.
        oil->SetPosition(-1000, -1000);
        inactive->Draw(0);
        EXPECT_EQ(metal->x, inactive->x + c.metalX) << c.metal << " " << c.swapped;
        EXPECT_EQ(rare->x, inactive->x + c.rareX) << c.rare << " " << c.swapped;
        EXPECT_EQ(inactive->count_bar->current_frame, c.lastFrame) << c.metal << " " << c.rare;
        EXPECT_EQ(oil->x, -1000) << "no oil changes hands";
        // Undone at the end of the round, since the next case expects U00 to be first again.
        if (c.swapped)
            std::swap(treaty->countries[0], treaty->countries[1]);
    }
    treaty->goods[kResourceMetal] = savedMetal;
    treaty->goods[kResourceRareMaterials] = savedRare;

    // An agreement gone since the list was filled answers nothing.
    const CObjectId id = inactive->treaty_id;
    // The row looks its agreement up by id whenever it is asked, so an id that nothing bears
    // stands for an agreement that has ended.
    inactive->treaty_id = CObjectId(4712, 999999);
    EXPECT_EQ(inactive->GetAgreement(), nullptr);
    EXPECT_EQ(inactive->GetTooltipText1(0, 0), nullptr);
    EXPECT_EQ(inactive->GetTooltipText2(0, 0), nullptr);
    EXPECT_EQ(inactive->Draw(0), 0);
    // The page still owns this row and goes on drawing it, so it gets its real id back.
    inactive->treaty_id = id;
}

// Checks one row in depth: the computed values, then the tooltip of each area by its offset from
// the row's corner.
TEST_F(ProductionWindowTest, ADivisionRowShowsItsValuesAndNamesItsBandsAndBrigades)
{
    CHumanCountry* human = StartSampleAs("U00", "sample_battles");
    ASSERT_NE(human, nullptr);
    CProductionWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    CDevelopmentRow* row = nullptr;
    // Searched by id and not by position, so reordering the sample's queue does not break the
    // test.
    for (auto* n = page->queue_list->head; n; n = n->next)
        if (static_cast<CDevelopmentRow*>(n->value)->item_id == CObjectId(4712, 4905))
            row = static_cast<CDevelopmentRow*>(n->value);
    ASSERT_NE(row, nullptr) << "Grossdeutschland, infantry with artillery";
    auto* item = dynamic_cast<CDivisionDevelopment*>(row->GetItem());
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->brigade_type, 1u);
    // Lets the list place its rows before the corner is read. The points below are all measured
    // from it.
    Turns(1);
    const int32_t x = row->x, y = row->y;

    // The values: the division's, the artillery's and both modifiers; speed held by the guns' cap.
    float values[7];
    // The result tells which set of values was filled in, 0 being the land set. In that set index
    // 0 is hard attack and index 6 is speed.
    ASSERT_EQ(ProductionOrderValues(*item, human, values), 0) << "a land division";
    const CDivisionModel* division = human->GetDivisionModelRecord(item->division_type, int16_t(item->division_model));
    const CDivisionModel* guns = human->GetBrigadeModelRecord(1, item->brigade_model);
    ASSERT_TRUE(division && guns);
    float hard = division->hard_attack + guns->hard_attack;
    // A type without a modifier record gives null and adds nothing, so hard attack is the sum of
    // up to four records.
    for (const CDivisionModel* m : {human->GetBrigadeTypeModifiers(1), human->GetDivisionTypeModifiers(item->division_type)})
        hard += m ? m->hard_attack : 0.0f;
    EXPECT_FLOAT_EQ(values[0], hard);
    // Speed is held to limits and not summed, so the test checks its bounds and not an exact
    // figure.
    EXPECT_LE(values[6], division->max_speed);
    // The cap counts when it is above 0 and not above the division's own speed. Otherwise there is
    // nothing to check beyond the line above.
    if (division->speed_cap_art > 0.0f && division->speed_cap_art <= division->max_speed) {
        EXPECT_LE(values[6], division->speed_cap_art);
    }

    // The value band by column, its long texts with _DESC; left of it nothing.
    EXPECT_STREQ(row->GetTooltipText1(x + 313, y + 35), TextDB.GetText("UIW_HARDATTACK"));
    EXPECT_STREQ(row->GetTooltipText1(x + 451, y + 44), TextDB.GetText("UIW_MAXSPEED"));
    EXPECT_STREQ(row->GetTooltipText2(x + 333, y + 31), TextDB.GetText("UIW_SOFTATTACK_DESC"));
    // Taken from a point outside the special areas and copied into a string, because more tooltips
    // are asked for before it is compared.
    const std::string status = row->GetTooltipText1(x + 100, y + 10);
    EXPECT_EQ(std::string(row->GetTooltipText1(x + 455, y + 35)), status) << "right of the band: the status";
    EXPECT_NE(status, TextDB.GetText("UIW_MAXSPEED"));
    // To the left of the value band at this height the row has no text at all, which differs from
    // the right, where the status shows.
    EXPECT_EQ(row->GetTooltipText1(x + 300, y + 35), nullptr);
    EXPECT_EQ(row->GetTooltipText2(x + 300, y + 35), nullptr);

    // The brigade band: the artillery's slot names it; an empty slot gives the status text.
    // The slot's text: the type's short description, then its model line.
    auto text = [](const char* t) { return std::string(t ? t : ""); };
    const std::string model = text(human->GetBrigadeModelName(1, int16_t(item->brigade_model))) + " (" +
                              text(GetBrigadeTypeShortName(1)) + "-" + std::to_string(item->brigade_model + 1) + ")";
    const std::string gunsText = text(row->GetTooltipText1(x + 445, y + 10));
    // A search backwards that may start at 0 and nowhere else is a "begins with" test. Text may
    // follow the model line without failing it.
    EXPECT_EQ(gunsText.rfind(text(GetBrigadeTypeShortDesc(1)) + "\n" + model, 0), 0u) << gunsText;
    // Both sides are plain character pointers, so this compares addresses: the row must hand out
    // the database's own text and not a copy.
    EXPECT_EQ(row->GetTooltipText2(x + 445, y + 10), GetBrigadeTypeDesc(1));
    const std::string empty = text(row->GetTooltipText1(x + 429, y + 10));
    EXPECT_EQ(empty.find(model), std::string::npos) << "an empty slot: the status text, " << empty;
    EXPECT_FALSE(empty.empty());
    EXPECT_EQ(row->GetTooltipText2(x + 429, y + 10), nullptr);

    // The picture: the type and model, the long text the type's description.
    ASSERT_NE(row->picture, nullptr);
    // Four pixels inside the picture's corner, wherever the row has placed it.
    const int32_t qx = row->picture->x + 4, qy = row->picture->y + 4;
    const std::string named = row->GetTooltipText1(qx, qy);
    EXPECT_EQ(named.rfind(std::string(GetDivisionTypeName(int32_t(item->division_type))) + "\n", 0), 0u) << named;
    EXPECT_EQ(row->GetTooltipText2(qx, qy), GetDivisionTypeDesc(int32_t(item->division_type)));
}

// Guards the division by the building time. With no days the daily cost must stay finite and the
// order must carry at least one day.
TEST_F(ProductionWindowTest, ABuildTimeOfNoDaysOrdersOneDay)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CProductionWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    ClickButton(page->large_plates[0]);
    Turns(1);
    // The panel selects a model by itself when the plate is clicked, and the order is made from
    // that row's type and model.
    auto* row = dynamic_cast<CModelRow*>(page->model_list->selected);
    ASSERT_NE(row, nullptr);
    CDivisionModel* record = human->GetDivisionModelRecord(uint32_t(row->type), int16_t(row->model));
    ASSERT_NE(record, nullptr);
    const int32_t saved = record->build_time;
    record->build_time = 0;
    // The type's modifiers add days of their own, so they are cleared along with the model's. They
    // may be missing, hence the null checks here and at the restore.
    CDivisionModel* mods = human->GetDivisionTypeModifiers(uint32_t(row->type));
    const int32_t savedMods = mods ? mods->build_time : 0;
    if (mods)
        mods->build_time = 0;
    page->UpdateUnitOrder();
    EXPECT_TRUE(std::isfinite(page->daily_ic));
    const std::vector<CHeard> sent = OfType(ProdSentBy([&] { ClickButton(page->start_button); }), 315);
    // Restored before the ASSERT below. A failing ASSERT leaves the test at once and would
    // otherwise leave the shared model records changed for later tests.
    record->build_time = saved;
    if (mods)
        mods->build_time = savedMods;
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].U32(106), 1u) << "no days count as one";
}

// Checks the bytes behind each button of a queue row. The requests are sent as a client, so the
// queue itself keeps its order throughout.
TEST_F(ProductionWindowTest, QueueRowOrdersGoToTheHost)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CProductionWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->queue_list->head, nullptr);
    auto* row = static_cast<CDevelopmentRow*>(page->queue_list->head->value);
    const CObjectId item = row->item_id;
    struct Prio {
        CButton* button;
        int32_t shift;
    };
    // Up on the first row still asks: the host leaves the queue as it is.
    for (const Prio& p : {Prio{row->prio_up, 1}, Prio{row->prio_top, 999}, Prio{row->prio_down, -1},
                          Prio{row->prio_bottom, -999}}) {
        const std::vector<CHeard> sent = OfType(ProdSentBy([&] { ClickButton(p.button); }), 387);
        ASSERT_EQ(sent.size(), 1u) << p.shift;
        EXPECT_EQ(sent[0].Receiver(), CObjectId(2, 6));
        EXPECT_EQ(sent[0].data.size(), 24u);
        // The item's id lies at offset 14 and the signed shift at 20. Top and bottom are no
        // special commands but shifts of 999 and -999, larger than a queue is expected to be long.
        EXPECT_EQ(sent[0].Id(14), item);
        EXPECT_EQ(sent[0].I32(20), p.shift);
        // Fetched again because the list may have been refilled, which would leave the old row
        // pointer dangling.
        row = static_cast<CDevelopmentRow*>(page->queue_list->head->value);
    }
    // Cancel asks first; the answer sends 317 for the item.
    row = static_cast<CDevelopmentRow*>(page->queue_list->head->value);
    const CObjectId cancelled = row->item_id;
    EXPECT_TRUE(OfType(ProdSentBy([&] { ClickButton(row->cancel_button); }), 317).empty()) << "the box asks first";
    // Answers the question by calling the screen's handler directly, without clicking in the box.
    // The request must name the item that was remembered before the cancel click.
    const std::vector<CHeard> cancel = OfType(ProdSentBy([&] { human->OnConfirmed(3); }), 317);
    ASSERT_EQ(cancel.size(), 1u);
    EXPECT_EQ(cancel[0].Id(14), cancelled);
}

// The row's plus and minus buttons ask for a new size. The cases are chosen so that the upper
// limit, the finished part and the plain step each decide at least once.
TEST_F(ProductionWindowTest, LineButtonsStepBySizeWithinDoneAndNinetyNine)
{
    // Set before the page opens, so that the rows are built with it. TearDown puts the old value
    // back.
    GameConstants.economy.value[78] = 1.0f;
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CProductionWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    CDevelopment* item = nullptr;
    // The first unfinished division or brigade order will do, since the test writes its own size
    // and done into it.
    for (auto* n = human->production_queue.head; n && !item; n = n->next)
        if (n->value && !n->value->IsFinished() && (n->value->IsDivisionOrder() || n->value->IsBrigadeOrder()))
            item = n->value;
    ASSERT_NE(item, nullptr) << "the sample queues a division";
    struct Case {
        int32_t size, done;
        bool plus, shift, ctrl;
        int32_t asked;
    };
    // By case: 95 + 99 stops at 99. 8 - 5 would be 3, but 6 are done, so 7 is the least. 10 + 10
    // is 20 and 10 - 1 is 9. 50 - 99 falls below the 3 done, so 4 is asked.
    const Case cases[] = {{95, 0, true, true, true, 99}, {8, 6, false, true, false, 7}, {10, 0, true, false, true, 20},
                          {10, 0, false, false, false, 9}, {50, 3, false, true, true, 4}};
    for (const Case& c : cases) {
        item->size = c.size;
        item->done = c.done;
        // The size was written straight into the item, so the list is refilled for the row to take
        // it up.
        page->RefillQueueList();
        Turns(1);
        CDevelopmentRow* row = nullptr;
        // The refill makes earlier row pointers worthless, so the item's row is looked up anew for
        // each case.
        for (auto* n = page->queue_list->head; n; n = n->next)
            if (static_cast<CDevelopmentRow*>(n->value)->item_id == item->GetId())
                row = static_cast<CDevelopmentRow*>(n->value);
        ASSERT_NE(row, nullptr);
        const std::vector<CHeard> sent =
            OfType(ProdSentBy([&] { ClickButton(c.plus ? row->line_plus : row->line_minus, c.shift, c.ctrl); }), 388);
        ASSERT_EQ(sent.size(), 1u) << c.size << " " << c.done;
        EXPECT_EQ(sent[0].data.size(), 30u);
        EXPECT_EQ(sent[0].Id(14), item->GetId());
        // The request names the size wanted and not the difference, so sending it twice would not
        // change the queue twice.
        EXPECT_EQ(sent[0].I32(20), c.asked) << c.size << " " << c.done;
    }
}

// Separates count from runs: count is the length of one series within an order, runs is how many
// such orders are sent.
TEST_F(ProductionWindowTest, RunsOfADivisionSendOneOrderEach)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CProductionWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(page->large_plates[0]->disabled) << "U00 may build land divisions";
    ClickButton(page->large_plates[0]);
    Turns(1);
    ASSERT_TRUE(page->unit_panel);
    ASSERT_NE(page->model_list->selected, nullptr) << "the first model is chosen";
    // Starting from 1, Shift brings the count to 6 and the plain minus to 5. Two clicks on the
    // runs button bring the runs from 1 to 3.
    ClickButton(page->count_plus, true, false);
    EXPECT_EQ(page->count, 6) << "Shift adds 5";
    ClickButton(page->count_minus);
    ClickButton(page->runs_plus);
    ClickButton(page->runs_plus);
    EXPECT_EQ(page->count, 5);
    EXPECT_EQ(page->runs, 3);
    // Brings days up to date, because the orders' days are compared with it below.
    page->UpdateUnitOrder();
    const std::vector<CHeard> sent = OfType(ProdSentBy([&] { ClickButton(page->start_button); }), 315);
    ASSERT_EQ(sent.size(), 3u) << "one order per run";
    std::vector<uint32_t> ids;
    for (const CHeard& h : sent) {
        EXPECT_EQ(h.U8(104), 5) << "each of count 5";
        // Byte 34 is the first of the name. A series leaves it empty, since a single name could
        // not serve five divisions.
        EXPECT_EQ(h.U8(34), 0) << "no name for a count above 1";
        EXPECT_EQ(h.U16(32), uint16_t(human->GetEffectiveCapitalId()));
        EXPECT_EQ(h.U32(106), uint32_t(std::max(1, page->days)));
        EXPECT_EQ(h.Id(14), human->GetId());
        // The id proposed for the new item, at offset 20. The country that orders stands at 14.
        const uint32_t id = h.Id(20).id;
        ids.push_back(id);
    }
    std::sort(ids.begin(), ids.end());
    // Equal neighbours would be squeezed out of the sorted ids and the end would move forward. An
    // unmoved end means that there are no duplicates, which would make two orders claim one item.
    EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end()) << "a fresh id each";
    EXPECT_TRUE(page->queue_panel) << "Start shows the queue again";

    // Ctrl and Shift set the limits.
    ClickButton(page->large_plates[0]);
    Turns(1);
    // Both keys together step by 99, so from 1 the count would reach 100 and stops at 99. The same
    // step down stops at 1.
    ClickButton(page->count_plus, true, true);
    EXPECT_EQ(page->count, 99);
    ClickButton(page->count_minus, true, true);
    EXPECT_EQ(page->count, 1);
    const std::vector<CHeard> one = OfType(ProdSentBy([&] { ClickButton(page->start_button); }), 315);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_NE(one[0].U8(34), 0) << "a single division gets a name";
}

// The five sliders share 1000 points. The test checks how BalanceSliders spreads a move, first
// with worked numbers, then with locks and at last with many pseudo-random moves.
TEST_F(ProductionWindowTest, SlidersKeepTheSumAndLockedSharesStay)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CProductionWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    // The values add up to 1000, so 400 is a share of 0.4. The budget request at the end of the
    // test depends on that.
    const float start[5] = {400.0f, 250.0f, 150.0f, 120.0f, 80.0f};
    // Resets the values and also enables the knobs, so a lock set earlier does not reach into the
    // next part.
    auto set = [&] {
        for (int32_t i = 0; i < 5; ++i) {
            page->sliders[i]->value = start[i];
            page->sliders[i]->knob->Enable();
        }
    };
    set();
    const bool none[5] = {};
    bool moved[5] = {false, true, false, false, false};
    // The sum is now 1100 and the 100 too many are taken evenly from the five sliders, 20 each,
    // the moved one included: 250 + 100 - 20 = 330.
    page->sliders[1]->value += 100.0f;
    page->BalanceSliders(moved, none);
    EXPECT_FLOAT_EQ(page->sliders[0]->value, 380.0f);
    EXPECT_FLOAT_EQ(page->sliders[1]->value, 330.0f) << "raised by 100, 20 taken back";
    EXPECT_FLOAT_EQ(page->sliders[2]->value, 130.0f);
    EXPECT_FLOAT_EQ(page->sliders[3]->value, 100.0f);
    EXPECT_FLOAT_EQ(page->sliders[4]->value, 60.0f);

    // With the four others locked the moved one takes the remainder back.
    set();
    // With these locked, slider 1 is the only one that can give anything, so its whole rise of 100
    // is taken back.
    for (int32_t i : {0, 2, 3, 4})
        page->sliders[i]->DisableKnob();
    page->sliders[1]->value += 100.0f;
    page->BalanceSliders(moved, none);
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(page->sliders[i]->value, start[i]) << i;

    // Seeded moves of any slider, some locked: the sum stays 1000 and locked shares never move.
    set();
    uint32_t seed = 12345;
    // A small generator with a fixed seed, so a failure comes back in the same round. The comma
    // first steps the seed and then yields 15 of its upper bits, which vary better than the
    // lowest.
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    page->sliders[3]->DisableKnob();
    for (int32_t k = 0; k < 200; ++k) {
        const int32_t i = int32_t(next() % 5);
        bool m[5] = {};
        m[i] = true;
        const float lockedBefore = page->sliders[3]->value;
        // A move of -200 to 200, held within 0 to 1000 as the slider itself would hold it.
        page->sliders[i]->value = std::clamp(page->sliders[i]->value + float(int32_t(next() % 401) - 200), 0.0f,
                                             1000.0f);
        // Slider 3 is the one locked, so lockedBefore is the value of the slider picked here. A
        // locked knob cannot be moved, and the random move is taken back.
        if (page->sliders[i]->knob->IsLocked())
            page->sliders[i]->value = lockedBefore;
        page->BalanceSliders(m, none);
        float sum = 0.0f;
        for (CSlider* s : page->sliders)
            sum += s->value;
        // Checked after each round, so a small error that builds up over the 200 moves is caught
        // along with a large one. The tolerance allows for float rounding.
        ASSERT_NEAR(sum, 1000.0f, 1e-3f) << k;
        ASSERT_FLOAT_EQ(page->sliders[3]->value, lockedBefore) << k;
    }

    // The budget leaves in the request's order: consumer goods, production at +22, supplies at +26.
    set();
    // The sliders leave in index order as fractions of 1, four bytes apart from offset 18: 400 of
    // 1000 becomes 0.4.
    const std::vector<CHeard> sent = OfType(ProdSentBy([&] { page->SendBudget(); }), 154);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].U32(14), human->GetIndex());
    EXPECT_FLOAT_EQ(sent[0].F32(18), 0.4f);
    EXPECT_FLOAT_EQ(sent[0].F32(22), 0.25f);
    EXPECT_FLOAT_EQ(sent[0].F32(26), 0.15f);
    EXPECT_FLOAT_EQ(sent[0].F32(30), 0.12f);
    EXPECT_FLOAT_EQ(sent[0].F32(34), 0.08f);
    // Leaving the page sends it too.
    const std::vector<CHeard> left = OfType(ProdSentBy([&] { human->ShowSidebarWindow(4); }), 154);
    EXPECT_EQ(left.size(), 1u);
}

// Covers when a moved budget is sent, once at the next day event, and then whose requests the host
// accepts.
TEST_F(ProductionWindowTest, TheDayEventSendsAMovedBudgetAndAnotherPlayersOrdersAreRefused)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CProductionWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    // A moved slider waits for the day event; other events send nothing.
    ClickButton(page->sliders[1]->right_end);
    EXPECT_TRUE(page->budget_changed);
    // A right click locks the reinforcement knob; a step of supplies then leaves it where it stood.
    const CSliderKnob* knob = page->sliders[3]->knob;
    const float reinforcement = page->sliders[3]->value;
    const int32_t kx = knob->x + knob->GetWidth() / 2, ky = knob->y + knob->GetHeight() / 2;
    // The right click is played as an input script of three timed lines, a move onto the knob's
    // middle and the button going down and up.
    PlayInput("0 move " + std::to_string(kx) + " " + std::to_string(ky) + "\n1 down right\n2 up right\n", 5);
    ASSERT_TRUE(page->sliders[3]->knob->IsLocked()) << "a right click locks the knob";
    ClickButton(page->sliders[2]->right_end);
    EXPECT_FLOAT_EQ(page->sliders[3]->value, reinforcement);
    MoveMouseTo(10, 740);
    Turns(1);
    ExpectWindowFrame("windows-production-sliders.png");
    // Handed straight to the page, so the test decides which event comes and no real time has to
    // pass.
    CKVEvent24 tick(_CKVEVT_TIMER_TICK_LOOP_, kSystemReceiverId);
    EXPECT_TRUE(OfType(ProdSentBy([&] { page->HandleEvent(&tick); }), 154).empty());
    CKVEvent24 day(_CKVEVT_TIMER_DAY_, kSystemReceiverId);
    const std::vector<CHeard> budget = OfType(ProdSentBy([&] { page->HandleEvent(&day); }), 154);
    ASSERT_EQ(budget.size(), 1u);
    EXPECT_FALSE(page->budget_changed);
    float sum = 0.0f;
    // The five shares of the request. They must make up the whole budget whatever the two slider
    // steps did.
    for (int at : {18, 22, 26, 30, 34})
        sum += budget[0].F32(at);
    EXPECT_NEAR(sum, 1.0f, 1e-4f);
    // The first day event cleared budget_changed, so a second one finds nothing to send.
    EXPECT_TRUE(OfType(ProdSentBy([&] { page->HandleEvent(&day); }), 154).empty()) << "sent once";

    // The page's orders as the host's intake sees them: taken from U00's player, refused from another.
    auto* row = static_cast<CDevelopmentRow*>(page->queue_list->head->value);
    std::vector<CHeard> orders = OfType(ProdSentBy([&] { ClickButton(row->prio_down); }), 387);
    ClickButton(page->large_plates[0]);
    Turns(1);
    // The unit order joins the priority request. These two and the budget kept from above are the
    // three messages tried on the intake.
    for (const CHeard& h : OfType(ProdSentBy([&] { ClickButton(page->start_button); }), 315))
        orders.push_back(h);
    orders.push_back(budget[0]);
    ASSERT_EQ(orders.size(), 3u);
    const int32_t other = int32_t(GetCountryIdByTag("U01"));
    // The same bytes are offered twice with a different sender, so a refusal can only come from
    // who sent them and not from a damaged message.
    for (const CHeard& h : orders) {
        EXPECT_TRUE(IntakeTakesBytes(h.data, int32_t(human->GetIndex()))) << h.Type();
        EXPECT_FALSE(IntakeTakesBytes(h.data, other)) << h.Type();
    }
}

// Writes known needs into the country and compares the page's figures and texts with sums done by
// hand.
TEST_F(ProductionWindowTest, TheNeedsAndSliderTextsComeFromTheCountry)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CProductionWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    // The flag is global and is switched off for the calculation. It is restored right after the
    // supplies part, with no ASSERT in between that could skip that.
    const bool savedStartup = StartupPeriodFlag;
    StartupPeriodFlag = false;
    const float ic = float(human->GetIC());
    // Held at 1 or more because it is divided by below.
    const float perIC = std::max(human->GetSuppliesFromIC(1.0f, false), 1.0f);
    // The supplies' IC: the day's need less trade in, plus trade out, by what one IC makes.
    human->supplies_need = 10.0f;
    // The other sources of supplies are set to nothing, so that the need and the two trade lines
    // alone decide the result.
    human->free_resources.SetResource(kResourceSupplies, 0.0f);
    for (int32_t line : {CCountry::kLineFromPuppets, CCountry::kLineConvoyedFromPuppets})
        human->SetLine(line, kResourceSupplies, 0.0f);
    human->SetLine(CCountry::kLineTradeIn, kResourceSupplies, 4.0f);
    human->SetLine(CCountry::kLineTradeOut, kResourceSupplies, 1.0f);
    // Of the 10 needed 4 come in by trade and 1 goes out, which leaves 7 to be made at home.
    EXPECT_NEAR(page->SuppliesNeedIC(), ic * 7.0f / perIC, 1e-4f);
    // 10 - 20 + 1 is below zero. The page must show 0 then, as there is no negative need.
    human->SetLine(CCountry::kLineTradeIn, kResourceSupplies, 20.0f);
    EXPECT_FLOAT_EQ(page->SuppliesNeedIC(), 0.0f) << "more coming in than needed needs no IC";
    StartupPeriodFlag = savedStartup;

    // Reinforcement and upgrade: the share of the need met at the slider, and what waits.
    human->reinforce_ic_need = 4.0f;
    human->reinforce_manpower_need = 6.0f;
    human->upgrade_ic_need = 0.0f;
    human->upgrade_divisions = 3;
    human->upgrade_brigades = 1;
    // 100 of the 1000 points is a tenth of the country's IC. With an IC of 20 that would be 2
    // against a need of 4, shown as 50%.
    page->sliders[3]->value = 100.0f;
    char expected[256];
    std::snprintf(expected, sizeof expected, "Reinforcement gets %.0f%% of what it needs, 6.00 manpower wanted.",
                  double(100.0f * ic * 0.1f / 4.0f));
    EXPECT_STREQ(page->GetSliderText(3), expected);
    // The upgrade need was set to 0, so a plain division would have no result. The text gives 100%
    // and still lists what waits.
    EXPECT_STREQ(page->GetSliderText(4), "Upgrades get 100% of what they need: 3 divisions, 1 brigades waiting.")
        << "a need of nothing is met whole";
    const std::string consumer = page->GetSliderText(0);
    // The beginning and one word are checked, since the figures in between depend on the sample's
    // economy.
    EXPECT_EQ(consumer.rfind("Money ", 0), 0u) << consumer;
    EXPECT_NE(consumer.find("Dissent"), std::string::npos) << consumer;
    const std::string supplies = page->GetSliderText(2);
    EXPECT_EQ(supplies.rfind("Makes ", 0), 0u) << supplies;
}

// Asks for texts at points computed from the controls' own positions, so moving a control on the
// page does not break the test.
TEST_F(ProductionWindowTest, TooltipsOfTheConvoysButtonResourcesPlatesAndModels)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CProductionWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    const CButton* bar = page->convoys_button;
    const int32_t bx = bar->x + 4, by = bar->y + 4;
    human->daily_transports_increment = 0.0f;
    human->daily_escorts_increment = 0.0f;
    // The answer must be an empty text and not null, so the two are checked apart.
    ASSERT_NE(page->GetTooltipText1(bx, by), nullptr);
    EXPECT_STREQ(page->GetTooltipText1(bx, by), "") << "no ships from off the map, whatever the pools hold";
    human->daily_transports_increment = 0.5f;
    // The escorts' increase is still 0 and gets no line, so the transports' line is the whole
    // text.
    EXPECT_STREQ(page->GetTooltipText1(bx, by), "Convoy transports Off-map: 0.50\n");

    // The resource rows answer with the resource bar's texts: energy's row is the bar's slot 5.
    const CVisual* energy = page->resource_icons[0];
    // Copied before the page is asked, because the page gets its answer from the same country
    // function.
    const std::string bar5 = human->GetResourceBarText(5);
    const char* shown = page->GetTooltipText1(energy->x + 2, energy->y + 2);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(std::string(shown), bar5);

    // The building rule 2 takes the radar's plate away with its own texts while the country could
    // build radar; a plate the country may not build says so.
    const float savedRule = GameConstants.mod.value[45];
    const uint8_t savedRadar = human->allowed_buildings[8], savedAntiAir = human->allowed_buildings[4];
    // Radar is allowed and anti-air is not, so the radar's message can only come from the rule and
    // the anti-air's only from the missing permission.
    human->allowed_buildings[8] = 1;
    human->allowed_buildings[4] = 0;
    const CButton* radar = page->small_plates[1];
    const CButton* antiAir = page->small_plates[0];
    GameConstants.mod.value[45] = 2.0f;
    EXPECT_STREQ(page->GetTooltipText1(radar->x + 4, radar->y + 4), TextDB.GetText("RULES_PROV_BUILD_DISABLED_IRO"));
    EXPECT_STREQ(page->GetTooltipText2(radar->x + 4, radar->y + 4), TextDB.GetText("RULES_PROV_BUILD_DISABLED_DRO"));
    EXPECT_STREQ(page->GetTooltipText2(antiAir->x + 4, antiAir->y + 4), TextDB.GetText("IWP_NOT_ALLOWED"));
    GameConstants.mod.value[45] = 1.0f;
    // Under rule 1 the plate is an ordinary one that can be built, and such a plate has no long
    // text.
    EXPECT_EQ(page->GetTooltipText2(radar->x + 4, radar->y + 4), nullptr) << "rule 1 leaves radar alone";
    // Rule and permissions are given back before the unit panel is opened below.
    GameConstants.mod.value[45] = savedRule;
    human->allowed_buildings[8] = savedRadar;
    human->allowed_buildings[4] = savedAntiAir;

    // The unit panel: the model picture names the selected model.
    ClickButton(page->large_plates[0]);
    MoveMouseTo(10, 740);
    Turns(1);
    ASSERT_NE(page->model_list->selected, nullptr);
    const auto* row = static_cast<const CModelRow*>(page->model_list->selected);
    const CVisual* picture = page->model_picture;
    const char* block = page->GetTooltipText1(picture->x + 8, picture->y + 8);
    ASSERT_NE(block, nullptr);
    char name[256];
    // Names can be null, and printing null with %s is undefined, so a missing one becomes an empty
    // text.
    auto named = [](const char* text) { return text ? text : ""; };
    std::snprintf(name, sizeof name, "%s\n%s (%s-%d)", named(GetDivisionTypeName(row->type)),
                  named(human->GetDivisionModelName(uint32_t(row->type), int16_t(row->model))),
                  named(GetDivisionTypeShortName(row->type)), row->model + 1);
    // Then a line break and the model's description (no brigades ticked, the equipment rules off).
    EXPECT_EQ(std::string(block),
              std::string(name) + "\n" + human->GetDivisionTypeTooltip(uint32_t(row->type), int16_t(row->model), 2));
    EXPECT_STREQ(page->GetTooltipText2(picture->x + 8, picture->y + 8), GetDivisionTypeDesc(row->type));
}

// A right click on an agreement's row must build the row's own menu and point it at that
// agreement. Elsewhere the page leaves the click to the game screen.
TEST_F(ProductionWindowTest, ATradeAgreementRowsRightClickOpensItsMenu)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CProductionWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->trade_list->head, nullptr) << "the sample's agreement of U00";
    const CListItem* row = page->trade_list->head->value;
    EXPECT_EQ(page->OnRightClick(300, 600), 0) << "elsewhere the game screen builds its own menu";
    // A result of 1 tells the caller that the page has dealt with the click.
    ASSERT_EQ(page->OnRightClick(row->x + 10, row->y + 10), 1);
    ASSERT_NE(human->context_menu, nullptr);
    std::vector<int32_t> commands;
    // Entries that are not CPopupMenuItem are passed over, so the numbers checked below are those
    // of real commands.
    for (auto* n = human->context_menu->head; n; n = n->next)
        if (auto* item = dynamic_cast<CPopupMenuItem*>(n->value))
            commands.push_back(item->command);
    ASSERT_GE(commands.size(), 2u);
    // The row's two commands close the menu. What stands before them is left open, so further
    // entries above do not break the test.
    EXPECT_EQ(commands[commands.size() - 2], 28);
    EXPECT_EQ(commands.back(), 29);
    const CTreaty* treaty = static_cast<const CTradeAgreementRow*>(row)->GetAgreement();
    ASSERT_NE(treaty, nullptr);
    EXPECT_EQ(human->context_unit_id, treaty->GetId()) << "the menu's target is the agreement";
    // Takes the menu down again, so none stays open when the fixture ends the game.
    human->ShowContextMenu(nullptr, 0, CObjectId());
}

}  // namespace
