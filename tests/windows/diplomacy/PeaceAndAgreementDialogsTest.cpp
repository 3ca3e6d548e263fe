// Suing for peace and the trade agreement dialogs: what each step of the peace dialog takes, the
// separate peace of a side's leader, the provinces it lists, the offers both dialogs post, the
// agreement sliders' limits and the rule that lists an agreement for cancelling.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Format.h"
#include "core/GameDate.h"
#include "core/TextDB.h"
#include "core/Rounding.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/diplomacy/Treaty.h"
#include "country/war/Peace.h"
#include "country/war/War.h"
#include "database/GlobalData.h"
#include "engine/EventClasses.h"
#include "engine/GameTimer.h"
#include "engine/EventTypes.h"
#include "engine/InputEvent.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "map/Province.h"
#include "net/DirectPlaySession.h"
#include "support/Heard.h"
#include "support/NetworkIntake.h"
#include "support/SentMessages.h"
#include "ui/TextButton.h"
#include "ui/input/Slider.h"
#include "windows/WindowsFixture.h"
#include "windows/diplomacy/DiplomacyWindow.h"
#include "windows/diplomacy/PeaceConferenceDialog.h"
#include "windows/diplomacy/TradeAgreementDialogs.h"

namespace {

using qvtest::CHeard;

// Both lists live at namespace scope because KeepRouted and KeepQueued are plain functions that
// can capture nothing. SentBy empties them before it fills them, so what they hold belongs to its
// latest run.
std::vector<CHeard> Routed;
std::vector<const CKVEvent*> Queued;

void KeepRouted(const CKVEvent& event)
{
    // Events addressed to the system receiver are dropped here, and SentBy drops them again from
    // the queue, so a test that expects exactly one request is not thrown off by them.
    if (event.GetReceiver() != kSystemReceiverId)
        Routed.push_back(qvtest::HeardOf("routed", event));
}
void KeepQueued(CKVEvent* event) { Queued.push_back(event); }

/** The requests a client's machine sends while `act` runs, routed or queued. */
template <typename Act>
std::vector<CHeard> SentBy(Act act)
{
    // The session is a local that the global pointer refers to while `act` runs, so the old
    // pointer has to be put back before this function returns.
    qvtest::CSentMessagesSession client;
    // Open but not host: the code under test then sees itself as a joined client, whose requests
    // go out as messages that can be recorded.
    client.isOpen = 1;
    client.isHost = 0;
    CDirectPlaySession* saved = DirectPlaySession;
    DirectPlaySession = &client;
    Queued.clear();
    Scheduler.ForEach(KeepQueued);
    // This copy is the baseline. Events already waiting in the scheduler are told apart from new
    // ones by their address, so earlier traffic does not count as sent by `act`.
    const std::vector<const CKVEvent*> before = Queued;
    Routed.clear();
    RouteObserver = KeepRouted;
    act();
    // Taken off right after `act`, so that routing done later by the test does not add to the
    // list.
    RouteObserver = nullptr;
    DirectPlaySession = saved;
    // Routed events come first and newly queued ones after them, so the result is not strictly in
    // the order of sending when an action uses both ways.
    std::vector<CHeard> sent = Routed;
    Queued.clear();
    Scheduler.ForEach(KeepQueued);
    for (const CKVEvent* e : Queued)
        if (std::find(before.begin(), before.end(), e) == before.end() && e->GetReceiver() != kSystemReceiverId)
            sent.push_back(qvtest::HeardOf("queued", *e));
    return sent;
}

int32_t Send(CDiplomaticActionDialog& dialog, uint16_t type, int32_t x, int32_t y)
{
    // The event goes straight to the dialog's handler, past the window and the page that holds it.
    // The handler's return value is passed back because tests read it: 1 means the dialog is
    // finished.
    CInputEvent e(type, kSystemReceiverId);
    e.Fill(0, 0, x, y);
    return dialog.HandleEvent(&e);
}

/** A press and a release on the button. */
int32_t Click(CDiplomaticActionDialog& dialog, const CVisual& at)
{
    // The middle of the widget as last placed, so the dialog must have been drawn in its present
    // step before this is called.
    const int32_t cx = at.x + at.GetWidth() / 2, cy = at.y + at.GetHeight() / 2;
    const int32_t down = Send(dialog, _CKVEVT_MOUSELBDOWN_, cx, cy);
    // A press that returns 1 has already finished the dialog, so no release follows it. This is
    // the case for the button that asks for no tribute.
    return down == 1 ? 1 : Send(dialog, _CKVEVT_MOUSELBUP_, cx, cy);
}

void ClickRow(CDiplomaticActionDialog& dialog, const CListItem& row)
{
    // Rows answer to the release alone. The point is 20 pixels in from the row's left edge and
    // halfway down, taken from the row's current position, so a row that has moved needs a DrawAt
    // before it is clicked again.
    Send(dialog, _CKVEVT_MOUSELBUP_, row.x + 20, row.y + row.GetHeight() / 2);
}

/** An idle event: what the dialog synchronises after every event. */
void Tick(CDiplomaticActionDialog& dialog) { Send(dialog, _CKVEVT_MOUSEMOVE_, 1, 1); }

// Ids come back in list order, which lets callers check the sorting as well as the content. The
// cast is unchecked: pass just the peace dialog's province lists, since other lists hold other row
// types.
std::vector<uint32_t> RowProvinces(const CListBox& list)
{
    std::vector<uint32_t> ids;
    for (auto* n = list.head; n; n = n->next)
        ids.push_back(static_cast<CPeaceProvinceRow*>(n->value)->province_id);
    return ids;
}

// Gives null when the province is not in this list. The pointer stays good when a click moves the
// row, as the same row object changes lists.
CPeaceProvinceRow* RowOf(const CListBox& list, uint32_t province)
{
    for (auto* n = list.head; n; n = n->next)
        if (auto* row = static_cast<CPeaceProvinceRow*>(n->value); row->province_id == province)
            return row;
    return nullptr;
}

/** The daily net of a good made exactly `net` through its production line. */
void SetDailyNet(CCountry& country, int32_t good, float net)
{
    // The production line is shifted by the gap between the wanted and the present net. With a
    // line of 10 and a net of -4, asking for -3 writes 10 + (-3) - (-4) = 11, and the net rises by
    // that 1 to -3. It relies on the net following the line one for one.
    const float line = country.GetLine(CCountry::kLineProduction, good);
    country.SetLine(CCountry::kLineProduction, good, line + net - country.GetDailyNet(good));
}

/** Austria's row in the terms list is drawn in the row colour at the list's top left. */
bool SelectedRowDrawn()
{
    // Reads the frame last drawn, so a frame must have been rendered with the dialog's top left at
    // 376, 104. The area scanned then begins 168 pixels right of and 176 below that corner.
    CImage& back = *CScreen::backBuffer;
    // A failed lock counts as not drawn, and nothing needs unlocking then.
    uint8_t* pixels = back.Lock();
    if (!pixels)
        return false;
    bool drawn = false;
    // The pitch is in bytes, so the row offset is added to the byte pointer before the cast to
    // 16-bit pixels. One pixel with every bit set, which is white, is enough, and both loops stop
    // at it.
    for (int32_t y = 280; y < 292 && !drawn; ++y)
        for (int32_t x = 544; x < 634 && !drawn; ++x)
            drawn = reinterpret_cast<uint16_t*>(pixels + size_t(y) * size_t(back.pitch))[x] == 0xFFFF;
    back.Unlock();
    return drawn;
}

// Shared steps for reaching the dialogs in two ways: by mouse through the diplomacy page, or by
// creating one directly. StartWarOnU02 sets the target that OpenPeace uses; tests that start from
// a sample already at war assign it themselves.
class PeaceAndAgreementDialogsTest : public qvtest::WindowsFixture {
protected:
    /** U00 at war with U02: their pact set aside, the host carries the declaration out. Each side
     *  gets a second member, U01 beside U00 and U03 beside U02, so both leaders have allies. */
    CWar* StartWarOnU02(CHumanCountry* human)
    {
        u02 = GetCountryIdByTag("U02");
        const uint32_t self = human->GetIndex();
        // The pact is cleared in both directions because each country keeps its own relation
        // record toward the other. A missing record is skipped.
        for (auto [a, b] : {std::pair{self, u02}, std::pair{u02, self}})
            if (CRelation* r = GetCountry(a)->GetDiplomacy()->GetRelation(b))
                r->non_aggression = 0;
        // This sends a request and does not start the war itself. The turns that follow give the
        // host time to act on it, and the war can be looked up only after them.
        human->SendSetupWar(u02, 0);
        Turns(3);
        CWar* war = FindWar(human->GetDiplomacy()->GetWarIdWith(u02));
        if (!war)
            return nullptr;
        // U00 may have ended up on either side, so the sides are found by membership and not
        // assumed.
        CAlliance* own = war->attackers->IsMember(self) ? war->attackers : war->defenders;
        CAlliance* theirs = own == war->attackers ? war->defenders : war->attackers;
        // The allies are added at the tail so that U00 and U02 stay first in their lists and keep
        // the lead. A country that has already joined is not added twice.
        for (auto [side, tag] : {std::pair{own, "U01"}, std::pair{theirs, "U03"}})
            if (!side->IsMember(GetCountryIdByTag(tag)))
                side->members.AddTail(GetCountryIdByTag(tag));
        // The declaration's wait before the next action toward U02 is over; Enter closes the war's box.
        human->diplomatic_dates[u02] = CGameDate();
        PressKey(13);
        return war;
    }
    CPeaceDialog* OpenPeace()
    {
        // The caller owns the result: a test deletes it or hands it to the page as its action
        // dialog. Drawing it once places the widgets, without which Click would have no valid
        // positions.
        auto* dialog = dynamic_cast<CPeaceDialog*>(CreateDiplomaticActionDialog(24, u02));
        if (dialog)
            dialog->DrawAt(376, 104);
        return dialog;
    }
    /** The demand (or offer) button, then a frame to place the step's widgets. */
    static void Choose(CPeaceDialog& dialog, bool demand)
    {
        // Works from the first step only, where these buttons are the choice on offer. The cast to
        // CVisual gives both arms of the conditional a common type.
        Click(dialog, demand ? static_cast<CVisual&>(*dialog.demand_button) : *dialog.offer_button);
        dialog.DrawAt(376, 104);
    }
    CDiplomacyWindow* OpenPage(CHumanCountry* human)
    {
        // Goes through the interface button as a player would, then lets one turn pass with the
        // mouse away from it. The result is null if the page shown is not the diplomacy window.
        ClickInterfaceButton(human, BUTTON_VIEW_DIP);
        MoveMouseTo(600, 650);
        Turns(1);
        return dynamic_cast<CDiplomacyWindow*>(ShownPage(human));
    }
    /** The country's row, then the action's row, by the mouse; the dialog it opened. */
    CDiplomaticActionDialog* OpenByMouse(CDiplomacyWindow& page, uint32_t country, uint32_t code)
    {
        // A country missing from the list is not reported here: no click is made, and the check at
        // the end is what returns null.
        for (auto* n = page.country_list->head; n; n = n->next)
            if (static_cast<CCountryPlate*>(n->value)->country_id == country)
                ClickAt(n->value->x + 60, n->value->y + n->value->GetHeight() / 2, true);
        // The action list is walked after the click on the country, so the rows and positions are
        // the ones that stand once that country is selected.
        for (auto* n = page.action_list->head; n; n = n->next)
            if (static_cast<CDiplomaticActionRow*>(n->value)->action_code == code)
                ClickAt(n->value->x + 60, n->value->y + n->value->GetHeight() / 2, true);
        MoveMouseTo(600, 700);
        Turns(1);
        // Null also when a dialog for another action is open. The page owns the dialog returned,
        // so a test that deletes it must clear the page's pointer too.
        return page.action_dialog && page.action_dialog->action_code == code ? page.action_dialog : nullptr;
    }
    // The target for OpenPeace. Despite its name it can hold another country: one test puts U03
    // here.
    uint32_t u02 = 0;
};

// The whole path by mouse, checked against reference frames: page, choice of tribute, terms,
// Cancel, then the agreement offer. The other tests drive the dialogs with direct events and check
// values.
TEST_F(PeaceAndAgreementDialogsTest, TheDialogsOpenFromThePageAndDrawTheirSteps)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    ASSERT_NE(StartWarOnU02(human), nullptr);
    // Added before the dialog is opened, so that Austria is in the selected list from the start
    // and its row can be looked for in the frame.
    human->core_provinces.AddTail(9);
    CDiplomacyWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    auto* peace = dynamic_cast<CPeaceDialog*>(OpenByMouse(*page, u02, 24));
    ASSERT_NE(peace, nullptr) << "sue for peace opens the peace dialog";
    EXPECT_EQ(peace->step, 0);
    ExpectWindowFrame("windows-diplomacy-peace-choice.png");
    const CVisual& demand = *peace->demand_button;
    ClickAt(demand.x + demand.GetWidth() / 2, demand.y + demand.GetHeight() / 2, true);
    MoveMouseTo(600, 700);
    Turns(1);
    // The same dialog must still be open: the choice moves it to its next step and does not finish
    // or replace it.
    ASSERT_EQ(page->action_dialog, peace);
    EXPECT_EQ(peace->step, 1);
    EXPECT_EQ(peace->peace->provinces, (std::vector<uint32_t>{9})) << "U00's core Austria";
    ExpectWindowFrame("windows-diplomacy-peace-terms.png");
    EXPECT_TRUE(SelectedRowDrawn()) << "a white row name in the selected list";

