// The province record: one per province identifier, in one global array.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/LinkedList.h"
#include "core/NamedObject.h"
#include "core/RegisteredReceiver.h"
#include "country/trade/TradeOffer.h"
#include "core/GameDate.h"
#include "map/Building.h"
#include "map/Construction.h"
#include "map/TerrainTypes.h"
#include "units/UnitList.h"

class CAIAirPlan;
class CBlockNode;
class CConstruction;
class CConvoy;
class CCountry;
class CDevelopment;
class CDivision;
class CExcelFile;
class CStatementReader;
class Combat;
class CGraphNode;
class CImageBase;
class CKVEvent;
class CPortUnitHolder;
class CScriptNode;
class CSprite;
class CUnit;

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

/** A province's stack or a port's fleets. Every insertion notes the list against the unit, and a
 *  removal that leaves no node of the unit forgets it, so that a freed unit needs to visit only
 *  the lists noted for it (LeaveProvinceLists). The base class's insertions must not be reached
 *  through a reference to it: they would go unnoted. */
class CStackUnitList : public CUnitList {
public:
    Node* AddTail(CUnit* const& unit);
    Node* AddHead(CUnit* const& unit);
    Node* AddTailId(CUnit* const& unit) { return AddTail(unit); }
    Node* InsertBefore(CUnit* const& unit, Node* node);
    Node* InsertAfter(CUnit* const& unit, Node* node);
    void AppendAll(const CLinkedList<CUnit*>& other);
    void AddUnit(CUnit* unit) { AddTail(unit); }
    bool RemoveNode(Node* node) override;
    void RemoveAll() override;
};

/** The stacks and port lists noted for a unit (stale entries of lists since gone included). */
const std::vector<const CStackUnitList*>* NotedStackLists(const CUnit* unit);

/** Its registered-receiver part has the id (4, province identifier). */
struct CGameDate;

class CProvince : public CNamedObject, public CRegisteredReceiver, public CScriptWritable {
public:
    /** An empty province: Reset, terrain 0, the symbol sprites and an empty unit list. */
    CProvince();
    ~CProvince() override;

    /** Sets the identifier and the receiver id (4, identifier) together. */
    void SetIdentifier(uint32_t provinceId);
    int32_t HandleEvent(CKVEvent* event) override;
    /** HandleEvent with the event's type already read (the world map's broadcast reads it once). */
    int32_t HandleEventOfType(CKVEvent* event, uint16_t type);
    /** The province block of a saved game or scenario: what differs from the definitions. */
    CScriptNode* Write() override;
    /** The rest of a province block whose `id` was read: 0 at its closing brace, -2 after an
     *  unexpected key (reported) or at the end of the file. */
    int32_t LoadFromScript(CStatementReader& reader) override;
    /** Whether a saved game writes this province's block. */
    bool NeedsSaving() const;
    /** The fleets in its port (their own units only), then its own stacks. */
    virtual void Draw();
    /** The symbols the display flags show, in their order; 0. */
    int32_t DrawMapSymbols();
    /** Deletes the per-game contents: battles, construction orders and the port. */
    virtual void ReleaseContents();
    /** Back to an empty province, buildings deleted. */
    void Reset();
    /** Reads row i of the open province definition table into this record; true in all cases. */
    bool ReadDefinition(CExcelFile& file, int32_t row, const char* fileName);
    /** The centre of the bounding box. */
    void GetCenter(int32_t out[2]) const;

