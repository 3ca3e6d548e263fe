/*
 * Stores a unit's mission as a script block, answers date and kind questions about it, and turns
 * orders into events. The static order functions do not write the record themselves: they post a
 * mission event, then where needed a task event and a destination event, and the record follows
 * when those are handled. Read and Write form a pair in which default values are left out, so a
 * block has to be read into a fresh record.
 */
#include "units/Mission.h"

#include "core/Log.h"
#include "core/ObjectId.h"
#include "core/TextDB.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "map/Province.h"
#include "scenario/ScriptHelpers.h"
#include "country/Country.h"
#include "units/MissionTexts.h"
#include "units/Unit.h"

namespace {
// Indexed by MissionKind, so the order has to follow the enum. If an entry were left out, the
// later names would shift by one and the last slot would be null.
const char* const kMissionTextKeys[kMissionKindCount] = {
    "MISSION_NONE", "MISSION_ATTACK", "MISSION_REBASE", "MISSION_STRAT_REDEPLOY", "MISSION_SUPPORT_ATTACK",
    "MISSION_SUPPORT_DEFENSE", "MISSION_RESERVES", "MISSION_ANTI_PARTISAN_DUTY", "MISSION_PLANNED_DEFENSE",
    "MISSION_AIR_SUPERIORITY", "MISSION_GROUND_ATTACK", "MISSION_INTERDICTION", "MISSION_STRATEGIC_BOMBARDMENT",
    "MISSION_LOGISTICAL_STRIKE", "MISSION_RUNWAY_CRATERING", "MISSION_INSTALLATION_STRIKE", "MISSION_NAVAL_STRIKE",
    "MISSION_PORT_STRIKE", "MISSION_CONVOY_AIR_RAIDING", "MISSION_AIR_SUPPLY", "MISSION_AIRBORNE_ASSAULT",
    "MISSION_NUKE", "MISSION_AIR_SCRAMBLE", "MISSION_CONVOY_RAIDING", "MISSION_ASW", "MISSION_NAVAL_INTERDICTION",
    "MISSION_SHORE_BOMBARDMENT", "MISSION_AMPHIBOUS_ASSAULT", "MISSION_SEA_TRANSPORT", "MISSION_NAVAL_COMBAT_PATROL",
    "MISSION_NAVAL_PORT_STRIKE", "MISSION_NAVAL_AIRBASE_STRIKE", "MISSION_SNEAK_MOVE", "MISSION_NAVAL_SCRAMBLE",
};

// The words used in script blocks, in the same index order as the enum. Changing one makes blocks
// already written with it read back as no mission.
const char* const kMissionKeywords[kMissionKindCount] = {
    "none", "attack", "rebase", "strat_redeploy", "support_attack", "support_defense", "reserves",
    "anti_partisan_duty", "planned_defense", "air_superiority", "ground_attack", "interdiction",
    "strategic_bombardment", "logistical_strike", "runway_cratering", "installation_strike", "naval_strike",
    "port_strike", "convoy_air_raiding", "air_supply", "airborne_assault", "nuke", "air_scramble", "convoy_raiding",
    "asw", "naval_interdiction", "shore_bombardment", "amphibious_assault", "sea_transport", "naval_combat_patrol",
    "naval_port_strike", "naval_airbase_strike", "sneak_move", "naval_scramble",
};

CGameDate MissionToday() { return Today(); }
}  // namespace

const char* GetMissionKindKey(int32_t kind)
{
    // Gives the untranslated key; GetMissionKindName looks the same key up in the text database.
    return kind >= 0 && kind < kMissionKindCount ? kMissionTextKeys[kind] : nullptr;
}

const char* GetMissionKindName(int32_t kind)
{
    if (kind < 0 || kind >= kMissionKindCount)
        return nullptr;
    return TextDB.GetText(kMissionTextKeys[kind]);
}

int32_t MissionKindToToken(int32_t kind)
{
    BuildKeywordMap();
    // Kinds outside 1 to 33 fall back to index 0, so the table is not read past its end: 34
    // (kMissionTerminated) is written as none.
    return LookupKeywordId(kMissionKeywords[kind >= 1 && kind < kMissionKindCount ? kind : 0]);
}

