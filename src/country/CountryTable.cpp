#include "country/CountryTable.h"

#include "core/KindResolvers.h"
#include "country/Country.h"

CCountry* CountryTable[kCountryTableSize] = {};

namespace {
// The object registry sits below the countries: the table hands it the country lookup at start-up.
const bool kCountriesHandedDown = [] {
    SetPlainResolver(kKindCountry, [](uint32_t id) -> CEventReceiver* {
        return id < static_cast<uint32_t>(kCountryTableSize) ? CountryTable[id] : nullptr;
    });
    return true;
}();
}  // namespace
COwningList<CCountry> CountryList;

int32_t CountryControllerKind[kCountryTableSize] = {};