    bool IsOcean() const { return terrain == TERRAIN_OCEAN; }
    /** Ocean or river. */
    bool IsWater() const { return terrain == TERRAIN_OCEAN || terrain == TERRAIN_RIVER; }
    bool IsLand() const { return !IsWater(); }
    bool IsForest() const { return terrain == TERRAIN_FOREST; }
    bool IsMountain() const { return terrain == TERRAIN_MOUNTAIN; }
    bool IsMarsh() const { return terrain == TERRAIN_MARSH; }
    bool IsHills() const { return terrain == TERRAIN_HILLS; }
    bool IsJungle() const { return terrain == TERRAIN_JUNGLE; }
    bool IsUrban() const { return terrain == TERRAIN_URBAN; }
    bool HasWinterWeather() const { return weather == 1 || weather == 3 || weather == 5; }
    bool HasBadWeather() const { return weather >= 2 && weather <= 5; }
    bool IsNorthern() const { return army_position[1] < 7200; }
    bool IsSouthern() const { return army_position[1] >= 7200; }
    /** Hours from the time of province 19, 1248 map pixels an hour. */
    int32_t GetTimeZone() const;
    bool IsCapital() const;
    bool IsCoreOf(const CCountry* country) const;
    /** The province's worth for a country (war scores, peace points): at least 1; 0 without a country. */
    float EstimateValue(const CCountry* country) const;
    /** The worth before the division by 3, at least 1. */
    float EstimateRawValue(const CCountry* country) const;
    /** Working industry x 0.5 + manpower on a core of the controller, else 0. */
    float GetCoreValue() const;
    /** The controller factor of the outputs; 0 without a controller. */
    float GetResourceFactor() const;
    /** The daily output of the base value (or of an amount) for the controller; 0 without one. */
    float GetOilOutput() const { return GetOilOutputFor(base_oil); }
    float GetRareMaterialsOutput() const { return GetRareMaterialsOutputFor(base_rare_materials); }
    float GetMetalOutput() const { return GetMetalOutputFor(base_metal); }
    float GetEnergyOutput() const { return GetEnergyOutputFor(base_energy); }
    float GetOilOutputFor(float amount) const;
    float GetRareMaterialsOutputFor(float amount) const;
    float GetMetalOutputFor(float amount) const;
    float GetEnergyOutputFor(float amount) const;
    /** True means daylight on this province's part of the map at the date. */
    bool DaylightTest(const CGameDate& date) const;
    bool DaylightTestNow() const;
    bool IsClaimedBy(const CCountry* country) const;
    bool IsControlledLike(int32_t provinceId) const;
    bool IsColonial() const;
    /** The sea group of a sea province: its region. */
    int32_t GetSeaGroup() const { return region; }

    void SetMapShade(int32_t value);
    void AddMapShade(int32_t delta) { SetMapShade(map_shade + delta); }
    void SetMapLit(uint8_t lit);
    void SetMapColor(int32_t color);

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
    /** Removes the first leading record with that id (else the first trailing one); false when none. */
    bool RemoveNeighbour(int32_t provinceId);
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
    /** A land neighbour across a passable link whose controller is at war with this province's;
     *  with needUnits only a neighbour holding a unit counts. False without a controller. */
    bool BordersEnemyProvince(bool needUnits) const;
    bool IsIsland() const;
    /** Creates the port toward a sea zone above 0, or removes it. */
    void SetPort(int32_t seaZone);
    /** Takes the building of its type into its slot (the slot's old building is deleted). */
    void SetBuilding(CBuilding* building);
    void SetBuilding(int32_t type, CBuilding* building);

    CBuilding* GetAirBase() const;
    CBuilding* GetNavalBase() const;
    // The working values (what bombing lowers), then the built sizes.
    float GetIndustrySize() const { return buildings[kBuildingIndustry]->current_size; }
    float GetCoastalFortLevel() const { return buildings[kBuildingCoastalFort]->current_size; }
    float GetLandFortLevel() const { return buildings[kBuildingLandFort]->current_size; }
    float GetInfrastructure() const { return buildings[kBuildingInfrastructure]->current_size; }
    float GetIndustryCurrent() const { return buildings[kBuildingIndustry]->size; }
    float GetCoastalFortCurrent() const { return buildings[kBuildingCoastalFort]->size; }
    float GetLandFortCurrent() const { return buildings[kBuildingLandFort]->size; }
    float GetInfrastructureCurrent() const { return buildings[kBuildingInfrastructure]->size; }
    /** Working value of the anti-aircraft building; 0 without owner. */
    float GetAALevel() const;
    bool HasZeroInfrastructure(int32_t = 0) const { return GetInfrastructure() == 0.0f; }

