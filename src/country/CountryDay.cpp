// The country's daily pass: the economy of the day, research slots, dissent, stuck units, the
// division pool, production and the nuclear stockpile, in their fixed order.
#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "core/Rounding.h"
#include "country/Country.h"
#include "country/diplomacy/Treaty.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "database/TechTeam.h"
#include "database/UnitDatabase.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "events/EventDatabase.h"
#include "engine/GameTimer.h"
#include "engine/Scheduler.h"
#include "map/Province.h"
#include "scenario/GameSession.h"
#include "units/Division.h"
#include "units/Unit.h"

#include <cmath>

int32_t CCountry::GetResearchSlotCount() const
{
    const int32_t perSlot = GameConstants.research.integer[9];
    const int32_t base = GameConstants.research.integer[8];
    const int32_t most = GameConstants.research.integer[7];
    // A file may give 0 IC per slot: the base count then stands.
    if (perSlot <= 0)
        return base;
    int32_t n = MiscTruncate(base_ic) / perSlot + base;
    if (n > most)
        n = most;
    if (n < base)
        n = base;
    return n;
}

const std::vector<uint32_t>& CCountry::GetAirBaseProvinces()
{
    const CGameDate now = Today();
    if (air_base_list_built && air_base_date.TotalHours() == now.TotalHours())
        return air_base_provinces;
    air_base_provinces.clear();
    for (CLinkedListNode<uint32_t>* n = controlled_provinces.head; n; n = n->next)
        if (IsProvinceIdInMap(int32_t(n->value)) && GetProvince(n->value)->GetAirBase())
            air_base_provinces.push_back(n->value);
    air_base_date = now;
    air_base_list_built = 1;
    return air_base_provinces;
}

bool CCountry::IsRebelCheckDay(int32_t day, uint32_t countryId)
{
    return (int64_t(day) + int64_t(countryId)) % 14 == 0;
}

float CCountry::NextDayDissent(float dissent, float change)
{
    const float next = dissent + change;
    if (next >= 100.0f)
        return 100.0f;
    return next >= 0.0f ? next : 0.0f;
}

void CCountry::ComputeSupplyNetwork() {}

void CCountry::UpdateMilitaryScores() { RecountMilitaryScores(); }

void CCountry::ApplyTradeGoodwill()
{
    const uint32_t self = GetIndex();
    const int32_t myIdeology = GetIdeologyCategory();
    for (uint32_t c = 0; c < uint32_t(kCountryTableSize); ++c) {
        CCountry* other = CountryTable[c];
        if (!other || other == this || !diplomacy || !other->diplomacy)
            continue;
        CRelation* mine = diplomacy->GetRelation(c);
        CRelation* theirs = other->diplomacy->GetRelation(self);
        if (!mine || !theirs || !mine->trade)
            continue;
        float gain = 0.0f;
        for (CLinkedListNode<CTreaty*>* n = tradeAgreements.head; n; n = n->next) {
            const CTreaty* t = n->value;
            if (!t || !t->IsBetween(self, c))
                continue;
            float units = 0.0f;
            for (int32_t g = 0; g < kResourceCount; ++g)
                units += std::trunc(std::fabs(t->goods[g]));
            const float one = 0.05f * units;
            gain += one < 0.1f ? one : 0.1f;
        }
        const int32_t theirIdeology = other->GetIdeologyCategory();
        const bool bothFar = myIdeology >= 3 && myIdeology <= 6 && theirIdeology >= 3 && theirIdeology <= 6;
        if (mine->value > (bothFar ? 200.0f : 50.0f))
            gain = 0.0f;
        mine->value += gain;
        theirs->value = mine->value;
    }
}

bool CCountry::GetNextBombDate(CGameDate& out) const
{
    out = CGameDate();
    // Only the first reactor counts, even when a later province holds a larger one.
    const float size = GetNuclearReactorSize();
    if (!abomb_production || size < 6.0f)
        return false;
    // Read in place: the derived table leaves this position 0.
    const float perSize = GlobalData.misc.At(MiscSection::Economy, 83);
    int32_t days = RoundHalfEven(double((11.0f - size) * perSize));
    if (double_nuke_prod)
        days /= 2;
    out = nukedate;
    out.AddDays(days);
    return true;
}

