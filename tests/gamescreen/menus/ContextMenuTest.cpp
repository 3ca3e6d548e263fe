// The right-click menu, the confirmations, the go-to box and the numbers of the top bar: what
// each menu offers, which requests its commands send, and who may send the claim requests.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "database/MiscConstants.h"
#include "engine/EventCatalogue.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "engine/NetworkEvent.h"
#include "engine/Scheduler.h"
#include "frontend/UserConfig.h"
#include "graphics/MapSprite.h"
#include "graphics/Sprite.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "gamescreen/menus/ConfirmationDialog.h"
#include "gamescreen/menus/GotoBox.h"
#include "gamescreen/menus/PopupMenu.h"
#include "gamescreen/menus/StatusTexts.h"
#include "gamescreen/menus/UnitMarkers.h"
#include "net/DirectPlaySession.h"
#include "net/NetworkInterface.h"
#include "scenario/GameSession.h"
#include "support/NetworkIntake.h"
#include "support/TestProvinces.h"
#include "ui/Button.h"
#include "ui/UiFixture.h"
#include "ui/WindowBase.h"
#include "ui/WindowManager.h"
#include "units/Division.h"
#include "units/Unit.h"

// Drives the player's country object in a small hand-built world, mostly by calling its menu
// methods directly or by handing it and the boxes key events, so no main loop runs. The fixture
// puts the world's global pointers in place and hooks the event router. Results are read from
// three places: the rows of the built menus, the state left in the configuration, the country and
// its units, and the events the hook has copied. Events that were scheduled appear only after
// Scheduler.RunDue, so tests that expect them call it before reading the copies.
extern void (*RouteObserver)(const CKVEvent& event);

