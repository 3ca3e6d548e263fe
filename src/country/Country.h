// The country object; found through the country table, never through a registry.
#pragma once
#include <cstdint>

#include "core/CheatSwitches.h"
#include <memory>
#include <unordered_set>
#include <vector>

#include "country/prefs/AIPrefs.h"
#include "country/BaseVictoryPoints.h"
#include "country/automation/LeaderPassMark.h"
#include <string>

#include "core/EventReceiver.h"
#include "core/LinkedList.h"
#include "core/NamedObject.h"
#include "core/OwningList.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/ListNodeCache.h"
#include "country/ModelLists.h"
#include "country/ResourceIndex.h"
#include "country/SupplyRoute.h"
#include "country/trade/TradeOffer.h"
#include "country/UpgradeTemplates.h"
#include "database/UnitDatabase.h"
#include "engine/commands/CountryCommands.h"
#include "platform/RandomSource.h"
#include "core/GameDate.h"
#include "graphics/Drawable.h"
#include "units/Mission.h"
#include "units/UnitList.h"

class CAlliance;
class CBrigadeDevelopment;
class CConvoy;
class CSeaRouteTable;
class CDevelopment;
class CDiplomacy;
class CDivision;
class CDynamicReceiver;
class CDomesticPolicy;
class CGraphComponent;
class CGraphNode;
class CTechApplication;
class CKVEvent;
class CLandGraphNode;
class CLandUnit;
class CNavalUnit;
class CAirUnit;
class CLeader;
class LeaderTable;
class CMinister;
class CPalette;
class CProvince;
class CScriptNode;
class CSprite;
class CStatementReader;
class CTechProject;
class CTechTeam;
class CTreaty;
class CUnit;
class CVisual;
struct CSpritePair;
// The air mission scores' force records
struct CForceSummary;

inline constexpr int kMinisterPositions = 10;
inline constexpr int kResearchSlotCount = 50;
inline constexpr int kBuildingKindCount = 11;
inline constexpr int kCountryTextSize = 256;

/** A minister available to the country, with a value (the position it may hold). */
struct CMinisterRecord {
    CObjectId minister;
    uint32_t value = 0;
};

/** Out of the game for good: no pool, shadow list, office, dormant list or the game data keeps it. */
void DestroyMinister(CMinister* minister);
/** The same for a leader: lists, units (their battles are told) and the game data's pools. */
void DestroyLeader(CLeader* leader);

/** A country whose trade proposals this computer-led country refused. */
struct CTradeRefusal {
    uint32_t country = 0;
    uint32_t counter = 0;
};

/** Its receiver part has the id (3, country index). */
class CCountry : public CEventReceiver, public CCountryCommands, public CScriptWritable, public CDrawable {
public:
    /** The record with its defaults; the factory sets the id, tag, name and pictures afterwards. */
    CCountry();
    /** The same with the receiver id (3, index) set. */
    explicit CCountry(uint32_t countryIndex);
    /** Leaves the country table first, then releases what the country owns. */
    ~CCountry() override;

