// The province block of scenarios and saved games: what a province holds beyond its definitions.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/Log.h"
#include "core/Rounding.h"
#include "core/ScriptKeywords.h"
#include "core/ScriptNode.h"
#include "core/StatementReader.h"
#include "core/TextDB.h"
#include "database/GlobalData.h"
#include "map/Building.h"
#include "map/Construction.h"
#include "map/Province.h"
#include "map/ProvinceListGains.h"
#include "map/ScriptBlocks.h"
#include "map/WeatherPattern.h"
#include "platform/CodePage.h"

namespace {

// Looks the word up in the keyword table at run time, so the table must be built before the first
// call; BlockKeys() sees to that order.
int32_t ProvinceKey(const char* word)
{
    return LookupKeywordId(word);
}

// The member initialisers do the lookups, so constructing one of these resolves the whole set.
// LoadFromScript compares statement keys with these ids, and Write emits the same ids.
struct ProvinceBlockKeys {
    int32_t nationalism = ProvinceKey("nationalism");
    int32_t convoy = ProvinceKey("convoy");
    int32_t control = ProvinceKey("control");
    int32_t points = ProvinceKey("points");
    int32_t manpower = ProvinceKey("manpower");
    int32_t maxManpower = ProvinceKey("max_manpower");
    int32_t oil = ProvinceKey("oil");
    int32_t maxOil = ProvinceKey("max_oil");
    int32_t energy = ProvinceKey("energy");
    int32_t maxEnergy = ProvinceKey("max_energy");
    int32_t metal = ProvinceKey("metal");
    int32_t maxMetal = ProvinceKey("max_metal");
    int32_t rare = ProvinceKey("rare_materials");
    int32_t maxRare = ProvinceKey("max_rare_materials");
    int32_t rarePool = ProvinceKey("rarematerialspool");
    int32_t energyPool = ProvinceKey("energypool");
    int32_t metalPool = ProvinceKey("metalpool");
    int32_t oilPool = ProvinceKey("oilpool");
    int32_t supplyPool = ProvinceKey("supplypool");
    // The daily needs booked on the province by the units it supplies (what keeps a supply convoy).
    int32_t suppliesNeed = ProvinceKey("supply_consumption");
    int32_t oilNeed = ProvinceKey("fuel_consumption");
    int32_t revoltRisk = ProvinceKey("province_revoltrisk");
    int32_t weather = ProvinceKey("weather");
    int32_t terrain = ProvinceKey("terrain");
    int32_t construction = ProvinceKey("construction");
    int32_t name = ProvinceKey("name");
};

const ProvinceBlockKeys& BlockKeys()
{
    // The comma operator runs BuildKeywordMap() before the keys are constructed. Being a
    // function-local static, this happens once, on the first call, and later calls return the same
    // object.
    static const ProvinceBlockKeys keys = (BuildKeywordMap(), ProvinceBlockKeys());
    return keys;
}

// Kinds 7 and above are never written; the sea kinds are only read.
const char* const kTerrainNames[7] = {"clear", "forest", "mountain", "desert", "marsh", "hills", "jungle"};

// The index in kTerrainNames is the terrain kind, so the order of that table matters: "Forest"
// gives 1, whatever its case. A word that matches nothing becomes TERRAIN_PLAINS and raises no
// error.
int32_t TerrainKindFromName(const char* text)
{
    for (int32_t kind = 0; kind < 7; ++kind)
        if (plat::Cp1252EqualNoCase(text, kTerrainNames[kind]))
            return kind;
    if (plat::Cp1252EqualNoCase(text, "sea") || plat::Cp1252EqualNoCase(text, "ocean"))
        return TERRAIN_OCEAN;
    if (plat::Cp1252EqualNoCase(text, "lake") || plat::Cp1252EqualNoCase(text, "river"))
        return TERRAIN_RIVER;
    return TERRAIN_PLAINS;
}

float ProvinceNumber(const CStatementReader& reader)
{
    return static_cast<float>(TextToReal(reader.rhs.text));
}

void AddProvinceFloat(CBlockNode* block, int32_t key, float value)
{
    block->AddChild(new CPairNode(key, new CFloatNode(value)));
}

// A need is a sum of many units' floats: one just short of a whole number would print with four
// zeros and read back whole, so it is written as the four places the reader gives back.
void AddProvinceNeed(CBlockNode* block, int32_t key, float value)
{
    // A need of 2.99999 scales to 29999.9, rounds to 30000 and is written as 3. The bound keeps
    // the scaled figure within a signed 32-bit integer; from about 214748.36 upwards the value
    // goes out unrounded.
    const double scaled = static_cast<double>(value) * 10000.0;
    if (scaled < 2147483647.0)
        value = static_cast<float>(RoundHalfEven(scaled) / 10000.0);
    AddProvinceFloat(block, key, value);
}

void AddProvinceInt(CBlockNode* block, int32_t key, int32_t value)
{
    block->AddChild(new CPairNode(key, new CIntNode(value)));
}

}  // namespace

