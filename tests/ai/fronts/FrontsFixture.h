// A small border for the fronts: five home provinces, an enemy across the border of province 3 and
// across an impassable link from province 4, a King and the move and mission orders the fronts send.
#pragma once
#include <cstdint>
#include <vector>

#include "ai/AIKing.h"
#include "ai/AgentWorldFixture.h"
#include "ai/fronts/FrontPlan.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "support/TestProvinces.h"

namespace qvtest {

struct CFrontOrder {
    uint16_t type;
    CObjectId unit;
    uint32_t value;
    bool operator==(const CFrontOrder&) const = default;
};

inline std::vector<CFrontOrder> FrontOrders;
/** The units the move-cancels routed name, the stops every machine hears. */
inline std::vector<CObjectId> FrontStops;

inline void RecordFrontOrder(const CKVEvent& e)
{
    const uint16_t t = e.GetType();
    if (t == _CKVEVT_UNITMOVE_ADD_DEST_)
        FrontOrders.push_back({t, e.GetId(14), e.GetU16(20)});
    if (t == _CKVEVT_UNITMOVECANCEL_)
        FrontStops.push_back(e.GetId(14));
}

/** 1 (capital) - 2 - 3 | 6 enemy; 2 - 4 ~ 7 enemy (impassable); 1 - 5; 6 - 7. */
class FrontsFixture : public AgentWorldFixture {
protected:
    void SetUp() override
    {
        ResetObjectRegistries(CObjectId(), 0);
        FrontOrders.clear();
        FrontStops.clear();
        RouteObserver = RecordFrontOrder;
        MakeProvinces(12);
        home = Country(1);
        enemy = Country(2);
        for (int32_t i : {1, 2, 3, 4, 5})
            Hold(i, home);
        for (int32_t i : {6, 7})
            Hold(i, enemy);
        Link(1, 2);
        Link(2, 3);
        Link(3, 6);
        Link(2, 4);
        Link(4, 7, kConnectionImpassable);
        Link(1, 5);
        Link(6, 7);
        War(home, enemy);
        home->capital = 1;
        for (int32_t i = 1; i <= 7; ++i)
            Roads(i, 1.0f);
    }
    void Roads(int32_t id, float size)
    {
        CBuilding& b = OwnBuilding(P(id), kBuildingInfrastructure);
        b.current_size = b.size = size;
    }
    /** Builds the graph and an active King of the country. */
    CAIKing* MakeKing(CCountry* c)
    {
        if (!graphBuilt) {
            BuildProvinceGraph();
            graphBuilt = true;
        }
        auto* k = new CAIKing(c);
        k->AssignNewId();
        k->active = 1;
        return k;
    }
    CLandUnit* Army(int32_t where, int32_t divisions = 1, CCountry* owner = nullptr, int32_t baseType = 0)
    {
        auto* u = Placed<CLandUnit>(owner ? owner : home, where, divisions, baseType);
        for (CLinkedListNode<CDivision*>* n = u->divisions.head; n; n = n->next) {
            n->value->unit = u;
            n->value->AssignNewId();
            n->value->max_speed = 4.0f;
        }
        return u;
    }
    /** A started front of the King holding the provinces, in order. */
    CAIFrontPlan* Front(CAIKing* k, std::initializer_list<int32_t> provinces)
    {
        auto* f = new CAIFrontPlan(k);
        f->SetParent(k);
        f->Start();
        k->fronts.AddTail(f);
        for (int32_t id : provinces) {
            auto* r = new CAIFrontProvince();
            r->provinceId = id;
            f->AddTail(r);
            P(id).ai_front = f;
        }
        return f;
    }
    std::vector<int32_t> Ids(CAIFrontPlan* f)
    {
        std::vector<int32_t> ids;
        for (CLinkedListNode<CAIFrontProvince*>* n = f->head; n; n = n->next)
            if (!n->removed)
                ids.push_back(n->value->provinceId);
        return ids;
    }

    CCountry* home = nullptr;
    CCountry* enemy = nullptr;
    bool graphBuilt = false;
};

}  // namespace qvtest
