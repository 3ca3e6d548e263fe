/*
 * Keeps a war's two sides and their scores, works out how the war stands, and reads and writes it
 * as script blocks. CWar owns both alliances; each CWarSide borrows its alliance through
 * SetAttackers or SetDefenders, so a side must be set there for its scores to be written. Score
 * records are indexed by the scoring country, then by the enemy, and are made on first non-const
 * access. ComputeWarScore ignores these records and goes by who controls which province; its
 * stored breakdown feeds FormatScoreSummary. The Read methods expect the opening brace to be
 * consumed already and pass a non-zero result upwards.
 */
#include "country/war/War.h"

#include <algorithm>
#include <string>
#include <utility>

#include "country/CountryTable.h"
#include "core/Format.h"
#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "core/Rounding.h"
#include "core/StatementReader.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTags.h"
#include "map/Province.h"
#include "scenario/ScriptHelpers.h"

namespace {


/** A statement's key as a country: the id, 0 for a tag not in the registry, -1 for no tag text. */
int64_t KeyCountry(const CStatementReader& reader)
{
    // The two failures are kept apart because callers treat them differently: 0 ends the read with
    // an error, while -1 merely passes the statement over.
    if (reader.lhs.kind != kTokenText)
        return -1;
    return GetCountryIdByTag(reader.lhs.text);
}

/** Passes over the value of a statement that is not read. */
bool SkipStatementValue(CStatementReader& reader)
{
    // A plain value needs no further reading; a block must be passed over, or its contents would
    // be taken for statements of the enclosing block.
    return !ValueIsBlock(reader) || SkipScriptBlock(reader);
}

// A non-zero id stands alone and the side is ignored; 0 means the whole side. With 0 and no side
// the list stays empty.
void CollectList(CLinkedList<uint32_t>& out, uint32_t single, const CAlliance* side)
{
    if (single != 0) {
        out.AddTail(single);
        return;
    }
    if (side)
        for (const CLinkedListNode<uint32_t>* n = side->members.head; n; n = n->next)
            out.AddTail(n->value);
}

/** Worth, count, held worth, held count and capitals held of the provinces of `owners` that a
 *  country of `holders` controls. */
struct ProvinceTally {
    double total = 0.0;
    int32_t count = 0;
    double held = 0.0;
    int32_t heldCount = 0;
    int32_t capitals = 0;
};

// Adds to the tally, so one tally covers a whole list of owners. An owner with provinces worth 10,
// 20 and 30, whose capital is the last and the one province a holder controls, adds total 60,
// count 3, held 30, held count 1 and capitals 1.
void TallyProvinces(ProvinceTally& tally, const CLinkedList<uint32_t>& owners, const CLinkedList<uint32_t>& holders)
{
    for (const CLinkedListNode<uint32_t>* x = owners.head; x; x = x->next) {
        CCountry* owner = GetCountry(x->value);
        if (!owner)
            continue;
        for (const CLinkedListNode<uint32_t>* p = owner->owned_provinces.head; p; p = p->next) {
            if (!IsProvinceIdInMap(static_cast<int32_t>(p->value)))
                continue;
            const CProvince* province = GetProvince(p->value);
            // The worth is estimated for the owner, whoever controls the province, so held and
            // total are on the same scale and their ratio is a true share.
            const double v = province->EstimateValue(owner);
            tally.total += v;
            tally.count += 1;
            const CCountry* controller = province->controller;
            // A province in the hands of a country outside the holders still counts in the total,
            // but not as held.
            if (controller && holders.Contains(controller->GetIndex())) {
                tally.held += v;
                tally.heldCount += 1;
                if (static_cast<int32_t>(p->value) == owner->capital)
                    tally.capitals += 1;
            }
        }
    }
}

}  // namespace

void CWarScoreRecord::Clear()
{
    for (uint8_t& s : score)
        s = 0;
}

