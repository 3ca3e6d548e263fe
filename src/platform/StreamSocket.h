// A blocking IPv4 stream socket for the lobby: one reading and one writing thread at a time, a
// Shutdown from any thread wakes both, and the descriptor is closed only once no call is in it.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace plat {

/** What a framing reader and writer need of a byte stream; a socket, or memory in a test. */
class ByteStream {
public:
    virtual ~ByteStream() = default;
    /** Reads a byte at a time up to and with `terminator`: the count read; -1 when the stream ended
     *  or failed first or `capacity` - 2 bytes came without it; 0 when the stream is not open. */
    virtual int ReadUntil(uint8_t* buffer, int capacity, uint8_t terminator);
    /** Reads `count` bytes; fewer when the stream ended or failed. */
    virtual int Read(uint8_t* buffer, int count) = 0;
    /** Writes `count` bytes; fewer when a write failed. */
    virtual int Write(const uint8_t* buffer, int count) = 0;
    /** One byte: 1, 0 at the end, -1 on failure, -2 when the stream is not open. */
    virtual int ReadByte(uint8_t& byte) = 0;
};

/** Resolves a host name or dotted address to IPv4 (host byte order); thread-safe. */
bool ResolveIpv4(const std::string& host, uint32_t& address);
/** Dotted text of an IPv4 address in host byte order. */
std::string Ipv4Text(uint32_t address);

class StreamSocket final : public ByteStream {
public:
    StreamSocket() = default;
    ~StreamSocket() override;
    StreamSocket(const StreamSocket&) = delete;
    StreamSocket& operator=(const StreamSocket&) = delete;

    /** 1 connected, -1 failure (an unresolvable host, an address the loopback rule refuses). */
    int Connect(const std::string& host, uint16_t port);
    /** Listens at a dotted address; port 0 takes a free one (see LocalPort). */
    bool Listen(const std::string& bindAddress, uint16_t port, int backlog = 16);
    uint16_t LocalPort() const;
    /** Blocks for the next connection; null once shut down or on failure. Peers the loopback rule
     *  refuses are closed at once and not returned. */
    std::unique_ptr<StreamSocket> Accept();
    /** The connected peer's dotted address. */
    const std::string& PeerAddress() const { return peer; }
    /** The dotted address this end of a connection has. */
    std::string LocalAddress() const;
    /** Receives fail after this long without a byte (0: never). */
    void SetReceiveTimeout(uint32_t ms);

    int Read(uint8_t* buffer, int count) override;
    int Write(const uint8_t* buffer, int count) override;
    int ReadByte(uint8_t& byte) override;
    /** Ends the connection both ways: a blocked Read, Write or Accept returns. */
    void Shutdown();
    /** Shuts down, waits until no call is in the socket, then releases it; -1 when none was open. */
    int Close();
    bool IsOpen() const { return fd.load() >= 0; }

private:
    class Call;
    std::atomic<int> fd{-1};
    std::atomic<int> inFlight{0};
    std::atomic<bool> shut{false};
    std::string peer;
};

}  // namespace plat
