/*
 * Brings the host's game file and options to the clients before a network game and checks the
 * players' countries. The host announces the file's name, size and sum together with its options;
 * a client measures its own copy and, if that is missing or different, asks for the file. The host
 * then runs one sender per asking player and announces again when a transfer is done, which makes
 * the client measure once more. HandleEvent carries both roles and chooses by the session's
 * isHost. Start comes last, after the countries are chosen.
 */
#include "frontend/NetGameSetup.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/Format.h"
#include "core/Log.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "frontend/UserConfig.h"
#include "net/DirectPlaySession.h"
#include "platform/Files.h"

// The nine options the clients report, with the number of their value keys.
const NetOptionTable kNetOptionTables[9] = {
    {kUserConfigAiAggressionOffset, 5}, {kUserConfigDifficultyOffset, 5}, {kUserConfigGameSpeedOffset, 8},
    {kUserConfigSharedCountriesOffset, 2}, {kUserConfigCountersOffset, 2}, {kUserConfigDemocracyWarOffset, 2},
    {kUserConfigEndDateOffset, 8}, {kUserConfigIcTakeoverOffset, 2}, {kUserConfigTeamTakeoverOffset, 2},
};

namespace {
constexpr uint32_t kOptionsMessageSize = 208;

uint32_t Word(const uint8_t* at) { return ReadLE32(at); }

// Low byte first, the counterpart of Word: 260 is stored as 4, 1, 0, 0.
void PutWord(uint8_t* at, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

// The length and the byte sum (from `number`, unsigned bytes, 32-bit wrap) of a file.
bool Measure(const char* path, uint32_t number, uint32_t& length, uint32_t& sum)
{
    FILE* file = plat::OpenFile(path, "rb");
    if (!file)
        return false;
    length = 0;
    // Starting from the given number ties the sum to the seed: the bytes 1, 2 and 255 from 10 give
    // a sum of 268 and a length of 3. An empty file gives the number itself.
    sum = number;
    uint8_t block[4096];
    size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
        for (size_t i = 0; i < got; ++i)
            sum += block[i];
        length += static_cast<uint32_t>(got);
    }
    std::fclose(file);
    return true;
}
}  // namespace

CNetGameSetup::CNetGameSetup(CDirectPlaySession* given)
    : receiver(given), session(given ? given : DirectPlaySession)
{
    receiver.pendingName = pendingName;
}

CNetGameSetup::~CNetGameSetup() = default;

CUserConfig* CNetGameSetup::Config() const { return config ? config : UserConfig; }

void CNetGameSetup::Announce(const char* file)
{
    gameFile = file ? file : "";
    AnnounceAgain();
}

void CNetGameSetup::AnnounceAgain()
{
    // Clients send nothing, nor does a host before a file is named.
    if (!session || !session->isHost || gameFile.empty())
        return;
    // A scenario every machine has is announced as a saved game is; a file that cannot be
    // measured goes out without its announcement, and the clients learn nothing of it.
    if (!session->SendScenarioInfo(gameFile.c_str(), seed))
        LogDebug("game file [%s.kvg] not announced: it cannot be read", gameFile.c_str());
    if (CUserConfig* settings = Config()) {
        auto* options = new CCatalogueEvent(APPSET_OPTIONS, kSystemReceiver);
        std::memcpy(options->data + 14, settings->GetBlock() + kUserConfigOptionsOffset, kUserConfigOptionsSize);
        session->Send(options);
        // One status byte per option, in the order of the list. The receiving side puts them back
        // by index, so both machines need their options in the same order.
        std::vector<uint8_t> states;
        for (const CScenarioOption& option : settings->options)
            states.push_back(option.status);
        session->Send(CreateOptionsEvent(kSystemReceiver, states));
    }
}

int32_t CNetGameSetup::OfferTransfers(CKVEvent* event)
{
    for (auto& sender : senders) {
        if (!sender)
            continue;
        const int32_t answer = sender->HandleEvent(event);
        if (answer == 1) {
            // The slot is freed before the new announcement, so the player can ask again if the
            // file still differs.
            sender.reset();
            // The file is there now: announced again, the client checks it again.
            AnnounceAgain();
            return 3;
        }
        // Another answer means this sender took the event; the senders after it do not see it.
        if (answer)
            return answer;
    }
    return 0;
}

