// The battle pages: the modifier icon table and its layout, the combat list's orders, the
// division rows' fire status and texts as tables; then battles set up in the sample world and
// reached from the combat button: the list, the battle page with its sound, and the sub-page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "combat/Battles.h"
#include "combat/Combat.h"
#include "combat/CombatEvents.h"
#include "combat/CombatServer.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryPictures.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "engine/GameMessages.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/messages/MessagePopups.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "graphics/Screen.h"
#include "map/Province.h"
#include "ui/Button.h"
#include "ui/ListBox.h"
#include "units/Division.h"
#include "units/DivisionModel.h"
#include "units/PercentageBar.h"
#include "units/Unit.h"
#include "windows/WindowsFixture.h"
#include "windows/units/BattleWindows.h"
#include "windows/units/UnitInfoWindow.h"
#include "windows/units/UnitPlates.h"

namespace {

TEST(BattlePagesRulesTest, TheModifierIconTableMatchesTheModifiersAndSpreadsFromTheCentre)
{
    const BattleModifierIcon* icons = BattleModifierIcons();
    std::set<int32_t> seen;
    for (int32_t i = 0; i < kBattleModifierIconCount; ++i) {
        EXPECT_TRUE(seen.insert(icons[i].modifier).second) << "once each: " << icons[i].modifier;
        EXPECT_NE(Combat::GetModifierName(icons[i].modifier), nullptr) << icons[i].picture;
        EXPECT_EQ(std::strncmp(icons[i].tooltip, "CRB_", 4), 0) << icons[i].picture;
    }
    EXPECT_EQ(seen.size(), 49u);
    // The modifiers without an icon.
    for (int32_t m : {34, 49, 51, 52, 53, 54, 55, 56})
        EXPECT_EQ(seen.count(m), 0u) << m;
    // Samples: the first, the encirclement, the one out of index order, the last.
    EXPECT_STREQ(icons[0].picture, "amph_penalty.bmp");
    EXPECT_STREQ(icons[7].picture, "encirclement_penalty.bmp");
    EXPECT_EQ(icons[40].modifier, 50);
    EXPECT_STREQ(icons[40].tooltip, "CRB_AIRCOMBAT");
    EXPECT_EQ(icons[41].modifier, 46);
    EXPECT_EQ(icons[48].modifier, 45);
    EXPECT_STREQ(icons[48].picture, "better_combined_arms.bmp");
    EXPECT_STREQ(BattleModifierTooltipKey(icons[7], -0.1f), "CRB_ENCIRCLE");
    EXPECT_STREQ(BattleModifierTooltipKey(icons[7], 0.0f), "CRB_ENCIRCLE_BONUS");
    EXPECT_STREQ(BattleModifierTooltipKey(icons[8], -0.1f), "CRB_ENVELOP");

    const int32_t xs[10] = {128, 104, 152, 80, 176, 56, 200, 32, 224, 8};
    for (int32_t n = 0; n < 12; ++n) {
        int32_t x = 0, y = 0;
        BattleModifierIconPlace(n, x, y);
        EXPECT_EQ(x, n < 10 ? xs[n] : -100) << n;
        EXPECT_EQ(y, n < 10 ? 280 : -100) << n;
    }
}

TEST(BattlePagesRulesTest, CombatListOrdersKeepTheWalkWithinEachGroup)
{
    struct Case {
        int32_t order;
        std::vector<CombatListKey> found;
        std::string expected;  // the provinces' names in list order
    };
    const Case cases[] = {
        {0, {{1, "bohemia"}, {1, "Albania"}, {2, "Bohemia"}, {1, "Zealand"}, {1, "brest"}}, "Albania bohemia Bohemia brest Zealand "},
        // Naval, land, naval, land: land, land, naval, naval.
        {1, {{2, "n1"}, {1, "l1"}, {2, "n2"}, {1, "l2"}}, "l1 l2 n1 n2 "},
        {3, {{1, "l1"}, {2, "n1"}, {1, "l2"}, {2, "n2"}}, "n1 n2 l1 l2 "},
        {2, {{1, "l1"}, {3, "a1"}, {2, "n1"}, {3, "a2"}}, "a1 a2 l1 n1 "},
        // Kinds 7 and 8 stay with the others.
        {4, {{7, "s7"}, {4, "b4"}, {8, "s8"}, {6, "b6"}, {5, "b5"}, {1, "l1"}}, "b4 b6 b5 s7 s8 l1 "},
    };
    for (const Case& c : cases) {
        std::vector<CombatListKey> rows;
        for (const CombatListKey& k : c.found)
            rows.insert(rows.begin() + std::ptrdiff_t(CombatListInsertAt(rows, k, c.order)), k);
        std::string names;
        for (const CombatListKey& k : rows)
            names += k.province + " ";
        EXPECT_EQ(names, c.expected) << "order " << c.order;
    }
}

TEST(BattlePagesRulesTest, FireStatusAndModifierLines)
{
    struct Fire {
        bool inRange, target, canFire, atPeace;
        int32_t frame;
    };
    const Fire fires[] = {{false, true, true, false, 0}, {false, false, false, true, 0}, {true, false, true, false, 3},
                          {true, true, false, false, 3}, {true, true, true, true, 2},    {true, true, true, false, 1}};
    for (const Fire& f : fires)
        EXPECT_EQ(BattleFireStatusFrame(f.inRange, f.target, f.canFire, f.atPeace), f.frame)
            << f.inRange << f.target << f.canFire << f.atPeace;

    const std::string name = TextDB.GetText("BM_FOREST");
    struct Line {
        float value;
        const char* shown;
    };
    for (const Line& l : {Line{-0.1f, ": -10.00\n"}, Line{0.0f, ": 0.00\n"}, Line{0.05f, ": +5.00\n"}}) {
        char text[128];
        FormatBattleModifierLine(BM_FOREST, l.value, text, sizeof text);
        EXPECT_EQ(std::string(text), name + l.shown);
    }
    // A modifier outside the table names nothing.
    char text[128];
    FormatBattleModifierLine(99, 0.05f, text, sizeof text);
    EXPECT_STREQ(text, ": +5.00\n");
}

class BattlePagesTest : public qvtest::WindowsFixture {
protected:
    // The program loads the bar's pictures at start-up; the pages are made with the game.
    void SetUp() override
    {
        qvtest::WindowsFixture::SetUp();
        LoadBattleProgressPictures();
    }
    void TearDown() override
    {
        for (const CObjectId& id : made_)
            if (Combat* b = FindCombat(id)) {
                CProvince* p = b->GetProvince();
                if (p && p->combats) {
                    p->combats->Remove(b);
                    if (p->combats->IsEmpty()) {
                        delete p->combats;
                        p->combats = nullptr;
                    }
                }
                delete b;
            }
        made_.clear();
        qvtest::WindowsFixture::TearDown();
        FreeBattleProgressPictures();
    }
    Combat* Battle(int32_t kind, CProvince* where, CUnit* attacking, CUnit* defending)
    {
        Combat* b = CreateBattle(kind, where, NewDynamicId());
        if (!b)
            return nullptr;
        if (!where->combats)
            where->combats = new CLinkedList<Combat*>;
        where->combats->AddTail(b);
        made_.push_back(b->GetId());
        if (attacking)
            b->AddUnit(attacking, true);
        if (defending)
            b->AddUnit(defending, false);
        return b;
    }
    static CUnit* FirstUnit(const CCountry* country, bool naval, const CUnit* besides = nullptr)
    {
        for (auto* n = country->units.head; n; n = n->next)
            if (n->value && n->value != besides && (naval ? n->value->IsNavalUnit() : n->value->IsLandUnit()) &&
                n->value->GetDivisionCount() > 0)
                return n->value;
        return nullptr;
    }
    static const CCountry* Other(const CHumanCountry* human, bool naval)
    {
        for (int32_t id = 0; id < kCountryTableSize; ++id)
            if (const CCountry* c = CountryTable[id]; c && c != human && FirstUnit(c, naval))
                return c;
        return nullptr;
    }
    static std::vector<Combat*> Rows(const CCombatListWindow& page)
    {
        std::vector<Combat*> out;
        for (auto* n = page.list->head; n; n = n->next)
            out.push_back(static_cast<CBattlePlate*>(n->value)->GetBattle());
        return out;
    }
    static void ExpectPixel(int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b, const char* what)
    {
        EXPECT_EQ(CScreen::backBuffer->surface->PixelAt(x, y), RgbToPixel16(r, g, b)) << what << " at " << x << "," << y;
    }
    std::vector<CObjectId> made_;
};

TEST_F(BattlePagesTest, TheListTheBattlePageAndItsSoundAndTheSubPage)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    const CCountry* land = Other(human, false);
    const CCountry* sea = Other(human, true);
    ASSERT_NE(land, nullptr);
    ASSERT_NE(sea, nullptr);
    CUnit* army = FirstUnit(human, false);
    CUnit* fleet = FirstUnit(human, true);
    CUnit* enemyArmy = FirstUnit(land, false);
    CUnit* enemyFleet = FirstUnit(sea, true);
    ASSERT_TRUE(army && fleet && enemyArmy && enemyFleet);

