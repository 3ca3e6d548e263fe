// The province record: one per province identifier, in one global array.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/RegisteredReceiver.h"
#include "engine/GameDate.h"
#include "country/TradeOffer.h"
#include "map/Building.h"
#include "map/Construction.h"
#include "map/TerrainTypes.h"
#include "units/UnitList.h"

class CBlockNode;
class CConvoy;
class CCountry;
class CStatementReader;
class CGraphNode;
class CPortUnitHolder;

/** The area of lakes; higher area indices are seas. */
constexpr int32_t kLakeArea = 453;

enum ConnectionKind : int32_t {
    kConnectionNormal = 0,
    kConnectionRiver = 1,
    kConnectionSea = 2,
    kConnectionCanal = 3,
    kConnectionImpassable = 4,
};

/** One connection of a province to a neighbour. */
struct CNeighbourRecord {
    int32_t id;
    int32_t kind;
    /** The province a river, sea or canal crossing passes; 0 or out of range when none. */
    int32_t through;
};

/** Its registered-receiver part has the id (4, province identifier). */
class CProvince : public CRegisteredReceiver {
public:
    CProvince();
    ~CProvince() override;

    /** Sets the identifier and the receiver id (4, identifier) together. */
    void SetIdentifier(uint32_t provinceId);

    bool IsOcean() const { return terrain == TERRAIN_OCEAN; }
    /** Ocean or river. */
    bool IsWater() const { return terrain == TERRAIN_OCEAN || terrain == TERRAIN_RIVER; }
    /** The sea group of a sea province: its region. */
    int32_t GetSeaGroup() const { return region; }

    void AddNeighbour(int32_t neighbourId, int32_t kind = kConnectionNormal, int32_t through = 0)
    {
        neighbours.push_back({neighbourId, kind, through});
    }
    /** Creates the port toward a sea zone above 0, or removes it. */
    void SetPort(int32_t seaZone);
    /** Takes the building of its type into its slot (the slot's old building is deleted). */
    void SetBuilding(CBuilding* building);

    /** Size of the anti-aircraft building; 0 without owner. */
    int32_t GetAALevel() const;
    float GetCoastalFortLevel() const { return buildings[kBuildingCoastalFort]->size; }
    float GetIndustrySize() const { return buildings[kBuildingIndustry]->size; }
    float GetInfrastructure() const { return buildings[kBuildingInfrastructure]->size; }
    CBuilding* GetNavalBase() const;
    bool HasZeroInfrastructure(int32_t) const { return GetInfrastructure() == 0.0f; }
    /** A unit not retreating whose owner is at war with the country stands here. */
    bool HasEnemyUnits(uint32_t countryId) const;
    float GetNavalDistance(int32_t otherId) const;
    /** For the five strait provinces: whether their guard shuts the country out. */
    bool IsStraitClosedTo(const CCountry* country) const;
    bool CanSailTo(const CCountry* country, int32_t targetId) const;
    bool IsSeaPassageOpen(const CCountry* country, int32_t otherId) const;

    uint32_t SetController(CCountry* newController, uint8_t flag);
    void SetOwner(CCountry* newOwner, uint8_t flag);
    /** Land with a controller recomputes where its supplies come from. */
    void UpdateSupplySource();

