/*
 * Encodes and decodes the lobby's wire format over a byte stream, and builds the two name server
 * requests from it. A frame is its length in decimal text, a zero byte and the payload; a string
 * is a frame that includes its terminating zero, and a word is four big-endian bytes. The reading
 * halves take any ByteStream, so a MemoryStream can feed them as well as a socket. A failed read
 * can leave the stream in the middle of a message.
 */
#include "net/lobby/LobbyFraming.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace lobby {

int MemoryStream::Read(uint8_t* buffer, int count)
{
    // A negative count reads nothing, and a count past the end returns only what is left.
    size_t n = std::min(size_t(std::max(count, 0)), input.size() - at);
    if (n)
        std::memcpy(buffer, input.data() + at, n);
    at += n;
    return int(n);
}

int MemoryStream::Write(const uint8_t* buffer, int count)
{
    output.insert(output.end(), buffer, buffer + std::max(count, 0));
    return count;
}

int MemoryStream::ReadByte(uint8_t& byte)
{
    if (at >= input.size())
        return 0;
    byte = input[at++];
    return 1;
}

int SendFrame(plat::ByteStream& stream, const uint8_t* payload, int length)
{
    char text[32] = {};
    int n = std::snprintf(text, sizeof text, "%d", length);
    if (n <= 0 || n >= int(sizeof text))
        return -1;
    // One more than the digits, to send the terminating zero that ends the length: a payload of 5
    // bytes starts with "5" and a zero byte.
    if (stream.Write(reinterpret_cast<const uint8_t*>(text), n + 1) != n + 1)
        return -1;
    if (length > 0 && stream.Write(payload, length) != length)
        return -1;
    return length;
}

int SendString(plat::ByteStream& stream, const std::string& text)
{
    // The terminator is counted, so "abc" travels as 4 bytes and an empty string as 1, which keeps
    // it above the receiver's minimum length.
    return SendFrame(stream, reinterpret_cast<const uint8_t*>(text.c_str()), int(text.size()) + 1);
}

int ReceiveFrame(plat::ByteStream& stream, std::vector<uint8_t>& payload, int maxLength)
{
    uint8_t text[32] = {};
    if (stream.ReadUntil(text, sizeof text, 0) <= 0)
        return -1;
    // Digits only: the sender writes no sign, blank or other character.
    if (text[0] == 0)
        return -1;
    long length = 0;
    for (const uint8_t* c = text; *c; ++c) {
        if (*c < '0' || *c > '9')
            return -1;
        length = length * 10 + (*c - '0');
        // Tested after each digit, before anything is allocated: with a maxLength of 100, "1234"
        // stops at 123.
        if (length > maxLength)
            return -1;
    }
    // A length of 0 is refused, so a received payload has at least one byte and ReceiveString may
    // look at its last.
    if (length < 1)
        return -1;
    payload.assign(size_t(length), 0);
    if (stream.Read(payload.data(), int(length)) != int(length)) {
        payload.clear();
        return -1;
    }
    return int(length);
}

int ReceiveString(plat::ByteStream& stream, std::string& text, int maxLength)
{
    std::vector<uint8_t> payload;
    int n = ReceiveFrame(stream, payload, maxLength);
    // The only zero must be the last byte. One inside, as in "a", 0, "b", 0, is refused, since C
    // string code would see a shorter text.
    if (n < 0 || payload.back() != 0 || std::memchr(payload.data(), 0, payload.size() - 1))
        return -1;
    text.assign(reinterpret_cast<const char*>(payload.data()), payload.size() - 1);
    return n;
}

bool SendWord(plat::ByteStream& stream, uint32_t value)
{
    uint8_t b[4];
    WriteBigEndian32(b, value);
    return stream.Write(b, 4) == 4;
}

bool ReceiveWord(plat::ByteStream& stream, uint32_t& value)
{
    uint8_t b[4] = {};
    if (stream.Read(b, 4) != 4)
        return false;
    value = ReadBigEndian32(b);
    return true;
}

int ReadChannelList(plat::ByteStream& stream, std::vector<std::string>& names)
{
    uint32_t status = 0, count = 0;
    bool ok = ReceiveWord(stream, status);
    bool counted = ok && ReceiveWord(stream, count);
    if (!counted)
        return 1;
    // The count is the peer's word: a huge one stops at the cap, not at the memory.
    int32_t wanted = int32_t(count);
    uint32_t bytes = 0;
    for (int32_t i = 0; i < wanted; ++i) {
        if (uint32_t(i) >= kMaxChannels)
            break;
        std::string name;
        int n = ReceiveString(stream, name, kNameServerMaxString);
        // Names read before the failure stay in the list, although the result is 1.
        if (n < 0)
            return 1;
        // Counts the terminators too. The name that crosses the cap is left out, and the shortened
        // list still returns 0.
        bytes += uint32_t(n);
        if (bytes > kMaxChannelListBytes)
            break;
        names.push_back(std::move(name));
    }
    return 0;
}

int RequestChannelList(const std::string& host, uint16_t port, const std::string& game, std::vector<std::string>& names)
{
    plat::StreamSocket socket;
    if (socket.Connect(host, port) != 1)
        return 1;
    // A server that accepts the connection but stays silent makes a read fail instead of blocking
    // the caller for good.
    socket.SetReceiveTimeout(10000);
    // The first word selects the request: 3 asks for the channel list, 1 in RequestChannelServer
    // asks for a channel's server.
    bool sent = SendWord(socket, 3);
    sent = SendString(socket, game) >= 0 && sent;
    if (!sent)
        return 1;
    return ReadChannelList(socket, names);
}

ChannelInfo ReadChannelServer(plat::ByteStream& stream)
{
    ChannelInfo info;
    uint32_t status = 0, port = 0;
    std::string ip;
    // Reads in wire order: status, ip, port. All three are needed whatever the status, so a
    // refusal that ends after its status counts as a broken exchange, 3.
    if (!ReceiveWord(stream, status) || ReceiveString(stream, ip, kNameServerMaxString) < 0 ||
        !ReceiveWord(stream, port))
        return {"", 0, 3};
    return {ip, port, status};
}

ChannelInfo RequestChannelServer(const std::string& host, uint16_t port, const std::string& game,
                                 const std::string& channel)
{
    plat::StreamSocket socket;
    // JoinChannel returns these statuses unchanged: 1 when the connection fails, 3 when sending or
    // reading does.
    if (socket.Connect(host, port) != 1)
        return {"", 0, 1};
    socket.SetReceiveTimeout(10000);
    if (!SendWord(socket, 1) || SendString(socket, game) < 0 || SendString(socket, channel) < 0)
        return {"", 0, 3};
    return ReadChannelServer(socket);
}

}  // namespace lobby
