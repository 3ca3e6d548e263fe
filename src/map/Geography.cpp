/*
 * Turns the names of areas, regions, continents and climates into table indices and back into
 * display text, and works out which areas and regions touch. Index 0, the entry "-", doubles as
 * the answer for an unknown name. BuildNeighbourLists derives the contacts from the provinces'
 * neighbour records, and ColourAreasAndRegions then reads those lists, so it has to run second.
 */
#include "map/Geography.h"

#include <string>
#include <unordered_map>

#include "core/TextDB.h"
#include "map/Province.h"
#include "platform/CodePage.h"

#include "map/GeographyTables.inc"

// A row's position is the index the lookups return, so inserting or reordering rows changes what
// every stored index means.
const CGeographyEntry kContinentTable[] = {
    {"-", "CON_-"},          {"North America", "CON_NAmerica"}, {"South America", "CON_SAmerica"},
    {"Europe", "CON_Europe"}, {"Asia", "CON_Asia"},             {"Oceania", "CON_Oceania"},
    {"Africa", "CON_Africa"},
};

const CGeographyEntry kClimateTable[] = {
    {"-", "CLIMATE_-"},
    {"Arctic", "CLIMATE_ARCTIC"},
    {"Subarctic", "CLIMATE_SUBARCTIC"},
    {"Temperate", "CLIMATE_TEMPERATE"},
    {"Muddy", "CLIMATE_MUDDY"},
    {"Mediterranean", "CLIMATE_MEDITERRANEAN"},
    {"Subtropical", "CLIMATE_SUBTROPICAL"},
    {"Tropical", "CLIMATE_TROPICAL"},
    {"Arid", "CLIMATE_ARID"},
};

// The lookups and the per-area and per-region arrays below are sized by these counts, so a table
// of another length has to stop the build.
static_assert(sizeof kAreaTable / sizeof kAreaTable[0] == kAreaCount);
static_assert(sizeof kRegionTable / sizeof kRegionTable[0] == kRegionCount);

CLinkedList<CProvince*> AreaProvinces[kAreaCount];
CLinkedList<CProvince*> RegionProvinces[kRegionCount];
CLinkedList<CProvince*> ContinentProvinces[kContinentCount];
CLinkedList<int32_t> AreaNeighbours[kAreaCount];
CLinkedList<int32_t> RegionNeighbours[kRegionCount];
uint32_t AreaColours[kAreaCount];
uint32_t RegionColours[kRegionCount];

namespace {

// A null or unknown name gives 0, the same as "-" itself, so a caller cannot tell the cases apart.
int32_t FindEntry(const CGeographyEntry* table, int32_t count, const char* name)
{
    if (!name)
        return 0;
    const std::string wanted(name);
    for (int32_t i = 0; i < count; ++i)
        if (plat::Cp1252EqualNoCase(table[i].name, wanted))
            return i;
    return 0;
}

std::string FoldName(const char* name)
{
    std::string folded(name);
    // Each byte goes through unsigned char because letters above 127 would be negative where char
    // is signed.
    for (char& c : folded)
        c = static_cast<char>(plat::FoldCp1252(static_cast<unsigned char>(c)));
    return folded;
}

// Every province names its area at start-up; the folded names are indexed once. The first entry
// of equal folded names keeps its place, as the search from the top finds it first.
int32_t FindAreaEntry(const char* name)
{
    static const std::unordered_map<std::string, int32_t> index = [] {
        std::unordered_map<std::string, int32_t> built;
        built.reserve(kAreaCount);
        for (int32_t i = 0; i < kAreaCount; ++i)
            built.emplace(FoldName(kAreaTable[i].name), i);
        return built;
    }();
    // Checked before FoldName, which builds a string from the pointer and must not be given null.
    if (!name)
        return 0;
    const auto found = index.find(FoldName(name));
    return found == index.end() ? 0 : found->second;
}

void AddMissingNeighbours(CLinkedList<int32_t>& list, int32_t own, int32_t other)
{
    if (other != own && !list.Contains(other))
        list.AddTail(other);
}

// Entry 0 stays at colour 0 and the others start from 3. Only the entry's own list is read, so two
// touching entries are sure to differ only if the higher one lists the lower.
void ColourGreedily(const CLinkedList<int32_t>* neighbours, uint32_t* colours, int32_t count)
{
    // Zero marks an entry not coloured yet; it never equals a candidate, so neighbours with higher
    // indices put no limit on the choice.
    for (int32_t i = 0; i < count; ++i)
        colours[i] = 0;
    for (int32_t i = 1; i < count; ++i) {
        uint32_t c = 3;
        for (bool taken = true; taken;) {
            taken = false;
            // After a clash the list is read again from the start, since the next colour may
            // belong to a neighbour already passed. With neighbours coloured 4 and 3 in that
            // order, 3 clashes, then 4 clashes on the second reading, and 5 is taken.
            for (const CLinkedListNode<int32_t>* n = neighbours[i].head; n; n = n->next) {
                if (n->value >= 0 && n->value < count && colours[n->value] == c) {
                    taken = true;
                    ++c;
                    break;
                }
            }
        }
        colours[i] = c;
    }
}

}  // namespace

