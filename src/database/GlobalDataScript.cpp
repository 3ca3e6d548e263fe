// The globaldata block of game files: dates, rules, treaties, alliances and wars, the weather, the
// global flags, the dormant lists, the leader states, the loss statistics, nuked provinces and the
// queued scripted events.
#include <cstring>

#include "database/FlagSet.h"
#include "core/Log.h"
#include "country/diplomacy/Alliance.h"
#include "country/CountryTags.h"
#include "country/diplomacy/Treaty.h"
#include "country/war/Peace.h"
#include "country/war/War.h"
#include "database/GlobalData.h"
#include "engine/GameTimer.h"
#include "map/WeatherPattern.h"
#include "scenario/ScriptHelpers.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "database/Minister.h"
#include "database/TechTeam.h"
#include "scenario/ScenarioInfo.h"

// One switch for each entry of kRuleKeywords, in the same order, all on at first. Reading a file
// changes only the rules it names; Write names them all.
uint8_t GameRuleSwitches[kGameRuleCount] = {1, 1, 1, 1, 1};
// Set by the mere presence of a desc statement, whatever its value, and cleared at the start of
// each Read.
bool AllProvincesFlag = false;

namespace {

// The position of a keyword is its equipment kind, which is the second index of kills and losses:
// "horses" stands at 6, so its figures are in column 6. Moving an entry would file its figures
// under another kind.
const char* const kEquipmentKeywords[kEquipmentKindCount] = {
    "manpower",      "equipment",       "artillery",      "heavy_artillery", "anti_air",
    "anti_tank",     "horses",          "trucks",         "halftracks",      "armored_car",
    "light_armor",   "medium_armor",    "heavy_armor",    "tank_destroyer",  "sp_artillery",
    "fighter",       "heavy_fighter",   "rocket_interceptor", "bomber",      "heavy_bomber",
    "transport_plane", "floatplane",    "helicopter",     "rocket",          "balloon",
    "transports",    "escorts",         "transport",      "battleship",      "battlecruiser",
    "heavy_cruiser", "carrier",         "escort_carrier", "light_cruiser",   "destroyer",
    "submarine",     "nuclear_submarine",
};

// Positions match GameRuleSwitches: "convoy" is at 3 and sets GameRuleSwitches[3].
const char* const kRuleKeywords[kGameRuleCount] = {"production", "diplomacy", "technology", "convoy",
                                                    "intelligence"};

constexpr uint16_t kKindMinister = 9;

// Callers take a negative result to mean that the key is no equipment keyword.
int32_t EquipmentKindOf(int32_t key) { return IndexOfKeyword(kEquipmentKeywords, kEquipmentKindCount, key); }

int32_t RuleOf(int32_t key) { return IndexOfKeyword(kRuleKeywords, kGameRuleCount, key); }

/** Passes over a block value; false when the input ended inside it. */
bool SkipValue(CStatementReader& reader) { return !ValueIsBlock(reader) || SkipScriptBlock(reader); }

/** A dormant list; ids that are no number end it. -1 when the input ended. */
int32_t ReadDormantList(CStatementReader& reader, uint16_t kind, CLinkedList<CObjectId>* list)
{
    // Takes the ids when the caller has no list, so the block is still consumed and reading goes
    // on behind it.
    CLinkedList<CObjectId> scratch;
    if (reader.ReadIdList(kind, list ? *list : scratch) >= 0)
        return 0;
    // The id list broke off before its end; the rest of the block is passed over so that the next
    // statement starts in the right place.
    return SkipScriptBlock(reader) ? 0 : -1;
}

// A null list gives an empty block, so the caller can write its key in either case.
CScriptNode* DormantListNode(const CLinkedList<CObjectId>* list)
{
    auto* block = new CBlockNode();
    if (list)
        for (auto* n = list->head; n; n = n->next)
            block->AppendChild(new CIntNode(int32_t(n->value.id)));
    return block;
}

}  // namespace

// Gives null for a kind outside the table, so callers must check before using the text.
const char* EquipmentKindKeyword(int32_t kind)
{
    return kind >= 0 && kind < kEquipmentKindCount ? kEquipmentKeywords[kind] : nullptr;
}

