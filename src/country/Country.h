// The country object; found through the country table, never through a registry.
#pragma once
#include <cstdint>

#include "ai/AIPrefs.h"
#include "core/EventReceiver.h"
#include <string>

#include "core/LinkedList.h"
#include "country/CountryTable.h"
#include "country/Diplomacy.h"
#include "country/ResourceIndex.h"

class CAlliance;
class CConvoy;
class CDiplomacy;
class CGraphComponent;
class CGraphNode;
class CLandGraphNode;
class CProvince;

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

    // --- Stocks, pools and economy figures that buildings and convoys read or move. ---
    /** The localised name; the tag until one is given. */
    const char* GetName() const;
    /** The local human player holds military control of this country. */
    bool GetPlayerMilitaryControl() const;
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

    std::string name;
    float stockpile[kResourceCount] = {};
    /** Below the lower mark a resource is short; between the marks it is low. */
    float stock_mark_low[kResourceCount] = {};
    float stock_mark_high[kResourceCount] = {};
    float daily_supplies_expense = 0.0f;
    /** Of the units supplied from the home area. */
    float home_daily_supplies_use = 0.0f;
    float home_daily_oil_use = 0.0f;
    /** Per-resource convoy tallies, cleared every hour before the convoys run. */
    float convoys_in[kResourceCount] = {};
    float convoys_out[kResourceCount] = {};
    float convoyed_from_puppets[kResourceCount] = {};
    float sent_to_master[kResourceCount] = {};
    /** Set by the hourly handler while the tribute switch is on. */
    float hourly_surplus[kResourceCount] = {};
    float war_factor = 1.0f;
    float peace_factor = 1.0f;
    float policy_factor = 1.0f;
    float resource_modifiers[kResourceCount] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    /** Ships not assigned to a convoy; events move them in whole ships. */
    float transport_pool = 0.0f;
    float escort_pool = 0.0f;
    /** Raised by the anti-air batteries events. */
    float anti_air_batteries = 0.0f;

private:
    void AddToStock(int32_t resource, float amount)
    {
        stockpile[resource] += amount;
        if (stockpile[resource] < 0.0f)
            stockpile[resource] = 0.0f;
    }
};