namespace {

// One event as the router saw it. The bytes are copied because the observer gets only a reference,
// and the tests look at the events after the call that routed them has returned.
struct RoutedCopy {
    uint16_t type;
    CObjectId receiver;
    std::vector<uint8_t> bytes;
};
// RouteObserver is a plain function pointer and cannot carry the fixture with it, so the running
// test's list is reached through this global. Null means that nothing is recorded.
std::vector<RoutedCopy>* MenuRouted = nullptr;

void RecordMenuRouted(const CKVEvent& event)
{
    if (MenuRouted)
        MenuRouted->push_back(
            {event.GetType(), event.GetReceiver(), std::vector<uint8_t>(event.data, event.data + event.blockSize)});
}

// Gives one string per row, "command:text" for an item, such as "12:" followed by a speed's name,
// and "-" for a row that is not an item. `enabled` is appended to, not cleared, so pass an empty
// vector if its indexes are to match the rows. A null menu gives no rows.
std::vector<std::string> MenuRows(const CPopupMenuList* menu, std::vector<bool>* enabled = nullptr)
{
    std::vector<std::string> rows;
    for (auto* n = menu ? menu->head : nullptr; n; n = n->next) {
        if (auto* item = dynamic_cast<CPopupMenuItem*>(n->value)) {
            rows.push_back(std::to_string(item->command) + ":" + item->full_text);
            if (enabled)
                enabled->push_back(item->enabled != 0);
        } else {
            rows.push_back("-");
            if (enabled)
                enabled->push_back(false);
        }
    }
    return rows;
}

// Counts greyed rows too, so it tells whether a command is listed, not whether it can be chosen. A
// null menu counts as 0.
int32_t CountCommand(const CPopupMenuList* menu, int32_t command)
{
    int32_t n = 0;
    for (auto* r = menu ? menu->head : nullptr; r; r = r->next)
        if (auto* item = dynamic_cast<CPopupMenuItem*>(r->value))
            n += item->command == command ? 1 : 0;
    return n;
}

// The world shared by the tests: the player is country 1, the other country is 2, and each
// province stands for one case of the province menu. The fixture owns the player's country and the
// configuration, and the global pointers refer to them only between SetUp and TearDown.
class ContextMenuTest : public qvtest::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        LoadSampleWindowParts();
        ResetObjectRegistries(CObjectId(), 0);
        // Six entries, indexed 0 to 5. The tests use 1 to 5 as real provinces, while 0 stands for
        // no province and 6 is already out of range.
        provinces_ = qvtest::InstallTestProvinces(6);
        // Speed 3 is the starting value by which later checks tell a refused speed command (still
        // 3) from one that was carried out.
        config_.SetWord(kUserConfigGameSpeedOffset, 3);
        UserConfig = &config_;
        WindowManager = new CWindowManager();
        human_ = new CHumanCountry(1u);
        CountryTable[1] = human_;
        CountryTable[2] = new CCountry(2u);
        // 1 and 2 the player's (1 a core), 3 the other country's, 4 the player's claim, 5 sea.
        for (int32_t id : {1, 2, 4})
            provinces_[id].owner = provinces_[id].controller = id == 4 ? CountryTable[2] : human_;
        // Owner and controller are both set, because the menus look at them separately: a test
        // later hands over only the control of this province and gets a different menu.
        provinces_[3].owner = provinces_[3].controller = CountryTable[2];
        provinces_[5].terrain = TERRAIN_OCEAN;
        human_->core_provinces.AddTail(1u);
        human_->claimed_provinces.AddTail(4u);
        // Entry 7 switches the claim rows of the province menu. The province test sets it to 0 and
        // expects the row of command 31 to disappear.
        GameConstants.mod.on[7] = 1;
        routed_.clear();
        MenuRouted = &routed_;
        // Hooked up last, so that events routed while the world is being built do not land in the
        // list.
        RouteObserver = RecordMenuRouted;
    }
    void TearDown() override
    {
        // Unhooked before anything is taken down, so events sent by the destruction are not
        // recorded.
        RouteObserver = nullptr;
        MenuRouted = nullptr;
        // Tests point this at a session on their own stack. A failed ASSERT returns before the
        // test's own reset, so the pointer is cleared here as well.
        DirectPlaySession = nullptr;
        // Events still waiting, such as the dated one that clears the markers, are dropped before
        // the country they are addressed to is deleted.
        Scheduler.DeleteAll();
        // The table entry goes before the object, so the removal of the test world further down
        // finds no pointer to a deleted country.
        CountryTable[1] = nullptr;
        delete human_;
        human_ = nullptr;
        delete WindowManager;
        WindowManager = nullptr;
        qvtest::RemoveTestWorld(provinces_, 6);
        FreeObjectRegistries();
        // Puts the defaults back, so the switch set in SetUp does not carry over into the next
        // test.
        GameConstants = CGameConstants();
        UserConfig = nullptr;
        TextDB.Clear();
        FreeButtonSkins();
        FreeWindowFrames();
        UiTest::TearDown();
    }

    // Puts a land unit of the player's in province 2 and enters it in both the province's and the
    // country's list. Each division points back to its unit. Calls add up: two calls leave two
    // armies in the same province, which the unit menu test relies on. The caller gets a pointer
    // to look at and does not delete it.
    CLandUnit* ArmyWith(int32_t divisions)
    {
        auto* unit = new CLandUnit(human_);
        // The tests select units and divisions by id, so both get one before they are used.
        unit->AssignNewId();
        unit->province = 2;
        provinces_[2].units.AddTail(unit);
        human_->units.AddTail(unit);
        for (int32_t i = 0; i < divisions; ++i) {
            auto* d = new CDivision;
            d->AssignNewId();
            d->unit = unit;
            unit->divisions.AddTail(d);
        }
        return unit;
    }

    CUserConfig config_;
    CProvince* provinces_ = nullptr;
    CHumanCountry* human_ = nullptr;
    std::vector<RoutedCopy> routed_;
};

// From 100000 on the value is rounded to the nearest thousand: 100499 gives 100 and 100500 gives
// 101. 99999 is still written in full, and so is -250000, since a negative number is not shortened
// whatever its size.
TEST_F(ContextMenuTest, ThousandsShortenFromOneHundredThousand)
{
    const char* sign = TextDB.GetText("CHAR_THOUSAND");
    struct Case {
        int32_t value;
        std::string text;
    };
    for (const Case& c : std::vector<Case>{{99999, "99999"},
                                           {100000, std::string("100") + sign},
                                           {100499, std::string("100") + sign},
                                           {100500, std::string("101") + sign},
                                           {0, "0"},
                                           {-250000, "-250000"}})
        EXPECT_EQ(FormatThousands(c.value), c.text) << c.value;
}