// Reads the "tag = number" entries of one equipment kind, where the sign picks the table: 40 sets
// 40 kills and -15 sets 15 losses, so a country may appear twice. Returns 0 at the closing brace
// and -1 when the input ends. After an illegal tag it returns 1 with the block still open, and the
// caller reads what follows as its own statements.
int32_t CGlobalData::ReadLossStatistics(CStatementReader& reader, int32_t kind)
{
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r != 1)
            return r;
        if (reader.lhs.kind != kTokenText) {
            // Only tags are entries here.
            if (!SkipValue(reader))
                return -1;
            continue;
        }
        const uint32_t country = GetCountryIdByTag(reader.lhs.text);
        // Keeps the array index below in range; id 0 is refused as well, as no country of the
        // file.
        if (country == 0 || country >= uint32_t(kCountryTableSize)) {
            reader.ReportError("illegal tag");
            if (!SkipValue(reader))
                return -1;
            return 1;
        }
        if (ValueIsBlock(reader)) {
            if (!SkipScriptBlock(reader))
                return -1;
            continue;
        }
        const int32_t value = TextToInt(reader.rhs.text);
        // A repeated entry of the same sign replaces the figure and does not add to it. The
        // negation is done in 64 bits because the smallest int has no positive twin: -2147483648
        // becomes 2147483648.
        if (value < 0)
            losses[country][kind] = uint32_t(-int64_t(value));
        else
            kills[country][kind] = uint32_t(value);
    }
}

// The reverse of ReadLossStatistics: kills are written as positive numbers and losses as negative
// ones, so a country has up to two entries. Zeros are left out, since Read clears both tables
// first. A count of 3000000000 is written as 2147483647. A kind out of range gives an empty block,
// never null.
CBlockNode* CGlobalData::BuildLossStatisticsNode(int32_t kind) const
{
    auto* block = new CBlockNode();
    if (kind < 0 || kind >= kEquipmentKindCount)
        return block;
    for (uint32_t c = 0; c < uint32_t(kCountryTableSize); ++c) {
        // A count above the largest int is written at that bound rather than as a negative.
        if (kills[c][kind] != 0)
            block->AppendChild(new CPairNode(new CIdNode(CObjectId(kKindCountry, c)),
                                             new CIntNode(int32_t(kills[c][kind] > 0x7FFFFFFFu ? 0x7FFFFFFFu
                                                                                              : kills[c][kind]))));
        if (losses[c][kind] != 0)
            block->AppendChild(new CPairNode(new CIdNode(CObjectId(kKindCountry, c)),
                                             new CIntNode(-int32_t(losses[c][kind] > 0x7FFFFFFFu ? 0x7FFFFFFFu
                                                                                                : losses[c][kind]))));
    }
    return block;
}

// Fills one record from a nuked block. Returns 0 at the closing brace and -1 when the input ends;
// the fields read up to then stay in the record. Unknown keys are passed over without a report.
int32_t CGlobalData::ReadNukedRecord(CStatementReader& reader, NukedRecord& record)
{
    bool firstSeen = false;
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r != 1)
            return r;
        const int32_t key = reader.lhs.kind;
        if (key == QV_KW("country")) {
            const uint32_t country = GetCountryIdByTag(reader.rhs.text);
            // Both countries use the same key, so their order decides: the first goes to
            // firstCountry, and each later one overwrites secondCountry.
            if (!firstSeen)
                record.firstCountry = country;
            else
                record.secondCountry = country;
            firstSeen = true;
            if (!SkipValue(reader))
                return -1;
        } else if (key == QV_KW("date")) {
            if (!ValueIsBlock(reader)) {
                reader.ReportError("No Left Curly");
                continue;
            }
            if (record.date.Read(reader) == -1)
                return -1;
        } else if (key == QV_KW("province")) {
            if (!ValueIsBlock(reader))
                record.province = uint32_t(TextToInt(reader.rhs.text));
            else if (!SkipScriptBlock(reader))
                return -1;
        } else if (!SkipValue(reader)) {
            return -1;
        }
    }
}

