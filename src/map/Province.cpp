/*
 * Holds the province array and the work of a single province: its buildings, sprites, units,
 * battles, port, resource output, daylight and sea passages. CreateProvinceArray makes the records
 * and numbers them, so an identifier doubles as an array index. Units enter a stack through the
 * overrides of CStackUnitList, whose notes later let LeaveProvinceLists find a unit without
 * walking every stack. Changes to ports, owners and buildings bump shared counters such as
 * SeaGeographyEpoch, ProvinceOwnersEpoch and CBuilding::air_base_changes, so new code that changes
 * them has to bump them as well.
 */
#include "map/Province.h"
#include "map/ProvinceOwners.h"
#include "map/ConvoyLists.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <vector>

#include "core/KindResolvers.h"
#include "combat/Combat.h"
#include "core/LinkedList.h"
#include "graphics/MapSprite.h"
#include "graphics/Sprite.h"
#include "map/Construction.h"
#include "map/Geography.h"
#include "core/Rounding.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/Difficulty.h"
#include "database/DomesticPolicy.h"
#include "database/MiscConstants.h"
#include "engine/GameTimer.h"
#include "map/Building.h"
#include "map/PortUnitHolder.h"
#include "map/ProvinceGraph.h"
#include "map/ProvinceListGains.h"
#include "map/SeaGeographyEpoch.h"
#include "map/WorldMap.h"
#include "units/Unit.h"

CProvince* ProvinceArray = nullptr;
// Moves on when the array is made or destroyed and when a port is set, reset or released, even if
// the sea zone ends up the same.
uint32_t SeaGeographyEpoch = 0;
std::vector<uint32_t> ProvinceListGains;
std::vector<uint32_t> AreaListGains;
std::vector<uint32_t> ProvincePartisanGains;
int32_t ProvinceCount = 0;
CGameDate LatestControlDate{};
uint64_t ControlDateNotes = 0;

namespace {
// The object registry sits below the map: the map hands it the province lookup at start-up.
const bool kProvincesHandedDown = [] {
    // The globals are read at each call, so the lookup stays right when the array is replaced. The
    // test uses ProvinceCount, so the border records behind the provinces resolve to null.
    SetRegisteredResolver(kKindProvince, [](uint32_t id) -> CRegisteredReceiver* {
        if (!ProvinceArray || ProvinceCount <= 0 || id >= static_cast<uint32_t>(ProvinceCount))
            return nullptr;
        return &ProvinceArray[id];
    });
    return true;
}();
}  // namespace
// ProvinceCount plus the border records that lie behind the provinces in the array.
int32_t ProvinceRecordCount = 0;
std::vector<float> NavalDistanceTable;
int32_t NavalDistanceSize = 0;
const uint8_t* NavalDistanceMappedCells = nullptr;
size_t NavalDistanceMappedCount = 0;

float NavalDistanceCell(size_t at)
{
    // A filled vector decides alone: an index past its end gives 0 and does not fall through to
    // the mapped cells.
    if (!NavalDistanceTable.empty())
        return at < NavalDistanceTable.size() ? NavalDistanceTable[at] : 0.0f;
    // The mapped count is in cells, not bytes: cell 10 starts at byte 40.
    if (!NavalDistanceMappedCells || at >= NavalDistanceMappedCount)
        return 0.0f;
    // Only little-endian machines map the file (others copy it into the vector); copied, as the
    // mapped bytes carry no promise of a float's alignment.
    float value = 0.0f;
    std::memcpy(&value, NavalDistanceMappedCells + at * 4, sizeof value);
    return value;
}

namespace {

struct SpriteSpec {
    const char* file;
    const char* palette;
    int32_t frames;
};

const SpriteSpec kWeatherSprites[4] = {
    {"gfx\\map\\storm.bmp", nullptr, 19},
    {"gfx\\map\\blizzard.bmp", nullptr, 19},
    {"gfx\\map\\rain.bmp", nullptr, 19},
    {"gfx\\map\\snow.bmp", nullptr, 19},
};

const SpriteSpec kBuildingSprites[9] = {
    {"gfx\\map\\harbour.bmp", "buildings_palette.bmp", 4},
    {"gfx\\map\\airfield.bmp", "buildings_palette.bmp", 2},
    {"gfx\\map\\coastal_fortification.bmp", "buildings_palette.bmp", 1},
    {"gfx\\map\\fortification.bmp", "buildings_palette.bmp", 1},
    {"gfx\\map\\victory_point.bmp", "buildings_palette.bmp", 1},
    {"gfx\\map\\antiair.bmp", "buildings_palette.bmp", 1},
    {"gfx\\map\\nuke.bmp", "buildings_palette.bmp", 1},
    {"gfx\\map\\radar.bmp", "buildings_palette.bmp", 1},
    {"gfx\\map\\rocket.bmp", "buildings_palette.bmp", 1},
};

CSprite* MakeSprite(const SpriteSpec& entry) { return new CSprite(entry.file, entry.palette, entry.frames); }

}  // namespace

CProvince::CProvince()
{
    // A new map's provinces replace the old ones' bases.
    ++CBuilding::air_base_changes;
    // An empty slot points at the shared EmptyBuilding instead of null, so a reader may follow a
    // slot without a test. The slots are filled before Reset because its DeleteBuildings deletes
    // whatever is not EmptyBuilding.
    for (CBuilding*& slot : buildings)
        slot = &EmptyBuilding;
    Reset();
    terrain = TERRAIN_PLAINS;
}

