// The diplomacy page as a player reaches it from the game screen: the country list, the actions
// toward the shown country, the declare-war dialog and OK that starts the war.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "core/Format.h"
#include "core/StartupSettings.h"
#include "core/TextDB.h"
#include "country/ResourceIndex.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "country/diplomacy/Alliance.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "platform/Random.h"
#include "ui/TextButton.h"
#include "windows/WindowsFixture.h"
#include "windows/diplomacy/DiplomacyWindow.h"
#include "windows/diplomacy/DiplomaticActionDialog.h"
#include "windows/units/PopupMenu.h"

namespace {

using Codes = std::vector<uint32_t>;

// Adds the steps these tests share: opening the page through its button, finding a row in one of
// its two lists and clicking that row. Rows are looked up afresh before each click, because
// selecting a country builds another action list.
class DiplomacyWindowTest : public qvtest::WindowsFixture {
protected:
    // Goes through the real interface button, so the page's opening rule runs too. The cast yields
    // null when the page on show is of another type, so callers assert the result before using it.
    CDiplomacyWindow* OpenPage(CHumanCountry* human)
    {
        ClickInterfaceButton(human, BUTTON_VIEW_DIP);
        // Parks the pointer at a fixed spot. The picture comparisons below are each preceded by a
        // move to this same spot, so hover effects can't vary between runs.
        MoveMouseTo(600, 650);
        Turns(1);
        return dynamic_cast<CDiplomacyWindow*>(ShownPage(human));
    }
    // Walks the page's linked list and matches on the country id. The cast is unchecked, so it
    // relies on each value in this list being a CCountryPlate. Null means the country is not
    // listed under the current tab.
    static CListItem* CountryRow(CDiplomacyWindow& page, uint32_t id)
    {
        for (auto* n = page.country_list->head; n; n = n->next)
            if (static_cast<CCountryPlate*>(n->value)->country_id == id)
                return n->value;
        return nullptr;
    }
    // Finds a row by its action code, whether or not the row can be used: a grey row is returned
    // as well. Null means the action is not offered to the shown country.
    static CListItem* ActionRow(CDiplomacyWindow& page, uint32_t code)
    {
        for (auto* n = page.action_list->head; n; n = n->next)
            if (static_cast<CDiplomaticActionRow*>(n->value)->action_code == code)
                return n->value;
        return nullptr;
    }
    // Aims 60 pixels in from the row's left edge and at half its height, using the row's current
    // position. The row is dereferenced unchecked, so it must not be null.
    void ClickRow(const CListItem* row) { ClickAt(row->x + 60, row->y + row->GetHeight() / 2, true); }
    static bool Contains(const Codes& codes, uint32_t code)
    {
        for (uint32_t c : codes)
            if (c == code)
                return true;
        return false;
    }
};

TEST_F(DiplomacyWindowTest, TheButtonOpensTheOwnCountryAClickedRowItsActionsAndOkDeclaresWar)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CDiplomacyWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr) << "the diplomacy button shows page 22";
    EXPECT_EQ(human->sidebar_page, 22u);
    EXPECT_EQ(page->selected_country, human->GetIndex()) << "the button selects the capital: the own country";
    EXPECT_EQ(MapSelectedProvince, 0) << "the opening clears the province selection";
    // For the own country the list holds the single code 26. Further down, the list for a foreign
    // country must not contain it.
    EXPECT_EQ(page->OfferedActions(), Codes{26});
    // Tab 0: every real country, by name.
    const std::vector<uint32_t> listed = page->ListedCountries();
    ASSERT_FALSE(listed.empty());
    // Counts independently of the page: a table slot counts when it is filled and its id is a real
    // country. The null check comes first because slots may be empty.
    size_t present = 0;
    for (uint32_t id = 0; id < uint32_t(kCountryTableSize); ++id)
        present += CountryTable[id] && IsRealCountryId(id) ? 1 : 0;
    EXPECT_EQ(listed.size(), present) << "every real country, the own included";
    EXPECT_TRUE(Contains(listed, human->GetIndex()));
    for (uint32_t id : listed)
        EXPECT_TRUE(IsRealCountryId(id)) << id;
    // Compares each name with the one before it, so the loop starts at 1. Equal names pass, since
    // the result may be 0.
    for (size_t i = 1; i < listed.size(); ++i)
        EXPECT_LE(CompareFoldedNames(CountryTable[listed[i - 1]]->GetName(), CountryTable[listed[i]]->GetName()), 0);
    ExpectWindowFrame("windows-diplomacy-own.png");

    // The first country the rules let the player declare war on (U02 is bound by a pact).
    uint32_t foe = 0;
    // The foe == 0 test keeps the first match without leaving the loop. Zero stands for "none
    // found", which the assertion after the loop relies on.
    for (uint32_t id : listed)
        if (id != human->GetIndex() && human->CanPerformDiploAction(0, 0, id, kNullId) && foe == 0)
            foe = id;
    ASSERT_NE(foe, 0u) << "the sample lets U00 declare war on someone";
    const uint32_t u02 = GetCountryIdByTag("U02");
    CListItem* row = CountryRow(*page, u02);
    ASSERT_NE(row, nullptr);
    ClickRow(row);
    EXPECT_EQ(page->selected_country, u02) << "a click on the row shows the country";
    const Codes offered = page->OfferedActions();
    ASSERT_GE(offered.size(), 4u);
    EXPECT_EQ(offered[0], 0u) << "at peace the list starts with war";
    EXPECT_FALSE(Contains(offered, 26));
    MoveMouseTo(600, 650);
    Turns(1);
    ExpectWindowFrame("windows-diplomacy-foreign.png");

    // War is listed for U02 although it can't be declared, so the row is found and clicked; what
    // is tested is that the click has no effect.
    ClickRow(ActionRow(*page, 0));
    EXPECT_EQ(page->action_dialog, nullptr) << "a grey row opens no dialog";
    row = CountryRow(*page, foe);
    ASSERT_NE(row, nullptr);
    ClickRow(row);
    ASSERT_EQ(page->selected_country, foe);
    // Looked up only after the foe is selected, because the action list belongs to the country on
    // show.
    CListItem* war = ActionRow(*page, 0);
    ASSERT_NE(war, nullptr);
    // Taken before the click, so the comparison after the next turn covers both the creation of
    // the dialog and its drawing.
    const uint32_t before = plat::RandomState();
    ClickRow(war);
    ASSERT_NE(page->action_dialog, nullptr) << "the open row opens its dialog";
    EXPECT_EQ(page->action_dialog->action_code, 0u);
    MoveMouseTo(600, 650);
    Turns(1);
    EXPECT_EQ(plat::RandomState(), before) << "the dialog draws no world random numbers";
    ExpectWindowFrame("windows-diplomacy-declare-war.png");
    int32_t okX = 0, cancelX = 0, rowY = 0;
    // Computes the button positions from the dialog and returns them through its reference
    // arguments. The page's own OK button must stand at the same place, and the click below aims
    // by these values.
    CDiplomacyWindow::ButtonRowFor(*page->action_dialog, okX, cancelX, rowY);
    EXPECT_EQ(page->ok_button->x, okX);
    EXPECT_EQ(page->ok_button->y, rowY);
    ClickAt(okX + 20, rowY + page->ok_button->GetHeight() / 2, true);
    EXPECT_EQ(page->action_dialog, nullptr) << "OK closes the dialog";
    // The click only sends the declaration. The war is checked after four turns, which give it
    // time to be carried out.
    Turns(4);
    EXPECT_TRUE(human->IsAtWarWith(foe)) << "the host carried the declaration out";
}