    bool SetId(const CObjectId& objectId) override;
    bool ClearId() override;
    /** The dispatch to the per-type handlers. */
    int32_t HandleEvent(CKVEvent* event) override;
    /** Run at the end of the country's game start; nothing here. */
    virtual int32_t StartAI();
    /** At game end: every unit of the country is freed of its agents. */
    virtual int32_t ShutDownAI();
    /** Detaches every unit from its computer agent. */
    virtual void ReleaseUnitsFromAI();
    /** True only for the computer-led class. */
    virtual bool IsAI() const;
    /** Only a computer-led country with its King answers true. */
    virtual bool HasKing() const { return false; }
    /** The first country holding military control of this one is the player's (id 0) or not the computer's. */
    bool IsMilitarilyControlledByHuman() const;
    /** A unit given back to a country that the computer does not lead. */
    virtual void OnUnitReassigned(CUnit* unit) { (void)unit; }
    /** After the map was recoloured. */
    virtual void OnMapRefreshed() {}
    /** A unit left the player's selection or is gone; only the player's screen keeps one. */
    virtual void OnUnitDeselected(CUnit* unit) { (void)unit; }
    /** Run at midnight and at game start: the daily trade management, which writes the country log
     *  every `mod` 1 days. */
    virtual void DailyEconomicUpdate();
    /** Country 343's game-start hook. */
    virtual void OnGameStart() {}
    /** Called by the factory once the country is set up; nothing here. */
    virtual void OnControllerAttached();
    virtual void ControllerHookSecond();
    /** The amount may be negative; the pool never falls below 0. */
    virtual void AddManpower(float amount);
    virtual int32_t DeleteUnit(const CObjectId& unit, int32_t cause, const CObjectId& killer);
    // The per-type tables of the country block, in their slot order.
    virtual CScriptNode* WriteDivisionUpgradeTemplates();
    /** Flag 0 the model lists (`models`), 1 the obsolete ones (`obsolete_models`). */
    virtual CScriptNode* WriteUnitModels(int32_t flag);
    virtual CScriptNode* BuildDivisionModelList(uint32_t type, const CLinkedList<uint16_t>& list);
    virtual CScriptNode* BuildBrigadeModelList(uint32_t type, const CLinkedList<uint16_t>& list);
    virtual CScriptNode* WriteDivisionModifierRecord(uint32_t type);
    virtual CScriptNode* WriteUnitModifiers();
    virtual CScriptNode* WriteBrigadeModifierRecord(uint32_t type);
    virtual CScriptNode* WriteBrigadeModifiers();
    virtual int32_t ReadBrigadeModifierRecord(CStatementReader& reader, uint32_t type);
    virtual int32_t ReadBrigadeModifiers(CStatementReader& reader);
    virtual CScriptNode* WriteDivisionTypesAllowed();
    virtual CScriptNode* WriteBrigadeTypesAllowed();
    virtual CScriptNode* WriteBuildingTypesAllowed();
    virtual CScriptNode* WriteBuildingProductionModifiers();
    virtual CScriptNode* WriteConvoyProductionModifiers();
    virtual CScriptNode* WriteMissionEfficiencies();
    virtual CScriptNode* WriteMaxPositioning();
    virtual CScriptNode* WriteMinPositioning();
    virtual int32_t ReadDivisionUpgradeTemplates(CStatementReader& reader);
    virtual int32_t ReadDivisionTypesAllowed(CStatementReader& reader);
    virtual int32_t ReadBrigadeTypesAllowed(CStatementReader& reader);
    /** -2 after a model number the type does not have; the numbers read so far stay. */
    virtual int32_t ReadUnitModels(CStatementReader& reader, int32_t flag);
    /** In a saved game the record is replaced whole, in a scenario only where named. */
    virtual int32_t ReadDivisionModifierRecord(CStatementReader& reader, uint32_t type);
    virtual int32_t ReadUnitModifiers(CStatementReader& reader);
    virtual int32_t ReadBuildingTypesAllowed(CStatementReader& reader);
    virtual int32_t ReadBuildingProductionModifiers(CStatementReader& reader);
    virtual int32_t ReadConvoyProductionModifiers(CStatementReader& reader);
    virtual int32_t ReadMissionEfficiencies(CStatementReader& reader);
    virtual int32_t ReadMaxPositioning(CStatementReader& reader);
    virtual int32_t ReadMinPositioning(CStatementReader& reader);
    virtual CScriptNode* WriteStrengthCaps();
    virtual int32_t ReadStrengthCaps(CStatementReader& reader);
    virtual void AddGraphNode(CLandGraphNode* node);
    virtual void RemoveGraphNode(CLandGraphNode* node);
    /** Only a component not yet listed. */
    virtual void AddSecondaryGraphNode(CGraphComponent* component);
    virtual void RemoveSecondaryGraphNode(CGraphComponent* component);
    virtual int32_t OnTickProgress(CKVEvent* event);
    virtual int32_t OnSetStockpile(int32_t good, uint8_t on);
    virtual int32_t OnSetExport(int32_t good, uint8_t on);
    virtual int32_t OnSetImport(int32_t good, uint8_t on);
    virtual int32_t OnAutoTradeReset();
    virtual int32_t OnFlagNameExt(CKVEvent* event);
    virtual int32_t OnChangeCountryName(CKVEvent* event);
    virtual int32_t OnSetGodMode(CKVEvent* event);
    virtual int32_t OnCountryBroken(CKVEvent* event);
    virtual int32_t OnPrioUnit(CKVEvent* event);
    virtual int32_t OnCanReinforceUnit(CKVEvent* event);
    virtual int32_t OnCanUpgradeUnit(CKVEvent* event);
    virtual int32_t OnCanUpgradeUnitType(CKVEvent* event);
    virtual int32_t OnCanUpgradeBrigadeType(CKVEvent* event);
    virtual int32_t OnStartDevelopment(CKVEvent* event);
    virtual int32_t OnDeployDevelopment(CKVEvent* event);
    virtual int32_t OnDeployToPool(CKVEvent* event);
    virtual int32_t OnSendToConvoys(CKVEvent* event);
    virtual int32_t OnConvoyCancel(CKVEvent* event);
    virtual int32_t OnDeployToConvoys(CKVEvent* event);
    virtual int32_t OnRedeployUnit(CKVEvent* event);
    virtual int32_t OnGetTech(CKVEvent* event);
    virtual int32_t OnBreakGuarantee(CKVEvent* event);
    virtual int32_t OnDiplomaticEvent(CKVEvent* event);
    virtual int32_t OnChangeTag(CKVEvent* event);
    virtual int32_t OnEndPuppet(CKVEvent* event);
    virtual int32_t OnEndMastery(CKVEvent* event);
    virtual int32_t OnExecuteEvent(CKVEvent* event);
    virtual int32_t OnGameStarted(CKVEvent* event);
    virtual int32_t OnExecChangePolicy(CKVEvent* event);
    virtual int32_t OnCreateConvoy(CKVEvent* event);
    virtual int32_t OnInitMinister(CKVEvent* event);
    virtual int32_t OnChangeMinister(CKVEvent* event);
    virtual int32_t OnAddMinister(CKVEvent* event);
    virtual int32_t OnShadowMinister(CKVEvent* event);
    virtual int32_t OnExecOfferMilitaryAccess(CKVEvent* event);
    virtual int32_t OnExecAcceptMilitaryAccess(CKVEvent* event);
    virtual int32_t OnExecDeclineMilitaryAccess(CKVEvent* event);
    virtual int32_t OnExecCancelMilitaryAccess(CKVEvent* event);
    virtual int32_t OnExecRevokeMilitaryAccess(CKVEvent* event);
    virtual int32_t OnExecGuarantee(CKVEvent* event);
    virtual int32_t OnExecOfferAnnexation(CKVEvent* event);
    virtual int32_t OnExecSetAnnexation(CKVEvent* event);
    virtual int32_t OnExecDeclineAnnexation(CKVEvent* event);
    virtual int32_t OnOfferPeace(CKVEvent* event);
    virtual int32_t OnExecAcceptPeace(CKVEvent* event);
    virtual int32_t OnExecDeclinePeace(CKVEvent* event);
    virtual int32_t OnExecCreatePeaceOffer(CKVEvent* event);
    virtual int32_t OnExecDestroyAlliance(CKVEvent* event);
    virtual int32_t OnExecJoinAlliance(CKVEvent* event);
    virtual int32_t OnExecLeaveAlliance(CKVEvent* event);
    virtual int32_t OnExecAllianceLeader(CKVEvent* event);
    virtual int32_t OnSetAlliancePicture(CKVEvent* event);
    /** The local player's diplomacy and intelligence pages relabel their faction tabs, shown or not. */
    void OnAllianceRenamed(CKVEvent* event);
    virtual int32_t OnExecInviteAlliance(CKVEvent* event);
    virtual int32_t OnExecAskjoinAlliance(CKVEvent* event);
    virtual int32_t OnExecDeclineAllianceOffer(CKVEvent* event);
    virtual int32_t OnExecBannedFromAlliance(CKVEvent* event);
    virtual int32_t OnExecDeclineAllianceJoin(CKVEvent* event);
    virtual int32_t OnAllianceAddOffer(CKVEvent* event);
    virtual int32_t OnAllianceSubOffer(CKVEvent* event);
    virtual int32_t OnCreateAlliance(CKVEvent* event);
    virtual int32_t OnExecSetupWar(CKVEvent* event);
    virtual int32_t OnWeDeclareWar(CKVEvent* event);
    virtual int32_t OnTheyDeclareWar(CKVEvent* event);
    virtual int32_t OnJoinWar(CKVEvent* event);
    virtual int32_t OnSplitWar(CKVEvent* event);
    virtual int32_t OnLeaveWar(CKVEvent* event);
    virtual int32_t OnWhitePeace(CKVEvent* event);
    virtual int32_t OnProvChangeControl(CKVEvent* event);
    virtual int32_t OnProvChangeOwner(CKVEvent* event);
    virtual int32_t OnProvGiven(CKVEvent* event);
    virtual int32_t OnProvBattleWon(CKVEvent* event);
    virtual int32_t OnProvSiegeWon(CKVEvent* event);
    virtual int32_t OnProvBattleLost(CKVEvent* event);
    virtual int32_t OnProvSiegeLost(CKVEvent* event);
    virtual int32_t OnInvestmentChange(CKVEvent* event);
    virtual int32_t OnPromoteLeader(CKVEvent* event);
    virtual int32_t OnUnitDelete(CKVEvent* event);
    virtual int32_t OnDisbandUnit(CKVEvent* event);
    virtual int32_t OnKillLeader(CKVEvent* event);
    virtual int32_t OnKillMinister(CKVEvent* event);
    virtual int32_t OnWakeMinister(CKVEvent* event);
    virtual int32_t OnSleepTeam(CKVEvent* event);
    virtual int32_t OnWakeTeam(CKVEvent* event);
    virtual int32_t OnRenameObject(CKVEvent* event);
    virtual int32_t OnChangeModifier(CKVEvent* event);
    virtual int32_t OnActivateLeader(CKVEvent* event);
    virtual int32_t OnTransferAllArmies(CKVEvent* event);
    virtual int32_t OnTransferAllLeaders(CKVEvent* event);
    virtual int32_t OnTransferOneLeader(CKVEvent* event);
    virtual int32_t OnTimerTickLoop(CKVEvent* event);
    virtual int32_t OnTimerYear(CKVEvent* event);
    virtual int32_t OnTimerMonth(CKVEvent* event);
    virtual int32_t OnTimerDay(CKVEvent* event);
    virtual int32_t OnTimerHour(CKVEvent* event);
    virtual int32_t OnCreateLeader(CKVEvent* event);
    virtual int32_t OnReplaceLeader(CKVEvent* event);
    virtual int32_t OnActivateTeam(CKVEvent* event);
    virtual int32_t OnCreateArmy(CKVEvent* event);
    virtual int32_t OnCreateAir(CKVEvent* event);
    virtual int32_t OnCreateFleet(CKVEvent* event);
    virtual int32_t OnCreateArmyOnFleet(CKVEvent* event);
    virtual int32_t OnCreateDivision(CKVEvent* event);
    virtual int32_t OnAddDivision(CKVEvent* event);
    virtual int32_t OnRemoveDivision(CKVEvent* event);
    virtual int32_t OnKillDivision(CKVEvent* event);
    virtual int32_t OnAddBrigade(CKVEvent* event);
    virtual int32_t OnRemoveBrigade(CKVEvent* event);
    virtual int32_t OnStartProject(CKVEvent* event);
    virtual int32_t OnPrioProject(CKVEvent* event);
    virtual int32_t OnPrioDevelopment(CKVEvent* event);
    virtual int32_t OnUpdateDevelopment(CKVEvent* event);
    virtual int32_t OnCancelDevelopment(CKVEvent* event);
    virtual int32_t OnCancelProject(CKVEvent* event);
    virtual int32_t ReservedHandlerA(CKVEvent* event);
    virtual int32_t OnCreateCountry(CKVEvent* event);
    virtual int32_t OnSetSendDate(CKVEvent* event);
    virtual int32_t OnSetSendTradeDate(CKVEvent* event);
    virtual int32_t OnSwitchAllegiance(CKVEvent* event);
    virtual int32_t OnCancelConstruction(CKVEvent* event);
    virtual int32_t OnAddCore(CKVEvent* event);
    virtual int32_t OnRemoveCore(CKVEvent* event);
    virtual int32_t OnAddClaim(CKVEvent* event);
    virtual int32_t OnRemoveClaim(CKVEvent* event);
    /** A land province of the map that is neither this country's nor already a core or claim of it. */
    bool CanClaimProvince(int32_t provinceId) const;
    virtual int32_t OnCheckEcoData(CKVEvent* event);
    virtual int32_t OnExecRelation(CKVEvent* event);
    virtual int32_t OnGainManpower(CKVEvent* event);
    virtual int32_t OnPastElection(CKVEvent* event);
    virtual int32_t OnUpdateDivisionValue(CKVEvent* event);
    virtual int32_t OnUpdateExtraValue(CKVEvent* event);
    virtual int32_t OnNewUnitModel(CKVEvent* event);
    virtual int32_t OnActivateUnitType(CKVEvent* event);
    virtual int32_t OnEnableTask(CKVEvent* event);
    virtual int32_t OnAllowDigIn(CKVEvent* event);
    virtual int32_t OnNuclearCarrier(CKVEvent* event);
    virtual int32_t OnMissileCarrier(CKVEvent* event);
    virtual int32_t OnMaxReactorSize(CKVEvent* event);
    virtual int32_t OnNukeDamage(CKVEvent* event);
    virtual int32_t OnAbombAllowed(CKVEvent* event);
    virtual int32_t OnMinisubBonus(CKVEvent* event);
    virtual int32_t OnSurprise(CKVEvent* event);
    virtual int32_t OnArmyDetection(CKVEvent* event);
    virtual int32_t OnIntelligence(CKVEvent* event);
    virtual int32_t OnAaBatteries(CKVEvent* event);
    virtual int32_t OnIndustrialMultiplier(CKVEvent* event);
    virtual int32_t OnIndustrialModifier(CKVEvent* event);
    virtual int32_t OnStockpileModifier(CKVEvent* event);
    virtual int32_t OnUnitModifier(CKVEvent* event);
    virtual int32_t OnEfficiencyModifier(CKVEvent* event);
    virtual int32_t OnDeactivateTech(CKVEvent* event);
    virtual int32_t OnReactivateTech(CKVEvent* event);
    virtual int32_t OnCarrierLevel(CKVEvent* event);
    virtual int32_t OnResearchSabotaged(CKVEvent* event);
    virtual int32_t OnSpyFound(CKVEvent* event);
    virtual int32_t OnStealTech(CKVEvent* event);
    virtual int32_t OnRemoveTech(CKVEvent* event);
    virtual int32_t OnMergeTrade(CKVEvent* event);
    virtual int32_t OnGainTech(CKVEvent* event);
    virtual int32_t OnDetectUnits(CKVEvent* event);
    virtual int32_t OnPurge(CKVEvent* event);
    virtual int32_t OnRegimeFalls(CKVEvent* event);
    virtual int32_t OnSetLeaderSkill(CKVEvent* event);
    virtual int32_t OnSetMinisterSkill(CKVEvent* event);
    virtual int32_t OnSetLeaderLoyalty(CKVEvent* event);
    virtual int32_t OnSetMinisterLoyalty(CKVEvent* event);
    virtual int32_t OnDissent(CKVEvent* event);
    virtual int32_t OnNukeDissent(CKVEvent* event);
    virtual int32_t OnRevealLeaderLoyalty(CKVEvent* event);
    virtual int32_t OnRevealMinisterLoyalty(CKVEvent* event);
    virtual int32_t OnHoldElection(CKVEvent* event);
    virtual int32_t OnCivilWar(CKVEvent* event);
    virtual int32_t OnCivilWarSplit(CKVEvent* event);
    virtual int32_t OnDoubleNukeProd(CKVEvent* event);
    virtual int32_t OnTransferDivision(CKVEvent* event);
    virtual int32_t OnPortTakeover(CKVEvent* event);
    virtual int32_t OnAddBuilding(CKVEvent* event);
    virtual int32_t OnChangeResourceStock(CKVEvent* event);
    virtual int32_t OnProvinceKeypoints(CKVEvent* event);
    virtual int32_t OnPeace(CKVEvent* event);
    virtual int32_t OnAccess(CKVEvent* event);
    virtual int32_t OnConvoyPool(CKVEvent* event);
    virtual int32_t OnCombatEventChance(CKVEvent* event);
    virtual int32_t OnExtraTc(CKVEvent* event);
    virtual int32_t OnAddTransports(CKVEvent* event);
    virtual int32_t OnAddEscorts(CKVEvent* event);
    virtual int32_t OnAllowConvoyEscorts(CKVEvent* event);
    virtual int32_t OnModifierEvent(CKVEvent* event);
    virtual int32_t OnBelligerence(CKVEvent* event);
    virtual int32_t OnTaskEfficiency(CKVEvent* event);
    virtual int32_t OnMaxPositioning(CKVEvent* event);
    virtual int32_t OnMinPositioning(CKVEvent* event);
    virtual int32_t OnScrapBrigadeModel(CKVEvent* event);
    virtual int32_t OnScrapDivisionModel(CKVEvent* event);
    virtual int32_t OnAllowBuilding(CKVEvent* event);
    virtual int32_t OnBuildingProdMod(CKVEvent* event);
    virtual int32_t OnConvoyProdMod(CKVEvent* event);
    virtual int32_t OnManpowerMod(CKVEvent* event);
    virtual int32_t OnActivateTech(CKVEvent* event);
    virtual int32_t OnGasAttack(CKVEvent* event);
    virtual int32_t OnGasProtection(CKVEvent* event);
    virtual int32_t OnAddProvResource(CKVEvent* event);
    virtual int32_t OnStartOffensive(CKVEvent* event);
    virtual int32_t OnSpyEvent450(CKVEvent* event);
    virtual int32_t OnSpyEvent451(CKVEvent* event);
    virtual int32_t OnSpyEvent452(CKVEvent* event);
    virtual int32_t OnSpyEvent454(CKVEvent* event);
    virtual int32_t OnSpyEvent457(CKVEvent* event);
    virtual int32_t OnSpyEvent453(CKVEvent* event);
    virtual int32_t ReservedHandlerB(CKVEvent* event);
    virtual int32_t OnSpyEvent463(CKVEvent* event);
    virtual int32_t OnSpyEvent458(CKVEvent* event);
    virtual int32_t OnSpyEvent455(CKVEvent* event);
    virtual int32_t OnSpyEvent459(CKVEvent* event);
    virtual int32_t OnSpyEvent460(CKVEvent* event);
    virtual int32_t OnSpyEvent461(CKVEvent* event);
    virtual int32_t OnSpyEvent462(CKVEvent* event);
    // Espionage values, chances, intelligence level and availability
    /** The offensive value, 0..100. */
    float GetEspionageStrength() const;
    /** The defensive value, 0..100. */
    float GetCounterEspionage() const;
    /** Percent 0..100 for the actions 0..11; 12 is the intelligence percentage. */
    int32_t GetEspionageChance(uint32_t action, int32_t target) const;
    /** 0..10, or 100 when the target hides nothing from this country. */
    int32_t GetIntelligenceLevel(uint32_t target, uint8_t landAndAir, uint8_t naval) const;
    /** Whether the player (the local one when null) may order the action now; this country only
     *  decides whether the target counts as the player's own. */
    bool CanStartSpyAction(int32_t action, uint32_t costArgument, uint32_t target,
                           const CCountry* player = nullptr) const;
    virtual int32_t OnAutoSpyRemoveCountry(CKVEvent* event);
    virtual int32_t OnAutoSpyEditCountry(CKVEvent* event);
    virtual int32_t OnCountryNuked(CKVEvent* event);
    virtual int32_t OnEmbargoChanges(CKVEvent* event);
    virtual int32_t OnDivisionStrength(CKVEvent* event);
    virtual int32_t OnDivUpgradePathChange(CKVEvent* event);
    virtual int32_t OnDemobilize(CKVEvent* event);
    virtual int32_t OnStrengthCap(CKVEvent* event);
    virtual int32_t OnLosses(CKVEvent* event);
    virtual int32_t OnRemoveUnits(CKVEvent* event);
    /** The f32 at +14 (below 0 stored as 0) becomes the maximum dig-in level; answers 0. */
    virtual int32_t OnDigInMaxLevel(CKVEvent* event);
    /** The same for the daily dig-in increase. */
    virtual int32_t OnDigInDailyIncrease(CKVEvent* event);
    virtual bool CanDeclareWarOn(uint32_t target, bool skipRules);
    virtual bool AlwaysFalseHook(uint32_t value);
    // Air mission target scores: (attacking summary, defending summary, target); above 0 worth flying.
    /** The naval and port strikes merge the enemy fleets they find into the defending summary. */
    virtual float ScoreAirSupremacy(const CForceSummary& attacking, CForceSummary& defending, CProvince* target);
    /** The sum from 0, round after round, of that many ScoreAirSupremacy of the same forces at the
     *  target, each with its own draw (each round on a fresh copy of the defenders). An override
     *  of ScoreAirSupremacy overrides it too. */
    virtual float SumAirSupremacyScores(const CForceSummary& attacking, const CForceSummary& defending,
                                        CProvince* target, int32_t rounds);
    /** That sum of this class's own scores, each weighed as score × weight[0] + weight[1] when a
     *  weight is given: what does not draw is worked out once. */
    float SumOwnAirSupremacyScores(const CForceSummary& attacking, const CForceSummary& defending,
                                   const CProvince* target, int32_t rounds, const float* weight) const;
    /** ScoreAirSupremacy of the same forces at the same target, made ready for rounds whose draws
     *  fall between other draws: each Score() draws once and gives what that call would give. An
     *  override of ScoreAirSupremacy overrides it too. */
    struct CAirSupremacyRound {
        /** False where the country scores some other way: each round asks ScoreAirSupremacy. */
        bool usable = true;
        float exchange = 0.0f;
        float anti_air = 0.0f;
        bool weighed = false;
        float multiplier = 1.0f;
        float addend = 0.0f;
        float Score() const;
    };
    virtual CAirSupremacyRound GetAirSupremacyRound(const CForceSummary& attacking, const CForceSummary& defending,
                                                    CProvince* target);
    virtual float ScoreGroundAttack(const CForceSummary& attacking, CForceSummary& defending, CProvince* target);
    virtual float ScoreInterdiction(const CForceSummary& attacking, CForceSummary& defending, CProvince* target);
    virtual float ScoreLogisticalStrike(const CForceSummary& attacking, CForceSummary& defending, CProvince* target);
    virtual float ScoreRunwayCratering(const CForceSummary& attacking, CForceSummary& defending, CProvince* target);
    virtual float ScoreStrategicStrike(const CForceSummary& attacking, CForceSummary& defending, CProvince* target);
    virtual float ScoreNukeStrike(const CForceSummary& attacking, CForceSummary& defending, CProvince* target);
    virtual float ScoreInstallationStrike(const CForceSummary& attacking, CForceSummary& defending, CProvince* target);
    virtual float ScoreNavalStrike(const CForceSummary& attacking, CForceSummary& defending, CProvince* target);
    virtual float ScorePortStrike(const CForceSummary& attacking, CForceSummary& defending, CProvince* target);
    virtual float ScoreBombConvoys(const CForceSummary& attacking, CForceSummary& defending, CProvince* target);
    virtual float ScoreAirSupply(const CForceSummary& attacking, CForceSummary& defending, CProvince* target);
    virtual void SendSetSendDate();
    /** Before one of the country's units changes sides; empty here. */
    virtual void EmptyHookA(CUnit* unit);
    virtual void RefreshInterfaceHook();
    /** After a diplomatic action or a ban was carried out: the human player's diplomacy page, when
     *  visible, shows its country again; nothing here. */
    virtual void ShowDiplomaticChange();
    /** The regrouping country's monthly routine; nothing here. */
    virtual void RegroupUnits();