// The map pictures are made when first asked for: a game without a map view (a server, the
// headless driver) never draws them, and at 10,000 provinces they would be 170,000 sprites.
CSprite* CProvince::GetWeatherSprite(int32_t i)
{
    if (i < 0 || i >= 4)
        return nullptr;
    if (!weather_sprites[i]) {
        weather_sprites[i] = MakeSprite(kWeatherSprites[i]);
        weather_sprites[i]->SetFrame(0);
        weather_sprites[i]->ticks_per_frame = 5;
        weather_sprites[i]->play_once = 0;
    }
    return weather_sprites[i];
}

CSprite* CProvince::GetBuildingSprite(int32_t i)
{
    if (i < 0 || i >= 9)
        return nullptr;
    if (!building_sprites[i])
        building_sprites[i] = MakeSprite(kBuildingSprites[i]);
    return building_sprites[i];
}

CSprite* CProvince::GetWeatherTerrainSprite()
{
    if (!weather_terrain_sprite)
        weather_terrain_sprite = new CSprite("gfx\\map\\weather_terrain.bmp", "weather_terrain_palette.bmp", 3);
    return weather_terrain_sprite;
}

CSprite* CProvince::GetCircleSprite()
{
    if (!circle_sprite)
        circle_sprite = new CSprite("gfx\\interface\\map_circle.bmp", "map_circle_palette.bmp", 2);
    return circle_sprite;
}

CSprite* CProvince::GetBeachSprite()
{
    if (!beach_sprite)
        beach_sprite = new CSprite("gfx\\map\\beach.bmp", "beach_palette.bmp", 48);
    return beach_sprite;
}

CSprite* CProvince::GetSupplySprite()
{
    if (!supply_sprite)
        supply_sprite = new CSprite("gfx\\interface\\map_supply.bmp", "production_palette.bmp", 1);
    return supply_sprite;
}

CProvince::~CProvince()
{
    delete[] name_key;
    name_key = nullptr;
    for (CSprite*& s : weather_sprites) {
        delete s;
        s = nullptr;
    }
    for (CSprite*& s : building_sprites) {
        delete s;
        s = nullptr;
    }
    delete circle_sprite;
    delete weather_terrain_sprite;
    delete beach_sprite;
    delete supply_sprite;
    // Unlike the other sprites, the city sprite may be borrowed; only one marked as owned is
    // deleted here.
    if (owns_city_sprite)
        delete city_sprite;
    DeleteBuildings();
    DeleteCombats();
    delete port_units;
}

namespace {
// Keyed by array position, with the number of battle lists alive there as the value. The number
// can pass 1 for a while, when a new list is made before a detached one is freed. A walk runs in
// ascending province order.
std::map<int32_t, int32_t>& BattleListIndex()
{
    static std::map<int32_t, int32_t> index;
    return index;
}
}  // namespace

const std::map<int32_t, int32_t>& ProvincesWithBattleLists() { return BattleListIndex(); }

namespace {
/** Per unit, the stacks and port lists it was put into and may still stand in. Never freed: a unit
 *  may go after the statics at exit. */
using StackNoteMap = std::unordered_map<const CUnit*, std::vector<const CStackUnitList*>>;
StackNoteMap& StackNotes()
{
    static StackNoteMap* notes = new StackNoteMap;
    return *notes;
}

void NoteStackEntry(const CUnit* unit, const CStackUnitList* list)
{
    if (!unit)
        return;
    std::vector<const CStackUnitList*>& lists = StackNotes()[unit];
    // One note per list however often the unit is added, since ForgetStackEntry erases a single
    // note.
    if (std::find(lists.begin(), lists.end(), list) == lists.end())
        lists.push_back(list);
}

void ForgetStackEntry(const CUnit* unit, const CStackUnitList* list)
{
    StackNoteMap& notes = StackNotes();
    const auto at = notes.find(unit);
    if (at == notes.end())
        return;
    std::vector<const CStackUnitList*>& lists = at->second;
    const auto it = std::find(lists.begin(), lists.end(), list);
    if (it != lists.end())
        lists.erase(it);
}

/** The position of the record in 0 .. count - 1 whose stack the list is; -1 for any other list.
 *  Compares addresses only: a noted list may be gone. */
int32_t StackProvinceOf(const CStackUnitList* list)
{
    if (!ProvinceArray || ProvinceCount <= 0)
        return -1;
    // Divides the address offset by the record size, then compares with that record's own stack.
    // Say records take 1000 bytes, the array starts at 50000 and the stack lies at offset 200:
    // address 53200 gives index 3 and matches, while 53300 also gives index 3 but lies elsewhere
    // in the record, so the answer is -1.
    const uintptr_t base = reinterpret_cast<uintptr_t>(ProvinceArray);
    const uintptr_t at = reinterpret_cast<uintptr_t>(list);
    if (at < base)
        return -1;
    const uintptr_t index = (at - base) / sizeof(CProvince);
    if (index >= static_cast<uintptr_t>(ProvinceCount))
        return -1;
    const CProvince* record = &ProvinceArray[index];
    return reinterpret_cast<uintptr_t>(&record->units) == at ? static_cast<int32_t>(index) : -1;
}
/** Notes the unit against the list and, for a partisan entering a province's stack, counts the
 *  province's partisan gain (every insertion into a stack comes here). */
void NoteStackInsertion(const CUnit* unit, const CStackUnitList* list)
{
    NoteStackEntry(unit, list);
    if (unit && unit->ownerId == kHighestCountryId)
        if (const int32_t at = StackProvinceOf(list); at >= 0)
            NoteProvincePartisanGain(static_cast<uint32_t>(at));
}
}  // namespace