bool CProvince::NeedsSaving() const
{
    // This test comes first, so an ignored province or one without an area is refused even when
    // AllProvincesFlag is set.
    if (ignored || area == 0)
        return false;
    if (AllProvincesFlag)
        return true;
    if (max_manpower > 0 || !constructions.IsEmpty() || nationalism_date.year > 0 || revolt_risk > 0.0f)
        return true;
    if (owner != controller || max_oil > 0.0f)
        return true;
    if (oil_pool > 0.0f || supply_pool > 0.0f || energy_pool > 0.0f || metal_pool > 0.0f ||
        rare_materials_pool > 0.0f || supplies_need > 0.0f || oil_need > 0.0f)
        return true;
    if (victory_points != 0 || weather != 0 || max_metal > 0.0f || max_rare_materials > 0.0f || max_energy > 0.0f)
        return true;
    if (control_date.year > 0)
        return true;
    // EmptyBuilding is a shared placeholder recognised by its address, so a slot pointing at
    // anything else counts, whatever its size. Slot 0 is not looked at, and water provinces skip
    // the test altogether.
    if (!IsWater())
        for (int32_t type = 1; type < kBuildingSlotCount; ++type)
            if (buildings[type] != &EmptyBuilding)
                return true;
    return name_key && name_key[0];
}

