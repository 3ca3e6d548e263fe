/*
 * Runs the network set-up page on the hosting and on the joining machine, with a shared base for
 * chat, the players list and the local nation. Each event passes down a fixed chain of handlers,
 * and the first that takes it ends the chain, so the order of the calls is part of the behaviour.
 * The host decides: it checks each nation a player asks for and sends the result out, while a
 * client stores what the host sends. Both work on the player slots of the global
 * DirectPlaySession, which may be null. An answer of 3 means taken, 0 passes the event on, and 1
 * leaves the page in the direction goForward gives.
 */
#include "frontend/setup/NetSetupScreens.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/Format.h"
#include "core/Log.h"
#include "core/TextDB.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "engine/NetworkEvent.h"
#include "engine/Scheduler.h"
#include "frontend/FrontEnd.h"
#include "frontend/setup/CountryInfoPanel.h"
#include "frontend/setup/OptionKeys.h"
#include "frontend/setup/OptionsBox.h"
#include "frontend/setup/ScenarioInfoPanel.h"
#include "frontend/setup/ScenarioPlate.h"
#include "frontend/setup/SetupFonts.h"
#include "graphics/BitmapFont.h"
#include "graphics/Screen.h"
#include "net/DirectPlaySession.h"
#include "scenario/ScenarioReader.h"
#include "ui/Button.h"
#include "ui/ListBox.h"
#include "ui/WindowManager.h"
#include "ui/input/EditBox.h"

namespace {
const char kRowFont[] = "eurostilecond14.bmp";

// Null without a session, or while the local player has no slot in it. The pointer goes straight
// into the session's slot array, so a write through it changes the session itself.
CPlayerSlot* LocalSlot()
{
    if (!DirectPlaySession)
        return nullptr;
    const int32_t slot = DirectPlaySession->FindSlot(DirectPlaySession->localPlayerId);
    return slot >= 0 ? &DirectPlaySession->players[slot] : nullptr;
}

// The nine options the host's message sets, as the chat list names them, in its order.
struct ReportedNetOption {
    const char* key;
    const char* const* values;
};
// Row i here has to describe the same option as row i of kNetOptionTables: the client reads offset
// and count there and the texts here, by one index. Reordering one table alone would report
// changes under the wrong name.
const ReportedNetOption kReportedNetOptions[9] = {
    {"FEOPT_AIAGGRE", kAggressionKeys}, {"FEOPT_DIFFICULTY", kDifficultyKeys},
    {"FEOPT_GAMESPEED", kSpeedKeys},    {"FEOPT_MULTI", kOnOffKeys},
    {"FEOPT_COUNTERS", kOnOffKeys},     {"FEOPT_DEMWAR", kOnOffKeys},
    {"FEOPT_ENDDATE", kEndDateKeys},    {"FEOPT_ICTAKEOVER", kOnOffKeys},
    {"FEOPT_TECHTEAMTAKEOVER", kOnOffKeys},
};

// The rows are deleted before RemoveAll drops the nodes, which hold the pointers to them. The
// selection is forgotten as well, since it could still point at a deleted row.
void ClearRows(CListBox* list)
{
    for (auto* n = list->head; n; n = n->next)
        delete n->value;
    list->RemoveAll();
    list->ForgetSelection();
}

/** A player-remove message: the slot it names (range-checked) is emptied on this machine. */
void RemoveNamedPlayer(CDirectPlaySession* session, const CKVEvent& event, bool onHost)
{
    const uint32_t number = event.GetU32(14);
    if (number < uint32_t(kSessionPlayerSlots)) {
        // The player id is read from the slot, so this comes before the slot is emptied. The
        // number is unsigned, so a -1 in the message reads as 4294967295 and fails the range
        // check.
        session->DestroyPlayer(session->players[number].playerId);
        session->RemovePlayerSlot(int32_t(number), onHost);
    }
}
}  // namespace