// The two country statements must keep this order, because ReadNukedRecord tells them apart by
// position alone.
CBlockNode* CGlobalData::BuildNukedRecordNode(const NukedRecord& record) const
{
    auto* block = new CBlockNode();
    AddStringPair(block, QV_KW("country"), GetCountryTag(record.firstCountry));
    AddStringPair(block, QV_KW("country"), GetCountryTag(record.secondCountry));
    AddDatePair(block, QV_KW("date"), record.date);
    AddIntPair(block, QV_KW("province"), int32_t(record.province));
    return block;
}

// Appends one record to queuedEvents for each event block. Returns 0 at the closing brace, -1 when
// the input ends, and 1 after a foreign entry. Records read before a failure stay in the list.
int32_t CGlobalData::ReadQueuedEvents(CStatementReader& reader)
{
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r != 1)
            return r;
        if (reader.lhs.kind != QV_KW("event")) {
            reader.ReportError("Invalid entry in Queued Events list");
            // The rest of the list is read as globaldata statements.
            if (!SkipValue(reader))
                return -1;
            return 1;
        }
        if (!ValueIsBlock(reader)) {
            reader.ReportError("No Left Curly");
            continue;
        }
        QueuedEventRecord record;
        // An entry without an hour statement is therefore due today.
        record.date = Today();
        for (;;) {
            const int32_t e = NextInBlock(reader);
            if (e == -1) {
                // The input ended inside the entry, which is still kept with the values read so
                // far.
                queuedEvents.AddTail(record);
                return -1;
            }
            if (e == 0)
                break;
            const int32_t key = reader.lhs.kind;
            if (key == QV_KW("tag")) {
                record.country = GetCountryIdByTag(reader.rhs.text);
            } else if (key == QV_KW("id")) {
                record.eventId = uint32_t(TextToInt(reader.rhs.text));
            } else if (key == QV_KW("hour")) {
                // Starts again from today, so a second hour statement replaces the first: 5
                // followed by 30 gives 30 hours, not 35.
                record.date = Today();
                record.date.AddHours(TextToInt(reader.rhs.text));
            } else {
                reader.ReportError("Unknown string in queued events list!");
            }
            // Does nothing for a plain value. When the value is a block, it must be consumed here,
            // or its contents would be read as keys of this entry.
            if (!SkipValue(reader)) {
                queuedEvents.AddTail(record);
                return -1;
            }
        }
        queuedEvents.AddTail(record);
    }
}

// Gives null when no event lies ahead, which tells Write to leave the key out. The block is made
// only once the first pending event is found.
CBlockNode* CGlobalData::BuildQueuedEventsNode() const
{
    const CGameDate now = Today();
    CBlockNode* block = nullptr;
    for (auto* n = queuedEvents.head; n; n = n->next) {
        const QueuedEventRecord& q = n->value;
        if (!q.date.IsAfter(now))
            continue;  // past events are dropped
        if (!block)
            block = new CBlockNode();
        auto* entry = new CBlockNode();
        AddCountryPair(entry, QV_KW("tag"), q.country);
        AddIntPair(entry, QV_KW("id"), int32_t(q.eventId));
        // The date is stored as a distance from now, the form ReadQueuedEvents adds to today: an
        // event due 30 hours ahead is written as 30 and comes back 30 hours after the date at
        // reading.
        AddIntPair(entry, QV_KW("hour"), q.date.TotalHours() - now.TotalHours());
        AddNodePair(block, QV_KW("event"), entry);
    }
    return block;
}

