/*
 * Carries the player from a file to a started game, as the common part of the set-up pages. A
 * click on a row goes through OfferToScenarioList to ChooseFile, which replaces the info panel; a
 * shield picked there sets selectedNation and brings up the country panel. The buttons go through
 * HandleButtons to ActOn, which opens the options box or calls OnStart or OnBack. The page's own
 * reactions sit in the On... hooks, called after the shared state has changed. selectedNation is a
 * shield's index in the present info panel and must be reset whenever that panel is replaced.
 */
#include "frontend/setup/SetupScreen.h"

#include <cstring>
#include <string>

#include "core/BinaryFile.h"
#include "core/Format.h"
#include "core/TextDB.h"
#include "core/TextUtilities.h"
#include "country/CountryTags.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/InputEvent.h"
#include "frontend/setup/CountryInfoPanel.h"
#include "frontend/setup/OptionsBox.h"
#include "frontend/setup/ScenarioInfoPanel.h"
#include "frontend/setup/ScenarioPlate.h"
#include "frontend/setup/OptionKeys.h"
#include "frontend/setup/SetupFonts.h"
#include "graphics/BitmapFont.h"
#include "graphics/MusicPlayer.h"
#include "graphics/Screen.h"
#include "scenario/ScenarioInfo.h"
#include "scenario/ScenarioInfoCountry.h"
#include "ui/Button.h"
#include "ui/InputState.h"
#include "ui/ListBox.h"

namespace {

const char kButtonImage[] = "GFX\\interface\\frontend\\btn_frontend.bmp";


CButton* MakeButton(const char* key)
{
    auto* button = new CButton(kButtonImage, 0, 0);
    // All these buttons load the same bitmap, and the label is drawn into the image. Without a
    // private copy, each label would land on the other buttons too.
    button->MakeImagePrivate();
    button->SetTarget(CScreen::backBuffer);
    // Off the screen until it is placed. The constructor places only the options, back and start
    // buttons.
    button->SetPosition(-100, -100);
    DrawButtonLabel(key, button, CFontRegistry::GetFont(kSetupBoldFont));
    return button;
}

// Compares upper-case copies, so neither argument is changed.
bool SameTextNoCase(const char* a, const char* b)
{
    char ua[256], ub[256];
    ToUpperText(a, ua);
    ToUpperText(b, ub);
    return std::strcmp(ua, ub) == 0;
}

// The offset counts from the start of the whole config block, while the saved bytes begin at
// kUserConfigOptionsOffset. An option 8 bytes past that point is read from saved + 8.
int32_t SavedWord(const uint8_t* saved, int offset)
{
    return int32_t(ReadLE32(saved + (offset - kUserConfigOptionsOffset)));
}

}  // namespace

// A button that springs back is raised first, so it is not left down while it cannot be used. One
// that stays down, like the options button, keeps its position.
void CSetupScreen::DisableButton(CButton* button)
{
    if (!button)
        return;
    if (button->springs_back)
        button->SetUp();
    button->ShowDisabled();
    button->disabled = 1;
}

void CSetupScreen::EnableButton(CButton* button)
{
    if (button)
        button->Enable();
}

CSetupScreen::CSetupScreen(const char* backgroundName, int32_t messageListY) : CFrontEndScreen(backgroundName)
{
    const int32_t x0 = OriginX(), y0 = OriginY();
    optionsButton = MakeButton("FEBTN_OPTIONS");
    startButton = MakeButton("FEBTN_START");
    acceptButton = MakeButton("FEBTN_ACCEPT");
    backButton = MakeButton("FEBTN_BACK");
    panelBackButton = MakeButton("FEBTN_BACK");
    boxBackButton = MakeButton("FEBTN_BACK");
    gameFile[0] = '\0';
    optionsButton->SetPosition(x0 + 544, y0 + 704);
    backButton->SetPosition(x0 + 704, y0 + 704);
    startButton->SetPosition(x0 + 864, y0 + 704);
    // The options button stays down after a click, because ActOn reads its position to tell
    // opening from closing.
    optionsButton->springs_back = 0;

    messageList = new CListBox(680, 160, 2, 0);
    messageList->SetTarget(CScreen::backBuffer);
    messageList->SetPosition(x0 + 290, y0 + messageListY);

    selectedNation = -1;
    optionsOpen = 0;

    // The widgets under the mouse light up at once.
    auto* move = new CInputEvent(_CKVEVT_MOUSEMOVE_, kSystemReceiver);
    const CPoint mouse = ui::MouseNow();
    move->Fill(0, 0, mouse.x, mouse.y);
    move->network = 0;
    move->local = 1;
    QueueEvent(move);

    // The box is handed two buttons that this screen still owns and deletes itself.
    optionsBox = new COptionsBox(boxBackButton, acceptButton);
}

