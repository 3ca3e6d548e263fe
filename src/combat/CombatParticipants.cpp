// A battle's sides follow a country that takes another id, and a leader that leaves its unit.
#include "combat/Combat.h"

// Updates both sides of a battle, skipping a missing one, when a country's id changes or a leader
// leaves; the id is replaced in the side's country list and as its leading country.
void Combat::ReplaceParticipant(uint32_t oldCountry, uint32_t newCountry)
{
    for (CCombatSide* side : {attacker, defender}) {
        if (!side)
            continue;
        for (CLinkedListNode<uint32_t>* n = side->countries.head; n; n = n->next)
            if (!n->removed && n->value == oldCountry)
                n->value = newCountry;
        if (side->countryId == int32_t(oldCountry))
            side->countryId = int32_t(newCountry);
    }
}

void Combat::OnLeaderLeaves(CLeader* leader)
{
    for (CCombatSide* side : {attacker, defender}) {
        if (!side)
            continue;
        // Must run before the commander is tested, as the counters depend on who is left in
        // command: none resets both to 0, otherwise only negative ones rise to 0.
        side->OnLeaderKilled(leader);
        if (!side->commander) {
            side->counter1 = side->counter2 = 0;
            continue;
        }
        side->counter1 = side->counter1 < 0 ? 0 : side->counter1;
        side->counter2 = side->counter2 < 0 ? 0 : side->counter2;
    }
}