TEST_F(ContextMenuTest, PauseButtonMenuOffersSpeedsOnlyOnTheHost)
{
    CButton* pause = human_->interface_buttons->GetButton(CInterfaceButtonSet::kPauseButton);
    ASSERT_NE(pause, nullptr);
    // A known position lets the test work out the button's centre from half its width and height.
    // HitTestPixel then confirms that the point really hits the button.
    pause->SetPosition(784, 48);
    const int32_t px = 784 + pause->GetWidth() / 2, py = 48 + pause->GetHeight() / 2;
    ASSERT_TRUE(pause->HitTestPixel(px, py));
    Mouse(px, py, false);

    // Single player is the host: eight speeds, the current one greyed, then the display options.
    human_->OpenContextMenu(px, py);
    ASSERT_NE(human_->context_menu, nullptr);
    std::vector<bool> enabled;
    std::vector<std::string> rows = MenuRows(human_->context_menu, &enabled);
    // Stops the test here if the menu is too short, since rows up to index 8 are read below.
    ASSERT_GE(rows.size(), 9u);
    EXPECT_EQ(CountCommand(human_->context_menu, 12), 8);
    // The speed rows come first and in order, so the row index is the speed: row 3 is speed 3, the
    // one set in SetUp, and the separator follows the eighth speed at index 8.
    EXPECT_EQ(rows[3], std::string("12:") + TextDB.GetText("GAMESPEED3"));
    EXPECT_FALSE(enabled[3]) << "the current speed";
    EXPECT_TRUE(enabled[2] && enabled[4]);
    EXPECT_EQ(rows[8], "-");
    EXPECT_EQ(CountCommand(human_->context_menu, 37), 0) << "no report styles without the equipment rules";
    ASSERT_NE(human_->context_menu->frame, nullptr);
    EXPECT_TRUE(human_->context_menu->frame->ContainsPoint(px, py)) << "opened under the mouse";

    // A client: the menu starts with the display options.
    CDirectPlaySession session;
    // An open session that is not the host makes this player a client. With no session at all the
    // player counts as the host.
    session.isOpen = 1;
    session.isHost = 0;
    DirectPlaySession = &session;
    human_->OpenContextMenu(px, py);
    rows = MenuRows(human_->context_menu);
    EXPECT_EQ(CountCommand(human_->context_menu, 12), 0);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], std::string("15:") + TextDB.GetText("RCDM_SHOW_WEATHER"));
    // The command is given directly although the client's menu does not list it. This shows that
    // the command itself refuses a client, not just that the row is hidden.
    human_->ExecuteMenuCommand(12, 6);
    EXPECT_EQ(config_.GetWord(kUserConfigGameSpeedOffset), 3) << "a client never sets the speed";
    DirectPlaySession = nullptr;

    // The host's speed item sets the speed; the toggles flip.
    human_->ExecuteMenuCommand(12, 6);
    EXPECT_EQ(config_.GetWord(kUserConfigGameSpeedOffset), 6);
    // The same command twice: the word goes from 0 to 1 and back to 0.
    human_->ExecuteMenuCommand(15, 0);
    EXPECT_EQ(config_.GetWord(kUserConfigWeatherShownOffset), 1);
    human_->ExecuteMenuCommand(15, 0);
    EXPECT_EQ(config_.GetWord(kUserConfigWeatherShownOffset), 0);
    // Commands 13 and 14 act on the same configuration word, which is 1 after the first and 0
    // after the second.
    human_->ExecuteMenuCommand(13, 0);
    EXPECT_EQ(config_.GetWord(kUserConfigCountersOffset), 1);
    human_->ExecuteMenuCommand(14, 0);
    EXPECT_EQ(config_.GetWord(kUserConfigCountersOffset), 0);
}