// Every way into the list notes the unit first and then inserts it. A note too many only costs
// LeaveProvinceLists a fruitless removal, but a missing one would leave the unit standing in the
// list.
CStackUnitList::Node* CStackUnitList::AddTail(CUnit* const& unit)
{
    NoteStackInsertion(unit, this);
    return CUnitList::AddTail(unit);
}

CStackUnitList::Node* CStackUnitList::AddHead(CUnit* const& unit)
{
    NoteStackInsertion(unit, this);
    return CUnitList::AddHead(unit);
}

CStackUnitList::Node* CStackUnitList::InsertBefore(CUnit* const& unit, Node* node)
{
    NoteStackInsertion(unit, this);
    return CUnitList::InsertBefore(unit, node);
}

CStackUnitList::Node* CStackUnitList::InsertAfter(CUnit* const& unit, Node* node)
{
    NoteStackInsertion(unit, this);
    return CUnitList::InsertAfter(unit, node);
}

void CStackUnitList::AppendAll(const CLinkedList<CUnit*>& other)
{
    // Goes through AddTail unit by unit so that each one is noted; joining the nodes directly
    // would skip the notes.
    for (Node* node = other.head; node; node = node->next)
        AddTail(node->value);
}

bool CStackUnitList::RemoveNode(Node* node)
{
    if (!node)
        return false;
    // Read before the removal, after which the node may no longer exist.
    CUnit* const unit = node->value;
    // While a walk is in progress the node stays, marked, and a later Remove still finds it.
    const bool unlinks = !iterating;
    const bool removed = CUnitList::RemoveNode(node);
    // The note goes only when the node was really unlinked and no second node holds the same unit.
    if (unlinks && !Contains(unit))
        ForgetStackEntry(unit, this);
    return removed;
}

void CStackUnitList::RemoveAll()
{
    // The notes are dropped first, while the nodes can still be read.
    for (Node* node = head; node; node = node->next)
        ForgetStackEntry(node->value, this);
    CUnitList::RemoveAll();
}

// Null when the unit has no entry, an empty vector when it has left each list it was noted in. The
// pointer leads into the map and ends when LeaveProvinceLists erases the entry.
const std::vector<const CStackUnitList*>* NotedStackLists(const CUnit* unit)
{
    const StackNoteMap& notes = StackNotes();
    const auto at = notes.find(unit);
    return at == notes.end() ? nullptr : &at->second;
}

// Takes the unit out of each stack and port list it may stand in. A noted address is matched first
// against the province stacks and then against the live ports; one that fits neither belongs to a
// list that is gone or lies outside the array, and is passed over.
void LeaveProvinceLists(CUnit* unit)
{
    StackNoteMap& notes = StackNotes();
    std::vector<const CStackUnitList*> lists;
    if (const auto at = notes.find(unit); at != notes.end()) {
        // Taken over whole before anything is removed, so a ForgetStackEntry set off by the
        // removals finds no entry and returns at once.
        lists = std::move(at->second);
        notes.erase(at);
    }
    const int32_t count = ProvinceCount;
    // Every port the walk passes takes level 2 while empty. Ports hold level 2 whenever they are
    // empty, and no port's keys change but its level, so that matters only when a picture is
    // defined for an empty port: then, or for a port whose record is not known, every port is
    // visited.
    bool everyPort = SpriteCache && SpriteCache->Find(SpriteKeys{0, 140, 4, 10, 2});
    std::vector<int32_t> ports;
    std::vector<int32_t> stacks;
    for (const CStackUnitList* list : lists) {
        if (const int32_t p = StackProvinceOf(list); p >= 0) {
            stacks.push_back(p);
        } else if (CPortUnitHolder* port = CPortUnitHolder::OfList(list)) {
            const int32_t p = port->province_id;
            // The position is used only if the record there still points back at this port.
            if (p >= 0 && p < count && ProvinceArray[p].port_units == port)
                ports.push_back(p);
            else
                everyPort = true;
        }
    }
    if (everyPort) {
        for (int32_t p = 0; p < count; ++p)
            if (CPortUnitHolder* port = ProvinceArray[p].port_units)
                port->RemoveUnit(unit);
    } else {
        for (const int32_t p : ports)
            ProvinceArray[p].port_units->RemoveUnit(unit);
    }
    for (const int32_t p : stacks)
        ProvinceArray[p].units.Remove(unit);
}

CLinkedList<Combat*>* CProvince::MakeBattleList()
{
    combats = new CLinkedList<Combat*>;
    // The larger count takes in the border records too. The comparisons use std::less because it
    // orders even pointers into different objects, which a plain < does not promise for a province
    // outside the array; such a province gets slot -1 and is not indexed.
    const int32_t records = std::max(ProvinceCount, ProvinceRecordCount);
    if (ProvinceArray && std::less_equal<const CProvince*>()(ProvinceArray, this) &&
        std::less<const CProvince*>()(this, ProvinceArray + records)) {
        battle_list_slot = static_cast<int32_t>(this - ProvinceArray);
        ++BattleListIndex()[battle_list_slot];
    } else {
        battle_list_slot = -1;
    }
    return combats;
}

