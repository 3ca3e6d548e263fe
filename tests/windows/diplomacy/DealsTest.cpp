// The deal dialog and the trade offer pop-up: what a deal sends, the per-kind limit, the slider
// bounds, the row order, the embargo tabs; the waiting icons' column, the time-out, Enter on a
// demand, and the offer read back from a peer's block with untrusted ids.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Format.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/ResourceIndex.h"
#include "database/GlobalData.h"
#include "database/Technology.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "gamescreen/HumanCountry.h"
#include "map/Province.h"
#include "support/Heard.h"
#include "support/NetworkIntake.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/war/Peace.h"
#include "ui/ListBox.h"
#include "frontend/UserConfig.h"
#include "gamescreen/GameMessages.h"
#include "gamescreen/messages/MessageSetupBox.h"
#include "graphics/Screen.h"
#include "ui/TextButton.h"
#include "ui/input/Slider.h"
#include "windows/WindowsFixture.h"
#include "windows/diplomacy/DiplomacyWindow.h"
#include "windows/diplomacy/NegotiationDialog.h"
#include "windows/diplomacy/ProposalPopups.h"

namespace {

using qvtest::CHeard;

// The observer captures nothing, so what it hears is kept here. DiplomaticEventsOf empties the
// list before each act; a call nested in another's act would wipe the outer list and switch its
// observer off.
std::vector<CHeard> Routed;

// Lets only diplomatic events through, so clicks, ticks and draws in an act do not count. A record
// keeps the event's bytes, which the tests read by offset after the event itself is gone.
void KeepRouted(const CKVEvent& event)
{
    if (event.GetType() == _CKVEVT_DIPLOMATIC_EVENT_)
        Routed.push_back(qvtest::HeardOf("routed", event));
}

// Runs the act with the observer set and hands back a copy of the list, so a later call cannot
// change an earlier result. An empty result means that nothing diplomatic was routed.
template <typename Act>
std::vector<CHeard> DiplomaticEventsOf(Act act)
{
    Routed.clear();
    RouteObserver = KeepRouted;
    act();
    // Reached even when an ASSERT fails inside the act, as that returns from the act's lambda
    // only. Left set, the observer would go on collecting events of later steps.
    RouteObserver = nullptr;
    return Routed;
}

/** A left release at the point, as the input layer builds it. */
void Release(CDrawable& target, int32_t x, int32_t y, uint16_t type = _CKVEVT_MOUSELBUP_)
{
    // The event goes straight to the target's handler, without the mouse state or a turn of the
    // game. The target must therefore already lie where the point is meant to hit.
    CCatalogueEvent event(type, kSystemReceiverId);
    event.SetU32(22, uint32_t(x));
    event.SetU32(26, uint32_t(y));
    target.HandleEvent(&event);
}

/** An event over a copy of the bytes: the event owns its block. */
CCatalogueEvent* EventOver(const std::vector<uint8_t>& bytes)
{
    // Allocated with new[] because the event takes the block over; the caller then owns the event,
    // so the tests hold it in a unique_ptr.
    auto* block = new uint8_t[bytes.size()];
    std::memcpy(block, bytes.data(), bytes.size());
    return new CCatalogueEvent(block, uint16_t(bytes.size()));
}

/** A 232-byte deal block from a peer: all lists empty, the goods as given. */
std::vector<uint8_t> DealBlock(uint32_t proposer, uint32_t target, float metal, float oil)
{
    // The block starts from an event of the same type and receiver id, (2, 9), that the player's
    // own deals carry. Offset 14 holds the action, 22 the proposer and 26 the target.
    CCatalogueEvent event(_CKVEVT_DIPLOMATIC_EVENT_, CObjectId(2, 9));
    event.SetU32(14, 18);
    event.SetU32(22, proposer);
    event.SetU32(26, target);
    // Forty ids of four bytes fill offsets 40 to 199, just up to the goods at 200. All bits set
    // marks an entry as empty; a zero would read as an id.
    for (int i = 0; i < 40; ++i)
        event.SetU32(40 + 4 * i, 0xFFFFFFFFu);
    // The sign is seen from the proposer: above zero it gives the good, below zero it asks for it.
    // So metal 10 and oil -5 offer 10 metal for 5 oil. Metal is the fifth float from 200, oil the
    // second.
    event.SetF32(216, metal);
    event.SetF32(204, oil);
    return std::vector<uint8_t>(event.data, event.data + 232);
}

// Tests that need the page reach it by clicks through OpenPage; the others build a dialog, panel
// or pop-up directly and send it events with Release or a hand-made event. The row finders return
// null when nothing matches, so a test asserts before it uses the row.
class DealsTest : public qvtest::WindowsFixture {
protected:
    // The mouse is moved away before the turn, so the page is drawn without anything under it. The
    // cast gives null when another page is shown, which is why each caller asserts the result.
    CDiplomacyWindow* OpenPage(CHumanCountry* human)
    {
        ClickInterfaceButton(human, BUTTON_VIEW_DIP);
        MoveMouseTo(600, 650);
        Turns(1);
        return dynamic_cast<CDiplomacyWindow*>(ShownPage(human));
    }
    // Puts a made-up row in by the sorted insertion, without the panel's own filling, so names and
    // ids need not exist in the game. The row is given both lists because a click moves it from
    // one to the other.
    static CNegotiationRow* AddRow(CNegotiationPanel& panel, const char* name, uint32_t id, uint32_t kind)
    {
        auto* row = new CNegotiationRow(&panel, name, id, kind, 0, panel.available_list, panel.deal_list);
        InsertNegotiationRowSorted(row, panel.available_list);
        return row;
    }
    /** Clicks the row where the list lays it out now. */
    static void ClickRow(CListBox& list, CNegotiationRow* row)
    {
        // The list is placed at a fixed spot so the row's height on screen can be worked out by
        // hand. It has to be worked out anew for each click, since a row that moved away shifts
        // the ones below it.
        list.SetPosition(400, 300);
        int32_t y = 300;
        // Starts at the first visible row, or at the head when the list has none set, and adds up
        // the heights above the wanted row. With two rows of 16 above it, the release would land
        // at 300 + 32 + 5 = 337.
        for (auto* n = list.first_visible ? list.first_visible : list.head; n && n->value != row; n = n->next)
            y += n->value->GetHeight();
        Release(list, 420, y + 5);
    }
    // The unchecked cast relies on the country list holding nothing but country plates. Null means
    // that the page does not list the country.
    static CListItem* CountryRow(CDiplomacyWindow& page, uint32_t id)
    {
        for (auto* n = page.country_list->head; n; n = n->next)
            if (static_cast<CCountryPlate*>(n->value)->country_id == id)
                return n->value;
        return nullptr;
    }
    // The action list follows the selected country, so a country has to be selected first. Null
    // means the action has no row at all; a row that is there can still be unavailable, which is
    // its own flag.
    static CListItem* ActionRow(CDiplomacyWindow& page, uint32_t code)
    {
        for (auto* n = page.action_list->head; n; n = n->next)
            if (static_cast<CDiplomaticActionRow*>(n->value)->action_code == code)
                return n->value;
        return nullptr;
    }
    // Uses the row's own screen position, so the page must have been laid out before. Unlike
    // Release this is raw input, which takes the whole path from the game screen to the page.
    void ClickPageRow(const CListItem* row) { ClickAt(row->x + 60, row->y + row->GetHeight() / 2, true); }
    /** Whether any pixel of the rectangle has the colour. */
    static bool AnyPixel(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour)
    {
        plat::Surface& back = *CScreen::backBuffer->surface;
        // The right and bottom edges are left out, so a rectangle from y to y + 1 is a single line
        // of pixels. The colour must match exactly in its 16-bit form, so tests convert theirs
        // with RgbToPixel16 first.
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x)
                if (back.PixelAt(x, y) == colour)
                    return true;
        return false;
    }
    // Gives the names from head to tail, so that one comparison checks both the content and the
    // order. Every item in the list has to be a negotiation row.
    static std::vector<std::string> Names(const CListBox& list)
    {
        std::vector<std::string> names;
        for (auto* n = list.head; n; n = n->next)
            names.push_back(static_cast<CNegotiationRow*>(n->value)->name);
        return names;
    }
};