    void AddUnit(CUnit* unit);
    void RemoveUnit(CUnit* unit);
    bool HasUnits() const { return !units.IsEmpty(); }
    /** A unit not destroyed whose owner is at war with the country. */
    bool HasHostileUnits(uint32_t countryId) const;
    /** A unit not retreating whose owner is at war with the country stands here. */
    bool HasEnemyUnits(uint32_t countryId) const;
    void CountDivisionsByStance(const CCountry* country, int32_t* enemy, int32_t* other, int32_t* friendly) const;
    int32_t CountUnitsInLandNeighbours(const CCountry* country) const;
    bool HasCombat() const { return combats && !combats->IsEmpty(); }

    float GetNavalDistance(int32_t otherId) const;
    /** For the five strait provinces: whether their guard shuts the country out. */
    bool IsStraitClosedTo(const CCountry* country) const;
    /** The land province that commands the strait; 0 for a sea zone that is none. */
    static int32_t GetStraitGuardProvince(int32_t strait);
    bool CanSailTo(const CCountry* country, int32_t targetId) const;
    /** Whether CanSailTo toward the target may ask a strait (and so the country): otherwise its
     *  answer follows from the map alone. */
    bool SailingMayAskStraits(int32_t targetId) const;
    bool IsSeaPassageOpen(const CCountry* country, int32_t otherId) const;

    /** Full change of controller; with the conquest flag belligerence, stocks and buildings suffer.
     *  1 when it changed, 0 when the controller already held it. */
    uint32_t SetController(CCountry* newController, uint8_t conquest);
    /** Full change of owner (no shortcut for the same owner). */
    void SetOwner(CCountry* newOwner, uint8_t flag);
    /** Only the field and the two countries' lists (scenario reading). */
    void SetOwnerQuiet(CCountry* newOwner);
    void SetControllerQuiet(CCountry* newController);
    /** Who actually receives control when the country takes the province; null without owner. */
    CCountry* DetermineCapturer(CCountry* taker) const;
    /** On the host, when the country takes the province: announces it and settles the air units based here. */
    void CaptureBy(CCountry* taker);
    /** Attrition rate of a land division here; 0 when nothing applies. */
    float GetAttrition(const CDivision* division) const;
    /** The mean over a land unit's divisions; 0 for other units or none. */
    float GetUnitAttrition(const CUnit* unit) const;
    /** The sea takes nothing from fleets: 0 and no explanation. */
    int32_t GetNavalAttrition(const CCountry*, bool = false) const { return 0; }
    std::string GetNavalAttritionText(const CCountry*) const { return std::string(); }
    /** The "ATTR_" lines that explain the rate, one a line; empty when nothing applies. */
    std::string GetAttritionText(const CDivision* division) const;
    /** The guns of the province fire at up to 1024 of the targets, into their pending losses; on the
     *  host only, inside battle phases. The flag spares strength (strikes by ships' aircraft). */
    void FireAntiAir(const CLinkedList<CDivision*>& targets, bool organisationOnly);
    /** One hit of the fire, which the division may evade or the gunners miss. */
    void ApplyAntiAirHit(CDivision* division, bool organisationOnly);
    /** Recomputes unrest, suppression and the partisan level; returns the partisan level. */
    int32_t UpdateUnrest();
    /** "PARTISAN_EXPL" with unrest and suppression, recomputed first. */
    std::string GetPartisanText();
    /** Land with a controller recomputes where its supplies come from. */
    void RecomputeSupplyEntry();

