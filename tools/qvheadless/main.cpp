// qvheadless: runs the game's start-up and game frames without a window and prints a summary.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ai/AICountry.h"
#include "ai/fronts/FrontPlan.h"
#include "ai/AIKing.h"
#include "ai/AgentTreeCheck.h"
#include "combat/BattleHistory.h"
#include "combat/Combat.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "engine/GameTimer.h"
#include "app/headless/HeadlessRun.h"
#include "frontend/UserConfig.h"
#include "map/Province.h"
#include "platform/Process.h"
#include "units/Unit.h"
#include "units/UnitList.h"

namespace {
// Returns the exit code 2, so that callers can write "return Usage()". Failures of the run itself
// exit with 1, which lets a script tell the two apart.
int Usage()
{
    std::fprintf(stderr,
                 "usage: qvheadless [--data DIR] [--scenario PATH] [--days N] [--save NAME] [--seed N]\n"
                 "                  [--host PORT | --join ADDRESS:PORT] [--country TAG] [--players N] [--timeout S]\n"
                 "  PATH and NAME are game paths under DIR (default: data), e.g. scenarios\\sample.kvg\n"
                 "  --monthly 1 also saves NAME-YYYY-MM as each month ends, on every machine at the same point\n"
                 "  --host PORT hosts a network game (PORT 0: any free port, printed), --join joins one;\n"
                 "  TAG is the country this player leads (without --host or --join: the local player's, so\n"
                 "  --option and the player's automation act for it); TAG - leads none and watches the computer's\n"
                 "  countries; the host starts once N players (default 2) chose;\n"
                 "  every wait of a network game ends after S seconds (default 30)\n"
                 "  --spy DAY:TYPE:ACTOR:TARGET[:MISSION[:EXTRA]] sends an espionage request (450..463) on that\n"
                 "  game day, from this machine; may be repeated\n"
                 "  --diplo DAY:ORDER:ACTOR:TARGET gives a diplomatic order by the command builders on that\n"
                 "  game day (trade, accepttrade, pact, acceptpact, war, invite, and acceptpeace or declinepeace:\n"
                 "  ACTOR answers the peace offer of TARGET); may be repeated\n"
                 "  --move DAY:UNIT:PROVINCE the player's map order on that day: the unit (its id number or its\n"
                 "  name) goes to the province; may be repeated\n"
                 "  --click DAY:UNIT:PROVINCE the same order given with the mouse on the player's game screen: a left\n"
                 "  click on the unit's figure, a right click on the province; may be repeated\n"
                 "  --peace DAY:ACTOR:TARGET ACTOR offers TARGET peace without terms in their war; may be repeated\n"
                 "  --chat DAY:TEXT writes TEXT to every other player on that game day; may be repeated\n"
                 "  --tagchange DAY:FROM:TO the host sends a change of the TAG FROM to TO on that day\n"
                 "  --option BYTE=VALUE a word of the player's settings block once the game has started; may be repeated\n"
                 "  --datedevent NUMBER:TAG:DAY the host schedules a check of the read scripted event NUMBER for TAG on that day\n"
                 "  --messages MODE every game message type shown so: off, log, box or pause\n"
                 "  --pause DAY the player presses the pause button on that game day (a network game)\n"
                 "  --unpause TICKS while another player's pause holds the game, the player presses the pause\n"
                 "  button TICKS raw ticks into it and again once its first 30 seconds are over\n"
                 "  --silent DAY a client pings the host no more from that game day on\n"
                 "  --lagdialog DAY:ANSWER the host: from that day its waits for its clients count toward their\n"
                 "  lag, and its hand answers the lag dialog with wait, drop or savequit (the last two once\n"
                 "  the drop button may be used)\n"
                 "  --input DAY:FILE from that game day on, the lines of FILE (as QV_HEADLESS_INPUT's, frames counted\n"
                 "  from that day's first frame) reach the player's game screen as a person's mouse and keys; the\n"
                 "  screen draws every frame and each line is logged\n"
                 "  --warlog FILE writes each province whose controller changed and each land battle that ended,\n"
                 "  on its day, with the side that lost it (destroyed or retreated)\n"
                 "  --ledger FILE fills every table page of the player's ledger once the days are over and writes\n"
                 "  their rows to FILE\n"
                 "  --agentcheck 1 walks every King's agent tree at each month end (on the host) and prints each\n"
                 "  unit or province answering to a dead agent and each unit two agents list; the run then fails\n");
    return 2;
}

// Accepts a whole decimal number from 0 to 65535 and leaves port alone otherwise. 0 passes on
// purpose: it asks for any free port.
bool ParsePort(const char* text, uint16_t& port)
{
    char* end = nullptr;
    unsigned long p = std::strtoul(text, &end, 10);
    // end == text means no digits at all, *end means something follows them: "80x" and "" are both
    // refused.
    if (!end || end == text || *end || p > 65535)
        return false;
    port = static_cast<uint16_t>(p);
    return true;
}
// DAY:TYPE:ACTOR:TARGET[:MISSION[:EXTRA]]
bool ParseSpyRequest(const char* text, HeadlessOptions::SpyRequest& r)
{
    // Fields that the text leaves out stay empty and read as 0 further down, which is how MISSION
    // and EXTRA are optional.
    std::string fields[6];
    int n = 0;
    // n counts the colons and is also the index of the field being filled. The loop ends at a
    // sixth colon, before fields[6] could be touched, and the text after it is ignored.
    for (const char* p = text; *p && n < 6; ++p) {
        if (*p == ':')
            ++n;
        else
            fields[n] += *p;
    }
    // Three colons make the four required fields: "3:450:AAA:BBB" ends with n = 3.
    if (n < 3 || fields[2].empty() || fields[3].empty())
        return false;
    char* end = nullptr;
    const long day = std::strtol(fields[0].c_str(), &end, 10);
    const long type = std::strtol(fields[1].c_str(), nullptr, 10);
    // A type that is no number reads as 0 and falls out here with the other values outside
    // 450..463.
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
    // Same splitting as in ParseSpyRequest(), but with an exact count: a fourth colon ends the
    // loop with n = 4, which the test below refuses.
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
    // The order's word is stored as written; nothing here checks it against the list in the usage
    // text.
    d.day = int32_t(day);
    d.order = fields[1];
    d.actor = fields[2];
    d.target = fields[3];
    return true;
}
// DAY:UNIT:PROVINCE; the unit's name may hold colons, so the day and the province are the outer fields.
bool ParseMoveOrder(const char* text, HeadlessOptions::MoveOrder& m)
{
    const std::string all = text;
    const size_t first = all.find(':');
    const size_t last = all.rfind(':');
    // Refuses text with no colon, with a single one, with an empty day or with an empty province.
    // "12:1st: Guards:345" passes, as day 12, unit "1st: Guards" and province 345.
    if (first == std::string::npos || last == first || first == 0 || last + 1 >= all.size())
        return false;
    char* end = nullptr;
    const long day = std::strtol(all.c_str(), &end, 10);
    // The number has to end exactly at the first colon, so "12a:..." is refused and not read as
    // day 12.
    if (end != all.c_str() + first || day < 0)
        return false;
    const std::string province = all.substr(last + 1);
    const unsigned long id = std::strtoul(province.c_str(), &end, 10);
    // substr() left at least one character, so *end == 0 means that all of it was read. Province 0
    // is refused.
    if (*end || id == 0 || id > 65535)
        return false;
    m.day = int32_t(day);
    m.unit = all.substr(first + 1, last - first - 1);
    m.province = uint32_t(id);
    // "12::345" gets this far with an empty unit. The fields of m are filled by then, so a caller
    // must drop m when the result is false.
    return !m.unit.empty();
}
// Tag change: three fields split at colons, the first and the last may be numbers.
bool SplitThree(const char* text, std::string (&fields)[3])
{
    // Stricter than the splitters above: exactly two colons and no empty field. A third colon
    // returns at once, before it could index past fields[2].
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
// Gives "none" for no country, so the result can be printed or copied without a test.
const char* TagOf(const CCountry* c) { return c ? GetCountryTag(c->GetIndex()) : "none"; }

// The war's record for a script: controller changes as they happen, and each land battle as it ends,
// with the side that lost it (the one the battle history does not name the winner): destroyed when
// none of its units is left, else retreated.
struct WarLog {
    // What is kept of a running battle. It has to be enough to name the loser after the Combat
    // object is gone, so it holds ids and no pointers.
    struct Battle {
        uint32_t province = 0;
        CObjectId id;
        // The ids only grow while the battle runs: a unit that is destroyed or leaves stays
        // listed, and Alive() later tells which of them still exist.
        std::vector<CObjectId> sides[2];  // attackers, defenders
        bool seen = false;
    };
    FILE* file = nullptr;
    // Each province's controller by its index and its tag when last seen: an annexed country is
    // deleted, so no pointer to it may be read later.
    struct Controller {
        int64_t index = -1;
        std::string tag = "none";
    };
    // Indexed by province and sized by Start(). AfterFrame() compares each province with its entry
    // and replaces the entry after a change.
    std::vector<Controller> controllers;
    std::map<uint32_t, Battle> battles;  // by the battle's id number
    // Hours at the start of the run; the days in the log count from here.
    int32_t startHours = 0;

    // Adds the side's present units that are not yet listed. Called on each frame for each land
    // battle, so it also catches units that join later; a missing side or list adds nothing.
    static void Note(std::vector<CObjectId>& ids, CCombatSide* side)
    {
        CUnitList* units = side ? side->GetUnits() : nullptr;
        for (auto* n = units ? units->head : nullptr; n; n = n->next)
            if (n->value && std::find(ids.begin(), ids.end(), n->value->GetId()) == ids.end())
                ids.push_back(n->value->GetId());
    }
    // Looks each id up afresh, since a unit may have been deleted after it was noted. An id that
    // no longer leads to a CUnit counts as dead.
    static int32_t Alive(const std::vector<CObjectId>& ids)
    {
        int32_t alive = 0;
        for (const CObjectId& id : ids)
            if (dynamic_cast<CUnit*>(FindDynamicObject(id)))
                ++alive;
        return alive;
    }
    // The last ended record of the battle in the game's history.
    static const CBattleRecord* EndedRecord(const CObjectId& battleId)
    {
        // Goes through the whole list without stopping at the first match, so that of several
        // ended records the last one stands.
        const CBattleRecord* found = nullptr;
        for (auto* n = BattleHistoryList ? BattleHistoryList->entries.head : nullptr; n; n = n->next)
            if (const CBattleRecord* r = n->value ? n->value->battle : nullptr;
                r && r->battleId == battleId && !r->stillActive)
                found = r;
        return found;
    }
    // Copies index and tag out of the country. A province without a controller gets the defaults,
    // -1 and "none".
    static Controller ControllerOf(const CProvince& p)
    {
        return p.controller ? Controller{int64_t(p.controller->GetIndex()), TagOf(p.controller)} : Controller();
    }
    // Takes the state that later changes are measured against; main() hooks it in before the days
    // run. Without it the first frame would report the starting controllers as changes.
    void Start()
    {
        controllers.assign(size_t(ProvinceCount > 0 ? ProvinceCount : 0), Controller());
        for (int32_t i = 0; i < ProvinceCount; ++i)
            controllers[size_t(i)] = ControllerOf(ProvinceArray[i]);
        startHours = GameTimer ? GameTimer->date.TotalHours() : 0;
    }
    // Compares the map with the stored controllers, marks the battles still found in a province,
    // then reports and forgets those not found. Each change is written with the day of the frame
    // that noticed it.
    void AfterFrame()
    {
        // Frames that come before Start() find no matching table and are skipped.
        if (controllers.size() != size_t(ProvinceCount > 0 ? ProvinceCount : 0))
            return;
        // Whole days only: 50 hours after the start is day 2.
        const int32_t day = GameTimer ? (GameTimer->date.TotalHours() - startHours) / 24 : 0;
        // Each mark is cleared first and set again by the walk over the provinces. A battle still
        // unmarked after that walk has ended.
        for (auto& [id, b] : battles)
            b.seen = false;
        for (int32_t i = 0; i < ProvinceCount; ++i) {
            Controller now = ControllerOf(ProvinceArray[i]);
            // The index decides, not the tag: a new tag under the same index writes no line.
            if (now.index != controllers[size_t(i)].index) {
                std::fprintf(file, "day %d: province %d controller %s -> %s\n", day, i,
                             controllers[size_t(i)].tag.c_str(), now.tag.c_str());
                controllers[size_t(i)] = std::move(now);
            }
            for (auto* n = ProvinceArray[i].combats ? ProvinceArray[i].combats->head : nullptr; n; n = n->next) {
                Combat* c = n->value;
                if (!c || c->kind != kCombatLand)
                    continue;
                const uint32_t battleId = c->CDynamicReceiver::GetId().id;  // a packed field: copied
                // Creates the entry when the battle is first met and finds the same one on later
                // frames.
                Battle& b = battles[battleId];
                b.province = uint32_t(i);
                b.id = c->CDynamicReceiver::GetId();
                b.seen = true;
                // Noted on every frame, because once the battle is gone its sides can no longer be
                // asked for their units.
                Note(b.sides[0], c->attacker);
                Note(b.sides[1], c->defender);
            }
        }
        // erase() returns the next entry, so the iterator moves by hand in both branches and not
        // in the loop head.
        for (auto it = battles.begin(); it != battles.end();) {
            if (it->second.seen) {
                ++it;
                continue;
            }
            const Battle& b = it->second;
            // Counted now and not during the battle, so units that died in its last round are
            // already missing.
            const int32_t alive[2] = {Alive(b.sides[0]), Alive(b.sides[1])};
            const char* names[2] = {"attackers", "defenders"};
            // The loser: the side with nothing left, else the one the history's record names the loser,
            // else the side none of whose units stands in the province. A retreat marches off over
            // hours and an attack from next door never stood in the province, so where the units
            // are is the last word only.
            int32_t loser = alive[0] == 0 ? 0 : alive[1] == 0 ? 1 : -1;
            // The history is asked only when both sides have units left. When just the defenders
            // are marked as winner the loser is 0, the attackers; a record that marks both sides
            // or neither decides nothing.
            if (const CBattleRecord* record = loser < 0 ? EndedRecord(b.id) : nullptr)
                loser = record->defenders.winner && !record->attackers.winner   ? 0
                        : record->attackers.winner && !record->defenders.winner ? 1
                                                                                : -1;
            // The attackers are looked at first, so if neither side has a unit in the province,
            // they count as the losers.
            if (loser < 0)
                for (int32_t side = 0; side < 2 && loser < 0; ++side) {
                    bool stays = false;
                    for (const CObjectId& id : b.sides[side])
                        if (CUnit* u = dynamic_cast<CUnit*>(FindDynamicObject(id)); u && u->province == b.province)
                            stays = true;
                    if (!stays)
                        loser = side;
                }
            // Still -1 when each side has a unit standing in the province.
            if (loser < 0)
                std::fprintf(file, "day %d: battle in province %u ended undecided\n", day, b.province);
            else
                std::fprintf(file, "day %d: battle in province %u won by the %s: the %s %s\n", day, b.province,
                             names[1 - loser], names[loser], alive[loser] == 0 ? "were destroyed" : "retreated");
            it = battles.erase(it);
        }
    }
};

}  // namespace

int main(int argc, char** argv)
{
    plat::RestartWithLargePages(argv);
    HeadlessOptions options;
    std::string dataDir = "data";
    std::string warLogPath;
    std::string ledgerPath;
    bool agentCheck = false;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        // Every option takes one value, and the loop eats arguments in pairs. An option at the end
        // without its value is refused here, so argv[++i] stays inside the array.
        if (i + 1 >= argc)
            return Usage();
        const char* v = argv[++i];
        // A repeated plain option overwrites the earlier value, while those that may be repeated
        // append to a list. --host tests its port within the condition: a bad port matches no
        // later branch and ends at the Usage() of the last else.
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
            // The address is passed on unparsed, port included.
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
        } else if (!std::strcmp(a, "--move") || !std::strcmp(a, "--click")) {
            HeadlessOptions::MoveOrder m;
            if (!ParseMoveOrder(v, m))
                return Usage();
            // The two options share this branch and differ in their third character: 'm' for
            // --move, 'c' for --click.
            m.byMouse = a[2] == 'c';
            options.moveOrders.push_back(m);
        } else if (!std::strcmp(a, "--peace")) {
            std::string f[3];
            char* end = nullptr;
            // SplitThree() has to come first: it fills f[0], and the || stops before strtol() if
            // it fails. *end then refuses a day with anything behind its digits.
            if (!SplitThree(v, f) || std::strtol(f[0].c_str(), &end, 10) < 0 || *end)
                return Usage();
            options.peaceOrders.push_back({std::atoi(f[0].c_str()), f[1], f[2]});
        } else if (!std::strcmp(a, "--chat")) {
            const char* colon = std::strchr(v, ':');
            char* end = nullptr;
            // The day ends at the first colon and the rest is the text, colons included: "5:meet
            // at 10:30" is day 5 and "meet at 10:30".
            if (!colon || std::strtol(v, &end, 10) < 0 || end != colon || !colon[1])
                return Usage();
            options.chatLines.push_back({std::atoi(v), colon + 1});
        } else if (!std::strcmp(a, "--tagchange")) {
            std::string f[3];
            if (!SplitThree(v, f))
                return Usage();
            options.tagChanges.push_back({std::atoi(f[0].c_str()), f[1], f[2]});
        } else if (!std::strcmp(a, "--datedevent")) {
            std::string f[3];
            if (!SplitThree(v, f))
                return Usage();
            // Here the day is the last field, unlike in the other dated options.
            options.datedEvents.push_back({uint32_t(std::strtoul(f[0].c_str(), nullptr, 10)), f[1], std::atoi(f[2].c_str())});
        } else if (!std::strcmp(a, "--option")) {
            // BYTE=VALUE: a word of the settings block, e.g. 954=1 for the automatic budget
            char* end = nullptr;
            const long offset = std::strtol(v, &end, 10);
            // The word takes four bytes, so offset + 4 may reach the end of the settings block but
            // not pass it.
            if (!end || *end != '=' || offset < 0 || offset + 4 > kUserConfigSize)
                return Usage();
            options.settingWords.emplace_back(int32_t(offset), int32_t(std::strtol(end + 1, nullptr, 10)));
        } else if (!std::strcmp(a, "--messages")) {
            const char* const modes[] = {"off", "log", "box", "pause"};
            // 0 marks an unknown word; the modes are stored from 1, so "log" becomes 2.
            options.messageMode = 0;
            for (int32_t m = 0; m < 4; ++m)
                if (!std::strcmp(v, modes[m]))
                    options.messageMode = m + 1;
            if (options.messageMode == 0)
                return Usage();
        } else if (!std::strcmp(a, "--pause") || !std::strcmp(a, "--unpause") || !std::strcmp(a, "--silent")) {
            char* end = nullptr;
            const long n = std::strtol(v, &end, 10);
            if (!end || *end || n < 0 || n > 1000000)
                return Usage();
            // The third character tells the three options apart: 'p' for --pause, 'u' for
            // --unpause, and --silent is what remains.
            if (a[2] == 'p')
                options.pauseDay = int32_t(n);
            else if (a[2] == 'u')
                options.unpauseTicks = int32_t(n);
            else
                options.net.silentFromDay = int32_t(n);
        } else if (!std::strcmp(a, "--lagdialog")) {
            const char* colon = std::strchr(v, ':');
            char* end = nullptr;
            const long day = std::strtol(v, &end, 10);
            // strcmp() gives nonzero for a difference, so the inner test holds only when the
            // answer is none of the three words.
            if (!colon || end != colon || day < 0 ||
                (std::strcmp(colon + 1, "wait") && std::strcmp(colon + 1, "drop") && std::strcmp(colon + 1, "savequit")))
                return Usage();
            options.lagFromDay = int32_t(day);
            options.lagAnswer = colon + 1;
        } else if (!std::strcmp(a, "--input")) {
            const char* colon = std::strchr(v, ':');
            char* end = nullptr;
            const long day = std::strtol(v, &end, 10);
            if (!colon || end != colon || day < 0 || day > 1000000 || !colon[1])
                return Usage();
            // Read while the options are parsed, so a relative path counts from the folder the
            // tool was started in, not from the data folder entered later.
            std::ifstream in(colon + 1, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            std::string error;
            // An unopened file is caught before the parser runs; the message then says so instead
            // of showing an empty parser error.
            if (!in.is_open() || !plat::ParseInputScript(text.str(), &options.input, &error)) {
                std::fprintf(stderr, "--input %s: %s\n", colon + 1, in.is_open() ? error.c_str() : "cannot be read");
                return 2;
            }
            options.inputDay = int32_t(day);
        } else if (!std::strcmp(a, "--warlog")) {
            warLogPath = v;
        } else if (!std::strcmp(a, "--ledger")) {
            ledgerPath = v;
        } else if (!std::strcmp(a, "--agentcheck")) {
            agentCheck = std::atoi(v) != 0;
        } else if (!std::strcmp(a, "--timeout"))
            options.net.timeoutMs = static_cast<uint32_t>(std::strtoul(v, nullptr, 10)) * 1000u;
        else
            return Usage();
    }
    // Checks that need more than one option wait until the loop is over, since options may come in
    // any order.
    if (options.days < 0)
        return Usage();
    // A network game needs a country, 1 to 32 players and a nonzero timeout; the "-" of a watcher
    // counts as a country given. A --timeout that is no number has become 0 and is refused here.
    if (options.net.role != HeadlessNetRole::None &&
        (options.net.countryTag.empty() || options.net.players < 1 || options.net.players > 32 ||
         options.net.timeoutMs == 0))
        return Usage();
    // Progress lines of a network game, at once: the test that runs two machines reads the port.
    options.net.log = [](const std::string& line) {
        std::printf("net: %s\n", line.c_str());
        std::fflush(stdout);
    };
    // Declared in main() because the hooks below hold references to it; it has to outlive
    // RunHeadless().
    WarLog war;
    if (!warLogPath.empty()) {
        war.file = std::fopen(warLogPath.c_str(), "w");
        if (!war.file) {
            std::fprintf(stderr, "qvheadless: cannot write %s\n", warLogPath.c_str());
            return 1;
        }
        // Set only when a log is wanted; otherwise war.file stays null and the frame hook passes
        // the log by.
        options.beforeDays = [&war](const HeadlessSummary&) { war.Start(); };
    }
    // The pages as the player would see them on the last day, before the save; the file is opened
    // before the game folder becomes the current one.
    std::FILE* ledgerFile = nullptr;
    if (!ledgerPath.empty()) {
        ledgerFile = std::fopen(ledgerPath.c_str(), "w");
        if (!ledgerFile) {
            std::fprintf(stderr, "qvheadless: cannot write %s\n", ledgerPath.c_str());
            return 1;
        }
        options.afterDays = [ledgerFile](const HeadlessSummary&) {
            if (!WriteLedgerPages(ledgerFile))
                std::fprintf(stderr, "qvheadless: no ledger to write\n");
        };
    }
    // The computer's fronts at each month end, as the last frame of the month leaves them.
    int32_t frontsMonth = -1;
    // A client's Kings hold nothing: the check runs where the computer opponent runs.
    const bool checkTrees = agentCheck && options.net.role != HeadlessNetRole::Join;
    // Added up over all month ends, so a fault that lasts three months counts three times.
    int32_t treeFaults = 0;
    // Runs after each frame. It holds references to locals of main(), which is sound because
    // RunHeadless() returns before they go.
    options.afterFrame = [&war, &frontsMonth, checkTrees, &treeFaults] {
        if (war.file)
            war.AfterFrame();
        if (!GameTimer)
            return;
        // One running number for year and month, so that the new year counts as a change too: with
        // months from 0, December 1900 is 22811 and January 1901 is 22812.
        const int32_t month = GameTimer->date.year * 12 + GameTimer->date.month;
        // -1 means that no month has been seen yet. The first frame only stores its month, as no
        // month has ended by then.
        if (frontsMonth >= 0 && month != frontsMonth) {
            std::printf("ai: fronts %d", CountComputerFronts());
            // And each King's own, so that a script can follow one country's fronts.
            for (CCountry* c : CountryTable)
                if (auto* ai = dynamic_cast<CAICountry*>(c); ai && ai->GetKing() && ai->GetKing()->fronts.GetCount() > 0)
                    std::printf(" %s %d", c->tag, ai->GetKing()->fronts.GetCount());
            std::printf("\n");
            if (checkTrees) {
                const std::vector<CAgentTreeFault> faults = CheckAgentTrees();
                for (const CAgentTreeFault& f : faults)
                    std::printf("ai: agent tree fault %d-%02d-%02d: %s\n", GameTimer->date.year,
                                GameTimer->date.month + 1, GameTimer->date.day + 1, f.text.c_str());
                // Printed with 0 faults as well, which shows a script that the check did run.
                std::printf("ai: agent trees checked, %zu faults\n", faults.size());
                treeFaults += int32_t(faults.size());
            }
            std::fflush(stdout);
        }
        frontsMonth = month;
    };
    std::error_code ec;
    // Comes after the log and ledger files are opened and before the game starts: their paths
    // count from the starting folder, the game's own from the data folder. With ec a missing
    // folder gives an error code and no exception.
    std::filesystem::current_path(dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "qvheadless: cannot enter %s\n", dataDir.c_str());
        return 1;
    }
    const HeadlessSummary s = RunHeadless(options);
    // The hooks write to both files during RunHeadless(), so they are closed only once it has
    // returned.
    if (war.file)
        std::fclose(war.file);
    if (ledgerFile)
        std::fclose(ledgerFile);
    // A game that did not start has no summary to print. A network error takes precedence over the
    // scenario's own start error.
    if (!s.started) {
        if (!s.netError.empty())
            std::fprintf(stderr, "qvheadless: network game: %s\n", s.netError.c_str());
        else
            std::fprintf(stderr, "qvheadless: the scenario %s %s\n", options.scenario.c_str(), s.startError.c_str());
        return 1;
    }
    // Month and day count from 0 in the game's dates, hence the + 1; the hour is printed as it is.
    std::printf("date reached: %d-%02d-%02d %02d:00 (from %d-%02d-%02d)\n", s.dateReached.year,
                s.dateReached.month + 1, s.dateReached.day + 1, s.dateReached.hour, s.startDate.year,
                s.startDate.month + 1, s.startDate.day + 1);
    if (s.gameEnded)
        std::printf("game end: kind %u, winner %s; %s %s\n", s.endKind,
                    s.winnerCountry ? GetCountryTag(s.winnerCountry) : "none",
                    s.playerCountry ? GetCountryTag(s.playerCountry) : "nobody",
                    s.playerWon ? "sees the victory page" : "sees the defeat page");
    if (s.endedBySession)
        std::printf("game over: the game session ended the game\n");
    std::printf("countries: %d\nprovinces owned: %d\nevents routed: %llu\nframes: %llu\n", s.countries,
                s.provinces, static_cast<unsigned long long>(s.eventsRouted),
                static_cast<unsigned long long>(s.frames));
    if (!options.datedEvents.empty())
        std::printf("scripted events taken: %u (last %u for %s)\n", s.scriptedTaken, s.lastScriptedEvent,
                    s.lastScriptedCountry ? GetCountryTag(s.lastScriptedCountry) : "none");
    if (!options.saveName.empty())
        std::printf("saved: %s\n", s.saved ? options.saveName.c_str() : "(failed)");
    std::printf("wall time: %.3f s\n", s.wallSeconds);
    // Tested after the summary is printed: a network game that broke off midway still shows how
    // far it came, then exits with 1.
    if (!s.netError.empty()) {
        std::fprintf(stderr, "qvheadless: network game: %s\n", s.netError.c_str());
        return 1;
    }
    // The run was completed and perhaps saved; the faults still turn the exit code into 1, so a
    // script need not search the output.
    if (treeFaults > 0) {
        std::fprintf(stderr, "qvheadless: %d agent tree faults at the month ends\n", treeFaults);
        return 1;
    }
    // The summary has already shown "(failed)" on stdout; this adds the message on stderr and the
    // exit code.
    if (!options.saveName.empty() && !s.saved) {
        std::fprintf(stderr, "qvheadless: saving %s failed; see savedebug.txt\n", options.saveName.c_str());
        return 1;
    }
    return 0;
}
