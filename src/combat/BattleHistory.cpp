/*
 * Keeps the history of the war as one list in order of entry, mixing battle records with the
 * ranks, skills and traits that leaders gained. Battle records are also indexed by battle id and
 * by their place in the list, and all three must change together. A record is made when the first
 * unit or commander joins, is checked and perhaps merged into a recent one when the battle begins,
 * and gets its winner, losses and importance when it ends. The lists and texts for leaders and
 * countries take finished battles only. Write and Read turn the history into script blocks and
 * back, and Read rebuilds the indexes.
 */
#include "combat/BattleHistory.h"

#include <algorithm>
#include <cmath>

#include "combat/Combat.h"
#include "combat/GrowingText.h"
#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "core/ScriptNode.h"
#include "core/StatementReader.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTags.h"
#include "database/UnitDatabase.h"
#include "engine/GameTimer.h"
#include "map/Province.h"
#include "scenario/ScriptHelpers.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/Unit.h"
#include "units/UnitList.h"

CBattleHistory* BattleHistoryList = nullptr;

namespace {

// The mark stands in a literal of its own, joined to its neighbours by the compiler. A hex escape
// takes in every hex digit that follows, so a colour letter such as A or E in the same literal
// would become part of the number.
#define QV_HIST_MARK "\xA7"

// With no game clock a default date stands in, so callers need no null check.
CGameDate HistoryToday()
{
    const CGameDate* now = GetCurrentGameDate();
    return now ? *now : CGameDate();
}

// Hours are left out: the history counts whole days of 30-day months.
int32_t HistoryDayNumber(const CGameDate& date)
{
    // The result serves only for differences and equality. Day 28 of month 2 and day 1 of month 3
    // in the same year lie 91 - 88 = 3 days apart.
    return date.day + 30 * (date.month + 12 * date.year);
}

// A leader whose units join one after another is listed once, and a null id is dropped.
void AppendIdOnce(CLinkedList<CObjectId>& list, const CObjectId& id)
{
    if (!id.IsNull() && !list.Contains(id))
        list.AddTail(id);
}

CBattleSideRecord& SideRecordOf(CBattleRecord& record, bool isAttacker)
{
    return isAttacker ? record.attackers : record.defenders;
}

CCombatSide* BattleSideOf(Combat* battle, bool isAttacker)
{
    return isAttacker ? battle->attacker : battle->defender;
}

// A missing text becomes an empty string, so the formatting calls below never get a null pointer
// from here.
const char* HistoryText(const char* key)
{
    const char* text = TextDB.GetText(key);
    return text ? text : "";
}

// The keys must stay those that ReadSideRecord knows. The three id lists are written as one
// repeated key per id, in list order, and the reader appends them in the same order.
CBlockNode* WriteSideRecord(const CBattleSideRecord& side)
{
    auto* block = new CBlockNode();
    AddIntPair(block, QV_KW("maxdivisions"), side.maxDivisions);
    if (side.winner)
        AddIntPair(block, QV_KW("winner"), 1);
    AddIntPair(block, QV_KW("nation"), side.nation);
    for (auto* n = side.leaders.head; n; n = n->next)
        AddNodePair(block, QV_KW("leader"), new CIdNode(n->value));
    for (auto* n = side.unitLeaders.head; n; n = n->next)
        AddNodePair(block, QV_KW("unitleader"), new CIdNode(n->value));
    for (auto* n = side.sunk.head; n; n = n->next)
        AddNodePair(block, QV_KW("sunk"), new CIdNode(n->value));
    return block;
}

// A flag written as 1, or as the keyword yes.
bool HistoryFlagValue(const CStatementReader& reader)
{
    return ValueIsYes(reader) || (ValueIsNumber(reader) && TextToInt(reader.rhs.text) != 0);
}

int32_t HistoryNumber(const CStatementReader& reader, int32_t otherwise)
{
    // Callers pass the field's present value as `otherwise`, so a value that is not a number
    // leaves the field as it was.
    return ValueIsNumber(reader) ? TextToInt(reader.rhs.text) : otherwise;
}

// The value of a key the block does not know: a block is passed over whole.
int32_t SkipHistoryValue(CStatementReader& reader)
{
    // Without this the keys inside an unknown block would be read as if they belonged to the block
    // around it.
    if (ValueIsBlock(reader))
        return SkipScriptBlock(reader) ? 0 : -1;
    return 0;
}

int32_t ReadHistoryId(CStatementReader& reader, CObjectId& id)
{
    // A value that is no block is not an error and leaves the id untouched, which is why
    // ReadSideRecord tests the id before it lists it.
    if (!ValueIsBlock(reader))
        return 0;
    return ReadObjectId(id, reader) == -1 ? -1 : 0;
}

int32_t ReadHistoryDate(CStatementReader& reader, CGameDate& date)
{
    if (!ValueIsBlock(reader))
        return 0;
    return date.Read(reader) == -1 ? -1 : 0;
}

// Walks a block to its end, handing each key to `readKey`; stops at the first -1 from it.
template <typename ReadKey>
int32_t ReadHistoryBlock(CStatementReader& reader, ReadKey&& readKey)
{
    for (;;) {
        const int32_t r = NextInBlock(reader);
        // Only 1 means there is a key to handle. Any other result ends the walk and goes up
        // unchanged, so a failure deep inside a side record reaches Read as -1.
        if (r != 1)
            return r;
        if (readKey(reader.lhs.kind) == -1)
            return -1;
    }
}

int32_t ReadSideRecord(CStatementReader& reader, CBattleSideRecord& side)
{
    return ReadHistoryBlock(reader, [&](int32_t key) {
        int32_t result = 0;
        if (key == QV_KW("maxdivisions")) {
            side.maxDivisions = HistoryNumber(reader, side.maxDivisions);
        } else if (key == QV_KW("winner")) {
            side.winner = HistoryFlagValue(reader) ? 1 : 0;
        } else if (key == QV_KW("nation")) {
            side.nation = HistoryNumber(reader, side.nation);
        } else if (key == QV_KW("leader") || key == QV_KW("unitleader") || key == QV_KW("sunk")) {
            CObjectId id;
            result = ReadHistoryId(reader, id);
            // The three id keys share this branch, and the key picks the list. Each occurrence
            // adds one id.
            CLinkedList<CObjectId>& list =
                key == QV_KW("leader") ? side.leaders : (key == QV_KW("unitleader") ? side.unitLeaders : side.sunk);
            if (!id.IsNull())
                list.AddTail(id);
        } else {
            result = SkipHistoryValue(reader);
        }
        return result;
    });
}

// The record, or -1 at the end of input; `provinceId` is the number the block gave.
int32_t ReadBattleRecord(CStatementReader& reader, CBattleRecord& record, int32_t& provinceId)
{
    return ReadHistoryBlock(reader, [&](int32_t key) {
        int32_t result = 0;
        if (key == QV_KW("id")) {
            result = ReadHistoryId(reader, record.battleId);
        } else if (key == QV_KW("startdate")) {
            result = ReadHistoryDate(reader, record.startDate);
        } else if (key == QV_KW("enddate")) {
            result = ReadHistoryDate(reader, record.endDate);
        } else if (key == QV_KW("province")) {
            // The number is kept out of the record because Read has to check it against the map
            // before it turns it into a province id.
            provinceId = HistoryNumber(reader, provinceId);
        } else if (key == QV_KW("stillactive")) {
            record.stillActive = HistoryFlagValue(reader) ? 1 : 0;
        } else if (key == QV_KW("importance")) {
            if (ValueIsNumber(reader))
                record.importance = static_cast<float>(TextToReal(reader.rhs.text));
        } else if (key == QV_KW("isnaval")) {
            record.isNaval = HistoryFlagValue(reader) ? 1 : 0;
        } else if (key == QV_KW("tobedeleted")) {
            record.toBeDeleted = HistoryFlagValue(reader) ? 1 : 0;
        } else if (key == QV_KW("attackers") || key == QV_KW("defenders")) {
            if (ValueIsBlock(reader))
                result = ReadSideRecord(reader, key == QV_KW("attackers") ? record.attackers : record.defenders);
        } else {
            result = SkipHistoryValue(reader);
        }
        return result;
    });
}

int32_t ReadLeaderEvent(CStatementReader& reader, CLeaderEvent& event)
{
    return ReadHistoryBlock(reader, [&](int32_t key) {
        int32_t result = 0;
        if (key == QV_KW("date"))
            result = ReadHistoryDate(reader, event.date);
        else if (key == QV_KW("leader"))
            result = ReadHistoryId(reader, event.leader);
        else if (key == QV_KW("skill"))
            event.skill = HistoryNumber(reader, event.skill);
        else if (key == QV_KW("trait"))
            event.trait = HistoryNumber(reader, event.trait);
        else if (key == QV_KW("rank"))
            event.rank = HistoryNumber(reader, event.rank);
        else
            result = SkipHistoryValue(reader);
        return result;
    });
}

// An entry owns its leader event or its battle record. Deleting a null pointer does nothing, so
// there is no need to ask which of the two it holds.
void DeleteHistoryEntry(CBattleHistoryEntry* entry)
{
    if (!entry)
        return;
    delete entry->leaderEvent;
    delete entry->battle;
    delete entry;
}

}  // namespace