int32_t CNetGameSetup::HandleEvent(CKVEvent* event)
{
    if (!event || !session)
        return 0;
    const bool host = session->isHost != 0;
    if (host) {
        if (const int32_t answer = OfferTransfers(event))
            return answer;
    } else {
        // Slot 0 counts as no number here, just as a negative one does. The look-up is repeated
        // for each event because the number may arrive later.
        const int32_t own = session->FindSlot(session->localPlayerId);
        receiver.player = own > 0 ? static_cast<uint32_t>(own) : 0xFFFFFFFFu;
        if (const int32_t answer = receiver.HandleEvent(event))
            return answer;
    }
    switch (event->GetType()) {
    case _CKVEVT_I_WANT_SCENARIO_: {
        if (!host)
            return 3;
        const uint32_t p = event->GetU32(14);
        // One transfer per player; a player asking again while it runs gets nothing new.
        if (p < uint32_t(kSessionPlayerSlots) && !senders[p] && !gameFile.empty()) {
            lastLine = "sending " + gameFile + " to player " + std::to_string(p);
            senders[p] = std::make_unique<CSaveGameSender>(gameFile.c_str(), p, 1, session);
        }
        return 3;
    }
    case _CKVEVT_UPDATE_PLAYERS_:
        if (host)
            AnnounceAgain();
        return 3;
    case APPMSG_SCENARIO:
        if (!host)
            CheckAnnouncedFile(event);
        return 3;
    case APPSET_OPTIONS:
        // The payload starts at byte 14, so a message of 208 bytes carries 194 of them.
        if (!host)
            TakeOptions(event->data + 14, kOptionsMessageSize - 14);
        return 3;
    case _CKVEVT_SET_OPTIONS_: {
        if (host)
            return 3;
        CUserConfig* settings = Config();
        // The shorter of the two lists decides: states beyond this machine's options are dropped,
        // and options beyond the message keep their status.
        const uint32_t n = event->GetU16(14);
        for (uint32_t i = 0; settings && i < n && i < settings->options.size(); ++i)
            settings->options[i].status = event->GetU8(16 + int(i));
        return 3;
    }
    default: return 0;
    }
}

void CNetGameSetup::CheckAnnouncedFile(CKVEvent* event)
{
    // The fields follow one another: the seed at 14, 128 bytes of name from 18, the size at 18 +
    // 128 = 146 and the sum at 150. The seed is taken even when the file is already known to be
    // here, as it is also the game's.
    seed = event->GetU32(14);
    const std::string name = event->GetText(18, 128);
    if (fileReady && strcasecmp(name.c_str(), gameFile.c_str()) == 0)
        return;
    fileReady = false;
    announced = true;
    asked = false;
    // Announcements of the same name, whatever its case, share one count of requests; another name
    // starts from 0. Without that, a file that keeps failing its check would be requested with
    // each announcement.
    if (strcasecmp(name.c_str(), announcedName.c_str()) != 0)
        requests = 0;
    announcedName = name;
    announcedSize = event->GetU32(146);
    announcedSum = event->GetU32(150);
    RetryAnnouncement();
}

void CNetGameSetup::RetryAnnouncement()
{
    // The request names this player's number: it waits until the host's table gave one.
    if (!announced || fileReady || asked || session->FindSlot(session->localPlayerId) <= 0)
        return;
    char path[320];
    if (FormatText(path, sizeof path, "%s.kvg", announcedName.c_str()) < 0)
        return;
    uint32_t length = 0;
    uint32_t sum = 0;
    // The host's sum began from the same seed, so equal files give equal sums here. Size and sum
    // must both match.
    const bool here = Measure(path, seed, length, sum);
    if (here && length == announcedSize && sum == announcedSum) {
        gameFile = announcedName;
        fileReady = true;
        lastLine = "game file " + announcedName + " is here";
        return;
    }
    // Missing or different: asked for once per announcement; the host announces again after the
    // transfer, and the check runs again. A file that never arrives whole is not asked for forever.
    asked = true;
    if (requests >= kMaxRequests) {
        lastLine = "the host's " + announcedName + " did not arrive whole; not asking again";
        return;
    }
    // The receiver is told the file's name and size before the request goes out, so both are in
    // place when the first data arrives.
    FormatText(pendingName, sizeof pendingName, "%s", path);
    receiver.plainSize = announcedSize;
    ++requests;
    lastLine = "asking the host for " + announcedName + (here ? " (it differs here)" : " (missing here)");
    const uint32_t number = static_cast<uint32_t>(session->FindSlot(session->localPlayerId));
    receiver.player = number;
    auto* ask = new CKVEvent18(_CKVEVT_I_WANT_SCENARIO_, kSystemReceiver);
    ask->SetU32(14, number);
    session->Send(ask);
}