    // What a path search reads of every province it meets, and most walks over the provinces
    // too, side by side at the record's start: one or two lines in place of six.
    /** 0 is no province. */
    uint32_t identifier = 0;
    /** Left out of play by its definition or the scenario. */
    uint8_t ignored = 0;
    /** The local player sees the province now. */
    uint8_t visible = 0;
    /** Search state of the path finder (with path_cost, path_estimate and path_parent below),
     *  zero between searches. */
    uint8_t path_in_open = 0;
    uint8_t path_by_sea = 0;
    int32_t terrain = TERRAIN_PLAINS;
    int32_t area = 0;
    float path_cost = 0.0f;
    float path_estimate = 0.0f;
    CCountry* controller = nullptr;
    CCountry* owner = nullptr;
    CProvince* path_parent = nullptr;
    /** The leading records (neighbour_count of them), kept apart from the trailing lake and river
     * records so that every walk over `neighbours` sees only the leading ones. */
    std::vector<CNeighbourRecord> neighbours;
    /** Owned; exists while the province has a port toward a sea zone. */
    CPortUnitHolder* port_units = nullptr;
    /** The sea province of the port; 0 without port. */
    int32_t sea_zone = 0;
    CLinkedList<CDevelopment*> developments;
    CTradeOffer resource_record;
    int32_t beach_frame = 0;
    int32_t map_shade = 15;
    /** Colour 0..31; 32 is added while the province is not lit. */
    int32_t map_color = 0;
    CLinkedList<uint32_t> convoy_owner_ids;
    /** Row in the naval distance table; -1 without one. */
    int32_t naval_index = -1;
    CLinkedList<uint32_t> ai_provinces;
    uint8_t ai_flag = 0;
    int32_t beach = 0;
    int32_t port_allowed = 0;
    int32_t supply_entry = 0;
    int32_t victory_points = 0;
    /** The map pictures, owned, each made when first asked for: storm, blizzard, rain, snow; and
     *  harbour, airfield, coastal fortification, fortification, victory point, anti-air, nuke,
     *  radar, rocket. Null for an index outside them. */
    CSprite* GetWeatherSprite(int32_t i);
    CSprite* GetBuildingSprite(int32_t i);
    CSprite* GetWeatherTerrainSprite();
    CSprite* GetCircleSprite();
    CSprite* GetBeachSprite();
    CSprite* GetSupplySprite();
    /** Owned sprites; null until asked for (above). */
    CSprite* circle_sprite = nullptr;
    CSprite* weather_terrain_sprite = nullptr;
    /** Owned, made when the first battle starts. */
    CLinkedList<Combat*>* combats = nullptr;
    /** Where the battle list was noted in the index of battle provinces; -1 when not noted. */
    int32_t battle_list_slot = -1;
    /** Counts the battles CreateCombat listed in any province, so that a walk can tell no
     *  province's list gained one since it last looked. */
    static inline uint64_t combats_created = 0;
    /** The nuke plan that has chosen the province as its target; not owned, null when free. */
    CAIAirPlan* nuke_reservation = nullptr;
    int32_t defined_id = 0;
    CStackUnitList units;
    /** The computer agent made responsible for the province; null when none. */
    CObjectId ai_agent;
    /** Owned, except the shared empty building. */
    CBuilding* buildings[kBuildingSlotCount];
    int32_t manpower = 0, max_manpower = 0, defined_manpower = 0;
    float max_oil = 0.0f, max_rare_materials = 0.0f, max_energy = 0.0f, max_metal = 0.0f;
    /** The supplies held in the province. */
    float supply_pool = 0.0f;
    float revolt_risk = 0.0f;
    /** Countries whose revolt definition needs this province. */
    CLinkedList<uint32_t> revolt_candidates;
    int32_t partisan_level = 0;
    int32_t unrest = 0;
    float suppression = 0.0f;
    int32_t defined_oil = 0, defined_energy = 0, defined_metal = 0, defined_rare_materials = 0;
    float defined_industry = 0.0f;
    float defined_infrastructure = 0.0f;
    int32_t climate = 0;
    int32_t continent = 0;
    int32_t region = 0;
    /** The leading neighbour records that every neighbour query walks, and all of them. */
    int32_t neighbour_count = 0;
    int32_t neighbour_total = 0;
    /** The records of neighbouring lake and river provinces that follow the leading ones. */
    std::vector<CNeighbourRecord> trailing_neighbours;
    /** Owned; the text key of the name. */
    char* name_key = nullptr;
    int32_t weather = 0;
    uint8_t show_symbols = 0;
    uint8_t unit_mark = 0;
    int32_t bounding_box[4] = {0, 0, 0, 0};
    CGameDate convoy_date{};
    CGameDate nationalism_date{};
    CGameDate control_date{};
    int32_t port_position[2] = {0, 0};
    uint8_t weather_mark = 0;
    int32_t view_position[2] = {0, 0};
    int32_t army_position[2] = {0, 0};
    /** Map point used for distances. */
    int32_t center_position[2] = {0, 0};
    int32_t center_position_copy[2] = {0, 0};
    int32_t beach_position[2] = {0, 0};
    int32_t fort_position[2] = {0, 0};
    int32_t aa_position[2] = {0, 0};
    /** Owned: storm, blizzard, rain, snow. */
    CSprite* weather_sprites[4] = {};
    CSprite* city_sprite = nullptr;
    /** Owned: harbour, airfield, coastal fortification, fortification, victory point, anti-air, nuke,
     *  radar, rocket. */
    CSprite* building_sprites[9] = {};
    CSprite* beach_sprite = nullptr;
    CSprite* supply_sprite = nullptr;
    /** Not owned. */
    CImageBase* view_image = nullptr;
    uint8_t map_lit = 0;
    uint8_t coastal = 0;
    /** A sea province with a land neighbour. */
    uint8_t touches_land = 0;
    int32_t dayCounters[2] = {};  // reset every night
    CLinkedList<uint32_t> perDayList;
    CGraphNode* graph_node = nullptr;
    int32_t ai_target = 0;
    float ai_value = 0.0f;
    /** The computer's front holding the province; null when none. */
    class CAIFrontPlan* ai_front = nullptr;
    int32_t ai_mark_a = 0, ai_mark_b = 0;
    uint8_t owns_city_sprite = 0;


