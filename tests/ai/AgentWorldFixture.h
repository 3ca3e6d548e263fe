// What every small world of the computer opponent's tests shares: units placed with their ids and
// fresh divisions, and a tear-down that frees the agents, the armies the game created and the
// queued events before the map goes.
#pragma once
#include <cstdint>
#include <vector>

#include "ai/AIAgent.h"
#include "ai/AIHub.h"
#include "core/ObjectRegistry.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "map/MapFixture.h"
#include "units/Division.h"

namespace qvtest {

class AgentWorldFixture : public MapFixture {
protected:
    void TearDown() override
    {
        RouteObserver = nullptr;
        for (CCountry* c : CountryTable)
            if (c)
                DeleteAgentsLeftBy(c);
        for (CCountry* c : CountryTable) {
            if (!c)
                continue;
            // The armies the game created are their country's: each leaves its lists as it goes.
            std::vector<CUnit*> created;
            for (CLinkedListNode<CUnit*>* n = c->units.head; n; n = n->next)
                if (n->value && !MadeByFixture(n->value))
                    created.push_back(n->value);
            for (CUnit* u : created)
                delete u;
            c->units.RemoveAll();
        }
        ClearAllSubscriptions();
        Scheduler.DeleteAll();
        MapFixture::TearDown();
        FreeObjectRegistries();
    }
    /** A unit of the owner standing in the province, with an id and divisions at full organisation. */
    template <typename T>
    T* Placed(CCountry* owner, int32_t where, int32_t divisions, int32_t baseType = 0)
    {
        auto* u = Unit<T>(owner, where, divisions, baseType);
        u->AssignNewId();
        u->development = 0;
        u->province = static_cast<uint32_t>(where);
        for (CLinkedListNode<CDivision*>* n = u->divisions.head; n; n = n->next)
            n->value->organisation = n->value->default_organisation = 100.0f;
        owner->units.AddTail(u);
        return u;
    }
};

}  // namespace qvtest