    /** The localised name; the tag until one is given. */
    const char* GetName() const override;

    // CScriptWritable and CDrawable parts.
    CScriptNode* Write() override;
    /** The country block after its tag, up to and including the closing brace: 0, or -2 (reported). */
    int32_t LoadFromScript(CStatementReader& reader) override;
    int32_t Draw(int32_t) override { return 0; }

    const CObjectId* GetObjectId() const { return &id; }
    uint32_t GetIndex() const { return id.id; }

    // Relations (country relations).
    /** No country or itself: false; 343 on either side: true; a non-aggression pact: false; else the mark. */
    bool IsAtWarWith(uint32_t countryIndex) const;
    bool IsAtWar() const;
    bool IsFriendly(uint32_t countryIndex) const;
    /** Both are variants of one regular country (their regular ids); false for itself. */
    bool SharesMasterWith(uint32_t countryIndex) const;
    bool IsAlliedWith(uint32_t countryIndex) const;
    void RebuildEnemyList();
    void RebuildAllyList();
    /** Stores it; unless human-led in a network game, marks every member the country has spies in. */
    void SetAlliance(CAlliance* newAlliance);
    CAlliance* GetAlliance() const { return alliance; }
    CDiplomacy* GetDiplomacy() const { return diplomacy; }
    uint8_t GetCountryMark(uint32_t countryIndex) const;
    uint32_t GetSpiesIn(uint32_t countryIndex) const;
    /** At most 20; returns the new count. */
    uint32_t AddSpy(uint32_t countryIndex);
    uint32_t RemoveSpy(uint32_t countryIndex);
    void InitRelationsFromIdeology();
    /** Only when the relation value toward the other is exactly 0. */
    void InitRelationFromIdeology(CCountry* other);
    void AddBelligerenceForWar(CCountry* target);
    int32_t GetIdeology() const;

    // Capital and provinces.
    void EnsureCapital();
    bool ChooseFallbackCapital();
    void ComputeCapitalDistances();
    bool IsProvinceConnectedToCapital(const CProvince* province) const;
    void RecountProvinceStatistics();
    void ResetUnitFactors();
    void ResetMonthlyTally();
    /** The capital when this country controls it, else the fallback capital. */
    int32_t GetEffectiveCapitalId() const;
    CGraphNode* GetCapitalGraphNode() const;
    CProvince* GetCapitalProvince() const;

    // Supply entry, supply draw and redeployment time.
    /** The province that serves p as its pool, 0 when none; visited starts empty, origin null means this country. */
    int32_t FindDepotProvince(const CProvince* p, std::unordered_set<const CGraphNode*>& visited, CCountry* origin);
    /** Whether the hourly share of the daily amount is there for a unit in the province; with apply it is taken. */
    bool DrawSupplies(float dailyAmount, CProvince* province, bool apply);
    using SupplyRoute = CSupplyRoute;
    /** DrawSupplies for a run of draws from one province, the route found at the first and kept
     *  while the draws change nothing it was found from: a draw on the national stock or another
     *  country's changes only stocks and booked needs; one on a pool may move the entries, so that
     *  route is found again. Only draws may come between two of the run. */
    bool DrawSuppliesOnRoute(float dailyAmount, CProvince* province, SupplyRoute& route);
    /** DrawSupplies through a route kept for a unit's hour, found again when it no longer holds. */
    bool DrawSuppliesKept(float dailyAmount, CProvince* province, bool apply, CKeptSupplyRoute& kept);
    /** Counts the supply draws that left a stock or pool they changed at or below 0.01 (or moved
     *  one from there): the only draws that can turn a supply check's answer, so a unit's hour
     *  keeps its in-supply answer while the count stands. */
    static inline uint64_t supplyThresholdDraws = 0;
    // Fuel draw of the divisions' hourly upkeep
    /** Whether the hourly share of the daily fuel use is in the oil stock; with apply it is taken.
     *  A province of id 0 always succeeds. */
    bool DrawFuel(float dailyUse, float referenceAmount, CProvince* province, bool apply);
    /** Days; 100000 when the time cannot be computed. */
    int32_t GetStrategicRedeploymentTime(CUnit* unit, uint32_t targetProvince);
    /** Recomputes the trade route factor toward every country (at game start and every day). */
    void UpdateTradeRouteFactors();

    // Government, technology and production queries.
    int32_t GetIdeologyCategory() const;
    bool IsIdeologyRight() const;
    bool IsIdeologyCentre() const;
    bool IsIdeologyLeft() const;
    /** 1 right, 2 centre, 0 left. */
    uint32_t GetIdeologyGroup() const;
    /** 0 for a slider past the last. */
    uint32_t GetPolicySlider(uint32_t i) const;
    /** Of the first owned province, in list order, whose installation has a size (a current value) above 0. */
    float GetNuclearReactorSize() const;
    float GetRocketTestSiteSize() const;
    int32_t GetNuclearReactorCurrent() const;
    int32_t GetRocketTestSiteCurrent() const;
    /** All zeros when no bomb is coming. */
    CGameDate GetNextNuclearBombDate() const;
    /** A new list, the caller's, of this country's technologies the target could take over. */
    CLinkedList<CTechApplication*>* GetTransferableTechnologies(uint32_t target) const;
    void ResetMilitaryTallies();
    /** At most 255 characters are kept. */
    void SetFlagExt(const char* text);
    void SetNameKey(const char* key);
    /** A human player of this machine or another. */
    bool IsPlayerControlled() const;

    bool CanTraverseProvince(const CProvince* province, uint8_t ignored) const;
    /** Whether the province can supply this country's units. */
    bool HasSupplyIn(const CProvince* province) const;
    bool IsHumanControlled() const;
    bool IsComputerControlled() const;
    bool IsLocalHuman() const;
    uint8_t GetPlayerMilitaryControl() const;
    bool IsMajorPower() const;
    bool IsUnderMilitaryControl() const;