int32_t MissionKindFromToken(int32_t token)
{
    BuildKeywordMap();
    // The search starts at 1 because none is also the answer for an unknown word, so both give
    // MISSION_NONE.
    for (int32_t k = 1; k < kMissionKindCount; ++k)
        if (LookupKeywordId(kMissionKeywords[k]) == token)
            return k;
    return MISSION_NONE;
}

void CMission::Set(int32_t kind, int32_t newTarget, float newPercentage, uint8_t newDay, uint8_t newNight,
                   const CGameDate& start, const CGameDate& end, int32_t newTz, uint8_t newAc, uint8_t newRb,
                   uint8_t newDc, float newOrg, uint8_t newUnitFlag)
{
    type = kind;
    target = newTarget;
    percentage = newPercentage;
    day = newDay;
    night = newNight;
    startdate = start;
    enddate = end;
    tz = newTz;
    ac = newAc;
    rb = newRb;
    dc = newDc;
    org = newOrg;
    unitFlag = newUnitFlag;
    // A new mission drops any trip under way. Calling this after SetTask would therefore wipe the
    // task, which is why the mission has to be set first and the task second.
    task = 0;
    location = newTarget;
}

CProvince* CMission::GetTargetProvince() const
{
    // An id off the map gives null, so callers have to test the result.
    return IsProvinceIdInMap(target) ? GetProvince(static_cast<uint32_t>(target)) : nullptr;
}

bool CMission::HasStarted() const { return type != MISSION_NONE && !startdate.IsAfter(MissionToday()); }

bool CMission::HasExpired() const
{
    // Year 0 marks a mission without an end. It has to be tested before the comparison, or an
    // unset end date would count as long past.
    return type != MISSION_NONE && enddate.year != 0 && !enddate.IsAfter(MissionToday());
}

bool CMission::IsStrategicMission() const
{
    // Strategic bombardment, logistical strike, runway cratering, installation strike and nuke.
    return type == 12 || type == 13 || type == 14 || type == 15 || type == 21;
}

// The range runs from ground attack to port strike, with nuke added; convoy air raiding (18) falls
// just outside.
bool CMission::IsStrikeMission() const { return (type >= 10 && type <= 17) || type == 21; }

bool CMission::IsAirborneAssaultOn(const CUnit* unit) const
{
    return unit && type == MISSION_AIRBORNE_ASSAULT && static_cast<int32_t>(unit->province) == target;
}

bool CMission::IsMovingTo(const CUnit* unit) const
{
    // True once the unit stands in the province its task names while task 1 has not been cleared
    // yet.
    return unit && task == 1 && static_cast<int32_t>(unit->province) == location;
}

int32_t CMission::Read(CStatementReader& reader)
{
    // Keys may come in any order and absent ones keep the record's present value. An unknown key
    // stops in the middle of the block: what was read so far stays set and the rest is left
    // unread.
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r == -1)
            return -1;
        if (r == 0) {
            // Settled at the closing brace because percentage may come after org or be absent. A
            // block with percentage 0.4 and no org ends with org 0.4, which matches Write leaving
            // out an equal org.
            if (org < 0.0f)
                org = percentage;
            return 0;
        }
        const int32_t key = reader.lhs.kind;
        if (key == kKeyType) {
            type = MissionKindFromToken(reader.rhs.kind);
        } else if (key == QV_KW("target")) {
            target = TextToInt(reader.rhs.text);
        } else if (key == QV_KW("percentage")) {
            percentage = static_cast<float>(TextToReal(reader.rhs.text));
        } else if (key == QV_KW("night")) {
            night = ValueIsYes(reader);
        } else if (key == QV_KW("day")) {
            day = ValueIsYes(reader);
        } else if (key == QV_KW("startdate") || key == QV_KW("enddate")) {
            CGameDate& date = key == QV_KW("startdate") ? startdate : enddate;
            if (ValueIsBlock(reader)) {
                // Starts from an empty date so that nothing of an earlier value remains. A value
                // that is not a block leaves the date alone.
                date = CGameDate();
                if (date.Read(reader) == -1)
                    return -1;
            }
        } else if (key == QV_KW("task")) {
            task = TextToInt(reader.rhs.text);
        } else if (key == QV_KW("location")) {
            location = TextToInt(reader.rhs.text);
        } else if (key == QV_KW("tz")) {
            tz = TextToInt(reader.rhs.text);
        } else if (key == QV_KW("ac")) {
            ac = ValueIsYes(reader);
        } else if (key == QV_KW("rb")) {
            rb = ValueIsYes(reader);
        } else if (key == QV_KW("dc")) {
            dc = ValueIsYes(reader);
        } else if (key == QV_KW("org")) {
            org = static_cast<float>(TextToReal(reader.rhs.text));
        } else if (key == QV_KW("frequency")) {
            // Accepted but not stored; a block value has to be skipped so that its inner keys are
            // not taken for mission keys.
            if (ValueIsBlock(reader) && !SkipScriptBlock(reader))
                return -1;
        } else {
            reader.ReportError("unknown lhs in mission");
            return -2;
        }
    }
}