// Frees a list that is still attached or that DeleteCombats has detached, and takes one off the
// count of its slot. With a count of 2 at slot 7 the entry drops to 1 and stays, and the next
// release erases it. The slot number is kept while another list is attached, so that its own
// release still finds the entry.
void CProvince::FreeBattleList(CLinkedList<Combat*>* list)
{
    if (combats == list)
        combats = nullptr;
    delete list;
    if (battle_list_slot < 0)
        return;
    auto& index = BattleListIndex();
    const auto at = index.find(battle_list_slot);
    if (at != index.end() && --at->second <= 0)
        index.erase(at);
    if (!combats)
        battle_list_slot = -1;
}

void CProvince::DeleteCombats()
{
    if (!combats)
        return;
    // Detached first: a battle that goes leaves its province's list, which must not be this walk's.
    CLinkedList<Combat*>* list = combats;
    combats = nullptr;
    for (CLinkedListNode<Combat*>* n = list->head; n; n = n->next)
        delete n->value;
    FreeBattleList(list);
}

void CProvince::DeleteBuildings()
{
    ++CBuilding::air_base_changes;
    for (CBuilding*& slot : buildings) {
        // EmptyBuilding is shared by the slots of all provinces, so it must not be deleted.
        if (slot != &EmptyBuilding)
            delete slot;
        slot = &EmptyBuilding;
    }
}

// Returns the record to its starting state but leaves its identifier, terrain, unit stack,
// constructions and sprites alone. The constructor calls it too, so the pointers it deletes need
// initial values in the class.
void CProvince::Reset()
{
    ConvoyListsTouched = true;
    convoy_owner_ids.RemoveAll();
    developments.RemoveAll();
    ai_target = 0;
    ai_front = nullptr;
    ai_flag = 0;
    path_parent = nullptr;
    path_cost = 0.0f;
    path_estimate = 0.0f;
    path_in_open = 0;
    path_by_sea = 0;
    victory_points = 0;
    nationalism_date.year = 0;
    weather = 0;
    weather_mark = 0;
    owner = nullptr;
    ++ProvinceOwnersEpoch;
    controller = nullptr;
    // A record reused without ReleaseContents would lose these; free them instead.
    DeleteCombats();
    beach_frame = 0;
    beach = 0;
    port_allowed = 0;
    supply_entry = 0;
    unit_mark = 0;
    delete port_units;
    port_units = nullptr;
    ++SeaGeographyEpoch;
    ai_mark_a = 0;
    coastal = 0;
    touches_land = 0;
    oil_pool = supply_pool = rare_materials_pool = metal_pool = energy_pool = 0.0f;
    oil_need = 0.0f;
    supplies_need = 0.0f;
    revolt_risk = 0.0f;
    partisan_level = 0;
    unrest = 0;
    suppression = 0.0f;
    ignored = 0;
    delete[] name_key;
    name_key = nullptr;
    map_shade = 15;
    DeleteBuildings();
}

// Empties what Reset leaves alone, the constructions and the unit stack, along with the battles
// and the port. Constructions are deleted with the record, while units are only taken off the
// lists.
void CProvince::ReleaseContents()
{
    DeleteCombats();
    for (CLinkedListNode<CConstruction*>* n = constructions.head; n; n = n->next)
        delete n->value;
    constructions.RemoveAll();
    units.RemoveAll();
    // Emptied before the port is deleted, so that the fleets' notes against this list go while it
    // still exists.
    if (port_units)
        port_units->units.RemoveAll();
    delete port_units;
    port_units = nullptr;
    ++SeaGeographyEpoch;
}

void CreateProvinceArray(int32_t count)
{
    DestroyProvinceArray();
    // Raised to 1, so record 0 exists even for a count of 0 or below.
    if (count < 1)
        count = 1;
    // The border records follow the provinces. With a count of 100 they carry identifiers from 100
    // up, and a test against ProvinceCount turns them away.
    const int32_t records = count + kBorderPseudoProvinces;
    ProvinceArray = new CProvince[static_cast<size_t>(records)];
    ++SeaGeographyEpoch;
    for (int32_t i = 0; i < records; ++i)
        ProvinceArray[i].SetIdentifier(static_cast<uint32_t>(i));
    ProvinceCount = count;
    ProvinceRecordCount = records;
}

void DestroyProvinceArray()
{
    // The area, region and continent lists point into the array.
    ClearGeographyLists();
    delete[] ProvinceArray;
    ProvinceArray = nullptr;
    ++SeaGeographyEpoch;
    ProvinceCount = 0;
    ProvinceRecordCount = 0;
}

void CProvince::SetIdentifier(uint32_t provinceId)
{
    identifier = provinceId;
    SetIdKind(kKindProvince, provinceId);
}

// Compares identifiers, not addresses. Two nulls count as the same, one null as different.
bool ProvincesHaveSameId(const CProvince* a, const CProvince* b)
{
    if (!a || !b)
        return a == b;
    return a->identifier == b->GetId().id;
}

// Elements 0 and 2 of the box are the edges of one axis, 1 and 3 those of the other. Halves are
// dropped: edges 10 and 21 give 11 / 2 + 10 = 15.
void CProvince::GetCenter(int32_t out[2]) const
{
    // Wide, so that no box can overflow; the centre lies between the edges and fits again.
    out[0] = static_cast<int32_t>((int64_t(bounding_box[2]) - bounding_box[0]) / 2 + bounding_box[0]);
    out[1] = static_cast<int32_t>((int64_t(bounding_box[3]) - bounding_box[1]) / 2 + bounding_box[1]);
}