CBattleHistory::~CBattleHistory() { Clear(); }

// Every entry pointer and side pointer that the Collect methods gave out is dead after this. The
// order counter runs on, which does no harm because order numbers are only compared with each
// other.
void CBattleHistory::Clear()
{
    for (auto* n = entries.head; n; n = n->next)
        DeleteHistoryEntry(n->value);
    entries.RemoveAll();
    places_.clear();
    byBattle_.clear();
}

// The record's battle id must be set before this call, because the record is filed under it. From
// here on the history owns the record.
void CBattleHistory::AppendRecordEntry(CBattleRecord* record)
{
    auto* entry = new CBattleHistoryEntry;
    entry->battle = record;
    places_[record] = RecordPlace{entries.AddTail(entry), nextOrder_++};
    IndexByBattle(record);
}

void CBattleHistory::IndexByBattle(CBattleRecord* record) { byBattle_[BattleKey(record->battleId)].push_back(record); }

// Looks the record up under the battle id it holds now. It therefore has to run before that id
// changes and before the record is deleted; otherwise the old key would keep a pointer to it.
void CBattleHistory::UnindexByBattle(CBattleRecord* record)
{
    const auto it = byBattle_.find(BattleKey(record->battleId));
    if (it == byBattle_.end())
        return;
    std::vector<CBattleRecord*>& records = it->second;
    records.erase(std::remove(records.begin(), records.end(), record), records.end());
    if (records.empty())
        byBattle_.erase(it);
}