    // Cancel, then U01's trade agreement offer.
    int32_t okX = 0, cancelX = 0, rowY = 0;
    // The page works out where OK and Cancel go for the dialog it shows, so the position is asked
    // for and not written out as a number.
    CDiplomacyWindow::ButtonRowFor(*peace, okX, cancelX, rowY);
    ClickAt(cancelX + 20, rowY + page->cancel_button->GetHeight() / 2, true);
    EXPECT_EQ(page->action_dialog, nullptr);
    // U01's trade waits till February: U03 is offered the agreement, the first days' wait set aside.
    GlobalData.trade_agreements_available = 1;
    auto* offer = dynamic_cast<COfferTradeAgreementDialog*>(OpenByMouse(*page, GetCountryIdByTag("U03"), 21));
    ASSERT_NE(offer, nullptr) << "offer trade agreement opens its dialog";
    // The value is set directly, without a drag. The mouse move and the turn after it let the page
    // take notice, and OK is enabled once a slider is off 0.
    offer->sliders[kResourceMoney]->value = 25.0f;
    MoveMouseTo(600, 700);
    Turns(1);
    EXPECT_FALSE(page->ok_button->disabled);
    ExpectWindowFrame("windows-diplomacy-agreement-offer.png");
    // The money icon, the fifth, beside its slider.
    {
        CImage& back = *CScreen::backBuffer;
        uint8_t* pixels = back.Lock();
        ASSERT_NE(pixels, nullptr);
        // With the dialog at 376, 104, the first icon row starts 42 pixels down and rows are 28
        // apart. The fifth row's sample is therefore at y = 104 + 42 + 112 + 12 = 270 and x = 376
        // + 62 = 438.
        const uint16_t at = reinterpret_cast<uint16_t*>(pixels + size_t(104 + 42 + 28 * 4 + 12) * size_t(back.pitch))[376 + 62];
        // The buffer is unlocked before the comparison, so it is not left locked whatever the
        // result.
        back.Unlock();
        EXPECT_EQ(at, RgbToPixel16(210, 170, 60));
    }
}

