// The console's cheat and debug commands, offered only where cheats are allowed.
#include "gamescreen/console/Console.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "ai/AICountry.h"
#include "ai/AIGeneral.h"
#include "ai/AIKing.h"
#include "ai/AIPlan.h"
#include "ai/air/AirSamples.h"
#include "ai/king/UnitTask.h"
#include "core/Log.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "database/GlobalData.h"
#include "database/UnitDatabase.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "events/EventDatabase.h"
#include "gamescreen/HumanCountry.h"
#include "map/Province.h"
#include "platform/Files.h"
#include "scenario/GameSession.h"

namespace {
// Whole words are compared with case ignored, so "NoFog" finds "nofog" but "nofo" finds nothing.
// RunCheat tries the command names with it one after the other, and the argument "world" is
// recognised the same way.
bool IsCheat(const std::string& word, const char* name) { return strcasecmp(word.c_str(), name) == 0; }

// One on/off cheat as a table row: RunCheat handles them all in one loop, so a further switch
// needs a row here and no new branch.
struct SwitchCommand {
    const char* name;
    // Address of the global flag itself, so a flip through it changes the cheat for all code that
    // reads the flag. It must not be null: RunCheat writes through it without a test.
    uint8_t* value;
    // Printed when the flag has just become nonzero; the other text is for the change back to 0.
    const char* on;
    const char* off;
};

const SwitchCommand kSwitchCommands[] = {
    {"acceptall", &cheatAcceptAll, "[CHEAT] AI now folds to all demands and suggestions!\n",
     "[CHEAT] AI no longer folds to all demands and suggestions!\n"},
    {"fullcontrol", &cheatFullControl, "[CHEAT ON] You have now total control!\n", "[CHEAT OFF] You have lost total control!\n"},
    {"showid", &cheatShowId, "[CHEAT ON] Province ID's now shown!\n", "[CHEAT ON] Province ID's off!\n"},
    {"showxy", &cheatShowXY, "[CHEAT ON] Coordinates now shown!\n", "[CHEAT ON] Coordinates off!\n"},
    {"handsoff", &cheatHandsOff, "[CHEAT ON] Hand Offs!\n", "[CHEAT OFF] Hands Off!\n"},
    {"nofog", &cheatNoFog, "[CHEAT ON] The fog of war is now gone!\n", "[CHEAT OFF] A misty fog of war suddenly appears!\n"},
    {"norevolts", &cheatNoRevolts, "[CHEAT ON] All rebels have been defeated!\n",
     "[CHEAT OFF] Rebels are hiding in the closet again!\n"},
    {"nowar", &cheatNoWar, "[CHEAT ON] The AI is a chicken and won't declare war!\n",
     "[CHEAT OFF] The AI gets courageous and may declare war again!\n"},
    {"freedom", &cheatFreedom, "[CHEAT ON] You can now do any reform you like!\n",
     "[CHEAT OFF] You can no longer change your country freely!\n"},
    {"viewtech", &cheatViewTech, "[CHEAT ON] You can now see all other nations techresearch!\n",
     "[CHEAT OFF] You can no longer see other nations techresearch!\n"},
};

// The first country of the table with the tag, case ignored; null when none has it.
CCountry* FirstWithTag(const std::string& tag, uint32_t last = kCountryTableSize - 1)
{
    // The bound is inclusive, so the default reaches the final slot of the table, the revolt
    // country's. Empty slots give null and are passed over.
    for (uint32_t c = 0; c <= last; ++c)
        if (CCountry* country = GetCountry(c))
            if (strcasecmp(country->tag, tag.c_str()) == 0)
                return country;
    return nullptr;
}

// The last country with the tag, else the fallback.
CCountry* LastWithTag(const std::string& tag, CCountry* fallback)
{
    // The search starts from the fallback and does not stop at a match, so a later slot overwrites
    // an earlier one. With the tag in slots 5 and 40 the answer is slot 40, where FirstWithTag
    // gives slot 5. Without a match the fallback comes back, and it may be null.
    CCountry* found = fallback;
    for (uint32_t c = 0; c < uint32_t(kCountryTableSize); ++c)
        if (CCountry* country = GetCountry(c))
            if (strcasecmp(country->tag, tag.c_str()) == 0)
                found = country;
    return found;
}

// Valid ids run from 1 to the province count less one: with a count of 100, 1 and 99 hold while 0
// and 100 do not. Callers pass 0 for a missing argument and atoi gives 0 for text that is no
// number, so both cases end here, before GetProvince is asked.
bool ProvinceArgumentHolds(int32_t id) { return id >= 1 && id < GetProvinceCount(); }

// Writes one country's unit counts and its oil and supplies figures through LogDebug; nothing goes
// to the console, so the caller prints its own confirmation.
void AppendUnitInfo(CCountry& country)
{
    LogDebug("COUNTRY: %s\nType: Active / In Production\n", country.GetName() ? country.GetName() : "");
    int32_t active = 0, building = 0;
    // The smaller of the two limits bounds the loop, so the tallies are not indexed past
    // kUnitTypeSlots however many division types there are.
    const int32_t types = std::min(DivisionTypeCount, int32_t(kUnitTypeSlots));
    for (int32_t t = 0; t < types; ++t) {
        const char* name = GetDivisionTypeName(t);
        LogDebug("%s: %d / %d\n", name ? name : "", int32_t(country.division_tally_a[t]),
                 int32_t(country.division_tally_b[t]));
        // The totals add up the same whole numbers the rows show, so the TOTAL line agrees with
        // the rows above it.
        active += int32_t(country.division_tally_a[t]);
        building += int32_t(country.division_tally_b[t]);
    }
    LogDebug("TOTAL: %d / %d\n-------\n", active, building);
    // Row 0 of the consumption table is oil and row 1 supplies; the constants of CCountry pick the
    // column within a row.
    const float* oil = country.unit_consumption[0];
    const float* sup = country.unit_consumption[1];
    using C = CCountry;
    // TotalUsed1 adds up by who used the oil, TotalUsed2 by where it was drawn from. Own troops 3
    // and allied troops 1 give a TotalUsed1 of 4; home 2.5 and depots 0.5 give a TotalUsed2 of 3.
    // The supplies block below is built the same way.
    LogDebug("OIL: %.4f\nUsedByOwnTroops = %.4f\nUsedByAlliedTroops = %.4f\nUsedFromHome = %.4f\nUsedFromDepots = "
             "%.4f\nMaxDailyUse = %.4f\nTotalUsed1 = %.4f\nTotalUsed2 = %.4f\n-------\n",
             double(country.GetStockpile(kResourceOil)), double(oil[C::kUsedByOwnTroops]),
             double(oil[C::kUsedByAlliedTroops]), double(oil[C::kDrawnFromHome]), double(oil[C::kDrawnFromDepots]),
             double(country.max_daily_oil_need), double(oil[C::kUsedByOwnTroops] + oil[C::kUsedByAlliedTroops]),
             double(oil[C::kDrawnFromHome] + oil[C::kDrawnFromDepots]));
    LogDebug("SUPPLIES: %.4f\nUsedByOwnTroops = %.4f\nUsedByAlliedTroops = %.4f\nUsedFromHome = %.4f\nUsedFromDepots = "
             "%.4f\nMaxDailyUse = %.4f\nTotalUsed1 = %.4f\nTotalUsed2 = %.4f\n\n",
             double(country.GetStockpile(kResourceSupplies)), double(sup[C::kUsedByOwnTroops]),
             double(sup[C::kUsedByAlliedTroops]), double(sup[C::kDrawnFromHome]), double(sup[C::kDrawnFromDepots]),
             double(country.max_daily_supplies_need), double(sup[C::kUsedByOwnTroops] + sup[C::kUsedByAlliedTroops]),
             double(sup[C::kDrawnFromHome] + sup[C::kDrawnFromDepots]));
}

// A plan's weight: its priority; an agent that is no plan weighs 0.
float PlanWeight(CAIAgent* agent)
{
    // AsPlan gives null for an agent of another kind, so the weight can be asked for whoever made
    // a request, a null agent included.
    CAIPlan* plan = agent ? agent->AsPlan() : nullptr;
    return plan ? plan->priority : 0.0f;
}
}  // namespace