    // No battle: the combat button is greyed, the page's list empty and not rebuilt at every event.
    human->ShowSidebarWindow(11);
    auto* list = dynamic_cast<CCombatListWindow*>(ShownPage(human));
    ASSERT_NE(list, nullptr);
    MoveMouseTo(600, 700);
    const int32_t quiet = list->rebuilds;
    Turns(3);
    EXPECT_EQ(list->rebuilds, quiet);
    EXPECT_EQ(list->list->GetCount(), 0);
    human->ShowSidebarWindow(0);

    // A naval battle, then a land battle, and a battle of another country's alone.
    Combat* naval = Battle(kCombatNaval, fleet->GetProvince(), fleet, enemyFleet);
    Combat* battle = Battle(kCombatLand, army->GetProvince(), army, enemyArmy);
    ASSERT_TRUE(naval && battle);
    CUnit* lone = FirstUnit(land, false, enemyArmy);
    CUnit* lone2 = lone ? FirstUnit(land, false, lone) : nullptr;
    if (lone && lone2)
        Battle(kCombatLand, lone->GetProvince(), lone, lone2);
    MoveMouseTo(600, 701);
    Turns(1);
    ClickInterfaceButton(human, BUTTON_VIEW_COMBAT);
    ASSERT_EQ(ShownPage(human), list) << "the combat button shows page 11";
    MoveMouseTo(600, 701);
    ASSERT_EQ(list->list->GetCount(), 2) << "another country's battle is not listed";
    // Order 1 by its button: the land battle first.
    list->Draw(0);
    ClickAt(list->order_buttons[1]->x + 12, list->order_buttons[1]->y + 12, true);
    EXPECT_EQ(list->order, 1);
    ASSERT_EQ(Rows(*list).size(), 2u);
    EXPECT_EQ(Rows(*list)[0], battle);
    EXPECT_EQ(Rows(*list)[1], naval);
    MoveMouseTo(600, 702);
    Turns(1);
    ExpectWindowFrame("windows-combat-list.png");
    // The first plate at (8, 128) in the land plate's colour; the order buttons from x 128.
    ExpectPixel(8 + 140, 128 + 28, 190, 160, 120, "land battle plate");

