// The `combat` block of a saved game: a running battle's sides, phase count, flags, combat event,
// sunk ships, naval positions and equipment tallies, and its restart on loading.
#include "combat/CombatBlock.h"

#include <climits>
#include <vector>

#include "combat/Battles.h"
#include "combat/CombatEvents.h"
#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "core/ScriptKeywords.h"
#include "core/ScriptNode.h"
#include "core/StatementReader.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "map/Province.h"
#include "scenario/GameSession.h"
#include "scenario/ScriptHelpers.h"
#include "units/Equipment.h"
#include "units/Unit.h"

namespace {

// Both the writer and BlockKindOf go through this one table, so a word changed here changes in
// saving and loading together. A kind outside 1..8 gives 0.
int32_t BlockKindKeyword(int32_t kind)
{
    switch (kind) {
    case kCombatLand: return QV_KW("land");
    case kCombatNaval: return QV_KW("naval");
    case kCombatAir: return QV_KW("air");
    case kCombatBombardLand: return QV_KW("tactical_bomber");
    case kCombatBombardNaval: return QV_KW("naval_bomber");
    case kCombatStrategic: return QV_KW("strategic_bomber");
    case kCombatBombardNavalB: return QV_KW("naval_port_strike");
    case kCombatBombardNavalC: return QV_KW("naval_airbase_strike");
    default: return 0;
    }
}

/** The kind a keyword names; the old kind for any other word. */
int32_t BlockKindOf(int32_t keyword, int32_t kind)
{
    // The search relies on the kinds being contiguous from 1 to 8. A kind added after the last one
    // needs both a case above and a new upper bound here.
    for (int32_t k = kCombatLand; k <= kCombatBombardNavalC; ++k)
        if (BlockKindKeyword(k) == keyword)
            return k;
    return kind;
}

// Limits a value to 0..1, so 1.7 becomes 1 and -0.2 becomes 0.
float BlockClamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// A null list gives an empty block, so the attackers and defenders keys are written even for a
// side without units.
CBlockNode* BlockUnitList(const CUnitList* units)
{
    auto* block = new CBlockNode();
    for (const auto* n = units ? units->head : nullptr; n; n = n->next)
        if (n->value)
            block->AppendChild(new CPairNode(QV_KW("id"), n->value->GetId().MakeNode()));
    return block;
}

/** The `id` entries of a side's block; false for any other entry or an id that does not read. */
bool BlockReadUnits(CStatementReader& reader, std::vector<CUnit*>& units)
{
    // NextInBlock gives 0 at the end of the block and 1 for an entry; anything else fails the
    // list.
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r == 0)
            return true;
        if (r != 1 || reader.lhs.kind != QV_KW("id") || !ValueIsBlock(reader))
            return false;
        CObjectId id;
        if (ReadObjectId(id, reader) != 0)
            return false;
        // An id that reads well but names no registered unit is passed over without failing, so
        // the units have to be registered before the battle is read. The caller must be ready for
        // a list shorter than the file's, even an empty one.
        if (auto* unit = dynamic_cast<CUnit*>(FindDynamicObject(id)))
            units.push_back(unit);
    }
}

// Null when the side is not a naval one; callers test for it before using positioning.
CNavalCombatSide* BlockNavalSide(CCombatSide* side) { return dynamic_cast<CNavalCombatSide*>(side); }

}  // namespace

// One equipment kind's block, with up to two entries per country: gains as a positive number,
// losses as a negative one. Null means there is nothing to write, and the caller then leaves the
// key out.
CBlockNode* WriteEquipmentTally(const Combat& battle, int32_t kind)
{
    if (kind < 0 || kind >= kEquipmentKinds)
        return nullptr;
    CBlockNode* block = nullptr;
    for (const auto* n = battle.equipmentTallies.head; n; n = n->next) {
        const Combat::EquipmentTally* t = n->value;
        if (!t)
            continue;
        // A country without a tag is left out, since the reader finds the country by its tag
        // alone.
        const char* tag = GetCountryTag(t->country);
        if (!tag || !*tag)
            continue;
        // The sign tells the two counters apart on reading. With 3 gained and 2 lost the country's
        // tag appears twice, with 3 and with -2; a zero counter writes no entry.
        const int32_t values[2] = {t->gained[kind] > 0 ? t->gained[kind] : 0, t->lost[kind] > 0 ? -t->lost[kind] : 0};
        for (int32_t value : values) {
            if (value == 0)
                continue;
            if (!block)
                block = new CBlockNode();
            block->AppendChild(new CPairNode(new CTokenNode(tag), new CIntNode(value)));
        }
    }
    return block;
}

