// Feeds arbitrary bytes as received network messages to the receive side: the network form read
// from the bytes, and the one intake where a message becomes an event. Half the inputs are taken
// as they arrive; the other half are shaped into a message of a networked type of the right size,
// so that every such type is reached from the first run and its fields are mutated. Each accepted
// event then goes on as a received one does: into the immediate queue of a running sample game,
// whose due events run as a frame runs them. Each input meets the sample game as it stood once
// started (the same seed, the same date), so that a find replays alone: the game is kept, and what
// an input changed in place is put back after it; an input that changed the game's shape (made or
// deleted an object, queued an event) has the game started anew.
//
// QV_FUZZ_CHECK_KEPT_GAME=1 compares the saved game after each input with the started one's and
// stops at the first difference: a check of the putting back itself, too slow for fuzzing.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/ScriptKeywords.h"
#include "country/CountryFactory.h"
#include "database/GlobalData.h"
#include "app/Application.h"
#include "engine/InputEvent.h"
#include "engine/EventCatalogue.h"
#include "engine/EventPosting.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "engine/NetworkEvent.h"
#include "engine/Scheduler.h"
#include "frontend/UserConfig.h"
#include "gamescreen/HumanCountry.h"
#include "map/MapDefinition.h"
#include "map/WorldMap.h"
#include "country/war/RevoltDefinition.h"
#include "platform/Random.h"
#include "platform/Timer.h"
#include "scenario/GameSession.h"
#include "scenario/GameVersion.h"
#include "FuzzGameFolder.h"
#include "FuzzHeadless.h"
#include "FuzzKeptGame.h"
#include "core/StatementReader.h"
#include "scenario/ScenarioReader.h"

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

qvfuzz::CKeptGame& KeptGame()
{
    static auto* kept = new qvfuzz::CKeptGame();
    return *kept;
}

// Globals an input changes in place: those of the receive side and the routing, the map's scroll
// window and view, and the observing player.
void KeepGlobals(qvfuzz::CKeptGame& k)
{
    k.AddRegion(&Scheduler, sizeof Scheduler);
    k.AddRegion(&RoutedEventCount, sizeof RoutedEventCount);
    k.AddRegion(&DroppedNetworkMessages, sizeof DroppedNetworkMessages);
    k.AddRegion(&MapDefinition, sizeof MapDefinition);
    k.AddRegion(&MapCenterX, sizeof MapCenterX);
    k.AddRegion(&MapCenterY, sizeof MapCenterY);
    k.AddRegion(&MapZoom, sizeof MapZoom);
    k.AddRegion(&CurrentMapMode, sizeof CurrentMapMode);
    k.AddRegion(&MousePosition, sizeof MousePosition);
    k.AddRegion(HumanCountry, sizeof(CHumanCountry));
}

uint32_t StartedRandomState = 0;
const bool CheckingKeptGame = std::getenv("QV_FUZZ_CHECK_KEPT_GAME") != nullptr;
std::string StartedText;

std::string SavedGameText();

// The sample game once its first due events ran, as every input meets it.
void StartKeptGame()
{
    KeptGame().Start([] {
        qvfuzz::StartSampleGame();
        Scheduler.RunDue();
        Scheduler.FlushOutgoing();
        static bool kept = false;
        if (!kept)
            KeepGlobals(KeptGame());
        kept = true;
        // Taken while the game is recorded: what the writer makes once (the ledger's pages) is the
        // started game's.
        if (CheckingKeptGame)
            StartedText = SavedGameText();
    });
    StartedRandomState = plat::RandomState();
}

std::string SavedGameText()
{
    char* buffer = nullptr;
    size_t length = 0;
    FILE* stream = open_memstream(&buffer, &length);
    if (!stream)
        std::abort();
    {
        CStatementReader writer(stream, "kept game");
        WriteSavedGame(writer);
    }
    std::fclose(stream);
    std::string text(buffer, length);
    std::free(buffer);
    return text + "\nqueued " + std::to_string(Scheduler.GetTotalCount()) + "\n";
}


// The check mode's comparison: the first line that differs, then a stop.
void CheckKeptGame(const std::string& started)
{
    const std::string now = SavedGameText();
    if (now == started)
        return;
    size_t at = 0;
    while (at < now.size() && at < started.size() && now[at] == started[at])
        ++at;
    const size_t line = started.rfind('\n', at) == std::string::npos ? 0 : started.rfind('\n', at) + 1;
    std::fprintf(stderr, "the kept game differs from the started one after this input, at \"%s\" (was \"%s\")\n",
                 now.substr(line, now.find('\n', at) - line).c_str(),
                 started.substr(line, started.find('\n', at) - line).c_str());
    std::abort();
}

// One input: the sender, then the message as it came or shaped into a networked type.
void RunInput(const uint8_t* data, size_t size, const std::vector<uint16_t>& types)
{
    CNetworkSender sender;
    sender.fromHost = data[0] & 1;
    sender.countryId = static_cast<int32_t>(data[1]) - 1;
    const bool shaped = data[0] & 2;
    const uint16_t pick = static_cast<uint16_t>(data[2] | (data[3] << 8));
    data += 4;
    size -= 4;
    if (!shaped) {
        Receive(data, static_cast<uint32_t>(size), sender);
        return;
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
        return;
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
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qvfuzz::EnterFolder("net-fuzz", true);  // the dropped-message log goes here too
    ErrorDialogSwitch = false;
    qvfuzz::StartHeadlessProcess();
    // The last game ends while the texts and tables its units' last reports read still stand, not in
    // the static destructors' order.
    std::atexit(qvfuzz::StopSampleGame);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::vector<uint16_t> types = NetworkedTypes();
    qvfuzz::TrimLogEvery(2000);
    if (size < 4 || types.empty())
        return 0;
    // Nothing of an earlier input is left in the world this one meets.
    qvfuzz::CKeptGame& kept = KeptGame();
    if (!kept.Usable()) {
        qvfuzz::StopSampleGame();
        StartKeptGame();
    }
    plat::SeedRandom(StartedRandomState);
    kept.BeginInput();
    struct PutBack {
        ~PutBack()
        {
            qvfuzz::CKeptGame& k = KeptGame();
            if (!k.EndInput()) {
                qvfuzz::StopSampleGame();
                StartKeptGame();
            }
            if (CheckingKeptGame)
                CheckKeptGame(StartedText);
        }
    } putBack;
    RunInput(data, size, types);
    return 0;
}
