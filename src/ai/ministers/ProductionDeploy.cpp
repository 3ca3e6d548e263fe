// New ships and aircraft of a computer-led country leave the pool: into a unit of theirs near the
// capital, else into a new fleet at a port or a new air unit. Land divisions wait for the King.
#include <vector>

#include "ai/AIAgent.h"
#include "ai/ministers/ProductionMinister.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "engine/EventPosting.h"
#include "engine/GameTimer.h"
#include "map/GraphNode.h"
#include "map/Province.h"
#include "platform/Random.h"
#include "units/Development.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

// Hands finished ships and aircraft from the country's division pool to units on the map by
// sending requests. DeployNewUnits takes the pool division by division: it filters out what may
// not go yet, looks for a fitting unit at the capital's node, and failing that asks for a new
// fleet or air unit under an id drawn beforehand. That id is the thread between the steps, since
// the new unit is looked up by it, or named by it in the join request. A division that finds no
// place stays in the pool for a later pass.
int32_t DayOf(const CGameDate& d) { return int32_t(d.day) + 30 * int32_t(d.month) + 360 * int32_t(d.year); }

bool AirUnitMatches(const CAirUnit* air, int32_t divisionClass)
{
    // An air unit without divisions is refused first, so the role tests below are only asked of a
    // unit that has some.
    if (air->divisions.IsEmpty())
        return false;
    switch (divisionClass) {
    case 15:
        return air->HasTacticalBomber();
    case 16:
        return air->HasNavalBomber();
    case 14:
        return air->IsStrategicStrikeGroup();
    case 12:
    case 13:
        return air->IsFighterGroup();
    default:
        return false;
    }
}

}  // namespace

void CAIProductionMinister::DeployNewUnits()
{
    CCountry* c = country;
    if (!c)
        return;
    const int32_t today = DayOf(Today());
    const CGraphNode* capitalNode = c->GetCapitalGraphNode();
    // The pool changes under the requests: walk a copy.
    std::vector<CDivision*> pool;
    for (CLinkedListNode<CDivision*>* n = c->division_pool.head; n; n = n->next)
        if (n->value && !n->removed)
            pool.push_back(n->value);
    for (CDivision* d : pool) {
        // An earlier request in this same loop may have taken the division out of the pool; the
        // copy would still list it.
        if (!c->division_pool.Contains(d))
            continue;
        const int32_t divisionClass = d->base_type;
        bool transportRole = false;
        // Classes 22 and 25 draw their role anew on each pass, so such a ship may be matched with
        // a transport fleet now and with another fleet later. Class 30 goes with transports, other
        // classes do not.
        if (divisionClass == 22 || divisionClass == 25)
            transportRole = plat::Random() % 2 > 0;
        else if (divisionClass == 30)
            transportRole = true;
        const bool naval = d->flags[kFlagNaval] != 0;
        const bool air = d->flags[kFlagAir] != 0;
        // The date must lie before today: a division dated today is left until the day has
        // changed.
        if (DayOf(d->date) >= today || d->flags[kFlagLand] || d->flags[kFlagDormant] || (!naval && !air))
            continue;

        CUnit* target = nullptr;
        for (CLinkedListNode<CUnit*>* n = c->units.head; n && !target; n = n->next) {
            CUnit* u = n->value;
            if (!u || n->removed || u->GetController() != c || u->province == 0)
                continue;
            const CProvince* at = u->GetProvince();
            // Without a capital node no existing unit qualifies. Ships can still get a new fleet
            // at a port, but aircraft then find no province either and wait.
            if (!at || !capitalNode || at->graph_node != capitalNode)
                continue;
            if (!c->CanDeployDivisionAt(d, int32_t(u->province), u))
                continue;
            if (naval && u->IsNavalUnit()) {
                // A fleet without a commanding agent is passed over, because its role cannot be
                // compared with the ship's.
                const CAIAgent* agent = GetCommandingAgent(u);
                if (agent && agent->IsTransportMinister() == transportRole)
                    target = u;
            } else if (air && u->IsAirUnit() && AirUnitMatches(static_cast<CAirUnit*>(u), divisionClass)) {
                target = u;
            }
        }

        bool createdAir = false;
        if (!target) {
            int32_t where = 0;
            if (air) {
                if (capitalNode)
                    for (const CLinkedListNode<CProvince*>* pn = capitalNode->provinces.head; pn && !where; pn = pn->next)
                        if (pn->value && c->CanDeployDivisionAt(d, int32_t(pn->value->GetId().id), nullptr))
                            where = int32_t(pn->value->GetId().id);
            } else {
                where = c->GetFirstPortProvince();
            }
            // Province 0 stands for no place found, so no unit is requested and the division is
            // tried again on a later pass.
            if (where == 0)
                continue;
            // In a network game the host's new unit comes after this pass, on every machine alike:
            // the division joins it by its id, and a brigade, which needs a division to join, waits.
            const bool waits = HostOwnBroadcastsWait();
            // This test comes before the id is drawn and the unit requested, so a waiting brigade
            // leaves no empty unit behind.
            if (waits && d->IsStandAloneBrigade())
                continue;
            const CObjectId id = NewDynamicId();
            if (air)
                c->SendCreateAir(id, uint32_t(where), CObjectId(), "");
            else
                c->SendCreateFleet(id, uint32_t(where), CObjectId(), "");
            if (waits) {
                c->SendAddDivision(id, d->GetId());
                continue;
            }
            // The request returns no unit, hence the lookup by id. The cast gives null when
            // nothing is registered under it or when the object is no unit.
            target = dynamic_cast<CUnit*>(FindDynamicObject(id));
            if (!target)
                continue;
            target->SetLocation(uint32_t(where));
            createdAir = air;
        }

        // A stand-alone brigade becomes part of a division instead of joining the unit itself. The
        // probe carries its first type and model, and the first division in the unit that accepts
        // them gets it.
        if (d->IsStandAloneBrigade()) {
            CBrigadeDevelopment probe;
            probe.brigade_type = uint32_t(d->brigade_types[0]);
            probe.brigade_model = d->brigade_models[0];
            for (CLinkedListNode<CDivision*>* x = target->divisions.head; x; x = x->next)
                if (x->value && !x->removed && c->CanAttachBrigade(x->value, &probe)) {
                    c->SendAddBrigade(x->value->GetId(), d);
                    break;
                }
        } else {
            c->SendAddDivisionById(d, target);
        }
        // Only an air unit created in this round is given to the owner; one that was found at the
        // capital is left under its present command.
        if (createdAir && owner)
            owner->AssignAirUnit(static_cast<CAirUnit*>(target));
    }
}
