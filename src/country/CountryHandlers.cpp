// The default handlers of the country's per-type event operations: not handled (0).
#include "country/Country.h"

#include "core/Log.h"
#include "units/Unit.h"

int32_t CCountry::OnTickProgress(CKVEvent*) { return 0; }
int32_t CCountry::OnSendToConvoys(CKVEvent*) { return 0; }
int32_t CCountry::OnConvoyCancel(CKVEvent*) { return 0; }
int32_t CCountry::OnRedeployUnit(CKVEvent*) { return 0; }
int32_t CCountry::OnGetTech(CKVEvent*) { return 0; }
int32_t CCountry::OnDiplomaticEvent(CKVEvent*) { return 0; }
int32_t CCountry::OnChangeTag(CKVEvent*) { return 0; }
int32_t CCountry::OnExecuteEvent(CKVEvent*) { return 0; }
// The first set-up steps of a started or loaded game: a country the game file gave no capital (the
// rebels, made at the start and never read) gets one now, so that it is saved as it is read back.
// The later set-up steps come with the rest of the game-start set-up; its last step hands the
// event on.
int32_t CCountry::OnGameStarted(CKVEvent* event)
{
    const char* name = GetName() ? GetName() : "";
    LogDebug("{Setting up %s\n", name);
    LogDebug("Setting Capital %s\n", name);
    EnsureCapital();
    UpdateTradeRouteFactors();
    TakeUpMinisters();
    PassToUnitsAndDiplomacy(event);
    return 0;
}
int32_t CCountry::OnCreateConvoy(CKVEvent*) { return 0; }
int32_t CCountry::OnPromoteLeader(CKVEvent*) { return 0; }
int32_t CCountry::OnUnitDelete(CKVEvent*) { return 0; }
int32_t CCountry::OnDisbandUnit(CKVEvent*) { return 0; }
int32_t CCountry::OnKillLeader(CKVEvent*) { return 0; }
int32_t CCountry::OnKillMinister(CKVEvent*) { return 0; }
int32_t CCountry::OnWakeMinister(CKVEvent*) { return 0; }
int32_t CCountry::OnSleepTeam(CKVEvent*) { return 0; }
int32_t CCountry::OnWakeTeam(CKVEvent*) { return 0; }
int32_t CCountry::OnRenameObject(CKVEvent*) { return 0; }
int32_t CCountry::OnActivateLeader(CKVEvent*) { return 0; }
int32_t CCountry::OnTransferAllArmies(CKVEvent*) { return 0; }
int32_t CCountry::OnTransferAllLeaders(CKVEvent*) { return 0; }
int32_t CCountry::OnTransferOneLeader(CKVEvent*) { return 0; }
// Hands the tick to the units in list order; the first that answers ends the walk.
int32_t CCountry::OnTimerTickLoop(CKVEvent* event)
{
    for (CLinkedListNode<CUnit*>* node = units.head; node;) {
        CLinkedListNode<CUnit*>* next = node->next;
        if (node->value && !node->removed && node->value->HandleEvent(event) != 0)
            break;
        node = next;
    }
    return 0;
}
// The day's economy in its order; the rest of the daily pass comes with the country's passes.
int32_t CCountry::OnTimerDay(CKVEvent*)
{
    daily_expense[0] = daily_expense[1] = daily_expense[2] = 0.0f;
    UpdateTradeRouteFactors();
    GatherResources();
    ComputeIC();
    ComputeTransportCapacity();
    ConsumeICResources(float(GetIC()) * consumer);
    daily_supplies_expense = GetDailyExpense(kResourceSupplies);
    return 0;
}
// Every unit not being deleted gets the hour. A unit condemned by an event sent at once leaves
// the list during the walk: its node is only marked and unlinked afterwards.
int32_t CCountry::OnTimerHour(CKVEvent* event)
{
    const uint8_t outer = units.iterating;
    units.iterating = 1;
    for (CLinkedListNode<CUnit*>* node = units.head; node; node = node->next)
        if (node->value && !node->removed && !node->value->deleting)
            node->value->HandleEvent(event);
    units.iterating = outer;
    if (!outer)
        units.RemoveMarkedNodes();
    return 0;
}
int32_t CCountry::OnReplaceLeader(CKVEvent*) { return 0; }
int32_t CCountry::OnActivateTeam(CKVEvent*) { return 0; }
int32_t CCountry::OnCreateArmy(CKVEvent*) { return 0; }
int32_t CCountry::OnCreateAir(CKVEvent*) { return 0; }
int32_t CCountry::OnCreateFleet(CKVEvent*) { return 0; }
int32_t CCountry::OnCreateArmyOnFleet(CKVEvent*) { return 0; }
int32_t CCountry::OnAddDivision(CKVEvent*) { return 0; }
int32_t CCountry::OnRemoveDivision(CKVEvent*) { return 0; }
int32_t CCountry::OnKillDivision(CKVEvent*) { return 0; }
int32_t CCountry::OnAddBrigade(CKVEvent*) { return 0; }
int32_t CCountry::OnRemoveBrigade(CKVEvent*) { return 0; }
int32_t CCountry::ReservedHandlerA(CKVEvent*) { return 3; }
int32_t CCountry::OnCreateCountry(CKVEvent*) { return 0; }
int32_t CCountry::OnSwitchAllegiance(CKVEvent*) { return 0; }
int32_t CCountry::OnCheckEcoData(CKVEvent*) { return 3; }
int32_t CCountry::OnUnitModifier(CKVEvent*) { return 0; }
int32_t CCountry::OnReactivateTech(CKVEvent*) { return 0; }
int32_t CCountry::OnResearchSabotaged(CKVEvent*) { return 0; }
int32_t CCountry::OnSpyFound(CKVEvent*) { return 0; }
int32_t CCountry::OnStealTech(CKVEvent*) { return 0; }
int32_t CCountry::OnRemoveTech(CKVEvent*) { return 0; }
int32_t CCountry::OnGainTech(CKVEvent*) { return 0; }
int32_t CCountry::OnCivilWar(CKVEvent*) { return 0; }
int32_t CCountry::OnCivilWarSplit(CKVEvent*) { return 0; }
int32_t CCountry::OnTransferDivision(CKVEvent*) { return 0; }
int32_t CCountry::OnPortTakeover(CKVEvent*) { return 0; }
int32_t CCountry::OnAllowConvoyEscorts(CKVEvent*) { return 0; }
int32_t CCountry::OnScrapBrigadeModel(CKVEvent*) { return 0; }
int32_t CCountry::OnScrapDivisionModel(CKVEvent*) { return 0; }
int32_t CCountry::OnActivateTech(CKVEvent*) { return 0; }
int32_t CCountry::OnStartOffensive(CKVEvent*) { return 0; }
int32_t CCountry::ReservedHandlerB(CKVEvent*) { return 3; }
int32_t CCountry::OnSpyEvent461(CKVEvent*) { return 0; }
int32_t CCountry::OnDropTech(CKVEvent*) { return 0; }
int32_t CCountry::OnCountryNuked(CKVEvent*) { return 0; }
int32_t CCountry::OnDivisionStrength(CKVEvent*) { return 0; }
int32_t CCountry::OnDivUpgradePathChange(CKVEvent*) { return 0; }
int32_t CCountry::OnDemobilize(CKVEvent*) { return 0; }
int32_t CCountry::OnStrengthCap(CKVEvent*) { return 0; }
int32_t CCountry::OnLosses(CKVEvent*) { return 0; }
int32_t CCountry::OnRemoveUnits(CKVEvent*) { return 0; }