// Replaces the port: the old holder goes together with its fleet list and the new one starts
// empty. A zone of 0 or below leaves the province without a port and with sea_zone 0.
void CProvince::SetPort(int32_t seaZone)
{
    ++SeaGeographyEpoch;
    delete port_units;
    port_units = nullptr;
    sea_zone = seaZone > 0 ? seaZone : 0;
    if (sea_zone > 0) {
        port_units = new CPortUnitHolder(sea_zone);
        // LeaveProvinceLists finds the record of a port by this number. If it did not match, every
        // port of the map would be visited instead. The identifier must therefore be set before
        // the port.
        port_units->province_id = static_cast<int32_t>(identifier);
    }
}

// Takes ownership in every case: a building whose type has no slot is deleted, so the caller must
// not use it afterwards.
void CProvince::SetBuilding(CBuilding* building)
{
    if (!building || building->type <= kBuildingNone || building->type >= kBuildingSlotCount) {
        delete building;
        return;
    }
    SetBuilding(building->type, building);
}

void CProvince::SetBuilding(int32_t type, CBuilding* building)
{
    if (type <= kBuildingNone || type >= kBuildingSlotCount || !building) {
        delete building;
        return;
    }
    CBuilding*& slot = buildings[type];
    ++CBuilding::air_base_changes;
    // Setting the building that already stands in the slot must not delete it.
    if (slot != &EmptyBuilding && slot != building)
        delete slot;
    slot = building;
    building->location = static_cast<int32_t>(identifier);
}

// A province without an owner counts as 0 whatever stands there. An empty slot needs no null test,
// since it answers with the size of EmptyBuilding.
float CProvince::GetAALevel() const
{
    if (!owner)
        return 0.0f;
    return buildings[kBuildingAntiAir]->current_size;
}

CBuilding* CProvince::GetAirBase() const
{
    CBuilding* base = buildings[kBuildingAirBase];
    // The type tells a real building from the placeholder, so the caller gets null and not the
    // shared EmptyBuilding.
    return base->type != kBuildingNone ? base : nullptr;
}

CBuilding* CProvince::GetNavalBase() const
{
    CBuilding* base = buildings[kBuildingNavalBase];
    return base->type != kBuildingNone ? base : nullptr;
}

int32_t CProvince::GetTimeZone() const
{
    // Zones are counted from the position of province 19, or from 0 on a map without it. East of
    // there the added 624, half a zone, rounds to the nearest: an offset of 623 gives zone 0, one
    // of 624 gives zone 1.
    const int32_t reference = IsProvinceIdInMap(19) ? GetProvince(19)->army_position[0] : 0;
    return (army_position[0] - reference + 624) / 1248;
}

bool CProvince::IsCapital() const { return owner && owner->capital == static_cast<int32_t>(identifier); }

namespace {
/** A country's cores as one mark per province id, so that the question walks no list. An addition
    changes the list's count and a removal its removals, so the marks hold while the country (its
    serial, never reused), those two figures and the province count stand. Every node counts, as
    in the list's own search: one only marked removed during a walk too. */
struct CCoreMarks {
    uint64_t serial = 0;
    int32_t count = -1;
    uint32_t removals = 0;
    // Starts at -1, which the province count never is, so the first question about a slot builds
    // its marks.
    int32_t provinces = -1;
    std::vector<uint8_t> marks;
};

/** The marks of a country of the table; null for an index past it. */
const std::vector<uint8_t>* CoreMarksOf(const CCountry& country)
{
    // Never resized, so a returned pointer stays good; the marks behind it may be rebuilt by a
    // later call for the same slot.
    static std::vector<CCoreMarks> table(static_cast<size_t>(kCountryTableSize));
    const uint32_t slot = country.GetIndex();
    if (slot >= table.size())
        return nullptr;
    CCoreMarks& m = table[slot];
    const CLinkedList<uint32_t>& cores = country.core_provinces;
    if (m.serial != country.serial || m.count != cores.count || m.removals != cores.removals ||
        m.provinces != ProvinceCount) {
        m.serial = country.serial;
        m.count = cores.count;
        m.removals = cores.removals;
        m.provinces = ProvinceCount;
        // Clears the old marks as well. Core ids past the map get no mark, and IsCoreOf asks the
        // list about those.
        m.marks.assign(size_t(std::max(ProvinceCount, 0)), 0);
        for (const CLinkedListNode<uint32_t>* n = cores.head; n; n = n->next)
            if (n->value < m.marks.size())
                m.marks[n->value] = 1;
    }
    return &m.marks;
}
}  // namespace

bool CProvince::IsCoreOf(const CCountry* country) const
{
    if (!country)
        return false;
    const std::vector<uint8_t>* marks = CoreMarksOf(*country);
    // An id past the map's provinces (a province not in the array) asks the list itself.
    if (!marks || identifier >= marks->size())
        return country->core_provinces.Contains(identifier);
    return (*marks)[identifier] != 0;
}