// Reads the statements of the block and hands each one to its own reader. Returns 0 at the closing
// brace, and -2 for a cut input or an unknown key; the helpers report a cut input as -1, which is
// turned into -2 here. Figures, nuked records and queued events are emptied first, while
// alliances, wars, offers, treaties, ministers and leaders are added to what the lists hold.
// Nothing is rolled back on failure.
int32_t CGlobalData::Read(CStatementReader& reader)
{
    BuildKeywordMap();
    // Cleared here so that a file without an enddate does not keep the earlier one. The start date
    // is cleared only when its statement comes.
    endDate = CGameDate();
    std::memset(kills, 0, sizeof kills);
    std::memset(losses, 0, sizeof losses);
    nuked.RemoveAll();
    queuedEvents.RemoveAll();
    AllProvincesFlag = false;
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r == -1)
            return -2;
        if (r == 0)
            break;
        const int32_t key = reader.lhs.kind;
        // Tested before the other keys, because one branch serves the whole equipment table.
        const int32_t equipment = EquipmentKindOf(key);
        if (equipment >= 0) {
            if (!ValueIsBlock(reader)) {
                reader.ReportError("no left curly");
                continue;
            }
            // Only -1 stops the reading. A result of 1 means the block was left open at an illegal
            // tag, and this loop carries on from there.
            if (ReadLossStatistics(reader, equipment) == -1)
                return -2;
        } else if (key == QV_KW("startdate") || key == QV_KW("enddate")) {
            if (!ValueIsBlock(reader)) {
                reader.ReportError("No Left Curly");
                continue;
            }
            if (key == QV_KW("startdate")) {
                startDate = CGameDate();
                startDate.Read(reader);
                // The timer takes the date at once, before the following statements are read.
                if (GameTimer)
                    GameTimer->SetDate(startDate);
            } else {
                endDate.Read(reader);
            }
        } else if (key == QV_KW("rules")) {
            if (!ValueIsBlock(reader))
                continue;
            for (;;) {
                const int32_t s = NextInBlock(reader);
                if (s == -1)
                    return -2;
                if (s == 0)
                    break;
                // A rule that is not in the table is passed over without a report. A known one is
                // switched off by any value that does not count as yes.
                const int32_t rule = RuleOf(reader.lhs.kind);
                if (rule >= 0)
                    GameRuleSwitches[rule] = ValueIsYes(reader) ? 1 : 0;
                else if (!SkipValue(reader))
                    return -2;
            }
        } else if (key == QV_KW("desc")) {
            AllProvincesFlag = true;
            if (!SkipValue(reader))
                return -2;
        } else if (key == QV_KW("axis") || key == QV_KW("allies") || key == QV_KW("comintern") ||
                   key == QV_KW("alliance")) {
            if (!ValueIsBlock(reader)) {
                if (key == QV_KW("alliance"))
                    reader.ReportError("No Left Curly");
                continue;
            }
            // The three named factions are read into the objects that already exist, so pointers
            // to them stay good. A plain alliance, or a faction whose pointer is null, gets a new
            // object.
            CAlliance* a = key == QV_KW("axis") ? axis : key == QV_KW("allies") ? allies
                           : key == QV_KW("comintern") ? comintern : nullptr;
            if (!a)
                a = new CAlliance();
            // The result is checked only after the alliance is in the list; otherwise a new one
            // would be lost when the input ends.
            const int32_t result = a->Read(reader);
            // A faction named twice stays one entry, or the list would free it twice.
            if (!alliances.Contains(a))
                alliances.AddTail(a);
            if (result == -1)
                return -2;
        } else if (key == QV_KW("war")) {
            if (!ValueIsBlock(reader)) {
                reader.ReportError("No Left Curly");
                continue;
            }
            auto* w = new CWar();
            // The war is kept or deleted before the result is looked at, so a cut input leaks
            // nothing, and a war that already has both sides is kept.
            const int32_t result = w->Read(reader);
            // Every reader of wars needs both sides: one without them has been reported and goes.
            if (w->HasBothSides())
                wars.AddTail(w);
            else
                delete w;
            if (result == -1)
                return -2;
        } else if (key == QV_KW("peace")) {
            if (!ValueIsBlock(reader)) {
                reader.ReportError("No Left Curly");
                continue;
            }
            auto* offer = new CPeace();
            // Needs the wars to be read first. An offer that was not read to its end is deleted
            // without raising the error count; only one that was read whole and then refused is
            // logged and counted.
            const int32_t result = offer->Read(reader);
            // An offer of a war the file has not named, or between countries that are not there, goes.
            if (result == 0 && offer->IsReadable()) {
                peaceOffers.AddTail(offer);
            } else {
                if (result == 0) {
                    LogDebug("\tERROR : Peace offer of no war or of one country in %s, line %d: dropped.\n",
                             reader.FileName(), reader.MessageLine());
                    ++ExternalErrorCount;
                }
                delete offer;
            }
            if (result == -1)
                return -2;
        } else if (key == QV_KW("weather")) {
            if (ValueIsBlock(reader))
                ReadWeatherSection(reader);
        } else if (key == QV_KW("dormant_teams") || key == QV_KW("dormant_ministers") ||
                   key == QV_KW("dormant_leaders")) {
            if (!ValueIsBlock(reader))
                continue;
            const bool teams = key == QV_KW("dormant_teams");
            const bool ministersList = key == QV_KW("dormant_ministers");
            // The key picks both the kind given to the ids and the list that receives them; the
            // two choices must stay in step, or ids of one kind would land in another kind's list.
            if (ReadDormantList(reader, teams ? kKindTechTeam : ministersList ? kKindMinister : kKindLeader,
                                teams ? dormantTeams : ministersList ? dormantMinisters : dormantLeaders) < 0)
                return -2;
        } else if (key == QV_KW("leader")) {
            if (!ValueIsBlock(reader)) {
                reader.ReportError("No left curly");
                continue;
            }
            auto* leader = new CLeader();
            const int32_t result = leader->ReadChanges(reader);
            if (result == -3 || result == -1)
                delete leader;  // an existing leader took the values, or the input ended
            else
                leaders.AddTail(leader);
            if (result == -1)
                return -2;
        } else if (key == QV_KW("nuked")) {
            if (!ValueIsBlock(reader))
                continue;
            // The empty record goes into the list first and is filled in place, so a record cut
            // short by the end of the input stays there with what it has.
            nuked.AddTail(NukedRecord());
            if (ReadNukedRecord(reader, nuked.tail->value) == -1)
                return -2;
        } else if (key == QV_KW("queued_events")) {
            if (!ValueIsBlock(reader)) {
                reader.ReportError("no left curly");
                continue;
            }
            // As with the loss figures, a result of 1 leaves the rest of the list to this loop,
            // and only -1 ends the reading.
            if (ReadQueuedEvents(reader) == -1)
                return -2;
        } else if (key == QV_KW("treaty")) {
            if (!ValueIsBlock(reader)) {
                reader.ReportError("No Left Curly");
                continue;
            }
            auto* treaty = new CTreaty();
            // The treaty starts out as a trade treaty before its block is read.
            treaty->Init(kTreatyTrade);
            const int32_t result = treaty->Read(reader);
            // Added before the result is checked, so the list holds the treaty even when the input
            // ended inside it.
            treaties.AddTail(treaty);
            if (result == -1)
                return -2;
        } else if (key == QV_KW("flags")) {
            if (!ValueIsBlock(reader))
                continue;
            // Outside a game there is no global set: the block is passed over.
            if (!globalFlags) {
                if (!SkipScriptBlock(reader))
                    return -2;
                continue;
            }
            globalFlags->Read(reader);
        } else if (key == QV_KW("minister")) {
            if (!ValueIsBlock(reader))
                continue;
            auto* minister = new CMinister();
            // The minister is in the list before it is read, so the list holds it however the
            // reading goes; the result of Read is not used.
            ministers.AddTail(minister);
            minister->Read(reader);
        } else if (key == QV_KW("sunk")) {
            // A sunk ship belongs to no country and stands in no unit.
            if (!ValueIsBlock(reader)) {
                if (!SkipValue(reader))
                    return -2;
                continue;
            }
            auto* ship = new CNavalDivision();
            ship->owner = nullptr;
            ship->unit = nullptr;
            sunk_ships.AddTail(ship);
            // A failed ship ends the reading only if the reader was also cut short. Otherwise the
            // ship stays in the list and the next statement is read.
            if (ship->Read(reader) == -2 && reader.cut)
                return -2;
        } else {
            // Unlike the unknown keys of the inner blocks, one at this level gives up the whole
            // block.
            reader.ReportError("Globals : Unexpected field");
            return -2;
        }
    }
    // The standard ministers, and below them the leaders, are loaded only when their list is still
    // empty and the scenario is not a saved one. A saved game with an empty list keeps it empty.
    // Having no scenario object counts as not saved.
    if (ministers.IsEmpty() && !(scenario && scenario->saved))
        LoadMinisters();
    if (leaders.IsEmpty() && !(scenario && scenario->saved))
        LoadLeaders();
    return 0;
}

