// A standing sea route along which a country's transports carry resources, guarded by escorts.
#pragma once
#include <cstdint>

#include "core/DynamicReceiver.h"
#include "core/LinkedList.h"
#include "core/NamedObject.h"
#include "country/trade/TradeOffer.h"
#include "core/GameDate.h"

class CCountry;
class CProvince;

/** Convoys read without an id are numbered in a kind of their own, past every player's kind. */
inline constexpr uint16_t kKindLoadedWithoutId = 4712 + 4711;

class CConvoy : public CNamedObject, public CDynamicReceiver, public CScriptWritable {
public:
    /** Carries oil, rare materials, metal and energy; both countries are the owner; null id. */
    explicit CConvoy(CCountry* owner);
    /** Leaves the convoy lists of its path's provinces, then the dynamic registry. */
    ~CConvoy() override;

    /** Always 0. */
    int32_t HandleEvent(CKVEvent* event) override;
    /** 0, or -2 when the path holds fewer than two provinces. */
    int32_t LoadFromScript(CStatementReader& reader) override;
    CScriptNode* Write() override;

    void MakeSupplyConvoy();
    /** Null for an end outside the map. */
    CProvince* GetFromProvince() const;
    CProvince* GetToProvince() const;
    bool HasNoRoute() const { return path.GetCount() < 2; }
    bool IsOnPath(int32_t provinceId) const { return path.Contains(provinceId); }
    int32_t GetTransportNeed() const;
    /** The windows' name of the transport need. */
    int32_t GetNeededTransports() const { return GetTransportNeed(); }
    /** The end depot lacks nothing the convoy carries. */
    bool IsNotNeeded() const { return IsDestinationSupplied(); }
    /** Ours at the end, and supplies carried or oil from the capital's land. */
    bool IsRouteValid() const { return IsOutbound(); }
    bool CanOperate() const;
    bool IsRouteBlocked() const;
    bool IsOutbound() const;
    float GetEscortStrength() const;

    // Cargo and delivery.
    void GatherCargo();
    float GetCargoPriority() const;
    bool NeedsOil() const;
    bool NeedsSupplies() const;
    bool IsDestinationSupplied() const;
    void ComputeTransportsWanted();
    int32_t ComputeEscortsWanted();
    /** The hourly delivery. */
    void Update();

    /** Replaces the path; the provinces on it keep the convoy in their lists. */
    void SetPath(const CLinkedList<int32_t>& ids);

    uint8_t carry_oil = 1;
    uint8_t carry_rare_materials = 1;
    uint8_t carry_metal = 1;
    uint8_t carry_supplies = 0;
    uint8_t carry_energy = 1;
    CTradeOffer cargo;
    int32_t transports_wanted = 0;
    int32_t escorts_wanted = 0;
    CLinkedList<int32_t> waypoints;
    /** From the start province to the end province; no id twice. */
    CLinkedList<int32_t> path;
    int32_t start_province = 0;
    int32_t end_province = 0;
    /** Year 0: never attacked. */
    CGameDate last_attack;
    CCountry* country;
    int32_t transports = 0;
    int32_t escorts = 0;
    float delivered_oil = 0.0f;
    float delivered_rare_materials = 0.0f;
    float delivered_metal = 0.0f;
    float delivered_supplies = 0.0f;
    float delivered_energy = 0.0f;
    uint32_t from_country = 0;
    uint32_t to_country = 0;
    /** On the host: ships its server granted to move that this convoy has not moved yet (the
     *  host's own copy of a result waits behind what the clients sent with it). Never saved. */
    struct CGrantedShips {
        int64_t addedTransports = 0;
        int64_t addedEscorts = 0;
        int64_t removedTransports = 0;
        int64_t removedEscorts = 0;
    } granted;

private:
    void HandleLosses(CKVEvent* event);
    void PostLossReport(int32_t escortsLost, int32_t transportsLost, int32_t attackProvince, CDynamicReceiver* attacker);
    void LeaveProvinceLists();
    /** The depot capacities of a province. */
    static float OilCapacity(const CProvince* province);
    static float SuppliesCapacity(const CProvince* province);
};