// Builds the block as a tree of new nodes and returns its root to the caller. Most values are left
// out when they equal the definition or are zero, so the result only makes sense when loaded over
// a province that already has its definitions.
CScriptNode* CProvince::Write()
{
    const ProvinceBlockKeys& k = BlockKeys();
    CBlockNode* block = new CBlockNode;
    // The id is written unconditionally. LoadFromScript has no branch for this key, so it has to
    // be consumed before that method's loop starts.
    AddProvinceInt(block, kKeyId, static_cast<int32_t>(identifier));
    if (nationalism_date.year > 0)
        block->AddChild(new CPairNode(k.nationalism, nationalism_date.Write()));
    if (convoy_date.year > 0)
        block->AddChild(new CPairNode(k.convoy, convoy_date.Write()));
    if (control_date.year > 0)
        block->AddChild(new CPairNode(k.control, control_date.Write()));
    if (victory_points != 0)
        AddProvinceInt(block, k.points, victory_points);
    if (manpower != defined_manpower)
        AddProvinceInt(block, k.manpower, manpower);
    if (max_manpower != defined_manpower)
        AddProvinceInt(block, k.maxManpower, max_manpower);
    // The definitions' integers are compared as floats.
    const auto differs = [](float value, int32_t base) { return value != static_cast<float>(base); };
    // The test is for inequality, not for a positive value: a resource that has dropped to 0
    // against a definition of 10 must be written, or loading would leave the 10 in place.
    if (differs(base_oil, defined_oil))
        AddProvinceFloat(block, k.oil, base_oil);
    if (differs(max_oil, defined_oil))
        AddProvinceFloat(block, k.maxOil, max_oil);
    if (differs(base_energy, defined_energy))
        AddProvinceFloat(block, k.energy, base_energy);
    if (differs(max_energy, defined_energy))
        AddProvinceFloat(block, k.maxEnergy, max_energy);
    if (differs(base_metal, defined_metal))
        AddProvinceFloat(block, k.metal, base_metal);
    if (differs(max_metal, defined_metal))
        AddProvinceFloat(block, k.maxMetal, max_metal);
    if (differs(base_rare_materials, defined_rare_materials))
        AddProvinceFloat(block, k.rare, base_rare_materials);
    if (differs(max_rare_materials, defined_rare_materials))
        AddProvinceFloat(block, k.maxRare, max_rare_materials);
    // Pools have no defined value to compare with, so only a positive stock is written. A missing
    // key leaves the pool as it was before loading.
    if (rare_materials_pool > 0.0f)
        AddProvinceFloat(block, k.rarePool, rare_materials_pool);
    if (energy_pool > 0.0f)
        AddProvinceFloat(block, k.energyPool, energy_pool);
    if (metal_pool > 0.0f)
        AddProvinceFloat(block, k.metalPool, metal_pool);
    if (oil_pool > 0.0f)
        AddProvinceFloat(block, k.oilPool, oil_pool);
    if (supply_pool > 0.0f)
        AddProvinceFloat(block, k.supplyPool, supply_pool);
    if (revolt_risk > 0.0f)
        AddProvinceFloat(block, k.revoltRisk, revolt_risk);
    if (supplies_need > 0.0f)
        AddProvinceNeed(block, k.suppliesNeed, supplies_need);
    if (oil_need > 0.0f)
        AddProvinceNeed(block, k.oilNeed, oil_need);
    // A type that no keyword names was read from a broken file: it goes back as clear.
    if (weather != 0)
        block->AddChild(new CPairNode(k.weather, new CTokenNode(WeatherTypeToToken(weather))));
    // The range test guards the index into the seven names. Unlike the resources, terrain is not
    // compared with a definition, so a kind in range is written each time.
    if (terrain >= 0 && terrain < 7)
        block->AddChild(new CPairNode(k.terrain, new CStringNode(kTerrainNames[terrain])));
    if (!IsWater()) {
        for (int32_t type = 1; type < kBuildingSlotCount; ++type) {
            CBuilding* building = buildings[type];
            bool write;
            // These two types have a level in the definitions, so they are written when they
            // depart from it or when current and full size differ. With a defined level of 5,
            // sizes 5 and 5 are skipped, while a size of 5 with a current size of 3 is written.
            if (type == kBuildingIndustry || type == kBuildingInfrastructure) {
                const float base = type == kBuildingIndustry ? defined_industry : defined_infrastructure;
                write = building->size != base || building->current_size != building->size;
            } else {
                // The other types have no defined level, so a real building of positive size is
                // enough.
                write = building != &EmptyBuilding && building->size > 0.0f;
            }
            if (write)
                block->AddChild(new CPairNode(BuildingCostsToken(type), building->WriteSizes()));
        }
    }
    // Written from head to tail; LoadFromScript appends at the tail, so the orders keep their
    // sequence through a save and a load.
    for (const CLinkedListNode<CConstruction*>* n = constructions.head; n; n = n->next)
        block->AddChild(new CPairNode(k.construction, n->value->Write()));
    if (name_key && name_key[0])
        block->AddChild(new CPairNode(k.name, new CStringNode(name_key)));
    return block;
}

namespace {

/** Logs a building setting the province cannot hold; it is applied all the same. */
void CheckBuildingSetting(const CProvince& p, const CStatementReader& reader, int32_t type)
{
    const char* why = nullptr;
    if (p.IsWater())
        why = "not land province";
    else if (p.ignored)
        why = "ignored province";
    else if (type == kBuildingNavalBase && p.port_allowed < 1)
        why = "no port allowed";
    else if (type == kBuildingCoastalFort && p.beach < 1)
        why = "no beach";
    if (!why)
        return;
    LogDebug("\tERROR : Invalid [%s] setting (%s) used for %s (#%d) in %s, line ~ %d.\n", reader.lhs.text, why,
             p.GetName(), static_cast<int>(p.identifier), reader.FileName(), reader.MessageLine());
    ++ExternalErrorCount;
}

}  // namespace

