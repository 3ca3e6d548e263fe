// The globals the unit tests stand on: a host session, a game server, the clock and a row of bare
// provinces, and their removal again after each test.
#pragma once
#include <cstdint>

#include "combat/GameServer.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/MiscConstants.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "map/Province.h"
#include "map/ProvinceGraph.h"
#include "net/DirectPlaySession.h"

namespace qvtest {

/** The host's session; what it sends goes nowhere. */
struct CQuietHostSession : CDirectPlaySession {
    bool SendToAll(uint16_t, const uint8_t*) override { return true; }
};

/** A game server that takes every event and does nothing with it. */
struct CQuietGameServer : CGameServer {
    int32_t HandleEvent(CKVEvent*) override { return 0; }
};

/** Fresh registries, the server, the session as the host (none when null), the clock at `date` and
    `count` provinces numbered from 0. */
inline CProvince* BeginBareUnitWorld(CGameServer& server, CDirectPlaySession* session, const CGameDate& date,
                                     uint32_t count)
{
    ResetObjectRegistries(CObjectId(), 0);
    GameServer = &server;
    if (session) {
        session->isOpen = 1;
        session->isHost = 1;
        DirectPlaySession = session;
    }
    GameTimer = new CGameTimer;
    GameTimer->date = date;
    auto* provinces = new CProvince[count];
    for (uint32_t i = 0; i < count; ++i)
        provinces[i].SetIdentifier(i);
    ProvinceArray = provinces;
    ProvinceCount = count;
    return provinces;
}

/** Undoes `BeginBareUnitWorld`: scheduled events, the countries, the provinces (their unit lists
    hold no units of their own) and every global the tests change. */
inline void EndBareUnitWorld(CProvince*& provinces, uint32_t count)
{
    Scheduler.DeleteAll();
    // A change of control in a test makes graph nodes and their components: the world frees them.
    DestroyProvinceGraph();
    for (CCountry*& country : CountryTable) {
        delete country;
        country = nullptr;
    }
    for (CProvince* p = provinces; p < provinces + count; ++p)
        p->units.RemoveAll();
    delete[] provinces;
    provinces = nullptr;
    ProvinceArray = nullptr;
    ProvinceCount = 0;
    for (int32_t& kind : CountryControllerKind)
        kind = kControllerComputer;
    GameConstants = CGameConstants();
    delete GameTimer;
    GameTimer = nullptr;
    DirectPlaySession = nullptr;
    GameServer = nullptr;
    FreeObjectRegistries();
}

}  // namespace qvtest
