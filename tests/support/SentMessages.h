// A session that keeps every message it is asked to send to all, without its two-byte length:
// what a machine put on the wire, for tests to read back.
#pragma once
#include <cstdint>
#include <vector>

#include "net/DirectPlaySession.h"

namespace qvtest {

struct CSentMessagesSession : CDirectPlaySession {
    bool SendToAll(uint16_t length, const uint8_t* message) override
    {
        sent.emplace_back(message + 2, message + length);
        return true;
    }
    std::vector<std::vector<uint8_t>> sent;
};

}  // namespace qvtest