// The shortest way through the peace dialog: one press, no terms, and a message with its fixed
// fields alone. It also covers a dialog opened against a country that is no enemy.
TEST_F(PeaceAndAgreementDialogsTest, NoTributePostsTheOfferAtOnce)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    ASSERT_NE(StartWarOnU02(human), nullptr) << "the host set the war up";
    auto* page = dynamic_cast<CDiplomacyWindow*>(human->GetSidebarWindow(22));
    ASSERT_NE(page, nullptr);
    page->SelectCountry(CountryTable[u02]);
    CPeaceDialog* dialog = OpenPeace();
    ASSERT_NE(dialog, nullptr);
    // The page is made to own this dialog in place of its old one, since PerformAction reads the
    // terms from the page's action dialog.
    delete page->action_dialog;
    page->action_dialog = dialog;
    EXPECT_EQ(dialog->step, 0);
    EXPECT_FALSE(dialog->UsesWindowButtons()) << "no OK or Cancel before the choice";
    const CVisual& none = *dialog->no_tribute_button;
    EXPECT_EQ(Send(*dialog, _CKVEVT_MOUSELBDOWN_, none.x + 10, none.y + none.GetHeight() / 2), 1)
        << "the press itself finishes the dialog";
    const std::vector<CHeard> sent = SentBy([&] { page->PerformAction(24); });
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Type(), _CKVEVT_REQ_CREATE_PEACE_OFFER_);
    // An offer without provinces takes 78 bytes. Each province adds a pair of 32-bit numbers, 8
    // bytes, as the test with two provinces shows.
    EXPECT_EQ(sent[0].data.size(), 78u);
    EXPECT_EQ(sent[0].U32(30), human->GetIndex());
    EXPECT_EQ(sent[0].U32(34), u02);
    EXPECT_EQ(sent[0].U8(48), 1u) << "demanding, as constructed";
    EXPECT_EQ(sent[0].U32(58), 0u) << "no value";
    // The four bytes from 62 on are the terms: annexation, puppet, access and disarmament.
    for (int at = 62; at < 66; ++at)
        EXPECT_EQ(sent[0].U8(at), 0u) << at;
    EXPECT_EQ(sent[0].U16(66), 0u) << "no provinces";

    // Against a country it is not at war with, the dialog closes the page at its first event.
    human->ShowSidebarWindow(22);
    // The page is shown first so that there is something to close: the page number 0 afterwards
    // then proves that the dialog did it. Built on the stack, as nothing takes ownership of it.
    CPeaceDialog stray(24, GetCountryIdByTag("U01"), "gfx\\interface\\bg_peace.bmp");
    EXPECT_EQ(Send(stray, _CKVEVT_MOUSEMOVE_, 1, 1), 0);
    EXPECT_EQ(human->sidebar_page, 0u);
}

// A shield can switch between a separate peace and one for the whole side only if its country
// leads that side. Each row opens a new dialog, because the starting flags depend on who leads at
// that time.
TEST_F(PeaceAndAgreementDialogsTest, ALeadersShieldSwitchesTheKindOfPeaceEverySecondClick)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CWar* war = StartWarOnU02(human);
    ASSERT_NE(war, nullptr);
    // The side is looked up by membership, since U02 may be the attacker or the defender.
    CAlliance* theirs = war->attackers->IsMember(u02) ? war->attackers : war->defenders;
    struct Row {
        bool targetShield;
        bool leads;  // the shield's country leads its side
    };
    // Three cases: U00's own shield as leader, U02's shield as leader, and U02's shield while U03
    // leads. U03 is taken out and put back for each, which sets the order without listing it
    // twice.
    for (const Row row : {Row{false, true}, Row{true, true}, Row{true, false}}) {
        SCOPED_TRACE(std::to_string(row.targetShield) + " " + std::to_string(row.leads));
        // U03 takes the lead of U02's side where U02 is not to lead it.
        theirs->members.Remove(GetCountryIdByTag("U03"));
        if (row.leads)
            theirs->members.AddTail(GetCountryIdByTag("U03"));
        else
            theirs->members.AddHead(GetCountryIdByTag("U03"));
        CPeaceDialog* dialog = OpenPeace();
        ASSERT_NE(dialog, nullptr);
        Choose(*dialog, true);
        ASSERT_EQ(dialog->step, 1);
        // A reference into the dialog, so each click's effect shows through it. It must not be
        // used once the dialog is deleted at the end of the row.
        uint8_t& flag = row.targetShield ? dialog->separate_to : dialog->separate_from;
        const uint8_t start = flag;
        EXPECT_EQ(start, row.leads ? 0 : 1) << "a leader starts with its whole side";
        // For a leader the flag starts at 0 and reads 1, 1, 0 over three clicks: the first turns
        // it on, the second changes nothing, the third turns it off. For a country that does not
        // lead it stays at 1.
        const uint8_t separate[3] = {uint8_t(row.leads ? 1 : 1), uint8_t(row.leads ? 1 : 1), uint8_t(row.leads ? 0 : 1)};
        // The score is worked out again exactly when the flag changes: for a leader on clicks one
        // and three, otherwise on none.
        const bool recomputed[3] = {row.leads, false, row.leads};
        for (int click = 0; click < 3; ++click) {
            dialog->war_score = 999;  // a mark the next computation overwrites
            Click(*dialog, row.targetShield ? *dialog->target_shield : *dialog->player_shield);
            EXPECT_EQ(flag, separate[click]) << "click " << click + 1;
            EXPECT_EQ(dialog->war_score != 999, recomputed[click]) << "click " << click + 1;
        }
        // The clicks change the dialog's own flags. An event such as this idle one copies them
        // into the peace record that the offer is built from.
        Tick(*dialog);
        EXPECT_EQ(dialog->peace->separate_from, dialog->separate_from);
        EXPECT_EQ(dialog->peace->separate_to, dialog->separate_to);
        delete dialog;
    }
}

