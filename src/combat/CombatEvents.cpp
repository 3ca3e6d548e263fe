// Combat events: the record a land battle keeps, a side's choice of an event, its saved block and
// the loss factors of a hit while it lasts.
#include "combat/CombatEvents.h"

#include <cmath>

#include "core/ScriptKeywords.h"
#include "core/ScriptNode.h"
#include "core/StatementReader.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "map/Province.h"
#include "platform/Random.h"
#include "units/Leader.h"
#include "units/Unit.h"
#include "units/UnitList.h"

namespace {

// Rolls for, applies, expires and saves the one event a battle can have at a time. The record
// hangs on the battle, so while it stands neither side can roll for another, and the loss factors
// read from it differ only by whether the target attacks or defends. TryCombatEvent first draws
// against the commander's skill, then once for each event open to its side, and stores and posts
// the first hit. ExpireCombatEvent frees the slot again.
struct CombatEventRow {
    const char* keyword;
    const char* name;
    const char* description;
    bool defender;
};

// Row i must describe event index i: the same index also picks the keyword id, the leader trait
// bit, the country's chance and the four loss constants, so a reordered row would mislabel events
// and give them to the wrong side.
const CombatEventRow kCombatEventRows[kCombatEventCount] = {
    {"counterattack", "CE_COUNTERATTACK", "CED_COUNTERATTACK", true},
    {"assault", "CE_ASSAULT", "CED_ASSAULT", false},
    {"encirclement", "CE_ENCIRCLEMENT", "CED_ENCIRCLEMENT", false},
    {"ambush", "CE_AMBUSH", "CED_AMBUSH", false},
    {"delay", "CE_DELAY", "CED_DELAY", true},
    {"tactical_withdrawal", "CE_TACTICAL_WITHDRAWAL", "CED_TACTICAL_WITHDRAWAL", true},
    {"breakthrough", "CE_BREAKTHROUGH", "CED_BREAKTHROUGH", false},
};

// The keyword ids of the seven events, in index order.
constexpr int32_t kFirstCombatEventKeyword = 1141;
constexpr int32_t kCombatEventDateKey = 253;

// Loss factors by event: organisation and strength of a target that attacks, then of one that
// defends, at combat 233 + 4i onwards.
constexpr int32_t kCombatEventLossBase = 233;

/** The record's until date: the date it was made plus the event's hours. */
CGameDate CombatEventUntil()
{
    CGameDate until = Today();
    until.AddHours(GameConstants.combat.integer[232]);
    return until;
}

} // namespace

// An index past the table answers false, just as an attacker's event does, so false alone does not
// prove that there is an event.
bool IsDefenderCombatEvent(uint32_t index) { return index < kCombatEventCount && kCombatEventRows[index].defender; }

const char* GetCombatEventName(uint32_t index)
{
    return index < kCombatEventCount ? TextDB.GetText(kCombatEventRows[index].name) : "";
}

const char* GetCombatEventDescription(uint32_t index)
{
    return index < kCombatEventCount ? TextDB.GetText(kCombatEventRows[index].description) : "";
}

const char* CombatEventToToken(uint32_t index)
{
    return kCombatEventRows[index < kCombatEventCount ? index : kCombatEventBreakthrough].keyword;
}

uint32_t CombatEventFromKeyword(int32_t keywordId)
{
    // Signed, so that an id below the first keyword turns negative and is rejected: 1141 gives 0,
    // 1147 gives 6, while 1140 and 1148 both give none.
    const int32_t i = keywordId - kFirstCombatEventKeyword;
    return i >= 0 && i < static_cast<int32_t>(kCombatEventCount) ? static_cast<uint32_t>(i) : kCombatEventNone;
}

float CombatEventRecord::GetStrengthFactor(bool targetIsAttacker) const
{
    if (index >= kCombatEventCount)
        return 1.0f;
    // Assault (index 1) reads 233 + 4 + 1 = 238 for an attacking target and 240 for a defending
    // one; the organisation factors sit just before them, at 237 and 239.
    return GameConstants.combat.value[kCombatEventLossBase + 4 * static_cast<int32_t>(index) + (targetIsAttacker ? 1 : 3)];
}

float CombatEventRecord::GetOrganisationFactor(bool targetIsAttacker) const
{
    if (index >= kCombatEventCount)
        return 1.0f;
    return GameConstants.combat.value[kCombatEventLossBase + 4 * static_cast<int32_t>(index) + (targetIsAttacker ? 0 : 2)];
}

CombatEventRecord* MakeCombatEventRecord(uint32_t index)
{
    auto* record = new CombatEventRecord;
    record->index = index;
    record->until = CombatEventUntil();
    return record;
}

void Combat::ExpireCombatEvent()
{
    if (!combatEvent)
        return;
    if (Today().IsAfter(combatEvent->until)) {
        delete combatEvent;
        // Must be cleared along with the delete, since TryCombatEvent takes any non-null pointer
        // as an event still running.
        combatEvent = nullptr;
    }
}