// Walks through the cases of ownership, control, core and claim. The caller owns each menu that
// BuildMapContextMenu returns, hence the unique_ptr. In these calls the first argument is 6 for
// the player's land, 8 for foreign land and 11 for sea.
TEST_F(ContextMenuTest, ProvinceMenusAndTheirClaims)
{
    // A core of the player's: no claim rows at all.
    std::unique_ptr<CPopupMenuList> core(human_->BuildMapContextMenu(6, 1, nullptr));
    ASSERT_NE(core, nullptr);
    // The odd commands 31, 33 and 35 are the rows that add a claim, the even ones 32, 34 and 36
    // those that drop it. A core offers neither kind.
    for (int32_t command : {31, 32, 33, 34, 35, 36})
        EXPECT_EQ(CountCommand(core.get(), command), 0) << command;
    EXPECT_EQ(MenuRows(core.get())[0], std::string("9:") + TextDB.GetText("RCDM_ENTERPROVINCE"));
    // Looks only at the two ends of the building commands, 17 and 26, and expects one row for
    // each.
    EXPECT_EQ(CountCommand(core.get(), 17) + CountCommand(core.get(), 26), 2) << "the ten building rows";

    // Own land that is no core is not claimed; another country's province is, by three rows.
    std::unique_ptr<CPopupMenuList> own(human_->BuildMapContextMenu(6, 2, nullptr));
    EXPECT_EQ(CountCommand(own.get(), 31), 0);
    std::unique_ptr<CPopupMenuList> foreign(human_->BuildMapContextMenu(8, 3, nullptr));
    EXPECT_EQ(CountCommand(foreign.get(), 31) + CountCommand(foreign.get(), 33) + CountCommand(foreign.get(), 35), 3);
    EXPECT_EQ(CountCommand(foreign.get(), 9), 0) << "viewed, not entered";

    // Another country's province the player holds a claim on: view, diplomacy, and the drop rows.
    std::unique_ptr<CPopupMenuList> claimed(human_->BuildMapContextMenu(8, 4, nullptr));
    EXPECT_EQ(CountCommand(claimed.get(), 10), 1);
    EXPECT_EQ(CountCommand(claimed.get(), 11), 1);
    EXPECT_EQ(CountCommand(claimed.get(), 32) + CountCommand(claimed.get(), 34) + CountCommand(claimed.get(), 36), 3);
    EXPECT_EQ(CountCommand(claimed.get(), 17), 0) << "no buildings where the player has no control";

    // Controlled foreign land: enter it, and nine buildings without the nuclear reactor.
    provinces_[3].controller = human_;
    std::unique_ptr<CPopupMenuList> held(human_->BuildMapContextMenu(8, 3, nullptr));
    EXPECT_EQ(CountCommand(held.get(), 9), 1);
    int32_t buildings = 0;
    for (int32_t c = 17; c <= 26; ++c)
        buildings += CountCommand(held.get(), c);
    EXPECT_EQ(buildings, 9);
    // Command 25 is the one left out, so the ten commands 17 to 26 come to nine rows.
    EXPECT_EQ(CountCommand(held.get(), 25), 0);

    // Claims switched off, or a sea zone: nothing of the kind.
    GameConstants.mod.on[7] = 0;
    provinces_[3].controller = CountryTable[2];
    std::unique_ptr<CPopupMenuList> off(human_->BuildMapContextMenu(8, 3, nullptr));
    EXPECT_EQ(CountCommand(off.get(), 31), 0);
    // Where there is nothing to offer, the result is a null pointer and not an empty menu.
    // Province 0 is treated the same way.
    EXPECT_EQ(human_->BuildMapContextMenu(11, 5, nullptr), nullptr);
    EXPECT_EQ(human_->BuildMapContextMenu(6, 0, nullptr), nullptr);
}

TEST_F(ContextMenuTest, ClaimCommandSendsTheAddressedRequestAtOnce)
{
    // Built for its side effect. Command 31 is given no province, and the request names province
    // 2, the one this menu was built for. The menu itself does not list 31 for the player's own
    // land.
    std::unique_ptr<CPopupMenuList> own(human_->BuildMapContextMenu(6, 2, nullptr));
    routed_.clear();
    human_->ExecuteMenuCommand(31, 0);
    // There is no RunDue before this check: the request is routed, and the claim list changed,
    // within ExecuteMenuCommand itself.
    ASSERT_EQ(routed_.size(), 1u);
    const RoutedCopy& claim = routed_[0];
    EXPECT_EQ(claim.type, _CKVEVT_ADD_CLAIM_);
    EXPECT_EQ(claim.receiver, human_->GetId());
    ASSERT_EQ(claim.bytes.size(), 20u);
    uint32_t province = 0;
    // The province number starts at byte 14, which is not aligned for a 32-bit read, so it is
    // copied out. These are the fields that SetU32At14 and SetU8At18 write in the next test.
    std::memcpy(&province, claim.bytes.data() + 14, 4);
    EXPECT_EQ(province, 2u);
    EXPECT_EQ(claim.bytes[18], 0);
    EXPECT_TRUE(human_->claimed_provinces.Contains(2u)) << "the player's own country took it";

    routed_.clear();
    human_->ExecuteMenuCommand(32, 0);
    ASSERT_EQ(routed_.size(), 1u);
    EXPECT_EQ(routed_[0].type, _CKVEVT_REMOVE_CLAIM_);
    EXPECT_FALSE(human_->claimed_provinces.Contains(2u));
}