// The record nearest the tail with the battle's id, as a walk from the tail would find it.
CBattleRecord* CBattleHistory::FindRecord(const Combat* battle) const
{
    if (!battle)
        return nullptr;
    const auto it = byBattle_.find(BattleKey(battle->GetId()));
    if (it == byBattle_.end())
        return nullptr;
    if (it->second.size() == 1)
        return it->second.front();
    // The vector's own order does not tell the age: when OnBattleBegin moves an older record to a
    // new battle id, that record is pushed last. With orders 9 and 3 in the vector, 9 wins
    // wherever it stands.
    CBattleRecord* latest = nullptr;
    uint64_t latestOrder = 0;
    for (CBattleRecord* record : it->second) {
        const uint64_t order = places_.at(record).order;
        if (!latest || order > latestOrder) {
            latest = record;
            latestOrder = order;
        }
    }
    return latest;
}

CBattleRecord* CBattleHistory::FindOrCreateRecord(Combat* battle)
{
    if (!battle)
        return nullptr;
    if (CBattleRecord* found = FindRecord(battle))
        return found;
    auto* record = new CBattleRecord;
    record->startDate = HistoryToday();
    // A battle with no province object still gives its province number, and the id is built from
    // that.
    record->province = battle->province ? battle->province->GetId() : CObjectId(kKindProvince, battle->provinceId);
    record->battleId = battle->GetId();
    record->stillActive = 1;
    AppendRecordEntry(record);
    return record;
}

void CBattleHistory::RemoveRecord(CBattleRecord* record)
{
    // Each record has one entry; one the history does not hold is left alone.
    const auto it = places_.find(record);
    if (it == places_.end())
        return;
    // The node is copied out first because erasing the map entry destroys the place that held it.
    // The battle index is cleared before the delete, since that step reads the record's battle id.
    EntryNode* node = it->second.node;
    UnindexByBattle(record);
    places_.erase(it);
    DeleteHistoryEntry(node->value);
    entries.RemoveNode(node);
}

