#include "combat/GameServer.h"

#include "core/KindResolvers.h"
#include "combat/CombatServer.h"
#include "combat/CountryServer.h"
#include "combat/DiplomacyServer.h"
#include "combat/EspionageServer.h"
#include "combat/LeaderServer.h"
#include "combat/UnitServer.h"
#include "database/GlobalData.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "scenario/GameSession.h"

CGameServer* GameServer = nullptr;

namespace {
// The object registry sits below the game server: it hands the registry its lookup at start-up.
const bool kGameServerHandedDown = [] {
    SetPlainResolver(kKindGameServer, [](uint32_t) -> CEventReceiver* { return GameServer; });
    return true;
}();
}  // namespace

namespace {
constexpr uint32_t kEverySubServer = 0xFFFFFFFF;
}  // namespace

CGameServer::CGameServer() : CEventReceiver(kGameServerOwnId) {}

int32_t CGameServer::HandleEvent(CKVEvent* event)
{
    // Only the host carries requests out; a client's results arrive from the host.
    if (!IsHost())
        return 0;
    const uint32_t target = event->GetU32(CEventData::kReceiverOffset + 2);
    CGlobalData& data = GlobalData;
    switch (target) {
    case kEverySubServer:
        // Every sub-server sees the broadcast and picks its own types; results do not stop it.
        HandleUnitRequests(event);
        if (data.combatServer)
            data.combatServer->HandleEvent(event);
        if (data.unitServer)
            data.unitServer->HandleEvent(event);
        if (data.leaderServer)
            data.leaderServer->HandleEvent(event);
        if (data.countryServer)
            data.countryServer->HandleEvent(event);
        if (data.diplomacyServer)
            data.diplomacyServer->HandleEvent(event);
        if (data.espionageServer)
            data.espionageServer->HandleEvent(event);
        return 0;
    case 1: return HandleUnitRequests(event);
    case 2: return data.combatServer ? data.combatServer->HandleEvent(event) : 0;
    case 3: return data.unitServer ? data.unitServer->HandleEvent(event) : 0;
    case 5: return data.leaderServer ? data.leaderServer->HandleEvent(event) : 0;
    case 6: return data.countryServer ? data.countryServer->HandleEvent(event) : 0;
    case 9: return data.diplomacyServer ? data.diplomacyServer->HandleEvent(event) : 0;
    case 10: return data.espionageServer ? data.espionageServer->HandleEvent(event) : 0;
    default: return 0;  // 4 and 8 are unused; 7 goes to the time server before it gets here
    }
}
