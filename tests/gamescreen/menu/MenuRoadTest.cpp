// The sample game from the front end: a person opens the in-game menu, saves under the proposed
// name with Enter, quits to the main menu and starts the saved game from the single-player page's
// list; and the game screen's keys on the sample's own units.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/EventTypes.h"
#include "frontend/OkBoxScreen.h"
#include "engine/InputEvent.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "gamescreen/menu/InGameMenu.h"
#include "gamescreen/messages/QuestionBox.h"
#include "graphics/DirectSound.h"
#include "graphics/MapSprite.h"
#include "support/GameStartFixture.h"
#include "ui/input/EditBox.h"
#include "ui/input/FileSelector.h"
#include "ui/InputState.h"
#include "units/Unit.h"

namespace {

namespace fs = std::filesystem;

// Records the effects the game screen plays.
class CEffectRecorder : public CDirectSound {
public:
    void PlayEffect(int32_t id) override { played.push_back(id); }
    std::vector<int32_t> played;
};

class MenuRoadTest : public qvtest::GameStartFixture {
protected:
    void TearDown() override
    {
        delete InGameMenu;
        InGameMenu = nullptr;
        GameStartFixture::TearDown();
    }
    void ClickButton(const CButton* b) { ClickAt(b->x + b->GetWidth() / 2, b->y + b->GetHeight() / 2, true); }
    void OpenMenu(CHumanCountry* human)
    {
        ClickButton(human->interface_buttons->GetButton(BUTTON_GAME_SETTING));
        Turns(1);
    }
    static CQuestionBox* OpenQuestion()
    {
        for (auto* n = WindowManager->windows.children.head; n; n = n->next)
            if (auto* box = dynamic_cast<CQuestionBox*>(n->value))
                return box;
        return nullptr;
    }
    static int32_t Key(CHumanCountry* human, int32_t code)
    {
        CInputEvent key(_CKVEVT_KEYUP_, kSystemReceiverId);
        key.Fill(code, 0, 0, 0);
        return human->HandleKey(&key);
    }
    static CUnit* Named(CHumanCountry* human, const char* name)
    {
        for (auto* n = human->units.head; n; n = n->next)
            if (n->value && std::string(n->value->GetName()) == name)
                return n->value;
        return nullptr;
    }
};

TEST_F(MenuRoadTest, SaveWithEnterQuitAndStartTheSavedGameFromTheList)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    // The fixture's timer has no tick thread to start: the clock runs as the start's would.
    GameTimer->running = true;
    GameSession->holdClock = 0;
    OpenMenu(human);
    ASSERT_NE(InGameMenu, nullptr) << "the menu button opens the menu";
    EXPECT_FALSE(GameTimer->running) << "the single-player clock stands still while the menu is open";
    Turns(3);
    EXPECT_FALSE(GameTimer->running);

    ClickButton(InGameMenu->buttons[CInGameMenu::kSave]);
    ASSERT_NE(InGameMenu->file_window, nullptr);
    const std::string proposed = CInGameMenu::DefaultSaveName();
    EXPECT_STREQ(InGameMenu->file_window->name_field->GetText(), proposed.c_str());
    PressKey(13);
    Turns(3);
    const std::string saved = "scenarios/save games/" + proposed + ".kvg";
    EXPECT_TRUE(fs::exists(saved)) << saved;
    EXPECT_EQ(InGameMenu, nullptr) << "the save closes the menu";
    EXPECT_TRUE(GameTimer->running) << "the clock runs again once the menu is gone";