// May be called again for the same unit: the division count only rises, leaders are listed once
// and the nation is set once. The record is created even if the unit turns out to be null.
void CBattleHistory::RecordUnitJoin(Combat* battle, CUnit* unit, bool isAttacker)
{
    CBattleRecord* record = FindOrCreateRecord(battle);
    if (!record || !unit)
        return;
    CBattleSideRecord& side = SideRecordOf(*record, isAttacker);
    const CCombatSide* battleSide = BattleSideOf(battle, isAttacker);
    const CUnitList* units = battleSide ? battleSide->Units() : nullptr;
    // Keeps the highest count seen, not the present one. A side that grows to 7 divisions and
    // shrinks to 2 stays at 7, and the importance and the battle's size in the text are worked out
    // from that.
    if (units && units->GetDivisionCount() > side.maxDivisions)
        side.maxDivisions = units->GetDivisionCount();
    // One air unit on either side is enough to mark the record, and OnBattleBegin or
    // RecordBattleEnd then drops it.
    if (unit->IsAirUnit())
        record->toBeDeleted = 1;
    AppendIdOnce(side.unitLeaders, unit->GetLeader()->GetId());
    // Only ships on the defending side make the battle naval; ships that attack land units leave
    // it a land battle.
    if (!isAttacker && unit->IsNavalUnit())
        record->isNaval = 1;
    // Here 0 means that no nation is set yet. The first unit with a controller decides it, until
    // OnBattleBegin puts the side's first country in its place.
    if (side.nation == 0) {
        const CCountry* controller = unit->GetController();
        side.nation = controller ? static_cast<int32_t>(controller->GetIndex()) : 0;
    }
}

// These are the commanders of a whole side, kept apart from the leaders of single units.
// AppendBattleText uses this list to tell who led the battle from who took part.
void CBattleHistory::RecordCommander(Combat* battle, CLeader* leader, bool isAttacker)
{
    CBattleRecord* record = FindOrCreateRecord(battle);
    if (record && leader)
        AppendIdOnce(SideRecordOf(*record, isAttacker).leaders, leader->GetId());
}

// Leaving changes nothing in the record: the highest division count and the unit's leader stay, so
// the leader still finds the battle in the history.
void CBattleHistory::RecordUnitLeave(Combat*, CUnit*, bool) {}

// Expects the first units to have been recorded already, because a record without divisions on
// both sides is thrown away here. A later join would then start a new record.
void CBattleHistory::OnBattleBegin(Combat* battle)
{
    CBattleRecord* record = FindRecord(battle);
    if (!record)
        return;
    if (record->toBeDeleted || (record->attackers.maxDivisions == 0 && record->defenders.maxDivisions == 0)) {
        RemoveRecord(record);
        return;
    }
    for (bool attacker : {true, false}) {
        CBattleSideRecord& side = SideRecordOf(*record, attacker);
        // Drops commanders from the oldest on until one is left, so the last one recorded before
        // the start counts as the side's commander.
        while (side.leaders.GetCount() > 1)
            side.leaders.RemoveNode(side.leaders.head);
        const CCombatSide* battleSide = BattleSideOf(battle, attacker);
        if (battleSide && battleSide->countries.head)
            side.nation = static_cast<int32_t>(battleSide->countries.head->value);
    }
    // A battle that flares up again where the same attacker fought days ago goes on the same record.
    const int32_t today = HistoryDayNumber(HistoryToday());
    // Goes from the newest entry back. Leader events and the battle's own record are passed over,
    // and the first match ends the search.
    for (auto* n = entries.tail; n; n = n->prev) {
        CBattleRecord* other = n->value->battle;
        if (!other || other == record)
            continue;
        // The old battle must have ended 0 to 3 days ago. One that ended on day 28 of month 2 is
        // taken up again on day 1 of month 3, but no longer on day 2, when the gap is 4.
        const int32_t sinceEnd = today - HistoryDayNumber(other->endDate);
        if (!other->stillActive && other->province == record->province && sinceEnd >= 0 && sinceEnd < 4 &&
            other->attackers.nation == record->attackers.nation) {
            // The old record leaves the index under its old id, takes the new id and is filed
            // again, in that order. From then on FindRecord leads the running battle to the old
            // record, whose start date is kept.
            UnindexByBattle(other);
            other->battleId = battle->GetId();
            IndexByBattle(other);
            other->stillActive = 1;
            for (bool attacker : {true, false}) {
                CBattleSideRecord& into = SideRecordOf(*other, attacker);
                const CBattleSideRecord& from = SideRecordOf(*record, attacker);
                for (auto* m = from.unitLeaders.head; m; m = m->next)
                    AppendIdOnce(into.unitLeaders, m->value);
                for (auto* m = from.leaders.head; m; m = m->next)
                    AppendIdOnce(into.leaders, m->value);
                // The larger count is taken, not the sum: 5 divisions in the first fight and 3 in
                // the second leave 5.
                into.maxDivisions = std::max(into.maxDivisions, from.maxDivisions);
            }
            // Its leaders and counts have been copied over by now, and nothing may use the record
            // after this call.
            RemoveRecord(record);
            return;
        }
        // Bounds the search in a long history. The test comes after the match, so a battle that
        // began 40 days ago and ended yesterday can still be taken up, but nothing older in the
        // list is looked at.
        const int32_t sinceStart = today - HistoryDayNumber(other->startDate);
        if (sinceStart > 30 || sinceStart < 0)
            return;
    }
}

