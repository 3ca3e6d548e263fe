// qvheadless: runs the game's start-up and game frames without a window and prints a summary.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "country/CountryTags.h"
#include "engine/headless/HeadlessRun.h"
#include "frontend/UserConfig.h"

namespace {
int Usage()
{
    std::fprintf(stderr,
                 "usage: qvheadless [--data DIR] [--scenario PATH] [--days N] [--save NAME] [--seed N]\n"
                 "                  [--host PORT | --join ADDRESS:PORT] [--country TAG] [--players N] [--timeout S]\n"
                 "  PATH and NAME are game paths under DIR (default: data), e.g. scenarios\\sample.eug\n"
                 "  --monthly 1 also saves NAME-YYYY-MM as each month ends, on every machine at the same point\n"
                 "  --host PORT hosts a network game (PORT 0: any free port, printed), --join joins one;\n"
                 "  TAG is the country this player leads; the host starts once N players (default 2) chose;\n"
                 "  every wait of a network game ends after S seconds (default 30)\n"
                 "  --spy DAY:TYPE:ACTOR:TARGET[:MISSION[:EXTRA]] sends an espionage request (450..463) on that\n"
                 "  game day, from this machine; may be repeated\n"
                 "  --diplo DAY:ORDER:ACTOR:TARGET gives a diplomatic order by the command builders on that\n"
                 "  game day (trade, accepttrade, pact, acceptpact, war, invite); may be repeated\n"
                 "  --tagchange DAY:FROM:TO the host sends a change of the TAG FROM to TO on that day\n"
                 "  --option BYTE=VALUE a word of the player's settings block once the game has started; may be repeated\n"
                 "  --datedevent NUMBER:TAG:DAY the host schedules scripted event NUMBER of TAG for that day\n");
    return 2;
}

bool ParsePort(const char* text, uint16_t& port)
{
    char* end = nullptr;
    unsigned long p = std::strtoul(text, &end, 10);
    if (!end || end == text || *end || p > 65535)
        return false;
    port = static_cast<uint16_t>(p);
    return true;
}
// DAY:TYPE:ACTOR:TARGET[:MISSION[:EXTRA]]
bool ParseSpyRequest(const char* text, HeadlessOptions::SpyRequest& r)
{
    std::string fields[6];
    int n = 0;
    for (const char* p = text; *p && n < 6; ++p) {
        if (*p == ':')
            ++n;
        else
            fields[n] += *p;
    }
    if (n < 3 || fields[2].empty() || fields[3].empty())
        return false;
    char* end = nullptr;
    const long day = std::strtol(fields[0].c_str(), &end, 10);
    const long type = std::strtol(fields[1].c_str(), nullptr, 10);
    if (day < 0 || type < 450 || type > 463)
        return false;
    r.day = int32_t(day);
    r.type = uint16_t(type);
    r.actor = fields[2];
    r.target = fields[3];
    r.mission = uint8_t(std::strtoul(fields[4].c_str(), nullptr, 10));
    r.extra = uint32_t(std::strtoul(fields[5].c_str(), nullptr, 10));
    return true;
}
// DAY:ORDER:ACTOR:TARGET
bool ParseDiplomaticOrder(const char* text, HeadlessOptions::DiplomaticOrder& d)
{
    std::string fields[4];
    int n = 0;
    for (const char* p = text; *p && n < 4; ++p) {
        if (*p == ':')
            ++n;
        else
            fields[n] += *p;
    }
    if (n != 3 || fields[1].empty() || fields[2].empty() || fields[3].empty())
        return false;
    const long day = std::strtol(fields[0].c_str(), nullptr, 10);
    if (day < 0)
        return false;
    d.day = int32_t(day);
    d.order = fields[1];
    d.actor = fields[2];
    d.target = fields[3];
    return true;
}
// Tag change: three fields split at colons, the first and the last may be numbers.
bool SplitThree(const char* text, std::string (&fields)[3])
{
    int n = 0;
    for (const char* p = text; *p; ++p) {
        if (*p == ':') {
            if (++n > 2)
                return false;
        } else {
            fields[n] += *p;
        }
    }
    return n == 2 && !fields[0].empty() && !fields[1].empty() && !fields[2].empty();
}
}  // namespace