CNetSetupScreen::CNetSetupScreen(const char* backgroundName) : CSetupScreen(backgroundName, 473)
{
    const int32_t x0 = OriginX(), y0 = OriginY();
    nationTextColour = RgbToPixel16(0, 255, 0);
    chatLine = new CEditBox(x0 + 290, y0 + 648, 540, 256, CFontRegistry::GetFont(kRowFont), CScreen::backBuffer, "");
    chatLine->text_colour = 0xFFFF;
    CBitmapFont* font = CFontRegistry::GetFont(kRowFont);
    // Sixteen text lines and one pixel high: with the fallback line height of 14 that is 16 * 14 +
    // 1 = 225.
    playersList = new CListBox(130, 16 * (font ? font->line_height : 14) + 1, 2, 0);
    playersList->SetTarget(CScreen::backBuffer);
    playersList->SetPosition(x0 + 40, y0 + 504);
    // A first value only: the host takes startValue again with each file it chooses, and a client
    // gets the host's seed with the scenario message.
    if (FrontEnd)
        setup.seed = FrontEnd->startValue;
}

CNetSetupScreen::~CNetSetupScreen()
{
    delete chatLine;
    ClearRows(playersList);
    delete playersList;
}

// Rebuilds the rows from the session's slots if forced, or if the number of players no longer
// matches. A change that leaves the count alone goes unnoticed unless cachedPlayerCount is set to
// -1, which no clamped count can equal.
void CNetSetupScreen::RefreshPlayersList(bool force)
{
    if (!DirectPlaySession)
        return;
    const int32_t count = std::clamp(DirectPlaySession->playerCount, 0, kSessionPlayerSlots);
    // The list's own count matters because slots without a name get no row. With three players and
    // one still unnamed the list holds 2, not 3, so it is rebuilt at each call until the name has
    // arrived.
    if (!force && cachedPlayerCount == count && playersList->GetCount() == count)
        return;
    cachedPlayerCount = count;
    // The selection points at a row that is about to be deleted, and the ban button would read it.
    selectedPlayer = nullptr;
    ClearRows(playersList);
    // A row carries its slot index, not its place in the list: with slots 0 and 2 named, the
    // second row has player number 2. A ban sends that number.
    for (int32_t i = 0; i < count; ++i)
        if (!DirectPlaySession->players[i].name.empty())
            playersList->AddTail(
                new CPlayerRow(CFontRegistry::GetFont(kRowFont), DirectPlaySession->players[i].name.c_str(), i));
    playersList->ScrollToTop();
}

void CNetSetupScreen::AddChatLine(const CKVEvent* event)
{
    const int32_t sender = event->GetI32(14);
    const int32_t local = DirectPlaySession ? DirectPlaySession->FindSlot(DirectPlaySession->localPlayerId) : -1;
    // White for the local player's lines, green for sender -1, which is no slot, and yellow for
    // the other players.
    const uint16_t colour = sender == local ? RgbToPixel16(255, 255, 255)
                            : sender == -1  ? RgbToPixel16(0, 255, 0)
                                            : RgbToPixel16(255, 255, 0);
    const uint32_t n = std::min<uint32_t>(event->GetU16(26), uint32_t(event->GetDataSize()) - 28u);
    const std::string text(reinterpret_cast<const char*>(event->data + 28), strnlen(reinterpret_cast<const char*>(event->data + 28), n));
    // The reader keeps the rows it scrolled to: the new line does not move the view.
    CListBox::Node* shown = messageList->first_visible;
    messageList->AddWrappedTextColored(text.c_str(), colour);
    messageList->SetFirstVisibleItem(shown);
}

