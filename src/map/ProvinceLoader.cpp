/*
 * Fills the provinces for a new game in two stages: LoadProvinces reads the definition rows and
 * counts the naval provinces, then FinishProvinceLoading derives what rests on those rows. The
 * derived parts are built in a fixed order, with neighbours and colours first, then the draw order
 * and the special provinces, then adjacency and naval distances. Results are left in shared
 * globals such as ProvinceArray and ProvinceDrawOrder. Faults met on the way are flagged or
 * counted in globals too, and loading goes on.
 */
#include "map/LandscapeDecorations.h"
#include "map/ProvinceLoader.h"

#include <algorithm>

#include "core/Log.h"
#include "core/StartupSettings.h"
#include "map/Adjacency.h"
#include "map/Geography.h"
#include "map/NavalDistances.h"
#include "map/Province.h"
#include "map/WorldMap.h"

std::vector<int32_t> ProvinceDrawOrder;

int32_t CompareProvinceDrawOrder(const CProvince* a, const CProvince* b)
{
    // Centres at y 120 and 300 give -180, so the smaller y sorts first; equal y gives 0 and leaves
    // the pair to the stable sort.
    return a->center_position[1] - b->center_position[1];
}

namespace {

void ReportList(const char* title, const char* name, int32_t index, const CLinkedList<CProvince*>& list)
{
    (void)title;
    LogDebug("\n#%s (%d) - %d:\n", name, index, list.GetCount());
    for (const CLinkedListNode<CProvince*>* n = list.head; n; n = n->next)
        LogDebug("\t;%d;%s\n", static_cast<int32_t>(n->value->identifier), n->value->GetName());
}

}  // namespace

void WriteMapReports()
{
    LogDebug("\n####### ADJACENT PROVINCES REPORT #######\n{");
    for (int32_t i = 0; i < ProvinceCount; ++i) {
        const CProvince* p = GetProvince(static_cast<uint32_t>(i));
        LogDebug("\n#%d (%s) - %d:\n", i, p->GetName(), p->GetNeighbourCount());
        for (int32_t k = 0; k < p->GetNeighbourTotal(); ++k) {
            const CNeighbourRecord& r = p->GetNeighbourRecord(k);
            // A record may carry an id outside the map; it is listed with an empty name, because
            // GetProvince is asked only for ids that pass the check.
            LogDebug("\t;%d;%s\n", r.id, IsProvinceIdInMap(r.id) ? GetProvince(static_cast<uint32_t>(r.id))->GetName() : "");
        }
    }
    LogDebug("\n####### ADJACENT PROVINCES REPORT END #######\n}\n\n");
    LogDebug("\n####### LIST PROVINCES BY CONTINENTS #######\n{");
    for (int32_t c = 0; c < kContinentCount; ++c)
        ReportList("", GetContinentName(c), c, ContinentProvinces[c]);
    LogDebug("\n####### LIST PROVINCES BY CONTINENTS END #######\n}");
    LogDebug("\n####### LIST PROVINCES BY REGIONS #######\n{");
    for (int32_t r = 0; r < kRegionCount; ++r)
        ReportList("", GetRegionName(r), r, RegionProvinces[r]);
    LogDebug("\n####### LIST PROVINCES BY REGIONS END #######\n}");
    LogDebug("\n####### LIST PROVINCES BY AREAS #######\n{");
    for (int32_t a = 0; a < kAreaCount; ++a)
        ReportList("", GetAreaName(a), a, AreaProvinces[a]);
    LogDebug("\n####### LIST PROVINCES BY AREAS END #######\n}");
}

bool LoadProvinces()
{
    // With nothing to fill, the result is still true; only ProvinceDefinitionsFaulty tells a
    // caller that no provinces were loaded.
    if (!ProvinceArray || ProvinceCount < 1) {
        ProvinceDefinitionsFaulty = true;
        return true;
    }
    ClearGeographyLists();
    ReadProvinceDefinitions(ProvinceFile);
    // The definitions number the naval provinces 0, 1, ... in row order.
    NavalIndexCounter = 0;
    // A negative naval_index marks a province outside the naval numbering. With indices 0, 1 and 2
    // in use the counter ends at 3, the next free one.
    for (int32_t i = 0; i < ProvinceCount; ++i)
        if (GetProvince(static_cast<uint32_t>(i))->naval_index >= 0)
            ++NavalIndexCounter;
    FinishProvinceLoading();
    LoadLandscapeDecorations();
    return true;
}

void FinishProvinceLoading()
{
    if (!ProvinceArray || ProvinceCount < 1)
        return;
    BuildNeighbourLists();
    ColourAreasAndRegions();
    ProvinceDrawOrder.resize(static_cast<size_t>(ProvinceCount));
    // Refilled with the ids in rising order before each sort, so provinces 4 and 9 with the same
    // centre y stay in the order 4, 9.
    for (int32_t i = 0; i < ProvinceCount; ++i)
        ProvinceDrawOrder[static_cast<size_t>(i)] = i;
    // Stable, so that every machine draws ties the same way.
    std::stable_sort(ProvinceDrawOrder.begin(), ProvinceDrawOrder.end(), [](int32_t a, int32_t b) {
        return CompareProvinceDrawOrder(GetProvince(static_cast<uint32_t>(a)), GetProvince(static_cast<uint32_t>(b))) < 0;
    });

    // Every province shows its symbols from the start; province 0 is no place on the map.
    MarkAllProvincesForSymbols();
    // Has to follow the marking of all provinces, which would switch these symbols on again.
    CProvince* none = GetProvince(0);
    none->show_symbols = 0;
    none->map_color = 0;
    none->map_lit = 0;
    if (ProvinceRecordCount >= ProvinceCount + kBorderPseudoProvinces) {
        static const int32_t kColours[kBorderPseudoProvinces] = {24, 25, 24, 25};
        static const uint8_t kLit[kBorderPseudoProvinces] = {1, 1, 0, 0};
        for (int32_t k = 0; k < kBorderPseudoProvinces; ++k) {
            CProvince* p = &ProvinceArray[ProvinceCount + k];
            p->map_lit = kLit[k];
            // A dark pseudo-province gets 32 added as a bit: k = 2 gives 24 | 32 = 56 and k = 3
            // gives 57, while k = 0 and 1 keep 24 and 25.
            p->map_color = kLit[k] ? kColours[k] : (kColours[k] | 32);
            p->SetIdentifier(static_cast<uint32_t>(ProvinceCount + k));
        }
    }

    // The overrides come after the table they amend, and the check of province 0 below comes after
    // both.
    ReadAdjacencyTable(AdjacencyTableFile);
    LoadAdjacencyOverrides();
    LoadNavalDistances();

    for (const CNeighbourRecord& r : none->neighbours) {
        LogDebug("\tERROR : Province %s [id %d] is connected to province 0!\n",
                 IsProvinceIdInMap(r.id) ? GetProvince(static_cast<uint32_t>(r.id))->GetName() : "", r.id);
        ++ExternalErrorCount;
    }
    if (ReportSwitch)
        WriteMapReports();
}