void CBattleHistory::RecordBattleEnd(Combat* battle)
{
    CBattleRecord* record = FindRecord(battle);
    if (!record)
        return;
    const bool strike = battle->kind == kCombatBombardNavalB || battle->kind == kCombatBombardNavalC;
    // A bombardment that met no defending division leaves no trace in the history. Those that get
    // past this point did hit something, which the winner rule below relies on.
    if (strike && record->defenders.maxDivisions == 0)
        record->toBeDeleted = 1;
    if (record->toBeDeleted || (record->attackers.maxDivisions == 0 && record->defenders.maxDivisions == 0)) {
        RemoveRecord(record);
        return;
    }
    const bool attackerLost = battle->attacker && battle->attacker->lost;
    const bool defenderLost = battle->defender && battle->defender->lost;
    // A side wins only if the other side alone lost. When both lost or neither did, both flags
    // stay 0.
    record->attackers.winner = !attackerLost && defenderLost ? 1 : 0;
    record->defenders.winner = !defenderLost && attackerLost ? 1 : 0;
    // A strike that found something to hit counts for the attacker when nobody lost.
    if (strike && !record->attackers.winner && !record->defenders.winner)
        record->attackers.winner = 1;
    record->endDate = HistoryToday();
    record->stillActive = 0;
    // Losses are kept as ids and matched to a side by the owner's country. The division object is
    // needed for that, so this has to run while the killed divisions can still be found by id;
    // those that cannot are left out.
    for (auto* n = battle->killedDivisions.head; n; n = n->next) {
        const auto* division = dynamic_cast<const CDivision*>(FindDynamicObject(n->value));
        if (!division)
            continue;
        const uint32_t country = division->GetOwnerIndex();
        for (bool attacker : {true, false}) {
            CBattleSideRecord& side = SideRecordOf(*record, attacker);
            const CCombatSide* battleSide = BattleSideOf(battle, attacker);
            if (country == static_cast<uint32_t>(side.nation) || (battleSide && battleSide->countries.Contains(country)))
                side.sunk.AddTail(n->value);
        }
    }
    const CGameDate& s = record->startDate;
    const CGameDate& e = record->endDate;
    // Counts in months of 30 days and never gives less than 2. From day 20 of month 3 to day 6 of
    // month 4 it is 30 - 20 + 6 = 16 days.
    const int32_t days = std::max(2, ((e.year - s.year) * 12 - s.month + e.month) * 30 - s.day + e.day);
    const int32_t smaller = std::min(record->attackers.maxDivisions, record->defenders.maxDivisions);
    // The smaller side sets the weight, so a large army against one division counts for little.
    // With 16 days, 4 divisions against 6 and 2 sunk, the result is 4 * 4 + 3 * 2 = 22.
    record->importance = static_cast<float>(std::sqrt(static_cast<double>(days)) * smaller +
                                            3.0 * (record->attackers.sunk.GetCount() + record->defenders.sunk.GetCount()));
}

// Of skill, trait and rank, -1 marks those the event is not about. Write leaves these out, and
// GetEntryText picks its sentence by the one that is set. Leader events go into the list only, not
// into the two battle indexes.
void CBattleHistory::AppendLeaderEvent(CLeader* leader, int32_t skill, int32_t trait, int32_t rank)
{
    if (!leader)
        return;
    auto* event = new CLeaderEvent;
    event->leader = leader->GetId();
    event->date = HistoryToday();
    event->skill = skill;
    event->trait = trait;
    event->rank = rank;
    auto* entry = new CBattleHistoryEntry;
    entry->leaderEvent = event;
    entries.AddTail(entry);
}

