// The combat server (2, 2): opens, joins and ends battles on the host.
#pragma once
#include <cstdint>

#include "core/EventReceiver.h"
#include "core/NamedObject.h"

inline constexpr CObjectId kCombatServerId{kKindGameServer, 2};

class Combat;
class CUnit;

class CCombatServer : public CNamedObject, public CEventReceiver {
public:
    CCombatServer();
    /** Both bases' handler; the game server's dispatch calls it for (2,2) and every broadcast. */
    int32_t HandleEvent(CKVEvent* event) override;

    // The unit server sends units out of battles through these
    /** The removal of the unit from the battle, on the side whose list holds it. */
    void RemoveUnitFromCombat(Combat* battle, CUnit* unit);
    /** Posts _CKVEVT_COMBAT_REMOVE_UNIT_ {battle, unit, attacker flag} to the battle. */
    void PostRemoveUnit(Combat* battle, CUnit* unit, bool isAttacker);
};