// Follows the provinces through both lists and the record. Of U02's five, the capital and the one
// in a waiting offer are in neither list, the core starts selected, and two are available.
TEST_F(PeaceAndAgreementDialogsTest, TheListsLeaveOutTheCapitalAndPendingProvincesAndMoveRowsBack)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    ASSERT_NE(StartWarOnU02(human), nullptr);
    CCountry* enemy = GetCountry(u02);
    // U02 holds Bohemia (its capital) and Austria; it is given Bosnia, Croatia and Bulgaria too.
    for (int32_t id : {10, 11, 13}) {
        ProvinceAt(id)->SetOwnerQuiet(enemy);
        ProvinceAt(id)->SetControllerQuiet(enemy);
    }
    // Guards the setup: the test expects province 8 to be left out as the capital, which would
    // prove nothing if the capital were another one.
    ASSERT_EQ(uint32_t(enemy->GetCapitalId()), 8u);
    // Croatia is named in an offer waiting for an answer; Austria is a core of U00.
    auto* pending = new CPeace();
    pending->AddProvince(11, u02);
    GlobalData.peaceOffers.AddTail(pending);
    human->core_provinces.AddTail(9);

    CPeaceDialog* dialog = OpenPeace();
    ASSERT_NE(dialog, nullptr);
    Choose(*dialog, true);
    EXPECT_EQ(RowProvinces(*dialog->available_list), (std::vector<uint32_t>{10, 13})) << "Bosnia, Bulgaria by name";
    EXPECT_EQ(RowProvinces(*dialog->selected_list), (std::vector<uint32_t>{9})) << "the core starts selected";
    EXPECT_EQ(dialog->peace->provinces, (std::vector<uint32_t>{9}));
    // The two vectors run in parallel: the entry at an index in new_owners receives the province
    // at the same index. Code that changes one has to change the other.
    EXPECT_EQ(dialog->peace->new_owners, (std::vector<uint32_t>{human->GetIndex()}));

    // Tooltips: a row names its province and region; the band left of the lists the record's first.
    const CPeaceProvinceRow* bosnia = RowOf(*dialog->available_list, 10);
    ASSERT_NE(bosnia, nullptr);
    const char* tip = dialog->GetTooltip(bosnia->x + 20, bosnia->y + 5);
    ASSERT_NE(tip, nullptr);
    EXPECT_NE(std::string(tip).find(ProvinceAt(10)->GetName()), std::string::npos) << tip;
    // This tooltip depends on the height within the band and reads the peace record, not the rows.
    // Three pixels further down is already past the record's single entry, so it gives null.
    tip = dialog->GetTooltip(dialog->x + 60, dialog->y + 262);
    ASSERT_NE(tip, nullptr);
    EXPECT_NE(std::string(tip).find(ProvinceAt(9)->GetName()), std::string::npos) << tip;
    EXPECT_EQ(dialog->GetTooltip(dialog->x + 60, dialog->y + 265), nullptr) << "the record has one province";

    const std::vector<uint32_t> record = dialog->peace->provinces;
    CPeaceProvinceRow* bulgaria = RowOf(*dialog->available_list, 13);
    ASSERT_NE(bulgaria, nullptr);
    ClickRow(*dialog, *bulgaria);
    EXPECT_EQ(RowProvinces(*dialog->selected_list), (std::vector<uint32_t>{9, 13}));
    EXPECT_EQ(dialog->peace->provinces, (std::vector<uint32_t>{9, 13}));
    // The row has just moved to the other list and still has its old position. Drawing places it
    // again, so that the second click lands on it.
    dialog->DrawAt(376, 104);
    ClickRow(*dialog, *bulgaria);
    EXPECT_EQ(dialog->peace->provinces, record) << "there and back restores the record";
    EXPECT_EQ(RowProvinces(*dialog->available_list), (std::vector<uint32_t>{10, 13}));
    // Moving rows about must leave the list scrolled to its top, with the first row visible.
    EXPECT_EQ(dialog->available_list->first_visible, dialog->available_list->head);

    // At the bound of the map's provinces an add is ignored; the row still moves.
    dialog->DrawAt(376, 104);
    // Fills the record to its limit with repeats of province 9, and new_owners to the same length
    // to keep the two parallel. One more entry would exceed the number of provinces on the map.
    dialog->peace->provinces.assign(size_t(GetProvinceCount()), 9u);
    dialog->peace->new_owners.assign(size_t(GetProvinceCount()), human->GetIndex());
    ClickRow(*dialog, *RowOf(*dialog->available_list, 10));
    EXPECT_EQ(dialog->peace->GetProvinceCount(), GetProvinceCount());
    EXPECT_NE(RowOf(*dialog->selected_list, 10), nullptr);
    delete dialog;
}

// Which provinces start selected depends on who gains: a demand preselects U00's cores and claims
// among U02's provinces, while an offer must not list U02's provinces at all.
TEST_F(PeaceAndAgreementDialogsTest, TheGainersCoresAndClaimsStartSelectedOnlyWhenItGainsThem)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    ASSERT_NE(StartWarOnU02(human), nullptr);
    CCountry* enemy = GetCountry(u02);
    for (int32_t id : {10, 13}) {
        ProvinceAt(id)->SetOwnerQuiet(enemy);
        ProvinceAt(id)->SetControllerQuiet(enemy);
    }
    human->claimed_provinces.AddTail(13);  // Bulgaria claimed, Austria a core, Bosnia neither
    human->core_provinces.AddTail(9);
    CPeaceDialog* dialog = OpenPeace();
    ASSERT_NE(dialog, nullptr);
    Choose(*dialog, true);
    EXPECT_EQ(RowProvinces(*dialog->selected_list), (std::vector<uint32_t>{9, 13})) << "the core and the claim";
    EXPECT_EQ(dialog->peace->provinces, (std::vector<uint32_t>{9, 13}));
    EXPECT_EQ(RowProvinces(*dialog->available_list), (std::vector<uint32_t>{10}));
    delete dialog;
    // Offering, U00 gains nothing: U02's provinces, claimed or core, are in neither list.
    dialog = OpenPeace();
    ASSERT_NE(dialog, nullptr);
    Choose(*dialog, false);
    // Both lists are searched, since a province wrongly kept could turn up in either one.
    for (const CListBox* list : {dialog->available_list, dialog->selected_list})
        for (uint32_t id : RowProvinces(*list))
            EXPECT_TRUE(id != 9 && id != 10 && id != 13) << id;
    for (uint32_t id : dialog->peace->provinces)
        EXPECT_TRUE(id != 9 && id != 13) << id;
    delete dialog;
}

