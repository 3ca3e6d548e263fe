// The diplomatic action dialogs that let the player pick something, and what confirming each
// action sends: the expeditionary force's unit, the nation to liberate, the treaty to cancel, the
// refusal of forces that sends nothing, and the chance lines that draw no world random numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/GameDate.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/diplomacy/Treaty.h"
#include "country/war/RevoltDefinition.h"
#include "database/GlobalData.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "gamescreen/HumanCountry.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "net/DirectPlaySession.h"
#include "platform/Random.h"
#include "support/Heard.h"
#include "support/NetworkIntake.h"
#include "support/SentMessages.h"
#include "ui/TextButton.h"
#include "units/Unit.h"
#include "windows/WindowsFixture.h"
#include "windows/diplomacy/DiplomacyWindow.h"
#include "windows/diplomacy/DiplomaticActionDialog.h"
#include "windows/diplomacy/ExpeditionaryForceDialog.h"
#include "windows/diplomacy/LiberateNationDialog.h"
#include "windows/units/UnitRow.h"

namespace {

using qvtest::CHeard;

// KeepRouted fills this list through RouteObserver, and SentBy empties it before each action. It
// is a file-level variable because the observer is a plain function that cannot capture anything.
std::vector<CHeard> Routed;
// Bare pointers into the scheduler's queue, used to tell events apart by identity. They are
// refilled by a walk with KeepQueued just before each use, so none is read after the queue has
// moved on.
std::vector<const CKVEvent*> Queued;

/** The input events of a click are routed too: only requests count. */
void KeepRouted(const CKVEvent& event)
{
    if (event.GetReceiver() != kSystemReceiverId)
        Routed.push_back(qvtest::HeardOf("routed", event));
}
void KeepQueued(CKVEvent* event) { Queued.push_back(event); }

/** What the player's machine sends while `act` runs: routed at once or queued for the host. As a
 *  client (the default) nothing is carried out here, so only the requests themselves are heard. */
template <typename Act>
std::vector<CHeard> SentBy(Act act, bool asClient = true)
{
    // The client session lives on this stack frame, so DirectPlaySession has to point back at the
    // saved session before the function returns. Being open without being the host is what makes
    // the game act as a client.
    qvtest::CSentMessagesSession client;
    client.isOpen = 1;
    client.isHost = 0;
    CDirectPlaySession* saved = DirectPlaySession;
    // With asClient false the session already in place stays. The request is then carried out
    // during `act`, and the result may hold the messages that follow from it as well as the
    // request.
    if (asClient)
        DirectPlaySession = &client;
    // A picture of the queue before the action. Events already waiting there do not come from
    // `act` and must not be counted, and the walk after the action leaves out each pointer found
    // in this copy.
    Queued.clear();
    Scheduler.ForEach(KeepQueued);
    const std::vector<const CKVEvent*> before = Queued;
    Routed.clear();
    RouteObserver = KeepRouted;
    act();
    // The observer comes off before the queue is walked again, so nothing that happens after `act`
    // is added to Routed.
    RouteObserver = nullptr;
    DirectPlaySession = saved;
    // Routed messages come first and newly queued ones after them, so sent[0] is the first routed
    // request whenever there is one. The tests that read sent[0] rely on this order.
    std::vector<CHeard> sent = Routed;
    Queued.clear();
    Scheduler.ForEach(KeepQueued);
    for (const CKVEvent* e : Queued)
        if (std::find(before.begin(), before.end(), e) == before.end() && e->GetReceiver() != kSystemReceiverId)
            sent.push_back(qvtest::HeardOf("queued", *e));
    return sent;
}

/** A dialog whose pick is given: the treaty to cancel. */
class CPickedTreatyDialog : public CDiplomaticActionDialog {
public:
    // Stands in for a dialog in which the player has already chosen. The 22 goes to the base as
    // the action code, which PerformAction is later called with. The treaty is only referred to
    // and is not deleted here.
    CPickedTreatyDialog(uint32_t target, CTreaty* picked)
        : CDiplomaticActionDialog(22, target, "gfx\\interface\\break_trade_agreement.bmp"), treaty(picked)
    {
    }
    // Without a treaty the dialog cannot be confirmed, which gives the test its case of an action
    // 22 that sends nothing.
    bool CanConfirm() override { return treaty != nullptr; }
    CTreaty* GetSelectedTreaty() override { return treaty; }
    CTreaty* treaty;
};

class PickingDialogsTest : public qvtest::WindowsFixture {
protected:
    // Opens the diplomacy page by its interface button, then parks the mouse at a fixed spot and
    // lets one turn pass. If another page is shown the cast gives null, so callers assert the
    // result before using it.
    CDiplomacyWindow* OpenPage(CHumanCountry* human)
    {
        ClickInterfaceButton(human, BUTTON_VIEW_DIP);
        MoveMouseTo(600, 650);
        Turns(1);
        return dynamic_cast<CDiplomacyWindow*>(ShownPage(human));
    }
    // Finds a row by its action code and not by its place in the list. The static_cast relies on
    // action_list holding nothing but CDiplomaticActionRow items. A code that is not listed gives
    // null.
    static CListItem* ActionRow(CDiplomacyWindow& page, uint32_t code)
    {
        for (auto* n = page.action_list->head; n; n = n->next)
            if (static_cast<CDiplomaticActionRow*>(n->value)->action_code == code)
                return n->value;
        return nullptr;
    }
    // Aims 60 pixels in from the row's left edge and halfway down: a row at x 20, y 200 and 16
    // high is clicked at 80, 208. The position is read at the time of the click, so the row must
    // already be laid out.
    void ClickRow(const CListItem* row) { ClickAt(row->x + 60, row->y + row->GetHeight() / 2, true); }
    // Needs an open action_dialog, which is dereferenced here. ButtonRowFor works out the place of
    // the buttons from that dialog, so the click lands on OK for each kind of dialog without a
    // fixed position.
    void ClickOk(CDiplomacyWindow& page)
    {
        int32_t okX = 0, cancelX = 0, rowY = 0;
        CDiplomacyWindow::ButtonRowFor(*page.action_dialog, okX, cancelX, rowY);
        ClickAt(okX + 20, rowY + page.ok_button->GetHeight() / 2, true);
    }
    /** Bulgaria (U03's) held by U00: the sample's record of U06 (Albania and Bulgaria, to 1950) lets
     *  U00 set U06 free once half of its provinces will do; Albania is U00's core. */
    static uint32_t MakeU06Liberable(CHumanCountry* human)
    {
        CProvince* bulgaria = ProvinceAt(13);
        const uint32_t u06 = GetCountryIdByTag("U06");
        // Zero tells the caller that the province or the country tag is missing from the sample.
        // The caller asserts against it before going on.
        if (!bulgaria || u06 == 0)
            return 0;
        bulgaria->SetControllerQuiet(human);
        RevoltDefinitions[u06].value = 0.5f;
        return u06;
    }
};

// These dialogs are made straight from the factory and never handed to a page, so the test owns
// them and deletes each one. The dynamic_cast shows which class the factory chose for codes 26, 13
// and 27.
TEST_F(PickingDialogsTest, TheFactoryBuildsThePickingDialogs)
{
    CHumanCountry* human = StartSampleAs("U00", nullptr, false);
    ASSERT_NE(human, nullptr);
    const uint32_t u02 = GetCountryIdByTag("U02");
    // Another country, the player's own and no country at all: the liberation dialog must ignore
    // each of them and start with no nation, since its target is the nation picked later from its
    // list.
    for (uint32_t target : {u02, human->GetIndex(), 0u}) {
        CDiplomaticActionDialog* liberation = CreateDiplomaticActionDialog(26, target);
        ASSERT_NE(dynamic_cast<CLiberateNationDialog*>(liberation), nullptr);
        EXPECT_EQ(liberation->target_country, 0u) << "no nation picked, whatever the shown country";
        EXPECT_FALSE(liberation->CanConfirm());
        delete liberation;
    }
    CDiplomaticActionDialog* force = CreateDiplomaticActionDialog(13, u02);
    ASSERT_NE(dynamic_cast<CExpeditionaryForceDialog*>(force), nullptr);
    EXPECT_EQ(force->GetExpeditionaryUnit(), nullptr);
    EXPECT_FALSE(force->CanConfirm()) << "nothing picked yet";
    delete force;
    CDiplomaticActionDialog* refusal = CreateDiplomaticActionDialog(27, u02);
    ASSERT_NE(dynamic_cast<CRefuseForcesDialog*>(refusal), nullptr);
    // A refusal has nothing to pick, so unlike the two dialogs above it can be confirmed as soon
    // as it is made.
    EXPECT_TRUE(refusal->CanConfirm());
    delete refusal;
}

// Goes through PerformAction directly, without clicks, to check which message each action code
// turns into. Everything runs as a client, so no request is carried out and one row does not
// change the diplomatic state for the next.
TEST_F(PickingDialogsTest, ConfirmingSendsWhatEachCodeSends)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CDiplomacyWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    const uint32_t self = human->GetIndex();
    const uint32_t u01 = GetCountryIdByTag("U01");
    const uint32_t u02 = GetCountryIdByTag("U02");
    // The foe is the first listed country on which war may be declared. Zero means not found yet,
    // so later matches do not replace the first one.
    uint32_t foe = 0;
    for (uint32_t id : page->ListedCountries())
        if (id != self && human->CanDeclareWarOn(id, false) && foe == 0)
            foe = id;
    ASSERT_NE(foe, 0u);
    // A precondition of the second row in the table below: code 0 against U02 must send nothing,
    // which holds only while war on it is not allowed.
    ASSERT_FALSE(human->CanDeclareWarOn(u02, false)) << "the pact binds U00";

