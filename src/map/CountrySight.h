// What a country sees of the map: the provinces its friends (and those who gave it military
// control) hold and their neighbours, its own construction sites, and what its friends' units see.
// The shared world's rules (a land path's enemy term, the air hunt) ask it of the acting unit's
// owner, from shared state alone, so that every machine plays them alike. The player's screen draws
// the same sight for its own country as its fog of war; only the screen's flags (`visible`,
// `map_lit`) know whose machine it is.
#pragma once
#include <cstdint>
#include <vector>

#include "country/CountryTable.h"

class CCountry;

/** One byte per province id, 1 in the viewer's sight. A province off the map is never in sight. */
void ComputeCountrySight(const CCountry& viewer, std::vector<uint8_t>& sight);
/** The same for one province, worked out for that province alone (see CCountrySightProbe). */
bool IsProvinceInSightOf(const CCountry& viewer, int32_t provinceId);

/** Whether the viewer sees through each country's eyes (its own, allies', ...), asked once a country. */
class CCountriesSeenThrough {
public:
    void Begin(const CCountry& viewer);
    bool Sees(const CCountry* c);

private:
    const CCountry* viewer_ = nullptr;
    int8_t sees_[kCountryTableSize] = {};
};

/**
 * The viewer's sight of single provinces, each the bit ComputeCountrySight gives: a province is
 * lit by its own controller, constructions and units, or by a province that lists it among its
 * neighbours (found in a table of those lists turned round, so lists that are not mutual count as
 * the whole pass counts them). A search asks a few enemy provinces of a map of thousands: the
 * whole pass was most of its cost. The answers and the viewer's units' provinces are kept from
 * Begin on: call Begin again once anything that lights the map may have changed.
 */
class CCountrySightProbe {
public:
    void Begin(const CCountry& viewer);
    bool Sees(int32_t provinceId);

private:
    bool Work(int32_t provinceId);
    void MarkUnits();

    struct Mark {
        uint32_t stamp = 0;
        uint8_t bits = 0;
    };
    const CCountry* viewer_ = nullptr;
    uint32_t serial_ = 0;
    bool unitsMarked_ = false;
    CCountriesSeenThrough seen_;
    std::vector<Mark> answers_;
    std::vector<Mark> units_;
};
