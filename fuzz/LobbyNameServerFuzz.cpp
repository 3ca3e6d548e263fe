// Feeds arbitrary bytes as a name server's answers: the first byte picks the channel list or the
// channel server request, the rest is what the name server sends back.
#include <cstdint>
#include <string>
#include <vector>

#include "net/lobby/LobbyFraming.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    lobby::MemoryStream in(std::vector<uint8_t>(data + 1, data + size));
    if (data[0] & 1) {
        std::vector<std::string> names;
        lobby::ReadChannelList(in, names);
        if (names.size() > lobby::kMaxChannels)
            __builtin_trap();
    } else {
        lobby::ChannelInfo info = lobby::ReadChannelServer(in);
        if (info.ip.size() >= size_t(lobby::kNameServerMaxString))
            __builtin_trap();
    }
    return 0;
}