// Follows the same route as the war test up to the open dialog, but selects the foe by a direct
// call instead of a row click.
TEST_F(DiplomacyWindowTest, CancelClosesTheDialogAndSendsNothing)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CDiplomacyWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    uint32_t foe = 0;
    for (uint32_t id : page->ListedCountries())
        if (id != human->GetIndex() && human->CanPerformDiploAction(0, 0, id, kNullId) && foe == 0)
            foe = id;
    ASSERT_NE(foe, 0u);
    page->SelectCountry(CountryTable[foe]);
    Turns(1);
    ClickRow(ActionRow(*page, 0));
    ASSERT_NE(page->action_dialog, nullptr);
    MoveMouseTo(600, 650);
    Turns(1);
    int32_t okX = 0, cancelX = 0, rowY = 0;
    CDiplomacyWindow::ButtonRowFor(*page->action_dialog, okX, cancelX, rowY);
    ClickAt(cancelX + 20, rowY + page->cancel_button->GetHeight() / 2, true);
    EXPECT_EQ(page->action_dialog, nullptr);
    // Cancelling also clears the highlighted row, so no action stays selected without a dialog.
    EXPECT_EQ(page->action_list->selected, nullptr);
    // Waits as long as the test that declares war, so a declaration sent by mistake would have had
    // time to show.
    Turns(4);
    EXPECT_FALSE(human->IsAtWarWith(foe));
}

