/*
 * Runs the single-player set-up page: a scenario or saved game, then a nation, then the start.
 * HandleEvent offers each event down a fixed chain and stops at the first taker: base screen,
 * message list, the two file lists, the options box while open, the panels and last the buttons.
 * The start button's state is worked out anew along that chain from optionsOpen and
 * selectedNation. OnStart turns the chosen nation into the local human's country before the base
 * finishes the start.
 */
#include "frontend/setup/SinglePlayerSetupScreen.h"

#include "core/TextDB.h"
#include "country/CountryTable.h"
#include "database/GlobalData.h"
#include "frontend/setup/ScenarioInfoPanel.h"
#include "frontend/setup/ScenarioPlate.h"
#include "graphics/Screen.h"
#include "net/DirectPlaySession.h"
#include "ui/Button.h"
#include "ui/ListBox.h"

namespace {
CListBox* MakeList(int32_t width, int32_t height, int32_t x, int32_t y, const char* folder, uint8_t readNames)
{
    // The caller gets a filled list that no one owns yet; the constructor hands both over by
    // adding them to scenarioLists.
    auto* list = new CListBox(width, height, 2, 0);
    list->SetTarget(CScreen::backBuffer);
    list->SetPosition(x, y);
    FillScenarioList(list, folder, "kvg", readNames);
    // A click on a plate keeps the choice shown.
    list->click_clears_selection = 0;
    return list;
}
}  // namespace

CSinglePlayerSetupScreen::CSinglePlayerSetupScreen(const char* backgroundName) : CSetupScreen(backgroundName, 475)
{
    const int32_t x0 = OriginX(), y0 = OriginY();
    nationTextColour = RgbToPixel16(255, 255, 224);
    // The scenario list covers y 80 to 430 and the saved games y 504 to 718, which leaves 74
    // pixels between them for the second heading.
    scenarioList = MakeList(200, 350, x0 + 40, y0 + 80, "scenarios", 1);
    savedGameList = MakeList(200, 214, x0 + 40, y0 + 504, "scenarios\\save games", 0);
    scenarioLists.push_back(scenarioList);
    scenarioLists.push_back(savedGameList);
}

void CSinglePlayerSetupScreen::OnFileChosen() { optionsButton->SetUp(); }

void CSinglePlayerSetupScreen::OnCountryWithdrawn()
{
    // No identifier: every shield that is not locked comes up.
    if (infoPanel)
        infoPanel->SelectCountry(-1);
}

int32_t CSinglePlayerSetupScreen::HandleEvent(CKVEvent* event)
{
    if (CFrontEndScreen::HandleEvent(event))
        return 3;
    // Enabling here is provisional: the test of selectedNation further down disables the start
    // button again while no nation is picked.
    if (!optionsOpen) {
        EnableButton(optionsButton);
        EnableButton(startButton);
    } else {
        DisableButton(startButton);
    }
    if (const int32_t answer = messageList->HandleEvent(event))
        return answer;
    for (CListBox* list : {scenarioList, savedGameList}) {
        // NotTaken and OtherEvent both fall through, so the event still reaches the second list
        // and the later steps.
        const ListOutcome outcome = OfferToScenarioList(list, event);
        if (outcome == ListOutcome::NoRow)
            return 3;
        if (outcome == ListOutcome::Chosen) {
            optionsButton->SetUp();
            DisableButton(startButton);
            return 3;
        }
    }
    if (optionsOpen) {
        DisableButton(startButton);
        const int32_t answer = OfferToOptionsBox(event);
        // The box's 1 means it was closed, but a 1 from this method would leave the page, as
        // FinishStart and OnBack use it; hence the 3.
        if (answer == 1) {
            EnableButton(startButton);
            return 3;
        }
        if (answer != 0)
            return answer;
    }
    if (selectedNation == -1)
        DisableButton(startButton);
    if (const int32_t answer = OfferToPanels(event))
        return answer;
    return HandleButtons(event, true);
}

int32_t CSinglePlayerSetupScreen::OnStart()
{
    const int32_t country = SelectedCountry();
    // SelectedCountry gives -1 for no nation; the upper bound keeps the index inside the
    // controller table.
    if (country < 0 || country >= kCountryTableSize)
        return 3;  // no nation: nothing to start (the button is disabled then)
    // The reset must come before the mark, so that the chosen country keeps its local human kind.
    ResetCountryControllerKinds();
    CountryControllerKind[country] = kControllerLocalHuman;
    if (DirectPlaySession) {
        const int32_t slot = DirectPlaySession->localSlot;
        // A slot outside the table falls back to the first one: localSlot -1 uses players[0].
        CPlayerSlot& local = DirectPlaySession->players[slot >= 0 && slot < kSessionPlayerSlots ? slot : 0];
        if (local.country != country) {
            local.country = country;
            DirectPlaySession->SendMyCountry();
        }
    }
    return FinishStart();
}

int32_t CSinglePlayerSetupScreen::Draw(int32_t argument)
{
    CFrontEndScreen::Draw(argument);
    DrawButtonShadows();
    messageList->SetTarget(CScreen::backBuffer);
    messageList->Draw(0);
    DrawHeadings(TextDB.GetText("FESTR_SAVEDGAMES"));
    DrawBoxAndPanels("FESTR_NOSCENARIO", true);
    for (CListBox* list : {scenarioList, savedGameList}) {
        list->SetTarget(CScreen::backBuffer);
        list->Draw(0);
    }
    DrawButtons();
    return 0;
}