    // Twelve modifier flags: the first ten icons in table order, the rest off the page.
    const BattleModifierIcon* icons = BattleModifierIcons();
    for (int32_t i = 0; i < 12; ++i)
        battle->modifierSeen[icons[i].modifier] = 1;
    CombatEventRecord event;
    event.index = 1;
    battle->combatEvent = &event;
    // A click on the land plate opens page 3 with its sound.
    naval->StopSound();
    battle->StopSound();
    ClickAt(list->list->head->value->x + 100, list->list->head->value->y + 40, true);
    auto* details = dynamic_cast<CBattleDetailsWindow*>(ShownPage(human));
    ASSERT_NE(details, nullptr) << "the plate shows page 3";
    EXPECT_EQ(details->GetBattle(), battle);
    EXPECT_EQ(human->selected_battle, battle->GetId());
    EXPECT_TRUE(battle->IsSoundRunning());
    MoveMouseTo(600, 703);
    Turns(1);
    ASSERT_EQ(details->shown_modifiers.GetCount(), 12);
    int32_t n = 0;
    for (auto* e = details->shown_modifiers.head; e; e = e->next, ++n) {
        EXPECT_EQ(e->value.icon, details->modifier_icons[n]);
        if (n >= 10) {
            EXPECT_EQ(e->value.icon->x, -100);
        }
    }
    EXPECT_EQ(details->modifier_icons[0]->x, 128);
    EXPECT_EQ(details->modifier_icons[9]->x, 8);
    EXPECT_STREQ(details->GetTooltipText1(128 + 5, 280 + 5), TextDB.GetText("CRB_AMPH"));
    EXPECT_EQ(details->GetTooltipText1(details->modifier_icons[11]->x + 5, 285), nullptr);
    // The event's background and name at (64, 256), its tooltip the description.
    EXPECT_EQ(details->event_background->x, 64);
    EXPECT_EQ(details->event_background->y, 256);
    EXPECT_STREQ(details->GetTooltipText1(64 + 60, 256 + 10), GetCombatEventDescription(1));
    EXPECT_EQ(details->attacker_list->GetCount(), army->GetDivisionCount());
    EXPECT_EQ(details->defender_list->GetCount(), enemyArmy->GetDivisionCount());
    ExpectWindowFrame("windows-battle-details.png");
    // Shields at (12, 136) and (200, 136), the progress bar centred on x 128 at y 312.
    EXPECT_EQ(details->attacker_shield->x, 12);
    EXPECT_EQ(details->defender_shield->x, 200);
    EXPECT_EQ(details->progress->y, 312);
    EXPECT_EQ(details->progress->x, 128 - details->progress->GetWidth() / 2);
    EXPECT_GT(details->progress->GetWidth(), 1);
    ExpectPixel(8 + 4, 112 + 4, 150, 136, 104, "unit background");
    // A division joining either side refills both lists at the next event.
    CUnit* second = FirstUnit(human, false, army);
    ASSERT_NE(second, nullptr);
    battle->AddUnit(second, true);
    MoveMouseTo(600, 704);
    EXPECT_EQ(details->attacker_list->GetCount(), army->GetDivisionCount() + second->GetDivisionCount());
    // Leaving the page stops the sound; coming back starts it again.
    human->ShowSidebarWindow(11);
    EXPECT_FALSE(battle->IsSoundRunning());
    human->ShowSidebarWindow(3);
    EXPECT_TRUE(battle->IsSoundRunning());
    battle->combatEvent = nullptr;
    MoveMouseTo(600, 704);
    Turns(1);
    EXPECT_EQ(details->event_background->x, -100) << "without an event it stays off the page";