// Builds an offer by clicks and reads it back from the bytes sent, so it pins down the message
// layout as well as the points.
TEST_F(PeaceAndAgreementDialogsTest, TheOfferCarriesTwoProvincesAccessAndPuppet)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    ASSERT_NE(StartWarOnU02(human), nullptr);
    CCountry* enemy = GetCountry(u02);
    ProvinceAt(13)->SetOwnerQuiet(enemy);
    ProvinceAt(13)->SetControllerQuiet(enemy);
    auto* page = dynamic_cast<CDiplomacyWindow*>(human->GetSidebarWindow(22));
    ASSERT_NE(page, nullptr);
    page->SelectCountry(CountryTable[u02]);
    CPeaceDialog* dialog = OpenPeace();
    ASSERT_NE(dialog, nullptr);
    delete page->action_dialog;
    page->action_dialog = dialog;
    Choose(*dialog, true);
    // U00 has no core or claim here, so both provinces start out available and have to be picked
    // by hand.
    ASSERT_EQ(RowProvinces(*dialog->available_list), (std::vector<uint32_t>{9, 13}));
    ClickRow(*dialog, *RowOf(*dialog->available_list, 9));
    dialog->DrawAt(376, 104);
    ClickRow(*dialog, *RowOf(*dialog->available_list, 13));
    dialog->DrawAt(376, 104);
    // The two boxes account for the fixed part of the price below: 20 and 70 points, 90 together,
    // on top of the provinces.
    Click(*dialog, *dialog->access_box);
    Click(*dialog, *dialog->puppet_box);
    Tick(*dialog);
    Tick(*dialog);
    // Each province's value is cut to a whole number before adding. Values of 10.6 and 5.7 would
    // count as 10 + 5 = 15, not as 16, so summing first could give another total.
    const int32_t worth = TruncateToInt(double(ProvinceAt(9)->EstimateValue(enemy))) +
                          TruncateToInt(double(ProvinceAt(13)->EstimateValue(enemy)));
    EXPECT_EQ(dialog->peace->points, worth + 20 + 70);
    ASSERT_TRUE(dialog->CanConfirm());
    const std::vector<CHeard> sent = SentBy([&] { page->PerformAction(24); });
    ASSERT_EQ(sent.size(), 1u);
    const CHeard& offer = sent[0];
    ASSERT_EQ(offer.data.size(), 78u + 16u);
    EXPECT_EQ(offer.U32(58), uint32_t(worth + 90));
    EXPECT_EQ(offer.U8(48), 1u);
    const uint8_t terms[4] = {0, 1, 1, 0};  // annexation, puppet, access, disarmament
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(offer.U8(62 + i), terms[i]) << i;
    ASSERT_EQ(offer.U16(66), 2u);
    // Pairs start at byte 68, each a province followed by its new owner: 9 and U00 at 68 and 72,
    // 13 and U00 at 76 and 80.
    EXPECT_EQ(offer.U32(68), 9u);
    EXPECT_EQ(offer.U32(72), human->GetIndex());
    EXPECT_EQ(offer.U32(76), 13u);
    EXPECT_EQ(offer.U32(80), human->GetIndex());
    // The host takes it from U00's player only.
    CKVEvent taken(const_cast<uint8_t*>(offer.data.data()), uint16_t(offer.data.size()));
    // The event is rebuilt from the recorded bytes and offered to the intake twice, with just the
    // sending player changed. The offer names U00 as its maker, so it is accepted for U00 and
    // turned away for U01.
    EXPECT_TRUE(qvtest::IntakeTakes(taken, int32_t(human->GetIndex())));
    EXPECT_FALSE(qvtest::IntakeTakes(taken, int32_t(GetCountryIdByTag("U01")))) << "in another player's name";

    // An offer too large for one event is refused and the dialog stays.
    dialog->peace->provinces.assign(size_t(kPeaceOfferPairLimit + 1), 9u);
    // One pair over the limit is the smallest offer that must be refused. PerformAction is tried
    // as well, to show that it sends nothing even if called without asking CanConfirm.
    dialog->peace->new_owners.assign(size_t(kPeaceOfferPairLimit + 1), human->GetIndex());
    EXPECT_FALSE(dialog->CanConfirm());
    EXPECT_TRUE(SentBy([&] { page->PerformAction(24); }).empty());
}

