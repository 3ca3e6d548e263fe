// The console's interpreter and the commands every game has: language, the network groups and
// messages, help, load and save.
#include "gamescreen/console/Console.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>

#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "net/DirectPlaySession.h"
#include "scenario/GameSession.h"

namespace {
// Must hold before DirectPlaySession is used: the pointer may be null, and a session that exists
// may not be open.
bool NetworkGamePresent() { return DirectPlaySession && DirectPlaySession->isOpen; }

bool Is(const std::string& word, const char* name) { return strcasecmp(word.c_str(), name) == 0; }

// The session's player record of a country: its player id, or -1.
uint32_t PlayerOfCountry(uint32_t country)
{
    // Uses the session without a test, so callers check NetworkGamePresent first. The clamp keeps
    // the index within the player slots whatever the stored count says, and a negative count gives
    // no turns at all.
    for (int32_t i = 0; i < std::clamp(DirectPlaySession->playerCount, 0, kSessionPlayerSlots); ++i)
        if (DirectPlaySession->players[i].country == static_cast<int32_t>(country))
            return DirectPlaySession->players[i].playerId;
    return 0xFFFFFFFFu;
}

}  // namespace

// Runs what stands in m_input. The line goes into the history first, so its output lies after it;
// then the ordinary commands are tried, then the cheats where allowed, and last comes the error
// text.
void CConsole::Execute()
{
    const bool cheats = CheatsAllowed(IsMultiplayerGame());
    CCountry* player = nullptr;
    // The first slot controlled by the local human gives the player; without one it stays null,
    // and the commands have to cope with that.
    for (uint32_t c = 0; c < uint32_t(kCountryTableSize); ++c)
        if (CountryControllerKind[c] == kControllerLocalHuman) {
            player = GetCountry(c);
            break;
        }
    AddLine(0, m_input);
    ++m_commandCount;
    const ConsoleFields first = ScanConsoleLine(m_input, "%s");
    // A blank line gives -1. It has still been added to the history and counted as a command.
    if (first.count < 1) {
        PrintEmpty();
        return;
    }
    const std::string& command = first.words[0];
    // Return at once: after a "load" this console may already have been replaced, so no member may
    // be touched here. The command word lives in a local, not in the console.
    if (RunCommand(command, m_input, player))
        return;
    // Where cheats are not allowed their names fall through to the same message as any unknown
    // word.
    if (cheats && RunCheat(command, m_input, player))
        return;
    Printf("%%007?unknown %%006command %%005error\n");
    PrintEmpty();
}