    // Page 2: the first selected unit's battle under "HEAD_LAN" and its province's name.
    human->SelectUnit(army);
    human->ShowSidebarWindow(2);
    auto* sub = dynamic_cast<CBattleSubWindow*>(ShownPage(human));
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->GetBattle(), battle);
    EXPECT_STREQ(human->page_titles[0], TextDB.GetText("HEAD_LAN"));
    EXPECT_STREQ(human->page_titles[1], army->GetProvince()->GetName());
    MoveMouseTo(600, 705);
    Turns(1);
    ExpectWindowFrame("windows-battle-sub.png");
    // Both titles on the header's line, white, above the panel's province row.
    int32_t white = 0;
    for (int32_t y = 98; y < 112; ++y)
        for (int32_t x = 8; x < 28; ++x)
            white += CScreen::backBuffer->surface->PixelAt(x, y) == RgbToPixel16(255, 255, 255) ? 1 : 0;
    EXPECT_GT(white, 20) << "the first title";
    ExpectPixel(30, 118, 206, 190, 140, "the province row's face under the titles");
    human->ShowSidebarWindow(0);
    EXPECT_FALSE(battle->IsSoundRunning()) << "leaving page 2 stops it as on page 3";
    // No unit selected: the chosen battle, with an empty second title.
    human->DeselectAll();
    human->SetSelectedBattle(battle->GetId());
    human->ShowSidebarWindow(2);
    ASSERT_EQ(ShownPage(human), sub);
    EXPECT_EQ(sub->GetBattle(), battle);
    EXPECT_STREQ(human->page_titles[0], TextDB.GetText("HEAD_LAN"));
    EXPECT_STREQ(human->page_titles[1], "");
    human->ShowSidebarWindow(0);

    // The battle ends while shown: the next event hands over to page 11.
    human->DeselectAll();
    human->SetSelectedBattle(naval->GetId());
    human->ShowSidebarWindow(3);
    ASSERT_EQ(details->GetBattle(), naval);
    naval->ended = 1;
    MoveMouseTo(600, 706);
    EXPECT_EQ(human->sidebar_page, 11u);
    naval->ended = 0;
}