TEST_F(DealsTest, AnEmptyDealSendsEveryIdEmptyAndNoGoods)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CDiplomacyWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    // U01, U00's puppet, may not trade with it: the dialog holds to the host's rule and sends nothing.
    const uint32_t u01 = GetCountryIdByTag("U01");
    page->SelectCountry(CountryTable[u01]);
    // The page's dialog pointer is replaced by hand, so the old dialog is freed first or it would
    // leak. PerformAction then works with the dialog put here.
    delete page->action_dialog;
    page->action_dialog = CreateDiplomaticActionDialog(18, u01);
    ASSERT_NE(dynamic_cast<CNegotiationDialog*>(page->action_dialog), nullptr);
    // Nothing may be routed here: the refusal has to come before an event is sent, not from a host
    // that turns it down afterwards.
    EXPECT_TRUE(DiplomaticEventsOf([&] { page->PerformAction(18); }).empty());

    // The dialog's empty deal as the command builder writes it; the host refuses it, as above.
    EXPECT_TRUE(page->action_dialog->CanConfirm()) << "an empty deal can be offered";
    const CTradeOffer* deal = page->action_dialog->GetTradeOffer();
    ASSERT_NE(deal, nullptr);
    const uint32_t partner = u01;
    // Goes past the page's check and sends through the country itself, so that there is a block to
    // look at even though this partner would be refused.
    const std::vector<CHeard> sent =
        DiplomaticEventsOf([&] { human->SendDiplomaticEvent(partner, 18, DiplomaticOfferOfTrade(*deal)); });
    ASSERT_EQ(sent.size(), 1u);
    const CHeard& block = sent[0];
    EXPECT_EQ(block.Id(8), CObjectId(2, 9));
    EXPECT_EQ(block.U32(14), 18u);
    // Offset 18 holds the answer: 0 for a new offer, while the pop-ups below send 1 to decline and
    // 2 to accept.
    EXPECT_EQ(block.U32(18), 0u);
    EXPECT_EQ(block.U32(22), human->GetIndex());
    EXPECT_EQ(block.U32(26), partner);
    EXPECT_EQ(block.U32(30), 0u);
    // An entry left at zero would name country, province or technology 0 instead of nothing, so
    // all forty are checked.
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(block.U32(40 + 4 * i), 0xFFFFFFFFu) << "entry " << i;
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(block.F32(200 + 4 * i), 0.0f) << "good " << i;
    // Bytes 224 and 225 are the flags that turn a deal into a trade agreement, so a plain deal
    // leaves both at zero.
    for (int at : {224, 225, 230})
        EXPECT_EQ(block.U8(at), 0u) << at;
    EXPECT_EQ(block.U32(226), 0u);

    // The host takes the offer only from the player who leads the proposer.
    std::unique_ptr<CCatalogueEvent> offer(EventOver(block.data));
    // The same block is tried twice and only the player it is said to come from changes, so the
    // difference in the results comes from the sender alone.
    EXPECT_TRUE(qvtest::IntakeTakes(*offer, int32_t(human->GetIndex())));
    EXPECT_FALSE(qvtest::IntakeTakes(*offer, int32_t(partner))) << "another player may not offer for U00";
}

TEST_F(DealsTest, TheDealDialogOpensFromThePageAndTakesARowByClick)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CDiplomacyWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    // Zero stands for "none found yet", and the test on it in the loop keeps the first listed
    // country that the player may offer a deal to. The partner is searched for and not fixed
    // because U01, used elsewhere, is refused.
    uint32_t partner = 0;
    for (uint32_t id : page->ListedCountries())
        if (partner == 0 && id != human->GetIndex() && human->CanPerformDiploAction(18, 0, id, kNullId))
            partner = id;
    ASSERT_NE(partner, 0u) << "U00 may offer somebody a deal";
    CListItem* row = CountryRow(*page, partner);
    ASSERT_NE(row, nullptr);
    ClickPageRow(row);
    // The action row is looked up only after this holds, since the actions shown belong to the
    // selected country.
    ASSERT_EQ(page->selected_country, partner);
    CListItem* trade = ActionRow(*page, 18);
    ASSERT_NE(trade, nullptr) << "at peace a deal is offered";
    ASSERT_TRUE(static_cast<CDiplomaticActionRow*>(trade)->available);
    ClickPageRow(trade);
    auto* dialog = dynamic_cast<CNegotiationDialog*>(page->action_dialog);
    ASSERT_NE(dialog, nullptr);
    MoveMouseTo(600, 650);
    Turns(1);
    // The player's available list lies at (396, 236): its first row goes into the deal below.
    CListBox& available = *dialog->player_panel->available_list;
    ASSERT_FALSE(available.IsEmpty()) << "U00 knows technologies U01 may receive";
    const auto* first = static_cast<CNegotiationRow*>(available.head->value);
    // Read before the click: the click takes the row out of this list, and its head would then be
    // another row.
    const uint32_t tech = first->item_id;
    ClickAt(first->x + 20, first->y + 5, true);
    ASSERT_EQ(dialog->player_panel->deal_list->GetCount(), 1);
    // The clicked technology must take the first slot of its list. A later slot or another list
    // would offer the partner something else, or show the item on the wrong side.
    EXPECT_EQ(dialog->GetTradeOffer()->id_lists[2][0], int32_t(tech)) << "the player gives it";
    MoveMouseTo(600, 650);
    Turns(1);
    ExpectWindowFrame("windows-diplomacy-deal.png");
    int32_t red = 0, green = 0;
    // The expected colour is worked out from the dialog's own chance, so this check holds whatever
    // the chance is and tests only that the line is drawn in the matching colour.
    DiplomaticChanceColour(dialog->chance, red, green);
    EXPECT_TRUE(AnyPixel(560, 612, 740, 636, RgbToPixel16(red, green, 0))) << "the chance line in its colour";
    EXPECT_TRUE(AnyPixel(396, 442, 618, 552, 0)) << "the deal row's black text";
}