    // Puts a given dialog on the page and performs its action. The page takes the dialog over, so
    // the old one is deleted first and the caller never deletes the new one. The code is read from
    // the dialog before the call begins, so code and dialog always match.
    auto confirm = [&](CDiplomaticActionDialog* dialog, uint32_t target) {
        page->SelectCountry(CountryTable[target]);
        delete page->action_dialog;
        page->action_dialog = dialog;
        return SentBy([&] { page->PerformAction(dialog->action_code); });
    };
    struct Row {
        uint32_t code;
        // A short form resolved in the loop: 0 is the foe found above, 1 is U01 and 2 is U02. The
        // real ids are known only at run time.
        uint32_t target;
        uint16_t type;  // 0: nothing goes
    };
    // Code 0 stands here twice, once against a country that may be attacked and once against one
    // that may not, so both outcomes of the same action are covered.
    const Row rows[] = {
        {0, 0, _CKVEVT_REQ_SETUP_WAR_},  // the foe
        {0, 2, 0},                       // U02: war not allowed
        {4, 1, _CKVEVT_REQ_LEAVE_ALLIANCE_}, {5, 1, _CKVEVT_REQ_BANNED_FROM_ALLIANCE_}, {6, 2, _CKVEVT_DIPLOMATIC_EVENT_},
        {7, 2, _CKVEVT_DIPLOMATIC_EVENT_},  {11, 2, _CKVEVT_DIPLOMATIC_EVENT_}, {12, 2, _CKVEVT_DIPLOMATIC_EVENT_},
        {16, 2, _CKVEVT_DIPLOMATIC_EVENT_}, {17, 2, _CKVEVT_DIPLOMATIC_EVENT_}, {19, 2, _CKVEVT_DIPLOMATIC_EVENT_},
        {20, 2, _CKVEVT_DIPLOMATIC_EVENT_}, {25, 1, _CKVEVT_DIPLOMATIC_EVENT_},
        {8, 2, _CKVEVT_REQ_OFFER_MILITARY_ACCESS_},   {9, 2, _CKVEVT_REQ_CANCEL_MILITARY_ACCESS_},
        {10, 2, _CKVEVT_REQ_REVOKE_MILITARY_ACCESS_}, {14, 2, kGuaranteeRequestType},
    };
    for (const Row& r : rows) {
        const uint32_t target = r.target == 0 ? foe : r.target == 1 ? u01 : u02;
        SCOPED_TRACE(r.code);
        const std::vector<CHeard> sent = confirm(CreateDiplomaticActionDialog(r.code, target), target);
        if (r.type == 0) {
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].Type(), r.type);
        // In a diplomatic event the action code is at 14, the acting country at 22 and the target
        // at 26. All these actions share one event type, so the code is what tells them apart.
        if (r.type == _CKVEVT_DIPLOMATIC_EVENT_) {
            EXPECT_EQ(sent[0].U32(14), r.code);
            EXPECT_EQ(sent[0].U32(22), self);
            EXPECT_EQ(sent[0].U32(26), target);
        } else if (r.type == _CKVEVT_REQ_SETUP_WAR_) {
            // A war request carries the acting country at 32, the same offset that the intake test
            // at the end of the file fills in by hand.
            EXPECT_EQ(sent[0].U32(32), self);
        } else if (r.code != 4 && r.code != 5) {
            // Left here are the military access requests and the guarantee, codes 8, 9, 10 and 14.
            // They have the target at 14 and the sender at 18, a different order from the
            // diplomatic event. For codes 4 and 5 only the type is checked.
            EXPECT_EQ(sent[0].U32(14), target);
            EXPECT_EQ(sent[0].U32(18), self);
        }
    }

    // Cancelling a trade agreement names the treaty at +34; without one nothing goes.
    CTreaty* treaty = nullptr;
    // Stops at the first treaty between the two countries and steps over empty entries in the
    // list.
    for (auto* n = GlobalData.treaties.head; n && !treaty; n = n->next)
        if (n->value && n->value->IsBetween(self, u01))
            treaty = n->value;
    ASSERT_NE(treaty, nullptr) << "the sample's trade agreement of U00 and U01";
    std::vector<CHeard> sent = confirm(new CPickedTreatyDialog(u01, treaty), u01);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Type(), _CKVEVT_DIPLOMATIC_EVENT_);
    EXPECT_EQ(sent[0].U32(14), 22u);
    EXPECT_EQ(sent[0].U32(26), u01);
    EXPECT_EQ(sent[0].Id(34), treaty->GetId());
    EXPECT_TRUE(confirm(new CPickedTreatyDialog(u01, nullptr), u01).empty()) << "a dialog that cannot confirm";

    // Refusing forces flips the byte and sends nothing; twice gives it back.
    const uint8_t refusal = human->expeditionary_refusals[u01];
    EXPECT_TRUE(confirm(CreateDiplomaticActionDialog(27, u01), u01).empty());
    EXPECT_NE(human->expeditionary_refusals[u01], refusal);
    EXPECT_TRUE(confirm(CreateDiplomaticActionDialog(27, u01), u01).empty());
    EXPECT_EQ(human->expeditionary_refusals[u01], refusal);

    // No pick: neither the force nor the liberation sends anything.
    EXPECT_TRUE(confirm(CreateDiplomaticActionDialog(13, u01), u01).empty());
    EXPECT_TRUE(confirm(CreateDiplomaticActionDialog(26, self), self).empty());
    page->SelectCountry(nullptr);
}

