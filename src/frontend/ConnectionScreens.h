// The pages between the main menu's multiplayer button and a network game's set-up: the player's
// name and the way of finding a game (3), the games of the local network (4), and hosting or
// joining at an address (5).
#pragma once
#include <cstdint>

#include "frontend/FrontEndScreen.h"

class CButton;
class CDropDown;
class CEditBox;
class CVisual;

class CConnectionScreen : public CFrontEndScreen {
public:
    explicit CConnectionScreen(const char* background);
    ~CConnectionScreen() override;
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    int32_t GetScreenNumber() override { return 3; }
    int32_t GetNextScreen() override { return nextScreen; }

    CButton* ipxButton = nullptr;
    CButton* tcpButton = nullptr;
    CButton* lobbyButton = nullptr;  // the online lobby (13)
    CButton* backButton = nullptr;
    CVisual* box = nullptr;
    CEditBox* nameField = nullptr;
    int32_t nextScreen = -1;
    /** Stored as the player's name when the page finishes. */
    char name[64] = {};
};

class CIpxGameScreen : public CFrontEndScreen {
public:
    explicit CIpxGameScreen(const char* background);
    ~CIpxGameScreen() override;
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    int32_t GetScreenNumber() override { return 4; }
    int32_t GetNextScreen() override { return nextScreen; }
    /** A game found of this version and database: selectable, with its index as the id. */
    void AddSession(const char* sessionName, int32_t index);
    /** A game of another version: a grey entry, each name once. */
    void AddIncompatibleSession(const char* sessionName);

    CButton* hostButton = nullptr;
    CButton* joinButton = nullptr;
    CButton* backButton = nullptr;
    CVisual* box = nullptr;
    CDropDown* sessionList = nullptr;
    int32_t nextScreen = -1;
};

class CTcpIpGameScreen : public CFrontEndScreen {
public:
    explicit CTcpIpGameScreen(const char* background);
    ~CTcpIpGameScreen() override;
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    int32_t GetScreenNumber() override { return 5; }
    int32_t GetNextScreen() override { return nextScreen; }

    CButton* hostButton = nullptr;
    CButton* joinButton = nullptr;
    CButton* backButton = nullptr;
    CVisual* box = nullptr;
    CEditBox* addressField = nullptr;
    int32_t nextScreen = -1;

    /** Searches for a game at the address: at most this many tries, this far apart. */
    static constexpr int32_t kSearchTries = 101;
    static constexpr uint32_t kSearchPauseMs = 100;

private:
    int32_t Join();
};

/** Throws away the session there is, makes a new one and readies TCP/IP without an address. */
void RenewNetworkSession(const char* address = nullptr);