TEST_F(DealsTest, ThreeOffersWaitAsIconsAndOneOpens)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    const uint32_t u01 = GetCountryIdByTag("U01");
    const int32_t automatic = UserConfig->GetWord(kUserConfigTradeSingleOffset);
    // With this setting at 0 each offer gets a pop-up of its own, as the count below checks. The
    // value found is put back at the end so other tests see it unchanged.
    UserConfig->SetWord(kUserConfigTradeSingleOffset, 0);
    for (int i = 0; i < 4; ++i) {
        // The metal runs from 10 to 13, so the four offers differ. Each event is freed at the end
        // of its pass, while the pop-up made from it stays.
        std::unique_ptr<CCatalogueEvent> offer(EventOver(DealBlock(u01, human->GetIndex(), 10.0f + float(i), -5.0f)));
        human->OnDiplomaticEvent(offer.get());
    }
    ASSERT_EQ(human->children.children.GetCount(), 4) << "each offer its own pop-up";
    MoveMouseTo(600, 650);
    Turns(1);
    // On the 1024 pixel wide screen this is 976, the column's left edge that other tests set by
    // hand. The icons start at y 78 and follow every 26 pixels, so the click at (996, 90) falls in
    // the first one.
    const int32_t x = CScreen::backBuffer->width - 48;
    ClickAt(x + 20, 78 + 12, true);
    MoveMouseTo(600, 650);
    Turns(1);
    int32_t open = 0;
    // Opening clears a pop-up's pending flag, so this counts the open ones. Exactly one shows that
    // the click did not go through to the icons below.
    for (auto* n = human->children.children.head; n; n = n->next)
        open += static_cast<CProposalPopup*>(n->value)->pending ? 0 : 1;
    EXPECT_EQ(open, 1);
    const uint16_t edge = RgbToPixel16(37, 154, 218);
    // Four icons would stand at 78, 104, 130 and 156. With one opened, the other three close up to
    // the first three places, so the edge must be missing at 156. Each check looks at a single
    // line of pixels.
    for (int32_t y : {78, 104, 130})
        EXPECT_TRUE(AnyPixel(x, y, x + 44, y + 1, edge)) << "an icon's edge at y " << y;
    EXPECT_FALSE(AnyPixel(x, 156, x + 44, 157, edge)) << "no fourth icon";
    // The icons and the open window lie over the map: kept as drawn.
    ExpectWindowFrame("windows-proposals.png", qvtest::Kept{256, 64, 768, 600});
    UserConfig->SetWord(kUserConfigTradeSingleOffset, automatic);
}

TEST_F(DealsTest, OneGoodMovesItsOwnOffsetAndTheStockBoundsTheSlider)
{
    CHumanCountry* human = StartSampleAs("U00", nullptr, false);
    ASSERT_NE(human, nullptr);
    const uint32_t u01 = GetCountryIdByTag("U01");
    CCountry* target = CountryTable[u01];
    // A slider's upper limit is a share of 5000. A stock of 8000 is capped at 5000, which gives
    // 1.0; a stock of 1200 gives 1200 / 5000 = 0.24.
    human->stockpile[kResourceOil] = 8000.0f;
    target->stockpile[kResourceOil] = 1200.0f;
    CNegotiationDialog dialog(18, u01, "gfx\\interface\\bg_action_big_negotiations.bmp");
    EXPECT_FLOAT_EQ(dialog.player_panel->sliders[1]->upper_limit, 1.0f) << "8000 gives at most 5000";
    EXPECT_FLOAT_EQ(dialog.target_panel->sliders[1]->upper_limit * 5000.0f, 1200.0f);

    // Slider i is good i of the block: each alone moves its own offset.
    const int offsets[6] = {200, 204, 208, 212, 216, 220};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // Both sides are cleared in each pass, because the pass before left its own good set and
        // that would show up at a second offset.
        for (CSlider* s : dialog.player_panel->sliders)
            s->value = 0.0f;
        for (CSlider* s : dialog.target_panel->sliders)
            s->value = 0.0f;
        // Both sides move the same good, and the block holds one signed amount for it: what the
        // player gives less what it asks, 100 - 300 = -200. Unequal values show a swapped side as
        // +200.
        dialog.player_panel->sliders[i]->value = 100.0f;
        dialog.target_panel->sliders[i]->value = 300.0f;
        const CDiplomaticOffer block = DiplomaticOfferOfTrade(*dialog.GetTradeOffer());
        for (int j = 0; j < 6; ++j)
            EXPECT_EQ(block.amounts[j], j == i ? -200.0f : 0.0f) << "offset " << offsets[j];
    }
}

TEST_F(DealsTest, RowsSortByKindThenFoldedNameAndASixthOfAKindIsRefused)
{
    CHumanCountry* human = StartSampleAs("U00", nullptr, false);
    ASSERT_NE(human, nullptr);
    const uint32_t u01 = GetCountryIdByTag("U01");
    CNegotiationPanel panel(human->GetIndex(), u01, true);
    // Deleting a row leaves its list node in place, so n->next is still good during the walk. The
    // nodes go only with RemoveAll afterwards.
    for (auto* n = panel.available_list->head; n; n = n->next)
        delete n->value;
    panel.available_list->RemoveAll();
    // Would otherwise still point at a node that RemoveAll has dropped, and ClickRow starts its
    // walk from it.
    panel.available_list->first_visible = nullptr;
    // The tab is set before the rows go in, as it decides later whether a row taken back out of
    // the deal returns to the list or is dropped.
    panel.current_tab = kNegotiationProvince;

    AddRow(panel, "Beta", 11, kNegotiationProvince);
    AddRow(panel, "Tech", 90, kNegotiationTechnology);
    AddRow(panel, "alpha", 12, kNegotiationProvince);
    AddRow(panel, "Beta", 13, kNegotiationProvince);
    // In plain byte order "Beta" would come before "alpha", as capitals sort first; folding the
    // case turns that round. "Tech" comes last because its kind is compared before its name.
    EXPECT_EQ(Names(*panel.available_list), (std::vector<std::string>{"alpha", "Beta", "Beta", "Tech"}));
    EXPECT_EQ(static_cast<CNegotiationRow*>(panel.available_list->head->next->value)->item_id, 11u)
        << "equal names keep their order of arrival";

    std::vector<CNegotiationRow*> provinces;
    // Six provinces, P20 to P25, one more than a deal takes of a kind. They sort in behind the
    // rows above and before the technology.
    for (uint32_t id = 20; id < 26; ++id)
        provinces.push_back(AddRow(panel, ("P" + std::to_string(id)).c_str(), id, kNegotiationProvince));
    for (size_t i = 0; i < 5; ++i)
        ClickRow(*panel.available_list, provinces[i]);
    EXPECT_EQ(panel.deal_list->GetCount(), 5);
    // Nothing else differs between this click and the five before it, so the count that stays at 5
    // comes from the limit. The refused row must also stay out of the deal by its own flag.
    ClickRow(*panel.available_list, provinces[5]);
    EXPECT_EQ(panel.deal_list->GetCount(), 5) << "a sixth province is refused";
    EXPECT_FALSE(provinces[5]->in_deal);
    CNegotiationRow* tech = nullptr;
    for (auto* n = panel.available_list->head; n; n = n->next)
        if (static_cast<CNegotiationRow*>(n->value)->item_kind == kNegotiationTechnology)
            tech = static_cast<CNegotiationRow*>(n->value);
    ASSERT_NE(tech, nullptr);
    ClickRow(*panel.available_list, tech);
    EXPECT_EQ(panel.deal_list->GetCount(), 6) << "another kind has its own five";

    // Back with its tab shown it returns; from another tab it is dropped.
    ClickRow(*panel.deal_list, provinces[0]);
    EXPECT_FALSE(provinces[0]->in_deal);
    EXPECT_TRUE(panel.available_list->Contains(provinces[0]));
    // The provinces tab is still the current one, so a technology that leaves the deal has no
    // place in the list shown. With the province taken back just before, the deal falls from 6
    // rows to 4.
    ClickRow(*panel.deal_list, tech);
    EXPECT_EQ(panel.deal_list->GetCount(), 4);
    EXPECT_FALSE(panel.available_list->Contains(tech));
    // The row is still in use while its own click is handled, so it is only put aside. The release
    // went to the list and not to the panel, so the panel has not cleared it away yet.
    EXPECT_EQ(panel.rows_to_delete.GetCount(), 1) << "deleted at the end of the panel's event";
}

