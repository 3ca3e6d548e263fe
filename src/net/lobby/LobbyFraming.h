// The lobby's byte stream: frames of a decimal length text with its NUL and then the payload, the
// big-endian integers inside message bodies, and the name server's two requests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/StreamSocket.h"

namespace lobby {

inline constexpr int kNameServerMaxString = 100;
inline constexpr int kMaxMessageLength = 10000;
inline constexpr uint32_t kMaxChannels = 1000;          // names read from one channel list
inline constexpr uint32_t kMaxChannelListBytes = 32768;  // and their bytes together
inline constexpr uint16_t kDefaultNameServerPort = 33943;

inline uint32_t ReadBigEndian32(const uint8_t* b)
{
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | uint32_t(b[3]);
}
inline void WriteBigEndian32(uint8_t* b, uint32_t v)
{
    b[0] = uint8_t(v >> 24);
    b[1] = uint8_t(v >> 16);
    b[2] = uint8_t(v >> 8);
    b[3] = uint8_t(v);
}

/** Bytes in memory as a stream: reads take from `input`, writes append to `output`. */
class MemoryStream final : public plat::ByteStream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<uint8_t> in) : input(std::move(in)) {}
    int Read(uint8_t* buffer, int count) override;
    int Write(const uint8_t* buffer, int count) override;
    int ReadByte(uint8_t& byte) override;
    std::vector<uint8_t> input;
    size_t at = 0;
    std::vector<uint8_t> output;
};

/** Sends one frame: the length and its payload; the length, or -1. */
int SendFrame(plat::ByteStream& stream, const uint8_t* payload, int length);
/** Sends a text with its NUL as one frame. */
int SendString(plat::ByteStream& stream, const std::string& text);
/** Receives one frame of 1 to `maxLength` bytes; its length, or -1. */
int ReceiveFrame(plat::ByteStream& stream, std::vector<uint8_t>& payload, int maxLength);
/** Receives a framed text whose last byte must be its NUL (and no NUL before it). */
int ReceiveString(plat::ByteStream& stream, std::string& text, int maxLength);
/** Sends or receives a big-endian word; false when not all 4 bytes went. */
bool SendWord(plat::ByteStream& stream, uint32_t value);
bool ReceiveWord(plat::ByteStream& stream, uint32_t& value);

struct ChannelInfo {
    std::string ip;
    uint32_t port = 0;
    uint32_t status = 0;  // 0 found; 1 no name server; 3 the exchange failed; else the server's own
    const std::string& getIP() const { return ip; }
    uint32_t getPort() const { return port; }
};

/** Name-server request 3; 0 success, 1 failure. Names already read stay in `names`. */
int RequestChannelList(const std::string& host, uint16_t port, const std::string& game, std::vector<std::string>& names);
/** Reads request 3's answer from a stream (after the request was sent). */
int ReadChannelList(plat::ByteStream& stream, std::vector<std::string>& names);
/** Name-server request 1. */
ChannelInfo RequestChannelServer(const std::string& host, uint16_t port, const std::string& game,
                                 const std::string& channel);
/** Reads request 1's answer from a stream. */
ChannelInfo ReadChannelServer(plat::ByteStream& stream);

}  // namespace lobby
