// Feeds arbitrary bytes as a channel server's stream: frames are received as the lobby client's
// reader receives them and each is dispatched to a client object, which applies it to its copy of
// the channel's users and games.
#include <cstdint>
#include <vector>

#include "net/lobby/ClientLobby.h"
#include "net/lobby/LobbyFraming.h"
#include "net/lobby/LobbyMessages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    lobby::CKNRegistry registry;
    registry.Init({});
    lobby::ClientLobby client(lobby::kMaxMessageLength, registry);
    client.Register(lobby::kConnectionId.site, lobby::kConnectionId.serial);
    lobby::MemoryStream in(std::vector<uint8_t>(data, data + size));
    for (int i = 0; i < 1000; ++i) {
        std::vector<uint8_t> frame;
        if (lobby::ReceiveFrame(in, frame, lobby::kMaxMessageLength) < 0)
            break;
        lobby::DispatchMessage(registry, frame.data(), frame.size());
    }
    while (client.PopReply().first != -1) {
    }
    return 0;
}