TEST_F(DealsTest, EmbargoesAndTheFirstDaysCloseTheirTabs)
{
    CHumanCountry* human = StartSampleAs("U00", nullptr, false);
    ASSERT_NE(human, nullptr);
    const uint32_t u01 = GetCountryIdByTag("U01");
    CCountry* target = CountryTable[u01];
    GlobalData.misc.economy[48] = 2.0f;
    struct Row {
        const char* what;
        bool trade, tech;
        int32_t daysAfterStart;
        bool unitsOpen, goodsOpen;
        const char* goodsTip;  // null: none
    };
    // The third row has both reasons at once and shows which text wins: the first days come before
    // the embargo. The last row shows that a technology embargo leaves units and goods open.
    const Row rows[] = {
        {"no embargo, trades open", false, false, 400, true, true, nullptr},
        {"a trade embargo", true, false, 400, false, false, "DIPROL_TRADE_EMBARGO"},
        {"first days, even under an embargo", true, false, 0, false, false, "RESOURCE_TRADES_NOT_ENABLED"},
        {"a technology embargo", false, true, 400, true, true, nullptr},
    };
    GameConstants.trade.value[1] = 30.0f;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Both lists are emptied in each pass, so an embargo counts for its own row only. It is
        // the target that holds the embargo against the player, yet the tabs close on both sides
        // of the dialog.
        target->ai_prefs.trade.embargo.RemoveAll();
        target->ai_prefs.tech_sharing.embargo.RemoveAll();
        if (r.trade)
            target->ai_prefs.trade.embargo.AddTail(human->GetIndex());
        if (r.tech)
            target->ai_prefs.tech_sharing.embargo.AddTail(human->GetIndex());
        // Counted from the start date in each pass; otherwise the 400 days of the first rows would
        // add up and the row for the first days would no longer lie in them.
        GameTimer->date = GlobalData.startDate;
        GameTimer->date.AddDays(r.daysAfterStart);
        // Built only after the date and the embargoes are set, since the tabs are read below
        // without any further step that could bring them up to date.
        CNegotiationDialog dialog(18, u01, "gfx\\interface\\bg_action_big_negotiations.bmp");
        for (CNegotiationPanel* panel : {dialog.player_panel, dialog.target_panel}) {
            EXPECT_EQ(panel->units_tab->disabled == 0, r.unitsOpen);
            EXPECT_EQ(panel->resources_tab->disabled == 0, r.goodsOpen);
            if (r.tech) {
                EXPECT_TRUE(panel->technologies_tab->disabled);
            }
        }
        // Drawing gives the tabs their screen positions, which the tooltip lookups below use.
        // Without it those points would not lie on the tabs.
        dialog.DrawAt(376, 104);
        CButton* goods = dialog.target_panel->resources_tab;
        const char* tip = dialog.GetTooltip(goods->x + 4, goods->y + 4);
        if (r.goodsTip) {
            ASSERT_NE(tip, nullptr);
            EXPECT_STREQ(tip, TextDB.GetText(r.goodsTip));
        } else {
            EXPECT_EQ(tip, nullptr);
        }
        CButton* techs = dialog.player_panel->technologies_tab;
        const char* techTip = dialog.GetTooltip(techs->x + 4, techs->y + 4);
        EXPECT_EQ(techTip != nullptr, r.tech);
    }
    target->ai_prefs.trade.embargo.RemoveAll();
    target->ai_prefs.tech_sharing.embargo.RemoveAll();
}

// The provinces tab by economy constant 50, compared exactly: with 1 the player's side may give its
// provinces to anyone, the other side only to an ally or puppet master; with 2 both sides; with any
// other value only between close ties. U00 holds Bulgaria and the target holds Albania, neither a core.
TEST_F(DealsTest, TheProvincesTabFollowsEconomyConstantFiftyAndTheTies)
{
    CHumanCountry* human = StartSampleAs("U00", nullptr, false);
    ASSERT_NE(human, nullptr);
    const uint32_t u01 = GetCountryIdByTag("U01");  // U00's puppet
    const uint32_t u03 = GetCountryIdByTag("U03");
    // The rows for U03 need a country without close ties to the player. Were it an ally, its
    // closed tabs would be expected open.
    ASSERT_FALSE(CountryTable[u03]->IsAlliedWith(human->GetIndex()));
    ProvinceAt(13)->SetControllerQuiet(human);
    struct Row {
        uint32_t target;
        float constant;
        bool playerOpen, targetOpen;
    };
    // The value 1.5 lies between the two that open something and still closes both sides, which
    // shows that the constant is not compared by range. U01 stays open even at 0, through its tie
    // to the player.
    const Row rows[] = {
        {u03, 1.0f, true, false}, {u03, 2.0f, true, true},  {u03, 0.0f, false, false},
        {u03, 1.5f, false, false}, {u01, 1.0f, true, true}, {u01, 0.0f, true, true},
    };
    const float saved = GlobalData.misc.economy[50];
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(GetCountryName(int32_t(r.target))) + " " + std::to_string(r.constant));
        // Each target gets a province to give before the dialog is built; a tab closed for want of
        // one would look the same as a tab closed by the rule. The player's province, 13, was set
        // once above.
        ProvinceAt(12)->SetControllerQuiet(CountryTable[r.target]);
        GlobalData.misc.economy[50] = r.constant;
        CNegotiationDialog dialog(18, r.target, "gfx\\interface\\bg_action_big_negotiations.bmp");
        EXPECT_EQ(dialog.player_panel->provinces_tab->disabled == 0, r.playerOpen);
        EXPECT_EQ(dialog.target_panel->provinces_tab->disabled == 0, r.targetOpen);
    }
    // The constant and both provinces' controllers are shared game data, so they are put back
    // after the last row.
    GlobalData.misc.economy[50] = saved;
    ProvinceAt(12)->SetControllerQuiet(human);
    ProvinceAt(13)->SetControllerQuiet(CountryTable[u03]);
}

