// A country's set-up once a scenario or saved game has loaded: it completes what the file gave it.
// Every machine runs it; the broadcast goes on to the next country.
#include <cstdint>

#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "database/GlobalData.h"
#include "database/Minister.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "events/EventDatabase.h"
#include "map/Province.h"
#include "net/NetworkInterface.h"
#include "scenario/GameSession.h"
#include "scenario/ScenarioInfo.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

constexpr float kStartMinimumMorale = 0.001f;
const CObjectId kStartDeactivatedTech{17, 15500};

// A wrong scenario file names events that do not exist: reported once for the country.
void CheckStartInventions(const CCountry& country, const char* name)
{
    const CEventDatabase* events = GlobalData.eventDatabase;
    for (const CLinkedListNode<uint32_t>* n = country.inventions.head; n; n = n->next) {
        if (n->removed || (events && events->FindEvent(n->value)))
            continue;
        if (ErrorDialogSwitch)
            CriticalError("Invalid IDs in inventions for %s (Check scenario file)!", name);
        LogDebug("\tERROR : Invalid IDs in inventions for %s (Check scenario file)!\n", name);
        ++ExternalErrorCount;
        return;
    }
}

}  // namespace

void CCountry::LogStartMilitaryScores() const
{
    // Unlike the daily line: no name, and any IC above 0 gives a ratio. In float, as the scores are
    // kept, so three starting scores of 0.1 make a total of exactly 0.
    const float sum = army_score + naval_score + air_score;
    const float total = sum - 0.3f;
    const float icValue = float(GetIC());
    const float ratio = total > 0.0f && icValue > 0.0f ? sum / icValue : 0.0f;
    LogDebug("Military Scores - Total(Army/Air/Naval): %.02f(%.02f/%.02f/%.02f) , Total IC: %.02f, Ratio = %.02f\n",
             double(total), double(army_score - 0.1f), double(air_score - 0.1f), double(naval_score - 0.1f),
             double(icValue), double(ratio));
}

int32_t CCountry::OnGameStarted(CKVEvent* event)
{
    // Each country's start is a step: a client first takes what the host's computer asked for in
    // the countries started before.
    HourStepPoint();
    const char* name = GetName() ? GetName() : "";
    const bool saved = GlobalData.scenario && GlobalData.scenario->saved;
    LogDebug("{Setting up %s\n", name);
    LogDebug("Setting Capital %s\n", name);
    EnsureCapital();
    if (IsLocalHuman()) {
        // The console's no-fog switch does not outlive the set-up.
        FogOfWar = true;
        LogDebug("Setting Fowl %s\n", name);
    }

    // The game data's ministers of this country join its pool, one add-minister event each.
    CLinkedList<CMinister*> found;
    GlobalData.DistributeMinisters(GetIndex(), found);
    for (CLinkedListNode<CMinister*>* n = found.head; n; n = n->next) {
        if (!n->value)
            continue;
        CKVEvent26B add(_CKVEVT_ADD_MINISTER_, GetId(), n->value->position, n->value->GetId(), 0);
        HandleEvent(&add);
    }
    LogDebug("Goverment %s\n", name);
    if (!saved)
        ReviewCabinet(4.0f);

    if (!saved)
        InitRelationsFromIdeology();
    ComputeCapitalDistances();
    RecountProvinceStatistics();
    if (NetworkInterface && !IsHost())
        NetworkInterface->StopWaitingForStart();

    UpdateTradeRouteFactors();
    ResetMonthlyTally();
    ComputeIC();
    ComputeTransportCapacity();
    UpdateMilitaryScores();
    LogStartMilitaryScores();

    for (CLinkedListNode<CUnit*>* node = units.head; node;) {
        CLinkedListNode<CUnit*>* next = node->next;
        CUnit* unit = node->value;
        if (!unit || node->removed) {
            node = next;
            continue;
        }
        node = next;
        if (unit->morale < kStartMinimumMorale) {
            unit->morale = kStartMinimumMorale;
            unit->UpdateStatusBars();
        }
        // A saved game's stocks and depots already hold this hour's upkeep: taken again on each
        // load, they would drain.
        if (saved)
            continue;
        // A based unit is kept from its base, not from where it stands.
        const uint32_t where = unit->base != 0 ? unit->base : unit->province;
        CProvince* at = IsValidProvinceId(int32_t(where)) ? GetProvince(where) : nullptr;
        for (CLinkedListNode<CDivision*>* d = unit->divisions.head; d; d = d->next) {
            CDivision* division = d->value;
            if (!division || d->removed)
                continue;
            DrawFuel(division->GetFuelUse(true), division->fuel_consumption * division->max_strength * 0.01f, at,
                     true);
            DrawSupplies(division->GetSupplyUse(true), at, true);
        }
    }
    LogDebug("units done\n");
    daily_supplies_expense = 24.0f * daily_expense[9];

    PassToUnitsAndDiplomacy(event);
    ResetUnitFactors();
    StartAI();
    GlobalData.RebuildConvoyLists();
    // A saved game's convoys, ships and leaders come back as saved: the pass would move them on the
    // day's figures, which a save does not carry. The first hour runs it.
    if (!saved)
        RunAutomation(true);
    ComputeSupplyNetwork();

    if (!saved) {
        if (FindRegisteredObject(kStartDeactivatedTech) && !known_technologies.Contains(kStartDeactivatedTech) &&
            !deactivated_technologies.Contains(kStartDeactivatedTech))
            deactivated_technologies.AddTail(kStartDeactivatedTech);
        if (!(GlobalData.scenario && GlobalData.scenario->tutorial))
            CheckStartInventions(*this, name);
    }

    if (IsHost() && GlobalData.eventDatabase)
        GlobalData.eventDatabase->ScheduleRandomEvent(GetIndex());
    LogDebug("Setting up %s DONE\n}\n", name);
    return 0;
}
