// An event's block as a peer's message reaches the host: whether the intake turns it into an event.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/KVEvent.h"
#include "engine/NetworkEvent.h"

namespace qvtest {

/** Whether the block is taken from a player leading `country` (or from the host itself). */
inline bool IntakeTakes(const CKVEvent& event, int32_t country, bool fromHost = false)
{
    std::vector<uint8_t> message(2 + event.blockSize + 3, 0);
    const uint16_t length = static_cast<uint16_t>(event.blockSize + 2);
    message[0] = static_cast<uint8_t>(length);
    message[1] = static_cast<uint8_t>(length >> 8);
    std::memcpy(message.data() + 2, event.data, event.blockSize);
    CNetworkEvent form(message.data(), static_cast<uint32_t>(message.size()));
    CKVEvent* made = CreateEventFromNetwork(form, CNetworkSender{fromHost, country});
    const bool taken = made != nullptr;
    delete made;
    return taken;
}

}  // namespace qvtest
