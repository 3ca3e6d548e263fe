// The country object; found through the country table, never through a registry.
#pragma once
#include <cstdint>

#include "ai/AIPrefs.h"
#include "core/EventReceiver.h"
#include "core/LinkedList.h"
#include "country/CountryTable.h"
#include "country/Diplomacy.h"

class CAlliance;
class CConvoy;
class CDiplomacy;
class CGraphComponent;
class CGraphNode;
class CLandGraphNode;
class CProvince;

class CTreaty;

/** Its receiver part has the id (3, country index). */
class CCountry : public CEventReceiver {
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
    void SetAlliance(CAlliance* a) { alliance = a; }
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
};