TEST_F(ContextMenuTest, ClaimRequestsComeFromTheAddressedCountryOnly)
{
    // 285 and 286 as a client sends them: taken from the country's own player, refused from another.
    auto takes = [](const CKVEvent& event, int32_t senderCountry) { return qvtest::IntakeTakes(event, senderCountry); };
    for (uint16_t type : {uint16_t(_CKVEVT_ADD_CLAIM_), uint16_t(_CKVEVT_REMOVE_CLAIM_)}) {
        // Both requests are addressed to country 1. Only the sender varies, so a sender of 1 is
        // taken and a sender of 2 is refused for that reason alone.
        CKVEvent20 claim(type, CObjectId(kKindCountry, 1));
        claim.SetU32At14(3);
        claim.SetU8At18(0);
        EXPECT_TRUE(takes(claim, 1)) << type;
        EXPECT_FALSE(takes(claim, 2)) << type << ": another player's country";
    }
}

TEST_F(ContextMenuTest, DisbandingTheLastDivisionAsksForTheUnitToGo)
{
    CLandUnit* unit = ArmyWith(1);
    CDivision* division = unit->divisions.head->value;
    // The question concerns the second selected id, here the unit's only division. The number 0
    // given to AskConfirmation is the same one OnConfirmed takes further down.
    human_->SetSecondSelectedId(division->GetId());
    human_->AskConfirmation(0);
    ASSERT_NE(human_->confirmation_box, nullptr);
    EXPECT_STREQ(CHumanCountry::confirmation_text, TextDB.GetText("CONFIRMDISBAND"));

    // Enter confirms.
    routed_.clear();
    const int32_t answer = human_->confirmation_box->HandleEvent(Input(_CKVEVT_KEYUP_, 0, 0, 13).get());
    EXPECT_EQ(answer, 1);
    Scheduler.RunDue();
    std::vector<uint16_t> types;
    // Other events may be routed as well, so just these two types are kept, in the order they
    // came. The comparison therefore also checks that the division is killed before the unit is
    // asked to go.
    for (const RoutedCopy& r : routed_)
        if (r.type == _CKVEVT_KILL_DIVISION_ || r.type == _CKVEVT_REQUEST_DISBAND_UNIT_)
            types.push_back(r.type);
    EXPECT_EQ(types, (std::vector<uint16_t>{_CKVEVT_KILL_DIVISION_, _CKVEVT_REQUEST_DISBAND_UNIT_}));
    EXPECT_EQ(human_->sidebar_page, 0u);

    // One of two divisions: the kill alone, on the unit's page.
    CLandUnit* bigger = ArmyWith(2);
    human_->SetSecondSelectedId(bigger->divisions.head->value->GetId());
    routed_.clear();
    // Confirms without opening a box, as only the requests matter here. One division remains in
    // the unit, so no request to disband it follows.
    human_->OnConfirmed(0);
    Scheduler.RunDue();
    types.clear();
    for (const RoutedCopy& r : routed_)
        if (r.type == _CKVEVT_KILL_DIVISION_ || r.type == _CKVEVT_REQUEST_DISBAND_UNIT_)
            types.push_back(r.type);
    EXPECT_EQ(types, (std::vector<uint16_t>{_CKVEVT_KILL_DIVISION_}));
    EXPECT_EQ(human_->sidebar_page, 5u);

    // Loading paratroopers with nothing selected sends nothing and shows page 0.
    human_->DeselectAll();
    routed_.clear();
    human_->OnConfirmed(1);
    EXPECT_TRUE(routed_.empty());
    EXPECT_EQ(human_->sidebar_page, 0u);

    // A production item that is gone is not asked about.
    delete human_->confirmation_box;
    human_->confirmation_box = nullptr;
    // No object has this id, so it stands for an item that vanished after it was selected.
    human_->SetSelectedId(CObjectId(kKindDynamicBase, 999));
    human_->AskConfirmation(3);
    EXPECT_EQ(human_->confirmation_box, nullptr);
}