TEST_F(DealsTest, WaitingIconsStackAndCloseUpWhenOneOpens)
{
    CHumanCountry* human = StartSampleAs("U00", nullptr, false);
    ASSERT_NE(human, nullptr);
    const uint32_t u01 = GetCountryIdByTag("U01");
    std::vector<CProposalPopup*> popups;
    for (int i = 0; i < 3; ++i) {
        const std::vector<uint8_t> block = DealBlock(u01, human->GetIndex(), 10.0f, -5.0f);
        // The constructor alone enters the pop-up in the country's children; nothing here adds it.
        // The column below follows this order of creation.
        popups.push_back(new CTradeOfferPopup(human, block.data()));
    }
    // Each frame sets the column's start again before drawing, as every waiting icon moves it on
    // by 26: from 52 to 78, 104 and 130. Without the reset a second draw would start below the
    // last icon.
    auto frame = [&] {
        human->proposal_icon_x = 976;
        human->proposal_icon_y = 52;
        human->children.Draw(2);
    };
    frame();
    ASSERT_TRUE(popups[0]->pending && popups[1]->pending && popups[2]->pending);
    EXPECT_EQ(popups[0]->icon_y, 78);
    EXPECT_EQ(popups[1]->icon_y, 104);
    EXPECT_EQ(popups[2]->icon_y, 130);
    EXPECT_TRUE(popups[1]->IsPendingIconAt(986, 114));
    EXPECT_STREQ(popups[1]->GetTooltip(), "") << "a trade offer's icon has no text";

    // The point lies 10 pixels inside the second icon, at 976 and 104. It is sent to all children,
    // so the test also shows that just the pop-up under the point opens.
    Release(human->children, 986, 114);
    EXPECT_FALSE(popups[1]->pending);
    frame();
    EXPECT_EQ(popups[2]->icon_y, 104) << "the third moves up the next frame";

    // Escape declines the open one, which its owner then deletes.
    const std::vector<CHeard> sent = DiplomaticEventsOf([&] {
        // Key code 14 is Escape and 13 is Enter in these events. Only the open pop-up answers,
        // hence one event although two more offers are waiting.
        CCatalogueEvent key(_CKVEVT_KEYUP_, kSystemReceiverId);
        key.SetU32(14, 14);
        human->children.HandleEvent(&key);
    });
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].U32(18), 1u) << "declined";
    EXPECT_EQ(human->children.children.GetCount(), 2);
    EXPECT_FALSE(human->children.children.Contains(popups[1]));
}

// A proposer gone: its icon leaves the column at the next frame and the next event declines it, the
// refusal still naming it. A right release on an open pop-up opens its type's display set-up and
// answers nothing; on a waiting icon it does nothing.
TEST_F(DealsTest, AGoneProposersIconLeavesAndARightReleaseOpensTheDisplaySetUp)
{
    CHumanCountry* human = StartSampleAs("U00", nullptr, false);
    ASSERT_NE(human, nullptr);
    const uint32_t u01 = GetCountryIdByTag("U01");
    const uint32_t u03 = GetCountryIdByTag("U03");
    const std::vector<uint8_t> fromU01 = DealBlock(u01, human->GetIndex(), 10.0f, -5.0f);
    const std::vector<uint8_t> fromU03 = DealBlock(u03, human->GetIndex(), 2.0f, 0.0f);
    auto* gone = new CTradeOfferPopup(human, fromU01.data());
    auto* kept = new CTradeOfferPopup(human, fromU03.data());
    auto frame = [&] {
        human->proposal_icon_x = 976;
        human->proposal_icon_y = 52;
        human->children.Draw(2);
    };
    frame();
    ASSERT_EQ(kept->icon_y, 104);

    // Taking the country out of the table is how a proposer goes. The pointer is kept and put back
    // right after the event, because the country itself still exists.
    CCountry* const proposer = CountryTable[u01];
    CountryTable[u01] = nullptr;
    frame();
    EXPECT_EQ(kept->icon_y, 78) << "the gone proposer's icon leaves no gap";
    const std::vector<CHeard> sent = DiplomaticEventsOf([&] {
        // The move carries no point and hits nothing; any event gives the pop-ups the chance to
        // check whether they still hold. Drawing alone only hides the icon.
        CCatalogueEvent move(_CKVEVT_MOUSEMOVE_, kSystemReceiverId);
        human->children.HandleEvent(&move);
    });
    CountryTable[u01] = proposer;
    // The pop-up is deleted by now, so its pointer may only be compared, as here, and not
    // followed.
    EXPECT_FALSE(human->children.children.Contains(gone));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].U32(18), 1u) << "declined";
    EXPECT_EQ(sent[0].U32(22), u01);
    EXPECT_NEAR(sent[0].F32(216), 10.0f, 1e-6f) << "the offer as received";

    // Looks through the open windows for set-up boxes by type, so that other windows there do not
    // disturb the count.
    auto setUpBoxes = [] {
        std::vector<CMessageSetupBox*> boxes;
        for (auto* n = WindowManager->windows.children.head; n; n = n->next)
            if (auto* box = dynamic_cast<CMessageSetupBox*>(n->value))
                boxes.push_back(box);
        return boxes;
    };
    const std::vector<CHeard> none = DiplomaticEventsOf([&] {
        // After the gap closed the kept icon starts at y 78, so (986, 88) lies on it. The right
        // release comes first, while the icon is still waiting; the left one at the same point
        // then opens it.
        Release(human->children, 986, 88, _CKVEVT_MOUSERBUP_);
        EXPECT_TRUE(setUpBoxes().empty()) << "a waiting icon takes no right release";
        EXPECT_TRUE(kept->pending);
        Release(human->children, 986, 88);
        ASSERT_FALSE(kept->pending);
        // The opened window has to be drawn once before its x and y can be used for the point of
        // the next release.
        frame();
        Release(human->children, kept->x + 40, kept->y + 40, _CKVEVT_MOUSERBUP_);
    });
    EXPECT_TRUE(none.empty()) << "no answer";
    EXPECT_TRUE(human->children.children.Contains(kept));
    const std::vector<CMessageSetupBox*> boxes = setUpBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->message_type, CGameMessageDisplay::GetType(75));
    // Nothing in this test closes the box or the pop-up, so both are deleted here by hand and do
    // not reach later tests.
    delete boxes[0];
    delete kept;
}