int32_t CNetSetupScreen::OfferToChatLine(CKVEvent* event)
{
    const int32_t answer = chatLine->HandleEvent(event);
    if (!answer)
        return 0;
    // The entered flag is cleared at once, so that one press of the key sends one line. Without a
    // session the line is not sent and stays in the field. Nothing is added to the chat list here:
    // AddChatLine does that when a chat message is handled.
    if (chatLine->entered && DirectPlaySession) {
        chatLine->entered = 0;
        char line[512];
        const char* name = UserConfig ? reinterpret_cast<const char*>(UserConfig->GetBlock() + kUserConfigNameOffset) : "";
        FormatText(line, sizeof line, "<%s> : %s", name, chatLine->GetText());
        const int32_t slot = DirectPlaySession->FindSlot(DirectPlaySession->localPlayerId);
        QueueEventBroadcast(new CKVTextEvent(line, static_cast<uint32_t>(slot), 0, 0));
        chatLine->Clear();
    }
    // Any event the field took counts as taken, a typed letter as much as a sent line.
    return 3;
}

// Stores the nation (-1 for none) in the local slot and tells the others. An unchanged nation
// sends nothing, which keeps repeated calls from causing traffic. The slot is written first
// because SendMyCountry is given no country.
void CNetSetupScreen::SetLocalCountry(int32_t country)
{
    CPlayerSlot* own = LocalSlot();
    if (!own || own->country == country)
        return;
    own->country = country;
    DirectPlaySession->SendMyCountry();
}

void CNetSetupScreen::DrawNetworkParts()
{
    chatLine->Draw(0);
    messageList->SetTarget(CScreen::backBuffer);
    messageList->Draw(0);
}

CHostSetupScreen::CHostSetupScreen(const char* backgroundName) : CNetSetupScreen(backgroundName)
{
    const int32_t x0 = OriginX(), y0 = OriginY();
    scenarioList = new CListBox(200, 300, 2, 0);
    scenarioList->SetTarget(CScreen::backBuffer);
    scenarioList->SetPosition(x0 + 40, y0 + 80);
    FillScenarioList(scenarioList, "scenarios", "kvg", 1);
    FillScenarioList(scenarioList, "scenarios\\save games", "kvg", 0);
    scenarioList->click_clears_selection = 0;
    scenarioList->ScrollToTop();
    scenarioLists.push_back(scenarioList);
    banButton = new CButton("GFX\\interface\\frontend\\btn_frontend.bmp", 0, 0);
    banButton->MakeImagePrivate();
    banButton->SetTarget(CScreen::backBuffer);
    DrawButtonLabel("FEBTN_BAN", banButton, CFontRegistry::GetFont(kSetupBoldFont));
    banButton->SetPosition(x0 + 72, y0 + 724);
    DisableButton(banButton);
}

CHostSetupScreen::~CHostSetupScreen() { delete banButton; }

// Moves the mark to the row now selected and remembers it for the ban button. If no row is
// selected, every mark goes and selectedPlayer becomes null, which disables the ban.
int32_t CHostSetupScreen::OfferToPlayersList(CKVEvent* event)
{
    const int32_t answer = playersList->HandleEvent(event);
    if (!answer)
        return 0;
    for (auto* n = playersList->head; n; n = n->next)
        n->value->SetMark(0);
    selectedPlayer = static_cast<CPlayerRow*>(playersList->selected);
    if (selectedPlayer)
        selectedPlayer->SetMark(1);
    return answer;
}

// Works out anew, for each event that gets this far, whether the selected player can be banned,
// and sets the button before offering it the event. Sending the ban empties no slot here; that
// happens when a player-remove message arrives.
int32_t CHostSetupScreen::OfferToBanButton(CKVEvent* event)
{
    CDirectPlaySession* session = DirectPlaySession;
    const int32_t local = session ? session->FindSlot(session->localPlayerId) : -1;
    // The host cannot ban itself.
    const bool bannable = session && selectedPlayer && selectedPlayer->player_number != local;
    if (bannable)
        EnableButton(banButton);
    else
        DisableButton(banButton);
    const int32_t answer = banButton->HandleEvent(event);
    if (answer && banButton->clicked && bannable) {
        auto* ban = new CKVEvent18(_CKVEVT_KICKOUT_PLAYER_, kSystemReceiver);
        // The ban names the slot number, not the player id, and each client compares it with its
        // own slot.
        ban->SetU32(14, static_cast<uint32_t>(selectedPlayer->player_number));
        session->Send(ban);
    }
    return answer;
}