// Tries the command word against each cheat in turn and returns true as soon as one matches, even
// when its arguments were wrong or nothing could be done; false means only that the word is no
// cheat. The whole line comes along because each branch scans its own arguments from it, the
// command word being the first field. Handled branches end with an empty line. Execute calls this
// after RunCommand has declined the word, and only where cheats are allowed.
bool CConsole::RunCheat(const std::string& command, const char* line, CCountry* player)
{
    for (const SwitchCommand& s : kSwitchCommands) {
        if (!IsCheat(command, s.name))
            continue;
        *s.value = *s.value ? 0 : 1;
        // The flag has already been flipped here, so the text describes the new state.
        if (*s.value)
            Printf("%s", s.on);
        else
            Printf("%s", s.off);
        // The flag's address tells which row matched. Only the fog switch also asks the human
        // country for a refresh, and that country may not exist yet.
        if (s.value == &cheatNoFog && HumanCountry)
            HumanCountry->RequestRefresh();
        PrintEmpty();
        return true;
    }
    if (IsCheat(command, "nolimit")) {
        // Set, not flipped: entering the command a second time leaves the cheat on.
        cheatNoLimit = 1;
        Printf("[CHEAT] No troop limits!\n");
        PrintEmpty();
        return true;
    }
    // The gifts go to the human player's own country.
    CCountry* human = HumanCountry ? HumanCountry : player;
    // A gift is a name, an action on the country and a text. The actions are lambdas without
    // captures, which convert to plain function pointers, so the table can be static and is built
    // once. Dissent is the one gift with a limit: 90 plus 25 is held at 100.
    struct Gift {
        const char* name;
        void (*give)(CCountry&);
        const char* text;
    };
    static const Gift kGifts[] = {
        {"manpower", [](CCountry& c) { c.AddManpower(5000.0f); }, "[CHEAT] Yeah, gimme those men!\n"},
        {"oil", [](CCountry& c) { c.AddOil(5000.0f); }, "[CHEAT] Thanks for the oil!\n"},
        {"money", [](CCountry& c) { c.AddMoney(500.0f); }, "[CHEAT] Thanks for the dough!\n"},
        {"rare", [](CCountry& c) { c.AddRareMaterials(5000.0f); }, "[CHEAT] Thanks for the rare materials!\n"},
        {"metal", [](CCountry& c) { c.AddMetal(5000.0f); }, "[CHEAT] Thanks for the metal!\n"},
        {"energy", [](CCountry& c) { c.AddEnergy(5000.0f); }, "[CHEAT] Thanks for the energy!\n"},
        {"supplies", [](CCountry& c) { c.AddSupplies(5000.0f); }, "[CHEAT] Thanks for the supplies!\n"},
        {"escorts", [](CCountry& c) { c.escort_pool += 100.0f; }, "[CHEAT] Thanks for the escorts!\n"},
        {"transports", [](CCountry& c) { c.transport_pool += 100.0f; }, "[CHEAT] Thanks for the transports!\n"},
        {"dissent", [](CCountry& c) { c.dissent = std::clamp(c.dissent + 25.0f, 0.0f, 100.0f); },
         "[CHEAT] Thanks for the dissent!\n"},
    };
    for (const Gift& gift : kGifts) {
        if (!IsCheat(command, gift.name))
            continue;
        // Both HumanCountry and the local player found by Execute may be null, so the country is
        // tested before the action gets a reference to it.
        if (human)
            gift.give(*human);
        Printf("%s", gift.text);
        PrintEmpty();
        return true;
    }
    if (IsCheat(command, "nuke")) {
        // The command word is counted too, so a count of 2 means that a tag was given and 1 that
        // the gift is for the human's own country.
        const ConsoleFields f = ScanConsoleLine(line, "%s %s");
        if (f.count == 2) {
            for (uint32_t c = 0; c < uint32_t(kCountryTableSize); ++c)
                if (CCountry* country = GetCountry(c))
                    if (strcasecmp(country->tag, f.words[1].c_str()) == 0) {
                        // The loop goes on after a match, so every country carrying the tag gets a
                        // bomb and a line of its own.
                        ++country->nuke;
                        Printf("[CHEAT] %s is happy with the nuclear bomb!\n", country->GetName() ? country->GetName() : "");
                    }
        } else if (human) {
            ++human->nuke;
            Printf("[CHEAT] Thanks for the nuclear bomb!\n");
        }
        PrintEmpty();
        return true;
    }
    if (IsCheat(command, "difrules")) {
        if (human) {
            // Asks for the opposite of the present state. The text below is chosen from the field
            // as it stands after the call, not from the value asked for.
            human->SendGodMode(human->god_mode == 0);
            if (human->god_mode)
                Printf("[CHEAT ON] Playing like a god!\n");
            else
                Printf("[CHEAT OFF] Playing like everybody else...\n");
        }
        PrintEmpty();
        return true;
    }
    const bool isEvent = IsCheat(command, "event");
    if (isEvent || IsCheat(command, "tech")) {
        // DebugPrintf is silent unless this is set, so it is switched on around the command to let
        // debug lines reach the console while the event or theft runs. It is set to 0 afterwards,
        // whatever it was before, and no return may be added in between.
        m_debugOutput = 1;
        const ConsoleFields f = ScanConsoleLine(line, "%s %s %s");
        // With a third word the target is the last country of that tag, and an unknown tag falls
        // back to the human's country. With two words it is the human's country at once.
        CCountry* target = f.count == 3 ? LastWithTag(f.words[2], human) : human;
        if ((f.count == 2 || f.count == 3) && target) {
            // Text that is no number gives id 0, which is passed on like any other id.
            const uint32_t id = static_cast<uint32_t>(std::strtoul(f.words[1].c_str(), nullptr, 10));
            if (isEvent) {
                if (GlobalData.eventDatabase)
                    GlobalData.eventDatabase->FireEventFromConsole(target->GetIndex(), id);
            } else {
                CKVEvent18* steal = new CKVEvent18(_CKVEVT_STEAL_TECH_, target->GetId());
                steal->SetU32(14, id);
                SendEventNow(steal);
            }
        } else if (f.count != 2 && f.count != 3) {
            Printf(isEvent ? "\n%%007Usage :  %%077event eid (cid)\n" : "\n%%007Usage :  %%077tech eid (cid)\n");
        }
        m_debugOutput = 0;
        PrintEmpty();
        return true;
    }
    if (IsCheat(command, "alienattack")) {
        const ConsoleFields f = ScanConsoleLine(line, "%s %s %s");
        // Three fields are scanned but exactly two must be found: "alienattack 12" gives id 12,
        // while a further word makes the count 3 and the id 0, which is then rejected.
        const int32_t id = f.count == 2 ? std::atoi(f.words[1].c_str()) : 0;
        CProvince* p = ProvinceArgumentHolds(id) ? GetProvince(uint32_t(id)) : nullptr;
        const CProvince* capital = human ? human->GetCapitalProvince() : nullptr;
        // The target must be a land province that somebody controls, and not the human's own
        // capital. Anything else only prints the empty line.
        if (p && !p->IsWater() && p->controller && p != capital) {
            // The special country can exist once only, so its slot is tested before it is created.
            if (GetCountry(kSpecialCountryId)) {
                Printf("\n%%007But they are already here!\n");
            } else {
                // The controller is kept before the country is created, so the war is set up with
                // whoever held the province at that moment, even if the creation changes it.
                CCountry* controller = p->controller;
                controller->SendCreateCountry(kSpecialCountryId, controller->GetIndex(), {1, 0, 0, 0}, {uint32_t(id)});
                // Looked up again, because the slot was empty a moment ago; the war is set up only
                // if the creation has filled it.
                if (CCountry* aliens = GetCountry(kSpecialCountryId))
                    aliens->SendSetupWar(controller->GetIndex(), 1);
            }
        }
        PrintEmpty();
        return true;
    }
    if (IsCheat(command, "revolt")) {
        const ConsoleFields f = ScanConsoleLine(line, "%s %s");
        const int32_t id = f.count == 2 ? std::atoi(f.words[1].c_str()) : 0;
        // The partisans are raised through the province's owner, where the alien landing goes by
        // its controller. A province without an owner is left alone.
        if (ProvinceArgumentHolds(id))
            if (CProvince* p = GetProvince(uint32_t(id)); p && p->owner)
                p->owner->RaisePartisans(uint32_t(id));
        PrintEmpty();
        return true;
    }
    if (IsCheat(command, "teleport")) {
        const ConsoleFields f = ScanConsoleLine(line, "%s %s");
        const int32_t id = f.count == 2 ? std::atoi(f.words[1].c_str()) : 0;
        if (ProvinceArgumentHolds(id)) {
            // The placement travels as the event an arrival sends, so every machine moves it.
            auto* screen = dynamic_cast<CHumanCountry*>(human);
            // Only the head of the selection is moved; further selected entries stay where they
            // are. The cast gives null when the country is not a CHumanCountry, and then there is
            // no selection to read.
            if (screen && screen->selection.head && screen->selection.head->value) {
                auto* place = new CKVEvent20(_CKVEVT_SET_IN_PROVINCE_, screen->selection.head->value->GetId());
                place->SetU32(14, uint32_t(id));
                place->SetU8(18, 0);
                SendEventNow(place);
            }
            Printf("\n%%777Ok\n");
        } else
            Printf("\n%%007Usage :  %%077teleport %%077prov\n");
        PrintEmpty();
        return true;
    }
    if (IsCheat(command, "ai")) {
        const ConsoleFields f = ScanConsoleLine(line, "%s %s");
        // The file name is a single word, so it ends at the first space.
        if (f.count == 2 && human)
            human->FindAIFile(f.words[1].c_str());
        PrintEmpty();
        return true;
    }
    if (IsCheat(command, "jstart") || IsCheat(command, "jstop")) {
        if (IsCheat(command, "jstart"))
            ConsoleStartSampling();
        else
            ConsoleStopSampling();
        PrintEmpty();
        return true;
    }
    if (IsCheat(command, "info")) {
        const ConsoleFields f = ScanConsoleLine(line, "%s %s");
        if (f.count != 2)
            Printf("\n%%007Usage :  %%077info cid\n");
        else if (CCountry* country = FirstWithTag(f.words[1])) {
            Printf("%%777Country: %s\n", country->GetName() ? country->GetName() : "");
            // The king is looked up only on the host; on other machines the command stops at the
            // country's name.
            if (CAIKing* king = IsHost() ? GetKingOf(country) : nullptr)
                PrintKing(*king);
        } else
            Printf("%%007Unknown country!\n");
        PrintEmpty();
        return true;
    }
    if (IsCheat(command, "dump")) {
        const ConsoleFields f = ScanConsoleLine(line, "%s %s");
        if (f.count != 2)
            Printf("\n%%007Usage :  %%077dump cid\n");
        PrintEmpty();
        return true;
    }
    if (IsCheat(command, "savestats")) {
        // Opened in binary mode, and the rows carry their own "\r\n", so the line ends are written
        // as they stand.
        FILE* file = plat::OpenFile("statistics.csv", "wb");
        if (!file) {
            Printf("\n%%007ERROR! File already open.\n");
            PrintEmpty();
            return true;
        }
        std::fputs("Tag;Country;TotalIC;Coal;Oil;Steel;RareMaterials;\r\n", file);
        for (uint32_t c = 0; c < uint32_t(kCountryTableSize); ++c) {
            CCountry* country = GetCountry(c);
            if (!country)
                continue;
            char row[512];
            // The header's order is coal, oil, steel, rare materials, so the totals are taken in
            // the order 2, 0, 1, 3; keep the two in step. The casts drop fractions, and a row
            // longer than the buffer would be cut at 511 characters.
            std::snprintf(row, sizeof row, "%s;%s;%d;%d;%d;%d;%d;\r\n", country->tag,
                          country->GetName() ? country->GetName() : "", country->GetIC(),
                          static_cast<int32_t>(country->province_output_totals[2]),
                          static_cast<int32_t>(country->province_output_totals[0]),
                          static_cast<int32_t>(country->province_output_totals[1]),
                          static_cast<int32_t>(country->province_output_totals[3]));
            std::fputs(row, file);
        }
        std::fclose(file);
        Printf("\n%%077Stats saved to statistics.csv\n");
        PrintEmpty();
        return true;
    }
    const bool dumpInfo = IsCheat(command, "dumpinfo");
    if (dumpInfo || IsCheat(command, "unitinfo")) {
        const ConsoleFields f = ScanConsoleLine(line, "%s %s");
        if (f.count != 2) {
            // "world" is tested before the tags, so it can never mean a country. A single tag is
            // searched through the whole table, so the revolt country, left out of the world run,
            // can still be asked for by its tag.
            Printf(dumpInfo ? "\n%%007Usage :  %%077'dumpinfo TAG' for 1 country or 'dumpinfo world' for all countries.\n"
                            : "\n%%007Usage :  %%077'unitinfo TAG' for 1 country or 'unitinfo world' for all countries.\n");
        } else if (IsCheat(f.words[1], "world")) {
            // The revolt country, slot 343, is left out.
            for (uint32_t c = 0; c < uint32_t(kCountryTableSize) - 1; ++c)
                if (CCountry* country = GetCountry(c)) {
                    if (dumpInfo)
                        country->WriteStatisticsLog();
                    else
                        AppendUnitInfo(*country);
                }
            Printf(dumpInfo ? "%%777Complete world info saved to LogCountry.csv.\n"
                            : "%%777Units and oil/supply demands info about existing countries has been saved to savedebug.txt.\n");
        } else if (CCountry* country = FirstWithTag(f.words[1])) {
            const char* name = country->GetName() ? country->GetName() : "";
            if (dumpInfo) {
                country->WriteStatisticsLog();
                Printf("%%777Complete info about %s saved to LogCountry.csv.\n", name);
            } else {
                AppendUnitInfo(*country);
                Printf("%%777Units and oil/supply demands info about %s has been saved to savedebug.txt.\n", name);
            }
        } else {
            Printf("%%007Unknown country!\n");
        }
        PrintEmpty();
        return true;
    }
    return false;
}