void CBattleHistory::RecordSkill(CLeader* leader, int32_t skill) { AppendLeaderEvent(leader, skill, -1, -1); }
void CBattleHistory::RecordRank(CLeader* leader, int32_t rank) { AppendLeaderEvent(leader, -1, -1, rank); }
void CBattleHistory::RecordTrait(CLeader* leader, int32_t trait) { AppendLeaderEvent(leader, -1, trait, -1); }

// Entries are added in the order of the history and still belong to it. Battles that are running
// are left out, as their winner and end date are not settled.
void CBattleHistory::CollectLeaderEntries(const CLeader* leader, CLinkedList<CBattleHistoryEntry*>& list) const
{
    if (!leader)
        return;
    const CObjectId& id = leader->GetId();
    for (auto* n = entries.head; n; n = n->next) {
        CBattleHistoryEntry* entry = n->value;
        if (entry->leaderEvent) {
            if (entry->leaderEvent->leader == id)
                list.AddTail(entry);
            continue;
        }
        if (!entry->battle || entry->battle->stillActive)
            continue;
        // Looks among the leaders of units and not among the commanders, so a commander is found
        // only if a unit of his joined as well.
        if (entry->battle->attackers.unitLeaders.Contains(id))
            list.AddTail(entry);
        if (entry->battle->defenders.unitLeaders.Contains(id))
            list.AddTail(entry);
    }
}

// The pointers lead into the records themselves, so they hold only until the record is removed or
// the history is cleared. A country recorded on both sides gets both.
void CBattleHistory::CollectCountrySides(int32_t country, CLinkedList<CBattleSideRecord*>& list) const
{
    for (auto* n = entries.head; n; n = n->next) {
        CBattleRecord* record = n->value->battle;
        if (!record || record->stillActive)
            continue;
        if (record->attackers.nation == country)
            list.AddTail(&record->attackers);
        if (record->defenders.nation == country)
            list.AddTail(&record->defenders);
    }
}