    // Quit asks first; its OK ends the game for the main menu.
    OpenMenu(human);
    ASSERT_NE(InGameMenu, nullptr);
    ClickButton(InGameMenu->buttons[CInGameMenu::kQuit]);
    EXPECT_EQ(InGameMenu, nullptr);
    CQuestionBox* question = OpenQuestion();
    ASSERT_NE(question, nullptr);
    EXPECT_STREQ(question->prefix, "QUIT");
    ClickButton(question->first_button);
    for (int i = 0; i < 10 && FrontEnd->CurrentScreenNumber() != 9; ++i)
        Turns(1);
    ASSERT_EQ(FrontEnd->CurrentScreenNumber(), 9) << "a quit game ends on the defeat page";
    auto* endPage = dynamic_cast<COkBoxScreen*>(FrontEnd->currentScreen);
    ASSERT_NE(endPage, nullptr);
    ClickOn(endPage->okButton);
    for (int i = 0; i < 10 && FrontEnd->CurrentScreenNumber() != 0; ++i)
        Turns(1);
    EXPECT_EQ(FrontEnd->CurrentScreenNumber(), 0) << "its OK leads to the main menu";

    // The single-player page lists the save; it starts as a scenario does.
    ClickAt(512, 456);  // the main menu's single-player button
    for (int i = 0; i < 10 && FrontEnd->CurrentScreenNumber() != 2; ++i)
        Turns(1);
    auto* page = dynamic_cast<CSinglePlayerSetupScreen*>(FrontEnd->currentScreen);
    ASSERT_NE(page, nullptr);
    Turns(6);
    CScenarioPlate* plate = nullptr;
    for (auto* n = page->savedGameList->head; n; n = n->next)
        if (auto* p = dynamic_cast<CScenarioPlate*>(n->value); p && p->GetFileName() && proposed == p->GetFileName())
            plate = p;
    ASSERT_NE(plate, nullptr) << "the saved game is in the list";
    ClickAt(plate->x + 20, plate->y + plate->GetHeight() / 2);
    EXPECT_EQ(std::string(page->gameFile), "scenarios\\save games\\" + proposed);
    // The saved game's nation, as for a scenario.
    ASSERT_NE(page->infoPanel, nullptr);
    for (CCountrySelectButton* b : page->infoPanel->shields)
        if (b && b->country == int32_t(GetCountryIdByTag("U00")))
            ClickOn(b);
    ClickOn(page->startButton);
    for (int i = 0; i < 8 && !(GameSession && GameSession->gameStarted); ++i)
        Turns(1);
    ASSERT_NE(GameSession, nullptr);
    EXPECT_TRUE(GameSession->startError.empty()) << GameSession->startError;
    EXPECT_EQ(GameSession->gameStarted, 1);
    ASSERT_NE(HumanCountry, nullptr);
    EXPECT_EQ(HumanCountry->GetIndex(), GetCountryIdByTag("U00"));
}