// The battle-start message leads to the battle page: the go-to clears the unit selection, which
// would choose the page's battle otherwise, and names the battle as the chosen one.
std::vector<CGameMessages::Record> PostedRecords;
void KeepRecord(const CGameMessages::Record& record) { PostedRecords.push_back(record); }

TEST_F(BattlePagesTest, TheBattleStartMessageLeadsToTheBattlePage)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    const CCountry* land = Other(human, false);
    ASSERT_NE(land, nullptr);
    CUnit* army = FirstUnit(human, false);
    CUnit* other = FirstUnit(human, false, army);
    CUnit* enemyArmy = FirstUnit(land, false);
    ASSERT_TRUE(army && other && enemyArmy);
    Combat* battle = Battle(kCombatLand, army->GetProvince(), army, enemyArmy);
    ASSERT_NE(battle, nullptr);

    const CGameMessages::Sink kept = CGameMessages::sink;
    PostedRecords.clear();
    CGameMessages::sink = KeepRecord;
    battle->PostStartMessage();
    CGameMessages::sink = kept;
    ASSERT_EQ(PostedRecords.size(), 1u);
    const CGameMessages::Record record = PostedRecords[0];
    PostedRecords.clear();
    EXPECT_EQ(record.type, 168) << "our land attack";
    EXPECT_EQ(record.object, battle->GetId());
    EXPECT_EQ(record.sidebarPage, 3);

    human->SelectUnit(other);
    GoToMessageObject(record.type, record.sidebarPage, record.object);
    EXPECT_EQ(human->selection.head, nullptr) << "the selection is cleared";
    EXPECT_EQ(human->selected_battle, battle->GetId());
    ASSERT_EQ(human->sidebar_page, 3u);
    auto* details = dynamic_cast<CBattleDetailsWindow*>(ShownPage(human));
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->GetBattle(), battle);
    battle->StopSound();
}