void CHostSetupScreen::OnCountryChosen(int32_t country) { SetLocalCountry(country); }

// Gives the reason why a player may not lead the wanted nation, or null if it may. The text is
// both logged and sent to the player.
const char* CHostSetupScreen::ChoiceFault(uint32_t playerId, int32_t wanted)
{
    // None (-1) and watching (-2) lead nothing.
    if (wanted == -1 || wanted == -2)
        return nullptr;
    // The file's countries are read once per chosen name, not at every request. A failed read is
    // remembered too, and is not tried again until the name changes.
    if (countriesOf != gameFile) {
        countriesOf = gameFile;
        // The list names a game without its extension, as every reader of the chosen file takes it.
        countriesRead = gameFile[0] && ListScenarioCountries((std::string(gameFile) + ".kvg").c_str(),
                                                             gameCountries, &offered);
    }
    if (!countriesRead)
        return gameFile[0] ? "the game file's countries cannot be read" : "no game file is chosen";
    // Shared nations let a held one be led by another player too.
    const bool mayShare = !(UserConfig && UserConfig->GetWord(kUserConfigSharedCountriesOffset) == 0);
    // Sharing is refused only by a stored 0; without a UserConfig it counts as allowed.
    return CountryChoiceFault(*DirectPlaySession, playerId, wanted, gameCountries, offered, mayShare);
}

int32_t CHostSetupScreen::HandleNetworkEvent(CKVEvent* event)
{
    CDirectPlaySession* session = DirectPlaySession;
    if (!session)
        return 0;
    // Done before any slot is looked up below, so that the lookups work on the refreshed players.
    session->RefreshPlayers();
    switch (event->GetType()) {
    case APPMSG_CHATSTRING: AddChatLine(event); return 3;
    case APPMSG_LOADGAME:
        session->AssignControllerKinds();
        return 1;
    case APPMSG_COUNTRY: {
        const uint32_t player = event->GetU32(14);
        const int32_t slot = session->FindSlot(player);
        if (slot < 0)
            return 3;
        const int32_t wanted = event->GetI32(18);
        // A refused nation: the player's own goes out again, and the joiner reads why.
        if (const char* why = ChoiceFault(player, wanted)) {
            LogDebug("player %u may not lead country %d: %s\n", player, wanted, why);
            if (player != session->localPlayerId) {
                // Both events live on the stack and end with this block, unlike the heap events
                // handed to Send and QueueEventBroadcast.
                CKVTextEvent reason(why, session->localPlayerId, player, 0);
                CNetworkEvent form(reason);
                session->SendEventToNetworkTo(&form, player);
            }
        } else {
            session->players[slot].country = wanted;
        }
        // Sent whether the wish was granted or not, and after the slot is settled, since only the
        // player is passed. A player who leads 3 and asks for 7 gets 7 back if it is granted and 3
        // if it is refused.
        session->SendCountryOfPlayer(player);
        return 3;
    }
    case _CKVEVT_PLAYER_DATA_:
        session->ApplyPlayerData(*event);
        // The data can come from a player who has not yet heard which file is chosen, so the
        // announcement follows them.
        setup.AnnounceAgain();
        return 3;
    case _CKVEVT_PLAYER_REMOVE_:
        RemoveNamedPlayer(session, *event, true);
        return 3;
    case _CKVEVT_SESSION_REMOVED_: goForward = 0; return 1;
    default: return 0;
    }
}