// The country panel and the options box go before the buttons they were given, so neither is left
// holding a deleted one.
CSetupScreen::~CSetupScreen()
{
    for (CListBox* list : scenarioLists)
        delete list;
    delete messageList;
    delete countryPanel;
    delete infoPanel;
    delete optionsBox;
    for (CButton* b : {optionsButton, startButton, acceptButton, backButton, panelBackButton, boxBackButton})
        delete b;
}

// Null without a panel and also once another header has replaced the panel's own, so every caller
// has to test it.
ScenarioInfo* CSetupScreen::Header() const { return infoPanel ? infoPanel->GetHeader() : nullptr; }

// Translates the shield's index into a country; -1 when there is no panel or no selection.
int32_t CSetupScreen::SelectedCountry() const { return infoPanel ? infoPanel->CountryAt(selectedNation) : -1; }

void CSetupScreen::AddMessage(const char* text, uint16_t colour)
{
    messageList->AddTail(new CTextListItem(CFontRegistry::GetFont(kSetupSmallFont), text, kMessageWidth, colour, false, false));
    messageList->ScrollDown();
}

CSetupScreen::ListOutcome CSetupScreen::OfferToScenarioList(CListBox* list, CKVEvent* event)
{
    if (!list || list->HandleEvent(event) == 0)
        return ListOutcome::NotTaken;
    // The marks go in all the lists, not just this one, since only one file can be chosen across
    // them. ChooseFile then marks the new row.
    for (CListBox* each : scenarioLists)
        for (auto* n = each->head; n; n = n->next)
            n->value->SetMark(0);
    // The cast holds only as long as the scenario lists contain nothing but CScenarioPlate rows,
    // as FillScenarioList adds them.
    auto* row = static_cast<CScenarioPlate*>(list->selected);
    if (!row)
        return ListOutcome::NoRow;
    if (ui::EventType(event) != _CKVEVT_MOUSELBUP_)
        return ListOutcome::OtherEvent;
    ChooseFile(row);
    return ListOutcome::Chosen;
}

// Throws away all that belonged to the former file and builds the panel for the new one. The order
// matters: the header exists only after the panel is built, and PreselectPlayerCountry needs both
// the panel and the header.
void CSetupScreen::ChooseFile(CScenarioPlate* row)
{
    row->SetMark(1);
    delete infoPanel;
    infoPanel = nullptr;
    // The path has no extension, as in "scenarios\alps"; the panel's constructor adds ".kvg".
    const std::string path = std::string(row->GetFolder()) + "\\" + row->GetFileName();
    infoPanel = new CScenarioInfoPanel(path.c_str());
    // The old index belonged to the former panel's shields. It is reset before the loop below,
    // which may set it again.
    selectedNation = -1;
    std::snprintf(gameFile, sizeof gameFile, "%s", path.c_str());
    if (ScenarioInfo* header = Header()) {
        // nationCount comes from the file, so the size of nationOrder limits the loop as well.
        for (int32_t i = 0; i < header->nationCount && i < kScenarioNationSlots; ++i) {
            const uint32_t country = header->nationOrder[i];
            // The order may name a country without a record, and nations must not be followed for
            // it.
            if (!header->HasNation(country))
                continue;
            const char* text = header->nations[country]->playername;
            PreselectPlayerCountry(text);
            if (text[0])
                AddMessage(text, nationTextColour);
        }
        // The scenario's own settings file; only a plain path of the game folder is read.
        std::string why;
        if (header->optionfile[0] && UserConfig && CheckGivenPath(header->optionfile, kGivenFileMaxBytes, &why))
            UserConfig->LoadFrom(header->optionfile);
    }
    optionsOpen = 0;
    delete countryPanel;
    countryPanel = nullptr;
    DisableButton(startButton);
    // Comes last, so the hook finds the new panel, gameFile and the disabled start button already
    // in place.
    OnFileChosen();
}