// Changes one fact of the world at a time, calls SelectCountry to rebuild the list, checks the
// codes and puts the fact back. Each step relies on that restoring, as it expects the sample's
// peaceful state as its base.
TEST_F(DiplomacyWindowTest, TheActionListFollowsTheWorld)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CDiplomacyWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    const uint32_t self = human->GetIndex();
    const uint32_t u02 = GetCountryIdByTag("U02");
    CCountry* other = CountryTable[u02];
    CRelation* mine = human->GetDiplomacy()->GetRelation(u02);
    CRelation* theirs = other->GetDiplomacy()->GetRelation(self);
    // These are copies by value, while mine and theirs point at the live relations. The originals
    // therefore survive the edits below and can be written back field by field.
    const CRelation savedMine = *mine, savedTheirs = *theirs;
    const uint8_t savedMark = human->core_claim_marks[u02];
    const float savedTrade = GameConstants.trade.value[18];

    human->core_claim_marks[u02] = 0;
    page->SelectCountry(other);
    Codes at = page->OfferedActions();
    // Order matters here as well as presence. With the mark at 0 the list starts 0, 6; with the
    // mark at 1, code 17 comes between them and it starts 0, 17, 6.
    EXPECT_EQ((Codes{at[0], at[1]}), (Codes{0, 6})) << "no core or claim: no demand";
    EXPECT_TRUE(Contains(at, 21));
    EXPECT_TRUE(Contains(at, 18));
    for (uint32_t never : {7u, 16u, 23u})
        EXPECT_FALSE(Contains(at, never)) << never;

    human->core_claim_marks[u02] = 1;
    page->SelectCountry(other);
    at = page->OfferedActions();
    EXPECT_EQ((Codes{at[0], at[1], at[2]}), (Codes{0, 17, 6}));
    human->core_claim_marks[u02] = savedMark;

    // The index 18 is a slot in the trade constants, not action code 18. A negative value there
    // removes code 21 while code 18 stays, so the two do not share a switch.
    GameConstants.trade.value[18] = -1.0f;
    page->SelectCountry(other);
    EXPECT_FALSE(Contains(page->OfferedActions(), 21)) << "trade agreements switched off";
    EXPECT_TRUE(Contains(page->OfferedActions(), 18));
    GameConstants.trade.value[18] = savedTrade;

    // Each country keeps its own relation to the other, so both sides are set to make the state
    // mutual. The access and war steps below do the same.
    mine->non_aggression = 1;
    theirs->non_aggression = 1;
    page->SelectCountry(other);
    at = page->OfferedActions();
    // The codes are checked only when the diplomacy object itself reports a pact from these flags.
    // In that case 20 takes the place of 19.
    if (human->GetDiplomacy()->HasNonAggressionPact(u02)) {
        EXPECT_TRUE(Contains(at, 20));
        EXPECT_FALSE(Contains(at, 19));
    }
    mine->non_aggression = savedMine.non_aggression;
    theirs->non_aggression = savedTheirs.non_aggression;

    mine->military_access = 1;
    theirs->military_access = 1;
    page->SelectCountry(other);
    at = page->OfferedActions();
    EXPECT_TRUE(Contains(at, 9));
    EXPECT_TRUE(Contains(at, 10));
    EXPECT_FALSE(Contains(at, 8));
    mine->military_access = savedMine.military_access;
    theirs->military_access = savedTheirs.military_access;

    // Sets the war flags directly, without a declaration. The list then opens with 24, 15, 6
    // instead of 0, and both 21 and 18 disappear.
    mine->at_war = 1;
    theirs->at_war = 1;
    page->SelectCountry(other);
    at = page->OfferedActions();
    EXPECT_EQ((Codes{at[0], at[1], at[2]}), (Codes{24, 15, 6}));
    EXPECT_FALSE(Contains(at, 21));
    EXPECT_FALSE(Contains(at, 18));
    mine->at_war = savedMine.at_war;
    theirs->at_war = savedTheirs.at_war;

    // Money below a positive cost: the explanation is the cost text, whatever the code.
    const float money = human->stockpile[kResourceMoney];
    const int32_t cost = human->GetDiplomacy()->GetDiploActionCost(6, 0, u02);
    // With a cost of zero no stock of money can be too small in this setup, so the text is checked
    // only for a positive cost. An empty stock is then below it.
    if (cost > 0) {
        human->stockpile[kResourceMoney] = 0.0f;
        const char* text = page->GetActionExplanation(6);
        ASSERT_NE(text, nullptr);
        char expected[256];
        FormatText(expected, sizeof expected, TextDB.GetText("DIPROL_COST"), double(cost));
        EXPECT_STREQ(text, expected);
        human->stockpile[kResourceMoney] = money;
    }
}