    // Economy, research and unit models.
    int32_t GetIC() const { return static_cast<int32_t>(ic); }
    float GetProductionQueueIC() const;
    /** The share of the owned provinces' industry that others control; 0 without industry. */
    float GetOccupiedIndustryShare() const;
    /** The first controlled province with a port and a naval base; 0 when none. */
    int32_t GetFirstPortProvince() const;
    int32_t GetAvailableIC() const;
    double GetSupportableIC() const;
    bool CanSupportIC(float amount) const;
    void ConsumeICResources(float amount);
    double GetTransportEfficiency(int32_t extraLoad) const;
    CConvoy* CreateConvoy(const CObjectId& convoyId);
    float GetMaxPositioning(uint32_t divisionType) const;
    float GetMinPositioning(uint32_t divisionType) const;
    void GetResearchSlot(CObjectId* out, int32_t slot) const;
    void SetResearchSlot(int32_t slot, const CObjectId& value);
    /** Whether the slot is one of the country's and the team none (an emptied slot) or one of its own. */
    bool MayPutTeamInSlot(const CObjectId& team, uint32_t slot) const;
    CDynamicReceiver* GetMinister(uint32_t position) const;
    int32_t GetLatestDivisionModel(uint32_t type) const;
    int32_t GetLatestBrigadeModel(uint32_t type) const;
    void AddDivisionModel(uint32_t type, int32_t model);
    void AddBrigadeModel(uint32_t type, int32_t model);
    CDivisionModel* GetDivisionModelRecord(uint32_t type, int16_t model) const;
    CDivisionModel* GetBrigadeModelRecord(uint32_t type, int32_t model) const;
    CDivisionModel* GetDivisionTypeModifiers(uint32_t type) const;
    CDivisionModel* GetBrigadeTypeModifiers(uint32_t type) const;
    double GetDivisionFactor(const CDivision* division, uint32_t k) const;
    /** A type's factor v with its brigades' b[0..count) by the game's brigade rule (mode 1 to 5; any
     *  other keeps v). */
    static double CombineBrigadeFactors(int32_t mode, double v, const double* b, int32_t count);

    // --- Division production time, cost and manpower ---
    /** max(0, (modifier cost + model cost) x the type's cost factor x policy effect 19); the
     *  brigade arguments do not enter. */
    float GetDivisionCostRate(uint32_t type, uint32_t brigadeType, int32_t model, int32_t brigadeModel) const;
    /** Whole days for `count` divisions, with the serial-production discount. */
    int32_t GetDivisionBuildTime(uint32_t type, uint32_t brigadeType, int32_t model, int32_t brigadeModel,
                                 int32_t count) const;
    /** The manpower of one division with one brigade, times the type's strength cap in percent. */
    float GetDivisionManpower(uint32_t type, uint32_t brigadeType, int32_t model, int32_t brigadeModel) const;
    /** A domestic policy effect on production; 1 without a policy. */
    float GetProductionPolicyEffect(int32_t row) const;
    /** Whole days for `count` units of one unit's time t: policy effect 18, then the serial-production discount. */
    int32_t GetSeriesBuildDays(float t, int32_t count) const;
    // Production figures of brigades, buildings and convoys, and a division's full daily cost
    int32_t GetBrigadeBuildTime(uint32_t type, int32_t model, int32_t count) const;
    int32_t GetBuildingBuildTime(int32_t kind, int32_t count) const;
    /** One day outside convoy types 0..1. */
    int32_t GetConvoyBuildTime(int32_t kind, int32_t count) const;
    float GetBrigadeManpower(uint32_t type, int32_t model) const;
    float GetDivisionProductionCost(uint32_t type, uint32_t brigadeType, int32_t model, int32_t brigadeModel,
                                    const uint32_t* slotTypes, const int32_t* slotModels, int32_t count) const;
    float GetBrigadeProductionCost(uint32_t type, int32_t model) const;
    float GetBuildingBuildCost(int32_t kind) const;
    float GetConvoyBuildCost(int32_t kind) const;
    // Daily cost of a division item with its five brigade slots (slots 2..5 in the arrays)
    float GetDivisionDailyCost(uint32_t type, uint32_t brigadeType, int32_t model, int32_t brigadeModel,
                               const uint32_t* slotTypes, const int32_t* slotModels, int32_t count) const;
    /** The country's factor on production costs and times; economy[45] and economy[52] are the
     *  callers'. */
    float GetProductionScale() const { return 1.0f; }
    /** Divides the scaled build time. */
    float GetProductionDivisor() const { return 1.0f; }
    double GetDiplomaticActionBias(uint32_t action, uint32_t target) const;
    double GetDiplomaticActionCostModifier(uint32_t action, uint32_t target) const;
    double GetEspionageModifier(uint32_t action, int32_t mode, uint32_t target) const;


    // Orders and government.
    CLinkedList<CObjectId>* GetBlueprints() { return &blueprints; }
    CLinkedList<CObjectId>* GetKnownTechnologies() { return &known_technologies; }
    /** Appends the identifier to the known technologies; its effects are the caller's. */
    void AddKnownTechnology(const CObjectId& technology) { known_technologies.AddTail(technology); }
    CLinkedList<CObjectId>* GetDeactivatedTechnologies() { return &deactivated_technologies; }
    CLinkedList<CObjectId>* GetArchivedGameEvents() { return &archived_game_events; }
    /** Positions 0 to 9; then the government's modifiers are recomputed. */
    void SetMinister(uint32_t position, const CObjectId& minister);
    void AddVictoryPoints(float points) { victory_points += points; }
    bool CanRedeployUnit(const CUnit* unit) const;
    bool CanRedeployUnitTo(const CUnit* unit, int32_t provinceId) const;
    /** The country exists and both stand on one side of a war. */
    bool HasAlliedRelation(uint32_t countryIndex) const;
    /** Both sides of the relation get this side's clamped value; an absent other keeps its side. */
    void AddRelationValue(uint32_t otherId, float delta);
    void AddFrustration(uint32_t otherId, float delta);
    // Diplomatic action rules: pure tests that change nothing.
    /** Action 26 alone tests liberation; otherwise the target, the cost, then the action's conditions. */
    bool CanPerformDiploAction(uint32_t action, uint32_t costArgument, uint32_t target, const CObjectId& treatyId);
    /** A real id of an existing country other than this one, and the offer waiting date has passed. */
    bool CanReachCountry(uint32_t target) const;
    bool CanSendTradeOffer(uint32_t target) const;
    // Automatic trade diplomacy
    /** A real country other than this one whose trade waiting date has passed. */
    bool CanTradeWith(uint32_t target) const;
    /** The offer sent only when the deal rule allows it. */
    void SendTradeIfAllowed(uint32_t target, uint32_t action, const CDiplomaticOffer& offer);
    bool CanOfferAlliance(uint32_t target);
    bool CanInviteToAlliance(CAlliance* allianceToJoin, uint32_t target);
    bool CanJoinAlliance(CAlliance* allianceToJoin);
    bool CanLeaveAlliance(CAlliance* allianceToLeave);
    bool CanBanFromAlliance(CAlliance* allianceOf, uint32_t target);
    bool CanAnnex(uint32_t target) const;
    bool CanPuppet(uint32_t target) const;
    bool CanOfferAnnexation(uint32_t target) const;
    bool CanLiberate();
    /** Appends the ids of the countries this one could set free, in id order. */
    void GetLiberationCandidates(CLinkedList<uint32_t>& out);
    bool IsInSameAlliance(uint32_t target) const;
    bool IsAtWarWithAnyOf(const CLinkedList<uint32_t>& countries) const;
    bool IsNotAtWarWith(uint32_t target, uint32_t ignored) const;
    // The diplomatic message of the alliance and war requests.
    /** Posts this country's send date toward `other` (today plus the diplomatic delay), then the
     *  event, both at once to every machine; an `other` outside the table posts the event alone. */
    void SendDiplomaticMessage(CKVEvent* event, uint32_t other);
    bool HasGivenMilitaryControl() const;
    /** On the country declared upon: what the aggressor's dissent grows by. */
    float GetWarDeclarationDissent(uint32_t aggressor) const;
    /** True when a new peace proposal in that war must be refused (s or r 0: the whole side). */
    bool IsPeaceProposalPending(uint32_t s, uint32_t r, CAlliance* ownSide, CAlliance* otherSide, const CObjectId& warId);
    bool CanSendPeaceProposal(uint32_t s, uint32_t r, CAlliance* ownSide, CAlliance* otherSide, const CObjectId& warId);
    bool CanSueForPeace(uint32_t target);
    /** Province 0 asks only whether the type may be built at all. */
    bool CanBuildBuilding(int32_t type, int32_t provinceId) const;
    /** A series of buildings of the type ordered in the province (start-development, 315): the
     *  same order from the map's menu and the province page. */
    void SendBuildingOrder(int32_t type, uint32_t provinceId, int32_t count);
    /** Enough supplies and oil (need + 100 each), and every unit a land unit of this country, not retreating. */
    bool CanStartOffensive(const CLinkedList<CUnit*>* unitList) const;
    /** In the type's model list and not among its scrapped ones; a type outside 0..139 has none. */
    bool IsDivisionModelAvailable(uint32_t type, int32_t model) const;
    bool IsBrigadeModelAvailable(uint32_t type, int32_t model) const;
    /** Entry set: that country holds military control over this one; ids outside the table are ignored. */
    void SetMilitaryControl(uint32_t countryId, uint8_t value);
    float GetOffensiveSuppliesNeed(const CLinkedList<CUnit*>* unitList) const;
    float GetOffensiveOilNeed(const CLinkedList<CUnit*>* unitList) const;
    // Cabinet, modifiers and what the ideology allows.
    /** Keeps each fitting holder, else appoints the closest pool minister; a candidate counts at least
     *  minimumDistance. */
    void ReviewCabinet(float minimumDistance);
    /** Rebuilds the modifier block from its defaults and the ten ministers' personalities; the only writer. */
    void RecalculateMinisterModifiers();
    /** The holder of the position as a minister; null when vacant or unknown. */
    CMinister* GetMinisterRecord(uint32_t position) const;
    bool HoldsPosition(const CMinister* minister) const;
    /** The pool record naming the minister, or null. */
    CMinisterRecord* FindPoolRecord(const CObjectId& minister) const;
    bool CanSetPolicySlider(int32_t slider, int32_t position) const;
    /** Game start: the game data's ministers of this country join the pool; a new game reviews the cabinet (4). */
    void TakeUpMinisters();
    /** A pool record for the position (any record when untied), then the serve tests. */
    bool CanMinisterStay(const CMinister* minister, uint32_t position) const;
    bool CanMinisterServe(const CMinister* minister, uint32_t position) const;
    /** The pool's ministers that may take the post, in pool order: the post's own or one for any
     *  post, allowed to serve and not its holder. */
    std::vector<CMinister*> ReplacementCandidates(uint32_t position) const;
    /** Whether the player may choose a new holder: the two heads as diplomacy value 13 says (1 the
     *  head of government, 2 the head of state, 3 both), the others while a candidate exists. */
    bool CanReplaceMinister(uint32_t position) const;
    /** The pool holds the minister for that post: its own post, or any post for a personality of all. */
    bool PoolServesPost(const CObjectId& minister, uint32_t position) const;