TEST_F(BattlePagesTest, ShipsShowTheirFireStatusAndStrikesListTheCarriers)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    const CCountry* sea = Other(human, true);
    ASSERT_NE(sea, nullptr);
    CUnit* fleet = FirstUnit(human, true);
    CUnit* enemyFleet = FirstUnit(sea, true);
    ASSERT_TRUE(fleet && enemyFleet);
    ASSERT_GE(fleet->GetDivisionCount(), 2);
    auto* naval = dynamic_cast<Navalcombat*>(Battle(kCombatNaval, fleet->GetProvince(), fleet, enemyFleet));
    ASSERT_NE(naval, nullptr);
    auto* ship = dynamic_cast<CNavalDivision*>(fleet->divisions.head->value);
    auto* other = dynamic_cast<CNavalDivision*>(fleet->divisions.head->next->value);
    CDivision* enemy = enemyFleet->divisions.head->value;
    ASSERT_TRUE(ship && other && enemy);
    ship->organisation = other->organisation = 50.0f;

    struct Case {
        float reach;
        bool target;
        int32_t frame;
        const char* key;
    };
    naval->distance = 0.5f;
    const Case cases[] = {{0.2f, true, 0, "OUTOFDISTANCE"}, {0.8f, false, 3, "NOTARGET"}, {0.8f, true, 2, nullptr}};
    for (const Case& c : cases) {
        ship->distance = c.reach;
        ship->target = c.target ? enemy->GetId() : CObjectId();
        CBattleDivisionRow row(ship, naval);
        row.SetPosition(16, 336);
        row.Draw(0);
        EXPECT_EQ(row.FireStatusShown(), c.frame) << c.reach << c.target;
        const char* tip = row.GetTooltipText1(16 + 65, 336 + 36);
        ASSERT_NE(tip, nullptr);
        if (c.key) {
            const std::string key = TextDB.GetText(c.key);
            const std::string head = key.substr(0, key.find('%'));
            EXPECT_NE(std::string(tip).find(head), std::string::npos) << c.key << "\n" << tip;
        }
    }
    // With equipment shown the row ends with the ship's own equipment, not its fleet's.
    const uint8_t keptEquipment = GameConstants.mod.on2[7];
    GameConstants.mod.on2[7] = 1;
    // The sample's ships carry no equipment: this one's model gets some for the while.
    CDivisionModel* shipModel = const_cast<CDivisionModel*>(GlobalData.GetDivisionModel(uint32_t(ship->type), ship->model));
    ASSERT_NE(shipModel, nullptr);
    const int32_t keptGuns = shipModel->equipment[0];
    shipModel->equipment[0] = 4;
    {
        const std::string own = ship->GetEquipmentListText();
        const std::string fleets = fleet->GetEquipmentListText();
        ASSERT_FALSE(own.empty());
        EXPECT_NE(own, fleets);
        CBattleDivisionRow row(ship, naval);
        row.SetPosition(16, 336);
        row.Draw(0);
        const char* tip = row.GetTooltipText1(20, 340);
        ASSERT_NE(tip, nullptr);
        const std::string text = tip;
        ASSERT_GE(text.size(), own.size());
        EXPECT_EQ(text.substr(text.size() - own.size()), own) << text;
    }
    shipModel->equipment[0] = keptGuns;
    GameConstants.mod.on2[7] = keptEquipment;

    // Gone: nothing drawn, no tooltip.
    CBattleDivisionRow orphan(ship, nullptr);
    orphan.SetPosition(16, 336);
    orphan.Draw(0);
    EXPECT_EQ(orphan.FireStatusShown(), -1);
    EXPECT_EQ(orphan.GetTooltipText1(20, 340), nullptr);

    // A carrier strike lists only the attacking carriers; the defenders all.
    other->cag = 1.0f;
    Combat* strike = Battle(kCombatBombardNavalB, enemyFleet->GetProvince(), nullptr, nullptr);
    ASSERT_NE(strike, nullptr);
    strike->AddUnit(fleet, true);
    const std::vector<CDivision*> carriers = CBattleDetailsWindow::CollectDivisions(*strike, strike->attacker->GetUnits(), true);
    ASSERT_EQ(carriers.size(), 1u);
    EXPECT_EQ(carriers[0], other);
    EXPECT_EQ(CBattleDetailsWindow::CollectDivisions(*strike, strike->attacker->GetUnits(), false).size(),
              size_t(fleet->GetDivisionCount()));
    EXPECT_TRUE(strike->IsActive()) << "a strike needs no defender";
    other->cag = 0.0f;

    // Both fleets' ships by interface priority, highest first, equals in unit order.
    const std::vector<CDivision*> listed = CBattleDetailsWindow::CollectDivisions(*naval, naval->attacker->GetUnits(), false);
    std::vector<CDivision*> inUnitOrder;
    for (auto* n = fleet->divisions.head; n; n = n->next)
        inUnitOrder.push_back(n->value);
    ASSERT_EQ(listed.size(), inUnitOrder.size());
    for (size_t i = 1; i < listed.size(); ++i) {
        const int32_t before = DivisionUiPriorities[listed[i - 1]->type], after = DivisionUiPriorities[listed[i]->type];
        EXPECT_GE(before, after) << i;
        if (before == after) {
            EXPECT_LT(std::find(inUnitOrder.begin(), inUnitOrder.end(), listed[i - 1]),
                      std::find(inUnitOrder.begin(), inUnitOrder.end(), listed[i]));
        }
    }

    // A land battle without a defender and with an event index outside the table: the page shows
    // the kind's picture and the province controller's shield, and draws and answers safely.
    CUnit* army = FirstUnit(human, false);
    ASSERT_NE(army, nullptr);
    Combat* alone = Battle(kCombatLand, army->GetProvince(), army, nullptr);
    ASSERT_NE(alone, nullptr);
    CombatEventRecord odd;
    odd.index = 9;
    alone->combatEvent = &odd;
    EXPECT_FALSE(alone->IsActive());
    human->DeselectAll();
    human->SetSelectedBattle(alone->GetId());
    human->ShowSidebarWindow(3);
    auto* details = dynamic_cast<CBattleDetailsWindow*>(ShownPage(human));
    ASSERT_NE(details, nullptr);
    ASSERT_EQ(details->GetBattle(), alone);
    MoveMouseTo(600, 700);
    Turns(1);
    EXPECT_STREQ(details->illustration->GetImageName(), "gfx\\interface\\ill_battle_land.bmp");
    EXPECT_EQ(details->event_background->x, -100);
    EXPECT_EQ(details->defender_list->GetCount(), 0);
    for (int32_t y = 120; y < 340; y += 8)
        for (int32_t x = 8; x < 248; x += 8)
            EXPECT_EQ(details->GetTooltipText1(x, y), nullptr) << "an inactive battle explains nothing";
    // An attacking side that names no country shows the province controller's shield as well.
    const CCountry* controller = army->GetProvince()->controller;
    ASSERT_NE(controller, nullptr);
    const std::string controllerShield = GetCountryShieldFile(controller->GetIndex());
    ASSERT_NE(controllerShield, std::string(GetCountryShieldFile(uint32_t(kCountryTableSize))));
    alone->attacker->countryId = kCountryTableSize;
    human->ShowSidebarWindow(0);
    human->ShowSidebarWindow(3);
    ASSERT_EQ(details->GetBattle(), alone);
    EXPECT_EQ(std::string(details->attacker_shield->GetImageName()), controllerShield);
    MoveMouseTo(600, 701);
    Turns(1);
    EXPECT_EQ(details->GetTooltipText1(details->attacker_shield->x + 8, details->attacker_shield->y + 8), nullptr);
    alone->combatEvent = nullptr;
}

}  // namespace