// A diplomatic action carried out anywhere rebuilds the visible page from the world; a hidden page
// waits for its next opening.
TEST_F(DiplomacyWindowTest, ADiplomaticActionCarriedOutShowsTheVisiblePageAgain)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CDiplomacyWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    const uint32_t self = human->GetIndex();
    const uint32_t u02 = GetCountryIdByTag("U02");
    const uint32_t u03 = GetCountryIdByTag("U03");
    CCountry* other = CountryTable[u02];
    ASSERT_NE(other, nullptr);
    page->SelectCountry(other);
    // Fixes the starting point: at peace, code 0 is first. In the rest of the test the first code
    // alone tells which state of the world the list was built from, 0 for peace and 24 for war.
    ASSERT_EQ(page->OfferedActions()[0], 0u);
    human->GetDiplomacy()->GetRelation(u02)->at_war = 1;
    other->GetDiplomacy()->GetRelation(self)->at_war = 1;
    EXPECT_EQ(page->OfferedActions()[0], 0u) << "the list is the world as it was when it was built";

    // U03's influence on U02, nothing of the player's.
    auto influence = [&] {
        // The event names U03 as the actor and U02 as the target, and is handed straight to U02's
        // handler. The player takes no part, so a rebuild can't be put down to the player's own
        // action.
        CKVEvent232 event(_CKVEVT_DIPLOMATIC_EVENT_, *other->GetObjectId(), 6, 0, u03, u02, 0, kNullId);
        EXPECT_EQ(other->OnDiplomaticEvent(&event), 3);
    };
    human->ShowSidebarWindow(0);
    // The world is at war now while the list still shows peace. Had this event rebuilt the hidden
    // page, the first code would have become 24.
    influence();
    EXPECT_EQ(page->OfferedActions()[0], 0u) << "a hidden page is not rebuilt";
    human->ShowSidebarWindow(22);
    // Opening the page picks a country by its own rule, so U02 has to be selected again. This also
    // builds the list from the war state, which the flags cleared next no longer match.
    page->SelectCountry(other);
    human->GetDiplomacy()->GetRelation(u02)->at_war = 0;
    other->GetDiplomacy()->GetRelation(self)->at_war = 0;
    EXPECT_EQ(page->OfferedActions()[0], 24u);
    // The flags were cleared without any rebuild, so it is this event that must turn the first
    // code from 24 back to 0.
    influence();
    EXPECT_EQ(page->selected_country, u02) << "the same country";
    EXPECT_EQ(page->OfferedActions()[0], 0u) << "at peace again: war first";
}