// Reads one kind's entries into a list shared by all kinds, so a country met under several kinds
// keeps a single record. Returns 0, or -2 on a bad entry; records made before the failure stay in
// the list for the caller to free. The kind must already be a valid array index.
int32_t ReadEquipmentTally(CStatementReader& reader, int32_t kind, CLinkedList<Combat::EquipmentTally*>& tallies)
{
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r == 0)
            return 0;
        if (r != 1)
            return -2;
        const uint32_t country = GetCountryIdByTag(reader.lhs.text);
        if (country == 0 || !ValueIsNumber(reader)) {
            reader.ReportError("illegal tag");
            return -2;
        }
        Combat::EquipmentTally* record = nullptr;
        for (auto* n = tallies.head; n && !record; n = n->next)
            if (n->value && n->value->country == country)
                record = n->value;
        if (!record) {
            record = new Combat::EquipmentTally;
            record->country = country;
            tallies.AddTail(record);
        }
        // The value replaces the counter and is not added to it, so for a repeated country and
        // sign the last entry wins. INT32_MIN has no positive counterpart in 32 bits and becomes
        // INT32_MAX.
        const int32_t value = TextToInt(reader.rhs.text);
        if (value >= 0)
            record->gained[kind] = value;
        else
            record->lost[kind] = value == INT32_MIN ? INT32_MAX : -value;
    }
}

CBlockNode* WriteCombatBlock(const Combat& battle)
{
    auto* block = new CBlockNode();
    auto add = [block](int32_t key, CScriptNode* value) { block->AppendChild(new CPairNode(key, value)); };
    add(QV_KW("id"), battle.GetId().MakeNode());
    add(QV_KW("type"), new CTokenNode(BlockKindKeyword(battle.kind)));
    add(QV_KW("province"), new CIntNode(static_cast<int32_t>(battle.provinceId)));
    add(QV_KW("date"), battle.startDate.Write());
    // Only unit ids are written for a side, not its countries or commander; on loading, the sides
    // are filled by joining these units again.
    add(QV_KW("attackers"), BlockUnitList(battle.attacker->Units()));
    add(QV_KW("defenders"), BlockUnitList(battle.defender->Units()));
    if (const auto* naval = dynamic_cast<const Navalcombat*>(&battle)) {
        add(QV_KW("distance"), new CFloatNode(naval->distance));
        const CNavalCombatSide* a = BlockNavalSide(battle.attacker);
        const CNavalCombatSide* d = BlockNavalSide(battle.defender);
        // The fallback of 0.5 for a side that is not naval equals the reader's default for a
        // missing key.
        add(QV_KW("attacker_position"), new CFloatNode(a ? a->positioning : 0.5f));
        add(QV_KW("defender_position"), new CFloatNode(d ? d->positioning : 0.5f));
    }
    if (battle.combatEvent)
        add(QV_KW("event"), WriteCombatEventBlock(*battle.combatEvent));
    for (const auto* n = battle.killedDivisions.head; n; n = n->next)
        add(QV_KW("sunk"), n->value.MakeNode());
    // Both flags share one key and are told apart by order alone: the attacker's must come first,
    // as the reader counts them.
    add(QV_KW("surprise"), new CBoolNode(battle.attacker->surprised != 0));
    add(QV_KW("surprise"), new CBoolNode(battle.defender->surprised != 0));
    add(QV_KW("frequency"), new CIntNode(battle.hours));
    if (GameConstants.mod.on2[7])
        for (int32_t e = 0; e < kEquipmentKinds; ++e)
            if (CBlockNode* tally = WriteEquipmentTally(battle, e))
                add(EquipmentToken(e), tally);
    return block;
}

