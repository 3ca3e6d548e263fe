// The country object; found through the country table, never through a registry.
#pragma once
#include <cstdint>

#include "ai/AIPrefs.h"
#include "core/EventReceiver.h"
#include "core/LinkedList.h"
#include "country/CountryTable.h"
#include "country/Diplomacy.h"
#include "engine/CountryCommands.h"
#include "engine/GameDate.h"

class CAlliance;
class CConvoy;
class CDiplomacy;
class CGraphComponent;
class CGraphNode;
class CLandGraphNode;
class CDivision;
class CKVEvent;
class CLeader;
class CMinister;
class CProvince;
class CTreaty;
class CUnit;

/** Its receiver part has the id (3, country index). */
class CCountry : public CEventReceiver, public CCountryCommands {
public:
    CCountry() = default;
    /** Starts with its own diplomacy record and the game's initial mission values. */
    explicit CCountry(uint32_t countryIndex);
    ~CCountry() override;

    const CObjectId* GetObjectId() const { return &id; }
    uint32_t GetIndex() const { return id.id; }

    /** No country or itself: false; 343 on either side: true; a non-aggression pact: false; else the mark. */
    bool IsAtWarWith(uint32_t countryIndex) const
    {
        if (countryIndex >= static_cast<uint32_t>(kCountryTableSize) || countryIndex == GetIndex() ||
            !CountryTable[countryIndex])
            return false;
        if (countryIndex == 343 || GetIndex() == 343)
            return true;
        // The mark first: the pact only matters where it is set.
        if (!diplomacy || !diplomacy->relations[countryIndex].at_war)
            return false;
        return !diplomacy->HasNonAggressionPact(countryIndex);
    }
    bool IsAtWar() const;
    bool IsFriendly(uint32_t countryIndex) const;
    /** Both belong to this country's alliance. */
    bool IsAlliedWith(uint32_t countryIndex) const;
    bool CanTraverseProvince(const CProvince* province, uint8_t ignored) const;
    bool IsHumanControlled() const;
    bool IsComputerControlled() const;
    bool IsMajorPower() const;
    bool IsUnderMilitaryControl() const;
    /** The capital when this country controls it, else the fallback capital. */
    int32_t GetEffectiveCapitalId() const;
    CGraphNode* GetCapitalGraphNode() const;

    void AddGraphNode(CLandGraphNode* node) { graph_nodes.AddTail(node); }
    void RemoveGraphNode(CLandGraphNode* node) { graph_nodes.Remove(node); }
    void AddGraphComponent(CGraphComponent* component)
    {
        if (!graph_components.Contains(component))
            graph_components.AddTail(component);
    }
    void RemoveGraphComponent(CGraphComponent* component) { graph_components.Remove(component); }

    // --- Used by the global game data's passes and the difficulty lookup. ---
    /** The daily goods tallies, six goods each. */
    enum Tally {
        kTallyTradeOut, kTallyTradeIn, kTallyFromPuppets, kTallyTradedVolume, kTallyFurther1, kTallyFurther2,
        kTallyConvoyedFromPuppets, kTallyCount
    };

    CAlliance* GetAlliance() const { return alliance; }
    CDiplomacy* GetDiplomacy() const { return diplomacy; }
    /** 0 for a good outside 0..5. */
    float GetStockpile(int good) const { return good >= 0 && good < 6 ? stockpile[good] : 0.0f; }
    void AddToStockpile(int good, float amount)
    {
        if (good >= 0 && good < 6)
            stockpile[good] += amount;
    }
    void SetGoodsTally(int tally, int good, float value)
    {
        if (tally >= 0 && tally < kTallyCount && good >= 0 && good < 6)
            goodsTally[tally][good] = value;
    }

    /** Run at midnight and at game start. */
    virtual void DailyEconomicUpdate() {}
    virtual void RecomputeMinisterModifiers() {}
    /** Country 343's game-start hook. */
    virtual void OnGameStart() {}