TEST_F(DealsTest, AWaitingProposalLapsesOnlyPastItsWeekAndTheTicks)
{
    CHumanCountry* human = StartSampleAs("U00", nullptr, false);
    ASSERT_NE(human, nullptr);
    const uint32_t u01 = GetCountryIdByTag("U01");
    struct Row {
        const char* what;
        int32_t days;
        int32_t ticks;
        bool opened;
        bool declined;
    };
    // Both limits must be passed: day 7 with 1000 ticks stays, and so does day 8 with exactly 320.
    // Only the third row, day 8 with 321, lapses; the last row passes both limits but was opened
    // first.
    const Row rows[] = {
        {"on the seventh day", 7, 1000, false, false},
        {"past the week, 320 ticks", 8, 320, false, false},
        {"past the week, 321 ticks", 8, 321, false, true},
        {"opened before", 8, 1000, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        GameTimer->date = GlobalData.startDate;
        const std::vector<uint8_t> block = DealBlock(u01, human->GetIndex(), 1.0f, 0.0f);
        auto* popup = new CTradeOfferPopup(human, block.data());
        if (r.opened)
            popup->pending = 0;
        // The date moves on after the pop-up is made, as its week counts from its arrival.
        GameTimer->date.AddDays(r.days);
        const std::vector<CHeard> sent = DiplomaticEventsOf([&] {
            // The ticks come in portions of at most 40, so the pop-up has to add them up: 321
            // arrives as eight times 40 and a last 1.
            for (int32_t t = 0; t < r.ticks; t += 40) {
                CCatalogueEvent tick(_CKVEVT_TICK_ANIMATIONS_, kSystemReceiverId);
                tick.SetU32(14, uint32_t(std::min(40, r.ticks - t)));
                human->children.HandleEvent(&tick);
            }
            CCatalogueEvent move(_CKVEVT_MOUSEMOVE_, kSystemReceiverId);
            human->children.HandleEvent(&move);
        });
        EXPECT_EQ(human->children.children.Contains(popup), !r.declined);
        EXPECT_EQ(sent.size(), r.declined ? 1u : 0u);
        // A pop-up that lapsed was deleted by its owner; deleting it again would free it twice.
        if (!r.declined)
            delete popup;
    }
}

TEST_F(DealsTest, EnterAcceptsAPactButNotADemandOrAPeace)
{
    CHumanCountry* human = StartSampleAs("U00", nullptr, false);
    ASSERT_NE(human, nullptr);
    const uint32_t u01 = GetCountryIdByTag("U01");
    CCountry* proposer = CountryTable[u01];
    // The mark is the proposer's claim on the player's land, without which the demand would not be
    // valid and would go for that reason, whatever Enter does.
    proposer->core_claim_marks[human->GetIndex()] = 1;
    // Clears the pending flag to open the pop-up, since keys are for open ones, then sends Enter
    // through the country's children and returns what was answered.
    auto enter = [&](CProposalPopup* popup) {
        popup->pending = 0;
        return DiplomaticEventsOf([&] {
            CCatalogueEvent key(_CKVEVT_KEYUP_, kSystemReceiverId);
            key.SetU32(14, 13);
            human->children.HandleEvent(&key);
        });
    };
    auto* demand = new CTerritoryDemandPopup(human, u01);
    EXPECT_TRUE(enter(demand).empty());
    EXPECT_TRUE(human->children.children.Contains(demand));
    // Removed before the next case, so that it cannot take the keys meant for the peace offer.
    delete demand;

    // A white peace from a country at war with the player: Enter does not end the war, Escape declines.
    auto* peace = new CPeace(CObjectId(4712, 990077));
    peace->from = u01;
    peace->to = human->GetIndex();
    // The pop-up is given only the peace's id, so the peace must be in the global list for it to
    // be found. It is taken off the list again before it is deleted.
    GlobalData.peaceOffers.AddTail(peace);
    human->GetDiplomacy()->GetRelation(u01)->at_war = 1;
    auto* offer = new CPeaceProposalPopup(human, peace->GetId(), u01);
    // Makes sure that the offer is good, so that its staying after Enter comes from the key and
    // not from anything else.
    ASSERT_TRUE(offer->IsStillValid());
    EXPECT_NE(offer->panes[5]->head, nullptr) << "the white peace's line";
    EXPECT_TRUE(enter(offer).empty());
    ASSERT_TRUE(human->children.children.Contains(offer));
    CCatalogueEvent escape(_CKVEVT_KEYUP_, kSystemReceiverId);
    escape.SetU32(14, 14);
    human->children.HandleEvent(&escape);
    EXPECT_FALSE(human->children.children.Contains(offer)) << "declined and gone";
    human->GetDiplomacy()->GetRelation(u01)->at_war = 0;
    GlobalData.peaceOffers.Remove(peace);
    delete peace;
    new CNonAggressionPopup(human, u01);
    // The new pop-up was not stored when it was made, so it is fetched as the last child. Action
    // 19 with answer 2 is the pact accepted.
    const std::vector<CHeard> sent = enter(static_cast<CProposalPopup*>(human->children.children.tail->value));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].U32(14), 19u);
    EXPECT_EQ(sent[0].U32(18), 2u);
    EXPECT_EQ(sent[0].U32(22), u01) << "a pact's answer keeps the proposer first";
    EXPECT_EQ(sent[0].U32(26), human->GetIndex());
}

TEST_F(DealsTest, AnOfferReadBackNamesItsGoodsAndSkipsUntrustedIds)
{
    CHumanCountry* human = StartSampleAs("U00", nullptr, false);
    ASSERT_NE(human, nullptr);
    const uint32_t u01 = GetCountryIdByTag("U01");
    {
        std::vector<uint8_t> block = DealBlock(u01, human->GetIndex(), 10.0f, -5.0f);
        CTradeOfferPopup popup(human, block.data());
        const std::string given = popup.DescribeSide(true);
        const std::string asked = popup.DescribeSide(false);
        // The two sides are told apart by the sign, and the asked amount is shown without it: -5
        // reads as "5.0". The proposer's side is the one asked for with true.
        EXPECT_NE(given.find(std::string("10.0 ") + TextDB.GetText("RESOURCE_METAL")), std::string::npos) << given;
        EXPECT_NE(asked.find(std::string("5.0 ") + TextDB.GetText("RESOURCE_OIL")), std::string::npos) << asked;
    }

    // A province off the map names nothing; a proposer id past the table makes the offer void.
    std::vector<uint8_t> bad = DealBlock(400, human->GetIndex(), 0.0f, 0.0f);
    const uint32_t offMap = 0xFFFF;
    std::memcpy(bad.data() + 40, &offMap, 4);
    const std::vector<CHeard> sent = DiplomaticEventsOf([&] {
        auto* voided = new CTradeOfferPopup(human, bad.data());
        EXPECT_EQ(voided->DescribeSide(true), TextDB.GetText("CONVOY_NADA"));
        EXPECT_FALSE(voided->IsStillValid());
        // A drawn icon moves this value on, so 52 after the draw means that no place in the column
        // was taken.
        human->proposal_icon_y = 52;
        human->children.Draw(2);
        EXPECT_EQ(human->proposal_icon_y, 52) << "an invalid offer draws no icon";
        CCatalogueEvent move(_CKVEVT_MOUSEMOVE_, kSystemReceiverId);
        human->children.HandleEvent(&move);
        EXPECT_FALSE(human->children.children.Contains(voided));
    });
    // Declining would need a country to send the answer to. The pop-up is removed all the same, so
    // a void offer does not stay for good.
    EXPECT_TRUE(sent.empty()) << "no answer to a country that is none";
}

/** A pane's wrapped lines joined again. */
std::string PaneText(const CProposalPopup& popup, int pane)
{
    std::string text;
    for (auto* n = popup.panes[pane]->head; n; n = n->next) {
        // A space goes in only where a line does not already end in one, so the joined text can be
        // compared with the unwrapped sentence.
        if (!text.empty() && text.back() != ' ')
            text += ' ';
        text += static_cast<CTextListItem*>(n->value)->full_text;
    }
    return text;
}