void CWarScoreRecord::SetScore(uint32_t enemy, uint32_t value)
{
    // The cap is applied before the value becomes a byte: 300 is stored as 95, where a bare cast
    // would give 44. An enemy id past the table is ignored.
    if (enemy < static_cast<uint32_t>(kCountryTableSize))
        score[enemy] = static_cast<uint8_t>(value > kWarScoreCeiling ? kWarScoreCeiling : value);
}

void CWarScoreRecord::AddScore(uint32_t enemy, uint32_t amount)
{
    // The id is checked here as well because the old score is read before SetScore gets its turn.
    // The sum is made in 32 bits, so 90 plus 10 reaches SetScore as 100 and is stored as 95.
    if (enemy < static_cast<uint32_t>(kCountryTableSize))
        SetScore(enemy, static_cast<uint32_t>(score[enemy]) + amount);
}

int32_t CWarScoreRecord::Read(CStatementReader& reader)
{
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r != 1)
            return r == 0 ? 0 : -1;
        const int64_t enemy = KeyCountry(reader);
        if (enemy == 0) {
            reader.ReportError("illegal tag");
            return -2;
        }
        // Statements without a country tag or a numeric value are passed over, so they do not stop
        // the read; a block that cannot be skipped does.
        if (enemy < 0 || !ValueIsNumber(reader)) {
            if (!SkipStatementValue(reader))
                return -1;
            continue;
        }
        // As a byte, as the file has it: only writers keep the ceiling.
        score[enemy] = static_cast<uint8_t>(TextToInt(reader.rhs.text));
    }
}

CScriptNode* CWarScoreRecord::Write() const
{
    auto* block = new CBlockNode();
    // Zero scores are left out: a fresh record starts at zero, so reading the block into one
    // restores them without a line of their own.
    for (int32_t i = 0; i < kCountryTableSize; ++i)
        if (score[i] != 0)
            block->AppendChild(new CPairNode(new CIdNode(CObjectId(kKindCountry, static_cast<uint32_t>(i))),
                                             new CIntNode(score[i])));
    return block;
}

CWarScoreRecord& CWarScoreTable::operator[](uint32_t country)
{
    // Callers keep ids in the table; one past it lands on the first slot rather than off the array.
    std::unique_ptr<CWarScoreRecord>& slot = slots[country < slots.size() ? country : 0];
    // Each record is allocated on its own, so a reference handed out here stays valid while others
    // are made, until ClearAll lets it go.
    if (!slot)
        slot = std::make_unique<CWarScoreRecord>();
    return *slot;
}

const CWarScoreRecord& CWarScoreTable::operator[](uint32_t country) const
{
    // One shared zero record answers for ids that have none, so a const lookup allocates nothing
    // and its reference never dangles.
    static const CWarScoreRecord kZero;
    return country < slots.size() && slots[country] ? *slots[country] : kZero;
}

void CWarScoreTable::ClearAll()
{
    for (std::unique_ptr<CWarScoreRecord>& slot : slots)
        slot.reset();
}

// Moves the new id into the old id's place in two steps. With old 7 and new 12, record 12 becomes
// a copy of record 7, then each made record's score against 12 becomes its score against 7. What
// is stored under 7 is left as it was. Both ids must lie in the table or nothing happens.
void CWarSide::ReplaceCountry(uint32_t newId, uint32_t oldId)
{
    if (newId >= static_cast<uint32_t>(kCountryTableSize) || oldId >= static_cast<uint32_t>(kCountryTableSize))
        return;
    if (newId != oldId) {
        // Has is asked first so that no record is made just to hold zeros; without an old record,
        // an existing new one is wiped instead.
        if (records.Has(oldId))
            records[newId] = std::as_const(records)[oldId];
        else if (records.Has(newId))
            records[newId].Clear();
    }
    // A record never made scores zero against the old id, as it does against the new one.
    records.ForEachMade([&](CWarScoreRecord& record) { record.SetScore(newId, record.score[oldId]); });
}