int32_t CHostSetupScreen::HandleEvent(CKVEvent* event)
{
    // The transfers and the set-up's own messages first.
    if (const int32_t answer = setup.HandleEvent(event))
        return answer;
    // With the options open the start button is disabled here, before any handler can return. The
    // test at the end of this method that enables it is reached only by events nobody took.
    if (!optionsOpen)
        EnableButton(optionsButton);
    else
        DisableButton(startButton);
    RefreshPlayersList(false);
    if (CFrontEndScreen::HandleEvent(event))
        return 3;
    if (const int32_t answer = HandleNetworkEvent(event))
        return answer;
    if (const int32_t answer = OfferToPlayersList(event))
        return answer;
    if (const int32_t answer = OfferToBanButton(event))
        return answer;
    if (const int32_t answer = messageList->HandleEvent(event))
        return answer;
    // While the options box is open the page's buttons get no events.
    if (!optionsOpen)
        if (const int32_t answer = HandleButtons(event, false))
            return answer;
    const ListOutcome outcome = OfferToScenarioList(scenarioList, event);
    if (outcome == ListOutcome::Chosen) {
        // Every player chooses again for the new file.
        setup.seed = FrontEnd ? FrontEnd->startValue : setup.seed;
        // The seed is set before the announcement so that the two go together. The players are
        // reset next, and SetLocalCountry then sends only if the host's own nation is not already
        // -1.
        setup.Announce(gameFile);
        if (DirectPlaySession)
            DirectPlaySession->ResetPlayers();
        SetLocalCountry(-1);
        return 3;
    }
    if (outcome != ListOutcome::NotTaken)
        return 3;
    if (optionsOpen) {
        const int32_t answer = OfferToOptionsBox(event);
        // The box's 1 must not be handed up, because from this method a 1 leaves the page. It
        // releases the options button and becomes a 3.
        if (answer == 1) {
            optionsButton->SetUp();
            return 3;
        }
        if (answer)
            return answer;
    }
    if (const int32_t answer = OfferToPanels(event))
        return answer;
    if (OfferToChatLine(event))
        return 3;
    // Two players or more, each with a nation.
    if (setup.CanStart() && infoPanel && !optionsOpen)
        EnableButton(startButton);
    else
        DisableButton(startButton);
    return 0;
}

int32_t CHostSetupScreen::OnStart()
{
    // Asked again because the button can lag behind: its state is refreshed only by events that
    // reach the end of HandleEvent, and a player may have left or dropped a nation since.
    if (!setup.CanStart())
        return 3;
    setup.Start();
    return FinishStart();
}

int32_t CHostSetupScreen::OnBack()
{
    if (DirectPlaySession) {
        // The order matters: the message is queued, flushed to the network, and only then is the
        // session closed. Closed any earlier, the clients would not learn that the host has gone.
        DirectPlaySession->Send(new CKVEvent14(_CKVEVT_SESSION_REMOVED_, kSystemReceiver));
        Scheduler.FlushOutgoing();
        DirectPlaySession->CloseSession();
    }
    goForward = 0;
    return 1;
}

int32_t CHostSetupScreen::Draw(int32_t argument)
{
    CFrontEndScreen::Draw(argument);
    DrawButtonShadows();
    DrawHeadings(TextDB.GetText("FESTR_PLAYERS"));
    DrawNetworkParts();
    // The panel's picture spans the page: the list goes over it.
    DrawBoxAndPanels("FESTR_NOSCENARIO", true);
    scenarioList->SetTarget(CScreen::backBuffer);
    scenarioList->Draw(0);
    DrawButtons();
    playersList->Draw(0);
    banButton->Draw(0);
    return 0;
}

CClientSetupScreen::CClientSetupScreen(const char* backgroundName) : CNetSetupScreen(backgroundName) {}

// Without a nation the player is not ready, so the others are told -1 as well.
void CClientSetupScreen::OnCountryWithdrawn()
{
    DisableButton(startButton);
    SetLocalCountry(-1);
}

