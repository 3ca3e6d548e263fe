/*
 * Wraps one blocking TCP descriptor so that reading, writing and closing can happen on different
 * threads, with small IPv4 text and resolver helpers beside it. Connect, Listen and Accept publish
 * a descriptor in an atomic, and a blocking call counts itself in before it loads that descriptor.
 * Close takes the descriptor out first, shuts the connection down to wake whoever blocks in it,
 * and releases it once the count is back at zero. The framing read is built on ReadByte alone, so
 * it works for any stream.
 */
#include "platform/StreamSocket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/NetSession.h"

namespace plat {

int ByteStream::ReadUntil(uint8_t* buffer, int capacity, uint8_t terminator)
{
    for (int i = 0;; ++i) {
        uint8_t b = 0;
        int got = ReadByte(b);
        if (got == -2)
            return 0;
        if (got != 1)
            return -1;
        // With a capacity of 10, eight bytes fit at places 0 to 7. A ninth byte fails the call,
        // even when it is the terminator, and is lost because it was already read.
        if (i >= capacity - 2)
            return -1;  // the last two places stay free
        buffer[i] = b;
        if (b == terminator)
            return i + 1;
    }
}

bool ResolveIpv4(const std::string& host, uint32_t& address)
{
    in_addr a{};
    // Dotted text is converted here, so it never waits for the resolver.
    if (inet_pton(AF_INET, host.c_str(), &a) == 1) {
        address = ntohl(a.s_addr);
        return true;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (host.empty() || getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0 || !list)
        return false;
    address = ntohl(reinterpret_cast<const sockaddr_in*>(list->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(list);
    return true;
}

std::string Ipv4Text(uint32_t address)
{
    in_addr a{};
    a.s_addr = htonl(address);
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a, text, sizeof text);
    return text;
}

/** Counts a call in the socket so that Close waits for it. */
class StreamSocket::Call {
public:
    // The count must rise before the caller loads fd. Close swaps fd first and reads the count
    // afterwards, so either Close sees this call and waits, or the call finds -1 and leaves the
    // old descriptor alone.
    explicit Call(StreamSocket& s) : socket(s) { socket.inFlight.fetch_add(1); }
    ~Call() { socket.inFlight.fetch_sub(1); }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

private:
    StreamSocket& socket;
};

StreamSocket::~StreamSocket() { Close(); }

namespace {
int NewSocket()
{
    int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return -1;
    int on = 1;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return s;
}
}  // namespace

int StreamSocket::Connect(const std::string& host, uint16_t port)
{
    // The old connection goes first, so after a failed Connect the object is closed, not still on
    // its former peer.
    Close();
    uint32_t address = 0;
    // The address rule is applied to the resolved number, so a name that leads to a refused
    // address is refused as well.
    if (port == 0 || !ResolveIpv4(host == "localhost" ? "127.0.0.1" : host, address) || !NetAddressAllowed(address))
        return -1;
    int s = NewSocket();
    if (s < 0)
        return -1;
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(port);
    at.sin_addr.s_addr = htonl(address);
    if (connect(s, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0) {
        ::close(s);
        return -1;
    }
    peer = Ipv4Text(address);
    // Cleared before fd is published: a thread that finds the new descriptor must not see the mark
    // the last Close left.
    shut = false;
    fd = s;
    return 1;
}

bool StreamSocket::Listen(const std::string& bindAddress, uint16_t port, int backlog)
{
    Close();
    in_addr a{};
    if (inet_pton(AF_INET, bindAddress.c_str(), &a) != 1)
        return false;
    int s = NewSocket();
    if (s < 0)
        return false;
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(port);
    at.sin_addr = a;
    if (bind(s, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0 || listen(s, backlog) != 0) {
        ::close(s);
        return false;
    }
    shut = false;
    fd = s;
    return true;
}

uint16_t StreamSocket::LocalPort() const
{
    sockaddr_in at{};
    socklen_t len = sizeof at;
    if (fd.load() < 0 || getsockname(fd.load(), reinterpret_cast<sockaddr*>(&at), &len) != 0)
        return 0;
    return ntohs(at.sin_port);
}

std::string StreamSocket::LocalAddress() const
{
    sockaddr_in at{};
    socklen_t len = sizeof at;
    if (fd.load() < 0 || getsockname(fd.load(), reinterpret_cast<sockaddr*>(&at), &len) != 0)
        return {};
    return Ipv4Text(ntohl(at.sin_addr.s_addr));
}

std::unique_ptr<StreamSocket> StreamSocket::Accept()
{
    Call call(*this);
    while (!shut.load()) {
        int s = fd.load();
        if (s < 0)
            return nullptr;
        sockaddr_in from{};
        socklen_t len = sizeof from;
        int c = accept4(s, reinterpret_cast<sockaddr*>(&from), &len, SOCK_CLOEXEC);
        if (c < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return nullptr;
        }
        // A connection can arrive just as another thread shuts the socket down; it is closed here
        // instead of being handed to a caller that is stopping.
        if (shut.load()) {
            ::close(c);
            return nullptr;
        }
        uint32_t address = ntohl(from.sin_addr.s_addr);
        if (!NetAddressAllowed(address)) {
            ::close(c);
            continue;
        }
        int on = 1;
        setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        auto accepted = std::make_unique<StreamSocket>();
        accepted->fd = c;
        accepted->peer = Ipv4Text(address);
        return accepted;
    }
    return nullptr;
}

void StreamSocket::SetReceiveTimeout(uint32_t ms)
{
    timeval tv{};
    tv.tv_sec = ms / 1000;
    // The rest below a second, in microseconds: 1500 ms becomes 1 s and 500000 us.
    tv.tv_usec = static_cast<suseconds_t>((ms % 1000) * 1000);
    if (fd.load() >= 0)
        setsockopt(fd.load(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
}

int StreamSocket::ReadByte(uint8_t& byte)
{
    Call call(*this);
    int s = fd.load();
    if (s < 0)
        return -2;
    for (;;) {
        ssize_t n = recv(s, &byte, 1, 0);
        if (n == 1)
            return 1;
        if (n == 0)
            return 0;
        // A signal alone restarts the read. A receive timeout comes with another errno and so ends
        // as -1, like a failure.
        if (errno != EINTR || shut.load())
            return -1;
    }
}

int StreamSocket::Read(uint8_t* buffer, int count)
{
    Call call(*this);
    int s = fd.load();
    int got = 0;
    while (s >= 0 && got < count) {
        ssize_t n = recv(s, buffer + got, static_cast<size_t>(count - got), 0);
        if (n > 0) {
            got += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR && !shut.load())
            continue;
        break;  // the peer closed, or a failure
    }
    return got;
}

int StreamSocket::Write(const uint8_t* buffer, int count)
{
    Call call(*this);
    int s = fd.load();
    int sent = 0;
    while (s >= 0 && sent < count) {
        // No SIGPIPE for a peer that went away: the short count says it.
        ssize_t n = send(s, buffer + sent, static_cast<size_t>(count - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR && !shut.load())
            continue;
        break;
    }
    return sent;
}

void StreamSocket::Shutdown()
{
    shut = true;
    int s = fd.load();
    if (s >= 0)
        shutdown(s, SHUT_RDWR);
}

int StreamSocket::Close()
{
    // The exchange lets one caller at most take the descriptor; a second Close finds -1 and
    // returns at once. The shutdown below must come before the wait, since a blocked recv or
    // accept would otherwise keep the count up.
    int s = fd.exchange(-1);
    if (s < 0)
        return -1;
    shut = true;
    shutdown(s, SHUT_RDWR);
    // A call still in the socket would use a descriptor the system may hand out again.
    while (inFlight.load() > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return ::close(s) == 0 ? 0 : -1;
}

}  // namespace plat