void CNetGameSetup::TakeOptions(const uint8_t* options, uint32_t size)
{
    CUserConfig* settings = Config();
    // A block that is too short changes nothing, not even in part.
    if (!settings || size < uint32_t(kUserConfigOptionsSize))
        return;
    uint8_t* block = settings->GetBlock();
    // The host's game options whole, its automation words too: every machine plays by them.
    std::memcpy(block + kUserConfigOptionsOffset, options, kUserConfigOptionsSize);
    // Values from the message are brought into each option's range after the copy: with 5 values,
    // 9 becomes 4 and -3 becomes 0.
    for (const NetOptionTable& table : kNetOptionTables) {
        const int32_t value = static_cast<int32_t>(Word(block + table.offset));
        PutWord(block + table.offset, std::clamp(value, 0, table.count - 1));
    }
    for (int offset : {kUserConfigSoundVolumeOffset, kUserConfigMusicVolumeOffset})
        PutWord(block + offset, std::clamp(static_cast<int32_t>(Word(block + offset)), 0, 100));
    PutWord(block + kUserConfigEquipmentStyleOffset,
            std::clamp(static_cast<int32_t>(Word(block + kUserConfigEquipmentStyleOffset)), 0, 2));
    // Called last, once the block holds the limited values.
    settings->Changed();
}

// Returns null for a choice that may stand, else the reason against it. The range is tested first,
// since -1 cast to unsigned would become a huge id. The local player may take a country of the
// game that is not offered; other players may not.
const char* CountryChoiceFault(const CDirectPlaySession& session, uint32_t playerId, int32_t chosen,
                               const std::vector<uint32_t>& inGame, const std::vector<uint32_t>& offered,
                               bool mayShare)
{
    if (chosen < 0 || chosen >= kCountryTableSize)
        return "no such country";
    const uint32_t country = uint32_t(chosen);
    if (country == 0 || !IsRealCountryId(country))
        return "no country a player may lead";
    if (std::find(inGame.begin(), inGame.end(), country) == inGame.end())
        return "the country is not in the game";
    if (playerId != session.localPlayerId && std::find(offered.begin(), offered.end(), country) == offered.end())
        return "the scenario offers no player that country";
    if (!mayShare) {
        // The player's own slot is left out, so choosing the same country again is no clash.
        const int32_t slot = session.FindSlot(playerId);
        for (int32_t i = 0; i < std::min(session.playerCount, kSessionPlayerSlots); ++i)
            if (i != slot && session.players[i].country == chosen)
                return "the country is taken";
    }
    return nullptr;
}

// Needs at least two players, and a country of -1, meaning none chosen yet, holds the start back.
bool CNetGameSetup::CanStart() const
{
    if (!session || session->playerCount < 2)
        return false;
    for (int32_t i = 0; i < std::min(session->playerCount, kSessionPlayerSlots); ++i)
        if (session->players[i].country == -1)
            return false;
    return true;
}

void CNetGameSetup::Start()
{
    if (!session || !session->isHost)
        return;
    // The countries and controller kinds are settled before the load is announced, so that the
    // announcement comes last. Whether CanStart agrees is left to the caller.
    for (int32_t i = 0; i < std::min(session->playerCount, kSessionPlayerSlots); ++i)
        session->SendCountryOfPlayer(session->players[i].playerId);
    session->AssignControllerKinds();
    session->AnnounceLoadGame();
}