// Returns 0 once the block has closed and -2 when it cannot be read on. Fields are set as they are
// met, so after -2 the province keeps what was read up to then and the maxima at the end have not
// been adjusted.
int32_t CProvince::LoadFromScript(CStatementReader& reader)
{
    const ProvinceBlockKeys& k = BlockKeys();
    CLinkedList<int32_t> seen;
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r == 0)
            break;
        if (r != 1)
            return -2;  // the file ends inside the block
        reader.NoteSection(seen);
        const int32_t key = reader.lhs.kind;
        const bool isBlock = reader.rhs.kind == kTokenOpenBrace;

        // One lookup covers all building types, so they need no keys of their own in
        // ProvinceBlockKeys.
        const int32_t buildingType = BuildingTypeFromCostsToken(key);
        if (buildingType != kBuildingNone) {
            if (ValidationSwitch)
                CheckBuildingSetting(*this, reader, buildingType);
            if (area == 0) {
                // Nowhere to keep it: the value is read and dropped.
                if (isBlock) {
                    // The throwaway building takes in the nested statements; left unread, they
                    // would come up in this loop as fields of the province. A plain number needs
                    // no such step, as it has already been read with its key.
                    CBuilding scratch(buildingType);
                    scratch.LoadFromScript(reader);
                }
                continue;
            }
            CBuilding* building = buildings[buildingType];
            // The placeholder is shared between slots, so writing sizes into it would show
            // wherever it is used. The slot gets a building of its own before anything is changed.
            if (building == &EmptyBuilding) {
                building = CreateBuilding(buildingType);
                SetBuilding(buildingType, building);
                building->location = static_cast<int32_t>(identifier);
            }
            if (isBlock) {
                // A block replaces the old state: both sizes start from 0, so a size it leaves out
                // does not keep its earlier value.
                building->size = 0.0f;
                building->current_size = 0.0f;
                building->LoadFromScript(reader);
            } else if (reader.rhs.kind == kTokenNumber) {
                const float n = ProvinceNumber(reader);
                const float top = GetBuildingMaxLevel(buildingType);
                // A plain number is added to what stands there, not assigned. With a top of 10,
                // size 4 and a value of 3 give 7, a value of 9 gives 10, and -6 gives 0.
                // std::clamp needs a top that is not below 0.
                building->current_size = std::clamp(building->current_size + n, 0.0f, top);
                building->size = std::clamp(building->size + n, 0.0f, top);
                // A current size of exactly 0 is replaced by 0.001, so it never stays at zero on
                // this path; the full size may still be 0.
                if (building->current_size == 0.0f)
                    building->current_size = 0.001f;
            }
            continue;
        }

        if (key == k.nationalism || key == k.convoy || key == k.control) {
            CGameDate& date = key == k.nationalism ? nationalism_date : key == k.convoy ? convoy_date : control_date;
            // A nonzero result from Read means failure. A value that is not a block is not read at
            // all, so the date keeps what it held and loading goes on.
            const bool read = isBlock && date.Read(reader) != 0;
            if (&date == &control_date)
                NoteControlDate(control_date);
            if (read)
                return -2;
            if (key == k.convoy)
                NoteProvinceListGain(identifier, area);
            continue;
        }
        if (key == k.construction) {
            if (!isBlock)
                continue;
            CConstruction* order = new CConstruction;
            const int32_t read = order->LoadFromScript(reader);
            // The order joins the list before its result is checked, so a failed read still leaves
            // it held by the province and not lost.
            constructions.AddTail(order);
            if (read != 0)
                return -2;
            continue;
        }
        // This list and the chain of assignments below must be kept in step: a key missing here
        // makes the whole block fail, while one added only here is accepted and then ignored.
        const bool known = key == k.points || key == k.manpower || key == k.maxManpower || key == k.oil ||
                           key == k.maxOil || key == k.energy || key == k.maxEnergy || key == k.metal ||
                           key == k.maxMetal || key == k.rare || key == k.maxRare || key == k.rarePool ||
                           key == k.energyPool || key == k.metalPool || key == k.oilPool || key == k.supplyPool ||
                           key == k.revoltRisk || key == k.weather || key == k.terrain || key == k.name ||
                           key == k.suppliesNeed || key == k.oilNeed;
        if (!known) {
            reader.ReportError("Province : Unexpected field");
            return -2;
        }
        // A block where a single value belongs holds nothing for us; it must not end this block.
        if (isBlock) {
            // The nested block is read past so that its closing brace is not taken for the end of
            // the province.
            SkipBlockValue(reader);
            continue;
        }
        // Converted up front for the float fields. Points and manpower are parsed again from the
        // text as integers, since a float cannot hold every large whole number: 16777217 would
        // become 16777216. The two needs turn a negative, infinite or NaN figure into 0.
        const float f = ProvinceNumber(reader);
        if (key == k.points)
            victory_points = TextToInt(reader.rhs.text);
        else if (key == k.manpower)
            manpower = TextToInt(reader.rhs.text);
        else if (key == k.maxManpower)
            max_manpower = TextToInt(reader.rhs.text);
        else if (key == k.oil)
            base_oil = f;
        else if (key == k.maxOil)
            max_oil = f;
        else if (key == k.energy)
            base_energy = f;
        else if (key == k.maxEnergy)
            max_energy = f;
        else if (key == k.metal)
            base_metal = f;
        else if (key == k.maxMetal)
            max_metal = f;
        else if (key == k.rare)
            base_rare_materials = f;
        else if (key == k.maxRare)
            max_rare_materials = f;
        else if (key == k.rarePool)
            rare_materials_pool = f;
        else if (key == k.energyPool)
            energy_pool = f;
        else if (key == k.metalPool)
            metal_pool = f;
        else if (key == k.oilPool)
            oil_pool = f;
        else if (key == k.supplyPool)
            supply_pool = f;
        else if (key == k.revoltRisk)
            revolt_risk = f;
        else if (key == k.suppliesNeed || key == k.oilNeed)
            (key == k.suppliesNeed ? supplies_need : oil_need) = std::isfinite(f) && f > 0.0f ? f : 0.0f;
        else if (key == k.weather) {
            weather = WeatherTypeFromToken(reader.rhs.text);
            // kWeatherTypeCount stands for a word that names no weather. It is logged and counted
            // but does not stop the load.
            if (weather == kWeatherTypeCount) {
                LogDebug("\tERROR : Invalid weather type [%s] in %s, line %d!\n", reader.rhs.text, reader.FileName(),
                         reader.MessageLine());
                ++ExternalErrorCount;
            }
        } else if (key == k.terrain) {
            // Any other kind of token leaves the terrain as it was.
            if (reader.rhs.kind == kTokenText)
                terrain = TerrainKindFromName(reader.rhs.text);
        } else if (key == k.name) {
            // The province owns this copy, so a repeated name frees the earlier one first;
            // delete[] on null does nothing. The copy takes length + 1 bytes to include the
            // terminator.
            delete[] name_key;
            const size_t length = std::strlen(reader.rhs.text);
            name_key = new char[length + 1];
            std::memcpy(name_key, reader.rhs.text, length + 1);
            // The key doubles as the fallback text, so a name without an entry in TextDB is shown
            // as written. Write saves the key, not the text found for it.
            SetName(TextDB.TextOr(name_key, name_key));
        }
    }
    // Done after the loop because the fields may come in any order. A base of 25 with a maximum of
    // 10 raises the maximum to 25; a maximum of 30 would stay.
    max_oil = std::max(max_oil, base_oil);
    max_energy = std::max(max_energy, base_energy);
    max_metal = std::max(max_metal, base_metal);
    max_rare_materials = std::max(max_rare_materials, base_rare_materials);
    return 0;
}
