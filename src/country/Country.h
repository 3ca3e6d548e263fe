// The country object; found through the country table, never through a registry.
#pragma once
#include <cstdint>

#include "core/EventReceiver.h"
#include "core/LinkedList.h"
#include "country/CountryTable.h"

class CAlliance;
class CDiplomacy;
class CTreaty;

/** Its receiver part has the id (3, country index). */
class CCountry : public CEventReceiver {
public:
    CCountry() = default;
    /** Starts with its own diplomacy record. */
    explicit CCountry(uint32_t countryIndex);
    ~CCountry() override;

    const CObjectId* GetObjectId() const { return &id; }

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
    float stockpile[6] = {};
    float tradeValue[kCountryTableSize] = {};  // toward each other country
    float goodsTally[kTallyCount][6] = {};
    CLinkedList<CTreaty*> tradeAgreements;
    float politicsValue = 0.0f;  // compared with ai position 20 by the puppet rule
};