TEST_F(PickingDialogsTest, ChanceLinesDrawNoWorldRandomNumbers)
{
    CHumanCountry* human = StartSampleAs("U00", nullptr, false);
    ASSERT_NE(human, nullptr);
    const uint32_t u02 = GetCountryIdByTag("U02");
    // The generator's state is read before and after. Asking for the chance and drawing the dialog
    // both happen in between, so a draw in either would move the state and fail the comparison
    // below.
    const uint32_t before = plat::RandomState();
    for (uint32_t code : {1u, 2u, 3u, 6u, 7u, 8u, 11u, 17u, 19u}) {
        int32_t chance = -1;
        DiplomaticDialogChance(code, u02, chance);
        CDiplomaticActionDialog* dialog = CreateDiplomaticActionDialog(code, u02);
        ASSERT_NE(dialog, nullptr) << code;
        dialog->DrawAt(376, 104);
        delete dialog;
    }
    EXPECT_EQ(plat::RandomState(), before);
    // A human target gets no line but for influence and coup, which always show one.
    const uint8_t kind = CountryControllerKind[u02];
    CountryControllerKind[u02] = 1;
    for (uint32_t code : {1u, 3u, 8u, 11u, 17u, 19u}) {
        int32_t chance = -1;
        EXPECT_FALSE(DiplomaticDialogChance(code, u02, chance)) << code;
    }
    int32_t chance = -1;
    // Code 6 is influence and must stay within 0 to 100. For code 7, the coup, only the presence
    // of a line is checked, because its number is not held to that range.
    EXPECT_TRUE(DiplomaticDialogChance(6, u02, chance));
    EXPECT_GE(chance, 0);
    EXPECT_LE(chance, 100);
    EXPECT_TRUE(DiplomaticDialogChance(7, u02, chance));
    CountryControllerKind[u02] = kind;
    // Influence alone is held to 0..100: a target in deep dissent, and one at peace with itself.
    CCountry* other = CountryTable[u02];
    const float dissent = other->dissent;
    // The two extremes push the plain chance past either end. The assertion on `raw` proves that
    // first, since a value already inside the range would say nothing about the limit. A raw 130
    // must be shown as 100 and a raw -20 as 0.
    for (const float d : {500.0f, -500.0f}) {
        other->dissent = d;
        const int32_t raw = human->GetInfluenceChance(u02);
        ASSERT_TRUE(d > 0 ? raw > 100 : raw < 0) << raw;
        EXPECT_TRUE(DiplomaticDialogChance(6, u02, chance));
        EXPECT_EQ(chance, d > 0 ? 100 : 0);
    }
    other->dissent = dissent;
}

