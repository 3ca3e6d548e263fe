// Geography tables: names, keys, neighbour lists and the greedy colours.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "map/Geography.h"
#include "map/MapFixture.h"
#include "platform/CodePage.h"

namespace {

using qvtest::MapFixture;

// The area lookup answers as a search from the table's top does, whatever the letter case: the
// first of equal names wins, an unknown name is 0.
TEST(GeographyTablesTest, AreaLookupMatchesSearchFromTopInEveryCase)
{
    // A plain reference for the lookup under test: it goes through the table from index 0 and
    // returns the first name that matches without regard to case.
    auto searchFromTop = [](const std::string& name) {
        for (int32_t i = 0; i < kAreaCount; ++i)
            if (plat::Cp1252EqualNoCase(kAreaTable[i].name, name))
                return i;
        // 0 is also the index of the entry "-", so a caller cannot tell an unknown name from that
        // entry by the result.
        return 0;
    };
    for (int32_t i = 0; i < kAreaCount; ++i) {
        const std::string name = kAreaTable[i].name;
        std::string upper = name, lower = name, mixed = name;
        for (size_t k = 0; k < name.size(); ++k) {
            // Plain char may be signed, and then a byte above 127 would turn negative; as unsigned
            // it keeps its code page value for the folding.
            const unsigned char c = static_cast<unsigned char>(name[k]);
            const unsigned char folded = plat::FoldCp1252(c);
            // Raising covers a to z alone and leaves accented letters as they are. The mixed form
            // alternates from a folded first letter, so Adelaide becomes aDeLaIdE.
            const unsigned char raised = (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c;
            upper[k] = static_cast<char>(raised);
            lower[k] = static_cast<char>(folded);
            mixed[k] = static_cast<char>(k % 2 ? raised : folded);
        }
        // The last two forms are near misses, such as Adelaidex and Adel. A shortened name could
        // itself be an entry, so the expected index comes from the search and is not fixed at 0.
        for (const std::string& asked : {name, upper, lower, mixed, name + "x", name.substr(0, name.size() / 2)})
            EXPECT_EQ(GetAreaIndex(asked.c_str()), searchFromTop(asked)) << asked;
    }
    EXPECT_EQ(GetAreaIndex(""), searchFromTop(""));
    // Two accented letters that name no area, as a check on bytes outside ASCII.
    EXPECT_EQ(GetAreaIndex("\xC9\xE9"), 0);
}

TEST(GeographyTablesTest, CountsLookupsAndSampleEntries)
{
    std::set<std::string> keys;
    for (const CGeographyEntry& e : kAreaTable)
        keys.insert(e.key);
    for (const CGeographyEntry& e : kRegionTable)
        keys.insert(e.key);
    // A set drops repeats, so a key given twice, even once in each table, would leave it smaller
    // than the two counts together.
    EXPECT_EQ(keys.size(), size_t(kAreaCount + kRegionCount));  // no key given twice

    EXPECT_EQ(GetAreaIndex("adelaide"), 1);
    EXPECT_EQ(GetAreaIndex("Nowhere"), 0);
    EXPECT_EQ(GetAreaIndex("-"), 0);
    EXPECT_EQ(GetAreaIndex(nullptr), 0);
    EXPECT_EQ(GetAreaIndex("CASPIAN SEA"), 605);
    // Areas and regions both have an entry called Lake. Each lookup stays in its own table, giving
    // 453 here and 98 for the region.
    EXPECT_EQ(GetAreaIndex("Lake"), kLakeAreaIndex);
    EXPECT_EQ(GetRegionIndex("black sea"), 99);
    EXPECT_EQ(GetRegionIndex("Iberian West Coast"), 151);
    EXPECT_EQ(GetRegionIndex("Lake"), kLakeRegionIndex);
    EXPECT_EQ(GetContinentIndex("africa"), 6);
    EXPECT_EQ(GetClimateIndex("Arid"), 8);
    EXPECT_STREQ(GetAreaRawName(371), "St.Helena");
    EXPECT_STREQ(GetAreaRawName(454), "Adriatic Sea");

    // Keys are pinned next to names because one cannot be worked out from the other: Mozyr has the
    // key AREA_MOZIR, and Northern Sea of Labrador has a key with no AREA_ prefix. A change to
    // either column, or an entry that shifts the indexes, shows up here.
    const struct {
        const CGeographyEntry* table;
        int32_t index;
        const char* name;
        const char* key;
    } rows[] = {
        {kAreaTable, 0, "-", "AREA_-"},
        {kAreaTable, 1, "Adelaide", "AREA_ADELAIDE"},
        {kAreaTable, 10, "Alpes_Provence", "AREA_ALPES_PROVENCE"},
        {kAreaTable, 80, "Connecticut_Rhode Island", "AREA_CONNECTICUT_RHODE_ISLAND"},
        {kAreaTable, 238, "Mozyr", "AREA_MOZIR"},
        {kAreaTable, 371, "St.Helena", "AREA_ST.HELENA"},
        {kAreaTable, 440, "Ryukyusland", "AREA_RYUKYULAND"},
        {kAreaTable, 453, "Lake", "AREA_Lake"},
        {kAreaTable, 465, "Philipine Trench", "AREA_PHILIPPINE_TRENCH"},
        {kAreaTable, 528, "Northern Sea of Labrador", "NORTHERN_SEA_OF_LABRADOR"},
        {kAreaTable, 532, "Canadian Maritimes", "CANADA_MARITIMES"},
        {kAreaTable, 535, "South-Central Mid-Atlantic Ridge", "SOUTH_CENTRAL_MID_ATLANTIC_RIDGE"},
        {kAreaTable, 537, "Aleutians", "AREA_ALEUTIANS"},
        {kAreaTable, 590, "Coast of Angola-Namibia", "AREA_COAST_OF_ANGOLA_NAMIBIA"},
        {kAreaTable, 600, "The Hebreides", "AREA_HEBREIDES"},
        {kAreaTable, 602, "Pernambuco Plain", "AREA_PERNANBUCO_PLAIN"},
        {kAreaTable, 605, "Caspian Sea", "AREA_CASPIAN_SEA"},
        {kRegionTable, 0, "-", "REG"},
        {kRegionTable, 1, "Afghanistan", "REGION_AFGHANISTAN"},
        {kRegionTable, 52, "Krasnoyarsk", "REGION_KRASNOYARSK_"},
        {kRegionTable, 61, "Northeast US", "REGION_NORTHEAST_US_"},
        {kRegionTable, 97, "Northern Canada", "REGION_NORTHERN_CANADA"},
        {kRegionTable, 98, "Lake", "REG_Lake"},
        {kRegionTable, 99, "Black Sea", "SEAREGION_BLACK_SEA"},
        {kRegionTable, 112, "North Atlatic", "SEAREGION_NORTH_ATLANTIC"},
        {kRegionTable, 123, "Central Mid-Atlantic Ridge", "SEAREGION_CENTRAL_MID_ATLANTIC_RIDGE"},
        {kRegionTable, 151, "Iberian West Coast", "SEAREGION_IBERIAN_WEST_COAST"},
        {kContinentTable, 1, "North America", "CON_NAmerica"},
        {kClimateTable, 0, "-", "CLIMATE_-"},
        {kClimateTable, 5, "Mediterranean", "CLIMATE_MEDITERRANEAN"},
    };
    for (const auto& r : rows) {
        EXPECT_STREQ(r.table[r.index].name, r.name) << r.index;
        EXPECT_STREQ(r.table[r.index].key, r.key) << r.index;
    }
}

class GeographyTest : public MapFixture {
protected:
    void SetUp() override { ClearGeographyLists(); }
    void TearDown() override
    {
        ClearGeographyLists();
        // Clearing the geography lists leaves the region lists filled, so they are emptied by
        // hand; otherwise one test's regions would still be linked in the next.
        for (auto& list : RegionNeighbours)
            list.RemoveAll();
        MapFixture::TearDown();
    }
    // Sets just the two fields that the list building reads from a province, so it has to be
    // called before the lists are built.
    void Put(int32_t id, int32_t area, int32_t region)
    {
        P(id).area = area;
        P(id).region = region;
    }
};

TEST_F(GeographyTest, LakesAddNoNeighboursOfTheirOwn)
{
    // Area 5 - lake - area 7: 5 and 7 touch only through the lake.
    MakeProvinces(4);
    Put(1, 5, 3);
    Put(2, kLakeAreaIndex, kLakeRegionIndex);
    Put(3, 7, 4);
    Link(1, 2);
    Link(2, 3);
    // The map has provinces 0 to 3, so a neighbour id of 99 must be skipped and not used as an
    // index.
    P(3).AddNeighbour(99);  // a record naming no province adds nothing
    BuildNeighbourLists();
    EXPECT_FALSE(AreAreasAdjacent(5, 7));
    EXPECT_TRUE(AreAreasAdjacent(5, kLakeAreaIndex));
    EXPECT_TRUE(AreAreasAdjacent(7, kLakeAreaIndex));
    // The link is kept on one side: area 5 and area 7 list the lake, but the lake lists neither.
    // That is why a lake does not join the shores around it.
    EXPECT_TRUE(AreaNeighbours[kLakeAreaIndex].IsEmpty());
    EXPECT_TRUE(RegionNeighbours[kLakeRegionIndex].IsEmpty());
    EXPECT_EQ(RegionNeighbours[3].GetCount(), 1);
    EXPECT_EQ(RegionNeighbours[3].GetHeadValue(), kLakeRegionIndex);

    // A second build adds nothing; the region lists survive the clearing.
    BuildNeighbourLists();
    // Still one entry after two builds, so a neighbour already listed is not added again.
    EXPECT_EQ(AreaNeighbours[5].GetCount(), 1);
    ClearGeographyLists();
    EXPECT_TRUE(AreaNeighbours[5].IsEmpty());
    EXPECT_EQ(RegionNeighbours[3].GetCount(), 1);
}

TEST_F(GeographyTest, GreedyColoursInIndexOrder)
{
    // Areas 1, 2, 3 form a triangle; area 4 touches 2 only; area 6 touches 1 and 4.
    MakeProvinces(6);
    Put(1, 1, 1);
    Put(2, 2, 2);
    Put(3, 3, 2);
    Put(4, 4, 3);
    // Province 5 lies in area 6, which leaves area 5 without provinces. Areas 2 and 3 share region
    // 2, and areas 4 and 6 share region 3.
    Put(5, 6, 3);
    Link(1, 2);
    Link(2, 3);
    Link(1, 3);
    Link(2, 4);
    Link(5, 1);
    Link(5, 4);
    BuildNeighbourLists();
    ColourAreasAndRegions();
    EXPECT_EQ(AreaColours[0], 0u);
    // Colours start at 3, and an area takes the lowest one not held by a neighbour coloured before
    // it. Area 1 gets 3, area 2 touches it and gets 4, area 3 touches both and gets 5, and area 4
    // touches just area 2, so 3 is free again. Entry 0 stays at 0.
    EXPECT_EQ(AreaColours[1], 3u);
    EXPECT_EQ(AreaColours[2], 4u);
    EXPECT_EQ(AreaColours[3], 5u);
    EXPECT_EQ(AreaColours[4], 3u);
    EXPECT_EQ(AreaColours[5], 3u);  // no neighbours
    EXPECT_EQ(AreaColours[6], 4u);  // 1 and 4 both hold 3
    // The regions form a triangle through the links 1 to 2, 2 to 4 and 5 to 1, so they need three
    // colours. Links inside one region, such as 2 to 3, do not affect this.
    EXPECT_EQ(RegionColours[1], 3u);
    EXPECT_EQ(RegionColours[2], 4u);
    EXPECT_EQ(RegionColours[3], 5u);  // touches 1 (3) and 2 (4)
}

}  // namespace