// Positive amounts are what U00 gives and negative ones what it asks for, so the upper limit of a
// slider follows U00's balance and the lower one U01's. The values left by the table are the ones
// sent later.
TEST_F(PeaceAndAgreementDialogsTest, TheAgreementSlidersFollowBothBalancesAndTheOfferIsSentWhole)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    const uint32_t u01 = GetCountryIdByTag("U01");
    CCountry* target = GetCountry(u01);
    SetDailyNet(*human, kResourceOil, -3.0f);
    SetDailyNet(*human, kResourceMoney, -50.0f);
    SetDailyNet(*target, kResourceMetal, 250.0f);
    SetDailyNet(*target, kResourceEnergy, 0.0f);
    auto* page = dynamic_cast<CDiplomacyWindow*>(human->GetSidebarWindow(22));
    ASSERT_NE(page, nullptr);
    page->SelectCountry(CountryTable[u01]);
    auto* dialog = dynamic_cast<COfferTradeAgreementDialog*>(CreateDiplomaticActionDialog(21, u01));
    ASSERT_NE(dialog, nullptr);
    delete page->action_dialog;
    page->action_dialog = dialog;
    // With nothing given and nothing asked there is no agreement to offer, so OK has to stay off.
    EXPECT_FALSE(dialog->CanConfirm()) << "all sliders at 0";
    struct Row {
        int32_t good;
        float wanted;
        float got;
    };
    // Oil cannot be given on a balance of -3; money and supplies reach 100 whatever the balance;
    // U01 can be asked for 100 metal of its 250 and no energy.
    for (const Row r : {Row{kResourceOil, 50.0f, 0.0f}, Row{kResourceMoney, 120.0f, 99.98f},
                        Row{kResourceSupplies, 30.0f, 30.0f}, Row{kResourceMetal, -120.0f, -99.98f},
                        Row{kResourceEnergy, -10.0f, 0.0f}}) {
        SCOPED_TRACE(r.good);
        dialog->sliders[r.good]->value = r.wanted;
        // The slider accepts whatever is written to it. It is the dialog's timer event that pulls
        // the value back into range, so one has to be sent before reading it.
        Send(*dialog, _CKVEVT_TIMER_TICK_LOOP_, 0, 0);
        EXPECT_NEAR(dialog->sliders[r.good]->value, r.got, 0.02f);
    }
    ASSERT_TRUE(dialog->CanConfirm());
    // The oil knob's tooltip names both limits; a right release on a slider sets it back to 0.
    SetDailyNet(*target, kResourceOil, 12.5f);
    // U01 can spare 12.5 oil, and U00's 300 is cut to the cap of 100, which gives the two numbers
    // expected in the tooltip. The oil slider itself stays at 0, so the offer sent below has no
    // oil in it.
    SetDailyNet(*human, kResourceOil, 300.0f);
    // Places the knob, whose position is used to find the tooltip.
    dialog->DrawAt(376, 104);
    const CVisual& knob = *dialog->sliders[kResourceOil]->knob;
    char limits[512];
    FormatText(limits, sizeof limits, TextDB.GetText("TRADE_SLIDE_LIMIT"), 12.5, 100.0);
    const char* tip = dialog->GetTooltip(knob.x + knob.GetWidth() / 2, knob.y + knob.GetHeight() / 2);
    ASSERT_NE(tip, nullptr);
    EXPECT_STREQ(tip, limits);
    const std::vector<CHeard> sent = SentBy([&] { page->PerformAction(21); });
    ASSERT_EQ(sent.size(), 1u);
    const CHeard& block = sent[0];
    ASSERT_EQ(block.data.size(), 232u);
    EXPECT_EQ(block.Type(), _CKVEVT_DIPLOMATIC_EVENT_);
    EXPECT_EQ(block.U32(14), 21u);
    EXPECT_EQ(block.U32(18), 0u);
    EXPECT_EQ(block.U32(22), human->GetIndex());
    EXPECT_EQ(block.U32(26), u01);
    // Forty 32-bit fields from byte 40 up to 200 go out with all bits set. The six amounts follow
    // at 200 to 223 and two flag bytes at 224 and 225.
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(block.U32(40 + 4 * i), 0xFFFFFFFFu) << i;
    // The order in the message, which is not the order of the table above. Oil and energy are 0
    // because their wishes were cut back, and rare was never touched.
    const float amounts[6] = {30.0f, 0.0f, 0.0f, 0.0f, -99.98f, 99.98f};  // supplies, oil, energy, rare, metal, money
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(block.F32(200 + 4 * i), amounts[i], 0.02f) << i;
    EXPECT_EQ(block.U8(224), 1u);
    EXPECT_EQ(block.U8(225), 1u);
    CSlider& supplies = *dialog->sliders[kResourceSupplies];
    // Done after the offer is recorded, because it clears the supplies that the message was
    // expected to carry.
    EXPECT_EQ(Send(*dialog, _CKVEVT_MOUSERBUP_, supplies.x + 20, supplies.y + supplies.GetHeight() / 2), 3);
    EXPECT_EQ(supplies.value, 0.0f) << "a right release sets the slider back";
}

// First the rule on its own, case by case, then the dialog that uses it. An agreement is listed if
// it is a trade agreement with the chosen country and either carries the flag or has more days
// left than the notice.
TEST_F(PeaceAndAgreementDialogsTest, AnAgreementIsListedForCancellingByItsFlagOrItsDaysLeft)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    const uint32_t self = human->GetIndex();
    const uint32_t u01 = GetCountryIdByTag("U01");
    const uint32_t u03 = GetCountryIdByTag("U03");
    // The second and third numbers are day and month. From day 10 of month 3 to the same day of
    // month 4 counts as 30 days, so day 11 gives 31.
    const CGameDate today(0, 10, 3, 1936);
    // The notice in days. The comparison is strict: an agreement with exactly 30 days left is not
    // listed.
    GlobalData.misc.trade[16] = 30.0f;
    // In partner, 0 stands for U01 and 1 for U03. A diplomacy5 of -1 turns the rule on days left
    // off, so that an agreement without the flag is not listed even with over a year to run.
    struct Row {
        int32_t type;
        uint32_t partner;
        uint8_t cancellable;
        CGameDate expiry;
        float diplomacy5;
        bool listed;
    };
    const Row rows[] = {
        {kTreatyTrade, 0, 1, CGameDate(0, 10, 3, 1936), 0.0f, true},    // the flag: listed whatever the date
        {kTreatyTrade, 0, 0, CGameDate(0, 11, 4, 1936), 0.0f, true},    // 31 days left
        {kTreatyTrade, 0, 0, CGameDate(0, 10, 4, 1936), 0.0f, false},   // 30 days: not more than 30
        {kTreatyTrade, 0, 0, CGameDate(0, 10, 4, 1937), -1.0f, false},  // the notice rule is off
        {kTreatyNonAggression, 0, 1, CGameDate(0, 10, 4, 1937), 0.0f, false},
        {kTreatyTrade, 1, 1, CGameDate(0, 10, 4, 1937), 0.0f, false},  // with another country
    };
    // Taken by reference on purpose: the failure message finds the row's number by subtracting the
    // array's address, which a copy would spoil.
    for (const Row& r : rows) {
        CTreaty treaty;
        treaty.type = r.type;
        treaty.countries[0] = self;
        treaty.countries[1] = r.partner == 0 ? u01 : u03;
        treaty.cancellable = r.cancellable;
        treaty.expiry = r.expiry;
        GlobalData.misc.diplomacy[5] = r.diplomacy5;
        EXPECT_EQ(IsCancellableTradeAgreement(treaty, self, u01, today), r.listed)
            << &r - rows << ": " << TradeAgreementDaysLeft(r.expiry, today) << " days";
    }
    // The loop changes a global setting, so it goes back to 0 before the dialog below is tried.
    GlobalData.misc.diplomacy[5] = 0.0f;

    // Two flagged agreements with U01: both listed in the treaty list's order; marking the
    // second unmarks the first.
    for (int i = 0; i < 2; ++i) {
        // The treaty list keeps these after the dialog is gone. The dialog's rows merely point the
        // way back to them.
        auto* t = new CTreaty(kTreatyTrade);
        t->countries[0] = self;
        t->countries[1] = u01;
        t->cancellable = 1;
        GlobalData.treaties.AddTail(t);
    }
    auto* dialog = dynamic_cast<CCancelTradeAgreementDialog*>(CreateDiplomaticActionDialog(22, u01));
    ASSERT_NE(dialog, nullptr);
    dialog->DrawAt(376, 104);
    // At least two and not exactly two, since the sample may hold other agreements with U01. The
    // new ones were added last, so they are read from the tail.
    ASSERT_GE(dialog->list->GetCount(), 2);
    EXPECT_FALSE(dialog->CanConfirm());
    auto* first = dialog->list->tail->prev->value;
    auto* second = dialog->list->tail->value;
    ClickRow(*dialog, *first);
    EXPECT_TRUE(first->IsMarked());
    ClickRow(*dialog, *second);
    // At most one agreement is marked at a time, which is what lets GetSelectedTreaty give a
    // single answer.
    EXPECT_FALSE(first->IsMarked());
    EXPECT_TRUE(second->IsMarked());
    ASSERT_TRUE(dialog->CanConfirm());
    EXPECT_EQ(dialog->GetSelectedTreaty(), GlobalData.treaties.tail->value);
    delete dialog;
}