    // The day's balance lines (six goods each, by resource index) and the stocks' rules.
    enum BalanceLine {
        kLineProduction, kLineConvoyIn, kLineConvoyOut, kLineTradeOut, kLineTradeIn, kLineConverted,
        kLineFromPuppets, kLineToMaster, kLineFullICNeed, kLineStockpileLimit, kLineOverLimitLoss,
        kLinePuppetToDepots, kLineConvoyedFromPuppets, kLineDesiredStockpile, kLineCriticalStockpile,
        kBalanceLineCount
    };
    /** 0 outside the lines or the goods. */
    float GetLine(int32_t line, int32_t good) const
    {
        return line >= 0 && line < kBalanceLineCount && good >= 0 && good < kResourceCount ? balance[line][good] : 0.0f;
    }
    void SetLine(int32_t line, int32_t good, float value)
    {
        if (line >= 0 && line < kBalanceLineCount && good >= 0 && good < kResourceCount)
            balance[line][good] = value;
    }
    float balance[kBalanceLineCount][kResourceCount] = {};
    /** What trade agreements moved today, whole units; kept beside the lines. */
    float traded_volume[kResourceCount] = {};
    /** Money by the money rule, the other goods floored at 0; an index past the goods does nothing. */
    void AddToStockpile(int32_t good, float amount);
    CLinkedList<CTreaty*> tradeAgreements;
    float politicsValue = 0.0f;  // compared with ai position 20 by the puppet rule
    float victory_points = 0.0f;

    // Pictures and names.
    /** Copies the tag and the borrowed tags, and picks the counter palette. */
    void LoadCounterImages(const char* tagText);
    /** Refused (and left as it was) unless it is a plain file-name part. */
    bool SetFlagSuffix(const char* suffix);
    /** The path of a unit model illustration; false when the prefix is not a plain name. */
    bool GetModelIllustrationFile(char* out, size_t size, const char* prefix, int32_t type, int32_t model) const;

    // Unit model names and pictures, unit modifier and attribute texts
    /** The national text of the model under `model_names_tag` when it is a real text of two
     *  characters or more, else the plain text (the missing-text marker included). */
    const char* GetDivisionModelName(uint32_t type, int16_t model) const;
    const char* GetBrigadeModelName(uint32_t type, int16_t model) const;
    /** Frees the division models' pictures held: each is chosen and loaded again when first asked for. */
    void LoadModelPictures();
    /** The picture of model m of division type t, chosen and loaded at the first ask (a start that
     *  draws no plate loads none); null outside the database's models. */
    CSprite* ModelPicture(int32_t type, int32_t model) const;
    /** The picture file chosen for model m of division type t. */
    std::string ChooseModelPicturePath(int32_t type, int32_t model) const;
    std::string GetUnitModifierText(const CDivision* division, uint32_t divisionType,
                                    const uint32_t brigadeTypes[5]) const;
    std::string GetUnitAttributeText(const CDivision* division, uint32_t divisionType, int16_t model,
                                     const uint32_t brigadeTypes[5], const int32_t brigadeModels[5]) const;
    /** Fills 22 (land), 18 (air) or 21 (naval) values of kind 0..2. */
    void ComputeUnitAttributes(float* out, uint32_t kind, const CDivision* division, uint32_t divisionType,
                               int16_t model, const uint32_t brigadeTypes[5], const int32_t brigadeModels[5]) const;
    std::string GetDivisionTypeTooltip(uint32_t divisionType, int16_t model, uint32_t style) const;
    std::string GetBrigadeTypeTooltip(uint32_t brigadeType, int16_t model, uint32_t style) const;
    std::string GetDivisionTooltip(const CDivision* division, uint32_t style) const;
    std::string GetDivisionTemplateTooltip(uint32_t divisionType, int16_t model, const uint32_t brigadeTypes[5],
                                           const int32_t brigadeModels[5], uint32_t style) const;
    /** Positions among the 51 modifiers; 51 for any other weather or terrain. */
    static uint32_t GetWeatherCombatModifierIndex(uint32_t weather, uint8_t attacking);
    static uint32_t GetTerrainCombatModifierIndex(uint32_t terrain, uint8_t attacking);
    static uint32_t GetTerrainMoveModifierIndex(int32_t terrain);
    static uint32_t GetWeatherMoveModifierIndex(int32_t weather);

    void AddGraphComponent(CGraphComponent* component) { AddSecondaryGraphNode(component); }
    void RemoveGraphComponent(CGraphComponent* component) { RemoveSecondaryGraphNode(component); }

    // Identity and pictures.
    uint8_t exists = 1;
    char tag[kCountryTextSize] = {};
    CPalette* counter_palette = nullptr;
    /** The computer opponent's preferences. */
    CAIPrefs ai_prefs;
    char ai_file[kCountryTextSize] = "minor_default.ai";
    float unit_factor_a = 1.0f, unit_factor_b = 1.0f, unit_factor_c = 1.0f;
    float coastal_share = 0.0f;
    float dissent = 0.0f;
    /** The part of the dissent that nuclear strikes brought. */
    float nuclear_dissent = 0.0f;
    /** Weight of divisions on garrison duty in the unrest rules. */
    float garrison_mission_factor = 1.0f;
    float peacetime_ic_mod = 1.0f;
    float wartime_ic_mod = 1.0f;
    /** Owned. */
    CDomesticPolicy* policy = nullptr;
    /** Occupied provinces are not handed back while set. */
    uint8_t blocks_province_return = 0;
    CObjectId ministers[kMinisterPositions];
    CLinkedList<uint32_t> past_elections;
    /** Owned records: the ministers available to the country, office holders included. */
    CLinkedList<CMinisterRecord*> minister_pool;
    CLinkedList<CMinisterRecord*> shadow_ministers[5];
    char flag_ext[kCountryTextSize] = {};
    char name_key[kCountryTextSize] = {};
    char model_nationality_tag[kCountryTextSize] = {};
    char icon_nationality_tag[kCountryTextSize] = {};
    char model_names_tag[kCountryTextSize] = {};

    // Espionage and per-country arrays.
    uint32_t spies[kCountryTableSize] = {};
    uint8_t country_marks[kCountryTableSize] = {};
    uint8_t spy_info[1024] = {};
    // Country block: owned objects (the friendly-spy flag of each SpyInfo entry)
    uint8_t spy_friendly[kCountryTableSize] = {};
    CGameDate lastpeace{};
    CGameDate peace_dates[kCountryTableSize];
    /** Owned. */
    CDiplomacy* diplomacy = nullptr;
    /** Owned. */
    CSpritePair* shield_pictures = nullptr;
    CLinkedList<uint32_t> enemies;
    CLinkedList<uint32_t> allies;
    /** From when the next diplomatic offer to each country may go. */
    CGameDate diplomatic_dates[kCountryTableSize] = {};
    /** The next espionage date against each country (its own id: the spies at home). */
    CGameDate country_dates[kCountryTableSize] = {};
    /** From when the next trade offer to each country may go. */
    CGameDate trade_dates[kCountryTableSize] = {};
    CGameDate war_dates[kCountryTableSize] = {};
    CGameDate tick_date{};
    float belligerence = 0.0f;
    /** Not owned. */
    CAlliance* alliance = nullptr;
    uint8_t core_claim_marks[kCountryTableSize] = {};
    /** One byte per country that holds military control of this one. */
    uint8_t military_control[kCountryTableSize] = {};
    /** Owned; 25 frames. */
    CVisual* flag_visual = nullptr;

    // Research.
    CLinkedList<CObjectId> known_technologies;
    CLinkedList<CObjectId> blueprints;
    CLinkedList<CObjectId> deactivated_technologies;
    CLinkedList<CObjectId> archived_game_events;
    /** Owned. */
    CLinkedList<CTechProject*> research_projects;
    CLinkedList<CTechTeam*> tech_teams;
    CObjectId research_slots[kResearchSlotCount];

    // Missions, combat and technology values.
    uint8_t mission_allowed[kMissionKindCount] = {};
    /** For the mission kinds 1, 4, 5, 6 and 33 (movement times). */
    float mission_values[5] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    float army_detection = 0.0f, enemy_army_detection = 0.0f, air_surprise = 0.0f, land_surprise = 0.0f,
          naval_surprise = 0.0f, intelligence = 0.0f, enemy_intelligence = 0.0f;
    int32_t max_amphib_mod = 0;
    float energy_to_oil = 0.0f, oil_to_rare_materials = 0.0f;
    float industrial_modifier = 1.0f, supply_modifier = 1.0f, oil_modifier = 1.0f, metal_modifier = 1.0f,
          energy_modifier = 1.0f, rare_materials_modifier = 1.0f, money_modifier = 1.0f, relative_manpower = 1.0f,
          AA_efficiency = 1.0f;
    int32_t minisub_bonus = 1;
    float peacetime_stockpile_industry = 0.0f, wartime_stockpile_industry = 0.0f,
          peacetime_stockpile_oil_and_supplies = 0.0f, wartime_stockpile_oil_and_supplies = 0.0f;
    float max_dig_in_level = 0.0f;
    float daily_dig_in_increase = 0.0f;
    uint32_t revolt = 0;

    // Economy.
    CTradeOffer free_resources;
    int32_t convoy_transport_need = 0;
    float consumer = 0.4f, production = 0.2f, supply = 0.4f, reinforcement = 0.0f, upgrading = 0.0f;
    int32_t revoltrisk = 0;
    CGameDate revoltriskdate{};
    int32_t ic = 0;
    enum ICBreakdown {
        kICMinister, kICDissent, kICPolicy, kICResource, kICTechnology, kICDifficulty, kICPeacetime, kICWartime,
        kICFree, kICPuppet
    };
    float ic_breakdown[10] = {};
    float money_on_tech = 0.0f;
    float base_ic = 0.0f;
    float resource_income[4] = {};
    int32_t transport_capacity = 0, transport_load = 0;
    float extra_tc = 0.0f;
    /** The transport load's parts. */
    enum TransportLoadPart { kLoadUnits, kLoadOccupied, kLoadUndeployed, kLoadPartisans, kLoadBases, kLoadDevelopments };
    float tc_breakdown[6] = {};
    /** The first three: energy, rare materials and metal used by industry today. */
    float daily_expense[10] = {};
    float manpower = 10.0f;
    float monthly_tally = 0.0f;
    float budget_used[6] = {};
    /** Twelve figures per resource index; the ninth row holds the amounts set aside. */
    float resource_statistics[12][6] = {};
    float daily_resource_a[6] = {}, daily_resource_b[6] = {};
    /** Owned, in the order of handling. */
    CLinkedList<CConvoy*> convoys;
    /** Owned. */
    CLinkedList<CDevelopment*> production_queue;
    float desired_correction[6] = {}, resource_value[6] = {};
    uint8_t trade_panic[6] = {};
    uint8_t trade_panic_any = 0;
    uint8_t export_allowed[6] = {1, 1, 1, 1, 1, 1};
    uint8_t import_wanted[6] = {1, 1, 1, 1, 1, 1};
    uint8_t stockpile_flags[6] = {};
    float military_tally_a = 0.0f, military_tally_b = 0.0f;
    uint8_t trade_flag = 0, help_allies_flag = 0;
    /** Owned records. */
    CLinkedList<CTradeRefusal*> trade_refusals;
    uint32_t division_tally_a[kUnitTypeSlots] = {}, division_tally_b[kUnitTypeSlots] = {};
    float military_sums[8] = {};
    float strength_cap[kUnitTypeSlots];
    uint8_t god_mode = 0;
    uint32_t division_count_by_type[kUnitTypeSlots] = {};