TEST_F(ContextMenuTest, ConfirmationBoxGrowsWithItsQuestionAndEscCancels)
{
    CConfirmationDialog one("One line.", 0, human_);
    CConfirmationDialog many("A long question that the box must wrap over several lines of its width, again and "
                             "again, until it has said everything it had to say about the order.",
                             0, human_);
    EXPECT_GT(many.frame->height, one.frame->height);
    for (const CConfirmationDialog* box : {&one, &many}) {
        // The buttons are placed 30 pixels above the bottom edge, so they move down as the box
        // grows, while its left edge stays at 512 - 160 = 352 for both questions.
        EXPECT_EQ(box->ok->y, box->y + box->frame->height - 30);
        EXPECT_EQ(box->cancel->y, box->ok->y);
        EXPECT_EQ(box->x, 1024 / 2 - 160);
        EXPECT_LT(box->cancel->x, box->ok->x) << "OK on the right";
    }
    // A division is selected on purpose: if Esc were taken for a confirmation, there would be
    // something to disband and the list would not stay empty.
    CLandUnit* unit = ArmyWith(1);
    human_->SetSecondSelectedId(unit->divisions.head->value->GetId());
    routed_.clear();
    EXPECT_EQ(one.HandleEvent(Input(_CKVEVT_KEYUP_, 0, 0, 14).get()), 1);
    Scheduler.RunDue();
    EXPECT_TRUE(routed_.empty()) << "Esc sends nothing";
}

TEST_F(ContextMenuTest, PopupRowsAndTheFramesEnd)
{
    Mouse(500, 400, false);
    auto* menu = new CPopupMenuList();
    menu->AddItem(12, TextDB.GetText("GAMESPEED1"), false, 1);
    menu->AddItem(12, TextDB.GetText("GAMESPEED2"), true, 2);
    // From here on the country holds the menu, so the test never deletes it.
    human_->ShowContextMenu(menu, 0, kNullId);
    ASSERT_EQ(human_->context_menu, menu);
    ASSERT_NE(menu->frame, nullptr);
    // The frame starts a little up and left of the pointer, at 486 and 384 for a pointer at 500
    // and 400, so that the pointer is already inside it. A pointer outside is what closes the
    // menu.
    EXPECT_EQ(menu->frame->x, 500 - 14);
    EXPECT_EQ(menu->frame->y, 400 - 16);
    // Two rows of 12 pixels each.
    EXPECT_EQ(menu->height, 24);

    // The disabled row does nothing; the enabled one sets the speed and sends the frame away.
    menu->DrawIntoFrame();
    auto* first = menu->head->value;
    menu->OnItemChosen(first);
    EXPECT_EQ(config_.GetWord(kUserConfigGameSpeedOffset), 3);
    EXPECT_EQ(menu->frame->x, 500 - 14);
    menu->OnItemChosen(menu->head->next->value);
    EXPECT_EQ(config_.GetWord(kUserConfigGameSpeedOffset), 2);
    // Choosing a row moves the frame far off the screen but leaves the menu object in place, which
    // is why its frame can still be read here. After the next event `menu` must not be used any
    // more.
    EXPECT_EQ(menu->frame->x, -10000);

    // The next event finds the pointer outside: the game screen lets the menu go.
    human_->HandleEvent(Tick().get());
    EXPECT_EQ(human_->context_menu, nullptr);

    // Near the corner the frame stays on the screen.
    Mouse(1020, 760, false);
    auto* corner = new CPopupMenuList();
    corner->AddItem(13, TextDB.GetText("RCDM_COUNTERS"), true, 0);
    human_->ShowContextMenu(corner, 0, kNullId);
    EXPECT_LE(corner->frame->x + corner->frame->width, 1024 - 1);
    EXPECT_LE(corner->frame->y + corner->frame->height, 768 - 1);
}