// Splits "France : Ann" into "France" and "Ann". Both parts are cut at 63 characters, and both are
// empty when the answer is false. Nothing after the colon leaves the player empty.
bool CSetupScreen::ParseNationText(const char* text, char (&country)[64], char (&player)[64])
{
    country[0] = player[0] = '\0';
    if (!text || !text[0])
        return false;
    // The search starts at the second character, so the colon is at least one place in and the
    // subtraction of 1 below cannot wrap around.
    const char* colon = std::strchr(text + 1, ':');
    if (!colon)
        return false;
    // The blank before the colon is not part of the country's name.
    const size_t countryLength = std::min<size_t>(size_t(colon - text) - 1, sizeof country - 1);
    std::memcpy(country, text, countryLength);
    country[countryLength] = '\0';
    // The player's name follows the colon and its blank.
    if (std::strlen(colon) >= 2)
        std::snprintf(player, sizeof player, "%s", colon + 2);
    return true;
}

// Gives a returning player his country: when the name in the text is the one in the local config,
// his shield is selected and the others are locked. Any mismatch on the way leaves the panel as it
// was.
void CSetupScreen::PreselectPlayerCountry(const char* nationText)
{
    char country[64], player[64];
    if (!ParseNationText(nationText, country, player) || !UserConfig || !infoPanel || !country[0])
        return;
    // The buffer starts as zeros and its last byte is never written, so the name is closed even if
    // the block fills its whole field.
    char local[kUserConfigNameSize] = {};
    std::memcpy(local, UserConfig->GetBlock() + kUserConfigNameOffset, kUserConfigNameSize - 1);
    if (!SameTextNoCase(player, local))
        return;
    int32_t id = 0;
    // The text holds a country's name, not its number, so the names of 1 to 343 are tried until
    // one fits. 0 stands for "not found".
    for (int32_t c = 1; c <= 343 && id == 0; ++c)
        if (SameTextNoCase(GetCountryName(c), country))
            id = c;
    if (id == 0)
        return;
    int32_t index = -1;
    // CountryAt gives -1 past the last shield, which never equals an id found above, so running
    // over all 32 places is harmless.
    for (int32_t i = 0; i < CScenarioInfoPanel::kMaxShields; ++i)
        if (infoPanel->CountryAt(i) == id)
            index = i;
    if (index < 0)
        return;
    // Everything is locked first and the one shield released after, before it is selected.
    for (int32_t i = 0; i < CScenarioInfoPanel::kMaxShields; ++i)
        infoPanel->SetNationLocked(i, 1);
    infoPanel->SetNationLocked(index, 0);
    infoPanel->SelectCountry(id);
    // Read back from the panel, so that OfferToPanels does not later see a difference and report a
    // new choice.
    selectedNation = infoPanel->GetSelected();
    NewCountryPanel();
    OnCountryPreselected(id);
}

// Reads selectedNation and the current header, so both must be set before the call.
void CSetupScreen::NewCountryPanel()
{
    delete countryPanel;
    countryPanel = new CCountryInfoPanel(Header(), selectedNation, panelBackButton);
}