// Works in two stages: the whole block is parsed into locals, then the battle is created and
// filled, so a parse error leaves no half-built battle behind. False means the block failed. True
// can still come with a null out, when the battle read well but was dropped for want of units.
bool ReadCombatBlock(CStatementReader& reader, Combat** out)
{
    if (out)
        *out = nullptr;
    CObjectId id;
    int32_t kind = 0, province = 0, frequency = 0, surprises = 0;
    // These defaults stand when the file lacks the key; only a naval battle uses them.
    float distance = 1.0f, positions[2] = {0.5f, 0.5f};
    bool surprised[2] = {false, false};
    CGameDate date;
    CombatEventRecord* event = nullptr;
    std::vector<CUnit*> attackers, defenders;
    std::vector<CObjectId> sunk;
    CLinkedList<Combat::EquipmentTally*> tallies;
    // Frees whatever the locals still own. It also serves as plain cleanup on the paths that
    // return true, where its false result is ignored; anything handed to the battle must be
    // cleared from the locals first.
    auto fail = [&]() {
        delete event;
        for (auto* n = tallies.head; n; n = n->next)
            delete n->value;
        tallies.RemoveAll();
        return false;
    };

    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r == 0)
            break;
        if (r != 1)
            return fail();
        const int32_t key = reader.lhs.kind;
        if (key == QV_KW("id")) {
            if (!ValueIsBlock(reader) || ReadObjectId(id, reader) != 0)
                return fail();
        } else if (key == QV_KW("type")) {
            kind = BlockKindOf(reader.rhs.kind, kind);
        } else if (key == QV_KW("province")) {
            province = TextToInt(reader.rhs.text);
        } else if (key == QV_KW("frequency")) {
            frequency = TextToInt(reader.rhs.text);
        } else if (key == QV_KW("date")) {
            // The date reader signals failure with a negative result, while the id and event
            // readers do so with any nonzero one.
            if (!ValueIsBlock(reader) || date.Read(reader) < 0)
                return fail();
        } else if (key == QV_KW("attackers") || key == QV_KW("defenders")) {
            if (!ValueIsBlock(reader) || !BlockReadUnits(reader, key == QV_KW("attackers") ? attackers : defenders))
                return fail();
        } else if (key == QV_KW("distance")) {
            distance = static_cast<float>(TextToReal(reader.rhs.text));
        } else if (key == QV_KW("attacker_position") || key == QV_KW("defender_position")) {
            positions[key == QV_KW("attacker_position") ? 0 : 1] = static_cast<float>(TextToReal(reader.rhs.text));
        } else if (key == QV_KW("event")) {
            // A repeated event block replaces the earlier record. The new one is held in the local
            // before it is read, so a failed read still gets it freed.
            delete event;
            event = new CombatEventRecord;
            if (!ValueIsBlock(reader) || ReadCombatEventBlock(reader, *event) != 0)
                return fail();
        } else if (key == QV_KW("sunk")) {
            CObjectId ship;
            if (!ValueIsBlock(reader) || ReadObjectId(ship, reader) != 0)
                return fail();
            sunk.push_back(ship);
        } else if (key == QV_KW("surprise")) {
            // The first entry is the attacker's and the second the defender's; further ones are
            // counted but ignored.
            if (surprises < 2)
                surprised[surprises] = ValueIsYes(reader);
            ++surprises;
        } else if (key == QV_KW("morale")) {
            // The two numbers are read and dropped. The key still needs its own branch, because an
            // unknown key fails the whole block.
            float ignored[2];
            if (!ValueIsBlock(reader) || reader.ReadFloatList(ignored, 2) != 0)
                return fail();
        } else if (EquipmentFromToken(key) < kEquipmentKinds) {
            // A tally that is not a block is reported and skipped, and the rest of the battle
            // still loads.
            if (!ValueIsBlock(reader)) {
                reader.ReportError("no left curly");
                continue;
            }
            if (ReadEquipmentTally(reader, EquipmentFromToken(key), tallies) != 0)
                return fail();
        } else {
            reader.ReportError("Globals : Unexpected field");
            return fail();
        }
    }

    // An id from a file is no index: a province outside the map fails the block, never a read past it.
    CProvince* where = ProvinceAt(province);
    if (!where) {
        LogDebug("\tERROR : battle in province %d, outside the map, in %s, line %d.\n", province, reader.FileName(),
                 reader.MessageLine());
        ++ExternalErrorCount;
        return fail();
    }
    // The province builds it as for a new battle, on this machine only.
    const int32_t before = where->combats ? where->combats->GetCount() : 0;
    auto* create = new CKVEvent30(_CKVEVT_COMBAT_CREATE_, where->GetId());
    create->SetU32(14, static_cast<uint32_t>(kind));
    create->SetId(18, id);
    create->SetDate(24, date);
    RouteEventNow(create);
    // The new battle is taken from the tail of the province's list, but only if the list grew;
    // otherwise the tail would be an older battle and the file's values would overwrite it.
    Combat* battle = where->combats && where->combats->GetCount() > before ? where->combats->tail->value : nullptr;
    if (!battle)
        return fail();

    if (IsHost()) {
        // A fleet's strike at a port or an air base is made against the province itself when no ship
        // lies there (as a strategic bombing always is): kept with its attackers alone, as the game made it.
        const bool strikesTheProvince =
            kind == kCombatStrategic ||
            ((kind == kCombatBombardNavalB || kind == kCombatBombardNavalC) && where->controller);
        const bool needsDefenders = !strikesTheProvince;
        // An empty defender list drops a land battle, but not a strategic bombing, nor a port or
        // air base strike on a province that has a controller.
        bool deleted = attackers.empty() || (needsDefenders && defenders.empty());
        if (!deleted) {
            for (CUnit* unit : attackers)
                battle->PostJoinAttacker(unit);
            for (CUnit* unit : defenders)
                battle->PostJoinDefender(unit);
            // The sides are checked again after joining, since units listed in the file need not
            // have ended up in them.
            const CUnitList* a = battle->attacker->Units();
            const CUnitList* d = battle->defender->Units();
            deleted = !a || a->IsEmpty() || (needsDefenders && (!d || d->IsEmpty()));
        }
        if (deleted) {
            // Its destructor takes it off the province's list.
            delete battle;
            // The battle is dropped but the block itself was read to its end, so the result is
            // true and out stays null.
            fail();
            return true;
        }
        auto* started = new CKVEvent30(_CKVEVT_COMBAT_STARTED_, battle->GetId());
        started->SetU32(14, static_cast<uint32_t>(kind));
        started->SetId(18, battle->GetId());
        started->SetDate(24, date);
        SendEventNow(started);
    }

    // The saved state is applied after the create, join and started steps, so the file's values
    // replace what those left. The battle takes over the event record, and clearing the local
    // keeps the final cleanup from freeing it.
    delete battle->combatEvent;
    battle->combatEvent = event;
    event = nullptr;
    battle->hours = frequency;
    battle->attacker->surprised = surprised[0] ? 1 : 0;
    battle->defender->surprised = surprised[1] ? 1 : 0;
    if (auto* naval = dynamic_cast<Navalcombat*>(battle)) {
        naval->distance = BlockClamp01(distance);
        if (CNavalCombatSide* a = BlockNavalSide(battle->attacker))
            a->positioning = BlockClamp01(positions[0]);
        if (CNavalCombatSide* d = BlockNavalSide(battle->defender))
            d->positioning = BlockClamp01(positions[1]);
    }
    for (const CObjectId& ship : sunk)
        battle->killedDivisions.AddTail(ship);
    // The battle frees its tallies only under the equipment rules.
    if (GameConstants.mod.on2[7]) {
        // The records themselves move to the battle. Emptying the local list afterwards drops only
        // its links, so the cleanup below finds nothing to free; without it the battle would hold
        // freed records.
        for (auto* n = tallies.head; n; n = n->next)
            battle->equipmentTallies.AddTail(n->value);
        tallies.RemoveAll();
    }
    // Here this frees only tallies the battle did not take.
    fail();
    if (out)
        *out = battle;
    return true;
}