// What a deal and an agreement say: items by ", ", a good after them by "and", the asked goods
// negated; the agreement's headline and its efficiency estimate; its acceptance answers action 18
// with the flag set.
TEST_F(DealsTest, TheTradeOfferSaysWhatEachSideGivesAndAnAgreementItsEfficiency)
{
    CHumanCountry* human = StartSampleAs("U00", nullptr, false);
    ASSERT_NE(human, nullptr);
    const uint32_t u01 = GetCountryIdByTag("U01");
    CCountry* proposer = CountryTable[u01];
    const std::string andText = std::string(" ") + TextDB.GetText("INVAND") + " ";
    std::vector<uint8_t> block = DealBlock(u01, human->GetIndex(), 10.0f, -5.0f);
    // The two given provinces take the first slots from offset 40, and the asked technology sits
    // at 100. Three kinds of content on two sides show a mix-up of lists at once.
    const uint32_t given[2] = {9, 13}, technology = 1010;
    std::memcpy(block.data() + 40, &given[0], 4);
    std::memcpy(block.data() + 44, &given[1], 4);
    std::memcpy(block.data() + 100, &technology, 4);
    auto* tech = dynamic_cast<CTechApplication*>(FindRegisteredObject(CObjectId(17, technology)));
    ASSERT_NE(tech, nullptr);
    for (const bool agreement : {false, true}) {
        SCOPED_TRACE(agreement ? "agreement" : "deal");
        // Both flag bytes are set together, and the rest of the block is the same in both passes,
        // so the differences in text come from the flags.
        block[224] = block[225] = agreement ? 1 : 0;
        auto* popup = new CTradeOfferPopup(human, block.data());
        EXPECT_NE(PaneText(*popup, 2).find(agreement ? "trade agreement" : "a deal"), std::string::npos)
            << PaneText(*popup, 2);
        EXPECT_EQ(PaneText(*popup, 3), std::string(ProvinceAt(9)->GetName()) + ", " + ProvinceAt(13)->GetName() +
                                           andText + "10.0 " + TextDB.GetText("RESOURCE_METAL"));
        EXPECT_EQ(PaneText(*popup, 5), std::string(tech->GetName()) + andText + "5.0 " + TextDB.GetText("RESOURCE_OIL"));
        char estimate[256] = {};
        // The estimate is the mean of what each side gets from the other, in percent: with 1.0 on
        // both sides (1.0 + 1.0) * 0.5 * 100 = 100. For a plain deal the buffer stays empty, and
        // so must the pane.
        if (agreement)
            FormatText(estimate, sizeof estimate, TextDB.GetText("TA_EFF_EST"),
                       (double(human->GetTradeEfficiency(u01)) + double(proposer->GetTradeEfficiency(human->GetIndex()))) *
                           0.5 * 100.0);
        EXPECT_EQ(PaneText(*popup, 6), estimate);
        // At peace, both ways are open: the whole amount arrives.
        if (agreement) {
            EXPECT_EQ(PaneText(*popup, 6), "Estimated trade efficiency: 100");
        }
        // Accept is called directly and not through an event, so the owner does not remove the
        // pop-up and the test deletes it itself.
        const std::vector<CHeard> sent = DiplomaticEventsOf([&] { popup->Accept(); });
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].U32(14), 18u) << "a deal's action, also for an agreement";
        EXPECT_EQ(sent[0].U32(18), 2u);
        EXPECT_EQ(sent[0].U8(224), agreement ? 1u : 0u);
        EXPECT_EQ(sent[0].U8(225), agreement ? 1u : 0u);
        EXPECT_EQ(sent[0].U32(100), technology) << "the asked technology carried back";
        delete popup;
    }
}

// What the other proposals say: a peace's terms and sides, a white peace, military access in one
// pane, an invitation's members; an invitation to a player in a faction and a demand whose provinces
// are no longer marked are declined at their first event.
TEST_F(DealsTest, TheProposalsSayTheirTermsAndLapseWhenTheyCannotBeAnswered)
{
    CHumanCountry* human = StartSampleAs("U00", nullptr, false);
    ASSERT_NE(human, nullptr);
    const uint32_t self = human->GetIndex();
    const uint32_t u01 = GetCountryIdByTag("U01"), u02 = GetCountryIdByTag("U02"), u03 = GetCountryIdByTag("U03");
    auto text = [](const char* key, const char* name) {
        char out[512];
        FormatText(out, sizeof out, TextDB.GetText(key), name);
        return std::string(out);
    };

    // U02 at war with U00 offers Bulgaria to U01 and access, for its side, with U00 alone.
    human->GetDiplomacy()->GetRelation(u02)->at_war = 1;
    auto* peace = new CPeace(CObjectId(4712, 990078));
    peace->from = u02;
    peace->to = self;
    peace->value = 30.0f;
    peace->demanding = 0;
    peace->separate_to = 1;
    peace->access_term = 1;
    peace->AddProvince(13, u01);
    GlobalData.peaceOffers.AddTail(peace);
    auto* terms = new CPeaceProposalPopup(human, peace->GetId(), u02);
    char province[512];
    FormatText(province, sizeof province, TextDB.GetText("PEACETERM_PROV2"), ProvinceAt(13)->GetName(),
               GetCountryName(int32_t(u01)));
    const std::string said = PaneText(*terms, 5);
    // A search backwards from position 0 can match only at the start, so this checks that the text
    // begins with the province term followed by the access term.
    EXPECT_EQ(said.rfind(std::string(province) + ". " + TextDB.GetText("PEACE_ACCESS"), 0), 0u) << said;
    // The offering side speaks for its whole alliance and is named as leader, while separate_to
    // makes the player's side a single nation. The two use different texts, so a swap would show.
    EXPECT_NE(said.find("(" + text("POLEADER", GetCountryName(int32_t(u02))) + " / " +
                        text("PONATION", GetCountryName(int32_t(self))) + ")"),
              std::string::npos)
        << said;
    delete terms;
    // The province and the access term are still in the peace; the value of 0 alone makes it read
    // as a white peace.
    peace->value = 0.0f;
    auto* white = new CPeaceProposalPopup(human, peace->GetId(), u02);
    EXPECT_EQ(PaneText(*white, 5), TextDB.GetText("ANSWERPEACEWHI"));
    delete white;
    GlobalData.peaceOffers.Remove(peace);
    delete peace;
    human->GetDiplomacy()->GetRelation(u02)->at_war = 0;

    auto* access = new CMilitaryAccessPopup(human, u03);
    EXPECT_EQ(PaneText(*access, 3), std::string(TextDB.GetText("AOW_MILACC2")) + TextDB.GetText("AOW_MILACC3"));
    EXPECT_TRUE(PaneText(*access, 4).empty()) << "both lines in one pane";
    delete access;

    // An alliance of a country at peace alone, then with two more: the members joined by "and"
    // before the last. U00 is allied with U01, so it would leave that alliance.
    ASSERT_NE(human->GetAlliance(), nullptr);
    std::vector<uint32_t> members;
    // Countries at peace go to the front and those at war to the back, so the first entry is at
    // peace if any of them is. The assertion after the loop catches the case where none is.
    for (const char* tag : {"U02", "U03", "ALI", "U07", "U01"})
        if (const uint32_t c = GetCountryIdByTag(tag); !CountryTable[c]->IsAtWar())
            members.insert(members.begin(), c);  // a country at peace leads
        else
            members.push_back(c);
    ASSERT_FALSE(CountryTable[members[0]]->IsAtWar()) << "a leader at peace";
    members.resize(3);
    auto* alliance = new CAlliance(CObjectId(4711, 990003));
    alliance->members.AddTail(members[0]);
    // A single member is the inviter itself, so there is nobody to list and the pane stays empty.
    auto* alone = new CAllianceInvitationPopup(human, alliance->GetId());
    EXPECT_TRUE(PaneText(*alone, 4).empty()) << PaneText(*alone, 4);
    EXPECT_EQ(PaneText(*alone, 5), TextDB.GetText("LEAVECURRENT"));
    delete alone;
    alliance->members.AddTail(members[1]);
    alliance->members.AddTail(members[2]);
    auto* three = new CAllianceInvitationPopup(human, alliance->GetId());
    // Three members show both joints: a comma between the first two and the word for "and" before
    // the last. The order is that in which they joined.
    EXPECT_EQ(PaneText(*three, 4), std::string(TextDB.GetText("INVALONG")) + GetCountryName(int32_t(members[0])) +
                                       ", " + GetCountryName(int32_t(members[1])) + " " + TextDB.GetText("INVAND") +
                                       " " + GetCountryName(int32_t(members[2])));
    delete three;

    // Lapsing at the first event, pending or open.
    CAxisAlliance axis;
    CAlliance* const own = human->alliance;
    CCountry* demander = CountryTable[u03];
    demander->core_claim_marks[self] = 1;
    auto* invited = new CAllianceInvitationPopup(human, alliance->GetId());
    auto* demand = new CTerritoryDemandPopup(human, u03);
    EXPECT_TRUE(invited->IsStillValid());
    EXPECT_TRUE(demand->IsStillValid());
    // Both pop-ups were valid a moment ago. This puts the player in a faction and the next line
    // clears the claim, so each now fails for one known reason.
    human->alliance = &axis;
    demander->core_claim_marks[self] = 0;
    human->proposal_icon_y = 52;
    human->children.Draw(2);
    EXPECT_EQ(human->proposal_icon_y, 52) << "neither shows";
    // An answer ends the event's round, so each takes its own event.
    for (int i = 0; i < 2; ++i) {
        CCatalogueEvent move(_CKVEVT_MOUSEMOVE_, kSystemReceiverId);
        human->children.HandleEvent(&move);
    }
    // The faction is a local object, so the player's own alliance must be back before the test
    // ends and the pointer goes stale.
    human->alliance = own;
    EXPECT_FALSE(human->children.children.Contains(invited));
    EXPECT_FALSE(human->children.children.Contains(demand));
    // Deleted last, after the pop-ups that look it up by id are gone.
    delete alliance;
}

