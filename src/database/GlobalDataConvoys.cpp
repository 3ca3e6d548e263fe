/*
 * Lays the convoy lists of the provinces and their ports again from the convoys held by the
 * countries. A pass empties the lists, fills them, then keeps a flat description of its inputs. A
 * later check builds a fresh description and skips the pass when the two are equal, unless
 * ConvoyListsTouched says that the lists themselves were disturbed.
 */
#include "database/GlobalDataConvoys.h"

#include <cstdint>
#include <vector>

#include "country/Country.h"
#include "database/GlobalData.h"
#include "map/Convoy.h"
#include "map/ConvoyLists.h"
#include "map/PortUnitHolder.h"
#include "map/Province.h"
#include "map/ProvinceListGains.h"

namespace {

// What the lists are laid from: the province array, and every country's convoys in order with
// their owner, ends, ports and route. Equal descriptions lay equal lists.
std::vector<uintptr_t> LaidFrom;
// Outlives the call so that clear() leaves its storage ready for the next comparison.
std::vector<uintptr_t> Scratch;

void Describe(std::vector<uintptr_t>& out)
{
    out.clear();
    out.push_back(reinterpret_cast<uintptr_t>(ProvinceArray));
    out.push_back(static_cast<uintptr_t>(ProvinceCount));
    for (uint32_t c = 0; c < static_cast<uint32_t>(kCountryTableSize); ++c) {
        CCountry* country = GetCountry(c);
        if (!country)
            continue;
        out.push_back(c);
        for (CLinkedListNode<CConvoy*>* n = country->convoys.head; n; n = n->next) {
            const CConvoy* convoy = n->value;
            const CProvince* from = ProvinceAt(convoy->start_province);
            const CProvince* to = ProvinceAt(convoy->end_province);
            out.push_back(reinterpret_cast<uintptr_t>(convoy));
            // Falls back to the list's country just as the laying does, so a change of owner shows
            // here.
            out.push_back(convoy->country ? convoy->country->GetIndex() : c);
            out.push_back(reinterpret_cast<uintptr_t>(from ? from->port_units : nullptr));
            out.push_back(reinterpret_cast<uintptr_t>(to ? to->port_units : nullptr));
            out.push_back(static_cast<uintptr_t>(convoy->path.GetCount()));
            for (CLinkedListNode<int32_t>* step = convoy->path.head; step; step = step->next)
                out.push_back(static_cast<uintptr_t>(static_cast<uint32_t>(step->value)));
        }
        // Closes the country's run, so a convoy that moves to the next country's list alters the
        // description.
        out.push_back(~uintptr_t(0));
    }
}

}  // namespace

void CGlobalData::RebuildConvoyLists()
{
    if (!ProvinceArray)
        return;
    // Emptying comes first because the filling below only appends; without it each pass would add
    // the same convoys again.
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
                    // The owner and the convoy are appended together, one pair for each step of
                    // the route that names a valid province.
                    on->convoy_owner_ids.AddTail(owner);
                    NoteProvinceListGain(on->identifier, on->area);
                    on->convoys.AddTail(convoy);
                }
        }
    }
    Describe(LaidFrom);
    ConvoyListsTouched = false;
}

void RebuildConvoyListsWhenChanged()
{
    if (!ProvinceArray)
        return;
    // A disturbed list cannot be seen in a description of the inputs, so the flag goes straight to
    // the laying.
    if (!ConvoyListsTouched) {
        Describe(Scratch);
        if (Scratch == LaidFrom)
            return;
    }
    GlobalData.RebuildConvoyLists();
}