CBlockNode* CMission::Write() const
{
    auto* block = new CBlockNode();
    // Options appear only when they differ from a new record's values, for example day when it is
    // off and tz when it is not -1. Changing a default in the class changes the meaning of blocks
    // already written.
    if (type != MISSION_NONE) {
        AddTokenPair(block, kKeyType, MissionKindToToken(type));
        AddIntPair(block, QV_KW("target"), target);
        AddFloatPair(block, QV_KW("percentage"), percentage);
        if (night)
            AddBoolPair(block, QV_KW("night"), true);
        if (!day)
            AddBoolPair(block, QV_KW("day"), false);
        if (tz != -1)
            AddIntPair(block, QV_KW("tz"), tz);
        if (ac)
            AddBoolPair(block, QV_KW("ac"), true);
        if (!rb)
            AddBoolPair(block, QV_KW("rb"), false);
        if (dc)
            AddBoolPair(block, QV_KW("dc"), true);
        if (org != percentage)
            AddFloatPair(block, QV_KW("org"), org);
    }
    if (startdate.year != 0)
        AddDatePair(block, QV_KW("startdate"), startdate);
    if (enddate.year != 0)
        AddDatePair(block, QV_KW("enddate"), enddate);
    // The location is saved along with a task, since it names where that task leads.
    if (task != 0) {
        AddIntPair(block, QV_KW("task"), task);
        AddIntPair(block, QV_KW("location"), location);
    }
    return block;
}

// --- Orders ---

void SendSetTask(CUnit* unit, int32_t task, int32_t location)
{
    if (!unit)
        return;
    auto* event = new CCatalogueEvent(_CKVEVT_SET_TASK_, unit->GetId());
    // Both values travel as 16 bits, so they have to fit 0 to 65535.
    event->SetU16(14, static_cast<uint16_t>(task));
    event->SetU16(16, static_cast<uint16_t>(location));
    SendEventNow(event);
}

void SendAddDestination(CUnit* unit, uint32_t destination, uint8_t replace, const CGameDate& start, bool now)
{
    if (!unit)
        return;
    // The receiver is the unit server, not the unit, so the unit's own id has to travel in the
    // event at offset 14.
    auto* event = new CCatalogueEvent(_CKVEVT_UNITMOVE_ADD_DEST_, kUnitServerId);
    event->SetId(14, unit->GetId());
    event->SetU16(20, static_cast<uint16_t>(destination));
    event->SetU8(22, replace);
    event->SetDate(24, start);
    if (now)
        SendEventNowHostOrClient(event);
    else
        QueueEventHostOrClient(event);
}

void SendMissionMove(CUnit* unit, uint32_t province)
{
    if (!unit)
        return;
    // The task goes first so that the record names the destination before the move is requested;
    // ExecuteAir later compares that location with the unit's province.
    SendSetTask(unit, 1, static_cast<int32_t>(province));
    SendAddDestination(unit, province, 1, CGameDate(), true);
}

void ReturnToBaseIfIdle(CUnit* unit)
{
    // A unit at its base, moving, fighting or retreating is left alone, so repeated calls do not
    // restart a trip or pull it out of a battle.
    if (!unit || unit->province == unit->base || unit->IsMoving() || !unit->combats.IsEmpty() || unit->retreating ||
        unit->currentCombat)
        return;
    SendMissionMove(unit, unit->base);
}