TEST_F(DealsTest, AnInvitationIntoAnAllianceWithoutMembersIsDeclinedUnseen)
{
    CHumanCountry* human = StartSampleAs("U00", nullptr, false);
    ASSERT_NE(human, nullptr);
    auto* empty = new CAlliance(CObjectId(4711, 990001));
    // The alliance can be found by its id, so the invitation is void for its lack of members and
    // not because the alliance is unknown.
    ASSERT_EQ(FindAlliance(empty->GetId()), empty);
    const std::vector<CHeard> sent = DiplomaticEventsOf([&] {
        auto* popup = new CAllianceInvitationPopup(human, empty->GetId());
        human->proposal_icon_y = 52;
        human->children.Draw(2);
        EXPECT_EQ(human->proposal_icon_y, 52) << "never shown";
        EXPECT_TRUE(popup->pending);
        CCatalogueEvent move(_CKVEVT_MOUSEMOVE_, kSystemReceiverId);
        human->children.HandleEvent(&move);
        EXPECT_FALSE(human->children.children.Contains(popup));
    });
    // The inviter is taken from the members, and there are none, so the pop-up goes without
    // sending an answer.
    EXPECT_TRUE(sent.empty()) << "nobody to answer";
    delete empty;
}

// The diplomacy sample's allies U02 and U03: U02 may give Croatia, the core of U03's it holds, and
// U03 Bulgaria, which is no core of its own; the dialog opens from the page for the player U02.
TEST_F(DealsTest, TheDiplomacySampleAlliesTradeProvincesBothWays)
{
    CHumanCountry* human = StartSampleAs("U02", "sample_diplomacy");
    ASSERT_NE(human, nullptr);
    const uint32_t u03 = GetCountryIdByTag("U03");
    ASSERT_TRUE(CountryTable[u03]->IsAlliedWith(human->GetIndex()));
    // A core of U03 would be kept back from a deal, so this is needed for the province to appear
    // in the list below.
    ASSERT_FALSE(ProvinceAt(13)->IsCoreOf(CountryTable[u03]));
    CDiplomacyWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    CListItem* row = CountryRow(*page, u03);
    ASSERT_NE(row, nullptr);
    ClickPageRow(row);
    ASSERT_EQ(page->selected_country, u03);
    CListItem* trade = ActionRow(*page, 18);
    ASSERT_NE(trade, nullptr);
    ClickPageRow(trade);
    auto* dialog = dynamic_cast<CNegotiationDialog*>(page->action_dialog);
    ASSERT_NE(dialog, nullptr) << "the deal is offered to the ally";
    // The oil sliders (the second of the block): U02 may offer 5000 of its 8000, U03 all its 1000.
    EXPECT_FLOAT_EQ(dialog->player_panel->sliders[1]->upper_limit, 1.0f);
    // The limit is a share of 5000, so 1000 in stock gives about 0.2. The tolerance of 1 leaves
    // room for what the turns run so far have used up.
    EXPECT_NEAR(dialog->target_panel->sliders[1]->upper_limit * 5000.0f, 1000.0f, 1.0f) << "less a day's use";
    // Province 11 is what the player can give and 13 what the ally can give; each has to turn up
    // in its own panel only.
    for (auto [panel, province] : {std::pair{dialog->player_panel, 11u}, std::pair{dialog->target_panel, 13u}}) {
        SCOPED_TRACE(province);
        EXPECT_FALSE(panel->provinces_tab->disabled);
        panel->current_tab = kNegotiationProvince;
        // Setting the tab by hand does not change the rows, so the list is filled again. Exactly
        // one row shows that provinces which may not be given are left out.
        panel->FillAvailableList();
        ASSERT_EQ(panel->available_list->GetCount(), 1);
        EXPECT_EQ(static_cast<CNegotiationRow*>(panel->available_list->head->value)->item_id, province);
    }
}

}  // namespace

TEST_F(DealsTest, BothAnswersCarryTheOfferBackByteForByte)
{
    CHumanCountry* human = StartSampleAs("U00", nullptr, false);
    ASSERT_NE(human, nullptr);
    const uint32_t u01 = GetCountryIdByTag("U01");
    std::vector<uint8_t> received = DealBlock(u01, human->GetIndex(), 10.0f, -5.0f);
    // The entries lie in four different lists, and 84 is not the first slot of its list, so an
    // answer that packed the ids together or rebuilt the lists would differ.
    const uint32_t entries[][2] = {{40, 7}, {84, 3}, {120, 55}, {140, 4}};
    for (const auto& [at, id] : entries)
        std::memcpy(received.data() + at, &id, 4);
    const float money = -2.5f;
    std::memcpy(received.data() + 220, &money, 4);
    received[224] = 1;  // one flag byte set: the answer sets both
    // Four different bytes, so a value cut short or written in another byte order would not match.
    const uint32_t days = 0x01020304;
    std::memcpy(received.data() + 226, &days, 4);
    received[230] = 9;

    for (const uint32_t answer : {2u, 1u}) {
        // The expected answer is the received block with only the answer and the second flag
        // changed; every other byte, the sides and the signs of the goods included, must come back
        // as it was.
        std::vector<uint8_t> golden = received;
        golden[18] = uint8_t(answer);
        golden[225] = 1;
        const std::vector<CHeard> sent = DiplomaticEventsOf([&] {
            // The pop-up lives only inside the act. Accept and Decline send the answer but do not
            // delete it, so it can be a local object here.
            CTradeOfferPopup popup(human, received.data());
            if (answer == 2)
                popup.Accept();
            else
                popup.Decline();
        });
        ASSERT_EQ(sent.size(), 1u) << answer;
        ASSERT_EQ(sent[0].data.size(), 232u);
        // The comparison starts at the receiver id at offset 8. The eight bytes before it are left
        // out, as they are not part of the offer.
        for (size_t i = 8; i < 232; ++i)
            EXPECT_EQ(sent[0].data[i], golden[i]) << "answer " << answer << " byte +" << i;
    }
}
