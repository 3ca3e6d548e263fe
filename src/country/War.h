// A war: two sides, each an alliance of the countries fighting on it.
#pragma once

#include "core/DynamicReceiver.h"
#include "country/Alliance.h"

class CWar : public CDynamicReceiver {
public:
    CWar() = default;
    explicit CWar(const CObjectId& warId) : CDynamicReceiver(warId) {}

    /** Both countries fight, on opposite sides. */
    bool OnOppositeSides(uint32_t a, uint32_t b) const
    {
        return (attackers.IsMember(a) && defenders.IsMember(b)) || (attackers.IsMember(b) && defenders.IsMember(a));
    }

    CAlliance attackers;
    CAlliance defenders;
};

/** The war registered under the identifier, or null. */
CWar* FindWar(const CObjectId& warId);