// Follows one force the whole way: the row opens the dialog, a click picks a unit, OK sends the
// request, and the host hands the unit over. Units are told apart by owner and controller, since a
// lent unit still stands in its owner's list.
TEST_F(PickingDialogsTest, AnExpeditionaryForceIsPickedByClicksAndSentOnOk)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CDiplomacyWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    const uint32_t u01 = GetCountryIdByTag("U01");
    page->SelectCountry(CountryTable[u01]);
    Turns(1);
    // One of U00's land units commanded by U03: a force already sent.
    CUnit* lent = nullptr;
    // Passes over the head of the list, so the unit lent to U03 is always a later one.
    for (auto* n = human->units.head; n && !lent; n = n->next)
        if (n->value->IsLandUnit() && n != human->units.head)
            lent = n->value;
    ASSERT_NE(lent, nullptr);
    // Done before the row is clicked. The dialog does not exist until then, so it meets the unit
    // already under foreign command.
    lent->SetControllerId(GetCountryIdByTag("U03"));
    CListItem* row = ActionRow(*page, 13);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(static_cast<CDiplomaticActionRow*>(row)->available) << "U00 may send its ally a force";
    ClickRow(row);
    auto* dialog = dynamic_cast<CExpeditionaryForceDialog*>(page->action_dialog);
    ASSERT_NE(dialog, nullptr);
    // Own land and air units it controls: never a ship, never one another country commands.
    std::vector<CUnit*> listed;
    for (auto* n = dialog->unit_list->head; n; n = n->next)
        listed.push_back(static_cast<CUnitRow*>(n->value)->GetUnit());
    ASSERT_FALSE(listed.empty());
    // Counted from the country's own units, apart from the dialog. Equal numbers, together with
    // the check on each listed unit below, show that no eligible unit is missing and no other has
    // slipped in.
    size_t eligible = 0;
    for (auto* n = human->units.head; n; n = n->next)
        if (n->value->GetController() == human && !n->value->IsNavalUnit())
            ++eligible;
    EXPECT_EQ(listed.size(), eligible);
    for (CUnit* unit : listed) {
        ASSERT_NE(unit, nullptr);
        EXPECT_FALSE(unit->IsNavalUnit()) << unit->GetName();
        EXPECT_EQ(unit->GetController(), human) << unit->GetName();
    }
    EXPECT_EQ(std::find(listed.begin(), listed.end(), lent), listed.end()) << lent->GetName();
    // Without at least one naval unit in the sample, the check that ships are left out would pass
    // without testing anything.
    bool naval = false;
    for (auto* n = human->units.head; n; n = n->next)
        naval = naval || n->value->IsNavalUnit();
    EXPECT_TRUE(naval) << "the sample's U00 has fleets to leave out";
    for (auto* n = human->units.head; n; n = n->next) {
        if (n->value->GetController() != human) {
            EXPECT_EQ(std::find(listed.begin(), listed.end(), n->value), listed.end())
                << "a force already sent stays out: " << n->value->GetName();
        }
    }

    // The mouse leaves the row and a turn passes before the button is looked at, so the page has
    // had a frame in which to set its state.
    MoveMouseTo(600, 650);
    Turns(1);
    EXPECT_FALSE(!page->ok_button->disabled) << "nothing picked: OK stays off";
    CListItem* first = dialog->unit_list->head->value;
    ClickAt(first->x + 100, first->y + first->GetHeight() / 2, true);
    ASSERT_NE(dialog->GetExpeditionaryUnit(), nullptr) << "a click on the row picks the unit";
    CUnit* picked = dialog->GetExpeditionaryUnit();
    MoveMouseTo(600, 650);
    Turns(1);
    // The picture is taken with the mouse parked at 600, 650, so it does not depend on where the
    // last click landed.
    ExpectWindowFrame("windows-diplomacy-expeditionary.png");
    EXPECT_TRUE(!page->ok_button->disabled);

    // The picked unit gone: OK is off at once.
    const CObjectId id = picked->GetId();
    // Giving the unit another number of the same kind makes the picked id lead nowhere while the
    // object itself stays alive. The dialog must therefore look its pick up by id each time. The
    // old id is put back below, because the request and the later lookup both need it.
    picked->SetId(CObjectId(id.kind, 987655));
    EXPECT_EQ(dialog->GetExpeditionaryUnit(), nullptr);
    EXPECT_FALSE(dialog->CanConfirm());
    picked->SetId(id);

    // As the host: the request goes first, then what carrying it out sends.
    const std::vector<CHeard> sent = SentBy([&] { ClickOk(*page); }, false);
    ASSERT_FALSE(sent.empty()) << "the click's frame carries the request out at once: what follows is the host's";
    EXPECT_EQ(sent[0].Type(), _CKVEVT_SET_UNIT_CONTROL_);
    EXPECT_EQ(sent[0].Id(14), id);
    EXPECT_EQ(sent[0].U32(20), u01);
    EXPECT_EQ(page->action_dialog, nullptr) << "OK closes the dialog";
    // The same request in a third player's name is refused.
    CKVEvent forged(const_cast<uint8_t*>(sent[0].data.data()), uint16_t(sent[0].data.size()));
    EXPECT_FALSE(qvtest::IntakeTakes(forged, int32_t(GetCountryIdByTag("U02"))));
    Turns(2);
    // Looked up again by id and not through `picked`, so the check holds for whichever object
    // bears the id after the transfer.
    CUnit* after = dynamic_cast<CUnit*>(FindDynamicObject(id));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->GetOwner(), CountryTable[u01]) << "the host handed the unit over";
    EXPECT_FALSE(human->units.Contains(after));
}