// The country only decides the halving for a province that is not its core. Industry 4, oil 2,
// rare materials 2, energy 4, metal 3, 5 victory points and a land fort of 2 give 4 + 2 + 1 + 1 +
// 1 + 15 + 1 = 25; a port makes it 27, and without a core it is 13.5. The result is at least 1,
// except for a null country, which gives 0.
float CProvince::EstimateRawValue(const CCountry* country) const
{
    if (!country)
        return 0.0f;
    float v = buildings[kBuildingIndustry]->size + base_oil + base_rare_materials * 0.5f + base_energy * 0.25f +
              base_metal * 0.33333334f + (static_cast<float>(victory_points) * 2.0f + 5.0f) +
              GetLandFortLevel() * 0.5f;
    if (port_units)
        v += 2.0f;
    if (!IsCoreOf(country))
        v *= 0.5f;
    return v > 1.0f ? v : 1.0f;
}

float CProvince::EstimateValue(const CCountry* country) const
{
    if (!country)
        return 0.0f;
    // A third of the raw value, again at least 1: 13.5 becomes 4.5, while 2.5 becomes 1 and not
    // 0.83.
    const float value = EstimateRawValue(country) * 0.33333334f;
    return value > 1.0f ? value : 1.0f;
}

float CProvince::GetCoreValue() const
{
    // The controller's core counts, not the owner's: an occupied province is worth 0 unless the
    // occupier has a core on it.
    if (!controller || !IsCoreOf(controller))
        return 0.0f;
    return GetIndustrySize() * 0.5f + static_cast<float>(manpower);
}

float CProvince::GetResourceFactor() const
{
    const CCountry* c = controller;
    if (!c)
        return 0.0f;
    const float d = static_cast<float>(GetDifficultyModifier(c, 1)) + 1.0f;
    const float* economy = GameConstants.economy.value;
    float f;
    // A computer-led country is controller kind 0 on every machine; a per-machine marker of the
    // player's country would part them.
    const bool computer = c->GetIndex() < 344 && CountryControllerKind[c->GetIndex()] == kControllerComputer;
    // A core takes d alone. Otherwise a computer-led country uses economy[14], unless that is 0 or
    // -1, and the rest take economy[13] when occupying and economy[12] when owning. With d at 1.25
    // and economy[13] at 0.5, an occupied province gives 0.625.
    if (IsCoreOf(c))
        f = d;
    else if (economy[14] != 0.0f && economy[14] != -1.0f && computer)
        f = economy[14] * d;
    else
        f = (owner != c ? economy[13] : economy[12]) * d;
    // Applies to cores too. With economy[15] at 0.8, a country that has a master gets 0.5 out of
    // 0.625.
    if (economy[15] != 1.0f && c->diplomacy && c->diplomacy->GetMasterId() != 0)
        f *= economy[15];
    return f;
}

namespace {

// Every factor multiplies, so a single 0 stops the output; a country without a policy counts as 1.
// An amount of 10 with policy 1.1, modifier and resource factor 1, an ic factor of 0.5 and a
// province factor of 0.5 yields 2.75. The index picks the entry of resource_factors, and each
// caller must pair it with the modifier of the same resource.
float OutputFor(const CProvince& p, float amount, float modifier, int32_t resource)
{
    const CCountry* c = p.controller;
    if (!c)
        return 0.0f;
    const float policy = c->policy ? c->policy->GetEffect(17) : 1.0f;
    const float ic = c->IsAtWar() ? c->wartime_ic_mod : c->peacetime_ic_mod;
    const float v = policy * amount * modifier * c->resource_factors[resource] * ic;
    return p.GetResourceFactor() * v;
}

}  // namespace

float CProvince::GetOilOutputFor(float amount) const
{
    // Tested here as well as in OutputFor, because the modifier is read from the controller before
    // that call begins.
    return controller ? OutputFor(*this, amount, controller->oil_modifier, 0) : 0.0f;
}

float CProvince::GetEnergyOutputFor(float amount) const
{
    return controller ? OutputFor(*this, amount, controller->energy_modifier, 1) : 0.0f;
}

float CProvince::GetMetalOutputFor(float amount) const
{
    return controller ? OutputFor(*this, amount, controller->metal_modifier, 2) : 0.0f;
}

float CProvince::GetRareMaterialsOutputFor(float amount) const
{
    return controller ? OutputFor(*this, amount, controller->rare_materials_modifier, 3) : 0.0f;
}

bool CProvince::DaylightTest(const CGameDate& date) const
{
    int32_t refYear = date.year;
    // Before day 19 of month 2 the season counts from the previous year's reference.
    if (date.month < 2 || (date.month == 2 && date.day < 19))
        --refYear;
    // Days since day 19 of month 2, with each month taken as 30 days, so that day itself gives 0.
    int32_t d = ((int32_t(date.year) - refYear) * 12 - 2 + date.month) * 30 - 19 + date.day;
    // Folds the year into a wave between -90 and 90. Day 19 of month 5 gives 90, that of month 8
    // gives 180 and folds to 0, and that of month 11 gives 270 and folds to -90. The next day,
    // 271, becomes -89, so the two branches meet without a jump.
    if (d >= 271)
        d -= 360;
    else if (d > 90)
        d = 180 - d;
    const bool north = d >= 0;
    const int32_t a = d < 0 ? -d : d;
    // The sine makes one full turn in 24 hours, or over 29952 units of x, which is 24 of the
    // 1248-wide zones in GetTimeZone. At x 0 it is lowest at hour 0 and highest at hour 12. The
    // factor shrinks from 20760 at a = 0 to 5280 at a = 90.
    const double s = std::sin(center_position[0] * 0.00020977515047409192 + 2.0 * date.hour * 0.13089969389583334 -
                              1.5707963705062866) *
                     (20760.0 - 172.0 * a);
    const double rounded = RoundHalfEven(s);
    // The sign of the season picks the side of the line that answers true. At x 0 and hour 12,
    // with a = 90, the rounded value is 5280: for d = 90 the answer is true from y 480 up, for d =
    // -90 it is true below y 11040.
    if (north)
        return center_position[1] >= 5760.0 - rounded;
    return center_position[1] < 5760.0 + rounded;
}