void CBattleHistory::AppendBattleText(std::string& out, const CLeader* leader, const CBattleRecord& record,
                                      const CBattleSideRecord& side, bool coloured) const
{
    // The side is told by its address, so `side` has to be the record's own attackers or
    // defenders. A copy would be taken for the defenders.
    const CBattleSideRecord& other = &side == &record.attackers ? record.defenders : record.attackers;
    char start[kGameDateTextSize];
    char end[kGameDateTextSize];
    FormatGameDate(start, record.startDate);
    FormatGameDate(end, record.endDate);

    std::string result;
    const char* resultText = HistoryText(side.winner ? "HIST_WINNING" : "HIST_LOSING");
    if (coloured)
        AppendFormattedText(result, side.winner ? QV_HIST_MARK "M%s" QV_HIST_MARK QV_HIST_MARK
                                                : QV_HIST_MARK "N%s" QV_HIST_MARK QV_HIST_MARK,
                            resultText);
    else
        result = resultText;

    const int32_t a = record.attackers.maxDivisions;
    const int32_t d = record.defenders.maxDivisions;
    // The smaller side weighs four times as much as the larger, and the fraction is cut off. 4
    // divisions against 10 give 3.2 + 2 = 5.2, so 5: a corps on land, a small fleet at sea.
    const int32_t n = static_cast<int32_t>(0.8 * std::min(a, d) + 0.2 * std::max(a, d));
    const char* size = record.isNaval ? HistoryText(n < 5 ? "HIST_FLOTTILA" : (n < 14 ? "HIST_SMALLFLEET" : "HIST_LARGEFLEET"))
                                      : HistoryText(n < 3 ? "HIST_DIVISION"
                                                          : (n < 6 ? "HIST_CORPS" : (n < 15 ? "HIST_ARMY" : "HIST_ARMYG")));
    const char* role = HistoryText(leader && side.leaders.Contains(leader->GetId()) ? "HIST_LEAD" : "HIST_PART");

    const char* enemyName = GetCountryName(other.nation);
    std::string enemy;
    if (coloured)
        AppendFormattedText(enemy, QV_HIST_MARK "Y%s" QV_HIST_MARK QV_HIST_MARK, enemyName ? enemyName : "");
    else
        enemy = enemyName ? enemyName : "";

    std::string date;
    // A battle that began and ended on the same day gets the text with one date.
    if (HistoryDayNumber(record.startDate) == HistoryDayNumber(record.endDate))
        AppendFormattedText(date, HistoryText("HIST_DATE"), start);
    else
        AppendFormattedText(date, HistoryText("HIST_DATE2"), start, end);
    const char* kind = HistoryText(&side == &record.attackers ? "HIST_ATTACK" : "HIST_DEFENSE");

    const CProvince* province = ProvinceAt(static_cast<int32_t>(record.province.id));
    const char* placeName = province && province->GetName() ? province->GetName() : "";
    std::string place;
    if (coloured)
        AppendFormattedText(place, QV_HIST_MARK "Y%s" QV_HIST_MARK QV_HIST_MARK, placeName);
    else
        place = placeName;

    // The land text takes the word for attack or defence as an extra third argument and the naval
    // text does not, so the arguments must keep the order that each text expects.
    if (record.isNaval)
        AppendFormattedText(out, HistoryText("HIST_LEADERNAVAL"), role, result, place, size, date, enemy);
    else
        AppendFormattedText(out, HistoryText("HIST_LEADERLAND"), role, result, kind, place, size, date, enemy);

    // The losses of the side being told about come first, then the enemy's. A side without losses
    // gets no sentence.
    for (const CBattleSideRecord* lost : {&side, &other}) {
        if (lost->sunk.IsEmpty())
            continue;
        AppendFormattedText(out, HistoryText("HIST_LOSTSHIP"), HistoryText(lost == &side ? "HIST_WE" : "HIST_THEY"));
        for (auto* m = lost->sunk.head; m; m = m->next) {
            // Only ids are stored, so the name and type come from the object as it is now, and a
            // division that can no longer be found is not named.
            const auto* division = dynamic_cast<const CDivision*>(FindDynamicObject(m->value));
            if (!division)
                continue;
            const char* shortName = GetDivisionTypeShortName(division->type);
            AppendFormattedText(out, "%s (%s)", division->name, shortName ? shortName : "");
            out += m->next ? ", " : ".";
        }
    }
    out += "\n";
}

// The text lives in a member that each call clears, so the returned pointer is good only until the
// next call; copy the text to keep it. An entry with nothing to tell gives an empty string, not
// null.
const char* CBattleHistory::GetEntryText(const CLeader* leader, const CBattleHistoryEntry* entry, bool coloured)
{
    entryText_.clear();
    if (!entry)
        return entryText_.c_str();
    if (const CLeaderEvent* event = entry->leaderEvent) {
        // The caller's leader is taken without a check against the event; only when none is given
        // is the leader looked up by the stored id.
        const CLeader* who = leader ? leader : FindLeaderById(event->leader);
        const char* name = who ? who->name.c_str() : "";
        char date[kGameDateTextSize];
        FormatGameDate(date, event->date);
        if (event->rank != -1) {
            const char* rankName = GetLeaderRankName(who ? who->category : 0, event->rank);
            AppendFormattedText(entryText_, "%s was promoted to %s at %s", name, rankName ? rankName : "", date);
        } else if (event->skill != -1) {
            AppendFormattedText(entryText_, "%s attained skill %i at %s", name, event->skill, date);
        } else if (event->trait != -1) {
            const char* traitName = GetLeaderTraitName(event->trait);
            AppendFormattedText(entryText_, "%s got the trait %s at %s", name, traitName ? traitName : "", date);
        }
        return entryText_.c_str();
    }
    const CBattleRecord* record = entry->battle;
    if (!record || record->stillActive || !leader)
        return entryText_.c_str();
    const CObjectId& id = leader->GetId();
    // The attackers are tried first, so a leader listed on both sides gets the attacker's account.
    if (record->attackers.unitLeaders.Contains(id))
        AppendBattleText(entryText_, leader, *record, record->attackers, coloured);
    else if (record->defenders.unitLeaders.Contains(id))
        AppendBattleText(entryText_, leader, *record, record->defenders, coloured);
    return entryText_.c_str();
}