// The liberation dialog reached by clicks on the player's own page. The nation does not exist yet
// as a country, so list, pick and request all work with its id alone.
TEST_F(PickingDialogsTest, ANationIsLiberatedByClicksAndTheTooltipListsItsProvinces)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    const uint32_t u06 = MakeU06Liberable(human);
    ASSERT_NE(u06, 0u);
    ASSERT_EQ(CountryTable[u06], nullptr) << "U06 does not exist at the start";
    ASSERT_TRUE(human->CanLiberate());
    CDiplomacyWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    // The page opens on the player's own country, where the liberation row is looked for, so no
    // country has to be selected first.
    ASSERT_EQ(page->selected_country, human->GetIndex());
    CListItem* row = ActionRow(*page, 26);
    ASSERT_NE(row, nullptr);
    ClickRow(row);
    auto* dialog = dynamic_cast<CLiberateNationDialog*>(page->action_dialog);
    ASSERT_NE(dialog, nullptr) << "the liberation row is open with a liberable nation";
    ASSERT_NE(dialog->nation_list->head, nullptr);
    auto* nation = static_cast<CLiberationRow*>(dialog->nation_list->head->value);
    EXPECT_EQ(nation->country_id, u06);
    // A filled list is not a pick: the target stays 0, and OK stays off, until a row is clicked.
    EXPECT_EQ(dialog->target_country, 0u);
    MoveMouseTo(600, 650);
    Turns(1);
    EXPECT_FALSE(!page->ok_button->disabled);
    ClickAt(nation->x + 100, nation->y + 10, true);
    EXPECT_EQ(dialog->target_country, u06) << "the click picks the nation";
    // The row's tooltip names Bulgaria, which U00 holds beyond its cores and claims, not Albania, its core.
    const char* answer = nation->GetTooltipText1(nation->x + 10, nation->y + 10);
    ASSERT_NE(answer, nullptr);
    // Copied before the page is asked for its tooltip, so the comparison below does not depend on
    // how long the returned pointer stays good.
    const std::string tip = answer;
    EXPECT_NE(tip.find(ProvinceAt(13)->GetName()), std::string::npos) << tip;
    EXPECT_EQ(tip.find(ProvinceAt(12)->GetName()), std::string::npos) << tip;
    EXPECT_STREQ(page->GetTooltipText1(nation->x + 10, nation->y + 10), tip.c_str()) << "the page asks the dialog";
    MoveMouseTo(600, 650);
    Turns(1);
    ExpectWindowFrame("windows-diplomacy-liberation.png");
    EXPECT_TRUE(!page->ok_button->disabled);

    // Sent as a client, so the nation is not set free here and exactly one request is expected,
    // with the nation at 14 and the liberating country at 18.
    const std::vector<CHeard> sent = SentBy([&] { ClickOk(*page); });
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Type(), _CKVEVT_LIBERATE_VASSAL_);
    EXPECT_EQ(sent[0].U32(14), u06) << "the nation picked, not the shown country";
    EXPECT_EQ(sent[0].U32(18), human->GetIndex());
    CKVEvent forged(const_cast<uint8_t*>(sent[0].data.data()), uint16_t(sent[0].data.size()));
    EXPECT_FALSE(qvtest::IntakeTakes(forged, int32_t(GetCountryIdByTag("U02"))));
    // The same bytes are taken when they come from U00 itself, which shows that the refusal above
    // was about the sender and not about the form of the message.
    EXPECT_TRUE(qvtest::IntakeTakes(forged, int32_t(human->GetIndex())));
}