// The client's side of the messages: it judges no request and takes the host's result as it comes.
// A load message moves the page forward, a removed session or a ban moves it back.
int32_t CClientSetupScreen::HandleNetworkEvent(CKVEvent* event)
{
    CDirectPlaySession* session = DirectPlaySession;
    if (!session)
        return 0;
    switch (event->GetType()) {
    case APPMSG_CHATSTRING: AddChatLine(event); return 3;
    case APPMSG_LOADGAME:
        session->AssignControllerKinds();
        goForward = 1;
        return 1;
    case APPMSG_COUNTRY: {
        // Makes the next RefreshPlayersList rebuild the rows although the number of players is the
        // same. It comes before the tests below, so even a message that is then ignored has this
        // effect.
        cachedPlayerCount = -1;
        // Only the host's word counts: another client's request changes nothing here.
        if (!infoPanel || event->GetU8(22) == 0)
            return 3;
        const int32_t slot = session->FindSlot(event->GetU32(14));
        if (slot < 0)
            return 3;
        // Written straight into the slot and not sent on: this is the host's answer, and a reply
        // would reach the host as a new request.
        session->players[slot].country = event->GetI32(18);
        // The panel follows the host as well. If the local slot already held 7 and the host
        // answers 3, both slot and panel go back to 3.
        if (event->GetU32(14) == session->localPlayerId)
            infoPanel->SelectCountry(event->GetI32(18));
        return 3;
    }
    case _CKVEVT_PLAYER_DATA_:
        session->ApplyPlayerData(*event);
        setup.RetryAnnouncement();
        return 3;
    case _CKVEVT_PLAYER_REMOVE_:
        RemoveNamedPlayer(session, *event, false);
        return 3;
    case _CKVEVT_SESSION_REMOVED_: goForward = 0; return 1;
    case _CKVEVT_KICKOUT_PLAYER_:
        // A ban names a player number; one this machine does not hold is someone else's.
        if (const int32_t own = session->FindSlot(session->localPlayerId); own < 0 || event->GetU32(14) != uint32_t(own))
            return 0;
        // Reached only if the number in the ban is this machine's own slot. The session is closed
        // first, then the box explains why the page goes back.
        session->CloseSession();
        ShowBanBox();
        goForward = 0;
        return 1;
    default: return 0;
    }
}