// Returns true when the word is one of these commands, even if its arguments were wrong, so that
// Execute looks no further. Each branch scans the line again with its own format.
bool CConsole::RunCommand(const std::string& command, const char* line, CCountry* player)
{
    (void)player;
    if (Is(command, "language")) {
        const ConsoleFields f = ScanConsoleLine(line, "%s %d");
        // The count is tested first, because numbers is empty when the field could not be read:
        // "language x" gives a count of 1 and goes to the usage text.
        if (f.count == 2 && f.numbers[0] >= 0 && f.numbers[0] <= 9) {
            TextDB.LoadAll(f.numbers[0]);
            // Read after the loading, so the answer comes from the texts just loaded.
            Printf("%s", TextDB.GetText("LANGUAGE"));
        } else {
            Printf("%%007usage :  %%077language num should be between 0 - %d\n", 9);
        }
        return true;
    }
    if (Is(command, "creategroup")) {
        // Words and numbers are kept apart: "creategroup red 3" gives the words "creategroup" and
        // "red" and the single number 3, so the group is numbers[0] although it is the third
        // field.
        const ConsoleFields f = ScanConsoleLine(line, "%s %s %d");
        if (f.count != 3)
            Printf("%%007Usage: %%077creategroup name 0-9\n");
        else if (NetworkGamePresent() && f.numbers[0] >= 0 && f.numbers[0] < kSessionGroups) {
            DirectPlaySession->CreatePlayerGroup(f.words[1].c_str(), f.numbers[0]);
            Printf("%%770Group Created\n");
        } else {
            Printf("%%007Not A Network Game\n");
        }
        return true;
    }
    if (Is(command, "closegroup")) {
        const ConsoleFields f = ScanConsoleLine(line, "%s %d");
        if (f.count != 2)
            Printf("%%007Usage: %%077closegroup 0-9\n");
        else if (NetworkGamePresent() && f.numbers[0] >= 0 && f.numbers[0] < kSessionGroups) {
            DirectPlaySession->DestroyPlayerGroup(f.numbers[0]);
            Printf("%%770Group %%007Closed\n");
        } else {
            Printf("%%007Not A Network Game\n");
        }
        return true;
    }
    if (Is(command, "messall")) {
        const ConsoleFields f = ScanConsoleLine(line, "%s %s");
        if (f.count != 2) {
            Printf("%%007Usage: %%077messall message\n");
        } else if (NetworkGamePresent()) {
            QueueEventBroadcast(new CKVTextEvent(f.words[1].c_str(), LocalPlayerIndex(), 0xFFFFFFFFu, 0));
            Printf("%%070 Message sent to all players\n");
        } else {
            Printf("%%007Not A Network Game\n");
        }
        return true;
    }
    if (Is(command, "messgroup")) {
        // Here the number stands in the middle, yet the message is still words[1]: "messgroup 2
        // hello" gives the words "messgroup" and "hello" and the number 2.
        const ConsoleFields f = ScanConsoleLine(line, "%s %d %s");
        if (f.count != 3)
            Printf("%%007Usage: %%077messgroup num mess\n");
        else if (!NetworkGamePresent())
            Printf("%%007Not A Network Game\n");
        else if (f.numbers[0] < 0 || f.numbers[0] >= kSessionGroups)
            Printf("%%007Usage: %%077messgroup num mess\n");
        else {
            DirectPlaySession->SendToGroup(f.words[1].c_str(), f.numbers[0]);
            Printf("%%070Message sent to all players in group %%550#%d\n", f.numbers[0]);
        }
        return true;
    }
    // Adding and removing share their checks and differ only in the texts and the final call.
    const bool add = Is(command, "addplayer");
    if (add || Is(command, "removeplayer")) {
        const ConsoleFields f = ScanConsoleLine(line, "%s %d %s");
        if (f.count != 3) {
            Printf(add ? "%%007Usage: %%077addplayer group COUNTRYTAG\n" : "%%007Usage: %%077removeplayer group COUNTRYTAG\n");
            return true;
        }
        const int32_t group = f.numbers[0];
        if (!NetworkGamePresent() || group < 0 || group >= kSessionGroups) {
            Printf("%%007Not A Network Game\n");
            return true;
        }
        const uint32_t country = GetCountryIdByTag(f.words[1].c_str());
        // Id 0 counts as no country. The upper bound must be tested before the id is used as an
        // index into CountryControllerKind.
        if (country == 0 || country >= uint32_t(kCountryTableSize)) {
            Printf("%%007 Wrong CountryTAG\n");
            return true;
        }
        const int32_t kind = CountryControllerKind[country];
        // Groups take remote players only, so computer countries and the local human are turned
        // away.
        if (kind == kControllerComputer || kind == kControllerLocalHuman) {
            Printf(add ? "%%007 Can't add ai or local player in group\n" : "%%007 Can't remove ai or local player from group\n");
            return true;
        }
        const uint32_t playerId = PlayerOfCountry(country);
        // A country without a player record has nobody to add.
        if (playerId != 0xFFFFFFFFu) {
            if (add)
                DirectPlaySession->AddPlayerToGroup(playerId, group);
            else
                DirectPlaySession->RemovePlayerFromGroup(playerId, group);
        }
        Printf(add ? "%%070player added to group %%550#%d\n" : "%%070player has been removed from group %%550#%d\n", group);
        return true;
    }
    if (Is(command, "listplayers")) {
        if (!NetworkGamePresent()) {
            Printf("%%007Not A Network Game\n");
            return true;
        }
        Printf("%%070Name        %%770Tag       %%707Country");
        for (int32_t i = 0; i < std::clamp(DirectPlaySession->playerCount, 0, kSessionPlayerSlots); ++i) {
            const CPlayerSlot& p = DirectPlaySession->players[i];
            // A negative country, held by a player without one, is shown as country 0; a null tag
            // or name prints as nothing.
            const uint32_t country = p.country >= 0 ? uint32_t(p.country) : 0;
            const char* tag = GetCountryTag(country);
            const char* name = GetCountryName(static_cast<int32_t>(country));
            // The player's name goes in as an argument, so a percent sign in it is not read as a
            // format.
            Printf("%%070%s        %%770%s       %%707%s", p.name.c_str(), tag ? tag : "", name ? name : "");
        }
        return true;
    }
    // A fixed text, not built from the commands: a new command has to be added here by hand.
    if (Is(command, "help")) {
        Printf("%%070     Help\n");
        Printf("%%070----------------\n");
        Printf("%%070creategroup %%077name (0-9)\n");
        Printf("%%070closegroup %%077(0-9)\n");
        Printf("%%070messall %%077'text'\n");
        Printf("%%070messgroup %%077'text'\n");
        Printf("%%070addplayer %%077 Group(0-9) CountryTag\n");
        Printf("%%070removeplayer %%077CountryTag\n");
        Printf("%%070listplayers\n");
        Printf("%%070load %%077filename\n");
        Printf("%%070save %%077filename\n");
        Printf("%%070----------------\n");
        Printf("%%070READY.\n");
        return true;
    }
    const bool load = Is(command, "load");
    if (load || Is(command, "save")) {
        const ConsoleFields f = ScanConsoleLine(line, "%s %s");
        if (f.count != 2) {
            Printf(load ? "\n%%007Usage :  %%077load %%077filename\n" : "\n%%007Usage :  %%077save %%077filename\n");
            PrintEmpty();
            return true;
        }
        // A plain name: the file stays inside the scenarios folder.
        // Built a character at a time: each ".." becomes one "_", left to right.
        const std::string& word = f.words[1];
        std::string name;
        name.reserve(word.size());
        for (size_t i = 0; i < word.size(); ++i) {
            const char c = word[i];
            // A pair of dots is used up at once, which is why i moves twice: "a...b" becomes
            // "a_.b".
            if (c == '.' && i + 1 < word.size() && word[i + 1] == '.') {
                name.push_back('_');
                ++i;
            } else {
                // Path separators and the drive colon become "_" as well: "a/b:c" turns into
                // "a_b_c".
                name.push_back(c == '\\' || c == '/' || c == ':' ? '_' : c);
            }
        }
        // "save first" gives scenarios\first.kvg. The path is a local string, so it does not
        // depend on the input line, which belongs to the console.
        const std::string path = "scenarios\\" + name + ".kvg";
        // Without a session there is nothing to load into or save, so only the empty line is
        // printed.
        if (!GameSession) {
            PrintEmpty();
            return true;
        }
        if (load) {
            CGameSession* session = GameSession;
            // The running game is ended before the file name is set, and the name must be set
            // before the start that uses it.
            session->EndGame();
            session->SetGameFileName(path.c_str());
            // The new game's console replaces this one: nothing may touch it after the start.
            session->StartScenario();
            return true;
        }
        GameSession->SaveGame(path.c_str());
        PrintEmpty();
        return true;
    }
    if (Is(command, "goto") || Is(command, "at")) {
        PrintEmpty();
        return true;
    }
    // The word is none of these; Execute goes on to the cheats or the error text.
    return false;
}