bool CProvince::DaylightTestNow() const { return DaylightTest(Today()); }

bool CProvince::IsClaimedBy(const CCountry* country) const
{
    return country && country->claimed_provinces.Contains(identifier);
}

bool CProvince::IsControlledLike(int32_t provinceId) const
{
    // Two provinces without a controller also count as controlled alike.
    return IsProvinceIdInMap(provinceId) && controller == GetProvince(uint32_t(provinceId))->controller;
}

bool CProvince::IsColonial() const
{
    // Continent 6 counts as a whole; the region list matters only elsewhere.
    if (continent == 6)
        return true;
    switch (region) {
    case 1:
    case 5:
    case 8:
    case 15:
    case 22:
    case 26:
    case 42:
    case 43:
    case 44:
    case 59:
    case 60:
    case 68:
    case 69:
    case 78:
        return true;
    default:
        return false;
    }
}

void CProvince::SetMapShade(int32_t value) { map_shade = value < 0 ? 0 : (value > 31 ? 31 : value); }

void CProvince::SetMapLit(uint8_t lit)
{
    map_lit = lit;
    // The low five bits hold the colour and 32 marks an unlit province: 7 becomes 39 when unlit
    // and 7 again when lit. SetMapColor sets the same mark from map_lit, so the two can be called
    // in either order.
    map_color = (map_color & 31) | (lit ? 0 : 32);
}

void CProvince::SetMapColor(int32_t color) { map_color = map_lit ? (color & 31) : (color | 32); }

void CProvince::AddUnit(CUnit* unit)
{
    // Record 0 takes no units, and a unit already in the stack is not added twice.
    if (!unit || unit->destroyed || identifier == 0 || units.Contains(unit))
        return;
    // A naval unit goes to the port if there is one and into the stack otherwise. An arrival in
    // port returns here and counts no list gain.
    if (unit->IsNavalUnit()) {
        if (port_units) {
            port_units->AddUnit(unit);
            return;
        }
    }
    // Any player's units go first, the other machine's player's too: the list's order is shared state
    // (battles and supply walk it), so it cannot depend on whose machine this is.
    const CCountry* owner = unit->GetOwner();
    // A unit without an owner gets an index past the table, counts as computer-led and so joins at
    // the tail.
    const uint32_t ownerId = owner ? owner->GetIndex() : uint32_t(kCountryTableSize);
    const int32_t kind = ownerId < uint32_t(kCountryTableSize) ? CountryControllerKind[ownerId] : kControllerComputer;
    if (kind == kControllerLocalHuman || kind == kControllerRemoteHuman)
        units.AddHead(unit);
    else
        units.AddTail(unit);
    NoteProvinceListGain(identifier, area);
}

void CProvince::RemoveUnit(CUnit* unit)
{
    if (identifier == 0 || !unit)
        return;
    // The same test as in AddUnit, so a naval unit is looked for in the port whenever there is
    // one. The two must change together.
    if (unit->IsNavalUnit() && port_units) {
        port_units->RemoveUnit(unit);
        return;
    }
    units.Remove(unit);
}

bool CProvince::HasHostileUnits(uint32_t countryId) const
{
    for (CLinkedListNode<CUnit*>* n = units.head; n; n = n->next) {
        const CUnit* u = n->value;
        if (!u->destroyed && u->GetOwner() && u->GetOwner()->IsAtWarWith(countryId))
            return true;
    }
    return false;
}

// Counts divisions, not units: an enemy unit of 3 and an ownerless one of 2 give enemy 3 and other
// 2. War is asked before friendship. The results are cleared first, so a null country leaves three
// zeros; none of the three pointers may be null.
void CProvince::CountDivisionsByStance(const CCountry* country, int32_t* enemy, int32_t* other,
                                       int32_t* friendly) const
{
    *enemy = *other = *friendly = 0;
    if (!country)
        return;
    for (CLinkedListNode<CUnit*>* n = units.head; n; n = n->next) {
        const CUnit* u = n->value;
        const CCountry* o = u->GetOwner();
        const int32_t count = u->divisions.GetCount();
        if (o && o->IsAtWarWith(country->GetIndex()))
            *enemy += count;
        else if (o && o->IsFriendly(country->GetIndex()))
            *friendly += count;
        else
            *other += count;
    }
}

int32_t CProvince::CountUnitsInLandNeighbours(const CCountry* country) const
{
    int32_t total = 0;
    // Both limits are tested because the count is kept apart from the vector and could exceed its
    // size.
    for (int32_t k = 0; k < neighbour_count && k < static_cast<int32_t>(neighbours.size()); ++k) {
        const int32_t nb = neighbours[size_t(k)].id;
        if (!IsProvinceIdInMap(nb) || !GetProvince(uint32_t(nb))->IsLand())
            continue;
        // Counts units, not divisions, and matches the owner by address, so a null country counts
        // the ownerless units.
        for (CLinkedListNode<CUnit*>* n = GetProvince(uint32_t(nb))->units.head; n; n = n->next)
            if (n->value->GetOwner() == country)
                ++total;
    }
    return total;
}