// The info panel is asked first. If it took the event, its selection is compared with
// selectedNation: -1 drops the country panel, another index builds a new one, and the same index
// changes nothing, so the panel is not rebuilt for every event.
int32_t CSetupScreen::OfferToPanels(CKVEvent* event)
{
    if (!infoPanel)
        return 0;
    const int32_t answer = infoPanel->HandleEvent(event);
    if (answer) {
        const int32_t now = infoPanel->GetSelected();
        if (now == -1) {
            selectedNation = -1;
            delete countryPanel;
            countryPanel = nullptr;
            OnCountryWithdrawn();
        } else if (now != selectedNation) {
            selectedNation = now;
            NewCountryPanel();
            OnCountryChosen(infoPanel->CountryAt(now));
        }
        return answer;
    }
    // The options box is drawn in place of the country panel, so while it is open the hidden panel
    // must not react.
    if (countryPanel && !optionsOpen)
        return countryPanel->HandleEvent(event);
    return 0;
}

int32_t CSetupScreen::ActOn(CButton* button)
{
    // Any button that goes down closes the options. SetDown follows because the button may be the
    // options button itself, which SetUp has just raised; without it the test below would never
    // open the box.
    if (button->IsDown()) {
        optionsOpen = 0;
        optionsButton->SetUp();
        button->SetDown();
    }
    if (button == optionsButton) {
        if (optionsButton->IsDown()) {
            optionsOpen = 1;
            // Keeps the options as they were on opening; ReportOptionChanges compares against this
            // copy.
            if (UserConfig)
                std::memcpy(savedOptions, UserConfig->GetBlock() + kUserConfigOptionsOffset, sizeof savedOptions);
            optionsBox->Open();
        } else {
            optionsOpen = 0;
        }
        return 3;
    }
    // Only the start and back buttons are left here, so anything that is not start counts as back.
    return button == startButton ? OnStart() : OnBack();
}

// With offerEach the buttons' answers are ignored and only a click counts, and nothing is offered
// while the options are open. Otherwise the first button to take the event ends the search, and 3
// means taken without a click.
int32_t CSetupScreen::HandleButtons(CKVEvent* event, bool offerEach)
{
    CButton* const order[3] = {optionsButton, startButton, backButton};
    if (offerEach) {
        if (optionsOpen)
            return 0;
        for (CButton* b : order) {
            b->HandleEvent(event);
            if (b->clicked)
                return ActOn(b);
        }
        return 0;
    }
    for (CButton* b : order) {
        if (b->HandleEvent(event) == 0)
            continue;
        return b->clicked ? ActOn(b) : 3;
    }
    // Holds the options button down as long as its box is open, even if an event has raised it.
    if (optionsOpen)
        optionsButton->SetDown();
    return 0;
}

// An answer of 1 means the box was left, so the options button comes up before the hook runs.
// Every answer is passed on to the caller.
int32_t CSetupScreen::OfferToOptionsBox(CKVEvent* event)
{
    const int32_t answer = optionsBox->HandleEvent(event);
    if (answer == 1) {
        optionsOpen = 0;
        optionsButton->SetUp();
        OnOptionsBoxLeft();
    }
    return answer;
}

void CSetupScreen::ReportOptionChange(int32_t newValue, int32_t oldValue, const char* const* valueKeys,
                                      int32_t valueCount, const char* optionKey)
{
    if (newValue == oldValue)
        return;
    // The format comes in two texts that are joined before use; it takes the option's name first,
    // then its value.
    const std::string format = std::string(TextDB.GetText("FECLI_HOSTSET1")) + TextDB.GetText("FECLI_HOSTSET2");
    // Sixteen bytes hold the longest number, "-2147483648", with its closing zero.
    char valueText[16];
    const char* value = valueText;
    // A value from another machine may lie outside the table: its number stands in.
    if (newValue >= 0 && newValue < valueCount)
        value = TextDB.GetText(valueKeys[newValue]);
    else
        std::snprintf(valueText, sizeof valueText, "%d", newValue);
    char line[512];
    FormatText(line, sizeof line, format.c_str(), TextDB.GetText(optionKey), value);
    AddMessage(line, RgbToPixel16(0, 255, 0));
}

