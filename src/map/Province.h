// The province record: one per province identifier, in one global array.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/NamedObject.h"
#include "core/RegisteredReceiver.h"
#include "engine/GameDate.h"
#include "map/Building.h"
#include "map/TerrainTypes.h"
#include "units/UnitList.h"

class CCountry;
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

/** One connection of a province to a neighbour: the 12-byte record of the adjacency table. */
struct CNeighbourRecord {
    int32_t id;
    int32_t kind;
    /** The value of the adjacency overrides: the province a river, sea or canal crossing passes;
     * 0 or out of range when none. */
    int32_t through;
};

/** Its registered-receiver part has the id (4, province identifier). */
class CProvince : public CNamedObject, public CRegisteredReceiver {
public:
    CProvince();
    ~CProvince() override;

    /** Both bases answer events through the province. */
    int32_t HandleEvent(CKVEvent* event) override;

    /** Sets the identifier and the receiver id (4, identifier) together. */
    void SetIdentifier(uint32_t provinceId);

    bool IsOcean() const { return terrain == TERRAIN_OCEAN; }
    /** Ocean or river. */
    bool IsWater() const { return terrain == TERRAIN_OCEAN || terrain == TERRAIN_RIVER; }
    /** The sea group of a sea province: its region. */
    int32_t GetSeaGroup() const { return region; }

    /** Inserts a record at the end of the leading records (the neighbour queries' part). */
    void AddNeighbour(int32_t neighbourId, int32_t kind = kConnectionNormal, int32_t through = 0)
    {
        AddNeighbour(CNeighbourRecord{neighbourId, kind, through});
    }
    void AddNeighbour(const CNeighbourRecord& record);
    /** Stores record `index` of the whole array (leading, then trailing) and sets the flags. */
    void SetNeighbour(int32_t index, const CNeighbourRecord& record);
    /** Every record: the leading ones, then the trailing river and lake ones. */
    void SetNeighbours(const CNeighbourRecord* records, int32_t total);
    void ClearNeighbours();
    /** The leading records, which every neighbour query walks. */
    int32_t GetNeighbourCount() const { return static_cast<int32_t>(neighbours.size()); }
    /** Leading and trailing records. */
    int32_t GetNeighbourTotal() const
    {
        return static_cast<int32_t>(neighbours.size() + trailing_neighbours.size());
    }
    /** Record i of the whole array; i below GetNeighbourTotal. */
    const CNeighbourRecord& GetNeighbourRecord(int32_t i) const;

    // Neighbour queries over the leading records.
    bool HasNeighbour(int32_t provinceId) const;
    bool HasPassableConnectionTo(int32_t provinceId) const;
    bool HasRiverOrSeaCrossingTo(int32_t provinceId) const;
    bool HasNeighbourOwnedBy(const CCountry* country) const;
    bool HasNeighbourControlledBy(const CCountry* country) const;
    bool HasNeighbourHeldBy(const CCountry* country) const;
    bool HasForeignLandNeighbour() const;
    bool IsIsland() const;
    bool IsLand() const { return !IsWater(); }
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
    /** The leading neighbour records (every record except trailing lake and river provinces). */
    std::vector<CNeighbourRecord> neighbours;
    /** The records of neighbouring lake and river provinces that the adjacency builder found after them. */
    std::vector<CNeighbourRecord> trailing_neighbours;
    /** A land province with a sea neighbour outside the lake area. */
    uint8_t coastal = 0;
    /** x0, y0, x1, y1 in map pixels (x1 the column after the last, y1 the last row). */
    int32_t bounding_box[4] = {0, 0, 0, 0};
    /** Weather type 0..6. */
    int32_t weather = 0;
    /** Colour index on the map; bit 32 while not lit. */
    int32_t map_color = 0;
    uint8_t map_lit = 0;
    uint8_t show_symbols = 0;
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
};

/** The province records indexed by identifier; valid identifiers are 0 .. ProvinceCount - 1. */
extern CProvince* ProvinceArray;
extern int32_t ProvinceCount;
/** Records in ProvinceArray: the count plus the four border pseudo-provinces when the map made it. */
extern int32_t ProvinceRecordCount;

/** The border pseudo-provinces after the real ones. */
constexpr int32_t kBorderPseudoProvinces = 4;
/** Makes the array of count + 4 records (identifiers set) and makes it the province table. */
void CreateProvinceArray(int32_t count);
void DestroyProvinceArray();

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