    /** 0 is no province. */
    uint32_t identifier = 0;
    CCountry* owner = nullptr;
    CCountry* controller = nullptr;
    /** Left out of the map by its definition. */
    uint8_t excluded = 0;
    int32_t terrain = TERRAIN_PLAINS;
    int32_t climate = 0;
    int32_t continent = 0;
    int32_t area = 0;
    int32_t region = 0;
    int32_t beach = 0;
    /** A sea province with a land neighbour. */
    uint8_t touches_land = 0;
    /** The local player sees the province now. */
    uint8_t visible = 0;
    std::vector<CNeighbourRecord> neighbours;
    /** The sea province of the port; 0 without port. */
    int32_t sea_zone = 0;
    /** Owned; exists while the province has a port toward a sea zone. */
    CPortUnitHolder* port_units = nullptr;
    /** Owned, except the shared empty building. */
    CBuilding* buildings[kBuildingSlotCount];
    CUnitList units;
    CGraphNode* graph_node = nullptr;
    /** Row in the naval distance table; -1 without one. */
    int32_t naval_index = -1;
    /** Search state of the path finder, zero between searches. */
    CProvince* path_parent = nullptr;
    float path_cost = 0.0f;
    float path_estimate = 0.0f;
    uint8_t path_in_open = 0;
    uint8_t path_by_sea = 0;
    CGameDate convoy_date{};
    float supply_pool = 0.0f;
    int32_t victory_points = 0;
    int32_t supply_entry = 0;
    /** Map point used for distances. */
    int32_t center_position[2] = {0, 0};

    // --- Buildings, construction orders, convoys and the depot. ---
    /** Frame and animation ticks go to the orders; an expiry deletes its order. */
    int32_t HandleEvent(CKVEvent* event) override;
    /**
     * For the province block reader: a statement naming a building (costs-file keyword) or a
     * construction is read here; false for any other statement (left unread).
     */
    bool ReadBuildingOrConstruction(CStatementReader& reader, int32_t& result);
    /** Each building above size 0 in its short form, then each construction order. */
    void WriteBuildingsAndConstructions(CBlockNode* block) const;
    /** The province whose depot serves this one: the supply source on the same node, else the node's main port. */
    int32_t GetDepotProvince() const;
    /** The province through which the country reaches this one; -1 when none. */
    int32_t GetSupplyEntryProvince(const CCountry* country) const;
    /** Each keeps the stock between 0 and the depot cap; with the flag the amount also waits here. */
    void AddDepotOil(float amount, uint8_t flag);
    void AddDepotRareMaterials(float amount, uint8_t flag);
    void AddDepotEnergy(float amount, uint8_t flag);
    void AddDepotMetal(float amount, uint8_t flag);
    void AddDepotSupplies(float amount);

    /** The localised name; empty until the names are loaded. */
    const char* GetName() const { return name.c_str(); }
    std::string name;
    CConstructionList constructions;
    /** The convoys whose path passes here; not owned. */
    CLinkedList<CConvoy*> convoys;
    int32_t supply_source = 0;
    float base_oil = 0.0f;
    float base_rare_materials = 0.0f;
    float base_energy = 0.0f;
    float base_metal = 0.0f;
    float output_factor = 1.0f;
    CTradeOffer waiting;
    float depot_oil = 0.0f;
    float depot_supplies = 0.0f;
    float depot_rare_materials = 0.0f;
    float depot_metal = 0.0f;
    float depot_energy = 0.0f;
    float oil_need = 0.0f;
    float supplies_need = 0.0f;
};

/** The province records indexed by identifier; valid identifiers are 0 .. ProvinceCount - 1. */
extern CProvince* ProvinceArray;
extern int32_t ProvinceCount;

/** No range check: callers pass valid identifiers. */
inline CProvince* GetProvince(uint32_t provinceId)
{
    return &ProvinceArray[provinceId];
}

inline int32_t GetProvinceCount()
{
    return ProvinceCount;
}

/** 0 .. count - 1: the record exists (0 is the null province). */
inline bool IsProvinceIdInMap(int32_t provinceId)
{
    return provinceId >= 0 && provinceId < ProvinceCount;
}

/** 1 .. count - 1: a real province. */
inline bool IsValidProvinceId(int32_t provinceId)
{
    return provinceId >= 1 && provinceId < ProvinceCount;
}

/** The naval distances, rows of NavalDistanceSize floats by naval index. */
extern std::vector<float> NavalDistanceTable;
extern int32_t NavalDistanceSize;