namespace {

TEST_F(BattlePagesTest, TheBattleSampleOpensItsLandBattleAtTheFirstEngagementCheck)
{
    CHumanCountry* human = StartSampleAs("U00", "sample_battles");
    ASSERT_NE(human, nullptr);
    const CCountry* enemy = GetCountry(GetCountryIdByTag("U02"));
    ASSERT_NE(enemy, nullptr);
    EXPECT_TRUE(human->IsAtWarWith(enemy->GetIndex()));
    auto* raiders = dynamic_cast<CUnit*>(FindDynamicObject(CObjectId{4712, 1290}));
    ASSERT_NE(raiders, nullptr);
    EXPECT_EQ(raiders->GetOwner(), enemy);
    EXPECT_EQ(raiders->province, 2u);
    // The hour's engagement check of the raiders where they stand, as the host runs it.
    CCombatServer::CheckUnit(raiders, raiders->province);
    const std::vector<Combat*> battles = CCombatListWindow::ListedBattles();
    // Provinces in id order: Brandenburg's land battle, the strike at Croatia, the Baltic battle.
    ASSERT_EQ(battles.size(), 3u);
    EXPECT_EQ(battles[0]->kind, kCombatLand);
    EXPECT_EQ(battles[0]->provinceId, 2u);
    EXPECT_EQ(battles[1]->kind, kCombatBombardNavalB);
    EXPECT_EQ(battles[1]->provinceId, 11u);
    EXPECT_EQ(battles[2]->kind, kCombatNaval);
    EXPECT_EQ(battles[2]->provinceId, 17u);
    for (Combat* b : battles)
        EXPECT_TRUE(b->IsActive()) << b->kind;

    // The list by name keeps the land battle first, as the combat button's first row.
    human->ShowSidebarWindow(11);
    MoveMouseTo(600, 700);
    Turns(1);
    auto* list = dynamic_cast<CCombatListWindow*>(ShownPage(human));
    ASSERT_NE(list, nullptr);
    const std::vector<Combat*> rows = Rows(*list);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], battles[0]);
    EXPECT_EQ(rows[1], battles[1]);
    EXPECT_EQ(rows[2], battles[2]);

    // The strike lists the carrier alone of its group, and the transports it strikes at.
    human->DeselectAll();
    human->SetSelectedBattle(battles[1]->GetId());
    human->ShowSidebarWindow(3);
    MoveMouseTo(600, 700);
    Turns(1);
    auto* strike = dynamic_cast<CBattleDetailsWindow*>(ShownPage(human));
    ASSERT_NE(strike, nullptr);
    ASSERT_EQ(strike->GetBattle(), battles[1]);
    EXPECT_EQ(strike->attacker_list->GetCount(), 1);
    EXPECT_EQ(strike->defender_list->GetCount(), 2);
    ExpectWindowFrame("windows-battle-sample-port-strike.png");

    // The battle at sea: both groups' ships.
    human->SetSelectedBattle(battles[2]->GetId());
    human->ShowSidebarWindow(3);
    MoveMouseTo(600, 700);
    Turns(1);
    auto* sea = dynamic_cast<CBattleDetailsWindow*>(ShownPage(human));
    ASSERT_NE(sea, nullptr);
    ASSERT_EQ(sea->GetBattle(), battles[2]);
    EXPECT_EQ(sea->attacker_list->GetCount(), 2);
    EXPECT_EQ(sea->defender_list->GetCount(), 2);
    ExpectWindowFrame("windows-battle-sample-naval.png");

    // The player's army at Brandenburg: its battle plate on the unit page opens page 2, the army kept
    // selected; the combat list's plate still opens page 3 alone.
    CUnit* army = nullptr;
    for (CCombatSide* side : {battles[0]->attacker, battles[0]->defender})
        if (CUnitList* units = side ? side->GetUnits() : nullptr)
            for (auto* n = units->head; n && !army; n = n->next)
                if (n->value && n->value->GetOwner() == human)
                    army = n->value;
    ASSERT_NE(army, nullptr);
    human->SelectUnit(army);
    human->ShowSidebarWindow(5);
    MoveMouseTo(600, 700);
    Turns(1);
    auto* unitPage = dynamic_cast<CUnitInfoWindow*>(ShownPage(human));
    ASSERT_NE(unitPage, nullptr);
    ASSERT_EQ(unitPage->battles->GetCount(), 1);
    ClickAt(unitPage->battles->head->value->x + 100, unitPage->battles->head->value->y + 40, true);
    auto* sub = dynamic_cast<CBattleSubWindow*>(ShownPage(human));
    ASSERT_NE(sub, nullptr) << "the unit page's battle plate shows page 2, on page " << human->sidebar_page;
    EXPECT_EQ(sub->GetBattle(), battles[0]);
    ASSERT_FALSE(human->selection.IsEmpty());
    EXPECT_EQ(human->selection.head->value, army);
    EXPECT_STREQ(human->page_titles[0], TextDB.GetText("HEAD_LAN"));
    EXPECT_STREQ(human->page_titles[1], army->GetProvince()->GetName());
    EXPECT_TRUE(battles[0]->IsSoundRunning());
    MoveMouseTo(600, 700);
    Turns(1);
    ExpectWindowFrame("windows-battle-sample-sub.png");
    // Both sides' shields and the page's ground as on page 3.
    ExpectPixel(8 + 4, 112 + 4, 150, 136, 104, "unit background");
    human->ShowSidebarWindow(11);
    MoveMouseTo(600, 701);
    Turns(1);
    ClickAt(list->list->head->value->x + 100, list->list->head->value->y + 40, true);
    EXPECT_EQ(human->sidebar_page, 3u) << "the combat list's plate";
    EXPECT_TRUE(human->selection.IsEmpty());
}

}  // namespace