TEST_F(PickingDialogsTest, TheLiberationTooltipJoinsProvincesAndLeavesOutCoresAndClaims)
{
    CHumanCountry* human = StartSampleAs("U00", nullptr, false);
    ASSERT_NE(human, nullptr);
    const uint32_t u05 = GetCountryIdByTag("U05");
    ASSERT_NE(u05, 0u);
    // A reference into the shared table: each case below overwrites the real record, which is why
    // its three lists are copied out first and filled in again at the end.
    CRevoltDefinition& record = RevoltDefinitions[u05];
    std::vector<std::vector<int32_t>> saved(3);
    for (auto* n = record.minimum.head; n; n = n->next)
        saved[0].push_back(n->value);
    for (auto* n = record.extra.head; n; n = n->next)
        saved[1].push_back(n->value);
    for (auto* n = record.claims.head; n; n = n->next)
        saved[2].push_back(n->value);
    char title[256];
    // The title is formatted once and put in front of each expected text. With no province left to
    // list, the answer is the title alone.
    std::snprintf(title, sizeof title, TextDB.GetText("LIBVAS_TITLE"), GetCountryName(int32_t(u05)));
    // Provinces 1 to 5 are U00's: here 3 is its one core and 5 its one claim, so neither is listed.
    for (int32_t id : {1, 2, 3, 4, 5})
        ASSERT_EQ(ProvinceAt(id)->controller, human);
    // Both lists are cut down to a single province, so it is certain which ids the tooltip has to
    // leave out: 3 as a core and 5 as a claim.
    human->core_provinces.RemoveAll();
    human->core_provinces.AddTail(3);
    human->claimed_provinces.RemoveAll();
    human->claimed_provinces.AddTail(5);
    const std::string a = ProvinceAt(1)->GetName(), b = ProvinceAt(4)->GetName();
    const std::string c = ProvinceAt(2)->GetName();
    struct Case {
        std::vector<int32_t> minimum, extra, claims;
        std::string expected;
    };
    const std::string andText = TextDB.GetText("INVAND");
    // Names follow the order minimum, extra, claims, with the linking word before the last and
    // commas before that. In the fourth case the ids are 1, 4, 3, 2: the core 3 drops out, leaving
    // "a, b" and then the linking word and c.
    const Case cases[] = {
        {{}, {}, {}, ""},
        {{1}, {}, {}, a},
        {{1}, {5}, {4}, a + andText + b},
        {{1, 4}, {3}, {2}, a + ", " + b + andText + c},
        {{3, 5}, {}, {}, ""},
        // Off-map and negative ids in a record read from a file are skipped.
        {{-3, 0, 99999, 1}, {}, {}, a},
    };
    for (const Case& k : cases) {
        // AddTail only appends, so without emptying the lists each case would also carry the
        // provinces of the one before.
        record.minimum.RemoveAll();
        record.extra.RemoveAll();
        record.claims.RemoveAll();
        for (int32_t id : k.minimum)
            record.minimum.AddTail(id);
        for (int32_t id : k.extra)
            record.extra.AddTail(id);
        for (int32_t id : k.claims)
            record.claims.AddTail(id);
        EXPECT_EQ(LiberatedProvincesText(u05), std::string(title) + k.expected);
    }
    record.minimum.RemoveAll();
    record.extra.RemoveAll();
    record.claims.RemoveAll();
    for (int32_t id : saved[0])
        record.minimum.AddTail(id);
    for (int32_t id : saved[1])
        record.extra.AddTail(id);
    for (int32_t id : saved[2])
        record.claims.AddTail(id);
}