bool CProvince::HasEnemyUnits(uint32_t countryId) const
{
    for (CLinkedListNode<CUnit*>* n = units.head; n; n = n->next) {
        const CUnit* u = n->value;
        // Unlike HasHostileUnits, this leaves out retreating units and does not ask whether a unit
        // is destroyed.
        if (!u->retreating && u->GetOwner() && u->GetOwner()->IsAtWarWith(countryId))
            return true;
    }
    return false;
}

float CProvince::GetNavalDistance(int32_t otherId) const
{
    if (!IsProvinceIdInMap(otherId))
        return 0.0f;
    int32_t a = naval_index;
    int32_t b = GetProvince(static_cast<uint32_t>(otherId))->naval_index;
    if (a < 0 || b < 0 || a >= NavalDistanceSize || b >= NavalDistanceSize)
        return 0.0f;
    // This province picks the row and the other one the column: with a size of 200, indices 3 and
    // 15 give cell 615. Both are widened first so that the product cannot overflow 32 bits. A
    // result of 0 may also mean that no distance is known.
    size_t at = static_cast<size_t>(a) * static_cast<size_t>(NavalDistanceSize) + static_cast<size_t>(b);
    return NavalDistanceCell(at);
}

namespace {

// The five straits, each commanded by one land province; 397's guard shuts out the unfriendly,
// the others only an enemy.
struct CStraitGuard {
    int32_t strait;
    int32_t guard;
    bool friendRule;
};
constexpr CStraitGuard kStraitGuards[] = {
    {290, 294, false}, {397, 409, true}, {2430, 348, false}, {2453, 900, false}, {2575, 889, false},
};

const CStraitGuard* FindStraitGuard(int32_t strait)
{
    for (const CStraitGuard& g : kStraitGuards)
        if (g.strait == strait)
            return &g;
    return nullptr;
}

}  // namespace

int32_t CProvince::GetStraitGuardProvince(int32_t strait)
{
    const CStraitGuard* g = FindStraitGuard(strait);
    return g ? g->guard : 0;
}

// Whatever is missing leaves the strait open: the country, the guard's entry or its controller. A
// holder of 409 who is neither friend nor enemy closes 397, while the same holder of 294 leaves
// 290 open.
bool CProvince::IsStraitClosedTo(const CCountry* country) const
{
    const CStraitGuard* g = FindStraitGuard(int32_t(identifier));
    if (!country || !g)
        return false;
    // A smaller map has no such guard: the strait stays open.
    if (!IsValidProvinceId(g->guard))
        return false;
    const CCountry* holder = GetProvince(static_cast<uint32_t>(g->guard))->controller;
    if (!holder)
        return false;
    if (g->friendRule)
        return !holder->IsFriendly(country->GetIndex());
    return holder->IsAtWarWith(country->GetIndex());
}

namespace {

bool IsStraitOpen(int32_t strait, const CCountry* country)
{
    return !IsValidProvinceId(strait) || !GetProvince(static_cast<uint32_t>(strait))->IsStraitClosedTo(country);
}

}  // namespace

// Judges the way out of this province's region only, so the answer may differ in the other
// direction. The regions 101 to 103 form one group, within which no strait is asked.
bool CProvince::CanSailTo(const CCountry* country, int32_t targetId) const
{
    if (!IsProvinceIdInMap(targetId))
        return false;
    const int32_t r = region;
    const int32_t t = GetProvince(static_cast<uint32_t>(targetId))->region;
    // A start outside regions 99 to 103 passes at once, even when the target lies behind a strait;
    // the call in the other direction has to catch that.
    if (t == r || r < 99 || r > 103)
        return true;
    const bool tMed = t >= 101 && t <= 103;
    if (r == 99) {
        // Every way out of region 99 needs 397. Going on past regions 101 to 103 also takes 2430
        // or 2453, either one being enough.
        if (!IsStraitOpen(397, country))
            return false;
        if (tMed)
            return true;
        return IsStraitOpen(2430, country) || IsStraitOpen(2453, country);
    }
    if (r == 100)
        return IsStraitOpen(290, country);
    if (tMed)
        return true;
    if (t == 99)
        return IsStraitOpen(397, country);
    // Reached only from regions 101 to 103 towards a region other than 99 outside the group.
    return IsStraitOpen(2430, country) || IsStraitOpen(2453, country);
}

bool CProvince::SailingMayAskStraits(int32_t targetId) const
{
    if (!IsProvinceIdInMap(targetId))
        return false;
    const int32_t r = region;
    const int32_t t = GetProvince(static_cast<uint32_t>(targetId))->region;
    // Repeats the early exits of CanSailTo and must change along with them. False means that
    // CanSailTo gives every country the same answer; true may still lead to no strait, as from
    // region 101 to 102.
    return !(t == r || r < 99 || r > 103);
}

bool CProvince::IsSeaPassageOpen(const CCountry* country, int32_t otherId) const
{
    if (!IsProvinceIdInMap(otherId))
        return false;
    const CProvince* other = GetProvince(static_cast<uint32_t>(otherId));
    if (!IsWater() || !other->IsWater())
        return false;
    // Asked both ways because CanSailTo judges only the way out. From region 50 to region 100 the
    // first province passes at once, and only the question from the other end reaches strait 290.
    return other->CanSailTo(country, static_cast<int32_t>(identifier)) && CanSailTo(country, otherId);
}