    // --- Buildings, construction orders, convoys and the pools. ---
    /** The province whose pools serve this one: the supply entry on the same node, else the node's main port. */
    int32_t GetLocalSupplyEntry() const;
    /** The province through which the country reaches this one; -1 when none. */
    int32_t GetSupplyEntryProvince(const CCountry* country) const;
    /** Whether the country's supplies reach this province through its entry. */
    bool CanBeSuppliedBy(const CCountry* country) const;
    /** CanBeSuppliedBy with the country's supply entry of this province already found (as
     *  GetSupplyEntryProvince gives it) and unchanged since. */
    bool CanBeSuppliedThrough(const CCountry* country, int32_t entry) const;
    /** Each keeps the pool between 0 and its ceiling; with the flag the amount is also recorded. */
    void AddOilPool(float amount, uint8_t flag);
    void AddRareMaterialsPool(float amount, uint8_t flag);
    void AddEnergyPool(float amount, uint8_t flag);
    void AddMetalPool(float amount, uint8_t flag);
    void AddSupplyPool(float amount);
    /** A resource event adds to the base output and its ceiling, neither below 0. */
    void AddOilOutput(float v);
    void AddRareMaterialsOutput(float v);
    void AddMetalOutput(float v);
    void AddEnergyOutput(float v);
    /** A convoy read from a saved game: its owner and itself join this province's lists. */
    void AddConvoy(CConvoy* convoy);
    void ClearConvoys() { convoys.RemoveAll(); }
    void RemoveConvoy(CConvoy* convoy) { convoys.Remove(convoy); }

