// Feeds arbitrary bytes as received network messages to the receive side: the network form read
// from the bytes, and the one intake where a message becomes an event. Half the inputs are taken
// as they arrive; the other half are shaped into a message of a networked type of the right size,
// so that every such type is reached from the first run and its fields are mutated. Each accepted
// event then goes on as a received one does: into the immediate queue of a running sample game,
// whose due events run as a frame runs them. Each input plays in a sample game started afresh (the
// same seed, the same date), so that a find replays alone.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/ScriptKeywords.h"
#include "country/CountryFactory.h"
#include "database/GlobalData.h"
#include "app/Application.h"
#include "engine/EventCatalogue.h"
#include "engine/EventPosting.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "engine/NetworkEvent.h"
#include "engine/Scheduler.h"
#include "frontend/UserConfig.h"
#include "gamescreen/HumanCountry.h"
#include "map/WorldMap.h"
#include "country/war/RevoltDefinition.h"
#include "platform/Random.h"
#include "platform/Timer.h"
#include "scenario/GameSession.h"
#include "scenario/GameVersion.h"
#include "FuzzGameFolder.h"
#include "FuzzHeadless.h"

namespace {
std::vector<uint16_t> NetworkedTypes()
{
    std::vector<uint16_t> types;
    for (int t = 0; t < kEventTypeCount; ++t)
        if (kEventCatalogue[t].net != EventNet::No)
            types.push_back(static_cast<uint16_t>(t));
    return types;
}

void Receive(const uint8_t* message, uint32_t size, const CNetworkSender& sender)
{
    CNetworkEvent form(message, size);
    CKVEvent* event = CreateEventFromNetwork(form, sender);
    if (!event)
        return;
    // As the session's receive loop does: the wrapper goes, the event waits in the immediate queue.
    QueueEvent(event);
    Scheduler.RunDue();
    Scheduler.FlushOutgoing();  // as a frame ends; without a session the copies are only dropped
}

// The sample scenario, started as the headless driver starts it: no window, no player.
void StartSampleGame()
{
    GlobalData.LoadMiscConstants();
    WorldMap = new CWorldMap();
    LoadWorldMap();
    LoadRevoltDefinitions();
    qvfuzz::EnterHeadlessGameState();
    GameSession = new CGameSession("scenarios\\sample.kvg", 0);
    if (!GameSetUp) {
        std::fprintf(stderr, "the sample scenario did not start\n");
        std::abort();
    }
    if (GameTimer) {
        GameTimer->date = GlobalData.startDate;
        GameTimer->running = true;
        GameTimer->lastGameTicks = GameTimer->gameTicks;
    }
}

// As the headless driver ends a game: the countries go with the session, then the queues, the unit
// database, the clock and the map.
void StopSampleGame()
{
    if (!GameSession && !WorldMap)
        return;
    delete GameSession;
    GameSession = nullptr;
    Scheduler.DeleteAll();
    GlobalData.FreeUnitDatabase();
    DestroyGameTimer();
    DestroyWorldMap();
    delete WorldMap;
    WorldMap = nullptr;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qvfuzz::EnterFolder("net-fuzz", true);  // the dropped-message log goes here too
    ErrorDialogSwitch = false;
    qvfuzz::StartHeadlessProcess();
    // The last game ends while the texts and tables its units' last reports read still stand, not in
    // the static destructors' order.
    std::atexit(StopSampleGame);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::vector<uint16_t> types = NetworkedTypes();
    qvfuzz::TrimLogEvery(2000);
    if (size < 4 || types.empty())
        return 0;
    // Nothing of an earlier input is left in the world this one meets.
    static bool started = false;
    if (started)
        StopSampleGame();
    StartSampleGame();
    started = true;
    CNetworkSender sender;
    sender.fromHost = data[0] & 1;
    sender.countryId = static_cast<int32_t>(data[1]) - 1;
    const bool shaped = data[0] & 2;
    const uint16_t pick = static_cast<uint16_t>(data[2] | (data[3] << 8));
    data += 4;
    size -= 4;
    if (!shaped) {
        Receive(data, static_cast<uint32_t>(size), sender);
        return 0;
    }
    const uint16_t type = types[pick % types.size()];
    const EventTypeInfo& info = kEventCatalogue[type];
    uint32_t blockSize = info.size ? info.size : 14;
    uint16_t count = 0;
    if (info.countFactor && size >= 2) {
        count = static_cast<uint16_t>((data[0] | (data[1] << 8)) % 64);
        blockSize += uint32_t(count) * info.countFactor;
    }
    if (blockSize > 65533)
        return 0;
    std::vector<uint8_t> message(2 + blockSize, 0);
    message[0] = static_cast<uint8_t>((blockSize + 2) & 0xFF);
    message[1] = static_cast<uint8_t>((blockSize + 2) >> 8);
    std::memcpy(message.data() + 2, data, size < blockSize ? size : blockSize);
    message[2] = static_cast<uint8_t>(type & 0xFF);
    message[3] = static_cast<uint8_t>(type >> 8);
    if (info.countFactor && info.countOffset + 2u <= blockSize) {
        message[2 + info.countOffset] = static_cast<uint8_t>(count & 0xFF);
        message[2 + info.countOffset + 1] = static_cast<uint8_t>(count >> 8);
    }
    Receive(message.data(), static_cast<uint32_t>(message.size()), sender);
    return 0;
}