void CCountry::CancelResearchBeyondSlots()
{
    const int32_t most = GameConstants.research.integer[7] < kResearchSlotCount ? GameConstants.research.integer[7]
                                                                                : kResearchSlotCount;
    int32_t n = GetResearchSlotCount();
    if (n > most)
        n = most;
    if (n < 0)
        n = 0;
    for (int32_t slot = n; slot < most; ++slot) {
        if (research_slots[slot].IsNull())
            continue;
        auto* team = dynamic_cast<CTechTeam*>(FindDynamicObject(research_slots[slot]));
        if (!team || !team->project)
            continue;
        auto* event = new CKVEvent24(_CKVEVT_CANCEL_PROJECT_, GetId());
        event->SetId(14, team->project->GetId());
        event->SetU32(20, 0);
        RouteEventNow(event);
        research_slots[slot] = kNullId;
    }
}

void CCountry::SetDownStuckUnits()
{
    CGameDate cutoff = Today();
    cutoff.AddDays(-3);
    for (CLinkedListNode<CUnit*>* node = units.head; node;) {
        CLinkedListNode<CUnit*>* next = node->next;
        CUnit* unit = node->value;
        if (unit && !node->removed && unit->pending_arrival && unit->IsLandUnit() && cutoff.IsAfter(unit->path_date)) {
            auto* event = new CKVEvent20(_CKVEVT_SET_IN_PROVINCE_, unit->GetId());
            event->SetU32(14, unit->GetDestination());
            event->SetU8(18, 0);
            SendEventNow(event);
        }
        node = next;
    }
}

void CCountry::UpdateNuclearStockpile()
{
    CGameDate next;
    if (!GetNextBombDate(next))
        return;
    const CGameDate now = Today();
    if (now.IsAtOrAfter(next)) {
        ++nuke;
        nukedate = now;
    }
}

int32_t CCountry::OnTimerDay(CKVEvent*)
{
    // Each country's day is a step of the hour on every machine, and so are its rebel checks: a
    // client first carries out what the host did for the countries before (the endless-war
    // country's grants) and then what the checks asked for.
    HourStepPoint();
    const CGameDate now = Today();
    const int32_t day = now.GetDay();
    daily_expense[0] = daily_expense[1] = daily_expense[2] = 0.0f;
    UpdateTradeRouteFactors();
    ApplyTradeGoodwill();
    if (IsHost() && IsRebelCheckDay(day, GetIndex()))
        RunRebelChecks();
    HourStepPoint();
    // Every day, so the judgements of war and the chances read today's forces.
    RecountMilitaryScores();
    if (day % 7 == 0) {
        if (ValidationSwitch) {
            const float sum = army_score + naval_score + air_score;
            const float total = sum - 0.3f;
            const float icValue = float(GetIC());
            const float ratio = total > 0.0f && icValue >= 1.0f ? sum / icValue : 0.0f;
            LogDebug("%s - Military Scores - Total(Army/Air/Naval): %.02f(%.02f/%.02f/%.02f) , Total IC: %.02f, "
                     "Ratio = %.02f\n",
                     GetName() ? GetName() : "", double(total), double(army_score - 0.1f), double(air_score - 0.1f),
                     double(naval_score - 0.1f), double(icValue), double(ratio));
        }
    }
    GatherResources();
    ComputeIC();
    ComputeTransportCapacity();
    ConsumeICResources(float(GetIC()) * consumer);
    CancelResearchBeyondSlots();
    dissent = NextDayDissent(dissent, GetDailyDissentChange());
    // The host's new armies reach a client after the day it takes from the host has run whole; the
    // host places them at that point too, so none draws supplies an hour earlier on one machine.
    if (IsHost()) {
        const uint32_t self = GetIndex();
        Scheduler.AddAfterQueued([self] {
            if (CCountry* country = GetCountry(self)) {
                country->SetDownStuckUnits();
                country->PlaceDivisionPool();
            }
        });
    }
    DeliverBuildings();
    UpdateNuclearStockpile();
    if (GameRuleSwitches[kRuleProduction])
        AdvanceProduction();
    if (GameRuleSwitches[kRuleTechnology]) {
        money_on_tech = 0.0f;
        if (!research_projects.IsEmpty()) {
            auto* event = new CKVEvent18(_CKVEVT_TICK_PROGRESS_, GetId());
            event->SetU32(14, 0);
            QueueEvent(event);
        }
    }
    const int32_t period = GameConstants.mod.integer[5] > 0 ? GameConstants.mod.integer[5] : 1;
    if (day % period == 0)
        ComputeSupplyNetwork();
    daily_supplies_expense = GetDailyExpense(kResourceSupplies);
    if (IsHost() && GlobalData.eventDatabase)
        GlobalData.eventDatabase->TryInventionEvent(GetIndex());
    // Alike on every machine: the controller kind, not the computer-led class.
    if (stockpile[kResourceMoney] < 0.0f && IsComputerControlled())
        stockpile[kResourceMoney] = 0.0f;
    return 0;
}