int main(int argc, char** argv)
{
    HeadlessOptions options;
    std::string dataDir = "data";
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (i + 1 >= argc)
            return Usage();
        const char* v = argv[++i];
        if (!std::strcmp(a, "--data"))
            dataDir = v;
        else if (!std::strcmp(a, "--scenario"))
            options.scenario = v;
        else if (!std::strcmp(a, "--days"))
            options.days = std::atoi(v);
        else if (!std::strcmp(a, "--save"))
            options.saveName = v;
        else if (!std::strcmp(a, "--monthly"))
            options.monthlySaves = std::atoi(v) != 0;
        else if (!std::strcmp(a, "--seed"))
            options.seed = static_cast<uint32_t>(std::strtoul(v, nullptr, 10));
        else if (!std::strcmp(a, "--host") && ParsePort(v, options.net.port))
            options.net.role = HeadlessNetRole::Host;
        else if (!std::strcmp(a, "--join")) {
            options.net.role = HeadlessNetRole::Join;
            options.net.address = v;
        } else if (!std::strcmp(a, "--country"))
            options.net.countryTag = v;
        else if (!std::strcmp(a, "--players"))
            options.net.players = std::atoi(v);
        else if (!std::strcmp(a, "--spy")) {
            HeadlessOptions::SpyRequest r;
            if (!ParseSpyRequest(v, r))
                return Usage();
            options.spyRequests.push_back(r);
        } else if (!std::strcmp(a, "--diplo")) {
            HeadlessOptions::DiplomaticOrder d;
            if (!ParseDiplomaticOrder(v, d))
                return Usage();
            options.diplomaticOrders.push_back(d);
        } else if (!std::strcmp(a, "--tagchange")) {
            std::string f[3];
            if (!SplitThree(v, f))
                return Usage();
            options.tagChanges.push_back({std::atoi(f[0].c_str()), f[1], f[2]});
        } else if (!std::strcmp(a, "--datedevent")) {
            std::string f[3];
            if (!SplitThree(v, f))
                return Usage();
            options.datedEvents.push_back({uint32_t(std::strtoul(f[0].c_str(), nullptr, 10)), f[1], std::atoi(f[2].c_str())});
        } else if (!std::strcmp(a, "--option")) {
            // BYTE=VALUE: a word of the settings block, e.g. 954=1 for the automatic budget
            char* end = nullptr;
            const long offset = std::strtol(v, &end, 10);
            if (!end || *end != '=' || offset < 0 || offset + 4 > kUserConfigSize)
                return Usage();
            options.settingWords.emplace_back(int32_t(offset), int32_t(std::strtol(end + 1, nullptr, 10)));
        } else if (!std::strcmp(a, "--timeout"))
            options.net.timeoutMs = static_cast<uint32_t>(std::strtoul(v, nullptr, 10)) * 1000u;
        else
            return Usage();
    }
    if (options.days < 0)
        return Usage();
    if (options.net.role != HeadlessNetRole::None &&
        (options.net.countryTag.empty() || options.net.players < 1 || options.net.players > 32 ||
         options.net.timeoutMs == 0))
        return Usage();
    // Progress lines of a network game, at once: the test that runs two machines reads the port.
    options.net.log = [](const std::string& line) {
        std::printf("net: %s\n", line.c_str());
        std::fflush(stdout);
    };
    std::error_code ec;
    std::filesystem::current_path(dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "qvheadless: cannot enter %s\n", dataDir.c_str());
        return 1;
    }
    const HeadlessSummary s = RunHeadless(options);
    if (!s.started) {
        if (!s.netError.empty())
            std::fprintf(stderr, "qvheadless: network game: %s\n", s.netError.c_str());
        else
            std::fprintf(stderr, "qvheadless: the scenario %s %s\n", options.scenario.c_str(), s.startError.c_str());
        return 1;
    }
    std::printf("date reached: %d-%02d-%02d %02d:00 (from %d-%02d-%02d)\n", s.dateReached.year,
                s.dateReached.month + 1, s.dateReached.day + 1, s.dateReached.hour, s.startDate.year,
                s.startDate.month + 1, s.startDate.day + 1);
    std::printf("countries: %d\nprovinces owned: %d\nevents routed: %llu\nframes: %llu\n", s.countries,
                s.provinces, static_cast<unsigned long long>(s.eventsRouted),
                static_cast<unsigned long long>(s.frames));
    if (!options.datedEvents.empty())
        std::printf("scripted events taken: %u (last %u for %s)\n", s.scriptedTaken, s.lastScriptedEvent,
                    s.lastScriptedCountry ? GetCountryTag(s.lastScriptedCountry) : "none");
    if (!options.saveName.empty())
        std::printf("saved: %s\n", s.saved ? options.saveName.c_str() : "(failed)");
    std::printf("wall time: %.3f s\n", s.wallSeconds);
    if (!s.netError.empty()) {
        std::fprintf(stderr, "qvheadless: network game: %s\n", s.netError.c_str());
        return 1;
    }
    if (!options.saveName.empty() && !s.saved) {
        std::fprintf(stderr, "qvheadless: saving %s failed; see savedebug.txt\n", options.saveName.c_str());
        return 1;
    }
    return 0;
}