    // Units and models.
    /** Owned. */
    CUnitList units;
    /** This country object's number, never given to another in the run: a copy kept of the units
     *  list can tell a country made again at a freed one's address. */
    const uint64_t serial = ++serialsMade;
    static inline uint64_t serialsMade = 0;
    /** The nodes of units in a flat array for the hourly and per-frame walks. */
    CUnitNodeCache unit_nodes;
    /** The units list's removals just after the hour unlinked its marked nodes (-1 before): only a
     *  removal marks a node, so while the count stands there the list holds no marked node. */
    int64_t unit_marks_cleared_at = -1;
    /** Owned. */
    CLinkedList<CDivision*> division_pool;
    /** Divisions that other countries placed with this one. */
    CLinkedList<CDivision*> expeditionary_pool;
    /** Owned; one entry per division model of the database, null until asked for (ModelPicture). */
    mutable std::vector<CSprite*> model_pictures;
    uint8_t can_upgrade_brigade_type[kUnitTypeSlots];
    uint8_t can_upgrade_division_type[kUnitTypeSlots];
    uint32_t nuke = 0;
    CGameDate nukedate{};
    /** Whether the computer opponent may drop bombs and order air scrambles; no game constant
     *  sets them yet, so both stay off. */
    uint8_t ai_nuke = 0;
    uint8_t ai_scramble = 0;
    /** The date of the last war declared, as the country block's `war` key gives it. */
    CGameDate war_date{};
    /** Owned; null past the unit database's types. */
    CDivisionModel* division_type_modifiers[kUnitTypeSlots] = {};
    CDivisionModel* brigade_type_modifiers[kUnitTypeSlots] = {};
    uint8_t allowed_divisions[kUnitTypeSlots] = {};
    uint8_t allowed_brigades[kUnitTypeSlots] = {};
    /** Largest model first. */
    CModelLists division_models;
    CModelLists brigade_models;
    CModelLists obsolete_division_models;
    CModelLists obsolete_brigade_models;
    CUpgradeTemplates division_upgrade_templates;
    CUpgradeTemplates brigade_upgrade_templates;
    uint8_t unit_modifiers_loaded = 1;
    float combat_event_chance[7] = {};
    float hq_supply_eff = 1.0f, sce_frequency = 1.0f, land_fort_eff = 1.0f, coast_fort_eff = 1.0f,
          convoy_def_eff = 1.0f, ground_def_eff = 1.0f;
    int32_t carrier_level = 0;
    uint8_t allow_dig_in = 0, allow_convoy_escorts = 0, abomb_production = 0;
    int32_t max_reactor_size = 1;
    float nuke_damage = 1.0f;
    uint8_t missile_carrier = 0, nuclear_carrier = 0, double_nuke_prod = 0;
    uint8_t allowed_buildings[kBuildingKindCount] = {};
    float building_prod_mod[kBuildingKindCount];
    float convoy_prod_mod[2] = {1.0f, 1.0f};
    float mission_efficiency[kMissionKindCount];
    float max_positioning[kUnitTypeSlots];
    float min_positioning[kUnitTypeSlots];
    float tc_mod = 1.0f, tc_occupied_mod = 1.0f, attrition_mod = 1.0f, trickleback_mod = 1.0f,
          supply_dist_mod = 1.0f, repair_mod = 1.0f, research_mod = 1.0f, radar_eff = 1.0f;
    // The modifiers as the player's screen reads them.
    float GetPeacetimeICModifier() const { return peacetime_ic_mod; }
    float GetWartimeICModifier() const { return wartime_ic_mod; }
    float GetTCModifier() const { return tc_mod; }
    float GetTCOccupiedModifier() const { return tc_occupied_mod; }
    float GetAttritionModifier() const { return attrition_mod; }
    float GetTricklebackModifier() const { return trickleback_mod; }
    float GetSupplyDistanceModifier() const { return supply_dist_mod; }
    float GetRepairModifier() const { return repair_mod; }
    float GetResearchModifier() const { return research_mod; }
    float GetRadarEfficiency() const { return radar_eff; }
    float GetGroundDefenceEfficiency() const { return ground_def_eff; }
    float GetHQSupplyEfficiency() const { return hq_supply_eff; }
    float GetCombatEventChance() const { return sce_frequency; }
    int32_t GetMaxAmphibious() const { return max_amphib_mod; }
    uint8_t gas_attack = 0, gas_protection = 0;
    // Land battle round: the factors of an air drop, an amphibious landing and fleets' shore fire
    float paratrooper_factor = 1.0f;
    /** The amphibious penalty is scaled by 2 - factor. */
    float amphibious_factor = 1.0f;
    float shore_bombardment_factor = 1.0f;

    // Provinces, leaders and the rest.
    CLinkedList<CLandGraphNode*> graph_nodes;
    /** The second list of path-graph nodes: the country's graph components. */
    CLinkedList<CGraphComponent*> graph_components;
    CLinkedList<uint32_t> owned_provinces;
    CLinkedList<uint32_t> controlled_provinces;
    CLinkedList<uint32_t> core_provinces;
    CLinkedList<uint32_t> claimed_provinces;
    /** The nodes of the owned, core and claimed provinces in flat arrays for the hourly recount. */
    CListNodeCache<uint32_t> owned_nodes, core_nodes, claimed_nodes;
    /** What the recount's marks of cores and claims and its coastal share were taken from: the
        province array, the owners' epoch (owners, neighbours and coasts) and the three lists. */
    struct ProvinceRecountKey {
        const CProvince* provinces = nullptr;
        int32_t provinceCount = -1;
        uint64_t epoch = 0;
        uint32_t removals[3] = {};
        int32_t counts[3] = {-1, -1, -1};
        bool operator==(const ProvinceRecountKey&) const = default;
    };
    ProvinceRecountKey province_recount_key;
    /** What the owned ports and naval bases were taken from: the province array, the owned list,
        the ports (SeaGeographyEpoch) and the building slots (CBuilding::air_base_changes). */
    struct OwnedPortsKey {
        const CProvince* provinces = nullptr;
        int32_t provinceCount = -1;
        uint32_t removals = 0;
        int32_t count = -1;
        uint32_t seaEpoch = 0;
        uint64_t buildingChanges = 0;
        bool operator==(const OwnedPortsKey&) const = default;
    };
    OwnedPortsKey owned_ports_key;
    /** The owned provinces with a port, in the list's order, and how many owned ones have a naval
        base and an air base. */
    std::vector<uint32_t> owned_ports;
    uint32_t owned_naval_bases = 0;
    uint32_t owned_air_bases = 0;
    uint8_t border_countries[kCountryTableSize] = {};
    float border_share[kCountryTableSize] = {};
    float capital_distance[kCountryTableSize] = {};
    /** The trade route factor toward each country, 0..1, recomputed at set-up and each day: the
        trade efficiency that deals and agreements deliver by. */
    float country_factor[kCountryTableSize];
    /** The sea routes toward partners over the sea, made on first use; owned. */
    std::unique_ptr<CSeaRouteTable> country_paths;
    int32_t capital = 0;
    /** Owned ports reachable from the capital, provinces with a naval base, with an air base. */
    uint32_t province_counters[3] = {};
    /** Used while the capital is held by another country. */
    int32_t fallback_capital = 0;
    /** Its own leaders; not deleted with the country: they go to the game data's leader pool. */
    CLinkedList<CLeader*> leaders;
    /** The leaders' nodes in a flat array for the hourly assignment's walk. */
    CListNodeCache<CLeader*> leader_nodes;
    /** Moved by every change the leaders' pass reads of the units and their commanders (see
     *  units/LeaderInputs.h); the pass's own marks of what it last read. */
    uint64_t leader_inputs = 0;
    CLeaderPassMark leader_pass;
    /** Owned. */
    LeaderTable* leader_table = nullptr;
    CBaseVictoryPoints base_vp;
    CCountry* owner = this;
    /** Owned. */
    CLinkedList<CObjectId>* id_pair_list = nullptr;
    float factor_triple[3] = {0.1f, 0.1f, 0.1f};
    uint32_t regular_id = 0;
    uint32_t gov_type = 4;
    uint8_t per_country_flags[kCountryTableSize] = {};
    /** Per country id: that country does not want this one's expeditionary forces. */
    uint8_t expeditionary_refusals[kCountryTableSize] = {};

    // Computed modifiers.
    float research_factors[9][2];
    float resource_factors[6];
    float building_factors[kBuildingKindCount][2];
    float production_factors[5];
    float division_type_factors[kUnitTypeSlots][6];
    float brigade_type_factors[kUnitTypeSlots][6];
    /** One row per diplomatic action: entries 0 to 7 cost terms, 8 to 14 chance terms. */
    float diplomacy_factors[28][15] = {};
    /** Per espionage action: cost abroad, cost at home, chance abroad, chance at home. */
    float espionage_factors[12][4] = {};
    float leader_skill_factor;
    float speed_factor;
    float foreign_production_bonus;
    float dissent_factor;
    float tc_factor;
    float supply_consumption_factor;
    float national_network_bonus;
    float foreign_network_bonus;
    float peace_belligerence_change;
    float war_belligerence_change;
    float war_declaration_belligerence_factor;
    float national_growth_factor;
    float foreign_growth_bonus;
    float land_detection;
    float naval_detection;
    float convoy_detection;
    float land_report;
    float naval_report;
    float production_report;
    float war_industry_stockpile;
    float peace_industry_stockpile;
    float war_supply_stockpile;
    float peace_supply_stockpile;
    /** The block's defaults; the recalculation starts from them. */
    void ResetMinisterModifiers();

    // --- Modifier events and unit type value updates ---
    /** Stores the dissent within 0..100. */
    void SetDissent(float value);
    /** Adds to the dissent within 0..100. */
    void AddDissent(float delta);
    /** The divisions a type value update changes: own and controlled units first, then the pools. */
    void CollectDivisionsForUpdate(int32_t type, bool brigade, std::vector<CDivision*>& out) const;


    // --- Stocks, pools and economy figures that buildings and convoys read or move. ---
    float GetStockpile(int32_t resource) const
    {
        return resource >= 0 && resource < kResourceCount ? stockpile[resource] : 0.0f;
    }
    /** A stock never goes below 0. */
    void AddOil(float amount) { AddToStock(kResourceOil, amount); }
    void AddEnergy(float amount) { AddToStock(kResourceEnergy, amount); }
    void AddMetal(float amount) { AddToStock(kResourceMetal, amount); }
    void AddRareMaterials(float amount) { AddToStock(kResourceRareMaterials, amount); }
    void AddSupplies(float amount) { AddToStock(kResourceSupplies, amount); }
    /** Floored at 0 only for a computer-led country (controller kind 0, alike on every machine). */
    void AddMoney(float amount);

    float stockpile[kResourceCount] = {};
    /** Below the lower mark a resource is short; between the marks it is low. */
    float stock_mark_low[kResourceCount] = {};
    float stock_mark_high[kResourceCount] = {};
    float daily_supplies_expense = 0.0f;
    /** Of the units supplied from the home area. */
    float home_daily_supplies_use = 0.0f;
    float home_daily_oil_use = 0.0f;
    /** Set by the hourly handler while the tribute switch is on. */
    float hourly_surplus[kResourceCount] = {};
    float war_factor = 1.0f;
    float peace_factor = 1.0f;
    float policy_factor = 1.0f;
    float resource_modifiers[kResourceCount] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    /** Ships not assigned to a convoy; events move them in whole ships. */
    float transport_pool = 0.0f;
    float escort_pool = 0.0f;