    CAlliance* alliance = nullptr;
    /** Owned. */
    CDiplomacy* diplomacy = nullptr;
    int32_t capital = 0;
    /** Used while the capital is held by another country. */
    int32_t fallback_capital = 0;
    /** In the order the country gained them. */
    CLinkedList<uint32_t> controlled_provinces;
    CLinkedList<uint32_t> owned_provinces;
    CLinkedList<CLandGraphNode*> graph_nodes;
    CLinkedList<CGraphComponent*> graph_components;
    /** Owned, in the order of handling. */
    CLinkedList<CConvoy*> convoys;
    /** For the mission kinds 1, 4, 5, 6 and 33. */
    float mission_values[5] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    CAIPrefs ai_prefs;
    /** One byte per country that holds military control of this one. */
    uint8_t military_control[kCountryTableSize] = {};
    float stockpile[6] = {};
    float tradeValue[kCountryTableSize] = {};  // toward each other country
    float goodsTally[kTallyCount][6] = {};
    CLinkedList<CTreaty*> tradeAgreements;
    float politicsValue = 0.0f;  // compared with ai position 20 by the puppet rule

    // --- Orders, government and shared accessors ---
    /** The dig-in events 517 and 518; everything else is not handled here. */
    int32_t HandleEvent(CKVEvent* event) override;
    /** True in the computer-controlled country. */
    virtual bool IsAI() const { return false; }
    /** The f32 at +14 (below 0 stored as 0) becomes the maximum dig-in level; answers 0. */
    virtual int32_t OnDigInMaxLevel(CKVEvent* event);
    /** The same for the daily dig-in increase. */
    virtual int32_t OnDigInDailyIncrease(CKVEvent* event);
    /** A unit given back to a country that the computer does not lead. */
    virtual void OnUnitReassigned(CUnit* unit) { (void)unit; }
    /** After the map was recoloured. */
    virtual void OnMapRefreshed() {}

    /** Stores it; unless human-led in a network game, marks the byte of every existing member. */
    void SetAlliance(CAlliance* newAlliance);
    CLinkedList<CObjectId>* GetBlueprints() { return &blueprints; }
    CLinkedList<CObjectId>* GetKnownTechnologies() { return &known_technologies; }
    CLinkedList<CObjectId>* GetDeactivatedTechnologies() { return &deactivated_technologies; }
    CLinkedList<CObjectId>* GetArchivedGameEvents() { return &archived_game_events; }
    /** Positions 0 to 9; then the government's modifiers are recomputed. */
    void SetMinister(uint32_t position, const CObjectId& minister);
    void AddVictoryPoints(float points) { victory_points += points; }
    bool CanRedeployUnit(const CUnit* unit) const;
    float GetOffensiveSupplyCost(const CLinkedList<CUnit*>* unitList) const;
    float GetOffensiveOilCost(const CLinkedList<CUnit*>* unitList) const;
    /** Every empty position takes the first available minister meant for it. */
    void FillVacantMinisters(uint32_t value);

    CLinkedList<CUnit*> units;
    /** Divisions that other countries placed with this one. */
    CLinkedList<CDivision*> expeditionary_pool;
    CObjectId ministers[10];
    /** Ministers the country may appoint (owned by the game data's minister list). */
    CLinkedList<CMinister*> available_ministers;
    /** Its own leaders (owned by the game data's leader list). */
    CLinkedList<CLeader*> leaders;
    CGameDate peace_dates[kCountryTableSize];
    uint8_t country_bytes[kCountryTableSize] = {};
    /** Occupied provinces are not handed back while set. */
    uint8_t blocks_province_return = 0;
    float victory_points = 0.0f;
    float max_dig_in_level = 0.0f;
    float daily_dig_in_increase = 0.0f;
    CLinkedList<CObjectId> blueprints;
    CLinkedList<CObjectId> known_technologies;
    CLinkedList<CObjectId> deactivated_technologies;
    CLinkedList<CObjectId> archived_game_events;
};
