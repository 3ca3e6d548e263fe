// One run of a command list: who runs it, how its events travel, and the rows by group.
#pragma once
#include <cstdint>

#include "core/GameDate.h"
#include "core/ObjectId.h"

class CCountry;
class CEventCommand;
class CKVEvent;
class CScriptedEvent;

enum class CommandRunMode : uint8_t {
    Apply,  // an event's action or a gained technology: events travel to every player
    Undo,   // a lost technology: modifiers reversed, a few rows delivered otherwise
    Load,   // a scenario's starting technology: every event routed here at once
};

struct CCommandRun {
    CCountry* country = nullptr;
    CScriptedEvent* event = nullptr;
    CCountry* provinceOwner = nullptr;
    CommandRunMode mode = CommandRunMode::Apply;
    /** Set by "add_corps" and "activate_division"; lives for one call. */
    CObjectId currentUnit;

    bool IsUndo() const { return mode == CommandRunMode::Undo; }
    bool IsLoad() const { return mode == CommandRunMode::Load; }
    /** -1 for the reversed rows of an undo, else 1. */
    float Sign() const { return IsUndo() ? -1.0f : 1.0f; }
    /** "send": at once to every player; routed here alone while loading. */
    void Send(CKVEvent* e) const;
    /** "queue": the immediate queue for every player; routed here alone while loading. */
    void Queue(CKVEvent* e) const;
    void SendHostOrClient(CKVEvent* e) const;
    void QueueHostOrClient(CKVEvent* e) const;
    void ScheduleHostOrClient(CKVEvent* e, const CGameDate& date) const;
    /** Routed here at once with the flags of a new event. */
    void Route(CKVEvent* e) const;
    CObjectId CountryAddress() const;
    uint32_t CountryIndex() const;
};

/** A new event of the type with its whole data block zeroed (stamp 0, network 0, local 1), of the
 *  class and size the receiving side builds for it. */
CKVEvent* NewCommandEvent(uint16_t type, const CObjectId& receiver);
/** The generic constructor of the one 18-byte event that takes a technology back off the
 *  deactivated list (383): the technology id at 14. */
CKVEvent* NewReactivateTechEvent(const CObjectId& receiver, uint32_t technology);

CObjectId CountryAddressOf(uint32_t countryIndex);
/** The table's country of an id from a command; null outside 0..343. */
CCountry* CommandCountry(int32_t id);
/** Position n of the misc file's country section; 0 outside it. */
float CountryConstant(uint32_t n);
/** int(value): truncated toward zero, saturated at the i32 bounds. */
int32_t CommandInt(float value);
/** nearest(value): halves to the even neighbour. */
int32_t CommandNearest(float value);

// The rows of each group; each returns false for a code it has no row for.
bool RunPoliticsCommand(CCommandRun& run, const CEventCommand& c);   // 0..104
bool RunModelCommand(CCommandRun& run, const CEventCommand& c);      // 105..214, 298..303
bool RunMilitaryCommand(CCommandRun& run, const CEventCommand& c);   // 215..232, 276..281, 295..297, 304..309
bool RunPolicyCommand(CCommandRun& run, const CEventCommand& c);     // 233..275, 282..294, 310..317

/** The unit-model value of an attribute (0..36) and the terrain or weather modifier (0..50),
 *  negated on an undo. */
void PostUnitValueUpdate(CCommandRun& run, const CEventCommand& c, int32_t attribute);
void PostUnitModifier(CCommandRun& run, const CEventCommand& c, int32_t modifier);
/** A division type's class matches the unit kind: 0 land, 1 naval, 2 air; any other none. */
bool DivisionClassMatches(int32_t unitKind, int32_t divisionClass);