    // --- The daily economy: balance queries, IC and TC, gathering, the statistics log. ---
    /** The goods' index past 5 gives the common part only (or 0 for the income). */
    float GetDailyIncome(int32_t good) const;
    float GetDailyExpense(int32_t good) const;
    float GetDailyNet(int32_t good) const { return GetDailyIncome(good) - GetDailyExpense(good); }
    float GetSuppliesExpenseForecast() const;
    /** 0 while the money stock is 0 or less. */
    float GetSpyUpkeep() const;
    /** What the stocks can feed: max(0, min(energy / 2, metal, 2 x rare materials)). */
    float GetFeedableIC() const;
    void ComputeIC();
    float GetSuppliesFromIC(float share, bool apply);
    float GetConsumerGoodsOutput(float share) const;
    /** The share of IC consumer goods need, within 0.01..0.9. */
    float GetConsumerGoodsDemand() const;
    float GetDailyManpowerGrowth() const;
    float GetDailyDissentChange() const;
    float GetDissentChangeForShare(float share) const;
    void ComputeTransportCapacity();
    /** The first economy step of the day. */
    void GatherResources();
    bool WantsMoreHomeSpies() const;
    /** Appends the country's block to the country log, whatever the cadence. */
    void WriteStatisticsLog();
    void InitShieldImages();
    void FreeShieldImages();
    void LoadShieldImage(uint32_t countryId);
    /** The capital as stored, whoever controls it. */
    int32_t GetCapitalId() const { return capital; }
    // Embargoes: the lists live in the AI preferences and are saved with them.
    bool HasTradeEmbargoAgainst(uint32_t country) const;
    bool HasTechEmbargoAgainst(uint32_t country) const;
    CLinkedList<CDevelopment*>* GetProductionQueue() { return &production_queue; }
    CLinkedList<CTradeRefusal*>* GetPartnerCounters() { return &trade_refusals; }
    CUnitList* GetUnitList() { return &units; }
    /** A good past 5 reads 0 and writes nothing. */
    void SetTradeValue(uint32_t good, float value)
    {
        if (good < uint32_t(kResourceCount))
            resource_value[good] = value;
    }
    float GetTradeValue(uint32_t good) const { return good < uint32_t(kResourceCount) ? resource_value[good] : 0.0f; }
    int8_t IsExportAllowed(uint32_t good) const { return good < 6u ? int8_t(export_allowed[good]) : int8_t(0); }
    int8_t IsImportAllowed(uint32_t good) const { return good < 6u ? int8_t(import_wanted[good]) : int8_t(0); }
    float GetTradeEfficiency(uint32_t countryId) const
    {
        return countryId < uint32_t(kCountryTableSize) ? country_factor[countryId] : 0.0f;
    }

    /** Oil, metal, energy, rare materials, supplies, money, manpower, as gathering found them. */
    float previous_stocks[7] = {};
    /** Oil, metal, energy and rare materials the controlled provinces produced today. */
    float province_output_totals[4] = {};
    /** The units' consumption sums of the day for oil (0) and supplies (1). */
    enum UnitConsumption { kUsedByOwnTroops, kUsedByAlliedTroops, kDrawnFromHome, kDrawnFromDepots, kConsumptionKinds };
    float unit_consumption[2][kConsumptionKinds] = {};
    float oil_usage = 0.0f, supplies_usage = 0.0f, oil_allied_usage = 0.0f, supplies_allied_usage = 0.0f;
    float oil_need = 0.0f, supplies_need = 0.0f;
    /** The largest daily needs the supply code has seen. */
    float max_daily_oil_need = 0.0f, max_daily_supplies_need = 0.0f;
    uint8_t spies_paid = 0;
    /** The sum of the provinces' industry after their unrest, before the country's factors. */
    float province_ic_sum = 0.0f;
    /** The IC factors, and the ones of supplies, consumer goods, dissent, manpower and TC. */
    float minister_ic_factor = 1.0f, noncore_ic_modifier = 0.0f;
    float supplies_factors[2] = {1.0f, 1.0f};
    float consumer_goods_factors[2] = {1.0f, 1.0f};
    float consumer_goods_demand_factor = 1.0f;
    float dissent_sensitivity = 1.0f;
    float manpower_all_factor = 1.0f, manpower_noncore_factor = 0.0f, manpower_final_factor = 1.0f;
    float tc_minister_factor = 1.0f;
    /** The daily reinforcement and upgrade accounting the log prints. */
    float reinforce_ic_need = 0.0f, reinforce_manpower_need = 0.0f, reinforce_manpower_used = 0.0f,
          upgrade_ic_need = 0.0f;
    int32_t upgrade_divisions = 0, upgrade_brigades = 0;

    // --- Event dispatch and the monthly and yearly passes. ---
    virtual int32_t OnSpyEvent456(CKVEvent* event);
    virtual int32_t OnDropTech(CKVEvent* event);
    virtual int32_t OnSetProductionFlag(CKVEvent* event);
    /** Month, year and game start go to the diplomacy object alone, 75 nowhere; any other event to
     *  the units in list order until one answers, then to the diplomacy object. */
    void PassToUnitsAndDiplomacy(CKVEvent* event);
    /** Makes the named file the country's AI file; an empty name chooses one. */
    void FindAIFile(const char* fileName);
    void ChooseAIFile();
    /** Written by the off-map production event and added every day; `free_resources` holds the
     *  daily stock modifiers. */
    float daily_transports_increment = 0.0f, daily_escorts_increment = 0.0f, offmap_ic = 0.0f,
          daily_manpower_increment = 0.0f;
    float monthly_belligerence_at_peace = 0.0f, monthly_belligerence_at_war = 0.0f;
    /** 1 for the most victory points; equal points share a rank. */
    int32_t victory_point_rank = 1;
    // --- Companion copies the country block's reader fills beside the stocks and the manpower pool ---
    float stockpile_companion[kResourceCount] = {};
    float manpower_companion = 0.0f;
    // Land movement, supply reach and sea transport of its units
    float land_movement_modifier = 1.0f;
    uint8_t can_sea_transport = 1;
    uint8_t can_invade = 0;
    // Fleet and air spotting values
    /** By the army-detection event's selector; the fleet roll reads kinds 3 and 4. */
    float army_detection_values[5] = {};
    float naval_spotting_modifier = 1.0f;

    // Deployment, division organisation and peace conference rules
    /** Set by technology: flying bombs and rockets may bomb strategically. */
    uint8_t strategic_rockets = 0;
    /** Scale the fixed reinforcement rates. */
    float reinforcement_factor = 1.0f;
    float manpower_divisor = 1.0f;
    /** Whether a and b are joined over land that this country may pass. */
    bool IsConnectedByLand(const CProvince* a, const CProvince* b) const;
    /** Whether a finished item may be placed in the province; the allow flag admits brigade orders. */
    bool CanDeployItemAt(const CDevelopment* item, int32_t provinceId, bool allow) const;
    /** A pool division into a province, a brigade into one of the unit's divisions. */
    bool CanDeployDivisionAt(CDivision* division, int32_t provinceId, const CUnit* unit) const;
    bool HasItemsToDeploy() const;

    // --- The daily pass and its deployment and delivery steps ---
    /** Base IC / research[9] + research[8], within research[8]..research[7]; research[8] when [9] is 0 or less. */
    int32_t GetResearchSlotCount() const;
    /** Provinces with an air base among the controlled ones; rebuilt at most once a game hour. */
    const std::vector<uint32_t>& GetAirBaseProvinces();
    /** The partisan check, then the revolt check (not forced). */
    void RunRebelChecks();
    /** Whether the host runs the rebel checks: day of the month + country id divisible by 14. */
    static bool IsRebelCheckDay(int32_t day, uint32_t countryId);
    /** Dissent after the day's change, within 0..100 (NaN gives 0). */
    static float NextDayDissent(float dissent, float change);
    void UpdateMilitaryScores();
    void ApplyTradeGoodwill();
    /** False when no bomb is coming. */
    bool GetNextBombDate(CGameDate& out) const;
    /** Filled by a later issue. */
    void ComputeSupplyNetwork();
    void CancelResearchBeyondSlots();
    void SetDownStuckUnits();
    void UpdateNuclearStockpile();
    void PlaceDivisionPool();
    void DeliverBuildings();
    void AdvanceProduction();
    float army_score = 0.1f, naval_score = 0.1f, air_score = 0.1f;
    std::vector<uint32_t> air_base_provinces;
    CGameDate air_base_date{};
    uint8_t air_base_list_built = 0;
    /** Ready to take a brigade of the order's type; tests in their order, the first refusal decides. */
    bool CanAttachBrigade(const CDivision* division, const CBrigadeDevelopment* order) const;
    /** 0 for a type outside the table. */
    int32_t GetMaxBrigades(uint32_t divisionType) const;
    /** Brigade room left in the map units of that kind, less the queued naval brigade orders. */
    int32_t GetFreeBrigadeSlots(int32_t unitKind) const;
    bool CanMergeUnits(const CLinkedList<CUnit*>* unitList) const;
    bool CanAddToAirUnit(const CUnit* unit) const;
    bool CanReinforceDivision(const CDivision* division) const;
    bool CanUpgradeDivision(const CDivision* division) const;
    float GetReinforcementIcRate() const;
    float GetReinforcementManpowerRate() const;
    float GetReinforcementBase() const;
    bool CanStrategicallyBomb(const CDivision* division) const;
    bool CanStartStrategicBombing(const CDivision* division) const;
    /** A bomb goes on or off only while the unit stands still, out of battle and bombardment. */
    bool CanChangeNukeLoad(const CDivision* division) const;

    // Unit creation and deletion, the check after a change of war and peace, and annexation
    /** A null id means none, an empty name a generated one; the unit is in `units` and placed. */
    CLandUnit* CreateLandUnit(uint32_t provinceId, const CObjectId* unitId, CGameDate date, const CObjectId* leaderId,
                              const CObjectId* agentId, const char* name);
    CNavalUnit* CreateNavalUnit(uint32_t provinceId, const CObjectId* unitId, CGameDate date,
                                const CObjectId* leaderId, const CObjectId* agentId, const char* name);
    CAirUnit* CreateAirUnit(uint32_t provinceId, const CObjectId* unitId, CGameDate date, const CObjectId* leaderId,
                            const CObjectId* agentId, const char* name);
    /** Units and lent divisions put in order after wars, alliances or owners changed. */
    void ResolveUnitsAfterDiplomaticChange();
    /** This country absorbs `annexedId`; itself, 343 or a nested call is refused. Runs on every machine. */
    void AnnexCountry(uint32_t annexedId, bool inheritance, bool transferForces);
    /** Set while an annexation runs. */
    static bool IsAnnexationInProgress();

    // Leaving a war with one enemy
    /** Peace with the other side of the war fought with `other`; provinces go back as the flags say. */
    void LeaveWarWith(CCountry* other, bool returnBoth, bool cede);

