// qvlobby: the game's own lobby service, a name server and one channel server per channel.
// Prints the name server's address once it listens and runs until stopped (or its time is up).
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "net/lobby/LobbyFraming.h"
#include "net/lobby/LobbyService.h"

namespace {
// The signal handler writes only this flag, because almost nothing else may be done portably
// inside a handler. The wait loop in main reads it, and volatile makes each pass read it afresh.
volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) { stopRequested = 1; }

void Usage()
{
    std::fprintf(stderr,
                 "usage: qvlobby [--bind ADDRESS] [--port N] [--game ID] [--channel NAME]... [--max-games N]\n"
                 "               [--max-users N] [--seconds N] [--no-identity] [--close-after N]\n"
                 "               [--channel-status N]\n"
                 "  --port 0 (the default) takes a free port; the address is printed as\n"
                 "  \"qvlobby: name server at ADDRESS:PORT\". Channels default to \"Lobby\".\n");
}

// Accepts text only if the whole of it is one decimal number within both limits. "12x" fails
// because parsing stops at the x, and "" fails on its first character. The parsed value is stored
// even on failure, so use it only after a true result.
bool Number(const char* text, long long low, long long high, long long& value)
{
    char* end = nullptr;
    // strtoll reports overflow through errno but does not clear it on success, so an old error
    // would otherwise reject a good number.
    errno = 0;
    value = std::strtoll(text, &end, 10);
    return text[0] && end && !*end && errno == 0 && value >= low && value <= high;
}
}  // namespace

int main(int argc, char** argv)
{
    lobby::LobbyServiceOptions options;
    // Emptied so that --channel names stand alone instead of being added to preset ones; the
    // fallback name is put back after parsing if none was given.
    options.channels.clear();
    long long seconds = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        long long n = 0;
        // Fetches the current option's value and steps i past it, so the loop does not read the
        // value as an option. A missing or bad value ends the program with status 2, before the
        // service is built.
        auto number = [&](long long low, long long high) {
            if (!v || !Number(v, low, high, n)) {
                std::fprintf(stderr, "qvlobby: %s needs a number from %lld to %lld\n", a.c_str(), low, high);
                std::exit(2);
            }
            ++i;
            return n;
        };
        auto text = [&] {
            // The length counts bytes, and a text as long as the limit itself is refused.
            if (!v || !*v || std::strlen(v) >= size_t(lobby::kNameServerMaxString)) {
                std::fprintf(stderr, "qvlobby: %s needs a text of 1 to 99 characters\n", a.c_str());
                std::exit(2);
            }
            ++i;
            return std::string(v);
        };
        if (a == "--bind")
            options.bindAddress = text();
        else if (a == "--port")
            options.nameServerPort = uint16_t(number(0, 65535));
        else if (a == "--game")
            options.game = text();
        else if (a == "--channel")
            options.channels.push_back(text());
        else if (a == "--max-games")
            options.maxGames = uint32_t(number(0, 100000));
        else if (a == "--max-users")
            options.maxConnections = uint32_t(number(1, 10000));
        else if (a == "--seconds")
            seconds = number(0, 1000000);
        else if (a == "--no-identity")
            options.sendIdentity = false;
        else if (a == "--close-after")
            options.closeAfterMessages = uint32_t(number(0, 1000000));
        else if (a == "--channel-status")
            options.channelServerStatus = number(0, 0xffffffffLL);
        else {
            Usage();
            return a == "--help" ? 0 : 2;
        }
    }
    if (options.channels.empty())
        options.channels.push_back("Lobby");
    if (options.channels.size() > lobby::kMaxChannels) {
        std::fprintf(stderr, "qvlobby: at most %u channels\n", lobby::kMaxChannels);
        return 2;
    }
    // Installed before Start, so a stop request during startup is remembered and ends the wait
    // loop at its first test. With SIGPIPE ignored, writing to a connection the peer has closed
    // gives an error instead of killing the process.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGPIPE, SIG_IGN);
    lobby::LobbyService service(options);
    std::string error;
    if (!service.Start(error)) {
        std::fprintf(stderr, "qvlobby: %s\n", error.c_str());
        return 1;
    }
    std::printf("qvlobby: name server at %s:%u\n", options.bindAddress.c_str(), unsigned(service.NameServerPort()));
    // Output to a pipe is normally buffered; without the flush, a script waiting for the address
    // might see nothing until exit.
    std::fflush(stdout);
    // With seconds at 0 this deadline has already passed, so the loop tests for 0 first. The flag
    // and clock are checked about every 50 ms, which is how late a stop may be noticed.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!stopRequested && (seconds == 0 || std::chrono::steady_clock::now() < until))
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    service.Stop();
    std::printf("qvlobby: stopped\n");
    return 0;
}