// Needs no fixture and no sample game: the intake decides from the message and the sender's number
// alone.
TEST(DiplomaticIntakeTest, ForgedDiplomaticRequestsAreRefused)
{
    // A war set up, a diplomatic action and a unit handed over, each in another country's name.
    CKVEvent232 action(_CKVEVT_DIPLOMATIC_EVENT_, kDiplomacyServerId, 22, 0, 1, 2, 0, kNullId);
    EXPECT_TRUE(qvtest::IntakeTakes(action, 1));
    EXPECT_FALSE(qvtest::IntakeTakes(action, 2));
    EXPECT_TRUE(qvtest::IntakeTakes(action, -1, true));
    // 42 zero bytes leave room for the acting country, which takes up bytes 32 to 35. Type,
    // receiver and that country are then set by hand, and the rest stays zero.
    std::vector<uint8_t> war(42);
    CKVEvent setup(war.data(), uint16_t(war.size()));
    setup.SetType(_CKVEVT_REQ_SETUP_WAR_);
    setup.SetId(8, kDiplomacyServerId);
    setup.SetU32(32, 1);
    EXPECT_TRUE(qvtest::IntakeTakes(setup, 1));
    EXPECT_FALSE(qvtest::IntakeTakes(setup, 2));
}

}  // namespace
