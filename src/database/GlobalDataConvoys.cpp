#include "country/Country.h"
#include "database/GlobalData.h"
#include "map/Convoy.h"
#include "map/PortUnitHolder.h"
#include "map/Province.h"

void CGlobalData::RebuildConvoyLists()
{
    if (!ProvinceArray)
        return;
    for (int32_t p = 0; p < ProvinceCount; ++p) {
        CProvince* province = GetProvince(static_cast<uint32_t>(p));
        province->convoy_owner_ids.RemoveAll();
        province->ClearConvoys();
        if (province->port_units) {
            province->port_units->departures.RemoveAll();
            province->port_units->arrivals.RemoveAll();
        }
    }
    for (uint32_t c = 0; c < static_cast<uint32_t>(kCountryTableSize); ++c) {
        CCountry* country = GetCountry(c);
        if (!country)
            continue;
        for (CLinkedListNode<CConvoy*>* n = country->convoys.head; n; n = n->next) {
            CConvoy* convoy = n->value;
            if (CProvince* from = ProvinceAt(convoy->start_province); from && from->port_units)
                from->port_units->departures.AddTail(convoy);
            if (CProvince* to = ProvinceAt(convoy->end_province); to && to->port_units)
                to->port_units->arrivals.AddTail(convoy);
            const uint32_t owner = convoy->country ? convoy->country->GetIndex() : c;
            for (CLinkedListNode<int32_t>* step = convoy->path.head; step; step = step->next)
                if (CProvince* on = ProvinceAt(step->value)) {
                    on->convoy_owner_ids.AddTail(owner);
                    on->convoys.AddTail(convoy);
                }
        }
    }
}