// Checks which country the page shows on opening: the holder of the selected province, or the
// player's own country when none is selected.
TEST_F(DiplomacyWindowTest, TheOpeningRuleFollowsTheSelectedProvince)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CDiplomacyWindow* page = OpenPage(human);
    ASSERT_NE(page, nullptr);
    const uint32_t u02 = GetCountryIdByTag("U02");
    const CCountry* other = CountryTable[u02];
    ASSERT_NE(other, nullptr);
    // A province the other country holds but that is not its capital, and its capital.
    int32_t held = 0;
    for (int32_t id = 1; id < GetProvinceCount() && held == 0; ++id)
        if (GetProvince(uint32_t(id))->controller == other && id != other->GetEffectiveCapitalId())
            held = id;
    struct Case {
        int32_t province;
        uint32_t shown;
    };
    // The two fixed cases need nothing special from the sample. The third is added only if the
    // other country holds a province besides its capital.
    std::vector<Case> cases{{0, human->GetIndex()}, {other->GetEffectiveCapitalId(), u02}};
    if (held)
        cases.push_back({held, u02});
    for (const Case& c : cases) {
        // Leaves the page first, so that showing 22 is a real opening. The province must be set
        // between the two calls, because the opening reads it and resets it to 0.
        human->ShowSidebarWindow(0);
        MapSelectedProvince = c.province;
        human->ShowSidebarWindow(22);
        EXPECT_EQ(page->selected_country, c.shown) << c.province;
        EXPECT_EQ(MapSelectedProvince, 0);
    }
    // From the intelligence page the shown country stays.
    page->SelectCountry(CountryTable[u02]);
    // No province is selected here, which in the first case led to the own country. Coming from
    // page 23 is the difference, and U02 stays on show.
    human->ShowSidebarWindow(23);
    MapSelectedProvince = 0;
    human->ShowSidebarWindow(22);
    EXPECT_EQ(page->selected_country, u02);
}

TEST_F(DiplomacyWindowTest, AnAllianceRenamedRelabelsItsTabWhileThePageIsHidden)
{
    CHumanCountry* human = StartSampleAs("U00", nullptr, false);
    ASSERT_NE(human, nullptr);
    auto* page = dynamic_cast<CDiplomacyWindow*>(human->GetSidebarWindow(22));
    ASSERT_NE(page, nullptr);
    ASSERT_NE(GlobalData.axis, nullptr);
    human->ShowSidebarWindow(0);
    // A copy of the text, so it keeps the old label for comparison after the tab has been
    // relabelled.
    const std::string before = page->tab_labels[1];
    std::vector<uint8_t> block(84);
    CKVEvent event(block.data(), uint16_t(block.size()));
    event.SetType(216);
    // The text field takes 64 bytes from offset 14, so it ends where the id begins: 14 + 64 = 78.
    // Both fit in the block of 84 bytes.
    event.SetText(14, 64, "Iron Pact");
    event.SetId(78, GlobalData.axis->GetId());
    human->HandleEvent(&event);
    EXPECT_EQ(page->tab_labels[1], GlobalData.axis->GetDisplayName()) << "tab 1 follows the first faction";
    // Without this check the test would also pass if the event changed nothing, since label and
    // faction name could have matched from the start.
    EXPECT_NE(page->tab_labels[1], before);
    EXPECT_NE(page->tab_labels[1], page->tab_labels[2]);
    EXPECT_TRUE(page->filter_tabs[1]->IsUp()) << "a rebuilt tab is up";
    EXPECT_EQ(human->sidebar_page, 0u) << "the hidden page stays hidden";
}