TEST_F(ContextMenuTest, GotoBoxFindsProvincesAndCountriesAndPausesAlone)
{
    provinces_[3].SetName("Harbor Point");
    CountryTable[2]->capital = 3;
    struct Case {
        const char* text;
        int32_t province;
    };
    // Leading digits are enough, so "5x" finds 5. A number outside 1 to 5, an empty text and a
    // number too long for an integer all give 0, no target. Names are compared without regard to
    // case.
    for (const Case& c : std::vector<Case>{{"2", 2}, {"5x", 5}, {"0", 0}, {"6", 0}, {"harbor POINT", 3},
                                           {"", 0}, {"99999999999999", 0}})
        EXPECT_EQ(CGotoBox::FindTarget(c.text), c.province) << c.text;
    CountryTable[2]->SetName("Vantrel");
    EXPECT_EQ(CGotoBox::FindTarget("VANTREL"), 3) << "a country's name leads to its capital";

    // Opening pauses a single-player game; closing releases only that pause.
    CGotoBox box;
    // A pause from elsewhere is taken first. The count goes 1, 2 on opening and 1 on closing, so
    // the test can tell a box that gives back its own pause from one that resets the count.
    human_->RequestPause(true);
    EXPECT_EQ(box.HandleEvent(Input(_CKVEVT_KEYUP_, 0, 0, CGotoBox::kQuestionMark).get()), 3);
    EXPECT_EQ(box.open, 1);
    EXPECT_EQ(human_->pauseCount.load(), 2);
    box.HandleEvent(Input(_CKVEVT_KEYUP_, 0, 0, CGotoBox::kEscape).get());
    EXPECT_EQ(box.open, 0);
    EXPECT_EQ(human_->pauseCount.load(), 1) << "the other pause stays";
    EXPECT_TRUE(human_->IsPaused());
    box.HandleEvent(Input(_CKVEVT_KEYUP_, 0, 0, CGotoBox::kEscape).get());
    EXPECT_EQ(human_->pauseCount.load(), 1) << "closed: Esc releases nothing";

    // A multiplayer game is never paused by it.
    CNetworkInterface net(0);
    NetworkInterface = &net;
    CDirectPlaySession session;
    session.isOpen = 1;
    session.isHost = 1;
    // The network interface, an open session and a second player together make this a multiplayer
    // game, which the ASSERT below confirms before the box is tried.
    session.playerCount = 2;
    DirectPlaySession = &session;
    ASSERT_TRUE(IsMultiplayerGame());
    box.HandleEvent(Input(_CKVEVT_KEYUP_, 0, 0, CGotoBox::kOpenKey).get());
    EXPECT_EQ(box.open, 1);
    EXPECT_EQ(human_->pauseCount.load(), 1);
    box.HandleEvent(Input(_CKVEVT_KEYUP_, 0, 0, CGotoBox::kEscape).get());
    // Closing must not release a pause the box never took: the count would fall to 0 and end the
    // pause requested earlier.
    EXPECT_EQ(human_->pauseCount.load(), 1);
    // Both objects are local to the test, so the globals are cleared before they go out of scope.
    DirectPlaySession = nullptr;
    NetworkInterface = nullptr;
}

TEST_F(ContextMenuTest, UnitStackTextAndTheResourceBar)
{
    CLandUnit* unit = ArmyWith(1);
    unit->name = "1st Army";
    unit->divisions.head->value->name = "1st Infantry";
    struct Case {
        float digIn;
        bool line;
        const char* rounded;
    };
    // The value is shown as a whole number, and a half goes to the even side: 2.7 gives 3 but 2.5
    // gives 2. For 0 the line must be missing; atoi of the empty text is 0, so the search is for
    // the message with a 0 in it.
    for (const Case& c : std::vector<Case>{{0.0f, false, ""}, {2.7f, true, "3"}, {2.5f, true, "2"}}) {
        unit->dig_in = c.digIn;
        std::string text;
        BuildUnitStackText(&provinces_[2].units, text);
        char expected[128];
        std::snprintf(expected, sizeof expected, TextDB.GetText("DIGIN_MSG"), std::atoi(c.rounded));
        EXPECT_EQ(text.find(expected) != std::string::npos, c.line) << c.digIn << ": " << text;
        // rfind with position 0 can match only at the start, so this checks that the text begins
        // with the unit's name.
        EXPECT_EQ(text.rfind("1st Army", 0), 0u) << text;
        EXPECT_NE(text.find("\n- 1st Infantry ("), std::string::npos) << text;
    }
    // Another country's unit stays out, and a second own unit starts a new line.
    auto* foreign = new CLandUnit(CountryTable[2]);
    foreign->name = "Their Army";
    provinces_[2].units.AddTail(foreign);
    CountryTable[2]->units.AddTail(foreign);
    std::string text;
    BuildUnitStackText(&provinces_[2].units, text);
    EXPECT_EQ(text.find("Their Army"), std::string::npos);

    // The resource bar: ten slots, manpower built here, nothing past them.
    for (int32_t slot = 0; slot <= 9; ++slot)
        EXPECT_NE(human_->GetResourceBarText(slot), nullptr) << slot;
    // Valid slots are 0 to 9; a number on either side gives null and not an empty text.
    EXPECT_EQ(human_->GetResourceBarText(10), nullptr);
    EXPECT_EQ(human_->GetResourceBarText(-1), nullptr);
    const std::string manpower = human_->GetResourceBarText(4);
    EXPECT_NE(manpower.find('\n'), std::string::npos);
}