// The diplomacy sample: U00 and U01 against U02 and U03 from the start, and U01's separate demand
// of Bulgaria from U03 waiting for its answer. U00 sues U02 from the page; against U03 the dialog
// lists neither U03's capital nor Bulgaria.
TEST_F(PeaceAndAgreementDialogsTest, TheDiplomacySampleStartsAWarOfTwoASideWithAnOfferWaiting)
{
    CHumanCountry* human = StartSampleAs("U00", "sample_diplomacy");
    ASSERT_NE(human, nullptr);
    // Set by hand because this sample starts at war and StartWarOnU02, which would set it, is not
    // called.
    u02 = GetCountryIdByTag("U02");
    const uint32_t u01 = GetCountryIdByTag("U01");
    const uint32_t u03 = GetCountryIdByTag("U03");
    CWar* war = FindWar(human->GetDiplomacy()->GetWarIdWith(u02));
    ASSERT_NE(war, nullptr);
    EXPECT_EQ(war->GetId(), CObjectId(4712, 9101));
    EXPECT_EQ(war->attackers->members.GetCount(), 2);
    EXPECT_EQ(war->defenders->members.GetCount(), 2);
    EXPECT_EQ(war->attackers->GetLeader(), human->GetIndex());
    EXPECT_EQ(war->defenders->GetLeader(), u02);
    EXPECT_TRUE(war->attackers->IsMember(u01));
    EXPECT_TRUE(war->defenders->IsMember(u03));
    // One war covers both enemies, so looking it up through U03 gives the same id as through U02.
    EXPECT_EQ(human->GetDiplomacy()->GetWarIdWith(u03), war->GetId());

    ASSERT_EQ(GlobalData.peaceOffers.GetCount(), 1);
    const CPeace* waiting = GlobalData.peaceOffers.head->value;
    EXPECT_EQ(waiting->from, u01);
    EXPECT_EQ(waiting->to, u03);
    EXPECT_EQ(waiting->provinces, (std::vector<uint32_t>{13}));

    CDiplomacyWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    auto* peace = dynamic_cast<CPeaceDialog*>(OpenByMouse(*page, u02, 24));
    ASSERT_NE(peace, nullptr) << "U00 sues U02 from the page";
    // The first dialog belongs to the page. The pointer is cleared after the delete so that the
    // page does not go on using it or delete it again.
    delete page->action_dialog;
    page->action_dialog = nullptr;

    auto* against = dynamic_cast<CPeaceDialog*>(CreateDiplomaticActionDialog(24, u03));
    ASSERT_NE(against, nullptr);
    against->DrawAt(376, 104);
    Choose(*against, true);
    ASSERT_EQ(against->step, 1);
    // Both lists are joined before comparing, because the test is about which provinces appear at
    // all and not about which of them start selected.
    std::vector<uint32_t> listed = RowProvinces(*against->available_list);
    const std::vector<uint32_t> chosen = RowProvinces(*against->selected_list);
    listed.insert(listed.end(), chosen.begin(), chosen.end());
    // If Bulgaria were U03's capital it would be left out for that reason, and the test could not
    // show that the waiting offer matters.
    ASSERT_NE(GetCountry(u03)->GetCapitalId(), 13) << "Bulgaria is left out as the offer's, not as the capital";
    ASSERT_TRUE(GetCountry(u03)->owned_provinces.Contains(13u));
    std::vector<uint32_t> expected;
    for (auto* n = GetCountry(u03)->owned_provinces.head; n; n = n->next)
        if (int32_t(n->value) != GetCountry(u03)->GetCapitalId() && n->value != 13)
            expected.push_back(n->value);
    // Without this, a U03 that owned nothing else would let two empty lists pass as equal.
    ASSERT_FALSE(expected.empty());
    // The dialog orders its rows by name and the country keeps its provinces in an order of its
    // own, so both are sorted by id first.
    std::sort(listed.begin(), listed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected) << "neither the capital nor Bulgaria";
    delete against;
}

// The leader U00 has taken Austria, which it claims: a demand of U02 starts with it, and the score
// counts both sides until a shield asks for U00 or U02 alone. Austria held by U00's ally goes to it.
TEST_F(PeaceAndAgreementDialogsTest, InTheDiplomacySampleALeaderDemandsWhatItHoldsAndAnAllyKeepsWhatItHolds)
{
    CHumanCountry* human = StartSampleAs("U00", "sample_diplomacy");
    ASSERT_NE(human, nullptr);
    u02 = GetCountryIdByTag("U02");
    const uint32_t self = human->GetIndex();
    const uint32_t u01 = GetCountryIdByTag("U01");
    CWar* war = FindWar(human->GetDiplomacy()->GetWarIdWith(u02));
    ASSERT_NE(war, nullptr);
    // Owner and controller differ here: Austria still belongs to U02 but U00 holds it. That makes
    // it something U00 can demand and also gives U00 its score.
    ASSERT_EQ(ProvinceAt(9)->owner, GetCountry(u02));
    ASSERT_EQ(ProvinceAt(9)->controller, GetCountry(self)) << "U00 holds Austria";
    ASSERT_TRUE(human->claimed_provinces.Contains(9u));

    // The second and third arguments narrow a side to one country, and 0 stands for the whole
    // side. The three results match the dialog before any shield is clicked, after U00's, and
    // after both.
    const int32_t whole = war->ComputeWarScore(self, 0, 0, 0);
    const int32_t alone = war->ComputeWarScore(self, self, 0, 0);
    const int32_t pair = war->ComputeWarScore(self, self, u02, 0);
    EXPECT_GT(whole, 0);
    // The scores have to differ, or the checks after the clicks could pass with the shields doing
    // nothing.
    EXPECT_NE(whole, pair) << "Austria weighs more against U02 alone than against both";

    CDiplomacyWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    auto* dialog = dynamic_cast<CPeaceDialog*>(OpenByMouse(*page, u02, 24));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->separate_from, 0) << "U00 leads its side";
    EXPECT_EQ(dialog->separate_to, 0) << "U02 leads its side";
    const CVisual& demand = *dialog->demand_button;
    ClickAt(demand.x + demand.GetWidth() / 2, demand.y + demand.GetHeight() / 2, true);
    MoveMouseTo(600, 700);
    Turns(1);
    ASSERT_EQ(page->action_dialog, dialog);
    ASSERT_EQ(dialog->step, 1);
    EXPECT_EQ(dialog->war_score, whole);
    EXPECT_EQ(RowProvinces(*dialog->selected_list), (std::vector<uint32_t>{9}));
    EXPECT_TRUE(RowProvinces(*dialog->available_list).empty()) << "U02's only other province is its capital";
    EXPECT_EQ(dialog->peace->new_owners, (std::vector<uint32_t>{self}));
    // Both sides' alliance labels, the whole sides' score and Austria, the one row, in the terms.
    ExpectWindowFrame("windows-diplomacy-peace-sides.png");
    EXPECT_TRUE(SelectedRowDrawn()) << "Austria in the terms";
    // A first click on a leader's shield turns the separate peace on, so the score goes from both
    // whole sides to U00 against U02's side. The click on U02's shield then narrows the other side
    // too.
    Click(*dialog, *dialog->player_shield);
    EXPECT_EQ(dialog->separate_from, 1);
    EXPECT_EQ(dialog->war_score, alone);
    Click(*dialog, *dialog->target_shield);
    EXPECT_EQ(dialog->separate_to, 1);
    EXPECT_EQ(dialog->war_score, pair);
    // Frees the page's dialog before another is created directly. The new one is owned by the
    // test, which deletes it at the end.
    delete page->action_dialog;
    page->action_dialog = nullptr;

    // U01 holds Austria instead: the row names U01 as its receiver and waits in the available list.
    ProvinceAt(9)->SetControllerQuiet(GetCountry(u01));
    // A new dialog is needed, since the lists and their receivers are worked out when the tribute
    // is chosen.
    dialog = OpenPeace();
    ASSERT_NE(dialog, nullptr);
    Choose(*dialog, true);
    // Being claimed by U00 is not enough to start selected: the province must also go to U00. Here
    // its holder U01 would receive it.
    EXPECT_TRUE(RowProvinces(*dialog->selected_list).empty()) << "a claim of U00 that U00 would not gain";
    CPeaceProvinceRow* austria = RowOf(*dialog->available_list, 9);
    ASSERT_NE(austria, nullptr);
    EXPECT_STREQ(austria->receiver_name, GetCountryName(int32_t(u01)));
    ClickRow(*dialog, *austria);
    EXPECT_EQ(dialog->peace->provinces, (std::vector<uint32_t>{9}));
    // The row's receiver is carried into the record: U01 becomes the new owner although U00 is the
    // one making the demand.
    EXPECT_EQ(dialog->peace->new_owners, (std::vector<uint32_t>{u01}));
    delete dialog;
}

