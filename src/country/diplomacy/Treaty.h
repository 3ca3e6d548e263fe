// A treaty between two countries: trade agreement, non-aggression pact or peace.
#pragma once
#include <cstdint>

#include "core/DynamicReceiver.h"
#include "core/NamedObject.h"
#include "core/GameDate.h"

class CKVEvent;
class CStatementReader;

enum TreatyType : int32_t {
    kTreatyTrade = 0,
    kTreatyNonAggression = 1,
    kTreatyPeace = 2,
};

/** Peace treaties are numbered by their pair of countries, in a kind of their own past every player's. */
inline constexpr uint16_t kKindPeaceTreaty = 4712 + 4711 + 3;

/** The id of the peace between a and b, in either order. At most one peace joins a pair, and every
 *  machine signs it while handling the same host event, so each numbers it alike without a draw. */
inline CObjectId PeaceTreatyId(uint32_t a, uint32_t b)
{
    const uint32_t low = a < b ? a : b;
    const uint32_t high = a < b ? b : a;
    return CObjectId(kKindPeaceTreaty, low * 65536u + high + 1u);
}

class CTreaty : public CDynamicReceiver, public CScriptWritable {
public:
    CTreaty() = default;
    /** A new dynamic identifier, then Init with the type. */
    explicit CTreaty(int32_t treatyType);
    CTreaty(const CTreaty&) = delete;
    CTreaty& operator=(const CTreaty&) = delete;

    /** No countries, the type, from today for its term; no goods, efficiency 1, mergeable and cancellable. */
    void Init(int32_t treatyType);

    /** On the tick loop: a running trade agreement refreshes its efficiency; an expired treaty
     *  tells the player if a party, leaves the game data's list, deletes itself and has the
     *  treaty flags rebuilt. Always 0. */
    int32_t HandleEvent(CKVEvent* event) override;
    /** Adds the other's goods when both have the same first country, else subtracts them. */
    void MergeFrom(const CTreaty& other);

    /** The treaty block, its opening brace taken, up to and including its closing brace: 0, -1 at
     *  the end of input, -2 after an unexpected key (reported). Without an id it takes a new one. */
    int32_t Read(CStatementReader& reader);
    /** The treaty block; the caller owns it. */
    CScriptNode* Write() override;

    int32_t GetType() const { return type; }
    uint32_t GetFirstCountry() const { return countries[0]; }
    void SetFirstCountry(uint32_t country) { countries[0] = country; }
    uint32_t GetSecondCountry() const { return countries[1]; }
    void SetSecondCountry(uint32_t country) { countries[1] = country; }
    /** Resource 0 to 5; others are ignored. */
    void SetAmount(int32_t resource, float amount)
    {
        if (resource >= 0 && resource < 6)
            goods[resource] = amount;
    }
    /** Between the two, in either order. */
    bool IsBetween(uint32_t a, uint32_t b) const
    {
        return (countries[0] == a && countries[1] == b) || (countries[0] == b && countries[1] == a);
    }

    int32_t type = kTreatyTrade;
    uint32_t countries[2] = {0, 0};
    CGameDate start_date;
    CGameDate expiry;
    /** Per good: negative, the first country delivers its magnitude; positive, the second. */
    float goods[6] = {};
    /** The trade factor: refreshed while a trade agreement runs, applied to what it delivers. */
    float efficiency = 1.0f;
    /** Whether the goods changed hands on the last day: a new or loaded agreement counts as running. */
    uint8_t executed_today = 1;
    /** Only mergeable, cancellable agreements are merged. */
    uint8_t mergeable = 1;
    /** Cleared by `cancel = no`; while set the notice period never applies. */
    uint8_t cancellable = 1;
};