// Goes through the base page, then the set-up's transfers and options, then the network messages,
// and last the widgets. The players list is refreshed before the base's answer is returned, so it
// keeps up even while the base takes the events.
int32_t CClientSetupScreen::HandleEvent(CKVEvent* event)
{
    const int32_t countdown = CFrontEndScreen::HandleEvent(event);
    RefreshPlayersList(false);
    if (countdown)
        return countdown;
    // The announced file: checked, or asked for and received; its panel once it is here.
    const bool readyBefore = setup.fileReady;
    // Copies, because setup.HandleEvent may change both. The name is needed beside the flag: when
    // one ready file replaces another, fileReady is true before and after, and only the name
    // differs.
    const std::string before = setup.gameFile;
    // The host's options: what changes here is listed once they are stored (clamped to their tables).
    const bool hostOptions = event && event->GetType() == APPSET_OPTIONS && UserConfig && DirectPlaySession &&
                             !DirectPlaySession->isHost;
    // The old values have to be read before setup.HandleEvent stores the new ones; afterwards
    // there would be nothing left to compare.
    int32_t optionsBefore[9] = {};
    if (hostOptions)
        for (int i = 0; i < 9; ++i)
            optionsBefore[i] = UserConfig->GetWord(kNetOptionTables[i].offset);
    if (const int32_t answer = setup.HandleEvent(event)) {
        if (hostOptions) {
            for (int i = 0; i < 9; ++i)
                ReportOptionChange(UserConfig->GetWord(kNetOptionTables[i].offset), optionsBefore[i],
                                   kReportedNetOptions[i].values, kNetOptionTables[i].count,
                                   kReportedNetOptions[i].key);
            if (optionsOpen)
                optionsBox->Open();
        }
        // The host's seed is the game's.
        if (event->GetType() == APPMSG_SCENARIO && FrontEnd)
            FrontEnd->startValue = setup.seed;
        if (setup.fileReady && (!readyBefore || before != setup.gameFile)) {
            const std::string& name = setup.gameFile;
            // Splits at the last backslash: "save games\Alpha" gives the name "Alpha" and the
            // folder "save games", while a plain "Alpha" gives an empty folder.
            const size_t cut = name.find_last_of('\\');
            CScenarioPlate row(name.substr(cut == std::string::npos ? 0 : cut + 1).c_str(),
                               cut == std::string::npos ? "" : name.substr(0, cut).c_str(), "", 0);
            ChooseFile(&row);
            // A nation picked for the previous file does not carry over to this one.
            SetLocalCountry(-1);
        } else if (!setup.fileReady && infoPanel) {
            // The panel shows a file that is no longer the announced one. The pointer has to be
            // cleared, since null is how the rest of the page knows that there is no panel.
            delete infoPanel;
            infoPanel = nullptr;
        }
        return answer;
    }
    // A client does not start the game: the host's load message takes it forward. The button is
    // disabled before the buttons are offered the event further down.
    DisableButton(startButton);
    if (const int32_t answer = HandleNetworkEvent(event))
        return answer;
    if (const int32_t answer = messageList->HandleEvent(event))
        return answer;
    if (optionsOpen) {
        const int32_t answer = OfferToOptionsBox(event);
        if (answer == 1) {
            optionsButton->SetUp();
            return 3;
        }
        if (answer)
            return answer;
    }
    if (const int32_t answer = OfferToPanels(event))
        return answer;
    // Unlike on the host, the buttons work with the options open too, but only for events that the
    // box and the panels left.
    if (const int32_t answer = HandleButtons(event, false))
        return answer;
    if (OfferToChatLine(event))
        return 3;
    // No row is marked here, since marks serve the host's ban.
    return playersList->HandleEvent(event);
}

void CClientSetupScreen::ShowBanBox()
{
    // Without a window manager the last box is kept alone (as every box is then).
    if (!WindowManager)
        delete OpenMessageBox;
    // The pointer is not kept here, so this page does not delete the box.
    new CBanBox();
}

// Closes only this machine's part, without the session-removed message that the host sends, which
// would send the other players back as well.
int32_t CClientSetupScreen::OnBack()
{
    goForward = 0;
    if (DirectPlaySession)
        DirectPlaySession->CloseSession();
    return 1;
}

int32_t CClientSetupScreen::Draw(int32_t argument)
{
    CFrontEndScreen::Draw(argument);
    DrawButtonShadows();
    DrawHeadings(TextDB.GetText("FESTR_PLAYERS"));
    DrawBoxAndPanels("FESTR_WAITSCENARIO", false);
    DrawNetworkParts();
    DrawButtons();
    playersList->Draw(0);
    // The transfer's progress on the local player's row while it runs.
    const CSaveGameReceiver& receiver = setup.receiver;
    // Shown only while part of the file is missing. With a quarter received it reads "25/100", and
    // it disappears once the byte count reaches the expected size, even if the receiver is still
    // busy.
    if (receiver.Receiving() && receiver.bytesReceived != receiver.expectedSize)
        if (CBitmapFont* font = CFontRegistry::GetFont(kRowFont)) {
            char text[32];
            FormatText(text, sizeof text, "%d/100", static_cast<int32_t>(receiver.Percent()));
            font->DrawTextCentered(text, OriginX() + 132, OriginY() + 466, CScreen::backBuffer, 0xFFFF);
        }
    return 0;
}