int32_t CWarSide::Read(CStatementReader& reader)
{
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r != 1)
            return r == 0 ? 0 : -1;
        const int64_t country = KeyCountry(reader);
        if (country == 0) {
            reader.ReportError("illegal tag");
            return -2;
        }
        if (country < 0 || !ValueIsBlock(reader)) {
            if (!SkipStatementValue(reader))
                return -1;
            continue;
        }
        // The lookup makes the record if needed. A second block for the same country goes into the
        // same record and replaces just the scores it names.
        const int32_t result = records[country].Read(reader);
        if (result != 0)
            return result;
    }
}

CScriptNode* CWarSide::Write() const
{
    // The alliance decides what is saved: scores of a country no longer among its members are not
    // written. The const lookup makes no record, so a member without one gets an empty block.
    // Without an alliance the whole block is empty.
    auto* block = new CBlockNode();
    if (alliance)
        for (const CLinkedListNode<uint32_t>* m = alliance->members.head; m; m = m->next)
            if (m->value < static_cast<uint32_t>(kCountryTableSize))
                block->AppendChild(new CPairNode(new CIdNode(CObjectId(kKindCountry, m->value)),
                                                 std::as_const(records)[m->value].Write()));
    return block;
}

CWar::~CWar()
{
    delete attackers;
    attackers = nullptr;
    delete defenders;
    defenders = nullptr;
    // Both score tables point at the alliances just deleted, so the pointers are cleared with
    // them.
    attacker_scores.alliance = defender_scores.alliance = nullptr;
    declarations.RemoveAll();
}

void CWar::SetAttackers(CAlliance* side)
{
    // Setting the side already in place must do nothing, since the delete below would free the
    // very object being set. Null is accepted and drops the side.
    if (side == attackers)
        return;
    delete attackers;
    attackers = side;
    if (side)
        side->war_side = 1;
    // Keeps the score table on the same object as the war's side; otherwise it would still point
    // at the deleted alliance.
    attacker_scores.alliance = side;
}

void CWar::SetDefenders(CAlliance* side)
{
    if (side == defenders)
        return;
    delete defenders;
    defenders = side;
    if (side)
        side->war_side = 1;
    defender_scores.alliance = side;
}

void CWar::CreateSides()
{
    if (!attackers) {
        auto* side = new CAlliance();
        side->AssignNewId();
        SetAttackers(side);
    }
    if (!defenders) {
        auto* side = new CAlliance();
        side->AssignNewId();
        SetDefenders(side);
    }
}

CWarScoreRecord& CWar::GetParticipantRecord(uint32_t countryIndex)
{
    // A country on neither side gets a defender record, and an id past the table shares slot 0, so
    // callers should check membership first where that matters. A missing record is made.
    const uint32_t slot = countryIndex < static_cast<uint32_t>(kCountryTableSize) ? countryIndex : 0;
    if (attackers && attackers->IsMember(countryIndex))
        return attacker_scores.records[slot];
    return defender_scores.records[slot];
}