// Needs no fixture: the factory's refusals, the picture lookup and the colour calculation are
// called without starting a game.
TEST(DiplomaticDialogsTest, TheFactoryNullsPicturesAndChanceColours)
{
    EXPECT_EQ(CreateDiplomaticActionDialog(23, 1), nullptr);
    EXPECT_EQ(CreateDiplomaticActionDialog(28, 1), nullptr);
    EXPECT_EQ(CreateDiplomaticActionDialog(uint32_t(-1), 1), nullptr);
    // Paths are compared character for character, so the spelling of the file names counts.
    EXPECT_STREQ(DiplomaticDialogPicture(11), "gfx\\interface\\dip_military_controll.bmp");
    EXPECT_STREQ(DiplomaticDialogPicture(19), "gfx\\interface\\dip_offer_non_agression_pact.bmp");
    EXPECT_STREQ(DiplomaticDialogPicture(0), "gfx\\interface\\dip_declare_war.bmp");
    EXPECT_EQ(DiplomaticDialogPicture(23), nullptr);
    // Red falls and green rises with the chance, each on a scale of 250. For 40 that gives 250 *
    // 60 / 100 = 150 and 250 * 40 / 100 = 100. For 33 the exact values 167.5 and 82.5 are both cut
    // down, to 167 and 82, so the two need not add up to 250.
    const struct {
        int32_t chance, red, green;
    } colours[] = {{40, 150, 100}, {0, 250, 0}, {100, 0, 250}, {33, 167, 82}};
    for (const auto& c : colours) {
        // Starts at -1, a value no case expects, so an output left unwritten is noticed.
        int32_t red = -1, green = -1;
        DiplomaticChanceColour(c.chance, red, green);
        EXPECT_EQ(red, c.red) << c.chance;
        EXPECT_EQ(green, c.green) << c.chance;
    }
}

TEST_F(DiplomacyWindowTest, ButtonRowsFollowThePictureHeight)
{
    CHumanCountry* human = StartSampleAs("U00", nullptr, false);
    ASSERT_NE(human, nullptr);
    // Pictures 350 and 280 high give the same button row at 354: a lower picture does not pull the
    // buttons up.
    const struct {
        uint32_t code;
        int32_t height, okX, rowY;
    } rows[] = {{0, 350, 660, 354}, {6, 280, 660, 354}};
    for (const auto& r : rows) {
        // The caller owns the dialog the factory returns, hence the delete at the end of each
        // round.
        CDiplomaticActionDialog* dialog = CreateDiplomaticActionDialog(r.code, GetCountryIdByTag("U02"));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetHeight(), r.height) << r.code;
        int32_t okX = 0, cancelX = 0, rowY = 0;
        CDiplomacyWindow::ButtonRowFor(*dialog, okX, cancelX, rowY);
        EXPECT_EQ(okX, r.okX);
        EXPECT_EQ(cancelX, 388);
        EXPECT_EQ(rowY, r.rowY);
        delete dialog;
    }
    // A picture higher than 350 (the deal's, tall enough for its two panels) puts the row below it.
    CDiplomaticActionDialog tall(18, 1, "gfx\\interface\\bg_action_big_negotiations.bmp");
    EXPECT_EQ(tall.GetHeight(), 540);
    int32_t okX = 0, cancelX = 0, rowY = 0;
    CDiplomacyWindow::ButtonRowFor(tall, okX, cancelX, rowY);
    EXPECT_EQ(okX, 844);
    EXPECT_EQ(rowY, 612);
}

}  // namespace