// U01 leads neither side, nor does U03: both start with a separate peace that their shields cannot
// change, the score counts the whole sides once the tribute is chosen, and the offer stays separate.
TEST_F(PeaceAndAgreementDialogsTest, InTheDiplomacySampleAMemberThatLeadsNoSideMakesASeparatePeace)
{
    CHumanCountry* human = StartSampleAs("U01", "sample_diplomacy");
    ASSERT_NE(human, nullptr);
    const uint32_t self = human->GetIndex();
    u02 = GetCountryIdByTag("U03");  // the dialog's target
    CWar* war = FindWar(human->GetDiplomacy()->GetWarIdWith(u02));
    ASSERT_NE(war, nullptr);
    auto* page = dynamic_cast<CDiplomacyWindow*>(human->GetSidebarWindow(22));
    ASSERT_NE(page, nullptr);
    page->SelectCountry(CountryTable[u02]);
    CPeaceDialog* dialog = OpenPeace();
    ASSERT_NE(dialog, nullptr);
    delete page->action_dialog;
    page->action_dialog = dialog;
    // Both flags are 1 as soon as the dialog exists, before any tribute is chosen, because neither
    // U01 nor U03 leads.
    EXPECT_EQ(dialog->separate_from, 1);
    EXPECT_EQ(dialog->separate_to, 1);
    Choose(*dialog, true);
    // The score passes 0 for both countries and so counts the whole sides, even though both flags
    // say separate. The flags and the score do not go together here.
    const int32_t whole = war->ComputeWarScore(self, 0, 0, 0);
    EXPECT_EQ(dialog->war_score, whole) << "both shields pressed at the choice";
    // Three rounds cover a leader's full cycle, in which clicks one and three would change the
    // flag, so a shield that wrongly reacted would show up.
    for (int click = 0; click < 3; ++click) {
        Click(*dialog, *dialog->player_shield);
        Click(*dialog, *dialog->target_shield);
        EXPECT_EQ(dialog->separate_from, 1) << click;
        EXPECT_EQ(dialog->separate_to, 1) << click;
        EXPECT_EQ(dialog->war_score, whole) << click;
    }
    const std::vector<CHeard> sent = SentBy([&] { page->PerformAction(24); });
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Type(), _CKVEVT_REQ_CREATE_PEACE_OFFER_);
    EXPECT_EQ(sent[0].U32(30), self);
    EXPECT_EQ(sent[0].U32(34), u02);
    // Bytes 46 and 47 hold the two separate flags, just before the demanding flag at 48.
    EXPECT_EQ(sent[0].U8(46), 1u) << "separate from";
    EXPECT_EQ(sent[0].U8(47), 1u) << "separate to";
}

// U00's two agreements with U01: the one that may be cancelled is listed, the other, ending within the
// notice, is not.
TEST_F(PeaceAndAgreementDialogsTest, InTheDiplomacySampleOnlyTheCancellableAgreementIsListed)
{
    CHumanCountry* human = StartSampleAs("U00", "sample_diplomacy");
    ASSERT_NE(human, nullptr);
    const uint32_t u01 = GetCountryIdByTag("U01");
    // Collected in the order of the treaty list, which the checks below depend on: the agreement
    // that may be cancelled comes first.
    std::vector<CTreaty*> agreements;
    for (auto* n = GlobalData.treaties.head; n; n = n->next)
        if (n->value && n->value->GetType() == kTreatyTrade && n->value->IsBetween(human->GetIndex(), u01))
            agreements.push_back(n->value);
    ASSERT_EQ(agreements.size(), 2u);
    EXPECT_EQ(agreements[0]->cancellable, 1);
    EXPECT_EQ(agreements[1]->cancellable, 0);
    ASSERT_NE(GetCurrentGameDate(), nullptr);
    // Shows why the second agreement is left out: it lacks the flag and its days left do not
    // exceed the notice. With more days left it would be listed as well.
    EXPECT_LE(TradeAgreementDaysLeft(agreements[1]->expiry, *GetCurrentGameDate()),
              int32_t(GlobalData.misc.trade[16]));
    auto* dialog = dynamic_cast<CCancelTradeAgreementDialog*>(CreateDiplomaticActionDialog(22, u01));
    ASSERT_NE(dialog, nullptr);
    dialog->DrawAt(376, 104);
    ASSERT_EQ(dialog->list->GetCount(), 1);
    ClickRow(*dialog, *dialog->list->head->value);
    // Checks that the row leads back to the very treaty object in the global list, not just to one
    // with the same terms.
    EXPECT_EQ(dialog->GetSelectedTreaty(), agreements[0]);
    delete dialog;
}

}  // namespace
