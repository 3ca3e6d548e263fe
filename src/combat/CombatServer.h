// The combat server (2, 2): opens, joins and ends battles on the host.
#pragma once
#include <cstdint>

#include "core/EventReceiver.h"
#include "core/NamedObject.h"
#include "core/ObjectId.h"

class CCountry;
class CProvince;
class CUnit;
class Combat;

inline constexpr CObjectId kCombatServerId{kKindGameServer, 2};

/** Keeps no state: every operation but the handler works without the instance. */
class CCombatServer : public CNamedObject, public CEventReceiver {
public:
    CCombatServer();
    /** Both bases' handler; the game server's dispatch calls it for (2,2) and every broadcast.
     *  0 on a client and for foreign types; 3 for its own types, found or not. */
    int32_t HandleEvent(CKVEvent* event) override;

    /** Ends the country's invalid battles, then looks at its idle units again. */
    static void CheckCombat(CCountry* country);
    /** Whether every node of the province's unit list holds a unit, none marked removed, all of one
     *  owner: that owner, null for an empty list. False (owner null) otherwise. */
    static bool HasOneUnitOwner(const CProvince* province, const CCountry*& owner);
    /** Where the province's one-owner record lies, for a memory request: null while it has none. */
    static const void* OwnersRecordAt(uint32_t provinceId);
    /** Joins or opens a battle or bombardment for the unit at the province. */
    static void CheckUnit(CUnit* unit, uint32_t provinceId);
    /** The kind of the battle the unit joined there, 0 none. */
    static int32_t FindCombatToJoin(CProvince* province, CUnit* unit);
    /** The kind of the battle opened against the first hostile unit there, 0 none. */
    static int32_t StartCombat(CProvince* province, CUnit* unit);
    static int32_t FindBombardmentToJoin(CProvince* province, CUnit* unit);
    static void StartBombardment(CProvince* province, CUnit* unit);
    /** 29 to the province, the two joins, the offers to the others present, 35. */
    static void CreateCombat(CProvince* province, int32_t kind, const CObjectId& battleId, CUnit* attacker,
                             CUnit* defender);
    static void DeleteCombat(Combat* battle);
    static void PostRemoveUnit(Combat* battle, CUnit* unit, bool attacker);
    static void RemoveUnitFromCombat(Combat* battle, CUnit* unit);
    static void RemoveFromAllBattles(CUnit* unit);
};