    // Puppet regime and trade deals: branches of the diplomatic action executor (this is R, the sender S)
    /** Action 16: the sender makes this country its puppet. */
    void ExecutePuppetRegime(CKVEvent* event, CCountry* sender);
    /** Actions 18 and 21: an answered trade offer, one-off, day by day or as an open agreement. */
    void ExecuteTradeDeal(CKVEvent* event, CCountry* sender);

    // Hourly and tick passes, game-start set-up
    /** Set after creation and whenever the convoy network changes; the hourly pass clears it. */
    uint8_t convoy_replan = 1;
    CGameDate lastwar{};
    /** The convoy planning the re-plan flag asks for: the ship balancing. */
    void PlanConvoys();

    // The automation pass and its tasks; the tasks only post events
    /** Each game hour, and once at game start: the tasks this country runs on this machine now. */
    void RunAutomation(bool at_game_start);
    /** Host only: a fighting commander may fall. */
    void RollLeaderDeaths();
    void AutoAssignLeaders();
    void AutoPromoteLeaders();
    // Automatic leaders: promotion of one leader
    /** At most one leader of the category from rank + 1 to the rank (0..2). */
    void PromoteBestLeader(int32_t rank, int32_t category);
    void AutoSupplyConvoys();
    void AutoResourceConvoys();
    void CancelInvalidConvoys();
    void BalanceConvoyShips();
    void AutoAttachBrigades(bool naval, bool land, bool air);
    /** The local player's budget shares; nothing for any other country. */
    void AutoBudget();
    void AutoCancelTradeAgreements();
    void AutoOfferTradeAgreement();
    /** The proposal's pass: whether it sends (dry: would send) one. Dry, the refusals' records are
     *  read, not counted; without a score every partner is passed over after its refusal's step. */
    bool AutoOfferTradeAgreementPass(bool dry, bool score);
    void AutoHelpAllies();
    void AutoGiveBlueprints();
    /** The computer economy minister's trade step. */
    void RunAITradeAutomation();
    /** True when spies are wanted at home but money is short. */
    bool RecruitSpiesAtHome();
    void AutoSpyMission();
    void TrySpyMission(uint32_t mission, uint32_t target);
    // Automatic espionage: target and mission by the spy preferences' weights
    /** 0..8 by the entry's weights, 12 for none; one draw when the weights sum to 1 or more. */
    static uint32_t PickSpyMission(const CAISpyPrefsEntry& entry);
    /** The integer sum of the valid targets' priorities, truncated after each addition. */
    int32_t SumSpyPriorities(const CEntryList<CAISpyPrefsEntry>& entries) const;
    /** The first valid target whose running sum exceeds the roll; null when none does. */
    CAISpyPrefsEntry* PickSpyTarget(const CEntryList<CAISpyPrefsEntry>& entries, uint32_t roll) const;
    /** Money less the spy reserve covers the action's cost. */
    bool CanAffordSpyAction(uint32_t mission, uint32_t target) const;
    void RunSpyMission(const CAISpyPrefsEntry& entry);
    /** The pass's decision reminder for the local player. */
    void RemindNewDecisions();
    /** The capital while this country controls it, else its best controlled province. */
    void UpdateEffectiveCapital();
    /** Hour 0, once trading opened: a stock above its limit loses the excess. */
    void ApplyStockpileLimits();
    /** Each order's days and daily IC from the current modifiers. */
    void RefreshProductionCosts();
    /** Logs the military scores line of the set-up. */
    void LogStartMilitaryScores() const;

    // Automatic convoys: the resource convoy request of the convoy tasks
    /** On the receiving country: a convoy from the node's loading port home, when the node has goods. */
    void RequestResourceConvoy(CGraphNode* node, int32_t producerId, int32_t receiverId);
    /** The invention events the country received (event ids): filled by their answers, saved and read
     *  in the country block, checked once at set-up. */
    CLinkedList<uint32_t> inventions;

    // Division strength, demobilisation, strength caps, partisans and revolts
    /** A division in a strength or demobilisation order, with its key. */
    struct RankedDivision {
        CDivision* division;
        float key;
    };
    /** Descending by the division's strength priority; equal keys keep their arrival order. */
    void InsertByStrengthPriority(CDivision* division, std::vector<RankedDivision>& list) const;
    /** Stores the demobilisation value in the division and inserts it in descending order. */
    void InsertByDemobilisationValue(CDivision* division, std::vector<RankedDivision>& list,
                                     bool doublePrioritized) const;
    // Automatic brigade attachment
    /** A pool entry that is a ready stand-alone brigade under this country's control goes in,
     *  before the first smaller key (highest first, equal keys in arrival order). */
    void AddPoolBrigadeCandidate(CDivision* entry, std::vector<RankedDivision>& list) const;
    /** A rebel unit of one division in the province; nothing while revolts are off or for id 0. */
    void RaisePartisans(uint32_t provinceId);
    void CheckPartisans(int32_t extraRisk);
    /** 1 when it released a country (one at most), else 0; forced skips the wait, the roll and the war. */
    int32_t CheckRevolts(uint8_t forced);

    // Diplomatic action executor: symmetric relation changes, the demanded provinces, the branches of others
    /** This country's relation value toward the other plus delta (clamped); the other's toward
     *  this one then takes the same value. Nothing for a missing country. */
    void ChangeRelation(uint32_t otherId, float delta);
    /** The same for the frustration. */
    void ChangeFrustration(uint32_t otherId, float delta);
    /** A coup by the instigator succeeded here: successor, policy, alliance, ties and relations. */
    void ExecuteCoupBy(CCountry* instigator);

    // Trade offer evaluation and the daily trade plan
    /** The chance 0..100 that `evaluator` accepts this country's offer; 0 without an evaluator. */
    int32_t EvaluateTradeOffer(CCountry* evaluator, const CTradeOffer& offer) const;
    /** One unit of the good before needs are weighed: a computer-led country's own preference when
     *  it is 0 or more, else the common value; 0 past the six goods. */
    float GetResourceTradeValue(int32_t good) const;
    /** The "prioritized" value of a technology in the tech-sharing preferences; 0 when not listed. */
    int32_t GetTechSharingPriority(int32_t technology) const;
    /** The day's supplies need, the "Usage" row's supplies figure. */
    float GetDailySupplyNeed() const;
    /** Every day on every machine: the six goods' wishes, stockpile levels and worth, then the
     *  statistics block on the log's days. */
    void UpdateTradePlan();
    // Military strength, war assessment, acceptance chances and the small country queries
    /** Army, navy and air from 0.1 by the divisions' military values; draws nothing. */
    void RecountMilitaryScores();
    /** This country, its alliance and the countries that guarantee it or fight the enemy. */
    float GetCoalitionStrength(bool noGuarantors, const CCountry* enemy) const;
    int32_t GetWarConfidence() const;
    float GetOccupiedCoreShare() const;
    int32_t GetMostHatedCountry() const;
    /** -1 when no war is wanted; the caller's generator decides whose draws they are. */
    float GetWarDesire(uint32_t target, plat::CRandomSource& rng) const;
    void CollectControlledForeignUnits(CLinkedList<CUnit*>& out) const;
    void CollectControlledForeignDivisions(CLinkedList<CDivision*>& out, bool includeUnfriendly) const;
    /** 0..100; run on the answering country with the proposer, or on the actor with its target. */
    int32_t GetAllianceInviteChance(uint32_t proposer, plat::CRandomSource& rng) const;
    int32_t GetAllianceJoinChance(uint32_t proposer, plat::CRandomSource& rng) const;
    int32_t GetNonAggressionChance(uint32_t proposer) const;
    int32_t GetTerritoryDemandChance(uint32_t proposer) const;
    int32_t GetMilitaryAccessChance(uint32_t proposer) const;
    int32_t GetCoupChance(uint32_t target) const;
    /** Not limited: far below 0 for a strong, allied target. */
    int32_t GetInfluenceChance(uint32_t target) const;
    /** The other country's holdings of this country's cores, then claims; a shared buffer. */
    const char* GetDemandedProvincesText(uint32_t other) const;
    /** 37 counters of the chosen equipment mode (0 present, 1 full, 2 missing). */
    void GetEquipmentTotals(int32_t out[37], int32_t mode) const;
    bool IsVisibleTo(uint32_t other) const;
    bool MayDemandTerritory(uint32_t other) const;
    bool CanResearchApplication(const CTechApplication* application) const;
    /** Government position 2..9, 10 for none; one draw per qualifying position. */
    int32_t ChooseMinisterTarget(uint32_t other, plat::CRandomSource& rng) const;
    /** An area of the other country for partisans, 0 for none; one draw. */
    int32_t ChooseAreaInCountry(uint32_t other, plat::CRandomSource& rng) const;
    /** The production minister's question before it builds: always yes. */
    bool MayAIProduce() const { return true; }
    /** The King's question: always no. */
    bool IsKingHeld() const { return false; }
    // --- Technologies taken away, and the breakdown texts of the resource bar ---
    /** Taken away by the remove-technology event; nothing clears it and the country block has no key for it. */
    CLinkedList<CObjectId> removed_technologies;
    /** Each kind keeps its own text, overwritten by its next build: callers copy. */
    const char* GetResourceBreakdownText(int32_t good) const;
    const char* GetICBreakdownText() const;
    const char* GetTransportCapacityBreakdownText() const;
    const char* GetDailyDissentText() const;

private:
    void BuildTypeModifierRecords();
    /** Gathering's depot consolidation and a puppet's transfers to its master. */
    void ConsolidateDepots(const CGraphNode* capitalNode);
    void TransferToMaster();
    void AddToStock(int32_t resource, float amount)
    {
        stockpile[resource] += amount;
        if (stockpile[resource] < 0.0f)
            stockpile[resource] = 0.0f;
    }
};

// Partisans and revolts
/** Set by the console's "norevolts": no partisans rise; a new or loaded game clears it. */
inline uint8_t& NoRevoltsSwitch = cheatNoRevolts;

/** 0 for an empty slot; else the pool truncated plus the ships of every convoy of the country. */
int32_t GetTotalTransports(uint32_t countryId);
int32_t GetTotalEscorts(uint32_t countryId);

// The unit-modifier record's entries: keyword and text per index 0..50.
/** `blizzard_attack` outside 0..50. */
const char* GetUnitModifierToken(int32_t index);
/** The localised "EYR_" text of the index; null outside 0..50. */
const char* GetUnitModifierName(int32_t index);
/** The country block's table keys: false for a key that names no table; the value's "{" was read. */
bool ReadCountryTable(CCountry* country, CStatementReader& reader, int32_t key);

inline bool CKeptSupplyRoute::Holds(const CCountry* x, const CProvince* p) const
{
    return by && by == x && at == p && draws == CCountry::supplyThresholdDraws;
}

// Asked everywhere the computer weighs another country: inline, one record read.
inline bool CCountry::IsAtWarWith(uint32_t countryIndex) const
{
    if (!GetCountry(countryIndex) || countryIndex == GetIndex())
        return false;
    if (countryIndex == kRebelCountryId || GetIndex() == kRebelCountryId)
        return true;
    if (!diplomacy)
        return false;
    // The pact only matters where the mark is set; both are in the one record.
    const CRelation& relation = diplomacy->relations[countryIndex];
    return relation.at_war && !relation.non_aggression;
}

inline bool CCountry::IsAlliedWith(uint32_t countryIndex) const
{
    if (!GetCountry(countryIndex) || !diplomacy)
        return false;
    return diplomacy->relations[countryIndex].allied != 0;
}