    CConstructionList constructions;
    /** The convoys whose path passes here; not owned. */
    CLinkedList<CConvoy*> convoys;
    float base_oil = 0.0f;
    float base_rare_materials = 0.0f;
    float base_energy = 0.0f;
    float base_metal = 0.0f;
    float output_factor = 1.0f;
    float oil_pool = 0.0f;
    float rare_materials_pool = 0.0f;
    float metal_pool = 0.0f;
    float energy_pool = 0.0f;
    float oil_need = 0.0f;
    float supplies_need = 0.0f;

private:
    /** Made and freed only here, the battle list is noted in (and taken out of) the index of battle
     *  provinces at the province's position in the array. */
    CLinkedList<Combat*>* MakeBattleList();
    void FreeBattleList(CLinkedList<Combat*>* list);
    void DeleteCombats();
    void DeleteBuildings();

    // --- The event handler's cases. ---
    /** Control goes back to the owner, or an isolated province to the enemy; the air base recounts. */
    void OnHour();
    /** Recovery, supply entry, unrest, isolation, weather overlay and the return of occupied land. */
    void OnDay();
    /** A battle of kind 1..8 under the id; any other kind makes nothing. */
    Combat* CreateCombat(const CGameDate& date, int32_t battleKind, const CObjectId& battleId);
    void DeleteCombat(const CObjectId& battleId);
    /** Applies the damage, or reports it to the players concerned. */
    void OnBombingDamage(CKVEvent* event);
};

/** The province records indexed by identifier; valid identifiers are 0 .. ProvinceCount - 1. */
extern CProvince* ProvinceArray;
extern int32_t ProvinceCount;
/** Records in ProvinceArray: the count plus the four border pseudo-provinces when the map made it. */
extern int32_t ProvinceRecordCount;

/** The positions in ProvinceArray of the provinces that have a battle list, each with the number of
 *  lists noted there, in position order: the walks of every battle visit only these. It may hold a
 *  position whose list is gone (a record of an earlier array), never miss one whose list exists, so
 *  a walk still checks each province's list. */
const std::map<int32_t, int32_t>& ProvincesWithBattleLists();

/** A freed unit leaves every port list and stack of the provinces 0 .. count - 1 that holds it, as a
 *  walk of all of them would (an empty port's picture goes to level 2 on the way). */
void LeaveProvinceLists(CUnit* unit);

/** The latest control date any province was given and the number of times one was given: every
 *  write of a control date notes it here, so that the tick's clamp of control dates that lie after
 *  the clock can tell when none does. */
extern CGameDate LatestControlDate;
extern uint64_t ControlDateNotes;
inline void NoteControlDate(const CGameDate& date)
{
    ++ControlDateNotes;
    if (date.IsAfter(LatestControlDate))
        LatestControlDate = date;
}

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

/** The province of an id from anywhere (a file, a peer, a path); null outside 1 .. count - 1. */
inline CProvince* ProvinceAt(int32_t provinceId)
{
    return IsValidProvinceId(provinceId) ? GetProvince(static_cast<uint32_t>(provinceId)) : nullptr;
}

/** The province a neighbour record leads to; null when its id lies outside the map. */
inline CProvince* NeighbourOf(const CNeighbourRecord& record)
{
    return IsProvinceIdInMap(record.id) ? GetProvince(static_cast<uint32_t>(record.id)) : nullptr;
}

/** The naval distances, rows of NavalDistanceSize floats by naval index, when made in this run
 *  (or set by a test); a table read from its file is mapped in place of it (see below). */
extern std::vector<float> NavalDistanceTable;
extern int32_t NavalDistanceSize;
/** The cells of the table read from its file, little-endian floats left in the mapped file: only
 *  the rows the game asks for come into memory. Used while NavalDistanceTable is empty. */
extern const uint8_t* NavalDistanceMappedCells;
extern size_t NavalDistanceMappedCount;
/** The distance in cell `at` of the table in use; 0 beyond it. */
float NavalDistanceCell(size_t at);

/** Reads the province definition table (its header line skipped), one row per record 0 .. count - 1. */
bool ReadProvinceDefinitions(const char* path);
/** Whether the last definitions read were missing, short, out of order or held a field that is no
 *  number: the map's tables built from them are then used for the run but never written. */
extern bool ProvinceDefinitionsFaulty;