void CCombatSide::TryCombatEvent()
{
    // A side nobody commands yet makes no attempt.
    if (!battle || battle->combatEvent || !commander)
        return;
    CCountry* country = ::GetCountry(static_cast<uint32_t>(countryId));
    if (!country)
        return;
    const auto& k = GameConstants.combat;
    const float skill = commander->GetEffectiveSkill();
    // In thousandths, to match the draw below: skill 5 gives 25, a 2.5% chance of getting as far
    // as the events.
    float chance = skill * skill;

    bool hq = false;
    float hqFactor = 1.0f;
    float speedSum = 0.0f;
    int32_t unitCount = 0;
    if (CUnitList* units = GetUnits())
        for (CLinkedListNode<CUnit*>* n = units->head; n; n = n->next) {
            CUnit* u = n->value;
            if (!u)
                continue;
            if (u->IsHQInReach()) {
                hq = true;
                // With several headquarters in reach the last in the list sets the factor; one
                // without an owner counts as 1.
                hqFactor = u->GetOwner() ? u->GetOwner()->sce_frequency : 1.0f;
            }
            speedSum += u->GetSpeed(u->GetProvince());
            ++unitCount;
        }
    // A side without units gets a mean of 0 instead of a division by zero.
    const float meanSpeed = unitCount > 0 ? speedSum / static_cast<float>(unitCount) : 0.0f;
    if (hq)
        chance *= hqFactor;
    if (!(static_cast<float>(plat::Random() % 1000) < chance))
        return;

    const bool defender = isAttacker == 0;
    // The first event to hit ends the search, so index order matters: with thresholds of 20 for
    // both, an attacker's assault comes up 20% of the time and encirclement only 16%.
    for (uint32_t i = 0; i < kCombatEventCount; ++i) {
        if (IsDefenderCombatEvent(i) != defender)
            continue;
        // From a fraction to percent: 0.05 becomes 5, or 15 with a headquarters in reach. The
        // expert's bonus is added after that tripling and so is not tripled itself.
        float p = 100.0f * country->combat_event_chance[i];
        if (hq)
            p *= 3.0f;
        // combat 84 is held already multiplied by 100.
        if (commander->traits & (1u << (kFirstCombatEventTrait + static_cast<int32_t>(i))))
            p += k.value[84];
        if (i == kCombatEventEncirclement || i == kCombatEventBreakthrough) {
            // Only speed above constant 229 counts, capped at constant 230. If constant 231 were
            // 0.1, an excess of 2 would multiply the chance, expert bonus included, by 1.2.
            float x = meanSpeed - k.value[229];
            if (x > 0.0f) {
                if (x > k.value[230])
                    x = k.value[230];
                p *= x * k.value[231] + 1.0f;
            }
        }
        // The fraction is dropped, so 7.9 counts as 7 and anything below 1 can never hit.
        const int32_t threshold = static_cast<int32_t>(std::trunc(p));
        if (plat::Random() % 100 < threshold) {
            delete battle->combatEvent;
            battle->combatEvent = MakeCombatEventRecord(i);
            // The others learn it from this machine; their own record starts at their own now.
            auto* event = new CKVEvent18(_CKVEVT_SET_COMBAT_EVENT_, battle->GetId());
            event->SetU32(14, i);
            SendEventToNetworkNow(event);
            return;
        }
    }
}

CBlockNode* WriteCombatEventBlock(const CombatEventRecord& record)
{
    auto* block = new CBlockNode();
    // A record without an event is written under a word no event has, so that it loads as none
    // again rather than as a breakthrough.
    const int32_t token =
        record.index < kCombatEventCount ? kFirstCombatEventKeyword + static_cast<int32_t>(record.index) : kKeyNo;
    block->AppendChild(new CPairNode(kKeyType, new CTokenNode(token)));
    block->AppendChild(new CPairNode(kCombatEventDateKey, record.until.Write()));
    return block;
}

int32_t ReadCombatEventBlock(CStatementReader& reader, CombatEventRecord& record)
{
    // Keys may come in any order and a repeated one overwrites the earlier. The record is filled
    // in place: a missing key leaves its field as the caller set it, and a failure leaves what was
    // read so far.
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r != 1)
            return r == 0 ? 0 : r;
        if (reader.lhs.kind == kKeyType) {
            // An unknown word is no error here; it loads as no event, which is neutral for losses.
            record.index = CombatEventFromKeyword(reader.rhs.kind);
        } else if (reader.lhs.kind == kCombatEventDateKey && reader.rhs.kind == kTokenOpenBrace) {
            const int32_t d = record.until.Read(reader);
            if (d < 0)
                return d;
        } else {
            reader.ReportError("CombatEvent : Unexpected field");
            return -2;
        }
    }
}

