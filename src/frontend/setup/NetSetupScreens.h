// Front-end pages 7 and 6: the set-up of a network game on the host (the file, the options, the
// players' nations, the start) and on a client (the host's file, checked or fetched, and a nation).
// Both drive the one network set-up that the windowless machines drive too.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/NetGameSetup.h"
#include "frontend/setup/SetupScreen.h"

class CButton;
class CEditBox;
class CListBox;
class CPlayerRow;

/** What both network pages have besides the common part: the chat line and the players list. */
class CNetSetupScreen : public CSetupScreen {
public:
    explicit CNetSetupScreen(const char* background);
    ~CNetSetupScreen() override;

    /** Rebuilds the players list from the session's table when its size changed. */
    void RefreshPlayersList(bool force);
    /** A chat line: white for the local player, green for the session's own, yellow for others. */
    void AddChatLine(const CKVEvent* event);
    /** A finished chat line goes to everyone and here; 3 when the line took the event. */
    int32_t OfferToChatLine(CKVEvent* event);
    /** The local player's country in the session's table; announced when it changed. */
    void SetLocalCountry(int32_t country);
    void DrawNetworkParts();

    CNetGameSetup setup;
    CEditBox* chatLine = nullptr;
    CListBox* playersList = nullptr;
    int32_t cachedPlayerCount = -1;
    /** The players list's row last picked; cleared whenever the list is rebuilt. */
    CPlayerRow* selectedPlayer = nullptr;
};

class CHostSetupScreen : public CNetSetupScreen {
public:
    explicit CHostSetupScreen(const char* background);
    ~CHostSetupScreen() override;
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    int32_t GetScreenNumber() override { return 7; }
    /** The messages of the set-up: 0, 1 or 3. */
    int32_t HandleNetworkEvent(CKVEvent* event);

    void OnCountryWithdrawn() override { SetLocalCountry(-1); }
    void OnCountryChosen(int32_t country) override;
    int32_t OnStart() override;
    int32_t OnBack() override;

    /** A picked row takes the mark; the ban button follows the pick and bans on its click. */
    int32_t OfferToPlayersList(CKVEvent* event);
    int32_t OfferToBanButton(CKVEvent* event);

    CListBox* scenarioList = nullptr;  // owned through the base's scenario lists
    CButton* banButton = nullptr;

private:
    /** Why the player may not lead the country it asks for, null when it may. */
    const char* ChoiceFault(uint32_t playerId, int32_t wanted);
    std::string countriesOf;  // the file the lists below were read from
    bool countriesRead = false;
    std::vector<uint32_t> gameCountries;  // the countries the chosen file makes
    std::vector<uint32_t> offered;        // those its header offers the players
};

class CClientSetupScreen : public CNetSetupScreen {
public:
    explicit CClientSetupScreen(const char* background);
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    int32_t GetScreenNumber() override { return 6; }
    int32_t HandleNetworkEvent(CKVEvent* event);

    void OnCountryWithdrawn() override;
    void OnCountryChosen(int32_t country) override { SetLocalCountry(country); }
    void OnCountryPreselected(int32_t country) override { SetLocalCountry(country); }
    void OnOptionsBoxLeft() override {}
    int32_t OnBack() override;
    /** The host banned this player: the box that says so. */
    static void ShowBanBox();
};
