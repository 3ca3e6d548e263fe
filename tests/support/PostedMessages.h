// The game messages posted during a test, oldest first, whatever their display settings: the
// tests of the parts that post read them here. The first call starts the watching.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/ObjectId.h"

namespace qvtest {
struct PostedMessage {
    int32_t number = 0;
    uint32_t country = 0;
    /** The pop-up's arguments, all of them. */
    std::vector<std::string> texts;
    /** The province (kind 4) or the object the message leads to. */
    CObjectId target;
};

std::vector<PostedMessage>& PostedMessages();
}  // namespace qvtest