void SendClearTask(CUnit* unit)
{
    if (!unit)
        return;
    SendSetTask(unit, 0, static_cast<int32_t>(unit->province));
    auto* cancel = new CCatalogueEvent(_CKVEVT_UNITMOVECANCEL_, unit->GetId());
    cancel->SetId(14, unit->GetId());
    cancel->SetU8(20, 1);
    SendEventNow(cancel);
}

void CMission::Order(CUnit* unit, int32_t kind, int32_t target, float percentage, uint8_t day, uint8_t night,
                     const CGameDate& start, const CGameDate& end, uint8_t firstMove, int32_t tz, uint8_t ac,
                     uint8_t rb, uint8_t dc, float org, uint8_t unitFlag)
{
    if (!unit)
        return;
    // The mission event is routed at once and changes the record: the old values go first.
    const int32_t oldKind = unit->mission.type;
    const int32_t oldTarget = unit->mission.target;
    // Exactly -1 stands for the same threshold as percentage, so the event carries the resolved
    // number.
    if (org == -1.0f)
        org = percentage;
    // Controller kind 0 is the computer: this runs on whichever machine gave the order.
    if (GameConstants.combat.integer[195] == 2 && unit->GetOwner() && unit->GetOwner()->IsComputerControlled() &&
        (kind == 24 || kind == 25 || kind == 26 || kind == 29))
        ac = 1;
    // Offsets are fixed by field size: an id or a date takes six bytes, so the id at 18 ends at 24
    // and the dates sit at 30 and 36. Moving one field means moving those after it, and the code
    // that reads the event.
    auto* event = new CCatalogueEvent(_CKVEVT_SET_MISSION_, unit->GetId());
    event->SetU16(14, static_cast<uint16_t>(kind));
    event->SetU16(16, static_cast<uint16_t>(target));
    event->SetId(18, unit->GetId());
    event->SetF32(24, percentage);
    event->SetU8(28, day);
    event->SetU8(29, night);
    event->SetDate(30, start);
    event->SetDate(36, end);
    event->SetI32(42, tz);
    event->SetU8(46, ac);
    event->SetU8(47, rb);
    event->SetU8(48, dc);
    event->SetF32(50, org);
    event->SetU8(54, unitFlag);
    SendEventNow(event);

    int32_t taskLocation = target;
    bool moveNow = false;
    // Rebase, air supply, sea transport and the naval port and airbase strikes set out at once, as
    // does a kind outside the enum such as 34.
    if (kind == 2 || kind == 19 || kind == 28 || kind == 30 || kind == 31 || kind < 0 || kind >= kMissionKindCount) {
        moveNow = true;
    } else if (kind == MISSION_AMPHIBOUS_ASSAULT) {
        // The fleet sails to the sea zone of the target, not to the land province itself.
        const CProvince* province = IsProvinceIdInMap(target) ? GetProvince(static_cast<uint32_t>(target)) : nullptr;
        taskLocation = province ? province->sea_zone : 0;
        moveNow = true;
    } else if (kind == MISSION_ATTACK && !start.IsAfter(MissionToday())) {
        moveNow = true;
    }
    if (!moveNow) {
        // Stops a march that belonged to another order by replacing its path with the unit's own
        // province. A unit marching under kind 9 to 120 keeps going when 9 to 120 is ordered
        // again, but stops for 9 to 121.
        if (unit->IsMoving() && (kind == MISSION_NONE || kind != oldKind || target != oldTarget))
            SendAddDestination(unit, unit->province, 1, CGameDate(), true);
        return;
    }
    SendSetTask(unit, 1, taskLocation);
    SendAddDestination(unit, static_cast<uint32_t>(taskLocation), firstMove, start, true);
}

void CMission::Cancel(CUnit* unit)
{
    if (!unit)
        return;
    // With kind none, Order also stops a moving unit that had no mission, and the -1 makes org
    // equal to the zero percentage.
    Order(unit, MISSION_NONE, static_cast<int32_t>(unit->province), 0.0f, 1, 1, CGameDate(), CGameDate(), 1, -1, 0,
          1, 0, -1.0f, 1);
}

void CMission::CancelIfAny(CUnit* unit)
{
    // A computer hands its idle armies about many times in one pass (a war declared on each of a
    // camp's members): an event each time would pile up by the hundred thousand.
    if (!unit || (unit->mission.type == MISSION_NONE && !unit->IsMoving()))
        return;
    Cancel(unit);
}