/** The settings' switch that keeps the map still behind pages, for one test. */
struct MapStillBehindPages {
    // Member initialisers run before the constructor's body, so the old value is saved before the
    // body overwrites the global with 0.
    uint8_t was = MapBehindPagesEnabled;
    MapStillBehindPages() { MapBehindPagesEnabled = 0; }
    // Runs on every way out of the test's scope, including the early return of a failed ASSERT, so
    // the setting doesn't leak into later tests.
    ~MapStillBehindPages() { MapBehindPagesEnabled = was; }
};

// With the map behind pages switched off in settings.cfg, the page's margins keep their pixels: a
// tooltip that reached into them leaves no picture behind once the mouse moves on.
TEST_F(DiplomacyWindowTest, ATooltipInThePagesMarginLeavesNoPictureBehind)
{
    // Declared first, so the switch is already off when the game starts and stays off until the
    // test body ends.
    const MapStillBehindPages still;
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    ASSERT_NE(OpenPage(human), nullptr);
    // The pointer comes back to this same spot before the last comparison, so the two pictures
    // differ only if something was left behind.
    MoveMouseTo(600, 300);
    Turns(2);
    plat::Surface& back = *CScreen::backBuffer->surface;
    // The margin below the page, where the reminder toggle's tooltip reaches.
    auto margin = [&back] {
        // Copies rows 680 to 767 and columns 300 to 1023, which makes 88 * 724 = 63712 pixels. The
        // copy stays valid after the surface is unlocked and drawn on again.
        std::vector<uint16_t> pixels;
        const uint8_t* p = back.Lock();
        // The pitch counts bytes, so the row offset is added to the byte pointer before the cast;
        // x then counts 16-bit pixels.
        for (int32_t y = 680; y < 768; ++y)
            for (int32_t x = 300; x < 1024; ++x)
                pixels.push_back(reinterpret_cast<const uint16_t*>(p + size_t(y) * size_t(back.Pitch()))[x]);
        back.Unlock();
        return pixels;
    };
    const std::vector<uint16_t> before = margin();
    // Brings up the toggle's tooltip. The check after it proves that the tooltip really changes
    // the margin; otherwise the final comparison would show nothing.
    MoveMouseTo(726, 653);
    Turns(2);
    EXPECT_NE(margin(), before) << "the toggle's tooltip reaches below the page";
    MoveMouseTo(600, 300);
    Turns(2);
    EXPECT_EQ(margin(), before);
}

// With the map behind pages switched off, the map draws once more as the page opens: its margins
// show the map, not the army list that was open before.
TEST_F(DiplomacyWindowTest, ThePagesMarginsShowTheMapAndNotThePageBefore)
{
    const MapStillBehindPages still;
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    // Puts the army list on screen first, so that there is an earlier picture that could remain in
    // the margin.
    ClickInterfaceButton(human, BUTTON_VIEW_ARMY);
    MoveMouseTo(600, 300);
    Turns(2);
    ASSERT_TRUE(human->IsStandardSidebarPage());
    // The strip left of where the page will stand, over the army list's rows.
    auto strip = [] {
        // Fetches the back buffer on each call and copies the same 80 by 460 area, 36800 pixels,
        // so the two results can be compared index by index.
        plat::Surface& back = *CScreen::backBuffer->surface;
        std::vector<uint16_t> pixels;
        const uint8_t* p = back.Lock();
        for (int32_t y = 140; y < 600; ++y)
            for (int32_t x = 10; x < 90; ++x)
                pixels.push_back(reinterpret_cast<const uint16_t*>(p + size_t(y) * size_t(back.Pitch()))[x]);
        back.Unlock();
        return pixels;
    };
    const std::vector<uint16_t> list = strip();
    ASSERT_NE(OpenPage(human), nullptr);
    Turns(2);
    const std::vector<uint16_t> page = strip();
    // Counts the positions whose colour did not change. Map and list may share some colours by
    // chance, so the limit is half the strip, 18400 pixels, rather than none.
    size_t same = 0;
    for (size_t i = 0; i < list.size(); ++i)
        same += list[i] == page[i] ? 1 : 0;
    EXPECT_LT(same, list.size() / 2) << "the list's rows stayed in the margin";
}