// Builds the block that Read takes back, under the same keys. The order matters where the reader
// depends on it: the start date leads, and wars come before peace offers. Each call makes a new
// tree, which is handed to the caller.
CBlockNode* CGlobalData::Write()
{
    BuildKeywordMap();
    auto* b = new CBlockNode();
    // The current date, when there is one, takes the place of the start date, so a saved game
    // resumes on the day it was left.
    AddDatePair(b, QV_KW("startdate"), GetCurrentGameDate() ? *GetCurrentGameDate() : startDate);
    AddDatePair(b, QV_KW("enddate"), endDate);
    auto* rules = new CBlockNode();
    // Each rule is written, on or off, because Read leaves a rule that is not named at its earlier
    // value.
    for (int32_t k = 0; k < kGameRuleCount; ++k)
        AddBoolPair(rules, LookupKeywordId(kRuleKeywords[k]), GameRuleSwitches[k] != 0);
    AddNodePair(b, QV_KW("rules"), rules);
    // Only the presence of the key counts for Read; the text itself is not looked at.
    if (AllProvincesFlag)
        AddStringPair(b, QV_KW("desc"), "fantasy");
    for (auto* n = treaties.head; n; n = n->next)
        if (n->value)
            AddNodePair(b, QV_KW("treaty"), n->value->Write());
    for (auto* n = alliances.head; n; n = n->next) {
        CAlliance* a = n->value;
        // The faction keys make Read fill the existing faction objects again; under the plain
        // alliance key it would create a new alliance instead.
        const int32_t key = a->IsAxis() ? QV_KW("axis") : a->IsAllies() ? QV_KW("allies")
                            : a->IsComintern() ? QV_KW("comintern") : QV_KW("alliance");
        AddNodePair(b, key, a->Write());
    }
    AddNodePair(b, QV_KW("weather"), WriteWeatherSection());
    for (auto* n = wars.head; n; n = n->next)
        if (n->value)
            AddNodePair(b, QV_KW("war"), n->value->Write());
    // After the wars, which the reader must know first.
    // An offer of a war that has ended waits for nothing: the reader would refuse it.
    for (auto* n = peaceOffers.head; n; n = n->next)
        if (n->value && n->value->IsReadable())
            AddNodePair(b, QV_KW("peace"), n->value->Write());
    // Without a global set an empty block is written, so the key is there in both cases.
    if (globalFlags)
        AddNodePair(b, QV_KW("flags"), globalFlags->Write());
    else
        AddNodePair(b, QV_KW("flags"), new CBlockNode());
    for (const auto* n = sunk_ships.head; n; n = n->next)
        if (n->value)
            AddNodePair(b, QV_KW("sunk"), n->value->WriteSunkRecord());
    // These three keys are written even when a list is null or empty; the block is then empty.
    AddNodePair(b, QV_KW("dormant_teams"), DormantListNode(dormantTeams));
    AddNodePair(b, QV_KW("dormant_ministers"), DormantListNode(dormantMinisters));
    AddNodePair(b, QV_KW("dormant_leaders"), DormantListNode(dormantLeaders));
    // A commander read from a saved game's unit stays in this list; its unit's block holds it whole.
    for (auto* n = leaders.head; n; n = n->next)
        if (n->value && !n->value->IsExcluded() && !n->value->unit)
            AddNodePair(b, QV_KW("leader"), n->value->WriteChanges());
    // Each kind gets its block, even one without entries. The key ids are looked up by text
    // because the keywords come from the table.
    for (int32_t k = 0; k < kEquipmentKindCount; ++k)
        AddNodePair(b, LookupKeywordId(kEquipmentKeywords[k]), BuildLossStatisticsNode(k));
    for (auto* n = nuked.head; n; n = n->next)
        AddNodePair(b, QV_KW("nuked"), BuildNukedRecordNode(n->value));
    // A null result means that no event is pending, and the key is left out.
    if (CBlockNode* queued = BuildQueuedEventsNode())
        AddNodePair(b, QV_KW("queued_events"), queued);
    return b;
}

void CGlobalData::DeleteSunkShips()
{
    // The list holds plain pointers and this object frees the ships, so they are deleted first and
    // the list is emptied after; until then its entries point to freed ships. Null entries do no
    // harm to delete. A second call finds an empty list and does nothing.
    for (auto* n = sunk_ships.head; n; n = n->next)
        delete n->value;
    sunk_ships.RemoveAll();
}