TEST_F(ContextMenuTest, UnitMenuSelectsAndLocatesAndTheMarkersClearAfterTenDays)
{
    CLandUnit* army = ArmyWith(2);
    CLandUnit* second = ArmyWith(1);
    std::unique_ptr<CPopupMenuList> menu(human_->BuildMapContextMenu(1, 2, army));
    ASSERT_NE(menu, nullptr);
    std::vector<bool> enabled;
    const std::vector<std::string> rows = MenuRows(menu.get(), &enabled);
    ASSERT_GE(rows.size(), 6u);
    EXPECT_EQ(rows[0], std::string("3:") + TextDB.GetText("RCDM_SELECTARMY"));
    EXPECT_TRUE(enabled[0]);
    EXPECT_FALSE(enabled[1]) << "no fleet here";
    EXPECT_FALSE(enabled[2]) << "no air force here";
    EXPECT_TRUE(enabled[4]) << "two divisions may part";
    // Compares pointers: both members refer to the same list, so a change made through one shows
    // in the other.
    EXPECT_EQ(human_->context_units, human_->selection_candidates);
    EXPECT_EQ(human_->selection_candidates->GetCount(), 2);
    EXPECT_EQ(human_->current_unit_id, army->GetId());

    human_->ExecuteMenuCommand(3, 0);
    EXPECT_EQ(human_->selection.GetCount(), 2);
    // Two selected units lead to page 6. The test with the troops aboard selects a single one and
    // gets page 5.
    EXPECT_EQ(human_->sidebar_page, 6u);
    EXPECT_TRUE(human_->selection.Contains(second));

    // Locate the armies: the markers list their provinces, and ten days on 279 clears them.
    CUnitMarkers* markers = human_->GetUnitMarkers();
    ASSERT_NE(markers, nullptr);
    human_->ExecuteMenuCommand(0, 0);
    EXPECT_EQ(markers->mode, 1);
    // Both armies stand in province 2 and the list still has two entries: there is one per army,
    // and a shared province is not merged.
    EXPECT_EQ(markers->marked.GetCount(), 2);
    EXPECT_EQ(markers->marked.head->value, 2);
    human_->ExecuteMenuCommand(1, 0);
    EXPECT_EQ(markers->mode, 2);
    // The list is built anew for each command, so the armies' entries do not linger when fleets
    // are located and there are none.
    EXPECT_EQ(markers->marked.GetCount(), 0) << "no fleets";
    CKVEvent14 clear(_CKVEVT_CANCEL_SHOWDOT_, human_->GetId());
    human_->HandleEvent(&clear);
    EXPECT_EQ(markers->mode, 0);

    // The locate button does the same and leaves the clearing to a dated event of the country's.
    human_->OnButtonPressed(BUTTON_LOCATE_ARMIES);
    EXPECT_EQ(markers->mode, 1);
    // Moving the game date makes the clearing event due, but nothing is sent until RunDue runs.
    GameTimer->date.AddDays(10);
    Scheduler.RunDue();
    EXPECT_EQ(markers->mode, 0) << "ten days on";

    // Select all takes the menu's candidates.
    human_->DeselectAll();
    // DeselectAll empties the selection but not the candidates gathered when the menu was built,
    // so both armies can be selected again.
    human_->OnButtonPressed(BUTTON_SELECT_ALL);
    EXPECT_EQ(human_->selection.GetCount(), 2);
}

TEST_F(ContextMenuTest, SelectingTheTroopsAboardStandsThemOnTheFleet)
{
    CLandUnit* army = ArmyWith(1);
    auto* fleet = new CNavalUnit(human_);
    fleet->AssignNewId();
    fleet->province = 5;
    // As in ArmyWith, the unit is entered in both the province's and the country's list.
    provinces_[5].units.AddTail(fleet);
    human_->units.AddTail(fleet);
    ASSERT_TRUE(fleet->EmbarkLandUnit(army));
    fleet->mapSprite->SetPosition(300, 200);
    // Command 8 finds the fleet through this id. It is set by hand here because no menu was opened
    // on the fleet.
    human_->context_unit_id = fleet->GetId();

    human_->ExecuteMenuCommand(8, 0);
    EXPECT_EQ(human_->selection.GetCount(), 1);
    EXPECT_TRUE(human_->selection.Contains(army));
    EXPECT_FALSE(human_->selection.Contains(fleet));
    EXPECT_EQ(army->mapSprite->sprite->map_x, 300);
    // The army's picture takes the fleet's position, raised by 6: 200 - 6 = 194, with x unchanged
    // at 300.
    EXPECT_EQ(army->mapSprite->sprite->map_y, 194) << "6 pixels above the fleet";
    EXPECT_EQ(human_->sidebar_page, 5u) << "the selection page";
}

}  // namespace