// Writes a line for each option that differs from the copy in savedOptions, which ActOn fills when
// the box opens. An option added here needs the true length of its key table as count, because
// that is the only bound on the lookup.
void CSetupScreen::ReportOptionChanges()
{
    if (!UserConfig)
        return;
    struct Reported {
        const char* key;
        int offset;
        const char* const* keys;
        int32_t count;
    } const rows[] = {{"FEOPT_AIAGGRE", kUserConfigAiAggressionOffset, kAggressionKeys, 5},
                      {"FEOPT_DIFFICULTY", kUserConfigDifficultyOffset, kDifficultyKeys, 5},
                      {"FEOPT_GAMESPEED", kUserConfigGameSpeedOffset, kSpeedKeys, 8},
                      {"FEOPT_MULTI", kUserConfigSharedCountriesOffset, kOnOffKeys, 2},
                      {"FEOPT_COUNTERS", kUserConfigCountersOffset, kOnOffKeys, 2}};
    for (const Reported& r : rows)
        ReportOptionChange(UserConfig->GetWord(r.offset), SavedWord(savedOptions, r.offset), r.keys, r.count, r.key);
}

int32_t CSetupScreen::FinishStart()
{
    ScenarioInfo* header = Header();
    const int32_t country = SelectedCountry();
    // Without a selection the country is -1, which the cast turns into 4294967295; HasNation has
    // to refuse it before nations is indexed.
    const char* songs = header && header->HasNation(uint32_t(country)) ? header->nations[country]->songs : "";
    if (MusicPlayer) {
        // A nation without songs empties the list, so that the songs of an earlier choice do not
        // stay in it.
        if (songs[0])
            MusicPlayer->LoadPlaylist(CMusicPlayer::kNation, songs);
        else
            MusicPlayer->ClearPlaylist(CMusicPlayer::kNation);
    }
    goForward = 1;
    return 1;
}

void CSetupScreen::DrawButtonShadows()
{
    for (CButton* b : {optionsButton, startButton, backButton})
        DrawShadow(kSmallButtonShadow, b->x, b->y);
}

// Both headings are centred on the same line, 132 pixels from the page's left edge; the page
// supplies the text of the second.
void CSetupScreen::DrawHeadings(const char* secondHeading)
{
    const int32_t x0 = OriginX(), y0 = OriginY();
    CBitmapFont* font = CFontRegistry::GetFont("eurostilecond20bold.bmp");
    if (!font || !CScreen::backBuffer)
        return;
    font->DrawTextCentered(TextDB.GetText("FESTR_SCENARIOS"), x0 + 132, y0 + 40, CScreen::backBuffer, 0xFFFF);
    font->DrawTextCentered(secondHeading, x0 + 132, y0 + 474, CScreen::backBuffer, 0xFFFF);
}

// The area on the right shows one thing at a time: the options box, else the country panel, else a
// hint on what to choose. The info panel is drawn whenever it exists, even with the options open.
void CSetupScreen::DrawBoxAndPanels(const char* noScenarioKey, bool showChangeCountry)
{
    const int32_t x0 = OriginX(), y0 = OriginY();
    if (optionsOpen)
        optionsBox->Draw(0);
    CBitmapFont* font = CFontRegistry::GetFont(kSetupSmallFont);
    CImage* image = CScreen::backBuffer;
    if (infoPanel) {
        if (!optionsOpen) {
            if (countryPanel) {
                countryPanel->Draw(0);
            } else if (font && image) {
                font->DrawText(TextDB.GetText("FESTR_NOCOUNTRY"), x0 + 618, y0 + 280, image, 0xFFFF);
                // The header can be null although the panel exists, so it is tested before free is
                // read.
                const ScenarioInfo* header = Header();
                if (showChangeCountry && header && header->free)
                    font->DrawText(TextDB.GetText("FESTR_CHANGECOUNTRY"), x0 + 618, y0 + 300, image, 0xFFFF);
            }
        }
        infoPanel->Draw(0);
    } else if (!optionsOpen && font && image) {
        font->DrawText(TextDB.GetText(noScenarioKey), x0 + 618, y0 + 286, image, 0xFFFF);
    }
}

void CSetupScreen::DrawButtons()
{
    for (CButton* b : {optionsButton, startButton, backButton}) {
        // Set at each draw, so the buttons follow the present back buffer and not the one they
        // were made with.
        b->SetTarget(CScreen::backBuffer);
        b->Draw(0);
    }
}