// Returns a new block with the entries in list order, which Read depends on: it appends them as
// they come, and the search for a recent battle goes by that order.
CBlockNode* CBattleHistory::Write() const
{
    auto* block = new CBlockNode();
    for (auto* n = entries.head; n; n = n->next) {
        if (const CLeaderEvent* event = n->value->leaderEvent) {
            auto* e = new CBlockNode();
            AddDatePair(e, QV_KW("date"), event->date);
            AddNodePair(e, QV_KW("leader"), new CIdNode(event->leader));
            if (event->rank != -1)
                AddIntPair(e, QV_KW("rank"), event->rank);
            if (event->trait != -1)
                AddIntPair(e, QV_KW("trait"), event->trait);
            if (event->skill != -1)
                AddIntPair(e, QV_KW("skill"), event->skill);
            AddNodePair(block, QV_KW("recordedleaderevent"), e);
            continue;
        }
        const CBattleRecord* record = n->value->battle;
        // A battle that is still forming, with no divisions counted on either side, is not saved.
        // A running battle that has divisions is.
        if (!record || (record->stillActive && record->attackers.maxDivisions == 0 && record->defenders.maxDivisions == 0))
            continue;
        auto* r = new CBlockNode();
        AddNodePair(r, QV_KW("id"), new CIdNode(record->battleId));
        AddDatePair(r, QV_KW("startdate"), record->startDate);
        AddDatePair(r, QV_KW("enddate"), record->endDate);
        // Only the number is saved; Read puts the province kind back when it rebuilds the id.
        AddIntPair(r, QV_KW("province"), static_cast<int32_t>(record->province.id));
        if (record->stillActive)
            AddIntPair(r, QV_KW("stillactive"), 1);
        if (record->importance != 0.0f)
            AddFloatPair(r, QV_KW("importance"), record->importance);
        if (record->isNaval)
            AddIntPair(r, QV_KW("isnaval"), 1);
        if (record->toBeDeleted)
            AddIntPair(r, QV_KW("tobedeleted"), 1);
        AddNodePair(r, QV_KW("attackers"), WriteSideRecord(record->attackers));
        AddNodePair(r, QV_KW("defenders"), WriteSideRecord(record->defenders));
        AddNodePair(block, QV_KW("recordedbattle"), r);
    }
    return block;
}

// Replaces the present history, even if the reading then fails. What was read up to the failure
// stays in the list.
int32_t CBattleHistory::Read(CStatementReader& reader)
{
    Clear();
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r != 1)
            return r;
        const int32_t key = reader.lhs.kind;
        if (key == QV_KW("recordedbattle") && ValueIsBlock(reader)) {
            auto* record = new CBattleRecord;
            int32_t provinceId = 0;
            // The result is looked at only after the record has found an owner or been deleted, so
            // a block that breaks off halfway does not leak its record.
            const int32_t result = ReadBattleRecord(reader, *record, provinceId);
            // A record of a place the map does not have would be looked up by every text of it.
            if (!IsValidProvinceId(provinceId)) {
                LogDebug("\tWARNING : Battle history record of province %d dropped in %s, line %d.\n", provinceId,
                         reader.FileName(), reader.MessageLine());
                ++ExternalErrorCount;
                delete record;
            } else {
                record->province = CObjectId(kKindProvince, static_cast<uint32_t>(provinceId));
                AppendRecordEntry(record);
            }
            if (result == -1)
                return -1;
        } else if (key == QV_KW("recordedleaderevent") && ValueIsBlock(reader)) {
            auto* event = new CLeaderEvent;
            const int32_t result = ReadLeaderEvent(reader, *event);
            auto* entry = new CBattleHistoryEntry;
            entry->leaderEvent = event;
            // The entry goes into the list before the result is tested, so Clear will free it
            // after a failure too.
            entries.AddTail(entry);
            if (result == -1)
                return -1;
        } else {
            // Any other key ends the history; the rest of its block is passed over.
            LogDebug("\tWARNING : Unexpected key in battlehistory in %s, line %d; the rest is skipped.\n",
                     reader.FileName(), reader.MessageLine());
            ++ExternalErrorCount;
            // The key's own block is passed over first, because the second skip is for the history
            // block around it. A known key whose value is no block lands here as well.
            if (SkipHistoryValue(reader) == -1)
                return -1;
            return SkipScriptBlock(reader) ? 0 : -1;
        }
    }
}

#undef QV_HIST_MARK