TEST_F(MenuRoadTest, KeysStepThroughUnitsRecallGroupsAndSaveAScreenshot)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CEffectRecorder sound;
    struct SoundBack {
        CDirectSound* before = DirectSound;
        ~SoundBack() { DirectSound = before; }
    } soundBack;
    DirectSound = &sound;
    std::vector<CUnit*> own;
    for (auto* n = human->units.head; n; n = n->next)
        if (!n->removed && n->value)
            own.push_back(n->value);
    ASSERT_GE(own.size(), 2u);

    // Page Up on the last unit selects the first, Page Down on the first the last; both answer 0.
    human->DeselectAll();
    EXPECT_EQ(Key(human, 260), 0) << "nothing selected: nothing happens";
    EXPECT_TRUE(human->selection.IsEmpty());
    human->SelectUnit(own.back());
    EXPECT_EQ(Key(human, 260), 0);
    ASSERT_EQ(human->selection.GetCount(), 1);
    EXPECT_EQ(human->selection.head->value, own.front());
    EXPECT_EQ(Key(human, 261), 0);
    EXPECT_EQ(human->selection.head->value, own.back());

    // Ctrl and a digit store the selection with effect 24.
    human->DeselectAll();
    human->SelectUnit(own[0]);
    human->SelectUnit(own[1]);
    CtrlDown = 1;
    EXPECT_EQ(Key(human, '3'), 3);
    CtrlDown = 0;
    EXPECT_EQ(human->unitGroups[3].GetCount(), 2);
    ASSERT_FALSE(sound.played.empty());
    EXPECT_EQ(sound.played.back(), 24);

    // The digit selects; the second press centres on the units (their sum over the count).
    human->DeselectAll();
    CenterMapView(0, 0);
    EXPECT_EQ(Key(human, '3'), 3);
    EXPECT_EQ(human->selection.GetCount(), 2);
    EXPECT_EQ(human->last_group_key, 3);
    EXPECT_EQ(sound.played.back(), 25);
    CPoint a{}, b{};
    own[0]->mapSprite->GetScreenPosition(&a);
    own[1]->mapSprite->GetScreenPosition(&b);
    CPoint expected{(a.x + b.x) / 2, (a.y + b.y) / 2};
    CenterMapView(expected.x, expected.y);
    const int32_t centreX = MapCenterX, centreY = MapCenterY;
    CenterMapView(0, 0);
    EXPECT_EQ(Key(human, '3'), 3);
    EXPECT_EQ(MapCenterX, centreX);
    EXPECT_EQ(MapCenterY, centreY);

    // A selection made another way forgets the recall: the next press only selects.
    human->SelectUnit(own[0]);
    EXPECT_EQ(human->last_group_key, -1);
    // Shift and the digit take the group's units out of the selection.
    ShiftDown = 1;
    EXPECT_EQ(Key(human, '3'), 3);
    ShiftDown = 0;
    EXPECT_TRUE(human->selection.IsEmpty());
    // A gone unit is skipped and stays in its group.
    human->unitGroups[3].AddTail(CObjectId(4712, 987654));
    EXPECT_EQ(Key(human, '3'), 3);
    EXPECT_EQ(human->selection.GetCount(), 2);
    EXPECT_EQ(human->unitGroups[3].GetCount(), 3);
    // With the units hidden the digits are not the game screen's.
    const uint32_t flags = MapDisplayFlags;
    MapDisplayFlags &= ~1u;
    EXPECT_EQ(Key(human, '3'), 0);
    MapDisplayFlags = flags;
    // Tab in a single-player game is not consumed.
    EXPECT_EQ(Key(human, 267), 0);

    // F11 with two shots present writes the third, the back buffer's pixels widened to 24 bits.
    for (const char* name : {"ScreenSave0.bmp", "ScreenSave1.bmp"})
        std::ofstream(name) << "x";
    EXPECT_EQ(Key(human, 266), 3);
    ASSERT_TRUE(fs::exists("ScreenSave2.bmp"));
    std::ifstream shot("ScreenSave2.bmp", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(shot)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 54u + 1024u * 3u * 768u);
    const plat::Surface& back = *CScreen::backBuffer->surface;
    for (const CPoint p : {CPoint{10, 10}, CPoint{512, 384}, CPoint{1000, 700}}) {
        const uint8_t* rgb = nullptr;
        uint8_t wide[3];
        const uint16_t px = back.PixelAt(p.x, p.y);
        if (plat::DisplayFormat().greenMask == plat::kGreenMask555) {
            const uint8_t r = (px >> 10) & 0x1F, g = (px >> 5) & 0x1F, bl = px & 0x1F;
            wide[0] = uint8_t((r << 3) | (r >> 2));
            wide[1] = uint8_t((g << 3) | (g >> 2));
            wide[2] = uint8_t((bl << 3) | (bl >> 2));
        } else {
            const uint8_t r = (px >> 11) & 0x1F, g = (px >> 5) & 0x3F, bl = px & 0x1F;
            wide[0] = uint8_t((r << 3) | (r >> 2));
            wide[1] = uint8_t((g << 2) | (g >> 4));
            wide[2] = uint8_t((bl << 3) | (bl >> 2));
        }
        rgb = wide;
        const size_t at = 54 + size_t(767 - p.y) * 1024 * 3 + size_t(p.x) * 3;
        EXPECT_EQ(bytes[at + 2], rgb[0]);
        EXPECT_EQ(bytes[at + 1], rgb[1]);
        EXPECT_EQ(bytes[at], rgb[2]);
    }
}

}  // namespace