// Prints a summary of the king's money to the console. The counts in the headings are those of the
// whole lists, while the rows below them are limited.
void CConsole::PrintKing(CAIKing& king)
{
    Printf("%%777AI King: %d ducats\n", int32_t(king.GetPool0()));
    // The money owners: the plans holding money, the last first.
    const CLinkedList<CAIPlan*>& owners = king.requests[0];
    Printf("%%777AI Money Owners: %d agents\n", int32_t(owners.count));
    int32_t shown = 0;
    // Two entries at most, walking back from the tail: with owners A, B and C the heading says 3
    // and the rows show C, then B.
    for (auto* n = owners.tail; n && shown < 2; n = n->prev, ++shown)
        if (CAIPlan* owner = n->value)
            Printf("%%666%.2f - %s (%.2f ducats)\n", double(PlanWeight(owner)), owner->GetTypeName(),
                   double(owner->GetPool0()));
    const CLinkedList<CAIUnitTask*>& asks = king.task_lists[0];
    Printf("%%777AI Money Requests: %d plans\n", int32_t(asks.count));
    shown = 0;
    // Up to eight requests still open, from the head. Satisfied ones and those without a requester
    // are passed over and do not use up a row: of ten requests with three satisfied, the heading
    // says 10 and seven rows follow.
    for (auto* n = asks.head; n && shown < 8; n = n->next) {
        CAIUnitTask* ask = n->value;
        if (!ask || ask->IsSatisfied() || !ask->requester)
            continue;
        Printf("%%666%.2f - %s (%.2f ducats)\n", double(PlanWeight(ask->requester)), ask->requester->GetTypeName(),
               double(ask->GetAmount()));
        ++shown;
    }
    int32_t plans = 0;
    // The plans are the children of each general, added up over the list.
    for (auto* n = king.generals.head; n; n = n->next)
        if (n->value)
            plans += int32_t(n->value->children.count);
    Printf("%%666%d generals with %d plans\n", int32_t(king.generals.count), plans);
}
