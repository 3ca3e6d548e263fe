// The small world the battle tests fight in: the clock, a row of provinces and the countries, the
// events that open and drive a battle, and the removal of it all with the units and battles made.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "combat/Battles.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "map/Building.h"
#include "map/Province.h"
#include "map/ProvinceGraph.h"
#include "net/DirectPlaySession.h"
#include "units/Unit.h"

namespace qvtest {

/** Fresh registries, the clock at `date`, `count` provinces numbered from 0 and the given countries. */
inline CProvince* BeginBattleWorld(const CGameDate& date, uint32_t count, std::initializer_list<uint32_t> countries)
{
    ResetObjectRegistries(CObjectId(), 0);
    GameTimer = new CGameTimer;
    GameTimer->date = date;
    auto* provinces = new CProvince[count];
    for (uint32_t i = 0; i < count; ++i)
        provinces[i].SetIdentifier(i);
    ProvinceArray = provinces;
    ProvinceCount = count;
    for (uint32_t c : countries)
        CountryTable[c] = new CCountry(c);
    return provinces;
}

/** Undoes `BeginBattleWorld`: the units let go of their battles, then the battles, the buildings,
    the units, the countries and the provinces go, and the globals the tests change are reset. */
inline void EndBattleWorld(CProvince*& provinces, uint32_t count, std::vector<CUnit*>& units)
{
    DirectPlaySession = nullptr;
    // A capture rebuilds the province graph: its nodes go before the provinces.
    DestroyProvinceGraph();
    Scheduler.DeleteAll();
    // The units let go of the battles before either is freed.
    for (CUnit* u : units) {
        u->combats.RemoveAll();
        u->currentCombat = nullptr;
    }
    for (CProvince* p = provinces; p < provinces + count; ++p) {
        p->units.RemoveAll();
        while (p->combats && p->combats->head)
            delete p->combats->head->value;  // leaves the list itself
        delete p->combats;
        p->combats = nullptr;
        for (CBuilding*& b : p->buildings)
            if (b && b != &EmptyBuilding) {
                delete b;
                b = &EmptyBuilding;
            }
    }
    for (CUnit* u : units)
        delete u;
    units.clear();
    for (CCountry*& c : CountryTable) {
        delete c;
        c = nullptr;
    }
    delete[] provinces;
    provinces = nullptr;
    ProvinceArray = nullptr;
    ProvinceCount = 0;
    GameConstants = CGameConstants();
    delete GameTimer;
    GameTimer = nullptr;
    FreeObjectRegistries();
}

/** Opens a battle of `kind` in `where` through its creation event, dated now. */
inline Combat* CreateBattleByEvent(int32_t kind, const CProvince& where)
{
    const CObjectId battleId = NewDynamicId();
    auto* create = new CKVEvent30(_CKVEVT_COMBAT_CREATE_, where.GetId());
    create->SetU32(14, static_cast<uint32_t>(kind));
    create->SetId(18, battleId);
    create->SetDate(24, GameTimer->date);
    SendEventNow(create);
    return FindCombat(battleId);
}

/** Puts `u` on a side of `b` through the join event. */
inline void JoinBattleByEvent(Combat* b, CUnit* u, bool attacker)
{
    auto* join = new CKVEvent30(_CKVEVT_COMBAT_ADD_UNIT_, b->GetId());
    join->SetId(14, b->GetId());
    join->SetId(20, u->GetId());
    join->SetU8(26, attacker ? 1 : 0);
    SendEventNow(join);
}

/** Sends `b` an event of `type` that carries only its kind and id (start, phase, end). */
inline void SendBattleEvent(uint16_t type, Combat* b)
{
    auto* e = new CKVEvent30(type, b->GetId());
    e->SetU32(14, static_cast<uint32_t>(b->kind));
    e->SetId(18, b->GetId());
    SendEventNow(e);
}

inline std::vector<CKVEvent*> BattleWorldHeld;
inline void CollectBattleWorldHeld(CKVEvent* e) { BattleWorldHeld.push_back(e); }

/** The events the scheduler holds, in its order. */
inline std::vector<CKVEvent*> HeldEvents()
{
    BattleWorldHeld.clear();
    Scheduler.ForEach(CollectBattleWorldHeld);
    return BattleWorldHeld;
}

/** The held events of `type`, in the scheduler's order. */
inline std::vector<CKVEvent*> HeldEventsOf(uint16_t type)
{
    std::vector<CKVEvent*> out;
    for (CKVEvent* e : HeldEvents())
        if (e->GetType() == type)
            out.push_back(e);
    return out;
}

}  // namespace qvtest