// Score is 20 points per capital of difference, plus the enemy's loss, minus our own. Say 50 of
// 200 enemy worth is held in 3 provinces including a capital, and 10 of our 100 is lost in 1
// province: the losses are 25 and 10, and the score is 20 + 25 - 10 = 35. An own or enemy id of 0
// takes in the whole side.
int32_t CWar::ComputeWarScore(uint32_t country, uint32_t own, uint32_t enemy, uint8_t store)
{
    // A country that is not among the attackers is treated as a defender, even when it is on
    // neither side.
    const bool attacking = attackers && attackers->IsMember(country);
    CLinkedList<uint32_t> listA;
    CLinkedList<uint32_t> listB;
    CollectList(listA, own, attacking ? attackers : defenders);
    CollectList(listB, enemy, attacking ? defenders : attackers);

    ProvinceTally enemyTally;
    ProvinceTally ownTally;
    // List B counts only once list A's first country is there to hold anything.
    if (listA.head && GetCountry(listA.head->value))
        TallyProvinces(enemyTally, listB, listA);
    TallyProvinces(ownTally, listA, listB);
    // The floors keep the divisions below defined: a side with no counted province has total 1 and
    // held 0, thus a loss of 0 percent.
    if (enemyTally.total < 1.0)
        enemyTally.total = 1.0;
    if (ownTally.total < 1.0)
        ownTally.total = 1.0;
    if (enemyTally.count < 1)
        enemyTally.count = 1;
    if (ownTally.count < 1)
        ownTally.count = 1;

    const double enemyLoss = 100.0 * enemyTally.held / enemyTally.total;
    const double ownLoss = 100.0 * ownTally.held / ownTally.total;
    // Each loss is the larger of the share of worth and the lead in provinces held, taken directly
    // as points. Holding 30 more provinces than the other side gives 30, even if they are worth
    // just 5 percent.
    const double x = std::max(enemyLoss, static_cast<double>(enemyTally.heldCount - ownTally.heldCount));
    const double y = std::max(ownLoss, static_cast<double>(ownTally.heldCount - enemyTally.heldCount));
    double score = 20.0 * static_cast<double>(enemyTally.capitals - ownTally.capitals) + x - y;
    // The raw tallies are kept, before clamping and rounding but after the floors, so
    // FormatScoreSummary can divide by the stored totals.
    if (store) {
        breakdown_values[0] = static_cast<float>(enemyTally.held);
        breakdown_values[1] = static_cast<float>(enemyTally.total);
        breakdown_values[2] = static_cast<float>(ownTally.held);
        breakdown_values[3] = static_cast<float>(ownTally.total);
        breakdown_counts[0] = enemyTally.heldCount;
        breakdown_counts[1] = enemyTally.count;
        breakdown_counts[2] = ownTally.heldCount;
        breakdown_counts[3] = ownTally.count;
        breakdown_counts[4] = ownTally.capitals;
        breakdown_counts[5] = enemyTally.capitals;
    }
    // Capitals can push the sum past the range: a full loss of 100 plus three capitals makes 160,
    // which becomes 100.
    if (score < -100.0)
        score = -100.0;
    if (score > 100.0)
        score = 100.0;
    return RoundHalfEven(score);
}

const char* CWar::FormatScoreSummary(uint32_t country, uint32_t own, uint32_t enemy)
{
    static std::string summary;
    // Called for its stored breakdown, which this overwrites; the returned score is not used.
    ComputeWarScore(country, own, enemy, 1);
    const double enemyLoss = 100.0 * breakdown_values[0] / breakdown_values[1];
    const double ownLoss = 100.0 * breakdown_values[2] / breakdown_values[3];
    // The losses are rounded before they are summed, so the total shown is built from the same
    // whole numbers as the lines above it.
    const int32_t x = RoundHalfEven(
        std::max(enemyLoss, static_cast<double>(breakdown_counts[0] - breakdown_counts[2])));
    const int32_t y = RoundHalfEven(
        std::max(ownLoss, static_cast<double>(breakdown_counts[2] - breakdown_counts[0])));
    int32_t sum = 20 * (breakdown_counts[5] - breakdown_counts[4]) - y + x;
    if (sum > 100)
        sum = 100;
    char line[1024];
    summary.clear();
    // The checked formatter writes a conversion that does not match its argument as it stands.
    auto add = [&](const char* key, auto... args) {
        FormatText(line, sizeof line, TextDB.GetText(key), args...);
        if (!summary.empty())
            summary += "\n";
        summary += line;
    };
    add("WS_1", static_cast<int32_t>(breakdown_values[0]), static_cast<int32_t>(breakdown_values[1]), x);
    add("WS_2", static_cast<int32_t>(breakdown_values[2]), static_cast<int32_t>(breakdown_values[3]), y);
    add("WS_3", breakdown_counts[5], 20 * breakdown_counts[5]);
    add("WS_4", breakdown_counts[4], 20 * breakdown_counts[4]);
    add("WS_SUM", sum);
    return summary.c_str();
}