int32_t GetAreaIndex(const char* name) { return FindAreaEntry(name); }
int32_t GetRegionIndex(const char* name) { return FindEntry(kRegionTable, kRegionCount, name); }
int32_t GetContinentIndex(const char* name) { return FindEntry(kContinentTable, kContinentCount, name); }
int32_t GetClimateIndex(const char* name) { return FindEntry(kClimateTable, kClimateCount, name); }

const char* GetAreaName(int32_t index) { return TextDB.GetText(kAreaTable[index].key); }
const char* GetRegionName(int32_t index) { return TextDB.GetText(kRegionTable[index].key); }
const char* GetContinentName(int32_t index) { return TextDB.GetText(kContinentTable[index].key); }
const char* GetClimateName(int32_t index) { return TextDB.GetText(kClimateTable[index].key); }
const char* GetAreaRawName(int32_t index) { return kAreaTable[index].name; }

void ClearGeographyLists()
{
    for (auto& list : AreaProvinces)
        list.RemoveAll();
    for (auto& list : AreaNeighbours)
        list.RemoveAll();
    for (auto& list : RegionProvinces)
        list.RemoveAll();
    for (auto& list : ContinentProvinces)
        list.RemoveAll();
}

void BuildNeighbourLists()
{
    for (int32_t p = 1; p < ProvinceCount; ++p) {
        const CProvince& province = ProvinceArray[p];
        // Entry 0 and the lakes get no list of their own but can still appear in others' lists. A
        // province of area 12 beside a lake puts 453 into list 12 and nothing into list 453.
        const bool areaCounts = province.area > 0 && province.area < kAreaCount && province.area != kLakeAreaIndex;
        const bool regionCounts =
            province.region > 0 && province.region < kRegionCount && province.region != kLakeRegionIndex;
        for (const CNeighbourRecord& record : province.neighbours) {
            // The adjacency files are outside input; a record naming no province adds nothing.
            if (!IsProvinceIdInMap(record.id))
                continue;
            const CProvince& other = ProvinceArray[record.id];
            if (areaCounts && other.area >= 0 && other.area < kAreaCount)
                AddMissingNeighbours(AreaNeighbours[province.area], province.area, other.area);
            if (regionCounts && other.region >= 0 && other.region < kRegionCount)
                AddMissingNeighbours(RegionNeighbours[province.region], province.region, other.region);
        }
    }
}

void ColourAreasAndRegions()
{
    ColourGreedily(AreaNeighbours, AreaColours, kAreaCount);
    ColourGreedily(RegionNeighbours, RegionColours, kRegionCount);
}

// Reads the list of a alone, so the order of the arguments matters where only one side keeps a
// list, as with lakes. An out-of-range b is simply not found.
bool AreAreasAdjacent(int32_t a, int32_t b)
{
    if (a < 0 || a >= kAreaCount)
        return false;
    return AreaNeighbours[a].Contains(b);
}
