// The default handlers of the country's per-type event operations: not handled (0).
#include "country/Country.h"

#include "core/Log.h"
#include "units/Unit.h"

CScriptNode* CCountry::WriteUpgradeTemplates() { return nullptr; }
CScriptNode* CCountry::WriteUnitModels() { return nullptr; }
CScriptNode* CCountry::WriteDivisionModelList() { return nullptr; }
CScriptNode* CCountry::WriteBrigadeModelList() { return nullptr; }
CScriptNode* CCountry::WriteDivisionUpgradeTemplate() { return nullptr; }
CScriptNode* CCountry::WriteUnitModifiers() { return nullptr; }
CScriptNode* CCountry::WriteBrigadeUpgradeTemplate() { return nullptr; }
CScriptNode* CCountry::WriteBrigadeModifiers() { return nullptr; }
int32_t CCountry::ReadBrigadeUpgradeTemplate(CStatementReader&) { return -2; }
int32_t CCountry::ReadBrigadeModifiers(CStatementReader&) { return -2; }
CScriptNode* CCountry::WriteDivisionTypesAllowed() { return nullptr; }
CScriptNode* CCountry::WriteBrigadeTypesAllowed() { return nullptr; }
CScriptNode* CCountry::WriteBuildingTypesAllowed() { return nullptr; }
CScriptNode* CCountry::WriteBuildingProductionModifiers() { return nullptr; }
CScriptNode* CCountry::WriteConvoyProductionModifiers() { return nullptr; }
CScriptNode* CCountry::WriteMissionEfficiencies() { return nullptr; }
CScriptNode* CCountry::WriteMaxPositioning() { return nullptr; }
CScriptNode* CCountry::WriteMinPositioning() { return nullptr; }
int32_t CCountry::ReadDivisionUpgradeTemplates(CStatementReader&) { return -2; }
int32_t CCountry::ReadDivisionTypesAllowed(CStatementReader&) { return -2; }
int32_t CCountry::ReadBrigadeTypesAllowed(CStatementReader&) { return -2; }
int32_t CCountry::ReadUnitModels(CStatementReader&) { return -2; }
int32_t CCountry::ReadDivisionUpgradeTemplate(CStatementReader&) { return -2; }
int32_t CCountry::ReadUnitModifiers(CStatementReader&) { return -2; }
int32_t CCountry::ReadBuildingTypesAllowed(CStatementReader&) { return -2; }
int32_t CCountry::ReadBuildingProductionModifiers(CStatementReader&) { return -2; }
int32_t CCountry::ReadConvoyProductionModifiers(CStatementReader&) { return -2; }
int32_t CCountry::ReadMissionEfficiencies(CStatementReader&) { return -2; }
int32_t CCountry::ReadMaxPositioning(CStatementReader&) { return -2; }
int32_t CCountry::ReadMinPositioning(CStatementReader&) { return -2; }
CScriptNode* CCountry::WriteStrengthCaps() { return nullptr; }
int32_t CCountry::ReadStrengthCaps(CStatementReader&) { return -2; }
int32_t CCountry::OnSetGodMode(CKVEvent*) { return 0; }
int32_t CCountry::OnPrioUnit(CKVEvent*) { return 0; }
int32_t CCountry::OnCanReinforceUnit(CKVEvent*) { return 0; }
int32_t CCountry::OnCanUpgradeUnit(CKVEvent*) { return 0; }
int32_t CCountry::OnCanUpgradeUnitType(CKVEvent*) { return 0; }
int32_t CCountry::OnCanUpgradeBrigadeType(CKVEvent*) { return 0; }
int32_t CCountry::OnStartDevelopment(CKVEvent*) { return 0; }
int32_t CCountry::OnDeployDevelopment(CKVEvent*) { return 0; }
int32_t CCountry::OnDeployToPool(CKVEvent*) { return 0; }
int32_t CCountry::OnSendToConvoys(CKVEvent*) { return 0; }
int32_t CCountry::OnConvoyCancel(CKVEvent*) { return 0; }
int32_t CCountry::OnDeployToConvoys(CKVEvent*) { return 0; }
int32_t CCountry::OnRedeployUnit(CKVEvent*) { return 0; }
int32_t CCountry::OnGetTech(CKVEvent*) { return 0; }
int32_t CCountry::OnDiplomaticEvent(CKVEvent*) { return 0; }
int32_t CCountry::OnChangeTag(CKVEvent*) { return 0; }
int32_t CCountry::OnExecuteEvent(CKVEvent*) { return 0; }
int32_t CCountry::OnCreateConvoy(CKVEvent*) { return 0; }
int32_t CCountry::OnProvSiegeLost(CKVEvent*) { return 0; }
int32_t CCountry::OnPromoteLeader(CKVEvent*) { return 0; }
int32_t CCountry::OnUnitDelete(CKVEvent*) { return 0; }
int32_t CCountry::OnDisbandUnit(CKVEvent*) { return 0; }
int32_t CCountry::OnKillLeader(CKVEvent*) { return 0; }
int32_t CCountry::OnKillMinister(CKVEvent*) { return 0; }
int32_t CCountry::OnWakeMinister(CKVEvent*) { return 0; }
int32_t CCountry::OnSleepTeam(CKVEvent*) { return 0; }
int32_t CCountry::OnWakeTeam(CKVEvent*) { return 0; }
int32_t CCountry::OnRenameObject(CKVEvent*) { return 0; }
int32_t CCountry::OnChangeModifier(CKVEvent*) { return 0; }
int32_t CCountry::OnActivateLeader(CKVEvent*) { return 0; }
int32_t CCountry::OnTransferAllArmies(CKVEvent*) { return 0; }
int32_t CCountry::OnTransferAllLeaders(CKVEvent*) { return 0; }
int32_t CCountry::OnTransferOneLeader(CKVEvent*) { return 0; }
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
int32_t CCountry::OnReplaceLeader(CKVEvent*) { return 0; }
int32_t CCountry::OnActivateTeam(CKVEvent*) { return 0; }
int32_t CCountry::OnCreateArmy(CKVEvent*) { return 0; }
int32_t CCountry::OnCreateAir(CKVEvent*) { return 0; }
int32_t CCountry::OnCreateFleet(CKVEvent*) { return 0; }
int32_t CCountry::OnCreateArmyOnFleet(CKVEvent*) { return 0; }
int32_t CCountry::OnCreateDivision(CKVEvent*) { return 0; }
int32_t CCountry::OnAddDivision(CKVEvent*) { return 0; }
int32_t CCountry::OnRemoveDivision(CKVEvent*) { return 0; }
int32_t CCountry::OnKillDivision(CKVEvent*) { return 0; }
int32_t CCountry::OnAddBrigade(CKVEvent*) { return 0; }
int32_t CCountry::OnRemoveBrigade(CKVEvent*) { return 0; }
int32_t CCountry::OnStartProject(CKVEvent*) { return 0; }
int32_t CCountry::OnPrioProject(CKVEvent*) { return 0; }
int32_t CCountry::OnPrioDevelopment(CKVEvent*) { return 0; }
int32_t CCountry::OnUpdateDevelopment(CKVEvent*) { return 0; }
int32_t CCountry::OnCancelDevelopment(CKVEvent*) { return 0; }
int32_t CCountry::OnCancelProject(CKVEvent*) { return 0; }
int32_t CCountry::ReservedHandlerA(CKVEvent*) { return 3; }
int32_t CCountry::OnCreateCountry(CKVEvent*) { return 0; }
int32_t CCountry::OnSwitchAllegiance(CKVEvent*) { return 0; }
int32_t CCountry::OnCheckEcoData(CKVEvent*) { return 3; }
int32_t CCountry::OnGainManpower(CKVEvent*) { return 0; }
int32_t CCountry::OnUpdateDivisionValue(CKVEvent*) { return 0; }
int32_t CCountry::OnUpdateExtraValue(CKVEvent*) { return 0; }
int32_t CCountry::OnNewUnitModel(CKVEvent*) { return 0; }
int32_t CCountry::OnActivateUnitType(CKVEvent*) { return 0; }
int32_t CCountry::OnEnableTask(CKVEvent*) { return 0; }
int32_t CCountry::OnAllowDigIn(CKVEvent*) { return 0; }
int32_t CCountry::OnNuclearCarrier(CKVEvent*) { return 0; }
int32_t CCountry::OnMissileCarrier(CKVEvent*) { return 0; }
int32_t CCountry::OnMaxReactorSize(CKVEvent*) { return 0; }
int32_t CCountry::OnNukeDamage(CKVEvent*) { return 0; }
int32_t CCountry::OnAbombAllowed(CKVEvent*) { return 0; }
int32_t CCountry::OnMinisubBonus(CKVEvent*) { return 0; }
int32_t CCountry::OnSurprise(CKVEvent*) { return 0; }
int32_t CCountry::OnArmyDetection(CKVEvent*) { return 0; }
int32_t CCountry::OnIntelligence(CKVEvent*) { return 0; }
int32_t CCountry::OnAaBatteries(CKVEvent*) { return 0; }
int32_t CCountry::OnIndustrialMultiplier(CKVEvent*) { return 0; }
int32_t CCountry::OnIndustrialModifier(CKVEvent*) { return 0; }
int32_t CCountry::OnStockpileModifier(CKVEvent*) { return 0; }
int32_t CCountry::OnUnitModifier(CKVEvent*) { return 0; }
int32_t CCountry::OnEfficiencyModifier(CKVEvent*) { return 0; }
int32_t CCountry::OnDeactivateTech(CKVEvent*) { return 0; }
int32_t CCountry::OnReactivateTech(CKVEvent*) { return 0; }
int32_t CCountry::OnCarrierLevel(CKVEvent*) { return 0; }
int32_t CCountry::OnResearchSabotaged(CKVEvent*) { return 0; }
int32_t CCountry::OnSpyFound(CKVEvent*) { return 0; }
int32_t CCountry::OnStealTech(CKVEvent*) { return 0; }
int32_t CCountry::OnRemoveTech(CKVEvent*) { return 0; }
int32_t CCountry::OnGainTech(CKVEvent*) { return 0; }
int32_t CCountry::OnDetectUnits(CKVEvent*) { return 0; }
int32_t CCountry::OnCivilWar(CKVEvent*) { return 0; }
int32_t CCountry::OnCivilWarSplit(CKVEvent*) { return 0; }
int32_t CCountry::OnTransferDivision(CKVEvent*) { return 0; }
int32_t CCountry::OnPortTakeover(CKVEvent*) { return 0; }
int32_t CCountry::OnCombatEventChance(CKVEvent*) { return 0; }
int32_t CCountry::OnAddTransports(CKVEvent*) { return 0; }
int32_t CCountry::OnAddEscorts(CKVEvent*) { return 0; }
int32_t CCountry::OnAllowConvoyEscorts(CKVEvent*) { return 0; }
int32_t CCountry::OnModifierEvent(CKVEvent*) { return 0; }
int32_t CCountry::OnBelligerence(CKVEvent*) { return 0; }
int32_t CCountry::OnTaskEfficiency(CKVEvent*) { return 0; }
int32_t CCountry::OnMaxPositioning(CKVEvent*) { return 0; }
int32_t CCountry::OnMinPositioning(CKVEvent*) { return 0; }
int32_t CCountry::OnScrapBrigadeModel(CKVEvent*) { return 0; }
int32_t CCountry::OnScrapDivisionModel(CKVEvent*) { return 0; }
int32_t CCountry::OnAllowBuilding(CKVEvent*) { return 0; }
int32_t CCountry::OnManpowerMod(CKVEvent*) { return 0; }
int32_t CCountry::OnActivateTech(CKVEvent*) { return 0; }
int32_t CCountry::OnGasAttack(CKVEvent*) { return 0; }
int32_t CCountry::OnGasProtection(CKVEvent*) { return 0; }
int32_t CCountry::OnStartOffensive(CKVEvent*) { return 0; }
int32_t CCountry::ReservedHandlerB(CKVEvent*) { return 3; }
int32_t CCountry::OnSpyEvent461(CKVEvent*) { return 0; }
int32_t CCountry::OnDropTech(CKVEvent*) { return 0; }
int32_t CCountry::OnSetProductionFlag(CKVEvent*) { return 0; }
int32_t CCountry::OnCountryNuked(CKVEvent*) { return 0; }
int32_t CCountry::OnDivisionStrength(CKVEvent*) { return 0; }
int32_t CCountry::OnDivUpgradePathChange(CKVEvent*) { return 0; }
int32_t CCountry::OnDemobilize(CKVEvent*) { return 0; }
int32_t CCountry::OnStrengthCap(CKVEvent*) { return 0; }
int32_t CCountry::OnLosses(CKVEvent*) { return 0; }
int32_t CCountry::OnRemoveUnits(CKVEvent*) { return 0; }