int32_t CWar::Read(CStatementReader& reader)
{
    // Collected here and applied after the loop, so the place of the id within the block does not
    // matter.
    CObjectId readId;
    CLinkedList<int32_t> seen;
    int32_t result = 0;
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r == -1) {
            result = -1;
            break;
        }
        if (r == 0)
            break;
        const int32_t key = reader.lhs.kind;
        reader.NoteSection(seen);
        const bool side = key == QV_KW("attackers") || key == QV_KW("defenders");
        const bool scores = key == QV_KW("attackerscore") || key == QV_KW("defenderscore");
        if (key == QV_KW("id")) {
            if (ValueIsBlock(reader) && ReadObjectId(readId, reader) == -1) {
                result = -1;
                break;
            }
        } else if (key == QV_KW("date") || key == QV_KW("enddate")) {
            if (!ValueIsBlock(reader))
                continue;
            CGameDate& date = key == QV_KW("date") ? start_date : end_date;
            // Reset before reading, so a repeated date does not keep parts of the one before.
            date = CGameDate();
            if (date.Read(reader) == -1) {
                result = -1;
                break;
            }
        } else if (side || scores) {
            if (!ValueIsBlock(reader)) {
                reader.ReportError("no left curly");
                continue;
            }
            // The alliance is handed to the war before it is read, so if the read fails it is
            // still owned and is deleted with the war.
            if (side) {
                auto* alliance = new CAlliance();
                alliance->war_side = 1;
                // The side it replaces goes with it.
                if (key == QV_KW("attackers"))
                    SetAttackers(alliance);
                else
                    SetDefenders(alliance);
                result = alliance->Read(reader);
            } else {
                result = (key == QV_KW("attackerscore") ? attacker_scores : defender_scores).Read(reader);
            }
            if (result != 0)
                break;
        } else {
            reader.ReportError("WAR : Unexpected field");
            result = -2;
            break;
        }
    }
    // Done after a failed read too, so the war has an identifier either way. An id it already had
    // is kept when the block names none.
    if (readId == kNullId) {
        if (GetId() == kNullId)
            AssignNewId();
    } else {
        SetId(readId);
    }
    // The result stays 0 here, so a caller that needs both sides must ask HasBothSides itself.
    if (result == 0 && !HasBothSides()) {
        ++ExternalErrorCount;
        if (ErrorDialogSwitch)
            CriticalError("%s", "War specified without both attacker and defender ");
        LogDebug("\t%s\n", "War specified without both attacker and defender ");
    }
    return result;
}

CScriptNode* CWar::Write()
{
    auto* block = new CBlockNode();
    AddNodePair(block, QV_KW("id"), new CIdNode(GetId()));
    AddDatePair(block, QV_KW("date"), start_date);
    AddDatePair(block, QV_KW("enddate"), end_date);
    // The scores may stand before the sides because Read ties each table to its alliance when the
    // side is set, whatever the order. For a missing side the score block is written empty and the
    // side itself is left out.
    AddNodePair(block, QV_KW("defenderscore"), defender_scores.Write());
    AddNodePair(block, QV_KW("attackerscore"), attacker_scores.Write());
    if (attackers)
        AddNodePair(block, QV_KW("attackers"), attackers->Write());
    if (defenders)
        AddNodePair(block, QV_KW("defenders"), defenders->Write());
    return block;
}

CWar* FindWar(const CObjectId& warId)
{
    // The cast also gives null when the identifier belongs to an object that is not a war.
    return dynamic_cast<CWar*>(FindDynamicObject(warId));
}
