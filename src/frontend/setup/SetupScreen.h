// What the single-player, host and client set-up pages share: the six buttons, the message list,
// the choice of a file from the scenario lists, the preselection of the local player's nation,
// following the shields, the options box and its reported changes, the start and the common drawing.
// Each page derives from it and calls these steps in its own order.
#pragma once
#include <cstdint>
#include <vector>

#include "frontend/FrontEndScreen.h"
#include "frontend/UserConfig.h"

class CButton;
class CCountryInfoPanel;
class CListBox;
class COptionsBox;
class CScenarioInfoPanel;
class CScenarioPlate;
class ScenarioInfo;

class CSetupScreen : public CFrontEndScreen {
public:
    /** The common construction; the message list at (x0 + 290, y0 + messageListY). */
    CSetupScreen(const char* backgroundName, int32_t messageListY);
    ~CSetupScreen() override;

    int32_t GetNextScreen() override { return 14; }
    const char* GetGameFile() override { return gameFile; }

    // The parts of handling an event, for the pages' own order.

    /** What a scenario list made of an event. */
    enum class ListOutcome { NotTaken, NoRow, Chosen, OtherEvent };
    /** Offers the event to one of the screen's scenario lists; a left release over a row chooses it. */
    ListOutcome OfferToScenarioList(CListBox* list, CKVEvent* event);
    /** The file of that row becomes the game: a new panel, its nation texts, its option file. */
    void ChooseFile(CScenarioPlate* row);
    /** Offers the event to the scenario panel and follows its selection; then to the country panel
     *  while the options box is closed. 0 when neither took it. */
    int32_t OfferToPanels(CKVEvent* event);
    /** The options, start and back buttons. `offerEach` (single player): each gets the event while
     *  the box is closed and acts on its click; else (the network pages offer them only while the box
     *  is closed) the first that answers decides, and none puts the options button down again while
     *  the box is open. */
    int32_t HandleButtons(CKVEvent* event, bool offerEach);
    /** The box's answer; on 1 the box is closed and its changes are reported. */
    int32_t OfferToOptionsBox(CKVEvent* event);
    /** Playlist 3 from the nation's songs (or emptied), then the go-forward answer 1. */
    int32_t FinishStart();

    /** Parses "country : player" (each cut to 63 characters); false when it has no colon after its
     *  first character. */
    static bool ParseNationText(const char* text, char (&country)[64], char (&player)[64]);
    /** A nation text naming the local player picks its nation and locks the others. */
    void PreselectPlayerCountry(const char* nationText);

    void AddMessage(const char* text, uint16_t colour);
    /** A changed option as a message line (nothing when equal). */
    void ReportOptionChange(int32_t newValue, int32_t oldValue, const char* const* valueKeys, int32_t valueCount,
                            const char* optionKey);
    /** The five options against the copy taken when the box opened. */
    void ReportOptionChanges();

    static void DisableButton(CButton* button);
    static void EnableButton(CButton* button);

    // Drawing, in the pages' order.
    void DrawButtonShadows();
    void DrawHeadings(const char* secondHeading);
    /** The box when open, the panels or the text for no file (`noScenarioKey`). */
    void DrawBoxAndPanels(const char* noScenarioKey, bool showChangeCountry);
    void DrawButtons();

    /** The current panel's header, or null. */
    ScenarioInfo* Header() const;
    /** The country of the selected nation, -1 for none. */
    int32_t SelectedCountry() const;

    // Hooks of the pages.
    /** After a file was chosen (single player: the options button is released). */
    virtual void OnFileChosen() {}
    /** The panel released its nation. */
    virtual void OnCountryWithdrawn() {}
    /** The panel picked a nation of that country. */
    virtual void OnCountryChosen(int32_t country) { (void)country; }
    /** A nation text preselected the local player's country. */
    virtual void OnCountryPreselected(int32_t country) { (void)country; }
    /** The start button acted: the page's start; its answer is returned. */
    virtual int32_t OnStart() { return FinishStart(); }
    /** The back button acted: back to the previous page. */
    virtual int32_t OnBack()
    {
        goForward = 0;
        return 1;
    }
    /** The box was left: the single-player and host pages report against their copy. */
    virtual void OnOptionsBoxLeft() { ReportOptionChanges(); }

    static constexpr int32_t kGameFileSize = 256;
    static constexpr int32_t kMessageWidth = 346;

    CButton* optionsButton = nullptr;
    CButton* startButton = nullptr;
    CButton* acceptButton = nullptr;
    CButton* backButton = nullptr;
    CButton* panelBackButton = nullptr;  // handed to each country panel
    CButton* boxBackButton = nullptr;    // the options box's leave button
    CListBox* messageList = nullptr;
    /** The scenario lists of the page, owned; their rows' marks are cleared together. */
    std::vector<CListBox*> scenarioLists;
    char gameFile[kGameFileSize] = {};
    CScenarioInfoPanel* infoPanel = nullptr;
    int32_t selectedNation = -1;
    CCountryInfoPanel* countryPanel = nullptr;
    COptionsBox* optionsBox = nullptr;
    uint8_t optionsOpen = 0;
    /** The options as they were when the box opened. */
    uint8_t savedOptions[kUserConfigOptionsSize] = {};
    /** The colour of a nation's text in the message list. */
    uint16_t nationTextColour = 0;

private:
    int32_t ActOn(CButton* button);
    void NewCountryPanel();
};
